// The keyboard of the variables graph window: Qt's key events mapped to the
// core's keys (graphwindow/touchesgraphe.h), the pointer's place handed to
// it and its commands carried out; the "Tirage" button, the click that
// chooses the current graph, the tool buttons the settings allow and the
// graphs the layout shows.
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>

#include "computation/feuille.h"
#include "graph/reglagestrace.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"

namespace {

Ttouche toucheDe(const QKeyEvent& e) {
  const bool pave = (e.modifiers() & Qt::KeypadModifier) != 0;
  switch (e.key()) {
    case Qt::Key_Cancel: return Ttouche::ctrlPause;
    case Qt::Key_Pause: return (e.modifiers() & Qt::ControlModifier) ? Ttouche::ctrlPause : Ttouche::autre;
    case Qt::Key_Space: return Ttouche::espace;
    case Qt::Key_Delete: return Ttouche::suppr;
    case Qt::Key_Backspace: return Ttouche::retourArriere;
    case Qt::Key_Period:
    case Qt::Key_Comma: return pave ? Ttouche::decimalPave : Ttouche::autre;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Ttouche::entree;
    case Qt::Key_Escape: return Ttouche::echap;
    case Qt::Key_PageUp: return Ttouche::pageHaut;
    case Qt::Key_PageDown: return Ttouche::pageBas;
    case Qt::Key_End: return Ttouche::fin;
    case Qt::Key_Home: return Ttouche::debut;
    case Qt::Key_Left: return Ttouche::gauche;
    case Qt::Key_Right: return Ttouche::droite;
    case Qt::Key_Up: return Ttouche::haut;
    case Qt::Key_Down: return Ttouche::bas;
    case Qt::Key_4: return pave ? Ttouche::pave4 : Ttouche::autre;
    case Qt::Key_6: return pave ? Ttouche::pave6 : Ttouche::autre;
    case Qt::Key_8: return pave ? Ttouche::pave8 : Ttouche::autre;
    case Qt::Key_2: return pave ? Ttouche::pave2 : Ttouche::autre;
    case Qt::Key_C: return Ttouche::lettreC;
    case Qt::Key_I: return Ttouche::lettreI;
    case Qt::Key_F2: return Ttouche::F2;
    case Qt::Key_F3: return Ttouche::F3;
    case Qt::Key_F4: return Ttouche::F4;
    case Qt::Key_F9: return Ttouche::F9;
    case Qt::Key_F10: return Ttouche::F10;
    default: return Ttouche::autre;
  }
}

// Where the keys act in view v: the pointer; a reticle's place when the
// pointer left the graph (a click in the table of values), so that the
// arrows move the reticle from where it stands.
QPoint pointeurOuReticule(const TgrapheVariab& coeur, const TvueGraphe* v) {
  const QPoint p = v->mapFromGlobal(QCursor::pos());
  if (v->rect().contains(p) || !ToucheDuReticule(Ttouche::gauche, coeur.Curseur)) return p;
  const TgrapheKor& g = coeur.G(coeur.indexGrCourant);
  const TCurseurOsc& r = g.CurseurOsc[coeur.Curseur == curReticule ? 1 : 4];
  const TRect& z = g.LimiteCourbe;
  if (r.xi < z.Left || r.xi > z.Right || r.yi < z.Top || r.yi > z.Bottom) return p;
  return QPoint(r.xi, r.yi);
}

}  // namespace

void TFgrapheVariab::installeTouches() {
  // A click on a graph gives the keys to the window.
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->setFocusPolicy(Qt::ClickFocus);
  touches_.posteMaj = [this](int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
          TWMKorMessage m;
          m.Msg = WM_Maj;
          m.TypeMaJ = static_cast<std::uint64_t>(code);
          m.CodeMaj = 0;
          WMKorMaj(m);
        },
        Qt::QueuedConnection);
  };
  QAction* tirage = boutons_.tirage = outils_->addAction(QStringLiteral("Tirage"));
  tirage->setObjectName(QStringLiteral("RandomBtn"));
  tirage->setToolTip(QStringLiteral("Nouveau tirage des valeurs aléatoires -  F4"));
  tirage->setVisible(bruitUtilise);
  connect(tirage, &QAction::triggered, this, &TFgrapheVariab::RandomBtnClick);
  FormActivate();
}

TcontexteTouche TFgrapheVariab::contexteTouche(const QKeyEvent& e) const {
  TcontexteTouche c;
  c.shift = (e.modifiers() & Qt::ShiftModifier) != 0;
  c.alt = (e.modifiers() & Qt::AltModifier) != 0;
  const TvueGraphe* v = vues_[static_cast<std::size_t>(coeur_.indexGrCourant)];
  if (v && v->isVisible()) {
    const QPoint souris = pointeurOuReticule(coeur_, v);
    c.x = souris.x();
    c.y = souris.y();
    c.largeur = v->width();
    c.hauteur = v->height();
  }
  c.panneauVisible = panneauVisible();
  c.majBtnActif = panneau_->majBtn()->isEnabled();
  return c;
}

