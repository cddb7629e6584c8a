// The "Options" dialog offscreen: its seven tabs, the controls applied at
// once (derivative, modules, χ² and uncertainties), what OK writes in the
// user file, Cancel, and the main window's command.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <tuple>
#include <iterator>

#include "acquisition/ui/fenetrescartes.h"
#include "acquisition/ui/fenetreson.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/printdlg.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "graph/ui/vuegraphekor.h"
#include <QPainter>
#include "graphwindow/ui/panneaumodele.h"
#include "analysis/modeleglb.h"
#include "analysis/ui/eulerfenetre.h"
#include "analysis/ui/choixmodeleglbdlg.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "modelling/ui/choixmodeledlg.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include <QTableView>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include "docfiles/ui/pressepapierriche.h"
#include "cheminsessai.h"
#include "document/aide_unites.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "shell/reglages.h"
#include "shell/ui/dialogueoptions.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/aide_modale.h"

// The value at x of a pgfplots expression as the LaTeX export writes a
// model: numbers, x, pi, + - * / ^, brackets and the usual functions; NaN
// for anything else.
inline double valeurPgf(const std::string& e, double x) {
  std::size_t i = 0;
  bool faux = false;
  std::function<double()> somme, unaire, primaire;
  const auto blancs = [&] {
    while (i < e.size() && e[i] == ' ') ++i;
  };
  primaire = [&]() -> double {
    blancs();
    if (i < e.size() && e[i] == '(') {
      ++i;
      const double v = somme();
      blancs();
      if (i < e.size() && e[i] == ')') ++i; else faux = true;
      return v;
    }
    if (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '.')) {
      std::size_t n = 0;
      const double v = std::stod(e.substr(i), &n);
      i += n;
      return v;
    }
    std::size_t j = i;
    while (j < e.size() && std::isalnum(static_cast<unsigned char>(e[j]))) ++j;
    const std::string nom = e.substr(i, j - i);
    i = j;
    if (nom == "x") return x;
    if (nom == "pi") return M_PI;
    const std::map<std::string, double (*)(double)> fonctions = {
        {"exp", [](double v) { return std::exp(v); }},     {"ln", [](double v) { return std::log(v); }},
        {"sqrt", [](double v) { return std::sqrt(v); }},   {"log10", [](double v) { return std::log10(v); }},
        {"abs", [](double v) { return std::fabs(v); }},    {"deg", [](double v) { return v * 180 / M_PI; }},
        {"sin", [](double v) { return std::sin(v * M_PI / 180); }},
        {"cos", [](double v) { return std::cos(v * M_PI / 180); }}};
    const auto f = fonctions.find(nom);
    blancs();
    if (f == fonctions.end() || i >= e.size() || e[i] != '(') {
      faux = true;
      return NAN;
    }
    return f->second(primaire());
  };
  const auto puissance = [&]() -> double {
    const double b = primaire();
    blancs();
    if (i < e.size() && e[i] == '^') {
      ++i;
      return std::pow(b, unaire());
    }
    return b;
  };
  unaire = [&]() -> double {
    blancs();
    if (i < e.size() && (e[i] == '-' || e[i] == '+')) return e[i++] == '-' ? -unaire() : unaire();
    return puissance();
  };
  const auto produit = [&]() -> double {
    double v = unaire();
    for (blancs(); i < e.size() && (e[i] == '*' || e[i] == '/'); blancs()) v = e[i++] == '*' ? v * unaire() : v / unaire();
    return v;
  };
  somme = [&]() -> double {
    double v = produit();
    for (blancs(); i < e.size() && (e[i] == '+' || e[i] == '-'); blancs()) v = e[i++] == '+' ? v + produit() : v - produit();
    return v;
  };
  const double v = somme();
  return faux || i != e.size() ? NAN : v;
}

