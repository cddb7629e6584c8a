// The keyboard and the whole-window commands of the variables graph window,
// headless: deletions by key, the data reticle's index keys, the pointer
// keys, the function keys, the sort check before a fit, the new random draw
// and the click choosing the current graph. Graph 1's worlds are set by hand:
// pixel = (100 + x, 300 - y).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/touchesgraphe.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"

namespace {

Tequivalence marque(double ve, double phe, TligneRappel genre, double x1 = -500, double y1 = -500,
                    double x2 = -500, double y2 = -500) {
  Tequivalence e;
  e.ve = ve;
  e.phe = phe;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.ligneRappel = genre;
  return e;
}

class TouchesTest : public GrapheVariabTest {
protected:
  std::unique_ptr<TtouchesGraphe> t;
  std::vector<int> majPostes;

  void SetUp() override {
    GrapheVariabTest::SetUp();
    t = std::make_unique<TtouchesGraphe>(*f);
    t->posteMaj = [this](int code) { majPostes.push_back(code); };
  }
  void TearDown() override {
    t.reset();
    GrapheVariabTest::TearDown();
  }

  // The pointer at (px, py) in a paint box of 400 x 400.
  static TcontexteTouche ici(int px, int py) {
    TcontexteTouche c;
    c.x = px;
    c.y = py;
    c.largeur = 400;
    c.hauteur = 400;
    return c;
  }
  int nmes() const { return pages[static_cast<std::size_t>(pageCourante)]->nmes(); }
  // The page back to its n points.
  void retablit(int n) {
    Tpage* p = pages[static_cast<std::size_t>(pageCourante)];
    p->setNmes(n);
    for (int k = 0; k < n; ++k) {
      p->ValeurVar[0][static_cast<std::size_t>(k)] = 10.0 * k;
      p->ValeurVar[1][static_cast<std::size_t>(k)] = 5.0 * k;
    }
    p->AffecteVariableP(false);
  }
};

// Delete with the standard tool: a grabbed annotation first, the current
// point at the next press.
TEST_F(TouchesTest, SupprAnnotationPuisPoint) {
  pageDessinee(5);
  TgrapheKor& g = f->G(1);
  g.DessinCourant = AjouteDessin(g);
  f->indexPointCourant = 2;
  TeffetTouche e = t->Touche(Ttouche::suppr, ici(10, 10));
  EXPECT_TRUE(e.traitee);
  EXPECT_TRUE(g.Dessins.empty());
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_EQ(nmes(), 5);
  EXPECT_EQ(compteMaj(MajSupprPoint), 0u);
  e = t->Touche(Ttouche::suppr, ici(10, 10));
  EXPECT_TRUE(e.traitee);
  EXPECT_EQ(nmes(), 4);
  EXPECT_EQ(compteMaj(MajSupprPoint), 1u);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][2], 30);  // row 2 (t = 20) gone
  // No current point any more: the key does nothing.
  e = t->Touche(Ttouche::suppr, ici(10, 10));
  EXPECT_FALSE(e.traitee);
  EXPECT_EQ(nmes(), 4);
}

