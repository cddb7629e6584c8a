// Pictures of a graph painted offscreen: axes, grid, curve colour and markers
// found by pixel probes at points computed from the world maps; picture
// headers; the default extension; refused extensions and unwritable files;
// the clipboard.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "docfiles/configfenetres.h"
#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

// Colour near (x, y) (within r pixels) close to the wanted one.
bool trouveCouleur(const QImage& im, int x, int y, QColor voulu, int r = 2) {
  // The scan covers a square of (2r+1) x (2r+1) pixels: 25 for r = 2, a single one for r = 0. Each
  // channel must differ by less than 40, so for a wanted red (255, 0, 0) a pixel (216, 39, 39)
  // passes and (215, 0, 0) does not.
  for (int dx = -r; dx <= r; ++dx)
    for (int dy = -r; dy <= r; ++dy) {
      const QColor c = im.pixelColor(x + dx, y + dy);
      if (std::abs(c.red() - voulu.red()) < 40 && std::abs(c.green() - voulu.green()) < 40 &&
          std::abs(c.blue() - voulu.blue()) < 40)
        return true;
    }
  return false;
}

// Big-endian read of four bytes, the order PNG uses: 00 00 04 00 gives 4 << 8 = 1024. Going
// through unsigned char keeps a byte of 0x80 or more from being sign-extended over the others. The
// caller must make sure p + 3 is inside the array.
std::uint32_t gros32(const QByteArray& b, int p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[p])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 3]));
}
// Little-endian read of n bytes (at most 4), the order BMP uses. It starts from the last byte, the
// heaviest: 18 00 gives 0, then 0 << 8 | 0x18 = 24.
std::uint32_t petit(const QByteArray& b, int p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[p + i]);
  return v;
}

}  // namespace

class TestExportGraphe : public QObject {
  Q_OBJECT

  TVecteur x_, y_;
  std::unique_ptr<TgrapheKor> g_;

  // Resets the global settings before building the graph, so that what one test changed does not
  // reach the next. init() runs it before each test, and largeurMinimale() again for each width.
  void prepare() {
    RazHooks();
    RazOptions();
    RazReglagesGraphe();
    RazConfigFenetres();
    g_ = std::make_unique<TgrapheKor>();
    x_ = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4};
    y_.clear();
    // A parabola from -0.3 at x = 0 to 3.7 at x = 4, so the ordinates take both signs.
    for (double v : x_) y_.push_back(0.25 * v * v - 0.3);
    TCourbe* c = g_->AjouteCourbe(x_, y_, 1, static_cast<int>(x_.size()), nullptr, nullptr, 1);
    c->setStyle(clRed, psSolid, mCarre);
    // Only the line and the points stay on: sondes() looks for red both between two points and on
    // the marker edges.
    c->trace.reset();
    c->trace.set(trLigne);
    c->trace.set(trPoint);
    g_->OptionGraphe.set(OgQuadrillage);
  }

