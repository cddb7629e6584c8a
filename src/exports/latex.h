// LaTeX text of the program's expression trees, quantity definitions and
// models, and the document being built by the LaTeX export (the lines of
// ListeLatex, graph/latexgraphe.h).
//
// Every text compiles: the functions LaTeX has no command for (artanh,
// sinc, erf...) are written with \operatorname (amsmath is loaded by the
// preamble), rows of a case list are separated by \\ and the branches of an
// if-then-else by \quad rather than \newline, which display maths refuses.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "document/arbre.h"
#include "numeric/grilletexte.h"

class Tmodele;

// The LaTeX text of a tree (empty for no tree).
std::string ElementToLatex(const Telement* e);
// The definition of quantity index as a display equation (nothing for the
// kinds without one).
void AjouteEquationLatex(int index);
// The model as a display equation, in its colour when enCouleur.
void AjouteModeleLatex(const Tmodele& m, bool enCouleur);
// Empties the list and appends the 21 lines of the preamble; auteur and date
// go into the commented-out lines.
void DebutDocumentLatex(const std::string& titre);
void DebutDocumentLatex(const std::string& titre, const std::string& auteur, const std::string& date);
void FinDocumentLatex();
void AjouteTexteLatex(const std::string& texte);
void AjouteItemLatex(const std::string& texte);
// The longest title of a heading: beyond it, the heading holds its start.
inline constexpr std::size_t LongueurTitreLatex = 1000;
// "\paragraph{", the title in text mode, "}"; a title longer than
// LongueurTitreLatex characters is cut there ("…"), and follows whole as
// text.
void AjouteParagrapheLatex(const std::string& titre);
// Rows of a table kept in one tabular; beyond, a longtable cut across pages
// with its heading rows repeated.
inline constexpr int LignesTableauLatexMax = 40;
// The grid as a tabular: numbers in LaTeX's form (NombreAfficheVersLatex);
// in the first lignesEnTete rows (names and units, which the program writes
// in LaTeX) its own LaTeX as it stands; every other text escaped, so that
// no text of the document becomes a LaTeX command.
void AjouteTableauLatex(const TgrilleTexte& grille, int lignesEnTete = 2);
// A number as the program shows it ("-1,25", "1.000·10⁻⁵", "2,5E-3") as
// LaTeX text: '.' as separator, a power of ten through siunitx's \num
// ("\num{1.000e-5}"). False for any text that is not such a number.
bool NombreAfficheVersLatex(std::string_view texte, std::string& latex);
// The longest line of source the export writes: far below TeX's input
// buffer (200 000 characters in the usual distributions).
inline constexpr std::size_t LongueurLigneLatex = 4096;
// A line of the document as lines of source of at most about
// LongueurLigneLatex characters, cut where TeX reads the same text: at a
// blank, which becomes the line end, or by "%" and a line end, outside any
// command's name (a long comment, or a text of many symbols, each a
// command).
std::string LignesSourceLatex(std::string_view ligne);
// Writes the list as UTF-8 text, each line through LignesSourceLatex
// (replaced atomically); false with the French message in erreur when it
// cannot.
bool SauveDocumentLatex(const std::string& nomFichier, std::string& erreur);
// Today's date in the short date format.
std::string DateCourte();
