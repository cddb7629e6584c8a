// Macro commands, the acquisition client's attempts, and the dictionary of
// the column-naming dialog.
#include <sys/stat.h>
#include <unistd.h>

#include "docfiles/aide_echange.h"
#include "docfiles/clientacquisition.h"
#include "docfiles/fusion.h"
#include "docfiles/litkw3.h"
#include "docfiles/macros.h"
#include "docfiles/xmldoc.h"
#include "docfiles/nomscolonnes.h"
#include "document/lexeur.h"
#include "numeric/inimemoire.h"

namespace {

namespace fs = std::filesystem;
using aide::EchangeTest;
using aide::Q;
using aide::val;

// Runs macro lines through ExecuteMacro and compares the answer, OK or an error text, with the
// state of the document afterwards. MacroTest replaces the service that brings a window to the
// front by one that records the request and completes it at once. ClientTest builds on it and
// replaces the transport of ClientAcquisition, so that starts, messages and timer delays are only
// recorded and the test fires the timer itself. The dictionary tests use EchangeTest directly:
// they import a table without headings, then call FormCreate, FormActivate and OKBtnClick in that
// order.
class MacroTest : public EchangeTest {
protected:
  void SetUp() override {
    EchangeTest::SetUp();
    // Installed after the base set-up, so nothing done there can replace it. FinPremierPlan is
    // called from within the service, so the request is over when it returns.
    servicesOuverture().premierPlan = [this](bool graphe) {
      premierPlans.push_back(graphe);
      FinPremierPlan();
    };
  }
  std::vector<bool> premierPlans;
};

TEST_F(MacroTest, Decoupage) {
  // The argument runs from the first opening parenthesis to the last closing one, so /a/(x).kw3
  // keeps its own pair. In X)( the closing one comes before the opening one, and the whole line
  // stays the command.
  const struct {
    const char* ligne;
    const char* commande;
    const char* argument;
  } cas[] = {
      {"FILE|LOAD(/a/b.kw3)", "FILE|LOAD", "/a/b.kw3"},
      {"FILE|LOAD(/a/(x).kw3)", "FILE|LOAD", "/a/(x).kw3"},
      {"CLIP|LOAD", "CLIP|LOAD", ""},
      {"X)(", "X)(", ""},
  };
  for (const auto& c : cas) {
    const TmacroDecoupee m = DecoupeMacro(c.ligne);
    EXPECT_EQ(m.commande, c.commande) << c.ligne;
    EXPECT_EQ(m.argument, c.argument) << c.ligne;
  }
}

TEST_F(MacroTest, NomsDeFichiers) {
  aide::ecrit(chemin("essai.KW3"), "x");
  aide::ecrit(chemin("autre.kw3"), "x");
  // These extensions are accepted whatever their case and the name is returned as written, though
  // none of the three files was created.
  EXPECT_EQ(FichierMacro(chemin("a.KVD")), chemin("a.KVD"));
  EXPECT_EQ(FichierMacro(chemin("a.Csv")), chemin("a.Csv"));
  EXPECT_EQ(FichierMacro(chemin("a.kxml")), chemin("a.kxml"));
  EXPECT_EQ(FichierMacro(chemin("autre.dat")), chemin("autre.kw3"));
  EXPECT_EQ(FichierMacro(chemin("essai.dat")), chemin("essai.KW3"));  // the extension alone differs in case
  EXPECT_EQ(FichierMacro(chemin("rien")), chemin("rien.kw3"));
  EXPECT_EQ(FichierMacro(""), "");
}

TEST_F(MacroTest, FileLoadUneFoisEtFichierDEchange) {
  documentType();
  const std::string doc = chemin("essai.kw3");
  EcritDocument(doc);
  // The document is emptied so that the two pages seen below can only come from the file.
  RazDocument();
  EXPECT_EQ(ExecuteMacro("file|load(" + doc + ")"), "OK");
  EXPECT_EQ(nomFichierDocument, doc);
  EXPECT_EQ(NbrePages, 2);
  // A change made in memory only: a second read of the file would wipe it out.
  pages[1]->CommentaireP = "changé";
  EXPECT_EQ(ExecuteMacro("FILE|LOAD(" + doc + ")"), "OK");  // already open: only to the front
  EXPECT_EQ(pages[1]->CommentaireP, "changé");
  EXPECT_EQ(premierPlans, (std::vector<bool>{true, true}));

  const std::string echange = chemin("korvanel.txt");
  aide::ecrit(echange, "t\tx\n0\t1\n1\t2\n");
  EXPECT_EQ(ExecuteMacro("FILE|LOAD(" + echange + ")"), "OK");
  EXPECT_EQ(pages[1]->nmes(), 2);
  aide::ecrit(echange, "t\tx\n0\t1\n1\t2\n2\t3\n");
  EXPECT_EQ(ExecuteMacro("FILE|LOAD(" + echange + ")"), "OK");  // read again, open or not
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_EQ(ExecuteMacro("FILE|LOAD"), "OK");
  // A relative path is refused, and the answer ends with the path as given.
  EXPECT_EQ(ExecuteMacro("FILE|LOAD(essai.kw3)"), std::string(messageCheminRelatif) + "essai.kw3");
}

TEST_F(MacroTest, FichierAbsentRefuse) {
  documentType();
  const int pagesAvant = NbrePages;
  struct Tcas {
    std::string ligne, fichier;
  };
  // The answer names the file looked for, not the one typed: absent.dat is reported as absent.kw3,
  // while absent.txt keeps its extension.
  for (const Tcas& c : {Tcas{"FILE|LOAD(" + chemin("absent.kw3") + ")", chemin("absent.kw3")},
                        Tcas{"FILE|LOAD(" + chemin("absent.dat") + ")", chemin("absent.kw3")},
                        Tcas{"FILE|ADD(" + chemin("absent.txt") + ")", chemin("absent.txt")}}) {
    SCOPED_TRACE(c.ligne);
    EXPECT_EQ(ExecuteMacro(c.ligne), std::string(messageFichierAbsent) + c.fichier);
    EXPECT_EQ(NbrePages, pagesAvant);  // the open document stays
  }
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);  // no box
}

