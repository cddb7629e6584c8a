/*
 * Holds the display, printing and acquisition options as plain globals with their start-up values.
 * RazOptions puts them all back and is registered with the core's common reset while the program
 * loads. The setters change memory only; EcritReglagesAcquisition is the one function here that
 * edits the user's settings file.
 */
#include "numeric/options.h"

#include <algorithm>
#include "numeric/dossiers.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"

// RazOptions repeats these start-up values, so a default changed here must be changed there too.
char separateurDecimal = ',';
int choixSeparateurDecimal = separateurSysteme;
char separateurDecimalSysteme = ',';
int precision = precisionDefaut;
std::string NomFonte = "Segoe UI";
int TailleFonteImpr = 10;
int TailleFonteMemo = 12;
bool Permute = false;
bool GrilleImpression = true;
bool DataTrie = false;
bool SaveCfgAcq = true;
std::string ProgrammeAcquisition;
std::vector<std::string> ListeAcquisition;
int largeurCar = 8;
std::uint8_t ModeAcquisition = acqFichier;

void fixePrecision(int n) {
  // A value out of range moves to the nearest bound: 20 gives 15, 1 gives 3.
  precision = std::clamp(n, precisionMin, precisionMax);
}

void RazOptions() {
  separateurDecimal = ',';
  choixSeparateurDecimal = separateurSysteme;
  separateurDecimalSysteme = ',';
  precision = precisionDefaut;
  NomFonte = "Segoe UI";
  TailleFonteImpr = 10;
  TailleFonteMemo = 12;
  Permute = false;
  GrilleImpression = true;
  DataTrie = false;
  SaveCfgAcq = true;
  ProgrammeAcquisition.clear();
  ListeAcquisition.clear();
  largeurCar = 8;
  ModeAcquisition = acqFichier;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Initialised for the registration alone; nothing reads the constant.
[[maybe_unused]] const bool razEnregistreOptions = EnregistreRaz(RazOptions);
}  // namespace

void FixeNomFonte(const std::string& nom) { NomFonte = nom; }
void FixeGrilleImpression(bool oui) { GrilleImpression = oui; }
bool EcritReglagesAcquisition(const std::function<void(TiniMemoire&)>& ecrit) {
  if (FichierIniUtilisateur.empty()) return false;
  return TiniFichier(FichierIniUtilisateur).Modifie([&](TiniMemoire& ini) {
    ecrit(ini);
    return true;
  });
}

void FixeProgrammeAcquisition(const std::string& chemin) { ProgrammeAcquisition = chemin; }
