// Saving a modelling: names replaced on whole identifiers, modelled values
// of two models in one quantity, the overwrite question, refused names,
// definitions of the sheet, parameters saved globally with their exact
// values, and parameters as per-page constants.
#include <charconv>
#include <cmath>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "modelling/aide_modelisation.h"
#include "modelling/sauvemodele.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"

namespace {

using SauveModeleTest = ModelisationTest;

}  // namespace

// The rows fix what counts as part of a name: a following letter, digit or prime makes it a
// different identifier, so yy, y2 and θ1 stay as they are. Names outside ASCII go through the same
// matching. The sixth row's result is the seventh row's input, so y' is renamed before y and the
// finished u' survives the second pass.
TEST(RemplaceNom, IdentifiantsEntiers) {
  struct Cas {
    const char *texte, *ancien, *nouveau, *attendu;
  } cas[] = {
      {"ky*y", "y", "u", "ky*u"},
      {"y^2", "y", "u", "u^2"},
      {"yy+y", "y", "u", "yy+u"},
      {"-y/tau", "y", "u", "-u/tau"},
      {"sin(y)+y2", "y", "u", "sin(u)+y2"},
      {"-w^2*y-y'/τ", "y'", "u'", "-w^2*y-u'/τ"},
      {"-w^2*y-u'/τ", "y", "u", "-w^2*u-u'/τ"},
      {"2y", "y", "u", "2y"},  // a number, not the name
      {"θ+θ1", "θ", "φ", "φ+θ1"},
  };
  for (const Cas& c : cas) EXPECT_EQ(RemplaceNom(c.texte, c.ancien, c.nouveau), c.attendu) << c.texte;
}

TEST_F(SauveModeleTest, LignesDesModeles) {
  pageDe({"t", "y", "v"}, {"s", "m", "m/s"}, {suite(10, 0, 1), suite(10, 1, 1), suite(10, 0, 0)});
  struct Cas {
    std::vector<std::string> lignes;
    std::string attendu;
  } cas[] = {
      {{"y=a*t+b"}, "u=a*t+b"},
      {{"y'=-y/tau"}, "u'=-u/tau"},
      {{"y''=-w^2*y-y'/tau"}, "u\"=-w^2*u-u'/tau"},
  };
  // Active fills noms with the default name, so the new name can only be set after it.
  // LigneModele(1) then rewrites the equation under that name; no fit is requested here. For order
  // 2, y'' comes out as u followed by one double-quote character, while y' in the same line
  // becomes u'.
  for (const Cas& c : cas) {
    modele(c.lignes);
    TsauveModele s;
    s.Active();
    ASSERT_EQ(s.noms.size(), 1u);
    EXPECT_EQ(s.noms[0], "yth");
    s.noms[0] = "u";
    EXPECT_EQ(s.LigneModele(1), c.attendu);
  }
}

TEST_F(SauveModeleTest, DeuxModelesDansUneGrandeur) {
  // y = |x - 5| sampled on x = 0..10: two lines meeting at x = 5.
  std::vector<double> x = suite(11, 0, 1), y;
  // The samples run 5, 4, ..., 0, ..., 4, 5, so both lines fit exactly: y = -x+5 on the left and y
  // = x-5 on the right.
  for (double v : x) y.push_back(std::abs(v - 5));
  Tpage* p = pageDe({"x", "y"}, {"", "V"}, {x, y});
  modele({"y=a*x+b", "y=c*x+d"});
  // Models are numbered from 1 while Debut and Fin hold point indexes from 0: model 1 fits points
  // 0 to 5, model 2 points 6 to 10.
  p->Debut[1] = 0;
  p->Fin[1] = 5;
  p->Debut[2] = 6;
  p->Fin[2] = 10;
  ASSERT_TRUE(mod->Modelise(true));
  ASSERT_NEAR(p->X_inter[2], 5, 1e-9);
  TsauveModele s;
  s.Active();
  // Both rows carry the same name, which is what merges the two models into a single quantity,
  // with the unit V of y.
  EXPECT_EQ(s.noms, (std::vector<std::string>{"yth", "yth"}));
  EXPECT_EQ(s.textesModeles[0], "y = a*x+b");
  EXPECT_EQ(s.TexteBoutonValeurs(), "Sauver les valeurs modélisées dans la variable \"yth\"");
  ASSERT_TRUE(s.SauveValeurs());
  // The index is looked up after the save, because SauveValeurs is what creates yth.
  const int iy = IndexNom("yth");
  ASSERT_TRUE(IndexGrandeurValide(iy));
  EXPECT_EQ(grandeurs[iy]->nomUnite(), "V");
  EXPECT_EQ(grandeurs[iy]->fonct.genreC, g_experimentale);
  // Model 1 up to the intersection, model 2 after it; model 2's start moved
  // back to the intersection (x = 5) where it has no value keeps model 1's.
  ASSERT_TRUE(std::isnan(p->ValeurTheorique[2][5]));
  // The ideal curve is compared with a tolerance, but the modelled values with strict equality:
  // the saved column must hold the very numbers of ValeurTheorique. Point 3 gives 2 from model 1,
  // point 8 gives 3 from model 2, and point 5 stays with model 1.
  for (int i = 0; i <= 10; ++i) {
    const double attendu = i <= 5 ? 5 - i : i - 5;
    EXPECT_NEAR(p->ValeurVar[iy][i], attendu, 1e-9) << i;
    const int k = i <= 5 ? 1 : 2;
    EXPECT_EQ(p->ValeurVar[iy][i], p->ValeurTheorique[k][i]) << i;
  }
  bool majGrandeur = false;
  for (const auto& e : journalHooks().entrees)
    majGrandeur |= e.genre == TJournalHooks::Genre::maj && e.contexte == MajGrandeur;
  EXPECT_TRUE(majGrandeur);
}

