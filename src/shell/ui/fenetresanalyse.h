// The opening of the analysis windows (parameters graph, statistics, 3D,
// Fourier, Euler).
#pragma once

// The document auto-saved (SauveEtatCourant) before an analysis window is
// made: a window that fails on the document leaves the state recoverable.
class TFKorvanelMain;
void SauveAvantAnalyse(TFKorvanelMain& principale);
