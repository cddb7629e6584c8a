// What a lesson builds comes back as it was shown, whichever panel is open:
// generated documents (tests/document/generateur_document.h) opened with
// "Ouvrir", a model typed and some pages fitted with "Ajuster", at times a
// page left out with Pages > Sélectionner and a line fitted in the
// parameters graph, the model panel folded with "Modèl."
// or left shown; then "Enregistrer sous" in both forms and each file opened
// in a fresh main window. Every page's fit (shown or not, its report and
// parameters) and the parameters graph's (its results, parameters and
// their units) are as before.
//
// Whatever way the document then arrives (either form, one form saved from
// the other, the auto-save after a kill), it shows the same and saves the
// same bytes: constructions, marks, the graph's axes, the video scale, the
// statistics and Fourier windows included.
//
// The Euler window's parameters are its own: its work, saved and reopened
// or recovered after a kill, leaves the graph's fit as it was, and comes
// back with its panels and its curve.
//
// And a fit state stored in a file is not trusted blindly: a file whose
// data, parameters or model text were edited after the save opens with
// every page either not computed or fitted as "Ajuster" fits it.
#include <QFile>
#include <QGroupBox>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/modeleglb.h"
#include "analysis/ui/eulerfenetre.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/champsdocument.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/xmldoc.h"
#include "document/generateur_document.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/texteparam.h"
#include "graph/annotations.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/ui/selectpagedlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/fft.h"
#include "numeric/modules.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

QString texteDe(const std::vector<TligneResultat>& lignes) {
  QStringList r;
  for (const TligneResultat& l : lignes) r << QString::fromStdString(l.texte);
  return r.join('\n');
}

// What the user sees of one page.
struct TvuePage {
  bool calcule = false;
  bool ajuste = false;
  QString resultats;
  std::vector<double> parametres, incertitudes;
};

// What the user sees of the parameters graph.
struct TvueParam {
  bool ouvert = false;
  bool calcule = false, ajuste = false;
  QString resultats;
  std::vector<double> valeurs;
  QStringList unites;
};

}  // namespace

