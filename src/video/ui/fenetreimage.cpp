/*
 * Provides the frame on which picture-reading windows are built: a paint box beside a value grid,
 * under a tool bar and a row of colour boxes. The paint box knows nothing of measuring; it scales
 * and paints its image, then passes drawing, mouse and keys to callbacks that the window installs.
 * The window side offers helpers for buttons, colours, status text, cursors and arrows. The
 * magnifier is shared by the whole program, so a window may hide it just when its own paint box is
 * the one being magnified.
 */
#include "video/ui/fenetreimage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "graph/ui/actionsgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "video/loupe.h"
#include "video/sourceserie.h"
#include "video/ui/fenetreloupe.h"
#include "video/ui/imageqt.h"
#include "numeric/ui/dialoguefichier.h"


TvueImage::TvueImage(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is down, and hovering over marks or
  // points would go unnoticed.
  setMouseTracking(true);
  // Needed for keyPressEvent to be reached, by click or by tab.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
  setObjectName("Image");
}

void TvueImage::paintEvent(QPaintEvent*) {
  // Runs before the size is used: the callback may set largeurAff and hauteurAff for the current
  // size of the box.
  if (avantPeinture) avantPeinture();
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (image.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QRect(0, 0, largeurAff, hauteurAff), image);
  // Drawn last so that the marks lie over the picture; with a null image the callback is not
  // called.
  if (dessin) dessin(p);
}

void TvueImage::mousePressEvent(QMouseEvent* e) {
  if (appui) appui(e->position(), e->button(), e->buttons());
}
void TvueImage::mouseMoveEvent(QMouseEvent* e) {
  if (deplacement) deplacement(e->position(), e->button(), e->buttons());
}
void TvueImage::mouseReleaseEvent(QMouseEvent* e) {
  if (relache) relache(e->position(), e->button(), e->buttons());
}
void TvueImage::keyPressEvent(QKeyEvent* e) {
  // A true result means the key was consumed. Otherwise the base class gets it, so that it can
  // travel on to the parent.
  if (!touche || !touche(e)) QWidget::keyPressEvent(e);
}

TImageForm::TImageForm(QWidget* parent, const QString& nomObjet) : QWidget(parent, Qt::Window) {
  setObjectName(nomObjet);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  barre_ = new QToolBar(this);
  barre_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  disposition->addWidget(barre_);
  panneauCouleurs_ = new QWidget(this);
  auto* couleurs = new QHBoxLayout(panneauCouleurs_);
  couleurs->setContentsMargins(4, 2, 4, 2);
  disposition->addWidget(panneauCouleurs_);
  separateur_ = new QSplitter(Qt::Horizontal, this);
  vue_ = new TvueImage(separateur_);
  grille_ = new QTableWidget(separateur_);
  grille_->setObjectName("Grid");
  grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grille_->setSelectionMode(QAbstractItemView::SingleSelection);
  grille_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // Clicking in the grid leaves the keyboard with the picture, whose keys move the pointer and
  // place points.
  grille_->setFocusPolicy(Qt::NoFocus);
  grille_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  separateur_->addWidget(vue_);
  separateur_->addWidget(grille_);
  // With the grid at 1, extra width is shared three to one in favour of the picture.
  separateur_->setStretchFactor(0, 3);
  separateur_->setStretchFactor(1, 1);
  separateur_->setToolTip("Déplacer pour changer les dimensions relatives des deux images");
  disposition->addWidget(separateur_, 1);
  auto* barreStatut = new QStatusBar(this);
  panneau0_ = new QLabel(barreStatut);
  panneau0_->setObjectName("Panneau0");
  panneau1_ = new QLabel(barreStatut);
  barreStatut->addWidget(panneau0_, 2);
  barreStatut->addWidget(panneau1_, 1);
  disposition->addWidget(barreStatut);
  choixImage = [this](const QString& filtres, int& indexFiltre) {
    const QString dossier = repertoireImages_.isEmpty() ? QString::fromStdString(RepertoireImages) : repertoireImages_;
    // The dialog works on a copy, so cancelling leaves both the caller's filter and the remembered
    // folder unchanged. The folder last chosen in this window takes precedence over
    // RepertoireImages.
    int filtre = indexFiltre;
    const QString nom =
        ChoixFichierOuverture(this, "Ouvrir", dossier, filtres.split(QStringLiteral(";;")), filtre);
    if (!nom.isEmpty()) {
      repertoireImages_ = QFileInfo(nom).absolutePath();
      indexFiltre = filtre;
    }
    return nom;
  };
  choixPython = [this] {
    return QString::fromStdString(ChoixFichierPython(this, "Export Python", repertoireImages_));
  };
}

