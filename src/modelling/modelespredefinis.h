// Predefined models: the 23 kinds of graphical model (straight line,
// parabola, sinusoids, exponentials, filters, Gauss, Lorentz ...), the model
// text each one writes for the names of a graph's ordinate slot, and the
// start values of its parameters estimated from the points of the current
// page, so that the fit starts close to the data.
//
// The graph window owns four templates (ModelesGr), one per model it can
// hold; the parameters graph window four more (ModelesGrParam).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "document/page.h"
#include "modelling/modelisation.h"

// ---- Messages ----------------------------------------------------------------------

inline constexpr const char* messageDonneesNonCoherentes = "Données non cohérentes avec le modèle";

// ---- Options of the templates ([Calcul] of the settings) -----------------------------

extern bool Decibel;   // filter gains in decibels ("Decibel")
extern bool Qualite;   // second-order filters with the quality factor Q ("Qualite")
extern bool Cosinus;   // sinusoids written with cos ("Cosinus")
// "Ajustage automatique des modèles prédéfinis": a predefined model is
// fitted at once (otherwise its first estimate is only drawn).
extern bool AjustageAutoGr;

// ---- Kinds ---------------------------------------------------------------------------

enum TgenreModeleGr : int {
  mgAffine, mgParabolique, mgSinus, mgSinusAmorti, mgEchelon, mgPuissance, mgSinusDiverge,
  mgRadio, mgManuel, mgQualite, mgPasseBas1, mgPasseHaut1, mgPasseBande, mgPasseBas2,
  mgPasseHaut2, mgHyperbolique, mgLineaire, mgSigmoide, mgGauss, mgLorentz, mgAffineDouble,
  mgLogistique, mgDoubleExponentielle
};
inline constexpr int NbreGenresModeleGr = 23;
// Parameters each kind transfers (mgEchelon: 3 in its second form).
extern const std::array<int, NbreGenresModeleGr> NbreParamModeleGr;
// Caption of the command that offers the kind ("" for none).
const std::string& NomGenreModeleGr(TgenreModeleGr g);
// True for a value 0..22.
bool GenreModeleGrValide(int g);

// ---- The template --------------------------------------------------------------------

using TparametresGr = std::array<double, 6>;  // 1..5

class TmodeleGr {
public:
  TmodeleGr() = default;

  std::vector<std::string> Expression;  // model text lines written by Init
  TgenreModeleGr Genre = mgAffine;
  std::array<double, 5> Xs{}, Ys{};     // handle points 1..4 (read from old documents)
  bool modeleOK = false;
  TparametresGr parametreGr{};          // estimates 1..5, in the order of nomParam
  int mondeGr = 1;                      // world of the ordinate slot
  int numeroModele = 1;
  std::string nX, nY;                   // abscissa and ordinate names
  std::array<std::string, 6> nomParam;  // 1..5
  TCouleur couleur = 0;
  double tOrigine = 0;

  // Writes the model text of kind genre for ordinate slot indiceCoord of
  // the graph (slot 1 when beyond its ordinates); numero outside 1..4
  // gives 1. A name is free when no quantity or parameter holds it; with
  // remplace (the new text replaces every model) the model parameters,
  // which go with the old text, do not hold their names.
  void Init(TgenreModeleGr genre, const TListeY& coordonnee, int NbreOrdonnee, int numero,
            int indiceCoord, bool remplace = false);
  // Same with the names given directly. genreParam is the kind of the
  // template's parameters: ParamGlb in the parameters graph window, whose
  // points are the pages' values (the names of the pages' model parameters
  // are never free there).
  void InitNoms(TgenreModeleGr genre, const std::string& nomX, const std::string& nomY,
                int numero, int monde = 1, bool remplace = false,
                TgenreGrandeur genreParam = ParamNormal);
  // Estimates parametreGr from points debut..fin of the current page (the
  // range narrows past missing values at both ends); sets modeleOK; t0 :=
  // tOrigine (0). A range too short for the kind gives modeleOK false.
  void InitialiseParametre(int& debut, int& fin, double& t0, bool changeDebutDemande);
  // Same from the points (X[i], Y[i]) of another graph (the parameters
  // graph: one point per page): the points with a missing value are left
  // out and the others taken in increasing X.
  void InitialiseParametrePoints(const TVecteur& X, const TVecteur& Y);
  // Number of parameters transferred (the kind's count; 3 for the second
  // form of mgEchelon).
  int NbreParam() const;
  // Estimates into p (the page's model parameter values) by name, and back.
  void GetParametres(TableauParam& p) const;
  void SetParametres(const TableauParam& p);
  // Same with the current values of the global parameters.
  void GetParamGlb() const;
  void SetParamGlb();
  // Reads the old document section "18 MAGNUM" from fichierTexte: the
  // section line has been read (ligneLue); count is the announced number
  // of lines.
  void load(int nombreLignes);

private:
  bool deuxiemeFormeEchelon_ = false;
  void estime(const TVecteur& X, const TVecteur& Y, int debut, int fin);
  // modeleOK and the estimates over points debut..fin (too few for the
  // kind: modeleOK false).
  void estimeSiAssez(const TVecteur& X, const TVecteur& Y, int debut, int fin);
};

// The templates of the graph window and of the parameters graph window
// (entries 1..4).
extern std::array<TmodeleGr, MaxModeles + 1> ModelesGr;
extern std::array<TmodeleGr, MaxModeles + 1> ModelesGrParam;

// Back to the start state (options at their defaults, templates emptied).
void RazModelesPredefinis();
