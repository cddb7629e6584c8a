// Document tables, pages and the quantity directory.
#include "document/aide_document.h"

namespace {

using Document = DocumentTest;

TEST_F(Document, TablesVidesEtRecherches) {
  EXPECT_EQ(NbreGrandeurs, 0);
  EXPECT_EQ(NbreConstExp, 0);
  EXPECT_EQ(indexConstExp[0], IndexNpoints);
  EXPECT_EQ(indexVariab[0], GrandeurInconnue);
  EXPECT_EQ(IndexNom("Npoints"), 100);
  EXPECT_EQ(IndexNom("f"), 127);
  EXPECT_EQ(IndexNom("i"), 123);
  EXPECT_EQ(IndexNom(""), 127);
  EXPECT_EQ(IndexNom("\u0394t"), 126);
  ASSERT_NE(pages[0], nullptr);
  EXPECT_EQ(pages[0]->Numero, 0);
  NbreParametres[ParamNormal] = 2;
  parametres[rangParam(ParamNormal)][1]->nom = "a";
  parametres[rangParam(ParamNormal)][3]->nom = "c";
  EXPECT_EQ(IndexNom("a"), 111);
  EXPECT_EQ(grandeurs[111], parametres[rangParam(ParamNormal)][1]);
  EXPECT_EQ(IndexNom("c"), 127);  // parameter 3 not in use
  EXPECT_EQ(AjouteExperimentale("i", Variable), 0);
  EXPECT_EQ(IndexNom("i"), 0);
  // A parameter bound into its slot is in no list.
  EXPECT_EQ(NbreVariab, 1);
  EXPECT_EQ(NbreConst + NbreConstGlb, 0);
}

TEST_F(Document, AjoutsEtLimite) {
  EXPECT_EQ(AjouteExperimentale("t", Variable), 0);
  EXPECT_EQ(AjouteExperimentale("t", Variable), 0);
  EXPECT_EQ(AjouteExperimentale("t", Constante), 1);
  EXPECT_EQ(NbreGrandeurs, 2);
  EXPECT_EQ(NbreConstExp, 1);
  EXPECT_EQ(indexConstExp[1], IndexNpoints);
  for (int k = 2; k < MaxGrandeurs; ++k)
    ASSERT_EQ(AjouteExperimentale("g" + std::to_string(k), Variable), k);
  auto* g = new Tgrandeur;
  EXPECT_EQ(AjouteGrandeur(g), GrandeurInconnue);
  delete g;
  EXPECT_EQ(NbreGrandeurs, 100);
  EXPECT_EQ(AjoutePythonVar("p"), GrandeurInconnue);
}

TEST_F(Document, SuppressionDecaleLesDonneesSurChaquePage) {
  for (const char* n : {"a", "b", "c", "d", "e"}) AjouteExperimentale(n, Variable);
  Tpage* p1 = nouvellePage(3);
  Tpage* p2 = nouvellePage(3);
  for (Tpage* p : {p1, p2})
    for (int v = 0; v < 5; ++v)
      for (int r = 0; r < 3; ++r) {
        p->ValeurVar[v][r] = 100 * p->Numero + 10 * v + r;
        p->incertitudeEcrite(v)[r] = v;
      }
  p2->setTexteVar(3, 1, "trois");
  SupprimeGrandeur(2);
  EXPECT_EQ(NbreGrandeurs, 4);
  EXPECT_EQ(G(2)->nom, "d");
  EXPECT_EQ(G(3)->nom, "e");
  EXPECT_EQ(p1->ValeurVar[2][1], 131);
  EXPECT_EQ(p2->ValeurVar[3][2], 242);
  EXPECT_EQ(p2->IncertVar[3][0], 4);
  EXPECT_EQ(p2->getTexteVar(2, 1), "trois");
  EXPECT_TRUE(p1->ValeurVar[4].empty());
  // The current page (2) is bound again: d reads its own column.
  AffecteLigne(1);
  EXPECT_EQ(G(2)->valeurCourante, 231);
  // The experimental quantity is kept by the undo snapshot with its data.
  ASSERT_EQ(pileSauvegarde.size(), 1u);
  EXPECT_EQ(pileSauvegarde[0]->GrandeurSauvee->nom, "c");
  EXPECT_EQ(pileSauvegarde[0]->ValeurVect[1][2], 122);
}

// What a slot derives from its column (spectra, Fourier window, smoothed
// copy) goes with it when the slot is made again, freed, or emptied by a
// removal that moves the next slot down.
TEST_F(Document, DeriveesDUnEmplacementLiberees) {
  for (const char* n : {"a", "b"}) AjouteExperimentale(n, Variable);
  Tpage* p = nouvellePage(3);
  auto derive = [p](int i) {
    for (TVecteur* v : {&p->FFTreel[i], &p->FFTimag[i], &p->FFTampl[i], &p->FenetreFourier[i]}) v->assign(4, 1.0);
    p->GenereLisseP(i);
    ASSERT_TRUE(p->ValeurLisse.estSepare(i));
  };
  auto libre = [p](int i) {
    for (const TVecteur* v : {&p->FFTreel[i], &p->FFTimag[i], &p->FFTampl[i], &p->FenetreFourier[i]})
      EXPECT_TRUE(v->empty()) << "emplacement " << i;
    EXPECT_FALSE(p->ValeurLisse.estSepare(i)) << "emplacement " << i;
  };
  derive(0);
  p->AjouteGrandeurP(0);
  libre(0);
  derive(0);
  p->LibereGrandeurP(0);
  libre(0);
  // b (slot 1) moves down to slot 0 with its spectrum; slot 1 is left empty.
  derive(1);
  p->FFTreel[1][0] = 7;
  SupprimeGrandeur(0);
  ASSERT_EQ(p->FFTreel[0].size(), 4u);
  EXPECT_EQ(p->FFTreel[0][0], 7);
  EXPECT_TRUE(p->ValeurLisse.estSepare(0));
  libre(1);
}

TEST_F(Document, IndicesHorsTableSansEffet) {
  AjouteExperimentale("a", Variable);
  Tpage* p = nouvellePage(2);
  for (int index : {-1, 1, 99, 100, 126, 127, 200}) {
    SupprimeGrandeur(index);
    RetireGrandeur(index);
    EchangeGrandeurs(0, index);
  }
  SupprimeGrandeur(IndexNom("absent"));  // 127: no quantity
  EXPECT_EQ(NbreGrandeurs, 1);
  EXPECT_TRUE(pileSauvegarde.empty());
  EXPECT_NE(grandeurs[IndexNpoints], nullptr);
  EXPECT_EQ(p->ValeurVar[0].size(), 2049u);
}

TEST_F(Document, SuppressionDUneGrandeurCalculeeSansReferenceInvalide) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  auto* y = new Tgrandeur;
  y->init("y", "", "2*x", Variable);
  y->fonct.genreC = g_fonction;
  y->fonct.calcul = ElementOperateur(opFois, elementDeux, ElementGrandeur(x));
  AjouteGrandeur(y);
  auto* z = new Tgrandeur;
  z->init("z", "", "y+1", Variable);
  z->fonct.genreC = g_fonction;
  z->fonct.calcul = ElementOperateur(opPlus, ElementGrandeur(y), elementUn);
  z->varInit = y;
  AjouteGrandeur(z);
  Tfonction uneFois;  // a one-off expression held by a window
  uneFois.calcul = ElementIndice(y, nullptr, nullptr, 0);
  nouvellePage(2);
  SupprimeGrandeur(1);  // y is computed: freed, no snapshot
  EXPECT_TRUE(pileSauvegarde.empty());
  EXPECT_EQ(z->fonct.calcul, nullptr);  // must be compiled again
  EXPECT_EQ(uneFois.calcul, nullptr);
  EXPECT_EQ(z->varInit, nullptr);
  EXPECT_NE(x->fonct.expression.size(), 99u);
  // The ring of removed quantities frees its oldest entry the same way.
  auto* w = new Tgrandeur;
  w->init("w", "", "z", Variable);
  w->fonct.genreC = g_fonction;
  AjouteGrandeur(w);
  RetireGrandeur(IndexNom("w"));
  EXPECT_EQ(grandeursRetirees[0], w);
  EXPECT_EQ(posGrandeurRetiree, 1);
}

