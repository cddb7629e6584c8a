// The help file and the example documents shipped in doc/: every help
// context the program opens has its anchor in Korvanel.html, Exemples.ini
// names documents that exist and open with the program's reader.
//
// The example documents are made by the program's own writer: run this test
// with KORVANEL_ECRIT_EXEMPLES=<folder> to write them into that folder
// (doc/Exemples/ of the sources to renew them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cheminsessai.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "modelling/modelisation.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "shell/exemples.h"

namespace fs = std::filesystem;

namespace {

const fs::path sources = KORVANEL_SOURCES;
const fs::path dossierDoc = sources / "doc";

std::string contenu(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The word as QUrl::toPercentEncoding writes it (UTF-8 bytes, letters,
// digits and -._~ kept).
std::string encodePourcent(const std::string& mot) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (const unsigned char c : mot) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

// Help contexts and words named in the program's sources: literal numbers
// given to AfficheAide, AfficheErreur, Confirmation and the dialogs' help
// buttons (BoutonsDialogue's `.aide`), and the help constants.
struct TaidesSources {
  std::set<int> contextes;
  std::set<std::string> mots;
};

TaidesSources aidesDesSources() {
  const std::vector<std::regex> motifs = {
      std::regex(R"(AfficheAide\((\d+)\))"),
      std::regex(R"((?:AfficheErreur|Confirmation)\([^;]*, (\d+)\))"),
      std::regex(R"(constexpr int (?:aide|contexteAide)\w* = (\d+);)"),
      std::regex(R"(\.aide = (\d+)[,}])"),
      std::regex(R"(onglet == \w+ \? (\d+) : (\d+))"),
  };
  const std::regex mot(R"re(AfficheAideMot\("([^"]+)"\))re");
  TaidesSources r;
  for (const auto& e : fs::recursive_directory_iterator(sources / "src")) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string texte = contenu(e.path());
    for (const auto& m : motifs)
      for (auto it = std::sregex_iterator(texte.begin(), texte.end(), m); it != std::sregex_iterator(); ++it)
        for (std::size_t k = 1; k < it->size(); ++k)
          if ((*it)[k].matched) r.contextes.insert(std::stoi((*it)[k].str()));
    for (auto it = std::sregex_iterator(texte.begin(), texte.end(), mot); it != std::sregex_iterator(); ++it)
      r.mots.insert((*it)[1].str());
  }
  r.contextes.erase(0);  // 0: the top of the file
  return r;
}

TEST(AideHtml, ChaqueContexteDuProgrammeASonAncre) {
  const std::string html = contenu(dossierDoc / "Korvanel.html");
  ASSERT_FALSE(html.empty());
  const TaidesSources aides = aidesDesSources();
  // The sources' grep finds the known ones (a change of their writing would
  // otherwise empty the check).
  for (const int n : {1, 10, 38, 48, 49, 67, 107, 602, 812}) EXPECT_TRUE(aides.contextes.count(n)) << n;
  EXPECT_TRUE(aides.mots.count("Arduino"));
  EXPECT_TRUE(aides.mots.count("Python"));
  for (const int n : aides.contextes)
    EXPECT_NE(html.find("id=\"sujet-" + std::to_string(n) + "\""), std::string::npos) << "sujet-" << n;
  for (const auto& m : aides.mots)
    EXPECT_NE(html.find("id=\"mot-" + encodePourcent(m) + "\""), std::string::npos) << "mot-" << m;
}

TEST(AideHtml, FichierAutonome) {
  const std::string html = contenu(dossierDoc / "Korvanel.html");
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("src=\"http"), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  // Every internal link leads to an anchor of the file.
  const std::regex lien(R"re(href="#([^"]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), lien); it != std::sregex_iterator(); ++it)
    EXPECT_NE(html.find("id=\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1].str();
}

// ---- The example documents ----------------------------------------------------------

struct Tcolonne {
  std::string nom, unite, signification;
};

struct Texemple {
  std::string fichier;
  std::vector<Tcolonne> variables;
  std::vector<Tcolonne> constantes;      // one value a page
  std::vector<std::vector<double>> valeursConst;  // [page][constante]
  int points;                            // rows of each page
  std::function<std::vector<double>(int page, int i)> ligne;
  std::vector<std::string> commentaires;  // one a page
  std::string modele;
  // Start values of the model's parameters stored on each page, from what
  // the experiment was (the fit must start near its result), and the
  // values the fit must find there, within tolerance (relative).
  std::function<std::vector<std::pair<std::string, double>>(int page)> depart;
  std::function<std::vector<std::pair<std::string, double>>(int page)> attendu;
  double tolerance = 0;
};

// Small scatter, as a measurement has: the same for every run, without
// pattern (a sine of i would leave periodic residuals).
double bruit(int i, double amplitude) {
  const double x = std::sin(12.9898 * i + 78.233) * 43758.5453;
  return amplitude * 2 * (x - std::floor(x) - 0.5);
}

const std::vector<Texemple>& exemples() {
  static const std::vector<Texemple> e = {
      {"ChuteLibre.kw3",
       {{"t", "s", "date de l'image"}, {"x", "m", "abscisse de la balle"}, {"y", "m", "ordonnée de la balle"}},
       {},
       {},
       20,
       [](int, int i) {
         const double t = i * 0.04;
         return std::vector<double>{t, 0.85 * t + bruit(i, 0.003), 1.2 * t - 4.905 * t * t + bruit(i + 7, 0.003)};
       },
       {"balle lancée, vidéo à 25 images par seconde"},
       "y=a*t^2+b*t+c",
       {},
       [](int) { return std::vector<std::pair<std::string, double>>{{"a", -4.905}, {"b", 1.2}}; },
       0.02},
      {"Titrage.kw3",
       {{"V", "mL", "volume de soude versé"}, {"pH", "", "pH du mélange"}},
       {{"Ca", "mol/L", "concentration de l'acide"}, {"Cb", "mol/L", "concentration de la soude"}},
       {{0.01, 0.02}},
       41,
       [](int, int i) {
         const double v = i * 0.5, va = 20, ca = 0.01, cb = 0.02, ke = 1e-14;
         const double d = (ca * va - cb * v) / (va + v);
         const double h = (d + std::sqrt(d * d + 4 * ke)) / 2;
         return std::vector<double>{v, -std::log10(h) + bruit(i, 0.01)};
       },
       {"acide chlorhydrique 20 mL dosé par la soude"},
       "",
       {},
       {},
       0},
      {"ChargeRC.kw3",
       {{"t", "s", "temps"}, {"u", "V", "tension aux bornes du condensateur"}},
       {{"R", "Ω", "résistance"}, {"C", "F", "capacité"}},
       {{1000, 1e-5}},
       50,
       [](int, int i) {
         const double t = i * 0.001;
         return std::vector<double>{t, 5 * (1 - std::exp(-t / 0.01)) + bruit(i, 0.02)};
       },
       {"charge sous 5 V, R = 1 kΩ, C = 10 μF"},
       "u=E*(1-exp(-t/tau))",
       // E and τ = RC read on the page.
       [](int) { return std::vector<std::pair<std::string, double>>{{"E", 5}, {"tau", 1000 * 1e-5}}; },
       [](int) { return std::vector<std::pair<std::string, double>>{{"E", 5}, {"tau", 0.01}}; },
       0.01},
      {"Pendule.kw3",
       {{"t", "s", "temps"}, {"angle", "rad", "écart angulaire du pendule"}},
       {{"L", "m", "longueur du fil"}},
       {{0.5}, {1.0}},
       60,
       [](int page, int i) {
         const double l = page == 1 ? 0.5 : 1.0;
         const double t = i * 0.05;
         const double periode = 2 * std::numbers::pi * std::sqrt(l / 9.81);
         return std::vector<double>{t, 0.2 * std::exp(-t / 20) * std::cos(2 * std::numbers::pi * t / periode) +
                                           bruit(i + page, 0.002)};
       },
       {"L = 0,5 m", "L = 1 m"},
       "angle=A*cos(2*pi*t/T+phi)",
       // The amplitude at t = 0 and the period 2π√(L/g) of each page.
       [](int page) {
         const double l = page == 1 ? 0.5 : 1.0;
         return std::vector<std::pair<std::string, double>>{
             {"A", 0.2}, {"T", 2 * std::numbers::pi * std::sqrt(l / 9.81)}, {"phi", 0}};
       },
       [](int page) {
         const double l = page == 1 ? 0.5 : 1.0;
         return std::vector<std::pair<std::string, double>>{{"T", 2 * std::numbers::pi * std::sqrt(l / 9.81)}};
       },
       0.01},
  };
  return e;
}

// Number of the model parameter named nom, -1 when none.
int numeroParametre(const std::string& nom) {
  for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
    if (parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom == nom) return k;
  return -1;
}

// Builds the example in the open (empty) document.
void construit(const Texemple& ex) {
  ASSERT_TRUE(RazDocument());
  std::vector<int> var, cst;
  for (const auto& c : ex.variables) {
    var.push_back(AjouteExperimentale(c.nom, Variable));
    grandeurs[var.back()]->setNomUnite(c.unite);
    grandeurs[var.back()]->fonct.expression = c.signification;
  }
  for (const auto& c : ex.constantes) {
    cst.push_back(AjouteExperimentale(c.nom, Constante));
    grandeurs[cst.back()]->setNomUnite(c.unite);
    grandeurs[cst.back()]->fonct.expression = c.signification;
  }
  for (std::size_t p = 1; p <= ex.commentaires.size(); ++p) {
    ASSERT_TRUE(AjoutePage());
    Tpage& page = *pages[p];
    page.setNmes(ex.points);
    for (int i = 0; i < ex.points; ++i) {
      const std::vector<double> l = ex.ligne(static_cast<int>(p), i);
      for (std::size_t k = 0; k < var.size(); ++k)
        page.ValeurVar[static_cast<std::size_t>(var[k])][static_cast<std::size_t>(i)] = l[k];
    }
    for (std::size_t k = 0; k < cst.size(); ++k)
      page.ValeurConst[static_cast<std::size_t>(cst[k])] = ex.valeursConst[p - 1][k];
    page.CommentaireP = ex.commentaires[p - 1];
  }
  pageCourante = 1;
  pages[1]->AffecteConstParam(false);
  pages[1]->AffecteVariableP(false);
  TexteModele.Clear();
  if (!ex.modele.empty()) TexteModele.Add(ex.modele);
  if (ex.depart) {
    // The model's parameters exist once it is compiled; each page stores
    // its start values.
    Tmodelisation m;
    m.lignesModele = {ex.modele};
    m.CompileModele();
    ASSERT_TRUE(m.etatModele.test(ModeleDefini)) << ex.fichier;
    for (std::size_t p = 1; p <= ex.commentaires.size(); ++p)
      for (const auto& [nom, v] : ex.depart(static_cast<int>(p))) {
        const int k = numeroParametre(nom);
        ASSERT_GT(k, 0) << ex.fichier << " " << nom;
        pages[p]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = v;
      }
  }
}

class Exemples : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    TexteModele.Clear();
  }
  void TearDown() override {
    TexteModele.Clear();
    RazCoeur();
  }
  static void verifie(const Texemple& ex) {
    ASSERT_EQ(NbrePages, static_cast<int>(ex.commentaires.size())) << ex.fichier;
    for (const auto& c : ex.variables) {
      const TcodeGrandeur k = IndexNom(c.nom);
      ASSERT_TRUE(IndexGrandeurValide(k)) << ex.fichier << " " << c.nom;
      EXPECT_EQ(grandeurs[k]->genreG, Variable) << c.nom;
      EXPECT_EQ(grandeurs[k]->nomUnite(), c.unite) << c.nom;
    }
    for (const auto& c : ex.constantes) {
      const TcodeGrandeur k = IndexNom(c.nom);
      ASSERT_TRUE(IndexGrandeurValide(k)) << ex.fichier << " " << c.nom;
      EXPECT_EQ(grandeurs[k]->genreG, Constante) << c.nom;
    }
    for (int p = 1; p <= NbrePages; ++p) {
      EXPECT_EQ(pages[static_cast<std::size_t>(p)]->nmes(), ex.points) << ex.fichier << " page " << p;
      EXPECT_EQ(pages[static_cast<std::size_t>(p)]->CommentaireP, ex.commentaires[static_cast<std::size_t>(p - 1)]);
      for (std::size_t k = 0; k < ex.constantes.size(); ++k)
        EXPECT_NEAR(pages[static_cast<std::size_t>(p)]->ValeurConst[IndexNom(ex.constantes[k].nom)],
                    ex.valeursConst[static_cast<std::size_t>(p - 1)][k], 1e-12);
    }
    const auto& v = pages[1]->ValeurVar[static_cast<std::size_t>(IndexNom(ex.variables[1].nom))];
    EXPECT_NEAR(v[static_cast<std::size_t>(ex.points - 1)], ex.ligne(1, ex.points - 1)[1], 1e-9);
    if (!ex.modele.empty()) {
      ASSERT_EQ(TexteModele.Count(), 1);
      EXPECT_EQ(TexteModele[0], ex.modele);
    }
  }
};

// The writer's output reads back as built; with KORVANEL_ECRIT_EXEMPLES the
// files go to that folder.
TEST_F(Exemples, EcritureEtRelecture) {
  const char* cible = std::getenv("KORVANEL_ECRIT_EXEMPLES");
  const fs::path dossier = cible ? fs::path(cible) : fs::temp_directory_path() / ("korvanel_exemples_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  for (const auto& ex : exemples()) {
    construit(ex);
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3((dossier / ex.fichier).string(), erreur)) << erreur;
    ASSERT_TRUE(RazDocument());
    TexteModele.Clear();
    ASSERT_TRUE(LitDocumentKw3((dossier / ex.fichier).string()));
    verifie(ex);
  }
  if (!cible) fs::remove_all(dossier);
}

// Exemples.ini names the shipped documents, and each opens with its
// quantities, pages and points.
TEST_F(Exemples, LesDocumentsLivresOuvrent) {
  const fs::path dossier = dossierDoc / "Exemples";
  const Texemples liste = LitExemples(dossier.string() + "/");
  EXPECT_TRUE(liste.menuVisible);
  int vus = 0;
  for (int i = 0; i < NbreExemples; ++i) {
    if (!liste.visible(i)) continue;
    ++vus;
    EXPECT_FALSE(liste.textes[static_cast<std::size_t>(i)].empty());
    const fs::path f = dossier / liste.noms[static_cast<std::size_t>(i)];
    ASSERT_TRUE(fs::is_regular_file(f)) << f;
    const Texemple* ex = nullptr;
    for (const auto& e : exemples())
      if (e.fichier == f.filename().string()) ex = &e;
    ASSERT_NE(ex, nullptr) << f;
    ASSERT_TRUE(RazDocument());
    TexteModele.Clear();
    ASSERT_TRUE(LitDocumentKw3(f.string())) << f;
    verifie(*ex);
  }
  EXPECT_EQ(vus, static_cast<int>(exemples().size()));
}

// Each shipped document with a model fits on every page at the first
// "Ajuster", from the values it stores, without a message, to the values
// its data were made with.
TEST_F(Exemples, LesModelesLivresSAjustentDuPremierCoup) {
  const fs::path dossier = dossierDoc / "Exemples";
  for (const auto& ex : exemples()) {
    if (ex.modele.empty()) continue;
    SCOPED_TRACE(ex.fichier);
    ASSERT_TRUE(RazDocument());
    TexteModele.Clear();
    ASSERT_TRUE(LitDocumentKw3((dossier / ex.fichier).string()));
    Tmodelisation m;
    std::vector<std::string> erreurs;
    m.rappels.erreur = [&erreurs](const std::string& e, int) { erreurs.push_back(e); };
    m.lignesModele = TexteModele.items();
    for (int p = 1; p <= NbrePages; ++p) {
      SCOPED_TRACE("page " + std::to_string(p));
      pageCourante = p;
      erreurs.clear();
      m.Modelise(true);
      const Tpage& page = *pages[static_cast<std::size_t>(p)];
      EXPECT_TRUE(erreurs.empty()) << erreurs.front();
      EXPECT_TRUE(page.ModeleCalcule && !page.ModeleErrone && page.ParamAjustes);
      if (!ex.attendu) continue;
      for (const auto& [nom, v] : ex.attendu(p)) {
        const int k = numeroParametre(nom);
        ASSERT_GT(k, 0) << nom;
        EXPECT_NEAR(page.ValeurParam[ParamNormal][static_cast<std::size_t>(k)] / v, 1, ex.tolerance) << nom;
      }
    }
  }
}

}  // namespace
