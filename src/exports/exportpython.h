// "Exporter Python": the current page's variables as a small Python module
// (a list literal and a numpy array per variable, the uncertainties beside
// them, the formulas of computed variables as comments).
//
// Texts of the document (names, units, formulas) reach the module only as
// comments that cannot end early: a line break or another control
// character in them is written as a space, a byte that is no UTF-8 as '?'.
//
// The module always imports: NaN and infinite values are written np.nan and
// np.inf, a name that is no Python identifier (a quote, a percent sign...)
// is written with '_' in place of each offending character and a comment
// line says so, lines end with LF, and a page without points gives empty
// lists.
#pragma once
#include <string>
#include <vector>

// The Python form of a quantity name: the name itself when it is an
// identifier and no keyword, else a mangled form; always in the form
// Python reads it (NFKC: µ is written μ), so that names written apart are
// apart for Python too.
std::string NomPython(const std::string& nom);
// The comment line "# " + texte, texte made one line of valid UTF-8
// (control characters as spaces, stray bytes as '?').
std::string CommentairePython(const std::string& texte);
// The literal of one value (FloatToStrPoint, np.nan, np.inf, -np.inf).
std::string NombrePython(double x);
// The same for a value that holds single precision only: its 7 significant
// digits (FloatSimpleToStrPoint).
std::string NombrePythonSimple(double x);
// Values 0..n-1 of v as list lines: debut + "[" then 11 values a line, the
// last followed by "]".
void LignesListePython(std::vector<std::string>& lignes, const std::string& debut, const double* v, int n);
// The same with NombrePythonSimple.
void LignesListePythonSimple(std::vector<std::string>& lignes, const std::string& debut, const double* v, int n);
// The lines of the module for the current page (no line ends).
std::vector<std::string> LignesModulePython();
// Writes the module to nom (replaced atomically); false with the French
// message in erreur when the file cannot be written.
bool ExportePython(const std::string& nom, std::string& erreur);
// Any module's lines written to nom with LF ends (replaced atomically); a
// CR or LF inside a line is written as a space, so that no line can split.
bool EcritLignesPython(const std::string& nom, const std::vector<std::string>& lignes, std::string& erreur);
