// What the user types into a keyboard document is kept, typed with real
// key events into the windows that the main window's menu builds:
// - every pair typed row by row in the data window's value table is in the
//   page, whatever the order and whether the page sorts itself, and no key
//   reaches another field; "RàZ" empties the page; rows typed over one after
//   the other each replace the row the cursor came to, however the sort
//   moves them;
// - the dialog "Entrée de données au clavier" shows every row, refuses a
//   name only for the names it holds now, keeps nothing of a try given up,
//   and a refusal leaves the open document whole.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boitemessage.h"
#include "docfiles/ecritkw3.h"
#include "numeric/modules.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "cheminsessai.h"

namespace {

struct Tpaire {
  double x, y;
  bool operator<(const Tpaire& b) const { return x < b.x || (x == b.x && y < b.y); }
};

// Typed as a user types: each key to the widget that has the keyboard, the
// event loop run after it, as between two real key presses.
// False when no widget has the keyboard.
[[nodiscard]] bool tape(int touche, const QString& texte = {}) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return false;
  if (texte.isEmpty()) QTest::keyClick(w, static_cast<Qt::Key>(touche));
  else QTest::keyClicks(w, texte);
  QCoreApplication::processEvents();
  return true;
}
[[nodiscard]] bool tapeTexte(const QString& t) {
  for (const QChar c : t)
    if (!tape(0, QString(c))) return false;
  return true;
}

// The text of a number as typed in French: a decimal comma.
QString enFrancais(double v) { return QString::number(v, 'g', 6).replace('.', ','); }

}  // namespace

