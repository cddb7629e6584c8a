/*
 * Holds the style tables and settings shared by the graph engine, with their default values, and
 * the functions that read or derive colours from them. RazReglagesGraphe gives the settings their
 * start values once during static initialisation and again whenever the registered reset runs. The
 * accessors bring page, slot and model numbers into range before indexing, so callers may pass any
 * integer. GetCouleurPage can also change the table it reads.
 */
#include "graph/stylesgraphe.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/modules.h"

namespace {

// Fourteen entries, of which IndiceStylePage reaches the first thirteen; the last is reached only
// by direct indexing.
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
// Exact matches, looked up once and not chained: clMaroon gives clPurple, although clPurple has
// its own paler colour clRed.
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

// Maps 0..1 to 0..255; the clamp absorbs values outside, which CouleurDegrade relies on to get its
// flat stretches.
int canal(double v) { return std::clamp(arrondiEntier(v * 255), 0, 255); }

}  // namespace

std::array<TCouleur, NbreStylesPage> couleurPage;
std::array<TPenStyle, NbreStylesPage> stylePage;
std::array<Tmotif, NbreStylesPage> motifPage;
std::array<TCouleur, 9> couleurModeleTable;

bool ImpressionEnCours;
bool ImpressionMonochrome;
bool ImpMono;
int facteurImpression;
bool ExportImageEnCours;
bool LogImpossible;
double EchelleVecteur;
TsetOptionGraphe OptionGrapheDefaut;
int OrdreLissage;
TCouleur couleurAxe;
int TailleTick;
TPenStyle styleReticule;
TCouleur couleurReticule;
TPenStyle styleTangente;
TCouleur couleurTangente;
TCouleur couleurFondReticule;
Tmotif motifIdent;
int hauteurIdent;
bool cadreIdent;
bool opaqueIdent;
TCouleur couleurIdent;
int DecalageSpectres;
bool ModeleNumeriqueAnnotation;
int TailleTexteGraphe;
int ReperePage;
std::array<TCouleur, 2> couleurVecteur;
int NvecteurMax;

// Every setting takes its start value once, before main; the values are
// those of RazReglagesGraphe.
namespace {
// Must stay below the variables it sets: dynamic initialisation follows the order of definition
// within a file, so a variable constructed later would lose its start value.
const bool reglagesInitialises = (RazReglagesGraphe(), true);
}  // namespace

int IndiceStylePage(int page) {
  // The remainder takes the sign of page, hence the correction: 14 gives 1, and -1 gives -1 + 13 =
  // 12.
  const int e = page % 13;
  return e < 0 ? e + 13 : e;
}

TCouleur CouleurCourbe(int i) {
  // Slots count from 1; a number out of range takes the style of slot 1.
  if (i < 1 || i > MaxOrdonnees) i = 1;
  return static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(i)]);
}

Tmotif MotifCourbe(int i) {
  if (i < 1 || i > MaxOrdonnees) i = 1;
  const int m = motifCourbe[static_cast<std::size_t>(i)];
  // The table holds plain integers, so a value that is not a marker falls back to mCroix before
  // the cast.
  return (m >= 0 && m <= mLigneEuler) ? static_cast<Tmotif>(m) : mCroix;
}

TCouleur& couleurModele(int k) {
  // Returns a reference, so callers can also assign the colour. k = -2 gives index 2, and k = 9 is
  // held at 4, index 8.
  return couleurModeleTable[static_cast<std::size_t>(std::clamp(k, -4, 4) + 4)];
}

TCouleur GetCouleurPage(int page) {
  // Returns before the table is read, so printing in monochrome does not alter it.
  if (ImpressionMonochrome) return clBlack;
  TCouleur& e = couleurPage[static_cast<std::size_t>(IndiceStylePage(page))];
  if (e == clWindow) e = clActiveCaption;
  return e;
}

TCouleur CouleurClaire(TCouleur couleur) {
  for (const auto& c : couleursPales)
    if (c.couleur == couleur) return c.pale;
  // Channels rise by 64 and saturate: 190 gives 254, 191 and above give 255.
  auto pale = [](int v) { return v < 191 ? v + 64 : 255; };
  return couleurRGB(pale(rougeDe(couleur)), pale(vertDe(couleur)), pale(bleuDe(couleur)));
}

TCouleur CouleurDegrade(double x) {
  // std::clamp lets NaN through, so it is turned into 0 first and shows as blue.
  if (std::isnan(x)) x = 0;
  x = std::clamp(x, 0.0, 1.0);
  // Four stretches of equal width, in each of which one channel varies. x = 0.25 gives t = 1, blue
  // and green full, cyan; x = 0.75 gives t = 3, red and green full, yellow.
  const double t = 4 * x;
  const int bleu = canal(2 - t);
  const int vert = x < 0.5 ? canal(t) : canal(4 - t);
  const int rouge = canal(t - 2);
  return couleurRGB(rouge, vert, bleu);
}

// The start values of the cursor pens and of the identification labels are
// those the settings reader gives when the file has none.
void RazReglagesGraphe() {
  // The whole tables are copied back, which also undoes the replacement GetCouleurPage makes in
  // couleurPage.
  couleurPage = couleurPageDefaut;
  stylePage = stylePageDefaut;
  motifPage = motifPageDefaut;
  couleurModeleTable = couleurModeleDefaut;
  ImpressionEnCours = false;
  ImpressionMonochrome = false;
  ImpMono = false;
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
  ReperePage = 2;
  couleurVecteur = {clRed, clBlue};
  NvecteurMax = 32;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreStylesgraphe = EnregistreRaz(RazReglagesGraphe);
}  // namespace