QToolButton* TImageForm::bouton(const char* nom, const QString& texte, const QString& bulle, bool cochable) {
  auto* b = new QToolButton(barre_);
  b->setObjectName(nom);
  b->setText(texte);
  // A hint holds a short and a long text around '|'. "Ouvrir|Charger une image" gives the tooltip
  // "Ouvrir" and the status text "Charger une image"; one that starts with '|' gives an empty
  // tooltip.
  const int barreV = bulle.indexOf('|');
  b->setToolTip(barreV >= 0 ? bulle.left(barreV) : bulle);
  b->setStatusTip(aideLongue(bulle));
  b->setCheckable(cochable);
  barre_->addWidget(b);
  return b;
}

namespace {
struct TcouleurNommee {
  const char* nom;
  TCouleur c;
};
// The order here is the order of the entries in both colour boxes; the names are shown to the
// user.
constexpr TcouleurNommee couleursStandard[] = {
    {"Noir", couleurRGB(0, 0, 0)},         {"Marron", couleurRGB(128, 0, 0)},      {"Vert", couleurRGB(0, 128, 0)},
    {"Olive", couleurRGB(128, 128, 0)},    {"Bleu marine", couleurRGB(0, 0, 128)}, {"Violet", couleurRGB(128, 0, 128)},
    {"Sarcelle", couleurRGB(0, 128, 128)}, {"Gris", couleurRGB(128, 128, 128)},    {"Argent", couleurRGB(192, 192, 192)},
    {"Rouge", couleurRGB(255, 0, 0)},      {"Citron vert", couleurRGB(0, 255, 0)}, {"Jaune", couleurRGB(255, 255, 0)},
    {"Bleu", couleurRGB(0, 0, 255)},       {"Fuchsia", couleurRGB(255, 0, 255)},   {"Aqua", couleurRGB(0, 255, 255)},
    {"Blanc", couleurRGB(255, 255, 255)}};
}  // namespace

QComboBox* TImageForm::boiteCouleur(const char* nom, const QString& libelle, const QString& bulle) {
  auto* l = new QLabel(libelle, panneauCouleurs_);
  auto* b = new QComboBox(panneauCouleurs_);
  b->setObjectName(nom);
  b->setToolTip(bulle);
  for (const TcouleurNommee& c : couleursStandard) {
    QPixmap carre(12, 12);
    carre.fill(EnQColor(c.c));
    // The colour is stored as uint, the type choisitCouleur searches for and couleurDe reads back.
    b->addItem(QIcon(carre), c.nom, QVariant::fromValue<uint>(c.c));
  }
  auto* d = static_cast<QHBoxLayout*>(panneauCouleurs_->layout());
  d->addWidget(l);
  d->addWidget(b);
  return b;
}

// A colour outside the standard list gets its own "Personnalisée" entry, found again if the same
// colour returns. Changing the index emits currentIndexChanged, so a connected slot runs during
// this call.
void TImageForm::choisitCouleur(QComboBox* b, TCouleur c) {
  int i = b->findData(QVariant::fromValue<uint>(c));
  if (i < 0) {
    QPixmap carre(12, 12);
    carre.fill(EnQColor(c));
    b->addItem(QIcon(carre), "Personnalisée", QVariant::fromValue<uint>(c));
    i = b->count() - 1;
  }
  b->setCurrentIndex(i);
}

// An empty box has no data and gives 0.
TCouleur TImageForm::couleurDe(const QComboBox* b) { return b->currentData().toUInt(); }

bool TImageForm::litImage(const QString& nom, TimageRGB& image) {
  std::string erreur;
  if (LitImageFichier(nom.toStdString(), image, erreur)) return true;
  AfficheErreur(erreur);
  return false;
}

TCouleur TImageForm::couleurContraste(const TimageRGB& image) {
  // The colour routines read blue, green, red rows.
  std::vector<std::uint8_t> bgr(image.octets.size());
  // Swaps the first and third byte of each pixel. The k + 2 bound leaves out an incomplete pixel
  // at the end.
  for (std::size_t k = 0; k + 2 < image.octets.size(); k += 3) {
    bgr[k] = image.octets[k + 2];
    bgr[k + 1] = image.octets[k + 1];
    bgr[k + 2] = image.octets[k];
  }
  // A view on bgr without a copy, with rows of exactly three bytes per pixel and no padding; bgr
  // has to outlive it.
  TimageBGR vue{image.largeur, image.hauteur, image.largeur * 3, bgr.data()};
  return CouleurComplementaire(CouleurMoyenne(vue), true);
}

