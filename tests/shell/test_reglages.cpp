// The settings files: defaults without files, the machine-wide file's
// literal defaults, clamps and rules after reading, the options save and
// the start and close writings.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sched.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/inimemoire.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/fft.h"
#include "numeric/fmath.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/systeme.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

class Reglages : public ::testing::Test {
protected:
  void SetUp() override {
    dossier = fs::temp_directory_path() /
              ("reglages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dossier);
    fs::create_directories(dossier / "prog");
    razEtChemins();
  }
  // The start state; the reset also empties the settings paths.
  void razEtChemins() {
    RazCoeur();
    FichierIniUtilisateur = (dossier / "Korvanel.ini").string();
    FichierIniGeneral = (dossier / "prog" / "Korvanel.ini").string();
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  static void ecris(const std::string& nom, const std::string& texte) {
    std::ofstream(nom, std::ios::binary) << texte;
  }
  static std::string lis(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  // The options' reading at start: menus, user file, machine-wide file.
  static void litOptions() {
    LitMenusEtAcquisition();
    LitConfigUtilisateur();
    LitConfigGenerale();
  }
  fs::path dossier;
};

}  // namespace

TEST_F(Reglages, SansFichierLesDefauts) {
  AngleEnDegre = false;
  TailleFonteMemo = 10;
  litOptions();
  EXPECT_TRUE(AngleEnDegre);
  EXPECT_EQ(precision, 4);
  EXPECT_EQ(TailleFonteMemo, 12);
  EXPECT_EQ(reglages.MaxCopies, 1);
  EXPECT_EQ(reglages.MenuPermis, 0x7FFFFFFFu);
  EXPECT_TRUE(reglages.OptionGrapheDefaut & 1u);  // grid
  EXPECT_FALSE(reglages.configGeneraleChargee);
  EXPECT_DOUBLE_EQ(PrecisionFFT, 0.005);
}

TEST_F(Reglages, AffichageEtTablesDeCouleurs) {
  // Start values: the second curve is blue, radian axes in fractions of pi
  // once the user file (here missing) is read.
  EXPECT_EQ(CouleurCourbe(2), clBlue);
  EXPECT_EQ(couleurPage[1], TCouleur{0xFF0000});
  EXPECT_FALSE(GraduationPi);
  litOptions();
  EXPECT_TRUE(GraduationPi);
  EXPECT_FALSE(Italique);
  EXPECT_TRUE(reglages.UseMathPlayer);
  EXPECT_EQ(CouleurCourbe(2), clBlue);
  // The user file, then the machine-wide file, which wins; keys beyond the
  // tables (C14, O7, M5) are ignored, a bad value keeps the entry.
  ecris(FichierIniUtilisateur,
        "[Korvanel]\nGraduationPi=0\nItalique=1\nMathPlayer=0\n"
        "[Color]\nC3=255\nC14=1\nO2=65280\nO7=1\nM1=123\nS4=456\nM5=9\n"
        "[PenStyle]\nC2=4\nC5=99\n[PointStyle]\nC13=3\nO6=1\n");
  ecris(FichierIniGeneral, "[Color]\nC3=-16777192\nO1=x\n");
  litOptions();
  EXPECT_FALSE(GraduationPi);
  EXPECT_TRUE(Italique);
  EXPECT_FALSE(reglages.UseMathPlayer);
  EXPECT_EQ(couleurPage[3], clInfoBk);
  EXPECT_EQ(CouleurCourbe(2), TCouleur{0x00FF00});
  EXPECT_EQ(CouleurCourbe(1), clBlack);
  EXPECT_EQ(couleurModele(1), TCouleur{123});
  EXPECT_EQ(couleurModele(-4), TCouleur{456});
  EXPECT_EQ(stylePage[2], psDashDotDot);
  EXPECT_EQ(stylePage[5], psDashDotDot);  // 99 clamped to the last pen style
  EXPECT_EQ(motifPage[13], static_cast<Tmotif>(3));
  EXPECT_EQ(MotifCourbe(6), static_cast<Tmotif>(1));
  // The options save writes every table and the display keys back.
  couleurPage[0] = 0x123456;
  couleurModele(-1) = 0x654321;
  ASSERT_TRUE(sauveOptions());
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  EXPECT_EQ(ini.ReadCouleur("Color", "C0", 0), 0x123456u);
  EXPECT_EQ(ini.ReadCouleur("Color", "C3", 0), clInfoBk);
  EXPECT_EQ(ini.ReadCouleur("Color", "O2", 0), 0x00FF00u);
  EXPECT_EQ(ini.ReadCouleur("Color", "S1", 0), 0x654321u);
  EXPECT_EQ(ini.ReadInteger("PointStyle", "O6", -1), 1);
  EXPECT_EQ(ini.ReadInteger("PenStyle", "C13", -1), static_cast<long long>(stylePage[13]));
  EXPECT_FALSE(ini.ReadBool("Korvanel", "GraduationPi", true));
  EXPECT_TRUE(ini.ReadBool("Korvanel", "Italique", false));
  EXPECT_FALSE(ini.ReadBool("Korvanel", "MathPlayer", true));
}

TEST_F(Reglages, FichierGeneralVideImposeSesLitteraux) {
  ecris(FichierIniUtilisateur, "[Graphe]\nClip=2\nReperePage=0\n[Point]\nTaille=7\n");
  ecris(FichierIniGeneral, "");
  litOptions();
  EXPECT_TRUE(reglages.configGeneraleChargee);
  EXPECT_EQ(reglages.FormatClipGraphe, 0);
  EXPECT_EQ(reglages.ReperePage, 2);
  EXPECT_EQ(TaillePoint, 3);
}

TEST_F(Reglages, BornesEtReglesApresLecture) {
  struct Cas {
    const char* texte;
    bool general;
    std::function<void()> verifie;
  };
  const Cas cas[] = {
      {"[Format]\nChiffres=20\n", false, [] { EXPECT_EQ(precision, 15); }},
      {"[Format]\nChiffres=1\n", false, [] { EXPECT_EQ(precision, 3); }},
      {"[FFT]\nPrecision=1\n", false, [] { EXPECT_DOUBLE_EQ(PrecisionFFT, 0.003); }},
      {"[FFT]\nPrecision=500\n", false, [] { EXPECT_DOUBLE_EQ(PrecisionFFT, 0.1); }},
      {"[Derivee]\nDegre=3\nNombre=5\n", false, [] { EXPECT_EQ(NbreDerivee, 7); }},
      {"[Derivee]\nDegre=0\n", false, [] { EXPECT_EQ(DegreDerivee, 1); }},
      {"[Impression]\nFonte=11\n", false, [] { EXPECT_EQ(TailleFonteImpr, 10); }},
      {"[Impression]\nFonte=14\n", false, [] { EXPECT_EQ(TailleFonteImpr, 10); }},
      {"[Impression]\nFonte=9\n", false, [] { EXPECT_EQ(TailleFonteImpr, 8); }},
      {"[Impression]\nFonte=11\n", true, [] { EXPECT_EQ(TailleFonteImpr, 11); }},
      {"[Fonte]\nTexteGraphe=9\n", false, [] { EXPECT_EQ(reglages.TailleTexteGraphe, 9); }},
      {"[Fonte]\nTexteGraphe=9\n", true, [] { EXPECT_EQ(reglages.TailleTexteGraphe, 3); }},
      {"[Korvanel]\nChi2=1\n[Graphe]\nEllipse=0\n", false, [] { EXPECT_TRUE(TraceIncertitude); }},
      {"[Graphe]\nCoeffEllipse=2\n", false, [] { EXPECT_DOUBLE_EQ(reglages.CoeffEllipse, 2.58); }},
      {"[Graphe]\nCoeffEllipse=9\n", false, [] { EXPECT_DOUBLE_EQ(reglages.CoeffEllipse, 2.58); }},
      // Settings read by the graph and modelling libraries reach their copies.
      {"[Graphe]\nCoeffEllipse=1\n", false,
       [] {
         EXPECT_DOUBLE_EQ(CoeffEllipse, 1.96);
         EXPECT_DOUBLE_EQ(CoeffEllipseTrace, 1.96);
       }},
      {"[Calcul]\nCosinus=0\nDecibel=1\nQualite=0\n[Korvanel]\nLevenberg=1\nAjusteAutoGr=1\n", false,
       [] {
         EXPECT_FALSE(Cosinus);
         EXPECT_TRUE(Decibel);
         EXPECT_FALSE(Qualite);
         EXPECT_TRUE(AjustementLevenberg);
         EXPECT_TRUE(AjustageAutoGr);
       }},
      {"[Korvanel]\nAjusteAutoLin=0\n", false, [] { EXPECT_FALSE(AjustageAutoLin); }},
      {"[Korvanel]\n", false, [] { EXPECT_TRUE(AjustageAutoLin); }},
      {"[Graphe]\nReperePage=0\n[Korvanel]\nIncertRect=2\n", false,
       [] {
         EXPECT_EQ(ReperePage, 0);
         EXPECT_EQ(IncertRect, 2);
       }},
      {"[Korvanel]\nIncertRect=-3\n", false, [] { EXPECT_EQ(reglages.IncertRect, 0); }},
      {"[Fonte]\nTailleMemo=13\n", false, [] { EXPECT_EQ(TailleFonteMemo, 12); }},
      {"[Graphe]\nFonte=Arial\n[Fonte]\nName=Liberation Sans\n", false,
       [] { EXPECT_EQ(NomFonte, "Liberation Sans"); }},
      {"[Graphe]\nFonte=Arial\n[Fonte]\nName=Liberation Sans\n", true, [] { EXPECT_EQ(NomFonte, "Arial"); }},
  };
  for (const Cas& c : cas) {
    razEtChemins();
    fs::remove(FichierIniGeneral);
    ecris(c.general ? FichierIniGeneral : FichierIniUtilisateur, c.texte);
    if (c.general) ecris(FichierIniUtilisateur, "");
    litOptions();
    SCOPED_TRACE(c.texte);
    c.verifie();
  }
}

TEST_F(Reglages, ClesDuDemarrage) {
  struct Cas {
    const char* texte;
    std::function<void()> verifie;
  };
  const Cas cas[] = {
      {"[Tangente]\nLargeur=0\n", [] { EXPECT_DOUBLE_EQ(reglages.largeurTangente, 0.33); }},
      {"[Tangente]\nLargeur=4\n", [] { EXPECT_DOUBLE_EQ(reglages.largeurTangente, 0.25); }},
      {"[Graphe]\nZoneVirage=256\n", [] { EXPECT_EQ(reglages.ZoneVirage, 2); }},
      {"[Graphe]\nZoneVirage=261\n", [] { EXPECT_EQ(reglages.ZoneVirage, 5); }},
      {"[FFT]\nFENETRE=4\n", [] { EXPECT_EQ(FenetreFFT, 4); }},
      {"[FFT]\nFENETRE=7\n", [] { EXPECT_EQ(FenetreFFT, 4); }},
      {"[FFT]\nPasSonCalcul=9\nPasSonAff=40\n", [] {
         EXPECT_EQ(PasSonCalcul, 3);
         EXPECT_DOUBLE_EQ(PasSonAff, 0.04);
       }},
      {"[Imprimante]\nNB=1\n", [] { EXPECT_TRUE(reglages.ImpressionMonochrome); }},
      {"[Graphe]\nTangente=200\n", [] { EXPECT_EQ(LigneRappelDefaut, lrPente); }},
  };
  for (const Cas& c : cas) {
    razEtChemins();
    ecris(FichierIniUtilisateur, c.texte);
    std::vector<std::string> mru;
    LitIniDemarrage(mru);
    SCOPED_TRACE(c.texte);
    c.verifie();
  }
}

// A settings file swollen to 10^5 recent-file lines and 2·10^5 colour keys
// is read at start in bounded time (its first megabytes only: a quadratic
// reading of the whole took minutes).
TEST_F(Reglages, DemarrageAvecUnFichierEnorme) {
  std::string texte = "[Graphe]\nZoneVirage=261\n[Fichier]\n";
  for (int i = 0; i < 100000; ++i) texte += "MRU" + std::to_string(i) + "=/d/doc" + std::to_string(i) + ".kw3\n";
  texte += "[Couleurs]\n";
  for (int i = 0; i < 200000; ++i) texte += "Couleur" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  ecris(FichierIniUtilisateur, texte);
  const auto debut = std::chrono::steady_clock::now();
  std::vector<std::string> mru;
  LitIniDemarrage(mru);
  litOptions();
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  ASSERT_FALSE(mru.empty());
  EXPECT_EQ(mru[0], "/d/doc0.kw3");
  EXPECT_EQ(reglages.ZoneVirage, 5);
  EXPECT_LT(secondes, 20.0);  // under a second on an idle machine; minutes when quadratic
  std::printf("lecture des réglages : %.2f s\n", secondes);
}

TEST_F(Reglages, ZeroGradueFauxLaisseLOption) {
  reglages.OptionGrapheDefaut |= 0x80;
  ecris(FichierIniUtilisateur, "[Graphe]\nZeroGradue=0\n");
  ecris(FichierIniGeneral, "[Graphe]\nZeroGradue=0\n");
  litOptions();
  EXPECT_TRUE(reglages.OptionGrapheDefaut & 0x80);
}

TEST_F(Reglages, ProgrammesAcquisition) {
  const std::string programme = (dossier / "acq").string();
  const std::string config = (dossier / "ConfigKorvanel.exe").string();
  ecris(programme, "");
  ecris(config, "");
  ecris(FichierIniUtilisateur, "[Acquisition]\n0=" + programme + "\n1=" + programme + "\n2=" +
                                   (dossier / "absent").string() + "\n3=" + config + "\n");
  litOptions();
  EXPECT_EQ(ListeAcquisition, std::vector<std::string>{programme});
}

TEST_F(Reglages, SauveOptionsGardeLesAutresSections) {
  ecris(FichierIniUtilisateur,
        "[WAV]\r\nfreq=44100\r\n[Impression]\r\nBold=1\r\n[FENETRE]\r\nDisposition=2\r\n"
        "[Acquisition]\r\n0=/x\r\n7=/y\r\n");
  litOptions();
  DispositionFenetres = 4;  // manual placement is never written
  precision = 6;
  Cosinus = false;  // as the modelling options dialog leaves it
  ListeAcquisition = {"/opt/a"};
  ASSERT_TRUE(sauveOptions());
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  EXPECT_EQ(ini.ReadString("WAV", "freq", ""), "44100");
  EXPECT_FALSE(ini.ValueExists("Impression", "Bold"));
  EXPECT_EQ(ini.ReadInteger("FENETRE", "Disposition", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Format", "Chiffres", -1), 6);
  EXPECT_FALSE(ini.ReadBool("Calcul", "Cosinus", true));
  EXPECT_EQ(ini.ReadSectionValues("Acquisition"), std::vector<std::string>{"0=/opt/a"});
  // The user's CRLF line ends stay, on the lines written anew too.
  const std::string ecrit = lis(FichierIniUtilisateur);
  for (std::size_t i = ecrit.find('\n'); i != std::string::npos; i = ecrit.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && ecrit[i - 1] == '\r') << ecrit.substr(0, i);
}

TEST_F(Reglages, OptionsAccepteesResistentAResetConfig) {
  ecris(FichierIniUtilisateur, "[Format]\nChiffres=5\n");
  litOptions();
  precision = 9;
  ResetConfig();
  EXPECT_EQ(precision, 5);
  precision = 9;
  reglages.modifConfig = true;
  ResetConfig();
  EXPECT_EQ(precision, 9);
}

TEST_F(Reglages, DemarrageEtFermeture) {
  ecris(FichierIniUtilisateur, "[Fichier]\nMRU0=/a.kw3\nMRU2=/c.kw3\n[Sauvegarde]\nArecuperer=1\n");
  std::vector<std::string> mru;
  EXPECT_TRUE(LitIniDemarrage(mru));
  EXPECT_EQ(mru, (std::vector<std::string>{"/a.kw3", "", "/c.kw3", "", "", ""}));
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  EXPECT_TRUE(ini.ReadBool("Sauvegarde", "Arecuperer", false));
  // A normal run: the start reads false, then writes true.
  ASSERT_TRUE(EcritIniFermeture({"/b.kw3", "/a.kw3", "", "", "", ""}, 3));
  ini.Charge(FichierIniUtilisateur);
  EXPECT_FALSE(ini.ReadBool("Sauvegarde", "Arecuperer", true));
  for (int i = 0; i < NbreMru; ++i) EXPECT_TRUE(ini.ValueExists("Fichier", "MRU" + std::to_string(i)));
  EXPECT_EQ(ini.ReadString("Fichier", "MRU0", ""), "/b.kw3");
  EXPECT_EQ(ini.ReadInteger("Fichier", "Filtre", 0), 3);
  EXPECT_FALSE(LitIniDemarrage(mru));
}

TEST_F(Reglages, FermetureImpossibleSansErreur) {
  FichierIniUtilisateur = (dossier / "absent" / "Korvanel.ini").string();
  EXPECT_FALSE(EcritIniFermeture({"", "", "", "", "", ""}, 1));
}

TEST_F(Reglages, FermetureImpossibleSignalee) {
  FichierIniUtilisateur = (dossier / "absent" / "Korvanel.ini").string();
  EXPECT_FALSE(EcritReglagesFermeture({"", "", "", "", "", ""}, 1));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            std::string(messageReglagesNonEcrits) + FichierIniUtilisateur);
  // A file that can be written says nothing.
  FichierIniUtilisateur = (dossier / "Korvanel.ini").string();
  const std::size_t avant = journalHooks().compte(TJournalHooks::Genre::erreur);
  EXPECT_TRUE(EcritReglagesFermeture({"/a.kw3", "", "", "", "", ""}, 1));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), avant);
}

TEST_F(Reglages, FichierWindows1252EnCrlf) {
  ecris(FichierIniUtilisateur, "[PenStyle]\r\nR\xE9ticule=3\r\n[color]\r\nR\xE9ticule=-16777192\r\n");
  litOptions();
  EXPECT_EQ(reglages.styleReticule, 3);
  EXPECT_EQ(reglages.couleurReticule, 0xFF000018u);
}

// One line in Windows-1252 (a file name from an old key) is read alone so:
// through a start and a close, the UTF-8 of every other line stays as it
// was and the recent files still name their files.
TEST_F(Reglages, LigneWindows1252LaisseLesAutresLignes) {
  const std::string ete = (dossier / "Élèves" / "été.kw3").string();
  const std::string latin1 = (dossier / "r\xe9sultat.kw3").string();
  ecris(FichierIniUtilisateur, "[Fichier]\nMRU0=" + ete + "\nMRU1=" + latin1 + "\n[Classe]\nProfesseur=Hélène\n");
  ecris(latin1, "x");
  litOptions();
  std::vector<std::string> mru;
  LitIniDemarrage(mru);
  ASSERT_GE(mru.size(), 2u);
  EXPECT_EQ(mru[0], ete);
  // The file named by those bytes is there: the entry is those bytes.
  EXPECT_EQ(mru[1], latin1);
  ASSERT_TRUE(EcritReglagesFermeture(mru, 1));
  litOptions();
  LitIniDemarrage(mru);
  EXPECT_EQ(mru[0], ete);
  EXPECT_EQ(mru[1], latin1);
  const std::string texte = lis(FichierIniUtilisateur);
  EXPECT_NE(texte.find("MRU0=" + ete + "\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("Professeur=Hélène\n"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("Ã"), std::string::npos) << texte;
}

// A settings file read in part (too many sections, or too long) is left as
// it is by the start and the close: what was not read is not lost.
TEST_F(Reglages, FichierLuEnPartieNonReecrit) {
  for (const std::size_t remplissage : {std::size_t{0}, std::size_t{3} << 20}) {
    std::string t = "[Graphe]\nGrille=0\nLong=" + std::string(remplissage, 'a') + "\n";
    for (std::size_t k = 0; remplissage == 0 && k <= TiniMemoire::SectionsMaxIni; ++k)
      t += "[s" + std::to_string(k) + "]\nv=1\n";
    t += "[Fichier]\nMRU0=/mesures/fin.kw3\n[Derivee]\nExtrapole=0\n";
    ecris(FichierIniUtilisateur, t);
    litOptions();
    std::vector<std::string> mru;
    LitIniDemarrage(mru);
    EXPECT_FALSE(EcritReglagesFermeture(mru, 1));
    EXPECT_TRUE(lis(FichierIniUtilisateur) == t) << remplissage;
  }
}

TEST_F(Reglages, FichierEndommage) {
  ecris(FichierIniUtilisateur, std::string("\xff\xfe[Format\0\nChiffres=x\n[Calcul\nDegre=\x01\n", 36));
  AngleEnDegre = false;
  litOptions();
  EXPECT_EQ(precision, 4);
  EXPECT_TRUE(AngleEnDegre);
}

TEST_F(Reglages, AdressesWebDuFichierMachineSinonDeLUtilisateur) {
  litOptions();
  EXPECT_EQ(reglages.adresseSite, "");
  EXPECT_EQ(reglages.adresseListe, "");
  ecris(FichierIniUtilisateur, "[Aide]\nSiteWeb=https://lycee.test/korvanel\nListeDiffusion=https://lycee.test/liste\n");
  ecris(FichierIniGeneral, "[Aide]\nSiteWeb=https://academie.test/korvanel\n");
  litOptions();
  EXPECT_EQ(reglages.adresseSite, "https://academie.test/korvanel");
  EXPECT_EQ(reglages.adresseListe, "https://lycee.test/liste");
  // The options' save leaves them where they were written.
  ASSERT_TRUE(sauveOptions());
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  EXPECT_EQ(ini.ReadString("Aide", "SiteWeb", ""), "https://lycee.test/korvanel");
}

// A copy that finds every auto-save place held runs without one: the start
// says so, naming the folder, whether the places are held by running copies,
// by the auto-saves of stopped copies waiting to be read back, or both. With
// one place free, the copy takes it and nothing is said.
TEST_F(Reglages, DemarrageSansPlaceDeSauvegardeAutoDit) {
  // The places of a private folder of the test's own, never a folder that
  // running copies share.
  const char* tmp = std::getenv("TMPDIR");
  const std::string tmpAvant = tmp ? tmp : "";
  const fs::path temp = dossier / "tmp";
  fs::create_directories(temp);
  ASSERT_EQ(::setenv("TMPDIR", temp.c_str(), 1), 0);
  struct TremetTmp {
    std::string avant;
    ~TremetTmp() {
      if (avant.empty()) ::unsetenv("TMPDIR");
      else ::setenv("TMPDIR", avant.c_str(), 1);
    }
  } remet{tmpAvant};
  razEtChemins();
  FixeNomsFichiersTemporaires();
  const std::string prive = RepertoireTempPrive();
  ASSERT_EQ(prive.rfind(temp.string(), 0), 0u) << prive;
  EXPECT_EQ(AvisSansSauvegardeAuto(), "");
  FermeAutoSauvegarde();
  enum class Tplace { libre, copieEnCours, copieArretee };
  const struct {
    const char* nom;
    Tplace places[2];  // the first place, then the fifteen others
  } cas[] = {{"copies en cours", {Tplace::copieEnCours, Tplace::copieEnCours}},
             {"copies arrêtées", {Tplace::copieArretee, Tplace::copieArretee}},
             {"les unes et les autres", {Tplace::copieEnCours, Tplace::copieArretee}},
             {"une place libre", {Tplace::libre, Tplace::copieArretee}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(prive);
    fs::create_directories(prive);
    std::vector<int> tenus;
    bool libre = false;
    for (int place = 0; place < 16; ++place) {
      const Tplace t = c.places[place == 0 ? 0 : 1];
      if (t == Tplace::libre) {
        libre = true;
        continue;
      }
      const std::string nom = prive + (place == 0 ? std::string("Korvanel.kw3")
                                                  : "Korvanel-" + std::to_string(place + 1) + ".kw3");
      const int fd = ::open((nom + ".verrou").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "12345\n", 6), 6);
      // The auto-save written after the copy took the place.
      ecris(nom, "KORVANEL copie " + std::to_string(place));
      if (t == Tplace::copieEnCours) {
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        tenus.push_back(fd);
      } else {
        ::close(fd);
      }
    }
    FixeNomsFichiersTemporaires();
    const std::string avis = AvisSansSauvegardeAuto();
    if (libre) {
      EXPECT_EQ(avis, "");
    } else {
      EXPECT_NE(avis.find(messageSansSauvegardeAuto), std::string::npos) << avis;
      EXPECT_NE(avis.find(prive), std::string::npos) << avis;
    }
    FermeAutoSauvegarde();
    for (int fd : tenus) ::close(fd);
  }
}

// A start whose private folder's disk is already full: no note can be
// reserved there, so a save killed during the run would leave its temporary
// file where the next start never looks; the start says so, naming the
// folder. With room, nothing is said. The full disk is a full file system
// mounted over the private folder in a process of its own.
TEST_F(Reglages, DemarrageDisquePriveDejaPlein) {
  FixeNomsFichiersTemporaires();
  const std::string prive = RepertoireTempPrive();
  ASSERT_FALSE(prive.empty());
  EXPECT_EQ(AvisEcrituresNonSuivies(), "");
  int t[2];
  ASSERT_EQ(::pipe(t), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(t[0]);
    std::string reponse = "s";
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", prive.c_str(), "tmpfs", 0, "nr_inodes=1,size=64k") == 0) {
      // The start of a run in that state.
      FermeAutoSauvegarde();
      FixeNomsFichiersTemporaires();
      reponse = "m" + AvisEcrituresNonSuivies();
    }
    if (::write(t[1], reponse.data(), reponse.size()) != static_cast<ssize_t>(reponse.size())) ::_exit(2);
    ::_exit(0);
  }
  ::close(t[1]);
  std::string lu;
  char tampon[512];
  for (ssize_t n; (n = ::read(t[0], tampon, sizeof tampon)) > 0;) lu.append(tampon, static_cast<std::size_t>(n));
  ::close(t[0]);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  if (lu == "s") GTEST_SKIP() << "pas de droit de monter un système de fichiers plein";
  EXPECT_EQ(lu, std::string("m") + messageEcrituresNonSuivies + prive);
}