TEST_F(SauveModeleTest, NomExistantOuRefuse) {
  Tpage* p = pageDe({"t", "y", "z"}, {"s", "", ""}, {suite(5, 0, 1), suite(5, 1, 2), suite(5, 9, 0)});
  compile({"w=2*t"});
  modele({"y=a*t+b"});
  ASSERT_TRUE(mod->Modelise(true));
  TsauveModele s;
  s.Active();
  // An experimental variable: the question, No keeps it.
  s.noms[0] = "z";
  // The journal gives this prepared answer to the confirmation, so it has to be set before
  // SauveValeurs is called.
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(s.SauveValeurs());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "Ecraser l'ancienne variable z");
  EXPECT_EQ(p->ValeurVar[IndexNom("z")][0], 9);
  journalHooks().reponseConfirmation = true;
  EXPECT_TRUE(s.SauveValeurs());
  // The model is 2*t+1, so point 4 gives 9, the same as the old z. Point 0 is the one that shows
  // the overwrite, going from 9 to 1.
  EXPECT_NEAR(p->ValeurVar[IndexNom("z")][4], 9, 1e-9);
  EXPECT_NEAR(p->ValeurVar[IndexNom("z")][0], 1, 1e-9);
  // A computed quantity: the naming error, nothing changed.
  const int avant = NbreGrandeurs;
  s.noms[0] = "w";
  // The prepared answer is still yes, so this refusal comes from the name check and not from the
  // question.
  EXPECT_FALSE(s.SauveValeurs());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Nom interdit (déjà existant) : w");
  EXPECT_EQ(NbreGrandeurs, avant);
  EXPECT_EQ(p->ValeurVar[IndexNom("w")][1], 2);
}

TEST_F(SauveModeleTest, ParametresGlobalementValeurExacte) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  UnitParam = true;
  modele({"y=a*exp(-t/τ)+c"}, {{"a", 5}, {"τ", 2}, {"c", 0}});
  ASSERT_TRUE(mod->Modelise(true));
  // The fitted value is kept at full precision as the reference for the strict comparisons below.
  const double a = pages[pageCourante]->ValeurParam[ParamNormal][numero("a")];
  parametres[rangParam(ParamNormal)][numero("a")]->setNomUnite("V");
  parametres[rangParam(ParamNormal)][numero("τ")]->setNomUnite("s");
  parametres[rangParam(ParamNormal)][numero("c")]->setNomUnite("");
  TsauveModele s;
  s.Active();
  s.SauveParametresGlobal();
  const auto memo = MemoFeuille();
  // Three parameter lines come first, then the model line.
  ASSERT_EQ(memo.size(), 4u) << (memo.empty() ? "" : memo[0]);
  EXPECT_EQ(memo[0].substr(0, 2), "a=");
  EXPECT_EQ(memo[0].substr(memo[0].size() - 2), "_V");
  double relu = 0;
  // from_chars ignores the locale and reads between the two characters of "a=" and the two of
  // "_V". A decimal comma would stop the parse early and give another value.
  std::from_chars(memo[0].data() + 2, memo[0].data() + memo[0].size() - 2, relu);
  EXPECT_EQ(relu, a);
  EXPECT_EQ(memo[0].find(','), std::string::npos);
  EXPECT_EQ(memo[1].rfind("τ=", 0), 0u);
  EXPECT_EQ(memo[1].substr(memo[1].size() - 2), "_s");
  EXPECT_EQ(memo[2].find('_'), std::string::npos);  // c has no unit
  EXPECT_EQ(memo[3], "yth=a*exp(-t/τ)+c");
  // The sheet reads them back: the constant holds the exact value.
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u)
      << journalHooks().dernier(TJournalHooks::Genre::erreur);
  const int ia = IndexGrandeur("a");
  ASSERT_TRUE(IndexGrandeurValide(ia));
  EXPECT_EQ(static_cast<double>(grandeurs[ia]->valeurCourante), a);
}

