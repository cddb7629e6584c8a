/*
 * Finds the peaks of an amplitude spectrum, lays them out as text and writes peaks or whole curves
 * as CSV. ChercheRaies fills a TlistePic, which RemplitTableauRaies turns into a pair of columns
 * of a TtableauTexte and EcritCSVRaies into a file. Both CSV writers build their whole text in
 * memory first and pass it to ecritFichier, the one place that touches the disk and reports a
 * failure.
 */
#include "analysis/raiesfourier.h"

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "graph/graphker.h"
#include "numeric/dossiers.h"
#include "numeric/fft.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"

// ---- Table of texts ----------------------------------------------------------------

void TtableauTexte::dimensionne(int colonnes, int lignes) {
  colonnes = std::max(colonnes, 0);
  lignes_ = std::max(lignes, 0);
  // assign replaces each column, so earlier texts are lost even when the size is unchanged.
  // Negative sizes count as zero.
  cellules_.assign(static_cast<std::size_t>(colonnes), std::vector<std::string>(static_cast<std::size_t>(lignes_)));
}

void TtableauTexte::auMoinsLignes(int n) {
  if (n <= lignes_) return;
  lignes_ = n;
  for (auto& c : cellules_) c.resize(static_cast<std::size_t>(n));
}

void TtableauTexte::ecrit(int colonne, int ligne, const std::string& texte) {
  if (colonne < 0 || ligne < 0) return;
  // New columns are made with the current number of rows, then auMoinsLignes lengthens them all
  // together, so that every column keeps lignes_ cells.
  if (colonne >= colonnes()) cellules_.resize(static_cast<std::size_t>(colonne) + 1, std::vector<std::string>(static_cast<std::size_t>(lignes_)));
  auMoinsLignes(ligne + 1);
  cellules_[static_cast<std::size_t>(colonne)][static_cast<std::size_t>(ligne)] = texte;
}

const std::string& TtableauTexte::lit(int colonne, int ligne) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string vide;
  if (colonne < 0 || ligne < 0 || colonne >= colonnes() || ligne >= lignes_) return vide;
  return cellules_[static_cast<std::size_t>(colonne)][static_cast<std::size_t>(ligne)];
}

// ---- Search --------------------------------------------------------------------------

void ChercheRaies(TlistePic& liste, const TVecteur& a, const TVecteur& f, int n, double fMax,
                  bool tousAuDessus) {
  liste.Clear();
  // n is cut to the shorter vector, so the raw pointer reads below stay inside. With fewer than
  // three bins none has two neighbours, and the list stays empty.
  n = std::min({n, static_cast<int>(a.size()), static_cast<int>(f.size())});
  if (n < 3) return;
  const int iF = IndiceFondamental(n, a);
  // The threshold is relative: with PrecisionFFT at 0.05 and a fundamental of 2, only bins
  // strictly above 0.1 count.
  const double seuil = a[static_cast<std::size_t>(iF)] * PrecisionFFT;
  // The search starts above the low bins, but never above the fundamental:
  // over one period ("Période") the fundamental is bin 1.
  int premier = std::max(iF / 8, 1) + 1;
  // With the fundamental at bin 40 the search starts at max(5, 1) + 1 = 6. At bin 1 the formula
  // gives 2, which would skip the fundamental, so it is lowered to 1. It never reaches 0, which
  // keeps y[i - 1] valid below.
  if (iF >= 1 && iF < premier) premier = iF;
  const double* y = a.data();
  // Comparisons joined without branches: the bins above the threshold are
  // too many for the branch predictor on a rich spectrum.
  if (tousAuDessus) {
    for (int i = premier; i <= n - 2; ++i)
      if (y[i] > seuil) liste.Add(f[static_cast<std::size_t>(i)], y[i]);
  } else {
    for (int i = premier; i <= n - 2; ++i) {
      const double v = y[i];
      // All three comparisons are evaluated whatever their results, which is allowed because i
      // stays between 1 and n - 2. They are strict, so two equal neighbouring bins at a summit
      // give no line.
      if (static_cast<int>(v > seuil) & static_cast<int>(v > y[i - 1]) & static_cast<int>(v > y[i + 1]))
        liste.Add(f[static_cast<std::size_t>(i)], v);
    }
  }
  // Two local maxima are two lines of the curve drawn, at least two bins
  // apart: none is merged into another. Every bin above the threshold
  // (a whole number of periods) gives a line its neighbours too.
  if (tousAuDessus) liste.Nettoie(fMax);
  if (liste.nbre() > 128) {
    liste.TriValeurDecroissante();  // keeps the 128 highest
    liste.TriFrequenceCroissante();
  }
}

int PuissanceFrequence(double fDerniere) {
  // For 44100 the logarithm 4.64 over 3 has floor 1, giving power 3. For 0.5 the floor is -1,
  // giving -3. Zero gives an infinite logarithm and a negative value NaN, both caught by the next
  // test.
  const double l = std::floor(std::log10(fDerniere) / 3);
  if (!std::isfinite(l) || std::fabs(l) > 100) return 0;
  return 3 * static_cast<int>(l);
}

