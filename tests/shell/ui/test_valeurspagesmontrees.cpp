// The windows that take one value per page read a parameter of the pages'
// model only where the page shows its fit. Generated lessons of four pages
// or more, every page fitted with "Ajuster"; then page 2's rows edited
// through the program's own commands (a value typed, a row deleted,
// "Rééchantillonner"), so that page 2 shows its fit not computed. The
// statistics window over the pages (the studied quantity a parameter), the
// 3D view (the depth a parameter) and the data window's table of the
// pages' parameters, opened from the menu before or after the edit, take
// the values of the pages that show their fit and nothing of page 2: its
// old fitted value is neither counted, drawn nor written.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/ui/fenetre3d.h"
#include "analysis/ui/fenetrestatistique.h"
#include "analysis/ui/statoptdlg.h"
#include "analysis/vue3d.h"
#include "datawindow/ui/fvaleurs.h"
#include "document/generateur_document.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

enum class Tfenetre { statistique, vue3D, parametres };

// The parameter the windows read: the first of the lessons' models.
const char* const parametreEtudie = "a";

}  // namespace

class TestValeursPagesMontrees : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  static generateur::Tforme forme() {
    generateur::Tforme f;
    f.lignesMax = 12;
    f.pagesMax = 5;
    return f;
  }

  // The first seeds whose lesson has four pages or more, six rows or more
  // on each and a model to fit.
  static std::vector<unsigned> graines(std::size_t combien) {
    std::vector<unsigned> r;
    for (unsigned g = 1; g <= 500 && r.size() < combien; ++g) {
      const auto d = generateur::DecritDocument(g, forme());
      if (d.pages() < 4) continue;
      bool lignes = true;
      for (int n : d.lignes) lignes = lignes && n >= 6;
      if (lignes && !generateur::DecritAnalyse(d, true).modele.empty()) r.push_back(g);
    }
    return r;
  }

  // The values the windows may take: the studied parameter of each page
  // that shows its fit, NaN on the others.
  static std::vector<double> valeursMontrees() {
    std::vector<double> v;
    const int i = IndexNom(parametreEtudie);
    for (int p = 1; p <= NbrePages; ++p)
      v.push_back(pages[p]->ModeleCalcule ? pages[p]->ValeurParametre(i) : std::numeric_limits<double>::quiet_NaN());
    return v;
  }

  void auPremierPlan(QWidget* w) {
    fenetre_->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Cadre(w)));
    LaisseCalculer();
  }

  // The window opened as the menu opens it, set on the studied parameter.
  void ouvre(Tfenetre f) {
    if (f == Tfenetre::statistique) {
      fenetre_->action("StatistiqueItem")->trigger();
      auto* s = EnfantMdi<TFstatistique>(*fenetre_);
      QVERIFY(s);
      bool choisi = false;
      plusTard<TStatOptDlg>([&choisi](TStatOptDlg* d) {
        const auto l = d->ListeGr->findItems(parametreEtudie, Qt::MatchExactly);
        if (!l.isEmpty()) {
          d->ListeGr->setCurrentItem(l.front());
          choisi = true;
        }
        d->accept();
      });
      s->OptionsBtn->trigger();
      QVERIFY2(choisi, "paramètre absent des options de la statistique");
      QTRY_COMPARE(QString::fromStdString(s->coeur().reglages.NomStat), QString(parametreEtudie));
    } else if (f == Tfenetre::parametres) {
      fenetre_->action("GrandeursItem")->trigger();
      auto* v = fenetre_->findChild<TFValeurs*>();
      QVERIFY(v);
      v->ActiveOnglet(Tonglet::parametres);
    } else {
      fenetre_->action("Graphe3DItem")->trigger();
      auto* v = EnfantMdi<Tfgraphe3D>(*fenetre_);
      QVERIFY(v);
      bool choisi = false;
      plusTard<TFcoordonnees3D>([&choisi](TFcoordonnees3D* d) {
        if (!d->YParamCB->isChecked()) d->YParamCB->click();
        const int i = d->ListeY->findText(parametreEtudie);
        if (i >= 0) {
          d->ListeY->setCurrentIndex(i);
          choisi = true;
        }
        d->accept();
      });
      v->CordonneesBtn->trigger();
      QVERIFY2(choisi, "paramètre absent des coordonnées de la vue 3D");
      QCOMPARE(QString::fromStdString(v->coeur().nomY), QString(parametreEtudie));
    }
    LaisseCalculer();
  }

  // What the window shows takes the values shown and only them.
  void verifie(Tfenetre f, const std::vector<double>& montrees) {
    std::vector<double> prises;
    for (double x : montrees)
      if (std::isfinite(x)) prises.push_back(x);
    QVERIFY(prises.size() >= 3);
    QVERIFY2(std::isnan(montrees[1]), "page 2 de nouveau ajustée : la retouche n'a rien laissé non calculé");
    if (f == Tfenetre::statistique) {
      auto* s = EnfantMdi<TFstatistique>(*fenetre_);
      QVERIFY(s);
      auPremierPlan(s);
      s->repeint();
      QTRY_VERIFY(!s->coeur().Graphe.modif.any());
      const TcalculStatistique& c = s->coeur().statCourante();
      QVERIFY(c.StatOK);
      double somme = 0;
      for (double x : prises) somme += x;
      const double moyenne = somme / static_cast<double>(prises.size());
      QVERIFY2(c.Ntotal() == static_cast<int>(prises.size()) &&
                   std::fabs(c.Moyenne - moyenne) <= 1e-9 * std::max(1.0, std::fabs(moyenne)),
               qPrintable(QString("statistique sur %1 pages, moyenne %2 ; pages montrées ajustées : %3, moyenne %4")
                              .arg(c.Ntotal()).arg(c.Moyenne, 0, 'g', 12).arg(prises.size()).arg(moyenne, 0, 'g', 12)));
      // The table shown says so.
      QTableWidget* g = s->StatGrid;
      bool taille = false;
      for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text().startsWith("Taille") && g->item(r, 1))
          taille = g->item(r, 1)->text() == QString::number(prises.size());
      QVERIFY2(taille, "taille montrée dans le tableau");
    } else if (f == Tfenetre::parametres) {
      auto* v = fenetre_->findChild<TFValeurs*>();
      QVERIFY(v);
      auPremierPlan(v);
      v->ActiveOnglet(Tonglet::parametres);
      LaisseCalculer();
      const QAbstractItemModel* m = v->grilleParam()->model();
      int colonne = -1;
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section('\n', 0, 0) == parametreEtudie)
          colonne = c;
      QVERIFY2(colonne >= 0, "colonne du paramètre absente du tableau des paramètres");
      QVERIFY(m->rowCount() >= static_cast<int>(montrees.size()));
      for (std::size_t p = 0; p < montrees.size(); ++p) {
        const QString t = m->index(static_cast<int>(p), colonne).data().toString();
        QVERIFY2(std::isfinite(montrees[p]) != t.trimmed().isEmpty(),
                 qPrintable(QString("page %1 : « %2 » dans le tableau ; montrée %3").arg(p + 1).arg(t).arg(montrees[p])));
      }
    } else {
      auto* v = EnfantMdi<Tfgraphe3D>(*fenetre_);
      QVERIFY(v);
      auPremierPlan(v);
      const int avant = v->peintures;
      v->update();
      QTRY_VERIFY(v->peintures > avant && !v->coeur().modification);
      QVERIFY(v->coeur().ordonneeParam);
      const auto courbes = v->coeur().Courbes();
      QCOMPARE(courbes.size(), montrees.size());
      for (std::size_t p = 0; p < montrees.size(); ++p)
        for (const TPoint3D& a : courbes[p])
          QVERIFY2(std::isfinite(montrees[p]) ? a.y == montrees[p] : !std::isfinite(a.y),
                   qPrintable(QString("page %1 tracée en profondeur %2 ; montrée %3")
                                  .arg(p + 1).arg(a.y, 0, 'g', 12).arg(montrees[p], 0, 'g', 12)));
      double mini = *std::min_element(prises.begin(), prises.end());
      double maxi = *std::max_element(prises.begin(), prises.end());
      BorneAxe3D(mini, maxi);
      QVERIFY2(v->coeur().ymin == mini && v->coeur().ymax == maxi,
               qPrintable(QString("profondeur de %1 à %2 ; pages montrées ajustées de %3 à %4")
                              .arg(v->coeur().ymin).arg(v->coeur().ymax).arg(mini).arg(maxi)));
    }
  }

