#include "computation/recalcul.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "document/arbre.h"
#include "document/evaluateur.h"
#include "document/evaluationblocs.h"
#include "document/grandeur.h"
#include "document/incertitude.h"
#include "document/modeles.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "computation/servicesmoteur.h"
#include "computation/signaux.h"
#include "computation/fourierpage.h"
#include "computation/systdiff.h"
#include "document/textemodele.h"
#include "computation/valeursglobales.h"
#include "numeric/entier.h"
#include "numeric/filtres.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

// Shared body of calcColonneP; avecIncertitude: the row-by-row family also
// computes each row's uncertainty (RecalculP computes them at the end).
static void calcColonnePInterne(Tpage& p, int index, bool lisse, bool avecIncertitude);

namespace {

using E = TCodeElement;

std::size_t taille(int n) { return static_cast<std::size_t>(n); }

// First n entries of v := NaN (as many as v holds).
void remplitNaN(TVecteur& v, int n) {
  std::fill_n(v.begin(), std::min(v.size(), taille(std::max(n, 0))), NaN);
}

bool estFonctionGlb(const Telement* e) { return e && e->TypeElement == E::FonctionGlb; }

// Scratch vectors of the derivative (kept between calls: no allocation per
// computation once they have grown).
struct Brouillon {
  TVecteur x, y, d;
  std::vector<int> lignes;
};
Brouillon& brouillon() {
  static Brouillon b;
  return b;
}

// Value of each row of quantity g (and its uncertainty when asked).
void ligneParLigne(Tpage& p, int index, Tgrandeur& g, bool avecIncertitude) {
  const int n = p.nmes();
  TVecteur& v = g.valeur.vecteur();
  if (v.size() < taille(n)) return;
  const Telement* e = g.fonct.calcul;
  // The uncertainties computed with the values (outside a page
  // computation). When no input has any they are NaN in every row: no tree
  // walked, and no column made where the page has none.
  const Telement* eu = avecIncertitude ? g.IncertCalcA.calcul : nullptr;
  if (eu && e && IndefiniSurLaPage(eu, n)) eu = nullptr;
  TVecteur* pu = nullptr;
  if (avecIncertitude) {
    if (eu && e) p.incertitudeEcrite(index);
    TVecteur& lie = g.ValIncert.vecteur();
    if (lie.size() >= taille(n)) pu = &lie;
  }
  if (!pu) eu = nullptr;
  if (!e) {
    remplitNaN(v, n);
    if (pu) remplitNaN(*pu, n);
    messageErreurCalcul = messageFonctionNonInitialisee;
    return;
  }
  // Imposed prefixed units hold their values in their own unit.
  const double diviseur = (UniteSI && g.UniteImposee) ? g.coeffSI : 1.0;
  if (EvaluableParBlocs(e) && !eu) {
    CalculLignes(e, 0, n, v.data());
    if (diviseur != 1.0)
      for (int r = 0; r < n; ++r) v[taille(r)] /= diviseur;
    if (pu) remplitNaN(*pu, n);
    return;
  }
  if (EvaluableParBlocs(e) && EvaluableParBlocs(eu)) {
    TVecteur& u = *pu;
    // By blocks: each block of values, then the same rows' uncertainties
    // (which may read the values just computed).
    for (int d = 0; d < n; d += TailleBlocLignes) {
      const int m = std::min(TailleBlocLignes, n - d);
      double* vd = v.data() + d;
      CalculLignes(e, d, m, vd);
      if (diviseur != 1.0)
        for (int k = 0; k < m; ++k) vd[k] /= diviseur;
      double* ud = u.data() + d;
      CalculLignes(eu, d, m, ud);
      if (diviseur != 1.0)
        for (int k = 0; k < m; ++k) ud[k] /= diviseur;
    }
    return;
  }
  if (eu) {
    TVecteur& u = *pu;
    for (int r = 0; r < n; ++r) {
      AffecteLigne(r);
      v[taille(r)] = CalculElement(e) / diviseur;
      double ur = NaN;
      CalculIncertitudeFonct(g, ur);
      u[taille(r)] = ur;
    }
    return;
  }
  for (int r = 0; r < n; ++r) {
    AffecteLigne(r);
    v[taille(r)] = CalculElement(e) / diviseur;
  }
  if (pu) remplitNaN(*pu, n);
}

// True when no x[r] or y[r] is NaN, r in 0..n-1. Each stretch is first
// looked at through the sum of the x - x and y - y (0 when every value is
// finite, four independent sums): only a stretch holding an infinity or a
// NaN is read value by value.
bool sansNaN(const double* x, const double* y, int n) {
  constexpr int tranche = 256;
  for (int d = 0; d < n; d += tranche) {
    const int m = std::min(tranche, n - d);
    const double* a = x + d;
    const double* b = y + d;
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 4 <= m; k += 4) {
      s0 += (a[k] - a[k]) + (b[k] - b[k]);
      s1 += (a[k + 1] - a[k + 1]) + (b[k + 1] - b[k + 1]);
      s2 += (a[k + 2] - a[k + 2]) + (b[k + 2] - b[k + 2]);
      s3 += (a[k + 3] - a[k + 3]) + (b[k + 3] - b[k + 3]);
    }
    for (; k < m; ++k) s0 += (a[k] - a[k]) + (b[k] - b[k]);
    if ((s0 + s1) + (s2 + s3) == 0) continue;
    for (k = 0; k < m; ++k)
      if (std::isnan(a[k]) || std::isnan(b[k])) return false;
  }
  return true;
}

