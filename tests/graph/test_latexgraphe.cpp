// LaTeX figure of a graph: the pgfplots lines of linear, log-log, decibel,
// inverse and two-world graphs, uncertainties, a model, vectors and every
// marker; the side files over the axis factors and their thinning; the base
// name; the document list; the figure compiled by pdflatex when it is
// installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <sstream>

#include "docfiles/ecritkw3.h"
#include "document/aide_modeles.h"
#include "graph/annotations.h"
#include "graph/equivalences.h"
#include "graph/graphker.h"
#include "graph/latexgraphe.h"
#include "graph/aide_graphe.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "numeric/colonnespixels.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class LatexTest : public ModeleTest {
protected:
  TgrapheKor g;
  std::vector<std::unique_ptr<TVecteur>> colonnes;

  void SetUp() override {
    ModeleTest::SetUp();
    t->setNomUnite("s");
    y->setNomUnite("V");
    page->CommentaireP = "Essai";
    g.OptionGraphe.reset();
    monde(0, gLin, 0, 10);
    monde(1, gLin, -1, 1);
    g.grapheOK = true;
  }

  void monde(int m, Tgraduation gr, double mini, double maxi, double f = 1) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    w.Graduation = gr;
    w.mini = mini;
    w.maxi = maxi;
    w.Fexposant = f;
    w.defini = true;
  }
  const TVecteur& colonne(TVecteur v) {
    colonnes.push_back(std::make_unique<TVecteur>(std::move(v)));
    return *colonnes.back();
  }
  // A curve of the points (x, y) on world m, red crosses and line.
  TCourbe* courbe(const TVecteur& x, const TVecteur& y, int m = 1, int page = 1) {
    TCourbe* c = g.AjouteCourbe(colonne(x), colonne(y), m, static_cast<int>(x.size()), t, this->y,
                                page);
    c->setStyle(clRed, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trLigne);
    c->trace.set(trPoint);
    return c;
  }
  TfigureLatex figure(const std::string& nom = "/d/fig.tex") {
    TfigureLatex f;
    EXPECT_TRUE(FigureLatex(g, nom, '1', f));
    return f;
  }
  static const TfichierLatex* fichier(const TfigureLatex& f, const std::string& nom) {
    for (const auto& x : f.fichiers)
      if (x.nom == nom) return &x;
    return nullptr;
  }
  static std::vector<std::string> lignesDe(const std::string& s) {
    std::vector<std::string> r;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  }
  // Lines from the first one starting with debut (included), n of them.
  static std::vector<std::string> extrait(const TfigureLatex& f, const std::string& debut,
                                          std::size_t n) {
    for (std::size_t i = 0; i < f.lignes.size(); ++i)
      if (f.lignes[i].rfind(debut, 0) == 0)
        return {f.lignes.begin() + static_cast<std::ptrdiff_t>(i),
                f.lignes.begin() + static_cast<std::ptrdiff_t>(std::min(i + n, f.lignes.size()))};
    return {};
  }
  static bool contient(const TfigureLatex& f, const std::string& ligne) {
    return std::find(f.lignes.begin(), f.lignes.end(), ligne) != f.lignes.end();
  }
};

TVecteur suite(int n, double debut, double pas) {
  TVecteur v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = debut + pas * i;
  return v;
}

}  // namespace

TEST_F(LatexTest, GrapheLineaire) {
  g.OptionGraphe.set(OgQuadrillage);
  courbe({0, 2.5, 5, 7.5, 10}, {-1, -0.5, 0, 0.5, 1});
  const TfigureLatex f = figure();
  const std::vector<std::string> attendu = {
      "",
      "\\begin{tikzpicture}",
      "\\begin{axis}[",
      "height=10cm,width=15cm",
      ",axis x line=bottom,axis y line=left",
      ",xmin=0,xmax=10",
      ",restrict x to domain*=-100:110",
      ",ymin=-1,ymax=1",
      ",restrict y to domain*=-21:21",
      ",grid=major",
      ",title={Essai}",
      ",xlabel={$t/s$}",
      ",ylabel={$y/V$}",
      "]",
      "\\addplot[draw=red,mark=+] file {fig10.txt};",
      "\\end{axis}",
      "\\end{tikzpicture}",
      "",
  };
  EXPECT_EQ(f.lignes, attendu);
  ASSERT_EQ(f.fichiers.size(), 1u);
  EXPECT_EQ(f.fichiers[0].nom, "/d/fig10.txt");
  EXPECT_EQ(f.fichiers[0].contenu, "0\t-1\n2.5\t-0.5\n5\t0\n7.5\t0.5\n10\t1\n");
}

// Axes through zero, orthonormal frame, line without points, points
// without line, a reversed ordinate.
TEST_F(LatexTest, OptionsDuGraphe) {
  g.OptionGraphe.set(OgZeroGradue);
  g.OptionGraphe.set(OgOrthonorme);
  g.monde[1].axeInverse = true;
  TCourbe* c = courbe({0, 1}, {0, 1});
  c->trace.reset(trPoint);
  TCourbe* d = courbe({0, 1}, {1, 0});
  d->trace.reset(trLigne);
  const TfigureLatex f = figure();
  EXPECT_TRUE(contient(f, ",axis x line=center,axis y line=center"));
  EXPECT_TRUE(contient(f, ",axis equal=true"));
  EXPECT_TRUE(contient(f, ",y dir=reverse"));
  EXPECT_FALSE(contient(f, ",grid=major"));
  EXPECT_TRUE(contient(f, "\\addplot[draw=red,mark=none] file {fig10.txt};"));
  EXPECT_TRUE(contient(f, "\\addplot[draw=red,only marks,mark=+] file {fig11.txt};"));
}

TEST_F(LatexTest, LogLog) {
  monde(0, gLog, -1, 2);
  monde(1, gLog, 0, 3);
  courbe({0.1, 1, 10, 100}, {1, 10, 100, 1000});
  const TfigureLatex f = figure();
  EXPECT_EQ(extrait(f, "\\begin{loglog", 5),
            (std::vector<std::string>{"\\begin{loglogaxis}[", "height=10cm,width=15cm",
                                      ",axis x line=bottom,axis y line=left", ",xmin=0.1,xmax=100",
                                      ",ymin=1,ymax=1000"}));
  EXPECT_TRUE(contient(f, "\\end{loglogaxis}"));
  // pgfplots takes the plain values on log axes.
  EXPECT_EQ(f.fichiers[0].contenu, "0.1\t1\n1\t10\n10\t100\n100\t1000\n");
  // One log axis only.
  monde(1, gLin, 0, 1000);
  EXPECT_TRUE(contient(figure(), "\\begin{semilogxaxis}["));
  monde(0, gLin, 0, 100);
  monde(1, gLog, 0, 3);
  EXPECT_TRUE(contient(figure(), "\\begin{semilogyaxis}["));
}

