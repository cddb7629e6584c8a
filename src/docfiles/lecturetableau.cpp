// Reading rules of a text table: separator, heading lines (names, units,
// meanings) and data lines, with dates and times read day/month/year and
// h:m:s whatever the locale.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cctype>
#include <cmath>
#include <limits>

#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

int colonneDate = GrandeurInconnue, colonneHeure = GrandeurInconnue,
    colonneDateHeure = GrandeurInconnue;
TmondesImportes mondesImportes;

TFormDDE FormDDE;

namespace {


// Number characters of a data field: digits, signs, '.', ',', 'E', 'e'.
bool caracChiffre(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == 'E' ||
         c == 'e';
}

bool estGrandeur(int q, TgenreGrandeur genre) {
  return IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)] &&
         grandeurs[static_cast<std::size_t>(q)]->genreG == genre;
}

Tgrandeur* grandeurDe(int q) {
  return IndexGrandeurValide(q) ? grandeurs[static_cast<std::size_t>(q)] : nullptr;
}

// Sets the unit of a quantity from a text; "°" and "rad" set the angle mode.
void poseUnite(Tgrandeur* g, const std::string& unite) {
  if (!g) return;
  g->setNomUnite(unite);
  if (g->nomUnite() == "\u00B0") AngleEnDegre = true;
  else if (g->nomUnite() == "rad") AngleEnDegre = false;
}

// A date with its time written without a blank between them (12/03/202410:15:00):
// the year's digits are taken while the number read stays below 1000.
bool separeDateHeure(std::string_view t, std::string& date, std::string& heure) {
  const std::size_t slash = t.rfind('/');
  if (slash == std::string_view::npos) return false;
  std::size_t i = slash + 1;
  int annee = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && annee < 1000) {
    annee = annee * 10 + (t[i] - '0');
    ++i;
  }
  date.assign(t.substr(0, i));
  heure.assign(t.substr(i));
  return !heure.empty();
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------

void DecoupeChamps(std::string_view ligne, char sep, std::vector<std::string_view>& champs) {
  champs.clear();
  if (ligne.empty()) return;
  std::string tampon;
  std::size_t debut = 0;
  while (debut <= ligne.size()) {
    std::string_view champ;
    const std::size_t fin = ChampSuivant(ligne, sep, debut, champ, tampon);
    if (!tampon.empty() && champ.data() == tampon.data()) {
      // Doubled quotes inside: the field as written between its quotes.
      const std::size_t ouvre = ligne.find('"', debut);
      const std::size_t ferme = ligne.rfind('"', fin == ligne.size() ? fin - 1 : fin);
      champ = ligne.substr(ouvre + 1, ferme > ouvre ? ferme - ouvre - 1 : 0);
      tampon.clear();
    }
    if (fin >= ligne.size()) {
      if (fin > debut || champs.empty()) champs.push_back(champ);
      break;
    }
    champs.push_back(champ);
    debut = fin + 1;
    if (debut == ligne.size()) break;  // a final separator gives no empty field
  }
}

double ReelChamp(std::string_view r) {
  if (double v; LitDecimalExact(r.data(), r.data() + r.size(), v, true, false) == r.data() + r.size()) return v;
  if (!r.empty() && r.size() < 64 && r[0] != '+') {
    int separateurs = 0;
    bool virgule = false, simple = true;
    for (std::size_t i = 0; i < r.size() && simple; ++i) {
      const char c = r[i];
      if (c == ',' || c == '.') {
        ++separateurs;
        virgule = virgule || c == ',';
      } else {
        simple = (c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E';
      }
    }
    if (simple && separateurs <= 1)
      if (double v; TexteReel(r, virgule ? ',' : '.', v)) return v;
  }
  return StrToReel(r);
}

bool LigneVide(std::string_view ligne) {
  return std::all_of(ligne.begin(), ligne.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32 || c == ';' || c == ','; });
}

void AjouteLigneMemo(const std::string& ligne) {
  TinterfaceValeurs* v = fenetresDocument.valeurs;
  if (!v) return;
  std::vector<std::string> memo = v->Memo();
  memo.push_back(ligne);
  v->setMemo(memo);
}

void AjouteCommentaire(const std::string& ligne) {
  if (!ligne.empty()) AjouteLigneMemo("'" + ligne);
}

// ---- Separator ------------------------------------------------------------------------

namespace {

// A line that is one cell, in double quotes or not: a number grouped by
// thousands ("2 190 500", "12 000,5") or plain, a date with its time
// ("2026-12-17 23:59:00"), not values between blanks. A first group of 0
// ("0 100") groups nothing.
TgenreValeur celluleSeule(std::string_view l, double& v) {
  l = RogneBlancs(l);
  if (l.size() >= 2 && l.front() == '"' && l.back() == '"' && l.find('"', 1) == l.size() - 1)
    l = RogneBlancs(l.substr(1, l.size() - 2));
  const std::size_t d = l.find_first_not_of("+-");
  if (d == std::string_view::npos) return TgenreValeur::texte;
  const std::string_view z = l.substr(d);
  if (z.size() > 1 && z[0] == '0' && BlancGroupe(z, 1) > 0) return TgenreValeur::texte;
  return LitCelluleTableau(l, v);
}

bool nombreSeul(std::string_view l, double& v) { return celluleSeule(l, v) == TgenreValeur::nombre; }

// A comma outside double quotes next to a quoted field (`95,"#VALEUR!"`),
// which no decimal comma is.
bool virguleAuxGuillemets(std::string_view l) {
  bool dedans = false;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] == '"') {
      dedans = !dedans;
    } else if (l[i] == ',' && !dedans) {
      std::size_t a = i, b = i + 1;
      while (a > 0 && l[a - 1] == ' ') --a;
      while (b < l.size() && l[b] == ' ') ++b;
      if ((a > 0 && l[a - 1] == '"') || (b < l.size() && l[b] == '"')) return true;
    }
  }
  return false;
}

int champsVirgules(std::string_view l);

}  // namespace

