/*
 * Keeps the samples of an abscissa and four channels and turns them into a list of shapes in
 * pixels. DrawG first gives each axis in use its linear mapping (a, b), then has setDelta choose
 * the graduations that formatMonde and getTitre rely on, and last adds the samples as dots,
 * interpolated curves, a rolling trace or plain curves. Valeur holds the samples shown and
 * ValeurNew a sweep drawn in grey until copieNouveau moves it over. The settings of channels,
 * buttons and port are read from and written to an ini held in memory.
 */
#include "acquisition/graphearduino.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <numbers>

#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {

// Graduation loops stop after this many steps whatever the range.
constexpr int MaxGraduations = 200;

std::string cle(const char* base, int i) { return std::string(base) + std::to_string(i); }

}  // namespace

// ---- TmondeArduino -------------------------------------------------------------------

int TmondeArduino::RealToWindow(double x) const {
  // Values far off the drawing are held at ±30000, since converting a double too large for an int
  // is undefined. NaN fails p < 0 and so gives 30000.
  const double p = a * x + b;
  if (!std::isfinite(p)) return p < 0 ? -30000 : 30000;
  const double r = std::nearbyint(std::clamp(p, -30000.0, 30000.0));
  return static_cast<int>(r);
}

bool TmondeArduino::echelleValide() const { return std::isfinite(mini) && std::isfinite(maxi) && maxi > mini; }

// Works in displayed values (x * echelleValeurs + origineValeurs) so that graduations fall on
// round labels, then brings PointDebut and deltaAxe back to the units of the samples.
void TmondeArduino::setDelta() {
  if (!echelleValide()) {
    // No usable scale: no graduation at all.
    deltaAxe = 0;
    PointDebut = 0;
    NbreChiffres = 3;
    coeffDix = 1;
    Fcoeff = nulle;
    return;
  }
  const double ech = echelleValeurs > 0 && std::isfinite(echelleValeurs) ? echelleValeurs : 1;
  const double orig = std::isfinite(origineValeurs) ? origineValeurs : 0;
  const double mi = mini * ech + orig, ma = maxi * ech + orig;
  const double absMax = std::max(std::fabs(ma), std::fabs(mi));
  const double etendue = ma - mi;
  // e is the decade of the range: 20 gives e = 1 and a mantissa of 2. k then moves along
  // pasEchelle until fewer than five steps fit in the range, or the table's index 5 is reached.
  int e = static_cast<int>(std::floor(std::log10(etendue)));
  int k = 0;
  while (k < 5 && etendue * std::pow(10.0, -e) / pasEchelle[static_cast<std::size_t>(k)] >= 5) ++k;
  deltaAxe = pasEchelle[static_cast<std::size_t>(k)] * std::pow(10.0, e);
  // Enough digits to tell neighbouring labels apart: a maximum of 1234 with a step of 0.5 gives 4
  // - (-1) = 5 digits, as in 1234.5.
  NbreChiffres = static_cast<int>(std::ceil(std::log10(absMax)) - std::floor(std::log10(deltaAxe)));
  if (NbreChiffres < 3) NbreChiffres = 3;
  if (NbreChiffres > 15) NbreChiffres = 15;
  // A range in tenths keeps the plain unit instead of going down to the next prefix.
  if (e == -1) e = 0;
  // Rounds e / 3 downwards, where integer division would round negatives towards zero: e = 4 gives
  // 1, -2 gives -1 and -4 gives -2.
  int m = e >= 0 ? e / 3 : -((-e + 2) / 3);
  m = std::clamp(m, -8, 8);
  // A prefix is shown with its unit: without one, labels keep their value.
  if (unite.empty() || valeursBrutes) m = 0;
  coeffDix = static_cast<double>(static_cast<float>(std::pow(10.0, 3 * m)));
  Fcoeff = m + 9;
  // First multiple of the step at or above mi. It must come before deltaAxe is divided: with a
  // scale of 2, no offset, mi = 3 and a step of 5, PointDebut is 2.5 and deltaAxe becomes 2.5,
  // labelled 5 and 10.
  PointDebut = (std::ceil(mi / deltaAxe) * deltaAxe - orig) / ech;
  deltaAxe /= ech;
}

