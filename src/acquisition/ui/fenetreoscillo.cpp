// The board oscilloscope window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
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
#include "numeric/uniteker.h"

namespace {
// Pause after each command to the board.
constexpr int PauseCommandeMs = 25;
}  // namespace

// Builds the widgets, loads the saved session into them, then connects them. From there each
// change goes to session_, which queues its commands in aEnvoyer, and envoie() writes them to the
// port.
TArduinoOscilloForm::TArduinoOscilloForm(QWidget* parent)
    : TCarteFormDe("ArduinoOscilloForm", "Acquisition par Arduino pour Korvanel", true, parent) {
  barreOutils({{"ToolsBtn", "Configuration ", "Options de la voie série, déclenchement ...", &config_},
               {"StartBtn", "Acquisition", "Lancer l'acquisition", &start_},
               {"KorvanelBtn", "Traitements", "Envoyer les mesures à Korvanel", &korvanel_},
               {"StopBtn", "Stop", "Arrêt de l'acquisition", &stop_}},
              [] { AfficheAide(80); });
  connect(start_, &QAction::triggered, this, &TArduinoOscilloForm::demarre);
  connect(stop_, &QAction::triggered, this, [this] {
    arrete();
    boutons();
  });

  auto* reglages = new QToolBar(this);
  une_ = new QRadioButton("1 voie", reglages);
  deux_ = new QRadioButton("2 voies", reglages);
  reglages->addWidget(une_);
  reglages->addWidget(deux_);
  fech_ = new QComboBox(reglages);
  fech_->setObjectName("FechList");
  fech_->setToolTip("Pour Arduino Uno, ne pas dépasser 2 kHz");
  for (const char* f : listeFech) fech_->addItem(QString::fromUtf8(f));
  reglages->addWidget(fech_);
  duree_ = new QLabel(reglages);
  reglages->addWidget(duree_);
  synchro_ = new QComboBox(reglages);
  synchro_->addItems({"Relaxé", "Seuil montant", "Seuil descendant"});
  reglages->addWidget(synchro_);
  single_ = new QCheckBox("Monocoup", reglages);
  reglages->addWidget(single_);
  progres_ = new QProgressBar(reglages);
  reglages->addWidget(progres_);

  trigger_ = new QSlider(Qt::Vertical, this);
  trigger_->setObjectName("TriggerTB");
  // Puts the minimum at the top, so the position grows downwards.
  trigger_->setInvertedAppearance(true);
  trigger_->setSingleStep(4);
  trigger_->setPageStep(16);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(barre_);
  l->addWidget(reglages);
  auto* centre = new QHBoxLayout;
  centre->addWidget(trigger_);
  centre->addWidget(vue_, 1);
  l->addLayout(centre, 1);

  // Runs while the board takes a stop. At its end the session leaves the stopping state, the
  // toolbar comes back and envoie() sends what is queued by then.
  timerArret_ = new QTimer(this);
  timerArret_->setSingleShot(true);
  connect(timerArret_, &QTimer::timeout, this, [this] {
    session_.finArret();
    barre_->setEnabled(true);
    envoie();
    boutons();
  });

  // The widgets take the saved values before their signals are connected, so loading them sends
  // nothing to the board.
  const TiniMemoire ini = LitIniCartes();
  session_.lit(ini);
  // The range goes first: a slider clamps its value to the range in force.
  trigger_->setRange(0, session_.maxiSeuil());
  trigger_->setValue(session_.seuilPosition);
  // Index 0, "Relaxé", has no threshold, so the slider shows only for the two threshold modes.
  trigger_->setVisible(session_.synchro >= 1);
  (session_.NbreVoies == 2 ? deux_ : une_)->setChecked(true);
  fech_->setCurrentIndex(session_.fech);
  synchro_->setCurrentIndex(session_.synchro);
  single_->setChecked(session_.monocoup);
  progres_->setRange(0, session_.NbrePointsArduino);
  progres_->setValue(0);
  duree("Durée : ");

  connect(fech_, &QComboBox::currentIndexChanged, this, [this](int i) {
    session_.changeFech(i);
    duree(" Durée : ");
    envoie();
  });
  connect(synchro_, &QComboBox::currentIndexChanged, this, [this](int i) {
    session_.changeSynchro(i);
    trigger_->setVisible(i >= 1);
    envoie();
  });
  connect(trigger_, &QSlider::valueChanged, this, [this](int p) {
    session_.changeSeuil(p);
    envoie();
  });
  // The two radio buttons exclude each other, so this one's signal covers both directions.
  connect(deux_, &QRadioButton::toggled, this, [this](bool deux) {
    session_.changeVoies(deux ? 2 : 1);
    envoie();
    vue_->update();
  });
  // Only recorded in the session: unlike the other controls, it sends nothing.
  connect(single_, &QCheckBox::toggled, this, [this](bool m) { session_.monocoup = m; });

  vue_->dessin = [this](int w, int h, const TmesureTexteArduino& m) { return session_.graphe.DrawG(w, h, m); };
  signaleSansVoie(session_.port);
  boutons();
}

