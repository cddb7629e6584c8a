#include "editing/pagescalculees.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {

std::size_t sz(int i) { return static_cast<std::size_t>(i); }

// A quantity outside the table that holds a compiled expression for one
// operation; freed with its trees.
class TexpressionProvisoire {
public:
  Tgrandeur* g = new Tgrandeur;
  ~TexpressionProvisoire() { LibereGrandeur(g); }
  bool compile(const std::string& texte, int& pos, int& lon) {
    g->init("", "", texte, Variable);
    return g->CompileG(pos, lon, 0) && g->fonct.calcul;
  }
};

// page(n) allowed while the object lives.
struct TpagesPermises {
  bool avant = fonctionPagePermise;
  TpagesPermises() { fonctionPagePermise = true; }
  ~TpagesPermises() { fonctionPagePermise = avant; }
};

// The iPage quantity reads v while the object lives (page(n) is entry n).
struct TliaisonIPage {
  Tgrandeur* ip = grandeurs[IndexIPage];
  TVecteur* avant = ip ? ip->valeur.ptr() : nullptr;
  explicit TliaisonIPage(TVecteur& v) {
    if (ip) ip->valeur.lie(v);
  }
  ~TliaisonIPage() {
    if (!ip) return;
    if (avant) ip->valeur.lie(*avant);
    else ip->valeur.delie();
  }
};

void recalculePageCalculee(Tpage& p) {
  if (calculsPage.RecalculP) calculsPage.RecalculP(p);
}

void marque(const Telement* e, std::array<bool, MaxPages + 1>& u) {
  // An explicit stack: trees may be deep.
  std::vector<const Telement*> pile{e};
  while (!pile.empty()) {
    const Telement* x = pile.back();
    pile.pop_back();
    if (!x) continue;
    switch (x->TypeElement) {
      case TCodeElement::Operateur:
        pile.push_back(x->OperG);
        pile.push_back(x->OperD);
        break;
      case TCodeElement::Fonction: pile.push_back(x->Operand); break;
      case TCodeElement::IfThenElse:
        pile.push_back(x->test);
        pile.push_back(x->positif);
        pile.push_back(x->negatif);
        break;
      case TCodeElement::PieceWise:
        pile.push_back(x->PWtest);
        pile.push_back(x->PWthen);
        pile.push_back(x->PWtestElse);
        break;
      case TCodeElement::FonctionGlb:
        if ((x->CodeFglb == TCodeFonctionGlb::FonctionPage || x->CodeFglb == TCodeFonctionGlb::grandeurPage) &&
            x->OperandGlb && x->OperandGlb->TypeElement == TCodeElement::Nombre) {
          const double n = std::round(x->OperandGlb->Valeur);
          if (n >= 1 && n <= NbrePages) u[sz(static_cast<int>(n))] = true;
        }
        pile.push_back(x->OperandGlb);
        break;
      default: break;
    }
  }
}

// The variables a computed page combines: the experimental variables but the common one.
std::vector<int> variablesCombinees() {
  std::vector<int> r;
  for (int k = 0; k < NbreVariabExp; ++k)
    if (indexVariabExp[sz(k)] != 0 && indexVariabExp[sz(k)] < MaxGrandeurs) r.push_back(indexVariabExp[sz(k)]);
  return r;
}

}  // namespace

// ---- Computed page -------------------------------------------------------------

double CombineValeurs(TcalculPage op, const double* v, int n) {
  if (n <= 0) return NaN;
  switch (op) {
    case TcalculPage::somme:
    case TcalculPage::moyenne: {
      double s = 0;
      for (int i = 0; i < n; ++i) s += v[i];
      return op == TcalculPage::somme ? s : s / n;
    }
    case TcalculPage::maximum:
    case TcalculPage::minimum: {
      double r = NaN;
      for (int i = 0; i < n; ++i) {
        if (std::isnan(v[i])) continue;
        if (std::isnan(r) || (op == TcalculPage::maximum ? v[i] > r : v[i] < r)) r = v[i];
      }
      return r;
    }
    case TcalculPage::ecartType: {
      if (n < 2) return NaN;
      double s = 0;
      for (int i = 0; i < n; ++i) s += v[i];
      const double m = s / n;
      double e = 0;
      for (int i = 0; i < n; ++i) e += (v[i] - m) * (v[i] - m);
      return std::sqrt(e / (n - 1));
    }
    case TcalculPage::autres: break;
  }
  return NaN;
}

