// The COORD element of the XML document: one ordinate slot of a graph (the
// quantities it draws, its line, colour, marker, trace and world) with the
// scale of that world. The variables graph window, the parameters graph and
// the Euler window write and read their slots through these two routines.
#pragma once
#include <optional>

#include <pugixml.hpp>

#include "docfiles/configfenetres.h"
#include "numeric/enumerations.h"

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