TEST_F(SauveModeleTest, ParametresPageParPage) {
  Tpage* p1 = pageDe({"t", "y"}, {"s", "m"}, {suite(10, 0, 1), suite(10, 1, 2)});
  modele({"y=a*t+b"});
  ASSERT_TRUE(mod->Modelise(true));
  TsauveModele s;
  s.Active();
  s.SauveParametres();
  // Unlike the global save, only the model line reaches the sheet; the parameters become constants
  // whose values are held by the page.
  EXPECT_EQ(MemoFeuille(), (std::vector<std::string>{"yth=a*t+b"}));
  const int ia = IndexGrandeur("a");
  ASSERT_TRUE(IndexGrandeurValide(ia));
  EXPECT_EQ(grandeurs[ia]->genreG, Constante);
  EXPECT_NEAR(p1->ValeurConst[ia], 2, 1e-9);
}

TEST_F(SauveModeleTest, ParametresChoisisParPage) {
  Tpage* p1 = pageDe({"t", "y"}, {"s", "m"}, {suite(10, 0, 1), suite(10, 1, 2)});
  modele({"y=a*t+b"});
  Tpage* p2 = nouvellePage(10);
  // The parameters are written by hand instead of fitted. Numbering starts at 1, so the leading 0
  // in the vectors only fills slot 0.
  p1->nomParam[1] = "a";
  p1->nomParam[2] = "b";
  p1->ValeurParam[ParamNormal] = {0, 2, 1};
  p1->incertParam = {0, 0.1, 0.2};
  p2->nomParam[1] = "k";
  p2->ValeurParam[ParamNormal] = {0, 7};
  TsauveParam sp;
  sp.modeleParPage = true;
  sp.Active();
  // The list merges the names of both pages: a and b from the first, k from the second.
  ASSERT_EQ(sp.parametres.size(), 3u);
  EXPECT_EQ(sp.parametres[2].first, "k");
  EXPECT_TRUE(sp.parametres[2].second);
  sp.parametres[1].second = false;  // b not saved
  sp.Valide();
  const int ia = IndexGrandeur("a"), ik = IndexGrandeur("k");
  ASSERT_TRUE(IndexGrandeurValide(ia) && IndexGrandeurValide(ik));
  EXPECT_EQ(IndexGrandeur("b"), GrandeurInconnue);
  EXPECT_EQ(p1->ValeurConst[ia], 2);
  EXPECT_EQ(p1->IncertConst[ia], 0.1);
  // A constant exists for the whole document, so a page whose model lacks that parameter holds NaN
  // for it.
  EXPECT_TRUE(std::isnan(p2->ValeurConst[ia]));
  EXPECT_TRUE(std::isnan(p1->ValeurConst[ik]));
  EXPECT_EQ(p2->ValeurConst[ik], 7);
}

TEST_F(SauveModeleTest, NombresRelusParLaFeuille) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(3, 0, 1), suite(3, 0, 1)});
  // The values cover 17 significant digits, small and large exponents, a negative number and an
  // integer. Strict equality below requires NombreFeuille to write enough digits for the sheet to
  // read back the same double.
  const double valeurs[] = {5.0225939928985825, 1e-05, -2.5e+20, 0.1, 123456789.125, -7};
  std::vector<std::string> lignes;
  for (std::size_t i = 0; i < std::size(valeurs); ++i)
    lignes.push_back("k" + std::to_string(i) + "=" + NombreFeuille(valeurs[i]) + (i == 0 ? "_V" : ""));
  EXPECT_EQ(lignes[0], "k0=5.0225939928985825_V");
  ASSERT_TRUE(AjouteLignesFeuille(lignes)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  for (std::size_t i = 0; i < std::size(valeurs); ++i) {
    const int k = IndexGrandeur("k" + std::to_string(i));
    ASSERT_TRUE(IndexGrandeurValide(k)) << i;
    EXPECT_EQ(static_cast<double>(grandeurs[k]->valeurCourante), valeurs[i]) << lignes[i];
  }
}
