// File commands of the main window on documents written by the tests:
// opening by extension, the end of an opening, the save question, saving,
// Save As, merging, the auto-save and the hand-over of a file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>

#include "cheminsessai.h"
#include "docfiles/echange.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "docfiles/aide_fusion_xml.h"
#include "numeric/inimemoire.h"
#include "numeric/enumerations.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/docfiles/";

// The file's bytes, but for the time of the save that an XML document
// holds.
std::string contenuSansDate(const std::string& f) {
  std::string t = aide::contenu(f);
  const auto debut = t.find("<Date>"), fin = t.find("</Date>");
  if (debut != std::string::npos && fin != std::string::npos && fin > debut) t.erase(debut, fin - debut);
  return t;
}

class Fichiers : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("shell");
    FichierIniUtilisateur = chemin("Korvanel.ini");
    FichierIniGeneral = chemin("absent/Korvanel.ini");
    FixeNomsFichiersTemporaires();
    fs::copy_file(donnees + "mesures.kw3", chemin("mesures.kw3"));
  }
  void TearDown() override {
    std::error_code e;
    if (!nomFichierAutoSauvegarde.empty()) fs::remove(nomFichierAutoSauvegarde, e);
    fs::permissions(dossier, fs::perms::owner_all, e);
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  std::string derniereErreur() const { return journalHooks().dernier(TJournalHooks::Genre::erreur); }
  std::size_t erreurs() const { return journalHooks().compte(TJournalHooks::Genre::erreur); }
  // Opens mesures.kw3 and marks it modified.
  void ouvreModifie() {
    ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false)) << derniereErreur();
    ModifFichier = true;
  }

  fs::path dossier;
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
};

}  // namespace

TEST_F(Fichiers, OuvertureDUnDocument) {
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), true)) << derniereErreur();
  EXPECT_GT(NbrePages, 0);
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(nomFichierDocument, chemin("mesures.kw3"));
  EXPECT_EQ(ui.caption, "Korvanel Windows [" + chemin("mesures.kw3") + "]");
  EXPECT_EQ(commandes.mru.entrees[0], chemin("mesures.kw3"));
  EXPECT_FALSE(ModifFichier);
  EXPECT_EQ(ui.codes, std::vector<int>{MajFichier});
  EXPECT_EQ(ui.nouveaux, 1);
  for (int p = 1; p <= NbrePages; ++p) EXPECT_EQ(pages[p]->NbrePointsSauves, pages[p]->nmes());
}

// A document of more than 32 pages: the first 32 are read and the user is
// told of the others (a later save would lose them).
TEST_F(Fichiers, PagesAuDelaDe32Dites) {
  const std::string complet = aide::contenu(chemin("mesures.kw3"));
  const std::size_t premiere = complet.find("\xA3" "1 PAGE COMMENT");
  ASSERT_NE(premiere, std::string::npos);
  std::string gros = complet.substr(0, premiere);
  for (int k = 0; k < 17; ++k) gros += complet.substr(premiere);  // 34 pages
  aide::ecrit(chemin("gros.kw3"), gros);
  journalHooks().entrees.clear();
  ASSERT_TRUE(commandes.LitFichier(chemin("gros.kw3"), false)) << derniereErreur();
  EXPECT_EQ(NbrePages, 32);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message), "Pages au-delà de 32 ignorées");
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::message), 1u);
}

TEST_F(Fichiers, NomSansExtensionEnToutesCasses) {
  fs::rename(chemin("mesures.kw3"), chemin("mesures.KW3"));
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures"), true)) << derniereErreur();
  EXPECT_EQ(nomFichierDocument, chemin("mesures.KW3"));
}

TEST_F(Fichiers, EchecsDOuvertureGardentLeDocument) {
  aide::ecrit(chemin("abime.kw3"), "PALOMIDE KORVANEL WINDOWS 1.0\r\n\xA3" "99 GRANDEURS\r\nx\r\n");
  aide::ecrit(chemin("x.lab"), "rien");
  aide::ecrit(chemin("x.wav"), "rien");
  aide::ecrit(chemin("x.png"), "rien");
  aide::ecrit(chemin("x.avi"), "rien");
  aide::ecrit(chemin("faux.kxml"), "<pas du xml");
  // 10 kB of bytes 1 to 255, no NUL: a binary file, not a table of 0 points.
  std::string octets;
  for (int i = 0; i < 10240; ++i) octets += static_cast<char>(1 + (i * 97 + i / 255) % 255);
  aide::ecrit(chemin("binaire.txt"), octets);
  struct Cas {
    std::string nom;
    std::string message;  // "" : any reader message
  };
  const Cas cas[] = {
      {chemin("absent.kw3"), "Fichier non trouvé : " + chemin("absent.kw3")},
      {chemin("x.wav"), "Format fichier incorrect"},  // sound files: no sound window headless
      {chemin("x.png"), "Format fichier incorrect"},  // pictures: no light-intensity window headless
      {chemin("x.avi"), "Format fichier incorrect"},  // videos: no video window headless
      {chemin("x.lab"), ""},                           // the LAB reader's own message
      {chemin("abime.kw3"), ""},
      {chemin("faux.kxml"), ""},
      {chemin("binaire.txt"), "Ce fichier n'est pas un tableau de texte (contenu binaire)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ouvreModifie();
    const int pagesAvant = NbrePages;
    const std::size_t avant = erreurs();
    EXPECT_FALSE(commandes.LitFichier(c.nom, false));
    ASSERT_EQ(erreurs(), avant + 1);
    if (!c.message.empty()) {
      EXPECT_EQ(derniereErreur(), c.message);
    }
    EXPECT_FALSE(derniereErreur().empty());
    EXPECT_EQ(NbrePages, pagesAvant);
    EXPECT_EQ(nomFichierDocument, chemin("mesures.kw3"));
    EXPECT_TRUE(ModifFichier);
    EXPECT_NE(commandes.mru.entrees[0], c.nom);
  }
}

TEST_F(Fichiers, OuiPuisEnregistrerSousAnnuleGardeLeDocument) {
  ouvreModifie();
  nomFichierDocument.clear();
  ui.reponse = TreponseSauve::oui;
  ui.sauveNom = false;  // the Save As dialog is cancelled
  EXPECT_FALSE(commandes.VerifSauve());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], "Sauvegarde des données");
  EXPECT_GT(NbrePages, 0);
  EXPECT_TRUE(ModifFichier);
}

