/*
 * Lets the user choose a sound source and a recording format while a level bar shows the live
 * input. The choices depend on each other in one direction: the list of sources fixes the source,
 * the source fixes the formats, and both fix the input that is opened. While an input runs, a
 * change is only noted in demandes_ and takes effect when a block of samples has come back;
 * without an input it is applied at once. The caller's format is changed only on OK, but a device
 * failure clears the caller's device.
 */
#include "acquisition/ui/testwavdlg.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "acquisition/ui/entreeson.h"
#include "acquisition/ui/formatqt.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"

namespace {

// Two pixels for each of the bar's 128 steps, plus 4: 260 pixels.
constexpr int LargeurBarre = 2 * 128 + 4;

// Empties a list of radio buttons; buttons() returns a copy, so the group can shrink during the
// loop. The buttons are deleted at once, so this must not run from a click on one of them: a
// source click rebuilds only the formats, and a format click neither list.
void vide(QVBoxLayout* l, QButtonGroup* g) {
  for (QAbstractButton* b : g->buttons()) {
    g->removeButton(b);
    l->removeWidget(b);
    delete b;
  }
}

}  // namespace

TTestWavDlg::TTestWavDlg(TreglagesEnregistrement& reglages, QWidget* parent) : QDialog(parent), reglages_(reglages) {
  setObjectName("TestWavDlg");
  setWindowTitle("Options d'enregistrement");
  // Without a user settings file indexMode_ keeps its initial value.
  if (!FichierIniUtilisateur.empty()) {
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    indexMode_ = LitIndexMode(ini);
  }
  source_ = QByteArray::fromStdString(reglages.peripherique);

  sourceRG_ = new QGroupBox("Source", this);
  sourceRG_->setObjectName("SourceRG");
  sourceL_ = new QVBoxLayout(sourceRG_);
  sources_ = new QButtonGroup(this);
  modeRG_ = new QGroupBox("Mode", this);
  modeRG_->setObjectName("ModeRG");
  modeL_ = new QVBoxLayout(modeRG_);
  formats_ = new QButtonGroup(this);
  message_ = new QLabel(this);
  message_->setObjectName("MessageLabel");
  message_->setStyleSheet("color: red");
  message_->hide();

  auto* niveau = new QWidget(this);
  niveau->setFixedSize(LargeurBarre, 22);
  volume_ = new QProgressBar(niveau);
  volume_->setObjectName("VolumePB");
  volume_->setRange(0, 128);
  volume_->setValue(0);
  volume_->setTextVisible(false);
  volume_->setGeometry(0, 4, LargeurBarre, 14);
  courant_ = new QFrame(niveau);
  courant_->setObjectName("CourantB");
  courant_->setFrameShape(QFrame::Box);
  courant_->setStyleSheet("background: black");
  courant_->setGeometry(0, 0, 3, 22);

  auto* boutons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  boutons->button(QDialogButtonBox::Cancel)->setObjectName("BitBtn2");
  boutons->button(QDialogButtonBox::Help)->setObjectName("HelpBtn");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [] { AfficheAide(contexteAideSon); });

  auto* l = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  haut->addWidget(sourceRG_);
  haut->addWidget(modeRG_);
  l->addLayout(haut);
  l->addWidget(message_);
  l->addWidget(new QLabel("Niveau d'entrée :", this));
  l->addWidget(niveau);
  l->addWidget(boutons);

  // idClicked answers the user's clicks and not setChecked, so checking a button from the code
  // does not come back here.
  connect(sources_, &QButtonGroup::idClicked, this, &TTestWavDlg::choisitSource);
  connect(formats_, &QButtonGroup::idClicked, this, &TTestWavDlg::choisitMode);
  // A device plugged or pulled: the list follows; a vanished device gives way.
  // An output added brings its monitor: both lists are followed.
  auto* peripheriques = new QMediaDevices(this);
  // Rebuilds the list, then acts only if the chosen source is no longer the same; a device that
  // comes or goes beside it leaves the input running.
  const auto change = [this] {
    const QByteArray avant = source_;
    remplitSources();
    if (source_ != avant) {
      if (entree_) {
        demandes_.changeSource();
      } else {
        listeModes();
        demarreEntree();
      }
    }
  };
  connect(peripheriques, &QMediaDevices::audioInputsChanged, this, change);
  connect(peripheriques, &QMediaDevices::audioOutputsChanged, this, change);
  // The server's monitors are not among Qt's notices: looked at each
  // second while the dialog is open, the list redone when they changed.
  auto* veille = new QTimer(this);
  connect(veille, &QTimer::timeout, this, [this, change] {
    std::string defaut;
    // The comparison is made on a copy: liste_ itself is updated by remplitSources, together with
    // the buttons and ids_ that must match it.
    TlisteSourcesSon essai = liste_;
    if (essai.Met(SourcesSonDuSysteme(defaut), defaut)) change();
  });
  veille->start(1000);

  // The order counts: the formats are asked of the source just chosen, and the input needs both.
  remplitSources();
  listeModes();
  demarreEntree();
}

