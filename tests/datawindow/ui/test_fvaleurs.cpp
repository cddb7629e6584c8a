// The data window offscreen on small documents: the error span painted on
// the faulty characters, the value table's headers and cells as the core's
// texts, a point typed in the entry row, a typed page constant, the
// simulation box applied, printing to PDF.
#include <QAbstractItemModel>
#include <QApplication>
#include <QRegularExpression>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "cheminsessai.h"
#include "computation/feuille.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/cellules.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "computation/recalcul.h"
#include "docfiles/sauvegardedoc.h"
#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/entrees.h"
#include "numeric/fmath.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"

class TestFValeurs : public QObject {
  Q_OBJECT

  std::unique_ptr<TFValeurs> f_;
  std::vector<int> codes_;

  // x (m) and y (V), experimental, one page of n points.
  void document(int n, std::uint8_t origine = acqFichier) {
    ModeAcquisition = origine;
    for (const char* nom : {"x", "y"}) {
      const int q = AjouteExperimentale(nom, Variable);
      grandeurs[q]->setNomUnite(nom[0] == 'x' ? "m" : "V");
      grandeurs[q]->fonct.genreC = g_experimentale;
    }
    QVERIFY(NouvellePage());
    pages[1]->setNmes(n);
    for (int i = 0; i < n; ++i) {
      pages[1]->ValeurVar[0][i] = i + 1;
      pages[1]->ValeurVar[1][i] = 2.0 * (i + 1);
    }
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }
  // A simulation document: the control variable t (s) on an empty page.
  void documentSimulation() {
    ModeAcquisition = acqSimulation;
    const int t = AjouteExperimentale("t", Variable);
    grandeurs[t]->setNomUnite("s");
    grandeurs[t]->fonct.genreC = g_experimentale;
    QVERIFY(NouvellePage());
    ConstruitListes();
    pageCourante = 1;
  }
  // The sheet's lines as the auto-save's copy of the document holds them.
  static QStringList feuilleDeLaCopie() {
    QTemporaryDir d;
    const std::string nom = (d.path() + "/copie.kw3").toStdString();
    int raison = 0;
    if (!InstantaneDocumentKw3().ecrit(nom, raison)) return {"copie non écrite"};
    QFile f(QString::fromStdString(nom));
    if (!f.open(QIODevice::ReadOnly)) return {"copie illisible"};
    const QStringList lignes = QString::fromUtf8(f.readAll()).split("\r\n");
    for (qsizetype i = 0; i < lignes.size(); ++i)
      if (lignes[i].endsWith(" MEMO GRANDEURS")) {
        const int n = lignes[i].mid(1, lignes[i].indexOf(' ') - 1).toInt();
        return lignes.mid(i + 1, n);
      }
    return {};
  }
  void compile(const QStringList& lignes) {
    std::vector<std::string> l;
    for (const QString& s : lignes) l.push_back(s.toStdString());
    f_->setMemo(l);
    f_->MajBtnClick();
  }

  // The values grid shown, its cell of point 2 and y.
  QModelIndex celluleDuTableau() {
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    return f_->grilleVariab()->model()->index(1, 1);
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    separateurDecimal = ',';
    codes_.clear();
    f_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = f_.get();
    hooks().notifieMaj = [this](int code, std::intptr_t argument) {
      codes_.push_back(code);
      TWMKorMessage m;
      m.TypeMaJ = static_cast<std::uint64_t>(code);
      m.CodeMaj = argument;
      f_->WMKorMaj(m);
    };
    f_->show();
  }
  void cleanup() {
    hooks().notifieMaj = [](int, std::intptr_t) {};
    f_.reset();
    RazCoeur();
  }

  // Built without the main window, the window's tool buttons follow the
  // acquisition mode its menus update gives.
  void boutonsSansFenetrePrincipale() {
    const struct {
      int mode;
      bool raz;
      const char* ajout;
    } cas[] = {{0, true, "Nouvelle page"}, {acqFichier, false, "Fusionner un fichier"}, {0, true, "Nouvelle page"}};
    for (const auto& c : cas) {
      ModeAcquisition = c.mode;
      NotifieMaj(MajMenus, 0);
      QCOMPARE(f_->action("RazBtn")->isVisible(), c.raz);
      QCOMPARE(f_->action("AjoutePageBtn")->text(), QString(c.ajout));
    }
  }

  void ongletsEnFrancais() {
    QCOMPARE(f_->windowTitle(), QString("Grandeurs"));
    QCOMPARE(f_->feuillets()->count(), 3);
    QCOMPARE(f_->feuillets()->tabText(0), QString("Paramètres"));
    QCOMPARE(f_->feuillets()->tabText(1), QString("Tableau"));
    QCOMPARE(f_->feuillets()->tabText(2), QString("Expressions"));
    QCOMPARE(f_->feuillets()->currentIndex(), 1);
  }

