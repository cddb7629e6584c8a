// The fits of a document of several pages hold through an ordinary step
// and come back as they were saved. Seeded documents of 2 to 6 pages and
// four quantities, a model typed or taken from the templates, some pages
// fitted with "Ajuster" (one, at times, on data that stops the fit at the
// iteration cap), then, for some rows, fitted pages made or moved another
// way (a fitted page copied with "Recopier page", the pages sorted with
// Pages > Trier, a table merged with Fusionner, the document recovered
// with "Récupération sauvegarde auto."); then a step with the last page shown (a page parameter
// added in the Paramètres tab, a line compiled with F2 in Expressions, a
// table merged with Fusionner and fitted, the parameters graph's
// "Ajuster", the modelling options' OK); then Save As in each format and
// File > Open in a fresh main window. Each time, going through the pages:
// every page fitted shows its model curves and the same results and
// parameters as before, a page not fitted shows no results, and the
// results box is always the shown page's.
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "analysis/ui/fenetregrapheparam.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/nouvellegrandeurdlg.h"
#include "datawindow/ui/pagecopydlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/choixmodeledlg.h"
#include "modelling/ui/optionmodeledlg.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The step taken once the pages are fitted.
enum class Tpas { parametrePage, ligneCompilee, fusion, grapheParam, options };

// How the pages came to be fitted: "Ajuster" alone, or then a fitted page
// copied, the pages sorted, a table merged, the document recovered.
enum class Tvoie { ajuster, recopie, tri, fusion, recuperation };

// A lesson's shape, drawn from its seed.
struct Tlecon {
  int pages = 2;
  int lignes = 20;
  // 0: y=a*t+b typed; 1: x=a*exp(-t/b)+c typed; 2: both typed; 3: the
  // damped oscillation template on u.
  int genre = 0;
  std::vector<bool> ajustees;  // 1..pages: "Ajuster" pressed on the page
  int plate = 0;               // a page whose x is a straight line: the exp fit stops at the cap
};

Tlecon tire(std::uint32_t graine) {
  std::mt19937 alea(graine);
  auto entre = [&alea](int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); };
  Tlecon l;
  l.pages = entre(2, 6);
  l.lignes = entre(24, 48);
  l.genre = static_cast<int>(graine % 4);
  l.ajustees.assign(static_cast<std::size_t>(l.pages) + 1, false);
  bool une = false;
  for (int p = 1; p <= l.pages; ++p) une = une || (l.ajustees[static_cast<std::size_t>(p)] = entre(0, 2) > 0);
  if (!une) l.ajustees[static_cast<std::size_t>(l.pages)] = true;
  // Seeds ending in 1: every page fitted (51: five pages on the template).
  if (graine % 10 == 1) l.ajustees.assign(l.ajustees.size(), true);
  if (l.genre == 1) l.plate = entre(0, l.pages);
  if (l.plate) l.ajustees[static_cast<std::size_t>(l.plate)] = true;
  return l;
}

// The values of one page: t (s), then the quantities in the order of
// noms, and the page constants k (s) and m (V).
QStringList lignesPage(const Tlecon& l, int p, std::mt19937& alea, const QStringList& noms) {
  std::uniform_real_distribution<double> bruit(-0.01, 0.01);
  const double A = 2 + 0.5 * p, tau = 0.8 + 0.3 * p, C = 0.5 + 0.1 * p;
  QStringList r;
  // The straight line on 30 rows (3 s), where the exp fit stops at the cap.
  const int lignes = p == l.plate ? 30 : l.lignes;
  for (int i = 0; i < lignes; ++i) {
    const double t = 0.1 * i;
    const double x = p == l.plate ? 5 - 0.2 * t + (i % 2 ? 0.01 : -0.01) : A * std::exp(-t / tau) + C + bruit(alea);
    const double y = (1.5 + 0.2 * p) * t + 0.3 * p + bruit(alea);
    const double u = 0.2 + (1 + 0.1 * p) * std::sin(2 * M_PI * t / (0.9 + 0.05 * p) + 0.3) * std::exp(-t / (2 + 0.2 * p)) +
                     bruit(alea);
    QString ligne = QString(" %1").arg(t, 0, 'g', 17);
    for (const QString& n : noms) ligne += QString(" %1").arg(n == "x" ? x : n == "y" ? y : u, 0, 'g', 17);
    r << ligne + " ";
  }
  return r;
}

