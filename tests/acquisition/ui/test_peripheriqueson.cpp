// The sound window and the options dialog on a real sound server: a
// pulseaudio of the test's own (private folder, stopped by its pid and
// bounded by a timeout) with a pipe source fed by ffmpeg's sine generator
// and a null sink. The window records two seconds and finds the sine's
// frequency and peak, the dialog shows its level, the extract played into
// the null sink is recorded back through its monitor, and the recording is
// saved without replacing a file. Without pulseaudio or ffmpeg every test
// is skipped with the reason.
#include <QAudioDevice>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "acquisition/ui/fenetreson.h"
#include "acquisition/ui/testwavdlg.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/son.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The server and the sine feeding its pipe, started before Qt looks for
// sound devices.
struct TserveurSon {
  std::string dossier, raison;
  pid_t serveur = -1, sinus = -1;

  static pid_t lance(const std::vector<std::string>& args) {
    std::vector<char*> a;
    for (const std::string& s : args) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    // A group of its own: the timeout and the program under it stop together.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributs, 0);
    pid_t pid = -1;
    const bool ok = posix_spawnp(&pid, a[0], nullptr, &attributs, a.data(), environ) == 0;
    posix_spawnattr_destroy(&attributs);
    return ok ? pid : -1;
  }
  static bool present(const char* programme) {
    return std::system((std::string("command -v ") + programme + " >/dev/null 2>&1").c_str()) == 0;
  }

  bool demarre() {
    if (!present("pulseaudio")) return raison = "pulseaudio n'est pas installé", false;
    if (!present("ffmpeg")) return raison = "ffmpeg n'est pas installé", false;
    char modele[] = "/tmp/korvanel-son-XXXXXX";
    if (!mkdtemp(modele)) return raison = "dossier temporaire impossible", false;
    dossier = modele;
    const std::string run = dossier + "/run", fifo = run + "/sinus.fifo";
    fs::create_directories(run);
    fs::create_directories(dossier + "/home");
    ::chmod(run.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("PULSE_RUNTIME_PATH", (run + "/pulse").c_str(), 1);
    ::setenv("HOME", (dossier + "/home").c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + run + "/pulse/native").c_str(), 1);
    serveur = lance({"timeout", "300", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disable-shm=yes", "--use-pid-file=no", "--log-target=file:" + dossier + "/pulse.log",
                     "-L", "module-native-protocol-unix", "-L",
                     "module-null-sink sink_name=korvanel_nul rate=44100", "-L",
                     "module-pipe-source source_name=korvanel_sinus file=" + fifo +
                         " format=s16le rate=44100 channels=1",
                     // The sound lists leave monitors out: the null sink's
                     // monitor is offered again as a source of its own.
                     "-L", "module-remap-source master=korvanel_nul.monitor source_name=korvanel_retour"});
    if (serveur < 0) return raison = "pulseaudio ne démarre pas", false;
    const std::string socket = run + "/pulse/native";
    for (int k = 0; k < 100 && !fs::exists(socket); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pipe source makes its own pipe.
    for (int k = 0; k < 100 && !fs::exists(fifo); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket) || !fs::exists(fifo)) return raison = "pulseaudio ne répond pas", false;
    sinus = lance({"timeout", "300", "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-re", "-f",
                   "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-f", "s16le", "-ac", "1", "-y", fifo});
    return sinus >= 0 || (raison = "ffmpeg ne démarre pas", false);
  }
  void arrete() {
    // The server first (the sine's pipe then breaks), then the sine, each
    // by its own group.
    for (pid_t* p : {&serveur, &sinus})
      if (*p > 0) {
        ::kill(-*p, p == &serveur ? SIGTERM : SIGKILL);
        ::waitpid(*p, nullptr, 0);
        *p = -1;
      }
    if (!dossier.empty() && !std::getenv("KORVANEL_GARDE_SON")) {
      std::error_code e;
      fs::remove_all(dossier, e);
    }
  }
};

TserveurSon serveurSon;
bool serveurPret = false;

