/*
 * Builds the settings dialogs for Arduino and micro:bit acquisition, their help window and the
 * launchers for the example sketches and the IDE. The three settings dialogs derive from
 * TCarteDlg, which gives them the serial port and speed choice (TchoixVoie) and the grid of four
 * quantities. remplit copies a session into the widgets, and relit copies the widgets back into a
 * session. Radio buttons are numbered by position and these ids are cast to enums or used as
 * indices, so the order of the labels is part of the logic.
 */
#include "acquisition/ui/dialoguescartes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/chaineqt.h"

namespace {


QString nombre(double x) { return enQt(FormatGeneral(x, 6, 2, separateurDecimal)); }

// Ids run from 0 in the order of items, and rows fill from the left: with 5 columns, item 7 goes
// to row 1, column 2. The first button starts checked, so a group with items has an answer before
// remplit runs. groupe is handed back to the caller but belongs to the box.
QGroupBox* groupeRadio(QWidget* parent, const QString& titre, const QStringList& items, int colonnes,
                       QButtonGroup*& groupe) {
  auto* gb = new QGroupBox(titre, parent);
  auto* g = new QGridLayout(gb);
  groupe = new QButtonGroup(gb);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], gb);
    groupe->addButton(r, i);
    g->addWidget(r, i / colonnes, i % colonnes);
  }
  if (!items.isEmpty()) groupe->button(0)->setChecked(true);
  return gb;
}

// An id without a button changes nothing: the button checked before stays checked.
void coche(QButtonGroup* g, int id) {
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

QTableWidget* grilleVoies(QWidget* parent, const QStringList& entetes) {
  auto* t = new QTableWidget(4, static_cast<int>(entetes.size()), parent);
  t->setHorizontalHeaderLabels(entetes);
  t->setVerticalHeaderLabels({"1", "2", "3", "4"});
  t->horizontalHeader()->setStretchLastSection(true);
  t->setMinimumHeight(150);
  return t;
}

// The table takes ownership of the new item and deletes the one it replaces, so a grid can be
// filled again without a leak.
void cellule(QTableWidget* t, int r, int c, const QString& s) { t->setItem(r, c, new QTableWidgetItem(s)); }
std::string texte(const QTableWidget* t, int r, int c) {
  // A cell that was never filled or edited has no item; it reads as an empty string.
  const QTableWidgetItem* i = t->item(r, c);
  return i ? i->text().trimmed().toStdString() : std::string();
}

// OK, Cancel and Help (the boards' help page).
QDialogButtonBox* boutonsAide(QDialog* d) {
  auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, d);
  QObject::connect(bb, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(bb, &QDialogButtonBox::rejected, d, &QDialog::reject);
  QObject::connect(bb, &QDialogButtonBox::helpRequested, d, [] { AfficheAide(80); });
  return bb;
}

QPushButton* boutonIde(QWidget* parent) {
  auto* b = new QPushButton("Lancer IDE Arduino", parent);
  QObject::connect(b, &QPushButton::clicked, parent, [] { LanceIdeArduino(); });
  return b;
}

}  // namespace

// ---- Shared --------------------------------------------------------------------------

TiniMemoire LitIniCartes() {
  TiniMemoire ini;
  if (!FichierIniUtilisateur.empty()) ini.Charge(FichierIniUtilisateur);
  return ini;
}

QString DossierExemplesArduino() { return QCoreApplication::applicationDirPath() + "/Arduino/"; }

QString NomExeArduino() {
  // The first name found on the search path wins, so arduino-ide is preferred when both are
  // installed. An empty result means neither is there, and the dialogs use it to hide their IDE
  // button.
  for (const char* n : {"arduino-ide", "arduino"}) {
    const QString p = QStandardPaths::findExecutable(n);
    if (!p.isEmpty()) return p;
  }
  return QString();
}

void OuvreExemple(const QString& fichier) {
  // Captured by value in the callback below, which therefore does not depend on this function's
  // locals when it reports a reason.
  const std::string message = "Effectuer l'installation de Korvanel pour accéder à " + DossierExemplesArduino().toStdString();
  if (!QFileInfo::exists(fichier) ||
      !OuvreAvecBureau(QUrl::fromLocalFile(fichier), [message](const std::string& pourquoi) {
        AfficheErreur(message + " (" + pourquoi + ")");
      }))
    AfficheErreur(message);
}

