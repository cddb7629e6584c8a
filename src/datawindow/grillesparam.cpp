/*
 * Lays out two grids of constants and fitted parameters, formats their cells on demand and stores
 * what is typed into them. TraceGridParam sets the sizes, the editable columns and the display
 * prefixes; the cell texts then rely on those prefixes, since they multiply stored values by
 * CoeffAff. A key passes through the ToucheAcceptee filters, and the finished text through the
 * Valide methods, which write to the page or quantity and report in TvalidationParam what the
 * window must refresh. When k() is 2, a value column is followed by its uncertainty column, and
 * the parity of the column number tells them apart.
 */
#include "datawindow/grillesparam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/rtf.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/caracteres.h"
#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/vecteur.h"
#include "numeric/reels.h"

namespace {


bool formatDateParam(TnombreFormat f) { return f == fLongueDuree || f == fDateTime || f == fDate || f == fTime; }

// Parameters count from 1, and an index outside 1..MaxParametres gives null, so callers test the
// pointer before using it.
Tgrandeur* parametre(TgenreGrandeur genre, int i) {
  if (i < 1 || i > MaxParametres) return nullptr;
  return parametres[static_cast<std::size_t>(rangParam(genre))][static_cast<std::size_t>(i)];
}

// The clamp keeps loops and column counts within the parameter table whatever count is stored.
int nbreParam(TgenreGrandeur genre) { return std::clamp(NbreParametres[genre], 0, MaxParametres); }

// Building the prefixed unit name can throw; the plain unit name then stands in, so drawing a cell
// never fails for that reason.
std::string uniteAff(Tgrandeur& g) {
  try {
    return g.NomAff(g.PuissAff);
  } catch (const std::exception&) {
    return g.nomUnite();
  }
}

// One missing value among the constants listed in indexConstExp is enough to hold back the
// recalculation of the page in ValideCelluleParam.
bool constanteInvalide(const Tpage& p) {
  for (int k = 0; k < NbreConstExp; ++k)
    if (NombreInvalide(p.ValeurConst[static_cast<std::size_t>(indexConstExp[static_cast<std::size_t>(k)])]))
      return true;
  return false;
}

}  // namespace

// The extra row disappears once MaxPages is reached, since no further page could be made from it.
bool TgrillesParam::ligneSimulation() const { return ModeAcquisition == acqSimulation && NbrePages < MaxPages; }

// Rebuilds from nothing the set of editable columns and gives each quantity one prefix for its
// whole column, chosen from the largest finite magnitude over the pages, so that values on
// different pages share the unit shown in row 1.
void TgrillesParam::PrepareColonnesParam() {
  tableau.ColPermise[0].reset();
  for (int j = 0; j < NbreConst; ++j) {
    const int q = indexConst[static_cast<std::size_t>(j)];
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    const int c = k() * j + 1;
    RazPrefixe(*g);
    const TgenreCalcul genre = g->fonct.genreC;
    // The bound of 255 rather than 256 leaves room for the uncertainty column c + 1, whose highest
    // number is then 255, the last one ColonneEditable accepts.
    if (c < 255) {
      if (genre == g_texte || genre == g_experimentale || genre == g_equation)
        tableau.ColPermise[0].set(static_cast<std::size_t>(c));
      // Every uncertainty cell takes typing: one that cannot be kept says
      // why when it is validated (RefusIncertitude).
      if (k() == 2) tableau.ColPermise[0].set(static_cast<std::size_t>(c + 1));
    }
    // Leaving here keeps the prefix just reset, so an experimental constant is shown in its own
    // unit, as it is typed.
    if (genre == g_experimentale || !PrefixePossible(*g)) continue;
    double m = 0;
    for (int p = 1; p <= NbrePages; ++p)
      if (const Tpage* pg = pages[static_cast<std::size_t>(p)]) {
        const double v = pg->ValeurConst[static_cast<std::size_t>(q)];
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
      }
    FixePrefixe(*g, m);
  }
  for (int i = 1; i <= nbreParam(ParamNormal); ++i) {
    Tgrandeur* g = parametre(ParamNormal, i);
    if (!g) continue;
    // Only the uncertainty column of a parameter is opened, never its value. With k() = 2 and 3
    // constants, parameter 1 has its value in column 7 and its uncertainty in column 2 × 3 + 2 =
    // 8.
    if (const int c = k() * (NbreConst + i - 1) + 2; k() == 2 && c < 256) tableau.ColPermise[0].set(static_cast<std::size_t>(c));
    RazPrefixe(*g);
    double m = 0;
    for (int p = 1; p <= NbrePages; ++p)
      if (const Tpage* pg = pages[static_cast<std::size_t>(p)]) {
        const double v = pg->ValeurParam[ParamNormal][static_cast<std::size_t>(i)];
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
      }
    if (g->FormatU != fDefaut) FixePrefixe(*g, m);
  }
}

