// Annotations of a graph (Tdessin): free texts and titles, texts pointing at
// a point with a cross, an arrow or reminder lines, straight lines with an
// optional label (slope, equation, gap), and the marks of a page. Their
// drawing on the graph's surface, their TikZ lines, the expansion of the
// %-codes of their text, their handles for the mouse, and their two storage
// forms (a block of lines in the text document, XML children).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "graph/graphker.h"
#include "numeric/entrees.h"

class TecrivainKw3;
class TlecteurKw3;
class Trepere;

class Tdessin {
public:
  explicit Tdessin(TgrapheKor* gr);
  virtual ~Tdessin() = default;

  TgrapheKor* Fgraphe;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world values (fractions of the area for a title)
  int x1i = 0, y1i = 0, x2i = 0, y2i = 0;
  std::string nomX, nomY;  // constant or parameter giving x1 (y1): a vertical (horizontal) line
  TindiceMonde iMonde = 1;
  int LigneMax = 0, LigneMin = 0;
  int longAnim = 0;
  TRect cadre;
  int hauteur = 3;  // per cent of the graph size
  bool souligne = false;
  bool avecCadre = false;
  bool centre = true;
  bool vertical = false;
  int Alignement = 0;
  TPlume pen;  // colour, style and width
  Tidentification Identification = identNone;
  bool paramModeleBrut = false;
  bool isTexte = true;
  bool avecLigneRappel = false;
  bool isOpaque = false;
  bool isTitre = false;
  TCouleur couleurFond;
  TmotifTexte MotifTexte = mtNone;
  Tmotif MotifCourbe = mCroix;
  TtexteLigne TexteLigne = tlNone;
  std::vector<std::string> Texte;
  int NumPage = 0;  // 0: every page
  bool Deplacable = true;
  Tdessin* sousDessin = nullptr;    // label of a line (in the graph's list)
  Tdessin* proprietaire = nullptr;  // the line of such a label
  const Trepere* repere = nullptr;  // the page mark shown; valid until SetRepere rebuilds the marks
  int NumeroPage = 0;
  int NumCoord = 0;
  int NumPoint = 0;

  // Draws on the graph's canvas.
  void Draw();
  // Appends the TikZ lines of the annotation.
  void DrawLatex(std::vector<std::string>& latexStr);
  // Expands the %-codes of line i of ATexte (a line may be inserted after it).
  void SetPourCent(int& i, std::vector<std::string>& ATexte);
  // Both points := the world point under the pixel.
  void SetUnPointInt(int x, int y);
  // Moves the grabbed handle to the pixel (shift: keep a line horizontal or
  // vertical).
  void AffectePosition(int x, int y, TselectDessin PosDessin, bool shift);
  // The text or line dialog on this annotation (dialogueTexte or
  // dialogueLigne); true when confirmed.
  bool LitOption(TgrapheKor* grapheC);

  // Text document block: the section count, then the lines.
  int NbreData() const { return static_cast<int>(Texte.size()) + 14; }
  void Store(TecrivainKw3& f) const;
  // Reads the block whose section line (count n) was just read.
  void Load(TlecteurKw3& f, int n);
  void StoreXML(pugi::xml_node ANode) const;
  void LoadXML(pugi::xml_node ANode);

  // The label of a line for its TexteLigne ("" when none).
  std::string TexteDeLigne() const;

private:
  void pointsPixels();
  void drawTexte();
  void drawLigne();
  void monde1(int xi, int yi, double& x, double& y) const;
};

// The dialogs that edit an annotation, dialogueTexte and dialogueLigne:
// numeric/entrees.h.

// TikZ lines of an annotation (Tdessin::DrawLatex into a new list).
std::vector<std::string> LignesTikzAnnotation(Tdessin& d);

// Grabs the annotation and handle under the pixel (DessinCourant,
// posDessinCourant).
void SetDessinCourant(TgrapheKor& g, int x, int y);
// Rebuilds the mark annotations of the current page.
void SetRepere(TgrapheKor& g);
// Takes an annotation out of the graph's list and frees it (its label too).
void SupprimeDessin(TgrapheKor& g, Tdessin* d);
// Appends a new annotation to the graph's list and returns it.
Tdessin* AjouteDessin(TgrapheKor& g);
// The model title of a graph: a text whose first line holds a model code
// "%M".
bool EstTitreModele(const Tdessin& d);
// The graph's model title (a new one when it has none), emptied and set as
// such: framed, without reminder line, height 4, horizontal, colour of
// model 1, every page, at the middle of world 0 and a thirty-second of
// world 1's range below its top. The caller writes its lines.
Tdessin* TitreModeleGraphe(TgrapheKor& g);

