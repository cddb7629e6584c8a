// The timed acquisition window.
#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "acquisition/transfertcarte.h"
#include "acquisition/ui/dialoguescartes.h"
#include "acquisition/ui/fenetrescartes.h"
#include "acquisition/ui/portcarte.h"
#include "acquisition/ui/vuecarte.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"

// ---- Timed acquisition ---------------------------------------------------------------

TArduinoForm::TArduinoForm(QWidget* parent)
    : TCarteFormDe("ArduinoForm", "Acquisition temporelle par Arduino/Micro:bit pour Korvanel", false, parent,
                   [this] { return static_cast<double>(chrono_->nsecsElapsed()) * 1e-9; }),
      chrono_(std::make_unique<QElapsedTimer>()) {
  // The clock handed to the base reads chrono_ only when called, because chrono_ is built after
  // the base. It has to be running before a first line asks for the time. A reading is in seconds:
  // 250 ms gives 0.25.
  chrono_->start();
  barreOutils({{"ToolsBtn", "Configuration ", "Options de la voie série, déclenchement ...", &config_},
               {"StartBtn", "Acquisition", "Lancer l'acquisition", &start_},
               {"StopBtn", "Stop", "Arrêt de l'acquisition", &stop_},
               {"KorvanelBtn", "Traitements", "Envoyer les mesures à Korvanel", &korvanel_},
               {"RazBtn", "RàZ", "Effacer les mesures", &raz_}},
              [] { AfficheAideMot("Arduino"); });
  connect(start_, &QAction::triggered, this, &TArduinoForm::demarre);
  connect(stop_, &QAction::triggered, this, &TArduinoForm::arrete);
  connect(raz_, &QAction::triggered, this, &TArduinoForm::raz);

  trigger_ = new QSlider(Qt::Vertical, this);
  trigger_->setObjectName("TriggerTB");
  trigger_->setRange(0, 1023);
  trigger_->setInvertedAppearance(true);  // 0 at the top: the channel's maximum
  trigger_->setSingleStep(4);
  trigger_->setPageStep(16);
  // Set before the connection below, so this value does not reach the session by the signal; the
  // end of the constructor passes it on, once the settings are read.
  trigger_->setValue(512);
  connect(trigger_, &QSlider::valueChanged, this, [this](int p) { session_.fixeSeuil(p); });

  sendGB_ = new QGroupBox("Commande à envoyer à Arduino/Micro:bit", this);
  auto* sl = new QHBoxLayout(sendGB_);
  // Buttons count from 1, like the entries of commandeArduino and captionArduino that ouvreVoie
  // reads; entry 0 is not filled here.
  for (int k = 1; k <= 3; ++k) {
    send_[static_cast<std::size_t>(k)] = new QPushButton(sendGB_);
    sl->addWidget(send_[static_cast<std::size_t>(k)]);
    connect(send_[static_cast<std::size_t>(k)], &QPushButton::clicked, this, [this, k] {
      session_.envoieBouton(k);
      envoie();
    });
  }
  erreurCarac_ = new QLabel(messageVitesse, this);
  erreurCarac_->setStyleSheet("color: red");
  erreurCarac_->hide();

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(barre_);
  auto* centre = new QHBoxLayout;
  centre->addWidget(trigger_);
  centre->addWidget(vue_, 1);
  l->addLayout(centre, 1);
  auto* bas = new QHBoxLayout;
  bas->addWidget(sendGB_);
  bas->addWidget(erreurCarac_);
  bas->addStretch();
  l->addLayout(bas);

  timerGraphe_ = new QTimer(this);
  // The curve is repainted four times a second while this timer runs, however many lines the board
  // sends meanwhile.
  timerGraphe_->setInterval(250);
  connect(timerGraphe_, &QTimer::timeout, vue_, qOverload<>(&QWidget::update));
  timerCarac_ = new QTimer(this);
  timerCarac_->setSingleShot(true);
  timerCarac_->setInterval(30000);
  connect(timerCarac_, &QTimer::timeout, erreurCarac_, &QWidget::hide);
  timerRelance_ = new QTimer(this);
  timerRelance_->setSingleShot(true);
  // End of the pause that ligne started between two sweeps: the session resumes, the toolbar is
  // usable again, and whatever is queued goes to the board.
  connect(timerRelance_, &QTimer::timeout, this, [this] {
    session_.finRelance();
    barre_->setEnabled(true);
    envoie();
  });

  vue_->dessin = [this](int w, int h, const TmesureTexteArduino& m) {
    session_.prepareDessin();
    return session_.graphe.DrawG(w, h, m);
  };
  port_->surAvertissement = [this] {
    // A warning that comes while the label is on screen does not restart the 30 s: the label goes
    // at the end of its time and comes back with the next warning.
    if (!erreurCarac_->isVisible()) {
      erreurCarac_->show();
      timerCarac_->start();
    }
  };

  const TiniMemoire ini = LitIniCartes();
  session_.reglages.lit(ini);
  session_.graphe.litIni(ini);
  // The threshold is given after the settings are read, from the slider's starting position.
  session_.fixeSeuil(trigger_->value());
  visibiliteTrigger();
  boutons();
  signaleSansVoie(session_.reglages.port);
}