// First or second derivative by the sliding polynomials.
// videIncertitude: the uncertainties are emptied (NaN), the page
// computation computing them at its end.
void derivee(Tpage& p, Tgrandeur& g, bool seconde, bool videIncertitude) {
  const int n = p.nmes();
  const Telement* e = g.fonct.calcul;
  TVecteur& sortie = g.valeur.vecteur();
  if (sortie.size() < taille(n)) return;
  if (videIncertitude) remplitNaN(g.ValIncert.vecteur(), n);
  if (!estFonctionGlb(e) || !e->varx || !e->vary) {
    remplitNaN(sortie, n);
    return;
  }
  const TVecteur& x = e->varx->valeur.vecteur();
  const TVecteur& y = e->vary->valeur.vecteur();
  if (x.size() < taille(n) || y.size() < taille(n)) {
    remplitNaN(sortie, n);
    return;
  }
  int degre = DegreDerivee, nombre = NbreDerivee;
  AffecteLigne(0);
  ParametresLissage(e->OperandGlb, e->OperandDebut, degre, nombre);
  Brouillon& b = brouillon();
  // Rows whose x or y is NaN are left out of the series; without any, the
  // columns are the series themselves.
  const bool complet = sansNaN(x.data(), y.data(), n);
  double facteur = 1;
  if (UniteSI) {
    const int px = e->varx->puissance, py = e->vary->puissance;
    if (seconde)
      facteur = PuissanceDix(py - 2 * px);
    else if (py != px)
      facteur = PuissanceDix(py - px);
  }
  // The series functions write every row of the column.
  if (complet && facteur == 1 && &x != &sortie && &y != &sortie) {
    if (seconde)
      DeriveeSecondeSerie(x, y, n, sortie, degre, nombre);
    else
      DeriveeSerie(x, y, n, sortie, degre, nombre);
    return;
  }
  remplitNaN(sortie, n);
  b.x.resize(taille(n));
  b.y.resize(taille(n));
  b.lignes.resize(taille(n));
  int m = 0;
  for (int r = 0; r < n; ++r) {
    const double xr = x[taille(r)], yr = y[taille(r)];
    if (std::isnan(xr) || std::isnan(yr)) continue;
    b.x[taille(m)] = xr;
    b.y[taille(m)] = yr;
    b.lignes[taille(m)] = r;
    ++m;
  }
  if (m == 0) return;
  if (seconde)
    DeriveeSecondeSerie(b.x, b.y, m, b.d, degre, nombre);
  else
    DeriveeSerie(b.x, b.y, m, b.d, degre, nombre);
  const int k = std::min(m, static_cast<int>(b.d.size()));
  for (int i = 0; i < k; ++i) sortie[taille(b.lignes[taille(i)])] = b.d[taille(i)] * facteur;
}

