/*
 * Shows 3D curves in a widget that paints itself below its tool bar, and lets the user choose
 * which quantities go on the three axes. The window owns the view model vue_ and the dialog refers
 * to that same object, so on OK the dialog passes its choice to the model and the window has just
 * to repaint. Screen, picture and printer all go through Dessine, after VerifCoordonnees when
 * vue_.modification is set; its verdict is kept in coordonneesValides. Mouse and wheel events act
 * on the model and then ask for a repaint.
 */
#include "analysis/ui/fenetre3d.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

namespace {

// The colour values hold blue in the high byte and red in the low one: 0xFF0000 is "Bleu" and
// 0x0000FF is "Rouge". An entry copied from an RGB notation must have those two bytes swapped. The
// first entry also serves as the fallback in showEvent.
struct TcouleurNommee {
  const char* nom;
  TCouleur c;
};
const TcouleurNommee couleursStandard[] = {
    {"Noir", clBlack}, {"Bleu", 0xFF0000}, {"Rouge", 0x0000FF}, {"Vert", 0x008000},
    {"Fuchsia", 0xFF00FF}, {"Marine", 0x800000}, {"Marron", clMaroon}, {"Olive", 0x008080},
    {"Violet", 0x800080}, {"Sarcelle", 0x808000}, {"Gris", 0x808080},
};
}  // namespace

// ---- Coordinates dialog ----------------------------------------------------------------------------

TFcoordonnees3D::TFcoordonnees3D(Tvue3D& vue, QWidget* parent) : QDialog(parent), coordonnees(vue), vue_(vue) {
  setObjectName("Fcoordonnees3D");
  setWindowTitle("Coordonnées du graphe");
  auto* v = new QVBoxLayout(this);
  // Builds one axis group and adds it to the dialog. The combo box pointer is taken by reference
  // so that the member itself is filled, and the row is returned so that the depth axis can append
  // its "Paramètres" box.
  auto groupe = [&](const char* titre, QComboBox*& liste, const char* aideZero) {
    auto* g = new QGroupBox(titre, this);
    auto* h = new QHBoxLayout(g);
    liste = new QComboBox(g);
    liste->setToolTip("Cliquer sur la flèche pour choisir la coordonnée");
    h->addWidget(liste, 1);
    auto* zero = new QCheckBox("Zéro inclus", g);
    zero->setToolTip(aideZero);
    zero->setChecked(true);
    zero->setEnabled(false);  // the box always holds the origin
    h->addWidget(zero);
    v->addWidget(g);
    return h;
  };
  groupe("Abscisse", ListeX, "Inclure le zéro sur l'axe horizontal");
  groupe("Cote verticale", ListeZ, "Inclure le zéro sur la cote");
  QHBoxLayout* hy = groupe("Ordonnée (en profondeur)", ListeY, "Inclure le zéro sur l'axe");
  YParamCB = new QCheckBox("Paramètres", this);
  hy->addWidget(YParamCB);
  // clicked reacts to the user but not to setChecked, so the setChecked in showEvent does not run
  // ClicYParam.
  connect(YParamCB, &QCheckBox::clicked, this, [this](bool b) {
    coordonnees.ClicYParam(b);
    remplitY();
  });
  auto* options = new QGroupBox("Options ligne", this);
  auto* f = new QFormLayout(options);
  CouleurCombo = new QComboBox(options);
  // The colour travels as an unsigned int in the item data. showEvent searches for it and accept
  // reads it back in that same type, so the three places must agree.
  for (const auto& c : couleursStandard) CouleurCombo->addItem(c.nom, static_cast<uint>(c.c));
  f->addRow(CouleurCombo);
  WidthEcranSE = new QSpinBox(options);
  WidthEcranSE->setRange(1, 5);
  WidthEcranSE->setReadOnly(false);
  WidthEcranSE->setKeyboardTracking(false);
  // Making the inner edit read-only blocks typing while the arrows still step the value, since the
  // spin box itself is not read-only.
  WidthEcranSE->findChild<QLineEdit*>()->setReadOnly(true);
  f->addRow("Epaisseur des traits", WidthEcranSE);
  v->addWidget(options);
  v->addWidget(BoutonsDialogue(this, {.ok = QStringLiteral("OK"), .abandon = QStringLiteral("Annuler")}));
}

// Fills the depth list from the dialog's core and selects the view's current name. When that name
// is absent findText gives -1, and the combo box is left without a selection.
void TFcoordonnees3D::remplitY() {
  ListeY->clear();
  for (const auto& n : coordonnees.ListeY()) ListeY->addItem(enQt(n));
  ListeY->setCurrentIndex(ListeY->findText(enQt(vue_.nomY)));
}

