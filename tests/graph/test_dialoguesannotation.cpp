// The "Texte" and "Tracé de lignes" dialogs' logic: the positioning list,
// what activation shows and what OK writes into the annotation.
#include <gtest/gtest.h>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "graph/dialoguesannotation.h"
#include "graph/stylesgraphe.h"

namespace {

// Runs TlectureTexte and ToptionLigne on annotations held by one graph: a test prepares a Tdessin,
// links it and the graph to the dialog, calls FormActivate to load the fields, edits them, then
// calls OKBtnClick and reads the annotation back. The links must be set before activation. The
// fixture's document supplies one variable, two constants and two parameters, which feed the
// position lists. Some choices also reach program-wide defaults, checked apart from the
// annotation.
class DialoguesAnnotationTest : public DocumentTest {
protected:
  TgrapheKor g;
  void SetUp() override {
    DocumentTest::SetUp();
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("k", Constante);
    AjouteExperimentale("L", ConstanteGlb);
    // Parameters are named directly in their tables, from index 1; the two counts must follow, as
    // they tell how many entries are in use.
    parametres[rangParam(ParamNormal)][1]->nom = "a";
    parametres[rangParam(ParamGlb)][1]->nom = "b";
    NbreParametres[ParamNormal] = 1;
    NbreParametres[ParamGlb] = 1;
    nouvellePage(3);
    // The area is 400 wide and 300 high with its origin at (100, 50); the screen coordinate test
    // derives its fractions from these numbers.
    g.LimiteFenetre = {100, 50, 500, 350};
  }
  // The graph's Dessins list owns the annotation; the returned pointer is good only while it stays
  // in that list.
  Tdessin* dessin(bool texte) {
    Tdessin* d = AjouteDessin(g);
    d->isTexte = texte;
    d->Texte = {"ligne 1", "ligne 2"};
    return d;
  }
};

}  // namespace

TEST_F(DialoguesAnnotationTest, ListeDesPositions) {
  // The caller's own first entry leads, then constants, then parameters. The variable t is left
  // out, since a position needs a single value.
  const TstrListe l = ListePositionsAnnotation("souris");
  EXPECT_EQ(l.items(), (std::vector<std::string>{"souris", "k", "L", "a", "b"}));
}

// A position list left on its first entry keeps the name already there.
TEST_F(DialoguesAnnotationTest, PositionParUneConstante) {
  // Indices refer to the list first entry, k, L, a, b. "Cte:L" is recognised as entry 2 and
  // written back without its prefix; the unknown "zz" shows entry 0 and survives OK.
  const struct {
    std::string nomAvant;
    int indexVu;
    int indexChoisi;
    std::string nomApres;
  } cas[] = {{"", 0, 0, ""}, {"k", 1, 0, "k"}, {"Cte:L", 2, 2, "L"}, {"k", 1, 3, "a"}, {"zz", 0, 0, "zz"}};
  for (bool texte : {true, false})
    for (const auto& c : cas) {
      SCOPED_TRACE(c.nomAvant + (texte ? " texte" : " ligne"));
      Tdessin* d = dessin(texte);
      d->nomX = d->nomY = c.nomAvant;
      if (texte) {
        TlectureTexte t;
        t.LDessin = d;
        t.LGraphe = &g;
        t.FormActivate();
        EXPECT_EQ(t.ListeVar[0], "souris");
        EXPECT_EQ(t.indexX, c.indexVu);
        t.indexX = t.indexY = c.indexChoisi;
        t.OKBtnClick();
      } else {
        ToptionLigne o;
        o.LDessin = d;
        o.Lgraphe = &g;
        o.FormActivate();
        EXPECT_EQ(o.ListeVar[0], "désactivé");
        EXPECT_EQ(o.indexY, c.indexVu);
        o.indexX = o.indexY = c.indexChoisi;
        o.OKBtnClick();
      }
      EXPECT_EQ(d->nomX, c.nomApres);
      EXPECT_EQ(d->nomY, c.nomApres);
    }
}

