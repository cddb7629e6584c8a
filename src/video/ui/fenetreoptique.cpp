/*
 * Measures the light intensity along a segment laid on a picture and plots it. The picture view,
 * where the handles are dragged, and the plot view below both work on the form's single optique_
 * and have no copy of the measure's state apart from what they draw. Moving a handle or changing
 * the smoothing, scale, channels or gamma leads to CalculeProfil, which recomputes the profile and
 * repaints both views. BorneSelect carries the mouse's task (a handle, the zoom or the zero) from
 * one event to the next. Settings are read once at construction, and written at close and after a
 * successful transfer.
 */
#include "video/ui/fenetreoptique.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "datawindow/ui/filtrestouches.h"
#include "graph/ui/actionsgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "numeric/ui/couleurqt.h"
#include "numeric/uniteker.h"
#include "video/ui/imageqt.h"
#include "video/graphesimple.h"
#include "video/sourceserie.h"
#include "numeric/ui/peinttrace.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/dialoguefichier.h"


namespace {


const struct {
  const char* nom;
  // Red is in the low byte and blue in the third: 0x0000FF is red, 0xFF0000 blue and 0x00FFFF
  // yellow.
  std::uint32_t valeur;
} couleursTrait[] = {{"Jaune", 0x00FFFF}, {"Rouge", 0x0000FF}, {"Vert", 0x00FF00}, {"Bleu", 0xFF0000},
                     {"Blanc", 0xFFFFFF}, {"Noir", 0x000000}, {"Cyan", 0xFFFF00}, {"Magenta", 0xFF00FF}};

// Markers of the cursor samples on the picture.
constexpr int rayonMarque = 6;

}  // namespace

// ---- The picture ------------------------------------------------------------

