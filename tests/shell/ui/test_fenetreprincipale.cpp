// The main window offscreen: a document made by the test opened, saved,
// reopened, merged; menus following the state; the relay's order; the save
// question on close; Greek keys; an exception in a handler.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/instanceunique.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreenfant.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// A child window that records the codes it receives.
class Tenregistreur : public QWidget, public TrecepteurMaj {
public:
  Tenregistreur(QString n, std::vector<QString>* journal, bool donnees = false)
      : nom(std::move(n)), journal_(journal), donnees_(donnees) {}
  void WMKorMaj(const TWMKorMessage& m) override {
    journal_->push_back(nom + ":" + QString::number(m.TypeMaJ));
    if (leve) throw std::runtime_error("Erreur dans la fenêtre");
  }
  bool estFenetreDonnees() const override { return donnees_; }
  QString nom;
  bool leve = false;

private:
  std::vector<QString>* journal_;
  bool donnees_;
};

// Once a modal widget is up, hands it to the action.
void plusTard(std::function<void(QWidget*)> action) {
  QTimer::singleShot(50, [action] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    action(w);
  });
}

void clique(QWidget* boite, const QString& bouton) {
  auto* b = boite->findChild<QPushButton*>(bouton);
  QVERIFY(b);
  b->click();
}

}  // namespace

