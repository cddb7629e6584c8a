/*
 * Shows a video clip or a list of images one frame at a time, with a track bar, playback, a
 * selection and a magnifier. The clip, its position, its zoom and the selection live in vue_, and
 * the widgets are refreshed from it. A move to another frame passes through allerImage or the
 * track bar into barreChangee, which positions vue_, has AfficheImage decode and scale the frame,
 * then refreshes the buttons and the time. AfficheImage keeps the full-size frame for the
 * magnifier and for resizing, plus a scaled copy for painting, and then notifies the layers. Mouse
 * events go the other way: from the picture to the layers, and to the magnifier if no layer takes
 * them.
 */
#include "video/ui/fenetrevideo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/correctionrs.h"
#include "video/loupe.h"
#include "video/ouvresource.h"
#include "video/sourceffmpeg.h"
#include "video/ui/calquevideo.h"
#include "video/ui/dialogueobturateur.h"
#include "video/ui/fenetreloupe.h"
#include "video/ui/imageqt.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"
#include "numeric/ui/dialoguefichier.h"

namespace {
// Frames decoded ahead while playing.
constexpr int imagesAvance = 2;
// Playing: one frame every 100 ms.
constexpr int intervalleJeu = 100;
// The window's help topic.
constexpr int contexteAideVideo = 51;

// The track bar with the selection drawn on it: a band under the groove
// from its start to its end, and a mark with a flag pointing inward at
// each end.
class TbarreSelection : public QSlider {
 public:
  explicit TbarreSelection(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
  // Called from majBoutons at each frame change, so unchanged ends return early and cost no extra
  // repaint.
  void fixeSelection(int debut, int fin) {
    if (debut == debut_ && fin == fin_) return;
    debut_ = debut;
    fin_ = fin;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QSlider::paintEvent(e);
    // With an empty range there is no scale to place the ends on, so the plain slider is left as
    // it is.
    if (!isEnabled() || maximum() <= minimum()) return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect sillon = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect poignee = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The handle's centre cannot reach the ends of the groove: it travels over the groove width
    // less one handle, starting half a handle in. With a groove at 0, 300 wide, a 20 pixel handle
    // and a range of 0 to 100, value 50 gives 10 + 140 = 150, right under the handle's centre.
    const int longueur = poignee.width();
    const auto abscisse = [&](int v) {
      return sillon.left() + longueur / 2 +
             QStyle::sliderPositionFromValue(minimum(), maximum(), v, sillon.width() - longueur, opt.upsideDown);
    };
    const int x0 = abscisse(debut_), x1 = abscisse(fin_);
    QPainter p(this);
    const QColor c = TffmpegForm::couleurSelection();
    const int bas = height() - 1;
    p.fillRect(QRect(QPoint(x0, bas - 2), QPoint(x1, bas)), c);
    for (const int x : {x0, x1}) {
      p.fillRect(QRect(QPoint(x - 1, 0), QPoint(x, bas)), c);
      // The direction is chosen by comparing positions, so when both ends fall on the same pixel
      // the two passes draw the same mark, with its flag to the right.
      const int sens = x == x0 ? 1 : -1;
      const QPoint drapeau[] = {{x, 0}, {x + 5 * sens, 3}, {x, 6}};
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(drapeau, 3);
    }
  }

 private:
  int debut_ = 0, fin_ = 0;
};

// A selection end's icon: the mark of the track bar, its flag pointing
// inward (to the right for the start).
QIcon iconeSelection(bool debut) {
  // The start mark stands at x = 4 with its flag reaching 11, the end mark at 11 with its flag
  // reaching 4. The foot runs from the mark towards the inside, like the band of the track bar. A
  // QRect built from two points includes both corners.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QColor c = TffmpegForm::couleurSelection();
  const int x = debut ? 4 : 11, sens = debut ? 1 : -1;
  p.fillRect(QRect(QPoint(x - 1, 1), QPoint(x, 14)), c);
  const QPoint drapeau[] = {{x, 1}, {x + 7 * sens, 5}, {x, 9}};
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(drapeau, 3);
  p.fillRect(QRect(QPoint(debut ? x : 1, 13), QPoint(debut ? 15 : x, 14)), c);
  return QIcon(pixmap);
}
}  // namespace

QColor TffmpegForm::couleurSelection() { return QColor(0, 150, 0); }

// The displayed frame (imgPreview): draws the frame, then the layers.
class TimageVideo : public QWidget {
 public:
  // Without mouse tracking Qt would send moves only while a button is held, and the magnifier
  // could not follow a free pointer. The form is a plain back pointer, not owned.
  explicit TimageVideo(TffmpegForm* f) : QWidget(nullptr), f_(f) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Until a first frame has been decoded there is nothing to scale or to draw layers on, hence a
    // black rectangle.
    if (f_->bitmapC_.isNull()) {
      p.fillRect(rect(), Qt::black);
      return;
    }
    p.drawImage(0, 0, f_->bitmapC_);
    // Layers draw nothing while the video plays.
    if (f_->enLecture()) return;
    const QTransform t = f_->imageVersEcran();
    // Layers are painted in the order of installation, so the last one ends up on top. The save
    // and restore around each one keep its pen, brush or transform from leaking into the next.
    for (TcalqueVideo* c : f_->calques_) {
      p.save();
      c->peint(p, t);
      p.restore();
    }
  }
  void mousePressEvent(QMouseEvent* e) override { f_->sourisImage(e); }
  void mouseMoveEvent(QMouseEvent* e) override { f_->sourisImage(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { f_->sourisImage(e); }
  void leaveEvent(QEvent*) override {
    // The pointer over the magnifier is still over the picture.
    TLoupeForm* l = LoupeSiCreee();
    if (l && (!l->isVisible() || !l->geometry().contains(QCursor::pos()))) l->cache();
  }

 private:
  TffmpegForm* f_;
};

// PanelVideo: the frame fits it.
class TpanneauVideo : public QWidget {
 public:
  explicit TpanneauVideo(TffmpegForm* f) : QWidget(nullptr), f_(f) {
    setMinimumSize(80, 60);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);
    // A plain child widget does not paint its palette's window colour by itself; this flag makes
    // the grey surround appear.
    setAutoFillBackground(true);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { f_->panneauRedimensionne(); }

 private:
  TffmpegForm* f_;
};

// Builds the controls first, then reads the settings into them, and installs the pointing last,
// once the widgets it may ask the form for exist. Until that last line pointage_ is not set, which
// is why its users test it.
TffmpegForm::TffmpegForm(QWidget* parent) : QMainWindow(parent) {
  // The name the main window's new-page command looks for.
  setObjectName(QStringLiteral("ffmpegForm"));
  setWindowTitle(titreFenetreVideo);
  barre_ = addToolBar("Vidéo");
  barre_->setMovable(false);
  auto bouton = [this](const QString& texte, const QString& bulle) {
    auto* b = new QToolButton(this);
    b->setText(texte);
    b->setToolTip(bulle);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  webcam_ = bouton("Webcam", "Webcam");
  connect(webcam_, &QToolButton::clicked, this, [this] {
    // Tested at the click, because the callback is supplied later through installeWebcam; until
    // then majBoutons keeps the button disabled.
    if (surWebcam_) surWebcam_();
  });
  barre_->addWidget(webcam_);
  auto* ouvrir = bouton("Ouvrir", "Ouverture d'un fichier video");
  connect(ouvrir, &QToolButton::clicked, this, &TffmpegForm::ouvreDialogue);
  barre_->addWidget(ouvrir);
  barre_->addWidget(new QLabel(" 1/N  ", this));
  nImages_ = new QSpinBox(this);
  nImages_->setRange(1, 60);
  nImages_->setToolTip("Prendre une image sur N");
  barre_->addWidget(nImages_);
  barre_->addWidget(new QLabel("  Loupe x ", this));
  loupe_ = new QSpinBox(this);
  loupe_->setRange(1, 5);
  barre_->addWidget(loupe_);
  fps_ = new QLabel(this);
  barre_->addWidget(fps_);
  labelObturateur_ = new QLabel("  Correction obturateur déroulant Δt/ms= ", this);
  barre_->addWidget(labelObturateur_);
  obturateur_ = new QSpinBox(this);
  obturateur_->setRange(0, 50);
  barre_->addWidget(obturateur_);
  auto* sens = bouton("…", "Obturateur déroulant");
  connect(sens, &QToolButton::clicked, this, [this] {
    TRollingShutterForm d(CorrectionRS(), this);
    d.exec();
  });
  barre_->addWidget(sens);
  // Passes the delay on to the shared correction and turns the label red while it is not zero, as
  // a reminder that times are being corrected. It also runs when lisReglages restores a non-zero
  // value, so the correction follows the saved setting without a separate call.
  connect(obturateur_, &QSpinBox::valueChanged, this, [this](int v) {
    QPalette pal = labelObturateur_->palette();
    pal.setColor(QPalette::WindowText, v != 0 ? Qt::red : palette().color(QPalette::WindowText));
    labelObturateur_->setPalette(pal);
    CorrectionRS().setRSvalue(v);
  });
  auto* aide = bouton("Aide", "Aide");
  aide->setObjectName(QStringLiteral("HelpBtn"));
  connect(aide, &QToolButton::clicked, this, [] { AfficheAide(contexteAideVideo); });
  barre_->addWidget(aide);
  auto* quitter = bouton("&Quitter", "Quitter");
  connect(quitter, &QToolButton::clicked, this, &QWidget::close);
  barre_->addWidget(quitter);

  auto* centre = new QWidget(this);
  auto* colonne = new QVBoxLayout(centre);
  colonne->setContentsMargins(2, 2, 2, 2);
  panneau_ = new TpanneauVideo(this);
  image_ = new TimageVideo(this);
  image_->setParent(panneau_);
  // The picture is placed by hand, outside any layout: its size comes from the zoom computed by
  // vue_, and stays zero until a clip is opened.
  image_->move(2, 2);
  image_->resize(0, 0);
  colonne->addWidget(panneau_, 1);
  barreImages_ = new TbarreSelection(this);
  barreImages_->setRange(0, 0);
  barreImages_->setTickPosition(QSlider::TicksBelow);
  connect(barreImages_, &QSlider::valueChanged, this, &TffmpegForm::barreChangee);
  colonne->addWidget(barreImages_);
  auto* ligne = new QHBoxLayout;
  const QStyle* st = style();
  auto navigation = [&](QStyle::StandardPixmap icone, const QString& bulle) {
    auto* b = new QToolButton(this);
    b->setIcon(st->standardIcon(icone));
    b->setToolTip(bulle);
    ligne->addWidget(b);
    return b;
  };
  rembobine_ = navigation(QStyle::SP_MediaSkipBackward, "Rembobiner");
  jouer_ = navigation(QStyle::SP_MediaPlay, "Jouer");
  stop_ = navigation(QStyle::SP_MediaStop, "Stop");
  precedent_ = navigation(QStyle::SP_MediaSeekBackward, "Recul d'une image");
  suivant_ = navigation(QStyle::SP_MediaSeekForward, "Avance d'une image");
  debut_ = navigation(QStyle::SP_ArrowLeft, "Début de la chronophotographie");
  fin_ = navigation(QStyle::SP_ArrowRight, "Fin de la chronophotographie");
  // Marks of the selection, as the track bar draws them: not arrows, which
  // read as "next frame".
  debut_->setIcon(iconeSelection(true));
  fin_->setIcon(iconeSelection(false));
  connect(rembobine_, &QToolButton::clicked, this, &TffmpegForm::Rembobine);
  connect(jouer_, &QToolButton::clicked, this, &TffmpegForm::Jouer);
  connect(stop_, &QToolButton::clicked, this, &TffmpegForm::Stop);
  connect(precedent_, &QToolButton::clicked, this, &TffmpegForm::Precedent);
  connect(suivant_, &QToolButton::clicked, this, &TffmpegForm::Suivant);
  // The pointing's runs keep to the selection.
  connect(debut_, &QToolButton::clicked, this, [this] {
    vue_.FixeDebutSelection();
    if (pointage_) pointage_->selectionChangee(vue_.selDebut(), vue_.selFin());
    majBoutons();
  });
  connect(fin_, &QToolButton::clicked, this, [this] {
    vue_.FixeFinSelection();
    if (pointage_) pointage_->selectionChangee(vue_.selDebut(), vue_.selFin());
    majBoutons();
  });
  temps_ = new QLabel("Position", this);
  ligne->addWidget(temps_);
  ligne->addStretch(1);
  colonne->addLayout(ligne);
  setCentralWidget(centre);

  jeu_ = new QTimer(this);
  jeu_->setInterval(intervalleJeu);
  connect(jeu_, &QTimer::timeout, this, &TffmpegForm::tempsJeu);
  // Must follow the creation of the spin boxes, which it fills; signeY is then derived from the
  // setting just read.
  lisReglages();
  vue_.signeY = reglages_.altitude ? -1 : 1;
  resize(900, 640);
  majBoutons();
  pointage_ = InstallePointage(this);
}

TffmpegForm::~TffmpegForm() {
  // A focused edit of the panels (the scale) loses the focus now, while this
  // is still the video window its exit calls back, not once only the widget
  // is left.
  if (QWidget* w = focusWidget()) w->clearFocus();
  // The magnifier is shared and outlives this window, so it is hidden here if it is attached to
  // this window's picture, and left alone if it serves another one.
  TLoupeForm* l = LoupeSiCreee();
  if (l && l->destinataire() == image_) l->cache();
}

// Without a user settings file the controls keep their initial values. The spin boxes clamp what
// they are given: a stored magnification of 0 becomes 1, and a delay of 80 becomes 50.
void TffmpegForm::lisReglages() {
  if (FichierIniUtilisateur.empty()) return;
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  reglages_.Lit(ini, RepertoireVideo);
  FixeRepertoireVideo(reglages_.repertoire);
  obturateur_->setValue(reglages_.rollingShutter);
  loupe_->setValue(reglages_.loupe);
}

// Copies the controls and the current directory back into reglages_ before writing. The file
// filter needs no copy, as OuvreChoix updates it there directly.
void TffmpegForm::ecritReglages() {
  reglages_.rollingShutter = obturateur_->value();
  reglages_.loupe = loupe_->value();
  reglages_.repertoire = RepertoireVideo;
  EcritReglagesAcquisition([this](TiniMemoire& ini) { reglages_.Ecrit(ini); });
}

int TffmpegForm::facteurLoupe() const { return loupe_->value(); }
bool TffmpegForm::enLecture() const { return jeu_->isActive(); }
QWidget* TffmpegForm::zoneImage() const { return image_; }

// A pure scaling, since the frame's origin is the widget's own corner. At zoom 0.5, image point
// (640, 360) is drawn at (320, 180); sourisImage does the inverse division.
QTransform TffmpegForm::imageVersEcran() const {
  const double z = vue_.affichage().zoom;
  return QTransform::fromScale(z, z);
}

// On failure the error is shown and apresOuverture is not run, so the title, the track bar and the
// remembered directory stay as they were. The magnifier is hidden before the attempt, because the
// frame it shows is about to be replaced.
bool TffmpegForm::OuvreFichier(const QString& nom) {
  if (TLoupeForm* l = LoupeSiCreee()) l->cache();
  std::string erreur;
  if (!vue_.Ouvre(nom.toStdString(), erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  FixeRepertoireVideo(QFileInfo(nom).absolutePath().toStdString() + "/");
  apresOuverture();
  return true;
}

bool TffmpegForm::OuvreListeImages(const QStringList& noms) {
  if (TLoupeForm* l = LoupeSiCreee()) l->cache();
  std::vector<std::string> liste;
  for (const QString& n : noms) liste.push_back(n.toStdString());
  std::string erreur;
  if (!vue_.OuvreListe(liste, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  // Reads the first name, so the list must not be empty; OuvreChoix turns an empty one away
  // beforehand.
  FixeRepertoireVideo(QFileInfo(noms.front()).absolutePath().toStdString() + "/");
  apresOuverture();
  return true;
}

// Filter 2 means a list of images, and other values count as video, where just the first name is
// opened even if several were picked. The filter is remembered before opening, so the next dialog
// proposes it even after a failure.
bool TffmpegForm::OuvreChoix(const QStringList& noms, int filtre) {
  if (noms.isEmpty()) return false;
  reglages_.filtre = filtre == 2 ? 2 : 1;
  if (filtre == 2) return OuvreListeImages(noms);
  return OuvreFichier(noms.front());
}

void TffmpegForm::ouvreDialogue() {
  QStringList videos;
  for (const std::string& e : ExtensionsVideo()) videos << "*." + QString::fromStdString(e).toLower();
  QStringList images;
  for (const std::string& e : ExtensionsImages()) images << "*." + QString::fromStdString(e).toLower();
  const QStringList filtres = {"video (" + videos.join(' ') + ")",
                               "liste d'images (" + images.join(' ') + ")"};
  QFileDialog d(this, "Ouvrir", QString::fromStdString(RepertoireVideo));
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres[reglages_.filtre == 2 ? 1 : 0]);
  ListeTypesStable(d);
  d.setFileMode(QFileDialog::ExistingFiles);
  if (d.exec() != QDialog::Accepted) return;
  // The stored filter counts from 1 while the list of filters counts from 0: filtres[1], the
  // images, is filter 2.
  const int filtre = d.selectedNameFilter() == filtres[1] ? 2 : 1;
  OuvreChoix(d.selectedFiles(), filtre);
}

void TffmpegForm::apresOuverture() {
  jeu_->stop();
  // No frame has index -1, so AfficheImage is forced to decode. Otherwise a new clip opened at
  // frame 0 while the old one also showed frame 0 would keep the old picture.
  indexCourant_ = -1;
  setWindowTitle(QString::fromStdString(vue_.titre()));
  fps_->setText(QString::fromStdString(vue_.texteFPS()));
  panneauRedimensionne();
  vue_.AjusteTaille(panneau_->width(), panneau_->height(), 0, true);
  image_->resize(vue_.affichage().largeurAff, vue_.affichage().hauteurAff);
  // The guard silences barreChangee while the range and the value change. It is then called once
  // by hand, because setValue(0) emits nothing when the bar is already at 0.
  reglageBarre_ = true;
  barreImages_->setRange(0, vue_.max());
  barreImages_->setValue(0);
  reglageBarre_ = false;
  barreChangee(0);
}

void TffmpegForm::FermeAvecDocument() {
  // Playing, a pointing or a tracking run ends; the window hides as
  // "Traiter" hides it (the new document "Traiter" makes is made from its
  // measurements: it hides then anyway). The clip and the measurements stay
  // for "Nouveau > Video": nothing is lost.
  jeu_->stop();
  if (pointage_) pointage_->arret();
  if (TLoupeForm* l = LoupeSiCreee(); l && l->destinataire() == image_) l->cache();
  // hide() does not go through closeEvent, so the settings are not written on this path.
  hide();
}

// Refits the frame to the panel without decoding it again. The copy is rescaled from the full-size
// imageBrute_ rather than from bitmapC_, so successive resizes do not add up their blur.
void TffmpegForm::panneauRedimensionne() {
  if (!vue_.active()) return;
  vue_.AjusteTaille(panneau_->width(), panneau_->height(), 0, false);
  image_->resize(vue_.affichage().largeurAff, vue_.affichage().hauteurAff);
  // The displayed copy follows the new size.
  if (!imageBrute_.isNull())
    bitmapC_ = imageBrute_.scaled(image_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image_->update();
}

// Decodes only when the position differs from the frame already shown; otherwise it just repaints.
// After a decoding failure indexCourant_ is unchanged, so the next call tries again, and neither
// the layers nor the listeners are told of a change.
void TffmpegForm::AfficheImage() {
  if (!vue_.active()) return;
  if (vue_.position() != indexCourant_) {
    TimageRGB frame;
    std::string erreur;
    // A frame that cannot be decoded leaves the previous picture.
    if (vue_.ImageCourante(frame, erreur)) {
      imageBrute_ = VersQImage(frame);
      bitmapC_ = imageBrute_.scaled(vue_.affichage().largeurAff, vue_.affichage().hauteurAff,
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      // Set before the notifications, so that a listener asking for a display of the same position
      // gets a repaint and not a second decoding.
      indexCourant_ = vue_.position();
      // The magnifier over the frame shows the new one at once: what is
      // clicked through it is the frame the click is recorded on.
      if (TLoupeForm* l = LoupeSiCreee(); l && l->destinataire() == image_) l->rafraichit(imageBrute_);
      for (TcalqueVideo* c : calques_) c->imageChangee(indexCourant_);
      if (surImageChangee) surImageChangee(indexCourant_);
      emit imageChangee(indexCourant_);
    }
  }
  image_->update();
}

// The common point of user drags and program moves. It does nothing while the bar is being set up
// or when no clip is open.
void TffmpegForm::barreChangee(int k) {
  if (reglageBarre_ || !vue_.active()) return;
  vue_.AllerImage(k);
  // The last index known to vue_ can change once a frame is reached, so the bar is realigned. The
  // guard matters because lowering the maximum may clamp the value and emit valueChanged again
  // from inside this call.
  if (barreImages_->maximum() != vue_.max()) {
    reglageBarre_ = true;
    barreImages_->setMaximum(vue_.max());
    reglageBarre_ = false;
  }
  AfficheImage();
  // Stops playback on reaching the last frame, without waiting for another tick.
  if (vue_.position() >= vue_.max()) jeu_->stop();
  majBoutons();
  temps_->setText(QString::fromStdString(vue_.texteTemps()));
  if (jeu_->isActive()) {
    // While playing, the next frames are decoded between two ticks.
    if (auto* s = dynamic_cast<TsourceFFmpeg*>(vue_.source())) {
      const int k0 = vue_.position();
      // The zero delay lets the event loop run first. The clip may be replaced meanwhile, so the
      // captured source is compared with the current one before it is used; giving this as context
      // cancels the call if the window is destroyed.
      QTimer::singleShot(0, this, [this, s, k0] {
        if (vue_.source() == s) s->prepareSuivantes(k0, imagesAvance);
      });
    }
  }
}

// vue_ settles the position first and the bar follows the one obtained. A slider emits
// valueChanged only on a real change, so when it already stands there barreChangee is called
// directly: Stop at frame 0 still refreshes the picture and the buttons.
void TffmpegForm::allerImage(int k) {
  if (!vue_.active()) return;
  vue_.AllerImage(k);
  if (barreImages_->value() != vue_.position())
    barreImages_->setValue(vue_.position());
  else
    barreChangee(vue_.position());
}

void TffmpegForm::majBoutons() {
  const bool a = vue_.active();
  // A button that cannot act is disabled, its tooltip says why.
  precedent_->setEnabled(vue_.precedentPossible());
  precedent_->setToolTip(QString::fromStdString(vue_.bullePrecedent()));
  suivant_->setEnabled(vue_.suivantPossible());
  suivant_->setToolTip(QString::fromStdString(vue_.bulleSuivant()));
  debut_->setEnabled(vue_.debutSelectionPossible());
  debut_->setToolTip(QString::fromStdString(vue_.bulleDebutSelection()));
  fin_->setEnabled(vue_.finSelectionPossible());
  fin_->setToolTip(QString::fromStdString(vue_.bulleFinSelection()));
  // The cast relies on the constructor having created barreImages_ as a TbarreSelection.
  static_cast<TbarreSelection*>(barreImages_)->fixeSelection(vue_.selDebut(), vue_.selFin());
  barreImages_->setToolTip(QString::fromStdString(vue_.texteSelection()));
  jouer_->setEnabled(a);
  stop_->setEnabled(a);
  rembobine_->setEnabled(a);
  barreImages_->setEnabled(a);
  // Depends on the callback alone, not on an open clip: a webcam can be used with nothing loaded.
  webcam_->setEnabled(static_cast<bool>(surWebcam_));
}

void TffmpegForm::installeWebcam(std::function<void()> f) {
  surWebcam_ = std::move(f);
  majBoutons();
}

TstyleDrag TffmpegForm::modeSouris() const { return pointage_ ? pointage_->session().BorneSelect : bsNone; }

// The "1/N" step applies just while measuring. With N = 5, Suivant goes from frame 10 to 15 in
// that mode, and to 11 in the others.
int TffmpegForm::pasSuivant() const { return modeSouris() == bsMesure ? nImages_->value() : 1; }

void TffmpegForm::Suivant() {
  if (!vue_.active() || vue_.position() >= vue_.selFin()) return;
  allerImage(vue_.position() + pasSuivant());
}

// Goes back one frame whatever N is, and down to frame 0, even before the start of the selection.
void TffmpegForm::Precedent() {
  if (!vue_.active() || vue_.position() <= 0) return;
  allerImage(vue_.position() - 1);
}

// Playback starts at the selection's start but runs to the end of the clip, not to the selection's
// end. The move comes before the timer starts, so the first tick advances from the right frame.
void TffmpegForm::Jouer() {
  if (!vue_.active()) return;
  allerImage(vue_.selDebut());
  jeu_->start();
  stop_->setEnabled(true);
}

void TffmpegForm::tempsJeu() {
  if (vue_.position() < vue_.max())
    allerImage(vue_.position() + 1);
  else
    jeu_->stop();
  // The timer may have been stopped just above or by barreChangee during the move. Layers are not
  // painted while it runs, so this repaint brings them back.
  if (!jeu_->isActive()) image_->update();
}

void TffmpegForm::Stop() {
  jeu_->stop();
  // The tracking run or the pointing ends before the frame moves: no step
  // or click may be recorded at the new position.
  if (pointage_) pointage_->arret();
  // Returns to the first frame of the clip, whereas Rembobine returns to the start of the
  // selection.
  if (vue_.active()) allerImage(0);
  majBoutons();
}

void TffmpegForm::Rembobine() {
  jeu_->stop();
  if (pointage_) pointage_->arret();
  if (vue_.active()) allerImage(vue_.selDebut());
}

// A null or already installed layer is ignored, so none is painted twice. The form keeps a bare
// pointer and does not delete it: the layer must be withdrawn with retireCalque before it is
// destroyed.
void TffmpegForm::installeCalque(TcalqueVideo* calque) {
  if (calque && std::find(calques_.begin(), calques_.end(), calque) == calques_.end())
    calques_.push_back(calque);
  image_->update();
}

void TffmpegForm::retireCalque(TcalqueVideo* calque) {
  calques_.erase(std::remove(calques_.begin(), calques_.end(), calque), calques_.end());
  image_->update();
}

// Converts the pointer to image coordinates, then offers the event to the layers from the topmost
// down. The first one that accepts it ends the search, and the magnifier is then not handled here.
void TffmpegForm::sourisImage(QMouseEvent* e) {
  if (!vue_.active()) return;
  const double z = vue_.affichage().zoom;
  const QPointF pointImage(e->position().x() / z, e->position().y() / z);
  for (auto it = calques_.rbegin(); it != calques_.rend(); ++it)
    if ((*it)->souris(e, pointImage)) {
      image_->update();
      return;
    }
  // With no mouse mode active the magnifier shows while the left button is held. On release
  // buttons() no longer contains that button, so the same call hides it.
  montreLoupe(modeSouris() != bsNone || (e->buttons() & Qt::LeftButton), pointImage);
}

// Shows the magnifier around an image point, or hides it if the conditions fail. A factor of 1
// enlarges nothing and so counts as off, unless desUn asks for it anyway; a point outside the
// picture hides it too.
void TffmpegForm::montreLoupe(bool visible, QPointF pointImage, bool desUn, bool flechesAxes) {
  if (!vue_.active()) return;
  const double z = vue_.affichage().zoom;
  const int k = facteurLoupe();
  const QPoint p = (pointImage * z).toPoint();
  if (visible && (k > 1 || desUn) && image_->rect().contains(p)) {
    const QScreen* ecran = image_->screen();
    const int hauteurEcran = ecran ? ecran->geometry().height() : 768;
    const TgeometrieLoupe g = AfficheLoupeVideo(p.x(), p.y(), z, vue_.affichage().largeurAff,
                                                vue_.affichage().hauteurAff, k, hauteurEcran, flechesAxes);
    // The magnifier receives the full-size frame, not the scaled copy, so it shows detail lost in
    // the reduced display.
    LoupeProgramme()->affiche(imageBrute_, g, image_, p);
  } else if (TLoupeForm* l = LoupeSiCreee()) {
    // A magnifier attached to another widget is left as it is.
    if (l->destinataire() == image_) l->cache();
  }
}

// Saves the settings and stops the timer so that no frame advances behind a closed window. The
// clip held by vue_ is not touched here.
void TffmpegForm::closeEvent(QCloseEvent* e) {
  ecritReglages();
  jeu_->stop();
  if (TLoupeForm* l = LoupeSiCreee()) l->cache();
  QMainWindow::closeEvent(e);
}
