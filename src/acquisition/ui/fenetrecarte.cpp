/*
 * Ties the serial port of a board window to its visibility: showing or activating the window opens
 * it through the derived ouvreVoie(), while hiding, closing or running the settings dialog closes
 * it. Lines received and a lost port go from TportCarte to the derived ligne() and voiePerdue().
 * Two flags, activation_ and enReglage_, tell ouvrePort() and changeEvent() why the window became
 * active.
 */
#include "acquisition/ui/fenetrecarte.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolBar>

#include "acquisition/transfertcarte.h"
#include "acquisition/ui/portcarte.h"
#include "acquisition/ui/vuecarte.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"

TCarteForm::TCarteForm(const QString& nom, const QString& titre, bool garderEspaces, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(nom);
  setWindowTitle(titre);
  resize(900, 600);
  port_ = new TportCarte(garderEspaces, this);
  barre_ = new QToolBar(this);
  barre_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  vue_ = new TvueCarte(this);
  port_->surLigne = [this](const std::string& l) { ligne(l); };
  port_->surPerte = [this] { voiePerdue(); };
}

TCarteForm::~TCarteForm() = default;

// The derived list must fill config_ and korvanel_ through garde, since both are connected below
// once the loop has run.
void TCarteForm::barreOutils(std::initializer_list<Tbouton> boutons, const std::function<void()>& aide) {
  auto ajoute = [this](const Tbouton& b) {
    QAction* a = barre_->addAction(QString::fromUtf8(b.texte));
    a->setObjectName(b.nom);
    a->setToolTip(QString::fromUtf8(b.bulle));
    if (b.garde) *b.garde = a;
    return a;
  };
  for (const Tbouton& b : boutons) ajoute(b);
  connect(ajoute({"HelpBtn", "Aide", "Aide"}), &QAction::triggered, this, aide);
  connect(ajoute({"ExitBtn", "Quitter", "Quitter"}), &QAction::triggered, this, &QWidget::close);
  connect(config_, &QAction::triggered, this, [this] { configure(); });
  connect(korvanel_, &QAction::triggered, this, [this] { traitements(); });
}

// enReglage_ stays set while regle runs, so activation changes caused by its dialog do not reopen
// the port. It is cleared before ouvreVoie(), which then uses the settings just chosen.
void TCarteForm::avecPortFerme(const std::function<void()>& regle) {
  port_->ferme();
  enReglage_ = true;
  regle();
  enReglage_ = false;
  ouvreVoie();
  vue_->update();
}

void TCarteForm::signaleSansVoie(const std::string& nom) {
  if (ListePortsSerie(nom).empty()) AfficheErreur(messagePasDeVoie);
}

QAction* TCarteForm::action(const QString& nom) const { return findChild<QAction*>(nom); }

void TCarteForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  ouvreVoie();
}

void TCarteForm::hideEvent(QHideEvent* e) {
  port_->ferme();
  QWidget::hideEvent(e);
}

// The settings come first because a derived ecritReglages() may still send a stop to the board,
// which needs the open port.
void TCarteForm::closeEvent(QCloseEvent* e) {
  ecritReglages();
  port_->ferme();
  e->accept();
}

void TCarteForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !enReglage_) {
    activation_ = true;
    ouvreVoie();
    activation_ = false;
  }
}

// An open port is kept as it is, whatever nom and baud say. Otherwise nom is overwritten with the
// device chosen, even if opening it then fails.
bool TCarteForm::ouvrePort(std::string& nom, int baud) {
  if (port_->estOuvert()) return true;
  const std::string choisi = ChoixPort(nom, ListePortsSerie(nom));
  if (choisi.empty()) return false;
  nom = choisi;
  // Each activation retries; a message box would itself reactivate the
  // window: the same failure is reported once.
  const bool ok = port_->ouvre(choisi, baud, !activation_ || choisi != echec_);
  // A success clears the remembered name, so a later failure of the same device is reported again.
  echec_ = ok ? std::string() : choisi;
  return ok;
}

// The window closes only after a successful transfer and after apresTransfert has run; a failure
// leaves it open with its table.
bool TCarteForm::transfere(const std::vector<std::string>& lignes, int mode) {
  bool nouveau = false;
  std::string erreur;
  if (!TransfertTableCarte(lignes, mode, nouveau, erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);
    return false;
  }
  if (apresTransfert) apresTransfert(nouveau);
  close();
  return true;
}

