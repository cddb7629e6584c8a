// An uncertainty typed into a u(…) cell of the data window, on every way
// to one (the value table, the page constants' grid, the document-wide
// constants' grid), is either kept or refused with a message:
// - kept for an experimental quantity and for a number of the sheet
//   (L=0.500): it stays through a compile of the sheet, is carried into
//   what is computed from it, is written by Save As (.kw3 and .kxml) and
//   shown again after File > Open in a fresh main window;
// - refused, with the reason and the place where it is given, for what is
//   computed, for a quantity whose uncertainty has an expression, and for a
//   model parameter: nothing of the document changes.
// A double click on the header of a document-wide constant opens its
// quantity dialog, where its uncertainty is given too.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modelesgrilles.h"
#include "datawindow/ui/modifdlg.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/dialogueoptions.h"
#include "shell/ui/aide_ouverture.h"
#include "cheminsessai.h"

namespace {

// Each key to the widget that has the keyboard, the event loop run after it.
void tape(const QString& texte) {
  for (const QChar c : texte) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, QString(c));
    QCoreApplication::processEvents();
  }
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w);
  QTest::keyClick(w, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// The model column of grille whose header's first line is titre; -1.
int colonne(QTableView* grille, const QString& titre) {
  QAbstractItemModel* m = grille->model();
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section('\n', 0, 0) == titre) return c;
  return -1;
}

// The uncertainty of nom as the document holds it: page 1's first row of a
// variable, page 1's value of a page constant, the current one otherwise.
double incertitude(const QString& nom) {
  const Tgrandeur* g = GrandeurDuDocument(IndexNom(nom.toStdString()));
  if (!g) return NaN;
  const int q = IndexNom(nom.toStdString());
  switch (g->genreG) {
    case Variable: return pages[1]->incertPoint(q, 0);
    case Constante: return pages[1]->IncertConst[static_cast<std::size_t>(q)];
    default: return static_cast<double>(g->IncertCourante);
  }
}

// Every uncertainty the document holds, by quantity: each page's rows of a
// variable, each page's value of a page constant, the current one otherwise.
std::map<std::string, std::vector<double>> toutesLesIncertitudes() {
  std::map<std::string, std::vector<double>> u;
  for (int q = 0; q < NbreGrandeurs; ++q) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    if (!g) continue;
    std::vector<double>& l = u[g->nom];
    for (int p = 1; p <= NbrePages; ++p) {
      const Tpage& page = *pages[static_cast<std::size_t>(p)];
      if (g->genreG == Variable)
        for (int i = 0; i < page.nmes(); ++i) l.push_back(page.incertPoint(q, i));
      else if (g->genreG == Constante)
        l.push_back(page.IncertConst[static_cast<std::size_t>(q)]);
    }
    if (g->genreG != Variable && g->genreG != Constante) l.push_back(static_cast<double>(g->IncertCourante));
  }
  return u;
}

// The uncertainty expressions given to the quantities, "A | B" by name.
std::map<std::string, std::string> expressionsIncertitudes() {
  std::map<std::string, std::string> e;
  for (int q = 0; q < NbreGrandeurs; ++q)
    if (const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)]; g && IncertCalculee(*g))
      e[g->nom] = g->IncertCalcA.expression + " | " + g->IncertCalcB.expression;
  return e;
}

bool memeIncertitude(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

QString texteListe(const std::vector<double>& v) {
  QStringList t;
  for (double x : v) t << QString::number(x, 'g', 17);
  return t.join(' ');
}

bool memesIncertitudes(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!memeIncertitude(a[i], b[i])) return false;
  return true;
}

}  // namespace

