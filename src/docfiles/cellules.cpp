#include "docfiles/cellules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/lexeur.h"
#include "numeric/caracteres.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/latexcar.h"
#include "numeric/litnombre.h"
#include "numeric/reels.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"

namespace {

std::string_view rogne(std::string_view s) {
  // Blanks, tabs, line ends; the no-break spaces only where a byte says so.
  const auto blancFin = [](std::string_view t) -> std::size_t {
    const auto c = static_cast<unsigned char>(t.back());
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
    if (c == 0xA0 && t.size() >= 2 && t[t.size() - 2] == '\xC2') return 2;
    if (c == 0xAF && t.size() >= 3 && t.compare(t.size() - 3, 3, "\xE2\x80\xAF") == 0) return 3;
    return 0;
  };
  for (;;) {
    if (s.empty()) return s;
    const auto c = static_cast<unsigned char>(s.front());
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') s.remove_prefix(1);
    else if ((c == 0xC2 || c == 0xE2) && BlancGroupe(s, 0) > 1) s.remove_prefix(BlancGroupe(s, 0));
    else break;
  }
  while (!s.empty())
    if (const std::size_t n = blancFin(s)) s.remove_suffix(n);
    else break;
  return s;
}

// The error value a spreadsheet writes in place of a result it could not
// compute ("#DIV/0!", "#VALEUR!", "#N/A", "#NOM?", LibreOffice's
// "Err:502"): a cell without a value, not a text.
bool erreurTableur(std::string_view s) {
  if (s.size() >= 5 && s.size() <= 8 && s.substr(0, 4) == "Err:") {
    for (const char c : s.substr(4))
      if (!chiffreDecimal(c)) return false;
    return true;
  }
  if (s.size() < 3 || s.size() > 16 || s[0] != '#') return false;
  if (s == "#N/A" || s == "#N/D") return true;
  const char fin = s.back();
  if (fin != '!' && fin != '?') return false;
  for (const char c : s.substr(1, s.size() - 2))
    if (!((c >= 'A' && c <= 'Z') || c == '/' || c == '0' || c == '_')) return false;
  return true;
}

// n digits from s[i] as an integer; false when they are not digits.
bool entierChiffres(std::string_view s, std::size_t& i, std::size_t n, int& v) {
  if (i + n > s.size()) return false;
  v = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!chiffreDecimal(s[i + k])) return false;
    v = v * 10 + (s[i + k] - '0');
  }
  i += n;
  return true;
}

// 1 or 2 digits.
bool entierCourt(std::string_view s, std::size_t& i, int& v) {
  if (i + 1 < s.size() && chiffreDecimal(s[i + 1])) return entierChiffres(s, i, 2, v);
  return entierChiffres(s, i, 1, v);
}

// How a date at the start of a cell orders its day and month: a year
// first (ISO) says it; day and month first ("03/05/2026") may be read
// either way (both readings give a date), only day/month (a first field
// above 12) or only month/day (a second field above 12, as phones and
// English spreadsheets write their dates).
enum class TordreCellule : std::uint8_t { anneeDabord, lesDeux, jourMois, moisJour };

// A date at the start of s (its length in lu); days from 1899-12-30. Day
// and month first are read day/month, or month/day when only that reading
// gives a date (TordreDates turns a column whose dates read both ways).
bool date(std::string_view s, std::size_t& lu, double& jours, TordreCellule* ordre = nullptr) {
  std::size_t i = 0;
  TordreCellule o = TordreCellule::anneeDabord;
  int a = 0, m = 0, j = 0;
  const bool iso = s.size() >= 10 && chiffreDecimal(s[0]) && chiffreDecimal(s[1]) && chiffreDecimal(s[2]) &&
                   chiffreDecimal(s[3]) && (s[4] == '-' || s[4] == '/');
  if (iso) {
    const char sep = s[4];
    i = 5;
    if (!entierCourt(s, i, m) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!entierCourt(s, i, j)) return false;
    a = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
  } else {
    if (!entierCourt(s, i, j) || i >= s.size() || (s[i] != '/' && s[i] != '-')) return false;
    const char sep = s[i++];
    if (!entierCourt(s, i, m) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (i + 4 <= s.size() && entierChiffres(s, i, 4, a)) {
    } else if (entierChiffres(s, i, 2, a)) {
      a += a < 50 ? 2000 : 1900;
    } else {
      return false;
    }
  }
  if (i < s.size() && chiffreDecimal(s[i])) return false;
  if (!iso) {
    const bool jm = DateValide(a, m, j), mj = DateValide(a, j, m);
    if (!jm && !mj) return false;
    o = jm && mj ? TordreCellule::lesDeux : jm ? TordreCellule::jourMois : TordreCellule::moisJour;
    if (!jm) std::swap(j, m);
  }
  if (!DateValide(a, m, j)) return false;
  lu = i;
  jours = JoursDepuis1899(a, m, j);
  if (ordre) *ordre = o;
  return true;
}

// An offset from UTC after a time with its seconds, as phones and
// instruments write it: "+01:00", "-0500", "+02"; in minutes (the sign of
// the offset), false when s[i] starts none.
bool decalage(std::string_view s, std::size_t& i, int& minutes) {
  if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
  const int signe = s[i] == '-' ? -1 : 1;
  std::size_t k = i + 1;
  int h = 0, m = 0;
  if (!entierChiffres(s, k, 2, h) || h > 14) return false;
  if (k < s.size() && s[k] == ':') ++k;
  if (k < s.size() && !entierChiffres(s, k, 2, m)) return false;
  if (m > 59) return false;
  minutes = signe * (h * 60 + m);
  i = k;
  return true;
}

// The marker of a 12-hour clock after a time, blanks before it: "AM",
// "PM", "am", "pm", "a.m.", "p.m." (any case); 1 before noon, 2 after, i
// moved past it; 0 when none.
int demiJournee(std::string_view s, std::size_t& i) {
  std::size_t k = i;
  while (k < s.size() && s[k] == ' ') ++k;
  std::string m;
  for (std::size_t j = k; j < s.size() && m.size() < 4; ++j)
    m += static_cast<char>(s[j] >= 'A' && s[j] <= 'Z' ? s[j] + 32 : s[j]);
  for (const std::string_view marque : {"a.m.", "p.m.", "am", "pm"})
    if (k + marque.size() == s.size() && m == marque) {
      i = s.size();
      return marque[0] == 'a' ? 1 : 2;
    }
  return 0;
}

// A time of day h:mm[:ss[.fff]] filling s, a 12-hour clock's marker
// allowed after it; the fraction of a day. A final
// "Z", or an offset after the seconds, says the time's zone: the fraction
// is then that of UTC (below 0 or past 1 when the offset moves the time to
// another day).
bool heure(std::string_view s, double& fraction) {
  std::size_t i = 0;
  int h = 0, m = 0, sec = 0;
  if (!entierCourt(s, i, h) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!entierChiffres(s, i, 2, m)) return false;
  double ms = 0;
  const bool secondes = i < s.size() && s[i] == ':';
  if (secondes) {
    ++i;
    if (!entierChiffres(s, i, 2, sec)) return false;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
      ++i;
      double echelle = 100;
      const std::size_t debut = i;
      while (i < s.size() && chiffreDecimal(s[i])) {
        ms += (s[i] - '0') * echelle;
        echelle /= 10;
        ++i;
      }
      if (i == debut) return false;
    }
  }
  int zone = 0;  // minutes
  if (const int demi = demiJournee(s, i)) {
    // 12 AM is midnight, 12 PM noon.
    if (h < 1 || h > 12) return false;
    h = h % 12 + (demi == 2 ? 12 : 0);
  } else if (i < s.size() && s[i] == 'Z') {
    ++i;
  } else if (secondes) {
    decalage(s, i, zone);
  }
  if (i != s.size() || h > 23 || m > 59 || sec > 59) return false;
  fraction = ((h * 3600.0 + m * 60.0 + sec - zone * 60.0) * 1000.0 + std::round(ms)) / 86400e3;
  return true;
}

