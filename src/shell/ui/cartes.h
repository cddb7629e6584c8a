// The main window's side of the board windows (timed acquisition, point by
// point, oscilloscope): each made at first use from its "Nouveau >
// Arduino/micro:bit" item and kept for the run.
#pragma once

class TFKorvanelMain;

void InstalleCartes(TFKorvanelMain& m);