class TestIncertitudesTapees : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> f_;
  QStringList erreurs_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    f_ = DemarreFenetrePrincipale(dossier_.path());
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_ << QString::fromStdString(m); };
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
  }
  void arrete() {
    ModifFichier = false;
    f_.reset();
    RazCoeur();
  }

  // The measures (x in m, a text T, y in s; the page constant m in kg; the
  // model parameter a) with a sheet that computes from each kind, y's
  // uncertainty given by an expression, the uncertainty columns shown.
  void document() {
    QVERIFY(OuvreParMenu(*f_, chemin("mesures.kw3")));
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2, DelaiModale);
    f_->GrandeursOpen(true);
    QVERIFY(FValeurs);
    FValeurs->setMemo({"'calculs", "z=2*x+y", "k=m*2", "zx=3*x", "L=0.500", "Tm=mean(y)", "M=2*L", "w=y*L"});
    FValeurs->MajBtnClick();
    for (const char* nom : {"zx", "L", "Tm", "M", "w"}) QVERIFY2(IndexNom(nom) != GrandeurInconnue, nom);
    FValeurs->action("DeltaBtn")->setChecked(true);
    QCoreApplication::processEvents();
    // y's uncertainty by an expression, in its dialog.
    QVERIFY(ouvreEnTete("tableau", "y", [](TModifDlg* d) { d->EditIncertitude->setText("0.01"); }));
    QVERIFY(memeIncertitude(incertitude("y"), 0.01));
  }

  // A double click on the header of nom in its grid: true when it opened
  // nom's quantity dialog, which remplit fills before OK.
  bool ouvreEnTete(const QString& ou, const QString& nom, std::function<void(TModifDlg*)> remplit) {
    QTableView* g = grille(ou);
    if (!QTest::qWaitFor([g] { return g->isVisible(); }, DelaiModale)) return false;
    const int c = colonne(g, nom);
    if (c < 0) {
      qWarning("pas de colonne %s", qPrintable(nom));
      return false;
    }
    QHeaderView* h = g->horizontalHeader();
    g->scrollTo(g->model()->index(0, c));
    auto ouvert = std::make_shared<bool>(false);
    plusTard<TModifDlg>([ouvert, nom, remplit](TModifDlg* d) {
      *ouvert = d->proprietes.nom == nom.toStdString() && d->EditIncertitude->isVisibleTo(d);
      if (!*ouvert) qWarning("dialogue de %s sans incertitude", d->proprietes.nom.c_str());
      remplit(d);
      d->accept();
    });
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {},
                       QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    return QTest::qWaitFor([ouvert] { return *ouvert; }, DelaiModale);
  }

  // The grid of a case, its tab shown.
  QTableView* grille(const QString& ou) {
    const bool tableau = ou == "tableau";
    FValeurs->feuillets()->setCurrentIndex(static_cast<int>(tableau ? Tonglet::tableau : Tonglet::parametres));
    QCoreApplication::processEvents();
    QTableView* g = tableau ? FValeurs->grilleVariab() : ou == "constantes" ? FValeurs->grilleParam() : FValeurs->grilleParamGlb();
    return g;
  }

  // The text of nom's uncertainty cell (first row) in its grid.
  QString texteCellule(const QString& ou, const QString& nom) {
    QTableView* g = grille(ou);
    const int c = colonne(g, "u(" + nom + ")");
    return c < 0 ? QString("<absente>") : g->model()->index(0, c).data().toString();
  }

  // nom's uncertainty cell of the first row made current by a click, the
  // keyboard in its grid.
  void vaIncertitude(const QString& ou, const QString& nom) {
    QTableView* g = grille(ou);
    QTRY_VERIFY_WITH_TIMEOUT(g->isVisible(), DelaiModale);
    const int c = colonne(g, "u(" + nom + ")");
    QVERIFY2(c >= 0, qPrintable("pas de colonne u(" + nom + ")"));
    const QModelIndex i = g->model()->index(0, c);
    g->scrollTo(i);
    // The keyboard to the main window again (a dialog had it).
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    g->setFocus();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QTRY_VERIFY_WITH_TIMEOUT(g->hasFocus(), DelaiModale);
    QCOMPARE(g->currentIndex(), i);
  }

  // texte typed in nom's uncertainty cell of the first row, as a user types.
  void tapeIncertitude(const QString& ou, const QString& nom, const QString& texte) {
    vaIncertitude(ou, nom);
    if (QTest::currentTestFailed()) return;
    tape(texte);
  }

  // texte pasted from nom's uncertainty cell of the first row (from its
  // value cell: surValeur), by Ctrl+V in the grid or by Edition > Coller.
  void colleIncertitude(const QString& ou, const QString& nom, const QString& texte, bool clavier,
                        bool surValeur = false) {
    vaIncertitude(ou, nom);
    if (QTest::currentTestFailed()) return;
    QTableView* g = grille(ou);
    if (surValeur) {
      const int c = colonne(g, nom);
      QVERIFY(c >= 0);
      g->setCurrentIndex(g->model()->index(0, c));
    }
    QApplication::clipboard()->setText(texte);
    if (clavier) {
      QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    } else {
      f_->MenuEditionClick();
      QVERIFY(f_->action("PasteItem")->isEnabled());
      f_->action("PasteItem")->trigger();
    }
    QCoreApplication::processEvents();
  }

