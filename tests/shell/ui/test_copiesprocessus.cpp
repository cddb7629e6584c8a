// Copies of the main window run as processes of their own (each with its
// own document), under one user's folders: a document sent by one copy
// through the group folder and received by another running copy; a copy
// killed after an auto-save (a page deleted, a formula compiled), then the
// next start offering and reading back the auto-saved document; the user
// file after OK of the options dialog.
// The test program starts itself again as such a copy ("--copie role"):
// the copy builds the main window as the program does and drives its menu
// commands, then tells what it sees on its standard output.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/instanceunique.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/gardeinstance.h"
#include "numeric/ui/aide_modale.h"
#include "shell/reglages.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The bound of every wait on a copy (a document opened, a line said, the
// copy ended): far above a slow run, with the sanitizers on a loaded
// machine; a wait on a condition costs only the time it takes.
constexpr int DelaiCopie = 180000;

// ---- The copy ------------------------------------------------------------------------------------

void dit(const std::string& ligne) {
  std::cout << ligne << std::endl;
}

template <class T>
T* enfant(QWidget* w, const char* nom) {
  return w->findChild<T*>(QString::fromLatin1(nom));
}

// A formula typed at the end of the Expressions tab and compiled with F2;
// false (said) without a data window.
bool compileFormule(const char* formule) {
  auto* feuillets = FValeurs ? FValeurs->findChild<QTabWidget*>("Feuillets") : nullptr;
  auto* memo = FValeurs ? FValeurs->findChild<QTextEdit*>("Memo") : nullptr;
  if (!feuillets || !memo) {
    dit("pas de fenetre de donnees");
    return false;
  }
  feuillets->setCurrentWidget(FValeurs->findChild<QWidget*>("ExpSheet"));
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  if (!memo->toPlainText().isEmpty()) QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, formule);
  QTest::keyClick(memo, Qt::Key_F2);
  return true;
}

// The calculation sheet replaced by these lines and compiled with F2.
bool remplaceFeuille(const char* lignes) {
  auto* memo = FValeurs ? FValeurs->findChild<QTextEdit*>("Memo") : nullptr;
  if (!memo) {
    dit("pas de fenetre de donnees");
    return false;
  }
  FValeurs->findChild<QTabWidget*>("Feuillets")->setCurrentWidget(FValeurs->findChild<QWidget*>("ExpSheet"));
  memo->setFocus();
  memo->selectAll();
  const QStringList l = QString::fromUtf8(lignes).split('\n');
  for (qsizetype i = 0; i < l.size(); ++i) {
    if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, l[i]);
  }
  QTest::keyClick(memo, Qt::Key_F2);
  return true;
}

// A value typed in a cell of the value table as the user does: the first key
// opens the editor, Return validates.
void tapeCellule(int ligne, int colonne, const QString& texte) {
  auto* feuillets = FValeurs->findChild<QTabWidget*>("Feuillets");
  auto* v = FValeurs->findChild<QTableView*>("gridVariab");
  feuillets->setCurrentWidget(v->parentWidget());
  v->setFocus();
  v->setCurrentIndex(v->model()->index(ligne, colonne));
  QTest::keyClicks(v, texte.left(1));
  for (QLineEdit* e : v->findChildren<QLineEdit*>())
    if (e->isVisible()) {
      QTest::keyClicks(e, texte.mid(1));
      QTest::keyClick(e, Qt::Key_Return);
    }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The document as the windows show it, on one line: each quantity's name,
// kind and formula, the model text, and each page's point count and values
// (columns, constants) and its fitted parameters.
std::string etatDocument() {
  std::ostringstream e;
  e << NbreGrandeurs << " grandeurs";
  for (int q = 0; q < NbreGrandeurs; ++q) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    e << " [" << g->nom << " " << static_cast<int>(g->genreG) << " " << g->fonct.expression << "]";
  }
  e << " modele";
  for (int k = 0; k < TexteModele.Count(); ++k) e << " " << TexteModele[k];
  e << " " << NbrePages << " pages";
  char t[40];
  for (int p = 1; p <= NbrePages; ++p) {
    const Tpage* page = pages[static_cast<std::size_t>(p)];
    e << " | " << page->nmes() << " :";
    for (int q = 0; q < NbreGrandeurs; ++q) {
      const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
      if (g->genreG == Variable) {
        for (int i = 0; i < page->nmes(); ++i) {
          std::snprintf(t, sizeof t, " %.9g", page->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)]);
          e << t;
        }
      } else {
        std::snprintf(t, sizeof t, " %.9g", page->ValeurConst[static_cast<std::size_t>(q)]);
        e << t;
      }
      e << ";";
    }
    // The fitted parameters (whether a reopened page shows its fit computed
    // is the reopening's own matter).
    e << " parametres :";
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
      std::snprintf(t, sizeof t, " %.9g", page->ValeurParam[ParamNormal][static_cast<std::size_t>(k)]);
      e << t;
    }
  }
  return e.str();
}

