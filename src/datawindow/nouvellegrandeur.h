// The new-quantity dialog's logic ("Création d'une grandeur"): seven kinds
// of quantity, the check of what the user typed, and what OK produces:
// either a quantity added to the document at once (experimental variable,
// experimental parameter, text variable) or the calculation-sheet lines that
// define it (calculated quantity, derivative, integral, smoothing), checked
// by a trial compilation. The Qt dialog (ui/dialoguenouvellegrandeur.h)
// copies its fields in, calls Valide on OK and reads the results back.
#pragma once
#include <string>
#include <vector>

class TvaleursCoeur;

// The kinds, in the order of the radio items.
enum class TgenreNouvelle { variableExp, parametreExp, calculee, derivee, integrale, lissage, texte };
inline constexpr const char* captionsGenreNouvelle[] = {"&Variable exp.", "&Paramètre exp.", "&Grandeur calc.",
                                                         "&Dérivée",       "&Intégrale",      "&Lissage",
                                                         "Variable texte"};
inline constexpr const char* ongletsGenreNouvelle[] = {"Variable expérimentale", "Paramètre expérimental",
                                                        "Fonction",               "Dérivée",
                                                        "Intégrale",              "Lissage",
                                                        "VarTexte"};

inline constexpr const char* messageExpressionVide = "Expression vide";
inline constexpr const char* messageDonneesNonModifiables = "Données non modifiables (voir Options Acquisition)";
inline constexpr const char* questionUniteNonReconnue = "Unité non reconnue vous confirmez ?";
inline constexpr const char* questionDesactiveGeneration = "Pas d'expression. Désactiver génération auto ?";
inline constexpr const char* questionNonNumerique = "Utilisation d'une grandeur non numérique";
inline constexpr const char* messageNonNumerique = "Variable non numérique";

// The field that takes the focus after a refusal.
enum class TchampNouvelle { aucun, nom, unite, fonction, integrale, parametre };

struct TnouvelleGrandeur {
  // Fields typed by the user.
  TgenreNouvelle genre = TgenreNouvelle::variableExp;
  std::string nom, unite, signif;
  // Calculated quantity.
  std::string fonction;
  bool euler = false;
  std::string valeurInit;
  // Derivative: names of y and x; options: degree (1 affine, 2 parabolic)
  // and number of points.
  std::string varDeriveeY, varDeriveeX;
  bool optionsDerivee = false;
  int degreDerivee = 2;
  std::string nbrePointsDerivee = "5";
  // Integral.
  std::string integrande, varIntg;
  // Smoothing (order 3..6).
  std::string varLisse;
  int ordreLissage = 3;
  // Experimental parameter generated over pages (simulation documents).
  bool generationAuto = false;
  std::string expressionParametre;
  int nbrePages = 1;

  // Results.
  std::string LigneInit, LigneCompile, LigneSignif;
  bool Arecompiler = false;
  TchampNouvelle focus = TchampNouvelle::aucun;
  int debutSelection = 0, longueurSelection = 0;  // in the focused field, characters

  // Initialise(index): fields cleared, the variable lists' selections (the
  // last variable to smooth, the first for x and the integral, the second for
  // y), kind := index; the derivative's options from NbreDerivee and
  // DegreDerivee.
  void Initialise(int index);
  // What OK does. False: the dialog stays open (the message was shown
  // through AfficheErreur unless the user declined a question), focus says
  // where. True: the document changed as the kind says and the lines are set.
  bool Valide();
};

// The variables offered by the lists, in order.
std::vector<std::string> VariablesNouvelle();
// The kind selected when the dialog opens from a tab of the data window:
// Paramètres 1, Expressions 2, else 0.
int GenreInitialNouvelle(bool parametres, bool expressions);
// The generation box is offered in simulation documents only.
bool GenerationAutoVisible();
// The Euler recurrence of nom over the first quantity: the template written
// when the name changes (with a blank between the parentheses) or when the
// box is checked (without).
std::string ModeleEuler(const std::string& nom, bool blanc);
// The derivative's number of points stepped by 2 (up below 13; down above 3
// and above 2 * (degre - 1) + 1).
int PasPointsDerivee(int n, bool haut, int degre);

// The data window's part after OK: LigneInit, LigneCompile and LigneSignif
// appended to the sheet (each when not empty), then the sheet compiled when
// Arecompiler, else update code 1. The document is marked modified.
void AjouteNouvelleGrandeur(TvaleursCoeur& coeur, const TnouvelleGrandeur& d);
