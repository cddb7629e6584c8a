// The graph follows the rows it is drawn over: after an edit of the shown
// page's rows through the program's own commands, whether the graph window
// was put aside, left behind the table or shown beside it meanwhile, the
// graph shows the picture the document gives now, its points are the
// table's rows, and every point of a drawn model curve is the model at its
// abscissa with the page's parameters, over the rows of its fit interval (a
// model not computed again draws nothing).
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The edits of the rows, each through the table's or the menus' commands.
enum class Edition {
  suppression,  // rows premiere..derniere selected, "Sup. ligne", "Oui"
  tri,          // "Trier" by the second column
  insertion,    // a row typed on the entry row, placed by the sort on leaving the grid
  collage,      // three rows pasted (Ctrl+V) over rows from premiere on
  moins,        // "Rééchantillonner" to fewer rows
  plus,         // "Rééchantillonner" to more rows
  annulation,   // rows premiere..derniere deleted, then "Annuler"
  saisie,       // a value typed over the second column of row premiere
};

// Where the graph window is while the table is edited.
enum class Place {
  reduite,   // minimised, shown again after the edit
  derriere,  // behind the maximised table, brought to the front after it
  cote,      // beside the table (Fenêtre > mosaïque), left as it is
};

// A lesson: I in mA against U on two pages, each fitted with a line.
const char* const lecon = "lecon.kw3";
QByteArray DocumentLecon() {
  QByteArray t = "PALOMIDE KORVANEL WINDOWS 1.0\r\n";
  const auto section = [&t](int n, const char* nom, std::initializer_list<const char*> lignes) {
    t += "\xA3" + QByteArray::number(n) + " " + nom + "\r\n";
    for (const char* l : lignes) t += QByteArray(l) + "\r\n";
  };
  section(2, "NOM VAR", {"U", "I"});
  section(2, "GENRE VAR", {"0", "0"});
  section(2, "UNITE VAR", {"V", "mA"});
  section(2, "NOM PARAM", {"a", "b"});
  section(2, "UNITE PARAM", {"mA/V", "mA"});
  section(1, "MODELISATION", {"I=a*U+b"});
  section(2, "ACQUISITION", {"FICHIER", ""});
  section(0, "GRAPHE VAR", {});
  for (const double r : {0.1, 0.22}) {
    section(1, "PAGE COMMENT", {r < 0.2 ? "R = 100 ohms" : "R = 220 ohms"});
    t += "&26 VALEUR VAR\r\n";
    for (int i = 0; i < 26; ++i) {
      const double u = 0.2 * i;
      t += " " + QByteArray::number(u, 'e', 14) + " " + QByteArray::number(u / r + 0.05 * std::sin(7.0 * i), 'e', 14) + "\r\n";
    }
    t += "&1 DEBUT\r\n0\r\n&1 FIN\r\n-1\r\n";
  }
  return t;
}

double valeurA(const TVecteur& v, int i) { return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : NAN; }

// The k-th variable's values on page p (0 the abscissa).
const TVecteur& colonne(const Tpage& p, int k) { return p.ValeurVar[static_cast<std::size_t>(indexVariab[static_cast<std::size_t>(k)])]; }

bool proches(double a, double b, double echelle) { return std::abs(a - b) <= 1e-6 * (1 + std::abs(echelle)); }

// Each key to the widget that has the keyboard, then Return.
void tape(const QString& texte) {
  for (const QChar c : texte) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, QString(c));
  }
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w);
  QTest::keyClick(w, Qt::Key_Return);
  QCoreApplication::processEvents();
}

}  // namespace

