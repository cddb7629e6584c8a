/*
 * Builds a window that shows one curve's title and five computed values, and lets the user adjust
 * smoothing, derivative, spline and text settings. Ouvre copies the chosen curve into coeur and
 * has MaJ recompute; active then loads the controls and affiche fills the title and the table. A
 * change in a control goes through one shared wrapper to coeur, after which MaJ and affiche run
 * again. Rafraichit repeats the copy and the recomputation for a visible window. The flag
 * chargement_ separates values loaded by the code from values entered by the user.
 */
#include "graphwindow/ui/propcourbeform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/filtres.h"
#include "numeric/systeme.h"

// The signals are connected last, after the ranges are set. A new spin box holds 0, so setRange(8,
// 128) moves it to 8 and emits valueChanged; connected earlier, that would reach coeur as if the
// user had typed it.
TPropCourbeForm::TPropCourbeForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("PropCourbeForm"));
  setWindowTitle(QStringLiteral("Information"));
  auto* vbox = new QVBoxLayout(this);
  CourbeEdit = new QLineEdit(this);
  CourbeEdit->setObjectName(QStringLiteral("CourbeEdit"));
  CourbeEdit->setReadOnly(true);
  vbox->addWidget(CourbeEdit);
  Grid = new QTableWidget(5, 2, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->horizontalHeader()->setStretchLastSection(true);
  // Both cells of each row get an item here because affiche writes through Grid->item(r, 1)
  // without a null test.
  for (int r = 0; r < 5; ++r) {
    Grid->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(TpropCourbe::titresLignes[r])));
    Grid->setItem(r, 1, new QTableWidgetItem);
  }
  // Leaves room for the five rows plus 6 pixels: with a default row of 30 pixels the minimum is
  // 156.
  Grid->setMinimumHeight(5 * Grid->verticalHeader()->defaultSectionSize() + 6);
  vbox->addWidget(Grid);

  LissageGB = new QGroupBox(QStringLiteral("Lissage"), this);
  auto* fl = new QFormLayout(LissageGB);
  OrdreLissageSE = new QSpinBox(LissageGB);
  OrdreLissageSE->setObjectName(QStringLiteral("OrdreLissageSE"));
  OrdreLissageSE->setRange(1, 32);
  fl->addRow(QStringLiteral("Nombre de points"), OrdreLissageSE);
  vbox->addWidget(LissageGB);

  DeriveGB = new QGroupBox(QStringLiteral("Méthode de calcul de la dérivée"), this);
  auto* vd = new QVBoxLayout(DeriveGB);
  auto* nbre = new QHBoxLayout;
  nbre->addWidget(new QLabel(QStringLiteral("Nombre de points"), DeriveGB));
  NbreEdit = new QLineEdit(DeriveGB);
  NbreEdit->setObjectName(QStringLiteral("NbreEdit"));
  // The count is changed by the two arrow buttons; this field just mirrors NbreDerivee.
  NbreEdit->setReadOnly(true);
  NbreEdit->setMaximumWidth(40);
  nbre->addWidget(NbreEdit);
  auto* haut = new QToolButton(DeriveGB);
  haut->setObjectName(QStringLiteral("NbreHautBtn"));
  haut->setArrowType(Qt::UpArrow);
  auto* bas = new QToolButton(DeriveGB);
  bas->setObjectName(QStringLiteral("NbreBasBtn"));
  bas->setArrowType(Qt::DownArrow);
  nbre->addWidget(haut);
  nbre->addWidget(bas);
  nbre->addStretch(1);
  vd->addLayout(nbre);
  auto* degre = new QGroupBox(QStringLiteral("Type de lissage"), DeriveGB);
  auto* hd = new QHBoxLayout(degre);
  DegreRG = new QButtonGroup(this);
  // The buttons take ids 0, 1 and 2 in list order. DegreChange receives that id, while
  // DegreDerivee counts from 1, so reordering the list would change which degree each button
  // selects.
  int i = 0;
  for (const char* t : {"&Affine", "&Parabolique", "&Cubique"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), degre);
    DegreRG->addButton(r, i++);
    hd->addWidget(r);
  }
  vd->addWidget(degre);
  ExtrapoleDerCB = new QCheckBox(QStringLiteral("Calcul de la dérivée aux points extrêmes"), DeriveGB);
  ExtrapoleDerCB->setObjectName(QStringLiteral("ExtrapoleDerCB"));
  vd->addWidget(ExtrapoleDerCB);
  vbox->addWidget(DeriveGB);

  SplineGB = new QGroupBox(QStringLiteral("Lissage par une B-spline"), this);
  auto* fs = new QFormLayout(SplineGB);
  OrdreSplineSE = new QSpinBox(SplineGB);
  OrdreSplineSE->setObjectName(QStringLiteral("OrdreSplineSE"));
  OrdreSplineSE->setRange(3, 7);
  fs->addRow(QStringLiteral("Ordre de lissage"), OrdreSplineSE);
  vbox->addWidget(SplineGB);

  TexteGB = new QGroupBox(QStringLiteral("Variable texte"), this);
  auto* ft = new QFormLayout(TexteGB);
  SpinEditHauteur = new QSpinBox(TexteGB);
  SpinEditHauteur->setObjectName(QStringLiteral("SpinEditHauteur"));
  SpinEditHauteur->setRange(1, 8);
  ft->addRow(QStringLiteral("Taille du texte "), SpinEditHauteur);
  NbreSE = new QSpinBox(TexteGB);
  NbreSE->setObjectName(QStringLiteral("NbreSE"));
  NbreSE->setRange(8, 128);
  ft->addRow(QStringLiteral("Nombre maxi à afficher"), NbreSE);
  vbox->addWidget(TexteGB);

  auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
  fermer->setObjectName(QStringLiteral("ExitBtn"));
  vbox->addWidget(fermer, 0, Qt::AlignRight);
  connect(fermer, &QPushButton::clicked, this, &QWidget::hide);

  // Wraps a handler with the steps common to the controls. It ignores signals raised while active
  // loads values, runs f, then rewrites the derivative count, recomputes and redisplays. The inner
  // lambda copies f because it is called long after this constructor has returned, and its
  // variadic parameter accepts the int or bool each signal carries.
  auto garde = [this](auto&& f) {
    return [this, f](auto... v) {
      if (chargement_) return;
      f(v...);
      NbreEdit->setText(QString::number(NbreDerivee));
      coeur.MaJ();
      affiche();
    };
  };
  connect(OrdreLissageSE, &QSpinBox::valueChanged, this, garde([this](int v) { coeur.OrdreLissageChange(v); }));
  connect(haut, &QToolButton::clicked, this, garde([this](bool) { coeur.NbreHaut(); }));
  connect(bas, &QToolButton::clicked, this, garde([this](bool) { coeur.NbreBas(); }));
  // idClicked answers clicks alone, whereas the toggled and valueChanged signals used by the other
  // inputs also fire when the code sets a value, and so depend on chargement_.
  connect(DegreRG, &QButtonGroup::idClicked, this, garde([this](int id) { coeur.DegreChange(id); }));
  connect(ExtrapoleDerCB, &QCheckBox::toggled, this, garde([this](bool b) { coeur.ExtrapoleChange(b); }));
  // The spline order also affects the drawn curve, so the graph is marked gmXY before it is
  // redrawn. Both tests matter: Agraphe may not be set yet, and calling an empty std::function
  // throws.
  connect(OrdreSplineSE, &QSpinBox::valueChanged, this, garde([this](int v) {
    coeur.OrdreSplineChange(v);
    if (coeur.Agraphe) coeur.Agraphe->modif.set(gmXY);
    if (redessineGraphe) redessineGraphe();
  }));
  connect(SpinEditHauteur, &QSpinBox::valueChanged, this, garde([this](int v) { coeur.HauteurTexteChange(v); }));
  connect(NbreSE, &QSpinBox::valueChanged, this, garde([this](int v) { coeur.NbreTexteChange(v); }));
}