class TvueImageOptique : public QWidget {
 public:
  explicit TvueImageOptique(TOptiqueForm* f) : QWidget(f), f_(f) {
    // Moves must arrive with no button down too, for the pixel readings and the handles' hints.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  // The picture as paintEvent draws it, converted once from profil.image. Whatever changes that
  // image must call majCache, or the view goes on showing the old one.
  QImage cache;
  QRect zoneZoom;
  // True from the press that sets the first corner to the release. BorneSelect at bsZoom only says
  // that a zoom was asked for.
  bool zoomEnCours = false;
  // Indices into PosRet, set by the plot as the mouse moves over it; -1 marks nothing.
  int marque = -1, marque2 = -1;  // samples marked on the picture

  void majCache() { cache = VersQImage(f_->optique_.profil.image); }
  void resizeEvent(QResizeEvent*) override {
    // The picture follows the panel; the handles keep their pixels.
    TOptique& o = f_->optique_;
    if (!o.avecImage()) return;
    o.profil.regleZoom(width(), height(), o.reperesInitiaux);
    majCache();
    // Once reperesInitiaux is off, a resize leaves the computed profile as it is.
    if (o.reperesInitiaux) f_->CalculeProfil();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    TOptique& o = f_->optique_;
    if (!o.avecImage()) return;
    p.drawImage(0, 0, cache);
    const TprofilOptique& pr = o.profil;
    // Whole multiples of 96 dots per inch: 1 pixel at 96 or 144, 2 at 192.
    const int largeurTrait = std::max(1, static_cast<int>(logicalDpiX() / 96));
    // This takes the values from bsPoint1 to bsEchelle2 as one unbroken run, so the handles must
    // stay together in that order.
    const bool glisse = o.BorneSelect >= dragOptique::bsPoint1 && o.BorneSelect <= dragOptique::bsEchelle2;
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint a(pr.P1.x, pr.P1.y), b(pr.P2.x, pr.P2.y), e1(pr.E1.x, pr.E1.y), e2(pr.E2.x, pr.E2.y);
    // 0 is the scale mode and 1 the pixel mode, set by the two radio buttons; without a scale its
    // segment is not drawn.
    const bool echelle = pr.typeEchelle == 0;
    if (glisse) {
      // The rubber band: the segments as the mouse leaves them.
      p.setPen(QPen(Qt::black, largeurTrait, Qt::DashLine));
      p.drawLine(a, b);
      if (echelle) p.drawLine(e1, e2);
    } else {
      const QColor c = EnQColor(o.couleurTrait);
      const int t = o.toleranceClic;
      p.setPen(QPen(c, largeurTrait));
      p.setBrush(c);
      p.drawEllipse(a, t, t);
      p.drawEllipse(b, t, t);
      p.drawLine(a, b);
      p.drawText((a + b) / 2 + QPoint(2, -2), "Mesure");
      if (echelle) {
        for (const QPoint& q : {e1, e2}) {
          p.drawLine(q - QPoint(t, 0), q + QPoint(t, 0));
          p.drawLine(q - QPoint(0, t), q + QPoint(0, t));
        }
        p.drawLine(e1, e2);
        p.drawText((e1 + e2) / 2 + QPoint(2, -2), "Echelle");
      }
      // The discs above were filled; the sample markers are hollow so that the picture shows
      // through them.
      p.setBrush(Qt::NoBrush);
      // A mark can outlast the profile it was taken on. With Nbre at 100, mark 120 is skipped,
      // while 100 is still valid, being the last sample.
      for (int m : {marque, marque2})
        if (m >= 0 && m <= pr.Nbre) {
          const TpointOptique q = pr.PosRet[static_cast<std::size_t>(m)];
          p.drawEllipse(QPoint(q.x, q.y), rayonMarque, rayonMarque);
        }
    }
    if (zoomEnCours) {
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      // Dragging up or to the left gives the rectangle a negative size, which normalized puts
      // right for the drawing.
      p.drawRect(zoneZoom.normalized());
    }
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    TOptique& o = f_->optique_;
    if (!o.avecImage()) return;
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    // When no pixel is read, the grid keeps its last values.
    if (o.profil.LitPixel(x, y)) {
      QTableWidget* g = f_->grille_;
      g->item(0, 1)->setText(QString::number(o.profil.rr));
      g->item(1, 1)->setText(QString::number(o.profil.gg));
      g->item(2, 1)->setText(QString::number(o.profil.bb));
      g->item(3, 1)->setText(enQt(FormatValeur(o.profil.lum)));
    }
    // Leaves before the hover code below, which would replace the cross cursor and the hint of the
    // zero mode.
    if (o.BorneSelect == dragOptique::bsZero) return;
    if (o.BorneSelect == dragOptique::bsZoom) {
      if (zoomEnCours && (e->buttons() & Qt::LeftButton)) {
        zoneZoom.setBottomRight(QPoint(x, y));
        update();
      }
      return;
    }
    // Either button drags a handle. Only the handle and the dashed lines follow here; the profile
    // waits for the release.
    if (o.BorneSelect != dragOptique::bsNone && (e->buttons() & (Qt::LeftButton | Qt::RightButton))) {
      if (o.DeplaceBorne(x, y))
        setCursor(o.BorneSelect >= dragOptique::bsEchelle1 ? Qt::SizeAllCursor : Qt::PointingHandCursor);
      update();
    } else if (o.BorneSelect == dragOptique::bsNone) {
      // With nothing held, the handle under the pointer gives cursor and hint. HintBorneOptique is
      // indexed by the handle's value, bsNone included, so the table must keep the order of those
      // values.
      const TstyleDragOptique b = o.BorneProche(x, y);
      setCursor(b != dragOptique::bsNone ? Qt::SizeAllCursor : Qt::ArrowCursor);
      setToolTip(HintBorneOptique[b]);
      f_->statut(HintBorneOptique[b]);
    }
  }

  void mousePressEvent(QMouseEvent* e) override {
    TOptique& o = f_->optique_;
    if (!o.avecImage()) return;
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    if (o.BorneSelect == dragOptique::bsZoom) {
      // Both corners start on the same point, which for QRect is an area of one pixel by one.
      zoneZoom = QRect(QPoint(x, y), QPoint(x, y));
      zoomEnCours = true;
      f_->statut("Glisser puis relâcher pour définir le deuxième point du rectangle délimitant la zone concernée");
      return;
    }
    if (o.BorneSelect == dragOptique::bsZero) {
      o.DefinitZero(x, y);
      unsetCursor();
      f_->repeint();
      return;
    }
    // The handle picked here stays in BorneSelect until the release; a press away from the handles
    // gives bsNone.
    o.BorneSelect = o.BorneProche(x, y);
    if (o.BorneSelect != dragOptique::bsNone) {
      setCursor(Qt::SizeAllCursor);
      update();
    } else {
      // BorneSelectUp holds the last handle released; pressing on nothing forgets it.
      o.BorneSelectUp = dragOptique::bsNone;
      unsetCursor();
    }
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    TOptique& o = f_->optique_;
    if (!o.avecImage()) return;
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    if (o.BorneSelect == dragOptique::bsZoom) {
      // The mode ends whatever comes next, so a refused zone does not leave the window waiting for
      // another.
      o.BorneSelect = dragOptique::bsNone;
      unsetCursor();
      // Read before it is cleared: a release with no press made in zoom mode has no first corner
      // and must not zoom.
      const bool zone = zoomEnCours;
      zoomEnCours = false;
      // The zoom's hint goes with it.
      f_->statut(QString());
      zoneZoom.setBottomRight(QPoint(x, y));
      // The corners go in the order of the drag, not normalized, so left can be greater than
      // right.
      if (zone && o.profil.Zoome(zoneZoom.left(), zoneZoom.top(), zoneZoom.right(), zoneZoom.bottom(), width(),
                                 height())) {
        o.RazZero();
        o.reperesInitiaux = true;
        // Zoome acts on the profile while paintEvent draws the cached copy, so the copy has to be
        // remade before the repaint.
        majCache();
        f_->CalculeProfil();
      }
      update();
      return;
    }
    if (o.BorneSelect == dragOptique::bsNone) return;
    // The release point is applied as a last move, then the profile is computed once for the whole
    // drag.
    o.DeplaceBorne(x, y);
    f_->CalculeProfil();
    setToolTip(QString());
    f_->statut(QString());
    o.BorneSelectUp = o.BorneSelect;
    // CalculeProfil only schedules the repaint, so the views are painted after this line, with the
    // full marks instead of the dashes.
    o.BorneSelect = dragOptique::bsNone;
    unsetCursor();
    update();
  }

 private:
  TOptiqueForm* f_;
};

// ---- The plot -----------------------------------------------------------------

class TvueProfilOptique : public QWidget {
 public:
  explicit TvueProfilOptique(TOptiqueForm* f) : QWidget(f), f_(f) {
    setMouseTracking(true);
    setMinimumHeight(80);
  }
  TgrapheOptique graphe;

