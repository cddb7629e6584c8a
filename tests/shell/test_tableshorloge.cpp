// A logger's table (a date and a time of day, a date with time, or a time
// alone, then its readings) through every way in: File > Open as .csv and
// as .txt, Edition > Coller document, and merged into a document opened
// from such a table by "Fusionner" (the table's "Fusionner un fichier" is
// the same command), FILE|ADD and Coller page. Tables made from a seed:
// number of rows, start, step, midnight passed, column order, separator,
// decimal mark, encoding, dates month/day first with a 12-hour clock and
// milliseconds, dates written year first; cells between blanks as a
// terminal program or a logger writes them ("2026-12-17 23:59:00 25,0"
// under "Date Heure Température(°C)"); no heading at all
// ("2026-12-17 23:59:00;25,0"). Each way in gives t in seconds from the page's first row,
// the clock kept as text, every reading under its quantity, no line of the
// calculation sheet that cannot compile, and no question but the one of
// dates that read as well day/month as month/day.
#include <gtest/gtest.h>

#include <random>

#include "docfiles/aide_fusion_xml.h"
#include "docfiles/echange.h"
#include "docfiles/generateur_tableau.h"
#include "docfiles/horloge.h"
#include "docfiles/macros.h"
#include "numeric/formatregional.h"
#include "numeric/uniteaffiche.h"
#include "numeric/utf8.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

enum class Tforme { dateEtHeure, dateHeure, heure };

// One table and its truth.
struct Tjournal {
  Tforme forme = Tforme::dateEtHeure;
  int lignes = 1;
  int jour0 = 0;      // day of the first row (from 30 December 1899)
  long long sec0 = 0; // its time of day, in seconds
  int pas = 30;       // seconds between rows
  bool temperatureDAbord = false;
  char separateur = ';';
  char decimale = ',';
  std::string codage = "UTF-8";
  std::vector<int> dixiemes;  // the readings, in tenths of a degree
  // Dates written month/day first and times on a 12-hour clock
  // ("12/17/2026;10:15:30 PM", "12/17/2026 10:15:30.250 PM"), as a phone
  // or an English spreadsheet writes them; with milliseconds or not.
  bool americain = false, millisecondes = false;
  // Dates written year first ("2026-12-17").
  bool iso = false;
  // No heading (cells between blanks): the program names the columns by
  // their place.
  bool sansEntete = false;

  long long secondes(int j) const { return sec0 + static_cast<long long>(j) * pas; }
  // Milliseconds past the second (below 500: the clock's text, kept to the
  // second, is the same whether it rounds or drops them).
  int ms(int j) const { return millisecondes ? j * 137 % 500 : 0; }
  double jour(int j) const { return jour0 + static_cast<double>(secondes(j) / 86400); }
  double fraction(int j) const { return (static_cast<double>(secondes(j) % 86400) * 1000.0 + ms(j)) / 86400e3; }
  // t of row j: seconds from the first row, to the millisecond.
  double temps(int j) const { return static_cast<double>(secondes(j) - secondes(0)) + (ms(j) - ms(0)) / 1000.0; }
  // How the program reads the dates when they read both ways (day/month
  // and month/day) and differ (a time alone holds no date): the rule of the
  // generated tables (LectureDates).
  generateur::TlectureDates lecture() const {
    if (forme == Tforme::heure || iso) return generateur::TlectureDates::vraie;
    bool differentes = false;
    std::vector<double> vraies, autres;
    for (int r = 0; r < lignes; ++r) {
      int a, m, d;
      DateDeJour(static_cast<long long>(jour(r)), a, m, d);
      if (d > 12) return generateur::TlectureDates::vraie;
      differentes = differentes || d != m;
      const double f = forme == Tforme::dateHeure ? fraction(r) : 0.0;
      vraies.push_back(jour(r) + f);
      autres.push_back(JoursDepuis1899(a, d, m) + f);
    }
    return differentes ? generateur::LectureDates(vraies, autres, americain) : generateur::TlectureDates::vraie;
  }
  // The program asks.
  bool datesDemandees() const { return lecture() == generateur::TlectureDates::demandee; }
  // The day of row j as the program reads it (one day written month/day is
  // read day/month: its times, hence t, are the same).
  double jourLu(int j) const {
    if (lecture() != generateur::TlectureDates::autre) return jour(j);
    int a, m, d;
    DateDeJour(static_cast<long long>(jour(j)), a, m, d);
    return JoursDepuis1899(a, d, m);
  }
  std::string nomHorloge() const {
    if (sansEntete) return temperatureDAbord ? "var2" : "var1";
    return forme == Tforme::dateEtHeure ? "Date" : forme == Tforme::dateHeure ? "Horodatage" : "Heure";
  }
  // The text the clock keeps.
  std::string texteHorloge(int j) const {
    if (forme == Tforme::dateEtHeure) return FormatDateTimeFS("dd mmm yyyy", jourLu(j));
    if (forme == Tforme::dateHeure) return FormatDateTimeFS("dd mmm yyyy hh:nn:ss", jourLu(j) + fraction(j));
    return FormatDateTimeFS("hh:nn:ss", fraction(j));
  }

