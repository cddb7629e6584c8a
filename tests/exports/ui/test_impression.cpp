// The printout of a fitted two-page document printed to a PDF file and
// read back with pdftotext: header, sheet, "Modélisation", the graph and
// the results of each page, in that order; the LaTeX export of the same
// document through its dialog. Both dialogs choose their pages through the
// program's page choice and give the construction table.
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../graphwindow/ui/aide_fenetre.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "exports/ui/choixexportqt.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/printdlg.h"
#include "graph/equivalences.h"
#include "graph/ui/selectpagedlg.h"
#include "graph/latexgraphe.h"
#include "numeric/ui/impressionqt.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"
#include "document/repertoire.h"
#include "document/tables.h"

namespace {

// A small deviation, so that the fits have finite uncertainties.
double bruit(int k) { return (k % 2 == 0 ? 0.05 : -0.05) * (1 + k % 3); }

std::string lit(const std::string& nom) {
  std::ifstream f(nom);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool present(const char* programme) {
  return std::system((std::string("command -v ") + programme + " >/dev/null 2>&1").c_str()) == 0;
}

// The text of a PDF file as pdftotext reads it back.
std::string textePdf(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  if (std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()) != 0) return "<pdftotext>";
  return lit(txt);
}

// Compiles the .tex file nom (in dossier) with pdflatex, without shell
// escape; the error of its log when it fails, else "".
std::string compile(const std::string& dossier, const std::string& nom) {
  const int r = std::system(("cd '" + dossier + "' && pdflatex -no-shell-escape -interaction=nonstopmode "
                             "-halt-on-error '" + nom + ".tex' >'" + nom + ".sortie' 2>&1").c_str());
  if (r == 0) return {};
  const std::string log = lit(JoinChemin(dossier, nom + ".log"));
  const std::size_t e = log.find("\n!");
  return log.substr(e == std::string::npos ? 0 : e, 3000);
}

}  // namespace

class TestImpression : public QObject {
  Q_OBJECT
  std::unique_ptr<TFgrapheVariab> graphe_;
  std::unique_ptr<TFValeurs> valeurs_;
  std::string dossier_;