// A decibel world is written as drawn: its limits and the values in dB on a
// linear axis, values below MinidB raised to it.
TEST_F(LatexTest, Decibels) {
  monde(1, gdB, -40, 0);
  courbe({1, 2, 3, 4}, {1, 0.1, 0.01, 1e-9});
  const TfigureLatex f = figure();
  EXPECT_TRUE(contient(f, "\\begin{axis}["));
  EXPECT_TRUE(contient(f, ",ymin=-40,ymax=0"));
  EXPECT_TRUE(contient(f, ",ylabel={$y (dB)$}"));
  EXPECT_EQ(f.fichiers[0].contenu, "1\t0\n2\t-20\n3\t-40\n4\t-120\n");
}

// An inverse world: reciprocal coordinates, ticks labelled with the plain
// values (decades and, on a short range, the values between them where
// they stand apart).
TEST_F(LatexTest, Inverse) {
  monde(0, gInv, 0.1, 1);  // plain 1 .. 10
  courbe({1, 2, 4, 10}, {0, 0.5, 0.75, 0.9});
  const TfigureLatex f = figure();
  EXPECT_EQ(extrait(f, ",xmin=", 6),
            (std::vector<std::string>{
                ",xmin=0.1,xmax=1", ",restrict x to domain*=-8.9:10", ",ymin=-1,ymax=1",
                ",restrict y to domain*=-21:21",
                ",xtick={0.1,0.2,0.3333,0.5,1},xticklabels={$10$,$5$,$3$,$2$,$1$}",
                ",minor xtick={0.1111,0.125,0.1429,0.1667,0.25}"}));
  EXPECT_EQ(f.fichiers[0].contenu, "1\t0\n0.5\t0.5\n0.25\t0.75\n0.1\t0.9\n");
  // A wide inverse ordinate: decades only, labels in powers of ten.
  monde(1, gInv, 1e-3, 10);  // plain 0.1 .. 1000
  const TfigureLatex f2 = figure();
  EXPECT_TRUE(contient(f2, ",ytick={0.001,0.01,0.1,1,10},yticklabels={$1000$,$100$,$10$,$1$,$0.1$}"))
      << f2.lignes[7];
}

// A second ordinate world gets its own axis at the right, overlaid on the
// first with the same abscissa range; its curves and its title are its own.
TEST_F(LatexTest, DeuxMondes) {
  monde(2, gLin, 0, 200, 1);
  Tpage* p2 = nouvellePage(3);
  p2->CommentaireP = "Seconde";
  lie(1);
  courbe({0, 5, 10}, {0, 1, 0});
  courbe({0, 5, 10}, {100, 200, 150}, 2, 2)->setStyle(clBlue, psSolid, mCercle);
  const TfigureLatex f = figure();
  const auto debut = std::find(f.lignes.begin(), f.lignes.end(), "\\end{axis}");
  ASSERT_NE(debut, f.lignes.end());
  const std::vector<std::string> second(debut + 1, f.lignes.end());
  EXPECT_EQ(second, (std::vector<std::string>{
                        "\\begin{axis}[",
                        "height=10cm,width=15cm",
                        ",axis x line=none,axis y line=right",
                        ",xmin=0,xmax=10",
                        ",restrict x to domain*=-100:110",
                        ",ymin=0,ymax=200",
                        ",restrict y to domain*=-2000:2200",
                        ",title={N°2 Seconde}",
                        ",ylabel={$y/V$}",
                        "]",
                        "\\addplot[draw=blue,mark=o] file {fig11.txt};",
                        "\\end{axis}",
                        "\\end{tikzpicture}",
                        "",
                    }));
  EXPECT_TRUE(contient(f, ",title={N°1 Essai}"));
  EXPECT_TRUE(contient(f, "\\addplot[draw=red,mark=+] file {fig10.txt};"));
  EXPECT_EQ(std::count(f.lignes.begin(), f.lignes.end(), "\\begin{tikzpicture}"), 1);
}

// Uncertainty marks: four columns over the axis factors; plain markers when
// uncertainties are not shown.
TEST_F(LatexTest, Incertitudes) {
  monde(0, gLin, 0, 4000, 1000);
  TCourbe* c = courbe({1000, 2000, 3000}, {0.1, 0.2, 0.3});
  c->trace.reset(trLigne);
  c->Motif = mIncert;
  c->incertX.propre() = {100, 100, 200};
  c->incertY.propre() = {0.01, 0.02, 0.03};
  TraceIncertitude = true;
  TfigureLatex f = figure();
  EXPECT_TRUE(contient(f, "\\addplot[draw=red,only marks,error bars/.cd,y dir=both, y explicit,"
                          "x dir=both, x explicit,error mark=none] "
                          "table[x error index=2,y error index=3] {fig10.txt};"));
  EXPECT_EQ(f.fichiers[0].contenu, "1\t0.1\t0.1\t0.01\n2\t0.2\t0.1\t0.02\n3\t0.3\t0.2\t0.03\n");
  // Uncertainties shown turn a cross into uncertainty marks, as drawn.
  c->Motif = mCroix;
  EXPECT_EQ(figure().fichiers[0].contenu, f.fichiers[0].contenu);
  // Not shown: the marker of the slot.
  TraceIncertitude = false;
  c->Motif = mIncert;
  f = figure();
  EXPECT_TRUE(contient(f, "\\addplot[draw=red,only marks,mark=+] file {fig10.txt};"));
  EXPECT_EQ(f.fichiers[0].contenu, "1\t0.1\n2\t0.2\n3\t0.3\n");
}

// On a decibel axis the uncertainty is half the span of the marks in dB.
TEST_F(LatexTest, IncertitudesEnDecibels) {
  monde(1, gdB, -40, 20);
  TCourbe* c = courbe({1}, {1});
  c->Motif = mIncert;
  c->incertX.propre() = {0};
  c->incertY.propre() = {0.5};
  TraceIncertitude = true;
  const std::vector<std::string> l = lignesDe(figure().fichiers[0].contenu);
  ASSERT_EQ(l.size(), 1u);
  // (20 log10 1.5 - 20 log10 0.5) / 2 = 10 log10 3 = 4.771
  EXPECT_EQ(l[0], "1\t0\t0\t4.771");
}