TTestWavDlg::~TTestWavDlg() {
  arreteEntree();
  // The format's index is saved however the dialog closes, Cancel included, unlike the caller's
  // settings, which done changes only on OK.
  EcritReglagesAcquisition([this](TiniMemoire& ini) { EcritIndexMode(ini, indexMode_); });
}

int TTestWavDlg::niveau() const { return volume_->value(); }

void TTestWavDlg::remplitSources() {
  // While this is set choisitSource and choisitMode return at once, so a list being rebuilt cannot
  // be taken for a choice.
  remplissage_ = true;
  vide(sourceL_, sources_);
  ids_.clear();
  std::string defaut;
  liste_.Met(SourcesSonDuSysteme(defaut), defaut);
  // The source of the settings is the user's choice, when it is there.
  if (!seme_) {
    // Only the first filling looks for the source of the settings; later ones must not undo what
    // the user has chosen since.
    seme_ = true;
    for (int i = 0; i < liste_.Nombre(); ++i)
      if (!source_.isEmpty() && liste_.Sources()[static_cast<std::size_t>(i)].id == source_.toStdString())
        liste_.Choisit(i);
  }
  for (int i = 0; i < liste_.Nombre(); ++i) {
    auto* b = new QRadioButton(QString::fromStdString(liste_.Libelle(i)) + "...", sourceRG_);
    b->setObjectName(QStringLiteral("Source%1").arg(i));
    sourceL_->addWidget(b);
    // The button's id is its index in both liste_ and ids_, which are filled in the same order;
    // the click handlers rely on it.
    sources_->addButton(b, i);
    ids_.push_back(QByteArray::fromStdString(liste_.Sources()[static_cast<std::size_t>(i)].id));
  }
  source_ = QByteArray::fromStdString(liste_.IdChoisi());
  if (liste_.Choix() >= 0) sources_->button(liste_.Choix())->setChecked(true);
  // One device: nothing to choose.
  sourceRG_->setVisible(liste_.Nombre() > 1);
  remplissage_ = false;
}

bool TTestWavDlg::moniteur(const QByteArray& id) const {
  for (const TsourceSon& s : liste_.Sources())
    if (s.id == id.toStdString()) return s.moniteur;
  // An identifier not in the list is treated as an ordinary input.
  return false;
}