  std::string texte() const {
    const char s = separateur;
    // Between blanks a cell is never quoted: a date and its time are two
    // words.
    auto cellule = [&](std::string c) {
      return s != ' ' && c.find(s) != std::string::npos ? "\"" + c + "\"" : c;
    };
    std::vector<std::string> titres;
    if (forme == Tforme::dateEtHeure) titres = {"Date", "Heure"};
    else titres = {nomHorloge()};
    const std::string titreT = s == ' ' ? "Temp\u00E9rature(\u00B0C)" : "Temp\u00E9rature (\u00B0C)";
    if (temperatureDAbord) titres.insert(titres.begin(), titreT);
    else titres.push_back(titreT);
    std::string r;
    if (!sansEntete) {
      for (std::size_t k = 0; k < titres.size(); ++k) r += (k ? std::string(1, s) : "") + titres[k];
      r += "\r\n";
    }
    for (int j = 0; j < lignes; ++j) {
      const double jr = jour(j), f = fraction(j);
      std::vector<std::string> c;
      const std::string date = FormatDateTimeFS(americain ? "mm/dd/yyyy" : iso ? "yyyy-mm-dd" : "dd/mm/yyyy", jr);
      std::string heure = FormatDateTimeFS("hh:nn:ss", f);
      if (americain) {
        const long long sec = secondes(j) % 86400;
        const long long h = sec / 3600;
        heure = std::to_string(h % 12 == 0 ? 12 : h % 12) + heure.substr(2);
        if (millisecondes) heure += "." + std::to_string(1000 + ms(j)).substr(1);
        heure += h < 12 ? " AM" : " PM";
      }
      if (forme == Tforme::dateEtHeure) c = {date, heure};
      else if (forme == Tforme::dateHeure) c = {date + " " + heure};
      else c = {heure};
      const int d = dixiemes[static_cast<std::size_t>(j)];
      std::string t = (d < 0 ? "-" : "") + std::to_string(std::abs(d) / 10) + decimale + std::to_string(std::abs(d) % 10);
      if (temperatureDAbord) c.insert(c.begin(), t);
      else c.push_back(t);
      for (std::size_t k = 0; k < c.size(); ++k) r += (k ? std::string(1, s) : "") + cellule(c[k]);
      r += "\r\n";
    }
    return r;
  }
  std::string octets() const {
    const std::string t = texte();
    if (codage == "UTF-8 avec marque") return "\xEF\xBB\xBF" + t;
    if (codage == "Windows-1252") return Utf8VersCp1252(t);
    if (codage == "UTF-16") {
      std::string r = "\xFF\xFE";
      for (char32_t c : utf8::decode(t)) {
        r += static_cast<char>(c & 0xFF);
        r += static_cast<char>(c >> 8);
      }
      return r;
    }
    return t;
  }
};

