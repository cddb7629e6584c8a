#include "shell/ui/cartes.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>

#include "acquisition/ui/fenetrescartes.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The window of the kind, made at first use as a child of the main window
// (so that the new-page command finds it by its name).
template <class Fenetre>
Fenetre* fenetre(TFKorvanelMain& m) {
  auto* f = m.findChild<Fenetre*>(QString(), Qt::FindDirectChildrenOnly);
  if (f) return f;
  f = new Fenetre(&m);
  // Inside the main window's area, below its menu and tool bars: a window
  // of its own would otherwise open at the screen's corner, over the menu.
  const QRect zone(m.mdi()->mapToGlobal(QPoint(0, 0)), m.mdi()->size());
  f->resize(f->size().boundedTo(zone.size()).expandedTo(QSize(400, 300)));
  f->move(zone.topLeft());
  f->apresTransfert = [&m](bool nouveauDocument) {
    if (!nouveauDocument) m.EnvoieMaj(MajFichier);
    FixeModifFichier(true);
    m.GrapheOpen();
    m.UpdateMenuItems();
  };
  return f;
}

template <class Fenetre>
void montre(TFKorvanelMain& m, bool nouveauDocument, int mode) {
  if (nouveauDocument) {
    if (!m.commandes().VerifSauve(true)) return;
    nomFichierDocument.clear();
    FixeModeAcquisition(static_cast<std::uint8_t>(mode));
  }
  Fenetre* f = fenetre<Fenetre>(m);
  f->show();
  f->raise();
  f->activateWindow();
}

}  // namespace

QWidget* FenetreCarteDuMode(TFKorvanelMain& m, int mode) {
  if (mode == acqOscilloArduino) return fenetre<TArduinoOscilloForm>(m);
  if (mode != acqArduino) return nullptr;
  if (!m.findChild<TArduinoForm*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* p = m.findChild<TArduinoPointForm*>(QString(), Qt::FindDirectChildrenOnly)) return p;
  return fenetre<TArduinoForm>(m);
}

void InstalleCartes(TFKorvanelMain& m, const TactionsCartes& items) {
  QObject::connect(items.lente, &QAction::triggered, &m, [&m] { montre<TArduinoForm>(m, false, acqArduino); });
  QObject::connect(items.point, &QAction::triggered, &m, [&m] { montre<TArduinoPointForm>(m, false, acqArduino); });
  QObject::connect(items.oscillo, &QAction::triggered, &m,
                   [&m] { montre<TArduinoOscilloForm>(m, true, acqOscilloArduino); });
}