// Loads the controls from the settings. chargement_ stays true throughout, otherwise each setValue
// or setChecked that alters a control would be sent back to coeur and trigger a recomputation.
// FormActivate comes before the visibility flags are read.
void TPropCourbeForm::active() {
  chargement_ = true;
  coeur.FormActivate();
  SpinEditHauteur->setValue(TailleTexteGraphe);
  ExtrapoleDerCB->setChecked(ExtrapoleDerivee);
  NbreSE->setValue(NbreTexte);
  // A spin box clamps what it is given: an OrdreFiltrage of 40 would show as 32, and the blocked
  // signal keeps that 32 from being written back.
  OrdreLissageSE->setValue(OrdreFiltrage);
  OrdreSplineSE->setValue(OrdreLissage);
  NbreEdit->setText(QString::number(NbreDerivee));
  // Turns a degree into a button id: 2 gives id 1, Parabolique, and an out-of-range 5 is clamped
  // to 3 and gives id 2, Cubique.
  if (QAbstractButton* b = DegreRG->button(std::clamp(DegreDerivee, 1, 3) - 1)) b->setChecked(true);
  SplineGB->setVisible(coeur.splineVisible);
  LissageGB->setVisible(coeur.lissageVisible);
  TexteGB->setVisible(coeur.texteVisible);
  DeriveGB->setVisible(coeur.deriveVisible);
  chargement_ = false;
  // Resized after the sections are shown or hidden, so that the window fits those that remain.
  adjustSize();
}

void TPropCourbeForm::affiche() {
  CourbeEdit->setText(QString::fromStdString(coeur.titre));
  // The palette is copied and put back with just the text colour changed, so the title takes the
  // curve's colour and the other colours are kept.
  QPalette p = CourbeEdit->palette();
  p.setColor(QPalette::Text, TsurfacePainter::VersQColor(coeur.Acourbe.couleur));
  CourbeEdit->setPalette(p);
  for (int r = 0; r < 5; ++r)
    Grid->item(r, 1)->setText(QString::fromStdString(coeur.valeurs[static_cast<std::size_t>(r)]));
}

// Keeps a pointer to g, which Rafraichit and the spline handler use later, so the graph must
// outlive its use here. The graph and the curve are set before MaJ, which computes what affiche
// then displays.
void TPropCourbeForm::Ouvre(TgrapheKor& g, int s, bool tangenteEnCours) {
  slot_ = s;
  coeur.Agraphe = &g;
  coeur.tangenteEnCours = tangenteEnCours;
  coeur.Acourbe = g.coordonnee[static_cast<std::size_t>(std::clamp(s, 1, MaxOrdonnees))];
  coeur.MaJ();
  active();
  affiche();
  show();
  raise();
}

void TPropCourbeForm::Rafraichit() {
  if (!isVisible() || !coeur.Agraphe) return;
  TgrapheKor& g = *coeur.Agraphe;
  // Brings the slot back into range when ordinates were removed: slot 4 with two ordinates becomes
  // 2. The inner max keeps the upper bound at 1 or more when there are none, since std::clamp
  // needs its bounds in order.
  slot_ = std::clamp(slot_, 1, std::max(1, std::min(g.NbreOrdonnee, MaxOrdonnees)));
  coeur.Acourbe = g.coordonnee[static_cast<std::size_t>(slot_)];
  coeur.MaJ();
  affiche();
}
