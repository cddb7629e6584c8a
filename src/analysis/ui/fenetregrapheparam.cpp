#include "analysis/ui/fenetregrapheparam.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRubberBand>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/pasparametres.h"
#include "analysis/ui/placementcadre.h"
#include "analysis/ui/choixmodeleglbdlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/surfacepainter.h"
#include "modelling/etatmodele.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"

namespace {

QString qt(const std::string& s) { return QString::fromStdString(s); }
std::string texte(const QString& s) { return s.toStdString(); }

}  // namespace

// ---- Paint box ----------------------------------------------------------------------------------

TvueGrapheParam::TvueGrapheParam(TFgrapheParam& fenetre) : QWidget(&fenetre), fenetre_(fenetre) {
  setObjectName("PaintBox");
  setMouseTracking(true);
  setMinimumSize(200, 150);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip("Utiliser le clic droit pour ouvrir le menu local");
}

void TvueGrapheParam::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  TgrapheParam& c = fenetre_.coeur();
  if (!c.PreparePeinture()) return;
  TgrapheKor& g = c.GrapheP;
  p.setFont(font());
  TsurfacePainter surface(p);
  g.canvas = &surface;
  g.LimiteFenetre = TRect{0, 0, width(), height()};
  g.paintBox = g.LimiteFenetre;
  const TPoint t = surface.TailleTexte("0");
  g.LargCarac = std::max(1, t.x);
  g.HautCarac = std::max(1, t.y);
  g.Marge = std::max(4, g.LargCarac);
  g.setEchelle(surface);
  g.ChercheMonde();
  c.modelisation.modeleEnCours = true;
  c.AvantDessin();
  g.ChercheMonde();
  DessineGraphe(g);
  c.modelisation.modeleEnCours = false;
  g.resetEchelle();
  g.canvas = nullptr;
  g.modif.reset();
  ++peintures;
  // The crosshair and the values under it.
  if (fenetre_.outil == TFgrapheParam::outilReticule && rect().contains(reticule_)) {
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(0, reticule_.y(), width(), reticule_.y());
    p.drawLine(reticule_.x(), 0, reticule_.x(), height());
    const auto [texteX, texteY] = fenetre_.coeur().TextesReticule(reticule_.x(), reticule_.y());
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const QString tx = " " + QString::fromStdString(texteX) + " ", ty = " " + QString::fromStdString(texteY) + " ";
    const QRect rx(reticule_.x() - fm.horizontalAdvance(tx) / 2, height() - fm.height() - 4, fm.horizontalAdvance(tx), fm.height());
    const QRect ry(0, reticule_.y() - fm.height() - 8, fm.horizontalAdvance(ty), fm.height());
    for (const auto& [r, t] : {std::pair{rx, tx}, std::pair{ry, ty}}) {
      p.fillRect(r, QColor(255, 255, 200));
      p.drawText(r, Qt::AlignCenter, t);
    }
  }
  // The track bar follows the variables shown.
  QSlider* temps = fenetre_.TempsTB;
  const bool visible = c.TempsVisible();
  if (temps->isVisible() != visible) QMetaObject::invokeMethod(temps, "setVisible", Qt::QueuedConnection, Q_ARG(bool, visible));
}

