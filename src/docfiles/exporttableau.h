// Export of the current page's variables as a text table: ".csv" (',' or
// ';', LF), ".txt" (TAB, CR LF) or, for any other extension, a full text
// with the page title, the definitions and the constants block. The file is
// UTF-8 and written atomically: a failed write keeps the older file.
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class TgenreExport { csv, texteTab, texteComplet };
TgenreExport GenreExport(const std::string& nomFichier);

// The answer of the quantity-choice dialog (TSelectColonneDlg).
struct TchoixExport {
  bool ok = true;                 // false: Cancel
  std::vector<int> SelVariab;     // indices into grandeurs, in list order
  bool csvVrai = false;           // "\"Vrai\" CSV"
  bool valeursSeules = false;     // "Valeurs seules "
};
// The dialog: receives the lines it lists (name " : " definition, one per
// variable of indexVariab) and whether the file is a CSV file. Headless
// default: every line ticked, both boxes unticked, OK.
using TdialogueExport = std::function<TchoixExport(const std::vector<std::string>& lignes, bool csv)>;
extern TdialogueExport dialogueSelectionColonnes;

// The lines of the dialog's list.
std::vector<std::string> LignesSelectionColonnes();
// The dialog's height for the document: 22 × NbrePages + 60, within 240..420.
int HauteurSelectionColonnes();

// The file's content for a choice.
std::string TexteExport(TgenreExport genre, const TchoixExport& choix);

// Asks the dialog, then writes NomFichier unless it was cancelled or no
// quantity was chosen. A failed write shows "Erreur d'écriture du fichier"
// and keeps the older file. True when the file was written.
bool ExporteFichierTableur(const std::string& NomFichier);

void RazExport();