// A table of the seed: the shapes in turn, midnight passed by one seed in
// two (by a time alone too: its rows then span less than a day).
Tjournal journal(unsigned graine, Tforme forme) {
  std::mt19937 g(graine);
  auto entre = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  Tjournal j;
  j.forme = forme;
  j.lignes = entre(1, 6) == 1 ? 1 : entre(2, 300);
  const int pas[] = {1, 2, 5, 10, 30, 60, 600, 3600};
  j.pas = pas[entre(0, 7)];
  if (forme == Tforme::heure) j.pas = std::min<int>(j.pas, 86399 / std::max(j.lignes, 1));
  j.pas = std::max(j.pas, 1);
  j.jour0 = static_cast<int>(JoursDepuis1899(entre(2000, 2040), entre(1, 12), entre(1, 28)));
  const long long duree = static_cast<long long>(j.lignes - 1) * j.pas;
  j.sec0 = graine % 2 ? ((86400 - duree / 2 - 1) % 86400 + 86400) % 86400 : entre(0, 86399);
  if (forme == Tforme::heure && graine % 2 == 0) j.sec0 = std::min<long long>(j.sec0, 86399 - duree);
  j.temperatureDAbord = entre(0, 3) == 0;
  const char separateurs[] = {';', '\t', ','};
  j.separateur = separateurs[entre(0, 2)];
  j.decimale = entre(0, 1) ? ',' : '.';
  const char* codages[] = {"UTF-8", "UTF-8 avec marque", "Windows-1252", "UTF-16"};
  j.codage = codages[entre(0, 3)];
  for (int k = 0; k < j.lignes; ++k) j.dixiemes.push_back(entre(-200, 1200));
  // Drawn apart, so that the other draws of a seed stay as they were.
  std::mt19937 us(graine ^ 0x05A3u);
  j.americain = std::uniform_int_distribution<int>(0, 2)(us) == 0;
  j.millisecondes = j.americain && std::uniform_int_distribution<int>(0, 1)(us) == 0;
  std::mt19937 blancs(graine ^ 0x0B1Au);
  j.iso = !j.americain && std::uniform_int_distribution<int>(0, 2)(blancs) == 0;
  if (std::uniform_int_distribution<int>(0, 2)(blancs) == 0) j.separateur = ' ';
  // Without a heading a date beside its time is one cell between blanks:
  // the forme of a date with time. A headless table between separators
  // too, as a logger or a script writes its rows.
  j.sansEntete = forme != Tforme::dateEtHeure && std::uniform_int_distribution<int>(0, 3)(blancs) == 0;
  return j;
}

// The table import of a .txt takes no quoted cell: a comma table with
// decimal commas is a .csv. A .dat is read as a .txt: a terminal
// program's table between blanks.
bool lisibleEnTxt(const Tjournal& j, std::string_view extension) {
  if (extension == ".dat") return j.separateur == ' ';
  return extension != ".txt" || j.separateur != ',' || j.decimale != ',';
}

const Tforme formes[] = {Tforme::dateEtHeure, Tforme::dateHeure, Tforme::heure};

// The ways a table is merged: Fichier > Fusionner (the table's "Fusionner
// un fichier" too), FILE|ADD, Coller page, CLIP|ADD.
enum class Tvoie { fusionner, fileAdd, collerPage, clipAdd };

