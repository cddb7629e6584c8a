// The calculation sheet of the data window (its Expressions tab): the
// compile of the whole sheet with the span to mark on the failing line, the
// checks that follow a successful compile, the value shown beside each line
// (side panel), the pending state, and the insertion aids (function palette,
// list of quantities, Greek letters). The window holds the text edit; this
// holds every rule.
#pragma once
#include <string>
#include <vector>

// The span of a failing line, in characters of the line as typed.
struct TmarqueErreur {
  int ligne = -1;    // 0-based line of the sheet (-1: nothing to mark)
  int debut = 0;     // 0-based character of the line
  int longueur = 0;  // characters
};

// What a compile of the sheet did and what the window shows after it.
struct TcompilationFeuille {
  bool faite = false;          // the compile ran (not refused)
  bool succes = false;
  std::string message;         // error shown (compile or check)
  int contexteAide = 0;
  TmarqueErreur marque;        // failing span (compile errors only)
  bool valeurManquante = false;  // the Paramètres tab must be shown
  bool predefinie = false;       // forward declaration left (simulation)
  bool lignesModifiees = false;  // the sheet's text was rewritten
  std::vector<std::string> panneau;  // side panel, one line per sheet line
  bool panneauVisible = false;
};

class TfeuilleCalcul {
public:
  bool Recompiler = false;          // the sheet changed since the last compile
  bool CompilationEnCours = false;  // a compile or a simulation update runs
  bool MajSimulation = false;       // the simulation box waits to be applied

  // Compiles the whole sheet held in lignes (rewritten in place: empty lines
  // trimmed, old syntax converted, warning comments). Errors and checks are
  // shown through AfficheErreur; update code 1 is sent on success.
  TcompilationFeuille CompileExpressions(std::vector<std::string>& lignes);
  // A change of the sheet's text: pending (false when the change is not
  // one that counts: no page, a document being read or appended).
  bool MemoChange();
};

// The value shown beside a line ("" for nothing): the value and unit of a
// calculator line, the name, value and unit of a document-wide constant.
std::string AfficheValeurLigne(const std::string& ligne);
// The side panel for every line of the sheet; visible when some line shows.
std::vector<std::string> PanneauValeurs(const std::vector<std::string>& lignes, bool& visible);

// ---- Insertion aids ---------------------------------------------------------

struct TboutonPalette {
  const char* caption;
  int arguments;     // -1: the button does nothing
  const char* aide;
};
struct TongletPalette {
  const char* nom;
  std::vector<TboutonPalette> boutons;
};
// "Statistique", "Classiques", "Signal", "Autres", "Programme" (the function
// buttons; "Constantes", "Grandeurs" and "Grec" are lists).
const std::vector<TongletPalette>& PaletteFonctions();
// Names of every tab of the palette, in order.
const std::vector<const char*>& OngletsPalette();

// A text to insert at the caret; the caret then goes back recul characters.
struct Tinsertion {
  std::string texte;
  int recul = 0;
};
// A palette button: its caption, then "(", n - 1 commas and ")" for n > 0.
Tinsertion InsertionPalette(const TboutonPalette& b);
// The operator buttons of the "Grandeurs" tab: + - * / ( ) ^ =.
const std::vector<std::pair<const char*, const char*>>& OperateursGrandeurs();
// The Greek letters of the "Grec" tab and the reminder of their keys.
const std::vector<const char*>& LettresGrecques();
const std::vector<const char*>& RappelGrec();

// The list of the "Grandeurs" tab (MajListeGrandeurs).
std::vector<std::string> ListeGrandeurs();
// The status-bar text over item k of that list.
std::string AideListeGrandeurs(int k);
// A click on an item inserts it; the caret moves one further when the
// character after the insertion point is one of ) * + , - /.
bool AvanceApresInsertion(char32_t suivant);
