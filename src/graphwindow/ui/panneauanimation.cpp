// The animation panel of the variables graph window (PanelAnimation): the
// play buttons, the speed, the options, the thirteen parameter groups and
// the time slider, mapped onto the core's animator. Frames are drawn by the
// graph's paint event from the curves' ranges and the recomputed page.
#include <algorithm>
#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/ui/chaineqt.h"

namespace {


// Builds the animation panel and turns its buttons, sliders and timer into steps of the animator.
// A control changes the animator's state, then dessineAnimationTemps or dessineAnimationParam,
// according to animateur.mode, marks graph 1 and asks for a redraw. The time mode cuts the curves
// at the current sample; the parameter mode applies the animated constants and has the values
// recomputed. construitPanneauAnimation must run first, since the other methods use its widgets.
// WMKorMaj ends or restarts the animation when the document changes, and RemplitEtat and
// AppliqueEtat carry the settings to and from the saved window state.
constexpr const char* nomsGroupes[NbreParamAnimes] = {
    "GroupBox6", "GroupBox3", "GroupBox4", "GroupBox1", "GroupBox5", "GroupBox2", "GroupBox7",
    "GroupBox8", "GroupBox9", "GroupBox13", "GroupBox12", "GroupBox11", "GroupBox10"};

// Returns the button already placed in the layout, so that a caller can connect it in the same
// expression. The parent widget owns it.
QPushButton* bouton(QWidget* parent, QLayout* l, const char* nom, const char* texte, const char* bulle) {
  auto* b = new QPushButton(QString::fromUtf8(texte), parent);
  b->setObjectName(QString::fromUtf8(nom));
  b->setToolTip(QString::fromUtf8(bulle));
  l->addWidget(b);
  return b;
}

}  // namespace

