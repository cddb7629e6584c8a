// Qt message boxes installed as the core's hooks, run offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"

namespace {

// Presses the button of that object name once a message box is up and
// `pret` holds; the box's shown state is handed to the check first. It looks
// every 10 ms: on a loaded machine the box may come up late, or, after its
// help button, be shown again some time later. After 20 s without such a box
// the test fails and whatever modal window is up is closed.
void presseQuand(const QString& bouton, std::function<bool()> pret,
                 std::function<void(QMessageBox*)> verifie = {}) {
  auto* minuterie = new QTimer;
  auto* delai = new QElapsedTimer;
  delai->start();
  QObject::connect(minuterie, &QTimer::timeout, [=] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QPushButton* b = boite && boite->isVisible() && (!pret || pret())
                         ? boite->findChild<QPushButton*>(bouton)
                         : nullptr;
    const bool perdu = !b && delai->elapsed() > 20000;
    if (!b && !perdu) return;
    minuterie->stop();
    minuterie->deleteLater();
    delete delai;
    if (perdu) {
      QTest::qFail("aucune boîte de message n'est venue", __FILE__, __LINE__);
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    if (verifie) verifie(boite);
    b->click();
  });
  minuterie->start(10);
}

void pressePlusTard(const QString& bouton, std::function<void(QMessageBox*)> verifie = {}) {
  presseQuand(bouton, {}, std::move(verifie));
}

// A help file written at fichier and chosen as the program's.
void ecritFichierAide(const QString& fichier) {
  QFile f(fichier);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("<html><body>Aide</body></html>");
  f.close();
  ChoisitFichierAide(fichier.toStdString());
  QVERIFY(AideDisponible());
}

QStringList textesBoutons(QMessageBox* boite) {
  QStringList l;
  for (QAbstractButton* b : boite->buttons()) l << b->text();
  l.sort();
  return l;
}

}  // namespace

