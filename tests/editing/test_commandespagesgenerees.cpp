// Every page command keeps every quantity of every page, over generated
// documents of up to 32 pages and 30 quantities of every kind
// (tests/document/generateur_document.h): resampling up and down, one row
// in N, a copy with another number of rows, the row sort, the page sort by a
// constant, a page deleted, the pages grouped. A row of a measured quantity
// never comes out blank, a text row never empty, constants and text
// constants stay with their page.
#include "document/aide_document.h"
#include "document/generateur_document.h"

#include <algorithm>
#include <map>

#include "editing/lignes.h"
#include "editing/operationspages.h"
#include "editing/pagescalculees.h"

namespace {

using generateur::Tsorte;

// What a page holds of each generated quantity, by name.
struct Tpage_ {
  int n = 0;
  std::map<std::string, std::vector<double>> valeurs;
  std::map<std::string, std::vector<std::string>> textes;
  std::map<std::string, double> constantes;
  std::map<std::string, std::string> textesConstants;
  // The rows as texts, sorted (what a sort or a grouping keeps).
  std::vector<std::string> lignesTriees() const {
    std::vector<std::string> r(static_cast<std::size_t>(n));
    for (const auto& [nom, v] : valeurs)
      for (int i = 0; i < n; ++i) {
        char t[40];
        std::snprintf(t, sizeof t, "%.15g;", v[static_cast<std::size_t>(i)]);
        r[static_cast<std::size_t>(i)] += t;
      }
    for (const auto& [nom, v] : textes)
      for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)] += v[static_cast<std::size_t>(i)] + ";";
    std::sort(r.begin(), r.end());
    return r;
  }
};

class CommandesPagesGenerees : public DocumentTest {
protected:
  generateur::TdocumentGenere d;

  void genere(unsigned graine, int pagesMax = MaxPages) {
    RazCoeur();
    DemarreCoeur();
    generateur::Tforme forme;
    forme.pagesMax = pagesMax;
    forme.lignesMax = 30;
    forme.manquantes = true;
    d = generateur::GenereDocument(graine, forme, nullptr);
    ASSERT_EQ(generateur::Texte(generateur::EcartsDocument(d)), "");
  }
  Tpage_ lit(int j) const {
    Tpage_ r;
    const Tpage& p = *pages[static_cast<std::size_t>(j)];
    r.n = p.nmes();
    for (const auto& q : d.grandeurs) {
      const int i = IndexNom(q.nom);
      if (!IndexGrandeurValide(i)) continue;
      const auto I = static_cast<std::size_t>(i);
      if (q.sorte == Tsorte::constante || q.sorte == Tsorte::constanteCalculee) r.constantes[q.nom] = p.ValeurConst[I];
      else if (q.sorte == Tsorte::constanteTexte) r.textesConstants[q.nom] = p.TexteConst[I];
      else if (q.sorte == Tsorte::texte)
        for (int k = 0; k < p.nmes(); ++k) r.textes[q.nom].push_back(p.getTexteVar(i, k));
      else
        for (int k = 0; k < p.nmes(); ++k)
          r.valeurs[q.nom].push_back(I < NbreSlots && static_cast<std::size_t>(k) < p.ValeurVar[I].size()
                                         ? p.ValeurVar[I][static_cast<std::size_t>(k)]
                                         : NaNd);
    }
    return r;
  }
  std::vector<Tpage_> litTout() const {
    std::vector<Tpage_> r;
    for (int j = 1; j <= NbrePages; ++j) r.push_back(lit(j));
    return r;
  }
  // Every quantity of the generated document is on page j, every row
  // filled; n rows when n >= 0. An empty cell stays empty: a quantity that
  // held one on the pages avant (or whose formula reads one) may keep
  // empty rows — resampling leaves a row empty where its place touches an
  // empty one — every other is full.
  void pleine(int j, const std::string& quoi, int n = -1, const std::vector<Tpage_>& avant = {}) const {
    const Tpage_ p = lit(j);
    const std::string ici = "graine " + std::to_string(d.graine) + ", " + quoi + ", page " + std::to_string(j) + ": ";
    if (n >= 0) {
      EXPECT_EQ(p.n, n) << ici;
    }
    auto videAvant = [&avant](const std::string& nom) {
      for (const Tpage_& a : avant)
        if (const auto v = a.valeurs.find(nom); v != a.valeurs.end())
          for (double x : v->second)
            if (!std::isfinite(x)) return true;
      return false;
    };
    for (const auto& q : d.grandeurs) {
      EXPECT_TRUE(IndexGrandeurValide(IndexNom(q.nom))) << ici << q.nom;
      if (videAvant(q.nom) || (!q.source.empty() && videAvant(q.source))) continue;
      if (q.sorte == Tsorte::texte) {
        const auto& t = p.textes.at(q.nom);
        const auto vide = std::find(t.begin(), t.end(), std::string());
        EXPECT_EQ(vide, t.end()) << ici << q.nom << " ligne " << (vide - t.begin());
      } else if (p.valeurs.count(q.nom)) {
        const auto& v = p.valeurs.at(q.nom);
        const auto blanc = std::find_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); });
        EXPECT_EQ(blanc, v.end()) << ici << q.nom << " ligne " << (blanc - v.begin()) << " sur " << v.size();
      }
    }
  }
  // Page a of one reading is page b of another: its constants, then its
  // rows unless only the constants are asked for.
  static void memePage(const Tpage_& a, const Tpage_& b, const std::string& ici, bool lignes = true) {
    EXPECT_EQ(a.constantes, b.constantes) << ici;
    EXPECT_EQ(a.textesConstants, b.textesConstants) << ici;
    if (!lignes) return;
    EXPECT_EQ(a.n, b.n) << ici;
    EXPECT_EQ(a.lignesTriees(), b.lignesTriees()) << ici;
  }
  std::string ici(const std::string& quoi) const { return "graine " + std::to_string(d.graine) + ", " + quoi; }
};

