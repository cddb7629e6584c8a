// Text tables made for the tests from a seed, with their truth: the
// separators, decimal marks, headings, encodings and shapes a teacher's
// tables come in (a logger's export, a spreadsheet's CSV, a column copied
// from a class sheet), and what each column must read as.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace generateur {

enum class Tgenre { nombre, entier, date, heure, dateHeure, texte };
enum class Tentete { unitesParentheses, ligneUnites, aucune };
enum class Tencodage { utf8, utf8Marque, utf16, cp1252 };
// How a clock column writes its instants.
enum class Thorodatage { francais, isoBlanc, isoT, isoMillisecondes, francaisSansSecondes };

struct Tcolonne {
  std::string nom, unite;     // as the heading writes them (UTF-8); nom empty: no name in the heading
  Tgenre genre = Tgenre::nombre;
  std::vector<double> valeurs;      // the numbers, days for dates and times (NaN: empty cell)
  std::vector<std::string> textes;  // the cells as written (UTF-8, quotes and separators aside)
  std::string titre;  // the heading's cell as written, when nom and unite do not write it ("Temp\u00E9rature")
};

// What to make: every field left at its default is drawn from the seed
// (-1: drawn, 0: no, 1: yes).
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
  bool textesPermis = true;  // a notes column (text, some cells empty)
  bool avecUnites = false;  // only names that have a unit
  bool entiers = false;     // whole numbers only
  bool entiersGrands = false;  // the columns of numbers hold whole numbers of any size (no decimal part)
  int sansUnites = -1;      // the heading gives names alone
  int milliers = -1;        // numbers of 1000 and more grouped by three
  int blanc = -1;           // the blank that groups them: 0 ' ', 1 U+00A0, 2 U+202F
  int fin = -1;             // summary or note lines after the rows
  int vides = -1;           // empty cells (never in the first column)
  int nomsManquants = -1;   // the heading names all columns but the last
  int mixte = -1;           // some rows written with ',' in a ';' table
  int guillemets = -1;      // cells in double quotes (separator, decimal comma inside)
  int horodatage = -1;      // Thorodatage of the clock columns
  int sauts = -1;           // a note and a heading that hold a line break (quoted)
  int ecritureUnite = -1;   // units in the heading as "(unit)", "[unit]" or "en unit" (0, 1, 2)
  int zone = -1;            // ISO date-times with a T end with an offset from UTC ("+01:00")
  int erreurs = -1;         // a spreadsheet's error values ("#DIV/0!") in columns of numbers
  int reglages = -1;        // an instrument's settings ("Probe;10X"), then a blank line, above the heading
  int titreCellule = -1;    // the title in the first cell of its line ("Chute libre;;"), an empty row under it
  int americain = -1;       // dates written month/day first, times on a 12-hour clock ("12/17/2026 10:15:30 PM")
  int latex = -1;           // typeset in LaTeX: "$t$ (s) & $x$ (m) \\", rules, a tabular around it
  int latexEtendu = -1;     // LaTeX beyond one row a line: several rows a line, siunitx, a group heading, a float
  int finSeparateur = -1;   // every line ends with the separator (an empty last column)
  int ligneVideDedans = -1; // a blank line between two rows
  int sansDernierSaut = -1; // the last line without its line break
  int separateurDansNote = -1;  // a note holding the separator, quoted ("Essai; 2")
  int secondBloc = -1;      // a second heading and its rows under the table, after a blank line
  int numpy = -1;           // numpy's savetxt: "# t x" over numbers between blanks ("1.250000000000000000e+00")
};