void TvueGrapheParam::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  TgrapheKor& g = fenetre_.coeur().GrapheP;
  if (g.grapheOK && fenetre_.outil != TFgrapheParam::outilSelect) {
    const int x = e->pos().x(), y = e->pos().y();
    switch (fenetre_.outil) {
      case TFgrapheParam::outilTexte: {
        Tdessin* d = AjouteDessin(g);
        d->isTexte = true;
        d->SetUnPointInt(x, y);
        if (!d->LitOption(&g)) SupprimeDessin(g, d);
        fenetre_.ChoisitOutil(TFgrapheParam::outilSelect);
        break;
      }
      case TFgrapheParam::outilLigne: origine_ = e->pos(); return;
      case TFgrapheParam::outilGomme:
        SetDessinCourant(g, x, y);
        if (g.DessinCourant) SupprimeDessin(g, g.DessinCourant);
        g.DessinCourant = nullptr;
        fenetre_.ChoisitOutil(TFgrapheParam::outilSelect);
        break;
      default: break;
    }
    update();
    return;
  }
  if (fenetre_.zoomActif) {
    origine_ = e->pos();
    if (!bande_) bande_ = new QRubberBand(QRubberBand::Rectangle, this);
    bande_->setGeometry(QRect(origine_, QSize()));
    bande_->show();
  }
}

void TvueGrapheParam::mouseMoveEvent(QMouseEvent* e) {
  if (bande_ && bande_->isVisible()) {
    bande_->setGeometry(QRect(origine_, e->pos()).normalized());
    return;
  }
  TgrapheParam& c = fenetre_.coeur();
  if (!c.GrapheP.grapheOK) return;
  if (fenetre_.outil == TFgrapheParam::outilReticule) {
    reticule_ = e->pos();
    update();
    return;
  }
  const std::string aide = c.AidePoint(e->pos().x(), e->pos().y());
  setStatusTip(qt(aide.substr(aide.find('|') + 1)));
  setToolTip(statusTip());
}

void TvueGrapheParam::mouseReleaseEvent(QMouseEvent* e) {
  TgrapheKor& gl = fenetre_.coeur().GrapheP;
  if (fenetre_.outil == TFgrapheParam::outilLigne && gl.grapheOK) {
    Tdessin* d = AjouteDessin(gl);
    d->isTexte = false;
    gl.MondeXY(origine_.x(), origine_.y(), 1, d->x1, d->y1);
    gl.MondeXY(e->pos().x(), e->pos().y(), 1, d->x2, d->y2);
    fenetre_.ChoisitOutil(TFgrapheParam::outilSelect);
    update();
    return;
  }
  if (!bande_ || !bande_->isVisible()) return;
  bande_->hide();
  fenetre_.zoomActif = false;
  setCursor(Qt::ArrowCursor);
  const QRect r = QRect(origine_, e->pos()).normalized();
  if (r.width() == 0 || r.height() == 0) return;
  TgrapheKor& g = fenetre_.coeur().GrapheP;
  g.AffecteZoomAvant(TRect{r.left(), r.top(), r.right(), r.bottom()}, true);
  g.modif.set(gmEchelle);
  update();
}

void TvueGrapheParam::mouseDoubleClickEvent(QMouseEvent* e) {
  TgrapheParam& c = fenetre_.coeur();
  if (!c.GrapheP.grapheOK) return;
  const int page = c.PageProche(e->pos().x(), e->pos().y());
  if (page < 1) return;
  c.BasculePage(page);
  fenetre_.MajResultat();
  fenetre_.MajParametres();
  update();
}

// ---- The window ------------------------------------------------------------------------------------