private slots:
  void init() {
    QFile::remove(chemin("mesures.kw3"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3")));
    demarre();
  }
  void cleanup() { arrete(); }

  // Every way to type an uncertainty: kept (and what is computed from it
  // follows, through a compile, Save As and File > Open in a fresh main
  // window) or refused with a message naming it and where it is given.
  void incertitudeGardeeOuRefusee_data() {
    QTest::addColumn<QString>("ou");       // tableau, constantes, globales
    QTest::addColumn<QString>("nom");      // the quantity whose u is typed
    QTest::addColumn<QString>("derivee");  // computed from it (kept cases)
    QTest::addColumn<double>("facteur");   // u(derivee) = facteur × u(nom)
    QTest::addColumn<QString>("ou_dire");  // where the refusal says to go
    // Kept.
    QTest::newRow("variable expérimentale") << "tableau" << "x" << "zx" << 3.0 << "";
    QTest::newRow("constante de page") << "constantes" << "m" << "k" << 2.0 << "";
    QTest::newRow("nombre de la feuille") << "globales" << "L" << "M" << 2.0 << "";
    // Refused.
    QTest::newRow("variable calculée") << "tableau" << "z" << "" << 0.0 << "incertitudes de x, y";
    QTest::newRow("variable à expression") << "tableau" << "y" << "" << 0.0 << "double-clic sur l'en-tête de y";
    QTest::newRow("texte") << "tableau" << "T" << "" << 0.0 << "texte";
    QTest::newRow("constante calculée") << "constantes" << "Tm" << "" << 0.0 << "incertitudes de y";
    QTest::newRow("paramètre de modèle") << "constantes" << "a" << "" << 0.0 << "modélisation";
    QTest::newRow("constante calculée du document") << "globales" << "M" << "" << 0.0 << "incertitudes de L";
  }
  void incertitudeGardeeOuRefusee() {
    QFETCH(QString, ou);
    QFETCH(QString, nom);
    QFETCH(QString, derivee);
    QFETCH(double, facteur);
    QFETCH(QString, ou_dire);
    document();
    if (QTest::currentTestFailed()) return;
    const bool garde = !derivee.isEmpty();
    const auto avant = toutesLesValeurs();
    const double uAvant = incertitude(nom);
    erreurs_.clear();
    // Typed as in French, with a decimal comma.
    tapeIncertitude(ou, nom, "0,002");
    if (QTest::currentTestFailed()) return;
    if (!garde) {
      QTRY_COMPARE_WITH_TIMEOUT(erreurs_.size(), 1, DelaiModale);
      QVERIFY2(erreurs_[0].contains("u(" + nom + ")") || erreurs_[0].contains(nom + " est un texte"),
               qPrintable(erreurs_[0]));
      QVERIFY2(erreurs_[0].contains(ou_dire), qPrintable(erreurs_[0]));
      QVERIFY(memeIncertitude(incertitude(nom), uAvant));
      const auto apres = toutesLesValeurs();
      QCOMPARE(apres.size(), avant.size());
      for (const auto& [q, valeurs] : avant) QVERIFY2(apres.count(q) && memesValeurs(apres.at(q), valeurs), q.c_str());
      return;
    }
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    QVERIFY2(memeIncertitude(incertitude(nom), 0.002), qPrintable(QString::number(incertitude(nom))));
    QVERIFY2(memeIncertitude(incertitude(derivee), facteur * 0.002), qPrintable(QString::number(incertitude(derivee))));
    // A compile of the sheet keeps it.
    FValeurs->MajBtnClick();
    QVERIFY2(memeIncertitude(incertitude(nom), 0.002), qPrintable(QString::number(incertitude(nom))));
    QVERIFY(memeIncertitude(incertitude(derivee), facteur * 0.002));
    const QString montre = texteCellule(ou, nom);
    QVERIFY(!montre.isEmpty());
    for (const char* e : {".kw3", ".kxml"}) {
      const QString ext = e;
      const QString fichier = "garde" + ext;
      QFile::remove(chemin(fichier));
      QVERIFY(EnregistreSous(*f_, dossier_.path(), fichier));
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin(fichier)), DelaiModale);
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*f_, chemin(fichier)));
      QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2, DelaiModale);
      QVERIFY2(memeIncertitude(incertitude(nom), 0.002), qPrintable(ext + " : " + QString::number(incertitude(nom))));
      QVERIFY2(memeIncertitude(incertitude(derivee), facteur * 0.002), qPrintable(ext));
      f_->GrandeursOpen(true);
      QVERIFY(FValeurs);
      FValeurs->action("DeltaBtn")->setChecked(true);
      QCoreApplication::processEvents();
      QCOMPARE(texteCellule(ou, nom), montre);
      QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    }
  }

  // A paste into u(…) cells, by Ctrl+V or Edition > Coller, in each grid,
  // does what typing does: a cell that takes an uncertainty keeps it (and
  // what is computed from it follows); the others are refused with the
  // reason typing gives, told once for the paste and naming the cells.
  void collageGardeOuRefuse_data() {
    QTest::addColumn<QString>("ou");
    QTest::addColumn<QString>("nom");         // the paste starts in u(nom), first row
    QTest::addColumn<QString>("texte");       // the clipboard
    QTest::addColumn<bool>("clavier");        // Ctrl+V, else Edition > Coller
    QTest::addColumn<QStringList>("dit");     // what the one message holds (none: no message)
    QTest::addColumn<QString>("garde");       // the quantity whose u takes the paste
    QTest::addColumn<QString>("derivee");     // u(derivee) = facteur × u(garde)
    QTest::addColumn<double>("facteur");
    // Kept.
    QTest::newRow("variable expérimentale, deux lignes")
        << "tableau" << "x" << "0.002\r\n0.002\r\n" << true << QStringList{} << "x" << "zx" << 3.0;
    QTest::newRow("constante de page") << "constantes" << "m" << "0.002" << false << QStringList{} << "m" << "k" << 2.0;
    // Refused, alone.
    QTest::newRow("variable calculée") << "tableau" << "z" << "0.002\r\n0.003\r\n" << true
                                       << QStringList{"u(z) (lignes 0, 1)", "incertitudes de x, y"} << "" << "" << 0.0;
    QTest::newRow("variable à expression") << "tableau" << "y" << "0.002" << false
                                           << QStringList{"u(y) (ligne 0)", "double-clic sur l'en-tête de y"} << ""
                                           << "" << 0.0;
    QTest::newRow("texte") << "tableau" << "T" << "0.002" << true << QStringList{"u(T) (ligne 0)", "T est un texte"}
                           << "" << "" << 0.0;
    QTest::newRow("constante calculée") << "constantes" << "Tm" << "0.002\r\n0.003" << false
                                        << QStringList{"u(Tm) (pages 1, 2)", "incertitudes de y"} << "" << "" << 0.0;
    QTest::newRow("paramètre de modèle") << "constantes" << "a" << "0.002" << true
                                         << QStringList{"u(a) (page 1)", "modélisation"} << "" << "" << 0.0;
    // Refused beside a kept cell: u(L) takes it, u(M) is refused.
    QTest::newRow("nombre de la feuille et son calcul")
        << "globales" << "L" << "0.002\t1\t0.003" << true << QStringList{"u(M)", "incertitudes de L"} << "L" << "M"
        << 2.0;
  }
  void collageGardeOuRefuse() {
    QFETCH(QString, ou);
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(bool, clavier);
    QFETCH(QStringList, dit);
    QFETCH(QString, garde);
    QFETCH(QString, derivee);
    QFETCH(double, facteur);
    document();
    if (QTest::currentTestFailed()) return;
    const auto avant = toutesLesValeurs();
    const auto uAvant = toutesLesIncertitudes();
    erreurs_.clear();
    colleIncertitude(ou, nom, texte, clavier);
    if (QTest::currentTestFailed()) return;
    if (!dit.isEmpty()) {
      QTRY_VERIFY_WITH_TIMEOUT(!erreurs_.isEmpty(), DelaiModale);
      LaisseCalculer();
      QCOMPARE(erreurs_.size(), 1);
      for (const QString& d : dit) QVERIFY2(erreurs_[0].contains(d), qPrintable(d + " absent de : " + erreurs_[0]));
    } else {
      LaisseCalculer();
      QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    }
    // Nothing else changes: no value, and no uncertainty but the kept one
    // and those computed from it.
    const auto apres = toutesLesValeurs();
    for (const auto& [q, valeurs] : avant) QVERIFY2(apres.count(q) && memesValeurs(apres.at(q), valeurs), q.c_str());
    const auto uApres = toutesLesIncertitudes();
    const int iGarde = garde.isEmpty() ? GrandeurInconnue : IndexNom(garde.toStdString());
    for (const auto& [q, u] : uAvant) {
      const Tgrandeur* g = GrandeurDuDocument(IndexNom(q));
      const bool suit = iGarde != GrandeurInconnue && g && g->fonct.depend.test(static_cast<std::size_t>(iGarde));
      if (q == garde.toStdString() || suit) continue;
      QVERIFY2(uApres.count(q) && memesValeurs(uApres.at(q), u), q.c_str());
    }
    if (garde.isEmpty()) return;
    QVERIFY2(memeIncertitude(incertitude(garde), 0.002), qPrintable(QString::number(incertitude(garde))));
    QVERIFY2(memeIncertitude(incertitude(derivee), facteur * 0.002), qPrintable(QString::number(incertitude(derivee))));
  }

  // The decimal mark chosen in Options > Affichage (1 the point, 2 the comma).
  void choisitSeparateur(int item) {
    bool vu = false;
    plusTard<TOptionsDlg>([&vu, item](TOptionsDlg* d) {
      vu = true;
      d->findChild<QRadioButton*>(QString("SeparateurRG%1").arg(item))->click();
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    f_->action("OptionsItem")->trigger();
    QVERIFY(vu);
    QCOMPARE(separateurDecimal, item == 2 ? ',' : '.');
  }

  // A paste under either decimal mark reads each number of the clipboard
  // as one number in one cell: a line with tabs has a cell between tabs, a
  // line without tabs that reads as one number under the mark (the decimal
  // comma, blanks between groups of thousands) is one cell, a quoted cell
  // is one cell, each line of the text goes to the next row. The cells
  // taken hold those numbers, nothing else of the document changes but
  // what is computed from them, and nothing is refused — in each grid, by
  // Ctrl+V and by Edition > Coller.
  void collageSousLesDeuxSeparateurs_data() {
    QTest::addColumn<int>("separateur");  // 1 the point, 2 the comma
    QTest::addColumn<QString>("ou");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("surValeur");  // from nom's value cell, else from u(nom)
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("clavier");
    QTest::addColumn<double>("valeur");   // nom's first value after (NaN: as it was)
    QTest::addColumn<double>("u");        // u(nom), first row (NaN: as it was)
    QTest::addColumn<double>("u2");       // u(nom), second row or page (NaN: as it was)
    const double nan = NaN;
    const struct Tcas {
      int sep;
      bool valeur;
      const char* texte;
      double v, u, u2;
      bool plusieurs;  // needs a second row or page (not the sheet's numbers)
    } cas[] = {
        {2, false, "0,002", nan, 0.002, nan, false},
        {2, false, "0,002\r\n", nan, 0.002, nan, false},
        {2, false, " 0,002 ", nan, 0.002, nan, false},
        {2, false, "0.002", nan, 0.002, nan, false},
        {2, false, "\"0,002\"", nan, 0.002, nan, false},
        {2, false, "0,002\r\n0,003\r\n", nan, 0.002, 0.003, true},
        {2, false, "1 200,5", nan, 1200.5, nan, false},
        {2, true, "0,5\t0,002", 0.5, 0.002, nan, true},
        {2, true, "\"0,5\"\t\"0,002\"\r\n", 0.5, 0.002, nan, true},
        {2, true, "12 000,5", 12000.5, nan, nan, true},
        {2, true, "1,2", 1.2, nan, nan, true},
        {1, false, "0.002", nan, 0.002, nan, false},
        {1, false, "\"0,002\"", nan, 0.002, nan, false},
        {1, false, "0.002\r\n0.003\r\n", nan, 0.002, 0.003, true},
        {1, true, "0.5\t0.002", 0.5, 0.002, nan, true},
        {1, true, "0.5,0.002", 0.5, 0.002, nan, true},
    };
    const struct {
      const char *ou, *nom;
    } grilles[] = {{"tableau", "x"}, {"constantes", "m"}, {"globales", "L"}};
    int n = 0;
    for (const auto& g : grilles)
      for (const Tcas& c : cas) {
        const bool globale = QString(g.ou) == "globales";
        if (globale && (c.valeur || c.plusieurs)) continue;
        const bool clavier = n++ % 2 == 0;
        const QString nomCas = QString("%1 %2 %3 %4")
                                   .arg(c.sep == 2 ? "virgule" : "point", g.ou,
                                        QString(c.texte).replace("\r\n", "⏎").replace('\t', "⇥"),
                                        clavier ? "Ctrl+V" : "Coller");
        QTest::newRow(qPrintable(nomCas)) << c.sep << g.ou << g.nom << c.valeur << QString(c.texte) << clavier
                                          << c.v << c.u << c.u2;
      }
  }
  void collageSousLesDeuxSeparateurs() {
    QFETCH(int, separateur);
    QFETCH(QString, ou);
    QFETCH(QString, nom);
    QFETCH(bool, surValeur);
    QFETCH(QString, texte);
    QFETCH(bool, clavier);
    QFETCH(double, valeur);
    QFETCH(double, u);
    QFETCH(double, u2);
    document();
    if (QTest::currentTestFailed()) return;
    choisitSeparateur(separateur);
    if (QTest::currentTestFailed()) return;
    const int q = IndexNom(nom.toStdString());
    const Tgrandeur* g = GrandeurDuDocument(q);
    QVERIFY(g);
    const auto avant = toutesLesValeurs();
    const auto uAvant = toutesLesIncertitudes();
    erreurs_.clear();
    colleIncertitude(ou, nom, texte, clavier, surValeur);
    if (QTest::currentTestFailed()) return;
    LaisseCalculer();
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    const auto apres = toutesLesValeurs();
    const auto uApres = toutesLesIncertitudes();
    // The cells taken.
    std::vector<double> attendues = avant.count(nom.toStdString()) ? avant.at(nom.toStdString()) : std::vector<double>{};
    if (!std::isnan(valeur)) {
      QVERIFY(!attendues.empty());
      attendues[0] = valeur;
    }
    if (avant.count(nom.toStdString()))
      QVERIFY2(memesValeurs(apres.at(nom.toStdString()), attendues),
               qPrintable(texteListe(apres.at(nom.toStdString()))));
    std::vector<double> uAttendues = uAvant.at(nom.toStdString());
    if (!std::isnan(u)) uAttendues[0] = u;
    if (!std::isnan(u2)) uAttendues[1] = u2;
    QVERIFY2(memesIncertitudes(uApres.at(nom.toStdString()), uAttendues),
             qPrintable(texteListe(uApres.at(nom.toStdString()))));
    // Nothing else, but what is computed from nom.
    for (const auto& [n, v] : avant) {
      const Tgrandeur* h = GrandeurDuDocument(IndexNom(n));
      if (n == nom.toStdString() || (h && h->fonct.depend.test(static_cast<std::size_t>(q)))) continue;
      QVERIFY2(apres.count(n) && memesValeurs(apres.at(n), v), n.c_str());
    }
    for (const auto& [n, v] : uAvant) {
      const Tgrandeur* h = GrandeurDuDocument(IndexNom(n));
      if (n == nom.toStdString() || (h && h->fonct.depend.test(static_cast<std::size_t>(q)))) continue;
      QVERIFY2(uApres.count(n) && memesIncertitudes(uApres.at(n), v), n.c_str());
    }
  }

  // Every kind of uncertainty a user gives (a value typed in its cell, an
  // expression or a second expression in the quantity's dialog; for a
  // measured quantity, a page constant, a number of the sheet) is found
  // again, with every uncertainty computed from it, after Save As in either
  // form and File > Open in a fresh main window, and after the recovery of
  // the auto-save.
  void incertitudeDonneeRetrouvee_data() {
    QTest::addColumn<QString>("ou");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("champ");  // valeur, A (Incertitude-type), B (second one)
    QTest::addColumn<QString>("texte");
    const struct {
      const char *ou, *nom;
    } grandeurs[] = {{"tableau", "x"}, {"constantes", "m"}, {"globales", "L"}};
    for (const auto& g : grandeurs) {
      const QString n = QString::fromUtf8(g.nom);
      QTest::newRow(qPrintable(n + " valeur tapée")) << g.ou << n << "valeur" << "0,002";
      QTest::newRow(qPrintable(n + " expression")) << g.ou << n << "A" << "0.001+0.01*abs(" + n + ")";
      QTest::newRow(qPrintable(n + " nombre dans le dialogue")) << g.ou << n << "A" << "0,003";
      QTest::newRow(qPrintable(n + " seconde expression")) << g.ou << n << "B" << "0.004";
    }
  }
  void incertitudeDonneeRetrouvee() {
    QFETCH(QString, ou);
    QFETCH(QString, nom);
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    document();
    if (QTest::currentTestFailed()) return;
    if (champ == "valeur") {
      tapeIncertitude(ou, nom, texte);
    } else {
      QVERIFY(ouvreEnTete(ou, nom, [champ, texte](TModifDlg* d) {
        (champ == "A" ? d->EditIncertitude : d->EditIncertitude_TypeB)->setText(texte);
      }));
    }
    if (QTest::currentTestFailed()) return;
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    QVERIFY2(std::isfinite(incertitude(nom)) && incertitude(nom) > 0, qPrintable(QString::number(incertitude(nom))));
    const auto avant = toutesLesIncertitudes();
    const auto expressionsAvant = expressionsIncertitudes();
    // What a kill leaves: the auto-save as the program writes it.
    QVERIFY(ModifFichier);
    f_->commandes().SauveEtatCourant();
    const QString auto_ = chemin("garde_auto.kw3");
    QFile::remove(auto_);
    QVERIFY(QFile::copy(QString::fromStdString(nomFichierAutoSauvegarde), auto_));
    for (const QString& fichier : {QStringLiteral("donnee.kw3"), QStringLiteral("donnee.kxml")}) {
      QFile::remove(chemin(fichier));
      QVERIFY(EnregistreSous(*f_, dossier_.path(), fichier));
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chemin(fichier)), DelaiModale);
    }
    const auto compare = [&](const QString& comment) {
      QCOMPARE(NbrePages, 2);
      const auto apres = toutesLesIncertitudes();
      for (const auto& [q, u] : avant)
        QVERIFY2(apres.count(q) && memesIncertitudes(apres.at(q), u),
                 qPrintable(comment + " : u(" + q.c_str() + ") " + texteListe(u) + " devenu " +
                            (apres.count(q) ? texteListe(apres.at(q)) : QString())));
      QCOMPARE(expressionsIncertitudes(), expressionsAvant);
      QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
    };
    for (const QString& fichier : {QStringLiteral("donnee.kw3"), QStringLiteral("donnee.kxml")}) {
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*f_, chemin(fichier)));
      QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2, DelaiModale);
      LaisseCalculer();
      compare(fichier);
      if (QTest::currentTestFailed()) return;
    }
    // "Récupération sauvegarde auto." in a fresh main window.
    arrete();
    demarre();
    const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
    QFile::remove(cible);
    QVERIFY(QFile::copy(auto_, cible));
    f_->action("RecupItem")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2, DelaiModale);
    LaisseCalculer();
    compare("récupération");
  }

  // A double click on the header of L, a number of the sheet, opens its
  // quantity dialog with the uncertainty field; what is given there is
  // kept through a compile, and M=2*L follows.
  void enteteDuNombreDeLaFeuille() {
    document();
    if (QTest::currentTestFailed()) return;
    QVERIFY(ouvreEnTete("globales", "L", [](TModifDlg* d) { d->EditIncertitude->setText("0,003"); }));
    QVERIFY(memeIncertitude(incertitude("L"), 0.003));
    QVERIFY(memeIncertitude(incertitude("M"), 0.006));
    FValeurs->MajBtnClick();
    QVERIFY2(memeIncertitude(incertitude("L"), 0.003), qPrintable(QString::number(incertitude("L"))));
    QVERIFY(memeIncertitude(incertitude("M"), 0.006));
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
  }
};

QTEST_MAIN(TestIncertitudesTapees)
#include "test_incertitudestapees.moc"
