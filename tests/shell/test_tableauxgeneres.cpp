// Generated tables (tests/docfiles/generateur_tableau.h) through every way a
// table comes in: File > Open as .csv and as .txt, Fichier > Fusionner
// (which the data table's "Fusionner un fichier" runs too) of either, the
// macro command FILE|ADD of either, Edition > Coller document and Coller
// page; into an empty program and into an open document whose quantities
// share some of the table's names. Each column of the table must land under
// its own quantity with its own values, unit and format, or the user must
// have been asked where it goes; none is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "docfiles/aide_fusion_xml.h"
#include "docfiles/echange.h"
#include "docfiles/generateur_tableau.h"
#include "docfiles/macros.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;
using generateur::Tcolonne;
using generateur::Tgenre;
using generateur::Ttableau;

namespace {

enum class Tentree { ouvreCsv, ouvreTxt, fusionneCsv, fusionneTxt, macroCsv, macroTxt, colleDocument, collePage };
const char* nomEntree(Tentree e) {
  static const char* n[] = {"Ouvrir .csv",  "Ouvrir .txt",  "Fusionner .csv",  "Fusionner .txt",
                            "FILE|ADD .csv", "FILE|ADD .txt", "Coller document", "Coller page"};
  return n[static_cast<int>(e)];
}
bool fusion(Tentree e) {
  return e == Tentree::fusionneCsv || e == Tentree::fusionneTxt || e == Tentree::macroCsv ||
         e == Tentree::macroTxt || e == Tentree::collePage;
}
constexpr Tentree toutes[] = {Tentree::ouvreCsv,  Tentree::ouvreTxt,  Tentree::fusionneCsv,   Tentree::fusionneTxt,
                              Tentree::macroCsv,  Tentree::macroTxt,  Tentree::colleDocument, Tentree::collePage};

class TableauxGeneres : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("tableaux");
    FichierIniUtilisateur = chemin("Korvanel.ini");
    FichierIniGeneral = chemin("absent/Korvanel.ini");
    FixeNomsFichiersTemporaires();
    repondeur();
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // A program just started, nothing open.
  void programmeVide() {
    RazCoeur();
    aide::demarreSansFenetre();
    FixeNomsFichiersTemporaires();
    repondeur();
  }

  // Confirmations noted; the comma question and the dates question
  // answered by the truth (Yes: two columns; yes: month/day), every other
  // one Yes.
  void repondeur() {
    questions.clear();
    hooks().confirmation = [this](const std::string& m, int) {
      questions.push_back(m);
      if (m == messageVirgulesMilliers) return !blancsSeparent;
      if (questionDates(m)) return moisJour;
      return m != messageVirgulesColonnes || deuxColonnes;
    };
  }
  static bool questionDates(const std::string& m) { return m.rfind("Les dates de \u00AB ", 0) == 0; }

  // The document to merge into: an experimental variable of the name of
  // every other named column of the table, and one of a name it has not.
  void ouvreDocument(const Ttableau& t) {
    std::string noms, l1, l2;
    int k = 0;
    if (t.entete == generateur::Tentete::aucune) {
      // A counting document: its columns take a table without names by place.
      noms = "t (s)\tN\t";
      l1 = "0\t5\t";
      l2 = "1\t6\t";
    }
    for (std::size_t c = 0; c < t.colonnes.size(); c += 2) {
      if (t.entete == generateur::Tentete::aucune) break;
      // Notes and unnamed columns have no namesake in a document of numbers.
      if (t.colonnes[c].genre == Tgenre::texte || t.colonnes[c].nom.empty()) continue;
      noms += t.colonnes[c].nom + "\t";
      l1 += std::to_string(k) + "\t";
      l2 += std::to_string(k + 1) + "\t";
      ++k;
    }
    noms += "autre (u)";
    l1 += "7";
    l2 += "8";
    aide::ecrit(chemin("document.txt"), noms + "\n" + l1 + "\n" + l2 + "\n");
    ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    documentNoms.clear();
    for (int q = 0; q < NbreVariabExp; ++q) documentNoms.push_back(grandeurs[indexVariabExp[q]]->nom);
  }

  // The table through the entry; true when it read (a page more).
  bool passe(const Ttableau& t, Tentree e) {
    const std::string nom = chemin(std::string("tableau") + (e == Tentree::ouvreCsv || e == Tentree::fusionneCsv ||
                                                                    e == Tentree::macroCsv
                                                                ? ".csv"
                                                                : ".txt"));
    aide::ecrit(nom, t.octets);
    journalHooks().pressePapier = t.texte;
    const int avant = NbrePages;
    switch (e) {
      case Tentree::ouvreCsv:
      case Tentree::ouvreTxt: return commandes.LitFichier(nom, false);
      case Tentree::fusionneCsv:
      case Tentree::fusionneTxt: commandes.AjouteFichiers({nom}); break;
      case Tentree::macroCsv:
      case Tentree::macroTxt: ExecuteMacro("FILE|ADD(" + nom + ")"); break;
      case Tentree::colleDocument: return FormDDE.ImportePressePapier();
      case Tentree::collePage: FormDDE.AjoutePressePapier(); break;
    }
    return NbrePages > avant;
  }

  fs::path dossier;
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
  std::vector<std::string> questions, documentNoms;
  bool deuxColonnes = false, moisJour = false;
  // The answer to the question of commas between blanks: the blanks
  // separate (the table's truth then its colonnesBlancs).
  bool blancsSeparent = false;
};

