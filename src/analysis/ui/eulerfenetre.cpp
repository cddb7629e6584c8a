/*
 * Puts the controls and the graph view of the Euler fitting window around a TgrapheEuler core,
 * which holds the model, the parameters and the graph. User actions call the core, then reveille
 * schedules one traiteMessages on the event loop; that drains the core's messages, copies its
 * state into the controls through rafraichit and invalidates the view. The view has the core
 * prepare before it draws, and each paint ends by scheduling another rafraichit. The core calls
 * back through hooks that capture the window, so they are set after the controls exist and emptied
 * in the destructor.
 */
#include "analysis/ui/eulerfenetre.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/ui/eulercoordonneesdlg.h"
#include "document/tables.h"
#include "graph/tracegraphe.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/formuleqt.h"
#include "numeric/ui/cadrefenetre.h"

namespace {


// "court|long": the tool tip and the status text of a control.
void bulle(QWidget* w, const char* texte) {
  // Without a bar the whole text serves as both tips. With the bar in front, as in "|Tapez ici",
  // the tool tip is empty and only the status text is set.
  const QString t = QString::fromUtf8(texte);
  const auto i = t.indexOf('|');
  w->setToolTip(i < 0 ? t : t.left(i));
  w->setStatusTip(i < 0 ? t : t.mid(i + 1));
}

// "0" after the step buttons: the initial value from the data.
constexpr const char* aideValeurInitiale = "|Affecte comme valeur initiale la valeur expérimentale";

}  // namespace

// ---- The paint box -----------------------------------------------------------------------

TvueEuler::TvueEuler(TFgrapheEuler& fenetre, QWidget* parent) : TvueGrapheKor(parent), fenetre_(fenetre) {
  setObjectName(QStringLiteral("PaintBoxPrinc"));
  setMinimumSize(200, 150);
  setCursor(Qt::CrossCursor);
  // Page Up and Page Down move the pointer ten pixels.
  pasPage = 10;
  setStatusTip(QString::fromStdString(BulleAide(hintMenuLocal)));
}

TgrapheKor* TvueEuler::grapheVue() { return &fenetre_.coeur().GraphePrinc; }

bool TvueEuler::avantPeinture() {
  // The answer is kept for apresPeinture, which must not ask the core to finish a paint that it
  // did not prepare.
  dessine_ = fenetre_.coeur().PreparePeinture();
  return dessine_;
}

void TvueEuler::dessine(TgrapheKor& g) {
  if (g.grapheOK) DessineGraphe(g);
}

void TvueEuler::apresPeinture() {
  if (dessine_) {
    // The timer's lambda below takes the message by value, because this local is gone by the time
    // the box opens.
    const std::string message = fenetre_.coeur().ApresPeinture();
    // Never a box from inside the paint.
    if (!message.empty()) QTimer::singleShot(0, this, [message] { AfficheErreur(message); });
  }
  dessine_ = false;
  fenetre_.apresPeinture();
}

void TvueEuler::presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  TgrapheEuler& c = fenetre_.coeur();
  // Only the left button starts something here; the right one is handled on release.
  if (bouton != sbGauche || !c.GraphePrinc.grapheOK) return;
  if (etat.doubleClic) {
    // A double click on an axis title opens the coordinates dialog.
    const TRect& r = c.GraphePrinc.LimiteCourbe;
    // The titles lie left of the curve rectangle or below it, with y growing downwards. With Left
    // = 60, a double click at x = 20 opens the dialog. It does so only with the selection tool,
    // and in either case the double click goes no further, so it cannot start a zoom band.
    if (c.Curseur == curSelect && (x < r.Left || y > r.Bottom)) fenetre_.CoordonneesItemClick();
    return;
  }
  // Fixes the first corner of the band; deplace stretches it and relache closes it.
  if (c.Curseur == curZoomAv) outils_.DebutZone(x, y);
}

void TvueEuler::deplace(const TetatSouris&, int x, int y) {
  TgrapheEuler& c = fenetre_.coeur();
  if (!c.GraphePrinc.grapheOK) return;
  const char* aide = hintMenuLocal;
  // Three states choose the hint: a band being drawn asks for the second point, the zoom tool
  // without a band asks for the first, and any other tool shows the standard hint.
  if (c.Curseur == curZoomAv && outils_.geste == gvZone) {
    outils_.SuitZone(c.GraphePrinc, x, y);
    update();
    aide = hintDeuxiemePoint;
  } else if (c.Curseur == curZoomAv) {
    aide = hintPremierPoint;
  }
  setStatusTip(QString::fromStdString(BulleAide(aide)));
  fenetre_.setStatusTip(QString::fromStdString(BulleAide(aide)));
}