class TestModeleSuitDonnees : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  // The model of the document shown, at abscissa x with page p's parameters.
  static double modele(const Tpage& p, double x) {
    const auto& v = p.ValeurParam[ParamNormal];
    if (NbreParametres[ParamNormal] == 2) return v[1] * x + v[2];  // I=a*U+b
    return v[1] * std::cos(2 * M_PI * x / v[2] + v[3]);  // angle=A*cos(2*pi*t/T+phi)
  }

  // Page numero's points and model curves on the first graph: each point
  // the table's row it stands for; each point of a model curve the model at
  // its abscissa, the abscissas those of the rows of its fit interval.
  // Returns the number of model points checked.
  static int courbesVerifiees(TFgrapheVariab& g, int numero) {
    Tpage& p = *pages[static_cast<std::size_t>(numero)];
    int vus = 0;
    bool toutesLesLignes = false;
    for (const auto& c : g.coeur().G(1).courbes) {
      if (c->Page != numero || c->IndexBande != 0) continue;
      const TVecteur& x = c->valX.vecteur();
      const TVecteur& y = c->valY.vecteur();
      // A line over the page's copy of its model values stands for the model.
      const bool copieModele = c->IndexModele == 0 && c->varY &&
                               p.ValeurLisse.estSepare(CodeGrandeur(c->varY)) &&
                               c->valY.ptr() == &p.ValeurLisse[CodeGrandeur(c->varY)];
      if ((c->IndexModele == 0 || c->CourbeExp) && !copieModele) {
        if (!c->varX || !c->varY || !c->trace.test(trPoint)) continue;
        const TVecteur& tx = p.ValeurVar[static_cast<std::size_t>(CodeGrandeur(c->varX))];
        const TVecteur& ty = p.ValeurVar[static_cast<std::size_t>(CodeGrandeur(c->varY))];
        if (c->finC > p.nmes() - 1) {
          QTest::qFail(qPrintable(QString("points jusqu'à la ligne %1 sur %2").arg(c->finC).arg(p.nmes())), __FILE__, __LINE__);
          return vus;
        }
        for (int i = std::max(c->DebutC, 0); i <= c->finC; ++i) {
          const bool pareil = (std::isnan(valeurA(x, i)) && std::isnan(valeurA(tx, i))) || valeurA(x, i) == valeurA(tx, i);
          const bool pareilY = (std::isnan(valeurA(y, i)) && std::isnan(valeurA(ty, i))) || valeurA(y, i) == valeurA(ty, i);
          if (!pareil || !pareilY) {
            QTest::qFail(qPrintable(QString("point %1 : tracé (%2 ; %3), tableau (%4 ; %5)")
                                        .arg(i).arg(valeurA(x, i)).arg(valeurA(y, i)).arg(valeurA(tx, i)).arg(valeurA(ty, i))),
                         __FILE__, __LINE__);
            return vus;
          }
        }
        toutesLesLignes = toutesLesLignes || (c->DebutC <= 0 && c->finC == p.nmes() - 1);
        continue;
      }
      if (!copieModele && c->IndexModele != 1) continue;
      // The model's abscissas: the rows of its fit interval (its own
      // sampling when it is drawn beyond them).
      std::vector<double> lignes, traces;
      const int fin = p.Fin[1] < 0 ? p.nmes() - 1 : p.Fin[1];
      const TVecteur& tx = p.ValeurVar[static_cast<std::size_t>(CodeGrandeur(c->varX))];
      for (int i = std::max(p.Debut[1], 0); i <= fin && i < p.nmes(); ++i)
        if (std::isfinite(valeurA(tx, i))) lignes.push_back(valeurA(tx, i));
      for (int i = std::max(c->DebutC, 0); i <= c->finC && i < static_cast<int>(std::min(x.size(), y.size())); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        const double attendu = modele(p, x[i]);
        if (!proches(y[i], attendu, attendu)) {
          QTest::qFail(qPrintable(QString("modèle, point %1 : x = %2, tracé %3, modèle %4").arg(i).arg(x[i]).arg(y[i]).arg(attendu)),
                       __FILE__, __LINE__);
          return vus;
        }
        traces.push_back(x[i]);
        ++vus;
      }
      if (!g.coeur().G(1).OptionModele.test(OmExtrapole)) {
        std::sort(lignes.begin(), lignes.end());
        std::sort(traces.begin(), traces.end());
        if (lignes != traces) {
          QTest::qFail(qPrintable(QString("le modèle est tracé sur %1 abscisses, le tableau en a %2 (de %3 à %4)")
                                      .arg(traces.size()).arg(lignes.size()).arg(traces.empty() ? NAN : traces.front())
                                      .arg(traces.empty() ? NAN : traces.back())),
                       __FILE__, __LINE__);
          return vus;
        }
      }
    }
    if (!toutesLesLignes) QTest::qFail("les points ne couvrent pas les lignes de la page", __FILE__, __LINE__);
    return vus;
  }

  // The graph as shown is the one it draws now, its curves the page's.
  void verifieGraphe(TFgrapheVariab& g, int numero) {
    QTRY_VERIFY(g.vue(1).isVisible());
    LaisseCalculer();
    const QImage vue = g.vue(1).grab().toImage();
    g.vue(1).invalide();
    QVERIFY2(vue == g.vue(1).grab().toImage(), "image du graphe d'avant la modification");
    const int vus = courbesVerifiees(g, numero);
    if (QTest::currentTestFailed()) return;
    // A curve drawn only for a page computed, and so are the fit's results.
    if (!pages[static_cast<std::size_t>(numero)]->ModeleCalcule) {
      QCOMPARE(vus, 0);
      auto* resultats = g.findChild<QTextEdit*>("memoResultat");
      QVERIFY(resultats);
      QVERIFY2(!resultats->toPlainText().contains("Ecart-type"), qPrintable(resultats->toPlainText()));
    } else {
      QVERIFY(vus > 0);
      resultatsDesLignes(g, numero);
    }
  }

  // A computed page's fit is the fit of its rows as they are (the lesson's
  // line: least squares over its fit interval), and the results shown are
  // that fit's.
  static void resultatsDesLignes(TFgrapheVariab& g, int numero) {
    const Tpage& p = *pages[static_cast<std::size_t>(numero)];
    if (NbreParametres[ParamNormal] == 2) {
      const int fin = p.Fin[1] < 0 ? p.nmes() - 1 : std::min(p.Fin[1], p.nmes() - 1);
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (int i = std::max(p.Debut[1], 0); i <= fin; ++i) {
        const double x = valeurA(colonne(p, 0), i), y = valeurA(colonne(p, 1), i);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
      }
      const double a = (n * sxy - sx * sy) / (n * sxx - sx * sx), b = (sy - a * sx) / n;
      const auto& v = p.ValeurParam[ParamNormal];
      QVERIFY2(std::abs(v[1] - a) <= 1e-6 * std::abs(a) && std::abs(v[2] - b) <= 1e-6 * (std::abs(b) + std::abs(a)),
               qPrintable(QString("ajustement a = %1, b = %2 ; lignes a = %3, b = %4").arg(v[1]).arg(v[2]).arg(a).arg(b)));
    }
    auto* resultats = g.findChild<QTextEdit*>("memoResultat");
    QVERIFY(resultats);
    const QString montre = resultats->toPlainText();
    if (numero != pageCourante) return;
    Tmodelisation& m = g.coeur().modelisation;
    m.MajResultat();
    QStringList attendu;
    for (const auto& l : m.resultat) attendu << QString::fromStdString(l.texte);
    QCOMPARE(montre, attendu.join('\n'));
  }

  // Rows premiere..derniere selected and deleted, "Oui" answered.
  static void supprime(TFValeurs& valeurs, QTableView& grille, int premiere, int derniere) {
    const int avant = PageCouranteOuRien()->nmes();
    grille.selectionModel()->select(
        QItemSelection(grille.model()->index(premiere, 0), grille.model()->index(derniere, 0)),
        QItemSelectionModel::ClearAndSelect);
    plusTard<QMessageBox>([](QMessageBox* b) { b->findChild<QPushButton*>("oui")->click(); });
    valeurs.action("DelSelectBtn")->trigger();
    QTRY_COMPARE(PageCouranteOuRien()->nmes(), avant - (derniere - premiere + 1));
  }

  // The keyboard out of the grid, to another widget of its window: a
  // pending sort is done.
  static void quitteGrille(TFValeurs& valeurs) {
    auto* onglets = valeurs.findChild<QTabBar*>();
    QVERIFY(onglets);
    onglets->setFocus();
    QTRY_VERIFY(onglets->hasFocus());
    LaisseCalculer();
  }

  static void editeLignes(TFKorvanelMain& f, TFValeurs& valeurs, QTableView& grille, Edition edition, int premiere,
                          int derniere) {
    Tpage& p = *PageCouranteOuRien();
    const int avant = p.nmes();
    switch (edition) {
      case Edition::suppression: supprime(valeurs, grille, premiere, derniere); break;
      case Edition::tri: {
        grille.setCurrentIndex(grille.model()->index(0, 1));
        plusTard<TSuppressionDlg>([](TSuppressionDlg* d) { d->accept(); });
        valeurs.action("TriBtn")->trigger();
        const TVecteur& cle = p.ValeurVar[static_cast<std::size_t>(IndexNom("angle"))];
        QTRY_VERIFY(std::is_sorted(cle.begin(), cle.begin() + avant));
        break;
      }
      case Edition::insertion: {
        // Between rows 5 and 6, typed at the end.
        const double x = (valeurA(colonne(p, 0), 5) + valeurA(colonne(p, 0), 6)) / 2;
        const double y = valeurA(colonne(p, 1), 5);
        grille.setFocus();
        grille.setCurrentIndex(grille.model()->index(avant, 0));
        QTRY_VERIFY(grille.hasFocus());
        tape(QString::number(x, 'g', 10));
        grille.setCurrentIndex(grille.model()->index(avant, 1));
        tape(QString::number(y, 'g', 10));
        QTRY_COMPARE(p.nmes(), avant + 1);
        quitteGrille(valeurs);
        QTRY_COMPARE(valeurA(colonne(p, 0), 6), x);
        break;
      }
      case Edition::collage: {
        // Three rows of another measurement over rows premiere...
        QString texte;
        for (int k = 0; k < 3; ++k) {
          const double x = valeurA(colonne(p, 0), premiere + k) + 0.05;
          const double y = valeurA(colonne(p, 1), premiere + k) * 1.1;
          texte += QString::number(x, 'g', 10) + '\t' + QString::number(y, 'g', 10) + '\n';
        }
        QApplication::clipboard()->setText(texte);
        grille.setFocus();
        grille.setCurrentIndex(grille.model()->index(premiere, 0));
        QTRY_VERIFY(grille.hasFocus());
        const double ancien = valeurA(colonne(p, 1), premiere);
        QTest::keyClick(&grille, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(valeurA(colonne(p, 1), premiere) != ancien);
        quitteGrille(valeurs);
        break;
      }
      case Edition::moins:
      case Edition::plus: {
        int attendu = 0;
        const bool moins = edition == Edition::moins;
        plusTard<TPageEchantillonDlg>([&attendu, moins](TPageEchantillonDlg* d) {
          (moins ? d->GroupBox1->NmesSpinBas : d->GroupBox1->NmesSpinHaut)->click();
          attendu = d->GroupBox1->nouveau();
          d->accept();
        });
        f.action("EchantillonnerItem")->trigger();
        QTRY_VERIFY(attendu > 0);
        QCOMPARE(p.nmes(), attendu);
        QVERIFY(moins ? attendu < avant : attendu > avant);
        // The grid as shown: no row of the page as it was below the last one.
        QTRY_COMPARE(grille.verticalHeader()->count(), grille.model()->rowCount());
        for (int r = attendu; r < grille.verticalHeader()->count(); ++r)
          for (int c = 0; c < grille.model()->columnCount(); ++c)
            QVERIFY2(grille.model()->index(r, c).data().toString().isEmpty(),
                     qPrintable(QString("ligne %1 : %2").arg(r).arg(grille.model()->index(r, c).data().toString())));
        break;
      }
      case Edition::annulation: {
        supprime(valeurs, grille, premiere, derniere);
        if (QTest::currentTestFailed()) return;
        f.MenuEditionClick();
        QAction* restaurer = f.action("RestaurerItem");
        QVERIFY(restaurer->isVisible());
        restaurer->trigger();
        QTRY_COMPARE(p.nmes(), avant);
        break;
      }
      case Edition::saisie: {
        grille.setFocus();
        grille.setCurrentIndex(grille.model()->index(premiere, 1));
        QTRY_VERIFY(grille.hasFocus());
        const double y = std::round(valeurA(colonne(p, 1), premiere)) + 3.5;
        tape(QString::number(y, 'g', 10));
        QTRY_COMPARE(valeurA(colonne(p, 1), premiere), y);
        quitteGrille(valeurs);
        break;
      }
    }
  }

private slots:
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // A fitted document opened, page numero shown, its rows edited while the
  // graph window is minimised, behind the table or beside it.
  void laCourbeDuModeleSuitLesLignes_data() {
    QTest::addColumn<QString>("document");  // Pendule.kw3 by Ouvrir, by the Help menu's examples, the lesson
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("derniere");
    QTest::addColumn<int>("place");
    const auto ligne = [](const char* nom, const QString& doc, int numero, Edition e, int premiere, int derniere,
                          Place place) {
      QTest::newRow(nom) << doc << numero << static_cast<int>(e) << premiere << derniere << static_cast<int>(place);
    };
    for (const char* doc : {"Ouvrir", "menu Exemples"}) {
      const QString d = doc;
      ligne(qPrintable(QString("une ligne, %1").arg(doc)), d, 2, Edition::suppression, 5, 5, Place::reduite);
      ligne(qPrintable(QString("trois lignes, %1").arg(doc)), d, 2, Edition::suppression, 10, 12, Place::reduite);
      ligne(qPrintable(QString("première ligne, %1").arg(doc)), d, 2, Edition::suppression, 0, 0, Place::reduite);
      ligne(qPrintable(QString("tri, %1").arg(doc)), d, 2, Edition::tri, -1, -1, Place::reduite);
    }
    const struct {
      const char* nom;
      Edition e;
      int premiere, derniere;
    } editions[] = {
        {"suppression", Edition::suppression, 10, 10}, {"insertion", Edition::insertion, -1, -1},
        {"collage", Edition::collage, 8, 10},          {"moins de lignes", Edition::moins, -1, -1},
        {"plus de lignes", Edition::plus, -1, -1},     {"annulation", Edition::annulation, 10, 11},
        {"saisie", Edition::saisie, 12, 12},
    };
    const struct {
      const char* nom;
      Place place;
    } places[] = {{"à côté", Place::cote}, {"derrière", Place::derriere}, {"réduit", Place::reduite}};
    for (const auto& e : editions)
      for (const auto& pl : places)
        for (int numero : {1, 2}) {
          // Page 1 with the graph beside the table only.
          if (numero == 1 && pl.place != Place::cote) continue;
          ligne(qPrintable(QString("leçon, %1, graphe %2, page %3").arg(e.nom, pl.nom).arg(numero)), lecon, numero, e.e,
                e.premiere, e.derniere, pl.place);
        }
  }
  void laCourbeDuModeleSuitLesLignes() {
    QFETCH(QString, document);
    QFETCH(int, numero);
    QFETCH(int, edition);
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    QFETCH(int, place);
    DemarreCoeurDeTest(dossier_.path());
    RepertoireExemples = std::string(KORVANEL_SOURCES) + "/doc/Exemples/";
    NoteHooksParDefaut();
    InstalleHooksQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    if (document == "menu Exemples") {
      fenetre_->findChild<QAction*>("Exemple3")->trigger();
    } else if (document == lecon) {
      QFile f(dossier_.filePath(lecon));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(DocumentLecon());
      f.close();
      QVERIFY(OuvreParMenu(*fenetre_, f.fileName()));
    } else {
      QVERIFY(OuvreParMenu(*fenetre_, QString(KORVANEL_SOURCES) + "/doc/Exemples/Pendule.kw3"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2 && pages[1]->ModeleCalcule, 20000);
    VaPage(*fenetre_, numero);
    QCOMPARE(pageCourante, numero);
    auto* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    // Its own size kept while it is put aside and shown again.
    Cadre(g)->showNormal();
    LaisseCalculer();
    g->vue(1).repaint();
    QTRY_VERIFY_WITH_TIMEOUT(pages[numero]->ModeleCalcule, 20000);
    LaisseCalculer();
    QVERIFY(courbesVerifiees(*g, numero) > 0);

    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    valeurs->ActiveOnglet(Tonglet::tableau);
    switch (static_cast<Place>(place)) {
      case Place::reduite: Cadre(g)->showMinimized(); break;
      case Place::derriere:
        Cadre(valeurs)->showMaximized();
        fenetre_->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Cadre(valeurs)));
        break;
      case Place::cote: fenetre_->action("MosaiqueVItem")->trigger(); break;
    }
    LaisseCalculer();
    if (static_cast<Place>(place) == Place::cote) QTRY_VERIFY(g->vue(1).isVisible() && valeurs->isVisible());
    auto* grille = valeurs->findChild<QTableView*>("gridVariab");
    QVERIFY(grille);
    editeLignes(*fenetre_, *valeurs, *grille, static_cast<Edition>(edition), premiere, derniere);
    if (QTest::currentTestFailed()) return;
    LaisseCalculer();
    switch (static_cast<Place>(place)) {
      case Place::reduite: Cadre(g)->showNormal(); break;
      case Place::derriere: fenetre_->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Cadre(g))); break;
      case Place::cote: break;
    }
    LaisseCalculer();
    verifieGraphe(*g, numero);
  }
};

QTEST_MAIN(TestModeleSuitDonnees)
#include "test_modelesuitdonnees.moc"
