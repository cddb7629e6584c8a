// Shared fixture of the foreign-file reader tests: the engine started for
// each test, headless windows, French regional settings, and files written
// into a private folder of the test.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "cheminsessai.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

// Lets a test feed bytes to the import readers and look at the document they build. The input is
// written into the test's temporary folder or picked from the test data, and its path goes to the
// reader. The short lookups then search the global tables of quantities and pages by name, so they
// show the document as it stands at the moment of the call. They hold no copy of their own, and
// setting up and tearing down the engine around each test keeps one test's quantities out of the
// next.
inline constexpr double NaNd = std::numeric_limits<double>::quiet_NaN();

class ImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    erreurLecture.clear();
    // The process id and the test name together keep test processes running at the same time out
    // of each other's folders.
    dossier_ = std::filesystem::temp_directory_path() /
               ("korvanel-import-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier_);
  }
  void TearDown() override {
    std::error_code e;
    // With an error code remove_all reports a failure without throwing, so the engine is still
    // reset below.
    std::filesystem::remove_all(dossier_, e);
    RazCoeur();
  }

  // Writes a file of the test's folder and returns its path.
  std::string ecrit(const std::string& nom, const std::string& octets) {
    const std::string c = (dossier_ / nom).string();
    // Binary mode keeps line ends and bytes above 127 as given. The stream closes on return, so
    // the caller can open the path at once.
    std::ofstream f(c, std::ios::binary);
    f << octets;
    return c;
  }
  static std::string donnee(const std::string& nom) {
    return std::string(KORVANEL_TEST_DATA) + "/import/" + nom;
  }
  static std::string litTout(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  // Null for an unknown name; the pointer still belongs to the global table.
  static Tgrandeur* G(const std::string& nom) {
    const int i = IndexGrandeur(nom);
    return IndexGrandeurValide(i) ? grandeurs[static_cast<std::size_t>(i)] : nullptr;
  }
  // Page 0 stands for the current page. An unknown name gives -12345, which fails the comparison
  // instead of indexing with a bad number; the row i is not checked.
  static double V(const std::string& nom, int i, int page = 0) {
    const int q = IndexGrandeur(nom);
    if (!IndexGrandeurValide(q)) return -12345;
    Tpage* p = pages[static_cast<std::size_t>(page == 0 ? pageCourante : page)];
    return p->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
  }
  static int N(int page = 0) { return pages[static_cast<std::size_t>(page == 0 ? pageCourante : page)]->nmes(); }
  static std::vector<std::string> noms() {
    std::vector<std::string> r;
    for (int i = 0; i < NbreGrandeurs; ++i) r.push_back(grandeurs[static_cast<std::size_t>(i)]->nom);
    return r;
  }
  static std::vector<std::string> memo() {
    return fenetresDocument.valeurs ? fenetresDocument.valeurs->Memo() : std::vector<std::string>{};
  }

  std::filesystem::path dossier_;
};
