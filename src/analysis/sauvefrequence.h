// Saving a frequency and an amplitude of the Fourier window as constants of
// the current page ("Sauvegarde de la fréquence courante"): what the dialog
// shows when it opens and what its OK does.
#pragma once
#include <array>
#include <string>

class Tgrandeur;

inline constexpr const char* messageNomVide = "Nom vide";

struct TsauveFrequence {
  std::array<std::string, 2> nom;      // 0 the frequency, 1 the amplitude
  std::array<std::string, 2> signif;   // meanings
  std::array<bool, 2> coche{};         // saved
  std::array<double, 2> valeur{};
  std::array<Tgrandeur*, 2> grandeur{};  // whose unit and format apply
};

// The constants saved before (marked isCurseur with that optionCurseurF)
// give names and meanings; an empty name becomes the quantity's followed by
// "0"; without any, the frequency is checked.
TsauveFrequence PrepareSauveFrequence(double f, double a, Tgrandeur* frequence, Tgrandeur* amplitude);

// Each checked item: the constant of that name (made when missing, marked
// and given the meaning and the unit) takes the value on the current page.
// A name that cannot be made shows "Nom vide": false, echec its item.
bool AppliqueSauveFrequence(const TsauveFrequence& s, int& echec);
