/*
 * Presents the current page as a grid of texts and takes typed texts back into its columns. Two
 * header rows, names and units, precede the points, so point i is on row i + 2, and in entry mode
 * one more row holds the point being typed. TraceGridVariab fixes the layout, the editable columns
 * and the display prefixes that reading and validating cells then rely on, so it has to run after
 * a change flagged by MajGridVariab. Validation stores a value, may turn the entry row into a
 * point, recalculates and notifies. Sorting waits until the table is left, while deletion and
 * clearing rebuild the grid at once.
 */
#include "datawindow/tableauvaleurs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/servicesmoteur.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/macros.h"
#include "docfiles/ouverture.h"
#include "docfiles/rtf.h"
#include "document/arbre.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "editing/lignes.h"
#include "editing/moteur.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/erreurs.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "numeric/vecteur.h"
#include "numeric/reels.h"

// Opens the experimental columns to typing in acquisition modes that would otherwise keep them
// closed; see ModeSaisie.
bool DataModif = false;
// Lets ValideCelluleVariab propose the next value after a regular series.
bool IncrementAuto = false;

namespace {


bool formatDate(TnombreFormat f) { return f == fLongueDuree || f == fDateTime || f == fDate || f == fTime; }

double valeurA(const TVecteur& v, int i) {
  // A column shorter than the page reads as NaN, that is as an empty cell, instead of being read
  // past its end.
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
}

// A slot exists for row i of page p (the entry row lies just after the last point).
bool reserveLigne(Tpage& p, int i) {
  if (i < 0 || i >= MaxPoints) return false;
  // Column 0 stands for the others in this size test, which is why the callers still check the
  // size of the column they write.
  if (static_cast<std::size_t>(i) >= p.ValeurVar[0].size() || i >= p.NmesMax) {
    const int n = p.nmes();
    // Raising the count makes the page provide the slot; putting the old count back leaves the
    // number of points as it was.
    p.setNmes(i + 1);
    p.setNmes(n);
  }
  return true;
}

bool estNumerique(const Tgrandeur& g) {
  return g.fonct.genreC == g_experimentale || g.fonct.genreC == g_equation;
}

}  // namespace

bool ModeSaisie() {
  // Read when the grid is laid out, and kept in saisie until the next layout.
  return ModeAcquisition == 0 || ModeAcquisition == acqFichier || ModeAcquisition == acqPressePapier || DataModif;
}

int ColonneEditableSuivante(const TcolonnesPermises& permises, int c, int colonnes) {
  // Bounded by the permission set as well as by the grid. Passing -1 starts the search at column
  // 0, and -1 comes back when no editable column is left.
  for (int j = std::max(c + 1, 0); j < colonnes && j < static_cast<int>(permises.size()); ++j)
    if (permises.test(static_cast<std::size_t>(j))) return j;
  return -1;
}

double MaxAbsValide(const double* v, int n) {
  // Stays 0 when no value is finite, which PuissanceAffichage turns into no prefix.
  double m = 0;
  for (int i = 0; i < n; ++i)
    if (std::isfinite(v[i])) m = std::max(m, std::fabs(v[i]));
  return m;
}

int PuissanceAffichage(double m, int p) {
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(m > 0) || !std::isfinite(m)) return 0;
  // The largest multiple of 3 not above the order of magnitude: 2500 gives 3 and 0.002 gives -3.
  // The factor 1.001 moves the limit slightly down, so 999.5 already gives 3 instead of being
  // shown close to 1000.
  int puiss = 3 * plancherEntier(std::log10(1.001 * m) / 3);
  // With a power p already carried by the unit, it is the sum of both that must be a multiple of
  // 3: 3 with p = 1 becomes 3 * 1 - 1 = 2, for a total of 3.
  if (puiss != 0 && p != 0) puiss = 3 * plancherEntier((puiss + p) / 3.0) - p;
  return puiss;
}

