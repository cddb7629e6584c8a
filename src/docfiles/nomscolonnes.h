// The naming of the columns of a table imported without headings (the logic
// of the dialog TAffecteNomDlg, "Définition des noms"): a dictionary kept in
// the user's settings file, keyed by the column's reference name, gives
// each column the name, unit and meaning given last time; the user's answers
// go back into it.
//
// Sections of the settings file: "NomMeteo" (key = reference name, value =
// name), "UniteMeteo" (unit text), "SignifMeteo" (meaning).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "numeric/inimemoire.h"

class TdictionnaireNoms {
public:
  // One row of the dialog's grid: columns "Signification", "Nom", "Unité".
  struct Tligne {
    std::string signification, nom, unite;
  };

  // Reads the dictionary from the settings file (a missing file: empty).
  void FormCreate(const std::string& fichierIni);
  // Applies the dictionary to the document's variables and fills the rows.
  // A name from the dictionary that the name rules refuse is not applied.
  void FormActivate();
  // The answers of the grid, row i for variable i: names cleaned of the
  // characters up to the blank and above 'z', units of the characters up to
  // the blank only. Stops at the first name the name rules refuse: false,
  // the compiler's message shown in the error box and refus := its row. The
  // dictionary and the settings file receive the rows accepted; DataTrie :=
  // tri.
  bool OKBtnClick(const std::vector<Tligne>& cellules, bool tri, int& refus);

  // Column 0 (the meaning) is edited, not only shown.
  bool significationEditable = false;
  std::vector<Tligne> grille;
  std::vector<std::string> NomRef, NomMeteo, UniteMeteo, SignifMeteo;
  std::array<int, 128> IndexMeteo{};

private:
  std::string fichier_;
  TiniMemoire ini_;
};
