// The mouse tools of the variables graph window: the "Outils" menu, the
// status bar HeaderXY, the labels floating over the graph, the mouse
// cursors of the tools and the popup menus of a right click (the annotation
// dialogs are graph/ui/lecturetextedlg.h and optionlignedlg.h). The tools'
// logic is the core's (graphwindow/outilsgraphe.h); this side maps the mouse
// events onto it and shows what it leaves.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "graph/ui/actionsgraphe.h"
#include "docfiles/ecritkw3.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/lecturetextedlg.h"
#include "graph/ui/surfacepainter.h"
#include "graph/ui/vuegraphekor.h"
#include "graphwindow/menusgraphe.h"
#include "graphwindow/tangenteauto.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/reticuledatadlg.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "numeric/caracteres.h"
#include "numeric/ui/chaineqt.h"

// Builds the mouse-tool side of the graph window and keeps it in step with the core's
// coeur_.outils. Mouse events and menu choices go down to the core as graph number, button, state
// and view coordinates. The core answers through the callbacks set in o.rappels, and
// majAffichageOutils copies its state into the cursors, tool tips, status panels, value grid and
// floating labels. The graph views must exist before construitBarreEtat runs, because it takes its
// parent widget from vues_[1]. Graphs are numbered from 1 to 3, and vues_ is indexed with those
// numbers directly.
void TFgrapheVariab::construitMenuOutils(QMenu* menuOutils) {
  menuOutils_ = menuOutils;
  auto* groupe = new QActionGroup(this);
  struct Item {
    const char* texte;
    const char* nom;
    Tcurseur outil;
    bool permis;
  };
  // The origin shift needs the window's commands (the origin dialog and
  // the quantities it makes): its item is enabled when they are installed.
  // The model reticle has no item of its own: "Réticule &lissage" becomes
  // "Réticule modèle" over a computed model.
  const Item items[] = {{"Standard", "SelectItem", curSelect, true},
                        {"&Texte", "CurTexteItem", curTexte, true},
                        {"&Ligne", "CurLigneItem", curLigne, true},
                        {"&Gomme(s) (Ctrl)", "CurGommesItem", curEfface, true},
                        {"&Réticule libre", "CurReticuleItem", curReticule, true},
                        {"Réticule &données", "curDataItem", curReticuleData, true},
                        {"Tan&gente", "CurTangenteItem", curEquivalence, true},
                        {"&Origine abscisse", "CurOrigineItem", curOrigine, false},
                        {"Réticule &lissage", "CurReticuleDataNewItem", curReticuleDataNew, true},
                        {"Loupe", "ZoomAvantItem", curZoomAv, true}};
  for (const Item& it : items) {
    QAction* a = menuOutils->addAction(QString::fromUtf8(it.texte));
    a->setObjectName(QString::fromUtf8(it.nom));
    a->setCheckable(true);
    // The standard tool starts checked; the action group is exclusive, so checking another tool
    // unchecks it. setChecked does not emit triggered, so no tool is chosen while the menu is
    // being built.
    a->setChecked(it.outil == curSelect);
    a->setActionGroup(groupe);
    a->setEnabled(it.permis);
    if (it.outil == curOrigine) boutons_.origine = a;
    if (it.outil == curSelect) boutons_.standard = a;
    if (it.outil == curReticuleDataNew) boutons_.reticuleLissage = a;
    // The lambda outlives the loop and the local items array, so it captures a copy of the tool
    // rather than a reference to the item.
    const Tcurseur outil = it.outil;
    connect(a, &QAction::triggered, this, [this, outil] { ChoixCurseurClick(outil); });
  }

  // With a computed model, the model can be shown in the graph's title.
  QAction* separe = menuOutils->addSeparator();
  separe->setObjectName(QStringLiteral("ModeleSepare"));
  QAction* titreModele = menuOutils->addAction(QStringLiteral("Afficher le modèle"));
  titreModele->setObjectName(QStringLiteral("addModeleItem"));
  // Both entries start hidden; the aboutToShow handler below decides again at each opening of the
  // menu.
  separe->setVisible(false);
  titreModele->setVisible(false);
  connect(titreModele, &QAction::triggered, this, &TFgrapheVariab::addModeleItemClick);

  // The smoothing reticle is offered with a computed model or a curve
  // drawn with lines, and named after what it follows.
  connect(menuOutils, &QMenu::aboutToShow, this, [this, separe, titreModele] {
    separe->setVisible(ModelePageCalcule());
    // QAction::isVisible reads back the property set on the line above, not what is on screen, so
    // it is already right before the menu appears.
    titreModele->setVisible(separe->isVisible());
    QAction* a = boutons_.reticuleLissage;
    // The state is computed when the menu opens, so the item follows the graph that is current at
    // that moment and needs no update when the model or the curves change.
    const TetatItemLissage e =
        EtatItemReticuleLissage(coeur_.G(coeur_.indexGrCourant), ModelePageCalcule(), coeur_.indexCourbeModele);
    a->setVisible(e.visible);
    a->setText(enQt(e.texte));
  });

  // The core draws nothing on the widgets itself: it calls these hooks, which capture the window.
  // They have to be set before the first mouse event reaches PaintBoxMouseDown and its companions.
  ToutilsGraphe& o = coeur_.outils;
  o.rappels.afficheTableauModele = [this] {
    // The table shows beside the graph, which keeps the keys.
    OuvreTableauEquivalence();
    activateWindow();
  };
  o.rappels.actualise = [this](int i) {
    // An index outside 1 to 3 is ignored, so vues_ is not read with a number that names no graph.
    if (i >= 1 && i <= 3) vues_[static_cast<std::size_t>(i)]->update();
  };
  o.rappels.majAffichage = [this] { majAffichageOutils(); };
  o.rappels.menuLocal = [this](TmenuLocal m, int i, int x, int y) { menuLocal(m, i, x, y); };
  o.rappels.coordonnees = [this] { CoordonneesItemClick(); };
  o.rappels.zoomManuel = [this] { ZoomManuelItemClick(); };
  // Text is measured in the window's font and in pixels, after conversion to a QString, so
  // accented letters count as one character.
  o.rappels.largeurTexte = [this](const std::string& t) { return fontMetrics().horizontalAdvance(enQt(t)); };
  o.rappels.posteOrigine = [] {};
  o.rappels.bornesRectangle = [this](const TRect& zone) {
    TgrapheKor& g = coeur_.G(1);
    // The rectangle is used only when graph 1 is the current one and is drawn, and when it has a
    // positive width and height. A plain click, whose zone is empty, therefore changes no bounds.
    if (coeur_.indexGrCourant != 1 || !g.grapheOK || zone.Width() <= 0 || zone.Height() <= 0) return;
    // The rectangle in values of the abscissa and of each ordinate world,
    // through the scales it was drawn on (logarithmic or not), read now:
    // the model's dialog may lay the graph out again before it is used.
    std::array<std::array<double, 4>, MaxMondes + 1> coins{};
    // One flag per ordinate world tells whether its corners could be read. Index 0 stays unused,
    // as world 0 is the abscissa.
    std::array<bool, MaxMondes + 1> lus{};
    for (int w = 1; w <= MaxMondes; ++w) {
      auto& c = coins[static_cast<std::size_t>(w)];
      // A zero scale factor on the abscissa or on this ordinate means there is no scale to invert;
      // the world keeps its flag false and is refused later.
      if (g.monde[static_cast<std::size_t>(w)].a == 0 || g.monde[0].a == 0) continue;
      g.MondeRT(zone.Left, zone.Top, static_cast<TindiceMonde>(w), c[0], c[1]);
      g.MondeRT(zone.Right, zone.Bottom, static_cast<TindiceMonde>(w), c[2], c[3]);
      // A corner that converts to an infinity or NaN disqualifies the whole world, so the model
      // receives four finite values or none.
      lus[static_cast<std::size_t>(w)] = std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
    }
    TcommandesModeleGr& cmd = commandesModele();
    // The arrays are captured by copy because the function may be called after this hook has
    // returned. For a world out of range or not read it returns false and leaves the four outputs
    // untouched.
    cmd.BornesRectangle([coins, lus](int w, double& x1, double& y1, double& x2, double& y2) {
      if (w < 1 || w > MaxMondes || !lus[static_cast<std::size_t>(w)]) return false;
      const auto& c = coins[static_cast<std::size_t>(w)];
      x1 = c[0];
      y1 = c[1];
      x2 = c[2];
      y2 = c[3];
      return true;
    });
    // Read after BornesRectangle so that the graph shows the state the command left; the gmModele
    // flag then asks for the model part to be rebuilt.
    g.borneVisible = cmd.borneVisible;
    g.modif.set(gmModele);
  };
  o.rappels.finDeplacementBorne = [this](const Tborne& b) {
    TgrapheKor& g = coeur_.G(1);
    // A negative index converts to a very large unsigned number, so the single comparison with
    // size() rejects both -1 and an index past the end.
    const auto ic = static_cast<std::size_t>(b.IndexCourbe);
    if (ic < g.courbes.size() && g.courbes[ic])
      commandesModele().FinDeplaceBorne(b.IndexModele, b.style, g.courbes[ic]->DebutC, g.courbes[ic]->finC);
  };
  InstalleDialoguesAnnotationQt();
}

