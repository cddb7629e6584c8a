/*
 * Draws up to four curves of one optical profile into a rectangle, stretching each curve to its
 * own vertical range while all share the same horizontal scale. Drawing stores that horizontal
 * scale, and the column-to-index conversion inverts it, so it answers for the last non-empty
 * profile drawn.
 */
#include "video/ui/profiloptiqueqt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/entier.h"

void TtraceProfilOptique::dessine(QPainter& p, const QRect& zone, const TprofilOptique& profil) {
  p.fillRect(zone, Qt::white);
  const int n = std::min(profil.Nbre, MaxIndiceOptique);
  // An empty profile clears the zone but keeps the previous horizontal scale.
  if (n <= 0) return;
  a_ = static_cast<double>(zone.right() - zone.left()) / n;
  b_ = zone.left();
  struct Courbe {
    bool montre;
    const std::vector<float>* v;
    QColor couleur;
    float mini;
  };
  const Courbe courbes[] = {{wL, &profil.Intensite, Qt::black, miniI},
                            {wR, &profil.rouge, Qt::red, miniRouge},
                            {wB, &profil.bleu, Qt::blue, miniBleu},
                            {wG, &profil.vert, Qt::darkGreen, miniVert}};
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Courbe& c : courbes) {
    if (!c.montre) continue;
    // Indices 0 to n are both included, so each shown curve must hold at least n + 1 values.
    const auto debut = c.v->begin(), fin = c.v->begin() + n + 1;
    double maxi = *std::max_element(debut, fin);
    double mini = traceMini ? c.mini : *std::min_element(debut, fin);
    // Values from 10 to 110 give a margin of 5, hence a scale from 5 to 115.
    const double d = (maxi - mini) * 0.05;
    maxi += d;
    mini -= d;
    if (mini < 0) mini = 0;
    if (!(maxi > mini)) maxi = mini + 1;  // a flat profile
    const double ay = (zone.top() - zone.bottom()) / (maxi - mini);
    const double by = zone.bottom() - mini * ay;
    auto point = [&](int i, double v) {
      return QPoint(arrondiEntier(a_ * i + b_, -1), arrondiEntier(ay * v + by, -1));
    };
    p.setPen(QPen(c.couleur, 1));
    QPoint precedent = point(0, (*c.v)[0]);
    for (int i = 1; i <= n; ++i) {
      const QPoint q = point(i, (*c.v)[static_cast<std::size_t>(i)]);
      if (q.x() > 0 && q.y() > 0) {
        p.drawLine(precedent, q);
        precedent = q;
      }
    }
    if (traceMini) {
      p.setPen(QPen(c.couleur, 2));
      p.drawLine(point(0, c.mini), point(n, c.mini));
    }
  }
}

// The index is not clamped: a column outside the drawn zone can give a negative index or one above
// the last sample.
int TtraceProfilOptique::getIndice(int x) const {
  return a_ != 0 ? arrondiEntier((x - b_) / a_) : 0;
}