TEST_F(DialoguesAnnotationTest, TexteActivationEtOK) {
  Tdessin* d = dessin(true);
  d->hauteur = 40;  // out of the spin's range
  d->NumPage = 1;
  TlectureTexte t;
  t.LDessin = d;
  t.LGraphe = &g;
  t.FormActivate();
  EXPECT_TRUE(t.NotSousDessin);
  EXPECT_FALSE(t.pageVisible);  // one page
  EXPECT_EQ(t.hauteur, 20);
  EXPECT_EQ(t.Texte, d->Texte);
  t.Texte = {"nouveau"};
  t.cadre = t.vertical = t.opaque = true;
  t.motif = mtFleche;
  t.couleur = clRed;
  // The high byte is set on purpose: the stored colour must equal plain clYellow, so OK has to
  // drop it.
  t.couleurFond = 0xFF000000u | clYellow;
  t.largeur = 3;
  t.hauteur = 5;
  t.numeroPage = 7;
  t.OKBtnClick();
  EXPECT_EQ(d->Texte, std::vector<std::string>{"nouveau"});
  EXPECT_TRUE(d->avecCadre && d->vertical && d->isOpaque);
  EXPECT_EQ(d->MotifTexte, mtFleche);
  EXPECT_EQ(d->pen.couleur, clRed);
  EXPECT_EQ(d->couleurFond, clYellow);  // an RGB value
  EXPECT_EQ(d->pen.largeur, 3);
  EXPECT_EQ(d->hauteur, 5);
  EXPECT_EQ(d->NumPage, 1);  // no page beyond the document's
  nouvellePage(2);
  // Activating the same dialog again rereads the page count, so the second page makes the page
  // choice appear with a maximum of 2.
  t.FormActivate();
  EXPECT_TRUE(t.pageVisible);
  EXPECT_EQ(t.pageMaxi, 2);
}

// The legend of a line keeps its text: its page "Texte" is not shown.
TEST_F(DialoguesAnnotationTest, LegendeGardeSonTexte) {
  Tdessin* d = dessin(true);
  d->Identification = identDroite;
  TlectureTexte t;
  t.LDessin = d;
  t.LGraphe = &g;
  t.FormActivate();
  EXPECT_FALSE(t.NotSousDessin);
  // Emptying the dialog's text would blank the legend if OK copied it back; both original lines
  // must remain.
  t.Texte.clear();
  t.OKBtnClick();
  EXPECT_EQ(d->Texte, (std::vector<std::string>{"ligne 1", "ligne 2"}));
}

// A curve identification label gives its look to the next ones.
TEST_F(DialoguesAnnotationTest, IdentificationDonneLesDefauts) {
  // identNone is the control case: the same edits must leave the defaults alone, while identCoord
  // passes them on.
  for (Tidentification ident : {identNone, identCoord}) {
    RazReglagesGraphe();
    // The starting defaults are read before OK, since the control case compares against them.
    const int hauteur0 = hauteurIdent;
    const bool cadre0 = cadreIdent, opaque0 = opaqueIdent;
    const TCouleur couleur0 = couleurIdent;
    Tdessin* d = dessin(true);
    d->Identification = ident;
    TlectureTexte t;
    t.LDessin = d;
    t.LGraphe = &g;
    t.FormActivate();
    t.motif = mtCroix;
    t.hauteur = 7;
    t.cadre = true;
    t.opaque = true;
    t.couleurFond = clAqua;
    t.OKBtnClick();
    const bool defauts = ident == identCoord;
    EXPECT_EQ(hauteurIdent, defauts ? 7 : hauteur0);
    EXPECT_EQ(cadreIdent, defauts ? true : cadre0);
    EXPECT_EQ(opaqueIdent, defauts ? true : opaque0);
    EXPECT_EQ(couleurIdent, defauts ? clAqua : couleur0);
    if (defauts) {
      EXPECT_EQ(motifIdent, static_cast<Tmotif>(mtCroix));
    }
  }
}

