/*
 * Places one graph on the page the print job has open and moves bas down past it. The target
 * rectangle is worked out first, then becomes both the graph's window and the painter's clip
 * before DessineGraphe runs. The printing flags and the print factor are shared variables outside
 * the graph, so success and both handlers run the same cleanup. Failures raised here are thrown as
 * strings and end as a message and false.
 */
#include "graph/ui/impressiongraphe.h"

#include <cmath>
#include <string>

#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/hooks.h"

bool VersImprimante(TgrapheKor& g, QPrinter& printer, QPainter& p, double hauteurGr, int& bas,
                    int marge, bool monochrome) {
  TsurfaceDessin* ancien = g.canvas;
  const int M = marge;
  auto restaure = [&] {
    ImpressionMonochrome = false;
    ImpressionEnCours = false;
    facteurImpression = 1;
    // The graph's frame is removed from the painter, not only switched
    // off: a preview copies the state into each new page, where a frame
    // kept would hide every line written above it.
    if (p.isActive()) {
      p.setClipRect(QRect(), Qt::NoClip);
      p.setClipping(false);
    }
    g.resetEchelle();
    g.canvas = ancien;
  };
  try {
    if (!p.isActive()) throw std::string("pas de travail d'impression ouvert");
    const QRect page(0, 0, printer.width(), printer.height());
    TsurfacePainter surface(p);
    g.setEchelle(surface);
    TRect F{page.left(), page.top(), page.right() + 1, page.bottom() + 1};
    facteurImpression = std::max(1, g.Marge / 20);
    if (printer.pageLayout().orientation() == QPageLayout::Landscape) {
      // With M = 100 and bas = 250 the graph starts at 300 on the same page. bas then becomes the
      // page bottom, so a following landscape graph goes to a new page when that exceeds 3
      // margins.
      if (bas > 3 * M) {
        if (!printer.newPage()) throw std::string("nouvelle page refusée");
        bas = M / 2;
      }
      F.Top += bas + M / 2;
      bas = F.Bottom;
      F.Bottom -= M;
      F.Right -= M;
      F.Left += M;
    } else {
      F.Right -= M;
      F.Left += M;
      // On a page 3000 high with hauteurGr 0.4, M = 100 and bas = 2000, h is 1200 and the bottom
      // would be 3250. That does not fit, so the graph takes 100 to 1300 on a new page and bas
      // becomes 1350.
      const int h = static_cast<int>(std::lround((F.Bottom - F.Top) * hauteurGr));
      F.Top = bas + M / 2;
      F.Bottom = F.Top + h;
      if (F.Bottom > page.height()) {
        if (!printer.newPage()) throw std::string("nouvelle page refusée");
        F.Top = M;
        F.Bottom = M + h;
      }
      bas = F.Bottom + M / 2;
    }
    g.LimiteFenetre = F;
    p.setClipRect(QRect(F.Left, F.Top, F.Width(), F.Height()));
    ImpressionEnCours = true;
    ImpressionMonochrome = monochrome || ImpMono || printer.colorMode() == QPrinter::GrayScale;
    QFont fonte(QString::fromStdString(NomFonteGraphe));
    fonte.setPixelSize(std::max(8, F.Height() / 20));
    p.setFont(fonte);
    g.canvas = &surface;
    DessineGraphe(g);
    restaure();
    return true;
  } catch (const std::exception& e) {
    restaure();
    AfficheErreur(std::string("Impossible d'imprimer : ") + e.what());
  } catch (const std::string& e) {
    restaure();
    AfficheErreur("Impossible d'imprimer : " + e);
  }
  return false;
}
