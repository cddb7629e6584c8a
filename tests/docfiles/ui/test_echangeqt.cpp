// The exchange module's Qt side, offscreen: the macro server driven by a
// QLocalSocket, the rich clipboard, the acquisition client against a test
// listener and a silent program, and the three dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "datawindow/tableauvaleurs.h"
#include "numeric/modules.h"
#include "docfiles/clientacquisition.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/exporttableau.h"
#include "docfiles/macros.h"
#include "docfiles/ouverture.h"
#include "docfiles/rtf.h"
#include "docfiles/ui/addpageexpdlg.h"
#include "docfiles/ui/affectenomdlg.h"
#include "docfiles/ui/pressepapierriche.h"
#include "docfiles/ui/selectcolonnedlg.h"
#include "docfiles/ui/serveurmacros.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"
#include "numeric/ui/aide_modale.h"

namespace {

// Drives the exchange module's windows and sockets as a user or another program would, with both
// ends in one process. The two helpers write the input files and hold a dialogue with the macro
// server; the tests then read the document's globals, the clipboard or the dialogs' results. Since
// client and server share a thread, a test must keep the event loop turning while it waits for an
// answer. Modal dialogs are answered by a callback set up before they open.
void ecrit(const QString& nom, const std::string& texte) {
  std::ofstream f(nom.toStdString(), std::ios::binary);
  f << texte;
}

// Sends lines and reads as many answer lines.
QStringList envoie(const QString& chemin, const QByteArray& lignes, int reponses) {
  QLocalSocket s;
  s.connectToServer(chemin);
  if (!s.waitForConnected(2000)) return {QStringLiteral("pas de connexion")};
  s.write(lignes);
  s.flush();
  // A blocking read would keep the server, in this same thread, from answering, so qWaitFor turns
  // the event loop instead. After 5 s the lines received so far are returned, and a short list
  // makes the caller's comparison fail.
  QStringList r;
  (void)QTest::qWaitFor(
      [&] {
        while (s.canReadLine()) r << QString::fromUtf8(s.readLine()).trimmed();
        return r.size() >= reponses;
      },
      5000);
  return r;
}

}  // namespace

