/*
 * Turns the values of one quantity into a statistics graph, a table of classes and a summary
 * table. Reconstruit drives the work: it picks the quantity, fills the calculators, computes,
 * writes the tables, then draws one page or several on top of each other. A variable is studied
 * from the calculator of its page, while a constant or a parameter gives one value per page,
 * gathered in StatGlb. The axis bounds grow while curves and lines are added, so the order of
 * drawing matters, and the flags reset at the start of Reconstruit tell the first page from the
 * next ones. The rest reads and writes the settings and handles the dialog, the eraser and the
 * removal of points.
 */
#include "analysis/statistique.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "analysis/modeleglb.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/lois.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/xmlnoeud.h"

namespace {

constexpr TCouleur bleu = 0xFF0000;  // RGB 0000FF
constexpr TCouleur vert = 0x008000;  // RGB 008000

// Half the normal density at z = -3.0, -2.9, ..., 0.
constexpr double demiGauss[31] = {0.0022,  0.003,   0.004,   0.00525, 0.00675, 0.00875, 0.0112,  0.01415,
                                  0.01775, 0.022,   0.027,   0.0328,  0.0395,  0.047,   0.05545, 0.06475,
                                  0.07485, 0.0857,  0.0971,  0.10895, 0.121,   0.13305, 0.14485, 0.15615,
                                  0.1666,  0.17605, 0.18415, 0.1907,  0.1955,  0.1985,  0.19945};

// Parameter slots are tested first because GrandeurDuSlot is only asked for indexes under
// MaxGrandeurs. An index without a quantity gives indiceBoucle, which choisitGrandeur takes as
// "not usable".
TgenreGrandeur genreIndex(int i) {
  if (EstSlotParam(i)) return ParamNormal;
  const Tgrandeur* g = i < MaxGrandeurs ? GrandeurDuSlot(i) : nullptr;
  return g ? g->genreG : indiceBoucle;
}
// A text of spaces only counts as blank and gives siVide; a text that GetFloat rejects gives
// siIllisible. Callers pass the present value twice to keep it in both cases, or NaN to mean "not
// set".
double lireReel(const std::string& t, double siVide, double siIllisible) {
  if (t.find_first_not_of(' ') == std::string::npos) return siVide;
  try {
    return GetFloat(t);
  } catch (const std::exception&) {
    return siIllisible;
  }
}
// Copies the first nmes() values of a column, or fewer when the stored vector is shorter. The
// index is not checked, so it must be a valid one in ValeurVar.
TVecteur colonne(const Tpage& p, int index) {
  const TVecteur& v = p.ValeurVar[static_cast<std::size_t>(index)];
  return TVecteur(v.begin(), v.begin() + std::min<std::ptrdiff_t>(p.nmes(), static_cast<std::ptrdiff_t>(v.size())));
}

}  // namespace

// ---- Options dialog ----------------------------------------------------------------------------

void ToptionsStat::remplitNoms(bool tous) {
  noms.clear();
  // Variables are listed before constants and parameters, so position 1, the default choice below,
  // is the second variable as soon as two exist.
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[static_cast<std::size_t>(i)] && grandeurs[static_cast<std::size_t>(i)]->genreG == Variable)
      noms.push_back(grandeurs[static_cast<std::size_t>(i)]->nom);
  if (tous) {
    for (int i = 0; i < NbreGrandeurs; ++i)
      if (grandeurs[static_cast<std::size_t>(i)] && grandeurs[static_cast<std::size_t>(i)]->genreG == Constante)
        noms.push_back(grandeurs[static_cast<std::size_t>(i)]->nom);
    // Parameters are numbered from 1, unlike the quantities above, and the count is capped by
    // MaxParametres.
    for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
      if (const Tgrandeur* p = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]) noms.push_back(p->nom);
  }
  // A name that is no longer listed gives position 1 even if the list is shorter; OK() checks the
  // range again before using it.
  const auto it = std::find(noms.begin(), noms.end(), r_.NomStat);
  choixNom = it != noms.end() ? static_cast<int>(it - noms.begin()) : 1;
}

// Must be called after each change of r_.classe, since the visible fields and the counts title are
// derived from it alone.
void ToptionsStat::montreControles() {
  nombreVisible = r_.classe == csNombreImpose;
  amplitudeVisible = r_.classe == csEcartImpose;
  effectifVisible = r_.classe == csEffectifDonne || r_.classe == csFrequenceDonnee;
  effectifTitre = r_.classe == csFrequenceDonnee ? "Fréquence" : "Effectif";
}

void ToptionsStat::Activation() {
  nombreMaxi = 32;
  remplitNoms(true);
  effectifs.clear();
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[static_cast<std::size_t>(i)] && grandeurs[static_cast<std::size_t>(i)]->genreG == Variable)
      effectifs.push_back(grandeurs[static_cast<std::size_t>(i)]->nom);
  // Here an unknown name gives -1, no choice, which OK() turns into the first variable.
  const auto it = std::find(effectifs.begin(), effectifs.end(), r_.NomEffectif);
  choixEffectif = it != effectifs.end() ? static_cast<int>(it - effectifs.begin()) : -1;
  montreControles();
}

// The comparison relies on the order of the class modes: those up to csEcartImpose accept
// constants and parameters, while the later ones need a value per row and so list variables only.
void ToptionsStat::ClicClasse(int mode) {
  r_.classe = std::clamp(mode, 0, 4);
  remplitNoms(r_.classe <= csEcartImpose);
  montreControles();
}

// A choice out of range falls back to the second name, or to the first when there are fewer than
// two. With no name at all NomStat keeps its old value, whereas NomEffectif is emptied.
void ToptionsStat::OK() {
  if (choixNom < 0 || choixNom >= static_cast<int>(noms.size())) choixNom = noms.size() < 2 ? 0 : 1;
  if (choixNom < static_cast<int>(noms.size())) r_.NomStat = noms[static_cast<std::size_t>(choixNom)];
  if (choixEffectif < 0 || choixEffectif >= static_cast<int>(effectifs.size())) choixEffectif = 0;
  // Without any variable there is no counts quantity to name.
  r_.NomEffectif = choixEffectif < static_cast<int>(effectifs.size())
                       ? effectifs[static_cast<std::size_t>(choixEffectif)]
                       : std::string();
}

// Stops at the first text that is not a number, puts its position in champ and returns the
// message. Blank texts pass, because lireReel has a fallback for them. When all are accepted champ
// is -1 and the result is empty. The names below follow the order of textes.
std::string ToptionsStat::ErreurNombres(const std::array<std::string, 4>& textes, int& champ) {
  static const char* const noms[] = {"Amplitude", "Début", "Valeur", "Incert. type"};
  for (std::size_t k = 0; k < textes.size(); ++k) {
    if (textes[k].find_first_not_of(' ') == std::string::npos) continue;
    try {
      GetFloat(textes[k]);
    } catch (const std::exception& e) {
      champ = static_cast<int>(k);
      return std::string(noms[k]) + " : « " + textes[k] + " » n'est pas un nombre (" + e.what() + ")";
    }
  }
  champ = -1;
  return {};
}

// ---- Pure routines ------------------------------------------------------------------------------