  QRect zoneTrace() const {
    const TprofilOptique& p = f_->optique_.profil;
    // For these two axes the plot spans the same columns as the segment, so a sample stands below
    // its place on the picture: P1 at 120 and P2 at 420 give columns 120 to 420. The max keeps one
    // column at least when P2 is not to the right of P1. Other axes use the full width.
    if (p.axeI == aX || p.axeI == apX) return QRect(QPoint(p.P1.x, 0), QPoint(std::max(p.P1.x, p.P2.x), height() - 1));
    return rect();
  }
  // The sample under a column, kept within the profile.
  int indice(int x) const { return std::clamp(graphe.getIndice(x), 0, f_->optique_.profil.Nbre); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    TOptique& o = f_->optique_;
    if (o.profil.Nbre <= 0) return;
    const QRect z = zoneTrace();
    // QRect counts its last column and row as inside, while these bounds lie one past them: a zone
    // 300 wide from 0 has right() at 299 and gives 300.
    graphe.LimiteCourbe = {z.left(), z.top(), z.right() + 1, z.bottom() + 1};
    const TprofilOptique& pr = o.profil;
    graphe.nbreG = std::min(pr.Nbre, TgrapheOptique::nbreMaxi);
    // nbreG is the last index, not the count: 200 means 201 samples, 0 to 200. The limit on nbreG
    // also bounds the four copies below.
    const auto n = static_cast<std::size_t>(graphe.nbreG) + 1;
    std::copy_n(pr.Intensite.begin(), n, graphe.Intensite.begin());
    std::copy_n(pr.rouge.begin(), n, graphe.rouge.begin());
    std::copy_n(pr.vert.begin(), n, graphe.vert.begin());
    std::copy_n(pr.bleu.begin(), n, graphe.bleu.begin());
    graphe.wR = o.redBtnDown;
    graphe.wG = o.GreenBtnDown;
    graphe.wB = o.BlueBtnDown;
    graphe.wL = o.LumBtnDown;
    graphe.traceMini = o.traceMini;
    graphe.miniI = o.miniI;
    graphe.miniRouge = o.miniRouge;
    graphe.miniVert = o.miniVert;
    graphe.miniBleu = o.miniBleu;
    // The abscissa in the unit of the scale the user chose.
    static constexpr const char* unites[] = {"m", "mm", "µm", "nm"};
    const int u = std::clamp(pr.unite, 0, 3);
    graphe.uniteX = unites[u];
    // Position is in metres and each step of unit is a factor of 1000: 0.002 m is shown as 2 with
    // mm (u = 1) and as 2000 with µm (u = 2).
    graphe.longueurX = pr.Position[static_cast<std::size_t>(graphe.nbreG)] * std::pow(10.0, 3 * u);
    const QFontMetrics fm = p.fontMetrics();
    graphe.hauteurTexte = fm.height();
    // The metrics are captured by copy because the function stays in graphe after this paint is
    // over.
    graphe.largeurTexte = [fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); };
    graphe.DrawG();
    if (f_->reticuleActif) {
      graphe.TraceReticule(f_->xCourant);
      if (f_->mesureDelta) {
        graphe.TraceEcart(f_->xRef, f_->xCourant);
        graphe.TraceReticule(f_->xRef);
      }
    }
    // DrawG and the crosshair calls are given no painter; what they put in graphe.trace reaches
    // the widget only here, so they must come first.
    PeintTrace(p, graphe.trace);
  }
  void enterEvent(QEnterEvent*) override {
    // Each entry starts with the gap measure off, even if it was on when the pointer left.
    f_->mesureDelta = false;
    f_->statut(HintMesure[0]);
    f_->reticuleActif = true;
    f_->labelX_->move(f_->labelX_->x(), height() - f_->labelX_->height() - 16);
    f_->labelX_->show();
    update();
  }
  void leaveEvent(QEvent*) override {
    f_->labelX_->hide();
    f_->labelDeltaX_->hide();
    // The circles on the picture stand for the sample under the pointer, so they go when it leaves
    // the plot.
    f_->image_->marque = f_->image_->marque2 = -1;
    f_->image_->update();
    f_->reticuleActif = false;
    update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int x = e->position().toPoint().x();
    // A first press fixes the reference column, the next one ends the gap measure, and so on in
    // turn.
    f_->mesureDelta = !f_->mesureDelta;
    f_->xRef = f_->xCourant = x;
    f_->statut(HintMesure[f_->mesureDelta ? 1 : 0]);
    f_->labelDeltaX_->move(f_->labelDeltaX_->x(), height() / 2 + 16);
    // The gap is zero at the press itself; mouseMoveEvent shows the label once the pointer is far
    // enough.
    f_->labelDeltaX_->setVisible(false);
    f_->image_->marque2 = f_->mesureDelta ? indice(x) : -1;
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    TOptique& o = f_->optique_;
    if (o.profil.Nbre <= 0) return;
    const int x = e->position().toPoint().x();
    f_->xCourant = x;
    const int j = indice(x);
    f_->image_->marque = j;
    Tunite axe;
    axe.nom = "x";
    axe.setNomUnite("m");
    QLabel* lx = f_->labelX_;
    lx->setText(" " + enQt(axe.formatNomEtUnite(o.profil.Position[static_cast<std::size_t>(j)], false)) + " ");
    // The label must have its new width before the move below, which centres it on the pointer.
    lx->adjustSize();
    lx->move(x - lx->width() / 2, height() - lx->height() - 16);
    if (f_->mesureDelta) {
      // The reference is kept as a column, not a sample, so it is looked up again at each move and
      // stays right if the profile has changed since the press.
      const int r = indice(f_->xRef);
      QLabel* ld = f_->labelDeltaX_;
      // The distance is in screen columns and must exceed the tolerance: with 5, a gap of 5 shows
      // nothing and 6 shows the label.
      const bool voir = std::abs(f_->xRef - x) > o.toleranceClic;
      ld->setVisible(voir);
      if (voir) {
        const float d = std::fabs(o.profil.Position[static_cast<std::size_t>(j)] -
                                  o.profil.Position[static_cast<std::size_t>(r)]);
        ld->setText(QString::fromUtf8(" Δ") + enQt(axe.formatNomEtUnite(d, false)) + " ");
        ld->adjustSize();
        // Centred between the two columns: 100 and 200 with a label 40 wide give 130, so it covers
        // 130 to 170 around 150.
        ld->move((f_->xRef + x - ld->width()) / 2, height() / 2 + 16);
      }
      f_->image_->marque2 = r;
    }
    f_->image_->update();
    update();
  }