class TablesHorloge : public ::testing::Test {
protected:
  void SetUp() override {
    dossier = aide::dossierTest("horloge");
    demarre();
  }
  // A program just started, nothing open.
  void demarre() {
    aide::demarreSansFenetre();
    FichierIniUtilisateur = chemin("Korvanel.ini");
    FichierIniGeneral = chemin("absent/Korvanel.ini");
    FixeNomsFichiersTemporaires();
    dialogueAjoutPage = [this](const std::vector<std::string>&, const std::vector<std::string>&) {
      ++questions;
      return 1;
    };
  }
  void TearDown() override {
    std::error_code e;
    if (!nomFichierAutoSauvegarde.empty()) fs::remove(nomFichierAutoSauvegarde, e);
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  std::size_t demandes() const {
    return questions + journalHooks().compte(TJournalHooks::Genre::confirmation) +
           journalHooks().compte(TJournalHooks::Genre::erreur);
  }

  // Page n holds the table's truth under the quantities of its opening.
  static void verifiePage(int n, const Tjournal& j, const std::string& voie) {
    SCOPED_TRACE(voie + " page " + std::to_string(n) + "\n" + j.texte().substr(0, 300));
    ASSERT_GE(NbrePages, n);
    const Tpage& p = *pages[static_cast<std::size_t>(n)];
    ASSERT_EQ(p.nmes(), j.lignes);
    const TcodeGrandeur t = IndexNom("t");
    ASSERT_NE(t, GrandeurInconnue);
    EXPECT_EQ(grandeurs[t]->nomUnite(), "s");
    EXPECT_EQ(grandeurs[t]->fonct.genreC, g_experimentale);
    EXPECT_EQ(grandeurs[t]->FormatU, fDefaut);
    const TcodeGrandeur h = IndexNom(j.nomHorloge());
    ASSERT_NE(h, GrandeurInconnue);
    EXPECT_EQ(grandeurs[h]->fonct.genreC, g_texte);
    TcodeGrandeur temperature = GrandeurInconnue, heure = GrandeurInconnue;
    if (j.sansEntete) temperature = IndexNom(j.temperatureDAbord ? "var1" : "var2");
    for (int q = 0; q < NbreGrandeurs; ++q) {
      if (grandeurs[q]->nomUnite() == "\u00B0C") temperature = q;
      if (j.forme == Tforme::dateEtHeure && grandeurs[q]->nom == "Heure") heure = q;
    }
    ASSERT_NE(temperature, GrandeurInconnue);
    EXPECT_EQ(NbreVariabExp, j.forme == Tforme::dateEtHeure ? 3 : 2);
    for (int r = 0; r < j.lignes; ++r) {
      const auto k = static_cast<std::size_t>(r);
      ASSERT_NEAR(p.ValeurVar[t][k], j.temps(r), 1e-6) << r;
      ASSERT_EQ(p.getTexteVar(h, r), j.texteHorloge(r)) << r;
      ASSERT_EQ(p.ValeurVar[temperature][k], j.dixiemes[k] / 10.0) << r;
      if (heure != GrandeurInconnue) {
        ASSERT_NEAR(p.ValeurVar[heure][k], j.fraction(r), 1e-9) << r;
      }
    }
    if (j.forme == Tforme::dateEtHeure) {
      ASSERT_NE(heure, GrandeurInconnue);
      EXPECT_EQ(grandeurs[heure]->FormatU, fTime);
    }
    // No line of the sheet defines t again.
    for (const std::string& l : fenetresDocument.valeurs->Memo()) EXPECT_NE(l.rfind("t=", 0), 0u) << l;
  }

  // The table j (its file nom) merged by voie.
  void fusionne(Tvoie voie, const std::string& nom, const Tjournal& j, const std::string& cas) {
    switch (voie) {
      case Tvoie::fusionner: commandes.AjouteFichiers({nom}); break;
      case Tvoie::fileAdd: EXPECT_EQ(ExecuteMacro("FILE|ADD(" + nom + ")"), "OK") << cas; break;
      case Tvoie::collerPage:
        journalHooks().pressePapier = j.texte();
        FormDDE.AjoutePressePapier();
        break;
      case Tvoie::clipAdd:
        journalHooks().pressePapier = j.texte();
        EXPECT_EQ(ExecuteMacro("CLIP|ADD"), "OK") << cas;
        break;
    }
  }

  fs::path dossier;
  std::size_t questions = 0;
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
};

}  // namespace