void LanceIdeArduino() {
  const QString exe = NomExeArduino();
  // Started detached, the IDE goes on running when this program closes. The message gives the path
  // found when the start fails, or arduino-ide when there was no path at all.
  if (exe.isEmpty() || !QProcess::startDetached(exe, {}))
    AfficheErreur("Impossible d'accéder à " + (exe.isEmpty() ? std::string("arduino-ide") : exe.toStdString()));
}

void TchoixVoie::construit(QWidget* parent, QGroupBox*& ports, QGroupBox*& vitesses, bool vitessesLibres) {
  ports = new QGroupBox("Voie série", parent);
  ports->setToolTip("La vitesse est réglée dans Arduino à x bauds par Serial.begin(x);");
  ports_ = ports;
  // Left empty until remplit adds the port buttons; remplit casts this layout back to a grid, so
  // its type must not change here alone.
  new QGridLayout(ports);
  groupePorts_ = new QButtonGroup(ports);
  QStringList v;
  for (const int b : vitessesBaud) v << QString::number(b);
  // One button for each entry of vitessesBaud, in its order: baud and choisitVitesse rely on the
  // id being the index in that array.
  vitesses = groupeRadio(parent, "Vitesse/baud", v, 5, groupeVitesses_);
  vitesses_ = vitesses;
  baudLibre_ = vitessesLibres ? 1 : 0;
}

// Can be called again with another list: the old port buttons are replaced. The result is false
// when there is no port, and the speed is then not set; the caller decides whether the dialog can
// do without one.
bool TchoixVoie::remplit(const std::vector<std::string>& liste, const std::string& courant, int baud) {
  liste_ = liste;
  // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
  // loop. Deleting a button also removes it from the layout.
  for (QAbstractButton* b : groupePorts_->buttons()) {
    groupePorts_->removeButton(b);
    delete b;
  }
  auto* g = static_cast<QGridLayout*>(ports_->layout());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    auto* r = new QRadioButton(enQt(liste[i]), ports_);
    groupePorts_->addButton(r, static_cast<int>(i));
    // Four ports to a row: index 5 goes to row 1, column 1.
    g->addWidget(r, static_cast<int>(i) / 4, static_cast<int>(i) % 4);
    if (liste[i] == courant) r->setChecked(true);
  }
  // Without a device the two groups have nothing to choose from.
  ports_->setVisible(!liste.empty());
  vitesses_->setVisible(!liste.empty());
  if (liste.empty()) return false;
  // The remembered port may be unplugged; the first port of the list then takes its place.
  if (!groupePorts_->checkedButton()) groupePorts_->button(0)->setChecked(true);
  choisitVitesse(baud);
  return true;
}

// A speed missing from vitessesBaud leaves the checked button as it was.
void TchoixVoie::choisitVitesse(int baud) {
  for (std::size_t i = 0; i < vitessesBaud.size(); ++i)
    if (vitessesBaud[i] == baud) coche(groupeVitesses_, static_cast<int>(i));
  if (baudLibre_ != 0) baudLibre_ = baud;
}

std::string TchoixVoie::port() const {
  // The id is the index in liste_, as remplit numbered the buttons; it is -1 when nothing is
  // checked, which gives an empty name.
  const int i = groupePorts_->checkedId();
  return i >= 0 && i < static_cast<int>(liste_.size()) ? liste_[static_cast<std::size_t>(i)] : std::string();
}

int TchoixVoie::baud() const {
  const int i = groupeVitesses_->checkedId();
  return i >= 0 ? vitessesBaud[static_cast<std::size_t>(i)] : 9600;
}

// ---- Settings dialogs ----------------------------------------------------------------