// Screen coordinates: the corners as fractions of the graph's area.
TEST_F(DialoguesAnnotationTest, PositionEnCoordonneesEcran) {
  // x is (200 - 100) / 400 = 0.25. y is counted negative downwards from the top: -(110 - 50) / 300
  // = -0.2. The second corner lies on the area's bottom right, giving 1 and -1.
  Tdessin* d = dessin(true);
  d->x1i = 200;
  d->y1i = 110;
  d->x2i = 500;
  d->y2i = 350;
  TlectureTexte t;
  t.LDessin = d;
  t.LGraphe = &g;
  t.FormActivate();
  t.titre = true;
  t.OKBtnClick();
  EXPECT_DOUBLE_EQ(d->x1, 0.25);
  EXPECT_DOUBLE_EQ(d->y1, -0.2);
  EXPECT_DOUBLE_EQ(d->x2, 1);
  EXPECT_DOUBLE_EQ(d->y2, -1);
}

// Only the two arrow motifs have an ornament of their own. A cross is shown as orSans, so
// accepting the dialog untouched on that point turns mtCroix into mtNone.
TEST_F(DialoguesAnnotationTest, LigneActivationEtOK) {
  const struct {
    TmotifTexte avant;
    ToptionLigne::Tornement vu;
    ToptionLigne::Tornement choisi;
    TmotifTexte apres;
  } cas[] = {{mtNone, ToptionLigne::orSans, ToptionLigne::orFleche, mtFleche},
             {mtFleche, ToptionLigne::orFleche, ToptionLigne::orDoubleFleche, mtDoubleFleche},
             {mtDoubleFleche, ToptionLigne::orDoubleFleche, ToptionLigne::orSans, mtNone},
             {mtCroix, ToptionLigne::orSans, ToptionLigne::orSans, mtNone}};
  for (const auto& c : cas) {
    Tdessin* d = dessin(false);
    d->MotifTexte = c.avant;
    d->pen.style = psDot;
    ToptionLigne o;
    o.LDessin = d;
    o.Lgraphe = &g;
    o.FormActivate();
    EXPECT_EQ(o.ornement, c.vu);
    EXPECT_EQ(o.style, psDot);
    o.ornement = c.choisi;
    o.couleur = clGreen;
    o.largeur = 12;
    o.style = psDashDot;
    o.legende = tlPente;
    o.OKBtnClick();
    EXPECT_EQ(d->MotifTexte, c.apres);
    EXPECT_EQ(d->pen.couleur, clGreen);
    // The colour also goes to the global couleurLigne, so it outlives this annotation.
    EXPECT_EQ(couleurLigne, clGreen);
    EXPECT_EQ(d->pen.largeur, 12);
    EXPECT_EQ(d->pen.style, psDashDot);
    EXPECT_EQ(d->TexteLigne, tlPente);
  }
}

// A line whose legend becomes "sans" loses its legend annotation.
TEST_F(DialoguesAnnotationTest, LegendeSansRetireLAnnotation) {
  Tdessin* ligne = dessin(false);
  Tdessin* legende = dessin(true);
  legende->Identification = identDroite;
  // Line and legend point at each other, so both links are set by hand here.
  ligne->sousDessin = legende;
  legende->proprietaire = ligne;
  ligne->TexteLigne = tlEquation;
  ToptionLigne o;
  o.LDessin = ligne;
  o.Lgraphe = &g;
  o.FormActivate();
  EXPECT_EQ(o.legende, tlEquation);
  o.legende = tlNone;
  o.OKBtnClick();
  // OK must clear the link and take the legend out of the list together. From here on legende is
  // not to be read, as the list no longer holds it.
  EXPECT_EQ(ligne->sousDessin, nullptr);
  ASSERT_EQ(g.Dessins.size(), 1u);
  EXPECT_EQ(g.Dessins[0].get(), ligne);
}