// Delete with the reticle tools removes only the reticle mark under the
// pointer (|dx| + |dy| < 12, pointer in the box), else the current point.
TEST_F(TouchesTest, SupprMarqueDuReticule) {
  const struct {
    Tcurseur outil;
    TligneRappel genre;
    int px, py;
    bool marqueOtee, pointOte;
  } cas[] = {
      {curReticule, lrReticule, 155, 280, true, false},      // 5 + 5 px
      {curReticuleData, lrReticule, 161, 275, true, false},  // 11 px
      {curReticule, lrReticule, 162, 275, false, true},      // 12 px: too far
      {curReticule, lrEquivalence, 150, 275, false, true},   // not a reticle mark
      {curReticuleDataNew, lrReticule, 150, 275, true, false},
      {curEquivalence, lrReticule, 150, 275, false, true},   // this tool deletes no mark
      {curReticule, lrReticule, 450, 275, false, true},      // pointer outside the box
      {curEfface, lrReticule, 150, 275, false, false},       // neither mark nor point
  };
  pageDessinee(5);
  TgrapheKor& g = f->G(1);
  for (const auto& c : cas) {
    retablit(5);
    g.Equivalences[1] = {marque(0, 0, lrReticule), marque(50, 25, c.genre)};  // pixel (150, 275)
    f->Curseur = c.outil;
    f->indexPointCourant = 2;
    const TeffetTouche e = t->Touche(Ttouche::suppr, ici(c.px, c.py));
    EXPECT_EQ(g.Equivalences[1].size(), c.marqueOtee ? 1u : 2u) << c.px << " " << int(c.outil);
    EXPECT_EQ(nmes(), c.pointOte ? 4 : 5) << c.px << " " << int(c.outil);
    EXPECT_EQ(e.traitee, c.marqueOtee || c.pointOte);
    EXPECT_DOUBLE_EQ(g.Equivalences[1].front().ve, 0);
  }
}

// Backspace (and Delete, the keypad's decimal) with the standard tool: every
// mark with one of its three points near the pointer, of any kind.
TEST_F(TouchesTest, RetourArriereOteLesMarquesProches) {
  pageDessinee(5);
  TgrapheKor& g = f->G(1);
  g.Equivalences[1] = {
      marque(50, 25, lrEquivalence),                       // its equivalence point at (150, 275)
      marque(0, 0, lrTangente, 52, 27),                    // its first point at (152, 273)
      marque(0, 0, lrReticule, -500, -500, 48, 24),        // its second point at (148, 276)
      marque(0, 0, lrXdeY, 80, 80, 90, 90),                // far
  };
  g.EquivalenceCourante = &g.Equivalences[1][3];
  f->indexPointCourant = 1;
  const TeffetTouche e = t->Touche(Ttouche::retourArriere, ici(150, 275));
  EXPECT_TRUE(e.traitee);
  ASSERT_EQ(g.Equivalences[1].size(), 1u);
  EXPECT_EQ(g.Equivalences[1][0].ligneRappel, lrXdeY);
  EXPECT_EQ(g.EquivalenceCourante, &g.Equivalences[1][0]);
  EXPECT_EQ(nmes(), 5);
  // Nothing near: the point goes.
  EXPECT_TRUE(t->Touche(Ttouche::decimalPave, ici(150, 275)).traitee);
  EXPECT_EQ(nmes(), 4);
}

// The data reticle's index keys, clamped to the points its painting keeps:
// the curve's range, its ends included, so that the grid and the reticle
// name one point.
TEST_F(TouchesTest, ReticuleDeDonneesTouchesIndex) {
  pageDessinee(11);
  const struct {
    int depart;
    Ttouche touche;
    int attendu;
  } cas[] = {
      {3, Ttouche::fin, 10},      {0, Ttouche::pageBas, 10},  {5, Ttouche::pageBas, 10},
      {8, Ttouche::pageBas, 10},  {2, Ttouche::pageHaut, 0},  {9, Ttouche::pageHaut, 0},
      {10, Ttouche::pageHaut, 0}, {4, Ttouche::debut, 0},     {0, Ttouche::gauche, 0},
      {3, Ttouche::gauche, 2},    {0, Ttouche::bas, 0},       {4, Ttouche::haut, 5},
      {10, Ttouche::droite, 10},  {6, Ttouche::entree, 6},
  };
  TgrapheKor& g = f->G(1);
  f->Curseur = curReticuleData;
  for (const auto& c : cas) {
    TCurseurOsc& c4 = g.CurseurOsc[4];
    c4.indexCourbe = 0;
    g.cCourant = 4;
    SetSegmentReal(g, c.depart);
    g.CurseurOsc[5].indexCourbe = -1;
    journalHooks().entrees.clear();
    const TeffetTouche e = t->Touche(c.touche, ici(c4.xi + 1, c4.yi));
    EXPECT_TRUE(e.traitee);
    EXPECT_EQ(c4.index, c.attendu) << c.depart << " " << int(c.touche);
    EXPECT_EQ(f->indexPointCourant, c.attendu);
    EXPECT_EQ(compteMaj(MajPointCourant), 1u);
    EXPECT_EQ(c4.xi, 100 + 10 * c.attendu);
  }
  // Escape goes back to the standard tool; other keys move the pointer.
  EXPECT_EQ(t->Touche(Ttouche::echap, ici(150, 150)).commande, TcommandeTouche::outilSelect);
  EXPECT_EQ(t->Touche(Ttouche::pave4, ici(150, 150)).dx, -1);
}