bool egaux(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// The quantity that received column c of t on page p; "" when fine, else
// what is wrong.
std::string verifie(const Ttableau& t, int p, bool dansDocument, const std::vector<std::string>& documentNoms,
                    const std::vector<std::string>& questions, std::string& recue, std::size_t c,
                    const std::vector<std::string>& prises = {}) {
  const Tcolonne& col = t.colonnes[c];
  const bool nomme = t.entete != generateur::Tentete::aucune && !col.nom.empty();
  const Tpage& page = *pages[p];
  const int n = std::min(t.lignes, MaxPoints);
  if (page.nmes() != n) return "page de " + std::to_string(page.nmes()) + " points au lieu de " + std::to_string(n);
  const auto memesValeurs = [&](int q) {
    const TVecteur& v = page.ValeurVar[q];
    for (int i = 0; i < n; ++i) {
      const double lu = static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
      if (!egaux(lu, col.valeurs[static_cast<std::size_t>(i)])) return false;
    }
    return true;
  };
  // An unnamed column with no value, after the last column holding one,
  // reads as the separators a spreadsheet leaves at the ends of its rows:
  // left out, nothing is lost (no name, no value).
  const auto sansValeur = [&t](std::size_t k) {
    const Tcolonne& x = t.colonnes[k];
    return (t.entete == generateur::Tentete::aucune || x.nom.empty()) &&
           std::all_of(x.valeurs.begin(), x.valeurs.end(), [](double v) { return std::isnan(v); });
  };
  bool finSansValeur = true;
  for (std::size_t k = c; k < t.colonnes.size(); ++k) finSansValeur = finSansValeur && sansValeur(k);
  if (!nomme && t.entete != generateur::Tentete::aucune) {
    if (finSansValeur) {
      recue = "(colonne " + std::to_string(c + 1) + " sans valeur)";
      return {};
    }
    // A column the heading does not name: under a quantity of its own
    // (named by the program or the user, none the other columns took),
    // with its values.
    for (int k = 0; k < NbreVariabExp; ++k) {
      const int q = indexVariabExp[k];
      if (std::find(prises.begin(), prises.end(), grandeurs[q]->nom) == prises.end() && memesValeurs(q)) {
        recue = grandeurs[q]->nom;
        return {};
      }
    }
    return "colonne sans nom perdue";
  }
  const bool horlogeNouvelle =
      !dansDocument && (col.genre == Tgenre::date || col.genre == Tgenre::heure || col.genre == Tgenre::dateHeure);
  int q = GrandeurInconnue;
  if (nomme) {
    q = IndexNom(col.nom);
    const bool duDocument =
        dansDocument && std::find(documentNoms.begin(), documentNoms.end(), col.nom) != documentNoms.end();
    if (dansDocument && !duDocument && q == GrandeurInconnue) {
      // Stored under another quantity: the user was told so (the title as
      // written, or its name read with the unit written).
      std::string uniteEcrite = col.unite;
      if (const std::size_t o = col.titre.find_last_of("(["), f = col.titre.find_last_of(")]");
          o != std::string::npos && f != std::string::npos && f > o)
        uniteEcrite = col.titre.substr(o + 1, f - o - 1);
      for (const std::string& m : questions)
        for (const std::string& d : NomsVariablesDocument())
          for (const std::string& titre : {col.nom, col.nom + " (" + col.unite + ")", col.nom + " [" + col.unite + "]",
                                           col.nom + " en " + col.unite, col.titre, col.nom + " (" + uniteEcrite + ")"})
            if (m.find("\n" + titre + " \u2192 " + d + "\n") != std::string::npos) q = IndexNom(d);
      if (q == GrandeurInconnue) return "colonne " + col.nom + " ni sous son nom ni annoncée";
    }
    if (q == GrandeurInconnue) {
      std::string lues;
      for (int k = 0; k < NbreGrandeurs; ++k) lues += " " + grandeurs[k]->nom;
      return "pas de grandeur " + col.nom + " (grandeurs :" + lues + ")";
    }
    if ((!dansDocument || !duDocument) && IndexNom(col.nom) == q && !horlogeNouvelle) {
      const std::string u = grandeurs[q]->nomUnite();
      if (u != col.unite) return col.nom + " : unité « " + u + " » au lieu de « " + col.unite + " »";
    }
  } else {
    // Without a heading, by place.
    if (static_cast<int>(c) >= NbreVariabExp) {
      if (finSansValeur) {
        recue = "(colonne " + std::to_string(c + 1) + " sans valeur)";
        return {};
      }
      return "colonne " + std::to_string(c + 1) + " perdue";
    }
    q = indexVariabExp[c];
  }
  recue = grandeurs[q]->nom;
  if (col.genre == Tgenre::texte) {
    // A notes column: a text quantity holding its cells.
    if (grandeurs[q]->fonct.genreC != g_texte) return recue + " : colonne de notes lue comme nombres";
    for (int i = 0; i < n; ++i)
      if (const std::string lu = generateur::TexteLu(col.textes[static_cast<std::size_t>(i)]);
          page.getTexteVar(q, i) != lu)
        return recue + " ligne " + std::to_string(i) + " : « " + page.getTexteVar(q, i) + " » au lieu de « " + lu +
               " »";
    return {};
  }
  // A new document reads a clock column by the clock rules (t in seconds
  // from the first row, the date kept as text: docfiles/horloge.h, tested
  // there); its column is there.
  if (horlogeNouvelle) return {};
  const TVecteur& v = page.ValeurVar[q];
  for (int i = 0; i < n; ++i) {
    const double lu = static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
    if (!egaux(lu, col.valeurs[static_cast<std::size_t>(i)]))
      return recue + " ligne " + std::to_string(i) + " : " + std::to_string(lu) + " au lieu de " +
             col.textes[static_cast<std::size_t>(i)];
  }
  const TnombreFormat formats[] = {fDefaut, fDefaut, fDate, fTime, fDateTime};
  if (col.genre == Tgenre::date || col.genre == Tgenre::heure || col.genre == Tgenre::dateHeure)
    if (grandeurs[q]->FormatU != formats[static_cast<int>(col.genre)]) return recue + " : format de date ou d'heure perdu";
  return {};
}

// One table through one entry: what went wrong, "" when nothing.
class TableauxGeneresEssai : public TableauxGeneres {
public:
  std::string essai(const Ttableau& t, Tentree e, bool dansDocument) {
    programmeVide();
    if (dansDocument) {
      ouvreDocument(t);
      if (::testing::Test::HasFatalFailure()) return "document non ouvert";
    }
    questions.clear();
    deuxColonnes = t.colonnes.size() == 2;
    moisJour = t.americain;
    const std::size_t messages = journalHooks().compte(TJournalHooks::Genre::message);
    if (!passe(t, e)) return "non lu : " + journalHooks().dernier(TJournalHooks::Genre::erreur);
    const bool demande = std::any_of(questions.begin(), questions.end(), [](const std::string& m) {
      return m == messageVirgulesColonnes || m == messageVirgulesMilliers;
    });
    // Right reading or a question: a text that reads two ways is asked.
    if (t.ambigu && !demande) return "tableau ambigu lu sans question";
    if (!t.ambigu && demande) return "question des virgules posée pour un tableau sans ambiguïté";
    const bool demandeDates = std::any_of(questions.begin(), questions.end(), questionDates);
    if (t.datesDemandees && !demandeDates) return "dates lisibles de deux façons lues sans question";
    if (!t.datesDemandees && demandeDates) return "question des dates posée pour des dates sans ambiguïté";
    if (t.lignesFinales > 0) {
      // The lines after the rows were left, and the user told how many.
      bool dit = false;
      const std::string compte = std::to_string(t.lignesFinales) + " ligne(s) non lue(s)";
      for (std::size_t k = 0; k < journalHooks().entrees.size(); ++k)
        dit = dit || (journalHooks().entrees[k].genre == TJournalHooks::Genre::message &&
                      journalHooks().entrees[k].texte.find(compte) != std::string::npos);
      if (!dit || journalHooks().compte(TJournalHooks::Genre::message) == messages)
        return "lignes après le tableau non signalées (" + compte + ") ; dit : « " +
               journalHooks().dernier(TJournalHooks::Genre::message) + " »";
    }
    const int p = fusion(e) && dansDocument ? NbrePages : 1;
    if (p < 1 || !pages[p]) return "pas de page";
    // A table's caption is its page's title.
    if (!t.legende.empty() && pages[p]->CommentaireP.find(t.legende) == std::string::npos)
      return "légende « " + t.legende + " » perdue (titre de la page : « " + pages[p]->CommentaireP + " »)";
    std::vector<std::string> recues;
    for (std::size_t c = 0; c < t.colonnes.size(); ++c) {
      std::string recue;
      const std::string r = verifie(t, p, dansDocument && fusion(e), documentNoms, questions, recue, c, recues);
      if (!r.empty()) return r;
      if (std::find(recues.begin(), recues.end(), recue) != recues.end()) return "deux colonnes sous " + recue;
      recues.push_back(recue);
    }
    // The document's quantities that took none of the table's columns have
    // no value on its page, however many rows it holds.
    if (dansDocument && fusion(e))
      for (int k = 0; k < NbreVariabExp; ++k) {
        const int q = indexVariabExp[k];
        if (std::find(recues.begin(), recues.end(), grandeurs[q]->nom) != recues.end()) continue;
        const TVecteur& v = pages[p]->ValeurVar[q];
        for (int i = 0; i < pages[p]->nmes() && static_cast<std::size_t>(i) < v.size(); ++i)
          if (!std::isnan(v[static_cast<std::size_t>(i)]))
            return grandeurs[q]->nom + " ligne " + std::to_string(i) + " : " + std::to_string(v[i]) +
                   " sans colonne du tableau";
      }
    return {};
  }
};

// Every entry, into an empty program and into an open document, over the
// generated shapes: the right reading or a question, nothing else. A date
// column beside a time column in one table is a logger's table, read by the
// logger rules (test_tableshorloge.cpp).
TEST_F(TableauxGeneresEssai, ChaqueColonneSousSaGrandeurParChaqueEntree) {
  int fautes = 0;
  // More seeds on demand (KORVANEL_GRAINES_TABLEAUX), the suite's own few;
  // KORVANEL_PREMIERE_GRAINE starts further on (seeds n..n+count-1).
  const char* n = std::getenv("KORVANEL_GRAINES_TABLEAUX");
  const char* d = std::getenv("KORVANEL_PREMIERE_GRAINE");
  const unsigned graines = n ? static_cast<unsigned>(std::strtoul(n, nullptr, 10)) : 150;
  const unsigned premiere = d ? static_cast<unsigned>(std::strtoul(d, nullptr, 10)) : 1;
  for (unsigned graine = premiere; graine < premiere + graines; ++graine) {
    const Ttableau t = generateur::Genere(graine);
    for (const Tentree e : toutes)
      for (const bool dansDocument : {false, true}) {
        if (dansDocument && !fusion(e)) continue;
        const std::string r = essai(t, e, dansDocument);
        if (!r.empty() && ++fautes < 60)
          ADD_FAILURE() << nomEntree(e) << (dansDocument ? " dans un document" : " sans document") << ", "
                        << t.description() << " : " << r << "\n" << t.texte.substr(0, 300);
      }
  }
  EXPECT_EQ(fautes, 0);
}


// The shapes of the faults mended, each over seeds and every entry.
class FormesDesDefauts : public TableauxGeneresEssai {
protected:
  // Into an empty program and into an open document.
  void verifieFormePartout(const generateur::Tforme& forme, unsigned graines = 12) {
    verifieForme(forme, false, graines);
    verifieForme(forme, true, graines);
  }
  void verifieForme(const generateur::Tforme& forme, bool dansDocument, unsigned graines = 12) {
    int fautes = 0;
    for (unsigned graine = 1; graine <= graines; ++graine) {
      Ttableau t = generateur::Genere(graine, forme);
      if (blancsSeparent && !t.colonnesBlancs.empty()) t.colonnes = t.colonnesBlancs;
      for (const Tentree e : toutes) {
        if (dansDocument && !fusion(e)) continue;
        const std::string r = essai(t, e, dansDocument);
        if (!r.empty() && ++fautes < 20)
          ADD_FAILURE() << nomEntree(e) << ", " << t.description() << " : " << r << "\n" << t.texte.substr(0, 200);
      }
    }
    EXPECT_EQ(fautes, 0);
  }
  // Named columns under a heading, each with its unit, no empty cell: the
  // rest of f's shape, into an empty program and into a document.
  void verifieTitres(generateur::Tforme f) {
    f.entete = 0;
    f.sansUnites = 0;
    f.avecUnites = true;
    f.vides = 0;
    verifieFormePartout(f);
  }
};

// "T (s)" over decimal commas names one quantity: one column of decimals,
// nothing asked, by every entry.
TEST_F(FormesDesDefauts, UneColonneAVirgulesDecimalesSousSonUnite) {
  generateur::Tforme f;
  f.colonnes = 1;
  f.separateur = ';';  // a comma table would write decimal points
  f.decimale = ',';
  f.entete = 0;
  f.avecUnites = true;
  f.datesPermises = false;
  verifieForme(f, false);
}

// "Comptages" over "0,25", "10,31"... merged into a t, N document: both
// columns kept, by every merge.
TEST_F(FormesDesDefauts, TableauTitreDePairesDEntiersFusionne) {
  generateur::Tforme f;
  f.colonnes = 2;
  f.separateur = ',';
  f.entete = static_cast<int>(generateur::Tentete::aucune);
  f.titre = 1;
  f.entiers = true;
  f.lignes = 4;
  verifieForme(f, true);
}

// Whole numbers around a comma. With no name over them, a row that no
// decimal comma writes ("329,", "86,-341") says two columns, and without
// one the user is asked. One name over them ("F [N]" over "411,193", the
// second column unnamed) says one column of decimal commas, and such a row
// makes the text read two ways: asked. By every entry, into an empty
// program and a document.
TEST_F(FormesDesDefauts, PairesDEntiersSousUnNomOuAucun) {
  for (const bool nom : {false, true}) {
    generateur::Tforme f;
    f.colonnes = 2;
    f.separateur = ',';
    f.entiers = true;
    f.entete = nom ? 0 : static_cast<int>(generateur::Tentete::aucune);
    f.nomsManquants = nom ? 1 : 0;
    f.vides = nom ? -1 : 1;
    f.lignes = nom ? 0 : 8;
    verifieFormePartout(f);
  }
}

// Comma tables of numbers grouped by thousands with blanks, under no
// heading (a title or nothing) or one name: the commas separate the cells
// ("765 510,35 725"); a text that reads as well as decimal commas between
// blanks ("344,2 258") is asked; rows that each read as one French number
// ("648 850,348") are one column. By every entry, into an empty program
// and a document.
TEST_F(FormesDesDefauts, VirgulesEntreNombresGroupes) {
  for (const bool unNom : {false, true})
    for (const bool entiers : {false, true}) {
      generateur::Tforme f;
      f.colonnes = 2;
      f.separateur = ',';
      f.decimale = '.';
      f.guillemets = 0;
      f.milliers = 1;
      f.entiers = entiers;
      f.entete = unNom ? 0 : static_cast<int>(generateur::Tentete::aucune);
      f.nomsManquants = unNom ? 1 : 0;
      verifieFormePartout(f, 24);
    }
}

// A ';' table whose rows are partly written with ',' (edited by hand),
// with a heading or none: read by the separator most rows hold, every
// row kept. By every entry, into an empty program and a document.
TEST_F(FormesDesDefauts, SeparateursMeles) {
  for (const auto entete : {generateur::Tentete::unitesParentheses, generateur::Tentete::aucune}) {
    generateur::Tforme f;
    f.colonnes = 3;
    f.separateur = ';';
    f.decimale = '.';
    f.guillemets = 0;
    f.mixte = 1;
    f.lignes = 6;
    f.entete = static_cast<int>(entete);
    verifieFormePartout(f);
  }
}

// A tab table merged into a document that names only some of its columns:
// each other column is told before it goes under another quantity, or gets
// its own, by every merge.
TEST_F(FormesDesDefauts, ColonnesSansHomonymeAnnoncees) {
  generateur::Tforme f;
  f.colonnes = 3;
  f.separateur = '\t';
  f.decimale = ',';
  f.entete = 0;
  f.avecUnites = true;
  f.datesPermises = false;
  verifieForme(f, true);
}

// Cells typed over two lines (a note, a heading whose unit goes under its
// name), quoted with the line break inside, by every entry: each row whole,
// the break read as a blank.
TEST_F(FormesDesDefauts, CellulesSurDeuxLignes) {
  generateur::Tforme f;
  f.sauts = 1;
  f.ecritureUnite = 0;
  f.colonnes = 4;
  verifieTitres(f);
}

// Units written after their names in brackets or after "en" ("T [°C]",
// "σ en mS/cm"), by every entry: each name and unit read alike.
TEST_F(FormesDesDefauts, UnitesEntreCrochetsOuApresEn) {
  for (const int ecriture : {1, 2}) {
    generateur::Tforme f;
    f.ecritureUnite = ecriture;
    f.sauts = 0;
    f.colonnes = 3;
    verifieTitres(f);
  }
}

// Empty cells of one row (a column with no value at all), named or not, by
// every entry: each column keeps its name and its place.
TEST_F(FormesDesDefauts, ColonneSansValeurGardee) {
  for (const int entete : {0, 1, 2}) {
    generateur::Tforme f;
    f.lignes = 1;
    f.colonnes = 7;
    f.vides = 1;
    f.entete = entete;
    verifieFormePartout(f);
  }
}

// A table of one row reads as a longer one does, by every entry: its
// separator, its numbers grouped by thousands, its notes, its units row
// and its dates and times (one row is no less a table).
TEST_F(FormesDesDefauts, UneSeuleLigneLueCommeLesAutres) {
  for (const char separateur : {',', ';', '\t'}) {
    generateur::Tforme f;
    f.lignes = 1;
    f.separateur = separateur;
    f.milliers = 1;
    f.nomsManquants = 0;
    f.vides = 0;
    verifieFormePartout(f, 40);
  }
}

// A comma table of numbers grouped by thousands ("385 890,191" under
// "F en N,pH" or under "v,N" and its units row), by every entry into an
// empty program and a document: the names between commas over the rows
// say that the commas separate, whatever the rows' blanks.
TEST_F(FormesDesDefauts, MilliersDUnTableauAVirgules) {
  for (const int entete : {0, 1}) {
    generateur::Tforme f;
    f.colonnes = 2;
    f.separateur = ',';
    f.decimale = '.';
    f.guillemets = 0;
    f.milliers = 1;
    f.nomsManquants = 0;
    f.entete = entete;
    f.ecritureUnite = 2;
    verifieFormePartout(f, 30);
  }
}

// One name over rows of two whole numbers grouped by thousands ("t" over
// "171,71 468", "pH" over "4;52 000"), with or without its unit, or no
// name, by every entry into an empty program and a document: the name is
// the first column's; comma rows that read as well as decimal commas
// between blanks are asked and read as answered (the blanks separating:
// "171,71" and "468"), the others are cut at their commas.
TEST_F(FormesDesDefauts, UnNomSurDesEntiersGroupes) {
  const struct {
    char separateur;
    int entete, sansUnites;
    bool blancs;
  } cas[] = {{',', 0, 0, false}, {',', 0, 1, false}, {',', 0, 0, true},
             {',', 0, 1, true},  {',', 2, 0, true},  {';', 0, 1, false}};
  for (const auto& c : cas) {
    generateur::Tforme f;
    f.colonnes = 2;
    f.separateur = c.separateur;
    f.decimale = '.';
    f.guillemets = 0;
    f.milliers = 1;
    f.entiersGrands = true;
    f.entete = c.entete;
    f.nomsManquants = c.entete == 0 ? 1 : 0;
    f.sansUnites = c.sansUnites;
    f.vides = 0;
    f.erreurs = 0;
    // Rows that all read both ways: few, grouped by spaces.
    f.blanc = c.separateur == ',' ? 0 : -1;
    f.lignes = c.blancs ? 3 : 0;
    blancsSeparent = c.blancs;
    verifieFormePartout(f, 30);
  }
}

// ISO date-times ending with an offset from UTC, as a phone writes them,
// with or without milliseconds, by every entry into an empty program and a
// document: each instant read in UTC, t from the clock.
TEST_F(FormesDesDefauts, HorodatagesAvecDecalageHoraire) {
  for (const auto h : {generateur::Thorodatage::isoT, generateur::Thorodatage::isoMillisecondes}) {
    generateur::Tforme f;
    f.horodatage = static_cast<int>(h);
    f.zone = 1;
    verifieFormePartout(f, 30);
  }
}

// Dates written month/day first ("12/17/2026", "3/5/2026 7:04 AM",
// "12/17/2026 22:15", "11:59:30.250 p.m."), the clock crossing noon or
// midnight, by every entry into an empty program and a document: read
// month/day when only that reading gives dates or increases, else by the
// rule of the generator (LectureDates: one day day/month, else the shorter
// span, equal spans asked); French dates alike.
TEST_F(FormesDesDefauts, DatesALAmericaine) {
  for (const int americain : {1, 0}) {
    generateur::Tforme f;
    f.americain = americain;
    f.colonnes = 6;
    f.entete = 0;
    f.horodatage = static_cast<int>(generateur::Thorodatage::francais);
    verifieFormePartout(f, 40);
  }
}

// Dates that read both ways, both increasing, by every entry into an empty
// program: a column of one day is read day/month without a question (its
// times are the same either way), days in a row by the reading that spans
// fewer days, and only equal spans are asked (answered month/day here).
TEST_F(TableauxGeneresEssai, DatesDeuxLecturesCroissantes) {
  const struct {
    const char* texte;
    std::vector<std::string> dates;  // as the page writes them
    bool demande;
  } cas[] = {
      // One day, French.
      {"x (m);D\r\n1;05/03/2026\r\n2;05/03/2026\r\n3;05/03/2026\r\n",
       {"5 mars 2026", "5 mars 2026", "5 mars 2026"}, false},
      // One day, month/day on a 12-hour clock: day/month, the same times.
      {"x (m);D\r\n1;03/05/2026 9:00 AM\r\n2;03/05/2026 1:30 PM\r\n",
       {"03 mai 2026 09:00:00", "03 mai 2026 13:30:00"}, false},
      // Days in a row day/month (3 to 5 May; month/day 5 March to 5 May).
      {"x (m);D\r\n1;03/05/2026\r\n2;04/05/2026\r\n3;05/05/2026\r\n", {"3 mai 2026", "4 mai 2026", "5 mai 2026"},
       false},
      // Days in a row month/day (5 to 7 March; day/month 3 May to 3 July).
      {"x (m);D\r\n1;03/05/2026\r\n2;03/06/2026\r\n3;03/07/2026\r\n",
       {"5 mars 2026", "6 mars 2026", "7 mars 2026"}, false},
      // 1 March to 2 April or 3 January to 4 February: 32 days each, asked.
      {"x (m);D\r\n1;01/03/2026\r\n2;02/04/2026\r\n", {"3 janvier 2026", "4 f\u00E9vrier 2026"}, true},
  };
  for (const auto& c : cas)
    for (const Tentree e : toutes) {
      programmeVide();
      moisJour = true;
      Ttableau t;
      t.texte = t.octets = c.texte;
      const std::string quoi = std::string(nomEntree(e)) + " : " + c.texte;
      ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
      EXPECT_EQ(std::count_if(questions.begin(), questions.end(), questionDates), c.demande ? 1 : 0) << quoi;
      ASSERT_EQ(NbreVariabExp, 2) << quoi;
      ASSERT_EQ(pages[1]->nmes(), static_cast<int>(c.dates.size())) << quoi;
      // A date-time column is a clock (its text kept), a date column days.
      const int d = IndexNom("D");
      for (std::size_t i = 0; i < c.dates.size(); ++i) {
        const int k = static_cast<int>(i);
        const std::string lue = pages[1]->getTexteVar(d, k).empty()
                                    ? FormatDateTimeFS("d mmmm yyyy", pages[1]->ValeurVar[d][i])
                                    : pages[1]->getTexteVar(d, k);
        EXPECT_EQ(lue, c.dates[i]) << quoi << " ligne " << i;
      }
    }
}

// One name over rows of two cells whose second one is sometimes empty
// ("U en V" over "16585;" then "67173;742,20"), by every entry into an
// empty program and a document: the name is the first column's, not a
// title over unnamed columns.
TEST_F(FormesDesDefauts, UnNomSurDesLignesAuxCellulesVides) {
  for (const char separateur : {';', '\t'}) {
    generateur::Tforme f;
    f.colonnes = 2;
    f.separateur = separateur;
    f.entete = 0;
    f.nomsManquants = 1;
    f.vides = 1;
    f.lignes = 3;
    verifieFormePartout(f, 40);
  }
}

// A spreadsheet's error values ("#DIV/0!", "#N/A", "Err:502") among the
// numbers of a column, its first row too, by every entry into an empty
// program and a document: cells without a value, the column still numbers.
TEST_F(FormesDesDefauts, ErreursDeTableurSansValeur) {
  generateur::Tforme f;
  f.erreurs = 1;
  verifieFormePartout(f, 30);
}

// The same in comma tables of two columns of whole numbers ("F [N]" over
// `411,"#NOM?"` and "412,518"), under one name, two or none, quoted or
// not, by every entry into an empty program and a document: an error
// value in quotes says the commas separate; unquoted it is a cell without
// a value, as nothing after the comma is ("329,"), asked under one name.
TEST_F(FormesDesDefauts, ErreursDeTableurEntreEntiersAVirgules) {
  for (const int entete : {0, 1, 2})
    for (const int guillemets : {0, 1}) {
      generateur::Tforme f;
      f.colonnes = 2;
      f.separateur = ',';
      f.decimale = '.';
      f.entiers = true;
      f.erreurs = 1;
      f.guillemets = guillemets;
      f.entete = entete;
      f.nomsManquants = entete == 0 ? 1 : 0;
      verifieFormePartout(f, 20);
    }
}

// Lines above the heading that are none of the table's, by every entry
// into an empty program and a document: an instrument's settings between
// separators ("Probe;10X", "Sample Interval;1.00E-03") then a blank line,
// or a title in the first cell of its line over an empty row ("Mesures du
// 5 mai;;" then ";;"). Titles: the heading under them names the columns,
// every row read.
TEST_F(FormesDesDefauts, LignesAuDessusDuTableau) {
  for (const bool reglages : {true, false}) {
    generateur::Tforme f;
    f.entete = 0;
    f.reglages = reglages ? 1 : 0;
    f.titre = reglages ? -1 : 1;
    f.titreCellule = reglages ? -1 : 1;
    f.colonnes = 3;
    verifieFormePartout(f, 30);
  }
}

// A table of more rows than a new page first holds (2048), as a phone or
// a logger records them, merged by every entry into a document: its
// columns read, the document's other quantities without value on its page.
TEST_F(FormesDesDefauts, TableauPlusLongQuUnePageNeuve) {
  generateur::Tforme f;
  f.lignes = 2100;
  f.colonnes = 1;
  f.fin = 0;
  f.nomsManquants = 0;
  f.entete = 0;
  verifieForme(f, true, 4);
}

// A table typeset in LaTeX, as copied from a document's source ("$t$ (s)
// & $x$ (m) \\", rules, a tabular around it; numbers in math mode or
// not, "$0{,}52$", thousands grouped by "\," or "~"), with names and
// units, a units row or no heading; and as fuller documents write it:
// several rows on a line, siunitx's units and numbers ("\si{\metre\per\second}",
// "\num{1,2e-3}", "\SI{12}{\milli\ampere}"), a "\multicolumn" group heading
// over the names, a table float with its "\caption" and "\label". By every
// entry into an empty program and a document: the cells between '&' are
// the columns, each "\\" ends a row, the rules and the frame's lines are
// none of the table's, the caption is the page's title.
TEST_F(FormesDesDefauts, TableauxLaTeX) {
  for (const int etendu : {0, 1})
    for (const int entete : {0, 1, 2}) {
      generateur::Tforme f;
      f.latex = 1;
      f.latexEtendu = etendu;
      f.entete = entete;
      verifieFormePartout(f, 30);
    }
}

// Tables as spreadsheets write them, by every entry into an empty program
// and a document: every line ending with the separator (an empty column
// after the last), a blank line between two rows, a byte-order mark and the
// last line without its break, a note holding the separator in quotes
// ("Essai; 2"), a second table under the first after a blank line. Every
// row read under its own quantity; the second table's lines told as not
// read.
TEST_F(FormesDesDefauts, TableauxDesTableurs) {
  for (int forme = 0; forme < 5; ++forme) {
    generateur::Tforme f;
    f.latex = f.numpy = 0;
    f.finSeparateur = forme == 0;
    f.ligneVideDedans = forme == 1;
    f.sansDernierSaut = forme == 2;
    if (forme == 2) f.encodage = static_cast<int>(generateur::Tencodage::utf8Marque);
    f.separateurDansNote = forme == 3;
    f.secondBloc = forme == 4;
    if (forme == 3) f.colonnes = 3;
    if (forme == 4) f.fin = 0, f.entete = 0;
    verifieFormePartout(f, 20);
  }
}

// numpy's savetxt ("# t (s) x (m)" or "# t x" or no heading, over
// "0.000000000000000000e+00 1.250000000000000000e+00"; or with a
// delimiter, "# t (s)\tx (m)"), by every entry into an empty program and
// a document, the .csv ones too: the names after '#' (or '%'), the numbers
// between blanks or the delimiter; a header of several lines (a title, the
// names, their units: "# t x" / "# s m").
TEST_F(FormesDesDefauts, TableauxDeNumpy) {
  for (const int entete : {0, 1, 2})
    for (const int sansUnites : {0, 1}) {
      generateur::Tforme f;
      f.numpy = 1;
      f.entete = entete;
      f.sansUnites = sansUnites;
      verifieFormePartout(f, 30);
    }
}

// A table past a page's limit, by every entry into an empty program: the
// page holds its first MaxPoints rows, and the user is told the rest was
// left (a few seeds: the suite stays fast).
TEST_F(FormesDesDefauts, TableauAuDelaDUnePage) {
  for (unsigned graine = 1; graine <= 1; ++graine) {
    generateur::Tforme f;
    f.colonnes = 2;
    f.lignes = MaxPoints + 3;
    f.entete = 0;
    f.titre = 0;
    f.blanche = 0;
    f.datesPermises = false;
    const Ttableau t = generateur::Genere(graine, f);
    for (const Tentree e : toutes) {
      const std::string r = essai(t, e, false);
      EXPECT_EQ(r, "") << nomEntree(e) << ", " << t.description();
      // Every entry asks before keeping the first rows, with the count of
      // rows left.
      const bool dit = std::any_of(questions.begin(), questions.end(), [](const std::string& q) {
        return q.find("les 3 dernières lignes") != std::string::npos;
      });
      EXPECT_TRUE(dit) << nomEntree(e) << ", " << t.description();
    }
  }
}

}  // namespace

