// What the variables graph window's offscreen tests share: a one-page
// document made from columns, and the window shown and exposed on it.
#pragma once
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"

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