TFgrapheParam::TFgrapheParam(QWidget* parent) : QWidget(parent), coeur_(std::make_unique<TgrapheParam>()) {
  setObjectName("fgrapheParam");
  setWindowTitle(qt(captionGrapheParam));
  setAttribute(Qt::WA_DeleteOnClose);
  coeur_->modelisation.apresCalcul = [] { NotifieMaj(MajModeleParam); };
  coeur_->placement = PlacementCadre(*this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  creeOutils();
  v->addWidget(ToolBarGr);
  v->addWidget(ToolBarGrandeurs);
  v->addWidget(TempsTB);
  SplitterModele = new QSplitter(Qt::Horizontal, this);
  SplitterModele->setObjectName("SplitterModele");
  SplitterModele->addWidget(creePanneau());
  PaintBox = new TvueGrapheParam(*this);
  SplitterModele->addWidget(PaintBox);
  SplitterModele->setStretchFactor(1, 1);
  v->addWidget(SplitterModele, 1);
  PanelModele->hide();
  MajBoutonsGrandeurs();
  resize(900, 600);
}

void TFgrapheParam::closeEvent(QCloseEvent* e) {
  if (fenetresDocument.grapheParam == coeur_.get()) fenetresDocument.grapheParam = nullptr;
  QWidget::closeEvent(e);
}

TFgrapheParam::~TFgrapheParam() {
  if (fenetresDocument.grapheParam == coeur_.get()) fenetresDocument.grapheParam = nullptr;
}

void TFgrapheParam::creeOutils() {
  ToolBarGr = new QToolBar(this);
  ToolBarGr->setObjectName("ToolBarGr");
  ToolBarGr->setToolButtonStyle(Qt::ToolButtonTextOnly);
  CurseurBtn = new QToolButton(ToolBarGr);
  CurseurBtn->setText("Outils gr.");
  CurseurBtn->setPopupMode(QToolButton::InstantPopup);
  auto* outils = new QMenu(CurseurBtn);
  const char* textesOutils[] = {"Standard", "&Texte", "&Ligne", "&Gomme(s) (Ctrl)", "&Réticule"};
  for (int k = 0; k < 5; ++k)
    outils->addAction(textesOutils[k], this, [this, k] { ChoisitOutil(static_cast<Toutil>(k)); });
  CurseurBtn->setMenu(outils);
  ToolBarGr->addWidget(CurseurBtn);
  ModelisationBtn = ToolBarGr->addAction("Modélisation");
  ModelisationBtn->setCheckable(true);
  ModelisationBtn->setShortcut(Qt::Key_F9);
  connect(ModelisationBtn, &QAction::toggled, this, [this](bool b) { AffichePanelModele(b); });
  ZoomAvantBtn = ToolBarGr->addAction("Loupe");
  ZoomAvantBtn->setStatusTip("Zoom avant");
  connect(ZoomAvantBtn, &QAction::triggered, this, [this] {
    zoomActif = true;
    PaintBox->setCursor(Qt::CrossCursor);
  });
  ZoomArriereBtn = ToolBarGr->addAction("Zoom ar.");
  connect(ZoomArriereBtn, &QAction::triggered, this, [this] {
    coeur_->GrapheP.AffecteZoomArriere();
    coeur_->GrapheP.modif.set(gmEchelle);
    repeint();
  });
  ZoomAutoBtn = ToolBarGr->addAction("Auto");
  ZoomAutoBtn->setStatusTip("Echelle automatique");
  connect(ZoomAutoBtn, &QAction::triggered, this, [this] {
    TgrapheKor& g = coeur_->GrapheP;
    g.monde[0].defini = false;
    g.useDefaut = false;
    g.modif.set(gmEchelle);
    repeint();
  });
  IdentPagesItem = ToolBarGr->addAction("Ident.");
  IdentPagesItem->setCheckable(true);
  IdentPagesItem->setStatusTip("Identifier les points");
  connect(IdentPagesItem, &QAction::toggled, this, [this](bool b) {
    coeur_->identPages = b;
    repeint();
  });
  CopierBtn = ToolBarGr->addAction("Copier");
  CopierBtn->setStatusTip("Copier graphe");
  connect(CopierBtn, &QAction::triggered, this, [this] { VersPressePapier(coeur_->GrapheP, gcPng); });
  EnregistrerGrapheItem = ToolBarGr->addAction("Enregistrer graphe");
  connect(EnregistrerGrapheItem, &QAction::triggered, this, [this] {
    const QString nom = QFileDialog::getSaveFileName(this, "Enregistrer graphe", {},
                                                     "PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)", nullptr,
                                                     QFileDialog::DontConfirmOverwrite);
    if (!nom.isEmpty()) VersFichier(coeur_->GrapheP, texte(nom));
  });
  ImprimeBtn = ToolBarGr->addAction("Imprimer");
  ImprimeBtn->setStatusTip("Imprimer graphe");
  connect(ImprimeBtn, &QAction::triggered, this, [this] { Imprime(); });
  ToolBarGrandeurs = new QToolBar(this);
  ToolBarGrandeurs->setObjectName("ToolBarGrandeurs");
  TempsTB = new QSlider(Qt::Horizontal, this);
  TempsTB->setObjectName("TempsTB");
  TempsTB->hide();
  connect(TempsTB, &QSlider::valueChanged, this, [this](int v) {
    coeur_->ligneTemps = v;
    TgrapheKor& g = coeur_->GrapheP;
    g.monde[0].defini = false;
    g.useDefaut = g.useDefautX = g.useZoom = false;
    g.modif.set(gmXY);
    repeint();
  });
}

QWidget* TFgrapheParam::creePanneau() {
  PanelModele = new QWidget(this);
  PanelModele->setObjectName("PanelModele");
  PanelModele->setMinimumWidth(250);
  PanelModele->setMaximumWidth(700);
  auto* v = new QVBoxLayout(PanelModele);
  auto* boutons = new QHBoxLayout;
  AjusteBtn = new QPushButton("Ajuster", PanelModele);
  AjusteBtn->setObjectName("AjusteBtn");
  AjusteBtn->setShortcut(Qt::Key_F3);
  AjusteBtn->setStatusTip("Ajustage automatique des paramètres(F3)");
  connect(AjusteBtn, &QPushButton::clicked, this, &TFgrapheParam::Ajuste);
  MajBtn = new QPushButton("Mise à jour", PanelModele);
  MajBtn->setObjectName("MajBtn");
  MajBtn->setShortcut(Qt::Key_F2);
  MajBtn->setStatusTip("Prise en compte des modifications du modèle (raccourci clavier F2 ou deux validations) (F2)");
  connect(MajBtn, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, &TFgrapheParam::ValideModele); });
  ModeLinBtn = new QPushButton("Modèle", PanelModele);
  ModeLinBtn->setObjectName("ModeLinBtn");
  ModeLinBtn->setStatusTip("Modélisation à l'aide de la souris à partir de modèles prédéfinis");
  connect(ModeLinBtn, &QPushButton::clicked, this, &TFgrapheParam::ChoixModele);
  TitreModeleBtn = new QPushButton("Titre", PanelModele);
  TitreModeleBtn->setObjectName("TitreModeleBtn");
  connect(TitreModeleBtn, &QPushButton::clicked, this, &TFgrapheParam::TitreModele);
  PagesBtn = new QPushButton("Pages", PanelModele);
  PagesBtn->setObjectName("PagesBtn");
  PagesBtn->setStatusTip("Choix des pages");
  connect(PagesBtn, &QPushButton::clicked, this, [this] {
    coeur_->ToutesPagesActives();
    Ajuste();
  });
  for (QPushButton* b : {AjusteBtn, MajBtn, ModeLinBtn, TitreModeleBtn, PagesBtn}) boutons->addWidget(b);
  v->addLayout(boutons);
  auto* options = new QHBoxLayout;
  TraceAutoCB = new QCheckBox("Tracé auto. ", PanelModele);
  TraceAutoCB->setChecked(true);
  connect(TraceAutoCB, &QCheckBox::toggled, this, [this](bool b) {
    coeur_->GrapheP.OptionModele.set(OmManuel, !b);
    coeur_->modelisation.traceManuel = !b;
    if (b) QTimer::singleShot(0, this, &TFgrapheParam::Recalcule);
  });
  Chi2CB = new QCheckBox("Méthode du chi2", PanelModele);
  connect(Chi2CB, &QCheckBox::toggled, this, [](bool b) {
    FixeAvecChi2(b);
    if (b) FixeTraceIncertitude(true);
  });
  options->addWidget(TraceAutoCB);
  options->addWidget(Chi2CB);
  v->addLayout(options);
  MemoModele = new QPlainTextEdit(PanelModele);
  MemoModele->setObjectName("MemoModele");
  MemoModele->setMaximumHeight(110);
  MemoModele->installEventFilter(this);
  connect(MemoModele, &QPlainTextEdit::textChanged, this, [this] {
    if (memoEnCours_) return;
    memoVersCoeur();
    coeur_->modelisation.MemoModeleChange();
    MajBtn->setEnabled(coeur_->modelisation.MajBtnActif);
    memoResultat->clear();
  });
  v->addWidget(MemoModele);
  LabelErreur = new QLabel(PanelModele);
  LabelErreur->setStyleSheet("color: red");
  LabelErreur->hide();
  v->addWidget(LabelErreur);
  auto* grille = new QGridLayout;
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    r.panel = new QWidget(PanelModele);
    auto* h = new QHBoxLayout(r.panel);
    h->setContentsMargins(0, 0, 0, 0);
    r.nom = new QLabel(r.panel);
    r.nom->setMinimumWidth(40);
    h->addWidget(r.nom);
    for (const TpasParametre& pas : PasParametres) {
      auto* b = new QToolButton(r.panel);
      b->setText(QString::fromUtf8(pas.texte));
      const std::string aide = pas.aide;
      b->setToolTip(qt(aide.substr(0, aide.find('|'))));
      b->setStatusTip(qt(aide.substr(aide.find('|') + 1)));
      if (&pas != &PasParametres[PasSigne]) {
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(100);
      }
      const double facteur = pas.coeff;
      connect(b, &QToolButton::clicked, this, [this, k, facteur] { ModifieParam(k, facteur); });
      h->addWidget(b);
    }
    r.edit = new QLineEdit(r.panel);
    r.edit->setObjectName(QString("editValeur%1").arg(k));
    connect(r.edit, &QLineEdit::textEdited, this, [this] {
      TraceAutoCB->setChecked(false);
    });
    connect(r.edit, &QLineEdit::editingFinished, this, [this, k] {
      TrangeeParam& rr = rangees[static_cast<std::size_t>(k)];
      if (!rr.edit->isModified()) return;
      rr.edit->setModified(false);
      if (coeur_->modelisation.ValideParam(k, texte(rr.edit->text())))
        QTimer::singleShot(0, this, &TFgrapheParam::Recalcule);
      else
        rr.edit->setFocus();
    });
    h->addWidget(r.edit, 1);
    grille->addWidget(r.panel, k, 0);
    r.panel->hide();
  }
  v->addLayout(grille);
  auto* resultats = new QGroupBox("Résultats de la modélisation", PanelModele);
  auto* vr = new QVBoxLayout(resultats);
  memoResultat = new QListWidget(resultats);
  memoResultat->setObjectName("memoResultat");
  vr->addWidget(memoResultat);
  v->addWidget(resultats, 1);
  return PanelModele;
}

