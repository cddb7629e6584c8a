// The variables graph window holds the controls its code drives: once every
// object under it carries another name, the tool buttons the settings allow,
// the items of the "Outils" menu, F10 in the cursor table and the dialogs it
// keeps still work. A lookup by object name would find nothing there and the
// control would silently do nothing.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <memory>

#include "document/modeles.h"
#include "editing/moteur.h"
#include "graph/reglagestrace.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/originedlg.h"
#include "modelling/optionsmodele.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"

class TestCablageFenetre : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  // Every object under the window renamed (the window itself too).
  void renomme() {
    f_->setObjectName(f_->objectName() + QStringLiteral("_autre"));
    for (QObject* o : f_->findChildren<QObject*>()) o->setObjectName(o->objectName() + QStringLiteral("_autre"));
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(21, [](int k) { return 0.5 * k; }), Colonne(21, [](int k) { return 0.25 * k * k; })});
    QVERIFY(OuvreFenetre(f_));
    f_->vue(1).repaint();
    QVERIFY(f_->coeur().G(1).grapheOK);
    renomme();
  }
  void cleanup() {
    f_.reset();
    MenuPermisGraphe = 0x7FFFFFFF;
    LibereModeles();
    RazCoeur();
  }

  // "Modèles" and "Bornes" of the modelling panel follow the settings.
  void boutonsPermis() {
    const TFgrapheVariab::Tboutons& b = f_->boutons();
    QVERIFY(b.modelesGr && b.bornes);
    const struct {
      std::uint32_t permis;
      bool modeles, bornes;
    } cas[] = {{1u << 3, true, false}, {1u << 5, false, true}, {0, false, false}, {0x7FFFFFFF, true, true}};
    for (const auto& c : cas) {
      MenuPermisGraphe = c.permis;
      f_->FormActivate();
      QCOMPARE(b.modelesGr->isVisible(), c.modeles);
      QCOMPARE(b.bornes->isVisible(), c.bornes);
    }
  }

  // The "Outils" menu: "Réticule lissage" hidden without a line to follow,
  // "Standard" ticked again when the standard tool comes back.
  void menuOutils() {
    const TFgrapheVariab::Tboutons& b = f_->boutons();
    QVERIFY(b.reticuleLissage && b.standard);
    for (auto& c : f_->coeur().G(1).courbes) c->trace.reset(trLigne);
    emit f_->menuOutils()->aboutToShow();
    QVERIFY(!b.reticuleLissage->isVisible());
    for (auto& c : f_->coeur().G(1).courbes) c->trace.set(trLigne);
    emit f_->menuOutils()->aboutToShow();
    QVERIFY(b.reticuleLissage->isVisible());
    f_->ChoixCurseurClick(curTexte);
    QCOMPARE(f_->coeur().Curseur, curTexte);
    b.standard->setChecked(false);
    f_->SetCurseur(curSelect);
    QVERIFY(b.standard->isChecked());
  }

  // F10 pressed in the cursor table with the free reticle: "Enregistrer la
  // position" opens its dialog.
  void f10DuTableau() {
    f_->ChoixCurseurClick(curReticule);
    TgrapheKor& g = f_->coeur().G(1);
    g.valeurCurseur[coX] = 5;
    g.valeurCurseur[coY] = 6;
    bool vu = false;
    plusTard<TSavePositionDlg>([&vu](TSavePositionDlg* d) {
      vu = true;
      d->reject();
    });
    const QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QVERIFY(f_->toucheDuTableau(f10));
    QVERIFY(vu);
  }

  // "Tracé de tangentes" is made once and kept, whatever it is called.
  void dialogueGarde() {
    QList<QPointer<TChoixTangenteDlg>> vus;
    for (int k = 0; k < 2; ++k) {
      plusTard<TChoixTangenteDlg>([&vus](TChoixTangenteDlg* d) {
        vus << d;
        d->reject();
      });
      f_->ChoixCurseurClick(curEquivalence);
      QCOMPARE(vus.size(), k + 1);
      QCOMPARE(f_->coeur().Curseur, curSelect);
      renomme();
    }
    QVERIFY(vus[0] && vus[0] == vus[1]);
    QCOMPARE(f_->findChildren<TChoixTangenteDlg*>().size(), 1);
  }
};

QTEST_MAIN(TestCablageFenetre)
#include "test_cablagefenetre.moc"
