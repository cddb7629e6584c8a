// A fit comes back as it is shown after the document changed under it.
// Generated lessons (tests/document/generateur_document.h) of four pages or
// more, every page fitted with "Ajuster" and a line fitted in the
// parameters graph; then a change through the program's own commands:
// - a real edit of the shown page's table (a value typed, a row deleted
//   with "Sup. ligne", values pasted with Ctrl+V): that page shows its fit
//   not computed, the other pages keep theirs;
// - a page left out of the parameters graph after its fit (Pages >
//   Sélectionner, that graph's own "Pages" button, or Space with the
//   pointer over its point): the fit shown is the fit of the pages now
//   taken, or none.
// The parameters graph never uses a value a page no longer shows: a page
// whose fit is not computed has no point there (for the quantities of the
// pages' model), and what "Ajuster" gives there does not depend on the
// values that page held before.
// Then Save As in both forms opened in a fresh main window, and
// "Récupération sauvegarde auto." after a kill, show what was shown: a fit
// shown not computed is not computed, never shown with its old values nor
// fitted again; a fit shown fitted is what "Ajuster" gives on the pages
// the document holds.
// Likewise pages fitted by any way (Ajuster, Recopier page, Pages > Trier,
// Fusionner, a recovery, a reopened file) keep their fits through the
// steps that change no page's data or model (a page parameter added, a
// sheet line compiled with F2, the modelling options' OK, a page deleted,
// the parameters graph's fit), whichever page is shown; a model changed on
// one page leaves the other pages not computed or fitted to the new model,
// never shown with the old one's results. Pages added to fitted pages
// (copied, a document merged) come fitted, however many came at once; the
// results box is the shown page's own; a box that tells a failure names
// its cause. Then Save As .kxml opened in a fresh main window shows the
// same, and each fit shown fitted is what "Ajuster" gives.
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/grapheparam.h"
#include "analysis/modeleglb.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/nouvellegrandeurdlg.h"
#include "datawindow/ui/pagecopydlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/etatfichier.h"
#include "docfiles/macros.h"
#include "docfiles/xmldoc.h"
#include "document/generateur_document.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/graphker.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/ui/selectpagedlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/ui/optionmodeledlg.h"
#include "numeric/modules.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The change made after the fits: the first three are the table edits of
// TretoucheLignes, in its order.
enum class Tretouche { frappe, suppression, collage, selectionPages, boutonPages, espace };
// How the document comes back.
enum class Tvoie { kw3, kxml, recuperation };
// How the fitted pages came: "Ajuster" alone, or then a fitted page copied,
// the pages sorted, the document merged with itself (by Fusionner or the
// macro command FILE|ADD), recovered, reopened.
enum class Tarrivee { ajuster, recopie, tri, fusion, recuperation, rouvert, macro };
// The step taken on the fitted pages.
// modeleChange: one more parameter t0 in the shared model (t0*t^3 added);
// modeleDecale: t shifted by a new parameter t0, which the data cannot
// tell from the others; either fitted on the shown page.
enum class Tetape { parametrePage, ligneCompilee, options, pageSupprimee, grapheParam, modeleChange, modeleDecale };

// What the user sees of the fits: each page's (shown in turn), the
// parameters graph's, and which pages that graph takes.
struct Tvue {
  QStringList pages;
  QString param;
  std::vector<double> valeursParam;
  QString actives;
};

}  // namespace