const std::vector<unsigned> graines = generateur::GrainesDocuments({1, 2, 3, 4, 5, 6, 7, 8});

// Resampling up and down, and one row in N: the page's rows spread again,
// every quantity of the page filled on every row, the ends kept, the
// constants kept; the other pages untouched.
TEST_F(CommandesPagesGenerees, ReechantillonnageGardeToutesLesGrandeurs) {
  for (unsigned graine : graines) {
    genere(graine);
    const int j = 1 + static_cast<int>(graine % static_cast<unsigned>(NbrePages));
    for (const auto& [nouveau, unSurN] : {std::pair{0, 0}, {-1, 0}, {-2, 3}}) {
      const std::vector<Tpage_> avant = litTout();
      Tpage& p = *pages[static_cast<std::size_t>(j)];
      const int ancien = p.nmes();
      const int cible = nouveau == 0 ? 2 * ancien + 3 : nouveau == -1 ? std::max(2, ancien / 2) : ancien / unSurN;
      const std::string quoi = "de " + std::to_string(ancien) + " à " + std::to_string(cible) + " lignes";
      ChangeNombrePoints(p, cible, unSurN);
      p.AffecteVariableP(false);
      RecalculGeneral();
      pleine(j, quoi, cible, {avant[static_cast<std::size_t>(j - 1)]});
      const Tpage_ apres = lit(j);
      memePage(avant[static_cast<std::size_t>(j - 1)], apres, ici(quoi), false);
      // The first row stays where it was (and the last when the rows
      // are spread again).
      for (const auto& [nom, v] : avant[static_cast<std::size_t>(j - 1)].valeurs) {
        const auto memeBout = [](double a, double b) {
          return std::isnan(a) || std::isnan(b) ? std::isnan(a) && std::isnan(b) : std::fabs(a - b) <= 1e-9 * (1 + std::fabs(b));
        };
        EXPECT_TRUE(memeBout(apres.valeurs.at(nom).front(), v.front())) << ici(quoi) << nom << " première ligne";
        if (unSurN == 0) {
          EXPECT_TRUE(memeBout(apres.valeurs.at(nom).back(), v.back())) << ici(quoi) << nom << " dernière ligne";
        }
      }
      // Each text row is the text of the old row nearest it along t (the
      // quantity the rows are spread on); at an even tie, either.
      const std::vector<double>& t0 = avant[static_cast<std::size_t>(j - 1)].valeurs.at("t");
      const std::vector<double>& t1 = apres.valeurs.at("t");
      for (const auto& [nom, t] : avant[static_cast<std::size_t>(j - 1)].textes)
        for (std::size_t m = 0; m < t1.size(); ++m) {
          double ecart = INFINITY;
          for (double x : t0) ecart = std::min(ecart, std::fabs(x - t1[m]));
          std::vector<std::size_t> proches;
          for (std::size_t r = 0; r < t0.size(); ++r)
            if (std::fabs(t0[r] - t1[m]) <= ecart + 1e-9) proches.push_back(r);
          const std::string& lu = apres.textes.at(nom)[m];
          EXPECT_TRUE(std::any_of(proches.begin(), proches.end(), [&](std::size_t r) { return t[r] == lu; }))
              << ici(quoi) << nom << " ligne " << m << " : '" << lu << "' au lieu de '" << t[proches.front()] << "'";
        }
      for (int k = 1; k <= NbrePages; ++k)
        if (k != j) memePage(avant[static_cast<std::size_t>(k - 1)], lit(k), ici(quoi) + " autre page");
    }
  }
}

