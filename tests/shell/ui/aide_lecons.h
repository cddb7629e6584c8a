// What the window tests of generated lessons share: a seeded document
// (tests/document/generateur_document.h) written by the program without
// windows, then File > Open and File > Save As through the main window,
// each waited for until the document bears the file's name.
#pragma once
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/modeleglb.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modifdlg.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/generateur_document.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "numeric/etatdocument.h"
#include "numeric/modules.h"
#include "numeric/uniteker.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

// The texts of the boxes a lesson's window showed, in their order.
inline QStringList& MessagesLecon() {
  static QStringList vus;
  return vus;
}

// The main window started over dossier for a lesson: its questions
// ("Modification du graphe selon modèle ?", a row deletion) answered yes,
// every other box closed, as the user would; their texts kept in
// MessagesLecon().
inline void DemarreLecon(const QString& dossier, std::unique_ptr<TFKorvanelMain>& fenetre,
                         std::unique_ptr<TreponseDialogue<QMessageBox>>& boites) {
  fenetre = DemarreFenetrePrincipale(dossier);
  QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  MessagesLecon().clear();
  boites = std::make_unique<TreponseDialogue<QMessageBox>>([](QMessageBox* b) {
    if (MessagesLecon().isEmpty() || MessagesLecon().back() != b->text()) MessagesLecon() << b->text();
    if (QAbstractButton* oui = b->button(QMessageBox::Yes))
      oui->click();
    else if (auto* o = b->findChild<QPushButton*>("oui"))
      o->click();
    else
      b->accept();
  });
}

// The lesson's window closed without a question, the core as a fresh start
// finds it (the unit prefixes choice a document brought included).
inline void ArreteLecon(std::unique_ptr<TFKorvanelMain>& fenetre,
                        std::unique_ptr<TreponseDialogue<QMessageBox>>& boites) {
  boites.reset();
  ModifFichier = false;
  fenetre.reset();
  RazCoeur();
  UniteSI = false;
}

// A kill then "Récupération sauvegarde auto.": the document as the
// auto-save holds it now, kept as dossier/copie; the program started again
// over dossier, that auto-save put back and recovered, nbrePages awaited.
inline void RecupereLecon(const QString& dossier, const QString& copie, int nbrePages,
                          std::unique_ptr<TFKorvanelMain>& fenetre,
                          std::unique_ptr<TreponseDialogue<QMessageBox>>& boites) {
  QVERIFY(ModifFichier);
  fenetre->commandes().SauveEtatCourant();
  const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
  const QString garde = dossier + "/" + copie;
  QFile::remove(garde);
  QVERIFY(QFile::copy(cible, garde));
  ArreteLecon(fenetre, boites);
  DemarreLecon(dossier, fenetre, boites);
  QFile::remove(cible);
  QVERIFY(QFile::copy(garde, cible));
  fenetre->action("RecupItem")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(NbrePages, nbrePages, 60000);
  LaisseCalculer();
}

// Two values alike to a relative tolerance (both NaN alike).
inline bool ProchesOuNaN(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= tolerance * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Seed graine's document of the given shape written as chemin (a .kw3),
// the core started in dossier and reset after.
inline generateur::TdocumentGenere EcritDocumentGenere(const QString& dossier, unsigned graine,
                                                       const generateur::Tforme& forme, const QString& chemin) {
  DemarreCoeurDeTest(dossier);
  const auto d = generateur::GenereDocument(
      graine, forme, [](const std::vector<std::string>& l) { fenetresDocument.valeurs->setMemo(l); });
  FixeAvecChi2(false);
  std::string erreur;
  [&] { QVERIFY2(EcritDocumentKw3(chemin.toStdString(), erreur), erreur.c_str()); }();
  RazCoeur();
  return d;
}

// File > Open of chemin, then its computations run.
inline void OuvreEtAttend(TFKorvanelMain& fenetre, const QString& chemin) {
  QVERIFY(OuvreParMenu(fenetre, chemin));
  QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin, 60000);
  LaisseCalculer();
}

// File > Save As dossier/nom, then the computations run.
inline void EnregistreEtAttend(TFKorvanelMain& fenetre, const QString& dossier, const QString& nom) {
  QVERIFY(EnregistreSous(fenetre, dossier, nom));
  QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), dossier + "/" + nom, 60000);
  LaisseCalculer();
}

// Every page fitted to modele with "Ajuster" of the graph window, each
// shown in turn.
inline void AjusteChaquePage(TFKorvanelMain& fenetre, const std::string& modele) {
  auto* g = fenetre.findChild<TFgrapheVariab*>();
  QVERIFY(g);
  g->AffichePanelModele(true);
  g->panneau().memoModele()->setPlainText(QString::fromStdString(modele));
  for (int p = 1; p <= NbrePages; ++p) {
    VaPage(fenetre, p);
    g->AjusteBtnClick();
    QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
    QVERIFY2(pages[p]->ModeleCalcule, qPrintable(QString("page %1 non ajustée").arg(p)));
  }
}

