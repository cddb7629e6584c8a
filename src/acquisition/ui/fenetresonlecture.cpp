// The sound window's playback, recording and saving (Qt Multimedia).
#include <QAudioSink>
#include <QAudioSource>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMediaDevices>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "acquisition/ui/fenetreson.h"
#include "acquisition/ui/entreeson.h"
#include "acquisition/ui/formatqt.h"
#include "acquisition/ui/testwavdlg.h"
#include "graph/ui/actionsgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"

namespace {
constexpr const char* problemePeripherique = "Problème périphérique son";
}

int TWaveForm::positionLecture() const {
  if (!sortie_) return -1;
  return EchantillonLecture(debutLecture_, finLecture_, static_cast<int>(son_.freqAudio),
                            sortie_->processedUSecs() - baseLecture_);
}

// "Jouer": the extract, as it is now, from memory.
bool TWaveForm::Joue() {
  if (nomFichier_.isEmpty() || sortie_ || entree_ || occupe_ || !sortieSon_) return false;
  appliqueSelection();
  debutLecture_ = selection_.debut();
  finLecture_ = selection_.fin();
  const std::string pcm = ExtraitPcm16(son_, debutLecture_, finLecture_);
  if (pcm.empty()) return false;
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(son_.freqAudio));
  format.setChannelCount(son_.stereo ? 2 : 1);
  format.setSampleFormat(QAudioFormat::Int16);
  const QAudioDevice d = QMediaDevices::defaultAudioOutput();
  if (d.isNull() || !d.isFormatSupported(format)) {
    AfficheErreur(d.isNull() ? problemePeripherique : "Ce son ne peut pas être joué par la sortie son");
    return false;
  }
  pcm_ = QByteArray(pcm.data(), static_cast<qsizetype>(pcm.size()));
  tampon_.close();
  tampon_.setData(pcm_);
  tampon_.open(QIODevice::ReadOnly);
  sortie_ = std::make_unique<QAudioSink>(d, format);
  connect(sortie_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State e) {
    if (e == QAudio::IdleState || (e == QAudio::StoppedState && sortie_ && sortie_->error() != QAudio::NoError))
      QTimer::singleShot(0, this, &TWaveForm::finLecture);
  });
  sortie_->start(&tampon_);
  baseLecture_ = sortie_->processedUSecs();
  if (sortie_->error() != QAudio::NoError) {
    arreteLecture();
    AfficheErreur(problemePeripherique);
    return false;
  }
  position_->setText(QString::fromStdString(LibellePosition(0)));
  position_->show();
  // The tick follows every play: it moves the position line (for an extract
  // long enough to be followed) and watches that the sink goes on.
  dernierTraite_ = -1;
  ticsImmobiles_ = 0;
  timer_->start();
  majBoutons();
  redessine();
  return true;
}

// The extract has been played: again from its start in a loop, else the end.
void TWaveForm::finLecture() {
  // A notice that came late, the sink having started again meanwhile.
  if (!sortie_ || sortie_->state() == QAudio::ActiveState) return;
  // The end of the data leaves the sink idle (with an underrun noted):
  // that is the end of the extract, not a failure.
  if (boucle_->isChecked() && sortie_->state() == QAudio::IdleState && relance(true)) return;
  arreteLecture();
}

// The sink started again, from the extract's start or from where the data
// handed to it stopped; false when it does not start.
bool TWaveForm::relance(bool depuisDebut) {
  {
    // Its own stop and start are no end of playback.
    const QSignalBlocker silence(sortie_.get());
    sortie_->stop();
    if (depuisDebut) tampon_.seek(0);
    sortie_->start(&tampon_);
  }
  // The position counts from this start, whether the sink starts its count
  // again or not, plus what was played before it.
  const qint64 octetsParSeconde = qint64(son_.freqAudio) * (son_.stereo ? 4 : 2);
  baseLecture_ = sortie_->processedUSecs() - (octetsParSeconde > 0 ? tampon_.pos() * 1000000 / octetsParSeconde : 0);
  dernierTraite_ = -1;
  ticsImmobiles_ = 0;
  return sortie_->state() != QAudio::StoppedState;
}

