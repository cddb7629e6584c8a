// The file dialogs' list of types, offscreen: it drops down with its
// entries in the same place whichever type is selected, and the Open dialog
// of the picture windows gives back the file and the type left selected.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "numeric/ui/aide_modale.h"
#include "numeric/ui/dialoguefichier.h"

class TestDialogueFichier : public QObject {
  Q_OBJECT

  const QStringList filtres_ = {"Tous (*.png *.jpg)", "PNG (*.png)", "JPEG (*.jpg)", "Bitmap (*.bmp)",
                                "GIF (*.gif)"};

private slots:
  // The first entry of the opened list, from its box, for each type
  // selected: the same place every time.
  void listeDeroulanteImmobile() {
    QPoint premier;
    for (int choisi = 0; choisi < filtres_.size(); ++choisi) {
      QFileDialog d(nullptr, "Ouvrir");
      d.setNameFilters(filtres_);
      d.selectNameFilter(filtres_[choisi]);
      ListeTypesStable(d);
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      auto* types = d.findChild<QComboBox*>("fileTypeCombo");
      QVERIFY(types);
      QCOMPARE(types->currentIndex(), choisi);
      types->showPopup();
      QAbstractItemView* liste = types->view();
      QTRY_VERIFY(liste->isVisible());
      const QPoint ici = liste->viewport()->mapToGlobal(liste->visualRect(liste->model()->index(0, 0)).topLeft()) -
                         types->mapToGlobal(QPoint(0, 0));
      types->hidePopup();
      if (choisi == 0) premier = ici;
      QCOMPARE(ici, premier);
    }
  }

  // Opened on the type given; the file chosen and the type the user left
  // selected come back; a cancelled dialog gives nothing and keeps the type.
  void ouvertureRendFichierEtType() {
    QTemporaryDir dossier;
    QFile f(dossier.filePath("a.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    int index = 4;
    plusTard<QFileDialog>([&](QFileDialog* d) {
      const auto ferme = qScopeGuard([d] { if (d->isVisible()) d->reject(); });  // after a failed check
      QCOMPARE(d->selectedNameFilter(), filtres_[4]);
      d->selectNameFilter(filtres_[3]);
      d->findChild<QLineEdit*>("fileNameEdit")->setText("a.bmp");
      static_cast<QDialog*>(d)->accept();
    });
    QCOMPARE(ChoixFichierOuverture(nullptr, "Ouvrir", dossier.path(), filtres_, index), dossier.filePath("a.bmp"));
    QCOMPARE(index, 3);
    plusTard<QFileDialog>([&](QFileDialog* d) {
      const auto ferme = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
      QCOMPARE(d->selectedNameFilter(), filtres_[3]);
    });
    QVERIFY(ChoixFichierOuverture(nullptr, "Ouvrir", dossier.path(), filtres_, index).isEmpty());
    QCOMPARE(index, 3);
  }
};

QTEST_MAIN(TestDialogueFichier)
#include "test_dialoguefichier.moc"
