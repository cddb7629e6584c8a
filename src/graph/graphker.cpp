/*
 * Keeps the state of a graph and converts between values, graduation space and pixels. RTversXY
 * applies the log, inverse, dB or polar transform, then Tmonde::affecteEntier applies the linear
 * scale a, b; MondeXY and MondeRT walk back from pixels, so a and b must be set first. World 0 is
 * the abscissa shared by the curves, and a curve's own world carries its ordinate. The pen and
 * brush calls remember their settings and pass them to canvas when there is one.
 */
#include "graph/graphker.h"
#include "graph/annotations.h"

#include <cmath>
#include <limits>

#include "document/grandeur.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"

const TVecteur TcolonneCourbe::vide_;

// ---- Trace codes of the XML document -------------------------------------------------

namespace {

// Member stored at each bit of the XML code.
constexpr Ttrace ordreCodeTrace[] = {trLigne,  trPoint,        trResidus,    trStat,
                                     trIntensite, trVitesse,   trAcceleration, trSonagramme,
                                     trIndicateur, trCouleursSpectre};

bool dateOuHeure(const Tgrandeur* g) {
  return g && (g->FormatU == fDateTime || g->FormatU == fDate || g->FormatU == fTime);
}

}  // namespace

// Bit positions follow ordreCodeTrace, not the enumeration, so reordering that table changes the
// meaning of stored codes. trLigne with trPoint gives 1 + 2 = 3; a trace absent from the table is
// dropped.
std::uint16_t CodeTrace(const TsetTrace& trace) {
  std::uint16_t code = 0;
  for (std::size_t bit = 0; bit < std::size(ordreCodeTrace); ++bit)
    if (trace.test(ordreCodeTrace[bit])) code = static_cast<std::uint16_t>(code | (1u << bit));
  return code;
}

// Reads the same table as CodeTrace, so the two stay inverse; bits beyond its ten entries are
// ignored.
TsetTrace DecodeTrace(std::uint16_t code) {
  TsetTrace trace;
  for (std::size_t bit = 0; bit < std::size(ordreCodeTrace); ++bit)
    if (code & (1u << bit)) trace.set(ordreCodeTrace[bit]);
  return trace;
}

// ---- Tmonde -------------------------------------------------------------------------

Tmonde::Tmonde() { raz(false); }

// Graduation and Axe are read here, not reset, so they must be set before the call for zeroInclus
// to come out right.
void Tmonde::raz(bool IsPolaire) {
  graduationPiActive = false;
  defini = false;
  autoTick = true;
  Orthonorme = false;
  ArrondiAxe = 1;
  Fexposant = 1;
  a = 1;
  b = 0;
  Polaire = IsPolaire;
  if (Polaire) {
    zeroInclus = true;
    axeInverse = false;
  }
  // Zero has no finite logarithm or reciprocal, and on a date axis it would stretch the range back
  // to 1899. This also overrides the polar choice above.
  if (Graduation != gLin || dateOuHeure(Axe)) zeroInclus = false;
  if (zeroInclus) {
    mini = 0;
    maxi = 0;
  } else {
    mini = ValeurInfinie;
    maxi = -ValeurInfinie;
  }
  minDefaut = 0;
  maxDefaut = 1;
}

// NaN fails both comparisons and leaves the range as it was.
void Tmonde::affecteMinMax(double x) {
  if (x > maxi) maxi = x;
  else if (x < mini) mini = x;
}

// x is in graduation space. The sentinels tell why there is no pixel: not finite or too large for
// an int, above maxiInt, or below miniInt. Rounding to 64 bits lets an overflow be caught before
// the narrowing cast.
int Tmonde::affecteEntier(double x) const {
  if (!std::isfinite(x)) return pixelInvalide;
  constexpr auto horsEntier = std::numeric_limits<std::int64_t>::min();
  const std::int64_t p = arrondiEntier64(a * x + b, horsEntier);
  if (p == horsEntier || p > std::numeric_limits<int>::max() ||
      p < std::numeric_limits<int>::min())
    return pixelInvalide;
  if (p > maxiInt) return pixelAuDela;
  if (p < miniInt) return pixelEnDeca;
  return static_cast<int>(p);
}

// Scales around pixel y0, which stays put: az * x + bz equals y0 + zoom * (pixel - y0). With y0 =
// 100 and zoom = 2, pixel 130 goes to 160. a and b are left alone.
void Tmonde::SetZoom(int y0, int zoom) {
  az = zoom * a;
  bz = zoom * b + y0 * (1.0 - zoom);
}

// ---- TmondeVecteur --------------------------------------------------------------------

void TmondeVecteur::raz() {
  defini = false;
  ax = 0;
  ay = 0;
  maxi = 0;
  echelleTrace = false;
}