TEST_F(Fichiers, OuiPuisEcritureImpossibleGardeLeDocument) {
  ouvreModifie();
  // A folder that is a file: no write can succeed, not even as root.
  nomFichierDocument = chemin("mesures.kw3") + "/doc.kw3";
  ui.reponse = TreponseSauve::oui;
  EXPECT_FALSE(commandes.VerifSauve());
  EXPECT_EQ(ui.questions.back(), "Sauvegarde des modifications de doc.kw3");
  EXPECT_EQ(derniereErreur(), "Erreur d'écriture du fichier");
  EXPECT_TRUE(ModifFichier);
  EXPECT_GT(NbrePages, 0);
}

TEST_F(Fichiers, ReponsesALaQuestion) {
  struct Cas {
    TreponseSauve reponse;
    bool suite, vide;
  };
  const Cas cas[] = {{TreponseSauve::annuler, false, false},
                     {TreponseSauve::non, true, true},
                     {TreponseSauve::oui, true, true}};
  for (const Cas& c : cas) {
    ouvreModifie();
    ui.reponse = c.reponse;
    EXPECT_EQ(commandes.VerifSauve(), c.suite);
    EXPECT_EQ(NbrePages == 0, c.vide);
  }
  // Unmodified: no question.
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false));
  const std::size_t questions = ui.questions.size();
  EXPECT_TRUE(commandes.VerifSauve());
  EXPECT_EQ(ui.questions.size(), questions);
}

TEST_F(Fichiers, EnregistrerSousPrendLeNomEcrit) {
  ouvreModifie();
  ASSERT_TRUE(commandes.SauveSous(chemin("essai.dat"), 1));
  EXPECT_TRUE(fs::exists(chemin("essai.kw3")));
  EXPECT_FALSE(fs::exists(chemin("essai.dat")));
  EXPECT_EQ(nomFichierDocument, chemin("essai.kw3"));
  EXPECT_EQ(commandes.mru.entrees[0], chemin("essai.kw3"));
  EXPECT_EQ(ui.caption, "Korvanel Windows [" + chemin("essai.kw3") + "]");
  EXPECT_FALSE(ModifFichier);
  // A typed extension that matches the filter in any case is kept.
  ASSERT_TRUE(commandes.SauveSous(chemin("Autre.KW3"), 1));
  EXPECT_EQ(nomFichierDocument, chemin("Autre.KW3"));
  // The XML document takes its name too: a later Save writes it again.
  ModifFichier = true;
  ASSERT_TRUE(commandes.SauveSous(chemin("copie"), 4));
  EXPECT_TRUE(fs::exists(chemin("copie.kxml")));
  EXPECT_EQ(nomFichierDocument, chemin("copie.kxml"));
  EXPECT_EQ(ui.caption, "Korvanel Windows [" + chemin("copie.kxml") + "]");
  EXPECT_FALSE(ModifFichier);
  ModifFichier = true;
  ASSERT_TRUE(commandes.FileSaveItemClick());
  EXPECT_FALSE(ModifFichier);
  EXPECT_FALSE(fs::exists(chemin("copie.kw3")));
  // The typed extension of another filter decides the format.
  ASSERT_TRUE(commandes.SauveSous(chemin("cours.kw3"), 4));
  EXPECT_EQ(aide::contenu(chemin("cours.kw3")).substr(0, 5), aide::contenu(chemin("essai.kw3")).substr(0, 5));
  EXPECT_FALSE(fs::exists(chemin("cours.kxml")));
  EXPECT_EQ(commandes.filtreSauvegarde, 1);
}

// Save and Save As leave the document alike: named after the file written,
// unmodified, first of the recent files, in the caption; a failed write
// changes none of these.
TEST_F(Fichiers, EnregistrerEtEnregistrerSousNommentLeDocument) {
  const std::string bloque = chemin("mesures.kw3") + "/doc.kw3";  // a folder that is a file
  for (bool sous : {false, true}) {
    ouvreModifie();
    commandes.mru.AjouteMru(chemin("ailleurs.kw3"));
    const std::string attendu = chemin(sous ? "autre.kw3" : "mesures.kw3");
    ASSERT_TRUE(sous ? commandes.SauveSous(attendu, 1) : commandes.FileSaveItemClick()) << derniereErreur();
    EXPECT_EQ(nomFichierDocument, attendu);
    EXPECT_FALSE(ModifFichier);
    ASSERT_FALSE(commandes.mru.entrees.empty());
    EXPECT_EQ(commandes.mru.entrees[0], attendu);
    EXPECT_EQ(ui.caption, "Korvanel Windows [" + attendu + "]");
    ModifFichier = true;
    if (sous) {
      EXPECT_FALSE(commandes.SauveSous(bloque, 1));
    } else {
      nomFichierDocument = bloque;
      EXPECT_FALSE(commandes.FileSaveItemClick());
      nomFichierDocument = attendu;
    }
    EXPECT_EQ(nomFichierDocument, attendu);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(commandes.mru.entrees[0], attendu);
    EXPECT_EQ(ui.caption, "Korvanel Windows [" + attendu + "]");
  }
}

