// The instrument layouts recognised by LitFichierCSV from the opening lines
// of a text export: multi-run exports of interface software, oscilloscope
// dumps, an infrared camera log, a conductivity logger and a
// spectrophotometer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "docfiles/litkw3.h"
#include "docfiles/litkvd.h"
#include "import/lecteurcsv.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {



// The append of a single-page layout writes quantities 0 and 1 of the open
// document: both must be experimental variables.
bool deuxVariablesPourAjout() {
  // BoiteErreurLecteur reports the refusal here, so callers just return on false and must not have
  // added a page yet.
  if (EstVariableExp(0) && EstVariableExp(1)) return true;
  BoiteErreurLecteur(messageFichiersIncompatibles);
  return false;
}

// t (s) and V (V) in a new document; quantities 0 and 1 checked in an append.
bool quantitesTempsTension(TlecteurCSV& L) {
  // The append branch creates nothing. The new-document branch counts the quantities afterwards,
  // so a refused creation ends the import before AjoutePage is called.
  if (!L.nouveau) return deuxVariablesPourAjout();
  FixeUnite(AjouteExperimentale("t", Variable), "s");
  FixeUnite(AjouteExperimentale("V", Variable), "V");
  return NbreGrandeurs >= 2;
}

// Converts one raw sample strictly. Unreadable text raises EEntreeSortie, which this code does not
// catch, so a damaged sample stops the whole import instead of leaving a gap that would shift
// nothing but look like data.
int entierEchantillon(std::string_view s) {
  int v = 0;
  if (!TexteEntier(s, v)) throw EEntreeSortie("entier illisible");
  return v;
}

// t := i × period, V := f(sample i) on the current page; True beyond 128 points.
bool remplitDump(const std::vector<double>& bruts, double periode, double echelle, double decalage,
                 double zero, double attenuation) {
  // Quantity 0 receives the time and quantity 1 the voltage, so quantitesTempsTension and
  // AjoutePage must have succeeded before this call.
  Tpage* p = PageCourante();
  if (!p) return false;
  const int n = static_cast<int>(std::min<std::size_t>(bruts.size(), MaxPoints));
  // The page is sized first and its size read back, because the loop writes rows 0 to n - 1 and
  // relies on all of them existing.
  p->setNmes(n);
  if (p->nmes() < n) return false;
  for (int i = 0; i < n; ++i) {
    EcritValeur(*p, 0, i, i * periode);
    // The zero level is removed before scaling and the offset added last. A sample of 75 with zero
    // 25, scale 0.04, attenuation 10 and offset 0.5 gives 50 × 0.04 / 10 + 0.5 = 0.7.
    EcritValeur(*p, 1, i, (bruts[static_cast<std::size_t>(i)] - zero) * echelle / attenuation + decalage);
  }
  // The page is already filled at this point; a dump of 128 samples or fewer still yields false,
  // which the callers store as their result.
  return n > 128;
}

// The rows of a layout beyond a page: those already met and the lines left
// in the file are counted, and the user asked whether to keep the first
// ones (False: none kept, erreurLecture empty).
bool confirmeReste(TlecteurCSV& L, int lues, long long dejaComptees) {
  // Callers pass 1 when PointSuivant has just refused a row they had already read, and 0 when no
  // extra line was taken from the file. The loop reads to the end of the file, so nothing can be
  // read after this call.
  long long n = dejaComptees;
  std::string l;
  while (L.litLigneBrute(l))
    if (!LigneVide(l)) ++n;
  return ConfirmeLignesIgnorees(lues, n);
}

// Returns the second comma-separated field: "Yzero,128,x" gives "128". Without a comma the result
// is empty, and quotes have no special meaning.
std::string champApresVirgule(std::string_view ligne) {
  const std::size_t v = ligne.find(',');
  if (v == std::string_view::npos) return {};
  std::string_view r = ligne.substr(v + 1);
  if (auto w = r.find(','); w != std::string_view::npos) r = r.substr(0, w);
  return std::string(r);
}