bool TFgrapheVariab::toucheAcceptee(const QKeyEvent& e) const {
  return touches_.RaccourciAccepte(toucheDe(e), contexteTouche(e));
}

bool TFgrapheVariab::toucheDuTableau(const QKeyEvent& e) {
  const Ttouche t = toucheDe(e);
  if (!ToucheDuReticule(t, coeur_.Curseur)) return false;
  if (t == Ttouche::F10) {
    if (commandesGraphe_) commandesGraphe_->savePos->trigger();
    return true;
  }
  // The view first (Space marks there), then the window (arrows, pages).
  QKeyEvent copie(e.type(), e.key(), e.modifiers(), e.text(), e.isAutoRepeat(), static_cast<quint16>(e.count()));
  QCoreApplication::sendEvent(vues_[static_cast<std::size_t>(coeur_.indexGrCourant)], &copie);
  return true;
}

void TFgrapheVariab::keyPressEvent(QKeyEvent* e) {
  const Ttouche t = toucheDe(*e);
  if (t == Ttouche::autre) {
    QWidget::keyPressEvent(e);
    return;
  }
  const TeffetTouche effet = touches_.Touche(t, contexteTouche(*e));
  // Printing the graph from the keyboard waits for the graph's print command.
  if (!effet.traitee || effet.commande == TcommandeTouche::imprime) {
    QWidget::keyPressEvent(e);
    return;
  }
  executeTouche(effet);
  e->accept();
}

void TFgrapheVariab::executeTouche(const TeffetTouche& effet) {
  TvueGraphe* v = vues_[static_cast<std::size_t>(coeur_.indexGrCourant)];
  switch (effet.commande) {
    case TcommandeTouche::majBtn: posteCalcul(TcodeCalcul::miseAJour); break;
    case TcommandeTouche::ajuste: AjusteBtnClick(); break;
    case TcommandeTouche::basculePanneau: AffichePanelModele(!panneauVisible()); break;
    case TcommandeTouche::coordonnees: CoordonneesItemClick(); break;
    case TcommandeTouche::deplacePointeur:
      DeplacePointeur(pointeurOuReticule(coeur_, v) + QPoint(effet.dx, effet.dy));
      break;
    case TcommandeTouche::replacePointeur: DeplacePointeur(v->mapFromGlobal(QCursor::pos())); break;
    case TcommandeTouche::curseurAnimation: commandesGraphe_->PositionneCurseurAnimation(effet.dx); break;
    case TcommandeTouche::imageAnimation: commandesGraphe_->RedessineAnimation(); break;
    case TcommandeTouche::outilSelect:
    case TcommandeTouche::tirage:
    case TcommandeTouche::imprime:
    case TcommandeTouche::aucune: break;
  }
  majAffichageOutils();
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->update();
}

void TFgrapheVariab::RandomBtnClick() {
  if (touches_.RandomBtnClick() == TcommandeTouche::imageAnimation) commandesGraphe_->RedessineAnimation();
}

void TFgrapheVariab::PaintBoxClick(int index) {
  if (!touches_.PaintBoxClick(index)) return;
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->update();
}

void TFgrapheVariab::FormActivate() {
  const TboutonsPermis b = BoutonsPermis(MenuPermisGraphe);
  coeur_.InitiationAfaire = coeur_.InitiationAfaire && b.aideModele;
  boutons_.bornes->setVisible(b.bornes);
  boutons_.modelesGr->setVisible(b.modeles);
  if (QAction* a = boutons_.tirage) a->setVisible(bruitUtilise);
  if (commandesGraphe_) commandesGraphe_->animation->setVisible(b.animation);
}

void TFgrapheVariab::FormPaint() {
  const TvisibiliteGraphes v = VisibiliteGraphes(coeur_.nbreGraphe, coeur_.residusItem, panneauVisible());
  // A video page animated in time shows its picture in the second graph's place.
  const bool image = commandesGraphe_ && commandesGraphe_->imageVideoAffichee();
  const bool bis = v.panelBis && !image;
  if (vues_[2]->isVisibleTo(this) != bis) vues_[2]->setVisible(bis);
  if (vues_[3]->isVisibleTo(this) != v.paintBox3) vues_[3]->setVisible(v.paintBox3);
  // The residuals take a third of the height (beside the second graph, a
  // third of the width), a second graph or the video picture half. A row or
  // column with nothing shown takes nothing: a grid gives an empty row its stretch.
  if (auto* grille = qobject_cast<QGridLayout*>(vues_[1]->parentWidget()->layout())) {
    const bool residus = coeur_.residusItem && panneauVisible();
    grille->setRowStretch(0, residus ? 2 : 1);
    grille->setRowStretch(1, v.paintBox3 ? 1 : 0);
    grille->setColumnStretch(0, coeur_.residusItem ? 2 : 1);
    grille->setColumnStretch(1, bis || image ? 1 : 0);
    // Placed now, not at the next turn of the event loop: what shows at
    // once (the video picture) has its size when it is drawn.
    grille->activate();
  }
}

void TFgrapheVariab::showEvent(QShowEvent* e) {
  FormActivate();
  QWidget::showEvent(e);
}