// The role's commands on the started window; true when the copy then waits
// for "fin" on its input.
bool joue(const std::string& role, TFKorvanelMain& f) {
  // A file of the command line is opened through a posted event.
  if (role == "envoie" || role == "session" || role == "session1" || role == "formule") {
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, DelaiCopie)) dit("document non ouvert");
  }
  if (role == "envoie") {
    f.UpdateMenuItems();
    QAction* envoyer = f.action("EnvoyerItem");
    dit("visible " + std::to_string(envoyer->isVisible() && envoyer->isEnabled()));
    envoyer->trigger();
    dit("envoye " + std::to_string(NbrePages));
    return true;
  }
  if (role == "recoit") {
    dit("premiere " + std::to_string(PremiereInstance));
    f.action("RecevoirItem")->trigger();
    dit("recu " + std::to_string(NbrePages) + " " + std::to_string(pages[1] ? pages[1]->nmes() : 0) + " " +
        nomFichierDocument);
    return false;
  }
  if (role == "session" || role == "session1") {
    // One page deleted (the second, or the first): the auto-save is written.
    pageCourante = role == "session" ? 2 : 1;
    f.action("PageDelItem")->trigger();
    dit("pages " + std::to_string(NbrePages));
    return true;
  }
  if (role == "formule") {
    if (!compileFormule("z=3*x")) return false;
    dit("z " + std::to_string(IndexNom("z") != GrandeurInconnue));
    return true;
  }
  if (role.starts_with("nouveau:")) {
    // A bigger document open (the command line's), then a new document by
    // one way (a menu item, or File > Open of the second file), its save
    // question answered "Non", its dialog filled with c and A and accepted;
    // then a formula typed in the Expressions tab and compiled with F2.
    const std::string voie = role.substr(8);
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, DelaiCopie)) dit("document non ouvert");
    dit("grandeurs " + std::to_string(NbreGrandeurs));
    QTimer reponses;
    QObject::connect(&reponses, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) RepondNouveauDocument(d);
    });
    reponses.start(20);
    ModifFichier = true;
    EcritPressePapier("c\tA\n1\t2\n3\t4\n5\t6\n");
    if (voie == "Ouvrir") {
      f.commandes().LitFichier(QFileInfo(QString::fromStdString(nomFichierDocument)).absolutePath().toStdString() +
                                   "/deux.csv",
                               true);
    } else {
      f.action(QString::fromStdString(voie))->trigger();
    }
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, DelaiCopie)) dit("dialogue resté ouvert");
    reponses.stop();
    f.GrandeursOpen(true);
    if (!compileFormule(IndexNom("A") != GrandeurInconnue ? "y=2*A" : "y=2*t")) return false;
    dit("y " + std::to_string(IndexNom("y") != GrandeurInconnue) + " " + std::to_string(NbreGrandeurs));
    return true;
  }
  if (role == "reprise") {
    dit("mru0 " + f.commandes().mru.entrees.at(0));
    f.action("RecupItem")->trigger();
    dit("recupere " + std::to_string(NbrePages) + " " + std::to_string(ModifFichier) + " [" + nomFichierDocument +
        "]");
    dit("points " + std::to_string(NbrePages > 0 && pages[1] ? pages[1]->nmes() : -1));
    dit("z " + std::to_string(IndexNom("z") != GrandeurInconnue));
    std::string noms = "noms";
    for (int i = 0; i < NbreGrandeurs; ++i) noms += " " + grandeurs[static_cast<std::size_t>(i)]->nom;
    dit(noms);
    ModifFichier = false;
    return false;
  }
  if (role == "reprises") {
    // Stopped copies' auto-saves, through the program's own boxes: "Non"
    // to the first question, "Oui" to the second; then "Oui" at once.
    InstalleHooksQt();
    dit("auto " + nomFichierAutoSauvegarde);
    for (const QStringList& reponses : {QStringList{"non", "oui"}, QStringList{"oui"}}) {
      auto restantes = std::make_shared<QStringList>(reponses);
      auto textes = std::make_shared<QStringList>();
      QTimer veille;
      QObject::connect(&veille, &QTimer::timeout, [restantes, textes] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b || b->property("vue").toBool()) return;
        b->setProperty("vue", true);
        *textes << b->text();
        const QString nom = restantes->isEmpty() ? QString("non") : restantes->takeFirst();
        if (auto* bouton = b->findChild<QPushButton*>(nom)) bouton->click();
        else b->done(0);
      });
      veille.start(20);
      ModifFichier = false;
      f.action("RecupItem")->trigger();
      for (const QString& t : *textes) dit("question " + t.toStdString());
      dit("points " + std::to_string(NbrePages > 0 && pages[1] ? pages[1]->nmes() : -1));
    }
    // This copy's own auto-save written.
    f.commandes().SauveEtatCourant();
    dit("sauve");
    ModifFichier = false;
    return true;
  }
  if (role.starts_with("edite:")) {
    // One kind of change of the document through its window, once the
    // auto-saves of what prepared it are written; then what the document is.
    // "edite:<genre>" on the table of the command line; "edite:<genre>/clavier"
    // on a document typed at the keyboard (Nouveau > Clavier: c, A; 3 rows).
    std::string genre = role.substr(6);
    const bool clavier = genre.ends_with("/clavier");
    if (clavier) genre.resize(genre.size() - 8);
    const auto ecrite = [&f] {
      if (!QTest::qWaitFor([&f] { return !f.SauvegardeAutoEnAttente() && !QApplication::activeModalWidget(); }, 60000))
        dit("sauvegarde automatique en attente");
    };
    QTimer reponses;  // the page dialogs accepted as they come
    QObject::connect(&reponses, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) RepondNouveauDocument(d);
    });
    reponses.start(20);
    if (clavier) {
      f.action("NewClavierItem")->trigger();
      if (!QTest::qWaitFor([] { return NbrePages > 0 && !QApplication::activeModalWidget(); }, 60000))
        dit("document non cree");
      f.GrandeursOpen(true);
      for (int r = 0; r < 3; ++r) {
        tapeCellule(r, 0, QString::number(r + 1));
        tapeCellule(r, 1, QString::number(2 * r + 5));
      }
    } else if (!QTest::qWaitFor([] { return NbrePages > 0; }, 10000)) {
      dit("document non ouvert");
    }
    f.GrandeursOpen(true);
    const std::string x = NbreGrandeurs > 1 ? grandeurs[1]->nom : "a1";  // the second column
    if (genre == "ajout") {
      compileFormule(("y=2*" + x).c_str());
    } else if (genre == "change") {
      compileFormule(("y=2*" + x).c_str());
      ecrite();
      remplaceFeuille(("y=3*" + x).c_str());
    } else if (genre == "retire") {
      remplaceFeuille(("y=2*" + x + "\nz=" + x + "+1").c_str());
      ecrite();
      remplaceFeuille(("y=2*" + x).c_str());
    } else if (genre == "point") {
      // A point typed in the entry row, every column.
      const int n = pages[1]->nmes();
      for (int c = 0; c < NbreVariabExp; ++c) tapeCellule(n, c, QString::number(7 + c) + ",5");
    } else if (genre == "valeur") {
      tapeCellule(1, 1, "42,25");
    } else if (genre == "pageplus" || genre == "pagemoins") {
      f.action("PageCopyItem")->trigger();
      if (genre == "pagemoins") {
        ecrite();
        pageCourante = 1;
        f.action("PageDelItem")->trigger();
      }
    } else if (genre == "ajuste") {
      f.GrapheOpen();
      auto* g = f.findChild<TFgrapheVariab*>();
      if (!g) {
        dit("pas de graphe");
        return false;
      }
      g->AffichePanelModele(true);
      g->panneau().memoModele()->setPlainText(QString::fromStdString(x + "=p*" + grandeurs[0]->nom + "+q"));
      g->AjusteBtnClick();
    } else {
      dit("genre inconnu");
    }
    ecrite();
    reponses.stop();
    dit("etat " + etatDocument());
    return true;
  }
  if (role == "recupere") {
    f.action("RecupItem")->trigger();
    dit("etat " + etatDocument());
    ModifFichier = false;
    return false;
  }
  if (role == "quitte") {
    // The document changed, then "&Quitter": once the save question shows,
    // the copy says so and takes its answer ("oui", "non") from its input,
    // serving its socket meanwhile. Then what became of the copy.
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, 10000)) dit("document non ouvert");
    const std::string avant = nomFichierDocument;
    FixeModifFichier(true);
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, [&veille] {
      if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
      veille.stop();
      dit("question");
    });
    veille.start(20);
    QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entree, &QSocketNotifier::activated, [&entree] {
      char c[64];
      const auto n = ::read(STDIN_FILENO, c, sizeof c);
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (n <= 0 || !b) return;
      entree.setEnabled(false);
      const QString reponse = QString::fromLatin1(c, static_cast<int>(n)).trimmed();
      if (auto* bouton = b->findChild<QPushButton*>(reponse)) bouton->click();
    });
    f.action("FileExitItem")->trigger();
    if (!f.isVisible()) {
      dit("fermee");
      return false;
    }
    // Kept open by the file handed over meanwhile: it opens, unasked.
    const auto ouvert = [&avant] {
      return !nomFichierDocument.empty() && nomFichierDocument != avant && !QApplication::activeModalWidget();
    };
    if (!QTest::qWaitFor(ouvert, 60000)) dit("rien d'ouvert");
    dit("ouvert " + nomFichierDocument + " " + std::to_string(NbrePages) + " " + std::to_string(ModifFichier));
    return true;
  }
  if (role == "options") {
    plusTard([](QWidget* options) {
      enfant<QCheckBox>(options, "GrilleCB")->setChecked(false);
      enfant<QCheckBox>(options, "GraduationZeroCB")->setChecked(true);
      plusTard([](QWidget* couleurs) {
        // Page 1 in green, at once.
        enfant<QSpinBox>(couleurs, "PageSE")->setValue(1);
        auto* boite = enfant<QComboBox>(couleurs, "CouleurComboPage");
        const int vert = boite->findData(QVariant::fromValue(static_cast<uint>(0x008000)));
        boite->setCurrentIndex(vert);
        emit boite->activated(vert);
        enfant<QPushButton>(couleurs, "OKBtn")->click();
      });
      enfant<QPushButton>(options, "OptionsBtn")->click();
      enfant<QPushButton>(options, "OKBtn")->click();
    });
    f.action("OptionsItem")->trigger();
    dit("options " + std::to_string(couleurPage[1]));
    return false;
  }
  if (role == "limite") {
    // Save As over an older file, beyond the file-size limit the copy runs
    // under.
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, DelaiCopie)) dit("document non ouvert");
    const std::string cible = QFileInfo(QString::fromStdString(nomFichierDocument)).absolutePath().toStdString() +
                              "/grand.kw3";
    journalHooks().entrees.clear();
    const bool ecrit = f.commandes().SauveSous(cible, 1);
    dit("ecrit " + std::to_string(ecrit) + " [" + journalHooks().dernier(TJournalHooks::Genre::erreur) + "]");
    return false;
  }
  if (role == "demarre") {
    // What the start said, the first recent file and the memory it took.
    if (!f.commandes().mru.entrees.empty()) dit("mru0 " + f.commandes().mru.entrees.at(0));
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur) dit("erreur " + e.texte);
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    dit("memoire " + std::to_string(u.ru_maxrss / 1024));
    return false;
  }
  if (role == "interrompu" || role == "interrompuxml" || role == "interrompuplein") {
    // Save As of a large document without a clip, stopped in the middle of
    // its write as a program killed then would be: past a megabyte the
    // file-size limit stops the copy itself there (SIGXFSZ), and the test
    // kills it.
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, DelaiCopie)) dit("document non ouvert");
    const bool xml = role == "interrompuxml";
    // The private folder's disk full: a full file system mounted over it
    // (the copy runs in a mount space of its own).
    if (role == "interrompuplein" &&
        ::mount("tmpfs", RepertoireTempPrive().c_str(), "tmpfs", 0, "nr_inodes=1,size=64k") != 0) {
      dit("pas de montage");
      return false;
    }
    const std::string cible = QFileInfo(QString::fromStdString(nomFichierDocument)).absolutePath().toStdString() +
                              (xml ? "/grand.kxml" : "/grand.kw3");
    struct sigaction a {};
    a.sa_handler = [](int) { ::raise(SIGSTOP); };
    ::sigaction(SIGXFSZ, &a, nullptr);
    const rlimit r{rlim_t{1} << 20, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &r);
    dit("enregistre");
    dit("ecrit " + std::to_string(f.commandes().SauveSous(cible, xml ? 4 : 1)));
    ModifFichier = false;
    return false;
  }
  if (role == "clip") {
    // Save As of a document linking a clip kept elsewhere: once the copy of
    // the clip shows its progress, the copy stops there, as a program
    // killed during a long copy would.
    if (!QTest::qWaitFor([] { return NbrePages > 0; }, DelaiCopie)) dit("document non ouvert");
    struct Tarret : QObject {
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<QProgressDialog*>(o)) {
          dit("copie");
          char c;
          while (::read(STDIN_FILENO, &c, 1) != 0) {
          }
        }
        return false;
      }
    } arret;
    qApp->installEventFilter(&arret);
    const std::string cible = QFileInfo(QString::fromStdString(nomFichierDocument)).absolutePath().toStdString() +
                              "/cible/d.kw3";
    dit("ecrit " + std::to_string(f.commandes().SauveSous(cible, 1)));
    qApp->removeEventFilter(&arret);
    ModifFichier = false;
    return false;
  }
  if (role == "reglages") {
    // What the start read of the settings file and what it said; the close
    // (at "fin") writes the file.
    dit("mru0 " + f.commandes().mru.entrees.at(0));
    dit("trie " + std::to_string(DataTrie));
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur) dit("erreur " + e.texte);
    return true;
  }
  if (role == "mru") {
    // The first recent file, as bytes (hexadecimal), opened from its menu item.
    const auto hex = [](const std::string& t) { return QByteArray::fromStdString(t).toHex().toStdString(); };
    dit("mru0 " + hex(f.commandes().mru.entrees.at(0)));
    f.MajMenuMru();
    f.findChild<QAction*>("MRUitem0")->trigger();
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur) dit("erreur " + e.texte);
    dit("ouvert " + hex(nomFichierDocument) + " " + std::to_string(NbrePages));
    ModifFichier = false;
    return true;
  }
  dit("role inconnu");
  return false;
}