// The name is changed when it is not blank and no quantity bears it yet; otherwise quantity 1
// keeps its current name. Callers restrict this to new documents, so an append cannot rename a
// quantity of the open one.
void renommeQuantite1(const std::string& nom) {
  std::string n(RogneBlancs(nom));
  if (!n.empty() && IndexGrandeurValide(1) && IndexNom(n) == GrandeurInconnue) grandeurs[1]->nom = n;
}

}  // namespace

// The argument is overwritten with the extracted field. Callers therefore pass a copy of the line
// and keep the original for their other keyword tests.
double ValeurApresVirgule(std::string& ligne) {
  ligne = champApresVirgule(ligne);
  return StrToReel(RogneBlancs(ligne));
}

// ---- Multi-run export ------------------------------------------------------------------

void LitExportMultiSeries(TlecteurCSV& L) {
  // The first line gives a run title per column and the second the quantity names; the rows
  // follow. Quantities are shared between runs and each run becomes a page, after which sparse
  // pages and quantities are weeded out. The order of that cleaning matters, since it relies on
  // page numbers still matching run numbers.
  L.resultat = false;
  if (!L.nouveau) {
    // Its pages follow its run numbers: it can only make a new document.
    erreurLecture = messageImpossibleAjouter;
    return;
  }
  constexpr int MaxSeries = 16;
  L.fichier.rembobine();
  L.finDonnees = false;
  L.litLigne();
  std::vector<std::string> series;
  // Run number of each column, counted from 1. Zero marks a column that has no title on the first
  // line, and the data loop skips it.
  std::vector<int> serieDe(MaxColonnesCSV + 1, 0);
  for (int j = 0; j < L.nbreCellules; ++j) {
    const std::string& titre = L.cellules[static_cast<std::size_t>(j)];
    auto it = std::find(series.begin(), series.end(), titre);
    if (it == series.end()) {
      series.push_back(titre);
      it = series.end() - 1;
    }
    // Numbers follow the first appearance of each title: the titles A, A, B, A give 1, 1, 2, 1.
    serieDe[static_cast<std::size_t>(j)] = static_cast<int>(it - series.begin()) + 1;
  }
  // Names already placed in each run, indexed by run number. They serve to spread repeated names
  // when the titles do not separate the runs.
  std::array<std::vector<std::string>, MaxSeries + 1> nomsSerie;
  L.litLigne();
  // A column left unknown, because its name is empty or its quantity was refused, is ignored when
  // the rows are read.
  L.colonne.fill(GrandeurInconnue);
  // A heading beginning with prefixe takes nom as its symbol and sens as its meaning; whatever
  // follows the prefix is kept as a suffix.
  struct Ttraduction { const char* prefixe; const char* sens; const char* nom; };
  static const Ttraduction table[] = {
      {"Velocite", "vitesse", "v"}, {"Vitesseangulaire", "vitesse angulaire", "\u03C9"},
      {"Temps", "temps", "t"}, {"Position", "position", "d"}, {"PhaseShift", "phase", "\u03C6"},
      {"Frequency", "fréquence", "f"}, {"Velocity", "vitesse", "v"}, {"Angle", "angle", "\u03B8"},
      {"AngularVelocity", "vitesse angulaire", "\u03C9"}, {"Force", "force", "F"},
      {"AngularAcceleration", "accélération angulaire", "\u03B1"}, {"Time", "temps", "t"},
      {"Acceleration", "accélération", "a"}, {"Absorbance", "absorbance", "A"},
      {"Transmittance", "transmittance", "T"}, {"Concentration", "concentration", "c"}};
  // Kept apart because L.nbreCellules is overwritten by each later call of litLigne, while the
  // column tables below are sized by the heading line.
  const int nbreColonnes = L.nbreCellules;
  for (int j = 0; j < nbreColonnes; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    std::string sens = L.cellules[k];
    L.champsEnTete(j);
    std::string nom;
    // Reduced to ASCII letters and digits so that spaces and punctuation cannot defeat the prefix
    // test: "Angular Velocity" becomes "AngularVelocity".
    for (char c : L.noms[k])
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) nom += c;
    for (const Ttraduction& t : table) {
      const std::string_view prefixe = t.prefixe;
      // The match must start at the first character. The scan continues after a translation, so a
      // new prefix must not begin like a symbol produced by an earlier entry.
      if (nom.rfind(prefixe, 0) != 0) continue;
      std::string reste = nom.substr(prefixe.size());
      sens = t.sens;
      // "Forceresultante" leaves "resultante" after its prefix and becomes "FR", with the meaning
      // "force résultante".
      if (reste == "resultante") {
        reste = "R";
        sens += " résultante";
      }
      nom = t.nom + reste;
    }
    L.noms[k] = nom;
    if (nom.empty() || serieDe[k] > MaxSeries) continue;
    const TcodeGrandeur existante = IndexNom(nom);
    // A name already known means the same quantity measured in another run, so the column reuses
    // it rather than creating a second one.
    if (existante != GrandeurInconnue) {
      if (!IndexGrandeurValide(existante)) continue;
      L.colonne[k] = existante;
      // A repeated name inside run 1 means that the titles did not tell the runs apart. The column
      // moves to the first later run without that name: under a single title, the columns t, v, t,
      // v go to runs 1, 1, 2, 2.
      if (serieDe[k] == 1) {
        int r = 2;
        while (r < MaxSeries &&
               std::find(nomsSerie[static_cast<std::size_t>(r)].begin(), nomsSerie[static_cast<std::size_t>(r)].end(), nom) !=
                   nomsSerie[static_cast<std::size_t>(r)].end())
          ++r;
        serieDe[k] = r;
        while (static_cast<int>(series.size()) < r) series.push_back(std::string(1, static_cast<char>(65 + series.size() + 1)));
      }
      nomsSerie[static_cast<std::size_t>(serieDe[k])].push_back(nom);
    } else {
      const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
      if (!IndexGrandeurValide(q)) continue;
      FixeUnite(q, L.unites[k]);
      FixeSignification(q, sens);
      L.colonne[k] = q;
      nomsSerie[static_cast<std::size_t>(serieDe[k])].push_back(nom);
    }
  }
  // Nothing has been added to the document's pages yet, so an unusable heading line ends here with
  // resultat still false.
  if (NbreGrandeurs == 0) return;
  int nbreSeries = 0;
  // The document is new, so run s lands on page s and the code below uses the run number directly
  // as a page index. If NouvellePage fails, the remaining runs have no page and their cells are
  // skipped.
  for (std::size_t r = 0; r < series.size() && static_cast<int>(r) < MaxSeries; ++r) {
    if (!NouvellePage()) break;
    pages[static_cast<std::size_t>(NbrePages)]->CommentaireP = series[r];
    ++nbreSeries;
  }
  long long ignorees = 0;
  for (;;) {
    L.litLigne();
    // A line without cells ends the data just as the end of the file does.
    if (L.finDonnees || L.nbreCellules == 0) break;
    // Cells received by each run on this line, which decides whether its page moves on to the next
    // row.
    std::array<int, MaxSeries + 1> recues{};
    for (int j = 0; j < L.nbreCellules && j < nbreColonnes; ++j) {
      const std::size_t k = static_cast<std::size_t>(j);
      const int s = serieDe[k];
      if (!IndexGrandeurValide(L.colonne[k]) || s < 1 || s > nbreSeries) continue;
      const std::string_view c = RogneBlancs(L.cellules[k]);
      // An empty cell is not counted, so a run that stopped earlier than the others adds no points
      // while the others go on.
      if (c.empty()) continue;
      EcritValeurCourante(*pages[static_cast<std::size_t>(s)], L.colonne[k], StrToReel(c));
      ++recues[static_cast<std::size_t>(s)];
    }
    // A run needs at least two values on the line to make a point. With one alone, such as a time
    // without a measurement, its page stays on the same row and the next line writes there.
    // Refused points are counted per run, so one line can count several times.
    for (int s = 1; s <= nbreSeries; ++s)
      if (recues[static_cast<std::size_t>(s)] >= 2 && !PointSuivant(*pages[static_cast<std::size_t>(s)])) ++ignorees;
  }
  if (ignorees > 0 && !ConfirmeLignesIgnorees(MaxPoints, ignorees)) return;
  ConstruitListes();
  // Name of the quantity fed by each column, empty for an ignored column. Counting a name here
  // tells how many columns supply that quantity.
  std::vector<std::string> noms2(static_cast<std::size_t>(nbreColonnes));
  for (int j = 0; j < nbreColonnes; ++j)
    if (IndexGrandeurValide(L.colonne[static_cast<std::size_t>(j)]))
      noms2[static_cast<std::size_t>(j)] = grandeurs[static_cast<std::size_t>(L.colonne[static_cast<std::size_t>(j)])]->nom;
  auto occurrences = [&](const std::string& n) {
    return static_cast<int>(std::count(noms2.begin(), noms2.end(), n));
  };
  // Names are collected rather than indexes, because deleting a quantity can shift the indexes of
  // the others, and the set absorbs a name found by several of the tests below.
  std::set<std::string> aSupprimer;
  // Pages are visited from the last to the first so that deleting one does not renumber those
  // still to be examined, and serieDe stays comparable with p.
  for (int p = NbrePages; p >= 1; --p) {
    // A run of fewer than 8 points is dropped unless it is the last page left. Quantities supplied
    // by that run alone go with it.
    if (pages[static_cast<std::size_t>(p)]->nmes() >= 8 || NbrePages <= 1) continue;
    for (int j = 0; j < nbreColonnes; ++j)
      if (serieDe[static_cast<std::size_t>(j)] == p && !noms2[static_cast<std::size_t>(j)].empty() &&
          occurrences(noms2[static_cast<std::size_t>(j)]) == 1)
        aSupprimer.insert(noms2[static_cast<std::size_t>(j)]);
    SupprimePage(p, false);
  }
  // With more than three pages, a quantity that a single column supplies is dropped as not
  // comparable between runs. The time is spared, since one run may carry it for all.
  if (NbrePages > 3)
    for (int q = 0; q < NbreGrandeurs; ++q)
      if (grandeurs[static_cast<std::size_t>(q)]->nom != "t" && occurrences(grandeurs[static_cast<std::size_t>(q)]->nom) < 2)
        aSupprimer.insert(grandeurs[static_cast<std::size_t>(q)]->nom);
  const TcodeGrandeur t = IndexGrandeur("t");
  if (NbrePages >= 2 && IndexGrandeurValide(t)) {
    const Tpage& p1 = *pages[1];
    for (int p = 2; p <= NbrePages; ++p) {
      Tpage& pp = *pages[static_cast<std::size_t>(p)];
      // The third time value stands for the whole column: if it is missing, the times of page 1
      // are copied over the rows that both pages have.
      if (pp.ValeurVar[t].size() > 2 && std::isnan(pp.ValeurVar[t][2]))
        for (int i = 0; i < std::min(p1.nmes(), pp.nmes()); ++i) EcritValeur(pp, t, i, p1.ValeurVar[t][static_cast<std::size_t>(i)]);
    }
  }
  // Counts as missing both NaN and an exact zero, so a column filled with zeros is treated as
  // empty.
  auto manquants = [](const Tpage& p, int q) {
    int n = 0;
    const TVecteur& col = p.ValeurVar[static_cast<std::size_t>(q)];
    for (int i = 0; i < p.nmes() && static_cast<std::size_t>(i) < col.size(); ++i)
      if (std::isnan(col[static_cast<std::size_t>(i)]) || col[static_cast<std::size_t>(i)] == 0) ++n;
    return n;
  };
  for (int q = 0; q < NbreGrandeurs; ++q) {
    // A variable survives if at least one page has fewer than half of its values missing. On a
    // page of 10 points, 4 missing values keep it and 5 do not; on an empty page the test fails.
    if (!EstVariable(q)) continue;
    bool garde = false;
    for (int p = 1; p <= NbrePages; ++p)
      if (manquants(*pages[static_cast<std::size_t>(p)], q) < pages[static_cast<std::size_t>(p)]->nmes() / 2) garde = true;
    if (!garde) aSupprimer.insert(grandeurs[static_cast<std::size_t>(q)]->nom);
  }
  // A page needs two sufficiently filled variables to be worth plotting. The check at the top of
  // the loop keeps one page whatever its contents.
  for (int p = NbrePages; p >= 1; --p) {
    if (NbrePages <= 1) break;
    int pleines = 0;
    for (int q = 0; q < NbreGrandeurs; ++q)
      if (EstVariable(q) && manquants(*pages[static_cast<std::size_t>(p)], q) < pages[static_cast<std::size_t>(p)]->nmes() / 2) ++pleines;
    if (pleines <= 1) SupprimePage(p, false);
  }
  // Quantities go last because the page tests above read them by index. Each name is looked up
  // again, since the previous deletion may have moved the quantity.
  for (const std::string& n : aSupprimer) {
    const TcodeGrandeur q = IndexGrandeur(n);
    if (IndexGrandeurValide(q)) SupprimeGrandeur(q);
  }
  L.resultat = NbrePages >= 1 && pages[1]->nmes() > 0 && NbreGrandeurs > 1;
}