// A document opened from a table is saved as a Korvanel document beside
// it, under the table's name: a document already there (another lesson)
// is replaced only when the user says so, by Save or by the save question
// of another way; refused, the Save As dialog is offered and nothing is
// written. Once the document has that name, Save asks no more.
TEST_F(Fichiers, EnregistrerUneTableNeRemplacePasUnDocumentSansDemander) {
  for (const char* table : {"lecon.txt", "lecon.csv"})
    for (bool parQuestion : {false, true})
      for (int voisin : {0, 1, 2}) {  // none, one replaced, one kept
        SCOPED_TRACE(std::string(table) + (parQuestion ? " question" : " Enregistrer") + " voisin " +
                     std::to_string(voisin));
        const std::string kw3 = chemin("lecon.kw3");
        std::error_code e;
        fs::remove(kw3, e);
        aide::ecrit(chemin(table), std::string(table).ends_with(".csv") ? "t;x\n0;1\n1;3\n2;5\n"
                                                                         : "t\tx\n0\t1\n1\t3\n2\t5\n");
        if (voisin > 0) fs::copy_file(chemin("mesures.kw3"), kw3);
        const std::string avant = voisin > 0 ? aide::contenu(kw3) : std::string();
        ASSERT_TRUE(commandes.LitFichier(chemin(table), false)) << derniereErreur();
        ModifFichier = true;
        journalHooks().entrees.clear();
        journalHooks().reponseConfirmation = voisin != 2;
        ui.sauveNom = false;  // the Save As dialog, if offered, cancelled
        ui.reponse = TreponseSauve::oui;
        const bool ecrit = parQuestion ? commandes.VerifSauve(false) : commandes.FileSaveItemClick();
        journalHooks().reponseConfirmation = true;
        const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
        if (voisin == 0) {
          EXPECT_TRUE(ecrit);
          EXPECT_EQ(questions, 0u);
        } else {
          EXPECT_EQ(questions, 1u);
          EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
                    std::string("lecon.kw3") + messageRemplacer);
        }
        if (voisin == 2) {
          EXPECT_FALSE(ecrit);
          EXPECT_EQ(aide::contenu(kw3), avant);
          EXPECT_TRUE(ModifFichier);
          EXPECT_EQ(nomFichierDocument, chemin(table));
          continue;
        }
        EXPECT_TRUE(ecrit);
        EXPECT_NE(aide::contenu(kw3), avant);
        EXPECT_EQ(nomFichierDocument, kw3);
        EXPECT_FALSE(ModifFichier);
        ModifFichier = true;
        ASSERT_TRUE(commandes.FileSaveItemClick());
        EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), questions);
      }
}

TEST_F(Fichiers, EnregistrerSousEcritCeQueDitLeFiltre) {
  ouvreModifie();
  const std::string nomDocument = nomFichierDocument;
  // name typed, filter, file written, first line of it
  struct Cas {
    std::string tape;
    int filtre;
    std::string ecrit;
    std::string entete;
  };
  const Cas cas[] = {
      {"essai.csv", 3, "essai.csv", "x,y,T,z\n"},
      {"essai2", 3, "essai2.csv", "x,y,T,z\n"},
      {"essai3.CSV", 3, "essai3.CSV", "x,y,T,z\n"},
      {"tab.dat", 2, "tab.txt", "x\ty\tT\tz\r\n"},
      {"tab3.csv", 2, "tab3.csv", "x,y,T,z\n"},
      {"tab2", 2, "tab2.txt", "x\ty\tT\tz\r\n"},
  };
  separateurDecimal = '.';
  for (const Cas& c : cas) {
    ASSERT_TRUE(commandes.SauveSous(chemin(c.tape), c.filtre)) << c.tape << " " << derniereErreur();
    ASSERT_TRUE(fs::exists(chemin(c.ecrit))) << c.ecrit;
    EXPECT_EQ(aide::contenu(chemin(c.ecrit)).substr(0, c.entete.size()), c.entete) << c.ecrit;
    EXPECT_EQ(commandes.filtreSauvegarde, FiltreSelonExtension(c.ecrit));
  }
  // No document was written beside the tables; the document keeps its name
  // and its flag.
  EXPECT_FALSE(fs::exists(chemin("essai.kw3")));
  EXPECT_FALSE(fs::exists(chemin("essai2.kw3")));
  EXPECT_EQ(nomFichierDocument, nomDocument);
  EXPECT_TRUE(ModifFichier);
  // The Python filter writes the page as a module beside, under its extension.
  EXPECT_TRUE(commandes.SauveSous(chemin("module"), 5));
  ASSERT_TRUE(fs::exists(chemin("module.py")));
  EXPECT_EQ(aide::contenu(chemin("module.py")).substr(0, 22), "#!/usr/bin/env python3");
  EXPECT_EQ(nomFichierDocument, nomDocument);
  EXPECT_TRUE(ModifFichier);
  // The dialog is offered the last filter chosen.
  ui.sauveNom = true;
  ui.nomChoisi = chemin("dialogue.csv");
  ui.filtreChoisi = 3;
  commandes.filtreSauvegarde = 2;
  ASSERT_TRUE(commandes.FileSaveAsItemClick());
  EXPECT_TRUE(fs::exists(chemin("dialogue.csv")));
}

