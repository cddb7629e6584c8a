// The sound inputs offered for a recording: the system's inputs, then the
// monitors of its outputs (what the computer plays, recorded as it plays),
// each with its label, and the source chosen, kept while the list changes
// (a device plugged or pulled, an output added while the window is open).
#pragma once
#include <string>
#include <vector>

struct TsourceSon {
  std::string id;           // the device's identifier for the sound server
  std::string description;  // as the server names it
  bool moniteur = false;    // the monitor of an output
  bool operator==(const TsourceSon&) const = default;
};

class TlisteSourcesSon {
public:
  // The sources found now, inputs and monitors mixed, and the id of the
  // default input (empty: none). Inputs come first, then monitors, each in
  // the order given; an id met twice is kept once. The choice is the source
  // the user last chose when it is there (it comes back with its device);
  // else the source chosen before, still there; else the default input;
  // else the first. True when the list shown or the choice changed.
  bool Met(const std::vector<TsourceSon>& sources, const std::string& defaut);
  const std::vector<TsourceSon>& Sources() const { return sources_; }
  int Nombre() const { return static_cast<int>(sources_.size()); }
  // The label shown for source i: an input's description; a monitor's
  // "Son joué par <output>".
  std::string Libelle(int i) const;
  // The user's choice of source i (out of range: nothing changes).
  void Choisit(int i);
  // Index of the chosen source (-1: none) and its id (empty: none).
  int Choix() const { return choix_; }
  std::string IdChoisi() const;

private:
  std::vector<TsourceSon> sources_;
  int choix_ = -1;
  std::string voulue_;  // the id the user chose last
};

// The label of a monitor from the server's description ("Monitor of X",
// "Moniteur de X" or X alone give "Son joué par X").
std::string LibelleMoniteur(const std::string& description);