// ---- Oscilloscope "Record Length" ------------------------------------------------------

void LitOscilloRecordLength(TlecteurCSV& L) {
  // Settings and samples share the same lines here, so one pass collects both and remplitDump
  // applies the settings once all are known.
  L.resultat = false;
  L.fichier.rembobine();
  if (!quantitesTempsTension(L) || !AjoutePage()) return;
  // Neutral values, which leave a raw sample unchanged when the matching setting is not found in
  // the file.
  double echelle = 1, periode = 1, decalage = 0, attenuation = 1, zero = 0;
  std::vector<double> bruts;
  std::string ligne;
  long long ignorees = 0;
  while (L.litLigneBrute(ligne)) {
    // The last number of the line, found from its end.
    std::size_t fin = ligne.find_last_of("0123456789");
    // Once a page's worth of samples is held, further lines with a number are counted for the
    // question below, but settings are still looked for on them.
    if (fin != std::string::npos && bruts.size() >= MaxPoints) ++ignorees;
    if (fin != std::string::npos && bruts.size() < MaxPoints) {
      // Walks back from the last digit over number characters: in "a,12.5,-0.04" it stops at the
      // minus sign after the comma and stores -0.04. Text after the last digit is ignored.
      std::size_t debut = fin;
      while (debut > 0 && std::string_view("-.0123456789E").find(ligne[debut - 1]) != std::string_view::npos) --debut;
      bruts.push_back(StrToReel(std::string_view(ligne).substr(debut, fin - debut + 1)));
    }
    std::string champ = ligne;
    // The file's units are converted on the way: a vertical scale of 500 gives 500 / 2000 = 0.25
    // per raw unit, and a horizontal scale of 250 gives 250 × 1e-6 / 250 = 1e-6 s between samples.
    if (Contient(ligne, "Vertical Scale")) echelle = ValeurApresVirgule(champ) / 2000;
    else if (Contient(ligne, "Horizontal Scale")) periode = ValeurApresVirgule(champ) * 1e-6 / 250;
    else if (Contient(ligne, "Vertical Offset")) decalage = ValeurApresVirgule(champ);
    else if (Contient(ligne, "Probe Atten")) attenuation = ValeurApresVirgule(champ);
    else if (Contient(ligne, "Yzero")) zero = ValeurApresVirgule(champ);
  }
  // Asked before anything is written; a refusal leaves resultat false.
  if (ignorees > 0 && !ConfirmeLignesIgnorees(static_cast<long long>(bruts.size()), ignorees)) return;
  L.resultat = remplitDump(bruts, periode, echelle, decalage, zero, attenuation);
}

