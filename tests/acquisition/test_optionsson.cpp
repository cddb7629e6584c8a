// Recording options and the recording's device-free parts: formats offered,
// the input level and its hold, the requests the next block carries out,
// the "WAV" settings; the WAV file written as it comes, the delayed stop,
// the extract played, and saving without replacing a file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "acquisition/enregistrementson.h"
#include "acquisition/optionsson.h"
#include "editing/moteur.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/son.h"

namespace fs = std::filesystem;

namespace {

class OptionsSonTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    dossier = fs::temp_directory_path() / ("korvanel-test-optson-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  static std::string lit(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  fs::path dossier;
};

TEST(FormatsEnregistrement, OffertsDansLOrdreEtLibelles) {
  // Everything accepted: the twelve, mono first.
  const auto tous = FormatsOfferts([](const TformatEnregistrement&) { return true; });
  ASSERT_EQ(tous.size(), 12u);
  EXPECT_EQ(LibelleFormat(tous[0]), "11025 Hz 8 bits");
  EXPECT_EQ(LibelleFormat(tous[5]), "44100 Hz 16 bits");
  EXPECT_EQ(LibelleFormat(tous[11]), "44100 Hz 16 bits stéréo");
  // A device with 44100 Hz 16-bit stereo only: one entry, a saved 5 falls back to 0.
  const auto un = FormatsOfferts([](const TformatEnregistrement& f) { return f == TformatEnregistrement{true, 44100, 16}; });
  ASSERT_EQ(un.size(), 1u);
  EXPECT_EQ(LibelleFormat(un[0]), "44100 Hz 16 bits stéréo");
  EXPECT_EQ(ChoixIndexMode(5, 1), 0);
  EXPECT_EQ(ChoixIndexMode(5, 12), 5);
  EXPECT_EQ(ChoixIndexMode(-1, 3), 0);
  EXPECT_EQ(ChoixIndexMode(0, 0), -1);
  // 16-bit only.
  const auto seize = FormatsOfferts([](const TformatEnregistrement& f) { return f.bits == 16; });
  ASSERT_EQ(seize.size(), 6u);
  EXPECT_EQ(seize[1].frequence, 22050);
}

TEST(NiveauEntree, LongueurDuMaintien) {
  struct Cas {
    int freq, bits, maintien;
  };
  const Cas cas[] = {{44100, 16, 32}, {22050, 16, 16}, {11025, 16, 8}, {44100, 8, 16},
                     {22050, 8, 8},   {11025, 8, 4},   {48000, 16, 32}, {8000, 16, 6}};
  for (const Cas& c : cas) EXPECT_EQ(LongueurMaintien({false, c.freq, c.bits}), c.maintien) << c.freq << " " << c.bits;
}

TEST(NiveauEntree, CreteDesBlocs) {
  // 8 bits: only the upper half-wave counts; a signal under 128 shows 0.
  const std::vector<std::uint8_t> bas{0, 10, 127, 128, 64};
  EXPECT_EQ(CreteBloc(bas.data(), bas.size(), true), 0);
  const std::vector<std::uint8_t> haut{128, 255, 0};
  EXPECT_EQ(CreteBloc(haut.data(), haut.size(), true), 127);
  // 16 bits: the largest magnitude div 256; -32768 gives 128.
  auto s16 = [](std::initializer_list<int> v) {
    std::vector<std::uint8_t> o;
    for (int x : v) {
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(x));
      o.push_back(static_cast<std::uint8_t>(u & 0xFF));
      o.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return o;
  };
  const auto a = s16({100, -32768, 5});
  EXPECT_EQ(CreteBloc(a.data(), a.size(), false), 128);
  const auto b = s16({511, -255});
  EXPECT_EQ(CreteBloc(b.data(), b.size(), false), 1);
}

TEST(NiveauEntree, MaintienDeLaCrete) {
  // 11025 Hz 8-bit: the peak is held over 4 earlier blocks.
  TniveauEntree n;
  n.demarre({false, 11025, 8});
  ASSERT_EQ(n.maintien(), 4);
  std::vector<std::uint8_t> fort(TniveauEntree::TailleBloc, 128), calme(TniveauEntree::TailleBloc, 128);
  fort[7] = 228;  // 100
  calme[3] = 138; // 10
  // A block given in two pieces makes one measure.
  EXPECT_TRUE(n.ajoute(fort.data(), 1000).empty());
  auto m = n.ajoute(fort.data() + 1000, fort.size() - 1000);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].crete, 100);
  EXPECT_EQ(m[0].affiche, 100);
  // Four quiet blocks still show 100, the fifth lets it go.
  std::vector<int> affiches;
  for (int k = 0; k < 5; ++k)
    for (const auto& x : n.ajoute(calme.data(), calme.size())) {
      EXPECT_EQ(x.crete, 10);
      affiches.push_back(x.affiche);
    }
  EXPECT_EQ(affiches, (std::vector<int>{100, 100, 100, 100, 10}));
  // Several blocks at once give one measure each; restarting forgets the hold.
  std::vector<std::uint8_t> deux(2 * TniveauEntree::TailleBloc, 128);
  EXPECT_EQ(n.ajoute(deux.data(), deux.size()).size(), 2u);
  n.demarre({false, 44100, 16});
  EXPECT_EQ(n.maintien(), 32);
}