// Uses coeffDix, NbreChiffres and deltaAxe as setDelta left them, so setDelta must run first.
std::string TmondeArduino::formatMonde(double x) const {
  const double k = echelleValeurs > 0 && std::isfinite(echelleValeurs) ? echelleValeurs : 1;
  const double v = (x * k + (std::isfinite(origineValeurs) ? origineValeurs : 0)) / coeffDix;
  // Labels keep the fixed form: enough digits for the integer part.
  int p = NbreChiffres;
  if (std::fabs(v) >= 1) p = std::max(p, static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1);
  // Rounding can leave a graduation a hair away from zero; below a billionth of a step it is shown
  // as 0.
  std::string s = FormatGeneral(std::fabs(v) < deltaAxe * k / coeffDix * 1e-9 ? 0.0 : v, std::min(p, 17), 2, separateurDecimal);
  return s;
}

std::string TmondeArduino::getTitre() const {
  if (unite.empty() || valeursBrutes) return nom;
  std::string u = unite;
  if (Fcoeff != nulle && Fcoeff >= 0 && Fcoeff < nbreCoefUnite) u = std::string(lettrePrefixe[Fcoeff]) + unite;
  // A unit that already has a slash is set apart by a space: "v m/s", but "U/V".
  if (unite.find('/') == std::string::npos) return nom + "/" + u;
  return nom + " " + u;
}

// ---- TgrapheArduino ------------------------------------------------------------------

TgrapheArduino::TgrapheArduino() : monde(5) {
  // Index 0 is the abscissa and 1 to 4 the channels, in monde as in the name, unit and colour
  // tables.
  monde[0].grandeMarge = true;
  for (int i = 0; i <= 4; ++i) {
    monde[static_cast<std::size_t>(i)].nom = nomVoieDefaut[static_cast<std::size_t>(i)];
    monde[static_cast<std::size_t>(i)].unite = uniteVoieDefaut[static_cast<std::size_t>(i)];
    if (i > 0) monde[static_cast<std::size_t>(i)].maxi = 1;
  }
}

void TgrapheArduino::setNbrePoints(int n) {
  FNbrePoints = std::clamp(n, 0, TailleVecteurArduino);
  // An emptied graph also leaves the rolling mode, as DrawG takes a nonzero indexRoll for a ring
  // buffer.
  if (FNbrePoints == 0) indexRoll = 0;
}

// Refuses an index out of range and leaves the point counts alone. A value that is not finite is
// stored as it is; it cuts the curve when drawn.
bool TgrapheArduino::stocke(int k, int i, double v, bool nouveau) {
  if (k < 0 || k > 4 || i < 0 || i > MaxIndexArduino) return false;
  TmondeArduino& m = monde[static_cast<std::size_t>(k)];
  (nouveau ? m.ValeurNew : m.Valeur)[static_cast<std::size_t>(i)] = v;
  return true;
}

// jusqua is included. Whole vectors are copied, without touching the number of points.
void TgrapheArduino::copieNouveau(int jusqua) {
  for (int k = 0; k <= std::min(jusqua, 4); ++k) monde[static_cast<std::size_t>(k)].Valeur = monde[static_cast<std::size_t>(k)].ValeurNew;
}

