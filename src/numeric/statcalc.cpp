// Statistics of one variable, of fit residuals and of two variables.
//
// Every variance is computed from sums centred on the mean (with the usual
// correction term), never from sum(x^2) - sum(x)^2/n, which loses every digit
// on data far from zero.
#include "numeric/statcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"
#include "numeric/reels.h"

namespace {


// Centred second moment of x[0..n-1] with weights w (nullptr = 1) about
// their weighted mean: returns the mean, sets the sum of weighted squared
// deviations (never negative).
struct Moments {
  double moyenne;
  double sommeCarres;
};

// A sum with its rounding errors carried apart (Neumaier): a million sorted
// values lose no digit of their mean to the running total.
struct Somme {
  double s = 0.0, c = 0.0;
  // The low part lost in s + v is recovered from whichever operand is larger, since only that one
  // survives intact in t. With s = 1e16 and v = 1, t stays 1e16 and (s - t) + v puts the missing 1
  // into c.
  void ajoute(double v) {
    const double t = s + v;
    c += std::abs(s) >= std::abs(v) ? (s - t) + v : (v - t) + s;
    s = t;
  }
  // Once s is infinite, c has become NaN through inf - inf, so s is returned alone to keep the
  // infinity.
  double valeur() const { return std::isfinite(s) ? s + c : s; }
};

// Two passes: an approximate mean m0 first, then deviations from m0, whose small leftover sum
// corrects both results. sommePoids must be the sum of the weights and not zero. For 1, 2, 6
// unweighted, m0 = 3 and the squares add up to 4 + 1 + 9 = 14.
Moments momentsCentres(const double* x, const double* w, int n, double sommePoids) {
  Somme s;
  for (int i = 0; i < n; ++i) s.ajoute((w ? w[i] : 1.0) * x[i]);
  const double m0 = s.valeur() / sommePoids;
  Somme sd, sd2;
  for (int i = 0; i < n; ++i) {
    const double p = w ? w[i] : 1.0;
    const double d = x[i] - m0;
    sd.ajoute(p * d);
    sd2.ajoute(p * d * d);
  }
  double carres = sd2.valeur() - sd.valeur() * sd.valeur() / sommePoids;
  // Rounding can leave a tiny negative value when all values are nearly equal, and the callers
  // take a square root of it.
  if (carres < 0.0) carres = 0.0;
  return {m0 + sd.valeur() / sommePoids, carres};
}

}  // namespace

// ============================================================================
// TcalculStatistique
// ============================================================================

TcalculStatistique::TcalculStatistique()
    : Effectif(2049, 0.0), Cible(NaN), zscore(NaN) {
  setTaille(DerniereClasse);
}

// StatOK is left alone here, so a new count has no effect on the results until the flag is cleared
// and Calcul runs.
void TcalculStatistique::setNbre(int valeur) {
  if (valeur < 0) valeur = 0;
  if (valeur > NbreMaxValeurs) valeur = NbreMaxValeurs;
  FNbre = valeur;
}

void TcalculStatistique::setTaille(int ataille) {
  // An argument of DerniereClasse gives 257 entries, which histogramme needs because it fills
  // indices 0 to 256. Smaller arguments give 256. Resizing keeps old contents, so the class
  // builders overwrite or zero them.
  const size_t n = static_cast<size_t>(std::max(ataille + 1, DerniereClasse));
  MoyDist.resize(n);
  NbreDist.resize(n);
  BornesDist.resize(n);
  DistPourCent.resize(n);
}

void TcalculStatistique::setNbreClasse(int Anbre) {
  if (ClasseStat != csNombreImpose) return;
  NbreClasse = std::min(Anbre, NbreMaxClasses);
  // Nothing is recomputed here: the cleared flag lets the next Calcul do it. Counts below 2 are
  // accepted and replaced in histogramme.
  StatOK = false;
}

void TcalculStatistique::SetValeur(const TVecteur& Valeur, int Nmes, bool withTri) {
  setNbre(Nmes);
  Donnees = Valeur;
  // Calcul returns at once while StatOK is true, so the flag must be cleared before the call.
  StatOK = false;
  avecTri = withTri;
  Calcul();
}