int copie(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  const std::string role = argv[2];
  std::vector<std::string> parametres;
  for (int i = 3; i < argc; ++i) parametres.emplace_back(argv[i]);
  // The program's start.
  DemarreCoeur();
  InitDossiers();
  TgardeInstance garde;
  if (garde.demarre(parametres) == TgardeInstance::Resultat::transmis) {
    dit("transmis");
    return 0;
  }
  FixeNomsFichiersTemporaires();
  InstalleFenetresSansFenetre();
  NoteHooksParDefaut();
  TFKorvanelMain fenetre;
  fenetre.EcouteInstance(garde);
  fenetre.Demarre(parametres);
  fenetre.show();
  int code = 0;
  QTimer::singleShot(0, [&] {
    if (!joue(role, fenetre)) {
      app.quit();
      return;
    }
    // Idle: what the commands posted (the auto-save after a compile) is done
    // and its file written by the worker.
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&fenetre] { return !fenetre.SauvegardeAutoEnAttente(); }, DelaiCopie))
      dit("sauvegarde automatique en attente");
    dit("pret");
    // Waits for "fin" on its input, then quits as "&Quitter" does.
    auto* entree = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &fenetre);
    QObject::connect(entree, &QSocketNotifier::activated, [&] {
      char c[64];
      const auto n = ::read(STDIN_FILENO, c, sizeof c);
      if (n > 0 && std::string(c, static_cast<std::size_t>(n)).starts_with("recupere")) {
        // "Récupération sauvegarde auto." in the running copy.
        ModifFichier = false;
        fenetre.action("RecupItem")->trigger();
        dit("points " + std::to_string(NbrePages > 0 && pages[1] ? pages[1]->nmes() : -1));
        return;
      }
      ModifFichier = false;
      fenetre.close();
      app.quit();
    });
  });
  code = app.exec();
  return code;
}

}  // namespace

// ---- The test ------------------------------------------------------------------------------------