private slots:
  void init() { prepare(); }

  // Paints the graph by hand, checks the result against ImageGraphe(), then probes it at pixels
  // computed from the graph's own limits and world maps, which are filled in by the painting.
  void sondes() {
    separateurDecimal = ',';
    QImage im(1024, 576, QImage::Format_RGB888);
    im.fill(Qt::white);
    {
      // The inner block ends the painter before the image is compared and probed.
      QPainter p(&im);
      QFont fonte(QStringLiteral("DejaVu Sans"));
      fonte.setPixelSize(14);
      p.setFont(fonte);
      TsurfacePainter surface(p);
      g_->canvas = &surface;
      g_->LimiteFenetre = TRect{0, 0, 1024, 576};
      // Painted as a picture export is (the font follows the height).
      ExportImageEnCours = true;
      DessineGraphe(*g_);
      ExportImageEnCours = false;
      // The surface is local to this block, so the graph must let go of its address before the
      // block ends.
      g_->canvas = nullptr;
    }
    // Equality is pixel for pixel, size and format included, so the probes below hold for the
    // picture of ImageGraphe() too.
    QCOMPARE(im, ImageGraphe(*g_));
    QVERIFY(g_->grapheOK);
    // The result of save() is not checked: failing to write this copy does not fail the test.
    im.save(QDir::temp().filePath(QStringLiteral("korvanel_graphe_sonde.png")));
    const TRect C = g_->LimiteCourbe;
    // Axes: black at the bottom-left corner of the plot, along both edges.
    QVERIFY(trouveCouleur(im, (C.Left + C.Right) / 2, C.Bottom, Qt::black, 1));
    QVERIFY(trouveCouleur(im, C.Left, (C.Top + C.Bottom) / 2, Qt::black, 1));
    // Grid: a major vertical line at the first labelled tick inside the plot.
    const Tmonde& w0 = g_->monde[0];
    // Walks the ticks from the first one, v in axis units and compteur in step with it. A tick is
    // major when compteur is a multiple of Nticks: from TickDebut = 3 with Nticks = 5, the third
    // tick visited is the first major one.
    double v = w0.pointDebut;
    int compteur = w0.TickDebut, colonne = -1;
    while (v < w0.maxi) {
      const int p = w0.affecteEntier(v);
      // The 3-pixel margin keeps the plot's own edges from being taken for a grid line.
      if (compteur % w0.Nticks == 0 && p > C.Left + 3 && p < C.Right - 3) {
        colonne = p;
        break;
      }
      v += w0.deltaAxe;
      ++compteur;
    }
    // Still -1 if no major tick fell inside the plot.
    QVERIFY(colonne > 0);
    // Radius 0 leaves no slack: the line must be on the very column affecteEntier() gave.
    QVERIFY(trouveCouleur(im, colonne, (C.Top + C.Bottom) / 2 + 7, TsurfacePainterCouleur(couleurAxe), 0));
    // The curve: red at each point and at the middle of a segment; a marker
    // square edge 2 or more pixels from the point.
    for (std::size_t i = 0; i < x_.size(); ++i) {
      int xi, yi;
      g_->WindowRT(x_[i], y_[i], 1, xi, yi);
      QVERIFY2(trouveCouleur(im, xi, yi, Qt::red, 1), qPrintable(QString::number(i)));
      // One side of the square is enough, but it must be exactly dimPoint pixels away.
      QVERIFY(trouveCouleur(im, xi + g_->dimPoint, yi, Qt::red, 0) ||
              trouveCouleur(im, xi - g_->dimPoint, yi, Qt::red, 0));
    }
    // Points (2, 0.7) and (2.5, 1.2625). The segment is straight on screen, so its middle is the
    // mean of the two pixels; radius 2 absorbs the rounding.
    int xa, ya, xb, yb;
    g_->WindowRT(x_[4], y_[4], 1, xa, ya);
    g_->WindowRT(x_[5], y_[5], 1, xb, yb);
    QVERIFY(trouveCouleur(im, (xa + xb) / 2, (ya + yb) / 2, Qt::red, 2));
    // Outside the plot above it: white.
    QCOMPARE(im.pixelColor(C.Right - 5, 2), QColor(Qt::white));
  }

  void largeurMinimale() {
    // A 49-pixel wide area draws nothing; 50 pixels draws the graph.
    for (const int largeur : {49, 50}) {
      // A fresh graph for each width, so the 50-pixel pass owes nothing to the 49-pixel one.
      prepare();
      QImage im(largeur, 300, QImage::Format_RGB888);
      im.fill(Qt::white);
      {
        QPainter p(&im);
        TsurfacePainter surface(p);
        g_->canvas = &surface;
        g_->LimiteFenetre = TRect{0, 0, largeur, 300};
        DessineGraphe(*g_);
        g_->canvas = nullptr;
      }
      bool dessine = false;
      for (int x = 0; x < largeur && !dessine; ++x)
        for (int y = 0; y < 300 && !dessine; ++y) dessine = im.pixelColor(x, y) != QColor(Qt::white);
      // Checks both directions: any ink at 49 fails, and so does a blank image at 50.
      QCOMPARE(dessine, largeur == 50);
    }
  }

  void entetes() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // No extension: ".PNG" appended.
    const QString base = dossier.filePath(QStringLiteral("graphe"));
    QVERIFY(VersFichier(*g_, base.toStdString()));
    QFile png(base + QStringLiteral(".PNG"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray p = png.readAll();
    QVERIFY(p.startsWith("\x89PNG"));
    // An 8-byte signature and a 4-byte length come before the chunk type, hence offset 12; width,
    // height, depth and colour type follow from 16.
    QCOMPARE(p.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(gros32(p, 16), 1024u);
    QCOMPARE(gros32(p, 20), 576u);
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(p[24])), 8);  // bits per channel
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(p[25])), 2);  // RGB
    // BMP: 24 bits.
    const QString bmp = dossier.filePath(QStringLiteral("g.bmp"));
    QVERIFY(VersFichier(*g_, bmp.toStdString()));
    QFile fb(bmp);
    QVERIFY(fb.open(QIODevice::ReadOnly));
    const QByteArray b = fb.readAll();
    QVERIFY(b.startsWith("BM"));
    // The information header starts at byte 14, after the file header: width at 14 + 4, height at
    // 14 + 8, bits per pixel at 14 + 14.
    QCOMPARE(petit(b, 18, 4), 1024u);
    QCOMPARE(petit(b, 22, 4), 576u);
    QCOMPARE(petit(b, 28, 2), 24u);
    // JPEG, under each of its extensions: SOF0 with 8 bits, 576 x 1024,
    // three components.
    for (const char* e : {"g.jpg", "g.jpeg", "g.JPEG"}) {
      const QString jpg = dossier.filePath(QString::fromLatin1(e));
      QVERIFY2(VersFichier(*g_, jpg.toStdString()), e);
      QFile fj(jpg);
      QVERIFY2(fj.open(QIODevice::ReadOnly), e);
      const QByteArray j = fj.readAll();
      QVERIFY(j.startsWith("\xFF\xD8"));
      // After the two marker bytes come two length bytes, then precision at +4, height at +5,
      // width at +7 and component count at +9. Height comes first: 02 40 is 2 << 8 | 64 = 576. A
      // progressive JPEG has another marker and would fail here.
      const int sof = j.indexOf(QByteArray("\xFF\xC0", 2));
      QVERIFY(sof > 0);
      QCOMPARE(static_cast<int>(static_cast<unsigned char>(j[sof + 4])), 8);
      QCOMPARE(static_cast<int>(static_cast<unsigned char>(j[sof + 5])) << 8 |
                   static_cast<unsigned char>(j[sof + 6]), 576);
      QCOMPARE(static_cast<int>(static_cast<unsigned char>(j[sof + 7])) << 8 |
                   static_cast<unsigned char>(j[sof + 8]), 1024);
      QCOMPARE(static_cast<int>(static_cast<unsigned char>(j[sof + 9])), 3);
    }
    // Must stay ahead of the refused extension below, which logs an error of its own.
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    // An unknown extension writes nothing and says so.
    const QString gif = dossier.filePath(QStringLiteral("g.gif"));
    QVERIFY(!VersFichier(*g_, gif.toStdString()));
    QVERIFY(!QFile::exists(gif));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("Format d'image inconnu : .gif (PNG, JPEG ou BMP)"));
  }

  void ecritureImpossible() {
    QTemporaryDir dossier;
    // The extension is a known one, so the refusal comes from the missing folders, which
    // VersFichier() does not create.
    const QString nom = dossier.filePath(QStringLiteral("absent/sous/g.png"));
    QVERIFY(!VersFichier(*g_, nom.toStdString()));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("Erreur d'écriture du fichier"));
  }

  void pressePapier() {
    VersPressePapier(*g_, gcPng);
    // The clipboard keeps ownership of this object; it must not be deleted here.
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d);
    QVERIFY(d->hasFormat(QStringLiteral("image/png")));
    QImage im;
    // Decoding the bytes as PNG shows that the content matches the announced type, not just its
    // label.
    QVERIFY(im.loadFromData(d->data(QStringLiteral("image/png")), "PNG"));
    QCOMPARE(im.size(), QSize(1024, 576));
  }

private:
  static QColor TsurfacePainterCouleur(TCouleur c) { return QColor(rougeDe(c), vertDe(c), bleuDe(c)); }
};

QTEST_MAIN(TestExportGraphe)
#include "test_exportgraphe.moc"
