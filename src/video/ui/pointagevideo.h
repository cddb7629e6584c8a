// The pointing tools added to the video window: the controls and table in
// a panel at its right, the layer over its frame, the keys that record a
// point, the transfer handed to the shell.
#pragma once
#include <functional>

class TffmpegForm;
class TpanneauPointage;

// Adds the pointing panel and layer to the window (once, at its creation).
TpanneauPointage* InstallePointage(TffmpegForm* fenetre);
// The panel of a window (nullptr when none was installed).
TpanneauPointage* PanneauPointage(TffmpegForm* fenetre);
// What the shell does after a transfer (nouveauDocument: a new document was
// made, else a page was added): show the document and its graph.
extern std::function<void(bool nouveauDocument)> surTransfertVideo;
