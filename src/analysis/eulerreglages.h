// What the Euler-method fitting window keeps inside a document: the model
// text, the graph's ordinate slots and worlds, the graph options, the
// program-wide display settings it carries, and the window's placement. The
// settings are a plain struct; four routines write and read it in the text
// document (".kw3", '&' sub-sections X, Y, FENETRE, MODELE) and in the XML
// document (".kxml", children COORD, OPTIONS, MODELE of the element EULER).
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "docfiles/configfenetres.h"
#include "numeric/enumerations.h"

class TecrivainKw3;
class TlecteurKw3;

// Scale settings of one world.
struct TmondeEuler {
  int graduation = 0;  // Tgraduation
  bool zeroInclus = true;
  bool axeInverse = false;
  bool operator==(const TmondeEuler&) const = default;
};

inline constexpr int NbreMondesEuler = 4;  // worlds 0..3

struct TreglagesEuler {
  TListeY ordonnees;                                   // 1..6 (names, look, world)
  int nbreOrdonnee = 1;                                // slots written in XML
  std::array<TmondeEuler, NbreMondesEuler> mondes;
  TsetOptionGraphe optionGraphe;
  TsetOptionModele optionModele;
  // Program-wide display settings carried by the window's XML element.
  bool traceIncertitude = false, vitesseImposee = false;
  int reperePage = 0;
  // Read from XML only (older writers).
  bool superposePage = false, useDefaut = false;
  double miniTemps = 0, maxiTemps = 0;
  // Placement: written when each window keeps its own (arrangement 4).
  bool avecPlacement = false;
  int etatFenetre = 0;  // 0 normal, 1 minimised, 2 maximised
  int haut = 0, gauche = 0, largeur = 0, hauteur = 0;
  // Model text: written when the memo holds one; read back whenever present.
  bool avecModele = false;
  std::vector<std::string> modele;
  // What the user set: the number of steps (0: not stored) and the values
  // of the parameters and initial values, by name.
  int nbrePas = 0;
  std::vector<std::pair<std::string, double>> parametres;

  bool operator==(const TreglagesEuler&) const = default;
};

// Longest model text read back (lines).
inline constexpr int MaxLignesModeleEuler = 10000;

// Text document: the sub-sections "X" and "Y" (slot 1's names), "FENETRE"
// (with a placement), "MODELE" (with a model), "PAS" (the number of steps)
// and "PARAMETRES" (a name line and a value line per parameter).
void EcritReglagesEuler(TecrivainKw3& f, const TreglagesEuler& r);
// Entered with the first line after the section line in f.ligneLue; reads
// the sub-sections while the line begins with '&' and returns with the
// first other line in f.ligneLue. "PAS" and "PARAMETRES" are known by their
// keyword; another sub-section's kind is the last of "X", "Y", "FENETRE",
// "MODELE" its line contains; an unknown one is skipped.
// ELectureKw3 on a file cut short.
void LitReglagesEuler(TlecteurKw3& f, TreglagesEuler& r);

void EcritReglagesEulerXML(pugi::xml_node element, const TreglagesEuler& r);
// Reads the children of element; unknown elements ("INVERSE" too) are
// ignored; values out of range leave the setting as it was.
void LitReglagesEulerXML(pugi::xml_node element, TreglagesEuler& r);
