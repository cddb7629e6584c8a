#include "import/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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

bool nanOuInf(std::string_view s) {
  if (s.size() != 3) return false;
  const std::string m = majuscules(s);
  return m == "NAN" || m == "INF";
}

}  // namespace

// ---- Cells ---------------------------------------------------------------------------

std::string TlecteurCSV::decode(std::string_view octets) { return fichier.texteUtf8(octets); }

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
  // A tab table may write its decimals with commas.
  if (Contient(ligne, ";")) delimiteur = ';';
  else if (Contient(ligne, "\t")) delimiteur = '\t';
  else if (Contient(ligne, ",")) delimiteur = ',';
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

void TlecteurCSV::litLigne() {
  ligneDonnees = false;
  nbreCellules = 0;
  if (finDonnees || fichier.fin()) {
    finDonnees = true;
    return;
  }
  std::string_view brute;
  fichier.lit(brute);
  octetsLigne = brute.size();
  brute = fichier.sansMarque(brute);
  ligneDonnees = true;
  bool ascii = true;
  for (unsigned char b : brute)
    if (b >= 0x80) {
      ascii = false;
      break;
    }
  // Split first, then decoded cell by cell: the delimiter and the quote are
  // ASCII, which the decoding leaves in place.
  decoupe(brute, cellules);
  if (!ascii)
    for (std::string& c : cellules) c = decode(c);
  nbreCellules = static_cast<int>(cellules.size());
  nombresSimples.resize(cellules.size());
  bool texteTrouve = false;
  for (int i = 0; i < nbreCellules; ++i) {
    std::string& c = cellules[static_cast<std::size_t>(i)];
    bool simple = c.empty() || (c.front() != ' ' && c.front() != '\t' && c.back() != ' ' && c.back() != '\t');
    for (std::size_t k = 0; simple && k < c.size(); ++k)
      if (static_cast<unsigned char>(c[k]) >= 0x80) simple = false;
    if (!simple) c = ReparationCellule(c);
    const TgenreCellule genre = GenreCellule(c);
    nombresSimples[static_cast<std::size_t>(i)] = genre == TgenreCellule::nombre;
    if (ligneDonnees && genre == TgenreCellule::texte && !nanOuInf(c)) {
      colonnesTexte.set(static_cast<std::size_t>(i));
      aSupprimer.insert(noms[static_cast<std::size_t>(i)]);
      ligneDonnees = false;
      texteTrouve = true;
    }
  }
  if (nbreCellules == 0) {
    finDonnees = true;
    ligneDonnees = false;
    return;
  }
  if (cellules[static_cast<std::size_t>(nbreCellules - 1)].empty()) --nbreCellules;
  if (texteTrouve && nbreCellules > 3 && 1 < nbreCellules - 3) ligneDonnees = true;
  ligneDonnees = ligneDonnees && nbreCellules > 0;
}