std::string RefusIncertitude(const Tgrandeur& g) {
  // An empty result means that the uncertainty may be typed. The order of the tests matters, as
  // the first that applies gives the reason shown: the later ones assume neither a model parameter
  // nor a text.
  const std::string u = g.nomIncertitude();
  if (g.genreG == ParamNormal || g.genreG == ParamGlb || g.genreG == ParamDiff1 || g.genreG == ParamDiff2)
    return u + " est donnée par la modélisation : elle ne se tape pas.";
  if (g.fonct.genreC == g_texte) return g.nom + " est un texte : il n'a pas d'incertitude.";
  if (IncertCalculee(g))
    return u + " est calculée par l'expression donnée pour " + g.nom + " : changez cette expression par un " +
           "double-clic sur l'en-tête de " + g.nom + " (champ « Incertitude-type »).";
  if (IncertitudeTapee(g)) return {};
  // Computed: from the uncertainties of what it is computed from (for a
  // whole-column statistic, mean(T), its operand's).
  TsetGrandeur depend = g.fonct.depend;
  // A whole-column statistic has an empty depend set of its own, so its operand is wrapped in a
  // temporary function whose dependencies are collected instead.
  if (const Telement* e = g.fonct.calcul; depend.none() && e && e->TypeElement == TCodeElement::FonctionGlb && e->OperandGlb) {
    Tfonction operande;
    operande.calcul = CopieElement(e->OperandGlb);
    operande.SetDependF();
    depend = operande.depend;
  }
  std::string noms;
  int n = 0;
  for (int i = 0; i < NbreGrandeurs && i < static_cast<int>(depend.size()); ++i) {
    if (!depend.test(static_cast<std::size_t>(i)) || !grandeurs[static_cast<std::size_t>(i)]) continue;
    // At most four names are listed; a fifth is replaced by an ellipsis to keep the message short.
    if (n == 4) {
      noms += "…";
      break;
    }
    noms += (n > 0 ? ", " : "") + grandeurs[static_cast<std::size_t>(i)]->nom;
    ++n;
  }
  if (n == 0) return u + " est calculée avec " + g.nom + " : elle ne se tape pas.";
  return u + " est calculée à partir des incertitudes de " + noms +
         " : tapez celles-ci dans leurs colonnes u(…) (onglets Tableau ou Paramètres, bouton Incertitudes) ou " +
         "donnez-en l'expression par un double-clic sur leur en-tête.";
}

void RazPrefixe(Tgrandeur& g) {
  // The neutral state, in which the number shown is the number stored.
  g.PuissAff = 0;
  g.CoeffAff = 1;
}

bool PrefixePossible(const Tgrandeur& g) {
  // Texts, date and time formats, quantities without a unit and columns in the default format are
  // among those left without a prefix, their numbers being shown unscaled.
  return g.Correct && !g.UniteDonnee && !g.UnitePart && g.fonct.genreC != g_texte && !formatDate(g.FormatU) &&
         !g.nomUnite().empty() && g.FormatU != fDefaut;
}

void FixePrefixe(Tgrandeur& g, double m, bool correctionUnite) {
  const int p = PuissanceAffichage(m, correctionUnite ? g.puissance : 0);
  // Clamped because PuissAff is held on 8 signed bits.
  g.PuissAff = static_cast<std::int8_t>(std::clamp(p, -120, 120));
  // The number shown is the stored one times CoeffAff: with a power of 3, 2500 is shown as 2.5,
  // and a typed 2.5 is divided by 0.001 to be stored as 2500.
  g.CoeffAff = PuissanceDix(-g.PuissAff);
}

bool FiltreToucheGrille(char32_t& touche, const Tgrandeur& g, bool& triAfaire) {
  // triAfaire is only ever raised here, never lowered: the caller has to initialise it. Text and
  // date columns leave it alone.
  if (g.fonct.genreC == g_texte) return true;
  auto parmi = [touche](std::u32string_view s) { return s.find(touche) != std::u32string_view::npos; };
  const bool chiffre = touche >= U'0' && touche <= U'9';
  const bool controle = touche == 8 || touche == 9 || touche == 13;
  switch (g.FormatU) {
    case fLongueDuree:
    case fTime: return controle || chiffre || parmi(U".:");
    case fDateTime: return controle || chiffre || parmi(U" ./:");
    case fDate: return controle || chiffre || parmi(U"./");
    default: break;
  }
  // For angles in degrees the signs of sexagesimal notation are accepted too; other keys go on to
  // the filter for real numbers.
  if (g.enDegres()) {
    if (controle || chiffre || parmi(U" \"'+-.:\u00B0")) {
      triAfaire = true;
      return true;
    }
  }
  // The filter may change the key, and sets it to 0 when it refuses it, hence the reference
  // parameter and the fresh test on digits.
  FiltreToucheReel(touche);
  if (touche == 0) return false;
  if (touche >= U'0' && touche <= U'9') triAfaire = true;
  return true;
}

// ---- Layout ---------------------------------------------------------------------------------