QStringList nomsGrandeurs(const Tlecon& l) {
  return l.genre == 3 ? QStringList{"u", "x", "y"} : QStringList{"x", "y", "u"};
}

// The lesson as a document file: its pages, their comment and constants.
// inverse: the page constant k runs down from the first page to the last
// (Pages > Trier by k reverses the pages).
QByteArray texteLecon(const Tlecon& l, std::uint32_t graine, bool inverse = false) {
  std::mt19937 alea(graine * 7919u + 1);
  const QStringList noms = nomsGrandeurs(l);
  QStringList t{"PALOMIDE KORVANEL WINDOWS 1.0", "£4 NOM VAR", "t"};
  t += noms;
  t << "£4 UNITE VAR" << "s";
  for (const QString& n : noms) t << (n == "x" ? "m" : "V");
  t << "£2 NOM CONST" << "k" << "m" << "£2 UNITE CONST" << "s" << "V" << "£0 GRAPHE VAR";
  for (int p = 1; p <= l.pages; ++p) {
    const QStringList valeurs = lignesPage(l, p, alea, noms);
    t << "£1 PAGE COMMENT" << QString("essai %1").arg(p) << QString("&%1 VALEUR VAR").arg(valeurs.size());
    t += valeurs;
    t << "&2 VALEUR CONST" << QString(" %1 ").arg(inverse ? l.pages + 1 - p : p)
      << QString(" %1 ").arg(2 * p + 1 + (p % 2 ? 0.05 : -0.05));
  }
  return t.join("\r\n").toUtf8() + "\r\n";
}

// What the user sees of one page.
struct TvuePage {
  bool calcule = false;
  bool echec = false;  // its last fit failed
  QString resultats;
  std::vector<double> parametres, incertitudes95;
  int courbesModele = 0;
};

QString texteDe(const std::vector<TligneResultat>& lignes) {
  QStringList r;
  for (const TligneResultat& l : lignes) r << QString::fromStdString(l.texte);
  return r.join('\n');
}

}  // namespace