TEST(DemandesEntree, ChangementsEtFermetureEnDeuxTemps) {
  using A = TdemandesEntree::Taction;
  TdemandesEntree d;
  EXPECT_EQ(d.blocRendu(), A::continuer);
  // Two mode changes before the next block: one restart.
  d.changeMode();
  d.changeMode();
  EXPECT_EQ(d.blocRendu(), A::redemarreMode);
  EXPECT_EQ(d.blocRendu(), A::continuer);
  // A device change carries the mode with it.
  d.changeMode();
  d.changeSource();
  EXPECT_EQ(d.blocRendu(), A::changeSource);
  // The first close is refused; the returned block closes.
  EXPECT_FALSE(d.fermeture());
  EXPECT_TRUE(d.fermetureDemandee());
  EXPECT_EQ(d.blocRendu(), A::ferme);
  EXPECT_TRUE(d.fermee());
  EXPECT_TRUE(d.fermeture());
  // A failed device closes at once.
  TdemandesEntree e;
  e.echec();
  EXPECT_TRUE(e.fermeture());
}

TEST(ReglagesEnregistrement, LusEtEcrits) {
  TiniMemoire ini;
  TreglagesEnregistrement r = LitReglagesEnregistrement(ini);
  EXPECT_EQ(r.format, (TformatEnregistrement{false, 11025, 16}));
  EXPECT_EQ(r.peripherique, "");
  EXPECT_EQ(LitIndexMode(ini), 0);
  ini.ChargeTexte("[WAV]\nfreq=44100\nbits=8\nIndexAudio=0\nMode=3\nIndexMode=40\n");
  r = LitReglagesEnregistrement(ini);
  EXPECT_EQ(r.format, (TformatEnregistrement{false, 44100, 8}));
  EXPECT_EQ(r.peripherique, "");  // an old device number: the default input
  EXPECT_EQ(r.mode, 3);
  EXPECT_EQ(LitIndexMode(ini), 11);
  r.peripherique = "alsa_input.pci-0000_00_1f.3.analog-stereo";
  r.format = {true, 22050, 16};
  EcritReglagesEnregistrement(ini, r);
  EcritIndexMode(ini, 4);
  TiniMemoire relu;
  relu.ChargeTexte(ini.Texte());
  const TreglagesEnregistrement s = LitReglagesEnregistrement(relu);
  EXPECT_EQ(s.peripherique, r.peripherique);
  EXPECT_EQ(s.format, (TformatEnregistrement{false, 22050, 16}));  // stereo is not kept
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(LitIndexMode(relu), 4);
  // A device name with a line end is not written.
  r.peripherique = "x\n[Autre]";
  EcritReglagesEnregistrement(ini, r);
  EXPECT_EQ(LitReglagesEnregistrement(ini).peripherique, "");
}

TEST_F(OptionsSonTest, FichierEnregistreRelu) {
  struct Cas {
    TformatEnregistrement f;
    std::size_t octetsEnTrop;
  };
  const Cas cas[] = {{{false, 11025, 16}, 0}, {{true, 22050, 16}, 3}, {{false, 44100, 8}, 0}, {{true, 11025, 8}, 1}};
  for (const Cas& c : cas) {
    const int canaux = c.f.stereo ? 2 : 1, octetsEch = c.f.bits / 8;
    std::string donnees;
    const int n = 3000;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < canaux; ++k) {
        const double x = 0.5 * std::sin(0.05 * i) * (k ? -1 : 1);
        if (octetsEch == 1) {
          donnees.push_back(static_cast<char>(128 + static_cast<int>(std::lround(x * 127))));
        } else {
          const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767)));
          donnees.push_back(static_cast<char>(v & 0xFF));
          donnees.push_back(static_cast<char>(v >> 8));
        }
      }
    donnees.append(c.octetsEnTrop, '\x7f');  // an unfinished frame is dropped
    TfichierEnregistrement e;
    const std::string nom = chemin("enr.wav");
    ASSERT_TRUE(e.ouvre(nom, c.f));
    ASSERT_TRUE(e.ajoute(donnees.data(), 1000));
    ASSERT_TRUE(e.ajoute(donnees.data() + 1000, donnees.size() - 1000));
    ASSERT_TRUE(e.termine());
    EXPECT_EQ(fs::file_size(nom), 44 + static_cast<std::uintmax_t>(n * canaux * octetsEch));
    // The header written before the data is patched once it ends: its sizes
    // are those of the file, its byte rate that of the format.
    const std::string o = lit(nom);
    auto lu32 = [&](std::size_t i) {
      std::uint32_t v = 0;
      for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(o[i + k])) << (8 * k);
      return v;
    };
    EXPECT_EQ(lu32(4), o.size() - 8);
    EXPECT_EQ(lu32(40), o.size() - 44);
    EXPECT_EQ(lu32(28), static_cast<std::uint32_t>(c.f.frequence * canaux * octetsEch));
    TvecteurSon s;
    s.lit(nom);
    EXPECT_EQ(s.NbrePoints(), n);
    EXPECT_EQ(s.freqAudio, static_cast<std::uint32_t>(c.f.frequence));
    EXPECT_EQ(s.stereo, c.f.stereo);
    EXPECT_NEAR(s.valeur[31], 0.5 * std::sin(0.05 * 31), 0.01);
    if (c.f.stereo) {
      EXPECT_NEAR(s.valeurBis[31], -0.5 * std::sin(0.05 * 31), 0.01);
    }
  }
  // Abandoned, or failing to open: no file left.
  TfichierEnregistrement e;
  ASSERT_TRUE(e.ouvre(chemin("x.wav"), {}));
  e.abandonne();
  EXPECT_FALSE(fs::exists(chemin("x.wav")));
  EXPECT_FALSE(e.ouvre(chemin("absent/x.wav"), {}));
  EXPECT_FALSE(e.ajoute("ab", 2));
}

