// The clipboard builder of formatted tables: memos, string lists and grids
// added in turn, then copied in one go as rich text (RTF) and plain text of
// the same content, so that a word processor receives the tables with their
// tab stops (8 stops, half an inch apart).
//
//   RazRTF(); AjouteGrid(grille); EnvoieRTF();
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "numeric/grilletexte.h"
#include "numeric/entrees.h"

// One line of the builder and its font size in points.
struct TligneRTF {
  std::string texte;
  int taille = 10;
};

// The builder's content (the invisible rich edit of the exchange form).
struct TediteurRTF {
  std::vector<TligneRTF> lignes;
  int taille = 10;  // size of the text added next
  // Lines added directly (the graph window adds each page's comment).
  void Ajoute(const std::string& ligne) { lignes.push_back({ligne, taille}); }
};
extern TediteurRTF Editor;

void RazRTF();
// An empty line, the memo's lines, an empty line (font size unchanged).
void AjouteMemo(const std::vector<std::string>& memo);
// Font size 10, an empty line, the strings of the list.
void AjouteStringList(const std::vector<std::string>& liste);
// The grid as TAB-separated lines in 8-point characters, transposed in blocks
// of 9 rows when Permute is set; an empty line before and after; 10 points
// again at the end.
void AjouteGrid(const TgrilleTexte& grille);
// The whole content to the clipboard, as RTF and as plain text.
void EnvoieRTF();
// A grid alone to the clipboard as a spreadsheet takes it: AjouteGrid's
// lines without the empty lines around them (the first line holds the
// names), as RTF and as plain text.
void EnvoieGrille(const TgrilleTexte& grille);

// The plain text (lines ended by LF) and the RTF of the content.
std::string TexteEditeur();
std::string RtfEditeur();

// Plain text and RTF of one content to the clipboard, ecritPressePapierRiche:
// numeric/entrees.h. The RTF the headless default kept:
extern std::string dernierRTF;
void RazEtatRTF();