// Redoes the layout first, so the sizes and prefixes match the current pages even if the grid was
// not drawn since the last change.
TgrilleTexte TgrillesParam::GrilleParam() {
  TraceGridParam();
  return TgrilleTexte(colonnes, lignes, [this](int c, int r) { return TexteCelluleParam(c, r); });
}

// Relies on the layout of an earlier TraceGridParam; called before one, it has no columns.
TgrilleTexte TgrillesParam::GrilleParamGlb() const {
  return TgrilleTexte(colonnesGlb, 3, [this](int c, int r) { return TexteCelluleParamGlb(c, r); });
}

void TgrillesParam::CopieGrilles() {
  // Must come before visibleGlb is read: building this grid runs TraceGridParam, which refreshes
  // the layout of both grids.
  const TgrilleTexte grille = GrilleParam();
  RazRTF();
  AjouteGrid(grille);
  if (visibleGlb) {
    Editor.Ajoute("");
    Editor.Ajoute("");
    AjouteGrid(GrilleParamGlb());
  }
  EnvoieRTF();
}

void TgrillesParam::TraceGridParam() {
  const int nConst = NbreConst + nbreParam(ParamNormal);
  visible = nConst > 0;
  if (visible) {
    PrepareColonnesParam();
    // Two heading rows (name, unit) precede the pages. With 4 pages there are 6 rows, or 7 when
    // the simulation row is present.
    lignes = NbrePages + (ligneSimulation() ? 3 : 2);
    colonnes = nConst * k() + 1;
  } else {
    lignes = colonnes = 0;
  }
  const int nGlb = NbreConstGlb + nbreParam(ParamGlb);
  visibleGlb = nGlb > 0;
  colonnesGlb = visibleGlb ? nGlb * k() : 0;
  // Prefixes of the document-wide constants and global parameters: from
  // the current value alone (3 × ⌊log10|v|/3⌋); only a finite non-zero
  // value has a logarithm.
  auto prefixeGlb = [](Tgrandeur& g) {
    const double v = g.valeurCourante;
    if (!std::isfinite(v) || v == 0) return;
    // For 0.0047, log10 is about -2.33 and a third of it floors to -1, so the power is -3,
    // CoeffAff is 1000 and the cell shows 4.7. The limits of ±120 fit the 8-bit field and are
    // still multiples of 3.
    g.PuissAff = static_cast<std::int8_t>(std::clamp(3 * plancherEntier(std::log10(std::fabs(v)) / 3), -120, 120));
    g.CoeffAff = PuissanceDix(-g.PuissAff);
  };
  for (int j = 0; j < NbreConstGlb; ++j) {
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(indexConstGlb[static_cast<std::size_t>(j)])];
    RazPrefixe(*g);
    // A prefix needs a correct value and a unit that was neither given nor set apart; dates and
    // times are left out, as scaling them would make them unreadable.
    if (g->Correct && !g->nomUnite().empty() && !g->UniteDonnee && !g->UnitePart && !formatDateParam(g->FormatU))
      prefixeGlb(*g);
  }
  for (int i = 1; i <= nbreParam(ParamGlb); ++i)
    if (Tgrandeur* g = parametre(ParamGlb, i)) {
      RazPrefixe(*g);
      prefixeGlb(*g);
    }
  TrierVisible = NbrePages > 2;
  SupprimerVisible = NbreConstExp > 0;
}

