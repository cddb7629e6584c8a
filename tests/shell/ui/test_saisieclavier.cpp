// What the user types into a keyboard document is kept, typed with real
// key events into the windows that the main window's menu builds: every
// pair typed row by row in the data window's value table is in the page,
// whatever the order and whether the page sorts itself, and no key reaches
// another field; "RàZ" empties the page.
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

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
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

};

QTEST_MAIN(TestSaisieClavier)
#include "test_saisieclavier.moc"