void TcommandesGraphe::construitPanneauAnimation() {
  panneau_ = new QWidget(&f_);
  panneau_->setObjectName(QStringLiteral("PanelAnimation"));
  auto* v = new QVBoxLayout(panneau_);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  auto* ligne = new QHBoxLayout;
  v->addLayout(ligne);
  connect(bouton(panneau_, ligne, "DebutBtn", "|<", "Premier graphe"), &QPushButton::clicked, this,
          &TcommandesGraphe::DebutBtnClick);
  connect(bouton(panneau_, ligne, "RetourRapideBtn", "<<", "Animation en décroissant"), &QPushButton::clicked,
          this, &TcommandesGraphe::RetourRapideBtnClick);
  connect(bouton(panneau_, ligne, "RetourBtn", "<", "Graphe précédent"), &QPushButton::clicked, this,
          &TcommandesGraphe::RetourBtnClick);
  connect(bouton(panneau_, ligne, "StopBtn", "Stop", "Arrêt de l'animation"), &QPushButton::clicked, this,
          &TcommandesGraphe::StopBtnClick);
  connect(bouton(panneau_, ligne, "AvanceBtn", ">", "Graphe suivant"), &QPushButton::clicked, this,
          &TcommandesGraphe::AvanceBtnClick);
  connect(bouton(panneau_, ligne, "AvanceRapideBtn", ">>", "Animation en croissant"), &QPushButton::clicked,
          this, &TcommandesGraphe::AvanceRapideBtnClick);
  connect(bouton(panneau_, ligne, "FinBtn", ">|", "Dernier graphe"), &QPushButton::clicked, this,
          &TcommandesGraphe::FinBtnClick);
  vitesse_ = new QSlider(Qt::Horizontal, panneau_);
  vitesse_->setObjectName(QStringLiteral("NbreTickBar"));
  vitesse_->setRange(1, VitesseMax);
  // Set before the connection below, so the starting value is not sent back to the animator.
  vitesse_->setValue(animateur.vitesse);
  vitesse_->setToolTip(QStringLiteral("Vitesse"));
  vitesse_->setMinimumWidth(90);
  vitesse_->setMaximumWidth(160);
  connect(vitesse_, &QSlider::valueChanged, this, [this](int p) { animateur.vitesse = p; });
  ligne->addWidget(vitesse_);
  optionsAnim_ = bouton(panneau_, ligne, "OptionsAnimBtn", "Options", "Paramétrage des paramètres !");
  connect(optionsAnim_, &QPushButton::clicked, this, [this] {
    // The play is stopped before the dialog opens; a modal dialog keeps the event loop running,
    // and the timer would otherwise go on changing the parameters being edited.
    StopBtnClick();
    if (dialogueAnimation && dialogueAnimation()) {
      // The slider lengths depend on the settings just accepted, so they are read again before
      // majGroupes applies them to the widgets.
      for (int i = 0; i < animateur.NbreParamAnim; ++i)
        if (paramAnimes[i]) animateur.maxCurseur[static_cast<std::size_t>(i)] = paramAnimes[i]->sliderMaxValue();
      majGroupes();
    }
  });
  connect(bouton(panneau_, ligne, "HelpAnimBtn", "Aide", "Aide"), &QPushButton::clicked, this, [] { AfficheAide(2); });
  ligne->addStretch(1);
  // The options and the time on a row of their own: the first row fits a
  // window 900 pixels wide, its speed slider whole.
  auto* ligneOptions = new QHBoxLayout;
  v->addLayout(ligneOptions);
  // Ties a check box to one of the animator's flags. The lambda keeps a reference to that flag,
  // not to the helper's parameter, so it stays valid after the helper returns for as long as
  // animateur lives.
  auto coche = [this, ligneOptions](const char* nom, const char* texte, bool& option) {
    auto* c = new QCheckBox(QString::fromUtf8(texte), panneau_);
    c->setObjectName(QString::fromUtf8(nom));
    ligneOptions->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this, &option](bool b) {
      option = b;
      // A changed option also asks for the image to be erased, so that earlier frames do not stay
      // under the new setting.
      animateur.effaceImage = true;
    });
    return c;
  };
  coche("BoucleCB", "Bouclage", animateur.boucle);
  coche("TraceCB", "Trace", animateur.trace);
  titreAnimCB_ = coche("TitreAnimCB", "Bandeau de valeurs", animateur.bandeau);
  lignePointCB_ = coche("LignePointCB", "Lignes figées", animateur.lignesFigees);
  // This is a second connection on the same signal. Qt calls slots in the order they were
  // connected, so animateur.bandeau is already up to date here.
  connect(titreAnimCB_, &QCheckBox::toggled, this, [this](bool b) {
    // The value banner: one framed text over graph 1 listing the animated constants.
    TgrapheKor& g = f_.coeur().G(1);
    auto it = std::find_if(g.Dessins.begin(), g.Dessins.end(),
                           [](const std::unique_ptr<Tdessin>& d) { return d->Identification == identAnimation; });
    if (!b && it != g.Dessins.end()) {
      // The annotation is owned by the list and destroyed by the erase below, so the graph's
      // pointer to it must be cleared first.
      if (g.DessinCourant == it->get()) g.DessinCourant = nullptr;
      g.Dessins.erase(it);
    } else if (b && it == g.Dessins.end()) {
      // Placed once graph 1 is drawn at its size: its scale then turns the
      // top middle of the view into the graph's coordinates.
      bandeauAPlacer_ = true;
    }
    // Unticking the box before the banner was placed also cancels the pending request.
    if (!b) bandeauAPlacer_ = false;
    f_.vue(1).invalide();
  });
  labelTemps_ = new QLabel(panneau_);
  labelTemps_->setObjectName(QStringLiteral("LabelTempsAnim"));
  ligneOptions->addWidget(labelTemps_);
  ligneOptions->addStretch(1);
  videoTrackBar_ = new QSlider(Qt::Horizontal, panneau_);
  videoTrackBar_->setObjectName(QStringLiteral("VideoTrackBar"));
  videoTrackBar_->hide();
  // valueChanged also fires when the code moves the slider, which is why the methods that set it
  // from the animator block its signals first.
  connect(videoTrackBar_, &QSlider::valueChanged, this, &TcommandesGraphe::VideoTrackBarChange);
  v->addWidget(videoTrackBar_);
  auto* groupes = new QHBoxLayout;
  v->addLayout(groupes);
  // All the groups are created once and hidden; majGroupes later shows those that have an animated
  // parameter. The index i links the group, its slider and the parameter.
  for (int i = 0; i < NbreParamAnimes; ++i) {
    auto* g = new QGroupBox(panneau_);
    g->setObjectName(QString::fromUtf8(nomsGroupes[i]));
    g->setToolTip(QStringLiteral("Double clic pour paramètrer"));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(2, 2, 2, 2);
    auto* s = new QSlider(Qt::Horizontal, g);
    s->setObjectName(QStringLiteral("TrackBar%1").arg(i));
    s->setRange(0, MaxCurseurDefaut);
    l->addWidget(s);
    g->hide();
    // A group box has no double click signal, so its events are filtered by this object.
    g->installEventFilter(this);
    connect(s, &QSlider::valueChanged, this, [this, i](int p) { AnimSliderChange(i, p); });
    groupes->addWidget(g);
    groupes_[static_cast<std::size_t>(i)] = g;
    curseurs_[static_cast<std::size_t>(i)] = s;
  }
  groupes->addStretch(1);
  panneau_->hide();
  // The panel goes to position 2 of the window's vertical layout, so it depends on what was
  // inserted there before. With another kind of layout it remains a child outside any layout.
  if (auto* l = qobject_cast<QVBoxLayout*>(f_.layout())) l->insertWidget(2, panneau_);
}