namespace {

// The tables the faults were found with, by every entry into an empty
// program: each quantity (by its place among the experimental variables)
// with its values, nothing asked.
TEST_F(TableauxGeneresEssai, TablesDesEnseignants) {
  const double nan = std::nan("");
  const struct {
    const char* texte;
    std::vector<std::vector<double>> colonnes;
    const char* nom = "";  // of the first column, when the text names it
    const char* unite = nullptr;  // of the first column, when the text gives it
  } cas[] = {
      {"R (\u03A9)\r\n8.3466,692780\r\n8.1083,661010\r\n", {{8.3466, 8.1083}, {692780, 661010}}, "R"},
      {"\u03B8 (\u00B0)\r\n441,0.38085\r\n136,0.06922\r\n", {{441, 136}, {0.38085, 0.06922}}, "\u03B8"},
      {"pH\r\n4,52\r\n5,10\r\n6,75\r\n7,02\r\n", {{4.52, 5.10, 6.75, 7.02}}},
      {"P\u00E9riode\r\n1,2\r\n1,3\r\n", {{1.2, 1.3}}},
      {"t/s\r\n1,2\r\n1,3\r\n", {{1.2, 1.3}}},
      {"ln(k);T (K)\r\n-4,6;300\r\n-3,9;310\r\n", {{-4.6, -3.9}, {300, 310}}, "lnk", ""},
      {"Temps en s\r\n1,2\r\n1,3\r\n", {{1.2, 1.3}}},
      {"P (W);t (s)\r\n12 000;1\r\n1 500;2\r\n2 250,5;3\r\n", {{12000, 1500, 2250.5}, {1, 2, 3}}},
      {"P (W);t (s)\r\n12\u00A0000;1\r\n1\u202F500,25;2\r\n", {{12000, 1500.25}, {1, 2}}},
      {"t (s);x (cm)\r\n0;1,5\r\n1;2,5\r\n2;nan\r\nMoyenne;2\r\n", {{0, 1, 2}, {1.5, 2.5, nan}}},
      {"t (s);x (cm)\r\n0;1,5\r\n1;2,5\r\n\r\nmesures du 17/12\r\n", {{0, 1}, {1.5, 2.5}}},
      {"t (s);x (cm)\r\n0;1.5\r\n1,2.5\r\n2;3.5\r\n", {{0, 1, 2}, {1.5, 2.5, 3.5}}},
      {"171;71468;\r\n402,17555,462.99\r\n32;;549.00\r\n", {{171, 402, 32}, {71468, 17555, nan}, {nan, 462.99, 549}}},
      {"A\r\n\r\n\r\n-155\r\nMoyenne;3,4\r\n", {{-155}}},
      {"F\r\n2 190 500\r\n", {{2190500}}},
      {"P (W)\r\n12 000,5\r\n1 500\r\n", {{12000.5, 1500}}},
      {"P (W)\r\n12\u00A0000,5\r\n1\u202F500\r\n", {{12000.5, 1500}}},
      {"\"7 797,9\"\r\n", {{7797.9}}},
      {"Mesures du 5 mai\r\n\r\n3 251.4\r\n", {{3251.4}}},
      {"R [\u03A9]\r\n\r\n832\u00A0090\r\n", {{832090}}},
      {"I\r\n\r\n90,495\r\nMoyenne\t3,4\r\n", {{90.495}}},
      {"\"m [g]\",\"y [m]\",\"U [V]\"\r\n228,835 100,87\r\n", {{228}, {835100}, {87}}},
      {"\"R\",\"N\"\r\n\"3 014,2\",refait ; 2 fois\r\n", {{3014.2}}},
      // Names between commas over grouped numbers: the commas separate.
      {"F en N,pH\r\n385 890,191\r\n524\u00A0330,277\r\n", {{385890, 524330}, {191, 277}}, "F", "N"},
      {"v,N\r\nm/s,\r\n74 328,245\r\n20\u202F781,100\r\n", {{74328, 20781}, {245, 100}}, "v", "m/s"},
      // One name over rows of two cells, the first row's second one empty.
      {"U en V\r\n16585;\r\n67173;742,20\r\n30188;\r\n", {{16585, 67173, 30188}, {nan, 742.2, nan}}, "U", "V"},
      // Commas between blank-grouped numbers with no heading.
      {"765 510,35 725\r\n499 610,\r\n241,-85 076\r\n", {{765510, 499610, 241}, {35725, nan, -85076}}},
      {"Mesures du 5 mai\r\n235,9 780\r\n224,-62 353\r\n", {{235, 224}, {9780, -62353}}},
      // A spreadsheet's error values where a result could not be computed,
      // first or later in their column: cells without a value.
      {"t (s);x (m);v (m/s)\r\n0;0;#DIV/0!\r\n0,1;0,05;0,5\r\n0,2;0,12;0,7\r\n",
       {{0, 0.1, 0.2}, {0, 0.05, 0.12}, {nan, 0.5, 0.7}}},
      {"t (s);v (m/s)\r\n0;\r\n0,1;#VALEUR!\r\n0,2;0,7\r\n0,3;#N/A\r\n", {{0, 0.1, 0.2, 0.3}, {nan, nan, 0.7, nan}}},
      {"\"t (s)\",\"U (V)\"\r\n0,Err:502\r\n1,#NAME?\r\n2,\"2,5\"\r\n", {{0, 1, 2}, {nan, nan, 2.5}}},
      {"12,276\r\n404,#N/A\r\n80,160\r\n", {{12, 404, 80}, {276, nan, 160}}},
      // An empty quoted cell in the first row of a comma table: every row
      // cut at its commas.
      {"835100,\"\"\r\n6989700,-646030\r\n9941800,-294490\r\n", {{835100, 6989700, 9941800}, {nan, -646030, -294490}}},
      // A quoted error value beside the comma under one name: two cells.
      {"F [N]\r\n411,\"#NOM?\"\r\n412,518\r\n", {{411, 412}, {nan, 518}}, "F", "N"},
      // A units row under the names, in brackets or in an instrument's words.
      {"t;U\r\n(s);(V)\r\n0;1\r\n1;2\r\n", {{0, 1}, {1, 2}}, "t", "s"},
      {"t;U\r\n[ms];[V]\r\n0;1\r\n1;2\r\n", {{0, 1}, {1, 2}}, "t", "ms"},
      {"t;U\r\nsecond;Volt\r\n0;1\r\n1;2\r\n", {{0, 1}, {1, 2}}, "t", "s"},
      {"\u03B8\tU\r\ndegrees\tVolt\r\n12 30\t1\r\n5 49,9\t2\r\n", {{12.5, 5 + 49.9 / 60}, {1, 2}}, "\u03B8", "\u00B0"},
      // Dates of which some read only day/month, others only month/day:
      // read day/month, the others without value (told).
      {"x (m);D\r\n1;17/12/2026\r\n2;12/18/2026\r\n3;18/12/2026\r\n", {{1, 2, 3}, {46373, nan, 46374}}},
      // The typeset minus of a table copied from a page or a PDF.
      {"t (s);U (V)\r\n0;\u22121,5\r\n1;\u22122 500\r\n2;3\r\n", {{0, 1, 2}, {-1.5, -2500, 3}}},
      // A table copied from a LaTeX document: cells between '&', rows
      // ended by "\\", the tabular's lines none of the table's.
      {"\\begin{tabular}{cc}\r\n\\hline\r\nt & x \\\\\r\n\\hline\r\n0 & 0,0 \\\\\r\n0,1 & 0,52 \\\\\r\n"
       "\\hline\r\n\\end{tabular}\r\n",
       {{0, 0.1}, {0, 0.52}}, "t"},
      {"$t$ (s) & $x$ (m) \\\\\r\n\\hline\r\n0 & $0{,}0$ \\\\\r\n0,1 & $12\\,000{,}5$ \\\\ \\hline\r\n", {{0, 0.1}, {0, 12000.5}}, "t", "s"},
      {"pH \\\\\r\n4,52 \\\\\r\n5,10 \\\\\r\n", {{4.52, 5.10}}, "pH"},
      // A logger's rows with no heading: t from the clock, in seconds from
      // the first row (the clock kept as text), the readings beside it.
      {"2026-12-17 23:59:00;25,0\r\n2026-12-17 23:59:30;25,5\r\n", {{0, 30}, {25, 25.5}}, "t", "s"},
      {"17/12/2026 23:59:58;25,0\r\n18/12/2026 00:00:01;25,5\r\n", {{0, 3}, {25, 25.5}}, "t", "s"},
      {"23:59:58,25.0\r\n00:00:01,25.5\r\n", {{0, 3}, {25, 25.5}}, "t", "s"},
      {"2026-12-17T23:59:58.250\t25,0\r\n2026-12-17T23:59:59.500\t25,5\r\n", {{0, 1.25}, {25, 25.5}}, "t", "s"},
      // Several rows on a line, siunitx's units and numbers, a caption.
      {"t (\\si{\\second}) & v (\\unit{\\metre\\per\\second}) \\\\ \\midrule\r\n0 & 1,2 \\\\ 0,1 & 1,5 \\\\\r\n",
       {{0, 0.1}, {1.2, 1.5}}, "t", "s"},
      {"\\begin{table}[h]\r\n\\centering\r\n\\caption{Chute d'une bille}\r\n\\label{tab:bille}\r\n"
       "\\begin{tabular}{cc}\r\n\\toprule\r\n\\multicolumn{2}{c}{Mesures} \\\\\r\n\\cmidrule(lr){1-2}\r\n"
       "$t$ (\\si{\\milli\\second}) & $I$ (\\si{\\milli\\ampere}) \\\\\r\n\\midrule\r\n"
       "\\SI{0}{\\milli\\second} & \\num{1,2e-3} \\\\ \\SI{0,5}{\\milli\\second} & \\num{1.5e3} \\\\\r\n"
       "\\bottomrule\r\n\\end{tabular}\r\n\\end{table}\r\n",
       {{0, 0.5}, {1.2e-3, 1.5e3}}, "t", "ms"},
      // Blank lines and two titles above a tab table's heading.
      {"\r\nChute d'une bille\r\n\r\n\r\nMesures\r\nF (N)\tP (hPa)\r\n1\t2\r\n3\t4\r\n", {{1, 3}, {2, 4}}, "F", "N"},
      // numpy's savetxt: the names after '#', numbers between blanks.
      {"# t x\n0.000000000000000000e+00 1.250000000000000000e+00\n1.000000000000000000e+00 -2.500000000000000000e-01\n",
       {{0, 1}, {1.25, -0.25}}, "t"},
      {"# t (s) x (m)\n0.000000000000000000e+00 1.250000000000000000e+00\n1.000000000000000000e+00 nan\n",
       {{0, 1}, {1.25, nan}}, "t", "s"},
  };
  for (const auto& c : cas)
    for (const Tentree e : toutes) {
      programmeVide();
      Ttableau t;
      t.texte = t.octets = c.texte;
      const std::string quoi = std::string(nomEntree(e)) + " : " + c.texte;
      ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
      EXPECT_TRUE(questions.empty()) << quoi;
      ASSERT_EQ(NbreVariabExp, static_cast<int>(c.colonnes.size())) << quoi;
      if (*c.nom) {
        EXPECT_EQ(grandeurs[indexVariabExp[0]]->nom, c.nom) << quoi;
      }
      if (c.unite) {
        EXPECT_EQ(grandeurs[indexVariabExp[0]]->nomUnite(), c.unite) << quoi;
      }
      for (std::size_t k = 0; k < c.colonnes.size(); ++k) {
        ASSERT_EQ(pages[1]->nmes(), static_cast<int>(c.colonnes[k].size())) << quoi;
        for (std::size_t i = 0; i < c.colonnes[k].size(); ++i)
          EXPECT_TRUE(egaux(pages[1]->ValeurVar[indexVariabExp[k]][i], c.colonnes[k][i]))
              << quoi << " colonne " << k << " ligne " << i << " : " << pages[1]->ValeurVar[indexVariabExp[k]][i];
      }
    }
}

// Titles with accented letters name the same quantities by every entry,
// each name one the quantities may bear (é is no letter of a name: its
// letter without the accent).
TEST_F(TableauxGeneresEssai, NomsAccentuesLusPareil) {
  const struct {
    const char* texte;
    std::vector<std::string> noms;
  } cas[] = {
      {"Temp\u00E9rature (\u00B0C);P\u00E9riode (s);D\u00E9bit (L/min)\r\n20,5;1,2;3\r\n21;1,3;4\r\n",
       {"Temperature", "Periode", "Debit"}},
      {"\u00C9longation [cm]\tMa\u00EEtre\tFa\u00E7ade en m\r\n1.5\t2\t3\r\n2.5\t3\t4\r\n",
       {"Elongation", "Maitre", "Facade"}},
      {"\"Dur\u00E9e (s)\",\"\u00C2ge\"\r\n1,2\r\n3,4\r\n", {"Duree", "Age"}},
      {"P\u00E9riode\r\n1,2\r\n1,3\r\n", {"Periode"}},
      // Titles that are words of formulas (a function's name, j, pi): a
      // name of their own, the function's argument no unit.
      {"\u03BB (nm);Abs;Re;ln(k);pi\r\n400;0,12;1200;-4,6;3\r\n450;0,35;2400;-3,9;4\r\n",
       {"\u03BB", "Abs1", "Re1", "lnk", "pi1"}},
      // Columns between blanks, the .csv as the others.
      {"Temp\u00E9rature P\u00E9riode\r\n20.5 1.2\r\n21 1.3\r\n", {"Temperature", "Periode"}},
  };
  for (const auto& c : cas)
    for (const Tentree e : toutes) {
      programmeVide();
      Ttableau t;
      t.texte = t.octets = c.texte;
      const std::string quoi = std::string(nomEntree(e)) + " : " + c.texte;
      ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
      std::vector<std::string> noms;
      for (int k = 0; k < NbreVariabExp; ++k) {
        const int q = indexVariabExp[k];
        noms.push_back(grandeurs[q]->nom);
        EXPECT_TRUE(NomCorrect(grandeurs[q]->nom, q)) << quoi << grandeurs[q]->nom << " : " << messageErreurCompile;
      }
      EXPECT_EQ(noms, c.noms) << quoi;
    }
}

// One named column of decimal commas merged into a document that holds
// its name ("pH" into "V (mL), pH"): its values under pH, V left empty,
// nothing asked, by every merge.
TEST_F(TableauxGeneresEssai, UneColonneFusionneeSousSonNom) {
  for (const char* texte : {"pH\r\n4,52\r\n5,10\r\n6,75\r\n7,02\r\n", "\"pH\"\r\n4,52\r\n5,10\r\n6,75\r\n7,02\r\n"})
    for (const Tentree e : toutes) {
      if (!fusion(e)) continue;
      programmeVide();
      aide::ecrit(chemin("document.txt"), "V (mL)\tpH\n1\t2\n2\t3\n");
      ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false));
      questions.clear();
      Ttableau t;
      t.texte = t.octets = texte;
      const std::string quoi = std::string(nomEntree(e)) + " : " + texte;
      ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
      EXPECT_TRUE(questions.empty()) << quoi;
      ASSERT_EQ(NbrePages, 2) << quoi;
      ASSERT_EQ(pages[2]->nmes(), 4) << quoi;
      const double ph[] = {4.52, 5.10, 6.75, 7.02};
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(egaux(pages[2]->ValeurVar[IndexNom("pH")][i], ph[i])) << quoi << " ligne " << i;
        EXPECT_TRUE(std::isnan(pages[2]->ValeurVar[IndexNom("V")][i])) << quoi << " ligne " << i;
      }
    }
}

