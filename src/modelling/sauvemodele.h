// Saving a modelling into the document, without the dialogs: the modelled
// values as a new experimental quantity ("Sauvegarde de la modèlisation"),
// the models and their parameters as definitions of the calculation sheet
// (page by page or globally), and chosen parameters as per-page constants
// ("Sauvegarde").
//
// Definitions go to the data window's calculation memo (the window of
// fenetresDocument.valeurs) and the sheet is compiled again.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "document/tables.h"

inline constexpr const char* messageEcraserVariable = "Ecraser l'ancienne variable %s";
inline constexpr const char* titreSauveModele = "Sauvegarde de la modèlisation";
inline constexpr const char* titreSauveParam = "Sauvegarde";
inline constexpr const char* texteSauveParamPage = "Sauver les paramètres et les valeurs page par page";
inline constexpr const char* texteSauveParamGlb = "Sauver les paramètres et les valeurs globalement";
inline constexpr int aideSauveModele = 61;

// texte with every identifier equal to ancien (a name, possibly followed by
// its primes: y, y', y'') replaced by nouveau. Identifiers are whole: in
// "ky*yy+y" only the last y is the name y.
std::string RemplaceNom(const std::string& texte, const std::string& ancien,
                        const std::string& nouveau);
// A number as the calculation sheet reads it back exactly: '.' separator,
// shortest form.
std::string NombreFeuille(double x);

class TsauveModele {
public:
  // One row per model: "enTete = expression" and the name (editable).
  std::vector<std::string> textesModeles, noms;

  // FormActivate: rows of the models, proposed names Y + "th".
  void Active();
  // Caption of the values button for the name of model 1.
  std::string TexteBoutonValeurs() const;
  // SauveValeurBtnClick: true when the dialog closes (MajGrandeur sent);
  // false when model 1's name was refused (the dialog stays on it).
  bool SauveValeurs();
  // SauveParamBtnClick: models as definitions, parameters as per-page constants.
  void SauveParametres();
  // SauveParamGlbBtnClick: parameters and models as definitions.
  void SauveParametresGlobal();
  // The definition line of model a (1-based) under the name of its row
  // ("" for a kind that cannot be written).
  std::string LigneModele(int a) const;

private:
  bool sauveModele(int a, std::vector<bool>& faits);
};

class TsauveParam {
public:
  // Names in the list and their check marks.
  std::vector<std::pair<std::string, bool>> parametres;
  // Each page has its own model (its own parameter names).
  bool modeleParPage = false;

  void Active();
  void Valide();
};

// Appends lines to the calculation memo and compiles the sheet again; false
// (error shown) when the sheet does not compile.
bool AjouteLignesFeuille(const std::vector<std::string>& lignes);
// The calculation memo of the data window (a headless one is made when no
// data window exists).
std::vector<std::string> MemoFeuille();