class TestBoiteMessage : public QObject {
  Q_OBJECT

private slots:
  void init() {
    RazCoeur();
    InstalleHooksQt();
  }
  void cleanup() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    RazCoeur();
  }

  void boitesSansEtAvecAide() {
    // The help button shows only with a help file, for the error box only
    // with a context.
    struct Cas {
      const char* fichierAide;
      int contexte;
      QStringList erreur, confirmation;
    };
    const QStringList ok{QStringLiteral("OK")}, okAide{QStringLiteral("&Aide"), QStringLiteral("OK")};
    const QStringList ouiNon{QStringLiteral("&Non"), QStringLiteral("&Oui")};
    const QStringList ouiNonAide{QStringLiteral("&Aide"), QStringLiteral("&Non"), QStringLiteral("&Oui")};
    const Cas cas[] = {{"", 0, ok, ouiNon},
                       {"", 31, ok, ouiNon},
                       {"/opt/korvanel/Korvanel.html", 0, ok, ouiNonAide},
                       {"/opt/korvanel/Korvanel.html", 31, okAide, ouiNonAide}};
    for (const Cas& c : cas) {
      NomFichierAide = c.fichierAide;
      std::unique_ptr<QMessageBox> erreur(CreeBoiteErreur(QStringLiteral("Problème"), c.contexte));
      QCOMPARE(erreur->windowTitle(), QStringLiteral("Erreur"));
      QCOMPARE(erreur->icon(), QMessageBox::Critical);
      QCOMPARE(textesBoutons(erreur.get()), c.erreur);
      std::unique_ptr<QMessageBox> b(CreeBoiteConfirmation(QStringLiteral("Sûr ?")));
      QCOMPARE(b->windowTitle(), QStringLiteral("Confirmer"));
      QCOMPARE(b->icon(), QMessageBox::Question);
      QCOMPARE(textesBoutons(b.get()), c.confirmation);
    }
  }

  void confirmationOuiNon() {
    pressePlusTard(QStringLiteral("non"));
    QVERIFY(!Confirmation("Supprimer la page ?", 0));
    pressePlusTard(QStringLiteral("oui"), [](QMessageBox* boite) {
      QCOMPARE(boite->text(), QStringLiteral("Supprimer Δt ?"));
    });
    QVERIFY(ConfirmationFmt("Supprimer %s ?", std::string("Δt")));
  }

  void aideOuvreSonSujetEtLaisseLaBoiteOuverte() {
    NomFichierAide = "/opt/korvanel/Korvanel.html";
    std::vector<int> sujets;
    hooks().afficheAide = [&](int contexte) { sujets.push_back(contexte); };
    // Help first (its topic opens), then Yes on the box shown again.
    pressePlusTard(QStringLiteral("aide"));
    presseQuand(QStringLiteral("oui"), [&] { return sujets.size() == 1; });
    QVERIFY(Confirmation("Continuer ?", 12));
    QCOMPARE(sujets, std::vector<int>{12});
  }

  // "Aide" in a question box where no browser can show the help (none in
  // PATH, BROWSER unset): the user is told why and where the help file
  // lies, then the question comes back. The help file there, or gone since
  // the start.
  void aideSansNavigateurLeDit() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString bin = dossier.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QByteArray path = qgetenv("PATH");
    const auto remet = qScopeGuard([path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    const QString fichier = dossier.filePath("Korvanel.html");
    for (const bool present : {true, false}) {
      ecritFichierAide(fichier);
      if (QTest::currentTestFailed()) return;
      if (!present) QVERIFY(QFile::remove(fichier));
      QString vu;
      pressePlusTard(QStringLiteral("aide"));
      pressePlusTard(QStringLiteral("ok"), [&vu](QMessageBox* boite) { vu = boite->text(); });
      presseQuand(QStringLiteral("oui"), [&vu] { return !vu.isEmpty(); });
      QVERIFY(Confirmation("Continuer ?", 12));
      QVERIFY2(vu.contains(fichier), qPrintable(vu));
      QVERIFY2(vu.contains(present ? QStringLiteral("aucun navigateur") : QStringLiteral("introuvable")), qPrintable(vu));
    }
  }

  // xdg-open installed but failing (3: no browser; 1, 2, 4: its other
  // failures, and killed): "Aide" in a question box tells why and where the
  // help lies, as when xdg-open is missing, then the question comes back;
  // an xdg-open that opens the file (0) says nothing.
  void aideXdgOpenEnEchecLeDit_data() {
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("raison");
    QTest::newRow("3 sans navigateur") << "exit 3" << "code 3";
    QTest::newRow("1 syntaxe") << "exit 1" << "code 1";
    QTest::newRow("2 fichier absent") << "exit 2" << "code 2";
    QTest::newRow("4 échec de l'action") << "exit 4" << "code 4";
    QTest::newRow("tué") << "kill -9 $$" << "arrêté";
    QTest::newRow("0 ouvert") << "exit 0" << "";
  }
  void aideXdgOpenEnEchecLeDit() {
    QFETCH(QString, fin);
    QFETCH(QString, raison);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString bin = dossier.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString trace = dossier.filePath("appel");
    {
      QFile x(bin + "/xdg-open");
      QVERIFY(x.open(QIODevice::WriteOnly));
      x.write(("#!/bin/sh\necho \"$1\" > '" + trace + "'\n" + fin + "\n").toUtf8());
      x.close();
      QVERIFY(x.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    const auto remet = qScopeGuard([path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
    const QString fichier = dossier.filePath("Korvanel.html");
    ecritFichierAide(fichier);
    if (QTest::currentTestFailed()) return;
    QString vu;
    pressePlusTard(QStringLiteral("aide"));
    if (!raison.isEmpty()) pressePlusTard(QStringLiteral("ok"), [&vu](QMessageBox* boite) { vu = boite->text(); });
    // The question is answered once xdg-open has ended and said what it had to.
    presseQuand(QStringLiteral("oui"), [&] {
      return QFile::exists(trace) && OuverturesBureauEnCours() == 0 && (raison.isEmpty() || !vu.isEmpty());
    });
    QVERIFY(Confirmation("Continuer ?", 12));
    QFile t(trace);
    QVERIFY(t.open(QIODevice::ReadOnly));
    QVERIFY2(t.readAll().startsWith("file://"), "xdg-open reçoit l'adresse du fichier");
    QTRY_COMPARE_WITH_TIMEOUT(OuverturesBureauEnCours(), 0, 20000);
    QCoreApplication::processEvents();
    if (raison.isEmpty()) {
      QVERIFY2(vu.isEmpty(), qPrintable(vu));
      QVERIFY(!QApplication::activeModalWidget());
      return;
    }
    QVERIFY2(vu.contains(fichier), qPrintable(vu));
    QVERIFY2(vu.contains(QStringLiteral("aucun navigateur")), qPrintable(vu));
    QVERIFY2(vu.contains(raison), qPrintable(vu));
  }

  // The box tells its help and yes buttons by their roles, whatever their
  // object names.
  void reponsesParRoles() {
    NomFichierAide = "/opt/korvanel/Korvanel.html";
    std::vector<int> sujets;
    hooks().afficheAide = [&](int contexte) { sujets.push_back(contexte); };
    auto renomme = [](const char* nom) {
      return [nom](QMessageBox* boite) {
        for (QAbstractButton* b : boite->buttons())
          if (b->objectName() == QLatin1String(nom)) b->setObjectName(QStringLiteral("bouton"));
      };
    };
    pressePlusTard(QStringLiteral("aide"), renomme("aide"));
    presseQuand(QStringLiteral("oui"), [&] { return sujets.size() == 1; }, renomme("oui"));
    QVERIFY(Confirmation("Continuer ?", 12));
    QCOMPARE(sujets, std::vector<int>{12});
    pressePlusTard(QStringLiteral("non"), renomme("non"));
    QVERIFY(!Confirmation("Continuer ?", 12));
  }

  void curseurRestaureApresLaBoite() {
    {
      TCurseurAttente attente;
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      pressePlusTard(QStringLiteral("ok"), [](QMessageBox*) {
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
      });
      AfficheErreur("Erreur de lecture", 0);
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void pressePapier() {
    EcritPressePapier("x\ty\nΔt");
    QCOMPARE(QString::fromStdString(LitPressePapier()), QStringLiteral("x\ty\nΔt"));
  }

  void panneaux() {
    QLabel panneau;
    QFont f = panneau.font();
    f.setPixelSize(12);
    panneau.setFont(f);
    SetPanel(&panneau, QStringLiteral("Page 1"));
    QCOMPARE(panneau.text(), QStringLiteral(" Page 1 "));
    QCOMPARE(panneau.width(), 48);
    RazPanel(&panneau);
    QVERIFY(panneau.text().isEmpty());
    QCOMPARE(panneau.width(), 16);
  }

  void formatMemo() {
    TailleFonteMemo = 15;
    QTextEdit memo;
    memo.setHtml(QStringLiteral("<b>gras</b> <i>italique</i> <s>barré</s>"));
    QTextCursor c = memo.textCursor();
    c.setPosition(3);
    memo.setTextCursor(c);
    RazFormatRichEdit(&memo);
    QCOMPARE(memo.textCursor().position(), 3);
    QTextCursor tout(memo.document());
    for (int i = 1; i < memo.document()->characterCount() - 1; ++i) {
      tout.setPosition(i);
      QTextCharFormat fmt = tout.charFormat();
      QVERIFY(fmt.fontWeight() <= QFont::Normal);
      QVERIFY(!fmt.fontItalic());
      QVERIFY(!fmt.fontStrikeOut());
      QCOMPARE(fmt.fontPointSize(), 15.0);
    }
    QCOMPARE(memo.font().pointSize(), 15);
    RazOptions();
  }
};

QTEST_MAIN(TestBoiteMessage)
#include "test_boitemessage.moc"