// A column merged under a notes quantity of its name keeps its cells as
// written, whatever they hold ("12,5 %", "3", a date), by every merge into
// documents opened from a .csv and from a .txt: nothing read is dropped.
TEST_F(TableauxGeneresEssai, UneColonneFusionneeSousDesNotesGardeSesCellules) {
  const struct {
    const char* texte;
    std::vector<std::string> notes;
  } cas[] = {
      {"x (m);Remarque\r\n3;12,5 %\r\n4;25 %\r\n", {"12,5 %", "25 %"}},
      {"x (m)\tRemarque\r\n3\t2\r\n4\t5\r\n", {"2", "5"}},
      {"x (m);Remarque\r\n3;3 fois\r\n4;\r\n", {"3 fois", ""}},
  };
  for (const char* extension : {".csv", ".txt"})
    for (const auto& c : cas)
      for (const Tentree e : toutes) {
        if (!fusion(e)) continue;
        programmeVide();
        aide::ecrit(chemin(std::string("document") + extension), "x (m);Remarque\r\n1;bien\r\n2;refait\r\n");
        ASSERT_TRUE(commandes.LitFichier(chemin(std::string("document") + extension), false));
        const int q = IndexNom("Remarque");
        ASSERT_NE(q, GrandeurInconnue);
        ASSERT_EQ(grandeurs[q]->fonct.genreC, g_texte);
        Ttableau t;
        t.texte = t.octets = c.texte;
        const std::string quoi = std::string(nomEntree(e)) + " dans un document " + extension + " : " + c.texte;
        ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
        ASSERT_EQ(NbrePages, 2) << quoi;
        ASSERT_EQ(pages[2]->nmes(), 2) << quoi;
        std::vector<std::string> lues;
        for (int k = 0; k < NbreGrandeurs; ++k)
          if (grandeurs[k]->genreG == Variable && grandeurs[k]->fonct.genreC == g_texte &&
              grandeurs[k]->nom.rfind("Remarque", 0) == 0 && !pages[2]->getTexteVar(k, 0).empty())
            for (int i = 0; i < 2; ++i) lues.push_back(pages[2]->getTexteVar(k, i));
        EXPECT_EQ(lues, c.notes) << quoi;
        EXPECT_EQ(pages[2]->ValeurVar[IndexNom("x")][1], 4) << quoi;
      }
}

