// Qt side of the core's hooks: the error box, the confirmation box, help,
// folder choice, clipboard, wait cursor, event loop and key press; plus the
// small widget helpers shared by windows (status panels, memo formatting).
#pragma once
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QMessageBox;
class QTextEdit;
class QUrl;
class QWidget;

// Installs the Qt versions of the hooks of numeric/hooks.h (the update
// notification is installed by the main window).
void InstalleHooksQt();

// The boxes, built but not shown (the hooks show them modally).
// Error: caption "Erreur", critical icon, "OK" and, when contexteAide != 0
// and a help file is installed (AideDisponible), "&Aide".
QMessageBox* CreeBoiteErreur(const QString& message, int contexteAide, QWidget* parent = nullptr);
// Confirmation: caption "Confirmer", question icon, "&Oui", "&Non", and
// "&Aide" when a help file is installed.
QMessageBox* CreeBoiteConfirmation(const QString& message, QWidget* parent = nullptr);

// The window a question or dialog is made on: the open modal dialog, else
// the active window, else the main window (none is active where no window
// manager gives the focus); null before any window.
QWidget* ParentDialogue();
// The open modal dialog raised and activated: after a window was brought
// forward (a later start's request), the question stays in front of it,
// else the program looks frozen behind it.
void RameneDialogueModal();

// Modal boxes, made on ParentDialogue(). The current override cursor (the hourglass of a long
// operation) gives way to the arrow while the box is shown and comes back
// after. The help button opens the help and leaves the box open.
void BoiteErreur(const QString& message, int contexteAide);
bool BoiteConfirmation(const QString& message, int contexteAide);

// Opens a local document of help (at the fragment when given) with the
// desktop's browser or viewer. When it cannot (the file is gone, no program
// opened it, now or when xdg-open ends with an error), the user is told why
// and where the file lies; false when that is known at once.
bool OuvreDocumentAide(const QString& chemin, const QString& fragment = QString());

// The one way to hand a file or an address to the desktop's browser or
// viewer: through xdg-open when installed, whose end is awaited without
// holding the program; else Qt's. False when it failed at once (no opener);
// echec gets why (French) when it fails later: xdg-open could not start,
// ended with a code other than 0 (3: no program for it) or was killed.
bool OuvreAvecBureau(const QUrl& url, const std::function<void(const std::string&)>& echec);
// Openers started that have not ended yet (tests wait on it).
int OuverturesBureauEnCours();

// Status panel: " texte " and a width of length(texte) × font height × 2 / 3
// pixels.
void SetPanel(QLabel* panneau, const QString& texte);
// Empty text, width 16 pixels.
void RazPanel(QLabel* panneau);
// The whole text in the memo font size (TailleFonteMemo), no style; the
// caret stays where it was.
void RazFormatRichEdit(QTextEdit* memo);