// Save As of every kind under names of every legal length (a name may
// have 255 bytes), in one-, two- and four-byte characters: each file is
// written, byte for byte what the same save writes under a short name, and
// nothing else is left in the folder.
TEST_F(Fichiers, EnregistrerSousNomsLongs) {
  ouvreModifie();
  separateurDecimal = '.';
  const fs::path longs = dossier / "longs";
  fs::create_directories(longs);
  for (int filtre = 1; filtre <= 5; ++filtre) {
    const std::string extension = NomSelonFiltre("a", filtre).substr(1);
    ASSERT_TRUE(commandes.SauveSous(chemin("court"), filtre)) << derniereErreur();
    const std::string attendu = contenuSansDate(chemin("court" + extension));
    ASSERT_FALSE(attendu.empty());
    for (const std::string motif : {"a", "é", "😀"})
      for (const std::size_t taille : {std::size_t{0}, std::size_t{245}, std::size_t{250}, std::size_t{255}}) {
        std::string nom = motif;
        if (taille > 0) {
          nom.clear();
          while (nom.size() + motif.size() + extension.size() <= taille) nom += motif;
          while (nom.size() + extension.size() < taille) nom += 'a';
        }
        const std::string ecrit = nom + extension;
        SCOPED_TRACE(extension + " " + std::to_string(ecrit.size()) + " octets " + motif);
        journalHooks().entrees.clear();
        ASSERT_TRUE(commandes.SauveSous((longs / nom).string(), filtre)) << derniereErreur();
        EXPECT_EQ(erreurs(), 0u) << derniereErreur();
        EXPECT_EQ(contenuSansDate((longs / ecrit).string()), attendu);
        std::vector<std::string> presents;
        for (auto& e : fs::directory_iterator(longs)) presents.push_back(e.path().filename().string());
        EXPECT_EQ(presents, std::vector<std::string>{ecrit});
        fs::remove(longs / ecrit);
      }
  }
}

// Save As of every kind to a name that is a symbolic link writes where the
// link leads and the link stays: a link to a file there, a chain of two
// links (relative, then absolute) to another folder, a link whose target is
// not there yet. The target holds what a save under a plain name writes, and
// no temporary file is left.
TEST_F(Fichiers, EnregistrerSousParUnLien) {
  ouvreModifie();
  const auto entrees = [](const fs::path& d) {
    std::vector<std::string> e;
    for (auto& x : fs::directory_iterator(d)) e.push_back(x.path().filename().string());
    std::sort(e.begin(), e.end());
    return e;
  };
  separateurDecimal = '.';
  const fs::path liens = dossier / "liens", ailleurs = dossier / "ailleurs";
  for (int filtre = 1; filtre <= 5; ++filtre) {
    const std::string extension = NomSelonFiltre("a", filtre).substr(1);
    ASSERT_TRUE(commandes.SauveSous(chemin("court"), filtre)) << derniereErreur();
    const std::string attendu = contenuSansDate(chemin("court" + extension));
    ASSERT_FALSE(attendu.empty());
    for (const char* forme : {"lien", "chaine", "cible absente"}) {
      SCOPED_TRACE(extension + " " + forme);
      fs::remove_all(liens);
      fs::remove_all(ailleurs);
      fs::create_directories(liens);
      fs::create_directories(ailleurs);
      const std::string lien = "doc" + extension, cible = "vrai" + extension;
      const std::string forme_ = forme;
      if (forme_ != "cible absente") aide::ecrit((ailleurs / cible).string(), "ancien contenu");
      if (forme_ == "chaine") {
        fs::create_symlink("relais" + extension, liens / lien);
        fs::create_symlink(ailleurs / cible, liens / ("relais" + extension));
      } else {
        fs::create_symlink(ailleurs / cible, liens / lien);
      }
      journalHooks().entrees.clear();
      ASSERT_TRUE(commandes.SauveSous((liens / lien).string(), filtre)) << derniereErreur();
      EXPECT_EQ(erreurs(), 0u) << derniereErreur();
      EXPECT_TRUE(fs::is_symlink(liens / lien));
      if (forme_ == "chaine") {
        EXPECT_TRUE(fs::is_symlink(liens / ("relais" + extension)));
      }
      EXPECT_EQ(contenuSansDate((ailleurs / cible).string()), attendu);
      EXPECT_EQ(entrees(ailleurs), std::vector<std::string>{cible});
      EXPECT_EQ(entrees(liens).size(), forme_ == "chaine" ? 2u : 1u);
    }
  }
}

TEST(NomSelonFiltre, ExtensionDuFiltre) {
  struct Cas {
    const char* nom;
    int filtre;
    const char* attendu;
  };
  const Cas cas[] = {{"/d/a.csv", 1, "/d/a.kw3"},  {"/d/a", 2, "/d/a.txt"},     {"/d/a.TXT", 2, "/d/a.TXT"},
                     {"/d/a.kw3", 3, "/d/a.csv"},  {"/d/a.b/c", 4, "/d/a.b/c.kxml"}, {"/d/a.kxml", 4, "/d/a.kxml"},
                     {"/d/a.txt", 5, "/d/a.py"}};
  for (const Cas& c : cas) EXPECT_EQ(NomSelonFiltre(c.nom, c.filtre), c.attendu) << c.nom;
}

