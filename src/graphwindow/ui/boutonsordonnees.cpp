// The quantity buttons of the variables graph window (left click: an
// ordinate on the left axis, right click: on the right axis), the controls
// that a paint sets (uncertainty and vectors buttons, "Identifier les
// courbes", the abscissa list over the abscissa title), and the items of
// the model menu that reach the curves: uncertainties, intersections,
// modelling options (bands, model scale and extrapolation) and the model
// cursor table.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "graph/ui/actionsgraphe.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "graphwindow/outilsgraphe.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/etatmodele.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "modelling/ui/optionmodeledlg.h"
#include "graph/reglagestrace.h"
#include "numeric/ui/chaineqt.h"

namespace {


// Ordinate buttons shown at most.
constexpr int nbreBoutonsGrandeurs = 12;

// A tool button that also answers the right button (on its release).
class TboutonGrandeur : public QToolButton {
public:
  using QToolButton::QToolButton;
  std::function<void(bool droit)> clic;

protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) {
      e->accept();
      return;
    }
    QToolButton::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) {
      e->accept();
      if (rect().contains(e->position().toPoint()) && clic) clic(true);
      return;
    }
    QToolButton::mouseReleaseEvent(e);
  }
};

}  // namespace

void TFgrapheVariab::majBoutonsOrdonnees() {
  ordonnees_->clear();
  abscisseCB_->clear();
  int boutons = 0;
  for (int i = 0; i < NbreVariab; ++i) {
    const int q = indexVariab[static_cast<std::size_t>(i)];
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    if (!g) continue;
    const QString nom = enQt(g->nom);
    abscisseCB_->addItem(nom);
    if (boutons >= nbreBoutonsGrandeurs) continue;
    auto* b = new TboutonGrandeur(ordonnees_);
    b->setObjectName(QStringLiteral("BoutonGrandeur%1").arg(q));
    b->setProperty("Tag", q);
    b->setText(nom);
    b->setToolTip(QStringLiteral("Clic ") + nom + QStringLiteral("=ordonnée ; clic droit : à droite"));
    b->clic = [this, q](bool droit) { coeur_.ClicGrandeur(q, droit); };
    connect(b, &QToolButton::clicked, b, [b] { b->clic(false); });
    ordonnees_->addWidget(b);
    ++boutons;
  }
  auto* label = new QLabel(QStringLiteral("   Cliquer pour définir l'ordonnée ; clic droit -> à droite"),
                           ordonnees_);
  label->setObjectName(QStringLiteral("LabelToolBar"));
  ordonnees_->addWidget(label);
  appliqueEffets();
}

