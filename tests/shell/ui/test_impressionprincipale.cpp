// "Fichier > Imprimer" of the main window on the pendulum example (two
// pages, L = 0,5 m on page 1 and 1 m on page 2), printed to a PDF file
// through the program's print dialog and read back page by page with
// pdftotext: the first print of the session works without "Param.
// imprimante", a second one works too, and each printed page shows the
// constants of the document page it prints, whatever page was current.
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "exports/ui/choixexportqt.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/printdlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "graph/ui/aide_dialogues.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/dialogueoptions.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"
#include "graphwindow/ui/vuegraphe.h"

namespace {

// Pixels of a clear colour (neither black, grey nor white).
int pixelsColores(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
    }
  return n;
}

bool present(const char* programme) {
  return std::system((std::string("command -v ") + programme + " >/dev/null 2>&1").c_str()) == 0;
}

// The text of page n (from 1) of a PDF file; "" past its last page.
std::string textePage(const QString& pdf, int n) {
  const QString txt = pdf + "." + QString::number(n) + ".txt";
  const QString commande =
      QString("pdftotext -layout -f %1 -l %1 '%2' '%3' 2>/dev/null").arg(n).arg(pdf, txt);
  if (std::system(commande.toLocal8Bit().constData()) != 0) return {};
  std::ifstream f(txt.toStdString(), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

class TestImpressionPrincipale : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  // "Fichier > Imprimer": the values table and the graph of every page
  // ("Choix des pages", all pages active), the destination asked for by the
  // program answered with the PDF file pdf when it asks. True when the
  // dialog's print ran; demandes counts the destination questions.
  bool imprime(const QString& pdf, int& demandes, bool tableau = true, bool modele = false) {
    return imprimeAvec(pdf, demandes, tableau, modele, false);
  }
  bool imprimeAvec(const QString& pdf, int& demandes, bool tableau, bool modele, bool date) {
    bool vu = false;
    plusTard([&, tableau, modele, date](QWidget* w) {
      auto* d = qobject_cast<TPrintDlg*>(w);
      if (!d) {
        w->close();
        return;
      }
      vu = true;
      d->choix()->tableauVariab->setChecked(tableau);
      d->choix()->grapheVariab->setChecked(true);
      d->choix()->modeleVariab->setChecked(modele);
      d->choix()->choixPages->setChecked(true);
      d->entete()->setText("");
      d->date()->setChecked(date);
      // The destination: asked for by the program (its print dialog,
      // answered as the user does) while none is known; once known, the
      // next file named in its place.
      if (!d->imprimante().outputFileName().isEmpty()) {
        d->imprimante().setOutputFileName(pdf);
      } else {
        plusTard([&](QWidget* q) {
          auto* choix = qobject_cast<QPrintDialog*>(q);
          if (!choix) {
            q->close();
            return;
          }
          ++demandes;
          if (auto* nom = choix->findChild<QLineEdit*>("filename")) nom->setText(pdf);
          choix->printer()->setOutputFileName(pdf);
          choix->accept();
        });
      }
      d->findChild<QPushButton*>("PrintBtn")->click();
    });
    fenetre_->findChild<QAction*>("FilePrintItem")->trigger();
    return vu;
  }

  // The next print dialog answered as the user does: the PDF file pdf
  // typed as destination when pdf is given, then accepted.
  static void accepteImpression(const QString& pdf = {}) {
    plusTard([pdf](QWidget* w) {
      auto* d = qobject_cast<QPrintDialog*>(w);
      if (!d) {
        w->close();
        return;
      }
      if (!pdf.isEmpty()) {
        if (auto* nom = d->findChild<QLineEdit*>("filename")) nom->setText(pdf);
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(pdf);
      }
      d->accept();
    });
  }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    RepertoireExemples = std::string(KORVANEL_SOURCES) + "/doc/Exemples/";
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1100, 760);
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void chaquePageSesConstantes() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("imprimantes installées");
    fenetre_->findChild<QAction*>("Exemple3")->trigger();
    QCOMPARE(NbrePages, 2);
    const int iL = IndexNom("L");
    QVERIFY(IndexGrandeurValide(iL));
    QCOMPARE(pages[1]->ValeurConst[iL], 0.5);
    QCOMPARE(pages[2]->ValeurConst[iL], 1.0);
    // L shown beside each page's title; page 2 current.
    ParamAffiches = {"L"};
    fenetre_->findChild<QAction*>("PageSuivItem")->trigger();
    QCOMPARE(pageCourante, 2);
    journalHooks().entrees.clear();
    int demandes = 0;
    for (const char* nom : {"premiere.pdf", "seconde.pdf"}) {
      const QString pdf = dossier_.filePath(nom);
      QVERIFY(imprime(pdf, demandes));
      QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == 0,
               journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
      QVERIFY2(QFileInfo(pdf).size() > 0, nom);
      QCOMPARE(pageCourante, 2);
      // Page by page: the document page a sheet prints ("N°1", "N°2")
      // and the L beside it.
      std::string tout;
      std::vector<std::string> feuilles;
      for (int n = 1; n <= 20; ++n) {
        const std::string t = textePage(pdf, n);
        if (t.empty()) break;
        feuilles.push_back(t);
        tout += t;
      }
      QVERIFY2(!feuilles.empty(), nom);
      // Spaces left out: pdftotext keeps or drops them as the layout goes.
      std::string texte;
      for (const char c : tout)
        if (c != ' ') texte += c;
      const std::size_t n1 = texte.find("N°1"), n2 = texte.find("N°2");
      QVERIFY2(n1 != std::string::npos && n2 != std::string::npos && n1 < n2, tout.c_str());
      // Nothing before the first page's title; from each title "N°k" to
      // the next, page k's L and never the other page's (its comment
      // "L = 1 m" printed at the foot of page 1's table was the fault).
      const std::size_t debut = texte.find_first_not_of("\n\f");
      QVERIFY2(debut == n1, tout.c_str());
      int sections = 0;
      for (std::size_t t = n1; t != std::string::npos;) {
        const std::size_t suite = texte.find("N°", t + 1);
        const std::string section = texte.substr(t, suite == std::string::npos ? std::string::npos : suite - t);
        const bool un = section.rfind("N°1", 0) == 0;
        QVERIFY2(un || section.rfind("N°2", 0) == 0, section.c_str());
        QVERIFY2(section.find(un ? "L=0,5m" : "L=1m") != std::string::npos, section.c_str());
        for (const char* autre : un ? std::vector<const char*>{"L=1m"} : std::vector<const char*>{"L=500mm", "L=0,5m"})
          QVERIFY2(section.find(autre) == std::string::npos, section.c_str());
        ++sections;
        t = suite;
      }
      // The tables and the graphs of both pages.
      QCOMPARE(sections, 4);
      QVERIFY2(texte.find("L=500mm") != std::string::npos, tout.c_str());
      // Every sheet starts with a page title or the rows of a table.
      for (const std::string& f : feuilles) {
        const std::size_t d = f.find_first_not_of(" \n\f");
        QVERIFY2(d != std::string::npos, "feuille vide");
        const std::string tete = f.substr(d, f.find('\n', d) - d);
        QVERIFY2(tete.rfind("N°", 0) == 0 || (tete[0] >= '0' && tete[0] <= '9'), tete.c_str());
      }
    }
    QCOMPARE(demandes, 1);
  }

  // The destination chosen with "Param. imprimante" is the one of the
  // graph's printout and of the data window's: one printer for the run.
  void parametresImprimantePourToutes() {
    QFile t(dossier_.filePath("imprimante.csv"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("t;x\n0;1\n1;2\n2;4\n3;8\n");
    t.close();
    QVERIFY(fenetre_->commandes().LitFichier(t.fileName().toStdString(), true));
    QCoreApplication::processEvents();
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g && FValeurs);
    journalHooks().entrees.clear();
    const struct {
      const char* fichier;
      QWidget* fenetre;
      const char* commande;
    } cas[] = {{"graphe.pdf", g, "ImprimeGrItem"}, {"valeurs.pdf", FValeurs, "ImprimeBtn"}};
    for (const auto& c : cas) {
      const QString pdf = dossier_.filePath(c.fichier);
      accepteImpression(pdf);
      fenetre_->action("PrinterSetUpItem")->trigger();
      // The window's print dialog accepted as it opens, on the choices made.
      accepteImpression();
      QAction* imprime = c.fenetre->findChild<QAction*>(c.commande);
      QVERIFY2(imprime, c.commande);
      imprime->trigger();
      QVERIFY2(QFileInfo(pdf).size() > 0, c.fichier);
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
  }

  // "Modélisation" and "Graphe" ticked on a fitted document: the model's
  // text, the fit results and the graph; "date courante" in French
  // (day/month/year) whatever the locale.
  void modeleImprime() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("imprimantes installées");
    const QString nom = dossier_.filePath("modeleajuste.kw3");
    QFile::remove(nom);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3", nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes);
    // An English short date ("16 Dec 2026") in the regional settings.
    const TFormatSettings avant = FormatSettings;
    FormatSettings.ShortDateFormat = "d mmm yyyy";
    FormatSettings.DateSeparator = ' ';
    const QString pdf = dossier_.filePath("modele.pdf");
    int demandes = 0;
    QVERIFY(imprimeAvec(pdf, demandes, false, true, true));
    FormatSettings = avant;
    std::string texte = textePage(pdf, 1) + textePage(pdf, 2);
    const QString aujourdhui = QDate::currentDate().toString("dd/MM/yyyy");
    QVERIFY2(texte.find(aujourdhui.toStdString()) != std::string::npos, texte.c_str());
    QVERIFY2(texte.find("Modélisation") != std::string::npos, texte.c_str());
    QVERIFY2(texte.find("a*t^2+b*t+c") != std::string::npos, texte.c_str());
    QVERIFY2(texte.find("a =") != std::string::npos || texte.find("a=") != std::string::npos, texte.c_str());
  }

  // "Exporter Latex" of a fitted document from the main window, its
  // "Enregistrer" answered in the file dialog, compiled by pdflatex: the
  // title typed heads the document with its accents; the model and its
  // fit results are there, the units' powers kept.
  void latexTitreEtResultats() {
    const QString nom = dossier_.filePath("modeleajuste.kw3");
    QFile::remove(nom);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3", nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes);
    // A locale whose short date names the month ("16 Dec 2026"): the date
    // is written with French month names all the same.
    AppliqueLocale(QLocale::c());
    const int mois = QDate::currentDate().month();
    const QString francais = QLocale(QLocale::French).monthName(mois, QLocale::ShortFormat);
    const QString anglais = QLocale::c().monthName(mois, QLocale::ShortFormat);
    const QString tex = dossier_.filePath("lecon.tex");
    bool vu = false;
    plusTard<TLatexDlg>([&](TLatexDlg* d) {
      vu = true;
      d->lanceEditeur()->setChecked(false);
      d->entete()->setText(QString::fromUtf8("Période du pendule"));
      TenregistrementImage fichier(tex);
      d->findChild<QPushButton*>("SaveBtn")->click();
      QCOMPARE(fichier.vus, 1);
    });
    fenetre_->action("ExporterLatexItem")->trigger();
    QVERIFY(vu);
    QFile f(tex);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    QVERIFY2(t.contains(QString::fromUtf8("\n\\title{Période du pendule}")), qPrintable(t.left(2000)));
    QVERIFY2(t.contains("\n\\maketitle"), qPrintable(t.left(2000)));
    const QString date = t.section("\\date{", 1).section('}', 0, 0);
    QVERIFY2(date.contains(francais) && !date.contains(anglais), qPrintable(date));
    AppliqueLocale(QLocale(QLocale::French));
    if (!present("pdflatex") || !present("pdftotext")) QSKIP("pdflatex ou pdftotext absent");
    const QString commande = QString("cd '%1' && pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error "
                                     "lecon.tex >/dev/null 2>&1").arg(dossier_.path());
    QVERIFY2(std::system(commande.toLocal8Bit().constData()) == 0, qPrintable(t));
    QFile journal(dossier_.filePath("lecon.log"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(journal.readAll());
    QVERIFY2(!log.contains("invalid in math mode"), qPrintable(t));
    std::string texte;
    for (int n = 1; n <= 3; ++n) texte += textePage(dossier_.filePath("lecon.pdf"), n);
    QVERIFY2(texte.find("Période du pendule") != std::string::npos, texte.c_str());
    QVERIFY2(texte.find("Modélisation") != std::string::npos, texte.c_str());
    // a = (4,62 ± 0,26) m/s², read back as "4.62(26) m/s2".
    QVERIFY2(texte.find("4.62(26) m/s2") != std::string::npos, texte.c_str());
  }

  // The Expressions compiled with F2 while a fit is shown, with quantities
  // added or a typo taken away: the model panel shows the same results at
  // once, and "Exporter Latex" still carries them, every line of the export
  // made before the compile kept.
  void resultatsGardesApresCompilation_data() {
    QTest::addColumn<QString>("faute");
    QTest::addColumn<QString>("ajout");
    QTest::newRow("grandeurs ajoutées") << QString() << QStringLiteral("E=0.5*v^2\nxdB=20*log(abs(x)+1)");
    QTest::newRow("faute retirée") << QStringLiteral("w=2*") << QString();
  }
  void resultatsGardesApresCompilation() {
    QFETCH(QString, faute);
    QFETCH(QString, ajout);
    const QString nom = dossier_.filePath("modeleajuste.kw3");
    QFile::remove(nom);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3", nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes);
    auto* graphe = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(graphe && FValeurs);
    graphe->AffichePanelModele(true);
    QTRY_VERIFY(!graphe->panneau().memoResultat()->toPlainText().isEmpty());
    const QString resultats = graphe->panneau().memoResultat()->toPlainText();
    auto exporte = [&](const QString& fichier) {
      QFile::remove(fichier);  // no question about replacing the last row's
      plusTard<TLatexDlg>([&](TLatexDlg* d) {
        d->lanceEditeur()->setChecked(false);
        TenregistrementImage image(fichier);
        d->findChild<QPushButton*>("SaveBtn")->click();
      });
      fenetre_->action("ExporterLatexItem")->trigger();
      QFile f(fichier);
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n') : QStringList();
    };
    const QStringList avant = exporte(dossier_.filePath("avant.tex"));
    // a = 4.62 m/s² (the file's own fit).
    QVERIFY2(avant.join('\n').contains("4.62") || avant.join('\n').contains("4{,}62"), qPrintable(avant.join('\n')));
    // The sheet's F2, typed as a user does.
    auto compile = [&](const QString& texte) {
      QTextEdit* memo = FValeurs->memo();
      FValeurs->feuillets()->setCurrentWidget(FValeurs->findChild<QWidget*>("ExpSheet"));
      memo->setFocus();
      memo->setPlainText(texte);
      memo->moveCursor(QTextCursor::End);
      QTest::keyClick(memo, Qt::Key_F2);
    };
    QStringList erreurs;
    const auto afficheErreur = hooks().afficheErreur;
    hooks().afficheErreur = [&](const std::string& m, int) { erreurs << QString::fromStdString(m); };
    const QString feuille = FValeurs->memo()->toPlainText();
    if (!faute.isEmpty()) {
      compile(feuille + "\n" + faute);
      QVERIFY(!erreurs.isEmpty());
    }
    compile(ajout.isEmpty() ? feuille : feuille + "\n" + ajout);
    QTRY_VERIFY(pages[1]->ParamAjustes);
    QTRY_COMPARE(graphe->panneau().memoResultat()->toPlainText(), resultats);
    const QStringList apres = exporte(dossier_.filePath("apres.tex"));
    // The graphs' data files are named after the export; a refit may move
    // a coefficient's last digit.
    auto norme = [](QString ligne) {
      ligne.replace("avant", "apres");
      static const QRegularExpression nombre("-?\\d+\\.\\d{8,}");
      QString r;
      qsizetype fin = 0;
      for (auto it = nombre.globalMatch(ligne); it.hasNext();) {
        const auto m = it.next();
        r += ligne.mid(fin, m.capturedStart() - fin) + QString::number(m.captured().toDouble(), 'g', 10);
        fin = m.capturedEnd();
      }
      return r + ligne.mid(fin);
    };
    QStringList normes;
    for (const QString& ligne : apres) normes << norme(ligne);
    for (const QString& ligne : avant) QVERIFY2(normes.contains(norme(ligne)), qPrintable(ligne));
    hooks().afficheErreur = afficheErreur;
  }

  // "Exporter Latex" of a table whose names, units, meanings, page comment
  // and title hold the signs of science (∆ √ ≈ ∞ ′ ≠ − Ω ℃ ₂), an emoji,
  // combining accents and right-to-left text: the file compiles with
  // pdflatex, the signs shown as such.
  void latexCaracteresDeScience() {
    const QString table = dossier_.filePath("signes.txt");
    {
      QFile f(table);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QString::fromUtf8("\u2206t\tU\u2032\tx\u2082\n0\t1\t5\n1\t4\t6\n2\t9\t7\n").toUtf8());
    }
    QVERIFY(fenetre_->commandes().LitFichier(table.toStdString(), true));
    QCOMPARE(NbreGrandeurs, 3);
    const char* unites[] = {"\u221AHz", "\u2126\u00B7m\u207B\u00B9", "\u2103"};
    const char* sens[] = {"\u2248 \u221E \u2260 \u2212 \U0001F600 \u2764\uFE0F",
                          "e\u0301te\u0301 \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627",
                          "\u4E2D\u6587 \u0394 \u2206 \u03C9\u2032 \u00B5s"};
    for (int q = 0; q < 3; ++q) {
      grandeurs[q]->setNomUnite(unites[q]);
      grandeurs[q]->fonct.expression = sens[q];
    }
    pages[1]->CommentaireP = "\u2206\u03B8 \u2248 2\u2032 \U0001F9EA \u05E9\u05DC\u05D5\u05DD a\u0308";
    const QString tex = dossier_.filePath("signes.tex");
    bool vu = false;
    plusTard<TLatexDlg>([&](TLatexDlg* d) {
      vu = true;
      d->lanceEditeur()->setChecked(false);
      for (QCheckBox* c : {d->choix()->grandeurs, d->choix()->tableauVariab, d->choix()->grapheVariab})
        c->setChecked(true);
      d->entete()->setText(QString::fromUtf8("\u2206t \u2260 \u221E \U0001F600"));
      TenregistrementImage fichier(tex);
      d->findChild<QPushButton*>("SaveBtn")->click();
      QCOMPARE(fichier.vus, 1);
    });
    fenetre_->action("ExporterLatexItem")->trigger();
    QVERIFY(vu);
    QFile f(tex);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    QVERIFY2(t.contains("\\Delta") && t.contains("\\infty") && t.contains("\\neq"), qPrintable(t));
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    const QString commande = QString("cd '%1' && pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error "
                                     "signes.tex >/dev/null 2>&1").arg(dossier_.path());
    const bool compile = std::system(commande.toLocal8Bit().constData()) == 0;
    QFile journal(dossier_.filePath("signes.log"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(journal.readAll());
    const QString erreur = log.mid(std::max(0, int(log.indexOf("\n!"))), 600);
    QVERIFY2(compile, qPrintable(erreur));
    QVERIFY2(!log.contains("Unicode character"), qPrintable(erreur));
  }

  // The points' markers on paper at their size on the screen (a marker of
  // a few printer dots is a speck): the fitted document, its points drawn
  // in red, printed with "Taille des points par défaut" at 3 then 9: read
  // back at the screen's resolution, the seven larger crosses add about
  // as many red pixels as on the screen (a cross of size d holds 4d + 1).
  void marqueursALaTailleEcran() {
    if (!present("pdftoppm")) QSKIP("pdftoppm absent");
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("imprimantes installées");
    QFile modele(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3");
    QVERIFY(modele.open(QIODevice::ReadOnly));
    QByteArray texte = modele.readAll();
    const QByteArray couleur = "&1 COULEUR\r\n0\r\n";
    QVERIFY(texte.contains(couleur));
    texte.replace(couleur, "&1 COULEUR\r\n255\r\n");
    const QString nom = dossier_.filePath("points.kw3");
    QFile doc(nom);
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(texte);
    doc.close();
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes);
    auto rouges = [](const QImage& image) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          n += c.red() - std::max(c.green(), c.blue()) > 80;
        }
      return n;
    };
    // The red pixels of the printed page with markers of the size given
    // in the Options.
    auto mesure = [&](int taille, int& papier) {
      plusTard<TOptionsDlg>([taille](TOptionsDlg* d) {
        d->findChild<QSpinBox*>("DimPointSE")->setValue(taille);
        d->findChild<QPushButton*>("OKBtn")->click();
      });
      fenetre_->action("OptionsItem")->trigger();
      const QString pdf = dossier_.filePath(QString("points%1.pdf").arg(taille));
      int demandes = 0;
      QVERIFY(imprime(pdf, demandes, false));
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), 0);
      const QString png = dossier_.filePath(QString("page%1").arg(taille));
      QVERIFY(std::system(QString("pdftoppm -r 96 -png -f 1 -l 1 '%1' '%2'").arg(pdf, png).toLocal8Bit().constData()) == 0);
      const QStringList images = QDir(dossier_.path()).entryList({QString("page%1*.png").arg(taille)});
      QVERIFY(!images.isEmpty());
      const QImage image(dossier_.filePath(images.first()));
      papier = rouges(image);
      // The sheet's line, first on the page, in black after the red graph
      // of the printout before.
      int encre = -1, rouge = -1;
      for (int y = 0; y < image.height() && rouge < 0; ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          if (encre < 0 && c.value() < 128) encre = y;
          if (c.red() - std::max(c.green(), c.blue()) > 80) rouge = y;
        }
      QVERIFY(encre >= 0 && rouge > encre);
    };
    // The graph is rebuilt with the Options' other choices (grid...) at the
    // paint after a first printout: both measures after that one.
    int papier3 = 0, papier9 = 0;
    mesure(3, papier3);
    mesure(3, papier3);
    mesure(9, papier9);
    const int attendu = 7 * 4 * (9 - 3);
    const int papier = papier9 - papier3;
    QVERIFY2(papier * 2 > attendu && papier < attendu * 2, qPrintable(QString("%1 / %2").arg(papier).arg(attendu)));
  }

  // "Forcer impression monochrome" ticked in the Options: the screen keeps
  // its colours, the printout is black.
  void monochromeAuPapierSeulement() {
    if (!present("pdftoppm")) QSKIP("pdftoppm absent");
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("imprimantes installées");
    // A table of two curves, drawn in their colours.
    QFile t(dossier_.filePath("couleurs.csv"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("t;x;y\n0;1;5\n1;2;3\n2;4;1\n3;8;0\n");
    t.close();
    QVERIFY(fenetre_->commandes().LitFichier(dossier_.filePath("couleurs.csv").toStdString(), true));
    QCoreApplication::processEvents();
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    auto ecran = [g] {
      g->coeur().G(1).modif.set(gmOptions);
      g->vue(1).invalide();
      return pixelsColores(g->vue(1).grab().toImage());
    };
    const int avant = ecran();
    QVERIFY(avant > 20);
    plusTard([](QWidget* w) {
      auto* d = qobject_cast<TOptionsDlg*>(w);
      QVERIFY2(d, qPrintable(w->objectName() + " / " + w->windowTitle()));
      d->findChild<QCheckBox*>("ImpMonoCB")->setChecked(true);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    QAction* options = fenetre_->action("OptionsItem");
    QVERIFY(options && options->isEnabled());
    options->trigger();
    QCOMPARE(ecran(), avant);
    const QString pdf = dossier_.filePath("mono.pdf");
    int demandes = 0;
    QVERIFY(imprime(pdf, demandes, false));
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString png = dossier_.filePath("mono");
    QVERIFY(std::system(QString("pdftoppm -r 60 -png -f 1 -l 1 '%1' '%2'").arg(pdf, png).toLocal8Bit().constData()) == 0);
    QDir d(dossier_.path());
    const QStringList images = d.entryList({"mono*.png"});
    QVERIFY(!images.isEmpty());
    const QImage papier(d.filePath(images.first()));
    QVERIFY(!papier.isNull());
    QCOMPARE(pixelsColores(papier), 0);
  }
};

QTEST_MAIN(TestImpressionPrincipale)
#include "test_impressionprincipale.moc"
