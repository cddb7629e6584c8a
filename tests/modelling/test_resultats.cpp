// The report of a modelling: its lines, colours and explanations; the LaTeX
// variant, which must compile.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "document/unitecalc.h"
#include "modelling/aide_nist.h"
#include "modelling/modelespredefinis.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace {

class ResultatTest : public ModelisationTest {
protected:
  void SetUp() override {
    ModelisationTest::SetUp();
    separateurDecimal = ',';
  }
  // Parameter nom has the unit unite, and the report writes it after its
  // value: "nom=(value ±U)unite" (collee), or after a power of ten.
  void verifieUnite(const std::string& nom, const std::string& unite, bool collee = true) const {
    SCOPED_TRACE(nom);
    EXPECT_EQ(parametres[rangParam(ParamNormal)][numero(nom)]->nomUnite(), unite);
    const TligneResultat* l = ligne(nom + "=(");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->texte.size() > unite.size() &&
                l->texte.compare(l->texte.size() - unite.size(), unite.size(), unite) == 0 &&
                (!collee || l->texte[l->texte.size() - unite.size() - 1] == ')'))
        << l->texte;
  }
  const TligneResultat* ligne(const std::string& debut) const {
    for (const TligneResultat& l : mod->resultat)
      if (l.texte.rfind(debut, 0) == 0) return &l;
    return nullptr;
  }
  int position(const std::string& debut) const {
    for (std::size_t i = 0; i < mod->resultat.size(); ++i)
      if (mod->resultat[i].texte.rfind(debut, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

// Runs pdflatex (argument list, no shell) in dossier on fichier; the exit
// code, or -1 when it cannot run.
int pdflatex(const std::filesystem::path& dossier, const std::string& fichier) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (chdir(dossier.c_str()) != 0) _exit(127);
    std::freopen("/dev/null", "w", stdout);
    execlp("pdflatex", "pdflatex", "-interaction=nonstopmode", "-halt-on-error", fichier.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

bool pdflatexPresent() {
  for (const char* d : {"/usr/bin/pdflatex", "/usr/local/bin/pdflatex"})
    if (std::filesystem::exists(d)) return true;
  return false;
}

// The report's numbers with units are written for siunitx.
bool siunitxPresent() {
  return std::filesystem::exists("/usr/share/texlive/texmf-dist/tex/latex/siunitx/siunitx.sty") ||
         std::filesystem::exists("/usr/share/texmf/tex/latex/siunitx/siunitx.sty");
}

}  // namespace

TEST_F(ResultatTest, RapportD1) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  ASSERT_NE(ligne("Ecart-type données-modèle"), nullptr);
  ASSERT_NE(ligne("Incertitude-type"), nullptr);
  const TligneResultat* a = ligne("a=(5,023 ±0,023)");
  const TligneResultat* tau = ligne("τ=(1,998 ±0,014)");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(tau, nullptr);
  EXPECT_EQ(a->couleur, couleurNoire);
  EXPECT_FALSE(contient("Résidus aléatoires ?"));
  EXPECT_FALSE(contient("=0 ?"));
  EXPECT_FALSE(contient("Résultat d'un réglage manuel"));
  EXPECT_FALSE(contient("Intervalle de confiance"));
  // The page keeps the same lines.
  EXPECT_EQ(pages[1]->TexteResultatModele, lignesResultat());
}

TEST_F(ResultatTest, LesDeuxBlocsDIncertitudes) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  AffIncertParam = 2;
  ModelePourCent = true;
  mod->MajResultat();
  const int i95 = position("Intervalle de confiance à 95%");
  const int iType = position("Incertitude-type");
  ASSERT_GE(i95, 0);
  EXPECT_GT(iType, i95);
  // u95 = 0.047695 for a.
  EXPECT_NE(ligne("a=(5,023 ±0,048)"), nullptr);
  EXPECT_NE(ligne("Ecart relatif données-modèle"), nullptr);
  EXPECT_NE(ligne("  y : "), nullptr);
}

TEST_F(ResultatTest, DroiteCorrelationEtValeursP) {
  pageDe({"x", "y"}, {"", ""}, {suite(10, 1, 1), yD7});
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  AfficheCoeffCorrel = true;
  NchiffresCorrel = 5;
  Pvaleur = true;
  mod->MajResultat();
  EXPECT_NE(ligne("Coeff. corrélation r=0,99899"), nullptr);
  EXPECT_NE(ligne("Coeff. détermination r²=0,99798"), nullptr);
  // p(b) with the n - p degrees of freedom of the line: 0.00189.
  EXPECT_NE(ligne("Valeur-p(b) 0,19 %"), nullptr) << testing::PrintToString(lignesResultat());
  EXPECT_NE(ligne("Valeur-p(a) <0,1%"), nullptr);
}

TEST_F(ResultatTest, ParametreCompatibleAvecZero) {
  std::vector<double> y(10);
  for (int i = 0; i < 10; ++i) y[i] = 2 * (i + 1) + 0.3 * ((i * 7) % 5 - 2);
  pageDe({"x", "y"}, {"", ""}, {suite(10, 1, 1), y});
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  const TligneResultat* b = ligne("b=0 ?");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->couleur, couleurRouge);
  EXPECT_EQ(b->aide.rfind("H0 : b=0\nProba(modélisation|H0) = ", 0), 0u);
  EXPECT_EQ(ligne("a=0 ?"), nullptr);
}

