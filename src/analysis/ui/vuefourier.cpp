#include "analysis/ui/vuefourier.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "analysis/intervallefourier.h"
#include "analysis/ui/fenetrefourier.h"
#include "docfiles/etatfichier.h"
#include "document/page.h"
#include "docfiles/ecritkw3.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/marquesgraphe.h"
#include "graph/ui/surfacepainter.h"

namespace {

// Distance in pixels under which a press grabs a span mark.
constexpr int PriseMarque = 5;

}  // namespace

TvueFFT::TvueFFT(TFgrapheFFT& fenetre, bool frequence, QWidget* parent)
    : QWidget(parent), fenetre_(fenetre), frequence_(frequence) {
  setObjectName(frequence ? QStringLiteral("PaintBoxFrequence") : QStringLiteral("PaintBoxTemps"));
  setMouseTracking(true);
  setMinimumSize(80, 40);
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (frequence) {
    setToolTip(QStringLiteral("Utiliser le clic droit pour ouvrir le menu local"));
  }
}

TgrapheKor& TvueFFT::graphe() {
  return frequence_ ? fenetre_.coeur().GrapheFrequence : fenetre_.coeur().GrapheTemps;
}

void TvueFFT::invalide() {
  aRedessiner_ = true;
  update();
}

void TvueFFT::resizeEvent(QResizeEvent*) { aRedessiner_ = true; }

void TvueFFT::dessineImage() {
  aRedessiner_ = false;
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::white);
  impossible_ = false;
  if (!fenetre_.Prepare(impossible_)) return;
  TgrapheKor& g = graphe();
  if (!g.grapheOK || g.courbes.empty()) return;
  if (!frequence_ && fenetre_.coeur().sonagramme && height() < 2) return;
  {
    QPainter p(&image_);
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
    if (frequence_ && fenetre_.coeur().majRaiesAfaire) {
      fenetre_.coeur().MajRaies();
      QMetaObject::invokeMethod(&fenetre_, [f = &fenetre_] { f->majCurseurGrid(); }, Qt::QueuedConnection);
    }
    DessineGraphe(g);
    g.resetEchelle();
    g.canvas = nullptr;
  }
  ++dessins_;
  if (!frequence_) {
    fenetre_.coeur().MaJTempsAfaire = false;
    placeMarques();
  }
}

void TvueFFT::placeMarques() {
  Tpage* p = PageCouranteOuRien();
  const int q = fenetre_.coeur().indexFonction;
  const int t = indexVarTri;
  if (!p || t >= NbreGrandeurs || q < 0 || q >= NbreSlots) return;
  const TVecteur& x = p->ValeurVar[static_cast<std::size_t>(t)];
  const int n = std::min(p->nmes(), static_cast<int>(x.size()));
  if (n < 2) return;
  const int fin = p->finFFT < n - 2 ? p->finFFT + 1 : n - 1;
  xDebut = graphe().WindowX(x[static_cast<std::size_t>(std::clamp(p->debutFFT, 0, n - 1))]);
  xFin = graphe().WindowX(x[static_cast<std::size_t>(std::clamp(fin, 0, n - 1))]);
}

void TvueFFT::paintEvent(QPaintEvent*) {
  if (aRedessiner_ || image_.size() != size()) dessineImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (impossible_) {
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nombre de points trop faibles <16"));
    return;
  }
  TgrapheKor& g = graphe();
  if (!frequence_ && g.grapheOK) {
    // The analysed span: a cream band between two grey marks.
    const TRect& c = g.LimiteCourbe;
    const int a = std::max(xDebut, c.Left), b = std::min(xFin, c.Right);
    const QRect bande(a, g.Marge, std::max(b - a, 0), height() - 2 * g.Marge);
    if (b - a < 3 * c.Right / 4) p.fillRect(bande, QColor(255, 251, 240, 120));
    p.setPen(QPen(QColor(128, 128, 128), 3));
    p.drawLine(a, bande.top(), a, bande.bottom());
    p.drawLine(b, bande.top(), b, bande.bottom());
    if (positionSon >= 0) {
      p.setPen(QPen(Qt::red, 1));
      p.drawLine(positionSon, 0, positionSon, height());
    }
  }
  if (frequence_) {
    // The outline of an annotation being dragged.
    if (g.grapheOK) PeintMarques(p, g);
    if (xReticule >= 0) {
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(xReticule, 0, xReticule, height());
      p.drawLine(0, yReticule, width(), yReticule);
      // The values beside the axes: below the plot and at its left edge.
      const QColor fond = TsurfacePainter::VersQColor(couleurFondReticule);
      auto etiquette = [&p, &fond](const QString& t, QPoint ancre, bool centre) {
        const QString texte = QStringLiteral(" ") + t.trimmed() + QStringLiteral(" ");
        QRect r = p.fontMetrics().boundingRect(texte);
        r.moveTo(centre ? ancre.x() - r.width() / 2 : ancre.x(), ancre.y() - r.height() / 2);
        p.fillRect(r, fond);
        p.drawText(r, Qt::AlignCenter, texte);
      };
      const TRect& c = graphe().LimiteCourbe;
      etiquette(fenetre_.statut(2), QPoint(xReticule, c.Bottom + p.fontMetrics().height()), true);
      etiquette(fenetre_.statut(3), QPoint(0, yReticule), false);
    }
    if (fenetre_.outil() == curLigneF && !bandeZoom.isNull()) {
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(bandeZoom.topLeft(), bandeZoom.bottomRight());
    } else if (!bandeZoom.isNull()) {
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(bandeZoom.normalized());
    }
  }
}