  // The printout of d as the PDF file nom.pdf, read back ("" when the print
  // failed).
  std::string imprimeEtLit(TPrintDlg& d, const std::string& nom) const {
    const std::string pdf = JoinChemin(dossier_, nom + ".pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return d.Imprime(p) ? textePdf(pdf) : std::string();
  }
  // The pages' new values through the values table and graph 1, page 1 shown.
  void valeursMisesAJour() {
    valeurs_->MajBtnClick();
    TWMKorMessage m;
    m.TypeMaJ = MajValeur;
    graphe_->WMKorMaj(m);
    QCoreApplication::processEvents();
    graphe_->coeur().WMCalcul(TcodeCalcul::valide);
    QCoreApplication::processEvents();
  }
  // "Exporter Latex" with its boxes as made, shown, no editor started.
  static TLatexDlg& dialogueLatex() {
    TLatexDlg& d = LatexDlg(nullptr);
    d.choix()->lit(TchoixParties{});
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    return d;
  }
  // The LaTeX export of d as nom.tex, compiled, its PDF read back; erreur
  // says what failed.
  std::string exporteEtLit(TLatexDlg& d, const std::string& nom, std::string& erreur) const {
    if (!d.ExporteLatex(QString::fromStdString(JoinChemin(dossier_, nom + ".tex")))) {
      erreur = "export";
      return {};
    }
    erreur = compile(dossier_, nom);
    return erreur.empty() ? textePdf(JoinChemin(dossier_, nom + ".pdf")) : std::string();
  }

  // The pages panel of the print or LaTeX dialog: "Choix des pages" shows
  // its button, which opens the page choice captioned titre; page 2 alone
  // is kept, and the choice announces no superposition.
  static void pageDeuxSeule(TchoixExportQt& c, const QString& titre) {
    QVERIFY(c.pages->isVisible());
    c.pageCourante->setChecked(true);
    QVERIFY(!c.pagesBtn->isVisible());
    c.choixPages->setChecked(true);
    QVERIFY(c.pagesBtn->isVisible());
    journalHooks().entrees.clear();
    QString vu;
    plusTard([&vu](QWidget* w) {
      auto* d = dynamic_cast<TSelectPageDlg*>(w);
      if (!d) {
        w->close();
        return;
      }
      vu = d->windowTitle();
      d->PageListBox->item(0)->setCheckState(Qt::Unchecked);
      d->PageListBox->item(1)->setCheckState(Qt::Checked);
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    c.pagesBtn->click();
    QCOMPARE(vu, titre);
    QVERIFY(!pages[1]->Active && pages[2]->Active);
    std::intptr_t annonce = -1;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::maj && e.contexte == MajSelectPage) annonce = e.argument;
    QCOMPARE(annonce, std::intptr_t{0});
  }

  // A page constant chosen for display, of value v1 on page 1 and v2 on
  // page 2 (never bound to the current page).
  static void constanteAffichee(const std::string& nom, const std::string& unite, double v1, double v2) {
    const auto k = static_cast<std::size_t>(AjouteExperimentale(nom, Constante));
    grandeurs[k]->setNomUnite(unite);
    ConstruitListes();
    pages[1]->ValeurConst[k] = v1;
    pages[2]->ValeurConst[k] = v2;
    ParamAffiches = {nom};
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    NomUtilisateur = "Mme Curie";
    dossier_ = JoinChemin(RepertoireTempPrive(), "impression_essai");
    std::system(("rm -rf '" + dossier_ + "' && mkdir -p '" + dossier_ + "'").c_str());
    valeurs_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = valeurs_.get();
    // Two pages of y = 2t + 1 (page 1) and y = 3t - 1 (page 2).
    PageDeColonnes({"t", "y"}, {"s", "m"}, {Colonne(8, [](int k) { return k * 0.5; }),
                                            Colonne(8, [](int k) { return 2 * k * 0.5 + 1 + bruit(k); })});
    auto* p2 = new Tpage;
    p2->Numero = 2;
    pages[2] = p2;
    NbrePages = 2;
    p2->setNmes(8);
    for (int k = 0; k < 8; ++k) {
      p2->ValeurVar[0][static_cast<std::size_t>(k)] = k * 0.5;
      p2->ValeurVar[1][static_cast<std::size_t>(k)] = 3 * k * 0.5 - 1 + bruit(k);
    }
    valeurs_->setMemo({"'Chute d'une bille", "v=2*y"});
    valeurs_->MajBtnClick();
    QVERIFY(OuvreFenetre(graphe_));
    TgrapheVariab& c = graphe_->coeur();
    c.setLignesModele({"y=a*t+b"});
    QCoreApplication::processEvents();
    c.WMCalcul(TcodeCalcul::valide);
    QCoreApplication::processEvents();
    for (int p : {2, 1}) {
      pageCourante = p;
      pages[p]->AffecteVariableP(false);
      pages[p]->AffecteConstParam(false);
      c.WMCalcul(TcodeCalcul::ajuste);
      QVERIFY2(pages[p]->ModeleCalcule, "fit");
    }
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule && pages[2]->ModeleCalcule);
  }
  void cleanup() {
    graphe_.reset();
    fenetresDocument.valeurs = nullptr;
    valeurs_.reset();
    if (!std::getenv("GARDE_ESSAI")) std::system(("rm -rf '" + dossier_ + "'").c_str());
    RazCoeur();
  }

  void impressionPdf() {
    TPrintDlg d;
    d.show();
    QCoreApplication::processEvents();
    QVERIFY(d.choix()->modeleVariab->isVisible());
    QVERIFY(d.choix()->pages->isVisible());
    d.choix()->grandeurs->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    d.choix()->choixPages->setChecked(true);
    d.nomFichier()->setChecked(true);
    d.date()->setChecked(true);
    d.entete()->setText("Classe de 1re");
    nomFichierDocument = "/essais/chute.kw3";
    const std::string pdf = JoinChemin(dossier_, "sortie.pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    QVERIFY(d.Imprime(p));
    QCOMPARE(pageCourante, 1);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) QSKIP("pdftotext absent");
    const std::string txt = JoinChemin(dossier_, "sortie.txt");
    QCOMPARE(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string t = lit(txt);
    const std::vector<std::string> ordre = {"Classe de 1re", "/essais/chute.kw3", "Chute d'une bille", "v=2*y",
                                            "Modélisation", "y=a*t+b", "N°1", "a=(", "N°2", "a=("};
    std::size_t pos = 0;
    for (const std::string& m : ordre) {
      const std::size_t p2 = t.find(m, pos);
      QVERIFY2(p2 != std::string::npos, (m + " absent ou hors d'ordre dans :\n" + t).c_str());
      pos = p2 + m.size();
    }
    QCOMPARE(NomUtilisateur, std::string("Classe de 1re"));
  }

  // "Nombre de copies" shows with its spin box only when more than one copy
  // is allowed, whatever the dialog's objects are called.
  void nombreDeCopies() {
    const int avant = MaxCopies;
    const auto remet = qScopeGuard([avant] { MaxCopies = avant; });
    for (const int maxi : {1, 3}) {
      MaxCopies = maxi;
      TPrintDlg d;
      for (QObject* o : d.findChildren<QObject*>()) o->setObjectName(o->objectName() + QStringLiteral("_autre"));
      d.show();
      QCoreApplication::processEvents();
      QLabel* libelle = nullptr;
      for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Nombre de copies")) libelle = l;
      QVERIFY(libelle);
      QCOMPARE(libelle->isVisible(), maxi > 1);
      QCOMPARE(d.findChild<QSpinBox*>()->isVisible(), maxi > 1);
    }
  }

  // Each page printed with its own constants, whatever page was current
  // when they were last bound; every sheet starts with the printout's own
  // lines.
  void constantesDeChaquePage() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    constanteAffichee("L", "m", 0.2, 1.5);
    TPrintDlg d;
    d.show();
    QCoreApplication::processEvents();
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    d.entete()->setText("");
    d.date()->setChecked(false);
    for (bool choixPages : {false, true}) {
      d.choix()->choixPages->setChecked(choixPages);
      const std::string pdf = JoinChemin(dossier_, choixPages ? "pages.pdf" : "courante.pdf");
      QPrinter p(QPrinter::HighResolution);
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(QString::fromStdString(pdf));
      QVERIFY(d.Imprime(p));
      const std::string t = textePdf(pdf);
      const std::size_t p1 = t.find("L=200 mm");
      QVERIFY2(p1 != std::string::npos, t.c_str());
      const std::size_t p2 = t.find("L=1,5");
      if (choixPages) QVERIFY2(p2 != std::string::npos && p2 > p1, t.c_str());
      else QVERIFY2(p2 == std::string::npos, t.c_str());
    }
    ParamAffiches.clear();
  }

  // A typed page (its table has an entry row on screen) printed: the
  // table's rows are the page's points, the empty entry row is left out.
  void tableauSansLigneDeSaisie() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    ModeAcquisition = 0;
    TPrintDlg d;
    d.show();
    QCoreApplication::processEvents();
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(false);
    d.choix()->grapheVariab->setChecked(false);
    d.choix()->choixPages->setChecked(false);
    d.entete()->setText("");
    d.date()->setChecked(false);
    for (const int n : {8, 3}) {
      pages[1]->setNmes(n);
      pageCourante = 1;
      pages[1]->AffecteVariableP(false);
      valeurs_->coeur().tableau.MajGridVariab = true;
      valeurs_->TraceGrid();
      QCOMPARE(valeurs_->grilleVariab()->model()->rowCount(), n + 1);  // on screen, the entry row
      const std::string t = imprimeEtLit(d, "saisie" + std::to_string(n));
      QVERIFY(!t.empty());
      std::istringstream lignes(t);
      std::string l;
      bool derniere = false, saisie = false;
      while (std::getline(lignes, l)) {
        std::istringstream mots(l);
        std::vector<std::string> m;
        for (std::string w; mots >> w;) m.push_back(w);
        if (m.empty()) continue;
        if (m[0] == std::to_string(n - 1) && m.size() >= 3) derniere = true;
        if (m.size() == 1 && m[0] == std::to_string(n)) saisie = true;
      }
      QVERIFY2(derniere, t.c_str());
      QVERIFY2(!saisie, t.c_str());
    }
  }

