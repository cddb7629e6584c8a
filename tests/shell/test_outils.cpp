// Small rules of the main window: Greek letters, the recently-used list,
// the examples menu, the command line and the reader tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "numeric/dossiers.h"
#include "shell/clavier.h"
#include "shell/exemples.h"
#include "shell/fichiers.h"
#include "editing/fichierlie.h"
#include "shell/mru.h"
#include "shell/navigation.h"

namespace fs = std::filesystem;

// Ctrl+G arms a latch that turns the next plain letter into Greek. Ctrl+Shift with a letter gives
// the Greek capital directly, even for G.
TEST(Clavier, LettresGrecques) {
  struct Frappe {
    char32_t lettre;
    bool ctrl, majuscule;
    // Empty means that no replacement character is produced, which is also the answer to Ctrl+G
    // itself.
    std::optional<char32_t> attendu;
  };
  // Ctrl+G then "w"; Ctrl+Shift+W; Ctrl+G then "v" (latch cleared);
  // Ctrl+G then Ctrl+B (latch kept) then "a"; Ctrl+A and Ctrl+Z unchanged.
  const std::vector<Frappe> suite = {
      {U'g', true, false, std::nullopt}, {U'w', false, false, U'ω'},
      {U'w', true, true, U'Ω'},          {U'g', true, false, std::nullopt},
      {U'v', false, false, U'v'},        {U'a', false, false, std::nullopt},
      {U'g', true, false, std::nullopt}, {U'b', true, false, U'β'},
      {U'A', false, false, U'Α'},        {U'a', true, false, std::nullopt},
      {U'z', true, false, std::nullopt}, {U'g', true, false, std::nullopt},
      {U'1', false, false, std::nullopt}, {U'p', false, false, std::nullopt},
      {U'g', true, true, U'Γ'},          {U'y', true, false, U'y'},
  };
  // One object serves the whole sequence because the latch carries over from one keystroke to the
  // next. The rows therefore depend on their order: "1" produces nothing but uses up the latch, so
  // the "p" after it stays plain.
  TclavierGrec clavier;
  for (std::size_t i = 0; i < suite.size(); ++i) {
    const Frappe& f = suite[i];
    EXPECT_EQ(clavier.Caractere(f.lettre, f.ctrl, f.majuscule), f.attendu) << "frappe " << i;
  }
  // Position i holds the letter for 'a' + i: "c", at index 2, gives χ. The letters v and y stand
  // for themselves. The 32-bit string keeps one element per letter, which indexing needs.
  const std::u32string minuscules = U"αβχδεφγηιψκλμνοπθρστυvωξyζ";
  for (int i = 0; i < 26; ++i) EXPECT_EQ(LettreGrecque(U'a' + i, false), minuscules[i]);
}

// Pages count from 1, and a target of 0 means no move. Next and previous wrap around the ends, but
// a move that would land on the current page also gives 0, as with a single page.
TEST(Navigation, PagesCibles) {
  using enum TdeplacementPage;
  struct Cas {
    TdeplacementPage d;
    int courante, nombre, cible;
  };
  const Cas cas[] = {
      {suivante, 1, 3, 2},   {suivante, 3, 3, 1},   // next on the last page: page 1
      {precedente, 2, 3, 1}, {precedente, 1, 3, 3}, // previous on page 1: the last page
      {premiere, 3, 3, 1},   {premiere, 1, 3, 0},   // already there: nothing
      {derniere, 1, 3, 3},   {derniere, 3, 3, 0},
      {suivante, 1, 1, 0},   {precedente, 1, 1, 0}, // one page
      {suivante, 0, 0, 0},   {suivante, 0, 3, 0},   // no current page
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PageCible(c.d, c.courante, c.nombre), c.cible)
        << static_cast<int>(c.d) << " " << c.courante << "/" << c.nombre;
}

// The newest entry goes first, and names are compared as files, not as text. The list keeps six
// slots at all times, the unused ones empty.
TEST(Mru, AjoutSuppressionLibelles) {
  TlisteMru l;
  l.AjouteMru("/tmp/x/a.kw3");
  l.AjouteMru("/tmp/x/b.kw3");
  // Moves the existing entry to the front instead of adding a second one, and keeps the latest
  // spelling. The list goes from b, a to a, b.
  l.AjouteMru("/tmp/x/../x/a.kw3");  // the same file as the first
  l.AjouteMru("");
  l.AjouteMru("/tmp/x/c\n[Korvanel]\nMenus=0\n.kw3");  // cannot be kept in the settings file
  l.AjouteMru("/tmp/x/d\r.kw3");
  ASSERT_EQ(l.entrees.size(), 6u);
  EXPECT_EQ(l.entrees[0], "/tmp/x/../x/a.kw3");
  EXPECT_EQ(l.entrees[1], "/tmp/x/b.kw3");
  EXPECT_EQ(l.entrees[2], "");
  // The label shows the position counted from 1 and the file name without its folder. The
  // ampersand marks the digit as the menu shortcut.
  EXPECT_EQ(l.Libelle(1), "&2 b.kw3");
  EXPECT_EQ(l.Libelle(2), "");
  EXPECT_TRUE(l.Visible(1, true));
  // A filled slot is still hidden when the second argument is false.
  EXPECT_FALSE(l.Visible(1, false));
  EXPECT_FALSE(l.SeparateurVisible(false));
  l.AjouteMru("/tmp/x/A.kw3");  // letter case counts
  EXPECT_EQ(l.entrees[1], "/tmp/x/../x/a.kw3");
  // The stored spelling contains "..", yet the short path removes it. b.kw3 then moves up from the
  // third slot to the second, leaving no gap.
  l.SupprimeMru("/tmp/x/a.kw3");
  EXPECT_EQ(l.entrees[0], "/tmp/x/A.kw3");
  EXPECT_EQ(l.entrees[1], "/tmp/x/b.kw3");
  // Nine additions to six slots: f8 down to f3 remain and the older names drop off the end.
  for (int i = 0; i < 9; ++i) l.AjouteMru("/f" + std::to_string(i));
  EXPECT_EQ(l.entrees.size(), 6u);
  EXPECT_EQ(l.entrees[0], "/f8");
}