TCarteDlg::TCarteDlg(const QString& nom, const QString& titre, QWidget* parent) : QDialog(parent) {
  setWindowTitle(titre);
  setObjectName(nom);
  l_ = new QVBoxLayout(this);
  // Sets ports_ and vitesses_, so it must come before they are added to the layout. Derived
  // constructors then append their own widgets to l_, below these two groups.
  voie.construit(this, ports_, vitesses_);
  l_->addWidget(ports_);
  l_->addWidget(vitesses_);
}

// The choice is kept in conversion_ because column 2 has two meanings: the conversion formula, or
// the minimum with the maximum in column 3. remplitGrille and relitGrille follow it, so the grid
// must be built before either is called.
void TCarteDlg::construitGrille(QWidget* parent, QBoxLayout* dans, bool conversion) {
  conversion_ = conversion;
  auto* gg = new QGroupBox("Grandeurs envoyées par Arduino", parent);
  auto* ggl = new QVBoxLayout(gg);
  grille = grilleVoies(gg, conversion ? QStringList{"Nom", "Unité", "Conversion"}
                                      : QStringList{"Nom", "Unité", "Mini", "Maxi"});
  ggl->addWidget(grille);
  dans->addWidget(gg);
}

void TCarteDlg::remplitGrille(const TgrapheArduino& g) {
  // The quantities are taken from index 1 of monde and the rows start at 0: quantity 4 is on row
  // 3. relitGrille uses the same shift.
  for (int k = 1; k <= 4; ++k) {
    const TmondeArduino& m = g.monde[static_cast<std::size_t>(k)];
    cellule(grille, k - 1, 0, enQt(m.nom));
    cellule(grille, k - 1, 1, enQt(m.unite));
    if (conversion_) {
      cellule(grille, k - 1, 2, enQt(m.conversion));
    } else {
      cellule(grille, k - 1, 2, nombre(m.mini));
      cellule(grille, k - 1, 3, nombre(m.maxi));
    }
  }
}

void TCarteDlg::relitGrille(TgrapheArduino& g) const {
  for (int k = 1; k <= 4; ++k) {
    TmondeArduino& m = g.monde[static_cast<std::size_t>(k)];
    // texte trims the cell, so spaces typed around a name or a unit are not stored.
    m.nom = texte(grille, k - 1, 0);
    m.unite = texte(grille, k - 1, 1);
    if (conversion_) {
      m.conversion = texte(grille, k - 1, 2);
    } else {
      m.mini = StrToReel(texte(grille, k - 1, 2));
      m.maxi = StrToReel(texte(grille, k - 1, 3));
    }
  }
}

// For dialogs that cannot work without a port: it shows the message itself, and the caller just
// returns false. TArduinoOscilloDlg calls voie.remplit directly instead, since it opens without a
// port too.
bool TCarteDlg::remplitVoie(const std::vector<std::string>& ports, const std::string& port, int baud) {
  if (voie.remplit(ports, port, baud)) return true;
  AfficheErreur(messagePasDeVoie);
  return false;
}

// Appends the row at the bottom of l_ as it is at that moment, so the place of the call in the
// constructor sets the place of the row.
void TCarteDlg::ajouteExemples(QHBoxLayout* exemples) {
  auto* ide = boutonIde(this);
  ide->setVisible(!NomExeArduino().isEmpty());
  exemples->addWidget(ide);
  l_->addLayout(exemples);
}

// ---- Timed acquisition settings ------------------------------------------------------

