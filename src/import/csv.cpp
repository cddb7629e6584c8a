#include "import/csv.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/lecteurcsv.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "docfiles/echange.h"
#include "docfiles/horloge.h"
#include "docfiles/litkw3.h"
#include "numeric/reels.h"

namespace {



std::string majuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// No byte of s above 0x7F (eight bytes at a time).
bool enAscii(std::string_view s) {
  std::uint64_t octets = 0;
  std::size_t i = 0;
  for (std::uint64_t huit; i + 8 <= s.size(); i += 8) {
    std::memcpy(&huit, s.data() + i, 8);
    octets |= huit;
  }
  for (; i < s.size(); ++i) octets |= static_cast<unsigned char>(s[i]);
  return (octets & 0x8080808080808080u) == 0;
}

bool nanOuInf(std::string_view s) {
  if (s.size() != 3) return false;
  const std::string m = majuscules(s);
  return m == "NAN" || m == "INF";
}

}  // namespace

// ---- Cells ---------------------------------------------------------------------------

std::string TlecteurCSV::decode(std::string_view octets) { return fichier.texteUtf8(octets); }

namespace {

// A line of words between blanks, none a value nor a cell without one
// ("nan"): names, not a row.
bool motsSeuls(std::string_view l) {
  double v;
  bool mot = false;
  for (std::size_t i = 0; i < l.size();) {
    while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
    if (i >= l.size()) break;
    const std::size_t fin = std::min(l.find_first_of(" \t", i), l.size());
    if (LitCelluleTableau(l.substr(i, fin - i), v) != TgenreValeur::texte) return false;
    mot = true;
    i = fin;
  }
  return mot;
}

}  // namespace

bool TlecteurCSV::litLigneBrute(std::string& ligne) {
  std::string_view brute;
  if (!fichier.lit(brute)) {
    ligne.clear();
    return false;
  }
  ligne = decode(fichier.sansMarque(brute));
  return true;
}

void TlecteurCSV::choisitDelimiteur(std::string_view ligne) {
  // A tab table may write its decimals with commas; a quoted cell may hold
  // any of them.
  if (blancsSeparent) delimiteur = ' ';
  else if (const char s = SeparateurHorsGuillemets(ligne)) delimiteur = s;
}

void TlecteurCSV::decoupe(std::string_view ligne, std::vector<std::string>& c) const {
  // The strings of c are reused from line to line. The splitting stops after
  // the last cell kept, and a cell keeps its first LongueurMaxCelluleCSV
  // bytes: a huge line costs no more than the cells kept.
  std::size_t n = 0;
  auto ajoute = [](std::string& cellule, std::string_view t) {
    if (cellule.size() < LongueurMaxCelluleCSV) cellule.append(t.substr(0, LongueurMaxCelluleCSV - cellule.size()));
  };
  auto suivante = [&]() -> std::string& {
    if (n == c.size()) c.emplace_back();
    std::string& r = c[n++];
    r.clear();
    return r;
  };
  if (ligne.empty()) {
    c.clear();
    return;
  }
  if (delimiteur == ' ') {
    // One name over the rows ("m en g"): one cell, in quotes or not.
    if (enteteUnNom && !LigneDeValeurs(ligne)) {
      std::string_view nom = RogneBlancs(ligne);
      if (nom.size() >= 2 && nom.front() == '"' && nom.back() == '"') nom = nom.substr(1, nom.size() - 2);
      ajoute(suivante(), nom);
      c.resize(n);
      return;
    }
    // Blanks between cells: a run of them is one delimiter.
    std::size_t i = 0;
    for (;;) {
      while (i < ligne.size() && ligne[i] == ' ') ++i;
      if (i >= ligne.size() || n >= static_cast<std::size_t>(MaxColonnesCSV)) break;
      const std::size_t fin = std::min(ligne.find(' ', i), ligne.size());
      ajoute(suivante(), ligne.substr(i, fin - i));
      i = fin;
    }
    c.resize(n);
    return;
  }
  std::size_t i = 0;
  for (;;) {
    std::string& cellule = suivante();
    if (i < ligne.size() && ligne[i] == '"') {
      ++i;
      while (i < ligne.size()) {
        if (ligne[i] == '"') {
          if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
            ajoute(cellule, "\"");
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        const std::size_t guillemet = std::min(ligne.find('"', i), ligne.size());
        ajoute(cellule, ligne.substr(i, guillemet - i));
        i = guillemet;
      }
    }
    const std::size_t fin = ligne.find(delimiteur, i);
    if (fin == std::string_view::npos) {
      ajoute(cellule, ligne.substr(i));
      break;
    }
    ajoute(cellule, ligne.substr(i, fin - i));
    i = fin + 1;
    if (n >= static_cast<std::size_t>(MaxColonnesCSV)) break;
  }
  c.resize(n);
}

std::string ReparationCellule(std::string_view cellule) {
  std::string_view t = RogneBlancs(cellule);
  bool ascii = true;
  for (unsigned char c : t)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(t);
  std::string s(t);
  static const std::string prime = "\u00E2\u20AC\u00B2", seconde = "\u00E2\u20AC\u00B3";
  if (auto p = s.find(prime); p != std::string::npos) s.replace(p, prime.size(), "'");
  if (auto p = s.find(seconde); p != std::string::npos) s.replace(p, seconde.size(), "\"");
  std::u32string u = utf8::decode(s);
  std::u32string r;
  r.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    const char32_t c = u[i];
    const bool suivantLatin = i + 1 < u.size() && u[i + 1] >= 0xA0 && u[i + 1] <= 0xBF;
    if (c == 0xC2 && suivantLatin) continue;  // UTF-8 "°" read as "Â°"
    if (c == 0xC3 && i + 1 < u.size()) {
      const char32_t n = u[++i];
      switch (n) {
        case 0xA7: r += U'c'; break;
        case 0xA8: case 0xA9: case 0xAA: case 0xAB: r += U'e'; break;
        case 0xB0: r += U'\u00B0'; break;
        case 0xB2: r += U'2'; break;
        case 0xB4: r += U'o'; break;
        case 0xBB: case 0xBC: r += U'u'; break;
        default: break;
      }
      continue;
    }
    r += c;
  }
  return utf8::encode(r);
}

TgenreCellule GenreCellule(std::string_view s) {
  TgenreCellule genre = s.empty() ? TgenreCellule::marquee : TgenreCellule::nombre;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      const char c = s[i++];
      if ((c >= '0' && c <= '9') || c == '"' || c == '\'' || c == '+' || c == ',' || c == '-' || c == '.' ||
          c == 'E' || c == 'e')
        continue;
      if (c == ' ' || c == '/' || c == ':' || c == 'T') {
        genre = TgenreCellule::marquee;
        continue;
      }
      return TgenreCellule::texte;
    }
    if (utf8::lit(s, i) != U'\u00B0') return TgenreCellule::texte;
    genre = TgenreCellule::marquee;
  }
  return genre;
}