void TcalculStatistique::SetValeurEffectif(const TVecteur& Valeur, const TVecteur& valEff,
                                           int Nmes) {
  setNbre(Nmes);
  Donnees = Valeur;
  Effectif = valEff;
  StatOK = false;
  // Values and counts stay sorted and without missing entries afterwards. The counts are used only
  // if ClasseStat already names one of the two modes that read Effectif.
  avecTri = true;
  Calcul();
}

// Number of values actually present (the count, held to the data given).
int TcalculStatistique::nbreUtile() const {
  // Each loop over the data takes its limit from here, so a count larger than the vectors cannot
  // lead to a read past their end.
  size_t n = std::min(static_cast<size_t>(FNbre), Donnees.size());
  if (ClasseStat == csEffectifDonne || ClasseStat == csFrequenceDonnee)
    n = std::min(n, Effectif.size());
  return static_cast<int>(n);
}

bool TcalculStatistique::TestDataEntier() {
  const int n = nbreUtile();
  // Stays true when there is no value at all. histogramme reads this flag to choose whole widths
  // and half-integer bounds.
  DataInteger = true;
  for (int i = 0; i < n; ++i) {
    int k;
    if (!EstEntier(Donnees[i], k)) {
      DataInteger = false;
      break;
    }
  }
  return DataInteger;
}

bool TcalculStatistique::TestEffectif() {
  const int n = nbreUtile();
  for (int i = 0; i < n; ++i) {
    int k;
    if (!EstEntier(Effectif[i], k)) return false;
  }
  // Duplicates are sought in a sorted copy, so Donnees keeps its order. Each value may appear once
  // only, because classesParValeur makes one class per entry.
  TVecteur valeurs(Donnees.begin(), Donnees.begin() + n);
  std::sort(valeurs.begin(), valeurs.end());
  return std::adjacent_find(valeurs.begin(), valeurs.end()) == valeurs.end();
}

bool TcalculStatistique::TestFrequence() {
  const int n = nbreUtile();
  double somme = 0.0;
  for (int i = 0; i < n; ++i) somme += Effectif[i];
  // The sum decides the unit as well as validity: 0.995 is read as fractions and 99.4 as
  // percentages, while 0.98 is refused. FpourCent later sets the total to 1 or 100.
  if (std::abs(somme - 1.0) <= 0.01) {
    FpourCent = false;
    return true;
  }
  if (std::abs(somme - 100.0) <= 1.0) {
    FpourCent = true;
    return true;
  }
  return false;
}

// Compacts in place: k never passes i, so no unread entry is overwritten. The vectors keep their
// length, and what lies beyond FNbre is stale: 3, NaN, 5 becomes 3, 5, 5 with FNbre = 2.
void TcalculStatistique::retireManquantes(bool avecEffectif) {
  const int n = nbreUtile();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(Donnees[i]) || (avecEffectif && std::isnan(Effectif[i]))) continue;
    Donnees[k] = Donnees[i];
    if (avecEffectif) Effectif[k] = Effectif[i];
    ++k;
  }
  FNbre = k;
}

// Values in increasing order, the counts moving with their values; equal
// values keep their order.
void TcalculStatistique::trie(bool avecEffectif) {
  // NaN must be gone before this point, since it has no place in the ordering that the sort
  // requires. Calcul therefore calls retireManquantes first.
  const int n = nbreUtile();
  if (!avecEffectif) {
    std::stable_sort(Donnees.begin(), Donnees.begin() + n);
    return;
  }
  std::vector<std::pair<double, double>> couples(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) couples[static_cast<size_t>(i)] = {Donnees[i], Effectif[i]};
  std::stable_sort(couples.begin(), couples.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < n; ++i) {
    Donnees[i] = couples[static_cast<size_t>(i)].first;
    Effectif[i] = couples[static_cast<size_t>(i)].second;
  }
}

void TcalculStatistique::calculeZscore() {
  // A NaN target means none was given. Otherwise the distance is divided by both uncertainties
  // combined: target 10 with 0.3 and mean 10.5 with 0.4 give 0.5 / 0.5 = 1. Moyenne and
  // SigmaMoyenne must be set beforehand.
  zscore = std::isnan(Cible)
               ? NaN
               : std::abs(Cible - Moyenne) /
                     std::sqrt(EcartTypeCible * EcartTypeCible + SigmaMoyenne * SigmaMoyenne);
}