// A page copied with another number of rows: the new page holds every
// quantity on every row and the source page's constants.
TEST_F(CommandesPagesGenerees, RecopieAvecAutreTailleGardeToutesLesGrandeurs) {
  for (unsigned graine : graines) {
    genere(graine, MaxPages - 1);
    // The dialog's default expressions: the first two variables (a
    // document of one variable has no second).
    std::vector<std::string> variables;
    for (int k = 0; k < NbreVariab && k < 2; ++k) variables.push_back(grandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom);
    variables.resize(2);
    TcopiePage c;
    c.source = NbrePages;
    c.expressionX = variables[0];
    c.expressionY = variables[1];
    c.nouveauNmes = 2 * pages[static_cast<std::size_t>(c.source)]->nmes() + 1;
    const std::vector<Tpage_> avant = litTout();
    const TcopieResultat r = CopiePage(c);
    ASSERT_EQ(r.pagesCreees, 1) << ici("recopie");
    RecalculGeneral();
    pleine(NbrePages, "recopie", c.nouveauNmes, {avant.back()});
    memePage(avant.back(), lit(NbrePages), ici("recopie"), false);
    for (int k = 1; k < NbrePages; ++k) memePage(avant[static_cast<std::size_t>(k - 1)], lit(k), ici("recopie, autre page"));
  }
}

// The rows sorted by each experimental or text variable in turn: every
// page keeps the same rows (every column moved together).
TEST_F(CommandesPagesGenerees, TriDesLignesGardeLesLignes) {
  for (unsigned graine : graines) {
    genere(graine, 4);
    for (const auto& q : d.grandeurs) {
      if (q.estConstante() || q.estCalculee()) continue;
      const std::vector<Tpage_> avant = litTout();
      nomVarTri = q.nom;
      for (int j = 1; j <= NbrePages; ++j) {
        pages[static_cast<std::size_t>(j)]->TriAfaire = true;
        pages[static_cast<std::size_t>(j)]->Tri();
      }
      RecalculGeneral();
      for (int j = 1; j <= NbrePages; ++j) {
        memePage(avant[static_cast<std::size_t>(j - 1)], lit(j), ici("tri par " + q.nom));
        pleine(j, "tri par " + q.nom, -1, {avant[static_cast<std::size_t>(j - 1)]});
      }
    }
  }
}

// Pages sorted by a constant, a page deleted, the pages grouped: every page
// keeps its quantities and rows (the grouped page holds all the rows).
TEST_F(CommandesPagesGenerees, PagesTrieesSupprimeesGroupees) {
  for (unsigned graine : graines) {
    genere(graine, 6);
    if (NbrePages < 2) continue;
    if (NbreConst > 0) {
      const std::vector<Tpage_> avant = litTout();
      TriPagesConst(indexConst[0]);
      std::vector<std::vector<std::string>> a, b;
      for (int j = 1; j <= NbrePages; ++j) {
        a.push_back(avant[static_cast<std::size_t>(j - 1)].lignesTriees());
        b.push_back(lit(j).lignesTriees());
      }
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << ici("pages triées");
    }
    {
      const std::vector<Tpage_> avant = litTout();
      SupprimePage(1, true);
      ASSERT_EQ(NbrePages, static_cast<int>(avant.size()) - 1);
      for (int j = 1; j <= NbrePages; ++j) memePage(avant[static_cast<std::size_t>(j)], lit(j), ici("page 1 supprimée"));
    }
    if (NbrePages >= 2) {
      const std::vector<Tpage_> avant = litTout();
      std::vector<std::string> toutes;
      for (const Tpage_& p : avant)
        for (const std::string& l : p.lignesTriees()) toutes.push_back(l);
      std::sort(toutes.begin(), toutes.end());
      GroupePages();
      RecalculGeneral();
      ASSERT_EQ(NbrePages, 1) << ici("groupement");
      EXPECT_EQ(lit(1).lignesTriees(), toutes) << ici("groupement");
      pleine(1, "groupement", -1, avant);
    }
  }
}

}  // namespace