// Centred moving average or low-pass filter of the signal varx.
void lissage(Tpage& p, Tgrandeur& g, bool centre) {
  const int n = p.nmes();
  const Telement* e = g.fonct.calcul;
  TVecteur& sortie = g.valeur.vecteur();
  if (sortie.size() < taille(n)) return;
  if (!estFonctionGlb(e) || !e->varx) {
    remplitNaN(sortie, n);
    return;
  }
  const TVecteur& signal = e->varx->valeur.vecteur();
  if (signal.size() < taille(n)) {
    remplitNaN(sortie, n);
    return;
  }
  int w = OrdreFiltrage;
  if (e->OperandDebut) {
    AffecteLigne(0);
    w = arrondiEntier(CalculElement(e->OperandDebut), OrdreFiltrage);
  }
  if (centre)
    MoyenneGlissante(signal, sortie, w, n);
  else
    FiltrePasseBas(signal, sortie, w, n);
}

// Value of a constant (per page or document-wide) at row 0.
double valeurConstante(Tgrandeur& g) {
  AffecteLigne(0);
  double v = NaN;
  if (g.fonct.calcul)
    v = CalculElement(g.fonct.calcul);
  else
    messageErreurCalcul = messageFonctionNonInitialisee;
  if (UniteSI && g.UniteImposee) v *= g.coeffSI;
  return v;
}

// Uncertainty of a document-wide constant. One given by a number in the
// sheet (L=0.500) has the uncertainty given for it: its expression's value,
// or the value typed, which stays.
void incertitudeConstanteGlb(Tgrandeur& g) {
  if (NombreDeLaFeuille(g)) {
    if (IncertCalculee(g)) {
      double u = NaN;
      AffecteLigne(0);
      CalculIncertitudeExp(g, u);
      g.IncertCourante = u;
    }
  } else if (g.fonct.genreC == g_fonction) {
    double u = NaN;
    if (g.IncertCalcA.calcul) {
      AffecteLigne(0);
      u = CalculElement(g.IncertCalcA.calcul);
    }
    g.IncertCourante = u;
  } else if (g.fonct.genreC != g_experimentale) {
    g.IncertCourante = NaN;
  }
}

// Uncertainty of a whole-column statistic (MOY, MOYP, SOMME) of a constant.
double incertitudeGlobale(Telement* e) {
  Tfonction operande;
  operande.calcul = CopieElement(e->OperandGlb);
  operande.SetDependF();
  Pelement u = nullptr;
  ArbreIncertitude(operande, u);
  const double r = IncertitudeFonctionGlb(e, u);
  LibereElement(u);
  return r;
}

// Column rule of RecalculP: uncertainties are left to the end of the page.
void regleColonne(Tpage& p, int k) {
  Tgrandeur* g = grandeurs[k];
  if (!g) return;
  switch (g->fonct.genreC) {
    case g_experimentale:
    case g_forward: return;
    case g_texte: {
      if (g->genreG != Variable) return;
      TVecteur& v = p.ValeurVar[taille(k)];
      const int n = std::min(p.nmes(), static_cast<int>(v.size()));
      for (int r = 0; r < n; ++r) v[taille(r)] = r;
      return;
    }
    default: break;
  }
  if (g->fonct.isSysteme) return;
  calcColonnePInterne(p, k, false, false);
}

}  // namespace

void calcColonneP(Tpage& p, int index, bool lisse) {
  calcColonnePInterne(p, index, lisse, !lisse);
}

