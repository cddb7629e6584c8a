// What the variables graph window's offscreen tests share: a one-page
// document made from columns, and the window shown and exposed on it.
#pragma once
#include <QCoreApplication>
#include <QStringList>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"

// Page 1, current, holding one experimental variable per column (names and
// units given), with its variables and constants bound.
inline Tpage* PageDeColonnes(const std::vector<std::string>& noms, const std::vector<std::string>& unites,
                             const std::vector<std::vector<double>>& colonnes) {
  for (std::size_t i = 0; i < noms.size(); ++i)
    grandeurs[AjouteExperimentale(noms[i], Variable)]->setNomUnite(unites[i]);
  auto* p = new Tpage;
  NbrePages = 1;
  p->Numero = 1;
  pages[1] = p;
  pageCourante = 1;
  const int n = static_cast<int>(colonnes.front().size());
  p->setNmes(n);
  for (std::size_t c = 0; c < colonnes.size(); ++c)
    for (int k = 0; k < n; ++k)
      p->ValeurVar[c][static_cast<std::size_t>(k)] = colonnes[c][static_cast<std::size_t>(k)];
  p->AffecteVariableP(false);
  p->AffecteConstParam(false);
  return p;
}

// Columns k -> f(k) for k = 0..n-1.
template <class F>
std::vector<double> Colonne(int n, F f) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = f(k);
  return v;
}

// The window made, 900 x 600, shown and exposed.
inline bool OuvreFenetre(std::unique_ptr<TFgrapheVariab>& f) {
  f = std::make_unique<TFgrapheVariab>();
  f->resize(900, 600);
  f->show();
  if (!QTest::qWaitForWindowExposed(f.get())) return false;
  QCoreApplication::processEvents();
  return true;
}

// A rectangle drawn with the mouse on graph 1 of f between two points given
// in values, kept inside the graph's area as a hand does.
inline void RectangleALaSouris(TFgrapheVariab& f, double xa, double ya, double xb, double yb) {
  TgrapheKor& g = f.coeur().G(1);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  g.WindowXY(xa, ya, 1, x1, y1);
  g.WindowXY(xb, yb, 1, x2, y2);
  const TRect& z = g.LimiteCourbe;
  x1 = std::clamp(x1, z.Left, z.Right);
  x2 = std::clamp(x2, z.Left, z.Right);
  y1 = std::clamp(y1, z.Top, z.Bottom);
  y2 = std::clamp(y2, z.Top, z.Bottom);
  TvueGraphe& v = f.vue(1);
  QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(x1, y1));
  QTest::mouseMove(&v, QPoint(x2, y2));
  QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(x2, y2));
  QCoreApplication::processEvents();
}

// The texts of the quantity buttons the window shows, sorted.
inline QStringList BoutonsGrandeurs(const TFgrapheVariab& f) {
  QStringList l;
  for (QToolButton* b : f.findChildren<QToolButton*>())
    if (b->objectName().startsWith("BoutonGrandeur")) l << b->text();
  l.sort();
  return l;
}
