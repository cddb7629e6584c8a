// The auto-save's planner, fed with tables of events (a change, the
// window asking at a time with a command at work or the worker writing, a
// copy taken, a write ended), and the worker writing a copy while the
// document goes on changing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cheminsessai.h"
#include "docfiles/aide_fusion_xml.h"
#include "docfiles/etatfichier.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"
#include "shell/sauvegardeauto.h"

namespace fs = std::filesystem;

namespace {

// One event of the table.
struct Tevenement {
  enum Genre { change, urgent, examine, copie, finOk, finEchec } genre;
  long long t = 0;
  bool occupe = false, ecriture = false, utile = true;
  long long duree = 0;                // a copy's cost
  TdecisionSauvegarde attendu = {};   // for examine
};

using E = Tevenement;

constexpr TdecisionSauvegarde rien{false, -1};
constexpr TdecisionSauvegarde copier{true, -1};
constexpr TdecisionSauvegarde dans(long long ms) { return {false, ms}; }

// The table's lines.
Tevenement ch(long long t) { return {E::change, t}; }
Tevenement ur(long long t) { return {E::urgent, t}; }
Tevenement ex(long long t, TdecisionSauvegarde d, bool occupe = false, bool ecriture = false, bool utile = true) {
  return {E::examine, t, occupe, ecriture, utile, 0, d};
}
Tevenement cp(long long t, long long duree) { return {E::copie, t, false, false, true, duree, {}}; }
Tevenement ok(long long t) { return {E::finOk, t}; }
Tevenement ko(long long t) { return {E::finEchec, t}; }

void joue(const std::vector<Tevenement>& table) {
  TplanSauvegardeAuto plan;
  int n = 0;
  for (const Tevenement& e : table) {
    SCOPED_TRACE("événement " + std::to_string(n++));
    switch (e.genre) {
      case E::change: plan.change(e.t); break;
      case E::urgent: plan.change(e.t, true); break;
      case E::copie: plan.copiePrise(e.t, e.duree); break;
      case E::finOk: plan.ecritureFinie(e.t, true); break;
      case E::finEchec: plan.ecritureFinie(e.t, false); break;
      case E::examine: {
        const TdecisionSauvegarde d = plan.examine(e.t, e.occupe, e.ecriture, e.utile);
        EXPECT_EQ(d.copier, e.attendu.copier) << "à " << e.t;
        EXPECT_EQ(d.attente, e.attendu.attente) << "à " << e.t;
        break;
      }
    }
  }
}

}  // namespace

// Nothing changed: nothing to do, ever.
TEST(PlanSauvegardeAuto, SansChangementRien) {
  joue({ex(0, rien), ex(10000, rien)});
}

// The first change is copied at once; the next wait for the interval (ten
// times the copy's cost, at least 250 ms); changes meanwhile make one copy.
TEST(PlanSauvegardeAuto, IntervalleDixFoisLaCopie) {
  joue({ch(0),
        ex(0, copier),
        cp(0, 2),
        ok(30),
        ex(40, rien),
        ch(100),
        ch(120),
        ex(120, dans(130)),
        ex(250, copier),
        cp(250, 80),
        ok(400),
        ch(500),
        ex(500, dans(550)),
        ex(1050, copier)});
}

// A command at work, or the worker still writing: the copy waits, without
// being lost; an urgent change does not wait for the interval.
TEST(PlanSauvegardeAuto, OccupeOuEcritureEnCours) {
  joue({ch(0),
        ex(0, dans(TplanSauvegardeAuto::attenteOccupe), true, false, true),
        ex(100, copier),
        cp(100, 100),
        ch(150),
        ex(150, dans(TplanSauvegardeAuto::attenteEcriture), false, true, true),
        ex(5000, dans(TplanSauvegardeAuto::attenteEcriture), false, true, true),
        ok(6000),
        ex(6000, copier),
        cp(6000, 100),
        ur(6010),
        ex(6010, dans(TplanSauvegardeAuto::attenteEcriture), false, true, true),
        ok(6020),
        ex(6020, copier)});
}

