#include "graph/coordonneesxml.h"

#include <string_view>

#include "graph/graphker.h"
#include "numeric/xmlnoeud.h"

pugi::xml_node EcritCoordXML(pugi::xml_node parent, int s, const TCoordonnee& c, const TechelleCoord& e) {
  pugi::xml_node n = parent.append_child("COORD");
  n.append_attribute("Index").set_value(s);
  EcritNoeudInt(n, "LIGNE", c.Ligne);
  EcritNoeudInt(n, "Couleur", static_cast<long long>(c.couleur));
  EcritNoeudInt(n, "MOTIF", c.Motif);
  EcritNoeudStr(n, "X", c.nomX);
  EcritNoeudStr(n, "Y", c.nomY);
  EcritNoeudInt(n, "TRACE", CodeTrace(c.Trace));
  EcritNoeudInt(n, "MONDE", c.iMondeC);
  EcritNoeudInt(n, "GRADUATION", e.graduation.value_or(gLin));
  EcritNoeudBool(n, "ZERO", e.zeroInclus.value_or(true));
  if (e.axeInverse) EcritNoeudBool(n, "INVERSE", *e.axeInverse);
  if (!c.couleurPoint.empty()) {
    EcritNoeudStr(n, "PointCl", c.couleurPoint);
    EcritNoeudInt(n, "PointCodeCl", c.codeCouleur);
  }
  return n;
}

bool LitEnfantCoordXML(pugi::xml_node n, TCoordonnee& c, TechelleCoord& e) {
  const std::string_view nom = n.name();
  int v = 0;
  auto entier = [&n, &v](int mini, int maxi) {
    const int x = LitNoeudInt(n);
    if (x < mini || x > maxi) return false;
    v = x;
    return true;
  };
  if (nom == "X") {
    c.nomX = LitNoeudStr(n);
  } else if (nom == "Y") {
    c.nomY = LitNoeudStr(n);
  } else if (nom == "MONDE") {
    if (entier(0, MaxMondes)) c.iMondeC = v;
  } else if (nom == "LIGNE") {
    if (entier(0, NbreLigne - 1)) c.Ligne = static_cast<Tligne>(v);
  } else if (nom == "MOTIF") {
    if (entier(0, mLigneEuler)) c.Motif = static_cast<Tmotif>(v);
  } else if (nom == "TRACE") {
    if (entier(0, 0xFFFF)) {
      c.Trace = DecodeTrace(static_cast<std::uint16_t>(v));
      c.Trace.reset(trSonagramme);
    }
  } else if (nom == "Couleur") {
    TCouleur couleur = 0;
    if (TexteVersCouleur(n.text().get(), couleur)) c.couleur = couleur;
  } else if (nom == "PointCl") {
    c.couleurPoint = LitNoeudStr(n);
  } else if (nom == "PointCodeCl") {
    if (entier(tHue, tSigne)) c.codeCouleur = static_cast<tcodeCouleur>(v);
  } else if (nom == "GRADUATION") {
    if (entier(gLin, gBits)) e.graduation = static_cast<Tgraduation>(v);
  } else if (nom == "ZERO") {
    e.zeroInclus = LitNoeudBool(n);
  } else if (nom == "INVERSE") {
    e.axeInverse = LitNoeudBool(n);
  } else {
    return false;
  }
  return true;
}