// A play that no longer goes on: the sink has taken nothing for a second.
// Under load the sound server can leave a stream just started waiting for
// data the sink will not write (its free space below one period), the
// sink active and its count still; and the notice of an extract's end can
// be lost while the sink restarts. Either would hang the play, a loop for
// ever: the sink is started again instead (from the extract's start at its
// end in a loop, or where it stopped), or the play ends.
void TWaveForm::surveilleLecture() {
  const qint64 traite = sortie_->processedUSecs();
  ticsImmobiles_ = traite == dernierTraite_ ? ticsImmobiles_ + 1 : 0;
  dernierTraite_ = traite;
  if (ticsImmobiles_ * TarretDiffere::IntervalleMs < 1000) return;
  if (!tampon_.atEnd()) {
    if (!relance(false)) arreteLecture();
  } else if (!boucle_->isChecked() || !relance(true)) {
    arreteLecture();
  }
}

void TWaveForm::arreteLecture() {
  if (sortie_) {
    // Deleted later: this may run from the sink's own signal.
    QAudioSink* s = sortie_.release();
    s->disconnect(this);
    s->stop();
    s->deleteLater();
  }
  tampon_.close();
  if (!arret_.enCours()) timer_->stop();
  position_->hide();
  majBoutons();
  redessine();
}

void TWaveForm::tic() {
  if (arret_.enCours()) {
    if (arret_.tic()) termineEnregistrement();
    return;
  }
  if (!sortie_) {
    timer_->stop();
    return;
  }
  surveilleLecture();
  if (!sortie_) return;
  // The position line moves only for an extract long enough to be followed.
  if (finLecture_ - debutLecture_ <= 0.55 * son_.freqAudio) return;
  const int i = positionLecture();
  position_->setText(QString::fromStdString(LibellePosition(static_cast<double>(i - debutLecture_) / son_.freqAudio)));
  redessine();
}

// "Stop": the playback at once; a recording goes on about half a second more.
void TWaveForm::Stop() {
  if (sortie_) {
    arreteLecture();
  } else if (entree_ && !arret_.enCours()) {
    arret_.demarre();
    attente_->show();
    timer_->start();
    majBoutons();
  }
}

bool TWaveForm::Enregistre() {
  if (entree_ || occupe_) return false;
  arreteLecture();
  if (aSauver_ && !enregistrement_.empty() &&
      !Confirmation("L'enregistrement précédent n'a pas été sauvé. L'effacer pour en commencer un autre ?"))
    return false;
  const QAudioFormat format = VersQAudioFormat(reglages_.format);
  // A monitor of an output takes every format (the server converts).
  const bool moniteur = EstMoniteur(QByteArray::fromStdString(reglages_.peripherique));
  QAudioDevice d = PeripheriqueEntree(QByteArray::fromStdString(reglages_.peripherique));
  if (!moniteur && !d.isNull() && !d.isFormatSupported(format) && !reglages_.peripherique.empty()) {
    // The chosen input refuses: the default one is tried.
    reglages_.peripherique.clear();
    d = PeripheriqueEntree({});
  }
  if (!moniteur && (d.isNull() || !d.isFormatSupported(format))) {
    AfficheErreur(problemePeripherique);
    majPeripheriques();
    return false;
  }
  // The shown sound and the previous recording go.
  raz();
  effaceTemporaire();
  effaceEnregistrement();
  enregistrement_ = NomFichierTemporaire("enregistrement", ".wav");
  if (enregistrement_.empty() || !fichierEnr_.ouvre(enregistrement_, reglages_.format)) {
    enregistrement_.clear();
    AfficheErreur("Impossible d'écrire le fichier son temporaire");
    return false;
  }
  aSauver_ = false;
  entree_ = std::make_unique<TentreeSon>(moniteur ? QByteArray::fromStdString(reglages_.peripherique) : d.id(),
                                        moniteur, format);
  fluxEntree_ = entree_->start();
  if (!fluxEntree_) {
    abandonneEnregistrement();
    AfficheErreur(problemePeripherique);
    return false;
  }
  connect(fluxEntree_, &QIODevice::readyRead, this, &TWaveForm::litEntree);
  connect(entree_.get(), &TentreeSon::panne, this, [this] {
    if (!entree_) return;
    abandonneEnregistrement();
    AfficheErreur(problemePeripherique);
  });
  setWindowTitle("Korvanel : enregistrement en cours");
  majBoutons();
  return true;
}

