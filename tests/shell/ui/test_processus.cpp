// The program run as processes: a second start hands its file over and
// ends, "/N" starts a second copy, a killed copy leaves the recovery flag,
// a quit writes the recently-used list.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "numeric/inimemoire.h"

class TestProcessus : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QProcessEnvironment env_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  QString ini() const { return chemin("Documents/Korvanel/Korvanel.ini"); }
  QString socket() const { return chemin("run/korvanel-instance"); }

  std::unique_ptr<QProcess> lance(const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env_);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(KORVANEL_PROGRAMME, arguments);
    return p;
  }
  // The first copy is up when its socket answers.
  void attendsSocket() { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket()), 20000); }
  static void termine(QProcess& p) {
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(20000));
  }
  std::string lisCle(const char* section, const std::string& cle) {
    TiniMemoire i;
    i.Charge(ini().toStdString());
    return i.ReadString(section, cle, "<absent>");
  }

private slots:
  void initTestCase() {
    QVERIFY(dossier_.isValid());
    QDir(dossier_.path()).mkpath("Documents");
    QDir(dossier_.path()).mkpath("run");
    QFile::setPermissions(chemin("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3")));
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", dossier_.path());
    env_.insert("XDG_DOCUMENTS_DIR", chemin("Documents"));
    env_.insert("XDG_RUNTIME_DIR", chemin("run"));
    env_.insert("XDG_CONFIG_HOME", chemin("config"));
    env_.insert("TMPDIR", chemin("tmp"));
    QDir(dossier_.path()).mkpath("tmp");
    env_.insert("QT_QPA_PLATFORM", "offscreen");
  }

  void secondDemarrageTransmetLeFichier() {
    auto premier = lance({});
    attendsSocket();
    auto second = lance({chemin("mesures.kw3")});
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTest::qWait(1000);  // the first copy opens the file
    termine(*premier);
    QCOMPARE(premier->exitCode(), 0);
    QCOMPARE(QString::fromStdString(lisCle("Fichier", "MRU0")), chemin("mesures.kw3"));
    for (int i = 0; i < 6; ++i) QVERIFY(lisCle("Fichier", "MRU" + std::to_string(i)) != "<absent>");
    QCOMPARE(lisCle("Sauvegarde", "Arecuperer"), std::string("0"));
  }

  void optionNLanceUneSecondeCopie() {
    auto premier = lance({});
    attendsSocket();
    auto second = lance({"/N"});
    QVERIFY(!second->waitForFinished(2000));
    QCOMPARE(second->state(), QProcess::Running);
    termine(*second);
    termine(*premier);
  }

  void copieTueeLaisseLIndicateurDeRecuperation() {
    auto premier = lance({});
    attendsSocket();
    QTRY_COMPARE_WITH_TIMEOUT(lisCle("Sauvegarde", "Arecuperer"), std::string("1"), 10000);
    premier->kill();
    QVERIFY(premier->waitForFinished(20000));
    QCOMPARE(lisCle("Sauvegarde", "Arecuperer"), std::string("1"));
    // The next start finds the socket file of the killed copy and takes it over.
    auto suivant = lance({});
    QTest::qWait(1500);
    QCOMPARE(suivant->state(), QProcess::Running);
    termine(*suivant);
  }
};

QTEST_GUILESS_MAIN(TestProcessus)
#include "test_processus.moc"
