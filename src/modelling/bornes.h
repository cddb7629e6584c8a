// Predefined models and fit bounds of the variables graph window, without
// the window: the predefined-model commands that turn a chosen kind into
// model text and first parameter values, the start values of a new page,
// the bounds set by a rectangle or by dragging a bound marker, and their
// reset.
//
// The window owns one TcommandesModeleGr beside its Tmodelisation, fills
// the names of its world axes, and installs the callbacks; the menus, the
// rubber band and the marker drags call the routines below.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "modelling/choixmodele.h"
#include "modelling/modelespredefinis.h"
#include "modelling/modelisation.h"

// TstyleBorne (docfiles/configfenetres.h) names the grabbed marker.

// Captions of the bounds menu.
inline constexpr const char* texteBornesNouveauModele = "Bornes et nouveau modèle";
inline constexpr const char* aideBornesModele =
    "Bornes à la souris|Définir les bornes en traçant un rectangle";
inline constexpr const char* aideBornesNouveauModele =
    "Bornes PUIS expression|Définir un nouveau modèle par un rectangle (bornes) PUIS taper la fonction";
inline constexpr const char* texteRazBornes = "RàZ des bornes";
// A rectangle around fewer than two points of the bounded quantity.
inline constexpr const char* formatRectangleSansPoints =
    "Moins de deux points de %s dans le rectangle : les bornes ne changent pas";
inline constexpr const char* aideRazBornes = "Remise à zéro|Modélisation sur la totalité";

// One item of the predefined-model menu.
struct TitemModeleGr {
  const char* titre;
  TgenreModeleGr genre;
};
// "Linéaire", "Affine", "A*(1-exp(-t/tau))", "Décroissance exp.", "Parabole".
extern const std::array<TitemModeleGr, 5> ItemsModeleGr;
inline constexpr const char* texteModelesAutres = "Autres";

// One item of the bounds menu.
struct TitemBornes {
  std::string titre, aide;
  bool visible = false;
};

struct TrappelsModeleGr {
  // Shows the model definition dialog modally on the given core; true on OK.
  std::function<bool(TchoixModele&)> montreDialogue;
  // Graph 1's paint box must be repainted (scales and model values redone).
  std::function<void()> repeint;
  // The window is laid out again (its resize handling).
  std::function<void()> miseEnPage;
  // The modelling panel puts the focus on the current parameter.
  std::function<void()> focusParametre;
  // The graph's standard tool is taken again (a template was just added).
  std::function<void()> outilStandard;
};

class TcommandesModeleGr {
public:
  explicit TcommandesModeleGr(Tmodelisation& m) : mod(m) {}

  Tmodelisation& mod;
  TrappelsModeleGr rappels;
  TchoixModele choix;  // the definition dialog's core, kept between uses

  // ---- What the window sets ----
  // Graph 1's ordinate slots and their count.
  TListeY coordonnee;
  int NbreOrdonnee = 1;
  // Names of the axis quantities of graph 1's worlds 0 (abscissa) and 1..3
  // (ordinates); empty for a world without axis.
  std::array<std::string, 4> nomAxe;

  // ---- State ----
  int BorneActive = 1;          // the model whose bounds the next rectangle sets
  bool IsModeleMagnum = false;  // the model text comes from templates
  bool borneVisible = true;     // graph 1 draws its bound markers

  // ---- Predefined models ----
  // The menu items: model 1 of that kind replaces every model.
  void ChoisitModelePredefini(TgenreModeleGr genre);
  // "Autres": the definition dialog on the predefined tabs.
  void ModelGrClick();
  // The model the definition dialog just compiled from a typed line (model
  // NbreModele) goes into the model text (replacing it with EffaceModele);
  // the models are built again from the text, fitted (a function) or
  // evaluated, and the panel shows the text and the results. False when
  // the dialog left no typed model.
  bool AjouteModeleSaisi();
  // Writes template NbreModele into the model text and applies its
  // estimates; false (models dropped) when the data do not suit it.
  bool AjouteModeleGr(int indiceCoord, bool changeDebut);
  // The page's parameters from template index, then the models evaluated.
  void AppliqueModeleGr(int index);
  // A new current page while the model text comes from templates: its own
  // first estimates (WM_InitModele); a model its template did not write
  // (typed beside or over it) starts from the page's values.
  void InitModele();

  // ---- Bounds ----
  // Captions of items 1..4 of the bounds menu (BornesMenuPopup).
  std::array<TitemBornes, MaxModeles + 1> MenuBornes();
  // The hint of item b: the bounds of a model, or of the next one.
  const char* AideBornes(int b) const { return b <= NbreModele ? aideBornesModele : aideBornesNouveauModele; }
  // BornesClick: the next rectangle sets the bounds of model b.
  void ChoisitBornes(int b) { BorneActive = (b >= 1 && b <= MaxModeles) ? b : 1; }
  // The ordinate world (1..MaxMondes) of the rectangle for the active
  // bounds, and the quantity it bounds (127 when none): the world graph 1
  // draws the model's quantity on; for a new model, or a quantity not
  // drawn, the first world with an axis and its quantity.
  int MondeBornes(TcodeGrandeur* iY = nullptr) const;
  // The ordinate world graph 1 draws quantity q on (its slot's world, else
  // an axis named after it); 0 when q is not drawn.
  int MondeDe(TcodeGrandeur q) const;
  // The rectangle's corners in values of world 0 (x) and of ordinate world
  // w, as the graph draws them; false when w has no scale.
  using TcoinsRectangle = std::function<bool(int w, double& x1, double& y1, double& x2, double& y2)>;
  // A rectangle drawn for the active bounds, read in the world of the
  // quantity it bounds; for a new model, read again in the world of the
  // quantity the model typed in its dialog fits. A rectangle of zero width
  // or height changes nothing; one around fewer than two of its points
  // leaves the bounds as they were, and says so.
  void BornesRectangle(const TcoinsRectangle& coins);
  // The same with the corners in values, alike in every world.
  void BornesRectangle(double x1, double y1, double x2, double y2);
  // RàZ des bornes: whole page for the four models, every point active.
  void RazBornes();
  // End of a bound marker drag on a curve whose fit range became
  // debutC..finC: stored into model modele's Debut or Fin by style.
  void FinDeplaceBorne(int modele, TstyleBorne style, int debutC, int finC);

private:
  void indexAxes(Tmodele& m) const;
};