TmotifStat DetecteMotif(const TVecteur& a, const TVecteur& b, int n) {
  TmotifStat r;
  // Only the rows present in both columns are compared; the lambdas below index up to n without
  // any other check.
  n = std::min<int>(n, static_cast<int>(std::min(a.size(), b.size())));
  if (n < 1) return r;
  // Counts count something: whole, none negative, not all zero (a
  // logger's axis at rest reads 0 on every row).
  auto comptes = [n](const TVecteur& v) {
    bool compte = false;
    for (int i = 0; i < n; ++i) {
      int k = 0;
      if (!EstEntier(v[static_cast<std::size_t>(i)], k) || k < 0) return false;
      compte = compte || k > 0;
    }
    return compte;
  };
  // Works on a sorted copy, where equal values become neighbours. A column of studied values must
  // not repeat itself, since each value has a single count.
  auto distinctes = [n](const TVecteur& v) {
    TVecteur t(v.begin(), v.begin() + n);
    std::sort(t.begin(), t.end());
    return std::adjacent_find(t.begin(), t.end()) == t.end();
  };
  double somme = 0;
  for (int i = 0; i < n; ++i) somme += b[static_cast<std::size_t>(i)];
  // The second column is tried as the counts first, so it wins when both would do: with a = 1, 2,
  // 3 and b = 4, 7, 2 the values are a. With a = 3, 3, 5 and b = 1.5, 2.5, 3.5 only a can be
  // counts, so the next branch takes b as the values. Frequencies come last and are sought in b
  // only: 0.2, 0.5, 0.3 add up to 1, and percentages to about 100.
  if (comptes(b) && distinctes(a)) {
    r = {true, csEffectifDonne, true};
  } else if (comptes(a) && distinctes(b)) {
    r = {true, csEffectifDonne, false};
  } else if (std::fabs(somme - 1) <= 0.01 || std::fabs(somme - 100) <= 1) {
    r = {true, csFrequenceDonnee, true};
  }
  return r;
}

// Gives the significant digits needed to show the spread within the mean. For a mean of 9.81 and a
// sigma of 0.05 the ratio is about 0.0051, its -log10 is 2.29, rounded up to 3, plus one: 4
// digits. The result stays between 3 and 8.
int PrecisionStat(double moyenne, double sigma, int defaut) {
  const double q = sigma / std::fabs(moyenne);
  // Written as a negation so that NaN (0 / 0) also takes the default, as do a zero sigma and a
  // zero mean.
  if (!(q > 0) || !std::isfinite(q)) return defaut;
  return std::clamp(static_cast<int>(std::ceil(-std::log10(q))) + 1, 3, 8);
}

// Chooses one power of ten, a multiple of 3, for the whole table, and enough decimals to show
// sigma with two digits, or three when its first digit is 1 or 2. For a largest value of 12500 and
// a sigma of 150: b = 4, E = 3, a = 2, d = 3 raised to 4, so 4 + 3 - 4 = 3 decimals. The values
// read 12.500 and 0.150.
TformatTable FormatTableStat(double mini, double maxi, double moyenne, double sigma) {
  TformatTable f;
  const double M = std::max({std::fabs(mini), std::fabs(maxi), std::fabs(moyenne)});
  // Without a positive, finite spread there is nothing to set the decimals by, so the default
  // format is returned; this also keeps log10 away from zero.
  if (!(M > 0) || !(sigma > 0) || !std::isfinite(M) || !std::isfinite(sigma)) return f;
  const int b = static_cast<int>(std::floor(std::log10(M)));
  f.E = 3 * static_cast<int>(std::floor(std::log10(M) / 3));
  const int a = static_cast<int>(std::floor(std::log10(sigma)));
  int d = b - a + 1;
  if (std::floor(sigma * std::pow(10.0, -a)) < 3) ++d;
  // Limits the digits after the leading one when sigma is tiny beside the values.
  d = std::min(d, 6);
  f.decimales = std::max(d + f.E - b, 0);
  return f;
}

// A value that is not finite gives an empty cell. The power of ten is appended only on request,
// for the case where the unit does not already carry it.
std::string TexteTableStat(double v, const TformatTable& f, bool puissance) {
  if (!std::isfinite(v)) return {};
  std::string t = FormatFixe(v / std::pow(10.0, f.E), 15, f.decimales, separateurDecimal);
  if (puissance && f.E != 0) t += "·10" + IntToExposant(f.E);
  return t;
}

// Gives up to 61 points from m - 3s to m + 3s, a tenth of s apart, scaled to the counts expected
// in a class of the given width. With total = 100, largeur = 0.5 and s = 1 the top is 2 * 100 *
// 0.5 * 0.19945 = 19.945. A sigma that is not positive leaves both vectors empty, which the caller
// tests.
void PointsGauss(double m, double s, double total, double largeur, bool positifs, TVecteur& x, TVecteur& y) {
  x.clear();
  y.clear();
  if (!(s > 0)) return;
  int debut = 0;
  // For data that are never negative the curve starts at the first point not below zero: with m =
  // 2 and s = 1, debut = 30 - 2 / 0.1 = 10, and that point is x = 0.
  if (positifs && m - 3 * s < 0) debut = std::clamp(static_cast<int>(std::ceil(30 - m / (s / 10))), 0, 60);
  for (int i = debut; i <= 60; ++i) {
    x.push_back(m + (i - 30) * s / 10);
    // The table holds the left half only; the right half reads it backwards, so i = 40 uses entry
    // 20.
    y.push_back(2 * total * largeur / s * demiGauss[i <= 30 ? i : 60 - i]);
  }
}

void PointsPoisson(double m, double maxi, double total, double largeur, bool binomiale, int nTotal, TVecteur& x,
                   TVecteur& y) {
  x.clear();
  y.clear();
  // The bars run from 0 to n - 1, n being twice the rounded mean or the rounded maximum, whichever
  // is larger: m = 3.2 and maxi = 5 give n = 6, so k = 0 to 5. When n is 0 or less both vectors
  // stay empty.
  const int n = std::max(2 * static_cast<int>(std::lround(m)), static_cast<int>(std::lround(maxi)));
  for (int k = 0; k < n; ++k) {
    x.push_back(k);
    y.push_back(total * largeur * (binomiale ? ProbaBinomiale(m, nTotal, k) : ProbaPoisson(k, m)));
  }
}

// Finds the run of positions strictly inside the band, whichever edge comes first. xs must be in
// increasing order, because the result is used as one contiguous range. For 10, 20, 30, 40 and a
// band from 15 to 35 the run is 1 to 2.
bool SelectionBande(const std::vector<int>& xs, int bord1, int bord2, int& premier, int& dernier) {
  const int gauche = std::min(bord1, bord2), droite = std::max(bord1, bord2);
  premier = -1;
  dernier = -1;
  for (int i = 0; i < static_cast<int>(xs.size()); ++i) {
    if (xs[static_cast<std::size_t>(i)] > gauche && premier < 0) premier = i;
    if (xs[static_cast<std::size_t>(i)] < droite) dernier = i;
  }
  // A band that falls between two points gives a first index above the last one: 22 to 28 in the
  // same list gives 2 and 1, so nothing is selected.
  return premier >= 0 && dernier >= premier;
}

// ---- The window's core -----------------------------------------------------------------------------

