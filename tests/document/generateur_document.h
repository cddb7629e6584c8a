// Documents shaped like lessons, made from a seed: 1 to 32 pages, 1 to 30
// quantities of every kind a document holds (measured, computed by a
// formula, text, date, time of day, date with time, with uncertainties given
// point by point or by an expression, page constants, text constants,
// computed constants, global parameters), units, formats and precisions
// varied, the document's options varied, pages up to the page's limit.
//
// The same seed gives the same document. GenereDocument builds it in the
// open document (emptied by the caller) through the document's own
// operations and compiles its calculation sheet; the sheet's lines are
// handed to fixeFeuille first (the data window's memo, where the files
// take it from). What was built is described in the result, so that a test
// can check the document against it quantity by quantity.
//
// Seeds: GrainesDocuments() gives the fixed set of the normal suite, or
// KORVANEL_GRAINES_DOCUMENTS seeds from 1 when that variable is set (a
// longer stage).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "computation/feuille.h"
#include "docfiles/champsdocument.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/lignes.h"
#include "editing/operationspages.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/filtres.h"
#include "numeric/fmath.h"
#include "numeric/reels.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"

namespace generateur {

// What a quantity of the generated document is.
enum class Tsorte {
  mesuree,        // experimental variable
  incertaine,     // experimental variable, uncertainties given row by row
  incertExpr,     // experimental variable, uncertainty by an expression
  texte,          // text variable
  date,           // experimental variable shown as a date
  heure,          // experimental variable shown as a time of day
  dateHeure,      // experimental variable shown as a date with time
  calculee,       // variable computed by a formula of the sheet
  constante,      // experimental constant, one value per page
  constanteTexte, // text constant, one text per page
  constanteCalculee,  // constant computed by a formula of the sheet
};

struct TgrandeurGeneree {
  std::string nom;
  Tsorte sorte = Tsorte::mesuree;
  std::string unite;
  TnombreFormat format = fDefaut;
  int precision = 4;
  std::string formule;  // the sheet's line for a computed quantity
  std::string incertitude;  // expression of type A
  std::string source;       // the quantity a formula reads
  // A measured quantity with missing values: the rows r of page j where
  // (r + j) % manque == 0 are empty cells (0: none).
  int manque = 0;
  bool estTexte() const { return sorte == Tsorte::texte || sorte == Tsorte::constanteTexte; }
  bool estConstante() const {
    return sorte == Tsorte::constante || sorte == Tsorte::constanteTexte || sorte == Tsorte::constanteCalculee;
  }
  bool estCalculee() const { return sorte == Tsorte::calculee || sorte == Tsorte::constanteCalculee; }
};

// Limits of the shapes drawn.
struct Tforme {
  int pagesMax = MaxPages;
  int grandeursMax = 30;
  int lignesMax = 120;
  // A page out of partLongue (0: none) holds up to lignesLongues rows.
  int partLongue = 0;
  int lignesLongues = MaxPoints;
  // Empty cells drawn in measured columns (the sort quantity's among
  // them; never in t, the abscissa the pages are spread on).
  bool manquantes = false;
};

struct TparametreGenere {
  std::string nom;
  double valeur = 0;
};

struct TdocumentGenere {
  unsigned graine = 0;
  std::vector<TgrandeurGeneree> grandeurs;
  std::vector<std::string> feuille;
  std::vector<int> lignes;  // rows of each page (index 0: page 1)
  std::vector<TparametreGenere> parametresGlb;
  // Options of the document (chi2 and the uncertainty ellipses are the
  // caller's to apply: FixeAvecChi2, FixeTraceIncertitude).
  bool degres = false, chi2 = false, extrapole = false, periodique = true, ellipses = false;
  int nbreDerivee = 5, degreDerivee = 2, ordreFiltrage = 4;
  // The rows kept in their order, the rows' sort quantity ("" : none).
  bool ordreGarde = false;
  std::string tri;
  // "Prise en compte des préfixes d'unité".
  bool uniteSI = false;
  int pages() const { return static_cast<int>(lignes.size()); }
};

// Small portable generator (the same numbers on every library).
class Thasard {
public:
  explicit Thasard(unsigned graine) : x_(0x9E3779B97F4A7C15ull ^ (graine * 0xBF58476D1CE4E5B9ull)) {}
  std::uint64_t suivant() {
    std::uint64_t z = (x_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An integer of [a, b].
  int entre(int a, int b) { return a + static_cast<int>(suivant() % static_cast<std::uint64_t>(b - a + 1)); }
  // A real of [0, 1).
  double reel() { return static_cast<double>(suivant() >> 11) * 0x1.0p-53; }
  bool une_fois_sur(int n) { return entre(1, n) == 1; }

private:
  std::uint64_t x_;
};

inline const char* const textesEssai[] = {
    "lot A", "essai \"2\"", "élève; groupe", "10:00", "a,b", "  blancs ", "Ω×μ", "l'eau", "x=1", "fin"};
inline const char* const unitesEssai[] = {"m", "s", "V", "mA", "kg", "°C", "m/s", "Pa", "", "mol/L"};

// The value of row r of page j of quantity g (deterministic, never NaN).
inline double valeurAttendue(const TdocumentGenere& d, std::size_t g, int j, int r) {
  const TgrandeurGeneree& q = d.grandeurs[g];
  const double k = static_cast<double>(g) + 1;
  switch (q.sorte) {
    case Tsorte::date: return 45000 + r + j;
    case Tsorte::heure: return std::fmod((36000.0 + 7 * r + 60 * j) / 86400.0, 1.0);
    case Tsorte::dateHeure: return 45000.25 + (3600.0 * j + 13 * r) / 86400.0;
    default: break;
  }
  if (g == 0) return 0.01 * r + 0.5 * (j - 1);  // the abscissa grows
  return k * std::sin(0.05 * r + k) + 0.001 * j * k + 0.125 * r;
}

inline std::string texteAttendu(const TdocumentGenere&, std::size_t g, int j, int r) {
  return std::string(textesEssai[(g + static_cast<std::size_t>(j) + static_cast<std::size_t>(r)) % 10]) + " " +
         std::to_string(r);
}

inline std::string commentaireAttendu(const TdocumentGenere& d, int j) {
  return "page " + std::to_string(j) + " de " + std::to_string(d.graine);
}
inline double constanteAttendue(std::size_t g, int j) { return 1.5 * static_cast<double>(g) - 0.25 * j; }
inline std::string texteConstanteAttendu(std::size_t g, int j) {
  return std::string(textesEssai[(g * 3 + static_cast<std::size_t>(j)) % 10]) + " p" + std::to_string(j);
}
// Row r of page j of quantity g is an empty cell.
inline bool manquante(const TdocumentGenere& d, std::size_t g, int j, int r) {
  const int m = d.grandeurs[g].manque;
  return m > 0 && (r + j) % m == 0;
}
inline double incertitudeAttendue(std::size_t g, int j, int r) { return 0.01 * (1 + static_cast<double>((g + j + r) % 7)); }

// The description of seed graine's document, nothing built.
inline TdocumentGenere DecritDocument(unsigned graine, const Tforme& forme = {}) {
  Thasard h(graine);
  TdocumentGenere d;
  d.graine = graine;
  const int nPages = h.entre(1, std::min(forme.pagesMax, MaxPages));
  const int nGrandeurs = h.entre(1, std::max(1, forme.grandeursMax));
  for (int j = 1; j <= nPages; ++j) {
    int n = h.entre(4, std::max(4, forme.lignesMax));
    if (forme.partLongue > 0 && h.une_fois_sur(forme.partLongue)) n = h.entre(n, std::max(n, forme.lignesLongues));
    d.lignes.push_back(n);
  }
  std::vector<std::string> numeriques;  // experimental numbers a formula may read
  std::vector<std::string> constantes;
  for (int g = 0; g < nGrandeurs; ++g) {
    TgrandeurGeneree q;
    if (g == 0) {
      q.sorte = Tsorte::mesuree;
      q.nom = "t";
    } else {
      static const Tsorte sortes[] = {Tsorte::mesuree,   Tsorte::incertaine, Tsorte::incertExpr,
                                      Tsorte::texte,     Tsorte::date,       Tsorte::heure,
                                      Tsorte::dateHeure, Tsorte::calculee,   Tsorte::constante,
                                      Tsorte::constanteTexte, Tsorte::constanteCalculee, Tsorte::calculee};
      q.sorte = sortes[h.entre(0, 11)];
      if (q.sorte == Tsorte::calculee && numeriques.empty()) q.sorte = Tsorte::mesuree;
      if (q.sorte == Tsorte::constanteCalculee && constantes.empty()) q.sorte = Tsorte::constante;
      static const char* const prefixes[] = {"m", "u", "e", "txt", "Date", "Heure", "DH", "f", "k", "kt", "kf"};
      q.nom = std::string(prefixes[static_cast<int>(q.sorte)]) + std::to_string(g);
    }
    if (!q.estTexte()) {
      q.unite = unitesEssai[h.entre(0, 9)];
      if (q.sorte == Tsorte::date || q.sorte == Tsorte::heure || q.sorte == Tsorte::dateHeure) q.unite.clear();
      q.precision = h.entre(3, 8);
      static const TnombreFormat formats[] = {fDefaut, fDefaut, fExponent, fFixed};
      q.format = q.sorte == Tsorte::date        ? fDate
                 : q.sorte == Tsorte::heure     ? fTime
                 : q.sorte == Tsorte::dateHeure ? fDateTime
                                                : formats[h.entre(0, 3)];
    }
    if (q.sorte == Tsorte::incertExpr) q.incertitude = "0.05";
    if (q.sorte == Tsorte::calculee) {
      const std::string& a = numeriques[static_cast<std::size_t>(h.entre(0, static_cast<int>(numeriques.size()) - 1))];
      q.formule = q.nom + "=2*" + a + "+" + std::to_string(g);
      q.source = a;
      q.unite.clear();
    }
    if (q.sorte == Tsorte::constanteCalculee) {
      const std::string& a = constantes[static_cast<std::size_t>(h.entre(0, static_cast<int>(constantes.size()) - 1))];
      q.formule = q.nom + "=3*" + a;
      q.source = a;
      q.unite.clear();
    }
    if (q.sorte == Tsorte::mesuree || q.sorte == Tsorte::incertaine || q.sorte == Tsorte::incertExpr)
      numeriques.push_back(q.nom);
    if (q.sorte == Tsorte::constante) constantes.push_back(q.nom);
    d.grandeurs.push_back(q);
  }
  for (const auto& q : d.grandeurs)
    if (q.estCalculee()) d.feuille.push_back(q.formule);
  const int nGlb = h.entre(0, 3);
  for (int k = 1; k <= nGlb; ++k) d.parametresGlb.push_back({"P" + std::to_string(k), 0.5 * k + 0.125});
  d.degres = h.une_fois_sur(2);
  d.chi2 = h.une_fois_sur(2);
  d.extrapole = h.une_fois_sur(2);
  d.nbreDerivee = 2 * h.entre(3, 7) + 1;  // at least 2 × degree + 1
  d.degreDerivee = h.entre(1, 3);
  d.ordreFiltrage = h.entre(1, 8);
  d.periodique = h.une_fois_sur(2);
  d.ellipses = h.une_fois_sur(2);
  d.ordreGarde = h.une_fois_sur(2);
  // Another measured quantity as the sort quantity (t, the first, is the
  // default one).
  if (h.une_fois_sur(2))
    for (std::size_t g = 1; g < d.grandeurs.size() && d.tri.empty(); ++g)
      if (d.grandeurs[g].sorte == Tsorte::mesuree) d.tri = d.grandeurs[g].nom;
  // Drawn from a stream of their own: every other draw of the seed, and so
  // the document of a seed without them, is as it was.
  Thasard h2(graine * 2654435761u + 101u);
  d.uniteSI = h2.une_fois_sur(3);
  if (forme.manquantes)
    for (std::size_t g = 1; g < d.grandeurs.size(); ++g) {
      TgrandeurGeneree& q = d.grandeurs[g];
      const bool vide = h2.une_fois_sur(2);
      if (vide && q.sorte == Tsorte::mesuree) q.manque = h2.entre(2, 7);
    }
  return d;
}

// Builds seed graine's document in the open (empty) document; the sheet's
// lines go to fixeFeuille, then the sheet is compiled (every page
// computed). Page 1 is current at the end.
inline TdocumentGenere GenereDocument(unsigned graine, const Tforme& forme,
                                      const std::function<void(const std::vector<std::string>&)>& fixeFeuille) {
  TdocumentGenere d = DecritDocument(graine, forme);
  std::vector<int> index(d.grandeurs.size(), GrandeurInconnue);
  for (std::size_t g = 0; g < d.grandeurs.size(); ++g) {
    const TgrandeurGeneree& q = d.grandeurs[g];
    if (q.estCalculee()) continue;
    const int i = AjouteExperimentale(q.nom, q.estConstante() ? Constante : Variable);
    index[g] = i;
    if (!IndexGrandeurValide(i)) continue;
    Tgrandeur& G = *grandeurs[static_cast<std::size_t>(i)];
    if (q.estTexte()) G.fonct.genreC = g_texte;
    if (!q.unite.empty()) {
      G.setNomUnite(q.unite);
      G.UniteDonnee = true;
    }
    G.FormatU = q.format;
    G.PrecisionU = q.precision;
    G.fonct.expression = "sens de " + q.nom;
    if (!q.incertitude.empty()) {
      G.IncertCalcA.expression = q.incertitude;
      G.CompileIncertitude();
    }
  }
  ConstruitListes();
  for (int j = 1; j <= d.pages(); ++j) {
    if (!NouvellePage()) break;
    Tpage& p = *pages[static_cast<std::size_t>(NbrePages)];
    const int n = d.lignes[static_cast<std::size_t>(j - 1)];
    p.setNmes(n);
    p.CommentaireP = commentaireAttendu(d, j);
    for (std::size_t g = 0; g < d.grandeurs.size(); ++g) {
      const TgrandeurGeneree& q = d.grandeurs[g];
      const int i = index[g];
      if (!IndexGrandeurValide(i)) continue;
      if (q.sorte == Tsorte::constante) {
        p.ValeurConst[static_cast<std::size_t>(i)] = constanteAttendue(g, j);
      } else if (q.sorte == Tsorte::constanteTexte) {
        p.TexteConst[static_cast<std::size_t>(i)] = texteConstanteAttendu(g, j);
      } else if (q.sorte == Tsorte::texte) {
        for (int r = 0; r < n; ++r) p.setTexteVar(i, r, texteAttendu(d, g, j, r));
      } else {
        TVecteur& v = p.ValeurVar[static_cast<std::size_t>(i)];
        for (int r = 0; r < n; ++r)
          v[static_cast<std::size_t>(r)] = manquante(d, g, j, r) ? NaN : valeurAttendue(d, g, j, r);
        if (q.sorte == Tsorte::incertaine)
          for (int r = 0; r < n; ++r) p.setIncertPoint(i, r, incertitudeAttendue(g, j, r));
      }
    }
  }
  NbreParametres[ParamGlb] = static_cast<int>(d.parametresGlb.size());
  for (std::size_t k = 0; k < d.parametresGlb.size(); ++k) {
    Tgrandeur* P = parametres[static_cast<std::size_t>(rangParam(ParamGlb))][k + 1];
    P->nom = d.parametresGlb[k].nom;
    P->valeurCourante = d.parametresGlb[k].valeur;
  }
  AngleEnDegre = d.degres;
  NbreDerivee = d.nbreDerivee;
  DegreDerivee = d.degreDerivee;
  ExtrapoleDerivee = d.extrapole;
  OrdreFiltrage = d.ordreFiltrage;
  Periodique = d.periodique;
  DataTrieDoc = d.ordreGarde;
  nomVarTri = d.tri;
  UniteSI = d.uniteSI;
  std::vector<std::string> feuille = d.feuille;
  if (fixeFeuille) fixeFeuille(feuille);
  pageCourante = 1;
  CompileFeuille(feuille);
  // A computed quantity's display, as its dialog sets it.
  for (const auto& q : d.grandeurs)
    if (q.estCalculee())
      if (Tgrandeur* G = GrandeurDuDocument(IndexNom(q.nom))) {
        G->FormatU = q.format;
        G->PrecisionU = q.precision;
      }
  pageCourante = 1;
  if (Tpage* p = pages[1]) {
    p->AffecteVariableP(false);
    p->AffecteConstParam(false);
  }
  return d;
}

// Where the open document differs from d: one line per difference (at most
// a few per quantity), empty when it is d. Values are compared to 14
// significant digits (the files write 15).
inline std::vector<std::string> EcartsDocument(const TdocumentGenere& d) {
  std::vector<std::string> e;
  auto proche = [](double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= 1e-13 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
  };
  auto nombre = [](double x) {
    char t[40];
    std::snprintf(t, sizeof t, "%.17g", x);
    return std::string(t);
  };
  const std::string graine = "graine " + std::to_string(d.graine) + ": ";
  if (NbrePages != d.pages()) {
    e.push_back(graine + std::to_string(NbrePages) + " pages au lieu de " + std::to_string(d.pages()));
    return e;
  }
  for (int j = 1; j <= d.pages(); ++j)
    if (pages[static_cast<std::size_t>(j)]->CommentaireP != commentaireAttendu(d, j))
      e.push_back(graine + "page " + std::to_string(j) + ": commentaire '" + pages[static_cast<std::size_t>(j)]->CommentaireP + "'");
  for (std::size_t g = 0; g < d.grandeurs.size(); ++g) {
    const TgrandeurGeneree& q = d.grandeurs[g];
    const std::string ici = graine + q.nom + ": ";
    const int i = IndexNom(q.nom);
    const Tgrandeur* G = GrandeurDuDocument(i);
    if (!G) {
      e.push_back(ici + "absente");
      continue;
    }
    if (G->genreG != (q.estConstante() ? Constante : Variable)) e.push_back(ici + "genre changé");
    if (q.estTexte() != (G->fonct.genreC == g_texte)) e.push_back(ici + "texte ou non changé");
    if (!q.estTexte() && q.estCalculee() == (G->fonct.genreC == g_experimentale)) e.push_back(ici + "calcul changé");
    if (!q.estTexte() && G->FormatU != q.format)
      e.push_back(ici + "format " + std::to_string(G->FormatU) + " au lieu de " + std::to_string(q.format));
    if (!q.estTexte() && G->PrecisionU != q.precision)
      e.push_back(ici + "précision " + std::to_string(G->PrecisionU) + " au lieu de " + std::to_string(q.precision));
    if (!q.unite.empty() && G->nomUnite() != q.unite)
      e.push_back(ici + "unité '" + G->nomUnite() + "' au lieu de '" + q.unite + "'");
    if (G->IncertCalcA.expression != q.incertitude) e.push_back(ici + "incertitude '" + G->IncertCalcA.expression + "'");
    // A formula reads its operands in SI units under "Prise en compte des
    // préfixes d'unité" (facteurLigne); the number added to 2*a is in a's
    // unit, converted with it.
    const int s = q.source.empty() ? GrandeurInconnue : IndexNom(q.source);
    for (int j = 1; j <= d.pages(); ++j) {
      const Tpage& p = *pages[static_cast<std::size_t>(j)];
      const std::string page = ici + "page " + std::to_string(j) + ": ";
      const int n = d.lignes[static_cast<std::size_t>(j - 1)];
      if (p.nmes() != n) {
        e.push_back(page + std::to_string(p.nmes()) + " lignes au lieu de " + std::to_string(n));
        break;
      }
      const auto I = static_cast<std::size_t>(i);
      switch (q.sorte) {
        case Tsorte::constante:
          if (!proche(p.ValeurConst[I], constanteAttendue(g, j))) e.push_back(page + nombre(p.ValeurConst[I]));
          continue;
        case Tsorte::constanteTexte:
          if (p.TexteConst[I] != texteConstanteAttendu(g, j)) e.push_back(page + "'" + p.TexteConst[I] + "'");
          continue;
        case Tsorte::constanteCalculee:
          if (!IndexGrandeurValide(s) ||
              !proche(p.ValeurConst[I], 3 * p.ValeurConst[static_cast<std::size_t>(s)] * facteurLigne(*GrandeurDuDocument(s))))
            e.push_back(page + nombre(p.ValeurConst[I]));
          continue;
        default: break;
      }
      int fautes = 0;
      for (int r = 0; r < n && fautes < 3; ++r) {
        const auto R = static_cast<std::size_t>(r);
        const std::string ligne = page + "ligne " + std::to_string(r) + ": ";
        if (q.sorte == Tsorte::texte) {
          const std::string t = p.getTexteVar(i, r);
          if (t != texteAttendu(d, g, j, r)) {
            e.push_back(ligne + "'" + t + "'");
            ++fautes;
          }
          continue;
        }
        const double v = R < p.ValeurVar[I].size() ? p.ValeurVar[I][R] : std::nan("");
        const double attendue = q.sorte == Tsorte::calculee
                                    ? (IndexGrandeurValide(s) ? (2 * p.ValeurVar[static_cast<std::size_t>(s)][R] +
                                                                     static_cast<double>(g)) *
                                                                        facteurLigne(*GrandeurDuDocument(s))
                                                              : std::nan(""))
                                    : manquante(d, g, j, r) ? NaN
                                                            : valeurAttendue(d, g, j, r);
        if (!proche(v, attendue)) {
          e.push_back(ligne + nombre(v) + " au lieu de " + nombre(attendue));
          ++fautes;
        }
        if (q.sorte == Tsorte::incertaine && !proche(p.incertPoint(i, r), incertitudeAttendue(g, j, r))) {
          e.push_back(ligne + "incertitude " + nombre(p.incertPoint(i, r)));
          ++fautes;
        }
      }
    }
  }
  if (NbreParametres[ParamGlb] != static_cast<int>(d.parametresGlb.size()))
    e.push_back(graine + std::to_string(NbreParametres[ParamGlb]) + " paramètres globaux");
  else
    for (std::size_t k = 0; k < d.parametresGlb.size(); ++k) {
      const Tgrandeur* P = parametres[static_cast<std::size_t>(rangParam(ParamGlb))][k + 1];
      if (P->nom != d.parametresGlb[k].nom || !proche(P->valeurCourante, d.parametresGlb[k].valeur))
        e.push_back(graine + "paramètre global " + P->nom);
    }
  if (AngleEnDegre != d.degres) e.push_back(graine + "angles");
  if (NbreDerivee != d.nbreDerivee || DegreDerivee != d.degreDerivee || ExtrapoleDerivee != d.extrapole)
    e.push_back(graine + "réglages de la dérivée");
  if (OrdreFiltrage != d.ordreFiltrage) e.push_back(graine + "ordre du filtrage");
  if (Periodique != d.periodique) e.push_back(graine + "Fourier périodique");
  if (DataTrieDoc != d.ordreGarde) e.push_back(graine + "ordre des lignes gardé");
  if (nomVarTri != d.tri) e.push_back(graine + "tri selon '" + nomVarTri + "'");
  if (UniteSI != d.uniteSI) e.push_back(graine + "préfixes d'unité");
  return e;
}

// What a lesson builds over a generated document, drawn from its seed (the
// document's own draws are left as they were): the variables graph's model
// on a measured quantity against t and the pages fitted with it, the model
// panel left folded or shown, over three pages or more a line fitted in
// the parameters graph through the model's first parameter against a page
// constant, and the Euler window's own recurrence on the model's quantity
// with its parameter set by hand; marks on the pages; a page left out.
struct TanalyseGeneree {
  std::string modele;          // "" : no model
  std::string ordonnee;        // the quantity the model gives
  std::vector<bool> ajustees;  // index 0: page 1
  bool panneauReplie = false;
  std::string modeleParam;     // the parameters graph's model, "" : none
  std::string modeleEuler;     // the Euler window's text, "" : none
  double parametreEuler = 0;   // its parameter k
  bool reperes = false;        // a mark on each page, as a table read gives
  // A page left out with Pages > Sélectionner once the pages are fitted,
  // before the parameters graph's fit (1..), 0: none.
  int pageLaissee = 0;
  // The model's first parameter given its own display in its dialog
  // (double-click on its header in the Paramètres tab): the format
  // (TnombreFormat: 0..2) and digits; formatParametre -1: none.
  int formatParametre = -1, chiffresParametre = 0;
  // Each field of the document's table (ChampsDocument's order): built set
  // by this analysis.
  std::vector<bool> champs;
};

// toutes: the parameters graph (where the document allows it) and the
// Euler window are built whatever the draw, the rest drawn as without it.
inline TanalyseGeneree DecritAnalyse(const TdocumentGenere& d, bool toutes = false) {
  Thasard h(d.graine * 7919u + 17u);
  TanalyseGeneree a;
  std::string constante;
  for (std::size_t g = 1; g < d.grandeurs.size(); ++g) {
    const Tsorte s = d.grandeurs[g].sorte;
    if (a.ordonnee.empty() && (s == Tsorte::mesuree || s == Tsorte::incertaine || s == Tsorte::incertExpr))
      a.ordonnee = d.grandeurs[g].nom;
    if (constante.empty() && s == Tsorte::constante) constante = d.grandeurs[g].nom;
  }
  if (a.ordonnee.empty()) return a;
  a.modele = h.une_fois_sur(2) ? a.ordonnee + "=a*t+b" : a.ordonnee + "=a*t^2+b*t+c";
  a.ajustees.assign(static_cast<std::size_t>(d.pages()), false);
  bool une = false;
  for (auto&& p : a.ajustees) une = (p = !h.une_fois_sur(3)) || une;
  if (!une) a.ajustees.back() = true;
  a.panneauReplie = h.une_fois_sur(2);
  if (!constante.empty() && d.pages() >= 3 && (!h.une_fois_sur(3) || toutes)) {
    a.modeleParam = "a(" + constante + ")=r*" + constante + "+s";
    // Every page is a point of the line.
    a.ajustees.assign(a.ajustees.size(), true);
  }
  if (!h.une_fois_sur(3) || toutes) {
    a.modeleEuler = a.ordonnee + "[i]=" + a.ordonnee + "[i-1]+k*\u0394t";
    a.parametreEuler = 0.25 * h.entre(1, 12);
  }
  // Drawn from a stream of its own: the draws above stay as they were.
  Thasard h2(d.graine * 104729u + 3u);
  a.reperes = h2.une_fois_sur(2) || toutes;
  // Over four pages or more, the line of the parameters graph keeps three
  // points.
  if (d.pages() >= 4 && h2.une_fois_sur(3)) a.pageLaissee = h2.entre(1, d.pages());
  // A stream of its own again.
  Thasard h3(d.graine * 15485863u + 7u);
  if (h3.une_fois_sur(3) || toutes) {
    a.formatParametre = h3.entre(0, 2);
    a.chiffresParametre = h3.entre(5, 9);
  }
  // Which field of the document's table the lesson builds. The switch names
  // every field: a field added to the table has its case here, drawn above,
  // or the build says it is not.
  auto unite = [&d](const std::string& nom) {
    for (const auto& q : d.grandeurs)
      if (q.nom == nom) return q.unite;
    return std::string();
  };
  for (const TchampDocument& c : ChampsDocument()) {
    bool construit = false;
    switch (c.champ) {
      case Tchamp::ajustementsPages: construit = true; break;  // one page at least is fitted
      case Tchamp::ajustementGlb: construit = !a.modeleParam.empty(); break;
      case Tchamp::unitesGlb:
        // The line's parameters have units when the constant or a has one.
        construit = !a.modeleParam.empty() && (!unite(constante).empty() || unite(a.ordonnee) != unite("t"));
        break;
      case Tchamp::modeleEuler: construit = !a.modeleEuler.empty(); break;
      case Tchamp::reperesPages: construit = a.reperes; break;
      case Tchamp::pagesLaissees: construit = a.pageLaissee > 0; break;
      case Tchamp::panneauModele: construit = a.panneauReplie; break;
      case Tchamp::incertitudes95: construit = true; break;  // the fitted page's parameters have them
      case Tchamp::affichageParametres: construit = a.formatParametre >= 0; break;
    }
    a.champs.push_back(construit);
  }
  return a;
}

// The differences as one text (for a failure message).
inline std::string Texte(const std::vector<std::string>& ecarts, std::size_t max = 20) {
  std::string r;
  for (std::size_t k = 0; k < ecarts.size() && k < max; ++k) r += ecarts[k] + "\n";
  if (ecarts.size() > max) r += "… " + std::to_string(ecarts.size() - max) + " de plus\n";
  return r;
}

// The seeds of the normal suite, or 1..KORVANEL_GRAINES_DOCUMENTS.
inline std::vector<unsigned> GrainesDocuments(std::vector<unsigned> fixes) {
  if (const char* n = std::getenv("KORVANEL_GRAINES_DOCUMENTS"); n && std::atoi(n) > 0) {
    fixes.clear();
    for (int k = 1; k <= std::atoi(n); ++k) fixes.push_back(static_cast<unsigned>(k));
  }
  return fixes;
}

}  // namespace generateur

namespace generateur {

// Mark k of page p of a lesson (value, text).
inline std::pair<double, std::string> RepereAttendu(int p) {
  return {0.5 * p - 0.125, "repère " + std::to_string(p) + " ; \"x\""};
}

}  // namespace generateur
