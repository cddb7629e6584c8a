#include "graph/latexgraphe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "docfiles/ecritkw3.h"
#include "graph/annotations.h"
#include "graph/equivalences.h"
#include "graph/stylesgraphe.h"
#include "numeric/caracteres.h"
#include "numeric/colonnespixels.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/latexcar.h"
#include "numeric/modules.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

std::vector<std::string> ListeLatex;

void AjouteLigneLatex(const std::string& ligne) { ListeLatex.push_back(ligne); }

void RazListeLatex() { ListeLatex.clear(); }

namespace {

[[maybe_unused]] const bool razEnregistreLatexgraphe = EnregistreRaz(RazListeLatex);

// Samples of a model curve drawn from a thinned curve.
constexpr int echantillonsAmincis = 256;

// modeLatex off while plain texts are built, restored afterwards.
class TsansModeLatex {
public:
  TsansModeLatex() : ancien_(modeLatex) { modeLatex = false; }
  ~TsansModeLatex() { modeLatex = ancien_; }
  TsansModeLatex(const TsansModeLatex&) = delete;
  TsansModeLatex& operator=(const TsansModeLatex&) = delete;

private:
  bool ancien_;
};

std::string nombre(double v) { return FloatToStrLatex(v); }

// A factor in a pgfplots expression: a power of ten as such, any other
// number with every digit kept.
std::string facteurPgf(double f) {
  const int n = arrondiEntier(std::log10(std::fabs(f)));
  if (f > 0 && std::fabs(f / std::pow(10.0, n) - 1) < 1e-12) return "10^(" + std::to_string(n) + ")";
  return "(" + NombrePgf(f) + ")";
}

// Value of v in the world's own space (what the pixels follow): log10 on a
// logarithmic world, the reciprocal on an inverse one, decibels on a decibel
// ordinate world (values below MinidB raised to it).
double valeurMonde(const Tmonde& w, double v, bool abscisse) {
  switch (w.Graduation) {
    case gLog: return std::log10(v);
    case gInv: return 1 / v;
    case gdB:
      if (abscisse) return v;
      return 20 * std::log10(std::isnan(v) ? v : std::max(v, w.MinidB));
    default: return v;
  }
}

// Coordinate written in the figure for the plain value v, f being the
// axis factor: v/f on linear, logarithmic (pgfplots takes the plain value;
// NaN when it has no logarithm) and bit axes, the reciprocal of v/f on an inverse axis, the decibels
// divided by f on a decibel axis.
double coordonnee(const Tmonde& w, double v, double f, bool abscisse) {
  switch (w.Graduation) {
    case gLog: return v > 0 ? v / f : NaN;  // no logarithm: left out, as drawn
    case gInv: return f / v;
    case gdB: return abscisse ? v / f : valeurMonde(w, v, false) / f;
    default: return v / f;
  }
}

// Half-width written for the uncertainty u of v: u/f where pgfplots applies
// the axis itself (linear, logarithmic), else half the distance between the
// coordinates of v - u and v + u. 0 when it has no value.
double incertitude(const Tmonde& w, double v, double u, double f, bool abscisse) {
  double r;
  if (w.Graduation == gLin || w.Graduation == gLog || w.Graduation == gBits ||
      (abscisse && w.Graduation == gdB))
    r = u / f;
  else
    r = std::fabs(coordonnee(w, v + u, f, abscisse) - coordonnee(w, v - u, f, abscisse)) / 2;
  return std::isfinite(r) ? std::fabs(r) : 0;
}

// Limits of the axis in its coordinates; false when none is written.
bool limites(const Tmonde& w, double f, double& a, double& b) {
  switch (w.Graduation) {
    case gLin: a = w.mini / f; b = w.maxi / f; break;
    case gLog: a = std::pow(10.0, w.mini) / f; b = std::pow(10.0, w.maxi) / f; break;
    case gInv: a = w.mini * f; b = w.maxi * f; break;
    case gdB: a = w.mini / f; b = w.maxi / f; break;
    default: return false;
  }
  return std::isfinite(a) && std::isfinite(b) && a < b;
}

// A number as a tick label: "$0.02$", "$1.5\cdot 10^{-5}$".
std::string etiquette(double v) {
  std::string s = nombre(v);
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    int exposant = 0;
    const char* debut = s.data() + e + 1;
    if (*debut == '+') ++debut;
    std::from_chars(debut, s.data() + s.size(), exposant);
    const std::string mantisse = s.substr(0, e);
    s = (mantisse == "1" ? std::string() : mantisse + "\\cdot ") + "10^{" +
        std::to_string(exposant) + "}";
  }
  return "$" + s + "$";
}

