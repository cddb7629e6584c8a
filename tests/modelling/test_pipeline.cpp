// The model text: analysis, errors and their place in the text, trimming,
// radians, the graph check, common parameters, the text-change handler.
#include <cmath>

#include "modelling/aide_modelisation.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/utf8.h"

namespace {

class PipelineTest : public ModelisationTest {
protected:
  void SetUp() override {
    ModelisationTest::SetUp();
    pageDe({"t", "y", "z"}, {"s", "V", "V"}, {suite(10, 0, 1), suite(10, 1, 2), suite(10, 5, -1)});
  }
  void compile(const std::vector<std::string>& lignes) {
    mod->lignesModele = lignes;
    mod->CompileModele();
  }
};

}  // namespace

TEST_F(PipelineTest, ErreursDuTexte) {
  struct Cas {
    std::vector<std::string> lignes;
    std::string message;  // among several lines, named by its line
    int debut;  // selection start (0-based, line breaks count 2)
  };
  const Cas cas[] = {
      {{"y a*t"}, messageSyntaxeModele, 0},
      {{"y=a*t", "y b*t"}, std::string("Ligne 2 : ") + messageSyntaxeModele, 7},
      {{"y=a*t", "y=b*t", "y=c*t", "y=d*t", "y=e*t"}, std::string("Ligne 5 : ") + messageMaxModeles, 28},
      {{"y'=-k*y", "z:=y''"}, "", 12},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes.back());
    erreurs.clear();
    compile(c.lignes);
    EXPECT_FALSE(mod->etatModele.test(ModeleDefini));
    EXPECT_FALSE(mod->etatModele.test(PasDeModele));
    ASSERT_EQ(erreurs.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(erreurs[0].first, c.message);
    }
    EXPECT_EQ(erreurs[0].second, 0);
    EXPECT_EQ(mod->selectionDebut, c.debut);
    EXPECT_GT(mod->selectionLongueur, 0);
    EXPECT_TRUE(mod->MajBtnActif);
  }
}

// A line typed with blanks: the compiler counts without them, the
// selection falls on the characters as typed (start, length and line).
TEST_F(PipelineTest, ErreurPlaceeCommeTapee) {
  const struct {
    std::vector<std::string> lignes;
    int ligne, colonne;
    const char* selection;
  } cas[] = {
      {{"y = a * t + b +"}, 0, 14, "+"},
      {{"' essai", "  w  =  a * t"}, 1, 2, "w"},
      {{"y=a*t", "y = a * * t"}, 1, 8, "*"},
      {{"y = a * sin ( t"}, 0, 14, "t"},
      {{"y = a ° t"}, 0, 6, "°"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes.back());
    erreurs.clear();
    compile(c.lignes);
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_TRUE(mod->selectionAFaire);
    EXPECT_EQ(mod->selectionLigne, c.ligne);
    EXPECT_EQ(mod->selectionColonne, c.colonne);
    const std::u32string ligne = utf8::decode(mod->lignesModele[static_cast<std::size_t>(c.ligne)]);
    const std::string choisi = utf8::encode(
        ligne.substr(static_cast<std::size_t>(c.colonne), static_cast<std::size_t>(mod->selectionLongueur)));
    EXPECT_EQ(choisi, c.selection);
    // The start in the whole text: the lines before, two per line break.
    int debut = 0;
    for (int i = 0; i < c.ligne; ++i)
      debut += static_cast<int>(utf8::longueur(mod->lignesModele[static_cast<std::size_t>(i)])) + 2;
    EXPECT_EQ(mod->selectionDebut, debut + c.colonne);
  }
}

TEST_F(PipelineTest, SimulationDuSecondOrdreRefusee) {
  compile({"y'=-k*y", "z:=2*t"});
  EXPECT_TRUE(mod->etatModele.test(ModeleDefini));
  EXPECT_TRUE(mod->etatModele.test(SimulationDefinie));
  erreurs.clear();
  compile({"y'=-k*y", "z''=-w*z"});
  EXPECT_TRUE(mod->etatModele.test(ModeleDefini));  // a fit model, not a simulation
  compile({"y'=-k*y", "z':=-2*z"});
  ASSERT_FALSE(erreurs.empty());
  EXPECT_EQ(erreurs.back().first, std::string("Ligne 2 : ") + messageMemeType);
}