static void calcColonnePInterne(Tpage& p, int index, bool lisse, bool avecIncertitude) {
  if (index < 0 || index >= NbreGrandeurs || !grandeurs[index]) return;
  Tgrandeur& g = *grandeurs[index];
  if (p.nmes() == 0 && g.genreG != ConstanteGlb) return;
  LibereFourierP(p, index);
  if (lisse) {
    p.GenereLisseP(index);
    if (!p.ValeurLisse.estSepare(index)) return;
  }
  p.AffecteVariableP(lisse);
  switch (g.genreG) {
    case Constante:
      if (g.fonct.genreC == g_experimentale || g.fonct.genreC == g_texte) return;
      g.valeurCourante = valeurConstante(g);
      p.ValeurConst[taille(index)] = g.valeurCourante;
      return;
    case ConstanteGlb:
      if (g.fonct.genreC == g_experimentale || g.fonct.genreC == g_texte) return;
      g.valeurCourante = valeurConstante(g);
      incertitudeConstanteGlb(g);
      return;
    case Variable: break;
    default: return;
  }
  try {
    switch (g.fonct.genreC) {
      case g_experimentale: case g_diff1: case g_diff2: case g_forward: case g_texte:
      case g_euler:
        return;
      case g_derivee:
      case g_deriveeSeconde:
        // Outside the page computation, which computes them at its end,
        // the uncertainties are emptied.
        if (!g.fonct.isSysteme)
          derivee(p, g, g.fonct.genreC == g_deriveeSeconde, avecIncertitude || lisse);
        return;
      case g_lissageCentre: lissage(p, g, true); return;
      case g_lissageGlissant: lissage(p, g, false); return;
      case g_FreqInst: case g_RmsInst: case g_phaseContinue: case g_filtrage:
      case g_definitionFiltre: case g_retardCorr: case g_enveloppe: case g_harmonique:
      case g_correlation: case g_integrale:
        CalculFamilleSignalP(p, index);
        return;
      default:
        if (!g.fonct.isSysteme) ligneParLigne(p, index, g, avecIncertitude);
        return;
    }
  } catch (const std::exception& ex) {
    messageErreurCalcul = ex.what();
  }
}

namespace {

// Pages whose computation was requested while another computation ran
// (the event loop runs during long integrations): they are computed once
// the running computation has ended.
std::array<Tpage*, MaxPages + 1> demandesDifferees{};
int NbreDemandesDifferees = 0;
bool repriseEnCours = false;

void differe(Tpage& p) {
  p.ModifiedP = true;
  for (int k = 0; k < NbreDemandesDifferees; ++k)
    if (demandesDifferees[static_cast<std::size_t>(k)] == &p) return;
  if (NbreDemandesDifferees <= MaxPages) demandesDifferees[static_cast<std::size_t>(NbreDemandesDifferees++)] = &p;
}

bool pageDuDocument(const Tpage* p) {
  for (int j = 0; j <= NbrePages; ++j)
    if (pages[static_cast<std::size_t>(j)] == p) return true;
  return false;
}

void calculePage(Tpage& p);

}  // namespace

void RecalculP(Tpage& p) {
  if (NbreGrandeurs == 0) return;
  if (DocumentOccupe()) {
    differe(p);
    return;
  }
  calculePage(p);
  if (repriseEnCours) return;
  // The requests made meanwhile are served once (those made again during
  // that second pass stay marked ModifiedP for the windows).
  repriseEnCours = true;
  std::array<Tpage*, MaxPages + 1> liste = demandesDifferees;
  const int n = NbreDemandesDifferees;
  NbreDemandesDifferees = 0;
  for (int k = 0; k < n; ++k) {
    Tpage* q = liste[static_cast<std::size_t>(k)];
    if (q && pageDuDocument(q)) calculePage(*q);
  }
  for (int k = 0; k < NbreDemandesDifferees; ++k)
    if (Tpage* q = demandesDifferees[static_cast<std::size_t>(k)]; q && pageDuDocument(q))
      q->ModifiedP = true;
  NbreDemandesDifferees = 0;
  repriseEnCours = false;
  InstalleCalculsPage();
}

