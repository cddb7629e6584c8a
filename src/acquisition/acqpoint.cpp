/*
 * Shows every received line live and stores a point only on request. ligne puts the fields into
 * the current value of each channel and rebuilds the labels; acquiert then copies those current
 * values into the buffers at indiceCourant_ and moves on, so a line has to arrive before a point
 * has any channel value. Channel 0 holds either a typed quantity or the point number, according to
 * modeAcq, and fixeAbscisse must be called again when that choice or its settings change.
 */
#include "acquisition/acqpoint.h"

#include <algorithm>
#include <cmath>

#include "acquisition/lignesserie.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

TsessionPoint::TsessionPoint() : TvoieCarte(9600) {
  graphe.modePoint = true;
  // No channel is drawn until a line tells how many columns there are.
  graphe.mondeMax = 0;
  fixeAbscisse();
}

void TsessionPoint::lit(const TiniMemoire& ini) {
  litVoie(ini);
  baud = VitesseValide(ini.ReadInteger(sectionArduino, "Baud", 9600));
  modeAcq = ini.ReadIntegerBorne(sectionArduino, "ModeAcq", 0, 0, 1) == 1 ? TmodeAcq::aBarre : TmodeAcq::aClavier;
  avecDemande = ini.ReadBool(sectionArduino, "AvecDemande", true);
  nomClavier = ini.ReadString(sectionArduino, "NomCl", "X");
  uniteClavier = ini.ReadString(sectionArduino, "UnitCl", "");
  miniClavier = LitFloatIni(ini, sectionArduino, "MiniCl", 0);
  maxiClavier = LitFloatIni(ini, sectionArduino, "MaxiCl", 5);
  graphe.litIni(ini, sectionVoiesPoint);
  // Comes after the reading of the mode and of the keyboard quantity, since channel 0 is filled
  // from them.
  fixeAbscisse();
}

void TsessionPoint::ecrit(TiniMemoire& ini) const {
  ecritVoie(ini);
  ini.WriteInteger(sectionArduino, "ModeAcq", modeAcq == TmodeAcq::aBarre ? 1 : 0);
  ini.WriteBool(sectionArduino, "AvecDemande", avecDemande);
  ini.WriteString(sectionArduino, "NomCl", nomClavier);
  ini.WriteString(sectionArduino, "UnitCl", uniteClavier);
  ini.WriteFloat(sectionArduino, "MiniCl", miniClavier);
  ini.WriteFloat(sectionArduino, "MaxiCl", maxiClavier);
  graphe.ecritIni(ini, sectionVoiesPoint);
}

// The typed quantity brings its own name, unit and bounds; the point number gets a fixed axis from
// 0 to 32.
void TsessionPoint::fixeAbscisse() {
  TmondeArduino& m = graphe.monde[0];
  if (modeAcq == TmodeAcq::aClavier) {
    m.mini = miniClavier;
    m.maxi = maxiClavier;
    m.nom = nomClavier;
    m.unite = uniteClavier;
  } else {
    m.mini = 0;
    m.maxi = 32;
    m.nom = "k";
    m.unite.clear();
  }
}

void TsessionPoint::libelleAbscisse() {
  if (modeAcq == TmodeAcq::aClavier)
    libelles_[0] = nomClavier + "=" + FormatValeur3(graphe.monde[0].valeurC) + " " + uniteClavier;
  else
    libelles_[0] = "n°=" + std::to_string(indiceCourant_);
}

// Fields beyond the fourth are ignored and an empty line changes nothing. Field k - 1 goes to
// channel k, as channel 0 is the abscissa, for which the point number stands in when nothing was
// typed.
void TsessionPoint::ligne(const std::vector<std::string>& champs, std::optional<double> clavier) {
  if (champs.empty()) return;
  recue_ = true;
  NbreColonnes_ = std::min(static_cast<int>(champs.size()), 4);
  for (int k = 1; k <= NbreColonnes_; ++k)
    graphe.monde[static_cast<std::size_t>(k)].valeurC = StrToReel(champs[static_cast<std::size_t>(k - 1)]);
  if (modeAcq == TmodeAcq::aClavier)
    graphe.monde[0].valeurC = clavier ? *clavier : indiceCourant_;
  else
    graphe.monde[0].valeurC = indiceCourant_;
  libelleAbscisse();
  // Six stored points are needed. acquiert tests > 4 because it does so before counting its own
  // point: storing the sixth starts from 5 and allows the transfer, and the next line finds 6 > 5.
  transfertPermis_ = indiceCourant_ > 5;
  graphe.setNbrePoints(indiceCourant_);
  acquisitionPermise_ = indiceCourant_ < MaxIndexArduino;
  for (int k = 1; k <= 4; ++k) {
    std::string& libelle = libelles_[static_cast<std::size_t>(k)];
    // Only the channels of this line are shown.
    if (k > NbreColonnes_) {
      libelle.clear();
      continue;
    }
    const TmondeArduino& m = graphe.monde[static_cast<std::size_t>(k)];
    // The field as received, unrounded; a number in the user's separator
    // (the board writes '.').
    std::string v = champs[static_cast<std::size_t>(k - 1)];
    // A field whose value is not finite is shown exactly as received.
    if (std::isfinite(m.valeurC)) std::replace(v.begin(), v.end(), '.', separateurDecimal);
    libelle = m.nom + "=" + v + " " + m.unite;
  }
  graphe.mondeMax = NbreColonnes_;
}

// Stores the values left by the last line. The typed abscissa is taken afresh, as it may have
// changed since that line came in.
bool TsessionPoint::acquiert(std::optional<double> clavier) {
  // Keeps the index inside the buffers; the refusal comes before anything is modified.
  if (indiceCourant_ >= TailleVecteurArduino) return false;
  graphe.indexRoll = 0;
  acquisitionPermise_ = indiceCourant_ < MaxIndexArduino;
  transfertPermis_ = indiceCourant_ > 4;
  if (modeAcq == TmodeAcq::aClavier) graphe.monde[0].valeurC = clavier ? *clavier : indiceCourant_;
  for (int k = 0; k <= NbreColonnes_; ++k)
    graphe.stocke(k, indiceCourant_, graphe.monde[static_cast<std::size_t>(k)].valeurC, false);
  ++indiceCourant_;
  graphe.setNbrePoints(indiceCourant_);
  return true;
}

// The column count and the current values are kept, so the live display goes on and a new point
// can be stored at once.
void TsessionPoint::raz() {
  graphe.setNbrePoints(0);
  graphe.setNbrePointsNew(0);
  indiceCourant_ = 0;
}

// One row for each stored point: the abscissa, then as many channels as the last line received
// had, with a tab after every value.
std::vector<std::string> TsessionPoint::lignesTransfert(const std::string& nomExe) const {
  std::vector<std::string> l = graphe.enTeteTransfert(nomExe, NbreColonnes_);
  for (int j = 0; j < std::min(graphe.NbrePoints(), TailleVecteurArduino); ++j) {
    std::string s;
    for (int k = 0; k <= NbreColonnes_; ++k) s += FloatToStrPoint(graphe.monde[static_cast<std::size_t>(k)].Valeur[static_cast<std::size_t>(j)]) + "\t";
    l.push_back(std::move(s));
  }
  return l;
}
