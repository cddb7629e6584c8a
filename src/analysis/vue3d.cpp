/*
 * Turns three quantities of the document into polylines and projects them as seen by an eye
 * turning around their centred box. VerifCoordonnees comes first: it resolves the names to slot
 * codes, replaces those that cannot be used and computes the box that Matrice, Axes and Courbes
 * rely on. A point then goes through Matrice (centring, scaling, view) and Projette, which gives
 * fractions of the drawing area. The coordinates dialog writes names straight into the view and
 * sets modification, which the next check clears.
 */
#include "analysis/vue3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/modeleglb.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"

namespace {

bool variable3D(int i) {
  const Tgrandeur* g = i < MaxGrandeurs ? GrandeurDuSlot(i) : nullptr;
  return g && g->genreG == Variable;
}
// Parameter slots are recognised before the table is consulted. An empty or out-of-range slot
// answers indiceBoucle, a kind VerifCoordonnees refuses for the depth.
TgenreGrandeur genre3D(int i) {
  if (EstSlotParam(i)) return ParamNormal;
  if (EstSlotParamGlb(i)) return ParamGlb;
  const Tgrandeur* g = i < MaxGrandeurs ? GrandeurDuSlot(i) : nullptr;
  return g ? g->genreG : indiceBoucle;
}
// A column shorter than the page gives NaN. The box ignores such values, and a point holding one
// is later refused by Projette.
double valeur3D(const TVecteur& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)]
                                                        : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// ---- Matrices ------------------------------------------------------------------------------------

TMatrice4 MatriceIdentite() {
  TMatrice4 m{};
  for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
  return m;
}

TMatrice4 MatriceTranslation(double x, double y, double z) {
  TMatrice4 m = MatriceIdentite();
  // Points are row vectors, so the shift sits in the last row: x = 1 with a shift of 2 gives 1*1 +
  // 1*2 = 3.
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
  return m;
}

TMatrice4 MatriceEchelle(double x, double y, double z) {
  TMatrice4 m = MatriceIdentite();
  m[0][0] = x;
  m[1][1] = y;
  m[2][2] = z;
  return m;
}