// The whole of s a plain decimal number, [-]digits[(.|,)digits] then
// [(e|E)[+|-]digits] (four exponent digits at most): exact
// (LitDecimalExact), else whatever its digits and power of ten ("0.30000000000000004", "1,5e-30") the
// correctly rounded value, as TexteReel gives it. False, v untouched, for
// any other text, a value beyond the doubles or a text of 64 bytes or
// more: the usual reading then follows.
bool decimal(std::string_view s, double& v) {
  const char* const debut = s.data();
  const char* const fin = debut + s.size();
  if (s.empty()) return false;
  if (LitDecimalExact(debut, fin, v, true, true) == fin) return true;
  if (s.size() >= 64) return false;
  const auto chiffres = [fin](const char*& p) {
    const char* const d = p;
    while (p < fin && chiffreDecimal(*p)) ++p;
    return p - d;
  };
  const bool negatif = *debut == '-';
  const char* p = debut + negatif;
  if (chiffres(p) == 0) return false;
  if (p < fin && (*p == '.' || *p == ',')) ++p, chiffres(p);
  if (p < fin && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < fin && (*p == '-' || *p == '+')) ++p;
    const auto n = chiffres(p);
    if (n == 0 || n > 4) return false;
  }
  if (p != fin) return false;
  // The number without its sign, a decimal point for its mark.
  char texte[64];
  const std::size_t n = static_cast<std::size_t>(fin - debut) - negatif;
  std::memcpy(texte, debut + negatif, n);
  std::replace(texte, texte + n, ',', '.');
  double x = 0;
  const auto r = std::from_chars(texte, texte + n, x, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != texte + n) return false;
  x = PoleMaxDouble(x);
  v = negatif ? -x : x;
  return true;
}

}  // namespace

TgenreValeur LitCelluleTableau(std::string_view cellule, double& v, bool enDegres) {
  // The common case first: a plain number, read in place.
  if (decimal(cellule, v)) return TgenreValeur::nombre;
  const std::string_view s = rogne(cellule);
  v = NaN;
  if (s.empty()) return TgenreValeur::vide;
  if (decimal(s, v)) return TgenreValeur::nombre;
  v = NaN;
  if (s.size() == 3) {
    const auto maj = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    const std::string m{maj(s[0]), maj(s[1]), maj(s[2])};
    if (m == "NAN" || m == "INF") return TgenreValeur::vide;
  }
  if (erreurTableur(s)) return TgenreValeur::vide;
  // The minus sign of typeset text (U+2212), as a table copied from a page
  // or a PDF writes it: the number's sign.
  if (s.size() > 3 && s.compare(0, 3, "\xE2\x88\x92") == 0) {
    const std::string signe = "-" + std::string(s.substr(3));
    if (signe[1] != '-' && signe[1] != '+' && LitCelluleTableau(signe, v, enDegres) == TgenreValeur::nombre)
      return TgenreValeur::nombre;
    v = NaN;
    return TgenreValeur::texte;
  }
  const char premier = s[0];
  if (!chiffreDecimal(premier) && premier != '-' && premier != '+' && premier != '.' && premier != ',')
    return TgenreValeur::texte;
  double x;
  if (LitAngle(s, enDegres, x)) {
    v = x;
    return TgenreValeur::nombre;
  }
  if (TexteReel(s, '.', x) || TexteReel(s, ',', x) || LitNombreGroupe(s, x)) {
    v = x;
    return TgenreValeur::nombre;
  }
  std::size_t lu = 0;
  double jours;
  if (date(s, lu, jours)) {
    if (lu == s.size()) {
      v = jours;
      return TgenreValeur::date;
    }
    if (s[lu] == ' ' || s[lu] == 'T') {
      std::size_t i = lu;
      while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
      double f;
      if (i - lu == 1 || s[lu] == ' ')
        if (heure(s.substr(i), f)) {
          v = jours + f;
          return TgenreValeur::dateHeure;
        }
    }
    return TgenreValeur::texte;
  }
  if (heure(s, x)) {
    v = x - std::floor(x);  // a time of day, whatever its zone
    return TgenreValeur::heure;
  }
  return TgenreValeur::texte;
}

namespace {

bool blancEntreCellules(char c) { return c == ' ' || c == '\t'; }

std::size_t apresBlancs(std::string_view l, std::size_t i) {
  while (i < l.size() && blancEntreCellules(l[i])) ++i;
  return i;
}

std::size_t finDuMot(std::string_view l, std::size_t i) {
  while (i < l.size() && !blancEntreCellules(l[i])) ++i;
  return i;
}

}  // namespace

std::size_t CelluleEntreBlancs(std::string_view l, std::size_t debut, std::string_view& cellule, bool heuresAPart) {
  const std::size_t i = apresBlancs(l, debut);
  std::size_t fin = finDuMot(l, i);
  cellule = l.substr(i, fin - i);
  if (cellule.empty() || !chiffreDecimal(cellule[0])) return fin;
  double x;
  std::size_t lu = 0;
  // The word after the cell, joined to it when it reads so.
  const auto joint = [&](std::size_t debutHeure) {
    const std::size_t j = apresBlancs(l, fin);
    const std::size_t f = finDuMot(l, j);
    if (j == f || !heure(l.substr(debutHeure, f - debutHeure), x)) return false;
    fin = f;
    return true;
  };
  std::size_t debutHeure = i;
  if (date(cellule, lu, x)) {
    if (lu != cellule.size() || heuresAPart) return fin;
    debutHeure = apresBlancs(l, fin);
    if (!joint(debutHeure)) return fin;
  } else if (!heure(cellule, x)) {
    return fin;
  }
  // A 12-hour clock's marker after the time.
  joint(debutHeure);
  cellule = l.substr(i, fin - i);
  return fin;
}

