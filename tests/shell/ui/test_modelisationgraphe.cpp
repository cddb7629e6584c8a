// Modelling in the variables graph window of a lesson opened in the main
// window, offscreen: a typed model added through "Modèles" > "Autres", the
// fit bounds of two lines carried to a copied page, the first estimate of
// "Linéaire", the graph adapted to a model of another quantity, and the
// progress and stop of a long fit; what a failed fit leaves shown.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

#include "cheminsessai.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pagecopydlg.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "modelling/modelespredefinis.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "docfiles/ecritkw3.h"
#include "modelling/modelisation.h"
#include "modelling/ui/choixmodeledlg.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// A text document of the quantities noms (units unites), the sheet's lines
// feuille, and pages of rows lignes (each row's values in the order of
// noms), written in the document files' code page.
QByteArray texteDocument(const QStringList& noms, const QStringList& unites, const QStringList& feuille,
                         const QList<QList<QList<double>>>& pagesLignes) {
  QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", QString("£%1 NOM VAR").arg(noms.size())};
  l += noms;
  l << QString("£%1 UNITE VAR").arg(unites.size());
  l += unites;
  if (!feuille.isEmpty()) {
    l << QString("£%1 MEMO GRANDEURS").arg(feuille.size());
    l += feuille;
  }
  l << "£0 GRAPHE VAR";
  int p = 0;
  for (const auto& lignes : pagesLignes) {
    l << "£1 PAGE COMMENT" << QString("page %1").arg(++p) << QString("&%1 VALEUR VAR").arg(lignes.size());
    for (const auto& ligne : lignes) {
      QString t = " ";
      for (double v : ligne) t += QString::number(v, 'g', 10) + " ";
      l << t;
    }
  }
  std::string octets;
  for (const QString& ligne : l) octets += Utf8VersCodePage(ligne.toStdString(), std::string::npos) + "\r\n";
  return QByteArray::fromStdString(octets);
}

// A conductimetric titration: σ falls on a line up to 10 mL, then rises on
// another; 21 points.
QByteArray conductimetrie() {
  QList<QList<double>> lignes;
  for (int k = 0; k <= 20; ++k) {
    const double s = (k <= 10 ? 4.2 - 0.25 * k : 1.7 + 0.4 * (k - 10)) + (k % 2 ? 0.01 : -0.01);
    lignes.push_back({double(k), s});
  }
  return texteDocument({"V", "σ"}, {"mL", "mS/cm"}, {}, {lignes});
}

// The least-squares line y = a·x + b of the points first..last.
std::pair<double, double> droite(const Tpage& p, int ix, int iy, int premier, int dernier) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const int n = dernier - premier + 1;
  for (int i = premier; i <= dernier; ++i) {
    const double x = p.ValeurVar[ix][i], y = p.ValeurVar[iy][i];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {a, (sy - a * sx) / n};
}

// The page's value of the model parameter nom.
double parametre(const Tpage& p, const char* nom) {
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
    if (const Tgrandeur* g = parametres[rangParam(ParamNormal)][k]; g && g->nom == nom)
      return p.ValeurParam[ParamNormal][k];
  return std::nan("");
}

}  // namespace