TEST_F(Document, EchangeGardeLesDonneesAvecLeurGrandeur) {
  AjouteExperimentale("k", ConstanteGlb);
  AjouteExperimentale("v", Variable);
  AjouteExperimentale("c", Constante);
  Tpage* p = nouvellePage(2);
  p->ValeurVar[1][0] = 5;
  p->ValeurConst[2] = 9;
  EchangeGrandeurs(0, 1);  // a document-wide constant with a variable
  EXPECT_EQ(G(0)->nom, "v");
  EXPECT_EQ(p->ValeurVar[0][0], 5);
  EchangeGrandeurs(2, 0);
  ConstruitListes();
  EXPECT_EQ(G(0)->nom, "c");
  EXPECT_EQ(p->ValeurConst[0], 9);
  EXPECT_EQ(p->ValeurVar[2][0], 5);
  EXPECT_EQ(G(2)->nom, "v");
  lie(1);
  AffecteLigne(0);
  EXPECT_EQ(G(2)->valeurCourante, 5);
  EXPECT_EQ(G(0)->valeurCourante, 9);
}

// The zero uncertainties of curves drawn without their own are made only
// when a graph asks for them, then follow the page's capacity.
TEST_F(Document, ZerosDIncertitudeFaitsALaDemande) {
  AjouteExperimentale("x", Variable);
  Tpage* p = nouvellePage(10);
  EXPECT_TRUE(p->incertNulle.empty());
  p->setNmes(5000);
  EXPECT_TRUE(p->incertNulle.empty());
  p->incertNulle.assign(static_cast<std::size_t>(p->NmesMax) + 1, 0.0);
  p->setNmes(9000);
  ASSERT_EQ(p->incertNulle.size(), static_cast<std::size_t>(p->NmesMax) + 1);
  EXPECT_EQ(p->incertNulle[9000], 0.0);
}