// Animation needs the modelling panel folded and a single graph. The two start methods check this,
// and the timer checks it again at each tick because the window can change during a play.
bool TcommandesGraphe::AnimationPermise() const {
  return !f_.panneauVisible() && f_.coeur().nbreGraphe == UnGr;
}

// ---- Choosing ---------------------------------------------------------------------------------

namespace {

// The frame of the current sample, scaled into the widget with its
// proportions kept.
class TimageVideoAnim : public QWidget {
public:
  explicit TimageVideoAnim(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageVideoAnim"));
    // With an Ignored policy the frame's size has no effect on the grid: the widget takes the room
    // it is given and the image adapts to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  }
  QImage image;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The background is painted first, so a null image leaves an empty area rather than the
    // previous frame.
    if (image.isNull()) return;
    // The image is fitted whole and centred. A 640 x 480 frame in a 400 x 400 widget becomes 400 x
    // 300 and starts at y = (400 - 300) / 2 = 50.
    const QSize taille = image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(cible, image);
  }
};

}  // namespace

// Hook that returns the frame of a clip at a given time. While it is empty, majImageVideo treats
// the page as having no video.
std::function<QImage(const std::string&, double)> TcommandesGraphe::imageVideo;

// isHidden looks at the widget's own state, so the answer stays true while a parent window is not
// on screen; isVisible would say false.
bool TcommandesGraphe::imageVideoAffichee() const { return imageVideo_ && !imageVideo_->isHidden(); }

// Shows, refreshes or hides the video frame according to the mode and the page. It can be called
// after any change of mode: outside the time mode it just removes the image.
void TcommandesGraphe::majImageVideo() {
  Tpage* p = PageCouranteOuRien();
  // The page is tested before it is used, and a positive nmes also guarantees a valid range for
  // the clamp further down.
  const bool video = animateur.mode == maTemps && p && p->nmes() > 0 && imageVideo && p->AcquisitionAVI();
  if (!video) {
    if (imageVideoAffichee()) {
      imageVideo_->hide();
      // FormPaint is called only when the image appears or disappears, since the graph's room
      // changes then; between two frames the widget alone is updated.
      f_.FormPaint();
    }
    return;
  }
  // Created at the first video page, in row 0, column 1 of the views' grid, then hidden and shown
  // again as needed.
  if (!imageVideo_) {
    QWidget* centre = f_.vue(2).parentWidget();
    auto* grille = centre ? qobject_cast<QGridLayout*>(centre->layout()) : nullptr;
    if (!grille) return;
    imageVideo_ = new TimageVideoAnim(centre);
    grille->addWidget(imageVideo_, 0, 1);
  }
  // The frame the current sample was measured on: the page's t = 0 is the
  // clip's origineTemps.
  const int i = std::clamp(p->NumeroAnim, 0, p->nmes() - 1);
  const double t = p->ValeurVar[0][static_cast<std::size_t>(i)];
  const std::string clip = p->NomFichierBitMap();
  auto* vue = static_cast<TimageVideoAnim*>(imageVideo_);
  // With origineTemps = 1.5 and a sample at t = 0.2 the frame asked for is at 1.7. Without a clip
  // name, or with a time that is not finite, a null image is stored and the area stays blank.
  vue->image = clip.empty() || !std::isfinite(t) ? QImage() : imageVideo(clip, p->origineTemps + t);
  if (imageVideo_->isHidden()) {
    imageVideo_->show();
    f_.FormPaint();
  }
  imageVideo_->update();
}