TArduinoDlg::TArduinoDlg(QWidget* parent)
    : TCarteDlg("ArduinoDlg", "Paramétrage acquisition par Arduino/Micro:bit", parent) {
  QVBoxLayout* l = l_;
  auto* dureeGB = new QGroupBox(this);
  auto* dl = new QHBoxLayout(dureeGB);
  dl->addWidget(new QLabel("Durée de l'acquisition (s)", dureeGB));
  duree = new QSpinBox(dureeGB);
  duree->setRange(1, 4096);
  dl->addWidget(duree);
  monocoup = new QCheckBox("Monocoup", dureeGB);
  dl->addWidget(monocoup);
  tempsArduino = new QCheckBox("Temps fourni par Arduino/micro:bit", dureeGB);
  dl->addWidget(tempsArduino);
  l->addWidget(dureeGB);
  // The labels must stay in the order of TModeTemporel, and those of the next group in the order
  // of TTrigger: remplit and relit cast between the id and the enum without a table.
  l->addWidget(groupeRadio(this, "Balayage", {"Déclenché", "Relaxé", "Rouleau"}, 3, mode));
  triggerGB = groupeRadio(this, "Déclenchement", {"Seuil montant", "Seuil descendant", "Bouton"}, 3, trigger);
  l->addWidget(triggerGB);
  connect(mode, &QButtonGroup::idClicked, this, [this](int) { visibilites(); });
  connect(trigger, &QButtonGroup::idClicked, this, [this](int) { visibilites(); });
  pages = new QTabWidget(this);
  auto* echelle = new QWidget(pages);
  construitGrille(echelle, new QVBoxLayout(echelle), false);
  auto* commandes = new QWidget(pages);
  auto* cl = new QFormLayout(commandes);
  start = new QLineEdit(commandes);
  stop = new QLineEdit(commandes);
  cl->addRow("Commande de démarrage", start);
  cl->addRow("Commande d'arrêt", stop);
  auto* bg = new QGroupBox("Boutons de commande", commandes);
  auto* bgl = new QVBoxLayout(bg);
  boutons = new QTableWidget(2, 3, bg);
  boutons->setHorizontalHeaderLabels({"1", "2", "3"});
  boutons->setVerticalHeaderLabels({"Commande", "Texte"});
  boutons->setMaximumHeight(100);
  bgl->addWidget(boutons);
  cl->addRow(bg);
  // The id is cast to tTerminateur, so these labels follow that enum's order.
  cl->addRow(groupeRadio(commandes, "Terminateur", {"Sans", "CR=13=$0D", "LF=10=$0A", "CR+LF"}, 4, terminateur));
  pages->addTab(echelle, "Echelle");
  pages->addTab(commandes, "Commandes");
  // Opens on Commandes, which has index 1 because it was added second.
  pages->setCurrentIndex(1);
  l->addWidget(pages);
  auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(bb, &QDialogButtonBox::helpRequested, this, [this] {
    // The help window is made at the first request and found again afterwards as a child of this
    // dialog, so repeated clicks bring the same window forward instead of stacking new ones.
    auto* aide = findChild<TAideArduinoF*>();
    if (!aide) aide = new TAideArduinoF(this);
    aide->show();
    aide->raise();
  });
  l->addWidget(bb);
}

// A trigger makes sense only in mode 0 (Déclenché), and the single shot only there with a
// threshold, not with the button (id 2). Hiding a box does not clear it: relit still reads
// monocoup when it is hidden.
void TArduinoDlg::visibilites() {
  const bool declenche = mode->checkedId() == 0;
  triggerGB->setVisible(declenche);
  monocoup->setVisible(declenche && trigger->checkedId() != 2);
}

bool TArduinoDlg::remplit(const TsessionTemporelle& s, const std::vector<std::string>& ports) {
  const TreglagesTemporels& r = s.reglages;
  // Without a port the method stops here, before the other fields are filled.
  if (!remplitVoie(ports, r.port, r.baud)) return false;
  // The spin box holds the value within 1..4096: a stored 5000 shows as 4096, and relit then
  // writes 4096.
  duree->setValue(r.dureeMax);
  start->setText(enQt(r.startCommand));
  stop->setText(enQt(r.stopCommand));
  coche(terminateur, static_cast<int>(r.terminateur));
  // Button k takes column k - 1, with its command on row 0 and its caption on row 1; relit reads
  // them back the same way.
  for (int k = 1; k <= 3; ++k) {
    cellule(boutons, 0, k - 1, enQt(s.graphe.commandeArduino[static_cast<std::size_t>(k)]));
    cellule(boutons, 1, k - 1, enQt(s.graphe.captionArduino[static_cast<std::size_t>(k)]));
  }
  remplitGrille(s.graphe);
  monocoup->setChecked(r.monocoup);
  tempsArduino->setChecked(r.tempsArduino);
  coche(trigger, static_cast<int>(r.trigger));
  coche(mode, static_cast<int>(r.modeTemps));
  // Must follow the two coche calls above, since it reads the checked mode and trigger.
  visibilites();
  return true;
}