// Ticks of an inverse axis, in coordinates (f/v), with the plain values as
// labels: every decade, and, when the axis spans at most a factor 100, the
// values 2..9 between decades, labelled where they stand apart from the
// other labels (else minor ticks).
void graduationsInverses(const Tmonde& w, double f, std::vector<double>& majeures,
                         std::vector<std::string>& textes, std::vector<double>& mineures) {
  double lo = w.mini, hi = w.maxi;
  double signe = 1;
  if (hi < 0) {
    signe = -1;
    lo = -w.maxi;
    hi = -w.mini;
  }
  if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi)) return;
  const int a = plancherEntier(std::log10(lo));
  const int b = -plancherEntier(-std::log10(hi));
  if (b - a > 40) return;
  const bool intermediaires = hi / lo <= 100;
  const double tolerance = (hi - lo) * 1e-9;
  struct Tick {
    double r;  // reciprocal of the plain value (positive side)
    bool decade;
  };
  std::vector<Tick> ticks;
  for (int k = a; k <= b; ++k) {
    const double r = std::pow(10.0, k);
    if (r >= lo - tolerance && r <= hi + tolerance) ticks.push_back({r, true});
    if (!intermediaires) continue;
    for (int j = 2; j <= 9; ++j) {
      const double ri = std::pow(10.0, k + 1) / j;
      if (ri >= lo - tolerance && ri <= hi + tolerance) ticks.push_back({ri, false});
    }
  }
  std::sort(ticks.begin(), ticks.end(), [](const Tick& p, const Tick& q) { return p.r < q.r; });
  std::vector<double> labels;
  for (const Tick& t : ticks)
    if (t.decade) labels.push_back(t.r);
  const double ecart = (hi - lo) / 12;
  for (const Tick& t : ticks) {
    if (t.decade) continue;
    const bool libre = std::all_of(labels.begin(), labels.end(),
                                   [&](double l) { return std::fabs(l - t.r) >= ecart; });
    if (libre) labels.push_back(t.r);
  }
  std::sort(labels.begin(), labels.end());
  for (const Tick& t : ticks) {
    const double c = signe * t.r * f;
    if (std::find(labels.begin(), labels.end(), t.r) != labels.end()) {
      majeures.push_back(c);
      textes.push_back(etiquette(signe / t.r / f));
    } else {
      mineures.push_back(c);
    }
  }
  if (signe < 0) {
    std::reverse(majeures.begin(), majeures.end());
    std::reverse(textes.begin(), textes.end());
    std::reverse(mineures.begin(), mineures.end());
  }
}

std::string listeNombres(const std::vector<double>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + nombre(v[i]);
  return s;
}

// Text of a title inside $...$, in one pass over the characters as typed:
// the characters that would end or break the formula are escaped (# % & as
// \# \% \&), the program's characters take their LaTeX command (Ω gives
// \Omega), and _ and ^ stay sub- and superscripts when a character follows
// them and the character before has no script of that kind yet (m_1_2
// gives m_1\_2: TeX refuses a double subscript); superscript digits and
// signs are a power (K⁻¹ gives K^{-1}). Escaping in two passes
// would escape the commands of the first.
std::string texteMath(std::string_view s) {
  std::string r;
  std::size_t i = 0;
  // The last character carries a subscript, a superscript; the next one
  // is a subscript, a superscript.
  bool bas = false, haut = false, versBas = false, versHaut = false;
  // A run of superscript digits and signs (s⁻¹) is one power of the last
  // character.
  bool puissance = false;
  while (i < s.size()) {
    const char32_t c = utf8::lit(s, i);
    bool exposant = false;
    const std::string chiffre = CarToLatexTexte(c, exposant);
    if (exposant) {
      if (!puissance) r += "^{";
      puissance = true;
      r += chiffre;
      continue;
    }
    if (puissance) {
      r += "}";
      puissance = false;
      haut = true;
      bas = false;
    }
    const bool suivi = i < s.size() && s[i] != ' ' && s[i] != '_' && s[i] != '^';
    if (c == U'_' && suivi && !bas && !versHaut) {
      r += "_";
      versBas = true;
      continue;
    }
    if (c == U'^' && suivi && !haut && !versBas) {
      r += "^";
      versHaut = true;
      continue;
    }
    switch (c) {
      case U'$': r += "\\$"; break;
      case U'{': r += "\\{"; break;
      case U'}': r += "\\}"; break;
      case U'~': r += "\\sim "; break;
      case U'\\': r += "\\backslash "; break;
      case U'_': r += "\\_"; break;
      case U'^': r += "\\hat{}"; break;
      default: r += CarToLatex(c);
    }
    // A blank is no character of the formula: the scripts stay on the last one.
    if (c == U' ') continue;
    if (versBas || versHaut) {
      bas = bas || versBas;
      haut = haut || versHaut;
    } else {
      bas = haut = false;
    }
    versBas = versHaut = false;
  }
  if (puissance) r += "}";
  return r;
}