// A model curve: the pgfplots expression with the abscissa scaled back to
// the model's units and the ordinate to the axis's, over the curve's
// domain; the data line follows, commented out.
TEST_F(LatexTest, Modele) {
  ASSERT_TRUE(compileModele(1, "y=a*t^2+b"));
  fixeParam(1, 2);
  fixeParam(2, 500);
  monde(0, gLin, 0, 5000, 1000);
  monde(1, gLin, 0, 60000, 1000);
  TCourbe* c = courbe({0, 1000, 2000, 3000, 4000, 5000}, {0, 1, 2, 3, 4, 5});
  c->trace.reset(trPoint);
  c->IndexModele = 1;
  const TfigureLatex f = figure();
  const std::vector<std::string> l = extrait(f, "\\addplot", 3);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "\\addplot[domain=0:5,red,samples=5]{(2*(x*10^(3))^2+500)*10^(-3)};");
  EXPECT_EQ(l[1], "% En cas de problème avec la ligne précédente décommenter la ligne suivante");
  EXPECT_EQ(l[2], "%\\addplot[draw=red,mark=none] file {fig10.txt};");
  // A model whose text cannot be written: the data line alone.
  c->IndexModele = 3;
  EXPECT_EQ(extrait(figure(), "\\addplot", 1),
            std::vector<std::string>{"\\addplot[draw=red,mark=none] file {fig10.txt};"});
}

