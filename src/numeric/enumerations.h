// Enumerations shared by the graph windows, the unit object and the document
// files, the table of SI prefixes, the superscript digits, and the record of
// the private window messages by which the windows report document changes.
// The ordinal of each member is stored in documents and settings files: the
// order of the members is part of the file formats.
#pragma once
#include <cstdint>
#include <string_view>

// Picture format used when a graph is copied or saved as a picture; gcSvg
// is the vector drawing (SVG), with its PNG picture beside it for programs
// that paste pictures only.
enum TgrapheClipBoard : std::uint8_t { gcJpeg, gcBitmap, gcPng, gcSvg };

// Display format of a quantity's values.
enum TnombreFormat : std::uint8_t {
  fDefaut, fExponent, fFixed, fLongueDuree, fDateTime, fDate, fTime,
  fDegreMinute, fBinary, fHexa
};

// Kind of construction line that a graph cursor draws.
enum TligneRappel : std::uint8_t {
  lrEquivalence, lrTangente, lrXdeY, lrReticule, lrEquivalenceManuelle,
  lrX, lrY, lrPente
};

// Scale of an axis.
enum Tgraduation : std::uint8_t { gLin, gLog, gInv, gdB, gBits };

// Dash pattern of a pen, and fill pattern of a brush (graph drawing).
enum TPenStyle : std::uint8_t {
  psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle,
  psAlternate
};
enum TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

// Marker drawn at each point of a curve.
enum Tmotif : std::uint8_t {
  mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein,
  mIncert, mEchantillon, mHisto, mSpectre, mPixel, mReticule, mBarreD,
  mBarreG, mLigneH, mLigneEuler
};

// SI prefix of a unit; nulle is no prefix, zero and infini the bounds below
// yocto and above yotta.
enum TCoefUnite : std::uint8_t {
  zero, yocto, zepto, atto, femto, pico, nano, micro, milli, nulle,
  kilo, mega, giga, tera, peta, exa, zetta, yotta, infini
};
inline constexpr int nbreCoefUnite = 19;

// Index of one of the six ordinates of a graph (1..6).
using TindiceOrdonnee = int;
inline constexpr TindiceOrdonnee indiceOrdonneeMin = 1;
inline constexpr TindiceOrdonnee indiceOrdonneeMax = 6;

// Prefix letter of each TCoefUnite (UTF-8; "µ" is U+00B5, nulle is a blank,
// infini has none).
inline constexpr std::string_view lettrePrefixe[nbreCoefUnite] = {
    "0", "y", "z", "a", "f", "p", "n", "\u00B5", "m", " ",
    "k", "M", "G", "T", "P", "E", "Z", "Y", ""};
// Power of ten of each TCoefUnite written as an exponent suffix.
inline constexpr std::string_view exposantPrefixe[nbreCoefUnite] = {
    "E-27", "E-24", "E-21", "E-18", "E-15", "E-12", "E-9", "E-6", "E-3", "",
    "E+3",  "E+6",  "E+9",  "E+12", "E+15", "E+18", "E+21", "E+24", "E+27"};
// Power of ten of each TCoefUnite as a number.
inline constexpr int puissancePrefixe[nbreCoefUnite] = {
    -27, -24, -21, -18, -15, -12, -9, -6, -3, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27};

