// The CPython interpreter embedded through pybind11: installs the engine of
// the Python tab (exports/scriptpython.h). The interpreter starts on the
// first use, once for the run; a Python that cannot start leaves the tab
// without engine.
#pragma once
#include <memory>

class TmoteurPython;

void InstalleMoteurPython();

// An engine over the interpreter (started on the first call); nullptr when
// Python cannot start.
std::unique_ptr<TmoteurPython> NouveauMoteurPython();