// Reloads every control from the model each time the dialog is shown, because the window keeps one
// dialog and reopens it. YParam is handed over before Activation and read back after it, so the
// check box follows whatever Activation left there.
void TFcoordonnees3D::showEvent(QShowEvent* e) {
  coordonnees.YParam = YParamCB->isChecked();
  coordonnees.Activation();
  // A width outside the spin box's range is brought to its nearest end: 8 shows as 5, and OK then
  // stores 5.
  WidthEcranSE->setValue(std::clamp(WidthEcran, 1, 5));
  YParamCB->setChecked(coordonnees.YParam);
  YParamCB->setEnabled(coordonnees.YParamActif);
  for (QComboBox* l : {ListeX, ListeZ}) {
    l->clear();
    for (const auto& n : coordonnees.ListeVar) l->addItem(enQt(n));
  }
  ListeX->setCurrentIndex(ListeX->findText(enQt(vue_.nomX)));
  ListeZ->setCurrentIndex(ListeZ->findText(enQt(vue_.nomZ)));
  remplitY();
  const int c = CouleurCombo->findData(static_cast<uint>(vue_.couleur));
  // A colour missing from the standard list gives -1, turned here into index 0, "Noir". Pressing
  // OK then passes black on in place of the former colour.
  CouleurCombo->setCurrentIndex(std::max(c, 0));
  QDialog::showEvent(e);
}

// The choices are handed over before the base class closes the dialog, so when exec returns in the
// window the model has received them and a repaint is enough. A list without a selection passes an
// empty name.
void TFcoordonnees3D::accept() {
  FixeWidthEcran(WidthEcranSE->value());
  coordonnees.OK(ListeX->currentText().toStdString(), ListeY->currentText().toStdString(),
                 ListeZ->currentText().toStdString(), static_cast<TCouleur>(CouleurCombo->currentData().toUInt()));
  QDialog::accept();
}

// ---- The window ---------------------------------------------------------------------------------------

Tfgraphe3D::Tfgraphe3D(QWidget* parent) : QWidget(parent) {
  setObjectName("fgraphe3D");
  setWindowTitle(enQt(captionVue3D));
  setMinimumSize(300, 250);
  setToolTip("Utiliser le clic droit pour ouvrir le menu local ; la molette agrandit ou réduit");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  ToolBarGr = new QToolBar(this);
  ToolBarGr->setToolButtonStyle(Qt::ToolButtonTextOnly);
  CordonneesBtn = ToolBarGr->addAction("Axes");
  CordonneesBtn->setToolTip("Coordonnées (Alt+C)");
  CordonneesBtn->setShortcut(QKeySequence("Alt+C"));
  connect(CordonneesBtn, &QAction::triggered, this, [this] {
    // The dialog is made at the first click and then reused. The window is its parent and so
    // destroys it.
    if (!Fcoordonnees3D) Fcoordonnees3D = new TFcoordonnees3D(vue_, this);
    if (Fcoordonnees3D->exec() == QDialog::Accepted) update();
  });
  actionsGraphe_ = new TactionsGraphe(*this, {{}, [this] { return Image(); }, [this] { return Imprime(); }});
  actionsGraphe_->copier->setText("Copier &graphe");
  actionsGraphe_->copier->setObjectName("SauveItem");
  ImprimeBtn = ToolBarGr->addAction("Imprimer");
  ImprimeBtn->setObjectName("ImprimeBtn");
  ImprimeBtn->setToolTip("Imprimer (Alt+I)");
  ImprimeBtn->setStatusTip("Imprimer le graphe");
  ImprimeBtn->setShortcut(QKeySequence("Alt+I"));
  ImprimeBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ImprimeBtn);
  // The button triggers the shared print action instead of printing itself, so the tool bar and
  // the menu take the same path.
  connect(ImprimeBtn, &QAction::triggered, actionsGraphe_->imprimer, &QAction::trigger);
  actionsGraphe_->AppliqueModuleImpression({ImprimeBtn});
  CopierBtn = ToolBarGr->addAction("Copier");
  CopierBtn->setToolTip("Copier graphe");
  CopierBtn->setStatusTip("Copier le graphe dans le presse-papiers");
  connect(CopierBtn, &QAction::triggered, actionsGraphe_->copier, &QAction::trigger);
  auto* coordonnees = new QAction("&Coordonnées", this);
  coordonnees->setObjectName("CoordonneesItem");
  connect(coordonnees, &QAction::triggered, CordonneesBtn, &QAction::trigger);
  actionsGraphe_->MenuLocalSur(*this, QStringLiteral("PopupMenuAxes"), [coordonnees](QMenu& m) { m.addAction(coordonnees); });
  v->addWidget(ToolBarGr);
  // The stretch leaves the space under the tool bar without any child widget. That bare area is
  // what zone() returns and paintEvent draws on.
  v->addStretch(1);
  resize(700, 560);
}

// The drawing area in widget coordinates: a 700 by 560 window with a 30 pixel tool bar gives 700
// by 530, starting at y = 30.
QRect Tfgraphe3D::zone() const {
  const int haut = ToolBarGr ? ToolBarGr->height() : 0;
  return QRect(0, haut, width(), height() - haut);
}

