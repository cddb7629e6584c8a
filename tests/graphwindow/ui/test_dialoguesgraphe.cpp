// The coordinates and manual scale dialogs of the variables graph window,
// offscreen on a document made here: "Coord." opens the coordinates dialog,
// a new ordinate chosen in it is drawn after OK; "Manuel" with typed limits
// blocks the scale and the button shows it, "Auto" releases it.
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <functional>
#include <memory>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/coordonneesdlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "graphwindow/ui/zoommanueldlg.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/choixmodeledlg.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"

namespace {

// Runs f on the modal dialog of type D once it is shown.
template <class D>
void surDialogue(std::function<void(D&)> f) {
  plusTard<D>([f](D* d) {
    f(*d);
    // A failed check leaves the dialog open: it is closed, never waited for.
    if (d->isVisible()) d->reject();
  });
}

}  // namespace

class TestDialoguesGraphe : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  void repeint() {
    QCoreApplication::processEvents();
    f_->vue(1).repaint();
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    separateurDecimal = ',';
    PageDeColonnes({"t", "y", "z"}, {"s", "m", "N"},
                   {Colonne(5, [](int k) { return k; }), Colonne(5, [](int k) { return 2.0 * k; }),
                    Colonne(5, [](int k) { return 100.0 + k; })});
    QVERIFY(OuvreFenetre(f_));
    repeint();
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // "Coord.": the dialog shows the graph's curves; z chosen as the single
  // ordinate and OK: the graph draws z against t.
  void coordonneesChangeLOrdonnee() {
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.grapheOK);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("y"));
    QAction* coord = f_->action("CoordonneesBtn");
    QVERIFY(coord && coord->isEnabled());
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      vu = true;
      QCOMPARE(d.windowTitle(), QStringLiteral("Coordonnées du graphe"));
      auto* onglets = d.findChild<QTabBar*>(QStringLiteral("TabControl"));
      QVERIFY(onglets);
      QCOMPARE(onglets->count(), 2);
      QCOMPARE(onglets->tabText(0), QStringLiteral("y=f(t)"));
      // The second curve deleted, then z chosen for the first.
      auto* supprimer = d.findChild<QPushButton*>(QStringLiteral("SupprimeBtn"));
      QVERIFY(supprimer && !supprimer->isHidden());
      onglets->setCurrentIndex(1);
      supprimer->click();
      QCOMPARE(onglets->count(), 1);
      QVERIFY(supprimer->isHidden());
      auto* listeY = d.findChild<QComboBox*>(QStringLiteral("ListeY"));
      const int iz = listeY->findText(QStringLiteral("z"));
      QVERIFY(iz >= 0);
      listeY->setCurrentIndex(iz);
      emit listeY->activated(iz);
      QCOMPARE(onglets->tabText(0), QStringLiteral("z=f(t)"));
      d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    const int avant = f_->vue(1).nbreDessins();
    coord->trigger();
    QVERIFY(vu);
    repeint();
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("z"));
    QVERIFY(g.coordonnee[2].nomY.empty());
    QVERIFY(f_->vue(1).nbreDessins() > avant);
    QVERIFY(!g.courbes.empty());
    QCOMPARE(QString::fromStdString(g.courbes[0]->varY->nom), QStringLiteral("z"));
    QCOMPARE(g.courbes.size(), std::size_t{1});
    // Cancel changes nothing.
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      auto* listeY = d.findChild<QComboBox*>(QStringLiteral("ListeY"));
      emit listeY->activated(listeY->findText(QStringLiteral("y")));
      d.reject();
    });
    f_->CoordonneesItemClick();
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("z"));
  }

  // "Polaire" clicked: the groups read "Angle" and "Rayon", the minimum box
  // edits the zero of the radius, "Axes orthonormés" is ticked and fixed;
  // OK draws a polar graph.
  void coordonneesPolaire() {
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      auto* polaire = d.findChild<QCheckBox*>(QStringLiteral("PolaireCB"));
      auto* ortho = d.findChild<QCheckBox*>(QStringLiteral("OrthonormeCB"));
      auto* mini = d.findChild<QSpinBox*>(QStringLiteral("MinidBEdit"));
      QVERIFY(polaire && ortho && mini);
      QVERIFY(mini->isHidden());
      polaire->click();
      QCOMPARE(d.findChild<QGroupBox*>(QStringLiteral("GroupBoxX"))->title(), QStringLiteral("Angle"));
      QCOMPARE(d.findChild<QGroupBox*>(QStringLiteral("GroupBoxY"))->title(), QStringLiteral("Rayon"));
      QVERIFY(ortho->isChecked() && !ortho->isEnabled());
      QVERIFY(!mini->isHidden());
      QCOMPARE(mini->toolTip(), QStringLiteral("Valeur correspondante à un rayon nul"));
      QVERIFY(d.findChild<QComboBox*>(QStringLiteral("GraduationY"))->isHidden());
      d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    f_->CoordonneesItemClick();
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.OptionGraphe.test(OgPolaire));
    QVERIFY(g.OptionGraphe.test(OgOrthonorme));
    QVERIFY(f_->coeur().orthoAverifier);
  }

  // "Modèles" with two ordinates (y and z) opens the model dialog at once.
  void modelesAvecDeuxOrdonnees() {
    bool vu = false;
    surDialogue<QDialog>([&vu](QDialog& d) { vu = dynamic_cast<TChoixModeleDlg*>(&d) != nullptr; });
    f_->findChild<QToolButton*>(QStringLiteral("ModeleGrBtn"))->click();
    QVERIFY(vu);
  }

  // "Manuel": limits typed for the ordinate, OK: the scale is blocked and
  // the button pressed with its hint; "Auto" releases both.
  void manuelBloquePuisAuto() {
    TgrapheKor& g = f_->coeur().G(1);
    QAction* manuel = f_->action("ZoomManuelBtn");
    QAction* autoBtn = f_->action("ZoomAutoBtn");
    QVERIFY(manuel && autoBtn);
    QVERIFY(!manuel->isChecked());
    QCOMPARE(manuel->toolTip(), QStringLiteral("Echelle manuelle"));
    QCOMPARE(manuel->statusTip(), QStringLiteral("Définition manuelle de l'échelle et blocage de celle-ci"));
    bool vu = false;
    surDialogue<TZoomManuelDlg>([&vu, &g](TZoomManuelDlg& d) {
      vu = true;
      QCOMPARE(d.windowTitle(), QStringLiteral("Definition et blocage de l'échelle"));
      QTableWidget* grille = d.grille();
      // Rows: t (world 0), y (world 1), z (world 2, another unit); time
      // is on an axis: no model row.
      QCOMPARE(grille->rowCount(), 3);
      QCOMPARE(grille->item(1, 0)->text(), QStringLiteral("y"));
      QCOMPARE(grille->item(2, 0)->text(), QStringLiteral("z"));
      QCOMPARE(grille->horizontalHeaderItem(1)->text(), QStringLiteral("Minimum"));
      // A cell's editor takes keys through the numeric filter: the point
      // typed becomes the decimal separator.
      grille->setCurrentCell(1, 1);
      grille->editItem(grille->item(1, 1));
      auto* editeur = grille->viewport()->findChild<QLineEdit*>();
      QVERIFY(editeur);
      editeur->clear();
      QTest::keyClicks(editeur, QStringLiteral("1.5"));
      QCOMPARE(editeur->text(), QString("1") + QChar(separateurDecimal) + "5");
      grille->closePersistentEditor(grille->item(1, 1));
      grille->item(1, 1)->setText(QStringLiteral("-10"));
      grille->item(1, 2)->setText(QStringLiteral("2k"));
      // Refused: the cell shows the stored value again.
      grille->item(0, 2)->setText(QStringLiteral("abc"));
      QCOMPARE(grille->item(0, 2)->text(), QString::fromStdString(FormatGeneral(g.monde[0].maxi, 15, 1, ',')));
      d.accept();
    });
    manuel->trigger();
    QVERIFY(vu);
    QVERIFY(g.useDefaut);
    QVERIFY(g.monde[0].defini);
    repeint();
    QVERIFY(manuel->isChecked());
    QCOMPARE(manuel->toolTip(), QStringLiteral("Echelle bloquée"));
    QCOMPARE(manuel->statusTip(), QStringLiteral("Modification de l'échelle ou déblocage de celle-ci"));
    QCOMPARE(autoBtn->toolTip(), QStringLiteral("Echelle bloquée => retour à l'échelle automatique"));
    QCOMPARE(autoBtn->statusTip(), QStringLiteral("Echelle bloquée => retour à l'échelle automatique"));
    // The typed limits are kept by the scaling of the paint.
    QCOMPARE(g.monde[1].minDefaut, -10.0);
    QCOMPARE(g.monde[1].maxDefaut, 2000.0);
    QCOMPARE(g.monde[1].maxi, 2000.0);
    autoBtn->trigger();
    repeint();
    QVERIFY(!g.useDefaut);
    QVERIFY(!manuel->isChecked());
    QCOMPARE(autoBtn->toolTip(), QStringLiteral("Echelle automatique"));
    QVERIFY(g.monde[1].maxi < 100);
    // "Echelle &Auto." of the dialog: released, world 0 undefined.
    g.useDefaut = true;
    surDialogue<TZoomManuelDlg>([](TZoomManuelDlg& d) {
      auto* b = d.findChild<QPushButton*>(QStringLiteral("ZoomAutoBtn"));
      QVERIFY(b && !b->isHidden());
      b->click();
    });
    f_->ZoomManuelItemClick();
    QVERIFY(!g.useDefaut);
    QVERIFY(!g.monde[0].defini);
    QVERIFY(g.modif.test(gmEchelle));
  }
};

QTEST_MAIN(TestDialoguesGraphe)
#include "test_dialoguesgraphe.moc"