// Brings the panel and the graph back to the state without animation. The mode is reset before
// majImageVideo, which relies on it to hide the video frame. The graphs are not redrawn here:
// AnimationNoneClick does that.
void TcommandesGraphe::finAnimation() {
  timer_->stop();
  animateur.timerActif = false;
  animateur.mode = maAucune;
  panneau_->hide();
  videoTrackBar_->hide();
  f_.boutons().modele->setEnabled(true);
  if (animNone_) animNone_->setChecked(true);
  f_.coeur().G(1).avecAnimTemporelle = false;
  majImageVideo();
}

void TcommandesGraphe::AnimationNoneClick() {
  // Read before finAnimation, which sets the mode to maAucune; without it the test below could not
  // tell whether something was running.
  const bool actif = animateur.mode != maAucune;
  finAnimation();
  if (!actif || !PageCouranteOuRien()) return;
  for (int i = 1; i <= 3; ++i) redessine(i);
  // The constants the animation changed are seen by every window.
  NotifieMaj(MajValeur);
}

// Starts the time animation: mode and animator first, then the controls, then the first frame
// through DebutBtnClick. That last call comes at the end because it uses the slider's range and
// the graph's flags set here.
void TcommandesGraphe::AnimationTempsClick() {
  Tpage* p = PageCouranteOuRien();
  if (!p || !AnimationPermise()) {
    // A refused request changes nothing in the animator, so the "none" choice is checked again
    // only if no animation was in progress.
    if (animNone_) animNone_->setChecked(animateur.mode == maAucune);
    return;
  }
  animateur.mode = maTemps;
  animateur.InitAnimationTemps(*p);
  panneau_->show();
  f_.boutons().modele->setEnabled(false);
  timer_->stop();
  animateur.timerActif = false;
  // At least 1, so that a page without samples gives the slider the valid range 0 to 0.
  const int n = std::max(p->nmes(), 1);
  {
    // Changing the range or the value would call VideoTrackBarChange and draw a frame before the
    // graph is ready, so the signals are held until the end of this block.
    const QSignalBlocker bloque(videoTrackBar_);
    // Positions 0..n-1 are the samples: the last one is reachable.
    videoTrackBar_->setRange(0, n - 1);
    // The steps follow the number of samples: with 1000 they are 15 and 62, with 40 they are 1 and
    // 2. The lower limit of 1 keeps the keys working on short pages.
    videoTrackBar_->setSingleStep(std::max(n / 64, 1));
    videoTrackBar_->setPageStep(std::max(n / 16, 1));
    videoTrackBar_->setValue(0);
  }
  videoTrackBar_->show();
  labelTemps_->show();
  lignePointCB_->show();
  // The value banner and the parameter settings belong to the other mode, so their controls
  // disappear here; AnimationParamClick does the reverse.
  titreAnimCB_->hide();
  optionsAnim_->hide();
  for (QGroupBox* g : groupes_) g->hide();
  if (animTemps_) {
    animTemps_->setChecked(true);
    // The name comes from the quantity at codeTemps if that code is positive and the quantity
    // exists, otherwise from quantity 0, and finally falls back on "t".
    const std::string nomTemps = animateur.codeTemps > 0 && grandeurs[animateur.codeTemps]
                                     ? grandeurs[animateur.codeTemps]->nom
                                     : (NbreGrandeurs > 0 && grandeurs[0] ? grandeurs[0]->nom : std::string("t"));
    animTemps_->setText(enQt("Animation=f(" + nomTemps + ")"));
  }
  TgrapheKor& g = f_.coeur().G(1);
  g.superposePage = false;
  // Marks the curves as to be rebuilt; dessineAnimationTemps sees this flag and repaints the whole
  // graph before cutting the curves for the first frame.
  g.modif.set(gmXY);
  f_.vue(1).invalide();
  DebutBtnClick();
}

