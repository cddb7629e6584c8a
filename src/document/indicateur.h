// Coloured acid-base indicators: the colour an indicator shows at a given
// pH (its acid and base colours mixed in hue-luminance-saturation space, on
// the 0..240 scale), the list of known indicators kept by the indicator
// editor, and the file indicateur.ini that holds them.
//
// Colours are 0x00BBGGRR values (red in the low byte).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "numeric/inimemoire.h"
#include "numeric/latexcar.h"

// ---- The indicator ---------------------------------------------------------------------------

class Tindicateur {
public:
  // "BBT", pKa 7, dpka 1, base yellow, acid blue.
  Tindicateur();

  TCouleur couleurBase() const { return FcouleurBase; }
  TCouleur couleurAcide() const { return FcouleurAcide; }
  void setCouleurBase(TCouleur c);
  void setCouleurAcide(TCouleur c);
  bool incolore() const { return Fincolore; }
  bool AcideBaseIncolore() const { return FincoloreA || FincoloreB; }

  // Colour at pH ph; sets incolore.
  TCouleur couleurph(double ph);
  // nom := section; the four keys with their defaults.
  void charge(const TiniMemoire& ini, const std::string& section);
  // The four keys in the section named nom.
  void sauve(TiniMemoire& ini) const;

  TCouleur FcouleurBase = 0;
  TCouleur FcouleurAcide = 0;
  bool FincoloreA = false, FincoloreB = false;
  bool Fincolore = false;
  int Ha = 0, Sa = 0, La = 0;
  int Hb = 0, Sb = 0, Lb = 0;
  std::string nom;
  double pKa = 7;
  double dpka = 1;

private:
  void rapprocheTeintes();
};

// Saturation below 16 and luminance above 200.
bool CouleurIncolore(int saturation, int luminance);

// ---- The list of the indicator editor -----------------------------------------------------------

inline constexpr int NbreIndicateursStandard = 11;

class TlisteIndicateurs {
public:
  // The program's file, then the user's.
  std::string nomIni, nomIniBis;
  std::vector<std::unique_ptr<Tindicateur>> indicateurs;

  // Paths from the program and user folders, then Initialise.
  void InitialiseDossiers();
  // Reads nomIni then nomIniBis (an indicator whose name is already in the
  // list is dropped); the built-in indicators when the list stays empty.
  void Initialise();
  // Adds the sections of one file; false when the file does not exist.
  bool ChargeFichier(const std::string& nomFichier);
  void AjouteStandard();
  // A new indicator with the default values, appended.
  Tindicateur* Ajoute();
  // Writes every indicator into the file nom (its other sections stay);
  // false on failure.
  bool ecritFichierIndic(const std::string& nom) const;
  // nomIni, else nomIniBis; false when both fail.
  bool Sauve() const;
  // Empties the list, adds the built-in indicators and saves. The pages
  // that showed a removed indicator lose it.
  bool RaZ();
  // Empties the list; pages pointing to its indicators lose them.
  void Vide();

  int Count() const { return static_cast<int>(indicateurs.size()); }
  Tindicateur* Item(int i) const;
  // Position of the indicator in the list, -1 when absent.
  int IndexOf(const Tindicateur* ind) const;
  Tindicateur* Cherche(const std::string& nom) const;
};

// The list used by the editor and by the document readers and writers
// (position of a page's indicator).
extern TlisteIndicateurs listeIndicateurs;
// Empties the list and its paths (tests).
void RazIndicateurs();
