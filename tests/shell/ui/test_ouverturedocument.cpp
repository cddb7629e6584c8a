// The main window's openings and saves offscreen, on a document with a
// calculation sheet and computed quantities: a refused file, a missing or
// damaged auto-save, the macro FILE|LOAD (through the same opening, a client
// leaving while its dialogs are open), Save As by the typed extension, the
// group folder with a planted link, and the acquisition program a document
// names.
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <filesystem>
#include <sys/stat.h>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/clientacquisition.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/formats.h"
#include "docfiles/litkw3.h"
#include "docfiles/macros.h"
#include "docfiles/ui/serveurmacros.h"
#include "datawindow/ui/newclavierdlg.h"
#include "docfiles/ui/affectenomdlg.h"
#include "docfiles/ui/pressepapierriche.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graph/ui/aide_dialogues.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/fichierlie.h"
#include "editing/moteur.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/filtres.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/aide_ouverture.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

class TestOuvertureDocument : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  bool ouvreMesures() { return fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true); }
  // mesures.kw3 with its ACQUISITION section naming the program.
  void documentNommantUnProgramme(const QString& nom, const QString& programme) {
    QByteArray d = contenu(chemin("mesures.kw3"));
    const QByteArray avant = "ACQUISITION\r\nCLAVIER\r\n\r\n";
    QVERIFY(d.contains(avant));
    d.replace(avant, "ACQUISITION\r\nEXTERNE\r\n" + programme.toUtf8() + "\r\n");
    ecrit(nom, d);
  }
  // An executable that leaves a mark beside it when it runs.
  QString programme(const QString& nom) {
    const QString p = chemin(nom);
    ecrit(p, "#!/bin/sh\ntouch \"$0.lance\"\n");
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return p;
  }

  // The program quit and started again: the user's settings as they start.
  void redemarre() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    InstalleDialoguesEchangeQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    InstalleDialoguesEchangeQt();
    QFile::remove(chemin("mesures.kw3"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3")));
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // A refused file leaves the open document whole: its sheet, its computed
  // quantities and values, its name and its flag.
  void fichierRefuseGardeLeDocument() {
    const QByteArray mesures = contenu(chemin("mesures.kw3"));
    ecrit(chemin("tronque.kw3"), mesures.left(mesures.indexOf("MEMO GRANDEURS") + 40));
    ecrit(chemin("vide.csv"), "");
    // Window sections refused: a graph world beyond the graph's worlds.
    QByteArray fenetres = mesures;
    const QByteArray courbes = "&2 COURBES\r\nx\r\ny\r\n";
    QVERIFY(fenetres.contains(courbes));
    fenetres.replace(courbes, courbes + "&2 MONDE\r\n99\r\n0\r\n");
    ecrit(chemin("fenetres.kw3"), fenetres);
    QDir().mkpath(chemin("groupe"));
    ecrit(chemin("groupe/Korvanel.KW3"), mesures.left(mesures.size() / 2));
    RepertoireGroupe = chemin("groupe").toStdString();
    struct Cas {
      const char* fichier;  // opened, or "Recevoir" for the group file
      bool modifie;
    };
    const Cas cas[] = {{"tronque.kw3", false}, {"vide.csv", true}, {"fenetres.kw3", false}, {"Recevoir", true}};
    for (const Cas& c : cas) {
      QVERIFY(ouvreMesures());
      const TcodeGrandeur z = IndexNom("z");
      QVERIFY(z != GrandeurInconnue && NbrePages == 2);
      ModifFichier = c.modifie;
      const Tetat avant = etat();
      // closed form z = 2x + y of page 1 (x = 1, 2, 3; y = 10, 20, 30)
      QCOMPARE(avant.z, (std::vector<double>{12, 24, 36}));
      QCOMPARE(avant.feuille.size(), std::size_t{3});
      Trepondeur r;
      r.reponses = {"non"};  // the save question of a modified document
      if (QString(c.fichier) == "Recevoir") fenetre_->action("RecevoirItem")->trigger();
      else QVERIFY(!fenetre_->commandes().LitFichier(chemin(c.fichier).toStdString(), true));
      const Tetat apres = etat();
      QVERIFY2(apres == avant, qPrintable(QString(c.fichier) + " : " + texte(apres) + " au lieu de " + texte(avant)));
      QVERIFY2(!r.textes.isEmpty(), c.fichier);  // the refusal was told
        QVERIFY2(fenetre_->windowTitle().startsWith("Korvanel Windows [" + chemin("mesures.kw3") + "]"),
               qPrintable(fenetre_->windowTitle()));
      ModifFichier = false;
    }
    RepertoireGroupe.clear();
  }

  // A file refused by File > Open, whatever its format, and a document
  // merged, leave every text of the open document as it was, character for
  // character (signs the code page of a .kw3 lacks included).
  void fichierRefuseOuFusionGardeLesTextes() {
    QVERIFY(ouvreMesures());
    ModifFichier = true;
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "autre.kxml"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin("autre.kxml")) && !QApplication::activeModalWidget(), 20000);
    QVERIFY(ouvreMesures());
    const QString signe = "Δt √x ≈ ∞ ≠ −1 → 😀";
    Tgrandeur* x = grandeurs[static_cast<std::size_t>(IndexNom("x"))];
    Tgrandeur* y = grandeurs[static_cast<std::size_t>(IndexNom("y"))];
    x->fonct.expression = signe.toStdString();
    y->setNomUnite("µm·s⁻¹");
    std::vector<std::string> feuille = fenetresDocument.valeurs->Memo();
    feuille.insert(feuille.begin(), "'Δt → ∞ σ 😀");
    fenetresDocument.valeurs->setMemo(feuille);
    fenetre_->GrapheOpen();
    auto* graphe = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(graphe);
    graphe->coeur().modelisation.lignesModele = {"'µ ≤ ∞ 😀", "y=a*x+b"};
    pages[1]->CommentaireP = "Page µ Δt → ∞ 😀";
    ModifFichier = true;
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "textes.kxml"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin("textes.kxml")) && !QApplication::activeModalWidget(), 20000);
    const std::string textes = chemin("textes.kxml").toStdString();
    {
      Trepondeur r;
      QVERIFY(fenetre_->commandes().LitFichier(textes, true));
      QVERIFY2(r.textes.isEmpty(), qPrintable(r.textes.join('|')));
    }
    const QStringList avant = textesDocument();
    for (const QString& attendu : {signe, QString("µm·s⁻¹"), QString("'Δt → ∞ σ 😀"), QString("'µ ≤ ∞ 😀"),
                                   QString("Page µ Δt → ∞ 😀")})
      QVERIFY2(avant.join('\n').contains(attendu), qPrintable(attendu + " absent de : " + avant.join(" / ")));
    // Two bytes FF FE under each extension read into the document, and a
    // document nested too deep.
    QStringList refuses;
    for (const char* ext : {"kw3", "kxml", "kvd", "txt", "csv", "cpt", "eps", "lab", "cmbl", "xml", "fits", "xlsx", "h5"}) {
      refuses << QString("ffe.") + ext;
      ecrit(chemin(refuses.back()), QByteArray("\xFF\xFE", 2));
    }
    ecrit(chemin("profond.kxml"), "<?xml version=\"1.0\"?><Korvanel>" + QByteArray("<a>").repeated(200) +
                                      QByteArray("</a>").repeated(200) + "</Korvanel>");
    refuses << "profond.kxml";
    for (const QString& f : refuses) {
      Trepondeur r;
      QVERIFY2(!fenetre_->commandes().LitFichier(chemin(f).toStdString(), true), qPrintable(f));
      QCOMPARE(nomFichierDocument, textes);
      const QStringList apres = textesDocument();
      QVERIFY2(apres == avant, qPrintable(f + " : " + apres.join(" / ")));
    }
    // File > Fusionner of a .kxml: the open document's own texts stay.
    Trepondeur r;
    TenregistrementImage choix(chemin("autre.kxml"));
    fenetre_->action("FileAddItem")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 4 && !QApplication::activeModalWidget(), 20000);
    const QStringList apres = textesDocument();
    for (const QString& l : avant) QVERIFY2(apres.contains(l), qPrintable(l + " perdu : " + apres.join(" / ")));
  }

  // Whatever the kind of a file and wherever its reading stops (empty, cut
  // in its header, cut in its body), a file refused by File > Open, by
  // "Fusionner" or by "Importer traitements" (which takes only a document's
  // calculations: a table or another format whole is refused too) leaves
  // the open document's whole saved form (every option: Save As compared
  // byte for byte), the program's settings and the modified flag as they
  // were. The document is in radians, with settings that differ from the
  // settings file's.
  void refusNeChangeRien_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("voie");  // "ouvre", "fusion", "importe"
    QTest::addColumn<bool>("modifie");
    auto donnee = [](const char* n) { return contenu(QString(KORVANEL_TEST_DATA) + "/" + n); };
    const QByteArray kvd = "KORVANEL DOS 2.0\r\nChute\r\nt x\r\ntemps\r\n\r\n";
    const QByteArray csv = "t;x\n0;1\n1;2\n2;4\n";
    struct Genre {
      const char* extension;
      QByteArray valide;  // a file the reader takes, cut in its header and body; empty: none
      bool fusion;        // "Fusionner" offers the kind too
      bool entete = true; // its header alone is refused (a text table of names alone is not)
    };
    const Genre genres[] = {
        {"kw3", donnee("docfiles/mesures.kw3"), true},
        {"kxml", donnee("docfiles/sansincertitude.kxml"), true},
        {"kvd", kvd, true},
        {"csv", csv, true},
        {"txt", QByteArray(csv).replace(';', '\t'), true, false},
        {"dat", QByteArray(csv).replace(';', '\t'), true, false},
        {"cpt", {}, true},
        {"eps", {}, true},
        {"lab", {}, true},
        {"cmbl", donnee("import/calculee.cmbl"), true},
        {"xml", donnee("import/astropy.xml"), true},
        {"fits", donnee("import/entiers.fits"), true},
        {"xlsx", donnee("import/mesures.xlsx"), true},
        {"h5", donnee("import/oscillo.h5"), true},
        {"wav", donnee("son/mono16.wav"), true},
        {"mp3", {}, false},
        {"avi", {}, true},
        {"mp4", {}, false},
        {"m4v", {}, false},
        {"png", {}, true},
        {"jpg", {}, false},
    };
    int k = 0;
    for (const Genre& g : genres) {
      // Empty, two bytes that start no format, and the valid file cut in
      // its header and inside its body (at a third, at two thirds).
      std::vector<std::pair<QString, QByteArray>> coupes = {{"vide", {}},
                                                            {"ffe", QByteArray("\xFF\xFE", 2)}};
      if (!g.valide.isEmpty()) {
        // A text file's first line, else 16 bytes.
        const qsizetype ligne = g.valide.indexOf('\n') + 1;
        if (g.entete) coupes.emplace_back("entete", g.valide.left(ligne > 0 && ligne < 64 ? ligne : 16));
        if (g.valide.size() > 64) {
          coupes.emplace_back("corps1", g.valide.left(g.valide.size() / 3));
          coupes.emplace_back("corps2", g.valide.left(g.valide.size() * 2 / 3));
        }
      }
      for (const char* voie : {"ouvre", "fusion", "importe"}) {
        if (voie == std::string_view("fusion") && !g.fusion) continue;
        auto refuses = coupes;
        // The calculations are imported from a program's document only.
        if (voie == std::string_view("importe") && !g.valide.isEmpty() && g.extension != std::string_view("kw3"))
          refuses.emplace_back("entier", g.valide);
        for (const auto& [coupe, octets] : refuses) {
          const QString nom = QString("%1-%2.%3").arg(coupe).arg(voie).arg(g.extension);
          QTest::newRow(qPrintable(nom)) << nom << octets << QString(voie) << (++k % 2 == 0);
        }
      }
    }
  }
  void refusNeChangeRien() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, octets);
    QFETCH(QString, voie);
    QFETCH(bool, modifie);
    const bool fusion = voie == "fusion";
    QVERIFY(ouvreMesures());
    AngleEnDegre = false;
    OrdreFiltrage = 5;
    Permute = !Permute;
    // The saved form, the settings and the flag before.
    QDir().mkpath(chemin("avant"));
    QDir().mkpath(chemin("apres"));
    QFile::remove(chemin("avant/etat.kw3"));
    QFile::remove(chemin("apres/etat.kw3"));
    QVERIFY(EnregistreSous(*fenetre_, chemin("avant"), "etat.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin("avant/etat.kw3")) && !QApplication::activeModalWidget(), 20000);
    const QByteArray formeAvant = contenu(chemin("avant/etat.kw3"));
    const std::string reglagesAvant = ImageReglages();
    FixeModifFichier(modifie);
    const std::string document = nomFichierDocument;
    ecrit(chemin(nom), octets);
    {  // the answers, until the refusal is over
      Trepondeur r;
      r.reponses = {"non"};  // the save question of a modified document, the merge's question
      r.dialogue = [](QWidget* w) {  // the columns' choice of a table's merge: given up
        if (auto* d = qobject_cast<QDialog*>(w); d && !qobject_cast<QFileDialog*>(w)) d->reject();
      };
      if (voie != "ouvre") {
        TenregistrementImage choix(chemin(nom));
        fenetre_->action(fusion ? "FileAddItem" : "FileCalcItem")->trigger();
      } else {
        QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      }
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
      // The file was refused, and the user told (a merge may also end at
      // the user's own answer, or take nothing from a file that holds nothing).
      QCOMPARE(nomFichierDocument, document);
      QVERIFY2(fusion || !r.textes.isEmpty(), qPrintable(nom));
      QCOMPARE(ModifFichier, modifie);
    }
    QCOMPARE(ImageReglages(), reglagesAvant);
    QVERIFY(EnregistreSous(*fenetre_, chemin("apres"), "etat.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin("apres/etat.kw3")) && !QApplication::activeModalWidget(), 20000);
    const QByteArray formeApres = contenu(chemin("apres/etat.kw3"));
    if (formeApres != formeAvant) {
      const QList<QByteArray> a = formeAvant.split('\n'), b = formeApres.split('\n');
      qsizetype i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      QFAIL(qPrintable(QString("%1 : ligne %2 « %3 » au lieu de « %4 »")
                           .arg(nom)
                           .arg(i + 1)
                           .arg(QString::fromLatin1(b.value(i).trimmed()))
                           .arg(QString::fromLatin1(a.value(i).trimmed()))));
    }
  }

  // A reopened document computes exactly the values it was saved with, in
  // both formats, whatever the settings of the program that reopens it:
  // every example, and a speed, its energy, an acceleration and a smoothing
  // computed with each derivative and smoothing setting.
  void valeursApresReouverture_data() {
    QTest::addColumn<QString>("exemple");  // empty: the derivative document
    QTest::addColumn<int>("degre");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<bool>("extrapole");
    QTest::addColumn<int>("ordre");
    QTest::addColumn<QString>("extension");
    const QStringList exemples =
        QDir(QString(KORVANEL_SOURCES) + "/doc/Exemples").entryList({"*.kw3", "*.kxml"}, QDir::Files);
    for (const char* ext : {".kw3", ".kxml"}) {
      for (const QString& e : exemples)
        QTest::newRow(qPrintable(e + " " + ext)) << e << 0 << 0 << true << 0 << QString(ext);
      const std::tuple<int, int, bool, int> reglages[] = {
          {1, 3, true, 2}, {2, 5, false, 3}, {3, 7, true, 1}, {2, 15, true, 5}, {1, 9, false, 4}};
      for (const auto& [d, n, x, o] : reglages)
        QTest::newRow(qPrintable(QString("dérivée %1 %2 %3 %4 %5").arg(d).arg(n).arg(x).arg(o).arg(ext)))
            << QString() << d << n << x << o << QString(ext);
    }
  }
  void valeursApresReouverture() {
    QFETCH(QString, exemple);
    QFETCH(int, degre);
    QFETCH(int, nombre);
    QFETCH(bool, extrapole);
    QFETCH(int, ordre);
    QFETCH(QString, extension);
    if (!exemple.isEmpty()) {
      QVERIFY(fenetre_->commandes().LitFichier(
          (QString(KORVANEL_SOURCES) + "/doc/Exemples/" + exemple).toStdString(), true));
    } else {
      // A fall pointed on a video: y(t) at 25 frames/s, 40 points, to the
      // micrometre (the document keeps 15 digits).
      QByteArray t = "t\ty\ns\tm\n";
      for (int i = 0; i < 40; ++i) {
        const double s = i * 0.04;
        t += QByteArray::number(s, 'f', 2) + "\t" +
             QByteArray::number(2.7 * s - 4.9 * s * s + 0.05 * std::sin(9 * s) + 0.003 * (i % 3), 'f', 6) + "\n";
      }
      ecrit(chemin("chute.txt"), t);
      QVERIFY(fenetre_->commandes().LitFichier(chemin("chute.txt").toStdString(), true));
      DegreDerivee = degre;
      NbreDerivee = nombre;
      ExtrapoleDerivee = extrapole;
      OrdreFiltrage = ordre;
      fenetre_->GrandeursOpen(true);
      QVERIFY(FValeurs);
      FValeurs->setMemo({"vy=diff(y,t)", "Ec=0.5*0.2*vy^2", "ay=diff2(y,t)", "yl=lissec(y)"});
      FValeurs->MajBtnClick();
      QVERIFY(IndexNom("Ec") != GrandeurInconnue && IndexNom("yl") != GrandeurInconnue);
    }
    const auto avant = toutesLesValeurs();
    QVERIFY(avant.size() >= 2);
    const QString document = chemin("reouvert" + extension);
    QFile::remove(document);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), extension == ".kxml" ? 4 : 1));
    redemarre();
    QVERIFY(fenetre_->commandes().LitFichier(document.toStdString(), true));
    const auto apres = toutesLesValeurs();
    for (const auto& [nom, valeurs] : avant) {
      QVERIFY2(apres.count(nom), nom.c_str());
      const std::vector<double>& lues = apres.at(nom);
      QString detail;
      if (!valeurs.empty() && !lues.empty())
        detail = QString(" : %1 au lieu de %2").arg(lues[0], 0, 'g', 17).arg(valeurs[0], 0, 'g', 17);
      QVERIFY2(memesValeurs(valeurs, lues), qPrintable(QString::fromStdString(nom) + detail));
    }
    ModifFichier = false;
  }

  // A CCD profile (.eps) without its signature, opened with File > Open
  // over the open document: one box saying why, then "Impossible d'ajouter
  // le fichier", and the document as it was; a long file or one of four
  // lines.
  void profilCCDSansSignature() {
    std::string sommets;
    for (int i = 0; i < 40; ++i) sommets += std::to_string(302 + i) + " 1712 l\r\n";
    ecrit(chemin("profil.eps"), QByteArray::fromStdString("%!PS\r\n%%\r\n%%\r\n%% autre\r\n" +
                                                         std::string(15 * 3, ' ') + "\r\n" + sommets));
    ecrit(chemin("court.eps"), "%!PS\r\n%%\r\n%%\r\n%% autre\r\n");
    for (const char* nom : {"profil.eps", "court.eps"}) {
      QVERIFY(ouvreMesures());
      const Tetat avant = etat();
      Trepondeur r;
      QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      QTRY_COMPARE(r.textes, QStringList({"Ce n'est pas un fichier CCD\nImpossible d'ajouter le fichier"}));
      QCOMPARE(etat(), avant);
      ModifFichier = false;
    }
  }

  // A new document (Nouveau > Clavier, Nouveau > Simulation) after a
  // document with a calculation sheet: the sheet holds none of its lines.
  void nouveauDocumentSansLaFeuillePrecedente() {
    ecrit(chemin("table.csv"), "u;w\n1;2\n3;4\n");
    for (const char* commande : {"NewClavierItem", "NewSimulationItem", "FileNewClipItem", "table.csv", "NewClavierItem"}) {
      QGuiApplication::clipboard()->setText("u\tw\n1\t2\n3\t4\n");
      QVERIFY(ouvreMesures());
      const std::vector<std::string> anciennes = etat().feuille;
      QCOMPARE(anciennes.size(), std::size_t{3});
      ModifFichier = false;
      Trepondeur r;
      r.dialogue = [](QWidget* w) {
        if (auto* d = qobject_cast<TNewClavierDlg*>(w)) {
          d->GridVariab->setItem(0, 0, new QTableWidgetItem("u"));
          d->GridVariab->setItem(1, 0, new QTableWidgetItem("w"));
          d->MemoClavier->setPlainText("essai");
          d->accept();
        } else if (auto* q = qobject_cast<QDialog*>(w)) {
          q->accept();
        }
      };
      if (QString(commande).endsWith(".csv")) QVERIFY(OuvreParMenu(*fenetre_, chemin(commande)));
      else fenetre_->action(commande)->trigger();
      QCoreApplication::processEvents();
      QVERIFY2(NbrePages >= 1, commande);
      QVERIFY(fenetresDocument.valeurs);
      for (const std::string& l : fenetresDocument.valeurs->Memo())
        QVERIFY2(std::find(anciennes.begin(), anciennes.end(), l) == anciennes.end(),
                 (std::string(commande) + " : " + l).c_str());
      ModifFichier = false;
    }
  }

  // "Nouveau > Image > Courbes" over a document shown in a graph: the
  // document goes with its quantities' buttons, and "Exporter Python" has
  // no page left to export; the next document brings its own buttons.
  void nouveauDocumentSansBoutonsNiExport() {
    QVERIFY(ouvreMesures());
    fenetre_->action("GrapheItem")->trigger();
    QCoreApplication::processEvents();
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    auto boutons = [g] { return BoutonsGrandeurs(*g); };
    QVERIFY(!boutons().isEmpty());
    fenetre_->UpdateMenuItems();
    QVERIFY(fenetre_->action("ExporterPython")->isEnabled());
    ModifFichier = false;
    fenetre_->action("CourbesItem")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(NbrePages, 0);
    QCOMPARE(boutons(), QStringList());
    fenetre_->UpdateMenuItems();
    QVERIFY(!fenetre_->action("ExporterPython")->isEnabled());
    QVERIFY(ouvreMesures());
    QCoreApplication::processEvents();
    const QStringList lus = boutons();
    QVERIFY(!lus.isEmpty());
    // A refused file: the document kept, its buttons with it.
    ecrit(chemin("vide.csv"), "");
    Trepondeur r;
    QVERIFY(!fenetre_->commandes().LitFichier(chemin("vide.csv").toStdString(), true));
    QCoreApplication::processEvents();
    QCOMPARE(boutons(), lus);
  }

  // A table of one column opened with File > Open, as .csv and as .txt:
  // its heading names the quantity, every line is a point.
  // Written with decimal commas too ("4,5", with plain numbers among them):
  // the one name over the rows makes them one column of decimals, nothing
  // asked.
  void tableDUneColonne() {
    for (const int lignes : {3, 20000})
      for (const char* decimales : {"", ",5"}) {
        QByteArray t = "m\n";
        for (int i = 0; i < lignes; ++i) t += QByteArray::number(i % 7) + (i % 2 ? "" : decimales) + "\n";
        const double derniere = (lignes - 1) % 7 + (*decimales && (lignes - 1) % 2 == 0 ? 0.5 : 0.0);
        for (const char* nom : {"masses.csv", "masses.txt"}) {
          ecrit(chemin(nom), t);
          Trepondeur r;
          QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
          QCOMPARE(r.textes, QStringList());
          QVERIFY2(NbrePages == 1 && NbreVariab == 1, nom);
          const int m = IndexNom("m");
          QVERIFY2(m != GrandeurInconnue, nom);
          QCOMPARE(pages[1]->nmes(), lignes);
          QCOMPARE(pages[1]->ValeurVar[m][lignes - 1], derniere);
          ModifFichier = false;
        }
      }
  }

  // A title line (no name) and numbers that each hold one comma: as much
  // two columns of integers as one of decimals; the user is asked, "Oui"
  // reads two, the title as the page's comment.
  void titreEtDeuxColonnesDEntiers() {
    ecrit(chemin("comptages.csv"), "Mesures du 5 mai\n0,25\n10,31\n20,28\n30,22\n");
    Trepondeur r;
    r.reponses = {"oui"};
    QVERIFY(OuvreParMenu(*fenetre_, chemin("comptages.csv")));
    QCOMPARE(r.textes, QStringList{QString::fromUtf8(messageVirgulesColonnes)});
    QCOMPARE(NbreVariab, 2);
    QCOMPARE(pages[1]->CommentaireP, std::string("Mesures du 5 mai"));
    QCOMPARE(pages[1]->nmes(), 4);
    const double t[] = {0, 10, 20, 30}, n[] = {25, 31, 28, 22};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(pages[1]->ValeurVar[0][i], t[i]);
      QCOMPARE(pages[1]->ValeurVar[1][i], n[i]);
    }
    ModifFichier = false;
  }

  // A Logger Pro file whose calculated column v holds its values (beside a
  // calculated column a that holds none) opens with no refused sheet line:
  // v read as data, a computed from it, and the graph drawn.
  void loggerProAvecColonneCalculee() {
    const QString nom = chemin("calculee.cmbl");
    QFile::remove(nom);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/import/calculee.cmbl", nom));
    Trepondeur r;
    QVERIFY(OuvreParMenu(*fenetre_, nom));
    QCOMPARE(r.textes, QStringList());
    QCOMPARE(NbrePages, 1);
    const TcodeGrandeur v = IndexNom("v"), a = IndexNom("a");
    QVERIFY(v != GrandeurInconnue && a != GrandeurInconnue);
    QCOMPARE(pages[1]->nmes(), 7);
    QCOMPARE(pages[1]->ValeurVar[v][3], 0.6);
    // v = 2t: a = 2 m/s² on every point.
    for (int i = 0; i < 7; ++i)
      QVERIFY2(std::abs(pages[1]->ValeurVar[a][i] - 2) < 1e-9, qPrintable(QString::number(i)));
    QCoreApplication::processEvents();
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    g->vue(1).repaint();
    QVERIFY(g->coeur().G(1).grapheOK);
    QVERIFY(!g->coeur().G(1).courbes.empty());
    ModifFichier = false;
  }

  // A spreadsheet's "Texte Unicode" export (UTF-16, tab-separated), little-
  // or big-endian, with or without its mark, opened with File > Open as
  // .txt and as .csv: names and values as from the same table in UTF-8.
  void tableUtf16() {
    struct Cas {
      bool petit, marque;
      const char* nom;
      int lignes;
    };
    const Cas cas[] = {{true, true, "le_bom.txt", 3},      {true, false, "le.txt", 2500},
                       {false, true, "be_bom.txt", 2500},  {false, false, "be.txt", 3},
                       {true, true, "le_bom.csv", 2500},   {true, false, "le.csv", 3},
                       {false, true, "be_bom.csv", 3},     {false, false, "be.csv", 2500}};
    for (const Cas& c : cas) {
      QString t = QString::fromUtf8("t\t\u03B8\r\n");
      // A French spreadsheet's decimal comma in the .txt table; a point in
      // the .csv one, where a comma would separate the cells.
      const bool txt = QString(c.nom).endsWith(".txt");
      for (int i = 0; i < c.lignes; ++i) t += QString("%1\t%2%35\r\n").arg(i).arg(2 * i).arg(txt ? "," : ".");
      QByteArray octets;
      if (c.marque) octets = c.petit ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
      for (const QChar q : t) {
        const char bas = static_cast<char>(q.unicode() & 0xFF), haut = static_cast<char>(q.unicode() >> 8);
        octets += c.petit ? bas : haut;
        octets += c.petit ? haut : bas;
      }
      // What the same table gives in UTF-8: the names and the columns.
      auto lu = [] {
        std::vector<std::pair<std::string, std::vector<double>>> r;
        for (int q = 0; q < NbreVariab && NbrePages >= 1; ++q) {
          const std::vector<double>& v = pages[1]->ValeurVar[q];
          r.emplace_back(grandeurs[q]->nom, std::vector<double>(v.begin(), v.begin() + pages[1]->nmes()));
        }
        return r;
      };
      const QString utf8 = chemin(QString("utf8_") + c.nom);
      ecrit(utf8, t.toUtf8());
      QVERIFY(OuvreParMenu(*fenetre_, utf8));
      const auto attendu = lu();
      QVERIFY2(!attendu.empty(), c.nom);
      ModifFichier = false;
      ecrit(chemin(c.nom), octets);
      Trepondeur r;
      QVERIFY(OuvreParMenu(*fenetre_, chemin(c.nom)));
      QVERIFY2(r.textes.isEmpty(), qPrintable(c.nom + (": " + r.textes.join(" / "))));
      QVERIFY2(lu() == attendu, c.nom);
      if (txt) {
        const int theta = IndexNom("\u03B8");
        QVERIFY2(NbreVariab == 2 && theta != GrandeurInconnue, c.nom);
        QCOMPARE(pages[1]->nmes(), c.lignes);
      }
      ModifFichier = false;
    }
  }

  // "Récupération sauvegarde auto.": the save question first; a missing or
  // damaged auto-save leaves the document and its flag.
  void recuperationDemandeEtGarde() {
    QAction* recuperer = fenetre_->action("RecupItem");
    const QString autoSauvegarde = QString::fromStdString(nomFichierAutoSauvegarde);
    const QByteArray mesures = contenu(chemin("mesures.kw3"));
    QVERIFY(ouvreMesures());
    ModifFichier = true;
    const Tetat avant = etat();
    {
      // Cancel: nothing happens.
      Trepondeur r;
      r.reponses = {"annuler"};
      ecrit(autoSauvegarde, mesures);
      recuperer->trigger();
      QCOMPARE(r.textes, QStringList{"Sauvegarde des modifications de mesures.kw3"});
      QVERIFY2(etat() == avant, qPrintable(texte(etat())));
    }
    for (const QByteArray& sauvegarde : {QByteArray("<absent>"), mesures.left(mesures.size() / 3)}) {
      QFile::remove(autoSauvegarde);
      if (sauvegarde != "<absent>") ecrit(autoSauvegarde, sauvegarde);
      Trepondeur r;
      r.reponses = {"non"};
      recuperer->trigger();
      QCOMPARE(r.textes.size(), 2);  // the question, then the refusal
      QVERIFY2(etat() == avant, qPrintable(texte(etat())));
    }
    // A readable auto-save comes back unnamed and modified.
    ecrit(autoSauvegarde, mesures);
    Trepondeur r;
    r.reponses = {"non"};
    recuperer->trigger();
    QCOMPARE(r.textes, QStringList{"Sauvegarde des modifications de mesures.kw3"});
    QCOMPARE(NbrePages, 2);
    QVERIFY(nomFichierDocument.empty());
    QVERIFY(ModifFichier);
  }

  // Save As: the typed extension decides, no file replaced unasked, the
  // title follows.
  void enregistrerSousSelonLExtensionTapee() {
    QVERIFY(ouvreMesures());
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("pendule.kw3")));
    const QByteArray pendule = contenu(chemin("pendule.kw3"));
    const auto enregistreSous = [this](const QString& filtre, const QString& nom, const QStringList& reponses) {
      Trepondeur r;
      r.reponses = reponses;
      r.dialogue = [&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        if (!filtre.isEmpty()) d->selectNameFilter(filtre);
        d->setDirectory(dossier_.path());
        QCoreApplication::processEvents();
        d->findChild<QLineEdit*>("fileNameEdit")->setText(nom);
        static_cast<QDialog*>(d)->accept();
      };
      fenetre_->action("FileSaveAsItem")->trigger();
      return r.textes;
    };
    // "pendule.kxml" typed with the text document's filter.
    enregistreSous("Korvanel (*.kw3)", "pendule.kxml", {});
    QCOMPARE(contenu(chemin("pendule.kw3")), pendule);
    QVERIFY(contenu(chemin("pendule.kxml")).startsWith("<?xml"));
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("pendule.kxml") + "]"));
    // "cours.kw3" typed with the XML filter remembered.
    enregistreSous({}, "cours.kw3", {});
    QVERIFY(QFile::exists(chemin("cours.kw3")));
    QVERIFY(!contenu(chemin("cours.kw3")).startsWith("<?xml"));
    QVERIFY(!QFile::exists(chemin("cours.kxml")));
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("cours.kw3") + "]"));
    // A name the filter changes into an existing file: asked, No keeps it.
    QCOMPARE(enregistreSous("Korvanel (*.kw3)", "pendule.dat", {"non"}),
             QStringList{"pendule.kw3 existe déjà. Le remplacer ?"});
    QCOMPARE(contenu(chemin("pendule.kw3")), pendule);
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("cours.kw3") + "]"));
    QCOMPARE(enregistreSous("Korvanel (*.kw3)", "pendule.dat", {"oui"}).size(), 1);
    QVERIFY(contenu(chemin("pendule.kw3")) != pendule);
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("pendule.kw3") + "]"));
  }

  // FILE|LOAD opens as File > Open: the former sheet goes; a client that
  // leaves while the opening's dialogs are up does not bring the program
  // down.
  void chargementParMacro() {
    QVERIFY(ouvreMesures());
    ecrit(chemin("sansnoms.txt"), "1\t10\n2\t20\n3\t35\n");
    QVERIFY(fenetre_->DemarreServeurMacros(chemin("Korvanel64")));
    auto* client = new QLocalSocket;
    client->connectToServer(chemin("Korvanel64"));
    QVERIFY(client->waitForConnected(2000));
    bool nomme = false;
    Trepondeur r;
    r.dialogue = [&](QWidget* w) {
      auto* d = qobject_cast<TAffecteNomDlg*>(w);
      if (!d) return;
      // The client goes while the column names are asked, then OK.
      client->abort();
      QTimer::singleShot(1000, d, [d, &nomme] {
        nomme = true;
        d->findChild<QPushButton*>("OKBtn")->click();
      });
    };
    client->write("FILE|LOAD(" + chemin("sansnoms.txt").toUtf8() + ")\n");
    client->flush();
    QTRY_VERIFY_WITH_TIMEOUT(nomme && !QApplication::activeModalWidget() &&
                                 nomFichierDocument == chemin("sansnoms.txt").toStdString(),
                             20000);
    delete client;
    for (const QString& t : r.textes) QVERIFY2(!t.contains("attendu"), qPrintable(t));
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 3);
    // No line of the former sheet is left, no quantity of it either.
    for (const std::string& l : fenetresDocument.valeurs->Memo())
      QVERIFY2(l.find("z=") == std::string::npos && l.find("k=") == std::string::npos, l.c_str());
    QCOMPARE(IndexNom("z"), GrandeurInconnue);
    QVERIFY(fenetre_->serveurMacros()->actif());
  }

  // FILE|LOAD over a modified document whose save question, or the save
  // dialog after "Oui", is cancelled: answered as a cancel, no error shown,
  // the document as it was.
  void chargementParMacroAnnule() {
    QVERIFY(fenetre_->DemarreServeurMacros(chemin("Korvanel64")));
    QLocalSocket client;
    client.connectToServer(chemin("Korvanel64"));
    QVERIFY(client.waitForConnected(2000));
    QFile::remove(chemin("autre.kw3"));
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("autre.kw3")));
    for (const char* reponse : {"annuler", "oui"}) {
      ModifFichier = false;
      QVERIFY(ouvreMesures());
      nomFichierDocument.clear();  // "Oui" then asks for a name
      ModifFichier = true;
      const Tetat avant = etat();
      Trepondeur r;
      r.reponses = {reponse};
      r.dialogue = [](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) d->reject();
      };
      client.write("FILE|LOAD(" + chemin("autre.kw3").toUtf8() + ")\n");
      client.flush();
      QVERIFY(QTest::qWaitFor([&] { return client.canReadLine(); }, 20000));
      QCOMPARE(QString::fromUtf8(client.readLine()).trimmed(), QString(messageOuvertureAnnulee));
      QCOMPARE(r.textes, QStringList{"Sauvegarde des données"});
      QVERIFY(etat() == avant);
    }
  }

  // A file handed over by a second start while the column names of a
  // headerless table are asked waits until the table is read, then opens
  // as a File > Open: the two documents are never mixed.
  void fichierTransmisAttendLeDialogue() {
    QVERIFY(ouvreMesures());
    const Tetat mesures = etat();
    fenetre_->commandes().NouveauDocument();
    ecrit(chemin("sansnoms.txt"), "1\t10\n2\t20\n3\t35\n");
    std::string pendant = "<dialogue non vu>";
    Trepondeur r;
    r.dialogue = [&](QWidget* w) {
      auto* d = qobject_cast<TAffecteNomDlg*>(w);
      if (!d) return;
      fenetre_->PosteOuvreFichier(chemin("mesures.kw3"));
      // OK once the window has taken the file and holds it back (or, were it
      // not held, has opened it).
      AttendPuisRepond(
          [this, d] {
            return fenetre_->OuverturesEnAttente() > 0 || nomFichierDocument == chemin("mesures.kw3").toStdString()
                       ? d
                       : nullptr;
          },
          nullptr,
          [&pendant](QWidget* w) {
            pendant = nomFichierDocument;
            w->findChild<QPushButton*>("OKBtn")->click();
          },
          DelaiModale);
    };
    QVERIFY(fenetre_->commandes().LitFichier(chemin("sansnoms.txt").toStdString(), true));
    QCOMPARE(pendant, std::string());
    QCOMPARE(nomFichierDocument, chemin("sansnoms.txt").toStdString());
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(nomFichierDocument == chemin("mesures.kw3").toStdString(), 5000);
    QVERIFY2(etat() == mesures, qPrintable(texte(etat())));
  }

  // A file handed over while a dialog of the program's own is open (not a
  // reading: the options) waits until it is closed, then opens.
  void fichierTransmisAttendLesOptions() {
    QVERIFY(ouvreMesures());
    ecrit(chemin("transmis.kw3"), contenu(chemin("mesures.kw3")));
    std::string pendant = "<dialogue non vu>";
    plusTard<QDialog>([&](QDialog* d) {
      fenetre_->PosteOuvreFichier(chemin("transmis.kw3"));
      AttendPuisRepond(
          [this, d] {
            return fenetre_->OuverturesEnAttente() > 0 || nomFichierDocument == chemin("transmis.kw3").toStdString()
                       ? d
                       : nullptr;
          },
          nullptr,
          [&pendant](QWidget* w) {
            pendant = nomFichierDocument;
            static_cast<QDialog*>(w)->reject();
          },
          DelaiModale);
    });
    fenetre_->action("OptionsItem")->trigger();
    QCOMPARE(pendant, chemin("mesures.kw3").toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(nomFichierDocument == chemin("transmis.kw3").toStdString(), 20000);
  }

  // Two files handed over while the save question is up: one question at
  // a time, the files opened in turn.
  void fichiersTransmisPendantLaQuestion() {
    QVERIFY(ouvreMesures());
    ModifFichier = true;
    ecrit(chemin("autre.txt"), "x\ty\n1\t2\n3\t4\n");
    int questions = 0;
    bool empilee = false;
    QTimer veille;
    QPointer<QWidget> premiere;
    connect(&veille, &QTimer::timeout, this, [&] {
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!b || b == premiere) return;
      if (premiere) empilee = true;  // a second box over the first
      ++questions;
      premiere = b;
      if (questions == 1) fenetre_->PosteOuvreFichier(chemin("autre.txt"));
      // "Non" once the second file waits its turn behind the question.
      AttendPuisRepond([this, b] { return fenetre_->OuverturesEnAttente() > 0 ? b : nullptr; }, nullptr,
                       [](QWidget* w) { w->findChild<QPushButton*>("non")->click(); }, DelaiModale);
    });
    veille.start(20);
    ecrit(chemin("sansnoms.kw3"), contenu(chemin("mesures.kw3")));
    fenetre_->PosteOuvreFichier(chemin("sansnoms.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(nomFichierDocument == chemin("autre.txt").toStdString(), 5000);
    QVERIFY(!empilee);
    QCOMPARE(questions, 1);
    QCOMPARE(pages[1]->nmes(), 2);
  }

  // A file handed over by a second start replaces the document: closing the
  // window then asks about that file, under its own name.
  void questionDeFermetureApresFichierTransmis() {
    QVERIFY(ouvreMesures());
    ecrit(chemin("transmis.kw3"), contenu(chemin("mesures.kw3")));
    fenetre_->PosteOuvreFichier(chemin("transmis.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(nomFichierDocument == chemin("transmis.kw3").toStdString(), 5000);
    // A page added by the user.
    fenetre_->action("PageNewItem")->trigger();
    QTRY_VERIFY(ModifFichier);
    Trepondeur r;
    r.reponses = {"annuler"};
    fenetre_->close();
    QCOMPARE(r.textes, QStringList{"Sauvegarde des modifications de transmis.kw3"});
    QVERIFY(fenetre_->isVisible());
  }

  // Another copy saved the document since it was opened here: Save asks
  // before replacing that save; No keeps it (and the changes here), Yes
  // writes; with nothing written elsewhere, no question.
  void fichierModifieParUnAutreProgramme() {
    QVERIFY(ouvreMesures());
    ModifFichier = true;
    const QByteArray autre = contenu(chemin("mesures.kw3")) + "\r\n";
    ecrit(chemin("mesures.kw3"), autre);
    QAction* enregistrer = fenetre_->action("FileSaveItem");
    {
      Trepondeur r;
      r.reponses = {"non"};
      enregistrer->trigger();
      QCOMPARE(r.textes, QStringList{"mesures.kw3 a été modifié par un autre programme. Le remplacer ?"});
      QCOMPARE(contenu(chemin("mesures.kw3")), autre);
      QVERIFY(ModifFichier);
    }
    {
      Trepondeur r;
      r.reponses = {"oui"};
      enregistrer->trigger();
      QCOMPARE(r.textes.size(), 1);
      QVERIFY(contenu(chemin("mesures.kw3")) != autre);
      QVERIFY(!ModifFichier);
    }
    Trepondeur r;
    ModifFichier = true;
    enregistrer->trigger();
    QCOMPARE(r.textes, QStringList());
    QVERIFY(!ModifFichier);
  }

  // Another program rewrites the file in place, same size, and puts its
  // modification time back (as `touch -r` does): Save still asks, for a
  // change of one byte at the start, the middle or the end.
  void reecritureEnPlaceAHeureRemise() {
    const QByteArray original = contenu(chemin("mesures.kw3"));
    for (const double ou : {0.0, 0.5, 1.0}) {
      ecrit(chemin("mesures.kw3"), original);
      QVERIFY(ouvreMesures());
      ModifFichier = true;
      const QByteArray nom = chemin("mesures.kw3").toUtf8();
      struct stat avant {};
      QCOMPARE(::stat(nom.constData(), &avant), 0);
      // The clock of the file times moves in steps of a few milliseconds:
      // the rewrite comes once it has moved past the reading.
      QVERIFY(QTest::qWaitFor([&] {
        ecrit(chemin("horloge"), "x");
        struct stat h {};
        return ::stat(chemin("horloge").toUtf8().constData(), &h) == 0 &&
               (h.st_ctim.tv_sec != avant.st_ctim.tv_sec || h.st_ctim.tv_nsec != avant.st_ctim.tv_nsec);
      }, 5000));
      QByteArray autre = contenu(chemin("mesures.kw3"));
      const auto i = std::min<qsizetype>(autre.size() - 1, static_cast<qsizetype>(ou * autre.size()));
      autre[i] = autre[i] == 'x' ? 'y' : 'x';
      {
        QFile f(chemin("mesures.kw3"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(i));
        QCOMPARE(f.write(autre.constData() + i, 1), qint64{1});
      }
      const timespec temps[2] = {avant.st_atim, avant.st_mtim};
      QCOMPARE(::utimensat(AT_FDCWD, nom.constData(), temps, 0), 0);
      struct stat apres {};
      QCOMPARE(::stat(nom.constData(), &apres), 0);
      QCOMPARE(apres.st_ino, avant.st_ino);
      QCOMPARE(apres.st_size, avant.st_size);
      QCOMPARE(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec);
      Trepondeur r;
      r.reponses = {"non"};
      fenetre_->action("FileSaveItem")->trigger();
      QCOMPARE(r.textes, QStringList{"mesures.kw3 a été modifié par un autre programme. Le remplacer ?"});
      QCOMPARE(contenu(chemin("mesures.kw3")), autre);
      ModifFichier = false;
    }
    ecrit(chemin("mesures.kw3"), original);
  }

  // A document whose page links a clip kept elsewhere, saved into a folder
  // holding another "d-1.avi": "Non" to replacing it keeps the page on its
  // own clip, by its whole name, after reopening. A copy of the clip shows
  // its progress and "Annuler" abandons it, leaving nothing behind.
  void clipLieALEnregistrementSous() {
    QDir().mkpath(chemin("clips"));
    QDir().mkpath(chemin("autre"));
    QDir().mkpath(chemin("vide"));
    ecrit(chemin("clips/film.avi"), QByteArray(4 << 20, 'f'));
    ecrit(chemin("autre/d-1.avi"), "un autre clip");
    QByteArray d = contenu(chemin("mesures.kw3"));
    const QByteArray repere = "&1 REPERE\r\n";
    QVERIFY(d.contains(repere));
    d.insert(d.indexOf(repere), "&1 BITMAP\r\n" + chemin("clips/film.avi").toUtf8() + "\r\n");
    ecrit(chemin("clip.kw3"), d);
    const std::string film = chemin("clips/film.avi").toStdString();
    // Save As where the name is taken: "Non".
    QVERIFY(fenetre_->commandes().LitFichier(chemin("clip.kw3").toStdString(), true));
    QCOMPARE(pages[1]->NomFichierBitMap(), film);
    {
      Trepondeur r;
      r.reponses = {"non"};
      QVERIFY(fenetre_->commandes().SauveSous(chemin("autre/d.kw3").toStdString(), 1));
      QCOMPARE(r.textes, QStringList{"Le fichier " + chemin("autre/d-1.avi") + " existe déjà. Le remplacer ?"});
    }
    QCOMPARE(contenu(chemin("autre/d-1.avi")), QByteArray("un autre clip"));
    // Save As where the copy is made, "Annuler" in its progress box: the
    // copy's step waits for the box to be answered, then asks the box again
    // as its next step would (however fast the copy runs on this machine).
    QVERIFY(fenetre_->commandes().LitFichier(chemin("clip.kw3").toStdString(), true));
    const TprogressionCopieLiee boite = ProgressionCopieLiee();
    QVERIFY(boite);
    TreponseDialogue<QProgressDialog> annule([](QProgressDialog* p) { p->cancel(); });
    int etapes = 0;
    FixeProgressionCopieLiee([&](std::uint64_t fait, std::uint64_t total) {
      ++etapes;
      if (!boite(fait, total)) return false;
      if (fait >= total || !QTest::qWaitFor([&] { return annule.vus > 0; }, 20000)) return true;
      return boite(fait, total);
    });
    QVERIFY(fenetre_->commandes().SauveSous(chemin("vide/d.kw3").toStdString(), 1));
    FixeProgressionCopieLiee(boite);
    QCOMPARE(annule.vus, 1);
    QVERIFY(etapes >= 2 && etapes < 10);
    QCOMPARE(QDir(chemin("vide")).entryList(QDir::Files | QDir::Hidden), QStringList{"d.kw3"});
    // Reopened, each document links the clip where it lies.
    for (const char* nom : {"autre/d.kw3", "vide/d.kw3"}) {
      QVERIFY(contenu(chemin(nom)).contains("&1 BITMAP\r\n" + chemin("clips/film.avi").toUtf8() + "\r\n"));
      fenetre_->commandes().NouveauDocument();
      QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
      QCOMPARE(pages[1]->NomFichierBitMap(), film);
    }
    ModifFichier = false;
  }

  // "Envoyer" never writes through a link planted in the group folder, and
  // "Recevoir" never reads through one.
  void dossierDeGroupeSansLien() {
    QDir().mkpath(chemin("partage"));
    ecrit(chemin("victime.txt"), "à moi");
    QVERIFY(QFile::link(chemin("victime.txt"), chemin("partage/KORVANEL.kw3")));
    RepertoireGroupe = chemin("partage").toStdString();
    QVERIFY(ouvreMesures());
    fenetre_->UpdateMenuItems();
    QVERIFY(fenetre_->action("EnvoyerItem")->isEnabled());
    {
      Trepondeur r;
      fenetre_->action("EnvoyerItem")->trigger();
      QCOMPARE(r.textes.size(), 1);
    }
    QCOMPARE(contenu(chemin("victime.txt")), QByteArray("à moi"));
    QVERIFY(QFileInfo(chemin("partage/KORVANEL.kw3")).isSymLink());
    // A link to a document: not opened.
    QVERIFY(QFile::remove(chemin("partage/KORVANEL.kw3")));
    QFile::remove(chemin("autre.kw3"));
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("autre.kw3")));
    QVERIFY(QFile::link(chemin("autre.kw3"), chemin("partage/Korvanel.KW3")));
    {
      Trepondeur r;
      fenetre_->action("RecevoirItem")->trigger();
      QCOMPARE(r.textes.size(), 1);
    }
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
    // Without the link, the document goes there as a file of its own.
    QVERIFY(QFile::remove(chemin("partage/Korvanel.KW3")));
    fenetre_->action("EnvoyerItem")->trigger();
    QVERIFY(QFileInfo(chemin("partage/Korvanel.KW3")).isFile());
    QVERIFY(!QFileInfo(chemin("partage/Korvanel.KW3")).isSymLink());
    RepertoireGroupe.clear();
  }

  // File > Fusionner, the file chosen in its dialog: a document cut inside a
  // page's rows is refused as File > Open refuses it, and the open document
  // stays exactly as it was (pages, sheet, name, flag); a document with
  // per-point uncertainties is appended with them.
  void fusionnerRefuseOuAvecIncertitudes() {
    const QByteArray mesures = contenu(chemin("mesures.kw3"));
    QByteArray autre = mesures;
    const QByteArray memo = "3 MEMO GRANDEURS\r\n'calculs\r\n";
    QVERIFY(autre.contains(memo));
    autre.replace(memo, "4 MEMO GRANDEURS\r\n'calculs\r\nw=3*x\r\n");
    const QByteArray rangee = " 5.00000000000000E+0000  5.00000000000000E+0001 \r\n";
    const qsizetype r = autre.indexOf(rangee);
    QVERIFY(r > 0);
    auto fusionne = [this](const QString& nom) {
      Trepondeur rep;
      TenregistrementImage choix(chemin(nom));  // the file typed in the dialog
      fenetre_->action("FileAddItem")->trigger();
      return rep.textes;
    };
    // Cut inside a row, and after a whole row but before the page's count.
    for (const qsizetype fin : {r + 10, r}) {
      QVERIFY(ouvreMesures());
      ModifFichier = false;
      const Tetat avant = etat();
      ecrit(chemin("coupe.kw3"), autre.left(fin));
      const QStringList textes = fusionne("coupe.kw3");
      QVERIFY2(textes == QStringList{"Erreur de lecture du fichier"}, qPrintable(textes.join("|")));
      QCOMPARE(texte(etat()), texte(avant));
      QVERIFY(etat() == avant);
      QCOMPARE(IndexNom("w"), GrandeurInconnue);
    }
    // Per-point uncertainties of x and y on the first page.
    QByteArray incert = mesures;
    const QByteArray apres = "&1 VALEUR CONST\r\n";
    QVERIFY(incert.contains(apres));
    incert.insert(incert.indexOf(apres),
                  "&3 INCERT VAR\r\n 1.0E-0001  1.0E+0000 \r\n 2.0E-0001  2.0E+0000 \r\n"
                  " 3.0E-0001  3.0E+0000 \r\n");
    ecrit(chemin("incert.kw3"), incert);
    QVERIFY(ouvreMesures());
    ModifFichier = false;
    QVERIFY(fusionne("incert.kw3").isEmpty());
    QCOMPARE(NbrePages, 4);
    const TcodeGrandeur x = IndexNom("x"), y = IndexNom("y");
    QCOMPARE(pages[3]->incertPoint(x, 2), 0.3);
    QCOMPARE(pages[3]->incertPoint(y, 0), 1.0);
    QVERIFY(std::isnan(pages[1]->incertPoint(x, 0)));
    QVERIFY(ModifFichier);
  }

  // A merge into a document of 32 pages, of a valid file of any kind, by
  // File > Fusionner or by the data window's "Fusionner un fichier": no
  // page can come, the merge is refused with the document's own message
  // ("Pages au-delà de 32 ignorées") and adds nothing (no sheet line, no
  // quantity), the modified flag as it was.
  void fusionRefuseeDocumentPlein_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("bouton");  // the data window's button, else File > Fusionner
    QTest::addColumn<bool>("modifie");
    for (const char* f : {"autre.kw3", "autre.kxml", "deux.csv", "deux.txt", "mesures.xlsx"})
      for (const bool bouton : {false, true})
        for (const bool modifie : {false, true})
          QTest::newRow(qPrintable(QString("%1 %2 %3").arg(f, bouton ? "bouton" : "menu", modifie ? "modifié" : "")))
              << QString(f) << bouton << modifie;
  }
  void fusionRefuseeDocumentPlein() {
    QFETCH(QString, fichier);
    QFETCH(bool, bouton);
    QFETCH(bool, modifie);
    const QByteArray mesures = contenu(chemin("mesures.kw3"));
    const qsizetype debutPages = mesures.indexOf("\xA3" "1 PAGE COMMENT");
    QVERIFY(debutPages > 0);
    // Read from a file: the data window's button merges one.
    QByteArray plein = mesures.left(debutPages) + mesures.mid(debutPages).repeated(MaxPages / 2);
    const QByteArray clavier = "ACQUISITION\r\nCLAVIER\r\n";
    QVERIFY(plein.contains(clavier));
    plein.replace(clavier, "ACQUISITION\r\nFICHIER\r\n");
    ecrit(chemin("plein.kw3"), plein);
    QByteArray autre = mesures;
    const QByteArray memo = "3 MEMO GRANDEURS\r\n'calculs\r\n";
    QVERIFY(autre.contains(memo));
    autre.replace(memo, "5 MEMO GRANDEURS\r\n'calculs\r\n'ajout\r\nw=3*x\r\n");
    ecrit(chemin("autre.kw3"), autre);
    ecrit(chemin("deux.csv"), "w;v\n1;2\n3;4\n");
    ecrit(chemin("deux.txt"), "w\tv\n1\t2\n3\t4\n");
    QFile::remove(chemin("mesures.xlsx"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/import/mesures.xlsx", chemin("mesures.xlsx")));
    if (fichier == "autre.kxml") {
      QVERIFY(fenetre_->commandes().LitFichier(chemin("autre.kw3").toStdString(), true));
      QVERIFY(fenetre_->commandes().SauveSous(chemin("autre.kxml").toStdString(), 4));
    }
    QVERIFY(fenetre_->commandes().LitFichier(chemin("plein.kw3").toStdString(), true));
    QCOMPARE(NbrePages, MaxPages);
    FixeModifFichier(modifie);
    const Tetat avant = etat();
    Trepondeur rep;
    TenregistrementImage choix(chemin(fichier));
    if (bouton) {
      fenetre_->GrandeursOpen(true);
      QVERIFY(FValeurs);
      auto* b = FValeurs->findChild<QAction*>("AjoutePageBtn");
      QVERIFY(b && b->isVisible() && b->isEnabled());
      QCOMPARE(b->text(), QString("Fusionner un fichier"));
      b->trigger();
    } else {
      fenetre_->action("FileAddItem")->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!rep.textes.isEmpty() && !QApplication::activeModalWidget(), 20000);
    QCOMPARE(rep.textes, QStringList{messagePagesIgnorees});
    QCOMPARE(texte(etat()), texte(avant));
    QVERIFY(etat() == avant);
    QCOMPARE(IndexNom("w"), GrandeurInconnue);
  }

  // File > Fusionner: a table's name typed in the dialog, as it opens,
  // enables its "Ouvrir" button whatever the kind, and the file is merged;
  // the dialog opens again on the kind the user chose last.
  void fusionnerNomTape_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("csv") << "ajout.csv" << QByteArray("x;y\n1;2\n3;4\n");
    QTest::newRow("txt") << "ajout.txt" << QByteArray("x\ty\n1\t2\n3\t4\n");
  }
  void fusionnerNomTape() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, octets);
    QVERIFY(ouvreMesures());
    ecrit(chemin(nom), octets);
    // Typed once; "Ouvrir" clicked once enabled (given up after a bound:
    // the button stays grey).
    auto fusionne = [this](const QString& nom, const QString& filtre) {
      // What the merged document's sheet says; a table's columns taken as
      // a new page.
      Trepondeur boites;
      boites.dialogue = [](QWidget* w) {
        if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("OKbtn"))) ok->click();
      };
      // The folder shown, then (once listed, as the user sees it) the
      // name typed; "Ouvrir" clicked once enabled, the dialog given up
      // after a bound (the button stayed grey).
      int etape = 0;
      bool active = false;
      QString ouvertSur;
      QElapsedTimer duree;
      TreponseDialogue<QFileDialog> reponse([&](QFileDialog* d) {
        auto* boite = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* ligne = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* modele = d->findChild<QFileSystemModel*>();
        QPushButton* ouvrir = boite ? boite->button(QDialogButtonBox::Open) : nullptr;
        if (!ouvrir || !ligne || !modele) {
          d->reject();
          return;
        }
        if (etape == 0) {
          etape = 1;
          ouvertSur = d->selectedNameFilter();
          if (!filtre.isEmpty()) d->selectNameFilter(filtre);
          duree.start();
          d->setDirectory(dossier_.path());
          return;
        }
        if (duree.elapsed() > 10000) {
          d->reject();
          return;
        }
        if (etape == 1) {
          const QModelIndex dossier = modele->index(dossier_.path());
          if (modele->canFetchMore(dossier) || modele->rowCount(dossier) == 0) return;
          etape = 2;
          ligne->setText(nom);
          return;
        }
        if (ouvrir->isEnabled()) {
          active = true;
          ouvrir->click();
        }
      });
      const int avant = NbrePages;
      fenetre_->action("FileAddItem")->trigger();
      const bool ferme = QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 30000);
      return std::tuple{active && ferme, NbrePages - avant, ouvertSur};
    };
    const auto [active, pagesAjoutees, ouvertSur] = fusionne(nom, {});
    QVERIFY2(active, qPrintable(nom + " : « Ouvrir » reste grisé sur " + ouvertSur));
    QCOMPARE(pagesAjoutees, 1);
    // The kind chosen is the one the dialog opens on next.
    const QString tableur = QString::fromStdString(TexteFiltre(FiltresOuverture()[1]));
    ecrit(chemin("encore.csv"), "x;y\n5;6\n");
    QCOMPARE(std::get<0>(fusionne("encore.csv", tableur)), true);
    QCOMPARE(std::get<2>(fusionne("encore.csv", {})), tableur);
  }

  // "Fusionner" of a CSV table whose column no quantity names: before the
  // merge is final the user is told which column goes under which quantity
  // and that its name and unit are not taken; No leaves the document as it
  // was (pages, name, flag), Yes merges it there. Columns that all have
  // their namesake are merged unasked.
  void fusionColonnesSansHomonyme_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("reponse");  // "" when nothing is asked
    QTest::addColumn<QString>("placee");   // the line that says where the column went
    // A table of the Windows code page, as the CSV reader reads it.
    const QByteArray sigma = "t;Conductivit\xE9 (mS/cm)\n0;1.2\n1;1.4\n";
    QTest::newRow("refusée") << sigma << "non" << QString("Conductivité (mS/cm) → pH");
    QTest::newRow("acceptée") << sigma << "oui" << QString("Conductivité (mS/cm) → pH");
    QTest::newRow("homonymes") << QByteArray("t;pH\n0;1.2\n1;1.4\n") << "" << QString();
  }
  void fusionColonnesSansHomonyme() {
    QFETCH(QByteArray, table);
    QFETCH(QString, reponse);
    QFETCH(QString, placee);
    ecrit(chemin("ph.csv"), "t;pH\n0;7\n1;7.5\n2;8\n");
    ecrit(chemin("ajout.csv"), table);
    QVERIFY(fenetre_->commandes().LitFichier(chemin("ph.csv").toStdString(), true));
    ModifFichier = false;
    const Tetat avant = etat();
    Trepondeur rep;
    if (!reponse.isEmpty()) rep.reponses = {reponse};
    TenregistrementImage choix(chemin("ajout.csv"));
    fenetre_->action("FileAddItem")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    const TcodeGrandeur ph = IndexNom("pH");
    QVERIFY(ph != GrandeurInconnue);
    if (reponse.isEmpty()) {
      QVERIFY2(rep.textes.isEmpty(), qPrintable(rep.textes.join('|')));
    } else {
      QCOMPARE(rep.textes.size(), 1);  // the question alone
      QVERIFY2(rep.textes[0].contains("\n" + placee + "\n"), qPrintable(rep.textes[0]));
      QVERIFY2(rep.textes[0].contains("nom et leur unité ne sont pas repris"), qPrintable(rep.textes[0]));
    }
    if (reponse == "non") {
      QCOMPARE(texte(etat()), texte(avant));
      QVERIFY(etat() == avant);
      return;
    }
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pages[2]->nmes(), 2);
    QCOMPARE(pages[2]->ValeurVar[static_cast<std::size_t>(ph)][0], 1.2);
    QCOMPARE(pages[2]->ValeurVar[static_cast<std::size_t>(ph)][1], 1.4);
    QCOMPARE(NbreGrandeurs, avant.grandeurs);
    QVERIFY(ModifFichier);
  }

  // The program a document names starts only when it is one of the user's
  // acquisition programs, or once the user, shown its path, said yes.
  void programmeNommeParLeDocument() {
    InstalleClientAcquisitionQt();
    // Every start the client asks of the system, kept as it happens: a
    // program refused is seen at once not to have been started.
    QStringList lances;
    const auto demarreQt = ClientAcquisition.transport.demarre;
    ClientAcquisition.transport.demarre = [&lances, demarreQt](const std::string& p, const std::string& d) {
      lances << QString::fromStdString(p);
      return demarreQt(p, d);
    };
    const QString prog = programme("acqdoc");
    const QString marque = prog + ".lance";
    documentNommantUnProgramme(chemin("acquisition.kw3"), prog);
    QAction* ajout = fenetre_->action("PageAddBtn");
    // Loaded by FILE|LOAD, then the page bar's button.
    QVERIFY(fenetre_->DemarreServeurMacros(chemin("Korvanel64")));
    QLocalSocket client;
    client.connectToServer(chemin("Korvanel64"));
    QVERIFY(client.waitForConnected(2000));
    client.write("FILE|LOAD(" + chemin("acquisition.kw3").toUtf8() + ")\n");
    client.flush();
    QTRY_VERIFY(client.canReadLine());
    QCOMPARE(client.readLine().trimmed(), QByteArray("OK"));
    {
      Trepondeur r;
      r.reponses = {"non"};
      r.dialogue = [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      };
      ajout->trigger();
      for (const QString& t : r.textes) QVERIFY2(t.contains(prog), qPrintable(t));
    }
    QVERIFY(lances.isEmpty());
    // The same document read back by the recovery: the button asks, with
    // the full path; No starts nothing.
    QVERIFY(QFile::copy(chemin("acquisition.kw3"), QString::fromStdString(nomFichierAutoSauvegarde)) ||
            (QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde)) &&
             QFile::copy(chemin("acquisition.kw3"), QString::fromStdString(nomFichierAutoSauvegarde))));
    ModifFichier = false;
    fenetre_->action("RecupItem")->trigger();
    QCOMPARE(ModeAcquisition, static_cast<std::uint8_t>(acqExterne));
    QCOMPARE(QString::fromStdString(ProgrammeAcquisition), prog);
    {
      Trepondeur r;
      r.reponses = {"non"};
      ajout->trigger();
      QCOMPARE(r.textes.size(), 1);
      QVERIFY2(r.textes[0].endsWith("\n" + prog), qPrintable(r.textes[0]));
    }
    QVERIFY(lances.isEmpty());
    // A program of the user's list starts unasked.
    ListeAcquisition.push_back(prog.toStdString());
    {
      Trepondeur r;
      ajout->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marque), 10000);
      QVERIFY(r.textes.isEmpty());
      QCOMPARE(lances, QStringList{prog});
    }
    RazClientAcquisition();
    ModifFichier = false;
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestOuvertureDocument test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_ouverturedocument.moc"