// The sweep duration is in microseconds: 20000 is shown as 0.02 s, with the prefix Tunite picks.
void TArduinoOscilloForm::duree(const QString& avant) {
  Tunite s;
  s.setNomUnite("s");
  duree_->setText(avant + QString::fromStdString(s.formatValeurEtUnite(session_.dureeBalayage() / 1e6)));
}

// portOuvert() runs only when this call really opened the port, not at each activation with the
// port already open. The buttons are refreshed in both cases, since a failed opening must leave
// "Acquisition" disabled.
void TArduinoOscilloForm::ouvreVoie() {
  if (!port_->estOuvert() && ouvrePort(session_.port, session_.baud)) session_.portOuvert();
  boutons();
}

// A running sweep is stopped first, while closeEvent() still has the port open. The widgets are
// then read back, so what is saved is what the window shows.
void TArduinoOscilloForm::ecritReglages() {
  if (session_.lectureEnCours()) arrete();
  session_.seuilPosition = trigger_->value();
  session_.synchro = synchro_->currentIndex();
  session_.NbreVoies = deux_->isChecked() ? 2 : 1;
  session_.fech = fech_->currentIndex();
  EcritReglagesAcquisition([this](TiniMemoire& ini) { session_.ecrit(ini); });
}

// A stop still in progress counts as busy: "Acquisition" stays off until timerArret_ ends it.
void TArduinoOscilloForm::boutons() {
  const bool ouvert = port_->estOuvert();
  const bool enCours = session_.lectureEnCours() || session_.arretEnCours();
  start_->setEnabled(ouvert && !enCours);
  stop_->setEnabled(enCours);
}

// Every path that may have queued commands ends here. The order matters: arm the stop delay, empty
// the port if the session asks for it, then write.
void TArduinoOscilloForm::envoie() {
  // The isActive() test keeps further calls during the same stop from restarting the delay.
  if (session_.arretEnCours() && !timerArret_->isActive()) {
    // The board takes the stop before anything else: the toolbar waits.
    barre_->setEnabled(false);
    timerArret_->start(DelaiRelanceMs);
  }
  if (session_.prendVidage()) port_->vide();
  if (!session_.aEnvoyer.empty()) port_->ecritEspace(session_.aEnvoyer, PauseCommandeMs);
  // Cleared after each pass, so the next call does not send the same commands again.
  session_.aEnvoyer.clear();
}

// The ranges are set again because the settings dialog may have changed the number of points or
// the highest threshold since the last sweep.
void TArduinoOscilloForm::demarre() {
  progres_->setRange(0, session_.NbrePointsArduino);
  progres_->setValue(0);
  trigger_->setRange(0, session_.maxiSeuil());
  session_.demarre();
  envoie();
  boutons();
}

void TArduinoOscilloForm::arrete() {
  session_.arrete();
  envoie();
  boutons();
}

// A lost port ends the sweep like "Stop" does; the points already in the graph are left to the
// session.
void TArduinoOscilloForm::voiePerdue() { arrete(); }

// Lines that still arrive after a stop are dropped here, before they can reach the session.
void TArduinoOscilloForm::ligne(const std::string& l) {
  if (!session_.lectureEnCours()) return;
  // A sweep is known to be complete when this count changes across the call to the session.
  const int avant = session_.balayages();
  session_.ligne(DecoupeChamps(l));
  if (session_.balayages() != avant) {
    // A sweep is complete: shown at once; a repeated sweep starts from 0.
    korvanel_->setEnabled(true);
    // After a single sweep reading has ended and the bar stays full.
    progres_->setValue(session_.lectureEnCours() ? 0 : progres_->maximum());
    vue_->update();
  } else if (session_.NbrePointsCourant() > progres_->value() + 32) {
    // The bar moves only when more than 32 points ahead: from 0, the first update comes at 33
    // points. This spares a repaint per line.
    progres_->setValue(session_.NbrePointsCourant());
  }
  // Handling a line may itself queue a command or begin a stop, so the queue is flushed after each
  // one.
  envoie();
  boutons();
}

bool TArduinoOscilloForm::traitements() {
  // "Stop" whatever the state: a board left sending after a single sweep
  // or a sweep it started on its own stops before the hand-over.
  arrete();
  std::vector<std::string> lignes;
  std::string erreur;
  // Without lines to hand over, the session's message is shown and the window stays open.
  if (!session_.lignesTransfert(nomProgrammeCarte, lignes, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  if (!transfere(lignes, acqOscilloArduino)) return false;
  // Reached only after a successful transfer; a failed one keeps the points for another try.
  session_.graphe.setNbrePoints(0);
  return true;
}

void TArduinoOscilloForm::configure() {
  // Stopped before avecPortFerme(), which closes the port at once: the stop command could not be
  // sent from inside the dialog step.
  if (session_.lectureEnCours()) arrete();
  avecPortFerme([this] {
    TArduinoOscilloDlg& d = dialogue();
    d.remplit(session_, ListePortsSerie(session_.port));
    // On cancel the session keeps its settings, and the port is reopened with them.
    if (d.exec() == QDialog::Accepted) {
      d.relit(session_);
      // Points and speed may have changed in the dialog, so the duration and the bar are
      // recomputed from the session.
      duree(" Durée ");
      progres_->setRange(0, session_.NbrePointsArduino);
    }
  });
}