void TTestWavDlg::listeModes() {
  remplissage_ = true;
  vide(modeL_, formats_);
  modes_.clear();
  message_->hide();
  auto formatsDe = [this](const QByteArray& id) {
    // A monitor takes every format: the server converts.
    if (moniteur(id)) return FormatsOfferts([](const TformatEnregistrement&) { return true; });
    const QAudioDevice d = PeripheriqueEntree(id);
    if (d.isNull()) return std::vector<TformatEnregistrement>{};
    return FormatsOfferts([&](const TformatEnregistrement& f) { return d.isFormatSupported(VersQAudioFormat(f)); });
  };
  auto texte = [this](const QByteArray& id) {
    const int i = static_cast<int>(ids_.indexOf(id));
    return i >= 0 ? sources_->button(i)->text() : QString();
  };
  if (ids_.isEmpty()) {
    message_->setText("Aucune entrée son sur cet ordinateur");
    message_->show();
  } else {
    modes_ = formatsDe(source_);
    if (modes_.empty()) {
      QString m = "Pas d'entrée son sur " + texte(source_);
      if (ids_.size() >= 2) {
        // Only one other source is tried: the last if the current one is first, else the first.
        // With A, B and C, A gives way to C, and B or C to A.
        const QByteArray autre = source_ == ids_.front() ? ids_.back() : ids_.front();
        modes_ = formatsDe(autre);
        if (modes_.empty()) {
          m += "\nPas d'entrée non plus sur " + texte(autre);
        } else {
          source_ = autre;
          sources_->button(static_cast<int>(ids_.indexOf(autre)))->setChecked(true);
        }
      }
      message_->setText(m);
      message_->show();
    }
  }
  for (std::size_t i = 0; i < modes_.size(); ++i) {
    auto* b = new QRadioButton(QString::fromStdString(LibelleFormat(modes_[i])), modeRG_);
    modeL_->addWidget(b);
    formats_->addButton(b, static_cast<int>(i));
  }
  // The remembered index may not suit the new list, so it goes through ChoixIndexMode; a negative
  // answer checks nothing and leaves indexMode_ alone.
  const int i = ChoixIndexMode(indexMode_, static_cast<int>(modes_.size()));
  if (i >= 0) {
    indexMode_ = i;
    formats_->button(i)->setChecked(true);
  }
  remplissage_ = false;
}

void TTestWavDlg::demarreEntree() {
  arreteEntree();
  // Requests noted for the previous input are forgotten, since the new one already starts with the
  // current source and format.
  demandes_ = TdemandesEntree();
  volume_->setValue(0);
  crete_ = 0;
  // With no format to listen in, the dialog stays open with its bar at zero and no input.
  if (modes_.empty() || indexMode_ < 0 || indexMode_ >= static_cast<int>(modes_.size())) return;
  const TformatEnregistrement& m = modes_[static_cast<std::size_t>(indexMode_)];
  const bool retour = moniteur(source_);
  const QAudioDevice d = PeripheriqueEntree(source_);
  // A monitor is opened by its own identifier, so it does not matter that Qt has no input device
  // to give.
  if (!retour && d.isNull()) {
    erreurPeripherique();
    return;
  }
  niveau_.demarre(m);
  entree_ = std::make_unique<TentreeSon>(retour ? source_ : d.id(), retour, VersQAudioFormat(m));
  // About a tenth of a second per delivery.
  entree_->setBufferSize(static_cast<qsizetype>(TniveauEntree::TailleBloc) * 2);
  flux_ = entree_->start();
  if (!flux_) {
    erreurPeripherique();
    return;
  }
  connect(flux_, &QIODevice::readyRead, this, &TTestWavDlg::litEntree);
  connect(entree_.get(), &TentreeSon::panne, this, &TTestWavDlg::erreurPeripherique);
}

void TTestWavDlg::arreteEntree() {
  if (!entree_) return;
  // Disconnected before the stop, so that no signal sent while stopping reaches the dialog. The
  // stream belongs to the input, and its pointer is cleared with it.
  entree_->disconnect(this);
  if (flux_) flux_->disconnect(this);
  entree_->stop();
  entree_.reset();
  flux_ = nullptr;
}