 private:
  TOptiqueForm* f_;
};

// ---- The window -----------------------------------------------------------------

const TgrapheOptique& TOptiqueForm::grapheProfil() const { return profil_->graphe; }

void TOptiqueForm::repeint() {
  image_->update();
  profil_->update();
}

TOptiqueForm::TOptiqueForm(QWidget* parent) : QMainWindow(parent) {
  // The name the main window's new-page command looks for.
  setObjectName(QStringLiteral("OptiqueForm"));
  setWindowTitle(titreOptique);
  // Closing only hides the window; the picture and the measure stay for the next showing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // It is also the size of the handle marks, so zero would make them vanish.
  optique_.toleranceClic = std::max(1, ToleranceClic);
  // The widgets must exist before majControles and majCouleurs fill them, and the settings must be
  // read before that, or the controls would show the values from before the reading.
  construit();
  TiniMemoire ini;
  if (!FichierIniUtilisateur.empty()) ini.Charge(FichierIniUtilisateur);
  optique_.LitReglages(ini);
  reglagesLus_ = true;
  majControles();
  majCouleurs();
}

TOptiqueForm::~TOptiqueForm() {
  // An edit losing the focus while the window goes would recompute the
  // profile with the other widgets already freed.
  for (QLineEdit* e : {echelle_, gamma_}) disconnect(e, nullptr, this, nullptr);
}

