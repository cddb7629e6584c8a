// The printout of a fitted two-page document printed to a PDF file and
// read back with pdftotext: header, sheet, "Modélisation", the graph and
// the results of each page, in that order; the LaTeX export of the same
// document through its dialog.
#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QtTest>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../../graphwindow/ui/aide_fenetre.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "exports/ui/choixexportqt.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/printdlg.h"
#include "graph/latexgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

// A small deviation, so that the fits have finite uncertainties.
double bruit(int k) { return (k % 2 == 0 ? 0.05 : -0.05) * (1 + k % 3); }

std::string lit(const std::string& nom) {
  std::ifstream f(nom);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

class TestImpression : public QObject {
  Q_OBJECT
  std::unique_ptr<TFgrapheVariab> graphe_;
  std::unique_ptr<TFValeurs> valeurs_;
  std::string dossier_;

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
    c.WMCalcul(1);
    QCoreApplication::processEvents();
    for (int p : {2, 1}) {
      pageCourante = p;
      pages[p]->AffecteVariableP(false);
      pages[p]->AffecteConstParam(false);
      c.WMCalcul(3);
      QVERIFY2(pages[p]->ModeleCalcule, "fit");
    }
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule && pages[2]->ModeleCalcule);
  }
  void cleanup() {
    graphe_.reset();
    fenetresDocument.valeurs = nullptr;
    valeurs_.reset();
    std::system(("rm -rf '" + dossier_ + "'").c_str());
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
    d.show();
    QCoreApplication::processEvents();
    d.lanceEditeur()->setChecked(false);
    d.entete()->setText("Chute");
    const std::string tex = JoinChemin(dossier_, "doc.tex");
    QVERIFY(d.ExporteLatex(QString::fromStdString(tex)));
    const std::string t = lit(tex);
    QVERIFY(t.find("%\\title{Chute}") != std::string::npos);
    QVERIFY(t.find("\\[ v=2\\cdot y \\]") != std::string::npos);
    QVERIFY(t.find("\\paragraph{Modélisation}") != std::string::npos);
    QVERIFY(t.find("\\begin{tikzpicture}") != std::string::npos);
    QVERIFY(t.find("\\end{document}") != std::string::npos);
    QVERIFY(t.find("\\begin{itemize}[label=]") != std::string::npos);
    if (std::system("command -v pdflatex >/dev/null 2>&1") != 0) QSKIP("pdflatex absent");
    const int r = std::system(("cd '" + dossier_ + "' && pdflatex -interaction=nonstopmode -halt-on-error doc.tex >doc.sortie 2>&1").c_str());
    if (r != 0) {
      const std::string log = lit(JoinChemin(dossier_, "doc.log"));
      const std::size_t e = log.find("\n!");
      QFAIL(log.substr(e == std::string::npos ? 0 : e, 3000).c_str());
    }
    d.hide();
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
