// The in-memory ini file: reading rules (case, CRLF, code page, damaged
// text), typed values, deletion and the two ways of writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"

namespace {

std::string lis(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void ecris(const std::string& nom, const std::string& contenu) {
  std::ofstream f(nom, std::ios::binary);
  f << contenu;
}

class Ini : public ::testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/korvanel-ini-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier = modele;
    fichier = dossier + "/Korvanel.ini";
  }
  void TearDown() override {
    std::remove(fichier.c_str());
    rmdir(dossier.c_str());
  }
  std::string dossier, fichier;
};

}  // namespace

TEST(IniMemoire, LectureDesValeursTypees) {
  TiniMemoire ini;
  ini.ChargeTexte(
      "[Korvanel]\r\nChi2=1\r\nLevenberg=0\r\nDataTrie=7\r\nPermute=oui\r\n"
      "[color]\r\nFondReticule=-16777192\r\nAxes=10789024\r\nTrop=4294967296\r\n"
      "[Format]\r\nChiffres= 20 \r\nVide=\r\n");
  struct Cas {
    const char* section;
    const char* cle;
    bool defaut;
    bool attendu;
  };
  const Cas booleens[] = {
      {"KORVANEL", "chi2", false, true},  {"Korvanel", "Levenberg", true, false},
      {"Korvanel", "DataTrie", false, true}, {"Korvanel", "Permute", true, true},
      {"Korvanel", "Permute", false, false}, {"Korvanel", "Absente", true, true},
      {"Absente", "Chi2", false, false},
  };
  for (const Cas& c : booleens)
    EXPECT_EQ(ini.ReadBool(c.section, c.cle, c.defaut), c.attendu) << c.section << " " << c.cle;

  EXPECT_EQ(ini.ReadCouleur("Color", "FondReticule", 0), 0xFF000018u);
  EXPECT_EQ(ini.ReadCouleur("Color", "Axes", 0), 0xA4A0A0u);
  EXPECT_EQ(ini.ReadCouleur("Color", "Trop", 255), 255u);
  EXPECT_EQ(ini.ReadIntegerBorne("Format", "Chiffres", 4, 3, 15), 15);
  EXPECT_EQ(ini.ReadIntegerBorne("Format", "Vide", 4, 3, 15), 4);
  EXPECT_EQ(ini.ReadIntegerBorne("Format", "Absente", 1, 3, 15), 3);
}

TEST(IniMemoire, EcritureTypeeEtSuppression) {
  TiniMemoire ini;
  ini.WriteBool("Korvanel", "Chi2", true);
  ini.WriteBool("Korvanel", "Levenberg", false);
  ini.WriteCouleur("Color", "FondReticule", 0xFF000018u);
  ini.WriteCouleur("Color", "Tangente", 0x0000FFu);
  ini.WriteString("Impression", "Bold", "1");
  ini.WriteString("Impression", "Fonte", "10");
  ini.WriteString("Acquisition", "0", "/usr/bin/a");
  EXPECT_EQ(ini.Texte(),
            "[Korvanel]\nChi2=1\nLevenberg=0\n\n[Color]\nFondReticule=-16777192\nTangente=255\n\n"
            "[Impression]\nBold=1\nFonte=10\n\n[Acquisition]\n0=/usr/bin/a\n\n");
  ini.DeleteKey("impression", "BOLD");
  ini.EraseSection("ACQUISITION");
  EXPECT_FALSE(ini.ValueExists("Impression", "Bold"));
  EXPECT_TRUE(ini.ValueExists("Impression", "fonte"));
  EXPECT_FALSE(ini.SectionExiste("Acquisition"));
  EXPECT_EQ(ini.ReadSection("Color"), (std::vector<std::string>{"FondReticule", "Tangente"}));
  EXPECT_EQ(ini.ReadSectionValues("Korvanel"), (std::vector<std::string>{"Chi2=1", "Levenberg=0"}));
}