void TlecteurCSV::champsEnTete(int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  std::string cellule = k < cellules.size() ? cellules[k] : std::string();
  std::string unite;
  const std::size_t en = cellule.find("en ");
  if (en != std::string::npos && en >= 1) {
    std::size_t pos = en + 3;
    int n = 0;
    while (pos < cellule.size() && n < 4) {
      const char32_t c = utf8::lit(cellule, pos);
      ++n;
      if (c == '%' || c == '-' || c == '.' || c == '/' || c == '1' || c == '2' || c == '3' ||
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == U'\u00B0')
        unite += utf8::encode(c);
    }
    noms[k] = NomAlphaNum(std::string_view(cellule).substr(0, en));
    uniteTrouvee = true;
    // The unit's word is translated whole, before it is cut to 4
    // characters: "Second" is 6 long.
    const std::size_t finMot = std::min(cellule.find_first_of(" \t", en + 3), cellule.size());
    const std::string_view mot = std::string_view(cellule).substr(en + 3, finMot - en - 3);
    if (mot == "Second") unite = "s";
    else if (mot == "Volt") unite = "V";
  } else {
    if (cellule.rfind("Serie #", 0) == 0) cellule.clear();
    else if (auto p = cellule.find("Serie #"); p != std::string::npos) cellule.erase(p);
    const std::size_t po = cellule.find('(');
    const std::size_t pf = po == std::string::npos ? po : cellule.find(')', po + 1);
    if (po != std::string::npos && po >= 1 && pf != std::string::npos) {
      unite = cellule.substr(po + 1, pf - po - 1);
      noms[k] = NomAlphaNum(std::string_view(cellule).substr(0, po));
      uniteTrouvee = true;
      if (unite == "Second") unite = "s";
      else if (unite == "degrees" || unite == "deg") unite = "\u00B0";
      else if (unite == "Volt") unite = "V";
      else if (unite == "undefined") unite.clear();
      else if (unite == "au") unite = "ua";
      else if (unite == "au/d") unite = "ua/j ";
      else if (unite == "n") unite = "N";
      if (auto a = unite.find("\u00C2"); a != std::string::npos) unite.erase(a, 2);
      if (unite == "max" || unite == "min") {
        unite.clear();
        uniteTrouvee = false;
      }
    } else {
      noms[k] = NomAlphaNum(cellule);
    }
  }
  unites[k] = unite;
}

// ---- Generic table ---------------------------------------------------------------------