struct Ttableau {
  unsigned graine = 0;
  char separateur = ';', decimale = '.';
  Tentete entete = Tentete::unitesParentheses;
  Tencodage encodage = Tencodage::utf8;
  Thorodatage horodatage = Thorodatage::francais;
  std::string titre;  // empty: none
  bool blanche = false;
  int lignes = 0;
  std::vector<Tcolonne> colonnes;
  std::string texte;   // the table as UTF-8 text (the clipboard's)
  std::string octets;  // the file's bytes in its encoding
  // Lines after the rows that are not rows (a summary, a note): the reader
  // must tell that it left them.
  int lignesFinales = 0;
  bool milliers = false, mixte = false, guillemets = false, vides = false, nomsManquants = false;
  // As spreadsheets write them: every line ending with the separator (an
  // empty column after the last), a blank line between two rows, the last
  // line without its break, a note holding the separator in quotes, a
  // second table (its heading and rows) under the first after a blank line:
  // its lines are told as not read (lignesFinales).
  bool finSeparateur = false, ligneVideDedans = false, sansDernierSaut = false, separateurDansNote = false,
       secondBloc = false;
  // A note cell and a heading hold a line break, as a spreadsheet writes a
  // cell typed over two lines: the cell in double quotes, the break in it.
  bool sauts = false;
  // How the heading writes a unit after its name: 0 "x (m)", 1 "x [m]",
  // 2 "x en m".
  int ecritureUnite = 0;
  // Minutes of the offset from UTC the ISO date-times with a T end with
  // ("+05:30", "-0500", a phone's export); 0 and zone false: none. The
  // truth is the instant in UTC.
  bool zone = false;
  int minutesZone = 0;
  // Some cells of the columns of numbers (the first aside) hold the error
  // value a spreadsheet writes for a result it could not compute: cells
  // without a value.
  bool erreurs = false;
  // Lines above the heading that are none of the table's: an instrument's
  // settings between separators ("Sample Interval;1.00E-03"), then a blank
  // line; the title written as a spreadsheet writes it in the first cell
  // of its line ("Mesures du 5 mai;;"), an empty row of separators under it.
  bool reglages = false, titreCellule = false;
  // The date and date-time columns are written month/day first, as phones
  // and English spreadsheets write them ("12/17/2026 10:15:30 PM",
  // "3/5/2026 7:04 AM", "12/17/2026 22:15"), their clock crossing noon or
  // midnight.
  bool americain = false;
  // Typeset in LaTeX, as copied from a document's source: a tabular
  // around it, rules (\hline, or \toprule, \midrule, \bottomrule), cells
  // between " & ", each row ended by "\\" (the last one of two columns
  // or more may go without); names, numbers and units in math mode or not
  // ("$\sigma$ (mS/cm)", "$0{,}52$", "$^\circ$C"), thousands grouped by
  // "\," or "~". No quotes, no line break in a cell.
  bool latex = false;
  // LaTeX as fuller documents write it: several rows on one line ("0 & 1,2
  // \\ 0,1 & 1,5 \\"), siunitx's units and numbers ("\si{\metre\per\second}",
  // "\unit{\milli\ampere}", "\num{1,2e-3}", "\SI{12}{\milli\ampere}" under a
  // heading that gives the unit), a group heading over the names
  // ("\multicolumn{3}{c}{Mesures} \\" and its "\cmidrule"), a float around
  // the tabular ("\begin{table}", "\centering", "\caption{...}", "\label{...}").
  // The caption is the page's title (legende, empty: none).
  int rangeesParLigne = 1;
  bool siunitx = false, groupe = false;
  std::string legende;
  // Written by numpy's savetxt: the names after "# " ("# t (s) x (m)", or
  // no heading), every cell a number as "%.18e" writes it
  // ("-1.250000000000000000e+00", "nan" for no value), names and cells
  // between single blanks or the delimiter given to savetxt (a tab, ','
  // or ';': "# t (s)\tx (m)"), decimal points. Its header may take several
  // lines, each after the comment's mark ('#', or '%' as comments="%"
  // writes it): the title first, then the names, then the units ("# t x" /
  // "# s m", the heading of a units row).
  bool numpy = false;
  char commentaire = '#';
  // A column of dates reads both ways (day/month and month/day), both
  // increasing, differs between them and spans as many days either way: the
  // program asks (yes: month/day); the truth says which, americain or not.
  bool datesDemandees = false;
  // The text reads two ways: no heading names its column and every row is
  // whole numbers around a comma (two columns, or one of decimal commas);
  // or one name over such rows, one of them written as two cells ("329,");
  // or commas between numbers grouped by thousands that read as well as
  // decimal commas between blanks ("344,2 258").
  // The program asks; the truth says which.
  bool ambigu = false;
  // A text of numbers between blanks that reads two ways: the columns when
  // the blanks separate and the commas are decimal ones ("344,2 258": 344,2
  // and 258), the first keeping the name over the rows; else empty.
  std::vector<Tcolonne> colonnesBlancs;
  std::string description() const {
    static const char* entetes[] = {"(unité)", "ligne d'unités", "sans en-tête"};
    static const char* encodages[] = {"UTF-8", "UTF-8 marqué", "UTF-16", "Windows-1252"};
    std::string s = "graine " + std::to_string(graine) + " : " + std::to_string(colonnes.size()) + " colonnes, " +
                    std::to_string(lignes) + " lignes, séparateur '" +
                    (separateur == '\t' ? std::string("tab") : std::string(1, separateur)) + "', décimale '" +
                    decimale + "', " + entetes[static_cast<int>(entete)] + ", " +
                    encodages[static_cast<int>(encodage)] + (titre.empty() ? "" : ", titre") +
                    (blanche ? ", ligne blanche" : "") + (milliers ? ", milliers" : "") +
                    (lignesFinales ? ", lignes finales" : "") + (mixte ? ", séparateurs mêlés" : "") +
                    (guillemets ? ", guillemets" : "") + (vides ? ", cellules vides" : "") +
                    (nomsManquants ? ", noms manquants" : "") + (sauts ? ", sauts de ligne dans les cellules" : "") +
                    (ecritureUnite == 1 ? ", unités entre crochets" : ecritureUnite == 2 ? ", unités après « en »" : "") +
                    (zone ? ", décalage horaire " + std::to_string(minutesZone) + " min" : "") +
                    (erreurs ? ", erreurs de tableur" : "") + (reglages ? ", réglages au-dessus" : "") +
                    (titreCellule ? ", titre dans une cellule" : "") + (americain ? ", dates à l'américaine" : "") +
                    (datesDemandees ? ", dates lues de deux façons" : "") +
                    (latex ? ", LaTeX" : "") + (rangeesParLigne > 1 ? ", rangées par ligne" : "") +
                    (siunitx ? ", siunitx" : "") + (groupe ? ", titre de groupe" : "") +
                    (legende.empty() ? "" : ", légende") + (numpy ? std::string(", numpy '") + commentaire + "'" : "") +
                    (finSeparateur ? ", séparateur en fin de ligne" : "") +
                    (ligneVideDedans ? ", ligne vide entre les rangées" : "") +
                    (sansDernierSaut ? ", dernière ligne sans saut" : "") +
                    (separateurDansNote ? ", séparateur dans une note" : "") + (secondBloc ? ", second tableau" : "");
    return s;
  }
};