void MarquePagesUtilisees(const Telement* e, std::array<bool, MaxPages + 1>& utilisee) { marque(e, utilisee); }

double InterpoleLineaire(const TVecteur& x, const TVecteur& y, int n, int i, double xk) {
  if (n <= 0) return NaN;
  if (i <= 0) return y[0];
  if (i >= n) return y[sz(n - 1)];
  const double dx = x[sz(i)] - x[sz(i - 1)];
  if (dx == 0) return y[sz(i)];
  return y[sz(i)] + (xk - x[sz(i)]) * (y[sz(i)] - y[sz(i - 1)]) / dx;
}

TcalculPageResultat CalculePage(TcalculPage op, const std::string& expression) {
  TcalculPageResultat r;
  TpagesPermises permises;
  std::array<bool, MaxPages + 1> utilisee{};
  TexpressionProvisoire expr;
  if (op == TcalculPage::autres) {
    if (!expr.compile(expression, r.posErreur, r.longErreur)) {
      AfficheErreur(messageErreurCompile.empty() ? "Expression vide" : messageErreurCompile);
      r.etat = TresultatCalculPage::erreurExpression;
      return r;
    }
    marque(expr.g->fonct.calcul, utilisee);
  } else {
    for (int p = 1; p <= NbrePages; ++p) utilisee[sz(p)] = pages[p] && pages[p]->Experimentale;
  }
  // Pages without points take no part: they have no abscissa.
  std::vector<int> pagesUtilisees;
  for (int p = 1; p <= NbrePages; ++p)
    if (utilisee[sz(p)] && pages[p] && pages[p]->nmes() > 0) pagesUtilisees.push_back(p);
  int derniere = 0;
  for (int p : pagesUtilisees) {
    pages[p]->Tri();
    derniere = p;
  }
  // Common range.
  double bas = -1e36, haut = 1e36;
  for (int p : pagesUtilisees) {
    const TVecteur& x = pages[p]->ValeurVar[0];
    bas = std::max(bas, x[0]);
    haut = std::min(haut, x[sz(pages[p]->nmes() - 1)]);
  }
  if (bas > haut) {
    AfficheErreur(messagePasDeZoneCommune);
    r.etat = TresultatCalculPage::pasDeZone;
    return r;
  }
  // Common abscissas: those of the first page used within the range.
  TVecteur abscisses;
  const int nUtilisees = static_cast<int>(pagesUtilisees.size());
  std::vector<std::vector<int>> indices(sz(nUtilisees));
  if (nUtilisees > 0) {
    const Tpage& F = *pages[pagesUtilisees[0]];
    for (int i = 0; i < F.nmes(); ++i) {
      const double x = F.ValeurVar[0][sz(i)];
      if (x >= bas && x <= haut) abscisses.push_back(x);
    }
    for (int u = 0; u < nUtilisees; ++u) {
      const Tpage& P = *pages[pagesUtilisees[sz(u)]];
      const TVecteur& x = P.ValeurVar[0];
      std::vector<int>& idx = indices[sz(u)];
      idx.resize(abscisses.size());
      int i = 0;
      for (std::size_t k = 0; k < abscisses.size(); ++k) {
        while (i < P.nmes() && x[sz(i)] < abscisses[k]) ++i;
        idx[k] = i;
      }
    }
  }
  const std::vector<int> variables = variablesCombinees();
  std::vector<TVecteur> resultats(variables.size(), TVecteur(abscisses.size(), NaN));
  TVecteur valeursPage(MaxPages + 1, NaN);
  TliaisonIPage liaison(valeursPage);
  std::vector<double> v(sz(nUtilisees));
  for (std::size_t q = 0; q < variables.size(); ++q) {
    const int g = variables[q];
    for (std::size_t k = 0; k < abscisses.size(); ++k) {
      for (int u = 0; u < nUtilisees; ++u) {
        Tpage& P = *pages[pagesUtilisees[sz(u)]];
        v[sz(u)] = InterpoleLineaire(P.ValeurVar[0], P.ValeurVar[sz(g)], P.nmes(), indices[sz(u)][k], abscisses[k]);
        P.ValeurCourante[sz(g)] = v[sz(u)];
        valeursPage[sz(pagesUtilisees[sz(u)])] = v[sz(u)];
      }
      resultats[q][k] = op == TcalculPage::autres ? CalculElement(expr.g->fonct.calcul)
                                                  : CombineValeurs(op, v.data(), nUtilisees);
    }
  }
  if (!AjoutePage()) {
    r.etat = TresultatCalculPage::pagesPleines;
    return r;
  }
  Tpage& Q = *pages[NbrePages];
  Q.Experimentale = false;
  Q.setNmes(static_cast<int>(abscisses.size()));
  std::copy(abscisses.begin(), abscisses.end(), Q.ValeurVar[0].begin());
  for (std::size_t q = 0; q < variables.size(); ++q)
    std::copy(resultats[q].begin(), resultats[q].end(), Q.ValeurVar[sz(variables[q])].begin());
  Q.CommentaireP = op == TcalculPage::autres
                       ? expression
                       : std::string(itemsCalculPage[static_cast<int>(op)]) + "(1.." + std::to_string(derniere) + ")";
  recalculePageCalculee(Q);
  NotifieMaj(MajAjoutPage);
  return r;
}