// ---- Infrared camera --------------------------------------------------------------------

void LitCameraInfrarouge(TlecteurCSV& L) {
  L.resultat = false;
  L.fichier.rembobine();
  std::string ligne1;
  // The first line is kept as the comment of the page created further down.
  L.litLigneBrute(ligne1);
  L.colonne.fill(GrandeurInconnue);
  if (L.nouveau) {
    // L.colonne maps the three file columns to quantities, so the row loop is the same for a new
    // document and an append.
    L.colonne[0] = AjouteExperimentale("index", Variable);
    L.colonne[1] = AjouteExperimentale("t", Variable);
    FixeUnite(L.colonne[1], "s");
    grandeurs[static_cast<std::size_t>(L.colonne[1])]->FormatU = fTime;
    L.colonne[2] = AjouteExperimentale("T", Variable);
    FixeUnite(L.colonne[2], "\u00B0C");
  } else {
    // In an append the columns are matched by name, not by position. One whose name is not an
    // experimental variable stays unknown and its cells are dropped.
    const char* noms[3] = {"index", "t", "T"};
    for (int k = 0; k < 3; ++k) {
      const TcodeGrandeur q = IndexGrandeur(noms[k]);
      L.colonne[static_cast<std::size_t>(k)] = EstVariableExp(q) ? q : GrandeurInconnue;
    }
    // The first column may still go to quantity 0 under another name, provided that neither t nor
    // T already occupies it; otherwise two columns would write to the same place.
    if (L.colonne[0] == GrandeurInconnue && EstVariableExp(0) && L.colonne[1] != 0 && L.colonne[2] != 0)
      L.colonne[0] = 0;
  }
  if (!AjoutePage()) return;
  Tpage& p = *PageCourante();
  p.CommentaireP = ligne1;
  std::string ligne2;
  // The second line is read and discarded, so that the loop starts on the first row of values.
  L.litLigneBrute(ligne2);
  // The loop below ends on this flag, so it must be clear before the first litLigne.
  L.finDonnees = false;
  for (;;) {
    L.litLigne();
    if (L.finDonnees) break;
    for (int k = 0; k < 3 && k < L.nbreCellules; ++k) {
      const std::string& c = L.cellules[static_cast<std::size_t>(k)];
      double v;
      // A cell holding both a dash and a colon is taken as a date and time. The eight characters
      // after the first space are kept, so a time of 10:20:30.125 is read as 10:20:30; an
      // unreadable time becomes NaN and the row stays.
      if (Contient(c, "-") && Contient(c, ":")) {
        const std::size_t b = c.find(' ');
        std::string h = b == std::string::npos ? std::string() : c.substr(b + 1, 8);
        if (!StrToTimeFS(h, v)) v = NaN;
      } else {
        v = StrToReel(RogneBlancs(c));
      }
      if (IndexGrandeurValide(L.colonne[static_cast<std::size_t>(k)])) EcritValeurCourante(p, L.colonne[static_cast<std::size_t>(k)], v);
    }
    // The page is full and the row just read did not fit, hence the 1 handed to confirmeReste.
    // Acceptance leaves the loop with the rows already stored.
    if (!PointSuivant(p)) {
      if (!confirmeReste(L, p.nmes(), 1)) {
        L.resultat = false;
        return;
      }
      break;
    }
  }
  L.resultat = p.nmes() > 0;
  if (L.resultat) ConstruitListes();
}

