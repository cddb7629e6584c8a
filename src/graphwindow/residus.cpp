/*
 * Fills graph 3 from the residual statistics already stored in the models. ConstruitGrapheResidu
 * empties the graph, checks that the current page has a computed model, then adds one curve per
 * usable model. EchelleResidus gives the ordinate range of each curve, and these ranges are merged
 * before the axes are set. The reference lines it returns become drawings placed over the curves.
 * The abscissa range is copied from graph 1, so graph 1 must have its range first.
 */
#include "graphwindow/residus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/graphevariab.h"

namespace {

constexpr TCouleur couleurMarine = 0x800000;
constexpr TCouleur couleurFondFenetre = 0xF0F0F0;

}  // namespace

TechelleResidus EchelleResidus(const TVecteur& r, int n, bool normalises, bool avecIncertY,
                               double t95, const TVecteur* u) {
  TechelleResidus e;
  // The bounds start inverted, so lo > hi after the loop means that no residual could be used.
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  const int m = std::min<int>(n, static_cast<int>(r.size()));
  for (int i = 0; i < m; ++i) {
    const double v = r[static_cast<std::size_t>(i)];
    if (std::isnan(v)) continue;
    double d = 0;
    // Uncertainties widen the range of plain residuals only. A missing or non-finite one counts as
    // 0, so it cannot stretch the scale to infinity.
    if (!normalises && u && static_cast<std::size_t>(i) < u->size() &&
        std::isfinite((*u)[static_cast<std::size_t>(i)]))
      d = std::fabs((*u)[static_cast<std::size_t>(i)]);
    lo = std::min(lo, v - d);
    hi = std::max(hi, v + d);
  }
  if (lo > hi) lo = hi = 0;
  // The larger side is copied to the other: residuals from -1 to 3 give -3 to 3, so that 0 lies at
  // mid-height.
  if (hi > std::fabs(lo))
    lo = -hi;
  else
    hi = std::fabs(lo);
  if (!normalises) {
    e.mini = lo;
    e.maxi = hi;
    e.type = Rsimple;
    return e;
  }
  const double reference = avecIncertY ? 2.0 : t95;
  // A t95 that is not finite neither widens the range nor produces lines.
  if (std::isfinite(reference)) {
    hi = std::max(hi, reference);
    lo = std::min(lo, -reference);
  }
  // The margin keeps the reference lines off the border: residuals within 1.2 of 0 and a reference
  // of 2 give -2.1 to 2.1.
  e.mini = lo * 1.05;
  e.maxi = hi * 1.05;
  e.type = avecIncertY ? RNormalise : rStandardise;
  if (std::isfinite(reference))
    for (double y : {-reference, reference})
      if (y >= e.mini && y <= e.maxi)
        e.lignes.push_back({y, avecIncertY ? (y < 0 ? "-2" : "+2") : "95%"});
  return e;
}

std::string TexteResidusNormalises(bool avecIncertY) {
  return avecIncertY ? "Résidus normalisés" : "Résidus standardisés";
}