void TOptiqueForm::statut(const QString& texte) { statusBar()->showMessage(texte); }

void TOptiqueForm::construit() {
  QToolBar* barre = addToolBar("Optique");
  barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
  barre->setMovable(false);
  ouvrir_ = barre->addAction("Ouvrir", this, &TOptiqueForm::ouvrirDialogue);
  ouvrir_->setToolTip("Ouverture d'un fichier image");
  ouvrir_->setObjectName("OpenFileBtn");
  enregistrer_ = barre->addAction("Enregistrer ");
  enregistrer_->setEnabled(false);
  // The capture itself belongs to whoever sets acquisition; until then the button does nothing.
  acquerir_ = barre->addAction("Acquisition ", this, [this] {
    if (acquisition) acquisition();
  });
  acquerir_->setToolTip("Acquisition d'une image à partir de la caméra");
  acquerir_->setObjectName("AcquireBtn");
  traiter_ = barre->addAction("Traiter ", this, &TOptiqueForm::Transfere);
  traiter_->setToolTip("Traitements des données par Korvanel");
  traiter_->setObjectName("KorvanelBtn");
  python_ = barre->addAction("Python ", this, [this] {
    const std::string nom = ChoixFichierPython(this, "Python", dossierOuverture_);
    if (!nom.empty()) ExportePython(QString::fromStdString(nom));
  });
  python_->setToolTip("Exporter les données sous forme de liste Python");
  python_->setObjectName("PythonBtn");
  // Only arms the mode: the next press, drag and release on the picture define the zone.
  zoom_ = barre->addAction("Zoom", this, [this] {
    if (!optique_.avecImage()) return;
    optique_.BorneSelect = dragOptique::bsZoom;
    image_->setCursor(Qt::CrossCursor);
    statut("Cliquer pour définir le premier point du rectangle délimitant la zone concernée");
  });
  zoom_->setObjectName("ZoomBtn");
  // The zoom is undone by reading the file again under its kept name, along the same path as an
  // opening.
  razZoom_ = barre->addAction("Ràz zoom", this, [this] {
    if (optique_.avecImage()) OuvreFichier(enQt(optique_.NomFichier));
  });
  barre->addAction("Fermer", this, &QWidget::close);

  auto* centre = new QWidget(this);
  auto* hl = new QHBoxLayout(centre);
  auto* gauche = new QWidget(centre);
  gauche->setFixedWidth(210);
  auto* vg = new QVBoxLayout(gauche);
  vg->setContentsMargins(2, 2, 2, 2);

  auto* lissage = new QGroupBox("Lissage", gauche);
  auto* ll = new QVBoxLayout(lissage);
  auto* lx = new QHBoxLayout;
  lx->addWidget(new QLabel("x=", lissage));
  moyenne_ = new QSpinBox(lissage);
  // The value is the x of the label below, not the number of lines: 3 means 7 lines, 0 a single
  // one.
  moyenne_->setRange(0, 128);
  lx->addWidget(moyenne_);
  ll->addLayout(lx);
  ll->addWidget(new QLabel("Moyenne sur 2x+1 lignes \nau-dessus et en-dessous", lissage));
  vg->addWidget(lissage);
  connect(moyenne_, &QSpinBox::valueChanged, this, [this](int v) {
    optique_.profil.moyenne = v;
    CalculeProfil();
  });

  auto* dimension = new QGroupBox("Dimension", gauche);
  auto* ld = new QVBoxLayout(dimension);
  modeEchelle_ = new QRadioButton("Echelle", dimension);
  modePixel_ = new QRadioButton("Pixel", dimension);
  ld->addWidget(modeEchelle_);
  ld->addWidget(modePixel_);
  libelleEchelle_ = new QLabel(dimension);
  ld->addWidget(libelleEchelle_);
  auto* le = new QHBoxLayout;
  echelle_ = new QLineEdit(dimension);
  echelle_->setObjectName("EchelleEdit");
  unite_ = new QComboBox(dimension);
  // The index is stored as profil.unite and used as a power of 1000, so the order must match the
  // unites table in the plot's paintEvent: m 0, mm 1, µm 2, nm 3.
  unite_->addItems({"m", "mm", QString::fromUtf8("µm"), "nm"});
  unite_->setToolTip("Unité de l'échelle");
  le->addWidget(echelle_);
  le->addWidget(unite_);
  ld->addLayout(le);
  vg->addWidget(dimension);
  // The text is stored even without a picture; CalculeProfil then returns at once and the scale
  // serves for the next one.
  auto valideEchelle = [this] {
    optique_.profil.texteEchelle = echelle_->text().toStdString();
    CalculeProfil();
  };
  connect(echelle_, &QLineEdit::editingFinished, this, valideEchelle);
  // A number is typed: other keys are swallowed, ',' and '.' type the
  // decimal separator.
  InstalleFiltreTouches(echelle_, FiltreReel);
  connect(unite_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The combo gives -1 when nothing is selected, which is no valid unit.
    optique_.profil.unite = std::max(0, i);
    CalculeProfil();
  });
  // clicked comes from the user only, so the setChecked done by majControles does not come back
  // here.
  for (QRadioButton* b : {modeEchelle_, modePixel_})
    connect(b, &QRadioButton::clicked, this, [this] {
      optique_.profil.typeEchelle = modePixel_->isChecked() ? 1 : 0;
      majControles();
      CalculeProfil();
    });

  couleur_ = new QComboBox(gauche);
  for (const auto& c : couleursTrait) {
    QPixmap pm(12, 12);
    pm.fill(EnQColor(c.valeur));
    couleur_->addItem(QIcon(pm), c.nom, QVariant::fromValue(c.valeur));
  }
  couleur_->setToolTip("Couleur de la courbe courante");
  vg->addWidget(couleur_);
  // The colour changes the drawing and not the measure, so a repaint of the picture is enough.
  connect(couleur_, &QComboBox::activated, this, [this](int i) {
    optique_.couleurTrait = couleur_->itemData(i).toUInt();
    image_->update();
  });

  groupeCouleurs_ = new QGroupBox("Couleurs exploitées", gauche);
  auto* lc = new QHBoxLayout(groupeCouleurs_);
  const char* lettres[4] = {"R", "V", "B", "L"};
  for (int i = 0; i < 4; ++i) {
    canaux_[i] = new QToolButton(groupeCouleurs_);
    canaux_[i]->setText(lettres[i]);
    canaux_[i]->setCheckable(true);
    lc->addWidget(canaux_[i]);
    connect(canaux_[i], &QToolButton::clicked, this, [this, i](bool c) {
      // Same order as the R, V, B, L buttons and as the tables in majCouleurs; the index i ties
      // the three together.
      bool* drapeaux[4] = {&optique_.redBtnDown, &optique_.GreenBtnDown, &optique_.BlueBtnDown, &optique_.LumBtnDown};
      *drapeaux[i] = c;
      majCouleurs();
      CalculeProfil();
    });
  }
  vg->addWidget(groupeCouleurs_);

  groupeGamma_ = new QGroupBox("Gamma", gauche);
  groupeGamma_->setToolTip("Agit sur la luminosité");
  auto* lg = new QHBoxLayout(groupeGamma_);
  gamma_ = new QLineEdit(groupeGamma_);
  auto* moins = new QToolButton(groupeGamma_);
  moins->setArrowType(Qt::DownArrow);
  auto* plus = new QToolButton(groupeGamma_);
  plus->setArrowType(Qt::UpArrow);
  lg->addWidget(gamma_);
  lg->addWidget(moins);
  lg->addWidget(plus);
  vg->addWidget(groupeGamma_);
  InstalleFiltreTouches(gamma_, FiltreReel);
  connect(gamma_, &QLineEdit::editingFinished, this, [this] {
    optique_.profil.texteGamma = gamma_->text().toStdString();
    CalculeProfil();
  });
  connect(moins, &QToolButton::clicked, this, [this] {
    // The step is made on the text held by the profile, so the edit is refilled from it before the
    // computation.
    optique_.GammaMoins();
    gamma_->setText(enQt(optique_.profil.texteGamma));
    CalculeProfil();
  });
  connect(plus, &QToolButton::clicked, this, [this] {
    optique_.GammaPlus();
    gamma_->setText(enQt(optique_.profil.texteGamma));
    CalculeProfil();
  });

  grille_ = new QTableWidget(4, 2, gauche);
  grille_->horizontalHeader()->hide();
  grille_->verticalHeader()->hide();
  grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const char* lignes[4] = {"Rouge", "Vert", "Bleu", "Lum."};
  // Both cells of each row are made here because the picture's mouseMoveEvent writes to column 1
  // without testing that the item exists.
  for (int i = 0; i < 4; ++i) {
    grille_->setItem(i, 0, new QTableWidgetItem(lignes[i]));
    grille_->setItem(i, 1, new QTableWidgetItem(QString()));
  }
  // Four rows and 4 pixels to spare: with rows of 30 the height is 124.
  grille_->setFixedHeight(4 * grille_->verticalHeader()->defaultSectionSize() + 4);
  vg->addWidget(grille_);

  auto* zero = new QGroupBox("Zéro luminosité", gauche);
  auto* lz = new QHBoxLayout(zero);
  auto* raz = new QToolButton(zero);
  raz->setText("Raz");
  auto* definir = new QToolButton(zero);
  definir->setText("Définir");
  lz->addWidget(raz);
  lz->addWidget(definir);
  vg->addWidget(zero);
  connect(raz, &QToolButton::clicked, this, [this] {
    optique_.RazZero();
    // Only the plot needs repainting: its paintEvent copies the minima from optique_ each time,
    // and the profile is not recomputed.
    profil_->update();
  });
  connect(definir, &QToolButton::clicked, this, [this] {
    if (!optique_.avecImage()) return;
    // The next press on the picture calls DefinitZero with its position.
    optique_.BorneSelect = dragOptique::bsZero;
    image_->setCursor(Qt::CrossCursor);
    image_->setToolTip(HintBorneOptique[dragOptique::bsZero]);
    statut(HintBorneOptique[dragOptique::bsZero]);
  });
  vg->addStretch(1);

  auto* droite = new QWidget(centre);
  auto* vd = new QVBoxLayout(droite);
  vd->setContentsMargins(0, 0, 0, 0);
  image_ = new TvueImageOptique(this);
  // The constructor takes the form as parent and as f_. Moving the view to the right panel changes
  // the parent only; f_ still leads to the form.
  image_->setParent(droite);
  profil_ = new TvueProfilOptique(this);
  profil_->setParent(droite);
  image_->setObjectName("Image");
  profil_->setObjectName("IntensitePB");
  definir->setObjectName("ZeroBtn");
  gamma_->setObjectName("GammaEdit");
  moyenne_->setObjectName("MoyenneSE");
  vd->addWidget(image_, 3);
  vd->addWidget(profil_, 1);
  // These labels are in no layout: the plot's mouse events place them by hand, in the plot's own
  // coordinates.
  labelX_ = new QLabel(profil_);
  labelDeltaX_ = new QLabel(profil_);
  for (QLabel* l : {labelX_, labelDeltaX_}) {
    l->setAutoFillBackground(true);
    l->hide();
  }
  hl->addWidget(gauche);
  hl->addWidget(droite, 1);
  setCentralWidget(centre);
  resize(1100, 760);
}

