// The keyboard of the variables graph window and the commands that act on
// the whole window, without the widgets: the window's shortcuts (deleting an
// annotation, a reticle mark or the current point, the function keys), the
// keys over a graph for each mouse tool (data reticle index keys, pointer
// keys), the check that the data are sorted before a fit, the new random
// draw, the click that chooses the current graph and the tool buttons
// allowed by the settings. The Qt window maps its key events to Ttouche,
// gives the pointer's place and the state of its controls, and carries out
// the commands returned here that only a window can (its own slots, moving
// the pointer).
#pragma once
#include <cstdint>
#include <functional>

#include "graphwindow/animateur.h"
#include "graphwindow/graphevariab.h"

// The keys the window reacts to.
enum class Ttouche : std::uint8_t {
  autre,
  ctrlPause,     // Ctrl+Break
  espace,
  suppr,
  retourArriere,
  decimalPave,   // decimal point of the numeric pad
  entree,
  echap,
  pageHaut,
  pageBas,
  fin,
  debut,
  gauche,
  droite,
  haut,
  bas,
  pave4,         // digits of the numeric pad (Num Lock on)
  pave6,
  pave8,
  pave2,
  lettreC,
  lettreI,
  F2,
  F3,
  F4,
  F9,
  F10
};

// Where the key was pressed and the state of the window's controls.
struct TcontexteTouche {
  bool shift = false, alt = false;
  // Pointer in client pixels of the current graph's paint box, and the size
  // of that box.
  int x = -1, y = -1, largeur = 0, hauteur = 0;
  bool panneauVisible = false;  // the modelling panel is shown
  bool majBtnActif = false;     // "Mise à jour" is enabled
  bool dedans() const { return 0 <= x && x <= largeur && 0 <= y && y <= hauteur; }
};

// What the window does after a key, besides what the core changed.
enum class TcommandeTouche : std::uint8_t {
  aucune,
  outilSelect,      // back to the standard tool (done by the core)
  majBtn,           // "Mise à jour"
  ajuste,           // "Ajuster"
  tirage,           // "Tirage" (the core's draw already done)
  basculePanneau,   // shows a folded modelling panel, folds a shown one
  coordonnees,      // the coordinates dialog
  imprime,          // the graph printed
  deplacePointeur,  // the pointer moved by (dx, dy) pixels
  replacePointeur,  // the pointer put back where it is
  curseurAnimation, // the current animated parameter's slider to position dx
  imageAnimation    // the animation's frame drawn again (new random values)
};

struct TeffetTouche {
  bool traitee = false;  // the key was used (Handled, Key := 0)
  TcommandeTouche commande = TcommandeTouche::aucune;
  int dx = 0, dy = 0;
};

// The tool buttons shown by the settings' optional modules.
struct TboutonsPermis {
  bool animation = false;  // bit 6 "Animation"
  bool bornes = false;     // bit 5 "Utilisation des bornes"
  bool modeles = false;    // bit 3 "Modéles prédéfinis"
  bool aideModele = false; // bit 15 "Fenêtre d'aide de modélisation"
};
TboutonsPermis BoutonsPermis(std::uint32_t menuPermis);

// Which paint boxes and controls the layout shows.
struct TvisibiliteGraphes {
  bool panelBis = false;             // the second graph beside the first
  bool paintBox3 = false;            // a graph below: the second one or the residuals
  bool residusNormalisesCB = false;  // the normalised-residuals check box
};
TvisibiliteGraphes VisibiliteGraphes(TnbreGraphe n, bool residusItem, bool panneauVisible);

// Question asked before sorting the page along a model's abscissa.
inline constexpr const char* questionTri = "Données à trier selon ";
// A mark or an annotation lies under the pointer when |dx| + |dy| is below this.
inline constexpr int distanceMarque = 12;
// Pages above this many points are never checked for sorting.
inline constexpr int maxPointsVerifTri = 512;

// The keys of a reticle tool (arrows and pages move it, Space marks, F10
// saves its position): a table opened beside the graph gives them back
// to the reticle while it is not editing a cell.
bool ToucheDuReticule(Ttouche t, Tcurseur outil);

class TtouchesGraphe {
public:
  explicit TtouchesGraphe(TgrapheVariab& fenetre);
  ~TtouchesGraphe();
  TtouchesGraphe(const TtouchesGraphe&) = delete;
  TtouchesGraphe& operator=(const TtouchesGraphe&) = delete;

  TgrapheVariab& f;
  // WM_Maj with a code posted to this window only (a fake in tests).
  std::function<void(int code)> posteMaj;
  // The window's animator (none: no animation).
  const Tanimateur* animateur = nullptr;

  // ---- Keys -----------------------------------------------------------------------------
  // The key belongs to this window (it takes it from the main menu): its
  // shortcut acts in this state.
  bool RaccourciAccepte(Ttouche t, const TcontexteTouche& c) const;
  // The window's shortcuts; traitee when the key acted.
  TeffetTouche FormShortCut(Ttouche t, const TcontexteTouche& c);
  // The keys over the current graph, by mouse tool.
  TeffetTouche FormKeyDown(Ttouche t, const TcontexteTouche& c);
  // A shortcut first, then the other keys.
  TeffetTouche Touche(Ttouche t, const TcontexteTouche& c);

  // ---- Deletions ----------------------------------------------------------------------
  // The first reticle mark of the current page whose point lies within
  // 12 pixels (graph indexGr, world 1): removed, true.
  bool SupprimeMarqueReticule(int indexGr, int x, int y);
  // Every mark of the current page with one of its three points within 12
  // pixels: removed, true when any.
  bool SupprimeMarquesProches(int indexGr, int x, int y);
  // An annotation: taken out of graph indexGr's list, the graph repainted.
  void SupprimeDessin(int indexGr, Tdessin* d);

  // ---- Commands ----------------------------------------------------------------------------
  // Before a fit: when a model's range covers part of the page and the
  // data are not in order along its abscissa, the question; Yes sorts the
  // document along it, moves the models' ranges with their values, posts
  // code 1 and the fit; No stops the check. True when the data were sorted
  // (the model state is dropped: the compile that asked stops there).
  bool VerifTriDonnees();
  // "Tirage" (F4): new random values of the current page; during an
  // animation its frame is to be drawn again (imageAnimation), which
  // recomputes the page; otherwise the data window's draw (tirage).
  TcommandeTouche RandomBtnClick();
  // A click on paint box index: with two graphs it becomes the current one.
  // True when the current graph changed (the titles are framed again).
  bool PaintBoxClick(int index);
  // The framed title of graph i: two graphs shown and i the current one.
  bool TitreEncadre(int i) const;

private:
  TeffetTouche curseurAnimation(Ttouche t, const TcontexteTouche& c) const;
  TeffetTouche reticuleData(Ttouche t, const TcontexteTouche& c);
  TeffetTouche equivalence(Ttouche t);
  bool supprimeMarques(int indexGr, const std::function<bool(const Tequivalence&)>& choisie,
                       bool premiereSeulement);
};