void TFgrapheParam::Imprime(const QString& pdf) {
  if (!Confirmation("Impression du graphe")) return;
  try {
    QPrinter printer;
    if (!pdf.isEmpty()) printer.setOutputFileName(pdf);
    printer.setDocName("Korvanel");
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer)) return;
    int bas = 0;
    VersImprimante(coeur_->GrapheP, printer, p, 0.43, bas, 0, false);
    // With the panel open, the model lines and the results, each after two
    // blanks.
    if (PanelModele->isVisible()) {
      const int h = p.fontMetrics().height();
      int y = bas + h;
      std::vector<std::string> lignes = coeur_->modelisation.lignesModele;
      for (const auto& l : coeur_->modelisation.resultat) lignes.push_back(l.texte);
      for (const auto& l : lignes) {
        y += h;
        p.drawText(0, y, qt("  " + l));
      }
    }
    p.end();
  } catch (const std::exception&) {
    // Printing errors are not reported.
  }
}

void TFgrapheParam::ChoisitOutil(Toutil o) {
  outil = o;
  static const Qt::CursorShape formes[] = {Qt::ArrowCursor, Qt::IBeamCursor, Qt::CrossCursor, Qt::PointingHandCursor,
                                           Qt::CrossCursor};
  PaintBox->setCursor(formes[o]);
}

