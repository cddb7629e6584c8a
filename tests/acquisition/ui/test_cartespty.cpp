// The board windows on a real serial device: a pseudo-terminal whose slave
// side the window opens with QSerialPort while the test plays the board on
// the master side (reads the commands, answers lines). Timed acquisition,
// oscilloscope and point by point, each up to the document; bad input on the
// line; the dialogs offscreen.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "acquisition/ui/dialoguescartes.h"
#include "acquisition/ui/fenetrescartes.h"
#include "acquisition/ui/portcarte.h"
#include "acquisition/ui/vuecarte.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"

namespace {

// The board's side of a pseudo-terminal.
class Tcarte {
public:
  Tcarte() {
    char nom[256] = {};
    if (openpty(&maitre_, &esclave_, nom, nullptr, nullptr) != 0) qFatal("openpty");
    termios t{};
    tcgetattr(esclave_, &t);
    cfmakeraw(&t);
    tcsetattr(esclave_, TCSANOW, &t);
    fcntl(maitre_, F_SETFL, fcntl(maitre_, F_GETFL) | O_NONBLOCK);
    nom_ = nom;
  }
  ~Tcarte() {
    close(maitre_);
    close(esclave_);
  }
  const std::string& nom() const { return nom_; }
  void envoie(const std::string& s) {
    std::size_t fait = 0;
    while (fait < s.size()) {
      const ssize_t n = write(maitre_, s.data() + fait, s.size() - fait);
      if (n > 0)
        fait += static_cast<std::size_t>(n);
      else
        QTest::qWait(1);  // the pty buffer is full: let the window read
    }
  }
  // What the window wrote so far.
  std::string recu() {
    char b[4096];
    ssize_t n;
    while ((n = read(maitre_, b, sizeof b)) > 0) recu_.append(b, static_cast<std::size_t>(n));
    return recu_;
  }
  void oublie() {
    recu();
    recu_.clear();
  }

private:
  int maitre_ = -1, esclave_ = -1;
  std::string nom_, recu_;
};

// The system's list of devices as the test wants it; a name of the list may
// be a link to the board's pseudo-terminal (a USB board as the system shows
// it: ttyACM…, ttyUSB…).
std::vector<std::string> portsSysteme;

std::string lien(const QTemporaryDir& d, const Tcarte& c, const char* nom) {
  const std::string l = d.filePath(nom).toStdString();
  QFile::remove(QString::fromStdString(l));
  if (!QFile::link(QString::fromStdString(c.nom()), QString::fromStdString(l))) qFatal("link");
  return l;
}

// Runs f on the modal dialog that the next action opens, then closes it
// (Cancel, unless f closed it).
void surDialogue(const std::function<void(QDialog&)>& f) {
  plusTard<QDialog>([f](QDialog* d) {
    f(*d);
    if (d->isVisible()) d->reject();
  });
}

double val(int page, const std::string& nom, int i) {
  return pages[page]->ValeurVar[IndexNom(nom)][static_cast<std::size_t>(i)];
}

}  // namespace

class TestCartesPty : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::vector<std::string> erreurs_;
  std::vector<int> aides_;

  void reglages(const Tcarte& c, const std::vector<std::pair<std::string, std::string>>& cles) {
    TiniMemoire ini;
    ini.WriteString("Arduino", "Port", c.nom());
    for (const auto& [k, v] : cles) ini.WriteString("Arduino", k, v);
    ini.Ecrit(FichierIniUtilisateur);
  }