bool LigneHorlogeEntreBlancs(std::string_view l) {
  if (l.find_first_of(";\t") != std::string_view::npos) return false;
  int cellules = 0;
  bool horloge = false;
  for (std::size_t debut = 0;;) {
    std::string_view cellule;
    debut = CelluleEntreBlancs(l, debut, cellule);
    if (cellule.empty()) return cellules >= 2 && horloge;
    double v;
    const TgenreValeur g = LitCelluleTableau(cellule, v);
    if (!EstValeur(g)) return false;
    horloge = horloge || g != TgenreValeur::nombre;
    ++cellules;
  }
}

std::vector<TgenreValeur> GenresDesCellules(std::string_view l, char sep, bool heuresAPart) {
  std::vector<TgenreValeur> r;
  double v;
  if (sep == ' ') {
    for (std::size_t debut = 0;;) {
      std::string_view cellule;
      debut = CelluleEntreBlancs(l, debut, cellule, heuresAPart);
      if (cellule.empty()) return r;
      r.push_back(LitCelluleTableau(cellule, v));
    }
  }
  std::string tampon;
  for (std::size_t debut = 0; debut <= l.size();) {
    std::string_view champ;
    const std::size_t fin = ChampSuivant(l, sep, debut, champ, tampon);
    r.push_back(LitCelluleTableau(champ, v));
    debut = fin + 1;
  }
  return r;
}

bool LigneAvecHorloge(std::string_view l) {
  if (!LigneDeValeurs(l)) return false;
  const char sep = SeparateurHorsGuillemets(l);
  const std::vector<TgenreValeur> g = GenresDesCellules(l, sep ? sep : ' ');
  return std::none_of(g.begin(), g.end(), [](TgenreValeur x) { return x == TgenreValeur::texte; }) &&
         std::any_of(g.begin(), g.end(), GenreHorloge);
}

bool PointDecimal(std::string_view l) {
  if (l.find('.') == std::string_view::npos) return false;
  for (std::size_t debut = 0;;) {
    std::string_view cellule;
    debut = CelluleEntreBlancs(l, debut, cellule);
    if (cellule.empty()) return false;
    if (cellule.find('.') == std::string_view::npos) continue;
    double v;
    const TgenreValeur g = LitCelluleTableau(cellule, v);
    if (g != TgenreValeur::date && g != TgenreValeur::heure && g != TgenreValeur::dateHeure) return true;
  }
}

void TordreDates::note(std::string_view cellule, std::size_t ligne) {
  const std::string_view s = rogne(cellule);
  std::size_t lu = 0;
  double jours;
  TordreCellule o = TordreCellule::anneeDabord;
  if (!date(s, lu, jours, &o)) return;
  // An offset from UTC may move the instant to another day.
  if (o == TordreCellule::anneeDabord || s.find_first_of("Z+-", lu) != std::string_view::npos) autre_ = true;
  else if (o == TordreCellule::jourMois) jourMois_ = true;
  else if (o == TordreCellule::moisJour) {
    if (lignesMoisJour_.empty()) exempleMoisJour_ = std::string(s);
    lignesMoisJour_.push_back(ligne);
  }
  else if (int a, m, j; DateDeJour(static_cast<long long>(jours), a, m, j), j != m) {
    if (!deux_) exemple_ = std::string(s);
    deux_ = true;
  }
}

namespace {

// A day number whose day is 12 or less with its day and month swapped (the
// time of day kept).
double jourMoisEchanges(double v) {
  if (std::isnan(v)) return v;
  const double jour = std::floor(v);
  int a, m, j;
  DateDeJour(static_cast<long long>(jour), a, m, j);
  if (j > 12) return v;
  return JoursDepuis1899(a, j, m) + (v - jour);
}

bool croissantes(const double* v, std::size_t n, bool echangees) {
  double avant = -HUGE_VAL;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(v[i])) continue;
    const double x = echangees ? jourMoisEchanges(v[i]) : v[i];
    if (x < avant) return false;
    avant = x;
  }
  return true;
}

// Days from the column's first to its last day (day numbers, times of
// day aside), read as they are or with day and month swapped.
double etendue(const double* v, std::size_t n, bool echangees) {
  double bas = HUGE_VAL, haut = -HUGE_VAL;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(v[i])) continue;
    const double jour = std::floor(echangees ? jourMoisEchanges(v[i]) : v[i]);
    bas = std::min(bas, jour);
    haut = std::max(haut, jour);
  }
  return haut >= bas ? haut - bas : 0;
}

}  // namespace

void TordreDates::applique(double* v, std::size_t n, std::string_view nom) const {
  // Neither reading fitting every cell: day/month, the others without
  // value. Year first, or day/month alone: as read.
  const bool moisJourSeul = !lignesMoisJour_.empty();
  if (jourMois_ && moisJourSeul && !autre_) {
    for (const std::size_t i : lignesMoisJour_)
      if (i < n) v[i] = NaN;
    SignaleCellulesIllisibles(static_cast<long long>(lignesMoisJour_.size()), exempleMoisJour_);
    return;
  }
  if (autre_ || jourMois_ || (!moisJourSeul && !deux_)) return;
  bool moisJour = moisJourSeul;
  if (!moisJour) {
    const bool jm = croissantes(v, n, false), mj = croissantes(v, n, true);
    const double etendueJM = etendue(v, n, false), etendueMJ = etendue(v, n, true);
    if (jm != mj) {
      moisJour = mj;
    } else if (etendueJM == 0 || etendueJM != etendueMJ) {
      // One day (its time the same either way) reads day/month; else the
      // shorter stretch of days, as a logger records them.
      moisJour = etendueMJ < etendueJM;
    } else {
      double jours;
      std::size_t lu = 0;
      date(exemple_, lu, jours);
      const double autre = jourMoisEchanges(std::floor(jours));
      moisJour = ConfirmationFmt(questionDatesMoisJour, std::string(nom), exemple_.substr(0, lu),
                                 FormatDateTimeFS("d mmmm yyyy", jours), FormatDateTimeFS("d mmmm yyyy", autre));
    }
  }
  if (moisJour)
    for (std::size_t i = 0; i < n; ++i) v[i] = jourMoisEchanges(v[i]);
}