TEST_F(MacroTest, FileAddDocumentEtTableau) {
  documentType();
  const std::string doc = chemin("essai.kw3");
  EcritDocument(doc);
  // The argument essai.dat designates essai.kw3: appended as a document.
  EXPECT_EQ(ExecuteMacro("FILE|ADD(" + chemin("essai.dat") + ")"), "OK");
  EXPECT_EQ(NbrePages, 4);
  // An XML document goes to the document reader, not to the table import.
  EcritDocumentXML(chemin("essai.kxml"));
  EXPECT_EQ(ExecuteMacro("FILE|ADD(" + chemin("essai.kxml") + ")"), "OK");
  EXPECT_EQ(NbrePages, 8);  // the four pages written
  // Read as a table, the XML prolog could have supplied encoding as a column name.
  EXPECT_EQ(IndexNom("encoding"), GrandeurInconnue);
  aide::ecrit(chemin("t.txt"), "x\ty\n5\t6\n7\t8\n");
  EXPECT_EQ(ExecuteMacro("FILE|ADD(" + chemin("t.txt") + ")"), "OK");
  EXPECT_EQ(NbrePages, 9);
  EXPECT_EQ(pages[9]->nmes(), 2);
  // FILE|LOAD asks for the front with true, FILE|ADD with false.
  EXPECT_EQ(premierPlans.back(), false);
}

