// The data window's logic: the calculation sheet's compile with its error
// span, side panel and checks, the update-code table, the angle mode, the
// modified flag after a read or an import, and the layout section.
#include <unistd.h>
#include <filesystem>

#include "cheminsessai.h"
#include "datawindow/aide_valeurs.h"
#include "docfiles/litkw3.h"
#include "numeric/fmath.h"

namespace {

using aide::NaNv;
using aide::ValeursTest;

// The span lands on the characters as typed, blanks and Greek letters included.
TEST_F(ValeursTest, MarqueSurLesCaracteresTapes) {
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  struct Cas {
    std::vector<std::string> lignes;
    int ligne, debut, longueur;
    const char* marque;  // the characters marked
  };
  const Cas cas[] = {
      {{"y = 2 * + x"}, 0, 8, 1, "+"},
      {{"   y=2*+x"}, 0, 7, 1, "+"},
      {{"a = 1", "α = 2 *  + t"}, 1, 9, 1, "+"},
      {{"x[i+1] = x[i]+1"}, 0, 0, 6, "x[i+1]"},
      {{"y' ' = 2"}, -1, 0, 0, ""},  // compiles: y'' typed with a blank
      {{"b = 3 +"}, 0, 6, 1, "+"},
  };
  for (const Cas& c : cas) {
    const TcompilationFeuille& r = compile(c.lignes);
    if (c.ligne < 0) continue;
    ASSERT_FALSE(r.succes) << c.lignes.back();
    EXPECT_EQ(r.marque.ligne, c.ligne) << c.lignes.back();
    EXPECT_EQ(r.marque.debut, c.debut) << c.lignes.back();
    EXPECT_EQ(r.marque.longueur, c.longueur) << c.lignes.back();
    const std::u32string ligne = utf8::decode(c.lignes[static_cast<std::size_t>(c.ligne)]);
    EXPECT_EQ(utf8::encode(ligne.substr(static_cast<std::size_t>(r.marque.debut), static_cast<std::size_t>(r.marque.longueur))),
              c.marque);
    EXPECT_TRUE(erreurCompileAffichee);
    EXPECT_EQ(derniereErreur(), r.message);
  }
}

TEST_F(ValeursTest, CompileEtPanneau) {
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  videJournal();
  const TcompilationFeuille& r = compile({"", "", "v = 2*x", "2*pi", "'commentaire", "", "", ""});
  ASSERT_TRUE(r.succes) << r.message;
  // Leading empty lines gone, trailing ones shrunk to one.
  EXPECT_EQ(memo->memo, (std::vector<std::string>{"v = 2*x", "2*pi", "'commentaire", ""}));
  ASSERT_TRUE(r.panneauVisible);
  EXPECT_EQ(r.panneau[0], "");
  EXPECT_EQ(r.panneau[1], "6,283");
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajGrandeur});
  EXPECT_NE(Q("v"), nullptr);
  EXPECT_EQ(AfficheValeurLigne("3 * 2"), "6");
  // A missing value of a constant: the Paramètres tab is shown.
  const int k = AjouteExperimentale("k", Constante);
  grandeurs[k]->fonct.genreC = g_experimentale;
  ConstruitListes();
  pages[1]->ValeurConst[k] = NaNv;
  const TcompilationFeuille& m = compile({"w = k*x"});
  EXPECT_FALSE(m.succes);
  EXPECT_TRUE(m.valeurManquante);
  EXPECT_EQ(m.message, messageValeurParametres);
  EXPECT_EQ(coeur->onglet, Tonglet::parametres);
}

TEST_F(ValeursTest, PredefinieEnSimulation) {
  ModeAcquisition = acqSimulation;
  document({{"t", "s"}}, 1, 16);
  const TcompilationFeuille& r = compile({"x[0]=1"});
  EXPECT_FALSE(r.succes);
  EXPECT_TRUE(r.predefinie);
  EXPECT_EQ(derniereErreur(), messagePredefinie);
}

