// The timed acquisition from a board: up to four channels against time
// measured by the PC (a monotonic clock) or sent by the board; triggered
// sweeps (rising or falling threshold on channel 1, or the Start button),
// free-running sweeps and the rolling display; the start and stop commands;
// the table handed to the document. The window feeds it the fields of each
// line and sends the commands it queues.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "acquisition/graphearduino.h"
#include "acquisition/lignesserie.h"

class TiniMemoire;

enum class TModeTemporel { mDeclenche, mRelaxe, mRoll };
enum class TTrigger { tMontant, tDescendant, tClavier };

// Origin code of a document made by the timed or point-by-point windows, and
// by the oscilloscope.
inline constexpr int acqArduino = 10;
inline constexpr int acqOscilloArduino = 11;

// The pause that lets the board take a stop command before the next start
// (three ticks of 55 ms), in milliseconds.
inline constexpr int DelaiRelanceMs = 165;

struct TreglagesTemporels : TvoieCarte {
  TreglagesTemporels() : TvoieCarte(9600) {}
  std::string startCommand, stopCommand;
  int dureeMax = 15;
  TModeTemporel modeTemps = TModeTemporel::mDeclenche;
  bool tempsArduino = false;
  TTrigger trigger = TTrigger::tMontant;
  bool monocoup = true;
  tTerminateur terminateur = tTerminateur::tLF;  // what a board waiting for a line needs

  void lit(const TiniMemoire& ini);
  void ecrit(TiniMemoire& ini) const;
};

class TsessionTemporelle {
public:
  // horloge: seconds of a monotonic clock.
  explicit TsessionTemporelle(std::function<double()> horloge = {});

  TreglagesTemporels reglages;
  TgrapheArduino graphe;

  // Commands waiting to be written to the port (bytes with their terminator).
  std::vector<std::string> aEnvoyer;

  bool tempsActif() const { return tempsActif_; }
  // A relaunch waits for finRelance (after DelaiRelanceMs); the toolbar is
  // disabled meanwhile.
  bool relanceEnCours() const { return relance_; }
  int indiceCourant() const { return indiceCourant_; }
  int NbreColonnes() const { return NbreColonnes_; }
  bool attenteTrigger() const { return attenteTrigger_; }
  bool premierAppel() const { return PremierAppel_; }
  // Traitements is offered after Stop when more than 16 points are there.
  bool transfertPossible() const { return !tempsActif_ && graphe.NbrePoints() > 16; }
  // The window must flush its port input (start, end of relaunch).
  bool prendVidage();

  double seuilTrigger = 0;
  // Track bar position 0..1023 (top = channel 1's maximum).
  void fixeSeuil(int position, int maximum = 1023);

  void demarre();
  void arrete();
  void raz();
  void finRelance();
  // One line's fields.
  void ligne(const std::vector<std::string>& champs);
  // Repaint preparation: mondeMax and the abscissa range.
  void prepareDessin();
  // A command button's text (k = 1..3) sent with the terminator.
  void envoieBouton(int k);

  // The table for the document: the executable's name, an empty line, names,
  // units, then the points ('.' decimal separator, tab after each value).
  std::vector<std::string> lignesTransfert(const std::string& nomExe) const;

private:
  std::function<double()> horloge_;
  bool tempsActif_ = false;
  bool relance_ = false;
  bool vidage_ = false;
  bool premiereLigne_ = false;
  bool PremierAppel_ = true;
  bool attenteTrigger_ = false;
  int indiceCourant_ = 0;
  int NbreColonnes_ = -1;
  double tZeroPC_ = 0;
  double tZeroArduino_ = 0;
  double precedent_ = 0;
  int mondeTransfert_ = -1;

  void envoie(const std::string& commande);
  void finBalayage();
  void completeBalayage();
  void arme();
  void compteBalayage(int n);
};
