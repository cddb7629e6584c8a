// What the window tests of generated lessons share: a seeded document
// (tests/document/generateur_document.h) written by the program without
// windows, then File > Open and File > Save As through the main window,
// each waited for until the document bears the file's name.
#pragma once
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/generateur_document.h"
#include "graph/ui/aide_dialogues.h"
#include "numeric/etatdocument.h"
#include "numeric/modules.h"
#include "numeric/uniteker.h"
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