// Keys of the other tools and the pointer keys.
TEST_F(TouchesTest, OutilsEtPointeur) {
  pageDessinee(5);
  TgrapheKor& g = f->G(1);
  // Escape while drawing an annotation drops it; placed ones stay.
  AjouteDessin(g);
  for (Tcurseur outil : {curTexte, curLigne}) {
    f->outils.ChoixOutil(outil, false, 20, 20);
    ASSERT_NE(f->outils.dessinNouveau(), nullptr);
    EXPECT_EQ(g.DessinCourant, f->outils.dessinNouveau());
    g.marques.ligne = true;
    const TeffetTouche e = t->Touche(Ttouche::echap, ici(20, 20));
    EXPECT_TRUE(e.traitee);
    EXPECT_EQ(f->outils.dessinNouveau(), nullptr);
    EXPECT_EQ(g.DessinCourant, nullptr);
    EXPECT_FALSE(g.marques.ligne);
    EXPECT_EQ(g.Dessins.size(), 1u);
    EXPECT_EQ(f->Curseur, outil);
  }
  TeffetTouche e;
  // Axis limit tools take no key.
  f->Curseur = curXMaxi;
  EXPECT_FALSE(t->Touche(Ttouche::gauche, ici(20, 20)).traitee);
  // Escape of the eraser and of the reticles: back to the standard tool.
  for (Tcurseur c : {curEfface, curReticule, curReticuleDataNew, curReticuleData}) {
    f->SetCurseur(c);
    EXPECT_EQ(t->Touche(Ttouche::echap, ici(20, 20)).commande, TcommandeTouche::outilSelect);
    EXPECT_EQ(f->Curseur, curSelect);
  }
  f->Curseur = curSelect;
  EXPECT_EQ(t->Touche(Ttouche::echap, ici(20, 20)).commande, TcommandeTouche::replacePointeur);
  const struct {
    Ttouche touche;
    bool shift;
    int dx, dy;
  } cas[] = {
      {Ttouche::pageHaut, false, -16, 0}, {Ttouche::pageBas, true, 16, 0}, {Ttouche::gauche, false, -1, 0},
      {Ttouche::gauche, true, -4, 0},     {Ttouche::pave6, false, 1, 0},   {Ttouche::haut, true, 0, -4},
      {Ttouche::pave8, false, 0, -1},     {Ttouche::bas, false, 0, 1},     {Ttouche::pave2, true, 0, 4},
  };
  for (const auto& c : cas) {
    TcontexteTouche ctx = ici(20, 20);
    ctx.shift = c.shift;
    e = t->Touche(c.touche, ctx);
    EXPECT_EQ(e.commande, TcommandeTouche::deplacePointeur);
    EXPECT_EQ(e.dx, c.dx);
    EXPECT_EQ(e.dy, c.dy);
  }
  // Outside the box a key does nothing.
  EXPECT_FALSE(t->Touche(Ttouche::gauche, ici(401, 20)).traitee);
  EXPECT_FALSE(t->Touche(Ttouche::gauche, ici(20, -1)).traitee);
  // Alt+C and Alt+I wherever the pointer is.
  TcontexteTouche alt = ici(-5, -5);
  alt.alt = true;
  EXPECT_EQ(t->Touche(Ttouche::lettreC, alt).commande, TcommandeTouche::coordonnees);
  EXPECT_EQ(t->Touche(Ttouche::lettreI, alt).commande, TcommandeTouche::imprime);
  EXPECT_FALSE(t->Touche(Ttouche::gauche, alt).traitee);
}