// Gives the components of a vector in pixels, not a position, so no offset is added and nothing is
// limited to the drawing area. Both scales are 0 after raz, so a finite vector then collapses to
// (0, 0).
void TmondeVecteur::GetEntier(double x, double y, int& xi, int& yi) const {
  constexpr auto horsEntier = std::numeric_limits<std::int64_t>::min();
  auto pixel = [](double v) {
    const std::int64_t p = arrondiEntier64(v, horsEntier);
    if (p == horsEntier || p > std::numeric_limits<int>::max() ||
        p < std::numeric_limits<int>::min())
      return pixelInvalide;
    return static_cast<int>(p);
  };
  xi = pixel(ax * x);
  yi = pixel(ay * y);
}

// Forms the radial and tangential components of the velocity, or of the acceleration when vitesse
// is false, then rotates them by teta into x and y. Angles must be in radians. With r = 2, tetap =
// 3 and the other inputs 0, the velocity is (0, 6) and the acceleration (-18, 0).
void TmondeVecteur::GetPolaire(double r, double teta, double rp, double tetap, double rs,
                               double tetas, double& x, double& y) const {
  double radial, tangentiel;
  if (vitesse) {
    radial = rp;
    tangentiel = r * tetap;
  } else {
    radial = rs - r * tetap * tetap;
    tangentiel = 2 * rp * tetap + r * tetas;
  }
  const double c = std::cos(teta), s = std::sin(teta);
  x = radial * c - tangentiel * s;
  y = radial * s + tangentiel * c;
}

// ---- TCourbe ---------------------------------------------------------------------------

TCourbe::TCourbe(const TVecteur& AX, const TVecteur& AY, int D, int F, Tgrandeur* VX,
                 Tgrandeur* VY)
    : DebutC(D), finC(F), varX(VX), varY(VY) {
  valX.partage(AX);
  valY.partage(AY);
  switch (TracePoint) {
    case 0: trace.set(trLigne); break;
    case 2:
      trace.set(trLigne);
      trace.set(trPoint);
      break;
    default: trace.set(trPoint); break;
  }
  // A default taken from page 1; AjouteCourbe replaces it with the style of the curve's page.
  setStyle(couleurPage[1], stylePage[1], motifPage[1]);
}

void TCourbe::setStyle(TCouleur Acouleur, TPenStyle Astyle, Tmotif Amotif) {
  Couleur = Acouleur;
  StyleT = Astyle;
  Motif = Amotif;
}

void TCourbe::setStylePoint(const std::string& AcouleurPoint, tcodeCouleur AcodeCouleur) {
  couleurPoint = AcouleurPoint;
  codeCouleur = AcodeCouleur;
}

// ---- TgrapheKor -----------------------------------------------------------------------

TgrapheKor::TgrapheKor() {
  modif.set(gmXY);
  monde[0].horizontal = true;
  // Makes vector world 2 take the acceleration branch of GetPolaire.
  mondeVecteur[2].vitesse = false;
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    TCoordonnee& c = coordonnee[static_cast<std::size_t>(i)];
    c = TCoordonnee();
    c.iMondeC = 1;
    c.couleur = CouleurCourbe(i);
    c.styleT = psSolid;
    c.Motif = MotifCourbe(i);
    c.codeCouleur = tSigne;
  }
  for (int i = 1; i <= NbreCurseurs; ++i) CurseurOsc[static_cast<std::size_t>(i)] = TCurseurOsc();
  CurseurOsc[1].index = 20;
  CurseurOsc[2].index = 30;
  CurseurOsc[3].index = 40;
  optionCurseur.set(0);  // coX
  optionCurseur.set(1);  // coY
  optionCurseur.set(3);  // coDeltaX
  optionCurseur.set(4);  // coDeltaY
  OptionGraphe = OptionGrapheDefaut;
  OptionModele.set(OmExtrapole);
  raz();
  avecAxeX = true;
  avecAxeY = true;
  AutoTick = true;
  borneVisible = true;
}

TgrapheKor::~TgrapheKor() = default;

// World 0 alone is marked undefined; AjouteCourbe does the same for an ordinate world when it puts
// a curve there. The equivalences survive this call and need ResetEquivalence.
void TgrapheKor::raz() {
  courbes.clear();
  monde[0].defini = false;
  grapheOK = false;
  AutoTick = true;
  useDefaut = false;
  useZoom = false;
  useDefautX = false;
  borneVisible = true;
}

void TgrapheKor::ResetEquivalence() {
  for (auto& liste : Equivalences) liste.clear();
  // Cleared with the lists, since it could otherwise point at an entry just destroyed.
  EquivalenceCourante = nullptr;
}

