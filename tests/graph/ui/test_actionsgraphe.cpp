// The graph commands every graph window shares, driven from their actions:
// the save dialog and its extensions (".jpeg" and ".JPEG" write JPEG), the
// overwrite question, the clipboard read back, printing through the print
// dialog to a PDF file, a cancelled dialog and a job that cannot start.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/options.h"

class TestActionsGraphe : public QObject {
  Q_OBJECT

  TVecteur x_, y_;
  std::unique_ptr<TgrapheKor> g_;
  std::unique_ptr<QWidget> fenetre_;
  TactionsGraphe* actions_ = nullptr;
  std::vector<std::string> questions_;
  bool reponse_ = true;

  QByteArray contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private slots:
  void init() {
    RazHooks();
    RazOptions();
    RazReglagesGraphe();
    g_ = std::make_unique<TgrapheKor>();
    x_ = {0, 1, 2, 3, 4};
    y_ = {0, 1, 4, 9, 16};
    g_->AjouteCourbe(x_, y_, 1, 5, nullptr, nullptr, 1);
    ImageGraphe(*g_);  // drawn once, as on screen
    questions_.clear();
    reponse_ = true;
    hooks().confirmation = [this](const std::string& m, int) {
      questions_.push_back(m);
      return reponse_;
    };
    hooks().afficheErreur = [](const std::string& m, int a) {
      journalHooks().entrees.push_back({TJournalHooks::Genre::erreur, m, a, 0});
    };
    fenetre_ = std::make_unique<QWidget>();
    actions_ = new TactionsGraphe(*fenetre_, {[this] { return g_.get(); }, {}, [this] {
                                                return ImprimeAvecDialogue(fenetre_.get(), false,
                                                                           [this](QPrinter& pr, QPainter& p, int& y) {
                                                                             return VersImprimante(*g_, pr, p, 0.43, y,
                                                                                                   etatImpression.marge,
                                                                                                   false);
                                                                           });
                                              }});
  }
  void cleanup() {
    fenetre_.reset();
    g_.reset();
    RazHooks();
  }

  // The window's main set: its first not marked secondary, whatever the
  // sets are called; none for a window without sets.
  void principal() {
    QCOMPARE(TactionsGraphe::Principal(fenetre_.get()), actions_);
    QWidget autre;
    QCOMPARE(TactionsGraphe::Principal(&autre), nullptr);
    QCOMPARE(TactionsGraphe::Principal(nullptr), nullptr);
    auto* second = new TactionsGraphe(autre, {});
    auto* premier = new TactionsGraphe(autre, {});
    second->fixeSecondaire();
    second->setObjectName(QStringLiteral("ActionsGraphe"));
    premier->setObjectName(QStringLiteral("Autres"));
    QCOMPARE(TactionsGraphe::Principal(&autre), premier);
  }