// Omitting texte1 clears the second panel.
void TImageForm::fixeStatut(const QString& texte, const QString& texte1) {
  panneau0_->setText(aideLongue(texte));
  panneau1_->setText(texte1);
}

QString TImageForm::statut() const { return panneau0_->text(); }

QString TImageForm::aideLongue(const QString& bulle) {
  const int i = bulle.indexOf('|');
  return i >= 0 ? bulle.mid(i + 1) : bulle;
}

void TImageForm::ChoixCurseur(int code) {
  // Placed before the early return so that code 0 hides the magnifier even when the cursor is
  // already the default one.
  if (code == 0) cacheLoupe();
  if (code == curseur_) return;
  curseur_ = code;
  switch (code) {
    case -1: vue_->setCursor(Qt::BlankCursor); break;
    case 5: vue_->setCursor(Qt::CrossCursor); break;
    case 6: vue_->setCursor(Qt::SizeAllCursor); break;
    case 7: vue_->setCursor(Qt::PointingHandCursor); break;
    default: vue_->unsetCursor(); break;
  }
}

void TImageForm::dessineTexteIncline(QPainter& p, QPointF centre, double angle, const QString& texte) {
  p.save();
  p.translate(centre);
  // Qt turns clockwise for positive degrees; the minus sign makes a positive angle turn the text
  // anticlockwise.
  p.rotate(-angle);
  p.drawText(QPointF(0, 0), texte);
  p.restore();
}

// Draws a line from P with its head at Q. For P (0,0), Q (100,0) and taille 5, ux is -10 and vx is
// -3, so the head's strokes run from Q to (90,-3) and (90,3). P is marked by a circle, or else by
// a crossbar from (0,-3) to (0,3).
void TImageForm::fleche(QPainter& p, QPointF P, QPointF Q, int taille, bool cercle, int rayon) {
  p.drawLine(P, Q);
  const double L = std::round(std::hypot(P.x() - Q.x(), P.y() - Q.y()));
  // Points less than half a pixel apart round to 0; the line is kept and the division by L
  // avoided.
  if (L <= 0) return;
  const double ux = std::round(2 * taille * (P.x() - Q.x()) / L), uy = std::round(2 * taille * (P.y() - Q.y()) / L);
  const QPointF B(Q.x() + ux, Q.y() + uy);
  const double vx = std::round(ux / 3), vy = std::round(uy / 3);
  p.drawLine(Q, QPointF(B.x() - vy, B.y() + vx));
  p.drawLine(Q, QPointF(B.x() + vy, B.y() - vx));
  if (cercle)
    p.drawEllipse(P, rayon, rayon);
  else
    p.drawLine(QPointF(P.x() - vy, P.y() + vx), QPointF(P.x() + vy, P.y() - vx));
}

void TImageForm::creeLoupe(int defaut) {
  auto* libelle = new QLabel(" Loupe x", barre_);
  zoom_ = new QSpinBox(barre_);
  zoom_->setObjectName("zoomUD");
  zoom_->setRange(1, 4);
  zoom_->setValue(defaut);
  zoom_->setToolTip("Grossissement de la loupe (1 : sans loupe)");
  zoom_->setFocusPolicy(Qt::ClickFocus);
  barre_->addWidget(libelle);
  barre_->addWidget(zoom_);
}

// A window that never called creeLoupe has no box, and counts as factor 1, without magnifier.
int TImageForm::facteurLoupe() const { return zoom_ ? zoom_->value() : 1; }

void TImageForm::afficheLoupe(QPointF pos, double pasZoom, int largeurAff, int hauteurAff, int r) {
  const int k = facteurLoupe();
  if (k <= 1) {
    cacheLoupe();
    return;
  }
  const QPoint p = pos.toPoint();
  const TgeometrieLoupe g = AfficheLoupe(p.x(), p.y(), pasZoom, largeurAff, hauteurAff, k, r);
  LoupeProgramme()->affiche(vue_->image, g, vue_, p);
}

void TImageForm::cacheLoupe() {
  TLoupeForm* l = LoupeProgramme();
  // Another window may be using the shared magnifier; it is left alone unless it shows this
  // picture.
  if (l && l->destinataire() == vue_) l->cache();
}

void TImageForm::hideEvent(QHideEvent* e) {
  // Hiding the window does not close it, so the magnifier has to be put away here as well.
  cacheLoupe();
  QWidget::hideEvent(e);
}