TEST_F(PipelineTest, CommentairesEtParametresIgnores) {
  compile({"", "", "' un commentaire", "; un autre", "y=a*t+b", "a=2", "", "", ""});
  ASSERT_TRUE(mod->etatModele.test(ModeleDefini));
  EXPECT_EQ(NbreModele, 1);
  // Empty lines at the top removed, one left at the end.
  ASSERT_EQ(mod->lignesModele.size(), 5u);
  EXPECT_EQ(mod->lignesModele[0], "' un commentaire");
  EXPECT_EQ(mod->lignesModele.back(), "");
  EXPECT_EQ(pages[1]->nomParam[1], "a");
  EXPECT_EQ(pages[1]->nomParam[2], "b");
  EXPECT_EQ(pages[1]->nomParam[3], "");
  compile({"' rien"});
  EXPECT_TRUE(mod->etatModele.test(PasDeModele));
  EXPECT_FALSE(mod->etatModele.test(ModeleDefini));
  // Indented by a tab, as in the sheet: a comment and a blank line.
  compile({"\t' indenté", "y=a*t+b", "\t", " \t; fin", "a=2"});
  EXPECT_TRUE(mod->etatModele.test(ModeleDefini)) << messageErreurCompile;
  EXPECT_EQ(NbreModele, 1);
}

TEST_F(PipelineTest, DroiteReconnue) {
  compile({"y=a*t+b"});
  EXPECT_TRUE(modeles[1]->Lineaire);
  EXPECT_TRUE(mod->etatModele.test(ModeleLineaire));
  compile({"y=a*t^2+b"});
  EXPECT_FALSE(modeles[1]->Lineaire);
  EXPECT_FALSE(mod->etatModele.test(ModeleLineaire));
}

TEST_F(PipelineTest, NommePi) {
  const struct {
    const char* ligne;
    bool pi;
  } cas[] = {{"y=A*sin(2*pi*t)", true}, {"y=a*PI", true},     {"y=Pic*t", false},
             {"y=spin*t", false},       {"y=π*t", true},      {"y=A*cos(ω*t)", true},
             {"y=pi2*t", false},        {"y=(Pi)*t", true}};
  for (const auto& c : cas) EXPECT_EQ(NommePi(c.ligne), c.pi) << c.ligne;
}

TEST_F(PipelineTest, PassageEnRadianDemande) {
  mod->Graphes[1].coordonnee[1] = {"t", "y", 1};
  AngleEnDegre = true;
  journalHooks().reponseConfirmation = false;
  compile({"y=Pic*t"});
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
  EXPECT_TRUE(AngleEnDegre);
  compile({"y=A*sin(2*pi*t/T)"});
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
            "Actuellement en degré. Passage en radian ?");
  EXPECT_TRUE(AngleEnDegre);  // answered No
  journalHooks().reponseConfirmation = true;
  compile({"y=A*sin(2*pi*t/T)"});
  EXPECT_FALSE(AngleEnDegre);
  EXPECT_TRUE(PassageEnRadian(false));
}