TEST_F(Document, CapaciteDesPages) {
  AjouteExperimentale("x", Variable);
  Tpage* p = nouvellePage(10);
  p->ValeurVar[0][5] = 3.5;
  p->valeurTheoriqueEcrite(2)[5] = 1.5;  // model 2 computed, model 1 not
  p->setPointActif(7, false);
  p->setNmes(2049);
  EXPECT_EQ(p->NmesMax, 4096);
  EXPECT_EQ(p->ValeurVar[0].size(), 4097u);
  EXPECT_EQ(p->ValeurVar[0][5], 3.5);
  // Model values follow the capacity once made; the others stay unmade.
  EXPECT_EQ(p->ValeurTheorique[2].size(), 4097u);
  EXPECT_EQ(p->ValeurTheorique[2][5], 1.5);
  EXPECT_EQ(p->valeurTheorique(1), nullptr);
  EXPECT_TRUE(p->changeAdresse);
  p->setNmes(3000);
  EXPECT_FALSE(p->getPointActif(7));  // kept beyond 2048 points
  p->setPointActif(2500, false);
  EXPECT_FALSE(p->getPointActif(2500));
  EXPECT_TRUE(p->getPointActif(2999));
  p->setNmes(-5);  // refused
  EXPECT_EQ(p->nmes(), 3000);
  p->setNmes(4);
  EXPECT_EQ(p->NmesMax, 4096);
  EXPECT_EQ(p->ValeurVar[0][5], 3.5);
  p->setNmes(2000000);
  EXPECT_EQ(p->nmes(), MaxPoints);
  EXPECT_EQ(p->NmesMax, MaxPoints);
  EXPECT_EQ(p->ValeurVar[0].size(), static_cast<std::size_t>(MaxPoints) + 1);
  // The bound quantity follows the grown vector.
  p->ValeurVar[0][MaxPoints - 1] = 8;
  AffecteLigne(MaxPoints - 1);
  EXPECT_EQ(G(0)->valeurCourante, 8);
  RazDocument();
  EXPECT_EQ(NbrePages, 0);
  EXPECT_EQ(NbreGrandeurs, 0);
  EXPECT_EQ(pages[0]->Numero, 0);
  RazDocument();
}