// ---- Point count of a page -------------------------------------------------------

std::vector<int> GrandeursReechantillonnees() {
  std::vector<int> r;
  for (int k = 0; k < NbreGrandeurs; ++k)
    if (grandeurs[k] && grandeurs[k]->genreG == Variable && grandeurs[k]->fonct.genreC == g_experimentale)
      r.push_back(k);
  return r;
}

namespace {

// The text variables of the document.
std::vector<int> variablesTexte() {
  std::vector<int> r;
  for (int k = 0; k < NbreGrandeurs; ++k)
    if (grandeurs[k] && grandeurs[k]->genreG == Variable && grandeurs[k]->fonct.genreC == g_texte) r.push_back(k);
  return r;
}

// Rows debut..fin of every column of the page emptied (NaN): what the rows
// gone held never shows past the new last row, the table's entry row
// included.
void videLignes(Tpage& p, int debut, int fin) {
  for (int g = 0; g < NbreSlots; ++g)
    for (TVecteur* v : {&p.ValeurVar[sz(g)], &p.IncertVar[sz(g)]})
      for (int r = std::max(debut, 0); r <= fin && sz(r) < v->size(); ++r) (*v)[sz(r)] = NaN;
  for (int m = 1; m <= MaxModeles; ++m)
    if (p.valeurTheorique(m)) {
      TVecteur& v = p.valeurTheoriqueEcrite(m);
      for (int r = std::max(debut, 0); r <= fin && sz(r) < v.size(); ++r) v[sz(r)] = NaN;
    }
}

// The rows of `garde` become rows 0, 1, 2... of every resampled quantity
// (values and uncertainties) and of every text variable.
void gardeLignes(Tpage& p, const std::vector<int>& garde) {
  const int ancien = p.nmes();
  for (int g : variablesTexte()) {
    std::vector<std::string> textes;
    textes.reserve(garde.size());
    for (int r : garde) textes.push_back(p.getTexteVar(g, r));
    if (TlisteTexte* l = p.TexteVar(g)) l->clear();
    for (std::size_t j = 0; j < textes.size(); ++j) p.setTexteVar(g, static_cast<int>(j), textes[j]);
  }
  for (int g : GrandeursReechantillonnees()) {
    TVecteur& v = p.ValeurVar[sz(g)];
    for (std::size_t j = 0; j < garde.size(); ++j) v[j] = v[sz(garde[j])];
    if (p.incertitude(g)) {
      TVecteur& u = p.incertitudeEcrite(g);
      for (std::size_t j = 0; j < garde.size(); ++j) u[j] = u[sz(garde[j])];
    }
  }
  p.setNmes(static_cast<int>(garde.size()));
  videLignes(p, p.nmes(), ancien);
}

}  // namespace

void DecimeUnSurN(Tpage& p, int N) {
  if (N < 2) return;
  std::vector<int> garde;
  const int n = p.nmes() / N;
  for (int j = 0; j < n; ++j) garde.push_back(N * j);
  gardeLignes(p, garde);
}

