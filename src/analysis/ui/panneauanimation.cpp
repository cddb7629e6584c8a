/*
 * Drives the animated constants through slider positions: the step buttons, the timer and the
 * user's drag all change a slider, whose valueChanged signal leads to curseurChange. That method
 * converts the position to a value, stores it in coeur_.paramAnim, hands the list to
 * AppliqueAnimation and emits applique. Playing is a single-shot timer armed again after each step
 * while its "actif" property is true. courant_ picks the slider that steps act on, and miseAJour_
 * silences curseurChange and the bandeau signal while Initialise fills the widgets.
 */
#include "analysis/ui/panneauanimation.h"

#include <QCheckBox>
#include <QEvent>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/grapheFFT.h"
#include "graph/ui/animparamdlg.h"
#include "numeric/hooks.h"

TpanneauAnimFFT::TpanneauAnimFFT(TgrapheFFT& coeur, QWidget* parent) : QWidget(parent), coeur_(coeur) {
  setObjectName(QStringLiteral("PanelAnimation"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  // All the boxes are made once and start hidden; Initialise shows as many as there are
  // parameters, so the list can change length without rebuilding the panel.
  for (int k = 0; k < MaxParamAnimFFT; ++k) {
    auto* b = new QGroupBox(this);
    b->setObjectName(QStringLiteral("GroupBoxAnim%1").arg(k));
    b->setToolTip(QStringLiteral("Double clic pour paramètrer"));
    // A click selects the box's parameter, a double click opens the dialog.
    b->installEventFilter(this);
    auto* l = new QVBoxLayout(b);
    l->setContentsMargins(2, 2, 2, 2);
    auto* s = new QSlider(Qt::Horizontal, b);
    s->setRange(0, CurseurAnimDefaut);
    l->addWidget(s);
    connect(s, &QSlider::valueChanged, this, [this, k](int pos) { curseurChange(k, pos); });
    boites_[static_cast<std::size_t>(k)] = b;
    curseurs_[static_cast<std::size_t>(k)] = s;
    v->addWidget(b);
    b->hide();
  }
  auto* g = new QGridLayout;
  auto bouton = [this, g](const QString& texte, const QString& bulle, int r, int c, auto f) {
    auto* b = new QPushButton(texte, this);
    b->setToolTip(bulle);
    connect(b, &QPushButton::clicked, this, f);
    g->addWidget(b, r, c);
  };
  bouton(QStringLiteral("|<"), QStringLiteral("Premier graphe"), 0, 0, [this] { Arrete(); Premier(); });
  bouton(QStringLiteral("<"), QStringLiteral("Graphe précédent"), 0, 1, [this] { Arrete(); Precedente(); });
  bouton(QStringLiteral(">"), QStringLiteral("Graphe suivant"), 0, 2, [this] { Arrete(); Suivante(); });
  bouton(QStringLiteral(">|"), QStringLiteral("Dernier graphe"), 0, 3, [this] { Arrete(); Dernier(); });
  bouton(QStringLiteral("<<"), QStringLiteral("Animation avec décroissance du paramètre"), 1, 0, [this] {
    Dernier();
    Demarre(false);
  });
  bouton(QStringLiteral("Stop"), QStringLiteral("Arrêt de l'animation"), 1, 1, [this] { Arrete(); });
  bouton(QStringLiteral(">>"), QStringLiteral("Animation avec croissance du paramètre"), 1, 2, [this] {
    Premier();
    Demarre(true);
  });
  options_ = new QPushButton(QStringLiteral("Options"), this);
  options_->setObjectName(QStringLiteral("OptionsAnimBtn"));
  options_->setToolTip(QStringLiteral("Paramétrage des paramètres !"));
  connect(options_, &QPushButton::clicked, this, [this] { OptionsAnimBtnClick(); });
  g->addWidget(options_, 2, 0, 1, 2);
  aide_ = new QPushButton(QStringLiteral("Aide"), this);
  aide_->setObjectName(QStringLiteral("HelpAnimBtn"));
  connect(aide_, &QPushButton::clicked, this, [] { AfficheAide(aideAnimationFourier); });
  g->addWidget(aide_, 2, 2, 1, 2);
  v->addLayout(g);
  bouclage_ = new QCheckBox(QStringLiteral("Bouclage"), this);
  bouclage_->setObjectName(QStringLiteral("BoucleCB"));
  bouclage_->setToolTip(QStringLiteral("Animation en continu"));
  v->addWidget(bouclage_);
  vitesse_ = new QSlider(Qt::Horizontal, this);
  vitesse_->setObjectName(QStringLiteral("NbreTickBar"));
  vitesse_->setRange(1, 18);
  vitesse_->setValue(coeur_.vitesseAnim);
  vitesse_->setToolTip(QStringLiteral("Vitesse de l'animation"));
  connect(vitesse_, &QSlider::valueChanged, this, [this](int x) { coeur_.vitesseAnim = x; });
  v->addWidget(vitesse_);
  bandeau_ = new QCheckBox(QStringLiteral("Bandeau de valeurs"), this);
  bandeau_->setObjectName(QStringLiteral("TitreAnimCB"));
  bandeau_->setToolTip(QStringLiteral("Bandeau de valeurs des paramètres sur le graphe"));
  bandeau_->setChecked(coeur_.bandeau);
  connect(bandeau_, &QCheckBox::toggled, this, [this](bool b) {
    if (!miseAJour_) emit bandeau(b);
  });
  v->addWidget(bandeau_);
  v->addStretch(1);
  timer_ = new QTimer(this);
  // Single shot: the next tick is armed once the step and the slots it calls directly are done, so
  // a slow recomputation stretches the run instead of piling up ticks. The interval is read again
  // each time, so a speed change acts from the next tick.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    pas(avance_);
    if (timer_->property("actif").toBool()) timer_->start(IntervalleAnimation(vitesse_->value()));
  });
}

