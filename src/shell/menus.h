// Which menu items and tool buttons of the main window are shown and
// enabled, as a function of the document's state and of the module set.
#pragma once
#include <string>

struct TetatMenus {
  bool PrinterSetUpVisible = false;
  bool donnees = false;              // GrandeursBtn, GrandeursItem, file items, "&Pages"
  bool graphe = false;               // GrapheBtn, FourierBtn, "Fenêtre"
  bool fourier = false;              // FourierBtn / FourierItem
  bool GrapheEulerVisible = false;
  bool GrapheConstVisible = false;
  bool Graphe3DVisible = false;
  bool statistique = false;          // StatistiqueBtn / StatistiqueItem enabled
  bool EnvoyerVisible = false, RecevoirVisible = false;
  bool ExporterPython = false;
  bool AcquisitionVisible = false;
  std::string AcquisitionCaption = "&Acquisition";
  bool PageCalculer = false, PageCopy = false, PageSelect = false;
};

// UpdateMenuItems as a function of the open document (pages, quantities,
// ModeAcquisition, RepertoireGroupe, MenuPermis).
TetatMenus EtatMenus();

// The "&Pages" menu when it opens.
struct TetatMenuPage {
  bool suivante = false, precedente = false, supprimer = false, grouper = false;
  bool nouvelle = false, pressePapiers = false;
  // The first item of "&Nouvelle", captioned by the document's origin
  // (hidden when the origin adds no page that way).
  std::string captionPremier;
  bool premierVisible = true;
};
TetatMenuPage EtatMenuPage();
