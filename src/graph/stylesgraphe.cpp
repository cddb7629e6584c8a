#include "graph/stylesgraphe.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"

namespace {

constexpr std::array<TCouleur, NbreStylesPage> couleurPageDefaut = {
    clGray, clBlue,    clRed,  clOlive, clNavy, clPurple, clTeal,
    clBlack, clMaroon, clFuchsia, clBlue, clGray, clAqua, clTeal};
constexpr std::array<TPenStyle, NbreStylesPage> stylePageDefaut = {
    psSolid, psDash, psDot, psDashDot, psDashDotDot, psSolid, psDash,
    psDot,   psDashDot, psDashDotDot, psSolid, psDash, psDot, psDashDot};
constexpr std::array<Tmotif, NbreStylesPage> motifPageDefaut = {
    mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein,
    mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein};
// -4..4
constexpr std::array<TCouleur, 9> couleurModeleDefaut = {
    clTeal, clMaroon, clFuchsia, clNavy, clWhite, clBlue, clRed, clPurple, clGreen};

struct TcouleurPale {
  TCouleur couleur, pale;
};
constexpr TcouleurPale couleursPales[] = {
    {clBlack, clGray},      {clMaroon, clPurple}, {clRed, clFuchsia},   {clGreen, clTeal},
    {clOlive, clYellow},    {clLime, clMoneyGreen}, {clYellow, clCream}, {clNavy, clBlue},
    {clPurple, clRed},      {clTeal, clLime},     {clGray, clMedGray},  {clMedGray, clSilver},
    {clBlue, clAqua},       {clAqua, clSkyBlue},  {clWhite, clWhite}};

TsetOptionGraphe optionsDefaut() {
  TsetOptionGraphe o;
  o.set(OgQuadrillage);
  o.set(OgMemeZero);
  return o;
}

int canal(double v) { return std::clamp(arrondiEntier(v * 255), 0, 255); }

}  // namespace

std::array<TCouleur, NbreStylesPage> couleurPage = couleurPageDefaut;
std::array<TPenStyle, NbreStylesPage> stylePage = stylePageDefaut;
std::array<Tmotif, NbreStylesPage> motifPage = motifPageDefaut;
std::array<TCouleur, 9> couleurModeleTable = couleurModeleDefaut;

bool ImpressionEnCours = false;
bool ImpressionMonochrome = false;
int facteurImpression = 1;
bool ExportImageEnCours = false;
bool LogImpossible = false;
double EchelleVecteur = 0.06;
TsetOptionGraphe OptionGrapheDefaut = optionsDefaut();
int OrdreLissage = 3;
TCouleur couleurAxe = clMedGray;
int TailleTick = 1;
// The start values of the cursor pens and of the identification labels are
// the settings reader's when the file has none.
TPenStyle styleReticule = psDot;
TCouleur couleurReticule = clBlack;
TPenStyle styleTangente = psSolid;
TCouleur couleurTangente = clRed;
TCouleur couleurFondReticule = clInfoBk;
Tmotif motifIdent = mCroix;
int hauteurIdent = 3;
bool cadreIdent = false;
bool opaqueIdent = true;
TCouleur couleurIdent = clWhite;
int DecalageSpectres = 2;
bool ModeleNumeriqueAnnotation = false;
int TailleTexteGraphe = 3;

int IndiceStylePage(int page) {
  const int e = page % 13;
  return e < 0 ? e + 13 : e;
}

TCouleur CouleurCourbe(int i) {
  if (i < 1 || i > MaxOrdonnees) i = 1;
  return static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(i)]);
}

Tmotif MotifCourbe(int i) {
  if (i < 1 || i > MaxOrdonnees) i = 1;
  const int m = motifCourbe[static_cast<std::size_t>(i)];
  return (m >= 0 && m <= mLigneEuler) ? static_cast<Tmotif>(m) : mCroix;
}

TCouleur& couleurModele(int k) {
  return couleurModeleTable[static_cast<std::size_t>(std::clamp(k, -4, 4) + 4)];
}

TCouleur GetCouleurPage(int page) {
  if (ImpressionMonochrome) return clBlack;
  TCouleur& e = couleurPage[static_cast<std::size_t>(IndiceStylePage(page))];
  if (e == clWindow) e = clActiveCaption;
  return e;
}

TCouleur CouleurClaire(TCouleur couleur) {
  for (const auto& c : couleursPales)
    if (c.couleur == couleur) return c.pale;
  auto pale = [](int v) { return v < 191 ? v + 64 : 255; };
  return couleurRGB(pale(rougeDe(couleur)), pale(vertDe(couleur)), pale(bleuDe(couleur)));
}

TCouleur CouleurDegrade(double x) {
  if (std::isnan(x)) x = 0;
  x = std::clamp(x, 0.0, 1.0);
  const double t = 4 * x;
  const int bleu = canal(2 - t);
  const int vert = x < 0.5 ? canal(t) : canal(4 - t);
  const int rouge = canal(t - 2);
  return couleurRGB(rouge, vert, bleu);
}

void ResetReglagesGraphe() {
  couleurPage = couleurPageDefaut;
  stylePage = stylePageDefaut;
  motifPage = motifPageDefaut;
  couleurModeleTable = couleurModeleDefaut;
  ImpressionEnCours = false;
  ImpressionMonochrome = false;
  facteurImpression = 1;
  ExportImageEnCours = false;
  LogImpossible = false;
  EchelleVecteur = 0.06;
  OptionGrapheDefaut = optionsDefaut();
  OrdreLissage = 3;
  couleurAxe = clMedGray;
  TailleTick = 1;
  styleReticule = psDot;
  couleurReticule = clBlack;
  styleTangente = psSolid;
  couleurTangente = clRed;
  couleurFondReticule = clInfoBk;
  motifIdent = mCroix;
  hauteurIdent = 3;
  cadreIdent = false;
  opaqueIdent = true;
  couleurIdent = clWhite;
  DecalageSpectres = 2;
  ModeleNumeriqueAnnotation = false;
  TailleTexteGraphe = 3;
}