void TvueEuler::relache(TboutonSouris bouton, const TetatSouris&, int x, int y) {
  TgrapheEuler& c = fenetre_.coeur();
  // A release past the left or top edge has a negative coordinate and is ignored, so the current
  // tool and band stay as they are.
  if (x < 0 || y < 0) return;
  TgrapheKor& g = c.GraphePrinc;
  if (bouton == sbDroit) {
    // Above or below the curve area: the coordinates dialog.
    if (y < g.LimiteCourbe.Top || y > g.LimiteCourbe.Bottom) fenetre_.CoordonneesItemClick();
    return;
  }
  // Ignores a release that does not end a band, such as that of an ordinary click.
  if (c.Curseur != curZoomAv || outils_.geste != gvZone) return;
  TRect r;
  // FinZone fills r and tells whether the band amounts to a zoom. The selection tool comes back
  // either way, so each use of "Loupe" gives one band at most.
  const bool zoom = outils_.FinZone(g, x, y, r);
  c.Curseur = curSelect;
  setCursor(Qt::CrossCursor);
  // The zoom's hint goes with it: the standard tool's is shown.
  const QString aide = QString::fromStdString(BulleAide(hintMenuLocal));
  setStatusTip(aide);
  fenetre_.setStatusTip(aide);
  if (!zoom) {
    // The scale is unchanged, so a plain repaint is enough to remove the band.
    update();
    return;
  }
  ToutilsVue::Zoom(g, r, true);
  // Flags the change of scale on the graph before the repaint is requested.
  g.modif.set(gmEchelle);
  invalide();
}

// ---- The window ---------------------------------------------------------------------------

