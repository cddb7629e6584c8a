// The small plot of the board windows: up to four channels against one
// abscissa, their fixed buffers of 8193 samples, their scales and titles,
// the rolling trace, the band-limited oversampling of oscilloscope traces,
// and the channel settings of the "Arduino" section. The drawing is a list of
// shapes in pixels that the window paints with QPainter.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/tracesimple.h"

class TiniMemoire;

inline constexpr int TailleVecteurArduino = 8193;
inline constexpr int MaxIndexArduino = TailleVecteurArduino - 1;  // 8192
using TvecteurArduino = std::array<double, TailleVecteurArduino>;

inline constexpr const char* sectionArduino = "Arduino";
// Each board window keeps its channels (names, units, scales, conversions)
// in a section of its own: the slow acquisition in "Arduino", the others
// beside it.
inline constexpr const char* sectionVoiesOscillo = "ArduinoOscillo";
inline constexpr const char* sectionVoiesPoint = "ArduinoPoint";

// The port of a board window's settings ("Arduino" section).
struct TvoieCarte {
  std::string port;   // device name ("Port")
  long long com = 3;  // old numeric key ("Com"), kept for old files
  int baud;
  explicit TvoieCarte(int baudDefaut) : baud(baudDefaut) {}
  // Port and Com; each window reads the speed within its own range.
  void litVoie(const TiniMemoire& ini);
  // Port, Com and Baud.
  void ecritVoie(TiniMemoire& ini) const;
};

// Colours 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 5> couleurVoie = {0x000000, 0x0000FF, 0xFF0000, 0x000000, 0x008000};
inline constexpr std::uint32_t couleurGrise = 0xC0C0C0;
inline constexpr std::array<const char*, 5> nomVoieDefaut = {"t", "X", "Y", "Z", "W"};
inline constexpr std::array<const char*, 5> uniteVoieDefaut = {"s", "V", "V", "V", "V"};
inline constexpr std::array<double, 6> pasEchelle = {0.1, 0.2, 0.5, 1, 2, 5};

class TmondeArduino {
public:
  std::string conversion = "V*5.0/1024";
  int Fcoeff = 9;  // index in "0yzafpnµm kMGTPEZY": 9 = no prefix
  double a = 1, b = 0;
  double mini = 0, maxi = 0;
  bool grandeMarge = false;
  TvecteurArduino Valeur{}, ValeurNew{}, ValeurSinc{};
  std::string nom, unite;
  double deltaAxe = 0;
  int NbreChiffres = 3;
  double coeffDix = 1;
  double PointDebut = 0;
  double valeurC = 0;
  // A stored value × echelleValeurs + origineValeurs is the value in
  // `unite` (the oscilloscope keeps µs and shows s, and raw converter
  // values shown through their conversion): scales and labels are in
  // `unite`. valeursBrutes: the stored values are in no unit (a conversion
  // the axis cannot follow); the title is the name alone.
  double echelleValeurs = 1;
  double origineValeurs = 0;
  bool valeursBrutes = false;

  // a × x + b rounded to the nearest integer (halves to even); a value that
  // is not finite or far outside lands just outside any screen.
  int RealToWindow(double x) const;
  // A proper interval: both bounds finite and maxi above mini.
  bool echelleValide() const;
  void setDelta();
  std::string formatMonde(double x) const;
  std::string getTitre() const;
};

struct TdessinArduino {
  TlisteTrace formes;
};

// What the drawing needs of the font: the width of a text and the line
// height, in pixels.
struct TmesureTexteArduino {
  std::function<int(const std::string&)> largeur = [](const std::string& s) { return 7 * static_cast<int>(s.size()); };
  int hauteur = 14;
};

class TgrapheArduino {
public:
  TgrapheArduino();

  std::vector<TmondeArduino> monde;  // 0 = abscissa, 1..4 channels
  // The first lines of a table for the document: the executable's name, an
  // empty line, the names and the units of worlds 0..derniere (a tab after
  // each).
  std::vector<std::string> enTeteTransfert(const std::string& nomExe, int derniere) const;
  int mondeMax = 1;
  int indexRoll = 0;
  bool modePoint = false;
  int ordreSinc = 0;
  bool avecSinc = false;
  bool quadrillage = false;
  std::array<std::string, 4> commandeArduino{};  // 1..3 used
  std::array<std::string, 4> captionArduino{};

  int NbrePoints() const { return FNbrePoints; }
  void setNbrePoints(int n);
  int NbreSinc() const { return FNbreSinc; }
  int NbrePointsNew() const { return FNbrePointsNew; }
  void setNbrePointsNew(int n) { FNbrePointsNew = n < 0 ? 0 : (n > TailleVecteurArduino ? TailleVecteurArduino : n); }

  // Stores v at index i of channel k (displayed or new buffer); false and
  // nothing stored when the channel or the index lies outside the buffers.
  bool stocke(int k, int i, double v, bool nouveau);
  // Copies the new buffers into the displayed ones for channels 0..jusqua.
  void copieNouveau(int jusqua);

  // The whole drawing in a largeur × hauteur area; an empty list when
  // mondeMax is below 0 (nothing at all is painted).
  TdessinArduino DrawG(int largeur, int hauteur, const TmesureTexteArduino& mesure = {});

  // Oversamples channel m (and the abscissa) into ValeurSinc; ordreSinc is
  // brought within 2..12 first.
  void InterpoleSincOsc(int m);

  // The command buttons in "Arduino", the channels in sectionVoies (read
  // from "Arduino" while sectionVoies is not in the file).
  void litIni(const TiniMemoire& ini, const std::string& sectionVoies = sectionArduino);
  void ecritIni(TiniMemoire& ini, const std::string& sectionVoies = sectionArduino) const;

private:
  int FNbrePoints = 0;
  int FNbreSinc = 0;
  int FNbrePointsNew = 0;
  void traceRoll(int i, std::vector<std::vector<TpointEntier>>& traits) const;
};
