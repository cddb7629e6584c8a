// The settings of a graph detached from any graph object (TtransfertGraphe):
// what each of the six ordinate slots draws and how, the scales of the eleven
// worlds and the graph options. The coordinates dialog edits a copy and
// applies it back; the variables graph window keeps one per page and swaps
// it in when the page changes; Ecrit and Lit write and read it as a
// "DEBUT PAGE" block inside the window's section of a text document.
#pragma once
#include <array>
#include <string>

#include "graph/graphker.h"

class TecrivainKw3;
class TlecteurKw3;

class TtransfertGraphe {
public:
  TtransfertGraphe();

  std::array<Tgraduation, NbreMondes> Grad;
  std::array<bool, NbreMondes> Zero;
  std::array<double, NbreMondes> MinidB;
  std::array<bool, NbreMondes> AxeInverse;
  // Slots 1..6 (index 0 unused).
  std::array<TsetTrace, MaxOrdonnees + 1> Trace;
  std::array<Tligne, MaxOrdonnees + 1> Ligne;
  std::array<std::string, MaxOrdonnees + 1> nomX, nomY;
  std::array<TindiceMonde, MaxOrdonnees + 1> iMonde;
  std::array<TCouleur, MaxOrdonnees + 1> Couleur;
  std::array<TPenStyle, MaxOrdonnees + 1> Style;
  std::array<Tmotif, MaxOrdonnees + 1> Motif;
  std::array<std::string, MaxOrdonnees + 1> couleurPoint;
  std::array<tcodeCouleur, MaxOrdonnees + 1> codecouleur;
  TsetOptionGraphe optionGr;
  TsetOptionModele optionModele;
  bool SuperposePage = false;
  double ZeroPolaire = 0;
  bool FilDeFer = false;
  bool UseDefaut = false, UseDefautX = false;
  bool useZoom = false;
  int PasPoint = 1;
  bool AutoTick = true;
  Tindicateur* indicateur = nullptr;  // not owned

  // The graph's settings into this object.
  void AssignEntree(const TgrapheKor& Agraphe);
  // This object's settings into the graph (and the current page's indicator).
  void AssignSortie(TgrapheKor& Agraphe);

  // Writes the block numbered numero into the document being written;
  // nothing when no slot draws a variable against a variable.
  void Ecrit(TecrivainKw3& f, int numero) const;
  // Entered with the first line after the block's number in f.ligneLue;
  // reads the block's sub-sections and returns with the first line after
  // the block in f.ligneLue. Items beyond a table are skipped, as are
  // unknown sub-sections. A value that is not a number or lies outside its
  // type raises ELectureKw3 with the reader's message; this object and the
  // program-wide settings of the block are then unchanged.
  void Lit(TlecteurKw3& f);
};