void TFgrapheVariab::construitCommandesCourbes() {
  // "Tracé des incertitudes": the document's one action, on the tool bar
  // ("Incert."), in the model menu and, when it opens, in the axes menu.
  QAction* incert = actionsDocument_.incertitudes;
  incert->setEnabled(false);
  incert->setChecked(TraceIncertitude);
  outils_->addAction(incert);
  connect(incert, &QAction::triggered, this, &TFgrapheVariab::AffIncertClick);
  // The tool button also asks for chi-square when it draws them.
  if (auto* bouton = qobject_cast<QToolButton*>(outils_->widgetForAction(incert))) {
    bouton->setObjectName(QStringLiteral("IncertBtn"));
    bouton->setToolTip(QStringLiteral("Tracé des incertitudes"));
    connect(bouton, &QToolButton::clicked, this, [incert] {
      if (incert->isChecked()) FixeAvecChi2(true);
    });
  }
  if (QMenu* menu = menuModele_) {
    // The panel's caption of the document's "Tracé des incertitudes": the
    // item asks that action, which keeps the one check mark.
    QAction* affIncert = menu->addAction(QStringLiteral("Affichage des incertitudes"));
    affIncert->setObjectName(QStringLiteral("AffIncertModele"));
    affIncert->setCheckable(true);
    connect(affIncert, &QAction::triggered, this, [incert](bool coche) {
      if (incert->isChecked() != coche) incert->trigger();
    });
    QAction* inter = menu->addAction(QStringLiteral("Tracé des &intersections"));
    inter->setObjectName(QStringLiteral("IntersectionItem"));
    inter->setCheckable(true);
    connect(inter, &QAction::triggered, this, [this] { coeur_.IntersectionItemClick(); });
    connect(menu, &QMenu::aboutToShow, this, [this, inter, affIncert] {
      affIncert->setEnabled(coeur_.effets.incertPermis);
      affIncert->setChecked(TraceIncertitude);
      inter->setVisible(coeur_.modelisation.IntersectionVisible);
      inter->setChecked(coeur_.intersectionCochee);
    });
    QAction* options = menu->addAction(QStringLiteral("&Options de modélisation"));
    options->setObjectName(QStringLiteral("OptionsModeleItem"));
    connect(options, &QAction::triggered, this, &TFgrapheVariab::OptionsModeleBtnClick);
    QAction* tableau = menu->addAction(QStringLiteral("Tableau du modèle"));
    tableau->setObjectName(QStringLiteral("TableauModeleItem"));
    connect(tableau, &QAction::triggered, this, &TFgrapheVariab::OuvreTableauEquivalence);
  }
  abscisseCB_->raise();
  abscisseCB_->hide();
}

void TFgrapheVariab::majControles(int i) {
  coeur_.EtatControles(i);
  const TeffetsConstruction& e = coeur_.effets;
  QAction* incert = actionsDocument_.incertitudes;
  incert->setEnabled(e.incertPermis);
  incert->setChecked(e.incertPresse);
  if (commandesGraphe_) {
    commandesGraphe_->vecteurs->setVisible(e.vecteursVisible);
    commandesGraphe_->identifier->setEnabled(e.identPermis);
  }
  if (i != 1) return;
  TvueGraphe* v = vues_[1];
  if (!e.titreAbscisse || !v->isVisible()) {
    abscisseCB_->hide();
    return;
  }
  // The graph just built: the combo shows its abscissa.
  appliqueEffets();
  // On the abscissa title: its right edge at the title's left.
  abscisseCB_->adjustSize();
  abscisseCB_->move(v->x() + e.xTitreAbscisse - abscisseCB_->width(), v->y() + e.yTitreAbscisse);
  abscisseCB_->show();
  abscisseCB_->raise();
}

void TFgrapheVariab::AffIncertClick(bool coche) {
  FixeTraceIncertitude(coche);
  redessineGraphes();
}

void TFgrapheVariab::redessineGraphes() {
  for (int k = 1; k <= 3; ++k) {
    coeur_.G(k).modif.set(gmOptions);
    vues_[static_cast<std::size_t>(k)]->invalide();
  }
}

