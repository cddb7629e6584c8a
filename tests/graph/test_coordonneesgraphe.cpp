// The coordinates dialog's core on small documents: the quantities it
// offers, its tabs, adding and deleting curves, worlds and graduations, the
// polar and separated-curves options, the line choices while a model is
// fitted, and what OK writes into the graph's settings and the program's.
#include "aide_graphe.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/coordonneesgraphe.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"

using namespace aide_graphe;

namespace {

class CoordonneesTest : public GrapheTest {
protected:
  TgrapheKor g;
  TcoordonneesPhys d;

  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }

  static void grandeur(const char* nom, const char* unite, TgenreGrandeur genre = Variable) {
    grandeurs[static_cast<std::size_t>(AjouteExperimentale(nom, genre))]->setNomUnite(unite);
  }
  static void page(int n) {
    auto* p = new Tpage;
    ++NbrePages;
    p->Numero = NbrePages;
    pages[static_cast<std::size_t>(NbrePages)] = p;
    pageCourante = NbrePages;
    p->setNmes(n);
  }
  // The usual document: t (s), u and v (V), i (A), w (V), one page.
  void document() {
    grandeur("t", "s");
    grandeur("u", "V");
    grandeur("v", "V");
    grandeur("i", "A");
    grandeur("w", "V");
    page(10);
  }
  void slot(int s, const char* x, const char* y, int monde = 1) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.nomX = x;
    c.nomY = y;
    c.iMondeC = monde;
  }
  void active() {
    d.Transfert.AssignEntree(g);
    d.Agraphe = &g;
    d.FormActivate();
  }
  const TtransfertGraphe& T() const { return d.Transfert; }
};

std::vector<std::string> items(const TstrListe& l) { return l.items(); }

}  // namespace

// Variables first, then the constants prefixed with "Cte:" after the
// separator; the parameters graph offers constants, parameters and the
// variables but the first.
TEST_F(CoordonneesTest, ListeDesGrandeurs) {
  grandeur("t", "s");
  grandeur("x", "m");
  const std::string sep = separateurListeCoord;
  page(3);
  active();
  EXPECT_EQ(items(d.ListeVar), (std::vector<std::string>{"t", "x"}));
  grandeur("k", "N", Constante);
  grandeur("G", "", ConstanteGlb);
  active();
  EXPECT_EQ(items(d.ListeVar), (std::vector<std::string>{"t", "x", sep, "Cte:k", "Cte:G"}));
  d.ListeConst = true;
  active();
  EXPECT_EQ(items(d.ListeVar), (std::vector<std::string>{"k", sep, "Cte:G", sep, "x"}));
}