TFgrapheEuler::TFgrapheEuler(QWidget* parent) : QWidget(parent), coeur_(std::make_unique<TgrapheEuler>()) {
  setObjectName(QStringLiteral("FgrapheEuler"));
  setWindowTitle(QString::fromUtf8(titreFenetreEuler));
  auto* racine = new QHBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  auto* separateur = new QSplitter(Qt::Horizontal, this);
  separateur->setObjectName(QStringLiteral("SplitterModele"));
  racine->addWidget(separateur);

  // ---- Left: model, tuning, results
  auto* panelModele = new QWidget(separateur);
  panelModele->setObjectName(QStringLiteral("PanelModele"));
  panelModele->setMinimumWidth(200);
  auto* gauche = new QVBoxLayout(panelModele);
  gauche->setContentsMargins(2, 2, 2, 2);
  auto* memoGB = new QGroupBox(QStringLiteral("Expression du modèle"), panelModele);
  memoGB->setObjectName(QStringLiteral("MemoModeleGB"));
  bulle(memoGB, "|Tapez ici l'expression du modèle. Ex. y(x)=a*x+b");
  auto* vm = new QVBoxLayout(memoGB);
  auto* ligneN = new QHBoxLayout;
  ligneN->addWidget(new QLabel(QStringLiteral("For i := 1 to N do "), memoGB));
  ligneN->addStretch();
  majBtn_ = new QPushButton(QStringLiteral("Mise à jour"), memoGB);
  majBtn_->setObjectName(QStringLiteral("MajBtn"));
  ligneN->addWidget(majBtn_);
  vm->addLayout(ligneN);
  auto* lignePas = new QHBoxLayout;
  nbrePasLabel_ = new QLabel(memoGB);
  nbrePasLabel_->setObjectName(QStringLiteral("NbrePasLabel"));
  lignePas->addWidget(nbrePasLabel_);
  npasMoins_ = new QToolButton(memoGB);
  npasMoins_->setObjectName(QStringLiteral("NpasSBDown"));
  npasMoins_->setArrowType(Qt::DownArrow);
  npasMoins_->setToolTip(QStringLiteral("N/2"));
  npasPlus_ = new QToolButton(memoGB);
  npasPlus_->setObjectName(QStringLiteral("NpasSBUp"));
  npasPlus_->setArrowType(Qt::UpArrow);
  npasPlus_->setToolTip(QStringLiteral("Nx2"));
  lignePas->addWidget(npasMoins_);
  lignePas->addWidget(npasPlus_);
  lignePas->addStretch();
  vm->addLayout(lignePas);
  memoModele_ = new QPlainTextEdit(memoGB);
  memoModele_->setObjectName(QStringLiteral("memoModele"));
  bulle(memoModele_, "|Tapez ici l'expression du modèle. Ex. v[i]=v[i-1]+Δt*a");
  memoModele_->setPlaceholderText(QStringLiteral("v[i]=v[i-1]+Δt*a"));
  // The filter sees keys before the editor does, which lets it swallow the second Return and note
  // a typed letter before the text changes.
  memoModele_->installEventFilter(this);
  vm->addWidget(memoModele_);
  auto* insertions = new QHBoxLayout;
  insertions->setSpacing(1);
  // The inserted text is read from the button at the click, not fixed here. This lets the three
  // buttons created empty below insert whatever label rafraichit last gave them.
  auto insertion = [&](const QString& texte, const char* nom) {
    auto* b = new QToolButton(memoGB);
    b->setObjectName(QString::fromUtf8(nom));
    b->setText(texte);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, b] { insere(b->text()); });
    insertions->addWidget(b);
    return b;
  };
  insertion(QStringLiteral("[i]"), "iBtn");
  insertion(QStringLiteral("[i-1]"), "iMoinsBtn");
  insertion(QStringLiteral("="), "SpeedButton7");
  insertion(QStringLiteral("*"), "SpeedButton8");
  insertion(QStringLiteral("+"), "SpeedButton9");
  insertion(QStringLiteral("-"), "SpeedButton10");
  deltatBtn_ = insertion(QString(), "DeltatBtn");
  varBtn_ = insertion(QString(), "VarBtn");
  tBtn_ = insertion(QString(), "tBtn");
  insertions->addStretch();
  vm->addLayout(insertions);
  vm->addWidget(new QLabel(QStringLiteral("Valeurs initiales (i=0)"), memoGB));
  // Panels are numbered from 1 and index panneaux_ directly; its slot 0 is not used. Numbers 1 to
  // 3 hold initial values, and 4 to 6 the parameters further down.
  creePanneau(1, "Panel6", memoGB);
  creePanneau(2, "Panel7", memoGB);
  creePanneau(3, "Panel8", memoGB);
  for (int n = 1; n <= 3; ++n) vm->addWidget(panneaux_[static_cast<std::size_t>(n)].boite);
  gauche->addWidget(memoGB, 3);

  panelAjuste_ = new QWidget(panelModele);
  panelAjuste_->setObjectName(QStringLiteral("PanelAjuste"));
  auto* va = new QVBoxLayout(panelAjuste_);
  va->setContentsMargins(0, 0, 0, 0);
  deltatLabel_ = new QLabel(panelAjuste_);
  deltatLabel_->setObjectName(QStringLiteral("DeltatLabel"));
  va->addWidget(deltatLabel_);
  creePanneau(4, "Panel9", panelAjuste_);
  creePanneau(5, "Panel11", panelAjuste_);
  creePanneau(6, "Panel10", panelAjuste_);
  for (int n = 4; n <= 6; ++n) va->addWidget(panneaux_[static_cast<std::size_t>(n)].boite);
  gauche->addWidget(panelAjuste_);

  auto* resultatGB = new QGroupBox(QStringLiteral("Résultats de la modélisation"), panelModele);
  resultatGB->setObjectName(QStringLiteral("ResultatGB"));
  auto* vr = new QVBoxLayout(resultatGB);
  memoResultat_ = new QTextEdit(resultatGB);
  memoResultat_->setObjectName(QStringLiteral("memoResultat"));
  memoResultat_->setReadOnly(true);
  vr->addWidget(memoResultat_);
  gauche->addWidget(resultatGB, 2);

  // ---- Right: tool bar, graph, status
  auto* central = new QWidget(separateur);
  central->setObjectName(QStringLiteral("PanelCentral"));
  auto* vc = new QVBoxLayout(central);
  vc->setContentsMargins(0, 0, 0, 0);
  auto* barre = new QToolBar(central);
  barre->setObjectName(QStringLiteral("ToolBar"));
  barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* coord = barre->addAction(QStringLiteral("Coordonnées"));
  coord->setObjectName(QStringLiteral("CoordonneesBtn"));
  connect(coord, &QAction::triggered, this, &TFgrapheEuler::CoordonneesItemClick);
  QAction* loupe = barre->addAction(QStringLiteral("Loupe"));
  loupe->setObjectName(QStringLiteral("ZommAvantBtn"));
  connect(loupe, &QAction::triggered, this, &TFgrapheEuler::ZoomAvantItemClick);
  QAction* autoEch = barre->addAction(QStringLiteral("Echelle auto"));
  autoEch->setObjectName(QStringLiteral("ZoomAutoBtn"));
  autoEch->setToolTip(QStringLiteral("Echelle automatique"));
  connect(autoEch, &QAction::triggered, this, &TFgrapheEuler::ZoomAutoItemClick);
  imprimeBtn_ = barre->addAction(QStringLiteral("Imprimer"));
  imprimeBtn_->setObjectName(QStringLiteral("ImprimeBtn"));
  imprimeBtn_->setToolTip(QStringLiteral("Imprimer"));
  imprimeBtn_->setStatusTip(QStringLiteral("Imprimer le graphe"));
  // Must exist before the print button, the copy menu and the view's local menu, which are all
  // wired to its actions.
  actionsGraphe_ = new TactionsGraphe(*this, {[this] { return &coeur_->GraphePrinc; }, {}, [this] { return Imprime(); }});
  connect(imprimeBtn_, &QAction::triggered, actionsGraphe_->imprimer, &QAction::trigger);
  auto* copier = new QToolButton(barre);
  copier->setObjectName(QStringLiteral("CopierBtn"));
  copier->setText(QStringLiteral("Copier graphe"));
  copier->setToolTip(QStringLiteral("Copier graphe"));
  copier->setStatusTip(QStringLiteral("Copier le graphe dans le presse-papiers"));
  copier->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menuAxes = new QMenu(copier);
  menuAxes->setObjectName(QStringLiteral("MenuAxes"));
  // Returns a slot bound to one format, so the three copy entries share the same code.
  auto copie = [this](TgrapheClipBoard f) { return [this, f] { actionsGraphe_->Copie(f); }; };
  connect(menuAxes->addAction(QStringLiteral("copier comme &Bitmap")), &QAction::triggered, this, copie(gcBitmap));
  connect(menuAxes->addAction(QStringLiteral("copier comme &JPEG")), &QAction::triggered, this, copie(gcJpeg));
  connect(menuAxes->addAction(QStringLiteral("copier comme &SVG (vectoriel)")), &QAction::triggered, this, copie(gcSvg));
  menuAxes->addAction(QStringLiteral("&Enregistrer"), actionsGraphe_->enregistrer, &QAction::trigger);
  copier->setMenu(menuAxes);
  connect(copier, &QToolButton::clicked, actionsGraphe_->copier, &QAction::trigger);
  barre->addWidget(copier);
  QAction* aide = barre->addAction(QStringLiteral("Aide"));
  aide->setObjectName(QStringLiteral("ToolButton1"));
  connect(aide, &QAction::triggered, this, [] { AfficheAide(107); });
  vc->addWidget(barre);
  vue_ = new TvueEuler(*this, central);
  actionsGraphe_->MenuLocalSur(*vue_, QStringLiteral("PopupMenuAxes"));
  vc->addWidget(vue_, 1);
  headerXY_ = new QLabel(central);
  headerXY_->setObjectName(QStringLiteral("HeaderXY"));
  vc->addWidget(headerXY_);
  separateur->addWidget(panelModele);
  separateur->addWidget(central);
  separateur->setStretchFactor(1, 1);
  separateur->setSizes({330, 570});
  // The model panel keeps over 200 pixels and under half the window.
  connect(separateur, &QSplitter::splitterMoved, this, [this, separateur, panelModele](int, int) {
    // With a window 900 wide, a panel dragged to 500 is set back to 450, leaving 450 to the graph.
    // The lower limit comes from the panel's minimum width.
    if (panelModele->width() > width() / 2) separateur->setSizes({width() / 2, width() - width() / 2});
  });

  // Built once and kept for the window's life; charge refills it at each opening.
  coordonnees_ = new TFcoordonneesEuler(this);

  // ---- Timers and the core's hooks
  majTimer_ = new QTimer(this);
  majTimer_->setInterval(600);
  connect(majTimer_, &QTimer::timeout, this, [this] {
    // The blinking ends itself: the first tick that finds the button disabled stops the timer and
    // restores the plain label. rafraichit starts it again when needed.
    if (!majBtn_->isEnabled()) {
      majTimer_->stop();
      majBtn_->setText(QStringLiteral("Mise à jour"));
      return;
    }
    clignote_ = !clignote_;
    majBtn_->setText(clignote_ ? QStringLiteral("Mise à jour ◂") : QStringLiteral("▸ Mise à jour"));
  });
  connect(majBtn_, &QPushButton::clicked, this, [this] {
    coeur_->MajBtnClick();
    reveille();
  });
  connect(npasMoins_, &QToolButton::clicked, this, [this] {
    // Integer halving: from 25 this asks for 12, and "Nx2" after that asks for 24, not 25.
    coeur_->SetNbrePas(coeur_->nbrePas / 2);
    rafraichit();
  });
  connect(npasPlus_, &QToolButton::clicked, this, [this] {
    coeur_->SetNbrePas(coeur_->nbrePas * 2);
    rafraichit();
  });
  connect(memoModele_, &QPlainTextEdit::textChanged, this, &TFgrapheEuler::memoChange);
  // The hooks below capture this, so they must not outlive the window; the destructor replaces
  // them with empty ones.
  TgrapheEuler::Trappels& r = coeur_->rappels;
  r.reveil = [this] { reveille(); };
  r.redessine = [this] {
    rafraichit();
    vue_->invalide();
  };
  r.apresLecture = [this] {
    rafraichit();
    vue_->invalide();
  };
  r.placement = [this] {
    // When the window sits inside a parent, the position and state to save are those of the
    // parent.
    const QWidget* cadre = parentWidget() ? parentWidget() : this;
    // 1 stands for minimized, 2 for maximized and 0 for normal.
    const int etat = cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0;
    // The values go by position, with y before x.
    return TplacementEuler{etat, cadre->y(), cadre->x(), cadre->width(), cadre->height()};
  };
  r.place = [this](const TplacementEuler& p) {
    PlaceCadreLu(*this, p.etat, p.gauche, p.haut, p.largeur, p.hauteur, 200, 150);
  };
  // Publishes a pointer that does not own the core: coeur_ does, so the destructor has to withdraw
  // it.
  fenetresDocument.euler = coeur_.get();
  coeur_->SetNbrePas(NbrePasInitialEuler);
  rafraichit();
}