void TcommandesGraphe::AnimationParamClick() {
  // At least one experimental constant is needed, as there would be nothing to vary without it.
  if (!PageCouranteOuRien() || NbreConstExp < 1 || !AnimationPermise()) {
    if (animNone_) animNone_->setChecked(animateur.mode == maAucune);
    return;
  }
  // Computed before the mode is overwritten. Choosing the parameter mode again while it is active
  // keeps the current settings, unless a new document asked for a new preparation.
  const bool prepare = animateur.mode != maParam || animateur.InitManuelleAfaire;
  animateur.mode = maParam;
  if (animParam_) animParam_->setChecked(true);
  timer_->stop();
  animateur.timerActif = false;
  panneau_->show();
  f_.boutons().modele->setEnabled(false);
  labelTemps_->hide();
  videoTrackBar_->hide();
  lignePointCB_->hide();
  titreAnimCB_->show();
  // Without an installed dialog the Options button would do nothing, so it is hidden.
  optionsAnim_->setVisible(static_cast<bool>(dialogueAnimation));
  f_.coeur().G(1).avecAnimTemporelle = false;
  majImageVideo();
  if (prepare) {
    // InitAnimation tells whether the settings should be shown to the user. If the dialog is
    // missing or refused, the slider lengths it prepared are kept.
    const bool dialogue = animateur.InitAnimation();
    if (dialogue && dialogueAnimation && dialogueAnimation())
      for (int i = 0; i < animateur.NbreParamAnim; ++i)
        if (paramAnimes[i]) animateur.maxCurseur[static_cast<std::size_t>(i)] = paramAnimes[i]->sliderMaxValue();
  }
  majGroupes();
  for (int i = 1; i <= 3; ++i) redessine(i);
}

void TcommandesGraphe::majGroupes() {
  // setRange and setValue below emit valueChanged, which arrives in AnimSliderChange. This flag
  // makes it return at once, so refreshing the sliders does not change the parameters.
  majEnCours_ = true;
  for (int i = 0; i < NbreParamAnimes; ++i) {
    QGroupBox* g = groupes_[static_cast<std::size_t>(i)];
    const TparamAnimation* p = paramAnimes[i];
    // Groups past the number of animated parameters, or without a parameter, are hidden, so a
    // smaller choice leaves no old slider on screen.
    if (i >= animateur.NbreParamAnim || !p) {
      g->hide();
      continue;
    }
    g->setTitle(enQt(TitreParametre(*p, false)));
    QSlider* s = curseurs_[static_cast<std::size_t>(i)];
    s->setRange(0, animateur.maxCurseur[static_cast<std::size_t>(i)]);
    s->setSingleStep(animateur.maxCurseur[static_cast<std::size_t>(i)] / 8 + 1);
    s->setPageStep(animateur.maxCurseur[static_cast<std::size_t>(i)] / 32 + 1);
    // Set after the range, because a slider clamps its value to the range in force: a position of
    // 80 set under a maximum of 50 would become 50.
    s->setValue(animateur.position[static_cast<std::size_t>(i)]);
    s->setVisible(p->Active);
    // The group of the current parameter is highlighted; an empty style sheet gives the others
    // back their normal look.
    g->setStyleSheet(i == animateur.ParamAnimCourant ? QStringLiteral("QGroupBox { background: palette(highlight); }")
                                                     : QString());
    g->show();
  }
  majEnCours_ = false;
}

// ---- Frames ---------------------------------------------------------------------------------------

void TcommandesGraphe::dessineAnimationTemps() {
  Tpage* p = PageCouranteOuRien();
  if (!p) return;
  // Brings the page in line with the animator's time before changeAdresse and NumeroAnim are read
  // below.
  animateur.MajTempsAnimation(*p);
  TgrapheKor& g = f_.coeur().G(1);
  // The curves refer to the page's values, so when these have moved the curves must be rebuilt
  // before they are drawn again.
  if (p->changeAdresse) g.modif.set(gmValeurs);
  // Curves to build (first frame, page moved): the picture is drawn once
  // before they are cut.
  if ((g.modif.test(gmXY) || g.modif.test(gmValeurs) || g.modif.test(gmModele) || g.modif.test(gmPage) ||
       g.courbes.empty()) &&
      f_.vue(1).isVisible())
    f_.vue(1).repaint();
  // Set after the repaint above, so that the rebuilt picture is made before the graph is treated
  // as an animation frame.
  g.avecAnimTemporelle = true;
  // The curves of the page cut at the current sample (a frame of the
  // cached picture, drawn by the paint event).
  const int n = p->nmes();
  for (auto& c : g.courbes) {
    // Curves of other pages and curves of a model keep their full range; only the measured curves
    // of the current page follow the sample.
    if (c->Page != pageCourante || c->IndexModele != 0) continue;
    animateur.PlageCourbe(p->NumeroAnim, n, c->DebutC, c->finC);
    c->NumAnim = p->NumeroAnim;
    // The current sample is shown as a point; fixed lines keep the curve.
    c->trace.set(trPoint);
    if (animateur.lignesFigees) c->trace.set(trLigne);
  }
  if (NbreGrandeurs > 0 && grandeurs[0])
    labelTemps_->setText(enQt(grandeurs[0]->formatNomEtUnite(animateur.tempsCourant, false)));
  {
    // VideoTrackBarChange calls this method, so moving the slider with its signals active would
    // start the drawing again from inside itself.
    const QSignalBlocker bloque(videoTrackBar_);
    videoTrackBar_->setValue(p->NumeroAnim);
  }
  majImageVideo();
  f_.vue(1).invalide();
}