bool CelluleNumerique(std::string_view s) { return GenreCellule(s) != TgenreCellule::texte; }

void TlecteurCSV::decoupeAuxVirgules(std::string_view l, std::vector<std::string>& c) {
  if (c.size() != 1 || colonnesLignes < 2) return;
  const char separateur = delimiteur;
  delimiteur = SeparateurDeLigne(l, delimiteur, colonnesLignes);
  if (delimiteur != separateur) decoupe(l, c);
  delimiteur = separateur;
}

std::string_view TlecteurCSV::apresLignesVides(std::string_view vide, int n) {
  ligneVide.assign(vide);
  const TlignesFichier::Tplace place = fichier.place();
  std::string_view suivante;
  std::vector<std::string> c;
  while (fichier.lit(suivante)) {
    if (LigneVide(suivante)) continue;
    const std::string_view l = fichier.sansMarque(suivante);
    decoupe(l, c);
    decoupeAuxVirgules(l, c);
    while (!c.empty() && RogneBlancs(c.back()).empty()) c.pop_back();
    // No more cells than the rows above hold (their last ones may be empty).
    if (LigneDeValeurs(suivante) && !c.empty() && static_cast<int>(c.size()) <= std::max(n, colonnesLignes))
      return suivante;
    break;
  }
  fichier.retourne(place);
  return ligneVide;
}

void TlecteurCSV::litLigne() {
  const bool apresRangee = ligneDonnees;
  const int cellulesRangee = nbreCellules;
  ligneDonnees = false;
  nbreCellules = 0;
  if (finDonnees || fichier.fin()) {
    finDonnees = true;
    return;
  }
  std::string_view brute;
  fichier.lit(brute);
  if (apresRangee && cellulesRangee > 0 && LigneVide(brute)) brute = apresLignesVides(brute, cellulesRangee);
  octetsLigne = brute.size();
  brute = fichier.sansMarque(brute);
  ligneDonnees = true;
  bool ascii = enAscii(brute);
  if (delimiteur == ' ' && nomsLus && motsSeuls(brute)) {
    // A units row under names between blanks: a unit a cell.
    std::vector<std::string_view> mots;
    DecoupeEntreBlancs(brute, mots);
    cellules.assign(mots.begin(), mots.end());
  } else if (delimiteur == ' ' && !enteteUnNom && motsSeuls(brute)) {
    // Names between blanks ("# t (s) x (m)"), as every reader reads them:
    // each cell a title "name (unit)".
    std::vector<std::string> n, u;
    NomsEntreBlancs(ascii ? std::string(brute) : decode(brute), n, u, MaxColonnesCSV);
    if (premiereSansNom) {
      n.insert(n.begin(), std::string());
      u.insert(u.begin(), std::string());
    }
    cellules.resize(n.size());
    for (std::size_t k = 0; k < n.size(); ++k) cellules[k] = u[k].empty() ? n[k] : n[k] + " (" + u[k] + ")";
    ascii = true;
  } else {
    // Split first, then decoded cell by cell: the delimiter and the quote
    // are ASCII, which the decoding leaves in place.
    decoupe(brute, cellules);
  }
  decoupeAuxVirgules(brute, cellules);
  if (!ascii)
    for (std::string& c : cellules) c = decode(c);
  nbreCellules = static_cast<int>(cellules.size());
  genres.resize(cellules.size());
  valeurs.resize(cellules.size());
  bool valeur = false;
  for (int i = 0; i < nbreCellules; ++i) {
    std::string& c = cellules[static_cast<std::size_t>(i)];
    bool simple = c.empty() || (c.front() != ' ' && c.front() != '\t' && c.back() != ' ' && c.back() != '\t');
    // The cells of an ASCII line are pieces of it.
    for (std::size_t k = 0; simple && !ascii && k < c.size(); ++k)
      if (static_cast<unsigned char>(c[k]) >= 0x80) simple = false;
    if (!simple) c = ReparationCellule(c);
    const TgenreValeur g = LitCelluleTableau(c, valeurs[static_cast<std::size_t>(i)]);
    genres[static_cast<std::size_t>(i)] = g;
    valeur = valeur || EstValeur(g);
  }
  if (nbreCellules == 0) {
    finDonnees = true;
    ligneDonnees = false;
    return;
  }
  if (cellules[static_cast<std::size_t>(nbreCellules - 1)].empty()) --nbreCellules;
  ligneDonnees = valeur && nbreCellules > 0;
}

long long TlecteurCSV::lignesRestantes(std::string& premiere) {
  long long n = 0;
  premiere.clear();
  // The line at hand, unless its cells are all empty (";;").
  if (std::any_of(cellules.begin(), cellules.begin() + std::min<std::size_t>(cellules.size(), static_cast<std::size_t>(std::max(nbreCellules, 0))),
                  [](const std::string& c) { return !RogneBlancs(c).empty(); })) {
    ++n;
    for (int i = 0; i < nbreCellules; ++i) premiere += (i ? std::string(1, delimiteur) : std::string()) + cellules[static_cast<std::size_t>(i)];
  }
  std::string_view brute;
  while (fichier.lit(brute)) {
    if (LigneVide(brute)) continue;
    if (n++ == 0) premiere = decode(fichier.sansMarque(brute));
  }
  finDonnees = true;
  return n;
}

void TlecteurCSV::champsEnTete(int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  std::string cellule = k < cellules.size() ? cellules[k] : std::string();
  if (cellule.rfind("Serie #", 0) == 0) cellule.clear();
  else if (auto p = cellule.find("Serie #"); p != std::string::npos) cellule.erase(p);
  std::string nom;
  uniteTrouvee = LitTitreColonne(cellule, nom, unites[k]) || uniteTrouvee;
  noms[k] = NomAlphaNum(nom);
}

// ---- Generic table ---------------------------------------------------------------------