TEST_F(ResultatTest, Chi2Affiche) {
  Tpage* p = pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  incertitude(p, "y", 0.03);
  AvecChi2 = true;
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  const TligneResultat* l = ligne("Chi2/(N-p)=0,912");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->aide, "Devrait être proche de 1");
  EXPECT_EQ(ligne("Ecart-type données-modèle"), nullptr);
}

TEST_F(ResultatTest, ResidusNonAleatoires) {
  // A straight line through a parabola: long runs of residuals.
  std::vector<double> y(20);
  for (int i = 0; i < 20; ++i) y[i] = 0.1 * i * i;
  pageDe({"x", "y"}, {"", ""}, {suite(20, 0, 1), y});
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  const TligneResultat* l = ligne("Résidus aléatoires ?");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->couleur, couleurRouge);
  EXPECT_EQ(l->aide, "Répartition \"particulière\" des résidus");
  EXPECT_LT(modeles[1]->pValueWald, 0.05);
}

TEST_F(ResultatTest, ArretAuBoutDe32Iterations) {
  // Thurber (NIST) by Gauss-Newton from twice as far as its first start:
  // the fit stalls far from the minimum (the sum no longer falls), a fit
  // that does not converge.
  const ProblemeNist P = litProbleme("Thurber");
  pageDe({"x", "y"}, {"", ""}, {P.x, P.y});
  auto depart = [&] {
    std::vector<std::pair<std::string, double>> d;
    for (std::size_t i = 0; i < P.parametres.size(); ++i)
      d.emplace_back(P.parametres[i], 2 * P.depart1[i] - P.certifie[i]);
    modele({P.modele}, d);
  };
  depart();
  iterations.clear();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_FALSE(pages[1]->ModeleErrone);
  // Stopped by Gauss-Newton: the box says what to try.
  ASSERT_TRUE(erreurRecue(std::string(messageArretIterations) + messageEssayerLevenberg));
  // Stopped at the cap: a fit that no longer makes progress does not go on.
  EXPECT_LE(iterations.size(), 33u);
  EXPECT_EQ(erreurs.back().second, aideIterations);
  EXPECT_FALSE(pages[1]->ParamAjustes);
  mod->MajResultat();
  const TligneResultat* l = ligne(messageArretIterations);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->couleur, couleurRouge);
  EXPECT_FALSE(contient("Résultat d'un réglage manuel"));
  EXPECT_TRUE(contient("Incertitude-type"));
  // No box during a Monte-Carlo run.
  erreurs.clear();
  mod->MonteCarloActif = true;
  depart();
  mod->Modelise(true);
  EXPECT_FALSE(erreurRecue(std::string(messageArretIterations) + messageEssayerLevenberg));
  EXPECT_TRUE(erreurs.empty());
}

