// What the user set in the windows comes back after Save As and File >
// Open in a fresh main window (the core reset between the two, as a new run
// of the program), in both document formats: the simulation box's range and
// "Pages indépendantes", the statistics options (the number of classes,
// which the dialog shows as it stands, the lines' multiples, the grid), the
// Fourier span of the page; the windows open where the user left them or
// where their Parts put them; the saves ask before replacing a file; the
// acquisition windows write their settings.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "acquisition/ui/fenetrescartes.h"
#include "acquisition/ui/fenetreson.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/fenetrestatistique.h"
#include "analysis/ui/statoptdlg.h"
#include "analysis/ui/vuefourier.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/son.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestReglagesDocument : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  // Save As, the program closed and started again (avant done in the fresh
  // program), then File > Open of the file through its dialog.
  void enregistreEtRouvre(const QString& nom, const std::function<void()>& avant = {}) {
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QVERIFY2(QFile::exists(chemin(nom)), qPrintable(nom));
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    demarre();
    if (avant) avant();
    QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
    QCoreApplication::processEvents();
  }

  // Two pages of n rows: t, x (a sum of two sines drawn from a fixed
  // sequence) and v.
  static void document(int n) {
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int iv = AjouteExperimentale("v", Variable);
    grandeurs[it]->setNomUnite("s");
    for (int i = 1; i <= 2; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(n);
      for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double x = std::sin(2 * std::numbers::pi * 8 * t) + 0.5 * std::sin(2 * std::numbers::pi * 24 * t);
        p->ValeurVar[it][k] = t;
        p->ValeurVar[ix][k] = i * x;
        p->ValeurVar[iv][k] = x / 2;
      }
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }

  // The text typed over an edit, then Return.
  static void tape(QLineEdit* e, const QString& texte) {
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
  }

  static void deuxFormats(const char* base) {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << QString(base) + ".kw3";
    QTest::newRow("kxml") << QString(base) + ".kxml";
  }