namespace {

// The second derivatives of the natural cubic spline through the points
// (x[i], v[i]), i = a..b, x[i] = noeud(i): M[a] = M[b] = 0 and
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1]
//   = 6 ((v[i+1] - v[i]) / h[i] - (v[i] - v[i-1]) / h[i-1]).
template <class Noeud>
void derivees2Spline(const TVecteur& v, std::size_t a, std::size_t b, Noeud noeud, TVecteur& M) {
  M[a] = M[b] = 0;
  if (b < a + 2) return;
  const std::size_t n = b - a - 1;  // inner rows
  std::vector<double> c(n), d(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = a + 1 + k;
    const double h0 = noeud(i) - noeud(i - 1), h1 = noeud(i + 1) - noeud(i);
    const double r = 6 * ((v[i + 1] - v[i]) / h1 - (v[i] - v[i - 1]) / h0);
    const double diag = 2 * (h0 + h1) - (k > 0 ? h0 * c[k - 1] : 0);
    c[k] = h1 / diag;
    d[k] = (r - (k > 0 ? h0 * d[k - 1] : 0)) / diag;
  }
  M[a + n] = d[n - 1];
  for (std::size_t k = n - 1; k-- > 0;) M[a + 1 + k] = d[k] - c[k] * M[a + 2 + k];
}

// Where a new row lies among the old ones: old row j and the fraction f of
// the way to row j + 1.
struct Tplace {
  std::size_t j = 0;
  double f = 0;
};

// The chosen quantity's old values when they run strictly one way, every
// one a number, from one value to another: it can be put on a regular step.
bool monotone(const TVecteur& x, int n) {
  if (n < 2 || !std::isfinite(x[0]) || !std::isfinite(x[sz(n - 1)]) || x[0] == x[sz(n - 1)]) return false;
  const double s = x[sz(n - 1)] > x[0] ? 1 : -1;
  for (int i = 1; i < n; ++i)
    if (!std::isfinite(x[sz(i)]) || !(s * (x[sz(i)] - x[sz(i - 1)]) > 0)) return false;
  return true;
}

}  // namespace