class TestAnalysesGardees : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  // Questions a fit asks ("Modification du graphe selon modèle ?") are
  // answered yes, boxes closed, as the user would.
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() { DemarreLecon(dossier_.path(), fenetre_, boites_); }
  void arrete() { ArreteLecon(fenetre_, boites_); }
  static void calme() { LaisseCalculer(); }
  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  void vaPage(int p) {
    VaPage(*fenetre_, p);
    QCOMPARE(pageCourante, p);
  }

  // The seeds the round trips run: a wide range, every shape of lesson the
  // generator draws (pages fitted or not, the first one among them).
  static std::vector<unsigned> grainesLarges() {
    std::vector<unsigned> g;
    for (unsigned k = 1; k <= 40; ++k) g.push_back(k);
    return generateur::GrainesDocuments(g);
  }

  // The shape of the generated lessons.
  static generateur::Tforme formeAnalyses() {
    generateur::Tforme forme;
    forme.lignesMax = 25;
    forme.pagesMax = 6;
    forme.manquantes = true;
    return forme;
  }

  // Seed graine's document written by the program without windows as nom.
  generateur::TdocumentGenere ecritGenere(unsigned graine, const QString& nom) {
    return EcritDocumentGenere(dossier_.path(), graine, formeAnalyses(), chemin(nom));
  }

  void ouvre(const QString& nom) { OuvreEtAttend(*fenetre_, chemin(nom)); }
  void enregistre(const QString& nom) { EnregistreEtAttend(*fenetre_, dossier_.path(), nom); }
  // What a kill leaves: the auto-save as the program writes it, copied to nom.
  void gardeAutoSauvegarde(const QString& nom) {
    QVERIFY(ModifFichier);
    fenetre_->commandes().SauveEtatCourant();
    QFile::remove(chemin(nom));
    QVERIFY(QFile::copy(QString::fromStdString(nomFichierAutoSauvegarde), chemin(nom)));
  }

  // The lesson a applied through the windows.
  void construit(const generateur::TanalyseGeneree& a) {
    TFgrapheVariab* f = graphe();
    QVERIFY(f);
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText(QString::fromStdString(a.modele));
    for (std::size_t k = 0; k < a.ajustees.size(); ++k) {
      if (!a.ajustees[k]) continue;
      const int p = static_cast<int>(k) + 1;
      vaPage(p);
      graphe()->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
      QVERIFY2(pages[p]->ModeleCalcule, qPrintable(QString("page %1").arg(p)));
    }
    if (a.pageLaissee > 0 && a.modeleParam.empty()) {
      laissePage(a.pageLaissee);
      if (QTest::currentTestFailed()) return;
    }
    if (!a.modeleParam.empty()) {
      fenetre_->action("GrapheConstItem")->trigger();
      calme();
      auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
      QVERIFY(g);
      g->AffichePanelModele(true);
      g->MemoModele->setPlainText(QString::fromStdString(a.modeleParam));
      // (Its panel, opened, took every page.)
      if (a.pageLaissee > 0) {
        laissePage(a.pageLaissee);
        if (QTest::currentTestFailed()) return;
      }
      QTest::mouseClick(g->AjusteBtn, Qt::LeftButton);
      calme();
      QVERIFY(ParamAjustesGlb);
      // A formula of the sheet reads the parameters graph's r: its unit
      // follows r's.
      TFValeurs* valeurs = fenetre_->findChild<TFValeurs*>();
      QVERIFY(valeurs);
      valeurs->ActiveOnglet(Tonglet::expressions);
      valeurs->memo()->setFocus();
      valeurs->memo()->moveCursor(QTextCursor::End);
      QTest::keyClick(valeurs->memo(), Qt::Key_Return);
      QTest::keyClicks(valeurs->memo(), QString::fromStdString("cx=" + a.ordonnee + "/r"));
      QTest::keyClick(valeurs->memo(), Qt::Key_F2);
      calme();
      QVERIFY(IndexNom("cx") != GrandeurInconnue);
    }
    if (!a.modeleEuler.empty()) {
      construitEuler(QString::fromStdString(a.modeleEuler), "k", a.parametreEuler);
      QVERIFY(!QTest::currentTestFailed());
    }
    if (a.reperes)
      for (int p = 1; p <= NbrePages; ++p) {
        const auto [valeur, texte] = generateur::RepereAttendu(p);
        pages[p]->AjouteRepere(valeur, texte);
      }
    if (a.formatParametre >= 0) {
      AfficheParametre(*fenetre_, false, 1, a.formatParametre, a.chiffresParametre);
      if (QTest::currentTestFailed()) return;
    }
    if (a.panneauReplie) {
      QAction* modele = graphe()->findChild<QAction*>("ModeleBtn");
      QVERIFY(modele);
      modele->trigger();
      QVERIFY(!graphe()->panneauVisible());
    }
    calme();
  }

  // The Euler window: the recurrence texte, its update, parameter nom typed
  // and tuned by hand.
  void construitEuler(const QString& texte, const QString& nom, double valeur) {
    fenetre_->action("GrapheEulerBtn")->trigger();
    calme();
    auto* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    e->memoModele()->setPlainText(texte);
    QTest::mouseClick(e->majBtn(), Qt::LeftButton);
    e->traiteMessages();
    int panneau = 0;
    for (int n = 1; n <= PanneauxInitiaux + PanneauxParametres; ++n)
      if (!e->panneau(n)->isHidden() && e->panneau(n)->title() == nom) panneau = n;
    QVERIFY2(panneau > 0, qPrintable(texte));
    e->edit(panneau)->setText(QString::number(valeur));
    QTest::keyClick(e->edit(panneau), Qt::Key_Return);
    e->traiteMessages();
    QTest::mouseClick(e->bouton(panneau, 3), Qt::LeftButton);
    e->traiteMessages();
    calme();
  }

  // Every page in turn as shown (the last one shown at the end).
  std::vector<TvuePage> releve() {
    std::vector<TvuePage> r(static_cast<std::size_t>(NbrePages) + 1);
    for (int p = 1; p <= NbrePages; ++p) {
      vaPage(p);
      TFgrapheVariab* f = graphe();
      if (!f) return {};
      f->vue(1).repaint();
      TvuePage& v = r[static_cast<std::size_t>(p)];
      v.calcule = pages[p]->ModeleCalcule;
      v.ajuste = v.calcule && pages[p]->ParamAjustes;
      if (!v.calcule) {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) v.parametres.push_back(pages[p]->ValeurParam[ParamNormal][k]);
        v.incertitudes.assign(v.parametres.size(), NAN);
        continue;
      }
      f->coeur().modelisation.MajResultat();
      v.resultats = texteDe(f->coeur().modelisation.resultat);
      if (f->panneauVisible() && f->panneau().memoResultat()->toPlainText() != v.resultats)
        QTest::qFail(qPrintable(QString("page %1 montre : ").arg(p) + f->panneau().memoResultat()->toPlainText() + "\nau lieu de : " + v.resultats), __FILE__, __LINE__);
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        v.parametres.push_back(pages[p]->ValeurParam[ParamNormal][k]);
        v.incertitudes.push_back(pages[p]->incertParam[k]);
      }
    }
    return r;
  }

  TvueParam releveParam() {
    TvueParam v;
    auto* g = EnfantMdi<TfgrapheParam>(*fenetre_);
    if (!g) return v;
    v.ouvert = true;
    g->repeint();
    calme();
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k) {
      v.valeurs.push_back(parametreGlb(k)->valeurCourante);
      v.unites << QString::fromStdString(parametreGlb(k)->nomUnite());
    }
    if (const Tgrandeur* cx = GrandeurDuDocument(IndexNom("cx"))) v.unites << "cx : " + QString::fromStdString(cx->nomUnite());
    v.resultats.clear();
    for (int i = 0; i < g->memoResultat->count(); ++i) v.resultats += g->memoResultat->item(i)->text() + "\n";
    return v;
  }

  static void compare(const std::vector<TvuePage>& avant, const std::vector<TvuePage>& apres, const QString& quand) {
    QCOMPARE(apres.size(), avant.size());
    for (std::size_t p = 1; p < avant.size(); ++p) {
      const TvuePage &a = avant[p], &b = apres[p];
      const QString page = QString("%1, page %2").arg(quand).arg(p);
      QVERIFY2(a.calcule == b.calcule, qPrintable(page + (a.calcule ? " n'est plus ajustée" : " ajustée")));
      QVERIFY2(a.ajuste == b.ajuste, qPrintable(page));
      QVERIFY2(a.resultats == b.resultats, qPrintable(page + " : " + a.resultats + "\ndevenu : " + b.resultats));
      QVERIFY2(a.parametres.size() == b.parametres.size(), qPrintable(page));
      for (std::size_t k = 0; k < a.parametres.size(); ++k) {
        QVERIFY2(ProchesOuNaN(a.parametres[k], b.parametres[k], 1e-12), qPrintable(page + QString(" paramètre %1").arg(k + 1)));
        QVERIFY2(ProchesOuNaN(a.incertitudes[k], b.incertitudes[k], 1e-9), qPrintable(page + QString(" incertitude %1").arg(k + 1)));
      }
    }
  }

  // A page the lesson never fitted is shown not computed, its parameters
  // empty: showing it, saving it or reading it back gives it no value.
  static void nonAjusteesVides(const std::vector<TvuePage>& vue, const QString& quand) {
    for (std::size_t p = 1; p < vue.size(); ++p) {
      if (vue[p].calcule) continue;
      for (std::size_t k = 0; k < vue[p].parametres.size(); ++k)
        QVERIFY2(std::isnan(vue[p].parametres[k]),
                 qPrintable(QString("%1, page %2 non ajustée : paramètre %3 = %4")
                                .arg(quand).arg(p).arg(k + 1).arg(vue[p].parametres[k], 0, 'g', 15)));
    }
  }

  static void compareParam(const TvueParam& a, const TvueParam& b, const QString& quand) {
    QVERIFY2(a.ouvert == b.ouvert, qPrintable(quand + " : graphe des paramètres"));
    QVERIFY2(a.resultats == b.resultats, qPrintable(quand + " : " + a.resultats + "\ndevenu : " + b.resultats));
    QVERIFY2(a.valeurs.size() == b.valeurs.size(), qPrintable(quand));
    for (std::size_t k = 0; k < a.valeurs.size(); ++k)
      QVERIFY2(ProchesOuNaN(a.valeurs[k], b.valeurs[k], 1e-12), qPrintable(quand + QString(" paramètre global %1").arg(k + 1)));
    QCOMPARE(b.unites, a.unites);
  }

  static QByteArray contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Each field of the table as two documents hold it, then the whole.
  static void compareEtats(const TetatsAnalyse& a, const TetatsAnalyse& b, const QString& quand) {
    for (const TchampDocument& c : ChampsDocument())
      QVERIFY2(c.texte(a) == c.texte(b), qPrintable(quand + ", " + QString::fromUtf8(c.nom) + " :\n" +
                                                    QString::fromStdString(c.texte(a)) + "\ndevenu :\n" +
                                                    QString::fromStdString(c.texte(b))));
    QCOMPARE(QString::fromStdString(TexteEtatsAnalyse(b)), QString::fromStdString(TexteEtatsAnalyse(a)));
  }
  // An XML document without the date it was saved at.
  static QByteArray sansDate(QByteArray t) {
    const qsizetype debut = t.indexOf("<Date>"), fin = t.indexOf("</Date>");
    if (debut >= 0 && fin > debut) t.remove(debut, fin - debut);
    return t;
  }
  // The first line where two files differ, as each has it.
  static QString premiereDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
      const QByteArray x = i < la.size() ? la[i] : QByteArray(), y = i < lb.size() ? lb[i] : QByteArray();
      if (x != y) return QString("ligne %1 : '%2' devenue '%3'").arg(i + 1).arg(QString::fromLatin1(x), QString::fromLatin1(y));
    }
    return {};
  }
  static void ecrit(const QString& nom, const QByteArray& t) {
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(t);
  }

  // What the Euler window shows: each panel's title and value, its results.
  struct TvueEuler {
    QStringList panneaux;
    QString resultats;
    bool courbe = false;
  };
  TvueEuler releveEuler() {
    TvueEuler v;
    auto* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    if (!e) return v;
    e->traiteMessages();
    e->rafraichit();
    for (int n = 1; n <= PanneauxInitiaux + PanneauxParametres; ++n)
      if (!e->panneau(n)->isHidden()) v.panneaux << e->panneau(n)->title() + " = " + e->edit(n)->text();
    v.resultats = e->memoResultat()->toPlainText();
    e->coeur().PreparePeinture();
    for (const auto& c : e->coeur().GraphePrinc.courbes) v.courbe = v.courbe || c->IndexModele > 0;
    return v;
  }


  // What a lesson builds beside its fits, each through the window that
  // makes it where a click does: a line drawn on the graph, the graph's
  // axes (X reversed, Y from zero), a construction with its segment and a
  // reminder mark on each page, the video window's scale on page 1, the
  // statistics window (seven classes) and the Fourier window (a spectrum,
  // with the given window function) opened, and the second graph shown
  // beside the first.
  void construitReglages(const std::string& ordonnee, int fenetreFourier) {
    TFgrapheVariab* f = graphe();
    QVERIFY(f);
    fenetre_->GrapheOpen();
    QTRY_VERIFY((f->vue(1).repaint(), f->coeur().G(1).monde[1].Axe != nullptr));
    f->findChild<QAction*>(QStringLiteral("DeuxGraphesVert"))->trigger();
    QTRY_VERIFY((f->vue(2).repaint(), f->coeur().G(2).grapheOK));
    TgrapheKor& g = f->coeur().G(1);
    f->findChild<QAction*>(QStringLiteral("CurLigneItem"))->trigger();
    QTest::mousePress(&f->vue(1), Qt::LeftButton, {}, QPoint(200, 150));
    QMouseEvent m(QEvent::MouseMove, QPointF(300, 250), f->vue(1).mapToGlobal(QPointF(300, 250)), Qt::NoButton,
                  Qt::LeftButton, {});
    QCoreApplication::sendEvent(&f->vue(1), &m);
    QTest::mouseRelease(&f->vue(1), Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(std::count_if(g.Dessins.begin(), g.Dessins.end(), [](const auto& d) { return !d->repere; }), 1);
    g.monde[0].axeInverse = true;
    g.monde[1].zeroInclus = true;
    g.modif.set(gmEchelle);
    for (int p = 1; p <= NbrePages; ++p) {
      Tequivalence e;
      e.ligneRappel = lrTangente;
      e.pente = 0.5 + p;
      e.ve = 0.25 * p;
      e.phe = 1.5 - 0.125 * p;
      e.x1 = e.ve - 0.1;
      e.y1 = e.phe - 0.1 * e.pente;
      e.x2 = e.ve + 0.1;
      e.y2 = e.phe + 0.1 * e.pente;
      e.commentaire = "tangente " + std::to_string(p);
      g.Equivalences[static_cast<std::size_t>(p)].push_back(e);
    }
    g.modif.set(gmEquivalence);
    TreperesVideo& r = pages[1]->reperesVideo;
    r.defini = true;
    r.longueur = 0.5;
    r.texte = "50 cm";
    r.points = {{{120, 200}, {40, 300}, {240, 300}, {400, 200}, {120, 20}}};
    r.signeY = -1;
    r.itemAxes = 1;
    fenetre_->action("StatistiqueItem")->trigger();
    fenetre_->action("FourierItem")->trigger();
    calme();
    auto* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    QVERIFY(EnfantMdi<TFGrapheFFT>(*fenetre_));
    // The Fourier window: the spectrum of the model's quantity, clicked.
    auto* fft = EnfantMdi<TFGrapheFFT>(*fenetre_);
    QToolButton* bouton = nullptr;
    for (QToolButton* b : fft->findChildren<QToolButton*>())
      if (b->objectName().startsWith("BoutonGrandeur") && b->text() == QString::fromStdString(ordonnee)) bouton = b;
    QVERIFY2(bouton, ordonnee.c_str());
    if (!bouton->isChecked()) QTest::mouseClick(bouton, Qt::LeftButton);
    calme();
    QVERIFY(!fft->coeur().ListeY.empty());
    QAction* fonction = fft->findChild<QAction*>(QStringLiteral("Fenetre%1").arg(fenetreFourier));
    QVERIFY(fonction);
    fonction->trigger();
    calme();
    QCOMPARE(static_cast<int>(FenetreFFT), fenetreFourier);
    // Seven classes, as its options give them.
    s->coeur().reglages.classe = csNombreImpose;
    s->coeur().reglages.nombreClasses = 7;
    s->repeint();
    calme();
    f->vue(1).repaint();
    ModifFichier = true;
  }

  // Page 2 left out of the graph with Pages > Sélectionner (the lesson
  // then fitted on the others).
  void choisitPages() {
    if (NbrePages >= 4) laissePage(2);
  }
  // Page p left out with Pages > Sélectionner.
  void laissePage(int p) {
    plusTard<TSelectPageDlg>([p](TSelectPageDlg* d) {
      d->PageListBox->item(p - 1)->setCheckState(Qt::Unchecked);
      d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    fenetre_->action("PageSelectItem")->trigger();
    calme();
    QVERIFY(!pages[p]->Active);
  }

  // The graph window brought to the front, placed and drawn.
  void montreGraphe() {
    fenetre_->GrapheOpen();
    // In the same place whatever the other windows (constructions keep the
    // pixels they were last drawn at).
    Cadre(graphe())->setGeometry(20, 20, 820, 560);
    QTRY_VERIFY((graphe()->vue(1).repaint(), graphe()->coeur().G(1).monde[1].Axe != nullptr));
  }

  // What the user sees of those settings, one line each.
  QStringList releveReglages() {
    QStringList r;
    TFgrapheVariab* f = graphe();
    if (!f) return {"pas de graphe"};
    const TgrapheKor& g = f->coeur().G(1);
    // Every graph shown, each curve with its style.
    for (int i = 1; i <= 3; ++i) {
      if (i > 1 && !f->vue(i).isVisible()) continue;
      for (int s = 1; s <= MaxOrdonnees; ++s) {
        const TCoordonnee& c = f->coeur().G(i).coordonnee[static_cast<std::size_t>(s)];
        if (!c.nomY.empty())
          r << QString("graphe %1 courbe %2 %3 monde %4 trace %5 ligne %6 motif %7 couleur %8")
                   .arg(i).arg(QString::fromStdString(c.nomX), QString::fromStdString(c.nomY)).arg(c.iMondeC)
                   .arg(c.Trace.to_ulong()).arg(static_cast<int>(c.Ligne)).arg(static_cast<int>(c.Motif))
                   .arg(static_cast<qulonglong>(c.couleur));
      }
    }
    for (int w = 0; w <= 3; ++w)
      r << QString("axe %1 : inversé %2, zéro %3, graduation %4")
               .arg(w).arg(g.monde[static_cast<std::size_t>(w)].axeInverse).arg(g.monde[static_cast<std::size_t>(w)].zeroInclus)
               .arg(static_cast<int>(g.monde[static_cast<std::size_t>(w)].Graduation));
    r << "options " + QString::fromStdString(g.OptionGraphe.to_string());
    // (A page's marks are drawn as annotations of their own.)
    for (const auto& d : g.Dessins)
      if (!d->repere) r << QString("dessin %1 %2 page %3 (%4 %5) (%6 %7) '%8'")
               .arg(d->isTexte ? "texte" : "trait").arg(static_cast<int>(d->Identification)).arg(d->NumPage)
               .arg(d->x1, 0, 'g', 12).arg(d->y1, 0, 'g', 12).arg(d->x2, 0, 'g', 12).arg(d->y2, 0, 'g', 12)
               .arg(QString::fromStdString(d->Texte.empty() ? std::string() : d->Texte.front()));
    for (int p = 1; p <= NbrePages; ++p) {
      const QString page = QString("page %1 ").arg(p);
      r << page + QString::fromStdString(pages[p]->CommentaireP);
      for (const Tequivalence& e : g.Equivalences[static_cast<std::size_t>(p)])
        r << page + QString("construction %1 %2 %3 %4 [%5 %6 %7 %8] %9 '%10'")
                        .arg(e.ligneRappel).arg(e.pente, 0, 'g', 12).arg(e.ve, 0, 'g', 12).arg(e.phe, 0, 'g', 12)
                        .arg(e.x1, 0, 'g', 12).arg(e.y1, 0, 'g', 12).arg(e.x2, 0, 'g', 12).arg(e.y2, 0, 'g', 12)
                        .arg(e.mondepH).arg(QString::fromStdString(e.commentaire));
      for (const Trepere& m : pages[p]->ListeRepere)
        r << page + QString("repère %1 '%2'").arg(m.Valeur, 0, 'g', 12).arg(QString::fromStdString(m.Texte));
      const TreperesVideo& v = pages[p]->reperesVideo;
      if (v.defini)
        r << page + QString("échelle vidéo %1 '%2' origine %3 %4 axes %5")
                        .arg(v.longueur).arg(QString::fromStdString(v.texte)).arg(v.points[0][0]).arg(v.points[0][1]).arg(v.itemAxes);
      r << page + QString("statistique classes %1 (%2), active %3").arg(pages[p]->Stat.ClasseStat).arg(pages[p]->Stat.NbreClasse).arg(pages[p]->Active);
    }
    if (auto* s = EnfantMdi<TFstatistique>(*fenetre_)) {
      s->repeint();
      r << QString("statistique : %1, classes %2 (%3)").arg(QString::fromStdString(s->coeur().caption))
               .arg(s->coeur().reglages.classe).arg(s->coeur().reglages.nombreClasses);
    }
    if (auto* fft = EnfantMdi<TFGrapheFFT>(*fenetre_))
      r << QString("Fourier : %1, temps %2, fenêtre %3")
               .arg(QString::fromStdString(TexteDelimite(fft->coeur().ListeY, ' ')))
               .arg(fft->coeur().tempsBtn).arg(FenetreFFT);
    r << QString("graphes %1").arg(static_cast<int>(f->coeur().nbreGraphe));
    r << QString("fenêtres : statistique %1, Fourier %2, paramètres %3, Euler %4")
             .arg(EnfantMdi<TFstatistique>(*fenetre_) != nullptr).arg(EnfantMdi<TFGrapheFFT>(*fenetre_) != nullptr)
             .arg(EnfantMdi<TfgrapheParam>(*fenetre_) != nullptr).arg(EnfantMdi<TFgrapheEuler>(*fenetre_) != nullptr);
    return r;
  }

private slots:
  void cleanup() {
    if (fenetre_) arrete();
  }

  void ajustementsDeToutGraphe_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : grainesLarges()) QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void ajustementsDeToutGraphe() {
    QFETCH(unsigned, graine);
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "source" + g + ".kw3");
    const auto a = generateur::DecritAnalyse(d);
    if (a.modele.empty()) QSKIP("document sans grandeur mesurée");
    demarre();
    ouvre("source" + g + ".kw3");
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    const auto avant = releve();
    QVERIFY(!QTest::currentTestFailed());
    nonAjusteesVides(avant, "avant");
    QVERIFY(!QTest::currentTestFailed());
    // The data come back as they were too (values, empty cells, the unit
    // prefixes choice): what differs from the generated document is the
    // lesson's own (the parameters graph's parameters).
    const QString donnees = QString::fromStdString(generateur::Texte(generateur::EcartsDocument(d)));
    const auto avantParam = releveParam();
    gardeAutoSauvegarde("auto" + g + ".kw3");
    QVERIFY(!QTest::currentTestFailed());
    const QString auto_ = chemin("auto" + g + ".kw3");
    const QStringList noms{"a" + g + ".kw3", "a" + g + ".kxml"};
    for (const QString& nom : noms) enregistre(nom);
    for (const QString& nom : noms) {
      arrete();
      demarre();
      ouvre(nom);
      QVERIFY(graphe());
      const auto apres = releve();
      QVERIFY(!QTest::currentTestFailed());
      compare(avant, apres, nom);
      QVERIFY(!QTest::currentTestFailed());
      nonAjusteesVides(apres, nom);
      QVERIFY(!QTest::currentTestFailed());
      QCOMPARE(QString::fromStdString(generateur::Texte(generateur::EcartsDocument(d))), donnees);
      compareParam(avantParam, releveParam(), nom);
      QVERIFY(!QTest::currentTestFailed());
    }
    // "Récupération sauvegarde auto." in a fresh main window.
    arrete();
    demarre();
    const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
    QFile::remove(cible);
    QVERIFY(QFile::copy(auto_, cible));
    fenetre_->action("RecupItem")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(NbrePages, static_cast<int>(avant.size()) - 1, 60000);
    calme();
    QVERIFY(graphe());
    const auto recupere = releve();
    QVERIFY(!QTest::currentTestFailed());
    compare(avant, recupere, "récupération");
    QVERIFY(!QTest::currentTestFailed());
    nonAjusteesVides(recupere, "récupération");
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(QString::fromStdString(generateur::Texte(generateur::EcartsDocument(d))), donnees);
    compareParam(avantParam, releveParam(), "récupération");
  }

  // Every graph fitted with the Euler window open beside them: the Euler
  // window compiles its own model while the fits run, each graph fitted
  // again in either order (pages then parameters graph, parameters graph
  // then pages) finds the values it found first, without a crash.
  void ajustementsAvecEuler_data() {
    QTest::addColumn<unsigned>("graine");
    QTest::addColumn<bool>("paramDAbord");
    for (unsigned g : generateur::GrainesDocuments({2, 5, 7, 9, 14})) {
      QTest::newRow(qPrintable(QString::number(g) + " pages d'abord")) << g << false;
      QTest::newRow(qPrintable(QString::number(g) + " graphe param. d'abord")) << g << true;
    }
  }
  void ajustementsAvecEuler() {
    QFETCH(unsigned, graine);
    QFETCH(bool, paramDAbord);
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "source" + g + ".kw3");
    const auto a = generateur::DecritAnalyse(d, true);
    if (a.modele.empty()) QSKIP("document sans grandeur mesurée");
    demarre();
    ouvre("source" + g + ".kw3");
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    // Every page shown: the fitted pages are computed again while the
    // Euler window works for each page shown.
    const auto reference = releve();
    QVERIFY(!QTest::currentTestFailed());
    const auto referenceParam = releveParam();
    auto* e = EnfantMdi<TFgrapheEuler>(*fenetre_);
    QVERIFY(e);
    // The Euler window's update clicked as a fit starts: its compile is
    // pending while the fit runs.
    auto compileEuler = [&] { QTest::mouseClick(e->majBtn(), Qt::LeftButton); };
    auto ajustePages = [&] {
      for (std::size_t k = 0; k < a.ajustees.size(); ++k) {
        if (!a.ajustees[k]) continue;
        const int p = static_cast<int>(k) + 1;
        vaPage(p);
        graphe()->AjusteBtnClick();
        compileEuler();
        QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
        QVERIFY2(pages[p]->ModeleCalcule, qPrintable(QString("page %1").arg(p)));
        calme();
      }
    };
    auto ajusteParam = [&] {
      if (a.modeleParam.empty()) return;
      auto* gp = EnfantMdi<TfgrapheParam>(*fenetre_);
      QVERIFY(gp);
      compileEuler();
      QTest::mouseClick(gp->AjusteBtn, Qt::LeftButton);
      calme();
      QVERIFY(ParamAjustesGlb);
    };
    for (int tour = 0; tour < 2; ++tour) {
      if (paramDAbord) ajusteParam();
      QVERIFY(!QTest::currentTestFailed());
      ajustePages();
      QVERIFY(!QTest::currentTestFailed());
      if (!paramDAbord) ajusteParam();
      QVERIFY(!QTest::currentTestFailed());
    }
    const auto apres = releve();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(apres.size(), reference.size());
    for (std::size_t p = 1; p < reference.size(); ++p) {
      QCOMPARE(apres[p].calcule, reference[p].calcule);
      QCOMPARE(apres[p].parametres.size(), reference[p].parametres.size());
      for (std::size_t k = 0; k < reference[p].parametres.size(); ++k)
        QVERIFY2(ProchesOuNaN(apres[p].parametres[k], reference[p].parametres[k], 1e-6),
                 qPrintable(QString("page %1 paramètre %2 : %3 au lieu de %4").arg(p).arg(k + 1)
                                .arg(apres[p].parametres[k], 0, 'g', 17).arg(reference[p].parametres[k], 0, 'g', 17)));
    }
    const auto apresParam = releveParam();
    QCOMPARE(apresParam.valeurs.size(), referenceParam.valeurs.size());
    for (std::size_t k = 0; k < referenceParam.valeurs.size(); ++k)
      QVERIFY2(ProchesOuNaN(apresParam.valeurs[k], referenceParam.valeurs[k], 1e-6),
               qPrintable(QString("graphe param. %1 : %2 au lieu de %3").arg(k + 1)
                              .arg(apresParam.valeurs[k], 0, 'g', 17).arg(referenceParam.valeurs[k], 0, 'g', 17)));
  }

  // The saved form of a lesson is what its reading gives back: a document
  // saved, opened in a fresh main window and saved again is the same bytes,
  // in both forms (but for the date an XML document is saved at), whatever
  // windows the lesson used. KORVANEL_DOSSIER_FORMES names a folder that
  // keeps the first saves (to compare the files two builds write).
  void formeEnregistreeStable_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : grainesLarges()) QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void formeEnregistreeStable() {
    QFETCH(unsigned, graine);
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "source" + g + ".kw3");
    const auto a = generateur::DecritAnalyse(d);
    if (a.modele.empty()) QSKIP("document sans grandeur mesurée");
    demarre();
    ouvre("source" + g + ".kw3");
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    const QStringList noms{"f" + g + ".kw3", "f" + g + ".kxml"};
    for (const QString& nom : noms) enregistre(nom);
    const QString garde = qEnvironmentVariable("KORVANEL_DOSSIER_FORMES");
    for (const QString& nom : noms) {
      const QByteArray premiere = sansDate(contenu(chemin(nom)));
      QVERIFY(!premiere.isEmpty());
      if (!garde.isEmpty()) {
        QFile::remove(garde + "/" + nom);
        QFile::copy(chemin(nom), garde + "/" + nom);
      }
      arrete();
      demarre();
      ouvre(nom);
      enregistre("re" + nom);
      const QByteArray seconde = sansDate(contenu(chemin("re" + nom)));
      QVERIFY2(seconde == premiere, qPrintable(nom + " : " + premiereDifference(premiere, seconde)));
    }
  }

  // Every field of the document's table (docfiles/champsdocument.h) comes
  // back as it was shown: for each, a generated document on which the
  // generator drew it set, built through the windows, saved in both forms
  // and opened in a fresh main window, and recovered from its auto-save
  // after a kill; compared field by field, then whole.
  void chaqueChampDuDocument_data() {
    QTest::addColumn<int>("champ");
    QTest::addColumn<unsigned>("graine");
    const auto& table = ChampsDocument();
    for (std::size_t c = 0; c < table.size(); ++c) {
      unsigned trouvee = 0;
      for (unsigned g = 1; g <= 500 && trouvee == 0; ++g)
        if (generateur::DecritAnalyse(generateur::DecritDocument(g, formeAnalyses())).champs[c]) trouvee = g;
      QTest::newRow(table[c].nom) << static_cast<int>(c) << trouvee;
    }
  }
  void chaqueChampDuDocument() {
    QFETCH(int, champ);
    QFETCH(unsigned, graine);
    QVERIFY2(graine > 0, "aucun document généré ne pose ce champ");
    const TchampDocument& c = ChampsDocument()[static_cast<std::size_t>(champ)];
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "c" + g + ".kw3");
    const auto a = generateur::DecritAnalyse(d);
    demarre();
    ouvre("c" + g + ".kw3");
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    const TetatsAnalyse avant = EtatsAnalyseDocument();
    QVERIFY2(c.pose(avant), qPrintable(QString::fromUtf8(c.nom) + " non posé : " + QString::fromStdString(c.texte(avant))));
    gardeAutoSauvegarde("cauto" + g + ".kw3");
    QVERIFY(!QTest::currentTestFailed());
    const QString auto_ = chemin("cauto" + g + ".kw3");
    const QStringList noms{"c" + g + "a.kw3", "c" + g + "a.kxml"};
    for (const QString& nom : noms) enregistre(nom);
    for (const QString& nom : noms) {
      arrete();
      demarre();
      ouvre(nom);
      compareEtats(avant, EtatsAnalyseDocument(), nom);
      QVERIFY(!QTest::currentTestFailed());
    }
    // "Récupération sauvegarde auto." in a fresh main window.
    arrete();
    demarre();
    const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
    QFile::remove(cible);
    QVERIFY(QFile::copy(auto_, cible));
    fenetre_->action("RecupItem")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(NbrePages, d.pages(), 60000);
    calme();
    compareEtats(avant, EtatsAnalyseDocument(), "récupération");
  }


  // Whatever way the document arrives, what it holds is the same: a lesson
  // built over a generated document (fits in every graph, the Euler
  // window, the graph's settings, constructions, marks, the video scale,
  // the statistics and Fourier windows) saved in both forms; then each way
  // in (File > Open of either form, the other form saved from it and
  // opened, "Récupération sauvegarde auto." after a kill), each in a fresh
  // main window, shows what was shown and saves the same bytes in both
  // forms (but for the date an XML document is saved at).
  void memeDocumentParChaqueChemin_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : generateur::GrainesDocuments({2, 14})) QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void memeDocumentParChaqueChemin() {
    QFETCH(unsigned, graine);
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "m" + g + ".kw3");
    const auto a = generateur::DecritAnalyse(d, true);
    if (a.modele.empty()) QSKIP("document sans grandeur mesurée");
    demarre();
    ouvre("m" + g + ".kw3");
    choisitPages();
    QVERIFY(!QTest::currentTestFailed());
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    // Each window function over consecutive seeds.
    construitReglages(a.ordonnee, static_cast<int>((graine + 4) % 5));
    QVERIFY(!QTest::currentTestFailed());
    montreGraphe();
    const auto vue = releve();
    QVERIFY(!QTest::currentTestFailed());
    const auto vueParam = releveParam();
    const QStringList reglages = releveReglages();
    gardeAutoSauvegarde("mauto" + g + ".kw3");
    QVERIFY(!QTest::currentTestFailed());
    enregistre("r" + g + ".kw3");
    enregistre("r" + g + ".kxml");
    // source (a file, or "" for the auto-save) -> what it is saved as, and
    // the file whose bytes it must have. A text document keeps 15 digits:
    // an XML document saved from one is the same as any other saved from
    // one.
    struct Tchemin {
      QString source, cible, attendu;
    };
    const QString kw3 = "r" + g + ".kw3", kxml = "r" + g + ".kxml", kxml15 = "c" + g + ".kxml";
    const Tchemin chemins[] = {
        {kxml, "b" + g + ".kxml", kxml},      {kw3, "a" + g + ".kw3", kw3},
        {kw3, kxml15, ""},                    {kxml15, "d" + g + ".kw3", kw3},
        {kxml, "e" + g + ".kw3", kw3},        {"e" + g + ".kw3", "f" + g + ".kxml", kxml15},
        {"", "h" + g + ".kw3", kw3},          {"", "i" + g + ".kxml", kxml15},
    };
    for (const Tchemin& c : chemins) {
      const QString quand = (c.source.isEmpty() ? QString("récupération") : c.source) + " -> " + c.cible;
      arrete();
      demarre();
      if (c.source.isEmpty()) {
        const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
        QFile::remove(cible);
        QVERIFY(QFile::copy(chemin("mauto" + g + ".kw3"), cible));
        fenetre_->action("RecupItem")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(NbrePages, d.pages(), 60000);
        calme();
      } else {
        ouvre(c.source);
      }
      QVERIFY(graphe());
      montreGraphe();
      compare(vue, releve(), quand);
      QVERIFY(!QTest::currentTestFailed());
      compareParam(vueParam, releveParam(), quand);
      QVERIFY(!QTest::currentTestFailed());
      const QStringList vu = releveReglages();
      for (qsizetype k = 0; k < std::max(vu.size(), reglages.size()); ++k)
        QVERIFY2(k < vu.size() && k < reglages.size() && vu[k] == reglages[k],
                 qPrintable(quand + " : " + (k < reglages.size() ? reglages[k] : QString("rien")) + "\ndevenu : " +
                            (k < vu.size() ? vu[k] : QString("rien"))));
      enregistre(c.cible);
      if (c.attendu.isEmpty()) continue;
      const QByteArray attendu = sansDate(contenu(chemin(c.attendu))), t = sansDate(contenu(chemin(c.cible)));
      QVERIFY(!attendu.isEmpty());
      QVERIFY2(t == attendu, qPrintable(quand + " : " + premiereDifference(attendu, t)));
    }
  }

  void fenetreEulerAPart_data() {
    QTest::addColumn<QString>("forme");
    QTest::newRow("kw3") << "kw3";
    QTest::newRow("kxml") << "kxml";
    QTest::newRow("récupération") << "auto";
  }
  void fenetreEulerAPart() {
    QFETCH(QString, forme);
    demarre();
    QByteArray table = "n;N\n";
    for (int i = 0; i <= 20; ++i)
      table += QByteArray::number(i) + ";" + QByteArray::number(195.1 * std::exp(-i / 5.27) + 0.3 * (i % 3), 'g', 10) + "\n";
    ecrit(chemin("noyaux.csv"), table);
    QVERIFY(fenetre_->commandes().LitFichier(chemin("noyaux.csv").toStdString(), true));
    calme();
    QVERIFY(graphe());
    generateur::TanalyseGeneree a;
    a.modele = "N=a*exp(-n/tau)";
    a.ajustees = {true};
    construit(a);
    QVERIFY(!QTest::currentTestFailed());
    const auto avant = releve();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(avant[1].parametres.size(), std::size_t{2});
    // The Euler window: a recurrence, its update, k tuned by hand.
    construitEuler(QString::fromUtf8("N[i]=N[i-1]-k*N[i-1]*\u0394n"), "k", 0.19);
    QVERIFY(!QTest::currentTestFailed());
    const TvueEuler euler = releveEuler();
    QVERIFY2(euler.panneaux.size() >= 2, qPrintable(euler.panneaux.join(", ")));
    QVERIFY(euler.courbe);
    // The graph's fit stays as it was shown.
    compare(avant, releve(), "après Euler");
    QVERIFY(!QTest::currentTestFailed());
    const QString nom = "euler." + forme;
    if (forme == "auto") {
      // The auto-save as the program writes it, the program killed, then
      // "Récupération sauvegarde auto." in a fresh main window.
      gardeAutoSauvegarde(nom);
      QVERIFY(!QTest::currentTestFailed());
      arrete();
      demarre();
      const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
      QFile::remove(cible);
      QVERIFY(QFile::copy(chemin(nom), cible));
      fenetre_->action("RecupItem")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(NbrePages, 1, 60000);
      calme();
    } else {
      enregistre(nom);
      arrete();
      demarre();
      ouvre(nom);
    }
    QVERIFY(graphe());
    const TvueEuler rouvert = releveEuler();
    compare(avant, releve(), nom);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(rouvert.panneaux, euler.panneaux);
    QVERIFY2(rouvert.courbe, "pas de courbe d'Euler");
  }

  // A file changed after its save: its stored fit states no longer hold.
  void etatAjustementVerifie_data() {
    QTest::addColumn<QString>("forme");
    QTest::addColumn<int>("retouche");
    const char* retouches[] = {"données", "paramètres NaN", "paramètres absents", "autre modèle"};
    for (const char* forme : {"kw3", "kxml"})
      for (int r = 0; r < 4; ++r) QTest::newRow(qPrintable(QString("%1 %2").arg(forme, retouches[r]))) << QString(forme) << r;
  }
  void etatAjustementVerifie() {
    QFETCH(QString, forme);
    QFETCH(int, retouche);
    const unsigned graine = 5;
    const auto d = ecritGenere(graine, "source.kw3");
    auto a = generateur::DecritAnalyse(d);
    QVERIFY(!a.modele.empty());
    a.modele = a.ordonnee + "=a*t+b";
    a.ajustees.assign(a.ajustees.size(), true);
    a.modeleParam.clear();
    a.panneauReplie = false;
    demarre();
    ouvre("source.kw3");
    construit(a);
    const auto avant = releve();
    QVERIFY(!QTest::currentTestFailed());
    const QString nom = "retouche." + forme;
    enregistre(nom);
    arrete();
    QByteArray t = contenu(chemin(nom));
    const QByteArray y = QByteArray::fromStdString(a.ordonnee);
    if (forme == "kw3") {
      QList<QByteArray> lignes = t.split('\n');
      for (int i = 0; i + 1 < lignes.size(); ++i) {
        const QByteArray l = lignes[i];
        if (retouche == 0 && l.startsWith('&') && l.contains("VALEUR VAR")) {
          // The first row of every page: each value but t's changed.
          QList<QByteArray> champs = lignes[i + 1].trimmed().split(' ');
          QByteArray nouvelle;
          for (int k = 0; k < champs.size(); ++k)
            if (!champs[k].isEmpty())
              nouvelle += ' ' + (k == 0 ? champs[k] : QByteArray::number(champs[k].toDouble() + 1.5, 'g', 15));
          lignes[i + 1] = nouvelle + " \r";
        } else if ((retouche == 1 || retouche == 2) && l.startsWith('&') && l.contains("VALEUR PARAM")) {
          const int n = l.mid(1, l.indexOf(' ') - 1).toInt();
          for (int k = 1; k <= n; ++k) lignes[i + k] = retouche == 1 ? "NAN\r" : "\r";
        } else if (retouche == 3 && l.startsWith(y + "=a*t+b")) {
          lignes[i] = y + "=a*t-b\r";
        }
      }
      if (retouche == 2) {
        // The parameters' values and uncertainties left out.
        QByteArrayList gardees;
        int saute = 0;
        for (const QByteArray& l : lignes) {
          if (saute > 0) {
            --saute;
            continue;
          }
          if (l.startsWith('&') && (l.contains("VALEUR PARAM") || l.contains("INCERT PARAM") || l.contains("STDEV PARAM"))) {
            saute = l.mid(1, l.indexOf(' ') - 1).toInt();
            continue;
          }
          gardees << l;
        }
        lignes = gardees;
      }
      t = lignes.join('\n');
    } else {
      if (retouche == 0) {
        // Every value of the model's quantity shifted.
        const QRegularExpression e("(<VARIABLE[^>]*Nom=\"" + QRegularExpression::escape(QString::fromUtf8(y)) +
                                   "\"[^>]*>)(.*?)(</VARIABLE>)",
                                   QRegularExpression::DotMatchesEverythingOption);
        QString s = QString::fromUtf8(t);
        const auto m = e.match(s);
        QVERIFY2(m.hasMatch(), qPrintable(s.left(2000)));
        QString corps = m.captured(2);
        corps.replace(QRegularExpression("(<Valeur[^>]*>)\\s*(\\S+)"), "\\1 1234.5");
        s.replace(m.capturedStart(2), m.capturedLength(2), corps);
        t = s.toUtf8();
      } else if (retouche == 1 || retouche == 2) {
        QString s = QString::fromUtf8(t);
        const QRegularExpression e("<PARAMETRE .*?</PARAMETRE>", QRegularExpression::DotMatchesEverythingOption);
        if (retouche == 2) {
          s.remove(e);
        } else {
          QString r;
          qsizetype fin = 0;
          for (auto it = e.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            r += s.mid(fin, m.capturedStart() - fin);
            QString bloc = m.captured();
            bloc.replace(QRegularExpression("(<Valeur [^>]*>)[^<]*(</Valeur>)"), "\\1NAN\\2");
            r += bloc;
            fin = m.capturedEnd();
          }
          s = r + s.mid(fin);
        }
        t = s.toUtf8();
      } else {
        t.replace(y + "=a*t+b", y + "=a*t-b");
      }
    }
    QVERIFY(t != contenu(chemin(nom)));
    ecrit(chemin(nom), t);
    demarre();
    ouvre(nom);
    QVERIFY(graphe());
    const auto rouvert = releve();
    QVERIFY(!QTest::currentTestFailed());
    int calculees = 0;
    for (int p = 1; p <= NbrePages; ++p) {
      const TvuePage& v = rouvert[static_cast<std::size_t>(p)];
      if (!v.calcule) continue;
      ++calculees;
      const QString page = QString("page %1").arg(p);
      for (double x : v.parametres) QVERIFY2(std::isfinite(x), qPrintable(page + " ajustée sur une valeur non définie"));
      QVERIFY2(v.ajuste, qPrintable(page));
      // What "Ajuster" gives the page is what it shows.
      vaPage(p);
      graphe()->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule || pages[p]->ModeleErrone);
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        QVERIFY2(ProchesOuNaN(pages[p]->ValeurParam[ParamNormal][k], v.parametres[static_cast<std::size_t>(k - 1)], 1e-6),
                 qPrintable(page + QString(" paramètre %1 : %2 montré, %3 ajusté").arg(k)
                                       .arg(v.parametres[static_cast<std::size_t>(k - 1)], 0, 'g', 15)
                                       .arg(pages[p]->ValeurParam[ParamNormal][k], 0, 'g', 15)));
    }
    Q_UNUSED(calculees);
    Q_UNUSED(avant);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestAnalysesGardees t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_analysesgardees.moc"