TFgrapheEuler::~TFgrapheEuler() {
  majTimer_->stop();
  // The core is still alive while this body runs and is destroyed after it; from here on it can no
  // longer call into a window being torn down.
  coeur_->rappels = TgrapheEuler::Trappels();
  // Cleared only if it still points to this core, so that a window registered since then keeps its
  // place.
  if (fenetresDocument.euler == coeur_.get()) fenetresDocument.euler = nullptr;
}

// The connections capture the panel number, not a parameter: the core decides which parameter a
// panel shows and may change it, so each handler looks it up again. The box stays hidden until
// rafraichit finds a parameter for it.
void TFgrapheEuler::creePanneau(int n, const char* nom, QWidget* parent) {
  Tpanneau& p = panneaux_[static_cast<std::size_t>(n)];
  p.boite = new QGroupBox(parent);
  p.boite->setObjectName(QString::fromUtf8(nom));
  auto* h = new QHBoxLayout(p.boite);
  h->setContentsMargins(2, 2, 2, 2);
  h->setSpacing(1);
  // Runs one turn past the table of steps; the extra turn makes the "0" button, marked by a
  // coefficient of 0. The table may therefore hold at most five steps, as boutons has six places.
  for (std::size_t b = 0; b <= PasParametres.size(); ++b) {
    const bool initiale = b == PasParametres.size();
    const double coeff = initiale ? 0 : PasParametres[b].coeff;
    auto* bouton = new QToolButton(p.boite);
    bouton->setText(QString::fromUtf8(initiale ? "0" : PasParametres[b].texteSimple));
    bulle(bouton, initiale ? aideValeurInitiale : PasParametres[b].aide);
    // The four step buttons repeat while held: 400 ms, then every 100 ms;
    // each step's computation runs between two repeats.
    if (b < PasSigne) {
      bouton->setAutoRepeat(true);
      bouton->setAutoRepeatDelay(400);
      bouton->setAutoRepeatInterval(100);
    }
    connect(bouton, &QToolButton::clicked, this, [this, n, coeff] {
      const int param = coeur_->panneaux.parametre[static_cast<std::size_t>(n)];
      // Parameters count from 1; a lower number means that the panel shows none.
      if (param < 1) return;
      // Text typed but not yet confirmed goes to the core first, so that the step applies to it
      // and not to the former value. Passing false skips the wake-up here, as one follows below.
      valide(n, false);
      if (coeff == 0)
        coeur_->ValeurInit(param);
      else
        coeur_->ModifParam(param, coeff);
      reveille();
    });
    h->addWidget(bouton);
    p.boutons[static_cast<std::size_t>(b)] = bouton;
  }
  p.edit = new QLineEdit(p.boite);
  p.edit->setMinimumWidth(70);
  h->addWidget(p.edit, 1);
  // textEdited comes from the user's typing only. With textChanged, the setText in rafraichit
  // would mark the panel as edited.
  connect(p.edit, &QLineEdit::textEdited, this, [this, n] { panneaux_[static_cast<std::size_t>(n)].change = true; });
  // Also fires when the edit merely loses the focus; valide then returns at once if nothing was
  // typed.
  connect(p.edit, &QLineEdit::editingFinished, this, [this, n] { valide(n, true); });
  p.boite->setVisible(false);
}