void TvueFFT::mousePressEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x());
  const int y = static_cast<int>(e->position().y());
  if (e->button() != Qt::LeftButton) return;
  if (!frequence_) {
    if (std::abs(x - xDebut) < PriseMarque) action = curDebut;
    else if (std::abs(x - xFin) < PriseMarque) action = curFin;
    else if (x > xDebut && x < xFin) action = curDeplace;
    else action = curNormal;
    xDeplace_ = x;
    return;
  }
  if (fenetre_.outil() == curTexteF || fenetre_.outil() == curLigneF) {
    xOrigine_ = x;
    yOrigine_ = y;
    if (fenetre_.outil() == curLigneF) bandeZoom = QRect(QPoint(x, y), QPoint(x, y));
    return;
  }
  if (fenetre_.outil() == curSelectF && graphe().grapheOK) {
    // An annotation under the mouse is grabbed before anything else.
    if (saisie_.Saisit(graphe(), x, y)) {
      update();
      return;
    }
    const TRect& c = graphe().LimiteCourbe;
    if (fenetre_.coeur().CurMovePermis && !fenetre_.coeur().sonagramme && y <= c.Bottom) {
      glisseAxe_ = curMoveF;
      xOrigine_ = x;
      setCursor(Qt::SizeAllCursor);
      return;
    }
    if (fenetre_.coeur().sonagramme && x < c.Left) {
      glisseAxe_ = curFmaxiSon;
      yOrigine_ = y;
      return;
    }
    if (!fenetre_.coeur().sonagramme && y > c.Bottom) {
      glisseAxe_ = curFmaxi;
      xOrigine_ = x;
      return;
    }
  }
  if (fenetre_.outil() == curZoomF) {
    bandeZoom = QRect(QPoint(x, fenetre_.coeur().sonagramme ? y : 10), QPoint(x, height() - 10));
    update();
  } else if (fenetre_.outil() == curMoveF) {
    xOrigine_ = x;
  }
}

void TvueFFT::mouseMoveEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x());
  const int y = static_cast<int>(e->position().y());
  if (!frequence_) {
    if (action == curNormal) {
      const bool bord = std::abs(x - xDebut) < PriseMarque || std::abs(x - xFin) < PriseMarque;
      setCursor(bord ? Qt::SplitHCursor : (x > xDebut && x < xFin) ? Qt::OpenHandCursor : Qt::ArrowCursor);
      return;
    }
    Tpage* p = PageCouranteOuRien();
    const int minimum = LargeurMinimaleIntervalle(width(), p ? p->nmes() : 1);
    const TRect& c = graphe().LimiteCourbe;
    if (action == curDebut && x < xFin - minimum) xDebut = x;
    else if (action == curFin && x > xDebut + minimum) xFin = x;
    else if (action == curDeplace) {
      const int d = x - xDeplace_;
      if (xDebut + d > c.Left && xFin + d < c.Right) {
        xDebut += d;
        xFin += d;
      }
      xDeplace_ = x;
    }
    fenetre_.coeur().RazSon = true;
    update();
    return;
  }
  if (saisie_.saisi()) {
    if (e->buttons() & Qt::LeftButton) {
      saisie_.Deplace(graphe(), x, y, (e->modifiers() & Qt::ShiftModifier) != 0);
      update();
    }
    return;
  }
  if (glisseAxe_ == curFmaxi && std::abs(x - xOrigine_) >= 9) {
    graphe().changeEchelleX(x, xOrigine_, true);
    xOrigine_ = x;
    fenetre_.vueFrequence().invalide();
    return;
  }
  if (glisseAxe_ == curMoveF) {
    if (!(e->buttons() & Qt::LeftButton)) {
      glisseAxe_ = curSelectF;
    } else if (fenetre_.coeur().Deplace(x, xOrigine_)) {
      xOrigine_ = x;
      invalide();
    }
    return;
  }
  if (glisseAxe_ == curFmaxiSon && std::abs(y - yOrigine_) > 8) {
    if (fenetre_.coeur().ChangeFreqMaxSon(y, yOrigine_)) fenetre_.MajFreqMaxSon();
    yOrigine_ = y;
    return;
  }
  if (glisseAxe_ != curSelectF) return;
  if (fenetre_.outil() == curSelectF && graphe().grapheOK) {
    const TRect& c = graphe().LimiteCourbe;
    const bool axe = fenetre_.coeur().sonagramme ? x < c.Left : y > c.Bottom;
    if (dessinSous(x, y)) {
      setCursor(Qt::SizeAllCursor);
      setToolTip(graphe().posDessinCourant == sdCadre
                     ? QStringLiteral("Glisser pour déplacer\nClic droit pour modifier le texte ou supprimer")
                     : QStringLiteral("Glisser pour déplacer"));
    } else {
      setCursor(axe ? (fenetre_.coeur().sonagramme ? Qt::SplitVCursor : Qt::SplitHCursor) : Qt::ArrowCursor);
      setToolTip(axe ? QStringLiteral("Cliquer-glisser les graduations pour changer l'échelle")
                     : QStringLiteral("Utiliser le clic droit pour ouvrir le menu local"));
    }
  }
  if (fenetre_.outil() == curLigneF && (e->buttons() & Qt::LeftButton)) {
    bandeZoom.setBottomRight(QPoint(x, y));
    update();
    return;
  }
  if (fenetre_.outil() == curZoomF && !bandeZoom.isNull()) {
    bandeZoom.setRight(x);
    if (fenetre_.coeur().sonagramme) bandeZoom.setBottom(y);
    update();
    return;
  }
  fenetre_.AfficheValeurs(x, y);
}