void TcommandesGraphe::dessineAnimationParam() {
  // The constants are applied to the modelling first; the two flags set next then make the graph
  // take up the new values and the model's values when it is painted.
  animateur.AppliqueAnimation(&f_.coeur().modelisation);
  TgrapheKor& g = f_.coeur().G(1);
  g.modif.set(gmValeurs);
  g.modif.set(gmValeurModele);
  for (int i = 0; i < animateur.NbreParamAnim; ++i)
    if (paramAnimes[i]) groupes_[static_cast<std::size_t>(i)]->setTitle(enQt(TitreParametre(*paramAnimes[i], true)));
  if (afficheValeursAnimees) afficheValeursAnimees();
  f_.vue(1).invalide();
}

// Answers a slider moved by the user or by PositionneCurseurAnimation. Touching a slider first
// makes its parameter the current one, as the animator changes the position of the current
// parameter.
void TcommandesGraphe::AnimSliderChange(int i, int position) {
  if (majEnCours_) return;
  animateur.ChoisitParametre(i);
  // If the animator did not accept this parameter, the position must not be applied to the one
  // that is still current.
  if (animateur.ParamAnimCourant != i) return;
  const bool change = animateur.ChangePosition(position);
  // Done even without a change: it moves the highlight and puts the slider back on the position
  // the animator really holds.
  majGroupes();
  if (change) dessineAnimationParam();
}

void TcommandesGraphe::PositionneCurseurAnimation(int k) {
  const int i = animateur.ParamAnimCourant;
  if (animateur.mode != maParam || i < 0 || i >= NbreParamAnimes) return;
  // Goes through the slider rather than the animator: valueChanged then runs AnimSliderChange,
  // which applies the position and draws. A value equal to the present one emits nothing.
  curseurs_[static_cast<std::size_t>(i)]->setValue(k);
}

// Draws the present frame again without advancing; does nothing when no animation is running.
void TcommandesGraphe::RedessineAnimation() {
  if (animateur.mode == maTemps)
    dessineAnimationTemps();
  else if (animateur.mode == maParam)
    dessineAnimationParam();
}

void TcommandesGraphe::VideoTrackBarChange(int position) {
  Tpage* p = PageCouranteOuRien();
  if (!p || animateur.mode != maTemps) return;
  // The slider gives a sample number, while the animator works with a time, so the position is
  // turned into the time of that sample before the frame is drawn.
  animateur.tempsCourant = Tanimateur::TempsPosition(p->ValeurVar[0], p->nmes(), position);
  dessineAnimationTemps();
  if (NbreGrandeurs > 0 && grandeurs[0])
    videoTrackBar_->setToolTip(enQt(grandeurs[0]->formatNomEtUnite(animateur.tempsCourant, false)));
}

// ---- Playing ----------------------------------------------------------------------------------------

namespace {
// Runs the drawing function of the active mode and nothing when the mode is maAucune, so the
// buttons need no test of their own.
void dessine(TmodeAnimation mode, const std::function<void()>& temps,
             const std::function<void()>& param) {
  if (mode == maTemps)
    temps();
  else if (mode == maParam)
    param();
}
}  // namespace

void TcommandesGraphe::DebutBtnClick() {
  timer_->stop();
  animateur.Premier();
  dessine(animateur.mode, [this] { dessineAnimationTemps(); }, [this] {
    // The sliders are refreshed before the frame, so that they show the positions the animator has
    // just taken.
    majGroupes();
    dessineAnimationParam();
  });
}

void TcommandesGraphe::FinBtnClick() {
  timer_->stop();
  animateur.Dernier();
  dessine(animateur.mode, [this] { dessineAnimationTemps(); }, [this] {
    majGroupes();
    dessineAnimationParam();
  });
}