// The samples form a ring whose newest one is just before indexRoll. With indexRoll 3 and 10
// points the walk goes 2, 1, 0, then 9 down to 3, from newest to oldest, and stops at the left
// edge.
void TgrapheArduino::traceRoll(int i, std::vector<std::vector<TpointEntier>>& traits) const {
  const TmondeArduino& m0 = monde[0];
  const TmondeArduino& mi = monde[static_cast<std::size_t>(i)];
  const int dernier = std::min(indexRoll, TailleVecteurArduino) - 1;
  if (dernier < 0) return;
  // Shifts time so that the newest sample sits at the right edge: at 27 s with maxi 20 the shift
  // is 7, and a sample taken at 5 s falls at -2, out of view.
  const double decalage = m0.Valeur[static_cast<std::size_t>(dernier)] - m0.maxi;
  std::vector<TpointEntier> trait;
  auto ajoute = [&](int j) {
    const double t = m0.Valeur[static_cast<std::size_t>(j)] - decalage;
    // Written this way round so that a NaN time stops the walk too.
    if (!(t >= 0)) return false;
    const double y = mi.Valeur[static_cast<std::size_t>(j)];
    if (!std::isfinite(y)) {
      if (trait.size() > 1) traits.push_back(trait);
      trait.clear();
      return true;
    }
    trait.push_back({m0.RealToWindow(t), mi.RealToWindow(y)});
    return true;
  };
  bool dedans = true;
  for (int j = dernier; j >= 0 && dedans; --j) dedans = ajoute(j);
  // Once a sample has left the window, the older part of the ring is not needed.
  if (dedans)
    for (int j = std::min(FNbrePoints, TailleVecteurArduino) - 1; j >= indexRoll && j >= 0; --j)
      if (!ajoute(j)) break;
  if (trait.size() > 1) traits.push_back(trait);
}

