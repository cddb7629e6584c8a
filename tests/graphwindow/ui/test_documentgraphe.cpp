// The variables graph window offscreen: a model typed in its panel, an
// annotation and the grid, saved in a text document and opened again as the
// shell does; the panel and the graph show them again.
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "docfiles/ecritkw3.h"
#include "docfiles/ouverture.h"
#include "document/modeles.h"
#include "editing/moteur.h"
#include "graph/annotations.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "modelling/optionsmodele.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

// A round trip through a kw3 file: one page is fitted, the graph is decorated, all is written, the
// panel is emptied by MajNouveau, then the file is read back and compared. The hook set in init
// hands every update code to relaie, which wraps it in a message for the window.
class TestDocumentGraphe : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  // The update codes reach the window, as the main window relays them.
  void relaie(int code, std::intptr_t argument) {
    // The hook is set before OuvreFenetre fills f_ and outlives the reset in cleanup, so a code
    // may come with no window.
    if (!f_) return;
    TWMKorMessage m;
    m.TypeMaJ = static_cast<std::uint64_t>(code);
    m.CodeMaj = argument;
    f_->WMKorMaj(m);
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    PageDeColonnes({"t", "y"}, {"s", "m"}, {Colonne(6, [](int k) { return k; }),
                                           Colonne(6, [](int k) { return 3.0 * k + 1 + (k % 2 ? 0.05 : -0.05); })});
    hooks().notifieMaj = [this](int code, std::intptr_t a) { relaie(code, a); };
    QVERIFY(OuvreFenetre(f_));
  }
  void cleanup() {
    // The window goes first, before the models and the core it works on.
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  void modeleEtReglagesApresReouverture() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const std::string nom = dossier.filePath(QStringLiteral("essai.kw3")).toStdString();
    // The panel must be open before F3: folded, that key would only unfold it, without fitting.
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule);
    TgrapheKor& g = f_->coeur().G(1);
    Tdessin* d = AjouteDessin(g);
    d->Texte = {"Mesures du 14"};
    g.OptionGraphe.set(OgQuadrillage);
    std::string erreur;
    QVERIFY2(EcritDocumentKw3(nom, erreur), erreur.c_str());

    relaie(MajNouveau, 0);
    // Empty here, so the text found after LitFichier comes from the file.
    QVERIFY(f_->panneau().memoModele()->toPlainText().isEmpty());
    QVERIFY(LitFichier(nom, false));
    QCoreApplication::processEvents();
    QCOMPARE(f_->panneau().memoModele()->toPlainText(), QStringLiteral("y=a*t+b"));
    QVERIFY(f_->panneauVisible());
    // An old drawing left beside the one read would give 2.
    QCOMPARE(static_cast<int>(g.Dessins.size()), 1);
    QCOMPARE(QString::fromStdString(g.Dessins[0]->Texte.at(0)), QStringLiteral("Mesures du 14"));
    QVERIFY(g.OptionGraphe.test(OgQuadrillage));
  }
};

QTEST_MAIN(TestDocumentGraphe)
#include "test_documentgraphe.moc"