// The keys taken from the main menu, by condition.
TEST_F(TouchesTest, RaccourcisDeLaFenetre) {
  pageDessinee(5);
  const struct {
    Ttouche touche;
    Tcurseur outil;
    bool panneau, majBtn, bruit, accepte;
    TcommandeTouche commande;
  } cas[] = {
      {Ttouche::ctrlPause, curReticule, false, false, false, true, TcommandeTouche::outilSelect},
      {Ttouche::ctrlPause, curSelect, false, false, false, false, TcommandeTouche::aucune},
      {Ttouche::F2, curSelect, true, true, false, true, TcommandeTouche::majBtn},
      {Ttouche::F2, curSelect, true, false, false, false, TcommandeTouche::aucune},
      {Ttouche::F2, curSelect, false, true, false, false, TcommandeTouche::aucune},
      {Ttouche::F3, curSelect, true, false, false, true, TcommandeTouche::ajuste},
      // F3 stays the window's with the panel folded, and unfolds it as F9 does.
      {Ttouche::F3, curSelect, false, false, false, true, TcommandeTouche::basculePanneau},
      {Ttouche::F9, curSelect, false, false, false, true, TcommandeTouche::basculePanneau},
      {Ttouche::F4, curSelect, false, false, false, false, TcommandeTouche::aucune},
      {Ttouche::F10, curReticule, false, false, false, false, TcommandeTouche::aucune},
      {Ttouche::espace, curSelect, false, false, false, false, TcommandeTouche::aucune},
  };
  for (const auto& c : cas) {
    f->Curseur = c.outil;
    bruitUtilise = c.bruit;
    TcontexteTouche ctx = ici(20, 20);
    ctx.panneauVisible = c.panneau;
    ctx.majBtnActif = c.majBtn;
    EXPECT_EQ(t->RaccourciAccepte(c.touche, ctx), c.accepte) << int(c.touche);
    const TeffetTouche e = t->FormShortCut(c.touche, ctx);
    EXPECT_EQ(e.traitee, c.accepte) << int(c.touche);
    EXPECT_EQ(e.commande, c.commande) << int(c.touche);
    if (c.touche == Ttouche::ctrlPause) {
      EXPECT_EQ(f->Curseur, curSelect);
    }
  }
}

// The tangent tool: an index key moves the scratch tangent along the tool
// curve from the point nearest the current construction; Enter adds a
// construction there.
TEST_F(TouchesTest, OutilTangente) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  f->Curseur = curEquivalence;
  g.indexCourbeEquivalence = 0;
  g.Equivalences[1] = {marque(50, 25, lrTangente)};
  g.EquivalenceCourante = &g.Equivalences[1][0];
  const struct {
    Ttouche touche;
    int point;
  } cas[] = {{Ttouche::droite, 6}, {Ttouche::gauche, 4}, {Ttouche::pageBas, 10}, {Ttouche::debut, 0},
             {Ttouche::fin, 10}};
  for (const auto& c : cas) {
    g.marques.tangente = false;
    EXPECT_TRUE(t->Touche(c.touche, ici(20, 20)).traitee);
    EXPECT_DOUBLE_EQ(g.EquivalenceTampon.ve, 10.0 * c.point);
    EXPECT_DOUBLE_EQ(g.EquivalenceTampon.phe, 5.0 * c.point);
    EXPECT_TRUE(g.marques.tangente);
  }
  // Other keys move the pointer.
  EXPECT_EQ(t->Touche(Ttouche::pave2, ici(20, 20)).dy, 1);
  // Without a current construction the index keys move the pointer.
  g.EquivalenceCourante = nullptr;
  EXPECT_EQ(t->Touche(Ttouche::droite, ici(20, 20)).dx, 1);
}