TdessinArduino TgrapheArduino::DrawG(int largeur, int hauteur, const TmesureTexteArduino& mesure) {
  TdessinArduino d;
  if (mondeMax > 4) mondeMax = 4;
  if (mondeMax < 0) return d;
  auto forme = [&](TtraceSimple::Genre g, std::uint32_t c) -> TtraceSimple& {
    d.formes.emplace_back();
    d.formes.back().genre = g;
    d.formes.back().couleur = TcouleurTrace::rgb;
    d.formes.back().rgb = c;
    return d.formes.back();
  };
  auto ligne = [&](int x1, int y1, int x2, int y2, std::uint32_t c, int plume) {
    TtraceSimple& f = forme(TtraceSimple::Genre::segments, c);
    f.points = {{x1, y1}, {x2, y2}};
    f.epaisseur = plume;
  };
  auto texte = [&](int x, int y, const std::string& s, std::uint32_t c, TtraceSimple::Ancrage a) {
    TtraceSimple& f = forme(TtraceSimple::Genre::texte, c);
    f.points = {{x, y}};
    f.texte = s;
    f.ancrage = a;
  };
  TtraceSimple& fond = forme(TtraceSimple::Genre::rectanglePlein, 0xFFFFFF);
  fond.points = {{0, 0}, {largeur, hauteur}};
  const int left = 3 * mesure.largeur("A");
  const int top = 4;
  const int bottom = hauteur - mesure.hauteur;
  const int right = largeur;
  for (int i = 0; i <= mondeMax; ++i) {
    TmondeArduino& m = monde[static_cast<std::size_t>(i)];
    const double etendue = m.maxi - m.mini;
    const bool ok = m.echelleValide();
    if (i == 0) {
      // An invalid scale gets a slope of 0 instead of a division by a null or undefined range.
      m.a = ok ? (right - left) / etendue : 0;
      m.b = left - m.mini * m.a;
    } else {
      // Pixels grow downwards, so the slope is negative: with top 4, bottom 404 and a scale of 0
      // to 10, a is -40, b is 404 and 5 lands on 204.
      m.a = ok ? (top - bottom) / etendue : 0;
      m.b = bottom - m.mini * m.a;
    }
  }
  const int t = std::max(1, ToleranceClic);
  const int plume = std::max(1, echelleEcran);
  // Abscissa.
  {
    TmondeArduino& m = monde[0];
    // Must precede getTitre and formatMonde, which use the prefix chosen here.
    m.setDelta();
    const std::string titre = m.getTitre();
    texte(right - 4, bottom + 4, titre, couleurVoie[0], TtraceSimple::Ancrage::hautDroite);
    const int debutTitre = right - 4 - mesure.largeur(titre);
    ligne(0, bottom, right, bottom, 0, plume);
    ligne(right - 3 * t, bottom - t, right, bottom, 0, plume);
    ligne(right - 3 * t, bottom + t, right, bottom, 0, plume);
    if (m.deltaAxe > 0) {
      double x = m.PointDebut;
      // Each x is computed anew from n, so rounding errors do not add up. A graduation exactly at
      // maxi is not drawn.
      for (int n = 0; n < MaxGraduations && x < m.maxi; ++n, x = m.PointDebut + n * m.deltaAxe) {
        const int px = m.RealToWindow(x);
        if (quadrillage)
          ligne(px, 0, px, bottom, couleurGrise, 1);
        else
          ligne(px, bottom, px, bottom - t, 0, plume);
        const std::string l = m.formatMonde(x);
        // A label that would run into the title is left out; its tick or grid line stays.
        if (px + mesure.largeur(l) / 2 < debutTitre)
          texte(px - mesure.largeur(l) / 2, bottom + 4, l, 0, TtraceSimple::Ancrage::hautGauche);
      }
    }
  }
  // Ordinate of channel 1.
  if (mondeMax >= 1) {
    // Only channel 1 has a graduated axis; the others are drawn on their own scales without one.
    TmondeArduino& m = monde[1];
    m.setDelta();
    texte(left + t, t, m.getTitre(), couleurVoie[1], TtraceSimple::Ancrage::hautGauche);
    if (m.deltaAxe > 0) {
      double y = m.PointDebut;
      for (int n = 0; n < MaxGraduations && y < m.maxi; ++n, y = m.PointDebut + n * m.deltaAxe) {
        const int py = m.RealToWindow(y);
        texte(4, py, m.formatMonde(y), couleurVoie[1], TtraceSimple::Ancrage::milieuGauche);
        if (quadrillage)
          ligne(left, py, right, py, couleurGrise, 1);
        else
          ligne(left, py, left + t, py, couleurVoie[1], plume);
      }
    }
    ligne(left, hauteur, left, 0, couleurVoie[1], plume);
    ligne(left - t, 3 * t, left, 0, couleurVoie[1], plume);
    ligne(left + t, 3 * t, left, 0, couleurVoie[1], plume);
  }
  const TmondeArduino& m0 = monde[0];
  if (modePoint) {
    for (int i = 1; i <= mondeMax; ++i) {
      const TmondeArduino& m = monde[static_cast<std::size_t>(i)];
      for (int j = 0; j < FNbrePoints; ++j) {
        TtraceSimple& f = forme(TtraceSimple::Genre::disque, couleurVoie[static_cast<std::size_t>(i)]);
        f.points = {{m0.RealToWindow(m0.Valeur[static_cast<std::size_t>(j)]), m.RealToWindow(m.Valeur[static_cast<std::size_t>(j)])}};
        f.rayon = t / 2;
      }
    }
    // The current values are shown as larger dots over the stored points, and this mode returns
    // before any curve is drawn.
    for (int i = 1; i <= mondeMax; ++i) {
      const TmondeArduino& m = monde[static_cast<std::size_t>(i)];
      if (!std::isfinite(m.valeurC) || !std::isfinite(m0.valeurC)) continue;
      TtraceSimple& f = forme(TtraceSimple::Genre::disque, couleurVoie[static_cast<std::size_t>(i)]);
      f.points = {{m0.RealToWindow(m0.valeurC), m.RealToWindow(m.valeurC)}};
      f.rayon = t;
    }
    return d;
  }
  // A polyline cut at the samples that are not numbers.
  auto polylignes = [&](const TvecteurArduino& xs, const TvecteurArduino& ys, const TmondeArduino& my, int n,
                        std::uint32_t c) {
    std::vector<TpointEntier> trait;
    auto fin = [&] {
      if (trait.size() > 1) {
        TtraceSimple& f = forme(TtraceSimple::Genre::polyligne, c);
        f.points = std::move(trait);
      }
      // A moved-from vector has unspecified content; clear makes it ready for the next run.
      trait.clear();
    };
    for (int j = 0; j < std::min(n, TailleVecteurArduino); ++j) {
      const double x = xs[static_cast<std::size_t>(j)], y = ys[static_cast<std::size_t>(j)];
      if (!std::isfinite(x) || !std::isfinite(y)) {
        fin();
        continue;
      }
      trait.push_back({m0.RealToWindow(x), my.RealToWindow(y)});
    }
    fin();
  };
  // Below nine points the current curves are not drawn; the grey sweep further down needs only
  // four.
  if (FNbrePoints >= 9) {
    for (int i = 1; i <= mondeMax; ++i) {
      const TmondeArduino& m = monde[static_cast<std::size_t>(i)];
      const std::uint32_t c = couleurVoie[static_cast<std::size_t>(i)];
      if (avecSinc) {
        // May turn avecSinc off on the way. ValeurSinc then holds the raw samples, so this channel
        // is still drawn correctly, and the next ones take the branches below.
        InterpoleSincOsc(i);
        polylignes(m0.ValeurSinc, m.ValeurSinc, m, FNbreSinc, c);
      } else if (indexRoll != 0) {
        std::vector<std::vector<TpointEntier>> traits;
        traceRoll(i, traits);
        for (auto& tr : traits) {
          TtraceSimple& f = forme(TtraceSimple::Genre::polyligne, c);
          f.points = std::move(tr);
        }
      } else {
        polylignes(m0.Valeur, m.Valeur, m, FNbrePoints, c);
      }
    }
  }
  if (FNbrePointsNew > 3)
    for (int i = 1; i <= mondeMax; ++i)
      polylignes(m0.ValeurNew, monde[static_cast<std::size_t>(i)].ValeurNew, monde[static_cast<std::size_t>(i)],
                 FNbrePointsNew, couleurGrise);
  return d;
}