// ---- Oscilloscope dumps with a key-value header ------------------------------------------

namespace {

// Reads the settings up to a marker line, then one integer sample per line. The flag selects the
// keywords, the marker and the field holding the sample: the second when true, the first when
// false.
void litDumpEntete(TlecteurCSV& L, bool description) {
  L.resultat = false;
  L.fichier.rembobine();
  if (!quantitesTempsTension(L) || !AjoutePage()) return;
  // Used for any setting the header does not give.
  double periode = 1e-6, echelle = 0.001, decalage = 0;
  std::string ligne;
  while (L.litLigneBrute(ligne)) {
    std::string champ = ligne;
    if (description) {
      // A scale of 0.5 gives 0.5 / 25 = 0.02 per raw step, and a time base of 0.256 gives 0.256 /
      // 256 = 0.001 s between samples.
      if (Contient(ligne, "VERTICAL SCALE")) echelle = ValeurApresVirgule(champ) / 25;
      else if (Contient(ligne, "TIME BASE SCALE")) periode = ValeurApresVirgule(champ) / 256;
      else if (Contient(ligne, "Vertical Position")) decalage = ValeurApresVirgule(champ);
      else if (Contient(ligne, "Channel") && L.nouveau) renommeQuantite1(champApresVirgule(ligne));
      // Without this marker the loop runs to the end of the file, no sample is read and
      // remplitDump returns false.
      if (Contient(ligne, "POINT,VALUE")) break;
    } else {
      // Here the sample period is taken as it stands, whereas the other layout derives it from the
      // time base.
      if (Contient(ligne, "Vertical Scale")) echelle = ValeurApresVirgule(champ) / 25;
      else if (Contient(ligne, "Sample Period") || Contient(ligne, "Sampling Period")) periode = ValeurApresVirgule(champ);
      else if (Contient(ligne, "Vertical Position")) decalage = ValeurApresVirgule(champ);
      else if (Contient(ligne, "Source") && L.nouveau) renommeQuantite1(champApresVirgule(ligne));
      if (Contient(ligne, "Waveform Data")) break;
    }
  }
  std::vector<double> bruts;
  // The size is tested before reading, so a full buffer does not swallow a line; that is why
  // confirmeReste receives 0 below.
  while (bruts.size() < MaxPoints && L.litLigneBrute(ligne)) {
    if (ligne.empty()) continue;
    if (description) bruts.push_back(entierEchantillon(champApresVirgule(ligne)));
    else bruts.push_back(entierEchantillon(std::string_view(ligne).substr(0, ligne.find(','))));
  }
  if (bruts.size() >= MaxPoints && !confirmeReste(L, static_cast<int>(bruts.size()), 0)) return;
  // With zero 0 and attenuation 1 the conversion reduces to sample × scale + offset: 50 × 0.02 +
  // 0.5 = 1.5.
  L.resultat = remplitDump(bruts, periode, echelle, decalage, 0, 1);
}

}  // namespace