char LettreSansAccent(char32_t c) {
  static constexpr struct {
    std::u32string_view lettres;
    char sans;
  } familles[] = {{U"àâäáã", 'a'}, {U"ÀÂÄÁÃ", 'A'}, {U"éèêë", 'e'}, {U"ÉÈÊË", 'E'}, {U"îïíì", 'i'},
                  {U"ÎÏÍÌ", 'I'},   {U"ôöóòõ", 'o'}, {U"ÔÖÓÒÕ", 'O'}, {U"ùûüú", 'u'}, {U"ÙÛÜÚ", 'U'},
                  {U"ç", 'c'},      {U"Ç", 'C'},     {U"ñ", 'n'},     {U"Ñ", 'N'},     {U"ÿ", 'y'}};
  for (const auto& f : familles)
    if (f.lettres.find(c) != std::u32string_view::npos) return f.sans;
  return 0;
}

namespace {
// A word of the formulas (a function's name in any case, j, pi): no name
// of a quantity, though the word with a digit after it is.
bool motDesFormules(const std::string& mot) {
  if (mot.empty() || NomCorrectDocumentNeuf(mot)) return false;
  return NomCorrectDocumentNeuf(mot + "1");
}
}  // namespace

std::string NomAlphaNum(std::string_view s) {
  std::string r;
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = utf8::lit(s, i);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      r += static_cast<char>(c);
    else if (const char sans = LettreSansAccent(c)) r += sans;
    else if (isLettre(c)) r += utf8::encode(c);  // σ, θ: names as the text tables keep them
  }
  // "Abs" (an absorbance), "Re": a digit after them.
  if (motDesFormules(r)) r += '1';
  return r;
}

void SignaleLignesNonLues(long long lignes, std::string_view premiere) {
  if (lignes <= 0) return;
  std::string p(premiere.substr(0, 60));
  while (!p.empty() && (p.back() == '\r' || p.back() == '\n')) p.pop_back();
  const std::string m = FormateMessage(messageLignesNonLues, {std::to_string(lignes), utf8::abrege(p, 60)});
  if (hooks().afficheMessage) hooks().afficheMessage(m);
}

std::size_t ChampSuivant(std::string_view ligne, char sep, std::size_t debut, std::string_view& champ,
                         std::string& tampon) {
  std::size_t i = debut;
  while (i < ligne.size() && ligne[i] == ' ') ++i;
  if (i < ligne.size() && ligne[i] == '"') {
    const std::size_t ouvre = i++;
    bool double_ = false;
    while (i < ligne.size()) {
      if (ligne[i] == '"') {
        if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
          double_ = true;
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    if (i < ligne.size()) {
      std::size_t apres = i + 1;
      while (apres < ligne.size() && ligne[apres] == ' ') ++apres;
      if (apres >= ligne.size() || ligne[apres] == sep) {
        champ = ligne.substr(ouvre + 1, i - ouvre - 1);
        if (double_) {
          tampon.clear();
          for (std::size_t k = 0; k < champ.size(); ++k) {
            tampon += champ[k];
            if (champ[k] == '"' && k + 1 < champ.size() && champ[k + 1] == '"') ++k;
          }
          champ = tampon;
        }
        return std::min(apres, ligne.size());
      }
    }
  }
  std::size_t fin = ligne.find(sep, debut);
  if (fin == std::string_view::npos) fin = ligne.size();
  champ = ligne.substr(debut, fin - debut);
  return fin;
}

char SeparateurDeLigne(std::string_view ligne, char sep, int colonnes) {
  if (colonnes < 2 || sep == ',' || ligne.find(sep) != std::string_view::npos ||
      ligne.find(',') == std::string_view::npos)
    return sep;
  int n = 0;
  std::size_t debut = 0;
  std::string tampon;
  for (;;) {
    std::string_view champ;
    const std::size_t fin = ChampSuivant(ligne, ',', debut, champ, tampon);
    // A row is known by its first cell, a value; notes may follow it.
    double v;
    if (n == 0 && !EstValeur(LitCelluleTableau(champ, v))) return sep;
    ++n;
    if (fin >= ligne.size()) {
      // A separator ending the row, as every row of the table may end.
      if (champ.empty() && n == colonnes + 1) n = colonnes;
      break;
    }
    debut = fin + 1;
  }
  return n == colonnes ? ',' : sep;
}

bool ValeursEntreBlancs(std::string_view l) {
  if (l.find_first_of(";\t") != std::string_view::npos) return false;
  double v;
  int cellules = 0;
  bool valeur = false;
  for (std::size_t i = 0; i < l.size();) {
    while (i < l.size() && l[i] == ' ') ++i;
    if (i >= l.size()) break;
    const std::size_t fin = std::min(l.find(' ', i), l.size());
    const TgenreValeur g = LitCelluleTableau(l.substr(i, fin - i), v);
    if (g == TgenreValeur::texte) return false;
    valeur = valeur || EstValeur(g);
    ++cellules;
    i = fin;
  }
  return cellules >= 2 && valeur;
}

bool LigneDeValeurs(std::string_view ligne) {
  if (isLigneNumerique(ligne)) return true;
  // Numbers between blanks, some cells without a value ("nan").
  if (ValeursEntreBlancs(ligne)) return true;
  // One number grouped by no-break spaces ("2 190 500").
  if (double v; ligne.find_first_of("\xA0\xAF") != std::string_view::npos &&
                LitCelluleTableau(ligne, v) == TgenreValeur::nombre)
    return true;
  std::string tampon;
  // Cut at the commas, a line of ';' or tabs holds a row only when its
  // first cell is a value (a row edited by hand): the parts of its decimal
  // commas are no values ("\u00B10,01;\u00B10,1" is no row).
  const char autre = SeparateurHorsGuillemets(ligne);
  for (const char sep : {';', '\t', ','}) {
    if (ligne.find(sep) == std::string_view::npos) continue;
    const bool premiere = sep == ',' && (autre == ';' || autre == '\t');
    std::size_t debut = 0;
    for (;;) {
      std::string_view champ;
      const std::size_t fin = ChampSuivant(ligne, sep, debut, champ, tampon);
      double v;
      if (EstValeur(LitCelluleTableau(champ, v))) return true;
      if (fin >= ligne.size() || premiere) break;
      debut = fin + 1;
    }
  }
  // Cells between blanks, each a value: a time with its 12-hour clock's
  // marker ("12/17/2026 11:59:58 PM 25.0").
  if (!autre && ligne.find_first_of("AaPp") != std::string_view::npos) {
    bool valeur = false;
    for (std::size_t debut = 0;;) {
      std::string_view cellule;
      debut = CelluleEntreBlancs(ligne, debut, cellule);
      if (cellule.empty()) return valeur;
      double v;
      if (!EstValeur(LitCelluleTableau(cellule, v))) return false;
      valeur = true;
    }
  }
  return false;
}

char SeparateurHorsGuillemets(std::string_view ligne) {
  bool dedans = false, pointVirgule = false, tab = false, virgule = false;
  for (const char c : ligne) {
    if (c == '"') dedans = !dedans;
    else if (!dedans) {
      pointVirgule = pointVirgule || c == ';';
      tab = tab || c == '\t';
      virgule = virgule || c == ',';
    }
  }
  return pointVirgule ? ';' : tab ? '\t' : virgule ? ',' : 0;
}

bool TitreSurUneCellule(std::string_view ligne, std::string_view suivante) {
  const char sep = SeparateurHorsGuillemets(ligne);
  if (!sep || SeparateurHorsGuillemets(suivante) != sep || LigneDeValeurs(suivante)) return false;
  std::string tampon;
  const auto cellules = [&tampon, sep](std::string_view l, bool& titre) {
    int n = 0, pleines = 0;
    titre = false;
    for (std::size_t debut = 0;;) {
      std::string_view champ;
      const std::size_t fin = ChampSuivant(l, sep, debut, champ, tampon);
      if (!rogne(champ).empty()) {
        ++pleines;
        titre = n == 0;
      }
      ++n;
      if (fin >= l.size()) break;
      debut = fin + 1;
    }
    return pleines;
  };
  bool titre = false, premiere = false;
  return cellules(ligne, titre) == 1 && titre && cellules(suivante, premiere) >= 2;
}

int LignesAuDessusDesNoms(const std::vector<std::string_view>& lignes) {
  const auto vide = [](std::string_view l) {
    return std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) <= 32 || c == ';' || c == ','; });
  };
  // A row: its first cell a value, cut at any separator it holds (a note
  // of a comma table may hold a semicolon).
  std::string tampon;
  const auto rangee = [&tampon](std::string_view l) {
    std::string_view champ;
    double v;
    bool separateur = false;
    for (const char sep : {';', '\t', ','})
      if (l.find(sep) != std::string_view::npos) {
        separateur = true;
        ChampSuivant(l, sep, 0, champ, tampon);
        if (EstValeur(LitCelluleTableau(champ, v))) return true;
      }
    if (separateur) return false;
    champ = rogne(l);
    return EstValeur(LitCelluleTableau(champ.substr(0, champ.find_first_of(" \t")), v));
  };
  // The first line of the last block of lines after a blank one (a blank
  // line between the names and the rows parts nothing).
  int noms = 0;
  bool apresBlanche = false;
  for (int k = 0; k < static_cast<int>(lignes.size()); ++k) {
    const std::string_view l = lignes[static_cast<std::size_t>(k)];
    if (vide(l)) {
      apresBlanche = true;
      continue;
    }
    if (rangee(l)) return noms;
    if (apresBlanche) noms = k;
    apresBlanche = false;
  }
  return 0;
}