// Superscript digits 0..9, as UTF-8 text and as code points.
inline constexpr std::string_view chiffreExposant[10] = {
    "\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
    "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
inline constexpr char32_t codeChiffreExposant[10] = {
    0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
// Superscript signs.
inline constexpr std::string_view exposantPlus = "\u207A";
inline constexpr std::string_view exposantMoins = "\u207B";
inline constexpr char32_t codeExposantPlus = 0x207A;
inline constexpr char32_t codeExposantMoins = 0x207B;

// Digit 0..9 of a superscript digit code point, -1 for any other character.
constexpr int chiffreDeExposant(char32_t c) {
  for (int i = 0; i < 10; ++i)
    if (codeChiffreExposant[i] == c) return i;
  return -1;
}

// Private window messages (numbers relative to the system's WM_USER, 1024).
inline constexpr std::uint32_t WM_UserBase = 1024;
inline constexpr std::uint32_t WM_Maj = WM_UserBase + 0;
inline constexpr std::uint32_t WM_Calcul = WM_UserBase + 1;
inline constexpr std::uint32_t WM_Origine = WM_UserBase + 2;
inline constexpr std::uint32_t WM_OuvreFichier = WM_UserBase + 3;
inline constexpr std::uint32_t WM_InitModele = WM_UserBase + 4;
inline constexpr std::uint32_t WM_Iteration = WM_UserBase + 6;
inline constexpr std::uint32_t WM_Animation = WM_UserBase + 7;

// Requests carried by WM_Calcul.
inline constexpr int calculRecalcul = 1;
inline constexpr int calculRafraichit = 2;
inline constexpr int calculModelise = 3;
inline constexpr int calculModeleCourant = 4;

// Update codes carried by WM_Maj (0..31; relays test them against 32-bit masks).
inline constexpr int MajModele = 0;
inline constexpr int MajGrandeur = 1;
inline constexpr int MajValeur = 2;
inline constexpr int MajFichier = 3;
inline constexpr int MajPage = 4;
inline constexpr int MajAjoutPage = 5;
inline constexpr int MajSupprPage = 6;
inline constexpr int MajNouveau = 7;
inline constexpr int MajTri = 9;
inline constexpr int MajPolice = 10;
inline constexpr int MajIncertitude = 12;
inline constexpr int MajPointCourant = 14;
inline constexpr int MajUnite = 15;
inline constexpr int MajModeleParam = 18;
inline constexpr int MajUniteParam = 19;
inline constexpr int MajSupprPoint = 20;
inline constexpr int MajNom = 22;
inline constexpr int MajEfface = 23;
inline constexpr int MajSelectPage = 24;
inline constexpr int MajMenus = 25;
inline constexpr int MajCalculPage = 26;
inline constexpr int MajOptionsGraphe = 27;
inline constexpr int MajOrigine = 28;
inline constexpr int MajChangePage = 29;
inline constexpr int MajValeurConst = 30;
inline constexpr int MajLissage = 31;

// Bit of an update code in the 32-bit masks of the relays.
constexpr std::uint32_t bitMaj(int code) {
  return (code >= 0 && code < 32) ? (std::uint32_t{1} << code) : 0u;
}

// Codes that tell a change of the document's data: the auto-save follows.
inline constexpr std::uint32_t codesMajDonnees =
    bitMaj(MajModele) | bitMaj(MajGrandeur) | bitMaj(MajValeur) | bitMaj(MajIncertitude) | bitMaj(MajUnite) |
    bitMaj(MajModeleParam) | bitMaj(MajUniteParam) | bitMaj(MajSupprPoint) | bitMaj(MajNom) | bitMaj(MajEfface) |
    bitMaj(MajCalculPage) | bitMaj(MajOrigine) | bitMaj(MajValeurConst) | bitMaj(MajLissage) |
    bitMaj(MajAjoutPage) | bitMaj(MajSupprPage) | bitMaj(MajTri);
// Among them, the codes sent only once the document changed (pages added,
// removed or sorted, points removed or emptied), never as a mere refresh:
// each advances the document's revision (numeric/etatdocument.h) wherever
// it is told. The others are also sent after a computation that changes
// nothing: their commands mark the document themselves.
inline constexpr std::uint32_t codesMajChangement =
    bitMaj(MajAjoutPage) | bitMaj(MajSupprPage) | bitMaj(MajTri) | bitMaj(MajSupprPoint) | bitMaj(MajEfface);

// The handler's view of one private message, laid out like the system's
// message record. TypeMaJ, CodeMaj and ResultR name the same fields as
// WParam, LParam and Result.
struct TWMKorMessage {
  std::uint32_t Msg = 0;
  union {
    std::uint64_t WParam = 0;
    std::uint64_t TypeMaJ;
  };
  union {
    std::int64_t LParam = 0;
    std::int64_t CodeMaj;
  };
  union {
    std::int64_t Result = 0;
    std::int64_t ResultR;
  };
};

// Name of a TCoefUnite member of the given prefix letter (UTF-8 text of one
// character); nulle when the letter is none of the table.
TCoefUnite coefUniteDeLettre(std::string_view lettre);
