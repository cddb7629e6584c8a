// MathML of expressions and the page of the formula tab, and the layout of
// its formulas with a fixed-width measure (no display needed).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "datawindow/aide_valeurs.h"
#include "exports/formules.h"
#include "exports/mathml.h"
#include "document/modeles.h"
#include "modelling/modelisation.h"
#include "numeric/utf8.h"

namespace {

class MathMLTest : public aide::ValeursTest {
protected:
  static std::string formule(const std::string& nom) {
    pageMathML.clear();
    AjouteEquationMathML(IndexNom(nom));
    return pageMathML.empty() ? std::string() : pageMathML.front();
  }
};

const std::string S = "<m:math display='block'><m:semantics>", E = "</m:semantics></m:math>";

TEST_F(MathMLTest, PageDeY2x3) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=2*x+3"}).succes);
  std::string erreur;
  const std::string nom = AfficheMathML(erreur);
  ASSERT_FALSE(nom.empty()) << erreur;
  EXPECT_EQ(nom.substr(nom.size() - NomPageMathML().size()), NomPageMathML());
  std::ifstream f(nom);
  std::vector<std::string> lignes;
  for (std::string l; std::getline(f, l);) lignes.push_back(l);
  ASSERT_EQ(lignes.size(), 23u + 4u);
  EXPECT_EQ(lignes[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">");
  EXPECT_EQ(lignes[1], "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" lang=\"en\">");
  EXPECT_EQ(lignes[4], "<title>Korvanel</title>");
  EXPECT_EQ(lignes[6], "<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>");
  EXPECT_EQ(lignes[22], "<body>");
  EXPECT_EQ(lignes[23], "<p><b>Grandeurs</b></p>");
  EXPECT_EQ(lignes[24], S + "<m:mi>y</m:mi><m:mo>=</m:mo><m:mrow><m:mrow><m:mn>2</m:mn><m:mo>&#x00B7;</m:mo>"
                            "<m:mi>x</m:mi></m:mrow><m:mo>+</m:mo><m:mn>3</m:mn></m:mrow>" + E);
  EXPECT_EQ(lignes[25], "<br/>");
  EXPECT_EQ(lignes[26], "</body>");
}

// Every running copy shares the private temporary folder: each writes its
// own page, and another copy's page leaves this one's as it was.
TEST_F(MathMLTest, UnePageParCopie) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=2*x+3"}).succes);
  std::string erreur;
  const std::string nom = AfficheMathML(erreur);
  ASSERT_FALSE(nom.empty()) << erreur;
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t autre = ::fork();
  ASSERT_GE(autre, 0);
  if (autre == 0) {
    // The other copy, with a document of its own.
    std::string e;
    const std::string n = compile({"w=3*x"}).succes ? AfficheMathML(e) : std::string();
    const bool ecrit = ::write(tube[1], n.data(), n.size()) == static_cast<ssize_t>(n.size());
    ::_exit(ecrit && !n.empty() ? 0 : 1);
  }
  ::close(tube[1]);
  std::string nomAutre;
  char bloc[256];
  for (ssize_t n; (n = ::read(tube[0], bloc, sizeof bloc)) > 0;) nomAutre.append(bloc, static_cast<std::size_t>(n));
  ::close(tube[0]);
  int statut = 0;
  ASSERT_EQ(::waitpid(autre, &statut, 0), autre);
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  EXPECT_NE(nomAutre, nom);
  std::ifstream f(nom);
  const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<m:mi>y</m:mi>"), std::string::npos);
  EXPECT_EQ(page.find("<m:mi>w</m:mi>"), std::string::npos);
  std::remove(nomAutre.c_str());
}