// The frequency by the rises through a third of the peak (the median of
// the periods between rises, placed between samples, so that a gap between
// two plays of a loop does not count), and the peak, over debut..n-1.
void analyse(const TvecteurSon& s, int debut, double& frequence, double& crete) {
  crete = 0;
  for (int i = debut; i < s.NbrePoints(); ++i) crete = std::max(crete, double(std::fabs(s.valeur[std::size_t(i)])));
  const double seuil = crete / 3;
  std::vector<double> montees, periodes;
  bool bas = false;
  for (int i = std::max(debut, 1); i < s.NbrePoints(); ++i) {
    const double v = s.valeur[std::size_t(i)], avant = s.valeur[std::size_t(i - 1)];
    if (v < -seuil) bas = true;
    if (bas && v > seuil && avant <= seuil) {
      bas = false;
      montees.push_back(i - 1 + (seuil - avant) / (v - avant));
    }
  }
  for (std::size_t k = 1; k < montees.size(); ++k) periodes.push_back(montees[k] - montees[k - 1]);
  frequence = 0;
  if (periodes.size() < 10) return;
  std::nth_element(periodes.begin(), periodes.begin() + std::ptrdiff_t(periodes.size() / 2), periodes.end());
  frequence = double(s.freqAudio) / periodes[periodes.size() / 2];
}

// The bound of every wait on the sound server: its notices come late on a
// loaded machine (the sanitizers, the rest of the suite beside it), and a
// wait on a condition costs only the time the condition takes.
constexpr int DelaiServeurSon = 60000;

// The first sample after the silence a source gives while it starts.
int apresSilence(const TvecteurSon& s) {
  int i = 0;
  while (i < s.NbrePoints() && std::fabs(s.valeur[std::size_t(i)]) < 0.02f) ++i;
  return std::min(i + 2000, s.NbrePoints());
}

}  // namespace