  // The picture's format follows the typed extension, whatever its case.
  void enregistreSelonExtension_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("entete");
    QTest::newRow("jpeg") << "g.jpeg" << QByteArray("\xFF\xD8\xFF", 3);
    QTest::newRow("JPEG") << "G.JPEG" << QByteArray("\xFF\xD8\xFF", 3);
    QTest::newRow("jpg") << "g.jpg" << QByteArray("\xFF\xD8\xFF", 3);
    QTest::newRow("bmp") << "g.bmp" << QByteArray("BM");
    QTest::newRow("png") << "g.png" << QByteArray("\x89PNG");
  }
  void enregistreSelonExtension() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, entete);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(nom);
    TenregistrementImage reponse(chemin);
    actions_->enregistrer->trigger();
    QCOMPARE(reponse.vus, 1);
    QVERIFY(contenu(chemin).startsWith(entete));
    QVERIFY(questions_.empty());
  }

  // The picture save dialog's list of types drops down with its entries in
  // the same place whichever type is selected, as the program's other file
  // dialogs do (else a click on the opened list lands on another type).
  void typesImageStables() {
    QList<QPoint> premiers;
    for (int choisi = 0; choisi < 3; ++choisi) {
      TreponseDialogue<QFileDialog> reponse([&premiers, choisi](QFileDialog* d) {
        auto* types = d->findChild<QComboBox*>("fileTypeCombo");
        if (!types) {
          d->reject();
          return;
        }
        if (types->currentIndex() != choisi) {
          d->selectNameFilter(d->nameFilters().value(choisi));
          types->setCurrentIndex(choisi);
        }
        types->showPopup();
        QAbstractItemView* liste = types->view();
        if (!liste->isVisible()) return;  // asked again at the next tick
        premiers << liste->viewport()->mapToGlobal(liste->visualRect(liste->model()->index(0, 0)).topLeft()) -
                        types->mapToGlobal(QPoint(0, 0));
        types->hidePopup();
        d->reject();
      });
      actions_->enregistrer->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QCOMPARE(premiers.size(), 3);
    QCOMPARE(premiers[1], premiers[0]);
    QCOMPARE(premiers[2], premiers[0]);
  }

  // A name without extension takes the filter's: PNG at first.
  void nomSansExtension() {
    QTemporaryDir dossier;
    TenregistrementImage reponse(dossier.filePath(QStringLiteral("graphe")));
    actions_->enregistrer->trigger();
    QVERIFY(contenu(dossier.filePath(QStringLiteral("graphe.png"))).startsWith("\x89PNG"));
  }

  // An existing file is replaced only when the user says so.
  void remplacement() {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("g.png"));
    {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("ancien");
    }
    reponse_ = false;
    QVERIFY(!actions_->EnregistreSous(chemin.toStdString()));
    QCOMPARE(contenu(chemin), QByteArray("ancien"));
    QCOMPARE(questions_, std::vector<std::string>{"g.png existe déjà. Le remplacer ?"});
    reponse_ = true;
    {
      TenregistrementImage reponse(chemin);
      actions_->enregistrer->trigger();
    }
    QVERIFY(contenu(chemin).startsWith("\x89PNG"));
    QCOMPARE(questions_.size(), std::size_t{2});
  }

  // "Copier graphe": the picture read back from the clipboard.
  void copie() {
    QGuiApplication::clipboard()->clear();
    actions_->copier->trigger();
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d && d->hasFormat(QStringLiteral("image/png")));
    QImage im;
    QVERIFY(im.loadFromData(d->data(QStringLiteral("image/png")), "PNG"));
    QCOMPARE(im.size(), QSize(LargeurImageGraphe, HauteurImageGraphe));
    actions_->Copie(gcJpeg);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/jpeg")).startsWith("\xFF\xD8\xFF"));
  }

  // Printing: through the dialog to PDF; cancelled; a job that cannot start.
  void impression() {
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("g.pdf"));
    {
      TimpressionPdf reponse(pdf);
      actions_->imprimer->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(contenu(pdf).startsWith("%PDF"));
    const QString annule = dossier.filePath(QStringLiteral("annule.pdf"));
    {
      TimpressionPdf reponse(annule, false);
      QVERIFY(!actions_->Imprime());
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(!QFile::exists(annule));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    {
      TimpressionPdf reponse(QStringLiteral("/dossier/inexistant/g.pdf"));
      QVERIFY(!actions_->Imprime());
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::erreur).rfind("Impossible d'imprimer", 0) == 0);
    // The printer still works after the failure.
    const QString apres = dossier.filePath(QStringLiteral("apres.pdf"));
    {
      TimpressionPdf reponse(apres);
      QVERIFY(actions_->Imprime());
    }
    QVERIFY(contenu(apres).startsWith("%PDF"));
  }

  // The local menu: the window's entries, then the three commands.
  void menuLocal() {
    QWidget* vue = new QWidget(fenetre_.get());
    auto* propre = new QAction(QStringLiteral("Options"), vue);
    actions_->MenuLocalSur(*vue, QStringLiteral("PopupMenuAxes"), [propre](QMenu& m) { m.addAction(propre); });
    const QStringList vus =
        MenuLocalOuvert([&] { emit vue->customContextMenuRequested(QPoint(5, 5)); }, true);
    QCOMPARE(vus, (QStringList{"Options", "", "Copier graphe", "Enregistrer graphe", "&Imprimer graphe"}));
  }
};

QTEST_MAIN(TestActionsGraphe)
#include "test_actionsgraphe.moc"