namespace {

// The user kept none of a table longer than a page: the reading gives up,
// erreurLecture empty.
struct TlectureAbandonnee {};

// Cell i of the line at hand as a value of quantity q (read as the line was
// cut; degrees and minutes only for a quantity in degrees).
TgenreValeur valeurCellule(TlecteurCSV& L, int i, int q, double& v) {
  const std::size_t k = static_cast<std::size_t>(i);
  TgenreValeur g = L.genres[k];
  v = L.valeurs[k];
  Tgrandeur* gr = grandeurs[static_cast<std::size_t>(q)];
  if (g == TgenreValeur::nombre) return g;
  if (g == TgenreValeur::texte && gr->enDegres()) return LitCelluleTableau(L.cellules[k], v, true);
  if (g == TgenreValeur::date) gr->FormatU = fDate;
  else if (g == TgenreValeur::heure) gr->FormatU = fTime;
  else if (g == TgenreValeur::dateHeure) gr->FormatU = fDateTime;
  return g;
}

// Quantity q holds the texts of a notes column.
void colonneTexte(int q) {
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  if (g->fonct.genreC == g_texte) return;
  g->fonct.genreC = g_texte;
  g->setNomUnite("");
  ConstruitListes();
}

int cellulesDesLignes(TlecteurCSV& L);

void lectureDonnees(TlecteurCSV& L) {
  Tpage& p = *PageCourante();
  // The rows left estimated from the line at hand; room reserved for a few
  // more costs address space only.
  const std::size_t octetsParLigne = std::max<std::size_t>(L.octetsLigne + 1, 4);
  ReserveLignes(p, (L.fichier.octetsRestants() / octetsParLigne) * 5 / 4 + 2, L.fichier.octetsRestants() + 1);
  for (TgenreColonne& g : L.genresColonnes) g = TgenreColonne{};
  for (TordreDates& o : L.ordresDates) o = TordreDates{};
  const int premiereLigne = p.nmes();
  // The table's columns: the most cells of its first rows (the first may
  // end in empty cells it does not write).
  L.colonnesLignes = cellulesDesLignes(L);
  if (L.avecEnTete)
    for (int k = 0; k <= MaxColonnesCSV; ++k)
      if (IndexGrandeurValide(L.colonne[static_cast<std::size_t>(k)])) L.colonnesLignes = std::max(L.colonnesLignes, k + 1);
  // Once the page is full the rows left are counted, not stored.
  bool pleine = false;
  long long ignorees = 0, illisibles = 0;
  std::string premiereIllisible;
  TgenreValeur genres[MaxColonnesCSV + 1];
  double valeurs[MaxColonnesCSV + 1];
  while (L.ligneDonnees && !L.finDonnees) {
    if (L.nouveau && L.nbreCellules > NbreVariab && !pleine) {
      for (int k = NbreVariab + 1; k <= L.nbreCellules; ++k) {
        const TcodeGrandeur q = AjouteExperimentale("V" + std::to_string(k), Variable);
        FixeUnite(q, "V");
        // A column beyond the names of the heading is read under it.
        if (IndexGrandeurValide(q) && L.avecEnTete && k - 1 <= MaxColonnesCSV &&
            !IndexGrandeurValide(L.colonne[static_cast<std::size_t>(k - 1)]))
          L.colonne[static_cast<std::size_t>(k - 1)] = q;
      }
    }
    // A text under values (a summary "Moyenne;3,4") is not a row: the
    // table ends there.
    bool ligne = true, nonVide = false;
    // Cells missing at the end of a row are empty ones.
    const int cellules = std::min(std::max(L.nbreCellules, L.colonnesLignes), MaxColonnesCSV + 1);
    for (int i = 0; i < cellules; ++i) {
      const int q = L.colonne[static_cast<std::size_t>(i)];
      genres[i] = TgenreValeur::vide;
      valeurs[i] = NaN;
      if (!IndexGrandeurValide(q) || i >= L.nbreCellules) continue;
      genres[i] = valeurCellule(L, i, q, valeurs[i]);
      TgenreColonne essai = L.genresColonnes[static_cast<std::size_t>(i)];
      if (!essai.note(genres[i])) {
        // A label first ends the table; a text further on is a cell
        // without value.
        if (!nonVide) {
          ligne = false;
          break;
        }
        if (illisibles++ == 0) premiereIllisible = L.cellules[static_cast<std::size_t>(i)];
        genres[i] = TgenreValeur::vide;
        valeurs[i] = NaN;
      }
      nonVide = nonVide || genres[i] != TgenreValeur::vide;
    }
    if (!ligne) break;
    if (pleine) {
      ++ignorees;
      L.litLigne();
      continue;
    }
    for (int i = 0; i < cellules; ++i) {
      int q = L.colonne[static_cast<std::size_t>(i)];
      if (!IndexGrandeurValide(q)) continue;
      TgenreColonne& genre = L.genresColonnes[static_cast<std::size_t>(i)];
      genre.note(genres[i]);
      if (!L.nouveau && !genre.texte() && ColonneDeNotes(q)) {
        // Values merged under a notes quantity: kept as written.
        p.setTexteVar(q, p.nmes(), i < L.nbreCellules ? L.cellules[static_cast<std::size_t>(i)] : std::string());
        continue;
      }
      if (genre.texte()) {
        // A merged notes column under a quantity of numbers: a text
        // quantity of its own name instead.
        if (grandeurs[static_cast<std::size_t>(q)]->fonct.genreC != g_texte && !L.nouveau &&
            !L.colonnesNouvelles.test(static_cast<std::size_t>(i))) {
          const int t = NouvelleColonneFusion(L.noms[static_cast<std::size_t>(i)], "");
          if (IndexGrandeurValide(t)) {
            q = t;
            L.colonne[static_cast<std::size_t>(i)] = t;
            L.colonnesNouvelles.set(static_cast<std::size_t>(i));
          }
        }
        colonneTexte(q);
        p.setTexteVar(q, p.nmes(), i < L.nbreCellules ? L.cellules[static_cast<std::size_t>(i)] : std::string());
        continue;
      }
      if (L.colonnesIncertitude.test(static_cast<std::size_t>(i))) p.setIncertPoint(q, p.nmes(), valeurs[i]);
      else EcritValeurCourante(p, q, valeurs[i]);
      if (genres[i] == TgenreValeur::date || genres[i] == TgenreValeur::dateHeure)
        L.ordresDates[static_cast<std::size_t>(i)].note(L.cellules[static_cast<std::size_t>(i)],
                                                        static_cast<std::size_t>(p.nmes() - premiereLigne));
    }
    if (!PointSuivant(p)) {
      // The row just read did not fit.
      pleine = true;
      ignorees = 1;
    }
    L.litLigne();
  }
  for (int i = 0; i <= MaxColonnesCSV; ++i)
    if (const int q = L.colonne[static_cast<std::size_t>(i)];
        IndexGrandeurValide(q) && !L.colonnesIncertitude.test(static_cast<std::size_t>(i))) {
      TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
      const std::size_t fin = std::min(v.size(), static_cast<std::size_t>(p.nmes()));
      if (fin > static_cast<std::size_t>(premiereLigne))
        L.ordresDates[static_cast<std::size_t>(i)].applique(v.data() + premiereLigne, fin - premiereLigne,
                                                            grandeurs[static_cast<std::size_t>(q)]->nom);
    }
  SignaleCellulesIllisibles(illisibles, premiereIllisible);
  // What follows the rows (a summary, notes) is told, not read.
  if (!L.fichier.fin() || (!L.finDonnees && L.nbreCellules > 0)) {
    std::string premiere;
    const long long restantes = L.lignesRestantes(premiere);
    SignaleLignesNonLues(restantes, premiere);
  }
  if (!ConfirmeLignesIgnorees(p.nmes(), ignorees)) throw TlectureAbandonnee();
  if (!L.nouveau) return;
  ConstruitListes();
  // A column with neither name nor value after the last one holding either
  // is the separators a spreadsheet leaves at the ends of its rows: dropped.
  // A named column is the user's, and an empty one before others keeps
  // their places: both kept, empty.
  const auto sansValeur = [&p](int q) {
    if (grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_texte) return false;
    const TVecteur& col = p.ValeurVar[static_cast<std::size_t>(q)];
    for (std::size_t n = 0; n < static_cast<std::size_t>(p.nmes()) && n < col.size(); ++n)
      if (!std::isnan(col[n])) return false;
    return true;
  };
  std::vector<int> videes;
  for (int i = MaxColonnesCSV; i >= 0; --i) {
    const int q = L.colonne[static_cast<std::size_t>(i)];
    if (!IndexGrandeurValide(q) || grandeurs[static_cast<std::size_t>(q)] == nullptr) continue;
    if (L.colonnesTitrees.test(static_cast<std::size_t>(i)) || !sansValeur(q)) break;
    videes.push_back(q);
  }
  std::sort(videes.begin(), videes.end(), std::greater<>());
  videes.erase(std::unique(videes.begin(), videes.end()), videes.end());
  for (const int q : videes) SupprimeGrandeur(q);
}

void lectureVirguleDecimale(TlecteurCSV& L) {
  Tpage& p = *PageCourante();
  while (L.ligneDonnees && !L.finDonnees) {
    for (int k = 0; k < NbreVariabExp; ++k) {
      const int q = L.colonne[static_cast<std::size_t>(k)];
      if (!IndexGrandeurValide(q)) continue;
      const std::size_t a = static_cast<std::size_t>(2 * k);
      std::string texte = a < L.cellules.size() ? L.cellules[a] : std::string();
      texte += ',';
      if (a + 1 < L.cellules.size()) texte += L.cellules[a + 1];
      EcritValeurCourante(p, q, StrToReel(RogneBlancs(texte)));
    }
    if (!PointSuivant(p)) {
      // The row just read did not fit; the rows left are counted.
      long long ignorees = 1;
      for (L.litLigne(); L.ligneDonnees && !L.finDonnees; L.litLigne()) ++ignorees;
      if (!ConfirmeLignesIgnorees(p.nmes(), ignorees)) throw TlectureAbandonnee();
      return;
    }
    L.litLigne();
  }
}

// The cells of the line at hand pair up as the two halves of numbers cut
// at their decimal comma: whole numbers, the second ones without sign.
bool virgulesDecimalesCoupees(const TlecteurCSV& L) {
  for (int i = 0; i < L.nbreCellules; ++i) {
    std::string_view c = RogneBlancs(L.cellules[static_cast<std::size_t>(i)]);
    if (i % 2 == 0 && !c.empty() && c[0] == '-') c.remove_prefix(1);
    if (c.empty() || c.find_first_not_of("0123456789") != std::string_view::npos) return false;
  }
  return true;
}

// The line at hand holds words only (a units or meanings row under the
// names, a units row of separators alone), however many columns it has.
bool ligneDeMots(const TlecteurCSV& L) {
  bool mot = L.nbreCellules > 0;
  for (int i = 0; i < L.nbreCellules; ++i) {
    const std::string& c = L.cellules[static_cast<std::size_t>(i)];
    if (c.empty()) continue;
    // A unit such as "°" is marked like an angle, yet holds no digit; a
    // value read as every reader reads a cell ("12 000,5" grouped by a
    // no-break space) is no word.
    const bool sansChiffre = c.find_first_of("0123456789") == std::string::npos;
    double v;
    if ((GenreCellule(c) != TgenreCellule::texte && !sansChiffre) || nanOuInf(c) || EstValeur(LitCelluleTableau(c, v)))
      return false;
    mot = true;
  }
  return mot;
}

// The next line under the heading, blank lines passed.
void litLigneSousEntete(TlecteurCSV& L) {
  L.litLigne();
  while (L.finDonnees && L.nbreCellules == 0 && !L.fichier.fin()) {
    L.finDonnees = false;
    L.litLigne();
  }
}

// The names of the heading with the units row at hand: a logger's clock
// column is t (NommeColonneDeLHorloge); the quantity made for it renamed.
void nommeColonneDeLHorloge(TlecteurCSV& L) {
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(L.nbreCellules), L.noms.size());
  std::vector<std::string> noms(L.noms.begin(), L.noms.begin() + static_cast<std::ptrdiff_t>(n));
  NommeColonneDeLHorloge(noms, L.cellules);
  for (std::size_t k = 0; k < n; ++k)
    if (noms[k] != L.noms[k]) {
      if (IndexGrandeurValide(L.colonne[k]) && IndexNom(noms[k]) == GrandeurInconnue) grandeurs[L.colonne[k]]->nom = noms[k];
      L.noms[k] = noms[k];
    }
}