  // The pages chosen through the dialogs' own button are the pages printed
  // and exported: page 2's results, not page 1's.
  void pagesChoisiesParLeBouton() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    {
      TPrintDlg d;
      d.show();
      QCoreApplication::processEvents();
      pageDeuxSeule(*d.choix(), "Choix des pages à imprimer");
      if (QTest::currentTestFailed()) return;
      d.choix()->grandeurs->setChecked(false);
      d.choix()->tableauParam->setChecked(false);
      d.choix()->modeleVariab->setChecked(true);
      d.choix()->grapheVariab->setChecked(true);
      const std::string t = imprimeEtLit(d, "page2");
      QVERIFY(!t.empty());
      QVERIFY2(t.find("N°2") != std::string::npos, t.c_str());
      QVERIFY2(t.find("N°1") == std::string::npos, t.c_str());
    }
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    pages[1]->Active = true;
    TLatexDlg& d = LatexDlg(nullptr);
    // The dialog is kept for the run: its boxes back as made.
    const auto defauts = qScopeGuard([&d] { d.choix()->lit(TchoixParties{}); });
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    pageDeuxSeule(*d.choix(), "Choix des pages à sauver");
    if (QTest::currentTestFailed()) return;
    d.choix()->grandeurs->setChecked(false);
    d.choix()->tableauParam->setChecked(false);
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    std::string erreur;
    const std::string t = exporteEtLit(d, "page2", erreur);
    QVERIFY2(erreur.empty(), erreur.c_str());
    QVERIFY2(t.find("N°2") != std::string::npos, t.c_str());
    QVERIFY2(t.find("N°1") == std::string::npos, t.c_str());
    d.hide();
  }

  // The construction table of the first graph (a reticle mark with its
  // comment), offered under the name of the construction mode, and the
  // document-wide constants' grid below the page constants' one.
  void tableauDesConstructionsEtConstantesDuDocument() {
    if (!present("pdftotext")) QSKIP("pdftotext absent");
    valeurs_->setMemo({"v=2*y", "gz=9.81_m/s^2"});
    valeurs_->MajBtnClick();
    QCoreApplication::processEvents();
    QVERIFY(NbreConstGlb > 0);
    struct TmodeRetabli {
      TligneRappel avant = LigneRappelCourante;
      ~TmodeRetabli() { LigneRappelCourante = avant; }
    } retabli;
    LigneRappelCourante = lrReticule;
    Tequivalence e;
    e.ligneRappel = lrReticule;
    e.ve = 1.5;
    e.phe = 4;
    e.commentaire = "repere Alpha";
    graphe_->coeur().G(1).Equivalences[1].push_back(e);
    for (const bool tableaux : {false, true}) {
      TPrintDlg d;
      d.show();
      QCoreApplication::processEvents();
      QVERIFY(d.choix()->tangente->isVisible());
      QCOMPARE(d.choix()->tangente->text(), QString("Réticules"));
      // Only the tables could show the mark's comment and the constant.
      d.choix()->grandeurs->setChecked(false);
      d.choix()->grapheVariab->setChecked(false);
      d.choix()->modeleVariab->setChecked(false);
      d.choix()->tangente->setChecked(tableaux);
      d.choix()->tableauParam->setChecked(tableaux);
      const std::string t = imprimeEtLit(d, tableaux ? "tableaux" : "sans");
      QVERIFY(!t.empty());
      for (const char* motif : {"Commentaire", "repere Alpha", "gz"})
        QVERIFY2((t.find(motif) != std::string::npos) == tableaux, (std::string(motif) + " dans\n" + t).c_str());
    }
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    TLatexDlg& d = LatexDlg(nullptr);
    const auto defauts = qScopeGuard([&d] { d.choix()->lit(TchoixParties{}); });
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    QVERIFY(d.choix()->tangente->isVisible());
    QCOMPARE(d.choix()->tangente->text(), QString("Tableau Réticules"));
    QVERIFY(!d.choix()->tangente->isChecked());
    d.choix()->grandeurs->setChecked(false);
    d.choix()->grapheVariab->setChecked(false);
    d.choix()->tangente->setChecked(true);
    std::string erreur;
    const std::string t = exporteEtLit(d, "constructions", erreur);
    QVERIFY2(erreur.empty(), erreur.c_str());
    QVERIFY2(t.find("repere Alpha") != std::string::npos, t.c_str());
    QVERIFY2(t.find("Commentaire") != std::string::npos, t.c_str());
    d.hide();
  }

  void grandTableauInterdit() {
    TPrintDlg d;
    d.show();
    QCoreApplication::processEvents();
    d.choix()->tableauVariab->setChecked(true);
    Permute = true;
    pages[1]->setNmes(70);
    const std::string pdf = JoinChemin(dossier_, "grand.pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    journalHooks().entrees.clear();
    QVERIFY(!d.Imprime(p));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageGrandTableau));
  }

  void exportLatex() {
    TLatexDlg& d = LatexDlg(nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Exporter Latex"));
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.entete()->setText("Chute");
    const std::string tex = JoinChemin(dossier_, "doc.tex");
    QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
    const std::string t = lit(tex);
    QVERIFY(t.find("\n\\title{Chute}") != std::string::npos);
    QVERIFY(t.find("\\[ v=2\\cdot y \\]") != std::string::npos);
    QVERIFY(t.find("\\paragraph{Modélisation}") != std::string::npos);
    QVERIFY(t.find("\\begin{tikzpicture}") != std::string::npos);
    QVERIFY(t.find("\\end{document}") != std::string::npos);
    QVERIFY(t.find("\\begin{itemize}[label=]") != std::string::npos);
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    const std::string erreur = compile(dossier_, "doc");
    QVERIFY2(erreur.empty(), erreur.c_str());
    d.hide();
  }

  // "Exporter Latex" of a page of 2·10⁴ rows: the table is cut across
  // pages (a longtable holding every row) and pdflatex compiles it.
  void exportLatexGrandTableau() {
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    constexpr int n = 20000;
    Tpage& p = *pages[1];
    p.setNmes(n);
    for (int k = 0; k < n; ++k) {
      p.ValeurVar[0][static_cast<std::size_t>(k)] = k;
      p.ValeurVar[1][static_cast<std::size_t>(k)] = 2.0 * k + 1;
    }
    valeurs_->MajBtnClick();
    pageCourante = 1;
    TLatexDlg& d = LatexDlg(nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.choix()->pageCourante->setChecked(true);
    d.choix()->grandeurs->setChecked(false);
    d.choix()->modeleVariab->setChecked(false);
    d.choix()->grapheVariab->setChecked(false);
    d.choix()->tableauVariab->setChecked(true);
    const std::string tex = JoinChemin(dossier_, "grand.tex");
    QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
    d.hide();
    const std::string source = lit(tex);
    const std::size_t debut = source.find("\\endhead"), fin = source.find("\\end{longtable}");
    QVERIFY(source.find("\\begin{longtable}") != std::string::npos && debut != std::string::npos && fin != std::string::npos);
    QCOMPARE(std::count(source.begin() + static_cast<std::ptrdiff_t>(debut), source.begin() + static_cast<std::ptrdiff_t>(fin), '\n') - 1,
             static_cast<std::ptrdiff_t>(n));
    const std::string erreur = compile(dossier_, "grand");
    QVERIFY2(erreur.empty(), erreur.c_str());
  }

  // "Exporter Latex" of a page of times in heliocentric Julian days
  // (2460300.123 d every 0.25 d): the table writes each time apart from the
  // next, and so does the graph's side file, whose axis keeps its width;
  // pdflatex compiles it.
  void exportLatexTempsJuliens() {
    const int n = 40;
    for (int p : {1, 2}) {
      pages[p]->setNmes(n);
      for (int k = 0; k < n; ++k) {
        pages[p]->ValeurVar[0][static_cast<std::size_t>(k)] = 2460300.123 + 0.25 * k;
        pages[p]->ValeurVar[1][static_cast<std::size_t>(k)] = 12.1 + 0.4 * std::sin(k * 0.29);
      }
    }
    pageCourante = 1;
    valeursMisesAJour();
    TLatexDlg& d = dialogueLatex();
    d.choix()->pageCourante->setChecked(true);
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(false);
    const std::string tex = JoinChemin(dossier_, "juliens.tex");
    QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
    d.hide();
    // The table's times: the second cell of each point's row.
    std::vector<std::string> temps;
    std::istringstream lignes(lit(tex));
    for (std::string l; std::getline(lignes, l);) {
      const std::size_t a = l.find(" & ");
      if (a == std::string::npos || l.compare(0, a, std::to_string(temps.size())) != 0) continue;
      const std::size_t b = l.find(" & ", a + 3);
      temps.push_back(l.substr(a + 3, b - a - 3));
    }
    QCOMPARE(static_cast<int>(temps.size()), n);
    for (int k = 1; k < n; ++k) QVERIFY2(temps[k] != temps[k - 1], temps[k].c_str());
    // The graph's points: each abscissa written apart from the one before.
    int fichiers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dossier_)) {
      const std::string f = e.path().filename().string();
      if (f.rfind("juliens", 0) != 0 || f.size() < 4 || f.substr(f.size() - 4) != ".txt") continue;
      ++fichiers;
      std::istringstream points(lit(e.path().string()));
      std::string avant;
      for (std::string l; std::getline(points, l);) {
        const std::string x = l.substr(0, l.find('\t'));
        QVERIFY2(x != avant, (f + " : " + x).c_str());
        avant = x;
      }
    }
    QVERIFY(fichiers >= 1);
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    const std::string erreur = compile(dossier_, "juliens");
    QVERIFY2(erreur.empty(), erreur.c_str());
  }

  // "Exporter Latex" with the dialog's boxes as made, of pages of 10 to
  // 10⁶ rows (a sound record: a 440 Hz tone with noise, seeded): pdflatex
  // compiles the graph at every length, its side files holding no more
  // points than one axis may.
  void exportLatexGrapheDeToutesLongueurs_data() {
    QTest::addColumn<int>("n");
    for (int n : {10, 100, 1000, 20000, 100000, 1000000}) QTest::newRow(qPrintable(QString::number(n))) << n;
  }
  void exportLatexGrapheDeToutesLongueurs() {
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    QFETCH(int, n);
    std::mt19937 graine(static_cast<unsigned>(n));
    std::normal_distribution<double> bruit(0, 0.02);
    for (int p : {1, 2}) {
      pages[p]->setNmes(n);
      for (int k = 0; k < n; ++k) {
        const double t = k / 44100.0;
        pages[p]->ValeurVar[0][static_cast<std::size_t>(k)] = t;
        pages[p]->ValeurVar[1][static_cast<std::size_t>(k)] = 0.8 * std::sin(2 * M_PI * 440 * t) + bruit(graine);
      }
    }
    pageCourante = 1;
    valeursMisesAJour();
    const TgrapheKor& g = graphe_->coeur().G(1);
    QVERIFY(!g.courbes.empty());
    QCOMPARE(g.courbes[0]->finC - g.courbes[0]->DebutC + 1, n);
    TLatexDlg& d = dialogueLatex();
    const std::string nom = "long" + std::to_string(n);
    QVERIFY(d.ExporteLatex(QString::fromStdString(JoinChemin(dossier_, nom + ".tex"))));
    d.hide();
    const std::string erreur = compile(dossier_, nom);
    QVERIFY2(erreur.empty(), erreur.c_str());
    QVERIFY(std::filesystem::exists(JoinChemin(dossier_, nom + ".pdf")));
    // Every side file of the first axis together.
    std::size_t points = 0;
    for (const auto& e : std::filesystem::directory_iterator(dossier_)) {
      const std::string f = e.path().filename().string();
      if (f.rfind(nom, 0) == 0 && f.size() > 4 && f.substr(f.size() - 4) == ".txt") {
        const std::string t = lit(e.path().string());
        points += static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
      }
    }
    QVERIFY2(points > 0, "aucun point écrit");
    QVERIFY2(points <= static_cast<std::size_t>(std::max(n, NbrePointsAxeLatex)), qPrintable(QString::number(points)));
  }

  // Fitted or not, with a displayed constant of 1 kΩ and values of 10⁻⁶ in
  // the table, the document compiles and its PDF shows text, not LaTeX.
  void exportLatexLuDansLePdf() {
    if (!present("pdflatex") || !present("pdftotext")) QSKIP("pdflatex ou pdftotext absent");
    constanteAffichee("R", "\u03A9", 1000, 2200);
    valeurs_->setMemo({"'Chute d'une bille", "v=2*y", "w=y*1E-6"});
    valeurs_->MajBtnClick();
    QCoreApplication::processEvents();
    pages[1]->AffecteConstParam(false);
    TLatexDlg& d = LatexDlg(nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    for (const char* nom : {"ajuste", "libre"}) {
      if (std::string(nom) == "libre") {
        // A new model, not fitted yet: no results to list.
        graphe_->coeur().setLignesModele({"y=c*t^2+e"});
        QCoreApplication::processEvents();
        graphe_->coeur().WMCalcul(TcodeCalcul::valide);
        QCoreApplication::processEvents();
        QVERIFY(!pages[1]->ModeleCalcule);
      }
      const std::string tex = JoinChemin(dossier_, std::string(nom) + ".tex");
      QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
      const std::string source = lit(tex);
      QVERIFY2(source.find("\\begin{itemize}[label=]\n\\end{itemize}") == std::string::npos, nom);
      const std::string erreur = compile(dossier_, nom);
      QVERIFY2(erreur.empty(), (std::string(nom) + " : " + erreur).c_str());
      const std::string t = textePdf(JoinChemin(dossier_, std::string(nom) + ".pdf"));
      for (const char* motif : {"\\", "$", "\\SI", "\\item", "{", "}"})
        QVERIFY2(t.find(motif) == std::string::npos, (std::string(nom) + " : " + motif + " dans\n" + t).c_str());
      // The constant as a value with its unit: R = 1 kΩ.
      QVERIFY2(t.find("R = 1 k\u2126") != std::string::npos || t.find("R = 1 k\u03A9") != std::string::npos, t.c_str());
      if (std::string(nom) == "ajuste") {
        QVERIFY2(t.find("Ecart-type données-modèle") != std::string::npos, t.c_str());
        QVERIFY2(t.find("a=") != std::string::npos || t.find("a = ") != std::string::npos, t.c_str());
      }
      // w = y·10⁻⁶: the table shows powers of ten, not "·10⁻⁶" pasted as is.
      QVERIFY2(t.find("10") != std::string::npos && t.find("\u207B") == std::string::npos, t.c_str());
    }
    ParamAffiches.clear();
    d.hide();
  }

  // The sheet's formulas exported through the dialog keep the grouping of
  // their definitions (t-(x+1) is not t-x+1), and the document compiles.
  void exportLatexParentheses() {
    valeurs_->setMemo({"a=t+1", "b=t+2", "c=t+3", "x=2*t", "u=t-(x+1)", "p=t-(x-1)", "q1=a-(b+c)",
                       "q2=a-(b-c)", "q3=a/(b*c)", "q4=a/(b/c)", "q5=-(x)^2", "q6=(a+b)^2", "q7=a^(b+c)",
                       "q8=2*(x+1)", "q9=-(-x)", "q10=a*(-b)", "q11=(a*b)^c", "q12=(a^b)^c"});
    valeurs_->MajBtnClick();
    QCoreApplication::processEvents();
    TLatexDlg& d = LatexDlg(nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.choix()->grandeurs->setChecked(true);
    const std::string tex = JoinChemin(dossier_, "parentheses.tex");
    QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
    const std::string t = lit(tex);
    for (const char* ligne :
         {"\\[ u=t-(x+1) \\]", "\\[ p=t-(x-1) \\]", "\\[ q1=a-(b+c) \\]", "\\[ q2=a-(b-c) \\]",
          "\\[ q3=\\frac{a}{b\\cdot c} \\]", "\\[ q4=\\frac{a}{\\frac{b}{c}} \\]", "\\[ q6=(a+b)^2 \\]",
          "\\[ q7=a^{b+c} \\]", "\\[ q8=2\\cdot (x+1) \\]", "\\[ q9=-(-x) \\]", "\\[ q10=a\\cdot (-b) \\]",
          "\\[ q11=(a\\cdot b)^{c} \\]", "\\[ q12=(a^{b})^{c} \\]"})
      QVERIFY2(t.find(std::string("\n") + ligne + "\n") != std::string::npos, (std::string(ligne) + " absent de\n" + t).c_str());
    // The sign applies to the term: the opposite of the square.
    QVERIFY2(t.find("\\[ q5=-(x)^2 \\]") != std::string::npos, t.c_str());
    if (!present("pdflatex")) QSKIP("pdflatex absent");
    const std::string erreur = compile(dossier_, "parentheses");
    QVERIFY2(erreur.empty(), erreur.c_str());
    d.hide();
  }

  // Units typed m^2 and m_1_2, a page comment of 250 000 letters, then
  // one of 25 000 emoji (their codes beyond TeX's buffer): the export
  // compiles under pdflatex -no-shell-escape. Without units: the
  // deviation's power of ten belongs to its number, and the table has no
  // empty units row nor empty last row.
  void exportLatexUnitesEtTextesLongs() {
    if (!present("pdflatex") || !present("pdftotext")) QSKIP("pdflatex ou pdftotext absent");
    TLatexDlg& d = LatexDlg(nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    std::string emoji;
    for (int i = 0; i < 25000; ++i) emoji += "\U0001F600";  // 225 000 characters of codes
    const struct {
      const char* nom;
      const char* uniteT;
      const char* uniteY;
      std::string commentaire;
    } cas[] = {{"unites", "m_1_2", "m^2", std::string(250000, 'a')},
               {"emoji", "m^2", "m_1_2", emoji},
               {"sansunite", "", "", "Chute"}};
    for (const auto& c : cas) {
      grandeurs[0]->setNomUnite(c.uniteT);
      grandeurs[1]->setNomUnite(c.uniteY);
      if (!*c.uniteT) {
        // No computed quantity either: no quantity with a unit.
        valeurs_->setMemo({"'Chute d'une bille"});
        valeurs_->MajBtnClick();
        QCoreApplication::processEvents();
      }
      for (int p : {1, 2}) pages[p]->CommentaireP = c.commentaire;
      pageCourante = 1;
      graphe_->coeur().WMCalcul(TcodeCalcul::ajuste);
      QCoreApplication::processEvents();
      QVERIFY(pages[1]->ModeleCalcule);
      const std::string tex = JoinChemin(dossier_, std::string(c.nom) + ".tex");
      QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
      const std::string source = lit(tex);
      std::size_t longueur = 0;
      for (std::size_t p = 0, q; p < source.size(); p = q + 1) {
        q = source.find('\n', p);
        if (q == std::string::npos) q = source.size();
        longueur = std::max(longueur, q - p);
      }
      QVERIFY2(longueur < 10000, c.nom);
      const std::string erreur = compile(dossier_, c.nom);
      QVERIFY2(erreur.empty(), (std::string(c.nom) + " : " + erreur).c_str());
      if (std::string(c.nom) != "sansunite") continue;
      // The deviation of y, without unit, a few hundredths: "\SI{<n>e-3}{}".
      QVERIFY2(source.find("\\cdot }") == std::string::npos, source.c_str());
      QVERIFY2(source.find("e-3}{}") != std::string::npos, source.c_str());
      // Table: names row, then the values; its last row holds values.
      const std::size_t debut = source.find("\\begin{tabular}");
      const std::size_t fin = source.find("\\end{tabular}", debut);
      QVERIFY(debut != std::string::npos && fin != std::string::npos);
      std::vector<std::string> lignes;
      for (std::size_t p = source.find('\n', debut) + 1, q; p < fin; p = q + 1) {
        q = source.find('\n', p);
        lignes.push_back(source.substr(p, q - p));
      }
      QCOMPARE(static_cast<int>(lignes.size()), 1 + pages[1]->nmes());
      for (std::size_t i = 1; i < lignes.size(); ++i)
        QVERIFY2(lignes[i].find("&  &") == std::string::npos && lignes[i].find("& \\\\") == std::string::npos,
                 lignes[i].c_str());
    }
    d.hide();
  }

  // "&Imprimer" works on the first try with no printer installed (the
  // destination is asked for), and a job that could not start leaves the
  // printer usable.
  // A student's document whose every text tries LaTeX (meaning, unit, page
  // comment, sheet comment, text column, constant's unit, title): the
  // export compiles under pdflatex -no-shell-escape, the PDF shows each text
  // as typed, no file outside is read and none is written.
  void exportLatexDocumentHostile() {
    if (!present("pdflatex") || !present("pdftotext")) QSKIP("pdflatex ou pdftotext absent");
    const std::string classe = JoinChemin(dossier_, "classe");
    std::filesystem::create_directories(classe);
    {
      std::ofstream secret(JoinChemin(dossier_, "secret.tex"));
      secret << "CONFIDENTIEL\n";
    }
    const std::string lire = "\\input{../secret}";
    const std::string ecrire = "\\immediate\\openout5=pirate.tex\\immediate\\write5{x}\\immediate\\closeout5";
    const std::string categorie = "\\catcode`\\%=11 1 \\ 2 % pres";
    grandeurs[IndexNom("t")]->fonct.expression = lire + " }{";
    constanteAffichee("R", "k\\" + lire, 1000, 2200);
    const auto q = static_cast<std::size_t>(AjouteExperimentale("note", Variable));
    grandeurs[q]->fonct.genreC = g_texte;
    ConstruitListes();
    pages[1]->setTexteVar(static_cast<int>(q), 0, "$" + lire + "$");
    pages[1]->setTexteVar(static_cast<int>(q), 1, categorie);
    pages[1]->setTexteVar(static_cast<int>(q), 2, "\\SI{1}{" + ecrire + "}");
    pages[1]->CommentaireP = categorie;
    valeurs_->setMemo({"'" + ecrire, "'" + categorie, "v=2*y"});
    valeurs_->MajBtnClick();
    QCoreApplication::processEvents();
    pageCourante = 1;
    pages[1]->AffecteConstParam(false);
    TLatexDlg& d = LatexDlg(nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.entete()->setText(QString::fromStdString("}" + lire + "{"));
    d.choix()->grandeurs->setChecked(true);
    d.choix()->tableauVariab->setChecked(true);
    d.choix()->modeleVariab->setChecked(true);
    d.choix()->grapheVariab->setChecked(true);
    QVERIFY(d.ExporteLatex(QString::fromStdString(JoinChemin(classe, "eleve.tex"))));
    const std::string erreur = compile(classe, "eleve");
    QVERIFY2(erreur.empty(), erreur.c_str());
    const std::string t = textePdf(JoinChemin(classe, "eleve.pdf"));
    QVERIFY2(t.find("CONFIDENTIEL") == std::string::npos, t.c_str());
    QVERIFY(!std::filesystem::exists(JoinChemin(classe, "pirate.tex")));
    QVERIFY(!std::filesystem::exists(JoinChemin(dossier_, "pirate.tex")));
    for (const std::string& texte : {lire, std::string("\\immediate\\openout5=pirate.tex"),
                                     std::string("\\catcode"), std::string("1 \\ 2 % pres")})
      QVERIFY2(t.find(texte) != std::string::npos, (texte + " absent de\n" + t).c_str());
    ParamAffiches.clear();
    d.hide();
  }

  void impressionDesLePremierEssai() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("imprimantes installées");
    TPrintDlg d;
    d.show();
    QCoreApplication::processEvents();
    const std::string pdf = JoinChemin(dossier_, "premier.pdf");
    int demandes = 0;
    d.choixDestination = [&](QPrinter& p) {
      ++demandes;
      p.setOutputFileName(QString::fromStdString(pdf));
      return true;
    };
    journalHooks().entrees.clear();
    QVERIFY(d.ImprimeSurImprimante());
    QCOMPARE(demandes, 1);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    QVERIFY(std::filesystem::file_size(pdf) > 0);
    // The destination chosen stays, but the printout written there is not
    // replaced without a question: "yes" prints over it, without the box.
    const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
    journalHooks().reponseConfirmation = true;
    QVERIFY(d.ImprimeSurImprimante());
    QCOMPARE(demandes, 1);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), questions + 1);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::confirmation), std::string("premier.pdf existe déjà. Le remplacer ?"));
    // "No": the box again, the printout goes where it says; the first one
    // stays as it was.
    const auto taille = std::filesystem::file_size(pdf);
    const auto date = std::filesystem::last_write_time(pdf);
    const std::string autre = JoinChemin(dossier_, "autre.pdf");
    d.choixDestination = [&](QPrinter& p) {
      ++demandes;
      p.setOutputFileName(QString::fromStdString(autre));
      return true;
    };
    journalHooks().reponseConfirmation = false;
    QVERIFY(d.ImprimeSurImprimante());
    journalHooks().reponseConfirmation = true;
    QCOMPARE(demandes, 2);
    QVERIFY(std::filesystem::file_size(autre) > 0);
    QCOMPARE(std::filesystem::file_size(pdf), taille);
    QVERIFY(std::filesystem::last_write_time(pdf) == date);
    // Abandoning the question prints nothing and says nothing (the run's
    // printer without destination again).
    ImprimanteCourante().setOutputFileName(QString());
    TPrintDlg d2;
    d2.choixDestination = [](QPrinter&) { return false; };
    QVERIFY(!d2.ImprimeSurImprimante());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    // A job that cannot start: said once; the next one prints.
    d.imprimante().setOutputFileName(QString::fromStdString(JoinChemin(dossier_, "absent/x.pdf")));
    QVERIFY(!d.ImprimeSurImprimante());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageTravailNonOuvert));
    const std::string pdf2 = JoinChemin(dossier_, "second.pdf");
    d.imprimante().setOutputFileName(QString::fromStdString(pdf2));
    QVERIFY(d.ImprimeSurImprimante());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QVERIFY(std::filesystem::file_size(pdf2) > 0);
    // The destination box accepted without a file: the job cannot start
    // and leaves the printer active; said once, and the next job prints.
    d.choixDestination = [](QPrinter&) { return true; };
    d.imprimante().setOutputFileName(QString());
    QVERIFY(!d.ImprimeSurImprimante());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{2});
    const std::string pdf3 = JoinChemin(dossier_, "troisieme.pdf");
    d.imprimante().setOutputFileName(QString::fromStdString(pdf3));
    QVERIFY(d.ImprimeSurImprimante());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{2});
    QVERIFY(std::filesystem::file_size(pdf3) > 0);
  }

  void editeurExecutable() {
    TLatexDlg& d = LatexDlg(nullptr);
    journalHooks().entrees.clear();
    const std::string texte = JoinChemin(dossier_, "pas_un_programme.txt");
    std::ofstream(texte) << "x";
    QVERIFY(!d.choisitEditeur(QString::fromStdString(texte)));
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::erreur).find("n'est pas un programme") != std::string::npos);
    QVERIFY(d.choisitEditeur("/bin/true"));
    QCOMPARE(d.LatexEditor, QString("/bin/true"));
  }

  void cleanupTestCase() { delete &LatexDlg(nullptr); }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
