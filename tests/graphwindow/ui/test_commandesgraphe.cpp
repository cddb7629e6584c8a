// The graph window's commands driven offscreen: Monte-Carlo (and Escape
// stopping it), the residual graph, saving the picture with its suffix,
// velocity vectors, the time and parameter animations, Space-key marks and
// the origin shift, and the dialogs they open.
#include <QComboBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QTableWidget>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <memory>

#include "graph/ui/actionsgraphe.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/ouverture.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graph/ui/animparamdlg.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/identpagesdlg.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "graphwindow/ui/originedlg.h"
#include "graphwindow/ui/propcourbeform.h"
#include "graphwindow/ui/reticuledatadlg.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/systeme.h"
#include "numeric/ui/aide_modale.h"

class TestCommandesGraphe : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  TcommandesGraphe& cmd() { return f_->commandesGraphe(); }
  QAction* action(const char* nom) { return f_->findChild<QAction*>(QString::fromUtf8(nom)); }
  template <class W>
  W* widget(const char* nom) {
    return f_->findChild<W*>(QString::fromUtf8(nom));
  }
  // A straight line y = 2 t + 1 with a scatter, y's uncertainty u; fitted.
  void droiteAjustee(double u) {
    pages[1]->IncertVar[1].assign(static_cast<std::size_t>(pages[1]->NmesMax) + 1, u);
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule);
  }
  // Runs agit while the modal dialog D named nom shows, then clicks its button
  // bouton (none: agit closes it; unknown: Abandon).
  template <class D, class F>
  void repondDialogue(const char* nom, const char* bouton, bool& vu, F agit) {
    plusTard<D>([this, nom, bouton, &vu, agit](D* d) {
      vu = d == f_->findChild<D*>(QString::fromUtf8(nom));
      if (!vu) return;
      agit(*d);
      if (!bouton) return;
      if (auto* b = d->template findChild<QPushButton*>(QString::fromUtf8(bouton))) b->click();
      else d->reject();
    });
  }
  bool resultatContient(const std::string& t) const {
    for (const auto& l : f_->coeur().modelisation.resultat)
      if (l.texte.find(t) != std::string::npos) return true;
    return false;
  }

  // The window made again on x = 2k, y = k² against t = k (10 points).
  void trajectoire() {
    f_.reset();
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    PageDeColonnes({"t", "x", "y"}, {"s", "m", "m"},
                   {Colonne(10, [](int k) { return k; }), Colonne(10, [](int k) { return 2.0 * k; }),
                    Colonne(10, [](int k) { return 1.0 * k * k; })});
    QVERIFY(OuvreFenetre(f_));
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(20, [](int k) { return k; }),
                    Colonne(20, [](int k) { return 2.0 * k + 1 + 0.3 * std::sin(3.0 * k); })});
    QVERIFY(OuvreFenetre(f_));
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // "Monte-Carlo" shows the means of the draws and their spread.
  void monteCarlo() {
    droiteAjustee(0.5);
    const double a = pages[1]->ValeurParam[ParamNormal][1];
    NbreMonteCarlo = 200;
    cmd().graineMonteCarlo = 11;
    QAction* item = action("MonteCarloItem");
    QVERIFY(item);
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("PopupMenuModele"));
    emit menu->aboutToShow();
    QVERIFY(item->isVisible() && item->isEnabled());
    item->trigger();
    const double sa = 0.5 / std::sqrt(665.0);
    // The mean of the draws, near the fit.
    QVERIFY(pages[1]->ValeurParam[ParamNormal][1] != a);
    QVERIFY(std::abs(pages[1]->ValeurParam[ParamNormal][1] - a) < 4 * sa / std::sqrt(200.0));
    QVERIFY(resultatContient("Méthode de Monte-Carlo"));
    QVERIFY(resultatContient("200 itérations"));
    QVERIFY(std::abs(pages[1]->incertParam[1] - sa) < 0.15 * sa);
    QVERIFY(!f_->coeur().modelisation.MonteCarloActif);
    // A second run replaces the first one's lines.
    NbreMonteCarlo = 100;
    item->trigger();
    int titres = 0;
    for (const auto& l : f_->coeur().modelisation.resultat) titres += l.texte == "Méthode de Monte-Carlo";
    QString lignes;
    for (const auto& l : f_->coeur().modelisation.resultat) lignes += QString::fromStdString(l.texte) + "|";
    QVERIFY2(titres == 1, qPrintable(lignes));
    QVERIFY(resultatContient("100 itérations"));
    QVERIFY(!resultatContient("200 itérations"));
  }

  // Without any uncertainty the item is hidden.
  void monteCarloSansIncertitude() {
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("PopupMenuModele"));
    emit menu->aboutToShow();
    QVERIFY(!action("MonteCarloItem")->isVisible());
  }

  // Escape on the progress stops the draws; the page is as it was.
  void monteCarloArreteParEchap() {
    droiteAjustee(0.5);
    const double u = pages[1]->incertParam[1];
    const auto resultat = f_->coeur().modelisation.resultat.size();
    NbreMonteCarlo = 1000000;
    bool vu = false;
    // Stopped once its progress shows, the run under way; Escape is the
    // dialog's shortcut, heard once it is the active window.
    plusTard<QProgressDialog>([&](QProgressDialog* p) {
      vu = p == f_->findChild<QProgressDialog*>(QStringLiteral("MonteCarloProgres"));
      QTRY_VERIFY_WITH_TIMEOUT(p->isActiveWindow(), DelaiModale);
      QTest::keyClick(p, Qt::Key_Escape);
    });
    action("MonteCarloItem")->trigger();
    QVERIFY(vu);
    QCOMPARE(pages[1]->incertParam[1], u);
    QCOMPARE(f_->coeur().modelisation.resultat.size(), resultat);
    QVERIFY(!f_->coeur().modelisation.MonteCarloActif);
  }

  // "Résidus": the residual graph below, normalised with uncertainties.
  void residus() {
    droiteAjustee(0.5);
    // Alone, the graph fills the window's graph area: the hidden places of
    // the residuals and of the second graph take nothing.
    f_->FormPaint();
    QCoreApplication::processEvents();
    const QWidget* centre = f_->vue(1).parentWidget();
    QVERIFY2(f_->vue(1).width() >= centre->width() - 12 && f_->vue(1).height() >= centre->height() - 12,
             qPrintable(QString("%1×%2 dans %3×%4").arg(f_->vue(1).width()).arg(f_->vue(1).height())
                            .arg(centre->width()).arg(centre->height())));
    QAction* item = action("ResidusItem");
    QVERIFY(item);
    item->trigger();
    QCoreApplication::processEvents();
    QVERIFY(f_->vue(3).isVisible());
    auto* cb = widget<QCheckBox>("ResidusNormalisesCB");
    QVERIFY(cb && cb->isVisible() && cb->isChecked());
    QCOMPARE(cb->text(), QStringLiteral("Résidus normalisés"));
    f_->vue(3).repaint();
    // The box sits at the bottom middle of the residual graph.
    QCOMPARE(cb->parentWidget(), static_cast<QWidget*>(&f_->vue(3)));
    QCOMPARE(cb->x(), f_->vue(3).width() / 2);
    QCOMPARE(cb->y() + cb->height(), f_->vue(3).height() - 2);
    TgrapheKor& g = f_->coeur().G(3);
    QCOMPARE(static_cast<int>(g.courbes.size()), 1);
    QVERIFY(g.courbes[0]->trace.test(trResidus));
    QCOMPARE(g.typeResidu, RNormalise);
    cb->setChecked(false);
    f_->vue(3).repaint();
    QCOMPARE(g.typeResidu, Rsimple);
    // The residual graph takes a third of the height.
    const int h1 = f_->vue(1).height(), h3 = f_->vue(3).height();
    QVERIFY2(std::abs(3 * h3 - (h1 + h3)) <= 6, qPrintable(QString("%1 / %2").arg(h3).arg(h1 + h3)));
    // A model typed again: "Non disponible", without the box; fitted, the box again.
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t"));
    QCoreApplication::processEvents();
    f_->vue(3).invalide();
    f_->vue(3).repaint();
    QVERIFY(!cb->isVisible());
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    f_->vue(3).invalide();
    f_->vue(3).repaint();
    QVERIFY(cb->isVisible());
  }

  // "Enregistrer graphe" with the residuals shown writes courbe.png and courbeR.png.
  void enregistreAvecResidus() {
    droiteAjustee(0.5);
    action("ResidusItem")->trigger();
    QCoreApplication::processEvents();
    f_->vue(1).repaint();
    f_->vue(3).repaint();
    QTemporaryDir dossier;
    const std::string nom = (dossier.path() + QStringLiteral("/a.b/courbe.png")).toStdString();
    QVERIFY(QDir().mkpath(dossier.path() + QStringLiteral("/a.b")));
    cmd().choixFichierGraphe = [nom] { return nom; };
    action("EnregistrerGrapheItem")->trigger();
    QVERIFY(QFileInfo::exists(dossier.path() + QStringLiteral("/a.b/courbe.png")));
    QVERIFY(QFileInfo::exists(dossier.path() + QStringLiteral("/a.b/courbeR.png")));
  }

  // "SVG (vectoriel)" under "Copier gr.": SVG beside PNG in the same
  // clipboard data.
  void copieMetafile() {
    f_->vue(1).repaint();
    QAction* item = action("CopyFormat0");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("SVG (vectoriel)"));
    item->trigger();
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d);
    QVERIFY(d->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    QVERIFY(d->data(QStringLiteral("image/png")).startsWith("\x89PNG"));
    // The button copies in the chosen format from then on.
    QGuiApplication::clipboard()->clear();
    action("CopierBtn")->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    action("CopyFormat1")->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/jpeg")));
  }

  // "Imprimer graphe" to a PDF file.
  void imprimeGraphe() {
    f_->vue(1).repaint();
    QTemporaryDir dossier;
    {
      // From the window's action, through the print dialog.
      TimpressionPdf reponse(dossier.path() + QStringLiteral("/g.pdf"));
      action("ImprimeGrItem")->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFileInfo(dossier.path() + QStringLiteral("/g.pdf")).size() > 1000);
  }

  // "Vitesse" on x(t), y(t): the trajectory y(x) and vx, vy, v computed.
  void vitesse() {
    trajectoire();
    f_->vue(1).repaint();
    TgrapheKor& g = f_->coeur().G(1);
    QCOMPARE(g.NbreOrdonnee, 2);
    QAction* item = action("VitesseItem");
    QVERIFY(item);
    item->trigger();
    QCOMPARE(g.NbreOrdonnee, 1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QStringLiteral("x"));
    QVERIFY(g.coordonnee[1].Trace.test(trVitesse));
    const int vx = IndexNom("vx"), v = IndexNom("v");
    QVERIFY(vx != GrandeurInconnue && v != GrandeurInconnue);
    QVERIFY(std::abs(pages[1]->ValeurVar[static_cast<std::size_t>(vx)][5] - 2) < 1e-9);
  }

  // The "Vecteurs" button shows on a trajectory y(x) only while its module
  // (bit 13 of the modules' switches) is on.
  void boutonVecteursSelonModule() {
    trajectoire();
    f_->vue(1).repaint();
    action("VitesseItem")->trigger();
    QAction* bouton = action("VecteursBtn");
    QVERIFY(bouton);
    for (const bool module : {false, true, false}) {
      MenuPermisGraphe = module ? 0x7FFFFFFFu : 0x7FFFFFFFu & ~(1u << 13);
      f_->coeur().G(1).modif.set(gmXY);
      f_->vue(1).invalide();
      f_->vue(1).repaint();
      QCOMPARE(bouton->isVisible(), module);
    }
  }

  // "Identifier les courbes" labels each ordinate once, unticked removes them.
  void identifieCourbes() {
    trajectoire();
    f_->vue(1).repaint();
    QAction* ident = action("IdentAction");
    QVERIFY(ident);
    ident->setChecked(true);
    emit ident->triggered(true);
    TgrapheKor& g = f_->coeur().G(1);
    int n = 0;
    for (const auto& d : g.Dessins) n += d->Identification == identCoord;
    QCOMPARE(n, 2);
    ident->setChecked(false);
    emit ident->triggered(false);
    QVERIFY(g.Dessins.empty());
  }

  // "Identifier les courbes" is also in the "Outils" and "Graphes" menus,
  // offered only when the graph has more than one ordinate.
  void identifieCourbesMenus() {
    auto* outils = widget<QMenu>("CurseurMenu");
    auto* graphes = widget<QMenu>("NgraphesMenu");
    QVERIFY(outils && graphes);
    QAction* ident = action("IdentAction");
    QVERIFY(outils->actions().contains(ident));
    QVERIFY(graphes->actions().contains(ident));
    f_->vue(1).repaint();
    QCOMPARE(f_->coeur().G(1).NbreOrdonnee, 1);
    emit outils->aboutToShow();
    QVERIFY(!ident->isVisible());
    // A second ordinate: the item is offered and labels both curves.
    const int z = AjouteExperimentale("z", Variable);
    pages[1]->ValeurVar[static_cast<std::size_t>(z)] = pages[1]->ValeurVar[1];
    pages[1]->AffecteVariableP(false);
    TgrapheKor& g = f_->coeur().G(1);
    f_->coeur().ClicGrandeur(z, false);
    f_->vue(1).repaint();
    QCOMPARE(g.NbreOrdonnee, 2);
    emit graphes->aboutToShow();
    QVERIFY(ident->isVisible() && ident->isEnabled());
    ident->trigger();
    int n = 0;
    for (const auto& d : g.Dessins) n += d->Identification == identCoord;
    QCOMPARE(n, 2);
  }

  // "Tracé des incertitudes" of the axes menu draws the uncertainties, and
  // the "Incert." button follows.
  void traceIncertitudesMenuAxes() {
    droiteAjustee(0.5);
    f_->AffichePanelModele(false);
    f_->vue(1).repaint();
    TraceIncertitude = false;
    f_->coeur().outils.rappels.menuLocal(mlAxes, 1, 300, 200);
    QMenu* m = f_->menuOuvert();
    QVERIFY(m);
    QAction* a = f_->actionsDocument().incertitudes;
    QVERIFY(m->actions().contains(a));
    QCOMPARE(a->text(), QStringLiteral("Tracé des incertitudes"));
    QVERIFY(a->isEnabled() && !a->isChecked());
    a->trigger();
    m->close();
    QVERIFY(TraceIncertitude);
    auto* bouton = f_->findChild<QToolButton*>(QStringLiteral("IncertBtn"));
    QVERIFY(bouton && bouton->isChecked());
    f_->coeur().outils.rappels.menuLocal(mlAxes, 1, 300, 200);
    QVERIFY(a->isChecked());
    a->trigger();
    f_->menuOuvert()->close();
    QVERIFY(!TraceIncertitude);
    QVERIFY(!bouton->isChecked());
  }

  // "Residus" of the "Graphes" menu: offered once model 1's residuals
  // exist, it shows the residual graph like "&Résidus", both ticked.
  void residusMenuGraphes() {
    auto* graphes = widget<QMenu>("NgraphesMenu");
    QAction* bis = action("ResidusItemBis");
    QVERIFY(graphes && bis && graphes->actions().contains(bis));
    QCOMPARE(bis->text(), QStringLiteral("Residus"));
    emit graphes->aboutToShow();
    QVERIFY(!bis->isVisible());
    droiteAjustee(0.5);
    emit graphes->aboutToShow();
    QVERIFY(bis->isVisible() && !bis->isChecked());
    bis->trigger();
    QCoreApplication::processEvents();
    QVERIFY(f_->vue(3).isVisible());
    QVERIFY(action("ResidusItem")->isChecked());
    emit widget<QMenu>("PopupMenuModele")->aboutToShow();
    QVERIFY(action("ResidusItem")->isVisible() && action("ResidusItem")->isChecked());
    bis->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!f_->vue(3).isVisible());
    QVERIFY(!action("ResidusItem")->isChecked());
  }

  // The time animation reaches the last sample, by "Dernier graphe" and by
  // a fast forward run.
  void animationTemps() {
    QAction* temps = action("AnimationTemps");
    QVERIFY(temps);
    temps->trigger();
    QVERIFY(cmd().panneauAnimation()->isVisible());
    QCOMPARE(cmd().animateur.mode, maTemps);
    QVERIFY(widget<QPushButton>("FinBtn"));
    QTest::mouseClick(widget<QPushButton>("FinBtn"), Qt::LeftButton);
    QCOMPARE(pages[1]->NumeroAnim, 19);
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(!g.courbes.empty());
    QCOMPARE(g.courbes[0]->DebutC, 19);
    QCOMPARE(g.courbes[0]->finC, 19);
    widget<QSlider>("NbreTickBar")->setValue(18);
    widget<QCheckBox>("TraceCB")->setChecked(true);
    QTest::mouseClick(widget<QPushButton>("AvanceRapideBtn"), Qt::LeftButton);
    QVERIFY(cmd().timerAnimation()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!cmd().timerAnimation()->isActive(), 5000);
    QCOMPARE(pages[1]->NumeroAnim, 19);
    QCOMPARE(g.courbes[0]->DebutC, 0);
    QCOMPARE(g.courbes[0]->finC, 19);
    // The time slider's last position is the last sample.
    auto* video = widget<QSlider>("VideoTrackBar");
    video->setValue(0);
    QCOMPARE(pages[1]->NumeroAnim, 0);
    video->setValue(video->maximum());
    QCOMPARE(pages[1]->NumeroAnim, 19);
    action("AnimationNone")->trigger();
    QVERIFY(!cmd().panneauAnimation()->isVisible());
    // The modelling panel unfolded ends an animation and disables the button.
    temps->trigger();
    QVERIFY(cmd().panneauAnimation()->isVisible());
    f_->AffichePanelModele(true);
    f_->vue(1).repaint();
    QTRY_VERIFY(!cmd().panneauAnimation()->isVisible());
    QVERIFY(!action("AnimBtn")->isEnabled());
    QCOMPARE(action("AnimBtn")->toolTip(), QStringLiteral("Modélisation active => pas d'animation"));
  }

  // In a window 900 pixels wide, the speed slider shows whole and wide
  // enough to be moved.
  void vitesseA900Pixels() {
    QCOMPARE(f_->width(), 900);
    action("AnimationTemps")->trigger();
    QCoreApplication::processEvents();
    auto* vitesse = widget<QSlider>("NbreTickBar");
    QVERIFY(vitesse && vitesse->isVisible());
    QVERIFY(cmd().panneauAnimation()->width() <= f_->width());
    QVERIFY2(vitesse->width() >= 90, qPrintable(QString::number(vitesse->width())));
    const QPoint droite = vitesse->mapTo(f_.get(), QPoint(vitesse->width(), 0));
    QVERIFY(droite.x() <= f_->width());
    // A click at its right end speeds the animation up.
    vitesse->setValue(1);
    QTest::mouseClick(vitesse, Qt::LeftButton, {}, QPoint(vitesse->width() - 3, vitesse->height() / 2));
    QVERIFY(vitesse->value() > 1);
  }

  // A document read ends the animation; its parameters are prepared again.
  void documentLuFinitAnimation() {
    action("AnimationTemps")->trigger();
    QCOMPARE(cmd().animateur.mode, maTemps);
    TWMKorMessage m;
    m.TypeMaJ = MajFichier;
    f_->WMKorMaj(m);
    QCOMPARE(cmd().animateur.mode, maAucune);
    QVERIFY(!cmd().panneauAnimation()->isVisible());
    QVERIFY(cmd().animateur.InitManuelleAfaire);
  }

  // The parameter animation moves an experimental constant of the page.
  void animationParametre() {
    const int k = AjouteExperimentale("k", Constante);
    ConstruitListes();
    pages[1]->ValeurConst[static_cast<std::size_t>(k)] = 3;
    // The first parameter animation asks for the ranges: Abandon keeps those prepared.
    bool vu = false;
    repondDialogue<TAnimParamDlg>("AnimParamDlg", "DesactiveBtn", vu, [](TAnimParamDlg&) {});
    QAction* param = action("AnimationParam");
    param->trigger();
    QVERIFY(vu);
    QCOMPARE(cmd().animateur.mode, maParam);
    auto* groupe = widget<QGroupBox>("GroupBox6");
    QVERIFY(groupe && groupe->isVisible());
    QVERIFY(groupe->title().startsWith(QStringLiteral("k=3")));
    auto* curseur = groupe->findChild<QSlider*>();
    QVERIFY(curseur && curseur->isVisible());
    curseur->setValue(curseur->maximum());
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(k)], 4.0);
    // The slider stays where it was moved; "Premier graphe" brings it back.
    QCOMPARE(curseur->value(), curseur->maximum());
    QTest::mouseClick(widget<QPushButton>("DebutBtn"), Qt::LeftButton);
    QCOMPARE(curseur->value(), 0);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(k)], 3.0);
    // "Bandeau de valeurs": the banner is written in the first page's colour.
    const TCouleur avant = couleurPage[1];
    couleurPage[1] = clMaroon;
    widget<QCheckBox>("TitreAnimCB")->setChecked(true);
    const TgrapheKor& g = f_->coeur().G(1);
    const auto bandeau = [&g]() -> const Tdessin* {
      for (const auto& d : g.Dessins)
        if (d->Identification == identAnimation) return d.get();
      return nullptr;
    };
    QTRY_VERIFY(bandeau());
    const TCouleur couleur = bandeau()->pen.couleur;
    couleurPage[1] = avant;
    QCOMPARE(couleur, clMaroon);
  }

  // The time animation is named after the sort quantity, at each change of
  // the quantities.
  void legendeAnimationTemps() {
    QAction* temps = action("AnimationTemps");
    indexVarTri = 1;
    TWMKorMessage m;
    m.Msg = WM_Maj;
    m.TypeMaJ = MajGrandeur;
    f_->WMKorMaj(m);
    QCOMPARE(temps->text(), QStringLiteral("Animation=f(y)"));
    indexVarTri = 0;
    f_->WMKorMaj(m);
    QCOMPARE(temps->text(), QStringLiteral("Animation=f(t)"));
  }

  // Space with the free reticle leaves a mark, then removes it.
  void marqueEspace() {
    f_->vue(1).repaint();
    const QPoint p = f_->vue(1).mapToGlobal(QPoint(300, 200));
    QCursor::setPos(p);
    if (QCursor::pos() != p) QSKIP("the platform keeps the pointer");
    f_->ChoixCurseurClick(curReticule);
    QTest::keyClick(f_.get(), Qt::Key_Space);
    QCOMPARE(static_cast<int>(f_->coeur().G(1).Equivalences[1].size()), 1);
    QCOMPARE(f_->coeur().G(1).Equivalences[1][0].ligneRappel, lrReticule);
    QTest::keyClick(f_.get(), Qt::Key_Space);
    QVERIFY(f_->coeur().G(1).Equivalences[1].empty());
  }

  // The origin tool: a click on the graph asks the question at the abscissa clicked.
  void origineParClic() {
    f_->vue(1).repaint();
    std::string demande;
    cmd().choixOrigine = [&demande](const std::string& nom) {
      demande = nom;
      return coDecale;
    };
    f_->ChoixCurseurClick(curOrigine);
    QCOMPARE(f_->coeur().Curseur, curOrigine);
    TgrapheKor& g = f_->coeur().G(1);
    int x = 0, y = 0;
    g.WindowRT(10, 0, 1, x, y);
    QTest::mouseMove(&f_->vue(1), QPoint(x, y));
    QTest::mouseClick(&f_->vue(1), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTRY_COMPARE(demande, std::string("t"));
    QVERIFY(std::abs(pages[1]->ValeurVar[0][10]) < 0.2);
    QCOMPARE(f_->coeur().Curseur, curSelect);
  }

  // The origin tool's click answered "Crée" makes δt and t0.
  void origine() {
    f_->vue(1).repaint();
    cmd().choixOrigine = [](const std::string& nom) {
      return nom == "t" ? coCree : coAnnule;
    };
    f_->coeur().outils.xOrigine = 5;
    cmd().WMOrigine();
    const int d = IndexNom("δt"), t0 = IndexNom("t0");
    QVERIFY(d != GrandeurInconnue && t0 != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurVar[static_cast<std::size_t>(t0)][7], 2.0);
    cmd().choixOrigine = [](const std::string&) { return coDecale; };
    cmd().WMOrigine();
    QCOMPARE(pages[1]->ValeurVar[0][7], 2.0);
  }
  // The origin tool's question is the "Changement d'origine" dialog; "Crée" makes δt and t0.
  void origineDialogue() {
    f_->vue(1).repaint();
    f_->coeur().outils.xOrigine = 5;
    bool vu = false;
    QString texte;
    repondDialogue<TOrigineDlg>("OrigineDlg", "NouveauTempsBtn", vu,
                                [&texte](TOrigineDlg& d) { texte = d.TempsCourantBtn->text(); });
    cmd().WMOrigine();
    QVERIFY(vu);
    QCOMPARE(texte, QStringLiteral("Change l'origine de t"));
    QVERIFY(IndexNom("δt") != GrandeurInconnue);
    const int t0 = IndexNom("t0");
    QVERIFY(t0 != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurVar[static_cast<std::size_t>(t0)][7], 2.0);
    // Abandon leaves t as it was.
    repondDialogue<TOrigineDlg>("OrigineDlg", "escapeBtn", vu, [](TOrigineDlg&) {});
    cmd().WMOrigine();
    QVERIFY(vu);
    QCOMPARE(pages[1]->ValeurVar[0][7], 7.0);
  }

  // "Options" of the parameter animation opens the ranges dialog; OK gives
  // the slider the new range.
  void optionsAnimation() {
    const int k = AjouteExperimentale("k", Constante);
    ConstruitListes();
    pages[1]->ValeurConst[static_cast<std::size_t>(k)] = 3;
    bool vu = false;
    repondDialogue<TAnimParamDlg>("AnimParamDlg", "DesactiveBtn", vu, [](TAnimParamDlg&) {});
    action("AnimationParam")->trigger();
    QVERIFY(vu);
    auto* options = widget<QPushButton>("OptionsAnimBtn");
    QVERIFY(options && options->isVisible());
    repondDialogue<TAnimParamDlg>("AnimParamDlg", "OKBtn", vu, [](TAnimParamDlg& d) {
      for (int r = 0; r < d.ParamGrid->rowCount(); ++r)
        if (d.ParamGrid->item(r, 0) && d.ParamGrid->item(r, 0)->text() == QStringLiteral("k")) {
          d.ParamGrid->item(r, 1)->setText(QStringLiteral("0"));
          d.ParamGrid->item(r, 2)->setText(QStringLiteral("10"));
          d.ParamGrid->item(r, 3)->setText(QStringLiteral("1"));
        }
    });
    QTest::mouseClick(options, Qt::LeftButton);
    QVERIFY(vu);
    auto* curseur = widget<QGroupBox>("GroupBox6")->findChild<QSlider*>();
    curseur->setValue(curseur->maximum());
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(k)], 10.0);
    curseur->setValue(0);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(k)], 0.0);
  }

  // Page labels: the identification dialog chooses what they show.
  void identificationPages() {
    const int k = AjouteExperimentale("k", Constante);
    auto* p2 = new Tpage;
    p2->Numero = 2;
    p2->setNmes(20);
    for (int i = 0; i < 20; ++i) {
      p2->ValeurVar[0][static_cast<std::size_t>(i)] = i;
      p2->ValeurVar[1][static_cast<std::size_t>(i)] = 3.0 * i;
    }
    pages[2] = p2;
    NbrePages = 2;
    for (int b = 1; b <= 2; ++b) {
      pages[static_cast<std::size_t>(b)]->AffecteVariableP(false);
      pages[static_cast<std::size_t>(b)]->AffecteConstParam(false);
    }
    ConstruitListes();
    pages[2]->ValeurConst[static_cast<std::size_t>(k)] = 3;
    TgrapheKor& g = f_->coeur().G(1);
    g.superposePage = true;
    f_->vue(1).repaint();
    QVERIFY(g.grapheOK);
    bool vu = false;
    repondDialogue<TChoixIdentPagesDlg>("ChoixIdentPagesDlg", "OKBtn", vu, [](TChoixIdentPagesDlg& d) {
      d.CommentaireCB->setChecked(false);
      d.NewIdentPageCB->setChecked(false);
      QCOMPARE(d.ListeConstBox->count(), 1);
      d.ListeConstBox->item(0)->setCheckState(Qt::Checked);
    });
    QAction* ident = action("IdentAction");
    ident->setChecked(true);
    emit ident->triggered(true);
    QVERIFY(vu);
    int n = 0;
    for (const auto& d : g.Dessins)
      if (d->NumPage >= 1) {
        ++n;
        QCOMPARE(d->Texte, std::vector<std::string>{"%C1"});
      }
    QCOMPARE(n, 2);
    // Shown again, the ticks changed then "Abandon": the labels are not
    // switched on, the command is not ticked, and the dialog keeps the
    // choices of the last OK.
    ident->setChecked(false);
    emit ident->triggered(false);
    auto etiquettes = [&g] {
      int n = 0;
      for (const auto& d : g.Dessins) n += d->NumPage >= 1;
      return n;
    };
    QCOMPARE(etiquettes(), 0);
    vu = false;
    repondDialogue<TChoixIdentPagesDlg>("ChoixIdentPagesDlg", "CancelBtn", vu, [](TChoixIdentPagesDlg& d) {
      QCOMPARE(d.ListeConstBox->item(0)->checkState(), Qt::Checked);
      d.CommentaireCB->setChecked(true);
      d.ListeConstBox->item(0)->setCheckState(Qt::Unchecked);
    });
    ident->setChecked(true);
    emit ident->triggered(true);
    QVERIFY(vu);
    QVERIFY(!ident->isChecked());
    QCOMPARE(etiquettes(), 0);
    QVERIFY(!g.identificationPages);
    // Switched on again: the labels show what the last OK chose.
    vu = false;
    repondDialogue<TChoixIdentPagesDlg>("ChoixIdentPagesDlg", "OKBtn", vu, [](TChoixIdentPagesDlg& d) {
      QVERIFY(!d.CommentaireCB->isChecked());
      QCOMPARE(d.ListeConstBox->item(0)->checkState(), Qt::Checked);
    });
    ident->setChecked(true);
    emit ident->triggered(true);
    QVERIFY(vu);
    QVERIFY(ident->isChecked());
    QCOMPARE(etiquettes(), 2);
    for (const auto& d : g.Dessins)
      if (d->NumPage >= 1) QCOMPARE(d->Texte, std::vector<std::string>{"%C1"});
  }
  // "Caractéristiques de  y=f(t)" of the axes menu opens the characteristics window on that curve.
  void caracteristiques() {
    f_->vue(1).repaint();
    f_->coeur().outils.rappels.menuLocal(mlAxes, 1, 300, 200);
    QMenu* m = f_->menuOuvert();
    QVERIFY(m);
    QAction* prop = m->findChild<QAction*>(QStringLiteral("ProprieteCourbe"));
    QVERIFY(prop);
    QCOMPARE(prop->text(), QStringLiteral("Caractéristiques de  y=f(t)"));
    prop->trigger();
    m->close();
    auto* form = f_->findChild<TPropCourbeForm*>(QStringLiteral("PropCourbeForm"));
    QVERIFY(form && form->isVisible());
    QVERIFY(form->CourbeEdit->text().contains(QStringLiteral("y")));
    // "Ordre de lissage" of a spline repaints the graph.
    QCoreApplication::processEvents();
    const int avant = f_->vue(1).nbreDessins();
    form->OrdreSplineSE->setValue(form->OrdreSplineSE->value() == 3 ? 5 : 3);
    QTRY_VERIFY(f_->vue(1).nbreDessins() > avant);
  }

  // The vectors menu's "Options" opens the vector options dialog; OK keeps the size chosen.
  void optionsVecteurs() {
    QAction* options = action("OptionsItem");
    QVERIFY(options);
    bool vu = false;
    QString abscisse, ordonnee;
    repondDialogue<TOptionsVitesseDlg>("OptionsVitesseDlg", "OKBtn", vu, [&](TOptionsVitesseDlg& d) {
      d.EchelleVecteurSE->setValue(37);
      abscisse = d.LabelX->text();
      ordonnee = d.LabelY->text();
    });
    f_->vue(1).repaint();
    options->trigger();
    QVERIFY(vu);
    QCOMPARE(EchelleVecteur, 0.37);
    // The curve's quantities are named.
    QCOMPARE(abscisse, QStringLiteral("Abscisse = t"));
    QCOMPARE(ordonnee, QStringLiteral("Ordonnée = y"));
  }
  // F10 with the free reticle saves the position read as constants of the page.
  void enregistrePosition() {
    f_->vue(1).repaint();
    f_->ChoixCurseurClick(curReticule);
    TgrapheKor& g = f_->coeur().G(1);
    g.valeurCurseur[coX] = 5;
    g.valeurCurseur[coY] = 11;
    bool vu = false;
    repondDialogue<TSavePositionDlg>("SavePositionDlg", "OKBtn", vu, [](TSavePositionDlg&) {});
    QAction* a = action("SavePosItem");
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F10));
    a->trigger();
    QVERIFY(vu);
    const int t0 = IndexNom("t0"), y0 = IndexNom("y0");
    QVERIFY(t0 != GrandeurInconnue && y0 != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(t0)], 5.0);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(y0)], 11.0);
  }
  // The tangent tool asks its method first: Annuler goes back to the
  // selection; OK with "Suppression des tangentes existantes" clears the page's marks.
  void outilTangente() {
    f_->vue(1).repaint();
    bool vu = false;
    repondDialogue<TChoixTangenteDlg>("ChoixTangenteDlg", "Annuler", vu, [](TChoixTangenteDlg&) {});
    f_->ChoixCurseurClick(curEquivalence);
    QVERIFY(vu);
    QCOMPARE(f_->coeur().Curseur, curSelect);
    auto& marques = f_->coeur().G(1).Equivalences[1];
    marques.emplace_back();
    repondDialogue<TChoixTangenteDlg>("ChoixTangenteDlg", nullptr, vu, [](TChoixTangenteDlg& d) {
      d.SupprCB->setChecked(true);
      d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    f_->ChoixCurseurClick(curEquivalence);
    QVERIFY(vu);
    QVERIFY(marques.empty());
  }

  // The tangent method chosen in the tool's dialog: the derivative's
  // sliding window follows the page's points (a tenth, odd, 3 to 7).
  void outilTangenteSelonPage_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("nbre");
    QTest::addColumn<int>("degre");
    QTest::newRow("20 points") << 20 << 3 << 1;
    QTest::newRow("50 points") << 50 << 5 << 2;
    QTest::newRow("60 points") << 60 << 7 << 2;
    QTest::newRow("300 points") << 300 << 7 << 2;
  }
  void outilTangenteSelonPage() {
    QFETCH(int, points);
    QFETCH(int, nbre);
    QFETCH(int, degre);
    Tpage& p = *pages[1];
    p.setNmes(points);
    for (int k = 0; k < points; ++k) {
      p.ValeurVar[0][static_cast<std::size_t>(k)] = k;
      p.ValeurVar[1][static_cast<std::size_t>(k)] = std::tanh(k - 10.0);
    }
    f_->vue(1).repaint();
    NbreDerivee = 9;
    DegreDerivee = 3;
    bool vu = false;
    repondDialogue<TChoixTangenteDlg>("ChoixTangenteDlg", "OKBtn", vu,
                                      [](TChoixTangenteDlg& d) { d.TangenteCB->setCurrentIndex(0); });
    f_->ChoixCurseurClick(curEquivalence);
    QVERIFY(vu);
    QCOMPARE(f_->coeur().Curseur, curEquivalence);
    QCOMPARE(NbreDerivee, nbre);
    QCOMPARE(DegreDerivee, degre);
  }

  // The data cursor tool asks for its quantities first; Abandon goes back to the selection.
  void outilCurseurDonnees() {
    f_->vue(1).repaint();
    bool vu = false;
    repondDialogue<TReticuleDataDlg>("ReticuleDataDlg", "CancelBtn", vu, [](TReticuleDataDlg&) {});
    f_->ChoixCurseurClick(curReticuleData);
    QVERIFY(vu);
    QCOMPARE(f_->coeur().Curseur, curSelect);
    repondDialogue<TReticuleDataDlg>("ReticuleDataDlg", "OKBtn", vu, [](TReticuleDataDlg&) {});
    f_->ChoixCurseurClick(curReticuleData);
    QVERIFY(vu);
    QCOMPARE(f_->coeur().Curseur, curReticuleData);
    QVERIFY(f_->coeur().G(1).CurseurOsc[4].grandeur);
  }
  // The time animation and its speed survive a save and reopen in .kw3.
  void animationEnregistree() {
    QTemporaryDir dir;
    const std::string nom = (dir.path() + QStringLiteral("/anim.kw3")).toStdString();
    action("AnimationTemps")->trigger();
    QCOMPARE(cmd().animateur.mode, maTemps);
    widget<QSlider>("NbreTickBar")->setValue(7);
    std::string erreur;
    QVERIFY2(EcritDocumentKw3(nom, erreur), erreur.c_str());
    QFile fichier(QString::fromStdString(nom));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QVERIFY(fichier.readAll().contains("ANIMATION temporelle"));
    action("AnimationNone")->trigger();
    widget<QSlider>("NbreTickBar")->setValue(1);
    TWMKorMessage m;
    m.TypeMaJ = MajNouveau;
    f_->WMKorMaj(m);
    QVERIFY(LitFichier(nom, false));
    m.TypeMaJ = MajFichier;
    f_->WMKorMaj(m);
    QTRY_COMPARE(cmd().animateur.mode, maTemps);
    QVERIFY(cmd().panneauAnimation()->isVisible());
    QCOMPARE(widget<QSlider>("NbreTickBar")->value(), 7);
  }
};

QTEST_MAIN(TestCommandesGraphe)
#include "test_commandesgraphe.moc"