void TOptiqueForm::majControles() {
  TprofilOptique& p = optique_.profil;
  // Setting these three from the program would otherwise run handlers meant for the user's changes
  // and recompute the profile. The edits need no blocking, since setText does not emit
  // editingFinished.
  const QSignalBlocker b1(moyenne_), b2(unite_), b3(couleur_);
  moyenne_->setValue(p.moyenne);
  echelle_->setText(enQt(p.texteEchelle));
  unite_->setCurrentIndex(p.unite);
  (p.typeEchelle == 0 ? modeEchelle_ : modePixel_)->setChecked(true);
  libelleEchelle_->setText(enQt(optique_.libelleEchelle()));
  echelle_->setToolTip(enQt(optique_.conseilEchelle()));
  gamma_->setText(enQt(p.texteGamma));
  const int ic = couleur_->findData(QVariant::fromValue(optique_.couleurTrait));
  // A colour read from the settings may not be in the table. It is added with its value, so the
  // next call finds it by findData and does not add it twice.
  if (ic < 0) {
    QPixmap pm(12, 12);
    pm.fill(EnQColor(optique_.couleurTrait));
    couleur_->addItem(QIcon(pm), "Autre", QVariant::fromValue(optique_.couleurTrait));
    couleur_->setCurrentIndex(couleur_->count() - 1);
  } else {
    couleur_->setCurrentIndex(ic);
  }
  const bool avec = optique_.avecImage();
  traiter_->setEnabled(avec);
  python_->setEnabled(avec);
  groupeCouleurs_->setEnabled(avec);
  groupeGamma_->setEnabled(avec);
  setWindowTitle(enQt(optique_.titre()));
}