QToolButton* TFgrapheEuler::bouton(int n, int b) const {
  return panneaux_[static_cast<std::size_t>(n)].boutons[static_cast<std::size_t>(b)];
}

// Sends the panel's typed text to the core, if there is any. maj is passed on to the core and also
// decides whether the window is woken for the result.
void TFgrapheEuler::valide(int n, bool maj) {
  Tpanneau& p = panneaux_[static_cast<std::size_t>(n)];
  if (!p.change) return;
  const int param = coeur_->panneaux.parametre[static_cast<std::size_t>(n)];
  if (param < 1) return;
  if (!coeur_->ValideParam(param, p.edit->text().toStdString(), maj)) {
    // An unreadable value: the edit takes the focus back, nothing changes.
    p.edit->setFocus();
    // change stays true on this path, which keeps rafraichit from replacing the rejected text, so
    // the user can correct it.
    return;
  }
  p.change = false;
  if (maj) reveille();
}

// Types the text at the cursor, replacing any selection. The insertion itself runs memoChange
// through textChanged, and the focus returns to the editor so that typing can go on.
void TFgrapheEuler::insere(const QString& texte) {
  memoModele_->insertPlainText(texte);
  memoModele_->setFocus();
  coeur_->changementMemo = true;
}

void TFgrapheEuler::reveille() {
  // Merges requests: three calls before the timer fires lead to a single traiteMessages.
  if (reveilPrevu_) return;
  reveilPrevu_ = true;
  QTimer::singleShot(0, this, [this] { traiteMessages(); });
}

