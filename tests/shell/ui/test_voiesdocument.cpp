// The ways a table or a treatment comes into an open document, through the
// main window offscreen: the document marked modified exactly when it
// changed (Fusionner, FILE|ADD, "Coller page", each question answered
// either way), a page's comment from its title lines, a namesake column in
// another unit, the model of "Importer traitements", a logger's first
// graph, and the name Save As proposes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTest>
#include <cmath>
#include <memory>

#include "cheminsessai.h"
#include "computation/recalcul.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/macros.h"
#include "docfiles/ui/affectenomdlg.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "shell/ui/aide_ouverture.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

class TestVoiesDocument : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    InstalleDialoguesEchangeQt();
    QFile::remove(chemin("mesures.kw3"));
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3")));
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // The document is marked modified exactly when it changed, on every way
  // a table comes into an open document: Fichier > Fusionner, the macro
  // command FILE|ADD and "Coller page", each with its column question
  // answered No (nothing changes, nothing is marked; the macro client is
  // told the user declined), Yes, or not asked (the namesakes).
  void modifieExactementQuandChange_data() {
    QTest::addColumn<QString>("voie");
    QTest::addColumn<QString>("reponse");  // "" when nothing is asked
    for (const char* voie : {"Fusionner", "FILE|ADD", "Coller page"})
      for (const char* reponse : {"non", "oui", ""})
        QTest::newRow(qPrintable(QString("%1 %2").arg(voie, *reponse ? reponse : "sans question")))
            << QString(voie) << QString(reponse);
  }
  void modifieExactementQuandChange() {
    QFETCH(QString, voie);
    QFETCH(QString, reponse);
    const QByteArray table = reponse.isEmpty() ? QByteArray("t;pH\n0;1.2\n1;1.4\n")
                                               : QByteArray("t;Conductivité (mS/cm)\n0;1.2\n1;1.4\n");
    ecrit(chemin("ph.csv"), "t;pH\n0;7\n1;7.5\n2;8\n");
    ecrit(chemin("ajout.csv"), table);
    QVERIFY(fenetre_->commandes().LitFichier(chemin("ph.csv").toStdString(), true));
    QVERIFY(!ModifFichier);  // as opened
    const Tetat avant = etat();
    const auto valeursAvant = toutesLesValeurs();
    const QStringList textesAvant = textesDocument();
    Trepondeur rep;
    if (!reponse.isEmpty()) rep.reponses = {reponse};
    std::string reponseMacro;
    if (voie == "Fusionner") {
      TenregistrementImage choix(chemin("ajout.csv"));
      fenetre_->action("FileAddItem")->trigger();
    } else if (voie == "FILE|ADD") {
      reponseMacro = ExecuteMacro("FILE|ADD(" + chemin("ajout.csv").toStdString() + ")");
    } else {
      QApplication::clipboard()->setText(QString::fromUtf8(table).replace(';', '\t'));
      fenetre_->action("CollerPageItem")->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QCOMPARE(rep.textes.size(), reponse.isEmpty() ? 0 : 1);
    const auto valeursApres = toutesLesValeurs();
    bool memes = valeursApres.size() == valeursAvant.size();
    for (const auto& [nom, v] : valeursAvant)
      memes = memes && valeursApres.contains(nom) && memesValeurs(v, valeursApres.at(nom));
    const bool change = !memes || textesDocument() != textesAvant || NbrePages != avant.pages;
    QCOMPARE(change, reponse != "non");
    QCOMPARE(ModifFichier, change);
    if (voie == "FILE|ADD")
      QCOMPARE(reponseMacro, std::string(reponse == "non" ? messageAjoutRefuse : reponseMacroOK));
    if (reponse == "non") QVERIFY(etat() == avant);
  }

  // A table just opened is the document as read: not modified, whatever the
  // order of its rows (the rows sorted on reading are not an edit).
  void ouvertNonModifie_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("texte");
    QTest::newRow("csv trié") << "trie.csv" << QByteArray("t (s);x (m)\n0;1\n1;2\n2;4\n");
    QTest::newRow("csv en désordre") << "desordre.csv" << QByteArray("t (s);x (m)\n2;4\n0;1\n1;2\n");
    QTest::newRow("txt en désordre") << "desordre.txt" << QByteArray("t\tx\ns\tm\n2\t4\n0\t1\n1\t2\n");
    // The program's own documents with their first two rows swapped.
    auto lu = [](const char* nom) {
      QFile f(QString(KORVANEL_TEST_DATA) + "/docfiles/" + nom);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray kw3 = lu("sansincertitude.kw3");
    const QByteArray a = " 0.00000000000000E+0000 -1.00000000000000E+0000 ",
                     b = " 1.56250000000000E-0002  3.62500000000000E+0000 ";
    kw3.replace(a, "@@ligne@@").replace(b, a).replace("@@ligne@@", b);
    QTest::newRow("kw3 en désordre") << "desordre.kw3" << kw3;
    QByteArray kxml = lu("sansincertitude.kxml");
    kxml.replace("<Valeur Page=\"1\">0 0.015625 ", "<Valeur Page=\"1\">0.015625 0 ");
    QTest::newRow("kxml en désordre") << "desordre.kxml" << kxml;
  }
  void ouvertNonModifie() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, texte);
    ecrit(chemin(nom), texte);
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QApplication::processEvents();
    QVERIFY(!ModifFichier);
  }

  // A table under two title lines (as instruments write them) gives its
  // page the same comment on every way in: opened, merged by Fusionner and
  // FILE|ADD, pasted as a page.
  void commentaireDeDeuxTitres_data() {
    QTest::addColumn<QString>("ext");
    QTest::newRow("txt") << "txt";
    QTest::newRow("csv") << "csv";
  }
  void commentaireDeDeuxTitres() {
    QFETCH(QString, ext);
    const char sep = ext == "csv" ? ';' : '\t';
    QByteArray table = "Oscilloscope OX 7042\nMesures du 17/12/2026\nt (s);U (V)\n0;1.5\n1;2.5\n2;3.5\n";
    table.replace(';', sep);
    const QString nom = chemin("instrument." + ext);
    ecrit(nom, table);
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QCOMPARE(NbrePages, 1);
    const std::string ouvert = pages[1]->CommentaireP;
    QVERIFY(!ouvert.empty());
    fenetre_->commandes().AjouteFichiers({nom.toStdString()});
    QCOMPARE(ExecuteMacro("FILE|ADD(" + nom.toStdString() + ")"), std::string(reponseMacroOK));
    QStringList voies = {"Fusionner", "FILE|ADD"};
    if (ext == "txt") {
      QApplication::clipboard()->setText(QString::fromUtf8(table));
      fenetre_->action("CollerPageItem")->trigger();
      voies << "Coller page";
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QCOMPARE(NbrePages, 1 + static_cast<int>(voies.size()));
    for (int p = 2; p <= NbrePages; ++p)
      QVERIFY2(pages[static_cast<std::size_t>(p)]->CommentaireP == ouvert,
               qPrintable(voies[p - 2] + " : « " + QString::fromStdString(pages[static_cast<std::size_t>(p)]->CommentaireP) +
                          " » au lieu de « " + QString::fromStdString(ouvert) + " »"));
  }

  // "Importer traitements" brings the other document's sheet and its model:
  // the model shows in the model box and is saved with the document.
  void importerTraitementsAmeneLeModele() {
    const QString modele = QStringLiteral("T=A*exp(-t/tau)+c");
    ecrit(chemin("source.csv"), "t;T\n0;80\n1;60\n2;45\n3;35\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("source.csv").toStdString(), true));
    QCoreApplication::processEvents();
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g && FValeurs);
    g->AffichePanelModele(true);
    g->panneau().memoModele()->setPlainText(modele);
    FValeurs->setMemo({"Tk=T+273.15"});
    FValeurs->MajBtnClick();
    QVERIFY(fenetre_->commandes().SauveSous(chemin("traitements.kw3").toStdString(), 1));
    QVERIFY(contenu(chemin("traitements.kw3")).contains(modele.toUtf8()));
    ecrit(chemin("mesure.csv"), "t;T\n0;90\n1;70\n2;52\n3;41\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesure.csv").toStdString(), true));
    QCoreApplication::processEvents();
    g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QVERIFY(g->panneau().memoModele()->toPlainText().trimmed().isEmpty());
    fenetre_->commandes().ImporteTraitements(chemin("traitements.kw3").toStdString());
    QCoreApplication::processEvents();
    QVERIFY(IndexNom("Tk") != GrandeurInconnue);
    QCOMPARE(g->panneau().memoModele()->toPlainText().trimmed(), modele);
    QVERIFY(ModifFichier);
    QVERIFY(fenetre_->commandes().SauveSous(chemin("mesure.kw3").toStdString(), 1));
    const QByteArray sauve = contenu(chemin("mesure.kw3"));
    QVERIFY(sauve.contains("MODELISATION"));
    QVERIFY(sauve.contains(modele.toUtf8()));
  }

  // A line typed in the sheet and not yet applied stays as typed, marked
  // "Mise à jour !" and not compiled, through every refused "Importer
  // traitements", from the File menu or from the sheet's own menu: a file
  // that is no document, a table, the file dialog cancelled, a fit
  // running. The sheet as last applied is unchanged; "Mise à jour" then
  // compiles the typed line.
  void marqueGardeeSiImportRefuse_data() {
    QTest::addColumn<QString>("refus");
    QTest::addColumn<bool>("parLaFeuille");
    for (const char* refus : {"fichier illisible", "format refusé", "dialogue annulé", "ajustement en cours"})
      for (const bool feuille : {false, true})
        QTest::newRow(qPrintable(QString("%1, menu %2").arg(refus, feuille ? "de la feuille" : "Fichier")))
            << QString(refus) << feuille;
  }
  void marqueGardeeSiImportRefuse() {
    QFETCH(QString, refus);
    QFETCH(bool, parLaFeuille);
    ecrit(chemin("mesure.csv"), "t;y\n0;1\n1;2\n2;4\n");
    ecrit(chemin("illisible.kw3"), QByteArray("\x01\x02 ni document ni table \xff\xfe\n"));
    ecrit(chemin("table.txt"), "t\ty\n0\t5\n1\t6\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesure.csv").toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(FValeurs);
    FValeurs->setMemo({"w=2*y"});
    FValeurs->MajBtnClick();
    QVERIFY(IndexNom("w") != GrandeurInconnue);
    FValeurs->ActiveOnglet(Tonglet::expressions);
    QTextEdit* memo = FValeurs->memo();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.movePosition(QTextCursor::End);
    memo->setTextCursor(c);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b=3*y");
    QVERIFY(FValeurs->marqueMiseAJour());
    const bool ajustement = refus == "ajustement en cours";
    Trepondeur rep;
    rep.dialogue = [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d) return;
      if (refus == "dialogue annulé") {
        d->reject();
        return;
      }
      const QString nom = chemin(refus == "format refusé" ? "table.txt" : "illisible.kw3");
      if (auto* l = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) l->setText(nom);
      else d->selectFile(nom);
      static_cast<QDialog*>(d)->accept();
    };
    {
      std::unique_ptr<TgardeCalcul> calcul;
      if (ajustement) calcul = std::make_unique<TgardeCalcul>();
      if (parLaFeuille) {
        plusTardMenu([](QMenu* m) {
          for (QAction* a : m->actions())
            if (a->text() == "Importer traitements") QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        });
        emit memo->customContextMenuRequested(QPoint(5, 5));
      } else {
        fenetre_->action("FileCalcItem")->trigger();
      }
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !QApplication::activePopupWidget(), 20000);
    }
    QCoreApplication::processEvents();
    QCOMPARE(rep.textes.size(), refus == "dialogue annulé" ? 0 : 1);
    QVERIFY(FValeurs->marqueMiseAJour());
    QCOMPARE(QString::fromStdString(FValeurs->Memo().back()), QString("b=3*y"));
    QVERIFY(IndexNom("b") == GrandeurInconnue);
    QCOMPARE(FValeurs->MemoApplique(), std::vector<std::string>{"w=2*y"});
    FValeurs->MajBtnClick();
    QVERIFY(!FValeurs->marqueMiseAJour());
    QVERIFY(IndexNom("b") != GrandeurInconnue);
  }

  // A column named as a quantity of the document but in another unit is
  // converted into the document's unit when the two are commensurable
  // (L into mL), and the user is asked otherwise; on every way a table is
  // merged (Fusionner, FILE|ADD), .txt and .csv alike.
  void homonymeDansUneAutreUnite_data() {
    QTest::addColumn<QString>("voie");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<double>("v");  // V of the first row in mL; 0: asked
    for (const char* voie : {"Fusionner", "FILE|ADD"})
      for (const char* ext : {"txt", "csv"}) {
        const QString cas = QString("%1 .%2 ").arg(voie, ext);
        QTest::newRow(qPrintable(cas + "L")) << voie << ext << "L" << 1.0;
        QTest::newRow(qPrintable(cas + "cL")) << voie << ext << "cL" << 0.01;
        QTest::newRow(qPrintable(cas + "mL")) << voie << ext << "mL" << 0.001;
        QTest::newRow(qPrintable(cas + "g")) << voie << ext << "g" << 0.0;
      }
  }
  void homonymeDansUneAutreUnite() {
    QFETCH(QString, voie);
    QFETCH(QString, ext);
    QFETCH(QString, unite);
    QFETCH(double, v);
    ecrit(chemin("titrage.csv"), "V (mL);pH\n0;3\n5;4\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("titrage.csv").toStdString(), true));
    const char sep = ext == "csv" ? ';' : '\t';
    QByteArray ajout = "V (" + unite.toUtf8() + ");pH\n0,001;3,2\n0,002;3,4\n";
    ajout.replace(';', sep);
    const QString nom = chemin("ajout." + ext);
    ecrit(nom, ajout);
    Trepondeur rep;
    rep.reponses = {"non"};
    if (voie == "Fusionner") {
      TenregistrementImage choix(nom);
      fenetre_->action("FileAddItem")->trigger();
    } else {
      ExecuteMacro("FILE|ADD(" + nom.toStdString() + ")");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    const TcodeGrandeur V = IndexNom("V"), ph = IndexNom("pH");
    QVERIFY(V != GrandeurInconnue && ph != GrandeurInconnue);
    QCOMPARE(QString::fromStdString(grandeurs[static_cast<std::size_t>(V)]->nomUnite()), QString("mL"));
    if (v == 0) {
      QCOMPARE(rep.textes.size(), 1);
      QVERIFY2(rep.textes[0].contains("V (g)"), qPrintable(rep.textes[0]));
      QCOMPARE(NbrePages, 1);
      QVERIFY(!ModifFichier);
      return;
    }
    QVERIFY2(rep.textes.isEmpty(), qPrintable(rep.textes.join('|')));
    QCOMPARE(NbrePages, 2);
    QVERIFY(std::fabs(pages[2]->ValeurVar[static_cast<std::size_t>(V)][0] - v) <= 1e-12 * v);
    QVERIFY(std::fabs(pages[2]->ValeurVar[static_cast<std::size_t>(V)][1] - 2 * v) <= 2e-12 * v);
    QCOMPARE(pages[2]->ValeurVar[static_cast<std::size_t>(ph)][0], 3.2);
    QVERIFY(ModifFichier);
  }

  // A logger's table: the first graph shows the reading against t, never
  // the clock (a date, a time of day) as an ordinate.
  void journalGrapheDeLaMesure_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("table");
    const QByteArray dateHeure = "Date;Heure;Température (°C)\n16/12/2026;16:00:00;21,5\n16/12/2026;20:00:00;20,1\n"
                                 "17/12/2026;00:00:00;18,7\n17/12/2026;04:00:00;17,2\n";
    const QByteArray heure = "Heure;Température (°C)\n16:00:00;21,5\n20:00:00;20,1\n23:00:00;18,7\n";
    const QByteArray horodatage = "Horodatage;Température (°C)\n16/12/2026 16:00:00;21,5\n16/12/2026 20:00:00;20,1\n";
    for (const char* ext : {"csv", "txt"}) {
      QTest::newRow(qPrintable(QString("date et heure .") + ext)) << QString("journal.") + ext << dateHeure;
      QTest::newRow(qPrintable(QString("heure .") + ext)) << QString("journal.") + ext << heure;
      QTest::newRow(qPrintable(QString("horodatage .") + ext)) << QString("journal.") + ext << horodatage;
    }
  }
  void journalGrapheDeLaMesure() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, table);
    ecrit(chemin(nom), nom.endsWith(".txt") ? QByteArray(table).replace(';', '\t') : table);
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    QCoreApplication::processEvents();
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    const TgrapheKor& graphe = g->coeur().G(1);
    QCOMPARE(QString::fromStdString(graphe.coordonnee[1].nomX), QString("t"));
    const TcodeGrandeur y = IndexNom(graphe.coordonnee[1].nomY);
    QVERIFY2(y != GrandeurInconnue, graphe.coordonnee[1].nomY.c_str());
    QCOMPARE(QString::fromStdString(grandeurs[static_cast<std::size_t>(y)]->nomUnite()), QString("°C"));
    for (std::size_t s = 1; s < graphe.coordonnee.size(); ++s) {
      const std::string& n = graphe.coordonnee[s].nomY;
      if (n.empty()) continue;
      const TcodeGrandeur q = IndexNom(n);
      QVERIFY2(q != GrandeurInconnue, n.c_str());
      const auto f = grandeurs[static_cast<std::size_t>(q)]->FormatU;
      QVERIFY2(f != fTime && f != fDate && f != fDateTime, qPrintable(QString::fromStdString(n) + " en ordonnée"));
    }
  }

  // Save As of a document opened from a table proposes the document's own
  // format under the table's base name (Enter writes no table over the
  // table); a document keeps its own name and format.
  void enregistrerSousProposeUnDocument_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("propose");
    QTest::addColumn<QString>("filtre");
    QTest::newRow("csv") << "mesure.csv" << "mesure.kw3" << "Korvanel (*.kw3)";
    QTest::newRow("txt") << "mesure.txt" << "mesure.kw3" << "Korvanel (*.kw3)";
    QTest::newRow("kw3") << "mesures.kw3" << "mesures.kw3" << "Korvanel (*.kw3)";
  }
  void enregistrerSousProposeUnDocument() {
    QFETCH(QString, nom);
    QFETCH(QString, propose);
    QFETCH(QString, filtre);
    if (!nom.endsWith(".kw3")) ecrit(chemin(nom), nom.endsWith(".csv") ? "t;x\n0;1\n1;2\n" : "t\tx\n0\t1\n1\t2\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    QString nomPropose, filtrePropose;
    plusTard<QFileDialog>([&](QFileDialog* d) {
      QCoreApplication::processEvents();
      auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
      if (champ) nomPropose = champ->text();
      filtrePropose = d->selectedNameFilter();
      d->reject();
    });
    fenetre_->action("FileSaveAsItem")->trigger();
    QCOMPARE(nomPropose, propose);
    QCOMPARE(filtrePropose, filtre);
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin(nom));
  }

  // A table carrying page constants (a .txt constants block, a logger
  // program's constants) merged into a document whose pages have them: the
  // new page takes its values under the document's constants, as the pages
  // before it (the Paramètres grid's columns, the parameters graph's
  // points), and no namesake constant is made.
  void constantesDeLaPageFusionnee_data() {
    QTest::addColumn<QString>("voie");
    QTest::addColumn<QString>("ext");
    for (const char* voie : {"Fusionner", "FILE|ADD", "Coller page"})
      QTest::newRow(qPrintable(QString("%1 txt").arg(voie))) << voie << "txt";
    QTest::newRow("Fusionner cmbl") << "Fusionner" << "cmbl";
  }
  void constantesDeLaPageFusionnee() {
    QFETCH(QString, voie);
    QFETCH(QString, ext);
    auto table = [](const char* r) {
      return QByteArray("t\tU\ns\tV\n0\t1\n1\t0.5\n2\t0.25\n\nR\tC\nk\u03A9\t\u00B5F\n") + r + "\t10\n";
    };
    ecrit(chemin("r1.txt"), table("1"));
    QVERIFY(fenetre_->commandes().LitFichier(chemin("r1.txt").toStdString(), true));
    const TcodeGrandeur R = IndexNom("R"), C = IndexNom("C");
    QVERIFY(R != GrandeurInconnue && C != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(R)], 1.0);
    const int constantes = NbreConstExp;
    QByteArray ajout = table("2.2");
    if (ext == "cmbl") {
      const QByteArray colonne = "<DataColumn><DataObjectName>%1</DataObjectName><DataObjectShortName>%1"
                                 "</DataObjectShortName><ColumnCells>%2</ColumnCells></DataColumn>";
      ajout = "<?xml version=\"1.0\"?><Document>"
              "<MathConstantValue>2.2</MathConstantValue><MathConstantEditable>1</MathConstantEditable>"
              "<MathConstantName>R</MathConstantName>"
              "<MathConstantValue>10</MathConstantValue><MathConstantEditable>1</MathConstantEditable>"
              "<MathConstantName>C</MathConstantName><DataSet><DataSetName>Essai</DataSetName>" +
              QString::fromUtf8(colonne).arg("t", "0 1 2").toUtf8() + QString::fromUtf8(colonne).arg("U", "1 0.5 0.25").toUtf8() +
              "</DataSet></Document>";
    }
    const QString nom = chemin("r2." + ext);
    ecrit(nom, ajout);
    if (voie == "Fusionner") {
      TenregistrementImage choix(nom);
      fenetre_->action("FileAddItem")->trigger();
    } else if (voie == "FILE|ADD") {
      QCOMPARE(ExecuteMacro("FILE|ADD(" + nom.toStdString() + ")"), std::string(reponseMacroOK));
    } else {
      QApplication::clipboard()->setText(QString::fromUtf8(ajout));
      fenetre_->action("CollerPageItem")->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QCOMPARE(NbrePages, 2);
    QCOMPARE(NbreConstExp, constantes);
    QCOMPARE(IndexNom("R"), R);
    QCOMPARE(pages[2]->ValeurConst[static_cast<std::size_t>(R)], 2.2);
    QCOMPARE(pages[2]->ValeurConst[static_cast<std::size_t>(C)], 10.0);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(R)], 1.0);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestVoiesDocument test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_voiesdocument.moc"
