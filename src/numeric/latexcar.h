// LaTeX forms of the program's characters (math mode and text mode), LaTeX
// colour names, and small colour computations of the graph and picture
// windows. Colours are 24-bit values laid out 0xBBGGRR (red in the low byte).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/erreurs.h"

using TCouleur = std::uint32_t;

constexpr TCouleur couleurRGB(int rouge, int vert, int bleu) {
  return static_cast<TCouleur>((rouge & 0xFF) | ((vert & 0xFF) << 8) | ((bleu & 0xFF) << 16));
}
constexpr int rougeDe(TCouleur c) { return static_cast<int>(c & 0xFF); }
constexpr int vertDe(TCouleur c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int bleuDe(TCouleur c) { return static_cast<int>((c >> 16) & 0xFF); }

// Math-mode text of one character: the characters TeX reads as commands
// (# % & § \ { } $ _ ^ ~) come out escaped, control characters as a blank,
// Greek letters and signs (∆ √ ≈ ∞ ′ ≠ −...) as their commands, Latin
// characters as they are, marks that only change a neighbour (combining
// accents, direction marks) left out, and any other character (an emoji,
// another script) as its code "[U+1F600]": every text compiles.
std::string CarToLatex(char32_t ch);
// Text-mode text of one character; exposant tells whether it belongs to an
// exponent (superscript digits and signs). The characters LaTeX reads as
// commands (# % & § _ ^ { } $ \ ~) come out escaped, the others as
// CarToLatex has them (signs between $).
std::string CarToLatexTexte(char32_t ch, bool& exposant);
// Math-mode text of s (m² gives m2, Δt gives "\Delta t"), every character
// escaped: a text of the document never becomes a LaTeX command.
std::string StrToLatex(std::string_view s);
// s with only the characters TeX reads as commands escaped (# % & \ { } $ _
// ^ ~, control characters as a blank), in a form that holds in math mode,
// text mode and siunitx's units; Latin characters as they are (a unit's
// prefix letter stays one), signs as \ensuremath{\surd}, invisible marks
// left out, any other character as its code \mbox{[U+1F600]}. Escaping
// twice gives the same text.
std::string EchappeLatex(std::string_view s);
// Math-mode text of s, a LaTeX text the program wrote (its macros, braces,
// powers, and the user's texts in it already escaped): the commands and
// braces as they stand, every other character as CarToLatex gives it.
std::string LatexEnMath(std::string_view s);
// A unit written for siunitx: each run of superscript digits and signs
// as a power ("m/s²" gives "m/s^{2}"), the rest as it stands.
std::string PuissancesLatex(std::string_view s);
// Text-mode text of s, exponent runs wrapped in "$^{" and "}$".
std::string StrToLatexTexte(std::string_view s);
// Whether nom (without its backslash) is a command that the routines above
// write for a character (\Delta, \surd, \ensuremath...).
bool CommandeDeCaractere(std::string_view nom);

// The character a Greek letter's or a sign's command writes ("sigma": σ,
// "Omega": Ω, "pm": ±; the name without its backslash), as CarToLatex
// writes them; 0 for any other name.
char32_t CaractereDeCommande(std::string_view nom);

// LaTeX colour name of a colour ("black" for a colour without a name).
std::string CouleurLatex(TCouleur couleur);

// A 24-bit picture seen by the colour routines: rows of 3-byte pixels in the
// order blue, green, red; `pas` is the byte length of one row.
struct TimageBGR {
  int largeur = 0;
  int hauteur = 0;
  int pas = 0;
  const std::uint8_t* pixels = nullptr;
};
// Mean colour of 64 sample pixels of the picture (black for a picture
// smaller than 9 x 9 pixels or without pixels).
TCouleur CouleurMoyenne(const TimageBGR& image);
// A colour that stands out on the given one.
TCouleur CouleurComplementaire(TCouleur couleur, bool quantifie);
// Rainbow colour of x in 0..1 (black below hue 18).
TCouleur CouleurArcEnCiel(double x);
// Blue-white-red colour of x in -1..1.
TCouleur CouleurBleuRouge(double x);

// Hue, luminance and saturation on the 0..240 scale, and back.
void CouleurVersTLS(TCouleur couleur, int& teinte, int& luminance, int& saturation);
TCouleur TLSVersCouleur(int teinte, int luminance, int saturation);

// Error of a picture file that cannot be read or written.
KORVANEL_ERREUR(EImageError);

// Converts the GIF picture nom (its extension replaced by ".gif") into a
// 24-bit bitmap file of the same name with the extension ".bmp", and returns
// that name in nom. The first image of the file is converted. Raises
// EImageError for a missing or unreadable file or a failed write; an
// existing bitmap is replaced only once the new one is completely written.
void GifToBmp(std::string& nom);
