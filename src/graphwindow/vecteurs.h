// Velocity and acceleration vectors of the variables graph: the choice of
// the "Vecteurs" menu applied to the slots' traces, the x(t), y(t) graph
// turned into the trajectory y(x), and the definition lines written into
// the calculation sheet for the velocities, accelerations and their norms
// that the document does not hold yet.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "graph/graphker.h"

// Items of the menu (their Tag).
enum TchoixVecteurs : int { vecAucun = -1, vecVitesseAcc = 0, vecVitesse = 1, vecAcceleration = 2 };

// Name of the existing velocity (acceleration) of a quantity, "" when none.
using TchercheDerivee = std::function<std::string(const std::string& nom)>;

// The definition lines for the trajectory y(x) along t: the velocities of
// x and y when missing ("vx=Diff(x,t)") and, when both were written, their
// norm ("v=Sqrt(vx^2+vy^2)"); then, with acceleration, the same for the
// accelerations. The lookups default to the document's (IndexVitesse,
// IndexAcceleration).
std::vector<std::string> LignesVecteurs(const std::string& x, const std::string& y,
                                        const std::string& t, bool acceleration,
                                        const TchercheDerivee& vitesse = {},
                                        const TchercheDerivee& acceleration_ = {});

// The menu's choice on graph g: slot 1's traces, copied to the other slots;
// with vectors, the slots prepared (trajectory, definition lines). Returns
// the lines to add to the calculation sheet (the caller writes and compiles
// them).
std::vector<std::string> ChoixVecteurs(TgrapheKor& g, TchoixVecteurs choix);