void TvueFFT::mouseReleaseEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x());
  if (!frequence_) {
    if (action == curNormal) return;
    const TRect& c = graphe().LimiteCourbe;
    if (action == curDebut) xDebut = std::max(x, c.Left);
    if (action == curFin) xFin = std::min(x, c.Right);
    action = curNormal;
    setCursor(Qt::ArrowCursor);
    fenetre_.RelacheSpan(xDebut, xFin);
    return;
  }
  const int y = static_cast<int>(e->position().y());
  if (e->button() != Qt::LeftButton) return;
  if (reelClick_) {
    // A double click opens the dialog of the annotation under the mouse.
    reelClick_ = false;
    saisie_.Abandonne(graphe());
    if (fenetre_.outil() == curSelectF && graphe().grapheOK) {
      if (Tdessin* d = dessinSous(x, y)) {
        proprietesDessin(d);
        return;
      }
    }
  }
  if (saisie_.saisi()) {
    if (saisie_.Relache(graphe(), x, y, (e->modifiers() & Qt::ShiftModifier) != 0)) FixeModifFichier(true);
    invalide();
    return;
  }
  if (glisseAxe_ != curSelectF) {
    glisseAxe_ = curSelectF;
    invalide();
    return;
  }
  if (fenetre_.outil() == curTexteF || fenetre_.outil() == curLigneF) {
    bandeZoom = QRect();
    fenetre_.Annotation(fenetre_.outil() == curTexteF, xOrigine_, yOrigine_, x, y);
    return;
  }
  if (fenetre_.outil() == curZoomF && !bandeZoom.isNull()) {
    const QRect r = bandeZoom.normalized();
    bandeZoom = QRect();
    fenetre_.Zoom(r);
  }
}

void TvueFFT::mouseDoubleClickEvent(QMouseEvent* e) {
  if (frequence_ && e->button() == Qt::LeftButton) reelClick_ = true;
  QWidget::mouseDoubleClickEvent(e);
}

Tdessin* TvueFFT::dessinSous(int x, int y) {
  TgrapheKor& g = graphe();
  if (!frequence_ || !g.grapheOK || saisie_.saisi()) return nullptr;
  SetDessinCourant(g, x, y);
  Tdessin* d = g.DessinCourant;
  g.DessinCourant = nullptr;
  return d;
}

void TvueFFT::proprietesDessin(Tdessin* d) {
  if (!d) return;
  if (d->LitOption(&graphe())) FixeModifFichier(true);
  invalide();
}

void TvueFFT::supprimeDessin(Tdessin* d) {
  if (!d) return;
  SupprimeDessin(graphe(), d);
  FixeModifFichier(true);
  invalide();
}

void TvueFFT::contextMenuEvent(QContextMenuEvent* e) {
  if (!frequence_) {
    QWidget::contextMenuEvent(e);
    return;
  }
  QMenu menu(this);
  Tdessin* d = fenetre_.outil() == curSelectF ? dessinSous(e->pos().x(), e->pos().y()) : nullptr;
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
  for (QAction* a : fenetre_.actionsMenuLocal()) menu.addAction(a);
  menu.exec(e->globalPos());
}
