// Text tables made for the tests from a seed, with their truth: the
// separators, decimal marks, headings, encodings and shapes a teacher's
// tables come in (a logger's export, a spreadsheet's CSV, a column copied
// from a class sheet), and what each column must read as.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace generateur {

enum class Tgenre { nombre, entier, date, heure, dateHeure, texte };
enum class Tentete { unitesParentheses, ligneUnites, aucune };
enum class Tencodage { utf8, utf8Marque, utf16, cp1252 };

struct Tcolonne {
  std::string nom, unite;     // as the heading writes them (UTF-8)
  Tgenre genre = Tgenre::nombre;
  std::vector<double> valeurs;      // the numbers, days for dates and times
  std::vector<std::string> textes;  // the cells as written (UTF-8)
};

// What to make: every field left at its default is drawn from the seed.
struct Tforme {
  int colonnes = 0;    // 1..30
  int lignes = 0;      // rows of values
  char separateur = 0;  // ';' ',' '\t'
  char decimale = 0;    // '.' ','
  int entete = -1;      // Tentete
  int titre = -1;       // a title line above the heading
  int encodage = -1;    // Tencodage
  int blanche = -1;     // a blank line between the heading and the rows
  bool datesPermises = true;
  bool textesPermis = false;
  bool avecUnites = false;  // only names that have a unit
  bool entiers = false;     // whole numbers only
};

struct Ttableau {
  unsigned graine = 0;
  char separateur = ';', decimale = '.';
  Tentete entete = Tentete::unitesParentheses;
  Tencodage encodage = Tencodage::utf8;
  std::string titre;  // empty: none
  bool blanche = false;
  int lignes = 0;
  std::vector<Tcolonne> colonnes;
  std::string texte;   // the table as UTF-8 text (the clipboard's)
  std::string octets;  // the file's bytes in its encoding
  // A one-column table whose commas may as well separate two columns of
  // whole numbers (no unit in its heading): the program asks, and "Non"
  // is its truth.
  bool ambigu = false;
  std::string description() const {
    static const char* entetes[] = {"(unité)", "ligne d'unités", "sans en-tête"};
    static const char* encodages[] = {"UTF-8", "UTF-8 marqué", "UTF-16", "Windows-1252"};
    std::string s = "graine " + std::to_string(graine) + " : " + std::to_string(colonnes.size()) + " colonnes, " +
                    std::to_string(lignes) + " lignes, séparateur '" +
                    (separateur == '\t' ? std::string("tab") : std::string(1, separateur)) + "', décimale '" +
                    decimale + "', " + entetes[static_cast<int>(entete)] + ", " +
                    encodages[static_cast<int>(encodage)] + (titre.empty() ? "" : ", titre") +
                    (blanche ? ", ligne blanche" : "");
    return s;
  }
};

namespace detail {

// Days from 30 December 1899 of a civil date.
inline long jours(int a, int m, int j) {
  a -= m <= 2;
  const long era = (a >= 0 ? a : a - 399) / 400;
  const long yoe = a - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;
}

inline void civil(long z, int& a, int& m, int& j) {
  z += 719468 - 25569;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  j = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  a = static_cast<int>(yoe + era * 400 + (m <= 2));
}

inline std::string deuxChiffres(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

inline std::string ecritDate(long jour) {
  int a, m, j;
  civil(jour, a, m, j);
  return deuxChiffres(j) + "/" + deuxChiffres(m) + "/" + std::to_string(a);
}

inline std::string ecritHeure(int secondes) {
  return deuxChiffres(secondes / 3600) + ":" + deuxChiffres(secondes / 60 % 60) + ":" + deuxChiffres(secondes % 60);
}

// UTF-8 to Windows-1252 (the characters the generator writes).
inline std::string versCp1252(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      r += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F));
    } else {
      r += '?';
      while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  return r;
}