void SignaleCellulesIllisibles(long long cellules, std::string_view premiere) {
  if (cellules <= 0) return;
  const std::string m =
      FormateMessage(messageCellulesIllisibles, {std::to_string(cellules), utf8::abrege(std::string(premiere), 60)});
  if (hooks().afficheMessage) hooks().afficheMessage(m);
}

void TguillemetsEnregistrement::lit(std::string_view morceau) {
  const std::size_t n = morceau.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = morceau[i];
    if (dedans) {
      if (c == '"') {
        if (i + 1 < n && morceau[i + 1] == '"') ++i;
        else dedans = false;
      } else if (c == '\n' || c == '\r') {
        saut = true;
      }
    } else if (c == '"' && debutChamp) {
      dedans = true;
      debutChamp = false;
    } else if (c == ';' || c == '\t' || c == ',') {
      debutChamp = true;
    } else if (c != ' ') {
      debutChamp = false;
    }
  }
  // The break after an open piece is inside its field.
  saut = saut || dedans;
}

std::size_t JointLignes(char* texte, std::size_t taille) {
  std::size_t e = 0;
  for (std::size_t l = 0; l < taille; ++l) {
    const char c = texte[l];
    if (c == '\r' && l + 1 < taille && texte[l + 1] == '\n') continue;
    texte[e++] = c == '\r' || c == '\n' ? ' ' : c;
  }
  return e;
}

namespace {

bool lettreAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The name of the command whose backslash is s[i]: its letters.
std::string_view commandeLatex(std::string_view s, std::size_t i) {
  std::size_t j = i + 1;
  while (j < s.size() && lettreAscii(s[j])) ++j;
  return s.substr(i + 1, j - i - 1);
}

// The end of the group in braces that starts at s[i] (blanks before it
// passed): the place after its '}'; i when no group starts there.
std::size_t apresGroupeLatex(std::string_view s, std::size_t i) {
  std::size_t j = i;
  while (j < s.size() && s[j] == ' ') ++j;
  if (j >= s.size() || s[j] != '{') return i;
  int profondeur = 0;
  for (; j < s.size(); ++j) {
    if (s[j] == '\\') {
      ++j;
      continue;
    }
    if (s[j] == '{') ++profondeur;
    else if (s[j] == '}' && --profondeur == 0) return j + 1;
  }
  return s.size();
}

bool regleLatex(std::string_view nom) {
  return nom == "hline" || nom == "toprule" || nom == "midrule" || nom == "bottomrule" || nom == "cline" ||
         nom == "cmidrule" || nom == "hhline" || nom == "addlinespace";
}

// The commands of a table's frame, on lines of their own.
bool cadreLatex(std::string_view nom) {
  return regleLatex(nom) || nom == "begin" || nom == "end" || nom == "caption" || nom == "label" ||
         nom == "centering" || nom == "small" || nom == "footnotesize" || nom == "scriptsize" || nom == "noalign" ||
         nom == "vspace";
}

// The place in s after the rules that start there, with their arguments
// ("\hline", "\cmidrule(lr){2-3}", "\addlinespace[2pt]").
std::size_t apresReglesLatex(std::string_view s, std::size_t i) {
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size() || s[i] != '\\') return i;
    const std::string_view nom = commandeLatex(s, i);
    if (!regleLatex(nom)) return i;
    i += 1 + nom.size();
    while (i < s.size() && (s[i] == '(' || s[i] == '[')) {
      const std::size_t f = s.find(s[i] == '(' ? ')' : ']', i);
      i = f == std::string_view::npos ? s.size() : f + 1;
    }
    i = apresGroupeLatex(s, i);
  }
}