// A graph's model curve is the law that graph fitted, whichever other
// window has a model of the same number: the variables graph writes its
// pages' model, the parameters graph its own law over the pages.
TEST_F(LatexTest, ModeleDuGrapheQuiLeTrace) {
  ASSERT_TRUE(compileModele(1, "y=a*t^2+b"));
  fixeParam(1, 2);
  fixeParam(2, 500);
  int pos = 0, lon = 0;
  ASSERT_TRUE(modelesGlb[1]->compileM("y=k*t+c", pos, lon)) << messageErreurCompile;
  // The window gives its law the abscissa of its graph.
  modelesGlb[1]->indexX = static_cast<TcodeGrandeur>(IndexNom("t"));
  parametres[rangParam(ParamGlb)][1]->valeurCourante = 3;
  parametres[rangParam(ParamGlb)][2]->valeurCourante = 7;
  const struct {
    bool grapheParam;
    const char* ligne;
  } cas[] = {{false, "\\addplot[domain=0:5,red,samples=5]{2*(x)^2+500};"},
             {true, "\\addplot[domain=0:5,red,samples=5]{3*x+7};"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.grapheParam ? "graphe des paramètres" : "graphe des variables");
    g.courbes.clear();
    g.grapheParam = c.grapheParam;
    TCourbe* k = courbe({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
    k->trace.reset(trPoint);
    k->IndexModele = 1;
    const std::vector<std::string> l = extrait(figure(), "\\addplot", 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], c.ligne);
  }
}

// On a decibel ordinate and an inverse abscissa the model is written as
// drawn.
TEST_F(LatexTest, ModeleDecibelsEtInverse) {
  ASSERT_TRUE(compileModele(1, "y=a/t"));
  fixeParam(1, 2);
  monde(0, gInv, 0.1, 1);
  monde(1, gdB, -20, 0);
  TCourbe* c = courbe({1, 10}, {2, 0.2});
  c->trace.reset(trPoint);
  c->IndexModele = 1;
  EXPECT_EQ(extrait(figure(), "\\addplot", 1),
            std::vector<std::string>{
                "\\addplot[domain=1:10,red,samples=2]({1/x},{20*log10(2/x)});"});
}

// Vectors: one V file and one A file per curve, every step-th point,
// lengths scaled by the vector world.
TEST_F(LatexTest, VecteursUnFichierParCourbe) {
  g.mondeVecteur[1].maxi = 2;
  g.mondeVecteur[2].maxi = 4;
  const TVecteur x = suite(100, 0, 0.1);
  TCourbe* c[2];
  for (int k = 0; k < 2; ++k) {
    c[k] = courbe(x, suite(100, 0, 0.01 * (k + 1)));
    c[k]->trace.set(trVitesse);
    c[k]->trace.set(trAcceleration);
    c[k]->valXder.propre().assign(100, 1);
    c[k]->valYder.propre().assign(100, k + 1.0);
    c[k]->valXder2.propre().assign(100, 0);
    c[k]->valYder2.propre().assign(100, -(k + 1.0));
  }
  const TfigureLatex f = figure();
  for (int k = 0; k < 2; ++k) {
    const std::string i = std::to_string(k);
    const TfichierLatex* v = fichier(f, "/d/fig1" + i + "V.txt");
    const TfichierLatex* a = fichier(f, "/d/fig1" + i + "A.txt");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(a, nullptr);
    const std::vector<std::string> lv = lignesDe(v->contenu), la = lignesDe(a->contenu);
    // Step 99 div 32 + 1 = 4: points 0, 4, ... 96.
    ASSERT_EQ(lv.size(), 26u);
    EXPECT_EQ(lv[0], "x\ty\tu\tv");
    // k = (10 - 0) * 2 / 2 * 0.06 = 0.6 for velocities, 0.3 for accelerations.
    EXPECT_EQ(lv[2], "0.4\t" + FloatToStrLatex(0.04 * (k + 1)) + "\t0.6\t" +
                         FloatToStrLatex(0.6 * (k + 1)));
    EXPECT_EQ(la[2], "0.4\t" + FloatToStrLatex(0.04 * (k + 1)) + "\t0\t" +
                         FloatToStrLatex(-0.3 * (k + 1)));
    EXPECT_TRUE(contient(f, "\\addplot[red,line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},"
                            "-stealth] table {fig1" + i + "V.txt};"));
    EXPECT_TRUE(contient(f, "\\addplot[blue,line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},"
                            "-stealth] table {fig1" + i + "A.txt};"));
  }
  EXPECT_NE(fichier(f, "/d/fig10V.txt")->contenu, fichier(f, "/d/fig11V.txt")->contenu);
  EXPECT_EQ(std::count(f.lignes.begin(), f.lignes.end(),
                       "% ajouter éventuellement \",scale arrows=...\" avant l'accolade fermante"),
            2);
}

// A curve without any point that can be written (missing values, values
// outside a log axis): no file, no data line; nor vectors without values.
TEST_F(LatexTest, CourbeSansPoint) {
  courbe({0, 1}, {NaNd, NaNd});
  TCourbe* c = courbe({0, 1}, {0, 1});
  c->trace.set(trVitesse);
  c->valXder.propre() = {NaNd, NaNd};
  c->valYder.propre() = {NaNd, NaNd};
  monde(1, gLog, 0, 1);
  TCourbe* n = courbe({0, 1}, {-1, 0});
  TfigureLatex f = figure();
  ASSERT_EQ(f.fichiers.size(), 1u);
  EXPECT_EQ(f.fichiers[0].nom, "/d/fig11.txt");
  EXPECT_EQ(extrait(f, "\\addplot", 2),
            (std::vector<std::string>{"\\addplot[draw=red,mark=+] file {fig11.txt};",
                                      "\\end{semilogyaxis}"}));
  (void)n;
}

TEST_F(LatexTest, ChaqueMarqueur) {
  const struct {
    Tmotif motif;
    const char* options;
  } cas[] = {
      {mCroix, ",mark=+"},
      {mCroixDiag, ",mark=x"},
      {mCercle, ",mark=o"},
      {mCarre, ",mark=square"},
      {mLosange, ",mark=diamond"},
      {mCerclePlein, ",mark=*,mark options={fill=red}"},
      {mCarrePlein, ",mark=square*,mark options={fill=red}"},
      {mEchantillon, ",ycomb,mark=*"},
      {mHisto, ",ybar,bar width=5pt,ybar interval=0"},
      {mSpectre, ",ycomb"},
      {mPixel, ",mark=,mark options={xscale=1,yscale=1}"},
      {mReticule, ",mark=*"},
      {mBarreD, ",mark=*"},
      {mBarreG, ",mark=*"},
      {mLigneH, ",mark=*"},
      {mLigneEuler, ",mark=*"},
  };
  TCourbe* c = courbe({0, 1}, {0, 1});
  c->trace.reset(trLigne);
  for (const auto& k : cas) {
    c->Motif = k.motif;
    EXPECT_TRUE(contient(figure(), std::string("\\addplot[draw=red,only marks") + k.options +
                                       "] file {fig10.txt};"))
        << static_cast<int>(k.motif);
  }
}

// Superposed pages: the page's marker (ReperePage 1) or colour (2).
TEST_F(LatexTest, PagesSuperposees) {
  g.superposePage = true;
  TCourbe* c = courbe({0, 1}, {0, 1}, 1, 3);
  c->trace.reset(trLigne);
  ReperePage = 1;
  EXPECT_TRUE(contient(figure(), "\\addplot[draw=red,only marks,mark=" +
                                     std::string(motifPage[3] == mCarre ? "square" : "?") +
                                     "] file {fig10.txt};"));
  c->Motif = mHisto;  // not a plain marker: kept
  EXPECT_TRUE(contient(figure(), "\\addplot[draw=red,only marks,ybar,bar width=5pt,ybar interval=0] "
                                 "file {fig10.txt};"));
  ReperePage = 2;
  c->Motif = mCroix;
  const std::string C = CouleurLatex(GetCouleurPage(3));
  ASSERT_NE(C, "red");
  EXPECT_TRUE(contient(figure(), "\\addplot[draw=" + C + ",only marks,mark=+] file {fig10.txt};"));
  // A model curve of that page takes the page colour too; two points give
  // one interval, sampled twice at least.
  ASSERT_TRUE(compileModele(1, "y=a*t"));
  fixeParam(1, 1);
  c->IndexModele = 1;
  c->trace.set(trLigne);
  EXPECT_EQ(extrait(figure(), "\\addplot", 1),
            std::vector<std::string>{"\\addplot[domain=0:1," + C + ",samples=2]{1*x};"});
}

// 257 points are written one by one (model samples 256); from 258 on the
// curve is thinned and the model takes 256 samples.
TEST_F(LatexTest, AmincissementA258Points) {
  ASSERT_TRUE(compileModele(1, "y=a*t"));
  fixeParam(1, 1);
  for (int n : {257, 258, 5000}) {
    SCOPED_TRACE(n);
    monde(0, gLin, 0, (n - 1) * 1000.0, 1000);
    monde(1, gLin, -1, 1);
    TVecteur x = suite(n, 0, 1000), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = std::sin(i * 0.05);
    g.courbes.clear();
    TCourbe* c = courbe(x, y);
    c->IndexModele = 1;
    c->trace.reset(trPoint);
    const TfigureLatex f = figure();
    const std::vector<std::string> l = lignesDe(f.fichiers[0].contenu);
    const std::string samples = ",samples=256]";
    ASSERT_FALSE(extrait(f, "\\addplot[domain=", 1).empty());
    EXPECT_NE(extrait(f, "\\addplot[domain=", 1)[0].find(samples), std::string::npos);
    if (n == 257) {
      ASSERT_EQ(l.size(), 257u);
      EXPECT_EQ(l[1], "1\t" + FloatToStrLatex(std::sin(0.05)));
    } else {
      // Thinned by columns: 258 points on 1000 columns all stay.
      if (n > 1000) {
        EXPECT_LT(l.size(), static_cast<std::size_t>(n));
      }
      // Values over the axis factor; first and last points kept.
      EXPECT_EQ(l.front(), "0\t0");
      // (with the digits that tell the ordinates apart)
      const std::string dernier = l.back();
      EXPECT_EQ(dernier.substr(0, dernier.find('\t')), FloatToStrLatex(n - 1.0));
      double y = NaNd;
      std::from_chars(dernier.data() + dernier.find('\t') + 1, dernier.data() + dernier.size(), y);
      EXPECT_NEAR(y, std::sin((n - 1) * 0.05), 5e-5) << dernier;
      // Abscissas in index order.
      double avant = -1;
      for (const std::string& s : l) {
        double v = 0;
        std::from_chars(s.data(), s.data() + s.find('\t'), v);
        EXPECT_GT(v, avant);
        avant = v;
      }
    }
  }
}

namespace {

// The rows each column of the thinned line covers, for the points kept (or
// all, when garde is empty): the lowest and highest ordinate of the points
// on the column, with the last point of the run before when the line goes
// on from it (the line through them crosses the column's edge there).
std::map<int, std::pair<double, double>> rangees(const TVecteur& x, const TVecteur& y, const std::vector<int>& garde,
                                                 double mini, double maxi, int colonnes) {
  std::vector<int> indices = garde;
  if (indices.empty())
    for (int i = 0; i < static_cast<int>(x.size()); ++i)
      if (std::isfinite(x[static_cast<std::size_t>(i)]) && std::isfinite(y[static_cast<std::size_t>(i)]))
        indices.push_back(i);
  std::map<int, std::pair<double, double>> r;
  for (int i : indices) {
    const int c = ColonnePixel(x[static_cast<std::size_t>(i)], mini, maxi, colonnes);
    const double v = y[static_cast<std::size_t>(i)];
    auto [it, nouveau] = r.try_emplace(c, v, v);
    if (!nouveau) it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
  }
  return r;
}

}  // namespace

// A curve whose abscissa goes back keeps its shape: the circle x = cos t,
// y = sin t thinned on 64 columns covers, column by column, the rows the
// whole circle covers; the points in index order, first and last kept.
TEST(Amincissement, CercleGardeSaForme) {
  const int n = 2000;
  TVecteur x(n), y(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / (n - 1);
    x[static_cast<std::size_t>(i)] = std::cos(a);
    y[static_cast<std::size_t>(i)] = std::sin(a);
  }
  const std::vector<int> r = IndicesParColonnes(x, y, 0, n - 1, -1.2, 1.2, 64, 4000);
  EXPECT_GT(r.size(), 100u);
  EXPECT_LT(r.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
  EXPECT_EQ(std::adjacent_find(r.begin(), r.end()), r.end());
  EXPECT_EQ(r.front(), 0);
  EXPECT_EQ(r.back(), n - 1);
  EXPECT_EQ(rangees(x, y, r, -1.2, 1.2, 64), rangees(x, y, {}, -1.2, 1.2, 64));
}

// A spike inside one column keeps its top; missing values are left out.
TEST(Amincissement, PicEtValeursManquantes) {
  const int n = 1000;
  TVecteur x(n), y(n, 0.0);
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = i;
  y[500] = 0.001;
  y[501] = -0.001;
  y[300] = std::numeric_limits<double>::quiet_NaN();
  y[0] = std::numeric_limits<double>::quiet_NaN();
  const std::vector<int> r = IndicesParColonnes(x, y, 0, n - 1, 0, n, 100, 4000);
  EXPECT_NE(std::find(r.begin(), r.end(), 500), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), 501), r.end());
  EXPECT_EQ(std::find(r.begin(), r.end(), 300), r.end());
  EXPECT_EQ(r.front(), 1);
  EXPECT_EQ(r.back(), n - 1);
  EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
  EXPECT_LT(r.size(), 450u);
  // Nothing valid: nothing.
  TVecteur vide(5, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(IndicesParColonnes(vide, vide, 0, 4, 0, 1, 10, 4000).empty());
}

// Seeded curves of 10 to 10⁶ points (noise, tones, a random walk, an
// abscissa that goes to and fro): at most four points a column, every
// column covering the rows the whole curve covers, never more than the
// ceiling.
TEST(Amincissement, ColonnesDeCourbesQuelconques) {
  std::mt19937 graine(20261217);
  std::normal_distribution<double> bruit(0, 1);
  for (const int n : {10, 100, 1000, 10000, 100000, 1000000})
    for (int genre = 0; genre < 4; ++genre) {
      SCOPED_TRACE(std::to_string(n) + " points, genre " + std::to_string(genre));
      TVecteur x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
      double marche = 0;
      for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        x[k] = genre == 3 ? std::sin(i * 1.7) : i;
        marche += bruit(graine);
        y[k] = genre == 0 ? bruit(graine) : genre == 1 ? std::sin(2 * std::numbers::pi * 440 * i / 44100.0) : marche;
      }
      const double mini = genre == 3 ? -1 : 0, maxi = genre == 3 ? 1 : n;
      const std::vector<int> r = IndicesParColonnes(x, y, 0, n - 1, mini, maxi, 1000, 4000);
      EXPECT_LE(r.size(), 4000u);
      EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
      EXPECT_EQ(r.front(), 0);
      EXPECT_EQ(r.back(), n - 1);
      if (genre != 3) {
        EXPECT_EQ(rangees(x, y, r, mini, maxi, 1000), rangees(x, y, {}, mini, maxi, 1000));
      }
    }
}