TEST_F(Fichiers, EnregistrerUnDocumentLuEnXml) {
  ouvreModifie();
  ASSERT_TRUE(commandes.SauveSous(chemin("doc.kxml"), 4));
  ASSERT_TRUE(commandes.LitFichier(chemin("doc.kxml"), false)) << derniereErreur();
  ModifFichier = true;
  ASSERT_TRUE(commandes.FileSaveItemClick());
  EXPECT_EQ(nomFichierDocument, chemin("doc.kxml"));
  EXPECT_FALSE(fs::exists(chemin("doc.kw3")));
}

TEST_F(Fichiers, SauvegardeAutoGardeLIndicateurDeModification) {
  ouvreModifie();
  commandes.SauveEtatCourant();
  EXPECT_TRUE(fs::exists(nomFichierAutoSauvegarde));
  EXPECT_TRUE(ModifFichier);
  EXPECT_EQ(nomFichierDocument, chemin("mesures.kw3"));
  fs::remove(nomFichierAutoSauvegarde);
  lectureFichier = true;
  commandes.SauveEtatCourant();
  EXPECT_FALSE(fs::exists(nomFichierAutoSauvegarde));
  lectureFichier = false;
  reglages.SauvegardeActive = false;
  commandes.SauveEtatCourant();
  EXPECT_FALSE(fs::exists(nomFichierAutoSauvegarde));
}

// A full disk during auto-saves (here a file-size limit, SIGXFSZ ignored as
// the program does): the user is told once, with the reason, and again
// once an auto-save works again; the older auto-save stays whole and the
// saved counts move only with a written one. A later failure is told again.
TEST_F(Fichiers, SauvegardeAutoEnEchecDiteUneFois) {
  ouvreModifie();
  const auto signalAvant = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
  const auto limiteA = [&limite](rlim_t octets) {
    const rlimit r{octets, limite.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &r), 0);
  };
  const auto messages = [] { return journalHooks().compte(TJournalHooks::Genre::message); };
  journalHooks().entrees.clear();
  commandes.SauveEtatCourant();
  ASSERT_EQ(erreurs(), 0u);
  ASSERT_GT(aide::contenu(nomFichierAutoSauvegarde).size(), 512u);
  const std::string echec = std::string(messageSauvegardeAutoImpossible) + " (taille de fichier limitée) : " +
                            nomFichierAutoSauvegarde + "\n" + messageSauvegardeAutoPerdue;
  for (int tour = 1; tour <= 2; ++tour) {
    SCOPED_TRACE(tour);
    const std::string ancienne = aide::contenu(nomFichierAutoSauvegarde);
    const int points = pages[1]->nmes();
    pages[1]->setNmes(points - 1);
    limiteA(512);
    for (int k = 0; k < 3; ++k) commandes.SauveEtatCourant();
    limiteA(limite.rlim_cur);
    EXPECT_EQ(erreurs(), static_cast<std::size_t>(tour));
    EXPECT_EQ(derniereErreur(), echec);
    EXPECT_EQ(messages(), static_cast<std::size_t>(tour - 1));
    EXPECT_EQ(aide::contenu(nomFichierAutoSauvegarde), ancienne);
    EXPECT_EQ(pages[1]->NbrePointsSauves, points);
    for (const auto& e : fs::directory_iterator(fs::path(nomFichierAutoSauvegarde).parent_path()))
      EXPECT_FALSE(NomTemporaireEcriture(e.path().filename().string())) << e.path();
    commandes.SauveEtatCourant();
    commandes.SauveEtatCourant();
    EXPECT_EQ(erreurs(), static_cast<std::size_t>(tour));
    EXPECT_EQ(messages(), static_cast<std::size_t>(tour));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message),
              messageSauvegardeAutoRetablie + nomFichierAutoSauvegarde);
    EXPECT_EQ(pages[1]->NbrePointsSauves, points - 1);
    EXPECT_NE(aide::contenu(nomFichierAutoSauvegarde), ancienne);
    pages[1]->setNmes(points);
    commandes.SauveEtatCourant();
  }
  ::signal(SIGXFSZ, signalAvant);
}

TEST_F(Fichiers, RecuperationSansNomEtModifiee) {
  ouvreModifie();
  commandes.SauveEtatCourant();
  const int pagesSauvees = NbrePages;
  commandes.Recupere();
  EXPECT_EQ(NbrePages, pagesSauvees);
  EXPECT_TRUE(nomFichierDocument.empty());
  EXPECT_TRUE(ModifFichier);
  EXPECT_EQ(ui.caption, "Korvanel Windows");
}

TEST_F(Fichiers, FichierTransmisDejaOuvert) {
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false));
  ModifFichier = true;
  fs::create_symlink(chemin("mesures.kw3"), chemin("lien.kw3"));
  const std::size_t questions = ui.questions.size();
  commandes.OuvreFichierDemande(chemin("lien.kw3"));
  commandes.OuvreFichierDemande((dossier / "." / "mesures.kw3").string());
  EXPECT_EQ(ui.questions.size(), questions);
  EXPECT_EQ(ui.nouveaux, 1);
  // Another case is another file: it is opened (after the question).
  fs::copy_file(chemin("mesures.kw3"), chemin("Mesures.kw3"));
  ui.reponse = TreponseSauve::non;
  commandes.OuvreFichierDemande(chemin("Mesures.kw3"));
  EXPECT_EQ(ui.questions.size(), questions + 1);
  EXPECT_EQ(nomFichierDocument, chemin("Mesures.kw3"));
}

