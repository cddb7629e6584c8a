// Peaks of the Fourier window's spectra: the search over an amplitude
// spectrum, the peaks table and the harmonics table texts, and the two CSV
// files the window saves (the peaks, the whole spectrum).
#pragma once
#include <string>
#include <vector>

#include "numeric/pics.h"
#include "numeric/vecteur.h"

class Tgrandeur;
class TgrapheKor;

// A table of texts, cell (colonne, ligne); reading outside gives "".
class TtableauTexte {
public:
  void dimensionne(int colonnes, int lignes);
  int colonnes() const { return static_cast<int>(cellules_.size()); }
  int lignes() const { return lignes_; }
  // Grows the table when needed.
  void ecrit(int colonne, int ligne, const std::string& texte);
  const std::string& lit(int colonne, int ligne) const;
  // At least n rows (cells kept).
  void auMoinsLignes(int n);
  void vide() { dimensionne(0, 0); }

private:
  std::vector<std::vector<std::string>> cellules_;
  int lignes_ = 0;
};

// Peak search over a[0..n-1] (frequencies f): the bins above PrecisionFFT
// times the fundamental's amplitude, from an eighth of the fundamental's
// bin on; every such bin when tousAuDessus (a span of a whole number of
// periods with the rectangle window; close ones are merged, Nettoie with
// fMax), else every local maximum, as the curve shows it. More than 128
// keep the 128 highest. The list ends in increasing frequency.
void ChercheRaies(TlistePic& liste, const TVecteur& a, const TVecteur& f, int n, double fMax,
                  bool tousAuDessus);

// Display power of ten of the frequencies: 3 floor(log10(fDerniere)/3), 0
// when that is not a number.
int PuissanceFrequence(double fDerniere);

// Fills the column pair 2 rang, 2 rang + 1 of the peaks table: names, units,
// the DC line and one line per peak of liste (in its order). The frequency
// values are shown with the power puissF of the frequency quantity, the
// amplitudes with the quantity's own display power.
void RemplitTableauRaies(TtableauTexte& t, int rang, const TlistePic& liste, double continu,
                         Tgrandeur& frequence, Tgrandeur& grandeur, int puissF);

// Text of a peak's label: the period (1/f with the sort quantity's value and
// unit) below 1, else the frequency with the frequency quantity's.
std::string TexteRaie(double f, Tgrandeur* tri, Tgrandeur* frequence);

// Writes the nbreAff strongest peaks of liste, in increasing frequency:
// "f,a", "Hz,", then "frequency,height" per line; '.' decimals, LF line
// ends, through a temporary file renamed over nom. On failure, a French
// message through AfficheErreur and false (an older file is left whole).
bool EcritCSVRaies(const TlistePic& liste, const std::string& nom);

// The spectra of the graph as CSV: with superpose false one file (frequency
// then every curve's ordinate, over the drawn range of the first curve);
// with superpose true one file per curve, curve i > 0 named with i inserted
// before the last four characters of nom. Same form and safety as above.
bool EcritCSVSpectre(const TgrapheKor& g, bool superpose, const std::string& nom);
// The name of the file of curve i of a superposed save.
std::string NomFichierCourbe(const std::string& nom, int i);
