#include "exports/ui/aproposdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/dateconstruction.h"

std::function<bool(const QUrl&)> ouvreAdresseWeb = [](const QUrl& u) {
  // A failure found at once is told by the caller; a later one here.
  const std::string adresse = u.toString().toStdString();
  return OuvreAvecBureau(u, [adresse](const std::string& pourquoi) {
    AfficheErreur("Aucun programme n'a pu ouvrir " + adresse + " (" + pourquoi + ")");
  });
};

TAboutBox::TAboutBox(const QString& site, const QString& liste, QWidget* parent) : QDialog(parent), site_(site) {
  setObjectName("AboutBox");
  setWindowTitle(QString());
  auto* l = new QVBoxLayout(this);
  auto* produit = new QLabel("Korvanel 64 bits avec ffmpeg", this);
  produit->setObjectName("ProductName");
  QFont f = produit->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  produit->setFont(f);
  l->addWidget(produit);
  l->addWidget(new QLabel("Traitement de données expérimentales pour l'enseignement des sciences", this));
  auto* version = new QLabel(QString("Version %1 du %2").arg(QStringLiteral("0.1"), DateConstructionLongue()), this);
  version->setObjectName("NumeroVersionLabel");
  l->addWidget(version);
  auto* adresseSite = new QLabel(site, this);
  adresseSite->setObjectName("SiteLabel");
  adresseSite->setVisible(!site.isEmpty());
  adresseSite->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->addWidget(adresseSite);
  auto* mel = new QLabel(liste, this);
  mel->setObjectName("Email");
  mel->setVisible(!liste.isEmpty());
  mel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->addWidget(mel);
  auto* ffmpeg = new QLabel("FFmpeg", this);
  ffmpeg->setObjectName("Image1");
  ffmpeg->setToolTip("Utilise ffmpeg");
  l->addWidget(ffmpeg);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* versionBtn = boutons->addButton("&Version à jour ?", QDialogButtonBox::ActionRole);
  versionBtn->setObjectName("VersionBtn");
  QPushButton* ok = boutons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("OKButton");
  l->addWidget(boutons);
  // After the box laid its buttons out (that shows them).
  versionBtn->setVisible(!site.isEmpty());
  connect(versionBtn, &QPushButton::clicked, this, &TAboutBox::VersionBtnClick);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TAboutBox::adresseMiseAJour() const {
  if (site_.isEmpty()) return {};
  return site_ + (site_.endsWith('/') ? "" : "/") + pageMiseAJour;
}

void TAboutBox::VersionBtnClick() {
  if (site_.isEmpty()) return;
  if (!ouvreAdresseWeb(QUrl(adresseMiseAJour()))) AfficheErreur("Impossible d'accéder à " + site_.toStdString());
}

TEphemerForm::TEphemerForm(QWidget* parent) : QDialog(parent) {
  setObjectName("EphemerForm");
  setWindowTitle("Ephémérides IMCCE");
  auto* l = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo1");
  memo->setReadOnly(true);
  memo->setPlainText(
      "Pour récupérer des éphémérides de planètes, comètes ...\n"
      "Accédez au serveur d'éphémérides de l'institut de mécanique céleste (IMCCE)\n"
      "en cliquant sur le bouton ci-dessous, puis, lorsque vous aurez généré les \n"
      "données,\n"
      "sauvegardez celles-ci dans un fichier Votable (extension .xml) \n"
      "en cliquant sur le bouton en haut à droite du tableau.\n"
      "Enfin chargez celui-ci dans Korvanel.");
  l->addWidget(memo);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* imcce = boutons->addButton("IMCCE", QDialogButtonBox::ActionRole);
  imcce->setObjectName("BitBtn1");
  QPushButton* annuler = boutons->addButton(QDialogButtonBox::Cancel);
  annuler->setObjectName("BitBtn2");
  l->addWidget(boutons);
  connect(imcce, &QPushButton::clicked, this, &TEphemerForm::BitBtn1Click);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 260);
}

void TEphemerForm::BitBtn1Click() {
  if (!ouvreAdresseWeb(QUrl(adresseEphemerides))) AfficheErreur("Impossible d'accéder au Bureau des Longitudes");
}