TEST_F(Fichiers, Fusion) {
  ouvreModifie();
  ModifFichier = false;
  const int avant = NbrePages;
  ui.codes.clear();
  aide::ecrit(chemin("x.lab"), "");
  commandes.AjouteFichiers({chemin("mesures"), chemin("x.lab")});
  EXPECT_EQ(NbrePages, 2 * avant);
  EXPECT_EQ(derniereErreur(), "Impossible de fusionner des fichiers LAB");
  EXPECT_TRUE(ModifFichier);
  // Every window told of the pages added (a fitted model fits them).
  EXPECT_EQ(ui.codes, (std::vector<int>{MajFichier, MajAjoutPage}));
  EXPECT_FALSE(ajoutFichier);
}

TEST_F(Fichiers, EntreeRecenteDisparue) {
  commandes.mru.AjouteMru(chemin("parti.kw3"));
  commandes.MruItemClick(0);
  // The file named, not the menu item with its accelerator ("&1 parti.kw3").
  EXPECT_EQ(derniereErreur(), chemin("parti.kw3") + " n'existe plus");
  EXPECT_TRUE(commandes.mru.entrees[0].empty());
}

TEST_F(Fichiers, ImporterTraitementsSansDocument) {
  commandes.ImporteTraitements(chemin("mesures.kw3"));
  EXPECT_GT(NbrePages, 0);
  EXPECT_EQ(nomFichierDocument, chemin("mesures.kw3"));
}

TEST_F(Fichiers, RepertoireTemporaireInaccessible) {
  struct Cas {
    std::string temp;
    bool reponse;
    std::string choisi;
    bool question, aFaireApres;
    std::string tempApres;
  };
  const std::string bon = chemin("");
  const std::string mauvais = chemin("mesures.kw3") + "/";  // a file, not a folder
  const Cas cas[] = {
      {bon, true, "", false, true, bon},
      {mauvais, false, "", true, true, mauvais},
      {mauvais, true, bon, true, false, bon},
  };
  for (const Cas& c : cas) {
    RepertoireTemp = c.temp;
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = c.reponse;
    journalHooks().dossierChoisi = c.choisi;
    bool aFaire = true;
    VerifRepertoireTemporaire(aFaire);
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), c.question ? 1u : 0u);
    if (c.question) {
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
                "Répertoire temporaire inaccessible. Le changer ?");
    }
    EXPECT_EQ(aFaire, c.aFaireApres);
    EXPECT_EQ(RepertoireTemp, c.tempApres);
  }
}

TEST_F(Fichiers, TableTexteOuverteEtFusionnee) {
  aide::ecrit(chemin("table.txt"), "t\tx\n0\t1\n1\t3\n2\t5\n");
  ASSERT_TRUE(commandes.LitFichier(chemin("table.txt"), true)) << derniereErreur();
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_EQ(nomFichierDocument, chemin("table.txt"));
  EXPECT_EQ(ModeAcquisition, acqFichier);
  commandes.AjouteFichiers({chemin("table.txt")});
  EXPECT_EQ(NbrePages, 2);
  // Saving a document read from a table writes a document beside it.
  ASSERT_TRUE(commandes.FileSaveItemClick());
  EXPECT_EQ(nomFichierDocument, chemin("table.kw3"));
  EXPECT_TRUE(fs::exists(chemin("table.kw3")));
}

// A text table is read as UTF-8 when the whole file is valid UTF-8 (with or
// without its mark), else as Windows-1252, by every way in: File > Open of a
// .csv (the header cell kept as the quantity's text) and Fusionner of it,
// File > Open of a .txt, and the clipboard (Unicode text). The units and
// texts are those written in the file; the names are the titles' made
// alphanumeric by every way in (é is no letter of a name).
TEST_F(Fichiers, TablesTexteSelonLeurCodage) {
  struct Cas {
    const char* codage;
    std::string entete;  // UTF-8; written in the row's encoding
    std::vector<std::string> nomsCsv, nomsTexte, unites;
  };
  const std::vector<std::string> unites = {"s", "\u00B5S/cm", "\u00B0"};
  const std::string utf8 = "t (s);k \u03C3 (\u00B5S/cm);a \u03B8 (\u00B0)";
  const Cas cas[] = {
      {"UTF-8", utf8, {"t", "k\u03C3", "a\u03B8"}, {"t", "k\u03C3", "a\u03B8"}, unites},
      {"UTF-8 avec marque", utf8, {"t", "k\u03C3", "a\u03B8"}, {"t", "k\u03C3", "a\u03B8"}, unites},
      {"Windows-1252", "t (s);k\u00E9 (\u00B5S/cm);a (\u00B0)", {"t", "ke", "a"}, {"t", "ke", "a"}, unites},
      {"ASCII", "t (s);x (m);y (V)", {"t", "x", "y"}, {"t", "x", "y"}, {"s", "m", "V"}},
  };
  const std::string corps = "\n0;1.5;2\n1;2.5;3\n2;3.5;4\n";
  auto verifie = [](const Cas& c, const std::vector<std::string>& noms, const std::string& voie) {
    ASSERT_EQ(NbreGrandeurs, static_cast<int>(noms.size())) << c.codage << " " << voie;
    for (std::size_t k = 0; k < noms.size(); ++k) {
      EXPECT_EQ(grandeurs[k]->nom, noms[k]) << c.codage << " " << voie;
      EXPECT_EQ(grandeurs[k]->nomUnite(), c.unites[k]) << c.codage << " " << voie;
    }
  };
  for (const Cas& c : cas) {
    const std::string codage = c.codage;
    std::string texte = c.entete + corps;
    std::string octets = codage == "Windows-1252" ? Utf8VersCp1252(texte) : texte;
    if (codage == "UTF-8 avec marque") octets = "\xEF\xBB\xBF" + octets;
    std::string tab = octets;
    std::replace(tab.begin(), tab.end(), ';', '\t');
    aide::ecrit(chemin("table.csv"), octets);
    aide::ecrit(chemin("table.txt"), tab);
    ASSERT_TRUE(commandes.LitFichier(chemin("table.csv"), true)) << codage << " " << derniereErreur();
    verifie(c, c.nomsCsv, "Ouvrir .csv");
    // The header cells, whole.
    for (std::size_t k = 0, debut = 0; k < c.nomsCsv.size(); ++k) {
      const std::size_t fin = std::min(c.entete.find(';', debut), c.entete.size());
      EXPECT_EQ(grandeurs[k]->fonct.expression, c.entete.substr(debut, fin - debut)) << codage;
      debut = fin + 1;
    }
    const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
    commandes.AjouteFichiers({chemin("table.csv")});
    verifie(c, c.nomsCsv, "Fusionner .csv");
    EXPECT_EQ(NbrePages, 2) << codage;
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), questions) << codage;
    ModifFichier = false;
    ASSERT_TRUE(commandes.LitFichier(chemin("table.txt"), true)) << codage << " " << derniereErreur();
    verifie(c, c.nomsTexte, "Ouvrir .txt");
    if (codage == "Windows-1252") continue;  // the clipboard holds Unicode text
    std::replace(texte.begin(), texte.end(), ';', '\t');
    journalHooks().pressePapier = texte;
    ASSERT_TRUE(FormDDE.ImportePressePapier()) << codage << " " << derniereErreur();
    verifie(c, c.nomsTexte, "presse-papiers");
  }
}

