// What every reader of a foreign file shares: its messages, the keep-aside
// guard around an open or a merge, the lines of a text file read in blocks,
// the name cleanup of column titles, the memo lines of the data window and
// the writing of values into a page within its capacity.
//
// Each reader returns a Boolean and leaves its French failure text in
// erreurLecture. The shell opens through OuvreFichierEtranger (the document
// is emptied first) and merges through FusionneFichierEtranger; both give
// the open document back as it was when the reader fails.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "docfiles/cellules.h"  // NomAlphaNum
#include "docfiles/echange.h"  // AjouteLigneMemo, ReserveLignes
#include "docfiles/lignesfichier.h"
#include "document/tables.h"

class Tpage;

inline constexpr const char* messageFichiersIncompatibles = "Fichiers incompatibles";
inline constexpr const char* messagePasMemeNombre = "Pas le même nombre de variables";
inline constexpr const char* messagePasAssezDonnees = "Pas assez de données";

// ---- Guard ------------------------------------------------------------------------

// File > Open of a foreign file: keeps the open document aside, empties it,
// ModeAcquisition := 1, runs the reader. On False (or an exception, which
// gives "Erreur de lecture du fichier") the open document comes back and
// erreurLecture holds the message. On True the data window's memo is
// compiled (quantities defined by the reader's memo lines) and
// nomFichierDocument := nom.
bool OuvreFichierEtranger(const std::string& nom, const std::function<bool()>& lecteur);
// Merge: the same without emptying the document; on failure the document
// comes back as it was. On success the pages added after the page that was
// current are computed.
bool FusionneFichierEtranger(const std::function<bool()>& lecteur);

// TcolonnePlacee, ConfirmeColonnesPlacees, PlaceColonnesFusion: docfiles/echange.h (one
// placement of a merged table's columns for every reader).

// ---- Text files -------------------------------------------------------------------

// TlignesFichier (docfiles/lignesfichier.h): the lines of a text file read
// in blocks.

// The reader's own error box (AfficheErreur), or plain message box: the
// message the user sees, so erreurLecture is emptied (one message only).
void BoiteErreurLecteur(const std::string& message);
void BoiteMessageLecteur(const std::string& message);

inline bool Contient(std::string_view s, std::string_view sub) { return s.find(sub) != std::string_view::npos; }

// ---- Names -------------------------------------------------------------------------

// NomAlphaNum, the column title cleanup: docfiles/cellules.h.

// ---- Document helpers --------------------------------------------------------------

// Writes v at row i of quantity k of page p when the column has room for
// that row; grows nothing. False when it does not fit.
bool EcritValeur(Tpage& p, int k, int i, double v);
// Writes v at row nmes of quantity k (the row being filled). False when the
// column cannot hold it.
bool EcritValeurCourante(Tpage& p, int k, double v);
// nmes := nmes + 1 unless the page is full; false when full.
bool PointSuivant(Tpage& p);
// Sets the unit text of quantity k (no effect outside the table).
void FixeUnite(int k, const std::string& unite);
// Sets the meaning text of quantity k.
void FixeSignification(int k, const std::string& texte);
// The current page (nullptr when none).
Tpage* PageCourante();
// A quantity of the given kind at index k of the document.
bool EstVariable(int k);
bool EstConstante(int k);
bool EstVariableExp(int k);

// The quantity "Date" at index i holding day numbers becomes t (unit
// "jour", days from the first row) and a text quantity "Date" gets the
// dates written "dd mmm yyyy" on every page.
void DateEnJours(int i);