TEST(BaseLatex, NomNettoye) {
  const struct {
    const char* nom;
    char suffixe;
    const char* base;
  } cas[] = {
      {"/d/fig.tex", '1', "/d/fig1"},
      {"/d/Mon fichier été.tex", '2', "/d/Monfichiert2"},
      {"/d/a_b%c#d$e&f^g{h}~i.tex", '3', "/d/abcdefghi3"},
      {"/d.x/sans", '1', "/d.x/sans1"},
      {"rel.v2.tex", '1', "rel.v21"},
  };
  for (const auto& c : cas) EXPECT_EQ(BaseFichiersLatex(c.nom, c.suffixe), c.base) << c.nom;
}

TEST_F(LatexTest, GrapheNonValide) {
  courbe({0, 1}, {0, 1});
  g.grapheOK = false;
  TfigureLatex f;
  EXPECT_FALSE(FigureLatex(g, "/d/fig.tex", '1', f));
  EXPECT_TRUE(f.lignes.empty());
  EXPECT_TRUE(VersLatex(g, "/nulle/part/fig.tex", '1'));
  EXPECT_TRUE(ListeLatex.empty());
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
}

// The side files are written beside the document and the lines appended;
// a folder that cannot be written: the French message and nothing appended.
TEST_F(LatexTest, VersLatexEcritEtAjoute) {
  const fs::path dossier = fs::temp_directory_path() / ("korvanel_latexg_" + std::to_string(getpid()));
  fs::create_directories(dossier);
  courbe({0, 1}, {0, 1})->trace.set(trVitesse);
  g.courbes[0]->valXder.propre() = {1, 1};
  g.courbes[0]->valYder.propre() = {1, 1};
  AjouteLigneLatex("\\begin{document}");
  ASSERT_TRUE(VersLatex(g, (dossier / "doc.tex").string(), '2'));
  EXPECT_TRUE(fs::exists(dossier / "doc20.txt"));
  EXPECT_TRUE(fs::exists(dossier / "doc20V.txt"));
  EXPECT_EQ(ListeLatex.front(), "\\begin{document}");
  EXPECT_EQ(ListeLatex[2], "\\begin{tikzpicture}");
  const std::size_t n = ListeLatex.size();
  EXPECT_FALSE(VersLatex(g, (dossier / "absent" / "doc.tex").string(), '1'));
  EXPECT_EQ(ListeLatex.size(), n);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            "Impossible d'écrire le fichier " + (dossier / "absent" / "doc10.txt").string());
  fs::remove_all(dossier);
}

// Constructions of the current page and annotations are written once, in
// the first axis; a construction that cannot be drawn is left out.
TEST_F(LatexTest, DessinsDansLePremierAxe) {
  monde(2, gLin, 0, 1);
  courbe({0, 1}, {0, 1});
  courbe({0, 1}, {0, 1}, 2);
  Tdessin* d = AjouteDessin(g);
  d->isTexte = false;
  d->x2 = 1;
  d->y2 = 0.5;
  Tequivalence e;
  e.ligneRappel = lrXdeY;
  e.ve = 5;
  e.phe = 0.5;
  g.Equivalences[1].push_back(e);
  e.ve = 7;
  e.dessinable = false;
  g.Equivalences[1].push_back(e);
  const TfigureLatex f = figure();
  const std::vector<std::string> ligneDessin = LignesTikzAnnotation(*d);
  const std::vector<std::string> construction = LignesTikzEquivalence(g, g.Equivalences[1][0]);
  ASSERT_EQ(ligneDessin.size(), 1u);
  ASSERT_EQ(construction.size(), 1u);
  const auto fin = std::find(f.lignes.begin(), f.lignes.end(), "\\end{axis}");
  for (const std::string& l : {ligneDessin[0], construction[0]}) {
    EXPECT_EQ(std::count(f.lignes.begin(), f.lignes.end(), l), 1) << l;
    EXPECT_LT(std::find(f.lignes.begin(), f.lignes.end(), l), fin) << l;
  }
  // Constructions first, then annotations, before the end of the first axis.
  EXPECT_EQ(*(fin - 2), construction[0]);
  EXPECT_EQ(*(fin - 1), ligneDessin[0]);
}

