/*
 * Fits a picture to a panel and measures light along a segment drawn on it. ChargeImage and Zoome
 * replace source, regleZoom derives the working image from it, and CalculeProfil reads that image
 * between P1 and P2 to fill the profile vectors. The handles are in displayed pixels, and facteur
 * links them back to source pixels. The scale lives in metresParPixel and echelleConnue_, which
 * carry over from one CalculeProfil to the next so that a refused scale text can fall back on the
 * former one.
 */
#include "video/profiloptique.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"

namespace {

int arrondiF(float v) { return arrondiEntier(static_cast<double>(v)); }

}  // namespace

// The weights are plain inverse distances that do not add up to 1, so the caller divides by their
// sum. At dx = 0.3, dy = 0.4 the first is 1 / 0.5 = 2. A point lying on a neighbour would divide
// by zero, which is why ImageRedimensionnee treats zero offsets apart.
void PoidsVoisins(float dx, float dy, float poids[4]) {
  poids[0] = 1.0f / std::sqrt(dx * dx + dy * dy);
  poids[1] = 1.0f / std::sqrt((1 - dx) * (1 - dx) + dy * dy);
  poids[2] = 1.0f / std::sqrt(dx * dx + (1 - dy) * (1 - dy));
  poids[3] = 1.0f / std::sqrt((1 - dx) * (1 - dx) + (1 - dy) * (1 - dy));
}

void RedimBitmap(TimageRGB& image, float f) { image = ImageRedimensionnee(image, f); }