void TcommandesGraphe::AvanceBtnClick() {
  timer_->stop();
  animateur.timerActif = false;
  animateur.avance = true;
  // The result tells whether there is a new frame to show; at the end of the run, without one,
  // nothing is redrawn.
  if (animateur.Suivante()) dessine(animateur.mode, [this] { dessineAnimationTemps(); }, [this] {
      majGroupes();
      dessineAnimationParam();
    });
}

void TcommandesGraphe::RetourBtnClick() {
  timer_->stop();
  animateur.timerActif = false;
  // The direction is recorded as well as the step, so the animator knows the last way the user
  // went.
  animateur.avance = false;
  if (animateur.Precedente()) dessine(animateur.mode, [this] { dessineAnimationTemps(); }, [this] {
      majGroupes();
      dessineAnimationParam();
    });
}

void TcommandesGraphe::AvanceRapideBtnClick() {
  // A fast play starts from the first frame, which is drawn at once. DebutBtnClick also stops the
  // timer, so it has to come before AvanceRapide and the start.
  DebutBtnClick();
  animateur.AvanceRapide();
  timer_->start(animateur.intervalle());
}

void TcommandesGraphe::RetourRapideBtnClick() {
  // The backward play mirrors this: it draws the last frame, then starts the timer from there.
  FinBtnClick();
  animateur.RetourRapide();
  timer_->start(animateur.intervalle());
}

void TcommandesGraphe::StopBtnClick() {
  timer_->stop();
  animateur.Stop();
}

void TcommandesGraphe::TimerAnimTimer() {
  // The timer is stopped during the drawing and restarted at the end, so ticks do not pile up
  // behind a slow frame. The interval is read again each time, which makes a moved speed slider
  // act from the next frame.
  timer_->stop();
  // The modelling panel unfolded or a second graph shown: no more animation.
  if (!AnimationPermise()) {
    AnimationNoneClick();
    return;
  }
  if (animateur.Tick())
    dessine(animateur.mode, [this] { dessineAnimationTemps(); }, [this] {
      majGroupes();
      dessineAnimationParam();
    });
  // When the tick has cleared timerActif, the timer is not started again and the play ends there.
  if (animateur.timerActif) timer_->start(animateur.intervalle());
}

void TcommandesGraphe::placeBandeau() {
  TgrapheKor& g = f_.coeur().G(1);
  // Until graph 1 is drawn and visible the method leaves the request pending, so it can be called
  // repeatedly; the text's position needs the graph's scale.
  if (!bandeauAPlacer_ || !titreAnimCB_->isChecked() || !g.grapheOK || !f_.vue(1).isVisible()) return;
  // Cleared before the redraw is requested below, so the next paint does not place a second
  // banner.
  bandeauAPlacer_ = false;
  // A banner may already be in the list; the identification keeps it unique.
  if (std::any_of(g.Dessins.begin(), g.Dessins.end(),
                  [](const std::unique_ptr<Tdessin>& d) { return d->Identification == identAnimation; }))
    return;
  auto d = std::make_unique<Tdessin>(&g);
  d->isTexte = true;
  d->hauteur = 6;
  d->avecCadre = true;
  d->isOpaque = true;
  d->Identification = identAnimation;
  d->longAnim = 0;
  d->iMonde = 1;
  d->pen.couleur = couleurPage[1];
  // Half the width and a twentieth of the height: in a view of 800 x 600 the point is (400, 30).
  d->SetUnPointInt(f_.vue(1).width() / 2, f_.vue(1).height() / 20);
  d->Texte = {TexteBandeau()};
  g.Dessins.push_back(std::move(d));
  f_.vue(1).invalide();
}

void TcommandesGraphe::majTexteAnimationTemps() {
  if (!animTemps_ || NbreVariab <= 0) return;
  if (const Tgrandeur* q = GrandeurDuSlot(indexVarTri)) animTemps_->setText(enQt("Animation=f(" + q->nom + ")"));
}