namespace {

void calculePage(Tpage& p) {
  TgardeCalcul garde;
  p.AffecteConstParam(false);
  p.AffecteVariableP(false);
  if (ModeAcquisition == acqSimulation) RemplitAbscisseSimulationP(p);
  const int N = NbreGrandeurs;
  int k0 = N;
  bool sansSysteme = false;
  for (int i = 0; i < N; ++i) {
    const TgenreCalcul c = grandeurs[i]->fonct.genreC;
    if (c == g_diff1 || c == g_diff2 || c == g_euler) {
      k0 = i;
      break;
    }
    if (c == g_forward) {
      sansSysteme = true;
      break;
    }
  }
  for (int k = 0; k < k0; ++k) regleColonne(p, k);
  if (!sansSysteme && k0 < N) {
    int kSysteme = N;
    try {
      CalculSystemesP(p, kSysteme, regleColonne);
    } catch (const std::exception& ex) {
      // The systems could not run: their members must not keep old values.
      messageErreurCalcul = ex.what();
      for (int k = 0; k < N; ++k)
        if (grandeurs[k]->fonct.isSysteme && grandeurs[k]->genreG == Variable)
          remplitNaN(p.ValeurVar[taille(k)], p.nmes());
    }
    // The quantities after the first member are computed even when a system
    // could not be built.
    k0 = std::min(k0, kSysteme);
    for (int k = k0 + 1; k < N; ++k) regleColonne(p, k);
  }
  for (int i = 0; i < N; ++i) {
    CalculIncertG(p, i);
    p.libereIncertSansValeur(i);  // no uncertainty: no column
  }
  p.ModifiedP = false;
}

}  // namespace

void calculGlb(Tpage& p) {
  p.AffecteConstParam(false);
  TsetGrandeur R;
  for (int k = 0; k < NbreGrandeurs; ++k) {
    const Tgrandeur* g = grandeurs[k];
    const TgenreCalcul c = g->fonct.genreC;
    const bool calculee = c != g_experimentale && c != g_texte;
    if ((calculee && (estFonctionGlb(g->fonct.calcul) || (g->fonct.depend & R).any())) ||
        g->fonct.ContientCalculGlb) {
      calcColonneP(p, k, false);
      R.set(taille(k));
    }
  }
}

namespace {

// True when the tree reads only the current row of the quantities it names.
bool arbreLigneSeule(const Telement* e) {
  if (!e) return true;
  switch (e->TypeElement) {
    case E::Operateur: return arbreLigneSeule(e->OperG) && arbreLigneSeule(e->OperD);
    case E::Fonction: return arbreLigneSeule(e->Operand);
    case E::IfThenElse:
      return arbreLigneSeule(e->test) && arbreLigneSeule(e->positif) && arbreLigneSeule(e->negatif);
    case E::PieceWise:
      return arbreLigneSeule(e->PWtest) && arbreLigneSeule(e->PWthen) && arbreLigneSeule(e->PWtestElse);
    case E::Grandeur:
    case E::Incert:
    case E::Nombre:
    case E::RacineMoinsUn:
    case E::Texte: return true;
    default: return false;  // whole-column functions, indexed rows, loops
  }
}

}  // namespace

void CalculApresSaisie(Tpage& p, int index, int ligne) {
  calculLigne(p, ligne);
  if (index < 0 || index >= NbreGrandeurs) return;
  TsetGrandeur D;
  D.set(taille(index));
  bool colonne = false;
  for (int k = 0; k < NbreGrandeurs && !colonne; ++k) {
    Tgrandeur* g = grandeurs[k];
    if (!g || k == index) continue;
    const TgenreCalcul c = g->fonct.genreC;
    if (c == g_experimentale || c == g_texte) continue;
    const Telement* e = g->fonct.calcul;
    bool depend = !e || (g->fonct.depend & D).any();
    for (int j = 0; j < NbreGrandeurs && !depend; ++j)
      if (D.test(taille(j)) && ArbreUtiliseGrandeur(e, grandeurs[j])) depend = true;
    if (!depend) continue;
    D.set(taille(k));
    const bool ligneSeule = g->genreG == Variable && (c == g_fonction || c == g_equation) &&
                            !g->fonct.ContientCalculGlb && arbreLigneSeule(e);
    if (!ligneSeule) colonne = true;
  }
  if (colonne) RecalculP(p);
}

