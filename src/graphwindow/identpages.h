// The page identification dialog ("Options d'identification de pages"):
// what labels superposed pages (their comment, chosen constants and model
// parameters) and whether the labels go to a side panel. The choices live
// for the run; the Qt dialog is graphwindow/ui/identpagesdlg.h.
#pragma once
#include <string>
#include <vector>

#include "graphwindow/menusgraphe.h"

class TchoixIdentPages {
public:
  bool commentaire = true;  // "Commentaire"
  bool panneau = true;      // "panneau latéral"
  // The per-page constants (indexConst order), then the model parameters;
  // the page labels read item i < NbreConst as constant i.
  std::vector<std::string> items;
  std::vector<bool> coches;
  // Refills the list, ticking again the names ticked before.
  void InitParam();
  // The labels' settings (IdentCommentaire, IdentValeurs) from the choices.
  void Applique() const;
  // The choices as the page labels of the graph take them: constant k
  // (indexConst order) and parameter k ticked when their names are.
  TidentificationPages Identification() const;
};