void TOptiqueForm::majCouleurs() {
  const bool etats[4] = {optique_.redBtnDown, optique_.GreenBtnDown, optique_.BlueBtnDown, optique_.LumBtnDown};
  const QColor couleurs[4] = {Qt::red, Qt::green, Qt::blue, Qt::black};
  for (int i = 0; i < 4; ++i) {
    canaux_[i]->setChecked(etats[i]);
    QPalette pal = canaux_[i]->palette();
    pal.setColor(QPalette::ButtonText, etats[i] ? couleurs[i] : QColor(0xA0, 0xA0, 0xA4));
    canaux_[i]->setPalette(pal);
  }
}

void TOptiqueForm::litControles() {
  // The two edits take their text at Enter or when left; a text still
  // being typed counts too.
  TprofilOptique& p = optique_.profil;
  p.texteEchelle = echelle_->text().toStdString();
  p.texteGamma = gamma_->text().toStdString();
}

void TOptiqueForm::CalculeProfil() {
  // Lets the controls' handlers call this freely before a picture is open; the values they stored
  // are kept.
  if (!optique_.avecImage()) return;
  // Override cursors are stacked, so each one set needs its own restore; a return put between the
  // two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  optique_.profil.CalculeProfil();
  QApplication::restoreOverrideCursor();
  // "Echelle incorrecte" puts the scale kept back in the edit.
  echelle_->setText(enQt(optique_.profil.texteEchelle));
  image_->update();
  profil_->update();
}