void TcalculStatistique::momentsBruts() {
  const int n = nbreUtile();
  // The extremes and the median are read by position, which holds only because trie has run and at
  // least one value is present.
  Min = Donnees[0];
  Max = Donnees[n - 1];
  Mediane = Donnees[0];
  if (n < 2) return;
  Mediane = (n % 2 == 1) ? Donnees[n / 2] : 0.5 * (Donnees[n / 2 - 1] + Donnees[n / 2]);
  const Moments m = momentsCentres(Donnees.data(), nullptr, n, n);
  Moyenne = m.moyenne;
  Sigma = std::sqrt(m.sommeCarres / (n - 1));
  const double racineN = std::sqrt(static_cast<double>(n));
  SigmaMoyenne = Sigma / racineN;
  // t99 and t95 hold half-widths of the confidence interval of the mean, in the unit of the data,
  // and not the bare Student factors.
  t99 = Sigma * StudentT99(n - 1) / racineN;
  t95 = Sigma * StudentT95(n - 1) / racineN;
  FNbreTotal = n;
  calculeZscore();
}

// One class per given value (counted data and frequencies).
void TcalculStatistique::classesParValeur(double plusGrandPoids) {
  // FNbreTotal must be set before the call, as the percentages divide by it, and setTaille must
  // have made room for n classes.
  const int n = nbreUtile();
  for (int i = 0; i < n; ++i) {
    NbreDist[i] = Effectif[i];
    BornesDist[i] = Donnees[i];
    MoyDist[i] = Donnees[i];
    DistPourCent[i] = Effectif[i] * 100.0 / FNbreTotal;
  }
  // Entries left from an earlier, longer series would otherwise remain after the n classes.
  for (size_t i = n; i < NbreDist.size(); ++i) NbreDist[i] = BornesDist[i] = MoyDist[i] =
      DistPourCent[i] = 0.0;
  maxDist = plusGrandPoids;
  if (n < 2) return;
  NbreClasse = n;
  // The values need not be evenly spaced, so this is their mean gap: 1, 2, 5 give 2.
  EcartDist = (Max - Min) / (n - 1);
  DebutDist = Donnees[0];
}

void TcalculStatistique::momentsEffectifs() {
  const int n = nbreUtile();
  Min = Donnees[0];
  Max = Donnees[n - 1];
  Mediane = Donnees[0];
  maxDist = 0.0;
  int64_t total = 0;
  double plusGrand = 0.0;
  for (int i = 0; i < n; ++i) {
    // Summed in 64 bits, then clamped, so that large counts cannot overflow the int total.
    total += arrondiEntier64(Effectif[i]);
    plusGrand = std::max(plusGrand, Effectif[i]);
  }
  FNbreTotal = static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX));
  classesParValeur(std::ceil(plusGrand));
  if (n < 2) return;
  // True median: the middle rank, or the mean of the two middle ranks.
  const int64_t N = FNbreTotal;
  // Walks the cumulative counts as if each value were repeated. Values 1, 2, 3 with counts 2, 1, 1
  // have N = 4; ranks 2 and 3 fall on 1 and 2, so the median is 1.5.
  auto valeurDeRang = [&](int64_t rang) {
    int64_t cumul = 0;
    for (int i = 0; i < n; ++i) {
      cumul += arrondiEntier64(Effectif[i]);
      if (cumul >= rang) return Donnees[i];
    }
    return Donnees[n - 1];
  };
  Mediane = (N % 2 == 1) ? valeurDeRang((N + 1) / 2)
                         : 0.5 * (valeurDeRang(N / 2) + valeurDeRang(N / 2 + 1));
  const double Nr = static_cast<double>(N);
  const Moments m = momentsCentres(Donnees.data(), Effectif.data(), n, Nr);
  Moyenne = m.moyenne;
  // The divisor comes from the total of the counts, each count standing for that many
  // observations, and not from the number of distinct values.
  Sigma = std::sqrt(m.sommeCarres / (Nr - 1));
  const double racineN = std::sqrt(Nr);
  SigmaMoyenne = Sigma / racineN;
  t99 = Sigma * StudentT99(static_cast<int>(N - 1)) / racineN;
  t95 = Sigma * StudentT95(static_cast<int>(N - 1)) / racineN;
  calculeZscore();
}

