// The local socket's limits: clients held, idle clients closed, long lines
// refused, one request per client at a time, listening again when the
// socket goes.
#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "numeric/ui/serveurlocal.h"

namespace {

// An echo server: each line is answered "re:" + the line.
struct Techo {
  TserveurLocal serveur;
  QStringList recues;
  Techo() {
    QObject::connect(&serveur, &TserveurLocal::ligneRecue, [this](QLocalSocket* c, const QByteArray& l) {
      recues << QString::fromUtf8(l);
      serveur.repond(c, "re:" + l);
    });
  }
};

std::unique_ptr<QLocalSocket> connecte(const QString& chemin) {
  auto s = std::make_unique<QLocalSocket>();
  s->connectToServer(chemin);
  if (!s->waitForConnected(2000)) return nullptr;
  return s;
}

// The answer to one line, "" when none comes.
QByteArray demande(QLocalSocket& s, const QByteArray& ligne, int delaiMs = 3000) {
  s.write(ligne + "\n");
  s.flush();
  if (!QTest::qWaitFor([&] { return s.canReadLine(); }, delaiMs)) return {};
  return s.readLine().trimmed();
}

}  // namespace

class TestServeurLocal : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;

private slots:
  void reponsesDansLOrdre() {
    Techo e;
    const QString chemin = dossier_.filePath("ordre");
    QVERIFY(e.serveur.ecoute(chemin));
    auto s = connecte(chemin);
    QVERIFY(s);
    // Three lines at once: one handed over at a time, answered in turn.
    s->write("a\nb\r\nc\n");
    s->flush();
    QStringList r;
    QVERIFY(QTest::qWaitFor(
        [&] {
          while (s->canReadLine()) r << QString::fromUtf8(s->readLine()).trimmed();
          return r.size() >= 3;
        },
        3000));
    QCOMPARE(r, (QStringList{"re:a", "re:b", "re:c"}));
    // Readable and writable by the user alone.
    QCOMPARE(QFile::permissions(chemin) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
                                          QFile::WriteGroup),
             QFile::Permissions());
    // A second server does not take a socket that answers.
    TserveurLocal autre;
    QVERIFY(!autre.ecoute(chemin));
    QVERIFY(e.serveur.actif());
    e.serveur.arrete();
    QVERIFY(!QFile::exists(chemin));
  }

  void clientsLimitesEtInactifsFermes() {
    Techo e;
    e.serveur.fixeLimites(4, 400, 50);
    const QString chemin = dossier_.filePath("limites");
    QVERIFY(e.serveur.ecoute(chemin));
    std::vector<std::unique_ptr<QLocalSocket>> muets;
    for (int i = 0; i < 40; ++i) {
      auto s = connecte(chemin);
      QVERIFY(s);
      muets.push_back(std::move(s));
    }
    // Every connection past the fourth is closed by the server once it has
    // seen it; then no more than four are held.
    QTRY_VERIFY_WITH_TIMEOUT(std::count_if(muets.begin(), muets.end(),
                                           [](const auto& m) {
                                             return m->state() == QLocalSocket::UnconnectedState;
                                           }) >= 36,
                             10000);
    QVERIFY(e.serveur.clients() <= 4);
    // A client that speaks is still served.
    auto s = connecte(chemin);
    QVERIFY(s);
    QCOMPARE(demande(*s, "x"), QByteArray("re:x"));
    // The silent ones are closed after the idle time.
    QTRY_COMPARE_WITH_TIMEOUT(e.serveur.clients(), 0, 3000);
    for (auto& m : muets) {
      QTRY_COMPARE_WITH_TIMEOUT(m->state(), QLocalSocket::UnconnectedState, 3000);
    }
  }

  void ligneTropLongueFermee() {
    Techo e;
    const QString chemin = dossier_.filePath("longue");
    QVERIFY(e.serveur.ecoute(chemin));
    struct Tcas {
      const char* nom;
      qint64 taille;
      bool finLigne;
      bool acceptee;
    };
    const Tcas cas[] = {{"64 Kio avec fin", TserveurLocal::longueurMaxLigne, true, true},
                        {"une de trop avec fin", TserveurLocal::longueurMaxLigne + 1, true, false},
                        {"1 Mio sans fin", 1 << 20, false, false}};
    for (const Tcas& c : cas) {
      auto s = connecte(chemin);
      QVERIFY2(s, c.nom);
      const QByteArray ligne(c.taille, 'a');
      s->write(ligne);
      if (c.finLigne) s->write("\n");
      // The client writes while the server reads (the socket buffer is small).
      QVERIFY(QTest::qWaitFor([&] { return s->bytesToWrite() == 0 || s->state() != QLocalSocket::ConnectedState; },
                              5000));
      if (c.acceptee) {
        QVERIFY2(QTest::qWaitFor([&] { return s->canReadLine(); }, 3000), c.nom);
        QCOMPARE(s->readLine().size(), TserveurLocal::longueurMaxLigne + 4);  // "re:" and '\n'
      } else {
        QTRY_COMPARE_WITH_TIMEOUT(s->state(), QLocalSocket::UnconnectedState, 3000);
      }
    }
    QCOMPARE(e.recues.size(), 1);
    auto s = connecte(chemin);
    QVERIFY(s);
    QCOMPARE(demande(*s, "encore"), QByteArray("re:encore"));
  }

  void ecouteDeNouveauQuandLeSocketDisparait() {
    Techo e;
    e.serveur.fixeLimites(TserveurLocal::maxClientsDefaut, TserveurLocal::delaiInactifDefautMs, 50);
    const QString chemin = dossier_.filePath("reprise");
    QVERIFY(e.serveur.ecoute(chemin));
    QFile::remove(chemin);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin), 3000);
    auto s = connecte(chemin);
    QVERIFY(s);
    QCOMPARE(demande(*s, "la"), QByteArray("re:la"));
  }

  void socketAbandonneRepris() {
    const QString chemin = dossier_.filePath("abandonne");
    {
      QLocalServer mort;
      QVERIFY(mort.listen(chemin));
    }
    QFile reste(chemin);
    if (!reste.exists()) QVERIFY(reste.open(QIODevice::WriteOnly));
    Techo e;
    QVERIFY(e.serveur.ecoute(chemin));
    auto s = connecte(chemin);
    QVERIFY(s);
    QCOMPARE(demande(*s, "ici"), QByteArray("re:ici"));
  }
};

QTEST_GUILESS_MAIN(TestServeurLocal)
#include "test_serveurlocal.moc"
