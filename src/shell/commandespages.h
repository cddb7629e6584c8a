// The "&Pages" commands of the main window that change the list of pages:
// a new page in the way the document was made (ModeAcquisition), a new
// simulated page, deletion of the current page, grouping (with the copy
// kept for its undo), pages turned into columns, the page comments, and the
// choice of the active pages. The window shows and focuses the windows the
// result names; the update codes are its own.
#pragma once
#include <string>
#include <vector>

// What adding a page does, by the document's origin.
enum class TajoutPage {
  pageVierge,           // keyboard, clipboard: an empty page with the previous page's constants
  fusion,               // a document read from files: "&Fusionner"
  programmeAcquisition, // an acquisition program started or brought to the front
  fenetre,              // a picture, sound or board window shown and focused
  simulation,           // a new simulated page
  video                 // the video window, when it exists
};

struct TactionAjoutPage {
  TajoutPage genre = TajoutPage::pageVierge;
  const char* fenetre = "";  // the window's class name for TajoutPage::fenetre
  bool maximise = false;     // the window is maximised
  bool restaure = false;     // a minimised window is restored
};

// The action of ModeAcquisition mode (0..11); an unknown mode adds an empty page.
TactionAjoutPage ActionAjoutPage(int mode);

// A page added by a command.
struct TpageAjoutee {
  bool ajoutee = false;     // false at 32 pages
  bool constantes = false;  // the document has experimental constants (the
                            // data window then shows its parameters)
};

// Steps of an empty page: AjoutePage, then every experimental constant of
// the new (last) page takes the value of the page before it.
TpageAjoutee AjoutePageVierge();
// A new simulated page: as an empty page, then page 1's first column, point
// count and simulation range; its number; the page recomputed.
TpageAjoutee AjoutePageSimulee();

// "&Simulation" once the save question has agreed and the document was
// emptied: a simulation document (ModeAcquisition 5, smoothing order 3,
// filter order 2) of one page holding the variable t in s. False when no
// page could be made.
bool NouvelleSimulation();

// "&Supprimer": the question "Suppression de la page n°<n>", then the
// current page deleted with its undo snapshot. True when deleted.
bool SupprimePageCourante();

// "&Grouper" after the page choice: the whole document is first written to
// nomFichierAvantGroupement (what the undo reads back), then the active
// pages are grouped. When the copy cannot be written the pages are not
// grouped (the grouping could not be undone) and the error is shown.
bool GroupePagesAvecCopie();
// "Grouper colonnes": the question "Transformer les pages en colonnes", the
// copy as above, then pages 2.. become columns of page 1.
bool GroupeColonnesAvecCopie();
inline constexpr const char* messageCopieGroupement =
    "Copie du document impossible avant de grouper : les pages ne sont pas groupées";

// The page bar's comment edit: the current page's comment. The document's
// comment edit: page 1's.
void CommentaireEditChange(const std::string& texte);
void CommPageEditChange(const std::string& texte);

// Captions of the page choice ("Se&lectionner" and "&Grouper") and the
// grouping's warning in its status bar.
inline constexpr const char* titreChoixPages = "Choix des pages actives";
inline constexpr const char* titreGrouperPages = "Choix des pages à regrouper en une seule";
inline constexpr const char* avertissementGrouper = "Attention : regroupe ne superpose pas";