// Works in at most 16 passes, so messages that keep posting others cannot hold the window forever.
// An exception is shown and the loop goes on with whatever still waits.
void TFgrapheEuler::traiteMessages() {
  // Cleared before the work starts, so a reveille called by the core during processing schedules a
  // new run instead of being dropped.
  reveilPrevu_ = false;
  setCursor(Qt::WaitCursor);
  // The window's boundary: whatever the core raises ends here as a message.
  for (int essais = 0; essais < 16 && coeur_->messagesEnAttente(); ++essais) {
    try {
      coeur_->TraiteMessages();
    } catch (const EKorvanel& e) {
      AfficheErreur(e.what(), 0);
    } catch (const std::exception& e) {
      AfficheErreur(std::string("Erreur : ") + e.what(), 0);
    }
  }
  unsetCursor();
  rafraichit();
  vue_->invalide();
}

void TFgrapheEuler::chargeMemo() {
  // setPlainText emits textChanged at once. Without this flag memoChange would take the core's own
  // text for an edit by the user and send it back.
  majModelePermis_ = false;
  const QString texte = FormulesQt(coeur_->memo);
  // An identical text is left alone, because setPlainText would reset the cursor and the undo
  // history.
  if (memoModele_->toPlainText() != texte) memoModele_->setPlainText(texte);
  coeur_->memoAChanger = false;
  majModelePermis_ = true;
}

void TFgrapheEuler::memoChange() {
  if (!majModelePermis_) return;
  // lettre_ tells the core whether a letter was typed at the keyboard since the last change. It is
  // reset right after, so it counts for one change; text from the insertion buttons does not raise
  // it.
  coeur_->MemoModeleChange(FormulesDe(memoModele_->toPlainText()), lettre_);
  lettre_ = false;
  memoResultat_->clear();
  rafraichit();
}