TEST(ArretDiffere, SixiemeTic) {
  TarretDiffere a;
  EXPECT_EQ(a.compteurMax(), 5);
  EXPECT_FALSE(a.tic());  // not started
  a.demarre();
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(a.tic()) << k;
  EXPECT_TRUE(a.tic());
  EXPECT_FALSE(a.enCours());
  EXPECT_FALSE(a.tic());
}

TEST_F(OptionsSonTest, ExtraitJoueEtPosition) {
  TvecteurSon s;
  s.stereo = true;
  s.freqAudio = 8000;
  s.setNbrePoints(10);
  for (int i = 0; i < 10; ++i) {
    s.valeur[static_cast<std::size_t>(i)] = static_cast<float>(i) / 10;
    s.valeurBis[static_cast<std::size_t>(i)] = -static_cast<float>(i) / 10;
  }
  s.valeur[9] = 1.5f;  // held at 32767
  const std::string pcm = ExtraitPcm16(s, 2, 9);
  ASSERT_EQ(pcm.size(), 8u * 2 * 2);
  auto echantillon = [&](std::size_t k) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(pcm[2 * k]) |
                                                                (static_cast<unsigned char>(pcm[2 * k + 1]) << 8)));
  };
  EXPECT_EQ(echantillon(0), std::lround(0.2f * 32768.0));   // exact start
  EXPECT_EQ(echantillon(1), -std::lround(0.2f * 32768.0));
  EXPECT_EQ(echantillon(14), 32767);                        // exact end
  EXPECT_TRUE(ExtraitPcm16(s, 5, 4).empty());
  s.stereo = false;
  s.valeurBis.clear();
  EXPECT_EQ(ExtraitPcm16(s, 0, 9).size(), 20u);
  // Positions: 0.25 s at 8000 Hz from sample 100, held within the extract.
  EXPECT_EQ(EchantillonLecture(100, 5000, 8000, 250000), 2100);
  EXPECT_EQ(EchantillonLecture(100, 1000, 8000, 250000), 1000);
  EXPECT_EQ(EchantillonLecture(100, 1000, 8000, 0), 100);
  separateurDecimal = ',';
  EXPECT_EQ(LibellePosition(1.25), "1,3 s");  // ties away from zero
}

TEST_F(OptionsSonTest, SauvegardeSansRemplacer) {
  const std::string source = chemin("enr.wav");
  { std::ofstream(source, std::ios::binary) << "RIFFnouveau"; }
  const std::string cible = chemin("mesure.wav");
  { std::ofstream(cible, std::ios::binary) << "ancien"; }
  // A free name beside the existing ones.
  EXPECT_EQ(NomLibre(dossier.string(), "mesure", ".wav"), chemin("mesure-1.wav"));
  { std::ofstream(chemin("mesure-1.wav")) << "x"; }
  EXPECT_EQ(NomLibre(dossier.string(), "mesure", ".wav"), chemin("mesure-2.wav"));
  std::string erreur;
  // Not allowed to replace: the old file stays, and the user is told.
  EXPECT_FALSE(CopieSon(source, cible, false, erreur));
  EXPECT_NE(erreur.find("existe déjà"), std::string::npos);
  EXPECT_EQ(lit(cible), "ancien");
  // Replacing once the user said so; a new name is simply written.
  EXPECT_TRUE(CopieSon(source, cible, true, erreur)) << erreur;
  EXPECT_EQ(lit(cible), "RIFFnouveau");
  EXPECT_TRUE(CopieSon(source, chemin("autre.wav"), false, erreur));
  EXPECT_EQ(lit(chemin("autre.wav")), "RIFFnouveau");
  EXPECT_FALSE(CopieSon(chemin("absent.wav"), chemin("y.wav"), false, erreur));
  EXPECT_FALSE(fs::exists(chemin("y.wav")));
}

}  // namespace
