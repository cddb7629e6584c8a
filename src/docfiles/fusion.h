// Reading another text document (".kw3") into the open one instead of
// replacing it: appending its pages (AjouteDocument) and importing its
// calculations (ImporteCalculs).
#pragma once
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* messageErreurALecture = "Erreur à la lecture du fichier";
inline constexpr const char* messageNomsIncompatibles = "Nom de variables non compatibles";
inline constexpr const char* messageFichierNonTrouve = "Fichier non trouvé";
inline constexpr int contexteAideFusion = 28;

// ---- Merge dialog ------------------------------------------------------------------

// Answer of the merge dialog (TFusionDlg) for a column whose quantity the
// document lacks.
enum class TreponseFusion {
  frCreer,      // "Créer une nouvelle grandeur expérimentale" (Yes)
  frRemplacer,  // "Mettre à la place de " the chosen quantity (No)
  frIgnorer,    // the column is dropped (Abort)
  frAnnuler     // the dialog closed from its title bar (Cancel)
};
struct TchoixFusion {
  TreponseFusion reponse = TreponseFusion::frCreer;
  std::string nomChoisi;  // quantity chosen in NomCB (frRemplacer)
};

// The label of the dialog: nom + " n'existe pas".
std::string LibelleFusion(const std::string& nom);
// Names offered in NomCB: the experimental quantities of kind Variable, in
// quantity order.
std::vector<std::string> CandidatsFusion();

// The dialog: receives the missing quantity's name and the names offered.
// The Qt shell installs the real dialog (docfiles/ui/fusiondlg.h); the
// headless default answers frCreer. Tests replace it.
using TdialogueFusion =
    std::function<TchoixFusion(const std::string& nom, const std::vector<std::string>& candidats)>;
extern TdialogueFusion dialogueFusion;

// ---- Operations --------------------------------------------------------------------

// Appends the pages of the document nom (text or XML) as new pages. Columns
// are matched by name; every experimental column of the file that the
// document lacks goes through the merge dialog. A created quantity has no
// value (NaN) in the pages already there. Per-point uncertainties come with
// their rows. The calculation sheet is then compiled again, so that the
// appended pages have their computed columns. Any refusal ("Format fichier
// incorrect", "Erreur à la lecture du fichier" for a column the document
// cannot take or the dialog closed, "Erreur de lecture du fichier" for a
// damaged file or one cut inside its rows, as File > Open refuses it) leaves
// the document exactly as it was: pages, quantities, sheet, name, modified
// flag. Refused (messageDocumentOccupe, nothing done) while a computation
// runs; so is ImporteCalculs. Returns the refusal's message, empty when the
// pages were appended.
std::string FusionneDocument(const std::string& nom);
// The same, the refusal shown in the error box. True when appended.
bool AjouteDocument(const std::string& nom);

// Imports the calculations of the text document nom: its constants, new
// formulas, Python memo, model texts and the constant values of its first
// page, then recompiles the calculation sheet and sends MajFichier. True
// when imported; a refused file (told to the user) leaves the document as it
// was.
bool ImporteCalculs(const std::string& nom);

// Back to the start state (headless dialog).
void RazFusion();