Tstatistique::Tstatistique() : frequenceDefaut_(std::make_unique<Tgrandeur>()) {
  // This quantity names the ordinate when there is no counts column. The window owns it, and the
  // curves are handed a plain pointer to it.
  frequenceDefaut_->nom = "N";
  frequenceDefaut_->genreG = Variable;
  Graphe.OptionGraphe.reset(OgQuadrillage);
  Graphe.monde[0].zeroInclus = false;
  Graphe.modif.set(gmXY);
  StatGlb.setNbre(MaxPages + 1);
}

Tstatistique::~Tstatistique() = default;

bool Tstatistique::etudieVariable() const { return genreIndex(indexStat) == Variable; }

// Returns a reference into the current page or to StatGlb, so the removals made by Gomme and
// SupprimePointCourant change that calculator itself. StatGlb also answers when the current page
// does not exist.
TcalculStatistique& Tstatistique::statCourante() {
  Tpage* p = PageNumero(pageCourante);
  return etudieVariable() && p ? p->Stat : StatGlb;
}

// Keeps the quantity named in the settings while it still exists. Otherwise it picks another one
// and writes the choice back to the settings, so that the dialog and the saved document agree with
// what is drawn.
void Tstatistique::choisitGrandeur() {
  indexStat = IndexNom(reglages.NomStat);
  if (indexStat != GrandeurInconnue && genreIndex(indexStat) != indiceBoucle) return;
  // The class mode belonged to the lost quantity; it goes back to 0 before a new mode is guessed
  // from the data.
  reglages.classe = 0;
  if (NbreVariab < 2) {
    indexStat = NbreVariab >= 1 ? indexVariab[0] : GrandeurInconnue;
    reglages.NomStat = NomDuSlot(indexStat);
    return;
  }
  // The second variable is the default, as in the dialog. The columns of the current page may then
  // show that one of the two holds counts or frequencies of the other.
  const int a = indexVariab[0], b = indexVariab[1];
  indexStat = b;
  reglages.NomStat = NomDuSlot(indexStat);
  const Tpage* p = PageNumero(pageCourante);
  if (!p) return;
  const TmotifStat m = DetecteMotif(colonne(*p, a), colonne(*p, b), p->nmes());
  if (!m.trouve) return;
  reglages.classe = m.mode;
  // The column of values becomes the studied quantity and the other one names the counts.
  indexStat = m.valeursA ? a : b;
  reglages.NomStat = NomDuSlot(indexStat);
  reglages.NomEffectif = NomDuSlot(m.valeursA ? b : a);
}

// Loads the calculators but leaves the computing to Calcul(). A variable fills the calculator of
// each page; a constant or a parameter has one value per page, collected in glb and then given to
// StatGlb.
void Tstatistique::remplitPages() {
  const TgenreGrandeur genre = genreIndex(indexStat);
  const bool parPage = genre == Constante || genre == ParamNormal;
  // NaN stands for "no reference": the drawing and the summary test it with isfinite before
  // showing the reference.
  const double cible = lireReel(reglages.cible, NaN, NaN);
  const double incertCible = lireReel(reglages.incertCible, NaN, 0);
  const int ie = IndexNom(reglages.NomEffectif);
  // Applied before the values are handed over, so that the mode and class settings are in place by
  // then. A blank or unreadable amplitude or start keeps the calculator's present one.
  auto regle = [&](TcalculStatistique& s) {
    s.ClasseStat = static_cast<TClasseStat>(reglages.classe);
    s.Cible = cible;
    s.EcartTypeCible = incertCible;
    if (s.ClasseStat == csNombreImpose) s.setNbreClasse(reglages.nombreClasses);
    if (s.ClasseStat == csEcartImpose) {
      s.EcartDist = lireReel(reglages.amplitude, s.EcartDist, s.EcartDist);
      s.DebutDist = lireReel(reglages.debut, s.DebutDist, s.DebutDist);
    }
  };
  TVecteur glb;
  for (int i = 1; i <= NbrePages; ++i) {
    Tpage* p = PageNumero(i);
    if (!p) continue;
    if (parPage) {
      glb.push_back(ValeurPageMontree(*p, indexStat));
      continue;
    }
    if (genre != Variable) continue;
    TcalculStatistique& s = p->Stat;
    regle(s);
    // Counts need a second variable with a value on each row. The bound on ie is tested before its
    // kind, which shuts out parameters and any index past the quantities.
    if ((s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee) && ie < MaxGrandeurs &&
        genreIndex(ie) == Variable) {
      s.SetValeurEffectif(colonne(*p, indexStat), colonne(*p, ie), p->nmes());
      // A column refused in one of the two modes is tried in the other. If that works the setting
      // follows, so the remaining pages start with the mode that was accepted; if not, the setting
      // is left alone.
      if (!s.StatOK) {
        const TClasseStat autre = s.ClasseStat == csEffectifDonne ? csFrequenceDonnee : csEffectifDonne;
        s.ClasseStat = autre;
        s.SetValeurEffectif(colonne(*p, indexStat), colonne(*p, ie), p->nmes());
        if (s.StatOK) reglages.classe = autre;
      }
    } else {
      // Without a usable counts column this page falls back to automatic classes, and the mode
      // stored in the settings is not changed.
      if (s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee) s.ClasseStat = csAuto;
      s.SetValeur(colonne(*p, indexStat), p->nmes(), true);
    }
  }
  if (parPage) {
    regle(StatGlb);
    // The values gathered page by page have no counts column beside them, so these two modes
    // cannot apply.
    if (StatGlb.ClasseStat == csEffectifDonne || StatGlb.ClasseStat == csFrequenceDonnee) StatGlb.ClasseStat = csAuto;
    StatGlb.SetValeur(glb, static_cast<int>(glb.size()), true);
  }
}

void Tstatistique::ajouteEtiquette(double x, TCouleur c, const std::string& texte, double ymax) {
  const Tmonde& w0 = Graphe.monde[0];
  // The labels depend on the bounds of the x axis, which must be set before. The negated test also
  // drops an x that is NaN.
  if (texte.empty() || !(x >= w0.minDefaut && x <= w0.maxDefaut)) return;
  // Two labels closer than an eighth of the axis may not share a row. On an axis from 0 to 80 the
  // distance is 10: after a label at 40, one at 45 goes to the second row, and one at 52 returns
  // to the first. Once the four rows are taken the first is used again.
  const double conflit = (w0.maxDefaut - w0.minDefaut) / 8;
  int rangee = 0;
  for (int r = 0; r < 4; ++r) {
    bool libre = true;
    for (double e : etiquettesX_[r]) libre = libre && std::fabs(e - x) >= conflit;
    if (libre) {
      rangee = r;
      break;
    }
  }
  etiquettesX_[rangee].push_back(x);
  Tdessin* d = AjouteDessin(Graphe);
  d->isTexte = true;
  d->Texte = {" " + texte + " "};
  d->x1 = d->x2 = x;
  // Each row is 5 % of ymax lower than the one before: with ymax = 20 the second row is at 19.
  d->y1 = d->y2 = ymax - rangee * 0.05 * ymax;
  d->isOpaque = true;
  // Besides fixing the label in place, this marks it as made by the window: Reconstruit removes
  // the drawings that cannot be moved and keeps the others.
  d->Deplacable = false;
  d->hauteur = 3;
  d->pen.couleur = c;
}