TEST_F(MathMLTest, Regles) {
  document({{"x", ""}, {"a", ""}, {"b", ""}, {"vit", ""}, {"ω", ""}}, 1, 3);
  struct Cas {
    const char* ligne;
    const char* corps;
  };
  const Cas cas[] = {
      {"y1=x*(a+b)", "<m:mrow><m:mi>x</m:mi><m:mo>&#x00B7;</m:mo><m:mfenced><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo>"
                     "<m:mi>b</m:mi></m:mrow></m:mfenced></m:mrow>"},
      {"y2=(a+b)*x", "<m:mrow><m:mo>(</m:mo><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:mrow><m:mo>)</m:mo>"
                     "<m:mo>&#x00B7;</m:mo><m:mi>x</m:mi></m:mrow>"},
      {"y3=a/(b+x)", "<m:mfrac><m:mi>a</m:mi><m:mrow><m:mi>b</m:mi><m:mo>+</m:mo><m:mi>x</m:mi></m:mrow></m:mfrac>"},
      {"y4=0.5*vit", "<m:mrow><m:mn>0.5</m:mn><m:mo>&#x00B7;</m:mo><m:mi mathvariant='italic'>vit</m:mi></m:mrow>"},
      {"y5=sqrt(ω)", "<m:msqrt><m:mrow><m:mi>&#969;</m:mi></m:mrow></m:msqrt>"},
      {"y6=sin(x)", "<m:mi type='function'>sin</m:mi><m:mo>(</m:mo><m:mi>x</m:mi><m:mo>)</m:mo>"},
      {"y7=abs(x)", "<m:mo>|</m:mo><m:mi>x</m:mi><m:mo>|</m:mo>"},
  };
  std::vector<std::string> lignes;
  for (const Cas& c : cas) lignes.push_back(c.ligne);
  ASSERT_TRUE(compile(lignes).succes) << derniereErreur();
  for (const Cas& c : cas) {
    const std::string n = std::string(c.ligne).substr(0, std::string(c.ligne).find('='));
    EXPECT_EQ(formule(n), S + NomMathML(n) + "<m:mo>=</m:mo>" + c.corps + E) << c.ligne;
  }
}

// A model parameter fitted through its inverse (its tree multiplies by
// 1/τ) is written as the divisor it is in the model: t/τ, not t·τ.
TEST_F(MathMLTest, ParametreAjustePar1SurSaValeur) {
  document({{"t", "s"}, {"u", "V"}}, 1, 10);
  Tmodelisation m;
  m.lignesModele = {"u=E*(1-exp(-t/tau))"};
  m.CompileModele();
  ASSERT_TRUE(m.etatModele.test(ModeleDefini));
  int k = 0;
  for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
    if (parametres[rangParam(ParamNormal)][i]->nom == "tau") k = i;
  ASSERT_GT(k, 0);
  ASSERT_TRUE(parametreInverse[k]);
  const std::string t = ElementMathML(modeles[1]->calcul);
  EXPECT_NE(t.find("<m:mfrac><m:mi>t</m:mi>" + NomMathML("tau") + "</m:mfrac>"), std::string::npos) << t;
  EXPECT_EQ(t.find("&#x00B7;" + NomMathML("tau")), std::string::npos) << t;
}

TEST_F(MathMLTest, Caracteres) {
  EXPECT_EQ(CaractereMathML(U'α'), "&#945;");
  EXPECT_EQ(CaractereMathML(U'Γ'), "&#915;");
  EXPECT_EQ(CaractereMathML(U'κ'), "&#1008;");
  EXPECT_EQ(CaractereMathML(U'φ'), "&#981;");
  EXPECT_EQ(CaractereMathML(U'²'), "2");
  EXPECT_EQ(CaractereMathML(U'⁷'), "7");
  EXPECT_EQ(CaractereMathML(U'⁻'), "-");
  EXPECT_EQ(CaractereMathML(U'&'), "&amp;");
  EXPECT_EQ(CaractereMathML(U'é'), "é");
  EXPECT_EQ(NomMathML("x"), "<m:mi>x</m:mi>");
  EXPECT_EQ(NomMathML("Δt"), "<m:mi mathvariant='italic'>&#916;t</m:mi>");
}

// Every character the same width: 0.5 of the size; ascent 0.8, depth 0.2.
class MesureFixe : public TmesureFormule {
public:
  double largeur(std::string_view t, double taille, TstyleFormule) const override {
    return 0.5 * taille * static_cast<double>(utf8::longueur(t));
  }
  double montee(double taille) const override { return 0.8 * taille; }
  double descente(double taille) const override { return 0.2 * taille; }
};