void TFgrapheParam::repeint() {
  if (PaintBox) PaintBox->update();
}

void TFgrapheParam::memoVersCoeur() {
  std::vector<std::string> lignes;
  for (const QString& l : MemoModele->toPlainText().split('\n')) lignes.push_back(texte(l));
  while (!lignes.empty() && lignes.back().empty()) lignes.pop_back();
  coeur_->modelisation.lignesModele = lignes;
}

void TFgrapheParam::coeurVersMemo() {
  memoEnCours_ = true;
  QStringList l;
  for (const auto& s : coeur_->modelisation.lignesModele) l << qt(s);
  MemoModele->setPlainText(l.join('\n'));
  memoEnCours_ = false;
}

void TFgrapheParam::ChoisitAbscisse(const std::string& nom) {
  for (auto& c : coeur_->GrapheP.coordonnee)
    if (!c.nomY.empty()) c.nomX = nom;
  coeur_->GrapheP.coordonnee[1].nomX = nom;
  coeur_->GrapheP.monde[0].defini = false;
  coeur_->GrapheP.modif.set(gmXY);
  repeint();
}

void TFgrapheParam::MajBoutonsGrandeurs() {
  const Tpage* p = pageCourante >= 1 && pageCourante <= NbrePages ? pages[static_cast<std::size_t>(pageCourante)] : nullptr;
  const int n = p ? std::max(p->nmes() - 1, 0) : 0;
  TempsTB->setMaximum(n);
  TempsTB->setPageStep(std::max(n / 16, 1));
  ToolBarGrandeurs->clear();
  // The abscissa: one of the same quantities.
  auto* abscisse = new QComboBox(ToolBarGrandeurs);
  abscisse->setObjectName("AbscisseCB");
  abscisse->setToolTip("Abscisse");
  const std::string x = coeur_->GrapheP.coordonnee[1].nomX;
  for (const TboutonGrandeur& b : coeur_->Boutons()) abscisse->addItem(qt(b.nom));
  abscisse->setCurrentIndex(abscisse->findText(qt(x)));
  connect(abscisse, &QComboBox::textActivated, this, [this](const QString& t) { ChoisitAbscisse(texte(t)); });
  ToolBarGrandeurs->addWidget(new QLabel(" Abscisse ", ToolBarGrandeurs));
  ToolBarGrandeurs->addWidget(abscisse);
  ToolBarGrandeurs->addSeparator();
  for (const TboutonGrandeur& b : coeur_->Boutons()) {
    QAction* a = ToolBarGrandeurs->addAction(qt(b.nom));
    a->setStatusTip(qt(b.aide));
    a->setToolTip(qt(b.aide));
    const int tag = b.tag;
    connect(a, &QAction::triggered, this, [this, tag] {
      coeur_->ClicBouton(tag);
      repeint();
    });
  }
}