// F4 draws new random values only when an expression uses noise.
TEST_F(TouchesTest, F4NouveauTirage) {
  pageTX(20, 1, [](double v) { return v; });
  ASSERT_TRUE(compile({"z=t+NOISE(1)"}).succes);
  RecalculP(*pages[1]);
  // The sheet reads the noise flag of its quantities at the next compile.
  bruitUtilise = true;
  const TVecteur avant = pages[1]->ValeurVar[IndexNom("z")];
  ASSERT_GE(avant.size(), 20u);
  bruitUtilise = false;
  EXPECT_FALSE(t->Touche(Ttouche::F4, ici(20, 20)).traitee);
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(pages[1]->ValeurVar[IndexNom("z")][static_cast<std::size_t>(k)], avant[static_cast<std::size_t>(k)]);
  EXPECT_EQ(compteMaj(MajValeur), 0u);
  bruitUtilise = true;
  const TeffetTouche e = t->Touche(Ttouche::F4, ici(-50, -50));  // anywhere
  EXPECT_TRUE(e.traitee);
  EXPECT_EQ(e.commande, TcommandeTouche::tirage);
  EXPECT_EQ(compteMaj(MajValeur), 1u);
  const TVecteur& apres = pages[1]->ValeurVar[IndexNom("z")];
  int changees = 0;
  for (int k = 0; k < 20; ++k) {
    EXPECT_TRUE(std::isfinite(apres[static_cast<std::size_t>(k)]));
    if (apres[static_cast<std::size_t>(k)] != avant[static_cast<std::size_t>(k)]) ++changees;
  }
  EXPECT_EQ(changees, 20);
}

// WM_Calcul with code 2 does nothing.
TEST_F(TouchesTest, CalculCode2SansEffet) {
  pageDessinee(5);
  ajuste({"y=a*t+b"});
  const TsetEtatModele etat = f->modelisation.etatModele;
  calculsPostes.clear();
  redessins.clear();
  journalHooks().entrees.clear();
  const double a = valeur("a");
  f->WMCalcul(static_cast<TcodeCalcul>(2));
  EXPECT_EQ(f->modelisation.etatModele, etat);
  EXPECT_TRUE(calculsPostes.empty());
  EXPECT_TRUE(redessins.empty());
  EXPECT_TRUE(journalHooks().entrees.empty());
  EXPECT_EQ(valeur("a"), a);
}

// A click on a paint box: with two graphs it becomes the current one and
// the titles are framed again.
TEST_F(TouchesTest, ClicSurUnGraphe) {
  EXPECT_FALSE(t->PaintBoxClick(3));
  EXPECT_EQ(f->indexGrCourant, 1);
  EXPECT_FALSE(t->TitreEncadre(1));
  f->nbreGraphe = DeuxGrVert;
  redessins.clear();
  EXPECT_TRUE(t->PaintBoxClick(2));
  EXPECT_EQ(f->indexGrCourant, 2);
  EXPECT_EQ(redessins, (std::vector<int>{1, 2}));
  EXPECT_TRUE(t->TitreEncadre(2));
  EXPECT_FALSE(t->TitreEncadre(1));
  EXPECT_FALSE(t->PaintBoxClick(2));
}