void LitOscilloMemoryLength(TlecteurCSV& L) { litDumpEntete(L, false); }
void LitOscilloDescription(TlecteurCSV& L) { litDumpEntete(L, true); }

// ---- Conductivity logger ------------------------------------------------------------------

void LitConductimetre(TlecteurCSV& L) {
  L.resultat = false;
  FormatSettings.ShortTimeFormat = "hh:nn:ss";
  std::string ligne;
  bool trouve = false;
  // The search starts where the file currently stands, without a rewind. The second word is cut to
  // "DONN" so that the accented letter after it need not match.
  while (L.litLigneBrute(ligne))
    if (Contient(ligne, "ENREGISTREMENT") && Contient(ligne, "DONN")) {
      trouve = true;
      break;
    }
  // The line after the marker holds the column headings.
  if (!trouve || !L.litLigneBrute(ligne)) return;
  L.delimiteur = ',';
  std::vector<std::string> c;
  // Splits at each comma and keeps empty fields, so positions stay aligned with the headings:
  // "a,,b" gives three fields. It stops at MaxColonnesCSV fields and reuses c, so the previous
  // line's fields are lost.
  auto coupe = [&](const std::string& l) {
    c.clear();
    std::size_t debut = 0;
    for (;;) {
      const std::size_t f = l.find(',', debut);
      c.push_back(l.substr(debut, f == std::string::npos ? f : f - debut));
      if (f == std::string::npos || c.size() >= MaxColonnesCSV) break;
      debut = f + 1;
    }
  };
  coupe(ligne);
  std::string unite;
  int colHeure = -1, colSigma = -1;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const std::string& cel = c[i];
    const std::size_t a = cel.find('[');
    const std::size_t b = a == std::string::npos ? a : cel.find(']', a);
    // At least three bytes are required between the brackets, which also lets the two-byte
    // comparison below stay inside them.
    if (a != std::string::npos && b != std::string::npos && b > a + 3) {
      std::size_t d = a + 1;
      // A micro sign decoded twice is preceded by a stray Â, two bytes long in UTF-8. Skipping it
      // turns "[ÂµS/cm]" into "µS/cm".
      if (cel.compare(d, 2, "\u00C2") == 0) d += 2;
      unite = cel.substr(d, b - d);
    }
    if (std::string(RogneBlancs(cel)) == "Heure") colHeure = static_cast<int>(i);
    if (std::string(RogneBlancs(cel)).rfind("Conduct", 0) == 0) colSigma = static_cast<int>(i);
  }
  // Both columns must be found before the document is touched.
  if (colHeure < 0 || colSigma < 0) return;
  if (L.nouveau) {
    FixeUnite(AjouteExperimentale("t", Variable), "s");
    FixeUnite(AjouteExperimentale("sigma", Variable), unite);
  } else if (!deuxVariablesPourAjout()) {
    return;
  }
  if (!AjoutePage()) return;
  Tpage& p = *PageCourante();
  while (L.litLigneBrute(ligne)) {
    coupe(ligne);
    double t = NaN;
    // A short line or an unreadable time gives NaN instead of dropping the row, so the
    // conductivity of that row is kept.
    if (static_cast<std::size_t>(colHeure) < c.size() && !StrToTimeFS(c[static_cast<std::size_t>(colHeure)], t)) t = NaN;
    const double s = static_cast<std::size_t>(colSigma) < c.size() ? StrToReel(RogneBlancs(c[static_cast<std::size_t>(colSigma)])) : NaN;
    EcritValeurCourante(p, 0, t);
    EcritValeurCourante(p, 1, s);
    if (!PointSuivant(p)) {
      if (!confirmeReste(L, p.nmes(), 1)) {
        L.resultat = false;
        return;
      }
      break;
    }
  }
  if (p.nmes() > 2) {
    // Times are read as fractions of a day. The first is saved before the loop because row 0 is
    // itself rewritten to 0; a row 30 s later holds 30 / 86400 more and becomes 30.
    const double t0 = p.ValeurVar[0][0];
    for (int i = 0; i < p.nmes(); ++i) p.ValeurVar[0][static_cast<std::size_t>(i)] = (p.ValeurVar[0][static_cast<std::size_t>(i)] - t0) * 86400;
    L.resultat = true;
  } else {
    erreurLecture = messagePasAssezDonnees;
  }
}