TEST_F(Ini, FichierCrlfEnWindows1252) {
  // "Réticule" in Windows-1252 (é = 0xE9), CRLF line ends.
  ecris(fichier, "[PenStyle]\r\nR\xE9ticule=3\r\nReticule=1\r\n[Graphe]\r\nFonte=Arial\r\n");
  TiniMemoire ini;
  ASSERT_TRUE(ini.Charge(fichier));
  EXPECT_EQ(ini.ReadInteger("PenStyle", "Réticule", 0), 3);
  EXPECT_EQ(ini.ReadInteger("PenStyle", "Reticule", 0), 1);
  EXPECT_EQ(ini.ReadString("graphe", "fonte", ""), "Arial");
  ASSERT_TRUE(ini.Ecrit(fichier));
  // A line the program did not change is written back as its bytes, its
  // line end included.
  EXPECT_EQ(lis(fichier), "[PenStyle]\r\nR\xE9ticule=3\r\nReticule=1\r\n[Graphe]\r\nFonte=Arial\r\n");
  ini.WriteInteger("PenStyle", "Réticule", 4);
  ini.WriteInteger("Graphe", "Taille", 9);
  ASSERT_TRUE(ini.Ecrit(fichier));
  // A changed line is UTF-8; changed and added lines end as the file's do.
  EXPECT_EQ(lis(fichier), "[PenStyle]\r\nRéticule=4\r\nReticule=1\r\n[Graphe]\r\nFonte=Arial\r\nTaille=9\r\n");
}

// A file holding NUL bytes that is not UTF-16 is not understood: it is
// never written over (written raw, it would read the next time as UTF-16),
// and the user is told.
TEST_F(Ini, OctetsNulsGardeLeFichier) {
  const std::string contenu = std::string("[Format]\nChiffres=9\n[Graphe]\nFonte=Ar\0\0ial\nGrille=1\n", 52);
  ecris(fichier, contenu);
  journalHooks().entrees.clear();
  TiniMemoire ini;
  ASSERT_TRUE(ini.Charge(fichier));
  EXPECT_EQ(ini.LignesIncomprises(), 1u);
  EXPECT_EQ(ini.ReadInteger("Format", "Chiffres", 4), 9);
  EXPECT_EQ(ini.ReadInteger("Graphe", "Grille", 0), 1);
  ini.WriteInteger("Format", "Chiffres", 5);
  EXPECT_FALSE(ini.Ecrit(fichier));
  EXPECT_EQ(lis(fichier), contenu);
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find(messageIniIncompris + std::string("4")),
            std::string::npos);
  // Nor can the program write a NUL byte of its own.
  TiniMemoire neuf;
  EXPECT_FALSE(neuf.WriteString("Graphe", "Fonte", std::string("a\0b", 3)));
  EXPECT_FALSE(neuf.SectionExiste("Graphe"));
}