void TFgrapheParam::MajParametres() {
  const auto p = coeur_->modelisation.AfficheParametres();
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    const bool vu = static_cast<std::size_t>(k) <= p.size();
    r.panel->setVisible(vu);
    if (!vu) continue;
    r.nom->setText(qt(p[static_cast<std::size_t>(k - 1)].first));
    if (!r.edit->hasFocus() || !r.edit->isModified()) r.edit->setText(qt(p[static_cast<std::size_t>(k - 1)].second));
  }
}

void TFgrapheParam::MajResultat() {
  coeur_->modelisation.MajResultat();
  memoResultat->clear();
  for (const TligneResultat& l : coeur_->modelisation.resultat) {
    auto* item = new QListWidgetItem(qt(l.texte), memoResultat);
    item->setForeground(TsurfacePainter::VersQColor(l.couleur));
  }
  const std::string& erreur = coeur_->modelisation.labelErreur;
  LabelErreur->setVisible(!erreur.empty());
  LabelErreur->setText(qt(erreur));
}

void TFgrapheParam::Ajuste() {
  memoVersCoeur();
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    if (r.edit->isModified()) {
      coeur_->modelisation.ValideParam(k, texte(r.edit->text()));
      r.edit->setModified(false);
    }
  }
  coeur_->modelisation.panneauVisible = true;
  coeur_->panneauVisible = true;
  coeur_->modelisation.Modelise(true);
  coeur_->GrapheP.modif.set(gmXY);
  MajParametres();
  MajResultat();
  MajBtn->setEnabled(coeur_->modelisation.MajBtnActif);
  repeint();
}