bool commeEnTete(const TlecteurCSV& L) {
  // One name before the separator names the one column ("pH⇥").
  const bool separateur = L.cellules.size() >= 2 && L.nbreCellules == 1;
  if (L.nbreCellules < (L.uneColonne || L.enteteUnNom || separateur ? 1 : 2)) return false;
  bool nonVide = false;
  for (int i = 0; i < L.nbreCellules; ++i)
    if (!L.cellules[static_cast<std::size_t>(i)].empty()) nonVide = true;
  // A heading may leave its first cell empty (a data frame's index).
  const std::string& premiere = L.cellules[0];
  return nonVide && (premiere.empty() || premiere[0] != '#' || L.enteteCommentaire);
}

bool nouveauDocument(TlecteurCSV& L) {
  if (L.avecEnTete) {
    L.colonne.fill(GrandeurInconnue);
    L.litLigne();
    while (!L.finDonnees && !commeEnTete(L)) L.litLigne();
    if (L.finDonnees) return false;
    L.colonnesTitrees.reset();
    for (int i = 0; i < L.nbreCellules && i <= MaxColonnesCSV; ++i)
      L.colonnesTitrees.set(static_cast<std::size_t>(i), !RogneBlancs(L.cellules[static_cast<std::size_t>(i)]).empty());
    static const char* nomsVides[7] = {"t", "V1", "V2", "Var3", "Var4", "Var5", "Var6"};
    // A default name the heading gives another column is not taken ("t"
    // of ",t,x").
    const auto nommee = [&L](std::string_view nom) {
      for (int k = 0; k < L.nbreCellules; ++k) {
        std::string n, u;
        LitTitreColonne(L.cellules[static_cast<std::size_t>(k)], n, u);
        if (NomAlphaNum(n) == nom) return true;
      }
      return false;
    };
    for (int i = 0; i < L.nbreCellules && i < 7; ++i)
      if (L.cellules[static_cast<std::size_t>(i)].empty())
        L.cellules[static_cast<std::size_t>(i)] = nommee(nomsVides[i]) ? "var" + std::to_string(i + 1) : nomsVides[i];
    L.uniteTrouvee = false;
    L.nomsLus = true;
    for (int i = 0; i < L.nbreCellules; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      const std::string signification = L.cellules[k];
      L.champsEnTete(i);
      std::string& nom = L.noms[k];
      if (nom.empty()) continue;
      if (nom == "xaxis") nom = "t";
      if (IndexNom(nom) != GrandeurInconnue) nom += std::to_string(i);
      if (IndexNom(nom) == GrandeurInconnue && nom[0] >= '0' && nom[0] <= '9') nom = "V" + nom;
      if (IndexNom(nom) != GrandeurInconnue) continue;
      const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
      if (!IndexGrandeurValide(q)) continue;
      FixeUnite(q, L.unites[k]);
      FixeSignification(q, signification);
      L.colonne[k] = q;
    }
    litLigneSousEntete(L);
    if (!L.uniteTrouvee && !L.finDonnees && (!L.ligneDonnees || ligneDeMots(L))) {
      nommeColonneDeLHorloge(L);
      for (int i = 0; i < L.nbreCellules; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        L.unites[k] = UniteDeCellule(L.cellules[k]);
        FixeUnite(L.colonne[k], L.unites[k]);
      }
      litLigneSousEntete(L);
    }
    if (!L.finDonnees && (!L.ligneDonnees || ligneDeMots(L))) {
      for (int i = 0; i < L.nbreCellules; ++i)
        FixeSignification(L.colonne[static_cast<std::size_t>(i)], L.cellules[static_cast<std::size_t>(i)]);
      litLigneSousEntete(L);
    }
  } else {
    for (int i = 0; i <= MaxColonnesCSV; ++i) L.colonne[static_cast<std::size_t>(i)] = i;
    L.litLigne();
    FixeUnite(AjouteExperimentale("t", Variable), "s");
    // As many columns as the first rows' most cells.
    const int cellules = std::min(cellulesDesLignes(L), MaxColonnesCSV);
    for (int k = 2; k <= cellules; ++k) FixeUnite(AjouteExperimentale("V" + std::to_string(k), Variable), "V");
  }
  if (!AjoutePage()) return false;
  // Each value cut in two at its decimal comma: twice the cells of the names
  // (unless the comma table's reading made the commas separators).
  if (!L.virgulesColonnes && L.delimiteur == ',' && L.nbreCellules == 2 * NbreVariabExp && virgulesDecimalesCoupees(L))
    lectureVirguleDecimale(L);
  else lectureDonnees(L);
  Tpage* p = PageCourante();
  const bool ok = NbreGrandeurs > 0 && p && p->nmes() >= 1;
  if (ok) ConstruitListes();
  return ok;
}

