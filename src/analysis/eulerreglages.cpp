#include "analysis/eulerreglages.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "datawindow/fenetrevaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "graph/coordonneesxml.h"
#include "graph/graphker.h"
#include "numeric/xmlnoeud.h"

namespace {

enum class TgenreSousSection { inconnue, x, y, fenetre, modele, pas, parametres };

constexpr const char* motModele = "MODELE";
constexpr const char* motPas = "PAS";
constexpr const char* motParametres = "PARAMETRES";

// The step count and the parameters by their keyword; otherwise the last of
// the four keywords that the line holds (a line holding both X and Y is a Y
// sub-section).
TgenreSousSection genreSousSection(std::string_view ligne) {
  const std::size_t blanc = ligne.find(' ');
  const std::string_view mot = blanc == std::string_view::npos ? std::string_view() : ligne.substr(blanc + 1);
  if (mot == motPas) return TgenreSousSection::pas;
  if (mot == motParametres) return TgenreSousSection::parametres;
  TgenreSousSection g = TgenreSousSection::inconnue;
  if (ligne.find('X') != std::string_view::npos) g = TgenreSousSection::x;
  if (ligne.find('Y') != std::string_view::npos) g = TgenreSousSection::y;
  if (ligne.find("FENETRE") != std::string_view::npos) g = TgenreSousSection::fenetre;
  if (ligne.find("MODELE") != std::string_view::npos) g = TgenreSousSection::modele;
  return g;
}

}  // namespace

// ---- Text document ------------------------------------------------------------------

void EcritReglagesEuler(TecrivainKw3& f, const TreglagesEuler& r) {
  // Names and model lines go through the document's code page, which keeps
  // Greek letters (Δt, θ) that the plain code page would turn into '?'.
  f.sousSection(1, "X");
  f.ecritTexte(r.ordonnees[1].nomX);
  f.sousSection(1, "Y");
  f.ecritTexte(r.ordonnees[1].nomY);
  if (r.avecPlacement) EcritDispositionFenetre(f, {r.etatFenetre, r.haut, r.gauche, r.largeur, r.hauteur});
  TetatsAnalyse e;
  e.euler = r;
  Champ(Tchamp::modeleEuler).ecritKw3(f, e);
}

void LitReglagesEuler(TlecteurKw3& f, TreglagesEuler& r) {
  TetatsAnalyse lus;
  while (!f.ligneLue.empty() && f.ligneLue.front() == '&') {
    const TgenreSousSection genre = genreSousSection(f.ligneLue);
    switch (genre) {
      case TgenreSousSection::x:
      case TgenreSousSection::y: {
        const int n = f.NbreSection(MaxOrdonnees * 16);
        for (int i = 1; i <= n; ++i) {
          const std::string nom = f.LitDonneeTexte();
          if (i > MaxOrdonnees) continue;
          TCoordonnee& s = r.ordonnees[static_cast<std::size_t>(i)];
          (genre == TgenreSousSection::x ? s.nomX : s.nomY) = nom;
        }
        break;
      }
      case TgenreSousSection::fenetre: {
        const int n = f.NbreSection(1000);
        int v[5] = {};
        for (int i = 0; i < n; ++i) {
          const int x = f.LitEntier();
          if (i < 5) v[i] = x;
        }
        if (n >= 5) {
          r.avecPlacement = true;
          r.etatFenetre = std::clamp(v[0], 0, 2);
          r.haut = v[1];
          r.gauche = v[2];
          r.largeur = v[3];
          r.hauteur = v[4];
        }
        break;
      }
      case TgenreSousSection::modele:
      case TgenreSousSection::pas:
      case TgenreSousSection::parametres:
        Champ(Tchamp::modeleEuler)
            .litKw3(f, genre == TgenreSousSection::modele ? motModele : genre == TgenreSousSection::pas ? motPas : motParametres,
                    lus);
        break;
      case TgenreSousSection::inconnue: f.PasseLignes(f.NbreSection(1 << 30)); break;
    }
    f.LitLigne();
  }
  static_cast<TmodeleEuler&>(r) = lus.euler;
}

// ---- XML document -------------------------------------------------------------------

void EcritReglagesEulerXML(pugi::xml_node element, const TreglagesEuler& r) {
  pugi::xml_node o = EcritSectionCoordXML(element, r, r.nbreOrdonnee, formeCoordEuler);
  EcritNoeudBool(o, "Ellipse", r.traceIncertitude);
  EcritNoeudBool(o, "CouleurVitesseImposee", r.vitesseImposee);
  EcritNoeudInt(o, "ReperePage", r.reperePage);
  TetatsAnalyse e;
  e.euler = r;
  Champ(Tchamp::modeleEuler).ecritXml(element, e, 0);
}

namespace {

// One element of the EULER element (slot: the current COORD index).
// lus: the document's fields read.
void litNoeud(pugi::xml_node n, TreglagesEuler& r, TetatsAnalyse& lus, int& slot, int profondeur) {
  const std::string_view nom = n.name();
  auto enfants = [&] {
    if (profondeur >= 2) return;  // COORD and OPTIONS hold values only
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) litNoeud(c, r, lus, slot, profondeur + 1);
  };
  if (nom == "COORD") {
    slot = n.attribute("Index").as_int(0);
    if (slot >= 1 && slot <= MaxOrdonnees) r.nbreOrdonnee = std::max(r.nbreOrdonnee, slot);
    enfants();
  } else if (nom == "OPTIONS") {
    enfants();
  } else if (LitSectionCoordXML(n, r, r, slot, formeCoordEuler)) {
    // A slot's element or an option, read into the section.
  } else if (const TchampDocument* c = ChampXml(TsectionChamp::euler, nom)) {
    c->litXml(n, 0, lus);
  }
  // Any other element is passed over (INVERSE is not read back).
}

}  // namespace

void LitReglagesEulerXML(pugi::xml_node element, TreglagesEuler& r) {
  TetatsAnalyse lus;
  for (auto& s : r.ordonnees) {
    s.nomX.clear();
    s.nomY.clear();
    s.Trace.reset(trSonagramme);
    s.Trace.reset(trTexte);
  }
  int slot = 0;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) litNoeud(c, r, lus, slot, 1);
  static_cast<TmodeleEuler&>(r) = lus.euler;
  // The text trace is not taken from a file.
  for (auto& s : r.ordonnees) s.Trace.reset(trTexte);
}