// Tabs: one per slot naming quantities of the list; slot 1 falls back on
// the first two items; a slot without X takes slot 1's X.
TEST_F(CoordonneesTest, Onglets) {
  document();
  const struct {
    std::vector<std::array<const char*, 2>> slots;
    int onglets;
    bool ajouter, supprimer;
    std::vector<std::string> titres;
  } cas[] = {
      {{{"t", "u"}}, 1, true, false, {"u=f(t)"}},
      {{{"zz", "zz"}}, 1, true, false, {"u=f(t)"}},
      {{{"t", "u"}, {"", "v"}, {"t", "zz"}, {"t", "i"}}, 3, true, true, {"u=f(t)", "v=f(t)", "i=f(t)"}},
      {{{"t", "u"}, {"t", "v"}, {"t", "i"}, {"t", "w"}, {"u", "v"}, {"u", "i"}},
       6, false, true, {"u=f(t)", "v=f(t)", "i=f(t)", "w=f(t)", "v=f(u)", "i=f(u)"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.onglets);
    for (int s = 1; s <= MaxOrdonnees; ++s) slot(s, "", "");
    for (std::size_t s = 0; s < c.slots.size(); ++s) slot(static_cast<int>(s) + 1, c.slots[s][0], c.slots[s][1]);
    active();
    EXPECT_EQ(d.nbreOnglets, c.onglets);
    EXPECT_EQ(d.ajouterVisible, c.ajouter);
    EXPECT_EQ(d.supprimerVisible, c.supprimer);
    EXPECT_EQ(d.titresOnglets, c.titres);
    EXPECT_EQ(d.CourbeCourante, 1);
  }
}

// Deleting tab 2 of 4 moves names, worlds and traces of slots 3 and 4
// down; colours, markers and pen styles stay with their slot.
TEST_F(CoordonneesTest, SupprimeCourbe) {
  document();
  slot(1, "t", "u");
  slot(2, "t", "v");
  slot(3, "t", "i", 2);
  slot(4, "t", "w");
  g.coordonnee[3].Trace = TsetTrace().set(trPoint);
  g.coordonnee[4].couleur = clRed;
  g.coordonnee[2].couleur = clGreen;
  active();
  d.SelectOnglet(1);
  d.SupprimeCourbe();
  EXPECT_EQ(d.nbreOnglets, 3);
  EXPECT_EQ(d.ongletCourant, 0);
  EXPECT_EQ(T().nomY[2], "i");
  EXPECT_EQ(T().iMonde[2], 2);
  EXPECT_TRUE(T().Trace[2].test(trPoint));
  EXPECT_EQ(T().nomY[3], "w");
  EXPECT_EQ(T().Couleur[2], clGreen);
  EXPECT_EQ(T().Couleur[4], clRed);
  d.OKBtnClick();
  EXPECT_TRUE(T().nomY[4].empty());
  EXPECT_TRUE(T().nomX[4].empty());
}

// Adding: the first variable not yet drawn, on the world of a curve of the
// same unit; a new unit takes the left, then the right axis, then "sans";
// OK numbers the "sans" curves 3, 4, 5.
TEST_F(CoordonneesTest, AjouteCourbe) {
  grandeur("t", "s");
  grandeur("u", "V");
  grandeur("i", "A");
  grandeur("v", "V");
  grandeur("p", "W");
  grandeur("q", "Pa");
  grandeur("r", "K");
  page(5);
  slot(1, "t", "u");
  active();
  const struct {
    const char* y;
    int monde;
  } attendus[] = {{"i", 2}, {"v", 1}, {"p", 3}, {"q", 3}, {"r", 3}};
  int s = 2;
  for (const auto& a : attendus) {
    SCOPED_TRACE(a.y);
    d.AjouteCourbe();
    EXPECT_EQ(d.CourbeCourante, s);
    EXPECT_EQ(d.ongletCourant, s - 1);
    EXPECT_EQ(T().nomY[static_cast<std::size_t>(s)], a.y);
    EXPECT_EQ(T().nomX[static_cast<std::size_t>(s)], "t");
    EXPECT_EQ(T().iMonde[static_cast<std::size_t>(s)], a.monde);
    ++s;
  }
  EXPECT_FALSE(d.ajouterVisible);
  d.OKBtnClick();
  EXPECT_EQ(T().iMonde[4], 3);
  EXPECT_EQ(T().iMonde[5], 4);
  EXPECT_EQ(T().iMonde[6], 5);
}

// The world of a single curve on the right axis becomes the left one at OK.
TEST_F(CoordonneesTest, SeuleCourbeADroite) {
  document();
  slot(1, "t", "u", 2);
  active();
  d.OKBtnClick();
  EXPECT_EQ(T().iMonde[1], 1);
}

// Choosing Y gives the world of another curve of the same unit; a
// separator chosen selects the item above it.
TEST_F(CoordonneesTest, ChoixDesGrandeurs) {
  document();
  grandeur("k", "V", Constante);
  slot(1, "t", "u", 1);
  slot(2, "t", "i", 2);
  active();
  d.SelectOnglet(1);
  const int sep = d.ListeVar.IndexOf(separateurListeCoord);
  ASSERT_EQ(sep, 5);
  d.ChoixY(d.ListeVar.IndexOf("v"));
  EXPECT_EQ(T().nomY[2], "v");
  EXPECT_EQ(T().iMonde[2], 1);
  EXPECT_EQ(d.mondeY, 0);
  d.ChoixY(sep);
  EXPECT_EQ(T().nomY[2], "w");
  d.ChoixY(d.ListeVar.IndexOf("Cte:k"));
  EXPECT_EQ(T().nomY[2], "k");
  EXPECT_EQ(d.titresOnglets[1], "k=f(t)");
  // "Abscisse unique": X to every slot with a tab.
  ASSERT_TRUE(d.memeX.coche);
  d.ChoixX(d.ListeVar.IndexOf("u"));
  EXPECT_EQ(T().nomX[1], "u");
  EXPECT_EQ(T().nomX[2], "u");
  d.MemeXClick(false);
  EXPECT_TRUE(d.filDeFer.visible);
  d.ChoixX(d.ListeVar.IndexOf("i"));
  EXPECT_EQ(T().nomX[1], "u");
  EXPECT_EQ(T().nomX[2], "i");
}

// A graph with its scale fixed shows "Echelle bloquée"; a change of
// graduation returns it to automatic scaling. A non-linear graduation
// disables "Axes orthonormés" and unticks it.
TEST_F(CoordonneesTest, GraduationsEtEchelleBloquee) {
  document();
  slot(1, "t", "u");
  g.useDefaut = g.useDefautX = g.useZoom = true;
  g.AutoTick = false;
  g.OptionGraphe.set(OgOrthonorme);
  active();
  EXPECT_TRUE(d.echelleBloqueeVisible);
  EXPECT_TRUE(d.orthonorme.coche);
  EXPECT_TRUE(d.orthonorme.permis);
  const struct {
    bool axeX;
    int item;
    bool orthoPermis, zeroVisible, minidB;
  } cas[] = {{false, gLog, false, false, false}, {false, gdB, false, false, true},
             {false, gLin, true, true, false},  {true, gInv, false, false, false},
             {true, gLin, true, true, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.item);
    if (c.axeX)
      d.GraduationXChange(c.item);
    else
      d.GraduationYChange(c.item);
    EXPECT_FALSE(d.echelleBloqueeVisible);
    EXPECT_FALSE(T().UseDefaut || T().UseDefautX || T().useZoom);
    EXPECT_TRUE(T().AutoTick);
    EXPECT_EQ(d.orthonorme.permis, c.orthoPermis);
    if (!c.orthoPermis) {
      EXPECT_FALSE(T().optionGr.test(OgOrthonorme));
    }
    EXPECT_EQ(c.axeX ? d.zeroX.visible : d.zeroY.visible, c.zeroVisible);
    if (!c.axeX) {
      EXPECT_EQ(d.minidBVisible, c.minidB);
    }
  }
  EXPECT_EQ(T().Grad[0], gLin);
  EXPECT_EQ(T().Grad[1], gLin);
  // The world list: the new world takes the shown graduation.
  d.GraduationYChange(gLog);
  d.MondeChange(1);
  EXPECT_EQ(T().iMonde[1], 2);
  EXPECT_EQ(T().Grad[2], gLog);
  d.MinidBChange(-60);
  EXPECT_DOUBLE_EQ(T().MinidB[2], -60);
  d.ZeroYClick(false);
  EXPECT_FALSE(T().Zero[2]);
}

// "Polaire": angle and radius groups, the minimum box edits the zero of the
// radius with its hint, the frame is orthonormal and fixed, the Y controls
// hidden; unticked, they come back.
TEST_F(CoordonneesTest, Polaire) {
  document();
  slot(1, "t", "u");
  g.zeroPolaire = -20;
  active();
  EXPECT_EQ(d.titreGroupeX, "Abscisse");
  EXPECT_EQ(d.hintMini, hintMinidB);
  d.PolaireClick(true);
  EXPECT_TRUE(T().optionGr.test(OgPolaire));
  EXPECT_EQ(d.titreGroupeX, "Angle");
  EXPECT_EQ(d.titreGroupeY, "Rayon");
  EXPECT_TRUE(d.minidBVisible);
  EXPECT_EQ(d.minidB, -20);
  EXPECT_EQ(d.hintMini, hintMiniPolaire);
  EXPECT_TRUE(d.orthonorme.coche);
  EXPECT_FALSE(d.orthonorme.permis);
  EXPECT_TRUE(T().optionGr.test(OgOrthonorme));
  EXPECT_FALSE(d.analyseur.visible);
  EXPECT_FALSE(d.graduationYVisible);
  EXPECT_FALSE(d.mondeVisible);
  EXPECT_FALSE(d.memeZero.visible);
  d.MinidBChange(-40);
  EXPECT_DOUBLE_EQ(T().ZeroPolaire, -40);
  d.PolaireClick(false);
  EXPECT_FALSE(T().optionGr.test(OgPolaire));
  EXPECT_EQ(d.titreGroupeY, "Ordonnée");
  EXPECT_TRUE(d.orthonorme.permis);
  EXPECT_TRUE(d.graduationYVisible);
  EXPECT_TRUE(d.analyseur.visible);
}

// "Courbes séparées" ticks "Abscisse unique", unticks "Polaire"; at OK
// without superposed pages slot i gets world i and the Y zeros are apart.
TEST_F(CoordonneesTest, CourbesSeparees) {
  document();
  slot(1, "t", "u");
  slot(2, "u", "v");
  slot(3, "t", "i", 2);
  g.OptionGraphe.set(OgMemeZero);
  active();
  EXPECT_FALSE(d.memeX.coche);
  d.PolaireClick(true);
  d.PolaireClick(false);
  d.AnalyseurClick(true);
  EXPECT_TRUE(d.memeX.coche);
  EXPECT_EQ(T().nomX[2], "t");
  EXPECT_FALSE(d.polaire.coche);
  EXPECT_FALSE(d.polaire.visible);
  EXPECT_TRUE(d.memeEchelle.visible);
  EXPECT_FALSE(d.mondeVisible);
  d.OKBtnClick();
  EXPECT_TRUE(T().optionGr.test(OgAnalyseurLogique));
  EXPECT_FALSE(T().optionGr.test(OgMemeZero));
  for (int i = 1; i <= MaxOrdonnees; ++i) EXPECT_EQ(T().iMonde[static_cast<std::size_t>(i)], i);
}

// While a model is fitted every curve is drawn with points and the model
// line, fixed; "&Sans modélisation" frees them. Without models "Modèle"
// falls back to "Segments", as "Lissage" above 512 points.
TEST_F(CoordonneesTest, LigneEtModelisation) {
  document();
  slot(1, "t", "u");
  g.coordonnee[1].Trace = TsetTrace().set(trPoint);
  d.modeleEnCours = true;
  d.modelePermis = true;
  active();
  EXPECT_TRUE(d.sansModelisationVisible);
  EXPECT_TRUE(d.ligne.coche && d.point.coche);
  EXPECT_FALSE(d.ligne.permis || d.point.permis || d.ligneKindPermis);
  EXPECT_EQ(d.ligneKind, LiModele);
  EXPECT_EQ(T().Ligne[1], LiModele);
  EXPECT_TRUE(T().Trace[1].test(trLigne));
  EXPECT_EQ(d.hintLigne, hintLigneObligatoire);
  d.SansModelisationClick();
  EXPECT_FALSE(d.modeleEnCours);
  EXPECT_FALSE(d.sansModelisationVisible);
  EXPECT_TRUE(d.ligne.permis && d.point.permis && d.ligneKindPermis);
  EXPECT_EQ(d.ligneKind, LiDroite);
  d.LigneKindChange(LiModele);
  EXPECT_EQ(T().Ligne[1], LiDroite);
  d.PointClick(false);
  d.LigneKindChange(LiSpline);
  EXPECT_EQ(T().Ligne[1], LiSpline);
  EXPECT_TRUE(d.point.coche);
  EXPECT_TRUE(d.ordreLissageVisible);
  pages[1]->setNmes(513);
  d.LigneKindChange(LiSpline);
  EXPECT_EQ(T().Ligne[1], LiDroite);
  d.LigneClick(false);
  EXPECT_FALSE(T().Trace[1].test(trLigne));
  EXPECT_FALSE(d.ligneKindVisible);
}

// An empty trace takes the program's default drawing.
TEST_F(CoordonneesTest, TraceParDefaut) {
  document();
  const struct {
    std::uint8_t tracePoint;
    bool ligne, point;
    Tligne kind;
  } cas[] = {{0, true, false, LiDroite}, {1, false, true, LiDroite}, {2, true, true, LiSpline}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tracePoint);
    TracePoint = c.tracePoint;
    slot(1, "t", "u");
    g.coordonnee[1].Trace.reset();
    g.coordonnee[1].Ligne = LiDroite;
    active();
    EXPECT_EQ(d.ligne.coche, c.ligne);
    EXPECT_EQ(d.point.coche, c.point);
    EXPECT_EQ(T().Ligne[1], c.kind);
  }
}