void RemplitTableauRaies(TtableauTexte& t, int rang, const TlistePic& liste, double continu,
                         Tgrandeur& frequence, Tgrandeur& grandeur, int puissF) {
  const int cf = 2 * rang, ca = 2 * rang + 1;
  // Values are divided by the displayed power: with puissF 3, 1500 is written as 1.5 under a unit
  // named for the same power.
  const double coeffF = std::pow(10.0, -puissF);
  const double coeffA = std::pow(10.0, -grandeur.PuissAff);
  t.ecrit(cf, 0, frequence.nom);
  std::string u;
  // A unit name that cannot be built leaves an empty cell instead of stopping the whole table.
  try {
    u = frequence.NomAff(static_cast<std::int8_t>(puissF));
  } catch (...) {
  }
  t.ecrit(cf, 1, u);
  t.ecrit(cf, 2, "0");
  t.ecrit(ca, 0, grandeur.nom);
  u.clear();
  try {
    u = grandeur.NomAff(grandeur.PuissAff);
  } catch (...) {
  }
  t.ecrit(ca, 1, u);
  // Rows 0 to 2 hold the name, the unit and the DC line, hence the three extra. Growing only, the
  // table does not cut a longer pair of columns filled earlier.
  t.auMoinsLignes(liste.nbre() + 3);
  t.ecrit(cf, 2, "DC");
  t.ecrit(ca, 2, grandeur.formatNombre(continu * coeffA));
  for (int p = 0; p < liste.nbre(); ++p) {
    t.ecrit(cf, 3 + p, frequence.formatNombre(liste.picsF[static_cast<std::size_t>(p)] * coeffF));
    t.ecrit(ca, 3 + p, grandeur.formatNombre(liste.picsH[static_cast<std::size_t>(p)] * coeffA));
  }
}

std::string TexteRaie(double f, Tgrandeur* tri, Tgrandeur* frequence) {
  // A frequency of 0.5 is shown as a period of 2. Zero is kept out of the division and shown as a
  // frequency.
  if (f < 1 && f > 0 && tri) return tri->formatValeurEtUnite(1 / f);
  return frequence ? frequence->formatValeurEtUnite(f) : FormatValeur(f);
}

// ---- CSV -------------------------------------------------------------------------------

namespace {

bool ecritFichier(const std::string& nom, const std::string& texte) {
  TEcritureAtomique e;
  // The chain stops at the first step that fails. The partial output is dropped before the message
  // is shown.
  if (!e.ouvre(nom) || !e.ecrit(texte) || !e.valide()) {
    e.abandonne();
    AfficheErreur("Erreur d'écriture du fichier " + nom);
    return false;
  }
  return true;
}

std::string symbole(const Tgrandeur* g) { return g ? g->nomUnite() : std::string(); }
std::string nomDe(const Tgrandeur* g) { return g ? g->nom : std::string(); }

double valeur(const TcolonneCourbe& c, int j) {
  // A column shorter than the abscissa gives NaN, so each row keeps its number of fields.
  return j >= 0 && static_cast<std::size_t>(j) < c.size() ? c[static_cast<std::size_t>(j)]
                                                             : std::nan("");
}

}  // namespace

bool EcritCSVRaies(const TlistePic& liste, const std::string& nom) {
  // Works on a copy: cutting and sorting the caller's list would change the peaks it shows.
  TlistePic l = liste;
  const int n = l.nbreAff();
  l.picsF.resize(static_cast<std::size_t>(n));
  l.picsH.resize(static_cast<std::size_t>(n));
  l.TriFrequenceCroissante();
  std::string texte = "f,a\nHz,\n";
  for (int i = 0; i < n; ++i)
    texte += FloatToStrPoint(l.picsF[static_cast<std::size_t>(i)]) + "," +
             FloatToStrPoint(l.picsH[static_cast<std::size_t>(i)]) + "\n";
  return ecritFichier(nom, texte);
}

std::string NomFichierCourbe(const std::string& nom, int i) {
  if (i == 0) return nom;
  // "spectre.csv" with i = 2 becomes "spectre2.csv". A name shorter than four characters takes the
  // number in front.
  const std::size_t p = nom.size() >= 4 ? nom.size() - 4 : 0;
  return nom.substr(0, p) + std::to_string(i) + nom.substr(p);
}

bool EcritCSVSpectre(const TgrapheKor& g, bool superpose, const std::string& nom) {
  if (g.courbes.empty()) return ecritFichier(nom, "");
  // The first curve supplies the abscissa and the range of rows. The other curves are read at the
  // same index j, not matched by abscissa value.
  const TCourbe& c0 = *g.courbes.front();
  if (!superpose) {
    std::string texte = nomDe(c0.varX);
    for (const auto& c : g.courbes) texte += "," + nomDe(c->varY);
    texte += "\n" + symbole(c0.varX);
    for (const auto& c : g.courbes) texte += "," + symbole(c->varY);
    texte += "\n";
    // The cast turns a negative start into a huge number, so such a curve gives no rows rather
    // than a read before the array.
    for (int j = c0.DebutC; j <= c0.finC && static_cast<std::size_t>(j) < c0.valX.size(); ++j) {
      texte += FloatToStrPoint(valeur(c0.valX, j));
      for (const auto& c : g.courbes) texte += "," + FloatToStrPoint(valeur(c->valY, j));
      texte += "\n";
    }
    return ecritFichier(nom, texte);
  }
  for (std::size_t i = 0; i < g.courbes.size(); ++i) {
    const TCourbe& c = *g.courbes[i];
    std::string texte = nomDe(c.varX) + "," + nomDe(c.varY) + "\n" + symbole(c.varX) + "," +
                        symbole(c.varY) + "\n";
    for (int j = c.DebutC; j <= c.finC && static_cast<std::size_t>(j) < c.valX.size(); ++j)
      texte += FloatToStrPoint(valeur(c.valX, j)) + "," + FloatToStrPoint(valeur(c.valY, j)) + "\n";
    // Stops at the first failure; the files of the preceding curves are already written and stay.
    if (!ecritFichier(NomFichierCourbe(nom, static_cast<int>(i)), texte)) return false;
  }
  return true;
}