// Texts that read two ways, by every entry into an empty program: the
// comma question is asked, and the table reads as answered. A pasted
// column of bare values ("1,2" / "1,3": two columns of whole numbers or
// one of decimals); one name over whole numbers around a comma, one row
// written as two cells ("234,", under "N").
TEST_F(TableauxGeneresEssai, TextesLusDeDeuxFaconsDemandes) {
  const double nan = std::nan("");
  const struct {
    const char* texte;
    bool deux;
    std::vector<std::vector<double>> colonnes;
    const char* nom;  // of the first column; "" when the text names none
    const char* question = messageVirgulesColonnes;
  } cas[] = {
      {"1,2\r\n1,3\r\n1,5\r\n", false, {{1.2, 1.3, 1.5}}, ""},
      {"1,2\r\n1,3\r\n1,5\r\n", true, {{1, 1, 1}, {2, 3, 5}}, ""},
      {"N\r\n234,\r\n167,-251\r\n286,202\r\n", true, {{234, 167, 286}, {nan, -251, 202}}, "N"},
      // Commas between numbers grouped by thousands, or decimal commas
      // between blanks.
      {"344,2 258\r\n1,5 100\r\n2,5 200\r\n", true, {{344, 1, 2}, {2258, 5100, 5200}}, "",
       messageVirgulesMilliers},
      {"344,2 258\r\n1,5 100\r\n2,5 200\r\n", false, {{344.2, 1.5, 2.5}, {258, 100, 200}}, "",
       messageVirgulesMilliers},
      // The same under one name: the first column's.
      {"t\r\n171,71 468\r\n402,17 555\r\n1,5 100\r\n", true, {{171, 402, 1}, {71468, 17555, 5100}}, "t",
       messageVirgulesMilliers},
      {"t\r\n171,71 468\r\n402,17 555\r\n1,5 100\r\n", false, {{171.71, 402.17, 1.5}, {468, 555, 100}}, "t",
       messageVirgulesMilliers},
      // An error value after the comma, a cell without a value, under one
      // name: as "234,".
      {"F [N]\r\n411,#NOM?\r\n412,518\r\n413,#DIV/0!\r\n", true, {{411, 412, 413}, {nan, 518, nan}}, "F"},
  };
  for (const auto& c : cas)
    for (const Tentree e : toutes) {
      programmeVide();
      deuxColonnes = c.deux;
      hooks().confirmation = [this, question = std::string(c.question), deux = c.deux](const std::string& m, int) {
        questions.push_back(m);
        return m != question || deux;
      };
      Ttableau t;
      t.texte = t.octets = c.texte;
      const std::string quoi = std::string(nomEntree(e)) + (c.deux ? " oui : " : " non : ") + c.texte;
      ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
      EXPECT_EQ(questions, std::vector<std::string>{c.question}) << quoi;
      ASSERT_EQ(NbreVariabExp, static_cast<int>(c.colonnes.size())) << quoi;
      ASSERT_EQ(pages[1]->nmes(), 3) << quoi;
      if (*c.nom) {
        EXPECT_EQ(grandeurs[indexVariabExp[0]]->nom, c.nom) << quoi;
      }
      for (std::size_t k = 0; k < c.colonnes.size(); ++k)
        for (std::size_t i = 0; i < 3; ++i)
          EXPECT_TRUE(egaux(pages[1]->ValeurVar[indexVariabExp[k]][i], c.colonnes[k][i]))
              << quoi << " colonne " << k << " ligne " << i << " : " << pages[1]->ValeurVar[indexVariabExp[k]][i];
    }
}