// A refused FILE|ADD answers its error and leaves the document as it was;
// what is not a regular file (a FIFO would block, /dev/zero never ends) is
// refused as every other opening refuses it.
TEST_F(MacroTest, FileAddRefuseRepondLErreur) {
  documentType();
  const std::string doc = chemin("essai.kw3");
  EcritDocument(doc);
  const std::string complet = aide::contenu(doc);
  // Only the last 20 bytes are missing, so the reader meets a valid beginning before the damage.
  aide::ecrit(chemin("coupe.kw3"), complet.substr(0, complet.size() - 20));
  const int pagesAvant = NbrePages, grandeursAvant = NbreGrandeurs;
  // Cleared here because building the document may have set it; a refused merge must not set it
  // again.
  ModifFichier = false;
  EXPECT_EQ(ExecuteMacro("FILE|ADD(" + chemin("coupe.kw3") + ")"), messageErreurLectureFichier);
  EXPECT_EQ(NbrePages, pagesAvant);
  EXPECT_EQ(NbreGrandeurs, grandeursAvant);
  EXPECT_FALSE(ModifFichier);
  ASSERT_EQ(::mkfifo(chemin("tube.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", chemin("zero.txt"));
  for (const std::string& nom : {chemin("tube.txt"), chemin("zero.txt")}) {
    EXPECT_EQ(ExecuteMacro("FILE|ADD(" + nom + ")"), std::string(messageFichierNonTrouve) + " : " + nom);
    EXPECT_EQ(NbrePages, pagesAvant);
  }
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);  // no box
}

TEST_F(MacroTest, CommandesDuPressePapier) {
  journalHooks().pressePapier = texte({"t|x", "0|1", "1|2"});
  EXPECT_EQ(ExecuteMacro("CLIP|PLUS"), "OK");  // no page: a new document
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(ModeAcquisition, acqExterne);
  journalHooks().pressePapier = texte({"t|x", "2|3"});
  // The row goes to the end of the existing page: 2 + 1 = 3. The command is recognised whatever
  // its case.
  EXPECT_EQ(ExecuteMacro("Clip|Plus"), "OK");
  EXPECT_EQ(pages[1]->nmes(), 3);
  journalHooks().pressePapier = texte({"t|x", "0|4", "1|5"});
  EXPECT_EQ(ExecuteMacro("CLIP|ADD"), "OK");
  EXPECT_EQ(NbrePages, 2);
  journalHooks().pressePapier = texte({"v|w", "7|1", "8|2"});
  // The two rows of v and w go beside those of page 2, the page just added.
  EXPECT_EQ(ExecuteMacro("CLIP|ADDCOL"), "OK");
  ASSERT_TRUE(Q("v"));
  EXPECT_DOUBLE_EQ(val(2, "v", 1), 8);
  journalHooks().pressePapier = texte({"a|b", "0|1", "1|2"});
  EXPECT_EQ(ExecuteMacro("CLIP|LOAD"), "OK");
  EXPECT_TRUE(Q("a"));
  EXPECT_FALSE(Q("t"));
}

TEST_F(MacroTest, InconnueGrilleEtFocus) {
  EXPECT_EQ(ExecuteMacro("PRINT(x)"), "Fonction inconnue : PRINT(x)");
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);  // no box
  // The values grid is reached through the copieGrilleValeurs hook; until one is set the command
  // answers an error.
  EXPECT_EQ(ExecuteMacro("GET|GRID"), messageGrilleAbsente);
  copieGrilleValeurs = [] { return true; };
  EXPECT_EQ(ExecuteMacro("GET|GRID"), "OK");
  EXPECT_TRUE(premierPlans.empty());

  const std::string prog = chemin("PROG");
  aide::ecrit(prog, "#!/bin/sh\n");
  fs::permissions(prog, fs::perms::owner_all);
  for (int k = 0; k < 14; ++k) {
    const std::string p = chemin("P" + std::to_string(k + 10));
    aide::ecrit(p, "#!/bin/sh\n");
    fs::permissions(p, fs::perms::owner_all);
    // FOCUS finds the calling program's path in the clipboard, ended by a line break. The loop
    // runs from P10 to P23, so P23 is the one that remains.
    journalHooks().pressePapier = p + "\n";
    EXPECT_EQ(ExecuteMacro("FOCUS"), "OK");
  }
  // A program that names itself becomes the document's, never one of the
  // user's list (which only the options dialog fills).
  EXPECT_TRUE(ListeAcquisition.empty());
  EXPECT_EQ(ProgrammeAcquisition, chemin("P23"));
  journalHooks().pressePapier = prog + "\n";
  EXPECT_EQ(ExecuteMacro("FOCUS"), "OK");
  EXPECT_EQ(ProgrammeAcquisition, prog);
}

TEST_F(MacroTest, UneCommandeALaFois) {
  // The hook runs while GET|GRID is still being executed, so the inner command must be refused.
  // Its comparison becomes the hook's result, and the OK below therefore proves the refusal.
  copieGrilleValeurs = [] { return ExecuteMacro("CLIP|LOAD") == messageMacroOccupe; };
  EXPECT_EQ(ExecuteMacro("GET|GRID"), "OK");
  // A calculation in progress holds macros off in the same way. The counter outlives the test and
  // must be put back.
  ++calculsEnCours;
  EXPECT_EQ(ExecuteMacro("CLIP|LOAD"), messageMacroOccupe);
  --calculsEnCours;
}

// ---- Acquisition client ---------------------------------------------------------------

class ClientTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    programme = chemin("Prog.exe");
    aide::ecrit(programme, "#!/bin/sh\n");
    fs::permissions(programme, fs::perms::owner_all);
    auto& t = ClientAcquisition.transport;
    // The service is asked for by the program's file name without its extension, Prog for
    // Prog.exe, and answers only if the test sets actif.
    t.repond = [this](const std::string& s) { return actif && s == "Prog"; };
    t.envoie = [this](const std::string& s, const std::string& m) {
      envois.push_back(s + ":" + m);
      return repondra;
    };
    t.demarre = [this](const std::string& p, const std::string& d) {
      demarrages.push_back(p + "|" + d);
      return true;
    };
    t.minuterie = [this](int ms) { minuteries.push_back(ms); };
  }
  std::string programme;
  bool actif = false, repondra = true;
  std::vector<std::string> envois, demarrages;
  std::vector<int> minuteries;
};