TimageRGB ImageRedimensionnee(const TimageRGB& image, float f) {
  if (image.vide() || !(f > 0) || !std::isfinite(f)) return TimageRGB();
  const int w = image.largeur, h = image.hauteur;
  const int nl = arrondiF(static_cast<float>(w) * f), nh = arrondiF(static_cast<float>(h) * f);
  TimageRGB r(nl, nh);
  if (r.vide()) return r;
  // Horizontal positions are the same for every row.
  std::vector<int> x0s(static_cast<std::size_t>(nl));
  std::vector<float> dxs(static_cast<std::size_t>(nl));
  for (int i = 0; i < nl; ++i) {
    // The upper clamp also guards the reads at x0 + 1: on the last column dx is 0 and that
    // neighbour is not used. With w = 4 and f = 2, i = 2 gives x0 = 0, dx = 0.5, while i = 7 gives
    // x0 = 3, dx = 0.
    const float u = std::clamp(static_cast<float>(i) / f - 0.5f, 0.0f, static_cast<float>(w - 1));
    const int x0 = static_cast<int>(std::floor(u));
    x0s[static_cast<std::size_t>(i)] = x0;
    dxs[static_cast<std::size_t>(i)] = u - static_cast<float>(x0);
  }
  for (int j = 0; j < nh; ++j) {
    const float v = std::clamp(static_cast<float>(j) / f - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int y0 = static_cast<int>(std::floor(v));
    const float dy = v - static_cast<float>(y0);
    std::uint8_t* dest = r.pixel(0, j);
    for (int i = 0; i < nl; ++i, dest += 3) {
      const int x0 = x0s[static_cast<std::size_t>(i)];
      const float dx = dxs[static_cast<std::size_t>(i)];
      const std::uint8_t* p00 = image.pixel(x0, y0);
      if (dx == 0 && dy == 0) {
        dest[0] = p00[0];
        dest[1] = p00[1];
        dest[2] = p00[2];
      } else if (dx != 0 && dy != 0) {
        float p[4];
        PoidsVoisins(dx, dy, p);
        const std::uint8_t* p10 = image.pixel(x0 + 1, y0);
        const std::uint8_t* p01 = image.pixel(x0, y0 + 1);
        const std::uint8_t* p11 = image.pixel(x0 + 1, y0 + 1);
        const float somme = p[0] + p[1] + p[2] + p[3];
        for (int c = 0; c < 3; ++c)
          dest[c] = static_cast<std::uint8_t>((p[0] * p00[c] + p[1] * p10[c] + p[2] * p01[c] + p[3] * p11[c]) / somme);
      } else if (dx != 0) {
        // Along one axis this is linear interpolation, as a / (a + b) = 1 - dx: dx = 0.25 between
        // 100 and 200 gives 125.
        const float a = 1.0f / dx, b = 1.0f / (1 - dx);
        const std::uint8_t* p10 = image.pixel(x0 + 1, y0);
        for (int c = 0; c < 3; ++c) dest[c] = static_cast<std::uint8_t>((a * p00[c] + b * p10[c]) / (a + b));
      } else {
        const float a = 1.0f / dy, b = 1.0f / (1 - dy);
        const std::uint8_t* p01 = image.pixel(x0, y0 + 1);
        for (int c = 0; c < 3; ++c) dest[c] = static_cast<std::uint8_t>((a * p00[c] + b * p01[c]) / (a + b));
      }
    }
  }
  return r;
}

TprofilOptique::TprofilOptique() { InitProfils(); }

void TprofilOptique::InitProfils() {
  const auto n = static_cast<std::size_t>(MaxIndiceOptique + 1);
  Nbre = 0;
  Intensite.assign(n, 0.0f);
  rouge.assign(n, 0.0f);
  vert.assign(n, 0.0f);
  bleu.assign(n, 0.0f);
  PosRet.assign(n, TpointOptique{});
  Position.resize(n);
  for (std::size_t i = 0; i < n; ++i) Position[i] = static_cast<float>(i);
}

void TprofilOptique::ChargeImage(TimageRGB im, int largeurPanneau, int hauteurPanneau) {
  source = std::move(im);
  // From here a refused scale text falls back on "1", not on the former picture's scale.
  echelleConnue_ = false;
  regleZoom(largeurPanneau, hauteurPanneau, true);
  InitProfils();
}

void TprofilOptique::regleZoom(int largeurPanneau, int hauteurPanneau, bool initRepere) {
  if (source.vide() || largeurPanneau <= 0 || hauteurPanneau <= 0) {
    image = source;
    facteur = 1;
  } else {
    // The smaller ratio keeps the whole picture visible: 1000 x 500 in a 500 x 400 panel gives
    // min(0.8, 0.5) = 0.5.
    facteur = std::min(static_cast<float>(hauteurPanneau) / static_cast<float>(source.hauteur),
                       static_cast<float>(largeurPanneau) / static_cast<float>(source.largeur));
    // Always from the source: refitting many times never blurs the picture.
    image = facteur != 1.0f ? ImageRedimensionnee(source, facteur) : source;
  }
  if (initRepere) {
    const int W = image.largeur, H = image.hauteur;
    P1 = {W / 16, H / 2};
    P2 = {15 * W / 16, H / 2};
    axeI = aX;
    E1 = {W / 5, 3 * H / 4};
    E2 = {4 * W / 5, 3 * H / 4};
  }
}

bool TprofilOptique::Zoome(int gauche, int haut, int droite, int bas, int largeurPanneau, int hauteurPanneau) {
  if (droite - gauche < 50 || bas - haut < 50 || image.vide() || !(facteur > 0)) return false;
  // Back to source pixels, kept inside the picture.
  const int x0 = std::clamp(arrondiF(static_cast<float>(gauche) / facteur), 0, source.largeur - 1);
  const int y0 = std::clamp(arrondiF(static_cast<float>(haut) / facteur), 0, source.hauteur - 1);
  // Right and bottom are exclusive and at least one past x0 and y0, so the part is never empty. At
  // facteur 0.5, displayed 100 to 200 becomes source columns 200 to 399.
  const int x1 = std::clamp(arrondiF(static_cast<float>(droite) / facteur), x0 + 1, source.largeur);
  const int y1 = std::clamp(arrondiF(static_cast<float>(bas) / facteur), y0 + 1, source.hauteur);
  TimageRGB part(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    std::copy_n(source.pixel(x0, y), static_cast<std::size_t>(part.largeur) * 3, part.pixel(0, y - y0));
  source = std::move(part);
  echelleConnue_ = false;
  regleZoom(largeurPanneau, hauteurPanneau, true);
  InitProfils();
  return true;
}

void TprofilOptique::CalculeAxe() {
  // Coincident ends land in this case and yield a single sample. A slanted segment is stepped
  // along its longer side, so no pixel is skipped: 100 across and 40 down gives 0.4, hence apX.
  if (P1.x == P2.x) {
    axeI = aY;
    Pente = 0;
  } else if (P1.y == P2.y) {
    axeI = aX;
    Pente = 0;
  } else {
    Pente = static_cast<float>(P2.y - P1.y) / static_cast<float>(P2.x - P1.x);
    axeI = std::fabs(Pente) <= 1 ? apX : apY;
  }
}

bool TprofilOptique::LitPixel(int x, int y) {
  if (!image.dedans(x, y)) return false;
  const std::uint8_t* p = image.pixel(x, y);
  rr = p[0];
  gg = p[1];
  bb = p[2];
  lum = LumaBT601(rr, gg, bb);
  return true;
}

bool TprofilOptique::CalculeProfil() {
  if (image.vide()) return false;
  const int m = std::clamp(moyenne, 0, 128);
  const double g = StrToReel(texteGamma);
  Gamma = std::isfinite(g) ? static_cast<float>(g) : 1.0f;
  const auto n = static_cast<std::size_t>(MaxIndiceOptique + 1);
  // Position and PosRet are not cleared here, so after a run only their entries 0 to Nbre belong
  // to it.
  Intensite.assign(n, 0.0f);
  rouge.assign(n, 0.0f);
  vert.assign(n, 0.0f);
  bleu.assign(n, 0.0f);
  CalculeAxe();

  // Scale: metres per displayed pixel.
  const float f = static_cast<float>(std::pow(10.0, -3.0 * std::clamp(unite, 0, 3)));
  // A scale is a length above zero: anything else is refused and the
  // previous scale (or, before any, one unit) stays.
  const double lu = StrToReel(texteEchelle);
  bool lue = std::isfinite(lu) && lu > 0;
  float L = static_cast<float>(lu) * f;
  if (!lue) {
    AfficheErreur(messageEchelleIncorrecte);
    // With a known scale lue stays false, and metresParPixel is left alone below.
    if (echelleConnue_) {
      texteEchelle = texteEchelleConnue_;
    } else {
      texteEchelle = std::string(1, '1');
      L = f;
      lue = true;
    }
  }
  if (lue && typeEchelle == 0) {
    const double dx = E2.x - E1.x, dy = E2.y - E1.y;
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    if (d > 0) {
      // Text "10", unit 2 and ends 480 pixels apart give 10 * 1e-6 / 480, about 2.1e-8 m per
      // pixel.
      metresParPixel = L / d;
      echelleConnue_ = true;
    } else {
      AfficheErreur(messageEchelleNulle);
      if (!echelleConnue_) metresParPixel = L;
    }
  } else if (lue) {
    metresParPixel = L;
    echelleConnue_ = true;
  }
  if (echelleConnue_ && lue) texteEchelleConnue_ = texteEchelle;
  const float k = metresParPixel;

  // Ordering: P1 becomes the left (or upper) end.
  const bool selonX = axeI == aX || axeI == apX;
  // Exchanging the ends leaves Pente unchanged, so CalculeAxe need not run again. Samples are
  // numbered from the new P1, 0 to Nbre inclusive.
  if (selonX ? P1.x > P2.x : P1.y > P2.y) std::swap(P1, P2);
  Nbre = std::min(selonX ? P2.x - P1.x : P2.y - P1.y, MaxIndiceOptique);

  // Minor-axis offsets along the segment, computed once.
  std::vector<int> decalage(static_cast<std::size_t>(Nbre) + 1, 0);
  for (int i = 0; i <= Nbre; ++i) {
    // With Pente 0.4, step 5 along x moves y by 2. For apY |Pente| exceeds 1, so the division
    // cannot meet zero.
    if (axeI == apX) decalage[static_cast<std::size_t>(i)] = arrondiF(static_cast<float>(i) * Pente);
    else if (axeI == apY) decalage[static_cast<std::size_t>(i)] = arrondiF(static_cast<float>(i) / Pente);
  }
  for (int ligne = 0; ligne <= 2 * m; ++ligne) {
    // Offsets 0, 1, -1, 2, -2, ..., m, -m.
    const int a = ligne == 0 ? 0 : ((ligne + 1) / 2) * (ligne % 2 == 1 ? 1 : -1);
    // The band's lines are shifted along x or y, not at right angles to a slanted segment.
    const int xs = selonX ? P1.x : P1.x + a;
    const int ys = selonX ? P1.y + a : P1.y;
    for (int i = 0; i <= Nbre; ++i) {
      const int d = decalage[static_cast<std::size_t>(i)];
      const int x = selonX ? xs + i : xs + d;
      const int y = selonX ? ys + d : ys + i;
      const auto u = static_cast<std::size_t>(i);
      // A sample outside the picture adds nothing, yet its line still counts in the divisor 2m +
      // 1.
      if (image.dedans(x, y)) {
        const std::uint8_t* p = image.pixel(x, y);
        rouge[u] += p[0];
        vert[u] += p[1];
        bleu[u] += p[2];
        Intensite[u] += LumaBT601(p[0], p[1], p[2]);
      }
      // Only the central line sets positions, measured from P1: 30 across and 40 down gives 50 *
      // k.
      if (ligne == 0) {
        const double ex = x - P1.x, ey = y - P1.y;
        Position[u] = k * static_cast<float>(std::sqrt(ex * ex + ey * ey));
        PosRet[u] = {x, y};
      }
    }
  }
  const float diviseur = static_cast<float>(2 * m + 1);
  for (int i = 0; i <= Nbre; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // The exponent applies to the averaged luma alone, already within 0..1; the colour sums still
    // need the division by 255.
    Intensite[u] = std::pow(Intensite[u] / diviseur, Gamma);
    rouge[u] = rouge[u] / 255.0f / diviseur;
    vert[u] = vert[u] / 255.0f / diviseur;
    bleu[u] = bleu[u] / 255.0f / diviseur;
  }
  return true;
}