namespace {

// Runs pdflatex on fichier in dossier (argument list, no shell); its exit
// code, or -1 when it cannot run.
int pdflatex(const fs::path& dossier, const std::string& fichier) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string a0 = "pdflatex", a1 = "-interaction=nonstopmode", a2 = "-halt-on-error", a3 = "-no-shell-escape",
              a4 = fichier;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  pid_t pid = 0;
  const int e = posix_spawnp(&pid, "pdflatex", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) return -1;
  int statut = 0;
  waitpid(pid, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

bool pgfplotsPresent() {
  for (const char* d : {"/usr/bin/pdflatex", "/usr/local/bin/pdflatex"})
    if (fs::exists(d))
      return fs::exists("/usr/share/texlive/texmf-dist/tex/latex/pgfplots/pgfplots.sty") ||
             fs::exists("/usr/share/texmf/tex/latex/pgfplots/pgfplots.sty");
  return false;
}

}  // namespace

// Figures of every kind in one minimal document, compiled by pdflatex.
TEST_F(LatexTest, CompileAvecPdflatex) {
  if (!pgfplotsPresent()) {
    std::printf("pdflatex ou pgfplots absent : compilation des figures LaTeX non vérifiée\n");
    GTEST_SKIP() << "pdflatex ou pgfplots absent";
  }
  const fs::path dossier = fs::temp_directory_path() / ("korvanel_latexpdf_" + std::to_string(getpid()));
  fs::create_directories(dossier);
  const std::string nom = (dossier / "figures.tex").string();
  char suffixe = '1';
  auto exporte = [&] {
    ASSERT_TRUE(VersLatex(g, nom, suffixe));
    ++suffixe;
    g.courbes.clear();
  };
  TraceIncertitude = true;
  ASSERT_TRUE(compileModele(1, "y=a*t^2+b"));
  fixeParam(1, 2e-6);
  fixeParam(2, 0.5);

  // Linear, thousands, grid, a model, uncertainties, vectors, two worlds.
  g.OptionGraphe.set(OgQuadrillage);
  monde(0, gLin, 0, 1000, 1000);
  monde(1, gLin, 0, 3);
  monde(2, gLin, -1, 1);
  g.mondeVecteur[1].maxi = 1;
  const TVecteur x = suite(300, 0, 1000.0 / 299);
  TVecteur ym(300), ys(300);
  for (int i = 0; i < 300; ++i) {
    ym[static_cast<std::size_t>(i)] = 2e-6 * x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)] + 0.5;
    ys[static_cast<std::size_t>(i)] = std::sin(x[static_cast<std::size_t>(i)] / 100);
  }
  TCourbe* m = courbe(x, ym);
  m->trace.reset(trPoint);
  m->IndexModele = 1;
  TCourbe* u = courbe({100, 400, 700}, {0.6, 0.8, 1.5});
  u->trace.reset(trLigne);
  u->incertX.propre() = {20, 20, 30};
  u->incertY.propre() = {0.1, 0.1, 0.2};
  TCourbe* v = courbe(x, ys, 2);
  v->trace.set(trVitesse);
  v->valXder.propre().assign(300, 1);
  v->valYder.propre() = ys;
  exporte();

  // Every marker.
  TraceIncertitude = false;
  g.OptionGraphe.reset();
  monde(0, gLin, 0, 20);
  monde(1, gLin, 0, 20);
  for (int k = 0; k <= mLigneEuler; ++k) {
    TCourbe* c = courbe({k + 1.0, k + 2.0}, {k + 1.0, k + 2.0});
    c->trace.reset(trLigne);
    c->Motif = static_cast<Tmotif>(k);
  }
  exporte();

  // Log-log, decibels, inverse.
  monde(0, gLog, -1, 2);
  monde(1, gLog, 0, 3);
  courbe({0.1, 1, 10, 100}, {1, 10, 100, 1000});
  exporte();
  monde(0, gLin, 0, 4);
  monde(1, gdB, -40, 0);
  courbe({1, 2, 3}, {1, 0.1, 0.01});
  exporte();
  ASSERT_TRUE(compileModele(2, "y=a/t"));
  monde(0, gInv, 0.1, 1);
  monde(1, gInv, 1e-3, 10);
  TCourbe* inv = courbe({1, 2, 4, 10}, {1, 2, 5, 100});
  inv->IndexModele = 2;
  inv->trace.reset(trPoint);
  exporte();

  {
    std::ofstream f(dossier / "figures.tex");
    f << "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage[T1]{fontenc}\n"
         "\\usepackage{pgfplots}\n\\pgfplotsset{compat=1.15}\n\\begin{document}\n";
    for (const std::string& l : ListeLatex) f << l << "\n";
    f << "\\end{document}\n";
  }
  EXPECT_EQ(pdflatex(dossier, "figures.tex"), 0) << (dossier / "figures.log").string();
  EXPECT_TRUE(fs::exists(dossier / "figures.pdf"));
  if (!HasFailure()) fs::remove_all(dossier);
}

