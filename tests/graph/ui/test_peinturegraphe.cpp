// A small document painted offscreen: two pages superposed with their
// labels, quantities with units, uncertainties, a second ordinate axis, a
// model curve, and a log-log graph. Pixel probes at points computed from the
// world maps find the axes, the grid, the colours and the markers. Printed
// through QPrinter to PDF, the titles are found by pdftotext and the graphs
// by pdftoppm, in colour and in monochrome.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/axesgraphe.h"
#include "graph/graphker.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

QColor qc(TCouleur c) { return QColor(rougeDe(c), vertDe(c), bleuDe(c)); }

// A pixel within r of (x, y) close to the wanted colour.
bool trouve(const QImage& im, int x, int y, QColor voulu, int r = 2) {
  for (int dx = -r; dx <= r; ++dx)
    for (int dy = -r; dy <= r; ++dy) {
      if (!im.valid(x + dx, y + dy)) continue;
      const QColor c = im.pixelColor(x + dx, y + dy);
      if (std::abs(c.red() - voulu.red()) < 40 && std::abs(c.green() - voulu.green()) < 40 &&
          std::abs(c.blue() - voulu.blue()) < 40)
        return true;
    }
  return false;
}

bool coloree(const QColor& c) {
  return std::max({std::abs(c.red() - c.green()), std::abs(c.green() - c.blue()),
                   std::abs(c.red() - c.blue())}) > 24;
}

Tgrandeur* grandeur(std::vector<std::unique_ptr<Tgrandeur>>& liste, const char* nom, const char* unite) {
  liste.push_back(std::make_unique<Tgrandeur>());
  Tgrandeur* g = liste.back().get();
  g->nom = nom;
  g->setNomUnite(unite);
  return g;
}

// A painter surface that also notes each text written and its rectangle.
class TsurfaceNotee : public TsurfacePainter {
public:
  using TsurfacePainter::TsurfacePainter;
  struct Texte {
    std::string texte;
    TRect rect;
  };
  std::vector<Texte> textes;
  void EcritTexte(int x, int y, std::string_view texte) override {
    const TPoint t = TailleTexte(texte);
    textes.push_back({std::string(texte), TRect{x, y, x + t.x, y + t.y}});
    TsurfacePainter::EcritTexte(x, y, texte);
  }
};

}  // namespace

class TestPeintureGraphe : public QObject {
  Q_OBJECT

  std::vector<std::unique_ptr<Tgrandeur>> q_;
  TVecteur t_, u1_, u2_, du_, modele_, i_, f_, gain_;
  std::unique_ptr<TgrapheKor> g_, glog_;
  Tgrandeur *t = nullptr, *U = nullptr, *I = nullptr, *f = nullptr, *G = nullptr;

  static void page(const char* commentaire) {
    auto* p = new Tpage;
    ++NbrePages;
    p->Numero = NbrePages;
    pages[static_cast<std::size_t>(NbrePages)] = p;
    p->setNmes(12);
    p->CommentaireP = commentaire;
  }

  void construit() {
    q_.clear();
    t = grandeur(q_, "t", "s");
    U = grandeur(q_, "U", "V");
    I = grandeur(q_, "I", "A");
    f = grandeur(q_, "f", "Hz");
    G = grandeur(q_, "G", "");
    t_.clear();
    u1_.clear();
    u2_.clear();
    du_.clear();
    modele_.clear();
    i_.clear();
    for (int k = 0; k < 12; ++k) {
      const double x = 0.5 * k;
      t_.push_back(x);
      u1_.push_back(5 * (1 - std::exp(-x / 1.5)) + (k % 2 ? 0.15 : -0.15));
      u2_.push_back(3 * (1 - std::exp(-x / 1.5)));
      du_.push_back(0.3);
      modele_.push_back(5 * (1 - std::exp(-x / 1.5)));
      i_.push_back(0.02 * std::exp(-x / 1.5));
    }
    page("Essai A : charge sous 5 V");
    page("Essai B : charge sous 3 V");
    pageCourante = 1;
    g_ = std::make_unique<TgrapheKor>();
    g_->OptionGraphe.reset();
    g_->OptionGraphe.set(OgQuadrillage);
    g_->superposePage = true;
    g_->identificationPages = true;
    TCourbe* c = g_->AjouteCourbe(t_, u1_, 1, 12, t, U, 1);
    c->trace.reset();
    c->trace.set(trPoint);
    c->Motif = mCroix;
    c->incertY.partage(du_);
    c = g_->AjouteCourbe(t_, u2_, 1, 12, t, U, 2);
    c->trace.reset();
    c->trace.set(trPoint);
    c->Motif = mCarre;
    c = g_->AjouteCourbe(t_, modele_, 1, 12, t, U, 0);
    c->trace.reset();
    c->trace.set(trLigne);
    c->IndexModele = 1;
    c->setStyle(clGreen, psSolid, mCroix);
    c = g_->AjouteCourbe(t_, i_, 2, 12, t, I, 0);
    c->trace.reset();
    c->trace.set(trLigne);
    c->setStyle(clPurple, psSolid, mCroix);

    f_.clear();
    gain_.clear();
    for (int k = 0; k <= 30; ++k) {
      const double fr = std::pow(10.0, 1 + 3.0 * k / 30);
      f_.push_back(fr);
      gain_.push_back(1 / std::sqrt(1 + fr * fr / 1e6));
    }
    glog_ = std::make_unique<TgrapheKor>();
    glog_->OptionGraphe.reset();
    glog_->OptionGraphe.set(OgQuadrillage);
    glog_->monde[0].Graduation = gLog;
    glog_->monde[1].Graduation = gLog;
    c = glog_->AjouteCourbe(f_, gain_, 1, static_cast<int>(f_.size()), f, G, 1);
    c->trace.reset();
    c->trace.set(trPoint);
    c->trace.set(trLigne);
    c->setStyle(clBlue, psSolid, mCercle);
  }