// Title of quantity g with the unit label of world w (or " (dB)").
std::string titreAxe(Tgrandeur* g, const Tmonde& w, bool decibel) {
  if (!g) return {};
  TsansModeLatex sans;
  std::string t = TitreAff(*g);
  t += decibel ? std::string(" (dB)") : g->UniteAxe(w.Fexposant, w.ArrondiAxe);
  return texteMath(t);
}

const char* nomMarque(Tmotif m) {
  switch (m) {
    case mCroix: return "+";
    case mCroixDiag: return "x";
    case mCercle: return "o";
    case mCarre: return "square";
    case mLosange: return "diamond";
    case mCerclePlein: return "*";
    case mCarrePlein: return "square*";
    default: return "";
  }
}

std::string nomFichierSeul(const std::string& nom) {
  const std::size_t p = nom.rfind('/');
  return p == std::string::npos ? nom : nom.substr(p + 1);
}

class TecrivainFigure {
public:
  TecrivainFigure(const TgrapheKor& g, const std::string& base, TfigureLatex& f)
      : g_(g), base_(base), f_(f), ex_(facteur(g.monde[0])) {}

  void environnement(int m);

private:
  const TgrapheKor& g_;
  const std::string& base_;
  TfigureLatex& f_;
  double ex_;

  static double facteur(const Tmonde& w) {
    return std::isfinite(w.Fexposant) && w.Fexposant != 0 ? w.Fexposant : 1;
  }
  void ligne(std::string s) { f_.lignes.push_back(std::move(s)); }
  void courbe(int i, const TCourbe& c, int m, double ey);
  void vecteurs(int i, const TCourbe& c, int m, double ey, bool acceleration, std::string& nom);
  std::string modele(const TCourbe& c, int m, double ey, int echantillons, const std::string& C);
};