void TcalculStatistique::momentsFrequences() {
  const int n = nbreUtile();
  Min = Donnees[0];
  Max = Donnees[n - 1];
  // This total makes both units come out as percentages in classesParValeur: 0.25 over 1 and 25
  // over 100 both give 25.
  FNbreTotal = FpourCent ? 100 : 1;
  double plusGrand = 0.0, somme = 0.0;
  for (int i = 0; i < n; ++i) {
    plusGrand = std::max(plusGrand, Effectif[i]);
    somme += Effectif[i];
  }
  classesParValeur(plusGrand);
  if (n < 2) return;
  // Weighted by the frequencies as given: their sum may miss 1 (or 100) by
  // the rounding the test allows.
  const Moments m = momentsCentres(Donnees.data(), Effectif.data(), n, somme);
  Moyenne = m.moyenne;
  Sigma = std::sqrt(m.sommeCarres / somme);
  SigmaMoyenne = Sigma / std::sqrt(static_cast<double>(n));
  // Frequencies do not tell how many observations lie behind them, so fixed multiples of Sigma
  // take the place of Student factors.
  t99 = 3.0 * Sigma;
  t95 = 2.0 * Sigma;
  Mediane = Moyenne;
  calculeZscore();
}

// Class k holds the values above BornesDist[k - 1] and up to BornesDist[k]; class 0 takes whatever
// lies at or below the first bound. The data must be sorted and the moments already computed.
void TcalculStatistique::histogramme() {
  const int n = nbreUtile();
  double w = 0.0;
  switch (ClasseStat) {
    case csAuto: {
      // Half of Sigma, cut down to about two significant digits: Sigma = 0.75 gives w = 0.375, g =
      // 100 and a width of 0.37.
      w = Sigma / 2.0;
      if (w > 2.0) w = std::trunc(w);
      const double g =
          (w > 0.0 && std::isfinite(w)) ? PuissanceDix(1 - plancherEntier(std::log10(w))) : 10.0;
      w = std::floor(w * g) / g;
      // Whole-number data (counts): classes a whole number wide, so that no
      // class holds two values where its neighbour holds one.
      if (DataInteger) w = std::max(std::nearbyint(w), 1.0);
      const double a = std::nearbyint(Moyenne * g) / g;
      // Puts the mean in the middle of the 257 classes. With a = 10 and w = 1 the start is -118.5,
      // bound 128 falls at 9.5, and class 129 spans 9.5 to 10.5.
      DebutDist = a - w / 2.0 - 128.0 * w;
      if (w >= 2.0) DebutDist = std::nearbyint(DebutDist);
      break;
    }
    case csNombreImpose: {
      // Covers a count never set as well as 1, which would make the next division a division by
      // zero.
      if (NbreClasse < 2) NbreClasse = 16;
      if (NbreClasse > NbreMaxClasses) NbreClasse = NbreMaxClasses;
      w = (Max - Min) / (NbreClasse - 1);
      double g = 10.0;
      if (w != 0.0 && std::isfinite(w)) {
        const int e = plancherEntier(std::log10(std::abs(w)));
        g = (w * PuissanceDix(e) < 4.0) ? PuissanceDix(2 - e) : PuissanceDix(1 - e);
      }
      w = std::floor(w * g) / g;
      DebutDist = std::nearbyint(Min * g) / g - w / NbreClasse / 2.0;
      break;
    }
    case csSigma:
      w = Sigma;
      DebutDist = Moyenne - w / 2.0 - 128.0 * w;
      break;
    default:
      // With csEcartImpose the caller's width and start are kept. The two modes with given counts
      // or frequencies never come here, because Calcul sends them to classesParValeur.
      w = EcartDist;
      break;
  }
  EcartDist = w;
  // Moves the bounds to half-integers, so that with a whole width no whole value sits on a bound:
  // a start of 2.3 or of 3 becomes 2.5.
  if (DataInteger) DebutDist = std::ceil(DebutDist) - 0.5;

  for (int k = 0; k <= DerniereClasse; ++k) {
    NbreDist[k] = 0.0;
    MoyDist[k] = 0.0;
    DistPourCent[k] = 0.0;
    BornesDist[k] = DebutDist + k * EcartDist;
  }
  // k is not reset between values: the data are sorted, so a single sweep serves them all.
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const double v = Donnees[i];
    while (k < DerniereClasse && !(BornesDist[k] >= v)) ++k;
    // Values dropped here still count in FNbreTotal, so the percentages then add up to less than
    // 100. The negated test also drops the value when the bounds are NaN.
    if (!(BornesDist[k] >= v)) continue;  // above the last class
    NbreDist[k] += 1.0;
    MoyDist[k] += v;
  }
  if (ClasseStat != csNombreImpose) {
    int premier = 0, dernier = DerniereClasse;
    while (premier < DerniereClasse && NbreDist[premier] == 0.0) ++premier;
    while (dernier > 0 && NbreDist[dernier] == 0.0) --dernier;
    // The span from the first to the last occupied class, empty ones between them included. An
    // imposed number is left as the caller gave it.
    NbreClasse = std::max(dernier - premier + 1, 3);
  }
  maxDist = 0.0;
  DistPourCent[0] = NbreDist[0] * 100.0 / FNbreTotal;
  for (int c = 1; c <= DerniereClasse; ++c) {
    MoyDist[c] = NbreDist[c] > 0.0 ? MoyDist[c] / NbreDist[c]
                                   : (BornesDist[c - 1] + BornesDist[c]) / 2.0;
    if (NbreDist[c] > maxDist) maxDist = NbreDist[c];
    DistPourCent[c] = NbreDist[c] * 100.0 / FNbreTotal;
  }
  // Keeps the peak at 20 % of the values or more: with n = 100 and a fullest class of 12, maxDist
  // becomes 20.
  if (maxDist < 0.2 * n && ClasseStat != csEcartImpose) maxDist = std::ceil(0.2 * n);
}