// The most cells the rows from the line at hand hold, over its first
// rows (a row whose last cells are empty writes fewer of them); the file
// left where it was.
int cellulesDesLignes(TlecteurCSV& L) {
  int n = L.nbreCellules;
  const TlignesFichier::Tplace place = L.fichier.place();
  std::vector<std::string> c, virgules;
  std::string_view brute;
  for (int k = 0; k < 63 && L.fichier.lit(brute); ++k) {
    if (LigneVide(brute)) break;
    L.decoupe(L.fichier.sansMarque(brute), c);
    if (c.size() == 1 && n >= 2 && !L.uneColonne && L.delimiteur != ',') {
      // A row written with commas (edited by hand), a value first: its
      // cells are the commas' ones.
      const char d = L.delimiteur;
      L.delimiteur = ',';
      L.decoupe(L.fichier.sansMarque(brute), virgules);
      L.delimiteur = d;
      if (double v; virgules.size() >= 2 && EstValeur(LitCelluleTableau(RogneBlancs(virgules[0]), v))) c.swap(virgules);
    }
    // A label first (a summary under the rows) ends the table.
    if (double v; !c.empty() && LitCelluleTableau(RogneBlancs(c[0]), v) == TgenreValeur::texte) break;
    while (!c.empty() && RogneBlancs(c.back()).empty()) c.pop_back();
    n = std::max(n, static_cast<int>(c.size()));
  }
  L.fichier.retourne(place);
  return n;
}

bool ajoutPage(TlecteurCSV& L) {
  for (int i = 0; i <= MaxColonnesCSV; ++i) L.colonne[static_cast<std::size_t>(i)] = GrandeurInconnue;
  L.colonnesIncertitude.reset();
  L.colonnesNouvelles.reset();
  ConstruitListes();
  // The columns placed as every reader places them (PlaceColonnesFusion):
  // by name wherever they stand, the others under the quantities left
  // (the user told and asked), or new quantities of their names.
  std::vector<std::string> noms, titres;
  L.litLigne();
  for (int i = 0; i < L.nbreCellules; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!L.avecEnTete) {
      noms.emplace_back();
      titres.emplace_back();
      continue;
    }
    const std::string titre = k < L.cellules.size() ? L.cellules[k] : std::string();
    L.champsEnTete(i);
    noms.push_back(L.noms[k]);
    titres.push_back(titre.empty() ? L.noms[k] : titre);
  }
  L.nomsLus = true;
  // The lines under the names, up to the first row: a units row gives the
  // quantities made their units; the row tells how many columns there are.
  std::vector<std::string> unitesLigne;
  if (L.avecEnTete)
    for (int n = 0; n < 3; ++n) {
      litLigneSousEntete(L);
      if ((L.ligneDonnees && !ligneDeMots(L)) || L.finDonnees) break;
      if (n == 0 && !L.uniteTrouvee) {
        const std::vector<std::string> cellules(L.cellules.begin(), L.cellules.begin() + L.nbreCellules);
        for (const std::string& c : cellules) unitesLigne.emplace_back(UniteDeCellule(c));
        NommeColonneDeLHorloge(noms, cellules);
      }
    }
  // Cells beyond the names (or of a table without names): columns without
  // a name, kept all the same.
  if (L.ligneDonnees)
    for (const int cellules = std::min(cellulesDesLignes(L), MaxColonnesCSV);
         noms.size() < static_cast<std::size_t>(cellules);) {
      noms.emplace_back();
      titres.emplace_back();
    }
  // The first row's cells tell the clock's columns.
  std::vector<TgenreValeur> genres;
  if (L.ligneDonnees)
    genres.assign(L.genres.begin(),
                  L.genres.begin() + std::min<std::ptrdiff_t>(L.nbreCellules, static_cast<std::ptrdiff_t>(L.genres.size())));
  std::vector<TcolonnePlacee> placees;
  const std::vector<TcolonneFusion> place = PlaceColonnesFusion(noms, titres, placees, genres);
  if (!ConfirmeColonnesPlacees(placees)) return false;
  for (std::size_t k = 0; k < place.size(); ++k) {
    int q = place[k].grandeur;
    if (place[k].nouvelle) {
      std::string unite = L.avecEnTete && k < noms.size() && !noms[k].empty() ? L.unites[k] : std::string();
      if (k < unitesLigne.size() && !unitesLigne[k].empty()) unite = unitesLigne[k];
      q = NouvelleColonneFusion(noms[k], unite);
    }
    if (q == GrandeurInconnue) {
      BoiteErreurLecteur(messageFichiersIncompatibles);
      return false;
    }
    L.colonne[k] = q;
    L.colonnesIncertitude.set(k, place[k].incertitude);
    L.colonnesNouvelles.set(k, place[k].nouvelle);
    if (k >= noms.size() || noms[k].empty()) L.noms[k].clear();
  }
  if (!AjoutePage()) return false;
  lectureDonnees(L);
  Tpage* p = PageCourante();
  if (p) ConvertitColonnesFusion(*p, place);
  // Merged into an empty document, the table is read as opened: its clock
  // gives t.
  if (p && NbrePages == 1) {
    TempsDeLHorloge();
  } else if (p) {
    const int temps = TempsPourLHorloge(true);
    TempsDeLHorlogeFusion(*p, temps != GrandeurInconnue &&
                                  std::find(L.colonne.begin(), L.colonne.end(), temps) != L.colonne.end());
  }
  return p && p->nmes() > 0;
}

