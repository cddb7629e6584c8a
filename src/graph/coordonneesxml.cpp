/*
 * Turns a graph's curve slots, and the scale of the world each slot uses, into pugixml elements
 * and back. Writing goes from a snapshot of the graph, through one COORD per slot, to an OPTIONS
 * element that is handed back to the caller. Reading takes one child element at a time: the slot's
 * own settings are tried first, then the flags and masks of the whole section. A scale value goes
 * straight to the world the slot names at that moment, so MONDE has to come before GRADUATION,
 * ZERO and INVERSE, as the writer places it.
 */
#include "graph/coordonneesxml.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "docfiles/ecritkw3.h"
#include "graph/graphker.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/xmlnoeud.h"

namespace {

// The integer n holds, into v when it lies within mini..maxi.
bool entierDans(pugi::xml_node n, int mini, int maxi, int& v) {
  const int x = LitNoeudInt(n);
  // v stays untouched on refusal, so callers assign their setting only after a true result and
  // keep the earlier value otherwise.
  if (x < mini || x > maxi) return false;
  v = x;
  return true;
}

}  // namespace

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
  // Without a colouring expression neither element is written, and a reader then keeps the colour
  // code its slot already had.
  if (!c.couleurPoint.empty()) {
    EcritNoeudStr(n, "PointCl", c.couleurPoint);
    EcritNoeudInt(n, "PointCodeCl", c.codeCouleur);
  }
  return n;
}

// True means that the name was recognised, even when its value was refused; the caller then stops
// looking for another owner of the element.
bool LitEnfantCoordXML(pugi::xml_node n, TCoordonnee& c, TechelleCoord& e) {
  const std::string_view nom = n.name();
  int v = 0;
  auto entier = [&n, &v](int mini, int maxi) { return entierDans(n, mini, maxi, v); };
  if (nom == "X") {
    c.nomX = LitNoeudStr(n);
  } else if (nom == "Y") {
    c.nomY = LitNoeudStr(n);
  } else if (nom == "MONDE") {
    if (entier(0, MaxMondes)) c.iMondeC = v;
  } else if (nom == "LIGNE") {
    // The range is checked before the cast, so the enumeration never receives a value outside its
    // items.
    if (entier(0, NbreLigne - 1)) c.Ligne = static_cast<Tligne>(v);
  } else if (nom == "MOTIF") {
    if (entier(0, mLigneEuler)) c.Motif = static_cast<Tmotif>(v);
  } else if (nom == "TRACE") {
    // The limit matches the 16-bit cast below, which would otherwise fold 65536 to 0.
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

// ---- The COORD section ----------------------------------------------------------------

TsectionCoord SectionCoordDe(const TgrapheKor& g) {
  TsectionCoord s;
  s.ordonnees = g.coordonnee;
  s.nbreOrdonnee = std::clamp(g.NbreOrdonnee, 0, MaxOrdonnees);
  // The loop includes world 0, whose scale is kept like that of the others.
  for (std::size_t m = 0; m < s.mondes.size(); ++m) {
    const Tmonde& w = g.monde[m];
    s.mondes[m] = {w.Graduation, w.zeroInclus, w.axeInverse};
  }
  s.optionGraphe = g.OptionGraphe;
  s.optionModele = g.OptionModele;
  s.traceIncertitude = TraceIncertitude;
  s.vitesseImposee = VitesseImposee;
  s.reperePage = ReperePage;
  s.superposePage = g.superposePage;
  s.useDefaut = g.useDefaut;
  s.miniTemps = g.MiniTemps;
  s.maxiTemps = g.MaxiTemps;
  return s;
}

pugi::xml_node EcritSectionCoordXML(pugi::xml_node element, const TsectionCoord& s, int n, const TformeCoord& forme) {
  const int dernier = std::clamp(forme.dernierMonde, 0, MaxMondes);
  // Slot 0 is never written, and a count above MaxOrdonnees is cut so that the index stays within
  // the slots.
  n = std::clamp(n, 0, MaxOrdonnees);
  for (int i = 1; i <= n; ++i) {
    const TCoordonnee& c = s.ordonnees[static_cast<std::size_t>(i)];
    // Only the scale lookup is limited: with dernier = 1, a slot on world 3 is written with the
    // scale of world 1 while its MONDE still says 3. On reading, that scale is dropped because 3
    // exceeds dernier.
    const TechelleMonde& w = s.mondes[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, dernier))];
    // When the inversion goes by rank, slot 2 takes that of world 2, whatever world it draws in;
    // ranks past dernier share the last one.
    const TechelleMonde& wi = forme.inverseDuMonde ? w : s.mondes[static_cast<std::size_t>(std::min(i, dernier))];
    EcritCoordXML(element, i, c, {w.Graduation, w.zeroInclus, wi.axeInverse});
  }
  pugi::xml_node o = element.append_child("OPTIONS");
  EcritNoeudInt(o, "OptGraphe", static_cast<long long>(s.optionGraphe.to_ulong()));
  EcritNoeudInt(o, "OptModele", static_cast<long long>(s.optionModele.to_ulong()));
  return o;
}

bool LitSectionCoordXML(pugi::xml_node n, TsectionCoord& s, TaffichageCoord& affichage, int slot,
                        const TformeCoord& forme) {
  TCoordonnee* c = slot >= 1 && slot <= MaxOrdonnees ? &s.ordonnees[static_cast<std::size_t>(slot)] : nullptr;
  // e starts empty at each call and receives at most one setting, so applying it changes a single
  // field of the world and leaves the rest as earlier elements set them.
  if (TechelleCoord e; c && LitEnfantCoordXML(n, *c, e)) {
    // The scale written with a slot is that of the slot's world.
    if (c->iMondeC >= 0 && c->iMondeC <= std::clamp(forme.dernierMonde, 0, MaxMondes))
      AppliqueEchelleCoord(e, s.mondes[static_cast<std::size_t>(c->iMondeC)], forme.inverseDuMonde);
    return true;
  }
  const std::string_view nom = n.name();
  // The display flags go to affichage, which may be s itself since TsectionCoord derives from
  // TaffichageCoord.
  const std::pair<std::string_view, bool*> drapeaux[] = {
      {"Ellipse", &affichage.traceIncertitude}, {"CouleurVitesseImposee", &affichage.vitesseImposee},
      {"SuperPage", &s.superposePage},          {"UseDefaut", &s.useDefaut},
      {"UseDefault", &s.useDefaut}};
  for (const auto& [mot, drapeau] : drapeaux)
    if (nom == mot) {
      *drapeau = LitNoeudBool(n);
      return true;
    }
  int v = 0;
  if (nom == "OptGraphe") {
    if (entierDans(n, 0, 255, v)) s.optionGraphe = TsetOptionGraphe(static_cast<unsigned long>(v));
  } else if (nom == "OptModele") {
    if (entierDans(n, 0, 7, v)) s.optionModele = TsetOptionModele(static_cast<unsigned long>(v));
  } else if (nom == "ReperePage") {
    if (entierDans(n, 0, 255, v)) affichage.reperePage = v;
  } else if (nom == "MINIT" || nom == "MAXIT") {
    (nom == "MINIT" ? s.miniTemps : s.maxiTemps) = LitNoeudFloat(n);
  } else {
    return false;
  }
  return true;
}
