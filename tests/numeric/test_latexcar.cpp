/*
 * Checks the conversion of symbols and powers to LaTeX, of colours to names, scales and
 * hue/luminance/saturation, and of GIF pictures to 24-bit bitmaps. The text and colour tests
 * compare results with fixed values. The GIF tests build their input in memory with a small
 * encoder, write it to a folder of their own, convert it and compare the bitmap's bytes with the
 * palette. The encoder and the container builder must agree on the code size and palette length,
 * or the picture would not decode.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <vector>

#include "numeric/latexcar.h"

namespace {

// A command made of letters ends with a space, or "Δt" would become the unknown command \Deltat.
// \S needs none before the digit 2, which cannot be part of a command name. Superscripts lose
// their raised form here: "m²" gives "m2".
TEST(Latex, ModeMathematique) {
  EXPECT_EQ(StrToLatex("α"), "\\alpha ");
  EXPECT_EQ(StrToLatex("m²"), "m2");
  EXPECT_EQ(StrToLatex("Δt"), "\\Delta t");
  EXPECT_EQ(StrToLatex("s⁻¹"), "s-1");
  EXPECT_EQ(StrToLatex("50% & #1 §2"), "50\\% \\& \\#1 \\S2");
  EXPECT_EQ(StrToLatex("±·⋅≤≥‰"), "\\pm \\cdot \\cdot \\leq \\geq \\textperthousand ");
  EXPECT_EQ(StrToLatex("12°"), "12°");
  EXPECT_EQ(StrToLatex("µΩ"), "µ\\Omega ");
}

// Each symbol opens and closes its own math group, but neighbouring superscripts share one: "⁻¹"
// gives "$^{-1}$", not two groups. In "m²·s⁻¹" the power is closed before \cdot opens, hence the
// double dollar.
TEST(Latex, ModeTexte) {
  EXPECT_EQ(StrToLatexTexte("α"), "$\\alpha$");
  EXPECT_EQ(StrToLatexTexte("m²"), "m$^{2}$");
  EXPECT_EQ(StrToLatexTexte("s⁻¹"), "s$^{-1}$");
  EXPECT_EQ(StrToLatexTexte("10⁻³m"), "10$^{-3}$m");
  EXPECT_EQ(StrToLatexTexte("m²·s⁻¹"), "m$^{2}$$\\cdot$s$^{-1}$");
  EXPECT_EQ(StrToLatexTexte("²x"), "$^{2}$x");
  EXPECT_EQ(StrToLatexTexte("T=20°±1‰"), "T=20°$\\pm$1\\textperthousand");
  // The flag is read and updated by the call, carrying the superscript state from one character to
  // the next. The call returns the bare "+" without dollars or braces, so the grouping has to be
  // done around it.
  bool exposant = true;
  EXPECT_EQ(CarToLatexTexte(U'a', exposant), "a");
  EXPECT_FALSE(exposant);
  EXPECT_EQ(CarToLatexTexte(U'⁺', exposant), "+");
  EXPECT_TRUE(exposant);
}

// Units handed to siunitx keep their powers.
TEST(Latex, PuissancesDesUnites) {
  EXPECT_EQ(PuissancesLatex("m/s²"), "m/s^{2}");
  EXPECT_EQ(PuissancesLatex("kg·m²·s⁻²"), "kg·m^{2}·s^{-2}");
  EXPECT_EQ(PuissancesLatex("10^{-3}\\cdot m/s"), "10^{-3}\\cdot m/s");
  EXPECT_EQ(PuissancesLatex("²"), "^{2}");
  EXPECT_EQ(PuissancesLatex(""), "");
}

TEST(Couleurs, NomsLatex) {
  // Colours are laid out as 0xBBGGRR, with red in the low byte: 0x0000FF is red, and 0xF0CAA6 has
  // F0 of blue against A6 of red.
  EXPECT_EQ(CouleurLatex(0x00FF00), "lime");
  EXPECT_EQ(CouleurLatex(0x008000), "green");
  EXPECT_EQ(CouleurLatex(0x123456), "black");
  EXPECT_EQ(CouleurLatex(0x0000FF), "red");
  EXPECT_EQ(CouleurLatex(0x800080), "red");
  EXPECT_EQ(CouleurLatex(0xF0CAA6), "blue");
  EXPECT_EQ(CouleurLatex(0xA4A0A0), "darkgray");
  EXPECT_EQ(CouleurLatex(0xFF00FF), "purple");
  EXPECT_EQ(CouleurLatex(0xFFFFFF), "white");
}

TEST(Couleurs, EchellesDeCouleur) {
  // The scale runs from blue at -1 through white at 0 to red at 1, and lower values are clamped to
  // blue. Halfway to red, green and blue are 255 × 0.5 = 127.5.
  TCouleur c = CouleurBleuRouge(0.5);
  EXPECT_EQ(rougeDe(c), 255);
  EXPECT_EQ(vertDe(c), 128);  // 127.5 rounds to even
  EXPECT_EQ(bleuDe(c), 128);
  EXPECT_EQ(CouleurBleuRouge(-1), couleurRGB(0, 0, 255));
  EXPECT_EQ(CouleurBleuRouge(-7), couleurRGB(0, 0, 255));
  EXPECT_EQ(CouleurBleuRouge(0), couleurRGB(255, 255, 255));
  EXPECT_EQ(CouleurBleuRouge(1), couleurRGB(255, 0, 0));
  EXPECT_EQ(CouleurArcEnCiel(0), 0u);
  EXPECT_EQ(CouleurArcEnCiel(0.07), 0u);
  EXPECT_EQ(CouleurArcEnCiel(1), TLSVersCouleur(240, 120, 240));
  // Pure hues of the 0..240 scale: red 0 (= 240), green 80, blue 160.
  EXPECT_EQ(CouleurArcEnCiel(1), couleurRGB(255, 0, 0));
  // The position times 240 is the hue, so 80/240 falls exactly on green. Positions 0 and 0.07
  // above give black instead of a hue.
  EXPECT_EQ(CouleurArcEnCiel(80.0 / 240), couleurRGB(0, 255, 0));
  EXPECT_EQ(CouleurArcEnCiel(160.0 / 240), couleurRGB(0, 0, 255));
}

TEST(Couleurs, TeinteLuminanceSaturation) {
  int t = 0, l = 0, s = 0;
  CouleurVersTLS(couleurRGB(255, 0, 0), t, l, s);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(l, 120);
  EXPECT_EQ(s, 240);
  CouleurVersTLS(couleurRGB(0, 0, 255), t, l, s);
  EXPECT_EQ(t, 160);
  CouleurVersTLS(couleurRGB(128, 128, 128), t, l, s);
  // Grey has no saturation, and its luminance is 128 × 240 / 255 = 120.5, kept as 120. The hue is
  // not checked, as grey has none.
  EXPECT_EQ(s, 0);
  EXPECT_EQ(l, 120);
  // Round trip of a few colours within one step of the 0..240 scale.
  for (TCouleur c : {couleurRGB(200, 30, 60), couleurRGB(10, 200, 90), couleurRGB(90, 90, 250)}) {
    CouleurVersTLS(c, t, l, s);
    TCouleur r = TLSVersCouleur(t, l, s);
    // Hue, luminance and saturation are whole numbers, so their rounding can shift a channel
    // slightly on the way back.
    EXPECT_NEAR(rougeDe(r), rougeDe(c), 3);
    EXPECT_NEAR(vertDe(r), vertDe(c), 3);
    EXPECT_NEAR(bleuDe(r), bleuDe(c), 3);
  }
  // Dark red: hue turned by 120 (green), luminance to 240 (white).
  EXPECT_EQ(CouleurComplementaire(couleurRGB(128, 0, 0), false), couleurRGB(255, 255, 255));
  // Light colour: luminance 0 gives black; quantified stays black.
  EXPECT_EQ(CouleurComplementaire(couleurRGB(255, 255, 200), true), 0u);
}

TEST(Couleurs, CouleurMoyenne) {
  // Each row holds 18 × 3 = 54 bytes plus 2 of padding, 56 in all. The stride therefore differs
  // from the width in bytes, and code that ignored it would drift from row to row.
  const int l = 18, h = 27, pas = l * 3 + 2;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pas * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < l; ++x) {
      auto* p = &pixels[static_cast<std::size_t>(y * pas + x * 3)];
      p[0] = 10;                            // blue
      p[1] = static_cast<std::uint8_t>(x);  // green: columns 2, 4 ... 16
      p[2] = 200;                           // red
    }
  TimageBGR image{l, h, pas, pixels.data()};
  // Mean of the sampled columns 2·j for j = 1..8: 9.
  EXPECT_EQ(CouleurMoyenne(image), couleurRGB(200, 9, 10));
  // The same non-black pixels seen as an 8 x 8 picture give 0: a picture this small yields black,
  // not a mean.
  TimageBGR petite{8, 8, 24, pixels.data()};
  EXPECT_EQ(CouleurMoyenne(petite), 0u);
}

}  // namespace

// ---- GIF to bitmap ---------------------------------------------------------

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The process id and test name keep parallel runs apart. Call it only inside a running test, since
// current_test_info() is null elsewhere.
std::filesystem::path dossierEssai() {
  auto d = std::filesystem::temp_directory_path() /
           ("korvanel-gif-" + std::to_string(::getpid()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(d);
  return d;
}

void ecrit(const std::filesystem::path& p, const std::vector<std::uint8_t>& octets) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

std::vector<std::uint8_t> lit(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Textbook LZW encoder of GIF (variable code width, no reset before 4096).
std::vector<std::uint8_t> codeLZW(const std::vector<std::uint8_t>& indices, int tailleMin) {
  // With tailleMin 2, codes 0 to 3 are the colours, 4 clears, 5 ends and 6 is the first new entry,
  // written on 3 bits. Each index must be below efface, because dico[w] would silently insert 0
  // for an unknown string.
  const int efface = 1 << tailleMin;
  std::map<std::string, int> dico;
  for (int i = 0; i < efface; ++i) dico[std::string(1, static_cast<char>(i))] = i;
  int suivant = efface + 2, taille = tailleMin + 1;
  std::vector<std::uint8_t> sortie;
  std::uint32_t tampon = 0;
  int nb = 0;
  auto emet = [&](int code) {
    // Codes are packed from the low bit up. At most 7 bits wait between calls, so a 12-bit code
    // fits the 32-bit buffer.
    tampon |= static_cast<std::uint32_t>(code) << nb;
    nb += taille;
    while (nb >= 8) {
      sortie.push_back(static_cast<std::uint8_t>(tampon & 0xFF));
      tampon >>= 8;
      nb -= 8;
    }
  };
  emet(efface);
  std::string w;
  for (std::uint8_t k : indices) {
    std::string wk = w;
    wk += static_cast<char>(k);
    if (dico.count(wk)) {
      w = wk;
      continue;
    }
    emet(dico[w]);
    dico[wk] = suivant++;
    // The width grows once entry 1 << taille exists, not one earlier, because a decoder adds its
    // entries one code later. From 3 bits, entry 8 triggers the change to 4.
    if (suivant - 1 == (1 << taille) && taille < 12) ++taille;
    w = std::string(1, static_cast<char>(k));
  }
  emet(dico[w]);
  emet(efface + 1);
  if (nb > 0) sortie.push_back(static_cast<std::uint8_t>(tampon & 0xFF));
  return sortie;
}

void ajoute(std::vector<std::uint8_t>& g, const std::vector<std::uint8_t>& v) {
  for (std::uint8_t o : v) g.push_back(o);
}

std::vector<std::uint8_t> gif(int l, int h, const std::vector<std::uint8_t>& palette,
                              const std::vector<std::uint8_t>& indices) {
  // Sizes go into the low byte only, so l and h must stay below 256. The flags 0x81 announce a
  // table of 4 colours, so the palette must be exactly 12 bytes.
  std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(l), 0,
                                 static_cast<std::uint8_t>(h), 0, 0x81, 0, 0};
  ajoute(g, palette);
  std::vector<std::uint8_t> desc = {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(l), 0,
                                    static_cast<std::uint8_t>(h), 0, 0, 2};
  ajoute(g, desc);
  auto donnees = codeLZW(indices, 2);
  // Picture data goes in blocks of at most 255 bytes, each after its length; the zero length below
  // ends them.
  for (std::size_t i = 0; i < donnees.size(); i += 255) {
    std::size_t n = std::min<std::size_t>(255, donnees.size() - i);
    g.push_back(static_cast<std::uint8_t>(n));
    for (std::size_t k = i; k < i + n; ++k) g.push_back(donnees[k]);
  }
  g.push_back(0);
  g.push_back(0x3B);
  return g;
}

TEST(GifToBmp, PixelUniqueConnu) {
  // The well-known smallest GIF: one white pixel, colour table white/black.
  const std::vector<std::uint8_t> octets = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF,
      0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  auto d = dossierEssai();
  ecrit(d / "point.gif", octets);
  // The name says .png while the file on disk is point.gif: the conversion sets the extension
  // itself and returns the .bmp name through the same string.
  std::string nom = (d / "point.png").string();
  GifToBmp(nom);
  EXPECT_EQ(nom, (d / "point.bmp").string());
  auto bmp = lit(nom);
  // 54 bytes of headers, then one row of 3 bytes padded to 4.
  ASSERT_EQ(bmp.size(), 54u + 4u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);  // bits per pixel
  EXPECT_EQ(bmp[54], 0xFF);
  EXPECT_EQ(bmp[55], 0xFF);
  EXPECT_EQ(bmp[56], 0xFF);
  std::filesystem::remove_all(d);
}

TEST(GifToBmp, ImageCompresseeEtErreurs) {
  // 5 x 3 picture with long runs (dictionary codes, including a code
  // defined by the step that uses it).
  const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  // The seven zeros come out as codes 0, 6, 7 and 0. Code 6 is sent just after its definition,
  // before a decoder has completed that entry.
  const std::vector<std::uint8_t> indices = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 2, 3, 2};
  auto d = dossierEssai();
  ecrit(d / "im.gif", gif(5, 3, palette, indices));
  std::string nom = (d / "im.gif").string();
  GifToBmp(nom);
  auto bmp = lit(nom);
  const std::size_t ligne = 16;  // 5 x 3 bytes padded to 4
  ASSERT_EQ(bmp.size(), 54 + 3 * ligne);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::size_t c = indices[static_cast<std::size_t>(y * 5 + x)] * 3u;
      // Bitmap rows run from bottom to top, so picture row 0 is the last one stored, at 54 + 2 ×
      // 16.
      const std::size_t p = 54 + static_cast<std::size_t>(2 - y) * ligne + static_cast<std::size_t>(x) * 3;
      EXPECT_EQ(bmp[p], palette[c + 2]) << x << "," << y;     // blue
      EXPECT_EQ(bmp[p + 1], palette[c + 1]) << x << "," << y; // green
      EXPECT_EQ(bmp[p + 2], palette[c]) << x << "," << y;     // red
    }
  // Missing file, and a file that is not a GIF: errors, no bitmap made.
  std::string absent = (d / "absent.gif").string();
  EXPECT_THROW(GifToBmp(absent), EImageError);
  ecrit(d / "faux.gif", {'P', 'N', 'G', 0, 0, 0, 0});
  std::string faux = (d / "faux.gif").string();
  EXPECT_THROW(GifToBmp(faux), EImageError);
  EXPECT_FALSE(std::filesystem::exists(d / "faux.bmp"));
  auto tronque = gif(5, 3, palette, indices);
  // Twenty bytes keep the 13 of the header and 7 of the palette's 12, so the cut falls inside the
  // colour table.
  tronque.resize(20);
  ecrit(d / "tronque.gif", tronque);
  std::string t = (d / "tronque.gif").string();
  EXPECT_THROW(GifToBmp(t), EImageError);
  std::filesystem::remove_all(d);
}

}  // namespace
