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

// The interpolation kernel: 33 terms of sinc under a Hann window.
constexpr int DemiNoyau = 16;
constexpr int TermesNoyau = 2 * DemiNoyau + 1;

// Weights of the terms j = -16..16 for a point t (|t| <= 1/2) after the
// nearest old point: sinc((t - j) pi) * (1 + cos((t - j) pi / 17)) / 2.
void PoidsNoyau(double t, double* poids) {
  constexpr double L = DemiNoyau + 1;
  // sin((t - j) pi) = (-1)^j sin(t pi): one sine for the 33 terms.
  const double s = std::sin(t * PI);
  for (int j = -DemiNoyau; j <= DemiNoyau; ++j) {
    const double x = (t - j) * PI;
    const double sinc = std::fabs(x) <= 1e-6 ? 1.0 : ((j & 1) ? -s : s) / x;
    poids[j + DemiNoyau] = sinc * (0.5 + 0.5 * std::cos(x / L));
  }
}

// The rows of `garde` become rows 0, 1, 2... of every resampled quantity
// (values and uncertainties).
void gardeLignes(Tpage& p, const std::vector<int>& garde) {
  for (int g : GrandeursReechantillonnees()) {
    TVecteur& v = p.ValeurVar[sz(g)];
    for (std::size_t j = 0; j < garde.size(); ++j) v[j] = v[sz(garde[j])];
    if (p.incertitude(g)) {
      TVecteur& u = p.incertitudeEcrite(g);
      for (std::size_t j = 0; j < garde.size(); ++j) u[j] = u[sz(garde[j])];
    }
  }
  p.setNmes(static_cast<int>(garde.size()));
}

}  // namespace

void DecimeUnSurN(Tpage& p, int N) {
  if (N < 2) return;
  std::vector<int> garde;
  const int n = p.nmes() / N;
  for (int j = 0; j < n; ++j) garde.push_back(N * j);
  gardeLignes(p, garde);
}

void DecimePage(Tpage& p, int nouveau) {
  const int ancien = p.nmes();
  if (nouveau < 1 || nouveau >= ancien) return;
  const int pas = ancien / nouveau + 1;
  std::vector<int> garde{0};
  for (int i = pas; i <= ancien - pas; i += pas) garde.push_back(i);
  garde.push_back(ancien - 1);
  gardeLignes(p, garde);
}

