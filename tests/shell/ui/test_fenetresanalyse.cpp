// The main window's analysis commands offscreen: "graphe Paramètres",
// "Statistique" and "Graphe 3D" open their windows, and a document read
// with a parameters graph section opens that window with its model.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <optional>

#include "analysis/ui/fenetre3d.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/vuefourier.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "exports/ui/sourcesqt.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/fourierwindow.h"
#include "shell/ui/aide_principale.h"

class TestFenetresAnalyse : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  // Four pages of 6 rows: variables t and x, per-page constants l and T.
  static void document() {
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int il = AjouteExperimentale("l", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (int i = 1; i <= 4; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(6);
      for (int k = 0; k < 6; ++k) {
        p->ValeurVar[it][k] = k;
        p->ValeurVar[ix][k] = i * k * 0.5 + (k % 2);
      }
      p->ValeurConst[il] = 0.1 * i;
      p->ValeurConst[iT] = 0.2 * i + 1;
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }

private slots:
  void init() {
    // The private temporary folder (auto-save, sockets) in this test's own.
    qputenv("TMPDIR", dossier_.path().toLocal8Bit());
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier_.filePath("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->show();
    document();
    fenetre_->UpdateMenuItems();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void commandesOuvrentLesFenetres() {
    QAction* param = fenetre_->action("GrapheConstItem");
    QVERIFY(param->isEnabled());
    param->trigger();
    auto* p = EnfantMdi<TfgrapheParam>(*fenetre_);
    QVERIFY(p);
    QCOMPARE(static_cast<TinterfaceGrapheParam*>(&p->coeur()), fenetresDocument.grapheParam);
    QTRY_VERIFY(p->PaintBox->peintures > 0);
    fenetre_->action("StatistiqueItem")->trigger();
    QVERIFY(EnfantMdi<TFstatistique>(*fenetre_));
    QCOMPARE(static_cast<TconfigFenetre*>(&EnfantMdi<TFstatistique>(*fenetre_)->coeur()),
             fenetresDocument.statistique);
    fenetre_->action("Graphe3DItem")->trigger();
    auto* v = EnfantMdi<Tfgraphe3D>(*fenetre_);
    QVERIFY(v);
    QTRY_VERIFY(v->peintures > 0);
    // Closing the parameters graph frees it and leaves no dangling window.
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (s->widget() == p) s->close();
    QTRY_VERIFY(!EnfantMdi<TfgrapheParam>(*fenetre_));
    QTRY_VERIFY(!fenetresDocument.grapheParam);
  }

  // A trajectory t, x, y on one page: "Graphe 3D" is offered; the view
  // draws the curve at once, in depth along y, and the wheel magnifies it.
  void vue3DDUneTrajectoire() {
    RazDocument();
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int iy = AjouteExperimentale("y", Variable);
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    p->setNmes(20);
    for (int k = 0; k < 20; ++k) {
      p->ValeurVar[it][k] = 0.05 * k;
      p->ValeurVar[ix][k] = std::cos(0.3 * k);
      p->ValeurVar[iy][k] = std::sin(0.3 * k);
    }
    pageCourante = 1;
    p->AffecteVariableP(false);
    fenetre_->UpdateMenuItems();
    QAction* item = fenetre_->action("Graphe3DItem");
    QVERIFY(item->isVisible());
    QVERIFY(item->isEnabled());
    item->trigger();
    auto* v = EnfantMdi<Tfgraphe3D>(*fenetre_);
    QVERIFY(v);
    QTRY_VERIFY(v->peintures > 0);
    QCOMPARE(v->coeur().nomX, std::string("t"));
    QCOMPARE(v->coeur().nomZ, std::string("x"));
    QCOMPARE(v->coeur().nomY, std::string("y"));
    // Black pixels of the curve (the axes are red).
    const auto noirs = [](const QImage& image) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 60 && qRed(image.pixel(x, y)) < 60) ++n;
      return n;
    };
    const int avant = noirs(v->Image());
    QVERIFY(avant > 20);
    const double zoom = v->coeur().Zoom;
    QWheelEvent molette(QPointF(100, 100), v->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v, &molette);
    QVERIFY(v->coeur().Zoom > zoom);
    QVERIFY(noirs(v->Image()) > avant);
  }

  // The Fourier window opens with its time graph over the spectrum.
  void fourierAvecSonGrapheTemporel() {
    TFGrapheFFT* f = OuvreFenetreFourier(*fenetre_, true);
    QVERIFY(f);
    QVERIFY(f->action("TempsBtn")->isChecked());
    QTRY_VERIFY(f->vueTemps().isVisible());
    QTRY_VERIFY(f->vueTemps().height() > 1);
  }

  // Under a maximised child (the area then maximises the next ones), each
  // analysis window opens maximised over the whole area, its title in the
  // menu bar, and comes back to its own size when restored.
  void fenetresOuvertesSousUnEnfantMaximise() {
    fenetre_->resize(1200, 900);
    fenetre_->GrapheOpen();
    QMdiSubWindow* graphe = nullptr;
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (qobject_cast<TFgrapheVariab*>(s->widget())) graphe = s;
    QVERIFY(graphe);
    graphe->showMaximized();
    QTRY_VERIFY(graphe->isMaximized());
    for (const char* item : {"FourierItem", "StatistiqueItem", "Graphe3DItem", "GrapheConstItem"}) {
      QAction* a = fenetre_->action(item);
      QVERIFY2(a, item);
      a->trigger();
      QMdiSubWindow* s = fenetre_->mdi()->activeSubWindow();
      QVERIFY2(s && s != graphe, item);
      QTRY_VERIFY2(s->isMaximized(), item);
      QCOMPARE(s->geometry(), fenetre_->mdi()->viewport()->rect());
      s->showNormal();
      QTRY_VERIFY2(!s->isMaximized(), item);
      QVERIFY2(s->width() < fenetre_->mdi()->viewport()->width(), item);
      QVERIFY2(s->geometry().top() >= 0, item);
      graphe->showMaximized();
      QTRY_VERIFY(graphe->isMaximized());
    }
  }

  void documentOuvreLeGrapheDesParametres() {
    fenetre_->action("GrapheConstItem")->trigger();
    TfgrapheParam* p = EnfantMdi<TfgrapheParam>(*fenetre_);
    QVERIFY(p);
    p->coeur().setMemoModele({"T(l)=a*l+b"});
    p->coeur().GrapheP.coordonnee[1].nomX = "l";
    p->coeur().GrapheP.coordonnee[1].nomY = "T";
    p->coeur().GrapheP.NbreOrdonnee = 1;
    const std::string nom = dossier_.filePath("pendules.kw3").toStdString();
    std::string erreur;
    QVERIFY2(EcritDocumentKw3(nom, erreur), erreur.c_str());
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (s->widget() == p) s->close();
    QTRY_VERIFY(!EnfantMdi<TfgrapheParam>(*fenetre_));
    QVERIFY(fenetre_->commandes().LitFichier(nom, false));
    p = EnfantMdi<TfgrapheParam>(*fenetre_);
    QVERIFY(p);
    QCOMPARE(p->coeur().modelisation.lignesModele, std::vector<std::string>{"T(l)=a*l+b"});
    QTRY_VERIFY(p->PanelModele->isVisible());
    QCOMPARE(p->coeur().GrapheP.coordonnee[1].nomY, std::string("T"));
  }

  // The printout and the LaTeX export offer a "Fourier" part (graphs and
  // peaks table) exactly while the Fourier window exists.
  void partieFourierDesExports() {
    auto fourier = [] {
      const TsourcesExport s = SourcesFenetres();
      const TpartieFenetre* r = nullptr;
      for (const TpartieFenetre& p : s.autres)
        if (p.groupe == "Fourier") r = &p;
      return r ? std::optional<TpartieFenetre>(*r) : std::nullopt;
    };
    QVERIFY(!fourier());
    TFGrapheFFT* f = OuvreFenetreFourier(*fenetre_, true);
    QVERIFY(f);
    const auto partie = fourier();
    QVERIFY(partie);
    QVERIFY(partie->grapheLatex && partie->tableaux);
    QVERIFY(partie->graphe && !partie->tableau);
    QCOMPARE(partie->tableaux().size(), std::size_t{1});
    // Six rows make no spectrum: nothing written, no failure.
    QVERIFY(partie->grapheLatex(dossier_.filePath("f.tex").toStdString()));
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (s->widget() == f) s->close();
    QTRY_VERIFY(!EnfantMdi<TFGrapheFFT>(*fenetre_));
    QTRY_VERIFY(!fourier());
  }

  // Each analysis window is preceded by the document's auto-save, which
  // holds the pages read back.
  void sauvegardeAvantChaqueFenetre() {
    QVERIFY(!nomFichierAutoSauvegarde.empty());
    for (const char* item : {"GrapheConstItem", "StatistiqueItem", "Graphe3DItem", "FourierItem"}) {
      QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
      fenetre_->action(item)->trigger();
      QVERIFY2(QFile::exists(QString::fromStdString(nomFichierAutoSauvegarde)), item);
      QFile f(QString::fromStdString(nomFichierAutoSauvegarde));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY2(f.readAll().contains("T"), item);
    }
    // A window already open: no new auto-save.
    QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
    fenetre_->action("StatistiqueItem")->trigger();
    QVERIFY(!QFile::exists(QString::fromStdString(nomFichierAutoSauvegarde)));
  }

  // "Edition > Copier" copies the active analysis window's graph; "Exporter
  // Python" stays offered while the Fourier window is active; the 3D view
  // opens inside the main window's area.
  void copieExportEtPlacement() {
    QAction* copier = fenetre_->action("CopyItem");
    fenetre_->action("StatistiqueItem")->trigger();
    TFstatistique* s = EnfantMdi<TFstatistique>(*fenetre_);
    QVERIFY(s);
    QTRY_VERIFY(s->PaintBoxStat->nbreDessins() > 0);
    s->PaintBoxStat->setFocus();
    fenetre_->MenuEditionClick();
    QVERIFY(copier->isEnabled());
    QGuiApplication::clipboard()->clear();
    copier->trigger();
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d && d->hasFormat(QStringLiteral("image/png")));
    // The same whatever the window's objects are called.
    for (QObject* o : s->findChildren<QObject*>()) o->setObjectName(o->objectName() + QStringLiteral("_autre"));
    fenetre_->MenuEditionClick();
    QVERIFY(copier->isEnabled());
    QGuiApplication::clipboard()->clear();
    copier->trigger();
    d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d && d->hasFormat(QStringLiteral("image/png")));

    // With the data and graph windows taking their room, the next windows
    // still open whole inside the area, wherever the placement puts them.
    fenetre_->resize(1400, 900);
    fenetre_->action("GrandeursItem")->trigger();
    fenetre_->action("GrapheItem")->trigger();
    auto dansLaZone = [this](QWidget* w) {
      for (QMdiSubWindow* c : fenetre_->mdi()->subWindowList())
        if (c->widget() == w)
          return fenetre_->mdi()->viewport()->rect().contains(c->geometry());
      return false;
    };
    TFGrapheFFT* f = OuvreFenetreFourier(*fenetre_, true);
    QVERIFY(f);
    QVERIFY(dansLaZone(f));
    QCOMPARE(fenetre_->mdi()->activeSubWindow()->widget(), static_cast<QWidget*>(f));
    fenetre_->UpdateMenuItems();
    QVERIFY(fenetre_->action("ExporterPython")->isEnabled());

    fenetre_->action("Graphe3DItem")->trigger();
    auto* v = EnfantMdi<Tfgraphe3D>(*fenetre_);
    QVERIFY(v);
    QMdiSubWindow* cadre = nullptr;
    for (QMdiSubWindow* w : fenetre_->mdi()->subWindowList())
      if (w->widget() == v) cadre = w;
    QVERIFY(cadre);
    QVERIFY2(fenetre_->mdi()->viewport()->rect().contains(cadre->geometry()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(cadre->x()).arg(cadre->y()).arg(cadre->width()).arg(cadre->height())));
    QTRY_VERIFY(v->peintures > 0);
  }

  // "Exporter Python" follows the current page's length while the Fourier
  // window is active: available up to 1024 points, greyed for a longer
  // signal, available again on a short page.
  void exportPythonSelonLaPage() {
    for (int i : {2, 3}) {
      const int n = i == 2 ? 1024 : 1025;
      pages[i]->setNmes(n);
      for (int k = 0; k < n; ++k) {
        pages[i]->ValeurVar[0][k] = k * 1e-3;
        pages[i]->ValeurVar[1][k] = std::sin(k * 0.1);
      }
    }
    TFGrapheFFT* f = OuvreFenetreFourier(*fenetre_, true);
    QVERIFY(f);
    QCOMPARE(fenetre_->mdi()->activeSubWindow()->widget(), static_cast<QWidget*>(f));
    QAction* exporter = fenetre_->action("ExporterPython");
    const bool attendu[] = {true, true, false, true};
    for (int page = 1; page <= 4; ++page) {
      if (page > 1) fenetre_->action("PageSuivItem")->trigger();
      QCOMPARE(pageCourante, page);
      QCOMPARE(fenetre_->mdi()->activeSubWindow()->widget(), static_cast<QWidget*>(f));
      QVERIFY2(exporter->isEnabled() == attendu[page - 1], qPrintable(QString::number(page)));
    }
  }
};

QTEST_MAIN(TestFenetresAnalyse)
#include "test_fenetresanalyse.moc"