void TArduinoDlg::relit(TsessionTemporelle& s) const {
  TreglagesTemporels& r = s.reglages;
  r.dureeMax = duree->value();
  r.startCommand = start->text().toStdString();
  r.stopCommand = stop->text().toStdString();
  relitGrille(s.graphe);
  // checkedId is -1 when nothing is checked; max turns that into the first choice rather than a
  // value outside the enum.
  r.terminateur = static_cast<tTerminateur>(std::max(0, terminateur->checkedId()));
  for (int k = 1; k <= 3; ++k) {
    s.graphe.commandeArduino[static_cast<std::size_t>(k)] = texte(boutons, 0, k - 1);
    s.graphe.captionArduino[static_cast<std::size_t>(k)] = texte(boutons, 1, k - 1);
  }
  r.trigger = static_cast<TTrigger>(std::max(0, trigger->checkedId()));
  r.modeTemps = static_cast<TModeTemporel>(std::max(0, mode->checkedId()));
  r.port = voie.port();
  r.baud = voie.baud();
  r.monocoup = monocoup->isChecked();
  r.tempsArduino = tempsArduino->isChecked();
}

// ---- Help window -----------------------------------------------------------------------

TAideArduinoF::TAideArduinoF(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Aide arduino");
  setObjectName("AideArduinoF");
  auto* l = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setPlainText(
      "Le logiciel s'attend à ce que Arduino envoie des lignes de données par println(),\n"
      "les données étant séparées par des virgules.\n"
      "Si la case temps Arduino est cochée, la première valeur est le temps en secondes,\n"
      "sinon le logiciel gère le temps.\n"
      "Exemple : Serial.print(millis()/1000.0); Serial.print(\",\"); Serial.println(analogRead(A0));");
  l->addWidget(memo);
  auto* bl = new QHBoxLayout;
  exemple_ = new QPushButton("Exemple avec temps géré par Arduino", this);
  connect(exemple_, &QPushButton::clicked, this,
          [] { OuvreExemple(DossierExemplesArduino() + "tempsArduino/tempsArduino.ino"); });
  ide_ = boutonIde(this);
  bl->addWidget(exemple_);
  bl->addWidget(ide_);
  l->addLayout(bl);
}

// Checked at each showing rather than once in the constructor: the window is reused, and a sketch
// or an IDE installed in the meantime makes its button appear when it is opened again.
void TAideArduinoF::showEvent(QShowEvent* e) {
  exemple_->setVisible(QFileInfo::exists(DossierExemplesArduino() + "tempsArduino/tempsArduino.ino"));
  ide_->setVisible(!NomExeArduino().isEmpty());
  QDialog::showEvent(e);
}

// ---- Oscilloscope settings -----------------------------------------------------------