std::string TgrillesParam::TexteCelluleParam(int c, int r) const {
  if (c < 0 || r < 0) return {};
  // Column 0 holds the page number, hence the shift by one. With k() = 2 and 3 constants, column 8
  // gives pos = 7 / 2 = 3, the first parameter, and being even it is an uncertainty.
  const int pos = c >= 1 ? (c - 1) / k() : -1;
  const bool incertitude = k() == 2 && c >= 1 && c % 2 == 0;
  Tgrandeur* g = nullptr;
  if (pos >= 0 && pos < NbreConst) g = grandeurs[static_cast<std::size_t>(indexConst[static_cast<std::size_t>(pos)])];
  else if (pos >= NbreConst) g = parametre(ParamNormal, pos - NbreConst + 1);
  if (r <= 1) {
    if (c == 0) return r == 0 ? "Page" : "n°";
    if (!g || pos - NbreConst + 1 > nbreParam(ParamNormal)) return {};
    if (r == 0) return incertitude ? g->nomIncertitude() : g->nom;
    return uniteAff(*g);
  }
  // Row 2 is page 1. The extra simulation row shows its future number but no values, as its page
  // does not exist yet.
  const int p = r - 1;
  if (c == 0) return (p <= NbrePages || (ligneSimulation() && p == NbrePages + 1)) ? std::to_string(p) : std::string();
  if (p > NbrePages || !pages[static_cast<std::size_t>(p)] || !g) return {};
  const Tpage& pg = *pages[static_cast<std::size_t>(p)];
  if (pos < NbreConst) {
    const int q = indexConst[static_cast<std::size_t>(pos)];
    // Text constants are answered before the bound on q, which protects only the reads of the
    // numeric arrays.
    if (g->fonct.genreC == g_texte) return incertitude ? std::string() : pg.TexteConst[static_cast<std::size_t>(q)];
    if (q > IndexNpoints) return {};
    const double v = incertitude ? pg.IncertConst[static_cast<std::size_t>(q)] : pg.ValeurConst[static_cast<std::size_t>(q)];
    if (incertitude) return NombreValide(v) ? g->formatIncert(v * g->CoeffAff) : std::string();
    return g->formatNombre(v * g->CoeffAff);
  }
  const int i = pos - NbreConst + 1;
  if (i > nbreParam(ParamNormal)) return {};
  // A page that shows no fit has no fitted value to show.
  if (!PageMontreAjustement(pg)) return {};
  if (incertitude) {
    const double u = pg.incertParam[static_cast<std::size_t>(i)];
    return NombreValide(u) ? g->formatIncert(u * g->CoeffAff) : std::string();
  }
  return g->formatNombre(pg.ValeurParam[ParamNormal][static_cast<std::size_t>(i)] * g->CoeffAff);
}

std::string TgrillesParam::TexteCelluleParamGlb(int c, int r) const {
  if (c < 0 || c >= colonnesGlb || r < 0 || r > 2) return {};
  // This grid has no page column, so the parity is the reverse of GridParam's: uncertainties sit
  // in odd columns and pos is c / k() without a shift.
  const bool incertitude = k() == 2 && c % 2 == 1;
  const int pos = c / k();
  Tgrandeur* g = pos < NbreConstGlb ? grandeurs[static_cast<std::size_t>(indexConstGlb[static_cast<std::size_t>(pos)])]
                                    : parametre(ParamGlb, pos - NbreConstGlb + 1);
  if (!g) return {};
  if (r == 0) return incertitude ? g->nomIncertitude() : g->nom;
  if (r == 1) return uniteAff(*g);
  if (incertitude) {
    const double u = g->IncertCourante;
    return NombreValide(u) ? g->formatIncert(u * g->CoeffAff) : std::string();
  }
  return g->formatNombre(g->valeurCourante * g->CoeffAff);
}

