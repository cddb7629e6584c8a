/*
 * Lays out the pointing controls beside a video and links them to session_, which holds the
 * pointing state. A typical handler changes the session, shows the session's frame through
 * allerImage, lets majInterface copy the session back into the widgets and table, and repaints
 * through redessine. Automatic tracking does one step per shot of timerChrono_, and its end goes
 * through finSuivi, which saves the composite picture. Marks to restore wait until videoOuverte
 * has opened the session on a clip. The Traiter button hands the measurements to the document and
 * may start the re-encoding of a webcam recording.
 */
#include "video/ui/panneaupointage.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/ui/couleurqt.h"
#include "video/mesurescorrection.h"
#include "video/sourceimages.h"
#include "video/transfertvideo.h"
#include "video/ui/calquepointage.h"
#include "video/ui/conversioncapture.h"
#include "video/ui/fenetrechronovideo.h"
#include "video/ui/imageqt.h"

namespace {


QSpinBox* compteur(int min, int max, int valeur, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setRange(min, max);
  s->setValue(valeur);
  return s;
}

}  // namespace

// session_ is given a bare pointer to the object mesuresRS_ owns, so that object must be built
// first and stay alive as long as the session uses it.
TpanneauPointage::TpanneauPointage(QWidget* parent)
    : QWidget(parent),
      mesuresRS_(std::make_unique<TmesuresCorrection>(CorrectionRS())),
      session_(mesuresRS_.get()),
      conversion_(std::make_unique<TconversionCapture>()) {
  setObjectName(QStringLiteral("panneauPointage"));
  calque_ = new TcalquePointage(session_, this);
  // The layer gets a function that looks up the panel's allerImage at each call, not a copy of it,
  // so the panel's callback can be set or replaced after construction. The same holds for
  // redessine below.
  calque_->allerImage = [this](int k) {
    if (allerImage) allerImage(k);
  };
  calque_->redessine = [this] {
    if (redessine) redessine();
  };
  connect(calque_, &TcalquePointage::etatChange, this, &TpanneauPointage::majInterface);
  // Choosing the target may start a tracking run: the session says so with timerChrono, and the
  // first step then comes from the timer, not from inside this handler.
  connect(calque_, &TcalquePointage::cibleChoisie, this, [this] {
    session_.ChoixCible();
    if (session_.timerChrono) timerChrono_->start();
    majInterface();
  });
  timerChrono_ = new QTimer(this);
  timerChrono_->setInterval(30);
  // Single shot: pasSuivi starts the timer again after its work, so the 30 ms count from the end
  // of a step, and a run ends simply by not restarting it.
  timerChrono_->setSingleShot(true);
  connect(timerChrono_, &QTimer::timeout, this, &TpanneauPointage::pasSuivi);

  // The controls above, the table below a splitter.
  auto* lp0 = new QVBoxLayout(this);
  auto* separateur = new QSplitter(Qt::Vertical, this);
  separateur->setObjectName(QStringLiteral("GridSplitter"));
  separateur->setChildrenCollapsible(false);
  lp0->addWidget(separateur, 1);
  auto* haut = new QWidget(separateur);
  auto* l = new QVBoxLayout(haut);
  l->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  l->addLayout(g);
  mesureBtn_ = new QPushButton(QStringLiteral("Mesurer"), this);
  mesureBtn_->setCheckable(true);
  undoBtn_ = new QPushButton(QStringLiteral("Défaire"), this);
  undoBtn_->setToolTip(QStringLiteral("Annuler le dernier point"));
  razBtn_ = new QPushButton(QStringLiteral("RàZ"), this);
  razAxes_ = new QToolButton(this);
  razAxes_->setText(QStringLiteral("Axes"));
  razAxes_->setPopupMode(QToolButton::InstantPopup);
  menuAxes_ = new QMenu(razAxes_);
  auto* groupeAxes = new QActionGroup(menuAxes_);
  for (int i = 0; i < 4; ++i) {
    // The place of an item in the menu is the number the session knows it by: it goes to AxesClick
    // as it is, and reperesSurVideo uses itemAxes() to find the item again. The order must
    // therefore stay that of texteItemsAxes.
    QAction* a = menuAxes_->addAction(QString::fromUtf8(TsessionPointage::texteItemsAxes[static_cast<std::size_t>(i)]));
    a->setCheckable(true);
    a->setChecked(i == 0);
    groupeAxes->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { AxesClick(i); });
  }
  razAxes_->setMenu(menuAxes_);
  chronoBtn_ = new QPushButton(QStringLiteral("Chrono"), this);
  chronoBtn_->setCheckable(true);
  korvanelBtn_ = new QPushButton(QStringLiteral("&Traiter"), this);
  korvanelBtn_->setToolTip(QStringLiteral("Traitement des données"));
  g->addWidget(mesureBtn_, 0, 0);
  g->addWidget(undoBtn_, 0, 1);
  g->addWidget(razBtn_, 0, 2);
  g->addWidget(razAxes_, 0, 3);
  g->addWidget(chronoBtn_, 1, 0);
  nchronoSE_ = compteur(1, 9, 1, this);
  nchronoSE_->setToolTip(QStringLiteral("Chronophoto avec une image sur N"));
  g->addWidget(nchronoSE_, 1, 1);
  g->addWidget(korvanelBtn_, 1, 2, 1, 2);

  auto* f = new QGridLayout;
  l->addLayout(f);
  int ligne = 0;
  // Adds one labelled row and moves ligne on to the next. The label copies the tooltip of the
  // widget, so the tooltip must be set before the call.
  const auto ajoute = [&](const char* texte, QWidget* w) {
    auto* libelle = new QLabel(QString::fromUtf8(texte), this);
    libelle->setToolTip(w->toolTip());
    f->addWidget(libelle, ligne, 0);
    f->addWidget(w, ligne++, 1);
  };
  nbreSE_ = compteur(1, 5, 1, this);
  nbreSE_->setToolTip(QStringLiteral("nombre de points à enregistrer par image"));
  ajoute(" points/image ", nbreSE_);
  echelleEdit_ = new QLineEdit(QStringLiteral("1"), this);
  echelleEdit_->setToolTip(QStringLiteral("Longueur en mètre de l'échelle"));
  // The pattern limits the characters, not their order: "1,5" and "2E-3" pass, and so do "+-" and
  // an empty text. EchelleEditExit hands the text to the session as it was typed.
  echelleEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\-.,eE%']*")), echelleEdit_));
  ajoute("Échelle/m ", echelleEdit_);
  incertitudeSE_ = compteur(1, 8, 1, this);
  incertitudeSE_->setToolTip(QStringLiteral("Incertitude en pixels (0 si pas d'incertitude)"));
  ajoute(" Incertitude ", incertitudeSE_);

  auto* axes = new QGroupBox(QStringLiteral("Axes et échelle"), this);
  auto* la = new QVBoxLayout(axes);
  traceEchCB_ = new QCheckBox(QStringLiteral("visibles"), axes);
  traceEchCB_->setChecked(true);
  origineMobileCB_ = new QCheckBox(QStringLiteral("Origine mobile"), axes);
  altitudeCB_ = new QCheckBox(QStringLiteral("sens trigo"), axes);
  altitudeCB_->setChecked(true);
  la->addWidget(traceEchCB_);
  la->addWidget(origineMobileCB_);
  la->addWidget(altitudeCB_);
  couleurAxeCB_ = CreeBoiteCouleur(axes, QStringLiteral("CouleurAxeCB"));
  la->addWidget(couleurAxeCB_);
  l->addWidget(axes);
  auto* points = new QGroupBox(QStringLiteral("Points"), this);
  auto* lp = new QVBoxLayout(points);
  tracePointsCB_ = new QCheckBox(QStringLiteral("visibles"), points);
  tracePointsCB_->setChecked(true);
  etiquetteCB_ = new QCheckBox(QStringLiteral("étiquette"), points);
  etiquetteCB_->setChecked(true);
  lp->addWidget(tracePointsCB_);
  lp->addWidget(etiquetteCB_);
  auto* couleurs = new QHBoxLayout;
  // The range starts as the single value 1; majInterface widens it to the number of points per
  // picture.
  couleurPointsSE_ = compteur(1, 1, 1, points);
  couleurPointsSE_->setObjectName(QStringLiteral("couleurPointsSE"));
  couleurPointsSE_->setToolTip(QStringLiteral("Point dont on choisit la couleur"));
  couleurPointsSE_->setVisible(false);
  couleurPointsCB_ = CreeBoiteCouleur(points, QStringLiteral("CouleurPointsCB"));
  couleurs->addWidget(couleurPointsSE_);
  couleurs->addWidget(couleurPointsCB_, 1);
  lp->addLayout(couleurs);
  l->addWidget(points);
  mesureAutoCB_ = new QCheckBox(QStringLiteral("Mesures auto"), this);
  mesureAutoCB_->setToolTip(QStringLiteral(
      "La cible doit être constrastée et les positions successives distantes de moins d'un dixième de la "
      "taille de la video."));
  l->addWidget(mesureAutoCB_);
  l->addStretch(1);
  separateur->addWidget(haut);
  grille_ = new QTableWidget(2, 3, this);
  grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grille_->verticalHeader()->setVisible(false);
  separateur->addWidget(grille_);
  separateur->setStretchFactor(1, 1);
  separateur->handle(1)->setToolTip(QStringLiteral("Déplacer pour changer la taille du tableau"));
  hint_ = new QLabel(this);
  hint_->setWordWrap(true);
  lp0->addWidget(hint_);

  // clicked is sent for the user's clicks but not for setChecked, so majInterface can press or
  // release this button without starting or ending the pointing.
  connect(mesureBtn_, &QPushButton::clicked, this, [this](bool b) { MesureBtnClick(b); });
  connect(undoBtn_, &QPushButton::clicked, this, [this] { UndoBtnClick(); });
  connect(razBtn_, &QPushButton::clicked, this, [this] { RazBtnClick(); });
  connect(chronoBtn_, &QPushButton::clicked, this, [this](bool b) { ChronoPhotoBtnClick(b); });
  connect(korvanelBtn_, &QPushButton::clicked, this, [this] { KorvanelBtnClick(); });
  connect(echelleEdit_, &QLineEdit::editingFinished, this, [this] { EchelleEditExit(); });
  connect(nchronoSE_, &QSpinBox::valueChanged, this, [this](int v) { session_.nchrono = v; });
  // majInterface sets this box from the session. Without the guard, that change would come back
  // here and call majInterface again from inside itself.
  connect(nbreSE_, &QSpinBox::valueChanged, this, [this](int v) {
    if (majEnCours_) return;
    session_.NbreSEChange(v);
    majInterface();
  });
  connect(couleurPointsSE_, &QSpinBox::valueChanged, this, [this](int v) {
    if (majEnCours_) return;
    session_.couleurPointsSEChange(v);
    majInterface();
    if (redessine) redessine();
  });
  connect(couleurPointsCB_, &QComboBox::currentIndexChanged, this, [this] {
    if (majEnCours_) return;
    session_.CouleurPointsCBChange(CouleurChoisie(couleurPointsCB_));
    majInterface();
    if (redessine) redessine();
  });
  connect(couleurAxeCB_, &QComboBox::currentIndexChanged, this, [this] {
    if (majEnCours_) return;
    session_.CouleurAxeCBChange(CouleurChoisie(couleurAxeCB_));
    if (redessine) redessine();
  });
  connect(incertitudeSE_, &QSpinBox::valueChanged, this, [this](int v) { session_.incertitude = v; });
  // There is no majEnCours_ guard here because majInterface does not set this box. reperesSurVideo
  // does, and blocks the box's signals while it does so.
  connect(origineMobileCB_, &QCheckBox::toggled, this, [this](bool b) {
    session_.OrigineMobileCBClick(b);
    majInterface();
    if (redessine) redessine();
  });
  connect(altitudeCB_, &QCheckBox::toggled, this, [this](bool b) {
    if (majEnCours_) return;
    session_.altitudeCBClick(b);
    majInterface();
    if (redessine) redessine();
  });
  connect(mesureAutoCB_, &QCheckBox::toggled, this, [this](bool b) { session_.mesureAuto = b; });
  for (QCheckBox* c : {traceEchCB_, tracePointsCB_, etiquetteCB_})
    connect(c, &QCheckBox::toggled, this, [this] {
      // The three boxes are read again together whichever one changed; the order is axes and
      // scale, points, labels, as the fields of choix expect.
      calque_->choix = {traceEchCB_->isChecked(), tracePointsCB_->isChecked(), etiquetteCB_->isChecked()};
      majInterface();
      if (redessine) redessine();
    });
  // Gives the path of the composite picture, or an empty string when the dialog is cancelled. It
  // is a replaceable function, so a caller can supply a path without any dialog.
  choixFichierChrono = [this] {
    QFileDialog d(this, QString(), QString(), QStringLiteral("bitmap (*.bmp)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("bmp"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };
  positionSouris = [] { return QCursor::pos(); };
  deplaceSouris = [](QPoint p) { QCursor::setPos(p); };
  // Starting colours, replaced as a whole by appliqueReglages. Entry 0 is the colour of the axes.
  // They are set before majInterface, which shows them in the colour boxes.
  session_.Couleur = {0x000000, 0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x008080};
  majInterface();
}

// The point count and the axis direction go straight to the session, and majInterface then shows
// them. The check boxes and the uncertainty are set in the widgets with their signals live: those
// handlers carry the values on to calque_->choix and session_.incertitude. The colour list in r
// must not be longer than session_.Couleur, which receives it without a size check.
void TpanneauPointage::appliqueReglages(const TreglagesVideo& r) {
  std::copy(std::begin(r.couleurs), std::end(r.couleurs), session_.Couleur.begin());
  session_.NbreSEChange(r.nImages);
  session_.altitudeCBClick(r.altitude);
  traceEchCB_->setChecked(r.traceEchelle);
  tracePointsCB_->setChecked(r.tracePoints);
  etiquetteCB_->setChecked(r.etiquette);
  incertitudeSE_->setValue(r.pixelIncert);
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::ecritReglages(TreglagesVideo& r) const {
  std::copy(session_.Couleur.begin(), session_.Couleur.end(), std::begin(r.couleurs));
  // nImages here is the number of points per picture, the same meaning appliqueReglages gives it
  // when it passes it to NbreSEChange.
  r.nImages = session_.nbrePoints();
  r.altitude = session_.altitude();
  r.traceEchelle = traceEchCB_->isChecked();
  r.tracePoints = tracePointsCB_->isChecked();
  r.etiquette = etiquetteCB_->isChecked();
  r.pixelIncert = incertitudeSE_->value();
}

TpanneauPointage::~TpanneauPointage() { fermeture(); }

// Ends the two activities that run on their own, the tracking steps and the re-encoding. The
// destructor calls it too, so it must bear being run twice.
void TpanneauPointage::fermeture() {
  timerChrono_->stop();
  if (conversion_) conversion_->arrete();
}

// The timer stops first, so that no step already due runs on a session that has ended. What the
// session returns tells finSuivi whether a composite has to be saved.
void TpanneauPointage::arret() {
  timerChrono_->stop();
  finSuivi(session_.Arret());
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::selectionChangee(int debut, int fin) {
  session_.piste.selDebut = debut;
  session_.piste.selFin = fin;
}

void TpanneauPointage::videoOuverte(TsourceImages* source) {
  // A step still due belongs to the former clip and must not run on the new source.
  timerChrono_->stop();
  source_ = source;
  session_.source = source;
  if (source && source->nombreImages() > 0) {
    session_.nomFichier = source->nomFichier();
    // The last argument is the duration of a frame in seconds. A source that gives no frequency
    // counts as 25 frames a second, 0.04 s each, which also avoids dividing by zero.
    session_.ouvre(source->largeur(), source->hauteur(), source->nombreImages(),
                   source->frequence() > 0 ? 1 / source->frequence() : 0.04);
  } else {
    session_.ferme();
  }
  remplitGrille();
  majInterface();
  // A new clip: its scale length, even while the edit has the focus.
  echelleEdit_->setText(QString::fromStdString(session_.echelleTexte));
  if (!session_.ouverte()) return;
  // Another clip pointed for the document starts from the calibration of
  // the page shown when that page was measured on a clip whose marks lie
  // on this one (the same camera and scene), not from the defaults.
  if (const Tpage* p = PageCouranteOuRien(); !reperesEnAttente_.defini && p && session_.reperesDansLImage(p->reperesVideo))
    reperesEnAttente_ = p->reperesVideo;
  // Marks handed in through appliqueReperes win: those of the page are taken above only when none
  // were waiting.
  if (reperesEnAttente_.defini) reperesSurVideo();
}

void TpanneauPointage::remplitGrille() {
  session_.RemplitGrille();
  const TgrilleMesures& g = session_.grille;
  grille_->setColumnCount(g.colonnes);
  grille_->setRowCount(std::max(g.lignes() - 1, 1));
  QStringList entetes;
  for (int c = 0; c < g.colonnes; ++c) entetes << QString::fromStdString(g.cellule(c, 0));
  grille_->setHorizontalHeaderLabels(entetes);
  for (int l = 1; l < g.lignes(); ++l)
    for (int c = 0; c < g.colonnes; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(g.cellule(c, l)));
      // There may be fewer colours than columns; the columns beyond them keep the table's normal
      // text colour.
      if (c < static_cast<int>(g.couleurs.size())) item->setForeground(EnQColor(g.couleurs[static_cast<std::size_t>(c)]));
      grille_->setItem(l - 1, c, item);
    }
}

// Copies the session's state into every control and is called after almost any change. majEnCours_
// makes the handlers of the boxes set here return at once. It is a plain flag, not a count, so
// this method must not be entered again before it ends: the inner call would clear the flag too
// early.
void TpanneauPointage::majInterface() {
  majEnCours_ = true;
  session_.MajBoutons();
  // Out of pointing and target choice the magnifier goes.
  if (!session_.loupeVisible) emit calque_->loupe(false, QPointF());
  const TetatBoutons& b = session_.boutons;
  echelleEdit_->setEnabled(b.echelle);
  // A text being typed is left alone, otherwise each refresh would overwrite it; EchelleEditExit
  // puts the session's text back itself.
  if (!echelleEdit_->hasFocus()) echelleEdit_->setText(QString::fromStdString(session_.echelleTexte));
  razAxes_->setEnabled(b.razAxes);
  razAxes_->setText(QString::fromStdString(b.razAxesTexte));
  razAxes_->setToolTip(QString::fromStdString(b.razAxesHint));
  mesureBtn_->setEnabled(b.mesure);
  mesureBtn_->setText(QString::fromStdString(b.mesureTexte));
  mesureBtn_->setChecked(b.mesureBas);
  // A hint may have two parts split by a bar. Of "A|B" the tooltip keeps A, while the line under
  // the table, further down, shows the B of its own hint.
  mesureBtn_->setToolTip(QString::fromStdString(b.mesureHint).section('|', 0, 0));
  chronoBtn_->setEnabled(b.chrono);
  chronoBtn_->setText(QString::fromStdString(b.chronoTexte));
  chronoBtn_->setChecked(session_.chronoEnfonce);
  korvanelBtn_->setEnabled(b.korvanel);
  nbreSE_->setEnabled(b.nbre);
  razBtn_->setEnabled(b.raz);
  // While pointing, undo is also allowed when there is a measurement to take back or a point
  // already placed on the current frame. Points are numbered from 1, or from 0 when the origin
  // moves: a PointCourant of 1 therefore means one point placed with a moving origin, and none
  // otherwise.
  undoBtn_->setEnabled(b.undo || (session_.BorneSelect == bsMesure && (session_.Nmes > 0 || session_.PointCourant > (session_.origineMobile() ? 0 : 1))));
  altitudeCB_->setChecked(session_.altitude());
  nbreSE_->setValue(session_.nbrePoints());
  // Colours: the point choice only with several points a frame; each box
  // only while what it colours is drawn.
  couleurPointsSE_->setMaximum(session_.nbrePoints());
  // The maximum must be raised before this, since a spin box cuts a value to its range: 3 under an
  // old maximum of 1 would show as 1.
  couleurPointsSE_->setValue(session_.couleurPointsSE);
  couleurPointsSE_->setVisible(session_.couleurPointsSEVisible());
  ChoisitCouleur(couleurPointsCB_, session_.couleurPointChoisi());
  ChoisitCouleur(couleurAxeCB_, session_.Couleur[0]);
  couleurAxeCB_->setVisible(traceEchCB_->isChecked());
  couleurPointsCB_->setVisible(tracePointsCB_->isChecked());
  const QString h = QString::fromStdString(session_.hintAffiche);
  // While the targets are clicked, the line says which one is expected.
  if (session_.cibleVisible)
    hint_->setText(QString::fromStdString(session_.texteCible).trimmed());
  else
    hint_->setText(h.contains('|') ? h.section('|', 1) : h);
  remplitGrille();
  calque_->appliqueCurseur();
  afficheCible();
  majEnCours_ = false;
}

// The label is a child of the layer's view, so nothing can be done before that view is set. It is
// built once, then shown or hidden with session_.cibleVisible.
void TpanneauPointage::afficheCible() {
  QWidget* vue = calque_->vue;
  if (!vue) return;
  if (!cible_) {
    // Over the picture, a third down and a quarter across; the clicks go
    // through it to the picture.
    cible_ = new QLabel(vue);
    cible_->setObjectName(QStringLiteral("CibleLabel"));
    cible_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cible_->setAutoFillBackground(true);
  }
  cible_->setVisible(session_.cibleVisible);
  if (!session_.cibleVisible) return;
  cible_->setText(QString::fromStdString(session_.texteCible));
  // Sized after the text is set, so that the label fits the new wording. In a view of 800 by 450
  // it is placed at 200, 150.
  cible_->adjustSize();
  cible_->move(vue->width() / 4, vue->height() / 3);
  cible_->raise();
}

// Pressing starts the pointing, releasing ends it. On release the timer stops before finSuivi, so
// that no tracking step follows the end. The session may have changed its position in either case,
// so its frame is shown before the controls are refreshed.
void TpanneauPointage::MesureBtnClick(bool enfonce) {
  const TsessionPointage::TfinSuivi fin = session_.MesureBtnClick(enfonce);
  if (!enfonce) {
    timerChrono_->stop();
    finSuivi(fin);
  }
  if (allerImage) allerImage(session_.piste.position);
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::UndoBtnClick() {
  session_.UndoBtnClick();
  // Taking a point back can change the session's position, so the picture must follow it before
  // the next click.
  if (allerImage) allerImage(session_.piste.position);
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::RazBtnClick() {
  // The picture is repainted only when the session reports that it asks for it; the controls are
  // refreshed in both cases.
  if (session_.RazBtnClick() && redessine) redessine();
  majInterface();
}

void TpanneauPointage::AxesClick(int item) {
  session_.AxesClick(item);
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::appliqueReperes(const TreperesVideo& r, const TmesuresPage& mesures) {
  // Before the first frame of the video is shown, they wait for it.
  reperesEnAttente_ = r;
  mesuresEnAttente_ = mesures;
  // The marks are stored even when a video is open, so that reperesSurVideo is the one path for
  // both cases. Otherwise videoOuverte calls it later.
  if (source_ && session_.ouverte()) reperesSurVideo();
}

void TpanneauPointage::reperesSurVideo() {
  const TreperesVideo r = reperesEnAttente_;
  const TmesuresPage mesures = std::move(mesuresEnAttente_);
  // Cleared before anything is applied: the marks serve once, and a set the session refuses is not
  // tried again on the next clip.
  reperesEnAttente_ = {};
  mesuresEnAttente_ = {};
  if (!session_.appliqueReperes(r)) return;
  const QList<QAction*> items = menuAxes_->actions();
  if (session_.itemAxes() < items.size()) items[session_.itemAxes()]->setChecked(true);
  echelleEdit_->setText(QString::fromStdString(session_.echelleTexte));
  // The positions in pixels need the scale and axes just shown.
  if (session_.reprendMesures(mesures)) {
    // The session already has the moving origin of the restored measurements. If the box sent its
    // signal, OrigineMobileCBClick would act on them as if the user had just changed the setting.
    const QSignalBlocker bloque(origineMobileCB_);
    origineMobileCB_->setChecked(session_.origineMobile());
    if (allerImage) allerImage(session_.piste.position);
  }
  majInterface();
  if (redessine) redessine();
}

void TpanneauPointage::EchelleEditExit() {
  session_.echelleTexte = echelleEdit_->text().toStdString();
  session_.CalculeEchelle();
  // CalculeEchelle may rewrite the text. It is put back here because Enter ends the editing
  // without taking the focus away, and majInterface skips an edit that has the focus.
  echelleEdit_->setText(QString::fromStdString(session_.echelleTexte));
  majInterface();
  if (redessine) redessine();
}

// Adds a point without a mouse click, and only in pointing mode. The position is stored in
// PointRepere first, because AjoutePoint is given none of its own.
void TpanneauPointage::pointClavier(QPointF p) {
  if (session_.BorneSelect != bsMesure) return;
  session_.PointRepere[bsMesure] = {p.x(), p.y()};
  session_.AjoutePoint();
  if (allerImage) allerImage(session_.piste.position);
  majInterface();
  if (redessine) redessine();
}

// Does one tracking step, shows its frame, and either plans the next step or finishes the run.
// Going back to the event loop between steps lets the window repaint and the buttons answer during
// a long run.
void TpanneauPointage::pasSuivi() {
  const bool suite = session_.PasSuivi();
  if (allerImage) allerImage(session_.piste.position);
  if (suite) {
    timerChrono_->start();
  } else {
    finSuivi(session_.finSuivi);
  }
  majInterface();
}

void TpanneauPointage::finSuivi(const TsessionPointage::TfinSuivi& fin) {
  // With no composite to save there is nothing to finish, so ordinary pointing also passes through
  // here without effect.
  if (!fin.sauveComposite) return;
  const QString nom = QString::fromStdString(session_.nomFichierChrono);
  // A failed write is reported, but the tracking is still ended below. The composite is read
  // before suivi.fin().
  if (!nom.isEmpty() && !VersQImage(session_.suivi.composite()).save(nom, "BMP"))
    AfficheErreur("Impossible d'enregistrer " + session_.nomFichierChrono);
  session_.suivi.fin();
  if (fin.montreChrono) {
    // The window is made at the first need and used again for later pictures.
    if (!chrono_) chrono_ = new TVideoChronoForm(this);
    chrono_->montre(nom, QString::fromStdString(TexteDeltaT(session_.piste.dureeImage, session_.nchrono)));
  }
  // Reset last, because fin may be a reference to this very member, as when pasSuivi calls;
  // clearing it earlier would lose montreChrono.
  session_.finSuivi = {};
  if (redessine) redessine();
}

void TpanneauPointage::ChronoPhotoBtnClick(bool enfonce) {
  // The path is asked for on pressing only. After a cancelled dialog the session gets an empty
  // name, and majInterface then sets the button to chronoEnfonce, since the click has already
  // toggled it.
  const QString nom = enfonce && choixFichierChrono ? choixFichierChrono() : QString();
  const TsessionPointage::TfinSuivi fin = session_.ChronoPhotoBtnClick(enfonce, nom.toStdString());
  if (!enfonce) {
    timerChrono_->stop();
    finSuivi(fin);
  }
  if (allerImage) allerImage(session_.piste.position);
  majInterface();
}

void TpanneauPointage::KorvanelBtnClick() {
  // Three measurements are too few and the click does nothing; four are enough.
  if (session_.Nmes <= 3) return;
  session_.SetBorneSelect(bsNone);
  session_.MajBoutons();
  // Filled in by SauveData, then passed on to apresTransfert and to the transfere signal.
  bool nouveau = false;
  {
    // The inner braces end the life of attente before the re-encoding and the callbacks.
    TCurseurAttente attente;
    // The scale is computed again and the settings are written before SauveData takes the
    // measurements.
    session_.CalculeEchelle();
    session_.ecritReglages();
    const TtransfertTable r = SauveData(session_.mesures(), session_.nomFichier, nouveau);
    // This return comes before the re-encoding and the callbacks, so nobody is told of a transfer.
    if (r == TtransfertTable::abandon) {
      // Given up at a question: the window stays with its measurements.
      majInterface();
      return;
    }
    if (r == TtransfertTable::echec) {
      if (!erreurLecture.empty()) AfficheErreur(erreurLecture);
      // The message is a global: it is emptied once shown so that it does not appear again with a
      // later failure.
      erreurLecture.clear();
    } else {
      session_.mesuresTransferees();
      // The page keeps the scale and axes it was measured with.
      if (Tpage* p = PageCouranteOuRien()) p->reperesVideo = session_.reperes();
    }
  }
  // A webcam recording is re-encoded beside the document; the page then
  // links to the MP4 file (the table names the recording).
  if (estCapture && estCapture(session_.nomFichier) && pageCourante > 0) {
    const std::string destination =
        DestinationCapture(nomFichierDocument, pageCourante, indexSauvegarde, RepertoireUtilisateur);
    // Without ffmpeg the page keeps the recording itself, which stays.
    if (conversion_->lance(QString::fromStdString(session_.nomFichier), QString::fromStdString(destination))) {
      // The session takes the new name as well as the page, so that a later transfer from this
      // panel uses the MP4 file.
      session_.nomFichier = destination;
      if (pages[static_cast<std::size_t>(pageCourante)])
        pages[static_cast<std::size_t>(pageCourante)]->setNomFichierBitMap(destination);
    }
  }
  majInterface();
  if (apresTransfert) apresTransfert(nouveau);
  emit transfere(nouveau);
}
// Null until finSuivi has made the window.
TVideoChronoForm* TpanneauPointage::fenetreChrono() const { return chrono_.data(); }