// Puts ordreSinc points in place of each sample, each a weighted mean of up to 15 neighbours under
// a sinc windowed over seven lobes. Time is assumed to start at 0 with even steps.
void TgrapheArduino::InterpoleSincOsc(int m) {
  if (m < 1 || m > 4) return;
  ordreSinc = std::clamp(ordreSinc, 2, 12);
  const int n = std::min(FNbrePoints, TailleVecteurArduino);
  FNbreSinc = n * ordreSinc;
  if (FNbreSinc > MaxIndexArduino && n > 0) {
    // The largest factor that still fits in the vectors; if it falls below 2, the raw samples are
    // used.
    ordreSinc = MaxIndexArduino / n;
    FNbreSinc = n * ordreSinc;
  }
  TmondeArduino& m0 = monde[0];
  TmondeArduino& mm = monde[static_cast<std::size_t>(m)];
  if (ordreSinc < 2 || n < 2) {
    avecSinc = false;
    ordreSinc = 1;
    m0.ValeurSinc = m0.Valeur;
    mm.ValeurSinc = mm.Valeur;
    FNbreSinc = n;
    return;
  }
  const int R = ordreSinc;
  std::array<double, 211> w{};
  // The formula below would be 0 / 0 here. At other multiples of R the weight is practically zero,
  // so original samples come back unchanged.
  w[0] = 1;
  for (int i = 1; i <= 210; ++i) {
    const double x = i * std::numbers::pi / R;
    w[static_cast<std::size_t>(i)] = 7 * std::sin(x) * std::sin(x / 7) / (x * x);
  }
  const double T1 = m0.Valeur[1];
  std::vector<double> temps(TailleVecteurArduino, 0.0), valeurs(TailleVecteurArduino, 0.0);
  for (int dd = 0; dd < FNbreSinc; ++dd) {
    temps[static_cast<std::size_t>(dd)] = dd * T1 / R;
    // The window of 15 is shifted at the ends, not shortened: with n = 100, c = 50 takes 43 to 57,
    // c = 2 takes 0 to 14 and c = 97 takes 85 to 99.
    const int c = static_cast<int>(std::nearbyint(static_cast<double>(dd) / R));
    int lo = std::max(0, c - 7);
    int hi = lo + 14;
    if (hi >= n) {
      hi = n - 1;
      lo = std::max(0, n - 15);
    }
    double somme = 0, poids = 0;
    for (int j = lo; j <= hi; ++j) {
      const int k = std::abs(j * R - dd);
      if (k > 210) continue;
      somme += mm.Valeur[static_cast<std::size_t>(j)] * w[static_cast<std::size_t>(k)];
      poids += w[static_cast<std::size_t>(k)];
    }
    // Dividing by the sum of the weights keeps a constant signal constant. c can round up to n at
    // the very end, hence the limit to n - 1.
    valeurs[static_cast<std::size_t>(dd)] = poids != 0 ? somme / poids : mm.Valeur[static_cast<std::size_t>(std::min(c, n - 1))];
  }
  std::copy(temps.begin(), temps.end(), m0.ValeurSinc.begin());
  std::copy(valeurs.begin(), valeurs.end(), mm.ValeurSinc.begin());
}