int GenreLigneVirgule(std::string_view l) {
  // A tab is a separator, at an end too ("1,5⇥": a tab table's row).
  const auto blanc = [](char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\t'; };
  while (!l.empty() && blanc(l.back())) l.remove_suffix(1);
  while (!l.empty() && blanc(l.front())) l.remove_prefix(1);
  if (l.find_first_of("0123456789") == std::string_view::npos) return 0;  // blank or heading
  if (l.find('"') != std::string_view::npos && champsVirgules(l) == 2 && virguleAuxGuillemets(l)) return 5;
  const auto entier = [](std::string_view t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t v = l.find(',');
  double x;
  if (v == std::string_view::npos) return TexteReel(l, '.', x) || nombreSeul(l, x) ? 1 : -1;
  // Its digits grouped by thousands: one number with its decimal comma.
  if (l.find_first_of(".;\t") == std::string_view::npos && l.find(',', v + 1) == std::string_view::npos &&
      l.find(' ') != std::string_view::npos && nombreSeul(l, x))
    return 3;
  if (l.find(',', v + 1) != std::string_view::npos || l.find_first_of(".;\t ") != std::string_view::npos) return -1;
  if (entier(l.substr(0, v))) {
    // Nothing after the comma (or a spreadsheet's error value, a cell
    // without a value), or a sign: no decimal part is written so ("329,",
    // "404,#N/A", "86,-3411"), the comma separates two cells.
    const std::string_view apres = l.substr(v + 1);
    double y;
    if (apres.empty() || ((apres[0] == '-' || apres[0] == '+') && entier(apres)) ||
        LitCelluleTableau(apres, y) == TgenreValeur::vide)
      return 4;
    if (entier(apres)) return 2;
  }
  return TexteReel(l, ',', x) || nombreSeul(l, x) ? 3 : -1;
}

namespace {

// A heading line in double quotes (a spreadsheet quotes its text cells).
std::string_view sansGuillemets(std::string_view l) {
  l = RogneBlancs(l);
  if (l.size() >= 2 && l.front() == '"' && l.back() == '"' && l.find('"', 1) == l.size() - 1) l = l.substr(1, l.size() - 2);
  return l;
}

// The quantity name of a title, as every reader of tables names it
// (NomAlphaNum); the prefix of an uncertainty column ("sigma_x") kept.
std::string nomDuTitre(std::string_view nom) {
  constexpr std::string_view sigma = "sigma_";
  if (nom.substr(0, sigma.size()) == sigma) return std::string(sigma) + NomAlphaNum(nom.substr(sigma.size()));
  return NomAlphaNum(nom);
}

}  // namespace

bool EnteteNomUnite(std::string_view l) {
  l = sansGuillemets(l);
  if (l.size() < 4 || l.find_first_of(",;\t") != std::string_view::npos) return false;
  const char fin = l.back();
  if (fin != ')' && fin != ']') return false;
  const std::size_t ouvre = l.rfind(fin == ')' ? '(' : '[');
  return ouvre != std::string_view::npos && ouvre > 0 && ouvre + 2 < l.size() &&
         !RogneBlancs(l.substr(0, ouvre)).empty();
}

bool TitreDUneColonne(std::string_view l) {
  // The name without its unit, as every reader reads a column's title.
  std::string nom, unite;
  LitTitreColonne(sansGuillemets(l), nom, unite);
  return nom.find_first_of(" \t") != std::string::npos;
}

bool NomDUneColonne(std::string_view l) {
  l = sansGuillemets(l);
  if (l.empty() || l.find_first_of(",;\t") != std::string_view::npos) return false;
  if (EnteteNomUnite(l) || !TitreDUneColonne(l)) return true;
  // "Temps en s": a name, then its unit after "en".
  const std::size_t en = l.find(" en ");
  return en != std::string_view::npos && en > 0 && l.substr(0, en).find(' ') == std::string_view::npos &&
         l.substr(en + 4).find(' ') == std::string_view::npos && en + 4 < l.size();
}

namespace {

// A line's fields between commas outside double quotes.
int champsVirgules(std::string_view l) {
  int n = 1;
  bool dedans = false;
  for (const char c : l) {
    if (c == '"') dedans = !dedans;
    else if (c == ',' && !dedans) ++n;
  }
  return n;
}

}  // namespace

bool TvirgulesLignes::note(std::string_view l) {
  const int i = lignes_++;
  if (autre_) return false;
  if (LigneBlanche(l)) return true;
  int g = GenreLigneVirgule(l);
  const bool nombres = paires_ || simples_ || decimales_ || cellules_ || guillemets_;
  if (!nombres && g < 0) {
    // A heading whose unit holds a digit ("V (cm3)") is a heading still.
    const auto c = static_cast<unsigned char>(RogneBlancs(l).front());
    if (c >= 0x80 || std::isalpha(c) || c == '(' || c == '[') g = 0;
  }
  if (g < 0) {
    // A line of words under the numbers (a summary, a note) ends the table.
    const auto c = static_cast<unsigned char>(RogneBlancs(l).front());
    if (nombres && (c >= 0x80 || std::isalpha(c))) return false;
    autre_ = true;
    return false;
  }
  // Names between commas over the rows ("F en N,pH" over "385 890,191"):
  // a row that the commas cut into as many fields is cut so, its blanks
  // grouping thousands.
  if (g == 3 && champsEntete_ >= 2 && champsVirgules(l) == champsEntete_) g = 2;
  if (g == 0) {
    if (!nombres) {
      ++entetes_;
      separateurs_ = separateurs_ || l.find_first_of(",;\t") != std::string_view::npos;
      if (SeparateurHorsGuillemets(l) == ',') champsEntete_ = champsVirgules(l);
      // The heading with its unit names the column ("Masses" over "m (kg)").
      if ((nom_ < 0 || !nomUnite_) && NomDUneColonne(l) && (nom_ < 0 || EnteteNomUnite(l))) {
        nom_ = i;
        nomUnite_ = EnteteNomUnite(l);
      }
    }
    return true;
  }
  simples_ = simples_ || g == 1;
  paires_ = paires_ || g == 2;
  cellules_ = cellules_ || g == 4;
  decimales_ = decimales_ || g == 3;
  guillemets_ = guillemets_ || g == 5;
  return true;
}

TvirgulesTableau TvirgulesLignes::lecture() const {
  if (autre_ || (!decimales_ && !paires_ && !cellules_ && !guillemets_)) return TvirgulesTableau::sansObjet;
  // A quoted cell beside a comma: the commas separate, whatever the rest.
  if (guillemets_) return TvirgulesTableau::colonnes;
  // A number that a comma cannot cut into two whole ones, or one name over
  // the rows: one column of decimal commas.
  const bool uneColonne = decimales_ || (nom_ >= 0 && !separateurs_);
  // A row that no decimal comma writes ("329,"): two columns, unless the
  // rest says one; then the text reads two ways.
  if (cellules_)
    return !uneColonne || Confirmation(messageVirgulesColonnes, 0) ? TvirgulesTableau::colonnes
                                                                   : TvirgulesTableau::decimales;
  if (uneColonne) return TvirgulesTableau::decimales;
  // Names between commas above the pairs: two columns.
  if (separateurs_) return TvirgulesTableau::colonnes;
  // No name over the rows (nothing, or a title): the text reads two ways.
  return LectureVirgulesChoisie(paires_, true, false);
}

TvirgulesTableau LectureVirgulesChoisie(bool paires, bool simples, bool decimales) {
  if (decimales) return TvirgulesTableau::decimales;
  if (!paires) return TvirgulesTableau::sansObjet;
  if (!simples) return TvirgulesTableau::colonnes;
  return Confirmation(messageVirgulesColonnes, 0) ? TvirgulesTableau::colonnes : TvirgulesTableau::decimales;
}

namespace {

// A number between blanks of a table whose commas are decimal ones:
// digits, a sign first, a comma between digits ("-344,2", "258").
bool nombreVirguleSeul(std::string_view m) {
  if (!m.empty() && (m[0] == '-' || m[0] == '+')) m.remove_prefix(1);
  const std::size_t v = m.find(',');
  const std::string_view entiere = m.substr(0, v);
  const std::string_view decimale = v == std::string_view::npos ? std::string_view("0") : m.substr(v + 1);
  const auto chiffres = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return chiffres(entiere) && chiffres(decimale);
}

// A cell that holds a blank grouping digits.
bool blancDansCellule(std::string_view c) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (BlancGroupe(c, i)) return true;
  return false;
}

}  // namespace

bool TlignesMilliers::note(std::string_view l) {
  if (autre_) return false;
  if (LigneVide(l)) return true;
  const char sep = SeparateurHorsGuillemets(l);
  if (!LigneDeValeurs(l)) {
    if (valeurs_) return false;  // a summary or a note under the rows
    if (sep == ',') enteteVirgules_ = true;
    else if (sep) autre_ = true;
    return true;
  }
  double v;
  // A label first: a summary under the rows ends them.
  const std::string_view premier = RogneBlancs(l.substr(0, l.find_first_of(",;\t")));
  const bool etiquette = premier.empty() || (premier[0] != '"' && !EstValeur(LitCelluleTableau(premier, v)));
  if (etiquette || sep == ';' || sep == '\t') {
    autre_ = !valeurs_ || !etiquette;
    return false;
  }
  // The first rows tell (a long table is not read twice).
  if (++lignes_ > 64) return false;
  // One number ("12 000,5"): the comma is its decimal one; none ends a
  // number ("1 070,").
  const std::string_view r = RogneBlancs(l);
  unNombre_ = unNombre_ && r.back() != ',' && LitCelluleTableau(r, v) == TgenreValeur::nombre;
  // The cells between commas: a value first, then values, notes or nothing.
  std::string tampon;
  for (std::size_t debut = 0;;) {
    std::string_view champ;
    const std::size_t fin = ChampSuivant(l, ',', debut, champ, tampon);
    const std::string_view c = RogneBlancs(champ);
    const TgenreValeur g = LitCelluleTableau(c, v);
    groupes_ = groupes_ || (g == TgenreValeur::nombre && blancDansCellule(c));
    if (fin >= l.size()) break;
    debut = fin + 1;
  }
  valeurs_ = true;
  virgule_ = virgule_ || sep == ',';
  // The same row as numbers between blanks, decimal commas in them.
  int mots = 0;
  for (std::size_t i = 0; blancs_ && i < l.size();) {
    while (i < l.size() && (l[i] == ' ' || l[i] == '\r' || l[i] == '\n')) ++i;
    if (i >= l.size()) break;
    std::size_t j = i;
    while (j < l.size() && l[j] != ' ' && l[j] != '\r' && l[j] != '\n') ++j;
    blancs_ = nombreVirguleSeul(l.substr(i, j - i));
    ++mots;
    i = j;
  }
  blancs_ = blancs_ && (mots_ < 0 || mots == mots_);
  mots_ = mots;
  return true;
}

TvirgulesMilliers TlignesMilliers::lecture() const {
  if (autre_ || !valeurs_ || !groupes_ || !virgule_) return TvirgulesMilliers::sansObjet;
  if (enteteVirgules_) return TvirgulesMilliers::colonnes;
  // Each row one number written as French numbers are ("648 850,348"): a
  // column of decimal commas (TvirgulesLignes).
  if (unNombre_) return TvirgulesMilliers::sansObjet;
  return blancs_ ? TvirgulesMilliers::deuxLectures : TvirgulesMilliers::colonnes;
}

TvirgulesMilliers LectureMilliersChoisie(TvirgulesMilliers lecture) {
  if (lecture != TvirgulesMilliers::deuxLectures) return lecture;
  return Confirmation(messageVirgulesMilliers, 0) ? TvirgulesMilliers::colonnes : TvirgulesMilliers::blancs;
}

// A spreadsheet's error value beside the comma ("404,#N/A") is a cell
// without a value, no date nor time.
bool TableauAVirgules(std::string_view l) {
  if (virguleAuxGuillemets(l)) return true;
  std::size_t debut = 0;
  while (debut < l.size()) {
    std::size_t fin = l.find_first_of(" \t", debut);
    if (fin == std::string_view::npos) fin = l.size();
    const std::string_view mot = l.substr(debut, fin - debut);
    const auto virgules = std::count(mot.begin(), mot.end(), ',');
    const std::size_t v = mot.find(',');
    const auto horloge = [](std::string_view p) {
      double x;
      return p.find_first_of("/:") != std::string_view::npos && LitCelluleTableau(p, x) != TgenreValeur::vide;
    };
    if (virgules >= 2 || (virgules == 1 && (horloge(mot.substr(0, v)) || horloge(mot.substr(v + 1))))) return true;
    debut = fin + 1;
  }
  return false;
}

void TFormDDE::lisVirgules() {
  int nom = -1;
  const TvirgulesTableau v = LectureVirgules(donnees, &nom);
  virgulesEnColonnes_ = v == TvirgulesTableau::colonnes;
  if (v == TvirgulesTableau::decimales) ligneNom_ = nom;
  if (virgulesEnColonnes_) {
    avecTab = sComma;
    separateurCSV = ',';
  }
}

void TFormDDE::DetecteSeparateur() {
  avecTab = sBlanc;
  heuresAPart_ = false;
  separateurCSV = '\t';
  virgulesEnColonnes_ = false;
  ligneNom_ = -1;
  {
    std::vector<std::string_view> premieres;
    for (std::size_t i = 0; i < donnees.size() && i < 64; ++i) premieres.push_back(donnees[i]);
    lignesAuDessus_ = LignesAuDessusDesNoms(premieres);
  }
  separateurDonnees_ = 0;
  uneColonne_ = false;
  // Commas between numbers grouped by thousands: a comma table; or, as the
  // user answered, decimal commas between blanks.
  const TvirgulesMilliers milliers = LectureMilliers(donnees);
  blancsSeparent_ = milliers == TvirgulesMilliers::blancs;
  if (milliers == TvirgulesMilliers::colonnes) {
    virgulesEnColonnes_ = true;
    avecTab = sComma;
    separateurCSV = separateurDonnees_ = ',';
    return;
  }
  if (donnees.size() < 2) {
    // One line of values: the separator it holds, or the reading of its
    // comma as every reader makes it.
    if (!donnees.empty() && LigneDeValeurs(donnees[0])) {
      const std::string_view l = donnees[0];
      if (l.find('\t') != std::string_view::npos) {
        separateurDonnees_ = '\t';
        avecTab = sTab;
      } else if (l.find(';') != std::string_view::npos) {
        separateurDonnees_ = separateurCSV = ';';
        avecTab = sSemiColon;
      } else if (l.find(',') != std::string_view::npos && (l.find('.') != std::string_view::npos || TableauAVirgules(l))) {
        separateurDonnees_ = separateurCSV = ',';
        avecTab = sComma;
      }
    }
    if (avecTab == sBlanc && separateurDonnees_ == 0) {
      separateurCSV = ' ';
      lisVirgules();
      if (!virgulesEnColonnes_) separateurCSV = '\t';
      uneColonne_ = !virgulesEnColonnes_ && !donnees.empty() && LigneDeValeurs(donnees[0]) && nombresGroupes(0);
    }
    return;
  }
  // The first five lines that are not blank (a LaTeX table's frame lines
  // leave blank ones above its heading).
  for (std::size_t i = 0, pleines = 0; pleines < 5 && i < donnees.size() && i < 64; ++i)
    if (const std::string_view l = donnees[i]; !LigneVide(l) && ++pleines && l.find('\t') != std::string::npos) {
      // A summary under the rows ("Moyenne⇥3,4") makes no tab table.
      double v;
      if (LigneDeValeurs(l) && LitCelluleTableau(l.substr(0, l.find('\t')), v) == TgenreValeur::texte) continue;
      avecTab = sTab;
      return;
    }
  separateurCSV = ' ';
  // The separator most rows agree on: a note may hold a semicolon in a
  // comma table, a row edited by hand commas in a semicolon one.
  int lignesPointVirgule = 0, lignesVirgule = 0;
  for (std::size_t i = 0; i < 16 && i < donnees.size(); ++i) {
    const std::string_view l = donnees[i];
    if (!LigneDeValeurs(l)) continue;
    bool dedans = false, pv = false, v = false;
    for (const char c : l) {
      if (c == '"') dedans = !dedans;
      pv = pv || (!dedans && c == ';');
      v = v || (!dedans && c == ',');
    }
    lignesPointVirgule += pv;
    lignesVirgule += v;
  }
  // The names over the rows, when commas separate them: as many rows of
  // each separator, they tell ("R","N" over a note "refait ; 2 fois" in a
  // comma table).
  bool enteteVirgules = false;
  int champsEntete = 0;
  for (std::size_t i = 0; i < 16 && i < donnees.size() && !LigneDeValeurs(donnees[i]); ++i)
    if (!LigneVide(donnees[i])) {
      enteteVirgules = SeparateurHorsGuillemets(donnees[i]) == ',';
      champsEntete = enteteVirgules ? champsVirgules(donnees[i]) : 0;
    }
  const bool virgules = lignesVirgule > lignesPointVirgule || (lignesVirgule == lignesPointVirgule && enteteVirgules);
  for (std::size_t i = 0; i < 16 && i < donnees.size(); ++i) {
    const std::string l(donnees[i]);
    if (!LigneDeValeurs(l)) continue;
    const bool virgule = l.find(',') != std::string::npos;
    // Semicolons separate the cells whatever the decimal mark: in blank
    // mode the names line would be cut at its accented letters
    // ("Température" read as Temp and rature).
    // Rows of both separators: the one most rows hold, the names over
    // them breaking a tie.
    const bool marques = l.find_first_of(";,") != std::string::npos;
    if (l.find(';') != std::string::npos && virgule && virgules) {
      separateurCSV = ',';
      avecTab = sComma;
    } else if (marques && lignesPointVirgule > 0 && lignesPointVirgule >= lignesVirgule) {
      separateurCSV = ';';
      avecTab = sSemiColon;
    } else if (PointDecimal(l)) {
      separateurCSV = ',';
      if (virgule) avecTab = sComma;
    } else if (TableauAVirgules(l) || (virgule && champsEntete >= 2 && champsVirgules(l) == champsEntete)) {
      // Whole numbers between commas: a comma table (a decimal comma
      // comes once in a number), or as many fields as the names over them.
      separateurCSV = ',';
      avecTab = sComma;
    }
    break;
  }
  // The separator the data lines hold: a line above them without it is a
  // title, not the names of the columns.
  for (std::size_t i = 0; i < donnees.size() && i < 16; ++i)
    if (LigneDeValeurs(donnees[i])) {
      const char sep = avecTab == sTab ? '\t' : separateurCSV;
      if ((sep == ';' || sep == ',' || sep == '\t') && donnees[i].find(sep) != std::string_view::npos)
        separateurDonnees_ = sep;
      break;
    }
  // Numbers alone on their lines, some with a comma: two columns of whole
  // numbers or one of decimals, read alike by every reader.
  if (avecTab == sBlanc && separateurCSV == ' ') lisVirgules();
  for (std::size_t i = 0; i < donnees.size() && i < 16; ++i)
    if (LigneDeValeurs(donnees[i])) {
      uneColonne_ = !virgulesEnColonnes_ && avecTab == sBlanc && separateurDonnees_ == 0 &&
                    (ColonnesDeLigne(donnees[i]) == 1 || nombresGroupes(i));
      break;
    }
}

bool TFormDDE::nombresGroupes(std::size_t i) const {
  // Every row one number, its digits grouped by thousands ("2 190 500"),
  // under one name or none: one column, as many rows or one read it.
  // A heading of as many words as the row has numbers between blanks
  // names that many columns ("x y" over "1 500"); a title does not.
  std::size_t k = i;
  while (k > 0 && LigneVide(donnees[k - 1])) --k;
  if (k > 0 && !NomDUneColonne(donnees[k - 1])) {
    int mots = 0;
    bool dansMot = false;
    for (const char c : donnees[k - 1]) {
      const bool blanc = c == ' ' || c == '\t';
      if (!blanc && !dansMot) ++mots;
      dansMot = !blanc;
    }
    if (mots == ColonnesDeLigne(donnees[i])) return false;
  }
  double v;
  for (std::size_t n = i; n < donnees.size() && n < i + 16; ++n) {
    const std::string_view l = RogneBlancs(donnees[n]);
    // A label first (a summary "Moyenne;3,4") ends the rows.
    if (!l.empty() && (static_cast<unsigned char>(l[0]) >= 0x80 || std::isalpha(static_cast<unsigned char>(l[0]))))
      break;
    if (!l.empty() && LigneDeValeurs(l) && !EstValeur(celluleSeule(l, v))) return false;
  }
  return true;
}

// ---- Heading lines --------------------------------------------------------------------

void TFormDDE::DecodeEntete(std::string_view ligne, std::vector<std::string>& noms,
                            std::vector<std::string>& unites, bool nomsParDefaut) const {
  noms.clear();
  unites.clear();
  if (avecTab == sBlanc && (uneColonne_ || (blancsSeparent_ && NomDUneColonne(ligne)))) {
    // The heading of one column (or of the first, over rows of numbers
    // between blanks) names it: "Période", "T (s)", "m [g]",
    // "t/s", "Temps en s" (its first word, then its unit).
    std::string titre, unite;
    if (!LitTitreColonne(sansGuillemets(ligne), titre, unite))
      if (const std::size_t barre = titre.find('/'); barre != std::string::npos && barre > 0) {
        unite = RogneBlancs(std::string_view(titre).substr(barre + 1));
        titre = RogneBlancs(std::string_view(titre).substr(0, barre));
      }
    const std::string_view l = std::string_view(titre).substr(0, titre.find_first_of(" \t"));
    if (!l.empty()) {
      noms.emplace_back(utf8::sousChaine(nomDuTitre(l), 0, 32));
      unites.emplace_back(unite);
    }
    return;
  }
  if (avecTab == sBlanc) {
    NomsEntreBlancs(ligne, noms, unites, MaxColonnesEntete);
    for (std::string& nom : noms) nom = nomDuTitre(nom);
    return;
  }
  const char sep = avecTab == sTab ? '\t' : separateurCSV;
  std::vector<std::string_view> champs;
  DecoupeChamps(ligne, sep, champs);
  if (champs.size() > MaxColonnesEntete) champs.resize(MaxColonnesEntete);
  for (std::size_t c = 0; c < champs.size(); ++c) {
    std::string nom, unite;
    LitTitreColonne(champs[c], nom, unite);
    nom = nomDuTitre(nom);
    if (avecTab == sTab && nom == "Magnum") nom = "x";
    if (nom.empty() && nomsParDefaut) nom = "x" + std::to_string(c);
    noms.push_back(nom);
    unites.push_back(unite);
  }
  if (avecTab == sTab && !noms.empty() && noms.back().empty()) {
    noms.push_back(nomsParDefaut ? "Z" : "");
    unites.emplace_back();
  }
}

void TFormDDE::LitNoms(bool constantes, std::string_view ligne) {
  const TgenreGrandeur genre = constantes ? Constante : Variable;
  auto& carte = constantes ? DecodeConst : DecodeVariab;
  auto& prec = constantes ? isPrecConst : isPrecVariab;
  int& nbrePrec = constantes ? NbrePrecConst : NbrePrecVariab;
  std::vector<std::string> noms, unites;
  DecodeEntete(ligne, noms, unites, true);
  if (!constantes && premiereSansNom_) {
    noms.insert(noms.begin(), "var1");
    unites.insert(unites.begin(), std::string());
  }
  if (!constantes) colonnesNommees_ = static_cast<int>(std::min<std::size_t>(noms.size(), TailleCarteColonnes));
  for (std::size_t c = 0; c < noms.size() && c < TailleCarteColonnes; ++c) {
    std::string nom = noms[c];
    int q = GrandeurInconnue;
    bool incertitude = false;
    if (nom.rfind("sigma_", 0) == 0) {
      const int r = IndexNom(nom.substr(6));
      if (estGrandeur(r, genre)) {
        q = r;
        incertitude = true;
      }
    }
    if (!incertitude && !nom.empty()) {
      if (IndexNom(nom) != GrandeurInconnue) nom += std::to_string(c);
      q = AjouteExperimentale(nom, genre);
    }
    carte[c] = q;
    prec[c] = incertitude;
    if (incertitude) ++nbrePrec;
    // An uncertainty column keeps the unit already given unless its heading has one.
    if (!incertitude || !unites[c].empty()) poseUnite(grandeurDe(q), unites[c]);
  }
}

void TFormDDE::champsUnites(std::string_view ligne, std::vector<std::string_view>& champs) const {
  if (avecTab != sBlanc || uneColonne_ || ligne.find_first_of(";,\t") != std::string_view::npos) {
    DecoupeChamps(ligne, separateurCSV, champs);
    return;
  }
  DecoupeEntreBlancs(ligne, champs);
}

void TFormDDE::LitUnites(bool constantes, std::string_view ligne) {
  if (ligne.rfind("dt=0", 0) == 0) return;
  const auto& carte = constantes ? DecodeConst : DecodeVariab;
  const auto& prec = constantes ? isPrecConst : isPrecVariab;
  std::vector<std::string_view> champs;
  champsUnites(ligne, champs);
  if (!constantes) {
    // A logger's clock column is t: the quantity made for it renamed.
    std::vector<std::string> noms, cellules(champs.begin(), champs.end());
    for (std::size_t c = 0; c < champs.size() && c < TailleCarteColonnes; ++c)
      noms.push_back(grandeurDe(carte[c]) ? grandeurDe(carte[c])->nom : std::string());
    NommeColonneDeLHorloge(noms, cellules);
    for (std::size_t c = 0; c < noms.size(); ++c)
      if (Tgrandeur* g = grandeurDe(carte[c]); g && g->nom != noms[c] && IndexNom(noms[c]) == GrandeurInconnue)
        g->nom = noms[c];
  }
  for (std::size_t c = 0; c < champs.size() && c < TailleCarteColonnes; ++c) {
    const std::string f = UniteDeCellule(champs[c]);
    if (f.empty() || prec[c]) continue;
    poseUnite(grandeurDe(carte[c]), f);
  }
  if (!constantes && isOrphy && NbreVariab > 0 &&
      grandeurs[indexVariab[static_cast<std::size_t>(NbreVariab - 1)]]->nom == "numero") {
    for (int i = 0; i + 1 < NbreVariab; ++i)
      grandeurs[indexVariab[static_cast<std::size_t>(i)]]->setNomUnite(
          grandeurs[indexVariab[static_cast<std::size_t>(i + 1)]]->nomUnite());
    grandeurs[indexVariab[static_cast<std::size_t>(NbreVariab - 1)]]->setNomUnite("");
  }
}

void TFormDDE::LitSignifications(bool constantes, std::string_view ligne) {
  const auto& carte = constantes ? DecodeConst : DecodeVariab;
  const auto& prec = constantes ? isPrecConst : isPrecVariab;
  std::vector<std::string_view> champs;
  DecoupeChamps(ligne, '\t', champs);
  for (std::size_t c = 0; c < champs.size() && c < TailleCarteColonnes; ++c) {
    if (champs[c].empty() || prec[c]) continue;
    Tgrandeur* g = grandeurDe(carte[c]);
    if (!g) continue;
    g->fonct.expression = std::string(champs[c]);
    AjouteLigneMemo("'" + g->nom + "=" + g->fonct.expression);
  }
}

// ---- Data lines -----------------------------------------------------------------------

bool ConfirmeLignesIgnorees(long long lues, long long ignorees) {
  if (ignorees <= 0) return true;
  if (ConfirmationFmt(questionLignesIgnorees, lues + ignorees, MaxPoints, ignorees, lues)) return true;
  erreurLecture.clear();
  lectureAbandonnee = true;
  return false;
}

void TFormDDE::stockeValeurs(bool constantes, const double* valeurs, int k) {
  if (!PageCouranteOuRien())
    return;
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  if (constantes) {
    for (int j = 0; j < k && j < TailleCarteColonnes; ++j) {
      const int q = DecodeConst[static_cast<std::size_t>(j)];
      if (!estGrandeur(q, Constante)) continue;  // 127 and other slots: dropped
      (isPrecConst[static_cast<std::size_t>(j)] ? p.IncertConst : p.ValeurConst)[static_cast<std::size_t>(q)] =
          valeurs[j];
    }
    return;
  }
  const int ligne = p.nmes();
  p.setNmes(ligne + 1);
  if (p.nmes() != ligne + 1) {  // full page (or no memory): stop here
    if (!pageComplete) {
      pageComplete = true;
      if (!questionLimite_) AfficheErreur(messagePageComplete);
    }
    return;
  }
  const auto r = static_cast<std::size_t>(ligne);
  // The new row starts empty (NaN) where this line writes nothing.
  // One bit per slot.
  static_assert(NbreSlots == 128);
  std::uint64_t ecrite[2] = {0, 0};
  for (int j = 0; j < k && j < TailleCarteColonnes; ++j) {
    const int q = DecodeVariab[static_cast<std::size_t>(j)];
    if (q >= 0 && q < NbreSlots && !isPrecVariab[static_cast<std::size_t>(j)])
      ecrite[q >> 6] |= std::uint64_t{1} << (q & 63);
  }
  for (int i = 0; i < NbreVariab; ++i) {
    const std::size_t q = indexVariab[static_cast<std::size_t>(i)];
    if (!((ecrite[q >> 6] >> (q & 63)) & 1) && p.ValeurVar[q].size() > r) p.ValeurVar[q][r] = NaN;
    if (p.IncertVar[q].size() > r) p.IncertVar[q][r] = NaN;
  }
  for (int j = 0; j < k && j < TailleCarteColonnes; ++j) {
    const int q = DecodeVariab[static_cast<std::size_t>(j)];
    if (!estGrandeur(q, Variable)) continue;  // 127 and other slots: dropped
    if (isPrecVariab[static_cast<std::size_t>(j)]) {
      p.setIncertPoint(q, static_cast<int>(r), valeurs[j]);
      continue;
    }
    TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
    if (v.size() > r) v[r] = valeurs[j];
  }
}

std::size_t TFormDDE::ligneDates() const {
  if (!PageCouranteOuRien()) return 0;
  return static_cast<std::size_t>(std::max(pages[static_cast<std::size_t>(pageCourante)]->nmes() - premiereLigneDates_, 0));
}

bool TFormDDE::LitLigneValeurs(bool constantes, std::string_view ligne, int nombre) {
  if (pageComplete && !constantes) return false;
  nombre = std::clamp(nombre, 0, TailleCarteColonnes);
  if (ligne.empty()) return false;
  if (avecTab != sComma && avecTab != sSemiColon && ligne.front() == '&') return false;
  const auto& carte = constantes ? DecodeConst : DecodeVariab;
  double valeurs[TailleCarteColonnes];
  int k = 0;
  bool unNombre = false;
  // A cell read as a date, a time or a date with time gives its column's
  // format.
  const auto horloge = [](int q, TgenreValeur g) {
    if (Tgrandeur* gr = grandeurDe(q))
      gr->FormatU = g == TgenreValeur::date ? fDate : g == TgenreValeur::heure ? fTime : fDateTime;
    if (g == TgenreValeur::date) colonneDate = q;
    else if (g == TgenreValeur::heure) colonneHeure = q;
    else colonneDateHeure = q;
  };

  // One field: a date, a time, a date with time, or a number.
  auto convertit = [&](std::string_view t, bool& echecDate) -> double {
    echecDate = false;
    const bool deuxPoints = t.find(':') != std::string_view::npos;
    const bool barre = t.find('/') != std::string_view::npos;
    if (!deuxPoints && !barre) return ReelChamp(t);
    const int q = k < TailleCarteColonnes ? carte[static_cast<std::size_t>(k)] : GrandeurInconnue;
    Tgrandeur* g = grandeurDe(q);
    double v = NaN;
    try {
      if (deuxPoints && barre) {
        std::string date, heure;
        if (t.find(' ') != std::string_view::npos) v = StrToValeur(t, fDateTime);
        else if (separeDateHeure(t, date, heure)) v = StrToValeur(date + " " + heure, fDateTime);
        else throw EConvertError("date");
        if (g) g->FormatU = fDateTime;
        if (avecTab == sBlanc) colonneDateHeure = q;
      } else if (deuxPoints) {
        v = StrToValeur(t, fTime);
        if (g) g->FormatU = fTime;
        colonneHeure = q;
      } else {
        v = StrToValeur(t, fDate);
        if (g) g->FormatU = fDate;
        colonneDate = q;
      }
    } catch (const EConvertError&) {
      echecDate = true;
      v = NaN;
    }
    return v;
  };

  // Blanks separate the numbers, unless the data lines hold semicolons
  // (a date with its time holds a blank).
  if (avecTab == sBlanc && separateurDonnees_ != ';') {
    const std::size_t n = ligne.size();
    std::size_t pos = 0;
    // isCaracNombre of a byte, looked up: 1 for a number character, 2 for
    // '/' and ':' (a date or a time).
    static constexpr auto genres = [] {
      std::array<unsigned char, 256> g{};
      for (int c = '0'; c <= '9'; ++c) g[static_cast<std::size_t>(c)] = 1;
      for (unsigned char c : {'+', ',', '-', '.', 'E', 'e'}) g[c] = 1;
      g['/'] = g[':'] = 2;
      return g;
    }();
    const auto genre = [&](std::size_t i) { return genres[static_cast<unsigned char>(ligne[i])]; };
    const char* const texte = ligne.data();
    // One column: the line is its one cell ("2 190 500", a date with its
    // time), of the kind a longer table's column has.
    if (const TgenreValeur g = uneColonne_ && !constantes ? celluleSeule(ligne, valeurs[0]) : TgenreValeur::texte;
        EstValeur(g)) {
      if (g != TgenreValeur::nombre) horloge(carte[0], g);
      if (g == TgenreValeur::date || g == TgenreValeur::dateHeure) ordresDates_[0].note(ligne, ligneDates());
      stockeValeurs(false, valeurs, 1);
      return !pageComplete;
    }
    if (!constantes) {
      // A line that starts with a word (a summary "Moyenne;3,4", a note)
      // is not a row: the table ends there, the numbers in it unread.
      std::size_t d = 0;
      while (d < n && (ligne[d] == ' ' || ligne[d] == '\t')) ++d;
      const auto c = d < n ? static_cast<unsigned char>(ligne[d]) : 0;
      if (c >= 0x80 || std::isalpha(c)) {
        const std::size_t f = std::min(ligne.find_first_of(" \t;", d), n);
        double v;
        if (LitCelluleTableau(ligne.substr(d, f - d), v) == TgenreValeur::texte) return false;
      }
    }
    while (pos < n && k < nombre) {
      // A word between blanks that holds no value ("nan", as numpy writes
      // it) is a cell of its own.
      while (pos + 1 < n && (ligne[pos] == ' ' || ligne[pos] == '\t')) ++pos;
      if (!genre(pos) && ligne[pos] != ' ' && ligne[pos] != '\t' &&
          (pos == 0 || ligne[pos - 1] == ' ' || ligne[pos - 1] == '\t')) {
        const std::size_t f = std::min(ligne.find_first_of(" \t", pos), n);
        if (double v; LitCelluleTableau(ligne.substr(pos, f - pos), v) == TgenreValeur::vide) {
          valeurs[k++] = std::numeric_limits<double>::quiet_NaN();
          pos = f;
          continue;
        }
      }
      while (pos + 1 < n && !genre(pos)) ++pos;
      const std::size_t debut = pos;
      // A plain number that ends the run of number characters is its field.
      if (const char* e = LitDecimalExact(texte + pos, texte + n, valeurs[k], true, false);
          e && e > texte + pos && (e == texte + n || !genres[static_cast<unsigned char>(*e)])) {
        pos = static_cast<std::size_t>(e - texte);
        ++k;
        continue;
      }
      // A date, a time, a date with its time ("2026-12-17 23:59:00",
      // "12/17/2026 11:59:58 PM"): read as every reader reads it.
      std::size_t fin = pos;
      if (const TgenreValeur h = celluleHorloge(ligne, debut, fin, valeurs[k]); EstValeur(h)) {
        horloge(carte[static_cast<std::size_t>(k)], h);
        if (!constantes && (h == TgenreValeur::date || h == TgenreValeur::dateHeure))
          ordresDates_[static_cast<std::size_t>(k)].note(ligne.substr(debut, fin - debut), ligneDates());
        pos = fin;
        ++k;
        continue;
      }
      unsigned char vus = 0;
      for (unsigned char g; pos < n && (g = genre(pos)) != 0; ++pos) vus |= g;
      bool echec = false;
      const std::string_view champ = ligne.substr(debut, pos - debut);
      valeurs[k] = vus & 2 ? convertit(champ, echec) : ReelChamp(champ);
      ++k;
      if (pos == debut) ++pos;  // the last character, not a number character
    }
    if (k > 0) stockeValeurs(constantes, valeurs, k);
    return !(pageComplete && !constantes);
  }

  // A row edited by hand may hold commas where the others hold the
  // table's separator.
  const char sep = constantes ? (avecTab == sTab ? '\t' : separateurCSV)
                              : SeparateurDeLigne(ligne, avecTab == sTab ? '\t' : separateurCSV, colonnesTableau_);
  std::size_t debut = 0;
  char tampon[64];
  std::string long_, guillemets;
  std::string_view textes[TailleCarteColonnes];
  TgenreValeur genres[TailleCarteColonnes];
  while (debut <= ligne.size() && k < nombre) {
    std::string_view champ;
    std::size_t fin = ChampSuivant(ligne, sep, debut, champ, guillemets);
    const int q = carte[static_cast<std::size_t>(k)];
    // The one reading of a cell: a number, a date, a time, or a text.
    double v;
    TgenreValeur genre = LitCelluleTableau(champ, v, grandeurDe(q) && grandeurDe(q)->enDegres());
    if (genre == TgenreValeur::date || genre == TgenreValeur::heure || genre == TgenreValeur::dateHeure)
      horloge(q, genre);
    if (genre == TgenreValeur::texte) {
      // A number written with its unit ("12,5 V"), or in tab tables with a
      // final SI prefix letter ("3k"): its number characters.
      std::size_t m = 0;
      bool tropLong = false;
      std::string_view corps = champ;
      std::string_view exposant;
      if (avecTab == sTab && !champ.empty()) {
        // The last character (an ASCII last byte is one).
        std::size_t dernier = champ.size() - 1;
        char32_t c = static_cast<unsigned char>(champ.back());
        if (c >= 0x80) {
          dernier = utf8::octetDe(champ, utf8::longueur(champ) - 1);
          std::size_t j = dernier;
          c = utf8::lit(champ, j);
        }
        if (isCaracPrefixe(c) && !(c < 128 && caracChiffre(static_cast<char>(c)))) {
          corps = champ.substr(0, dernier);
          exposant = exposantPrefixe[coefUniteDeLettre(champ.substr(dernier))];
        }
      }
      auto garde = [&](char ch) {
        if (m < sizeof tampon) tampon[m++] = ch;
        else tropLong = true;
      };
      // A number starts the cell; a word there makes it a text.
      const std::string_view rogne = RogneBlancs(corps);
      const bool nombreEnTete = !rogne.empty() && (caracChiffre(rogne[0]) && rogne[0] != 'E' && rogne[0] != 'e');
      for (char ch : corps)
        if (caracChiffre(ch) || ch == '/' || ch == ':') garde(ch);
      for (char ch : exposant) garde(ch);
      std::string_view nettoye(tampon, m);
      if (tropLong) {
        long_.clear();
        for (char ch : corps)
          if (caracChiffre(ch) || ch == '/' || ch == ':') long_ += ch;
        long_ += exposant;
        nettoye = long_;
      }
      if (nombreEnTete && nettoye.find_first_of("0123456789") != std::string_view::npos) {
        bool echec = false;
        v = convertit(nettoye, echec);
        genre = echec || std::isnan(v) ? TgenreValeur::texte : TgenreValeur::nombre;
        if (echec) TracePoint = 1;
      }
    }
    valeurs[k] = genre == TgenreValeur::texte ? NaN : v;
    genres[k] = genre;
    textes[k] = champ;
    if (EstValeur(genre)) unNombre = true;
    ++k;
    if (fin >= ligne.size()) break;
    debut = fin + 1;
  }
  if (!constantes) {
    // A text under the values of a column (a summary "Moyenne;3,4", a note)
    // is no row: the table ends before it.
    if (!unNombre) return false;
    bool nonVide = false;
    for (int j = 0; j < k; ++j) {
      if (!grandeurDe(carte[static_cast<std::size_t>(j)])) continue;
      TgenreColonne essai = genresColonnes_[static_cast<std::size_t>(j)];
      if (!essai.note(genres[j])) {
        // A label first ends the table; a text further on is a cell
        // without value.
        if (!nonVide) {
          finParTexte_ = true;
          return false;
        }
        if (illisibles_++ == 0) premiereIllisible_ = std::string(textes[j]);
        genres[j] = TgenreValeur::vide;
      }
      nonVide = nonVide || genres[j] != TgenreValeur::vide;
    }
    for (int j = 0; j < k; ++j) {
      genresColonnes_[static_cast<std::size_t>(j)].note(genres[j]);
      if (genres[j] == TgenreValeur::date || genres[j] == TgenreValeur::dateHeure)
        ordresDates_[static_cast<std::size_t>(j)].note(textes[j], ligneDates());
    }
    stockeValeurs(false, valeurs, k);
    stockeTextes(textes, k);
    return !pageComplete;
  }
  const bool stocke = avecTab == sTab ? (k > 0 && !std::isnan(valeurs[0])) : k > 0;
  if (stocke) stockeValeurs(constantes, valeurs, k);
  if (pageComplete && !constantes) return false;
  return unNombre;
}