// The prefixes and units of siunitx's commands, as units are written here;
// "/" for \per, the powers after a unit; empty for any other command.
std::string_view uniteSiunitx(std::string_view nom) {
  static constexpr struct {
    std::string_view nom, unite;
  } unites[] = {
      {"per", "/"},          {"squared", "2"},      {"cubed", "3"},        {"nano", "n"},         {"micro", "\u00B5"},
      {"milli", "m"},        {"centi", "c"},        {"deci", "d"},         {"hecto", "h"},        {"kilo", "k"},
      {"mega", "M"},         {"giga", "G"},         {"metre", "m"},        {"meter", "m"},        {"second", "s"},
      {"gram", "g"},         {"kilogram", "kg"},    {"litre", "L"},        {"liter", "L"},        {"mole", "mol"},
      {"newton", "N"},       {"joule", "J"},        {"watt", "W"},         {"volt", "V"},         {"ampere", "A"},
      {"ohm", "\u03A9"},     {"siemens", "S"},      {"pascal", "Pa"},      {"hertz", "Hz"},       {"kelvin", "K"},
      {"degreeCelsius", "\u00B0C"}, {"celsius", "\u00B0C"}, {"farad", "F"}, {"henry", "H"},       {"tesla", "T"},
      {"coulomb", "C"},      {"lux", "lx"},         {"candela", "cd"},     {"becquerel", "Bq"},   {"decibel", "dB"},
      {"minute", "min"},     {"hour", "h"},         {"percent", "%"},      {"radian", "rad"},
      {"electronvolt", "eV"}, {"angstrom", "\u00C5"}, {"molar", "mol/L"},    {"gray", "Gy"},        {"sievert", "Sv"},
  };
  for (const auto& u : unites)
    if (u.nom == nom) return u.unite;
  return {};
}
bool prefixeSiunitx(std::string_view nom) {
  return nom == "nano" || nom == "micro" || nom == "milli" || nom == "centi" || nom == "deci" || nom == "hecto" ||
         nom == "kilo" || nom == "mega" || nom == "giga";
}

// Every cell of the row spans several columns ("\multicolumn{2}{c}{Mesures}
// & \multicolumn{2}{c}{Calculs}"): headings over groups of columns.
bool groupesLatex(std::string_view rangee) {
  bool groupe = false;
  for (std::size_t d = 0, k = 0;; ++k) {
    if (k < rangee.size() && rangee[k] == '\\') {
      ++k;
      continue;
    }
    if (k < rangee.size() && rangee[k] != '&') continue;
    std::string_view c = rogne(rangee.substr(d, std::min(k, rangee.size()) - d));
    if (!c.empty()) {
      if (c[0] != '\\' || commandeLatex(c, 0) != "multicolumn") return false;
      c.remove_prefix(12);
      while (!c.empty() && c[0] == ' ') c.remove_prefix(1);
      if (c.size() < 3 || c[0] != '{' || c[1] < '1' || c[1] > '9' || (c[1] == '1' && c[2] == '}')) return false;
      groupe = true;
    }
    if (k >= rangee.size()) break;
    d = k + 1;
  }
  return groupe;
}

// A cell of a LaTeX row out of its math and its marks, appended to r.
void celluleLatex(std::string_view c, std::string& r) {
  const std::size_t debut = r.size();
  // The last thing written is a unit of siunitx (a product goes on with '.').
  bool uniteAvant = false;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const char ch = c[i];
    if (ch != '{' && ch != '}') uniteAvant = uniteAvant && ch == '\\';
    if (ch == '$' || ch == '{' || ch == '}') continue;
    if (ch == '~') {
      r += ' ';
      continue;
    }
    if (ch != '\\') {
      r += ch;
      continue;
    }
    if (i + 1 >= c.size()) break;
    if (const char n = c[i + 1]; !lettreAscii(n)) {
      // Spaces "\," "\;" "\:" "\ "; "\!" none; an escaped sign itself.
      if (n == ',' || n == ';' || n == ':' || n == ' ') r += ' ';
      else if (n != '!') r += n;
      ++i;
      continue;
    }
    const std::string_view nom = commandeLatex(c, i);
    i += nom.size();
    // A command's name ends at a blank, which it takes.
    if (i + 1 < c.size() && c[i + 1] == ' ') ++i;
    if (nom == "circ" || nom == "degree" || nom == "textdegree") {
      if (r.size() > debut && r.back() == '^') r.pop_back();
      r += "\u00B0";
    } else if (nom == "multicolumn" || nom == "multirow") {
      // Its text is its third group.
      i = apresGroupeLatex(c, apresGroupeLatex(c, i + 1)) - 1;
    } else if (nom == "SI" || nom == "qty") {
      // siunitx's quantity "\SI{12}{\milli\ampere}": its number; the
      // unit is the heading's.
      const std::size_t groupe = apresGroupeLatex(c, i + 1);
      const std::size_t ouvre = c.find('{', i + 1);
      if (groupe > i + 1 && ouvre < groupe) celluleLatex(c.substr(ouvre + 1, groupe - ouvre - 2), r);
      i = apresGroupeLatex(c, groupe) - 1;
    } else if (const std::string_view u = uniteSiunitx(nom); !u.empty()) {
      // siunitx's units: "\metre\per\second" m/s, "\newton\metre" N.m.
      const bool puissance = nom == "squared" || nom == "cubed";
      if (u != "/" && !puissance && r.size() > debut && uniteAvant) r += '.';
      r += u;
      uniteAvant = !prefixeSiunitx(nom) && u != "/";
      continue;
    } else if (const char32_t car = CaractereDeCommande(nom)) {
      r += utf8::encode(car);
    }
    // Any other command (\textbf, \mathrm, \text, \emph...) leaves its text.
  }
  std::size_t d = debut;
  while (d < r.size() && (r[d] == ' ' || r[d] == '\t')) ++d;
  r.erase(debut, d - debut);
  while (r.size() > debut && (r.back() == ' ' || r.back() == '\t')) r.pop_back();
}

}  // namespace