TEST_F(PipelineTest, GrapheVerifie) {
  // A graph showing the model's quantities: no question.
  mod->Graphes[1].coordonnee[1] = {"t", "y", 1};
  mod->Graphes[1].NbreOrdonnee = 1;
  const std::size_t avant = journalHooks().compte(TJournalHooks::Genre::confirmation);
  compile({"y=a*t+b", "z=c*t+d"});
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), avant);
  EXPECT_TRUE(modeles[1]->VariableEgalAbscisse);
  // Another graph: the question, and on Yes graph 1 shows both models.
  mod->Graphes[1].coordonnee[1] = {"y", "z", 1};
  mod->Graphes[1].coordonnee[1] = {"z", "t", 1};
  compile({"y=a*t+b", "z=c*t+d"});
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), messageModificationGraphe);
  EXPECT_EQ(mod->Graphes[1].coordonnee[1].nomX, "t");
  EXPECT_EQ(mod->Graphes[1].coordonnee[1].nomY, "y");
  EXPECT_EQ(mod->Graphes[1].coordonnee[2].nomY, "z");
  EXPECT_EQ(mod->Graphes[1].NbreOrdonnee, 2);
  // On No the graph is left as it is and the fit goes on.
  journalHooks().reponseConfirmation = false;
  mod->Graphes[1].coordonnee[1] = {"z", "t", 1};
  compile({"y=a*t+b"});
  EXPECT_EQ(mod->Graphes[1].coordonnee[1].nomX, "z");
  EXPECT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(pages[1]->ParamAjustes);
}

TEST_F(PipelineTest, PortraitDePhaseAccepte) {
  mod->Graphes[1].coordonnee[1] = {"y", "z", 1};
  const std::size_t avant = journalHooks().compte(TJournalHooks::Genre::confirmation);
  compile({"y=a*t+b", "z=c*t+d"});
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), avant);
}

TEST_F(PipelineTest, ParametresCommuns) {
  compile({"y=a*t+b", "z=c*t+d"});
  EXPECT_FALSE(mod->ParamCommuns);
  compile({"y=a*t+b", "z=a*t+c"});
  EXPECT_TRUE(mod->ParamCommuns);
  EXPECT_EQ(modeles[1]->NbreParamModele, 2);
  EXPECT_EQ(modeles[2]->NbreParamModele, 2);
}

TEST_F(PipelineTest, DeuxEquationsPourUneGrandeur) {
  compile({"y'=-k*y", "y'=-m*y"});
  ASSERT_TRUE(mod->etatModele.test(ModeleDefini));
  EXPECT_FALSE(mod->IsModeleSysteme);
  compile({"y=a*t", "z'=-k*z"});
  EXPECT_FALSE(mod->IsModeleSysteme);
}

TEST_F(PipelineTest, BornesSansValeursManquantes) {
  Tpage* p = pages[1];
  const int iy = IndexNom("y");
  p->ValeurVar[iy][0] = NAN;
  p->ValeurVar[iy][9] = NAN;
  p->Debut[1] = 0;
  p->Fin[1] = 9;
  compile({"y=a*t+b"});
  EXPECT_EQ(p->Debut[1], 1);
  EXPECT_EQ(p->Fin[1], 8);
}

TEST_F(PipelineTest, ModificationDuTexte) {
  compile({"y=a*t+b"});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(pages[1]->ModeleCalcule);
  mod->lignesModele = {"y=a*t+b+c*t^2"};
  EXPECT_TRUE(mod->MemoModeleChange());
  EXPECT_TRUE(mod->etatModele.none());
  EXPECT_FALSE(pages[1]->ModeleCalcule);
  EXPECT_TRUE(mod->MajBtnActif);
  ASSERT_EQ(mod->resultat.size(), 3u);
  EXPECT_EQ(mod->resultat[0].texte, "Optimisation des paramètres");
  EXPECT_EQ(mod->resultat[0].couleur, couleurRouge);
  // The line names the button the panel shows.
  EXPECT_EQ(mod->resultat[2].texte, "cliquer sur le bouton \"Mise à jour\"");
  mod->lignesModele = {"y=a"};
  mod->MemoModeleChange();
  EXPECT_FALSE(mod->MajBtnActif);
  // The next run compiles the new text.
  mod->lignesModele = {"y=a*t+b+c*t^2"};
  mod->MemoModeleChange();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_EQ(NbreParametres[ParamNormal], 3);
  EXPECT_TRUE(pages[1]->ParamAjustes);
}

TEST_F(PipelineTest, FinDeModelisationNotifiee) {
  compile({"y=a*t+b"});
  const std::size_t avant = journalHooks().compte(TJournalHooks::Genre::maj);
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::maj), avant + 1);
  mod->MonteCarloActif = true;
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::maj), avant + 1);
}

