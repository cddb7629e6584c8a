// The simulation box "Variable de contrôle" of the Expressions tab: the
// control variable of a simulation document (its name, unit, start, end,
// step and point count, even or geometric filling) shown and edited as
// texts, taken into the current page field by field, and applied to the
// pages. The Qt box shows these texts.
#pragma once
#include <functional>
#include <string>

class TfeuilleCalcul;

inline constexpr const char* messageUniteNonReconnue = "Unité non reconnue vous confirmez ?";
inline constexpr int contexteAideUnite = 67;
inline constexpr int NmesSimulationMin = 16;

class TboiteSimulation {
public:
  explicit TboiteSimulation(TfeuilleCalcul& f) : feuille(f) {}
  TfeuilleCalcul& feuille;

  // Texts of the box.
  std::string NomEdit, UniteEdit, MiniEdit, MaxiEdit, DeltaEdit, NmesEdit = "512";
  std::string DeltaLabel = "Delta", FreqEchLabel;
  bool LogBox = false;                // "Remplissage exponentiel"
  bool PagesIndependantesCB = false;  // "Pages indépendantes"
  bool visible = false;
  bool DeltaEditActif = true;
  bool MajNmes = false;
  int oldNmes = 0;

  // The sheet's compile, called by AppliqueSimulation when the sheet is
  // pending too (installed by the window's core).
  std::function<void()> compileFeuille;

  enum class Tchamp { aucun, mini, maxi, delta, nmes };

  void InitSimulation();
  void AfficheSimulation();
  // An edit of the box (pending).
  void SimulationChange();
  // One edited field into the current page; false when its text does not parse.
  bool ValideSimulation(Tchamp champ);
  // The box applied to the pages and the pages recomputed.
  void AppliqueSimulation();
  // The up-down button of the point count.
  void Spin(bool haut);
  // Leaving the name field: false (message shown) when the name is refused.
  bool ValideNom();
  // Leaving the unit field: false when the user does not confirm an
  // unknown unit.
  bool ValideUnite();
};