TArduinoOscilloDlg::TArduinoOscilloDlg(QWidget* parent)
    : TCarteDlg("ArduinoOscilloDlg", "Paramétrage oscillo Arduino/micro:bit", parent) {
  QVBoxLayout* l = l_;
  ports_->setTitle("Voie série:");
  auto* note = new QPlainTextEdit(this);
  note->setReadOnly(true);
  note->setMaximumHeight(110);
  note->setPlainText(
      "Arduino doit envoyer des lignes de valeurs séparées par des virgules, la première étant le temps mis en abscisse.\n"
      "La vitesse est réglée dans Arduino par Serial.begin(x).\n"
      "On a prévu une fréquence d'échantillonnage maxi de 100 kHz. Arduino Uno est limité à 10 kHz.\n"
      "Les données sont des entiers appelés V dans la formule de conversion (exemple 5*V/1024 pour 0..5 V).\n"
      "Le suréchantillonnage doit respecter le critère de Shannon.");
  // The note goes between the port and speed groups.
  l->insertWidget(1, note);
  auto* opt = new QGroupBox("Options d'acquisition", this);
  auto* ol = new QHBoxLayout(opt);
  sinc = new QCheckBox("Suréchantillonnage x ", opt);
  ordre = new QSpinBox(opt);
  // remplit clamps the stored order to the same range.
  ordre->setRange(2, 12);
  ol->addWidget(sinc);
  ol->addWidget(ordre);
  // Ids are positions in pointsOscillo, so the labels must match that array entry by entry. The
  // resolution ids are cast to tResolution in the same way.
  ol->addWidget(groupeRadio(opt, "Nombre de points", {"256", "512", "1024", "2048"}, 4, points));
  ol->addWidget(groupeRadio(opt, "Résolution (bits)", {"8", "10", "12 ", "14"}, 4, resolution));
  l->addWidget(opt);
  auto* ex = new QHBoxLayout;
  struct Exemple {
    const char* texte;
    const char* fichier;
    // points and resolution are button ids, while baud is the speed itself. The Due line, 3, 2,
    // 57600, therefore checks 2048 points and 12 bits at 57600 baud.
    int points, resolution, baud;
  };
  static const Exemple exemples[] = {
      {"Arduino Uno", "oscillo/oscillo.ino", 0, 1, 57600},
      {"micro:bit", "oscillo.py", 0, 1, 115200},
      {"Exemple Arduino Due", "oscilloDue/oscilloDue.ino", 3, 2, 57600},
      {"Exemple Arduino Curie 101", "oscilloCurie101/oscilloCurie101.ino", 2, 1, 115200},
      {"Exemple MKR1010 Wifi", "oscilloWifi/oscilloCurieWifi.ino", 1, 1, 115200},
  };
  const bool dossier = QFileInfo::exists(DossierExemplesArduino());
  for (const Exemple& e : exemples) {
    auto* b = new QPushButton(e.texte, this);
    b->setVisible(dossier);
    // e is copied because the loop variable is gone by the time of a click. The preset is applied
    // even when the sketch could not be opened, since OuvreExemple reports its failure only to the
    // user.
    connect(b, &QPushButton::clicked, this, [this, e] {
      OuvreExemple(DossierExemplesArduino() + e.fichier);
      preset(e.points, e.resolution, e.baud);
    });
    ex->addWidget(b);
  }
  ajouteExemples(ex);
  construitGrille(this, l, true);
  grille->setColumnWidth(0, 150);
  grille->setColumnWidth(1, 150);
  l->addWidget(boutonsAide(this));
}

// Matches the settings to the sketch just opened; the port, the oversampling and the grid stay as
// the user left them.
void TArduinoOscilloDlg::preset(int p, int r, int baud) {
  coche(points, p);
  coche(resolution, r);
  voie.choisitVitesse(baud);
}

void TArduinoOscilloDlg::remplit(const TsessionOscillo& s, const std::vector<std::string>& ports) {
  sinc->setChecked(s.graphe.avecSinc);
  ordre->setValue(std::clamp(s.graphe.ordreSinc, 2, 12));
  coche(resolution, static_cast<int>(s.resolution));
  // The session stores the number of points, not the button: a number missing from pointsOscillo
  // leaves the current button checked.
  for (std::size_t i = 0; i < pointsOscillo.size(); ++i)
    if (pointsOscillo[i] == s.NbrePointsArduino) coche(points, static_cast<int>(i));
  // Kept for relit. With no device listed, voie.port() is empty, and storing it would erase the
  // port the session remembers.
  avecPorts = voie.remplit(ports, s.port, s.baud);
  remplitGrille(s.graphe);
}

void TArduinoOscilloDlg::relit(TsessionOscillo& s) const {
  s.resolution = static_cast<tResolution>(std::max(0, resolution->checkedId()));
  s.graphe.avecSinc = sinc->isChecked();
  s.graphe.ordreSinc = ordre->value();
  // Here nothing checked leaves the session's number of points unchanged, where the resolution
  // falls back to id 0.
  if (points->checkedId() >= 0) s.NbrePointsArduino = pointsOscillo[static_cast<std::size_t>(points->checkedId())];
  s.baud = voie.baud();
  if (avecPorts) s.port = voie.port();
  relitGrille(s.graphe);
  // Comes last, once the number of points, the resolution and the grid have been stored in the
  // session.
  s.prepareAxes();
}