// Widens the axis when the line falls outside, so that the line and its label can be seen: on an
// axis from 0 to 80 a line at 85 pushes the maximum to 95. The label must come last, since it is
// refused outside the bounds.
void Tstatistique::ajouteLigne(double x, TCouleur c, const std::string& texte, double ymax) {
  if (!std::isfinite(x)) return;
  Tmonde& w0 = Graphe.monde[0];
  const double marge = (w0.maxDefaut - w0.minDefaut) / 8;
  if (x < w0.minDefaut) w0.minDefaut = x - marge;
  if (x > w0.maxDefaut) w0.maxDefaut = x + marge;
  Tdessin* d = AjouteDessin(Graphe);
  d->isTexte = false;
  d->x1 = d->x2 = x;
  d->y1 = 0;
  d->y2 = ymax;
  d->Deplacable = false;
  d->pen.couleur = c;
  ajouteEtiquette(x, c, texte, ymax);
}

// Draws one calculator and may run once per page on the same graph: curves add up and bounds only
// widen from the second call on. The order inside counts: curves first, to know ymax and the
// bounds, then the lines, then the labels of the theoretical laws.
void Tstatistique::dessinePage(TcalculStatistique& s, TCouleur c) {
  const int mode = s.ClasseStat;
  const bool donnees = mode == csEffectifDonne || mode == csFrequenceDonnee;
  const int n = std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()));
  const double sigma = s.Sigma, total = s.Ntotal();
  Tgrandeur* gs = GrandeurDuSlot(indexStat);
  // The ordinate: the counts column when the counts are given, else "N".
  Tgrandeur* gn = donnees ? GrandeurDuSlot(indexEffectif) : nullptr;
  if (!gn) gn = frequenceDefaut_.get();
  // Appends a curve and puts the points in its own valX and valY, since most of the vectors passed
  // here are locals that end with their block.
  auto courbe = [&](const TVecteur& x, const TVecteur& y, TsetTrace trace, Tmotif motif, TCouleur couleur) {
    TCourbe* k = Graphe.AjouteCourbe(x, y, 1, static_cast<int>(x.size()), gs, gn, 0);
    k->valX.propre() = x;
    k->valY.propre() = y;
    k->setStyle(couleur, psSolid, motif);
    k->trace = trace;
    return k;
  };
  // 1. The data on the abscissa line.
  if (!donnees && n > 0) {
    TVecteur x(s.Donnees.begin(), s.Donnees.begin() + n), y(static_cast<std::size_t>(n), 0.0);
    courbe(x, y, TsetTrace().set(trPoint), mCroix, c);
  }
  // 2. Histogram or bars.
  double x0 = 0, x1 = 1, ymax = 1;
  // The theoretical curves are multiplied by this width to match the histogram. When counts are
  // given each value has its own bar, so the width is 1; the same applies when no positive class
  // width is known.
  const double largeur = donnees || !(s.EcartDist > 0) ? 1.0 : s.EcartDist;
  if (donnees) {
    TVecteur x(s.Donnees.begin(), s.Donnees.begin() + n), y;
    for (int i = 0; i < n; ++i) y.push_back(s.Effectif[static_cast<std::size_t>(i)]);
    courbe(x, y, TsetTrace().set(trPoint), mHisto, c);
    // Leaves a third of sigma on each side. The first and last values serve as the extremes, which
    // takes the data as sorted.
    x0 = n > 0 ? x.front() - sigma / 3 : 0;
    x1 = n > 0 ? x.back() + sigma / 3 : 1;
    ymax = 1.1 * std::max(1.0, *std::max_element(y.begin(), y.end()));
  } else {
    // Empty classes at both ends are skipped. The two loops stop where the indexes meet, so at
    // least one class is left even if all are empty.
    int premier = 1, dernier = TcalculStatistique::DerniereClasse;
    while (premier < dernier && s.NbreDist[static_cast<std::size_t>(premier)] == 0) ++premier;
    while (dernier > premier && s.NbreDist[static_cast<std::size_t>(dernier)] == 0) --dernier;
    TVecteur x, y;
    // Class k lies between BornesDist[k - 1] and BornesDist[k], so the loop starts one entry early
    // to supply the left edge of the first class. Classes 3 to 5 give four points, with bounds 2
    // to 5.
    for (int k = premier - 1; k <= dernier; ++k) {
      x.push_back(s.BornesDist[static_cast<std::size_t>(k)]);
      y.push_back(s.NbreDist[static_cast<std::size_t>(k)]);
    }
    courbe(x, y, TsetTrace().set(trStat), mCroix, c);
    if (reglages.distribution) {
      TVecteur xm, ym;
      for (int k = premier; k <= dernier; ++k) {
        xm.push_back(s.MoyDist[static_cast<std::size_t>(k)]);
        ym.push_back(s.NbreDist[static_cast<std::size_t>(k)]);
      }
      courbe(xm, ym, TsetTrace().set(trLigne), mCroix, c);
    }
    x0 = x.front() - sigma / 3;
    x1 = x.back() + sigma / 3;
    ymax = 1.1 * std::max(s.maxDist, 1.0);
  }
  Tmonde& w0 = Graphe.monde[0];
  Tmonde& w1 = Graphe.monde[1];
  // The first page sets the bounds and drops those of the previous drawing; the following pages
  // can only widen them.
  w0.minDefaut = bornesX_ ? std::min(w0.minDefaut, x0) : x0;
  w0.maxDefaut = bornesX_ ? std::max(w0.maxDefaut, x1) : x1;
  bornesX_ = true;
  // 5. Gauss.
  if (reglages.gauss) {
    bool positifs = true;
    // One negative value is enough to let the curve go below zero; otherwise PointsGauss cuts it
    // there.
    for (int i = 0; i < n; ++i) positifs = positifs && s.Donnees[static_cast<std::size_t>(i)] >= 0;
    PointsGauss(s.Moyenne, sigma, total, largeur, positifs, xGauss_, yGauss_);
    if (!xGauss_.empty()) {
      courbe(xGauss_, yGauss_, TsetTrace().set(trLigne), mCroix, CouleurClaire(c));
      ymax = std::max(ymax, 1.05 * *std::max_element(yGauss_.begin(), yGauss_.end()));
      w0.minDefaut = std::min(w0.minDefaut, xGauss_.front());
      w0.maxDefaut = std::max(w0.maxDefaut, xGauss_.back());
    }
  }
  // 6, 7. Poisson and binomial bars.
  for (int b = 0; b < 2; ++b) {
    const bool voulu = b == 0 ? reglages.poisson : reglages.binome;
    // Both laws describe whole-number counts, so they are drawn only when Reconstruit has found
    // the data suitable.
    if (!voulu || !PoissonPermis) continue;
    TVecteur x, y;
    PointsPoisson(s.Moyenne, s.Max, total, largeur, b == 1, static_cast<int>(total), x, y);
    if (x.empty()) continue;
    TCourbe* k = courbe(x, y, TsetTrace().set(trPoint), b == 0 ? mHisto : mBarreD, CouleurClaire(c));
    k->IndexModele = 1;
    w0.minDefaut = std::min(w0.minDefaut, 0.0);
    // The last bar is at size - 1, so this bound leaves one unit of room on its right.
    w0.maxDefaut = std::max(w0.maxDefaut, static_cast<double>(x.size()));
    ymax = std::max(ymax, 1.05 * *std::max_element(y.begin(), y.end()));
  }
  // Starts from zero for the first page and then keeps the highest top of all the pages. ymax
  // itself stays that of this page and sets the height of its lines.
  w1.maxDefaut = std::max(bornesY_ ? w1.maxDefaut : 0.0, ymax);
  bornesY_ = true;
  // 4, 8. Lines with their labels.
  // The mean and the reference to the decimals of the summary.
  const TtexteStat texte = texteStat(s);
  if (reglages.moyenne) ajouteLigne(s.Moyenne, bleu, "Moyenne  " + texte.moyenneAvecUnite(s.Moyenne), ymax);
  if (std::isfinite(s.Cible)) {
    ajouteLigne(s.Cible, vert, "Référence " + texte.avecUnite(s.Cible), ymax);
    // The lines around the reference follow the same setting as those of the uncertainty of the
    // mean, and need an uncertainty that is known and not zero.
    if (s.EcartTypeCible != 0 && std::isfinite(s.EcartTypeCible) && reglages.sigmaMoy) {
      const std::string nu = std::to_string(reglages.nSigmaMoy) + "u";
      ajouteLigne(s.Cible + reglages.nSigmaMoy * s.EcartTypeCible, vert, "Réf.+" + nu, ymax);
      ajouteLigne(s.Cible - reglages.nSigmaMoy * s.EcartTypeCible, vert, "Réf.-" + nu, ymax);
    }
  }
  if (reglages.sigma) {
    const std::string ns = std::to_string(reglages.nSigma) + "s";
    ajouteLigne(s.Moyenne - reglages.nSigma * sigma, bleu, "m-" + ns, ymax);
    ajouteLigne(s.Moyenne + reglages.nSigma * sigma, bleu, "m+" + ns, ymax);
  }
  if (reglages.sigmaMoy) {
    const std::string nu = std::to_string(reglages.nSigmaMoy) + "u(m)";
    ajouteLigne(s.Moyenne - reglages.nSigmaMoy * s.SigmaMoyenne, bleu, "m-" + nu, ymax);
    ajouteLigne(s.Moyenne + reglages.nSigmaMoy * s.SigmaMoyenne, bleu, "m+" + nu, ymax);
  }
  // Placed after the lines because they may still have moved the maximum of the axis, from which
  // the position is taken.
  if (PoissonPermis && reglages.poisson) ajouteEtiquette(w0.maxDefaut / 10, CouleurClaire(c), "Poisson", ymax);
  if (PoissonPermis && reglages.binome) ajouteEtiquette(w0.maxDefaut / 10, CouleurClaire(c), "Binomiale", ymax);
}

