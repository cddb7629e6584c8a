// The main window's command that opens the Fourier window, and the opener
// the document readers call when a document holds Fourier settings.
#pragma once

class QAction;
class TFKorvanelMain;
class TFGrapheFFT;

// The Fourier window, made when missing; shown and activated when active.
TFGrapheFFT* OuvreFenetreFourier(TFKorvanelMain& m, bool active);
// Wires the "Fourier" item and button and the readers' opener.
void InstalleFourier(TFKorvanelMain& m, QAction& item);