  static QImage peint(TgrapheKor& g, int largeur, int hauteur) {
    QImage im(largeur, hauteur, QImage::Format_RGB888);
    im.fill(Qt::white);
    QPainter p(&im);
    QFont fonte(QString::fromStdString(NomFonteGraphe));
    p.setFont(fonte);
    TsurfacePainter s(p);
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, largeur, hauteur};
    DessineGraphe(g);
    g.canvas = nullptr;
    return im;
  }

  static QString sortie(const char* nom) {
    return QDir::temp().filePath(QStringLiteral("korvanel_") + QLatin1String(nom));
  }

private slots:
  void init() {
    DemarreCoeur();
    TraceIncertitude = true;
    separateurDecimal = ',';
    construit();
  }
  void cleanup() {
    g_.reset();
    glog_.reset();
    RazCoeur();
  }

  void documentDeuxPages() {
    const QImage im = peint(*g_, 900, 500);
    im.save(sortie("document.png"));
    TgrapheKor& g = *g_;
    QVERIFY(g.grapheOK);
    const TRect C = g.LimiteCourbe;
    // Room for the page labels at the right.
    QVERIFY(C.Right < 900 - 15 * g.LargCarac);
    // With two ordinate worlds, each axis in the colour of its first curve:
    // page 1's on the left, the current's on the right.
    QVERIFY(trouve(im, ColonneAxe(g, 1), (C.Top + C.Bottom) / 2, qc(couleurPage[1]), 0));
    QVERIFY(trouve(im, C.Right, (C.Top + C.Bottom) / 2, qc(clPurple), 0));
    // Grid: major vertical lines of the abscissa ticks, near the top.
    int grilles = 0;
    for (const TtickAxe& tk : TicksMonde(g, 0, ColonneAxe(g, 1), LigneAxeAbscisse(g)))
      if (tk.majeur && tk.grille && tk.pixel > C.Left + 2 && tk.pixel < C.Right - 2) {
        QVERIFY(trouve(im, tk.pixel, C.Top + 4, qc(couleurAxe), 0));
        ++grilles;
      }
    QVERIFY(grilles >= 3);
    // Page 1 in its page colour with its uncertainty marks (a vertical bar of
    // ±0.3 V), page 2 with its squares.
    const QColor p1 = qc(couleurPage[1]), p2 = qc(couleurPage[2]);
    for (std::size_t k = 1; k < 12; k += 2) {
      int x, y, xh, yh;
      g.WindowRT(t_[k], u1_[k], 1, x, y);
      QVERIFY2(trouve(im, x, y, p1, 1), qPrintable(QString::number(k)));
      g.WindowRT(t_[k], u1_[k] + 0.25, 1, xh, yh);
      QVERIFY(trouve(im, x, yh, p1, 1));
      g.WindowRT(t_[k], u2_[k], 1, x, y);
      QVERIFY(trouve(im, x + g.dimPoint, y, p2, 1) || trouve(im, x - g.dimPoint, y, p2, 1));
    }
    // The model (page 0 keeps its own colour) between two points; the current
    // on world 2.
    int xa, ya, xb, yb;
    g.WindowRT(t_[6], modele_[6], 1, xa, ya);
    g.WindowRT(t_[7], modele_[7], 1, xb, yb);
    QVERIFY(trouve(im, (xa + xb) / 2, (ya + yb) / 2, qc(clGreen), 2));
    g.WindowRT(t_[2], i_[2], 2, xa, ya);
    QVERIFY(trouve(im, xa, ya, qc(clPurple), 2));
    // Page labels: the separator of each page in its colour.
    const int h = C.Height() / NbrePages;
    const int xe = 900 - 10;
    QVERIFY(trouve(im, xe, h * 0 + g.HautCarac, p1, 0));
    QVERIFY(trouve(im, xe, h * 1 + g.HautCarac, p2, 0));
  }

  void logLog() {
    const QImage im = peint(*glog_, 800, 450);
    im.save(sortie("loglog.png"));
    TgrapheKor& g = *glog_;
    QVERIFY(g.grapheOK);
    QVERIFY(!LogImpossible);
    const TRect C = g.LimiteCourbe;
    // Decades 100 and 1000 Hz: major grid lines; 200 Hz a minor one.
    for (const double v : {100.0, 1000.0}) {
      const int x = g.WindowX(v);
      QVERIFY(trouve(im, x, C.Top + 3, qc(couleurAxe), 0));
    }
    const std::vector<TtickAxe> ticks = TicksMonde(g, 0, ColonneAxe(g, 1), LigneAxeAbscisse(g));
    QVERIFY(std::any_of(ticks.begin(), ticks.end(), [](const TtickAxe& t) { return t.libelle == "100"; }));
    QVERIFY(std::any_of(ticks.begin(), ticks.end(),
                        [](const TtickAxe& t) { return std::fabs(t.valeur - std::log10(200.0)) < 1e-9; }));
    // The curve in blue at its points.
    for (std::size_t k = 0; k < f_.size(); k += 5) {
      int x, y;
      g.WindowRT(f_[k], gain_[k], 1, x, y);
      QVERIFY(trouve(im, x, y, Qt::blue, 1));
    }
  }

  void impressionPdf() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftotext.isEmpty() || pdftoppm.isEmpty()) QSKIP("poppler-utils (pdftotext, pdftoppm) absent");
    QTemporaryDir dossier;
    for (const bool mono : {false, true}) {
      const QString nom = dossier.filePath(mono ? QStringLiteral("mono.pdf") : QStringLiteral("couleur.pdf"));
      QPrinter printer(QPrinter::HighResolution);
      printer.setResolution(150);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(nom);
      printer.setPageOrientation(QPageLayout::Portrait);
      const int M = printer.height() / 50;
      int bas = M;
      std::vector<std::pair<int, int>> bandes;
      {
        QPainter p(&printer);
        QVERIFY(VersImprimante(*g_, printer, p, 0.45, bas, M, mono));
        bandes.push_back({g_->LimiteFenetre.Top, g_->LimiteFenetre.Bottom});
        QVERIFY(VersImprimante(*glog_, printer, p, 0.45, bas, M, mono));
        bandes.push_back({glog_->LimiteFenetre.Top, glog_->LimiteFenetre.Bottom});
        // The third does not fit: a new page.
        QVERIFY(VersImprimante(*g_, printer, p, 0.45, bas, M, mono));
        QCOMPARE(g_->LimiteFenetre.Top, M);
      }
      QProcess texte;
      texte.start(pdftotext, {nom, QStringLiteral("-")});
      QVERIFY(texte.waitForFinished(30000));
      const QString t = QString::fromUtf8(texte.readAllStandardOutput());
      QVERIFY2(t.contains(QStringLiteral("U /V")), qPrintable(t));
      QVERIFY(t.contains(QStringLiteral("f /Hz")));
      QVERIFY(t.contains(QStringLiteral("Essai A")));
      QProcess image;
      const QString racine = dossier.filePath(mono ? QStringLiteral("m") : QStringLiteral("c"));
      image.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), nom, racine});
      QVERIFY(image.waitForFinished(60000));
      QImage page1(racine + QStringLiteral("-1.png"));
      QImage page2(racine + QStringLiteral("-2.png"));
      QVERIFY(!page1.isNull());
      QVERIFY(!page2.isNull());
      QVERIFY(!QFile::exists(racine + QStringLiteral("-3.png")));
      if (!mono) page1.save(sortie("impression.png"));
      // Each graph inside its band: something drawn in the band, nothing
      // between the bands' margins.
      const double k = static_cast<double>(page1.height()) / printer.height();
      int colores = 0;
      for (const auto& [haut, bas2] : bandes) {
        int encre = 0;
        for (int y = static_cast<int>(haut * k) + 2; y < static_cast<int>(bas2 * k) - 2; y += 3)
          for (int x = 0; x < page1.width(); x += 3) {
            const QColor c = page1.pixelColor(x, y);
            if (c != QColor(Qt::white)) ++encre;
            if (coloree(c)) ++colores;
          }
        QVERIFY(encre > 100);
      }
      for (int y = 0; y < page2.height(); y += 2)
        for (int x = 0; x < page2.width(); x += 2)
          if (coloree(page2.pixelColor(x, y))) ++colores;
      if (mono) QCOMPARE(colores, 0);
      else QVERIFY(colores > 50);
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
  }

  // The identification of superposed pages writes the page's comment, a
  // line break, then its values: the painter keeps the break ("L = 0,5 mL"
  // then "L=500 mm", never "L = 0,5 mL=500 mm" read as millilitres), and
  // still wraps each paragraph.
  // Negative ticks on both axes, painted with the program's font
  // (proportional), the axes at the edges or through zero ("zéro gradué"):
  // every label lies whole inside the widget, its minus included, whatever
  // the range and the width.
  void libellesNegatifsEntiers_data() {
    QTest::addColumn<double>("mini");
    QTest::addColumn<double>("maxi");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("zeroGradue");
    const std::pair<double, double> plages[] = {{-1500, 1500}, {-1.5e3, -200}, {-0.0015, 0.0015}, {-123456, 789}};
    for (const auto& [mini, maxi] : plages)
      for (int largeur : {220, 500, 1200})
        for (bool zero : {false, true})
          QTest::newRow(qPrintable(QString("%1..%2 sur %3%4").arg(mini).arg(maxi).arg(largeur).arg(zero ? " zéro gradué" : "")))
              << mini << maxi << largeur << zero;
  }
  void libellesNegatifsEntiers() {
    QFETCH(double, mini);
    QFETCH(double, maxi);
    QFETCH(int, largeur);
    QFETCH(bool, zeroGradue);
    TVecteur x, y;
    for (int k = 0; k <= 10; ++k) {
      x.push_back(mini + (maxi - mini) * k / 10);
      y.push_back(mini + (maxi - mini) * (10 - k) / 10);
    }
    TgrapheKor g;
    g.OptionGraphe.reset();
    g.OptionGraphe.set(OgZeroGradue, zeroGradue);
    TCourbe* c = g.AjouteCourbe(x, y, 1, 11, t, U, 1);
    c->trace.reset();
    c->trace.set(trLigne);
    const int hauteur = 400;
    QImage im(largeur, hauteur, QImage::Format_RGB888);
    im.fill(Qt::white);
    std::vector<TsurfaceNotee::Texte> textes;
    {
      QPainter p(&im);
      p.setFont(QFont(QString::fromStdString(NomFonteGraphe)));
      TsurfaceNotee s(p);
      g.canvas = &s;
      g.LimiteFenetre = TRect{0, 0, largeur, hauteur};
      DessineGraphe(g);
      g.canvas = nullptr;
      textes = s.textes;
    }
    QVERIFY(g.grapheOK);
    int negatifs = 0;
    for (const auto& t : textes) {
      QVERIFY2(t.rect.Left >= 0 && t.rect.Right <= largeur && t.rect.Top >= 0 && t.rect.Bottom <= hauteur,
               qPrintable(QString("« %1 » peint en [%2 ; %3] x [%4 ; %5]")
                              .arg(QString::fromStdString(t.texte))
                              .arg(t.rect.Left)
                              .arg(t.rect.Right)
                              .arg(t.rect.Top)
                              .arg(t.rect.Bottom)));
      if (!t.texte.empty() && (t.texte[0] == '-' || t.texte.rfind("\u2212", 0) == 0)) ++negatifs;
    }
    // The lowest ticks' labels carry their minus.
    QVERIFY2(negatifs >= 2, qPrintable(QString::number(textes.size())));
  }

  void sautsDeLigneDuTexte() {
    QFont fonte(QString::fromStdString(NomFonteGraphe));
    fonte.setPixelSize(14);
    struct Cas {
      QString texte;
      std::vector<QString> lignes;
    };
    const Cas cas[] = {
        {QStringLiteral("L = 0,5 mL\nL=500 mm"), {QStringLiteral("L = 0,5 mL"), QStringLiteral("L=500 mm")}},
        {QStringLiteral("essai 3\n\nU=2 V"), {QStringLiteral("essai 3"), QString(), QStringLiteral("U=2 V")}},
        {QStringLiteral("U=2 V"), {QStringLiteral("U=2 V")}},
    };
    for (const Cas& c : cas) QCOMPARE(TsurfacePainter::LignesTexte(c.texte, fonte, 300), c.lignes);
    // A long paragraph after the break is wrapped, the break kept.
    const auto l = TsurfacePainter::LignesTexte(
        QStringLiteral("commentaire\nun texte de valeurs bien trop long pour une seule ligne"), fonte, 120);
    QVERIFY(l.size() >= 3);
    QCOMPARE(l.front(), QStringLiteral("commentaire"));
    // Painted: two lines of ink, one above the other.
    QImage im(300, 60, QImage::Format_RGB32);
    im.fill(Qt::white);
    {
      QPainter p(&im);
      p.setFont(fonte);
      TsurfacePainter s(p);
      s.setPlume(TPlume{psSolid, 1, clBlack, false});
      s.TexteRect(TRect{0, 0, 300, 60}, "L = 0,5 mL\nL=500 mm");
    }
    std::vector<int> rangees;
    for (int y = 0; y < 60; ++y) {
      bool encre = false;
      for (int x = 0; x < 300; ++x) encre = encre || im.pixelColor(x, y) != QColor(Qt::white);
      if (encre && (rangees.empty() || rangees.back() != y - 1)) rangees.push_back(y);
      else if (encre) rangees.back() = y;
    }
    QVERIFY2(rangees.size() >= 2, qPrintable(QString::number(rangees.size())));
  }

  void surfaceTexteFusionImage() {
    QImage im(400, 200, QImage::Format_RGB32);
    im.fill(Qt::white);
    {
      QPainter p(&im);
      QFont fonte(QString::fromStdString(NomFonteGraphe));
      fonte.setPixelSize(14);
      p.setFont(fonte);
      TsurfacePainter s(p);
      s.setPlume(TPlume{psSolid, 1, clBlack, false});
      // Wrapped over two lines, cut at the rectangle, the rest elided.
      s.TexteRect(TRect{10, 10, 110, 46},
                  "un commentaire de page bien trop long pour tenir dans son rectangle");
      // Short: centred vertically.
      s.TexteRect(TRect{200, 10, 390, 110}, "court");
      // Merge mode (or-ed with what is there): a blue bar over a red one
      // mixes to magenta.
      s.setPlume(TPlume{psClear, 1, clRed, false});
      s.setPinceau(TPinceau{bsSolid, clRed});
      s.Rectangle(10, 120, 60, 140);
      s.setModeFusion(true);
      s.setPinceau(TPinceau{bsSolid, clBlue});
      s.Rectangle(40, 120, 90, 140);
      s.setModeFusion(false);
      // A 4 x 1 picture stretched over 200 x 20 pixels.
      s.ImageEtiree({0x000000, 0x404040, 0x808080, 0xFFFFFF}, 4, 1, TRect{200, 150, 400, 170});
    }
    auto encre = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (im.pixelColor(x, y) != QColor(Qt::white)) ++n;
      return n;
    };
    QVERIFY(encre(10, 10, 110, 27) > 20);  // first line
    QVERIFY(encre(10, 28, 110, 46) > 20);  // second line
    QCOMPARE(encre(110, 0, 200, 60), 0);   // nothing beyond the rectangle
    QCOMPARE(encre(0, 46, 200, 110), 0);
    int haut = 200, bas = 0;
    for (int y = 10; y < 110; ++y)
      if (encre(200, y, 390, y + 1) > 0) {
        haut = std::min(haut, y);
        bas = std::max(bas, y);
      }
    QVERIFY(std::abs((haut - 10) - (110 - bas)) <= 6);
    QCOMPARE(im.pixelColor(20, 130), QColor(Qt::red));
    QCOMPARE(im.pixelColor(50, 130), QColor(Qt::magenta));
    QCOMPARE(im.pixelColor(80, 130), QColor(Qt::white));  // or-ed with the white
    QCOMPARE(im.pixelColor(210, 160), QColor(0, 0, 0));
    QCOMPARE(im.pixelColor(260, 160), QColor(0x40, 0x40, 0x40));
    QCOMPARE(im.pixelColor(390, 160), QColor(Qt::white));
  }
};

QTEST_MAIN(TestPeintureGraphe)
#include "test_peinturegraphe.moc"