// courbes owns the curve, and the returned pointer stays valid when more are added, until raz
// clears them. A world out of range falls back to 1. The last curve added decides the Axe of its
// world and of the abscissa.
TCourbe* TgrapheKor::AjouteCourbe(const TVecteur& AX, const TVecteur& AY, TindiceMonde Am,
                                  int Nbre, Tgrandeur* X, Tgrandeur* Y, int Apage) {
  if (Am < 0 || Am > MaxMondes) Am = 1;
  // The end index is inclusive, so an empty curve gets -1.
  auto c = std::make_unique<TCourbe>(AX, AY, 0, Nbre - 1, X, Y);
  c->Page = Apage;
  const auto e = static_cast<std::size_t>(IndiceStylePage(Apage));
  c->setStyle(GetCouleurPage(Apage), stylePage[e], motifPage[e]);
  c->iMondeC = Am;
  monde[static_cast<std::size_t>(Am)].defini = false;
  monde[0].defini = false;
  monde[static_cast<std::size_t>(Am)].Axe = Y;
  monde[0].Axe = X;
  courbes.push_back(std::move(c));
  return courbes.back().get();
}

// ---- Values and pixels -------------------------------------------------------------------

void TgrapheKor::MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const {
  const Tmonde& w0 = monde[0];
  const Tmonde& wm = monde[static_cast<std::size_t>(m)];
  // Inverts pixel = a * value + b and stops in graduation space: on a log axis the result is the
  // logarithm. Neither a may be 0.
  xr = (xi - w0.b) / w0.a;
  yr = (yi - wm.b) / wm.a;
}

void TgrapheKor::MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const {
  MondeXY(xi, yi, m, xr, yr);
  auto inverse = [](Tgraduation g, double& v) {
    switch (g) {
      case gLog: v = std::pow(10.0, v); break;
      case gInv: v = 1 / v; break;
      case gdB: v = std::pow(10.0, v / 20); break;
      default: break;
    }
  };
  inverse(monde[0].Graduation, xr);
  inverse(monde[static_cast<std::size_t>(m)].Graduation, yr);
  if (OptionGraphe.test(OgPolaire)) {
    // The square root is never negative, so a point placed with a radius below zeroPolaire comes
    // back above it, at the opposite angle. With zeroPolaire = -40, x = 30 and y = 0 give yr =
    // -10.
    const double x = xr, y = yr;
    xr = ArcTangente2(y, x);
    yr = std::sqrt(x * x + y * y) + zeroPolaire;
  }
}

void TgrapheKor::RTversXY(double& xr, double& yr, TindiceMonde m) const {
  if (OptionGraphe.test(OgPolaire)) {
    // A missing radius is placed at the centre; letting NaN through would give pixelInvalide
    // instead.
    if (std::isnan(yr)) {
      xr = 0;
      yr = 0;
      return;
    }
    double angle = xr;
    VersRadian(angle);
    const double rho = yr - zeroPolaire;
    xr = rho * std::cos(angle);
    yr = rho * std::sin(angle);
    return;
  }
  // Zero on a log axis becomes minus infinity, which affecteEntier turns into pixelInvalide.
  switch (monde[0].Graduation) {
    case gLog: xr = std::log10(xr); break;
    case gInv: xr = 1 / xr; break;
    default: break;
  }
  const Tmonde& wm = monde[static_cast<std::size_t>(m)];
  switch (wm.Graduation) {
    case gLog: yr = std::log10(yr); break;
    case gInv: yr = 1 / yr; break;
    case gdB:
      // The floor applies before the logarithm, so MinidB is a plain value, not a level in
      // decibels. A yr of 100 above the floor gives 40.
      if (yr < wm.MinidB) yr = wm.MinidB;
      yr = 20 * std::log10(yr);
      break;
    default: break;
  }
}

void TgrapheKor::WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const {
  RTversXY(xr, yr, m);
  xi = monde[0].affecteEntier(xr);
  yi = monde[static_cast<std::size_t>(m)].affecteEntier(yr);
}

// For coordinates already in graduation space; WindowRT is the one that takes raw values.
void TgrapheKor::WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const {
  yi = monde[static_cast<std::size_t>(m)].affecteEntier(yr);
  xi = monde[0].affecteEntier(xr);
}

int TgrapheKor::WindowX(double xr) const {
  switch (monde[0].Graduation) {
    case gLog: xr = std::log10(xr); break;
    case gInv: xr = 1 / xr; break;
    default: break;
  }
  return monde[0].affecteEntier(xr);
}

void TgrapheKor::setEchelle(const TsurfaceDessin& surface) {
  PixelsPerInchX = surface.PixelsParPouceX();
  PixelsPerInchY = surface.PixelsParPouceY();
}

void TgrapheKor::resetEchelle() {
  PixelsPerInchX = 1;
  PixelsPerInchY = 1;
}

