// The mouse tools every graph view shares, without widgets: the zone band
// drawn from the press to the mouse (zoom, eraser, bounds), the pan of a
// zoomed graph, the drag of an axis end, a new text or line drawn with the
// mouse, an annotation grabbed and dragged (TsaisieDessin), the eraser on
// annotations, the crosshair (cursor 1 of the graph) and the keys that
// move the mouse pointer over a graph. A window keeps its own tools and
// calls these for what it shares; the marks they switch on are drawn over
// the graph's cached picture by the view.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "graph/annotations.h"
#include "graph/graphker.h"
#include "graph/saisiedessin.h"

// Mouse cursor shown over the paint boxes.
enum TformeSouris : std::uint8_t {
  fsDefaut, fsLettre, fsGomme, fsCrayon, fsLoupe, fsRectangle, fsCroix, fsTailleTout,
  fsTailleHoriz, fsTailleVert, fsMain
};

enum TboutonSouris : std::uint8_t { sbGauche, sbDroit, sbMilieu };

// Keys and buttons held during a mouse event.
struct TetatSouris {
  bool shift = false;
  bool ctrl = false;
  bool gauche = false;      // left button down (during a move)
  bool droit = false;       // right button down (during a move)
  bool doubleClic = false;  // the press is the second of a double click
};

// The keys that move the pointer over a graph.
enum class TtoucheVue : std::uint8_t { gauche, droite, haut, bas, pageHaut, pageBas };

// The pointer's step for a key: the arrows one pixel (four with Shift),
// Page Up and Page Down pasPage pixels (sixteen in most graphs) to the left
// and to the right.
TPoint PasTouche(TtoucheVue t, bool shift, int pasPage = 16);

// Hints shared by the graph views ("court|long", see BulleCourte).
inline constexpr const char* hintMenuLocal = "|Utiliser le clic droit pour ouvrir le menu local";
inline constexpr const char* hintPremierPoint =
    "|Cliquer pour définir le premier point du rectangle délimitant la zone concernée";
inline constexpr const char* hintDeuxiemePoint =
    "|Glisser puis relâcher pour définir le deuxième point du rectangle délimitant la zone concernée";

// Smallest move of the mouse, in pixels, that changes the scale during an
// axis drag or a pan.
inline constexpr int pasGlisse = 9;
// A line whose points are closer than this (|dx| + |dy|) is refused.
inline constexpr int longueurLigneMini = 3;
inline constexpr const char* messageLigneParGlisser = "Définition de ligne par glisser";

// The gesture in progress between a press and its release.
enum TgesteVue : std::uint8_t {
  gvAucun, gvZone, gvDeplace, gvAxeXMini, gvAxeXMaxi, gvAxeYMini, gvAxeYMaxi, gvTrace, gvDessin
};

class ToutilsVue {
public:
  ToutilsVue() = default;
  ToutilsVue(const ToutilsVue&) = delete;
  ToutilsVue& operator=(const ToutilsVue&) = delete;

  TgesteVue geste = gvAucun;
  // The band: the press in Left/Top, the mouse in Right/Bottom.
  TRect zone;
  // The last point of a pan or an axis drag.
  int x0 = 0, y0 = 0;

  // ---- Zone band ----
  void DebutZone(int x, int y);
  // The band's corner at the mouse, shown (the graph's rectangle mark).
  void SuitZone(TgrapheKor& g, int x, int y);
  // Released at (x, y): the band hidden, its rectangle with ordered corners
  // in r; false when it has no width or no height.
  bool FinZone(TgrapheKor& g, int x, int y, TRect& r);
  // The graph zoomed on r (pixels): both axes, or the abscissa alone; the
  // caller says what the graph must rebuild.
  static void Zoom(TgrapheKor& g, const TRect& r, bool avecY);

  // ---- Pan ----
  void DebutDeplace(int x, int y);
  // Once the mouse is pasGlisse pixels (|dx| + |dy|) from the last step,
  // deplace(dx, dy) moves the worlds; when it did, the step follows the
  // mouse. True when the graph moved.
  bool SuitDeplace(int x, int y, const std::function<bool(int dx, int dy)>& deplace);

  // ---- Axis drags ----
  // A press on an axis's graduations (isAxeX, isAxeY) begins the drag of
  // its nearer end; false elsewhere.
  bool SaisitAxe(const TgrapheKor& g, int x, int y);
  void DebutAxe(TgesteVue axe, int x, int y);
  // The dragged end follows the mouse by steps of pasGlisse pixels; true
  // when the scale changed.
  bool SuitAxe(TgrapheKor& g, int x, int y);
  // Released: the end put at the mouse, the drag over.
  void FinAxe(TgrapheKor& g, int x, int y);
  bool axeEnCours() const { return geste >= gvAxeXMini && geste <= gvAxeYMaxi; }

  // ---- New annotations ----
  // A text or a line waiting for its press (the text and line tools); the
  // graph's current annotation.
  Tdessin* Prepare(TgrapheKor& g, bool texte, TCouleur couleur);
  Tdessin* nouveau() const { return nouveau_.get(); }
  // The waiting annotation freed (Escape, another tool).
  void Libere(TgrapheKor& g);
  // Press: point 1 and point 2 at the mouse on world iMonde, the rubber
  // line shown. Nothing when no annotation waits.
  void DebutTrace(TgrapheKor& g, int x, int y, bool shift, int iMonde = 1);
  // Move with the button down: point 2 and the rubber line follow.
  void SuitTrace(TgrapheKor& g, int x, int y, bool shift);
  // Release: a line shorter than longueurLigneMini pixels is refused
  // (messageLigneParGlisser), a text opens its dialog (cancel drops it);
  // otherwise point 2 at the mouse and the annotation added to the graph.
  // True when added.
  bool FinTrace(TgrapheKor& g, int x, int y, bool shift);

  // ---- Annotations ----
  TsaisieDessin saisie;
  // The annotation under (x, y), the graph's current one left as it was.
  static Tdessin* DessinSous(TgrapheKor& g, int x, int y);
  // The eraser: the annotation under (x, y) removed (those the user cannot
  // move are never under the mouse). True when one was.
  static bool Gomme(TgrapheKor& g, int x, int y);

  // ---- Crosshair ----
  // Cursor 1 of the graph at (x, y), its mark shown.
  static void Reticule(TgrapheKor& g, int x, int y);
  static void MasqueReticule(TgrapheKor& g);

  // Any gesture in progress dropped, its marks hidden.
  void Abandonne(TgrapheKor& g);

private:
  std::unique_ptr<Tdessin> nouveau_;
};
