// The main window's side of the board windows (timed acquisition, point by
// point, oscilloscope): each made at first use from its "Nouveau >
// Arduino/micro:bit" item and kept for the run.
#pragma once

class TFKorvanelMain;

class QAction;
class QWidget;

// The items "Acq. temporelle lente", "Point par point" and "Oscilloscope".
struct TactionsCartes {
  QAction *lente = nullptr, *point = nullptr, *oscillo = nullptr;
};
void InstalleCartes(TFKorvanelMain& m, const TactionsCartes& items);
// The window a board document's new page brings back (mode 10: the timed
// acquisition, or the point-by-point window when only that one exists;
// mode 11: the oscilloscope), made when the document was reopened.
QWidget* FenetreCarteDuMode(TFKorvanelMain& m, int mode);
