/*
 * Turns the current page and the constants into delimited text and writes it to a file.
 * ExporteFichierTableur derives the kind from the file name, asks the replaceable dialog function
 * for the columns and options, has TexteExport build the whole text in memory, then writes it in
 * one call. The choice travels as indices into grandeurs, so it must be used before that table is
 * reordered.
 */
#include "docfiles/exporttableau.h"

#include <algorithm>
#include <filesystem>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

// Copies indexVariab in order and leaves the other fields at their defaults, so ok stays true and
// an export runs without any dialog installed.
TchoixExport choixDefaut(const std::vector<std::string>&, bool) {
  TchoixExport c;
  for (int k = 0; k < NbreVariab; ++k) c.SelVariab.push_back(indexVariab[static_cast<std::size_t>(k)]);
  return c;
}

}  // namespace

TdialogueExport dialogueSelectionColonnes = choixDefaut;

void RazExport() { dialogueSelectionColonnes = choixDefaut; }

// The comparison ignores case, so "A.CSV" is a csv; a name without an extension falls through to
// the full text.
TgenreExport GenreExport(const std::string& nomFichier) {
  const std::string e = std::filesystem::path(nomFichier).extension().string();
  if (egalSansCasse(e, ".csv")) return TgenreExport::csv;
  if (egalSansCasse(e, ".txt")) return TgenreExport::texteTab;
  return TgenreExport::texteComplet;
}

std::vector<std::string> LignesSelectionColonnes() {
  std::vector<std::string> r;
  // Line k describes indexVariab[k]; a dialog relies on this order to turn a ticked line back into
  // an index.
  for (int k = 0; k < NbreVariab; ++k) {
    const Tgrandeur* g = grandeurs[indexVariab[static_cast<std::size_t>(k)]];
    r.push_back(g->nom + " : " + g->fonct.expression);
  }
  return r;
}

// For example, 5 pages give 170, raised to 240; 10 pages give 280; 17 pages give 434, lowered to
// 420.
int HauteurSelectionColonnes() { return std::clamp(22 * NbrePages + 60, 240, 420); }

std::string TexteExport(TgenreExport genre, const TchoixExport& choix) {
  const bool csv = genre == TgenreExport::csv;
  const bool complet = genre == TgenreExport::texteComplet;
  char sep = '\t';
  // A comma can separate fields only when the numbers use a point. With a decimal comma and
  // csvVrai unticked the separator is ';', and 1,5 stays one field.
  if (csv) sep = (separateurDecimal == '.' || choix.csvVrai) ? ',' : ';';
  const bool valeursLocales = csv && sep == ';';
  const char* fin = csv ? "\n" : "\r\n";
  std::vector<const Tgrandeur*> sel;
  // Invalid indices are dropped silently and the order of the choice becomes the column order.
  for (int q : choix.SelVariab)
    if (IndexGrandeurValide(q)) sel.push_back(grandeurs[static_cast<std::size_t>(q)]);
  const Tpage* p =
      PageCouranteOuRien();
  std::string r;
  // Writes one line of the list, with champ giving each field's text. With sepFinal a separator
  // also follows the last field, but an empty list yields just the line ending.
  auto ligne = [&](auto champ, bool sepFinal, const auto& liste) {
    for (std::size_t k = 0; k < liste.size(); ++k) {
      if (k > 0) r += sep;
      r += champ(liste[k]);
    }
    if (sepFinal && !liste.empty()) r += sep;
    r += fin;
  };
  if (complet) r += (p ? p->TitrePage() : std::string()) + fin;
  if (!choix.valeursSeules) {
    ligne([](const Tgrandeur* g) { return g->nom; }, false, sel);
    ligne([](const Tgrandeur* g) { return g->nomUnite(); }, false, sel);
  }
  if (complet) ligne([](const Tgrandeur* g) { return g->fonct.expression; }, false, sel);
  if (p) {
    for (int j = 0; j < p->nmes(); ++j) {
      for (std::size_t k = 0; k < sel.size(); ++k) {
        if (k > 0) r += sep;
        // sel holds pointers, while the page's values and texts are addressed by position in
        // grandeurs, so the position is searched for again.
        const int index = static_cast<int>(std::find(grandeurs.begin(), grandeurs.end(), sel[k]) - grandeurs.begin());
        if (sel[k]->fonct.genreC == g_texte) {
          r += p->getTexteVar(index, j);
          continue;
        }
        const TVecteur& v = p->ValeurVar[static_cast<std::size_t>(index)];
        // A column shorter than the page's row count is padded with 0: with 3 values, row j = 3
        // reads 0.0 instead of running past the end.
        const double x = static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)] : 0.0;
        r += valeursLocales ? FormatGeneral(x, 15, 0, separateurDecimal) : FloatToStrPoint(x);
      }
      r += fin;
    }
  }
  if (complet && NbreConst > 0) {
    r += fin;
    // The constants are gathered from the whole of grandeurs, whatever columns were chosen. Their
    // four lines (names, units, expressions, values) share this list, which keeps them aligned.
    std::vector<int> constantes;
    for (int q = 0; q < NbreGrandeurs; ++q)
      if (grandeurs[static_cast<std::size_t>(q)]->genreG == Constante) constantes.push_back(q);
    auto g = [](int q) { return grandeurs[static_cast<std::size_t>(q)]; };
    ligne([&](int q) { return g(q)->nom; }, true, constantes);
    ligne([&](int q) { return g(q)->nomUnite(); }, true, constantes);
    ligne([&](int q) { return g(q)->fonct.expression; }, true, constantes);
    ligne([&](int q) { return FloatToStrPoint(p ? p->ValeurConst[static_cast<std::size_t>(q)] : 0.0); }, true,
          constantes);
  }
  return r;
}

bool ExporteFichierTableur(const std::string& NomFichier) {
  const TgenreExport genre = GenreExport(NomFichier);
  // An empty dialog function gives a default choice whose ok is true but whose SelVariab is empty,
  // so the next test stops the export without a message.
  const TchoixExport choix = dialogueSelectionColonnes
                                 ? dialogueSelectionColonnes(LignesSelectionColonnes(), genre == TgenreExport::csv)
                                 : TchoixExport{};
  if (!choix.ok || choix.SelVariab.empty()) return false;
  if (!EcritFichierAtomique(NomFichier, TexteExport(genre, choix))) {
    AfficheErreur(messageErreurEcriture);
    return false;
  }
  return true;
}

namespace {
// The constant exists for its initialiser, which hands RazExport to EnregistreRaz during static
// initialisation.
[[maybe_unused]] const bool razEnregistreExporttableau = EnregistreRaz(RazExport);
}  // namespace
