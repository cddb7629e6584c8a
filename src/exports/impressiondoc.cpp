/*
 * Prints the chosen parts of the document as one job. ImprimeDocument opens the job, has imprime
 * send the parts in their fixed order, then closes it whether or not a part failed. The vertical
 * position y is passed by reference through every step, so each part continues where the previous
 * one stopped. A grid that cannot be printed throws TarretImpression, which skips the remaining
 * parts. Several helpers read the global pageCourante, so the page to print must be current when
 * they run.
 */
#include "exports/impressiondoc.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "datawindow/fenetrevaleurs.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"

namespace {

// Needs s.valeurs and a current page; imprime checks both before calling.
void tableauPageImprime(const TsourcesExport& s, int& y) {
  // Raised again for each table, as the current page may have changed since the last one.
  s.valeurs->tableau.MajGridVariab = true;
  ImprLigne(pages[static_cast<std::size_t>(pageCourante)]->TitrePage(), y);
  if (!ParamAffiches.empty()) {
    std::string l;
    for (const std::string& t : ParametresAffichesPage(pageCourante)) l += t;
    ImprLigne(l, y);
  }
  // The values only: the empty entry row of a typed page is not printed.
  if (!ImprGrille(TableauValeurs({s.valeurs->tableau.delta, false}), y)) throw TarretImpression{};
}

// The fit results of page p, written again for it.
void resultatsImprimes(const TsourcesExport& s, int p, int& y) {
  // The results are recomputed with p as the current page, then the former page is put back and
  // its own results recomputed. The lines printed below are read from page p itself, so they are
  // still there after the switch back. Without a graph, the text already stored is printed.
  if (s.graphe) {
    const int avant = pageCourante;
    if (p != avant) ChoisitPageExport(p);
    s.graphe->modelisation.MajResultat();
    if (p != avant) {
      ChoisitPageExport(avant);
      s.graphe->modelisation.MajResultat();
    }
  }
  ImprDebutPage(y);
  ImprLigne(pages[static_cast<std::size_t>(p)]->TitrePage(), y);
  for (const std::string& l : pages[static_cast<std::size_t>(p)]->TexteResultatModele) ImprLigne(l, y);
}

void imprime(const TchoixParties& c, const TsourcesExport& s, const std::string& date, int& y) {
  const TvisibiliteExport v = VisibiliteExport(s, false);
  // Printing page by page needs both the user's choice and a document that offers it.
  const bool choixPages = c.choixPages && v.pages;
  if (c.nomFichier) ImprLigne(nomFichierDocument, y);
  if (c.grandeurs && fenetresDocument.valeurs)
    for (const std::string& l : fenetresDocument.valeurs->Memo()) ImprLigne(l, y);
  if (SimulationLiee(s)) ImprLigne(LigneIntervalleSimulation(1), y);
  // Guards the parts below that index pages by pageCourante.
  const bool page = PageCouranteOuRien() != nullptr;
  if (page && s.valeurs && v.tableauVariab && c.tableauVariab) {
    if (!choixPages) tableauPageImprime(s, y);
    else {
      PourChaquePageExport(s, [&s, &y](int p) {
        if (SimulationIndependante(s)) ImprLigne(LigneIntervalleSimulation(p), y);
        // The page's comment comes with its title, above its table.
        tableauPageImprime(s, y);
      });
    }
  }
  const bool M = v.modeleVariab && c.modeleVariab;
  if (M) {
    ImprLigne("Modélisation", y);
    for (const std::string& l : LignesModele(s)) ImprLigne(l, y);
  }
  if (page && s.graphe) {
    const bool S = s.graphe->G(1).superposePage;
    // One graph, followed by the fit results of the current page unless the pages are superposed.
    // It reads pageCourante, so within the page loop it counts on p being current.
    auto graphe = [&] {
      if (s.imprimeGraphe) s.imprimeGraphe(y);
      if (!S && M) resultatsImprimes(s, pageCourante, y);
    };
    if (!c.grapheVariab) {
      // No graph is wanted: the results are printed alone, for the current page or for each active
      // one.
      if (M) {
        if (!choixPages) resultatsImprimes(s, pageCourante, y);
        else
          for (int p = 1; p <= NbrePages; ++p)
            if (PageExportActive(p)) resultatsImprimes(s, p, y);
      }
    } else if (!choixPages) {
      graphe();
    } else if (S) {
      // Superposed pages share one graph: it is drawn once, after the results of all the active
      // pages, which graphe() leaves out in this case.
      if (M)
        for (int p = 1; p <= NbrePages; ++p)
          if (PageExportActive(p)) resultatsImprimes(s, p, y);
      graphe();
    } else {
      PourChaquePageExport(s, [&](int p) {
        // The graph must show page p before it is printed.
        if (s.repeint) s.repeint();
        if (!pages[static_cast<std::size_t>(p)]->CommentaireP.empty())
          ImprLigne(pages[static_cast<std::size_t>(p)]->TitrePage(), y);
        graphe();
      });
    }
  }
  if (page && v.tangente && c.tangente) {
    const TgrilleTexte t = TableauConstructions(s);
    // An empty table is simply left out; only a failed print stops the job.
    if (t.RowCount() > 0 && !ImprGrille(t, y)) throw TarretImpression{};
  }
  for (const TpartieFenetre& f : s.autres) {
    if (f.graphe && f.imprimeGraphe) f.imprimeGraphe(y);
    if (f.modelisation && f.modele) {
      const std::vector<std::string> l = f.modele();
      // Room is asked for the heading and the model together: a model of 4 lines reserves 5.
      ImprReserveLignes(static_cast<int>(l.size()) + 1, y);
      ImprLigne("Modélisation", y);
      for (const std::string& t : l) ImprLigne(t, y);
    }
    if (f.tableau && f.tableaux)
      for (const TgrilleTexte& g : f.tableaux())
        if (!ImprGrille(g, y)) throw TarretImpression{};
  }
  if (s.valeurs && v.tableauParam && c.tableauParam) {
    // The page constants, then the document-wide ones when they show.
    const TgrilleTexte param = s.valeurs->grilles.GrilleParam();
    ImprReserveLignes(param.RowCount(), y);
    if (!ImprGrille(param, y)) throw TarretImpression{};
    if (s.valeurs->grilles.visibleGlb) {
      const TgrilleTexte glb = s.valeurs->grilles.GrilleParamGlb();
      ImprReserveLignes(glb.RowCount(), y);
      if (!ImprGrille(glb, y)) throw TarretImpression{};
    }
  }
  (void)date;
}

}  // namespace

