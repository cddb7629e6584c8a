// Point-by-point acquisition from a board: the current values of each line
// shown live, a point stored on request with a typed abscissa or the point
// number, the "?" request of every second, the table for the document.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/graphearduino.h"

class TiniMemoire;

enum class TmodeAcq { aClavier, aBarre };

class TsessionPoint : public TvoieCarte {
public:
  TsessionPoint();

  TmodeAcq modeAcq = TmodeAcq::aClavier;
  bool avecDemande = true;
  std::string nomClavier = "X", uniteClavier;
  double miniClavier = 0, maxiClavier = 5;

  TgrapheArduino graphe;

  void lit(const TiniMemoire& ini);
  void ecrit(TiniMemoire& ini) const;
  // Channel 0 after the settings: the typed quantity, or the point number.
  void fixeAbscisse();

  int indiceCourant() const { return indiceCourant_; }
  int NbreColonnes() const { return NbreColonnes_; }
  // What the channel boxes show (k = 0..4); empty for a hidden box.
  const std::array<std::string, 5>& libelles() const { return libelles_; }
  bool lignesRecues() const { return recue_; }
  bool acquisitionPermise() const { return acquisitionPermise_; }
  bool transfertPermis() const { return transfertPermis_; }

  // A line's fields; clavier: the number in the keyboard field, if any.
  void ligne(const std::vector<std::string>& champs, std::optional<double> clavier);
  // Stores a point; false when the buffers are full.
  bool acquiert(std::optional<double> clavier);
  void raz();

  std::vector<std::string> lignesTransfert(const std::string& nomExe) const;

private:
  int indiceCourant_ = 0;
  int NbreColonnes_ = 0;
  bool recue_ = false;
  bool acquisitionPermise_ = true;
  bool transfertPermis_ = true;
  std::array<std::string, 5> libelles_{};
  void libelleAbscisse();
};
