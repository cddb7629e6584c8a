// The copy, picture-save and print commands of every graph window and their
// entries in its local menu. One clipboard encoder, one save dialog with
// one overwrite rule, one printing routine that asks for the printer and
// says its errors: the windows only say what is copied, saved and printed.
#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

#include "graph/graphker.h"
#include "numeric/enumerations.h"

class QAction;
class QMenu;
class QPainter;
class QPrinter;
class QWidget;

// The save dialog of graph pictures, in the data folder (object name
// "SaveDialog"; JPEG, PNG
// and Bitmap; a bare name takes the extension of the chosen filter, "png"
// at first). The chosen name, or empty when cancelled. The dialog does
// not ask about an existing file: RemplacementPermis does, once for each
// file written.
std::string ChoixFichierImage(QWidget* parent, const QString& titre = QStringLiteral("Enregistrer graphe"));

// The save dialog of an export (object name "SaveDialog"), opened on
// initial (a folder or a proposed name), with the one filter filtre; a
// bare name takes suffixe. The dialog does not ask about an existing file:
// the name comes with its extension, so that the caller's
// RemplacementPermis asks about the file that will be written. The name,
// or empty when cancelled.
std::string ChoixFichierEnregistrement(QWidget* parent, const QString& titre, const QString& initial,
                                       const QString& filtre, const QString& suffixe);

// ChoixFichierEnregistrement, then the one overwrite rule on the name with
// its extension. The name, or empty when cancelled or when the user would
// not replace the file.
std::string ChoixFichierRemplacable(QWidget* parent, const QString& titre, const QString& initial,
                                    const QString& filtre, const QString& suffixe);

// ChoixFichierRemplacable for the Python exports, in dossier
// ("Python (*.py)", a bare name takes ".py").
std::string ChoixFichierPython(QWidget* parent, const QString& titre, const QString& dossier);

// The one overwrite rule of pictures and exports: a file that exists (or a
// link of that name) is replaced only after Confirmation("<name> existe
// déjà. Le remplacer ?").
bool RemplacementPermis(const std::string& nomFichier);

// The one printing routine of the graph windows: the print dialog on the
// run's printer (ParametreImprimante), then the job (ImprimeTravail: the user's name at the
// top, landscape when paysage) in which corps draws. A job that cannot
// start or a failing corps is said through AfficheErreur. False when the
// user cancelled or nothing was printed.
bool ImprimeAvecDialogue(QWidget* parent, bool paysage,
                         const std::function<bool(QPrinter&, QPainter&, int&)>& corps);

// The document-wide toggles: one checkable action each, owned by the main
// window and handed to the windows it makes, the same object in every
// window that offers it (its menus and tool bars), so that its check mark
// is one. The windows connect its triggering to their commands; the main
// window keeps it checked as the flag changes, whoever changes it. A window
// made alone (tests) makes its own set.
struct TactionsDocument {
  // "Tracé des incertitudes" ("Incert." on a tool bar; object name
  // "AffIncert"): TraceIncertitude.
  QAction* incertitudes = nullptr;
  // "Calcul avec incertitudes, χ²" (object name "IncertChi2Item"):
  // AvecChi2.
  QAction* chi2 = nullptr;
};
// A new set, its actions owned (and freed) by proprietaire.
TactionsDocument CreeActionsDocument(QObject& proprietaire);

// The commands of one graph window: "Copier graphe", "Enregistrer graphe"
// and "&Imprimer graphe", actions of the window (object names CopierItem,
// EnregistrerGrapheItem, ImprimeGrItem). The window gives what they act
// on; its tool buttons trigger them and its local menu lists them. The
// main window's Copy uses the set of the window's main graph (Principal).
class TactionsGraphe : public QObject {
  Q_OBJECT
public:
  struct Tsource {
    // The graph copied and saved; nullptr, or a graph not drawn, copies
    // and saves nothing.
    std::function<TgrapheKor*()> graphe;
    // Windows without a TgrapheKor (the 3D view): the picture instead.
    std::function<QImage()> image;
    // The window's printout, usually through ImprimeAvecDialogue; true
    // when something was printed.
    std::function<bool()> imprime;
  };
  TactionsGraphe(QWidget& fenetre, Tsource source);

  // The set of fenetre's main graph: its first set not marked secondary;
  // nullptr for a window without one.
  static TactionsGraphe* Principal(const QWidget* fenetre);
  // This set is not the window's main one (a second graph's).
  void fixeSecondaire() { secondaire_ = true; }

  QAction* copier = nullptr;
  QAction* enregistrer = nullptr;
  QAction* imprimer = nullptr;
  // The clipboard format of "Copier graphe".
  TgrapheClipBoard format = gcPng;

  // The picture to the clipboard; false when there is nothing to copy.
  bool Copie(TgrapheClipBoard f);
  // The save dialog, then the picture to the chosen file.
  bool Enregistre();
  // The picture to nomFichier (no dialog) under the overwrite rule.
  bool EnregistreSous(const std::string& nomFichier);
  bool Imprime();
  // The three commands at the end of menu, after a separator when the menu
  // already holds entries.
  void AjouteAuMenu(QMenu& menu) const;
  // The module "Boutons d'impression" (MenuPermis): "&Imprimer graphe" and
  // the window's own print buttons shown and enabled, or hidden and
  // disabled. The window calls it when made and at each MajMenus.
  void AppliqueModuleImpression(std::initializer_list<QAction*> boutons = {});
  // The local menu of vue on its right click (object name nom): the
  // window's own entries (debut, may be empty), then the three commands.
  void MenuLocalSur(QWidget& vue, const QString& nom, std::function<void(QMenu&)> debut = {});

private:
  QWidget& fenetre_;
  Tsource source_;
  bool secondaire_ = false;
  TgrapheKor* graphe() const;
};
