/*
 * Draws the session's marks over the frame and feeds it the left button and the moves. The session
 * holds the state; its reply to each event drives the cursor, the magnifier, the timer and the
 * repaint through apres. Its frame position is shared with the window: allerImage reports a change
 * made by pointing, imageChangee brings in one made by the window.
 */
#include "video/ui/calquepointage.h"

#include "numeric/ui/couleurqt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QWidget>

namespace {


// Points are mapped one by one and the painter is left unscaled, so pen widths and font sizes do
// not follow the zoom.
QPointF versEcran(const QTransform& t, TpointEntier p) { return t.map(QPointF(p.x, p.y)); }

}  // namespace

TcalquePointage::TcalquePointage(TsessionPointage& session, QObject* parent)
    : QObject(parent), s_(session) {
  // The overlay's pen: screen width div 1024 + 1 pixels.
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) largeurCrayon = ecran->geometry().width() / 1024 + 1;
  // Nothing is connected to this timer: souris only asks whether it is still running, which tells
  // deplace that the last start was under 200 ms ago.
  timerDeplacement_.setSingleShot(true);
  timerDeplacement_.setInterval(200);
}

void TcalquePointage::peint(QPainter& peintre, const QTransform& imageVersEcran) {
  // Nothing is drawn over the frame while targets are clicked or tracked.
  if (!s_.ouverte() || s_.BorneSelect == bsChronoInit || s_.BorneSelect == bsChrono) return;
  const TdessinVideo d = TraceReperes(s_, choix);
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, true);
  peintre.setBrush(Qt::NoBrush);
  for (const TtraitVideo& t : d.traits) {
    peintre.setPen(QPen(EnQColor(t.couleur), largeurCrayon));
    peintre.drawLine(versEcran(imageVersEcran, t.a), versEcran(imageVersEcran, t.b));
  }
  for (const TtriangleVideo& t : d.triangles) {
    peintre.setPen(QPen(EnQColor(t.couleur), largeurCrayon));
    QPolygonF p;
    for (const TpointEntier& q : t.p) p << versEcran(imageVersEcran, q);
    peintre.drawPolygon(p);
  }
  for (const TtexteVideo& t : d.textes) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(t.taille);
    peintre.setFont(f);
    peintre.setPen(EnQColor(t.couleur));
    // Undone after each text, or the next one would inherit its shift and rotation.
    peintre.save();
    peintre.translate(versEcran(imageVersEcran, t.p));
    // QPainter turns clockwise for positive angles, hence the sign. Translating first makes the
    // text turn about its own anchor.
    peintre.rotate(-t.angle);
    // drawText places the baseline; moving down by the ascent puts the text's top at the anchor.
    peintre.drawText(QPointF(0, QFontMetrics(f).ascent()), QString::fromStdString(t.texte));
    peintre.restore();
  }
  peintre.restore();
}

void TcalquePointage::appliqueCurseur() {
  if (!vue) return;
  switch (s_.curseur) {
    case TcurseurVideo::defaut: vue->unsetCursor(); break;
    case TcurseurVideo::cible: vue->setCursor(Qt::CrossCursor); break;
    case TcurseurVideo::origine: vue->setCursor(Qt::SizeAllCursor); break;
    case TcurseurVideo::tailleTout: vue->setCursor(Qt::SizeAllCursor); break;
    case TcurseurVideo::aucun: vue->setCursor(Qt::BlankCursor); break;
  }
}

void TcalquePointage::apres(const TreponseSouris& r, QPointF p) {
  appliqueCurseur();
  if (r.afficheLoupe) emit loupe(true, p);
  // Comes after the show signal, so hiding wins when loupeVisible is false.
  if (r.cacheLoupe || !s_.loupeVisible) emit loupe(false, p);
  if (r.demarreTimerDeplacement) timerDeplacement_.start();
  if (r.choixCible) emit cibleChoisie();
  if (r.redessine && redessine) redessine();
}

bool TcalquePointage::souris(QMouseEvent* e, QPointF p) {
  if (!s_.ouverte()) return false;
  // Kept because the session may change frame while handling the event.
  const int avant = s_.piste.position;
  TreponseSouris r;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (e->button() != Qt::LeftButton) return false;
      r = s_.appui(p.x(), p.y());
      emit etatChange();
      break;
    case QEvent::MouseMove:
      r = s_.deplace(p.x(), p.y(), timerDeplacement_.isActive());
      break;
    case QEvent::MouseButtonRelease:
      if (e->button() != Qt::LeftButton) return false;
      r = s_.relache(p.x(), p.y());
      emit etatChange();
      break;
    default:
      return false;
  }
  apres(r, p);
  if (s_.piste.position != avant && allerImage) allerImage(s_.piste.position);
  // In mode bsNone a plain move is left to the window, while a left press or release is still
  // claimed.
  return s_.BorneSelect != bsNone || e->type() != QEvent::MouseMove;
}

// A negative k leaves the session's position unchanged.
void TcalquePointage::imageChangee(int k) {
  // The track bar moved the frame: the session follows it.
  if (k >= 0) s_.piste.position = k;
}