// A logger's or a phone's date-times (ISO with a blank or a T,
// milliseconds, a final Z or an offset from UTC, French with or without
// seconds) give t from the clock by every entry: the time between the
// rows' instants (an offset that changes between them, as summer time
// ends, counted), and the clock's text of each row its instant to the
// second (in UTC when the table gives an offset; a fraction of a second
// never carries the text to another day).
TEST_F(TableauxGeneresEssai, HorodatagesDonnentLeTemps) {
  struct Tinstant {
    int a, m, j, h, mi, s;
  };
  const struct {
    const char* premier;
    const char* second;
    double t1;
    Tinstant texte0, texte1;  // the clock's texts of the two rows
  } cas[] = {
      {"2026-12-17 23:59:00", "2026-12-18 00:01:30", 150, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
      {"2026-12-17T23:59:00", "2026-12-18T00:01:30", 150, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
      {"2026-12-17T23:59:00.000", "2026-12-18T00:01:30.250", 150.25, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
      {"17/12/2026 23:59:00", "18/12/2026 00:01:30", 150, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
      {"17/12/2026 23:59", "18/12/2026 00:02", 180, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 2, 0}},
      {"2026-12-17 23:59:59.500", "2026-12-18 00:00:00.750", 1.25, {2026, 12, 17, 23, 59, 59}, {2026, 12, 18, 0, 0, 0}},
      {"2026-12-17T23:59:59.999Z", "2026-12-18T00:00:01.000Z", 1.001, {2026, 12, 17, 23, 59, 59}, {2026, 12, 18, 0, 0, 1}},
      {"2026-12-18T00:59:00+01:00", "2026-12-18T01:01:30+01:00", 150, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
      {"2026-10-25T02:59:00+02:00", "2026-10-25T02:01:30+01:00", 150, {2026, 10, 25, 0, 59, 0}, {2026, 10, 25, 1, 1, 30}},
      {"2026-12-17T18:59:00-0500", "2026-12-17T19:01:30-0500", 150, {2026, 12, 17, 23, 59, 0}, {2026, 12, 18, 0, 1, 30}},
  };
  const auto texte = [](const Tinstant& i) {
    return FormatDateTimeFS("dd mmm yyyy hh:nn:ss", JoursDepuis1899(i.a, i.m, i.j) + (i.h * 3600 + i.mi * 60 + i.s) / 86400.0);
  };
  // Between tabs, or between blanks as a terminal program writes them
  // (the date and its time then one cell).
  for (const std::string s : {"\t", " "})
    for (const auto& c : cas)
      for (const Tentree e : toutes) {
        programmeVide();
        Ttableau t;
        const std::string titre = s == " " ? "Temp\u00E9rature(\u00B0C)" : "Temp\u00E9rature (\u00B0C)";
        t.texte = "Horodatage" + s + titre + "\r\n" + c.premier + s + "25,0\r\n" + c.second + s + "25,5\r\n";
        t.octets = t.texte;
        const std::string quoi = std::string(nomEntree(e)) + " : " + c.premier + " s\u00E9parateur '" + s + "'";
        ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
        EXPECT_TRUE(questions.empty()) << quoi;
        ASSERT_EQ(pages[1]->nmes(), 2) << quoi;
        const TcodeGrandeur q = IndexNom("t");
        ASSERT_NE(q, GrandeurInconnue) << quoi;
        EXPECT_NEAR(pages[1]->ValeurVar[q][1], c.t1, 1e-6) << quoi;
        const TcodeGrandeur horloge = IndexNom("Horodatage");
        ASSERT_NE(horloge, GrandeurInconnue) << quoi;
        EXPECT_EQ(pages[1]->getTexteVar(horloge, 0), texte(c.texte0)) << quoi;
        EXPECT_EQ(pages[1]->getTexteVar(horloge, 1), texte(c.texte1)) << quoi;
        TcodeGrandeur temperature = GrandeurInconnue;
        for (int k = 0; k < NbreGrandeurs; ++k)
          if (grandeurs[k]->nomUnite() == "\u00B0C") temperature = k;
        ASSERT_NE(temperature, GrandeurInconnue) << quoi;
        EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[temperature][1], 25.5) << quoi;
      }
}

// A column of date-times alone, of two rows or one, gives t from the
// clock by every entry, as it does beside other columns.
TEST_F(TableauxGeneresEssai, HorodatagesSeulsDonnentLeTemps) {
  const char* formes[] = {"2026-12-17 23:59:00", "2026-12-17T23:59:00.000", "17/12/2026 23:59"};
  const char* suivantes[] = {"2026-12-18 00:01:30", "2026-12-18T00:01:30.250", "18/12/2026 00:02"};
  const double t1[] = {150, 150.25, 180};
  for (int f = 0; f < 3; ++f)
    for (const int lignes : {2, 1})
      for (const Tentree e : toutes) {
        programmeVide();
        Ttableau t;
        t.texte = std::string("Horodatage\r\n") + formes[f] + "\r\n" + (lignes == 2 ? suivantes[f] + std::string("\r\n") : "");
        t.octets = t.texte;
        const std::string quoi = std::string(nomEntree(e)) + " : " + t.texte;
        ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
        EXPECT_TRUE(questions.empty()) << quoi;
        ASSERT_EQ(pages[1]->nmes(), lignes) << quoi;
        const TcodeGrandeur q = IndexNom("t");
        ASSERT_NE(q, GrandeurInconnue) << quoi;
        EXPECT_NEAR(pages[1]->ValeurVar[q][0], 0, 1e-6) << quoi;
        if (lignes == 2) {
          EXPECT_NEAR(pages[1]->ValeurVar[q][1], t1[f], 1e-6) << quoi;
        }
      }
}

}  // namespace

namespace {

// A cell under a quantity in degrees reads as degrees and minutes only
// when its minutes are written with at most two digits before their
// decimal and stay below 60; a group of three digits after a blank groups
// thousands, under ° as under any other unit. By every entry into an empty
// program, in ';' and ',' tables (a comma table quotes its cells).
TEST_F(TableauxGeneresEssai, DegresMinutesSeulementEnDegresEtDeuxChiffres) {
  const struct {
    const char* cellule;
    double degres;  // under θ (°)
    double autre;   // under x (m); NaN: read only as an angle
  } cas[] = {
      {"5 49.9", 5 + 49.9 / 60, std::nan("")},
      {"5 49,9", 5 + 49.9 / 60, std::nan("")},
      {"5 049.9", 5049.9, 5049.9},
      {"5 049,9", 5049.9, 5049.9},
      {"12 000", 12000, 12000},
      {"12 030", 12030, 12030},
      {"1 500 000", 1500000, 1500000},
      {"12 30", 12.5, std::nan("")},
      {"-5 30", -5.5, std::nan("")},
      {"12 30 15", 12 + 30.0 / 60 + 15.0 / 3600, std::nan("")},
      {"12\u00B030'", 12.5, 12.5},
  };
  for (const char separateur : {';', ','})
    for (const bool angle : {true, false}) {
      std::string texte = std::string(angle ? "\u03B8 (\u00B0)" : "x (m)") + separateur + "n\r\n";
      std::vector<double> attendues;
      int n = 0;
      for (const auto& c : cas) {
        const double v = angle ? c.degres : c.autre;
        if (std::isnan(v)) continue;
        texte += (separateur == ',' ? "\"" + std::string(c.cellule) + "\"" : std::string(c.cellule)) + separateur +
                 std::to_string(++n) + "\r\n";
        attendues.push_back(v);
      }
      for (const Tentree e : toutes) {
        programmeVide();
        Ttableau t;
        t.texte = t.octets = texte;
        const std::string quoi = std::string(nomEntree(e)) + " : " + texte;
        ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
        EXPECT_TRUE(questions.empty()) << quoi;
        ASSERT_EQ(NbreVariabExp, 2) << quoi;
        ASSERT_EQ(pages[1]->nmes(), static_cast<int>(attendues.size())) << quoi;
        for (std::size_t i = 0; i < attendues.size(); ++i)
          EXPECT_TRUE(egaux(pages[1]->ValeurVar[indexVariabExp[0]][i], attendues[i]))
              << quoi << " ligne " << i << " : " << pages[1]->ValeurVar[indexVariabExp[0]][i] << " au lieu de "
              << attendues[i];
      }
    }
}

}  // namespace

namespace {

// A column of a table as a program writes it, with its truth.
Tcolonne colonneVraie(const char* nom, const char* unite, std::vector<double> valeurs, Tgenre genre = Tgenre::nombre,
                      const char* titre = "") {
  Tcolonne c;
  c.titre = titre;
  c.nom = nom;
  c.unite = unite;
  c.genre = genre;
  for (const double v : valeurs) c.textes.push_back(std::to_string(v));
  c.valeurs = std::move(valeurs);
  return c;
}

Tcolonne notesVraies(const char* nom, std::vector<std::string> textes) {
  Tcolonne c;
  c.nom = nom;
  c.genre = Tgenre::texte;
  c.valeurs.assign(textes.size(), std::nan(""));
  c.textes = std::move(textes);
  return c;
}

// Tables as the programs of a class write them (a serial monitor, a
// spreadsheet's exports, phone and logger apps, an oscilloscope, a page
// copied from the web, a typeset table), by every entry into an empty
// program and into a document sharing some of their names: each column
// under its quantity with its name, unit and values, the lines after the
// rows told, or a question; never another reading.
TEST_F(TableauxGeneresEssai, TablesDesLogiciels) {
  using generateur::Tencodage;
  using generateur::Tentete;
  const double jour = JoursDepuis1899(2026, 12, 17);
  const struct Tcas {
    std::string texte;
    std::vector<Tcolonne> colonnes;
    Tentete entete = Tentete::unitesParentheses;
    int lignesFinales = 0;
    Tencodage encodage = Tencodage::utf8;
  } cas[] = {
      // A serial monitor: start-up lines, then the sketch's own heading.
      {"Initialisation...\r\nCapteur BMP280 OK\r\nmillis,valeur\r\n0,512\r\n100,515\r\n200,520\r\n300,518\r\n",
       {colonneVraie("millis", "", {0, 100, 200, 300}), colonneVraie("valeur", "", {512, 515, 520, 518})}},
      {"\uFFFD\uFFFDD\u00E9but de l'acquisition\r\nt(ms)\tU(V)\r\n0\t0.00\r\n20\t1.25\r\n40\t2.31\r\n60\t3.02\r\n",
       {colonneVraie("t", "ms", {0, 20, 40, 60}, Tgenre::nombre, "t(ms)"), colonneVraie("U", "V", {0, 1.25, 2.31, 3.02}, Tgenre::nombre, "U(V)")}},
      // A spreadsheet's export: a title, a blank line, a units row, a
      // summary block.
      {"Chute libre;;\r\n;;\r\nt;z;v\r\ns;m;m/s\r\n0;0;0\r\n0,1;0,049;0,98\r\n0,2;0,196;1,96\r\n0,3;0,441;2,94\r\n;;\r\n"
       "Moyenne;0,1715;1,47\r\n\u00C9cart-type;0,19;1,27\r\n",
       {colonneVraie("t", "s", {0, 0.1, 0.2, 0.3}), colonneVraie("z", "m", {0, 0.049, 0.196, 0.441}),
        colonneVraie("v", "m/s", {0, 0.98, 1.96, 2.94})},
       Tentete::ligneUnites, 2},
      // Saved as "CSV UTF-8": a byte order mark, no-break spaces between
      // thousands, an empty last column.
      {"m (g);P (Pa);\r\n100;1\u00A0013,25;\r\n200;2\u00A0026,5;\r\n1\u00A0000;10\u00A0132,5;\r\n",
       {colonneVraie("m", "g", {100, 200, 1000}), colonneVraie("P", "Pa", {1013.25, 2026.5, 10132.5})},
       Tentete::unitesParentheses, 0, Tencodage::utf8Marque},
      // Saved in Windows-1252.
      {"Temp\u00E9rature (\u00B0C);Conductivit\u00E9 (\u00B5S/cm)\r\n20,5;1\u00A0250\r\n21;1\u00A0262,5\r\n22,5;1\u00A0301\r\n",
       {colonneVraie("Temperature", "\u00B0C", {20.5, 21, 22.5}, Tgenre::nombre, "Temp\u00E9rature (\u00B0C)"), colonneVraie("Conductivite", "\u00B5S/cm", {1250, 1262.5, 1301}, Tgenre::nombre,
                     "Conductivit\u00E9 (\u00B5S/cm)")},
       Tentete::unitesParentheses, 0, Tencodage::cp1252},
      // Phone sensor apps.
      {"\"Time (s)\",\"Linear Acceleration x (m/s^2)\",\"Linear Acceleration y (m/s^2)\",\"Linear Acceleration z "
       "(m/s^2)\"\r\n0.000000000E0,1.234000000E-2,-5.600000000E-3,9.810000000E-1\r\n1.000000000E-2,1.500000000E-2,"
       "-4.000000000E-3,9.790000000E-1\r\n2.000000000E-2,1.100000000E-2,-6.100000000E-3,9.830000000E-1\r\n",
       {colonneVraie("Time", "s", {0, 0.01, 0.02}), colonneVraie("LinearAccelerationx", "m/s\u00B2", {0.01234, 0.015, 0.011}, Tgenre::nombre,
                     "Linear Acceleration x (m/s^2)"),
        colonneVraie("LinearAccelerationy", "m/s\u00B2", {-0.0056, -0.004, -0.0061}, Tgenre::nombre,
                     "Linear Acceleration y (m/s^2)"),
        colonneVraie("LinearAccelerationz", "m/s\u00B2", {0.981, 0.979, 0.983}, Tgenre::nombre,
                     "Linear Acceleration z (m/s^2)")}},
      {"Temps (s);Acc\u00E9l\u00E9ration x (m/s\u00B2);Acc\u00E9l\u00E9ration y (m/s\u00B2)\r\n0,000;0,12;-0,05\r\n"
       "0,010;0,15;-0,04\r\n0,020;0,11;-0,06\r\n",
       {colonneVraie("Temps", "s", {0, 0.01, 0.02}), colonneVraie("Accelerationx", "m/s\u00B2", {0.12, 0.15, 0.11}, Tgenre::nombre,
                     "Acc\u00E9l\u00E9ration x (m/s\u00B2)"),
        colonneVraie("Accelerationy", "m/s\u00B2", {-0.05, -0.04, -0.06}, Tgenre::nombre,
                     "Acc\u00E9l\u00E9ration y (m/s\u00B2)")}},
      {"timestamp_ms,ax,ay\n1797573620459,0.12,-0.05\n1797573620479,0.15,-0.04\n1797573620499,0.11,-0.06\n",
       {colonneVraie("timestampms", "", {1797573620459., 1797573620479., 1797573620499.}),
        colonneVraie("ax", "", {0.12, 0.15, 0.11}), colonneVraie("ay", "", {-0.05, -0.04, -0.06})}},
      // A thermometer logger: its row number, its date and its time apart.
      {"N\u00B0;Date;Heure;Temp[\u00B0C];Hum[%HR]\r\n1;17/12/2026;10:00:00;21,5;45,2\r\n2;17/12/2026;10:01:00;21,6;45,0\r\n"
       "3;17/12/2026;10:02:00;21,8;44,7\r\n",
       {colonneVraie("N", "", {1, 2, 3}), colonneVraie("Date", "", {jour, jour, jour}, Tgenre::date),
        colonneVraie("Heure", "", {10 / 24.0, 10 / 24.0 + 1 / 1440.0, 10 / 24.0 + 2 / 1440.0}, Tgenre::heure),
        colonneVraie("Temp", "\u00B0C", {21.5, 21.6, 21.8}, Tgenre::nombre, "Temp[\u00B0C]"), colonneVraie("Hum", "%HR", {45.2, 45, 44.7}, Tgenre::nombre, "Hum[%HR]")}},
      {"# Capteur : TH-01\r\n# Intervalle : 60 s\r\nt (s);T (\u00B0C)\r\n0;21,5\r\n60;21,6\r\n120;21,8\r\n",
       {colonneVraie("t", "s", {0, 60, 120}), colonneVraie("T", "\u00B0C", {21.5, 21.6, 21.8})}},
      {"\"Horodatage\",\"Temp\u00E9rature (\u00B0C)\",\"Pression (hPa)\"\r\n\"2026-12-17T10:00:00Z\",\"21.5\",\"1013.2\"\r\n"
       "\"2026-12-17T10:10:00Z\",\"21.7\",\"1013.0\"\r\n",
       {colonneVraie("Horodatage", "", {jour + 10 / 24.0, jour + 10 / 24.0 + 10 / 1440.0}, Tgenre::dateHeure),
        colonneVraie("Temperature", "\u00B0C", {21.5, 21.7}, Tgenre::nombre, "Temp\u00E9rature (\u00B0C)"), colonneVraie("Pression", "hPa", {1013.2, 1013.0})}},
      // An oscilloscope: a block of settings, then its columns.
      {"Modele,OSC-100\r\nSource,CH1\r\nVertical Scale,5.00E-01\r\nHorizontal Scale,1.00E-03\r\nProbe,10X\r\n\r\n"
       "Second,Volt\r\n-5.000E-03,4.00E-02\r\n-4.990E-03,8.00E-02\r\n-4.980E-03,1.20E-01\r\n",
       {colonneVraie("Second", "", {-5e-3, -4.99e-3, -4.98e-3}), colonneVraie("Volt", "", {0.04, 0.08, 0.12})}},
      // A spectrophotometer: its settings, then the spectrum.
      {"Spectre d'absorption\r\nDate : 17/12/2026 10:15\r\nTemps d'int\u00E9gration : 100 ms\r\n\r\n"
       "Longueur d'onde (nm);Absorbance\r\n400,0;0,123\r\n401,0;0,125\r\n402,0;0,131\r\n",
       {colonneVraie("Longueurdonde", "nm", {400, 401, 402}, Tgenre::nombre, "Longueur d'onde (nm)"), colonneVraie("Absorbance", "", {0.123, 0.125, 0.131})}},
      // A table copied from a web page: ranks, names, footnotes.
      {"Rang\tPlan\u00E8te\tDistance au Soleil (ua)\tP\u00E9riode (an)\tNote\r\n1\tMercure\t0,387\t0,241\t[a]\r\n"
       "2\tV\u00E9nus\t0,723\t0,615\t\r\n3\tTerre\t1,000\t1,000\t[b]\r\n4\tMars\t1,524\t1,881\t\r\n",
       {colonneVraie("Rang", "", {1, 2, 3, 4}), notesVraies("Planete", {"Mercure", "V\u00E9nus", "Terre", "Mars"}),
        colonneVraie("DistanceauSoleil", "ua", {0.387, 0.723, 1, 1.524}, Tgenre::nombre,
                     "Distance au Soleil (ua)"),
        colonneVraie("Periode", "an", {0.241, 0.615, 1, 1.881}, Tgenre::nombre, "P\u00E9riode (an)"), notesVraies("Note", {"[a]", "", "[b]", ""})}},
      // Units in a second heading row, in brackets.
      {"t;U\r\n(s);(V)\r\n0;1,2\r\n1;1,5\r\n2;1,9\r\n",
       {colonneVraie("t", "s", {0, 1, 2}), colonneVraie("U", "V", {1.2, 1.5, 1.9})}, Tentete::ligneUnites},
      // Units in a second heading row, uncertainties in a third.
      {"t;x;y\r\ns;cm;cm\r\n\u00B10,01;\u00B10,1;\u00B10,1\r\n0;0;0\r\n0,1;1,2;0,5\r\n0,2;2,5;1,1\r\n",
       {colonneVraie("t", "s", {0, 0.1, 0.2}), colonneVraie("x", "cm", {0, 1.2, 2.5}),
        colonneVraie("y", "cm", {0, 0.5, 1.1})},
       Tentete::ligneUnites},
      // A data frame written with its index, the index unnamed.
      {",t,x\n0,0.0,0.1\n1,0.1,0.35\n2,0.2,0.62\n",
       {colonneVraie("", "", {0, 1, 2}), colonneVraie("t", "", {0, 0.1, 0.2}), colonneVraie("x", "", {0.1, 0.35, 0.62})}},
      // A video-analysis export: the object's name, then its columns.
      {"masse A\r\nt,x,y\r\n0.000,0.012,0.034\r\n0.033,0.025,0.061\r\n0.067,0.037,0.085\r\n",
       {colonneVraie("t", "", {0, 0.033, 0.067}), colonneVraie("x", "", {0.012, 0.025, 0.037}),
        colonneVraie("y", "", {0.034, 0.061, 0.085})}},
      // An empty column left between two others for the eye (nothing in
      // it to keep).
      {"t (s);;x (m)\r\n0;;1,5\r\n1;;2,5\r\n2;;3,5\r\n",
       {colonneVraie("t", "s", {0, 1, 2}), colonneVraie("x", "m", {1.5, 2.5, 3.5})}},
  };
  int fautes = 0;
  for (const Tcas& c : cas) {
    Ttableau t;
    t.texte = c.texte;
    t.encodage = c.encodage;
    t.octets = c.encodage == Tencodage::utf8Marque ? "\xEF\xBB\xBF" + c.texte
               : c.encodage == Tencodage::cp1252   ? generateur::detail::versCp1252(c.texte)
                                                   : c.texte;
    t.entete = c.entete;
    t.colonnes = c.colonnes;
    t.lignes = static_cast<int>(c.colonnes.front().valeurs.size());
    t.lignesFinales = c.lignesFinales;
    for (const Tentree e : toutes)
      for (const bool dansDocument : {false, true}) {
        if (dansDocument && !fusion(e)) continue;
        const std::string r = essai(t, e, dansDocument);
        if (!r.empty() && ++fautes < 80)
          ADD_FAILURE() << nomEntree(e) << (dansDocument ? " dans un document" : " sans document") << " : " << r
                        << "\n" << c.texte.substr(0, 200);
      }
  }
  EXPECT_EQ(fautes, 0);
}

}  // namespace

namespace {

// The quantity of page p, none of prises, that holds these values; or
// GrandeurInconnue.
int grandeurDesValeurs(const Tpage& page, const std::vector<double>& valeurs, const std::vector<int>& prises) {
  for (int k = 0; k < NbreVariabExp; ++k) {
    const int q = indexVariabExp[k];
    if (std::find(prises.begin(), prises.end(), q) != prises.end()) continue;
    const TVecteur& v = page.ValeurVar[q];
    bool memes = v.size() >= valeurs.size();
    for (std::size_t i = 0; memes && i < valeurs.size(); ++i) memes = egaux(v[i], valeurs[i]);
    if (memes) return q;
  }
  return GrandeurInconnue;
}

// Two columns under one name ("U (V);U (V)", a spreadsheet that repeated a
// column), by every entry into an empty program, a document without U, one
// with U and one opened from the same table: the second column is named as
// File > Open names it (U1), each keeps its values under a quantity of its
// own, and a column stored under a quantity of another name was told first.
TEST_F(TableauxGeneresEssai, DeuxColonnesDUnMemeNom) {
  const char* textes[] = {"U (V);U (V)\r\n1;10\r\n2;20\r\n3;30\r\n", "U (V)\tU (V)\r\n1\t10\r\n2\t20\r\n3\t30\r\n"};
  const char* documents[] = {"", "t (s)\n0\n1\n", "U (V)\n5\n6\n", "U (V)\tU1 (V)\n5\t7\n6\t8\n"};
  const std::vector<double> valeurs[] = {{1, 2, 3}, {10, 20, 30}};
  const std::string noms[] = {"U", "U1"};
  for (const char* texte : textes)
    for (const char* document : documents)
      for (const Tentree e : toutes) {
        if (*document && !fusion(e)) continue;
        programmeVide();
        std::vector<std::string> avant;
        if (*document) {
          aide::ecrit(chemin("document.txt"), document);
          ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false));
          avant = NomsVariablesDocument();
        }
        questions.clear();
        Ttableau t;
        t.texte = t.octets = texte;
        const std::string quoi = std::string(nomEntree(e)) + " dans « " + document + " » : " + texte;
        ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
        const Tpage& page = *pages[NbrePages];
        ASSERT_EQ(page.nmes(), 3) << quoi;
        std::vector<int> recues;
        for (int c = 0; c < 2; ++c) {
          const int q = grandeurDesValeurs(page, valeurs[c], recues);
          ASSERT_NE(q, GrandeurInconnue) << quoi << " : colonne " << c + 1 << " perdue";
          recues.push_back(q);
          const std::string& nom = grandeurs[q]->nom;
          const bool nouvelle = std::find(avant.begin(), avant.end(), nom) == avant.end();
          if (nom == noms[c]) {
            if (nouvelle) {
              EXPECT_EQ(grandeurs[q]->nomUnite(), "V") << quoi;
            }
            continue;
          }
          const bool dit = !nouvelle && std::any_of(questions.begin(), questions.end(), [&nom](const std::string& m) {
                             return m.find(" \u2192 " + nom) != std::string::npos;
                           });
          EXPECT_TRUE(dit) << quoi << " : colonne " << c + 1 << " sous " << nom << " sans question";
        }
      }
}

// A units row under the names of a table whose blanks separate its columns
// ("t x" / "s m" / "0 1,2"), or under one name over rows that the blanks
// question reads two ways, answered either way: by every entry into an
// empty program and into a document holding t and x, the row gives the units of
// the quantities made and is neither a row of values nor a title.
TEST_F(TableauxGeneresEssai, LigneDUnitesSousDesNomsEntreBlancs) {
  const struct {
    const char* texte;
    bool blancs;  // the blanks separate (the answer to the question, if asked)
    bool demande;
    std::vector<std::vector<double>> colonnes;
    std::vector<std::string> noms, unites;  // of the named columns
  } cas[] = {
      {"t x\r\ns m\r\n0 1,2\r\n1 2,5\r\n2 3,7\r\n", true, false, {{0, 1, 2}, {1.2, 2.5, 3.7}}, {"t", "x"}, {"s", "m"}},
      {"t x\r\n(s) (m)\r\n0 1.2\r\n1 2.5\r\n2 3.7\r\n", true, false, {{0, 1, 2}, {1.2, 2.5, 3.7}}, {"t", "x"},
       {"s", "m"}},
      {"t\r\ns\r\n171,71 468\r\n402,17 555\r\n1,5 100\r\n", true, true, {{171.71, 402.17, 1.5}, {468, 555, 100}},
       {"t"}, {"s"}},
      {"t\r\ns\r\n171,71 468\r\n402,17 555\r\n1,5 100\r\n", false, true, {{171, 402, 1}, {71468, 17555, 5100}},
       {"t"}, {"s"}},
  };
  // Each entry on its own: a failure stops that one only.
  const auto essaiUnites = [&](const auto& c, bool dansDocument, Tentree e) {
    programmeVide();
    if (dansDocument) {
      aide::ecrit(chemin("document.txt"), "t (s)\tx (m)\n0\t7\n1\t8\n");
      ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false));
    }
    questions.clear();
    blancsSeparent = c.blancs;
    Ttableau t;
    t.texte = t.octets = c.texte;
    const std::string quoi = std::string(nomEntree(e)) + (dansDocument ? " dans un document" : "") +
                             (c.blancs ? " (blancs) : " : " (virgules) : ") + c.texte;
    ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
    EXPECT_EQ(questions.size(), c.demande ? 1u : 0u) << quoi;
    const Tpage& page = *pages[NbrePages];
    ASSERT_EQ(page.nmes(), 3) << quoi;
    std::vector<int> recues;
    for (std::size_t k = 0; k < c.colonnes.size(); ++k) {
      const int q = grandeurDesValeurs(page, c.colonnes[k], recues);
      ASSERT_NE(q, GrandeurInconnue) << quoi << " : colonne " << k + 1 << " perdue";
      recues.push_back(q);
      if (k < c.noms.size() && (!dansDocument || k == 0)) {
        EXPECT_EQ(grandeurs[q]->nom, c.noms[k]) << quoi;
        EXPECT_EQ(grandeurs[q]->nomUnite(), c.unites[k]) << quoi;
      }
    }
  };
  for (const auto& c : cas)
    for (const bool dansDocument : {false, true})
      for (const Tentree e : toutes)
        if (!dansDocument || fusion(e)) essaiUnites(c, dansDocument, e);
}

