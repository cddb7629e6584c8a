/*
 * Draws one paint box of the Fourier window and handles its mouse, menu and drops; a flag fixed at
 * construction makes it the spectrum or the time graph. For a repaint, avantPeinture prepares the
 * window and leaves its verdict in impossible_ and dessine_, which apresPeinture and peintDessus
 * then read. Mouse events go to the window's mouse core together with the flag, and the overlays
 * are drawn from the state that core keeps. Annotations and the local menu belong to the spectrum.
 */
#include "analysis/ui/vuefourier.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "analysis/sourisfourier.h"
#include "analysis/ui/fenetrefourier.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/caracteres.h"

TvueFFT::TvueFFT(TFGrapheFFT& fenetre, bool frequence, QWidget* parent)
    : TvueGrapheKor(parent), fenetre_(fenetre), frequence_(frequence) {
  setObjectName(frequence ? QStringLiteral("PaintBoxFrequence") : QStringLiteral("PaintBoxTemps"));
  setMinimumSize(80, 40);
  setAcceptDrops(true);
  if (frequence) setToolTip(QString::fromStdString(BulleCourte(hintMenuLocal)));
}

TgrapheKor& TvueFFT::graphe() {
  return frequence_ ? fenetre_.coeur().GrapheFrequence : fenetre_.coeur().GrapheTemps;
}

// Both flags are cleared first so that a refused paint leaves nothing from the one before. Prepare
// sets impossible_ through its argument, and peintDessus then shows a message in place of the
// overlays.
bool TvueFFT::avantPeinture() {
  impossible_ = false;
  dessine_ = false;
  if (!fenetre_.Prepare(impossible_)) return false;
  const TgrapheKor& g = graphe();
  if (!g.grapheOK || g.courbes.empty()) return false;
  // The sonagram needs a box at least two pixels high: a height of 1 is refused, 2 is accepted.
  if (!frequence_ && fenetre_.coeur().sonagramme && height() < 2) return false;
  dessine_ = true;
  return true;
}

void TvueFFT::avantDessin(TgrapheKor&) {
  if (frequence_ && fenetre_.coeur().majRaiesAfaire) {
    fenetre_.coeur().MajRaies();
    // The grid update is queued so that it runs from the event loop and not inside the paint. With
    // the window as context object, Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(&fenetre_, [f = &fenetre_] { f->majCurseurGrid(); }, Qt::QueuedConnection);
  }
}

void TvueFFT::apresPeinture() {
  // When nothing was drawn the update flag stays set, so the time graph is still due.
  if (frequence_ || !dessine_) return;
  fenetre_.coeur().MaJTempsAfaire = false;
  fenetre_.souris().PlaceMarques();
}

void TvueFFT::peintDessus(QPainter& p) {
  if (impossible_) {
    p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(messagePointsFaibles));
    return;
  }
  TgrapheKor& g = graphe();
  const TsourisFourier& s = fenetre_.souris();
  if (!frequence_ && g.grapheOK) {
    // The analysed span: a cream band between two grey marks, over the
    // plot only (the axis's name stays readable).
    const TbandeIntervalle i = s.BandeIntervalle();
    const int a = i.gauche, b = i.droite;
    // The width is held at zero when the ends are crossed: a = 100 and b = 90 give an empty band,
    // yet both marks are still drawn.
    const QRect bande(a, g.LimiteCourbe.Top, std::max(b - a, 0), g.LimiteCourbe.Bottom - g.LimiteCourbe.Top);
    if (i.teintee) p.fillRect(bande, QColor(255, 251, 240, 120));
    p.setPen(QPen(QColor(128, 128, 128), 3));
    p.drawLine(a, bande.top(), a, bande.bottom());
    p.drawLine(b, bande.top(), b, bande.bottom());
    // While the span moves: the signal at its two ends.
    TRect r;
    // Reference fills r, which is used when the call succeeds.
    if (s.action != curNormal && fenetre_.coeur().Reference(s.xDebut, s.xFin, r)) {
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized());
    }
    if (positionSon >= 0) {
      p.setPen(QPen(Qt::red, 1));
      p.drawLine(positionSon, 0, positionSon, height());
    }
  }
  if (frequence_ && s.EtiquettesReticule()) {
    // The values beside the axes: below the plot and at its left edge.
    const QColor fond = TsurfacePainter::VersQColor(couleurFondReticule);
    auto etiquette = [&p, &fond](const std::string& t, QPoint ancre, bool centre) {
      // The text is trimmed, then given one blank on each side as a margin inside the filled box.
      const QString texte = QStringLiteral(" ") + QString::fromStdString(t).trimmed() + QStringLiteral(" ");
      QRect r = p.fontMetrics().boundingRect(texte);
      // The flag centre governs the horizontal placing alone; vertically the label is centred on
      // its anchor in both cases.
      r.moveTo(centre ? ancre.x() - r.width() / 2 : ancre.x(), ancre.y() - r.height() / 2);
      p.fillRect(r, fond);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, texte);
    };
    const TCurseurOsc& c1 = g.CurseurOsc[1];
    etiquette(s.texteX, QPoint(c1.xi, g.LimiteCourbe.Bottom + p.fontMetrics().height()), true);
    etiquette(s.texteY, QPoint(0, c1.yi), false);
  }
}

