// The parameters graph window's own settings through the program's
// commands: the coordinates dialog (Alt+C), the manual scale ("Manuel") and
// the model title with its display options ("Modèle en titre du graphe"),
// each set by the user, kept through Save As and File > Open in a fresh
// main window (the core reset between the two, as a new run of the
// program), in both document formats.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "analysis/choixmodele.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/optionsaffmodeledlg.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "modelling/modelespredefinis.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestGrapheParamReglages : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  TfgrapheParam* fenetreParam() const {
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (auto* f = qobject_cast<TfgrapheParam*>(s->widget())) return f;
    return nullptr;
  }

  // Six pages with the per-page constants x and y = 3 x + 2 (x not in
  // increasing order), and a variable t.
  static void document() {
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Constante);
    const int iy = AjouteExperimentale("y", Constante);
    const double xs[] = {1, 4, 2, 6, 3, 5};
    for (int i = 1; i <= 6; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(4);
      for (int k = 0; k < 4; ++k) p->ValeurVar[it][k] = k;
      p->ValeurConst[ix] = xs[i - 1];
      p->ValeurConst[iy] = 3 * xs[i - 1] + 2;
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
  }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->resize(1200, 900);
    fenetre_->show();
  }
  void rouvre(const QString& nom) {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    demarre();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), false));
    QCoreApplication::processEvents();
  }
  // The window opened from the menu and painted once.
  TfgrapheParam* ouvre() {
    fenetre_->action("GrapheConstItem")->trigger();
    TfgrapheParam* f = fenetreParam();
    if (!f) return nullptr;
    f->repeint();
    QTest::qWait(20);
    if (!QTest::qWaitFor([f] { return f->PaintBox->peintures > 0 && f->coeur().GrapheP.grapheOK; }))
      return nullptr;
    return f;
  }
  static void attendPeinture(TfgrapheParam* f) {
    const int n = f->PaintBox->peintures;
    f->repeint();
    QVERIFY(QTest::qWaitFor([f, n] { return f->PaintBox->peintures > n; }));
  }

  static void formats() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "param.kw3";
    QTest::newRow("kxml") << "param.kxml";
  }
  static const Tdessin* titreModele(const TgrapheKor& g) {
    for (const auto& d : g.Dessins)
      if (d && EstTitreModele(*d)) return d.get();
    return nullptr;
  }
  // Save As, then File > Open in a fresh program; the window, reopened
  // behind the one the opening brings forward, brought forward from the
  // "Fenêtre" menu and painted. Each test function writes files of its own.
  void enregistreEtRouvre(const QString& format) {
    const QString nom = QString::fromUtf8(QTest::currentTestFunction()) + "-" + format;
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QVERIFY(QFile::exists(chemin(nom)));
    rouvre(nom);
    TfgrapheParam* f = fenetreParam();
    QVERIFY(f);
    fenetre_->action("GrapheConstItem")->trigger();
    QCOMPARE(fenetre_->mdi()->activeSubWindow(), f->parentWidget());
    f->repeint();
    QVERIFY(QTest::qWaitFor([f] { return f->PaintBox->peintures > 0 && f->coeur().GrapheP.grapheOK; }));
  }

