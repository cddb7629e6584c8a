// The arrangements of the main window's child windows ("Fenêtre" menu,
// DispositionFenetres): 0 the data window maximised, 1 cascade, 2 side by
// side, 3 one under the other, 4 manual (nothing moves). The geometry is a
// plain function of the area and of the number of windows, so that the two
// tilings give columns or rows, never a grid.
#pragma once
#include <vector>

struct TrectangleFenetre {
  int x = 0, y = 0, largeur = 0, hauteur = 0;
  bool operator==(const TrectangleFenetre&) const = default;
};

enum TdispositionFenetres : int {
  dispositionMaximisee = 0,
  dispositionCascade = 1,
  dispositionVerticale = 2,    // side by side
  dispositionHorizontale = 3,  // one under the other
  dispositionManuelle = 4
};

// Places of n windows (in their order) in an area of largeur x hauteur.
// Side by side: n columns of equal width, the last one taking what the
// division leaves; one under the other: n rows likewise. Cascade: each window
// offset by pas from the one before, all of the same size (three quarters of
// the area, at least the area less the offsets), starting again at the
// corner when the next one would leave the area. Maximised and manual: an
// empty list (the caller maximises the data window, or leaves them).
std::vector<TrectangleFenetre> GeometrieDisposition(int disposition, int n, int largeur, int hauteur,
                                                    int pas = 24);

// RestaureFenetre: a minimised window comes back maximised when the
// arrangement is 0, else at its normal size. True: maximised.
inline bool RestaureMaximisee(int disposition) { return disposition == dispositionMaximisee; }