void TcommandesGraphe::WMKorMaj(int code) {
  if (code == MajGrandeur) majTexteAnimationTemps();
  if (code == MajFichier || code == MajNouveau) {
    // The parameters of the previous document no longer apply, so the next parameter animation
    // must be prepared afresh.
    animateur.InitManuelleAfaire = true;
    // finAnimation is used rather than AnimationNoneClick, so ending the animation sends no
    // further notification from inside this one. For an opened file the saved state is applied
    // afterwards, as it may start an animation itself.
    if (animateur.mode != maAucune) finAnimation();
    if (code == MajFichier) AppliqueEtat();
    return;
  }
  if (animateur.mode == maAucune) return;
  if (code == MajSupprPage || !PageCouranteOuRien()) {
    finAnimation();
  } else if (animateur.mode == maTemps && (code == MajPage || code == MajChangePage || code == MajAjoutPage)) {
    timer_->stop();
    animateur.timerActif = false;
    animateur.InitAnimationTemps(*PageCouranteOuRien());
    // The first frame is drawn after the current notification has returned. The mode is tested
    // again because the animation may have been ended in the meantime.
    QMetaObject::invokeMethod(this, [this] { if (animateur.mode == maTemps) DebutBtnClick(); }, Qt::QueuedConnection);
  }
}

void TcommandesGraphe::RemplitEtat() {
  TetatFenetreGraphe& e = f_.coeur().etat;
  e.animation = animateur.mode == maTemps ? animTemporelle : animateur.mode == maParam ? animManuelle : animAucune;
  e.NbreParamAnim = animateur.NbreParamAnim;
  e.nbreTick = animateur.vitesse;
  e.lignePoint = lignePointCB_->isChecked();
  e.titreAnim = titreAnimCB_->isChecked();
  // The placement is the frame's (the sub-window of the main window).
  const QWidget& cadre = f_.parentWidget() ? *f_.parentWidget() : f_;
  // 2 stands for maximised, 1 for minimised and 0 for normal; AppliqueEtat reads the same codes.
  e.etatFenetre = cadre.isMaximized() ? 2 : cadre.isMinimized() ? 1 : 0;
  // For a maximised or minimised frame this saves the size it would be restored to. The present
  // geometry serves when Qt has no valid normal one.
  const QRect r = cadre.normalGeometry().isValid() ? cadre.normalGeometry() : cadre.geometry();
  e.haut = r.top();
  e.gauche = r.left();
  e.largeur = r.width();
  e.hauteur = r.height();
}

void TcommandesGraphe::AppliqueEtat() {
  const TetatFenetreGraphe& e = f_.coeur().etat;
  majTexteAnimationTemps();
  // A speed outside 1 to VitesseMax is ignored and the present one kept. Setting the slider also
  // updates the animator through valueChanged.
  if (e.nbreTick >= 1 && e.nbreTick <= VitesseMax) vitesse_->setValue(e.nbreTick);
  // Changing the boxes emits toggled, so the animator's flags follow, and ticking the banner also
  // requests its placement.
  lignePointCB_->setChecked(e.lignePoint);
  titreAnimCB_->setChecked(e.titreAnim);
  if (e.placementLu && e.largeur > 0 && e.hauteur > 0) {
    QWidget& cadre = f_.parentWidget() ? *f_.parentWidget() : f_;
    // The frame goes back to normal before it receives its geometry, and is maximised or minimised
    // only afterwards, so that restoring it later gives the saved size.
    if (e.etatFenetre == 0 && (cadre.isMaximized() || cadre.isMinimized())) cadre.showNormal();
    cadre.setGeometry(e.gauche, e.haut, e.largeur, e.hauteur);
    if (e.etatFenetre == 2) cadre.showMaximized();
    else if (e.etatFenetre == 1) cadre.showMinimized();
  }
  if (e.animation == animAucune) return;
  // The animation starts once the document's graphs are drawn.
  const TanimationEtat mode = e.animation;
  // The mode and the count are copied because the queued call runs later, when the state that e
  // refers to may have changed.
  const int n = e.NbreParamAnim;
  QMetaObject::invokeMethod(
      this,
      [this, mode, n] {
        // The document was saved animating, its modelling panel folded.
        if (f_.panneauVisible()) f_.AffichePanelModele(false);
        if (mode == animTemporelle && animTemps_) {
          animTemps_->setChecked(true);
          AnimationTempsClick();
        } else if (mode == animManuelle && animParam_) {
          // The saved number is set before AnimationParamClick, which prepares the parameters; a
          // count of zero leaves the animator's own number.
          if (n > 0) animateur.NbreParamAnim = n;
          animParam_->setChecked(true);
          AnimationParamClick();
        }
      },
      Qt::QueuedConnection);
}