void NomsEntreBlancs(std::string_view ligne, std::vector<std::string>& noms, std::vector<std::string>& unites,
                     std::size_t maximum) {
  noms.clear();
  unites.clear();
  // Names hold no double quote (a spreadsheet quotes its text cells).
  std::u32string u = utf8::decode(ligne);
  std::erase(u, U'"');
  const std::size_t n = u.size();
  std::size_t pos = 0;
  // An accented letter belongs to its name ("Température"), which every
  // reader then names without the accent.
  const auto lettre = [](char32_t c) { return isLettre(c) || LettreSansAccent(c) != 0; };
  const auto carNom = [](char32_t c) { return isCarNom(c) || LettreSansAccent(c) != 0; };
  // Read once at least: a heading of one letter ("m") names one column.
  for (bool premier = true; n > 0 && (premier || pos < n - 1) && noms.size() < maximum; premier = false) {
    while (pos < n - 1 && !lettre(u[pos])) ++pos;
    const std::size_t debut = pos;
    while (pos < n && carNom(u[pos])) ++pos;
    if (pos == debut) break;
    std::u32string nom = u.substr(debut, std::min<std::size_t>(pos - debut, 32));
    std::u32string reste = u.substr(pos);
    bool ferme = false;
    if (!reste.empty() && reste[0] == U'/') {
      reste[0] = U'(';
      reste += U')';
      ferme = true;
    }
    if (auto p = reste.find(U'['); p != std::u32string::npos) reste[p] = U'(';
    if (auto p = reste.find(U']'); p != std::u32string::npos) reste[p] = U')';
    std::u32string unite;
    const std::size_t p1 = reste.find(U'(');
    const std::size_t p2 = p1 == std::u32string::npos ? p1 : reste.find(U')', p1);
    if (p1 != std::u32string::npos && p1 <= 1 && p2 != std::u32string::npos) {
      unite = reste.substr(p1 + 1, p2 - p1 - 1);
      std::size_t lus = p2 + 1;
      if (ferme && p2 + 1 == reste.size()) lus = reste.size() - 1;  // the added ')'
      pos = std::min(n, pos + lus);
    }
    noms.push_back(utf8::encode(nom));
    unites.push_back(utf8::encode(unite));
  }
}

std::size_t SansMarqueCommentaire(char* texte, std::size_t taille) {
  if (!LigneCommentaire(std::string_view(texte, taille))) return taille;
  std::size_t k = 1;
  while (k < taille && (texte[k] == ' ' || texte[k] == '\t')) ++k;
  std::memmove(texte, texte + k, taille - k);
  return taille - k;
}

std::size_t LigneLatex(char* texte, std::size_t taille) {
  const std::string_view l(texte, taille);
  std::size_t i = 0;
  while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
  const std::size_t apres = apresReglesLatex(l, i);
  std::string_view s = l.substr(apres);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (apres > i && s.empty()) return 0;  // rules alone
  // The rows: each ended by "\\", what follows it (a space "[2pt]", rules)
  // none of the table's; the cells' '&' not escaped ("\&"), with a blank
  // beside one.
  std::string_view rangees[8];
  std::size_t nombre = 0, debut = 0;
  bool perluete = false, blanc = false;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '\\') {
      // A row's end: "\\" at the end, or before a blank, a space "[2pt]"
      // or a rule (a path's "\\serveur" is none).
      if (k + 1 < s.size() && s[k + 1] == '\\' &&
          (k + 2 == s.size() || s[k + 2] == ' ' || s[k + 2] == '\t' || s[k + 2] == '[' || s[k + 2] == '\\')) {
        // More rows than a line of a table holds: none of a table's.
        if (nombre == std::size(rangees)) return taille;
        rangees[nombre++] = s.substr(debut, k - debut);
        std::size_t suite = k + 2;
        if (suite < s.size() && s[suite] == '[') {
          const std::size_t f = s.find(']', suite);
          suite = f == std::string_view::npos ? s.size() : f + 1;
        }
        debut = apresReglesLatex(s, suite);
        k = debut - 1;
        continue;
      }
      ++k;
      continue;
    }
    if (s[k] == '&') {
      perluete = true;
      blanc = blanc || (k > 0 && s[k - 1] == ' ') || (k + 1 < s.size() && s[k + 1] == ' ');
    }
  }
  const std::string_view reste = s.substr(std::min(debut, s.size()));
  if (nombre == 0) {
    if (!perluete && !s.empty() && s[0] == '\\') {
      const std::string_view nom = commandeLatex(s, 0);
      // A caption is the table's title: its text.
      if (nom == "caption") {
        std::size_t g = 1 + nom.size();
        while (g < s.size() && s[g] == ' ') ++g;
        if (g < s.size() && s[g] == '[') g = std::min(s.size(), s.find(']', g) + 1);
        const std::size_t f = apresGroupeLatex(s, g);
        std::string r;
        if (f > g) celluleLatex(s.substr(g + 1, f - g - 2), r);
        if (r.size() > taille) return taille;
        std::memcpy(texte, r.data(), r.size());
        return r.size();
      }
      if (cadreLatex(nom)) return 0;
    }
    // The last row without its end, its cells between " & " (a table's
    // line of ';', tabs or quotes is none).
    if (!perluete || !blanc || s.find_first_of(";\t\"") != std::string_view::npos) return taille;
    rangees[nombre++] = s;
  } else if (!reste.empty() && reste[0] != '%' && !(reste[0] == '\\' && cadreLatex(commandeLatex(reste, 0)))) {
    // A last row after the others, without its end.
    if (nombre == std::size(rangees)) return taille;
    rangees[nombre++] = reste;
  }
  // The rows one per line, each row's cells between tabs.
  std::string r;
  r.reserve(s.size() + 1);
  bool premiere = true;
  for (std::size_t n = 0; n < nombre; ++n) {
    const std::string_view rangee = rangees[n];
    if (nombre > 1 && rangee.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!premiere) r += '\n';
    premiere = false;
    if (groupesLatex(rangee)) {
      // Headings over groups of columns ("\multicolumn{3}{c}{Mesures}"):
      // a title over the names, its texts between blanks.
      for (std::size_t d = 0, k = 0;; ++k) {
        if (k < rangee.size() && rangee[k] == '\\') {
          ++k;
          continue;
        }
        if (k < rangee.size() && rangee[k] != '&') continue;
        if (d > 0) r += ' ';
        celluleLatex(rangee.substr(d, std::min(k, rangee.size()) - d), r);
        if (k >= rangee.size()) break;
        d = k + 1;
      }
      continue;
    }
    int cellules = 0;
    for (std::size_t d = 0, k = 0;; ++k) {
      if (k < rangee.size() && rangee[k] == '\\') {
        ++k;
        continue;
      }
      if (k < rangee.size() && rangee[k] != '&') continue;
      if (cellules++) r += '\t';
      celluleLatex(rangee.substr(d, std::min(k, rangee.size()) - d), r);
      if (k >= rangee.size()) break;
      d = k + 1;
    }
    if (cellules == 1) r += '\t';
  }
  if (r.size() > taille) return taille;
  std::memcpy(texte, r.data(), r.size());
  return r.size();
}