void TecrivainFigure::environnement(int m) {
  const Tmonde& w0 = g_.monde[0];
  const Tmonde& wm = g_.monde[static_cast<std::size_t>(m)];
  const double ey = facteur(wm);
  const bool logX = w0.Graduation == gLog, logY = wm.Graduation == gLog;
  const std::string genre = logX && logY ? "loglog" : logX ? "semilogx" : logY ? "semilogy" : "";
  ligne("\\begin{" + genre + "axis}[");
  ligne("height=10cm,width=15cm");
  if (m == 1)
    ligne(g_.OptionGraphe.test(OgZeroGradue) ? ",axis x line=center,axis y line=center"
                                              : ",axis x line=bottom,axis y line=left");
  else
    ligne(",axis x line=none,axis y line=right");
  // Limits; points far beyond them (a zoomed graph, a model that leaves the
  // plot) are brought back to ten ranges around the plot, so that TeX's
  // dimensions do not overflow; the plot clips them as the drawing does.
  auto limitesAxe = [&](const Tmonde& w, double f, const char* axe) {
    double a, b;
    if (!limites(w, f, a, b)) return;
    // Written apart however close they are (times in Julian days over a
    // month); the tick labels then take the decimals that tell them apart.
    const double marge = 10 * (b - a);
    const int n = ChiffresDistincts({a - marge, a, b, b + marge}, 4);
    ligne(std::string(",") + axe + "min=" + FloatToStrLatex(a, n) + "," + axe + "max=" + FloatToStrLatex(b, n));
    if (n > 4 && w.Graduation == gLin) {
      const double grand = std::max(std::fabs(a), std::fabs(b));
      const int decimales = std::clamp(n - 1 - plancherEntier(std::log10(grand)), 0, 16);
      ligne(std::string(",scaled ") + axe + " ticks=false," + axe +
            "ticklabel style={/pgf/number format/.cd,fixed,precision=" + std::to_string(decimales) +
            ",1000 sep={}}");
    }
    if (w.Graduation == gLog) return;
    if (std::isfinite(marge))
      ligne(std::string(",restrict ") + axe + " to domain*=" + FloatToStrLatex(a - marge, n) + ":" +
            FloatToStrLatex(b + marge, n));
  };
  limitesAxe(w0, ex_, "x");
  limitesAxe(wm, ey, "y");
  // An inverse axis keeps its graduation: ticks at the reciprocals, labelled
  // with the plain values.
  auto ticksInverses = [&](const Tmonde& w, double f, const char* axe) {
    if (w.Graduation != gInv) return;
    std::vector<double> majeures, mineures;
    std::vector<std::string> textes;
    graduationsInverses(w, f, majeures, textes, mineures);
    if (majeures.empty()) return;
    std::string t;
    for (std::size_t i = 0; i < textes.size(); ++i) t += (i ? "," : "") + textes[i];
    ligne(std::string(",") + axe + "tick={" + listeNombres(majeures) + "}," + axe +
          "ticklabels={" + t + "}");
    if (!mineures.empty())
      ligne(std::string(",minor ") + axe + "tick={" + listeNombres(mineures) + "}");
  };
  if (m == 1) ticksInverses(w0, ex_, "x");
  ticksInverses(wm, ey, "y");
  // A reversed axis is written reversed.
  if (w0.axeInverse) ligne(",x dir=reverse");
  if (wm.axeInverse) ligne(",y dir=reverse");
  if (g_.OptionGraphe.test(OgQuadrillage)) ligne(",grid=major");
  if (g_.OptionGraphe.test(OgOrthonorme)) ligne(",axis equal=true");

  const TCourbe* premiere = nullptr;
  for (const auto& c : g_.courbes)
    if (c->iMondeC == m) {
      premiere = c.get();
      break;
    }
  if (!premiere && !g_.courbes.empty()) premiere = g_.courbes.front().get();
  if (premiere) {
    std::string titre;
    if (premiere->Page >= 1 && premiere->Page <= MaxPages && pages[static_cast<std::size_t>(premiere->Page)]) {
      TsansModeLatex sans;
      titre = pages[static_cast<std::size_t>(premiere->Page)]->TitrePage();
    }
    // The title of a picture is one line: a page comment of any length is
    // cut (pgfplots copies its options, and a long one exceeds TeX's memory).
    ligne(",title={" + StrToLatexTexte(utf8::abrege(titre, 200)) + "}");
    if (m == 1) {
      const std::string x = titreAxe(premiere->varX, w0, false);
      if (!x.empty()) ligne(",xlabel={$" + x + "$}");
    }
    const std::string y = titreAxe(premiere->varY, wm, wm.Graduation == gdB);
    if (!y.empty()) ligne(",ylabel={$" + y + "$}");
  }
  ligne("]");
  for (std::size_t i = 0; i < g_.courbes.size(); ++i)
    if (g_.courbes[i]->iMondeC == m) courbe(static_cast<int>(i), *g_.courbes[i], m, ey);
  // Constructions of the current page and annotations are written once, on
  // the first axis, whose coordinates they use.
  if (m == 1) {
    if (pageCourante >= 0 && pageCourante <= MaxPages)
      for (const Tequivalence& e : g_.Equivalences[static_cast<std::size_t>(pageCourante)])
        if (e.dessinable)
          for (std::string& l : LignesTikzEquivalence(g_, e)) ligne(std::move(l));
    std::vector<std::string> dessins;
    for (const auto& d : g_.Dessins)
      if (d) d->DrawLatex(dessins);
    for (std::string& l : dessins) ligne(std::move(l));
  }
  ligne("\\end{" + genre + "axis}");
}

