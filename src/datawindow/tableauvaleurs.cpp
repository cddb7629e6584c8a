#include "datawindow/tableauvaleurs.h"

#include <cmath>

#include "docfiles/macros.h"
#include "docfiles/rtf.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "numeric/fmath.h"

namespace {

Tpage* pageEnCours() {
  return (pageCourante >= 1 && pageCourante <= NbrePages) ? pages[static_cast<std::size_t>(pageCourante)] : nullptr;
}

bool valide(double v) { return std::isfinite(v); }

}  // namespace

int GrandeurColonne(int c, bool delta, bool& incertitude) {
  incertitude = false;
  if (c < 1) return GrandeurInconnue;
  const int k = delta ? 2 : 1;
  const int j = (c - 1) / k;
  if (j >= NbreVariab) return GrandeurInconnue;
  incertitude = delta && c % 2 == 0;
  return indexVariab[static_cast<std::size_t>(j)];
}

void PrepareColonnesVariab(const TreglagesTableau& r) {
  const Tpage* p = pageEnCours();
  for (int j = 0; j < NbreVariab; ++j) {
    Tgrandeur* g = grandeurs[indexVariab[static_cast<std::size_t>(j)]];
    g->PuissAff = 0;
    g->CoeffAff = 1;
    const bool editable = g->fonct.genreC == g_experimentale && r.saisie;
    if (editable || !p || !g->Correct || g->UniteDonnee || g->UnitePart || g->fonct.genreC == g_texte)
      continue;
    if (g->FormatU == fLongueDuree || g->FormatU == fDateTime || g->FormatU == fDate || g->FormatU == fTime)
      continue;
    double m = 0;
    const TVecteur& v = p->ValeurVar[indexVariab[static_cast<std::size_t>(j)]];
    for (int i = 0; i < p->nmes() && static_cast<std::size_t>(i) < v.size(); ++i)
      if (!std::isnan(v[static_cast<std::size_t>(i)])) m = std::max(m, std::abs(v[static_cast<std::size_t>(i)]));
    if (m <= 0 || g->nomUnite().empty() || g->FormatU == fDefaut) continue;
    int puiss = 3 * static_cast<int>(std::floor(std::log10(1.001 * m) / 3));
    if (puiss != 0 && g->puissance != 0)
      puiss = 3 * static_cast<int>(std::floor((puiss + g->puissance) / 3.0)) - g->puissance;
    g->PuissAff = static_cast<std::int8_t>(puiss);
    g->CoeffAff = std::pow(10.0, -puiss);
  }
}

std::string TexteCelluleVariab(int c, int r, bool delta) {
  const Tpage* p = pageEnCours();
  if (!p) return {};
  const int point = r - 2;
  if (c == 0) return std::to_string(point);
  bool incertitude = false;
  const int q = GrandeurColonne(c, delta, incertitude);
  if (q == GrandeurInconnue || point < 0) return {};
  const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  if (g->fonct.genreC == g_texte) return incertitude ? std::string() : p->getTexteVar(q, point);
  const TVecteur& v = (incertitude ? p->IncertVar : p->ValeurVar)[static_cast<std::size_t>(q)];
  if (static_cast<std::size_t>(point) >= v.size()) return {};
  const double x = v[static_cast<std::size_t>(point)];
  if (!valide(x)) return {};
  return incertitude ? g->formatIncert(x * g->CoeffAff) : g->formatNombre(x * g->CoeffAff);
}

TgrilleTexte TableauValeurs(const TreglagesTableau& r) {
  const Tpage* p = pageEnCours();
  if (!p || NbreVariab == 0) return {};
  PrepareColonnesVariab(r);
  const int k = r.delta ? 2 : 1;
  const int lignes = std::max(3, p->nmes() + (r.saisie ? 3 : 2));
  TgrilleTexte g(k * NbreVariab + 1, lignes);
  g.setCells(0, 0, grandeurs[IndexNumeroLigne] ? grandeurs[IndexNumeroLigne]->nom : std::string("i"));
  for (int j = 0; j < NbreVariab; ++j) {
    Tgrandeur* q = grandeurs[indexVariab[static_cast<std::size_t>(j)]];
    const int c = k * j + 1;
    std::string unite;
    try {
      unite = q->NomAff(q->PuissAff);
    } catch (const std::exception&) {
      unite = q->nomUnite();
    }
    g.setCells(c, 0, TitreAff(*q));
    g.setCells(c, 1, unite);
    if (k == 2) {
      g.setCells(c + 1, 0, q->nomIncertitude());
      g.setCells(c + 1, 1, unite);
    }
  }
  for (int row = 2; row < p->nmes() + 2; ++row)
    for (int c = 0; c < g.ColCount(); ++c) g.setCells(c, row, TexteCelluleVariab(c, row, r.delta));
  return g;
}

void InstalleTableauValeurs() {
  copieGrilleValeurs = [] {
    const TgrilleTexte g = TableauValeurs();
    if (g.ColCount() == 0) return false;
    RazRTF();
    AjouteGrid(g);
    EnvoieRTF();
    return true;
  };
}