namespace {

// A unit as written, the unit words of instruments' exports read as units.
std::string uniteDuMot(std::string_view u) {
  static const struct {
    std::string_view mot, unite;
  } mots[] = {{"Second", "s"}, {"second", "s"},  {"Volt", "V"},       {"Volts", "V"},     {"Volt\u00B2", "V2"},
              {"Ampere", "A"}, {"Amperes", "A"}, {"Ampere\u00B2", "A2"}, {"degrees", "\u00B0"}, {"deg", "\u00B0"}, {"degC", "\u00B0C"},
              {"undefined", ""}, {"au", "ua"},    {"au/d", "ua/j"},    {"n", "N"}};
  std::string unite(u);
  for (const auto& m : mots)
    if (u == m.mot) unite.assign(m.unite);
  // "Â°": a degree sign of UTF-8 read as Windows-1252.
  if (const std::size_t a = unite.find("\u00C2\u00B0"); a != std::string::npos) unite.erase(a, 2);
  return unite;
}

}  // namespace

bool LitTitreColonne(std::string_view titre, std::string& nom, std::string& unite) {
  std::string_view t = rogne(titre);
  // A comment's mark before a heading (numpy's "# t").
  if (t.size() > 2 && t[0] == '#' && (t[1] == ' ' || t[1] == '\t')) t = rogne(t.substr(1));
  nom.assign(t);
  unite.clear();
  std::string_view n, u;
  const std::size_t ouvre = t.find_first_of("([");
  // "name en unit", its unit one word, a comment in brackets after it
  // ("y en mV (voie 2)").
  for (const std::string_view mot : {" en ", " in "}) {
    const std::size_t p = t.find(mot);
    if (p == std::string_view::npos || p == 0 || p > ouvre) continue;
    std::string_view reste = rogne(t.substr(p + mot.size()));
    const std::size_t blanc = reste.find_first_of(" \t");
    if (blanc != std::string_view::npos && rogne(reste.substr(blanc)).find_first_of("([") != 0) continue;
    reste = reste.substr(0, blanc);
    if (reste.empty()) continue;
    n = t.substr(0, p);
    u = reste;
    break;
  }
  // A function's argument right after its name ("ln(k)") is no unit.
  const bool argument = ouvre != std::string_view::npos && ouvre >= 1 && t[ouvre] == '(' &&
                        t[ouvre - 1] != ' ' && motDesFormules(std::string(t.substr(0, ouvre)));
  if (u.empty() && ouvre != std::string_view::npos && ouvre >= 1 && !argument) {
    const std::size_t ferme = t.find(t[ouvre] == '(' ? ')' : ']', ouvre + 1);
    if (ferme != std::string_view::npos && ferme > ouvre + 1) {
      n = t.substr(0, ouvre);
      u = t.substr(ouvre + 1, ferme - ouvre - 1);
    }
  }
  n = rogne(n);
  u = rogne(u);
  if (u.empty() || n.empty() || u == "max") {
    if (!n.empty()) nom.assign(n);
    return false;
  }
  nom.assign(n);
  unite = uniteDuMot(u);
  return true;
}

void DecoupeEntreBlancs(std::string_view ligne, std::vector<std::string_view>& mots) {
  mots.clear();
  for (std::size_t i = 0; i < ligne.size();) {
    while (i < ligne.size() && ligne[i] == ' ') ++i;
    if (i >= ligne.size()) break;
    const std::size_t fin = std::min(ligne.find(' ', i), ligne.size());
    mots.push_back(ligne.substr(i, fin - i));
    i = fin;
  }
}

namespace {

// The words of a line between blanks; none when the line holds a
// separator of cells, or a double quote.
std::vector<std::string_view> motsEntreBlancs(std::string_view l) {
  std::vector<std::string_view> mots;
  if (l.find_first_of(";,\t\"") == std::string_view::npos) DecoupeEntreBlancs(l, mots);
  return mots;
}

}  // namespace

bool LigneDUnitesSousLesNoms(std::string_view noms, std::string_view unites) {
  const std::vector<std::string_view> n = motsEntreBlancs(noms), u = motsEntreBlancs(unites);
  if (u.empty() || n.size() != u.size() || LigneDeValeurs(unites) || LigneDeValeurs(noms)) return false;
  for (const std::string_view nom : n) {
    // A name, its unit not beside it.
    if (nom.find_first_of("([") != std::string_view::npos || NomAlphaNum(nom).empty()) return false;
  }
  for (const std::string_view mot : u) {
    const std::string unite = UniteDeCellule(mot);
    if (unite.empty() || chiffreDecimal(static_cast<unsigned char>(unite[0]))) return false;
    Tunite lue;
    lue.setNomUnite(unite);
    if (!lue.Correct) return false;
  }
  return true;
}

bool NomsDesCellulesEntreBlancs(std::string_view noms, std::string_view rangee) {
  std::vector<std::string> n, u;
  NomsEntreBlancs(noms, n, u, 64);
  std::vector<std::string_view> cellules;
  DecoupeEntreBlancs(rangee, cellules);
  return n.size() <= 1 || (n.size() <= cellules.size() && n.size() + 1 >= cellules.size());
}

bool PremiereColonneSansNom(std::string_view noms, std::string_view rangee) {
  if (noms.empty() || noms[0] != ' ') return false;
  std::vector<std::string> n, u;
  NomsEntreBlancs(noms, n, u, 64);
  std::vector<std::string_view> cellules;
  DecoupeEntreBlancs(rangee, cellules);
  return !n.empty() && n.size() + 1 == cellules.size();
}

bool CelluleDeLHorloge(std::string_view cellule) {
  return cellule.find("_Time") != std::string_view::npos && cellule.find('1') != std::string_view::npos;
}

void NommeColonneDeLHorloge(std::vector<std::string>& noms, const std::vector<std::string>& unites) {
  if (std::find(noms.begin(), noms.end(), "t") != noms.end()) return;
  for (std::size_t c = 0; c < noms.size() && c < unites.size(); ++c)
    if (CelluleDeLHorloge(unites[c])) {
      noms[c] = "t";
      return;
    }
}

std::string UniteDeCellule(std::string_view cellule) {
  if (CelluleDeLHorloge(cellule)) return "s";
  std::string_view u = rogne(cellule);
  if (u.size() >= 2 && ((u.front() == '(' && u.back() == ')') || (u.front() == '[' && u.back() == ']')))
    u = rogne(u.substr(1, u.size() - 2));
  return uniteDuMot(u);
}