inline std::string versUtf16(const std::string& s) {
  std::string r = "\xFF\xFE";
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t u = c;
    int n = 1;
    if (c >= 0xF0) u = c & 0x07, n = 4;
    else if (c >= 0xE0) u = c & 0x0F, n = 3;
    else if (c >= 0xC0) u = c & 0x1F, n = 2;
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
      u = (u << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(n);
    r += static_cast<char>(u & 0xFF);
    r += static_cast<char>((u >> 8) & 0xFF);
  }
  return r;
}

}  // namespace detail

// The quantities a lesson's tables name, with their units; the others are
// c1, c2... (one letter names of the document would collide with these).
struct TnomUnite {
  const char* nom;
  const char* unite;
};
inline const std::vector<TnomUnite>& nomsCourants() {
  static const std::vector<TnomUnite> n = {
      {"t", "s"},      {"x", "m"},    {"y", "m"},         {"V", "mL"},   {"pH", ""},       {"\u03C3", "mS/cm"},
      {"T", "\u00B0C"}, {"m", "g"},    {"F", "N"},         {"U", "V"},    {"I", "mA"},      {"P", "hPa"},
      {"v", "m/s"},    {"E", "J"},    {"N", ""},          {"\u03B8", "\u00B0"}, {"A", ""},  {"R", "\u03A9"}};
  return n;
}

