// Fixture of the data-window tests: the engine started with headless
// windows, the data window's core over the headless memo, small documents
// made by the tests, and the update codes sent, read from the hooks' journal.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "datawindow/fenetrevaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/utf8.h"
#include "numeric/options.h"

namespace aide {

inline const double NaNv = std::numeric_limits<double>::quiet_NaN();

class ValeursTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    separateurDecimal = ',';
    memo = dynamic_cast<TvaleursSansFenetre*>(fenetresDocument.valeurs);
    coeur = std::make_unique<TvaleursCoeur>(*fenetresDocument.valeurs);
  }
  void TearDown() override {
    coeur.reset();
    RazCoeur();
  }
  // Everything started again within a test: the core, its headless windows
  // and the window core bound to them.
  void redemarre() {
    TearDown();
    SetUp();
  }

  // Experimental variables (name, unit) and n pages of p points; column j
  // of point i is f(j, i, page).
  template <class F>
  void document(std::initializer_list<std::pair<const char*, const char*>> variables, int nPages, int points,
                F f) {
    int j = 0;
    for (const auto& [nom, unite] : variables) {
      const int q = AjouteExperimentale(nom, Variable);
      grandeurs[q]->setNomUnite(unite);
      grandeurs[q]->fonct.genreC = g_experimentale;
      ++j;
    }
    for (int p = 1; p <= nPages; ++p) {
      EXPECT_TRUE(NouvellePage());
      Tpage* pg = pages[pageCourante];
      pg->setNmes(points);
      for (int c = 0; c < j; ++c)
        for (int i = 0; i < points; ++i) pg->ValeurVar[c][i] = f(c, i, p);
    }
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
  }
  void document(std::initializer_list<std::pair<const char*, const char*>> variables, int nPages, int points) {
    document(variables, nPages, points, [](int c, int i, int) { return (c + 1) * (i + 1.0); });
  }
  // The sheet compiled through the window's core.
  const TcompilationFeuille& compile(std::vector<std::string> lignes) {
    memo->memo = std::move(lignes);
    return coeur->CompileExpressions();
  }
  // Update codes sent since the journal was emptied, with their arguments.
  static std::vector<std::pair<int, std::intptr_t>> codes() {
    std::vector<std::pair<int, std::intptr_t>> r;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::maj) r.push_back({e.contexte, e.argument});
    return r;
  }
  static std::vector<int> codesSeuls() {
    std::vector<int> r;
    for (const auto& c : codes()) r.push_back(c.first);
    return r;
  }
  static void videJournal() { journalHooks().entrees.clear(); }
  static std::string derniereErreur() { return journalHooks().dernier(TJournalHooks::Genre::erreur); }
  static Tgrandeur* Q(const std::string& nom) {
    const TcodeGrandeur k = IndexNom(nom);
    return k < NbreSlots ? grandeurs[k] : nullptr;
  }

  TvaleursSansFenetre* memo = nullptr;
  std::unique_ptr<TvaleursCoeur> coeur;
};

}  // namespace aide