void TTestWavDlg::litEntree() {
  if (!flux_) return;
  const QByteArray d = flux_->readAll();
  const auto mesures = niveau_.ajoute(reinterpret_cast<const std::uint8_t*>(d.constData()), static_cast<std::size_t>(d.size()));
  // The bytes do not yet make a full block: niveau_ is left to go on with the next delivery, and
  // no request is acted on.
  if (mesures.empty()) return;
  // When one delivery completes several blocks, only the last is shown.
  crete_ = mesures.back().crete;
  volume_->setValue(mesures.back().affiche);
  // The mark is 3 pixels wide and moves 2 pixels a step: a peak of 50 puts it at 98, and a peak of
  // 0 would give -2, held at 0.
  courant_->move(std::max(0, 2 * crete_ - 2), 0);
  // Acted on once this delivery is over: the input must not be stopped
  // from within its own signal.
  QTimer::singleShot(0, this, &TTestWavDlg::blocRendu);
}

// A block came back: the requests made meanwhile take effect.
void TTestWavDlg::blocRendu() {
  switch (demandes_.blocRendu()) {
    case TdemandesEntree::Taction::continuer:
      break;
    case TdemandesEntree::Taction::redemarreMode:
      demarreEntree();
      break;
    case TdemandesEntree::Taction::changeSource:
      // The formats are listed again first, because indexMode_ must fit the new source before the
      // input opens.
      listeModes();
      demarreEntree();
      break;
    case TdemandesEntree::Taction::ferme:
      arreteEntree();
      // The base's done, with the result kept by the first attempt: the dialog's own would ask
      // demandes_ again.
      QDialog::done(resultat_);
      break;
  }
}

void TTestWavDlg::choisitMode(int i) {
  if (remplissage_ || i < 0 || i >= static_cast<int>(modes_.size())) return;
  indexMode_ = i;
  if (formats_->button(i)) formats_->button(i)->setChecked(true);
  // A running input is not touched here; the new format waits for blocRendu. Without an input no
  // block would ever come, so it is started directly.
  if (entree_) {
    demandes_.changeMode();
  } else {
    demarreEntree();
  }
}

void TTestWavDlg::choisitSource(int i) {
  if (remplissage_ || i < 0 || i >= ids_.size()) return;
  liste_.Choisit(i);
  source_ = ids_[i];
  if (sources_->button(i)) sources_->button(i)->setChecked(true);
  if (entree_) {
    demandes_.changeSource();
  } else {
    listeModes();
    demarreEntree();
  }
}

// OK, Cancel or the close box. While the input listens the first attempt
// stops it and waits for the block it gives back.
void TTestWavDlg::done(int r) {
  // The settings are written before the wait for the last block, and only if a valid format is
  // selected.
  if (r == QDialog::Accepted && indexMode_ >= 0 && indexMode_ < static_cast<int>(modes_.size())) {
    reglages_.format = modes_[static_cast<std::size_t>(indexMode_)];
    reglages_.peripherique = source_.toStdString();
  }
  resultat_ = r;
  if (!entree_ || demandes_.fermeture()) {
    arreteEntree();
    QDialog::done(r);
    return;
  }
  if (flux_) flux_->disconnect(this);
  entree_->stop();  // the device it read from goes with it
  flux_ = nullptr;
  // No delivery can come any more once the stream is disconnected, so this call stands for the
  // block given back. A second attempt to close may have released the input meanwhile, hence the
  // test.
  QTimer::singleShot(0, this, [this] {
    if (entree_) blocRendu();
  });
}

// The device failed: released, said once, the recording goes back to the
// default input, and the dialog closes.
void TTestWavDlg::erreurPeripherique() {
  // A failed start and a later breakdown both lead here, and one of them is enough to close the
  // dialog.
  if (erreurVue_) return;
  erreurVue_ = true;
  arreteEntree();
  demandes_.echec();
  reglages_.peripherique.clear();
  // Put off to the event loop because the constructor can get here through demarreEntree, before
  // exec has begun and there is a running dialog to end.
  QTimer::singleShot(0, this, [this] {
    AfficheErreur("Problème périphérique son");
    QDialog::done(QDialog::Rejected);
  });
}
