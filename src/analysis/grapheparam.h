// The parameters graph without its window: one point per page, whose
// abscissa and ordinates are quantities that change from page to page
// (per-page constants, model parameters), the ordinate buttons, the curves
// with the models of the global parameters, the page under the mouse and
// its toggling, the update codes, and the settings the window keeps in the
// documents (text and XML).
//
// The Qt window (analysis/ui/fenetregrapheparam) paints GrapheP and maps its
// events onto this class.
#pragma once
#include <string>
#include <vector>

#include "analysis/modeleglb.h"
#include "datawindow/fenetrevaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/xmldoc.h"
#include "graph/graphker.h"
#include "graph/outilsvue.h"
#include "modelling/modelespredefinis.h"

class TcoordonneesPhys;

inline constexpr const char* captionGrapheParam = "Graphe des paramètres";

// One button of the row of quantities.
struct TboutonGrandeur {
  std::string nom;
  int tag = GrandeurInconnue;  // quantity index (110 + n for model parameter n)
  std::string aide;
};

class TgrapheParam : public TinterfaceGrapheParam, public TconfigFenetreXML {
public:
  TgrapheParam();
  ~TgrapheParam() override;

  TgrapheKor GrapheP;
  TmodelisationGlb modelisation;
  bool configCharge = false;
  bool majFichierEnCours = true;
  bool identPages = false;       // IdentPagesBtn
  bool panneauVisible = false;   // the modelling panel is open
  int ligneTemps = 0;            // TempsTB: row of the variables shown
  TplacementFenetre placement;   // the window's frame in text documents

  // ---- Quantity buttons ----
  std::vector<TboutonGrandeur> Boutons() const;
  void ClicBouton(int tag);

  // ---- Building and painting ----
  // Builds the curves (TfgrapheParam::MajGraphe).
  void MajGraphe();
  // What the paint does before the scaling: false when nothing is drawn.
  bool PreparePeinture();
  // After the scaling, before the drawing: the model and simulation curves
  // generated over the abscissa range.
  void AvantDessin();

  // The value of a quantity on each page: a per-page quantity's value, or
  // a variable's at the track bar's row, the row held page after page to
  // the last row of the shortest page met so far.
  TVecteur ValeursPages(int index) const;
  // The track bar shows when slot 1 reads a variable.
  bool TempsVisible() const;

  // ---- Pages ----
  // Page (1..) whose point is within 64 pixels (|dx| + |dy|) of (x, y), -1
  // when none.
  int PageProche(int x, int y) const;
  // Double click on a point: the page changes state; a built linear model is
  // refitted at once, another waits for the next fit.
  void BasculePage(int page, bool refit = true);
  // Hint over the point of a page.
  std::string AidePoint(int x, int y) const;
  void ToutesPagesActives();

  // The labels of the crosshair at a pixel: abscissa and ordinate of world
  // 1 with their names and units (an ordinate in dB as such).
  std::pair<std::string, std::string> TextesReticule(int x, int y) const;

  // ---- Mouse tools ----
  // The graph's shared tools: zoom band, new texts and lines, the
  // annotation drag, the eraser and the crosshair.
  ToutilsVue outils;
  Tcurseur Curseur = curSelect;
  // A page changed state under the mouse (the window refreshes its results).
  bool pageBasculee = false;
  // A tool chosen (CurseurMenu, "Loupe"): a text or a line waits for its
  // press; the crosshair starts at (x, y).
  void ChoisitOutil(Tcurseur outil, int x = 0, int y = 0);
  // The mouse in the paint box's pixels; true when the graph is to be
  // drawn again.
  bool Presse(TboutonSouris bouton, const TetatSouris& e, int x, int y);
  bool Deplace(const TetatSouris& e, int x, int y);
  bool Relache(TboutonSouris bouton, const TetatSouris& e, int x, int y);
  // The mouse cursor and the hint at (x, y) with no button down.
  TformeSouris Forme(int x, int y);
  std::string Aide(int x, int y);
  // Delete over an annotation (select tool): it is removed.
  bool SupprimeDessinSous(int x, int y);
  // Its dialog on the annotation under (x, y); true when confirmed.
  bool ModifieDessinSous(int x, int y);
  // Space: with the select tool the page under the pointer changes state
  // (no fit); with the crosshair, a reticle mark within 12 pixels is
  // removed, otherwise one is added at the pointer on the world of the
  // nearest curve. True when something changed.
  bool Espace(int x, int y, bool dedans);

  // ---- Coordinates and scale ----
  // The coordinates dialog on the graph: the quantities of the pages (no
  // superposition of pages); false when nothing is drawn.
  bool PrepareCoordonnees(TcoordonneesPhys& d);
  // After its OK: the settings into the graph, the scale automatic again,
  // the reticle marks removed.
  void AppliqueCoordonnees(TcoordonneesPhys& d);
  // "&Coordonnées" (Alt+C) through the installed dialog; true when applied.
  bool Coordonnees();
  // "Manuel": the manual scale dialog; true when the graph is to be drawn
  // again.
  bool EchelleManuelle();
  // "Auto": the scale searched again.
  void EchelleAuto();
  // The "Manuel" button shows the scale imposed (down), with its hint.
  bool EchelleBloquee() const { return GrapheP.useDefaut; }
  std::string HintEchelleManuelle() const;

  // "Suppr. réticule": the reticle marks of page 0 removed.
  void SupprimeReticules();

  // ---- Model title and predefined models ----
  // "Modèle en titre du graphe": the graph's model title holds "%M" + (5 +
  // m) for each checked fit model m, then "%P" + k for each checked global
  // parameter k (the graph shows global parameter k).
  void TitreModeleGlb(const std::vector<bool>& modelesCoches, const std::vector<bool>& paramsCoches);
  // A predefined model of kind genre for model NbreModeleGlb on slot 1's
  // quantities: its start values estimated from the points; refused
  // ("Données non cohérentes avec le modèle", no model left): false.
  // Otherwise its lines replace the model text (remplace) or are appended,
  // the model is compiled with those values and drawn, and fitted when the
  // option of the predefined models asks for it (AjustageAutoGr).
  bool ModeleGraphique(TgenreModeleGr genre, bool remplace);

  // ---- Update codes ----
  // True when the window must repaint.
  bool Maj(int code);
  // Set by Maj when the fit a document brought was computed again (the
  // window shows its parameters and results; it clears the flag).
  bool ajustementRetabli = false;
  void FinChargement();

  // ---- Settings in the documents ----
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  void VideConfig() override;
  void PrendEtats(TetatsAnalyse& e) override;
  void DonneEtats(const TetatsAnalyse& e) override;
  void EcritConfigXML(pugi::xml_node element) override;
  void LitConfigXML(pugi::xml_node element) override;
  std::vector<std::string> MemoModele() const override { return modelisation.lignesModele; }
  void setMemoModele(const std::vector<std::string>& lignes) override;
  void setMajModelePermis(bool b) override { modelisation.MajModelePermis = b; }

private:
  // Worlds whose scale the documents keep: the abscissa and three ordinates.
  static constexpr int NbreMondesParam = 4;
  bool defautLu_ = false;  // an XML document gave an imposed scale
  void ajouteCourbeSlot(int s);
  // A sub-section of the drawing settings (LIGNE, COULEUR, MOTIF, TRACE,
  // GRADUATION, ZERO, OPTIONS, DEFAUT, DESSIN) of n lines; false for
  // another keyword.
  bool litSousSectionReglages(TlecteurKw3& f, const std::string& mot, int n);
  void litNoeudXML(pugi::xml_node n, int& slot, int profondeur);
};