class TestModelisationGraphe : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  QStringList erreurs_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  // The document written as nom and opened with "Ouvrir", its graph drawn.
  void ouvre(const QString& nom, const QByteArray& texte) {
    QFile f(chemin(nom));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte);
    f.close();
    ModifFichier = false;  // no question about the lesson left
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    graphe()->vue(1).repaint();
    QVERIFY(graphe()->coeur().G(1).grapheOK);
  }

  // A bounds rectangle drawn with the mouse on graph 1.
  void rectangle(double xa, double ya, double xb, double yb) { RectangleALaSouris(*graphe(), xa, ya, xb, yb); }

  // "Bornes" > item b, then the rectangle.
  void bornes(int b, double xa, double ya, double xb, double yb) {
    auto* menu = graphe()->findChild<QMenu*>(QStringLiteral("BornesMenu"));
    QVERIFY(menu);
    emit menu->aboutToShow();
    QAction* item = graphe()->findChild<QAction*>(QStringLiteral("Bornes%1").arg(b));
    QVERIFY(item && item->isVisible());
    item->trigger();
    rectangle(xa, ya, xb, yb);
  }

  // The model text typed in the panel and fitted with "Ajuster".
  void ajuste(const QString& texte) {
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText(texte);
    f->AjusteBtnClick();
    QTRY_VERIFY(pages[pageCourante]->ModeleCalcule);
  }

  QString resultats() const { return graphe()->panneau().memoResultat()->toPlainText(); }

  int courbesModele() const {
    graphe()->vue(1).repaint();
    int n = 0;
    for (const auto& c : graphe()->coeur().G(1).courbes) n += c->IndexModele >= 1 && !c->CourbeExp;
    return n;
  }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_ << QString::fromStdString(m); };
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // After a lesson fitted with σ(V)=c*t+e, a titration of its own: its
  // first line σ=a*V+b bounded to 0..9 mL, then "Modèles" > "Autres" >
  // "Manuelle" offers a new model of this document's quantities with no
  // expression, and "Ajouter modèle" with σ(V)=c*V+d shows the line in the
  // panel at once and fits it on its own range, the whole page: the
  // least-squares line of the 21 points, not the first line's. With the
  // panel folded, the same command shows the panel, the model and its
  // results.
  // A long fit (400,000 rows, four parameters) tells each iteration to the
  // progress hook while the event loop keeps running (a timer ticks); its
  // progress box comes up, and its "Arrêt" ends the fit at the parameters
  // reached, without an error box and without the iteration cap's report.
  void ajustementLongProgresEtArret() {
    QByteArray t("t;y\n");
    const int n = 400000;
    for (int i = 0; i < n; ++i) {
      const double x = 20.0 * i / n;
      t += QByteArray::number(x, 'g', 10) + ';' +
           QByteArray::number(3 * std::exp(-x / 8) * std::cos(3.9 * x) + 0.5, 'g', 10) + '\n';
    }
    ouvre("long.csv", t);
    QCOMPARE(pages[1]->nmes(), n);
    TFgrapheVariab* f = graphe();
    auto& progression = f->coeur().modelisation.rappels.progression;
    QVERIFY(progression);
    const auto gardee = progression;
    int appels = 0, arretA = 0;
    bool boiteVue = false;
    progression = [&](int k) {
      if (k > 0) ++appels;
      const bool suite = gardee(k);
      auto* boite = f->findChild<QProgressDialog*>(QStringLiteral("ModelisationProgres"));
      if (k > 0 && boite && boite->isVisible() && !boiteVue) {
        boiteVue = true;
        arretA = k;
        if (auto* arret = boite->findChild<QPushButton*>()) arret->click();
      }
      return suite;
    };
    int tics = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { tics += f->coeur().modelisation.AjustementEnCours(); });
    minuterie.start(5);
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText(QStringLiteral("y=a*exp(-t/b)*cos(c*t)+d"));
    f->AjusteBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(appels > 0, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!f->coeur().modelisation.AjustementEnCours(), 120000);
    progression = gardee;
    QVERIFY2(appels >= 3, qPrintable(QString::number(appels)));
    QVERIFY2(tics >= 3, qPrintable(QString::number(tics)));
    QVERIFY(boiteVue);
    // Stopped at once: the iteration after the one where "Arrêt" was pressed.
    QVERIFY(f->coeur().modelisation.AjustementArrete());
    QVERIFY2(appels <= arretA + 1, qPrintable(QString("%1 %2").arg(appels).arg(arretA)));
    // No message of a fit that failed or met its cap (the parameters
    // reached, far from the data, may still be said to be so).
    for (const char* m : {messageMinimumNonAtteint, messageArretIterations, messageDivergence})
      for (const QString& e : erreurs_) QVERIFY2(!e.startsWith(QString::fromUtf8(m)), qPrintable(e));
    QVERIFY(!pages[1]->ArretIterations);
    QVERIFY(!f->findChild<QProgressDialog*>(QStringLiteral("ModelisationProgres")));
  }

  void modeleAjouteParAutres_data() {
    QTest::addColumn<bool>("panneauPlie");
    QTest::newRow("panneau ouvert") << false;
    QTest::newRow("panneau plié") << true;
  }
  void modeleAjouteParAutres() {
    QFETCH(bool, panneauPlie);
    ouvre("avant.kw3", conductimetrie());
    ajuste(QString::fromUtf8("σ(V)=c*V^2+e"));
    ouvre("dosage.kw3", conductimetrie());
    TFgrapheVariab* f = graphe();
    if (!panneauPlie) {
      ajuste(QString::fromUtf8("σ=a*V+b"));
      bornes(1, -0.5, 1.0, 9.5, 4.5);
      QCOMPARE(pages[1]->Fin[1], 9);
    } else {
      f->AffichePanelModele(false);
      QVERIFY(!f->panneauVisible());
    }
    QString proposee;
    TreponseDialogue<QDialog> modele([&proposee, panneauPlie](QDialog* q) {
      auto* onglets = q->findChild<QTabWidget*>();
      auto* edit = q->findChild<QLineEdit*>(QStringLiteral("yEdit"));
      auto* ok = q->findChild<QPushButton*>(panneauPlie ? QStringLiteral("NouveauBtn") : QStringLiteral("AjouteBtn"));
      if (!onglets || !edit || !ok) return;
      onglets->setCurrentIndex(0);  // "Manuelle"
      proposee = edit->text();
      edit->setText(QString::fromUtf8(panneauPlie ? "σ(V)=a*V+b" : "σ(V)=c*V+d"));
      ok->click();
    });
    QAction* autres = f->findChild<QAction*>(QStringLiteral("ModeleGrAutres"));
    QVERIFY(autres);
    autres->trigger();
    QCOMPARE(modele.vus, 1);
    QCOMPARE(proposee, QString::fromUtf8("σ(V)="));
    QVERIFY(f->panneauVisible());
    Tpage& p = *pages[1];
    QTRY_VERIFY(p.ModeleCalcule);
    const int iV = IndexNom("V"), iS = IndexNom("σ");
    const auto [a, b] = droite(p, iV, iS, 0, 20);
    if (panneauPlie) {
      QCOMPARE(NbreModele, 1);
      QCOMPARE(f->panneau().memoModele()->toPlainText(), QString::fromUtf8("σ(V)=a*V+b"));
      QVERIFY(std::fabs(parametre(p, "a") - a) < 1e-9);
      QVERIFY(std::fabs(parametre(p, "b") - b) < 1e-9);
    } else {
      QCOMPARE(NbreModele, 2);
      QCOMPARE(f->panneau().memoModele()->toPlainText(), QString::fromUtf8("σ=a*V+b\nσ(V)=c*V+d"));
      QCOMPARE(p.Debut[2], 0);
      QCOMPARE(p.Fin[2], 20);
      const auto [a1, b1] = droite(p, iV, iS, p.Debut[1], p.Fin[1]);
      QVERIFY2(std::fabs(parametre(p, "a") - a1) < 1e-9,
               qPrintable(QString("a=%1 attendu %2, debut %3 fin %4").arg(parametre(p, "a")).arg(a1).arg(p.Debut[1]).arg(p.Fin[1])));
      QVERIFY(std::fabs(parametre(p, "b") - b1) < 1e-9);
      QVERIFY2(std::fabs(parametre(p, "c") - a) < 1e-9, qPrintable(QString::number(parametre(p, "c"))));
      QVERIFY(std::fabs(parametre(p, "d") - b) < 1e-9);
    }
    QVERIFY2(resultats().contains(QString::fromUtf8("Ecart-type données-modèle")), qPrintable(resultats()));
    QCOMPARE(courbesModele(), NbreModele);
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
  }

  // Two lines bounded to 0..9 and 11..20 mL, then "Pages" > "Nouvelle" >
  // "Recopier page": the copy keeps both ranges, fits both lines there and
  // finds their crossing near 10 mL, without a warning.
  void bornesRecopiees() {
    ouvre("dosage.kw3", conductimetrie());
    ajuste(QString::fromUtf8("σ=a*V+b\nσ=c*V+d"));
    bornes(1, -0.5, 1.0, 9.5, 4.5);
    bornes(2, 10.5, 1.0, 20.5, 6.5);
    Tpage& p1 = *pages[1];
    QCOMPARE(p1.Fin[1], 9);
    QCOMPARE(p1.Debut[2], 11);
    QTRY_VERIFY(p1.ModeleCalcule);
    erreurs_.clear();
    TreponseDialogue<TPageCopyDlg> copie([](TPageCopyDlg* d) { d->accept(); });
    fenetre_->action("PageCopyItem")->trigger();
    QCOMPARE(copie.vus, 1);
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pageCourante, 2);
    Tpage& p2 = *pages[2];
    for (int m = 1; m <= 2; ++m) {
      QCOMPARE(p2.Debut[m], p1.Debut[m]);
      QCOMPARE(p2.Fin[m], p1.Fin[m]);
    }
    graphe()->AjusteBtnClick();
    QTRY_VERIFY(p2.ModeleCalcule);
    const int iV = IndexNom("V"), iS = IndexNom("σ");
    QVERIFY2(std::fabs(parametre(p2, "c") - droite(p2, iV, iS, p1.Debut[2], 20).first) < 1e-9,
             qPrintable(QString("c=%1 attendu %2").arg(parametre(p2, "c")).arg(droite(p2, iV, iS, p1.Debut[2], 20).first)));
    QVERIFY2(std::fabs(p2.X_inter[2] - 10) < 0.2, qPrintable(QString::number(p2.X_inter[2])));
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
  }

  // The equation finished in the model dialog's field and Return, however
  // the dialog was reached: the model is added as by the dialog's OK, and
  // no help is asked for.
  void entreeAjouteLeModeleTape_data() {
    QTest::addColumn<int>("voie");  // 0 "Bornes et nouveau modèle", 1 "Autres", 2 "Autres" panel folded
    QTest::addColumn<int>("modeles");  // models fitted before
    QTest::newRow("bornes et nouveau modèle") << 0 << 0;
    QTest::newRow("bornes et nouveau modèle après une droite") << 0 << 1;
    QTest::newRow("autres") << 1 << 1;
    QTest::newRow("autres, panneau plié") << 2 << 0;
  }
  void entreeAjouteLeModeleTape() {
    QFETCH(int, voie);
    QFETCH(int, modeles);
    ouvre("dosage.kw3", conductimetrie());
    TFgrapheVariab* f = graphe();
    if (modeles > 0) ajuste(QString::fromUtf8("σ=a*V+b"));
    if (voie == 2) f->AffichePanelModele(false);
    int aides = 0;
    hooks().afficheAide = [&aides](int) { ++aides; };
    hooks().afficheMessage = [&aides](const std::string&) { ++aides; };
    bool tape = false;
    TreponseDialogue<TChoixModeleDlg> dialogue([&tape](TChoixModeleDlg* d) {
      if (tape) {
        d->reject();  // Return left it open
        return;
      }
      tape = true;
      d->PageControl->setCurrentIndex(0);  // "Manuelle"
      d->yEdit->end(false);
      QTest::keyClicks(d->yEdit, QStringLiteral("c*V+d"));
      QTest::keyClick(d->yEdit, Qt::Key_Return);
    });
    if (voie == 0) {
      bornes(modeles + 1, 10.5, 1.0, 20.5, 6.5);
    } else {
      QAction* autres = f->findChild<QAction*>(QStringLiteral("ModeleGrAutres"));
      QVERIFY(autres);
      autres->trigger();
    }
    QCOMPARE(dialogue.vus, 1);
    QCOMPARE(aides, 0);
    QCOMPARE(NbreModele, modeles + 1);
    QVERIFY2(f->panneau().memoModele()->toPlainText().endsWith(QStringLiteral("=c*V+d")),
             qPrintable(f->panneau().memoModele()->toPlainText()));
  }

  // The model dialog opened on its "Manuelle" tab shows the equation's
  // header ("σ(V)="): the keys the user types, as they come, go after it
  // (the field has the keyboard, its caret at the end, nothing selected),
  // before any model or after one, and the model is added as typed.
  void saisieApresLEnTete_data() {
    QTest::addColumn<int>("modeles");  // models fitted before
    QTest::newRow("premier modèle") << 0;
    QTest::newRow("après une droite") << 1;
    QTest::newRow("après deux droites") << 2;
  }
  void saisieApresLEnTete() {
    QFETCH(int, modeles);
    ouvre("dosage.kw3", conductimetrie());
    if (modeles > 0) ajuste(QString::fromUtf8("σ=a*V+b"));
    if (modeles > 1) {
      graphe()->panneau().memoModele()->appendPlainText(QString::fromUtf8("σ=c*V+d"));
      graphe()->AjusteBtnClick();
      QTRY_COMPARE(NbreModele, 2);
    }
    QString vu;
    bool tape = false;
    TreponseDialogue<TChoixModeleDlg> dialogue([&](TChoixModeleDlg* d) {
      if (tape) {
        d->reject();  // Return left it open
        return;
      }
      // The user types once the dialog is in front.
      QWidget* clavier = QApplication::focusWidget();
      if (!d->isActiveWindow() || !clavier || !d->isAncestorOf(clavier)) return;
      tape = true;
      for (const QChar c : QStringLiteral("e*V+g")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
      vu = d->yEdit->text();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    bornes(modeles + 1, 10.5, 1.0, 20.5, 6.5);
    QTRY_VERIFY(tape);
    QCOMPARE(vu, QString::fromUtf8("σ(V)=e*V+g"));
    QCOMPARE(NbreModele, modeles + 1);
    QVERIFY2(graphe()->panneau().memoModele()->toPlainText().endsWith(QString::fromUtf8("σ(V)=e*V+g")),
             qPrintable(graphe()->panneau().memoModele()->toPlainText()));
  }

  // x = 2t + 1 and y = t² on t = 0, 0.5 ... (10 or 40 rows), x=a*t+b
  // bounded to t = 1..3.5; "Pages" > "Nouvelle" > "Recopier page" with
  // "Nouveau nombre" moved by its arrows: the copy has the rows asked from
  // t = 0 to the data's end at equal steps, x on the line and y on the parabola, the
  // model's range over the same stretch of t, and the model fitted there at
  // once (a = 2, b = 1) without a warning.
  void copieAutreNombreDePoints_data() {
    QTest::addColumn<int>("rangees");
    QTest::addColumn<int>("fleches");  // > 0 up, < 0 down
    QTest::addColumn<int>("nouveau");
    QTest::newRow("10 vers 16") << 10 << 1 << 16;
    QTest::newRow("10 vers 32") << 10 << 2 << 32;
    QTest::newRow("40 vers 32") << 40 << -1 << 32;
    QTest::newRow("40 vers 16") << 40 << -2 << 16;
  }
  void copieAutreNombreDePoints() {
    QFETCH(int, rangees);
    QFETCH(int, fleches);
    QFETCH(int, nouveau);
    QList<QList<double>> lignes;
    for (int k = 0; k < rangees; ++k) lignes.push_back({0.5 * k, 2 * 0.5 * k + 1, 0.25 * k * k});
    ouvre("copie.kw3", texteDocument({"t", "x", "y"}, {"s", "m", "m"}, {}, {lignes}));
    ajuste(QStringLiteral("x=a*t+b"));
    bornes(1, 0.9, 0.0, 3.6, 12.0);
    Tpage& p1 = *pages[1];
    QCOMPARE(p1.Debut[1], 2);
    QCOMPARE(p1.Fin[1], 7);
    QTRY_VERIFY(p1.ModeleCalcule);
    erreurs_.clear();
    TreponseDialogue<TPageCopyDlg> copie([fleches](TPageCopyDlg* d) {
      for (int k = 0; k < std::abs(fleches); ++k)
        (fleches > 0 ? d->OptionsGB->NmesSpinHaut : d->OptionsGB->NmesSpinBas)->click();
      d->accept();
    });
    fenetre_->action("PageCopyItem")->trigger();
    QCOMPARE(copie.vus, 1);
    QCOMPARE(NbrePages, 2);
    Tpage& p2 = *pages[2];
    QCOMPARE(p2.nmes(), nouveau);
    const int it = IndexNom("t"), ix = IndexNom("x"), iy = IndexNom("y");
    const double fin = 0.5 * (rangees - 1);
    for (int m = 0; m < nouveau; ++m) {
      const double t = fin * m / (nouveau - 1);
      QVERIFY2(std::fabs(p2.ValeurVar[it][m] - t) < 1e-12, qPrintable(QString("t[%1]=%2").arg(m).arg(p2.ValeurVar[it][m])));
      QVERIFY2(std::fabs(p2.ValeurVar[ix][m] - (2 * t + 1)) < 1e-12, qPrintable(QString("x[%1]=%2").arg(m).arg(p2.ValeurVar[ix][m])));
      QVERIFY2(std::fabs(p2.ValeurVar[iy][m] - t * t) < 0.01 * fin * fin, qPrintable(QString("y[%1]=%2").arg(m).arg(p2.ValeurVar[iy][m])));
    }
    // The range: the rows of t within 1..3.5.
    QVERIFY(p2.ValeurVar[it][p2.Debut[1]] >= 1 - 1e-12 && p2.ValeurVar[it][p2.Debut[1] - 1] < 1);
    QVERIFY(p2.ValeurVar[it][p2.Fin[1]] <= 3.5 + 1e-12 && p2.ValeurVar[it][p2.Fin[1] + 1] > 3.5);
    QTRY_VERIFY(p2.ModeleCalcule && p2.ParamAjustes);
    QVERIFY2(std::fabs(parametre(p2, "a") - 2) < 1e-9, qPrintable(QString::number(parametre(p2, "a"))));
    QVERIFY2(std::fabs(parametre(p2, "b") - 1) < 1e-9, qPrintable(QString::number(parametre(p2, "b"))));
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
  }

  // The program's own "Pendule" lesson: two lengths, each page fitted to
  // angle=A*cos(2*pi*t/T+phi) (T = 1.42 s and 2.01 s); "Recopier page" of
  // page 1 (not the last one): the copy, the same measurements, is fitted
  // at once to page 1's values, without a warning, whichever page the copy
  // comes after.
  void copieDUnePageAjusteeCommeElle() {
    QFile lecon(QString(KORVANEL_SOURCES) + "/doc/Exemples/Pendule.kw3");
    QVERIFY(lecon.open(QIODevice::ReadOnly));
    ouvre("pendule.kw3", lecon.readAll());
    QCOMPARE(NbrePages, 2);
    QTRY_VERIFY(pages[1]->ModeleCalcule && pages[2]->ModeleCalcule);
    QVERIFY2(std::fabs(parametre(*pages[1], "T") - parametre(*pages[2], "T")) > 0.2,
             qPrintable(QString("T : %1 et %2").arg(parametre(*pages[1], "T")).arg(parametre(*pages[2], "T"))));
    QCOMPARE(pageCourante, 1);
    erreurs_.clear();
    TreponseDialogue<TPageCopyDlg> copie([](TPageCopyDlg* d) {
      d->PageSE->setValue(1);
      d->accept();
    });
    fenetre_->action("PageCopyItem")->trigger();
    QCOMPARE(copie.vus, 1);
    QCOMPARE(NbrePages, 3);
    QTRY_VERIFY(pages[3]->ModeleCalcule || !erreurs_.isEmpty());
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
    for (const char* p : {"A", "T", "phi"})
      QVERIFY2(std::fabs(parametre(*pages[3], p) - parametre(*pages[1], p)) <=
                   1e-6 * std::max(1.0, std::fabs(parametre(*pages[1], p))),
               qPrintable(QString("%1 : copie %2, page 1 %3").arg(p).arg(parametre(*pages[3], p), 0, 'g', 12)
                              .arg(parametre(*pages[1], p), 0, 'g', 12)));
  }

  // Two lines fitted on their ranges print their crossing; a parameter
  // then changed by hand draws a line that is no longer the data's: the
  // panel prints no crossing until the lines are fitted again, and then the
  // crossing of the lines drawn.
  void croisementDesSeulesDroitesAjustees() {
    ouvre("dosage.kw3", conductimetrie());
    ajuste(QString::fromUtf8("σ=a*V+b\nσ=c*V+d"));
    bornes(1, -0.5, 1.0, 9.5, 4.5);
    bornes(2, 10.5, 1.0, 20.5, 6.5);
    Tpage& p = *pages[1];
    QTRY_VERIFY(p.ModeleCalcule);
    // The crossing printed is that of the lines drawn (their parameters).
    const auto croisementDesParametres = [&p] {
      return (parametre(p, "d") - parametre(p, "b")) / (parametre(p, "a") - parametre(p, "c"));
    };
    QTRY_VERIFY(resultats().contains("Intersection 1-2"));
    QVERIFY(std::fabs(p.X_inter[2] - croisementDesParametres()) < 1e-9);
    int k = 0;
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
      if (parametres[rangParam(ParamNormal)][i]->nom == "a") k = i;
    QVERIFY(k > 0);
    graphe()->coeur().traceAuto = true;
    graphe()->coeur().ModifParam(k, 1.2);
    QTRY_VERIFY(std::fabs(parametre(p, "a") / -0.25 - 1.2) < 0.01);
    QTRY_VERIFY2(!resultats().contains("Intersection"), qPrintable(resultats()));
    graphe()->AjusteBtnClick();
    QTRY_VERIFY(p.ParamAjustes && resultats().contains("Intersection 1-2"));
    QVERIFY(std::fabs(p.X_inter[2] - croisementDesParametres()) < 1e-9);
  }

  // A fit interval drawn with the "Bornes" tool on each page, then a
  // template chosen with "Modèles" (its menu or "Autres"), then "Ajuster":
  // every page keeps the interval drawn, and the template fits there, on
  // the shown page and on the next one shown. y lies on a line only inside
  // the intervals (y = 2t on page 1, 3t on page 2; a parabola elsewhere).
  // Drawn under a typed model, or before any model ("Bornes et nouveau
  // modèle" with its dialog closed).
  void gabaritGardeLIntervalleTrace_data() {
    QTest::addColumn<bool>("modeleTape");
    QTest::addColumn<int>("genre");
    QTest::addColumn<bool>("autres");
    for (const bool tape : {true, false})
      for (const int genre : {static_cast<int>(mgAffine), static_cast<int>(mgLineaire)})
        for (const bool autres : {false, true})
          QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                       .arg(tape ? "modèle tapé" : "sans modèle")
                                       .arg(genre == mgAffine ? "affine" : "linéaire")
                                       .arg(autres ? "Autres" : "menu")))
              << tape << genre << autres;
  }
  void gabaritGardeLIntervalleTrace() {
    QFETCH(bool, modeleTape);
    QFETCH(int, genre);
    QFETCH(bool, autres);
    const int intervalles[3][2] = {{0, 0}, {8, 18}, {12, 25}};
    QList<QList<QList<double>>> parPage;
    for (int p = 1; p <= 2; ++p) {
      QList<QList<double>> lignes;
      for (int k = 0; k < 30; ++k) {
        const double t = k;
        const bool dedans = k >= intervalles[p][0] && k <= intervalles[p][1];
        lignes.push_back({t, dedans ? (p + 1) * t : 0.3 * (t - 15) * (t - 15) + 40 * p});
      }
      parPage.push_back(lignes);
    }
    ouvre("intervalles.kw3", texteDocument({"t", "y"}, {"s", "m"}, {}, parPage));
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    if (modeleTape) ajuste(QStringLiteral("y=c*t^2+d"));
    for (int p = 1; p <= 2; ++p) {
      VaPage(*fenetre_, p);
      QCOMPARE(pageCourante, p);
      f->vue(1).repaint();
      // Around the interval's points, inside the plot.
      const double ta = intervalles[p][0] - 0.5, tb = intervalles[p][1] + 0.5;
      const double ya = (p + 1) * intervalles[p][0] - 1, yb = (p + 1) * intervalles[p][1] + 1;
      if (modeleTape) {
        bornes(1, ta, ya, tb, yb);
      } else {
        TreponseDialogue<TChoixModeleDlg> ferme([](TChoixModeleDlg* d) { d->reject(); });
        bornes(1, ta, ya, tb, yb);
      }
      QCOMPARE(pages[p]->Debut[1], intervalles[p][0]);
      QCOMPARE(pages[p]->Fin[1], intervalles[p][1]);
    }
    VaPage(*fenetre_, 1);
    erreurs_.clear();
    const auto g = static_cast<TgenreModeleGr>(genre);
    if (autres) {
      TreponseDialogue<TChoixModeleDlg> choix([g](TChoixModeleDlg* d) {
        const auto b = d->boutons.find(g);
        if (b == d->boutons.end()) return;
        b->second->click();
        d->NouveauBtn->click();
      });
      QAction* a = f->findChild<QAction*>(QStringLiteral("ModeleGrAutres"));
      QVERIFY(a);
      a->trigger();
      QCOMPARE(choix.vus, 1);
    } else {
      auto* bouton = f->findChild<QToolButton*>(QStringLiteral("ModeleGrBtn"));
      QVERIFY(bouton);
      bool vu = false;
      plusTardMenu([g, &vu](QMenu* m) {
        for (QAction* a : m->actions())
          if (a->objectName() == QStringLiteral("ModeleGr%1").arg(static_cast<int>(g))) {
            vu = true;
            m->close();
            a->trigger();
            return;
          }
        m->close();
      });
      bouton->click();
      QVERIFY(vu);
    }
    QCOMPARE(NbreModele, 1);
    const int iT = IndexNom("t"), iY = IndexNom("y");
    for (int p = 1; p <= 2; ++p) {
      VaPage(*fenetre_, p);
      f->AjusteBtnClick();
      Tpage& page = *pages[p];
      QTRY_VERIFY(page.ModeleCalcule);
      QCOMPARE(page.Debut[1], intervalles[p][0]);
      QCOMPARE(page.Fin[1], intervalles[p][1]);
      // The line fitted on the interval alone: slope p + 1, through 0.
      const auto [a, b] = droite(page, iT, iY, page.Debut[1], page.Fin[1]);
      QVERIFY2(std::fabs(a - (p + 1)) < 1e-9 && std::fabs(b) < 1e-9, "données");
      QVERIFY2(std::fabs(parametre(page, "a") - (p + 1)) < 1e-9,
               qPrintable(QString("page %1 : a=%2").arg(p).arg(parametre(page, "a"))));
      if (g == mgAffine)
        QVERIFY2(std::fabs(parametre(page, "b")) < 1e-9, qPrintable(QString("page %1 : b=%2").arg(p).arg(parametre(page, "b"))));
    }
    // Back to the first page: its interval is still the one drawn.
    VaPage(*fenetre_, 1);
    QCOMPARE(pages[1]->Debut[1], intervalles[1][0]);
    QCOMPARE(pages[1]->Fin[1], intervalles[1][1]);
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
  }

  // "Modèles" > "Linéaire" on x = 2t + 1: the first estimate is the
  // least-squares slope through the origin, Σtx/Σt², and no warning
  // follows the menu choice.
  void lineaireDepartMoindresCarres() {
    QList<QList<double>> lignes;
    for (int k = 0; k < 10; ++k) lignes.push_back({0.1 * k, 2 * 0.1 * k + 1 + (k % 2 ? 0.01 : -0.01)});
    ouvre("droite.kw3", texteDocument({"t", "x"}, {"s", "m"}, {}, {lignes}));
    QAction* lineaire = graphe()->findChild<QAction*>(QStringLiteral("ModeleGr%1").arg(static_cast<int>(mgLineaire)));
    QVERIFY(lineaire);
    lineaire->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(graphe()->panneau().memoModele()->toPlainText(), QStringLiteral("x=a*t"));
    double stx = 0, stt = 0;
    for (const auto& l : lignes) {
      stx += l[0] * l[1];
      stt += l[0] * l[0];
    }
    QVERIFY2(std::fabs(parametre(*pages[1], "a") - stx / stt) < 1e-9, qPrintable(QString::number(parametre(*pages[1], "a"))));
    QVERIFY2(erreurs_.isEmpty(), qPrintable(erreurs_.join('|')));
  }

  // A fit that fails after one that worked: while its message is up the
  // results box holds nothing of the last fit, the message names what
  // failed (never a colon with nothing after it), and the page stays not
  // computed with an empty box.
  void echecSansResultats_data() {
    QTest::addColumn<QString>("modele");
    QTest::newRow("valeurs infinies") << QString::fromUtf8("σ=a*exp(100*V)+b");
    QTest::newRow("carrés des écarts infinis") << QString::fromUtf8("σ=1e300*a*V+b");
    QTest::newRow("hors du domaine") << QString::fromUtf8("σ=a*ln(V-b)+c");
    QTest::newRow("racine d'un négatif") << QString::fromUtf8("σ=a*sqrt(b-V)");
  }
  void echecSansResultats() {
    QFETCH(QString, modele);
    ouvre("dosage.kw3", conductimetrie());
    ajuste(QString::fromUtf8("σ=a*V+b"));
    QTRY_VERIFY(!resultats().isEmpty());
    QStringList montres;
    hooks().afficheErreur = [this, &montres](const std::string& m, int) {
      erreurs_ << QString::fromStdString(m);
      montres << resultats();
    };
    TFgrapheVariab* f = graphe();
    f->panneau().memoModele()->setPlainText(modele);
    f->AjusteBtnClick();
    QTRY_VERIFY(!erreurs_.isEmpty());
    QTRY_VERIFY(!f->coeur().modelisation.AjustementEnCours());
    QVERIFY(!pages[1]->ModeleCalcule);
    for (int i = 0; i < erreurs_.size(); ++i) {
      const QString& e = erreurs_[i];
      QVERIFY2(montres[i].isEmpty(), qPrintable(e + "\navec : " + montres[i]));
      const qsizetype deux = e.lastIndexOf(':');
      QVERIFY2(deux < 0 || !e.mid(deux + 1).trimmed().isEmpty(), qPrintable(e));
    }
    QVERIFY2(resultats().isEmpty(), qPrintable(resultats()));
  }

  // Second-order kinetics: CA drawn against t, invA = 1/CA in the sheet;
  // the model invA=k*t+b typed in the panel and fitted asks
  // "Modification du graphe selon modèle ?"; yes draws invA and the
  // model's line.
  void cinetiqueGrapheSelonModele() {
    QList<QList<double>> lignes;
    for (int k = 0; k < 12; ++k) {
      const double t = 60.0 * k;
      lignes.push_back({t, 1 / (20 + 0.05 * t) * (1 + (k % 2 ? 0.002 : -0.002))});
    }
    ouvre("cinetique.kw3", texteDocument({"t", "CA"}, {"s", "mol/L"}, {"invA=1/CA"}, {lignes}));
    TgrapheKor& g = graphe()->coeur().G(1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("CA"));
    QStringList questions;
    hooks().confirmation = [&questions](const std::string& m, int) {
      questions << QString::fromStdString(m);
      return true;
    };
    ajuste(QStringLiteral("invA=k*t+b"));
    QCOMPARE(questions, QStringList{QString::fromUtf8(messageModificationGraphe)});
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QStringLiteral("t"));
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("invA"));
    QTRY_COMPARE(courbesModele(), 1);
    QVERIFY(std::fabs(parametre(*pages[1], "k") / 0.05 - 1) < 0.01);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestModelisationGraphe t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_modelisationgraphe.moc"