// The filter may change touche in place, and zero means the key is refused. Uncertainty columns
// accept the keys of a real number; a constant's own column uses the filter for that quantity.
bool TgrillesParam::ToucheAcceptee(char32_t& touche, int c, int r) const {
  if (r == 0 || !ColonneEditable(c)) return false;
  if (k() == 2 && c % 2 == 0) {
    FiltreToucheReel(touche);
    return touche != 0;
  }
  const int pos = (c - 1) / k();
  if (pos < 0 || pos >= NbreConst) return false;
  bool tri = false;
  return FiltreToucheGrille(touche, *grandeurs[static_cast<std::size_t>(indexConst[static_cast<std::size_t>(pos)])], tri);
}

bool TgrillesParam::ToucheAccepteeGlb(char32_t& touche, int c, int r) const {
  if (r != 2 || k() != 2 || c % 2 != 1 || c / 2 >= NbreConstGlb + nbreParam(ParamGlb)) return false;
  FiltreToucheReel(touche);
  return touche != 0;
}

namespace {
// A typed value under a computation: nothing stored, the window tells the
// one message once the cell's editor has closed.
bool refuseSousCalcul(TvalidationParam& res) {
  if (DocumentLibre(TavisOccupe::appelant)) return false;
  res.erreur = true;
  res.message = messageDocumentOccupe;
  return true;
}
}  // namespace

// The checks run from the harmless to the lasting: unchanged text, refused uncertainty, busy
// document, parsing, and only then the page and its values. A refusal therefore leaves the
// document as it was.
TvalidationParam TgrillesParam::ValideCelluleParam(int c, int r, const std::string& texte) {
  TvalidationParam res;
  if (c < 1 || r < 2 || !visible) return res;
  // Leaving a cell untouched must not replace the stored value by its rounded display, nor mark
  // the file as modified.
  if (texte == TexteCelluleParam(c, r)) return res;
  if (k() == 2 && c % 2 == 0) {
    const int pos = (c - 1) / k();
    const Tgrandeur* u = pos < NbreConst ? grandeurs[static_cast<std::size_t>(indexConst[static_cast<std::size_t>(pos)])]
                                         : parametre(ParamNormal, pos - NbreConst + 1);
    if (u) res.message = RefusIncertitude(*u);
    if (!res.message.empty()) {
      res.erreur = true;
      return res;
    }
  }
  // Parameter columns stop here, since fitted results are not typed. With k() = 2 and 3 constants,
  // columns 1 to 6 go on.
  if (c > k() * NbreConst) return res;
  if (refuseSousCalcul(res)) return res;
  const int q = indexConst[static_cast<std::size_t>((c - 1) / k())];
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  const bool incertitude = k() == 2 && c % 2 == 0;
  // A text that is no value is refused before anything changes; an empty
  // one leaves the constant missing.
  double x = NaN;
  if (g->fonct.genreC != g_texte && !RogneBlancs(texte).empty()) try {
      x = StrToValeur(texte, g->FormatU, g->enDegres());
    } catch (const std::exception& e) {
      res.erreur = true;
      res.message = dynamic_cast<const EGetFloatError*>(&e) ? MessageValeurIncorrecte(texte) : std::string(e.what());
      return res;
    }
  int p = r - 1;
  // With 2 pages, rows 2 and 3 are the pages and row 4 is the one to come. The text has already
  // been parsed, so a bad number does not create a page.
  if (ModeAcquisition == acqSimulation && r == NbrePages + 2) {
    // A page to come, typed in the extra row.
    if (!AjoutePage()) return res;
    p = NbrePages;
    Tpage& nouvelle = *pages[static_cast<std::size_t>(p)];
    // The new page takes its point count, simulation limits and first variable from page 1, so it
    // covers the same range.
    const Tpage& premiere = *pages[1];
    nouvelle.setNmes(premiere.nmes());
    nouvelle.miniSimulation = premiere.miniSimulation;
    nouvelle.maxiSimulation = premiere.maxiSimulation;
    if (NbreGrandeurs > 0) CopieVecteur(nouvelle.ValeurVar[0], premiere.ValeurVar[0]);
    res.pageAjoutee = true;
    // The added page may have been the last one allowed, in which case the extra row goes away.
    lignes = NbrePages + (ligneSimulation() ? 3 : 2);
  }
  if (!PageNumero(p)) return res;
  Tpage& page = *pages[static_cast<std::size_t>(p)];
  if (g->fonct.genreC == g_texte) {
    page.TexteConst[static_cast<std::size_t>(q)] = texte;
    page.ValeurConst[static_cast<std::size_t>(q)] = 0;
    res.stocke = true;
    return res;
  }
  if (g->fonct.genreC != g_experimentale && g->fonct.genreC != g_equation) return res;
  bool etaitInvalide = false;
  if (incertitude) {
    page.IncertConst[static_cast<std::size_t>(q)] = x;
  } else {
    // Read before the value is overwritten, because the choice below depends on the constant
    // having been missing.
    etaitInvalide = NombreInvalide(page.ValeurConst[static_cast<std::size_t>(q)]);
    // Undoes the display scaling: 4.7 typed with CoeffAff = 1000 is stored as 0.0047. An emptied
    // cell stays NaN, which means missing.
    page.ValeurConst[static_cast<std::size_t>(q)] = x / g->CoeffAff;
  }
  res.stocke = true;
  FixeModifFichier(true);
  // Suppose two constants are missing. Typing the first stores it, but the page is still
  // incomplete, so nothing is computed and codeMaj stays -1. Typing the second completes the page:
  // the sheet is compiled again if a compile error is displayed, otherwise only this page is
  // recalculated.
  if (etaitInvalide && !constanteInvalide(page) && erreurCompileAffichee) {
    res.recompile = true;
  } else if (!constanteInvalide(page)) {
    tableau.MajGridVariab = true;
    RecalculP(page);
  }
  if (res.recompile || !constanteInvalide(page)) {
    res.codeMaj = res.pageAjoutee ? MajAjoutPage : MajValeurConst;
  }
  return res;
}