// Opened as .csv, as .txt, pasted as a new document.
TEST_F(TablesHorloge, OuvertureDonneLeTempsDeLHorloge) {
  for (unsigned graine = 1; graine <= 24; ++graine)
    for (const Tforme forme : formes) {
      const Tjournal j = journal(graine, forme);
      const std::string cas = "graine " + std::to_string(graine) + " forme " +
                              std::to_string(static_cast<int>(forme)) + " sep '" + j.separateur + "' " + j.codage +
                              (j.americain ? " mois/jour" : "") + (j.iso ? " ISO" : "") +
                              (j.sansEntete ? " sans en-t\u00EAte" : "");
      for (const char* extension : {".csv", ".txt", ".dat"}) {
        if (!lisibleEnTxt(j, extension)) continue;
        const std::string nom = chemin(std::string("journal") + extension);
        aide::ecrit(nom, j.octets());
        const std::size_t avant = demandes();
        journalHooks().reponseConfirmation = j.americain;
        ASSERT_TRUE(commandes.LitFichier(nom, false)) << cas << extension << " " << journalHooks().dernier(TJournalHooks::Genre::erreur);
        EXPECT_EQ(demandes(), avant + j.datesDemandees()) << cas << extension;
        verifiePage(1, j, cas + " Ouvrir " + extension);
        if (HasFatalFailure()) return;
      }
      // The clipboard holds what a spreadsheet or a terminal copies.
      if (j.separateur != '\t' && j.separateur != ' ') continue;
      journalHooks().pressePapier = j.texte();
      journalHooks().reponseConfirmation = j.americain;
      const std::size_t avant = demandes();
      ASSERT_TRUE(FormDDE.ImportePressePapier()) << cas;
      EXPECT_EQ(demandes(), avant + j.datesDemandees()) << cas << " Coller document";
      verifiePage(1, j, cas + " Coller document");
      if (HasFatalFailure()) return;
    }
}

// A second table merged into a document opened from the first lands as
// the first did, whichever reader read each (a .csv into a document opened
// from a .txt, a paste into one opened from a .csv): its t from its own
// first row, its clock text, its readings, under the same quantities,
// nothing asked.
TEST_F(TablesHorloge, FusionCommeALOuverture) {
  for (unsigned graine = 1; graine <= 12; ++graine)
    for (const Tforme forme : formes)
      for (const Tvoie voie : {Tvoie::fusionner, Tvoie::fileAdd, Tvoie::collerPage, Tvoie::clipAdd})
        for (const char* extension : {".csv", ".txt", ".dat"})
          for (const char* extension2 : {".csv", ".txt", ".dat"}) {
            // The clipboard has no extension of its own.
            const bool colle = voie == Tvoie::collerPage || voie == Tvoie::clipAdd;
            if (colle && std::string_view(extension2) != extension) continue;
            // The macro command takes a .dat for the .kw3 of its name.
            if (voie == Tvoie::fileAdd && std::string_view(extension2) == ".dat") continue;
            Tjournal premier = journal(graine, forme);
            Tjournal second = journal(graine + 1000, forme);
            if (graine == 1) {
              // More rows than a new page holds (2048), as a phone records
              // them in half a minute.
              second.lignes = 2100;
              second.pas = 1;
              second.dixiemes.resize(static_cast<std::size_t>(second.lignes), 215);
            }
            premier.temperatureDAbord = false;
            // Merged by their names.
            premier.sansEntete = second.sansEntete = false;
            if (colle && second.separateur != ' ') second.separateur = '\t';
            if (!lisibleEnTxt(premier, extension) || !lisibleEnTxt(second, extension2)) continue;
            const std::string cas = "graine " + std::to_string(graine) + " forme " +
                                    std::to_string(static_cast<int>(forme)) + " voie " +
                                    std::to_string(static_cast<int>(voie)) + extension + "+" + extension2 + " sep '" +
                                    second.separateur + "' " + second.codage + (second.americain ? " mois/jour" : "") +
                                    (second.iso ? " ISO" : "") + " premier sep '" + premier.separateur + "'";
            aide::ecrit(chemin(std::string("premier") + extension), premier.octets());
            aide::ecrit(chemin(std::string("second") + extension2), second.octets());
            journalHooks().reponseConfirmation = premier.americain;
            ASSERT_TRUE(commandes.LitFichier(chemin(std::string("premier") + extension), false)) << cas;
            const int grandeursAvant = NbreGrandeurs;
            const std::size_t avant = demandes();
            journalHooks().reponseConfirmation = second.americain;
            fusionne(voie, chemin(std::string("second") + extension2), second, cas);
            EXPECT_EQ(demandes(), avant + second.datesDemandees())
                << cas << " " << journalHooks().dernier(TJournalHooks::Genre::erreur);
            EXPECT_EQ(NbreGrandeurs, grandeursAvant) << cas;
            ASSERT_EQ(NbrePages, 2) << cas;
            verifiePage(1, premier, cas);
            verifiePage(2, second, cas);
            if (HasFatalFailure()) return;
          }
}