TEST_F(PipelineTest, ModeleManuelNonRecalcule) {
  compile({"y=a*t+b"});
  mod->Graphes[1].OptionModele.set(OmManuel);
  EXPECT_TRUE(mod->Modelise(false));
  EXPECT_FALSE(pages[1]->ModeleCalcule);
  mod->Graphes[1].OptionModele.reset(OmManuel);
  mod->Graphes[1].OptionModele.set(OmEchelle);
  EXPECT_TRUE(mod->Modelise(false));
  EXPECT_TRUE(pages[1]->ModeleCalcule);
  EXPECT_FALSE(mod->Graphes[1].abscisseDefinie);
}

// The shared model of three pages edited on the last one (a parameter t0
// added) and fitted there: each other page, fitted afterwards, starts its
// new parameter from the edited page's value (its own parameters kept),
// never from 1, and its fit converges to its own data.
TEST_F(PipelineTest, NouveauParametreDepuisLaPageModifiee) {
  // Pages 2 and 3: x = 4 exp(-(t - 3)/τ) + 1, τ = 2, 2.5 (page 1: the
  // fixture's, left unfitted).
  for (double tau : {2.0, 2.5}) {
    std::vector<double> t = suite(40, 0, 0.25), x;
    for (double v : t) x.push_back(4 * std::exp(-(v - 3) / tau) + 1);
    Tpage* p = nouvellePage(40);
    std::copy(t.begin(), t.end(), p->ValeurVar[IndexNom("t")].begin());
    std::copy(x.begin(), x.end(), p->ValeurVar[IndexNom("y")].begin());
  }
  compile({"y=a*exp(-t/b)+c"});
  for (int p : {2, 3}) {
    pageCourante = p;
    fixe("a", 50);
    fixe("b", 2);
    fixe("c", 1);
    ASSERT_TRUE(mod->Modelise(true));
    ASSERT_TRUE(pages[p]->ParamAjustes) << p;
  }
  // Edited on page 3: t0 there is 3 (its fit moves it little).
  mod->lignesModele = {"y=a*exp(-(t-t0)/b)+c"};
  ASSERT_TRUE(mod->MemoModeleChange());
  mod->CompileModele();
  ASSERT_TRUE(mod->etatModele.test(ModeleDefini));
  fixe("a", 4);
  fixe("t0", 3);
  mod->CompleteParametres();
  const double t0 = valeur("t0");
  EXPECT_EQ(t0, 3);
  // Page 2 shown: its new parameter is page 3's, its others its own.
  pageCourante = 2;
  const double b2 = valeur("b");
  mod->CompleteParametres();
  EXPECT_EQ(valeur("t0"), t0);
  EXPECT_EQ(valeur("b"), b2);
}

// A fit that fails shows no results (the report of the page's previous
// fit goes), and its message names what failed.
TEST_F(PipelineTest, AjustementEchoueSansResultats) {
  compile({"y=a*t+b"});
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  ASSERT_FALSE(mod->resultat.empty());
  // A start whose sum of squares overflows: the values are finite, their
  // squares are not.
  std::vector<std::string> montres;
  mod->rappels.erreur = [&montres, this](const std::string& m, int) {
    montres.push_back(m);
    // What the window shows while the box is up.
    EXPECT_TRUE(mod->resultat.empty()) << m;
  };
  fixe("a", 1e300);
  fixe("b", 1e300);
  mod->Modelise(true);
  EXPECT_FALSE(pages[1]->ModeleCalcule);
  mod->MajResultat();
  EXPECT_TRUE(mod->resultat.empty());
  ASSERT_FALSE(montres.empty());
  for (const std::string& m : montres) {
    // No message ends on its colon: what failed is named.
    const std::size_t deux = m.rfind(':');
    EXPECT_TRUE(deux == std::string::npos || m.find_first_not_of(' ', deux + 1) != std::string::npos) << m;
  }
}
