// The dialogs that the graph window opens on its current graph: coordinates
// and manual scale.
#include "graphwindow/ui/fenetregraphevariab.h"

void TFgrapheVariab::CoordonneesItemClick() {}

void TFgrapheVariab::ZoomManuelItemClick() {}
