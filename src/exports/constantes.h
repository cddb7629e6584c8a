// The universal constants offered by the data window ("Constantes"): a
// title, the definition line inserted into the calculation sheet
// (name=value_unit) and its explanation, kept in constante.ini (a section
// per constant named by its title, keys "hint" and "valeur"). The file is
// read from the user's folder first, then from the program's folder; the
// dialog writes it into the user's folder.
#pragma once
#include <string>
#include <vector>

struct TconstanteUniv {
  std::string titre, hint, valeur;
  bool operator==(const TconstanteUniv&) const = default;
};

// The lists the data window shows (titreConstante, exprConstante and
// hintConstante kept in step).
extern std::vector<TconstanteUniv> constantesUniv;

// The 13 built-in constants.
const std::vector<TconstanteUniv>& ConstantesParDefaut();
// The constants of a constante.ini file, in file order; false when the file
// does not exist.
bool LitFichierConstantes(const std::string& nom, std::vector<TconstanteUniv>& liste);
// The file's name in the user's folder and in the program's folder.
std::string FichierConstantesUtilisateur();
std::string FichierConstantesProgramme();
// Start: constantesUniv from the user's file, else the program's, else the
// defaults.
void ChargeConstantes();
// "Enregistrer": the rows (title, explanation, definition) whose three cells
// are filled become the constants and are written to the user's file. False
// with the French message in erreur when it cannot be written (the lists
// are then unchanged).
bool EnregistreConstantes(const std::vector<TconstanteUniv>& lignes, std::string& erreur);
// The text inserted into the sheet for constant i: its explanation as a
// comment line, then its definition.
std::string InsertionConstante(int i);
