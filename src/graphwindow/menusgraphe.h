// What the graph menus of the variables graph window show and do without
// their widgets: how the axes and reticle menus adapt, the identification
// labels of curves and pages, and the files a saved graph picture goes to.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "graph/graphker.h"
#include "graphwindow/graphevariab.h"

// ---- Saved pictures ----
// The name with suffixe inserted before the extension of the file name (a
// point in a folder name is not an extension): "courbe.png", "R" gives
// "courbeR.png".
std::string NomAvecSuffixe(const std::string& nom, const std::string& suffixe);
// The graphs a save writes and their files: graph 1 to the name, the
// residual graph ("R") with one graph and the residuals shown, graph 2
// ("2") beside, graph 3 ("3") below.
std::vector<std::pair<int, std::string>> FichiersEnregistrement(const std::string& nom,
                                                                TnbreGraphe n, bool residus);

// ---- MenuAxes and MenuReticule ----
struct TetatMenuAxes {
  bool tableauVisible = false;
  std::string tableauTexte, viderTexte;
  bool identPermis = false;
  bool savePosVisible = false;
  bool viderTangenteVisible = false;
  // The table item of the reticle menu: with marks, or with the smoothing
  // reticle (whose marks are values).
  bool tableauBisVisible = false;
  std::string tableauBisTexte;
};
TetatMenuAxes EtatMenuAxes(const TgrapheKor& g1, const TgrapheKor& courant, Tcurseur outil);
// "Caractéristiques de  y=f(x)".
std::string TexteProprieteCourbe(const TCoordonnee& c);
// "Terminez réticule libre (ESC)" and the other tools.
std::string TexteFinReticule(Tcurseur outil, int indexCourbeModele);

// ---- The tools menu ----
// The smoothing reticle's item: shown when the current page's model is
// computed or when a curve of the current graph is drawn with lines; named
// "Réticule modèle" when it follows a model curve, else "Réticule lissage".
struct TetatItemLissage {
  bool visible = false;
  std::string texte;
};
TetatItemLissage EtatItemReticuleLissage(const TgrapheKor& courant, bool modeleCalcule, int indexCourbeModele);
// Whether the current page's model is computed.
bool ModelePageCalcule();

// ---- Identification labels ----
// Point of the page at which the label of slot c (1-based) of nb sits on
// an n-point page.
int PointEtiquette(int n, int nb, int c);
// Ordinate of a label for the curve's y on a world mini..maxi: y kept a
// tenth of the height from the edges, the label a tenth above or below.
double OrdonneeEtiquette(double y, double mini, double maxi);
// Pixel abscissa of the label of page b (1..nbre) over a width largeur.
int AbscisseEtiquettePage(int largeur, int nbre, int b);
// The identification labels of graph g's slots added (coche) or removed.
void IdentifieCourbes(TgrapheKor& g, bool coche);
// "Modèles": with two ordinates or more on graph g the model dialog opens,
// else the menu of predefined models.
bool ModelesParDialogue(const TgrapheKor& g);
// "Identifier les courbes" is ticked: graph g shows its slots' labels or
// its pages' (a document read keeps them).
bool CourbesIdentifiees(const TgrapheKor& g);

// ---- Page identification ----
// What the page identification dialog chose: the page comment, the
// constants (1..NbreConst) and the model parameters (1..p) ticked, the
// labels in the side panel.
struct TidentificationPages {
  bool commentaire = false;
  std::vector<bool> constantes, parametres;
  bool panneau = false;
};
// The text of a page label: "%S", then the "%C" + i of the ticked constants
// joined by " ; ", then (with a defined model) the "%P" + i of the ticked
// parameters; empty lines left out.
std::vector<std::string> TexteIdentificationPage(const TidentificationPages& c, bool modele);
// Labels of the pages on graph g (width largeur pixels): with permis and
// not in the side panel, one label per active page at
// (AbscisseEtiquettePage, 32), inactive pages losing theirs; otherwise
// every page label removed. Sets identificationPages of graphs.
void IdentifiePages(TgrapheKor& g, int largeur, bool permis, const TidentificationPages& c, bool modele);
