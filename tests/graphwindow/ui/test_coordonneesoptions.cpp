// The option sheets of the coordinates dialog offscreen on a trajectory
// x(t), y(t): the details button, "Vitesse" making its quantities in the
// sheet and drawn after OK, the grey levels and their contrast, the
// indicator applied at once (kept after Cancel), point colouring refused
// for an unknown name, and the pages' identification group.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/indicateur.h"
#include "editing/moteur.h"
#include "graph/axesgraphe.h"
#include "graph/reglagestrace.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/ui/boitesgraphe.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/coordonneesdlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/sauvemodele.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"

namespace {

template <class D>
void surDialogue(std::function<void(D&)> f) {
  plusTard<D>([f](D* d) {
    f(*d);
    if (d->isVisible()) d->reject();
  });
}

template <class W>
W* enfant(QWidget& d, const char* nom) {
  return d.findChild<W*>(QString::fromUtf8(nom));
}

}  // namespace

class TestCoordonneesOptions : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

private slots:
  void init() {
    DemarreCoeur();
    separateurDecimal = ',';
    PageDeColonnes({"t", "x", "y"}, {"s", "m", "m"},
                   {Colonne(20, [](int k) { return 0.1 * k; }), Colonne(20, [](int k) { return 2.0 * k; }),
                    Colonne(20, [](int k) { return 0.5 * k * k; })});
    QVERIFY(OuvreFenetre(f_));
    TCoordonnee& c = f_->coeur().G(1).coordonnee[1];
    c.nomX = "x";
    c.nomY = "y";
    f_->coeur().G(1).coordonnee[2].nomY.clear();
    OptionsXY = false;
  }
  void cleanup() {
    f_.reset();
    RazCoeur();
  }

  // Details up: no sheets; down: the sheets and "Moins d'options". Ticking
  // "Vitesse" writes vx, vy and v in the sheet; OK draws the vectors.
  void vitesseCreeeEtTracee() {
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      vu = true;
      auto* detail = enfant<QPushButton>(d, "DetailBtn");
      auto* feuilles = enfant<QTabWidget>(d, "OptionsPC");
      QVERIFY(detail && feuilles);
      QCOMPARE(detail->text(), QStringLiteral("Plus d'options"));
      QVERIFY(feuilles->isHidden());
      detail->click();
      QCOMPARE(detail->text(), QStringLiteral("Moins d'options"));
      QVERIFY(!feuilles->isHidden());
      QCOMPARE(feuilles->tabText(0), QStringLiteral("Mécanique"));
      QCOMPARE(feuilles->currentIndex(), 0);
      auto* vitesse = enfant<QCheckBox>(d, "VitesseCB");
      QVERIFY(vitesse->isEnabled());
      QVERIFY(enfant<QLabel>(d, "CoordIncorrectesLabel")->isHidden());
      vitesse->click();
      QVERIFY(vitesse->isChecked());
      QCOMPARE(MemoFeuille(), (std::vector<std::string>{"vx=Diff(x,t)", "vy=Diff(y,t)", "v=sqrt(vx^2+vy^2)"}));
      enfant<QPushButton>(d, "OKBtn")->click();
    });
    f_->CoordonneesItemClick();
    QVERIFY(vu);
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.coordonnee[1].Trace.test(trVitesse));
    QVERIFY(OptionsXY);
    QVERIFY(IndexNom("vy") != GrandeurInconnue);
  }

  // x=f(t) and y=f(t) share one axis; "Unité graphe imposée" gives mm to
  // x, then cm to y: the axis has one scale, the first's, and both titles
  // name its unit.
  void deuxUnitesImposeesSurUnAxe() {
    TgrapheKor& g = f_->coeur().G(1);
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "x";
    g.coordonnee[2].nomX = "t";
    g.coordonnee[2].nomY = "y";
    g.NbreOrdonnee = 2;
    g.modif.set(gmXY);
    f_->vue(1).repaint();
    QCOMPARE(g.courbes.size(), std::size_t(2));
    QCOMPARE(g.courbes[0]->iMondeC, g.courbes[1]->iMondeC);
    int unitesVues = 0;
    TreponseDialogue<QDialog> unite([&unitesVues](QDialog* q) {
      auto* d = dynamic_cast<TunitGrapheDlg*>(q);
      if (!d) return;
      ++unitesVues;
      d->UniteYCB->setChecked(true);
      d->EditUniteY->setText(d->coeur.varY && d->coeur.varY->nom == "x" ? QStringLiteral("mm") : QStringLiteral("cm"));
      d->accept();
    });
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      auto* onglets = enfant<QTabBar>(d, "TabControl");
      QVERIFY(onglets && onglets->count() >= 2);
      for (int i : {0, 1}) {
        onglets->setCurrentIndex(i);
        enfant<QPushButton>(d, "UniteGrapheBtn")->click();
      }
      vu = true;
      enfant<QPushButton>(d, "OKBtn")->click();
    });
    f_->CoordonneesItemClick();
    QVERIFY(vu);
    QCOMPARE(unitesVues, 2);
    Tgrandeur* x = grandeurs[static_cast<std::size_t>(IndexNom("x"))];
    Tgrandeur* y = grandeurs[static_cast<std::size_t>(IndexNom("y"))];
    QVERIFY(x->UniteGrapheImposee && y->UniteGrapheImposee);
    QCOMPARE(y->UniteGraphe, std::string("cm"));
    f_->vue(1).repaint();
    const TindiceMonde m = g.courbes[0]->iMondeC;
    const Tmonde& w = g.mondeDe(m);
    QCOMPARE(w.Fexposant, 1e-3);  // graduated in millimetres
    QCOMPARE(TexteTitreAxe(g, x, m).unite, std::string("/mm"));
    QCOMPARE(TexteTitreAxe(g, y, m).unite, std::string("/mm"));
  }

  // "axe Y inversé" ticked with "Zéros Y identiques": the axis turns over,
  // and the status bar has nothing to tell.
  void inverseGardeAvecZeroCommun() {
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      auto* zero = enfant<QCheckBox>(d, "MemeZeroCB");
      auto* inverse = enfant<QCheckBox>(d, "axeYinverseCB");
      QVERIFY(zero && inverse);
      if (!zero->isChecked()) zero->click();
      inverse->click();
      QVERIFY(zero->isChecked() && inverse->isChecked());
      enfant<QPushButton>(d, "OKBtn")->click();
    });
    f_->CoordonneesItemClick();
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.monde[1].axeInverse);
    auto* etat = f_->findChild<QLabel*>(QStringLiteral("HeaderXY0"));
    QVERIFY(etat);
    QVERIFY2(!etat->text().contains(QStringLiteral("inversé")), qPrintable(etat->text()));
    // Without the common zero the axis turns over, and the word goes.
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      auto* zero = enfant<QCheckBox>(d, "MemeZeroCB");
      auto* inverse = enfant<QCheckBox>(d, "axeYinverseCB");
      if (zero->isChecked()) zero->click();
      if (!inverse->isChecked()) inverse->click();
      enfant<QPushButton>(d, "OKBtn")->click();
    });
    f_->CoordonneesItemClick();
    QVERIFY(g.monde[1].axeInverse);
    QVERIFY(etat->text().isEmpty());
  }

  // Three curves that differ in what their tab shows (world, graduation,
  // points): whatever curve tab and option sheet is chosen, every button
  // shown stays where it stood on the first tab, so that a click where a
  // button stood lands on that very button.
  void boutonsFixesSelonLOnglet() {
    TgrapheKor& g = f_->coeur().G(1);
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "x";
    g.coordonnee[1].Trace = TsetTrace{}.set(trPoint);
    g.coordonnee[2].nomX = "t";
    g.coordonnee[2].nomY = "y";
    g.coordonnee[2].iMondeC = 2;
    g.coordonnee[2].Trace = TsetTrace{}.set(trLigne);
    g.coordonnee[3].nomX = "t";
    g.coordonnee[3].nomY = "y";
    g.coordonnee[3].iMondeC = 3;
    g.coordonnee[3].Trace = TsetTrace{}.set(trLigne).set(trPoint);
    g.monde[2].Graduation = gdB;
    g.monde[3].Graduation = gLog;
    g.NbreOrdonnee = 3;
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      auto* onglets = enfant<QTabBar>(d, "TabControl");
      auto* feuilles = enfant<QTabWidget>(d, "OptionsPC");
      QVERIFY(onglets && feuilles && onglets->count() == 3);
      auto releve = [&d] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        std::map<QAbstractButton*, QRect> places;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
          if (b->isVisibleTo(&d) && !qobject_cast<QTabBar*>(b->parentWidget()))
            places[b] = QRect(b->mapTo(&d, QPoint(0, 0)), b->size());
        return places;
      };
      const auto premier = releve();
      QVERIFY(premier.size() > 10);
      for (int s = 0; s < feuilles->count(); ++s) {
        if (!feuilles->isTabEnabled(s)) continue;
        for (int o = 0; o < onglets->count(); ++o) {
          onglets->setCurrentIndex(o);
          feuilles->setCurrentIndex(s);
          const auto places = releve();
          for (const auto& [b, r] : premier) {
            const auto it = places.find(b);
            const QString ou = QStringLiteral("%1, onglet %2, feuille %3").arg(b->objectName()).arg(o).arg(s);
            if (it == places.end()) {
              // Hidden here: no other button took its place (a sheet's
              // page shows its own controls where the other pages do).
              if (feuilles->isAncestorOf(b)) continue;
              for (QWidget* w = d.childAt(r.center()); w && w != &d; w = w->parentWidget())
                QVERIFY2(!qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w->parentWidget()), qPrintable(ou));
              continue;
            }
            QVERIFY2(it->second == r, qPrintable(ou));
            QWidget* sous = d.childAt(r.center());
            QVERIFY2(sous == b || b->isAncestorOf(sous), qPrintable(ou));
          }
        }
      }
      vu = true;
    });
    f_->CoordonneesItemClick();
    QVERIFY(vu);
  }

  // An axis asked reversed while an option that keeps the axes as they are
  // ("Zéros Y identiques", "Axes orthonormés") is ticked, in either order:
  // at OK the axis is reversed, or the dialog said, while both were ticked,
  // which option keeps it from turning over.
  void inverseGardeOuExplique() {
    TgrapheKor& g = f_->coeur().G(1);
    for (const char* option : {"MemeZeroCB", "OrthonormeCB"})
      for (const char* axe : {"axeXinverseCB", "axeYinverseCB"})
        for (const bool optionDAbord : {true, false}) {
          QString libelle;
          QStringList avis;
          surDialogue<TFcoordonneesPhys>([&](TFcoordonneesPhys& d) {
            auto* detail = enfant<QPushButton>(d, "DetailBtn");
            if (!detail->isChecked()) detail->click();
            enfant<QTabWidget>(d, "OptionsPC")->setCurrentIndex(feuilleAstronomie);
            for (const char* nom : {"MemeZeroCB", "OrthonormeCB", "axeXinverseCB", "axeYinverseCB"})
              if (enfant<QCheckBox>(d, nom)->isChecked()) enfant<QCheckBox>(d, nom)->click();
            auto* o = enfant<QCheckBox>(d, option);
            auto* inverse = enfant<QCheckBox>(d, axe);
            QVERIFY(o->isVisible() && o->isEnabled() && inverse->isVisible());
            libelle = o->text();
            for (QCheckBox* b : optionDAbord ? std::array{o, inverse} : std::array{inverse, o}) b->click();
            QVERIFY(o->isChecked() && inverse->isChecked());
            for (QLabel* l : d.findChildren<QLabel*>())
              if (l->isVisible()) avis << l->text();
            enfant<QPushButton>(d, "OKBtn")->click();
          });
          f_->CoordonneesItemClick();
          const QString cas = QStringLiteral("%1, %2, %3").arg(option, axe).arg(optionDAbord);
          QVERIFY2(!libelle.isEmpty(), qPrintable(cas));
          const bool inverse = g.monde[std::string_view(axe) == "axeXinverseCB" ? 0 : 1].axeInverse;
          QVERIFY2(inverse || !avis.filter(libelle).isEmpty(), qPrintable(cas + " : " + avis.join(" | ")));
        }
  }

  // The colour box is the graph dialogs' own (same names, values and
  // swatches); the pen-style box shows the five styles as lines, no text.
  void boitesCouleurEtTrait() {
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      vu = true;
      auto* couleur = enfant<QComboBox>(d, "CouleurCombo");
      auto* ligne = enfant<QComboBox>(d, "LigneCombo");
      QVERIFY(couleur && ligne);
      std::unique_ptr<QComboBox> modele(CreeBoiteCouleur(nullptr, QStringLiteral("Modele")));
      QVERIFY(couleur->count() >= modele->count());
      for (int i = 0; i < modele->count(); ++i) {
        QCOMPARE(couleur->itemText(i), modele->itemText(i));
        QCOMPARE(couleur->itemData(i), modele->itemData(i));
        QCOMPARE(couleur->itemIcon(i).pixmap(14, 14).toImage(), modele->itemIcon(i).pixmap(14, 14).toImage());
      }
      QCOMPARE(ligne->count(), 5);
      for (int s = 0; s < 5; ++s) {
        QVERIFY(ligne->itemText(s).isEmpty());
        QCOMPARE(ligne->itemIcon(s).pixmap(48, 12).toImage(), IconeTrait(s, 48).pixmap(48, 12).toImage());
      }
      const QImage plein = ligne->itemIcon(0).pixmap(48, 12).toImage();
      QCOMPARE(plein.pixelColor(45, 6), QColor(Qt::black));
      QCOMPARE(plein.pixelColor(47, 6), QColor(Qt::white));
    });
    f_->CoordonneesItemClick();
    QVERIFY(vu);
  }

  // The marker box's hint names what the marker chosen draws: the
  // uncertainty ellipse while "Incertitude" is chosen, the point's marker
  // once another one is.
  void bulleDuMotif() {
    const bool incert = TraceIncertitude;
    bool vu = false;
    surDialogue<TFcoordonneesPhys>([&vu](TFcoordonneesPhys& d) {
      vu = true;
      auto* point = enfant<QCheckBox>(d, "PointCB");
      QVERIFY(point);
      if (!point->isChecked()) point->click();
      auto* motif = enfant<QComboBox>(d, "PointCombo");
      QVERIFY(motif && motif->isVisibleTo(&d));
      QCOMPARE(motif->toolTip(), QStringLiteral("Motif du point"));
      motif->setFocus();
      for (const auto& [cible, bulle] : {std::pair{mIncert, "Ellipse d'incertitude"}, {mCarre, "Motif du point"}}) {
        for (int n = 0; n < 20 && motif->currentIndex() != cible; ++n)
          QTest::keyClick(motif, motif->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(motif->toolTip(), QString::fromUtf8(bulle));
      }
    });
    f_->CoordonneesItemClick();
    QVERIFY(vu);
    FixeTraceIncertitude(incert);
  }

  // The grey levels and their contrast at OK; the step box with details.
  void niveauDeGris() {
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      auto* feuilles = enfant<QTabWidget>(d, "OptionsPC");
      feuilles->setCurrentIndex(feuilleOptique);
      auto* intensite = enfant<QCheckBox>(d, "IntensiteCB");
      QVERIFY(enfant<QWidget>(d, "ContrastePanel")->isHidden());
      intensite->click();
      QVERIFY(!enfant<QWidget>(d, "ContrastePanel")->isHidden());
      enfant<QSlider>(d, "NiveauGrisTB")->setValue(8);
      enfant<QPushButton>(d, "OKBtn")->click();
    });
    f_->CoordonneesItemClick();
    QVERIFY(f_->coeur().G(1).coordonnee[1].Trace.test(trIntensite));
    QCOMPARE(ExposantGris, std::exp(1.0));
    // Opened again: the optics sheet is shown, the bar at 8.
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      QCOMPARE(enfant<QTabWidget>(d, "OptionsPC")->currentIndex(), static_cast<int>(feuilleOptique));
      QCOMPARE(enfant<QSlider>(d, "NiveauGrisTB")->value(), 8);
      // The mechanics sheet chosen: the grey levels go (Cancel: not kept).
      enfant<QTabWidget>(d, "OptionsPC")->setCurrentIndex(feuilleMecanique);
      QVERIFY(!enfant<QCheckBox>(d, "IntensiteCB")->isChecked());
      d.reject();
    });
    f_->CoordonneesItemClick();
    QVERIFY(f_->coeur().G(1).coordonnee[1].Trace.test(trIntensite));
  }

  // The indicator goes to the graph and the page at once; Cancel keeps it.
  void indicateurImmediat() {
    listeIndicateurs.AjouteStandard();
    QVERIFY(listeIndicateurs.Count() > 2);
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      enfant<QTabWidget>(d, "OptionsPC")->setCurrentIndex(feuilleChimie);
      auto* combo = enfant<QComboBox>(d, "IndicateurCombo");
      QVERIFY(combo->count() == listeIndicateurs.Count());
      QVERIFY(combo->itemText(0).contains(QStringLiteral(" (")));
      enfant<QCheckBox>(d, "IndicateurCB")->click();
      QVERIFY(!combo->isHidden());
      combo->setCurrentIndex(2);
      emit combo->activated(2);
      auto* options = enfant<QListWidget>(d, "OptionsIndicateurLB");
      QCOMPARE(options->count(), 3);
      QCOMPARE(options->item(0)->text(), QStringLiteral("Zone de virage"));
      d.reject();
    });
    f_->CoordonneesItemClick();
    QCOMPARE(f_->coeur().G(1).indicateur, listeIndicateurs.Item(2));
    QCOMPARE(pages[1]->indicateurP, listeIndicateurs.Item(2));
  }

  // A point colouring that names no variable keeps the dialog open.
  void couleurPointRefusee() {
    surDialogue<TFcoordonneesPhys>([](TFcoordonneesPhys& d) {
      enfant<QPushButton>(d, "DetailBtn")->click();
      enfant<QTabWidget>(d, "OptionsPC")->setCurrentIndex(feuillePoint);
      auto* edit = enfant<QLineEdit>(d, "CouleurPointEdit");
      edit->setText(QStringLiteral("w"));
      emit edit->editingFinished();
      journalHooks().entrees.clear();
      enfant<QPushButton>(d, "OKBtn")->click();
      QVERIFY(d.isVisible());
      QVERIFY(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur))
                  .contains(QStringLiteral("Couleur des points")));
      edit->setText(QStringLiteral("t"));
      emit edit->editingFinished();
      enfant<QCheckBox>(d, "CouleurSigneCB")->click();
      QCOMPARE(enfant<QLabel>(d, "ExplicationCouleurLabel")->text(),
               QStringLiteral("expression (valeur 0..1)= teinte du point"));
      enfant<QPushButton>(d, "OKBtn")->click();
      QVERIFY(!d.isVisible());
    });
    f_->CoordonneesItemClick();
    const TCoordonnee& c = f_->coeur().G(1).coordonnee[1];
    QCOMPARE(QString::fromStdString(c.couleurPoint), QStringLiteral("t"));
    QCOMPARE(c.codeCouleur, tHue);
  }
};

QTEST_MAIN(TestCoordonneesOptions)
#include "test_coordonneesoptions.moc"