// The table of a seed, shaped by what forme fixes.
inline Ttableau Genere(unsigned graine, Tforme forme = {}) {
  std::mt19937 g(graine);
  const auto tire = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  Ttableau t;
  t.graine = graine;
  static const char separateurs[] = {';', ',', '\t'};
  t.separateur = forme.separateur ? forme.separateur : separateurs[tire(0, 2)];
  t.decimale = forme.decimale ? forme.decimale : (tire(0, 1) ? ',' : '.');
  if (t.separateur == ',') t.decimale = '.';  // a comma table writes its decimals with a point
  t.entete = static_cast<Tentete>(forme.entete >= 0 ? forme.entete : tire(0, 5) < 3 ? 0 : tire(1, 2));
  t.encodage = static_cast<Tencodage>(forme.encodage >= 0 ? forme.encodage : tire(0, 3));
  if ((forme.titre >= 0 ? forme.titre : tire(0, 3) == 0) != 0) t.titre = "Mesures du " + std::to_string(tire(1, 28)) + " mai";
  t.blanche = (forme.blanche >= 0 ? forme.blanche : tire(0, 4) == 0) != 0;
  const int n = forme.colonnes > 0 ? forme.colonnes : (tire(0, 3) == 0 ? tire(1, 30) : tire(1, 5));
  t.lignes = forme.lignes > 0 ? forme.lignes : (tire(0, 4) == 0 ? 1 : tire(2, 40));
  // Without a heading no text nor date column (nothing would name it).
  std::vector<TnomUnite> noms;
  for (const TnomUnite& nu : nomsCourants()) {
    // Windows-1252 holds no Greek letter.
    const std::string tout = std::string(nu.nom) + nu.unite;
    if ((t.encodage != Tencodage::cp1252 || tout.find_first_of("\xCE\xCF") == std::string::npos) &&
        (!forme.avecUnites || *nu.unite))
      noms.push_back(nu);
  }
  std::shuffle(noms.begin(), noms.end(), g);
  const long premierJour = detail::jours(2026, tire(1, 12), tire(1, 28));
  bool dateOuHeure = false;
  for (int c = 0; c < n; ++c) {
    Tcolonne col;
    if (c < static_cast<int>(noms.size())) {
      col.nom = noms[static_cast<std::size_t>(c)].nom;
      col.unite = noms[static_cast<std::size_t>(c)].unite;
    } else {
      col.nom = "c" + std::to_string(c + 1);
    }
    const int genre = tire(0, 9);
    if (forme.datesPermises && t.entete != Tentete::aucune && c > 0 && genre == 0 && !dateOuHeure) {
      // One date or one time column at most: a table with both is a
      // logger's, read by its own rules.
      col.genre = tire(0, 1) ? Tgenre::date : Tgenre::heure;
      dateOuHeure = true;
    } else if (forme.datesPermises && t.entete != Tentete::aucune && c > 0 && genre == 1) {
      col.genre = Tgenre::dateHeure;
    } else if (forme.textesPermis && t.entete != Tentete::aucune && c > 0 && genre == 2) {
      col.genre = Tgenre::texte;
    } else {
      col.genre = genre < 6 && !forme.entiers ? Tgenre::nombre : Tgenre::entier;
    }
    if (col.genre != Tgenre::nombre && col.genre != Tgenre::entier) col.unite.clear();
    const int decimales = tire(1, 4);
    const double echelle = std::pow(10.0, tire(-2, 3));
    const bool negatifs = tire(0, 3) == 0;
    for (int i = 0; i < t.lignes; ++i) {
      std::string cellule;
      double v = 0;
      switch (col.genre) {
        case Tgenre::nombre: {
          const long entier = tire(negatifs ? -99999 : 0, 99999);
          const double p = std::pow(10.0, decimales);
          v = static_cast<double>(entier) / p * echelle;
          char tampon[64];
          std::snprintf(tampon, sizeof tampon, "%.*f", std::max(0, decimales - static_cast<int>(std::log10(echelle))),
                        v);
          cellule = tampon;
          v = std::stod(cellule);
          if (t.decimale == ',')
            for (char& ch : cellule)
              if (ch == '.') ch = ',';
          break;
        }
        case Tgenre::entier:
          v = tire(negatifs ? -500 : 0, 500);
          cellule = std::to_string(static_cast<long>(v));
          break;
        case Tgenre::date:
          v = static_cast<double>(premierJour + i);
          cellule = detail::ecritDate(premierJour + i);
          break;
        case Tgenre::heure: {
          const int s = (8 * 3600 + 30 * i) % 86400;
          v = s / 86400.0;
          cellule = detail::ecritHeure(s);
          break;
        }
        case Tgenre::dateHeure: {
          const int s = 9 * 3600 + 600 * i;
          v = static_cast<double>(premierJour + s / 86400) + (s % 86400) / 86400.0;
          cellule = detail::ecritDate(premierJour + s / 86400) + " " + detail::ecritHeure(s % 86400);
          break;
        }
        case Tgenre::texte: {
          static const char* mots[] = {"bleu", "rouge", "vert", "jaune", "\u00E9l\u00E8ve A", "groupe 2"};
          cellule = mots[tire(0, 5)];
          v = std::nan("");
          break;
        }
      }
      col.valeurs.push_back(v);
      col.textes.push_back(cellule);
    }
    t.colonnes.push_back(std::move(col));
  }
  // A one-column table with decimal commas: the heading's unit says it is
  // one quantity; without one it is ambiguous.
  if (n == 1 && t.decimale == ',' && (t.entete != Tentete::unitesParentheses || t.colonnes[0].unite.empty()) &&
      t.colonnes[0].genre == Tgenre::nombre)
    t.ambigu = true;
  // The text.
  const std::string sep(1, t.separateur);
  std::string s;
  if (!t.titre.empty()) s += t.titre + "\r\n";
  if (t.entete != Tentete::aucune) {
    std::string l, u;
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      const Tcolonne& col = t.colonnes[c];
      if (c) l += sep, u += sep;
      l += col.nom;
      if (t.entete == Tentete::unitesParentheses && !col.unite.empty()) l += " (" + col.unite + ")";
      u += col.unite;
    }
    s += l + "\r\n";
    if (t.entete == Tentete::ligneUnites) s += u + "\r\n";
  }
  if (t.blanche) s += "\r\n";
  for (int i = 0; i < t.lignes; ++i) {
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      if (c) s += sep;
      s += t.colonnes[c].textes[static_cast<std::size_t>(i)];
    }
    s += "\r\n";
  }
  t.texte = s;
  switch (t.encodage) {
    case Tencodage::utf8: t.octets = s; break;
    case Tencodage::utf8Marque: t.octets = "\xEF\xBB\xBF" + s; break;
    case Tencodage::utf16: t.octets = detail::versUtf16(s); break;
    case Tencodage::cp1252: t.octets = detail::versCp1252(s); break;
  }
  return t;
}

}  // namespace generateur