// ---- Spectrophotometer ---------------------------------------------------------------------

void LitSpectrophotometre(TlecteurCSV& L) {
  L.resultat = false;
  L.fichier.rembobine();
  std::string ligne;
  // The instrument writes UTF-16, which the file's reader decodes.
  bool trouve = false;
  // The line that stops the search is also the heading line, which is parsed below for names and
  // units.
  while (L.litLigneBrute(ligne))
    if (Contient(ligne, "Absorption")) {
      trouve = true;
      break;
    }
  if (!trouve) return;
  if (L.nouveau) {
    const std::size_t tab = ligne.find('\t');
    // Without a tab the whole line is the first heading and the second is empty, which leads to a
    // generated name below.
    const std::string parties[2] = {ligne.substr(0, tab), tab == std::string::npos ? std::string() : ligne.substr(tab + 1)};
    for (const std::string& partie : parties) {
      std::string nom = partie, unite;
      const std::size_t a = partie.find('[');
      const std::size_t b = a == std::string::npos ? a : partie.find(']', a + 1);
      // "Absorption [%]" gives the name "Absorption" and the unit "%"; the full heading is kept as
      // the meaning.
      if (a != std::string::npos && b != std::string::npos) {
        nom = partie.substr(0, a);
        unite = partie.substr(a + 1, b - a - 1);
      }
      nom = std::string(RogneBlancs(nom));
      // The number follows the quantities already present: an empty second heading, with one
      // quantity created, becomes "V2".
      if (nom.empty()) nom = "V" + std::to_string(NbreGrandeurs + 1);
      const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
      FixeUnite(q, unite);
      FixeSignification(q, partie);
    }
    if (NbreGrandeurs < 2) return;
  } else if (!deuxVariablesPourAjout()) {
    return;
  }
  if (!AjoutePage()) return;
  Tpage& p = *PageCourante();
  while (L.litLigneBrute(ligne)) {
    const std::size_t tab = ligne.find('\t');
    // Lines without a tab are passed over and do not end the data.
    if (tab == std::string::npos) continue;
    EcritValeurCourante(p, 0, StrToReel(RogneBlancs(std::string_view(ligne).substr(0, tab))));
    EcritValeurCourante(p, 1, StrToReel(RogneBlancs(std::string_view(ligne).substr(tab + 1))));
    if (!PointSuivant(p)) {
      if (!confirmeReste(L, p.nmes(), 1)) {
        L.resultat = false;
        return;
      }
      break;
    }
  }
  // At least three points are needed for the import to count as successful.
  L.resultat = p.nmes() > 2;
}
