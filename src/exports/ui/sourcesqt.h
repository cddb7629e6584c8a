// The windows that the LaTeX export and the printout read: the data window
// and the variables graph window when they exist, their graphs printed on
// the job's painter.
#pragma once
#include <QApplication>
#include <QWidget>
#include <functional>
#include <vector>

#include "exports/sourcesexport.h"

class QPrinter;
class TimpressionQt;
class TFgrapheVariab;

// The open window of class F (top level or inside one), or null.
template <class F>
F* FenetreOuverte() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<F*>(w)) return f;
    if (auto* f = w->findChild<F*>()) return f;
  }
  return nullptr;
}
// The variables graph window, or null.
TFgrapheVariab* FenetreGrapheVariab();
// The sources of the open windows; with a printer and its device, the
// graphs print on the job.
TsourcesExport SourcesFenetres(QPrinter* imprimante = nullptr, TimpressionQt* peripherique = nullptr);
// Analysis windows that give their parts (Fourier, statistics, parameters
// graph) register a provider here as they are built.
std::vector<std::function<bool(TpartieFenetre&, QPrinter*, TimpressionQt*)>>& FournisseursParties();
// Whether the variables table may be printed (the shell's module bit 8).
extern std::function<bool()> tableauVariabPermis;