void SurechantillonnePage(Tpage& p, int nouveau) {
  const int ancien = p.nmes();
  if (ancien < 1 || NbreGrandeurs < 1) return;
  nouveau = std::min(nouveau, MaxPoints);
  const double r = static_cast<double>(nouveau) / ancien;
  const int f = std::max(1, static_cast<int>(std::floor(r)));
  const int M = static_cast<int>(std::min<long long>(1LL + static_cast<long long>(ancien) * f, MaxPoints));
  const std::vector<int> quantites = GrandeursReechantillonnees();
  // Copies of the old values.
  std::vector<std::pair<int, TVecteur>> anciennes;
  for (int g : quantites) anciennes.emplace_back(g, TVecteur(p.ValeurVar[sz(g)].begin(), p.ValeurVar[sz(g)].begin() + ancien));
  p.setNmes(M);
  // Point m >= 1 lies k / r of an old step after old point j: the abscissa
  // and the interpolated values use that same place (index space).
  {
    const TVecteur x(p.ValeurVar[0].begin(), p.ValeurVar[0].begin() + ancien);
    TVecteur& nx = p.ValeurVar[0];
    nx[0] = x[0];
    const double a = ancien >= 2 ? x[sz(ancien - 1)] - x[sz(ancien - 2)] : 1.0;
    for (int m = 1; m < M; ++m) {
      const int j = (m - 1) / f, k = (m - 1) % f + 1;
      const double pas = j + 1 < ancien ? x[sz(j + 1)] - x[sz(j)] : a;
      nx[sz(m)] = x[sz(j)] + k * pas / r;
    }
  }
  // The 33 weights depend only on the place within an old step, which
  // depends only on k: one table per k when f is not too large.
  std::vector<double> tablePoids;
  std::vector<int> decalage;
  const bool table = f <= 4096;
  if (table) {
    tablePoids.resize(sz((f + 1) * TermesNoyau));
    decalage.resize(sz(f + 1));
    for (int k = 0; k <= f; ++k) {
      const double place = k / r;
      decalage[sz(k)] = static_cast<int>(std::round(place));
      PoidsNoyau(place - decalage[sz(k)], &tablePoids[sz(k * TermesNoyau)]);
    }
  }
  std::array<double, TermesNoyau> poidsPoint{};
  int interpolees = 0;
  for (auto& [g, v] : anciennes) {
    if (g == 0) continue;
    TVecteur& nv = p.ValeurVar[sz(g)];
    if (interpolees >= 6) {
      // Beyond six quantities nothing is interpolated: the new rows are
      // marked missing rather than left holding rows of other places.
      for (int m = 0; m < M; ++m) nv[sz(m)] = NaN;
      continue;
    }
    ++interpolees;
    const double* w0 = v.data();
    // Point m >= 1 is k = (m - 1) % f + 1 places after old point (m - 1) / f.
    for (int m = 0, j = 0, k = 0; m < M; ++m) {
      if (m > 0 && ++k > f) {
        k = 1;
        ++j;
      }
      int c;
      const double* poids;
      if (table) {
        c = j + decalage[sz(k)];
        poids = &tablePoids[sz(k * TermesNoyau)];
      } else {
        const double pos = j + k / r;
        c = static_cast<int>(std::round(pos));
        PoidsNoyau(pos - c, poidsPoint.data());
        poids = poidsPoint.data();
      }
      double somme = 0;
      if (c - DemiNoyau >= 0 && c + DemiNoyau < ancien) {
        // Four partial sums: independent chains the processor runs side by side.
        const double* x = w0 + (c - DemiNoyau);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int q = 0; q + 3 < TermesNoyau; q += 4) {
          s0 += x[q] * poids[q];
          s1 += x[q + 1] * poids[q + 1];
          s2 += x[q + 2] * poids[q + 2];
          s3 += x[q + 3] * poids[q + 3];
        }
        somme = (s0 + s1) + (s2 + s3) + x[TermesNoyau - 1] * poids[TermesNoyau - 1];
      } else {
        for (int q = 0; q < TermesNoyau; ++q) {
          const int i = c + q - DemiNoyau;
          if (i < 0) continue;
          if (i >= ancien) break;
          somme += w0[i] * poids[q];
        }
      }
      nv[sz(m)] = somme;
    }
  }
  // Uncertainties of the old rows do not belong to the new ones.
  for (int g : quantites) p.IncertVar[sz(g)].clear();
}

void ChangeNombrePoints(Tpage& p, int nouveau, int unSurN, bool egalAussi) {
  nouveau = std::min(nouveau, MaxPoints);
  if (nouveau < p.nmes()) {
    if (unSurN > 1) DecimeUnSurN(p, unSurN);
    else DecimePage(p, nouveau);
  } else if (nouveau > p.nmes() || egalAussi) {
    SurechantillonnePage(p, nouveau);
  }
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
  if (!Y.compile(c.expressionY, r.posErreur, r.longErreur)) {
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
      const double vy = CalculElement(Y.g->fonct.calcul);
      for (int g : autres) Q.ValeurVar[sz(g)][sz(k)] = S->ValeurVar[sz(g)][sz(k)];
      Q.ValeurVar[sz(ix)][sz(k)] = vx;
      if (iy < MaxGrandeurs) Q.ValeurVar[sz(iy)][sz(k)] = vy;
    }
    if (UniteSI)
      for (int g : {ix, iy})
        if (g < MaxGrandeurs && grandeurs[g]->UniteImposee && grandeurs[g]->coeffSI != 1)
          for (int k = 0; k < Q.nmes(); ++k) Q.ValeurVar[sz(g)][sz(k)] /= grandeurs[g]->coeffSI;
    for (int k = 0; k < NbreConst; ++k) {
      const std::size_t g = indexConst[sz(k)];
      Q.ValeurConst[g] = S->ValeurConst[g];
    }
    if (c.nouveauNmes > 0) ChangeNombrePoints(Q, c.nouveauNmes, c.unSurN, false);
    // Same points: each model keeps its fit range and the points it leaves out.
    if (Q.nmes() == S->nmes()) {
      Q.Debut = S->Debut;
      Q.Fin = S->Fin;
      for (int k = 0; k < Q.nmes(); ++k) Q.setPointActif(k, S->getPointActif(k));
    }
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
