// The point-by-point board window.
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "acquisition/transfertcarte.h"
#include "acquisition/ui/dialoguescartes.h"
#include "acquisition/ui/fenetrescartes.h"
#include "acquisition/ui/portcarte.h"
#include "acquisition/ui/vuecarte.h"
#include "datawindow/ui/filtrestouches.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "numeric/litnombre.h"

namespace {
// Pads to six hex digits, since a style sheet colour needs them all: 0xff gives "#0000ff", not
// "#ff".
QString couleurQt(std::uint32_t c) { return QString("#%1").arg(c, 6, 16, QChar('0')); }
}  // namespace

TArduinoPointForm::TArduinoPointForm(QWidget* parent)
    : TCarteFormDe("ArduinoPointForm", "Acquisition point par point par Arduino/Micro:bit pour Korvanel", false,
                   parent) {
  barreOutils({{"ToolsBtn", "Configuration", "Configuration de l'acquisition et de la voie série", &config_},
               {"StartBtn", "Acquisition", "Acquérir un point", &start_},
               {"KorvanelBtn", "Traitements", "Envoyer les mesures à Korvanel", &korvanel_},
               {"RazBtn", "RàZ", "Effacer les mesures", &raz_}},
              [] { AfficheAideMot("Arduino"); });
  connect(start_, &QAction::triggered, this, &TArduinoPointForm::acquiert);
  connect(raz_, &QAction::triggered, this, [this] {
    session_.raz();
    vue_->update();
  });

  clavierPanel_ = new QWidget(this);
  auto* cl = new QHBoxLayout(clavierPanel_);
  cl->addWidget(new QLabel("Grandeur entrée au clavier : ", clavierPanel_));
  clavier_ = new QLineEdit(clavierPanel_);
  clavier_->setObjectName("ClavierEdit");
  InstalleFiltreTouches(clavier_, FiltreReel);
  cl->addWidget(clavier_);
  cl->addStretch();
  connect(clavier_, &QLineEdit::returnPressed, this, &TArduinoPointForm::acquiert);

  panelVoies_ = new QGroupBox(this);
  auto* pl = new QHBoxLayout(panelVoies_);
  // Five labels, one for each entry of session_.libelles() that etat reads; index k picks both the
  // colour and the text.
  for (int k = 0; k <= 4; ++k) {
    auto* lb = new QLabel(panelVoies_);
    lb->setAutoFillBackground(true);
    lb->setMinimumWidth(120);
    lb->setStyleSheet(QString("color: white; background: %1; padding: 4px").arg(couleurQt(couleurVoie[static_cast<std::size_t>(k)])));
    labelVoie_[static_cast<std::size_t>(k)] = lb;
    pl->addWidget(lb);
  }
  pl->addStretch();

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(barre_);
  l->addWidget(clavierPanel_);
  l->addWidget(vue_, 1);
  l->addWidget(panelVoies_);

  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  // Sends "?" once a second to ask the board for a measure. etat and acquiert decide when it runs;
  // the port is tested again here because it may close between two ticks.
  connect(timer_, &QTimer::timeout, this, [this] {
    if (port_->estOuvert()) port_->ecrit("?");
  });
  // The column count is read again at each drawing, so the plot follows a change of settings
  // without being told.
  vue_->dessin = [this](int w, int h, const TmesureTexteArduino& m) {
    session_.graphe.mondeMax = session_.NbreColonnes();
    return session_.graphe.DrawG(w, h, m);
  };
  // The group's title serves as a warning line: an unexpected character shows the speed message,
  // and the next expected one clears it.
  port_->surCaractere = [this](bool attendu) { panelVoies_->setTitle(attendu ? QString() : messageVitessePoint); };

  // The settings must be in session_ before the last two calls, which read its port, its mode and
  // its labels.
  const TiniMemoire ini = LitIniCartes();
  session_.lit(ini);
  signaleSansVoie(session_.port);
  etat();
}

// Text that does not convert comes back from StrToReel as NaN and is turned into nullopt, so the
// session never receives NaN as a typed value.
std::optional<double> TArduinoPointForm::valeurClavier() const {
  const double v = StrToReel(clavier_->text().trimmed().toStdString());
  if (std::isnan(v)) return std::nullopt;
  return v;
}

// Sets the timer and the widgets from the port and session_, so whatever changes either must call
// it afterwards. Starting a running QTimer restarts its count: a line received 0.4 s after a tick
// puts the next "?" a full second after that line.
void TArduinoPointForm::etat() {
  const bool ouvert = port_->estOuvert();
  if (ouvert && session_.avecDemande)
    timer_->start();
  else
    timer_->stop();
  panelVoies_->setVisible(ouvert);
  clavierPanel_->setVisible(session_.modeAcq == TmodeAcq::aClavier);
  start_->setEnabled(session_.acquisitionPermise());
  korvanel_->setEnabled(session_.transfertPermis());
  raz_->setEnabled(session_.transfertPermis());
  for (int k = 0; k <= 4; ++k) {
    const std::string& t = session_.libelles()[static_cast<std::size_t>(k)];
    labelVoie_[static_cast<std::size_t>(k)]->setText(QString::fromStdString(t));
    // The first label stays even when its text is empty; the others show only when the session has
    // a text for them.
    labelVoie_[static_cast<std::size_t>(k)]->setVisible(k == 0 || !t.empty());
  }
}

// etat follows whether or not the port opened, as it tests estOuvert itself.
void TArduinoPointForm::ouvreVoie() {
  ouvrePort(session_.port, session_.baud);
  etat();
}

void TArduinoPointForm::ecritReglages() {
  timer_->stop();
  EcritReglagesAcquisition([this](TiniMemoire& ini) { session_.ecrit(ini); });
}

// The typed value is read when the line arrives, not when it was asked for, so the number then in
// the field goes with the board's values.
void TArduinoPointForm::ligne(const std::string& l) {
  session_.ligne(DecoupeChamps(l), valeurClavier());
  etat();
  vue_->update();
}

void TArduinoPointForm::voiePerdue() { etat(); }

// Reached from the button, from Enter in the field and from the space bar. When the session
// refuses the point, nothing is redrawn and the timer is left as it was.
void TArduinoPointForm::acquiert() {
  if (!session_.acquiert(valeurClavier())) return;
  if (session_.avecDemande && port_->estOuvert())
    timer_->start();
  else
    timer_->stop();
  etat();
  vue_->update();
}

void TArduinoPointForm::keyPressEvent(QKeyEvent* e) {
  // With the focus in the field, a space belongs to the typing and must not take a point.
  if (e->key() == Qt::Key_Space && !clavier_->hasFocus()) {
    acquiert();
    return;
  }
  TCarteForm::keyPressEvent(e);
}

bool TArduinoPointForm::traitements() { return transfere(session_.lignesTransfert(nomProgrammeCarte), acqArduino); }

void TArduinoPointForm::configure() {
  // No request may go out while the port is closed for the dialog.
  timer_->stop();
  avecPortFerme([this] {
    TArduinoPointDlg& d = dialogue();
    const TmodeAcq avant = session_.modeAcq;
    // The dialog opens only if remplit succeeds, and session_ changes only on Accepted; a
    // cancelled dialog leaves the settings alone.
    if (d.remplit(session_, ListePortsSerie(session_.port)) && d.exec() == QDialog::Accepted) {
      d.relit(session_);
      // Points taken in one mode are not mixed with those of another: changing the mode clears the
      // table, while accepting with the same mode keeps it.
      if (session_.modeAcq != avant) session_.raz();
    }
    // Runs after a cancelled dialog too.
    session_.fixeAbscisse();
  });
}