// The engine is started and stopped around each test, but the temporary folder lasts as long as
// the object, so the tests' files and sockets in it need distinct names.
class TestEchangeQt : public QObject {
  Q_OBJECT
private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    // The numbers compared as text, such as "0.000" in serveurMacros, need a decimal point.
    separateurDecimal = '.';
    QVERIFY(dossier.isValid());
    // The sockets of this copy in a runtime folder of its own: two copies of
    // the test run side by side without taking each other's sockets.
    qputenv("XDG_RUNTIME_DIR", dossier.path().toUtf8());
  }
  void cleanup() { RazCoeur(); }

  void serveurMacros() {
    InstallePressePapierRiche();
    // CLIP|LOAD gets its text through this hook, so it reads what the test puts on the Qt
    // clipboard.
    hooks().lisPressePapier = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    InstalleTableauValeurs();
    TserveurMacros serveur;
    const QString chemin = dossier.filePath("Korvanel64");
    QVERIFY(serveur.demarre(chemin));
    // Masking with the two "other" bits and comparing with an empty set checks that neither is
    // granted on the socket file.
    QCOMPARE(QFile::permissions(chemin) & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    const QString table = dossier.filePath("t.txt");
    // Names, then units, then two rows of values.
    ecrit(table, "t\tx\ns\tm\n0\t1\n1\t2\n");
    QCOMPARE(envoie(chemin, "FILE|LOAD(" + table.toUtf8() + ")\n", 1), QStringList{"OK"});
    QCOMPARE(NbrePages, 1);
    QCOMPARE(QString::fromStdString(nomFichierDocument), table);

    QCOMPARE(envoie(chemin, "GET|GRID\n", 1), QStringList{"OK"});
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    QVERIFY(m);
    // The text opens with an empty line and ends each row with a tab; the row "0, 1" of the file
    // comes out as "0.000", "1.000".
    QCOMPARE(m->text(), QStringLiteral("\nt\tx\t\ns\tm\t\n0.000\t1.000\t\n1.000\t2.000\t\n"));
    QVERIFY(m->data("text/rtf").startsWith("{\\rtf1"));

    // Two commands in turn on one connection, and a command nobody knows.
    QGuiApplication::clipboard()->setText("a\tb\n0\t5\n1\t6\n2\t7\n");
    // The three answers must come in the order of the commands, and the unknown one must not stop
    // the connection from answering.
    QCOMPARE(envoie(chemin, "CLIP|LOAD\nGET|GRID\nPRINT(x)\n", 3),
             (QStringList{"OK", "OK", "Fonction inconnue : PRINT(x)"}));
    // Page 1 had two rows from t.txt; three show that the clipboard's rows have replaced them.
    QCOMPARE(pages[1]->nmes(), 3);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("\na\tb\t"));
    QCOMPARE(envoie(chemin, "FILE|LOAD(t.txt)\n", 1), QStringList{"Chemin non absolu : t.txt"});
    // A file that does not exist is not "OK"; the document stays.
    const QString absent = dossier.filePath("absent.kw3");
    QCOMPARE(envoie(chemin, "FILE|LOAD(" + absent.toUtf8() + ")\n", 1),
             QStringList{QString(messageFichierAbsent) + absent});
    QCOMPARE(pages[1]->nmes(), 3);
    // Junk, a line without end longer than 64 KiB: the server goes on.
    QCOMPARE(envoie(chemin, QByteArray("\x01\xff\x00junk\n", 8), 1).size(), 1);
    {
      QLocalSocket long_;
      long_.connectToServer(chemin);
      QVERIFY(long_.waitForConnected(2000));
      // 204800 bytes without a newline, well over the limit: the server has to hang up, which the
      // client sees as its own state becoming unconnected.
      long_.write(QByteArray(200 * 1024, 'x'));
      QTRY_COMPARE_WITH_TIMEOUT(long_.state(), QLocalSocket::UnconnectedState, 5000);
    }
    QCOMPARE(envoie(chemin, "FOCUS\n", 1), QStringList{"OK"});

    // A second server does not take a socket that answers; a dead one is replaced.
    TserveurMacros second;
    // The first server is still listening on this path, so the second must give up and leave it
    // the socket.
    QVERIFY(!second.demarre(chemin));
  }

  void occupeAttend() {
    TserveurMacros serveur;
    const QString chemin = dossier.filePath("occupe");
    QVERIFY(serveur.demarre(chemin));
    // Raising the counter by hand makes the document busy without running a calculation.
    ++calculsEnCours;
    // A socket of its own rather than envoie, which would sit waiting for an answer that must not
    // come yet.
    QLocalSocket s;
    s.connectToServer(chemin);
    QVERIFY(s.waitForConnected(2000));
    s.write("FOCUS\n");
    s.flush();
    // The request has reached the server; it waits while the document is busy.
    QTRY_COMPARE_WITH_TIMEOUT(serveur.enAttente(), 1, 10000);
    // One more turn of the event loop gives the server the chance to answer too early.
    QCoreApplication::processEvents();
    QVERIFY(!s.canReadLine());
    QCOMPARE(serveur.enAttente(), 1);
    // Nothing more is sent after this: the waiting request alone must produce the answer.
    --calculsEnCours;
    QTRY_VERIFY(s.canReadLine());
    QCOMPARE(s.readLine().trimmed(), QByteArray("OK"));
  }

  void clientAcquisition() {
    InstalleClientAcquisitionQt();
    const std::string nom = "KorvanelTestAcq";
    // The client finds the service by the program's name without folder or extension, so the file
    // and the socket below are both made from nom.
    const QString prog = dossier.filePath(QString::fromStdString(nom) + ".exe");
    ecrit(prog, "#!/bin/sh\n");
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgrammeAcquisition = prog.toStdString();
    QLocalServer ecoute;
    const QString chemin = QString::fromStdString(CheminSocketService(nom));
    // On Unix, listen fails when a socket file of that name is left over.
    QLocalServer::removeServer(chemin);
    QVERIFY(ecoute.listen(chemin));
    QByteArray recu;
    connect(&ecoute, &QLocalServer::newConnection, [&] {
      QLocalSocket* c = ecoute.nextPendingConnection();
      connect(c, &QLocalSocket::readyRead, [&recu, c] { recu += c->readAll(); });
    });
    FocusAcquisition();
    // 1000 when the program answers at once, against 5000 below when it has to be started first.
    QCOMPARE(ClientAcquisition.intervalle(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(recu, QByteArray("Focus\n"), 5000);
    // With the listener closed, the next FocusAcquisition finds nobody and takes the path that
    // starts the program.
    ecoute.close();

    // A silent program: started (injected), two tries, then the message.
    int demarrages = 0;
    ClientAcquisition.transport.demarre = [&](const std::string&, const std::string&) {
      ++demarrages;
      return true;
    };
    // No real timer is armed; the test calls TimerOpenDDETimer itself, so the two tries need no
    // waiting.
    ClientAcquisition.transport.minuterie = [](int) {};
    FocusAcquisition();
    QCOMPARE(demarrages, 1);
    QCOMPARE(ClientAcquisition.intervalle(), 5000);
    ClientAcquisition.TimerOpenDDETimer();
    // The first failed try stays silent; only the second gives up with the message.
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::message), std::size_t{0});
    ClientAcquisition.TimerOpenDDETimer();
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::message)),
             QStringLiteral("Impossible de dialoguer (DDE) avec KorvanelTestAcq"));
  }

  void dialogueNoms() {
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    InstalleDialoguesEchangeQt();
    // Set before ImporteDonnees, which does not return until the dialog is closed.
    plusTard<TAffecteNomDlg>([](TAffecteNomDlg* dlg) {
      QCOMPARE(dlg->windowTitle(), QStringLiteral("Définition des noms"));
      // One row per column of data, with the name in cell 1 and the unit in cell 2.
      QCOMPARE(dlg->StringGrid->rowCount(), 2);
      QCOMPARE(dlg->StringGrid->item(0, 1)->text(), QStringLiteral("var1"));
      dlg->StringGrid->item(0, 1)->setText("t");
      dlg->StringGrid->item(0, 2)->setText("s");
      dlg->StringGrid->item(1, 1)->setText("2U");  // refused: the dialog stays open
      dlg->OKBtn->click();
      QVERIFY(dlg->isVisible());
      dlg->StringGrid->item(1, 1)->setText("U");
      dlg->StringGrid->item(1, 2)->setText("V");
      dlg->OKBtn->click();
    });
    // No line of names here, which is why the dialog has to propose var1.
    FormDDE.donnees = {"1\t2", "3\t4"};
    QVERIFY(FormDDE.ImporteDonnees());
    QCOMPARE(QString::fromStdString(grandeurs[0]->nom), QStringLiteral("t"));
    QCOMPARE(QString::fromStdString(grandeurs[1]->nomUnite()), QStringLiteral("V"));
    FichierIniUtilisateur.clear();
  }

  void dialogueAjoutEtExport() {
    const struct {
      const char* bouton;
      // The expected codes are the dialog's own: escBtn gives 2, not QDialog::Rejected, which is
      // 0.
      int resultat;
    } cas[] = {{"OKbtn", 1}, {"AddBtn", 6}, {"escBtn", 2}};
    for (const auto& c : cas) {
      TAddPageExpDlg dlg;
      QCOMPARE(dlg.windowTitle(), QStringLiteral("Ajout d'une page expérimentale"));
      dlg.remplit({"t", "x"}, {"t", "x", "y"});
      // The grid is as wide as the longer list: two names in row 0, three in row 1.
      QCOMPARE(dlg.Grid->columnCount(), 3);
      QCOMPARE(dlg.Grid->item(1, 2)->text(), QStringLiteral("y"));
      // Fires once exec has its event loop running; a click made before exec would not end it.
      QTimer::singleShot(0, [&] { dlg.findChild<QPushButton*>(c.bouton)->click(); });
      QCOMPARE(dlg.exec(), c.resultat);
    }
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("x", Variable);
    TSelectColonneDlg s;
    QCOMPARE(s.windowTitle(), QStringLiteral("Choix des grandeurs exportées"));
    s.FormActivate(LignesSelectionColonnes(), false);
    // isHidden, not isVisible: the dialog itself is not shown, so isVisible would be false in both
    // modes.
    QVERIFY(s.CSVCB->isHidden());
    QCOMPARE(s.GrandeursListBox->count(), 2);
    s.GrandeursListBox->item(0)->setCheckState(Qt::Unchecked);
    s.ValeursSeulesCB->setChecked(true);
    const TchoixExport c = s.choix();
    // With t (index 0) unchecked, only x (index 1) remains selected.
    QCOMPARE(c.SelVariab, std::vector<int>{1});
    QVERIFY(c.valeursSeules);
    s.FormActivate(LignesSelectionColonnes(), true);
    QVERIFY(!s.CSVCB->isHidden());
  }

private:
  QTemporaryDir dossier;
};

QTEST_MAIN(TestEchangeQt)
#include "test_echangeqt.moc"