class TestPeripheriqueSon : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::vector<std::string> erreurs_;
  bool reponse_ = false;
  std::string question_;

  static bool source(const QByteArray& id) {
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
      if (d.id() == id) return true;
    return false;
  }
  void attendSource(const QByteArray& id) {
    QTRY_VERIFY_WITH_TIMEOUT(source(id), DelaiServeurSon);
    if (!source(id))
      for (const QAudioDevice& d : QMediaDevices::audioInputs()) qWarning() << "entrée" << d.id();
  }
  // Records duree ms of sound with the window (however long the source
  // takes to deliver them on a busy machine), then its delayed stop.
  static void enregistre(TWaveForm& f, int duree) {
    QVERIFY(f.Enregistre());
    QVERIFY(f.enregistrementEnCours());
    QVERIFY(!f.findChild<QToolButton*>("RecordBtn")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(f.dureeEnregistree() >= 1000LL * duree, DelaiServeurSon);
    f.findChild<QToolButton*>("StopBtn")->click();
    QVERIFY(f.findChild<QLabel*>("LabelAttente")->isVisible());
    QVERIFY(f.enregistrementEnCours());  // still listening for about half a second
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours(), DelaiServeurSon);
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_.push_back(m); };
    hooks().confirmation = [this](const std::string& m, int) {
      question_ = m;
      return reponse_;
    };
  }
  void cleanup() { RazCoeur(); }

  // Two seconds of the pipe's sine: 440 Hz at ffmpeg's level of 1/8.
  void enregistreLeSinus() {
    if (!serveurPret) QSKIP(("pas de serveur de son : " + serveurSon.raison).c_str());
    attendSource("korvanel_sinus");
    if (QTest::currentTestFailed()) return;
    TWaveForm f;
    f.show();
    f.reglages().format = {false, 44100, 16};
    f.reglages().peripherique = "korvanel_sinus";
    enregistre(f, 2000);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(erreurs_.empty(), erreurs_.empty() ? "" : erreurs_[0].c_str());
    // 2 s and the delayed stop: shown, not sent.
    const TvecteurSon& s = f.son();
    QVERIFY2(s.NbrePoints() > 44100 && s.NbrePoints() < 5 * 44100, std::to_string(s.NbrePoints()).c_str());
    QCOMPARE(NbrePages, 0);
    QCOMPARE(s.freqAudio, 44100u);
    double frequence = 0, crete = 0;
    analyse(s, apresSilence(s), frequence, crete);
    QVERIFY2(std::fabs(frequence - 440) < 1, std::to_string(frequence).c_str());
    QVERIFY2(std::fabs(crete - 0.125) < 0.01, std::to_string(crete).c_str());

    // "Sauver (wav)": an existing file is replaced only when the user says so.
    auto* sauver = f.findChild<QToolButton*>("SaveFileBtn");
    QVERIFY(sauver->isEnabled());
    const QString existant = dossier_.filePath("existant.wav");
    {
      QFile e(existant);
      QVERIFY(e.open(QIODevice::WriteOnly));
      e.write("garde");
    }
    QString propose;
    f.choixNomSauvegarde = [&](const QString& p) {
      propose = p;
      return existant;
    };
    reponse_ = false;
    QVERIFY(!f.Sauve());
    QVERIFY(propose.endsWith(".wav"));
    // The one overwrite rule's question, also for the name typed without
    // its extension.
    QCOMPARE(question_, std::string("existant.wav existe déjà. Le remplacer ?"));
    question_.clear();
    f.choixNomSauvegarde = [&](const QString&) { return dossier_.filePath("existant"); };
    QVERIFY(!f.Sauve());
    QCOMPARE(question_, std::string("existant.wav existe déjà. Le remplacer ?"));
    QFile e(existant);
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(e.readAll(), QByteArray("garde"));
    QVERIFY(sauver->isEnabled());
    const QString nouveau = dossier_.filePath("la440");
    f.choixNomSauvegarde = [&](const QString&) { return nouveau; };
    QVERIFY(f.Sauve());
    QVERIFY(!sauver->isEnabled());
    TvecteurSon relu;
    relu.lit((nouveau + ".wav").toStdString());
    QCOMPARE(relu.NbrePoints(), s.NbrePoints());
    QCOMPARE(relu.valeur[1000], s.valeur[1000]);

    // A short recording goes to the document at once.
    f.reglages().format = {false, 22050, 16};
    enregistre(f, 100);
    QCOMPARE(NbrePages, 1);
    QVERIFY(!f.isVisible());
  }

  // The dialog listens to the sine: the level of a 1/8 sine is 16.
  void dialogueMontreLeNiveau() {
    if (!serveurPret) QSKIP(("pas de serveur de son : " + serveurSon.raison).c_str());
    attendSource("korvanel_sinus");
    if (QTest::currentTestFailed()) return;
    TreglagesEnregistrement r;
    r.peripherique = "korvanel_sinus";
    TTestWavDlg d(r);
    QVERIFY(d.findChild<QGroupBox*>("SourceRG")->isVisibleTo(&d));  // the pipe and the monitor
    QCOMPARE(d.source(), QByteArray("korvanel_sinus"));
    QCOMPARE(d.modes().size(), std::size_t{12});
    d.choisitMode(5);  // 44100 Hz 16 bits
    QTRY_VERIFY_WITH_TIMEOUT(d.ecoute() && d.niveau() >= 14, DelaiServeurSon);
    QVERIFY2(d.niveau() <= 18, std::to_string(d.niveau()).c_str());
    // Two changes before the next block restart once, with the last choice.
    d.choisitMode(1);
    d.choisitMode(4);  // 44100 Hz 8 bits
    QVERIFY(d.changementEnAttente());
    QTRY_VERIFY_WITH_TIMEOUT(!d.changementEnAttente(), DelaiServeurSon);
    QVERIFY(d.ecoute());
    QCOMPARE(d.indexMode(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(d.niveau() >= 14 && d.niveau() <= 18, DelaiServeurSon);
    // OK: the first close stops the input, the block it gives back closes.
    QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("OKBtn")->click(); });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(!d.ecoute());
    QCOMPARE(r.format, (TformatEnregistrement{false, 44100, 8}));
    QCOMPARE(r.peripherique, std::string("korvanel_sinus"));
    QVERIFY(erreurs_.empty());
  }

  // An output added while the options are open brings its monitor into the
  // list, the choice made before staying; chosen, the monitor is recorded
  // as an input: the sine played into the new output comes back.
  void moniteurApparuPendantLOuverture() {
    if (!serveurPret) QSKIP(("pas de serveur de son : " + serveurSon.raison).c_str());
    if (!TserveurSon::present("pactl") || !TserveurSon::present("pacat"))
      QSKIP("pactl ou pacat n'est pas installé");
    attendSource("korvanel_sinus");
    if (QTest::currentTestFailed()) return;
    TreglagesEnregistrement r;
    r.peripherique = "korvanel_sinus";
    TTestWavDlg d(r);
    const auto libelles = [&d] {
      QStringList l;
      for (QRadioButton* b : d.findChild<QGroupBox*>("SourceRG")->findChildren<QRadioButton*>()) l << b->text();
      return l;
    };
    // The null sink's own monitor, which the system's inputs leave out.
    QVERIFY2(libelles().contains(QString::fromUtf8("Son joué par Null Output...")), qPrintable(libelles().join(" | ")));
    QCOMPARE(d.source(), QByteArray("korvanel_sinus"));
    QCOMPARE(std::system("pactl load-module module-null-sink sink_name=korvanel_nouvelle "
                         "sink_properties=device.description=Nouvelle >/dev/null"),
             0);
    const QString nouvelle = QString::fromUtf8("Son joué par Nouvelle...");
    QTRY_VERIFY2_WITH_TIMEOUT(libelles().contains(nouvelle), qPrintable(libelles().join(" | ")), DelaiServeurSon);
    QCOMPARE(d.source(), QByteArray("korvanel_sinus"));
    d.choisitSource(static_cast<int>(libelles().indexOf(nouvelle)));
    QCOMPARE(d.source(), QByteArray("korvanel_nouvelle.monitor"));
    QTRY_VERIFY_WITH_TIMEOUT(!d.changementEnAttente() && d.ecoute(), DelaiServeurSon);
    QCOMPARE(d.modes().size(), std::size_t{12});
    QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("OKBtn")->click(); });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(r.peripherique, std::string("korvanel_nouvelle.monitor"));
    QVERIFY2(erreurs_.empty(), erreurs_.empty() ? "" : erreurs_[0].c_str());

    // A 660 Hz sine at 1/8 played into the new output.
    const pid_t joue = TserveurSon::lance(
        {"timeout", "120", "sh", "-c",
         "ffmpeg -nostdin -hide_banner -loglevel error -re -f lavfi -i sine=frequency=660:sample_rate=44100 "
         "-f s16le -ac 1 - | pacat --device=korvanel_nouvelle --raw --format=s16le --rate=44100 --channels=1"});
    QVERIFY(joue > 0);
    // Recorded once the output plays.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::system("pactl list short sinks | grep -q 'korvanel_nouvelle.*RUNNING'") == 0, DelaiServeurSon);
    TWaveForm f;
    f.show();
    f.reglages().format = {false, 44100, 16};
    f.reglages().peripherique = r.peripherique;
    enregistre(f, 2000);
    ::kill(-joue, SIGKILL);
    ::waitpid(joue, nullptr, 0);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(erreurs_.empty(), erreurs_.empty() ? "" : erreurs_[0].c_str());
    const TvecteurSon& son = f.son();
    QVERIFY(son.NbrePoints() > 44100);
    double frequence = 0, crete = 0;
    analyse(son, apresSilence(son), frequence, crete);
    QVERIFY2(std::fabs(frequence - 660) < 1, std::to_string(frequence).c_str());
    QVERIFY2(std::fabs(crete - 0.125) < 0.01, std::to_string(crete).c_str());
  }

  // The extract played into the null sink (in a loop) comes back through
  // the sink's monitor; the position moves within the extract.
  void joueEtReenregistre() {
    if (!serveurPret) QSKIP(("pas de serveur de son : " + serveurSon.raison).c_str());
    attendSource("korvanel_retour");
    if (QTest::currentTestFailed()) return;
    const QString nom = dossier_.filePath("mille.wav");
    {
      TvecteurSon s;
      s.freqAudio = 44100;
      s.setNbrePoints(2 * 44100);
      for (int i = 0; i < s.NbrePoints(); ++i)
        s.valeur[std::size_t(i)] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000 * i / 44100.0));
      QVERIFY(s.ecrit(nom.toStdString()));
    }
    TWaveForm lecteur;
    lecteur.show();
    QVERIFY(lecteur.OuvreFichier(nom));
    lecteur.selection().retrecit();  // the middle 32,768 samples
    const int debut = lecteur.selection().debut(), fin = lecteur.selection().fin();
    lecteur.findChild<QCheckBox*>("BoucleCB")->setChecked(true);
    QVERIFY(lecteur.Joue());
    QVERIFY(!lecteur.findChild<QToolButton*>("PlayBtn")->isEnabled());
    QVERIFY(lecteur.findChild<QToolButton*>("StopBtn")->isEnabled());

    TWaveForm enregistreur;
    enregistreur.show();
    enregistreur.reglages().format = {false, 44100, 16};
    enregistreur.reglages().peripherique = "korvanel_retour";
    // The server may start late or hand over less than real time: record
    // until more than a second of sound has come back.
    QVERIFY(enregistreur.Enregistre());
    QTRY_VERIFY_WITH_TIMEOUT(enregistreur.octetsEnregistres() > 2 * 48000, DelaiServeurSon);
    enregistreur.findChild<QToolButton*>("StopBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!enregistreur.enregistrementEnCours(), DelaiServeurSon);
    // The extract lasts 0.74 s: the loop kept it playing.
    QVERIFY(lecteur.lectureEnCours());
    // The position stays within the extract and starts again with each play:
    // watched at each turn of the event loop until it goes back (a loaded
    // machine delays the sink's notices).
    int avant = lecteur.positionLecture(), retours = 0, dehors = -1;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                               const int p = lecteur.positionLecture();
                               if ((p < debut || p > fin) && dehors < 0) dehors = p;
                               if (p < avant) ++retours;
                               avant = p;
                               return retours >= 1 || dehors >= 0;
                             }()),
                             DelaiServeurSon);
    QVERIFY2(dehors < 0, std::to_string(dehors).c_str());
    lecteur.Stop();
    QVERIFY(!lecteur.lectureEnCours());
    QCOMPARE(lecteur.positionLecture(), -1);

    const TvecteurSon& s = enregistreur.son();
    QVERIFY(s.NbrePoints() > 44100);
    double frequence = 0, crete = 0;
    analyse(s, apresSilence(s), frequence, crete);
    QVERIFY2(std::fabs(frequence - 1000) < 1, std::to_string(frequence).c_str());
    QVERIFY2(std::fabs(crete - 0.5) < 0.02, std::to_string(crete).c_str());

    // Without the loop the playback ends by itself.
    lecteur.findChild<QCheckBox*>("BoucleCB")->setChecked(false);
    QVERIFY(lecteur.Joue());
    QTRY_VERIFY_WITH_TIMEOUT(!lecteur.lectureEnCours(), DelaiServeurSon);
    QVERIFY(lecteur.findChild<QToolButton*>("PlayBtn")->isEnabled());
    QVERIFY(erreurs_.empty());
  }
};

int main(int argc, char** argv) {
  serveurPret = serveurSon.demarre();
  int r = 0;
  {
    QApplication app(argc, argv);
    TestPeripheriqueSon t;
    r = QTest::qExec(&t, argc, argv);
  }
  serveurSon.arrete();
  return r;
}

#include "test_peripheriqueson.moc"