// Axis units holding characters that LaTeX reads as commands: each is
// escaped once (a unit "%" gives \%, not a comment), and Ω gives \Omega, not
// \backslash Omega; superscripts are written as powers. The figure compiles.
TEST_F(LatexTest, UnitesAvecCaracteresDeCommande) {
  struct Cas {
    std::string uniteT, uniteY, x, y;
  } cas[] = {
      {"\u03A9", "%", "\\Omega", "\\%"},
      {"a#b", "c&d", "a\\#b", "c\\&d"},
      // Superscripts are powers, not a minus sign and a digit.
      {"K\u207B\u00B9", "m\u00B2", "K^{-1}", "m^{2}"},
  };
  const fs::path dossier = fs::temp_directory_path() / ("korvanel_latexunites_" + std::to_string(getpid()));
  fs::create_directories(dossier);
  const std::string nom = (dossier / "unites.tex").string();
  char suffixe = '1';
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.uniteT + " " + c.uniteY);
    t->setNomUnite(c.uniteT);
    y->setNomUnite(c.uniteY);
    courbe({0, 5, 10}, {-1, 0, 1});
    const TfigureLatex f = figure();
    const auto label = [&](const std::string& debut) {
      for (const std::string& l : f.lignes)
        if (l.rfind(debut, 0) == 0) return l;
      return std::string();
    };
    const std::string x = label(",xlabel="), yl = label(",ylabel=");
    EXPECT_NE(x.find(c.x), std::string::npos) << x;
    EXPECT_NE(yl.find(c.y), std::string::npos) << yl;
    for (const std::string& l : {x, yl}) EXPECT_EQ(l.find("backslash"), std::string::npos) << l;
    ASSERT_TRUE(VersLatex(g, nom, suffixe++));
    g.courbes.clear();
  }
  if (!pgfplotsPresent()) {
    fs::remove_all(dossier);
    GTEST_SKIP() << "pdflatex ou pgfplots absent";
  }
  {
    std::ofstream f(dossier / "unites.tex");
    f << "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage[T1]{fontenc}\n"
         "\\usepackage{pgfplots}\n\\pgfplotsset{compat=1.15}\n\\begin{document}\n";
    for (const std::string& l : ListeLatex) f << l << "\n";
    f << "\\end{document}\n";
  }
  EXPECT_EQ(pdflatex(dossier, "unites.tex"), 0) << (dossier / "unites.log").string();
  if (!HasFailure()) fs::remove_all(dossier);
}

// After a real scaling: the limits and the unit label follow the axis
// factor that the graduation chose (kiloseconds for 0..5000 s).
TEST_F(LatexTest, ApresMiseAEchelle) {
  aide_graphe::TsurfaceFixe s;
  g.canvas = &s;
  g.LimiteFenetre = TRect{0, 0, 600, 400};
  g.grapheOK = false;
  courbe(suite(6, 0, 1000), {0, 1, 4, 9, 16, 25});
  DessineGraphe(g);
  ASSERT_TRUE(g.grapheOK);
  ASSERT_EQ(g.monde[0].Fexposant, 1000);
  const TfigureLatex f = figure();
  EXPECT_TRUE(contient(f, ",xmin=" + FloatToStrLatex(g.monde[0].mini / 1000) +
                              ",xmax=" + FloatToStrLatex(g.monde[0].maxi / 1000)));
  EXPECT_TRUE(contient(f, ",xlabel={$t/ks$}"));
  EXPECT_EQ(lignesDe(f.fichiers[0].contenu)[5], "5\t25");
}

namespace {

// The numbers of a side file's line, or of a "...=a,...=b" option.
std::vector<double> nombresDe(const std::string& ligne, char separateur) {
  std::vector<double> r;
  std::size_t debut = 0;
  while (debut <= ligne.size()) {
    const std::size_t fin = std::min(ligne.find(separateur, debut), ligne.size());
    std::string champ = ligne.substr(debut, fin - debut);
    if (const std::size_t egal = champ.find('='); egal != std::string::npos) champ.erase(0, egal + 1);
    double v = NaNd;
    if (!champ.empty()) std::from_chars(champ.data(), champ.data() + champ.size(), v);
    r.push_back(v);
    debut = fin + 1;
  }
  return r;
}

}  // namespace

// The side file and the axis limits keep what tells the values apart: times
// of a star in heliocentric Julian days (2460300.123 d every 0.25 d), close
// values at every scale, scaled as drawn: each written abscissa is above
// the one before and within a tenth of a step of its value, each
// ordinate within a thousandth of its range, and the limits written
// frame the points (before, every time was 2.46e6 and xmin = xmax).
TEST_F(LatexTest, ValeursDistinguees) {
  const struct {
    double debut, pas;
    int n;
  } cas[] = {{2460300.123, 0.25, 120}, {2460300.123, 0.001, 40}, {1.0, 1e-7, 50},
             {-5e5, 0.5, 30},          {0, 1000, 6},             {3.2e-9, 1e-13, 25}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.debut);
    aide_graphe::TsurfaceFixe s;
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, 600, 400};
    g.grapheOK = false;
    g.courbes.clear();
    for (int m : {0, 1}) g.monde[static_cast<std::size_t>(m)].defini = false;
    TVecteur x = suite(k.n, k.debut, k.pas), y(static_cast<std::size_t>(k.n));
    for (int i = 0; i < k.n; ++i) y[static_cast<std::size_t>(i)] = 0.4 * std::sin(2 * std::numbers::pi * i * 0.25 / 5.366);
    courbe(x, y);
    DessineGraphe(g);
    ASSERT_TRUE(g.grapheOK);
    const double fx = g.monde[0].Fexposant != 0 ? g.monde[0].Fexposant : 1;
    const double fy = g.monde[1].Fexposant != 0 ? g.monde[1].Fexposant : 1;
    const TfigureLatex f = figure();
    ASSERT_EQ(f.fichiers.size(), 1u);
    const std::vector<std::string> l = lignesDe(f.fichiers[0].contenu);
    ASSERT_EQ(l.size(), static_cast<std::size_t>(k.n));
    double avant = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < k.n; ++i) {
      const std::vector<double> v = nombresDe(l[static_cast<std::size_t>(i)], '\t');
      ASSERT_EQ(v.size(), 2u) << l[static_cast<std::size_t>(i)];
      EXPECT_GT(v[0], avant) << l[static_cast<std::size_t>(i)];
      avant = v[0];
      EXPECT_NEAR(v[0] * fx, x[static_cast<std::size_t>(i)], std::fabs(k.pas) / 10) << l[static_cast<std::size_t>(i)];
      EXPECT_NEAR(v[1] * fy, y[static_cast<std::size_t>(i)], 0.8e-3) << l[static_cast<std::size_t>(i)];
    }
    const std::vector<std::string> limites = extrait(f, ",xmin=", 1);
    ASSERT_EQ(limites.size(), 1u);
    const std::vector<double> b = nombresDe(limites[0].substr(1), ',');
    ASSERT_EQ(b.size(), 2u) << limites[0];
    EXPECT_LT(b[0], b[1]) << limites[0];
    EXPECT_LE(b[0] * fx, x.front() + std::fabs(k.pas) / 100) << limites[0];
    EXPECT_GE(b[1] * fx, x.back() - std::fabs(k.pas) / 100) << limites[0];
  }
}