// Gathers how numbers are written in both tables and on the lines: a common scale, decimals for
// the values, the mean and the deviation, and the unit. Labels and summary agree because both come
// from here.
Tstatistique::TtexteStat Tstatistique::texteStat(const TcalculStatistique& s) const {
  TtexteStat t;
  Tgrandeur* gs = GrandeurDuSlot(indexStat);
  t.format = FormatTableStat(s.Min, s.Max, s.Moyenne, s.Sigma);
  // The same scale, the decimals of an uncertainty u (never fewer than the
  // spread's).
  auto pour = [&](double u) {
    // The scale depends on the values and not on u, so only the decimals can differ. With values
    // up to 9.9 and a sigma of 0.052 there are 3 decimals; for 25 values u(m) is 0.0104, whose
    // first digit is 1, so the mean gets 4.
    TformatTable f = t.format;
    if (u > 0 && std::isfinite(u) && u < s.Sigma)
      f.decimales = std::max(f.decimales, FormatTableStat(s.Min, s.Max, s.Moyenne, u).decimales);
    return f;
  };
  t.moyenne = pour(s.SigmaMoyenne);
  const int n = s.Ntotal();
  // The standard deviation has an uncertainty of its own, about s / sqrt(2(n - 1)): for n = 51
  // that is a tenth of s. With a single value the formula would divide by zero, so the plain
  // format is kept.
  t.ecart = n > 1 ? pour(s.Sigma / std::sqrt(2.0 * (n - 1))) : t.format;
  t.unite = gs ? gs->nomUnite() : std::string();
  const bool reconnue = gs && gs->Correct && !t.unite.empty();
  // A valid unit takes up the power of ten itself, so the numbers need not show it.
  if (t.format.E != 0 && reconnue) {
    try {
      t.unite = gs->NomAff(static_cast<std::int8_t>(t.format.E));
    } catch (const std::exception&) {
      t.unite = gs->nomUnite();
    }
  }
  // Without a valid unit the power of ten is written after each number instead.
  t.puissance = t.format.E != 0 && !reconnue;
  return t;
}

void Tstatistique::tables(TcalculStatistique& s) {
  tableClasses.clear();
  tableResume.clear();
  Tgrandeur* gs = GrandeurDuSlot(indexStat);
  const TtexteStat texte = texteStat(s);
  const std::string& unite = texte.unite;
  auto v = [&](double x) { return texte.valeur(x); };
  const int mode = s.ClasseStat;
  const int n = std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()));
  const std::string u = unite.empty() ? std::string() : " (" + unite + ")";
  if (mode == csEffectifDonne) {
    // The first row holds the titles, which GrilleClasses counts as its single title row; each
    // branch must push one before its data.
    tableClasses.push_back({"Valeur " + unite, "Taille "});
    for (int i = 0; i < n; ++i)
      tableClasses.push_back({gs ? gs->formatNombre(s.Donnees[static_cast<std::size_t>(i)]) : FormatValeur(s.Donnees[static_cast<std::size_t>(i)]),
                              std::to_string(std::lround(s.Effectif[static_cast<std::size_t>(i)]))});
  } else if (mode == csFrequenceDonnee) {
    tableClasses.push_back({"Valeur " + u, ""});
    for (int i = 0; i < n; ++i) tableClasses.push_back({v(s.Donnees[static_cast<std::size_t>(i)])});
  } else {
    int premier = 1, dernier = TcalculStatistique::DerniereClasse;
    while (premier < dernier && s.NbreDist[static_cast<std::size_t>(premier)] == 0) ++premier;
    while (dernier > premier && s.NbreDist[static_cast<std::size_t>(dernier)] == 0) --dernier;
    // With whole data and classes of width 1 a class holds a single integer, so its centre is
    // shown in place of its two bounds: 2.5 and 3.5 give 3.
    const bool centres = s.DataInteger && s.EcartDist == 1;
    if (centres)
      tableClasses.push_back({"Valeur " + u, "Taille ", ""});
    else if (unite.empty())
      tableClasses.push_back({"Minimum", "Maximum", "Taille "});
    else
      tableClasses.push_back({"Mini" + u, "Maxi" + u, "Taille "});
    for (int k = premier; k <= dernier; ++k) {
      const auto ku = static_cast<std::size_t>(k);
      const std::string compte = std::to_string(std::lround(s.NbreDist[ku]));
      if (centres)
        tableClasses.push_back({std::to_string(std::lround((s.BornesDist[ku - 1] + s.BornesDist[ku]) / 2)), compte, ""});
      else
        tableClasses.push_back({v(s.BornesDist[ku - 1]), v(s.BornesDist[ku]), compte});
    }
  }
  const bool donnees = mode == csEffectifDonne || mode == csFrequenceDonnee;
  tableResume.push_back({donnees ? "" : "Taille ", std::to_string(s.Ntotal())});
  // Every value of the quantity with its unit, as the median.
  const auto avecUnite = [&texte](const std::string& valeur) {
    return texte.unite.empty() ? valeur : valeur + " " + texte.unite;
  };
  tableResume.push_back({"Etendue : mini", avecUnite(v(s.Min))});
  tableResume.push_back({"Etendue : Maxi", avecUnite(v(s.Max))});
  tableResume.push_back({donnees ? "" : "Médiane ", texte.moyenneAvecUnite(s.Mediane)});
  tableResume.push_back({"Moyenne ", texte.moyenneAvecUnite(s.Moyenne)});
  tableResume.push_back({"Ecart-type  s", avecUnite(texte.valeurEcart(s.Sigma))});
  tableResume.push_back({"u(m)", texte.moyenneAvecUnite(s.SigmaMoyenne)});
  if (std::isfinite(s.Cible)) {
    tableResume.push_back({"Référence", avecUnite(FormatValeur(s.Cible))});
    if (s.EcartTypeCible != 0) tableResume.push_back({"u(Référence)", avecUnite(FormatValeur(s.EcartTypeCible))});
    tableResume.push_back({"Z-score", FormatValeur(s.zscore)});
  }
}