// The File commands follow the formats' table for every row whose reader
// a table can stand for: a table named .M4V opens through the table import
// but merges as a video (no window yet: refused), .H5 merges through the
// table import, .MP4 neither opens nor merges.
TEST_F(Fichiers, OuvertureEtFusionSelonLaTableDesFormats) {
  const std::string table = "t\tx\n0\t1\n1\t3\n";
  struct Cas {
    const char* nom;
    bool ouvre, fusionne;
  };
  const Cas cas[] = {{"a.M4V", true, false}, {"b.m4v", true, false}, {"c.mp4", false, false},
                     {"d.dat", true, true},  {"e.TxT", true, true},  {"f.h5", false, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    aide::ecrit(chemin(c.nom), table);
    EXPECT_EQ(LecteurOuverture(ExtensionMaj(c.nom), false) == Tlecteur::tableur, c.ouvre);
    EXPECT_EQ(LecteurAjout(ExtensionMaj(c.nom)) == Tlecteur::tableur, c.fusionne);
    ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false)) << derniereErreur();
    const int avant = NbrePages;
    EXPECT_EQ(commandes.LitFichier(chemin(c.nom), false), c.ouvre) << derniereErreur();
    ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false)) << derniereErreur();
    EXPECT_EQ(commandes.AjouteFichier(chemin(c.nom)), c.fusionne) << derniereErreur();
    EXPECT_EQ(NbrePages, avant + (c.fusionne ? 1 : 0));
  }
}

// .csv files go to the delimited-table reader, opened and merged; .txt
// files stay with the table import. "xaxis" tells them apart: the
// delimited-table reader names it t. Both read "x en mm" alike.
TEST_F(Fichiers, TableCsvParLeLecteurDeTablesDelimitees) {
  const std::string table = "xaxis;x en mm\n0;1,5\n1;2\n2;2,5\n";
  aide::ecrit(chemin("mesures.csv"), table);
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.csv"), true)) << derniereErreur();
  EXPECT_EQ(nomFichierDocument, chemin("mesures.csv"));
  EXPECT_EQ(ModeAcquisition, acqFichier);
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_NE(IndexNom("t"), GrandeurInconnue);
  ASSERT_NE(IndexNom("x"), GrandeurInconnue);
  EXPECT_EQ(aide::Q("x")->nomUnite(), "mm");
  EXPECT_DOUBLE_EQ(aide::val(1, "x", 0), 1.5);

  // Merged: one page more; a table with more columns than the document
  // leaves none out: a and b under t and x once the user said yes, c and d
  // under new quantities.
  aide::ecrit(chemin("large.csv"), "a;b;c;d\n1;2;3;4\n");
  const std::size_t avant = erreurs();
  commandes.AjouteFichiers({chemin("mesures.csv"), chemin("large.csv")});
  ASSERT_EQ(NbrePages, 3);
  EXPECT_DOUBLE_EQ(aide::val(2, "x", 2), 2.5);
  EXPECT_EQ(erreurs(), avant);
  EXPECT_EQ(NbreVariabExp, 4);
  EXPECT_DOUBLE_EQ(aide::val(3, "d", 0), 4);

  // The same bytes in a .txt file: the table import, which keeps the name
  // xaxis, and reads the unit after "en " as the .csv reader does.
  aide::ecrit(chemin("mesures.txt"), table);
  ASSERT_TRUE(commandes.LitFichier(chemin("mesures.txt"), false)) << derniereErreur();
  EXPECT_EQ(nomFichierDocument, chemin("mesures.txt"));
  EXPECT_NE(IndexNom("xaxis"), GrandeurInconnue);
  ASSERT_NE(IndexNom("x"), GrandeurInconnue);
  EXPECT_EQ(aide::Q("x")->nomUnite(), "mm");
}

