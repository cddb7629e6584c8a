// Ephemerides of the IMCCE services (a text listing with its "$$SOE" data
// marker, or the comma-separated Miriade form): one page with a quantity per
// useful column, the dates as a text quantity and a polar graph of the
// distance against the longitude or right ascension.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "docfiles/cellules.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/fichiertexte.h"
#include "numeric/reels.h"
#include "numeric/caracteres.h"

namespace {

// voies has one slot more than this, so a column number from 1 to 25 indexes it directly. Both
// header forms must keep to the limit: the listing skips larger numbers and the Miriade form caps
// its count.
constexpr int MaxColonnesEph = 25;
// Reading stops at this many data rows; the rows after it are left out of the page.
constexpr int MaxLignesEph = 10001;

// One column of the table, filled in three passes: name and unit from the header, Utile and Signif
// from the column rules, then one text in Valeur per data row. An empty text means no value and
// becomes NaN in the page.
struct TvoieEph {
  std::string Nom, Unite, Signif;
  bool Utile = false;
  bool Angulaire = false;
  std::vector<std::string> Valeur;
};

bool contient(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }

// Items of a line split at sep; an item that starts with a double quote
// keeps its separators up to the closing quote (a quote inside an item, the
// seconds of 10°30'00", opens nothing); empty items dropped.
std::vector<std::string> items(std::string_view l, char sep) {
  std::vector<std::string> r;
  std::string courant;
  bool guillemets = false;
  for (char c : l) {
    // The quotes stay in the item. With ',' as separator, "a,b",c gives two items, the first still
    // with its quotes. A quote that is not closed carries the rest of the line into one item.
    if (c == '"' && (guillemets || courant.empty())) guillemets = !guillemets;
    if (c == sep && !guillemets) {
      if (!courant.empty()) r.push_back(courant);
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (!courant.empty()) r.push_back(courant);
  return r;
}

// Name and unit of a column text: the unit between "(" and ")".
void nomEtUnite(const std::string& texte, TvoieEph& v) {
  const std::size_t p1 = texte.find('('), p2 = texte.find(')');
  // The test p2 > p1 keeps the length given to substr from wrapping round when ")" comes first.
  // "Distance (au)" gives the name "Distance" and the unit "au"; without a proper pair the whole
  // text is the name and the unit is empty.
  if (p1 != std::string::npos && p2 != std::string::npos && p2 > p1) {
    v.Unite = texte.substr(p1 + 1, p2 - p1 - 1);
    v.Nom = RogneBlancs(std::string_view(texte).substr(0, p1));
  } else {
    v.Nom = RogneBlancs(texte);
    v.Unite.clear();
  }
}

// An integer, or EConvertError: callers get no default value, so a malformed header number, month
// or hour gives up the whole import.
int entier(std::string_view t) {
  int v = 0;
  if (!TexteEntier(t, v))
    throw EConvertError("'" + std::string(RogneBlancs(t)) + "' n'est pas une valeur entière correcte");
  return v;
}

// h:m:s as a fraction of a day (hours beyond 23 allowed).
double fractionJour(const std::string& texte) {
  std::vector<std::string> p;
  std::size_t d = 0;
  // The loop goes one step past the end so that the last part, which no ':' follows, is stored
  // too.
  for (std::size_t i = 0; i <= texte.size(); ++i)
    if (i == texte.size() || texte[i] == ':') {
      p.push_back(texte.substr(d, i - d));
      d = i + 1;
    }
  if (p.size() != 3) throw EConvertError("'" + texte + "' n'est pas une heure correcte");
  const double s = StrToReel(p[2]);
  if (std::isnan(s)) throw EConvertError("'" + texte + "' n'est pas une heure correcte");
  // "12:30:00" gives (43200 + 1800) / 86400, about 0.5208. Hours are not bounded, which lets the
  // same sum serve for durations.
  return (entier(p[0]) * 3600.0 + entier(p[1]) * 60.0 + s) / 86400.0;
}

// Time text: from the first '.' dropped, blanks become ':', "0:" put in front
// when fewer than two ':' result.
std::string texteHeure(std::string s) {
  if (auto p = s.find('.'); p != std::string::npos) s.erase(p);
  s = std::string(RogneBlancs(s));
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The second of two blanks pads a one-digit number: "10  5 30" becomes "10:05:30". The test
    // looks at s and not at r, where the blank before has already become ':'.
    if (s[i] == ' ') r += (i > 0 && s[i - 1] == ' ') ? '0' : ':';
    else r += s[i];
  }
  // fractionJour wants exactly three parts: "10:30" is taken as minutes and seconds and becomes
  // "0:10:30".
  if (std::count(r.begin(), r.end(), ':') < 2) r = "0:" + r;
  return r;
}

// An angle of the listing in degrees, read as a table's cell in degrees
// is read (LitAngle: 10°30'36", +10 30 00.0, 12.25): false when it is none.
bool texteAngle(const std::string& s, double& v) {
  return LitCelluleTableau(RogneBlancs(s), v, true) == TgenreValeur::nombre;
}

// yyyy-mm-dd as days since 30 December 1899.
double joursIso(const std::string& date) {
  const auto p = items(date, '-');
  if (p.size() != 3) throw EConvertError("'" + date + "' n'est pas une date correcte");
  // The parts are turned round to day/month/year before the conversion: "2024-03-05" is read as
  // "05/03/2024".
  return StrToValeur(p[2] + "/" + p[1] + "/" + p[0], fDate);
}

// The date as shown to the user: "2024-03-05" becomes "05 mars 2024". Unlike joursIso, it returns
// a date without three parts, or with a month outside 1 to 12, as it came; a month that is not a
// number still raises through entier.
std::string texteDate(const std::string& date) {
  static constexpr std::array<const char*, 12> mois = {
      "janv.", "févr.", "mars", "avr.", "mai", "juin",
      "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  const auto p = items(date, '-');
  if (p.size() != 3) return date;
  const int m = entier(p[1]);
  if (m < 1 || m > 12) return date;
  return p[2] + " " + mois[static_cast<std::size_t>(m - 1)] + " " + p[0];
}

}  // namespace

void CorrigeUTF8(std::string& ligne) {
  // UTF-8 read as Windows-1252 back to its characters, and the prime and
  // double prime as the apostrophe and the double quote that the angles use.
  static const std::array<std::pair<std::string_view, std::string_view>, 9> remplace = {{
      {"\u00C3\u00A8", "\u00E8"},
      {"\u00C3\u00A9", "\u00E9"},
      {"\u00E2\u20AC\u201C", "-"},
      {"\u00C3\u2030", "\u00C9"},
      {"\u00C2\u00B0", "\u00B0"},
      {"\u00E2\u20AC\u00B2", "'"},
      {"\u00E2\u20AC\u00B3", "\""},
      {"\u2032", "'"},
      {"\u2033", "\""},
  }};
  // Linear in the line: each byte is added to the result, and a mark the
  // result then ends with is replaced (a replacement may complete another
  // mark before it, as a doubly repaired "Â°").
  auto debutMarque = [](unsigned char c) { return c == 0xC3 || c == 0xC2 || c == 0xE2; };
  // Quick way out for plain lines. Every mark of the table starts, in UTF-8, with one of these
  // bytes; a mark added with another first byte would need it listed here, or lines holding only
  // that mark would be left alone.
  if (std::none_of(ligne.begin(), ligne.end(), [&](char c) { return debutMarque(static_cast<unsigned char>(c)); }))
    return;
  std::string r;
  r.reserve(ligne.size());
  for (char c : ligne) {
    r += c;
    // After a replacement the table is tried again on the new end of r. This stops because each
    // replacement is shorter than its mark; an entry that kept or increased the length could loop
    // for ever.
    for (bool encore = true; encore;) {
      encore = false;
      for (const auto& [de, vers] : remplace)
        if (r.size() >= de.size() && std::string_view(r).substr(r.size() - de.size()) == de) {
          r.resize(r.size() - de.size());
          r += vers;
          encore = true;
          break;
        }
    }
  }
  ligne = std::move(r);
}

// Recognises a listing by at least five hits of the marks within its first eight lines. A mark
// counts once for each line that holds it, so one word found on several lines counts several
// times.
bool EstFichierEphemerides(const TlignesTableau& lignes, bool& miriade) {
  static constexpr std::array<const char*, 13> marques = {
      "\u00C9ph\u00E9m\u00E9rides", "H\u00E9liocentre", "Corps du syst\u00E8me solaire",
      "Syst\u00E8me de coordonn\u00E9es", "Sph\u00E9riques", "\u00C9poque", "Astrom\u00E9trique",
      "Colonnes", "Planetary_Theory", "targetType", "Miriade", "Time_Scale", "Coordinates"};
  miriade = false;
  int compte = 0;
  for (std::size_t i = 0; i < lignes.size() && i < 8 && compte <= 4; ++i) {
    // The repair is made on a copy: the accented marks can only match repaired text, and the
    // caller's lines must stay as they are.
    std::string l(lignes[i]);
    CorrigeUTF8(l);
    for (const char* m : marques)
      if (contient(l, m)) ++compte;
    if (contient(l, "Miriade")) miriade = true;
  }
  return compte > 4;
}

// Works in stages: header, column rules, data rows, then the quantities, page and graph. An
// EConvertError from a header number, date or hour is not caught here, but those are all parsed
// before the first memo line or quantity is added to the document.
bool TFormDDE::ImporteEphemeride(bool Miriade) {
  if (donnees.size() < 2) return false;
  // Done before any test, since the header words and the Greek column names are compared in their
  // repaired form.
  donnees.transforme(CorrigeUTF8);
  std::array<TvoieEph, MaxColonnesEph + 1> voies;  // 1..25
  int nbreColonnes = 0;
  std::string commentaire;
  bool helio = true;
  bool ecliptique = true;
  // Columns drawn when no rule below chooses others: the second as abscissa and the third as
  // ordinate.
  int abscisse = 2, ordonnee = 3;
  std::size_t i = 0;
  bool entete = false;
  if (!Miriade) {
    for (; i < donnees.size(); ++i) {
      const std::string l(donnees[i]);
      if (contient(l, "Options") || contient(l, "Colonnes")) continue;
      if (contient(l, "$$SOE")) {
        // i is left on the first data row, where the row loop takes over; both header forms keep
        // to this.
        ++i;
        entete = true;
        break;
      }
      if (contient(l, "Corps")) {
        const auto it = items(l, ' ');
        // Takes the item after the first one that holds a ':', so "Corps : Mars" adds "Mars". The
        // bound k + 1 ensures that there is one.
        for (std::size_t k = 0; k + 1 < it.size(); ++k)
          if (contient(it[k], ":")) {
            commentaire += it[k + 1];
            break;
          }
      } else if (contient(l, "coordonn")) {
        // The word is searched without its first letters, so the match depends on neither the
        // capital nor the accent.
        helio = contient(l, "liocentre");
        commentaire += " : " + l;
      } else if (l.size() >= 2 && l[0] >= '0' && l[0] <= '9') {
        const std::size_t deux = l.find(':');
        const int n = entier(std::string_view(l).substr(0, deux));
        // Keeps n inside voies before it is used as an index.
        if (n < 1 || n > MaxColonnesEph) continue;
        // The highest number seen, not the number of header lines. A number missing between keeps
        // an empty name, which no rule matches, so its column still holds its place in the rows
        // but gives no quantity.
        nbreColonnes = std::max(nbreColonnes, n);
        // The name is taken from the fourth character on: "12: Longitude (deg)" gives "Longitude"
        // and "deg" for column 12.
        nomEtUnite(std::string(RogneBlancs(l.size() > 3 ? std::string_view(l).substr(3) : std::string_view())),
                   voies[static_cast<std::size_t>(n)]);
      }
    }
  } else {
    for (; i < donnees.size(); ++i) {
      const std::string l(donnees[i]);
      // Read without its comment's mark, as every table's line ("Nb rows").
      if (contient(l, "Nb rows")) {
        // The column names are on the line after "Nb rows", and the data follow them. If the file
        // ends here, entete stays false and the import is refused below.
        ++i;
        if (i >= donnees.size()) break;
        const auto it = items(donnees[i], ',');
        // The first item is not a column and is left out, as it is in each data row, so that names
        // and values stay aligned. An empty line of names gives -1: the column loops then do
        // nothing and the final check refuses the table.
        nbreColonnes = std::min<int>(static_cast<int>(it.size()) - 1, MaxColonnesEph);
        for (int k = 1; k <= nbreColonnes; ++k) nomEtUnite(std::string(RogneBlancs(it[static_cast<std::size_t>(k)])), voies[static_cast<std::size_t>(k)]);
        ++i;
        entete = true;
        break;
      }
      const auto it = items(l, ',');
      for (std::size_t k = 1; k < it.size(); ++k) {
        if (contient(it[k], "targetName")) commentaire += it[k];
        if (contient(it[k], "frameCentre")) {
          // The item names the property, but its value is looked for in the whole line, since it
          // may stand in another item.
          helio = contient(l, "liocent");
          commentaire += helio ? " ; h\u00E9liocentrique" : " ; g\u00E9ocentrique";
        }
        if (contient(it[k], "Coordinate")) {
          ecliptique = contient(l, "clipt");
          commentaire += ecliptique ? " ; \u00E9cliptique" : " ; \u00E9quatorial";
        }
      }
    }
  }
  // Without the start of the data nothing can be read. This is the one refusal here that sets
  // erreurLecture itself.
  if (!entete) {
    erreurLecture = messageImpossibleDecoder;
    return false;
  }
  // Column rules.
  for (int k = 1; k <= nbreColonnes; ++k) {
    TvoieEph& v = voies[static_cast<std::size_t>(k)];
    // Units are put in the document's form first, because a rule given a null unit keeps the one
    // found here.
    if (v.Unite == "deg") v.Unite = "\u00B0";
    else if (v.Unite == "au") v.Unite = "ua";
    else if (v.Unite == "undefined") v.Unite.clear();
    // A column is dropped unless a rule accepts it: the names listed next, and any name no rule
    // knows, give no quantity.
    v.Utile = false;
    // Only ASCII letters are raised, so Greek names are compared through v.Nom. So are "h" and
    // "H", height and hour angle, which U would confuse.
    const std::string U = majusculeAscii(v.Nom);
    if (U == "DIST-DOT" || U == "TT" || U == "VR" || U == "RV" || U == "TSL" || U == "TT - UTC" ||
        contient(v.Nom, "\u0394"))
      continue;
    // Accepts the column; a null name or unit leaves the one read from the header.
    auto regle = [&](const char* nom, const char* unite, const std::string& signif) {
      if (nom) v.Nom = nom;
      if (unite) v.Unite = unite;
      v.Signif = signif;
      v.Utile = true;
    };
    // The row loop finds the date column by its new name "t", as it finds the angles by their
    // Greek letters. A name changed in these rules must be changed there too.
    if (U == "DATE") regle("t", "jour", "dur\u00E9e en jours depuis le premier point");
    else if (U == "DG" || U == "DGEO") regle(nullptr, nullptr, "Distance g\u00E9ocentrique");
    else if (U == "DH" || U == "DHELIO") regle(nullptr, nullptr, "Distance h\u00E9liocentrique");
    else if (U == "DOBS") {
      regle("d", nullptr, "Distance entre le centre de l\u2019astre et l\u2019observateur");
      // When several columns qualify as ordinate, the last one wins; the abscissa is chosen in the
      // same way.
      ordonnee = k;
    } else if (U == "X" || U == "Y" || U == "Z" || U == "PX" || U == "PY" || U == "PZ") {
      const char c = U.back();
      regle(c == 'X' ? "x" : c == 'Y' ? "y" : "z", nullptr, "position cart\u00E9sienne");
      v.Angulaire = false;
    } else if (U.rfind("ELONG", 0) == 0)
      regle("Elong", nullptr, "Elongation (angle entre les directions Terre/corps et Terre/Soleil)");
    else if (U.rfind("LONG", 0) == 0 || v.Nom == "\u03BB") {
      regle("\u03BB", "\u00B0", "Longitude");
      v.Angulaire = true;
      abscisse = k;
    } else if (U == "UTC")
      regle(nullptr, "jour", "Temps universel coordonn\u00E9 (heure en fraction de jour)");
    else if (U == "T-L")
      regle("TL", "jour", "Temps mis par la lumi\u00E8re pour parcourir la distance s\u00E9parant l\u2019astre de l\u2019observateur");
    else if (v.Nom == "h") regle(nullptr, "\u00B0", "Hauteur compt\u00E9 de 0 \u00E0 90\u00B0 \u00E0 partir de l'horizon");
    else if (v.Nom == "H") regle(nullptr, nullptr, "Angle horaire");
    else if (U == "AZ") regle(nullptr, "\u00B0", "azimut compt\u00E9 de 0 \u00E0 360\u00B0 \u00E0 partir du nord");
    else if (U.rfind("LAT", 0) == 0 || v.Nom == "\u03B2") {
      regle("\u03B2", "\u00B0", "Latitude");
      v.Angulaire = true;
    } else if (U == "PHASE") regle(nullptr, "\u00B0", "angle de phase en degr\u00E9");
    else if (U == "DEC" || v.Nom == "\u03B4") {
      regle("\u03B4", "\u00B0", "D\u00E9clinaison");
      v.Angulaire = true;
    } else if (U == "RA" || v.Nom == "\u03B1") {
      regle("\u03B1", "\u00B0", "ascension droite");
      v.Angulaire = true;
      abscisse = k;
    } else if (U == "MV" || U == "VMAG") regle("Vmag", nullptr, "magnitude visuelle apparente");
    else if (U == "DISTANCE") {
      regle("r", nullptr, helio ? "distance au soleil en unit\u00E9 astronomique"
                                : "distance \u00E0 la terre en unit\u00E9 astronomique");
      ordonnee = k;
    }
  }
  // Data rows.
  std::vector<std::string> dates, heures;
  int lignes = 0;
  // NaN until a first date is read, which then becomes the origin of the times.
  double t0 = NaN;
  // Kept from row to row: a date item without 'T' takes the date and hour of the last item that
  // had one.
  std::string dateCourante, heureCourante;
  long long anglesIllisibles = 0;  // read without a value, the user told
  std::string premierIllisible;
  // A line of 16 characters or fewer ends the table, which is how a short closing mark or an empty
  // line stops the reading.
  for (; i < donnees.size() && donnees[i].size() > 16 && lignes < MaxLignesEph; ++i, ++lignes) {
    std::vector<std::string> it = items(donnees[i], Miriade ? ',' : ' ');
    // Drops the item that the header count left out, so that column k is item k - 1 in both forms.
    if (Miriade && !it.empty()) it.erase(it.begin());
    // Every column gets its empty cell before anything is read. A row or cell skipped later then
    // leaves a gap, and row j stays the same row in all the columns and in dates.
    for (int k = 1; k <= nbreColonnes; ++k) voies[static_cast<std::size_t>(k)].Valeur.emplace_back();
    dates.emplace_back();
    heures.emplace_back();
    // The first character of the first real column: after the first comma in the Miriade form, at
    // the start of the line in the other.
    const char premier = donnees[i][Miriade ? donnees[i].find(',') + 1 : 0];
    // A row that does not begin with a digit or a blank still counts in lignes and gives a row
    // without values.
    if (!(premier == ' ' || (premier >= '0' && premier <= '9'))) continue;
    for (int k = 1; k <= nbreColonnes; ++k) {
      TvoieEph& v = voies[static_cast<std::size_t>(k)];
      // A row shorter than the header leaves its last columns empty.
      if (static_cast<std::size_t>(k - 1) >= it.size()) break;
      const std::string item(RogneBlancs(it[static_cast<std::size_t>(k - 1)]));
      std::string& cible = v.Valeur.back();
      if (v.Nom == "t" && v.Utile) {
        if (auto p = item.find('T'); p != std::string::npos) {
          // "2024-03-05T12:30:00.00" gives the date "2024-03-05" and the hour "12:30:00", the
          // fraction of a second being cut.
          dateCourante = item.substr(0, p);
          heureCourante = item.substr(p + 1);
          if (auto q = heureCourante.find('.'); q != std::string::npos) heureCourante.erase(q);
        }
        if (dateCourante.empty()) continue;
        const double t = joursIso(dateCourante) + fractionJour(texteHeure(heureCourante));
        // The first dated row gives 0; a row at the same hour on the next day gives 1.
        if (std::isnan(t0)) t0 = t;
        char tampon[40];
        // to_chars without a precision writes the shortest text that reads back as the same
        // double, with a '.' whatever the locale, so passing through text loses nothing.
        auto r = std::to_chars(tampon, tampon + sizeof tampon, t - t0);
        cible.assign(tampon, r.ptr);
        dates.back() = texteDate(dateCourante);
        heures.back() = heureCourante;
      } else if (v.Nom == "UTC" && v.Utile) {
        heures.back() = texteHeure(item);
        char tampon[40];
        auto r = std::to_chars(tampon, tampon + sizeof tampon, fractionJour(heures.back()));
        cible.assign(tampon, r.ptr);
      } else if (v.Utile && (v.Nom == "\u03BB" || v.Nom == "\u03B2" || v.Nom == "\u03B4")) {
        double angle;
        if (!texteAngle(item, angle)) {
          // The cell stays empty and becomes NaN. Only the first such text is kept, as the example
          // shown to the user with the count.
          if (anglesIllisibles++ == 0) premierIllisible = item;
          continue;
        }
        char tampon[40];
        auto r = std::to_chars(tampon, tampon + sizeof tampon, angle);
        cible.assign(tampon, r.ptr);
      } else if (v.Utile && v.Nom == "\u03B1") {
        char tampon[40];
        // Right ascension comes in hours, a full turn being 24 h: "06:00:00" is 0.25 of a day,
        // hence 90 degrees.
        auto r = std::to_chars(tampon, tampon + sizeof tampon, fractionJour(texteHeure(item)) * 360);
        cible.assign(tampon, r.ptr);
      } else if (v.Utile) {
        // Kept as text here; StrToReel converts it when the page is filled.
        cible = item;
      }
    }
  }
  // At least two columns and three rows are needed. The check stands before the first change to
  // the document, so a refused table leaves no memo line or quantity behind.
  if (nbreColonnes < 2 || lignes <= 2) return false;
  SignaleCellulesIllisibles(anglesIllisibles, premierIllisible);

  AjouteLigneMemo("'Donn\u00E9es de l'institut de m\u00E9canique c\u00E9leste et de calcul des \u00E9ph\u00E9m\u00E9rides (IMCCE)");
  AjouteLigneMemo("'" + commentaire);
  std::array<int, MaxColonnesEph + 1> index;
  // Columns that give no quantity keep this invalid index, and the filling of the page passes over
  // them.
  index.fill(GrandeurInconnue);
  for (int k = 1; k <= nbreColonnes; ++k) {
    TvoieEph& v = voies[static_cast<std::size_t>(k)];
    if (!v.Utile || v.Nom.empty()) continue;
    const int q = AjouteExperimentale(v.Nom, Variable);
    index[static_cast<std::size_t>(k)] = q;
    if (!IndexGrandeurValide(q)) continue;
    grandeurs[static_cast<std::size_t>(q)]->setNomUnite(v.Unite);
    // The expression of an experimental quantity receives its meaning here, the text set by the
    // column rule.
    grandeurs[static_cast<std::size_t>(q)]->fonct.expression = v.Signif;
  }
  const int qDate = AjouteExperimentale("Date", Variable);
  if (IndexGrandeurValide(qDate)) {
    grandeurs[static_cast<std::size_t>(qDate)]->fonct.genreC = g_texte;
    grandeurs[static_cast<std::size_t>(qDate)]->fonct.expression = "Date sous forme de texte";
    ConstruitListes();
  }
  if (AjoutePage()) {
    RelieePageCourante();
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    p.CommentaireP = commentaire;
    // The number of rows is set before any value is stored; the loops below are bounded by
    // p.nmes() as well as by the length of the column read.
    p.setNmes(lignes);
    for (int k = 1; k <= nbreColonnes; ++k) {
      const int q = index[static_cast<std::size_t>(k)];
      if (!IndexGrandeurValide(q)) continue;
      const auto& val = voies[static_cast<std::size_t>(k)].Valeur;
      for (int j = 0; j < p.nmes() && j < static_cast<int>(val.size()); ++j)
        p.ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(j)] =
            val[static_cast<std::size_t>(j)].empty() ? NaN : StrToReel(val[static_cast<std::size_t>(j)]);
    }
    if (IndexGrandeurValide(qDate))
      for (int j = 0; j < p.nmes() && j < static_cast<int>(dates.size()); ++j)
        p.setTexteVar(qDate, j, dates[static_cast<std::size_t>(j)]);
  }
  // The graph settings are optional: without them the import still succeeds, with its page alone.
  if (fenetresDocument.grapheVariab) {
    TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
    // The name is read after the column rules, so it is the quantity's own name, for example the
    // Greek letter and not "Longitude".
    const std::string x = voies[static_cast<std::size_t>(abscisse)].Nom;
    g.coordonnee[1].nomX = x;
    g.coordonnee[1].nomY = voies[static_cast<std::size_t>(ordonnee)].Nom;
    // A second curve sets the text dates against the same abscissa.
    g.coordonnee[2].nomX = x;
    g.coordonnee[2].nomY = "Date";
    // Cleared first, so that no option of an earlier graph mixes with the polar, equal-scale
    // drawing.
    g.OptionGraphe.reset();
    g.OptionGraphe.set(OgPolaire);
    g.OptionGraphe.set(OgOrthonorme);
    fenetresDocument.grapheVariab->setConfigCharge(true);
  }
  return true;
}