// The line is a title in its first cell over the names that the next
// line not blank holds (TitreSurUneCellule; the file left where it was).
bool titreSurUneCellule(TlecteurCSV& L, const std::string& ligne) {
  const TlignesFichier::Tplace place = L.fichier.place();
  std::string suivante;
  bool r = false;
  while (L.litLigneBrute(suivante))
    if (!LigneVide(suivante)) {
      r = TitreSurUneCellule(ligne, suivante);
      break;
    }
  L.fichier.retourne(place);
  return r;
}

// The next line that is not blank holds a separator and a value (the file
// left where it was): a name alone over it names the first of its columns.
// A comma counts only when the comma table's reading made it a separator.
bool nomSurLignes(TlecteurCSV& L, bool virgulesColonnes, std::string_view nom) {
  const TlignesFichier::Tplace place = L.fichier.place();
  std::string suivante;
  bool r = false;
  // Its units row under it passed ("t" over "s").
  bool unites = false;
  while (L.litLigneBrute(suivante))
    if (!LigneVide(suivante)) {
      if (!unites && LigneDUnitesSousLesNoms(nom, suivante)) {
        unites = true;
        continue;
      }
      // Commas between whole numbers may be decimal ones: their reading is
      // the comma table's own. Beside a decimal point, or twice in a row,
      // a comma separates.
      const char sep = SeparateurHorsGuillemets(suivante);
      const bool virgulesSeparent = virgulesColonnes || suivante.find('.') != std::string::npos ||
                                    std::count(suivante.begin(), suivante.end(), ',') >= 2 ||
                                    TableauAVirgules(suivante);
      // Blanks that separate, as the user answered, cut every row (their
      // names for its cells, else a title over them).
      r = (L.blancsSeparent || (sep && (sep != ',' || virgulesSeparent))) && LigneDeValeurs(suivante) &&
          (sep || NomsDesCellulesEntreBlancs(nom, suivante));
      if (r) L.choisitDelimiteur(suivante);
      break;
    }
  L.fichier.retourne(place);
  return r;
}

// A row of numbers between blanks ("0 1,2", "1 2.5", numpy's "1.25e+00
// nan"): cells between blanks, each a number or a cell without one, a
// number among them (ValeursEntreBlancs); the row no one number ("2 190
// 500") and its commas no separators of values ("765 510,35 725").
bool rangeeEntreBlancs(std::string_view l) {
  if (l.find('"') != std::string_view::npos || !ValeursEntreBlancs(l)) return false;
  std::vector<std::string_view> mots;
  DecoupeEntreBlancs(l, mots);
  double v;
  if (EstValeur(LitCelluleTableau(RogneBlancs(l), v))) return false;
  for (const std::string_view m : mots)
    if (const TgenreValeur g = LitCelluleTableau(m, v); g != TgenreValeur::nombre && g != TgenreValeur::vide)
      return false;
  if (l.find(',') == std::string_view::npos) return true;
  for (std::size_t debut = 0; debut <= l.size();) {
    const std::size_t fin = std::min(l.find(',', debut), l.size());
    if (!EstValeur(LitCelluleTableau(RogneBlancs(l.substr(debut, fin - debut)), v))) return true;
    debut = fin + 1;
  }
  return false;
}

// Every row of the file's first ones numbers between blanks, as many on
// each, no line holding ';' or a tab: the blanks separate the columns, as
// the text readers read them (read from the file's start: the caller
// rewinds it).
bool tableauEntreBlancs(TlecteurCSV& L) {
  L.fichier.rembobine();
  std::string l;
  std::size_t mots = 0;
  int rangees = 0;
  for (int k = 0; k < 64 && rangees < 16 && L.litLigneBrute(l); ++k) {
    if (LigneVide(l)) continue;
    const char sep = SeparateurHorsGuillemets(l);
    if (sep == ';' || sep == '\t') return false;
    if (!LigneDeValeurs(l)) continue;
    if (!rangeeEntreBlancs(l)) return false;
    std::vector<std::string_view> m;
    DecoupeEntreBlancs(l, m);
    if (rangees++ > 0 && m.size() != mots) return false;
    mots = m.size();
  }
  return rangees > 0;
}

enum class Tdisposition { generique, multiSeries, recordLength, cameraIR, memoryLength, description,
                          conductimetre, spectro };