bool ConstruitGrapheResidu(TgrapheVariab& f) {
  TgrapheKor& g = f.G(3);
  // Emptying comes before the checks, so each early return leaves no old residuals or reference
  // lines.
  g.raz();
  g.Dessins.clear();
  g.OptionGraphe.reset();
  g.superposePage = false;
  // Model 1 is required because it supplies the abscissa; model 2 is not shown without it.
  if (NbreModele < 1 || !modeles[1] || !modeles[1]->ResiduStat.StatOK) return false;
  if (NbreVariab < 2 || NbrePages < 1 || !NumeroPageValide(pageCourante)) return false;
  const Tpage* page = pages[static_cast<std::size_t>(pageCourante)];
  if (!page || !page->ModeleCalcule || !f.modelisation.etatModele.test(ModeleDefini) ||
      !f.modelisation.etatModele.test(ModeleConstruit))
    return false;
  const bool normalises = f.residusNormalises;
  const TgrapheKor& g1 = f.G(1);
  const TcodeGrandeur ix = modeles[1]->indexX;
  Tgrandeur* X = IndexGrandeurValide(ix) ? grandeurs[ix] : nullptr;
  double mini = HUGE_VAL, maxi = -HUGE_VAL;
  TechelleResidus echelle;
  bool premier = true;
  for (int k = 1; k <= std::min(NbreModele, 2); ++k) {
    const Tmodele* mo = modeles[static_cast<std::size_t>(k)];
    // Both curves share one horizontal axis, so model 2 is skipped when its abscissa is another
    // quantity.
    if (!mo || !mo->ResiduStat.StatOK || (k == 2 && mo->indexX != ix)) continue;
    const TcalculStatistiqueResidu& R = mo->ResiduStat;
    const int n = R.Nbre();
    Tgrandeur* Y = IndexGrandeurValide(mo->indexY) ? grandeurs[mo->indexY] : nullptr;
    const TVecteur& r = normalises ? R.ResidusNormalises : R.Residus;
    TVecteur xs(R.X.begin(), R.X.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(R.X.size())));
    TVecteur ys(r.begin(), r.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(r.size())));
    TCourbe* c = g.AjouteCourbe(xs, ys, 1, n, X, Y, pageCourante);
    // xs and ys end with this turn of the loop, so the values are assigned into the curve itself.
    c->valX.propre() = xs;
    c->valY.propre() = ys;
    c->setStyle(couleurModele(k), psSolid, static_cast<Tmotif>(0));
    c->trace.reset();
    c->trace.set(trResidus);
    c->Adetruire = true;
    const TVecteur* u = nullptr;
    if (!normalises && TraceIncertitude) {
      if (R.avecIncertX) c->incertX.propre().assign(R.incertitudesX.begin(), R.incertitudesX.begin() + n);
      if (R.avecIncertY) {
        c->incertY.propre().assign(R.incertitudesY.begin(), R.incertitudesY.begin() + n);
        u = &c->incertY.vecteur();
      }
    }
    TechelleResidus e = EchelleResidus(ys, n, normalises, R.avecIncertY, R.t95, u);
    // The first curve fixes the residual type and the reference lines; a second one only widens
    // the range.
    if (premier) {
      echelle = e;
      premier = false;
    } else {
      echelle.mini = std::min(echelle.mini, e.mini);
      echelle.maxi = std::max(echelle.maxi, e.maxi);
    }
    mini = std::min(mini, e.mini);
    maxi = std::max(maxi, e.maxi);
    g.monde[1].Axe = Y;
  }
  if (premier) return false;
  Tmonde& w0 = g.monde[0];
  // Using graph 1's range puts each residual at the same abscissa as its point there.
  w0.mini = g1.monde[0].mini;
  w0.maxi = g1.monde[0].maxi;
  w0.Axe = X;
  w0.defini = true;
  Tmonde& w1 = g.monde[1];
  w1.mini = echelle.mini;
  w1.maxi = echelle.maxi;
  // A perfect fit gives 0 to 0 in plain mode and is shown on -1 to 1. The negated test also
  // catches NaN bounds.
  if (!(w1.maxi > w1.mini)) {
    w1.mini = -1;
    w1.maxi = 1;
  }
  w1.defini = true;
  g.typeResidu = echelle.type;
  for (const TechelleResidus::TligneReference& l : echelle.lignes) {
    auto ligne = std::make_unique<Tdessin>(&g);
    ligne->isTexte = false;
    ligne->iMonde = 1;
    ligne->x1 = w0.mini;
    ligne->x2 = w0.maxi;
    ligne->y1 = ligne->y2 = l.y;
    ligne->pen.couleur = couleurMarine;
    ligne->Deplacable = false;
    g.Dessins.push_back(std::move(ligne));
    auto texte = std::make_unique<Tdessin>(&g);
    texte->isTexte = true;
    texte->iMonde = 1;
    texte->x1 = texte->x2 = (w0.mini + w0.maxi) / 3;
    texte->y1 = texte->y2 = l.y;
    // The label has the same ordinate as its line, hence the opaque ground that keeps the line
    // from crossing the text.
    texte->isOpaque = true;
    texte->couleurFond = couleurFondFenetre;
    texte->pen.couleur = couleurMarine;
    texte->Texte = {l.texte};
    g.Dessins.push_back(std::move(texte));
  }
  g.grapheOK = true;
  g.modif.reset();
  return true;
}
