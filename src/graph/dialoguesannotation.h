// What the two annotation dialogs do: "Texte" (a text annotation or the
// legend of a line) and "Tracé de lignes" (a line annotation). Each is a
// plain record of its controls, loaded from the annotation at activation
// and copied back into it by OK; the Qt dialogs (graph/ui/) show these
// records. Cancel leaves the annotation as it was.
#pragma once
#include <string>
#include <vector>

#include "graph/annotations.h"
#include "numeric/strliste.h"

// Colour given to new line annotations ([Color] LIGNE of the settings).
extern TCouleur couleurLigne;

// The names offered to place an annotation: premier ("souris" or
// "désactivé"), then the per-page and document-wide constants in quantity
// order, then the model parameters, then the document-wide parameters.
TstrListe ListePositionsAnnotation(const std::string& premier);

// The "Texte" dialog.
class TlectureTexte {
public:
  static constexpr int hauteurMini = 1, hauteurMaxi = 20;
  static constexpr int largeurMini = 1, largeurMaxi = 5;

  Tdessin* LDessin = nullptr;
  TgrapheKor* LGraphe = nullptr;
  TstrListe ListeVar;
  // The annotation is not the legend of a line: the text page is shown.
  bool NotSousDessin = true;

  // The controls.
  std::vector<std::string> Texte;
  bool pageVisible = false;  // the document has more than one page
  int numeroPage = 0, pageMaxi = 0;
  bool cadre = false, ligneRappel = false, vertical = false;
  int hauteur = 3;
  TCouleur couleur = 0;
  int largeur = 1;
  TmotifTexte motif = mtNone;  // mtNone .. mtLigneRappel
  bool opaque = false;
  TCouleur couleurFond = 0;
  bool titre = false;  // placed in screen coordinates
  int indexX = 0, indexY = 0;

  // Loads the controls from LDessin.
  void FormActivate();
  // Copies the controls into LDessin (and the identification defaults for a
  // curve identification label).
  void OKBtnClick();
};

// The "Tracé de lignes" dialog.
class ToptionLigne {
public:
  static constexpr int hauteurMini = 1, hauteurMaxi = 20;
  static constexpr int largeurMini = 1, largeurMaxi = 12;
  // "Ornement": "Sans", "Fléche", "Double flèche".
  enum Tornement : std::uint8_t { orSans, orFleche, orDoubleFleche };

  Tdessin* LDessin = nullptr;
  TgrapheKor* Lgraphe = nullptr;
  TstrListe ListeVar;

  TCouleur couleur = 0;
  int largeur = 3;
  TPenStyle style = psSolid;  // psSolid .. psDashDotDot
  int hauteur = 3;
  TtexteLigne legende = tlNone;
  int indexX = 0, indexY = 0;
  Tornement ornement = orSans;

  void FormActivate();
  void OKBtnClick();
};