Tdisposition detecteDisposition(TlecteurCSV& L, bool isPasco, int& saut) {
  std::string ligne;
  L.litLigneBrute(ligne);
  L.choisitDelimiteur(ligne);
  int n = 0;
  for (const char* mot : {"Set", "Calibrate", "Run #", "Monitor Run", "Ex\u00E9cuter", "Ex\u00C3\u00A9cuter"})
    n = std::max(n, NbreOccurrences(ligne, mot));
  if (isPasco || n > 5) return Tdisposition::multiSeries;
  if (Contient(ligne, "Record Length")) return Tdisposition::recordLength;
  if (Contient(ligne, "IR Camera")) return Tdisposition::cameraIR;
  if (Contient(ligne, "Memory Length")) return Tdisposition::memoryLength;
  if (Contient(ligne, "DESCRIPTION")) {
    std::string l2;
    L.litLigneBrute(l2);
    if (Contient(l2, "MANUFACTURE")) return Tdisposition::description;
    L.fichier.rembobine();
    L.litLigneBrute(ligne);
  }
  if (Contient(ligne, "SOMMAIRE")) {
    std::string l2;
    L.litLigneBrute(l2);
    if (Contient(l2, "BUTER") && Contient(l2, "ARR")) return Tdisposition::conductimetre;
    L.fichier.rembobine();
    L.litLigneBrute(ligne);
  }
  // Numbers alone on their lines, some with a comma ("Comptages", "0,25",
  // "10,31"; "T (s)", "1,25"): the reading every reader of text tables
  // makes (TvirgulesLignes), over the whole file.
  TvirgulesTableau virgules;
  int ligneNom = -1;
  bool entreBlancs = false;
  {
    L.fichier.rembobine();
    std::string l;
    // Commas between numbers grouped by thousands, as every reader of text
    // tables reads them (TlignesMilliers).
    TlignesMilliers m;
    while (L.litLigneBrute(l) && m.note(l)) {
    }
    const TvirgulesMilliers milliers = LectureMilliersChoisie(m.lecture());
    L.blancsSeparent = milliers == TvirgulesMilliers::blancs;
    // Names and numbers between blanks ("t x" over "0 1,2"): no comma table.
    entreBlancs = milliers != TvirgulesMilliers::colonnes && !L.blancsSeparent && tableauEntreBlancs(L);
    L.blancsSeparent = L.blancsSeparent || entreBlancs;
    L.fichier.rembobine();
    TvirgulesLignes v;
    while (milliers != TvirgulesMilliers::colonnes && !entreBlancs && L.litLigneBrute(l) && v.note(l)) {
    }
    virgules = milliers == TvirgulesMilliers::colonnes ? TvirgulesTableau::colonnes
               : entreBlancs                           ? TvirgulesTableau::sansObjet
                                                       : v.lecture();
    ligneNom = v.ligneNom();
    L.virgulesColonnes = virgules == TvirgulesTableau::colonnes;
    L.fichier.rembobine();
    L.litLigneBrute(ligne);
    L.choisitDelimiteur(ligne);
  }
  saut = 0;
  // Settings or a title block above a blank line over the names: titles.
  {
    L.fichier.rembobine();
    std::vector<std::string> premieres;
    for (std::string l; premieres.size() < 64 && L.litLigneBrute(l);) premieres.push_back(l);
    const int dessus = LignesAuDessusDesNoms(std::vector<std::string_view>(premieres.begin(), premieres.end()));
    L.fichier.rembobine();
    L.litLigneBrute(ligne);
    for (; saut < dessus && !L.fichier.fin(); ++saut) L.litLigneBrute(ligne);
    L.choisitDelimiteur(ligne);
  }
  // Title lines above the heading hold no separator and no value, or a
  // title in their first cell alone over the names ("Chute libre;;"); a
  // spreadsheet's empty rows among them.
  const auto titre = [&] {
    // Names between blanks over their rows (their units row between).
    if (entreBlancs) return !LigneDeValeurs(ligne) && !nomSurLignes(L, false, ligne);
    if (SeparateurHorsGuillemets(ligne))
      return LigneVide(ligne) || titreSurUneCellule(L, ligne);
    return !LigneDeValeurs(ligne) && !(NomDUneColonne(ligne) && nomSurLignes(L, virgules == TvirgulesTableau::colonnes, ligne));
  };
  while (virgules != TvirgulesTableau::decimales && !L.fichier.fin() && titre()) {
    ++saut;
    L.litLigneBrute(ligne);
    L.choisitDelimiteur(ligne);
  }
  // Over rows between blanks, a heading of several titles ("t (s) x (m)")
  // names as many columns.
  const auto unTitre = [&] {
    if (!entreBlancs) return true;
    std::vector<std::string> n, u;
    NomsEntreBlancs(ligne, n, u, 2);
    return n.size() <= 1;
  };
  L.enteteUnNom = virgules != TvirgulesTableau::decimales && !SeparateurHorsGuillemets(ligne) &&
                  !LigneDeValeurs(ligne) && NomDUneColonne(ligne) && unTitre() &&
                  nomSurLignes(L, virgules == TvirgulesTableau::colonnes, ligne);
  if (virgules == TvirgulesTableau::decimales ||
      (!SeparateurHorsGuillemets(ligne) && !L.enteteUnNom && !L.blancsSeparent)) {
    // No line holds a separator, or its commas are decimal ones: a table
    // of one column, read from its heading (the lines above a heading
    // "name (unit)" are its title).
    L.uneColonne = true;
    if (virgules == TvirgulesTableau::decimales) L.delimiteur = ';';  // held by no line
    saut = std::max(ligneNom, 0);
    L.fichier.rembobine();
    for (int n = 0; n <= saut; ++n) L.litLigneBrute(ligne);
    // Title lines above the name, as every reader of text tables passes them.
    while (ligneNom < 0 && (TitreDUneColonne(ligne) || LigneVide(ligne)) && !LigneDeValeurs(ligne) &&
           !L.fichier.fin()) {
      ++saut;
      L.litLigneBrute(ligne);
    }
  }
  // A comment's line over one column of values names it ("# t").
  if (L.uneColonne && !ligne.empty() && ligne[0] == '#' && NomDUneColonne(ligne) && !TitreDUneColonne(ligne))
    L.enteteCommentaire = true;
  std::string commentaire;
  while (!L.enteteCommentaire && !ligne.empty() && ligne[0] == '#' && !L.fichier.fin()) {
    ++saut;
    commentaire = ligne;
    L.litLigneBrute(ligne);
  }
  // The comment right above the first row names its columns when it holds
  // as many cells, none a value (numpy's savetxt with a delimiter: "# t
  // (s)⇥x (m)"), as the text readers read it.
  if (const char sep = SeparateurHorsGuillemets(ligne);
      !commentaire.empty() && sep && LigneDeValeurs(ligne) && !LigneDeValeurs(commentaire) &&
      std::count(commentaire.begin(), commentaire.end(), sep) == std::count(ligne.begin(), ligne.end(), sep) &&
      SeparateurHorsGuillemets(commentaire) == sep) {
    --saut;
    L.enteteCommentaire = true;
    L.fichier.rembobine();
    for (int n = 0; n <= saut; ++n) L.litLigneBrute(ligne);
  }
  L.avecEnTete = !LigneDeValeurs(ligne);
  if (L.avecEnTete && L.blancsSeparent && !SeparateurHorsGuillemets(ligne)) {
    // A data frame's index first, without a name: seen on the first row.
    const std::size_t octet = L.fichier.decalage(), position = L.fichier.position();
    for (std::string l; L.litLigneBrute(l);)
      if (LigneDeValeurs(l)) {
        L.premiereSansNom = PremiereColonneSansNom(ligne, l);
        break;
      }
    L.fichier.repositionne(octet, position);
  }
  // The next lines looked at in place (the marker is ASCII: the decoding
  // does not change it).
  for (int k = 0; k < 4 && !L.fichier.fin(); ++k) {
    std::string_view suivante;
    L.fichier.lit(suivante);
    if (suivante.find("UviLine") != std::string_view::npos) return Tdisposition::spectro;
  }
  return Tdisposition::generique;
}