void TecrivainFigure::courbe(int i, const TCourbe& c, int m, double ey) {
  const Tmonde& w0 = g_.monde[0];
  const Tmonde& wm = g_.monde[static_cast<std::size_t>(m)];
  const int taille = static_cast<int>(std::min(c.valX.size(), c.valY.size()));
  const int debut = std::max(c.DebutC, 0);
  const int fin = std::min(c.finC < 0 ? taille - 1 : c.finC, taille - 1);
  const bool superpose = g_.superposePage && c.Page != 0;

  // Marker and colour as drawn.
  Tmotif motif = c.Motif;
  if (superpose && ReperePage == 1 && motif <= mCarrePlein)
    motif = motifPage[static_cast<std::size_t>(IndiceStylePage(c.Page))];
  // Uncertainty marks where the drawing shows them.
  const bool incertitudes =
      TraceIncertitude && (!c.incertX.empty() || !c.incertY.empty() ||
                           (c.varX && IncertDefinie(*c.varX)) || (c.varY && IncertDefinie(*c.varY)));
  if (incertitudes && motif != mEchantillon && motif != mHisto && motif != mSpectre &&
      motif != mBarreD && motif != mBarreG)
    motif = mIncert;
  if (!incertitudes && motif == mIncert) motif = MotifCourbe(i % 6 + 1);
  const bool avecIncert = c.trace.test(trPoint) && motif == mIncert;
  const bool avecLigne = c.trace.test(trLigne), avecPoints = c.trace.test(trPoint);
  const std::string C =
      CouleurLatex(superpose && ReperePage == 2 ? GetCouleurPage(c.Page) : c.Couleur);

  // 1. Data file.
  const std::string nomDonnees = base_ + std::to_string(i) + ".txt";
  std::string contenu;
  int echantillons = std::max(fin - debut, 0);
  const bool incertX = avecIncert && static_cast<int>(c.incertX.size()) > fin;
  const bool incertY = avecIncert && static_cast<int>(c.incertY.size()) > fin;
  // The points kept, in order; written once all are known, each coordinate
  // with the digits that tell it apart from its neighbours.
  std::vector<int> gardes;
  auto point = [&](int j) { gardes.push_back(j); };
  // The axis's points shared out among its curves: pdflatex holds them all
  // at once.
  const int courbesAxe = static_cast<int>(
      std::count_if(g_.courbes.begin(), g_.courbes.end(), [m](const auto& k) { return k->iMondeC == m; }));
  const int quota = std::max(NbrePointsLatexMin, NbrePointsAxeLatex / std::max(courbesAxe, 1));
  if (fin >= debut && fin - debut + 1 > std::min(NbrePointsLatexMax, quota)) {
    // Thinned in the world's space, where the drawing is, by the columns
    // the picture can show.
    TVecteur xs(static_cast<std::size_t>(fin + 1), NaN), ys(static_cast<std::size_t>(fin + 1), NaN);
    for (int j = debut; j <= fin; ++j) {
      xs[static_cast<std::size_t>(j)] = valeurMonde(w0, c.valX[static_cast<std::size_t>(j)], true);
      ys[static_cast<std::size_t>(j)] = valeurMonde(wm, c.valY[static_cast<std::size_t>(j)], false);
    }
    const int colonnes = std::clamp(quota / 4, 16, ColonnesLatex);
    for (int j : IndicesParColonnes(xs, ys, debut, fin, w0.mini, w0.maxi, colonnes, quota)) point(j);
    echantillons = echantillonsAmincis;
  } else {
    for (int j = debut; j <= fin; ++j) point(j);
  }
  const bool barres = c.trace.test(trStat);
  {
    TVecteur cxs, cys;
    std::vector<int> ecrits;
    for (const int j : gardes) {
      const double cx = coordonnee(w0, c.valX[static_cast<std::size_t>(j)], ex_, true);
      const double cy = coordonnee(wm, c.valY[static_cast<std::size_t>(j)], ey, false);
      if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
      cxs.push_back(cx);
      cys.push_back(cy);
      ecrits.push_back(j);
    }
    if (barres && !cxs.empty()) {
      // A histogram of classes: the bounds, and from the second point on
      // the count of the class ending there; pgfplots' intervals take each
      // bar's height at its left bound (the last height is not drawn).
      for (std::size_t k = 0; k + 1 < cys.size(); ++k) cys[k] = cys[k + 1];
    }
    // One digit more than tells neighbours apart, when the usual four do
    // not: each point then stands within a tenth of the gap to the next.
    const auto chiffres = [](const TVecteur& v) {
      const int n = ChiffresDistincts(v, 4);
      return n > 4 ? std::min(n + 1, 17) : n;
    };
    const int nx = chiffres(cxs), ny = chiffres(cys);
    for (std::size_t k = 0; k < ecrits.size(); ++k) {
      const int j = ecrits[k];
      contenu += FloatToStrLatex(cxs[k], nx) + '\t' + FloatToStrLatex(cys[k], ny);
      if (avecIncert) {
        const double x = c.valX[static_cast<std::size_t>(j)], y = c.valY[static_cast<std::size_t>(j)];
        const double ux = incertX ? incertitude(w0, x, c.incertX[static_cast<std::size_t>(j)], ex_, true) : 0;
        const double uy = incertY ? incertitude(wm, y, c.incertY[static_cast<std::size_t>(j)], ey, false) : 0;
        contenu += '\t' + nombre(ux) + '\t' + nombre(uy);
      }
      contenu += '\n';
    }
  }
  // A curve without any point that can be written gets no file and no data
  // line (pgfplots refuses an empty table).
  const bool avecDonnees = !contenu.empty();
  if (avecDonnees) f_.fichiers.push_back({nomDonnees, std::move(contenu)});

  // 2. Vector files, one of each kind per curve.
  std::string nomV, nomA;
  if (c.trace.test(trVitesse)) vecteurs(i, c, m, ey, false, nomV);
  if (c.trace.test(trAcceleration)) vecteurs(i, c, m, ey, true, nomA);

  // 4. Model curve.
  // A line joins the points as they are: pgfplots' smoothing would draw
  // beyond the data between the points kept.
  std::string data = "\\addplot[draw=" + C;
  if (barres) data += ",fill=" + C + "!30,ybar interval,mark=none";
  else if (!avecLigne) data += ",only marks";
  else if (!avecPoints) data += ",mark=none";
  if (avecPoints && !barres) {
    // 6. Marker.
    switch (motif) {
      case mIncert:
        data += ",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none";
        break;
      case mEchantillon: data += ",ycomb,mark=*"; break;
      case mHisto: data += ",ybar,bar width=5pt,ybar interval=0"; break;
      case mSpectre: data += ",ycomb"; break;
      default:
        if (motif >= mReticule) {
          data += ",mark=*";
        } else {
          data += ",mark=" + std::string(nomMarque(motif));
          if (motif == mCerclePlein || motif == mCarrePlein) data += ",mark options={fill=" + C + "}";
          if (motif == mPixel) data += ",mark options={xscale=1,yscale=1}";
        }
    }
  }
  data += avecIncert ? "] table[x error index=2,y error index=3]" : "] file";
  data += " {" + nomFichierSeul(nomDonnees) + "};";

  std::string expression;
  if (avecLigne && c.IndexModele != 0 && fin >= debut) expression = modele(c, m, ey, echantillons, C);
  if (!expression.empty()) {
    ligne(expression);
    if (avecDonnees) {
      ligne("% En cas de problème avec la ligne précédente décommenter la ligne suivante");
      ligne("%" + data);
    }
  } else if (avecDonnees) {
    ligne(data);
  }

  // 7. Vectors.
  if (!nomV.empty()) {
    ligne("\\addplot[" + CouleurLatex(couleurVecteur[0]) + "," +
          "line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},-stealth] table {" +
          nomFichierSeul(nomV) + "};");
    ligne("% ajouter éventuellement \",scale arrows=...\" avant l'accolade fermante");
  }
  if (!nomA.empty())
    ligne("\\addplot[" + CouleurLatex(couleurVecteur[1]) + "," +
          "line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},-stealth] table {" +
          nomFichierSeul(nomA) + "};");
}