const TtraceFormule* trace(const TboiteFormule& b, const std::string& texte) {
  for (const TtraceFormule& t : b.traces)
    if (t.genre == TtraceFormule::Tgenre::texte && t.texte == texte) return &t;
  return nullptr;
}

TEST(Formules, FractionPuissanceEtRangee) {
  MesureFixe m;
  const TboiteFormule r = DisposeFormule("<m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:mrow>", 10, m);
  ASSERT_EQ(r.traces.size(), 3u);
  EXPECT_LT(trace(r, "a")->x, trace(r, "+")->x);
  EXPECT_LT(trace(r, "+")->x, trace(r, "b")->x);
  EXPECT_EQ(trace(r, "a")->style, TstyleFormule::italique);
  EXPECT_DOUBLE_EQ(r.montee, 8);

  const TboiteFormule f = DisposeFormule("<m:mfrac><m:mn>1</m:mn><m:mrow><m:mi>x</m:mi><m:mo>+</m:mo><m:mn>2</m:mn></m:mrow></m:mfrac>", 10, m);
  const TtraceFormule* un = trace(f, "1");
  const TtraceFormule* x = trace(f, "x");
  ASSERT_TRUE(un && x);
  EXPECT_LT(un->y, x->y);  // numerator above the denominator
  const auto barre = std::find_if(f.traces.begin(), f.traces.end(),
                                  [](const TtraceFormule& t) { return t.genre == TtraceFormule::Tgenre::trait; });
  ASSERT_NE(barre, f.traces.end());
  EXPECT_LT(un->y, barre->y);
  EXPECT_GT(x->y - 0.8 * 9, barre->y - 0.01);
  EXPECT_GT(un->x, x->x);  // the narrow numerator centred

  const TboiteFormule p = DisposeFormule("<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup>", 10, m);
  EXPECT_LT(trace(p, "2")->y, trace(p, "x")->y);
  EXPECT_DOUBLE_EQ(trace(p, "2")->taille, 7);
}

// The page's own faults are read without loss: minf, a one-child msup,
// bare text and entities, and an unknown element.
TEST(Formules, BalisagesToleres) {
  MesureFixe m;
  const TboiteFormule cnp = DisposeFormule("C <m:msup><m:mi>n</m:mi></m:msup><m:minf><m:mi>k</m:mi></m:minf>", 10, m);
  EXPECT_TRUE(trace(cnp, "C "));
  ASSERT_TRUE(trace(cnp, "n") && trace(cnp, "k"));
  EXPECT_LT(trace(cnp, "n")->y, 0);
  EXPECT_GT(trace(cnp, "k")->y, 0);
  const TboiteFormule arg =
      DisposeFormule("arg(<m:mi>a</m:mi><m:mo>-</m:mo><m:mi>&ImaginaryI;</m:mi><m:mi>b</m:mi>)", 10, m);
  EXPECT_TRUE(trace(arg, "arg("));
  EXPECT_TRUE(trace(arg, ")"));
  EXPECT_TRUE(trace(arg, "\u2148"));
  EXPECT_TRUE(DisposeFormule("<m:mi>x</m:mi><m:inconnu><m:mi>y</m:mi></m:inconnu>", 10, m).traces.size() == 2);
  EXPECT_TRUE(DisposeFormule("<m:mi>x", 10, m).traces.empty());
}

TEST_F(MathMLTest, PageDisposee) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=PIECEWISE(x<1,1,2)", "z=x[1]+IF(x>1,1,2)"}).succes) << derniereErreur();
  std::string erreur;
  ASSERT_FALSE(AfficheMathML(erreur).empty());
  MesureFixe m;
  const std::vector<TblocFormule> b = DisposePage(pageMathML, 12, m);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_TRUE(b[0].titre);
  EXPECT_EQ(b[0].texte, "Grandeurs");
  for (int i = 1; i < 3; ++i) EXPECT_GT(b[static_cast<std::size_t>(i)].boite.largeur, 12) << b[static_cast<std::size_t>(i)].texte;
  EXPECT_TRUE(std::any_of(b[1].boite.traces.begin(), b[1].boite.traces.end(),
                          [](const TtraceFormule& t) { return t.texte == "else"; }));
}

}  // namespace