// The draws of a seed: the same numbers on every platform and library (no
// distribution of the standard library).
class Ttirage {
public:
  explicit Ttirage(std::uint64_t graine) : etat_(graine * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint64_t suivant() {
    std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number of [a, b].
  int operator()(int a, int b) {
    const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a + 1);
    return a + static_cast<int>(suivant() % n);
  }
  template <class T>
  void melange(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[suivant() % i]);
  }

private:
  std::uint64_t etat_;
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

// The error values a spreadsheet writes for a result it could not compute.
inline const std::vector<std::string>& erreursTableur() {
  static const std::vector<std::string> e = {"#DIV/0!", "#VALEUR!", "#N/A", "Err:502", "#NOM?", "#VALUE!"};
  return e;
}

// A date with its time as forme writes it.
inline std::string ecritHorodatage(Thorodatage h, long jour, int secondes, int millisecondes) {
  int a, m, j;
  detail::civil(jour, a, m, j);
  const std::string iso = std::to_string(a) + "-" + detail::deuxChiffres(m) + "-" + detail::deuxChiffres(j);
  switch (h) {
    case Thorodatage::francais: return detail::ecritDate(jour) + " " + detail::ecritHeure(secondes);
    case Thorodatage::isoBlanc: return iso + " " + detail::ecritHeure(secondes);
    case Thorodatage::isoT: return iso + "T" + detail::ecritHeure(secondes);
    case Thorodatage::isoMillisecondes: {
      std::string ms = std::to_string(millisecondes);
      while (ms.size() < 3) ms = "0" + ms;
      return iso + "T" + detail::ecritHeure(secondes) + "." + ms;
    }
    case Thorodatage::francaisSansSecondes: return detail::ecritDate(jour) + " " + detail::ecritHeure(secondes).substr(0, 5);
  }
  return {};
}

// A number's digits grouped by three with the blank b ("12 000,5").
inline std::string groupeMilliers(const std::string& nombre, const std::string& b) {
  std::size_t debut = nombre[0] == '-' ? 1 : 0;
  std::size_t fin = nombre.find_first_of(".,");
  if (fin == std::string::npos) fin = nombre.size();
  std::string r = nombre.substr(fin);
  std::size_t n = 0;
  for (std::size_t i = fin; i > debut; --i, ++n) {
    if (n && n % 3 == 0) r = b + r;
    r = nombre[i - 1] + r;
  }
  return nombre.substr(0, debut) + r;
}

// What a text cell written so reads as: each line break in it (LF, CR LF)
// one blank.
inline std::string TexteLu(const std::string& ecrit) {
  std::string r;
  for (std::size_t i = 0; i < ecrit.size(); ++i) {
    if (ecrit[i] == '\r' && i + 1 < ecrit.size() && ecrit[i + 1] == '\n') continue;
    r += ecrit[i] == '\r' || ecrit[i] == '\n' ? ' ' : ecrit[i];
  }
  return r;
}

// The table of a seed, shaped by what forme fixes.
// How a column of dates that reads both ways (every cell a date either
// way, some differing) is read: by its true dates, by the other reading
// (day and month swapped), or asked. The reading under which the dates
// increase when only one does; else one day is read day/month; else the
// reading whose dates span fewer days; equal spans are asked. vraies and
// autres: the day numbers of both readings (NaN: empty cell); americain:
// the true dates are the month/day ones.
enum class TlectureDates { vraie, autre, demandee };
inline TlectureDates LectureDates(const std::vector<double>& vraies, const std::vector<double>& autres,
                                  bool americain) {
  const auto croissantes = [](const std::vector<double>& v) {
    double avant = -1e300;
    for (const double x : v) {
      if (std::isnan(x)) continue;
      if (x < avant) return false;
      avant = x;
    }
    return true;
  };
  const auto etendue = [](const std::vector<double>& v) {
    double bas = 1e300, haut = -1e300;
    for (const double x : v) {
      if (std::isnan(x)) continue;
      bas = std::min(bas, std::floor(x));
      haut = std::max(haut, std::floor(x));
    }
    return haut >= bas ? haut - bas : 0.0;
  };
  const bool v = croissantes(vraies), a = croissantes(autres);
  if (v != a) return v ? TlectureDates::vraie : TlectureDates::autre;
  const double ev = etendue(vraies), ea = etendue(autres);
  const double jourMois = americain ? ea : ev;
  if (jourMois == 0) return americain ? TlectureDates::autre : TlectureDates::vraie;
  if (ev != ea) return ev < ea ? TlectureDates::vraie : TlectureDates::autre;
  return TlectureDates::demandee;
}

inline Ttableau Genere(unsigned graine, Tforme forme = {}) {
  Ttirage tire(graine);
  Ttableau t;
  t.graine = graine;
  const auto choix = [&tire](int f, int sur) { return f >= 0 ? f != 0 : tire(0, sur - 1) == 0; };
  static const char separateurs[] = {';', ',', '\t'};
  t.separateur = forme.separateur ? forme.separateur : separateurs[tire(0, 2)];
  t.decimale = forme.decimale ? forme.decimale : (tire(0, 1) ? ',' : '.');
  t.entete = static_cast<Tentete>(forme.entete >= 0 ? forme.entete : tire(0, 5) < 3 ? 0 : tire(1, 2));
  t.encodage = static_cast<Tencodage>(forme.encodage >= 0 ? forme.encodage : tire(0, 3));
  if (choix(forme.titre, 4)) t.titre = "Mesures du " + std::to_string(tire(1, 28)) + " mai";
  t.blanche = choix(forme.blanche, 5);
  const int n = forme.colonnes > 0 ? forme.colonnes : (tire(0, 3) == 0 ? tire(1, 30) : tire(1, 5));
  t.lignes = forme.lignes > 0 ? forme.lignes : (tire(0, 4) == 0 ? 1 : tire(2, 40));
  t.horodatage = static_cast<Thorodatage>(forme.horodatage >= 0 ? forme.horodatage : tire(0, 4));
  const bool sansUnites = choix(forme.sansUnites, 6);
  // A comma table quotes its cells that hold a decimal comma, or writes
  // its decimals with a point.
  t.guillemets = choix(forme.guillemets, 6) || (t.separateur == ',' && t.decimale == ',');
  if (t.separateur == ',' && !t.guillemets) t.decimale = '.';
  t.milliers = choix(forme.milliers, 6);
  t.vides = choix(forme.vides, 6) && n > 1;
  t.nomsManquants = choix(forme.nomsManquants, 10) && n > 1 && t.entete == Tentete::unitesParentheses;
  t.mixte = choix(forme.mixte, 10) && t.separateur == ';' && t.decimale == '.' && !t.guillemets && n > 1;
  // Programs that write tables their own way, drawn apart so that the
  // other tables of the seeds stay as they were.
  Ttirage tireEcriture(graine ^ 0x7E7Au);
  t.latex = forme.latex >= 0 ? forme.latex != 0 : tireEcriture(0, 11) == 0;
  t.numpy = !t.latex && (forme.numpy >= 0 ? forme.numpy != 0 : tireEcriture(0, 11) == 0);
  // LaTeX: math mode, the rules of booktabs, the last row without its end.
  const bool maths = tireEcriture(0, 1) == 0, booktabs = tireEcriture(0, 2) == 0,
             derniereOuverte = tireEcriture(0, 3) == 0;
  // Fuller LaTeX, drawn apart too.
  Ttirage tireLatex(graine ^ 0x1A7Eu);
  const bool etendu = t.latex && (forme.latexEtendu >= 0 ? forme.latexEtendu != 0 : tireLatex(0, 1) == 0);
  if (etendu) {
    t.rangeesParLigne = tireLatex(0, 2) == 0 ? 1 : tireLatex(2, 3);
    t.siunitx = tireLatex(0, 1) == 0;
    t.groupe = tireLatex(0, 2) == 0;
    if (tireLatex(0, 1) == 0) t.legende = "Chute d'une bille";
  }
  if (t.latex) {
    t.separateur = '&';
    t.guillemets = t.mixte = t.blanche = false;
  }
  if (t.numpy) {
    // savetxt's delimiter: a blank unless given.
    Ttirage tireDelimiteur(graine ^ 0x2D71u);
    const char delimiteurs[] = {' ', ' ', '\t', ',', ';'};
    t.separateur = forme.separateur ? forme.separateur : delimiteurs[tireDelimiteur(0, 4)];
    t.decimale = '.';
    if (t.encodage == Tencodage::utf16 || t.encodage == Tencodage::utf8Marque) t.encodage = Tencodage::utf8;
    // The comment's mark, drawn apart so that the other tables stay as
    // they were.
    Ttirage tireNumpy(graine ^ 0x6E70u);
    t.commentaire = tireNumpy(0, 2) == 0 ? '%' : '#';
    t.guillemets = t.mixte = t.blanche = t.milliers = t.nomsManquants = false;
  }
  const bool fin = choix(forme.fin, 6) && t.entete != Tentete::aucune && !t.numpy;
  std::vector<TnomUnite> noms;
  for (const TnomUnite& nu : nomsCourants()) {
    // Windows-1252 holds no Greek letter.
    const std::string tout = std::string(nu.nom) + nu.unite;
    if ((t.encodage != Tencodage::cp1252 || tout.find_first_of("\xCE\xCF") == std::string::npos) &&
        (!forme.avecUnites || *nu.unite))
      noms.push_back(nu);
  }
  tire.melange(noms);
  const long premierJour = detail::jours(2026, tire(1, 12), tire(1, 28));
  bool dateOuHeure = false, notes = false;
  for (int c = 0; c < n; ++c) {
    Tcolonne col;
    if (c < static_cast<int>(noms.size())) {
      col.nom = noms[static_cast<std::size_t>(c)].nom;
      col.unite = sansUnites ? "" : noms[static_cast<std::size_t>(c)].unite;
    } else {
      col.nom = "c" + std::to_string(c + 1);
    }
    const int genre = tire(0, 9);
    // Without a heading no text nor date column (nothing would name it).
    const bool nommee = t.entete != Tentete::aucune && c > 0 && !(t.nomsManquants && c == n - 1);
    if (forme.datesPermises && !t.numpy && nommee && genre == 0 && !dateOuHeure) {
      // One date or one time column at most: a table with both is a
      // logger's, read by its own rules.
      col.genre = tire(0, 1) ? Tgenre::date : Tgenre::heure;
      dateOuHeure = true;
    } else if (forme.datesPermises && !t.numpy && nommee && genre == 1) {
      col.genre = Tgenre::dateHeure;
    } else if (forme.textesPermis && !t.numpy && nommee && genre == 2 && !notes) {
      col.genre = Tgenre::texte;
      notes = true;
    } else {
      col.genre = genre < 6 && !forme.entiers ? Tgenre::nombre : Tgenre::entier;
    }
    if (col.genre != Tgenre::nombre && col.genre != Tgenre::entier) col.unite.clear();
    const int decimales = tire(1, 4);
    const int puissance = tire(-2, 3);
    const bool negatifs = tire(0, 3) == 0;
    const std::string blancs[] = {" ", "\u00A0", "\u202F"};
    // Windows-1252 has no narrow no-break space.
    std::string blanc = blancs[forme.blanc >= 0 ? forme.blanc : tire(0, t.encodage == Tencodage::cp1252 ? 1 : 2)];
    // LaTeX groups them with its thin space or its tie.
    if (t.latex && forme.blanc < 0) blanc = tireEcriture(0, 1) ? "\\," : "~";
    for (int i = 0; i < t.lignes; ++i) {
      std::string cellule;
      double v = 0;
      switch (col.genre) {
        case Tgenre::nombre: {
          // entier × 10^(puissance - decimales), written with its digits.
          const long entier = tire(negatifs ? -99999 : 0, 99999);
          const int chiffres = std::max(0, decimales - puissance);
          std::string ch = std::to_string(std::labs(entier));
          const long exposant = forme.entiersGrands ? std::max(0, puissance - decimales) : puissance - decimales;
          if (exposant >= 0) {
            if (entier != 0) ch += std::string(static_cast<std::size_t>(exposant), '0');
          } else {
            while (ch.size() <= static_cast<std::size_t>(chiffres)) ch = "0" + ch;
            ch.insert(ch.size() - static_cast<std::size_t>(chiffres), 1, '.');
          }
          if (entier < 0) ch = "-" + ch;
          cellule = ch;
          std::from_chars(cellule.data(), cellule.data() + cellule.size(), v);
          if (t.decimale == ',')
            for (char& c2 : cellule)
              if (c2 == '.') c2 = ',';
          if (t.milliers && std::fabs(v) >= 1000) cellule = groupeMilliers(cellule, blanc);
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
          const int ms = t.horodatage == Thorodatage::isoMillisecondes ? (i * 137) % 1000 : 0;
          v = static_cast<double>(premierJour + s / 86400) + ((s % 86400) * 1000.0 + ms) / 86400e3;
          cellule = ecritHorodatage(t.horodatage, premierJour + s / 86400, s % 86400, ms);
          break;
        }
        case Tgenre::texte: {
          static const char* mots[] = {"bleu", "rouge", "vert", "", "\u00E9l\u00E8ve A", "groupe 2", "", "refait ; 2 fois"};
          cellule = mots[tire(0, t.guillemets ? 7 : 6)];
          v = std::nan("");
          break;
        }
      }
      // Some empty cells, never in the first column (a row is known by it).
      // A date or time column keeps its last cell when every other one is
      // empty: a column of empty cells alone says nothing of its kind.
      const bool horloge = col.genre == Tgenre::date || col.genre == Tgenre::heure || col.genre == Tgenre::dateHeure;
      const bool seule = horloge && i == t.lignes - 1 &&
                         std::all_of(col.valeurs.begin(), col.valeurs.end(), [](double x) { return std::isnan(x); });
      if (t.vides && c > 0 && col.genre != Tgenre::texte && tire(0, 5) == 0 && !seule) {
        cellule.clear();
        v = std::nan("");
      }
      col.valeurs.push_back(v);
      col.textes.push_back(cellule);
    }
    // A notes column holds one note at least (a column of empty cells
    // alone says nothing of its kind).
    if (col.genre == Tgenre::texte &&
        std::all_of(col.textes.begin(), col.textes.end(), [](const std::string& x) { return x.empty(); }))
      col.textes.back() = "bleu";
    t.colonnes.push_back(std::move(col));
  }
  if (t.nomsManquants) t.colonnes.back().nom.clear(), t.colonnes.back().unite.clear();
  // Line breaks in cells, drawn apart so that the other shapes of a seed
  // stay as they were: a note over two lines, a heading whose unit goes
  // under its name.
  Ttirage tireSauts(graine ^ 0x5A17u);
  const bool sauts = (forme.sauts >= 0 ? forme.sauts != 0 : tireSauts(0, 5) == 0) && !t.latex && !t.numpy;
  std::size_t titreCoupe = t.colonnes.size();
  Ttirage tireUnite(graine ^ 0x0E17u);
  t.ecritureUnite = forme.ecritureUnite >= 0 ? forme.ecritureUnite : tireUnite(0, 3) < 2 ? 0 : tireUnite(1, 2);
  if (t.entete != Tentete::unitesParentheses || t.numpy) t.ecritureUnite = 0;
  // A spreadsheet's error values, drawn apart too.
  Ttirage tireErreurs(graine ^ 0x3E77u);
  t.erreurs = (forme.erreurs >= 0 ? forme.erreurs != 0 : tireErreurs(0, 7) == 0) && !t.numpy;
  if (t.erreurs) {
    for (std::size_t c = 1; c < t.colonnes.size(); ++c) {
      Tcolonne& col = t.colonnes[c];
      if (col.genre != Tgenre::nombre && col.genre != Tgenre::entier) continue;
      for (std::size_t i = 0; i < col.textes.size(); ++i)
        if (tireErreurs(0, 4) == 0) {
          col.textes[i] = erreursTableur()[static_cast<std::size_t>(tireErreurs(0, 5))];
          col.valeurs[i] = std::nan("");
        }
    }
  }
  // Dates written month/day first, drawn apart too: a date column as
  // "12/17/2026" or "3/5/2026"; a date-time column from a start of its own
  // (morning, before noon, before midnight, just after midnight), on a
  // 12-hour clock with "PM", "am" or "p.m.", with fractions of a second
  // or without seconds, or on a 24-hour clock without seconds.
  Ttirage tireUS(graine ^ 0x05A3u);
  t.americain = (forme.americain >= 0 ? forme.americain != 0 : tireUS(0, 5) == 0) &&
                std::any_of(t.colonnes.begin(), t.colonnes.end(),
                            [](const Tcolonne& c) { return c.genre == Tgenre::date || c.genre == Tgenre::dateHeure; });
  if (t.americain) {
    const bool courte = tireUS(0, 1) == 0;  // "3/5/2026"
    const auto ecritUS = [&](long jour) {
      int a, m, j;
      detail::civil(jour, a, m, j);
      return courte ? std::to_string(m) + "/" + std::to_string(j) + "/" + std::to_string(a)
                    : detail::deuxChiffres(m) + "/" + detail::deuxChiffres(j) + "/" + std::to_string(a);
    };
    static const int debuts[] = {9 * 3600, 11 * 3600 + 55 * 60, 23 * 3600 + 15 * 60, 5 * 60};
    const int debut = debuts[tireUS(0, 3)];
    const int ecriture = tireUS(0, 3);  // 12-hour clock with seconds, without, fractions; 24-hour
    static const char* marques[][2] = {{"AM", "PM"}, {"am", "pm"}, {"a.m.", "p.m."}};
    const auto& marque = marques[tireUS(0, 2)];
    for (Tcolonne& col : t.colonnes) {
      if (col.genre != Tgenre::date && col.genre != Tgenre::dateHeure) continue;
      for (std::size_t i = 0; i < col.textes.size(); ++i) {
        if (std::isnan(col.valeurs[i])) continue;
        if (col.genre == Tgenre::date) {
          col.textes[i] = ecritUS(static_cast<long>(col.valeurs[i]));
          continue;
        }
        const long s0 = debut + 600L * static_cast<long>(i);
        const long jour = premierJour + s0 / 86400;
        const int sec = static_cast<int>(s0 % 86400), ms = ecriture == 2 ? static_cast<int>(i * 137 % 1000) : 0;
        const int h = sec / 3600, h12 = h % 12 == 0 ? 12 : h % 12;
        const std::string minutes = detail::deuxChiffres(sec / 60 % 60), secondes = detail::deuxChiffres(sec % 60);
        std::string heure;
        if (ecriture == 3) {
          heure = detail::deuxChiffres(h) + ":" + minutes;
        } else {
          heure = std::to_string(h12) + ":" + minutes;
          if (ecriture != 1) heure += ":" + secondes;
          if (ecriture == 2) heure += "." + std::to_string(1000 + ms).substr(1);
          heure += std::string(" ") + marque[h >= 12 ? 1 : 0];
        }
        col.textes[i] = ecritUS(jour) + " " + heure;
        col.valeurs[i] = static_cast<double>(jour) + (sec * 1000.0 + ms) / 86400e3;
      }
    }
  }
  // A column of dates written day and month first, read both ways: read
  // as LectureDates says; the truth is what it reads, asked or not.
  for (Tcolonne& col : t.colonnes) {
    if (col.genre != Tgenre::date && col.genre != Tgenre::dateHeure) continue;
    if (t.horodatage != Thorodatage::francais && t.horodatage != Thorodatage::francaisSansSecondes &&
        col.genre == Tgenre::dateHeure && !t.americain)
      continue;
    bool valides = true, differentes = false;
    std::vector<double> autres;
    for (const double v : col.valeurs) {
      if (std::isnan(v)) {
        autres.push_back(v);
        continue;
      }
      const long jour = static_cast<long>(std::floor(v));
      int a, m, j;
      detail::civil(jour, a, m, j);
      // The other reading's month and day.
      const int m2 = j, j2 = m;
      const int longueurs[] = {31, (a % 4 == 0 && (a % 100 != 0 || a % 400 == 0)) ? 29 : 28, 31, 30, 31, 30,
                               31, 31, 30, 31, 30, 31};
      if (m2 > 12 || j2 > longueurs[m2 - 1]) {
        valides = false;
        break;
      }
      differentes = differentes || m2 != m;
      autres.push_back(static_cast<double>(detail::jours(a, m2, j2)) + (v - static_cast<double>(jour)));
    }
    if (!valides || !differentes) continue;
    const TlectureDates l = LectureDates(col.valeurs, autres, t.americain);
    if (l == TlectureDates::demandee) t.datesDemandees = true;
    if (l == TlectureDates::autre) col.valeurs = autres;
  }
  // The offset from UTC of ISO date-times, drawn apart too.
  Ttirage tireZone(graine ^ 0x7A0Eu);
  const bool isoT = t.horodatage == Thorodatage::isoT || t.horodatage == Thorodatage::isoMillisecondes;
  t.zone = isoT && (forme.zone >= 0 ? forme.zone != 0 : tireZone(0, 3) == 0) && !t.americain;
  if (t.zone) {
    static const int minutes[] = {60, 120, -300, 330, 0};
    static const char* ecrits[] = {"+01:00", "+02:00", "-0500", "+05:30", "+00:00"};
    const int k = tireZone(0, 4);
    t.minutesZone = minutes[k];
    for (Tcolonne& col : t.colonnes)
      if (col.genre == Tgenre::dateHeure)
        for (std::size_t i = 0; i < col.textes.size(); ++i)
          if (!col.textes[i].empty()) {
            col.textes[i] += ecrits[k];
            col.valeurs[i] -= t.minutesZone / 1440.0;
          }
  }
  if (sauts) {
    for (Tcolonne& col : t.colonnes)
      if (col.genre == Tgenre::texte) {
        const std::size_t i = static_cast<std::size_t>(tireSauts(0, t.lignes - 1));
        col.textes[i] = tireSauts(0, 1) ? "note sur\ndeux lignes" : "refait\r\n(2 fois)";
        t.sauts = true;
      }
    if (t.entete == Tentete::unitesParentheses)
      for (std::size_t c = 0; c < t.colonnes.size() && titreCoupe == t.colonnes.size(); ++c)
        if (!t.colonnes[c].nom.empty() && !t.colonnes[c].unite.empty()) titreCoupe = c, t.sauts = true;
  }
  // Shapes of spreadsheets' exports, drawn apart too.
  Ttirage tireTableur(graine ^ 0x7AB1u);
  const bool ecritSeparateur = !t.latex && !t.numpy;
  // (Not in comma tables: a comma ending rows of whole numbers is a
  // question of its own, not drawn yet.)
  t.finSeparateur = ecritSeparateur && t.separateur != ',' &&
                    (forme.finSeparateur >= 0 ? forme.finSeparateur != 0 : tireTableur(0, 7) == 0);
  t.ligneVideDedans = ecritSeparateur && t.lignes >= 2 &&
                      (forme.ligneVideDedans >= 0 ? forme.ligneVideDedans != 0 : tireTableur(0, 7) == 0);
  t.sansDernierSaut = forme.sansDernierSaut >= 0 ? forme.sansDernierSaut != 0 : tireTableur(0, 5) == 0;
  const bool noteSeparateur =
      ecritSeparateur && (forme.separateurDansNote >= 0 ? forme.separateurDansNote != 0 : tireTableur(0, 3) == 0);
  if (forme.separateurDansNote > 0 && t.entete != Tentete::aucune && t.colonnes.size() >= 3 &&
      std::none_of(t.colonnes.begin(), t.colonnes.end(), [](const Tcolonne& c) { return c.genre == Tgenre::texte; })) {
    // The shape asked for: its second column a notes column.
    Tcolonne& col = t.colonnes[1];
    col.genre = Tgenre::texte;
    col.unite.clear();
    static const char* mots[] = {"bleu", "", "refait", "élève A"};
    for (std::size_t i = 0; i < col.textes.size(); ++i) {
      col.textes[i] = mots[i % 4];
      col.valeurs[i] = std::nan("");
    }
  }
  // (Not in a table whose rows are partly written with commas: such a row
  // holding the table's separator in a note reads two ways, not drawn yet.)
  if (noteSeparateur && !t.mixte)
    for (Tcolonne& col : t.colonnes)
      if (col.genre == Tgenre::texte) {
        col.textes[static_cast<std::size_t>(tireTableur(0, t.lignes - 1))] =
            std::string("Essai") + t.separateur + " 2";
        t.separateurDansNote = true;
      }
  t.secondBloc = ecritSeparateur && t.entete != Tentete::aucune && !fin && t.lignes >= 2 &&
                 (forme.secondBloc >= 0 ? forme.secondBloc != 0 : tireTableur(0, 9) == 0);
  // The text: a cell quoted when it holds the separator or a quote (in a
  // comma table, a decimal comma); its text cells too when the table quotes
  // them (headings, notes).
  const auto ecritCellule = [&](const std::string& c, char sep) {
    const bool doit = c.find_first_of(std::string(1, sep) + "\"\r\n") != std::string::npos;
    double v;
    const bool nombre = !c.empty() && std::from_chars(c.data(), c.data() + c.size(), v).ptr == c.data() + c.size();
    if (!doit && !(t.guillemets && !c.empty() && !nombre && c.find_first_of("0123456789") == std::string::npos))
      return c;
    std::string r = "\"";
    for (char ch : c) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return r + "\"";
  };
  // Lines above the heading, drawn apart too. Over two columns or more
  // (an instrument's table), not in a comma table of two (its rows' commas
  // are a question of their own) nor over no heading (nothing would part
  // them from the rows).
  Ttirage tireDessus(graine ^ 0x4E61u);
  const bool dessus =
      t.entete != Tentete::aucune && n >= 2 && !(t.separateur == ',' && n <= 2) && !t.latex && !t.numpy;
  t.reglages = dessus && (forme.reglages >= 0 ? forme.reglages != 0 : tireDessus(0, 7) == 0);
  const std::size_t nommeesEntete = t.colonnes.size() - (t.nomsManquants ? 1 : 0);
  t.titreCellule = dessus && !t.titre.empty() && nommeesEntete >= 2 &&
                   (forme.titreCellule >= 0 ? forme.titreCellule != 0 : tireDessus(0, 3) == 0);
  std::string s;
  std::vector<std::string> rangees;
  if (t.numpy) {
    // Each cell as "%.18e" writes it, its value read back.
    for (Tcolonne& col : t.colonnes)
      for (std::size_t i = 0; i < col.valeurs.size(); ++i) {
        if (std::isnan(col.valeurs[i])) {
          col.textes[i] = "nan";
          continue;
        }
        char b[64];
        const auto r = std::to_chars(b, b + sizeof b, col.valeurs[i], std::chars_format::scientific, 18);
        col.textes[i].assign(b, r.ptr);
        std::from_chars(b, r.ptr, col.valeurs[i]);
      }
    // A units row only when every column has its unit (no cell of it can
    // be left empty between blanks).
    if (t.entete == Tentete::ligneUnites &&
        std::any_of(t.colonnes.begin(), t.colonnes.end(), [](const Tcolonne& col) { return col.unite.empty(); }))
      t.entete = Tentete::unitesParentheses;
    const std::string marque(1, t.commentaire);
    const std::string sep(1, t.separateur);
    if (!t.titre.empty()) s += marque + " " + t.titre + "\n";
    if (t.entete == Tentete::ligneUnites) {
      std::string noms = marque + " ", unites = marque + " ";
      for (std::size_t c = 0; c < t.colonnes.size(); ++c)
        noms += (c ? sep : "") + t.colonnes[c].nom, unites += (c ? sep : "") + t.colonnes[c].unite;
      s += noms + "\n" + unites + "\n";
    } else if (t.entete != Tentete::aucune) {
      s += marque + " ";
      for (std::size_t c = 0; c < t.colonnes.size(); ++c)
        s += (c ? sep : "") + t.colonnes[c].nom +
             (t.colonnes[c].unite.empty() ? "" : " (" + t.colonnes[c].unite + ")");
      s += "\n";
    }
    for (int i = 0; i < t.lignes; ++i) {
      for (std::size_t c = 0; c < t.colonnes.size(); ++c)
        s += (c ? std::string(1, t.separateur) : "") + t.colonnes[c].textes[static_cast<std::size_t>(i)];
      s += "\n";
    }
  } else if (t.latex) {
    // Names, units and numbers in math mode or not; a Greek letter by its
    // command there, the degree sign as a circle up (not in Windows-1252,
    // whose file would then hold a UTF-8 one).
    const auto maths_ = [&](const std::string& x) { return maths && !x.empty() ? "$" + x + "$" : x; };
    const auto nomLatex = [&](const std::string& nom) {
      if (!maths) return nom;
      return maths_(nom == "\u03C3" ? "\\sigma" : nom == "\u03B8" ? "\\theta" : nom);
    };
    // siunitx's commands of the lesson's units.
    static const struct {
      const char* unite;
      const char* commandes;
    } si[] = {{"s", "\\second"},       {"m", "\\metre"},        {"mL", "\\milli\\litre"},
              {"mS/cm", "\\milli\\siemens\\per\\centi\\metre"}, {"\u00B0C", "\\degreeCelsius"},
              {"g", "\\gram"},         {"N", "\\newton"},       {"V", "\\volt"},
              {"mA", "\\milli\\ampere"}, {"hPa", "\\hecto\\pascal"}, {"m/s", "\\metre\\per\\second"},
              {"J", "\\joule"},         {"\u03A9", "\\ohm"},       {"\u00B0", "\\degree"}};
    const bool commandeUnit = tireLatex(0, 1) == 0;  // \unit (siunitx 3) or \si
    const auto siUnite = [&](const std::string& u) {
      for (const auto& x : si)
        if (u == x.unite) return std::string(x.commandes);
      return u;
    };
    const auto uniteLatex = [&](const std::string& u) {
      if (t.siunitx) return std::string(commandeUnit ? "\\unit{" : "\\si{") + siUnite(u) + "}";
      if (!maths || t.encodage == Tencodage::cp1252) return u;
      if (u == "\u00B0") return std::string("$^\\circ$");
      if (u == "\u00B0C") return std::string("$^\\circ$C");
      if (u == "\u03A9") return std::string("$\\Omega$");
      return u;
    };
    const auto celluleLatex = [&](const Tcolonne& col, std::size_t i) {
      const std::string& c = col.textes[i];
      if (!c.empty() && c[0] == '#') return "\\" + c;  // a spreadsheet's error value
      if ((col.genre == Tgenre::nombre || col.genre == Tgenre::entier) && t.siunitx && !c.empty() &&
          !std::isnan(col.valeurs[i])) {
        // \num{...} of the number without its grouping, or in powers of
        // ten ("\num{1,2e-3}"); \SI{...}{unit} under a heading giving it.
        std::string n;
        for (std::size_t k = 0; k < c.size(); ++k)
          if (c[k] == '\\' || c[k] == '~') k += c[k] == '\\';
          else n += c[k];
        const int ecriture = tireLatex(0, 3);
        if (ecriture == 0 && col.valeurs[i] != 0) {
          char b[48];
          const auto r = std::to_chars(b, b + sizeof b, col.valeurs[i], std::chars_format::scientific);
          n.assign(b, r.ptr);
          if (t.decimale == ',') std::replace(n.begin(), n.end(), '.', ',');
        }
        if (ecriture == 1 && t.entete == Tentete::unitesParentheses && !col.unite.empty())
          return "\\SI{" + n + "}{" + siUnite(col.unite) + "}";
        return "\\num{" + n + "}";
      }
      if ((col.genre != Tgenre::nombre && col.genre != Tgenre::entier) || !maths || c.empty() ||
          std::isnan(col.valeurs[i]))
        return c;
      std::string r;
      for (std::size_t k = 0; k < c.size(); ++k)
        r += c[k] == ',' && (k == 0 || c[k - 1] != '\\') ? std::string("{,}") : std::string(1, c[k]);
      return maths_(r);
    };
    const std::string haut = booktabs ? "\\toprule" : "\\hline", milieu = booktabs ? "\\midrule" : "\\hline",
                      bas = booktabs ? "\\bottomrule" : "\\hline";
    if (!t.titre.empty()) s += t.titre + "\r\n";
    if (!t.legende.empty())
      s += "\\begin{table}[h]\r\n\\centering\r\n\\caption{" + t.legende + "}\r\n\\label{tab:bille}\r\n";
    s += "\\begin{tabular}{" + std::string(t.colonnes.size(), 'c') + "}\r\n" + haut + "\r\n";
    if (t.groupe && t.entete != Tentete::aucune && t.colonnes.size() >= 2) {
      const std::string n = std::to_string(t.colonnes.size());
      s += "\\multicolumn{" + n + "}{c}{Mesures} \\\\\r\n\\cmidrule(lr){1-" + n + "}\r\n";
    } else {
      t.groupe = false;
    }
    if (t.entete != Tentete::aucune) {
      std::string l, u;
      const std::size_t nommees = t.colonnes.size() - (t.nomsManquants ? 1 : 0);
      for (std::size_t c = 0; c < nommees; ++c) {
        const Tcolonne& col = t.colonnes[c];
        if (c) l += " & ", u += " & ";
        std::string titre = nomLatex(col.nom);
        if (t.entete == Tentete::unitesParentheses && !col.unite.empty()) {
          if (t.ecritureUnite == 1) titre += " [" + uniteLatex(col.unite) + "]";
          else if (t.ecritureUnite == 2) titre += " en " + uniteLatex(col.unite);
          else titre += " (" + uniteLatex(col.unite) + ")";
        }
        l += titre;
        u += uniteLatex(col.unite);
      }
      s += l + " \\\\\r\n";
      if (t.entete == Tentete::ligneUnites) s += u + " \\\\\r\n";
      s += milieu + "\r\n";
    }
    const bool moyenne = fin && tire(0, 1);
    for (int i = 0; i < t.lignes; ++i) {
      std::string r;
      for (std::size_t c = 0; c < t.colonnes.size(); ++c)
        r += (c ? " & " : "") + celluleLatex(t.colonnes[c], static_cast<std::size_t>(i));
      const bool ouverte = derniereOuverte && !fin && t.colonnes.size() >= 2 && i == t.lignes - 1;
      // Several rows on a line: a line break after every rangeesParLigne.
      const bool coupe = (i + 1) % t.rangeesParLigne == 0 || i == t.lignes - 1;
      s += r + (ouverte ? "" : " \\\\") + (coupe ? "\r\n" : " ");
    }
    if (moyenne) {
      s += std::string("Moyenne & ") + (t.decimale == ',' ? "3,4" : "3.4") + " \\\\\r\n";
      t.lignesFinales = 1;
    }
    s += bas + "\r\n\\end{tabular}\r\n";
    if (!t.legende.empty()) s += "\\end{table}\r\n";
    if (fin && !moyenne) {
      s += "\r\nmesures du 17/12, salle B\r\nrefaites le 18/12\r\n";
      t.lignesFinales = 2;
    }
  }
  if (t.reglages) {
    const std::string intervalle = t.decimale == ',' && t.separateur != ',' ? "1,00E-03" : "1.00E-03";
    s += std::string("Source") + t.separateur + "CH1\r\n" + "Sample Interval" + t.separateur + intervalle + "\r\n" +
         "Probe" + t.separateur + "10X\r\n\r\n";
  }
  if (t.titreCellule) {
    const std::string separateurs(t.colonnes.size() - 1, t.separateur);
    s += t.titre + separateurs + "\r\n" + separateurs + "\r\n";
  } else if (!t.titre.empty() && !t.latex && !t.numpy) {
    s += t.titre + "\r\n";
  }
  std::string entete;  // the heading's lines as written
  int lignesEntete = 0;  // of them, those not blank
  if (t.entete != Tentete::aucune && !t.latex && !t.numpy) {
    std::string l, u;
    const std::size_t nommees = t.colonnes.size() - (t.nomsManquants ? 1 : 0);
    for (std::size_t c = 0; c < nommees; ++c) {
      const Tcolonne& col = t.colonnes[c];
      if (c) l += t.separateur, u += t.separateur;
      std::string titre = col.nom;
      if (t.entete == Tentete::unitesParentheses && !col.unite.empty()) {
        const std::string blanc = c == titreCoupe ? "\n" : " ";
        if (t.ecritureUnite == 1) titre += blanc + "[" + col.unite + "]";
        else if (t.ecritureUnite == 2) titre += blanc + "en " + col.unite;
        else titre += blanc + "(" + col.unite + ")";
      }
      l += ecritCellule(titre, t.separateur);
      u += col.unite;
    }
    const std::string finLigne = t.finSeparateur ? std::string(1, t.separateur) : std::string();
    s += l + finLigne + "\r\n";
    if (t.entete == Tentete::ligneUnites) s += u + finLigne + "\r\n";
    entete = l + finLigne + "\r\n" + (t.entete == Tentete::ligneUnites ? u + finLigne + "\r\n" : "");
    // A units row of empty cells alone is a blank line.
    lignesEntete = 1 + (t.entete == Tentete::ligneUnites &&
                        u.find_first_not_of(std::string(1, t.separateur)) != std::string::npos);
  }
  if (t.blanche) s += "\r\n";
  for (int i = 0; i < t.lignes && !t.latex && !t.numpy; ++i) {
    // One row in four of a mixed table written with commas.
    const char sep = t.mixte && i % 4 == 1 ? ',' : t.separateur;
    std::string r;
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      if (c) r += sep;
      r += ecritCellule(t.colonnes[c].textes[static_cast<std::size_t>(i)], sep);
    }
    // The row as written, the separator ending it too: what the readers
    // see of it (a comma ending a row of a comma table writes two cells).
    if (t.finSeparateur) r += sep;
    s += r + "\r\n";
    if (t.ligneVideDedans && i == t.lignes / 2 - 1) s += "\r\n";
    rangees.push_back(r);
  }
  if (t.secondBloc) {
    // Another table under this one: its heading, then rows of its own.
    s += "\r\n" + entete;
    t.lignesFinales = lignesEntete + 2;
    for (int i = 0; i < 2; ++i) s += rangees[static_cast<std::size_t>(i)] + "\r\n";
  }
  if (fin && !t.latex) {
    // A spreadsheet's summary under the rows, or a note.
    if (tire(0, 1)) {
      s += std::string("Moyenne") + t.separateur + (t.decimale == ',' && t.separateur != ',' ? "3,4" : "3.4") + "\r\n";
      t.lignesFinales = 1;
    } else {
      s += "\r\nmesures du 17/12, salle B\r\nrefaites le 18/12\r\n";
      t.lignesFinales = 2;
    }
  }
  // Rows of whole numbers around one comma: a decimal comma when the part
  // after it is digits alone; two cells when it is nothing or signed
  // ("329,", "86,-341").
  const auto chiffres = [](const std::string& e) {
    return !e.empty() && e.find_first_not_of("0123456789") == std::string::npos;
  };
  const auto entierTexte = [&chiffres](const std::string& e) {
    return chiffres(!e.empty() && (e[0] == '-' || e[0] == '+') ? e.substr(1) : e);
  };
  // A spreadsheet's error value after the comma, unquoted, is a cell
  // without a value, as nothing after it is ("404,#N/A" as "329,");
  // quoted, the quotes say that the comma separates.
  const auto erreur = [](const std::string& e) {
    return std::find(erreursTableur().begin(), erreursTableur().end(), e) != erreursTableur().end();
  };
  bool paires = true, virgule = false, cellules = false;
  for (const std::string& l : rangees) {
    const std::size_t v = l.find(',');
    if (v == std::string::npos) {
      paires = paires && entierTexte(l);
      continue;
    }
    virgule = true;
    const std::string avant = l.substr(0, v), apres = l.substr(v + 1);
    paires = paires && apres.find(',') == std::string::npos && entierTexte(avant) &&
             (apres.empty() || entierTexte(apres) || erreur(apres));
    cellules = cellules || apres.empty() || !chiffres(apres);
  }
  // The text reads two ways: no name over the rows, each row as written
  // one whole number or two around a comma, one comma at least, none
  // written as two cells.
  if (t.entete == Tentete::aucune && t.colonnes.size() <= 2) t.ambigu = paires && virgule && !cellules;
  // One name over rows of whole numbers around a comma (a comma table
  // whose second column has no name): one column of decimal commas, as the
  // text says; with a row written as two cells, it reads two ways.
  if (t.nomsManquants && t.colonnes.size() == 2 && t.separateur == ',' && paires && virgule) {
    if (cellules) {
      t.ambigu = true;
    } else {
      Tcolonne& col = t.colonnes.front();
      col.genre = Tgenre::nombre;
      for (std::size_t i = 0; i < rangees.size(); ++i) {
        std::string r = rangees[i];
        r[r.find(',')] = '.';
        std::from_chars(r.data(), r.data() + r.size(), col.valeurs[i]);
        col.textes[i] = rangees[i];
      }
      t.colonnes.pop_back();
    }
  }
  // Commas between numbers grouped by thousands with blanks, no comma above
  // the rows. When every row reads as one number with its decimal comma,
  // as French numbers are written ("648 850,348"), the text says one
  // column of them (the truth is made so). When every row reads as well
  // as numbers between blanks with decimal commas ("344,2 258": 344 and
  // 2 258, or 344,2 and 258), as many on each, it reads two ways: the
  // program asks, and the truth says the commas separate.
  const bool enteteVirgules = t.entete == Tentete::ligneUnites ||
                              (t.entete == Tentete::unitesParentheses && t.colonnes.size() - t.nomsManquants >= 2);
  const auto sansBlancs = [](const std::string& e) {
    std::string r;
    for (std::size_t i = 0; i < e.size(); ++i) {
      if (e.compare(i, 2, "\u00A0") == 0) ++i;
      else if (e.compare(i, 3, "\u202F") == 0) i += 2;
      else if (e[i] != ' ') r += e[i];
    }
    return r;
  };
  bool groupe = false;
  for (const std::string& l : rangees) groupe = groupe || sansBlancs(l) != l;
  if (t.separateur == ',' && !enteteVirgules && groupe && virgule) {
    const auto decimaleVirgule = [&chiffres](std::string m) {
      if (!m.empty() && (m[0] == '-' || m[0] == '+')) m.erase(0, 1);
      const std::size_t v = m.find(',');
      return chiffres(m.substr(0, v)) && (v == std::string::npos || chiffres(m.substr(v + 1)));
    };
    bool blancs = true, nombres = true;
    int mots = -1;
    std::vector<double> uns;
    for (const std::string& l : rangees) {
      int n = 0;
      for (std::size_t i = 0; blancs && i < l.size();) {
        while (i < l.size() && l[i] == ' ') ++i;
        if (i >= l.size()) break;
        const std::size_t j = std::min(l.find(' ', i), l.size());
        blancs = decimaleVirgule(l.substr(i, j - i));
        ++n;
        i = j;
      }
      blancs = blancs && (mots < 0 || n == mots);
      mots = n;
      // The row as one number: whole digits (grouped), a comma, digits.
      const std::size_t v = l.find(',');
      const std::string avant = sansBlancs(l.substr(0, v)), apres = v == std::string::npos ? "" : l.substr(v + 1);
      nombres = nombres && entierTexte(avant) && (v == std::string::npos || chiffres(apres));
      if (nombres) {
        std::string e = avant + (apres.empty() ? "" : "." + apres);
        double x = 0;
        std::from_chars(e.data() + (e[0] == '+'), e.data() + e.size(), x);
        uns.push_back(x);
      }
    }
    if (nombres && t.colonnes.size() == 2) {
      Tcolonne& col = t.colonnes.front();
      col.genre = Tgenre::nombre;
      col.valeurs = uns;
      col.textes = rangees;
      t.colonnes.pop_back();
    } else if (!nombres && blancs) {
      t.ambigu = true;
      for (const std::string& l : rangees)
        for (std::size_t i = 0, k = 0; i < l.size(); ++k) {
          while (i < l.size() && l[i] == ' ') ++i;
          if (i >= l.size()) break;
          const std::size_t j = std::min(l.find(' ', i), l.size());
          if (k == t.colonnesBlancs.size()) {
            Tcolonne col;
            if (k == 0 && t.entete != Tentete::aucune) col.nom = t.colonnes[0].nom, col.unite = t.colonnes[0].unite;
            t.colonnesBlancs.push_back(col);
          }
          std::string e = l.substr(i, j - i);
          t.colonnesBlancs[k].textes.push_back(e);
          if (e[0] == '+') e.erase(0, 1);
          if (const std::size_t v = e.find(','); v != std::string::npos) e[v] = '.';
          double x = 0;
          std::from_chars(e.data(), e.data() + e.size(), x);
          t.colonnesBlancs[k].valeurs.push_back(x);
          i = j;
        }
    }
  }
  if (t.sansDernierSaut && s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
  else if (t.sansDernierSaut && !s.empty() && s.back() == '\n') s.pop_back();
  else t.sansDernierSaut = false;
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