// With depuisDocument true, the && skips InitAnimation and the result is false. miseAJour_ must be
// set before the first setter: changing a maximum or a value can emit valueChanged, and
// curseurChange would then write half-prepared positions back into the parameters.
bool TpanneauAnimFFT::Initialise(bool depuisDocument) {
  miseAJour_ = true;
  const bool valide = !depuisDocument && InitAnimation(coeur_.paramAnim);
  const std::size_t n = std::min<std::size_t>(coeur_.paramAnim.size(), MaxParamAnimFFT);
  for (std::size_t k = 0; k < boites_.size(); ++k) {
    boites_[k]->setVisible(k < n);
    if (k >= n) continue;
    const TcurseurAnimation c = CurseurAnimation(coeur_.paramAnim[k]);
    QSlider* s = curseurs_[k];
    // The maximum goes before the value because a slider clamps: with a maximum still at 100, a
    // position of 150 would be cut to 100.
    s->setMaximum(c.maxi);
    s->setSingleStep(c.pas);
    s->setPageStep(c.page);
    s->setValue(c.position);
    s->setVisible(c.visible);
    boites_[k]->setFixedHeight(c.hauteur);
  }
  vitesse_->setValue(coeur_.vitesseAnim);
  bandeau_->setChecked(coeur_.bandeau);
  majBoites(',');
  courant_ = ParamCourantValide(coeur_.paramAnim, courant_);
  selectionne(courant_);
  miseAJour_ = false;
  return valide;
}

// Goes through curseurChange, so nothing is emitted when the constant already holds the slider's
// value.
void TpanneauAnimFFT::AppliqueCourant() {
  if (courant_ < static_cast<int>(coeur_.paramAnim.size()))
    curseurChange(courant_, curseurs_[static_cast<std::size_t>(courant_)]->value());
}

void TpanneauAnimFFT::majBoites(char sep) {
  for (std::size_t k = 0; k < coeur_.paramAnim.size() && k < boites_.size(); ++k)
    boites_[k]->setTitle(QString::fromStdString(TitreParamAnim(coeur_.paramAnim[k], sep)));
}

