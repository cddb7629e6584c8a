// The line printer on a recording device with fixed metrics: every
// character 10 pixels wide, lines 20 pixels high.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/options.h"

namespace {

// One recorded device call. A text uses x, y and t; a line uses both points; a page break uses
// only its kind.
struct Trace {
  enum Genre { texte, trait, page } genre;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  std::string t;
};

// Stands in for the printer: drawing calls are appended to traces in the order they come, so tests
// can check both position and sequence. The printable zone equals the whole page, leaving no
// hardware margin to allow for.
class Enregistreur : public TperipheriqueImpression {
public:
  Enregistreur(int l, int h) : l_(l), h_(h) {}
  void debutTravail(const std::string& titre, bool p) override {
    this->titre = titre;
    paysage_ = p;
  }
  void finTravail() override { fini = true; }
  void nouvellePage() override { traces.push_back({Trace::page, 0, 0, 0, 0, {}}); }
  int largeurPage() const override { return l_; }
  int hauteurPage() const override { return h_; }
  int largeurZone() const override { return l_; }
  int hauteurZone() const override { return h_; }
  bool paysage() const override { return paysage_; }
  void choisitPolice(const std::string&, int) override {}
  int hauteurLigne() const override { return 20; }
  // Ten pixels per byte: an accented letter, two bytes in UTF-8, measures 20.
  int largeurTexte(const std::string& s) const override { return 10 * static_cast<int>(s.size()); }
  void texte(int x, int y, const std::string& s) override { traces.push_back({Trace::texte, x, y, 0, 0, s}); }
  void trait(int x1, int y1, int x2, int y2) override { traces.push_back({Trace::trait, x1, y1, x2, y2, {}}); }

  // Texts alone, in printing order. After ImprDebut the first one is the user name, which is why
  // the tests below start reading cells at index 1.
  std::vector<std::string> textes() const {
    std::vector<std::string> r;
    for (const auto& t : traces)
      if (t.genre == Trace::texte) r.push_back(t.t);
    return r;
  }
  std::vector<Trace> traces;
  std::string titre;
  bool fini = false;

private:
  int l_, h_;
  bool paysage_ = false;
};

class ImpressionTest : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    // The option starts out true. Turning it off keeps ruled lines out of traces, so that
    // traces[1] is the first cell.
    GrilleImpression = false;
    NomUtilisateur = "moi";
  }
  void TearDown() override {
    // The device is a local of the test body and is already destroyed here, so the global pointer
    // to it must be dropped.
    ChoisitPeripheriqueImpression(nullptr);
    RazCoeur();
  }
  // Each cell holds "column:row", so a printed text tells which cell it came from.
  static TgrilleTexte grille(int colonnes, int lignes) {
    TgrilleTexte g(colonnes, lignes);
    for (int r = 0; r < lignes; ++r)
      for (int c = 0; c < colonnes; ++c) g.setCells(c, r, std::to_string(c) + ":" + std::to_string(r));
    return g;
  }
};

TEST_F(ImpressionTest, DebutLigneEtFin) {
  Enregistreur e(2100, 2970);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  EXPECT_EQ(e.titre, "Korvanel");
  EXPECT_EQ(etatImpression.marge, 100);
  ASSERT_EQ(e.textes(), std::vector<std::string>{"moi"});
  EXPECT_EQ(e.traces[0].x, 100);
  // Margin of 100 plus the 20-pixel line taken by the user name.
  EXPECT_EQ(y, 120);
  ImprLigne("a", y);
  EXPECT_EQ(y, 140);
  ImprFin();
  EXPECT_TRUE(e.fini);
}

TEST_F(ImpressionTest, NouvellePageEnBas) {
  Enregistreur e(2100, 2970);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  y = etatImpression.limiteBas - 10;  // the next line would start below the limit
  ImprLigne("dernière", y);
  // The page break is the last call recorded and y is back at the margin itself, not a line below:
  // the page turns after the text, ready for the next line.
  EXPECT_EQ(e.traces.back().genre, Trace::page);
  EXPECT_EQ(y, etatImpression.marge);
}

TEST_F(ImpressionTest, GrilleEnBlocsAmincie) {
  // The page is tall enough for the 200 rows, so missing rows can only come from thinning, not
  // from page breaks.
  Enregistreur e(2100, 100000);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  ASSERT_TRUE(ImprGrille(grille(1, 200), y));
  const auto t = e.textes();
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.begin() + 6),
            (std::vector<std::string>{"0:0", "0:1", "0:2", "0:6", "0:10"}));
  EXPECT_EQ(t.size(), 1u + 3 + 49);  // rows 0, 1, 2 then 6, 10 ... 198
}

TEST_F(ImpressionTest, LargeurDeColonne) {
  Enregistreur e(2100, 2970);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  ASSERT_TRUE(ImprGrille(grille(3, 3), y));
  // precision 4: ten letters A, 100 pixels.
  EXPECT_EQ(e.traces[1].x, 100);
  // Columns advance by the fixed 100 pixels, not by the 30 pixels that a text such as "1:0" takes.
  EXPECT_EQ(e.traces[2].x, 200);
  EXPECT_EQ(e.traces[3].x, 300);
}