  // A faulty line: red, bold, underlined on the faulty characters only.
  void erreurMarquee() {
    document(3);
    compile({"a = 1", "αβ = 2 *  + x"});
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty(), false);
    QCOMPARE(f_->feuillets()->currentIndex(), 2);
    const QTextBlock b = f_->memo()->document()->findBlockByNumber(1);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const QTextCharFormat cf = fr.charFormat();
      const bool marque = cf.foreground().color() == QColor(Qt::red);
      QCOMPARE(marque, fr.text() == "+");
      if (marque) {
        QCOMPARE(cf.fontWeight(), int(QFont::Bold));
        QVERIFY(cf.fontUnderline());
      }
    }
    // The next compile clears the mark.
    compile({"a = 1", "b = 2 * x"});
    const QTextBlock c = f_->memo()->document()->findBlockByNumber(1);
    for (QTextBlock::iterator it = c.begin(); !it.atEnd(); ++it)
      QVERIFY(it.fragment().charFormat().foreground().color() != QColor(Qt::red));
  }

  // Headers and cells are exactly the core's texts, prefixes included.
  // The sheet's errors say where: the decimal comma typed where the point
  // is the separator is shown as the line has it, however far into the line
  // and the expression it stands; the unknown name.
  void erreursNommees() {
    document(3);
    separateurDecimal = '.';
    const QString fin = QString::fromUtf8(" (le séparateur décimal est le point ; "
                                          "il se choisit dans Options/Affichage, « Séparateur décimal »)");
    const struct {
      const char* ligne;
      const char* nombre;
    } virgules[] = {
        {"z = 2,5*x", "2,5"},
        {"Ec=0,5*y*x^2", "0,5"},
        {"w = x + 0,25", "0,25"},
        {"  u=x*(1+12,75*x)", "12,75"},
    };
    for (const auto& v : virgules) {
      compile({QString::fromUtf8(v.ligne)});
      QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
               QString::fromUtf8("Erreur de syntaxe : virgule dans « %1 »").arg(QString::fromUtf8(v.nombre)) + fin);
    }
    compile({"w = x + vitesse"});
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString("Variable non reconnue : vitesse"));
    // Among several lines, the box names the faulty one.
    compile({"' énergie cinétique", "v = 2*x", "", "Ec=0,5*y*v^2"});
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromUtf8("Ligne 4 : Erreur de syntaxe : virgule dans « 0,5 »") + fin);
  }

  // Every reserved word (each function of the language, j and pi) typed as
  // a quantity's name in the sheet is refused by a message that names the
  // word and says it is reserved.
  void nomReserveRefuseAvecRaison() {
    document(3);
    std::vector<std::string> mots = {"j", "\u03C0", "\u03A0", "pi", "Pi", "phase"};
    for (std::size_t k = 0; k < nomFonction.size(); ++k)
      if (!nomFonction[k].empty()) mots.emplace_back(nomFonction[k]);
    for (const std::string_view m : nomFonctionGlb)
      if (!m.empty()) mots.emplace_back(m);
    for (const std::string& mot : mots) {
      const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
      compile({QString::fromStdString(mot + "=2*x")});
      QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == erreurs + 1, mot.c_str());
      QVERIFY2(IndexNom(mot) == GrandeurInconnue, mot.c_str());
      const QString message = QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur));
      QVERIFY2(message.contains(QString::fromStdString(mot)) && message.contains(QString::fromUtf8("nom réservé")),
               qPrintable(QString::fromStdString(mot) + " : " + message));
    }
  }

  // The help's example of the sheet compiles as written under the default
  // separator, every line of it.
  void exempleDeLAideCompile() {
    document(3);
    const int m = AjouteExperimentale("m", Constante);
    grandeurs[m]->fonct.genreC = g_experimentale;
    ConstruitListes();
    pages[1]->ValeurConst[m] = 2;
    separateurDecimal = '.';
    QFile aide(QString(KORVANEL_SOURCES) + "/doc/Korvanel.html");
    QVERIFY(aide.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(aide.readAll());
    const qsizetype debut = texte.indexOf("<pre>'énergie cinétique");
    QVERIFY(debut >= 0);
    const qsizetype fin = texte.indexOf("</pre>", debut);
    QStringList lignes = texte.mid(debut + 5, fin - debut - 5).trimmed().split('\n');
    lignes.replaceInStrings("x,t", "x,y");
    const std::size_t erreursAvant = journalHooks().compte(TJournalHooks::Genre::erreur);
    compile(lignes);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreursAvant);
    QVERIFY(IndexNom("Ec") < NbreGrandeurs);
  }

  // What the help says of formulas under each decimal separator of the
  // options holds in the sheet: its examples for that separator, typed,
  // compile and give their value; the document keeps them with the point.
  void aideSelonLeSeparateur() {
    QFile aide(QString(KORVANEL_SOURCES) + "/doc/Korvanel.html");
    QVERIFY(aide.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(aide.readAll());
    const qsizetype debut = texte.indexOf("id=\"separateur-formules\"");
    QVERIFY(debut >= 0);
    const QString partie = texte.mid(debut, texte.indexOf("</ul>", debut) - debut);
    QVERIFY(partie.contains(QString::fromUtf8("« Séparateur décimal »")));
    for (const int choix : {separateurPoint, separateurVirgule}) {
      cleanup();
      init();
      FixeSeparateurDecimal(choix);
      document(3);
      const int m = AjouteExperimentale("m", Constante);
      grandeurs[m]->fonct.genreC = g_experimentale;
      ConstruitListes();
      pages[1]->ValeurConst[m] = 2;
      const QString cas = choix == separateurPoint ? "avec le point" : "avec la virgule";
      const qsizetype li = partie.indexOf(cas);
      QVERIFY2(li >= 0, qPrintable(cas));
      const QString ligne = partie.mid(li, partie.indexOf("</li>", li) - li);
      const QRegularExpression code("<code>([^<]*)</code>");
      QStringList exemples;
      for (auto it = code.globalMatch(ligne); it.hasNext();) exemples << it.next().captured(1);
      QCOMPARE(exemples.size(), 2);
      // diff(x,t) on this document's x and y; the speed v defined first.
      const QString vitesse = QString(exemples[1]).replace("x", "y").replace("t", "x");
      const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
      f_->memo()->setPlainText("v=" + vitesse + "\n" + exemples[0]);
      f_->MajBtnClick();
      QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == erreurs,
               journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
      const int ec = IndexNom("Ec");
      QVERIFY(ec < NbreGrandeurs);
      QCOMPARE(pages[1]->ValeurVar[std::size_t(ec)][1], 0.5 * 2 * 2 * 2);
      QCOMPARE(f_->Memo(), (std::vector<std::string>{"v=diff(y,x)", "Ec=0.5*m*v^2"}));
    }
  }

  // x in km: while the calculations leave unit prefixes out, the Tableau
  // tab's warning shows and says where to change that; "Préfixe SI" (its
  // question answered yes) switches the prefixes and the warning with them.
  void avertissementPrefixes() {
    document(3);
    grandeurs[IndexNom("x")]->setNomUnite("km");
    f_->ActiveOnglet(Tonglet::tableau);
    auto* attention = f_->findChild<QLabel*>("AttentionLabel");
    QVERIFY(attention);
    QCOMPARE(attention->text(), QString::fromUtf8("Attention : les calculs ne prennent pas en compte les "
                                                  "coefficients d'unité (Options/Calcul)"));
    for (int k = 0; k < 2; ++k) {
      const bool avant = UniteSI;
      f_->findChild<QAction*>("UniteSIBtn")->trigger();
      QCOMPARE(UniteSI, !avant);
      QCOMPARE(attention->isVisible(), !UniteSI);
    }
  }

  void tableauCommeLeCoeur() {
    document(5);
    compile({"z = x*12345/5"});
    grandeurs[IndexNom("z")]->FormatU = fFixed;
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    QAbstractItemModel* m = f_->grilleVariab()->model();
    const TtableauVariab& t = f_->coeur().tableau;
    QCOMPARE(m->columnCount(), t.colonnes - 1);
    QCOMPARE(m->rowCount(), t.lignes - 2);
    for (int c = 1; c < t.colonnes; ++c) {
      const QString h = QString::fromStdString(t.TexteCelluleVariab(c, 0)) + "\n" +
                        QString::fromStdString(t.TexteCelluleVariab(c, 1));
      QCOMPARE(m->headerData(c - 1, Qt::Horizontal).toString(), h);
      for (int r = 2; r < t.lignes; ++r)
        QCOMPARE(m->data(m->index(r - 2, c - 1)).toString(), QString::fromStdString(t.TexteCelluleVariab(c, r)));
    }
    QCOMPARE(m->headerData(4, Qt::Vertical).toString(), QString("4"));
    const int z = IndexNom("z");
    QVERIFY(m->headerData(z, Qt::Horizontal).toString().endsWith("\nkm"));
    QCOMPARE(m->data(m->index(4, z)).toString(), QString::fromStdString(grandeurs[z]->formatNombre(12.345)));
    // The corner above the row numbers names the row index.
    auto* coin = f_->grilleVariab()->findChild<QLabel*>("Coin");
    QVERIFY(coin && coin->isVisible());
    QCOMPARE(coin->text(), QString("i"));
  }

  // Typing in the entry row appends a point; the relay sees code 23.
  void saisieAjouteUnPoint() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("closeEditor|commitData|editor")));
    document(2);
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    QTableView* v = f_->grilleVariab();
    QAbstractItemModel* m = v->model();
    QCOMPARE(m->rowCount(), 3);  // two points and the entry row
    // Types in a cell as the user does: the key opens the editor, Return validates.
    auto tape = [v, m](int ligne, int colonne, const char* texte) {
      v->setCurrentIndex(m->index(ligne, colonne));
      QTest::keyClicks(v, QString(texte).left(1));  // opens the editor
      QLineEdit* editeur = nullptr;
      for (QLineEdit* e : v->findChildren<QLineEdit*>())
        if (e->isVisible()) editeur = e;
      QVERIFY(editeur);
      QTest::keyClicks(editeur, QString(texte).mid(1));
      QCOMPARE(editeur->text(), QString(texte));
      QTest::keyClick(editeur, Qt::Key_Return);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    };
    tape(2, 0, "7");
    QCOMPARE(pages[1]->nmes(), 2);  // the last experimental column appends
    tape(2, 1, "8,5");
    QCOMPARE(pages[1]->nmes(), 3);
    QCOMPARE(pages[1]->ValeurVar[1][2], 8.5);
    QVERIFY(std::find(codes_.begin(), codes_.end(), MajEfface) != codes_.end());
    QCOMPARE(m->rowCount(), 4);
    // Letters are dropped by the key filter.
    v->setCurrentIndex(m->index(0, 0));
    QTest::keyClicks(v, "1");
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
      if (e->isVisible()) QTest::keyClicks(e, "a");
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
      if (e->isVisible()) QCOMPARE(e->text(), QString("1"));
    QCOMPARE(pages[1]->ValeurVar[0][0], 1.0);
  }

  void constanteTapee() {
    document(3);
    const int k = AjouteExperimentale("k", Constante);
    grandeurs[k]->fonct.genreC = g_experimentale;
    ConstruitListes();
    pages[1]->ValeurConst[k] = 1;
    compile({"w = k*x"});
    f_->ActiveOnglet(Tonglet::parametres);
    QAbstractItemModel* m = f_->grilleParam()->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("k"));
    // The corner above the page numbers.
    auto* coin = f_->grilleParam()->findChild<QLabel*>("Coin");
    QVERIFY(coin && coin->isVisible());
    QCOMPARE(coin->text(), QString::fromUtf8("Page\nn°"));
    QVERIFY(m->setData(m->index(0, 0), "4", Qt::EditRole));
    QCOMPARE(pages[1]->ValeurConst[k], 4.0);
    QCOMPARE(pages[1]->ValeurVar[IndexNom("w")][2], 12.0);
    QVERIFY(std::find(codes_.begin(), codes_.end(), MajValeurConst) != codes_.end());
  }

  // While a line is typed over a compiled one, the auto-save's copy holds
  // the sheet as last compiled, at every key; once compiled (F2), the new
  // line.
  void sauvegardeAutoPrendLaFeuilleCompilee() {
    document(3);
    compile({"a = 1", "z=2*x"});
    QCOMPARE(feuilleDeLaCopie(), QStringList({"a = 1", "z=2*x"}));
    f_->ActiveOnglet(Tonglet::expressions);
    QTextCursor c = f_->memo()->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    f_->memo()->setTextCursor(c);
    for (const QChar car : QString("z=3*x")) {
      QTest::keyClicks(f_->memo(), QString(car));
      QCOMPARE(feuilleDeLaCopie(), QStringList({"a = 1", "z=2*x"}));
    }
    f_->action("MajBtn")->trigger();
    QCOMPARE(pages[1]->ValeurVar[IndexNom("z")][2], 9.0);
    QCOMPARE(feuilleDeLaCopie(), QStringList({"a = 1", "z=3*x"}));
  }

  // A click below the sheet's last line, then a formula typed: the formula
  // is a line of its own and compiled, whatever the last line (a comment,
  // a formula).
  void formuleSousLaDerniereLigne_data() {
    QTest::addColumn<QString>("derniere");
    QTest::newRow("commentaire") << "' vitesse";
    QTest::newRow("point-virgule") << "; mesures";
    QTest::newRow("formule") << "a = 1";
  }
  void formuleSousLaDerniereLigne() {
    QFETCH(QString, derniere);
    document(3);
    compile({"w = 2*x", derniere});
    f_->ActiveOnglet(Tonglet::expressions);
    f_->memo()->setFocus();
    const QRect r = f_->memo()->viewport()->rect();
    QTest::mouseClick(f_->memo()->viewport(), Qt::LeftButton, {}, QPoint(r.width() / 2, r.height() - 5));
    QTest::keyClicks(f_->memo(), "b=3*x");
    f_->action("MajBtn")->trigger();
    QCOMPARE(QString::fromStdString(f_->Memo().back()), QString("b=3*x"));
    QCOMPARE(f_->Memo().size(), std::size_t{3});
    QVERIFY(IndexNom("b") < NbreGrandeurs);
    QCOMPARE(pages[1]->ValeurVar[IndexNom("b")][1], 6.0);
  }

  // A line typed and not compiled keeps its "Mise à jour !" mark through
  // every command refused during a fit: F2, the window left.
  void marqueGardeeSiRefus_data() {
    QTest::addColumn<int>("commande");
    QTest::newRow("F2 pendant un ajustement") << 0;
    QTest::newRow("fenêtre quittée pendant un ajustement") << 1;
  }
  void marqueGardeeSiRefus() {
    QFETCH(int, commande);
    document(3);
    compile({"w = 2*x"});
    f_->ActiveOnglet(Tonglet::expressions);
    QTextCursor c = f_->memo()->textCursor();
    c.movePosition(QTextCursor::End);
    f_->memo()->setTextCursor(c);
    QTest::keyClick(f_->memo(), Qt::Key_Return);
    QTest::keyClicks(f_->memo(), "b=3*x");
    QVERIFY(f_->marqueMiseAJour());
    {
      const TgardeCalcul ajustement;
      if (commande == 0) f_->action("MajBtn")->trigger();
      if (commande == 1) {
        QEvent e(QEvent::ActivationChange);
        QApplication::sendEvent(f_.get(), &e);
      }
    }
    QVERIFY(f_->marqueMiseAJour());
    QVERIFY(f_->coeur().feuille.Recompiler);
    QCOMPARE(QString::fromStdString(f_->Memo().back()), QString("b=3*x"));
    QVERIFY(IndexNom("b") >= NbreGrandeurs);
    f_->action("MajBtn")->trigger();
    QVERIFY(!f_->marqueMiseAJour());
    QVERIFY(IndexNom("b") < NbreGrandeurs);
  }

  // Five pages, page 2 shown: values typed one after the other in the page
  // constant's column from page 1, each ended by Return, land on pages 1 to
  // 5 in turn, whether or not the grid is redrawn between them (a fit done,
  // the document's values changed); the cell goes down on Return only.
  void parametresTapesPageParPage_data() {
    QTest::addColumn<int>("redessin");
    QTest::newRow("sans autre commande") << -1;
    QTest::newRow("ajustement fait") << int(MajModele);
    QTest::newRow("valeurs changées") << int(MajValeur);
  }
  void parametresTapesPageParPage() {
    QFETCH(int, redessin);
    document(3);
    const int k = AjouteExperimentale("m", Constante);
    grandeurs[k]->fonct.genreC = g_experimentale;
    ConstruitListes();
    for (int p = 2; p <= 5; ++p) {
      QVERIFY(NouvellePage());
      pages[p]->setNmes(3);
      for (int i = 0; i < 3; ++i) pages[p]->ValeurVar[0][i] = pages[p]->ValeurVar[1][i] = i + 1;
    }
    for (int p = 1; p <= 5; ++p) pages[p]->ValeurConst[k] = NaN;
    pageCourante = 2;
    f_->ActiveOnglet(Tonglet::parametres);
    QTableView* v = f_->grilleParam();
    QAbstractItemModel* m = v->model();
    QCOMPARE(m->rowCount(), 5);
    v->setFocus();
    v->setCurrentIndex(m->index(0, 0));
    for (int p = 1; p <= 5; ++p) {
      const QString texte = QString::number(10 * p);
      QCOMPARE(v->currentIndex().row(), p - 1);
      QTest::keyClicks(v, texte.left(1));
      QLineEdit* editeur = nullptr;
      for (QLineEdit* e : v->findChildren<QLineEdit*>())
        if (e->isVisible()) editeur = e;
      QVERIFY(editeur);
      QTest::keyClicks(editeur, texte.mid(1));
      QTest::keyClick(editeur, Qt::Key_Return);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      if (redessin >= 0) NotifieMaj(redessin);
      QCoreApplication::processEvents();
    }
    for (int p = 1; p <= 5; ++p) QCOMPARE(pages[p]->ValeurConst[k], 10.0 * p);
    QCOMPARE(v->currentIndex().row(), 4);
  }

  void boiteSimulation() {
    documentSimulation();
    TWMKorMessage m;
    m.TypeMaJ = MajFichier;
    f_->WMKorMaj(m);
    QVERIFY(f_->boiteSimulation()->isVisible());
    QCOMPARE(f_->boiteSimulation()->title(), QString("Variable de contrôle"));
    QCOMPARE(pages[1]->nmes(), 256);
    QLineEdit* nmes = f_->champSimulation(TboiteSimulation::Tchamp::nmes);
    QCOMPARE(nmes->text(), QString("256"));
    nmes->setFocus();
    nmes->selectAll();
    QTest::keyClicks(nmes, "-5");
    QTest::keyClick(nmes, Qt::Key_Return);
    QCOMPARE(pages[1]->nmes(), 16);
    QLineEdit* delta = f_->champSimulation(TboiteSimulation::Tchamp::delta);
    delta->setFocus();
    delta->selectAll();
    QTest::keyClicks(delta, "0,1");
    QTest::keyClick(delta, Qt::Key_Return);
    QCOMPARE(f_->champSimulation(TboiteSimulation::Tchamp::maxi)->text(), QString("1,6"));
    QCOMPARE(pages[1]->ValeurVar[0][15], 1.5);
  }

  // The table's "Copier" with the entry row shown: the names
  // and units, then every value with its own digits in the table's form
  // (decimal comma), one line per point, and no line after the last point.
  void copierTableau() {
    document(3);
    const double x[] = {1.23456789, 0.000123456, 98765.4321};
    for (int i = 0; i < 3; ++i) pages[1]->ValeurVar[0][i] = x[i];
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    std::string copie;
    ecritPressePapierRiche = [&copie](const std::string& t, const std::string&) { copie = t; };
    f_->action("CopyGridBtn")->trigger();
    QStringList lignes = QString::fromStdString(copie).split('\n');
    while (!lignes.isEmpty() && lignes.front().isEmpty()) lignes.removeFirst();
    while (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
    QCOMPARE(lignes.size(), 2 + 3);
    QCOMPARE(lignes[0], QString("x\ty\t"));
    QCOMPARE(lignes[1], QString("m\tV\t"));
    for (int i = 0; i < 3; ++i) {
      const QStringList cellules = lignes[2 + i].split('\t');
      QVERIFY2(cellules.size() >= 2, qPrintable(lignes[2 + i]));
      const double valeurs[] = {x[i], 2.0 * (i + 1)};
      for (int c = 0; c < 2; ++c) {
        QVERIFY2(cellules[c].contains(',') || !cellules[c].contains('.'), qPrintable(cellules[c]));
        bool ok = false;
        const double lu = QString(cellules[c]).replace(',', '.').toDouble(&ok);
        QVERIFY2(ok && std::fabs(lu - valeurs[c]) <= 1e-14 * std::fabs(valeurs[c]), qPrintable(cellules[c]));
      }
    }
  }

  void impressionPdf() {
    document(3);
    compile({"z = 2*x"});
    QTemporaryDir d;
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(d.filePath("valeurs.pdf"));
    f_->Imprime(p);
    QVERIFY(QFile(d.filePath("valeurs.pdf")).size() > 0);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::confirmation), std::string("Impression du tableau des variables"));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t(0));
    // From 60 points the table is refused, the sheet still printed.
    pages[1]->setNmes(60);
    f_->Imprime(p);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string("Impression de grand tableau interdite"));
  }

  // A page of 1,048,576 points opens: the view asks only for what it shows.
  void grandePage() {
    document(MaxPoints);
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    QCoreApplication::processEvents();
    f_->grilleVariab()->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(f_->grilleVariab()->model()->rowCount(), MaxPoints + 1);
    QCOMPARE(f_->coeur().tableau.largeurCol0, 5);
  }

  // A cell typed in and left without Return, for another widget of the
  // window or for another tab: the value is taken and the editor closed
  // once, without Qt's warnings about an editor closed twice.
  void celluleQuittee_data() {
    QTest::addColumn<int>("ligne");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("onglet");
    QTest::addColumn<int>("points");
    QTest::newRow("point, vers un champ") << 1 << 0 << false << 3;
    QTest::newRow("point, vers un onglet") << 1 << 1 << true << 3;
    QTest::newRow("ligne de saisie, vers un champ") << 3 << 0 << false << 3;
    QTest::newRow("ligne de saisie, dernière colonne") << 3 << 1 << false << 4;
  }
  void celluleQuittee() {
    QFETCH(int, ligne);
    QFETCH(int, colonne);
    QFETCH(bool, onglet);
    QFETCH(int, points);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("closeEditor|commitData|editor")));
    document(3);
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    QApplication::setActiveWindow(f_.get());
    QTableView* v = f_->grilleVariab();
    auto* ailleurs = new QLineEdit(f_.get());
    ailleurs->show();
    v->setFocus();
    QCoreApplication::processEvents();
    v->setCurrentIndex(v->model()->index(ligne, colonne));
    QTest::keyClicks(v, "9");  // opens the editor with the key
    QLineEdit* editeur = nullptr;
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
      if (e->isVisible()) editeur = e;
    QVERIFY(editeur);
    QTest::keyClicks(editeur, "5");
    QCOMPARE(editeur->text(), QString("95"));
    if (onglet) f_->ActiveOnglet(Tonglet::expressions);
    else ailleurs->setFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(pages[1]->nmes(), points);
    // Leaving the grid sorts the page: x = 95 typed on point 1 makes it the
    // last of x = 1, 2, 3.
    const int point = colonne == 0 && ligne < 3 ? 2 : ligne;
    if (ligne < 3 || points > 3)
      QCOMPARE(pages[1]->ValeurVar[static_cast<std::size_t>(colonne)][static_cast<std::size_t>(point)], 95.0);
    if (colonne == 0 && ligne < 3) QCOMPARE(pages[1]->ValeurVar[1][2], 4.0);
    for (QLineEdit* e : v->findChildren<QLineEdit*>()) QVERIFY(!e->isVisible());
  }

  // Letters typed in a value cell: the user is told, the page keeps its
  // value and the cell stays current, its grid focused.
  // Also in the uncertainty of a document-wide constant.
  void texteRefuseDansUneCellule_data() {
    QTest::addColumn<bool>("constante");
    QTest::newRow("tableau") << false;
    QTest::newRow("incertitude d'une constante") << true;
  }
  void texteRefuseDansUneCellule() {
    QFETCH(bool, constante);
    document(3);
    QTableView* v = f_->grilleVariab();
    QModelIndex cellule;
    if (constante) {
      compile({"g=9.81_m/s^2"});
      grandeurs[IndexNom("g")]->IncertCourante = 0.01;
      f_->ActiveOnglet(Tonglet::parametres);
      f_->action("DeltaParamBtn")->setChecked(true);
      f_->TraceGridParam();
      v = f_->grilleParamGlb();
      cellule = v->model()->index(0, 1);
    } else {
      cellule = celluleDuTableau();
    }
    QApplication::setActiveWindow(f_.get());
    QVERIFY(v->isVisible());
    v->setFocus();
    v->setCurrentIndex(cellule);
    const QString montre = v->model()->data(cellule).toString();
    QTest::keyClicks(v, "1");  // opens the editor with the key
    QLineEdit* editeur = nullptr;
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
      if (e->isVisible()) editeur = e;
    QVERIFY(editeur);
    editeur->setText("abc");  // pasted: the key filter never saw it
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    QTest::keyClick(editeur, Qt::Key_Return);
    QTRY_COMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("'abc' n'est pas une valeur numérique correcte"));
    if (constante) QCOMPARE(grandeurs[IndexNom("g")]->IncertCourante, 0.01);
    else QCOMPARE(pages[1]->ValeurVar[1][1], 4.0);
    QCOMPARE(pages[1]->nmes(), 3);
    QCOMPARE(v->currentIndex(), cellule);
    QCOMPARE(v->model()->data(cellule).toString(), montre);
    QTRY_VERIFY(v->hasFocus());
  }

  // A value pasted or typed in a cell reads as a table's cell reads under
  // the same quantity: degrees, minutes and seconds, blanks grouping
  // thousands; what the table reads as no value is refused with its
  // reason, and the cell keeps its value.
  // The same in the grid of the page constants.
  void celluleLueCommeDansUnTableau_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<bool>("constante");
    for (const char* texte :
         {"12 30", "-5 30", "12 30 15", "5 49,9", "5 049.9", "12 000", "1 500 000", "12\u00A0000", "12 75",
          "12 030 15", "1 23", "12\u00B030'", "12\u00B075'", "12\u00B030'75\"", "12\u00B030'15''", "30'15\"",
          "30'", "12,5\u00B030'", "-0\u00B030'", "12.5\u00B0", "12:30", "12:75"})
      for (const char* unite : {"\u00B0", "m"})
        for (const bool constante : {false, true})
          QTest::newRow((std::string(texte) + " en " + unite + (constante ? ", constante" : "")).c_str())
              << QString(texte) << QString(unite) << constante;
  }
  void celluleLueCommeDansUnTableau() {
    QFETCH(QString, texte);
    QFETCH(QString, unite);
    QFETCH(bool, constante);
    document(3);
    QTableView* v = f_->grilleVariab();
    QModelIndex cellule;
    const int k = constante ? AjouteExperimentale("\u03B8", Constante) : 1;
    grandeurs[k]->setNomUnite(unite.toStdString());
    const auto valeur = [k, constante]() -> double& {
      return constante ? pages[1]->ValeurConst[k] : pages[1]->ValeurVar[1][1];
    };
    if (constante) {
      grandeurs[k]->fonct.genreC = g_experimentale;
      ConstruitListes();
      valeur() = 4;
      f_->ActiveOnglet(Tonglet::parametres);
      v = f_->grilleParam();
      cellule = v->model()->index(0, 0);
    } else {
      cellule = celluleDuTableau();
    }
    QApplication::setActiveWindow(f_.get());
    v->setFocus();
    v->setCurrentIndex(cellule);
    const QString montre = v->model()->data(cellule).toString();
    // The table's reading; a time of day ("12:30") is the grid's degrees
    // and minutes, as 12°30.
    std::string cellText = texte.toStdString();
    if (const auto p = cellText.find(':'); p != std::string::npos) cellText.replace(p, 1, "\u00B0");
    double attendue = 0;
    const bool lue = LitCelluleTableau(cellText, attendue, unite == "\u00B0") == TgenreValeur::nombre;
    QTest::keyClicks(v, "1");  // opens the editor with the key
    QLineEdit* editeur = nullptr;
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
      if (e->isVisible()) editeur = e;
    QVERIFY(editeur);
    editeur->setText(texte);  // pasted
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    QTest::keyClick(editeur, Qt::Key_Return);
    if (lue) {
      QTRY_COMPARE(valeur(), attendue);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
      return;
    }
    QTRY_COMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
    const std::string message = journalHooks().dernier(TJournalHooks::Genre::erreur);
    QVERIFY2(message.find(texte.toStdString()) != std::string::npos && message.find(" n'est pas ") != std::string::npos,
             message.c_str());
    QCOMPARE(valeur(), 4.0);
    QCOMPARE(pages[1]->nmes(), 3);
    QCOMPARE(v->model()->data(cellule).toString(), montre);
  }

  // Delete removes the selected lines only when more than one cell is selected.
  void supprimeLignes() {
    document(5);
    f_->ActiveOnglet(Tonglet::tableau);
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGridVariab();
    QTableView* v = f_->grilleVariab();
    v->setCurrentIndex(v->model()->index(1, 0));
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(pages[1]->nmes(), 5);
    v->selectionModel()->select(QItemSelection(v->model()->index(1, 0), v->model()->index(2, 1)),
                                QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(pages[1]->nmes(), 3);
    QCOMPARE(pages[1]->ValeurVar[0][1], 4.0);
    QCOMPARE(codes_.back(), MajEfface);
  }

  // "Sup. ligne" on a typed page: the entry row below takes the next
  // number, whatever the page's size and the rows taken away.
  void ligneDeSaisieRenumerotee() {
    const struct {
      int points, premiere, derniere;
    } cas[] = {{3, 2, 2}, {4, 1, 1}, {7, 2, 4}};
    for (const auto& c : cas) {
      cleanup();
      init();
      document(c.points, 0);
      f_->ActiveOnglet(Tonglet::tableau);
      f_->coeur().tableau.MajGridVariab = true;
      f_->TraceGridVariab();
      QTableView* v = f_->grilleVariab();
      QAbstractItemModel* m = v->model();
      QCOMPARE(m->rowCount(), c.points + 1);
      v->selectionModel()->select(QItemSelection(m->index(c.premiere, 0), m->index(c.derniere, 1)),
                                  QItemSelectionModel::ClearAndSelect);
      f_->action("DelSelectBtn")->trigger();
      const int reste = c.points - (c.derniere - c.premiere + 1);
      QCOMPARE(pages[1]->nmes(), reste);
      QCOMPARE(m->rowCount(), reste + 1);
      QStringList numeros, attendus;
      for (int r = 0; r < m->rowCount(); ++r) {
        numeros << m->headerData(r, Qt::Vertical).toString();
        attendus << QString::number(r);
      }
      QCOMPARE(numeros, attendus);
    }
  }

  // The parameter grid's corner reads "Page" whole above one-digit page
  // numbers, with one page or several.
  void coinDesParametresLisible() {
    for (int nPages : {1, 3}) {
      cleanup();
      init();
      document(3);
      for (int p = 2; p <= nPages; ++p) QVERIFY(NouvellePage());
      pageCourante = 1;
      const int k = AjouteExperimentale("k", Constante);
      grandeurs[k]->fonct.genreC = g_experimentale;
      ConstruitListes();
      f_->resize(700, 500);
      f_->ActiveOnglet(Tonglet::parametres);
      QCoreApplication::processEvents();
      auto* coin = f_->grilleParam()->findChild<QLabel*>("Coin");
      QVERIFY(coin && coin->isVisible());
      const QFontMetrics fm(coin->font());
      QVERIFY2(coin->width() >= fm.horizontalAdvance("Page"),
               qPrintable(QString("%1 < %2").arg(coin->width()).arg(fm.horizontalAdvance("Page"))));
    }
  }

  // The palette's list of quantities follows the document: emptied for a
  // new document, filled again for the next one.
  void paletteSuitLeDocument() {
    document(2);
    compile({"z = 2*x"});
    auto* liste = f_->findChild<QListWidget*>("ListeGrandeur");
    QVERIFY(liste);
    auto noms = [liste] {
      QStringList l;
      for (int k = 0; k < liste->count(); ++k) l << liste->item(k)->text();
      return l;
    };
    QVERIFY(noms().contains("x") && noms().contains("z"));
    RazDocument();
    TWMKorMessage m;
    m.TypeMaJ = MajNouveau;
    f_->WMKorMaj(m);
    for (const char* n : {"x", "y", "z"}) QVERIFY2(!noms().contains(n), n);
    for (const char* nom : {"u", "v"}) AjouteExperimentale(nom, Variable);
    QVERIFY(NouvellePage());
    ConstruitListes();
    m.TypeMaJ = MajFichier;
    f_->WMKorMaj(m);
    QVERIFY(noms().contains("u") && noms().contains("v") && !noms().contains("x"));
  }

  // With KORVANEL_CAPTURES set to a folder, each tab of a small document is
  // saved there as a picture, to look at (run under xvfb-run with the xcb
  // platform). Nothing is checked.
  void captures() {
    const QString dossier = qEnvironmentVariable("KORVANEL_CAPTURES");
    if (dossier.isEmpty()) QSKIP("KORVANEL_CAPTURES not set");
    f_->resize(900, 560);
    QVERIFY(OuvreDocumentKw3(std::string(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3"));
    pageCourante = 1;
    TWMKorMessage m;
    m.TypeMaJ = MajFichier;
    f_->WMKorMaj(m);
    compile({"'calculs", "z = 2*x+y", "w = x*12345_m", "g = 9.81_m/s²", "2*pi*x[2]", "v = 3 *  + x"});
    QTest::qWait(200);
    f_->grab().save(dossier + "/expressions-erreur.png");
    compile({"'calculs", "z = 2*x+y", "w = x*12345_m", "g = 9.81_m/s²", "2*pi*x[2]"});
    QTest::qWait(200);
    f_->grab().save(dossier + "/expressions.png");
    f_->ActiveOnglet(Tonglet::tableau);
    QTest::qWait(200);
    f_->grab().save(dossier + "/tableau.png");
    f_->DeltaBtnClick(true);
    QTest::qWait(200);
    f_->grab().save(dossier + "/tableau-incertitudes.png");
    f_->ActiveOnglet(Tonglet::parametres);
    QTest::qWait(200);
    f_->grab().save(dossier + "/parametres.png");
    f_->DeltaBtnClick(false);
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    fenetresDocument.valeurs = f_.get();
    documentSimulation();
    f_->setMemo({"y = sin(2*pi*50*t)"});
    f_->WMKorMaj(m);
    QTest::qWait(200);
    f_->grab().save(dossier + "/simulation.png");
  }
};

QTEST_MAIN(TestFValeurs)
#include "test_fvaleurs.moc"