class TestFenetrePrincipale : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  std::unique_ptr<TFKorvanelMain> fenetre_;

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = chemin("Korvanel.ini").toStdString();
    FichierIniGeneral = chemin("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    NoteHooksParDefaut();
    InstalleHooksQt();
    QFile::remove(chemin("mesures.kw3"));
    QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3"));
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void hooksInstalles() { QCOMPARE(HooksManquants(), QString()); }

  void ouvreUnDocumentEtSuitLEtat() {
    QVERIFY(!fenetre_->action("FileSaveItem")->isEnabled());
    QVERIFY(fenetre_->action("FileOpenItem")->isEnabled());
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QCOMPARE(fenetre_->windowTitle(), "Korvanel Windows [" + chemin("mesures.kw3") + "]");
    QVERIFY(fenetre_->action("FileSaveItem")->isEnabled());
    QVERIFY(fenetre_->action("FileAddItem")->isEnabled());
    // Later commands stay disabled.
    QVERIFY(!fenetre_->action("FilePrintItem")->isEnabled());
    QVERIFY(!fenetre_->action("OptionsItem")->isEnabled());
    auto* mru = fenetre_->findChild<QAction*>("MRUitem0");
    QVERIFY(mru && mru->isVisible());
    QCOMPARE(mru->text(), QString("&1 mesures.kw3"));
    QCOMPARE(mru->statusTip(), chemin("mesures.kw3"));
  }

  void enregistreRouvreFusionne() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    const int pagesLues = NbrePages;
    QVERIFY(fenetre_->commandes().SauveSous(chemin("copie.kw3").toStdString(), 1));
    QCOMPARE(fenetre_->windowTitle(), "Korvanel Windows [" + chemin("copie.kw3") + "]");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    fenetre_->commandes().AjouteFichiers({chemin("copie.kw3").toStdString()});
    QCOMPARE(NbrePages, 2 * pagesLues);
    QVERIFY(ModifFichier);
    ModifFichier = false;
    fenetre_->commandes().ImporteTraitements(chemin("copie.kw3").toStdString());
    QCOMPARE(NbrePages, 2 * pagesLues);
  }

  void relaisDansLOrdre() {
    std::vector<QString> journal;
    auto* a = new Tenregistreur("A", &journal);
    auto* d = new Tenregistreur("D", &journal, true);
    auto* b = new Tenregistreur("B", &journal);
    fenetre_->AjouteEnfant(a);
    fenetre_->AjouteEnfant(d);
    fenetre_->AjouteEnfant(b);
    fenetre_->RelaisMaj(MajAjoutPage);
    fenetre_->RelaisMaj(MajPointCourant, 12);
    fenetre_->RelaisMaj(MajFichier);
    fenetre_->RelaisMaj(MajOptionsGraphe);
    const std::vector<QString> attendu = {"D:5", "A:5", "B:5", "D:14", "D:3"};
    QCOMPARE(journal, attendu);
    journal.clear();
    // Through the core's update hook, and posted.
    NotifieMaj(MajTri);
    TWMKorMessage m;
    m.TypeMaJ = MajGrandeur;
    QCoreApplication::postEvent(fenetre_.get(), new TevenementMaj(m));
    QCOMPARE(journal.size(), std::size_t{3});
    QCoreApplication::processEvents();
    const std::vector<QString> attendu2 = {"D:9", "A:9", "B:9", "D:1", "A:1", "B:1"};
    QCOMPARE(journal, attendu2);
  }

  void exceptionDansUnGestionnaire() {
    std::vector<QString> journal;
    auto* a = new Tenregistreur("A", &journal, true);
    a->leve = true;
    fenetre_->AjouteEnfant(a);
    QString message;
    plusTard([&message](QWidget* w) {
      auto* boite = qobject_cast<QMessageBox*>(w);
      QVERIFY(boite);
      message = boite->text();
      boite->accept();
    });
    TWMKorMessage m;
    m.TypeMaJ = MajValeur;
    QCoreApplication::postEvent(fenetre_.get(), new TevenementMaj(m));
    QTRY_COMPARE(message, QString("Erreur dans la fenêtre"));
    QVERIFY(fenetre_->isVisible());
  }

  void quitterOuiPuisAnnulerGardeLeDocument() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    nomFichierDocument.clear();
    ModifFichier = true;
    const int pagesLues = NbrePages;
    QString question;
    plusTard([&question](QWidget* w) {
      auto* boite = qobject_cast<QMessageBox*>(w);
      QVERIFY(boite);
      question = boite->text();
      plusTard([](QWidget* d) {
        QVERIFY(qobject_cast<QFileDialog*>(d));
        static_cast<QDialog*>(d)->reject();
      });
      clique(boite, "oui");
    });
    QVERIFY(!fenetre_->close());
    QCOMPARE(question, QString("Sauvegarde des données"));
    QCOMPARE(NbrePages, pagesLues);
    QVERIFY(ModifFichier);
  }

  void fermetureEcritLaListe() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QVERIFY(fenetre_->close());
    TiniMemoire ini;
    QVERIFY(ini.Charge(FichierIniUtilisateur));
    QCOMPARE(QString::fromStdString(ini.ReadString("Fichier", "MRU0", "")), chemin("mesures.kw3"));
    QVERIFY(ini.ValueExists("Fichier", "MRU5"));
    QVERIFY(!ini.ReadBool("Sauvegarde", "Arecuperer", true));
  }

  void serveurDeMacrosAvecLaFenetre() {
    const QString socket = chemin("Korvanel64");
    QVERIFY(fenetre_->DemarreServeurMacros(socket));
    QVERIFY(QFile::exists(socket));
    QLocalSocket client;
    client.connectToServer(socket);
    QVERIFY(client.waitForConnected(2000));
    const auto demande = [&client](const QByteArray& ligne) {
      client.write(ligne + "\n");
      client.flush();
      if (!QTest::qWaitFor([&] { return client.canReadLine(); }, 10000)) return QString("<rien>");
      return QString::fromUtf8(client.readLine()).trimmed();
    };
    QCOMPARE(demande("FILE|LOAD(" + chemin("mesures.kw3").toUtf8() + ")"), QString("OK"));
    QCOMPARE(fenetre_->windowTitle(), "Korvanel Windows [" + chemin("mesures.kw3") + "]");
    QCOMPARE(demande("FILE|SAVE"), QString("Fonction inconnue : FILE|SAVE"));
    QCOMPARE(demande("FILE|LOAD(" + chemin("absent.kw3").toUtf8() + ")"),
             QString("Le fichier n'existe pas : ") + chemin("absent.kw3"));
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
    // Stopped at close: the socket goes with the window.
    QVERIFY(fenetre_->close());
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QVERIFY(!QFile::exists(socket));
  }

  void optionsCacheesParOMoins() {
    struct Cas {
      std::vector<std::string> parametres;
      bool visible;
    };
    const Cas cas[] = {{{"/O-"}, false}, {{"/o"}, true}, {{"/O+"}, true}, {{}, true}, {{"/Ox"}, true}};
    for (const Cas& c : cas) {
      ParametresLigneCommande = c.parametres;
      TFKorvanelMain f;
      f.Demarre(c.parametres);
      QCOMPARE(f.action("OptionsItem")->isVisible(), c.visible);
    }
    ParametresLigneCommande.clear();
  }

  void recuperationApresUnArret() {
    const std::pair<bool, bool> cas[] = {{true, true}, {false, false}};
    for (const auto& [premiere, offerte] : cas) {
      TiniFichier(FichierIniUtilisateur).WriteBool("Sauvegarde", "Arecuperer", true);
      PremiereInstance = premiere;
      TFKorvanelMain f;
      f.Demarre({});
      auto* mru = f.findChild<QAction*>("MRUitem0");
      QCOMPARE(mru->isVisible() && mru->statusTip().toStdString() == nomFichierAutoSauvegarde, offerte);
    }
    PremiereInstance = true;
  }

  void repertoireTemporaireVerifieAlActivation() {
    RepertoireTemp = chemin("mesures.kw3").toStdString() + "/";  // not a folder
    QString question;
    int questions = 0;
    // No asks again at each activation: every box is answered.
    QTimer repond;
    connect(&repond, &QTimer::timeout, [&] {
      if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        question = boite->text();
        ++questions;
        clique(boite, "non");
      }
    });
    repond.start(20);
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(fenetre_.get(), &activation);
    QTRY_COMPARE(question, QString("Répertoire temporaire inaccessible. Le changer ?"));
    QApplication::sendEvent(fenetre_.get(), &activation);
    QTRY_VERIFY(questions >= 2);  // still to do after No
    repond.stop();
    RepertoireTemp = dossier_.path().toStdString() + "/";
  }

  void toucheDeFonctionAuxEnfants() {
    // A child that takes F2 for itself (ShortcutOverride accepted) gets it;
    // otherwise F2 is the main menu's "&Enregistrer".
    class Tenfant : public QLineEdit {
    public:
      int f2 = 0;
      bool garde = true;
    protected:
      bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && garde &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
          e->accept();
          return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) ++f2;
        return QLineEdit::event(e);
      }
    };
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    auto* enfant = new Tenfant;
    fenetre_->AjouteEnfant(enfant);
    QApplication::setActiveWindow(fenetre_.get());
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    enfant->setFocus();
    QSignalSpy enregistre(fenetre_->action("FileSaveItem"), &QAction::triggered);
    QTest::keyClick(enfant, Qt::Key_F2);
    QCOMPARE(enfant->f2, 1);
    QCOMPARE(enregistre.count(), 0);
    enfant->garde = false;
    QTest::keyClick(enfant, Qt::Key_F2);
    QCOMPARE(enregistre.count(), 1);
  }

  void lettresGrecques() {
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_W);
    QTest::keyClick(&edit, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.text(), QString("ωΩπx"));
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(fenetre_->KeypadReturn);
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(!fenetre_->KeypadReturn);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestFenetrePrincipale test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_fenetreprincipale.moc"
