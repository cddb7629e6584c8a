// Program-wide options that the numeric library and the document read.
// The shell gives them their values from the settings files and the locale
// at start-up; tests set them directly and call RazOptions() between cases.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TiniMemoire;

// Decimal separator of the numbers shown to the user (',' on a French
// system). Set by the shell from the locale; ',' at start. Numbers written
// for other programs always use '.' whatever this says.
extern char separateurDecimal;
// The separator the user chose in the options ("Séparateur décimal"): the
// system's, the point or the comma. Formulas then take that separator in
// their numbers; under the comma, function arguments are separated by ';'.
inline constexpr int separateurSysteme = 0;
inline constexpr int separateurPoint = 1;
inline constexpr int separateurVirgule = 2;
extern int choixSeparateurDecimal;
// The locale's separator, as the shell found it at start (',' at start).
extern char separateurDecimalSysteme;

// Number of significant digits of displayed values: 4 at start, held within
// precisionMin..precisionMax by the settings reader (see fixePrecision).
extern int precision;
inline constexpr int precisionDefaut = 4;
inline constexpr int precisionMin = 3;
inline constexpr int precisionMax = 15;
// Sets precision, held within precisionMin..precisionMax.
void fixePrecision(int n);

// Display and printing options of the settings.
extern std::string NomFonte;        // font of grids and memos
extern int TailleFonteImpr;         // font size of printed texts
extern int TailleFonteMemo;         // font size of memos (ini key TailleMemo)
extern bool Permute;                // rows and columns swapped in the grids
extern bool GrilleImpression;       // grid lines printed in tables
// What the options and print dialogs choose.
void FixeNomFonte(const std::string& nom);
void FixeGrilleImpression(bool oui);

// Import and acquisition options.
extern bool DataTrie;               // the data of a new table are already sorted
// "Sauver la config. de l'acquisition": a window that makes a new document
// marks the acquisition settings as to be kept with it (ModifConfigAcq).
extern bool SaveCfgAcq;
// The one way the acquisition and picture windows write their settings
// back into the user's settings file: the file as it is now, changed by
// ecrit, written at once (other sections kept), whatever SaveCfgAcq says.
// Nothing is written without a user file. False when nothing was written.
bool EcritReglagesAcquisition(const std::function<void(TiniMemoire&)>& ecrit);
extern std::string ProgrammeAcquisition;          // path of the acquisition program
// The acquisition program chosen in the menu.
void FixeProgrammeAcquisition(const std::string& chemin);
extern std::vector<std::string> ListeAcquisition; // sorted acquisition program paths
extern int largeurCar;              // two thirds of the line height: unit of column widths

// Origin of the document's data.
inline constexpr std::uint8_t acqFichier = 1;
inline constexpr std::uint8_t acqExterne = 2;
inline constexpr std::uint8_t acqPressePapier = 3;
inline constexpr std::uint8_t acqSon = 7;
extern std::uint8_t ModeAcquisition;

// Puts every option above back to its start-up value.
void RazOptions();
