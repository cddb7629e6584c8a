#include "docfiles/horloge.h"

#include <cmath>
#include <string>
#include <vector>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/formatregional.h"
#include "numeric/reels.h"
#include "numeric/uniteker.h"

namespace {

bool estHorloge(TnombreFormat f) { return f == fDate || f == fTime || f == fDateTime; }

// The clock's columns: the first quantity of each kind, -1 for none.
struct Tparties {
  int date = -1, heure = -1, dateHeure = -1;
  void note(int q, TnombreFormat f) {
    int& r = f == fDate ? date : f == fTime ? heure : dateHeure;
    if (r < 0) r = q;
  }
  bool avecHeure() const { return heure >= 0 || dateHeure >= 0; }
};

double valeurDe(const Tpage& p, int q, int j) {
  if (q < 0) return NaN;
  const TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
  return static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)] : NaN;
}

// The rows' instants as whole days and the fraction of a day, kept apart so
// that a difference of seconds keeps its digits. A time without a date goes
// to the next day when it goes back.
struct Tinstant {
  double jour = NaN, fraction = NaN;
  bool valide() const { return std::isfinite(jour) && std::isfinite(fraction); }
};

std::vector<Tinstant> instants(const Tpage& p, const Tparties& h) {
  std::vector<Tinstant> r(static_cast<std::size_t>(p.nmes()));
  double jourHeure = 0, derniere = NaN;
  for (int j = 0; j < p.nmes(); ++j) {
    Tinstant& i = r[static_cast<std::size_t>(j)];
    if (h.dateHeure >= 0) {
      const double v = valeurDe(p, h.dateHeure, j);
      i.jour = std::floor(v);
      i.fraction = v - i.jour;
    } else {
      const double heure = h.heure >= 0 ? valeurDe(p, h.heure, j) : 0.0;
      if (h.date >= 0) {
        i.jour = valeurDe(p, h.date, j);
      } else if (std::isfinite(heure)) {
        if (heure < derniere) ++jourHeure;
        derniere = heure;
        i.jour = jourHeure;
      }
      i.fraction = heure;
    }
  }
  return r;
}

// Seconds from the first row that has an instant, to the millisecond (a
// date with time read as one number holds no finer digits).
void ecritTemps(Tpage& p, int t, const std::vector<Tinstant>& inst) {
  TVecteur& col = p.ValeurVar[static_cast<std::size_t>(t)];
  const std::size_t taille = static_cast<std::size_t>(p.NmesMax) + 1;
  if (col.size() < taille) col.resize(taille, NaN);
  const Tinstant* origine = nullptr;
  for (const Tinstant& i : inst)
    if (i.valide()) {
      origine = &i;
      break;
    }
  for (std::size_t j = 0; j < inst.size(); ++j) {
    const Tinstant& i = inst[j];
    col[j] = origine && i.valide()
                 ? std::round(((i.jour - origine->jour) + (i.fraction - origine->fraction)) * 86400e3) / 1e3
                 : NaN;
  }
}

// The instant's text to the second, as a clock shows it: its fraction of a
// second dropped (23:59:59.5 is 23:59:59 of its day), after the fraction of
// the day is taken to the millisecond it was read to.
std::string texteInstant(const Tinstant& i, TnombreFormat f) {
  if (!i.valide()) return {};
  const char* motif = f == fDate ? "dd mmm yyyy" : f == fTime ? "hh:nn:ss" : "dd mmm yyyy hh:nn:ss";
  const double secondes = std::floor(std::round(i.fraction * 86400e3) / 1e3);
  return FormatDateTimeFS(motif, (f == fTime ? 0.0 : i.jour) + (f == fDate ? 0.0 : secondes / 86400.0));
}

bool estVariable(int q) {
  return IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)] &&
         grandeurs[static_cast<std::size_t>(q)]->genreG == Variable;
}

bool tempsDHorloge(int t) {
  return estVariable(t) && grandeurs[static_cast<std::size_t>(t)]->fonct.genreC == g_experimentale &&
         grandeurs[static_cast<std::size_t>(t)]->fonct.expression == significationTempsHorloge;
}

// An experimental variable shown as numbers, in a unit of time (or in
// none when sansUnite): seconds times the factor are in its unit.
bool enUniteDeTemps(int q, bool sansUnite, double& facteur) {
  if (!estVariable(q)) return false;
  const Tgrandeur& g = *grandeurs[static_cast<std::size_t>(q)];
  if (g.fonct.genreC != g_experimentale || estHorloge(g.FormatU)) return false;
  if (g.nomUnite().empty()) {
    facteur = 1;
    return sansUnite;
  }
  // Seconds with a prefix (ms), or a minute, an hour, a day.
  const TDimension seconde{0, 0, 1, 0, 0, 0, 0};
  const TDimension& p = g.DimensionPart;
  if (!g.Correct || g.Dimension != seconde || g.sansDim != tuVide || g.isCelsius || p[partTour] || p[partDegre] ||
      p[partUA] || p[partAn] || p[partJour] < 0 || p[partHeure] < 0 || p[partMinute] < 0 ||
      p[partJour] + p[partHeure] + p[partMinute] > 1)
    return false;
  const double secondes = p[partJour] ? 86400.0 : p[partHeure] ? 3600.0 : p[partMinute] ? 60.0 : 1.0;
  facteur = 1 / (g.coeffSI * secondes);
  return true;
}

}  // namespace