// A logger's clock column, marked so in its units row ("_Time_1"), is t in
// seconds as File > Open of the .csv names it, by every entry into an empty
// program, into a document opened from the same table and into one without
// t: its values under t, nothing asked.
TEST_F(TableauxGeneresEssai, ColonneDuTempsDUnEnregistreur) {
  const char* textes[] = {"Temps;U\r\n_Time_1;V\r\n0;1,5\r\n1;2,5\r\n2;3,5\r\n",
                          "Temps\tU\r\n_Time_1\tV\r\n0\t1,5\r\n1\t2,5\r\n2\t3,5\r\n"};
  const char* documents[] = {"", "t (s)\tU (V)\n0\t1\n1\t2\n", "U (V)\n1\n2\n"};
  const std::vector<double> temps = {0, 1, 2}, tensions = {1.5, 2.5, 3.5};
  // Each entry on its own: a failure stops that one only.
  const auto essaiHorloge = [&](const char* texte, const char* document, Tentree e) {
    programmeVide();
    if (*document) {
      aide::ecrit(chemin("document.txt"), document);
      ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false));
    }
    questions.clear();
    Ttableau t;
    t.texte = t.octets = texte;
    const std::string quoi = std::string(nomEntree(e)) + " dans « " + document + " » : " + texte;
    ASSERT_TRUE(passe(t, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
    EXPECT_TRUE(questions.empty()) << quoi << (questions.empty() ? "" : questions[0]);
    const Tpage& page = *pages[NbrePages];
    ASSERT_EQ(page.nmes(), 3) << quoi;
    EXPECT_EQ(IndexNom("Temps"), GrandeurInconnue) << quoi;
    const int q = IndexNom("t"), u = IndexNom("U");
    ASSERT_NE(q, GrandeurInconnue) << quoi;
    ASSERT_NE(u, GrandeurInconnue) << quoi;
    EXPECT_EQ(grandeurs[q]->nomUnite(), "s") << quoi;
    EXPECT_EQ(grandeurs[u]->nomUnite(), "V") << quoi;
    EXPECT_EQ(grandeurDesValeurs(page, temps, {}), q) << quoi;
    EXPECT_EQ(grandeurDesValeurs(page, tensions, {}), u) << quoi;
  };
  for (const char* texte : textes)
    for (const char* document : documents)
      for (const Tentree e : toutes)
        if (!*document || fusion(e)) essaiHorloge(texte, document, e);
}