int TtableauVariab::GrandeurColonne(int c, bool& incertitude) const {
  incertitude = false;
  if (c < 1) return GrandeurInconnue;
  // Each quantity takes k() columns after column 0. With k() = 2, column 4 gives (4 - 1) / 2 = 1,
  // the second quantity, and being even it is its uncertainty.
  const int j = (c - 1) / k();
  if (j >= NbreVariab) return GrandeurInconnue;
  incertitude = delta && c % 2 == 0;
  return indexVariab[static_cast<std::size_t>(j)];
}

void TtableauVariab::PrepareColonnesVariab() {
  ColPermise[1].reset();
  DerniereColVariab = 0;
  saisie = ModeSaisie();
  const Tpage* p = PageCouranteOuRien();
  const int n = p ? p->nmes() : 0;
  // Width of the number column in digits, from the number of points of the page.
  largeurCol0 = n < 100 ? 2 : n < 1000 ? 3 : n <= 9999 ? 4 : 5;
  for (int j = 0; j < NbreVariab; ++j) {
    const int q = indexVariab[static_cast<std::size_t>(j)];
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    const int c = k() * j + 1;
    // Prefixes belong to the shared quantities, so the one left by a previous page is cleared
    // before a new one may be chosen.
    RazPrefixe(*g);
    const TgenreCalcul genre = g->fonct.genreC;
    const bool experimentaleEditable = genre == g_experimentale && saisie;
    // The limit of 256 keeps the column inside the permission set; columns further right are shown
    // but cannot be edited.
    if (c < 256 && (genre == g_texte || genre == g_equation || experimentaleEditable))
      ColPermise[1].set(static_cast<std::size_t>(c));
    // Ends as the rightmost experimental column open to typing; validating it, or a column after
    // it, is what appends a point.
    if (experimentaleEditable) DerniereColVariab = c;
    // Every uncertainty cell takes typing: one that cannot be kept says why
    // when it is validated (RefusIncertitude).
    if (k() == 2 && c + 1 < 256) ColPermise[1].set(static_cast<std::size_t>(c + 1));
    // A column being typed keeps coefficient 1, otherwise the scale of its numbers would shift
    // under the user as larger values come in.
    if (experimentaleEditable || !p || !PrefixePossible(*g)) continue;
    const TVecteur& v = p->ValeurVar[static_cast<std::size_t>(q)];
    // Only valid numbers count: an infinite value gives no prefix.
    FixePrefixe(*g, MaxAbsValide(v.data(), std::min(n, static_cast<int>(v.size()))));
  }
}

bool TtableauVariab::TraceGridVariab() {
  // Costs nothing when no change was flagged, so readers may call it each time.
  if (!MajGridVariab) return false;
  triTexte = indexVarTri < NbreSlots && grandeurs[indexVarTri] && grandeurs[indexVarTri]->fonct.genreC == g_texte &&
             indexVarTri < NbreGrandeurs;
  const Tpage* p = PageCouranteOuRien();
  if (NbreVariab > 0 && p) {
    PrepareColonnesVariab();
    colonnes = k() * NbreVariab + 1;
    // For 5 points in entry mode this makes 8 rows: 0 and 1 for the headers, 2 to 6 for the points
    // and 7 for the entry row.
    lignes = std::max(3, p->nmes() + (saisie ? 3 : 2));
  } else {
    colonnes = 0;
    lignes = 0;
  }
  MajGridVariab = false;
  MajWidthsVariab = false;
  // Counts the layouts, so that a change of this number reveals a rebuilt grid.
  ++generation;
  return true;
}

int TtableauVariab::LigneSaisie() const {
  const Tpage* p = PageCouranteOuRien();
  // This row shows the slot just after the last point, index nmes(), since row r holds point r -
  // 2.
  return (p && saisie) ? p->nmes() + 2 : -1;
}