// A logger's table: the first rows of the text are cells between blanks
// with a date or a time (LigneHorlogeEntreBlancs), no line above them
// holding ';' or a tab; or the text has no heading and its first row holds
// a date or a time between its separators (LigneAvecHorloge).
bool tableauHorloge(TlecteurCSV& L) {
  std::string ligne;
  bool r = false, premiere = true;
  for (int n = 0; n < 16 && L.litLigneBrute(ligne); ++n) {
    if (LigneVide(ligne)) continue;
    if (std::exchange(premiere, false) && LigneAvecHorloge(ligne)) {
      r = true;
      break;
    }
    if (ligne.find_first_of(";\t") != std::string::npos) break;
    if (LigneDeValeurs(ligne)) {
      r = LigneHorlogeEntreBlancs(ligne);
      break;
    }
  }
  L.fichier.rembobine();
  return r;
}

}  // namespace

bool LitFichierCSV(const std::string& NomFichier, bool nouveau, bool isPasco) {
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  TlecteurCSV L;
  L.nouveau = nouveau;
  if (!L.fichier.charge(NomFichier)) return false;
  // A quoted cell may hold line breaks: read by records.
  L.fichier.litParEnregistrements();
  // A logger's table between blanks or without a heading: read by the
  // reader of such tables, which names its columns and makes t of its
  // clock alike on every way in.
  if (!isPasco && tableauHorloge(L)) {
    erreurLecture.clear();
    return nouveau ? FormDDE.ImporteFichierTableur(NomFichier) : FormDDE.AjouteFichierTableur(NomFichier);
  }
  try {
    int saut = 0;
    switch (detecteDisposition(L, isPasco, saut)) {
      case Tdisposition::multiSeries: LitExportMultiSeries(L); return L.resultat;
      case Tdisposition::recordLength: LitOscilloRecordLength(L); return L.resultat;
      case Tdisposition::cameraIR: LitCameraInfrarouge(L); return L.resultat;
      case Tdisposition::memoryLength: LitOscilloMemoryLength(L); return L.resultat;
      case Tdisposition::description: LitOscilloDescription(L); return L.resultat;
      case Tdisposition::conductimetre: LitConductimetre(L); return L.resultat;
      case Tdisposition::spectro: LitSpectrophotometre(L); return L.resultat;
      case Tdisposition::generique: break;
    }
    L.fichier.rembobine();
    L.finDonnees = false;
    L.nbreCellules = 0;
    L.commentaire.clear();
    for (int n = 0; n < saut; ++n) {
      std::string ligne;
      L.litLigneBrute(ligne);
      AjouteTitre(L.commentaire, !ligne.empty() && ligne[0] == '#' ? std::string_view(ligne).substr(1) : ligne);
    }
    L.resultat = nouveau ? nouveauDocument(L) : ajoutPage(L);
  } catch (const TlectureAbandonnee&) {
    return false;
  } catch (const std::exception&) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  if (L.resultat && nouveau) {
    // A clock gives t in seconds; dates alone, in a first column "Date",
    // give it in days.
    if (!TempsDeLHorloge() && NbreGrandeurs > 0 && grandeurs[0]->nom == "Date") DateEnJours(0);
    if (Tpage* p = PageCourante()) {
      p->AffecteVariableP(false);
      p->CommentaireP = L.commentaire;
    }
  } else if (L.resultat) {
    // A merged page takes the title lines as an opened one does.
    if (Tpage* p = PageCourante()) p->CommentaireP = L.commentaire;
  }
  return L.resultat;
}

// ---- Transposed table -------------------------------------------------------------------

bool LitFichierCSVhorizontal(const std::string& NomFichier, int) {
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  TlecteurCSV L;
  if (!L.fichier.charge(NomFichier)) return false;
  std::string ligne;
  std::size_t saut = 0;
  L.litLigneBrute(ligne);
  while (ligne.find_first_of(";,\t") == std::string::npos && !L.fichier.fin()) {
    ++saut;
    L.litLigneBrute(ligne);
  }
  L.delimiteur = ',';
  L.choisitDelimiteur(ligne);
  L.fichier.rembobine();
  for (std::size_t n = 0; n < saut; ++n) L.litLigneBrute(ligne);
  if (!AjoutePage()) return false;
  Tpage& p = *PageCourante();
  int maxPoints = 0;
  long long ignorees = 0;
  std::vector<std::string> c;
  while (L.litLigneBrute(ligne)) {
    // No quote character here: split at every delimiter. Each row is a
    // quantity: its values beyond a page are counted, not kept.
    c.clear();
    std::size_t debut = 0;
    long long audela = 0;
    for (;;) {
      const std::size_t f = ligne.find(L.delimiteur, debut);
      if (c.size() <= static_cast<std::size_t>(MaxPoints)) c.push_back(ligne.substr(debut, f == std::string::npos ? f : f - debut));
      else if (f != std::string::npos || debut < ligne.size()) ++audela;
      if (f == std::string::npos) break;
      debut = f + 1;
    }
    if (audela == 0 && !c.empty() && c.back().empty()) c.pop_back();
    ignorees = std::max(ignorees, audela);
    if (c.empty()) break;
    std::string titre = c[0], unite;
    const std::size_t po = titre.find('(');
    const std::size_t pf = po == std::string::npos ? po : titre.find(')', po + 1);
    if (po != std::string::npos && po >= 1 && pf != std::string::npos) {
      unite = titre.substr(po + 1, pf - po - 1);
      titre.erase(po);
    }
    std::string nom = NomAlphaNum(utf8::sousChaine(titre, 0, 32));
    if (nom.empty()) nom = "V";
    if (IndexNom(nom) != GrandeurInconnue) nom += std::to_string(NbreVariab);
    if (IndexNom(nom) == GrandeurInconnue && nom[0] >= '0' && nom[0] <= '9') nom = "V" + nom;
    const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
    if (!IndexGrandeurValide(q)) continue;
    FixeUnite(q, unite);
    FixeSignification(q, c[0]);
    const int n = std::min<int>(static_cast<int>(c.size()) - 1, MaxPoints);
    if (n > maxPoints) {
      p.setNmes(n);
      maxPoints = p.nmes();
    }
    for (int j = 1; j <= n && j - 1 < maxPoints; ++j) {
      std::string v = c[static_cast<std::size_t>(j)];
      if (!v.empty() && v[0] == '"') v = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
      EcritValeur(p, q, j - 1, v.empty() ? NaN : StrToReel(RogneBlancs(v)));
    }
  }
  if (ignorees > 0 && !ConfirmeLignesIgnorees(p.nmes(), ignorees)) return false;
  const bool ok = NbreGrandeurs > 0 && p.nmes() > 0;
  if (ok) ConstruitListes();
  return ok;
}