// The clock's t is the document's once saved: a merge into the document
// read back from its .kw3 fills it alike.
TEST_F(TablesHorloge, FusionApresEnregistrement) {
  const Tjournal premier = journal(7, Tforme::dateEtHeure), second = journal(8, Tforme::dateEtHeure);
  aide::ecrit(chemin("premier.csv"), premier.octets());
  aide::ecrit(chemin("second.csv"), second.octets());
  ASSERT_TRUE(commandes.LitFichier(chemin("premier.csv"), false));
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("journal.kw3"), erreur)) << erreur;
  ASSERT_TRUE(commandes.LitFichier(chemin("journal.kw3"), false));
  EXPECT_EQ(aide::Q("t")->fonct.expression, significationTempsHorloge);
  commandes.AjouteFichiers({chemin("second.csv")});
  ASSERT_EQ(NbrePages, 2);
  verifiePage(1, premier, "relu");
  verifiePage(2, second, "relu");
}

// A table with a t of its own keeps it: the clock's columns stay as read,
// and the sheet gets no second t.
TEST_F(TablesHorloge, TableAvecSonPropreTemps) {
  aide::ecrit(chemin("t.csv"), "t (s);Date;Heure;T\n0;17/12/2026;23:59:30;1,5\n30;18/12/2026;00:00:00;1,6\n");
  ASSERT_TRUE(commandes.LitFichier(chemin("t.csv"), false));
  EXPECT_EQ(aide::val(1, "t", 1), 30);
  EXPECT_EQ(aide::Q("Date")->FormatU, fDate);
  EXPECT_EQ(aide::Q("Heure")->FormatU, fTime);
  for (const std::string& l : fenetresDocument.valeurs->Memo()) EXPECT_NE(l.rfind("t=", 0), 0u) << l;
}