// The reaction to each update code: what is redrawn.
TEST_F(ValeursTest, TableDesCodes) {
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  struct Cas {
    int code;
    bool majGrid, redessine;
  };
  const Cas cas[] = {
      {MajIncertitude, false, false}, {MajEfface, false, false}, {MajUnite, false, false},
      {16, true, false},              {MajSupprPoint, true, true}, {MajOrigine, true, true},
      {MajPage, true, true},          {MajValeur, true, false},    {MajValeurConst, true, false},
      {MajTri, true, true},           {8, true, true},             {MajModele, false, false},
  };
  for (const Cas& c : cas) {
    coeur->onglet = Tonglet::tableau;
    coeur->tableau.MajGridVariab = false;
    const TactionMaj a = coeur->WMKorMaj(c.code, 0);
    EXPECT_EQ(a.redessine(), c.redessine) << c.code;
    if (c.code == MajUnite) {
      EXPECT_TRUE(a.majGrid);
    } else if (!c.redessine) {
      EXPECT_EQ(coeur->tableau.MajGridVariab, c.majGrid) << c.code;
    }
  }
  // Code 14 selects a point; another code forgets it.
  coeur->tableau.TraceGridVariab();
  coeur->WMKorMaj(MajPointCourant, 2);
  EXPECT_EQ(coeur->tableau.MesureCourante, 2);
  coeur->WMKorMaj(8, 0);
  EXPECT_EQ(coeur->tableau.MesureCourante, 0);
  // Code 7 empties the sheet.
  memo->memo = {"y=2*x"};
  coeur->WMKorMaj(MajNouveau, 0);
  EXPECT_TRUE(memo->memo.empty());
  EXPECT_EQ(coeur->onglet, Tonglet::expressions);
  // The list of names follows the codes that change the names.
  for (int code : {MajNouveau, MajFichier, MajGrandeur, MajNom})
    EXPECT_TRUE(ActionMaj(code, Tonglet::tableau, false).listeGrandeurs) << code;
  for (int code : {MajModele, MajValeur, MajPage, MajTri, MajUnite, MajOrigine, 8})
    EXPECT_FALSE(ActionMaj(code, Tonglet::tableau, false).listeGrandeurs) << code;
}

TEST_F(ValeursTest, AnglesEnDegreUneFois) {
  document({{"t", "s"}}, 1, 4);
  AngleEnDegre = false;
  videJournal();
  coeur->ChangeAngle(true);
  coeur->ChangeAngle(true);
  EXPECT_TRUE(AngleEnDegre);
  EXPECT_EQ(codes(), (std::vector<std::pair<int, std::intptr_t>>{{MajValeur, 805}}));
  EXPECT_EQ(AideBoutonAngle(), "Clic : passage en radian");
  // Forced switch back, with its message once.
  coeur->PassageEnRadian(true);
  EXPECT_FALSE(AngleEnDegre);
  EXPECT_FALSE(coeur->prevenirPi);
}

// Code 3 leaves the modified flag as it was when the code came.
TEST_F(ValeursTest, Code3GardeLeDrapeauModifie) {
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  memo->memo = {"z=2*x"};
  for (bool avant : {false, true}) {
    ModifFichier = avant;
    coeur->WMKorMaj(MajFichier, 0);
    EXPECT_EQ(ModifFichier, avant);
    EXPECT_NE(Q("z"), nullptr);
    EXPECT_EQ(coeur->onglet, Tonglet::expressions);
  }
}

// Lines typed in the sheet mark the document modified, also when the
// compile that follows adds no quantity (a formula changed in place).
TEST_F(ValeursTest, FeuilleModifieeSansNouvelleGrandeur) {
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  compile({"z=2*x"});
  const int compte = NbreGrandeurs;
  ModifFichier = false;
  memo->memo = {"z=3*x"};
  EXPECT_TRUE(coeur->feuille.MemoChange());
  EXPECT_TRUE(ModifFichier);
  ModifFichier = false;  // saved meanwhile: the compile of the typed lines still counts
  coeur->feuille.Recompiler = true;
  EXPECT_TRUE(coeur->CompileExpressions().succes);
  EXPECT_EQ(NbreGrandeurs, compte);
  EXPECT_TRUE(ModifFichier);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("z")][1], 3 * 4.0);
  // A compile with nothing typed leaves an unchanged document unmodified.
  ModifFichier = false;
  coeur->CompileExpressions();
  EXPECT_FALSE(ModifFichier);
}

TEST_F(ValeursTest, DispositionFenetreTxt) {
  namespace fs = std::filesystem;
  const fs::path nom = fs::temp_directory_path() / ("kdw-" + std::to_string(::getpid()) + ".txt");
  {
    TecrivainKw3 f;
    ASSERT_TRUE(f.ouvre(nom.string()));
    f.section(0, "FenetreTxt");
    EcritDispositionFenetre(f, {2, 10, 20, 640, 480, true});
    f.ecritLigne("suite");
    f.termine();
  }
  TlecteurKw3 f;
  ASSERT_TRUE(f.ouvre(nom.string()));
  f.LitLigne();
  f.LitLigne();
  TdispositionFenetre d;
  DispositionFenetres = 0;
  LitDispositionFenetre(f, d);
  EXPECT_TRUE(d.lue);
  EXPECT_EQ(d.etat, 2);
  EXPECT_EQ(d.haut, 10);
  EXPECT_EQ(d.gauche, 20);
  EXPECT_EQ(d.largeur, 640);
  EXPECT_EQ(d.hauteur, 480);
  EXPECT_EQ(DispositionFenetres, 4);
  EXPECT_EQ(f.ligneLue, "suite");
  f.ferme();
  fs::remove(nom);
}