namespace {

// Rows may have different lengths, as when frequencies put one cell under a title of two: the
// longest row sets the number of columns and the missing cells read as empty.
TgrilleTexte grilleDe(const std::vector<TligneTable>& lignes, int lignesTitre) {
  std::size_t colonnes = 0;
  for (const auto& l : lignes) colonnes = std::max(colonnes, l.size());
  TgrilleTexte g(static_cast<int>(colonnes), static_cast<int>(lignes.size()), [&](int c, int r) {
    const TligneTable& l = lignes[static_cast<std::size_t>(r)];
    return static_cast<std::size_t>(c) < l.size() ? l[static_cast<std::size_t>(c)] : std::string();
  });
  g.lignesTitre = lignesTitre;
  return g;
}

}  // namespace

TgrilleTexte Tstatistique::GrilleResume() const { return grilleDe(tableResume, 0); }
TgrilleTexte Tstatistique::GrilleClasses() const { return grilleDe(tableClasses, 1); }

// Rebuilds everything from the settings. Each early return leaves empty tables, an empty graph and
// dessinable false, so an unusable quantity never shows the previous result.
void Tstatistique::Reconstruit() {
  Graphe.raz();
  // The labels and lines of the last rebuilding go; the user's texts stay.
  std::erase_if(Graphe.Dessins, [](const std::unique_ptr<Tdessin>& d) { return !d || !d->Deplacable; });
  Graphe.useDefaut = true;
  Graphe.OptionGraphe.set(OgQuadrillage, reglages.grille);
  // These resets make the next dessinePage a first one. Left out, new labels would avoid rows
  // taken by labels already removed, and the bounds could not shrink.
  for (auto& e : etiquettesX_) e.clear();
  bornesX_ = bornesY_ = false;
  for (int m = 0; m <= 1; ++m) Graphe.monde[static_cast<std::size_t>(m)].defini = false;
  tableClasses.clear();
  tableResume.clear();
  dessinable = false;
  if (NbreGrandeurs == 0 || NbrePages == 0) return;
  choisitGrandeur();
  if (indexStat == GrandeurInconnue) return;
  // After a removal by the user alimente_ is false: filling again from the pages would bring the
  // removed points back. The flag is then raised, so the rebuilding after this one reads the pages
  // again.
  if (alimente_) remplitPages();
  alimente_ = true;
  indexEffectif = IndexNom(reglages.NomEffectif);
  if (indexEffectif == GrandeurInconnue && NbreVariab >= 1) {
    indexEffectif = indexVariab[0];
    reglages.NomEffectif = NomDuSlot(indexEffectif);
    if (reglages.classe == csEffectifDonne) reglages.classe = 0;
  }
  TcalculStatistique& s = statCourante();
  s.Calcul();
  if (!s.StatOK) return;
  // The Poisson and binomial laws need a mean under 64 and whole values, with a tolerance of
  // 0.001; the loop ends at the first value that fails.
  PoissonPermis = s.Moyenne < 64;
  for (int i = 0; i < std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size())) && PoissonPermis; ++i)
    PoissonPermis = std::fabs(s.Donnees[static_cast<std::size_t>(i)] - std::round(s.Donnees[static_cast<std::size_t>(i)])) <= 0.001;
  caption = std::string(captionStatistique) + " : " + NomDuSlot(indexStat);
  Tgrandeur* gs = GrandeurDuSlot(indexStat);
  // The display precision, for the time of the rebuilding.
  const int precisionAvant = gs ? gs->PrecisionU : 0;
  const TnombreFormat formatAvant = gs ? gs->FormatU : fDefaut;
  if (gs) {
    // The quantity is shared with the rest of the program, so its precision and format are put
    // back after the drawing. A return added between these lines and that restore would leave it
    // changed.
    gs->PrecisionU = PrecisionStat(s.Moyenne, s.Sigma, precision);
    if (gs->FormatU == fDefaut) gs->FormatU = fExponent;
  }
  tables(s);
  if (reglages.superposition && etudieVariable()) {
    // Colours follow the rank among the active pages and not the page number: with pages 1 and 3
    // active they take colours 1 and 2. A page whose calculation fails still uses up its colour.
    int k = 0;
    for (int i = 1; i <= NbrePages; ++i) {
      Tpage* p = PageNumero(i);
      if (!p || !p->Active) continue;
      ++k;
      p->Stat.Calcul();
      if (p->Stat.StatOK) dessinePage(p->Stat, GetCouleurPage(k));
    }
  } else {
    dessinePage(s, static_cast<TCouleur>(couleurCourbe[1]));
  }
  if (gs) {
    gs->PrecisionU = precisionAvant;
    gs->FormatU = formatAvant;
  }
  // The worlds keep the bounds found for the histogram and its lines, or
  // those typed in the scale edits.
  for (int m = 0; m <= 1; ++m) {
    Tmonde& w = Graphe.monde[static_cast<std::size_t>(m)];
    // The ordinate starts at zero because the bars and lines rise from there. Typed bounds replace
    // the computed ones one by one, and a blank or unreadable text keeps the computed value.
    double mini = m == 0 ? w.minDefaut : 0.0, maxi = w.maxDefaut;
    if (echelleManuelle) {
      mini = lireReel(bornesEchelle[static_cast<std::size_t>(2 * m)], mini, mini);
      maxi = lireReel(bornesEchelle[static_cast<std::size_t>(2 * m + 1)], maxi, maxi);
    }
    w.SetMinMaxDefaut(mini, maxi);
    w.defini = true;
  }
  Graphe.useDefautX = true;
  // The graph now matches its data, so the change marks set by Maj, the dialog or the removals are
  // cleared. This belongs at the end, after all that could fail to draw.
  Graphe.modif.reset();
  Graphe.grapheOK = !Graphe.courbes.empty();
  dessinable = Graphe.grapheOK;
}