TvalidationParam TgrillesParam::ValideCelluleParamGlb(int c, int r, const std::string& texte) {
  TvalidationParam res;
  if (r != 2 || k() != 2 || c % 2 != 1) return res;
  const int pos = c / 2;
  const Tgrandeur* u = pos < NbreConstGlb ? grandeurs[static_cast<std::size_t>(indexConstGlb[static_cast<std::size_t>(pos)])]
                                          : parametre(ParamGlb, pos - NbreConstGlb + 1);
  if (!u || texte == TexteCelluleParamGlb(c, r)) return res;
  res.message = RefusIncertitude(*u);
  if (!res.message.empty()) {
    res.erreur = true;
    return res;
  }
  // Global parameters end here without storing; only the uncertainty of a document-wide constant
  // can be typed.
  if (pos >= NbreConstGlb || refuseSousCalcul(res)) return res;
  const int q = indexConstGlb[static_cast<std::size_t>(pos)];
  try {
    // An emptied cell takes the uncertainty away.
    grandeurs[static_cast<std::size_t>(q)]->IncertCourante = RogneBlancs(texte).empty() ? NaN : GetFloat(texte);
  } catch (const std::exception&) {
    res.erreur = true;
    res.message = MessageValeurIncorrecte(texte);
    return res;
  }
  res.stocke = true;
  FixeModifFichier(true);
  tableau.MajGridVariab = true;
  RecalculIncertitudes(q);
  res.codeMaj = MajIncertitude;
  return res;
}

void TgrillesParam::CelluleSuivante(int&, int& r) const {
  if (r - 2 + 1 < lignes) ++r;
}