private slots:
  void init() { demarre(); }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    DispositionFenetres = 0;
    RazCoeur();
  }

  // Nouveau > Simulation, the point count and "Maxi" typed and "Pages
  // indépendantes" ticked: the page's abscissa, the box's range and its
  // check box come back as they were.
  void simulationRevient_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("maxi");
    for (const char* ext : {"kw3", "kxml"}) {
      QTest::newRow((std::string("256 points ") + ext).c_str()) << QString("simul256.") + ext << 256 << "2";
      QTest::newRow((std::string("100 points ") + ext).c_str()) << QString("simul100.") + ext << 100 << "5";
    }
  }
  void simulationRevient() {
    QFETCH(QString, nom);
    QFETCH(int, points);
    QFETCH(QString, maxi);
    fenetre_->action("NewSimulationItem")->trigger();
    QVERIFY(FValeurs);
    QCOMPARE(static_cast<int>(ModeAcquisition), static_cast<int>(acqSimulation));
    if (points != 256) tape(FValeurs->findChild<QLineEdit*>("NmesEdit"), QString::number(points));
    tape(FValeurs->findChild<QLineEdit*>("MaxiEdit"), maxi);
    auto* independantes = FValeurs->findChild<QCheckBox*>("PagesIndependantesCB");
    QVERIFY(independantes && !independantes->isChecked());
    independantes->click();
    QVERIFY(FValeurs->PagesIndependantesCB());
    const int t = IndexNom("t");
    const double fin = maxi.toDouble();
    QCOMPARE(pages[1]->nmes(), points);
    QCOMPARE(pages[1]->ValeurVar[t][points - 1], fin - fin / points);
    enregistreEtRouvre(nom);
    QCOMPARE(static_cast<int>(ModeAcquisition), static_cast<int>(acqSimulation));
    QVERIFY(FValeurs);
    QCOMPARE(pages[1]->nmes(), points);
    QCOMPARE(pages[1]->ValeurVar[IndexNom("t")][0], 0.0);
    QCOMPARE(pages[1]->ValeurVar[IndexNom("t")][points - 1], fin - fin / points);
    QCOMPARE(FValeurs->findChild<QLineEdit*>("MaxiEdit")->text(), maxi);
    QVERIFY(FValeurs->findChild<QCheckBox*>("PagesIndependantesCB")->isChecked());
    QVERIFY(FValeurs->PagesIndependantesCB());
  }

  // Nouveau > Simulation, Mini 3 typed, "Remplissage exponentiel" ticked
  // and "Mise à jour" clicked: the abscissa is geometric from 3 up to Maxi
  // 6 (t_k = 3·2^(k/256)); saved, reopened in a fresh program and saved
  // again, the document is the one saved, byte for byte, and the box shows
  // the range typed.
  void remplissageExponentielRevient_data() { deuxFormats("geometrique"); }
  void remplissageExponentielRevient() {
    QFETCH(QString, nom);
    fenetre_->action("NewSimulationItem")->trigger();
    QVERIFY(FValeurs);
    tape(FValeurs->findChild<QLineEdit*>("MiniEdit"), "3");
    auto* logBox = FValeurs->findChild<QCheckBox*>("LogBox");
    QVERIFY(logBox && !logBox->isChecked());
    QTest::mouseClick(logBox, Qt::LeftButton, {}, QPoint(8, logBox->height() / 2));
    QVERIFY(logBox->isChecked());
    QAction* maj = FValeurs->action("MajBtn");
    QVERIFY(maj && maj->isEnabled());
    maj->trigger();
    const auto geometrique = [] {
      const int t = IndexNom("t");
      QCOMPARE(pages[1]->nmes(), 256);
      for (int k = 0; k < 256; ++k) {
        const double attendu = 3 * std::exp2(k / 256.0);
        QVERIFY2(std::fabs(pages[1]->ValeurVar[t][k] - attendu) <= 1e-12 * attendu,
                 qPrintable(QString("t[%1] = %2, attendu %3").arg(k).arg(pages[1]->ValeurVar[t][k], 0, 'g', 17).arg(attendu)));
      }
      QCOMPARE(FValeurs->findChild<QLineEdit*>("MiniEdit")->text(), QString("3"));
      QCOMPARE(FValeurs->findChild<QLineEdit*>("MaxiEdit")->text(), QString("6"));
      QVERIFY(FValeurs->findChild<QCheckBox*>("LogBox")->isChecked());
      QCOMPARE(grandeurs[IndexDeltaT]->nom, std::string("Coeff"));
    };
    geometrique();
    if (QTest::currentTestFailed()) return;
    // The graph window open as the reopened document will have it.
    fenetre_->action("GrapheItem")->trigger();
    QCoreApplication::processEvents();
    enregistreEtRouvre(nom);
    QVERIFY(FValeurs);
    geometrique();
    if (QTest::currentTestFailed()) return;
    const QString copie = "encore-" + nom;
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), copie));
    QFile a(chemin(nom)), b(chemin(copie));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QList<QByteArray> la = a.readAll().split('\n'), lb = b.readAll().split('\n');
    QCOMPARE(lb.size(), la.size());
    // Every line but the time of the save (.kxml), which may fall in the
    // next second.
    for (qsizetype i = 0; i < la.size(); ++i)
      if (!la[i].contains("<Date>")) QCOMPARE(QString::fromUtf8(lb[i]), QString::fromUtf8(la[i]));
  }

  // The statistics options: the dialog shows the number of automatic
  // classes drawn (not its spin's first value, 3); the number imposed
  // there, the lines at m ± 3 s and the grid come back with the window and
  // its dialog.
  void optionsStatistique_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("classes");
    for (const char* ext : {"kw3", "kxml"}) {
      QTest::newRow((std::string("256 ") + ext).c_str()) << QString("stat256.") + ext << 256 << 4;
      QTest::newRow((std::string("4096 ") + ext).c_str()) << QString("stat4096.") + ext << 4096 << 12;
    }
  }
  void optionsStatistique() {
    QFETCH(QString, nom);
    QFETCH(int, points);
    QFETCH(int, classes);
    document(points);
    fenetre_->UpdateMenuItems();
    fenetre_->action("StatistiqueItem")->trigger();
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    s->repeint();
    QTRY_VERIFY(s->coeur().statCourante().StatOK);
    const int automatiques = s->coeur().statCourante().NbreClasse;
    QVERIFY(automatiques > 3);
    int montre = 0;
    plusTard<TStatOptDlg>([&](TStatOptDlg* d) {
      d->classe[1]->click();  // "Nombre de classes imposé"
      montre = d->NombreSpin->value();
      d->NombreSpin->setValue(classes);
      d->intSigmaCB->setChecked(true);
      d->NsigmaSE->setValue(3);
      d->GrilleCB->setChecked(true);
      d->accept();
    });
    s->OptionsBtn->trigger();
    QCOMPARE(montre, automatiques);
    s->repeint();
    QTRY_COMPARE(s->coeur().statCourante().NbreClasse, classes);
    enregistreEtRouvre(nom);
    s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    s->repeint();
    s->PaintBoxStat->grab();
    QTRY_VERIFY(s->coeur().statCourante().StatOK);
    QCOMPARE(s->coeur().statCourante().NbreClasse, classes);
    bool impose = false, sigma = false, grille = false;
    int nombre = 0, n = 0;
    plusTard<TStatOptDlg>([&](TStatOptDlg* d) {
      impose = d->classe[1]->isChecked();
      nombre = d->NombreSpin->value();
      sigma = d->intSigmaCB->isChecked();
      n = d->NsigmaSE->value();
      grille = d->GrilleCB->isChecked();
      d->reject();
    });
    s->OptionsBtn->trigger();
    QVERIFY(impose);
    QCOMPARE(nombre, classes);
    QVERIFY(sigma);
    QCOMPARE(n, 3);
    QVERIFY(grille);
  }

  // The Fourier span set by a typed duration and the start's spin button
  // comes back with the page (a span that ends before the last row).
  void intervalleFourier_data() { deuxFormats("fourier"); }
  void intervalleFourier() {
    QFETCH(QString, nom);
    document(512);
    fenetre_->UpdateMenuItems();
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->TempsItemClick(true);
    f->vueTemps().grab();
    auto* e = f->findChild<QLineEdit*>("PeriodeFFTEdit");
    QVERIFY(e && e->isEnabled());
    tape(e, "0,5");
    f->findChild<QAction*>("DebutFFTplus")->trigger();
    f->findChild<QAction*>("DebutFFTplus")->trigger();
    const int debut = pages[1]->debutFFT, fin = pages[1]->finFFT;
    QCOMPARE(debut, 2);
    QVERIFY2(fin > debut + 32 && fin < 511, qPrintable(QString::number(fin)));
    enregistreEtRouvre(nom);
    QCOMPARE(pages[1]->debutFFT, debut);
    QCOMPARE(pages[1]->finFFT, fin);
    f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->vueFrequence().grab();
    QCOMPARE(pages[1]->debutFFT, debut);
    QCOMPARE(pages[1]->finFFT, fin);
  }

  // The statistics window comes back where the user left it: moved while
  // each window keeps its own placement ("Disposition manuelle"), or left
  // where its command opened it in the default arrangement.
  void placementStatistique_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("manuelle");
    for (const char* ext : {"kw3", "kxml"}) {
      QTest::newRow((std::string("manuelle ") + ext).c_str()) << QString("manuelle.") + ext << true;
      QTest::newRow((std::string("maximisé ") + ext).c_str()) << QString("maximise.") + ext << false;
    }
  }
  void placementStatistique() {
    QFETCH(QString, nom);
    QFETCH(bool, manuelle);
    document(64);
    fenetre_->UpdateMenuItems();
    if (manuelle) fenetre_->action("ManuelItem")->trigger();
    fenetre_->action("StatistiqueItem")->trigger();
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    if (manuelle) Cadre(s)->setGeometry(250, 120, 530, 380);
    const QRect place = Cadre(s)->geometry();
    enregistreEtRouvre(nom);
    s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    QCoreApplication::processEvents();
    QVERIFY(Cadre(s)->isVisible());
    QCOMPARE(Cadre(s)->geometry(), place);
    QCOMPARE(DispositionFenetres, manuelle ? 4 : 0);
  }

  // The arrangement chosen in the "Fenêtre" menu of a fresh program applies
  // to the document File > Open shows. "Maximisé": the window the opening
  // brings forward (the variables graph with two variables or more, else
  // the data window) is active and fills the area, whatever the main
  // window's size; the others are there behind it, each maximised when
  // brought forward and given back its own geometry when restored.
  // "Cascade", "Manuel": none maximised.
  void dispositionALOuverture_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("variables");
    QTest::addColumn<bool>("statistique");
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QSize>("taille");
    for (const char* ext : {"kw3", "kxml"}) {
      const auto ligne = [ext](const char* cas) { return std::string(cas) + " " + ext; };
      QTest::newRow(ligne("une variable, maximisé").c_str())
          << QString("une.") + ext << 1 << false << "MaximiseItem" << QSize(1200, 900);
      QTest::newRow(ligne("une variable et statistique, maximisé, petite").c_str())
          << QString("unestat.") + ext << 1 << true << "MaximiseItem" << QSize(700, 560);
      QTest::newRow(ligne("trois variables et statistique, maximisé").c_str())
          << QString("troisstat.") + ext << 3 << true << "MaximiseItem" << QSize(1200, 900);
      QTest::newRow(ligne("trois variables, maximisé, petite").c_str())
          << QString("trois.") + ext << 3 << false << "MaximiseItem" << QSize(700, 560);
      QTest::newRow(ligne("trois variables et statistique, cascade").c_str())
          << QString("cascade.") + ext << 3 << true << "CascadeItem" << QSize(1200, 900);
      QTest::newRow(ligne("trois variables et statistique, manuelle").c_str())
          << QString("manuel.") + ext << 3 << true << "ManuelItem" << QSize(1200, 900);
    }
  }
  void dispositionALOuverture() {
    QFETCH(QString, nom);
    QFETCH(int, variables);
    QFETCH(bool, statistique);
    QFETCH(QString, disposition);
    QFETCH(QSize, taille);
    if (variables > 1) {
      document(64);
    } else {
      const int ix = AjouteExperimentale("x", Variable);
      auto* p = new Tpage;
      NbrePages = 1;
      pages[1] = p;
      p->setNmes(9);
      for (int k = 0; k < 9; ++k) p->ValeurVar[ix][k] = k * k;
      pageCourante = 1;
    }
    fenetre_->UpdateMenuItems();
    QRect place;
    if (statistique) {
      fenetre_->action("StatistiqueItem")->trigger();
      TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
      QVERIFY(s);
      place = Cadre(s)->geometry();
    }
    enregistreEtRouvre(nom, [&] {
      fenetre_->resize(taille);
      QCoreApplication::processEvents();
      fenetre_->action(disposition.toLatin1().constData())->trigger();
    });
    QVERIFY(fenetre_->action(disposition.toLatin1().constData())->isChecked());
    QMdiArea* zone = fenetre_->mdi();
    const QRect tout(QPoint(0, 0), zone->viewport()->size());
    QMdiSubWindow* active = zone->activeSubWindow();
    QVERIFY(active && FValeurs);
    if (variables > 1)
      QVERIFY(qobject_cast<TFgrapheVariab*>(active->widget()));
    else
      QCOMPARE(active->widget(), static_cast<QWidget*>(FValeurs));
    QVERIFY(Cadre(FValeurs)->isVisible());
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QCOMPARE(s != nullptr, statistique);
    if (disposition != "MaximiseItem") {
      for (QMdiSubWindow* w : zone->subWindowList()) QVERIFY(!w->isMaximized());
      return;
    }
    QVERIFY(active->isMaximized());
    QCOMPARE(active->geometry(), tout);
    // The others, brought forward from the "Fenêtre" menu, fill the area.
    std::vector<std::pair<const char*, QWidget*>> autres;
    if (variables > 1) autres.emplace_back("GrandeursItem", Cadre(FValeurs));
    if (s) autres.emplace_back("StatistiqueItem", Cadre(s));
    for (const auto& [commande, fenetre] : autres) {
      QVERIFY(fenetre->isVisible());
      QVERIFY(fenetre != active);
      fenetre_->action(commande)->trigger();
      QCOMPARE(static_cast<QWidget*>(zone->activeSubWindow()), fenetre);
      QVERIFY(fenetre->isMaximized());
      QCOMPARE(fenetre->geometry(), tout);
    }
    // Restored, the statistics window is where its command put it, within
    // the area.
    if (s) {
      Cadre(s)->showNormal();
      QCOMPARE(Cadre(s)->geometry(), QRect(place.topLeft(), place.size().boundedTo(tout.size())));
    }
  }

  // The sound window opens maximised, from "Nouveau > Son" as from File >
  // Open of a sound that it shows.
  void sonMaximise_data() {
    QTest::addColumn<bool>("fichier");
    QTest::newRow("Nouveau > Son") << false;
    QTest::newRow("Fichier > Ouvrir") << true;
  }
  void sonMaximise() {
    QFETCH(bool, fichier);
    if (fichier) {
      // Six seconds of a 440 Hz sine at 8 kHz: long enough to be shown
      // before it goes to the document.
      const int n = 48000;
      std::string octets = EnteteWav(1, 8000, 16, 2 * n);
      for (int k = 0; k < n; ++k) {
        const auto v = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 440 * k / 8000.0));
        octets += static_cast<char>(v & 0xFF);
        octets += static_cast<char>((v >> 8) & 0xFF);
      }
      QFile f(chemin("la.wav"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(octets.data(), static_cast<qint64>(octets.size()));
      f.close();
      QVERIFY(OuvreParMenu(*fenetre_, chemin("la.wav")));
    } else {
      fenetre_->action("SonItem")->trigger();
    }
    auto* son = fenetre_->findChild<TWaveForm*>("WaveForm");
    QVERIFY(son && son->isVisible());
    QVERIFY(son->isMaximized());
  }

  // The board windows open inside the main window's area, below its menu
  // bar, not at the screen's corner over it.
  void cartesSousLeMenu_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("fenetre");
    QTest::newRow("Acq. temporelle lente") << "ArduinoItem1" << "ArduinoForm";
    QTest::newRow("Point par point") << "ArduinoItem" << "ArduinoPointForm";
    QTest::newRow("Oscilloscope") << "OscilloArduinoItem" << "ArduinoOscilloForm";
  }
  void cartesSousLeMenu() {
    QFETCH(QString, commande);
    QFETCH(QString, fenetre);
    fenetre_->move(40, 30);
    QCoreApplication::processEvents();
    fenetre_->action(commande)->trigger();
    auto* f = fenetre_->findChild<QWidget*>(fenetre, Qt::FindDirectChildrenOnly);
    QVERIFY(f && f->isVisible());
    const QRect zone(fenetre_->mdi()->mapToGlobal(QPoint(0, 0)), fenetre_->mdi()->size());
    const QRect cadreCarte = f->frameGeometry();
    QVERIFY2(cadreCarte.top() >= fenetre_->menuBar()->mapToGlobal(QPoint(0, fenetre_->menuBar()->height())).y() &&
                 zone.contains(cadreCarte.topLeft()),
             qPrintable(QStringLiteral("%1,%2 hors de %3,%4 %5x%6")
                            .arg(cadreCarte.x()).arg(cadreCarte.y())
                            .arg(zone.x()).arg(zone.y()).arg(zone.width()).arg(zone.height())));
    f->close();
  }

  // The Fourier window's CSV saves follow the one overwrite rule: a bare
  // name typed over an existing file (".csv" added) asks before replacing
  // it, and "Non" keeps it.
  void csvFourierDemande_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("tape");
    QTest::newRow("raies") << "SaveHarmItem" << "raies";
    QTest::newRow("spectre") << "EnregistrerSpectreItem" << "spectre";
  }
  void csvFourierDemande() {
    QFETCH(QString, commande);
    QFETCH(QString, tape);
    document(512);
    fenetre_->UpdateMenuItems();
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->vueFrequence().grab();
    const QString existant = chemin(tape + ".csv");
    {
      QFile e(existant);
      QVERIFY(e.open(QIODevice::WriteOnly));
      e.write("garde");
    }
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = false;
    plusTard<QFileDialog>([this, tape](QFileDialog* d) {
      d->setDirectory(dossier_.path());
      QCoreApplication::processEvents();
      auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(champ);
      champ->setText(tape);
      static_cast<QDialog*>(d)->accept();
    });
    f->findChild<QAction*>(commande)->trigger();
    journalHooks().reponseConfirmation = true;
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::confirmation)),
             tape + ".csv existe déjà. Le remplacer ?");
    QFile e(existant);
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(e.readAll(), QByteArray("garde"));
  }

  // The picture and board windows write their settings, in their own
  // section, when they close, "Sauver la config. de l'acquisition" unticked
  // as ticked.
  void reglagesFenetresEcrits_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("Intensité lumineuse") << "ImageItem" << "OptiqueForm" << QByteArray("[Optique]");
    QTest::newRow("Courbes") << "CourbesItem" << "CourbesForm" << QByteArray("[CourbesBMP]");
    QTest::newRow("Chronophotographie") << "NumerisationItem" << "ChronoForm" << QByteArray("[Chronophoto]");
    QTest::newRow("Video") << "VideoItem" << "ffmpegForm" << QByteArray("[AVI]");
    QTest::newRow("Acq. temporelle lente") << "ArduinoItem1" << "ArduinoForm" << QByteArray("[Arduino]");
  }
  void reglagesFenetresEcrits() {
    QFETCH(QString, commande);
    QFETCH(QString, fenetre);
    QFETCH(QByteArray, section);
    SaveCfgAcq = false;
    fenetre_->action(commande)->trigger();
    auto* f = fenetre_->findChild<QWidget*>(fenetre, Qt::FindDirectChildrenOnly);
    QVERIFY(f && f->isVisible());
    const QString ini = QString::fromStdString(FichierIniUtilisateur);
    QFile::remove(ini);
    f->close();
    QCoreApplication::processEvents();
    SaveCfgAcq = true;
    QFile lu(ini);
    QVERIFY2(lu.open(QIODevice::ReadOnly), qPrintable(ini));
    // The window's own section, not another's written on the way.
    const QByteArray texte = lu.readAll();
    QVERIFY2(texte.contains(section), texte.constData());
  }
};

QTEST_MAIN(TestReglagesDocument)
#include "test_reglagesdocument.moc"