std::array<std::string, 4> Tstatistique::TexteBornes() const {
  const Tmonde& w0 = Graphe.monde[0];
  const Tmonde& w1 = Graphe.monde[1];
  // The order, x minimum, x maximum, y minimum, y maximum, is the one in which Reconstruit reads
  // bornesEchelle, at 2m and 2m + 1 for axis m.
  return {FormatValeur(w0.minDefaut), FormatValeur(w0.maxDefaut), FormatValeur(w1.minDefaut),
          FormatValeur(w1.maxDefaut)};
}

// Offers in the dialog the number of classes in use, so that switching to an imposed number starts
// from what is on the screen. The limits are those applied when a document is read.
void Tstatistique::AvantOptions() {
  const TcalculStatistique& s = statCourante();
  if (s.StatOK && s.NbreClasse > 0) reglages.nombreClasses = std::clamp(s.NbreClasse, 3, 32);
}

void Tstatistique::OptionsOK() {
  indexStat = IndexNom(reglages.NomStat);
  indexEffectif = IndexNom(reglages.NomEffectif);
  // Counts apply to variables only, so another studied quantity is replaced here. The second
  // variable is preferred, unless it is the counts column itself, in which case the first one is
  // taken.
  if (!etudieVariable() && (reglages.classe == csEffectifDonne || reglages.classe == csFrequenceDonnee) &&
      NbreVariab >= 1) {
    int nouveau = NbreVariab >= 2 ? indexVariab[1] : indexVariab[0];
    if (nouveau == indexEffectif) nouveau = indexVariab[0];
    indexStat = nouveau;
    reglages.NomStat = NomDuSlot(nouveau);
  }
  Graphe.modif.set(gmXY);
}

// Sets gmXY for changes that make the drawn points out of date, and returns true for those the
// window has to act on. Changes of name or unit return true without touching that mark.
bool Tstatistique::Maj(int code, std::intptr_t argument) {
  switch (code) {
    case MajGrandeur:
      // While a document is being loaded the first such notice only marks the graph and ends the
      // loading state; later ones are answered with true.
      if (majFichierEnCours) {
        Graphe.modif.set(gmXY);
        majFichierEnCours = false;
        return false;
      }
      return true;
    case MajValeur: case MajAjoutPage: case 16: case MajSupprPoint: case MajEfface: case MajValeurConst:
    case MajPage: case MajSupprPage: case MajCalculPage:
      Graphe.modif.set(gmXY);
      return true;
    case MajFichier:
      Graphe.modif.set(gmXY);
      majFichierEnCours = false;
      return true;
    case MajNouveau:
      reglages.NomStat.clear();
      majFichierEnCours = true;
      return false;
    case MajSelectPage:
      Graphe.modif.set(gmXY);
      // Zero leaves the superposition as it is, 1 turns it off and a larger number turns it on.
      if (argument != 0) reglages.superposition = argument > 1;
      return true;
    case MajUnite: case MajUniteParam: case MajNom:
      return true;
    default:
      return false;
  }
}

// Removes the data points under a band drawn with the mouse. Only the copy held by the calculator
// changes, not the column of the page. Modes with given counts are refused, as their points are
// not laid on the abscissa line.
bool Tstatistique::Gomme(int x1, int y1, int x2, int y2) {
  TcalculStatistique& s = statCourante();
  if (s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee || !s.StatOK) return false;
  int xl = 0, y0 = 0;
  Graphe.WindowRT(s.Moyenne, 0, 1, xl, y0);
  // The data are drawn at ordinate 0, so a band that does not cross that height in pixels cannot
  // point at any of them.
  if (!(std::min(y1, y2) <= y0 && std::max(y1, y2) >= y0)) {
    AfficheErreur(messageBandeAbscisses);
    return false;
  }
  const int n = std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()));
  std::vector<int> xs;
  for (int i = 0; i < n; ++i) {
    int x = 0, y = 0;
    Graphe.WindowRT(s.Donnees[static_cast<std::size_t>(i)], 0, 1, x, y);
    xs.push_back(x);
  }
  int premier = 0, dernier = 0;
  if (!SelectionBande(xs, x1, x2, premier, dernier)) return false;
  // Asked last, once it is known that something would be removed; a refusal leaves everything as
  // it was.
  if (!Confirmation(messageSuppressionDonnees)) return false;
  s.Donnees.erase(s.Donnees.begin() + premier, s.Donnees.begin() + dernier + 1);
  // The count must follow the vector: with 5 points and a run from 1 to 2, two go and 3 remain.
  // Clearing StatOK marks the results as out of date, and alimente_ stops the next rebuilding from
  // reloading the points.
  s.setNbre(n - (dernier - premier + 1));
  s.StatOK = false;
  alimente_ = false;
  Graphe.modif.set(gmXY);
  return true;
}

// Looks for the data point nearest to the mouse, adding the horizontal and vertical distances, and
// keeps it for SupprimePointCourant. A point must be less than 64 away: 10 across and 30 down
// makes 40 and is accepted. Points without a valid pixel are passed over, and the first wins a
// tie.
int Tstatistique::MarquePoint(int x, int y) {
  indexPointCourant = -1;
  TcalculStatistique& s = statCourante();
  if (!s.StatOK || s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee) return -1;
  int minimum = 64;
  const int n = std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()));
  for (int i = 0; i < n; ++i) {
    int xi = 0, yi = 0;
    Graphe.WindowRT(s.Donnees[static_cast<std::size_t>(i)], 0, 1, xi, yi);
    if (xi <= pixelInvalide || yi <= pixelInvalide) continue;
    const int d = std::abs(xi - x) + std::abs(yi - y);
    if (d < minimum) {
      minimum = d;
      indexPointCourant = i;
    }
  }
  return indexPointCourant;
}

bool Tstatistique::SupprimePointCourant() {
  TcalculStatistique& s = statCourante();
  const int n = std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()));
  // The index dates from an earlier mouse event and the data may have changed since, so it is
  // checked again here.
  if (indexPointCourant < 0 || indexPointCourant >= n || s.ClasseStat == csEffectifDonne ||
      s.ClasseStat == csFrequenceDonnee)
    return false;
  s.Donnees.erase(s.Donnees.begin() + indexPointCourant);
  s.setNbre(n - 1);
  s.StatOK = false;
  // Forgotten at once; otherwise a second call would remove the neighbour that has moved into this
  // place.
  indexPointCourant = -1;
  alimente_ = false;
  Graphe.modif.set(gmXY);
  return true;
}

// ---- Section of the text document ------------------------------------------------------------------

