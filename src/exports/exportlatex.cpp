/*
 * Appends the parts of a LaTeX document in a fixed order to one shared list of lines, then saves
 * that list. construit drives the work: a part offered in the dialog is written only when it is
 * both available in the program's present state and chosen by the user. tableauPage and the graph
 * step take no page number but read pageCourante, so they describe whichever page is current when
 * they run. The flag modeLatex stays raised during the whole export because the helpers shape
 * their texts by it.
 */
#include "exports/exportlatex.h"

#include <exception>

#include "datawindow/fenetrevaleurs.h"
#include "datawindow/tableauvaleurs.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "exports/latex.h"
#include "graph/latexgraphe.h"
#include "graphwindow/graphevariab.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/uniteker.h"

namespace {

// Writes each sheet line according to its kind: a comment becomes text, a line with an equals sign
// becomes the equation of the quantity it names, and a bare expression is compiled, written and
// followed by its value. The expressions attached to experimental variables come after them.
void expressions() {
  std::vector<std::string> memo;
  if (fenetresDocument.valeurs) memo = fenetresDocument.valeurs->Memo();
  for (const std::string& ligne : memo) {
    if (isCommentaire(ligne)) {
      AjouteTexteLatex(ligne.empty() ? std::string() : ligne.substr(1));
      continue;
    }
    const std::size_t egal = ligne.find('=');
    if (egal != std::string::npos) {
      std::string nom = ligne.substr(0, egal);
      SupprimeBlancs(nom);
      // Up to two trailing apostrophes are removed, so a line defining y'' or y' is looked up
      // under y.
      for (int k = 0; k < 2; ++k)
        if (!nom.empty() && nom.back() == '\'') nom.pop_back();
      std::string droite = ligne.substr(egal + 1);
      SupprimeBlancs(droite);
      const TcodeGrandeur i = nom.empty() ? GrandeurInconnue : IndexNom(nom);
      if (IndexGrandeurValide(i) && !droite.empty()) AjouteEquationLatex(i);
      continue;
    }
    // The same provisional quantity serves every bare expression, so its equation and value must
    // be written before the next line overwrites it. An expression that does not compile adds
    // nothing.
    Tgrandeur* g = grandeurProvisoire();
    if (!g) continue;
    g->fonct.expression = ligne;
    int pos = 0, longueur = 0;
    if (!g->CompileG(pos, longueur, 0)) continue;
    AjouteEquationLatex(IndexProvisoire);
    const double v = CalculElement(g->fonct.calcul);
    g->valeurCourante = v;
    const std::string n = g->formatNombre(v);
    std::string latex;
    if (NombreAfficheVersLatex(n, latex)) AjouteLigneLatex(latex);
    else AjouteTexteLatex(n);
  }
  std::vector<const Tgrandeur*> commentees;
  for (int k = 0; k < NbreVariab; ++k) {
    const Tgrandeur* g = grandeurs[indexVariab[static_cast<std::size_t>(k)]];
    if (g && g->fonct.genreC == g_experimentale && !g->fonct.expression.empty()) commentees.push_back(g);
  }
  // A single entry is written as a paragraph between empty texts, several as a list, and none
  // leaves no trace, which avoids an empty itemize.
  if (commentees.size() == 1) {
    AjouteTexteLatex("");
    AjouteTexteLatex(commentees[0]->nom + " : " + commentees[0]->fonct.expression);
    AjouteTexteLatex("");
  } else if (commentees.size() > 1) {
    AjouteLigneLatex("\\begin{itemize}");
    for (const Tgrandeur* g : commentees) AjouteItemLatex(g->nom + " : " + g->fonct.expression);
    AjouteLigneLatex("\\end{itemize}");
  }
}

// A list without bullets of lines already in LaTeX (dejaLatex) or of plain
// texts; nothing for no line (an empty itemize stops LaTeX).
void listeLatex(const std::vector<std::string>& lignes, bool dejaLatex) {
  if (lignes.empty()) return;
  AjouteLigneLatex("\\begin{itemize}[label=]");
  for (const std::string& l : lignes)
    if (dejaLatex) AjouteLigneLatex("\\item " + l);
    else AjouteItemLatex(l);
  AjouteLigneLatex("\\end{itemize}");
}

// Needs the data window and a current page; construit tests both before calling.
void tableauPage(const TsourcesExport& s) {
  s.valeurs->tableau.MajGridVariab = true;
  AjouteParagrapheLatex(pages[static_cast<std::size_t>(pageCourante)]->TitrePage());
  // Under modeLatex the displayed parameters come in LaTeX ("$R=\SI{1}{\kilo\ohm}$").
  for (const std::string& l : ParametresAffichesPage(pageCourante)) AjouteLigneLatex(l);
  // The values only (the empty entry row of a typed page is left out, as in
  // print), and the units row when no quantity has a unit.
  const TgrilleTexte g = TableauValeurs({.delta = s.valeurs->tableau.delta, .saisie = false, .distincts = true});
  // Row 1 holds the units; one cell that is not blank is enough to keep it.
  bool unites = false;
  for (int c = 0; c < g.ColCount() && !unites; ++c) unites = !LigneBlanche(g.Cells(c, 1));
  if (unites) {
    AjouteTableauLatex(g);
    return;
  }
  // The grid is presented without row 1: row 0 stays, row 1 reads old row 2, row 2 reads old row
  // 3, and the count drops by one.
  AjouteTableauLatex(TgrilleTexte(g.ColCount(), g.RowCount() - 1,
                                  [&g](int c, int r) { return g.Cells(c, r == 0 ? 0 : r + 1); }),
                     1);
}

// Only the comment lines of the model text are taken from it, without their leading mark; the
// equations come from the model tables, which are numbered from 1.
void modelisation(const TsourcesExport& s) {
  AjouteParagrapheLatex("Modélisation");
  for (const std::string& l : LignesModele(s))
    if (!l.empty() && (l[0] == '\'' || l[0] == ';')) AjouteTexteLatex(l.substr(1));
  // Both kinds count together: one fitted model and one simulated model already make 2 and turn
  // the colour on.
  const bool couleur = NbreModele + NbreModeleSimulation >= 2;
  for (int m = 1; m <= NbreModele; ++m)
    if (modeles[static_cast<std::size_t>(m)]) AjouteModeleLatex(*modeles[static_cast<std::size_t>(m)], couleur);
  for (int m = 1; m <= NbreModeleSimulation; ++m)
    if (modelesSimulation[static_cast<std::size_t>(m)])
      AjouteModeleLatex(*modelesSimulation[static_cast<std::size_t>(m)], couleur);
}

void resultats(const TsourcesExport& s, int p) {
  if (NbrePages < 2) AjouteTexteLatex("");
  else AjouteParagrapheLatex(pages[static_cast<std::size_t>(p)]->TitrePage());
  // The results are written in LaTeX by the fit itself; a model not
  // fitted has none.
  s.graphe->modelisation.MajResultatLatex(p);
  // Must follow MajResultatLatex, which prepares the lines read here.
  listeLatex(pages[static_cast<std::size_t>(p)]->TexteResultatModele, true);
  AjouteTexteLatex("");
}

void construit(const std::string& F, const TchoixParties& c, const TsourcesExport& s) {
  const TvisibiliteExport v = VisibiliteExport(s, true);
  const bool choixPages = c.choixPages && v.pages;
  DebutDocumentLatex(c.titre);
  if (c.grandeurs) expressions();
  if (SimulationLiee(s)) {
    AjouteTexteLatex(LigneIntervalleSimulation(1));
    AjouteTexteLatex("");
  }
  // Without a current page the tables and graphs are skipped, while the expressions and models are
  // still written.
  const bool page = PageCouranteOuRien() != nullptr;
  if (page && s.valeurs && v.tableauVariab && c.tableauVariab) {
    if (!choixPages) tableauPage(s);
    else {
      PourChaquePageExport(s, [&s](int p) {
        if (SimulationIndependante(s)) {
          AjouteTexteLatex(LigneIntervalleSimulation(p));
          AjouteTexteLatex("");
        }
        tableauPage(s);
      });
    }
  }
  const bool M = v.modeleVariab && c.modeleVariab;
  if (M) modelisation(s);
  if (page && s.graphe) {
    // When pages are superposed one figure stands for several pages, so the graph step leaves the
    // results out and they are written page by page elsewhere.
    const bool S = s.graphe->G(1).superposePage;
    auto graphe = [&] {
      if (s.grapheLatex) s.grapheLatex(F);
      else s.graphe->VersLatex(F);
      if (M && !S) resultats(s, pageCourante);
    };
    if (!c.grapheVariab) {
      // With no graph wanted the results still follow the model: the current page alone when
      // neither a page choice nor superposition applies, otherwise every active page.
      if (M) {
        if (!choixPages && !S) resultats(s, pageCourante);
        else
          for (int p = 1; p <= NbrePages; ++p)
            if (PageExportActive(p)) resultats(s, p);
      }
    } else if (!choixPages) {
      // With pages 1 to 3 superposed and page 2 inactive, the results of 1 and 3 come first, then
      // the single figure.
      if (S && M)
        for (int p = 1; p <= NbrePages; ++p)
          if (PageExportActive(p)) resultats(s, p);
      graphe();
    } else {
      PourChaquePageExport(s, [&](int) {
        if (s.repeint) s.repeint();
        graphe();
      });
    }
  }
  if (page && v.tangente && c.tangente) {
    const TgrilleTexte t = TableauConstructions(s);
    if (t.RowCount() > 0) AjouteTableauLatex(t);
  }
  // The other windows do not depend on the current page; each part needs both its flag and its
  // callback.
  for (const TpartieFenetre& f : s.autres) {
    if (f.graphe && f.grapheLatex) f.grapheLatex(F);
    if (f.modelisation && f.modele) {
      AjouteParagrapheLatex("Modélisation");
      listeLatex(f.modele(), false);
    }
    if (f.tableau && f.tableaux)
      for (const TgrilleTexte& g : f.tableaux()) AjouteTableauLatex(g);
  }
  if (s.valeurs && v.tableauParam && c.tableauParam) AjouteTableauLatex(s.valeurs->grilles.GrilleParam());
  FinDocumentLatex();
}

}  // namespace

bool ExporteLatex(const std::string& F, const TchoixParties& choix, const TsourcesExport& s, std::string& erreur) {
  // Restores the earlier value rather than false, on every way out. The object lives until the
  // return, so the flag is still raised while the document is saved.
  struct TmodeLatex {
    bool avant = modeLatex;
    TmodeLatex() { modeLatex = true; }
    ~TmodeLatex() { modeLatex = avant; }
  } mode;
  try {
    construit(F, choix, s);
  } catch (const std::exception& e) {
    AfficheErreur(e.what());
  }
  // Placed outside the try so that the grid is marked again even when building stopped on an
  // error.
  if (s.valeurs) s.valeurs->tableau.MajGridVariab = true;
  return SauveDocumentLatex(F, erreur);
}
