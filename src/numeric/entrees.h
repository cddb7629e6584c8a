// The single entries that a window installs, beside the hooks of
// numeric/hooks.h. The core module named with each calls it and defines it,
// its reset putting back the headless default (nothing done, or the default
// answer); the Qt side installs its own at start-up
// (InstalleDialoguesEchangeQt, the graph window, the main window...). They
// are declared here, together, so that every seam between the core and the
// windows is found in this folder; a type of a higher floor is only named.
#pragma once
#include <functional>
#include <string>

class Tdessin;
class TgrapheKor;

// ---- Document files (docfiles) ---------------------------------------------

// The column-naming dialog of a table without headings (TAffecteNomDlg,
// docfiles/nomscolonnes.h); shown modally, its answer ignored. Headless
// default: the dictionary applied as the dialog's activation does, nothing
// typed. Defined in docfiles/importetableau.cpp.
extern std::function<void()> dialogueNomsColonnes;

// Text and RTF to the clipboard (docfiles/rtf.h). The shell installs the rich
// clipboard (docfiles/ui/pressepapierriche.h); the headless default writes
// the plain text through the clipboard hook and keeps the RTF in dernierRTF.
extern std::function<void(const std::string& texte, const std::string& rtf)> ecritPressePapierRiche;

// GET|GRID (docfiles/macros.h): the data window's value table copied to the
// clipboard as RTF and text (installed by the data window's module,
// datawindow/tableauvaleurs.h). False when there is no table to copy.
extern std::function<bool()> copieGrilleValeurs;

// ---- Page operations (editing) ---------------------------------------------

// Rereads a document file into the open document (editing/operationspages.h;
// the document-file module installs it; empty: a grouping cannot be undone).
// True on success; the reader clears the document first.
extern std::function<bool(const std::string& nomFichier)> relitDocumentAvantGroupement;

// ---- Graphs (graph) --------------------------------------------------------

// The dialogs that edit an annotation (graph/annotations.h; the graph window
// installs them); headless: not confirmed.
extern std::function<bool(Tdessin&, TgrapheKor&)> dialogueTexte, dialogueLigne;

// What OK of the default colours does to the variables graph window
// (graph/couleursdefaut.h; installed by it).
extern std::function<void()> couleursParDefautAppliquees;

// What "OK pour une" of the page selection does to the variables graph
// window (graph/selectionpages.h; installed by it): its graphs stop
// superposing pages. Unset without the window.
extern std::function<void()> arretSuperpositionPages;

// ---- Windows' logic --------------------------------------------------------

// The main window's page-add command, which the data window's button runs
// (datawindow/fenetrevaleurs.h); installed by the main window, empty
// without it.
extern std::function<void()> commandeAjoutPage;

// Opens the default-colours dialog ("Autres couleurs") from the modelling
// options (modelling/dialogueoptions.h); installed by the graph window,
// empty until then (the button is then disabled).
extern std::function<void()> dialogueCouleursDefaut;

// The main window's constants bar shows the values an animation gave the
// page's constants (graphwindow/animateur.h; installed by the main window;
// default: nothing).
extern std::function<void()> afficheValeursAnimees;

// ---- The document's shared flags -------------------------------------------

// A flag of the document's state, each set through its routine
// (numeric/etatdocument.h, docfiles/etatfichier.h, modelling/etatmodele.h).
// edition is no flag: it is told at every change of the document
// (FixeModifFichier(true)), the document already marked modified or not.
enum class TetatDocument { modifFichier, traceIncertitude, modeAcquisition, dispositionFenetres, avecChi2, edition };

// Told, after the change, when a setting routine changed a flag's value
// (default: nothing). Defined in numeric/etatdocument.cpp.
extern std::function<void(TetatDocument quoi)> etatDocumentChange;
