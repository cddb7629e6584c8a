// The recording options dialog and the sound window's device controls,
// offscreen, whatever sound devices the machine has: without an input the
// dialog says so and the recording controls are disabled with their hint;
// Cancel keeps the window's settings, the chosen entry is saved either way.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include "acquisition/ui/fenetreson.h"
#include "acquisition/ui/formatqt.h"
#include "acquisition/ui/testwavdlg.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/son.h"
#include "numeric/ui/aide_modale.h"

class TestTestWavDlg : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::vector<std::string> erreurs_;

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_.push_back(m); };
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
  }
  void cleanup() {
    FichierIniUtilisateur.clear();
    RazCoeur();
  }

  // Help: the sound window's "Aide" and the options dialog's, topic 46.
  void aide() {
    std::vector<int> aides;
    NomFichierAide = "aide";
    hooks().afficheAide = [&](int c) { aides.push_back(c); };
    TWaveForm f;
    auto* b = f.findChild<QToolButton*>("HelpBtn");
    QVERIFY(b);
    b->click();
    TreglagesEnregistrement r;
    TTestWavDlg d(r);
    auto* a = d.findChild<QPushButton*>("HelpBtn");
    QVERIFY(a);
    a->click();
    QCOMPARE(aides, (std::vector<int>{46, 46}));
  }

  // The sound window's open dialog starts on the filter chosen last time,
  // kept in the settings ("filterIndex", counted from 1 as the other
  // program's files keep it; 0 is the first). The list and its order: WAV,
  // MP3, AAC, MP4, then "Tous".
  void filtreDOuvertureGarde() {
    const QStringList liste = {"Fichiers WAV (*.wav)", "Fichier MP3 (*.mp3)", "Fichier AAC (*.aac)",
                               "Fichier MP4 (*.mp4 *.m4a)", "Tous (*.mp3 *.wav *.aac *.mp4 *.m4a)"};
    const struct {
      int lu;
      QString montre;
      int choisi;  // index in the list chosen by the user
      long long ecrit;
    } cas[] = {{0, liste[0], 4, 5}, {1, liste[0], 3, 4}, {2, liste[1], 0, 1}, {5, liste[4], 2, 3}};
    for (const auto& c : cas) {
      {
        TiniMemoire ini;
        ini.ChargeTexte("[WAV]\nfilterIndex=" + std::to_string(c.lu) + "\n");
        QVERIFY(ini.Ecrit(FichierIniUtilisateur));
      }
      QString vu;
      QStringList filtres;
      {
        TWaveForm f;
        plusTard<QFileDialog>([&](QFileDialog* d) {
          vu = d->selectedNameFilter();
          filtres = d->nameFilters();
          d->selectNameFilter(d->nameFilters().value(c.choisi));
          d->reject();
        });
        f.findChild<QToolButton*>("OpenFileBtn")->click();
      }
      QCOMPARE(filtres, liste);
      QCOMPARE(vu, c.montre);
      TiniMemoire relu;
      QVERIFY(relu.Charge(FichierIniUtilisateur));
      QCOMPARE(relu.ReadInteger("WAV", "filterIndex", 0), c.ecrit);
    }
  }

  void dialogueSelonLesEntrees() {
    {
      TiniMemoire ini;
      ini.ChargeTexte("[WAV]\nIndexMode=40\n");
      QVERIFY(ini.Ecrit(FichierIniUtilisateur));
    }
    TreglagesEnregistrement r;
    r.format = {false, 22050, 8};
    r.peripherique = "entrée inconnue";
    {
      TTestWavDlg d(r);
      QCOMPARE(d.windowTitle(), QString("Options d'enregistrement"));
      auto* message = d.findChild<QLabel*>("MessageLabel");
      auto* sources = d.findChild<QGroupBox*>("SourceRG");
      const auto entrees = QMediaDevices::audioInputs();
      if (entrees.isEmpty()) {
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), QString("Aucune entrée son sur cet ordinateur"));
        QVERIFY(d.modes().empty());
        QVERIFY(!d.ecoute());
      } else {
        // An unknown device gives way to the default input; one entry is
        // chosen (the saved 40 is out of range: the first).
        QVERIFY(!d.source().isEmpty());
        if (!d.modes().empty()) QCOMPARE(d.indexMode(), 0);
      }
      QCOMPARE(sources->isHidden(), entrees.size() <= 1);
      QCOMPARE(d.findChild<QProgressBar*>("VolumePB")->maximum(), 128);
      // Cancel: the window's settings stay.
      QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("BitBtn2")->click(); });
      QCOMPARE(d.exec(), int(QDialog::Rejected));
      QVERIFY(!d.ecoute());
    }
    QCOMPARE(r.format, (TformatEnregistrement{false, 22050, 8}));
    QCOMPARE(QString::fromStdString(r.peripherique), QString("entrée inconnue"));
    // The entry is written back when the dialog goes.
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    QVERIFY(ini.ValueExists("WAV", "IndexMode"));
    QVERIFY(erreurs_.empty());
  }

  void boutonsSelonLesPeripheriques() {
    {
      TiniMemoire ini;
      ini.ChargeTexte("[WAV]\nfreq=22050\nbits=8\nIndexAudio=xyz\nMode=2\n");
      QVERIFY(ini.Ecrit(FichierIniUtilisateur));
    }
    {
      TWaveForm f;
      f.show();
      QCOMPARE(f.reglages().format, (TformatEnregistrement{false, 22050, 8}));
      QCOMPARE(QString::fromStdString(f.reglages().peripherique), QString("xyz"));
      auto* jouer = f.findChild<QToolButton*>("PlayBtn");
      auto* enregistrer = f.findChild<QToolButton*>("RecordBtn");
      auto* mode = f.findChild<QToolButton*>("ModeBtn");
      auto* stop = f.findChild<QToolButton*>("StopBtn");
      auto* sauver = f.findChild<QToolButton*>("SaveFileBtn");
      QVERIFY(!jouer->isEnabled());  // nothing shown
      QVERIFY(!stop->isEnabled());
      QVERIFY(!sauver->isEnabled());
      QCOMPARE(enregistrer->isEnabled(), EntreeSonDisponible());
      QCOMPARE(mode->isEnabled(), EntreeSonDisponible());
      if (!EntreeSonDisponible()) {
        QCOMPARE(enregistrer->toolTip(), QString("Aucune entrée son : enregistrement impossible"));
        QVERIFY(!f.Enregistre());
      }
      if (!SortieSonDisponible()) QCOMPARE(jouer->toolTip(), QString("Aucune sortie son : lecture impossible"));
      QVERIFY(!f.Sauve());  // no recording
      QVERIFY(f.findChild<QCheckBox*>("BoucleCB"));
      f.reglages().format = {true, 44100, 16};
    }
    // Written back at destruction; stereo is not kept, "Mode" as read.
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    QCOMPARE(ini.ReadInteger("WAV", "freq", 0), 44100LL);
    QCOMPARE(ini.ReadInteger("WAV", "bits", 0), 16LL);
    QCOMPARE(QString::fromStdString(ini.ReadString("WAV", "IndexAudio", "")), QString("xyz"));
    QCOMPARE(ini.ReadInteger("WAV", "Mode", 0), 2LL);
  }
};

QTEST_MAIN(TestTestWavDlg)
#include "test_testwavdlg.moc"