// Every shape another editor gives a file is read whole (UTF-16 with or
// without its mark, in both byte orders; CR, CRLF or LF line ends); a file
// with a line that is neither a section nor an entry is never written over.
TEST_F(Ini, FormesDAutresEditeurs) {
  const std::string texte = "[Fichier]\nMRU0=/m/été.kw3\n; note\n[Graphe]\nGrille=0\n";
  const auto utf16 = [&](bool grand, bool marque) {
    std::string r = marque ? (grand ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char32_t c : std::u32string{U"[Fichier]\nMRU0=/m/été.kw3\n; note\n[Graphe]\nGrille=0\n"}) {
      const char fort = static_cast<char>(c >> 8), faible = static_cast<char>(c & 0xFF);
      r += grand ? std::string{fort, faible} : std::string{faible, fort};
    }
    return r;
  };
  std::string cr = texte, crlf;
  for (char& c : cr)
    if (c == '\n') c = '\r';
  for (char c : texte) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& forme : {utf16(false, true), utf16(true, true), utf16(false, false), utf16(true, false), cr,
                                   crlf, texte}) {
    TiniMemoire ini;
    EXPECT_EQ(ini.ChargeTexte(forme), 0u);
    EXPECT_EQ(ini.LignesIncomprises(), 0u);
    EXPECT_EQ(ini.ReadString("Fichier", "MRU0", ""), "/m/été.kw3");
    EXPECT_EQ(ini.ReadInteger("Graphe", "Grille", 5), 0);
    // The comment kept; CR or CRLF line ends kept; UTF-16 written as UTF-8.
    EXPECT_EQ(ini.Texte(), forme == cr || forme == crlf ? forme : texte);
  }
  int n = 0;
  for (const std::string& incompris : {"Cle=avant toute section\n" + texte, texte + "du texte\n"}) {
    // A file of its own: each file's trouble is told once in the run.
    const std::string fichier = dossier + "/incompris" + std::to_string(++n) + ".ini";
    ecris(fichier, incompris);
    journalHooks().entrees.clear();
    TiniMemoire ini;
    ASSERT_TRUE(ini.Charge(fichier));
    EXPECT_EQ(ini.LignesIncomprises(), 1u);
    EXPECT_EQ(ini.ReadInteger("Graphe", "Grille", 5), 0);
    ini.WriteInteger("Graphe", "Grille", 1);
    EXPECT_FALSE(ini.Ecrit(fichier));
    EXPECT_EQ(lis(fichier), incompris);
    EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find(messageIniIncompris), std::string::npos);
    TiniFichier cles(fichier);
    EXPECT_FALSE(cles.WriteBool("Sauvegarde", "Arecuperer", true));
    EXPECT_EQ(lis(fichier), incompris);
    std::remove(fichier.c_str());
  }
}

