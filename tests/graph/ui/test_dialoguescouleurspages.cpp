// The page selection and default colours dialogs offscreen: OK applies,
// Cancel keeps only what applies at once (page, model and curve colours).
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QTest>

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/ui/selectpagedlg.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

namespace {

class TestDialoguesCouleursPages : public QObject {
  Q_OBJECT

  static void pages3() {
    // Numbers start at 1 and equal the index in pages: NbrePages goes up first, so from an empty
    // core the first page is pages[1] and the third pages[3].
    for (int n = 1; n <= 3; ++n) {
      auto* p = new Tpage;
      ++NbrePages;
      p->Numero = NbrePages;
      pages[static_cast<std::size_t>(NbrePages)] = p;
    }
    pageCourante = 1;
  }

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() { RazCoeur(); }

  void selectionPages_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<bool>("page2Active");
    QTest::newRow("OK") << "OKBtn" << false;
    QTest::newRow("Abandon") << "CancelBtn" << true;
  }
  void selectionPages() {
    QFETCH(QString, bouton);
    QFETCH(bool, page2Active);
    pages3();
    TSelectPageDlg d;
    QTimer::singleShot(0, &d, [&d, bouton] {
      QCOMPARE(d.PageListBox->count(), 3);
      // Rows count from 0 and pages from 1, so row 1 is page 2.
      d.PageListBox->item(1)->setCheckState(Qt::Unchecked);
      // The real button is clicked, found by its object name, so its link to the dialog's answer
      // is exercised too.
      d.findChild<QPushButton*>(bouton)->click();
    });
    d.exec();
    // Unticking page 2 counts only after OK; Abandon leaves it active. Page 1, never touched,
    // stays active either way.
    QCOMPARE(pages[2]->Active, page2Active);
    QCOMPARE(pages[1]->Active, true);
  }

  // Each page's entry is shown whole, short or long: the list is at least
  // as wide as the check box and the text of its longest entry.
  void listeAssezLarge() {
    // An empty comment, short ones and one of 44 wide letters, placed fourth so that the longest
    // entry is neither first nor last.
    const std::string commentaires[] = {"", "L=5", "L=5 ; m=120 g ; essai du matin", std::string(44, 'W') + " fin",
                                        "x"};
    for (const std::string& c : commentaires) {
      auto* p = new Tpage;
      ++NbrePages;
      p->Numero = NbrePages;
      p->CommentaireP = c;
      pages[static_cast<std::size_t>(NbrePages)] = p;
    }
    pageCourante = 1;
    QStringList textes;
    std::vector<int> largeurs;
    // This and defile start at failing values, so the test cannot pass if the step below never
    // measures the list.
    int visible = 0;
    bool defile = true;
    // Queued before ChoixDesPages blocks. The measures are copied into the locals because the
    // dialog is closed when they are checked.
    plusTard<TSelectPageDlg>([&](TSelectPageDlg* d) {
      QListWidget* l = d->PageListBox;
      const int coche = l->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, l);
      const int marge = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
      for (int i = 0; i < l->count(); ++i) {
        textes << l->item(i)->text();
        // The width a row needs: the check box and the text, each with a margin on both sides,
        // hence four. With a box of 13, a text of 100 and a margin of 3, that is 13 + 100 + 12 =
        // 125.
        largeurs.push_back(coche + l->fontMetrics().horizontalAdvance(textes.back()) + 4 * marge);
      }
      // The viewport leaves out the frame and any vertical scroll bar, so this is the width
      // entries can really use.
      visible = l->viewport()->width();
      defile = l->horizontalScrollBar()->isVisible();
      d->reject();
    });
    QVERIFY(!ChoixDesPages(nullptr, QStringLiteral("Choix des pages actives"), false));
    QCOMPARE(textes.size(), 5);
    // An entry is the page number, " : " and the comment; index 3 is page 4.
    QCOMPARE(textes[3], QString::fromStdString("4 : " + commentaires[3]));
    for (std::size_t i = 0; i < largeurs.size(); ++i)
      QVERIFY2(visible >= largeurs[i], qPrintable(QStringLiteral("%1 : %2 < %3").arg(textes[int(i)]).arg(visible).arg(largeurs[i])));
    QVERIFY(!defile);
  }

  void couleurs_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void couleurs() {
    QFETCH(bool, ok);
    TOptionCouleurDlg d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Choix des couleurs par défaut"));
    QTimer::singleShot(0, &d, [&d, ok] {
      QCOMPARE(d.PageSE->maximum(), 13);
      d.PageSE->setValue(2);
      const int rouge = d.CouleurComboPage->findText(QStringLiteral("Rouge"));
      d.CouleurComboPage->setCurrentIndex(rouge);
      // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
      // is sent by hand.
      emit d.CouleurComboPage->activated(rouge);
      d.penWidthAxeSE->setValue(3);
      if (ok) d.accept();
      else d.reject();
    });
    d.exec();
    // Indexed by page number: the 2 set in PageSE picks the entry that turns red.
    QCOMPARE(couleurPage[2], clRed);  // at once, whatever the answer
    // The axis width waits for OK: 3 is then written to WidthGrid, while Abandon leaves its 1.
    QCOMPARE(WidthGrid, ok ? 3 : 1);
  }
};

}  // namespace

QTEST_MAIN(TestDialoguesCouleursPages)
#include "test_dialoguescouleurspages.moc"
