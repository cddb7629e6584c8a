// The single-instance guard's socket: a later start hands its file over and
// ends, "/N" starts a second copy, a stale socket file is taken over; a
// request is acted on only once its sender confirms that it still waits; an
// answer that is not the program's, or none, is no hand-over.
#include <QApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include "numeric/instanceunique.h"
#include "numeric/modules.h"
#include "numeric/ui/gardeinstance.h"
#include "numeric/ui/serveurlocal.h"

namespace {
// A later start in a thread of its own, while this one serves: its result,
// once the copy has given one more signal (bounded wait).
TgardeInstance::Resultat autreDemarrage(const std::vector<std::string>& parametres, const QString& chemin,
                                        QSignalSpy& signaux) {
  const auto avant = signaux.count();
  TgardeInstance::Resultat r{};
  std::thread t([&] {
    TgardeInstance autre;
    r = autre.demarre(parametres, chemin);
  });
  // No signal: the caller finds it missing.
  [[maybe_unused]] const bool vu = QTest::qWaitFor([&] { return signaux.count() > avant; }, 10000);
  t.join();
  return r;
}
}  // namespace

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

    QCOMPARE(autreDemarrage({"/tmp/deux", "/O-", "mots.kw3"}, chemin, fichiers), TgardeInstance::Resultat::transmis);
    QCOMPARE(fichiers.at(0).at(0).toString(), QString("/tmp/deux mots.kw3"));
    QCOMPARE(activations.count(), 0);
    QVERIFY(PremiereInstance);

    QCOMPARE(autreDemarrage({"/O-"}, chemin, activations), TgardeInstance::Resultat::transmis);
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

  // The sender gives up after the copy's first answer (it left, or sends
  // anything but the confirmation): nothing is done. A sender that confirms
  // is served.
  void remiseNonConfirmeeIgnoree() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    TgardeInstance premiere;
    QCOMPARE(premiere.demarre({}, chemin), TgardeInstance::Resultat::premiere);
    QSignalSpy fichiers(&premiere, &TgardeInstance::fichierDemande);
    QSignalSpy activations(&premiere, &TgardeInstance::activationDemandee);
    for (const QByteArray& suite : {QByteArray(), QByteArray("OK\n"), QByteArray("CONFIRMEE\n")}) {
      for (const QByteArray& requete : {QByteArray("OUVRE /tmp/a.kw3\n"), QByteArray("ACTIVE\n")}) {
        QLocalSocket client;
        client.connectToServer(chemin);
        QVERIFY(client.waitForConnected(1000));
        client.write(requete);
        client.flush();
        QTRY_VERIFY(client.canReadLine());
        QCOMPARE(client.readLine(), QByteArray(accueilInstance.data()) + "\n");
        if (suite.isEmpty()) {
          client.disconnectFromServer();
        } else {
          client.write(suite);
          client.flush();
        }
        QTRY_COMPARE(premiere.serveur()->clients(), 0);
      }
    }
    QCOMPARE(fichiers.count(), 0);
    QCOMPARE(activations.count(), 0);
    QCOMPARE(autreDemarrage({"/tmp/b.kw3"}, chemin, fichiers), TgardeInstance::Resultat::transmis);
    QCOMPARE(fichiers.at(0).at(0).toString(), QString("/tmp/b.kw3"));
  }

  // What holds the socket answers with something else than the program's
  // answer, or not at all: the start runs on its own, says why, and does not
  // take the socket.
  void reponseEtrangereOuAbsente() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("korvanel-instance");
    QLocalServer autre;
    autre.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(autre.listen(chemin));
    QByteArray reponse;
    QObject::connect(&autre, &QLocalServer::newConnection, [&] {
      while (QLocalSocket* c = autre.nextPendingConnection())
        QObject::connect(c, &QLocalSocket::readyRead, c, [c, &reponse] {
          if (!c->canReadLine()) return;
          c->readAll();
          if (!reponse.isEmpty()) c->write(reponse);
        });
    });
    const struct {
      QByteArray reponse;
      TgardeInstance::Refus refus;
    } cas[] = {{"OK\n", TgardeInstance::Refus::etranger},
               {"KORVANEL\n", TgardeInstance::Refus::etranger},
               {"", TgardeInstance::Refus::occupee}};
    for (const auto& c : cas) {
      reponse = c.reponse;
      TgardeInstance::Resultat r{};
      TgardeInstance::Refus refus{};
      bool sert = true;
      std::string message;
      std::atomic<bool> fini{false};
      std::thread t([&] {
        TgardeInstance g;
        g.fixeDelaiReponse(500);
        r = g.demarre({"/tmp/x.kw3"}, chemin);
        refus = g.refus();
        sert = g.serveurActif();
        message = g.messageRefus();
        fini = true;
      });
      QTRY_VERIFY_WITH_TIMEOUT(fini, 10000);
      t.join();
      QCOMPARE(r, TgardeInstance::Resultat::premiere);
      QCOMPARE(refus, c.refus);
      QVERIFY(!sert);
      QCOMPARE(message, std::string(c.refus == TgardeInstance::Refus::occupee ? messageCopieOccupee
                                                                               : messageSocketEtranger));
      QVERIFY(autre.isListening());
    }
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
