// The statistics window offscreen: painted with its tables, the options
// dialog choosing a Gauss curve and a class mode, the eraser band drawn
// from right to left.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>
#include <QFileInfo>

#include <QClipboard>
#include <QRegularExpression>
#include <QFile>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include <QMenu>
#include <QMimeData>

#include "analysis/ui/fenetrestatistique.h"
#include "docfiles/rtf.h"
#include "graph/annotations.h"
#include "graph/ui/aide_dialogues.h"
#include "analysis/ui/statoptdlg.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/ui/aide_modale.h"

class TestFenetreStatistique : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    separateurDecimal = '.';
    AjouteExperimentale("d", Variable);
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    pageCourante = 1;
    const double v[] = {10.12, 9.87, 10.33, 10.05, 9.64, 10.41, 10.27, 9.93, 10.18, 9.79,
                        10.56, 9.98, 10.09, 10.22, 9.71, 10.36, 9.89, 10.02, 10.47, 9.95};
    p->setNmes(20);
    for (int k = 0; k < 20; ++k) p->ValeurVar[0][static_cast<std::size_t>(k)] = v[k];
  }
  void cleanup() { RazCoeur(); }

  // Empty cells are no data: the summary counts and computes the values
  // present, the class table and the overlays are drawn from them (numpy,
  // values taken without NaN: size, min, max, median, mean, std(ddof=1),
  // std/sqrt(n)). Every value missing: nothing drawn, no table.
  void valeursManquantes_data() {
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QString>("courbe");  // overlay checked in the options dialog
    QTest::addColumn<QVector<double>>("attendu");
    const QVector<double> sept{7, 1, 8, 5, 4.571428571428571, 2.63673679998231, 0.99659283506935};
    const QVector<double> une{1, 2, 3, NaN, 5, 6, 7, 8};
    QTest::newRow("aucune") << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8} << QString()
                            << QVector<double>{8, 1, 8, 4.5, 4.5, 2.449489742783178, 0.8660254037844385};
    QTest::newRow("une") << une << QString() << sept;
    QTest::newRow("aux bouts") << QVector<double>{NaN, 2, 3, 4, 5, 6, 7, NaN} << QString()
                               << QVector<double>{6, 2, 7, 4.5, 4.5, 1.8708286933869707, 0.7637626158259734};
    QTest::newRow("toutes") << QVector<double>{NaN, NaN, NaN, NaN} << QString() << QVector<double>{};
    QTest::newRow("Gauss") << une << "Gauss" << sept;
    QTest::newRow("Poisson") << une << "Poisson" << sept;
    QTest::newRow("binomiale") << une << "binomiale" << sept;
  }
  void valeursManquantes() {
    QFETCH(QVector<double>, x);
    QFETCH(QString, courbe);
    QFETCH(QVector<double>, attendu);
    Tpage* p = pages[1];
    p->setNmes(static_cast<int>(x.size()));
    for (int k = 0; k < x.size(); ++k) p->ValeurVar[0][static_cast<std::size_t>(k)] = x[k];
    const std::size_t erreursAvant = journalHooks().compte(TJournalHooks::Genre::erreur);
    TFstatistique f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (attendu.isEmpty()) {
      QTRY_VERIFY(!f.coeur().caption.empty());
      QTest::qWait(50);
      QVERIFY(!f.coeur().dessinable);
      QCOMPARE(f.StatGrid->rowCount(), 0);
      QCOMPARE(f.DistGrid->rowCount(), 0);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreursAvant);
      return;
    }
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > 0);
    if (!courbe.isEmpty()) {
      plusTard<TStatOptDlg>([&f, courbe](TStatOptDlg*) {
        TStatOptDlg* d = f.optionsDlg;
        // The reference value's label.
        QStringList libelles;
        for (QLabel* l : d->findChildren<QLabel*>()) libelles << l->text();
        QVERIFY2(libelles.contains(" Valeur : ") && !libelles.contains(" Valeur ; "), qPrintable(libelles.join('|')));
        QCheckBox* b = courbe == "Gauss" ? d->CourbeGaussCB : courbe == "Poisson" ? d->CourbePoissonCB : d->CourbeBinomeCB;
        QVERIFY(b->isVisible());
        b->setChecked(true);
        d->accept();
      });
      const int avant = f.PaintBoxStat->nbreDessins();
      QVERIFY(f.Options());
      QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > avant);
    }
    // The summary: Taille, mini, Maxi, Médiane, Moyenne, s, u(m).
    QVERIFY(f.StatGrid->rowCount() >= 7);
    for (int r = 0; r < 7; ++r) {
      QString t = f.StatGrid->item(r, 1)->text().section(' ', 0, 0);
      bool ok = false;
      const double v = t.replace(',', '.').toDouble(&ok);
      QVERIFY2(ok, qPrintable(f.StatGrid->item(r, 0)->text() + " : " + f.StatGrid->item(r, 1)->text()));
      QVERIFY2(std::fabs(v - attendu[r]) <= 5e-3 * std::fabs(attendu[r]) + 1e-12,
               qPrintable(f.StatGrid->item(r, 0)->text() + " : " + f.StatGrid->item(r, 1)->text()));
    }
    // Every class counted adds up to the values present.
    const auto& classes = f.coeur().tableClasses;
    QVERIFY(classes.size() > 1);
    const auto colonne = std::find(classes[0].begin(), classes[0].end(), std::string("Taille ")) - classes[0].begin();
    long total = 0;
    for (std::size_t r = 1; r < classes.size(); ++r) total += std::stol(classes[r][static_cast<std::size_t>(colonne)]);
    QCOMPARE(total, std::lround(attendu[0]));
    // Every curve drawn is made of numbers; the overlay asked for is there,
    // scaled to the values present.
    bool vue = courbe.isEmpty();
    for (const auto& c : f.coeur().Graphe.courbes) {
      const TVecteur& cx = c->valX.vecteur();
      const TVecteur& cy = c->valY.vecteur();
      for (std::size_t i = 0; i < cy.size(); ++i) QVERIFY(std::isfinite(cx[i]) && std::isfinite(cy[i]));
      if (courbe == "Gauss" && c->trace.test(trLigne) && cx.size() > 20) vue = true;
      if (courbe != "Gauss" && c->IndexModele == 1) {
        double somme = 0;
        for (double y : cy) somme += y;
        // Bars scaled to the class width: the counts they stand for.
        const double largeur = f.coeur().statCourante().EcartDist > 0 ? f.coeur().statCourante().EcartDist : 1.0;
        QVERIFY2(std::fabs(somme / largeur - attendu[0]) < 0.2, qPrintable(QString::number(somme / largeur)));
        vue = true;
      }
    }
    QVERIFY(vue);
  }

  // 10,000 values spread by s = 0,5 around 5: the spread alone gives the
  // summary two decimals ("5.00"), but the mean, the median and u(m) are
  // known to u(m) = 0,005 and s to s/sqrt(2(n-1)) = 0,0035: each is shown
  // to the decimals its uncertainty deserves, the extremes to the spread's,
  // and so is the mean's label on the graph.
  void resumeAuxDecimalesMeritees() {
    Tpage* p = pages[1];
    const int n = 10000;
    p->setNmes(n);
    unsigned graine = 12345;
    double somme = 0;
    for (int k = 0; k < n; ++k) {
      double z = -6;
      for (int j = 0; j < 12; ++j) {
        graine = graine * 1103515245u + 12345u;
        z += static_cast<double>((graine >> 8) & 0xFFFF) / 65536.0;
      }
      p->ValeurVar[0][static_cast<std::size_t>(k)] = 5 + 0.5 * z;
      somme += 5 + 0.5 * z;
    }
    const double moyenne = somme / n;
    TFstatistique f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > 0);
    plusTard<TStatOptDlg>([&f](TStatOptDlg*) {
      f.optionsDlg->MoyenneCB->setChecked(true);
      f.optionsDlg->accept();
    });
    const int avant = f.PaintBoxStat->nbreDessins();
    QVERIFY(f.Options());
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > avant);
    auto decimales = [](const QString& t) {
      const QString nombre = t.section(' ', 0, 0);
      const int point = nombre.indexOf('.');
      return point < 0 ? 0 : static_cast<int>(nombre.size() - point - 1);
    };
    auto ligne = [&f](int r) { return f.StatGrid->item(r, 1)->text(); };
    QCOMPARE(ligne(0), QStringLiteral("10000"));
    QCOMPARE(decimales(ligne(1)), 2);  // mini
    QCOMPARE(decimales(ligne(2)), 2);  // Maxi
    for (int r : {3, 4, 5, 6}) QVERIFY2(decimales(ligne(r)) == 4, qPrintable(ligne(r)));
    QVERIFY(std::fabs(ligne(4).toDouble() - moyenne) <= 0.5e-4);
    QString etiquette;
    for (const auto& d : f.coeur().Graphe.Dessins)
      if (d && !d->Texte.empty() && d->Texte[0].rfind(" Moyenne", 0) == 0)
        etiquette = QString::fromStdString(d->Texte[0]).trimmed();
    QCOMPARE(etiquette, "Moyenne  " + ligne(4));
  }

  // Every number field of the options dialog reads "0,5" and "0.5" alike,
  // whatever the decimal separator; a text that is no number is refused with
  // a French message naming the field, the dialog stays open and the
  // settings keep what they held.
  void champsNombres_data() {
    QTest::addColumn<int>("champ");  // 0 Amplitude, 1 Début, 2 Valeur, 3 Incert. type
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu");  // NaN: refused
    QTest::addColumn<char>("separateur");
    const char* const noms[] = {"Amplitude", "Début", "Valeur", "Incert. type"};
    const std::pair<const char*, double> textes[] = {
        {"0,5", 0.5}, {"0.5", 0.5}, {"1e-3", 1e-3}, {"1,5E-3", 1.5e-3}, {"0,5 cm", NaN}, {"deux", NaN}};
    for (int c = 0; c < 4; ++c)
      for (const auto& [t, v] : textes)
        for (const char sep : {'.', ','})
          QTest::addRow("%s %s sep %c", noms[c], t, sep) << c << QString(t) << v << sep;
  }
  void champsNombres() {
    QFETCH(int, champ);
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    QFETCH(char, separateur);
    separateurDecimal = separateur;
    TFstatistique f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto lu = [&f](int c) {
      const TreglagesStat& r = f.coeur().reglages;
      const std::string* t[] = {&r.amplitude, &r.debut, &r.cible, &r.incertCible};
      return *t[c];
    };
    const std::string avant = lu(champ);
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    bool resteOuvert = false, surLeChamp = false;
    plusTard<TStatOptDlg>([&](TStatOptDlg*) {
      TStatOptDlg* d = f.optionsDlg;
      d->classe[2]->click();  // the class width and start shown
      QLineEdit* champs[] = {d->EditAmplitude, d->EditDebut, d->EditCible, d->EditIncertCible};
      champs[champ]->setText(texte);
      d->accept();
      resteOuvert = d->isVisible();
      surLeChamp = d->focusWidget() == champs[champ];
      if (resteOuvert) d->reject();
    });
    const bool ok = f.Options();
    if (std::isnan(attendu)) {
      QVERIFY(resteOuvert);
      QVERIFY(surLeChamp);
      QVERIFY(!ok);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
      const std::string message = journalHooks().dernier(TJournalHooks::Genre::erreur);
      const char* const noms[] = {"Amplitude", "Début", "Valeur", "Incert. type"};
      QVERIFY2(message.rfind(std::string(noms[champ]) + " : ", 0) == 0, message.c_str());
      QVERIFY2(message.find("n'est pas un nombre") != std::string::npos, message.c_str());
      QCOMPARE(lu(champ), avant);
      return;
    }
    QVERIFY(ok);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
    // The value read: the reference's, by the page's statistics once the
    // window has drawn again; the class width and start, as it reads them.
    const TcalculStatistique& s = pages[1]->Stat;
    if (champ >= 2) QTRY_COMPARE(champ == 2 ? s.Cible : s.EcartTypeCible, attendu);
    else QCOMPARE(GetFloat(lu(champ)), attendu);
  }

  void optionsEtGomme() {
    TFstatistique f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > 0);
    QCOMPARE(f.windowTitle(), QStringLiteral("Statistique : d"));
    QCOMPARE(f.StatGrid->item(0, 1)->text(), QStringLiteral("20"));
    QVERIFY(f.DistGrid->rowCount() > 2);
    // The ordinate counts: "N".
    QVERIFY(f.coeur().Graphe.monde[1].Axe);
    QCOMPARE(f.coeur().Graphe.monde[1].Axe->nom, std::string("N"));

    // The options dialog: Gauss curve and the mean line, imposed width.
    plusTard<TStatOptDlg>([&f](TStatOptDlg*) {
      TStatOptDlg* d = f.optionsDlg;
      QVERIFY(!d->EffectifGB->isVisible());
      d->classe[2]->click();
      QVERIFY(d->EditAmplitude->isVisible());
      d->EditAmplitude->setText("0.25");
      d->EditDebut->setText("9.525");
      d->CourbeGaussCB->setChecked(true);
      d->MoyenneCB->setChecked(true);
      d->ListeGr->setCurrentRow(0);
      // "Aide": the dialog's topic.
      auto* aide = d->findChild<QAbstractButton*>("HelpBtn");
      QVERIFY(aide && aide->isVisible());
      journalHooks().entrees.clear();
      NomFichierAide = "aide";
      aide->click();
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t{1});
      QCOMPARE(journalHooks().entrees.back().contexte, 56);
      d->accept();
    });
    QVERIFY(f.Options());
    QVERIFY(f.coeur().reglages.gauss);
    const int avant = f.PaintBoxStat->nbreDessins();
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > avant);
    QCOMPARE(f.DistGrid->rowCount(), 5);
    QCOMPARE(f.DistGrid->item(1, 2)->text(), QStringLiteral("7"));
    bool gauss = false;
    for (const auto& c : f.coeur().Graphe.courbes) gauss = gauss || c->trace.test(trLigne);
    QVERIFY(gauss);

    // The eraser band from right to left over 10.0 .. 10.3.
    f.GommeBtn->setChecked(true);
    TgrapheKor& g = f.coeur().Graphe;
    int xa = 0, xb = 0, y0 = 0, y = 0;
    g.WindowRT(10.3, 0, 1, xa, y0);
    g.WindowRT(10.0, 0, 1, xb, y);
    journalHooks().entrees.clear();
    QTest::mousePress(f.PaintBoxStat, Qt::LeftButton, Qt::NoModifier, QPoint(xa, y0 + 6));
    QTest::mouseMove(f.PaintBoxStat, QPoint(xb, y0 - 6));
    QTest::mouseRelease(f.PaintBoxStat, Qt::LeftButton, Qt::NoModifier, QPoint(xb, y0 - 6));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), std::size_t{1});
    QTRY_COMPARE(f.StatGrid->item(0, 1)->text(), QStringLiteral("13"));

    // The scale typed in the edits once "Echelle" is down.
    QVERIFY(!f.editsEchelle[0]->text().isEmpty());
    f.editsEchelle[0]->setText("9");
    f.editsEchelle[1]->setText("12");
    f.EchelleBtn->setChecked(true);
    QVERIFY(f.EchellePanel->isVisible());
    const int p = f.PaintBoxStat->nbreDessins();
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > p);
    QCOMPARE(f.coeur().Graphe.monde[0].maxDefaut, 12.0);

    // The graph and, after the second confirmation, the tables, to PDF.
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("stat.pdf");
    journalHooks().entrees.clear();
    f.activateWindow();
    QTRY_VERIFY(f.isActiveWindow());
    f.PaintBoxStat->setFocus();
    {
      // Alt+I, through the print dialog.
      TimpressionPdf reponse(pdf);
      QTest::keyClick(f.PaintBoxStat, Qt::Key_I, Qt::AltModifier);
      QCOMPARE(reponse.vus, 1);
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), std::size_t{2});
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  // "Curseur" (the tool at start) drags a text the user placed; Alt+C
  // goes to the studied quantity's list; "Copier" sends the summary as
  // What the window paints, as the screen shows it, as the copied picture
  // and as the printout: the labels of the lines (mean, m±2s, m±2u(m), the
  // reference and its ±2u) never run into one another nor into the axes'
  // names and graduations, and stay inside the graph, zero inside the
  // abscissa range or not; in the printout no text runs into another (the
  // graph's and the tables' words read back from the PDF), rows and
  // columns swapped or not.
  void etiquettesEtTableauxLisibles_data() {
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<bool>("permute");
    QVector<double> etroite, nombreuses, large;
    unsigned graine = 7;
    auto z = [&graine] {
      double s = -6;
      for (int j = 0; j < 12; ++j) {
        graine = graine * 1103515245u + 12345u;
        s += static_cast<double>((graine >> 8) & 0xFFFF) / 65536.0;
      }
      return s;
    };
    for (int k = 0; k < 30; ++k) etroite << 10 + 0.0004 * z();
    for (int k = 0; k < 3000; ++k) nombreuses << 5 + 0.5 * z();
    for (int k = 0; k < 40; ++k) large << 250.0 * k;
    for (const bool permute : {false, true}) {
      const char* p = permute ? " permuté" : "";
      QTest::newRow(qPrintable(QStringLiteral("relevé%1").arg(p)))
          << QVector<double>{10.12, 9.87, 10.33, 10.05, 9.64, 10.41, 10.27, 9.93, 10.18, 9.79,
                             10.56, 9.98, 10.09, 10.22, 9.71, 10.36, 9.89, 10.02, 10.47, 9.95}
          << "cm" << permute;
      QTest::newRow(qPrintable(QStringLiteral("étroite%1").arg(p))) << etroite << "cm" << permute;
      QTest::newRow(qPrintable(QStringLiteral("nombreuses%1").arg(p))) << nombreuses << "mm" << permute;
      QTest::newRow(qPrintable(QStringLiteral("large sans unité%1").arg(p))) << large << "" << permute;
    }
    // Shifted so that zero, where the ordinate is drawn, falls at m-2s, at
    // m-2u(m), at the mean.
    const auto decale = [](QVector<double> v, double sigmas, double sigmasMoyenne) {
      double somme = 0, carres = 0;
      for (double x : v) somme += x;
      const double n = v.size(), m = somme / n;
      for (double x : v) carres += (x - m) * (x - m);
      const double e = std::sqrt(carres / (n - 1));
      for (double& x : v) x -= m + sigmas * e + sigmasMoyenne * e / std::sqrt(n);
      return v;
    };
    const QVector<double> releve{10.12, 9.87, 10.33, 10.05, 9.64, 10.41, 10.27, 9.93, 10.18, 9.79,
                                 10.56, 9.98, 10.09, 10.22, 9.71, 10.36, 9.89, 10.02, 10.47, 9.95};
    QTest::newRow("relevé, zéro en m-2s") << decale(releve, -2, 0) << "cm" << false;
    QTest::newRow("étroite, zéro en m-2u(m)") << decale(etroite, 0, -2) << "cm" << false;
    QTest::newRow("large, zéro en m") << decale(large, 0, 0) << "" << false;
    QTest::newRow("nombreuses, zéro en m-2s") << decale(nombreuses, -2, 0) << "mm" << false;
  }
  void etiquettesEtTableauxLisibles() {
    QFETCH(QVector<double>, x);
    QFETCH(QString, unite);
    QFETCH(bool, permute);
    Permute = permute;
    grandeurs[0]->setNomUnite(unite.toStdString());
    Tpage* p = pages[1];
    p->setNmes(static_cast<int>(x.size()));
    double somme = 0;
    for (int k = 0; k < x.size(); ++k) {
      p->ValeurVar[0][static_cast<std::size_t>(k)] = x[k];
      somme += x[k];
    }
    const double m = somme / x.size();
    const double e = *std::max_element(x.begin(), x.end()) - *std::min_element(x.begin(), x.end());
    TFstatistique f;
    f.resize(900, 600);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > 0);
    plusTard<TStatOptDlg>([&f, m, e](TStatOptDlg*) {
      TStatOptDlg* d = f.optionsDlg;
      for (QCheckBox* b : {d->MoyenneCB, d->intSigmaCB, d->intSigmaMoyCB}) b->setChecked(true);
      d->EditCible->setText(QString::number(m + e / 50, 'g', 8));
      d->EditIncertCible->setText(QString::number(e / 100, 'g', 4));
      d->accept();
    });
    const int avant = f.PaintBoxStat->nbreDessins();
    QVERIFY(f.Options());
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > avant);
    TgrapheKor& g = f.coeur().Graphe;
    // The labels as the last drawing placed them, in its pixels.
    const auto verifieEtiquettes = [&g](const char* ou) {
      std::vector<const Tdessin*> l;
      for (const auto& d : g.Dessins)
        if (d && d->isTexte && !d->Deplacable && !d->Texte.empty()) l.push_back(d.get());
      QVERIFY2(l.size() >= 7, ou);
      const TRect& z = g.LimiteFenetre;
      for (std::size_t i = 0; i < l.size(); ++i) {
        const TRect& a = l[i]->cadre;
        QVERIFY2(a.Left >= z.Left && a.Right <= z.Right && a.Top >= z.Top && a.Bottom <= z.Bottom,
                 qPrintable(QString("%1 : « %2 » hors du graphe").arg(ou, QString::fromStdString(l[i]->Texte[0]))));
        for (std::size_t j = i + 1; j < l.size(); ++j) {
          const TRect& b = l[j]->cadre;
          QVERIFY2(!(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom),
                   qPrintable(QString("%1 : « %2 » sur « %3 »")
                                  .arg(ou, QString::fromStdString(l[i]->Texte[0]), QString::fromStdString(l[j]->Texte[0]))));
        }
        QVERIFY2(!g.TextesAxes.empty(), ou);
        for (const TRect& b : g.TextesAxes)
          QVERIFY2(!(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom),
                   qPrintable(QString("%1 : « %2 » sur un texte d'axe en %3,%4")
                                  .arg(ou, QString::fromStdString(l[i]->Texte[0])).arg(b.Left).arg(b.Top)));
      }
    };
    f.PaintBoxStat->invalide();
    f.PaintBoxStat->repaint();
    verifieEtiquettes("écran");
    f.CopierBtn->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    verifieEtiquettes("image copiée");
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) QSKIP("pdftotext absent");
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("stat.pdf");
    {
      TimpressionPdf impression(pdf);
      QVERIFY(f.Imprime());
    }
    verifieEtiquettes("impression");
    // Every word of the printout, its box read back from the PDF.
    const QString html = dossier.filePath("stat.html");
    QVERIFY(std::system(("pdftotext -bbox '" + pdf + "' '" + html + "'").toLocal8Bit().constData()) == 0);
    QFile lu(html);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(lu.readAll());
    QVERIFY2(texte.contains("Etendue") && texte.contains("Moyenne"), qPrintable(texte));
    struct Tmot {
      int page;
      QRectF r;
      QString s;
    };
    std::vector<Tmot> mots;
    int page = 0;
    const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(texte); it.hasNext();) {
      const auto mt = it.next();
      if (mt.captured(0).startsWith("<page")) {
        ++page;
        continue;
      }
      const double x0 = mt.captured(1).toDouble(), y0 = mt.captured(2).toDouble();
      const double x1 = mt.captured(3).toDouble(), y1 = mt.captured(4).toDouble();
      mots.push_back({page, QRectF(QPointF(x0, y0), QPointF(x1, y1)), mt.captured(5)});
    }
    // The tables: from their heading line "Statistique : d" on; the graph
    // above.
    const auto titre = std::find_if(mots.begin(), mots.end(), [](const Tmot& w) { return w.s == "Statistique"; });
    QVERIFY(titre != mots.end());
    const Tmot debut = *titre;
    std::vector<Tmot> graphe;
    std::copy_if(mots.begin(), mots.end(), std::back_inserter(graphe), [&debut](const Tmot& w) {
      return w.page < debut.page || (w.page == debut.page && w.r.top() < debut.r.top() - 0.5);
    });
    std::erase_if(mots, [&debut](const Tmot& w) {
      return w.page < debut.page || (w.page == debut.page && w.r.top() < debut.r.top() - 0.5);
    });
    QVERIFY(mots.size() > 20);
    QVERIFY(std::any_of(graphe.begin(), graphe.end(), [](const Tmot& w) { return w.s == "Moyenne"; }));
    // Boxes shrunk by a tenth of a point: letters that only touch are apart.
    for (const std::vector<Tmot>* liste : {&graphe, &mots})
      for (std::size_t i = 0; i < liste->size(); ++i)
        for (std::size_t j = i + 1; j < liste->size(); ++j) {
          const Tmot& u = (*liste)[i];
          const Tmot& v = (*liste)[j];
          if (u.page != v.page) continue;
          const QRectF a = u.r.adjusted(0.1, 0.1, -0.1, -0.1), b = v.r.adjusted(0.1, 0.1, -0.1, -0.1);
          QVERIFY2(!a.intersects(b), qPrintable(QString("« %1 » sur « %2 » (page %3)").arg(u.s, v.s).arg(u.page)));
        }
    // A name is never glued to a value nor taken for a unit.
    for (const Tmot& w : mots) QVERIFY2(!w.s.contains('(') || w.s.startsWith('(') || w.s.startsWith("u("), qPrintable(w.s));
  }

  // rich text; the local menu holds the tools and the graph commands.
  void curseurAltCEtMenuLocal() {
    TFstatistique f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBoxStat->nbreDessins() > 0);
    QVERIFY(f.SelectBtn->isChecked());
    TgrapheKor& g = f.coeur().Graphe;
    Tdessin* d = AjouteDessin(g);
    d->isTexte = true;
    d->Texte = {"note"};
    d->SetUnPointInt(100, 80);
    f.PaintBoxStat->invalide();
    f.PaintBoxStat->repaint();
    QVERIFY(d->Deplacable);
    // The frame or the anchor, whichever the press grabbed, follows.
    const double x1 = d->x1, x2 = d->x2;
    QTest::mousePress(f.PaintBoxStat, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 80), f.PaintBoxStat->mapToGlobal(QPointF(160, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.PaintBoxStat, &move);
    QTest::mouseRelease(f.PaintBoxStat, Qt::LeftButton, Qt::NoModifier, QPoint(160, 80));
    QVERIFY(d->x1 > x1 || d->x2 > x2);
    // The text tool returns to "Curseur".
    f.TexteBtn->trigger();
    QVERIFY(!f.SelectBtn->isChecked());
    QVERIFY(f.GommeBtn->statusTip().startsWith(QStringLiteral("Sélectionner à la souris")));
    f.GommeBtn->trigger();
    QVERIFY(!f.TexteBtn->isChecked());
    // The eraser's button now stops erasing.
    QCOMPARE(f.GommeBtn->statusTip(), QStringLiteral("Arrêt de suppression de points"));
    f.SelectBtn->trigger();
    QVERIFY(f.GommeBtn->statusTip().startsWith(QStringLiteral("Sélectionner à la souris")));
    f.GommeBtn->trigger();

    f.activateWindow();
    QTRY_VERIFY(f.isActiveWindow());
    f.PaintBoxStat->setFocus();
    QTest::keyClick(f.PaintBoxStat, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(f.ListeNom->hasFocus());

    RazEtatRTF();
    f.CopyBtn->trigger();
    QVERIFY(dernierRTF.rfind("{\\rtf", 0) == 0);
    QVERIFY(dernierRTF.find("statistique de d") != std::string::npos);

    QGuiApplication::clipboard()->clear();
    f.CopierBtn->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));

    const QStringList vus =
        MenuLocalOuvert([&] { emit f.PaintBoxStat->customContextMenuRequested(QPoint(50, 50)); }, true);
    QCOMPARE(vus, (QStringList{"Curseur", "Texte", "Gomme", "", "Options", "Copier", "", "Copier graphe",
                               "Enregistrer graphe", "&Imprimer graphe"}));
  }
};

QTEST_MAIN(TestFenetreStatistique)
#include "test_fenetrestatistique.moc"