// Marker, colour and pen style go to the slot and to the defaults of new
// graphs at once (a cancelled dialog keeps those); with pages told apart by
// marker or colour, to the page's style instead.
TEST_F(CoordonneesTest, StylesDeLaCourbe) {
  document();
  page(10);
  slot(1, "t", "u");
  active();
  d.MotifChange(mLosange);
  d.CouleurChange(clTeal);
  d.StyleChange(psDot);
  EXPECT_EQ(T().Motif[1], mLosange);
  EXPECT_EQ(T().Couleur[1], clTeal);
  EXPECT_EQ(T().Style[1], psDot);
  EXPECT_EQ(motifCourbe[1], mLosange);
  EXPECT_EQ(couleurCourbe[1], static_cast<int>(clTeal));
  // Never applied: the graph keeps its slot.
  EXPECT_NE(g.coordonnee[1].Motif, mLosange);
  // Pages told apart by colour.
  d.SuperPagesClick(true);
  d.reperePage = 2;
  d.CouleurChange(clFuchsia);
  EXPECT_EQ(couleurPage[static_cast<std::size_t>(IndiceStylePage(pageCourante))], clFuchsia);
  EXPECT_EQ(T().Couleur[1], clTeal);
  d.reperePage = 1;
  d.MotifChange(mCarre);
  EXPECT_EQ(motifPage[static_cast<std::size_t>(IndiceStylePage(pageCourante))], mCarre);
  EXPECT_EQ(T().Motif[1], mLosange);
  // The uncertainty marker draws uncertainties.
  d.SuperPagesClick(false);
  TraceIncertitude = false;
  d.MotifChange(mIncert);
  EXPECT_TRUE(TraceIncertitude);
}