// Two different names count as one file when a symbolic link joins them.
TEST(Mru, LienSymboliqueMemeFichier) {
  const fs::path d = fs::temp_directory_path() / "mru-lien";
  // Creating a link fails if one is already there, so leftovers from an earlier run must go first.
  fs::remove_all(d);
  fs::create_directories(d);
  std::ofstream(d / "vrai.kw3") << "x";
  fs::create_symlink(d / "vrai.kw3", d / "lien.kw3");
  EXPECT_TRUE(MemeFichier((d / "lien.kw3").string(), (d / "vrai.kw3").string()));
  // Where the file system distinguishes case, VRAI.kw3 does not exist, and a missing file must not
  // equal a present one.
  EXPECT_FALSE(MemeFichier((d / "VRAI.kw3").string(), (d / "vrai.kw3").string()));
  fs::remove_all(d);
}

// The section number is the menu index, so gaps are kept: with sections 0 and 3, entry 3 is
// visible while 1 and 2 are not.
TEST(Exemples, SectionsPresentes) {
  const fs::path d = fs::temp_directory_path() / "exemples-menu";
  fs::create_directories(d);
  std::ofstream(d / "Exemples.ini") << "[0]\nNom=pendule.kw3\nTexte=Pendule\n[3]\nNom=chute.kw3\nTexte=Chute\n";
  const Texemples e = LitExemples(d.string() + "/");
  EXPECT_TRUE(e.menuVisible);
  for (int i = 0; i < NbreExemples; ++i) EXPECT_EQ(e.visible(i), i == 0 || i == 3) << i;
  EXPECT_EQ(e.noms[3], "chute.kw3");
  EXPECT_EQ(e.textes[3], "Chute");
  // A missing folder hides the menu instead of raising an error.
  EXPECT_FALSE(LitExemples((d / "absent").string()).menuVisible);
  fs::remove_all(d);
}

// An unquoted name with spaces arrives as several parameters, so the words are joined again with
// single spaces. Options such as /N are dropped, but an absolute path also starts with a slash and
// must be kept.
TEST(LigneCommande, FichierDemande) {
  struct Cas {
    std::vector<std::string> parametres;
    std::string attendu;
  };
  const Cas cas[] = {
      {{"mon", "doc", "/N", "long.kw3"}, "mon doc long.kw3"},
      {{"/N", "/O-"}, ""},
      {{"/home/u/essai.kw3", "/O-"}, "/home/u/essai.kw3"},
      {{"~avikor~.kw3"}, "~avikor~.kw3"},
  };
  for (const Cas& c : cas) EXPECT_EQ(FichierLigneCommande(c.parametres), c.attendu);
}

// The reader may differ between opening a file and adding it to the current one: .KVD has its own
// reader on opening but is added as a table, and .M4V is read as video only when added.
TEST(Lecteurs, TablesParExtension) {
  struct Cas {
    const char* ext;
    // Changes only how .CSV and .TXT files are opened. Adding takes no such flag.
    bool pasco;
    Tlecteur ouverture, ajout;
  };
  const Cas cas[] = {
      {".KW3", false, Tlecteur::kw3, Tlecteur::kw3},
      {".KXML", false, Tlecteur::kxml, Tlecteur::kxml},
      {".KVD", false, Tlecteur::kvd, Tlecteur::tableur},
      {".CSV", false, Tlecteur::csv, Tlecteur::csv},
      {".CSV", true, Tlecteur::csvPasco, Tlecteur::csv},
      {".TXT", false, Tlecteur::tableur, Tlecteur::tableur},
      {".TXT", true, Tlecteur::csvPasco, Tlecteur::tableur},
      {".M4V", false, Tlecteur::tableur, Tlecteur::video},
      {".LAB", false, Tlecteur::lab, Tlecteur::lab},
      {".QMBL", false, Tlecteur::cmbl, Tlecteur::cmbl},
      {".JPEG", false, Tlecteur::image, Tlecteur::tableur},
      {".FITS", false, Tlecteur::fits, Tlecteur::fits},
      {".H5", false, Tlecteur::hdf5, Tlecteur::tableur},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(LecteurOuverture(c.ext, c.pasco), c.ouverture) << c.ext;
    EXPECT_EQ(LecteurAjout(c.ext), c.ajout) << c.ext;
  }
  // The dot belongs to the folder name, so the file has no extension.
  EXPECT_EQ(ExtensionMaj("/a.b/essai"), "");
  EXPECT_EQ(ExtensionMaj("/a/essai.Kw3"), ".KW3");
}

// A name without extension first looks for a matching file on disk, whatever the case of its
// extension, and otherwise receives .kw3. A name that already has an extension is returned as it
// is, even if no such file exists.
TEST(Lecteurs, NomSansExtension) {
  const fs::path d = fs::temp_directory_path() / "nom-sans-extension";
  fs::remove_all(d);
  fs::create_directories(d);
  std::ofstream(d / "essai.KW3") << "x";
  EXPECT_EQ(NomAvecExtension((d / "essai").string()), (d / "essai.KW3").string());
  EXPECT_EQ(NomAvecExtension((d / "autre").string()), (d / "autre.kw3").string());
  EXPECT_EQ(NomAvecExtension((d / "essai.txt").string()), (d / "essai.txt").string());
  fs::remove_all(d);
}