TEST(BoutonsGraphe, BoutonsEtGraphesVisibles) {
  const struct {
    std::uint32_t permis;
    bool animation, bornes, modeles, aide;
  } cas[] = {{0x7FFFFFFF, true, true, true, true},
             {0, false, false, false, false},
             {1u << 5, false, true, false, false},
             {(1u << 3) | (1u << 15), false, false, true, true},
             {1u << 6, true, false, false, false}};
  for (const auto& c : cas) {
    const TboutonsPermis b = BoutonsPermis(c.permis);
    EXPECT_EQ(b.animation, c.animation);
    EXPECT_EQ(b.bornes, c.bornes);
    EXPECT_EQ(b.modeles, c.modeles);
    EXPECT_EQ(b.aideModele, c.aide);
  }
  const struct {
    TnbreGraphe n;
    bool residus, panneau, bis, trois, cb;
  } vis[] = {{UnGr, false, true, false, false, false},    {DeuxGrVert, false, false, true, false, false},
             {DeuxGrHoriz, false, false, false, true, false}, {UnGr, true, false, false, false, false},
             {UnGr, true, true, false, true, true},        {DeuxGrVert, true, true, true, true, true}};
  for (const auto& v : vis) {
    const TvisibiliteGraphes r = VisibiliteGraphes(v.n, v.residus, v.panneau);
    EXPECT_EQ(r.panelBis, v.bis);
    EXPECT_EQ(r.paintBox3, v.trois);
    EXPECT_EQ(r.residusNormalisesCB, v.cb);
  }
}

// ---- The sort check before a fit ---------------------------------------------------------------

class VerifTriTest : public TouchesTest {
protected:
  // n (index 0), x and y = 2 x + 1 on a page; the model y=a*x+b compiled
  // with its range debut..fin.
  void SetUp() override {
    TouchesTest::SetUp();
    G(AjouteExperimentale("n", Variable));
    G(AjouteExperimentale("x", Variable))->setNomUnite("m");
    G(AjouteExperimentale("y", Variable))->setNomUnite("m");
  }
  void page(const std::vector<double>& vx, int debut, int fin) {
    const int n = static_cast<int>(vx.size());
    Tpage* p = nouvellePage(n);
    for (int k = 0; k < n; ++k) {
      const auto kk = static_cast<std::size_t>(k);
      p->ValeurVar[static_cast<std::size_t>(IndexNom("n"))][kk] = k;
      p->ValeurVar[static_cast<std::size_t>(IndexNom("x"))][kk] = vx[kk];
      p->ValeurVar[static_cast<std::size_t>(IndexNom("y"))][kk] = 2 * vx[kk] + 1;
    }
    lie(p->Numero);
    f->prevenirTri = false;
    f->modelisation.lignesModele = {"y=a*x+b"};
    f->modelisation.CompileModele();
    ASSERT_TRUE(f->modelisation.etatModele.test(ModeleDefini));
    f->prevenirTri = true;
    p->Debut[1] = debut;
    p->Fin[1] = fin;
    journalHooks().entrees.clear();
    calculsPostes.clear();
  }
  // Sort questions asked (the fit asks others).
  static std::size_t questions() {
    std::size_t n = 0;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::confirmation && e.texte.rfind(questionTri, 0) == 0) ++n;
    return n;
  }
};

TEST_F(VerifTriTest, QuandLaQuestionEstPosee) {
  const struct {
    std::vector<double> x;
    int debut, fin;
    bool question;
  } cas[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 6, false},  // sorted, part of the page
      {{9, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 5, false},  // unsorted outside the range only
      {{0, 1, 2, 3, 9, 5, 6, 7, 8, 4}, 2, 6, true},   // a point inside the range above hi
      {{0, 1, 2, 3, -1, 5, 6, 7, 8, 9}, 2, 6, true},  // ... below lo
      {{3.5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 6, true}, // a point before the range inside it
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 4.5}, 2, 6, true}, // after the range inside it
      {{0, 1, 2, 6, 4, 5, 3, 7, 8, 9}, 6, 3, true},   // range given high to low
      {{9, 3, 1, 2, 0, 5, 6, 7, 8, 4}, 0, 9, false},  // the whole page
      {{9, 3, 1, 2, 0, 5, 6, 7, 8, 4}, 0, -1, false}, // the whole page (end unset)
  };
  journalHooks().reponseConfirmation = false;
  for (const auto& c : cas) {
    page(c.x, c.debut, c.fin);
    EXPECT_FALSE(t->VerifTriDonnees());
    EXPECT_EQ(questions(), c.question ? 1u : 0u) << c.x[0] << " " << c.debut;
    EXPECT_EQ(f->prevenirTri, !c.question);
    if (c.question) {
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "Données à trier selon x ?");
    }
  }
}

