// What the Euler-method fitting window keeps inside a document: the model
// text, the graph's COORD section (slots, worlds, graph options and the
// program-wide display settings it carries), and the window's placement.
// The settings are a plain struct; four routines write and read it in the
// text document (".kw3", '&' sub-sections X, Y, FENETRE, MODELE) and in the
// XML document (".kxml", children COORD, OPTIONS, MODELE of the element
// EULER; COORD and OPTIONS through graph/coordonneesxml.h).
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "docfiles/champsdocument.h"
#include "docfiles/configfenetres.h"
#include "graph/coordonneesxml.h"
#include "numeric/enumerations.h"

class TecrivainKw3;
class TlecteurKw3;

inline constexpr int NbreMondesEuler = 4;  // worlds 0..3
// The window's COORD section: INVERSE that of the slot's rank, not read back.
inline constexpr TformeCoord formeCoordEuler{NbreMondesEuler - 1, false};

// The graph's slots, worlds and options (the COORD section), the window's
// own model (its text, written when the memo holds one and read back
// whenever present; the steps and parameters the user set: a field of the
// document, docfiles/champsdocument.h), and its placement.
struct TreglagesEuler : TsectionCoord, TmodeleEuler {
  // Placement: written when each window keeps its own (arrangement 4).
  bool avecPlacement = false;
  int etatFenetre = 0;  // 0 normal, 1 minimised, 2 maximised
  int haut = 0, gauche = 0, largeur = 0, hauteur = 0;

  bool operator==(const TreglagesEuler&) const = default;
};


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