class TestCopiesProcessus : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QProcessEnvironment env_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  QString ini() const { return chemin("Documents/Korvanel/Korvanel.ini"); }

  // limiteFichier: the copy's file-size limit in bytes (ulimit -f), 0 for none.
  // montage: the copy runs in a mount space of its own (when it may).
  std::unique_ptr<QProcess> lance(const QString& role, const QStringList& arguments = {},
                                  rlim_t limiteFichier = 0, bool montage = false) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env_);
    if (limiteFichier > 0 || montage)
      p->setChildProcessModifier([limiteFichier, montage] {
        if (limiteFichier > 0) {
          const rlimit r{limiteFichier, limiteFichier};
          ::setrlimit(RLIMIT_FSIZE, &r);
        }
        if (montage && ::unshare(CLONE_NEWNS) == 0)
          (void)::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
      });
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setReadChannel(QProcess::StandardOutput);
    p->start(QCoreApplication::applicationFilePath(), QStringList{"--copie", role} + arguments);
    return p;
  }
  // The next line of the copy's output (empty once DelaiCopie has passed
  // without one: a copy starts slowly under the sanitizers on a loaded
  // machine).
  static QString ligne(QProcess& p) {
    while (!p.canReadLine())
      if (!p.waitForReadyRead(DelaiCopie)) return {};
    return QString::fromUtf8(p.readLine()).trimmed();
  }
  static void fin(QProcess& p) {
    p.write("fin\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(DelaiCopie));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  }
  // A start run to its end (role "demarre"): what a start cleans is done.
  void demarrageComplet() {
    auto b = lance("demarre");
    QString l;
    while (!(l = ligne(*b)).isEmpty() && !l.startsWith("memoire ")) {
    }
    QVERIFY2(l.startsWith("memoire "), qPrintable(l));
    QVERIFY(b->waitForFinished(DelaiCopie));
  }
  std::string cle(const char* section, const std::string& c) const {
    TiniMemoire i;
    i.Charge(ini().toStdString());
    return i.ReadString(section, c, "<absent>");
  }
  void ecritIni(const QString& texte) {
    QDir().mkpath(chemin("Documents/Korvanel"));
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte.toUtf8());
  }

private slots:
  void initTestCase() {
    QVERIFY(dossier_.isValid());
    for (const char* d : {"Documents", "run", "tmp", "groupe", "prog"}) QDir(dossier_.path()).mkpath(d);
    QFile::setPermissions(chemin("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3")));
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", dossier_.path());
    env_.insert("XDG_DOCUMENTS_DIR", chemin("Documents"));
    env_.insert("XDG_RUNTIME_DIR", chemin("run"));
    env_.insert("XDG_CONFIG_HOME", chemin("config"));
    env_.insert("XDG_CONFIG_DIRS", chemin("xdg"));
    env_.insert("TMPDIR", chemin("tmp"));
    env_.insert("QT_QPA_PLATFORM", "offscreen");
  }
  // The private temporary folder of the copies (auto-saves and their locks).
  QString prive() const { return chemin("tmp/korvanel-%1/").arg(::getuid()); }
  static QByteArray contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
  }
  // Two copies of mesures.kw3, each with its auto-save written: the first,
  // page 2 deleted, then a second ("/N"), page 1 deleted.
  void deuxSessions(std::unique_ptr<QProcess>& a, std::unique_ptr<QProcess>& b) {
    a = lance("session", {chemin("mesures.kw3")});
    QCOMPARE(ligne(*a), QString("pages 1"));
    QCOMPARE(ligne(*a), QString("pret"));
    b = lance("session1", {"/N", chemin("mesures.kw3")});
    QCOMPARE(ligne(*b), QString("pages 1"));
    QCOMPARE(ligne(*b), QString("pret"));
  }
  // Each test starts without the auto-saves the copies of another left.
  void init() {
    QFile::remove(ini());
    QDir(prive()).removeRecursively();
  }

  void documentEnvoyeEtRecuParUneAutreCopie() {
    ecritIni("[Repertoire]\nGroupe=" + chemin("groupe") + "\n");
    auto a = lance("envoie", {chemin("mesures.kw3")});
    QCOMPARE(ligne(*a), QString("visible 1"));
    QCOMPARE(ligne(*a), QString("envoye 2"));
    QCOMPARE(ligne(*a), QString("pret"));
    QVERIFY(QFile::exists(chemin("groupe/Korvanel.KW3")));
    // Another system wrote the name in lower case; the first copy still runs.
    QVERIFY(QFile::rename(chemin("groupe/Korvanel.KW3"), chemin("groupe/korvanel.kw3")));
    // A second copy beside the first: "/N".
    auto b = lance("recoit", {"/N"});
    QCOMPARE(ligne(*b), QString("premiere 0"));
    const QString recu = ligne(*b);
    QVERIFY2(recu.startsWith("recu 2 "), qPrintable(recu));
    QVERIFY2(recu.endsWith(" " + chemin("groupe/korvanel.kw3")), qPrintable(recu));
    QVERIFY(b->waitForFinished(DelaiCopie));
    QCOMPARE(a->state(), QProcess::Running);
    fin(*a);
    // No temporary file left in the group folder.
    QCOMPARE(QDir(chemin("groupe")).entryList(QDir::Files), QStringList{"korvanel.kw3"});
  }

  void copieTueePuisDocumentRecupere() {
    auto a = lance("session", {chemin("mesures.kw3")});
    QCOMPARE(ligne(*a), QString("pages 1"));
    QCOMPARE(ligne(*a), QString("pret"));
    QCOMPARE(cle("Sauvegarde", "Arecuperer"), std::string("1"));
    a->kill();
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(cle("Sauvegarde", "Arecuperer"), std::string("1"));
    // The next start offers the auto-saved document first and reads it
    // back without a name, modified.
    auto b = lance("reprise");
    const QString mru = ligne(*b);
    QVERIFY2(mru.startsWith("mru0 /") && mru.endsWith("/Korvanel.kw3"), qPrintable(mru));
    QCOMPARE(ligne(*b), QString("recupere 1 1 []"));
    QVERIFY(b->waitForFinished(DelaiCopie));
    QCOMPARE(b->exitStatus(), QProcess::NormalExit);
  }

  // A table opened, a formula typed and compiled, the copy killed: the
  // next start's "Récupération sauvegarde auto." brings the formula back.
  void formuleCompileePuisRecuperee() {
    QFile table(chemin("table.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write("t\tx\n0\t1\n1\t2\n2\t4\n");
    table.close();
    auto a = lance("formule", {chemin("table.txt")});
    QCOMPARE(ligne(*a), QString("z 1"));
    QCOMPARE(ligne(*a), QString("pret"));
    ::kill(static_cast<pid_t>(a->processId()), SIGKILL);
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(a->exitStatus(), QProcess::CrashExit);
    auto b = lance("reprise");
    QVERIFY(ligne(*b).startsWith("mru0 /"));
    QCOMPARE(ligne(*b), QString("recupere 1 1 []"));
    QCOMPARE(ligne(*b), QString("points 3"));
    QCOMPARE(ligne(*b), QString("z 1"));
    QVERIFY(b->waitForFinished(DelaiCopie));
  }

  // After a document of eight quantities, a new document by each way to
  // one, a formula compiled in it, the copy killed: the next start's
  // "Récupération sauvegarde auto." brings back the new document with its
  // formula, not the document before it.
  void nouveauDocumentCompilePuisRecupere_data() {
    QTest::addColumn<QString>("voie");
    for (const char* v : {"NewClavierItem", "NewSimulationItem", "FileNewClipItem", "Ouvrir"})
      QTest::newRow(v) << QString(v);
  }
  void nouveauDocumentCompilePuisRecupere() {
    QFETCH(QString, voie);
    QFile grand(chemin("huit.txt"));
    QVERIFY(grand.open(QIODevice::WriteOnly | QIODevice::Truncate));
    grand.write("a\tb\td\te\tf\tg\th\tk\n");
    for (int i = 0; i < 5; ++i) grand.write(QByteArray("1\t2\t3\t4\t5\t6\t7\t").append(QByteArray::number(i)) + "\n");
    grand.close();
    QFile deux(chemin("deux.csv"));
    QVERIFY(deux.open(QIODevice::WriteOnly | QIODevice::Truncate));
    deux.write("c;A\n1;2\n3;4\n5;6\n");
    deux.close();
    auto a = lance("nouveau:" + voie, {chemin("huit.txt")});
    QCOMPARE(ligne(*a), QString("grandeurs 8"));
    const QString compile = ligne(*a);
    QVERIFY2(compile.startsWith("y 1 "), qPrintable(compile));
    QCOMPARE(ligne(*a), QString("pret"));
    ::kill(static_cast<pid_t>(a->processId()), SIGKILL);
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(a->exitStatus(), QProcess::CrashExit);
    auto b = lance("reprise");
    QString noms;
    while (noms.isEmpty()) {
      const QString l = ligne(*b);
      if (l.isEmpty()) break;
      if (l.startsWith("noms")) noms = l;
    }
    const QStringList recus = noms.split(' ').mid(1);
    QVERIFY2(recus.contains("y") && !recus.contains("k"), qPrintable(voie + " : " + noms));
    if (voie != "NewSimulationItem")
      QVERIFY2(recus.contains("c") && recus.contains("A"), qPrintable(voie + " : " + noms));
    QVERIFY(b->waitForFinished(DelaiCopie));
  }

  // Two copies of one user, each with its auto-save: the second ("/N")
  // never writes over the first's; once the first is killed, recovery
  // brings back the first's document while the second still runs.
  void deuxCopiesDeuxAutoSauvegardes() {
    std::unique_ptr<QProcess> a, b;
    deuxSessions(a, b);
    a->kill();
    QVERIFY(a->waitForFinished(DelaiCopie));
    // In the second copy, still running.
    b->write("recupere\n");
    QCOMPARE(ligne(*b), QString("points 3"));
    // In a new start.
    auto c = lance("reprise");
    QVERIFY(ligne(*c).startsWith("mru0 /"));
    QCOMPARE(ligne(*c), QString("recupere 1 1 []"));
    QCOMPARE(ligne(*c), QString("points 3"));  // page 1 of mesures.kw3, which the first copy kept
    QVERIFY(c->waitForFinished(DelaiCopie));
    QCOMPARE(b->state(), QProcess::Running);
    fin(*b);
  }

  // Two copies killed together: the next start takes neither's place, offers
  // both auto-saves, the most recent first, reads the one chosen, and its
  // own auto-save writes over neither.
  void deuxCopiesTueesToutesDeuxOffertes() {
    std::unique_ptr<QProcess> a, b;
    deuxSessions(a, b);
    a->kill();
    b->kill();
    QVERIFY(a->waitForFinished(DelaiCopie));
    QVERIFY(b->waitForFinished(DelaiCopie));
    const QByteArray premiere = contenu(prive() + "Korvanel.kw3"), seconde = contenu(prive() + "Korvanel-2.kw3");
    QVERIFY(premiere != "<absent>" && seconde != "<absent>" && premiere != seconde);
    auto c = lance("reprises");
    const QString autoC = ligne(*c);
    QVERIFY2(autoC.startsWith("auto /") && !autoC.endsWith("/Korvanel.kw3") && !autoC.endsWith("/Korvanel-2.kw3"),
             qPrintable(autoC));
    // "Non" to the second copy's (the most recent), "Oui" to the first's.
    QVERIFY(ligne(*c).startsWith("question Récupérer la sauvegarde automatique du "));
    QVERIFY(ligne(*c).startsWith("question Récupérer la sauvegarde automatique du "));
    QCOMPARE(ligne(*c), QString("points 3"));  // page 1 of mesures.kw3, which the first copy kept
    QVERIFY(ligne(*c).startsWith("question "));
    QCOMPARE(ligne(*c), QString("points 2"));  // page 2, the second copy's
    QCOMPARE(ligne(*c), QString("sauve"));
    QCOMPARE(ligne(*c), QString("pret"));
    QCOMPARE(contenu(prive() + "Korvanel.kw3"), premiere);
    QCOMPARE(contenu(prive() + "Korvanel-2.kw3"), seconde);
    QVERIFY(QFile::exists(autoC.mid(5)));
    // Once the copy that read them back closes normally, their places are
    // free: a new start takes the first one.
    fin(*c);
    auto d = lance("reprises");
    QVERIFY2(ligne(*d).endsWith("/Korvanel.kw3"), "la première place reste prise");
    // Nothing left to offer: its own file read, as a single copy does.
    QCOMPARE(ligne(*d), QString("points 3"));
    QCOMPARE(ligne(*d), QString("points 3"));
    QCOMPARE(ligne(*d), QString("sauve"));
    QCOMPARE(ligne(*d), QString("pret"));
    QVERIFY(!QFile::exists(prive() + "Korvanel-2.kw3"));
    fin(*d);
  }

  // A symbolic link planted under the auto-save's name in the private
  // folder: the auto-save replaces it, and the document it leads to stays.
  void autoSauvegardeRemplaceUnLien() {
    QDir().mkpath(prive());
    {
      QFile f(chemin("lie.kw3"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write("document de l'utilisateur");
    }
    QVERIFY(QFile::link(chemin("lie.kw3"), prive() + "Korvanel.kw3"));
    auto a = lance("session", {chemin("mesures.kw3")});
    QCOMPARE(ligne(*a), QString("pages 1"));
    QCOMPARE(ligne(*a), QString("pret"));
    QCOMPARE(contenu(chemin("lie.kw3")), QByteArray("document de l'utilisateur"));
    QVERIFY(!QFileInfo(prive() + "Korvanel.kw3").isSymLink());
    QVERIFY(contenu(prive() + "Korvanel.kw3").contains("KORVANEL"));
    fin(*a);
  }

  // Sixteen places held by running copies: a further copy runs without an
  // auto-save and writes into none of theirs. A FIFO under the name of an
  // auto-save's lock never stops "Récupération".
  void placesTenuesEtVerrouPiege() {
    QDir().mkpath(prive());
    std::vector<int> verrous;
    QList<QByteArray> avant;
    for (int place = 0; place < 16; ++place) {
      const QString nom = prive() + (place == 0 ? QString("Korvanel.kw3") : QString("Korvanel-%1.kw3").arg(place + 1));
      {
        QFile f(nom);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("copie vivante " + QByteArray::number(place));
      }
      avant << contenu(nom);
      const int fd = ::open((nom + ".verrou").toUtf8().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      QVERIFY(fd >= 0);
      QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
      QVERIFY(::write(fd, "1\n", 2) == 2);
      verrous.push_back(fd);
    }
    auto a = lance("session", {chemin("mesures.kw3")});
    QCOMPARE(ligne(*a), QString("pages 1"));
    QCOMPARE(ligne(*a), QString("pret"));
    fin(*a);
    for (int place = 0; place < 16; ++place) {
      const QString nom = prive() + (place == 0 ? QString("Korvanel.kw3") : QString("Korvanel-%1.kw3").arg(place + 1));
      QCOMPARE(contenu(nom), avant[place]);
    }
    QCOMPARE(QDir(prive()).entryList({"Korvanel*.kw3"}, QDir::Files).size(), 16);
    for (int fd : verrous) ::close(fd);
    // The FIFO.
    QDir(prive()).removeRecursively();
    QDir().mkpath(prive());
    {
      QFile f(prive() + "Korvanel-2.kw3");
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("piege");
    }
    QCOMPARE(::mkfifo((prive() + "Korvanel-2.kw3.verrou").toUtf8().constData(), 0600), 0);
    auto b = lance("reprise");
    QVERIFY(ligne(*b).startsWith("mru0 "));
    QVERIFY(ligne(*b).startsWith("recupere "));
    QVERIFY(b->waitForFinished(DelaiCopie));
    QCOMPARE(contenu(prive() + "Korvanel-2.kw3"), QByteArray("piege"));
  }

  // A copy quitting shows its save question; meanwhile a start hands it a
  // document and ends. Whatever the answer ("Non": the document given up;
  // "Oui": saved), the file handed over is not lost: the copy stays and
  // opens it, without asking again.
  // After each kind of change (a formula added, changed, removed; a point
  // typed, a value changed; a page added, removed; a fit), on tables of
  // every shape (seeded: 1 to 6 measured columns, 3 to 40 rows; typed at the
  // keyboard), the copy is
  // killed (SIGKILL): the next start's "Récupération sauvegarde auto."
  // gives the document the copy showed.
  void changementPuisRecuperation_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("graine");
    for (const char* g : {"ajout", "change", "retire", "point", "valeur", "pageplus", "pagemoins", "ajuste"})
      for (int graine : {1, 2})
        QTest::newRow(qPrintable(QString("%1 %2").arg(g).arg(graine))) << QString(g) << graine;
    // A document typed at the keyboard (graine 0).
    for (const char* g : {"ajout", "change", "retire", "point", "valeur", "ajuste"})
      QTest::newRow(qPrintable(QString("%1 clavier").arg(g))) << QString(g) + "/clavier" << 0;
  }
  void changementPuisRecuperation() {
    QFETCH(QString, genre);
    QFETCH(int, graine);
    std::mt19937 h(static_cast<unsigned>(graine * 7919 + genre.size()));
    const int colonnes = 1 + static_cast<int>(h() % 6), lignes = 3 + static_cast<int>(h() % 38);
    QByteArray table = "t";
    for (int c = 1; c <= colonnes; ++c) table += "\ta" + QByteArray::number(c);
    table += "\n";
    for (int i = 0; i < lignes; ++i) {
      table += QByteArray::number(i * 0.5);
      for (int c = 1; c <= colonnes; ++c)
        table += "\t" + QByteArray::number(c * i * 0.5 + c + static_cast<double>(h() % 100) / 1000, 'g', 9);
      table += "\n";
    }
    QFile f(chemin("edite.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table);
    f.close();
    auto a = lance("edite:" + genre, graine > 0 ? QStringList{chemin("edite.txt")} : QStringList{});
    const QString montre = ligne(*a);
    QVERIFY2(montre.startsWith("etat "), qPrintable(montre));
    QCOMPARE(ligne(*a), QString("pret"));
    ::kill(static_cast<pid_t>(a->processId()), SIGKILL);
    QVERIFY(a->waitForFinished(20000));
    auto b = lance("recupere");
    const QString recupere = ligne(*b);
    QVERIFY(b->waitForFinished(20000));
    QCOMPARE(recupere, montre);
  }

  void fichierTransmisPendantLaFermeture_data() {
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("remis");
    for (const char* r : {"non", "oui"})
      for (const char* d : {"docfiles/sansincertitude.kxml", "docfiles/mesures.kw3"})
        QTest::newRow(qPrintable(QString(r) + " " + d)) << QString(r) << QString(d);
  }
  void fichierTransmisPendantLaFermeture() {
    QFETCH(QString, reponse);
    QFETCH(QString, remis);
    const QString doc = chemin("remis." + QFileInfo(remis).suffix());
    QFile::remove(doc);
    QFile::remove(chemin("quitte.kw3"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/" + remis, doc));
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("quitte.kw3")));
    auto a = lance("quitte", {chemin("quitte.kw3")});
    QCOMPARE(ligne(*a), QString("question"));
    auto b = lance("transmet", {doc});
    QCOMPARE(ligne(*b), QString("transmis"));
    QVERIFY(b->waitForFinished(20000));
    a->write(reponse.toLatin1() + "\n");
    const QString ouvert = ligne(*a);
    QVERIFY2(ouvert.startsWith("ouvert " + doc + " ") && ouvert.endsWith(" 0"), qPrintable(ouvert));
    QCOMPARE(ligne(*a), QString("pret"));
    fin(*a);
  }

  // Under a file-size limit, Save As of a larger document fails as on a
  // full disk: the program lives on with its document, the older file is
  // kept and no temporary file is left.
  void limiteDeTailleALEnregistrement() {
    QDir(chemin("limite")).removeRecursively();
    QDir().mkpath(chemin("limite"));
    {
      QFile ancien(chemin("limite/grand.kw3"));
      QVERIFY(ancien.open(QIODevice::WriteOnly));
      ancien.write("ancien\n");
    }
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("limite/mesures.kw3")));
    QVERIFY(QFileInfo(chemin("mesures.kw3")).size() > 1024);
    auto a = lance("limite", {chemin("limite/mesures.kw3")}, 1024);
    QCOMPARE(ligne(*a), QString("ecrit 0 [Erreur d'écriture du fichier]"));
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(a->exitStatus(), QProcess::NormalExit);
    QFile ancien(chemin("limite/grand.kw3"));
    QVERIFY(ancien.open(QIODevice::ReadOnly));
    QCOMPARE(ancien.readAll(), QByteArray("ancien\n"));
    QCOMPARE(QDir(chemin("limite")).entryList(QDir::Files | QDir::Hidden), (QStringList{"grand.kw3", "mesures.kw3"}));
  }

  // A copy killed while it copies a document's clip at Save As leaves the
  // hidden parts of the clip and of the document beside the target; the
  // next start removes them.
  void copieDeClipTueePuisNettoyee() {
    QDir().mkpath(chemin("clips"));
    QDir(chemin("cible")).removeRecursively();
    QDir().mkpath(chemin("cible"));
    {
      QFile film(chemin("clips/film.avi"));
      QVERIFY(film.open(QIODevice::WriteOnly));
      film.write(QByteArray(4 << 20, 'f'));
    }
    QByteArray d = contenu(chemin("mesures.kw3"));
    const QByteArray repere = "&1 REPERE\r\n";
    QVERIFY(d.contains(repere));
    d.insert(d.indexOf(repere), "&1 BITMAP\r\n" + chemin("clips/film.avi").toUtf8() + "\r\n");
    {
      QFile f(chemin("clip.kw3"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(d);
    }
    const auto caches = [this] {
      return QDir(chemin("cible")).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
    };
    auto a = lance("clip", {chemin("clip.kw3")});
    QCOMPARE(ligne(*a), QString("copie"));
    const QStringList laisses = caches();
    // The clip's part and the document's, under names the program alone makes.
    QVERIFY2(laisses.size() == 2 &&
                 laisses.filter(QRegularExpression(QString("^\\.korvanel-%1-\\w{6}\\.tmp$").arg(a->processId()))).size() == 2,
             qPrintable(laisses.join(' ')));
    a->kill();
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(caches(), laisses);
    // The next start, and nothing of the copy is left.
    demarrageComplet();
    QCOMPARE(caches(), QStringList{});
    QCOMPARE(QDir(chemin("cible")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    QCOMPARE(QDir(prive()).entryList({"ecriture-en-cours-*"}, QDir::Files | QDir::Hidden), QStringList{});
    QCOMPARE(contenu(chemin("clips/film.avi")).size(), qsizetype{4 << 20});
  }

  // A copy killed (SIGKILL, or SIGHUP as at the end of a session) in the
  // middle of Save As of a large document without a clip, as .kw3 and as
  // .kxml, and with the private folder's disk full, leaves the hidden part
  // of the document beside the target; the next start removes it, and
  // nothing else: neither the save nor the start touches the older file or
  // the user's files that look alike (a copy ".grand.kw3.ancien", a name
  // the program itself makes).
  void enregistrementTuePuisNettoye() {
    const QString d = chemin("interrompu");
    QDir(d).removeRecursively();
    QDir().mkpath(d);
    {
      QFile table(d + "/table.txt");
      QVERIFY(table.open(QIODevice::WriteOnly));
      QByteArray t = "t\tx\ty\n";
      for (int i = 0; i < 100000; ++i)
        t += QByteArray::number(i * 0.001, 'g', 9) + '\t' + QByteArray::number(i * 1.25e-3 + 7, 'g', 12) + '\t' +
             QByteArray::number(i * 3.5e-4 - 2, 'g', 12) + '\n';
      table.write(t);
    }
    const QStringList siens = {".grand.kw3.tmp", ".korvanel-notes.tmp", "korvanel-1-AbCdEf.tmp",
                               ".korvanel-1-AbCdEf.tmp.bak", ".grand.kw3.ancien", ".grand.kw3.AbC123",
                               ".grand.kxml.backup", ".korvanel-1-AbCdEf.tmp", ".korvanel-1-XXXXXX.tmp"};
    for (const QString& n : siens) {
      QFile f(d + "/" + n);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("a l'utilisateur");
    }
    const auto caches = [d, siens] {
      QStringList c = QDir(d).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.korvanel-\\d+-\\w{6}\\.tmp$"));
      for (const QString& n : siens) c.removeAll(n);
      return c;
    };
    const auto etat = [](qint64 pid) {
      QFile f(QString("/proc/%1/stat").arg(pid));
      if (!f.open(QIODevice::ReadOnly)) return '?';
      const QByteArray l = f.readAll();
      const auto fin = l.lastIndexOf(')');
      return fin > 0 && fin + 2 < l.size() ? l.at(fin + 2) : '?';
    };
    struct Tcas {
      const char* role;
      const char* cible;
      int signal;
    };
    for (const Tcas& c : {Tcas{"interrompu", "grand.kw3", SIGKILL}, Tcas{"interrompuxml", "grand.kxml", SIGHUP},
                          Tcas{"interrompuplein", "grand.kw3", SIGKILL}}) {
      {
        QFile ancien(d + "/" + c.cible);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien\n");
      }
      auto a = lance(c.role, {d + "/table.txt"}, 0, true);
      const QString debut = ligne(*a);
      if (debut == "pas de montage") QSKIP("pas de droit de monter un système de fichiers plein");
      QCOMPARE(debut, QString("enregistre"));
      const qint64 pid = a->processId();
      QVERIFY(QTest::qWaitFor([&] { return etat(pid) == 'T'; }, 120000));
      const QStringList laisses = caches();
      QCOMPARE(laisses.size(), 1);
      QVERIFY2(laisses.at(0).startsWith(QString(".korvanel-%1-").arg(pid)), qPrintable(laisses.at(0)));
      QCOMPARE(QFileInfo(d + "/" + laisses.at(0)).size(), qint64{1} << 20);
      ::kill(static_cast<pid_t>(pid), c.signal);
      if (c.signal != SIGKILL) ::kill(static_cast<pid_t>(pid), SIGCONT);
      QVERIFY(a->waitForFinished(DelaiCopie));
      QCOMPARE(a->exitStatus(), QProcess::CrashExit);
      QCOMPARE(caches(), laisses);
      // The next start, and nothing of the save is left.
      demarrageComplet();
      QCOMPARE(caches(), QStringList{});
      QCOMPARE(contenu(d + "/" + c.cible), QByteArray("ancien\n"));
      for (const QString& n : siens) QCOMPARE(contenu(d + "/" + n), QByteArray("a l'utilisateur"));
      QCOMPARE(QDir(prive()).entryList({"ecriture-en-cours-*"}, QDir::Files | QDir::Hidden), QStringList{});
      QFile::remove(d + "/" + c.cible);
    }
  }

  // A settings file of a million sections (14 MB): the start reads its first
  // part only, says once what it ignored, and takes the memory of an
  // ordinary start; the settings at its start apply.
  void iniDemesureAuDemarrage() {
    QDir().mkpath(chemin("Documents/Korvanel"));
    {
      QFile f(ini());
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write("[Fichier]\nMRU0=" + chemin("mesures.kw3").toUtf8() + "\n");
      QByteArray bloc;
      for (int k = 0; k < 1000000; ++k) {
        bloc += "[s" + QByteArray::number(k) + "]\nv=" + QByteArray::number(k) + "\n";
        if (bloc.size() > (1 << 20)) {
          f.write(bloc);
          bloc.clear();
        }
      }
      f.write(bloc);
    }
    QVERIFY(QFileInfo(ini()).size() > 14'000'000);
    auto a = lance("demarre");
    QCOMPARE(ligne(*a), "mru0 " + chemin("mesures.kw3"));
    QStringList erreurs;
    QString l;
    while ((l = ligne(*a)).startsWith("erreur ")) erreurs << l.mid(7);
    QVERIFY2(l.startsWith("memoire "), qPrintable(l));
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.at(0).startsWith(ini() + messageIniTropGrand) && erreurs.at(0).endsWith(" octets ignorés"),
             qPrintable(erreurs.at(0)));
#ifndef KORVANEL_SOUS_SANITIZERS
    // An ordinary start takes some tens of megabytes; the whole file read
    // took hundreds.
    QVERIFY2(l.mid(8).toInt() < 250, qPrintable(l));
#endif
  }

  // A recent file whose name is not UTF-8, kept in the settings file as its
  // bytes (a Latin-1 line, which the reading otherwise takes as
  // Windows-1252): its menu item opens that file, and the close keeps the
  // name as it was.
  void recentNonUtf8Ouvert() {
    const QByteArray brut = QFile::encodeName(dossier_.path()) + "/r\xe9sultat.kw3";
    ::unlink(brut.constData());
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("latin.kw3")));
    QVERIFY(::rename(QFile::encodeName(chemin("latin.kw3")).constData(), brut.constData()) == 0);
    QDir().mkpath(chemin("Documents/Korvanel"));
    {
      QFile f(ini());
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write("[Fichier]\nMRU0=" + brut + "\n");
    }
    auto a = lance("mru");
    QCOMPARE(ligne(*a), "mru0 " + QString::fromLatin1(brut.toHex()));
    QCOMPARE(ligne(*a), "ouvert " + QString::fromLatin1(brut.toHex()) + " 2");
    QCOMPARE(ligne(*a), QString("pret"));
    fin(*a);
    QVERIFY2(contenu(ini()).contains("\nMRU0=" + brut + "\n"), contenu(ini()).constData());
    ::unlink(brut.constData());
  }

  // Settings files written by other editors, read through a start and a
  // close of the main window: UTF-16 with its mark (both byte orders), CR or
  // CRLF line ends, a symbolic link to the file kept elsewhere. Every entry
  // is read, and the close keeps them (the link stays a link, its target
  // rewritten). A file with a line that is not understood is never written
  // over: the start says so and the close leaves it byte for byte.
  void reglagesDAutresEditeurs() {
    const QString lu = "[Fichier]\nMRU0=" + chemin("mesures.kw3") + "\n[Korvanel]\nDataTrie=1\n[Autre]\nCle=gardée\n";
    const auto utf16 = [](const QString& t, bool grand) {
      QByteArray b = grand ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
      for (QChar c : t) {
        const char fort = static_cast<char>(c.unicode() >> 8), faible = static_cast<char>(c.unicode() & 0xFF);
        b += grand ? fort : faible;
        b += grand ? faible : fort;
      }
      return b;
    };
    QByteArray crlf = lu.toUtf8(), cr = lu.toUtf8();
    crlf.replace("\n", "\r\n");
    cr.replace('\n', '\r');
    const struct {
      const char* forme;
      QByteArray contenu;
      bool lien, compris;
    } cas[] = {{"UTF-16 LE", utf16(lu, false), false, true},
               {"UTF-16 BE", utf16(lu, true), false, true},
               {"CR", cr, false, true},
               {"CRLF", crlf, false, true},
               {"lien", lu.toUtf8(), true, true},
               {"incompris", lu.toUtf8() + "Cle sans egal\n", false, false}};
    const QString ailleurs = chemin("ailleurs/Korvanel.ini");
    for (const auto& c : cas) {
      QDir().mkpath(chemin("Documents/Korvanel"));
      QDir().mkpath(chemin("ailleurs"));
      QFile::remove(ini());
      QFile::remove(ailleurs);
      {
        QFile f(c.lien ? ailleurs : ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenu);
      }
      if (c.lien) QVERIFY(QFile::link(ailleurs, ini()));
      auto a = lance("reglages");
      const QString mru0 = ligne(*a);
      QVERIFY2(mru0 == "mru0 " + chemin("mesures.kw3"), qPrintable(c.forme + (" : " + mru0)));
      QCOMPARE(ligne(*a), QString("trie 1"));
      if (!c.compris) {
        const QString dit = ligne(*a);
        QVERIFY2(dit == "erreur " + ini() + messageIniIncompris + "7 (1 en tout)", qPrintable(dit));
      }
      QCOMPARE(ligne(*a), QString("pret"));
      fin(*a);
      QVERIFY2(c.lien == QFileInfo(ini()).isSymLink(), c.forme);
      if (!c.compris) {
        QVERIFY2(contenu(ini()) == c.contenu, c.forme);
        continue;
      }
      QVERIFY2(contenu(ini()) != c.contenu, c.forme);  // written by the close
      QCOMPARE(QString::fromStdString(cle("Fichier", "MRU0")), chemin("mesures.kw3"));
      QCOMPARE(cle("Korvanel", "DataTrie"), std::string("1"));
      QCOMPARE(cle("Autre", "Cle"), std::string("gardée"));
      QCOMPARE(cle("Sauvegarde", "Arecuperer"), std::string("0"));
      if (c.lien) QCOMPARE(contenu(ailleurs), contenu(ini()));
    }
    QFile::remove(ini());
  }

  // Settings files edited by hand (seeded): comments (';', '#', indented)
  // and blank lines in every place, sections of other programs, lines in
  // Latin-1 (key and value) and in UTF-8, blanks around '='. Through a start
  // and a close of the program, the settings are read, and every line comes
  // back as its bytes, in its order: the close only adds what it writes anew.
  void reglagesEditesALaMainGardes() {
    const QByteArray commentaires[] = {"; réglages de la salle 12", "# à ne pas changer", "   ; décalé",
                                       "\t# tabulation", ";", "; \xE9t\xE9 en Latin-1", "#[Faux]", "; Cle=valeur"};
    for (unsigned graine = 1; graine <= 4; ++graine) {
      std::mt19937 h(graine);
      const auto de = [&h](int n) { return static_cast<int>(h() % static_cast<unsigned>(n)); };
      const auto bruit = [&] {
        QByteArray t;
        for (int n = de(3); n > 0; --n) t += de(3) == 0 ? QByteArray("\n") : commentaires[de(8)] + "\n";
        return t;
      };
      QByteArray texte = bruit();
      QList<QByteArray> sections;
      sections << "[Fichier]\n" + bruit() + "MRU0=" + chemin("mesures.kw3").toUtf8() + "\n" + bruit();
      sections << "[Korvanel]\n" + bruit() + "DataTrie=1\n" + bruit();
      for (int s = 0; s < 1 + de(3); ++s) {
        QByteArray sec = (de(2) ? "[Autre" : "[Programme \xE9t\xE9 ") + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 1 + de(4); ++k) {
          sec += bruit();
          switch (de(3)) {
            case 0: sec += "Cl\xE9" + QByteArray::number(k) + "=\xE9t\xE9 " + QByteArray::number(de(100)) + "\n"; break;
            case 1: sec += "  Clé" + QByteArray::number(k) + " = /d/été/" + QByteArray::number(de(100)) + ".kw3  \n"; break;
            default: sec += "K" + QByteArray::number(k) + "=" + QByteArray::number(de(1000)) + "\n"; break;
          }
        }
        sections.insert(de(static_cast<int>(sections.size()) + 1), sec + bruit());
      }
      for (const QByteArray& sec : sections) texte += sec;
      QDir().mkpath(chemin("Documents/Korvanel"));
      {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texte);
      }
      auto a = lance("reglages");
      QCOMPARE(ligne(*a), "mru0 " + chemin("mesures.kw3"));
      QCOMPARE(ligne(*a), QString("trie 1"));
      QCOMPARE(ligne(*a), QString("pret"));
      fin(*a);
      const QByteArray ecrit = contenu(ini());
      QVERIFY2(ecrit != texte, "le fichier n'a pas été écrit à la fermeture");
      const QList<QByteArray> apres = ecrit.split('\n');
      qsizetype i = 0;
      for (const QByteArray& l : texte.split('\n')) {
        while (i < apres.size() && apres[i] != l) ++i;
        QVERIFY2(i < apres.size(), qPrintable(QString("graine %1 : ligne perdue « %2 »\n%3")
                                                  .arg(graine)
                                                  .arg(QString::fromLatin1(l))
                                                  .arg(QString::fromLatin1(ecrit))));
        ++i;
      }
      QCOMPARE(cle("Sauvegarde", "Arecuperer"), std::string("0"));
    }
    QFile::remove(ini());
  }

  void iniApresOKDesOptions() {
    // Two acquisition programs under old keys, one that no longer exists.
    for (const char* p : {"prog/korvanel-ph", "prog/korvanel-son"}) {
      QFile f(chemin(p));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\n");
      f.close();
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ecritIni("[Acquisition]\n4=" + chemin("prog/korvanel-son") + "\n7=" + chemin("prog/absent") + "\n9=" +
             chemin("prog/korvanel-ph") + "\n[Inconnue]\nCle=garde\n");
    auto a = lance("options");
    QCOMPARE(ligne(*a), QString("options %1").arg(0x008000));
    QVERIFY(a->waitForFinished(DelaiCopie));
    QCOMPARE(cle("Graphe", "Grille"), std::string("0"));
    QCOMPARE(cle("Graphe", "ZeroGradue"), std::string("1"));
    QCOMPARE(cle("Korvanel", "DataTrie"), std::string("0"));
    QCOMPARE(cle("Derivee", "Extrapole"), std::string("1"));
    QCOMPARE(cle("Color", "C1"), std::to_string(0x008000));
    // A colour with its high byte set is written as a signed decimal.
    QCOMPARE(cle("Color", "FondReticule"), std::string("-16777192"));
    QCOMPARE(cle("Acquisition", "0"), chemin("prog/korvanel-ph").toStdString());
    QCOMPARE(cle("Acquisition", "1"), chemin("prog/korvanel-son").toStdString());
    for (const char* k : {"2", "4", "7", "9"}) QCOMPARE(cle("Acquisition", k), std::string("<absent>"));
    QCOMPARE(cle("Inconnue", "Cle"), std::string("garde"));
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--copie") return copie(argc, argv);
  QCoreApplication app(argc, argv);
  TestCopiesProcessus t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_copiesprocessus.moc"
