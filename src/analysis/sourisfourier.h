// The mouse and the keys of the Fourier window's two graphs, without
// widgets. On the spectrum: the tools (selection, text, line, crosshair,
// zoom), the annotations grabbed and dragged, the pan after a zoom, the
// frequency axis drag and the sonagram's top-frequency drag, the value
// display, the space bar's marks (a peak's label, or a mark on the
// sonagram) and Escape. On the time graph: the analysed span's two marks
// dragged, or the whole span moved. The shared gestures are those of every
// graph view (graph/outilsvue.h); the window maps its events onto these
// handlers and shows the state they leave.
#pragma once
#include <functional>
#include <string>

#include "analysis/grapheFFT.h"
#include "graph/outilsvue.h"

// Hints of the spectrum ("court|long", see BulleCourte).
inline constexpr const char* hintGraduationsFFT = "Cliquer-glisser les graduations pour changer l'échelle";
inline constexpr const char* hintReticuleFFT = "|F10: enregistre position courante\nBarre d'espace: marque le pic proche";
inline constexpr const char* hintDessinFFT = "|Glisser pour déplacer";
inline constexpr const char* hintCadreFFT = "|Glisser pour déplacer\nClic droit pour modifier le texte ou supprimer";

// Distance in pixels under which a press grabs a span mark.
inline constexpr int PriseMarque = 5;

// What the window does for the mouse.
struct TrappelsSourisFourier {
  // The spectrum's picture drawn again.
  std::function<void()> repeint;
  // Only its overlays (band, rubber line, crosshair, dragged outline).
  std::function<void()> actualise;
  // The time graph's overlays (span marks).
  std::function<void()> actualiseTemps;
  // The span released at pixels x1..x2 of the time graph.
  std::function<void(int x1, int x2)> relacheIntervalle;
  // The sonagram's top frequency changed.
  std::function<void()> freqMaxSon;
  // The tool changed (cursor, menu checks).
  std::function<void()> outilChange;
  // The status texts or the hint changed.
  std::function<void()> majAffichage;
};

class TsourisFourier {
public:
  explicit TsourisFourier(TgrapheFFT& coeur) : c_(coeur) {}
  TsourisFourier(const TsourisFourier&) = delete;
  TsourisFourier& operator=(const TsourisFourier&) = delete;

  TrappelsSourisFourier rappels;

  // ---- The spectrum ----
  TcurseurFrequence outil() const { return outil_; }
  // A tool made current: a text or line annotation waits for its press,
  // the crosshair hidden when left, the band dropped.
  void SetOutil(TcurseurFrequence t);
  void Presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y);
  void Deplace(const TetatSouris& etat, int x, int y);
  void Relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y);
  // The value display for the mouse at (x, y): the status texts, and with
  // the crosshair the cursor on the snapped point.
  void Valeurs(int x, int y);
  // Space bar at (x, y): with the selection or crosshair tool, a peak's
  // label added or removed; on the sonagram a mark at the strongest bin
  // near the mouse, or the mark under it removed. True when the graph changed.
  bool Espace(int x, int y);
  // Escape: the waiting annotation freed, the zoom ended; every tool but
  // the crosshair goes back to the selection.
  void Echap();
  // The annotation's dialog ("&Propriétés") and its removal ("&Supprimer").
  void Proprietes(Tdessin* d);
  void Supprime(Tdessin* d);
  // The annotation under (x, y) with the selection tool, or null.
  Tdessin* DessinSous(int x, int y);

  // What the spectrum shows.
  TformeSouris forme = fsDefaut;
  std::string hint = hintMenuLocal;
  std::string texteX, texteY;  // status panels 2 and 3 (cut or padded to 25)
  bool reticule = false;       // the crosshair at the snapped point (cursor 1)
  ToutilsVue vue;

  // ---- The time graph ----
  // Span marks in pixels, the drag in progress.
  int xDebut = 0, xFin = 0;
  TcurseurTemps action = curNormal;
  TformeSouris formeTemps = fsDefaut;
  // The marks put on the current page's span (after each picture).
  void PlaceMarques();
  void PresseTemps(int x);
  // largeur: the time graph's width in pixels.
  void DeplaceTemps(int x, int largeur);
  void RelacheTemps(int x);

private:
  TgrapheKor& g() { return c_.GrapheFrequence; }
  void repeint();
  void actualise();
  void majAffichage();

  TgrapheFFT& c_;
  TcurseurFrequence outil_ = curSelectF;
  // The sonagram's top frequency dragged on its axis.
  bool freqSonEnCours_ = false;
  int yFreqSon_ = 0;
  // A double click happened: the release opens the annotation's dialog.
  bool reelClick_ = false;
  int xTemps_ = 0;
};