void TvueFFT::presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  fenetre_.souris().PresseGraphe(frequence_, bouton, etat, x, y);
}

// The spectrum's cursor is set by the window from the mouse core's state;
// the time graph's here.
void TvueFFT::deplace(const TetatSouris& etat, int x, int y) {
  TsourisFourier& s = fenetre_.souris();
  s.DeplaceGraphe(frequence_, etat, x, y, width());
  // The shape is read after the core has handled the move, so the cursor follows this event and
  // not the previous one.
  if (!frequence_) setCursor(CurseurSouris(s.formeTemps));
}

void TvueFFT::relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  TsourisFourier& s = fenetre_.souris();
  s.RelacheGraphe(frequence_, bouton, etat, x, y);
  if (!frequence_) setCursor(CurseurSouris(s.formeTemps));
}

Tdessin* TvueFFT::dessinSous(int x, int y) { return frequence_ ? fenetre_.souris().DessinSous(x, y) : nullptr; }

void TvueFFT::proprietesDessin(Tdessin* d) { fenetre_.souris().Proprietes(d); }

void TvueFFT::supprimeDessin(Tdessin* d) { fenetre_.souris().Supprime(d); }

void TvueFFT::contextMenuEvent(QContextMenuEvent* e) {
  if (!frequence_) {
    QWidget::contextMenuEvent(e);
    return;
  }
  QMenu menu(this);
  // Annotations can be picked with the selection tool alone; under another tool the window's local
  // menu opens even over one.
  Tdessin* d = fenetre_.souris().outil() == curSelectF ? dessinSous(e->pos().x(), e->pos().y()) : nullptr;
  if (d) {
    // The annotation's menu.
    menu.setObjectName(QStringLiteral("MenuDessin"));
    QAction* supprimer = menu.addAction(QStringLiteral("&Supprimer"));
    QAction* proprietes = menu.addAction(QStringLiteral("&Propriétés"));
    QAction* choisi = menu.exec(e->globalPos());
    // The annotation may have gone while the menu was open (a repaint
    // rebuilds the peak labels): it is looked up again.
    if (!choisi || dessinSous(e->pos().x(), e->pos().y()) != d) return;
    if (choisi == supprimer) supprimeDessin(d);
    else if (choisi == proprietes) proprietesDessin(d);
    return;
  }
  menu.setObjectName(QStringLiteral("PopupMenuFFT"));
  // The actions stay the window's own: adding them to this local menu does not transfer their
  // ownership.
  for (QAction* a : fenetre_.actionsMenuLocal()) menu.addAction(a);
  menu.exec(e->globalPos());
}

void TvueFFT::dragEnterEvent(QDragEnterEvent* e) {
  // A drag that is not accepted here brings no drop event, which is why dropEvent reads the data
  // without testing the format again.
  if (e->mimeData()->hasFormat(TFGrapheFFT::typeGlisserGrandeur)) e->acceptProposedAction();
}

void TvueFFT::dropEvent(QDropEvent* e) {
  fenetre_.DeposeGrandeur(QString::fromUtf8(e->mimeData()->data(TFGrapheFFT::typeGlisserGrandeur)));
  e->acceptProposedAction();
}