// A heading in comment lines over numbers between blanks, as numpy's
// savetxt writes a header of several lines ("# Mesures du 17/12" / "# t x"
// / "# s m"), or with comments="%", or a data frame written between blanks
// with its index first (no name over it): the names from the line that
// names the columns, the units from the line under it, the other lines the
// page's title; by every entry, into an empty program and into a document
// holding t and x. Never a column shifted, nor named by a title's word.
TEST_F(TableauxGeneresEssai, EnteteEnCommentaireSurPlusieursLignes) {
  const double nan = std::nan("");
  const std::vector<double> t = {0, 0.5, 1}, x = {1.25, -0.25, nan}, xp = {1.25, -0.25, 3.5}, index = {0, 1, 2};
  const std::string pandas = "0 0.0 1.25\n1 0.5 -0.25\n2 1.0 3.5\n";
  const std::string rangees = "0.000000000000000000e+00 1.250000000000000000e+00\n"
                              "5.000000000000000000e-01 -2.500000000000000000e-01\n"
                              "1.000000000000000000e+00 nan\n";
  const struct {
    std::string texte;
    std::vector<std::vector<double>> colonnes;
    std::vector<std::string> noms, unites;  // "" : a column without a name
    std::string titre;
  } cas[] = {
      {"# Mesures du 17/12\n# t x\n# s m\n" + rangees, {t, x}, {"t", "x"}, {"s", "m"}, "Mesures du 17/12"},
      {"% Mesures du 17/12\n% t x\n% s m\n" + rangees, {t, x}, {"t", "x"}, {"s", "m"}, "Mesures du 17/12"},
      {"# Mesures du 17/12\n# t (s) x (m)\n" + rangees, {t, x}, {"t", "x"}, {"s", "m"}, "Mesures du 17/12"},
      {"# Chute libre\n# Mesures du 17/12\n# t x\n" + rangees, {t, x}, {"t", "x"}, {"", ""}, "Mesures du 17/12"},
      {"# t x\n# s m\n" + rangees, {t, x}, {"t", "x"}, {"s", "m"}, ""},
      {"% t (s) x (m)\n" + rangees, {t, x}, {"t", "x"}, {"s", "m"}, ""},
      {" t x\n" + pandas, {index, t, xp}, {"", "t", "x"}, {"", "", ""}, ""},
      {" \"t (s)\" \"x (m)\"\n" + pandas, {index, t, xp}, {"", "t", "x"}, {"", "s", "m"}, ""},
  };
  // Each entry on its own: a failure stops that one only.
  const auto essaiEntete = [&](const auto& c, bool dansDocument, Tentree e) {
    programmeVide();
    if (dansDocument) {
      aide::ecrit(chemin("document.txt"), "t (s)\tx (m)\n7\t7\n8\t8\n");
      ASSERT_TRUE(commandes.LitFichier(chemin("document.txt"), false));
    }
    questions.clear();
    Ttableau tableau;
    tableau.texte = tableau.octets = c.texte;
    const std::string quoi = std::string(nomEntree(e)) + (dansDocument ? " dans un document : " : " : ") + c.texte;
    ASSERT_TRUE(passe(tableau, e)) << quoi << journalHooks().dernier(TJournalHooks::Genre::erreur);
    EXPECT_TRUE(questions.empty()) << quoi << (questions.empty() ? "" : questions[0]);
    const Tpage& page = *pages[NbrePages];
    ASSERT_EQ(page.nmes(), 3) << quoi;
    if (!dansDocument) {
      EXPECT_EQ(NbreVariabExp, static_cast<int>(c.colonnes.size())) << quoi;
    }
    std::vector<int> recues;
    for (std::size_t k = 0; k < c.colonnes.size(); ++k) {
      const int q = grandeurDesValeurs(page, c.colonnes[k], recues);
      ASSERT_NE(q, GrandeurInconnue) << quoi << " : colonne " << k + 1 << " perdue";
      recues.push_back(q);
      if (c.noms[k].empty()) continue;
      EXPECT_EQ(grandeurs[q]->nom, c.noms[k]) << quoi;
      if (!dansDocument) {
        EXPECT_EQ(grandeurs[q]->nomUnite(), c.unites[k]) << quoi;
      }
    }
    if (!c.titre.empty() && !fusion(e)) {
      EXPECT_NE(page.CommentaireP.find(c.titre), std::string::npos) << quoi << " : titre « " << page.CommentaireP << " »";
    }
  };
  for (const auto& c : cas)
    for (const bool dansDocument : {false, true})
      for (const Tentree e : toutes)
        if (!dansDocument || fusion(e)) essaiEntete(c, dansDocument, e);
}

// Units written in letters or ASCII in a heading ("R (kohm)", "C (uF)",
// "a (m s^-2)"): each reads as the unit it names, with its factor to SI and
// its symbol; never another unit. Every case by File > Open of a .csv, and
// one table of them by every entry.
TEST_F(TableauxGeneresEssai, UnitesEcritesEnLettresLuesCommeElles) {
  const struct {
    const char* ecrite;
    const char* montree;  // the unit shown, as typed in symbols
    double coeffSI;
  } cas[] = {
      {"ohm", "\u03A9", 1},          {"kohm", "k\u03A9", 1e3},         {"Mohm", "M\u03A9", 1e6},
      {"mohm", "m\u03A9", 1e-3},     {"uF", "\u00B5F", 1e-6},          {"uA", "\u00B5A", 1e-6},
      {"umol/L", "\u00B5mol/L", 1e-3}, {"ug", "\u00B5g", 1e-9},        {"degC", "\u00B0C", 1},
      {"deg", "\u00B0", 1},          {"m/s2", "m/s\u00B2", 1},        {"m.s-2", "m.s\u207B\u00B2", 1},
      {"m s^-2", "m.s\u207B\u00B2", 1}, {"m s-2", "m.s\u207B\u00B2", 1}, {"kg m^-3", "kg.m\u207B\u00B3", 1},
  };
  const auto memeUnite = [](const Tunite& lue, const std::string& montree, double coeffSI) {
    Tunite attendue;
    attendue.setNomUnite(montree);
    std::string r;
    if (!lue.Correct) r += " non lue";
    if (lue.nomUnite() != attendue.nomUnite()) r += " montrée « " + lue.nomUnite() + " » au lieu de « " + attendue.nomUnite() + " »";
    if (!egaux(lue.coeffSI, coeffSI)) r += " facteur " + std::to_string(lue.coeffSI);
    if (lue.Dimension != attendue.Dimension || lue.sansDim != attendue.sansDim || lue.isCelsius != attendue.isCelsius)
      r += " dimension autre";
    return r;
  };
  for (const auto& c : cas) {
    programmeVide();
    Ttableau t;
    t.texte = t.octets = std::string("y (") + c.ecrite + ");n\r\n1,5;1\r\n2,5;2\r\n";
    ASSERT_TRUE(passe(t, Tentree::ouvreCsv)) << c.ecrite << journalHooks().dernier(TJournalHooks::Genre::erreur);
    const int q = IndexNom("y");
    ASSERT_NE(q, GrandeurInconnue) << c.ecrite;
    EXPECT_EQ(memeUnite(*grandeurs[q], c.montree, c.coeffSI), "") << c.ecrite;
  }
  // A table of them by every entry, the same reading.
  const char* texte = "R (kohm);C (uF);a (m s^-2);T (degC)\r\n1,5;2;9,8;20\r\n2,5;4;9,7;21\r\n";
  const struct {
    const char* nom;
    const char* montree;
    double coeffSI;
  } colonnes[] = {{"R", "k\u03A9", 1e3}, {"C", "\u00B5F", 1e-6}, {"a", "m.s\u207B\u00B2", 1}, {"T", "\u00B0C", 1}};
  for (const Tentree e : toutes) {
    programmeVide();
    Ttableau t;
    t.texte = t.octets = texte;
    ASSERT_TRUE(passe(t, e)) << nomEntree(e) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    EXPECT_TRUE(questions.empty()) << nomEntree(e);
    for (const auto& c : colonnes) {
      const int q = IndexNom(c.nom);
      ASSERT_NE(q, GrandeurInconnue) << nomEntree(e) << " : " << c.nom;
      EXPECT_EQ(memeUnite(*grandeurs[q], c.montree, c.coeffSI), "") << nomEntree(e) << " : " << c.nom;
    }
  }
}

}  // namespace