class TestDialogueOptions : public QObject {
  Q_OBJECT
private:
  // The main window's "Options", the dialog set by reglage then OK.
  static void options(TFKorvanelMain& f, std::function<void(TOptionsDlg&)> reglage) {
    bool vu = false;
    plusTard<TOptionsDlg>([&vu, reglage](TOptionsDlg* d) {
      vu = true;
      reglage(*d);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    f.action("OptionsItem")->trigger();
    QVERIFY(vu);
  }
  QTemporaryDir dossier_;
  std::string chemin(const char* nom) const { return dossier_.filePath(nom).toStdString(); }
  // The main window started on a small table t, y read from nom.
  void ouvreTableau(TFKorvanelMain& f, const char* nom) {
    QFile csv(QString::fromStdString(chemin(nom)));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("t;y\n0;1\n1;2\n2;5\n");
    csv.close();
    f.Demarre({});
    f.show();
    QVERIFY(f.commandes().LitFichier(chemin(nom), true));
  }
  // The main window started on three pages of y = 2x + 0.5 (with a small
  // alternating gap), and the page constants k = p and q = 3k + 0.5.
  void ouvreTroisPages(TFKorvanelMain& f) {
    QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£2 NOM VAR", "x", "y", "£2 UNITE VAR", "s", "m",
                  "£2 NOM CONST", "k", "q", "£2 UNITE CONST", "s", "m", "£0 GRAPHE VAR"};
    for (int p = 1; p <= 3; ++p) {
      l << "£1 PAGE COMMENT" << QString("page %1").arg(p) << "&6 VALEUR VAR";
      for (int i = 1; i <= 6; ++i) l << QString(" %1 %2 ").arg(i).arg(2 * i + 0.5 + (i % 2 ? 0.01 : -0.01));
      l << "&2 VALEUR CONST" << QString(" %1 ").arg(p) << QString(" %1 ").arg(3 * p + 0.5 + (p == 2 ? 0.01 : 0));
    }
    QFile doc(QString::fromStdString(chemin("virgule.kw3")));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(l.join("\r\n").toLatin1() + "\r\n");
    doc.close();
    f.Demarre({});
    f.resize(1200, 900);
    f.show();
    QVERIFY(f.commandes().LitFichier(chemin("virgule.kw3"), true));
  }
  // The main window started with "Prise en compte des préfixes d'unité"
  // set as asked in its Options, the .kw3 document of lines l opened, then
  // the parameters graph as its menu opens it, its panel shown (in p).
  void grapheParamAvecPrefixes(std::unique_ptr<TFKorvanelMain>& f, const QStringList& l, bool prefixes,
                               TfgrapheParam*& p) {
    QFile doc(QString::fromStdString(chemin("prefixes.kw3")));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(QByteArray("\xEF\xBB\xBF") + l.join("\r\n").toUtf8() + "\r\n");
    doc.close();
    f = std::make_unique<TFKorvanelMain>();
    f->Demarre({});
    f->resize(1200, 900);
    f->show();
    options(*f, [prefixes](TOptionsDlg& d) {
      auto* c = d.findChild<QCheckBox*>("UniteSICB");
      if (c->isChecked() != prefixes) c->click();
    });
    QCOMPARE(UniteSI, prefixes);
    QVERIFY(f->commandes().LitFichier(chemin("prefixes.kw3"), true));
    f->action("GrapheConstItem")->trigger();
    p = f->findChild<TfgrapheParam*>();
    QVERIFY(p);
    p->AffichePanelModele(true);
  }
  // Types texte into box m key by key (Return for a new line), over what
  // it held.
  static void tapeTexte(QWidget* m, const QString& texte) {
    m->setFocus();
    QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : texte) {
      if (c == '\n')
        QTest::keyClick(m, Qt::Key_Return);
      else
        QTest::sendKeyEvent(QTest::KeyAction::Click, m, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  template <class T>
  static T* enfant(QWidget* d, const char* nom) {
    auto* w = d->findChild<T*>(nom);
    if (!w) qWarning() << "absent:" << nom;
    return w;
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = chemin("Korvanel.ini");
    FichierIniGeneral = chemin("absent/Korvanel.ini");
    RepertoireTempSysteme = dossier_.path().toStdString() + "/";
    RepertoireTemp = RepertoireTempSysteme;
    LitMenusEtAcquisition();
    LitConfigUtilisateur();
  }
  void cleanup() { RazCoeur(); }

  void septOnglets() {
    TOptionsDlg d;
    QCOMPARE(d.windowTitle(), QString("Options"));
    const QStringList attendus = {"Calcul", "Affichage", "Répertoires", "Imprimante",
                                  "Acquisition", "Préférences", "Graphique"};
    QCOMPARE(d.onglets()->count(), attendus.size());
    for (int i = 0; i < attendus.size(); ++i) QCOMPARE(d.onglets()->tabText(i), attendus[i]);
    QCOMPARE(enfant<QListWidget>(&d, "MenuPermisCLB")->count(), 18);
    // The administrator's labels only with a machine-wide file.
    QVERIFY(enfant<QWidget>(&d, "GeneralLabel")->isHidden());
  }

  void deriveeAppliqueeDeSuite() {
    DegreDerivee = 2;
    NbreDerivee = 5;
    TOptionsDlg d;
    auto* nombre = enfant<QSpinBox>(&d, "NbreEdit");
    QCOMPARE(nombre->value(), 5);
    nombre->stepDown();  // parabolic: 5 is the least
    QCOMPARE(NbreDerivee, 5);
    enfant<QRadioButton>(&d, "DegreRG2")->click();  // cubic
    QCOMPARE(DegreDerivee, 3);
    QCOMPARE(NbreDerivee, 7);
    QCOMPARE(nombre->value(), 7);
    nombre->stepUp();
    QCOMPARE(NbreDerivee, 9);
    QVERIFY(d.logique().modifs.Derivee);
    // Cancel does not undo what was applied at once.
    d.reject();
    QCOMPARE(NbreDerivee, 9);
  }

  void modulesEtAnnuler() {
    TOptionsDlg d;
    enfant<QPushButton>(&d, "AucunBtn")->click();
    auto* liste = enfant<QListWidget>(&d, "MenuPermisCLB");
    QCOMPARE(liste->item(0)->checkState(), Qt::Unchecked);
    d.reject();
    QVERIFY(!ModulePermis(moduleFourier));
    TOptionsDlg e;
    enfant<QPushButton>(&e, "PhysiqueBtn")->click();
    QCOMPARE(reglages.MenuPermis, 0x7FFFFFFFu & ~(1u << 12));
    QCOMPARE(enfant<QListWidget>(&e, "MenuPermisCLB")->item(12)->checkState(), Qt::Unchecked);
    enfant<QListWidget>(&e, "MenuPermisCLB")->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!ModulePermis(moduleStatistique));
    QVERIFY(e.logique().modifs.Preferences);
  }

  void chi2EtIncertitudesEnsemble() {
    TOptionsDlg d;
    auto* chi2 = enfant<QCheckBox>(&d, "UseChi2CB");
    auto* trace = enfant<QCheckBox>(&d, "IncertitudeCB");
    chi2->setChecked(true);
    QVERIFY(trace->isChecked());
    trace->setChecked(false);
    QVERIFY(!chi2->isChecked());
  }

  void okEcritLeFichier() {
    TOptionsDlg d;
    enfant<QCheckBox>(&d, "LevenbergCB")->setChecked(true);
    enfant<QCheckBox>(&d, "PermuteCB")->setChecked(false);
    enfant<QSpinBox>(&d, "ChiffresSignifSE")->setValue(6);
    enfant<QRadioButton>(&d, "FenetreRG3")->setChecked(true);
    enfant<QCheckBox>(&d, "AjustageAutoLinCB")->setChecked(false);
    enfant<QPushButton>(&d, "OKBtn")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(AjustementLevenberg);
    QCOMPARE(DispositionFenetres, 3);
    // The modelling options' check box reads the same setting.
    QVERIFY(!AjustageAutoLin);
    TiniMemoire ini;
    QVERIFY(ini.Charge(FichierIniUtilisateur));
    QCOMPARE(ini.ReadString("Korvanel", "Levenberg", ""), std::string("1"));
    QCOMPARE(ini.ReadString("Korvanel", "Permute", ""), std::string("0"));
    QCOMPARE(ini.ReadString("Korvanel", "AjusteAutoLin", ""), std::string("0"));
    QCOMPARE(ini.ReadString("Format", "Chiffres", ""), std::string("6"));
    QCOMPARE(ini.ReadString("FENETRE", "Disposition", ""), std::string("3"));
    QCOMPARE(ini.ReadString("Color", "FondReticule", ""), std::string("-16777192"));
  }

  void commandeDeLaFenetrePrincipale() {
    TFKorvanelMain f;
    f.Demarre({});
    QAction* options = f.action("OptionsItem");
    QVERIFY(options->isEnabled());
    plusTard<TOptionsDlg>([](TOptionsDlg* d) {
      QCOMPARE(d->onglets()->currentIndex(), 0);
      d->findChild<QCheckBox*>("LevenbergCB")->setChecked(true);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    options->trigger();
    QVERIFY(AjustementLevenberg);
    QVERIFY(reglages.modifConfig);
  }

  // The number of significant digits changed in "Options": every quantity
  // shown in the default format takes it, the first and the last included;
  // one in a fixed format keeps its own, wherever it stands.
  void chiffresSignificatifsDesGrandeurs_data() {
    QTest::addColumn<QString>("fixe");
    QTest::newRow("la dernière en format fixe") << "y";
    QTest::newRow("la première en format fixe") << "t";
  }
  void chiffresSignificatifsDesGrandeurs() {
    QFETCH(QString, fixe);
    TFKorvanelMain f;
    ouvreTableau(f, "chiffres.csv");
    Tgrandeur& g = *grandeurs[IndexNom(fixe.toStdString())];
    g.FormatU = fFixed;
    g.PrecisionU = 3;
    const int nouvelle = precision == 9 ? 8 : 9;
    options(f, [nouvelle](TOptionsDlg& d) { d.findChild<QSpinBox*>("ChiffresSignifSE")->setValue(nouvelle); });
    QCOMPARE(precision, nouvelle);
    QVERIFY(NbreGrandeurs >= 2);
    for (int i = 0; i < NbreGrandeurs; ++i) {
      if (!grandeurs[i]) continue;
      const Tgrandeur& q = *grandeurs[i];
      if (&q == &g) {
        QCOMPARE(q.PrecisionU, 3);
      } else {
        QCOMPARE(q.FormatU, fDefaut);
        QCOMPARE(q.PrecisionU, nouvelle);
      }
    }
  }

  // "Tracé de grille par défaut" unticked and "Axes passant par zéro"
  // ticked: a table opened then, and one opened after a fresh start that
  // reads the options back, is drawn without grid, its axes through zero.
  void grilleEtZeroParDefaut() {
    QFile csv(QString::fromStdString(chemin("table.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("t;y\n0;1\n1;2\n2;5\n3;7\n");
    csv.close();
    for (int tour = 0; tour < 2; ++tour) {
      if (tour == 1) {
        RazCoeur();
        init();
      }
      auto f = std::make_unique<TFKorvanelMain>();
      f->Demarre({});
      f->show();
      if (tour == 0)
        options(*f, [](TOptionsDlg& d) {
          auto* grille = d.findChild<QCheckBox*>("GrilleCB");
          auto* zero = d.findChild<QCheckBox*>("GraduationZeroCB");
          QVERIFY(grille->isChecked() && !zero->isChecked());
          grille->click();
          zero->click();
        });
      QVERIFY(f->commandes().LitFichier(chemin("table.csv"), true));
      QCoreApplication::processEvents();
      auto* g = f->findChild<TFgrapheVariab*>();
      QVERIFY(g);
      g->vue(1).repaint();
      QVERIFY2(!g->coeur().G(1).OptionGraphe.test(OgQuadrillage), tour ? "relu" : "réglé");
      QVERIFY2(g->coeur().G(1).OptionGraphe.test(OgZeroGradue), tour ? "relu" : "réglé");
      ModifFichier = false;
    }
  }

  // A drawing choice of the Options (the size of the points) on a fitted
  // document: the fit stays, its curve drawn and its results kept.
  void optionsDeTraceGardentLeModele() {
    const QString nom = QString::fromStdString(chemin("modeleajuste.kw3"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3", nom));
    auto f = std::make_unique<TFKorvanelMain>();
    f->Demarre({});
    f->show();
    QVERIFY(f->commandes().LitFichier(nom.toStdString(), true));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes && pages[1]->ModeleCalcule);
    auto* g = f->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    const std::vector<std::string> resultats = pages[1]->TexteResultatModele;
    QVERIFY(!resultats.empty());
    options(*f, [](TOptionsDlg& d) { d.findChild<QSpinBox*>("DimPointSE")->setValue(6); });
    QCOMPARE(TaillePoint, 6);
    g->vue(1).repaint();
    QCoreApplication::processEvents();
    QVERIFY(g->coeur().modelisation.etatModele.test(ModeleConstruit));
    QVERIFY(pages[1]->ModeleCalcule);
    QCOMPARE(pages[1]->TexteResultatModele, resultats);
    ModifFichier = false;
  }

  // "MathPlayer" unticked: the data window's tab goes; ticked, it comes back.
  void ongletMathPlayer() {
    TFKorvanelMain f;
    f.Demarre({});
    f.show();
    f.GrandeursOpen(true);
    QVERIFY(FValeurs);
    QTabWidget* t = FValeurs->feuillets();
    int onglet = -1;
    for (int i = 0; i < t->count(); ++i)
      if (t->tabText(i) == "MathPlayer") onglet = i;
    QVERIFY(onglet >= 0);
    QVERIFY(t->isTabVisible(onglet));
    for (const bool coche : {false, true}) {
      options(f, [coche](TOptionsDlg& d) {
        auto* mp = d.findChild<QCheckBox*>("UseMPCB");
        QCOMPARE(mp->isChecked(), !coche);
        mp->click();
      });
      QCOMPARE(t->isTabVisible(onglet), coche);
    }
  }

  // The tab's "Désactiver MathPlayer": the expressions come forward and the
  // tab goes, until the menus are brought up to date or the window is
  // activated again; the option stays as it was.
  void desactiverMathPlayer() {
    TFKorvanelMain f;
    ouvreTableau(f, "mp.csv");
    f.GrandeursOpen(true);
    QVERIFY(FValeurs);
    QTabWidget* t = FValeurs->feuillets();
    auto* formules = t->findChild<QWidget*>("MathPlayerSheet");
    QVERIFY(formules);
    const int onglet = t->indexOf(formules);
    for (const bool parActivation : {false, true}) {
      t->setCurrentIndex(onglet);
      auto* bouton = formules->findChild<QPushButton*>("DesactiveBtn");
      QVERIFY(bouton);
      QCOMPARE(bouton->text(), QStringLiteral("Désactiver MathPlayer"));
      QTest::mouseClick(bouton, Qt::LeftButton);
      QCOMPARE(t->currentWidget()->objectName(), QStringLiteral("ExpSheet"));
      QVERIFY(!t->isTabVisible(onglet));
      QVERIFY(reglages.UseMathPlayer);
      if (parActivation) {
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(FValeurs, &activation);
      } else {
        f.RelaisMaj(MajMenus, 0);
      }
      QVERIFY(t->isTabVisible(onglet));
    }
    ModifFichier = false;
  }

  // "Format de la copie des graphes": its first choice, named for what it
  // writes, puts the graph's vector drawing (SVG) beside its PNG picture;
  // "Png" the picture alone.
  void copieDesGraphesVectorielle() {
    TFKorvanelMain f;
    ouvreTableau(f, "copie.csv");
    for (const auto& [choix, vectoriel] : {std::pair{0, true}, std::pair{3, false}}) {
      options(f, [choix = choix](TOptionsDlg& d) {
        auto* r = d.findChild<QRadioButton*>(QStringLiteral("grapheClipRG%1").arg(choix));
        QVERIFY(r);
        if (choix == 0) QCOMPARE(r->text(), QStringLiteral("SVG (vectoriel)"));
        r->click();
      });
      f.GrapheOpen();
      TFgrapheVariab* g = nullptr;
      for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<TFgrapheVariab*>(w)) g = v;
      QVERIFY(g);
      g->vue(1).repaint();
      QGuiApplication::clipboard()->clear();
      g->CopierItemClick();
      const QMimeData* d = QGuiApplication::clipboard()->mimeData();
      QVERIFY(d);
      QVERIFY(d->data(QStringLiteral("image/png")).startsWith("\x89PNG"));
      QCOMPARE(d->data(QStringLiteral("image/svg+xml")).contains("<svg"), vectoriel);
    }
    ModifFichier = false;
  }

  // "Nombre maximal de copies": 1 leaves no choice in the print dialog,
  // 3 offers 1 to 3; the dialog's printer set-up button.
  void nombreMaximalDeCopies() {
    TFKorvanelMain f;
    ouvreTableau(f, "copies.csv");
    for (const int n : {1, 3}) {
      options(f, [n](TOptionsDlg& d) { d.findChild<QSpinBox*>("MaxCopiesSE")->setValue(n); });
      bool vu = false;
      plusTard<TPrintDlg>([&vu, n](TPrintDlg* d) {
        vu = true;
        auto* copies = d->findChild<QSpinBox*>("CopiesSE");
        QCOMPARE(copies->isVisible(), n > 1);
        QCOMPARE(copies->maximum(), n);
        // Its button of the printer set-up.
        bool reglage = false;
        plusTard<QPrintDialog>([&reglage](QPrintDialog* q) {
          reglage = true;
          q->reject();
        });
        d->findChild<QPushButton*>("PrinterBtn")->click();
        QVERIFY(reglage);
        d->reject();
      });
      QVERIFY(f.action("FilePrintItem")->isEnabled());
      f.action("FilePrintItem")->trigger();
      QVERIFY(vu);
    }
    ModifFichier = false;
  }

  // The oscilloscope board window and the sound window, opened from the
  // menu, changed and closed, write their settings into the user file and
  // show them after a fresh start, "Sauver la config. de l'acquisition"
  // ticked or not (the option only marks a new document's acquisition
  // settings).
  void sauverConfigAcquisition() {
    auto contenu = [] {
      QFile f(QString::fromStdString(FichierIniUtilisateur));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The sound window's open dialog: the filter it starts on, then the
    // one chosen (none for -1) before Cancel.
    auto filtreOuverture = [](TWaveForm& son, int choix) {
      QString vu;
      plusTard<QFileDialog>([&vu, choix](QFileDialog* d) {
        vu = d->selectedNameFilter();
        if (choix >= 0) d->selectNameFilter(d->nameFilters().value(choix));
        d->reject();
      });
      son.findChild<QToolButton*>("OpenFileBtn")->click();
      return vu;
    };
    for (const bool coche : {false, true}) {
      RazCoeur();
      QFile::remove(QString::fromStdString(chemin("Korvanel.ini")));
      init();
      {
        TiniMemoire ini;
        ini.ChargeTexte("[WAV]\nfilterIndex=2\n");
        QVERIFY(ini.Ecrit(FichierIniUtilisateur));
      }
      auto f = std::make_unique<TFKorvanelMain>();
      f->Demarre({});
      f->show();
      options(*f, [coche](TOptionsDlg& d) {
        auto* c = d.findChild<QCheckBox*>("SaveCfgAcqCB");
        QVERIFY(c->isChecked());
        if (!coche) c->click();
      });
      const QByteArray avant = contenu();
      f->action("OscilloArduinoItem")->trigger();
      auto* carte = f->findChild<TArduinoOscilloForm*>();
      QVERIFY(carte && carte->isVisible());
      QCOMPARE(carte->findChild<QSlider*>("TriggerTB")->value(), 512);
      carte->findChild<QSlider*>("TriggerTB")->setValue(600);
      carte->action("ExitBtn")->trigger();
      QVERIFY(!carte->isVisible());
      f->action("SonItem")->trigger();
      auto* son = f->findChild<TWaveForm*>();
      QVERIFY(son && son->isVisible());
      QCOMPARE(filtreOuverture(*son, 2), QString("Fichier MP3 (*.mp3)"));  // then "Fichier AAC" chosen
      QVERIFY(son->close());
      ModifFichier = false;
      f.reset();  // the program quits
      QVERIFY(contenu() != avant);
      // A fresh start.
      RazCoeur();
      init();
      f = std::make_unique<TFKorvanelMain>();
      f->Demarre({});
      f->show();
      f->action("OscilloArduinoItem")->trigger();
      carte = f->findChild<TArduinoOscilloForm*>();
      QVERIFY(carte);
      QCOMPARE(carte->findChild<QSlider*>("TriggerTB")->value(), 600);
      f->action("SonItem")->trigger();
      son = f->findChild<TWaveForm*>();
      QVERIFY(son);
      QCOMPARE(filtreOuverture(*son, -1), QString("Fichier AAC (*.aac)"));
      ModifFichier = false;
    }
  }

  // "Séparateur décimal" chosen in the Options, from a system using the
  // other one: the grid, the axes' labels, the fit's results and a copy of
  // the table use it; the sheet shows its formulas in that form and takes
  // a number typed so; the choice is read back at the next start.
  void separateurDecimalChoisi_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("attendu");
    QTest::newRow("virgule sur un système au point") << int('.') << 2 << int(',');
    QTest::newRow("point sur un système à la virgule") << int(',') << 1 << int('.');
  }
  void separateurDecimalChoisi() {
    QFETCH(int, systeme);
    QFETCH(int, item);
    QFETCH(int, attendu);
    const char sep = char(attendu), autre = sep == ',' ? '.' : ',';
    // Under sep: a digit, sep, a digit somewhere, and never the other mark
    // between two digits.
    const auto sousSep = [sep, autre](const QString& t) {
      const QRegularExpression avec(QString("\\d\\%1\\d").arg(sep)), sans(QString("\\d\\%1\\d").arg(autre));
      return t.contains(avec) && !t.contains(sans);
    };
    TfaitsLocale faits;
    faits.separateurDecimal = char(systeme);
    AppliqueReglagesRegionaux(faits);
    QCOMPARE(separateurDecimal, char(systeme));
    QFile csv(QString::fromStdString(chemin("mesures.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("t;y\n0;0.125\n1;0.25\n2;0.375\n3;0.55\n");
    csv.close();
    auto f = std::make_unique<TFKorvanelMain>();
    f->Demarre({});
    f->show();
    QVERIFY(f->commandes().LitFichier(chemin("mesures.csv"), true));
    QVERIFY(FValeurs);
    FValeurs->setMemo({"z=y*1.5+if(y>0.2,1,0.5)"});
    FValeurs->MajBtnClick();
    auto* g = f->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    g->AffichePanelModele(true);
    g->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    g->AjusteBtnClick();
    QTRY_VERIFY(pages[pageCourante]->ModeleCalcule);

    options(*f, [item](TOptionsDlg& d) {
      auto* r = d.findChild<QRadioButton*>(QString("SeparateurRG%1").arg(item));
      QVERIFY(r);
      r->click();
    });
    QCOMPARE(separateurDecimal, sep);
    QCoreApplication::processEvents();
    // The grid.
    FValeurs->ActiveOnglet(Tonglet::tableau);
    FValeurs->TraceGridVariab();
    QAbstractItemModel* m = FValeurs->grilleVariab()->model();
    QString grille;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) grille += m->index(r, c).data().toString() + " ";
    QVERIFY2(sousSep(grille), qPrintable(grille));
    // The sheet, as shown.
    const QString feuille = FValeurs->memo()->toPlainText();
    QCOMPARE(feuille, sep == ',' ? QString("z=y*1,5+if(y>0,2;1;0,5)") : QString("z=y*1.5+if(y>0.2,1,0.5)"));
    // The axes' labels, as the graph view draws them.
    struct TsurfaceNotee : TsurfacePainter {
      using TsurfacePainter::TsurfacePainter;
      QString textes;
      void EcritTexte(int x, int y, std::string_view t) override {
        textes += QString::fromUtf8(t.data(), qsizetype(t.size())) + " ";
        TsurfacePainter::EcritTexte(x, y, t);
      }
    };
    {
      QImage image(640, 480, QImage::Format_RGB32);
      QPainter p(&image);
      TsurfaceNotee surface(p);
      TgrapheVariab& c = g->coeur();
      QVERIFY(c.PreparePeinture(1));
      TgrapheKor& graphe = c.G(1);
      InstalleSurface(graphe, surface, image.size());
      c.AvantDessin(1);
      DessineGraphe(graphe);
      graphe.resetEchelle();
      graphe.canvas = nullptr;
      QVERIFY2(sousSep(surface.textes), qPrintable(surface.textes));
    }
    // The fit's results.
    QTRY_VERIFY2(sousSep(g->panneau().memoResultat()->toPlainText()),
                 qPrintable(g->panneau().memoResultat()->toPlainText()));
    // A copy of the table, by its "Copier".
    InstallePressePapierRiche();
    FValeurs->ActiveOnglet(Tonglet::tableau);
    QApplication::clipboard()->clear();
    auto* copier = FValeurs->findChild<QAction*>("CopyGridBtn");
    QVERIFY(copier);
    copier->trigger();
    QVERIFY2(sousSep(QApplication::clipboard()->text()), qPrintable(QApplication::clipboard()->text()));
    // A formula typed in that form.
    FValeurs->ActiveOnglet(Tonglet::expressions);
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    FValeurs->memo()->setPlainText(feuille + QString("\nw=0") + QChar(sep) + "5*y");
    FValeurs->MajBtnClick();
    QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == erreurs,
             journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
    const int w = IndexNom("w"), z = IndexNom("z");
    QVERIFY(w < NbreGrandeurs && z < NbreGrandeurs);
    QCOMPARE(pages[1]->ValeurVar[std::size_t(w)][1], 0.125);
    QCOMPARE(pages[1]->ValeurVar[std::size_t(z)][0], 0.125 * 1.5 + 0.5);
    QCOMPARE(FValeurs->Memo(), (std::vector<std::string>{"z=y*1.5+if(y>0.2,1,0.5)", "w=0.5*y"}));
    ModifFichier = false;
    f.reset();
    // The next start reads the choice back from the user's file.
    RazCoeur();
    init();
    AppliqueReglagesRegionaux(faits);
    QCOMPARE(separateurDecimal, sep);
    QCOMPARE(choixSeparateurDecimal, item);
  }

  // Under the decimal comma chosen in the Options, every box where a
  // formula is typed reads it so and shows it so: the variables graph's
  // model box and its model dialog, the parameters graph's model box and
  // the Euler window's. A line typed with "0,5" and ";" between two
  // arguments is fitted or computed without error, the document keeps it
  // with the point, and the box shows it with the point once the point is
  // chosen again.
  void formulesSousLaVirgule_data() {
    QTest::addColumn<int>("boite");
    QTest::newRow("graphe des variables") << 0;
    QTest::newRow("dialogue des modèles") << 1;
    QTest::newRow("graphe des paramètres") << 2;
    QTest::newRow("fenêtre Euler") << 3;
  }
  void formulesSousLaVirgule() {
    QFETCH(int, boite);
    auto f = std::make_unique<TFKorvanelMain>();
    ouvreTroisPages(*f);
    QCOMPARE(NbrePages, 3);
    const auto choisit = [&f](int item) {
      options(*f, [item](TOptionsDlg& d) { d.findChild<QRadioButton*>(QString("SeparateurRG%1").arg(item))->click(); });
    };
    choisit(2);
    QCOMPARE(separateurDecimal, ',');
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    auto* g = f->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QPlainTextEdit* memo = nullptr;
    QString tapee, gardee;
    std::function<std::vector<std::string>()> lignes;
    const auto tape = [](QPlainTextEdit* m, const QString& t) {
      m->setFocus();
      m->selectAll();
      QTest::keyClicks(m, t);
    };
    switch (boite) {
      case 0:
      case 1: {
        tapee = "y=a*x+if(x>0;0,5;0)";
        gardee = "y=a*x+if(x>0,0.5,0)";
        g->AffichePanelModele(true);
        memo = g->panneau().memoModele();
        if (boite == 0) {
          tape(memo, tapee);
        } else {
          bool vu = false;
          plusTard<TChoixModeleDlg>([&vu, tapee](TChoixModeleDlg* d) {
            vu = true;
            d->PageControl->setCurrentIndex(0);
            d->yEdit->setFocus();
            d->yEdit->selectAll();
            QTest::keyClicks(d->yEdit, tapee);
            d->NouveauBtn->click();
            // Refused, the dialog stays up on the faulty part.
            if (d->isVisible()) d->reject();
          });
          g->findChild<QAction*>("ModeleGrAutres")->trigger();
          QVERIFY(vu);
        }
        g->AjusteBtnClick();
        QTRY_VERIFY2(pages[pageCourante]->ModeleCalcule,
                     qPrintable(memo->toPlainText() + " | " +
                                QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur))));
        QVERIFY2(std::fabs(pages[pageCourante]->ValeurParam[ParamNormal][1] - 2) < 0.01,
                 qPrintable(QString::number(pages[pageCourante]->ValeurParam[ParamNormal][1])));
        lignes = [g] { return g->coeur().modelisation.lignesModele; };
        break;
      }
      case 2: {
        tapee = "q(k)=c*k+if(k>0;0,5;0)";
        gardee = "q(k)=c*k+if(k>0,0.5,0)";
        f->action("GrapheConstItem")->trigger();
        QCoreApplication::processEvents();
        auto* p = f->findChild<TfgrapheParam*>();
        QVERIFY(p);
        p->AffichePanelModele(true);
        memo = p->MemoModele;
        tape(memo, tapee);
        QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
        QTRY_VERIFY(ParamAjustesGlb);
        QVERIFY2(std::fabs(parametreGlb(1)->valeurCourante - 3) < 0.01,
                 qPrintable(QString::number(parametreGlb(1)->valeurCourante)));
        lignes = [p] { return p->coeur().modelisation.lignesModele; };
        break;
      }
      default: {
        tapee = QString::fromUtf8("x[i]=x[i-1]+Δx\ny[i]=y[i-1]+if(a>0;a;0,5)*Δx");
        gardee = QString::fromUtf8("y[i]=y[i-1]+if(a>0,a,0.5)*Δx");
        f->action("GrapheEulerBtn")->trigger();
        QCoreApplication::processEvents();
        auto* e = f->findChild<TFgrapheEuler*>();
        QVERIFY(e);
        memo = e->memoModele();
        memo->setFocus();
        memo->selectAll();
        for (const QChar c : tapee) {
          if (c == '\n')
            QTest::keyClick(memo, Qt::Key_Return);
          else
            QTest::sendKeyEvent(QTest::KeyAction::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::mouseClick(e->majBtn(), Qt::LeftButton);
        e->traiteMessages();
        QVERIFY(e->coeur().etatModele.test(ModeleDefini));
        QTRY_VERIFY(e->coeur().calcule());
        QCOMPARE(e->coeur().nomParam(1), std::string("a"));
        lignes = [e] { return e->coeur().memo; };
        break;
      }
    }
    QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == erreurs,
             journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
    const std::string ligne = gardee.toStdString();
    const auto v = lignes();
    QVERIFY2(std::find(v.begin(), v.end(), ligne) != v.end(), qPrintable(QString::fromStdString(v.empty() ? "" : v.back())));
    QVERIFY2(memo->toPlainText().contains(tapee.section('\n', -1)), qPrintable(memo->toPlainText()));
    // The document keeps the point.
    QVERIFY(f->commandes().SauveSous(chemin("virgule-sauve.kw3"), 1));
    QFile sauve(QString::fromStdString(chemin("virgule-sauve.kw3")));
    QVERIFY(sauve.open(QIODevice::ReadOnly));
    const std::string octets = sauve.readAll().toStdString();
    QVERIFY2(octets.find(Utf8VersCodePage(ligne, std::string::npos)) != std::string::npos, octets.c_str());
    // The point again: the box shows the document's form.
    choisit(1);
    QCOMPARE(separateurDecimal, '.');
    QVERIFY2(memo->toPlainText().contains(gardee), qPrintable(memo->toPlainText()));
    const auto w = lignes();
    QVERIFY(std::find(w.begin(), w.end(), ligne) != w.end());
    choisit(0);
    ModifFichier = false;
    f.reset();
  }

  // A decimal comma typed on the third line of any formula box: under the
  // comma chosen in the Options the box takes it; under the point it is
  // refused by one message that names the line and the place of the
  // setting as the Options dialog shows it (its tab and its group).
  void virguleRefuseeDitOuChoisir_data() {
    QTest::addColumn<int>("boite");
    QTest::addColumn<int>("choix");
    const char* boites[] = {"feuille de calcul", "graphe des variables", "graphe des paramètres", "fenêtre Euler"};
    for (int b = 0; b < 4; ++b)
      for (const int choix : {separateurPoint, separateurVirgule})
        QTest::newRow(qPrintable(QString::fromUtf8(boites[b]) + (choix == separateurPoint ? " / point" : " / virgule")))
            << b << choix;
  }
  void virguleRefuseeDitOuChoisir() {
    QFETCH(int, boite);
    QFETCH(int, choix);
    auto f = std::make_unique<TFKorvanelMain>();
    ouvreTroisPages(*f);
    QString onglet, groupe;
    options(*f, [&onglet, &groupe, choix](TOptionsDlg& d) {
      auto* bouton = d.findChild<QRadioButton*>(QString("SeparateurRG%1").arg(choix));
      bouton->click();
      for (QWidget* w = bouton; w; w = w->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(w)) groupe = g->title();
      for (int i = 0; i < d.onglets()->count(); ++i)
        if (d.onglets()->widget(i)->isAncestorOf(bouton)) onglet = d.onglets()->tabText(i);
    });
    QVERIFY(!onglet.isEmpty() && !groupe.isEmpty());
    QCOMPARE(separateurDecimal, choix == separateurPoint ? '.' : ',');
    const auto tape = tapeTexte;
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    std::function<bool()> pris;
    auto* g = f->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    switch (boite) {
      case 0:
        QVERIFY(FValeurs);
        tape(FValeurs->memo(), QString::fromUtf8("' énergie cinétique\nv=2*x\nEc=0,5*k*v^2"));
        FValeurs->findChild<QAction*>("MajBtn")->trigger();
        pris = [] { return IndexNom("Ec") < NbreGrandeurs; };
        break;
      case 1:
        g->AffichePanelModele(true);
        tape(g->panneau().memoModele(), QString::fromUtf8("' droite décalée\n' de 0,5 m\ny=a*x+0,5"));
        g->AjusteBtnClick();
        pris = [] { return pages[pageCourante]->ModeleCalcule; };
        break;
      case 2: {
        f->action("GrapheConstItem")->trigger();
        auto* p = f->findChild<TfgrapheParam*>();
        QVERIFY(p);
        p->AffichePanelModele(true);
        tape(p->MemoModele, QString::fromUtf8("' droite décalée\n' de 0,5 m\nq(k)=c*k+0,5"));
        QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
        pris = [] { return ParamAjustesGlb; };
        break;
      }
      default: {
        f->action("GrapheEulerBtn")->trigger();
        auto* e = f->findChild<TFgrapheEuler*>();
        QVERIFY(e);
        tape(e->memoModele(), QString::fromUtf8("x[i]=x[i-1]+Δx\n' pas de 0,5\ny[i]=y[i-1]+a*0,5*Δx"));
        QTest::mouseClick(e->majBtn(), Qt::LeftButton);
        e->traiteMessages();
        pris = [e] { return e->coeur().calcule(); };
        break;
      }
    }
    if (choix == separateurVirgule) {
      QTRY_VERIFY2(pris(), journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
      QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == erreurs,
               journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
    } else {
      QTRY_COMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
      QVERIFY(!pris());
      const QString message = QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur));
      for (const QString& mot : {QString("Ligne 3 : "), QString("virgule"), QString("Options"), onglet, groupe})
        QVERIFY2(message.contains(mot), qPrintable(mot + " | " + message));
    }
    options(*f, [](TOptionsDlg& d) { d.findChild<QRadioButton*>("SeparateurRG0")->click(); });
    ModifFichier = false;
    f.reset();
  }

  // A value and its unit read together are right under both settings of
  // "Prise en compte des préfixes d'unité", set in the Options: the
  // parameters graph's C in tau = C·R over page parameters R in kΩ
  // (2.2 µF), and what the sheet computes (F2) from t in ms, V in mL and C.
  void unitesJustesSousLesDeuxReglages_data() {
    QTest::addColumn<bool>("prefixes");
    QTest::newRow("préfixes non pris en compte") << false;
    QTest::newRow("préfixes pris en compte") << true;
  }
  void unitesJustesSousLesDeuxReglages() {
    QFETCH(bool, prefixes);
    const double Rs[] = {1, 2.2, 4.7, 10, 22};
    const double C = 2.2e-6;
    QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£2 NOM VAR", "t", "V", "£2 UNITE VAR", "ms", "mL",
                  "£2 NOM CONST", "R", "tau", "£2 UNITE CONST", QString::fromUtf8("k\u03A9"), "s", "£0 GRAPHE VAR"};
    for (int p = 0; p < 5; ++p) {
      l << "£1 PAGE COMMENT" << QString("page %1").arg(p + 1) << "&4 VALEUR VAR";
      for (int i = 1; i <= 4; ++i) l << QString(" %1 %2 ").arg(10 * i).arg(1.5 * i + p);
      l << "&2 VALEUR CONST" << QString(" %1 ").arg(Rs[p]) << QString(" %1 ").arg(C * Rs[p] * 1e3, 0, 'g', 17);
    }
    std::unique_ptr<TFKorvanelMain> f;
    TfgrapheParam* p = nullptr;
    grapheParamAvecPrefixes(f, l, prefixes, p);
    if (QTest::currentTestFailed()) return;
    tapeTexte(p->MemoModele, "tau(R)=C*R");
    QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
    QTRY_VERIFY(ParamAjustesGlb);
    {
      const Tgrandeur* c = parametreGlb(1);
      const UniteLue u = litUniteSI(c->nomUnite());
      QVERIFY2(u.lue && u.dimension == (DimensionsSI{-2, -1, 4, 2}), c->nomUnite().c_str());
      QVERIFY2(std::fabs(c->valeurCourante * u.facteur - C) < 1e-9 * C,
               qPrintable(QString::number(c->valeurCourante) + " " + QString::fromStdString(c->nomUnite())));
    }
    // The sheet, compiled as F2 does.
    QVERIFY(FValeurs);
    tapeTexte(FValeurs->memo(), "V2=V+0.5\nVd=2*V\nq=V/t\nRc=tau/C\nVi=INTG(V,t)");
    FValeurs->findChild<QAction*>("MajBtn")->trigger();
    QTRY_VERIFY(IndexNom("Vi") < NbreGrandeurs);
    const auto si = [](const char* nom, double v) { return v * litUniteSI(grandeurs[IndexNom(nom)]->nomUnite()).facteur; };
    for (int page = 1; page <= 5; ++page) {
      const Tpage* pg = pages[page];
      const auto val = [pg](const char* nom, int r) {
        const Tgrandeur* g = grandeurs[IndexNom(nom)];
        return g->genreG == Variable ? pg->ValeurVar[IndexNom(nom)][r] : pg->ValeurConst[IndexNom(nom)];
      };
      double integrale = 0;
      for (int r = 0; r < 4; ++r) {
        const double t = 10e-3 * (r + 1), V = (1.5 * (r + 1) + page - 1) * 1e-6;
        if (r > 0) integrale += (V + (1.5 * r + page - 1) * 1e-6) / 2 * 10e-3;
        const struct {
          const char* nom;
          double vrai;
          DimensionsSI dimension;
        } cas[] = {{"V2", V + 0.5e-6, {3}}, {"Vd", 2 * V, {3}}, {"q", V / t, {3, 0, -1}},
                   {"Rc", Rs[page - 1] * 1e3, {2, 1, -3, -2}}, {"Vi", integrale, {3, 0, 1}}};
        for (const auto& c : cas) {
          const std::string unite = grandeurs[IndexNom(c.nom)]->nomUnite();
          const QString trace = QString("page %1 ligne %2 %3 = %4 %5").arg(page).arg(r).arg(c.nom)
                                    .arg(val(c.nom, r)).arg(QString::fromStdString(unite));
          QVERIFY2(litUniteSI(unite).dimension == c.dimension, qPrintable(trace));
          QVERIFY2(std::fabs(si(c.nom, val(c.nom, r)) - c.vrai) <= 1e-9 * std::fabs(c.vrai) + 1e-15, qPrintable(trace));
        }
        // A number added or a factor keeps the unit typed (with the prefixes
        // taken into account the values, and so the unit, are SI).
        if (!prefixes) {
          QCOMPARE(grandeurs[IndexNom("V2")]->nomUnite(), std::string("mL"));
          QCOMPARE(grandeurs[IndexNom("Vd")]->nomUnite(), std::string("mL"));
        }
      }
    }
    options(*f, [](TOptionsDlg& d) {
      auto* c = d.findChild<QCheckBox*>("UniteSICB");
      if (c->isChecked()) c->click();
    });
    ModifFichier = false;
    f.reset();
  }

  // Every kind the parameters graph's "Modèle" offers, chosen there as the
  // user does, then "Ajuster", over pages whose abscissa and ordinate are
  // typed with a prefix (kΩ, µmol/L, ms, mL, d), under both settings of
  // "Prise en compte des préfixes d'unité": the fit starts from the kind's
  // estimate on the values it works in and gives back the law the pages
  // were written from (points without noise: the least-squares solution,
  // as scipy's curve_fit finds it, is that law), each parameter read with
  // its unit.
  void modelesDuGrapheParametresSurTousLesPrefixes() {
    // A parameter is reduit · x0^ex · y0^ey for the law y0·F(x/x0); nom
    // nullptr: the abscissa's name followed by 0 (the filters' f0, which
    // the law gives up to its sign).
    struct Parametre {
      const char* nom;
      double reduit, ex, ey;
      bool auSigne = false;
    };
    // A kind chosen in the dialog, or a law typed (tape: %1 the abscissa,
    // %2 the ordinate).
    struct Genre {
      TgenreModeleGr genre;
      const char* tape;
      std::vector<double> u;
      std::function<double(double)> F;
      std::vector<Parametre> parametres;
    };
    const auto grille = [](double debut, double pas, int n, bool geometrique) {
      std::vector<double> u;
      for (int i = 0; i < n; ++i) u.push_back(geometrique ? debut * std::pow(pas, i) : debut + pas * i);
      return u;
    };
    const double Q = 3;
    const std::vector<Genre> genres = {
        {mgAffine, nullptr, grille(0.5, 0.5, 8, false), [](double u) { return 0.8 * u + 0.3; },
         {{"a", 0.8, -1, 1}, {"b", 0.3, 0, 1}}},
        {mgParabolique, nullptr, grille(0.5, 0.5, 8, false), [](double u) { return 0.7 - 0.4 * u + 0.5 * u * u; },
         {{"a", 0.7, 0, 1}, {"b", -0.4, -1, 1}, {"c", 0.5, -2, 1}}},
        {mgEchelon, nullptr, grille(0, 0.5, 9, false), [](double u) { return 1.5 * (1 - std::exp(-u / 0.7)); },
         {{"a", 1.5, 0, 1}, {"\u03C4", 0.7, 1, 0}}},
        {mgRadio, nullptr, grille(0, 0.5, 9, false), [](double u) { return 2 * std::exp(-u / 0.8); },
         {{"a", 2, 0, 1}, {"\u03C4", 0.8, 1, 0}}},
        {mgPuissance, nullptr, grille(0.5, 0.5, 8, false), [](double u) { return 0.6 * std::pow(u, 1.5); },
         {{"a", 0.6, -1.5, 1}, {"b", 1.5, 0, 0}}},
        {mgPasseBas1, nullptr, grille(0.05, 2.3, 10, true), [](double u) { return 2 / std::abs(std::complex<double>(1, u)); },
         {{"G0", 2, 0, 1}, {nullptr, 1, 1, 0, true}}},
        {mgPasseHaut1, nullptr, grille(0.05, 2.3, 10, true),
         [](double u) { return 2 * u / std::abs(std::complex<double>(1, u)); }, {{"G0", 2, 0, 1}, {nullptr, 1, 1, 0, true}}},
        {mgPasseBande, nullptr, grille(0.1, 1.5, 12, true),
         [Q](double u) { return 2 / std::abs(std::complex<double>(1, Q * (u - 1 / u))); },
         {{"G0", 2, 0, 1}, {nullptr, 1, 1, 0, true}, {"Q", Q, 0, 0}}},
        {mgManuel, "%2(%1)=K*exp(-%1/Xc)", grille(0, 0.5, 9, false), [](double u) { return 2 * std::exp(-u / 0.8); },
         {{"K", 2, 0, 1}, {"Xc", 0.8, 1, 0}}},
        {mgManuel, "%2(%1)=K*(1-exp(-%1/Xc))", grille(0, 0.5, 9, false),
         [](double u) { return 1.5 * (1 - std::exp(-u / 0.7)); }, {{"K", 1.5, 0, 1}, {"Xc", 0.7, 1, 0}}},
        {mgManuel, "%2(%1)=K*%1^n", grille(0.5, 0.5, 8, false), [](double u) { return 0.6 * std::pow(u, 1.5); },
         {{"K", 0.6, -1.5, 1}, {"n", 1.5, 0, 0}}},
        {mgManuel, "%2(%1)=K/abs(1+j*%1/Xc)", grille(0.05, 2.3, 10, true),
         [](double u) { return 2 / std::abs(std::complex<double>(1, u)); }, {{"K", 2, 0, 1}, {"Xc", 1, 1, 0, true}}},
    };
    // x0 and y0 typed, the factor of each unit into SI and that of the
    // unit the fit works in with the prefixes taken into account (SI, but
    // the day).
    struct Axes {
      const char *x, *ux, *y, *uy;
      double x0, y0, fx, fy, fxPrefixes, fyPrefixes;
    };
    const Axes axes[] = {
        {"R", "k\u03A9", "tau", "ms", 4.7, 2.2, 1e3, 1e-3, 1, 1},
        {"cs", "\u00B5mol/L", "Ab", "", 5.3, 0.5, 1e-3, 1, 1, 1},
        {"t", "ms", "U", "mV", 12, 350, 1e-3, 1e-3, 1, 1},
        {"V", "mL", "sig", "mS", 9.7, 1.8, 1e-6, 1e-3, 1, 1},
        {"t", "d", "L", "km", 5.4, 3.1, 86400, 1e3, 86400, 1},
    };
    QStringList echecs;
    for (const bool prefixes : {false, true})
      for (const Axes& a : axes)
        for (const Genre& g : genres) {
          const QString tape = g.tape ? QString::fromUtf8(g.tape).arg(a.x, a.y) : QString();
          const QString cas = QString("%1 (%2 %3, %4 %5)%6")
                                  .arg(g.tape ? tape : QString::fromStdString(NomGenreModeleGr(g.genre)), a.x,
                                       QString::fromUtf8(a.ux), a.y, QString::fromUtf8(a.uy),
                                       prefixes ? " avec préfixes" : "");
          QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£1 NOM VAR", "w", "£1 UNITE VAR", "s",
                        "£2 NOM CONST", a.x, a.y, "£2 UNITE CONST", QString::fromUtf8(a.ux),
                        QString::fromUtf8(a.uy), "£0 GRAPHE VAR"};
          for (std::size_t i = 0; i < g.u.size(); ++i)
            l << "£1 PAGE COMMENT" << QString("page %1").arg(i + 1) << "&2 VALEUR VAR" << " 0 " << " 1 "
              << "&2 VALEUR CONST" << QString(" %1 ").arg(a.x0 * g.u[i], 0, 'g', 17)
              << QString(" %1 ").arg(a.y0 * g.F(g.u[i]), 0, 'g', 17);
          std::unique_ptr<TFKorvanelMain> f;
          TfgrapheParam* p = nullptr;
          grapheParamAvecPrefixes(f, l, prefixes, p);
          if (QTest::currentTestFailed()) return;
          QCOMPARE(QString::fromStdString(p->coeur().GrapheP.coordonnee[1].nomX), QString(a.x));
          QCOMPARE(QString::fromStdString(p->coeur().GrapheP.coordonnee[1].nomY), QString(a.y));
          ParamAjustesGlb = false;
          if (g.tape) {
            tapeTexte(p->MemoModele, tape);
          } else {
            plusTard<TChoixModeleGlbDlg>([&g](TChoixModeleGlbDlg* d) {
              QTest::mouseClick(d->bouton(g.genre), Qt::LeftButton);
              QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
            });
            QTest::mouseClick(p->ModeLinBtn, Qt::LeftButton);
          }
          QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
          if (!ParamAjustesGlb) {
            QString valeurs;
            for (int k = 1; k <= nbreParamGlb(); ++k)
              valeurs += QString(" %1 = %2").arg(QString::fromStdString(parametreGlb(k)->nom))
                             .arg(static_cast<double>(parametreGlb(k)->valeurCourante));
            echecs << cas + " : pas d'ajustement," + valeurs;
          } else {
            const double sx = a.x0 * a.fx, sy = a.y0 * a.fy;
            const double cx = prefixes ? a.fxPrefixes : a.fx, cy = prefixes ? a.fyPrefixes : a.fy;
            for (const Parametre& q : g.parametres) {
              // The band-pass filter's sharpness: Q, or m = 1/(2Q) when the
              // option of the quality factor is off.
              const bool amortissement = q.nom && std::string(q.nom) == "Q" && !Qualite;
              const std::string nom = amortissement ? "m" : q.nom ? q.nom : std::string(a.x) + "0";
              const Tgrandeur* pa = nullptr;
              for (int k = 1; k <= nbreParamGlb(); ++k)
                if (parametreGlb(k) && parametreGlb(k)->nom == nom) pa = parametreGlb(k);
              if (!pa) {
                echecs << cas + " : pas de " + QString::fromStdString(nom);
                continue;
              }
              // In the units the fit works in.
              const double vrai = (amortissement ? 1 / (2 * q.reduit) : q.reduit) * std::pow(sx, q.ex) * std::pow(sy, q.ey);
              const double attendu = vrai / (std::pow(cx, q.ex) * std::pow(cy, q.ey));
              const double v = q.auSigne ? std::fabs(pa->valeurCourante) : static_cast<double>(pa->valeurCourante);
              // A unit shown reads as the true value.
              const UniteLue u = litUniteSI(pa->nomUnite());
              if (!(std::fabs(v / attendu - 1) < 1e-6) ||
                  (!pa->nomUnite().empty() && (!u.lue || !(std::fabs(v * u.facteur / vrai - 1) < 1e-6))))
                echecs << cas + QString(" : %1 = %2 %3 (attendu %4, vrai %5 SI)")
                                    .arg(QString::fromStdString(nom))
                                    .arg(static_cast<double>(pa->valeurCourante), 0, 'g', 10)
                                    .arg(QString::fromStdString(pa->nomUnite()))
                                    .arg(attendu, 0, 'g', 10)
                                    .arg(vrai, 0, 'g', 10);
            }
          }
          ModifFichier = false;
          f.reset();
        }
    for (const QString& e : echecs) qWarning("%s", qPrintable(e));
    QVERIFY2(echecs.isEmpty(), qPrintable(QString("%1 ajustements faux").arg(echecs.size())));
    UniteSI = false;
  }

  // Laws typed in a form no template writes (Arrhenius over the rate of a
  // dye at four temperatures, a pendulum's period, a diode, a capacitor
  // charged from t0), fitted with "Ajuster" from parameters that have no
  // value yet, in the parameters graph over pages whose constants hold the
  // points, under both settings of "Prise en compte des préfixes d'unité". The fit starts from
  // an estimate on the data and ends where scipy's curve_fit ends (values
  // computed once in the units typed; the data of the dye and of the
  // pendulum carry a fixed noise), each value read with its unit.
  void loisTapeesPartentDesDonnees() {
    struct Loi {
      const char *x, *ux, *y, *uy, *loi;
      std::vector<double> xs, ys;
      // scipy's values in the units typed, and each one's factor into SI.
      std::vector<std::tuple<const char*, double, double>> attendus;
    };
    const auto points = [](std::vector<double> xs, const std::function<double(double)>& F,
                           const std::vector<double>& bruit) {
      std::vector<double> ys;
      for (std::size_t i = 0; i < xs.size(); ++i) ys.push_back(F(xs[i]) * (bruit.empty() ? 1 : bruit[i]));
      return ys;
    };
    const std::vector<double> T{293.15, 303.15, 313.15, 323.15}, L{20, 35, 50, 65, 80, 100},
        tc{0.5, 1, 1.5, 2.5, 4, 6, 9, 13}, Ud{350, 400, 450, 500, 550, 600, 650};
    const auto arrhenius = [](double t) { return 6.0e6 * std::exp(-55000 / (8.314 * t)); };
    const std::vector<double> bruitT{1.012, 0.991, 1.006, 0.988};
    const std::vector<Loi> lois = {
        {"T", "K", "k", "s-1", "k(T)=A*exp(-Ea/(8.314*T))", T, points(T, arrhenius, bruitT),
         {{"A", 4584086.5224514995, 1}, {"Ea", 54305.904354734914, 1}}},
        {"T", "K", "k", "min-1", "k(T)=A*exp(-Ea/(8.314*T))", T,
         points(T, [&](double t) { return 60 * arrhenius(t); }, bruitT),
         {{"A", 2.750451810835475e+08, 1 / 60.0}, {"Ea", 5.430590425559720e+04, 1}}},
        {"L", "cm", "T", "s", "T(L)=2*pi*sqrt(L/g)", L,
         points(L, [](double l) { return 2 * M_PI * std::sqrt(l / 100 / 9.81); },
                {1.0008, 0.9995, 1.0003, 0.9991, 1.0006, 0.9998}),
         {{"g", 981.095304092859, 1e-2}}},
        {"t", "ms", "U", "V", "U(t)=E*(1-exp(-(t-t0)/tau))", tc,
         points(tc, [](double t) { return 5 * (1 - std::exp(-(t - 0.3) / 2.2)); }, {}),
         {{"E", 5, 1}, {"tau", 2.2, 1e-3}, {"t0", 0.3, 1e-3}}},
        {"U", "mV", "I", "mA", "I(U)=Is*(exp(U/U0)-1)", Ud,
         points(Ud, [](double u) { return 2e-6 * (std::exp(u / 48) - 1); }, {}),
         {{"Is", 2e-6, 1e-3}, {"U0", 48, 1e-3}}},
    };
    QStringList echecs;
    for (const bool prefixes : {false, true})
      for (const Loi& l : lois) {
        const QString cas =
            QString("%1 (%2 %3, %4 %5)%6").arg(l.loi, l.x, l.ux, l.y, l.uy, prefixes ? " avec préfixes" : "");
        std::unique_ptr<TFKorvanelMain> f;
        QStringList d{"PALOMIDE KORVANEL WINDOWS 1.0", "£1 NOM VAR", "w", "£1 UNITE VAR", "s",
                      "£2 NOM CONST", l.x, l.y, "£2 UNITE CONST", l.ux, l.uy, "£0 GRAPHE VAR"};
        for (std::size_t i = 0; i < l.xs.size(); ++i)
          d << "£1 PAGE COMMENT" << QString("page %1").arg(i + 1) << "&2 VALEUR VAR" << " 0 " << " 1 "
            << "&2 VALEUR CONST" << QString(" %1 ").arg(l.xs[i], 0, 'g', 17)
            << QString(" %1 ").arg(l.ys[i], 0, 'g', 17);
        TfgrapheParam* p = nullptr;
        grapheParamAvecPrefixes(f, d, prefixes, p);
        if (QTest::currentTestFailed()) return;
        ParamAjustesGlb = false;
        tapeTexte(p->MemoModele, QString::fromUtf8(l.loi));
        QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
        const bool ajuste = ParamAjustesGlb;
        // Each parameter by its name, its value, its unit.
        const auto parametre = [](const char* nom) -> std::pair<const Tgrandeur*, double> {
          for (int k = 1; k <= nbreParamGlb(); ++k)
            if (const Tgrandeur* g = parametreGlb(k); g && g->nom == nom) return {g, static_cast<double>(g->valeurCourante)};
          return {nullptr, std::nan("")};
        };
        if (!ajuste) {
          QString valeurs;
          for (const auto& [nom, v, facteur] : l.attendus) valeurs += QString(" %1 = %2").arg(nom).arg(parametre(nom).second);
          echecs << cas + " : pas d'ajustement," + valeurs;
        } else {
          for (const auto& [nom, v, facteur] : l.attendus) {
            const auto [pa, valeur] = parametre(nom);
            if (!pa) {
              echecs << cas + " : pas de " + nom;
              continue;
            }
            const double attendu = prefixes ? v * facteur : v;
            const UniteLue u = litUniteSI(pa->nomUnite());
            // Read with its unit when it shows one, else in the units of
            // the fit.
            const bool juste = pa->nomUnite().empty() ? std::fabs(valeur / attendu - 1) < 1e-6
                                                      : u.lue && std::fabs(valeur * u.facteur / (v * facteur) - 1) < 1e-6;
            if (!juste)
              echecs << cas + QString(" : %1 = %2 %3 (scipy %4)").arg(nom).arg(valeur, 0, 'g', 10)
                                  .arg(QString::fromStdString(pa->nomUnite())).arg(attendu, 0, 'g', 10);
          }
        }
        ModifFichier = false;
        f.reset();
      }
    for (const QString& e : echecs) qWarning("%s", qPrintable(e));
    QVERIFY2(echecs.isEmpty(), qPrintable(QString("%1 lois fausses").arg(echecs.size())));
    UniteSI = false;
  }

  // The parameters graph's law in "Exporter Latex" passes through the points
  // the figure draws, whatever the units typed (kΩ, µmol/L, ms, mL, d) and
  // the setting of "Prise en compte des préfixes d'unité": the .tex's law,
  // evaluated as pgfplots does at each point's abscissa, gives its
  // ordinate. One figure is compiled by pdflatex when it is installed.
  void latexDuGrapheParametresPasseParSesPoints() {
    struct Axes {
      const char *x, *ux, *y, *uy;
      double x0, y0;
    };
    const Axes axes[] = {{"R", "k\u03A9", "tau", "ms", 4.7, 2.2},
                         {"cs", "\u00B5mol/L", "Ab", "", 5.3, 0.5},
                         {"t", "ms", "V", "mL", 12, 9.7},
                         {"t", "d", "L", "km", 5.4, 3.1}};
    const struct {
      const char* loi;
      std::function<double(double)> F;
    } lois[] = {{"%2(%1)=a*%1+b", [](double u) { return 0.8 * u + 0.3; }},
                {"%2(%1)=K*exp(-%1/Xc)", [](double u) { return 2 * std::exp(-u / 0.8); }}};
    QStringList echecs;
    bool compile = std::system("command -v pdflatex >/dev/null 2>&1") == 0;
    for (const bool prefixes : {false, true})
      for (const Axes& a : axes)
        for (const auto& loi : lois) {
          const QString tape = QString::fromUtf8(loi.loi).arg(a.x, a.y);
          const QString cas = QString("%1 (%2 %3, %4 %5)%6").arg(tape, a.x, QString::fromUtf8(a.ux), a.y,
                                                              QString::fromUtf8(a.uy), prefixes ? " avec préfixes" : "");
          QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£1 NOM VAR", "w", "£1 UNITE VAR", "s",
                        "£2 NOM CONST", a.x, a.y, "£2 UNITE CONST", QString::fromUtf8(a.ux),
                        QString::fromUtf8(a.uy), "£0 GRAPHE VAR"};
          for (int i = 0; i < 8; ++i) {
            const double u = 0.5 + 0.5 * i;
            l << "£1 PAGE COMMENT" << QString("page %1").arg(i + 1) << "&2 VALEUR VAR" << " 0 " << " 1 "
              << "&2 VALEUR CONST" << QString(" %1 ").arg(a.x0 * u, 0, 'g', 17)
              << QString(" %1 ").arg(a.y0 * loi.F(u), 0, 'g', 17);
          }
          std::unique_ptr<TFKorvanelMain> f;
          TfgrapheParam* p = nullptr;
          grapheParamAvecPrefixes(f, l, prefixes, p);
          if (QTest::currentTestFailed()) return;
          ParamAjustesGlb = false;
          tapeTexte(p->MemoModele, tape);
          QTest::mouseClick(p->AjusteBtn, Qt::LeftButton);
          QTRY_VERIFY2(ParamAjustesGlb, qPrintable(cas));
          p->PaintBox->repaint();
          // Fichier > Exporter Latex, the parameters graph alone.
          const QString tex = QString::fromStdString(chemin("param.tex"));
          QFile::remove(tex);
          bool vu = false;
          plusTard<TLatexDlg>([&](TLatexDlg* d) {
            vu = true;
            d->lanceEditeur()->setChecked(false);
            for (QCheckBox* c : d->findChildren<QCheckBox*>()) c->setChecked(c->objectName() == "GrapheParamCB");
            TenregistrementImage fichier(tex);
            d->findChild<QPushButton*>("SaveBtn")->click();
          });
          f->action("ExporterLatexItem")->trigger();
          QVERIFY(vu);
          QFile t(tex);
          QVERIFY2(t.open(QIODevice::ReadOnly), qPrintable(cas));
          const QString texte = QString::fromUtf8(t.readAll());
          // The law (its domain and expression) and the points' file.
          const QRegularExpressionMatch m = QRegularExpression("\\\\addplot\\[domain=[^\\]]*\\]\\{(.*)\\};").match(texte);
          const QRegularExpressionMatch d = QRegularExpression("\\\\addplot\\[[^\\]]*\\] (?:file|table) \\{([^}]*)\\};").match(texte);
          if (!m.hasMatch() || !d.hasMatch()) {
            echecs << cas + " : pas de loi ou de points dans\n" + texte;
            ModifFichier = false;
            f.reset();
            continue;
          }
          QFile points(QFileInfo(tex).dir().filePath(d.captured(1)));
          QVERIFY2(points.open(QIODevice::ReadOnly), qPrintable(cas + " " + d.captured(1)));
          double ecart = 0, etendue = 0;
          std::vector<std::pair<double, double>> xy;
          for (const QByteArray& ligne : points.readAll().split('\n')) {
            const QList<QByteArray> c = ligne.simplified().split(' ');
            bool okx = false, oky = false;
            if (c.size() < 2) continue;
            const double x = c[0].toDouble(&okx), y = c[1].toDouble(&oky);
            if (okx && oky) xy.emplace_back(x, y);
          }
          for (const auto& [x, y] : xy) etendue = std::max(etendue, std::fabs(y));
          for (const auto& [x, y] : xy) {
            const double v = valeurPgf(m.captured(1).toStdString(), x);
            ecart = std::max(ecart, std::isfinite(v) ? std::fabs(v - y) : HUGE_VAL);
          }
          // The points are written with four digits.
          if (xy.size() != 8 || !(ecart <= 2e-3 * etendue))
            echecs << cas + QString(" : %1 à %2 des points (%3 points) : %4").arg(m.captured(1)).arg(ecart)
                                .arg(xy.size()).arg(QString::fromUtf8(points.fileName().toUtf8()));
          if (compile && xy.size() == 8) {
            compile = false;
            const QString dossier = QFileInfo(tex).absolutePath();
            const int r = std::system(qPrintable(QString("cd '%1' && pdflatex -interaction=nonstopmode -halt-on-error "
                                                         "param.tex >/dev/null 2>&1")
                                                     .arg(dossier)));
            if (r != 0) echecs << cas + " : pdflatex refuse param.tex";
          }
          ModifFichier = false;
          f.reset();
        }
    for (const QString& e : echecs) qWarning("%s", qPrintable(e));
    QVERIFY2(echecs.isEmpty(), qPrintable(QString("%1 figures fausses").arg(echecs.size())));
    UniteSI = false;
  }

  // "Constantes universelles" opens the constants' dialog.
  void constantesUniverselles() {
    TOptionsDlg d;
    auto* b = enfant<QPushButton>(&d, "ConstUniversBtn");
    QVERIFY(b && b->isEnabled());
    bool vu = false;
    plusTard([&vu](QWidget* w) {
      vu = w->objectName() == QStringLiteral("ConstanteUnivDlg") &&
           w->windowTitle() == QStringLiteral("Constantes universelles");
      if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
    });
    b->click();
    QVERIFY(vu);
  }
};

QTEST_MAIN(TestDialogueOptions)
#include "test_dialogueoptions.moc"