TEST_F(ValeursTest, Palette) {
  const auto& p = PaletteFonctions();
  const TboutonPalette* pente = nullptr;
  for (const auto& o : p)
    for (const auto& b : o.boutons)
      if (std::string(b.caption) == "PENTE") pente = &b;
  ASSERT_NE(pente, nullptr);
  const Tinsertion i = InsertionPalette(*pente);
  EXPECT_EQ(i.texte, "PENTE(,)");
  EXPECT_EQ(i.recul, 2);
  EXPECT_EQ(InsertionPalette({"[i-1]", 0, ""}).texte, "[i-1]");
  EXPECT_EQ(InsertionPalette({"[i-1]", 0, ""}).recul, 0);
  document({{"t", "s"}, {"x", "m"}}, 1, 4);
  const std::vector<std::string> l = ListeGrandeurs();
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[2], "[" + l[0] + "]");
  EXPECT_EQ(l[5], "t");
  EXPECT_EQ(AideListeGrandeurs(0), l[0] + " va de 0 à " + l[1] + "-1");
  EXPECT_TRUE(AvanceApresInsertion(U')'));
  EXPECT_FALSE(AvanceApresInsertion(U'x'));
}

}  // namespace

#include "docfiles/fusion.h"

namespace {

using aide::ValeursTest;

// "Importer traitements": code 3 comes from the import and the document is
// modified (the import changed it), so that quitting asks to save.
TEST_F(ValeursTest, ImportDeCalculsGardeLesModifications) {
  // x, the first column of the document whose calculations are imported.
  document({{"x", "m"}}, 1, 3);
  memo->memo = {"v = 3*x"};
  coeur->CompileExpressions();
  hooks().notifieMaj = [this](int code, std::intptr_t argument) { coeur->WMKorMaj(code, argument); };
  for (bool modifie : {true, false}) {
    ModifFichier = modifie;
    ImporteCalculs(std::string(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3");
    EXPECT_TRUE(ModifFichier);
    EXPECT_NE(Q("v"), nullptr) << derniereErreur();
    // The lines came in (the sheet then stops at y, unknown here).
    EXPECT_NE(std::find(memo->memo.begin(), memo->memo.end(), "k=m*2"), memo->memo.end());
  }
}

}  // namespace

// A calculator line left with Enter shows its value on its line of the
// results panel; comments, assignments and lines without a value leave the
// panel as it was.
TEST_F(ValeursTest, LigneCalculatrice) {
  document({{"t", "s"}}, 1, 4);
  const struct {
    const char* texte;
    int ligne;
    const char* avant;
    bool montre;
    const char* apres;
  } cas[] = {{"3 * 2", 0, "", true, "6"},
             {"3 * 2", 2, "a", true, "a\n\n6"},
             {"3 * 2", 1, "a\nb\nc", true, "a\n6\nc"},
             {"3 * 2", -1, "a", false, "a"},
             {"'3 * 2", 0, "a", false, "a"},
             {"v = 3 * 2", 0, "a", false, "a"},
             {"", 0, "a", false, "a"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.texte) + " @" + std::to_string(c.ligne));
    std::string panneau = c.avant;
    EXPECT_EQ(LigneCalculatrice(c.texte, c.ligne, panneau), c.montre);
    EXPECT_EQ(panneau, c.apres);
  }
}

// The page-add command's caption follows the document's origin.
TEST(TexteAjoutPage, ParOrigine) {
  const struct {
    int mode;
    const char* programme;
    const char* attendu;
  } cas[] = {{0, "", "Nouvelle page"},
             {acqFichier, "/usr/bin/x", "Fusionner un fichier"},
             {acqExterne, "/opt/acq/korvanel-son.exe", "Acquisition par korvanel-son"},
             {acqExterne, "C:\\Programmes\\Latis\\latis", "Acquisition par latis"},
             {acqSimulation, "", "Nouvelle page"}};
  for (const auto& c : cas) EXPECT_EQ(TexteAjoutPage(c.mode, c.programme), c.attendu) << c.mode;
}