void TcalculStatistique::Calcul() {
  // StatOK doubles as a cache flag. Code that writes Donnees, Effectif or ClasseStat directly must
  // clear it, or the old results remain.
  if (StatOK) return;
  const bool compte = ClasseStat == csEffectifDonne || ClasseStat == csFrequenceDonnee;
  // The caller that keeps its order gets its values back as given, missing
  // ones included; the statistics count only the values present.
  TVecteur donneesSauvees, effectifSauve;
  const int nbreDonne = FNbre;
  if (!avecTri) {
    donneesSauvees = Donnees;
    if (compte) effectifSauve = Effectif;
  }
  auto restaure = [&] {
    if (avecTri) return;
    Donnees = std::move(donneesSauvees);
    if (compte) Effectif = std::move(effectifSauve);
    FNbre = nbreDonne;
  };
  retireManquantes(compte);
  // At least three present values are required. Below that the moments keep their previous
  // contents, so StatOK must be checked before they are read.
  StatOK = nbreUtile() > 2;
  if (!StatOK) {
    FNbreTotal = nbreUtile();
    restaure();
    return;
  }
  try {
    switch (ClasseStat) {
      case csEffectifDonne:
        if (!TestEffectif()) {
          StatOK = false;
          restaure();
          AfficheErreur("Effectif non entier !");
          return;
        }
        trie(true);
        setTaille(FNbre);
        momentsEffectifs();
        break;
      case csFrequenceDonnee:
        if (!TestFrequence()) {
          StatOK = false;
          restaure();
          AfficheErreur("Somme des fréquences différente de 100 !");
          return;
        }
        setTaille(FNbre);
        trie(true);
        momentsFrequences();
        break;
      default:
        TestDataEntier();
        // The order matters: histogramme writes 257 classes, sweeps sorted data, and uses Sigma,
        // Moyenne, Min, Max and FNbreTotal from momentsBruts as well as the DataInteger flag just
        // tested.
        setTaille(DerniereClasse);
        trie(false);
        momentsBruts();
        histogramme();
        break;
    }
    restaure();
  } catch (const std::exception&) {
    StatOK = false;
    t95 = 1.0;
    t99 = 1.0;
    restaure();
  }
}