void Tstatistique::EcritConfig(TecrivainKw3& f) {
  // The number given to each sousSection must equal the number of values written after it, because
  // LitConfig relies on it to know how much to read and to skip.
  f.sousSection(1, "X");
  f.ecritTexte(reglages.NomStat);
  f.sousSection(1, "Y");
  f.ecritTexte(reglages.NomEffectif);
  // Ten values, then the number of classes, the two multiples of the lines,
  // the grid and the superposition, which older readers pass over.
  f.sousSection(15, "OPTIONS");
  f.ecritBooleen(reglages.gauss);
  f.ecritBooleen(reglages.distribution);
  f.ecritEntier(reglages.classe);
  f.ecritBooleen(reglages.poisson);
  f.ecritBooleen(reglages.binome);
  f.ecritBooleen(reglages.sigma);
  f.ecritBooleen(reglages.sigmaMoy);
  f.ecritBooleen(reglages.moyenne);
  f.ecritTexte(reglages.amplitude);
  f.ecritTexte(reglages.debut);
  f.ecritEntier(reglages.nombreClasses);
  f.ecritEntier(reglages.nSigma);
  f.ecritEntier(reglages.nSigmaMoy);
  f.ecritBooleen(reglages.grille);
  f.ecritBooleen(reglages.superposition);
  // Written only when the reference is a readable number, so a blank one adds no section to the
  // document.
  if (std::isfinite(lireReel(reglages.cible, NaN, NaN))) {
    f.sousSection(2, "Cible");
    f.ecritTexte(reglages.cible);
    f.ecritTexte(reglages.incertCible);
  }
  placement.Ecrit(f);
}

void Tstatistique::LitConfig(TlecteurKw3& f) {
  majFichierEnCours = true;
  while (!f.ligneLue.empty() && f.ligneLue[0] == '&' && !f.finFichier) {
    const int n = f.NbreSection(1000000);
    const std::string& l = f.ligneLue;
    // Takes the line from its first space on, or an empty text when there is none. It is a copy,
    // needed because the reads below replace ligneLue.
    const std::string mot = l.substr(std::min(l.find(' '), l.size()));
    int lus = 0;
    // The three helpers read only while values remain in the section. A shorter one from an older
    // document therefore leaves the later settings as they are, and lus tells how many lines were
    // used.
    auto booleen = [&](bool& b) {
      if (lus < n) {
        b = f.LitBooleen();
        ++lus;
      }
    };
    auto chaine = [&](std::string& s) {
      if (lus < n) {
        s = f.LitDonneeTexte();
        ++lus;
      }
    };
    auto entier = [&](int& v, int mini, int maxi) {
      if (lus < n) {
        v = std::clamp(f.LitEntier(), mini, maxi);
        ++lus;
      }
    };
    // The names are sought anywhere in the word, so X and Y match any section name holding that
    // capital. The other names tested here contain neither; a new one with an X or a Y would have
    // to be tested earlier.
    if (mot.find('X') != std::string::npos) {
      chaine(reglages.NomStat);
    } else if (mot.find('Y') != std::string::npos) {
      chaine(reglages.NomEffectif);
    } else if (mot.find("Cible") != std::string::npos) {
      chaine(reglages.cible);
      chaine(reglages.incertCible);
    } else if (mot.find("OPTIONS") != std::string::npos) {
      booleen(reglages.gauss);
      booleen(reglages.distribution);
      entier(reglages.classe, 0, 4);
      booleen(reglages.poisson);
      booleen(reglages.binome);
      booleen(reglages.sigma);
      booleen(reglages.sigmaMoy);
      booleen(reglages.moyenne);
      chaine(reglages.amplitude);
      chaine(reglages.debut);
      entier(reglages.nombreClasses, 3, 32);
      entier(reglages.nSigma, 1, 3);
      entier(reglages.nSigmaMoy, 1, 3);
      booleen(reglages.grille);
      booleen(reglages.superposition);
    } else if (mot.find("FENETRE") != std::string::npos) {
      placement.Lit(f, n);
      lus = n;
    }
    // Skips the values this reader does not know, such as 2 lines out of 17 in OPTIONS. If they
    // were left, the loop would meet a line without '&' and stop before the next sections.
    f.PasseLignes(n - lus);
    f.LitLigne();
  }
  Graphe.modif.set(gmXY);
}

void Tstatistique::VideConfig() { reglages = TreglagesStat(); }

// ---- Element of the XML document ----------------------------------------------------------------
// Its children are named apart from the elements the document's reader
// handles, so that an older reader, walking into an element it does not
// know, finds nothing to take.

namespace {

// The settings' children, named once for the writer and the reader.
struct TchampsStatXML {
  // The limits serve the reader only, which brings a stored number back into the range the
  // settings allow.
  struct Tentier {
    const char* nom;
    int* valeur;
    int mini, maxi;
  };
  // The sizes must match the lists in champsXML: an entry left out would be a null pointer that
  // EcritConfigXML and LitConfigXML would follow.
  std::array<std::pair<const char*, std::string*>, 6> textes;
  std::array<std::pair<const char*, bool*>, 9> booleens;
  std::array<Tentier, 4> entiers;
};

// The pointers lead into r, so the result must not outlive it. The texts are the names of the
// stored elements; changing one would make existing documents lose that setting.
TchampsStatXML champsXML(TreglagesStat& r) {
  return {{{{"NomStat", &r.NomStat},
             {"NomEffectif", &r.NomEffectif},
             {"Amplitude", &r.amplitude},
             {"DebutClasses", &r.debut},
             {"Cible", &r.cible},
             {"IncertCible", &r.incertCible}}},
          {{{"Gauss", &r.gauss},
            {"Distribution", &r.distribution},
            {"Poisson", &r.poisson},
            {"Binome", &r.binome},
            {"Sigma", &r.sigma},
            {"SigmaMoy", &r.sigmaMoy},
            {"MoyenneStat", &r.moyenne},
            {"Grille", &r.grille},
            {"SuperPages", &r.superposition}}},
          {{{"Classe", &r.classe, 0, 4},
            {"NombreClasses", &r.nombreClasses, 3, 32},
            {"NSigma", &r.nSigma, 1, 3},
            {"NSigmaMoy", &r.nSigmaMoy, 1, 3}}}};
}

}  // namespace

// Writes every setting, a blank reference included, unlike the text document, which leaves that
// section out.
void Tstatistique::EcritConfigXML(pugi::xml_node element) {
  const TchampsStatXML c = champsXML(reglages);
  for (const auto& [nom, t] : c.textes) EcritNoeudStr(element, nom, *t);
  for (const auto& [nom, b] : c.booleens) EcritNoeudBool(element, nom, *b);
  for (const auto& e : c.entiers) EcritNoeudInt(element, e.nom, *e.valeur);
  placement.EcritXML(element);
}

void Tstatistique::LitConfigXML(pugi::xml_node element) {
  majFichierEnCours = true;
  const TchampsStatXML c = champsXML(reglages);
  // A missing child leaves its setting untouched, so a document written before a setting was added
  // still loads.
  for (const auto& [nom, t] : c.textes)
    if (pugi::xml_node n = element.child(nom)) *t = LitNoeudStr(n);
  for (const auto& [nom, b] : c.booleens)
    if (pugi::xml_node n = element.child(nom)) *b = LitNoeudBool(n);
  for (const auto& e : c.entiers)
    if (pugi::xml_node n = element.child(e.nom)) *e.valeur = std::clamp(LitNoeudInt(n), e.mini, e.maxi);
  placement.LitXML(element);
  Graphe.modif.set(gmXY);
}