qint64 TWaveForm::dureeEnregistree() const { return entree_ ? entree_->processedUSecs() : 0; }

void TWaveForm::litEntree() {
  if (!fluxEntree_) return;
  const QByteArray d = fluxEntree_->readAll();
  if (!d.isEmpty() && !fichierEnr_.ajoute(d.constData(), static_cast<std::size_t>(d.size()))) {
    // Not from within the input's own signal.
    fluxEntree_->disconnect(this);
    QTimer::singleShot(0, this, [this] {
      if (!entree_) return;
      abandonneEnregistrement();
      AfficheErreur("Impossible d'écrire le fichier son temporaire");
    });
  }
}

// The delayed stop has run out: the recording is written, then shown (or
// sent to the document when short).
void TWaveForm::termineEnregistrement() {
  if (!entree_) return;
  litEntree();
  if (!entree_) return;
  entree_->disconnect(this);
  fluxEntree_->disconnect(this);
  entree_->stop();
  entree_.reset();
  fluxEntree_ = nullptr;
  timer_->stop();
  attente_->hide();
  setWindowTitle(QString("Korvanel : lecture de fichier son"));
  if (!fichierEnr_.termine()) {
    enregistrement_.clear();
    majBoutons();
    AfficheErreur("Impossible d'écrire le fichier son temporaire");
    return;
  }
  aSauver_ = true;
  majBoutons();
  OuvreFichier(QString::fromStdString(enregistrement_));
}

void TWaveForm::abandonneEnregistrement() {
  if (entree_) {
    entree_->disconnect(this);
    if (fluxEntree_) fluxEntree_->disconnect(this);
    entree_->stop();
    entree_.reset();
  }
  fluxEntree_ = nullptr;
  if (fichierEnr_.ouvert()) {
    fichierEnr_.abandonne();
    enregistrement_.clear();
  }
  if (arret_.enCours()) arret_ = TarretDiffere();
  timer_->stop();
  attente_->hide();
  majBoutons();
}

// "Sauver (wav)": the recording copied under a name of the user's (a bare
// name takes ".wav"); a file of that name is replaced only as the one
// overwrite rule allows.
bool TWaveForm::Sauve() {
  if (enregistrement_.empty() || entree_) return false;
  std::string dossier = dernierDossier_.isEmpty() ? RepertoireSon : dernierDossier_.toStdString();
  if (dossier.empty()) dossier = QDir::homePath().toStdString();
  const QString propose = QString::fromStdString(NomLibre(dossier, "enregistrement", ".wav"));
  QString nom = choixNomSauvegarde ? choixNomSauvegarde(propose)
                                   : QString::fromStdString(ChoixFichierEnregistrement(
                                         this, "Sauver l'enregistrement", propose, "Fichiers WAV (*.wav)", "wav"));
  if (nom.isEmpty()) return false;
  if (QFileInfo(nom).suffix().isEmpty()) nom += ".wav";
  const bool remplace = QFileInfo::exists(nom) || QFileInfo(nom).isSymLink();
  if (!RemplacementPermis(nom.toStdString())) return false;
  std::string erreur;
  if (!CopieSon(enregistrement_, nom.toStdString(), remplace, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  aSauver_ = false;
  dernierDossier_ = QFileInfo(nom).absolutePath();
  if (!nomFichier_.isEmpty()) {
    nomFichier_ = nom;
    setWindowTitle(QString("Korvanel : lecture de fichier son [") + QFileInfo(nom).fileName() + "]");
  }
  majBoutons();
  return true;
}

void TWaveForm::dialogueMode() {
  if (entree_) return;
  arreteLecture();
  TTestWavDlg d(reglages_, this);
  d.exec();
  majPeripheriques();
}
