// What the main window's offscreen tests share: the core started with the
// test's own settings files, a modal dialog handled once it is up
// (plusTard, numeric/ui/aide_modale.h), File > Save As through the file
// dialog, and the answers to the dialogs of the ways to a new document.
#pragma once
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "datawindow/ui/newclavierdlg.h"
#include "docfiles/configfenetres.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/ui/aide_modale.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

// The core started as the program starts it, its settings files and
// temporary folder in dossier (the general settings file absent).
// The private temporary folder (auto-save, grouping copy, the single
// instance's socket) inside the test's own folder: under the user's shared
// one, test programs run side by side, or a second ctest run, would read
// and remove each other's auto-save.
inline void TempPriveDans(const QString& dossier) { qputenv("TMPDIR", dossier.toLocal8Bit()); }

inline void DemarreCoeurDeTest(const QString& dossier) {
  TempPriveDans(dossier);
  DemarreCoeur();
  InstalleFenetresSansFenetre();
  FichierIniUtilisateur = (dossier + "/Korvanel.ini").toStdString();
  FichierIniGeneral = (dossier + "/absent/Korvanel.ini").toStdString();
  RepertoireTemp = dossier.toStdString() + "/";
  FixeNomsFichiersTemporaires();
}

// A main window started as the program starts it (the core as above, the
// Qt hooks), shown offscreen; the caller waits until it is exposed.
inline std::unique_ptr<TFKorvanelMain> DemarreFenetrePrincipale(const QString& dossier) {
  DemarreCoeurDeTest(dossier);
  NoteHooksParDefaut();
  InstalleHooksQt();
  auto f = std::make_unique<TFKorvanelMain>();
  f->Demarre({});
  f->resize(1200, 900);
  f->show();
  return f;
}

// The posted work of the windows run (computations, fits read back).
inline void LaisseCalculer() {
  for (int k = 0; k < 4; ++k) QCoreApplication::processEvents();
}

// Page p shown with the page bar's buttons, as the user goes to it.
inline void VaPage(TFKorvanelMain& fenetre, int p) {
  for (int k = 0; k < MaxPages && pageCourante > p; ++k) fenetre.action("PagePrecItem")->trigger();
  for (int k = 0; k < MaxPages && pageCourante < p; ++k) fenetre.action("PageSuivItem")->trigger();
  LaisseCalculer();
}

// The main window's title as shown: the caption, followed, while the active
// child window is maximised, by that window's title as the MDI area adds it.
inline QString TitreAffiche(TFKorvanelMain& fenetre, const QString& caption) {
  const QMdiSubWindow* s = fenetre.mdi()->activeSubWindow();
  return s && s->isMaximized() ? caption + " - [" + s->windowTitle() + "]" : caption;
}

// The first child window of class F in the main window's area, or nullptr.
template <class F>
F* EnfantMdi(TFKorvanelMain& fenetre) {
  for (QMdiSubWindow* s : fenetre.mdi()->subWindowList())
    if (auto* f = qobject_cast<F*>(s->widget())) return f;
  return nullptr;
}

// The frame that places a child window in the area (its sub-window), or the
// window itself outside one.
inline QWidget* Cadre(QWidget* w) { return w->parentWidget() ? w->parentWidget() : w; }

// File > Save As of the document as dossier/nom: the name typed in the file
// dialog, the filter of its format chosen (Korvanel XML for ".kxml").
// False when the command did not run.
inline bool EnregistreSous(TFKorvanelMain& fenetre, const QString& dossier, const QString& nom) {
  const bool xml = nom.endsWith(".kxml");
  QAction* a = fenetre.action("FileSaveAsItem");
  if (!a || !a->isEnabled()) return false;
  plusTard<QFileDialog>([dossier, nom, xml](QFileDialog* d) {
    d->selectNameFilter(xml ? "Korvanel XML (*.kxml)" : "Korvanel (*.kw3)");
    d->setDirectory(dossier);
    QCoreApplication::processEvents();
    auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(champ);
    champ->setText(nom);
    static_cast<QDialog*>(d)->accept();
  });
  a->trigger();
  return true;
}

// Edition > Copier of the whole grid (the value table), selected by Ctrl+A
// as the user selects it: the clipboard's text afterwards.
inline QString CopieGrilleParMenu(TFKorvanelMain& fenetre, QTableView* grille) {
  grille->setFocus();
  if (!QTest::qWaitFor([grille] { return grille->hasFocus(); })) return {};
  grille->setCurrentIndex(grille->model()->index(0, 0));
  QTest::keyClick(grille, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  fenetre.MenuEditionClick();
  fenetre.action("CopyItem")->trigger();
  return QApplication::clipboard()->text();
}

// File > Fusionner of the file chemin through its dialog. False when the
// command did not run.
inline bool FusionneParMenu(TFKorvanelMain& fenetre, const QString& chemin) {
  QAction* a = fenetre.action("FileAddItem");
  if (!a || !a->isEnabled()) return false;
  plusTard<QFileDialog>([chemin](QFileDialog* d) {
    d->setDirectory(QFileInfo(chemin).absolutePath());
    QCoreApplication::processEvents();
    auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(champ);
    champ->setText(QFileInfo(chemin).fileName());
    static_cast<QDialog*>(d)->accept();
  });
  a->trigger();
  return true;
}

// File > Open of the file chemin through the open dialog, the filter of its
// extension chosen. False when the command did not run.
inline bool OuvreParMenu(TFKorvanelMain& fenetre, const QString& chemin) {
  const QFileInfo info(chemin);
  QAction* a = fenetre.action("FileOpenItem");
  if (!a || !a->isEnabled()) return false;
  plusTard<QFileDialog>([info](QFileDialog* d) {
    const QString motif = "*." + info.suffix().toLower();
    for (const QString& f : d->nameFilters())
      if (f.contains(motif)) {
        d->selectNameFilter(f);
        break;
      }
    d->setDirectory(info.absolutePath());
    QCoreApplication::processEvents();
    auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(champ);
    champ->setText(info.fileName());
    static_cast<QDialog*>(d)->accept();
  });
  a->trigger();
  return true;
}

// The dialogs of the ways to a new document, each answered once: the
// keyboard document's with the quantities c and A, a question "Non" (the
// save question), any other accepted; a file dialog is left to its caller
// (OuvreParMenu). For TreponseDialogue<QDialog> (graph/ui/aide_dialogues.h).
inline void RepondNouveauDocument(QDialog* d) {
  if (d->property("vu").toBool() || qobject_cast<QFileDialog*>(d)) return;
  d->setProperty("vu", true);
  if (auto* c = qobject_cast<TNewClavierDlg*>(d)) {
    c->GridVariab->setItem(0, 0, new QTableWidgetItem("c"));
    c->GridVariab->setItem(1, 0, new QTableWidgetItem("A"));
  }
  auto* non = d->findChild<QPushButton*>("non");
  QTimer::singleShot(0, d, [d, non] { non ? non->click() : d->accept(); });
}
