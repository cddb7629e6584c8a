// The logic of the two modelling dialogs of the parameters graph: the model
// choice ("Définition d'une modélisation": a typed line or a predefined
// kind, added to the models or replacing them) and the model display
// options ("Affichage modélisation": which models and parameters a model
// title shows and how), the latter shared with the variables graph window.
// The dialogs (analysis/ui/) load their controls from these classes and
// call them from their buttons.
#pragma once
#include <string>
#include <vector>

#include "modelling/modelespredefinis.h"

inline constexpr const char* captionChoixModeleGlb = "Définition d'une modélisation";
inline constexpr const char* captionOptionsAffModele = "Affichage modélisation";
inline constexpr int aideChoixModeleGlb = 42;
inline constexpr int aideSyntaxeModele = 49;

// Program-wide display options of a model title: the model with the
// numbers of its parameters, and the widening factor of the uncertainties.
extern bool AfficheCoeffElarg;

// The predefined kinds the parameters graph offers.
inline constexpr TgenreModeleGr GenresModeleGlb[] = {mgAffine,     mgParabolique, mgEchelon,
                                                     mgRadio,      mgPuissance,   mgPasseBas1,
                                                     mgPasseHaut1, mgPasseBande,  mgPasseBas2};

enum TongletChoixModele : std::uint8_t { ongletGlbManuel, ongletGlbPredefini };

class TchoixModeleGlb {
public:
  // ---- Public fields of the dialog ----
  TgenreModeleGr ModeleChoisi = mgAffine;
  bool EffaceModele = false;
  bool AppelMagnum = false;

  // ---- Controls ----
  TongletChoixModele onglet = ongletGlbPredefini;
  // "en dB": the Decibel option (filter gains in decibels), shown at
  // activation and stored by a predefined kind's add or replace; the kind
  // itself stays as chosen.
  bool decibel = false;
  std::string yEdit;              // the typed model line
  bool ajouteVisible = true;      // AjouteBtn
  std::string ajouteTexte;
  bool nouveauVisible = true;     // NouveauBtn
  std::string nouveauTexte;
  // After a refused line: the faulty part of the edit (0-based start, length).
  int selectionDebut = 0, selectionLongueur = 0;

  // FormActivate: the buttons, and the edit filled with the next model.
  void Activation();
  // PageControlChange.
  void ChangeOnglet(TongletChoixModele o);
  // A kind button.
  void ClicGenre(TgenreModeleGr g) { ModeleChoisi = g; }
  // AjouteBtnClick / NouveauBtnClick: false when the dialog stays open (a
  // typed line that does not compile: its message shown through
  // AfficheErreur, the faulty part selected).
  bool Ajoute();
  bool Nouveau();

private:
  bool compile(int numero);
};

// The display options of a model title.
class ToptionsAffModele {
public:
  bool isGlobal = false;
  // Check lists: names and checks, kept by position between uses.
  std::vector<std::string> params;
  std::vector<bool> paramsCoches;
  std::vector<std::string> modelesTextes;
  std::vector<bool> modelesCoches;
  bool paramVisible = false;   // ParamGB
  bool modeleVisible = false;  // ListeModeleGB
  bool modeleNum = false;      // ModeleNumCB
  bool coeffElarg = false;     // AffCoeffElargCB

  // FormActivate.
  void Activation();
  // OKBtnClick: the two options stored; Cancel stores nothing.
  void OK();
};