class TestAjustementsRetouches : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  static generateur::Tforme forme() {
    generateur::Tforme f;
    f.lignesMax = 12;
    f.pagesMax = 5;
    return f;
  }

  void demarre() { DemarreLecon(dossier_.path(), fenetre_, boites_); }
  void arrete() { ArreteLecon(fenetre_, boites_); }
  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  // Seed graine's document written without windows as nom.
  generateur::TdocumentGenere ecritGenere(unsigned graine, const QString& nom) {
    return EcritDocumentGenere(dossier_.path(), graine, forme(), chemin(nom));
  }
  void ouvre(const QString& nom) { OuvreEtAttend(*fenetre_, chemin(nom)); }
  void enregistre(const QString& nom) { EnregistreEtAttend(*fenetre_, dossier_.path(), nom); }

  // Every page fitted, the line of the parameters graph fitted.
  void construit(const generateur::TanalyseGeneree& a) {
    AjusteChaquePage(*fenetre_, a.modele);
    QVERIFY(!QTest::currentTestFailed());
    AjusteGrapheParametres(*fenetre_, a.modeleParam);
  }

  // Page 2 left out of the parameters graph's points with Pages >
  // Sélectionner, with the "Pages" button of that graph's model panel
  // (which fits again on the pages taken), or with Space, the pointer
  // moved over its point (no fit).
  void laissePage2(Tretouche r) {
    if (r == Tretouche::espace) {
      auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
      QVERIFY(g);
      g->repeint();
      LaisseCalculer();
      const TgrapheKor& gr = g->coeur().GrapheP;
      QPoint ici(-1, -1);
      for (const auto& c : gr.courbes)
        if (c->IndexModele == 0 && c->valX.size() >= 2 && ici.x() < 0)
          gr.WindowRT(c->valX[1], c->valY[1], c->iMondeC, ici.rx(), ici.ry());
      QVERIFY2(g->PaintBox->rect().contains(ici), "point de la page 2 hors du graphe");
      QTest::mouseMove(g->PaintBox, ici);
      QTest::keyClick(g->PaintBox, Qt::Key_Space);
      QTRY_VERIFY(!pages[2]->Active);
      LaisseCalculer();
      return;
    }
    plusTard<TSelectPageDlg>([](TSelectPageDlg* d) {
      d->PageListBox->item(1)->setCheckState(Qt::Unchecked);
      d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    if (r == Tretouche::selectionPages) {
      fenetre_->action("PageSelectItem")->trigger();
    } else {
      auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
      QVERIFY(g);
      QTest::mouseClick(g->PagesBtn, Qt::LeftButton);
    }
    LaisseCalculer();
    QTRY_VERIFY(!pages[2]->Active);
  }

  // Which pages are computed (1) or not (0), and the parameters graph's
  // state, as the document holds them now (no page shown meanwhile).
  QString etats() {
    QString t;
    for (int p = 1; p <= NbrePages; ++p) t += pages[p]->ModeleCalcule ? '1' : '0';
    auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    t += QString(" ; graphe des paramètres %1 %2 ; pages prises ")
             .arg(g && g->coeur().modelisation.ModeleCalcule)
             .arg(ParamAjustesGlb);
    for (int p = 1; p <= NbrePages; ++p) t += pages[p]->Active ? '+' : '-';
    return t;
  }

  Tvue releve() {
    Tvue v;
    for (int p = 1; p <= NbrePages; ++p) {
      VaPage(*fenetre_, p);
      TFgrapheVariab* f = graphe();
      if (!f) return {};
      f->vue(1).repaint();
      LaisseCalculer();
      QString t = QString("page %1 : %2").arg(p).arg(!pages[p]->ModeleCalcule ? "non calculée"
                                                     : pages[p]->ParamAjustes ? "ajustée" : "réglée");
      if (pages[p]->ModeleCalcule) {
        f->coeur().modelisation.MajResultat();
        QString propre;
        for (const TligneResultat& l : f->coeur().modelisation.resultat) propre += " | " + QString::fromStdString(l.texte);
        t += propre;
        // The results box is the shown page's own.
        if (f->panneauVisible()) {
          const QString montre = f->panneau().memoResultat()->toPlainText().replace('\n', " | ");
          if (" | " + montre != propre)
            QTest::qFail(qPrintable(QString("page %1 montre : %2\nau lieu de :%3").arg(p).arg(montre, propre)), __FILE__,
                         __LINE__);
          t += " | montré : " + montre;
        }
      }
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        t += QString(" ; %1").arg(pages[p]->ValeurParam[ParamNormal][k], 0, 'g', 12);
      v.pages << t;
      v.actives += pages[p]->Active ? '1' : '0';
    }
    if (auto* g = EnfantMdi<TfgrapheParam>(*fenetre_)) {
      g->repeint();
      LaisseCalculer();
      v.param = QString("calculé %1, ajusté %2 :").arg(g->coeur().modelisation.ModeleCalcule).arg(ParamAjustesGlb);
      for (int i = 0; i < g->memoResultat->count(); ++i) v.param += " | " + g->memoResultat->item(i)->text();
      for (int k = 1; k <= NbreParametres[ParamGlb]; ++k) v.valeursParam.push_back(parametreGlb(k)->valeurCourante);
    }
    return v;
  }

  static void compare(const Tvue& a, const Tvue& b, const QString& quand) {
    QCOMPARE(b.pages.size(), a.pages.size());
    for (qsizetype p = 0; p < a.pages.size(); ++p)
      QVERIFY2(a.pages[p] == b.pages[p], qPrintable(quand + " : " + a.pages[p] + "\ndevenue : " + b.pages[p]));
    QVERIFY2(a.actives == b.actives, qPrintable(quand + " : pages prises " + a.actives + ", devenues " + b.actives));
    QVERIFY2(a.param == b.param, qPrintable(quand + " : " + a.param + "\ndevenu : " + b.param));
    QCOMPARE(b.valeursParam.size(), a.valeursParam.size());
    for (std::size_t k = 0; k < a.valeursParam.size(); ++k)
      QVERIFY2(ProchesOuNaN(a.valeursParam[k], b.valeursParam[k], 1e-12), qPrintable(quand + QString(" paramètre global %1").arg(k + 1)));
  }

  // The pages whose fit is shown not computed.
  static std::vector<int> pagesNonCalculees() {
    std::vector<int> r;
    for (int p = 1; p <= NbrePages; ++p)
      if (!pages[p]->ModeleCalcule) r.push_back(p);
    return r;
  }

  // No point of the parameters graph reads a parameter of the pages'
  // model on a page that shows it not computed.
  void aucunPointNonCalcule(const QString& quand) {
    auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    if (!g) return;
    // Shown in front and drawn as it stands.
    fenetre_->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(g->parentWidget()));
    g->repeint();
    const TgrapheKor& gr = g->coeur().GrapheP;
    QTRY_VERIFY(!gr.modif.test(gmXY) && !gr.modif.test(gmModele));
    int s = 0;
    for (const auto& c : gr.courbes) {
      if (c->IndexModele != 0 || ++s > gr.NbreOrdonnee) continue;
      const TCoordonnee& co = gr.coordonnee[static_cast<std::size_t>(s)];
      if (!EstSlotParam(co.codeX) && !EstSlotParam(co.codeY)) continue;
      for (int p : pagesNonCalculees()) {
        const auto k = static_cast<std::size_t>(p - 1);
        QVERIFY2(k >= c->valX.size() || !std::isfinite(c->valX[k]) || !std::isfinite(c->valY[k]),
                 qPrintable(quand + QString(" : point de la page %1 (non calculée) tracé en (%2 ; %3)")
                                        .arg(p).arg(c->valX[k]).arg(c->valY[k])));
      }
    }
  }

  // "Ajuster" in the parameters graph gives the same whatever the pages
  // shown not computed held before: their old parameters are changed
  // between two fits.
  void ajusterSansValeurCachee(const QString& quand) {
    auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    const std::vector<int> cachees = pagesNonCalculees();
    if (!g || cachees.empty() || g->MemoModele->toPlainText().isEmpty()) return;
    g->AffichePanelModele(true);
    auto ajuste = [&] {
      QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
      LaisseCalculer();
      std::vector<double> v;
      for (int k = 1; k <= NbreParametres[ParamGlb]; ++k) v.push_back(parametreGlb(k)->valeurCourante);
      return v;
    };
    const std::vector<double> avant = ajuste();
    for (int p : cachees)
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        double& v = pages[p]->ValeurParam[ParamNormal][k];
        v = 3 * v + 7;
      }
    const std::vector<double> apres = ajuste();
    QCOMPARE(apres.size(), avant.size());
    for (std::size_t k = 0; k < avant.size(); ++k)
      QVERIFY2(ProchesOuNaN(avant[k], apres[k], 1e-9),
               qPrintable(quand + QString(" : paramètre global %1 ajusté à %2, puis à %3 quand une page non calculée "
                                          "tenait d'autres valeurs")
                                      .arg(k + 1).arg(avant[k], 0, 'g', 15).arg(apres[k], 0, 'g', 15)));
  }

  // A fit shown fitted is what "Ajuster" gives on the document as it is.
  void ajusterDonneCeQuiEstMontre(const QString& quand) {
    for (int p = 1; p <= NbrePages; ++p) {
      if (!pages[p]->ModeleCalcule || !pages[p]->ParamAjustes) continue;
      VaPage(*fenetre_, p);
      std::vector<double> montres;
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) montres.push_back(pages[p]->ValeurParam[ParamNormal][k]);
      graphe()->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        QVERIFY2(ProchesOuNaN(pages[p]->ValeurParam[ParamNormal][k], montres[static_cast<std::size_t>(k - 1)], 1e-6),
                 qPrintable(quand + QString(", page %1 paramètre %2 : %3 montré, %4 ajusté").arg(p).arg(k)
                                        .arg(montres[static_cast<std::size_t>(k - 1)], 0, 'g', 15)
                                        .arg(pages[p]->ValeurParam[ParamNormal][k], 0, 'g', 15)));
    }
    auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    if (!g || !g->coeur().modelisation.ModeleCalcule || !ParamAjustesGlb) return;
    std::vector<double> montres;
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k) montres.push_back(parametreGlb(k)->valeurCourante);
    QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
    LaisseCalculer();
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
      QVERIFY2(ProchesOuNaN(parametreGlb(k)->valeurCourante, montres[static_cast<std::size_t>(k - 1)], 1e-6),
               qPrintable(quand + QString(", graphe des paramètres, paramètre %1 : %2 montré, %3 ajusté").arg(k)
                                      .arg(montres[static_cast<std::size_t>(k - 1)], 0, 'g', 15)
                                      .arg(parametreGlb(k)->valeurCourante, 0, 'g', 15)));
  }


  // The fitted pages made or moved another way than "Ajuster".
  void arrive(Tarrivee v, int pagesDocument) {
    const int n = NbrePages;
    switch (v) {
      case Tarrivee::ajuster: break;
      case Tarrivee::recopie: {
        TreponseDialogue<TPageCopyDlg> copie([n](TPageCopyDlg* d) {
          d->PageSE->setValue(n);
          d->accept();
        });
        fenetre_->action("PageCopyItem")->trigger();
        QTRY_COMPARE(NbrePages, n + 1);
        QCOMPARE(copie.vus, 1);
        break;
      }
      case Tarrivee::tri: {
        TreponseDialogue<TSuppressionDlg> tri([](TSuppressionDlg* d) {
          if (d->ListeVariableBox->count() > 0) d->ListeVariableBox->setCurrentRow(0);
          d->accept();
        });
        QTRY_VERIFY(!DocumentOccupe());
        fenetre_->action("PageTrierItem")->trigger();
        QCOMPARE(tri.vus, 1);
        break;
      }
      case Tarrivee::fusion: {
        // The lesson's own file merged: its pages again, after the fitted ones.
        QVERIFY(FusionneParMenu(*fenetre_, chemin("source.kw3")));
        QTRY_COMPARE_WITH_TIMEOUT(NbrePages, n + pagesDocument, 60000);
        break;
      }
      case Tarrivee::macro:
        QCOMPARE(ExecuteMacro("FILE|ADD(" + chemin("source.kw3").toStdString() + ")"), std::string(reponseMacroOK));
        QTRY_COMPARE_WITH_TIMEOUT(NbrePages, n + pagesDocument, 60000);
        break;
      case Tarrivee::recuperation: RecupereLecon(dossier_.path(), "arrivee.kw3", n, fenetre_, boites_); break;
      case Tarrivee::rouvert:
        enregistre("arrivee.kw3");
        arrete();
        demarre();
        ouvre("arrivee.kw3");
        QCOMPARE(NbrePages, n);
        break;
    }
    LaisseCalculer();
    // Pages added to a document whose pages are fitted come fitted, each
    // on its own data, however many came at once.
    for (int p = n + 1; p <= NbrePages; ++p)
      QTRY_VERIFY2(pages[p]->ModeleCalcule || pages[p]->ModeleErrone, qPrintable(QString("page ajoutée %1 non ajustée").arg(p)));
  }

  // The step, with the shown page as it is.
  void fait(Tetape e, const generateur::TanalyseGeneree& a) {
    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    const int n = NbrePages, p = pageCourante;
    switch (e) {
      case Tetape::parametrePage:
        valeurs->ActiveOnglet(Tonglet::parametres);
        plusTard<TNewVarDlg>([](TNewVarDlg* d) {
          d->NomEdit->setText("mq");
          d->UniteEdit->setText("g");
          d->accept();
        });
        valeurs->action("AddParamBtn")->trigger();
        QTRY_VERIFY(IndexNom("mq") != GrandeurInconnue);
        break;
      case Tetape::ligneCompilee:
        valeurs->ActiveOnglet(Tonglet::expressions);
        valeurs->memo()->setFocus();
        valeurs->memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(valeurs->memo(), Qt::Key_Return);
        QTest::keyClicks(valeurs->memo(), "wz=2*t");
        QTest::keyClick(valeurs->memo(), Qt::Key_F2);
        QTRY_VERIFY(IndexNom("wz") != GrandeurInconnue);
        break;
      case Tetape::options: {
        bool vu = false;
        plusTard<TOptionModeleDlg>([&vu](TOptionModeleDlg* d) {
          vu = true;
          d->OKBtn->click();
        });
        graphe()->AffichePanelModele(true);
        graphe()->panneau().barreModele()->findChild<QAction*>("OptionsModeleBtn")->trigger();
        QTRY_VERIFY(vu);
        break;
      }
      case Tetape::pageSupprimee:
        fenetre_->action("PageDelItem")->trigger();
        QTRY_COMPARE(NbrePages, n - 1);
        break;
      case Tetape::grapheParam: {
        fenetre_->action("GrapheConstItem")->trigger();
        LaisseCalculer();
        auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
        QVERIFY(g);
        g->AffichePanelModele(true);
        if (g->MemoModele->toPlainText().trimmed().isEmpty())
          g->MemoModele->setPlainText(QString::fromStdString(a.modeleParam));
        QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
        QTRY_VERIFY(ParamAjustesGlb);
        break;
      }
      case Tetape::modeleChange:
      case Tetape::modeleDecale:
        graphe()->AffichePanelModele(true);
        graphe()->panneau().memoModele()->setPlainText(
            e == Tetape::modeleChange ? QString::fromStdString(a.modele) + "+t0*t^3"
                                      : QString::fromStdString(a.modele).replace("*t", "*(t-t0)"));
        graphe()->AjusteBtnClick();
        QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
        break;
    }
    LaisseCalculer();
  }

  // Which pages are computed (1) or not (0).
  static QString pagesCalculees() {
    QString t;
    for (int p = 1; p <= NbrePages; ++p) t += pages[p]->ModeleCalcule ? '1' : '0';
    return t;
  }

  // The lesson of graineLecon() written, opened and built (construit).
  std::pair<generateur::TdocumentGenere, generateur::TanalyseGeneree> leconConstruite() {
    std::pair<generateur::TdocumentGenere, generateur::TanalyseGeneree> l;
    [&] {
      const unsigned graine = graineLecon();
      QVERIFY(graine > 0);
      l.first = ecritGenere(graine, "source.kw3");
      l.second = generateur::DecritAnalyse(l.first, true);
      demarre();
      ouvre("source.kw3");
      QVERIFY(graphe());
      construit(l.second);
    }();
    return l;
  }

  // The first seed whose lesson has four pages or more, a line in the
  // parameters graph and a quantity to fit, and one constant: the
  // parameters graph opens on that constant and the model's first
  // parameter, so it draws the points its line is fitted on.
  static unsigned graineLecon() {
    for (unsigned g = 1; g <= 500; ++g) {
      const auto d = generateur::DecritDocument(g, forme());
      if (d.pages() < 4) continue;
      int constantes = 0;
      for (const auto& q : d.grandeurs)
        constantes += q.sorte == generateur::Tsorte::constante || q.sorte == generateur::Tsorte::constanteTexte ||
                      q.sorte == generateur::Tsorte::constanteCalculee;
      if (constantes != 1) continue;
      bool lignes = true;
      for (int n : d.lignes) lignes = lignes && n >= 6;
      if (lignes && !generateur::DecritAnalyse(d, true).modeleParam.empty()) return g;
    }
    return 0;
  }