TArduinoForm::~TArduinoForm() = default;

// isHidden looks at the label's own state, so the answer holds even when the window itself is not
// on screen, where isVisible would be false.
bool TArduinoForm::avertissementVisible() const { return !erreurCarac_->isHidden(); }

void TArduinoForm::ouvreVoie() {
  if (ouvrePort(session_.reglages.port, session_.reglages.baud)) envoie();
  // Stopped whatever happened to the port, then started again at the end only if the session is
  // timing.
  timerGraphe_->stop();
  bool un = false;
  for (int k = 1; k <= 3; ++k) {
    const auto& c = session_.graphe.commandeArduino[static_cast<std::size_t>(k)];
    const auto& t = session_.graphe.captionArduino[static_cast<std::size_t>(k)];
    QPushButton* b = send_[static_cast<std::size_t>(k)];
    // A button without a caption shows its command. One without a command is hidden, even if it
    // has a caption, and the group goes when all three commands are empty.
    b->setText(QString::fromStdString(t.empty() ? c : t));
    b->setVisible(!c.empty());
    un = un || !c.empty();
  }
  sendGB_->setVisible(un);
  if (session_.tempsActif()) timerGraphe_->start();
}

void TArduinoForm::ecritReglages() {
  // An open port's speed is the one saved; with the port closed the setting stays as it was.
  session_.reglages.baud = port_->estOuvert() ? port_->baud() : session_.reglages.baud;
  EcritReglagesAcquisition([this](TiniMemoire& ini) {
    session_.reglages.ecrit(ini);
    session_.graphe.ecritIni(ini);
  });
  // The session is stopped only once its settings are written. The queue is then emptied without
  // envoie, so nothing left in it goes to the board.
  session_.arrete();
  session_.aEnvoyer.clear();
  timerGraphe_->stop();
}

void TArduinoForm::visibiliteTrigger() {
  // The slider serves only the triggered mode, and not when the trigger is tClavier.
  trigger_->setVisible(session_.reglages.modeTemps == TModeTemporel::mDeclenche &&
                       session_.reglages.trigger != TTrigger::tClavier);
}

void TArduinoForm::envoie() {
  // The input is emptied before the commands are written: done afterwards, it could throw away the
  // board's answer to them.
  if (session_.prendVidage()) port_->vide();
  for (const auto& c : session_.aEnvoyer) port_->ecrit(c);
  session_.aEnvoyer.clear();
}

void TArduinoForm::boutons() {
  // The pause between two sweeps counts as running, so that Start and the erasing stay closed
  // during it.
  const bool actif = session_.tempsActif() || session_.relanceEnCours();
  start_->setEnabled(!actif);
  stop_->setEnabled(actif);
  raz_->setEnabled(!actif);
  korvanel_->setEnabled(session_.transfertPossible());
}

void TArduinoForm::demarre() {
  session_.demarre();
  envoie();
  timerGraphe_->start();
  boutons();
}

void TArduinoForm::arrete() {
  // Without this the timer could end the pause after the stop and set the session going again. As
  // its handler will then not run, the toolbar is enabled here.
  timerRelance_->stop();
  barre_->setEnabled(true);
  session_.arrete();
  envoie();
  timerGraphe_->stop();
  boutons();
  vue_->update();
}

void TArduinoForm::voiePerdue() { arrete(); }

void TArduinoForm::raz() {
  arrete();
  session_.raz();
  // Emptied without being sent: the stop has already gone out through arrete, and erasing sends
  // nothing more.
  session_.aEnvoyer.clear();
  vue_->update();
}

void TArduinoForm::ligne(const std::string& l) {
  // Kept from before the line is handled, since only the change from active to inactive shows that
  // this line ended the sweep.
  const bool avant = session_.tempsActif();
  session_.ligne(DecoupeChamps(l));
  // Lines can still arrive during the pause; the test on the timer keeps them from starting the
  // delay again.
  if (session_.relanceEnCours() && !timerRelance_->isActive()) {
    barre_->setEnabled(false);
    timerRelance_->start(DelaiRelanceMs);
  }
  envoie();
  if (avant && !session_.tempsActif() && !session_.relanceEnCours()) {
    // The sweep stopped by itself (single sweep, button trigger).
    timerGraphe_->stop();
    boutons();
    vue_->update();
  }
}

bool TArduinoForm::traitements() {
  session_.prepareDessin();
  return transfere(session_.lignesTransfert(nomProgrammeCarte), acqArduino);
}

void TArduinoForm::configure() {
  avecPortFerme([this] {
    TArduinoDlg& d = dialogue();
    // The dialog opens only if remplit succeeds, and its values are taken back only on OK. The
    // slider has not moved, but its threshold is set again for the new settings.
    if (d.remplit(session_, ListePortsSerie(session_.reglages.port)) && d.exec() == QDialog::Accepted) {
      d.relit(session_);
      session_.fixeSeuil(trigger_->value());
      visibiliteTrigger();
    }
  });
  timerGraphe_->stop();
}