void RemplitVarLisse(Tpage& p) {
  p.AffecteConstParam(false);
  const int nbre = std::min(NbreModele, MaxModeles);
  auto modele = [](int m) -> const Tmodele* { return modeles[taille(m)]; };
  auto valide = [](int index) { return index >= 0 && index < NbreGrandeurs; };
  TsetGrandeur S;
  for (int m = 1; m <= nbre; ++m) {
    const Tmodele* M = modele(m);
    if (!M) continue;
    if (valide(M->indexY)) S.set(M->indexY);
    if (valide(M->indexX)) p.LibereLisseP(M->indexX);
  }
  const int n = p.nmes();
  for (int m = 1; m <= nbre; ++m) {
    const Tmodele* M = modele(m);
    if (!M || !valide(M->indexY)) continue;
    const int Y = M->indexY;
    const TVecteur& theorique = p.valeurTheoriqueEcrite(m);
    bool dejaVu = false;
    for (int k = 1; k < m; ++k)
      if (modele(k) && modele(k)->indexY == Y) dejaVu = true;
    if (dejaVu) {
      // This model continues an earlier one of the same Y from its start.
      int r = p.Debut[taille(m)];
      const double xInter = p.X_inter[taille(m)];
      if (!std::isnan(xInter) && valide(M->indexX)) {
        const TVecteur& x = p.ValeurVar[taille(M->indexX)];
        while (r > 1 && r > p.Fin[taille(m - 1)] && taille(r) < x.size() && x[taille(r)] > xInter)
          --r;
      }
      for (int k = 1; k < m; ++k) r = std::max(r, p.Fin[taille(k)]);
      r = std::max(r, 0);
      TVecteur& lisse = p.ValeurLisse[Y];
      const int fin = std::min({n, static_cast<int>(lisse.size()), static_cast<int>(theorique.size())});
      for (int i = r; i < fin; ++i) lisse[taille(i)] = theorique[taille(i)];
    } else {
      p.GenereLisseP(Y);
      if (p.ValeurLisse.estSepare(Y)) {
        TVecteur& lisse = p.ValeurLisse[Y];
        const std::size_t k = std::min(lisse.size(), theorique.size());
        std::copy_n(theorique.begin(), k, lisse.begin());
      }
    }
  }
  if (nbre >= 1 && modele(1) && modele(1)->genreC == g_diff2)
    for (int m = 1; m <= nbre; ++m)
      if (modele(m) && valide(modele(m)->indexYp)) S.set(modele(m)->indexYp);
  const TsetGrandeur T = S;
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[taille(k)];
    if (T.test(taille(v))) continue;
    const Tgrandeur* g = grandeurs[v];
    const bool calculee = g->fonct.genreC != g_experimentale && g->fonct.genreC != g_texte;
    if (calculee && (g->fonct.depend & S).any()) {
      calcColonneP(p, v, true);
      S.set(taille(v));
    } else {
      p.LibereLisseP(v);
    }
  }
  p.AffecteVariableP(false);
}

void RecalculIncertitudes(int index, bool notifier) {
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage* pg = pages[static_cast<std::size_t>(p)];
    if (!pg) continue;
    pg->AffecteVariableP(false);
    pg->AffecteConstParam(false);
    for (int i = std::max(index, 0); i < NbreGrandeurs; ++i) CalculIncertG(*pg, i);
  }
  if (PageCouranteOuRien()) {
    pages[static_cast<std::size_t>(pageCourante)]->AffecteVariableP(false);
    pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(false);
  }
  if (notifier) NotifieMaj(MajIncertitude);
}

