/*
 * Shows a sound twice, whole with a movable extract and as the extract alone, and hands that
 * extract to the document. A file passes through Charge, which fills son_ (by way of a temporary
 * WAV when the suffix is not WAV), then through Montre, which sets selection_ and either displays
 * the sound or sends a short one straight to Transfere. Both views draw from the window's own son_
 * and selection_, so a finished drag goes through appliqueSelection to refresh them together. An
 * empty nomFichier_ means that no sound is shown; majBoutons derives the buttons from it and from
 * the playback, recording and decoding states.
 */
#include "acquisition/ui/fenetreson.h"

#include <QApplication>
#include <QAudioSink>
#include <QAudioSource>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "acquisition/decodeson.h"
#include "acquisition/transfertson.h"
#include "acquisition/ui/entreeson.h"
#include "acquisition/ui/formatqt.h"
#include "acquisition/ui/testwavdlg.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "numeric/grapheson.h"
#include "numeric/ui/peinttrace.h"
#include "numeric/ui/touchespointeur.h"
#include "numeric/ui/dialoguefichier.h"

namespace {

constexpr const char* titreSon = "Korvanel : lecture de fichier son";
constexpr const char* titreDepart = "Lecture de fichier son";
constexpr int Marge = 2;  // pixels left free on each side of the whole sound's plot
constexpr const char* sansEntree = "Aucune entrée son : enregistrement impossible";
constexpr const char* sansSortie = "Aucune sortie son : lecture impossible";

}  // namespace

