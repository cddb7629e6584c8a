// The model cursor table without its window: the constructions of the
// current page (equivalences, tangents, values read on the graph), and the
// values computed on the fitted models at an abscissa or an ordinate typed
// in the table, recorded as constructions of kind lrXdeY.
//
// The window shows `grille`, sends Enter to Entree, and installs the search
// on the drawn data curve (it needs the graph's pixels).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "docfiles/configfenetres.h"
#include "numeric/vecteur.h"

inline constexpr const char* aideGrilleCalcul = "|Entrez une valeur et validez pour calculer";
inline constexpr const char* aideStyloTangente = "Tangente|Style de trait des tangentes";
inline constexpr const char* aideStyloRappel = "Ligne de rappel|Style de trait des lignes de rappel";
inline constexpr const char* texteChoixModele = "Choix du modèle :";
inline constexpr int aideCurseurModele = 49;

// Pens of the constructions, written to the user settings on "Fermer".
struct TstylosCurseur {
  int styleTangente = 2, styleReticule = 0;
  TCouleur couleurTangente = 0, couleurMethTangente = 0, couleurReticule = 0;
};
// Writes the pens into the settings file (an in-memory ini file loaded and
// written back); false when the file cannot be written (nothing reported).
bool EcritStylosCurseur(const TstylosCurseur& s, const std::string& fichier);

// Value of a cell: a formula of the document's quantities and constants
// ("," between two digits read as "."); NaN when empty or invalid.
double EvalueCellule(const std::string& texte);

// The value y of model m (1..NbreModele) of the current page at abscissa x,
// both in the units shown: an explicit model (y = f(x)) evaluated with the
// page's parameters. False for another kind of model (a differential
// equation has no value of its own at x) or without a page.
bool ValeurModeleEn(int m, double x, double& y);

class TcurseurModele {
public:
  // ---- Set by the window ----
  TligneRappel mode = lrXdeY;
  TreglagesGraphe* graphe = nullptr;  // the main graph: its constructions per page
  // World of model m's curve (1 when not installed).
  std::function<int(int m)> mondeModele;
  // Search on the drawn data curve: from an ordinate (parOrdonnee) or an
  // abscissa, the other coordinate; false when the graph has no data curve
  // (x then "?"). monde receives the curve's world.
  std::function<bool(bool parOrdonnee, double valeur, double& resultat, int& monde)> courbeDonnees;
  // The graph must be repainted.
  std::function<void()> repeint;

  // ---- The table: rows 0 (names), 1 (units), then one per construction,
  // and a last empty row ----
  std::vector<std::array<std::string, 3>> grille;

  // ---- Controls ----
  std::string titre;  // caption
  std::string aideGrille, aideStylo;
  bool comboVisible = false;
  std::vector<std::string> itemsCombo;  // "Auto", then y(x) of each model
  int indexModele = 0;                  // 0: Auto
  bool stylosTangente = false;          // the pen controls show the tangent pen
  bool isEquation = false;
  int ligneXdeY = 2;
  int indexCourbeModele = -1;           // model (1..4) of the last model computation

  // FormActivate (with the table refilled first).
  void Active();
  // Refills the table from the current page's constructions.
  void Remplit();
  // ModeleComboChange.
  void ChangeModele(int item);
  // Enter in a cell: computes the row in modes lrEquivalence and lrXdeY,
  // columns 0 and 1; true when a computation ran.
  bool Entree(int ligne, int colonne);
  // Computes row ligneXdeY (isEquation: from its ordinate).
  void CalculCurseurModele();
  // TriBtnClick, RazBtnClick, RaztangenteBtnClick.
  void Trie();
  void RazReperes();
  void RazTangentes();
  // CopyBtnClick: the table to the clipboard as an RTF table.
  void Copie() const;
  // FormClose: comments of value marks back from column 2.
  void Ferme();

private:
  std::vector<Tequivalence>* liste() const;
  bool surModele(int m, double x, double& y) const;
  bool abscisseSurModele(int m, double y, double& x) const;
  bool dansBornes(int m, double x) const;
  void enregistre(double x, double y, int monde);
  void retire(std::initializer_list<TligneRappel> genres);
};
