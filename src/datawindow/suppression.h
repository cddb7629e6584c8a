// The shared operation dialog's logic: deleting an experimental quantity,
// sorting the rows of every page by a variable, sorting the pages by a
// per-page or model parameter, and making an angle variable continuous. Each
// operation offers its own list of quantities; OK carries out the one
// chosen. The Qt dialog (ui/dialoguesuppression.h) shows the list.
#pragma once
#include <string>
#include <vector>

#include "numeric/vecteur.h"

enum class Toperation { oSuppression, oTriVariable, oTriPage, oPhase, oFFT };

struct TtextesOperation {
  const char* caption;
  const char* label1;
  const char* label2;
};
const TtextesOperation& TextesOperation(Toperation o);

inline constexpr const char* texteTriCB = "Ne plus trier les données ensuite";
inline constexpr const char* formatConfirmeSuppression = "Suppression de %s";
// Deleting a quantity that lines of the sheet use: those lines are named
// and go with it (they could not compile without it).
inline constexpr const char* formatSuppressionLignes = "%s est utilisée par les lignes de calcul :\n%s\nSupprimer %s et ces lignes ?";
inline constexpr const char* formatNomPhaseExistant = "La grandeur %s existe déjà : renommez-la avant de rendre la phase continue";

// Unwraps a phase in place: v[i] -= P * round((v[i] - v[i-1]) / P) for i
// from 1 to n - 1 in order, v[i-1] already corrected; ties round to even.
void PhaseContinueValeurs(TVecteur& v, int n, double periode);

// The lines of the sheet that use the quantity nom, directly or through a
// quantity that a line using it defines (0-based, in sheet order). Comment
// lines and unit suffixes ("_m/s") are not uses.
std::vector<int> LignesUtilisant(const std::string& nom, const std::vector<std::string>& memo);

class TsuppressionDlg {
public:
  Toperation Operation = Toperation::oSuppression;
  std::string nomDefaut;
  // "Ne plus trier les données ensuite", shown for the data sort only.
  bool TriCB = false;

  // FormActivate: the box from DataTrieDoc, the list of the operation.
  void Active();
  bool TriVisible() const { return Operation == Toperation::oTriVariable; }
  const std::vector<std::string>& Liste() const { return liste_; }
  // The entry selected at opening (-1: none).
  int Selection() const;

  // OK with the chosen name (empty: none). memo is the calculation sheet (a
  // phase copy of a computed quantity adds its line; a deletion removes the
  // lines that use the quantity, once the user agreed). False when nothing
  // was done (no selection, unknown name, declined, refused; a computation
  // reading the document is told).
  bool OK(const std::string& nom, std::vector<std::string>& memo);
  // Cancel: the box's state still goes to DataTrieDoc for the data sort.
  void Annule();

private:
  std::vector<std::string> liste_;
};