// A logger's table merged into a document that has a time of its own, in
// seconds, milliseconds, minutes or hours (named t, or its first quantity
// in a unit of time), through every way in: the clock's seconds from the
// page's first row land in that time converted to its unit, the readings
// under their quantity, nothing asked; the clock's columns keep their
// instants under quantities of their own, never under a quantity of
// numbers (a document whose first quantity is no time gets none of them
// in it); the document opened from a .csv or a .txt. Into an empty
// program the merge reads the table as the opening does.
TEST_F(TablesHorloge, HorlogeDansLeTempsDuDocument) {
  struct Tdocument {
    const char* nom;  // "": no document
    const char* unite;
    double facteur;   // seconds to the unit; 0: no time
  };
  const Tdocument documents[] = {{"", "", 0},           {"t", "s", 1},          {"t", "min", 1 / 60.0},
                                 {"t", "h", 1 / 3600.0}, {"t", "ms", 1000},           {"temps", "min", 1 / 60.0},
                                 {"V", "mL", 0}};
  int fautes = 0;
  for (unsigned graine = 1; graine <= 8; ++graine)
    for (const Tforme forme : formes)
      for (const Tdocument& d : documents)
        for (const Tvoie voie : {Tvoie::fusionner, Tvoie::fileAdd, Tvoie::collerPage, Tvoie::clipAdd})
          for (const char* extension : {".csv", ".txt"}) {
            const bool colle = voie == Tvoie::collerPage || voie == Tvoie::clipAdd;
            if (colle && std::string_view(extension) == ".txt") continue;
            Tjournal j = journal(graine + 2000, forme);
            if (colle && j.separateur != ' ') j.separateur = '\t';
            // Without a heading the columns go by their place: none into a
            // document whose first quantity is no time.
            if (j.sansEntete && *d.nom && d.facteur == 0) continue;
            if (!colle && !lisibleEnTxt(j, extension)) continue;
            const std::string cas = "graine " + std::to_string(graine) + " forme " +
                                    std::to_string(static_cast<int>(forme)) + " document " + d.nom + " (" + d.unite +
                                    ") voie " + std::to_string(static_cast<int>(voie)) + extension + " sep '" +
                                    j.separateur + "'" + (j.sansEntete ? " sans en-t\u00EAte" : "") +
                                    (j.temperatureDAbord ? " temp\u00E9rature d'abord" : "");
            RazCoeur();
            demarre();
            if (*d.nom) {
              // Opened from a .csv or from a .txt.
              const std::string document = chemin(graine % 2 ? "document.csv" : "document.txt");
              aide::ecrit(document, std::string(d.nom) + " (" + d.unite +
                                        ")\tTemp\u00E9rature (\u00B0C)\r\n0\t20,5\r\n1\t21,5\r\n");
              ASSERT_TRUE(commandes.LitFichier(document, false)) << cas;
            }
            const std::string nom = chemin(std::string("journal") + extension);
            aide::ecrit(nom, j.octets());
            const std::size_t avant = demandes();
            journalHooks().reponseConfirmation = j.americain;
            fusionne(voie, nom, j, cas);
            // A table that fills none of a document's first quantity may be
            // asked about (the page's columns do not match the document's).
            if (!*d.nom || d.facteur != 0) {
              EXPECT_EQ(demandes(), avant + j.datesDemandees())
                  << cas << " " << journalHooks().dernier(TJournalHooks::Genre::confirmation);
            }
            if (!*d.nom) {
              verifiePage(1, j, cas);
            } else {
              SCOPED_TRACE(cas + "\n" + j.texte().substr(0, 200));
              ASSERT_EQ(NbrePages, 2);
              const Tpage& p = *pages[2];
              ASSERT_EQ(p.nmes(), j.lignes);
              const TcodeGrandeur temps = IndexNom(d.nom), temperature = IndexNom("Temperature");
              ASSERT_NE(temps, GrandeurInconnue);
              ASSERT_NE(temperature, GrandeurInconnue);
              // The document's own quantities as they were.
              EXPECT_EQ(grandeurs[temps]->nomUnite(), d.unite);
              EXPECT_EQ(grandeurs[temps]->FormatU, fDefaut);
              EXPECT_EQ(grandeurs[temperature]->FormatU, fDefaut);
              EXPECT_EQ(pages[1]->ValeurVar[temps][1], 1.0);
              for (int r = 0; r < j.lignes; ++r) {
                const auto k = static_cast<std::size_t>(r);
                const double lu = k < p.ValeurVar[temps].size() ? p.ValeurVar[temps][k] : std::nan("");
                if (d.facteur == 0) {
                  EXPECT_TRUE(std::isnan(lu)) << r << " : " << lu;
                } else {
                  EXPECT_NEAR(lu, j.temps(r) * d.facteur, 1e-6) << r;
                }
                EXPECT_EQ(p.ValeurVar[temperature][k], j.dixiemes[k] / 10.0) << r;
                if (HasFailure()) break;
              }
            }
            if (HasFailure() && ++fautes > 10) return;
          }
}
