// Code points of UTF-8 text. Every rule that counts or walks characters
// (error positions, padding, superscripts, the unit parser) goes through here,
// never through byte indices.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

// Number of code points of s (a stray byte counts as one character).
std::size_t longueur(std::string_view s);
// Byte length of the character that starts at s[octet] (1 for a stray byte).
std::size_t tailleCar(std::string_view s, std::size_t octet);
// Code point that starts at s[octet]; advances octet past it. A stray byte
// gives its own value.
char32_t lit(std::string_view s, std::size_t& octet);
// Byte offset of the code point of index car (0-based); s.size() past the end.
std::size_t octetDe(std::string_view s, std::size_t car);
// Index (0-based) of the code point that holds byte octet.
std::size_t carDe(std::string_view s, std::size_t octet);
// Characters index..index+n-1 (0-based, counted in code points).
std::string sousChaine(std::string_view s, std::size_t index, std::size_t n = std::string::npos);
// The first n characters of s, followed by "…" when s goes on.
std::string abrege(std::string_view s, std::size_t n);
// The code points of s.
std::u32string decode(std::string_view s);
// UTF-8 of one code point, or of a sequence.
std::string encode(char32_t c);
std::string encode(std::u32string_view s);
// True when s is well-formed UTF-8 (no overlong lead bytes, nothing above
// U+10FFFF).
bool valide(std::string_view s);
// The characters of s, one string each.
std::vector<std::string> caracteres(std::string_view s);

// A text in UTF-16 (a spreadsheet's "Texte Unicode", an instrument's
// export): its byte order by its mark, else by where the NUL bytes of its
// first characters fall (an ASCII character holds one, after it in
// little-endian order, before it in big-endian). aucun: not UTF-16.
enum class Tutf16 { aucun, petitBoutiste, grandBoutiste };
Tutf16 ordreUtf16(std::string_view debut);
// s decoded from UTF-16 in that order, its mark dropped; a lone surrogate
// or a last odd byte gives U+FFFD.
std::string depuisUtf16(std::string_view s, Tutf16 ordre);

}  // namespace utf8