// ---- Drawing operations ---------------------------------------------------------------------

void TgrapheKor::Segment(int x1, int y1, int x2, int y2) {
  if (canvas) canvas->Ligne(x1, y1, x2, y2);
}

void TgrapheKor::CreatePen(TPenStyle aStyle, int aWidth, TCouleur couleur) {
  const int largeur = aWidth * penWidth;
  plume.couleur = ImpressionMonochrome ? clBlack : couleur;
  plume.style = aStyle;
  plume.largeur = largeur;
  // Depends on the final width: a non-solid style with aWidth = 1 and penWidth = 3 sets the flag,
  // with penWidth = 1 it does not.
  plume.geometrique = aStyle != psSolid && largeur > 1;
  if (canvas) canvas->setPlume(plume);
}

// The width stays 1 whatever penWidth is, unlike CreatePen.
void TgrapheKor::CreatePenFin(TPenStyle aStyle, TCouleur couleur) {
  plume = TPlume{aStyle, 1, ImpressionMonochrome ? clBlack : couleur, false};
  if (canvas) canvas->setPlume(plume);
}

void TgrapheKor::CreateSolidBrush(TCouleur couleur) {
  pinceau = TPinceau{bsSolid, couleur};
  if (canvas) canvas->setPinceau(pinceau);
}

void TgrapheKor::createHatchBrush(TBrushStyle aCode, TCouleur couleur) {
  pinceau = TPinceau{aCode, couleur};
  if (canvas) canvas->setPinceau(pinceau);
}

// Turns the anchor into the point where the text starts, given its size. For anchor (100, 50),
// size (40, 12), bottom and centred, it returns (80, 38), or (88, 70) at orientation 900, where
// width and height swap axes. Other orientations are treated as horizontal.
TPoint TgrapheKor::AncrageTexte(int x, int y, TPoint taille, int orientation) const {
  const bool bas = (alignement & taBas) != 0;
  // The whole mask is compared because centring can share a bit with right alignment, as in
  // Windows GDI, where TA_CENTER is 6 and TA_RIGHT is 2.
  const bool centre = (alignement & taCentre) == taCentre;
  const bool droite = !centre && (alignement & taDroite) != 0;
  if (orientation == 900) {
    // The text runs upwards from the anchor, its top towards the left.
    if (bas) x -= taille.y;
    if (centre) y += taille.x / 2;
    else if (droite) y += taille.x;
  } else {
    if (bas) y -= taille.y;
    if (centre) x -= taille.x / 2;
    else if (droite) x -= taille.x;
  }
  return TPoint{x, y};
}

void TgrapheKor::MyTextOut(int x, int y, std::string_view S) {
  if (!canvas) return;
  const TPoint p = AncrageTexte(x, y, canvas->TailleTexte(S), canvas->OrientationFonte());
  canvas->EcritTexte(p.x, p.y, S);
}

void TgrapheKor::MyTextOutFond(int x, int y, std::string_view S, TCouleur couleur) {
  if (!canvas) return;
  // A monochrome print drops the coloured background, which could hide black text.
  if (ImpressionEnCours && ImpressionMonochrome) {
    canvas->setTexteOpaque(false);
    CreateSolidBrush(clWindow);
    MyTextOut(x, y, S);
    return;
  }
  CreateSolidBrush(couleur);
  canvas->setTexteOpaque(true);
  MyTextOut(x, y, S);
  // The brush ends as clWindow, not as the caller had it, and text goes back to transparent so
  // that later labels are not boxed.
  CreateSolidBrush(clWindow);
  canvas->setTexteOpaque(false);
}

// Reading clears the flags, so a problem is reported once; a second call returns nothing until a
// flag is raised again.
std::vector<std::string> TgrapheKor::MessagesEchelle() {
  std::vector<std::string> m;
  if (verifierOrtho) m.emplace_back(messageVerifierOrtho);
  if (verifierInv) m.emplace_back(messageVerifierInv);
  if (LogImpossible) m.emplace_back(messageLogImpossible);
  if (erreurGraduation) m.emplace_back(messageNombreGraduations);
  verifierOrtho = false;
  verifierInv = false;
  LogImpossible = false;
  erreurGraduation = false;
  return m;
}

// Coordinates hold both a slot index and a copy of the name; this refreshes the copies after a
// rename. An index out of range or an empty slot changes nothing.
void TgrapheKor::MajNomGr(int index) {
  if (index < 0 || index >= NbreSlots) return;
  const Tgrandeur* g = grandeurs[static_cast<std::size_t>(index)];
  if (!g) return;
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    TCoordonnee& c = coordonnee[static_cast<std::size_t>(i)];
    if (c.codeX == index) c.nomX = g->nom;
    if (c.codeY == index) c.nomY = g->nom;
  }
}