// A plot of the sound (TgrapheSon): the whole sound with the extract's
// band, or the extract alone.
class TvueSon : public QWidget {
public:
  TvueSon(TWaveForm* f, bool entier) : QWidget(f), f_(f), entier_(entier) {
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // show beforehand what a press would take. The zoomed view ignores the mouse and does not need
    // it.
    setMouseTracking(entier);
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

protected:
  void resizeEvent(QResizeEvent*) override {
    // The selection converts between pixels and samples, so it must learn each new width. Only the
    // whole view does this: the zoomed one shares the same selection_ and would overwrite its
    // scale.
    if (entier_) f_->selection_.place(Marge, width() - Marge);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const TvecteurSon& s = f_->son_;
    // A curve needs two points; below that, or with no file, the view stays white.
    if (f_->nomFichier_.isEmpty() || s.NbrePoints() < 2) return;
    const TselectionSon& sel = f_->selection_;
    // The whole sound between the margins (the extract's columns), the
    // extract on the whole view.
    graphe_.vecteurSon = &s;
    graphe_.LimiteCourbe = entier_ ? TrectEntier{Marge, 0, width() - Marge, height()}
                                   : TrectEntier{0, 0, width(), height()};
    graphe_.debutS = entier_ ? 0 : sel.debut();
    // Both bounds are included, hence the last index and not the count: 50,000 points run from 0
    // to 49,999.
    graphe_.finS = entier_ ? s.NbrePoints() - 1 : sel.fin();
    graphe_.DrawG();
    // On the white ground (the plot's first shape, already filled), the
    // extract's band or the frame, then the curves.
    if (entier_) {
      p.setPen(QPen(QColor(0, 128, 128), 3));
      p.setBrush(QColor(192, 192, 192));
      // The rectangle overshoots the view at the top and the bottom, so that the 3-pixel pen shows
      // only the two side edges, the ones that can be dragged.
      p.drawRect(QRect(QPoint(sel.debutPB(), -2), QPoint(sel.finPB(), height())));
    } else {
      p.setPen(QPen(Qt::black, 2));
      p.setBrush(Qt::NoBrush);
      // Drawn one pixel inwards, or half of the 2-pixel pen would fall outside the widget.
      p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    // Left in the list, this shape would paint over the band or frame just drawn.
    if (!graphe_.trace.empty()) graphe_.trace.erase(graphe_.trace.begin());
    PeintTrace(p, graphe_.trace);
    // The playback position.
    const int lu = f_->positionLecture();
    // A position of -1 means that nothing is playing.
    if (entier_ && lu >= 0) {
      p.setPen(QPen(Qt::red, 1));
      const int x = sel.pixel(lu);
      p.drawLine(x, 0, x, height());
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    // The selection decides from the column what is gripped, an end or the whole band, and the
    // cursor then shows its answer.
    f_->selection_.presse(e->position().toPoint().x());
    curseur(f_->selection_.glisseEnCours());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    TselectionSon& sel = f_->selection_;
    const int x = e->position().toPoint().x();
    // During a drag only this view is repainted; the labels and the zoomed view wait for the
    // release, which calls appliqueSelection.
    if (sel.glisseEnCours() != TselectionSon::Tglisse::aucun) {
      sel.glisse(x);
      update();
    } else {
      curseur(sel.prise(x));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    f_->selection_.relache(e->position().toPoint().x());
    f_->appliqueSelection();
  }

private:
  void curseur(TselectionSon::Tglisse g) {
    using G = TselectionSon::Tglisse;
    // Open hand to move the whole band, arrow for no grip, split arrows for either end.
    setCursor(g == G::deplace ? Qt::OpenHandCursor : g == G::aucun ? Qt::ArrowCursor : Qt::SplitHCursor);
  }
  TWaveForm* f_;
  bool entier_;
  TgrapheSon graphe_;
};

// Qt::Window keeps it a separate window even when it has a parent, which still owns it.
TWaveForm::TWaveForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("WaveForm");
  setWindowTitle(titreDepart);
  auto* barre = new QToolBar(this);
  // Buttons appear in the bar in the order of these calls. The object name lets a button be found
  // by findChild.
  auto bouton = [&](const char* nom, const char* texte, const char* bulle) {
    auto* b = new QToolButton(barre);
    b->setObjectName(nom);
    b->setText(texte);
    b->setToolTip(bulle);
    barre->addWidget(b);
    return b;
  };
  ouvrir_ = bouton("OpenFileBtn", "Ouvrir", "Ouvrir un fichier son");
  connect(ouvrir_, &QToolButton::clicked, this, &TWaveForm::ouvrirDialogue);
  jouer_ = bouton("PlayBtn", "Jouer", "Jouer l'extrait");
  connect(jouer_, &QToolButton::clicked, this, [this] { Joue(); });
  stop_ = bouton("StopBtn", "Stop", "Arrêter la lecture ou l'enregistrement");
  connect(stop_, &QToolButton::clicked, this, &TWaveForm::Stop);
  enregistrer_ = bouton("RecordBtn", "Enregistrer", "Enregistrer un son");
  connect(enregistrer_, &QToolButton::clicked, this, [this] { Enregistre(); });
  mode_ = bouton("ModeBtn", "Mode", "Options d'enregistrement");
  connect(mode_, &QToolButton::clicked, this, &TWaveForm::dialogueMode);
  traiter_ = bouton("KorvanelBtn", "Traiter", "Envoyer l'extrait au document");
  connect(traiter_, &QToolButton::clicked, this, [this] { Transfere(); });
  sauver_ = bouton("SaveFileBtn", "Sauver (wav)", "Sauver l'enregistrement dans un fichier WAV");
  connect(sauver_, &QToolButton::clicked, this, [this] { Sauve(); });
  barre->addSeparator();
  // The names follow the selection's size and the captions the magnification: a narrower extract
  // fills the same width, so moins_ reads "Zoom +".
  moins_ = bouton("ZoomMoinsBtn", "Zoom +", "Taille de la sélection / Zoom : sélection plus étroite");
  plus_ = bouton("ZoomPlusBtn", "Zoom -", "Taille de la sélection / Zoom : sélection plus large");
  connect(moins_, &QToolButton::clicked, this, [this] {
    // The labels and views are refreshed only when the selection reports a change; at its limit
    // the click does nothing.
    if (selection_.retrecit()) appliqueSelection();
  });
  connect(plus_, &QToolButton::clicked, this, [this] {
    if (selection_.elargit()) appliqueSelection();
  });
  barre->addSeparator();
  connect(bouton("HelpBtn", "Aide", "Aide"), &QToolButton::clicked, this, [] { AfficheAide(contexteAideSon); });
  connect(bouton("ExitBtn", "Quitter", "Fermer la fenêtre"), &QToolButton::clicked, this, &QWidget::close);

  auto* infos = new QHBoxLayout;
  dureeTotale_ = new QLabel(this);
  dureeTotale_->setObjectName("DureeTot");
  frequence_ = new QLabel(this);
  frequence_->setObjectName("FreqLabel");
  frequenceKor_ = new QLabel(this);
  frequenceKor_->setObjectName("FreqKorLabel");
  duree_ = new QLabel(this);
  duree_->setObjectName("DureeLabel");
  position_ = new QLabel(this);
  position_->setObjectName("PositionLabel");
  position_->hide();
  for (QLabel* l : {dureeTotale_, frequence_, frequenceKor_, duree_, position_}) infos->addWidget(l);
  boucle_ = new QCheckBox("Lecture en boucle", this);
  boucle_->setObjectName("BoucleCB");
  infos->addWidget(boucle_);
  attente_ = new QLabel(" Traitement en cours, patientez ... ", this);
  attente_->setObjectName("LabelAttente");
  attente_->setStyleSheet("color: red");
  attente_->hide();
  infos->addWidget(attente_);
  infos->addStretch();

  vue_ = new TvueSon(this, true);
  vue_->setObjectName("PaintBox");
  zoom_ = new TvueSon(this, false);
  zoom_->setObjectName("PaintBoxZoom");
  auto* l = new QVBoxLayout(this);
  l->addWidget(barre);
  l->addLayout(infos);
  l->addWidget(vue_, 1);
  l->addWidget(zoom_, 1);
  resize(900, 600);

  timer_ = new QTimer(this);
  timer_->setInterval(TarretDiffere::IntervalleMs);
  connect(timer_, &QTimer::timeout, this, &TWaveForm::tic);
  // Without a settings file, reglages_ keeps its default values.
  if (!FichierIniUtilisateur.empty()) {
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    reglages_ = LitReglagesEnregistrement(ini);
  }
  // Devices plugged or pulled: the controls follow.
  auto* peripheriques = new QMediaDevices(this);
  connect(peripheriques, &QMediaDevices::audioInputsChanged, this, &TWaveForm::majPeripheriques);
  connect(peripheriques, &QMediaDevices::audioOutputsChanged, this, &TWaveForm::majPeripheriques);
  // The signals report later changes only, so the first state is read here. It must come after the
  // buttons are created, since majBoutons uses them all.
  majPeripheriques();
  // The pointer keys act wherever the focus is (a button would take the
  // arrows to move the focus).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TWaveForm::eventFilter(QObject* o, QEvent* e) {
  // Returning true keeps the key from the child that has the focus; other keys and events follow
  // their usual path.
  if (e->type() == QEvent::KeyPress && toucheCurseur(static_cast<QKeyEvent*>(e))) return true;
  return QWidget::eventFilter(o, e);
}

// Takes the keys that reach the window itself, which the filter on its children does not see.
void TWaveForm::keyPressEvent(QKeyEvent* e) {
  if (!toucheCurseur(e)) QWidget::keyPressEvent(e);
}

// The arrows move the mouse pointer by a pixel, Page Up and Page Down by ten
// (up and down, or left and right with Shift), for a fine placing of the
// extract's ends; Backspace and Delete do nothing.
bool TWaveForm::toucheCurseur(QKeyEvent* e) {
  // Both keys skip the move and fall through to accept, so they are swallowed without effect.
  if (e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete) {
    const std::optional<QPoint> d = DeplacementPointeur(e);
    // Not a pointer key: the event is left untouched for the caller to pass on.
    if (!d) return false;
    // Moves the real pointer, in screen coordinates and not in those of a view.
    QCursor::setPos(QCursor::pos() + *d);
  }
  e->accept();
  return true;
}

// Playback and recording stop before the files go; effaceEnregistrement in particular does nothing
// while entree_ is set. The settings are written last, and so include what the window changed
// during its life.
TWaveForm::~TWaveForm() {
  arreteLecture();
  abandonneEnregistrement();
  effaceTemporaire();
  effaceEnregistrement();
  EcritReglagesAcquisition([this](TiniMemoire& ini) { EcritReglagesEnregistrement(ini, reglages_); });
}

// Clearing the name makes a second call harmless; closing and then destroying the window calls
// this twice.
void TWaveForm::effaceTemporaire() {
  if (!temporaire_.empty()) std::remove(temporaire_.c_str());
  temporaire_.clear();
}

void TWaveForm::effaceEnregistrement() {
  // While entree_ exists the file is still being written and must not be removed.
  if (entree_ || enregistrement_.empty()) return;
  std::remove(enregistrement_.c_str());
  enregistrement_.clear();
  aSauver_ = false;
}

// Closing hides the window; playback and recording stop, the decoded file
// and the recording go.
void TWaveForm::closeEvent(QCloseEvent* e) {
  arreteLecture();
  abandonneEnregistrement();
  // The question has to come before effaceEnregistrement, which deletes the recording.
  if (aSauver_ && !enregistrement_.empty() &&
      Confirmation("Sauvegarde préliminaire des données dans un fichier Wav ?"))
    Sauve();
  raz();
  effaceTemporaire();
  effaceEnregistrement();
  majBoutons();
  QWidget::closeEvent(e);
}

// Returns to the state without a sound. Charge also ends here after a failure, so a half-read file
// is never shown.
void TWaveForm::raz() {
  setWindowTitle(titreSon);
  nomFichier_.clear();
  son_.vide();
  majBoutons();
  update();
}

void TWaveForm::redessine() {
  vue_->update();
  zoom_->update();
}

void TWaveForm::majPeripheriques() {
  // Either signal leads here, so both directions are looked up again; unplugging a headset may
  // remove an input and an output at once.
  entreeSon_ = EntreeSonDisponible();
  sortieSon_ = SortieSonDisponible();
  majBoutons();
}

// Recomputes each button from the current state and keeps nothing between calls. Code that changes
// nomFichier_, sortie_, entree_, occupe_ or aSauver_ must call it, or the buttons stay out of
// date.
void TWaveForm::majBoutons() {
  const bool montre = !nomFichier_.isEmpty(), joue = sortie_ != nullptr, enregistre = entree_ != nullptr;
  ouvrir_->setEnabled(!enregistre && !occupe_);
  jouer_->setEnabled(montre && sortieSon_ && !joue && !enregistre && !occupe_);
  jouer_->setToolTip(sortieSon_ ? "Jouer l'extrait" : sansSortie);
  // During a recording, "Stop" works once: it is disabled while the delayed stop is running.
  stop_->setEnabled(joue || (enregistre && !arret_.enCours()));
  enregistrer_->setEnabled(entreeSon_ && !joue && !enregistre && !occupe_);
  enregistrer_->setToolTip(entreeSon_ ? "Enregistrer un son" : sansEntree);
  mode_->setEnabled(entreeSon_ && !enregistre && !occupe_);
  mode_->setToolTip(entreeSon_ ? "Options d'enregistrement" : sansEntree);
  traiter_->setEnabled(montre && !enregistre && !occupe_);
  // Transfere also reads this enabled state to decide whether to offer a save, so the condition is
  // more than display.
  sauver_->setEnabled(aSauver_ && !enregistrement_.empty() && !enregistre && !occupe_);
  plus_->setEnabled(montre);
  moins_->setEnabled(montre);
}

void TWaveForm::ouvrirDialogue() {
  const QStringList filtres = {"Fichiers WAV (*.wav)", "Fichier MP3 (*.mp3)", "Fichier AAC (*.aac)",
                               "Fichier MP4 (*.mp4 *.m4a)", "Tous (*.mp3 *.wav *.aac *.mp4 *.m4a)"};
  // The folder of the last chosen file comes first; before any choice, the program's sound folder.
  const QString dossier = dernierDossier_.isEmpty() ? QString::fromStdString(RepertoireSon) : dernierDossier_;
  QFileDialog d(this, "Ouvrir un fichier son", dossier);
  d.setNameFilters(filtres);
  // The filter chosen last time (kept in the settings, counted from 1; 0
  // is the first).
  d.selectNameFilter(filtres.value(std::max(reglages_.filterIndex, 1) - 1, filtres.front()));
  ListeTypesStable(d);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix("wav");
  const bool choisi = d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty();
  // Kept even when the dialog is cancelled. The AAC filter, at index 2, is stored as 3 and found
  // again as 3 - 1 = 2; a filter not in the list gives -1, raised to 0 and stored as 1.
  reglages_.filterIndex = std::max(0, static_cast<int>(filtres.indexOf(d.selectedNameFilter()))) + 1;
  if (!choisi) return;
  const QString nom = d.selectedFiles().front();
  dernierDossier_ = QFileInfo(nom).absolutePath();
  OuvreFichier(nom);
}

// Montre runs only if Charge succeeded.
bool TWaveForm::OuvreFichier(const QString& nom) { return Charge(nom) && Montre(); }

bool TWaveForm::Charge(const QString& nom) {
  if (occupe_ || entree_) return false;  // one decoding at a time, never during a recording
  arreteLecture();
  // Emptied before son_ is touched: the decoding below lets paint events through, and the views
  // stay white instead of drawing a sound about to be replaced.
  nomFichier_.clear();
  occupe_ = true;
  majBoutons();
  // The destructor frees the window on every way out, success or failure. On success it runs after
  // nomFichier_ is set, so the buttons are enabled for the new sound.
  struct Fin {
    TWaveForm* f;
    ~Fin() {
      f->occupe_ = false;
      f->majBoutons();
    }
  } fin{this};
  std::string lu = nom.toStdString();
  try {
    // The suffix alone decides, whatever its case: "a.wav" is read directly, while a name without
    // a suffix goes to the decoder.
    if (QFileInfo(nom).suffix().toUpper() != "WAV") {
      // Decoded into a file of the program's own, removed at close.
      effaceTemporaire();
      temporaire_ = NomFichierTemporaire("son", ".wav");
      setWindowTitle("Conversion ." + QFileInfo(nom).suffix().toUpper() + " -> .WAV ...");
      QProgressDialog progres("Conversion en WAV...", "Annuler", 0, 100, this);
      progres.setWindowModality(Qt::WindowModal);
      // A conversion expected to take less than half a second does not flash a dialog.
      progres.setMinimumDuration(500);
      std::string erreur;
      const bool ok = DecodeEnWav(lu, temporaire_, erreur, [&](int p) {
        progres.setValue(p);
        // Lets the "Annuler" click and the repaints happen during the decoding. It also lets other
        // actions in, which is why occupe_ refuses a second Charge.
        QApplication::processEvents();
        return !progres.wasCanceled();
      });
      if (!ok) throw EWavError(erreur);
      // Only the path read changes; nomFichier_ receives the chosen name, so the title shows the
      // user's file and not the temporary one.
      lu = temporaire_;
    }
    son_.lit(lu);
    // A file that reads without error but holds no sample is treated as a failure.
    if (son_.NbrePoints() == 0) throw EWavError("Problème de lecture du fichier .wav");
  } catch (const std::exception& e) {
    // A refused decoding, a read error and an empty sound all arrive here, with one message and an
    // emptied window.
    AfficheErreur(e.what());
    raz();
    return false;
  }
  nomFichier_ = nom;
  return true;
}

bool TWaveForm::Montre() {
  if (nomFichier_.isEmpty()) return false;
  setWindowTitle(QString(titreSon) + " [" + QFileInfo(nomFichier_).fileName() + "]" +
                 (son_.fichierTronque ? " (trop long donc tronqué)" : ""));
  // Must precede the short-sound test: Transfere sends the bounds held by selection_, which would
  // otherwise be those of the previous sound.
  selection_.initialise(son_.NbrePoints(), Marge, vue_->width() - 1 - Marge);
  dureeTotale_->setText(QString::fromStdString(selection_.libelleDuree(son_.freqAudio)));
  frequence_->setText(QString("Fech=%1 Hz").arg(son_.freqAudio));
  // A short sound goes to the document without being shown.
  arreteLecture();
  // The limit counts points and not time: 44,100 points last one second at 44,100 Hz but about 5.5
  // s at 8,000 Hz. Here the result is that of the transfer, so false may mean that the document
  // refused the sound.
  if (son_.NbrePoints() < 44100) return Transfere();
  majBoutons();
  appliqueSelection();
  return true;
}

// To be called after any finished change of the selection: it brings the duration, the frequency
// label and both views up to date.
void TWaveForm::appliqueSelection() {
  // Beside the sound's own duration, the extract's says what it measures.
  duree_->setText("Extrait : " + QString::fromStdString(selection_.libelleDuree(son_.freqAudio)));
  // The frequency depends on the extract's bounds as well as on the sound's rate, so it is worked
  // out again at each change.
  frequenceKor_->setText(QString::fromStdString(
      LibelleFreqKor(ChoixPasKor(static_cast<int>(son_.freqAudio), selection_.debut(), selection_.fin()))));
  vue_->update();
  zoom_->update();
}

bool TWaveForm::Transfere() {
  if (nomFichier_.isEmpty() || entree_) return false;
  // A recording not saved yet.
  if (sauver_->isEnabled() && Confirmation("Sauvegarde préliminaire des données dans un fichier Wav ?")) Sauve();
  arreteLecture();
  std::string erreur;
  // Read before the transfer, which may itself change the current page; afterwards a new document
  // could not be told from an added page.
  const bool nouveau = pageCourante == 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = TransfertSon(son_, selection_.debut(), selection_.fin(), erreur);
  // Restored before the error message, so the dialog does not appear under a wait cursor.
  QApplication::restoreOverrideCursor();
  // On failure the window stays open with its extract, and another can be tried.
  if (!ok) {
    AfficheErreur(erreur);
    return false;
  }
  hide();
  // The callback is optional, and calling an empty std::function would throw.
  if (apresTransfert) apresTransfert(nouveau);
  return true;
}
