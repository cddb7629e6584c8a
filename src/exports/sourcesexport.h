// What the LaTeX export and the printout take from the windows, and the
// choices of their dialogs (the same check boxes in both).
//
// The data window and the variables graph window are reached through their
// cores; the analysis windows (Fourier, statistics, parameters graph) give
// their parts through providers, so that a window that does not exist is
// simply not offered.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "numeric/grilletexte.h"

class TvaleursCoeur;
class TgrapheVariab;

// An analysis window's parts ("Fourier", "Statistique", "&Paramètres").
struct TpartieFenetre {
  std::string groupe;
  // Its graphs appended to the LaTeX document F (false on failure).
  std::function<bool(const std::string& F)> grapheLatex;
  // Its graphs printed below y.
  std::function<void(int& y)> imprimeGraphe;
  // Its tables.
  std::function<std::vector<TgrilleTexte>()> tableaux;
  // Its model and result texts ("Modélisation"; empty: none).
  std::function<std::vector<std::string>()> modele;
  bool graphe = true, tableau = false, modelisation = false;  // the user's choice
};

struct TsourcesExport {
  TvaleursCoeur* valeurs = nullptr;  // the data window's core
  TgrapheVariab* graphe = nullptr;   // the variables graph window's core (null: no window)
  // The variables graph window's graphs appended to a LaTeX document (its
  // core's VersLatex when unset) and printed below y.
  std::function<bool(const std::string& F)> grapheLatex;
  std::function<void(int& y)> imprimeGraphe;
  // Repaints the visible graphs after a change of the current page.
  std::function<void()> repeint;
  std::vector<TpartieFenetre> autres;
  bool tableauVariabPermis = true;   // "Impression du tableau des variables" allowed
};

// The check boxes of the LaTeX and print dialogs.
struct TchoixParties {
  bool grandeurs = true;
  bool tableauVariab = false, modeleVariab = true, grapheVariab = true;
  bool tableauParam = true;
  // The construction table of the first graph (its tangents, equivalences...).
  bool tangente = false;
  bool date = true, nomFichier = false;
  bool choixPages = false;  // "Choix des pages" (else "Page courante")
  std::string titre;        // LaTeX title, or the print header
};

// Which check boxes the dialogs show.
struct TvisibiliteExport {
  bool tableauVariab = false;
  bool modeleVariab = false;
  bool tableauParam = false;  // with its group
  bool pages = false;         // the pages panel
  bool tangente = false;      // the first graph holds constructions on the current page
};
TvisibiliteExport VisibiliteExport(const TsourcesExport& s, bool latex);

// The caption of the construction table's box: the name of the current
// construction mode ("Equivalences", "Tangentes"...), after "Tableau " in
// the LaTeX dialog.
std::string CaptionTableauConstructions(bool latex);
// The construction table of the first graph on the current page: names,
// units, then one row per construction (empty without the graph window).
TgrilleTexte TableauConstructions(const TsourcesExport& s);

// The model text: the variables graph window's, else the document's.
std::vector<std::string> LignesModele(const TsourcesExport& s);

// The parameters chosen for display (ParamAffiches), each as "name=value
// unit" (formatNomEtUnite) with its value on page p: a page constant or a
// model parameter from that page, whatever page was bound last.
std::vector<std::string> ParametresAffichesPage(int p);

// The range line of a simulation document for page p: the first quantity's
// name, "=", its bounds with their unit ("x=0 m..10 m").
std::string LigneIntervalleSimulation(int p);
// Page p made the current page, its values and constants bound (the page
// loops of the LaTeX export and the printout).
void ChoisitPageExport(int p);
// Page p exists and is active: a page the page loops go through.
bool PageExportActive(int p);
// f(p) for each active page p made current in turn; then (also when f
// throws) the page current before is bound again, the data grid marked for
// update and the graphs repainted.
void PourChaquePageExport(const TsourcesExport& s, const std::function<void(int)>& f);

// A simulation whose pages are not independent.
bool SimulationLiee(const TsourcesExport& s);
bool SimulationIndependante(const TsourcesExport& s);
