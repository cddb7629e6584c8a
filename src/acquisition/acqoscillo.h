// The board oscilloscope: the PC sends the sampling period, the channel
// count, the synchro and the threshold, then "Start"; the board answers one
// sweep of N lines "time,value[,value]" (time in µs, converter units). The
// session keeps which settings the board already has, builds each sweep with
// the board's first-point habits, restarts on a setting change, and makes
// the table for the document with each channel converted by its formula in V.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "acquisition/graphearduino.h"
#include "acquisition/lignesserie.h"

class TiniMemoire;

enum class tResolution { r8bits, r10bits, r12bits, r14bits };
inline constexpr std::array<int, 4> pleineEchelle = {255, 1023, 4095, 16383};
inline constexpr std::array<const char*, 13> listeFech = {"100 kHz", "50 kHz", "20 Khz", "10 kHz", "5 kHz",
                                                          "2 kHz",   "1 kHz",  "500 Hz", "200 Hz", "100 Hz",
                                                          "50 Hz",   "20 Hz",  "10 Hz"};
inline constexpr std::array<int, 4> pointsOscillo = {256, 512, 1024, 2048};

// Sampling period in µs of a rate text ("20 Khz" gives 50).
int PeriodeEchantillon(const std::string& texte);

// A conversion formula in V applied to a raw value: the formula is read by
// the program's number-expression reader with V replaced by the value.
class TconversionV {
public:
  // False with a French message when the formula cannot be read (tried with
  // V = 1).
  bool fixe(const std::string& formule, std::string& erreur);
  bool vide() const { return formule_.empty(); }
  // The converted value; the raw value when the evaluation fails.
  double valeur(double v) const;
  // The formula is an increasing straight line over 0..plein: converted =
  // raw × pente + origine (checked at 0, a quarter, half and full scale).
  bool affine(double plein, double& pente, double& origine) const;

private:
  std::string formule_;
};

class TsessionOscillo : public TvoieCarte {
public:
  TsessionOscillo();

  // Settings ("Arduino" section).
  int NbrePointsArduino = 300;
  int seuilPosition = 512;   // track bar position
  int synchro = 0;           // 0 free-running, 1 rising, 2 falling
  int NbreVoies = 2;
  bool monocoup = true;
  tResolution resolution = tResolution::r10bits;
  int fech = 5;              // item of listeFech

  TgrapheArduino graphe;
  // Commands waiting (each sent with LF, then a 25 ms pause).
  std::vector<std::string> aEnvoyer;

  void lit(const TiniMemoire& ini);
  void ecrit(TiniMemoire& ini) const;

  int periode() const { return PeriodeEchantillon(listeFech[static_cast<std::size_t>(fech)]); }
  // Duration of a sweep in µs.
  double dureeBalayage() const { return static_cast<double>(periode()) * NbrePointsArduino; }
  int maxiSeuil() const { return pleineEchelle[static_cast<std::size_t>(resolution)]; }
  bool lectureEnCours() const { return lectureEnCours_; }
  bool arretEnCours() const { return arret_; }
  int NbrePointsCourant() const { return NbrePointsCourant_; }
  // Traitements enabled (a complete sweep was received).
  bool balayageComplet() const { return complet_; }
  // Sweeps completed since the window was made.
  int balayages() const { return balayages_; }
  // The window must flush its port input.
  bool prendVidage();

  // Port (re)opened: every setting is sent again at the next start.
  void portOuvert();
  void demarre();
  // Stop: "Stop" sent; a running sweep is left after DelaiRelanceMs
  // (finArret), lines meanwhile are dropped.
  void arrete();
  void finArret();
  // Setting changes: marked for the next start, or a restart now.
  void changeFech(int item);
  void changeSynchro(int s);
  void changeSeuil(int position);
  void changeVoies(int n);
  // The sweep's duration on the abscissa; each channel's axis graduated and
  // titled in its converted quantity when its formula allows (see
  // TconversionV::affine), in raw converter values titled by the name alone
  // otherwise.
  void prepareAxes();

  void ligne(const std::vector<std::string>& champs);

  // The table for the document; false with a French message when a
  // formula cannot be read (nothing is handed over then).
  bool lignesTransfert(const std::string& nomExe, std::vector<std::string>& lignes, std::string& erreur);

private:
  bool FechOK_ = false, NvoiesOK_ = false, synchroOK_ = false, seuilOK_ = false;
  bool lectureEnCours_ = false;
  bool arret_ = false;
  bool relance_ = false;
  bool vidage_ = false;
  bool complet_ = false;
  int NbrePointsCourant_ = 0;
  int balayages_ = 0;

  void envoie(const std::string& c) { aEnvoyer.push_back(EncodeCommandeOscillo(c)); }
  void relance();
  void point(int i, const std::array<double, 3>& v);
};