// ============================================================================
// TcalculStatistiqueResidu
// ============================================================================

TcalculStatistiqueResidu::TcalculStatistiqueResidu()
    : Residus(TailleVecteurs, 0.0),
      ResidusX(TailleVecteurs, 0.0),
      ResidusNormalises(TailleVecteurs, 0.0),
      ResidusXNormalises(TailleVecteurs, 0.0),
      X(TailleVecteurs, 0.0),
      incertitudesY(TailleVecteurs, 0.0),
      incertitudesX(TailleVecteurs, 0.0) {}

void TcalculStatistiqueResidu::setNbre(int n) {
  FNbre = n;
  StatOK = n > 2 && n < 2048;
}

void TcalculStatistiqueResidu::Calcul() {
  // The owner fills the vectors: never read beyond what they hold.
  size_t taille = std::min({Residus.size(), ResidusNormalises.size(), X.size()});
  if (avecIncertY) taille = std::min(taille, incertitudesY.size());
  const int n = std::min(FNbre, static_cast<int>(taille));
  if (n < 2) return;
  try {
    if (avecIncertY) {
      // With known uncertainties each residual is simply divided by its own, and sigma keeps its
      // former value.
      for (int i = 0; i < n; ++i) ResidusNormalises[i] = Residus[i] / incertitudesY[i];
    } else {
      const Moments r = momentsCentres(Residus.data(), nullptr, n, n);
      sigma = std::sqrt(r.sommeCarres / (n - 1));
      const Moments x = momentsCentres(X.data(), nullptr, n, n);
      for (int i = 0; i < n; ++i) {
        const double dx = X[i] - x.moyenne;
        // Leverage of the point: far from the mean abscissa it pulls the line towards itself, so
        // its residual is scaled up. For X = 0, 1, 2 the first point has 1/3 + 1/2 = 0.83, and its
        // residual is divided by sigma times 0.41.
        const double levier = 1.0 / n + dx * dx / x.sommeCarres;
        ResidusNormalises[i] = Residus[i] / sigma / std::sqrt(1.0 - levier);
      }
    }
    t95 = StudentT95(n - FNbreParam - 1);
    StatOK = true;
    if (avecIncertX && avecIncertY && ResidusX.size() >= static_cast<size_t>(n) &&
        incertitudesX.size() >= static_cast<size_t>(n) &&
        ResidusXNormalises.size() >= static_cast<size_t>(n)) {
      double sx = 0.0, sy = 0.0;
      for (int i = 0; i < n; ++i) {
        // A residual of ten uncertainties or more counts as 1, which also avoids dividing by a
        // zero uncertainty. With an uncertainty of 0.1, a residual of 0.5 gives 5 and one of 2
        // gives 1.
        ResidusXNormalises[i] = 10.0 * incertitudesX[i] > std::abs(ResidusX[i])
                                    ? ResidusX[i] / incertitudesX[i]
                                    : 1.0;
        sx += ResidusXNormalises[i] * ResidusXNormalises[i];
        sy += ResidusNormalises[i] * ResidusNormalises[i];
      }
      // True when the normalised X residuals, as a root mean square, are less than half the Y
      // ones: 0.4 against 1 passes, 0.6 does not.
      ResiduSignificatif = std::sqrt(sx / n) < std::sqrt(sy / n) / 2.0;
    } else {
      ResiduSignificatif = true;
    }
  } catch (const std::exception&) {
    StatOK = false;
  }
}

// ============================================================================
// TStatistiqueDeuxVar
// ============================================================================