private slots:
  void cleanup() {
    if (fenetre_) ArreteLecon(fenetre_, boites_);
  }

  void sansValeurDePageNonCalculee_data() {
    QTest::addColumn<unsigned>("graine");
    QTest::addColumn<int>("retouche");
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<bool>("avant");
    const char* retouches[] = {"valeur tapée", "ligne supprimée", "rééchantillonnage"};
    const TretoucheLignes r[] = {TretoucheLignes::frappe, TretoucheLignes::suppression,
                                 TretoucheLignes::reechantillonnage};
    const auto g = graines(2);
    QVERIFY(g.size() == 2);
    const char* fenetres[] = {"statistique", "vue 3D", "tableau des paramètres"};
    for (std::size_t k = 0; k < 3; ++k)
      for (int f = 0; f < 3; ++f)
        for (bool avant : {true, false}) {
          const unsigned graine = g[(k + static_cast<std::size_t>(f)) % 2];
          QTest::newRow(qPrintable(QString("%1, %2, ouverture %3, graine %4")
                                       .arg(retouches[k], fenetres[f],
                                            avant ? "avant" : "après")
                                       .arg(graine)))
              << graine << static_cast<int>(r[k]) << f << avant;
        }
  }
  void sansValeurDePageNonCalculee() {
    QFETCH(unsigned, graine);
    QFETCH(int, retouche);
    QFETCH(int, fenetre);
    QFETCH(bool, avant);
    const auto f = static_cast<Tfenetre>(fenetre);
    const QString chemin = dossier_.filePath("lecon.kw3");
    const auto d = EcritDocumentGenere(dossier_.path(), graine, forme(), chemin);
    const auto a = generateur::DecritAnalyse(d, true);
    DemarreLecon(dossier_.path(), fenetre_, boites_);
    OuvreEtAttend(*fenetre_, chemin);
    AjusteChaquePage(*fenetre_, a.modele);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(IndexNom(parametreEtudie) != GrandeurInconnue);
    if (avant) ouvre(f);
    QVERIFY(!QTest::currentTestFailed());
    VaPage(*fenetre_, 2);
    RetoucheLignes(*fenetre_, static_cast<TretoucheLignes>(retouche), a.ordonnee);
    QVERIFY(!QTest::currentTestFailed());
    QTRY_VERIFY(!pages[2]->ModeleCalcule);
    if (!avant) ouvre(f);
    QVERIFY(!QTest::currentTestFailed());
    verifie(f, valeursMontrees());
  }

  // The sheet's formulas over pages read a page's parameter ("a[2]") only
  // where that page shows its fit: after page 2's rows are edited, a
  // constant typed over a[2] has no value on any page (never page 2's old
  // fit), one over a[3] takes page 3's shown value.
  void formuleSurLesPagesSansValeurNonCalculee_data() {
    QTest::addColumn<int>("retouche");
    QTest::newRow("valeur tapée") << static_cast<int>(TretoucheLignes::frappe);
    QTest::newRow("ligne supprimée") << static_cast<int>(TretoucheLignes::suppression);
    QTest::newRow("rééchantillonnage") << static_cast<int>(TretoucheLignes::reechantillonnage);
  }
  void formuleSurLesPagesSansValeurNonCalculee() {
    QFETCH(int, retouche);
    const auto g = graines(1);
    QVERIFY(g.size() == 1);
    const QString chemin = dossier_.filePath("lecon.kw3");
    const auto d = EcritDocumentGenere(dossier_.path(), g.front(), forme(), chemin);
    const auto a = generateur::DecritAnalyse(d, true);
    DemarreLecon(dossier_.path(), fenetre_, boites_);
    OuvreEtAttend(*fenetre_, chemin);
    AjusteChaquePage(*fenetre_, a.modele);
    QVERIFY(!QTest::currentTestFailed());
    const int ia = IndexNom(parametreEtudie);
    QVERIFY(ia != GrandeurInconnue);
    VaPage(*fenetre_, 2);
    RetoucheLignes(*fenetre_, static_cast<TretoucheLignes>(retouche), a.ordonnee);
    QVERIFY(!QTest::currentTestFailed());
    QTRY_VERIFY(!pages[2]->ModeleCalcule);
    QVERIFY(pages[3]->ModeleCalcule);
    fenetre_->action("GrandeursItem")->trigger();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    valeurs->ActiveOnglet(Tonglet::expressions);
    valeurs->memo()->setFocus();
    valeurs->memo()->moveCursor(QTextCursor::End);
    for (const char* ligne : {"kdeux=a[2]", "ktrois=a[3]"}) {
      QTest::keyClick(valeurs->memo(), Qt::Key_Return);
      QTest::keyClicks(valeurs->memo(), ligne);
    }
    QTest::keyClick(valeurs->memo(), Qt::Key_F2);
    QTRY_VERIFY(IndexNom("kdeux") != GrandeurInconnue && IndexNom("ktrois") != GrandeurInconnue);
    LaisseCalculer();
    const double troisMontree = pages[3]->ValeurParametre(ia);
    QVERIFY(std::isfinite(troisMontree));
    // A quantity of the sheet, on page p (the document's value for a
    // document-wide constant, the first row for a variable).
    const auto valeur = [](int p, const char* nom) {
      const Tgrandeur& g = *grandeurs[IndexNom(nom)];
      if (g.genreG == ConstanteGlb) return static_cast<double>(g.valeurCourante);
      if (g.genreG != Variable) return pages[p]->ValeurParametre(IndexNom(nom));
      return pages[p]->nmes() > 0 ? pages[p]->ValeurVar[IndexNom(nom)][0] : std::numeric_limits<double>::quiet_NaN();
    };
    for (int p = 1; p <= NbrePages; ++p) {
      const double deux = valeur(p, "kdeux");
      const double trois = valeur(p, "ktrois");
      QVERIFY2(std::isnan(deux), qPrintable(QString("page %1 : a[2] lu %2 où la page 2 n'est pas ajustée (ancien %3)")
                                                .arg(p).arg(deux, 0, 'g', 12)
                                                .arg(pages[2]->ValeurParametre(ia), 0, 'g', 12)));
      QVERIFY2(trois == troisMontree, qPrintable(QString("page %1 : a[3] lu %2, montré %3")
                                                     .arg(p).arg(trois, 0, 'g', 12).arg(troisMontree, 0, 'g', 12)));
    }
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestValeursPagesMontrees t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_valeurspagesmontrees.moc"