class TestSaisieClavier : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> f_;
  QStringList erreurs_;

  QAction* item(const char* nom) {
    QAction* a = f_->action(nom);
    [&] { QVERIFY2(a, nom); }();
    return a;
  }

  // Nouveau > Clavier with OA (cm) and OAp (cm), the sort box as asked.
  void nouveauOA(bool tri) {
    plusTard<TNewClavierDlg>([tri](TNewClavierDlg* d) {
      const char* cellules[2][2] = {{"OA", "cm"}, {"OAp", "cm"}};
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) d->GridVariab->setItem(r, c, new QTableWidgetItem(cellules[r][c]));
      d->TriCB->setChecked(tri);
      d->accept();
    });
    item("NewClavierItem")->trigger();
    QVERIFY(FValeurs);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(NbreVariab, 2);
    // The main window has the keyboard again once the dialog is gone.
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }

  // The page's points, in their order.
  static std::vector<Tpaire> page() {
    std::vector<Tpaire> l;
    const Tpage* p = pages[pageCourante];
    for (int i = 0; i < p->nmes(); ++i) l.push_back({p->ValeurVar[0][i], p->ValeurVar[1][i]});
    return l;
  }
  static QString texte(const std::vector<Tpaire>& l) {
    QStringList s;
    for (const Tpaire& p : l) s << QString("(%1, %2)").arg(p.x).arg(p.y);
    return s.join(' ');
  }
  static bool egales(std::vector<Tpaire> a, std::vector<Tpaire> b, bool trier) {
    if (trier) {
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
    }
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i].x - b[i].x) > 1e-9 || std::fabs(a[i].y - b[i].y) > 1e-9) return false;
    return true;
  }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_ << QString::fromStdString(m); };
    reglages.ClavierAvecGraphe = true;
    f_ = std::make_unique<TFKorvanelMain>();
    f_->resize(1200, 900);
    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }
  void cleanup() {
    ModifFichier = false;
    f_.reset();
    RazCoeur();
  }

  // Rows typed key by key from the first OA cell (Tab or Enter after each
  // value), even while the graph draws and sorts between two keys: every
  // pair typed is in the page, as typed without the sort, in the order of
  // OA with it once the table is left; no key lands elsewhere. "RàZ" then
  // empties the page, a value being typed included.
  void chaquePaireTapeeEstGardee_data() {
    QTest::addColumn<QString>("ordre");
    QTest::addColumn<bool>("tri");
    QTest::addColumn<int>("separateur");
    for (const char* ordre : {"décroissant", "aléatoire", "croissant"})
      for (const bool tri : {true, false})
        for (const int sep : {int(Qt::Key_Tab), int(Qt::Key_Return)})
          QTest::addRow("%s %s %s", ordre, tri ? "trié" : "non trié", sep == Qt::Key_Tab ? "Tab" : "Entrée")
              << QString(ordre) << tri << sep;
  }
  void chaquePaireTapeeEstGardee() {
    QFETCH(QString, ordre);
    QFETCH(bool, tri);
    QFETCH(int, separateur);
    // OA from -15 to -50 cm and the image distance of a 10 cm lens,
    // 1/OAp = 1/10 + 1/OA (rounded to one decimal as a pupil reads them).
    std::vector<Tpaire> tapees;
    for (int k = 0; k < 8; ++k) {
      const double x = -15 - 5 * k;
      tapees.push_back({x, std::round(10 * (1 / (0.1 + 1 / x))) / 10});
    }
    if (ordre == "croissant") std::reverse(tapees.begin(), tapees.end());
    if (ordre == "aléatoire") std::shuffle(tapees.begin(), tapees.end(), std::mt19937(92));
    nouveauOA(tri);
    QTableView* grille = FValeurs->grilleVariab();
    auto* g = EnfantMdi<TFgrapheVariab>(*f_);
    QVERIFY(g);
    QTRY_VERIFY_WITH_TIMEOUT(grille->isVisible(), 60000);
    // A click on the first OA cell.
    const QModelIndex premiere = grille->model()->index(0, 0);
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(premiere).center());
        QTRY_VERIFY_WITH_TIMEOUT(grille->hasFocus(), 60000);
    QCOMPARE(grille->currentIndex(), premiere);
    for (const Tpaire& p : tapees) {
      for (const double v : {p.x, p.y}) {
        QVERIFY2(tapeTexte(enFrancais(v)) && tape(separateur),
                 qPrintable("le clavier perdu avant " + enFrancais(v) + " ; page " + texte(page())));
        // The graph drawn between two keys sorts what it draws.
        g->vue(1).repaint();
        QCoreApplication::processEvents();
      }
    }
    QVERIFY2(egales(page(), tapees, tri), qPrintable("tapé " + texte(tapees) + " ; page " + texte(page())));
    if (!tri) QVERIFY2(egales(page(), tapees, false), qPrintable(texte(page())));
    // The table left: the page sorted along OA when asked.
    const auto quitteTableau = [&] {
      item("GrapheItem")->trigger();
      g->setFocus();
      QCoreApplication::processEvents();
      g->vue(1).repaint();
    };
    quitteTableau();
    std::vector<Tpaire> attendues = tapees;
    if (tri) std::sort(attendues.begin(), attendues.end());
    QVERIFY2(egales(page(), attendues, false), qPrintable("attendu " + texte(attendues) + " ; page " + texte(page())));
    // A row typed again in the middle of the page: its new OA would sort
    // it first, but it stays under the cursor until its OAp is typed.
    grille->setFocus();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(2, 0)).center());
    QTRY_VERIFY_WITH_TIMEOUT(grille->hasFocus(), 60000);
    for (const QString& v : {QString("-60"), QString("7,5")}) {
      QVERIFY(tapeTexte(v) && tape(separateur));
      g->vue(1).repaint();
      QCoreApplication::processEvents();
    }
    attendues[2] = {-60, 7.5};
    QVERIFY2(egales(page(), attendues, true), qPrintable("attendu " + texte(attendues) + " ; page " + texte(page())));
    quitteTableau();
    if (tri) std::sort(attendues.begin(), attendues.end());
    QVERIFY2(egales(page(), attendues, false), qPrintable("attendu " + texte(attendues) + " ; page " + texte(page())));
    // No key went to the page's comment or the sheet.
    QCOMPARE(QString::fromStdString(pages[1]->CommentaireP), QString());
    auto* commentaire = f_->findChild<QLineEdit*>("CommentaireEdit");
    QVERIFY(commentaire);
    QCOMPARE(commentaire->text(), QString());
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));

    // Back in the table, a value begun on the entry row, then RàZ, Oui.
    const QModelIndex entree = grille->model()->index(int(tapees.size()), 0);
    grille->setFocus();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(entree).center());
    QVERIFY(tapeTexte("-99"));
    bool demande = false;
    plusTard<QMessageBox>([&demande](QMessageBox* b) {
      demande = b->text() == "Effacement de la page courante";
      for (QAbstractButton* bouton : b->buttons())
        if (bouton->text().remove('&') == "Oui") bouton->click();
    });
    FValeurs->action("RazBtn")->trigger();
    QVERIFY(demande);
    QCoreApplication::processEvents();
    QVERIFY2(page().empty(), qPrintable(texte(page())));
    for (int c = 0; c < grille->model()->columnCount(); ++c)
      for (int r = 0; r < grille->model()->rowCount(); ++r)
        QVERIFY2(grille->model()->index(r, c).data().toString().isEmpty(),
                 qPrintable(QString("(%1, %2) : ").arg(r).arg(c) + grille->model()->index(r, c).data().toString()));
    // The next pair typed is the page's only one.
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    grille->setFocus();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 0)).center());
    for (const QString& v : {QString("-40"), QString("13,3")}) {
      QVERIFY(tapeTexte(v) && tape(separateur));
    }
    QVERIFY2(egales(page(), {{-40, 13.3}}, false), qPrintable(texte(page())));
  }


  // The rows of a sorted page typed over one after the other, from the
  // first, in any order of their new values: each pair typed replaces the
  // row the cursor came to, which follows its point when the row left is
  // sorted away; none is typed twice, none is skipped.
  void lignesRetapeesUneAUne_data() {
    QTest::addColumn<QString>("ordre");
    QTest::addColumn<bool>("tri");
    QTest::addColumn<int>("separateur");
    for (const char* ordre : {"décroissant", "aléatoire", "croissant", "premier au bout"})
      for (const bool tri : {true, false})
        for (const int sep : {int(Qt::Key_Tab), int(Qt::Key_Return)})
          QTest::addRow("%s %s %s", ordre, tri ? "trié" : "non trié", sep == Qt::Key_Tab ? "Tab" : "Entrée")
              << QString(ordre) << tri << sep;
  }
  void lignesRetapeesUneAUne() {
    QFETCH(QString, ordre);
    QFETCH(bool, tri);
    QFETCH(int, separateur);
    std::vector<Tpaire> anciennes, nouvelles;
    for (int k = 0; k < 8; ++k) {
      const double x = -15 - 5 * k;
      anciennes.push_back({x, std::round(10 * (1 / (0.1 + 1 / x))) / 10});
      const double n = -5 - 11 * k;
      nouvelles.push_back({n, std::round(10 * (1 / (0.1 + 1 / n))) / 10});
    }
    if (ordre == "décroissant") std::reverse(nouvelles.begin(), nouvelles.end());
    if (ordre == "aléatoire") std::shuffle(nouvelles.begin(), nouvelles.end(), std::mt19937(17));
    if (ordre == "premier au bout") std::rotate(nouvelles.begin(), nouvelles.begin() + 1, nouvelles.end());
    nouveauOA(tri);
    QTableView* grille = FValeurs->grilleVariab();
    auto* g = EnfantMdi<TFgrapheVariab>(*f_);
    QVERIFY(g);
    QTRY_VERIFY_WITH_TIMEOUT(grille->isVisible(), 60000);
    const auto tapeDepuisPremiere = [&](const std::vector<Tpaire>& paires) {
      grille->setFocus();
      QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 0)).center());
      QTRY_VERIFY_WITH_TIMEOUT(grille->hasFocus() || grille->isAncestorOf(QApplication::focusWidget()), 60000);
      QCOMPARE(grille->currentIndex(), grille->model()->index(0, 0));
      for (const Tpaire& p : paires)
        for (const double v : {p.x, p.y}) {
          QVERIFY2(tapeTexte(enFrancais(v)) && tape(separateur),
                   qPrintable("le clavier perdu avant " + enFrancais(v) + " ; page " + texte(page())));
          g->vue(1).repaint();
          QCoreApplication::processEvents();
        }
      // The table left: the page sorted when asked.
      item("GrapheItem")->trigger();
      g->setFocus();
      QCoreApplication::processEvents();
      g->vue(1).repaint();
    };
    tapeDepuisPremiere(anciennes);
    if (QTest::currentTestFailed()) return;
    std::vector<Tpaire> attendues = anciennes;
    if (tri) std::sort(attendues.begin(), attendues.end());
    QVERIFY2(egales(page(), attendues, false), qPrintable(texte(page())));
    // Every row typed over, from the first.
    tapeDepuisPremiere(nouvelles);
    if (QTest::currentTestFailed()) return;
    attendues = nouvelles;
    if (tri) std::sort(attendues.begin(), attendues.end());
    QVERIFY2(egales(page(), attendues, false),
             qPrintable("tapé " + texte(nouvelles) + " ; page " + texte(page())));
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('\n')));
  }

  // The dialog "Entrée de données au clavier" shows every row of its
  // grids, and a try given up (Abandon, Escape, the window closed) leaves
  // nothing behind: the next showing holds what the one before it held
  // (the names of the last OK), and names typed in the rows given up are
  // free for the next try, in any rows.
  void dialogueClavierSansLigneCachee_data() {
    QTest::addColumn<QString>("abandon");
    QTest::addColumn<bool>("okAvant");
    for (const char* a : {"Abandon", "Échap", "fermeture"})
      for (const bool ok : {false, true})
        QTest::addRow("%s%s", a, ok ? " après un OK" : "") << QString(a) << ok;
  }
  void dialogueClavierSansLigneCachee() {
    QFETCH(QString, abandon);
    QFETCH(bool, okAvant);
    // Every cell of each grid inside its view, the grid inside its dialog.
    const auto toutVisible = [](TNewClavierDlg* d) {
      QStringList cachees;
      for (QTableWidget* g : {d->GridVariab, d->GridConst}) {
        const QRect vue = g->viewport()->rect();
        for (int r = 0; r < g->rowCount(); ++r)
          for (int c = 0; c < g->columnCount(); ++c)
            if (!vue.contains(g->visualRect(g->model()->index(r, c))))
              cachees << QString("%1 (%2, %3)").arg(g->objectName()).arg(r).arg(c);
        if (!d->rect().contains(QRect(g->mapTo(d, QPoint(0, 0)), g->size()))) cachees << g->objectName();
      }
      return cachees;
    };
    // A cell clicked and a name typed, then Tab.
    const auto tapeNom = [](QTableWidget* g, int r, const QString& nom) {
      g->setFocus();
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
      return tapeTexte(nom) && tape(Qt::Key_Tab);
    };
    const auto ok = [](TNewClavierDlg* d) {
      if (auto* b = d->findChild<QPushButton*>("OKBtn")) b->click();
    };
    if (okAvant) {
      plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
        d->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), 60000);
        QVERIFY(tapeNom(d->GridVariab, 0, "u") && tapeNom(d->GridVariab, 1, "v"));
        ok(d);
        if (d->isVisible()) d->reject();
      });
      item("NewClavierItem")->trigger();
      const Tissue t = issue();
      QVERIFY2(t.erreur.isEmpty() && t.noms.contains("u") && t.noms.contains("v"), qPrintable(t.erreur + t.noms.join(',')));
    }
    QStringList montres, cachees;
    // Saved: OK asks nothing before it empties the document.
    ModifFichier = false;
    plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
      d->activateWindow();
      QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), 60000);
      cachees = toutVisible(d);
      montres = cellules(*d);
      // Names in the last rows of both grids, then the try given up.
      QVERIFY(tapeNom(d->GridVariab, 3, "c") && tapeNom(d->GridVariab, 2, "d") && tapeNom(d->GridConst, 1, "k"));
      using Tnom = std::tuple<QTableWidget*, int, const char*>;
      for (const auto& [g, r, nom] : {Tnom{d->GridVariab, 3, "c"}, Tnom{d->GridVariab, 2, "d"}, Tnom{d->GridConst, 1, "k"}})
        QVERIFY2(g->item(r, 0) && g->item(r, 0)->text() == nom, nom);
      if (abandon == "Abandon") d->findChild<QPushButton*>("CancelBtn")->click();
      else if (abandon == "Échap") QVERIFY(tape(Qt::Key_Escape));
      else d->close();
      QCoreApplication::processEvents();
      if (d->isVisible()) d->reject();
    });
    item("NewClavierItem")->trigger();
    QVERIFY2(cachees.isEmpty(), qPrintable("hors de vue : " + cachees.join(", ")));
    // The next try: the grids as they were shown before, every row in
    // sight; c and d typed on the first two rows make the document.
    QStringList revus;
    ModifFichier = false;
    plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
      d->activateWindow();
      QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), 60000);
      cachees = toutVisible(d);
      revus = cellules(*d);
      QVERIFY(tapeNom(d->GridVariab, 0, "c") && tapeNom(d->GridVariab, 1, "d"));
      ok(d);
      if (d->isVisible()) d->reject();
    });
    item("NewClavierItem")->trigger();
    QVERIFY2(cachees.isEmpty(), qPrintable("hors de vue : " + cachees.join(", ")));
    QCOMPARE(revus, montres);
    const Tissue t = issue();
    QVERIFY2(t.erreur.isEmpty(), qPrintable(t.erreur));
    QVERIFY2(t.noms.contains("c") && t.noms.contains("d"), qPrintable(t.noms.join(',')));
    for (const char* n : {"k", "u", "v"}) QVERIFY2(!t.noms.contains(n), qPrintable(t.noms.join(',')));
  }


