// The formula tab's view (the page typeset offscreen), the universal
// constants dialog, the about box and the ephemerides window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "exports/constantes.h"
#include "exports/mathml.h"
#include "exports/ui/aproposdlg.h"
#include "exports/ui/constantesdlg.h"
#include "exports/ui/vueformules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

// Drives the export windows headlessly and checks what they compute, draw or save. Qt Test calls
// init before and cleanup after each test slot, so each one starts from a fresh core holding the
// quantity x and one page of three points. The formula tests push text through the values window's
// memo and MajBtnClick, then have the view typeset it and examine its blocks and drawing traces.
// The browser test swaps a global function for a recorder, and the constants test sends the user
// directory to a temporary folder.
class TestFenetresExports : public QObject {
  Q_OBJECT
  std::unique_ptr<TFValeurs> valeurs_;

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    valeurs_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = valeurs_.get();
    // The formulas typed in the tests refer to x, so it has to exist before any memo is taken in.
    grandeurs[AjouteExperimentale("x", Variable)]->fonct.genreC = g_experimentale;
    QVERIFY(NouvellePage());
    pages[1]->setNmes(3);
    ConstruitListes();
    pages[1]->AffecteVariableP(false);
  }
  void cleanup() {
    // The global pointer is cleared before the window it points to is destroyed, so it never
    // dangles while the destructor or RazCoeur runs.
    fenetresDocument.valeurs = nullptr;
    valeurs_.reset();
    RazCoeur();
  }

  void vueFormules() {
    valeurs_->setMemo({"y=2*x+3", "z=sqrt(x)/(1+x^2)", "w=PIECEWISE(x<1,1,2)"});
    valeurs_->MajBtnClick();
    TvueFormules v;
    v.resize(600, 400);
    v.show();
    v.AfficheMathML();
    QCOMPARE(QFileInfo(v.fichier()).fileName(), QString::fromStdString(NomPageMathML()));
    QVERIFY(QFile::exists(v.fichier()));
    // One title block, then one block for each of the three memo lines; the width loop below
    // therefore starts at 1.
    QCOMPARE(v.blocs().size(), std::size_t(4));
    QVERIFY(v.blocs()[0].titre);
    for (std::size_t i = 1; i < 4; ++i) QVERIFY(v.blocs()[i].boite.largeur > 20);
    const QImage image = v.grab().toImage();
    // Counts the dark pixels (grey below 100 out of 255) of the rendered widget: blocks that were
    // laid out but never painted would leave the count near zero.
    int sombres = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) sombres += qGray(image.pixel(x, y)) < 100;
    QVERIFY(sombres > 200);
  }

  // A bracketed base keeps its exponent: the 3 of (x+1)^3 is drawn raised
  // beside the bracket; PIECEWISE gives one row per test and the "else".
  void vueFormulesExposantEtMorceaux() {
    valeurs_->setMemo({"z=(x+1)^3", "w=PIECEWISE(x<0,0,x<0.5,1,2)"});
    valeurs_->MajBtnClick();
    TvueFormules v;
    v.resize(600, 400);
    v.show();
    v.AfficheMathML();
    const TblocFormule* z = nullptr;
    const TblocFormule* w = nullptr;
    for (const TblocFormule& b : v.blocs()) {
      if (b.titre) continue;
      // The PIECEWISE test comes first, so a table whose cells also contained an exponent would
      // still go to w and not to z.
      if (b.texte.find("PIECEWISE") != std::string::npos || b.texte.find("m:mtable") != std::string::npos) w = &b;
      else if (b.texte.find("m:msup") != std::string::npos) z = &b;
    }
    QVERIFY(z && w);
    // 1e9 means "not met yet": if no trace reads exactly "3", yTrois keeps it and the first check
    // fails. Ordinates grow downwards, so raised means a smaller y.
    double yBase = 1e9, yTrois = 1e9;
    for (const TtraceFormule& t : z->boite.traces) {
      if (t.genre != TtraceFormule::Tgenre::texte) continue;
      if (t.texte == "x") yBase = t.y;
      if (t.texte == "3") yTrois = t.y;
    }
    QVERIFY2(yTrois < 1e9, z->texte.c_str());
    QVERIFY2(yTrois < yBase, z->texte.c_str());
    int lignes = 0;
    for (std::size_t p = w->texte.find("<m:mtr>"); p != std::string::npos; p = w->texte.find("<m:mtr>", p + 1)) ++lignes;
    // x<0 gives 0, x<0.5 gives 1, otherwise 2: two tested rows and the final one, without an empty
    // cell for the missing last test.
    QCOMPARE(lignes, 3);
    QVERIFY(w->texte.find("<m:mtd></m:mtd>") == std::string::npos);
  }

  // The formulas as the tab draws them, read from left to right: bracket
  // strokes as "(" ")", a raised text after "^". Each operand keeps the
  // grouping of its definition: t-(x+1) is not read t-x+1.
  void vueFormulesParentheses() {
    valeurs_->setMemo({"a=x+1", "b=x+2", "c=x+3", "t=2*x", "u=t-(x+1)", "p=t-(x-1)", "q1=a-(b+c)",
                       "q2=a-(b-c)", "q3=-(x)^2", "q4=(a+b)^2", "q5=a^(b+c)", "q6=2*(x+1)", "q7=-(-x)",
                       "q8=a*(-b)", "q9=(a*b)^c", "q10=(-x)^3"});
    valeurs_->MajBtnClick();
    TvueFormules v;
    v.resize(600, 400);
    v.show();
    v.AfficheMathML();
    std::map<std::string, std::string> lu;
    for (const TblocFormule& b : v.blocs()) {
      if (b.titre) continue;
      std::vector<TtraceFormule> t = b.boite.traces;
      // Traces need not be stored in reading order, hence the sort on x, done on a copy. Being
      // stable, it keeps the stored order of traces with the same abscissa.
      std::stable_sort(t.begin(), t.end(), [](const TtraceFormule& g, const TtraceFormule& d) { return g.x < d.x; });
      std::string s;
      for (const TtraceFormule& e : t) {
        if (e.genre == TtraceFormule::Tgenre::parentheseG) s += "(";
        else if (e.genre == TtraceFormule::Tgenre::parentheseD) s += ")";
        else if (e.genre == TtraceFormule::Tgenre::texte) s += (e.taille < 19 ? "^" : "") + e.texte;
      }
      // Spaces go before the cut at the first "=", so the block of u is filed as lu["u"] =
      // "t-(x+1)".
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      lu[s.substr(0, s.find('='))] = s.substr(s.find('=') + 1);
    }
    // The "^" is put before each small text trace, not once per exponent: a^(b+c) has three of
    // them, b, + and c, and reads "a^b^+^c". The product sign is drawn as a middle dot.
    const std::pair<const char*, const char*> attendus[] = {
        {"u", "t-(x+1)"},  {"p", "t-(x-1)"},   {"q1", "a-(b+c)"},  {"q2", "a-(b-c)"},
        {"q4", "(a+b)^2"}, {"q5", "a^b^+^c"},  {"q6", "2\u00B7(x+1)"}, {"q7", "-(-x)"},
        {"q8", "a\u00B7(-b)"}, {"q9", "(a\u00B7b)^c"}, {"q10", "(-x)^3"}};
    // A formula that was not drawn gives an empty string here, which differs from the expected
    // text.
    for (const auto& [nom, texte] : attendus) QCOMPARE(QString::fromStdString(lu[nom]), QString::fromUtf8(texte));
    // -(x)^2 is the opposite of the square (the sign applies to the term).
    QCOMPARE(QString::fromStdString(lu["q3"]), QStringLiteral("-x^2"));
  }

  void ouvrirNavigateur() {
    std::vector<QUrl> ouvertes;
    auto avant = ouvreAdresseWeb;
    // Returning false plays a browser that cannot be opened, so one click checks both the address
    // asked for and the error message that follows.
    ouvreAdresseWeb = [&](const QUrl& u) {
      ouvertes.push_back(u);
      return false;
    };
    TvueFormules v;
    v.findChild<QPushButton*>("NavigateurBtn")->click();
    QCOMPARE(ouvertes.size(), std::size_t(1));
    QVERIFY(ouvertes[0].isLocalFile());
    TAboutBox a("https://exemple.test/site", "https://exemple.test/liste");
    // The build date with its French month name: "Version 0.1 du 16 décembre 2026".
    const QString version = a.findChild<QLabel*>("NumeroVersionLabel")->text();
    const QRegularExpressionMatch jour =
        QRegularExpression(QStringLiteral("^Version 0\\.1 du (\\d{1,2}) (\\S+) (\\d{4})$")).match(version);
    QVERIFY2(jour.hasMatch(), qPrintable(version));
    // The pattern accepts any word as the month; comparing it with the twelve French names rejects
    // an English one.
    QStringList moisFrancais;
    for (int m = 1; m <= 12; ++m) moisFrancais << QLocale(QLocale::French).monthName(m);
    QVERIFY2(moisFrancais.contains(jour.captured(2)), qPrintable(version));
    a.findChild<QPushButton*>("VersionBtn")->click();
    QCOMPARE(ouvertes.back().toString(), QString("https://exemple.test/site/miseajour2008.html"));
    // The message names the site as passed to the box, while the address opened adds the page name
    // to it.
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("Impossible d'accéder à https://exemple.test/site"));
    TEphemerForm e;
    QCOMPARE(e.windowTitle(), QString("Ephémérides IMCCE"));
    e.findChild<QPushButton*>("BitBtn1")->click();
    QCOMPARE(ouvertes.back().toString(), QString(adresseEphemerides));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string("Impossible d'accéder au Bureau des Longitudes"));
    // The recorder refers to the local vector ouvertes, so it must not stay installed once this
    // method has ended.
    ouvreAdresseWeb = avant;
  }

  void constantesEnregistrer() {
    const std::string base = JoinChemin(RepertoireTempPrive(), "constantes_dlg");
    std::filesystem::remove_all(base);
    // Set before ChargeConstantes, and the folder is emptied first: with no saved file there, the
    // table shows the 13 default constants, rows 0 to 12.
    RepertoireUtilisateur = base + "/";
    std::filesystem::create_directories(base);
    ChargeConstantes();
    TConstanteUnivDlg d;
    QCOMPARE(d.tableau()->item(0, 0)->text(), QString("g"));
    QCOMPARE(d.tableau()->item(12, 2)->text(), QString("ua=149597870700_m"));
    d.tableau()->item(1, 1)->setText("");  // a row with an empty cell is dropped
    QVERIFY(d.SaveBtnClick());
    std::vector<TconstanteUniv> lu;
    QVERIFY(LitFichierConstantes(FichierConstantesUtilisateur(), lu));
    // 13 rows less the blanked row 1 (G) leave 12, and c moves up from row 2 to row 1.
    QCOMPARE(lu.size(), std::size_t(12));
    QCOMPARE(lu[1].titre, std::string("c"));
    QCOMPARE(lu[1].valeur, std::string("c=299792458_m/s"));
    QCOMPARE(lu[1].hint, std::string("vitesse de la lumière dans le vide"));
    d.DefautBtnClick();
    QCOMPARE(constantesUniv.size(), std::size_t(13));
    QVERIFY(d.SaveBtnClick());
    QVERIFY(LitFichierConstantes(FichierConstantesUtilisateur(), lu));
    // lu still held the 12 rows of the first reading: 13, not 25, shows that reading replaces the
    // contents instead of adding to them.
    QCOMPARE(lu.size(), std::size_t(13));
    QCOMPARE(lu[1].titre, std::string("G"));
    std::filesystem::remove_all(base);
  }
};

// The widgets need the QApplication this macro creates. The moc file is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFenetresExports)
#include "test_fenetresexports.moc"
