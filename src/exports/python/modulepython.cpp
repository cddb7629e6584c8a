// The embedded Python as a module of its own, which the program loads when
// the Python tab is first shown (InstalleModulePython, exports/scriptpython.h):
// the interpreter's library is then not loaded at start-up.
#include "exports/python/moteurpython.h"
#include "exports/scriptpython.h"

extern "C" __attribute__((visibility("default"))) TmoteurPython* KorvanelNouveauMoteurPython() {
  return NouveauMoteurPython().release();
}
