// The main window's command that opens the variables graph window.
#include <algorithm>
#include <functional>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "graphwindow/animateur.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/cadrefenetre.h"

namespace {

// The variables graph window, made when missing (kept for the whole run:
// closing only hides it).
TFgrapheVariab* fenetreGraphe(QMdiArea* mdi, const TactionsDocument& actions,
                              const std::function<QMdiSubWindow*(QWidget*)>& ajoute) {
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (auto* g = qobject_cast<TFgrapheVariab*>(s->widget())) return g;
  auto* f = new TFgrapheVariab(nullptr, &actions);
  // The constants bar follows the parameter animation.
  afficheValeursAnimees = [] { if (FKorvanelMain) FKorvanelMain->AffValeurParametre(); };
  QMdiSubWindow* s = ajoute(f);
  s->setAttribute(Qt::WA_DeleteOnClose, false);
  OuvreCadre(s, QSize(std::min(900, std::max(mdi->width(), 300)), std::min(600, std::max(mdi->height(), 200))));
  return f;
}

}  // namespace

void TFKorvanelMain::creeFenetresDocument() {
  GrandeursOpen(false);
  fenetreGraphe(mdi(), actionsDocument_, [this](QWidget* w) { return AjouteEnfant(w); });
}

void TFKorvanelMain::GrapheOpen() {
  TFgrapheVariab* f = fenetreGraphe(mdi(), actionsDocument_, [this](QWidget* w) { return AjouteEnfant(w); });
  // Copies follow the settings' picture format: 0 the vector drawing (SVG,
  // where the metafile was) beside its PNG picture, 1 JPEG, 2 bitmap, 3 PNG.
  static constexpr TgrapheClipBoard formats[4] = {gcSvg, gcJpeg, gcBitmap, gcPng};
  f->formatCopie = formats[std::clamp(reglages.FormatClipGraphe, 0, 3)];
  for (QMdiSubWindow* s : mdi()->subWindowList())
    if (s->widget() == f) {
      RestaureFenetre(s);
      s->show();
      RentreDansZone(s, mdi()->viewport()->size());
      mdi()->setActiveSubWindow(s);
    }
}

void TFKorvanelMain::envoieGraphe(int code) {
  TWMKorMessage m;
  m.Msg = WM_Maj;
  m.TypeMaJ = static_cast<std::uint64_t>(code);
  for (QMdiSubWindow* s : mdi()->subWindowList())
    if (auto* g = qobject_cast<TFgrapheVariab*>(s->widget())) g->WMKorMaj(m);
}