TEST_F(ResultatTest, LatexDeDeuxModeles) {
  std::vector<double> x(12), y(12);
  for (int i = 0; i < 12; ++i) {
    x[i] = i;
    y[i] = i < 6 ? 1 + 2 * i + 0.05 * (i % 2) : 19 - i + 0.05 * (i % 3);
  }
  Tpage* p = pageDe({"x", "y_1"}, {"s", "m"}, {x, y});
  modele({"y_1=a*x+b", "y_1=c*x+d"});
  modeles[1]->couleur = couleurRouge;
  modeles[2]->couleur = couleurBleue;
  p->Debut[1] = 0;
  p->Fin[1] = 5;
  p->Debut[2] = 6;
  p->Fin[2] = 11;
  ASSERT_TRUE(mod->Modelise(true));
  AffIncertParam = 2;
  ModelePourCent = true;
  AfficheCoeffCorrel = true;
  mod->MajResultatLatex(1);
  const std::vector<std::string>& l = p->TexteResultatModele;
  ASSERT_FALSE(l.empty());
  bool pourcent = false, couleur = false, types = false, elargies = false;
  for (const std::string& s : l) {
    pourcent = pourcent || s.find("\\%") != std::string::npos;
    couleur = couleur || s.rfind("{\\color{red} ", 0) == 0;
    types = types || s == "Les incertitudes sont des incertitudes types";
    elargies = elargies || s == "Les incertitudes sont des incertitudes élargies à 95\\%";
    // A brace opened by the colour markup is closed at the end of its line.
    if (s.rfind("{\\color{", 0) == 0) {
      EXPECT_EQ(s.back(), '}') << s;
    }
  }
  EXPECT_TRUE(pourcent);
  EXPECT_TRUE(couleur);
  EXPECT_TRUE(types);
  EXPECT_TRUE(elargies);
  // The screen report is left alone by the LaTeX variant.
  EXPECT_TRUE(mod->resultat.empty());

  if (!pdflatexPresent() || !siunitxPresent()) {
    std::printf("pdflatex ou siunitx absent : compilation du rapport LaTeX non vérifiée\n");
    GTEST_SKIP() << "pdflatex ou siunitx absent";
  }
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("korvanel_latex_" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  {
    std::ofstream f(dossier / "rapport.tex");
    f << "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage[T1]{fontenc}\n"
         "\\usepackage{textcomp}\n\\usepackage{xcolor}\n"
         "\\usepackage{siunitx}\n"
         "\\begin{document}\n\\begin{itemize}\n";
    for (const std::string& s : l) f << "\\item[] " << s << "\n";
    f << "\\end{itemize}\n\\end{document}\n";
  }
  EXPECT_EQ(pdflatex(dossier, "rapport.tex"), 0) << (dossier / "rapport.log").string();
  if (!HasFailure()) std::filesystem::remove_all(dossier);
}

TEST_F(ResultatTest, TexteLatexEchappe) {
  const struct {
    const char* texte;
    const char* latex;
  } cas[] = {
      {"95%", "95\\%"},
      {"y_1", "y\\_1"},
      {"a^b", "a\\textasciicircum{}b"},
      {"{x}", "\\{x\\}"},
      {"5 $", "5 \\$"},
      {"a\\b", "a\\textbackslash{}b"},
      {"~1", "\\textasciitilde{}1"},
      {"#&§", "\\#\\&\\S"},
      {"τ=2·10⁻³", "$\\tau$=2$\\cdot$10$^{-3}$"},
  };
  for (const auto& c : cas) EXPECT_EQ(TexteLatex(c.texte), c.latex) << c.texte;
}

TEST_F(ResultatTest, GrandeurCalculeeSuitLAjustement) {
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  const TresultatFeuille r = compile({"z=a*t"});
  ASSERT_TRUE(r.succes) << r.message;
  ASSERT_TRUE(mod->Modelise(true));
  mod->MajResultat();
  const double a = valeur("a");
  ASSERT_LT(IndexNom("z"), NbreGrandeurs);
  EXPECT_NEAR(val(pages[1], "z", 3), 1.5 * a, 1e-12);
}

// The parameters take the units their model gives them (x in m, y in s), and
// the report writes them after the values; without the automatic unit
// option they stay without unit.
TEST_F(ResultatTest, UnitesDesParametres) {
  struct Cas {
    std::vector<std::string> lignes;
    std::vector<std::pair<std::string, double>> depart;
    double (*y)(double);
    std::vector<std::pair<std::string, std::string>> unites;  // parameter, unit
  };
  const Cas cas[] = {
      {{"y=a*x+b"}, {}, [](double x) { return 10.0 * x + 2.0 + 0.01 * std::sin(7.0 * x); },
       {{"a", "s/m"}, {"b", "s"}}},
      {{"y=a*exp(-x/b)"}, {{"a", 3}, {"b", 2}},
       [](double x) { return 3.0 * std::exp(-x / 2.0) + 0.001 * std::sin(7.0 * x); },
       {{"a", "s"}, {"b", "m"}}},
  };
  pageDe({"x", "y"}, {"m", "s"}, {suite(11, 0, 0.5), std::vector<double>(11)});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes[0]);
    for (int k = 0; k < 11; ++k) pages[1]->ValeurVar[IndexNom("y")][k] = c.y(pages[1]->ValeurVar[IndexNom("x")][k]);
    modele(c.lignes, c.depart);
    ASSERT_TRUE(mod->Modelise(true));
    mod->MajResultat();
    for (const auto& [nom, unite] : c.unites) verifieUnite(nom, unite);
  }
  // Without the option, no unit is inferred.
  ReinitUniteParam();
  UnitParam = false;
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_EQ(parametres[rangParam(ParamNormal)][numero("a")]->nomUnite(), "");
  EXPECT_EQ(parametres[rangParam(ParamNormal)][numero("b")]->nomUnite(), "");
}