class TestAjustementsPages : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  // Boxes a fit shows (the iteration cap) are closed as the user would.
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    fenetre_ = DemarreFenetrePrincipale(dossier_.path());
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    boites_ = std::make_unique<TreponseDialogue<QMessageBox>>([](QMessageBox* b) { b->accept(); });
  }
  void arrete() {
    boites_.reset();
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  // The posted computations run.
  static void calme() {
    for (int k = 0; k < 4; ++k) QCoreApplication::processEvents();
  }

  void vaPage(int p) {
    for (int k = 0; k < MaxPages && pageCourante > p; ++k) fenetre_->action("PagePrecItem")->trigger();
    for (int k = 0; k < MaxPages && pageCourante < p; ++k) fenetre_->action("PageSuivItem")->trigger();
    calme();
    QCOMPARE(pageCourante, p);
  }

  // Every page in turn, as shown; the last page shown at the end. The
  // results box is the shown page's: empty when it is not computed, else
  // the page's own report.
  std::vector<TvuePage> releve(const QString& quand) {
    std::vector<TvuePage> r(static_cast<std::size_t>(NbrePages) + 1);
    // The user looks at the graph window.
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (qobject_cast<TFgrapheVariab*>(s->widget())) fenetre_->mdi()->setActiveSubWindow(s);
    for (int p = 1; p <= NbrePages; ++p) {
      vaPage(p);
      TFgrapheVariab* f = graphe();
      if (!f) return {};
      f->vue(1).repaint();
      TvuePage& v = r[static_cast<std::size_t>(p)];
      v.calcule = pages[p]->ModeleCalcule;
      v.echec = pages[p]->ModeleErrone;
      v.resultats = f->panneau().memoResultat()->toPlainText();
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        v.parametres.push_back(pages[p]->ValeurParam[ParamNormal][k]);
        v.incertitudes95.push_back(pages[p]->incert95Param[k]);
      }
      for (const auto& c : f->coeur().G(1).courbes) v.courbesModele += c->IndexModele >= 1 && !c->CourbeExp;
      const QString page = QString("%1, page %2").arg(quand).arg(p);
      if (!v.calcule) {
        if (!v.resultats.isEmpty()) QTest::qFail(qPrintable(page + " non calculée montre : " + v.resultats), __FILE__, __LINE__);
        continue;
      }
      f->coeur().modelisation.MajResultat();
      const QString propre = texteDe(f->coeur().modelisation.resultat);
      if (v.resultats != propre || v.resultats.isEmpty())
        QTest::qFail(qPrintable(page + " montre : " + v.resultats + "\nau lieu de : " + propre), __FILE__, __LINE__);
      if (v.courbesModele < 1) QTest::qFail(qPrintable(page + " sans courbe de modèle"), __FILE__, __LINE__);
    }
    return r;
  }

  // The pages of avant as apres shows them (pages beyond avant's aside).
  // libre: the shown page when the options apply a model "Ajustage auto.
  // des modèles linéaires" fits at once: not fitted, it may be fitted
  // afterwards; fitted, it is fitted again from its values (which move
  // within the fit's tolerance).
  static void compare(const std::vector<TvuePage>& avant, const std::vector<TvuePage>& apres, const QString& quand,
                      int libre = 0) {
    QVERIFY2(apres.size() >= avant.size(), qPrintable(quand));
    for (std::size_t p = 1; p < avant.size(); ++p) {
      const TvuePage &a = avant[p], &b = apres[p];
      const QString page = QString("%1, page %2").arg(quand).arg(p);
      // A page whose fit failed may be fitted again once the model is
      // built again (when it is shown, like page 1).
      if (a.echec || (static_cast<int>(p) == libre && !a.calcule)) continue;
      QVERIFY2(a.calcule == b.calcule, qPrintable(page + (a.calcule ? " n'est plus ajustée" : " ajustée")));
      if (!a.calcule) continue;
      QVERIFY2(a.resultats == b.resultats, qPrintable(page + " : " + a.resultats + "\ndevenu : " + b.resultats));
      QVERIFY2(a.courbesModele == b.courbesModele, qPrintable(page));
      QVERIFY2(a.parametres.size() == b.parametres.size(), qPrintable(page));
      const double ecart = static_cast<int>(p) == libre ? 1e-9 : 1e-12;
      for (std::size_t k = 0; k < a.parametres.size(); ++k)
        QVERIFY2(std::fabs(a.parametres[k] - b.parametres[k]) <= ecart * std::fabs(a.parametres[k]),
                 qPrintable(page + QString(" paramètre %1 : %2 devenu %3").arg(k + 1).arg(a.parametres[k], 0, 'g', 17)
                                       .arg(b.parametres[k], 0, 'g', 17)));
      // The 95 % uncertainties too (a .kxml keeps only the standard ones).
      for (std::size_t k = 0; k < a.incertitudes95.size(); ++k) {
        const double u = a.incertitudes95[k], w = b.incertitudes95[k];
        QVERIFY2((std::isnan(u) && std::isnan(w)) || std::fabs(u - w) <= 1e-9 * std::fabs(u),
                 qPrintable(page + QString(" incertitude à 95 %% %1 : %2 devenue %3").arg(k + 1).arg(u).arg(w)));
      }
    }
  }

  // The model of the lesson: typed in the panel, or the damped
  // oscillation chosen in the model dialog.
  void modele(const Tlecon& l) {
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    if (l.genre < 3) {
      const char* textes[] = {"y=a*t+b", "x=a*exp(-t/b)+c", "x=a*exp(-t/b)+c\ny=d*t+e"};
      f->panneau().memoModele()->setPlainText(textes[l.genre]);
      return;
    }
    plusTard<TChoixModeleDlg>([](TChoixModeleDlg* d) {
      QVERIFY(d->boutons.count(mgSinusAmorti));
      d->boutons[mgSinusAmorti]->click();
      d->NouveauBtn->click();
    });
    f->action("ModeleGrAutres")->trigger();
    calme();
    QVERIFY2(f->coeur().IsModeleMagnum, qPrintable(f->panneau().memoModele()->toPlainText()));
  }

  // A table of one more page, merged with File > Fusionner: the page comes
  // fitted as a copied page does (a fit on the page's own data) or not
  // computed. ajuste: then "Ajuster" on it.
  void fusionne(const Tlecon& l, bool ajuste = true) {
    QFile f(chemin("ajout.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    std::mt19937 alea(5);
    QStringList t{"t\t" + nomsGrandeurs(l).join('\t')};
    for (QString ligne : lignesPage(l, l.pages + 1, alea, nomsGrandeurs(l))) t << ligne.trimmed().replace(' ', '\t');
    // Its page constants in a block after the rows, as the lesson's pages
    // have them.
    const int p = l.pages + 1;
    t << "" << "k\tm" << "s\tV" << QString("%1\t%2").arg(p).arg(2 * p + 1 + (p % 2 ? 0.05 : -0.05));
    f.write(t.join("\n").toUtf8() + "\n");
    f.close();
    const int avant = NbrePages;
    QVERIFY(FusionneParMenu(*fenetre_, chemin("ajout.txt")));
    calme();
    QCOMPARE(NbrePages, avant + 1);
    vaPage(NbrePages);
    if (!ajuste) return;
    graphe()->AjusteBtnClick();
    QTRY_VERIFY(pages[NbrePages]->ModeleCalcule || pages[NbrePages]->ModeleErrone);
  }

  // The pages fitted with "Ajuster" made or moved another way; the pages
  // fitted afterwards, as the program shows them, are those of ajustees.
  void faitVoie(Tvoie v, const Tlecon& l, const QString& base, std::vector<bool>& ajustees) {
    switch (v) {
      case Tvoie::ajuster: return;
      case Tvoie::recopie: {
        // The last page fitted, copied as it is: the copy is fitted at once.
        int source = 0;
        for (int p = 1; p <= l.pages; ++p)
          if (pages[p]->ModeleCalcule && !pages[p]->ModeleErrone) source = p;
        QVERIFY(source > 0);
        TreponseDialogue<TPageCopyDlg> copie([source](TPageCopyDlg* d) {
          d->PageSE->setValue(source);
          d->accept();
        });
        fenetre_->action("PageCopyItem")->trigger();
        QCOMPARE(copie.vus, 1);
        QCOMPARE(NbrePages, l.pages + 1);
        QTRY_VERIFY2(pages[NbrePages]->ModeleCalcule || pages[NbrePages]->ModeleErrone,
                     qPrintable(QString("copie de la page %1 non ajustée").arg(source)));
        ajustees.push_back(true);
        break;
      }
      case Tvoie::tri: {
        // k runs down: sorted by k, the pages come in reverse order.
        TreponseDialogue<TSuppressionDlg> tri([](TSuppressionDlg* d) {
          const auto k = d->ListeVariableBox->findItems("k", Qt::MatchExactly);
          if (!k.isEmpty()) d->ListeVariableBox->setCurrentItem(k.front());
          d->accept();
        });
        // Once the fits asked are over (a page command waits for them).
        calme();
        QTRY_VERIFY(!DocumentOccupe());
        calme();
        fenetre_->action("PageTrierItem")->trigger();
        QCOMPARE(tri.vus, 1);
        calme();
        const int k = IndexNom("k");
        QVERIFY(k != GrandeurInconnue);
        for (int p = 1; p <= NbrePages; ++p) QCOMPARE(pages[p]->ValeurConst[k], static_cast<double>(p));
        std::reverse(ajustees.begin() + 1, ajustees.end());
        break;
      }
      case Tvoie::fusion: {
        fusionne(l, false);
        if (QTest::currentTestFailed()) return;
        // Its constants under the document's, as the pages before it.
        const int k = IndexNom("k"), m = IndexNom("m");
        QVERIFY(k != GrandeurInconnue && m != GrandeurInconnue);
        QCOMPARE(NbreConstExp, 2);
        QCOMPARE(pages[NbrePages]->ValeurConst[k], static_cast<double>(NbrePages));
        QVERIFY(std::fabs(pages[NbrePages]->ValeurConst[m] - (2 * NbrePages + 1)) < 0.06);
        // Fitted at once as a copy is, when the pages have a fitted model.
        QTRY_VERIFY2(pages[NbrePages]->ModeleCalcule || pages[NbrePages]->ModeleErrone, "page fusionnée non ajustée");
        ajustees.push_back(true);
        break;
      }
      case Tvoie::recuperation: {
        // The lesson saved as the auto-save, the program started again and
        // the document recovered.
        QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), base + "-auto.kw3"));
        calme();
        arrete();
        demarre();
        QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
        QVERIFY(QFile::copy(chemin(base + "-auto.kw3"), QString::fromStdString(nomFichierAutoSauvegarde)));
        fenetre_->action("RecupItem")->trigger();
        QTRY_VERIFY(NbrePages == l.pages && IndexNom("x") != GrandeurInconnue);
        calme();
        QVERIFY(graphe());
        break;
      }
    }
    calme();
    vaPage(NbrePages);
  }

  void faitPas(Tpas p, const Tlecon& l) {
    TFValeurs* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    switch (p) {
      case Tpas::parametrePage:
        valeurs->ActiveOnglet(Tonglet::parametres);
        plusTard<TNewVarDlg>([](TNewVarDlg* d) {
          d->NomEdit->setText("q");
          d->accept();
        });
        valeurs->action("AddParamBtn")->trigger();
        QVERIFY(IndexNom("q") != GrandeurInconnue);
        break;
      case Tpas::ligneCompilee: {
        valeurs->ActiveOnglet(Tonglet::expressions);
        valeurs->memo()->setFocus();
        valeurs->memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(valeurs->memo(), "w=2*t");
        QTest::keyClick(valeurs->memo(), Qt::Key_F2);
        calme();
        QVERIFY(IndexNom("w") != GrandeurInconnue);
        break;
      }
      case Tpas::fusion: fusionne(l); break;
      case Tpas::grapheParam: {
        fenetre_->action("GrapheConstItem")->trigger();
        calme();
        auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
        QVERIFY(g);
        g->AffichePanelModele(true);
        // More pages than parameters.
        g->MemoModele->setPlainText(NbrePages > 2 ? "m(k)=r*k+s" : "m(k)=r*k");
        QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
        QVERIFY(ParamAjustesGlb);
        break;
      }
      case Tpas::options: {
        bool vu = false;
        plusTard<TOptionModeleDlg>([&vu](TOptionModeleDlg* d) {
          vu = true;
          d->OKBtn->click();
        });
        graphe()->panneau().barreModele()->findChild<QAction*>("OptionsModeleBtn")->trigger();
        QVERIFY(vu);
        break;
      }
    }
    calme();
    vaPage(NbrePages);
  }

