// Differential systems and row loops: first- and second-order differential
// equations integrated together by the classical fourth-order Runge-Kutta
// method over the page's own abscissa values, recurrences computed row
// after row over the range of the calculation sheet's loop on i, and the
// abscissa of a simulation page.
#pragma once
#include <functional>

#include "document/page.h"

// At most this many members in one system.
inline constexpr int MaxMembres = MaxMembresSysteme;
inline constexpr const char* messageMaxiEquations =
    "Le nombre maxi d'équations dans un système est de ";

// Column rule used for the quantities a system depends on (they are
// computed before the system runs): RecalculP's rule for one quantity.
using TregleColonne = std::function<void(Tpage& p, int index)>;

// Builds and runs on page p (bound, see RecalculP) the recurrence system,
// then the differential system. k0 is lowered to the smallest member index
// of each system built. When a system cannot be built (more than 16
// members: message; an initial value undefined on this page: no message),
// none of its members is computed, their columns become NaN (they must not
// look valid) and k0 is still lowered to its first member, so that the
// quantities after it are computed by the caller.
// regle computes one quantity outside the systems (dependencies).
void CalculSystemesP(Tpage& p, int& k0, const TregleColonne& regle);

// Recurrence system only / differential system only (same rules).
void CalculBoucleP(Tpage& p, int& k0, const TregleColonne& regle);
void CalculEquaDiffP(Tpage& p, int& k0, const TregleColonne& regle);

// Abscissa of a simulation page: row 0 := miniSimulation, following rows by
// the step DeltaSimulation (geometric or arithmetic filling), Fourier range
// reset, PeriodeFFT := maxi - mini, ModifiedP := true, slot 126 := step,
// tolerancePeigne := step/2.
void RemplitAbscisseSimulationP(Tpage& p);

// True when the tree reads, at another row (an indexed quantity), one of
// the quantities of the set: a recurrence on those quantities.
bool LitLignesAnterieures(const Telement* e, const TsetGrandeur& membres);

// Seconds of computation after which a long integration lets the event
// loop run (once every 1024 rows). Tests may lower it.
extern double delaiTraiteEvenements;
void RazSystemes();