// Units a teacher reads: the initial speed of x''=-a*x in m/s, the slope
// of a line through quantities that are themselves rates in their own
// units (mS/cm against mL), a frequency in hertz where the model writes
// 2*pi*f*t (and an angular frequency ω*t in rad/s).
TEST_F(ResultatTest, UnitesLisiblesDesParametres) {
  struct Cas {
    std::vector<std::string> noms, unites;
    std::string ligne;
    std::vector<std::pair<std::string, double>> depart;
    std::vector<std::pair<std::string, std::string>> attendues;  // parameter, unit
  };
  const Cas cas[] = {
      {{"t", "x"}, {"s", "m"}, "x''=-a*x", {{"a", 4}, {"x'0", 2}}, {{"x'0", "m/s"}, {"a", "1/s²"}}},
      {{"V", "σ"}, {"mL", "mS/cm"}, "σ=a*V+b", {}, {{"a", "mS.cm⁻¹.mL⁻¹"}, {"b", "mS/cm"}}},
      {{"V", "σ"}, {"L", "S/m"}, "σ=a*V+b", {}, {{"a", "S.m⁻¹.L⁻¹"}, {"b", "S/m"}}},
      {{"V", "p"}, {"mL", "hPa"}, "p=a*V+b", {}, {{"a", "hPa/mL"}, {"b", "hPa"}}},
      {{"t", "u"}, {"s", "V"}, "u=A*sin(2*pi*f*t+φ)+c", {{"A", 2}, {"f", 0.3}, {"φ", 0}, {"c", 3}},
       {{"f", "Hz"}, {"A", "V"}, {"φ", "rad"}}},
      {{"t", "u"}, {"s", "V"}, "u=A*sin(f*t*2*π+φ)+c", {{"A", 2}, {"f", 0.3}, {"φ", 0}, {"c", 3}},
       {{"f", "Hz"}}},
      {{"t", "u"}, {"s", "V"}, "u=A*sin(ω*t)+c", {{"A", 2}, {"ω", 2}, {"c", 3}}, {{"ω", "rad.s⁻¹"}}},
      // A slope in the quantities' own units, whatever the model.
      {{"c", "A"}, {"mmol/L", ""}, "A=a*c", {}, {{"a", "L/mmol"}}},
      {{"c", "A"}, {"mmol/L", ""}, "A=a*c+b", {}, {{"a", "L/mmol"}}},
      {{"t", "u"}, {"s", ""}, "u=p*t+q", {}, {{"p", "s⁻¹"}}},
      {{"V", "σ"}, {"mL", "mS/cm"}, "σ=a*V", {}, {{"a", "mS.cm⁻¹.mL⁻¹"}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne + " (" + c.unites[0] + ", " + c.unites[1] + ")");
    TearDown();
    SetUp();
    std::vector<double> x = suite(21, 0, 0.05), y(21);
    for (int k = 0; k < 21; ++k) y[k] = 2 * std::sin(2 * x[k]) + 0.01 * std::cos(7 * x[k]) + 3;
    pageDe(c.noms, c.unites, {x, y});
    modele({c.ligne}, c.depart);
    ASSERT_TRUE(mod->Modelise(true));
    mod->MajResultat();
    for (const auto& [nom, unite] : c.attendues) verifieUnite(nom, unite, false);
  }
}

// Every derived unit is written in the quantities' own units, simplified,
// the same at any power of ten: a slope of pH against V in mL reads mL⁻¹
// (never cm⁻³ nor dm⁻³), the slope of a speed in m/s against t reads
// m.s⁻², a ratio of two lengths in cm has no unit, f0 of the filter
// templates is in hertz. The reference is the unit of each parameter worked
// out by hand from the model (pH/mL, (m/s)/s, cm/cm, f/f0 without unit).
TEST_F(ResultatTest, UnitesDeriveesDansLesUnitesPropres) {
  struct Cas {
    std::vector<std::string> noms, unites;
    std::vector<std::string> formules;  // quantities computed first
    std::string ligne;                  // model, or a template: "#genre"
    double (*y)(double);
    std::vector<std::pair<std::string, double>> depart;
    std::vector<std::pair<std::string, std::string>> attendues;  // parameter, unit
    std::string finLigne;  // end of the first parameter's report line
  };
  const Cas cas[] = {
      {{"V", "pH"}, {"mL", ""}, {}, "pH=a*V+b", [](double v) { return 3 + 0.004 * v; }, {},
       {{"a", "mL\u207B\u00B9"}, {"b", ""}}, "10\u207B\u00B3 mL\u207B\u00B9"},
      {{"V", "pH"}, {"mL", ""}, {}, "pH=a*V+b", [](double v) { return 3 + 0.4 * v; }, {},
       {{"a", "mL\u207B\u00B9"}}, ")mL\u207B\u00B9"},
      {{"t", "x"}, {"s", "m"}, {"vy=DIFF(x,t)"}, "vy=p+q*t", [](double t) { return 2 + 3 * t - 4.9 * t * t; },
       {}, {{"q", "m.s\u207B\u00B2"}, {"p", "m/s"}}, ")m.s\u207B\u00B2"},
      {{"t", "x"}, {"s", "cm"}, {}, "x=a*t^2+b*t+c", [](double t) { return 2 + 3 * t - 4.9 * t * t; },
       {}, {{"a", "cm/s\u00B2"}, {"b", "cm/s"}, {"c", "cm"}}, ")cm/s\u00B2"},
      {{"L", "M"}, {"cm", "cm"}, {}, "M=a*L", [](double l) { return 1.5 * l; }, {}, {{"a", ""}}, ")"},
      {{"f", "G"}, {"Hz", ""}, {}, "#PasseBas", [](double f) { return 2 / std::hypot(1, f / 700); },
       {{"G0", 2}, {"f0", 700}}, {{"f0", "Hz"}}, ")Hz"},
      {{"f", "G"}, {"Hz", "dB"}, {}, "#PasseBasdB",
       [](double f) { return 6 - 20 * std::log10(std::hypot(1, f / 700)); }, {{"G0", 6}, {"f0", 700}},
       {{"f0", "Hz"}}, ")Hz"},
      {{"f", "G"}, {"Hz", ""}, {}, "#PasseBande",
       [](double f) { return 2 / std::hypot(1, 3 * (f / 700 - 700 / f)); }, {{"G0", 2}, {"f0", 700}, {"Q", 3}},
       {{"f0", "Hz"}, {"Q", ""}}, ")Hz"},
      {{"f", "G"}, {"Hz", "dB"}, {}, "#PasseBandedB",
       [](double f) { return 6 - 20 * std::log10(std::hypot(1, 3 * (f / 700 - 700 / f))); },
       {{"G0", 6}, {"f0", 700}, {"Q", 3}}, {{"f0", "Hz"}, {"Q", ""}}, ")Hz"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne + " (" + c.unites[0] + ", " + c.unites[1] + ")");
    TearDown();
    SetUp();
    const std::vector<double> x = c.ligne[0] == '#' ? suite(30, 100, 100) : suite(21, 0.5, 0.5);
    std::vector<double> y(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) y[k] = c.y(x[k]);
    pageDe(c.noms, c.unites, {x, y});
    if (!c.formules.empty()) {
      ASSERT_TRUE(compile(c.formules).succes) << messageErreurCompile;
    }
    std::vector<std::string> lignes = {c.ligne};
    if (c.ligne[0] == '#') {
      Decibel = c.ligne.find("dB") != std::string::npos;
      Qualite = true;
      TmodeleGr gabarit;
      gabarit.InitNoms(c.ligne.rfind("#PasseBande", 0) == 0 ? mgPasseBande : mgPasseBas1, "f", "G", 1);
      lignes = {gabarit.Expression.front()};
    }
    modele(lignes, c.depart);
    ASSERT_TRUE(mod->Modelise(true));
    mod->MajResultat();
    for (const auto& [nom, unite] : c.attendues) verifieUnite(nom, unite, false);
    const TligneResultat* l = ligne(c.attendues.front().first + "=(");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->texte.ends_with(c.finLigne)) << l->texte;
  }
}