void TecrivainFigure::vecteurs(int i, const TCourbe& c, int m, double ey, bool acceleration,
                               std::string& nom) {
  const TcolonneCourbe& vx = acceleration ? c.valXder2 : c.valXder;
  const TcolonneCourbe& vy = acceleration ? c.valYder2 : c.valYder;
  const int taille = static_cast<int>(
      std::min({c.valX.size(), c.valY.size(), vx.size(), vy.size()}));
  const int debut = std::max(c.DebutC, 0);
  const int fin = std::min(c.finC < 0 ? taille - 1 : c.finC, taille - 1);
  if (fin < debut) return;
  const Tmonde& w0 = g_.monde[0];
  const Tmonde& wm = g_.monde[static_cast<std::size_t>(m)];
  // Length factor: the longest vector of the vector world spans
  // EchelleVecteur of twice the abscissa range; the curve's own longest one
  // when the vector world has no scale.
  double maxi = g_.mondeVecteur[acceleration ? 2 : 1].maxi;
  if (!(maxi > 0) || !std::isfinite(maxi)) {
    maxi = 0;
    for (int j = debut; j <= fin; ++j)
      for (double v : {vx[static_cast<std::size_t>(j)], vy[static_cast<std::size_t>(j)]})
        if (std::isfinite(v)) maxi = std::max(maxi, std::fabs(v));
  }
  const double k = maxi > 0 ? (w0.maxi - w0.mini) * 2 / ex_ / maxi * EchelleVecteur : 0;
  const int pas = (fin - debut) / std::max(NvecteurMax, 1) + 1;
  const std::string entete = "x\ty\tu\tv\n";
  std::string contenu = entete;
  for (int j = debut; j <= fin; ++j) {
    if (j % pas != 0) continue;
    const std::size_t js = static_cast<std::size_t>(j);
    const double x = coordonnee(w0, c.valX[js], ex_, true);
    const double y = coordonnee(wm, c.valY[js], ey, false);
    const double u = k * vx[js], v = k * vy[js];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(u) || !std::isfinite(v)) continue;
    contenu += nombre(x) + '\t' + nombre(y) + '\t' + nombre(u) + '\t' + nombre(v) + '\n';
  }
  if (contenu.size() == entete.size()) return;
  nom = base_ + std::to_string(i) + (acceleration ? "A.txt" : "V.txt");
  f_.fichiers.push_back({nom, std::move(contenu)});
}