// The parameters graph opened as its menu opens it, modele fitted there.
inline void AjusteGrapheParametres(TFKorvanelMain& fenetre, const std::string& modele) {
  fenetre.action("GrapheConstItem")->trigger();
  LaisseCalculer();
  auto* g = EnfantMdi<TfgrapheParam>(fenetre);
  QVERIFY(g);
  g->AffichePanelModele(true);
  g->MemoModele->setPlainText(QString::fromStdString(modele));
  QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
  QTRY_VERIFY(ParamAjustesGlb);
  LaisseCalculer();
}

// The display the user gives a parameter in its dialog (double-click on
// its header in the Paramètres tab): format (the dialog's list) and digits.
// glb: the parameters graph's parameter p, else the page model's.
inline void AfficheParametre(TFKorvanelMain& fenetre, bool glb, int p, int format, int chiffres) {
  fenetre.action("GrandeursItem")->trigger();
  LaisseCalculer();
  auto* v = fenetre.findChild<TFValeurs*>();
  QVERIFY(v);
  v->ActiveOnglet(Tonglet::parametres);
  bool vu = false;
  plusTard<TModifDlg>([&vu, format, chiffres](TModifDlg* d) {
    vu = true;
    d->PrecisionCB->setCurrentIndex(format);
    d->PrecisionSE->setValue(chiffres);
    d->accept();
  });
  const int k = v->coeur().grilles.k();
  if (glb)
    v->EnteteParamGlbDoubleClic((NbreConstGlb + p - 1) * k);
  else
    v->EnteteParamDoubleClic((NbreConst + p - 1) * k);
  QVERIFY(vu);
  const Tgrandeur* g = parametres[rangParam(glb ? ParamGlb : ParamNormal)][p];
  QVERIFY(g);
  QCOMPARE(int(g->FormatU), format);
  QCOMPARE(g->PrecisionU, chiffres);
  LaisseCalculer();
}

// The shown page's table: its grid, the cell of row 1 in nom's column
// made current by a click.
inline QTableView* CelluleCourante(TFKorvanelMain& fenetre, const std::string& nom) {
  fenetre.action("GrandeursItem")->trigger();
  LaisseCalculer();
  auto* valeurs = fenetre.findChild<TFValeurs*>();
  if (!valeurs) return nullptr;
  valeurs->ActiveOnglet(Tonglet::tableau);
  QTableView* g = valeurs->grilleVariab();
  QAbstractItemModel* m = g->model();
  int colonne = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section('\n', 0, 0).section(' ', 0, 0) ==
        QString::fromStdString(nom))
      colonne = c;
  if (colonne < 0) return nullptr;
  const QModelIndex i = m->index(1, colonne);
  g->scrollTo(i);
  // The keyboard to the main window again (a dialog had it).
  fenetre.activateWindow();
  if (!QTest::qWaitForWindowActive(&fenetre)) return nullptr;
  g->setFocus();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  return g->currentIndex() == i ? g : nullptr;
}

// The edits of the shown page's rows, each through the program's own
// commands: a value typed in nom's column, a row deleted with "Sup.
// ligne", values pasted with Ctrl+V, "Rééchantillonner" to more rows.
enum class TretoucheLignes { frappe, suppression, collage, reechantillonnage };

inline void RetoucheLignes(TFKorvanelMain& fenetre, TretoucheLignes r, const std::string& nom) {
  const int p = pageCourante, lignes = pages[p]->nmes();
  const int q = IndexNom(nom);
  QTableView* g = CelluleCourante(fenetre, nom);
  QVERIFY2(g, nom.c_str());
  auto* valeurs = fenetre.findChild<TFValeurs*>();
  switch (r) {
    case TretoucheLignes::frappe:
      // Each key to the widget that has the keyboard, as a user types.
      for (const QChar c : QString("1234")) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTRY_COMPARE(pages[p]->ValeurVar[q][1], 1234.0);
      break;
    case TretoucheLignes::suppression:
      g->selectionModel()->select(QItemSelection(g->model()->index(1, 0), g->model()->index(1, 0)),
                                  QItemSelectionModel::ClearAndSelect);
      valeurs->action("DelSelectBtn")->trigger();
      QTRY_COMPARE(pages[p]->nmes(), lignes - 1);
      break;
    case TretoucheLignes::collage:
      QApplication::clipboard()->setText("1234\n-56\n");
      QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
      QTRY_COMPARE(pages[p]->ValeurVar[q][2], -56.0);
      QCOMPARE(pages[p]->ValeurVar[q][1], 1234.0);
      break;
    case TretoucheLignes::reechantillonnage: {
      int attendu = 0;
      plusTard<TPageEchantillonDlg>([&attendu](TPageEchantillonDlg* d) {
        d->GroupBox1->NmesSpinHaut->click();
        attendu = d->GroupBox1->nouveau();
        d->accept();
      });
      fenetre.action("EchantillonnerItem")->trigger();
      QTRY_VERIFY(attendu > 0);
      QTRY_COMPARE(pages[p]->nmes(), attendu);
      QVERIFY(attendu > lignes);
      break;
    }
  }
  LaisseCalculer();
}