int TempsPourLHorloge(bool avecHeure) {
  const TcodeGrandeur t = IndexNom("t");
  if (tempsDHorloge(t)) return t;
  if (!avecHeure) return GrandeurInconnue;
  double f;
  if (enUniteDeTemps(t, true, f)) return t;
  if (t == GrandeurInconnue && NbreVariabExp > 0 && enUniteDeTemps(indexVariabExp[0], false, f)) return indexVariabExp[0];
  return GrandeurInconnue;
}

bool HorlogeDansColonnes(const std::vector<std::string>& noms) {
  if (!tempsDHorloge(IndexNom("t"))) return false;
  bool texte = false;
  for (const std::string& n : noms) {
    if (n == "t") return false;
    const TcodeGrandeur q = IndexNom(n);
    texte = texte || (estVariable(q) && grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_texte &&
                      estHorloge(grandeurs[static_cast<std::size_t>(q)]->FormatU));
  }
  return texte;
}

bool TempsDeLHorloge() {
  Tparties h;
  for (int q = 0; q < NbreGrandeurs; ++q)
    if (estVariable(q) && grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_experimentale &&
        estHorloge(grandeurs[static_cast<std::size_t>(q)]->FormatU))
      h.note(q, grandeurs[static_cast<std::size_t>(q)]->FormatU);
  if (!h.avecHeure()) return false;
  const int base = h.dateHeure >= 0 ? h.dateHeure : h.date >= 0 ? h.date : h.heure;
  const TcodeGrandeur autreT = IndexNom("t");
  if (autreT != GrandeurInconnue && autreT != base) return false;
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(base)];
  const std::string nom = g->nom;
  const TnombreFormat genre = g->FormatU;
  // Read before t takes the column's place.
  std::vector<std::vector<Tinstant>> parPage(static_cast<std::size_t>(NbrePages) + 1);
  for (int n = 1; n <= NbrePages; ++n)
    if (const Tpage* p = pages[static_cast<std::size_t>(n)]) parPage[static_cast<std::size_t>(n)] = instants(*p, h);
  g->nom = "t";
  g->setNomUnite("s");
  g->FormatU = fDefaut;
  g->fonct.expression = significationTempsHorloge;
  const TcodeGrandeur texte = AjouteExperimentale(nom, Variable);
  if (IndexGrandeurValide(texte)) {
    Tgrandeur* gt = grandeurs[static_cast<std::size_t>(texte)];
    gt->fonct.genreC = g_texte;
    // The kind of the clock, by which a merged table's column is read.
    gt->FormatU = genre;
  }
  ConstruitListes();
  for (int n = 1; n <= NbrePages; ++n) {
    Tpage* p = pages[static_cast<std::size_t>(n)];
    if (!p) continue;
    const auto& inst = parPage[static_cast<std::size_t>(n)];
    if (IndexGrandeurValide(texte))
      for (std::size_t j = 0; j < inst.size(); ++j) p->setTexteVar(texte, static_cast<int>(j), texteInstant(inst[j], genre));
    ecritTemps(*p, base, inst);
  }
  return true;
}

void TempsDeLHorlogeFusion(Tpage& p, bool tempsDuTableau) {
  const TcodeGrandeur t = TempsPourLHorloge(true);
  if (t == GrandeurInconnue || tempsDuTableau) return;
  for (int j = 0; j < p.nmes(); ++j)
    if (std::isfinite(valeurDe(p, t, j))) return;
  // The clock's columns: the date and time quantities that hold values on
  // the page (those a merge wrote under the text quantity of the clock
  // too).
  Tparties h;
  std::vector<int> textes;
  for (int q = 0; q < NbreGrandeurs; ++q) {
    if (!estVariable(q) || q == t) continue;
    const Tgrandeur& g = *grandeurs[static_cast<std::size_t>(q)];
    if (!estHorloge(g.FormatU) || (g.fonct.genreC != g_texte && g.fonct.genreC != g_experimentale)) continue;
    bool valeurs = false;
    for (int j = 0; j < p.nmes() && !valeurs; ++j) valeurs = std::isfinite(valeurDe(p, q, j));
    if (!valeurs) continue;
    if (g.fonct.genreC == g_texte) textes.push_back(q);
    h.note(q, g.FormatU);
  }
  if (h.date < 0 && !h.avecHeure()) return;
  if (TempsPourLHorloge(h.avecHeure()) != t) return;
  const std::vector<Tinstant> inst = instants(p, h);
  for (const int q : textes) {
    const TnombreFormat genre = grandeurs[static_cast<std::size_t>(q)]->FormatU;
    TVecteur& col = p.ValeurVar[static_cast<std::size_t>(q)];
    for (std::size_t j = 0; j < inst.size(); ++j) {
      p.setTexteVar(q, static_cast<int>(j), texteInstant(inst[j], genre));
      if (j < col.size()) col[j] = NaN;
    }
  }
  ecritTemps(p, t, inst);
  // In the unit of the document's time (minutes, hours).
  double facteur = 1;
  if (enUniteDeTemps(t, true, facteur) && facteur != 1)
    for (std::size_t j = 0; j < inst.size(); ++j) p.ValeurVar[static_cast<std::size_t>(t)][j] *= facteur;
}