std::string TecrivainFigure::modele(const TCourbe& c, int m, double ey, int echantillons,
                                     const std::string& C) {
  const Tmodele* mod = nullptr;
  const int n = std::abs(c.IndexModele);
  // The parameters graph draws its own laws, over the pages.
  const auto& lois = g_.grapheParam ? (c.IndexModele > 0 ? modelesGlb : modelesSimulationGlb)
                                    : (c.IndexModele > 0 ? modeles : modelesSimulation);
  if (n <= MaxModeles) mod = lois[static_cast<std::size_t>(n)];
  if (!mod) return {};
  // The law works in the units of its fit: x of the axis times the axis's
  // scale and x's factor into those units; its value over y's factor.
  const double fx = ex_ * mod->CoeffSIX;
  std::string E = expressionLatex(*mod, fx == 1 ? std::string() : "*" + facteurPgf(fx));
  if (E.empty()) return {};
  const Tmonde& w0 = g_.monde[0];
  const Tmonde& wm = g_.monde[static_cast<std::size_t>(m)];
  if (mod->CoeffSI != 1 && mod->CoeffSI != 0) E = "(" + E + ")*" + facteurPgf(1 / mod->CoeffSI);
  if (wm.Graduation == gdB) E = "20*log10(" + E + ")";
  if (ey != 1) E = "(" + E + ")*" + facteurPgf(1 / ey);
  if (wm.Graduation == gInv) E = "1/(" + E + ")";
  // Domain: the abscissas of the curve's ends, in axis units.
  const int taille = static_cast<int>(c.valX.size());
  const int debut = std::max(c.DebutC, 0);
  const int fin = std::min(c.finC < 0 ? taille - 1 : c.finC, taille - 1);
  double a = std::numeric_limits<double>::infinity(), b = -a;
  for (int j = debut; j <= fin; ++j) {
    const double x = c.valX[static_cast<std::size_t>(j)] / ex_;
    if (!std::isfinite(x) || (w0.Graduation == gLog && x <= 0) || (w0.Graduation == gInv && x == 0))
      continue;
    a = std::min(a, x);
    b = std::max(b, x);
  }
  if (!(a < b)) return {};
  const std::string debutLigne = "\\addplot[domain=" + nombre(a) + ":" + nombre(b) + "," +
                                 C + ",samples=" +
                                 std::to_string(std::max(echantillons, 2)) + "]";
  // An inverse abscissa takes the reciprocal of x as coordinate.
  if (w0.Graduation == gInv) return debutLigne + "({1/x},{" + E + "});";
  return debutLigne + "{" + E + "};";
}

}  // namespace