TEST_F(Document, PageDesPagesTexteEtTitre) {
  Tpage* p1 = nouvellePage(1);
  Tpage* p2 = nouvellePage(1);
  p2->Active = false;
  EXPECT_TRUE(pages[0]->getPointActif(0));
  EXPECT_FALSE(pages[0]->getPointActif(1));
  EXPECT_TRUE(pages[0]->getPointActif(5));
  EXPECT_EQ(p1->getTexteVar(0, 3), "");
  p1->setTexteVar(0, 5, "cinq");
  ASSERT_EQ(p1->TexteVar(0)->size(), 6u);
  EXPECT_EQ(p1->getTexteVar(0, 4), "");
  p2->CommentaireP = "essai";
  EXPECT_EQ(p2->TitrePage(), "N\u00B02 essai");
  EXPECT_TRUE(std::isnan(p1->ValeurParametre(115)));
  EXPECT_TRUE(std::isnan(p1->ValeurParametre(127)));
}

TEST_F(Document, PasDeSimulation) {
  Tpage* p = nouvellePage(3);
  EXPECT_EQ(p->DeltaSimulation(), 1);  // not a simulation document
  ModeAcquisition = acqSimulation;
  remplissageExponentiel = true;
  p->miniSimulation = 1;
  p->maxiSimulation = 1000;
  EXPECT_NEAR(p->DeltaSimulation(), std::pow(1000.0, 1.0 / 8), 1e-12);  // 8 points at least
  for (int n : {10, 500, 5000}) {
    p->setNmes(n);
    p->miniSimulation = 0;
    p->maxiSimulation = 20;
    const double pas = p->DeltaSimulation();
    // The last abscissa reaches the upper bound from mini = maxi/1000.
    EXPECT_NEAR(p->miniSimulation * std::pow(pas, n), 20, 1e-9) << n;
  }
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            "Remplissage exponentiel avec valeur <= 0");
  remplissageExponentiel = false;
  p->setNmes(10);
  p->miniSimulation = 5;
  p->maxiSimulation = 5;
  EXPECT_EQ(p->DeltaSimulation(), 1);
  EXPECT_EQ(p->maxiSimulation, 15);
  remplissageExponentiel = false;
}

TEST_F(Document, LiaisonDesConstantesEtParametres) {
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  c->setNomUnite("km");
  Tpage* p = nouvellePage(4);
  p->ValeurConst[0] = 2;
  p->IncertConst[0] = 0.5;
  NbreParametres[ParamNormal] = 1;
  Tgrandeur* a = parametres[rangParam(ParamNormal)][1];
  p->ValeurParam[ParamNormal][1] = 4;
  p->incertParam[1] = NaNd;
  parametreInverse[1] = true;
  UniteSI = true;
  p->AffecteConstParam(true);
  EXPECT_EQ(c->valeurCourante, 2000);
  EXPECT_EQ(c->IncertCourante, 500);
  EXPECT_EQ(a->valeurCourante, 0.25);
  EXPECT_EQ(a->IncertCourante, 0);
  EXPECT_EQ(G(IndexIPage)->valeurCourante, 1);
  EXPECT_EQ(G(IndexNpoints)->valeurCourante, 4);
  EXPECT_EQ(p->ValeurConst[IndexNpoints], 4);
  parametreInverse[1] = false;
  RecalculGeneral();
  EXPECT_EQ(c->valeurPage[1], 2000);
  EXPECT_EQ(a->valeurPage[1], 4);
}

TEST_F(Document, MoteurRedemarreSansFuite) {
  AjouteExperimentale("x", Variable);
  nouvellePage(3000);
  ArreteMoteur();
  EXPECT_EQ(NbreElementsVivants(), 0);
  DemarreMoteur();
  DemarreMoteur();  // once
  EXPECT_EQ(NbreElementsVivants(), 5);
  EXPECT_EQ(G(IndexFrequence)->nom, "f");
}

// The frequency axis costs nothing until a spectrum writes it.
TEST_F(Document, AxeFrequencesVideAuDemarrage) {
  ArreteMoteur();
  DemarreMoteur();
  EXPECT_EQ(G(IndexFrequence)->valeur.size(), 0u);
  EXPECT_EQ(G(IndexFrequence)->ValIncert.size(), 0u);
}

}  // namespace