// A refused index leaves the earlier selection and its highlight in place.
void TpanneauAnimFFT::selectionne(int k) {
  if (!ParamSelectionnable(coeur_.paramAnim, k)) return;
  courant_ = k;
  for (std::size_t i = 0; i < boites_.size(); ++i)
    boites_[i]->setStyleSheet(static_cast<int>(i) == k ? QStringLiteral("QGroupBox { background: palette(highlight); }")
                                                       : QString());
}

void TpanneauAnimFFT::curseurChange(int k, int position) {
  if (miseAJour_ || k >= static_cast<int>(coeur_.paramAnim.size())) return;
  selectionne(k);
  TparamAnimFourier& p = coeur_.paramAnim[static_cast<std::size_t>(k)];
  const double v = ValeurCurseurAnim(p, position);
  // Positions that convert to the value already held stop here, which spares a recomputation. Past
  // this point the order matters: the value is stored before AppliqueAnimation gets the list, and
  // the signal goes last so that its receivers see the new state.
  if (v == p.valeur) return;
  p.valeur = v;
  AppliqueAnimation(coeur_.paramAnim);
  majBoites(';');
  emit applique();
}

bool TpanneauAnimFFT::eventFilter(QObject* objet, QEvent* e) {
  const auto* it = std::find(boites_.begin(), boites_.end(), objet);
  if (it != boites_.end()) {
    const int k = static_cast<int>(it - boites_.begin());
    // Qt sends a press before the double click, so the clicked box has already been through
    // selectionne when the dialog opens.
    if (e->type() == QEvent::MouseButtonDblClick) {
      OptionsAnimBtnClick();
      return true;
    }
    if (e->type() == QEvent::MouseButtonPress) selectionne(k);
  }
  return QWidget::eventFilter(objet, e);
}

bool TpanneauAnimFFT::OptionsAnimBtnClick() {
  Arrete();
  std::vector<TparamAnimFourier>& params = coeur_.paramAnim;
  if (params.empty()) return false;
  // The dialog works on the copy a through raw pointers, so a must not be resized once pointeurs
  // is filled, and both must outlive d. Cancelling leaves params untouched because
  // DeParamAnimation runs after acceptance.
  std::vector<TparamAnimation> a = VersParamAnimation(params);
  std::vector<TparamAnimation*> pointeurs;
  for (TparamAnimation& x : a) pointeurs.push_back(&x);
  TAnimParamDlg d(this);
  d.coeur.params = pointeurs.data();
  d.coeur.NbreParamAnim = static_cast<int>(pointeurs.size());
  if (d.exec() != QDialog::Accepted) return false;
  DeParamAnimation(a, params);
  courant_ = ParamCourantValide(params, courant_);
  Initialise(true);
  return true;
}

void TpanneauAnimFFT::Suivante() { pas(true); }

void TpanneauAnimFFT::Precedente() { pas(false); }

void TpanneauAnimFFT::pas(bool avance) {
  QSlider* s = curseurs_[static_cast<std::size_t>(courant_)];
  const int suivant = PasAnimation(s->value(), s->maximum(), avance, bouclage_->isChecked());
  // A negative result means there is no further step; clearing "actif" then keeps the timeout
  // handler from arming the timer again.
  if (suivant >= 0) s->setValue(suivant);
  else timer_->setProperty("actif", false);
}

// A slider already at 0 emits no valueChanged, so no recomputation follows.
void TpanneauAnimFFT::Premier() { curseurs_[static_cast<std::size_t>(courant_)]->setValue(0); }

void TpanneauAnimFFT::Dernier() {
  QSlider* s = curseurs_[static_cast<std::size_t>(courant_)];
  s->setValue(s->maximum());
}

// The first step comes one interval later. Starting a running timer replaces its pending tick, so
// a second call changes direction without leaving two runs going.
void TpanneauAnimFFT::Demarre(bool avance) {
  avance_ = avance;
  timer_->setProperty("actif", true);
  timer_->start(IntervalleAnimation(vitesse_->value()));
}

// Both lines are needed: stop cancels the pending tick, and the cleared property keeps the timeout
// handler from starting a new one if this is called during its own step.
void TpanneauAnimFFT::Arrete() {
  timer_->setProperty("actif", false);
  timer_->stop();
}