std::vector<int> IndicesParColonnes(const TVecteur& xs, const TVecteur& ys, int debut, int fin, double mini,
                                    double maxi, int colonnes, int plafond) {
  std::vector<int> r;
  fin = std::min(fin, static_cast<int>(std::min(xs.size(), ys.size())) - 1);
  debut = std::max(debut, 0);
  if (fin < debut) return r;
  auto valide = [&](int j) {
    return std::isfinite(xs[static_cast<std::size_t>(j)]) && std::isfinite(ys[static_cast<std::size_t>(j)]);
  };
  // Columns over the axis's range, else over the curve's own abscissas.
  if (!(std::isfinite(mini) && std::isfinite(maxi) && mini < maxi)) {
    mini = std::numeric_limits<double>::infinity();
    maxi = -mini;
    for (int j = debut; j <= fin; ++j)
      if (valide(j)) {
        mini = std::min(mini, xs[static_cast<std::size_t>(j)]);
        maxi = std::max(maxi, xs[static_cast<std::size_t>(j)]);
      }
    if (!(mini < maxi)) maxi = mini + 1;
  }
  TreductionColonnes reduction([&r](int j, int, double) { r.push_back(j); });
  for (int j = debut; j <= fin; ++j) {
    if (!valide(j)) {
      reduction.rompt();
      continue;
    }
    reduction.ajoute(j, ColonnePixel(xs[static_cast<std::size_t>(j)], mini, maxi, colonnes),
                     ys[static_cast<std::size_t>(j)]);
  }
  reduction.termine();
  // A curve whose abscissa goes to and fro across the columns at every
  // point keeps too many: one point in k then, its first and last kept.
  if (plafond >= 2 && static_cast<int>(r.size()) > plafond) {
    const std::size_t n = r.size(), k = (n - 2) / static_cast<std::size_t>(plafond - 2) + 1;
    std::vector<int> e;
    for (std::size_t i = 0; i + 1 < n; i += k) e.push_back(r[i]);
    e.push_back(r.back());
    r = std::move(e);
  }
  return r;
}

int ChiffresAxeLatex(const Tmonde& w, double f) {
  if (f == 0 || !std::isfinite(f)) f = 1;
  const double a = w.mini / f, b = w.maxi / f;
  if (!(std::isfinite(a) && std::isfinite(b)) || a == b) return 4;
  const double d = (b - a) / 1000;
  // One digit more than tells them apart, as the curves' points.
  const int n = ChiffresDistincts({a, a + d, b - d, b}, 4);
  return n > 4 ? std::min(n + 1, 17) : n;
}

std::string BaseFichiersLatex(const std::string& nomFichier, char suffixe) {
  const std::size_t barre = nomFichier.rfind('/');
  const std::string dossier = barre == std::string::npos ? std::string() : nomFichier.substr(0, barre + 1);
  std::string nom = barre == std::string::npos ? nomFichier : nomFichier.substr(barre + 1);
  const std::size_t point = nom.rfind('.');
  if (point != std::string::npos && point > 0) nom.erase(point);
  NettoieNom(nom);
  // Characters that LaTeX or pgfplots would read as commands in a file name.
  std::erase_if(nom, [](char c) {
    return std::string_view("\\%#$&^_{}[]~,;=\"").find(c) != std::string_view::npos;
  });
  return dossier + nom + suffixe;
}

bool FigureLatex(const TgrapheKor& g, const std::string& nomFichier, char suffixe,
                 TfigureLatex& figure) {
  figure = {};
  if (!g.grapheOK) return false;
  const std::string base = BaseFichiersLatex(nomFichier, suffixe);
  TecrivainFigure ecrivain(g, base, figure);
  figure.lignes.emplace_back();
  figure.lignes.emplace_back("\\begin{tikzpicture}");
  ecrivain.environnement(1);
  const bool monde2 = std::any_of(g.courbes.begin(), g.courbes.end(),
                                  [](const auto& c) { return c->iMondeC == 2; });
  if (monde2) ecrivain.environnement(2);
  figure.lignes.emplace_back("\\end{tikzpicture}");
  figure.lignes.emplace_back();
  return true;
}

bool VersLatex(const TgrapheKor& g, const std::string& nomFichier, char suffixe) {
  TfigureLatex figure;
  if (!FigureLatex(g, nomFichier, suffixe, figure)) return true;
  for (const TfichierLatex& f : figure.fichiers)
    if (!EcritFichierAtomique(f.nom, f.contenu)) {
      AfficheErreur("Impossible d'écrire le fichier " + f.nom);
      return false;
    }
  for (const std::string& l : figure.lignes) AjouteLigneLatex(l);
  return true;
}