private slots:
  void init() {
    demarre();
    document();
    fenetre_->UpdateMenuItems();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void coordonnees_data() { formats(); }
  // Alt+C: y on a logarithmic axis, the abscissa with its zero, squares in
  // red; the superposition of pages is not offered. They come back after
  // File > Open.
  void coordonnees() {
    QFETCH(QString, nom);
    TfgrapheParam* f = ouvre();
    QVERIFY(f);
    TgrapheKor& g = f->coeur().GrapheP;
    QCOMPARE(g.coordonnee[1].nomX, std::string("x"));
    QCOMPARE(g.coordonnee[1].nomY, std::string("y"));
    bool superPagesVu = true;
    plusTard([&superPagesVu](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      QVERIFY(d && d->objectName() == QStringLiteral("FcoordonneesPhys"));
      superPagesVu = d->findChild<QCheckBox*>("SuperPagesCB")->isVisibleTo(d);
      // Each list as the user picks an item in it.
      auto choisit = [d](const char* nom, int item) {
        auto* liste = d->findChild<QComboBox*>(nom);
        QVERIFY(liste);
        liste->setCurrentIndex(item);
        emit liste->activated(item);
      };
      choisit("GraduationY", 1);  // "log."
      auto* zero = d->findChild<QCheckBox*>("ZeroXCB");
      if (!zero->isChecked()) zero->click();
      choisit("PointCombo", mCarre);
      const int couleur = d->findChild<QComboBox*>("CouleurCombo")->currentIndex();
      choisit("CouleurCombo", couleur == 2 ? 3 : 2);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    QTest::keyClick(f, Qt::Key_C, Qt::AltModifier);
    QVERIFY(!superPagesVu);
    QCOMPARE(g.monde[1].Graduation, gLog);
    QVERIFY(g.monde[0].zeroInclus);
    QCOMPARE(g.coordonnee[1].Motif, mCarre);
    const TCouleur couleur = g.coordonnee[1].couleur;
    QVERIFY(couleur != clBlack);
    attendPeinture(f);
    QCOMPARE(g.courbes.front()->Motif, mCarre);

    enregistreEtRouvre(nom);
    f = fenetreParam();
    QVERIFY(f);
    TgrapheKor& h = f->coeur().GrapheP;
    QCOMPARE(h.coordonnee[1].nomY, std::string("y"));
    QCOMPARE(h.monde[1].Graduation, gLog);
    QVERIFY(h.monde[0].zeroInclus);
    QCOMPARE(h.coordonnee[1].Motif, mCarre);
    QCOMPARE(h.coordonnee[1].couleur, couleur);
    QCOMPARE(h.courbes.front()->Motif, mCarre);
  }

  void echelleEtTitre_data() { formats(); }
  // "Manuel": y from 1 to 30, the button then down with its hint;
  // "Modèle en titre du graphe" with the model's numeric values and the
  // second global parameter. They come back after File > Open.
  void echelleEtTitre() {
    QFETCH(QString, nom);
    TfgrapheParam* f = ouvre();
    QVERIFY(f);
    TgrapheKor& g = f->coeur().GrapheP;
    QVERIFY(!f->ZoomManuelBtn->isChecked());
    plusTard([](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      QVERIFY(d && d->objectName() == QStringLiteral("ZoomManuelDlg"));
      auto* grille = d->findChild<QTableWidget*>("MinMaxGrid");
      QVERIFY(grille);
      // The row of the ordinate's world, named after y.
      int ligne = -1;
      for (int r = 0; r < grille->rowCount(); ++r)
        if (grille->item(r, 0) && grille->item(r, 0)->text() == QStringLiteral("y")) ligne = r;
      QVERIFY(ligne >= 0);
      grille->item(ligne, 1)->setText("1");
      grille->item(ligne, 2)->setText("30");
      d->accept();
    });
    f->ZoomManuelBtn->trigger();
    QVERIFY(g.useDefaut);
    QVERIFY(f->ZoomManuelBtn->isChecked());
    QCOMPARE(f->ZoomManuelBtn->statusTip(), QStringLiteral("Modification de l'échelle ou déblocage de celle-ci"));
    attendPeinture(f);
    QCOMPARE(g.monde[1].minDefaut, 1.0);
    QCOMPARE(g.monde[1].maxDefaut, 30.0);

    // A model, then its title with the numbers of its parameters.
    QVERIFY(g.useDefaut);
    f->AffichePanelModele(true);
    QVERIFY(g.useDefaut);
    f->MemoModele->setPlainText("y(x)=a*x+b");
    QVERIFY(g.useDefaut);
    QTest::mouseClick(f->AjusteBtn, Qt::LeftButton);
    QVERIFY(ParamAjustesGlb);
    plusTard<TOptionsAffModeleDlg>([](TOptionsAffModeleDlg* d) {
      QCOMPARE(d->ListeParamBox->count(), 2);
      d->ModeleNumCB->setChecked(true);
      d->ListeParamBox->item(1)->setCheckState(Qt::Checked);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    f->AddModeleItem->trigger();
    QVERIFY(ModeleNumeriqueAnnotation);
    const Tdessin* titre = titreModele(g);
    QVERIFY(titre);
    QCOMPARE(titre->Texte, (std::vector<std::string>{"%M6", "%P2"}));
    QVERIFY(g.useDefaut);
    // Drawn as the model y = 3 x + 2 with its numbers, then b.
    std::vector<std::string> lignes = titre->Texte;
    for (int i = 0; i < 2; ++i) const_cast<Tdessin*>(titre)->SetPourCent(i, lignes);
    QVERIFY2(lignes[0].find('3') != std::string::npos && lignes[0].find('a') == std::string::npos, lignes[0].c_str());
    QVERIFY2(lignes[1].rfind("b", 0) == 0 && lignes[1].find('2') != std::string::npos, lignes[1].c_str());

    enregistreEtRouvre(nom);
    f = fenetreParam();
    QVERIFY(f);
    TgrapheKor& h = f->coeur().GrapheP;
    QVERIFY(h.useDefaut);
    QVERIFY(f->ZoomManuelBtn->isChecked());
    QCOMPARE(h.monde[1].minDefaut, 1.0);
    QCOMPARE(h.monde[1].maxDefaut, 30.0);
    QVERIFY(ModeleNumeriqueAnnotation);
    titre = titreModele(h);
    QVERIFY(titre);
    QCOMPARE(titre->Texte, (std::vector<std::string>{"%M6", "%P2"}));
  }
};

QTEST_MAIN(TestGrapheParamReglages)
#include "test_grapheparamreglages.moc"
