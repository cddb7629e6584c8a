/*
 * Asks the user what becomes of one column of an appended document and returns the answer as a
 * value. InstalleDialogueFusionQt plugs a lambda into the core's hook; it sets the name, runs the
 * dialog and then calls choix(), in that order, because showing the dialog builds its texts from
 * the name. Three of the buttons only end exec() with a result code, which choix() translates
 * afterwards.
 */
#include "docfiles/ui/fusiondlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "numeric/ui/chaineqt.h"

TFusionDlg::TFusionDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Fusion de fichier"));
  setModal(true);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  BitBtn1 = new QPushButton(QStringLiteral("Créer une nouvelle grandeur expérimentale"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("Mettre à la place de "), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  NomCB = new QComboBox(this);
  NomCB->setObjectName(QStringLiteral("NomCB"));
  HelpBtn = new QPushButton(QStringLiteral("Ignorer cette colonne"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  AideBtn = new QPushButton(QStringLiteral("&Aide"), this);
  AideBtn->setObjectName(QStringLiteral("AideBtn"));
  // An auto-default button becomes the dialog's default one when it has the focus; without this
  // line Enter could then open the help.
  AideBtn->setAutoDefault(false);

  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(Label1);
  colonne->addWidget(BitBtn1);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(BitBtn2);
  ligne->addWidget(NomCB, 1);
  colonne->addLayout(ligne);
  auto* bas = new QHBoxLayout;
  bas->addWidget(HelpBtn);
  bas->addStretch(1);
  bas->addWidget(AideBtn);
  colonne->addLayout(bas);
  BitBtn1->setDefault(true);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(resultatOui); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(resultatNon); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { done(resultatAbandon); });
  connect(AideBtn, &QPushButton::clicked, this, [] { AfficheAide(contexteAideFusion); });
  AideBtn->setVisible(AideDisponible());  // no help file: no help button
}

// The same dialog serves question after question, so the list is emptied before it is filled;
// otherwise the names of earlier questions would pile up.
void TFusionDlg::FormActivate() {
  Label1->setText(enQt(LibelleFusion(nom)));
  NomCB->clear();
  for (const auto& n : CandidatsFusion()) NomCB->addItem(enQt(n));
  if (NomCB->count() > 0) NomCB->setCurrentIndex(0);
}

void TFusionDlg::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

// result() keeps its code after exec() has returned. Closing from the title bar gives Rejected
// (0), which falls to the default case and cancels.
TchoixFusion TFusionDlg::choix() const {
  TchoixFusion c;
  switch (result()) {
    case resultatOui: c.reponse = TreponseFusion::frCreer; break;
    case resultatNon:
      c.reponse = TreponseFusion::frRemplacer;
      c.nomChoisi = NomCB->currentText().toStdString();
      break;
    case resultatAbandon: c.reponse = TreponseFusion::frIgnorer; break;
    default: c.reponse = TreponseFusion::frAnnuler; break;
  }
  return c;
}

TFusionDlg* FusionDlg() {
  static TFusionDlg* dlg = nullptr;
  if (!dlg) dlg = new TFusionDlg;
  return dlg;
}

void InstalleDialogueFusionQt() {
  // The list passed by the core is ignored: FormActivate takes the names offered from
  // CandidatsFusion().
  dialogueFusion = [](const std::string& nom, const std::vector<std::string>&) {
    TFusionDlg* dlg = FusionDlg();
    dlg->nom = nom;
    dlg->exec();
    return dlg->choix();
  };
}