private slots:
  void cleanup() {
    if (fenetre_) arrete();
  }

  void ajustementMontreApresRetouche_data() {
    QTest::addColumn<int>("retouche");
    QTest::addColumn<int>("voie");
    const char* retouches[] = {"valeur tapée", "ligne supprimée", "valeurs collées", "Pages > Sélectionner",
                               "bouton Pages du graphe des paramètres", "Espace sur un point du graphe des paramètres"};
    const char* voies[] = {"kw3", "kxml", "récupération"};
    for (int r = 0; r < 6; ++r)
      for (int v = 0; v < 3; ++v) QTest::newRow(qPrintable(QString("%1, %2").arg(retouches[r], voies[v]))) << r << v;
  }
  void ajustementMontreApresRetouche() {
    QFETCH(int, retouche);
    QFETCH(int, voie);
    const auto r = static_cast<Tretouche>(retouche);
    const auto w = static_cast<Tvoie>(voie);
    const auto [d, a] = leconConstruite();
    QVERIFY(!QTest::currentTestFailed());
    const Tvue avant = releve();
    QVERIFY(!QTest::currentTestFailed());
    if (r == Tretouche::selectionPages || r == Tretouche::boutonPages || r == Tretouche::espace) {
      laissePage2(r);
    } else {
      VaPage(*fenetre_, 2);
      const QString ajustees = etats();
      RetoucheLignes(*fenetre_, static_cast<TretoucheLignes>(r), a.ordonnee);
      QVERIFY(!QTest::currentTestFailed());
      // The page shown no longer shows the fit of other values; every
      // other page keeps its own.
      QString attendu = ajustees;
      attendu[1] = '0';
      // The parameters graph's line reads page 2's fitted parameter, which
      // that page no longer shows: its fit is no longer that of the
      // points shown.
      QVERIFY(ajustees.contains(" ; graphe des paramètres 1 1 ;"));
      attendu.replace(" ; graphe des paramètres 1 1 ;", " ; graphe des paramètres 0 0 ;");
      QTRY_COMPARE(etats(), attendu);
      aucunPointNonCalcule("après la retouche");
    }
    QVERIFY(!QTest::currentTestFailed());
    // Saved as it stands, before any other page is shown.
    const QString montres = etats();
    QString nom;
    if (w == Tvoie::recuperation) {
      QVERIFY(ModifFichier);
      fenetre_->commandes().SauveEtatCourant();
      nom = "auto.kw3";
      QFile::remove(chemin(nom));
      QVERIFY(QFile::copy(QString::fromStdString(nomFichierAutoSauvegarde), chemin(nom)));
    } else {
      nom = w == Tvoie::kw3 ? "retouche.kw3" : "retouche.kxml";
      enregistre(nom);
      // A page left out is in the file.
      if (w == Tvoie::kxml && !pages[2]->Active) {
        QFile f(chemin(nom));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().contains("<PAGEINACTIVE Page=\"2\""), "page 2 laissée de côté absente du fichier");
      }
    }
    const Tvue vue = releve();
    QVERIFY(!QTest::currentTestFailed());
    // What is shown is what the pages give now.
    ajusterDonneCeQuiEstMontre("avant l'enregistrement");
    QVERIFY(!QTest::currentTestFailed());
    arrete();
    demarre();
    if (w == Tvoie::recuperation) {
      const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
      QFile::remove(cible);
      QVERIFY(QFile::copy(chemin(nom), cible));
      fenetre_->action("RecupItem")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(NbrePages, d.pages(), 60000);
      LaisseCalculer();
    } else {
      ouvre(nom);
    }
    QVERIFY(graphe());
    QTRY_COMPARE(etats(), montres);
    compare(vue, releve(), nom);
    QVERIFY(!QTest::currentTestFailed());
    aucunPointNonCalcule(nom);
    QVERIFY(!QTest::currentTestFailed());
    ajusterDonneCeQuiEstMontre(nom);
    QVERIFY(!QTest::currentTestFailed());
    ajusterSansValeurCachee(nom);
  }

  void ajustementGardeParChaqueVoie_data() {
    QTest::addColumn<int>("arrivee");
    QTest::addColumn<int>("etape");
    QTest::addColumn<bool>("premiere");
    const char* arrivees[] = {"Ajuster", "Recopier page", "Trier", "Fusionner", "récupération", "rouvert", "FILE|ADD"};
    const char* etapes[] = {"paramètre de page", "ligne compilée F2", "options OK", "page supprimée",
                            "graphe des paramètres", "modèle changé", "modèle décalé de t0"};
    for (int v = 0; v < 7; ++v)
      for (int e = 0; e < 7; ++e)
        for (bool premiere : {false, true})
          QTest::newRow(qPrintable(QString("%1, %2, %3").arg(arrivees[v], etapes[e], premiere ? "page 1" : "dernière page")))
              << v << e << premiere;
  }
  void ajustementGardeParChaqueVoie() {
    QFETCH(int, arrivee);
    QFETCH(int, etape);
    QFETCH(bool, premiere);
    const auto e = static_cast<Tetape>(etape);
    const auto [d, a] = leconConstruite();
    QVERIFY(!QTest::currentTestFailed());
    arrive(static_cast<Tarrivee>(arrivee), d.pages());
    QVERIFY(!QTest::currentTestFailed());
    const int montree = premiere ? 1 : NbrePages;
    VaPage(*fenetre_, montree);
    const QString avant = pagesCalculees();
    fait(e, a);
    QVERIFY(!QTest::currentTestFailed());
    if (e == Tetape::modeleChange || e == Tetape::modeleDecale) {
      // The other pages: not computed, or fitted to the new model (checked
      // below against "Ajuster"), never computed by hand with old values.
      for (int p = 1; p <= NbrePages; ++p)
        QVERIFY2(!pages[p]->ModeleCalcule || pages[p]->ParamAjustes,
                 qPrintable(QString("page %1 calculée sans ajustement après le modèle changé").arg(p)));
    } else {
      QString attendu = avant;
      if (e == Tetape::pageSupprimee) attendu.remove(montree - 1, 1);
      QTRY_COMPARE(pagesCalculees(), attendu);
    }
    // A box that tells a failure names what failed.
    for (const QString& m : MessagesLecon())
      QVERIFY2(!m.trimmed().endsWith(':'), qPrintable("message sans sa cause : " + m));
    const QString montres = etats();
    enregistre("etape.kxml");
    const Tvue vue = releve();
    QVERIFY(!QTest::currentTestFailed());
    ajusterDonneCeQuiEstMontre("après l'étape");
    QVERIFY(!QTest::currentTestFailed());
    arrete();
    demarre();
    ouvre("etape.kxml");
    QVERIFY(graphe());
    QTRY_COMPARE(etats(), montres);
    // t shifted by t0 leaves t0 and b one freedom: the pages left not
    // computed at the save are fitted again on being shown, and where such
    // a fit lands (or whether it converges) is the numerics' own. The
    // states saved are compared above, each fit shown checked below.
    if (e != Tetape::modeleDecale) compare(vue, releve(), "etape.kxml");
    QVERIFY(!QTest::currentTestFailed());
    ajusterDonneCeQuiEstMontre("etape.kxml");
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestAjustementsRetouches t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_ajustementsretouches.moc"