// A failed write: the changes wait again, tried after a delay; a document
// its file holds needs no copy (what waited is dropped).
TEST(PlanSauvegardeAuto, EchecPuisDocumentEnregistre) {
  joue({ch(0),
        ex(0, copier),
        cp(0, 1),
        ko(50),
        ex(60, dans(TplanSauvegardeAuto::delaiApresEchec - 10)),
        ex(50 + TplanSauvegardeAuto::delaiApresEchec, copier),
        cp(6000, 1),
        ok(6010),
        ch(7000),
        ex(7000, rien, false, false, false),
        ex(9000, rien)});
}

namespace {

class SauvegardeAutoDifferee : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("sauvegardeauto");
    FichierIniUtilisateur = (dossier / "Korvanel.ini").string();
    FichierIniGeneral = (dossier / "absent/Korvanel.ini").string();
    FixeNomsFichiersTemporaires();
    ASSERT_FALSE(nomFichierAutoSauvegarde.empty());
    const std::string doc = (dossier / "mesures.kw3").string();
    fs::copy_file(std::string(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", doc);
    ASSERT_TRUE(commandes.LitFichier(doc, false));
    ModifFichier = true;
  }
  void TearDown() override {
    commandes.SuitSauvegardeAuto(true);
    std::error_code e;
    fs::remove(nomFichierAutoSauvegarde, e);
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  fs::path dossier;
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
};

}  // namespace

// A copy taken, then the document changed and emptied while the worker
// writes: the file holds the document as it was when copied, and the saved
// counts follow the copy once its write is taken up.
TEST_F(SauvegardeAutoDifferee, LeFichierTientLaCopie) {
  const int points = pages[1]->nmes();
  ASSERT_GT(points, 1);
  pages[1]->NbrePointsSauves = 0;
  ASSERT_TRUE(commandes.LanceSauvegardeAuto());
  pages[1]->ValeurVar[0][0] = 123456.0;
  commandes.SuitSauvegardeAuto(true);
  EXPECT_EQ(pages[1]->NbrePointsSauves, points);
  EXPECT_EQ(aide::contenu(nomFichierAutoSauvegarde).find("1.23456000000000E+0005"), std::string::npos);
  ASSERT_TRUE(commandes.LanceSauvegardeAuto());
  EXPECT_TRUE(RazDocument());
  commandes.SuitSauvegardeAuto(true);
  EXPECT_NE(aide::contenu(nomFichierAutoSauvegarde).find("1.23456000000000E+0005"), std::string::npos);
}

// The temporary folder moved (the options, another folder for temporary
// files) once the copy is taken, and again while the worker writes: the
// worker writes where the folder stood when the copy was taken, and
// nothing under the folders it moved to.
TEST_F(SauvegardeAutoDifferee, DossierTemporaireDuMomentDeLaCopie) {
  const std::string tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  const fs::path ailleurs1 = dossier / "ailleurs1", ailleurs2 = dossier / "ailleurs2";
  fs::create_directories(ailleurs1);
  fs::create_directories(ailleurs2);
  ASSERT_FALSE(RepertoireTempPrive().empty());
  auto deplace = [](const fs::path& d) {
    ::setenv("TMPDIR", d.c_str(), 1);
    RazDossiers();
  };
  const auto copie = std::make_shared<const TinstantaneKw3>(InstantaneDocumentKw3());
  deplace(ailleurs1);
  TecritureDifferee ecriture;
  const std::string nom = (dossier / "copie.kw3").string();
  ecriture.lance(copie, nom);
  deplace(ailleurs2);
  const auto r = ecriture.attends();
  if (tmpdir.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", tmpdir.c_str(), 1);
  ASSERT_TRUE(r && r->ok);
  EXPECT_TRUE(fs::is_regular_file(nom));
  EXPECT_TRUE(fs::is_empty(ailleurs1));
  EXPECT_TRUE(fs::is_empty(ailleurs2));
}