TMatrice4 ProduitMatrices(const TMatrice4& a, const TMatrice4& b) {
  TMatrice4 r{};
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      for (std::size_t k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

TPoint3D Transforme(const TPoint3D& p, const TMatrice4& m) {
  const double v[4] = {p.x, p.y, p.z, 1};
  double r[4] = {};
  for (std::size_t j = 0; j < 4; ++j)
    for (std::size_t k = 0; k < 4; ++k) r[j] += v[k] * m[k][j];
  // The affine matrices built here give a fourth coordinate of 1, and the division is skipped; 0
  // is left alone to avoid dividing by it.
  if (r[3] != 0 && r[3] != 1) return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
  return {r[0], r[1], r[2]};
}

TMatrice4 MatriceVue(double azimuth, double elevation, double distance) {
  const double ce = std::cos(elevation), se = std::sin(elevation);
  const double ca = std::cos(azimuth), sa = std::sin(azimuth);
  // The eye, in front of the XZ plane at azimuth 0, and its frame: depth
  // towards the origin, right, up.
  const double ex = distance * ce * sa, ey = -distance * ce * ca, ez = distance * se;
  const double f[3] = {-ce * sa, ce * ca, -se};
  const double r[3] = {ca, sa, 0};  // f × (0, 0, 1), of unit length
  // The up vector is r × f, already of unit length because r and f are perpendicular unit vectors.
  const double u[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
  TMatrice4 rot = MatriceIdentite();
  for (std::size_t i = 0; i < 3; ++i) {
    // The frame vectors fill the columns, so that a row vector times rot gives its components
    // along right, up and depth.
    rot[i][0] = r[i];
    rot[i][1] = u[i];
    rot[i][2] = f[i];
  }
  // The eye is brought to the origin before the rotation. At azimuth 0, elevation 0 and distance
  // 10 the eye is at (0, -10, 0), and the data's origin becomes (0, 0, 10), ten units deep.
  return ProduitMatrices(MatriceTranslation(-ex, -ey, -ez), rot);
}

bool Projette(const TPoint3D& c, double tailleEcran, double distanceEcran, double& u, double& v) {
  // Written as a negation so that a NaN depth is refused too; u and v are then left untouched.
  if (!(c.z > 0)) return false;
  // With a screen of 5 at distance 30, a point at x = 0.5 and depth 10 gives 0.5 + 30*0.5/10/5 =
  // 0.8. Results outside 0..1 are not refused.
  u = 0.5 + distanceEcran * c.x / c.z / tailleEcran;
  v = 0.5 + distanceEcran * c.y / c.z / tailleEcran;
  return std::isfinite(u) && std::isfinite(v);
}

void BorneAxe3D(double& mini, double& maxi) {
  // The range (3, 8) becomes (0, 8) and (-5, -2) becomes (-5, 0); a range that touches or spans
  // zero is kept.
  if (mini * maxi > 0) {
    if (mini > 0)
      mini = 0;
    else
      maxi = 0;
  }
  // The range (4, 4) has already become (0, 4) and passes, while (0, 0) becomes (-0.5, 0.5). The
  // negated test also catches NaN ends. Matrice divides by this width, so it must not be zero.
  if (!(maxi > mini)) {
    const double c = std::isfinite(mini) ? mini : 0;
    mini = c - 0.5;
    maxi = c + 0.5;
  }
}

// ---- The view -----------------------------------------------------------------------------------

bool Tvue3D::VerifCoordonnees() {
  // A name that is unknown or not a variable gives way to the first variable for X and the second
  // for Z, and the stored name is rewritten to match the code.
  codeX = IndexNom(nomX);
  if (codeX == GrandeurInconnue || !variable3D(codeX)) {
    codeX = NbreVariab >= 1 ? indexVariab[0] : GrandeurInconnue;
    nomX = NomDuSlot(codeX);
  }
  codeZ = IndexNom(nomZ);
  if (codeZ == GrandeurInconnue || !variable3D(codeZ)) {
    codeZ = NbreVariab >= 2 ? indexVariab[1] : GrandeurInconnue;
    nomZ = NomDuSlot(codeZ);
  }
  codeY = IndexNom(nomY);
  const TgenreGrandeur gy = genre3D(codeY);
  // The depth may be a variable, a constant or a page parameter. Failing that, the first constant
  // is taken, then the first parameter, then a spare variable.
  if (codeY == GrandeurInconnue || (gy != Variable && gy != Constante && gy != ParamNormal)) {
    if (NbreConst > 0) {
      codeY = indexConst[0];
      nomY = NomDuSlot(codeY);
    } else if (NbreParametres[ParamNormal] >= 1) {
      codeY = IndexParam(ParamNormal, 1);
      nomY = NomDuSlot(codeY);
    } else {
      // Neither: the depth is the first other variable (t, x, y gives x
      // across, y in depth and the trajectory's height along x).
      codeY = GrandeurInconnue;
      for (int k = 0; k < NbreVariab && codeY == GrandeurInconnue; ++k)
        if (indexVariab[static_cast<std::size_t>(k)] != codeX && indexVariab[static_cast<std::size_t>(k)] != codeZ)
          codeY = indexVariab[static_cast<std::size_t>(k)];
      if (codeY != GrandeurInconnue) nomY = NomDuSlot(codeY);
    }
  }
  modification = false;
  if (codeX == GrandeurInconnue || codeZ == GrandeurInconnue || codeY == GrandeurInconnue) return false;
  ordonneeParam = !variable3D(codeY);
  // The first finite value of an axis replaces its old bounds, and later ones widen them.
  bool premier[3] = {true, true, true};
  double* bornes[3][2] = {{&xmin, &xmax}, {&ymin, &ymax}, {&zmin, &zmax}};
  auto ajoute = [&](int axe, double v) {
    if (!std::isfinite(v)) return;
    double& mi = *bornes[axe][0];
    double& ma = *bornes[axe][1];
    if (premier[axe]) {
      mi = ma = v;
      premier[axe] = false;
    } else {
      mi = std::min(mi, v);
      ma = std::max(ma, v);
    }
  };
  // With one depth per page the box covers the whole set of pages; otherwise it covers the current
  // page alone.
  const int debut = ordonneeParam ? 1 : pageCourante, fin = ordonneeParam ? NbrePages : pageCourante;
  for (int i = debut; i <= fin; ++i) {
    const Tpage* p = PageNumero(i);
    if (!p) continue;
    for (int r = 0; r < p->nmes(); ++r) {
      ajoute(0, valeur3D(p->ValeurVar[static_cast<std::size_t>(codeX)], r));
      ajoute(2, valeur3D(p->ValeurVar[static_cast<std::size_t>(codeZ)], r));
      if (!ordonneeParam) ajoute(1, valeur3D(p->ValeurVar[static_cast<std::size_t>(codeY)], r));
    }
    if (ordonneeParam) ajoute(1, ValeurPageMontree(*p, codeY));
  }
  BorneAxe3D(xmin, xmax);
  BorneAxe3D(ymin, ymax);
  BorneAxe3D(zmin, zmax);
  return true;
}

TMatrice4 Tvue3D::Matrice() const {
  // The box is centred, then scaled to unit size: on an axis from 0 to 8, the value 8 becomes (8 -
  // 4)/8 = 0.5.
  const TMatrice4 t = MatriceTranslation(-(xmin + xmax) / 2, -(ymin + ymax) / 2, -(zmin + zmax) / 2);
  const TMatrice4 s = MatriceEchelle(1 / (xmax - xmin), 1 / (ymax - ymin), 1 / (zmax - zmin));
  return ProduitMatrices(ProduitMatrices(t, s), MatriceVue(Azimuth, Elevation, Distance));
}

bool Tvue3D::Point(const TPoint3D& p, double& u, double& v) const { return Point(p, Matrice(), u, v); }

bool Tvue3D::Point(const TPoint3D& p, const TMatrice4& m, double& u, double& v) const {
  // Zooming shrinks the screen: at Zoom 2 a side of 5 counts as 2.5, which doubles the distance
  // from the centre.
  return Projette(Transforme(p, m), ScreenSize / Zoom, ScreenToCamera, u, v);
}

std::array<std::pair<TPoint3D, TPoint3D>, 3> Tvue3D::Axes() const {
  return {{{{0, 0, zmin}, {0, 0, zmax}}, {{xmin, 0, 0}, {xmax, 0, 0}}, {{0, ymin, 0}, {0, ymax, 0}}}};
}

std::vector<std::vector<TPoint3D>> Tvue3D::Courbes() const {
  std::vector<std::vector<TPoint3D>> r;
  if (codeX == GrandeurInconnue || codeY == GrandeurInconnue || codeZ == GrandeurInconnue) return r;
  const int debut = ordonneeParam ? 1 : pageCourante, fin = ordonneeParam ? NbrePages : pageCourante;
  for (int i = debut; i <= fin; ++i) {
    const Tpage* p = PageNumero(i);
    if (!p) continue;
    std::vector<TPoint3D> l;
    const double yp = ordonneeParam ? ValeurPageMontree(*p, codeY) : 0;
    for (int k = 0; k < p->nmes(); ++k)
      l.push_back({valeur3D(p->ValeurVar[static_cast<std::size_t>(codeX)], k),
                   ordonneeParam ? yp : valeur3D(p->ValeurVar[static_cast<std::size_t>(codeY)], k),
                   valeur3D(p->ValeurVar[static_cast<std::size_t>(codeZ)], k)});
    r.push_back(std::move(l));
  }
  return r;
}

void Tvue3D::Appui() {
  azimuthClic_ = Azimuth;
  elevationClic_ = Elevation;
}

void Tvue3D::Glisse(int dx, int dy, int largeur, int hauteur) {
  // The move is counted from the angles saved by Appui, so dx and dy are totals since the press
  // and not steps. From an elevation of 0.1, half the height adds 0.3 and gives 0.4.
  Azimuth = std::clamp(azimuthClic_ + dx * 1.1 / std::max(largeur, 1), -1.3, 1.3);
  Elevation = std::clamp(elevationClic_ + dy * 0.6 / std::max(hauteur, 1), -0.3, 0.8);
}

void Tvue3D::Agrandit(double facteur) {
  if (std::isfinite(facteur) && facteur > 0) Zoom = std::clamp(Zoom * facteur, 0.2, 20.0);
}

bool Tvue3D::Maj(int code) {
  switch (code) {
    case MajModele: case MajGrandeur: case MajValeur: case MajAjoutPage: case MajSupprPage: case MajTri:
    case MajValeurConst:
      modification = true;
      majFichierEnCours = false;
      return true;
    // The end of a file load asks for a repaint but leaves modification as it was, whereas
    // MajNouveau announces a load and asks for none.
    case MajFichier:
      majFichierEnCours = false;
      return true;
    case MajNouveau:
      majFichierEnCours = true;
      return false;
    default:
      return false;
  }
}

// ---- Coordinates dialog -------------------------------------------------------------------------

void Tcoordonnees3D::Activation() {
  ListeVar.clear();
  ListeConst.clear();
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    if (!g) continue;
    if (g->genreG == Variable) ListeVar.push_back(g->nom);
    if (g->genreG == Constante) ListeConst.push_back(g->nom);
  }
  // Parameters are numbered from 1, so the loop starts there and includes its upper bound.
  for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
    if (const Tgrandeur* p = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]) ListeConst.push_back(p->nom);
  YParamActif = NbreVariab > 3;
  // Three variables or fewer: the per-page quantities, when there are any;
  // otherwise the depth can only be a variable.
  if (!YParamActif) YParam = !ListeConst.empty();
  auto dans = [](const std::vector<std::string>& l, const std::string& n) {
    return std::find(l.begin(), l.end(), n) != l.end();
  };
  // A list that is too short gives an empty name, which VerifCoordonnees will have to replace.
  auto entree = [](const std::vector<std::string>& l, std::size_t i) { return i < l.size() ? l[i] : std::string(); };
  if (YParam) {
    if (!dans(ListeVar, v_.nomX)) v_.nomX = entree(ListeVar, 0);
    if (!dans(ListeConst, v_.nomY)) v_.nomY = entree(ListeConst, 0);
    if (!dans(ListeVar, v_.nomZ)) v_.nomZ = entree(ListeVar, 1);
  } else {
    if (!dans(ListeVar, v_.nomX)) v_.nomX = entree(ListeVar, 0);
    if (!dans(ListeVar, v_.nomY)) v_.nomY = entree(ListeVar, 1);
    if (!dans(ListeVar, v_.nomZ)) v_.nomZ = entree(ListeVar, 2);
  }
}

void Tcoordonnees3D::ClicYParam(bool coche) {
  YParam = coche;
  const auto& l = ListeY();
  // The depth's name is kept when the newly shown list has it; otherwise the first entry is taken.
  if (std::find(l.begin(), l.end(), v_.nomY) == l.end()) v_.nomY = l.empty() ? std::string() : l[0];
}

void Tcoordonnees3D::OK(const std::string& x, const std::string& y, const std::string& z, TCouleur c) {
  // The names are stored unchecked; the next VerifCoordonnees validates them.
  v_.nomX = x;
  v_.nomY = y;
  v_.nomZ = z;
  v_.couleur = c;
  v_.modification = true;
}