void TFgrapheVariab::construitBarreEtat(QVBoxLayout* vbox) {
  HeaderXY_ = new QStatusBar(this);
  HeaderXY_->setObjectName(QStringLiteral("HeaderXY"));
  HeaderXY_->setSizeGripEnabled(false);
  for (std::size_t k = 0; k < panneauxXY_.size(); ++k) {
    auto* l = new QLabel(HeaderXY_);
    l->setObjectName(QStringLiteral("HeaderXY%1").arg(k));
    // The first three panels keep at least 120 pixels and do not stretch. Panel 3 has no minimum
    // and takes the remaining width, since it carries the help text.
    l->setMinimumWidth(k == 3 ? 0 : 120);
    HeaderXY_->addWidget(l, k == 3 ? 1 : 0);
    panneauxXY_[k] = l;
  }
  vbox->addWidget(HeaderXY_);
  // The labels float over the paint boxes and never take the mouse.
  QWidget* centre = vues_[1]->parentWidget();
  const char* noms[] = {"LabelX", "LabelY", "LabelDeltaX", "LabelDeltaY", "LabelDistance"};
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    auto* l = new QLabel(centre);
    l->setObjectName(QString::fromUtf8(noms[k]));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    // autoFillBackground paints with the palette's Window colour, so this gives the label an
    // opaque background over the curves.
    pal.setColor(QPalette::Window, TsurfacePainter::VersQColor(couleurFondReticule));
    l->setPalette(pal);
    l->hide();
    labels_[k] = l;
  }
  // The value grid of the cursor tools ("Tableau de valeurs"), at the top
  // right of the graphs: names, then values.
  CurseurGrid_ = new QTableWidget(0, 2, centre);
  CurseurGrid_->setObjectName(QStringLiteral("CurseurGrid"));
  CurseurGrid_->horizontalHeader()->hide();
  CurseurGrid_->verticalHeader()->hide();
  CurseurGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CurseurGrid_->setFocusPolicy(Qt::NoFocus);
  CurseurGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CurseurGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int largeurCar = fontMetrics().averageCharWidth();
  CurseurGrid_->setColumnWidth(0, 6 * largeurCar);
  CurseurGrid_->setColumnWidth(1, 12 * largeurCar);
  // The columns take 6 + 12 = 18 average characters and the widget 19, which leaves one for the
  // frame. With 7-pixel characters that is 42 + 84 in a width of 133.
  CurseurGrid_->setFixedWidth(19 * largeurCar);
  CurseurGrid_->hide();
  // Comes last because it walks through panneauxXY_, labels_ and CurseurGrid_, which must all be
  // created by then. It brings the new widgets to the state the core already holds.
  majAffichageOutils();
}