TEST_F(ImpressionTest, GrilleTransposee) {
  Permute = true;
  Enregistreur e(800, 100000);  // 7 columns per block: m = 6
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  TgrilleTexte g = grille(3, 10);
  // Row 1 holds the units: "s" is joined to its title as "0:0(s)", while the empty unit leaves
  // "1:0" bare. Data therefore starts at row 2.
  g.setCells(0, 1, "s");
  g.setCells(1, 1, "");
  ASSERT_TRUE(ImprGrille(g, y));
  const auto t = e.textes();
  // User name, then three printed lines of a title and six values (rows 2 to 7), then three lines
  // of a title and the two values left: 1 + 21 + 9 = 31 texts. The second block thus starts at
  // index 22.
  ASSERT_EQ(t.size(), 1u + 3 * 7 + 3 * 3);
  EXPECT_EQ(t[1], "0:0(s)");
  EXPECT_EQ(t[2], "0:2");
  EXPECT_EQ(t[7], "0:7");
  EXPECT_EQ(t[8], "1:0");
  EXPECT_EQ(t[22], "0:0(s)");  // second block: data rows 8 and 9
  EXPECT_EQ(t[23], "0:8");
  EXPECT_EQ(t[24], "0:9");
}

TEST_F(ImpressionTest, GrandTableauTransposeRefuse) {
  Permute = true;
  Enregistreur e(2100, 2970);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  // The refusal comes before any drawing: the call returns false, the error is journaled, and the
  // user name stays the only text.
  EXPECT_FALSE(ImprGrille(grille(3, 65), y));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageGrandTableau);
  EXPECT_EQ(e.textes().size(), 1u);
}

TEST_F(ImpressionTest, ReglesDuTableau) {
  GrilleImpression = true;
  Enregistreur e(2100, 2970);
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  ASSERT_TRUE(ImprGrille(grille(2, 3), y));
  int traits = 0;
  // The comparison adds 1 for each line drawn and 0 for any other trace.
  for (const auto& t : e.traces) traits += t.genre == Trace::trait;
  EXPECT_EQ(traits, 1 + 2 + 2);  // across the page, header rule and edge, two row ticks
}

// No cell of a printed table runs into the next one of its row, whatever
// its length (the statistics summary's "Etendue : mini" beside its value),
// as rows or transposed: each text starts after the end of the one before.
TEST_F(ImpressionTest, CellulesSansChevauchement) {
  const std::vector<std::vector<std::string>> tables[] = {
      {{"Taille ", "20"}, {"Etendue : mini", "9.64 cm"}, {"Etendue : Maxi", "10.56 cm"}, {"Ecart-type  s", "0.26 cm"}},
      {{"x", "Une valeur très longue pour sa colonne", "z"}, {"m", "s", ""}, {"1.5", "2", "123456789.123456"}}};
  for (const bool transpose : {false, true})
    for (const auto& lignes : tables) {
      Permute = transpose;
      Enregistreur e(2100, 100000);
      // Each pass must register its own device, since the one from the pass before was destroyed
      // with its scope.
      ChoisitPeripheriqueImpression(&e);
      int y = 0;
      ImprDebut(false, y);
      // The width is taken from the first row, so every row of a table above must have as many
      // cells.
      const int colonnes = static_cast<int>(lignes[0].size());
      TgrilleTexte g(colonnes, static_cast<int>(lignes.size()));
      for (std::size_t r = 0; r < lignes.size(); ++r)
        for (int c = 0; c < colonnes; ++c) g.setCells(c, static_cast<int>(r), lignes[r][static_cast<std::size_t>(c)]);
      ASSERT_TRUE(ImprGrille(g, y));
      // Rebuilds the printed rows by grouping texts on their y. This needs the very tall page:
      // after a page break, y would start again and rows of different pages would mix. Empty texts
      // are left out, as they cover nothing.
      std::map<int, std::vector<Trace>> rangees;
      for (const Trace& t : e.traces)
        if (t.genre == Trace::texte && !t.t.empty()) rangees[t.y].push_back(t);
      for (auto& [ligne, textes] : rangees) {
        // Sorted by x so that the check does not depend on the order in which cells were drawn.
        std::sort(textes.begin(), textes.end(), [](const Trace& a, const Trace& b) { return a.x < b.x; });
        // Starts at 1 to compare each text with its left neighbour; a row with a single text has
        // nothing to check. Touching is allowed: a text at x = 100 that is 70 wide lets the next
        // start at 170.
        for (std::size_t k = 1; k < textes.size(); ++k)
          EXPECT_GE(textes[k].x, textes[k - 1].x + e.largeurTexte(textes[k - 1].t))
              << transpose << " \"" << textes[k - 1].t << "\" sur \"" << textes[k].t << "\"";
      }
    }
  Permute = false;
}

}  // namespace