void TStatistiqueDeuxVar::Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin) {
  // Out-of-range limits are pulled back to the shorter vector, which keeps the indices given to
  // present valid. The line needs more than two points with differing abscissas, since later steps
  // divide by n - 2 and by Sxx.
  if (debut < 0) debut = 0;
  const int dernier = static_cast<int>(std::min(ax.size(), ay.size())) - 1;
  if (fin > dernier) fin = dernier;
  auto present = [&](int i) { return !std::isnan(ax[i]) && !std::isnan(ay[i]); };
  int N = 0;
  for (int i = debut; i <= fin; ++i)
    if (present(i)) ++N;
  FNbre = N;
  const double n = N;
  Sx = Sy = Sx2 = Sy2 = 0.0;
  for (int i = debut; i <= fin; ++i) {
    if (!present(i)) continue;
    Sx += ax[i];
    Sy += ay[i];
    Sx2 += ax[i] * ax[i];
    Sy2 += ay[i] * ay[i];
  }
  // Centred sums about the first-pass means, corrected by the residual sums.
  const double mx0 = Sx / n, my0 = Sy / n;
  double dx = 0.0, dy = 0.0, dxx = 0.0, dyy = 0.0, dxy = 0.0;
  for (int i = debut; i <= fin; ++i) {
    if (!present(i)) continue;
    const double u = ax[i] - mx0;
    const double v = ay[i] - my0;
    dx += u;
    dy += v;
    dxx += u * u;
    dyy += v * v;
    dxy += u * v;
  }
  Sxx = std::max(dxx - dx * dx / n, 0.0);
  Syy = std::max(dyy - dy * dy / n, 0.0);
  // May rightly be negative for a falling line, so it is not held at zero as Sxx and Syy are.
  const double Sxy = dxy - dx * dy / n;
  xmoyen = mx0 + dx / n;
  ymoyen = my0 + dy / n;

  covariance = Sxy / (n - 1);
  Fcorrelation = Sxy / std::sqrt(Sxx * Syy);
  if (Fcorrelation > 1.0) Fcorrelation = 1.0;
  if (Fcorrelation < -1.0) Fcorrelation = -1.0;
  pente = Sxy / Sxx;
  Y0 = ymoyen - pente * xmoyen;

  // Splits Syy into the part the line explains and the rest. Points (0,0), (1,1), (2,3) give Sxx =
  // 2, Sxy = 3, slope 1.5 and SSR = 4.5 out of Syy = 4.667, leaving SSE = 0.167.
  SSR = pente * Sxy;
  SSE = std::max(Syy - SSR, 0.0);
  sigma = std::sqrt(SSE / (n - 2));

  // With D = N Sx2 - Sx^2 = N Sxx: sigma(Y0)^2 = sigma^2 Sx2/D,
  // sigma(pente)^2 = sigma^2 N/D, cov = -sigma^2 Sx/D.
  sigmaY0 = sigma * std::sqrt(1.0 / n + xmoyen * xmoyen / Sxx);
  sigmaPente = sigma / std::sqrt(Sxx);
  covariancePenteY0 = -sigma * sigma * xmoyen / Sxx;

  const double t = StudentT95(N - 2);
  U95Y0 = t * sigmaY0;
  U95Pente = t * sigmaPente;
  // Scaled by t twice, to match the product of the two half-widths above.
  covariance95PenteY0 = covariancePenteY0 * t * t;
}

void TStatistiqueDeuxVar::GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax,
                                      TVecteur& Ymax, int Fin, bool confiance) const {
  const int dernier = static_cast<int>(std::min(Xmax.size(), Ymax.size())) - 1;
  if (Fin > dernier) Fin = dernier;
  if (Fin < 0) return;
  if (Xmin.size() < static_cast<size_t>(Fin + 1)) Xmin.resize(Fin + 1);
  if (Ymin.size() < static_cast<size_t>(Fin + 1)) Ymin.resize(Fin + 1);
  // Uses the count, sigma, xmoyen and Sxx left by Init, which must have run first.
  const double t = StudentT95(FNbre - 2);
  for (int i = 0; i <= Fin; ++i) {
    Xmin[i] = Xmax[i];
    const double d = Xmax[i] - xmoyen;
    // The band is narrowest at the mean abscissa and widens on both sides. With 10 points, c there
    // is 0.1 for the line and 1.1 for a new point.
    double c = 1.0 / FNbre + d * d / Sxx;
    if (!confiance) c += 1.0;
    const double h = t * sigma * std::sqrt(c);
    // Must come before the next line, which replaces the line's ordinate by the upper bound. A
    // second call therefore needs Ymax refilled.
    Ymin[i] = Ymax[i] - h;
    Ymax[i] = Ymax[i] + h;
  }
}