// ---- Point-by-point settings ---------------------------------------------------------

TArduinoPointDlg::TArduinoPointDlg(QWidget* parent)
    : TCarteDlg("ArduinoPointDlg", "Paramétrage liaison série Arduino", parent) {
  QVBoxLayout* l = l_;
  auto* memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setMaximumHeight(70);
  memo->setPlainText("Le logiciel s'attend à ce que Arduino envoie\ndes lignes de données par Serial.println(), \nles données étant séparées par des virgules.");
  l->addWidget(memo);
  l->addWidget(groupeRadio(this, "Mode d'acquisition", {"Entrée clavier", "Barre d'espace"}, 2, mode));
  connect(mode, &QButtonGroup::idClicked, this, [this](int) { visibilites(); });
  clavierGB = new QGroupBox(this);
  auto* cf = new QFormLayout(clavierGB);
  nomClavier = new QLineEdit(clavierGB);
  uniteClavier = new QLineEdit(clavierGB);
  miniClavier = new QLineEdit(clavierGB);
  maxiClavier = new QLineEdit(clavierGB);
  cf->addRow("Nom grandeur clavier", nomClavier);
  cf->addRow("Unité grandeur clavier", uniteClavier);
  cf->addRow("mini : ", miniClavier);
  cf->addRow("maxi : ", maxiClavier);
  l->addWidget(clavierGB);
  // The order matters: id 1 is the reply to a "?" from the PC, and remplit and relit map it to
  // avecDemande.
  l->addWidget(groupeRadio(this, "Envoi des données par Arduino",
                           {"Contrôlé par Arduino ", "En réponse à l'envoi de ? par le PC"}, 2, demande));
  auto* ex = new QHBoxLayout;
  auto* exemple = new QPushButton("Exemple Arduino", this);
  const QString sketch = DossierExemplesArduino() + "simplePoint/simplePoint.ino";
  exemple->setVisible(QFileInfo::exists(sketch));
  connect(exemple, &QPushButton::clicked, this, [this, sketch] {
    OuvreExemple(sketch);
    // Puts the dialog in keyboard mode. Checking a button from code does not emit idClicked, so
    // visibilites has to be called by hand to show the keyboard box.
    coche(mode, 0);
    visibilites();
  });
  ex->addWidget(exemple);
  ajouteExemples(ex);
  construitGrille(this, l, false);
  l->addWidget(boutonsAide(this));
}

// The keyboard quantity belongs to mode 0. With the space bar its box is hidden but keeps its
// texts, and relit still stores them.
void TArduinoPointDlg::visibilites() { clavierGB->setVisible(mode->checkedId() == 0); }

bool TArduinoPointDlg::remplit(const TsessionPoint& s, const std::vector<std::string>& ports) {
  if (!remplitVoie(ports, s.port, s.baud)) return false;
  // A mode other than aBarre shows as keyboard entry; relit mirrors this, so an unchecked group
  // also gives aClavier.
  coche(mode, s.modeAcq == TmodeAcq::aBarre ? 1 : 0);
  coche(demande, s.avecDemande ? 1 : 0);
  remplitGrille(s.graphe);
  nomClavier->setText(enQt(s.nomClavier));
  uniteClavier->setText(enQt(s.uniteClavier));
  // nombre writes the limits with the program's decimal separator; relit reads the edited text
  // back through StrToReel.
  miniClavier->setText(nombre(s.miniClavier));
  maxiClavier->setText(nombre(s.maxiClavier));
  visibilites();
  return true;
}

void TArduinoPointDlg::relit(TsessionPoint& s) const {
  s.modeAcq = mode->checkedId() == 1 ? TmodeAcq::aBarre : TmodeAcq::aClavier;
  s.port = voie.port();
  s.baud = voie.baud();
  relitGrille(s.graphe);
  s.nomClavier = nomClavier->text().toStdString();
  s.uniteClavier = uniteClavier->text().toStdString();
  s.miniClavier = StrToReel(miniClavier->text().toStdString());
  s.maxiClavier = StrToReel(maxiClavier->text().toStdString());
  s.avecDemande = demande->checkedId() == 1;
}
