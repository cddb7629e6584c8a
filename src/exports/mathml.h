// MathML presentation markup of the program's expression trees, and the
// page of formulas of the data window's formula tab: every computed
// quantity's definition and every model, written as "essai-<process>.html"
// in the program's private temporary folder.
#pragma once
#include <string>
#include <vector>

#include "document/arbre.h"

class Tmodele;

// The page being built, one entry a line.
extern std::vector<std::string> pageMathML;

// The text of one character (Greek letters as character references,
// superscript digits and signs as plain ones, & < > escaped).
std::string CaractereMathML(char32_t c);
// The m:mi element of a name (italic variant beyond one character).
std::string NomMathML(const std::string& nom);
// The markup of a tree (empty for no tree).
std::string ElementMathML(const Telement* e);

void DebutPageMathML(const std::string& titre);
void AjouteTitreMathML(const std::string& titre);
void AjouteEquationMathML(int index);
void AjouteModeleMathML(const Tmodele& m);
void FinPageMathML();
// Writes the page as UTF-8 text; false with the French message in erreur.
bool SauvePageMathML(const std::string& nomFichier, std::string& erreur);
// The page's file name: "essai-<process id>.html", one per running copy.
std::string NomPageMathML();
// The whole page of the document's formulas ("Grandeurs", then
// "Modélisation" when models exist), written to the private temporary
// folder's NomPageMathML(); the file's name, empty when it cannot be
// written (the message in erreur).
std::string AfficheMathML(std::string& erreur);
