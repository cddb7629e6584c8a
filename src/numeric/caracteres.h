// Character classes and small text helpers shared by the expression
// compiler, the unit editor, the importers and the dialogs. Characters are
// Unicode code points; texts are UTF-8 and are walked by code point.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// ASCII upper case of a UTF-8 text: a..z turned into A..Z, every other byte
// as it is (the keywords of the language are ASCII).
std::string majusculeAscii(std::string_view s);

// May begin a quantity name: A..Z, a..z and the Greek letters of the
// program's letter list (μ is U+03BC; the micro sign U+00B5 is not a letter).
bool isLettre(char32_t ch);
// May continue a quantity name: a letter, a digit, '"', '%' or '\''.
bool isCarNom(char32_t ch);
// May appear in a unit text typed in a unit field: every character that the
// unit parser reads (ASCII letters and digits, signs, '^', '/', '.', '*',
// blank, ':', '%', '°', 'µ', 'μ', 'Ω', 'Å', 'δ', superscript digits and signs).
bool isCarUnite(char32_t ch);
// Number characters (caracNombre): + , - . / 0-9 : E e
bool isCaracNombre(char32_t ch);
// Prefix letters (caracPrefixe): E G M P T Y Z a f k m n p y z µ (U+00B5)
bool isCaracPrefixe(char32_t ch);
// A decimal digit, 0..9 (ASCII only).
constexpr bool chiffreDecimal(char32_t ch) { return ch >= U'0' && ch <= U'9'; }
// Separators of a numeric line: tab, blank, ',' and ';'.
bool isSeparateurNumerique(char32_t ch);

// The first character of a UTF-8 text tested by the classes above
// (false for an empty text).
bool isLettre(std::string_view ch);
bool isCarNom(std::string_view ch);
bool isCarUnite(std::string_view ch);

// The line holds only numbers (possibly ending in a prefix letter right after
// a digit) and separators, and at least one number character.
bool isLigneNumerique(std::string_view ligne);
// Comment line of the sheet, the models and the settings: blank (see
// RogneBlancs), or whose first non-blank character is an apostrophe or ';'.
bool isCommentaire(std::string_view ligne);

// s without its blanks at either end: blank, tab, CR, LF, vertical tab and
// form feed. A view into s. The trim of the texts read from files, settings
// and fields.
std::string_view RogneBlancs(std::string_view s);
// s without the spaces at either end, and only them: FITS header cards are
// padded with spaces and hold printable ASCII only, any other byte is content.
std::string_view RogneEspaces(std::string_view s);
// s without every character of code 32 or less at either end (the set of
// SupprimeBlancs): typed numbers and grid cells, which the table readers split
// at those characters too.
std::string_view RogneControles(std::string_view s);
// A line holding nothing but those blanks (an empty line too).
bool LigneBlanche(std::string_view ligne);
// The trim of a memo before it is compiled: its blank lines at the top go,
// and at its end the last line goes while it and the one before are blank
// and at least three lines remain (one trailing blank line stays). True when
// a line went.
bool RogneMemo(std::vector<std::string>& lignes);
// Removes every character whose code is 32 or less.
void SupprimeBlancs(std::string& s);
// Removes every character outside the codes 33..122.
void NettoieNom(std::string& s);
// Non-overlapping occurrences of sub in s, from the left; 0 for an empty sub.
int NbreOccurrences(std::string_view s, std::string_view sub);
// The name without the constant prefix "Cte:" (its first four characters
// removed when the name contains "Cte:").
std::string SansPrefixeCte(std::string_view nom);
// The parts of a hint "court|long": the short one is the tool tip (none for
// "|long"), the long one the status bar text. A hint without a bar is both.
std::string BulleCourte(std::string_view hint);
std::string BulleAide(std::string_view hint);
// s cut to its first n characters or padded with c up to n characters
// (characters are code points).
std::string CompleteChaine(std::string_view s, int n, char32_t c);
// CompleteChaine(s, n, ' ').
std::string FormatLargeur(std::string_view s, int n);

// Time of day in seconds since midnight (local time, with milliseconds).
double HeureDuJour();
// Seconds, with milliseconds, elapsed from the time of day t0 (as given by
// HeureDuJour) to now; a run across midnight counts the day change.
double SecondesEcoulees(double t0);

// Equality of two texts without regard to the case of ASCII letters.
bool egalSansCasse(std::string_view a, std::string_view b);