// A settings file that is a symbolic link (one chained to another, or one
// whose target is not there yet) is written where it leads; the links stay.
TEST_F(Ini, LienEcritAuBout) {
  const std::string cible = dossier + "/cible.ini", relais = dossier + "/relais.ini";
  ASSERT_EQ(::symlink("relais.ini", fichier.c_str()), 0);
  ASSERT_EQ(::symlink(cible.c_str(), relais.c_str()), 0);
  TiniMemoire ini;
  ini.WriteString("Fichier", "MRU0", "/a.kw3");
  ASSERT_TRUE(ini.Ecrit(fichier));
  struct stat st {};
  ASSERT_EQ(::lstat(fichier.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat(relais.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(lis(cible), "[Fichier]\nMRU0=/a.kw3\n\n");
  TiniFichier cles(fichier);
  EXPECT_TRUE(cles.WriteBool("Sauvegarde", "Arecuperer", true));
  EXPECT_EQ(lis(cible), "[Fichier]\nMRU0=/a.kw3\n\n[Sauvegarde]\nArecuperer=1\n\n");
  ASSERT_EQ(::lstat(fichier.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  std::remove(cible.c_str());
  std::remove(relais.c_str());
}

TEST_F(Ini, FichierAbsentOuEndommage) {
  TiniMemoire ini;
  EXPECT_FALSE(ini.Charge(fichier));
  EXPECT_EQ(ini.ReadInteger("Format", "Chiffres", 4), 4);
  // Binary garbage, a section without its bracket, keys before any section.
  ecris(fichier, std::string("Cle=1\n\x01\x02\xff\xfe\n[Format\nChiffres=9\n\0\0[", 31));
  ASSERT_TRUE(ini.Charge(fichier));
  EXPECT_EQ(ini.ReadInteger("Korvanel", "Cle", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Format", "Chiffres", 4), 9);
}

// A settings file is a few kilobytes: of a file of many sections or of a
// huge size only the first ones are read, the user is told once what was
// ignored, and the keys read are those of the file's start.
TEST_F(Ini, FichierDemesureLuEnPartieEtDit) {
  struct Cas {
    int sections;
    std::size_t remplissage;  // bytes of one long value in the first section
    bool coupe;
  } cas[] = {{50, 0, false}, {9000, 0, false}, {1000000, 0, true}, {3, 3u << 20, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.sections);
    std::string t = "[Korvanel]\nCle=7\nLong=" + std::string(c.remplissage, 'a') + "\n";
    for (int k = 0; k < c.sections; ++k) t += "[s" + std::to_string(k) + "]\nv=" + std::to_string(k) + "\n";
    t += "[Fin]\nCle=1\n";
    ecris(fichier, t);
    RazHooks();
    journalHooks().entrees.clear();
    TiniMemoire ini;
    ASSERT_TRUE(ini.Charge(fichier));
    EXPECT_LE(ini.Sections().size(), TiniMemoire::SectionsMaxIni);
    EXPECT_EQ(ini.ReadInteger("Korvanel", "Cle", 0), 7);
    EXPECT_EQ(ini.ReadInteger("Fin", "Cle", 0), c.coupe ? 0 : 1);
    const std::string dit = journalHooks().dernier(TJournalHooks::Genre::erreur);
    if (!c.coupe) {
      EXPECT_EQ(dit, "");
      continue;
    }
    EXPECT_EQ(dit.rfind(fichier + messageIniTropGrand, 0), 0u) << dit;
    EXPECT_NE(dit.find(" octets ignorés"), std::string::npos) << dit;
    // Once in the run.
    journalHooks().entrees.clear();
    ASSERT_TRUE(ini.Charge(fichier));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "");
    std::remove(fichier.c_str());
    fichier += "x";
  }
}

TEST_F(Ini, EcritureCleParCleGardeLesAutresCles) {
  ecris(fichier, "[Fichier]\nMRU0=/a.kw3\n[Autre]\nX=1\n");
  TiniFichier ini(fichier);
  EXPECT_EQ(ini.ReadString("Fichier", "MRU0", ""), "/a.kw3");
  // Another program changes the file between two writes: its key stays.
  ecris(fichier, "[Fichier]\nMRU0=/a.kw3\n[Autre]\nX=2\n");
  ASSERT_TRUE(ini.WriteString("Fichier", "MRU1", "/b.kw3"));
  ASSERT_TRUE(ini.WriteBool("Sauvegarde", "Arecuperer", false));
  ASSERT_TRUE(ini.DeleteKey("Fichier", "MRU0"));
  EXPECT_EQ(lis(fichier), "[Fichier]\nMRU1=/b.kw3\n[Autre]\nX=2\n\n[Sauvegarde]\nArecuperer=0\n\n");
}

TEST_F(Ini, EcritureImpossibleLaisseLeFichier) {
  ecris(fichier, "[A]\nB=1\n");
  TiniFichier ini(fichier);
  TiniFichier ailleurs(dossier + "/absent/Korvanel.ini");
  EXPECT_FALSE(ailleurs.WriteString("A", "B", "2"));
  EXPECT_EQ(lis(fichier), "[A]\nB=1\n");
}

TEST_F(Ini, LignesInjecteesRefusees) {
  // A file name with line feeds must not write keys of its own.
  const std::string nom = "/d/a\n[Korvanel]\nMenus=0\n[Fichier]\nb.csv";
  struct Tcas {
    std::string section, cle, valeur;
  };
  const Tcas refuses[] = {{"Fichier", "MRU0", nom},
                          {"Fichier", "MRU0", "a\rMenus=0"},
                          {"Fichier", "MRU\n[Korvanel]\nMenus", "0"},
                          {"Fichier]\n[Korvanel", "Menus", "0"},
                          {"Fichier]", "X", "0"},
                          {"Fichier", "Menus=0", "1"},
                          {"Fichier", "[Korvanel]", "1"},
                          {"Fichier", ";note", "1"}};
  TiniMemoire ini;
  ini.WriteString("Fichier", "MRU0", "/d/ancien.kw3");
  for (const Tcas& c : refuses) {
    SCOPED_TRACE(c.section + "|" + c.cle + "|" + c.valeur);
    EXPECT_FALSE(ini.WriteString(c.section, c.cle, c.valeur));
  }
  EXPECT_TRUE(ini.WriteString("Fichier", "MRU1", "/d/a [b]=c;d.kw3"));  // no line end: kept as written
  ASSERT_TRUE(ini.Ecrit(fichier));
  EXPECT_EQ(lis(fichier), "[Fichier]\nMRU0=/d/ancien.kw3\nMRU1=/d/a [b]=c;d.kw3\n\n");

  TiniFichier parCle(fichier);
  EXPECT_FALSE(parCle.WriteString("Fichier", "MRU2", nom));
  EXPECT_FALSE(parCle.image().SectionExiste("Korvanel"));
  TiniMemoire relu;
  relu.Charge(fichier);
  EXPECT_FALSE(relu.SectionExiste("Korvanel"));
  EXPECT_EQ(relu.ReadString("Fichier", "MRU1", ""), "/d/a [b]=c;d.kw3");
}

namespace {

// A settings file as a user edits it by hand (seeded): comments (';', '#',
// indented) and blank lines in every place, before the first section and
// after the last line; entries whose key and value are UTF-8, Latin-1 or
// ASCII, with blanks around '=' and after the value; keys given twice, in
// one section or in a section whose header is given again further on;
// every line ends with LF. The entries' lines, in file order: {section, key,
// line, value read}.
struct TiniGenere {
  std::string texte;
  struct Tligne {
    std::string section, cle, ligne, valeur;
  };
  std::vector<Tligne> entrees;
  // The value a key reads: the last line giving it, the section's headers
  // taken as one.
  std::string ValeurLue(const std::string& section, const std::string& cle) const {
    std::string v;
    for (const Tligne& l : entrees)
      if (l.section == section && l.cle == cle) v = l.valeur;
    return v;
  }
};

TiniGenere GenereIni(unsigned graine) {
  std::mt19937 h(graine);
  const auto de = [&h](int n) { return static_cast<int>(h() % static_cast<unsigned>(n)); };
  const char* commentaires[] = {"; note", "# réglé à la main", "   ; décalé", "#", ";", "; \xE9t\xE9 latin", "\t# tab"};
  const auto bruit = [&] {
    std::string t;
    for (int n = de(3); n > 0; --n) t += de(3) == 0 ? std::string("\n") : std::string(commentaires[de(7)]) + "\n";
    return t;
  };
  TiniGenere g;
  g.texte = bruit();
  const int sections = 1 + de(5);
  std::vector<std::string> noms;
  for (int s = 0; s < sections; ++s) {
    // A header given again, now and then.
    const std::string nom =
        !noms.empty() && de(4) == 0 ? noms[de(static_cast<int>(noms.size()))] : "S" + std::to_string(s) + (de(3) == 0 ? "é" : "");
    noms.push_back(nom);
    g.texte += (de(4) == 0 ? "[ " + nom + " ]" : "[" + nom + "]") + "\n";
    const int cles = de(6);
    for (int k = 0; k < cles; ++k) {
      g.texte += bruit();
      // A key of this section given again, now and then.
      const int n = k > 0 && de(5) == 0 ? de(k) : k;
      std::string cle, cleUtf8, valeur, valeurUtf8;
      switch (de(3)) {
        case 0:
          cle = "Cl\xE9" + std::to_string(n), cleUtf8 = "Clé" + std::to_string(n);
          valeur = std::to_string(de(100)), valeurUtf8 = "été " + valeur, valeur = "\xE9t\xE9 " + valeur;
          break;
        case 1: cle = cleUtf8 = "Clé" + std::to_string(n), valeur = valeurUtf8 = "/d/été/" + std::to_string(de(100)) + ".kw3"; break;
        default: cle = cleUtf8 = "K" + std::to_string(n), valeur = valeurUtf8 = std::to_string(de(1000)); break;
      }
      const std::string marque = "_" + std::to_string(s) + "_" + std::to_string(k);  // each line its own
      valeur += marque, valeurUtf8 += marque;
      const bool blancs = de(3) == 0;
      const std::string ligne = (de(4) == 0 ? "  " : "") + cle + (blancs ? " = " : "=") + valeur + (de(4) == 0 ? "  " : "");
      g.texte += ligne + "\n";
      // The value as written after '=' (the line's outer blanks aside).
      g.entrees.push_back({nom, cleUtf8, ligne, (blancs ? " " : "") + valeurUtf8});
    }
  }
  g.texte += bruit();
  return g;
}

std::vector<std::string> Lignes(const std::string& t) {
  std::vector<std::string> r;
  for (std::size_t d = 0, f; d < t.size(); d = f + 1) {
    f = t.find('\n', d);
    if (f == std::string::npos) f = t.size();
    r.push_back(t.substr(d, f - d));
  }
  return r;
}

}  // namespace

// A file edited by hand comes back as it was: written again unchanged (from
// LF, CRLF, CR, with its byte-order mark or from UTF-16), every line the
// same bytes, its line ends and its mark included; a key given twice reads
// as its last line and keeps every line; a value changed rewrites that
// line alone; a key added or deleted leaves the other lines, comments
// included.
TEST(IniMemoire, FichierEditeALaMainGardeSesLignes) {
  for (unsigned graine = 1; graine <= 200; ++graine) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    const TiniGenere g = GenereIni(graine);
    std::string crlf, cr = g.texte;
    for (char c : g.texte) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    for (const std::string& forme : {g.texte, crlf, cr, "\xEF\xBB\xBF" + g.texte, "\xEF\xBB\xBF" + crlf}) {
      TiniMemoire ini;
      ini.ChargeTexte(forme);
      ASSERT_EQ(ini.LignesIncomprises(), 0u);
      EXPECT_EQ(ini.Texte(), forme);
      for (const auto& e : g.entrees) EXPECT_EQ(ini.ReadString(e.section, e.cle, "?"), g.ValeurLue(e.section, e.cle)) << e.cle;
    }
    // The entry read of a key: its last line.
    std::vector<const TiniGenere::Tligne*> lues;
    for (const auto& e : g.entrees)
      if (g.ValeurLue(e.section, e.cle) == e.valeur) lues.push_back(&e);
    if (lues.empty()) continue;
    const auto& e = *lues[graine % lues.size()];
    // The same value written again: nothing changes.
    TiniMemoire ini;
    ini.ChargeTexte(g.texte);
    ini.WriteString(e.section, e.cle, ini.ReadString(e.section, e.cle, ""));
    EXPECT_EQ(ini.Texte(), g.texte);
    // A value changed: its line alone, in its place.
    ini.WriteString(e.section, e.cle, "neuve");
    std::vector<std::string> attendu = Lignes(g.texte);
    for (std::string& l : attendu)
      if (l == e.ligne) l = e.cle + "=neuve";
    EXPECT_EQ(Lignes(ini.Texte()), attendu);
    EXPECT_EQ(ini.ReadString(e.section, e.cle, ""), "neuve");
    // A key added to the section and another deleted (every line giving
    // it): the other lines stay.
    ini.WriteString(e.section, "Ajoutée", "1");
    ini.DeleteKey(e.section, e.cle);
    EXPECT_FALSE(ini.ValueExists(e.section, e.cle));
    const std::vector<std::string> apres = Lignes(ini.Texte());
    std::size_t i = 0;
    for (const std::string& l : Lignes(g.texte)) {
      if (std::any_of(g.entrees.begin(), g.entrees.end(),
                      [&](const auto& d) { return d.ligne == l && d.section == e.section && d.cle == e.cle; }))
        continue;
      while (i < apres.size() && apres[i] != l) ++i;
      ASSERT_LT(i, apres.size()) << "ligne perdue : " << l;
      ++i;
    }
    EXPECT_NE(std::find(apres.begin(), apres.end(), "Ajoutée=1"), apres.end());
    TiniMemoire relu;
    relu.ChargeTexte(ini.Texte());
    EXPECT_EQ(relu.ReadString(e.section, "Ajoutée", ""), "1");
    EXPECT_FALSE(relu.ValueExists(e.section, e.cle));
  }
}
