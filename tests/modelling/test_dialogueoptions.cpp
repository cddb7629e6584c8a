// The modelling options dialog's rules: the chi-square box and its module,
// the ellipse size, the model options of the graph, the units of the
// parameters applied again only when their options change.
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "modelling/aide_modelisation.h"
#include "modelling/dialogueoptions.h"
#include "numeric/uniteker.h"

namespace {
using OptionsModeleTest = ModelisationTest;
}

TEST_F(OptionsModeleTest, Chi2SelonLeModule) {
  TsetOptionModele graphe;
  AvecChi2 = true;
  TraceIncertitude = false;
  ToptionsModeleDlg d;
  d.Charge(graphe, false);
  EXPECT_FALSE(d.chi2Visible);
  EXPECT_FALSE(d.chi2);
  d.Valide(graphe);
  EXPECT_FALSE(AvecChi2);
  EXPECT_FALSE(TraceIncertitude);
  // Visible and checked: the ellipses are drawn, whatever their box.
  d.Charge(graphe, true);
  d.chi2 = true;
  d.incertitude = false;
  d.Valide(graphe);
  EXPECT_TRUE(AvecChi2);
  EXPECT_TRUE(TraceIncertitude);
}

TEST_F(OptionsModeleTest, TailleDesEllipses) {
  struct Cas {
    double stocke;
    int item;
    double ecrit;
  } cas[] = {{1.0, 0, 1.0}, {1.5, 1, 1.96}, {1.96, 1, 1.96}, {2.58, 2, 2.58}, {3, 2, 2.58}};
  for (const Cas& c : cas) {
    CoeffEllipse = c.stocke;
    TsetOptionModele g;
    ToptionsModeleDlg d;
    d.Charge(g, true);
    EXPECT_EQ(d.coeffEllipse, c.item) << c.stocke;
    d.Valide(g);
    EXPECT_EQ(CoeffEllipse, c.ecrit) << c.stocke;
  }
}

TEST_F(OptionsModeleTest, OptionsDuGrapheEtCorrelation) {
  TsetOptionModele g;
  g.set(OmExtrapole);
  AfficheCoeffCorrel = false;
  ToptionsModeleDlg d;
  d.Charge(g, true);
  EXPECT_TRUE(d.extrapoleModele);
  EXPECT_FALSE(d.echelleModele);
  EXPECT_FALSE(d.chiffresCorrelVisible);
  d.afficheCorrel = true;
  d.ChangeCorrel();
  EXPECT_TRUE(d.chiffresCorrelVisible);
  d.chiffresCorrel = 7;
  d.echelleModele = true;
  d.extrapoleModele = false;
  d.incertParam = 2;
  d.nbreMonteCarlo = 500;
  d.Valide(g);
  EXPECT_TRUE(g.test(OmEchelle));
  EXPECT_FALSE(g.test(OmExtrapole));
  EXPECT_TRUE(AfficheCoeffCorrel);
  EXPECT_EQ(NchiffresCorrel, 7);
  EXPECT_EQ(AffIncertParam, 2);
  EXPECT_EQ(NbreMonteCarlo, 500);
}

TEST_F(OptionsModeleTest, UnitesDesParametres) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(5, 0, 1), suite(5, 0, 1)});
  modele({"y=a*t"});
  Tgrandeur* a = parametres[rangParam(ParamNormal)][1];
  a->setNomUnite("V/s");
  TsetOptionModele g;
  ToptionsModeleDlg d;
  d.Charge(g, true);
  d.Valide(g);  // nothing changed: units kept
  EXPECT_EQ(a->nomUnite(), "V/s");
  d.Charge(g, true);
  d.uniteSI = !UniteSI;
  d.Valide(g);
  EXPECT_EQ(a->nomUnite(), "");
}

// "Ajustage automatique des modèles linéaires": loaded from its option,
// written back on OK.
TEST_F(OptionsModeleTest, AjustageAutomatiqueDesDroites) {
  TsetOptionModele g;
  for (const bool valeur : {true, false}) {
    AjustageAutoLin = valeur;
    ToptionsModeleDlg d;
    d.Charge(g, true);
    EXPECT_EQ(d.ajustageAutoLin, valeur);
    d.ajustageAutoLin = !valeur;
    d.Valide(g);
    EXPECT_EQ(AjustageAutoLin, !valeur);
  }
}