std::string TtableauVariab::TexteCelluleVariab(int c, int r) const {
  const Tpage* p = PageCouranteOuRien();
  if (!p || c < 0 || r < 0) return {};
  if (r <= 1) {
    if (c == 0) {
      // Column 0 bears only a name, never a unit.
      if (r != 0) return {};
      if (triTexte) return grandeurs[indexVarTri]->nom;
      return grandeurs[IndexNumeroLigne] ? grandeurs[IndexNumeroLigne]->nom : std::string("i");
    }
    bool incertitude = false;
    const int q = GrandeurColonne(c, incertitude);
    if (q == GrandeurInconnue) return {};
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    if (r == 0) return incertitude ? g->nomIncertitude() : TitreAff(*g);
    try {
      // Building the prefixed unit name may throw; the plain unit is then shown so that drawing
      // the grid goes on.
      return g->NomAff(g->PuissAff);
    } catch (const std::exception&) {
      return g->nomUnite();
    }
  }
  const int point = r - 2;
  const bool entree = saisie && point == p->nmes();
  // The entry row keeps what was typed in it, but its number is the page's.
  if (entree && SauveLigneCourante && c != 0) {
    // After a deletion the entry row is shown from the saved texts, because the slot that now
    // follows the last point is no longer the one typed into.
    return static_cast<std::size_t>(c) < SauveLigne.size() ? SauveLigne[static_cast<std::size_t>(c)] : std::string();
  }
  if (c == 0) {
    // When the sort key is a text, it labels the rows instead of the point number, except on the
    // entry row, which has no sorted place yet.
    if (triTexte && !entree) return p->getTexteVar(indexVarTri, point);
    return std::to_string(point);
  }
  if (point > p->nmes()) return {};
  bool incertitude = false;
  const int q = GrandeurColonne(c, incertitude);
  if (q == GrandeurInconnue) return {};
  const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  if (g->fonct.genreC == g_texte) return incertitude ? std::string() : p->getTexteVar(q, point);
  const TVecteur& v = (incertitude ? p->IncertVar : p->ValeurVar)[static_cast<std::size_t>(q)];
  const double x = valeurA(v, point);
  if (!NombreValide(x)) return {};
  // Fifteen significant digits are asked for instead of the column's format; the display prefix
  // still applies.
  if (tousChiffres) return FormatGeneral(x * g->CoeffAff, 15, 2, separateurDecimal);
  return incertitude ? g->formatIncert(x * g->CoeffAff) : g->formatNombre(x * g->CoeffAff);
}

std::string TtableauVariab::AideCelluleVariab(int c, int r) const {
  if (r <= 1) {
    std::string t = "|Double-clic dans l'en-tête pour modifier unité ; incertitude";
    bool incertitude = false;
    const int q = GrandeurColonne(c, incertitude);
    if (q != GrandeurInconnue && !grandeurs[static_cast<std::size_t>(q)]->fonct.expression.empty())
      t += " ; " + grandeurs[static_cast<std::size_t>(q)]->fonct.expression;
    return t;
  }
  std::string t = "|Clic droit : menu local ; F2 : édition d'une cellule\n";
  if (ColonneEditable(c)) t += "Double-clic dans l'en-tête : modification unité, incertitude";
  return t;
}

bool TtableauVariab::ToucheAcceptee(char32_t& touche, int c, int r) const {
  Tpage* p = PageCouranteOuRien();
  // Row 0 holds the names and takes no keys.
  if (!p || !p->Experimentale || r == 0 || !ColonneEditable(c)) return false;
  bool incertitude = false;
  const int q = GrandeurColonne(c, incertitude);
  if (q == GrandeurInconnue) return false;
  // Uncertainties are plain numbers whatever the format of their quantity, and typing one does not
  // call for a sort.
  if (incertitude) {
    FiltreToucheReel(touche);
    return touche != 0;
  }
  bool tri = false;
  const bool ok = FiltreToucheGrille(touche, *grandeurs[static_cast<std::size_t>(q)], tri);
  // Under a computation the value will be refused: the page is not marked.
  if (ok && tri && !DocumentOccupe()) p->TriAfaire = true;
  return ok;
}

// ---- Validation -----------------------------------------------------------------------------

namespace {

// One unit of the last typed digit of t, halved: "2.35" gives 0.005.
double demiUnite(const std::string& t) {
  std::string s = t;
  // Only the part before the exponent is altered: "1.5E3" becomes "0.1E3", and half of that is 50.
  std::size_t n = s.find_first_of("Ee");
  if (n == std::string::npos) n = s.size();
  if (n == 0) return NaN;
  s[n - 1] = '1';
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (s[i] >= '1' && s[i] <= '9') s[i] = '0';
  return StrToReel(s) / 2;
}

}  // namespace