void ReechantillonnePage(Tpage& p, int nouveau) {
  const int ancien = p.nmes();
  nouveau = std::min(nouveau, MaxPoints);
  if (ancien < 2 || nouveau < 2 || nouveau == ancien || NbreGrandeurs < 1) return;
  const bool plus = nouveau > ancien;
  const std::vector<int> quantites = GrandeursReechantillonnees();
  // The quantity the dialog names ("Rééchantillonnage selon"): the first
  // variable.
  const int choisie = NbreVariab > 0 ? indexVariab[0] : 0;
  const bool resamplee = std::find(quantites.begin(), quantites.end(), choisie) != quantites.end();
  const TVecteur x(p.ValeurVar[sz(choisie)].begin(), p.ValeurVar[sz(choisie)].begin() + ancien);
  // On the chosen quantity's regular step when its values allow it, else at
  // equal steps of the rows; every quantity at the same places.
  const bool selonX = resamplee && monotone(x, ancien);
  std::vector<Tplace> places(sz(nouveau));
  std::vector<double> cibles(sz(nouveau), NaN);
  if (selonX) {
    const double x0 = x[0], xn = x[sz(ancien - 1)], s = xn > x0 ? 1 : -1;
    std::size_t j = 0;
    for (int m = 0; m < nouveau; ++m) {
      const double c = m == nouveau - 1 ? xn : x0 + (xn - x0) * m / (nouveau - 1);
      while (j + 1 < sz(ancien) && s * x[j + 1] <= s * c) ++j;
      cibles[sz(m)] = c;
      places[sz(m)] = {j, j + 1 < sz(ancien) ? (c - x[j]) / (x[j + 1] - x[j]) : 0};
    }
  } else {
    // Row m lies at place m·(ancien-1)/(nouveau-1) of the old rows.
    const long long num = ancien - 1, den = nouveau - 1;
    for (long long m = 0; m < nouveau; ++m) {
      const long long q = m * num;
      places[sz(static_cast<int>(m))] = {static_cast<std::size_t>(q / den),
                                         static_cast<double>(q % den) / static_cast<double>(den)};
    }
  }
  const auto noeud = [&](std::size_t i) { return selonX ? x[i] : static_cast<double>(i); };
  // Each text variable: the text of the old row nearest each new row.
  for (int g : variablesTexte()) {
    std::vector<std::string> textes;
    textes.reserve(sz(nouveau));
    for (const Tplace& pl : places) textes.push_back(p.getTexteVar(g, static_cast<int>(pl.j + (pl.f >= 0.5 ? 1 : 0))));
    if (TlisteTexte* l = p.TexteVar(g)) l->clear();
    for (std::size_t j = 0; j < textes.size(); ++j) p.setTexteVar(g, static_cast<int>(j), textes[j]);
  }
  std::vector<std::pair<int, TVecteur>> anciennes, incertitudes;
  for (int g : quantites) {
    anciennes.emplace_back(g, TVecteur(p.ValeurVar[sz(g)].begin(), p.ValeurVar[sz(g)].begin() + ancien));
    if (const TVecteur* u = p.incertitude(g); u && !plus && u->size() >= sz(ancien))
      incertitudes.emplace_back(g, TVecteur(u->begin(), u->begin() + ancien));
  }
  p.setNmes(nouveau);
  // The straight segment between the two rows around the place.
  const auto lineaire = [&](const TVecteur& v, TVecteur& nv) {
    for (int m = 0; m < nouveau; ++m) {
      const Tplace& pl = places[sz(m)];
      nv[sz(m)] = pl.f == 0 ? v[pl.j] : v[pl.j] + (v[pl.j + 1] - v[pl.j]) * pl.f;
    }
  };
  TVecteur M(sz(ancien));
  for (auto& [g, v] : anciennes) {
    TVecteur& nv = p.ValeurVar[sz(g)];
    if (g == choisie) {
      // On its regular step, or between its rows (equal steps stay equal).
      if (selonX)
        std::copy(cibles.begin(), cibles.end(), nv.begin());
      else
        lineaire(v, nv);
      continue;
    }
    // Every other quantity, rows coming or going: the natural cubic spline
    // through each run of rows holding numbers, against the chosen quantity
    // (a straight line stays one, a quantity proportional to another stays
    // so); a place next to a missing value is missing.
    std::fill(M.begin(), M.end(), NaN);
    for (std::size_t a = 0; a < sz(ancien);) {
      if (!std::isfinite(v[a])) {
        ++a;
        continue;
      }
      std::size_t b = a;
      while (b + 1 < sz(ancien) && std::isfinite(v[b + 1])) ++b;
      derivees2Spline(v, a, b, noeud, M);
      a = b + 1;
    }
    for (int m = 0; m < nouveau; ++m) {
      const Tplace& pl = places[sz(m)];
      double r;
      if (pl.f == 0) {
        r = v[pl.j];
      } else {
        const double f = pl.f, e = 1 - f, h = noeud(pl.j + 1) - noeud(pl.j);
        r = e * v[pl.j] + f * v[pl.j + 1] + h * h * ((e * e * e - e) * M[pl.j] + (f * f * f - f) * M[pl.j + 1]) / 6;
      }
      nv[sz(m)] = r;
    }
  }
  // Uncertainties: between the rows' own when rows go; those of the old rows
  // do not belong to new rows between them.
  for (int g : quantites) p.IncertVar[sz(g)].clear();
  for (auto& [g, u] : incertitudes) lineaire(u, p.incertitudeEcrite(g));
  if (!plus) videLignes(p, nouveau, ancien);
}

int LigneReechantillonnee(int ligne, int ancien, int nouveau, int unSurN, bool debut) {
  if (ancien < 1 || nouveau < 1) return 0;
  double place;
  if (unSurN > 1 && nouveau < ancien) place = static_cast<double>(ligne) / unSurN;
  else if (ancien < 2 || nouveau < 2) place = 0;
  else place = static_cast<double>(ligne) * (nouveau - 1) / (ancien - 1);
  // A small margin: a row on the bound's place stays inside.
  const int r = static_cast<int>(debut ? std::ceil(place - 1e-9) : std::floor(place + 1e-9));
  return std::clamp(r, 0, nouveau - 1);
}