void TFgrapheParam::ValideModele() {
  memoVersCoeur();
  coeur_->modelisation.CompileModele();
  coeurVersMemo();
  TmodelisationGlb& m = coeur_->modelisation;
  if (m.etatModele.test(ModeleDefini)) {
    if (AjustageAutoLin && m.etatModele.test(ModeleLineaire)) {
      Ajuste();
      return;
    }
    m.Modelise(false);
  } else if (m.MajBtnActif) {
    QTextCursor c = MemoModele->textCursor();
    c.setPosition(std::min(m.selectionDebut, static_cast<int>(MemoModele->toPlainText().size())));
    c.setPosition(std::min(m.selectionDebut + m.selectionLongueur, static_cast<int>(MemoModele->toPlainText().size())),
                  QTextCursor::KeepAnchor);
    MemoModele->setTextCursor(c);
    MemoModele->setFocus();
  }
  coeur_->GrapheP.modif.set(gmXY);
  MajParametres();
  MajResultat();
  MajBtn->setEnabled(m.MajBtnActif);
  repeint();
}

void TFgrapheParam::Recalcule() {
  coeur_->modelisation.panneauVisible = coeur_->panneauVisible;
  if (coeur_->modelisation.Modelise(false)) {
    coeur_->GrapheP.modif.set(gmModele);
    MajParametres();
    MajResultat();
    repeint();
  }
}

void TFgrapheParam::ModifieParam(int k, double facteur) {
  TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
  if (r.edit->isModified()) {
    coeur_->modelisation.ValideParam(k, texte(r.edit->text()));
    r.edit->setModified(false);
  }
  if (!coeur_->modelisation.ModifieParam(k, facteur)) return;
  if (TraceAutoCB->isChecked())
    QTimer::singleShot(0, this, &TFgrapheParam::Recalcule);
  else
    MajParametres();
}

void TFgrapheParam::AffichePanelModele(bool visible) {
  if (visible && !coeur_->GrapheP.grapheOK) {
    coeur_->GrapheP.modif.set(gmXY);
    coeur_->PreparePeinture();
  }
  coeur_->panneauVisible = visible;
  coeur_->modelisation.panneauVisible = visible;
  PanelModele->setVisible(visible);
  if (ModelisationBtn->isChecked() != visible) ModelisationBtn->setChecked(visible);
  if (visible) {
    TraceAutoCB->setChecked(!coeur_->GrapheP.OptionModele.test(OmManuel));
    coeur_->modelisation.verifGraphe = false;
    if (!coeur_->modelisation.etatModele.test(ModeleDefini)) {
      coeur_->ToutesPagesActives();
      memoVersCoeur();
      if (!coeur_->modelisation.lignesModele.empty()) coeur_->modelisation.CompileModele();
    }
    MajParametres();
    MemoModele->setFocus();
  } else {
    LabelErreur->hide();
  }
  coeur_->GrapheP.modif.set(gmXY);
  repeint();
}