TvalidationCellule TtableauVariab::ValideCelluleVariab(int c, int r, const std::string& texte) {
  TvalidationCellule res;
  Tpage* p = PageCouranteOuRien();
  // A result left at its defaults means that nothing was done; erreur with a message means a
  // refusal to be shown, and stocke that the text was taken.
  if (!p || c < 1 || r < 2 || colonnes == 0) return res;
  bool incertitude = false;
  const int q = GrandeurColonne(c, incertitude);
  if (q == GrandeurInconnue) return res;
  // An uncertainty cell left as it was (empty included) is no typing.
  if (texte == TexteCelluleVariab(c, r) && (!texte.empty() || incertitude)) return res;
  if (incertitude) {
    // Asked before the test for a running computation, so the lasting reason is given rather than
    // the passing one.
    res.message = RefusIncertitude(*grandeurs[static_cast<std::size_t>(q)]);
    if (!res.message.empty()) {
      res.erreur = true;
      return res;
    }
  }
  // Under a computation nothing typed is taken: the cell shows its value
  // again and the window tells why.
  if (!DocumentLibre(TavisOccupe::appelant)) {
    res.erreur = true;
    res.message = messageDocumentOccupe;
    return res;
  }
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  const int point = r - 2;
  if (point > p->nmes()) return res;
  if (g->fonct.genreC == g_texte) {
    if (incertitude) return res;
    if (point == p->nmes() && !reserveLigne(*p, point)) return res;
    p->setTexteVar(q, point, texte);
    res.stocke = true;
    if (point < p->nmes()) FixeModifFichier(true);  // a point's text (the entry row is no point yet)
    return res;
  }
  if (!estNumerique(*g)) return res;
  try {
    // An empty text is kept as NaN, which empties the cell.
    double x = NaN;
    // The text is read as shown: with the column's display prefix.
    if (!texte.empty()) x = (incertitude ? GetFloat(texte) : StrToValeur(texte, g->FormatU, g->enDegres())) / g->CoeffAff;
    // The slot is reserved before the column is picked, so the size checks below see the enlarged
    // storage.
    if (!reserveLigne(*p, point)) return res;
    TVecteur& v = incertitude ? p->incertitudeEcrite(q) : p->ValeurVar[static_cast<std::size_t>(q)];
    // Uncertainties may never have been allocated: the column is then brought to the length of the
    // values, with NaN for the points without one.
    if (incertitude && v.size() <= static_cast<std::size_t>(point)) v.resize(p->ValeurVar[static_cast<std::size_t>(q)].size(), NaN);
    if (static_cast<std::size_t>(point) >= v.size()) return res;
    v[static_cast<std::size_t>(point)] = x;
    res.stocke = true;
    // Appending a point from the entry row.
    const int N = p->nmes();
    bool valeurPresente = false;
    // Looks at the experimental variables only, so a row with nothing measured on it does not
    // become a point.
    for (int j = 0; j < NbreVariabExp; ++j)
      if (!std::isnan(valeurA(p->ValeurVar[static_cast<std::size_t>(indexVariabExp[static_cast<std::size_t>(j)])], point)))
        valeurPresente = true;
    // The point is appended when the last editable column is reached, not at the first value
    // typed, which leaves time to fill the row from left to right.
    if (!incertitude && saisie && point == N && c >= DerniereColVariab && valeurPresente && N < MaxPoints) {
      p->setNmes(N + 1);
      FixeModifFichier(true);
      res.ajout = true;
      // Saves the state once more than 8 points have been added since the count in
      // NbrePointsSauves: from 0, at the ninth point.
      if (p->NbrePointsSauves + 8 < p->nmes() && servicesOuverture().sauveEtatCourant)
        servicesOuverture().sauveEtatCourant();
      // The grid grows by hand here, without a new layout: two headers, the points and the new
      // entry row.
      lignes = p->nmes() + 3;
      const int M = p->nmes();  // the new entry row's point
      // Anything left in that slot would appear as already typed, and could turn the row into a
      // point by itself.
      videLigneSaisie(*p, M);
      // The next value proposed when the steps are regular.
      if (ModeAcquisition == 0 && M > 2 && IncrementAuto && !texte.empty()) {
        const double h = demiUnite(texte);
        const double d1 = v[static_cast<std::size_t>(M - 1)] - v[static_cast<std::size_t>(M - 2)];
        const double d0 = v[static_cast<std::size_t>(M - 2)] - v[static_cast<std::size_t>(M - 3)];
        // The steps count as equal when they differ by less than half a unit of the last digit
        // typed: after 0.1, 0.2 and "0.3" the tolerance is 0.05, and 0.4 is proposed.
        if (h > std::fabs(d1 - d0) && static_cast<std::size_t>(M) < v.size()) {
          v[static_cast<std::size_t>(M)] = v[static_cast<std::size_t>(M - 1)] + d1;
          // The proposal is read back from its own display, so the value stored is the one shown,
          // free of the rounding noise of the addition.
          const std::string montre = TexteCelluleVariab(c, M + 2);
          try {
            v[static_cast<std::size_t>(M)] = StrToValeur(montre, g->FormatU, g->enDegres()) / g->CoeffAff;
          } catch (const std::exception&) {
            v[static_cast<std::size_t>(M)] = NaN;
          }
        }
      }
    }
    // What depends on the edited column is computed before it is shown.
    if (point < p->nmes()) CalculApresSaisie(*p, q, point);
    // A point's value typed changes the document (its auto-save follows).
    if (point < p->nmes()) FixeModifFichier(true);
    // An appended point changes the number of rows, so it is announced by the same code as a
    // deletion and not as a mere change of value.
    res.codeMaj = incertitude ? MajIncertitude : res.ajout ? MajEfface : MajValeur;
    NotifieMaj(res.codeMaj);
  } catch (const std::exception& e) {
    res.erreur = true;
    res.stocke = false;
    // The reader's own words ("Manque (") mean little to one who typed
    // letters: the text is named instead.
    res.message = dynamic_cast<const EGetFloatError*>(&e) ? MessageValeurIncorrecte(texte) : std::string(e.what());
  }
  return res;
}