private:
  // The open document's whole saved form.
  QByteArray formeSauvee() {
    const std::string nom = dossier_.filePath("forme.kw3").toStdString();
    std::string erreur;
    if (!EcritDocumentKw3(nom, erreur)) return "échec : " + QByteArray::fromStdString(erreur);
    QFile f(QString::fromStdString(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("illisible");
  }
  // What OK did with the grids' texts: the error shown, or the names made.
  struct Tissue {
    QString erreur;
    QStringList noms;
    bool operator==(const Tissue&) const = default;
  };
  static QStringList cellules(TNewClavierDlg& d) {
    QStringList l;
    for (QTableWidget* g : {d.GridVariab, d.GridConst})
      for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) l << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return l;
  }
  static void remplit(TNewClavierDlg& d, const QStringList& l) {
    int k = 0;
    for (QTableWidget* g : {d.GridVariab, d.GridConst})
      for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(l.value(k++)));
  }
  Tissue issue() {
    Tissue t{erreurs_.join('\n'), {}};
    for (int q = 0; q < NbreGrandeurs; ++q) t.noms << QString::fromStdString(grandeurs[q]->nom);
    erreurs_.clear();
    return t;
  }

private slots:
  // Nouveau > Clavier over a fitted document read from its file, tried
  // with random keys (stray signs, empty cells, Escape, Abandon, OK): a
  // try that does not end in a new document leaves the open one whole (its
  // whole saved form), a refused name included. Then OA (cm) and OAp (cm)
  // typed on the first two rows: OK does what it does for the same texts
  // in a program just started.
  void refusSelonLeDialogueSeul_data() {
    QTest::addColumn<int>("graine");
    for (int g = 1; g <= 8; ++g) QTest::addRow("graine %d", g) << g;
  }
  void refusSelonLeDialogueSeul() {
    QFETCH(int, graine);
    QVERIFY(OuvreParMenu(*f_, QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3"));
    QVERIFY(NbreGrandeurs > 0);
    // The graph drawn: its model fitted, as the user sees the document.
    QCoreApplication::processEvents();
    if (auto* g = EnfantMdi<TFgrapheVariab>(*f_)) g->vue(1).repaint();
    QCoreApplication::processEvents();
    QByteArray avant = formeSauvee();
    std::mt19937 hasard(static_cast<unsigned>(graine));
    const QStringList jetons = {"-70", "-", "OA", "OAp", "cm", "7", "T", "T", "R", "E", "A", "K"};
    for (int essai = 0; essai < 3; ++essai) {
      // Saved: OK asks nothing before it empties the document.
      ModifFichier = false;
      plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
        d->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), 60000);
        for (int n = 0; n < 12 && d->isVisible(); ++n) {
          const QString t = jetons[static_cast<int>(hasard() % static_cast<unsigned>(jetons.size()))];
          if (t == "T") (void)tape(Qt::Key_Tab);
          else if (t == "R") (void)tape(Qt::Key_Return);
          else if (t == "E") (void)tape(Qt::Key_Escape);
          else if (t == "A") d->reject();
          else if (t == "K") {
            d->accept();
            d->activateWindow();
          } else {
            (void)tapeTexte(t);
          }
        }
        if (d->isVisible()) d->reject();
      });
      item("NewClavierItem")->trigger();
      auto* d = f_->findChild<TNewClavierDlg*>();
      QVERIFY(d);
      const QByteArray apres = formeSauvee();
      if (d->result() == QDialog::Accepted) avant = apres;  // a new document, the names taken
      else QVERIFY2(apres == avant, qPrintable(QString("essai %1 : le document ouvert a changé ; %2").arg(essai).arg(erreurs_.join(' '))));
      erreurs_.clear();
    }
    // The valid entry, typed over the first two rows.
    ModifFichier = false;
    QStringList tapees;
    plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
      d->activateWindow();
      QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), 60000);
      for (int r = 0; r < 2; ++r) {
        d->GridVariab->setFocus();
        d->GridVariab->setCurrentCell(r, 0);
        QVERIFY(tapeTexte(r == 0 ? "OA" : "OAp") && tape(Qt::Key_Tab) && tapeTexte("cm") && tape(Qt::Key_Tab));
      }
      tapees = cellules(*d);
      d->accept();
      if (d->isVisible()) d->reject();
    });
    item("NewClavierItem")->trigger();
    const Tissue obtenue = issue();
    // The same texts in a program just started.
    ModifFichier = false;
    f_.reset();
    RazCoeur();
    init();
    plusTard<TNewClavierDlg>([&](TNewClavierDlg* d) {
      remplit(*d, tapees);
      d->accept();
      if (d->isVisible()) d->reject();
    });
    item("NewClavierItem")->trigger();
    const Tissue attendue = issue();
    QVERIFY2(obtenue == attendue, qPrintable(tapees.join('|') + " : " + obtenue.erreur + obtenue.noms.join(',') +
                                             " au lieu de " + attendue.erreur + attendue.noms.join(',')));
  }
};

QTEST_MAIN(TestSaisieClavier)
#include "test_saisieclavier.moc"