void Tfgraphe3D::Dessine(QPainter& p, const QRect& z, bool courbes) {
  // The drawing keeps its proportions by using the largest centred square: an area 700 wide and
  // 530 high gives a side of 530 and a left margin of (700 - 530) / 2 = 85.
  const int cote = std::min(z.width(), z.height());
  const QRect carre(z.left() + (z.width() - cote) / 2, z.top() + (z.height() - cote) / 2, cote, cote);
  // One matrix for the whole drawing: turning the view repaints at once,
  // whatever the number of points.
  const TMatrice4 m = vue_.Matrice();
  // Projects a point and scales it to the square. The second coordinate grows upwards while pixels
  // grow downwards, hence the subtraction from the bottom. False means the view refused the point,
  // and q is then left as it was.
  auto pixel = [&](const TPoint3D& a, QPointF& q) {
    double u = 0, w = 0;
    if (!vue_.Point(a, m, u, w)) return false;
    q = QPointF(carre.left() + u * cote, carre.bottom() - w * cote);
    return true;
  };
  p.save();
  p.setClipRect(z);
  p.setRenderHint(QPainter::Antialiasing);
  // The axes in red, each named at its far end.
  p.setPen(QPen(Qt::red, 1));
  const auto axes = vue_.Axes();
  // The names must stay in the order in which Axes() returns the segments: vertical, horizontal,
  // depth.
  const std::string noms[3] = {vue_.nomZ, vue_.nomX, vue_.nomY};
  for (int k = 0; k < 3; ++k) {
    QPointF a, b;
    // An axis with either end refused is skipped together with its name.
    if (!pixel(axes[static_cast<std::size_t>(k)].first, a) || !pixel(axes[static_cast<std::size_t>(k)].second, b)) continue;
    p.drawLine(a, b);
    p.drawText(b, enQt(noms[k]));
  }
  // The polylines; no hidden-line removal.
  p.setPen(QPen(TsurfacePainter::VersQColor(vue_.couleur), 1));
  if (!courbes) {
    p.restore();
    return;
  }
  for (const auto& l : vue_.Courbes()) {
    QPointF precedent;
    bool suite = false;
    for (const TPoint3D& a : l) {
      QPointF q;
      // A non-finite or refused point cuts the polyline: for A, B, NaN, C, D the segments AB and
      // CD are drawn. The finite test comes first so that such values do not reach the projection.
      const bool ok = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && pixel(a, q);
      if (ok && suite) p.drawLine(precedent, q);
      precedent = q;
      suite = ok;
    }
  }
  p.restore();
}

void Tfgraphe3D::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  // Without a page, or while a file update is under way, the window shows its background alone and
  // the model is not consulted.
  if (pageCourante == 0 || vue_.majFichierEnCours) return;
  // The check runs again when the model says it changed; other repaints reuse the stored verdict.
  if (vue_.modification) coordonneesValides = vue_.VerifCoordonnees();
  // The axes are drawn even when the document gives nothing to draw.
  Dessine(p, zone(), coordonneesValides);
  // Counts the paints that reached the drawing, not those stopped by the early return.
  ++peintures;
}

QImage Tfgraphe3D::Image() {
  // With no page the result is a null image, which callers can test with isNull().
  if (pageCourante == 0) return {};
  if (vue_.modification) coordonneesValides = vue_.VerifCoordonnees();
  const QRect z = zone();
  QImage image(z.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // The picture leaves out the tool bar, so the same area is drawn from the origin.
  Dessine(p, QRect(QPoint(0, 0), z.size()), coordonneesValides);
  return image;
}

bool Tfgraphe3D::Imprime() {
  if (!Confirmation("Impression du graphe")) return false;
  if (vue_.modification) coordonneesValides = vue_.VerifCoordonnees();
  // The flag true asks for landscape, as parties.paysage does in the Fourier window.
  return ImprimeAvecDialogue(this, true, [this](QPrinter&, QPainter& p, int& y) {
    const QRect page = p.viewport();
    Dessine(p, QRect(page.left(), y, page.width(), page.bottom() - y), coordonneesValides);
    // The drawing takes the rest of the page, and moving y to the bottom tells the printing code
    // that no room is left.
    y = page.bottom();
    return true;
  });
}

void Tfgraphe3D::mousePressEvent(QMouseEvent* e) {
  // The anchor of a drag. It stays put during the moves, so Glisse receives the whole offset since
  // the press and not the step since the previous move.
  clic_ = e->pos();
  vue_.Appui();
}

void Tfgraphe3D::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QRect z = zone();
  vue_.Glisse(e->pos().x() - clic_.x(), e->pos().y() - clic_.y(), z.width(), z.height());
  update();
}

void Tfgraphe3D::wheelEvent(QWheelEvent* e) {
  const int pas = e->angleDelta().y();
  if (pas == 0) return;
  // Qt counts 120 units for a wheel notch: one notch forward scales by 1.25, one back by 0.8, so
  // the two cancel out. Finer wheels give fractions of a step.
  vue_.Agrandit(std::pow(1.25, pas / 120.0));
  update();
  e->accept();
}

void Tfgraphe3D::WMKorMaj(const TWMKorMessage& message) {
  // The print button is brought in line with the print settings when the menus change. The message
  // still goes on to the view, which decides whether to repaint.
  if (message.TypeMaJ == static_cast<std::uint64_t>(MajMenus)) actionsGraphe_->AppliqueModuleImpression({ImprimeBtn});
  if (vue_.Maj(static_cast<int>(message.TypeMaJ))) update();
}