// Buttons come from the shared section, channels from sectionVoies if it exists. Missing keys get
// defaults, such as a scale of 0 to 1.
void TgrapheArduino::litIni(const TiniMemoire& ini, const std::string& sectionVoies) {
  for (int i = 1; i <= 3; ++i) {
    commandeArduino[static_cast<std::size_t>(i)] = ini.ReadString(sectionArduino, cle("Commande", i), "");
    captionArduino[static_cast<std::size_t>(i)] = ini.ReadString(sectionArduino, cle("Caption", i), "");
  }
  // A window that never wrote its own channels starts from the shared ones
  // (the files of earlier versions).
  const std::string& section = ini.SectionExiste(sectionVoies) ? sectionVoies : std::string(sectionArduino);
  for (int i = 1; i <= 4; ++i) {
    TmondeArduino& m = monde[static_cast<std::size_t>(i)];
    m.nom = ini.ReadString(section, cle("Nom", i), nomVoieDefaut[static_cast<std::size_t>(i)]);
    m.unite = ini.ReadString(section, cle("Unite", i), "V");
    m.mini = LitFloatIni(ini, section, cle("Mini", i), 0);
    m.maxi = LitFloatIni(ini, section, cle("Maxi", i), 1);
    m.conversion = ini.ReadString(section, cle("Conversion", i), "V*5.0/1024");
  }
}

// Channels go to sectionVoies alone, so after the first save litIni no longer falls back on the
// shared ones.
void TgrapheArduino::ecritIni(TiniMemoire& ini, const std::string& sectionVoies) const {
  for (int i = 1; i <= 3; ++i) {
    ini.WriteString(sectionArduino, cle("Commande", i), commandeArduino[static_cast<std::size_t>(i)]);
    ini.WriteString(sectionArduino, cle("Caption", i), captionArduino[static_cast<std::size_t>(i)]);
  }
  for (int i = 1; i <= 4; ++i) {
    const TmondeArduino& m = monde[static_cast<std::size_t>(i)];
    ini.WriteString(sectionVoies, cle("Nom", i), m.nom);
    ini.WriteString(sectionVoies, cle("Unite", i), m.unite);
    ini.WriteFloat(sectionVoies, cle("Mini", i), m.mini);
    ini.WriteFloat(sectionVoies, cle("Maxi", i), m.maxi);
    ini.WriteString(sectionVoies, cle("Conversion", i), m.conversion);
  }
}

// derniere is included and must not exceed 4. Every name and unit is followed by a tab, the last
// one too.
std::vector<std::string> TgrapheArduino::enTeteTransfert(const std::string& nomExe, int derniere) const {
  std::vector<std::string> l{nomExe, std::string()};
  std::string noms, unites;
  for (int k = 0; k <= derniere; ++k) {
    noms += monde[static_cast<std::size_t>(k)].nom + "\t";
    unites += monde[static_cast<std::size_t>(k)].unite + "\t";
  }
  l.push_back(noms);
  l.push_back(unites);
  return l;
}

// ---- Port settings ---------------------------------------------------------------------

void TvoieCarte::litVoie(const TiniMemoire& ini) {
  // baud is not read here: it keeps the value it already has, such as the one given to the
  // constructor.
  port = ini.ReadString(sectionArduino, "Port", "");
  com = ini.ReadInteger(sectionArduino, "Com", 3);
}

void TvoieCarte::ecritVoie(TiniMemoire& ini) const {
  ini.WriteString(sectionArduino, "Port", port);
  ini.WriteInteger(sectionArduino, "Com", com);
  ini.WriteInteger(sectionArduino, "Baud", baud);
}