bool TtableauVariab::SetValeurVariab(int c, int r, const std::string& texte, std::string* refus) {
  Tpage* p = PageCouranteOuRien();
  // Stores without appending a point, recalculating, notifying or marking the document: a caller
  // that needs these has to do them itself. refus is filled only when an uncertainty cannot be
  // typed; other failures just return false.
  if (!p || c < 1 || r < 2 || !ColonneEditable(c) || !DocumentLibre(TavisOccupe::appelant)) return false;
  bool incertitude = false;
  const int q = GrandeurColonne(c, incertitude);
  if (q == GrandeurInconnue) return false;
  const int point = r - 2;
  if (point > p->nmes() || !reserveLigne(*p, point)) return false;
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  if (incertitude) {
    std::string pourquoi = RefusIncertitude(*g);
    if (!pourquoi.empty()) {
      if (refus) *refus = std::move(pourquoi);
      return false;
    }
  }
  if (g->fonct.genreC == g_texte) {
    p->setTexteVar(q, point, texte);
    return true;
  }
  if (!estNumerique(*g)) return false;
  try {
    const double x = incertitude ? GetFloat(texte) : StrToValeur(texte, g->FormatU, g->enDegres());
    TVecteur& v = incertitude ? p->incertitudeEcrite(q) : p->ValeurVar[static_cast<std::size_t>(q)];
    if (static_cast<std::size_t>(point) >= v.size()) return false;
    v[static_cast<std::size_t>(point)] = x;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TtableauVariab::CelluleSuivante(int& c, int& r, bool pointsChanges) const {
  // A new point sends the cursor to the first column of the next row, ready for the next entry.
  if (pointsChanges && r + 1 < lignes) {
    c = 1;
    ++r;
    return;
  }
  if (const int suivante = ColonneEditableSuivante(ColPermise[1], c, colonnes); suivante > 0) {
    c = suivante;
    return;
  }
  if (r + 1 >= lignes) return;
  // No editable column lies to the right, so the search for the first one on the next row can stop
  // at c. On the last row the cursor stays where it is.
  for (int j = 1; j <= c; ++j)
    if (ColonneEditable(j)) {
      c = j;
      ++r;
      return;
    }
}

// ---- Selection and rows ---------------------------------------------------------------------

TtableauVariab::Tselection TtableauVariab::SelectionneLignes(int cp, int rp, int c, int r) const {
  Tselection s;
  // Pressing and releasing on the same cell selects a whole column from the headers, or a whole
  // row from column 0. Any other single cell keeps the default selection.
  if (c == cp && r == rp) {
    if (r <= 1 && c >= 1) {
      s = {false, c, 2, c, std::max(2, lignes - 1)};
    } else if (c == 0 && r >= 2) {
      s = {false, 0, r, std::max(0, colonnes - 1), r};
    }
    return s;
  }
  // A drag selects full rows whatever its columns, and the headers are cut off: from row 0 to row
  // 4 gives rows 2 to 4. haut is the largest row number, so the bottom of the selection.
  const int haut = std::max(rp, r);
  if (haut < 2) return s;
  s = {false, 0, std::max(2, std::min(rp, r)), std::max(0, colonnes - 1), haut};
  return s;
}

bool TtableauVariab::SupprimeLignesGrille(int ligne1, int ligne2) {
  Tpage* p = PageCouranteOuRien();
  if (!p) return false;
  if (ligne1 > ligne2) std::swap(ligne1, ligne2);
  // From rows to points, without the headers and the entry row: rows 1 to 4 become points 0 to 2.
  // A selection holding no point ends as an empty range and is refused.
  const int debut = std::max(ligne1, 2) - 2;
  const int fin = std::min(ligne2 - 2, p->nmes() - 1);
  if (fin < debut) return false;
  if (!DocumentLibre() || !Confirmation(messageSuppressionSelection)) return false;
  if (ModeAcquisition == 0 && saisie) {
    // Must precede the deletion, which changes nmes() and with it the slot behind the entry row.
    // Column 0 is saved too, so that the index in SauveLigne is the column number.
    SauveLigne.clear();
    for (int j = 0; j < colonnes; ++j) SauveLigne.push_back(TexteCelluleVariab(j, LigneSaisie()));
    SauveLigneCourante = true;
  }
  p->SupprimeLignes(debut, fin);
  apresEffacement();
  return true;
}

void TtableauVariab::apresEffacement() {
  NotifieMaj(MajEfface);
  // Raised after the notification, so that the layout just below is rebuilt whatever the listeners
  // did with the flag.
  MajGridVariab = true;
  TraceGridVariab();
}

void TtableauVariab::videLigneSaisie(Tpage& p, int point) {
  if (!reserveLigne(p, point)) return;
  const std::size_t i = static_cast<std::size_t>(point);
  for (int j = 0; j < NbreVariab; ++j) {
    const int q = indexVariab[static_cast<std::size_t>(j)];
    // Both values and uncertainties are emptied, each with its own size check, as an uncertainty
    // column can be shorter.
    for (TVecteur* v : {&p.ValeurVar[static_cast<std::size_t>(q)], &p.IncertVar[static_cast<std::size_t>(q)]})
      if (i < v->size()) (*v)[i] = NaN;
    if (grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_texte) p.setTexteVar(q, point, "");
  }
}

bool TtableauVariab::RazPage() {
  Tpage* p = PageCouranteOuRien();
  if (!p || !DocumentLibre() || !Confirmation(messageEffacementPage)) return false;
  p->setNmes(0);
  // What was typed on the entry row, or stored after the last point, would
  // show there as a row still in the page.
  videLigneSaisie(*p, 0);
  SauveLigne.clear();
  SauveLigneCourante = false;
  apresEffacement();
  return true;
}

void TtableauVariab::LigneCourante(int r) {
  // The cursor in the table: the page's rows keep their places, whatever
  // is typed over them, until the table is left.
  const Tpage* p = PageCouranteOuRien();
  ligneCourante = r;
  // The page is remembered by its identifier, and 0 stands for no page held.
  pageTriRetenu = p ? p->Identifiant : 0;
}

void TtableauVariab::LacheLigne() {
  pageTriRetenu = 0;
  ligneCourante = -1;
}

bool TtableauVariab::QuitteGrille() {
  // The hold on the rows ends first, even when there is nothing to sort. If a computation is
  // running TriAfaire stays set, and a later call does the sorting.
  LacheLigne();
  Tpage* p = PageCouranteOuRien();
  // A computation reads the rows: the sort waits for a later leave.
  if (!p || !p->TriAfaire || DocumentOccupe()) return false;
  p->Tri();
  MajGridVariab = true;
  NotifieMaj(MajValeur);
  return true;
}

int TtableauVariab::SelectionPoint(int point) {
  const Tpage* p = PageCouranteOuRien();
  if (!p || point < 0 || point >= p->nmes()) return -1;
  MesureCourante = point;
  // Back from a point to its row in the grid.
  return point + 2;
}

TgrilleTexte TtableauVariab::Grille() {
  // The layout comes first, since the sizes passed below are its result.
  TraceGridVariab();
  return TgrilleTexte(colonnes, lignes, [this](int c, int r) { return TexteCelluleVariab(c, r); });
}

// ---- Whole table, sorting -------------------------------------------------------------------

TgrilleTexte TableauValeurs(const TreglagesTableau& r) {
  const Tpage* p = PageCouranteOuRien();
  if (!p || NbreVariab == 0) return {};
  TtableauVariab t;
  // Set before the layout, which counts the columns from it. saisie, on the contrary, is
  // overwritten by the layout from ModeSaisie and can only be imposed afterwards, with the row
  // count worked out again.
  t.delta = r.delta;
  t.TraceGridVariab();
  t.saisie = r.saisie;
  t.tousChiffres = r.tousChiffres;
  // The entry row is left out unless asked for.
  t.lignes = std::max(3, p->nmes() + (r.saisie ? 3 : 2));
  TgrilleTexte g(t.colonnes, t.lignes);
  for (int row = 0; row < t.lignes; ++row)
    for (int c = 0; c < t.colonnes; ++c)
      if (row < 2 || row < p->nmes() + 2) g.setCells(c, row, t.TexteCelluleVariab(c, row));
  // Adds digits to the columns where two neighbouring points hold different values but show the
  // same text, such as 1.231 and 1.234 both shown as 1.23. With tousChiffres the cells already
  // have their fifteen digits.
  if (r.distincts && !r.tousChiffres)
    for (int c = 1; c < t.colonnes; ++c) {
      bool incertitude = false;
      const int q = t.GrandeurColonne(c, incertitude);
      if (q == GrandeurInconnue || incertitude) continue;
      const Tgrandeur* gq = grandeurs[static_cast<std::size_t>(q)];
      if (gq->fonct.genreC == g_texte) continue;
      const TVecteur& v = p->ValeurVar[static_cast<std::size_t>(q)];
      TVecteur affichees;
      bool confondues = false;
      for (int point = 0; point < p->nmes(); ++point) {
        const double x = valeurA(v, point);
        if (!NombreValide(x)) continue;
        if (!affichees.empty() && x * gq->CoeffAff != affichees.back() &&
            g.Cells(c, point + 2) == g.Cells(c, point + 1))
          confondues = true;
        affichees.push_back(x * gq->CoeffAff);
      }
      // Columns that are already distinct keep their own format.
      if (!confondues) continue;
      const int n = ChiffresDistincts(affichees, 4);
      for (int point = 0; point < p->nmes(); ++point) {
        const double x = valeurA(v, point);
        if (NombreValide(x)) g.setCells(c, point + 2, FormatGeneral(x * gq->CoeffAff, n, 2, separateurDecimal));
      }
    }
  return g;
}

void TrierVariables(int index) {
  if (index < 0 || index >= NbreGrandeurs || !grandeurs[static_cast<std::size_t>(index)]) return;
  // Automatic sorting is switched off during the exchange and the sorts, then given back its
  // value: a caller sets DataTrieDoc before this call.
  const bool garde = DataTrieDoc;
  DataTrieDoc = false;
  bool echange = false;
  nomVarTri = grandeurs[static_cast<std::size_t>(index)]->nom;
  indexVarTri = static_cast<TcodeGrandeur>(index);
  // Only an experimental quantity is moved to the front. A computed or text one keeps its place
  // and serves as the key through indexVarTri.
  if (index != 0 && grandeurs[static_cast<std::size_t>(index)]->fonct.genreC == g_experimentale) {
    // The quantity becomes the first column, on every page too.
    nomVarTri.clear();
    // Once exchanged, the quantity is at index 0: the lists built on the old places are remade and
    // the key becomes 0.
    EchangeGrandeurs(0, index);
    ConstruitListes();
    indexVarTri = 0;
    echange = true;
  }
  for (int p = 1; p <= NbrePages; ++p)
    if (Tpage* pg = pages[static_cast<std::size_t>(p)]) {
      // Flagged by hand, so that pages without any edited value are sorted as well.
      pg->TriAfaire = true;
      pg->Tri();
    }
  DataTrieDoc = garde;
  // The quantities moved in the table: what was compiled over their places
  // (the models, the sheet) is compiled again, the fits kept.
  if (echange) NotifieMaj(MajGrandeur);
  NotifieMaj(MajTri);
}

void InstalleTableauValeurs() {
  copieGrilleValeurs = [] {
    const TgrilleTexte g = TableauValeurs();
    // No column means no page or no variable: nothing is sent, and false tells the caller so.
    if (g.ColCount() == 0) return false;
    RazRTF();
    AjouteGrid(g);
    EnvoieRTF();
    return true;
  };
}

namespace {
void RazTableauValeurs() {
  DataModif = false;
  IncrementAuto = false;
}
// Exists for its initialiser alone, which registers the reset when the program loads.
[[maybe_unused]] const bool razEnregistreTableauvaleurs = EnregistreRaz(RazTableauValeurs);
}  // namespace

// A grid already laid out keeps its editable columns until its next layout reads ModeSaisie again.
void FixeDataModif(bool permis) { DataModif = permis; }