TEST_F(Fichiers, NomAvecSautsDeLigneHorsDesReglages) {
  // A document whose name holds line feeds, opened, then the program quits.
  const std::string nom = chemin("a\n[Korvanel]\nMenus=0\n[Fichier]\nb.csv");
  aide::ecrit(nom, "t;x\n0;1\n1;2\n");
  ASSERT_TRUE(commandes.LitFichier(nom, true)) << derniereErreur();
  EXPECT_EQ(nomFichierDocument, nom);
  EXPECT_TRUE(std::none_of(commandes.mru.entrees.begin(), commandes.mru.entrees.end(),
                           [](const std::string& e) { return e.find('\n') != std::string::npos; }));
  ASSERT_TRUE(EcritIniFermeture(commandes.mru.entrees, 1));
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  EXPECT_FALSE(ini.SectionExiste("Korvanel"));
  EXPECT_FALSE(ini.ValueExists("Korvanel", "Menus"));
  EXPECT_EQ(ini.ReadString("Fichier", "MRU0", "<absent>"), "");
}

TEST_F(Fichiers, EchangeDeGroupe) {
  RepertoireGroupe = chemin("groupe");
  fs::create_directories(RepertoireGroupe);
  ouvreModifie();
  const int pagesEnvoyees = NbrePages;
  ASSERT_TRUE(commandes.Envoyer()) << derniereErreur();
  EXPECT_TRUE(fs::exists(chemin("groupe/Korvanel.KW3")));
  // No temporary file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(RepertoireGroupe), fs::directory_iterator()), 1);
  // Written on another system in lower case: still the group document, and
  // sent again over that one.
  fs::rename(chemin("groupe/Korvanel.KW3"), chemin("groupe/korvanel.kw3"));
  EXPECT_EQ(FichierGroupe(), chemin("groupe/korvanel.kw3"));
  ASSERT_TRUE(commandes.Envoyer());
  EXPECT_EQ(std::distance(fs::directory_iterator(RepertoireGroupe), fs::directory_iterator()), 1);
  // "Recevoir" over a modified document asks the save question first.
  ModifFichier = true;
  ui.reponse = TreponseSauve::annuler;
  EXPECT_FALSE(commandes.Recevoir());
  EXPECT_EQ(ui.questions.size(), 1u);
  ui.reponse = TreponseSauve::non;
  ASSERT_TRUE(commandes.Recevoir()) << derniereErreur();
  EXPECT_EQ(NbrePages, pagesEnvoyees);
  EXPECT_EQ(nomFichierDocument, chemin("groupe/korvanel.kw3"));
}

// "Recevoir" takes the group document's own name first, whatever the
// folder's order; a classmate's file under another case is never taken
// silently, and "Envoyer" is not refused because of it.
TEST_F(Fichiers, GroupeNomExactDAbordFichierDAutruiRefuse) {
  if (::geteuid() != 0) GTEST_SKIP() << "un fichier d'un autre utilisateur demande root";
  RepertoireGroupe = chemin("groupe");
  fs::create_directories(RepertoireGroupe);
  const std::string camarade = chemin("groupe/KOrvanel.kw3");
  aide::ecrit(camarade, "PALOMIDE KORVANEL WINDOWS 1.0\r\n");
  ASSERT_EQ(::chown(camarade.c_str(), 4242, 4242), 0);
  ouvreModifie();
  ASSERT_TRUE(commandes.Envoyer()) << derniereErreur();
  EXPECT_EQ(aide::contenu(camarade), "PALOMIDE KORVANEL WINDOWS 1.0\r\n");
  ModifFichier = false;
  ASSERT_TRUE(commandes.Recevoir()) << derniereErreur();
  EXPECT_EQ(nomFichierDocument, chemin("groupe/Korvanel.KW3"));
  // Without the group document, the classmate's file is named and refused.
  fs::remove(chemin("groupe/Korvanel.KW3"));
  const int pagesAvant = NbrePages;
  EXPECT_FALSE(commandes.Recevoir());
  EXPECT_EQ(derniereErreur(), messageGroupeRefuse + camarade);
  EXPECT_EQ(NbrePages, pagesAvant);
  EXPECT_EQ(nomFichierDocument, chemin("groupe/Korvanel.KW3"));
}

TEST_F(Fichiers, DocumentDeGroupeEtrangerOuCoupe) {
  RepertoireGroupe = chemin("groupe");
  fs::create_directories(RepertoireGroupe);
  ouvreModifie();
  ModifFichier = false;
  const int avant = NbrePages;
  const std::string complet = aide::contenu(chemin("mesures.kw3"));
  struct Cas {
    const char* nom;
    std::string octets;
  };
  const Cas cas[] = {
      {"coupé", complet.substr(0, complet.size() / 3)},
      {"étranger", "PK\x03\x04 pas un document"},
  };
  for (const Cas& c : cas) {
    aide::ecrit(chemin("groupe/Korvanel.KW3"), c.octets);
    const std::size_t erreursAvant = erreurs();
    EXPECT_FALSE(commandes.Recevoir()) << c.nom;
    EXPECT_GT(erreurs(), erreursAvant) << c.nom;
    EXPECT_FALSE(derniereErreur().empty());
    // The open document stays whole.
    EXPECT_EQ(NbrePages, avant) << c.nom;
  }
  // No group folder: nothing is sent.
  RepertoireGroupe.clear();
  EXPECT_FALSE(commandes.Envoyer());
}
