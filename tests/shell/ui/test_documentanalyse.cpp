// The analysis windows and the page bar keep what the user set through
// Save As and File > Open in a fresh main window (the core reset between
// the two, as a new run of the program), in both document formats: the
// Fourier ordinate, sonagram settings and animated constants, the
// placement of the parameters graph and statistics
// windows, the Euler window's steps and values, the constants shown by the
// page bar, and the print dialog's choices. An analysis window belongs to
// its document: opening another one closes it. The analysis windows give
// their parts to the printout, and choose pages through the page choice.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <numbers>

#include "cheminsessai.h"
#include "analysis/grapheFFT.h"
#include "analysis/ui/eulerfenetre.h"
#include "analysis/ui/fenetre3d.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "analysis/ui/optionsfourierdlg.h"
#include "analysis/ui/panneauanimation.h"
#include "analysis/ui/vuefourier.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/rtf.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/printdlg.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/reglagestrace.h"
#include "graph/ui/animparamdlg.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/ui/selectpagedlg.h"
#include "numeric/dossiers.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/reels.h"
#include "shell/reglages.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestDocumentAnalyse : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  // Two pages of 256 rows: t, x = sin(2π·8t) + 0.5 sin(2π·24t) and v = x/2;
  // per-page constants l and T.
  static void document() {
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int iv = AjouteExperimentale("v", Variable);
    grandeurs[it]->setNomUnite("s");
    const int il = AjouteExperimentale("l", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (int i = 1; i <= 2; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(256);
      for (int k = 0; k < 256; ++k) {
        const double t = k / 256.0;
        const double x = std::sin(2 * std::numbers::pi * 8 * t) + 0.5 * std::sin(2 * std::numbers::pi * 24 * t);
        p->ValeurVar[it][k] = t;
        p->ValeurVar[ix][k] = i * x;
        p->ValeurVar[iv][k] = x / 2;
      }
      p->ValeurConst[il] = 0.1 * i;
      p->ValeurConst[iT] = 0.2 * i + 1;
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
  }

  void nouvelleFenetre() {
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->resize(1200, 900);
    fenetre_->show();
  }

  void enregistreSous(const QString& nom) {
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QVERIFY2(QFile::exists(chemin(nom)), qPrintable(nom));
  }

  // The core started with the test's settings files.
  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    nouvelleFenetre();
  }
  // The program closed and started again.
  void redemarre() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    demarre();
  }
  // The program closed and started again, then File > Open of the file.
  void rouvre(const QString& nom) {
    redemarre();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), false));
    QCoreApplication::processEvents();
  }

  // Fichier > Imprimer to a PDF file, the print dialog's boxes set by
  // coche; the text read back from it (pdftotext), empty when the print
  // failed.
  QString texteImprime(const std::function<void(QWidget*)>& coche) {
    const QString pdf = chemin("analyse.pdf");
    bool imprime = false;
    plusTard([&](QWidget* w) {
      auto* d = qobject_cast<TPrintDlg*>(w);
      if (!d) {
        w->close();
        return;
      }
      coche(d);
      QPrinter p(QPrinter::HighResolution);
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
      imprime = d->Imprime(p);
      d->reject();
    });
    fenetre_->action("FilePrintItem")->trigger();
    const QString txt = chemin("analyse.txt");
    if (!imprime || std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").toLocal8Bit().constData()) != 0)
      return {};
    QFile f(txt);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // Dark pixels inside the white paper of a preview (its shadow left out):
  // the largest run of white rows and columns bounds the paper.
  static int encreDansLaPage(const QImage& i) {
    auto blanc = [&](int x, int y) { return i.pixel(x, y) == qRgb(255, 255, 255); };
    int x0 = i.width(), x1 = -1, y0 = i.height(), y1 = -1;
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x)
        if (blanc(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    int n = 0;
    for (int y = y0 + 2; y < y1 - 2; ++y)
      for (int x = x0 + 2; x < x1 - 2; ++x) n += qGray(i.pixel(x, y)) < 128;
    return n;
  }

  static int erreurs() { return static_cast<int>(journalHooks().compte(TJournalHooks::Genre::erreur)); }

private slots:
  void init() {
    demarre();
    document();
    fenetre_->UpdateMenuItems();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    DispositionFenetres = 0;
    RazCoeur();
  }

  // The ordinate chosen in the options dialog ("Puissance") draws the
  // spectra again after the document is opened, and the dialog opens on it.
  void ordonneeFourier_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "fourier.kw3";
    QTest::newRow("kxml") << "fourier.kxml";
  }
  void ordonneeFourier() {
    QFETCH(QString, nom);
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    plusTard<TOptionsFFTDlg>([](TOptionsFFTDlg* d) {
      d->ordonneeRG->button(oPuissance)->setChecked(true);
      d->accept();
    });
    f->action("OptionsFourierItem")->trigger();
    QCOMPARE(f->coeur().ordonneeFFTgr, oPuissance);
    enregistreSous(nom);
    rouvre(nom);
    f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    QCOMPARE(f->coeur().ordonneeFFTgr, oPuissance);
    int coche = -1;
    plusTard<TOptionsFFTDlg>([&coche](TOptionsFFTDlg* d) {
      coche = d->ordonneeRG->checkedId();
      d->reject();
    });
    f->action("OptionsFourierItem")->trigger();
    QCOMPARE(coche, static_cast<int>(oPuissance));
  }

  // "Couleurs" of the Fourier options opens the default colours dialog,
  // tied to no graph.
  void couleursFourier() {
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    bool vu = false;
    plusTard([&vu](QWidget* w) {
      auto* d = qobject_cast<TOptionsFFTDlg*>(w);
      QVERIFY(d && d->optionsBtn && d->optionsBtn->isEnabled());
      plusTard([&vu](QWidget* c) {
        auto* couleurs = dynamic_cast<TOptionCouleurDlg*>(c);
        vu = couleurs && couleurs->coeur.DlgGraphique == nullptr;
        c->close();
      });
      d->optionsBtn->click();
      d->reject();
    });
    f->action("OptionsFourierItem")->trigger();
    QVERIFY(vu);
  }

  // The sonagram panel's settings, set from its controls on pages long
  // enough for the sonagram (10000 samples at 8 kHz), come back with the
  // panel showing them; the sonagram drawn keeps its grey scale.
  void sonagrammeFourier_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "sonagramme.kw3";
    QTest::newRow("kxml") << "sonagramme.kxml";
  }
  void sonagrammeFourier() {
    QFETCH(QString, nom);
    const int it = IndexNom("t"), ix = IndexNom("x");
    for (int i = 1; i <= 2; ++i) {
      pages[i]->setNmes(10000);
      for (int k = 0; k < 10000; ++k) {
        pages[i]->ValeurVar[it][k] = k / 8000.0;
        pages[i]->ValeurVar[ix][k] = std::sin(2 * std::numbers::pi * 440 * k / 8000.0);
      }
    }
    pages[1]->AffecteVariableP(false);
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    QVERIFY(f->action("SonagrammeBtn")->isEnabled());
    f->action("SonagrammeBtn")->trigger();
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    auto tape = [f](const char* edit, const char* texte) {
      auto* e = f->findChild<QLineEdit*>(edit);
      e->clear();
      QTest::keyClicks(e, texte);
      QTest::keyClick(e, Qt::Key_Return);
    };
    // Steps of 10 ms (80 samples: overlapping frames), computed over 2.
    tape("PasSonAffEdit", "0.01");
    f->findChild<QSpinBox*>("PasSonCalculSE")->setValue(2);
    tape("FreqmaxEdit", "3000");
    f->findChild<QCheckBox*>("DecibelCB")->setChecked(true);
    f->findChild<QSpinBox*>("DecadeSE")->setValue(3);
    QCOMPARE(PasSonAff, 0.01);
    QCOMPARE(PasSonCalcul, 2);
    QCOMPARE(FreqSonMax, 3000.0);
    QCOMPARE(DecadedB, 3);
    enregistreSous(nom);
    rouvre(nom);
    QCOMPARE(PasSonAff, 0.01);
    QCOMPARE(PasSonCalcul, 2);
    QCOMPARE(FreqSonMax, 3000.0);
    f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    QVERIFY(f->coeur().sonagramme);
    QVERIFY(f->action("SonagrammeBtn")->isChecked());
    QCOMPARE(f->findChild<QLineEdit*>("PasSonAffEdit")->text(), QString::fromStdString(FormatValeur(0.01)));
    QCOMPARE(f->findChild<QSpinBox*>("PasSonCalculSE")->value(), 2);
    QCOMPARE(f->findChild<QLineEdit*>("FreqmaxEdit")->text(), QString::fromStdString(FormatValeur(3000)));
    QCOMPARE(f->findChild<QSpinBox*>("FreqMaxSonUD")->value(), 3000);
    QVERIFY(f->findChild<QCheckBox*>("DecibelCB")->isChecked());
    QCOMPARE(f->findChild<QSpinBox*>("DecadeSE")->value(), 3);
    QCOMPARE(DecadedB, 3);
  }

  // The range of an animated constant set in the animation parameters
  // dialog (a double click on its box) comes back with the animation
  // panel (.kw3: the XML document holds no animation).
  void animationFourier() {
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    f->vueFrequence().grab();
    // The first start offers the ranges taken from the pages.
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    f->action("AnimationBtn")->trigger();
    TpanneauAnimFFT* panneau = &f->panneauAnimation();
    QVERIFY(panneau->isVisible());
    plusTard<TAnimParamDlg>([](TAnimParamDlg* d) {
      QCOMPARE(d->ParamGrid->item(0, 0)->text(), QStringLiteral("l"));
      d->ParamGrid->item(0, 1)->setText(QStringLiteral("0.1"));
      d->ParamGrid->item(0, 2)->setText(QStringLiteral("0.3"));
      d->ParamGrid->item(0, 3)->setText(QStringLiteral("0.025"));
      d->accept();
    });
    QTest::mouseDClick(panneau->boite(0), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(panneau->curseur(0)->maximum(), 8);
    enregistreSous("animation.kw3");
    rouvre("animation.kw3");
    f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    QCoreApplication::processEvents();
    QVERIFY(f->action("AnimationBtn")->isChecked());
    panneau = &f->panneauAnimation();
    QVERIFY(panneau->isVisible());
    QVERIFY(f->coeur().paramAnim.size() >= 1);
    const TparamAnimFourier& p = f->coeur().paramAnim[0];
    QCOMPARE(p.nom, std::string("l"));
    QCOMPARE(p.debut, 0.1);
    QCOMPARE(p.fin, 0.3);
    QCOMPARE(p.pas, 0.025);
    QCOMPARE(panneau->curseur(0)->maximum(), 8);
    QVERIFY(panneau->boite(0)->title().startsWith(QStringLiteral("l")));
  }

  // A document with an empty cell, opened through File > Open: the
  // statistics count the values present (numpy without NaN: n = 7, mean
  // 4.571428571428571, median 5, std(ddof=1) 2.63673679998231, u(m)
  // 0.99659283506935), and the copied summary names the quantity.
  void valeursManquantesStatistique_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "manquantes.kw3";
    QTest::newRow("kxml") << "manquantes.kxml";
  }
  void valeursManquantesStatistique() {
    QFETCH(QString, nom);
    const int it = IndexNom("t"), ix = IndexNom("x"), iv = IndexNom("v");
    const double x[8] = {1, 2, 3, NaN, 5, 6, 7, 8};
    for (int i = 1; i <= 2; ++i) {
      Tpage* p = pages[i];
      p->setNmes(8);
      for (int k = 0; k < 8; ++k) {
        p->ValeurVar[it][k] = 0.5 + k;
        p->ValeurVar[ix][k] = x[k];
        p->ValeurVar[iv][k] = 0.25 * k * k;
      }
    }
    enregistreSous(nom);
    rouvre(nom);
    QCOMPARE(NbrePages, 2);
    QVERIFY(std::isnan(pages[1]->ValeurVar[IndexNom("x")][3]));
    fenetre_->action("StatistiqueItem")->trigger();
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    s->repeint();
    QTRY_VERIFY(s->StatGrid->rowCount() >= 7);
    QCOMPARE(s->coeur().caption, std::string("Statistique : x"));
    const double attendu[7] = {7, 1, 8, 5, 4.571428571428571, 2.63673679998231, 0.99659283506935};
    for (int r = 0; r < 7; ++r) {
      QString t = s->StatGrid->item(r, 1)->text().section(' ', 0, 0);
      bool ok = false;
      const double v = t.replace(',', '.').toDouble(&ok);
      QVERIFY2(ok && std::fabs(v - attendu[r]) <= 5e-3 * attendu[r],
               qPrintable(s->StatGrid->item(r, 0)->text() + " : " + s->StatGrid->item(r, 1)->text()));
    }
    RazEtatRTF();
    s->CopyBtn->trigger();
    QVERIFY(dernierRTF.find("statistique de x") != std::string::npos);
  }

  // Each window keeping its own placement, the parameters graph and
  // statistics windows come back where the user left them (.kw3).
  void placementFenetresAnalyse() {
    DispositionFenetres = 4;
    fenetre_->action("GrapheConstItem")->trigger();
    fenetre_->action("StatistiqueItem")->trigger();
    TfgrapheParam* p = EnfantMdi<TfgrapheParam>(*fenetre_);
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(p && s);
    const QRect placeP(30, 40, 610, 420), placeS(250, 120, 530, 380);
    Cadre(p)->setGeometry(placeP);
    Cadre(s)->setGeometry(placeS);
    enregistreSous("placement.kw3");
    DispositionFenetres = 0;
    rouvre("placement.kw3");
    p = EnfantMdi<TfgrapheParam>(*fenetre_);
    s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(p && s);
    QCOMPARE(Cadre(p)->geometry(), placeP);
    QCOMPARE(Cadre(s)->geometry(), placeS);
    QCOMPARE(DispositionFenetres, 4);
  }

  // A placement read from a document saved on a larger screen is brought
  // into the main window's area: no analysis window opens below it.
  void placementsRamenesDansLaZone_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "zone.kw3";
    QTest::newRow("kxml") << "zone.kxml";
  }
  void placementsRamenesDansLaZone() {
    QFETCH(QString, nom);
    DispositionFenetres = 4;
    const char* actions[] = {"FourierItem", "GrapheConstItem", "StatistiqueItem", "GrapheEulerBtn"};
    for (const char* a : actions) fenetre_->action(a)->trigger();
    QCoreApplication::processEvents();
    QWidget* fenetres[] = {EnfantMdi<TFGrapheFFT>(*fenetre_), EnfantMdi<TfgrapheParam>(*fenetre_),
                           EnfantMdi<TFstatistique>(*fenetre_), EnfantMdi<TFgrapheEuler>(*fenetre_)};
    int k = 0;
    for (QWidget* w : fenetres) {
      QVERIFY(w);
      Cadre(w)->setGeometry(40 + 30 * k++, 1700, 700, 500);
    }
    enregistreSous(nom);
    DispositionFenetres = 0;
    redemarre();
    fenetre_->resize(1400, 1000);
    QCoreApplication::processEvents();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), false));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QSize zone = fenetre_->mdi()->viewport()->size();
    QWidget* lues[] = {EnfantMdi<TFGrapheFFT>(*fenetre_), EnfantMdi<TfgrapheParam>(*fenetre_),
                       EnfantMdi<TFstatistique>(*fenetre_), EnfantMdi<TFgrapheEuler>(*fenetre_)};
    // The Fourier and parameters graph windows come back in both formats.
    QVERIFY(lues[0] && lues[1]);
    for (QWidget* w : lues) {
      if (!w) continue;
      const QRect g = Cadre(w)->geometry();
      QVERIFY2(g.top() >= 0 && g.bottom() < zone.height() && g.right() < zone.width(),
               qPrintable(QStringLiteral("%1 : %2,%3 %4x%5 dans %6x%7")
                              .arg(w->metaObject()->className())
                              .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                              .arg(zone.width()).arg(zone.height())));
    }
  }

  // Every change made in the Euler window marks the document (its "Mise à
  // jour", a parameter typed), so that Coller document and File > Open then
  // ask about the changes; showing the window changes nothing.
  void eulerMarqueLeDocument() {
    enregistreSous("marque.kw3");
    QVERIFY(!ModifFichier);
    fenetre_->action("GrapheEulerBtn")->trigger();
    TFgrapheEuler* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    e->traiteMessages();
    QVERIFY(!ModifFichier);
    e->memoModele()->setPlainText(
        QStringLiteral("t[i]=t[i-1]+Δt\nx[i]=x[i-1]+v[i-1]*Δt\nv[i]=v[i-1]-k*x[i-1]*Δt"));
    e->majBtn()->click();
    e->traiteMessages();
    QVERIFY(e->coeur().etatModele.test(ModeleDefini));
    QVERIFY(ModifFichier);
    QVERIFY(fenetre_->commandes().FileSaveItemClick());
    QVERIFY(!ModifFichier);
    QCOMPARE(e->panneau(4)->title(), QStringLiteral("k"));
    e->edit(4)->setFocus();
    e->edit(4)->selectAll();
    QTest::keyClicks(e->edit(4), QStringLiteral("2527"));
    QTest::keyClick(e->edit(4), Qt::Key_Return);
    e->traiteMessages();
    QVERIFY(ModifFichier);
    // The save question, cancelled: the document stays.
    const std::string autre = chemin("autre.txt").toStdString();
    {
      QFile f(chemin("autre.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("t\tx\n0\t1\n1\t2\n");
    }
    journalHooks().pressePapier = "t\tx\n0\t1\n1\t2\n";
    const std::function<void()> commandes[] = {
        [this] { fenetre_->action("FileNewClipItem2")->trigger(); },
        [this, autre] { fenetre_->commandes().LitFichier(autre, true); }};
    for (const auto& commande : commandes) {
      QString question;
      plusTard<QMessageBox>([&question](QMessageBox* b) {
        question = b->text();
        b->findChild<QPushButton*>("annuler")->click();
      });
      commande();
      QCOMPARE(question, QStringLiteral("Sauvegarde des modifications de marque.kw3"));
      QCOMPARE(NbrePages, 2);
      QVERIFY(ModifFichier);
    }
  }

  // The Euler window gives back the steps, the parameter and the initial
  // value the user typed.
  void valeursEuler_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "euler.kw3";
    QTest::newRow("kxml") << "euler.kxml";
  }
  void valeursEuler() {
    QFETCH(QString, nom);
    fenetre_->action("GrapheEulerBtn")->trigger();
    TFgrapheEuler* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    e->memoModele()->setPlainText(
        QStringLiteral("t[i]=t[i-1]+Δt\nx[i]=x[i-1]+v[i-1]*Δt\nv[i]=v[i-1]-k*x[i-1]*Δt"));
    e->majBtn()->click();
    e->traiteMessages();
    QVERIFY(e->coeur().etatModele.test(ModeleDefini));
    // Panels: t0, x0, v0 (initial values), k (parameter).
    QCOMPARE(e->panneau(3)->title(), QStringLiteral("v0"));
    QCOMPARE(e->panneau(4)->title(), QStringLiteral("k"));
    auto tape = [e](int n, const QString& texte) {
      e->edit(n)->setFocus();
      e->edit(n)->selectAll();
      QTest::keyClicks(e->edit(n), texte);
      QTest::keyClick(e->edit(n), Qt::Key_Return);
      e->traiteMessages();
    };
    tape(4, QStringLiteral("2527"));
    tape(3, QStringLiteral("50,25"));
    e->npasPlus()->click();  // 16 → 32 steps
    e->traiteMessages();
    QCOMPARE(e->coeur().nbrePas, 32);
    enregistreSous(nom);
    rouvre(nom);
    e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    QCOMPARE(e->coeur().nbrePas, 32);
    e->majBtn()->click();
    e->traiteMessages();
    QVERIFY(e->coeur().etatModele.test(ModeleDefini));
    QCOMPARE(e->panneau(4)->title(), QStringLiteral("k"));
    QCOMPARE(e->coeur().valeurParam(e->coeur().panneaux.parametre[4]), 2527.0);
    QCOMPARE(e->coeur().valeurParam(e->coeur().panneaux.parametre[3]), 50.25);
    QCOMPARE(e->coeur().nbrePas, 32);
  }

  // The prompt line the paint appends ("t[i]=") is not saved: the model
  // opened again compiles as it did, in both formats.
  void inviteEulerNonSauvee_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "invite.kw3";
    QTest::newRow("kxml") << "invite.kxml";
  }
  void inviteEulerNonSauvee() {
    QFETCH(QString, nom);
    fenetre_->action("GrapheEulerBtn")->trigger();
    TFgrapheEuler* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    e->memoModele()->setPlainText(QStringLiteral("x[i]=x[i-1]-Δt*x[i-1]/tau"));
    e->majBtn()->click();
    e->traiteMessages();
    QVERIFY(e->coeur().etatModele.test(ModeleDefini));
    auto panneauTau = [](TFgrapheEuler* f) {
      for (int n = 1; n <= 8; ++n)
        if (f->panneau(n) && f->panneau(n)->title() == QStringLiteral("tau")) return n;
      return 0;
    };
    const int n = panneauTau(e);
    QVERIFY(n > 0);
    e->edit(n)->setFocus();
    e->edit(n)->selectAll();
    QTest::keyClicks(e->edit(n), QStringLiteral("0,25"));
    QTest::keyClick(e->edit(n), Qt::Key_Return);
    e->traiteMessages();
    e->npasPlus()->click();
    e->traiteMessages();
    e->grab();
    e->traiteMessages();
    QCoreApplication::processEvents();
    QVERIFY(e->memoModele()->toPlainText().contains(QStringLiteral("t[i]=")));
    enregistreSous(nom);
    rouvre(nom);
    e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    const int avant = erreurs();
    e->majBtn()->click();
    e->traiteMessages();
    QCOMPARE(erreurs(), avant);
    QVERIFY(e->coeur().etatModele.test(ModeleDefini));
    const int m = panneauTau(e);
    QVERIFY(m > 0);
    QCOMPARE(e->coeur().valeurParam(e->coeur().panneaux.parametre[static_cast<std::size_t>(m)]), 0.25);
  }

  // The parameters graph and the Euler window give back each slot's look
  // and the scale of its world (a slot on the right axis, logarithmic; the
  // Euler window's slot on an inverse scale without zero), and the options.
  void coordonneesAnalyse() {
    fenetre_->action("GrapheConstItem")->trigger();
    TfgrapheParam* p = EnfantMdi<TfgrapheParam>(*fenetre_);
    QVERIFY(p);
    TgrapheKor& g = p->coeur().GrapheP;
    g.coordonnee[1].nomX = "l";
    g.coordonnee[1].nomY = "T";
    g.coordonnee[1].iMondeC = 2;
    g.coordonnee[1].couleur = 0x0000FF;
    g.coordonnee[1].Motif = mCarre;
    g.NbreOrdonnee = 1;
    g.monde[1].Graduation = gLin;
    g.monde[2].Graduation = gLog;
    g.monde[2].zeroInclus = false;
    fenetre_->action("GrapheEulerBtn")->trigger();
    TFgrapheEuler* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    TCoordonnee& c = e->coeur().GraphePrinc.coordonnee[1];
    c.couleur = 0x008000;
    c.Motif = mLosange;
    c.nomX = "t";
    c.nomY = "x";
    e->coeur().GraphePrinc.monde[1].Graduation = gInv;
    e->coeur().GraphePrinc.monde[1].zeroInclus = false;
    e->coeur().GraphePrinc.OptionGraphe.set(OgQuadrillage);
    enregistreSous("coord.kxml");
    rouvre("coord.kxml");
    p = EnfantMdi<TfgrapheParam>(*fenetre_);
    e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(p && e);
    const TgrapheKor& h = p->coeur().GrapheP;
    QCOMPARE(h.coordonnee[1].nomY, std::string("T"));
    QCOMPARE(h.coordonnee[1].iMondeC, 2);
    QCOMPARE(h.coordonnee[1].couleur, TCouleur(0x0000FF));
    QCOMPARE(h.coordonnee[1].Motif, mCarre);
    QCOMPARE(h.monde[2].Graduation, gLog);
    QVERIFY(!h.monde[2].zeroInclus);
    QCOMPARE(h.monde[1].Graduation, gLin);
    const TCoordonnee& d = e->coeur().GraphePrinc.coordonnee[1];
    QCOMPARE(d.couleur, TCouleur(0x008000));
    QCOMPARE(d.Motif, mLosange);
    // The Euler graph's world of slot 1 (drawing x against t) and its
    // options.
    QCOMPARE(e->coeur().GraphePrinc.monde[1].Graduation, gInv);
    QVERIFY(!e->coeur().GraphePrinc.monde[1].zeroInclus);
    QVERIFY(e->coeur().GraphePrinc.OptionGraphe.test(OgQuadrillage));
  }

  // Opening another document closes the analysis windows of the first: no
  // "Variable non reconnue", and nothing of theirs is written into the
  // next file. A refused opening keeps them with their document.
  void fenetresSuiventLeurDocument() {
    fenetre_->action("GrapheConstItem")->trigger();
    fenetre_->action("StatistiqueItem")->trigger();
    fenetre_->action("GrapheEulerBtn")->trigger();
    fenetre_->action("Graphe3DItem")->trigger();
    QVERIFY(EnfantMdi<TfgrapheParam>(*fenetre_) && EnfantMdi<TFstatistique>(*fenetre_) &&
            EnfantMdi<TFgrapheEuler>(*fenetre_) && EnfantMdi<Tfgraphe3D>(*fenetre_));
    EnfantMdi<TfgrapheParam>(*fenetre_)->coeur().GrapheP.coordonnee[1].nomX = "l";
    EnfantMdi<TfgrapheParam>(*fenetre_)->coeur().GrapheP.coordonnee[1].nomY = "T";
    EnfantMdi<TfgrapheParam>(*fenetre_)->coeur().GrapheP.NbreOrdonnee = 1;
    enregistreSous("pendules.kw3");

    // A file that is no document: refused, the windows stay.
    QFile faux(chemin("faux.kw3"));
    QVERIFY(faux.open(QIODevice::WriteOnly));
    faux.write("pas un document\n");
    faux.close();
    QVERIFY(!fenetre_->commandes().LitFichier(chemin("faux.kw3").toStdString(), false));
    QCoreApplication::processEvents();
    QVERIFY(EnfantMdi<TfgrapheParam>(*fenetre_) && EnfantMdi<TFstatistique>(*fenetre_));
    QVERIFY(fenetresDocument.grapheParam && fenetresDocument.statistique);

    // Another document: the windows of the first are gone.
    QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3"));
    const int avant = erreurs();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), false));
    QCoreApplication::processEvents();
    QVERIFY(!EnfantMdi<TfgrapheParam>(*fenetre_));
    QVERIFY(!EnfantMdi<TFstatistique>(*fenetre_));
    QVERIFY(!EnfantMdi<TFgrapheEuler>(*fenetre_));
    QVERIFY(!EnfantMdi<Tfgraphe3D>(*fenetre_));
    QVERIFY(!fenetresDocument.grapheParam && !fenetresDocument.statistique && !fenetresDocument.euler);
    QCOMPARE(erreurs(), avant);
    enregistreSous("autre.kw3");
    QFile f(chemin("autre.kw3"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texte = f.readAll();
    QVERIFY(!texte.contains("STATISTIQUE"));
    QVERIFY(!texte.contains("GRAPHE CONST"));
    QVERIFY(!texte.contains("EULER"));

    // The windows come back with the document that holds them.
    QVERIFY(fenetre_->commandes().LitFichier(chemin("pendules.kw3").toStdString(), false));
    QCoreApplication::processEvents();
    QVERIFY(EnfantMdi<TfgrapheParam>(*fenetre_) && EnfantMdi<TFstatistique>(*fenetre_) &&
            EnfantMdi<TFgrapheEuler>(*fenetre_));
    QCOMPARE(EnfantMdi<TfgrapheParam>(*fenetre_)->coeur().GrapheP.coordonnee[1].nomY, std::string("T"));

    // A table from the clipboard ("Nouveau > Presse-Papiers") replaces it.
    journalHooks().pressePapier = "t\tx\ns\tm\n0\t1\n1\t3\n2\t5\n";
    ModifFichier = false;
    fenetre_->action("FileNewClipItem")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(NbrePages, 1);
    QVERIFY(!EnfantMdi<TfgrapheParam>(*fenetre_) && !EnfantMdi<TFstatistique>(*fenetre_) &&
            !EnfantMdi<TFgrapheEuler>(*fenetre_));
  }

  // The constants chosen for the page bar come back.
  void constantesAffichees_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "constantes.kw3";
    QTest::newRow("kxml") << "constantes.kxml";
  }
  void constantesAffichees() {
    QFETCH(QString, nom);
    auto* entete = fenetre_->findChild<QLabel*>("ConstHeader");
    QVERIFY(entete);
    fenetre_->AffValeurParametre();
    QVERIFY(entete->text().contains("l"));
    plusTard([](QWidget* w) {
      auto* liste = w->findChild<QListWidget*>("ParamListBox");
      QVERIFY(liste);
      QCOMPARE(liste->count(), 2);
      for (int k = 0; k < liste->count(); ++k)
        liste->item(k)->setCheckState(liste->item(k)->text() == "T" ? Qt::Checked : Qt::Unchecked);
      static_cast<QDialog*>(w)->accept();
    });
    QTest::mouseClick(entete, Qt::LeftButton);
    QCOMPARE(ParamAffiches, std::vector<std::string>{"T"});
    enregistreSous(nom);
    rouvre(nom);
    QCOMPARE(ParamAffiches, std::vector<std::string>{"T"});
    entete = fenetre_->findChild<QLabel*>("ConstHeader");
    QVERIFY(entete->text().contains("T"));
    QVERIFY(!entete->text().contains("l"));
  }

  // The parameter animation of the graph window: the constants bar shows
  // the value each step gives the page.
  void constantesAnimees() {
    fenetre_->action("GrapheItem")->trigger();
    TFgrapheVariab* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    auto* entete = fenetre_->findChild<QLabel*>("ConstHeader");
    QVERIFY(entete);
    // The ranges dialog of a first animation: its OK keeps those prepared.
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    g->action("AnimationParam")->trigger();
    QCOMPARE(g->commandesGraphe().animateur.mode, maParam);
    auto* groupe = g->findChild<QGroupBox*>("GroupBox6");
    QVERIFY(groupe && groupe->isVisible());
    auto* curseur = groupe->findChild<QSlider*>();
    QVERIFY(curseur);
    const int l = IndexNom("l");
    auto affiche = [l] { return QString::fromStdString(grandeurs[l]->formatNomEtUnite(pages[1]->ValeurConst[l], false)); };
    curseur->setValue(curseur->maximum());
    QCOMPARE(pages[1]->ValeurConst[l], 0.2);
    QVERIFY2(entete->text().contains(affiche()), qPrintable(entete->text()));
    curseur->setValue(0);
    QCOMPARE(pages[1]->ValeurConst[l], 0.1);
    QVERIFY2(entete->text().contains(affiche()), qPrintable(entete->text()));
  }

  // The print dialog offers the Fourier, statistics and parameters graph
  // parts while their windows exist, and the construction table while the
  // first graph holds a construction on the page; every box opens on the
  // choice kept in the settings and the choices survive a restart of the
  // program; the keys of a group not offered keep the value read.
  void choixImpression() {
    {
      TiniMemoire ini;
      ini.WriteBool("Impression", "grStat", false);
      ini.WriteBool("Impression", "Tangente", false);
      ini.WriteBool("Impression", "grPar", true);
      ini.WriteBool("Impression", "tabVar", true);
      ini.Ecrit(FichierIniUtilisateur);
    }
    // The windows whose parts are offered; a reticle mark on graph 1.
    auto ouvreFenetres = [this] {
      for (const char* a : {"FourierItem", "StatistiqueItem", "GrapheConstItem", "GrapheItem"})
        fenetre_->action(a)->trigger();
      TFgrapheVariab* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
      QVERIFY(g);
      Tequivalence e;
      e.ligneRappel = lrReticule;
      e.commentaire = "A";
      g->coeur().G(1).Equivalences[static_cast<std::size_t>(pageCourante)].push_back(e);
    };
    auto groupe = [](QWidget* d, const QString& titre) -> QGroupBox* {
      for (QGroupBox* g : d->findChildren<QGroupBox*>())
        if (g->title() == titre) return g;
      return nullptr;
    };
    auto caseDe = [](QGroupBox* g, const QString& texte) -> QCheckBox* {
      if (!g) return nullptr;
      for (QCheckBox* c : g->findChildren<QCheckBox*>())
        if (c->text() == texte) return c;
      return nullptr;
    };
    // The boxes of the dialog, by group and caption.
    const std::vector<std::pair<QString, QString>> boites = {
        {"Fourier", "Graphe"},     {"Fourier", "Tableau"},          {"Statistique", "Graphe"},
        {"Statistique", "Tableau"}, {"&Paramètres", "Graphe"},       {"&Paramètres", "Modélisation"},
        {"&Paramètres", "Tableau"}, {"&Variables", "Tableau"},       {"&Variables", "Graphe"}};
    ouvreFenetres();
    std::vector<bool> lus, choisis;
    bool tangenteVue = false, tangenteLue = true;
    plusTard([&](QWidget* w) {
      auto* t = w->findChild<QCheckBox*>("TangenteCB");
      tangenteVue = t && t->isVisible();
      if (t) {
        tangenteLue = t->isChecked();
        t->setChecked(true);
      }
      for (const auto& [g, c] : boites) {
        QCheckBox* b = caseDe(groupe(w, g), c);
        lus.push_back(b && b->isChecked());
        if (b) b->setChecked(!b->isChecked());
        choisis.push_back(b && b->isChecked());
      }
      static_cast<QDialog*>(w)->reject();
    });
    fenetre_->action("FilePrintItem")->trigger();
    QVERIFY(tangenteVue);
    QVERIFY(!tangenteLue);
    // As read: grFFT true, tabFFT false, grStat false (written above),
    // tabStat false, grPar true (written above), modPar false, tabPar false,
    // tabVar true (written above), grVar true.
    QCOMPARE(lus, (std::vector<bool>{true, false, false, false, true, false, false, true, true}));
    // The program again, with its settings file.
    redemarre();
    document();
    fenetre_->UpdateMenuItems();
    ouvreFenetres();
    std::vector<bool> relus;
    bool tangenteRelue = false;
    plusTard([&](QWidget* w) {
      auto* t = w->findChild<QCheckBox*>("TangenteCB");
      tangenteRelue = t && t->isChecked();
      for (const auto& [g, c] : boites) {
        QCheckBox* b = caseDe(groupe(w, g), c);
        relus.push_back(b && b->isChecked());
      }
      static_cast<QDialog*>(w)->reject();
    });
    fenetre_->action("FilePrintItem")->trigger();
    QVERIFY(tangenteRelue);
    QCOMPARE(relus, choisis);
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    for (const auto& [cle, valeur] : std::vector<std::pair<const char*, bool>>{
             {"grFFT", false}, {"tabFFT", true}, {"grStat", true}, {"tabStat", true}, {"grPar", false},
             {"modPar", true}, {"tabPar", true}, {"tabVar", false}, {"grVar", false}, {"Tangente", true}})
      QVERIFY2(ini.ReadBool("Impression", cle, !valeur) == valeur, cle);
  }

  // The statistics window's part of the printout: its graph and its
  // tables, read back from the PDF; the parameters graph's graph beside.
  void impressionDesFenetresAnalyse() {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) QSKIP("pdftotext absent");
    for (const char* a : {"StatistiqueItem", "GrapheConstItem"}) fenetre_->action(a)->trigger();
    QVERIFY(EnfantMdi<TFstatistique>(*fenetre_) && EnfantMdi<TfgrapheParam>(*fenetre_));
    // Both windows up and drawn once, as when a user prints them.
    QVERIFY(QTest::qWaitForWindowExposed(EnfantMdi<TFstatistique>(*fenetre_)));
    QVERIFY(QTest::qWaitForWindowExposed(EnfantMdi<TfgrapheParam>(*fenetre_)));
    QCoreApplication::processEvents();
    const QString t = texteImprime([](QWidget* d) {
      for (QGroupBox* g : d->findChildren<QGroupBox*>())
        if (g->title() == "Statistique" || g->title() == "&Paramètres")
          for (QCheckBox* c : g->findChildren<QCheckBox*>())
            if (c->text() == "Graphe" || (g->title() == "Statistique" && c->text() == "Tableau")) c->setChecked(true);
    });
    for (const char* motif : {"Etendue : mini", "Moyenne", "Ecart-type"})
      QVERIFY2(t.contains(QString::fromUtf8(motif)), qPrintable(t));
  }

  // A document holding the statistics, Fourier and parameters graph
  // windows, reopened in a main window that has painted none of them (it
  // is not shown): the printout and the LaTeX export build each part from
  // the document, as a painted window shows it: the statistics graph and
  // tables, the Fourier spectrum; never a blank part or an empty table.
  void analyseRouverteImprimeeEtExportee_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "analyse.kw3";
    QTest::newRow("kxml") << "analyse.kxml";
  }
  void analyseRouverteImprimeeEtExportee() {
    QFETCH(QString, nom);
    for (const char* a : {"StatistiqueItem", "FourierItem", "GrapheConstItem"}) fenetre_->action(a)->trigger();
    enregistreSous(nom);
    redemarre();
    fenetre_->hide();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), false));
    QVERIFY(EnfantMdi<TFstatistique>(*fenetre_) && EnfantMdi<TFGrapheFFT>(*fenetre_));
    // The parts as the user ticks them, in either dialog.
    const auto coche = [](QWidget* d) {
      for (QGroupBox* g : d->findChildren<QGroupBox*>())
        for (QCheckBox* c : g->findChildren<QCheckBox*>()) {
          if (g->title() == "Statistique") c->setChecked(c->text() == "Graphe" || c->text() == "Tableau");
          if (g->title() == "Fourier") c->setChecked(c->text() == "Graphe");
        }
    };
    // Fichier > Exporter Latex.
    const QString tex = chemin("analyse.tex");
    QFile::remove(tex);
    bool vu = false;
    plusTard<TLatexDlg>([&](TLatexDlg* d) {
      vu = true;
      d->lanceEditeur()->setChecked(false);
      coche(d);
      TenregistrementImage fichier(tex);
      d->findChild<QPushButton*>("SaveBtn")->click();
    });
    fenetre_->action("ExporterLatexItem")->trigger();
    QVERIFY(vu);
    QFile f(tex);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    QVERIFY2(!t.contains("\\begin{tabular}{|}"), qPrintable(t));
    QVERIFY2(t.count("\\begin{tabular}{|c") >= 2, qPrintable(t));
    QVERIFY2(t.contains("Moyenne"), qPrintable(t));
    QVERIFY2(t.count("tikzpicture") >= 4, qPrintable(t));  // the statistics graph and the spectrum
    // Fichier > Imprimer, to a PDF file.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) QSKIP("pdftotext absent");
    const QString lu = texteImprime(coche);
    for (const char* motif : {"Etendue : mini", "Moyenne", "Ecart-type", "Hz"})
      QVERIFY2(lu.contains(QString::fromUtf8(motif)), qPrintable(lu));
  }

  // Aperçu shows every page of the printout as it prints: a page begun
  // after the statistics graph holds the rest of its tables, never a blank
  // page. Each page of the preview is drawn and inked inside its paper.
  void apercuSansPageBlanche() {
    for (const char* a : {"StatistiqueItem", "FourierItem"}) fenetre_->action(a)->trigger();
    enregistreSous("apercu.kw3");
    rouvre("apercu.kw3");
    QList<int> encre;
    int pages = 0;
    plusTard([&](QWidget* w) {
      auto* d = qobject_cast<TPrintDlg*>(w);
      if (!d) {
        w->close();
        return;
      }
      for (QGroupBox* g : d->findChildren<QGroupBox*>())
        for (QCheckBox* c : g->findChildren<QCheckBox*>())
          if (g->title() == "Statistique" || g->title() == "Fourier") c->setChecked(true);
      plusTard([&](QWidget* a) {
        // Each page of the preview drawn alone, top to bottom.
        if (auto* vue = a->findChild<QGraphicsView*>(); vue && vue->scene()) {
          QList<QRectF> feuilles;
          for (QGraphicsItem* it : vue->scene()->items())
            if (!it->parentItem()) feuilles << it->sceneBoundingRect();
          std::sort(feuilles.begin(), feuilles.end(), [](const QRectF& g, const QRectF& d) { return g.top() < d.top(); });
          pages = static_cast<int>(feuilles.size());
          for (const QRectF& r : feuilles) {
            QImage image(r.size().toSize() / 4, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QPainter peintre(&image);
            vue->scene()->render(&peintre, QRectF(image.rect()), r);
            peintre.end();
            encre << encreDansLaPage(image);
          }
        }
        a->close();
      });
      d->findChild<QPushButton*>("ApercuBtn")->click();
      d->reject();
    });
    fenetre_->action("FilePrintItem")->trigger();
    QVERIFY(pages >= 2);
    for (int n = 0; n < encre.size(); ++n)
      QVERIFY2(encre[n] > 0, qPrintable(QString("page %1 sur %2 blanche").arg(n + 1).arg(pages)));
  }

  // The Fourier options' "Pages" opens the page choice; "OK pour toutes"
  // superposes the spectra at once, and the options' own OK keeps it.
  void pagesSuperposeesFourier() {
    fenetre_->action("FourierItem")->trigger();
    TFGrapheFFT* f = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QVERIFY(f);
    QVERIFY(!f->coeur().GrapheFrequence.superposePage);
    QString titre;
    bool coche = false;
    plusTard([&](QWidget* w) {
      auto* d = qobject_cast<TOptionsFFTDlg*>(w);
      auto* b = d ? d->findChild<QPushButton*>("PagesBtn") : nullptr;
      if (!b) {
        w->close();
        return;
      }
      plusTard([&titre](QWidget* p) {
        titre = p->windowTitle();
        if (auto* ok = p->findChild<QPushButton*>("AllOKBtn")) ok->click();
        else p->close();
      });
      b->click();
      coche = d->superPagesCB->isChecked();
      d->accept();
    });
    f->action("OptionsFourierItem")->trigger();
    QCOMPARE(titre, QString("Choix des pages affichées sur le graphe"));
    QVERIFY(coche);
    QVERIFY(f->coeur().GrapheFrequence.superposePage);
    QVERIFY(pages[1]->Active && pages[2]->Active);
  }

  // The parameters graph's "Pages" opens the page choice: the pages ticked
  // are those the fit takes (no longer every page).
  void pagesDeLaModelisation() {
    fenetre_->action("GrapheConstItem")->trigger();
    TfgrapheParam* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    QVERIFY(g);
    pages[1]->Active = pages[2]->Active = true;
    QString titre;
    plusTard([&titre](QWidget* w) {
      auto* d = dynamic_cast<TSelectPageDlg*>(w);
      if (!d) {
        w->close();
        return;
      }
      titre = d->windowTitle();
      d->PageListBox->item(0)->setCheckState(Qt::Unchecked);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    g->PagesBtn->click();
    QCOMPARE(titre, QString("Choix des pages prises en compte dans la modélisation"));
    QVERIFY(!pages[1]->Active);
    QVERIFY(pages[2]->Active);
  }
};

QTEST_MAIN(TestDocumentAnalyse)
#include "test_documentanalyse.moc"