namespace {

// The user kept none of a table longer than a page: the reading gives up,
// erreurLecture empty.
struct TlectureAbandonnee {};

// Cell i of the line at hand as a value of quantity q.
bool valeurCellule(TlecteurCSV& L, int i, int q, double& v) {
  const std::string_view r = RogneBlancs(L.cellules[static_cast<std::size_t>(i)]);
  // Plain numbers, the common case: classified as the line was cut, read in
  // place.
  if (L.nombresSimples[static_cast<std::size_t>(i)]) {
    v = ReelChamp(r);
    return !std::isnan(v);
  }
  v = NaN;
  if (r.empty() || nanOuInf(r)) return false;
  if (r.find_first_of("T/: ") == std::string_view::npos && r.find('\xC2') == std::string_view::npos) {
    v = ReelChamp(r);
    return !std::isnan(v);
  }
  std::string c(r);
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
  if (c.find('T') != std::string::npos) {
    c[c.find('T')] = ' ';
    if (auto p = c.find('.'); p != std::string::npos) c.erase(p);
    for (int n = 0; n < 2; ++n)
      if (auto p = c.find('-', 1); p != std::string::npos) c[p] = '/';
    L.reglagesIso.ShortDateFormat = "yyyy/mm/dd";
    L.reglagesIso.ShortTimeFormat = "hh:nn:ss";
  }
  const bool barre = c.find('/') != std::string::npos, deuxPoints = c.find(':') != std::string::npos;
  if (barre && deuxPoints) {
    g->FormatU = fDateTime;
    return StrToDateTimeFS(c, v, L.reglagesIso) || (v = NaN, false);
  }
  if (deuxPoints) {
    g->FormatU = fTime;
    return StrToTimeFS(c, v) || (v = NaN, false);
  }
  if (barre) {
    g->FormatU = fDate;
    return StrToDateFS(c, v) || (v = NaN, false);
  }
  if (c.find("\u00B0") != std::string::npos || c.find(' ') != std::string::npos) {
    try {
      v = DegreMinuteToFloat(c);
    } catch (const std::exception&) {
      v = NaN;
    }
    return !std::isnan(v);
  }
  v = StrToReel(c);
  return !std::isnan(v);
}

void lectureDonnees(TlecteurCSV& L) {
  Tpage& p = *PageCourante();
  // The rows left estimated from the line at hand; room reserved for a few
  // more costs address space only.
  const std::size_t octetsParLigne = std::max<std::size_t>(L.octetsLigne + 1, 4);
  ReserveLignes(p, (L.fichier.octetsRestants() / octetsParLigne) * 5 / 4 + 2, L.fichier.octetsRestants() + 1);
  // Once the page is full the rows left are counted, not stored.
  bool pleine = false;
  long long ignorees = 0;
  while (L.ligneDonnees && !L.finDonnees) {
    if (pleine) {
      int mauvaises = 0;
      for (int i = 0; i < L.nbreCellules && mauvaises < 2; ++i) {
        const int q = L.colonne[static_cast<std::size_t>(i)];
        double v;
        if (!L.colonnesTexte.test(static_cast<std::size_t>(i)) && IndexGrandeurValide(q) && !valeurCellule(L, i, q, v))
          ++mauvaises;
      }
      if (mauvaises < 2) ++ignorees;
      L.litLigne();
      continue;
    }
    if (L.nouveau && L.nbreCellules > NbreVariab) {
      for (int k = NbreVariab + 1; k <= L.nbreCellules; ++k) {
        const TcodeGrandeur q = AjouteExperimentale("V" + std::to_string(k), Variable);
        FixeUnite(q, "V");
      }
    }
    int mauvaises = 0;
    for (int i = 0; i < L.nbreCellules; ++i) {
      const int q = L.colonne[static_cast<std::size_t>(i)];
      if (L.colonnesTexte.test(static_cast<std::size_t>(i)) || !IndexGrandeurValide(q)) continue;
      double v;
      if (!valeurCellule(L, i, q, v)) ++mauvaises;
      if (L.colonnesIncertitude.test(static_cast<std::size_t>(i))) p.setIncertPoint(q, p.nmes(), v);
      else EcritValeurCourante(p, q, v);
    }
    if (mauvaises < 2 && !PointSuivant(p)) {
      // The row just read did not fit.
      pleine = true;
      ignorees = 1;
    }
    L.litLigne();
  }
  if (!ConfirmeLignesIgnorees(p.nmes(), ignorees)) throw TlectureAbandonnee();
  if (!L.nouveau) return;
  for (const std::string& nom : L.aSupprimer) {
    if (nom.empty()) continue;
    const TcodeGrandeur q = IndexGrandeur(nom);
    if (IndexGrandeurValide(q)) SupprimeGrandeur(q);
  }
  ConstruitListes();
  for (int j = NbreVariab - 1; j >= 0; --j) {
    const int q = indexVariab[static_cast<std::size_t>(j)];
    const TVecteur& col = p.ValeurVar[static_cast<std::size_t>(q)];
    bool touteNaN = true;
    for (std::size_t n = 0; n < 4; ++n)
      if (n < col.size() && !std::isnan(col[n])) touteNaN = false;
    if (touteNaN) SupprimeGrandeur(q);
  }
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

// The line at hand holds words only (a units or meanings row under the
// names, a units row of separators alone), however many columns it has.
bool ligneDeMots(const TlecteurCSV& L) {
  bool mot = L.nbreCellules > 0;
  for (int i = 0; i < L.nbreCellules; ++i) {
    const std::string& c = L.cellules[static_cast<std::size_t>(i)];
    if (c.empty()) continue;
    // A unit such as "°" is marked like an angle, yet holds no digit.
    const bool sansChiffre = c.find_first_of("0123456789") == std::string::npos;
    if ((GenreCellule(c) != TgenreCellule::texte && !sansChiffre) || nanOuInf(c)) return false;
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

bool commeEnTete(const TlecteurCSV& L) {
  if (L.nbreCellules < (L.uneColonne ? 1 : 2)) return false;
  bool nonVide = false;
  for (int i = 0; i < L.nbreCellules; ++i)
    if (!L.cellules[static_cast<std::size_t>(i)].empty()) nonVide = true;
  const std::string& premiere = L.cellules[0];
  return nonVide && !premiere.empty() && premiere[0] != '#';
}

bool nouveauDocument(TlecteurCSV& L) {
  if (L.avecEnTete) {
    L.colonne.fill(GrandeurInconnue);
    L.aSupprimer.clear();
    L.litLigne();
    while (!L.finDonnees && !commeEnTete(L)) L.litLigne();
    if (L.finDonnees) return false;
    static const char* nomsVides[7] = {"t", "V1", "V2", "Var3", "Var4", "Var5", "Var6"};
    for (int i = 0; i < L.nbreCellules && i < 7; ++i)
      if (L.cellules[static_cast<std::size_t>(i)].empty()) L.cellules[static_cast<std::size_t>(i)] = nomsVides[i];
    L.uniteTrouvee = false;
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
    L.colonnesTexte.reset();
    L.aSupprimer.clear();
    litLigneSousEntete(L);
    if (!L.uniteTrouvee && !L.finDonnees && (!L.ligneDonnees || ligneDeMots(L))) {
      for (int i = 0; i < L.nbreCellules; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        std::string u = L.cellules[k];
        if (u == "Volt\u00B2") u = "V2";
        else if (u == "Ampere\u00B2") u = "A2";
        else if (u == "Volt") u = "V";
        else if (u == "second") u = "s";
        if (Contient(u, "_Time") && Contient(u, "1")) {
          u = "s";
          const TcodeGrandeur q = IndexGrandeur(L.noms[k]);
          if (IndexGrandeurValide(q) && IndexGrandeur("t") == GrandeurInconnue) {
            grandeurs[q]->nom = "t";
            L.noms[k] = "t";
          }
        }
        L.unites[k] = u;
        FixeUnite(L.colonne[k], u);
      }
      L.colonnesTexte.reset();
      L.aSupprimer.clear();
      litLigneSousEntete(L);
    }
    if (!L.finDonnees && (!L.ligneDonnees || ligneDeMots(L))) {
      for (int i = 0; i < L.nbreCellules; ++i)
        FixeSignification(L.colonne[static_cast<std::size_t>(i)], L.cellules[static_cast<std::size_t>(i)]);
      // The words of the meanings line do not make text columns either.
      L.colonnesTexte.reset();
      L.aSupprimer.clear();
      litLigneSousEntete(L);
    }
  } else {
    for (int i = 0; i <= MaxColonnesCSV; ++i) L.colonne[static_cast<std::size_t>(i)] = i;
    L.litLigne();
    FixeUnite(AjouteExperimentale("t", Variable), "s");
    for (int k = 2; k <= L.nbreCellules; ++k) FixeUnite(AjouteExperimentale("V" + std::to_string(k), Variable), "V");
  }
  if (!AjoutePage()) return false;
  if (L.delimiteur == ',' && L.nbreCellules > NbreVariabExp) lectureVirguleDecimale(L);
  else lectureDonnees(L);
  Tpage* p = PageCourante();
  const bool ok = NbreGrandeurs > 0 && p && p->nmes() >= 1;
  if (ok) ConstruitListes();
  return ok;
}

bool ajoutPage(TlecteurCSV& L) {
  for (int i = 0; i <= MaxColonnesCSV; ++i) L.colonne[static_cast<std::size_t>(i)] = GrandeurInconnue;
  L.colonnesIncertitude.reset();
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
  std::vector<TcolonnePlacee> placees;
  const std::vector<TcolonneFusion> place = PlaceColonnesFusion(noms, titres, placees);
  if (!ConfirmeColonnesPlacees(placees)) return false;
  for (std::size_t k = 0; k < place.size(); ++k) {
    int q = place[k].grandeur;
    if (place[k].nouvelle) q = NouvelleColonneFusion(noms[k], L.avecEnTete ? L.unites[k] : std::string());
    if (q == GrandeurInconnue) {
      BoiteErreurLecteur(messageFichiersIncompatibles);
      return false;
    }
    L.colonne[k] = q;
    L.colonnesIncertitude.set(k, place[k].incertitude);
  }
  if (L.avecEnTete)
    for (int n = 0; n < 3; ++n) {
      litLigneSousEntete(L);
      if ((L.ligneDonnees && !ligneDeMots(L)) || L.finDonnees) break;
      // A units row under the names: the quantities made take theirs.
      if (n == 0 && !L.uniteTrouvee)
        for (std::size_t k = 0; k < place.size() && k < L.cellules.size(); ++k)
          if (place[k].nouvelle) FixeUnite(L.colonne[k], std::string(RogneBlancs(L.cellules[k])));
    }
  L.colonnesTexte.reset();
  L.aSupprimer.clear();
  if (!AjoutePage()) return false;
  lectureDonnees(L);
  Tpage* p = PageCourante();
  if (p) ConvertitColonnesFusion(*p, place);
  if (p) TempsDeLHorlogeFusion(*p);
  return p && p->nmes() > 0;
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
  {
    L.fichier.rembobine();
    TvirgulesLignes v;
    std::string l;
    while (L.litLigneBrute(l) && v.note(l)) {
    }
    virgules = v.lecture();
    ligneNom = v.ligneNom();
    L.fichier.rembobine();
    L.litLigneBrute(ligne);
    L.choisitDelimiteur(ligne);
  }
  saut = 0;
  while (virgules != TvirgulesTableau::decimales && ligne.find_first_of(";,\t") == std::string::npos &&
         !L.fichier.fin()) {
    ++saut;
    L.litLigneBrute(ligne);
    L.choisitDelimiteur(ligne);
  }
  if (virgules == TvirgulesTableau::decimales || ligne.find_first_of(";,\t") == std::string::npos) {
    // No line holds a separator, or its commas are decimal ones: a table
    // of one column, read from its heading (the lines above a heading
    // "name (unit)" are its title).
    L.uneColonne = true;
    if (virgules == TvirgulesTableau::decimales) L.delimiteur = ';';  // held by no line
    saut = std::max(ligneNom, 0);
    L.fichier.rembobine();
    for (int n = 0; n <= saut; ++n) L.litLigneBrute(ligne);
    // Title lines above the name, as every reader of text tables passes them.
    while (ligneNom < 0 && (TitreDUneColonne(ligne) || LigneVide(ligne)) && !isLigneNumerique(ligne) &&
           !L.fichier.fin()) {
      ++saut;
      L.litLigneBrute(ligne);
    }
  }
  while (!ligne.empty() && ligne[0] == '#' && !L.fichier.fin()) {
    ++saut;
    L.litLigneBrute(ligne);
  }
  L.avecEnTete = !isLigneNumerique(ligne);
  // The next lines looked at in place (the marker is ASCII: the decoding
  // does not change it).
  for (int k = 0; k < 4 && !L.fichier.fin(); ++k) {
    std::string_view suivante;
    L.fichier.lit(suivante);
    if (suivante.find("UviLine") != std::string_view::npos) return Tdisposition::spectro;
  }
  return Tdisposition::generique;
}

}  // namespace

bool LitFichierCSV(const std::string& NomFichier, bool nouveau, bool isPasco) {
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  TlecteurCSV L;
  L.nouveau = nouveau;
  if (!L.fichier.charge(NomFichier)) return false;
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
  std::vector<std::string> c;
  while (L.litLigneBrute(ligne)) {
    // No quote character here: split at every delimiter.
    // Split no further than the last cell kept.
    c.clear();
    std::size_t debut = 0;
    while (c.size() < static_cast<std::size_t>(MaxColonnesCSV)) {
      const std::size_t f = ligne.find(L.delimiteur, debut);
      c.push_back(ligne.substr(debut, f == std::string::npos ? f : f - debut));
      if (f == std::string::npos) break;
      debut = f + 1;
    }
    if (!c.empty() && c.back().empty()) c.pop_back();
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
  const bool ok = NbreGrandeurs > 0 && p.nmes() > 0;
  if (ok) ConstruitListes();
  return ok;
}