// Copies the core's state into the controls and can be called at any time. The memo is loaded
// first because the selection that follows refers to lines and columns of the new text.
void TFgrapheEuler::rafraichit() {
  TgrapheEuler& c = *coeur_;
  if (c.memoAChanger) chargeMemo();
  if (c.selectionAFaire) {
    // A request serves once; left set, it would move the user's cursor at every refresh.
    c.selectionAFaire = false;
    const QTextBlock b = memoModele_->document()->findBlockByNumber(c.selectionLigne);
    if (b.isValid()) {
      QTextCursor t(b);
      t.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, c.selectionColonne);
      t.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, std::max(c.selectionLongueur, 1));
      memoModele_->setTextCursor(t);
      if (memoModele_->isVisible()) memoModele_->setFocus();
    }
  }
  // Panels: the parameter each shows, its name and value.
  for (int n = 1; n <= PanneauxInitiaux + PanneauxParametres; ++n) {
    Tpanneau& p = panneaux_[static_cast<std::size_t>(n)];
    const int param = c.panneaux.parametre[static_cast<std::size_t>(n)];
    // Panels without a valid parameter are hidden, so a model with fewer parameters leaves no
    // stale box behind.
    const bool visible = param >= 1 && param <= c.nbreParametres();
    p.boite->setVisible(visible);
    if (!visible) continue;
    p.boite->setTitle(enQt(c.nomParam(param)));
    // A value being typed is left alone: the edit is rewritten only when it holds no pending text
    // and does not have the focus.
    if (!p.change && !p.edit->hasFocus()) p.edit->setText(enQt(FormatValeur(c.valeurParam(param))));
  }
  // The results.
  memoResultat_->clear();
  for (const TligneEuler& l : c.MajResultat()) {
    // The colour must come before append, which writes with the current format.
    memoResultat_->setTextColor(TsurfacePainter::VersQColor(l.couleur));
    memoResultat_->append(enQt(l.texte));
  }
  // Brings the first line back into view after the appends.
  memoResultat_->moveCursor(QTextCursor::Start);
  majBtn_->setEnabled(c.majBtnActif);
  // start on a running timer would begin its interval again, and refreshes closer than 600 ms
  // apart would then freeze the blinking.
  if (c.majBtnActif && !majTimer_->isActive()) majTimer_->start();
  // Restores the label now instead of at the next tick, which could leave an arrow on a disabled
  // button for up to 600 ms.
  if (!c.majBtnActif) majBtn_->setText(QStringLiteral("Mise à jour"));
  nbrePasLabel_->setText(enQt(c.NbrePasLabel));
  deltatLabel_->setText(enQt(c.DeltatLabel));
  deltatBtn_->setText(enQt(c.DeltatBtn));
  varBtn_->setText(enQt(c.VarBtn));
  tBtn_->setText(enQt(c.tBtn));
  // An empty name means there is nothing to insert, so the button goes away.
  varBtn_->setVisible(!c.VarBtn.empty());
  tBtn_->setVisible(!c.tBtn.empty());
}

// The refresh is put off until the paint is over, because changing controls inside a paint could
// ask for another one. Unlike traiteMessages, rafraichit does not itself invalidate the view, so
// one paint does not directly request the next.
void TFgrapheEuler::apresPeinture() {
  // The paint set the labels and may have completed the memo.
  QTimer::singleShot(0, this, [this] { rafraichit(); });
}

// The tool bar button only triggers the shared print action, so both are changed: the button is
// hidden, and the action is disabled and hidden for the menus that use it.
void TFgrapheEuler::setImpressionPermise(bool b) {
  imprimeBtn_->setVisible(b);
  actionsGraphe_->imprimer->setEnabled(b);
  actionsGraphe_->imprimer->setVisible(b);
}

void TFgrapheEuler::ChangeSeparateur(char) {
  // Reloads the text as FormulesQt now renders it; the guard in chargeMemo keeps the new
  // separators from counting as an edit.
  if (memoModele_) chargeMemo();
}