void ChangeNombrePoints(Tpage& p, int nouveau, int unSurN) {
  nouveau = std::min(nouveau, MaxPoints);
  const int ancien = p.nmes();
  const bool unSur = nouveau < ancien && unSurN > 1;
  if (unSur) DecimeUnSurN(p, unSurN);
  else ReechantillonnePage(p, nouveau);
  if (p.nmes() == ancien) return;
  // Each model's fit range covers the same stretch of the abscissa, on the
  // rows the page has there; the points left out were rows that are gone.
  for (std::size_t m = 1; m < p.Debut.size(); ++m) {
    if (p.Fin[m] < p.Debut[m]) continue;  // no range set yet
    p.Debut[m] = LigneReechantillonnee(p.Debut[m], ancien, p.nmes(), unSur ? unSurN : 0, true);
    p.Fin[m] = std::max(p.Debut[m], LigneReechantillonnee(p.Fin[m], ancien, p.nmes(), unSur ? unSurN : 0, false));
  }
  // The Fourier span too.
  if (p.finFFT > p.debutFFT) {
    p.debutFFT = LigneReechantillonnee(p.debutFFT, ancien, p.nmes(), unSur ? unSurN : 0, true);
    p.finFFT = std::max(p.debutFFT, LigneReechantillonnee(p.finFFT, ancien, p.nmes(), unSur ? unSurN : 0, false));
  }
  p.ResetPointActif();
}

int PasNombrePoints(int n, bool haut) {
  int p = 1;
  if (haut) {
    while (p < n && p < MaxPoints) p *= 2;
    if (p == n) p *= 2;
    return std::min(p, MaxPoints);
  }
  while (p * 2 <= n) p *= 2;
  if (p == n) p /= 2;
  return std::max(p, 16);
}

// ---- Copy of a page -------------------------------------------------------------

TcopieResultat CopiePage(const TcopiePage& c) {
  TcopieResultat r;
  if (!PageNumero(c.source) || NbreVariab < 1) return r;
  TexpressionProvisoire X, Y;
  if (!X.compile(c.expressionX, r.posErreur, r.longErreur)) {
    AfficheErreur(messageErreurCompile.empty() ? "Expression vide" : messageErreurCompile);
    r.etat = TresultatCopie::erreurX;
    return r;
  }
  // A document of one variable has no second expression.
  if (NbreVariab > 1 && !Y.compile(c.expressionY, r.posErreur, r.longErreur)) {
    AfficheErreur(messageErreurCompile.empty() ? "Expression vide" : messageErreurCompile);
    r.etat = TresultatCopie::erreurY;
    return r;
  }
  const int ix = indexVariab[0];
  const int iy = NbreVariab > 1 ? indexVariab[1] : GrandeurInconnue;
  const std::string labelX = grandeurs[ix]->nom + "=";
  const std::string labelY = iy < MaxGrandeurs ? grandeurs[iy]->nom + "=" : std::string();
  const std::vector<int> autres = GrandeursReechantillonnees();
  Tpage* S = pages[c.source];
  for (int n = 0; n < c.nbrePages; ++n) {
    if (!AjoutePage()) {
      r.etat = TresultatCopie::pagesPleines;
      return r;
    }
    Tpage& Q = *pages[NbrePages];
    if (&Q == S) break;  // the source was an empty last page, reused
    pageCourante = c.source;
    Q.setNmes(S->nmes());
    S->AffecteVariableP(false);
    S->AffecteConstParam(false);
    for (int k = 0; k < S->nmes(); ++k) {
      AffecteLigne(k);
      const double vx = CalculElement(X.g->fonct.calcul);
      const double vy = iy < MaxGrandeurs ? CalculElement(Y.g->fonct.calcul) : NaN;
      for (int g : autres) Q.ValeurVar[sz(g)][sz(k)] = S->ValeurVar[sz(g)][sz(k)];
      Q.ValeurVar[sz(ix)][sz(k)] = vx;
      if (iy < MaxGrandeurs) Q.ValeurVar[sz(iy)][sz(k)] = vy;
    }
    // The texts and the uncertainties given row by row come along (not
    // those of the two variables computed again).
    for (int g : variablesTexte())
      for (int k = 0; k < S->nmes(); ++k) Q.setTexteVar(g, k, S->getTexteVar(g, k));
    for (int g : autres)
      if (g != ix && g != iy && S->incertitude(g))
        for (int k = 0; k < S->nmes(); ++k) Q.setIncertPoint(g, k, S->incertPoint(g, k));
    if (UniteSI)
      for (int g : {ix, iy})
        if (g < MaxGrandeurs && grandeurs[g]->UniteImposee && grandeurs[g]->coeffSI != 1)
          for (int k = 0; k < Q.nmes(); ++k) Q.ValeurVar[sz(g)][sz(k)] /= grandeurs[g]->coeffSI;
    for (int k = 0; k < NbreConst; ++k) {
      const std::size_t g = indexConst[sz(k)];
      Q.ValeurConst[g] = S->ValeurConst[g];
    }
    for (int k = 0; k < NbreConstTexte; ++k) {
      const std::size_t g = indexConstTexte[sz(k)];
      Q.TexteConst[g] = S->TexteConst[g];
    }
    // Each model keeps its fit range and the points it leaves out; other
    // points keep the range over the same stretch of the abscissa.
    Q.Debut = S->Debut;
    Q.Fin = S->Fin;
    for (int k = 0; k < Q.nmes(); ++k) Q.setPointActif(k, S->getPointActif(k));
    // The copy's fit starts from the copied page's parameters, not from
    // those of the page it comes after (another measurement).
    Q.ValeurParam = S->ValeurParam;
    if (c.nouveauNmes > 0) ChangeNombrePoints(Q, c.nouveauNmes, c.unSurN);
    recalculePageCalculee(Q);
    Q.CommentaireP = "Recopie de la page" + std::to_string(c.source) + " : " + labelX + c.expressionX + " " +
                     labelY + c.expressionY;
    ++r.pagesCreees;
  }
  pageCourante = NbrePages;
  NotifieMaj(MajAjoutPage);
  return r;
}