void TOptiqueForm::OuvreImage(const QString& nom, const TimageRGB& image) {
  mesureDelta = false;
  // Puts the crosshair in the middle of the plot until the mouse gives it a place.
  xCourant = profil_->width() / 2;
  // The view's present size goes along with the picture; later sizes come through resizeEvent.
  optique_.Ouvre(nom.toStdString(), image, image_->width(), image_->height());
  image_->majCache();
  // The title, the scale texts and the buttons that need a picture all depend on what Ouvre has
  // just set.
  majControles();
  image_->update();
  profil_->update();
}

bool TOptiqueForm::OuvreFichier(const QString& nom) {
  if (!ExtensionImageOptique(nom.toStdString())) {
    AfficheErreur(messageFormatImageInconnu);
    return false;
  }
  // The file is read into a local image, so a wrong extension or a failed reading leaves the
  // current picture and profile untouched.
  TimageRGB image;
  if (std::string erreur; !LitImageFichier(nom.toStdString(), image, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  OuvreImage(nom, image);
  return true;
}

void TOptiqueForm::ouvrirDialogue() {
  QString dossier = dossierOuverture_;
  // The folder last chosen in this window comes first, the program's picture folder otherwise.
  if (dossier.isEmpty()) dossier = enQt(RepertoireImages);
  const QStringList filtres = {"Tous (*.gif *.png *.jpg *.jpeg *.bmp)", "Image GIF (*.gif)",
                               "Portable Network Graphics (*.png)", "Fichier image JPEG (*.jpg *.jpeg)",
                               "Bitmaps (*.bmp)"};
  // A copy, written back only once a file is chosen: cancelling changes neither the filter nor the
  // folder. Both are kept even if the file then fails to open.
  int filtre = optique_.filtreOuverture;
  const QString nom = ChoixFichierOuverture(this, "Ouvrir", dossier, filtres, filtre);
  if (nom.isEmpty()) return;
  optique_.filtreOuverture = filtre;
  dossierOuverture_ = QFileInfo(nom).absolutePath();
  OuvreFichier(nom);
}

bool TOptiqueForm::Transfere() {
  if (!optique_.avecImage()) return false;
  // A click on the tool bar need not take the focus from an edit, so a text still being typed is
  // fetched here.
  litControles();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool nouveau = false;
  // The table's first line names where it comes from (the document shows it
  // as its first comment), like the other picture windows.
  const bool ok = optique_.Transfert("Intensité lumineuse", nouveau);
  QApplication::restoreOverrideCursor();
  echelle_->setText(enQt(optique_.profil.texteEchelle));
  // On failure the window stays open with its measure, and neither the callback nor the writing of
  // the settings takes place.
  if (!ok) return false;
  if (apresTransfert) apresTransfert(nouveau);
  // Hidden, the window is not closed at quit: its settings are written now.
  ecritReglages();
  hide();
  return true;
}

bool TOptiqueForm::ExportePython(const QString& nom) {
  std::string erreur;
  if (!optique_.ExportePython(nom.toStdString(), erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  return true;
}

void TOptiqueForm::ecritReglages() {
  if (FichierIniUtilisateur.empty()) return;
  litControles();
  EcritReglagesAcquisition([this](TiniMemoire& ini) { optique_.EcritReglages(ini); });
  // Left alone when no file was chosen through the dialog, so the program's folder is not replaced
  // by an empty one.
  if (!dossierOuverture_.isEmpty()) FixeRepertoireImages(dossierOuverture_.toStdString());
}

void TOptiqueForm::closeEvent(QCloseEvent* e) {
  // As closing does not destroy the window, this runs again at each later close.
  ecritReglages();
  QMainWindow::closeEvent(e);
}

