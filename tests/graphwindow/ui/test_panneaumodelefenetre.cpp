// The modelling panel's commands reached from the window, offscreen: the
// saving dialogs, "Calcul avec incertitudes, χ²", "Modélisation", "Angles"
// and "Zoom ar."; "Mise à jour" (F2) applying the text; a compile error
// selected where it was typed; a failed fit drawing no model curve.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "graph/ui/actionsgraphe.h"
#include "docfiles/ecritkw3.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/sauvemodeledlg.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/ui/aide_modale.h"

namespace {

// Runs agir on the next modal dialog once it is shown (then the event loop
// goes on); the dialog's class is checked by the caller through the pointer.
void surDialogue(const std::function<void(QDialog*)>& agir) {
  plusTard<QDialog>([agir](QDialog* d) {
    agir(d);
    if (d->isVisible()) d->reject();
  });
}

bool modeleDessine(TgrapheKor& g) {
  for (const auto& c : g.courbes)
    if (c->IndexModele == 1 && !c->CourbeExp) return true;
  return false;
}

}  // namespace

class TestPanneauModeleFenetre : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;
  std::vector<int> maj_;

  TpanneauModele& panneau() { return f_->panneau(); }
  // The model typed in the shown panel, then a key of the window.
  void tape(const QString& modele, Qt::Key touche) {
    f_->AffichePanelModele(true);
    panneau().memoModele()->setPlainText(modele);
    QTest::keyClick(f_.get(), touche);
    QCoreApplication::processEvents();
  }
  bool notifie(int code) const { return std::find(maj_.begin(), maj_.end(), code) != maj_.end(); }
  QAction* action(const char* nom) { return f_->findChild<QAction*>(QString::fromUtf8(nom)); }
  // The panel's menu as it is before it shows.
  QMenu* menuModele() {
    auto* m = f_->findChild<QMenu*>(QStringLiteral("PopupMenuModele"));
    if (m) emit m->aboutToShow();
    return m;
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    PageDeColonnes({"t", "y"}, {"s", "m"}, {Colonne(5, [](int k) { return k; }), {1.1, 2.9, 5.2, 7.1, 8.8}});
    maj_.clear();
    hooks().notifieMaj = [this](int code, std::intptr_t) { maj_.push_back(code); };
    QVERIFY(OuvreFenetre(f_));
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // "Sauver modèle" opens the model saving dialog on the fitted model; its
  // values button writes y's modelled values into "yth".
  void sauverModele() {
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F3);
    QVERIFY(pages[1]->ModeleCalcule);
    QVERIFY(menuModele());
    QAction* item = action("SauverModeleItem");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Sauver modèle"));
    QVERIFY(item->isEnabled());
    bool vu = false;
    surDialogue([&](QDialog* d) {
      auto* s = qobject_cast<TSaveModeleDlg*>(d);
      vu = s != nullptr;
      if (s) QTest::mouseClick(s->SauveValeurBtn, Qt::LeftButton);
    });
    item->trigger();
    QVERIFY(vu);
    const int yth = IndexNom("yth");
    QVERIFY(yth != GrandeurInconnue);
    QVERIFY(std::abs(pages[1]->ValeurVar[static_cast<std::size_t>(yth)][4] - (1.96 * 4 + 1.1)) < 1e-9);
  }

  // "&Sauver paramètres" is enabled once the model is computed and lists
  // the model's parameters.
  void sauverParametres() {
    QVERIFY(menuModele());
    QAction* item = action("SaveParamItem");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Sauver paramètres"));
    QVERIFY(!item->isEnabled());
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F3);
    menuModele();
    QVERIFY(item->isEnabled());
    int noms = 0;
    surDialogue([&](QDialog* d) {
      if (auto* s = qobject_cast<TSaveParamDlg*>(d)) noms = s->ParamListBox->count();
    });
    item->trigger();
    QCOMPARE(noms, 2);
  }

  // "Calcul avec incertitudes, χ²" follows AvecChi2 and applies the text again.
  void calculAvecChi2() {
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F3);
    QVERIFY(menuModele());
    QAction* item = f_->actionsDocument().chi2;
    QVERIFY(menuModele()->actions().contains(item));
    QCOMPARE(item->text(), QStringLiteral("Calcul avec incertitudes, χ²"));
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    maj_.clear();
    item->trigger();
    QVERIFY(AvecChi2);
    QCoreApplication::processEvents();
    QVERIFY(f_->coeur().modelisation.etatModele.test(ModeleDefini));
    QVERIFY(notifie(MajModele));
    AvecChi2 = false;
    menuModele();
    QVERIFY(!item->isChecked());
  }

  // "Modélisation" of the graphs' menu shows and folds the panel.
  void modelisationDuMenu() {
    QAction* item = action("ModeleItem");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Modélisation"));
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("NgraphesMenu"));
    QVERIFY(menu && menu->actions().contains(item));
    QVERIFY(!f_->panneauVisible());
    item->trigger();
    QVERIFY(f_->panneauVisible());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!f_->panneauVisible());
    QVERIFY(!item->isChecked());
  }

  // "Angles" of the modelling tool bar: the question names the other unit;
  // Yes switches the document's angles, No keeps them.
  void boutonAngles() {
    f_->AffichePanelModele(true);
    QAction* angles = action("TrigoBtn");
    QVERIFY(angles);
    QCOMPARE(angles->text(), QStringLiteral("Angles"));
    QVERIFY(panneau().barreModele()->actions().contains(angles));
    std::vector<std::string> questions;
    bool reponse = false;
    hooks().confirmation = [&](const std::string& q, int) {
      questions.push_back(q);
      return reponse;
    };
    AngleEnDegre = false;
    angles->trigger();
    QVERIFY(!AngleEnDegre);
    reponse = true;
    angles->trigger();
    QVERIFY(AngleEnDegre);
    QCOMPARE(angles->toolTip(), QStringLiteral("Clic : passage en radian"));
    angles->trigger();
    QVERIFY(!AngleEnDegre);
    QCOMPARE(questions, (std::vector<std::string>{"Angles en degré", "Angles en degré", "Angles en radian"}));
  }

  // "Zoom ar." doubles the shown range of the current graph about its
  // centre, and keeps it at the next paint.
  void zoomArriere() {
    QAction* arriere = action("ZoomArBtn");
    QVERIFY(arriere);
    QCOMPARE(arriere->text(), QStringLiteral("Zoom ar."));
    TgrapheKor& g = f_->coeur().G(1);
    f_->vue(1).repaint();
    QVERIFY(g.grapheOK);
    const double mini = g.monde[0].mini, maxi = g.monde[0].maxi;
    arriere->trigger();
    QVERIFY(g.modif.test(gmEchelle));
    f_->vue(1).repaint();
    QVERIFY(std::abs((g.monde[0].maxi - g.monde[0].mini) - 2 * (maxi - mini)) < 1e-9 * (maxi - mini));
    QVERIFY(std::abs((g.monde[0].maxi + g.monde[0].mini) - (maxi + mini)) < 1e-9 * (maxi - mini));
  }

  // F2 ("Mise à jour") compiles and announces the models; a straight line
  // is fitted at once while "Ajustage automatique des modèles linéaires"
  // is on; another model is not computed.
  void miseAJour() {
    const struct {
      const char* modele;
      bool autoLin;
      bool calcule;
    } cas[] = {{"y=a*t+b", true, true}, {"y=a*t+b", false, false}, {"y=a*t^2+b", true, false}};
    for (const auto& c : cas) {
      AjustageAutoLin = c.autoLin;
      maj_.clear();
      tape(QString::fromUtf8(c.modele), Qt::Key_F2);
      QVERIFY2(f_->coeur().modelisation.etatModele.test(ModeleDefini), c.modele);
      QCOMPARE(pages[1]->ModeleCalcule, c.calcule);
      QVERIFY(notifie(MajModele));
      QCOMPARE(f_->panneau().ligne(2)->isVisible(), true);
    }
  }

  // A compile error in a line typed with blanks selects the faulty text as
  // typed, on its line.
  void erreurSelectionneeCommeTapee() {
    hooks().afficheErreur = [](const std::string&, int) {};
    tape(QStringLiteral("' essai\ny = a * t + b +\nz  =  2"), Qt::Key_F2);
    QVERIFY(!f_->coeur().modelisation.etatModele.test(ModeleDefini));
    const QTextCursor c = panneau().memoModele()->textCursor();
    QCOMPARE(c.block().blockNumber(), 1);
    QVERIFY(c.hasSelection());
    QCOMPARE(c.selectedText().trimmed(), QStringLiteral("+"));
    QCOMPARE(c.selectionStart() - c.block().position(), 14);
  }

  // A failed fit draws no model curve, and the scale follows the data
  // again: one model, then the first of two models fitted one after the
  // other while the second succeeds (its earlier values must not stay).
  void ajustementEchoueSansCourbe() {
    TgrapheKor& g = f_->coeur().G(1);
    f_->vue(1).repaint();
    const double mini = g.monde[1].mini, maxi = g.monde[1].maxi;
    auto modeles = [&] {
      int n = 0;
      for (const auto& c : g.courbes) n += c->IndexModele >= 1 && !c->CourbeExp;
      return n;
    };
    hooks().afficheErreur = [](const std::string&, int) {};
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F3);
    f_->vue(1).repaint();
    QVERIFY(modeleDessine(g));
    tape(QStringLiteral("y=a*sqrt(t-b)"), Qt::Key_F3);
    QVERIFY(!pages[1]->ModeleCalcule);
    f_->vue(1).repaint();
    QCOMPARE(modeles(), 0);
    QCOMPARE(g.monde[1].mini, mini);
    QCOMPARE(g.monde[1].maxi, maxi);
    // Two models of y fitted apart: both drawn, then the first fails from
    // new start values without a new compile.
    tape(QStringLiteral("y=a*sqrt(t+b)\ny=c*t+d"), Qt::Key_F3);
    QVERIFY(pages[1]->ModeleCalcule);
    f_->vue(1).repaint();
    QCOMPARE(modeles(), 2);
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom == "b")
        pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = -3;
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(!pages[1]->ModeleCalcule);
    f_->vue(1).repaint();
    QCOMPARE(modeles(), 0);
    QCOMPARE(g.monde[1].mini, mini);
    QCOMPARE(g.monde[1].maxi, maxi);
  }

  // With a fitted model, the tangent tool follows the model curve (its
  // slope is computed with the curve).
  void tangenteSurLeModele() {
    tape(QStringLiteral("y=a*t^2+b"), Qt::Key_F3);
    QVERIFY(pages[1]->ModeleCalcule);
    f_->vue(1).repaint();
    TreponseDialogue<QDialog> reponse([](QDialog* q) {
      auto* d = dynamic_cast<TChoixTangenteDlg*>(q);
      if (!d) return;
      d->TangenteCB->setCurrentIndex(2);
      d->accept();
    });
    action("CurTangenteItem")->trigger();
    QCOMPARE(reponse.vus, 1);
    const TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.indexCourbeEquivalence >= 0);
    const TCourbe& c = *g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)];
    QCOMPARE(c.IndexModele, 1);
    QVERIFY(!c.CourbeExp);
    QVERIFY(!c.valYder.empty());
  }

  // A star's magnitude against its phase, folded from 200 uneven times over
  // 30 days: the fitted model, a function of the phase, is drawn in the
  // phase's order with the model options as they come and without
  // extrapolation; no segment of it runs back across the fold.
  void modeleSurAbscisseRepliee() {
    f_.reset();
    LibereModeles();
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    const double P = 5.366;
    const auto t = Colonne(200, [](int k) { return 0.15 * k + 0.05 * std::sin(7.3 * k); });
    std::vector<double> phi, mag;
    for (double x : t) {
      phi.push_back(std::fmod(x, P) / P);
      mag.push_back(12 + 0.4 * std::sin(2 * PI * phi.back()));
    }
    PageDeColonnes({"t", "phi", "mag"}, {"d", "", ""}, {t, phi, mag});
    QVERIFY(OuvreFenetre(f_));
    TgrapheKor& g = f_->coeur().G(1);
    g.coordonnee[1].nomX = "phi";
    g.coordonnee[1].nomY = "mag";
    for (int s = 2; s <= 6; ++s) g.coordonnee[static_cast<std::size_t>(s)].nomY.clear();
    g.modif.set(gmXY);
    tape(QStringLiteral("mag=a+b*sin(2*pi*phi)+c*cos(2*pi*phi)"), Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(pages[1]->ModeleCalcule, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!f_->coeur().modelisation.AjustementEnCours(), 30000);
    for (const bool extrapole : {true, false}) {
      g.OptionModele.set(OmExtrapole, extrapole);
      for (const TmodifGraphe m : {gmValeurModele, gmPage}) {
        g.modif.set(m);
        f_->coeur().rappels.redessine(1);
        f_->vue(1).repaint();
        QVERIFY(g.modif.none());
        QVERIFY(modeleDessine(g));
        for (const auto& c : g.courbes) {
          if (c->IndexModele != 1 || c->CourbeExp) continue;
          double avant = -1e300;
          for (int i = c->DebutC; i <= c->finC && i < static_cast<int>(c->valX.size()); ++i) {
            const double x = c->valX[static_cast<std::size_t>(i)];
            if (std::isnan(x) || std::isnan(c->valY[static_cast<std::size_t>(i)])) continue;
            QVERIFY2(x >= avant, qPrintable(QStringLiteral("point %1 : %2 après %3").arg(i).arg(x).arg(avant)));
            avant = x;
          }
        }
      }
    }
  }

  // "Equa. diff." is on the panel's tool bar while model 1 is a
  // differential equation, with its hint.
  void equaDiffDansLaBarre() {
    QAction* a = action("InitEquaDiffBtn");
    QVERIFY(a && panneau().barreModele()->actions().contains(a));
    QCOMPARE(a->toolTip(), QStringLiteral("Valeurs exp."));
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F2);
    QVERIFY(!a->isVisible());
    tape(QStringLiteral("y''=-a*y"), Qt::Key_F2);
    QVERIFY(f_->coeur().modelisation.InitEquaDiffVisible);
    QVERIFY(a->isVisible());
  }

  // A parameter's edit takes number keys only: "2x" typed gives 2, which
  // the fit then starts from.
  void valeurParametreChiffresSeuls() {
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F2);
    QLineEdit* e = panneau().edit(1);
    QVERIFY(e && e->isVisible());
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("2x"));
    QCOMPARE(e->text(), QStringLiteral("2"));
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(pages[1]->ValeurParam[ParamNormal][1], 2.0);
  }

  // Every validation key of a parameter's edit takes the value typed: Tab,
  // Return, Down and Up move to the next or previous row, Left and Right
  // stay in the edit.
  void touchesValidentParametre() {
    AjustageAutoLin = false;
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F2);
    const struct {
      Qt::Key touche;
      int ligne, focus;
      double valeur;
    } cas[] = {{Qt::Key_Return, 1, 2, 3}, {Qt::Key_Tab, 1, 2, 4},  {Qt::Key_Down, 1, 2, 5},
               {Qt::Key_Up, 2, 1, 6},     {Qt::Key_Left, 1, 1, 7}, {Qt::Key_Right, 2, 2, 8}};
    for (const auto& c : cas) {
      QLineEdit* e = panneau().edit(c.ligne);
      QVERIFY(e && e->isVisible());
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, QString::number(c.valeur));
      QTest::keyClick(e, c.touche);
      QCoreApplication::processEvents();
      QCOMPARE(pages[1]->ValeurParam[ParamNormal][c.ligne], c.valeur);
      QCOMPARE(QApplication::focusWidget(), panneau().edit(c.focus));
    }
  }

  // Start values of a differential model typed one after the other, the
  // model not computable until the last is typed (K = 0): each value, by
  // each validation key, under either decimal mark and typed with either
  // separator, is kept without a box (a box would take the next value
  // typed); the fit started from a value that fails says so once.
  void valeursDepartSansBoite_data() {
    QTest::addColumn<char>("separateur");
    QTest::addColumn<QString>("r");
    for (const char sep : {',', '.'})
      for (const char* r : {"0,3", "0.3"})
        QTest::newRow(qPrintable(QStringLiteral("marque %1, tapé %2").arg(sep).arg(r))) << sep << QString(r);
  }
  void valeursDepartSansBoite() {
    QFETCH(char, separateur);
    QFETCH(QString, r);
    separateurDecimal = separateur;
    AjustageAutoLin = false;
    tape(QStringLiteral("y'=r*y*(1-y/K)"), Qt::Key_F2);
    int iR = 0, K = 0;
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
      const std::string& nom = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom;
      if (nom == "r") iR = k;
      if (nom == "K") K = k;
    }
    QVERIFY(iR >= 1 && K >= 1);
    for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up}) {
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = 0;
      journalHooks().entrees.clear();
      for (const auto& [ligne, texte, valeur] : {std::tuple{iR, r, 0.3}, std::tuple{K, QStringLiteral("12"), 12.0}}) {
        QLineEdit* e = panneau().edit(ligne);
        QVERIFY(e && e->isVisible());
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texte);
        QTest::keyClick(e, touche);
        QCoreApplication::processEvents();
        QCOMPARE(pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(ligne)], valeur);
        QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t(0));
      }
    }
    // K back to 0, typed: still no box; the fit then starts from the values
    // (completed) and tells a failure once at most.
    QLineEdit* e = panneau().edit(K);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("0"));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t(0));
    panneau().ajusteBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        pages[1]->ModeleCalcule || journalHooks().compte(TJournalHooks::Genre::erreur) == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!f_->coeur().modelisation.AjustementEnCours(), 30000);
    QVERIFY(journalHooks().compte(TJournalHooks::Genre::erreur) <= 1);
  }

  // F3 with the modelling panel folded unfolds it, as F9 does; shown, it fits.
  void f3DeplieLePanneau() {
    f_->AffichePanelModele(false);
    QVERIFY(!f_->panneauVisible());
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(f_->panneauVisible());
    panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule);
    QVERIFY(f_->panneauVisible());
  }

  // The bounds menu: each model's item ("Bornes de " and ten characters of
  // its expression, the cut marked), its hint in the status bar once chosen;
  // a predefined model chosen afterwards gives the standard tool back.
  void bornesEtModelePredefini() {
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("BornesMenu"));
    QVERIFY(menu);
    const struct {
      const char* modele;
      const char* item;
    } cas[] = {{"y=a*t+b", "Bornes de y=a*t+b"}, {"y=a*t+b+c*t*t", "Bornes de y=a*t+b+c*t*…"}};
    for (const auto& c : cas) {
      tape(QString::fromUtf8(c.modele), Qt::Key_F2);
      emit menu->aboutToShow();
      QAction* b1 = f_->findChild<QAction*>(QStringLiteral("Bornes1"));
      QVERIFY(b1 && b1->isVisible());
      QCOMPARE(b1->text(), QString::fromUtf8(c.item));
      b1->trigger();
      QCOMPARE(f_->coeur().Curseur, curBornes);
      auto* barre = f_->findChild<QWidget*>(QStringLiteral("HeaderXY"));
      QVERIFY(barre && barre->isVisible());
      QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("HeaderXY0"))->text(),
               QStringLiteral("Définir les bornes en traçant un rectangle"));
    }
    // "Linéaire" from the predefined models' menu: the tool is the standard one.
    QAction* lineaire = f_->findChild<QAction*>(QStringLiteral("ModeleGr%1").arg(static_cast<int>(ItemsModeleGr[0].genre)));
    QVERIFY(lineaire);
    lineaire->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f_->coeur().Curseur, curSelect);
    QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("HeaderXY0"))->text(), QString());
  }

  // The residual readout ("écart = ...") goes with the tool that showed it
  // and with the document.
  void lecturesOublieesAvecOutilEtDocument() {
    tape(QStringLiteral("y=a*t+b"), Qt::Key_F3);
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    TgrapheKor& g = f_->coeur().G(1);
    QLabel* ecart = f_->findChild<QLabel*>(QStringLiteral("HeaderXY0"));
    QVERIFY(ecart);
    const auto survole = [&] {
      int x = 0, y = 0;
      g.WindowXY(2, 5.2, 1, x, y);
      QMouseEvent m(QEvent::MouseMove, QPointF(x, y), v.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton, {});
      QCoreApplication::sendEvent(&v, &m);
      QVERIFY2(ecart->text().startsWith(QStringLiteral("écart = ")), qPrintable(ecart->text()));
    };
    survole();
    f_->findChild<QAction*>(QStringLiteral("CurTexteItem"))->trigger();
    QCOMPARE(ecart->text(), QString());
    f_->SetCurseur(curSelect);
    survole();
    TWMKorMessage m;
    m.TypeMaJ = MajNouveau;
    RazDocument();
    f_->WMKorMaj(m);
    QCOMPARE(ecart->text(), QString());
    QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("HeaderXY3"))->text(), QString());
  }

  // Enter of the numeric pad in the model text is "Mise à jour": the model
  // is compiled and the text keeps its lines.
  void entreePaveMiseAJour() {
    AjustageAutoLin = false;
    f_->AffichePanelModele(true);
    QPlainTextEdit* m = panneau().memoModele();
    m->setPlainText(QStringLiteral("y=a*t+b"));
    m->setFocus();
    m->moveCursor(QTextCursor::End);
    maj_.clear();
    QTest::keyClick(m, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    QVERIFY(f_->coeur().modelisation.etatModele.test(ModeleDefini));
    QVERIFY(notifie(MajModele));
    QCOMPARE(m->toPlainText(), QStringLiteral("y=a*t+b"));
  }
  // The panel's tool bar holds "Options", "Modèles", "Bornes" and "Angles"
  // (the graph's tool bar none of them); its menu "Affichage des
  // incertitudes", which follows and sets the document's uncertainty
  // drawing, and "&Pages indépendantes", which follows and sets the
  // options' independent pages; a bounds choice gives the graph the focus.
  // The tools menu holds no hidden "Reticule &modèle".
  void barreEtMenuDuPanneau() {
    f_->AffichePanelModele(true);
    auto* barre = f_->findChild<QToolBar*>(QStringLiteral("ModeleToolBar"));
    auto* graphe = f_->findChild<QToolBar*>(QStringLiteral("ToolBarGraphe"));
    QVERIFY(barre && graphe);
    QStringList boutons;
    for (QAction* a : barre->actions()) {
      if (!a->isVisible()) continue;
      QWidget* w = barre->widgetForAction(a);
      boutons << (w && !w->objectName().isEmpty() ? w->objectName() : a->objectName());
    }
    QCOMPARE(boutons, (QStringList{"OptionsModeleBtn", "ModeleGrBtn", "BornesBtn", "TrigoBtn"}));
    for (const char* nom : {"ModeleGrBtn", "BornesBtn"}) {
      auto* w = f_->findChild<QToolButton*>(QString::fromUtf8(nom));
      QVERIFY(w && w->parentWidget() == barre);
    }
    QVERIFY(menuModele());
    QAction* affIncert = nullptr;
    QAction* independantes = nullptr;
    for (QAction* a : f_->findChild<QMenu*>(QStringLiteral("PopupMenuModele"))->actions()) {
      if (a->text() == QStringLiteral("Affichage des incertitudes")) affIncert = a;
      if (a->text() == QStringLiteral("&Pages indépendantes")) independantes = a;
    }
    QVERIFY(affIncert && independantes);
    // Enabled as the document's action, which needs uncertainties on the graph.
    QAction* trace_ = f_->actionsDocument().incertitudes;
    QCOMPARE(affIncert->isEnabled(), trace_->isEnabled());
    QCOMPARE(affIncert->isChecked(), TraceIncertitude);
    const bool trace = TraceIncertitude;
    trace_->setEnabled(true);
    affIncert->setEnabled(true);
    affIncert->trigger();
    QCOMPARE(TraceIncertitude, !trace);
    QCOMPARE(f_->actionsDocument().incertitudes->isChecked(), !trace);
    QVERIFY(!independantes->isChecked());
    independantes->trigger();
    QVERIFY(modeleParPage);
    QVERIFY(f_->coeur().modelePagesIndependantes);
    QVERIFY(menuModele());
    QVERIFY(independantes->isChecked());
    f_->activateWindow();
    panneau().memoModele()->setFocus();
    emit f_->findChild<QMenu*>(QStringLiteral("BornesMenu"))->aboutToShow();
    f_->findChild<QAction*>(QStringLiteral("Bornes1"))->trigger();
    QTRY_VERIFY(f_->vue(1).hasFocus());
    // No tools item is built never to be shown: the model reticle is the
    // smoothing reticle's item over a computed model.
    QVERIFY(!f_->findChild<QAction*>(QStringLiteral("CurReticuleModeleItem")));
  }

  // "Ajuster" keeps its place on the window whatever the fits do: typed
  // models of 2 to 4 parameters (trigonometric too), windows of several
  // heights, before any result, after the first fit, after more fits and
  // after "Mise à jour"; the second click at the same place fits again.
  void ajusterGardeSaPlace_data() {
    QTest::addColumn<QString>("modele");
    QTest::addColumn<int>("hauteur");
    for (const char* m : {"y=a*t+b", "y=a*t^2+b*t+c", "y=a*sin(t)+b", "y=a*exp(-t/b)+c*t+d",
                          "y=a*sin(2*pi*t/T+phi)+c", "y=a*cos(w*t)"})
      for (const int h : {450, 600, 900}) QTest::newRow(qPrintable(QString("%1 %2").arg(m).arg(h))) << QString(m) << h;
  }
  void ajusterGardeSaPlace() {
    QFETCH(QString, modele);
    QFETCH(int, hauteur);
    hooks().afficheErreur = [](const std::string&, int) {};
    f_->resize(900, hauteur);
    f_->AffichePanelModele(true);
    panneau().memoModele()->setPlainText(modele);
    QCoreApplication::processEvents();
    QPushButton* b = panneau().ajusteBtn();
    const auto place = [&] {
      QCoreApplication::processEvents();
      return QRect(b->mapTo(f_.get(), QPoint(0, 0)), b->size());
    };
    const QRect avant = place();
    QVERIFY(b->isVisible() && avant.isValid());
    for (int essai = 1; essai <= 3; ++essai) {
      // A click at the middle of where the button was before any fit.
      QWidget* sous = f_->childAt(avant.center());
      QCOMPARE(sous, static_cast<QWidget*>(b));
      QTest::mouseClick(sous, Qt::LeftButton, {}, sous->mapFrom(f_.get(), avant.center()));
      QTRY_VERIFY_WITH_TIMEOUT(!f_->coeur().modelisation.AjustementEnCours(), 30000);
      QCOMPARE(place(), avant);
    }
    panneau().majBtn()->click();
    QCOMPARE(place(), avant);
  }

  // A titration followed by conductimetry (σ, equivalence at 9.7 mL) and,
  // on some rows, by pH-metry or a corrected conductivity beside it: the
  // line before the equivalence bounded first, then the line after it
  // bounded by "Bornes et nouveau modèle" (its model typed in the dialog)
  // or by "Bornes de" a model typed in the panel. Whatever axis σ is drawn
  // on (left or right, alone or beside another quantity, on the same axis
  // or not), its scale (linear, logarithmic, zoomed), the corner the
  // rectangle is dragged from and the way to the bounds item (the "Bornes"
  // button's menu, the item of the folded panel), each line is fitted on the
  // points of σ inside its rectangle, as a least-squares line through them
  // (numpy.polyfit gives the same on the first rows' points: a -0.0798987,
  // b2 0.0671839), and the lines cross at 9.69 mL.
  void bornesEtNouveauModeleSurLeRectangle_data() {
    QTest::addColumn<bool>("premierTape");
    QTest::addColumn<bool>("panneau");
    QTest::addColumn<QStringList>("autres");  // the quantities beside σ, in the columns' order ("σ" itself)
    QTest::addColumn<int>("echelle");         // 0 linear, 1 logarithmic σ, 2 zoomed with the loupe
    QTest::addColumn<bool>("aLEnvers");       // dragged from the bottom-right corner
    QTest::addColumn<bool>("parBornesDe");    // the second line typed in the panel, then "Bornes de"
    const QStringList seul{"σ"}, pHAvant{"pH", "σ"}, pHApres{"σ", "pH"}, corrigee{"σc", "σ"};
    QTest::newRow("premier modèle tapé") << true << true << seul << 0 << false << false;
    QTest::newRow("deux nouveaux modèles") << false << true << seul << 0 << false << false;
    QTest::newRow("deux nouveaux modèles, panneau fermé") << false << false << seul << 0 << false << false;
    QTest::newRow("σ à droite du pH") << true << true << pHAvant << 0 << false << false;
    QTest::newRow("σ à droite du pH, deux nouveaux modèles") << false << true << pHAvant << 0 << false << false;
    QTest::newRow("σ à droite du pH, panneau fermé") << false << false << pHAvant << 0 << true << false;
    QTest::newRow("σ à droite du pH, Bornes de") << true << true << pHAvant << 0 << false << true;
    QTest::newRow("σ à gauche, pH à droite") << false << true << pHApres << 0 << false << false;
    QTest::newRow("σ sur l'axe de σc") << true << true << corrigee << 0 << false << false;
    QTest::newRow("σ sur l'axe de σc, à l'envers") << false << true << corrigee << 0 << true << false;
    QTest::newRow("σ logarithmique") << false << true << seul << 1 << false << false;
    QTest::newRow("σ logarithmique à droite du pH") << true << true << pHAvant << 1 << true << false;
    QTest::newRow("axes zoomés") << true << true << seul << 2 << false << false;
    QTest::newRow("axes zoomés, σ à droite du pH") << false << true << pHAvant << 2 << true << false;
  }
  void bornesEtNouveauModeleSurLeRectangle() {
    QFETCH(bool, premierTape);
    QFETCH(bool, panneau);
    QFETCH(QStringList, autres);
    QFETCH(int, echelle);
    QFETCH(bool, aLEnvers);
    QFETCH(bool, parBornesDe);
    cleanup();
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    std::vector<double> V, s;
    for (int i = 0; i < 41; ++i) {
      V.push_back(0.5 * i);
      s.push_back((V.back() < 9.7 ? 2.0 - 0.08 * V.back() : 2.0 - 0.08 * 9.7 + 0.12 * (V.back() - 9.7)) +
                  0.01 * std::sin(1.7 * i));
    }
    std::vector<std::string> noms{"V"}, unites{"mL"};
    std::vector<std::vector<double>> colonnes{V};
    for (const QString& q : autres) {
      noms.push_back(q.toStdString());
      if (q == "pH") {
        unites.push_back("");
        colonnes.push_back(Colonne(41, [&](int i) { return 3 + 8 / (1 + std::exp(-2 * (V[static_cast<std::size_t>(i)] - 9.7))); }));
      } else if (q == "σc") {
        unites.push_back("mS");
        colonnes.push_back(Colonne(41, [&](int i) { return s[static_cast<std::size_t>(i)] * (20 + V[static_cast<std::size_t>(i)]) / 20; }));
      } else {
        unites.push_back("mS");
        colonnes.push_back(s);
      }
    }
    PageDeColonnes(noms, unites, colonnes);
    QVERIFY(OuvreFenetre(f_));
    TgrapheKor& g = f_->coeur().G(1);
    TvueGraphe& v = f_->vue(1);
    // σ's world, as the graph draws it.
    int monde = 0;
    for (int k = 1; k <= g.NbreOrdonnee; ++k)
      if (g.coordonnee[static_cast<std::size_t>(k)].nomY == "σ") monde = g.coordonnee[static_cast<std::size_t>(k)].iMondeC;
    QVERIFY(monde >= 1);
    QCOMPARE(monde, autres.indexOf("pH") == 0 ? 2 : 1);
    if (echelle == 1) {
      g.monde[static_cast<std::size_t>(monde)].Graduation = gLog;
      g.modif.set(gmEchelle);
    }
    v.repaint();
    // The rectangle dragged between two points given in values of V and σ.
    const auto rectangle = [&](double x1, double y1, double x2, double y2) {
      int a = 0, b = 0, c = 0, d = 0;
      g.WindowRT(x1, y1, monde, a, b);
      g.WindowRT(x2, y2, monde, c, d);
      if (aLEnvers) {
        std::swap(a, c);
        std::swap(b, d);
      }
      // Within the paint box, as a hand draws it.
      a = std::clamp(a, 1, v.width() - 2);
      c = std::clamp(c, 1, v.width() - 2);
      b = std::clamp(b, 1, v.height() - 2);
      d = std::clamp(d, 1, v.height() - 2);
      QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(a, b));
      QMouseEvent m(QEvent::MouseMove, QPointF(c, d), v.mapToGlobal(QPointF(c, d)), Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(&v, &m);
      QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(c, d));
      QCoreApplication::processEvents();
    };
    if (echelle == 2) {
      // Zoomed in with the loupe on a frame around the points.
      f_->findChild<QAction*>(QStringLiteral("ZoomAvantItem"))->trigger();
      rectangle(-0.4, 1.1, 20.4, 2.7);
      v.repaint();
      QVERIFY(g.monde[0].maxi < 21);
    }
    if (premierTape) {
      tape(QString::fromUtf8(parBornesDe ? "σ=a*V+b\nσ=a2*V+b2" : "σ=a*V+b"), Qt::Key_F3);
      QVERIFY(pages[1]->ModeleCalcule);
    } else {
      f_->AffichePanelModele(panneau);
    }
    v.repaint();
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("BornesMenu"));
    QVERIFY(menu);
    // The bounds item b chosen: in the "Bornes" button's menu, or (the panel
    // folded) the item itself.
    const auto bornes = [&](int b, const char* titre) {
      emit menu->aboutToShow();
      QAction* item = f_->findChild<QAction*>(QStringLiteral("Bornes%1").arg(b));
      QVERIFY(item && item->isVisible());
      if (titre) QCOMPARE(item->text(), QString::fromUtf8(titre));
      auto* bouton = f_->findChild<QToolButton*>(QStringLiteral("BornesBtn"));
      if (panneau && bouton && bouton->isVisible()) {
        plusTardMenu([item](QMenu* m) { QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(item).center()); });
        QTest::mouseClick(bouton, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activePopupWidget());
      } else {
        item->trigger();
      }
      QCoreApplication::processEvents();
    };
    // The dialog of a new model: its line typed, its OK clicked.
    const auto tapeModele = [](const char* ligne, bool* vu) {
      surDialogue([ligne, vu](QDialog* d) {
        auto* e = d->findChild<QLineEdit*>(QStringLiteral("yEdit"));
        QPushButton* ok = nullptr;
        for (const char* nom : {"AjouteBtn", "NouveauBtn"}) {
          auto* b = d->findChild<QPushButton*>(QString::fromUtf8(nom));
          if (b && b->isVisible()) ok = b;
        }
        *vu = e && ok;
        if (!*vu) return;
        e->setText(QString::fromUtf8(ligne));
        QTest::mouseClick(ok, Qt::LeftButton);
      });
    };
    bornes(1, premierTape ? nullptr : texteBornesNouveauModele);
    if (QTest::currentTestFailed()) return;
    bool vu1 = premierTape;
    if (!premierTape) tapeModele("σ=a*V+b", &vu1);
    rectangle(-0.25, 2.5, 8.25, 1.25);
    QVERIFY(vu1);
    QCOMPARE(pages[1]->Debut[1], 0);
    QCOMPARE(pages[1]->Fin[1], 16);
    bornes(2, parBornesDe ? nullptr : texteBornesNouveauModele);
    if (QTest::currentTestFailed()) return;
    bool vu = parBornesDe;
    if (!parBornesDe) tapeModele("σ=a2*V+b2", &vu);
    rectangle(11.25, 2.6, 20.25, 1.25);
    QVERIFY(vu);
    QCOMPARE(NbreModele, 2);
    QCOMPARE(pages[1]->Debut[2], 23);
    QCOMPARE(pages[1]->Fin[2], 40);
    const auto valeur = [](const char* nom) {
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        if (parametres[rangParam(ParamNormal)][k]->nom == nom) return pages[1]->ValeurParam[ParamNormal][k];
      return std::nan("");
    };
    // The least-squares line through σ's points of rows debut..fin.
    const auto droite = [&](std::size_t debut, std::size_t fin) {
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (std::size_t i = debut; i <= fin; ++i) {
        n += 1;
        sx += V[i];
        sy += s[i];
        sxx += V[i] * V[i];
        sxy += V[i] * s[i];
      }
      const double pente = (n * sxy - sx * sy) / (n * sxx - sx * sx);
      return std::pair{pente, (sy - pente * sx) / n};
    };
    const auto [a1, b1] = droite(0, 16);
    const auto [a2, b2] = droite(23, 40);
    QVERIFY(std::fabs(a1 - -0.07989870698392593) < 1e-9 && std::fabs(b2 - 0.06718394283186004) < 1e-9);
    for (int passe = 0; passe < 2; ++passe) {
      QVERIFY(pages[1]->ModeleCalcule);
      QVERIFY2(std::fabs(valeur("a") - a1) < 1e-9, qPrintable(QString::number(valeur("a"))));
      QVERIFY2(std::fabs(valeur("b") - b1) < 1e-9, qPrintable(QString::number(valeur("b"))));
      QVERIFY2(std::fabs(valeur("a2") - a2) < 1e-9, qPrintable(QString::number(valeur("a2"))));
      QVERIFY2(std::fabs(valeur("b2") - b2) < 1e-9, qPrintable(QString::number(valeur("b2"))));
      QVERIFY(std::fabs((valeur("b2") - valeur("b")) / (valeur("a") - valeur("a2")) - 9.69239678397277) < 1e-7);
      // The same after the text is applied again (F2) and fitted (F3).
      for (const Qt::Key touche : {Qt::Key_F2, Qt::Key_F3}) {
        QTest::keyClick(f_.get(), touche);
        QCoreApplication::processEvents();
      }
      QCOMPARE(pages[1]->Debut[2], 23);
    }
  }
};

QTEST_MAIN(TestPanneauModeleFenetre)
#include "test_panneaumodelefenetre.moc"