std::string DateImpression() {
  const auto jours = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day d{jours};
  // Two digits with a leading zero, for values up to 99: 7 gives "07".
  auto deux = [](unsigned v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10); };
  return deux(static_cast<unsigned>(d.day())) + "/" + deux(static_cast<unsigned>(d.month())) + "/" +
         std::to_string(static_cast<int>(d.year()));
}

// NomUtilisateur keeps choix.titre after the call, whatever the result.
bool ImprimeDocument(const TchoixParties& choix, const TsourcesExport& s, const std::string& date) {
  // The header opens the job in place of the user's name line.
  NomUtilisateur = choix.titre;
  const std::string entete = choix.titre + (choix.date ? " " + date : std::string());
  int y = 0;
  bool ok = true;
  {
    // The job is opened while NomUtilisateur holds the whole header, then the text without the
    // date is put back: "TP 3 16/12/2026" for the opening, "TP 3" afterwards.
    const std::string nom = NomUtilisateur;
    NomUtilisateur = entete;
    ImprDebut(false, y);
    NomUtilisateur = nom;
  }
  if (!ImprOuverte()) {
    // Nothing can be drawn: no part is tried (each would say so again).
    AfficheErreur(messageTravailNonOuvert);
    ImprFin();
    return false;
  }
  // Errors are caught here so that ImprFin below is reached and the job ended. TarretImpression
  // does not derive from std::exception and needs its own handler; its message was already shown,
  // while the others are shown here.
  try {
    ImprDebutPage(y);
    imprime(choix, s, date, y);
  } catch (const TarretImpression&) {
    ok = false;  // shown where it happened ("Impression de grand tableau interdite"...)
  } catch (const std::exception& e) {
    AfficheErreur(e.what());
    ok = false;
  }
  ImprFin();
  // The last table built may be that of another page, and it lacks the entry row, so the flag is
  // raised again, after a stopped printout too.
  if (s.valeurs) s.valeurs->tableau.MajGridVariab = true;
  return ok;
}