private slots:
  void init() {
    portsSysteme.clear();
    sourcePortsSerie = [] { return portsSysteme; };
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    QFile::remove(QString::fromStdString(FichierIniUtilisateur));
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_.push_back(m); };
    hooks().afficheAide = [this](int c) { aides_.push_back(c); };
    NomFichierAide = "aide";
    aides_.clear();
  }
  void cleanup() { RazCoeur(); }

  void temporelleAcquiertEtTransfere() {
    Tcarte carte;
    reglages(carte, {{"Start", "go"}, {"Stop", "halt"}, {"Terminateur", "3"}, {"Mode", "0"}, {"Trigger", "2"},
                     {"TempsArduino", "1"}, {"DureeMax", "5"}, {"Maxi1", "100"}});
    TArduinoForm f;
    f.resize(800, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.port().estOuvert());
    QCOMPARE(f.port().nom(), carte.nom());
    f.action("StartBtn")->trigger();
    QTRY_COMPARE(carte.recu(), std::string("go\r\n"));
    // The first line may be partial: discarded. Then 3 s of samples every 0.1 s.
    carte.envoie("7.5,2\r\n");
    std::string flot;
    for (int i = 0; i <= 60; ++i) flot += std::to_string(10 + i * 0.1) + "," + std::to_string(i) + "," + std::to_string(2 * i) + "\r\n";
    carte.envoie(flot);
    // The sweep ends beyond 5 s: a button-trigger sweep stops by itself.
    QTRY_VERIFY(!f.session().tempsActif());
    QTRY_VERIFY(carte.recu().find("halt\r\n") != std::string::npos);
    QCOMPARE(f.session().graphe.NbrePoints(), 52);  // up to the first sample beyond 5 s
    QVERIFY(f.action("KorvanelBtn")->isEnabled());
    f.vue().repaint();
    QVERIFY(f.vue().dernier().formes.size() > 10);
    bool nouveau = false;
    f.apresTransfert = [&](bool n) { nouveau = n; };
    QVERIFY(f.traitements());
    QVERIFY(nouveau);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 52);
    QCOMPARE(ModeAcquisition, std::uint8_t(10));
    QVERIFY(std::fabs(val(1, "t", 10) - 1.0) < 1e-9);
    QCOMPARE(val(1, "Y", 10), 20.0);
    QVERIFY(!f.isVisible());
    // The settings went back to the file.
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    QCOMPARE(ini.ReadString("Arduino", "Port", ""), carte.nom());
    QCOMPARE(ini.ReadString("Arduino", "Start", ""), std::string("go"));
  }

  void temporelleMauvaiseEntree() {
    Tcarte carte;
    reglages(carte, {{"Mode", "1"}});
    TArduinoForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    // A wrong speed: bytes that are no numbers and no line end for long.
    std::string bruit(10000, '\xF3');
    carte.envoie("0\r\n" + bruit + "\r\n1,2\r\nabc,4\r\n");
    QTRY_VERIFY(f.avertissementVisible());
    QTRY_COMPARE(f.session().indiceCourant(), 2);
    QVERIFY(std::isnan(f.session().graphe.monde[1].Valeur[1]));
    QCOMPARE(f.session().graphe.monde[2].Valeur[1], 4.0);
    f.arrete();
    QVERIFY(!f.action("KorvanelBtn")->isEnabled());  // 16 points at least
    // Handed over all the same, the field that was no number stays empty.
    QVERIFY(f.traitements());
    QCOMPARE(pages[1]->nmes(), 2);
    QVERIFY(std::isnan(val(1, "X", 1)));
  }

  void portAbsentDitLeProbleme() {
    // Listed by the system but no device behind it.
    portsSysteme = {dossier_.filePath("ttyACM0").toStdString()};
    TArduinoForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.port().estOuvert());
    QVERIFY(!erreurs_.empty());
    QVERIFY(erreurs_.back().rfind("Problème voie série", 0) == 0);
  }

  void portChoisiParmiCeuxQuiExistent() {
    Tcarte carte;
    struct Cas {
      std::string ini;                  // "Port" of the settings
      std::vector<const char*> liste;   // the system's devices; the last is the board
    };
    const std::vector<Cas> cas = {
        // The settings name a board that has gone (ttyACM7): the one there (ttyACM4).
        {dossier_.filePath("ttyACM7").toStdString(), {"ttyACM4"}},
        // Nothing kept: the first board, not the third device listed.
        {"", {"ttyS0", "ttyS1", "ttyS2", "ttyUSB9"}},
    };
    for (const Cas& c : cas) {
      portsSysteme.clear();
      for (const char* n : c.liste) portsSysteme.push_back(dossier_.filePath(n).toStdString());
      const std::string board = lien(dossier_, carte, c.liste.back());
      TiniMemoire ini;
      ini.WriteString("Arduino", "Port", c.ini);
      ini.WriteString("Arduino", "ModeAcq", "1");
      ini.WriteString("Arduino", "AvecDemande", "1");
      ini.Ecrit(FichierIniUtilisateur);
      erreurs_.clear();
      {
        TArduinoPointForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.port().estOuvert());
        QCOMPARE(f.port().nom(), board);
        QVERIFY(erreurs_.empty());
        QTRY_VERIFY_WITH_TIMEOUT(carte.recu().find('?') != std::string::npos, 3000);
        carte.oublie();
        f.close();
      }
      TiniMemoire apres;
      apres.Charge(FichierIniUtilisateur);
      QCOMPARE(apres.ReadString("Arduino", "Port", ""), board);
    }
  }

  void portRouvertALActivation() {
    // No device when the window is shown; the board is plugged in, the user
    // goes to another window and comes back: the port opens.
    Tcarte carte;
    TArduinoOscilloForm f;
    QCOMPARE(erreurs_, std::vector<std::string>{"Pas de voie série"});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.port().estOuvert());
    QVERIFY(!f.action("StartBtn")->isEnabled());
    const std::string board = lien(dossier_, carte, "ttyACM0");
    portsSysteme = {board};
    QWidget autre;
    autre.show();
    autre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&autre));
    QVERIFY(!f.port().estOuvert());
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_VERIFY(f.port().estOuvert());
    QCOMPARE(f.port().nom(), board);
    QVERIFY(f.action("StartBtn")->isEnabled());
    f.action("StartBtn")->trigger();
    QTRY_COMPARE(carte.recu(), std::string("T500\nC2\nH0\nStart\n"));
    // A device that cannot be opened is reported once, not at each activation.
    f.hide();
    portsSysteme = {dossier_.filePath("ttyACM1").toStdString()};
    QFile::remove(QString::fromStdString(board));
    erreurs_.clear();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (int i = 0; i < 3; ++i) {
      autre.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&autre));
      f.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    QCOMPARE(erreurs_.size(), std::size_t(1));
    QVERIFY(erreurs_.front().rfind("Problème voie série", 0) == 0);
  }

  void oscilloscopeCommandesBalayageTransfert() {
    Tcarte carte;
    reglages(carte, {{"NbreVoies", "1"}, {"NbreOscillo", "256"}, {"Conversion1", "V*5.0/1024"}});
    TArduinoOscilloForm f;
    f.resize(800, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    QTRY_COMPARE(carte.recu(), std::string("T500\nC1\nH0\nStart\n"));
    std::string flot;
    for (int i = 0; i < 256; ++i) flot += std::to_string(i * 500) + "," + std::to_string((i * 4) % 1024) + "\r\n";
    carte.envoie(flot);
    QTRY_VERIFY(f.session().balayageComplet());
    QVERIFY(!f.session().lectureEnCours());  // single sweep
    // The channel's axis is titled and graduated in volts through its
    // formula (0..4.995 V), not in kilovolts over the raw 0..1023.
    f.vue().repaint();
    QStringList textes;
    for (const auto& forme : f.vue().dernier().formes)
      if (forme.genre == TtraceSimple::Genre::texte) textes << QString::fromStdString(forme.texte);
    QVERIFY2(textes.contains("X/V") && !textes.contains("X/kV"), qPrintable(textes.join(' ')));
    QVERIFY(textes.contains("4"));
    // Idle after the single sweep, Traitements still tells the board to stop.
    carte.oublie();
    QVERIFY(f.traitements());
    QTRY_COMPARE(QString::fromStdString(carte.recu()), QString("Stop\n"));
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 256);
    QCOMPARE(ModeAcquisition, std::uint8_t(11));
    QVERIFY(std::fabs(val(1, "X", 255) - 1020 * 5.0 / 1024) < 1e-9);
    QVERIFY(std::fabs(val(1, "t", 2) - 0.001) < 1e-12);
  }

  // Each board window keeps its own channels: the oscilloscope set to a
  // centred conversion, then a slow acquisition and a point-by-point run of
  // their own channels, the oscilloscope comes back with its names, units
  // and conversion and plots a ±2 V signal within ±2 V; the slow window
  // and the point window come back with theirs too.
  void voiesPropresAChaqueFenetre_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("64 points") << 64;
    QTest::newRow("300 points") << 300;
  }
  void voiesPropresAChaqueFenetre() {
    QFETCH(int, points);
    Tcarte carte;
    reglages(carte, {{"NbreVoies", "1"}, {"NbreOscillo", std::to_string(points)}});
    // Each window shown, its first channel set, closed: its settings written.
    const auto regle = [](auto& f, const char* nom, const char* unite, const char* conversion) {
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      TmondeArduino& m = f.session().graphe.monde[1];
      m.nom = nom;
      m.unite = unite;
      m.conversion = conversion;
      f.close();
    };
    {
      TArduinoOscilloForm o;
      regle(o, "u", "V", "(V-512)*5/1023");
    }
    {
      TArduinoForm t;
      regle(t, "T", "C", "V*5.0/1024");
    }
    {
      TArduinoPointForm p;
      regle(p, "E", "lx", "V/2");
    }
    TArduinoOscilloForm o;
    o.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    const TmondeArduino& m = o.session().graphe.monde[1];
    QCOMPARE(QString::fromStdString(m.nom + "," + m.unite + "," + m.conversion), QString("u,V,(V-512)*5/1023"));
    o.action("StartBtn")->trigger();
    QTRY_VERIFY(carte.recu().find("Start\n") != std::string::npos);
    // A sine of ±2 V around the converter's middle.
    std::string flot;
    for (int i = 0; i < points; ++i)
      flot += std::to_string(i * 500) + "," +
              std::to_string(512 + static_cast<int>(std::lround(409.2 * std::sin(2 * M_PI * i / 32.0)))) + "\r\n";
    carte.envoie(flot);
    QTRY_VERIFY(o.session().balayageComplet());
    QVERIFY(o.traitements());
    QCOMPARE(pages[1]->nmes(), points);
    double mini = 1e9, maxi = -1e9;
    for (int i = 0; i < points; ++i) {
      mini = std::min(mini, val(1, "u", i));
      maxi = std::max(maxi, val(1, "u", i));
    }
    QVERIFY2(mini > -2.01 && mini < -1.9 && maxi < 2.01 && maxi > 1.9, qPrintable(QString("%1 %2").arg(mini).arg(maxi)));
    TArduinoForm t;
    QCOMPARE(QString::fromStdString(t.session().graphe.monde[1].nom + t.session().graphe.monde[1].unite), QString("TC"));
    TArduinoPointForm p;
    QCOMPARE(QString::fromStdString(p.session().graphe.monde[1].conversion), QString("V/2"));
  }

  // The slow acquisition's commands end with LF unless the settings say
  // otherwise: a board that waits for a line gets its start and stop.
  void temporelleTerminateurParDefaut() {
    Tcarte carte;
    reglages(carte, {{"Start", "go"}, {"Stop", "halt"}, {"Mode", "0"}, {"Trigger", "2"}});
    TArduinoForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    QTRY_COMPARE(carte.recu(), std::string("go\n"));
  }

  void oscilloscopeRelanceSurChangement() {
    Tcarte carte;
    reglages(carte, {{"NbreVoies", "2"}, {"Fech", "0"}, {"Synchro", "2"}, {"Monocoup", "0"}});
    TArduinoOscilloForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    QTRY_COMPARE(carte.recu(), std::string("T10\nC2\nH2\nG511\nStart\n"));
    carte.oublie();
    f.findChild<QSlider*>("TriggerTB")->setValue(600);
    // Stop, the pause, then the new level and Start.
    QTRY_COMPARE(carte.recu(), std::string("Stop\nG423\nStart\n"));
  }

  void oscilloscopeDebit() {
    // 2 channels at 100 kS/s for one second of simulated lines.
    Tcarte carte;
    reglages(carte, {{"NbreVoies", "2"}, {"NbreOscillo", "2048"}, {"Fech", "0"}, {"Monocoup", "0"}, {"Baud", "115200"}});
    TArduinoOscilloForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    QTRY_VERIFY(carte.recu().find("Start") != std::string::npos);
    // The board sends its sweeps back to back; the window restarts after
    // each (single sweep off) and must not lose a line.
    const int total = 100000;
    std::vector<std::string> blocs(1);
    for (int i = 0; i < total; ++i) {
      blocs.back() += std::to_string((i % 2048) * 10) + "," + std::to_string(i % 1024) + "," + std::to_string(1023 - i % 1024) + "\r\n";
      if ((i + 1) % 256 == 0) blocs.emplace_back();
    }
    QElapsedTimer chrono;
    chrono.start();
    for (const auto& bloc : blocs) carte.envoie(bloc);
    QTRY_COMPARE_WITH_TIMEOUT(f.session().NbrePointsCourant(), total % 2048, 20000);
    const double s = static_cast<double>(chrono.elapsed()) / 1000.0;
    qInfo("oscilloscope: %d balayages de 2048 lignes à 2 voies en %.2f s, soit %.0f lignes/s", f.session().balayages(), s,
          total / s);
    QCOMPARE(f.session().balayages(), total / 2048);  // not a line lost
  }

  void temporelleUneHeureEnRouleau() {
    // 10 lines a second for an hour of board time: the buffers are fixed,
    // the memory stays flat.
    Tcarte carte;
    reglages(carte, {{"Mode", "2"}, {"TempsArduino", "1"}, {"DureeMax", "60"}, {"Baud", "115200"}});
    TArduinoForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.action("StartBtn")->trigger();
    auto rss = [] {
      QFile statm("/proc/self/statm");
      if (!statm.open(QIODevice::ReadOnly)) return 0LL;
      const QList<QByteArray> l = statm.readAll().split(' ');
      return l.size() > 1 ? l[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0LL;
    };
    long long avant = 0;
    const int total = 36000;
    for (int bloc = 0; bloc < total / 1000; ++bloc) {
      std::string s;
      for (int i = bloc * 1000; i < (bloc + 1) * 1000; ++i) s += std::to_string(i * 0.1) + "," + std::to_string(i % 50) + "\r\n";
      carte.envoie(s);
      QTRY_COMPARE(f.session().graphe.monde[1].valeurC, static_cast<double>(((bloc + 1) * 1000 - 1) % 50));
      if (bloc == 4) avant = rss();
    }
    const long long apres = rss();
    qInfo("rouleau: %d lignes, mémoire %lld -> %lld octets", total, avant, apres);
#if !defined(KORVANEL_SOUS_SANITIZERS)
    // (AddressSanitizer keeps freed blocks in quarantine: the resident size
    // measures nothing under it.)
    QVERIFY(apres - avant < 4 * 1024 * 1024);
#endif
    QVERIFY(f.session().tempsActif());
    QCOMPARE(f.session().graphe.NbrePoints(), 8192);
    f.vue().repaint();
    f.arrete();
    const auto l = f.session().lignesTransfert("K");
    QVERIFY(l.size() > 590 && l.size() < 610);  // the last 60 s
  }

  // The board unplugged during a timed acquisition: "Problème voie série",
  // the acquisition stopped (Stop disabled, Acquisition offered), the
  // points received kept, and the program idle.
  void carteDebrancheePendantLAcquisition() {
    auto carte = std::make_unique<Tcarte>();
    reglages(*carte, {{"Mode", "0"}, {"Trigger", "2"}, {"TempsArduino", "1"}, {"DureeMax", "100"}});
    TArduinoForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.port().estOuvert());
    f.action("StartBtn")->trigger();
    std::string flot;
    for (int i = 0; i <= 20; ++i) flot += std::to_string(i * 0.1) + "," + std::to_string(i) + "\r\n";
    carte->envoie(flot);
    QTRY_VERIFY(f.session().graphe.NbrePoints() >= 10);
    const int points = f.session().graphe.NbrePoints();
    QVERIFY(f.action("StopBtn")->isEnabled());
    carte.reset();
    QTRY_VERIFY(!f.port().estOuvert());
    QVERIFY(!erreurs_.empty());
    QCOMPARE(QString::fromStdString(erreurs_.back()), QString::fromUtf8(messageProblemeVoie));
    QVERIFY(!f.session().tempsActif());
    QVERIFY(!f.action("StopBtn")->isEnabled());
    QVERIFY(f.action("StartBtn")->isEnabled());
    QCOMPARE(f.session().graphe.NbrePoints(), points);
    // Idle: a second of the event loop costs little processor time.
    timespec avant{}, apres{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &avant);
    QTest::qWait(1000);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &apres);
    const double cpu = double(apres.tv_sec - avant.tv_sec) + 1e-9 * double(apres.tv_nsec - avant.tv_nsec);
    QVERIFY2(cpu < 0.3, qPrintable(QString::number(cpu)));
  }

  void pointParPoint() {
    Tcarte carte;
    reglages(carte, {{"ModeAcq", "1"}, {"AvecDemande", "1"}});
    TArduinoPointForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The window asks every second.
    QTRY_VERIFY_WITH_TIMEOUT(carte.recu().find('?') != std::string::npos, 3000);
    for (int i = 0; i < 7; ++i) {
      carte.envoie("512," + std::to_string(300 + i) + "\r\n");
      QTRY_COMPARE(f.session().graphe.monde[2].valeurC, 300.0 + i);
      f.acquiert();
    }
    QVERIFY(f.traitements());
    QCOMPARE(pages[1]->nmes(), 7);
    QCOMPARE(val(1, "k", 6), 6.0);
    QCOMPARE(val(1, "Y", 6), 306.0);
  }

  // The boxes show each field as the board sent it (in the user's
  // separator); lines of junk on the line (random bytes, 1 to 5 fields,
  // empty fields, "nan") crash nothing and show the fields received.
  void pointParPointChampsTelsQueRecus() {
    Tcarte carte;
    reglages(carte, {{"ModeAcq", "1"}, {"AvecDemande", "0"}});
    separateurDecimal = ',';
    TArduinoPointForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const auto libelle = [&](const char* debut) {
      for (QLabel* l : f.findChildren<QLabel*>())
        if (l->isVisible() && l->text().startsWith(QString::fromUtf8(debut))) return l->text();
      return QString();
    };
    carte.envoie("1023,3.14159\r\n");
    QTRY_COMPARE(libelle("X="), QString("X=1023 V"));
    QCOMPARE(libelle("Y="), QString("Y=3,14159 V"));
    std::string rebut = "a,b,c,d\n1\nnan,,\n,,,,\nnan\n";
    std::uint32_t graine = 12345;
    for (int i = 0; i < 200; ++i) {
      graine = graine * 1103515245u + 12345u;
      const int champs = 1 + static_cast<int>((graine >> 16) % 5);
      for (int c = 0; c < champs; ++c) {
        graine = graine * 1103515245u + 12345u;
        const int n = static_cast<int>((graine >> 16) % 4);
        for (int o = 0; o < n; ++o) {
          graine = graine * 1103515245u + 12345u;
          const char b = static_cast<char>(1 + (graine >> 16) % 255);
          if (b != '\r' && b != '\n' && b != ',') rebut += b;
        }
        if (c + 1 < champs) rebut += ',';
      }
      rebut += "\n";
    }
    carte.envoie(rebut + "5,6\n");
    QTRY_COMPARE(libelle("X="), QString("X=5 V"));
    QCOMPARE(libelle("Y="), QString("Y=6 V"));
    QCOMPARE(libelle("Z="), QString());
  }

  void dialoguesDepuisLesFenetres() {
    // Point by point, with its board: the settings dialog's help.
    {
      Tcarte carte;
      reglages(carte, {});
      TArduinoPointForm f;
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      bool vu = false;
      surDialogue([&](QDialog& d) {
        vu = true;
        QCOMPARE(d.objectName(), QString("ArduinoPointDlg"));
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
      });
      f.action("ToolsBtn")->trigger();
      QVERIFY(vu);
      QCOMPARE(aides_, std::vector<int>{80});
      QTRY_VERIFY(f.port().estOuvert());  // reopened after the dialog
      // A new speed confirmed: the port reopens at that speed (the window,
      // activated again as the dialog goes, must not reopen it first with
      // the old one).
      surDialogue([&](QDialog& d) {
        for (QAbstractButton* b : d.findChildren<QRadioButton*>())
          if (b->text() == "57600") b->click();
        d.accept();
      });
      f.action("ToolsBtn")->trigger();
      QTRY_VERIFY(f.port().estOuvert());
      QCOMPARE(f.port().baud(), 57600);
    }
    // The oscilloscope without any device: its dialog opens all the same,
    // without the port and speed groups, and has its help.
    aides_.clear();
    TArduinoOscilloForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    bool vu = false;
    surDialogue([&](QDialog& d) {
      vu = true;
      QCOMPARE(d.objectName(), QString("ArduinoOscilloDlg"));
      int groupes = 0;
      for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->title() == "Voie série:" || g->title() == "Vitesse/baud") {
          ++groupes;
          QVERIFY2(!g->isVisible(), qPrintable(g->title()));
        }
      QCOMPARE(groupes, 2);
      QVERIFY(d.findChild<QTableWidget*>()->isVisible());
      d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    });
    f.action("ToolsBtn")->trigger();
    QVERIFY(vu);
    QCOMPARE(aides_, std::vector<int>{80});
  }

  void abscisseClavierNombresSeulement() {
    Tcarte carte;
    reglages(carte, {{"ModeAcq", "0"}, {"AvecDemande", "0"}});
    for (const char sep : {',', '.'}) {
      separateurDecimal = sep;
      TArduinoPointForm f;
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      f.clavier()->setFocus();
      // Letters that make no number are swallowed; '.' and ',' type the separator.
      QTest::keyClicks(f.clavier(), "1a2,5 xz");
      QCOMPARE(f.clavier()->text(), QString("12") + QChar(sep) + "5");
      carte.envoie("7,8\r\n");
      QTRY_COMPARE(f.session().graphe.monde[1].valeurC, 7.0);
      QTest::keyClick(f.clavier(), Qt::Key_Return);
      QCOMPARE(f.session().graphe.monde[0].Valeur[0], 12.5);
      f.close();
    }
  }

  // Each window's toolbar (names and captions, in order) and each settings
  // dialog's name, title, groups in order and grid headers, as the users
  // and the help pages know them.
  void barresEtDialogues() {
    auto barre = [](TCarteForm& f) {
      QStringList l;
      for (QAction* a : f.findChildren<QToolBar*>().first()->actions()) l << a->objectName() + "=" + a->text();
      return l;
    };
    TArduinoForm t;
    TArduinoOscilloForm o;
    TArduinoPointForm p;
    QCOMPARE(barre(t), (QStringList{"ToolsBtn=Configuration ", "StartBtn=Acquisition", "StopBtn=Stop",
                                    "KorvanelBtn=Traitements", "RazBtn=RàZ", "HelpBtn=Aide", "ExitBtn=Quitter"}));
    QCOMPARE(barre(o), (QStringList{"ToolsBtn=Configuration ", "StartBtn=Acquisition", "KorvanelBtn=Traitements",
                                    "StopBtn=Stop", "HelpBtn=Aide", "ExitBtn=Quitter"}));
    QCOMPARE(barre(p), (QStringList{"ToolsBtn=Configuration", "StartBtn=Acquisition", "KorvanelBtn=Traitements",
                                    "RazBtn=RàZ", "HelpBtn=Aide", "ExitBtn=Quitter"}));
    QCOMPARE(p.action("StartBtn")->toolTip(), QString("Acquérir un point"));
    QCOMPARE(o.action("ToolsBtn")->toolTip(), QString("Options de la voie série, déclenchement ..."));

    auto groupes = [](QDialog& d) {
      QStringList l;
      for (QObject* c : d.children())
        if (auto* g = qobject_cast<QGroupBox*>(c)) l << g->title();
      return l;
    };
    auto entetes = [](QTableWidget* g) {
      QStringList l;
      for (int c = 0; c < g->columnCount(); ++c) l << g->horizontalHeaderItem(c)->text();
      return l;
    };
    TArduinoDlg dt;
    TArduinoOscilloDlg dO;
    TArduinoPointDlg dp;
    const struct {
      QDialog* d;
      QTableWidget* grille;
      const char *nom, *titre;
      QStringList groupes, entetes;
    } cas[] = {
        {&dt, dt.grille, "ArduinoDlg", "Paramétrage acquisition par Arduino/Micro:bit",
         {"Voie série", "Vitesse/baud", "", "Balayage", "Déclenchement"}, {"Nom", "Unité", "Mini", "Maxi"}},
        {&dO, dO.grille, "ArduinoOscilloDlg", "Paramétrage oscillo Arduino/micro:bit",
         {"Voie série:", "Vitesse/baud", "Options d'acquisition", "Grandeurs envoyées par Arduino"},
         {"Nom", "Unité", "Conversion"}},
        {&dp, dp.grille, "ArduinoPointDlg", "Paramétrage liaison série Arduino",
         {"Voie série", "Vitesse/baud", "Mode d'acquisition", "", "Envoi des données par Arduino",
          "Grandeurs envoyées par Arduino"},
         {"Nom", "Unité", "Mini", "Maxi"}},
    };
    for (const auto& c : cas) {
      QCOMPARE(c.d->objectName(), QString(c.nom));
      QCOMPARE(c.d->windowTitle(), QString(c.titre));
      QCOMPARE(groupes(*c.d), c.groupes);
      QCOMPARE(entetes(c.grille), c.entetes);
    }
    // The oscilloscope's note stands between the port and speed groups.
    auto* l = qobject_cast<QBoxLayout*>(dO.layout());
    QVERIFY(l);
    QVERIFY(qobject_cast<QPlainTextEdit*>(l->itemAt(1)->widget()));
    QCOMPARE(qobject_cast<QGroupBox*>(l->itemAt(2)->widget())->title(), QString("Vitesse/baud"));
  }

  void dialogues() {
    const std::vector<std::string> ports = {"/dev/ttyACM0", "/dev/ttyUSB0"};
    TsessionTemporelle s;
    s.reglages.port = "/dev/ttyUSB0";
    s.reglages.baud = 57600;
    s.reglages.modeTemps = TModeTemporel::mRelaxe;
    TArduinoDlg d;
    QVERIFY(d.remplit(s, ports));
    d.show();
    QVERIFY(d.triggerGB->isHidden());
    QVERIFY(d.monocoup->isHidden());
    d.mode->button(0)->click();
    d.trigger->button(2)->click();
    QVERIFY(!d.triggerGB->isHidden());
    QVERIFY(d.monocoup->isHidden());
    d.grille->item(0, 3)->setText("2,5");
    d.relit(s);
    QCOMPARE(s.reglages.port, std::string("/dev/ttyUSB0"));
    QCOMPARE(s.reglages.baud, 57600);
    QCOMPARE(s.graphe.monde[1].maxi, 2.5);
    QCOMPARE(s.reglages.trigger, TTrigger::tClavier);
    // No device at all: the message, no dialog.
    QVERIFY(!d.remplit(s, {}));
    QCOMPARE(erreurs_.back(), std::string("Pas de voie série"));

    TsessionOscillo o;
    o.NbrePointsArduino = 300;
    TArduinoOscilloDlg dO;
    dO.remplit(o, ports);
    dO.relit(o);
    QCOMPARE(o.NbrePointsArduino, 256);  // the first item replaces a value outside the list
    dO.preset(3, 2, 57600);
    dO.grille->item(0, 2)->setText("V*3.3/4096");
    dO.relit(o);
    QCOMPARE(o.NbrePointsArduino, 2048);
    QCOMPARE(o.resolution, tResolution::r12bits);
    QCOMPARE(o.graphe.monde[1].conversion, std::string("V*3.3/4096"));

    TsessionPoint p;
    TArduinoPointDlg dp;
    QVERIFY(dp.remplit(p, ports));
    dp.show();
    QVERIFY(!dp.clavierGB->isHidden());
    dp.mode->button(1)->click();
    QVERIFY(dp.clavierGB->isHidden());
    dp.demande->button(0)->click();
    dp.relit(p);
    QCOMPARE(p.modeAcq, TmodeAcq::aBarre);
    QVERIFY(!p.avecDemande);

    TAideArduinoF aide;
    aide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&aide));
  }
};

QTEST_MAIN(TestCartesPty)
#include "test_cartespty.moc"