void TFgrapheVariab::OuvreTableauEquivalence() {
  coeur_.PrepareTableauEquivalence();
  if (!curseurModele_) {
    curseurModele_ = new TCurseurModeleDlg(this);
    curseurModele_->setObjectName(QStringLiteral("CurseurModeleDlg"));
    TcurseurModele& c = curseurModele_->curseur;
    c.graphe = &coeur_.G(1);
    c.mondeModele = [this](int m) {
      for (const auto& courbe : coeur_.G(1).courbes)
        if (courbe->IndexModele == m && !courbe->CourbeExp) return courbe->iMondeC;
      return 1;
    };
    c.courbeDonnees = [this](bool parOrdonnee, double valeur, double& resultat, int& monde) {
      return coeur_.ChercheCourbeDonnees(parOrdonnee, valeur, resultat, monde);
    };
    c.repeint = [this] { vues_[1]->invalide(); };
    curseurModele_->toucheGraphe = [this](const QKeyEvent& e) { return toucheDuTableau(e); };
  }
  curseurModele_->curseur.mode = lrXdeY;
  curseurModele_->FormActivate();
  if (!curseurModele_->isVisible()) {
    // Beside the graph: the reticle must reach every place of the curves.
    curseurModele_->adjustSize();
    // The graph window's frame on the screen: its own as a window, its
    // sub-window's in the main window's area (a child's geometry counts
    // from its parent).
    QRect f = frameGeometry();
    if (!isWindow()) {
      const QWidget* c = qobject_cast<const QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
      f = QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    const TgrapheKor& g = coeur_.G(1);
    const QPoint a = vues_[1]->mapToGlobal(QPoint(g.LimiteCourbe.Left, g.LimiteCourbe.Top));
    const QPoint b = vues_[1]->mapToGlobal(QPoint(g.LimiteCourbe.Right, g.LimiteCourbe.Bottom));
    const QRect e = screen() ? screen()->availableGeometry() : QRect(f);
    // The frame's decorations, counted around the sizes asked for (known
    // once the window exists).
    curseurModele_->winId();
    const QSize cadre = curseurModele_->frameGeometry().size() - curseurModele_->size();
    const QSize t = curseurModele_->size().expandedTo(curseurModele_->sizeHint()) + cadre;
    const QSize m = curseurModele_->minimumSizeHint() + cadre;
    // Clear of the menus and toolbars (the main window's and this one's)
    // and of the model box, as of the curves.
    std::vector<TRect> zones, modele;
    const auto ajouteZone = [](std::vector<TRect>& liste, const QWidget* w) {
      if (!w || !w->isVisible()) return;
      const QPoint h = w->mapToGlobal(QPoint(0, 0));
      liste.push_back({h.x(), h.y(), h.x() + w->width(), h.y() + w->height()});
    };
    // Not those of the main window's other child windows, which the table
    // may cover as it covers the rest of them.
    const auto autreFenetre = [this](const QWidget* w) {
      for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p)) return !isAncestorOf(w);
      return false;
    };
    for (const QMenuBar* barre : window()->findChildren<QMenuBar*>())
      if (!autreFenetre(barre)) ajouteZone(zones, barre);
    for (const QToolBar* barre : window()->findChildren<QToolBar*>())
      if (!autreFenetre(barre)) ajouteZone(zones, barre);
    ajouteZone(modele, panneau_);
    // Where the curves are drawn: the table may go over the rest of their
    // area when nothing beside it is left.
    std::vector<TRect> traits = TraitsDesCourbes(g), bornes = TraitsDesCourbes(g, true);
    const QPoint o = vues_[1]->mapToGlobal(QPoint(0, 0));
    for (std::vector<TRect>* l : {&traits, &bornes})
      for (TRect& r : *l) r = {r.Left + o.x(), r.Top + o.y(), r.Right + o.x(), r.Bottom + o.y()};
    const TRect p = PlaceACoteDuGraphe({f.left(), f.top(), f.right() + 1, f.bottom() + 1}, {a.x(), a.y(), b.x(), b.y()},
                                       {e.left(), e.top(), e.right() + 1, e.bottom() + 1}, t.width(), t.height(),
                                       m.width(), m.height(), zones, modele, traits, bornes);
    curseurModele_->resize(QSize(p.Right - p.Left, p.Bottom - p.Top) - cadre);
    curseurModele_->move(p.Left, p.Top);
  }
  curseurModele_->show();
  curseurModele_->raise();
}

void TFgrapheVariab::OptionsModeleBtnClick() {
  TgrapheKor& g = coeur_.G(coeur_.indexGrCourant);
  TOptionModeleDlg d(g.OptionModele, ModuleGraphePermis(moduleFonctionsAvancees), this);
  d.setObjectName(QStringLiteral("OptionModeleDlg"));
  coeur_.PrepareOptionsModele(d.options);
  d.ModelePagesIndependantesCB->setChecked(d.options.pagesIndependantes);
  if (d.exec() == QDialog::Accepted) coeur_.AppliqueOptionsModele(d.options);
}