// Copies the core's grid into the table, sizes the table to its rows, then places it. The position
// is worked out after the height, because PlaceGrilleCurseur needs the final size.
void TFgrapheVariab::majGrilleCurseur() {
  if (!CurseurGrid_) return;
  const ToutilsGraphe& o = coeur_.outils;
  if (!o.grilleVisible) {
    CurseurGrid_->hide();
    return;
  }
  const int n = static_cast<int>(o.grille.size());
  CurseurGrid_->setRowCount(n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < 2; ++c) {
      const QString t = enQt(o.grille[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      // A cell that already has an item is reused and rewritten only when its text differs, which
      // avoids needless repaints while the mouse moves. The table owns the items and deletes those
      // of removed rows.
      QTableWidgetItem* it = CurseurGrid_->item(r, c);
      if (!it) CurseurGrid_->setItem(r, c, new QTableWidgetItem(t));
      else if (it->text() != t) it->setText(t);
    }
  const int hauteurLigne = CurseurGrid_->verticalHeader()->defaultSectionSize();
  // An empty grid keeps the height of one row. With three rows of 30 pixels and a 1-pixel frame
  // the height is 3 * 30 + 2 = 92.
  CurseurGrid_->setFixedHeight(std::max(1, n) * hauteurLigne + 2 * CurseurGrid_->frameWidth());
  // Over the main graph, in the corner that hides the fewest points.
  QWidget* centre = CurseurGrid_->parentWidget();
  const TgrapheKor& g = coeur_.G(1);
  if (g.grapheOK && vues_[1] && vues_[1]->isVisible()) {
    const TPoint p = PlaceGrilleCurseur(g, CurseurGrid_->width(), CurseurGrid_->height());
    // The place is found in the view's coordinates, while the grid is a child of the central
    // widget, hence the mapping.
    CurseurGrid_->move(vues_[1]->mapTo(centre, QPoint(p.x, p.y)));
  } else {
    // Without a drawn graph there are no points to avoid, so the grid goes to the top right with a
    // 4-pixel margin: in a centre 800 wide, a grid of 133 starts at x = 663.
    CurseurGrid_->move(centre->width() - CurseurGrid_->width() - 4, 4);
  }
  CurseurGrid_->show();
  CurseurGrid_->raise();
}

// The tangent and data cursor tools first ask how they work; false when
// the dialog was abandoned.
bool TFgrapheVariab::dialogueOutil(Tcurseur outil) {
  if (outil == curEquivalence) {
    // Created on first use and kept, with the window as its Qt parent, so the same dialog object
    // and its coeur serve the next choice of the tool.
    if (!choixTangente_) choixTangente_ = new TChoixTangenteDlg(this);
    TChoixTangenteDlg* d = choixTangente_;
    // The dialog works on the core's own flag through this pointer; nothing has to be copied back
    // after exec.
    d->coeur.avecTableau = &coeur_.outils.AvecTableauCurseur;
    if (d->exec() != QDialog::Accepted) return false;
    // Without a derivative the standard tool comes back; the tangents
    // placed by hand start with the automatic points of the page.
    switch (ApresDialogueTangente(coeur_.G(1), d->coeur.suppression)) {
      case TsuiteTangente::outil: return true;
      // The points are already placed, so the view is redrawn, but false is returned all the same:
      // the caller then goes back to the standard cursor.
      case TsuiteTangente::placees: vues_[1]->invalide(); return false;
      case TsuiteTangente::standard: return false;
    }
    return false;
  }
  if (outil == curReticuleData) {
    // The second graph is asked about only while its view is visible; a fresh dialog is built for
    // each graph, so no answer carries over through the dialog.
    const int n = vues_[2]->isVisible() ? 2 : 1;
    for (int i = 1; i <= n; ++i) {
      TReticuleDataDlg d(this);
      d.coeur.Agraphe = &coeur_.G(i);
      d.coeur.avecTableau = &coeur_.outils.AvecTableauCurseur;
      // The second graph's answer is not looked at.
      if (d.exec() != QDialog::Accepted && i == 1) return false;
    }
  }
  return true;
}

// A tool takes effect in two stages: its dialog first, if it has one, then ChoixOutil in the core.
// When dialogueOutil returns false the window returns to curSelect, which also undoes the check
// mark the click put on the item.
void TFgrapheVariab::ChoixCurseurClick(Tcurseur outil) {
  if (!dialogueOutil(outil)) {
    SetCurseur(curSelect);
    for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->update();
    return;
  }
  TvueGraphe* v = vues_[static_cast<std::size_t>(coeur_.indexGrCourant)];
  // The pointer is read after the dialog has closed, so the core starts from where the mouse is
  // now, in the coordinates of the current graph's view.
  const QPoint p = v->mapFromGlobal(QCursor::pos());
  // queryKeyboardModifiers asks the system for the present state of the keys; keyboardModifiers
  // would give the state of the last event received, which can be stale here.
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  coeur_.outils.ChoixOutil(outil, ctrl, p.x(), p.y());
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->update();
  // Space marks a position with the reticles: the graph takes the keys
  // (the "Outils" button keeping the focus would open its menu again).
  const Tcurseur c = coeur_.Curseur;
  // The test uses the cursor the core holds after ChoixOutil, not the item clicked, as the two
  // need not be the same.
  if (c == curReticule || c == curReticuleData || c == curReticuleDataNew) v->setFocus(Qt::OtherFocusReason);
}

// Pushes the core's whole display state to the widgets. It can be called before the status bar is
// built: the cursors and tool tips are then updated and the rest is skipped.
void TFgrapheVariab::majAffichageOutils() {
  const ToutilsGraphe& o = coeur_.outils;
  for (int i = 1; i <= 3; ++i) {
    TvueGraphe* v = vues_[static_cast<std::size_t>(i)];
    v->setCursor(CurseurSouris(o.formes[static_cast<std::size_t>(i)]));
    const std::string& h = o.hints[static_cast<std::size_t>(i)];
    v->setToolTip(enQt(BulleCourte(h)));
  }
  // When the core itself goes back to curSelect no menu item was clicked, so the check mark is
  // moved here; the exclusive group clears the previous one.
  if (boutons_.standard) boutons_.standard->setChecked(coeur_.Curseur == curSelect);
  if (!HeaderXY_) return;
  majGrilleCurseur();
  HeaderXY_->setVisible(o.barreEtatVisible);
  for (std::size_t k = 0; k < panneauxXY_.size(); ++k) {
    const std::string& t = o.panneaux[k];
    panneauxXY_[k]->setText(enQt(k == 3 ? BulleAide(t) : t));
  }
  // The labels' positions are in the coordinates of the current graph's view; they are hidden if
  // that view is, even when the core says they are visible.
  TvueGraphe* v = vues_[static_cast<std::size_t>(coeur_.indexGrCourant)];
  const TlabelFlottant* etats[] = {&o.LabelX, &o.LabelY, &o.LabelDeltaX, &o.LabelDeltaY, &o.LabelDistance};
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    QLabel* l = labels_[k];
    const TlabelFlottant& e = *etats[k];
    const bool visible = e.visible && !e.texte.empty() && v->isVisible();
    if (!visible) {
      l->hide();
      continue;
    }
    l->setText(enQt(e.texte));
    // The label must take its new size before the next line uses its width. A centred label with
    // left = 200 and a width of 60 starts at 170.
    l->adjustSize();
    const int left = e.centreX ? e.left - l->width() / 2 : e.left;
    // mapTo needs the target to be an ancestor of the view; the labels' parent is the widget that
    // holds the views.
    l->move(v->mapTo(l->parentWidget(), QPoint(left, e.top)));
    l->show();
    l->raise();
  }
}

// Qt 6 gives the position in fractional pixels, and toPoint rounds it for the core. A double click
// comes through here as a press whose state carries the double click flag.
void TFgrapheVariab::sourisEnfoncee(int i, QMouseEvent* e, bool doubleClic) {
  const QPoint p = e->position().toPoint();
  coeur_.outils.PaintBoxMouseDown(i, BoutonSouris(e), EtatSouris(e, doubleClic), p.x(), p.y());
}

void TFgrapheVariab::sourisDeplacee(int i, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  coeur_.outils.PaintBoxMouseMove(i, EtatSouris(e, false), p.x(), p.y());
}

void TFgrapheVariab::sourisRelachee(int i, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  coeur_.outils.PaintBoxMouseUp(i, BoutonSouris(e), EtatSouris(e, false), p.x(), p.y());
}

// Builds the popup the core asks for at the view position x, y. The case fills the menu,
// completeMenu can extend it, and popup returns at once, so the actions run after this method has
// ended.
void TFgrapheVariab::menuLocal(TmenuLocal menu, int i, int x, int y) {
  TvueGraphe* v = vues_[static_cast<std::size_t>(i)];
  TgrapheKor& g = coeur_.G(i);
  auto* m = new QMenu(this);
  // popup does not wait, so the menu is allocated on the heap and deletes itself once closed.
  m->setAttribute(Qt::WA_DeleteOnClose);
  switch (menu) {
    case mlDessin: {
      m->setObjectName(QStringLiteral("MenuDessin"));
      Tdessin* d = g.DessinCourant;
      // Without a current annotation this case adds no item, but the menu still goes through
      // completeMenu and popup.
      if (!d) break;
      QAction* prop = m->addAction(QStringLiteral("&Propriétés"));
      prop->setObjectName(QStringLiteral("ProprieteDessinItem"));
      // The entry is enabled only if the dialog hook for this kind of annotation, text or line,
      // has been installed.
      prop->setEnabled(d->isTexte ? static_cast<bool>(dialogueTexte) : static_cast<bool>(dialogueLigne));
      connect(prop, &QAction::triggered, this, [this, i, d] { coeur_.outils.ActionDessin(i, d, adProprietes); });
      QAction* couleur = m->addAction(QStringLiteral("&Couleur..."));
      couleur->setObjectName(QStringLiteral("CouleurDessinItem"));
      connect(couleur, &QAction::triggered, this, [this, i, d] {
        // The lambda holds a raw pointer, so the annotation is looked up in graph i before its pen
        // is read for the starting colour.
        if (!coeur_.outils.DessinExiste(i, d)) return;
        const QColor c = QColorDialog::getColor(TsurfacePainter::VersQColor(d->pen.couleur), this);
        // An invalid colour is what QColorDialog returns on cancel; the annotation then keeps its
        // own.
        if (!c.isValid()) return;
        // TCouleur keeps red in the lowest byte, then green, then blue. Red 255, green 128, blue 0
        // gives 255 + 128 * 256 = 33023.
        const TCouleur choisie = static_cast<TCouleur>(c.red()) | (static_cast<TCouleur>(c.green()) << 8) |
                                 (static_cast<TCouleur>(c.blue()) << 16);
        coeur_.outils.ActionDessin(i, d, adCouleur, choisie);
      });
      if (!d->isTexte) {
        QMenu* style = m->addMenu(QStringLiteral("&Style"));
        const std::pair<const char*, TPenStyle> styles[] = {
            {"Continu", psSolid}, {"Tirets", psDash}, {"Pointillés", psDot}};
        for (const auto& [texte, s] : styles) {
          QAction* a = style->addAction(QString::fromUtf8(texte));
          a->setCheckable(true);
          a->setChecked(d->pen.style == s);
          const TPenStyle st = s;
          connect(a, &QAction::triggered, this,
                  [this, i, d, st] { coeur_.outils.ActionDessin(i, d, adStyle, 0, st); });
        }
      }
      QAction* suppr = m->addAction(QStringLiteral("&Supprimer"));
      suppr->setObjectName(QStringLiteral("SupprDessinItem"));
      connect(suppr, &QAction::triggered, this, [this, i, d] { coeur_.outils.ActionDessin(i, d, adSupprime); });
      // Qt hides the menu before it triggers the chosen action, so clearing DessinCourant directly
      // would come too early. The queued call waits for the event loop, and the actions use the
      // captured d instead of DessinCourant.
      connect(m, &QMenu::aboutToHide, this, [this, i] {
        // The annotation is no longer current once the menu has done its work.
        QMetaObject::invokeMethod(
            this, [this, i] { coeur_.G(i).DessinCourant = nullptr; }, Qt::QueuedConnection);
      });
      break;
    }
    case mlReticule: {
      m->setObjectName(QStringLiteral("MenuReticule"));
      // The wording depends on the active cursor and on whether a model curve is followed, so it
      // is computed at each opening.
      QAction* fin = m->addAction(enQt(TexteFinReticule(coeur_.Curseur, coeur_.indexCourbeModele)));
      fin->setObjectName(QStringLiteral("FinReticuleItem"));
      connect(fin, &QAction::triggered, this, [this] { SetCurseur(curSelect); });
      QAction* copier = m->addAction(QStringLiteral("Copier"));
      copier->setObjectName(QStringLiteral("CopierReticuleItem"));
      connect(copier, &QAction::triggered, this, &TFgrapheVariab::CopierItemClick);
      break;
    }
    default: {
      m->setObjectName(QStringLiteral("MenuAxes"));
      QAction* coord = m->addAction(QStringLiteral("Coordonnées"));
      coord->setObjectName(QStringLiteral("CoordonneesItem"));
      connect(coord, &QAction::triggered, this, &TFgrapheVariab::CoordonneesItemClick);
      QAction* autoItem = m->addAction(QStringLiteral("Echelle automatique"));
      autoItem->setObjectName(QStringLiteral("ZoomAutoItem"));
      connect(autoItem, &QAction::triggered, this, &TFgrapheVariab::ZoomAutoItemClick);
      QAction* manuel = m->addAction(QStringLiteral("Echelle manuelle"));
      manuel->setObjectName(QStringLiteral("ZoomManuelItem"));
      connect(manuel, &QAction::triggered, this, &TFgrapheVariab::ZoomManuelItemClick);
      QAction* copier = m->addAction(QStringLiteral("Copier"));
      copier->setObjectName(QStringLiteral("CopierItem"));
      connect(copier, &QAction::triggered, this, &TFgrapheVariab::CopierItemClick);
      // This action belongs to the document's menus and is shared: addAction does not transfer
      // ownership, so it survives the popup. Its enabled and checked states are refreshed before
      // it is shown.
      QAction* incert = actionsDocument_.incertitudes;
      incert->setEnabled(coeur_.effets.incertPermis);
      incert->setChecked(TraceIncertitude);
      m->addAction(incert);
      break;
    }
  }
  // Called after the switch so that the window's commands find the standard items already in
  // place, and before popup so that their own are counted in the menu's size.
  if (commandesGraphe_) commandesGraphe_->completeMenu(m, menu, i, x, y);
  menuOuvert_ = m;
  m->popup(v->mapToGlobal(QPoint(x, y)));
}

QMenu* TFgrapheVariab::menuOuvert() const { return menuOuvert_.data(); }