// ---- Distribution ---------------------------------------------------------------

bool DistribuePages(std::vector<bool> gardee) {
  std::vector<std::string> noms;
  for (int k = 0; k < NbreVariabExp; ++k) noms.push_back(grandeurs[indexVariabExp[sz(k)]]->nom);
  gardee.resize(noms.size(), false);
  if (noms.empty()) return false;
  if (std::none_of(gardee.begin(), gardee.end(), [](bool b) { return b; })) gardee[0] = true;
  std::vector<std::string> distribuees, gardees;
  for (std::size_t k = 0; k < noms.size(); ++k) (gardee[k] ? gardees : distribuees).push_back(noms[k]);
  // Nothing to distribute: every source page would only be deleted.
  if (distribuees.empty()) return false;
  const int xxx = AjouteExperimentale(nomColonneDistribuee, Variable);
  if (xxx >= MaxGrandeurs) return false;
  const int sources = NbrePages;
  for (int s = 0; s < sources; ++s) {
    for (const std::string& u : distribuees) {
      Tpage* F = pages[1];
      if (!AjoutePage()) return false;
      Tpage& Q = *pages[NbrePages];
      Q.setNmes(F->nmes());
      for (const std::string& n : gardees) {
        const int g = IndexNom(n);
        std::copy_n(F->ValeurVar[sz(g)].begin(), F->nmes(), Q.ValeurVar[sz(g)].begin());
      }
      std::copy_n(F->ValeurVar[sz(IndexNom(u))].begin(), F->nmes(), Q.ValeurVar[sz(xxx)].begin());
      Q.CommentaireP = F->CommentaireP + " grandeur=" + u;
      for (int k = 0; k < NbreConst; ++k) {
        const std::size_t g = indexConst[sz(k)];
        Q.ValeurConst[g] = F->ValeurConst[g];
      }
    }
    SupprimePage(1, false);
  }
  for (const std::string& u : distribuees)
    if (u != nomColonneDistribuee) SupprimeGrandeur(IndexNom(u));
  pageCourante = std::min(std::max(pageCourante, 1), NbrePages);
  // The windows drop the deleted quantities (and show XXX) before the pages.
  NotifieMaj(MajGrandeur);
  NotifieMaj(MajAjoutPage);
  return true;
}
