// What the model definition dialog ("Définition d'une modélisation") does,
// without its widgets: the next model of the graph window is typed (a
// function or a differential equation of order 1 or 2) or picked among the
// predefined kinds; it is added to the models or replaces them all, and is
// drawn against one of the graph's ordinate slots.
//
// The dialog sets the fields from its controls, calls the handlers below
// and shows what the fields say. The model being defined is
// modeles[NbreModele + 1] (the dialog is opened only while fewer than four
// models exist).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "modelling/modelespredefinis.h"

// Tabs of the dialog.
enum TongletModele : int { ongletManuel, ongletClassiques, ongletFiltres, ongletOscillations, ongletSpeciales };
inline constexpr int NbreOngletsModele = 5;
// Items of "Type de modélisation".
enum TgenreSaisie : int { saisieFonction, saisieDiff1, saisieDiff2 };

// One button of a kind: its tab, caption and hint.
struct TboutonModele {
  TongletModele onglet;
  const char* titre;
  TgenreModeleGr genre;
  const char* aide;
};
// The buttons in tab order.
extern const std::vector<TboutonModele> BoutonsModele;

class TchoixModele {
public:
  // ---- Set by the caller before showing ----
  bool AppelMagnum = false;
  TListeY coordonnee;  // copy of the graph's ordinate slots
  // Quantities of the slots (127 when not a column quantity), set by Active.
  std::array<int, 7> codeX{}, codeY{};
  TongletModele onglet = ongletClassiques;

  // ---- Results ----
  TgenreModeleGr ModeleChoisi = mgAffine;
  bool EffaceModele = false;
  int coordIndex = 0;  // CoordRG's item (slot = item + 1)

  // ---- Controls (the dialog mirrors them) ----
  TgenreSaisie genreSaisie = saisieFonction;
  std::string texte;  // yEdit: header "=" expression
  bool decibelCoche = false, cosinusCoche = true;
  int qualiteIndex = 1;  // 0 = m, 1 = Q
  // Pressed button of each tab (mgManuel: none).
  std::array<TgenreModeleGr, NbreOngletsModele> presse{mgManuel, mgAffine, mgPasseBande, mgSinus, mgManuel};
  bool ajouteVisible = false, nouveauVisible = true;
  std::string ajouteTitre, nouveauTitre;
  bool deriveeVisible = false;
  std::string deriveeTexte;
  bool coordVisible = false;
  std::vector<std::string> coordItems;
  // After a compile error: the faulty part of texte (0-based characters).
  int selectionDebut = 0, selectionLongueur = 0;

  // ---- Handlers ----
  void Active();                          // FormActivate
  void ChangeGenre(TgenreSaisie g);       // GenreModeleRGClick
  void ChangeOnglet(TongletModele o);     // PageControlChange
  void ClicBouton(TgenreModeleGr g);      // ModeleBtnClick
  // ModeleBtnDblClick: choose and replace; true when the dialog closes.
  bool DoubleClicBouton(TgenreModeleGr g);
  void ChoisitCoord(int item);            // CoordRGClick
  void MajEnTete();
  // AjouteBtnClick / NouveauBtnClick: true when the dialog closes with OK;
  // false when the typed equation does not compile (error shown, texte's
  // faulty part in selectionDebut/Longueur, models unchanged).
  bool Ajoute();
  bool Remplace();

  // The model being defined (modeles[NbreModele + 1], nullptr when four exist).
  static Tmodele* ModeleDefini();
  // Number of the ordinate slot chosen (1..6).
  int SlotChoisi() const { return coordIndex + 1; }

private:
  bool valide(bool efface);
  bool compileSaisie(bool efface);
};
