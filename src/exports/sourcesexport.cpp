#include "exports/sourcesexport.h"

#include <algorithm>
#include <iterator>

#include "datawindow/fenetrevaleurs.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "graphwindow/graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"

TvisibiliteExport VisibiliteExport(const TsourcesExport& s, bool latex) {
  TvisibiliteExport v;
  v.tableauVariab = s.tableauVariabPermis;
  v.tableauParam = NbreConst + NbreParametres[ParamNormal] > 0;
  if (s.graphe) {
    const bool defini = s.graphe->modelisation.etatModele.test(ModeleDefini);
    v.modeleVariab = latex ? (s.graphe->panneauModele || defini) : defini;
  }
  v.pages = NbrePages > 1 && !(latex && s.graphe && s.graphe->G(1).superposePage);
  v.tangente = s.graphe && pageCourante >= 0 && pageCourante <= MaxPages &&
               !s.graphe->G(1).Equivalences[static_cast<std::size_t>(pageCourante)].empty();
  return v;
}

std::string CaptionTableauConstructions(bool latex) {
  const std::string nom = NomLigneRappel[std::min<std::size_t>(LigneRappelCourante, std::size(NomLigneRappel) - 1)];
  return latex ? "Tableau " + nom : nom;
}

TgrilleTexte TableauConstructions(const TsourcesExport& s) {
  if (!s.graphe) return {};
  std::vector<std::array<std::string, 3>> t = TableauEquivalences(s.graphe->G(1));
  // Without the dialog's row for a new entry.
  if (!t.empty() && t.back() == std::array<std::string, 3>{}) t.pop_back();
  return TgrilleTexte(3, static_cast<int>(t.size()), [&t](int c, int r) {
    return t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  });
}

std::string LigneIntervalleSimulation(int p) {
  if (NbreGrandeurs < 1 || !PageNumero(p)) return {};
  Tgrandeur& g = *grandeurs[0];
  const Tpage& page = *pages[static_cast<std::size_t>(p)];
  return g.nom + "=" + g.formatValeurEtUnite(page.miniSimulation) + ".." + g.formatValeurEtUnite(page.maxiSimulation);
}

std::vector<std::string> ParametresAffichesPage(int p) {
  std::vector<std::string> r;
  const Tpage* page = PageNumero(p);
  for (const std::string& n : ParamAffiches) {
    const TcodeGrandeur i = IndexNom(n);
    if (i >= NbreSlots || !grandeurs[i]) continue;
    Tgrandeur& g = *grandeurs[i];
    const bool dePage = page && (g.genreG == Constante || g.genreG == ParamNormal);
    r.push_back(g.formatNomEtUnite(dePage ? page->ValeurParametre(i) : g.valeurCourante, false));
  }
  return r;
}

std::vector<std::string> LignesModele(const TsourcesExport& s) {
  if (s.graphe && !s.graphe->modelisation.lignesModele.empty()) return s.graphe->modelisation.lignesModele;
  return TexteModele.items();
}

namespace {
bool pagesIndependantes() { return fenetresDocument.valeurs && fenetresDocument.valeurs->PagesIndependantesCB(); }
}  // namespace

void ChoisitPageExport(int p) {
  pageCourante = p;
  pages[static_cast<std::size_t>(p)]->AffecteVariableP(false);
  pages[static_cast<std::size_t>(p)]->AffecteConstParam(false);
}

bool PageExportActive(int p) {
  return pages[static_cast<std::size_t>(p)] && pages[static_cast<std::size_t>(p)]->Active;
}

void PourChaquePageExport(const TsourcesExport& s, const std::function<void(int)>& f) {
  struct Tretablie {
    int page = pageCourante;
    const TsourcesExport& s;
    ~Tretablie() {
      if (PageNumero(page)) ChoisitPageExport(page);
      if (s.valeurs) s.valeurs->tableau.MajGridVariab = true;
      if (s.repeint) s.repeint();
    }
  } retablie{pageCourante, s};
  for (int p = 1; p <= NbrePages; ++p)
    if (PageExportActive(p)) {
      ChoisitPageExport(p);
      f(p);
    }
}

bool SimulationLiee(const TsourcesExport&) { return ModeAcquisition == acqSimulation && !pagesIndependantes(); }
bool SimulationIndependante(const TsourcesExport&) {
  return ModeAcquisition == acqSimulation && pagesIndependantes();
}
