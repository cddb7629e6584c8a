// The quantity properties dialog's logic ("Grandeurs"): what it shows of one
// quantity (name, unit, comment, display format and precision, uncertainty
// expressions, imposed graph unit) and what OK does: uncertainties compiled
// and recomputed, unit changed with the units inferred again, values filled
// from an expression on the current page, a computed quantity frozen into
// an experimental one, a rename carried into the calculation sheet and the
// uncertainty expressions. The Qt dialog (ui/dialogueproprietes.h) copies
// the fields in and out.
#pragma once
#include <array>
#include <string>
#include <vector>

class Tgrandeur;

// The display formats of the format list, in order, and the precision each
// one takes ("" : none).
struct TformatAffichage {
  const char* item;
  const char* mot;  // "Nombre de " + mot
  int mini, maxi;
};
inline constexpr std::array<TformatAffichage, 10> formatsAffichage = {{
    {"Défaut", "chiffres", 2, 12},
    {"Exponentiel", "décimales", 0, 12},
    {"Fixe", "chiffres", 2, 12},
    {"s -> hh:mm:ss", "", 0, 0},
    {"Date et heure", "", 0, 0},
    {"Date", "", 0, 0},
    {"Heure", "", 0, 0},
    {"Degré minute ", "", 0, 0},
    {"Binaire", "bits", 1, 8},
    {"Hexa", "symboles", 1, 4},
}};
// The precision label and spin are shown for formats 0, 1, 2, 8 and 9.
bool PrecisionVisible(int format);
std::string LabelPrecision(int format);

inline constexpr const char* messageIncertitudes = " dans incertitudes";
inline constexpr const char* messageErreurExpression = "Erreur dans l'expression";
inline constexpr const char* questionCalculExperimentale = "Calcul d'une grandeur expérimentale ?!";
inline constexpr const char* questionConversion = "Conversion d'une grandeur calculée en grandeur expérimentale ?!";
inline constexpr const char* texteVariableControle = "Variable de contrôle de la simulation";

// Every whole-name occurrence of ancien in texte replaced by nouveau: one
// that starts the text or follows a blank, ' ( * + - / =, and ends the text
// or is followed by ) * + , - / : ^. Each occurrence is replaced once.
std::string RemplaceNomEntier(const std::string& texte, const std::string& ancien, const std::string& nouveau);

enum class TchampProprietes { aucun, nom, unite, incertitude };

class TproprietesGrandeur {
public:
  // FormActivate for the quantity of slot index (below 100: the document's,
  // 121: the frequency, 101..120: a parameter, then given as g).
  void Prepare(int index, Tgrandeur* g = nullptr);

  // OK: false leaves the dialog open (focus says where); the steps that
  // succeeded before stay applied. memo is the calculation sheet, changed by
  // a rename and by a freeze. inferenceUnites: the module "Calcul
  // automatique des unités" is allowed. grapheExiste: the variables graph
  // window exists (update code 22 on a format change).
  bool Applique(std::vector<std::string>& memo, bool inferenceUnites = true, bool grapheExiste = true);
  // "RàZ": both uncertainty expressions emptied and the uncertainties made
  // NaN on every page.
  void RazIncertitudes();

  int index = 0;
  Tgrandeur* grandeur = nullptr;
  bool modification = false;
  TchampProprietes focus = TchampProprietes::aucun;

  // Fields.
  std::string nom, unite, commentaire, genreLabel;
  int format = 0, precisionU = 4;
  bool affSignif = false;
  std::string incertitudeA, incertitudeB;
  std::string expression;  // fill of the current page
  bool figer = false;
  bool uniteGrapheImposee = false;
  std::string uniteGraphe;

  // What is shown and enabled.
  bool nomActif = false, uniteActive = false, uniteVisible = true, calculExpVisible = false,
       figerVisible = false, incertitudesVisibles = false;

private:
  int oldFormat_ = 0;
  bool remplit(const std::string& texte);
};