// A page of 513 points is never checked; 512 are.
TEST_F(VerifTriTest, GrandesPages) {
  journalHooks().reponseConfirmation = false;
  for (int n : {513, 512}) {
    std::vector<double> vx;
    for (int k = 0; k < n; ++k) vx.push_back(k);
    std::swap(vx[10], vx[400]);
    page(vx, 5, 100);
    t->VerifTriDonnees();
    EXPECT_EQ(questions(), n == 512 ? 1u : 0u) << n;
  }
}

// The check runs at the end of each compile, and not once declined.
TEST_F(VerifTriTest, ApresCompilationEtRefus) {
  journalHooks().reponseConfirmation = false;
  page({0, 1, 2, 3, 9, 5, 6, 7, 8, 4}, 2, 6);
  f->modelisation.CompileModele();
  EXPECT_EQ(questions(), 1u);
  EXPECT_FALSE(f->prevenirTri);
  EXPECT_TRUE(f->modelisation.etatModele.test(ModeleDefini));  // the fit goes on unsorted
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("x")][4], 9);
  f->modelisation.CompileModele();
  EXPECT_EQ(questions(), 1u);
}

// Yes: the document sorted along x, the ranges moved with their values,
// code 1 posted to the window and the fit posted after it.
TEST_F(VerifTriTest, OuiTrieEtDeplaceLesBornes) {
  journalHooks().reponseConfirmation = true;
  page({2, 0, 1, 4, 3, 5, 6, 7, 8, 9}, 1, 4);  // range from x = 0 to x = 3
  EXPECT_TRUE(t->VerifTriDonnees());
  const int ix = IndexNom("x");
  for (int k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[static_cast<std::size_t>(ix)][static_cast<std::size_t>(k)], k);
    EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[static_cast<std::size_t>(IndexNom("y"))][static_cast<std::size_t>(k)],
                     2 * k + 1);
  }
  EXPECT_EQ(pages[1]->Debut[1], 0);
  EXPECT_EQ(pages[1]->Fin[1], 3);
  EXPECT_EQ(majPostes, (std::vector<int>{MajGrandeur}));
  EXPECT_EQ(calculsPostes, (std::vector<TcodeCalcul>{TcodeCalcul::ajuste}));
  EXPECT_FALSE(f->modelisation.etatModele.test(ModeleDefini));
  EXPECT_TRUE(f->prevenirTri);
  EXPECT_GE(compteMaj(MajTri), 1u);
  // The posted fit compiles again and finds the data sorted.
  journalHooks().entrees.clear();
  f->panneauModele = true;
  f->WMCalcul(TcodeCalcul::ajuste);
  EXPECT_EQ(questions(), 0u);
  EXPECT_NEAR(valeur("a"), 2, 1e-9);
  EXPECT_NEAR(valeur("b"), 1, 1e-9);
}

}  // namespace

// A table opened beside the graph gives the reticle tools their keys back:
// the arrows and pages that move the pointer, Space that marks, F10 that
// saves; no other key, and none to another tool.
TEST(ToucheDuReticule, ClesRendues) {
  for (Tcurseur outil : {curReticule, curReticuleData, curReticuleDataNew})
    for (Ttouche t : {Ttouche::gauche, Ttouche::droite, Ttouche::haut, Ttouche::bas, Ttouche::pageHaut,
                      Ttouche::pageBas, Ttouche::espace, Ttouche::F10})
      EXPECT_TRUE(ToucheDuReticule(t, outil));
  for (Ttouche t : {Ttouche::entree, Ttouche::echap, Ttouche::suppr, Ttouche::autre, Ttouche::F3})
    EXPECT_FALSE(ToucheDuReticule(t, curReticuleDataNew));
  for (Tcurseur outil : {curSelect, curEquivalence, curTexte})
    EXPECT_FALSE(ToucheDuReticule(Ttouche::F10, outil));
}