// No curve of a figure goes beyond its data: a 440 Hz record of 20 000 rows
// (peaks 0.800) and short curves, drawn with a line, points or both, are
// written without pgfplots' smoothing (which overshoots between the points
// kept by the thinning), and the written ordinates stay within the data's
// (to their last digit).
TEST_F(LatexTest, AucuneCourbeAuDelaDesDonnees) {
  for (const int n : {20, 300, 20000}) {
    const TVecteur x = suite(n, 0, 1.0 / 44100);
    TVecteur y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = 0.8 * std::sin(2 * std::numbers::pi * 440 * x[static_cast<std::size_t>(i)]);
    const double haut = *std::max_element(y.begin(), y.end()), bas = *std::min_element(y.begin(), y.end());
    for (const int genre : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(genre));
      g.courbes.clear();
      monde(0, gLin, 0, x.back());
      monde(1, gLin, -1, 1);
      TCourbe* c = courbe(x, y);
      if (!(genre & 1)) c->trace.reset(trLigne);
      if (!(genre & 2)) c->trace.reset(trPoint);
      const TfigureLatex f = figure();
      for (const std::string& ligne : f.lignes) EXPECT_EQ(ligne.find("smooth"), std::string::npos) << ligne;
      ASSERT_EQ(f.fichiers.size(), 1u);
      for (const std::string& ligne : lignesDe(f.fichiers[0].contenu)) {
        const std::vector<double> v = nombresDe(ligne, '\t');
        // (a value written to its digits may round beyond by a hair)
        EXPECT_LE(v[1], haut + 1e-4) << ligne;
        EXPECT_GE(v[1], bas - 1e-4) << ligne;
      }
    }
  }
}

// A histogram of classes (the statistics window's: the bounds of the
// classes and, from the second point on, the count of the class ending
// there) is written as bars, one per class, as it is drawn, not as dots.
TEST_F(LatexTest, HistogrammeEnBarres) {
  const struct {
    TVecteur bornes, effectifs;
    const char* donnees;
  } cas[] = {{{0, 1, 2, 3}, {0, 2, 5, 1}, "0\t2\n1\t5\n2\t1\n3\t1\n"},
             {{-0.5, 0.5}, {0, 7}, "-0.5\t7\n0.5\t7\n"},
             {{10, 12.5, 15, 17.5, 20}, {0, 1, 0, 3, 2}, "10\t1\n12.5\t0\n15\t3\n17.5\t2\n20\t2\n"}};
  for (const auto& k : cas) {
    g.courbes.clear();
    monde(0, gLin, k.bornes.front() - 1, k.bornes.back() + 1);
    monde(1, gLin, 0, 8);
    TCourbe* c = courbe(k.bornes, k.effectifs);
    c->trace.reset();
    c->trace.set(trStat);
    const TfigureLatex f = figure();
    const std::vector<std::string> l = extrait(f, "\\addplot", 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NE(l[0].find("ybar interval"), std::string::npos) << l[0];
    EXPECT_NE(l[0].find("fill"), std::string::npos) << l[0];
    EXPECT_EQ(l[0].find("only marks"), std::string::npos) << l[0];
    ASSERT_EQ(f.fichiers.size(), 1u);
    EXPECT_EQ(f.fichiers[0].contenu, k.donnees);
  }
}

// Constructions and annotations near one another on axes far from zero
// (times of 2460300 d, an ordinate about 1500): each kind is written with
// a point within a thousandth of each axis's range of where it is drawn,
// with or without an axis factor, and two of them 0.333 d apart are
// written apart.
TEST_F(LatexTest, ConstructionsEtAnnotationsDistinguees) {
  const double x0 = 2460300, y0 = 1500, dx = 1, dy = 0.1;
  const struct {
    const char* nom;
    int ligneRappel;  // -1: annotation line, -2: annotation text
  } genres[] = {{"équivalence", lrEquivalence}, {"équivalence manuelle", lrEquivalenceManuelle},
                {"tangente", lrTangente},       {"x de y", lrXdeY},
                {"réticule", lrReticule},       {"annotation ligne", -1},
                {"annotation texte", -2}};
  for (const double fx : {1.0, 1e6})
    for (const auto& k : genres) {
      SCOPED_TRACE(std::string(k.nom) + (fx == 1 ? "" : ", abscisses /10^6"));
      g.Equivalences[1].clear();
      g.Dessins.clear();
      g.courbes.clear();
      monde(0, gLin, x0, x0 + dx, fx);
      monde(1, gLin, y0, y0 + dy, 1);
      courbe({x0, x0 + dx}, {y0, y0 + dy});
      std::vector<std::pair<double, double>> attendus;
      std::vector<std::vector<std::string>> ecrits;
      for (const double v : {x0 + 0.123, x0 + 0.456}) {
        const double h = y0 + (v - x0) * dy;  // the ordinate where it stands
        if (k.ligneRappel >= 0) {
          Tequivalence e;
          e.ligneRappel = static_cast<TligneRappel>(k.ligneRappel);
          e.ve = v;
          e.phe = h;
          e.pente = 0.02;
          e.x1 = v - 0.05;
          e.y1 = h - 0.03;
          e.x2 = v + 0.05;
          e.y2 = h + 0.03;
          g.Equivalences[1].push_back(e);
          ecrits.push_back(LignesTikzEquivalence(g, e));
          attendus.emplace_back(v, h);
        } else {
          Tdessin* d = AjouteDessin(g);
          d->isTexte = k.ligneRappel == -2;
          d->Texte = {"pic"};
          d->x1 = v;
          d->y1 = h;
          d->x2 = v + 0.1;
          d->y2 = h + 0.01;
          ecrits.push_back(LignesTikzAnnotation(*d));
          // A text's first line is written half a line (a twentieth of the
          // ordinate range) below its anchor.
          attendus.emplace_back(v, d->isTexte ? h - dy / 40 : h);
        }
      }
      const TfigureLatex f = figure();
      for (std::size_t c = 0; c < ecrits.size(); ++c) {
        ASSERT_FALSE(ecrits[c].empty());
        // Every point written, in the axis's coordinates.
        std::vector<std::pair<double, double>> points;
        for (const std::string& l : ecrits[c]) {
          EXPECT_EQ(std::count(f.lignes.begin(), f.lignes.end(), l), 1) << l;
          for (std::size_t p = l.find("axis cs:"); p != std::string::npos; p = l.find("axis cs:", p + 1)) {
            const std::size_t fin = l.find(')', p);
            const std::vector<double> xy = nombresDe(l.substr(p + 8, fin - p - 8), ',');
            if (xy.size() == 2) points.emplace_back(xy[0] * fx, xy[1]);
          }
        }
        const auto [ax, ay] = attendus[c];
        const bool trouve = std::any_of(points.begin(), points.end(), [&](const auto& q) {
          return std::fabs(q.first - ax) <= dx / 1000 && std::fabs(q.second - ay) <= dy / 1000;
        });
        EXPECT_TRUE(trouve) << ecrits[c][0];
      }
      EXPECT_NE(ecrits[0], ecrits[1]);
    }
}