TEST_F(ClientTest, ProgrammeInconnu) {
  FocusAcquisition();
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message), messageProgrammeInconnu);
  EXPECT_TRUE(minuteries.empty());
}

TEST_F(ClientTest, ProgrammeActif) {
  ProgrammeAcquisition = programme;
  actif = true;
  FocusAcquisition();
  EXPECT_TRUE(demarrages.empty());
  // A program already running is not started and gets the short delay, 1000 instead of the 5000 of
  // a fresh start.
  EXPECT_EQ(minuteries, std::vector<int>{1000});
  ClientAcquisition.TimerOpenDDETimer();
  EXPECT_EQ(envois, std::vector<std::string>{"Prog:Focus"});
  EXPECT_EQ(ClientAcquisition.etat(), TclientAcquisition::Tetat::inactif);
}

TEST_F(ClientTest, ProgrammeDemarreMuet) {
  ProgrammeAcquisition = programme;
  repondra = false;
  FocusAcquisition();
  EXPECT_EQ(demarrages, std::vector<std::string>{programme + "|" + dossier.string()});
  ClientAcquisition.TimerOpenDDETimer();
  EXPECT_EQ(ClientAcquisition.etat(), TclientAcquisition::Tetat::attenteSecond);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::message), 0u);
  ClientAcquisition.TimerOpenDDETimer();
  EXPECT_EQ(envois.size(), 2u);
  // The start sets 5000, the first tick sets 0, the failed message sets 5000 again for one more
  // attempt, and the second tick sets 0. Only after this second failure is the user told.
  EXPECT_EQ(minuteries, (std::vector<int>{5000, 0, 5000, 0}));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message), "Impossible de dialoguer (DDE) avec Prog");
}

// ---- Column-naming dictionary ---------------------------------------------------------

TEST_F(EchangeTest, DictionnaireDesNoms) {
  const std::string ini = chemin("Korvanel.ini");
  // There is no heading row, so the columns are named var1 and var2.
  ASSERT_TRUE(importe({"1|2", "3|4"}));
  TdictionnaireNoms d;
  d.FormCreate(ini);
  d.FormActivate();
  ASSERT_EQ(d.grille.size(), 2u);
  EXPECT_EQ(d.grille[0].nom, "var1");
  EXPECT_TRUE(d.significationEditable);
  int refus = 0;
  // Each row gives meaning, name and unit. Blanks are taken out of the name: U 1 becomes U1.
  ASSERT_TRUE(d.OKBtnClick({{"", "t", "s"}, {"tension", "U 1", "\u00B0C"}}, true, refus));
  EXPECT_EQ(Q("U1")->nomUnite(), "\u00B0C");  // only the blanks leave a unit
  EXPECT_TRUE(DataTrie);
  TiniMemoire f;
  ASSERT_TRUE(f.Charge(ini));
  // The dictionary is keyed by the column's default name, var1, and not by the new one, since the
  // default name is what a later table without headings will show.
  EXPECT_EQ(f.ReadString("NomMeteo", "var1", ""), "t");
  EXPECT_EQ(f.ReadString("UniteMeteo", "var1", ""), "s");
  EXPECT_EQ(f.ReadString("NomMeteo", "var2", ""), "U1");

  // The next table without headings is named from the dictionary.
  ASSERT_TRUE(importe({"5|6", "7|8"}));
  TdictionnaireNoms e;
  e.FormCreate(ini);
  e.FormActivate();
  EXPECT_TRUE(Q("t"));
  EXPECT_EQ(Q("U1")->fonct.expression, "tension");
  EXPECT_EQ(e.grille[1].unite, "\u00B0C");

  // A refused name keeps the dialog open with the compiler's message.
  EXPECT_FALSE(e.OKBtnClick({{"", "2t", ""}, {"", "U", ""}}, false, refus));
  EXPECT_EQ(refus, 0);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Un nom doit commencer par une lettre");
}

TEST_F(EchangeTest, DictionnaireNomsEnDoubleRefuses) {
  const std::string ini = chemin("Korvanel.ini");
  // var1 and var3 both ask for t. The first takes it, and the third column keeps its default name
  // because two quantities cannot share one.
  aide::ecrit(ini, "[NomMeteo]\nvar1=t\nvar2=x\nvar3=t\n");
  ASSERT_TRUE(importe({"1|2|3", "3|4|5"}));
  TdictionnaireNoms d;
  d.FormCreate(ini);
  d.FormActivate();
  EXPECT_EQ(grandeurs[0]->nom, "t");
  EXPECT_EQ(grandeurs[2]->nom, "var3");  // a second t is not applied
}

}  // namespace
