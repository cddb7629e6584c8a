// The COORD element of the XML document: one ordinate slot of a graph (the
// quantities it draws, its line, colour, marker, trace and world) with the
// scale of that world. The variables graph window, the parameters graph and
// the Euler window write and read their slots through these two routines.
//
// The COORD section: a graph's slots, the scales of its worlds and the
// options written beside them, as the variables graph window and the Euler
// window keep them in their XML element (one type, one writer, one reader).
#pragma once
#include <array>
#include <optional>

#include <pugixml.hpp>

#include "docfiles/configfenetres.h"
#include "numeric/enumerations.h"

class TgrapheKor;

// The scale of a slot's world as its COORD element holds it. Written: the
// graduation and zero always, INVERSE only when given (the parameters graph
// leaves it out); read: what the element held.
struct TechelleCoord {
  std::optional<Tgraduation> graduation;
  std::optional<bool> zeroInclus;
  std::optional<bool> axeInverse;
};

// Appends the element COORD (attribute Index = s) for slot c under parent:
// LIGNE, Couleur, MOTIF, X, Y, TRACE, MONDE, GRADUATION, ZERO, [INVERSE],
// and PointCl, PointCodeCl when the slot colours its points.
pugi::xml_node EcritCoordXML(pugi::xml_node parent, int s, const TCoordonnee& c, const TechelleCoord& e);

// Reads n, one child of a COORD element, into slot c, or into e for the
// scale of the slot's world; false when n is not one of them. A value out
// of its range, or a colour that cannot be read, leaves the setting as it
// was; the sonagram trace is not taken from a file.
bool LitEnfantCoordXML(pugi::xml_node n, TCoordonnee& c, TechelleCoord& e);
// What e holds given to the world of the slot (INVERSE too when
// avecInverse).
template <class M>
void AppliqueEchelleCoord(const TechelleCoord& e, M& monde, bool avecInverse) {
  if (e.graduation) monde.Graduation = *e.graduation;
  if (e.zeroInclus) monde.zeroInclus = *e.zeroInclus;
  if (avecInverse && e.axeInverse) monde.axeInverse = *e.axeInverse;
}

// ---- The COORD section ----------------------------------------------------------------

// The scale of one world.
struct TechelleMonde {
  Tgraduation Graduation = gLin;
  bool zeroInclus = true;
  bool axeInverse = false;
  bool operator==(const TechelleMonde&) const = default;
};

// The program-wide display settings a section carries (a document of two
// graphs carries them twice).
struct TaffichageCoord {
  bool traceIncertitude = false, vitesseImposee = false;
  int reperePage = 0;
  bool operator==(const TaffichageCoord&) const = default;
};

struct TsectionCoord : TaffichageCoord {
  TListeY ordonnees;  // 1..6 (names, look, world)
  int nbreOrdonnee = 1;
  std::array<TechelleMonde, MaxMondes + 1> mondes;
  TsetOptionGraphe optionGraphe;
  TsetOptionModele optionModele;
  // Read only (earlier writers).
  bool superposePage = false, useDefaut = false;
  double miniTemps = 0, maxiTemps = 0;
  bool operator==(const TsectionCoord&) const = default;
};

// How a window keeps its section: the last world a slot's scale is taken
// from and given to, and its INVERSE: that of the slot's world, read back
// (the variables graph: formeCoordGraphe), or that of the world of the
// slot's rank, not read back (the Euler window).
struct TformeCoord {
  int dernierMonde;
  bool inverseDuMonde;
};
inline constexpr TformeCoord formeCoordGraphe{MaxMondes, true};

// The section of graph g, with the program's display settings.
TsectionCoord SectionCoordDe(const TgrapheKor& g);

// Appends the COORD elements of slots 1..n, then OPTIONS holding OptGraphe
// and OptModele; returns OPTIONS, where the window writes its other options
// in its own order.
pugi::xml_node EcritSectionCoordXML(pugi::xml_node element, const TsectionCoord& s, int n, const TformeCoord& forme);

// Reads n, an element of a window's element or of its COORD and OPTIONS
// groups, into s when it belongs to the section: a child of COORD into slot
// `slot` (1..6, another one is passed over) with the scale of the slot's
// world, OptGraphe, OptModele, SuperPage, UseDefaut (or UseDefault), MINIT
// and MAXIT; Ellipse, CouleurVitesseImposee and ReperePage into affichage.
// A value out of its range leaves the setting as it was. False for any
// other element, COORD and OPTIONS themselves included (the window reads
// their children).
bool LitSectionCoordXML(pugi::xml_node n, TsectionCoord& s, TaffichageCoord& affichage, int slot,
                        const TformeCoord& forme);
