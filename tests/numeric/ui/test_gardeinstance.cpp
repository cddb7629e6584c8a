// The single-instance guard's socket: a later start hands its file over and
// ends, "/N" starts a second copy, a stale socket file is taken over.
#include <QApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include "numeric/instanceunique.h"
#include "numeric/modules.h"
#include "numeric/ui/gardeinstance.h"

class TestGardeInstance : public QObject {
  Q_OBJECT
private slots:
  void init() { RazCoeur(); }
  void cleanup() { RazCoeur(); }

  void transmetLeFichier() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    TgardeInstance premiere;
    QCOMPARE(premiere.demarre({}, chemin), TgardeInstance::Resultat::premiere);
    QVERIFY(premiere.serveurActif());
    QSignalSpy fichiers(&premiere, &TgardeInstance::fichierDemande);
    QSignalSpy activations(&premiere, &TgardeInstance::activationDemandee);

    TgardeInstance::Resultat r{};
    std::thread t([&] {
      TgardeInstance autre;
      r = autre.demarre({"/tmp/deux", "/O-", "mots.kw3"}, chemin);
    });
    QTRY_COMPARE(fichiers.count(), 1);
    t.join();
    QCOMPARE(r, TgardeInstance::Resultat::transmis);
    QCOMPARE(fichiers.at(0).at(0).toString(), QString("/tmp/deux mots.kw3"));
    QCOMPARE(activations.count(), 0);
    QVERIFY(PremiereInstance);

    std::thread t2([&] {
      TgardeInstance autre;
      r = autre.demarre({"/O-"}, chemin);
    });
    QTRY_COMPARE(activations.count(), 1);
    t2.join();
    QCOMPARE(r, TgardeInstance::Resultat::transmis);
    QCOMPARE(fichiers.count(), 1);
  }

  void nouvelleInstanceAvecN() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    TgardeInstance premiere;
    QCOMPARE(premiere.demarre({"/N"}, chemin), TgardeInstance::Resultat::premiere);
    QVERIFY(PremiereInstance);
    QSignalSpy fichiers(&premiere, &TgardeInstance::fichierDemande);
    TgardeInstance seconde;
    QCOMPARE(seconde.demarre({"/N", "/tmp/x.kw3"}, chemin), TgardeInstance::Resultat::seconde);
    QVERIFY(!PremiereInstance);
    QVERIFY(!seconde.serveurActif());
    QTest::qWait(50);
    QCOMPARE(fichiers.count(), 0);
  }

  void socketAbandonneRepris() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    {
      // A copy that crashed leaves its socket file behind.
      QLocalServer mort;
      mort.setSocketOptions(QLocalServer::UserAccessOption);
      QVERIFY(mort.listen(chemin));
    }
    QFile reste(chemin);
    if (!reste.exists()) QVERIFY(reste.open(QIODevice::WriteOnly));
    TgardeInstance nouvelle;
    QCOMPARE(nouvelle.demarre({"/tmp/x.kw3"}, chemin), TgardeInstance::Resultat::premiere);
    QVERIFY(nouvelle.serveurActif());
    QVERIFY(PremiereInstance);
    // Readable and writable by the user alone.
    const auto droits = QFile::permissions(chemin);
    QVERIFY(!(droits & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
  }

  void ligneInvalideCoupee() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    TgardeInstance premiere;
    premiere.demarre({}, chemin);
    QSignalSpy fichiers(&premiere, &TgardeInstance::fichierDemande);
    QLocalSocket client;
    client.connectToServer(chemin);
    QVERIFY(client.waitForConnected(1000));
    client.write("rm -rf /\n");
    client.flush();
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(fichiers.count(), 0);
  }
};

QTEST_MAIN(TestGardeInstance)
#include "test_gardeinstance.moc"