private slots:
  void init() { demarre(); }
  void cleanup() { arrete(); }

  void ajustementsDesPagesGardes_data() {
    QTest::addColumn<uint>("graine");
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("voie");
    const char* noms[] = {"paramètre de page", "ligne compilée", "fusion", "graphe des paramètres", "options"};
    for (uint graine : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 11u, 13u, 15u, 51u})
      for (int p = 0; p < 5; ++p)
        QTest::newRow(qPrintable(QString("%1 %2").arg(graine).arg(noms[p]))) << graine << p << int(Tvoie::ajuster);
    // The other ways, over the four model kinds (seed 21: a page at the
    // cap); a merged table brings its page constants.
    const char* voies[] = {"", "recopie", "tri", "fusionnée", "récupérée"};
    for (int v = 1; v < 5; ++v)
      for (uint graine : {21u, 2u, 3u, 4u})
        for (int p = 0; p < 5; ++p)
          QTest::newRow(qPrintable(QString("%1 %2 %3").arg(voies[v]).arg(graine).arg(noms[p]))) << graine << p << v;
  }
  void ajustementsDesPagesGardes() {
    QFETCH(uint, graine);
    QFETCH(int, pas);
    QFETCH(int, voie);
    const Tlecon l = tire(graine);
    {
      QFile f(chemin("lecon.kw3"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(texteLecon(l, graine, static_cast<Tvoie>(voie) == Tvoie::tri));
    }
    QVERIFY(fenetre_->commandes().LitFichier(chemin("lecon.kw3").toStdString(), true));
    calme();
    QVERIFY(graphe());
    QCOMPARE(NbrePages, l.pages);
    modele(l);
    // The straight line first, from the parameters' first values.
    std::vector<int> ordre;
    if (l.plate) ordre.push_back(l.plate);
    for (int p = 1; p <= l.pages; ++p)
      if (l.ajustees[static_cast<std::size_t>(p)] && p != l.plate) ordre.push_back(p);
    for (int p : ordre) {
      vaPage(p);
      graphe()->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
    }
    // The straight line stops the exp fit at the cap: a result, not a
    // converged one.
    if (l.plate)
      QVERIFY2(pages[l.plate]->ModeleCalcule && pages[l.plate]->ArretIterations,
               qPrintable(QString("page %1").arg(l.plate)));
    // Names of this row's own: Save As onto a file would ask first.
    const QString base = QString("lecon-%1-%2-%3").arg(graine).arg(pas).arg(voie);
    std::vector<bool> ajustees = l.ajustees;
    faitVoie(static_cast<Tvoie>(voie), l, base, ajustees);
    QVERIFY(!QTest::currentTestFailed());
    vaPage(NbrePages);
    const auto avant = releve("avant");
    // Every page fitted shows its fit.
    for (int p = 1; p <= NbrePages; ++p)
      QVERIFY2(!ajustees[static_cast<std::size_t>(p)] || avant[static_cast<std::size_t>(p)].calcule ||
                   avant[static_cast<std::size_t>(p)].echec,
               qPrintable(QString("avant, page %1 ajustée non calculée").arg(p)));
    QVERIFY(!QTest::currentTestFailed());
    faitPas(static_cast<Tpas>(pas), l);
    const auto apres = releve("après le pas");
    QVERIFY(!QTest::currentTestFailed());
    compare(avant, apres, "après le pas", static_cast<Tpas>(pas) == Tpas::options && AjustageAutoLin ? NbrePages : 0);
    QVERIFY(!QTest::currentTestFailed());
    const QStringList noms{base + ".kw3", base + ".kxml"};
    for (const QString& nom : noms) {
      QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
      calme();
      QVERIFY(QFileInfo::exists(chemin(nom)));
    }
    for (const QString& nom : noms) {
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      calme();
      QVERIFY(graphe());
      QCOMPARE(NbrePages, static_cast<int>(apres.size()) - 1);
      const auto rouvert = releve(nom);
      QVERIFY(!QTest::currentTestFailed());
      compare(apres, rouvert, nom);
      QVERIFY(!QTest::currentTestFailed());
    }
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestAjustementsPages t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_ajustementspages.moc"