// OK: the boxes collected at OK into the settings and the program's globals.
TEST_F(CoordonneesTest, OKEcritLesReglages) {
  document();
  page(10);
  slot(1, "t", "u");
  ZoneVirage = 0;
  active();
  EXPECT_TRUE(d.superPages.visible);
  d.grille.coche = true;
  d.graduationZero.coche = true;
  d.widthEcran = 3;
  d.taillePoint = 6;
  d.tailleTexte = 5;
  d.nbreTexte = 40;
  d.ordreLissage = 5;
  d.reperePage = 1;
  d.pasPoint = 4;
  d.superPages.coche = true;
  d.configPage.coche = true;
  d.MemeXClick(false);
  d.filDeFer.coche = true;
  d.OKBtnClick();
  EXPECT_TRUE(T().optionGr.test(OgQuadrillage));
  EXPECT_TRUE(T().optionGr.test(OgZeroGradue));
  EXPECT_EQ(WidthEcran, 3);
  EXPECT_EQ(TaillePoint, 6);
  EXPECT_EQ(TailleTexteGraphe, 5);
  EXPECT_EQ(NbreTexte, 40);
  EXPECT_EQ(OrdreLissage, 5);
  EXPECT_EQ(ReperePage, 1);
  EXPECT_EQ(T().PasPoint, 4);
  EXPECT_TRUE(T().SuperposePage);
  EXPECT_TRUE(T().FilDeFer);
  EXPECT_TRUE(d.ConfigPage);
  EXPECT_EQ(ZoneVirage, 2);
  // Written back, the graph draws what the dialog shows.
  d.Transfert.AssignSortie(g);
  EXPECT_TRUE(g.superposePage);
  EXPECT_EQ(g.PasPoint, 4);
  EXPECT_EQ(g.coordonnee[1].nomY, "u");
}
