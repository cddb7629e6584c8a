// The program run as processes: a second start hands its file over and
// ends, "/N" starts a second copy, a killed copy leaves the recovery flag,
// a quit writes the recently-used list; the macro server answers in the
// user's runtime folder; both sockets outlive a flood of idle connections;
// a start whose hand-over gets no answer opens its own window; a question
// open in the running copy stays in front while a second start hands its
// file over.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <thread>
#include <poll.h>
#include <cstring>
#include <vector>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "cheminsessai.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "modelling/modelisation.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/gardeinstance.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

class TestProcessus : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QProcessEnvironment env_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  QString ini() const { return chemin("Documents/Korvanel/Korvanel.ini"); }
  QString socket() const { return chemin("run/korvanel-instance"); }

  QString socketMacros() const { return chemin("run/Korvanel64"); }

  // The program starts with the usual limit of 1,024 file descriptors.
  // erreurs: the program's standard error is kept for the test (else shown).
  // octal: the one argument is given by its printf form ("r\\351sultat.kw3":
  // the byte 0xE9 as such, which a QString cannot carry).
  // dossiers: the test's folders the copy takes elsewhere (its runtime
  // folder for sockets of its own, its documents folder for a settings file
  // of its own).
  std::unique_ptr<QProcess> lance(const QStringList& arguments, bool erreurs = false, bool octal = false,
                                  const QList<std::pair<QString, QString>>& dossiers = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = env_;
    for (const auto& [variable, dossier] : dossiers) env.insert(variable, dossier);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(erreurs ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    p->setReadChannel(QProcess::StandardError);
    p->setChildProcessModifier([] {
      rlimit r{};
      if (::getrlimit(RLIMIT_NOFILE, &r) == 0) {
        r.rlim_cur = r.rlim_max < 1024 ? r.rlim_max : 1024;
        ::setrlimit(RLIMIT_NOFILE, &r);
      }
    });
    if (octal)
      p->start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$(printf \"$1\")\"", KORVANEL_PROGRAMME} + arguments);
    else
      p->start(KORVANEL_PROGRAMME, arguments);
    return p;
  }
  // The first copy is up when its socket answers.
  void attendsSocket() { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket()), 20000); }
  static void termine(QProcess& p) {
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(20000));
  }
  static bool estSocket(const QString& nom) {
    struct stat st {};
    return ::lstat(nom.toLocal8Bit().constData(), &st) == 0 && S_ISSOCK(st.st_mode);
  }
  // One line sent on a connection of its own, its answer.
  static QString demande(const QString& socket, const QByteArray& ligne) {
    QLocalSocket s;
    s.connectToServer(socket);
    if (!s.waitForConnected(5000)) return "<pas de connexion>";
    s.write(ligne + "\n");
    s.waitForBytesWritten(5000);
    while (!s.canReadLine())
      if (!s.waitForReadyRead(20000)) return "<pas de réponse>";
    return QString::fromUtf8(s.readLine()).trimmed();
  }
  // n idle connections (raw descriptors); the count made.
  static int inonde(const QString& socket, int n, std::vector<int>& fds) {
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray c = socket.toLocal8Bit();
    std::memcpy(adresse.sun_path, c.constData(), static_cast<std::size_t>(c.size()) + 1);
    int faites = 0;
    for (int i = 0; i < n; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) break;
      int r = -1;
      // A full backlog: the server has not accepted yet.
      for (int essai = 0; essai < 2000; ++essai) {
        r = ::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
        if (r == 0 || errno != EAGAIN) break;
        ::usleep(1000);
      }
      if (r != 0) {
        ::close(fd);
        continue;
      }
      fds.push_back(fd);
      ++faites;
    }
    return faites;
  }
  // The program's next line of its own on its standard error, Qt's warnings
  // skipped ("" when none comes in 60 s).
  static QString ligneErreur(QProcess& p) {
    for (;;) {
      while (!p.canReadLine())
        if (!p.waitForReadyRead(60000)) return {};
      const QString l = QString::fromUtf8(p.readLine()).trimmed();
      if (l.startsWith("Korvanel : ")) return l;
    }
  }
  // A socket listening at nom (not accepting): its descriptor.
  static int ecouteBrute(const QString& nom) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray c = nom.toLocal8Bit();
    std::memcpy(adresse.sun_path, c.constData(), static_cast<std::size_t>(c.size()) + 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(fd, 16) != 0) {
      if (fd >= 0) ::close(fd);
      return -1;
    }
    return fd;
  }
  // The recent files the ini file names (the test's, or fichier).
  QStringList recents(const QString& fichier = {}) {
    QStringList r;
    for (int i = 0; i < 6; ++i) r << QString::fromStdString(lisCle("Fichier", "MRU" + std::to_string(i), fichier));
    return r;
  }
  std::string lisCle(const char* section, const std::string& cle, const QString& fichier = {}) {
    TiniMemoire i;
    i.Charge((fichier.isEmpty() ? ini() : fichier).toStdString());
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
    // The first copy posted the opening when it answered the second; a macro
    // request sent now is run after it, so its answer says the file is open.
    QTRY_VERIFY_WITH_TIMEOUT(estSocket(socketMacros()), 20000);
    QCOMPARE(demande(socketMacros(), "FOCUS"), QString("OK"));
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

  void serveurDeMacros() {
    auto premier = lance({});
    attendsSocket();
    QTRY_VERIFY_WITH_TIMEOUT(estSocket(socketMacros()), 20000);
    // User-only, like the guard's socket.
    QCOMPARE(QFile::permissions(socketMacros()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
                                                   QFile::WriteGroup),
             QFile::Permissions());
    QCOMPARE(demande(socketMacros(), "FILE|LOAD(" + chemin("mesures.kw3").toUtf8() + ")"), QString("OK"));
    QCOMPARE(demande(socketMacros(), "PRINT(x)"), QString("Fonction inconnue : PRINT(x)"));
    QCOMPARE(demande(socketMacros(), "FILE|LOAD(" + chemin("absent.kw3").toUtf8() + ")"),
             "Le fichier n'existe pas : " + chemin("absent.kw3"));
    {
      // Junk: bytes that are no text, a line that never ends.
      QLocalSocket s;
      s.connectToServer(socketMacros());
      QVERIFY(s.waitForConnected(5000));
      s.write(QByteArray("\x00\xff\xfe\x01(((((", 10));
      s.write(QByteArray(1 << 20, 'x'));
      s.waitForBytesWritten(5000);
      QVERIFY(s.state() == QLocalSocket::UnconnectedState || s.waitForDisconnected(10000));
    }
    QCOMPARE(demande(socketMacros(), "FOCUS"), QString("OK"));
    QCOMPARE(premier->state(), QProcess::Running);
    termine(*premier);
    QCOMPARE(premier->exitCode(), 0);
    // The document loaded by the macro was the open one; the sockets went with the program.
    QCOMPARE(QString::fromStdString(lisCle("Fichier", "MRU0")), chemin("mesures.kw3"));
    QVERIFY(!QFile::exists(socketMacros()));
    QVERIFY(!QFile::exists(socket()));
  }

  void socketsTiennentSansDescripteurs() {
    // The test holds more connections than the program may open.
    rlimit r{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &r) == 0);
    if (r.rlim_max < 2600) QSKIP("not enough file descriptors for the test");
    if (r.rlim_cur < 2600) {
      r.rlim_cur = r.rlim_max;
      QVERIFY(::setrlimit(RLIMIT_NOFILE, &r) == 0);
    }
    auto premier = lance({});
    attendsSocket();
    QTRY_VERIFY_WITH_TIMEOUT(estSocket(socketMacros()), 20000);
    std::vector<int> fds;
    QCOMPARE(inonde(socket(), 1100, fds), 1100);
    QCOMPARE(inonde(socketMacros(), 1100, fds), 1100);
    // Answered after the flood, which the server took first: its sockets
    // are still there once it has met it.
    QCOMPARE(demande(socketMacros(), "PRINT"), QString("Fonction inconnue : PRINT"));
    QVERIFY(estSocket(socket()));
    QVERIFY(estSocket(socketMacros()));
    // A later start finds the running copy and hands its file over.
    auto second = lance({chemin("mesures.kw3")});
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    for (int fd : fds) ::close(fd);
    QCOMPARE(premier->state(), QProcess::Running);
    termine(*premier);
    QCOMPARE(QString::fromStdString(lisCle("Fichier", "MRU0")), chemin("mesures.kw3"));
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
    // It answers on its own socket: it took the place over and runs.
    QTRY_COMPARE_WITH_TIMEOUT(demande(socketMacros(), "PRINT"), QString("Fonction inconnue : PRINT"), 20000);
    QCOMPARE(suivant->state(), QProcess::Running);
    termine(*suivant);
  }

  // What a run keeps across runs is written when it changes: the recent
  // files of a copy killed (kill -9) are in the settings file, and two
  // copies running at once (each with its own sockets) keep each other's
  // entries, whether they end killed or closed; the next start adds to that
  // list.
  void recentsGardesApresUnArretEtEntreCopies() {
    for (const char* nom : {"autre.kw3", "troisieme.kw3"})
      QVERIFY(QFile::exists(chemin(nom)) || QFile::copy(chemin("mesures.kw3"), chemin(nom)));
    const QString runB = chemin("run-b");
    QVERIFY(QDir().mkpath(runB));
    QFile::setPermissions(runB, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto charge = [](const QString& socket, const QString& fichier) {
      return demande(socket, "FILE|LOAD(" + fichier.toUtf8() + ")");
    };
    for (const bool tuees : {true, false})
      for (const bool deuxCopies : {false, true}) {
        const QString cas = QString(tuees ? "tuée" : "fermée") + (deuxCopies ? ", deux copies" : ", une copie");
        QFile::remove(ini());
        // Each copy answers on its socket (a killed copy's is taken over).
        const auto repond = [](const QString& socket) { return demande(socket, "PRINT") == "Fonction inconnue : PRINT"; };
        auto a = lance({});
        QTRY_VERIFY_WITH_TIMEOUT(repond(socketMacros()), 20000);
        std::unique_ptr<QProcess> b;
        QString socketB = socketMacros();
        if (deuxCopies) {
          b = lance({}, false, false, {{"XDG_RUNTIME_DIR", runB}});
          socketB = runB + "/Korvanel64";
          QTRY_VERIFY_WITH_TIMEOUT(repond(socketB), 20000);
        }
        QCOMPARE(charge(socketMacros(), chemin("mesures.kw3")), QString("OK"));
        QCOMPARE(charge(socketB, chemin("autre.kw3")), QString("OK"));
        for (QProcess* p : {a.get(), b.get()}) {
          if (!p) continue;
          if (tuees) {
            p->kill();
            QVERIFY(p->waitForFinished(20000));
          } else {
            termine(*p);
          }
        }
        const QStringList r = recents();
        QVERIFY2(r.mid(0, 2) == (QStringList{chemin("autre.kw3"), chemin("mesures.kw3")}),
                 qPrintable(cas + " : " + r.join(' ')));
      }
    auto c = lance({});
    QTRY_COMPARE_WITH_TIMEOUT(demande(socketMacros(), "PRINT"), QString("Fonction inconnue : PRINT"), 20000);
    QCOMPARE(charge(socketMacros(), chemin("troisieme.kw3")), QString("OK"));
    termine(*c);
    QCOMPARE(recents().mid(0, 3),
             (QStringList{chemin("troisieme.kw3"), chemin("autre.kw3"), chemin("mesures.kw3")}));
  }

  // Nobody serves the socket, though something holds it listening (as a
  // process left by a script of a copy that ended did): a start with a file
  // gets no answer, and opens the file in its own window.
  void socketSansReponseOuvreSaFenetre() {
    QFile::remove(socket());
    const int fd = ecouteBrute(socket());
    QVERIFY(fd >= 0);
    auto suivant = lance({chemin("mesures.kw3")});
    // Its own window runs, after the hand-over's wait: its macro server
    // answers.
    QTRY_COMPARE_WITH_TIMEOUT(demande(socketMacros(), "PRINT"), QString("Fonction inconnue : PRINT"), 40000);
    QCOMPARE(suivant->state(), QProcess::Running);
    termine(*suivant);
    ::close(fd);
    QCOMPARE(QString::fromStdString(lisCle("Fichier", "MRU0")), chemin("mesures.kw3"));
  }

  // A file name that is not UTF-8 (Latin-1 bytes) opens from the command
  // line of a first start and through the hand-over to a running copy: the
  // recent file each keeps is that name, byte for byte.
  void nomNonUtf8OuvertEtTransmis() {
    const QByteArray brut = QFile::encodeName(dossier_.path()) + "/r\xe9sultat.kw3";
    {
      QFile::remove(chemin("mesures-copie.kw3"));
      QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("mesures-copie.kw3")));
      QVERIFY(::rename(QFile::encodeName(chemin("mesures-copie.kw3")).constData(), brut.constData()) == 0);
    }
    const QString echappe = chemin("r\\351sultat.kw3");
    const auto recentBrut = [this] {
      QFile f(ini());
      if (!f.open(QIODevice::ReadOnly)) return QByteArray();
      for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("MRU0=")) return l.mid(5);
      return QByteArray();
    };
    for (const bool remise : {false, true}) {
      QFile::remove(ini());
      std::unique_ptr<QProcess> premier;
      if (remise) {
        premier = lance({});
        attendsSocket();
        auto second = lance({echappe}, false, true);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 0);
      } else {
        premier = lance({echappe}, false, true);
        attendsSocket();
      }
      QTRY_VERIFY_WITH_TIMEOUT(estSocket(socketMacros()), 20000);
      QCOMPARE(demande(socketMacros(), "FOCUS"), QString("OK"));
      termine(*premier);
      QCOMPARE(recentBrut(), brut);
    }
  }

  // A hand-over is acted on only while its sender waits. The running copy
  // stopped (SIGSTOP, as busy for longer than the hand-over's wait): a start
  // with a file gives up, says so and opens the file in its own window,
  // leaving the socket to the copy; the copy, once going again, drops the
  // abandoned request and never opens that file; later starts hand their
  // files to it.
  void copieOccupeeNOuvrePasLeFichierAbandonne() {
    QFile::remove(ini());
    QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin("autre.kw3")) || QFile::exists(chemin("autre.kw3")));
    auto a = lance({});
    attendsSocket();
    QTRY_VERIFY_WITH_TIMEOUT(estSocket(socketMacros()), 20000);
    const pid_t pidA = static_cast<pid_t>(a->processId());
    QCOMPARE(::kill(pidA, SIGSTOP), 0);
    // The start that gives up keeps its settings apart: the recent files
    // each copy writes are then its own.
    QDir().mkpath(chemin("Documents-b"));
    QFile::remove(chemin("Documents-b/Korvanel/Korvanel.ini"));
    auto b = lance({chemin("mesures.kw3")}, true, false, {{"XDG_DOCUMENTS_DIR", chemin("Documents-b")}});
    const QString dit = ligneErreur(*b);
    QCOMPARE(::kill(pidA, SIGCONT), 0);
    QVERIFY2(dit.startsWith("Korvanel : Une autre copie de Korvanel est occupée"), qPrintable(dit));
    QCOMPARE(b->state(), QProcess::Running);
    // The socket is still the running copy's: a later start hands over to it.
    auto c = lance({chemin("autre.kw3")});
    QVERIFY(c->waitForFinished(30000));
    QCOMPARE(c->exitCode(), 0);
    // Once it has opened autre.kw3 (a macro request is answered after it)
    // it closes: mesures.kw3 was never its document.
    QCOMPARE(demande(socketMacros(), "FOCUS"), QString("OK"));
    termine(*a);
    QCOMPARE(a->exitCode(), 0);
    const QStringList recentsA = recents();
    QCOMPARE(recentsA.at(0), chemin("autre.kw3"));
    QVERIFY2(!recentsA.contains(chemin("mesures.kw3")), qPrintable(recentsA.join(' ')));
    // The start that gave up had it.
    termine(*b);
    QCOMPARE(recents(chemin("Documents-b/Korvanel/Korvanel.ini")).at(0), chemin("mesures.kw3"));
  }

  // "Modification du graphe selon modèle ?" open in the running copy (this
  // process: its main window and its guard wired as the program wires
  // them) when a second start, a real process, hands a file over: the
  // question stays the modal and active window, raised again after the main
  // window was brought forward; the file waits for the answer, then opens.
  void questionDevantPendantUneRemise() {
    const QString run = chemin("run-question");
    QVERIFY(QDir().mkpath(run));
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QDir().mkpath(chemin("ini-question")));
    // This process starts as the program does, in the test's folders.
    for (const char* v : {"HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "TMPDIR"})
      qputenv(v, env_.value(v).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    DemarreCoeur();
    InitDossiers();
    FixeNomsFichiersTemporaires();
    InstalleFenetresSansFenetre();
    InstalleHooksQt();
    FichierIniUtilisateur = chemin("ini-question/Korvanel.ini").toStdString();
    FichierIniGeneral = chemin("absent/Korvanel.ini").toStdString();
    {
      TFKorvanelMain fenetre;
      fenetre.Demarre({});
      fenetre.show();
      TgardeInstance garde;
      QCOMPARE(garde.demarre({}, run + "/korvanel-instance"), TgardeInstance::Resultat::premiere);
      fenetre.EcouteInstance(garde);
      int demandes = 0;
      connect(&garde, &TgardeInstance::fichierDemande, this, [&demandes] { ++demandes; });
      bool fait = false;
      plusTard<QMessageBox>([&](QMessageBox* boite) {
        // Answered "Non" whatever is found.
        const auto reponse = qScopeGuard([boite] {
          if (auto* non = boite->findChild<QPushButton*>("non")) non->click();
        });
        QCOMPARE(boite->text(), QString::fromUtf8(messageModificationGraphe));
        QVERIFY2(boite->parentWidget() == &fenetre, "la question est faite sur la fenêtre principale");
        QProcessEnvironment env = env_;
        env.insert("XDG_RUNTIME_DIR", run);
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(KORVANEL_PROGRAMME, {chemin("mesures.kw3")});
        // The waits turn the event loop: the copy answers the hand-over.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(demandes, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == boite, 20000);
        QCOMPARE(QApplication::activeModalWidget(), boite);
        QVERIFY(boite->isVisible());
        QCOMPARE(NbrePages, 0);
        QCOMPARE(fenetre.OuverturesEnAttente(), 1);
        fait = true;
      });
      QVERIFY(!Confirmation(messageModificationGraphe, 0));
      QVERIFY(fait);
      QTRY_VERIFY_WITH_TIMEOUT(NbrePages > 0, 20000);
      QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
      ModifFichier = false;
    }
    RazCoeur();
  }

  // Something that is not a copy of the program answers on the socket: a
  // start never takes its answer for a hand-over; it opens its file in its
  // own window, says why, and leaves the socket alone.
  void reponseEtrangereNEstPasUneRemise() {
    QFile::remove(socket());
    QFile::remove(ini());
    const int fd = ecouteBrute(socket());
    QVERIFY(fd >= 0);
    std::atomic<bool> fini{false};
    std::atomic<int> servis{0};
    std::thread etranger([&] {
      while (!fini) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        char tampon[256];
        [[maybe_unused]] const auto lu = ::read(client, tampon, sizeof tampon);
        [[maybe_unused]] const auto ecrit = ::write(client, "OK\n", 3);
        ++servis;
        ::close(client);
      }
    });
    auto b = lance({chemin("mesures.kw3")}, true);
    const QString dit = ligneErreur(*b);
    QVERIFY2(dit.startsWith("Korvanel : Le point de contact des copies de Korvanel est tenu par un autre programme"),
             qPrintable(dit));
    QVERIFY(servis > 0);
    QTRY_COMPARE_WITH_TIMEOUT(demande(socketMacros(), "PRINT"), QString("Fonction inconnue : PRINT"), 40000);
    QCOMPARE(b->state(), QProcess::Running);
    QVERIFY(estSocket(socket()));
    termine(*b);
    fini = true;
    etranger.join();
    ::close(fd);
    QCOMPARE(QString::fromStdString(lisCle("Fichier", "MRU0")), chemin("mesures.kw3"));
  }
};

QTEST_MAIN(TestProcessus)
#include "test_processus.moc"