void CalculIncertG(Tpage& p, int i) {
  if (i < 0 || i >= NbreGrandeurs || !grandeurs[i]) return;
  Tgrandeur& g = *grandeurs[i];
  p.AffecteConstParam(false);
  const TgenreCalcul gc = g.fonct.genreC;
  switch (g.genreG) {
    case Constante: {
      double u = NaN;
      try {
        if (gc == g_experimentale) {
          if (!IncertCalculee(g)) return;  // a typed uncertainty stays
          AffecteLigne(0);
          CalculIncertitudeExp(g, u);
        } else if (gc == g_fonction && g.IncertCalcA.calcul) {
          p.AffecteVariableP(false);
          AffecteLigne(0);
          u = estFonctionGlb(g.fonct.calcul) ? incertitudeGlobale(g.fonct.calcul)
                                             : CalculElement(g.IncertCalcA.calcul);
        }
      } catch (const std::exception&) {
        u = NaN;
      }
      p.IncertConst[taille(i)] = u;
      g.IncertCourante = u;
      return;
    }
    case ConstanteGlb:
      incertitudeConstanteGlb(g);
      return;
    case Variable: break;
    default: return;
  }
  const int n = p.nmes();
  if (n == 0) return;
  p.AffecteVariableP(false);
  // Only what computes uncertainties gets a column; a derivative needs those
  // of both its columns. A tree whose inputs have no uncertainty gives NaN
  // in every row: it is not walked.
  const Telement* ed = g.fonct.calcul;
  const bool deriveeIncert = gc == g_derivee && estFonctionGlb(ed) && ed->varx && ed->vary &&
                             !ed->varx->ValIncert.empty() && !ed->vary->ValIncert.empty();
  const Telement* eu = gc == g_fonction ? g.IncertCalcA.calcul : nullptr;
  if (eu && IndefiniSurLaPage(eu, n)) eu = nullptr;
  if (eu || deriveeIncert || (gc == g_experimentale && IncertCalculee(g))) p.incertitudeEcrite(i);
  TVecteur& u = p.IncertVar[taille(i)];
  if (u.size() < taille(n)) return;
  switch (gc) {
    case g_fonction: {
      if (!eu) {
        remplitNaN(u, n);
        return;
      }
      if (EvaluableParBlocs(eu)) {
        const double diviseur = (UniteSI && g.UniteImposee) ? g.coeffSI : 1.0;
        CalculLignes(eu, 0, n, u.data());
        if (diviseur != 1.0)
          for (int r = 0; r < n; ++r) u[taille(r)] /= diviseur;
        return;
      }
      for (int r = 0; r < n; ++r) {
        AffecteLigne(r);
        double ur = NaN;
        CalculIncertitudeFonct(g, ur);
        u[taille(r)] = ur;
      }
      return;
    }
    case g_derivee: {
      const Telement* e = g.fonct.calcul;
      // IncertDerivee writes every row from 3 rows up.
      if (!deriveeIncert || n < 3) remplitNaN(u, n);
      if (!estFonctionGlb(e) || !e->varx || !e->vary) return;
      try {
        int degre = DegreDerivee, nombre = NbreDerivee;
        AffecteLigne(0);
        ParametresLissage(e->OperandGlb, e->OperandDebut, degre, nombre);
        IncertDerivee(e->varx->valeur.vecteur(), e->vary->valeur.vecteur(),
                      e->varx->ValIncert.vecteur(), e->vary->ValIncert.vecteur(), n, u, nombre);
      } catch (const std::exception&) {
      }
      return;
    }
    case g_experimentale: {
      // Typed uncertainties of measured columns are kept; an uncertainty
      // expression computes them.
      if (!IncertCalculee(g)) return;
      for (int r = 0; r < n; ++r) {
        AffecteLigne(r);
        double ur = NaN;
        try {
          CalculIncertitudeExp(g, ur);
        } catch (const std::exception&) {
          ur = NaN;
        }
        u[taille(r)] = ur;
      }
      return;
    }
    default:
      remplitNaN(u, n);
      return;
  }
}

void InstalleCalculsPage() {
  calculsPage.RecalculP = [](Tpage& p) { RecalculP(p); };
  calculsPage.RecalculFourierP = [](Tpage& p) { RecalculFourierP(p); };
  calculsPage.calcColonneP = [](Tpage& p, int index) { calcColonneP(p, index, false); };
  InstalleValeursGlobales();
}

void RazRecalcul() {
  calculsEnCours = 0;
  demandesDifferees.fill(nullptr);
  NbreDemandesDifferees = 0;
  repriseEnCours = false;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreRecalcul = EnregistreRaz(RazRecalcul);
}  // namespace
