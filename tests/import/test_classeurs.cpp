// Workbooks, HDF5 and FITS files made by tests/data/import/fabrique_fixtures.py.
#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "import/aide_import.h"
#include "import/fits.h"
#include "import/hdf5.h"
#include "import/ouverture.h"
#include "import/xlsx.h"

namespace {

class ClasseurTest : public ImportTest {};

// The processor time this process has taken, in seconds: what bounds a
// reader's work, whatever else the machine runs.
double TempsProcesseur() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST_F(ClasseurTest, ClasseurAvecTitreDateEtFeuilles) {
  ASSERT_TRUE(OuvreFichierImport(donnee("mesures.xlsx"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"Temps", "Tension", "Duree"}));
  EXPECT_EQ(G("Temps")->nomUnite(), "s");
  EXPECT_EQ(G("Tension")->nomUnite(), "V");
  EXPECT_EQ(G("Duree")->nomUnite(), "s");
  ASSERT_EQ(NbrePages, 2);  // the sheet "autre" has another header
  EXPECT_EQ(pages[1]->CommentaireP, "15/03/2024");
  EXPECT_EQ(N(1), 5);
  // The stored number at full precision (xlsxwriter writes 16 digits of
  // 0.1 + 4/3; a text of 15 digits would lose the last one).
  EXPECT_EQ(V("Tension", 4, 1), 1.433333333333333);
  EXPECT_EQ(N(2), 2);
  EXPECT_DOUBLE_EQ(V("Tension", 1, 2), 6);
}

TEST_F(ClasseurTest, LigneDesUnitesEtNomsEnDouble) {
  ASSERT_TRUE(OuvreFichierImport(donnee("unites.xlsx"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "x2", "Massetotaled"}));
  EXPECT_EQ(G("t")->nomUnite(), "s");
  EXPECT_EQ(G("x2")->nomUnite(), "m");
  EXPECT_EQ(N(), 3);
  EXPECT_DOUBLE_EQ(V("x", 2), 3.5);
}

TEST_F(ClasseurTest, ArchivesEndommagees) {
  const std::string bon = litTout(donnee("mesures.xlsx"));
  // A zip bomb: one part inflating far beyond the bound.
  const std::string bombe = (dossier_ / "bombe.xlsx").string();
  {
    int err = 0;
    zip_t* z = zip_open(bombe.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static std::string gros(TailleMaxPartieXlsx + 1024, ' ');
    gros.replace(0, 10, "<workbook>");
    zip_source_t* s = zip_source_buffer(z, gros.data(), gros.size(), 0);
    const zip_int64_t i = zip_file_add(z, "xl/workbook.xml", s, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);  // the fastest: blanks deflate alike
    ASSERT_EQ(zip_close(z), 0);
  }
  struct Cas {
    std::string nom, octets;
  } cas[] = {{"coupe.xlsx", bon.substr(0, bon.size() / 2)}, {"texte.xlsx", "t;x\n1;2\n"}, {"vide.xlsx", ""}};
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_FALSE(OuvreFichierImport(ecrit(c.nom, c.octets)));
    EXPECT_EQ(erreurLecture, "Données du fichier incorrectes");
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  }
  EXPECT_FALSE(OuvreFichierImport(bombe));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
}

// ---- HDF5 ------------------------------------------------------------------------

TEST_F(ClasseurTest, Hdf5BaseDeTempsEtVoies) {
  ASSERT_TRUE(OuvreFichierImport(donnee("oscillo.h5"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V1", "V2"}));
  EXPECT_EQ(G("V1")->nomUnite(), "V");
  EXPECT_EQ(G("V2")->fonct.expression, "tension");
  EXPECT_EQ(N(), 10000);
  EXPECT_DOUBLE_EQ(V("t", 0), -0.005);  // XOrg after XDispOrigin is ignored
  EXPECT_NEAR(V("t", 10), -0.005 + 10e-6, 1e-15);
  EXPECT_DOUBLE_EQ(V("V1", 9999), 9999);
  EXPECT_DOUBLE_EQ(V("V2", 3), 1.5);
}

TEST_F(ClasseurTest, Hdf5EchantillonsEclaircis) {
  ASSERT_TRUE(OuvreFichierImport(donnee("long.h5"))) << erreurLecture;
  EXPECT_EQ(N(), 50000);
  EXPECT_DOUBLE_EQ(V("V1", 1), 4);
  EXPECT_DOUBLE_EQ(V("V1", 49999), 4 * 49999);
  EXPECT_NEAR(V("t", 1), 4e-7, 1e-20);
}

TEST_F(ClasseurTest, Hdf5GroupeLieASoiMemeEtSansBaseDeTemps) {
  ASSERT_TRUE(OuvreFichierImport(donnee("boucle.h5"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V1"}));
  EXPECT_EQ(N(), 100);
  EXPECT_FALSE(OuvreFichierImport(donnee("sansbase.h5")));
  EXPECT_EQ(erreurLecture, "Données du fichier incorrectes");
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V1"}));
  const std::string bon = litTout(donnee("oscillo.h5"));
  EXPECT_FALSE(OuvreFichierImport(ecrit("coupe.h5", bon.substr(0, 3000))));
  EXPECT_FALSE(OuvreFichierImport(ecrit("texte.h5", "pas un fichier")));
  EXPECT_EQ(N(), 100);
}

// A crash inside the library (a null pointer read while the file is opened)
// ends the reading process only: the open document stays. A chunk far larger
// than the samples kept is refused before it is inflated; attributes in
// dense storage are found by name.
TEST_F(ClasseurTest, Hdf5HostilesDansUnProcessusALaPart) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(OuvreFichierImport(donnee("plantage.h5")));
  EXPECT_EQ(erreurLecture, "Format fichier incorrect");
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  EXPECT_EQ(N(), 2);
  ASSERT_TRUE(OuvreFichierImport(donnee("chunkgeant.h5"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V1"}));  // "geant" refused, "petit" read
  EXPECT_EQ(N(), 100);
  EXPECT_DOUBLE_EQ(V("V1", 99), 99);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

// A local heap claiming 15 GB: the reading process never holds as much as
// 1 GB, what it shares with the program included, and the file is refused,
// the open document kept.
TEST_F(ClasseurTest, Hdf5TasGeantRefuseSousUnGo) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  std::string octets = litTout(donnee("oscillo.h5"));
  const std::size_t tas = octets.find("HEAP");
  ASSERT_NE(tas, std::string::npos);
  const std::uint64_t taille = 15ull << 30;
  for (int k = 0; k < 8; ++k) octets[tas + 8 + static_cast<std::size_t>(k)] = static_cast<char>((taille >> (8 * k)) & 0xFF);
  EXPECT_FALSE(OuvreFichierImport(ecrit("tasgeant.h5", octets)));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  rusage u{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &u), 0);
  std::printf("pic de mémoire du lecteur : %ld Mo\n", u.ru_maxrss / 1024);
#ifndef KORVANEL_SOUS_SANITIZERS
  EXPECT_LT(u.ru_maxrss, 900L * 1024L);  // kilobytes
#endif
}

// The reading process's address-space limit of a process, in bytes (0 when
// none or unknown).
std::uint64_t limiteMemoire(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/limits");
  for (std::string l; std::getline(f, l);)
    if (l.rfind("Max address space", 0) == 0) {
      std::istringstream champs(l.substr(17));
      std::string v;
      champs >> v;
      return v == "unlimited" ? 0 : std::stoull(v);
    }
  return 0;
}

// A child of this process holding an address-space limit (the reading
// process, its limits set), or -1.
pid_t lecteurHdf5() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream f(it->path() / "stat");
    std::string stat;
    std::getline(f, stat);
    const std::size_t par = stat.rfind(')');
    if (par == std::string::npos) continue;
    std::istringstream champs(stat.substr(par + 1));
    char etat = 0;
    long parent = 0;
    champs >> etat >> parent;
    const pid_t pid = static_cast<pid_t>(std::stol(n));
    if (parent == ::getpid() && limiteMemoire(pid) > 0) return pid;
  }
  return -1;
}

// Whatever the file, the reading process can never hold 1 GB: seen while it
// waits on a named pipe given as the file, what it holds already (the pages
// it shares with the program among them) and what its limit still lets it
// take stay below that.
TEST_F(ClasseurTest, Hdf5LecteurBorneQuoiQuIlTienne) {
  if (limiteMemoire(::getpid()) > 0) GTEST_SKIP() << "le test tourne déjà sous une limite de mémoire";
  const std::string tube = (dossier_ / "attente.h5").string();
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  std::atomic<bool> fini{false};
  bool lu = true;
  std::thread lecture([&] {
    lu = LitFichierHdf5(tube);
    fini = true;
  });
  pid_t pid = -1;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid < 0 && !fini && std::chrono::steady_clock::now() < limite) {
    pid = lecteurHdf5();
    if (pid < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::uint64_t plafond = 0, pages = 0, residentes = 0;
  if (pid > 0) {
    plafond = limiteMemoire(pid);
    std::ifstream f("/proc/" + std::to_string(pid) + "/statm");
    f >> pages >> residentes;
  }
  // The pipe opened and closed: the reader sees an empty file.
  while (!fini) {
    const int fd = ::open(tube.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  lecture.join();
  EXPECT_FALSE(lu);
  ASSERT_GT(pid, 0) << "processus de lecture non vu";
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t tenu = residentes * page, espace = pages * page;
  ASSERT_GE(plafond, espace);
  const std::uint64_t possible = tenu + (plafond - espace);
  std::printf("lecteur : %llu Mo tenus, %llu Mo au plus\n", static_cast<unsigned long long>(tenu >> 20),
              static_cast<unsigned long long>(possible >> 20));
  EXPECT_LT(possible, 900ull << 20);
}

// ---- Workbooks within one budget ------------------------------------------------------

// A workbook of the given parts (deflated, or stored when large and plain).
std::string classeur(const std::filesystem::path& nom, const std::vector<std::pair<std::string, std::string>>& parties,
                     bool stocke = false) {
  int err = 0;
  zip_t* z = zip_open(nom.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  if (!z) return nom.string();
  for (const auto& [n, octets] : parties) {
    zip_source_t* s = zip_source_buffer(z, octets.data(), octets.size(), 0);
    const zip_int64_t i = zip_file_add(z, n.c_str(), s, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), stocke ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
  }
  EXPECT_EQ(zip_close(z), 0);
  return nom.string();
}

std::string feuilles(int n, const std::string& cible) {
  std::string w = "<workbook xmlns:r=\"r\"><sheets>";
  for (int i = 0; i < n; ++i) w += "<sheet r:id=\"rId" + (cible.empty() ? std::to_string(i) : cible) + "\"/>";
  return w + "</sheets></workbook>";
}

std::string relations(int n) {
  std::string r = "<Relationships>";
  for (int i = 0; i < n; ++i)
    r += "<Relationship Id=\"rId" + std::to_string(i) + "\" Target=\"worksheets/f" + std::to_string(i) + ".xml\"/>";
  return r + "</Relationships>";
}

const std::string tableau =
    "<worksheet><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>t</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>0</v></c><c r=\"B2\"><v>1</v></c></row>"
    "<row r=\"3\"><c r=\"A3\"><v>1</v></c><c r=\"B3\"><v>2</v></c></row>"
    "</sheetData></worksheet>";

TEST_F(ClasseurTest, ClasseurDansSonBudget) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;y\n0;1\n1;2\n2;3\n")));
  // Each part built once, in place: copies of these hundreds of megabytes
  // cost the test more than their reading.
  using Parties = std::vector<std::pair<std::string, std::string>>;
  auto debutClasseur = [] {
    Parties p;
    p.emplace_back("xl/workbook.xml", feuilles(1, ""));
    p.emplace_back("xl/_rels/workbook.xml.rels", relations(1));
    return p;
  };
  // Tiny elements, just under the cap of one part: the markup budget refuses
  // the file before the tree is built.
  auto elements = [&] {
    std::string bloc;
    for (int i = 0; i < 4096; ++i) bloc += "<a/>";
    std::string menus = "<worksheet><sheetData>";
    menus.reserve(15u << 20);
    while (menus.size() < (14u << 20)) menus += bloc;
    menus += "</sheetData></worksheet>";
    Parties p = debutClasseur();
    p.emplace_back("xl/worksheets/f0.xml", std::move(menus));
    return p;
  };
  // Parts each under the cap of one part, more than the whole-file budget.
  auto parties = [&] {
    auto entoure = [](const std::string& avant, const std::string& apres) {
      std::string t;
      t.reserve(avant.size() + (100u << 20) + apres.size());
      t += avant;
      t.append(100u << 20, ' ');
      t += apres;
      return t;
    };
    Parties p = debutClasseur();
    p.emplace_back("xl/sharedStrings.xml", entoure("<sst>", "</sst>"));
    p.emplace_back("xl/styles.xml", entoure("<styleSheet>", "</styleSheet>"));
    p.emplace_back("xl/worksheets/f0.xml", entoure(tableau, ""));
    return p;
  };
  const struct Cas {
    const char* nom;
    std::function<Parties()> parties;
    bool stocke;
  } cas[] = {{"elements.xlsx", elements, false}, {"parties.xlsx", parties, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string nom = classeur(dossier_ / c.nom, c.parties(), c.stocke);
    const double debut = TempsProcesseur();
    EXPECT_FALSE(OuvreFichierImport(nom));
    EXPECT_LT(TempsProcesseur() - debut, 30);
    EXPECT_EQ(erreurLecture, "Classeur trop volumineux");
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "y"}));
    EXPECT_EQ(N(), 3);
  }
}

TEST_F(ClasseurTest, FeuillesRepeteesEtLimiteDesPages) {
  // 2000 entries naming one part: read once.
  const double debut = TempsProcesseur();
  ASSERT_TRUE(OuvreFichierImport(classeur(dossier_ / "repetee.xlsx",
                                          {{"xl/workbook.xml", feuilles(2000, "0")},
                                           {"xl/_rels/workbook.xml.rels", relations(1)},
                                           {"xl/worksheets/f0.xml", tableau}})))
      << erreurLecture;
  EXPECT_EQ(NbrePages, 1);
  EXPECT_LT(TempsProcesseur() - debut, 5);
  // 40 sheets with the same header: 32 pages, the rest is not read.
  std::vector<std::pair<std::string, std::string>> parties = {{"xl/workbook.xml", feuilles(40, "")},
                                                              {"xl/_rels/workbook.xml.rels", relations(40)}};
  for (int i = 0; i < 40; ++i) parties.emplace_back("xl/worksheets/f" + std::to_string(i) + ".xml", tableau);
  ASSERT_TRUE(OuvreFichierImport(classeur(dossier_ / "quarante.xlsx", parties))) << erreurLecture;
  EXPECT_EQ(NbrePages, MaxPages);
  EXPECT_DOUBLE_EQ(V("x", 1, MaxPages), 2);
}

// A stored number is read as every number of the program: beyond the
// doubles it is +infinity, as in a text table, not a text cell.
TEST_F(ClasseurTest, NombreAuDelaDesReels) {
  std::string t = tableau;
  t.replace(t.find("<v>2</v>"), 8, "<v>1e400</v>");
  ASSERT_TRUE(OuvreFichierImport(classeur(dossier_ / "infini.xlsx", {{"xl/workbook.xml", feuilles(1, "")},
                                                                      {"xl/_rels/workbook.xml.rels", relations(1)},
                                                                      {"xl/worksheets/f0.xml", t}})))
      << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  ASSERT_EQ(N(), 2);
  EXPECT_EQ(V("x", 1), std::numeric_limits<double>::infinity());
}

// A heading is cut to twelve characters, never inside one: a Greek letter
// at the cut stays whole.
TEST_F(ClasseurTest, NomCoupeEntreDeuxCaracteres) {
  auto texte = [](const char* r, const char* t) {
    return std::string("<c r=\"") + r + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  const std::string f = "<worksheet><sheetData><row r=\"1\">" + texte("A1", "abcdefghijk\u03b8\u03b8") +
                        texte("B1", "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03ba\u03bb\u03bc\u03bd\u03be") +
                        "</row><row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>"
                        "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><v>4</v></c></row></sheetData></worksheet>";
  ASSERT_TRUE(OuvreFichierImport(classeur(dossier_ / "grecs.xlsx", {{"xl/workbook.xml", feuilles(1, "")},
                                                                     {"xl/_rels/workbook.xml.rels", relations(1)},
                                                                     {"xl/worksheets/f0.xml", f}})))
      << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"abcdefghijk\u03b8",
                                               "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03ba\u03bb\u03bc\u03bd"}));
}

// A workbook's stored numbers are written with '.', whatever the decimal
// separator of the program; numbers typed as text carry either mark. Both
// read the same under ',' and '.', to the last digit, and a stored date with
// its time of day (a decimal) is still shown as a date.
TEST_F(ClasseurTest, DecimauxQuelQueSoitLeSeparateur) {
  auto texte = [](const char* r, const char* t) {
    return std::string("<c r=\"") + r + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  const std::string decimaux = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>45366.5</v></c></row>"
                               "<row r=\"2\">" + texte("A2", "t") + texte("B2", "x") +
                               "</row><row r=\"3\"><c r=\"A3\"><v>0.25</v></c>" + texte("B3", "1,5") +
                               "</row><row r=\"4\"><c r=\"A4\"><v>0.30000000000000004</v></c>" +
                               texte("B4", "2.75") +
                               "</row><row r=\"5\"><c r=\"A5\"><v>-2.5E-3</v></c><c r=\"B5\"><v>1.433333333333333</v></c>"
                               "</row><row r=\"6\"><c r=\"A6\"><v>1</v></c><c r=\"B6\"><v>2</v></c>"
                               "</row><row r=\"7\"><c r=\"A7\"><v>2</v></c><c r=\"B7\"><v>3</v></c>"
                               "</row></sheetData></worksheet>";
  const std::string nom = classeur(dossier_ / "decimaux.xlsx", {{"xl/workbook.xml", feuilles(1, "")},
                                                               {"xl/_rels/workbook.xml.rels", relations(1)},
                                                               {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"/>"
                                                                                 "<xf numFmtId=\"22\"/></cellXfs></styleSheet>"},
                                                               {"xl/worksheets/f0.xml", decimaux}});
  for (const char sep : {',', '.'}) {
    SCOPED_TRACE(std::string("séparateur ") + sep);
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    separateurDecimal = sep;
    ASSERT_TRUE(OuvreFichierImport(nom)) << erreurLecture;
    ASSERT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
    ASSERT_EQ(N(), 5);
    EXPECT_EQ(pages[1]->CommentaireP, "15/03/2024 12:00:00");
    EXPECT_EQ(V("t", 0), 0.25);
    EXPECT_EQ(V("t", 1), 0.30000000000000004);
    EXPECT_EQ(V("t", 2), -2.5e-3);
    EXPECT_EQ(V("x", 0), 1.5);
    EXPECT_EQ(V("x", 1), 2.75);
    EXPECT_EQ(V("x", 2), 1.433333333333333);
  }
}

// ---- FITS -------------------------------------------------------------------------

// A FITS header of cards, padded to whole blocks, followed by data bytes.
std::string fits(const std::vector<std::string>& cartes, std::size_t octetsDonnees, char remplissage = 0) {
  std::string h;
  for (const std::string& c : cartes) h += (c + std::string(80, ' ')).substr(0, 80);
  h += (std::string("END") + std::string(80, ' ')).substr(0, 80);
  h.resize((h.size() + 2879) / 2880 * 2880, ' ');
  std::string d(octetsDonnees, remplissage);
  d.resize((d.size() + 2879) / 2880 * 2880, 0);
  return h + d;
}

TEST_F(ClasseurTest, SpectreFits) {
  struct Cas {
    std::string fichier;
    int n;
    double lambda0, pas, i0;
    std::string uniteLambda;
  } cas[] = {
      {"spectre.fits", 1000, 400, 0.2, 0, "nm"},        // Angstrom: λ in nm
      {"spectre2d.fits", 800, 495, 0.5, 20, "nm"},      // row 2; CRPIX1 11
      {"entiers.fits", 3, 0, 1000, 0, "nm"},            // um: × 1000; BZERO
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    ASSERT_TRUE(OuvreFichierImport(donnee(c.fichier))) << erreurLecture;
    EXPECT_EQ(noms(), (std::vector<std::string>{"\u03BB", "I"}));
    EXPECT_EQ(G("\u03BB")->nomUnite(), c.uniteLambda);
    EXPECT_EQ(N(), c.n);
    EXPECT_NEAR(V("\u03BB", 0), c.lambda0, 1e-9);
    EXPECT_NEAR(V("\u03BB", 1) - V("\u03BB", 0), c.pas, 1e-9);
    EXPECT_DOUBLE_EQ(V("I", 0), c.i0);
  }
  EXPECT_DOUBLE_EQ(V("I", 2), 32868);
}

TEST_F(ClasseurTest, FitsRefuses) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  journalHooks().entrees.clear();
  EXPECT_FALSE(OuvreFichierImport(donnee("image.fits")));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message), "N'est pas un fichier de spectre");
  EXPECT_EQ(erreurLecture, "");
  struct Cas {
    std::string nom, octets;
  } cas[] = {
      {"court.fits", std::string(2879, ' ')},
      {"naxis.fits", fits({"SIMPLE  =                    T", "BITPIX  =                  -32",
                           "NAXIS   =                    1", "NAXIS1  =           2147483648"}, 16)},
      {"bitpix.fits", fits({"SIMPLE  =                    T", "BITPIX  =                   12",
                            "NAXIS   =                    1", "NAXIS1  =                   10"}, 40)},
      {"crval.fits", fits({"SIMPLE  =                    T", "BITPIX  =                    8",
                           "NAXIS   =                    1", "NAXIS1  =                   10",
                           "CRVAL1  = 'abc'"}, 10)},
      {"blanc.fits", fits({"", "SIMPLE  =                    T", "BITPIX  =                    8",
                           "NAXIS   =                    1", "NAXIS1  =                   10"}, 10)},
      {"zero.fits", fits({"SIMPLE  =                    T", "BITPIX  =                    8", "NAXIS   =                    0"}, 0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_FALSE(OuvreFichierImport(ecrit(c.nom, c.octets)));
    EXPECT_EQ(erreurLecture, "Impossible d'ajouter le fichier");
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  }
}

// A compressed FITS file is refused before cfitsio would inflate it whole in
// memory: the file must start with the card "SIMPLE  =".
TEST_F(ClasseurTest, FitsCompresseRefuse) {
  const std::string brut = litTout(donnee("spectre.fits"));
  std::string gz(brut.size() + 1024, '\0');
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);  // gzip wrapper
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(brut.data()));
  z.avail_in = static_cast<uInt>(brut.size());
  z.next_out = reinterpret_cast<Bytef*>(gz.data());
  z.avail_out = static_cast<uInt>(gz.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  gz.resize(z.total_out);
  deflateEnd(&z);
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  for (const char* nom : {"spectre.fits", "spectre.fit"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(OuvreFichierImport(ecrit(nom, gz)));
    EXPECT_EQ(erreurLecture, "Impossible d'ajouter le fichier");
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  }
  EXPECT_FALSE(FusionneFichierImport(ecrit("fusion.fits", gz)));
  EXPECT_EQ(NbrePages, 1);
}

TEST_F(ClasseurTest, EnTeteFits) {
  auto decode = [](std::vector<std::string> c) { return DecodeEnTeteFits(c); };
  THduCore c = decode({"SIMPLE  =                    T", "BITPIX  =                  -32", "BITPIX  =                   16",
                       "NAXIS   =                    2", "NAXIS1  =                 1600", "NAXIS2  =                   99",
                       "NAXIS3  =                    7", "CUNIT1  = 'nm'", "XUNITS  = 'Angstrom'",
                       "YUNITS  = 'erg/cm2/s/um um'", "MINWAVE =                  400", "MAXWAVE =                  700",
                       "CRVAL1  =                 9999", "END"});
  EXPECT_EQ(c.BitPix, bi32f);
  EXPECT_EQ(c.NAxisn, (std::vector<std::int64_t>{1600, 99}));
  EXPECT_TRUE(EstSpectre(c));
  EXPECT_EQ(c.uniteX, "Angstrom");
  EXPECT_EQ(c.uniteY, "erg/cm2/s/\u03BCm um");
  EXPECT_DOUBLE_EQ(c.Lambda0, 400);
  EXPECT_DOUBLE_EQ(c.DeltaLambda, 300.0 / 1600);
  c.NAxisn[1] = 100;
  EXPECT_FALSE(EstSpectre(c));
  THduCore d = decode({"SIMPLE  =                    T", "NAXIS   =                    1", "CRPIX1  =                    3",
                       "CRVAL1  =                  500", "CDELT1  =                    2"});
  EXPECT_DOUBLE_EQ(d.Lambda0, 496);
  THduCore e = decode({"SIMPLE  =                    T"});
  EXPECT_DOUBLE_EQ(e.Lambda0, 0);
  EXPECT_DOUBLE_EQ(e.DeltaLambda, 1);
}

TEST_F(ClasseurTest, FusionDeSpectre) {
  ASSERT_TRUE(OuvreFichierImport(donnee("spectre.fits")));
  ASSERT_TRUE(FusionneFichierImport(donnee("entiers.fits")));
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(N(2), 3);
  EXPECT_DOUBLE_EQ(V("\u03BB", 1, 2), 1000);
}

}  // namespace