void TFgrapheEuler::WMKorMaj(const TWMKorMessage& m) {
  if (m.TypeMaJ == static_cast<std::uint64_t>(MajPolice)) memoModele_->setFont(font());
  // An empty std::function throws when called, so it is tested first; with none set, the print
  // permission stays as it was.
  if (m.TypeMaJ == static_cast<std::uint64_t>(MajMenus) && impressionPermise)
    setImpressionPermise(impressionPermise());
  // Every message goes on to the core, including the two handled above.
  coeur_->Maj(static_cast<int>(m.TypeMaJ), static_cast<std::intptr_t>(m.CodeMaj));
}

bool TFgrapheEuler::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The core is told first, so that the refresh shows whatever the activation changed.
    coeur_->Active();
    rafraichit();
  }
  if (e->type() == QEvent::Close) {
    // A later rafraichit starts the timer again if an update is still due.
    majTimer_->stop();
  }
  return QWidget::event(e);
}

bool TFgrapheEuler::eventFilter(QObject* objet, QEvent* e) {
  if (objet == memoModele_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Both Return keys count, and both are stored as Key_Return below, so Enter followed by Return
    // also makes a pair.
    const bool retour = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (retour && oldKey_ == Qt::Key_Return) {
      // Return twice: the update, and the second Return is not typed.
      oldKey_ = 0;
      // The first Return has already been typed into the memo. As oldKey_ is back to 0, a third
      // Return starts a new pair instead of updating again.
      coeur_->MajBtnClick();
      reveille();
      return true;
    }
    oldKey_ = retour ? Qt::Key_Return : k->key();
    const QString t = k->text();
    // Set before the editor handles the key, so the memoChange that this key causes finds it.
    // Digits and operators leave it unchanged.
    if (!t.isEmpty() && t.at(0).isLetter()) lettre_ = true;
  }
  return QWidget::eventFilter(objet, e);
}

void TFgrapheEuler::keyPressEvent(QKeyEvent* e) {
  // Ctrl+Break is accepted in two forms, as Key_Cancel or as Pause with Ctrl. Either one cancels
  // the zoom tool and goes no further, even when the selection tool was already active.
  if (e->key() == Qt::Key_Cancel || (e->key() == Qt::Key_Pause && (e->modifiers() & Qt::ControlModifier))) {
    if (coeur_->Curseur != curSelect) {
      coeur_->Curseur = curSelect;
      vue_->setCursor(Qt::CrossCursor);
      vue_->invalide();
    }
    return;
  }
  const QPoint ici = vue_->mapFromGlobal(QCursor::pos());
  // The pointer's place decides, not the focus: away from the graph, keys keep their usual
  // handling.
  if (!vue_->rect().contains(ici)) {
    QWidget::keyPressEvent(e);
    return;
  }
  if (!vue_->DeplacePointeur(e)) QWidget::keyPressEvent(e);
}

// ---- Commands -------------------------------------------------------------------------------

void TFgrapheEuler::CoordonneesItemClick() {
  if (!coeur_->GraphePrinc.grapheOK) return;
  // Filled again at each opening, so choices dropped by an earlier cancel do not reappear.
  coordonnees_->charge(*coeur_);
  // A cancel leaves here, before the core has received anything.
  if (coordonnees_->exec() != QDialog::Accepted) return;
  coeur_->AppliqueCoordonnees(coordonnees_->choix());
  vue_->setCursor(Qt::CrossCursor);
  rafraichit();
  vue_->invalide();
}

// Only arms the tool and changes the cursor. The zoom itself takes place in the view, from the
// press that starts the band to the release that ends it.
void TFgrapheEuler::ZoomAvantItemClick() {
  if (!coeur_->GraphePrinc.grapheOK) return;
  coeur_->Curseur = curZoomAv;
  vue_->setCursor(Qt::SizeFDiagCursor);
}

void TFgrapheEuler::ZoomAutoItemClick() {
  coeur_->ZoomAuto();
  vue_->invalide();
}

// Returns false if the user declines the confirmation, and otherwise passes on what
// ImprimeAvecDialogue returns.
bool TFgrapheEuler::Imprime() {
  if (!Confirmation("Impression du graphe", 0)) return false;
  return ImprimeAvecDialogue(this, false, [&](QPrinter& imprimante, QPainter& p, int& y) {
    // A graph that fails to print stops the job before any text line. y is shared by the calls
    // here, so that the text follows on from the graph.
    if (!VersImprimante(coeur_->GraphePrinc, imprimante, p, 0.43, y, etatImpression.marge, false)) return false;
    ImprDebutPage(y);
    for (const std::string& l : coeur_->LignesImpression()) ImprLigne(l, y);
    return true;
  });
}
