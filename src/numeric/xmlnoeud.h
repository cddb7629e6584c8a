// Helpers over pugixml for the XML document and the XML settings of graphs
// and windows: each writer appends one child element holding one value as
// its text; each reader turns the text of one element back into a value.
// Reals are written with '.' in a form that reads back to the same double;
// Booleans as 0 and 1.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "numeric/latexcar.h"

// Writers: append a child element named tag as the last child of parent,
// set its text, return it (callers add attributes).
pugi::xml_node EcritNoeudStr(pugi::xml_node parent, const char* tag, std::string_view valeur);
pugi::xml_node EcritNoeudInt(pugi::xml_node parent, const char* tag, long long valeur);
// "NAN", "INF", "-INF" for the special values; otherwise the shortest text
// with '.' that reads back exactly (the 15-digit general form whenever that
// is exact: 0.1, 1E20, 1.5E-7).
pugi::xml_node EcritNoeudFloat(pugi::xml_node parent, const char* tag, double valeur);
// Local date and time as "dd/mm/yyyy hh:mm:ss".
pugi::xml_node EcritNoeudDate(pugi::xml_node parent, const char* tag,
                              std::chrono::system_clock::time_point valeur);
pugi::xml_node EcritNoeudBool(pugi::xml_node parent, const char* tag, bool valeur);
// Name of a standard colour ("clRed") or "$" and eight hexadecimal digits.
pugi::xml_node EcritNoeudCouleur(pugi::xml_node parent, const char* tag, TCouleur valeur);

// Readers.
std::string LitNoeudStr(pugi::xml_node noeud);
// True unless the text is exactly "0" (an empty element reads true).
bool LitNoeudBool(pugi::xml_node noeud);
// Decimal integer; 0 when the text is not one.
int LitNoeudInt(pugi::xml_node noeud);
// ',' or '.' accepted; "NAN", "INF", "+INF", "-INF" in any case give NaN and
// ±∞; NaN when the text is not a number. Never raises.
double LitNoeudFloat(pugi::xml_node noeud);
// Colour name or number (decimal, "$hex", "0xhex"); raises EConvertError
// (numeric/litnombre.h) when the text is neither.
TCouleur LitNoeudCouleur(pugi::xml_node noeud);

// Text of a real that reads back exactly, '.' as separator (see
// EcritNoeudFloat).
std::string TexteReelExact(double x);
// The colour as text (name or "$00BBGGRR") and back (false when the text is
// neither a colour name nor a number).
std::string CouleurVersTexte(TCouleur couleur);
bool TexteVersCouleur(std::string_view texte, TCouleur& couleur);
// The text without the characters XML 1.0 cannot carry (control characters
// other than tab, line feed and carriage return; malformed UTF-8), each
// replaced by '?'.
std::string TexteXmlValide(std::string_view texte);