void TFgrapheParam::ChoixModele() {
  if (!choixModele_) choixModele_ = new TChoixModeleGlbDlg(this);
  coeur_->ToutesPagesActives();
  TgrapheKor& g = coeur_->GrapheP;
  if (NbreModeleGlb < MaxModeles) {
    Tmodele& m = *modelesGlb[static_cast<std::size_t>(NbreModeleGlb + 1)];
    m.indexX = static_cast<TcodeGrandeur>(std::clamp(g.coordonnee[1].codeX, 0, 127));
    m.indexY = static_cast<TcodeGrandeur>(std::clamp(g.coordonnee[1].codeY, 0, 127));
  }
  choixModele_->choix.AppelMagnum = true;
  if (choixModele_->exec() != QDialog::Accepted) return;
  const TchoixModeleGlb& c = choixModele_->choix;
  memoVersCoeur();
  auto& lignes = coeur_->modelisation.lignesModele;
  if (c.EffaceModele) lignes.clear();
  if (c.ModeleChoisi == mgManuel) {
    lignes.push_back(c.yEdit);
  } else {
    TmodeleGr modele;
    modele.InitNoms(c.ModeleChoisi, g.coordonnee[1].nomX, g.coordonnee[1].nomY,
                    std::max(NbreModeleGlb, 1), 1, c.EffaceModele);
    for (const auto& l : modele.Expression) lignes.push_back(l);
  }
  coeurVersMemo();
  coeur_->modelisation.etatModele.reset();
  Ajuste();
}

void TFgrapheParam::TitreModele() {
  memoVersCoeur();
  TgrapheKor& g = coeur_->GrapheP;
  if (!g.grapheOK || coeur_->modelisation.lignesModele.empty()) return;
  Tdessin* d = AjouteDessin(g);
  d->isTexte = true;
  d->avecCadre = true;
  d->hauteur = 4;
  d->vertical = false;
  d->pen.couleur = clBlack;
  d->Texte = coeur_->modelisation.lignesModele;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& w1 = g.monde[1];
  d->x1 = d->x2 = (w0.mini + w0.maxi) / 2;
  d->y1 = d->y2 = w1.maxi - (w1.maxi - w1.mini) / 20;
  repeint();
}

void TFgrapheParam::WMKorMaj(const TWMKorMessage& message) {
  const int code = static_cast<int>(message.TypeMaJ);
  if (code == MajGrandeur || code == MajValeurConst || code == MajModele || code == MajAjoutPage ||
      code == MajSupprPage)
    MajBoutonsGrandeurs();
  const bool chargement = coeur_->majFichierEnCours;
  if (coeur_->Maj(code)) {
    if (chargement && !coeur_->majFichierEnCours) {
      coeurVersMemo();
      if (!coeur_->modelisation.lignesModele.empty()) AffichePanelModele(true);
    }
    if (code == MajModeleParam) {
      MajParametres();
      MajResultat();
    }
    repeint();
  }
}

void TFgrapheParam::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F9) {
    AffichePanelModele(!PanelModele->isVisible());
    return;
  }
  // Space over a point: its page changes state, without a fit.
  const QPoint souris = PaintBox->mapFromGlobal(QCursor::pos());
  if (e->key() == Qt::Key_Space && PaintBox->rect().contains(souris) && coeur_->GrapheP.grapheOK) {
    const int page = coeur_->PageProche(souris.x(), souris.y());
    if (page >= 1) {
      coeur_->BasculePage(page, false);
      repeint();
    }
    return;
  }
  QWidget::keyPressEvent(e);
}

bool TFgrapheParam::eventFilter(QObject* objet, QEvent* e) {
  // Enter of the numeric keypad in the model text applies it.
  if (objet == MemoModele && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::KeypadModifier)) {
      ValideModele();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}
