// Opening a file as the document, by its extension, and the shell services
// that the imports and the macro server call (the save question, the end of
// an opening, bringing the program to the front). Each service is a hook
// with a headless default; the shell installs its own at start-up.
#pragma once
#include <functional>
#include <string>

#include "docfiles/formats.h"

struct TservicesOuverture {
  // The save question of a modified document (Yes, No, Cancel): false when
  // the user cancels. Headless default: true. It never empties the document:
  // the openings do that once the open document is kept aside.
  std::function<bool()> demandeSauvegarde;
  // Creates the data and graph windows when missing (GrandeursOpen,
  // GrapheOpen). Headless default: the headless windows.
  std::function<void()> ouvreFenetres;
  // End of an opening or import (FinOuvertureFichier). Headless default:
  // FinOuvertureFichierCoeur.
  std::function<void(bool lectureOK)> finOuvertureFichier;
  // The state auto-save (SauveEtatCourant). Headless default: nothing.
  std::function<void()> sauveEtatCourant;
  // The auto-save after a compile of the calculation sheet, when the
  // document holds more quantities than at the last auto-save or opening.
  // Headless default: nothing.
  std::function<void()> sauveSiGrandeursAjoutees;
  // Brings the program to the front, the graph window focused when graphe
  // (PremierPlan). Headless default: FinPremierPlan only.
  std::function<void(bool graphe)> premierPlan;
  // Opens a file as the document (LitFichier below: the macro server's
  // FILE|LOAD) the way the main window's File > Open does. Headless
  // default: the opening of this file.
  std::function<bool(const std::string& nom, bool verif)> litFichier;
};
TservicesOuverture& servicesOuverture();
void RazServicesOuverture();

// What every end of an opening does to the document: the read and append
// flags and ModifFichier cleared; on success page 1 active and every page's
// saved point count its point count; on failure erreurLecture shown in the
// error box and cleared, nomFichierDocument emptied; then the current page
// 1 (0 without pages) and MajFichier sent.
void FinOuvertureFichierCoeur(bool lectureOK);
// The document part of PremierPlan: lectureFichier and ajoutFichier false.
void FinPremierPlan();

// The readers of the foreign kinds of the formats' table, installed by
// import/ when the program holds it, for the openings here (the macro
// server's FILE|LOAD): lit tells whether ouvre reads a kind into a new
// document (false with the message in erreurLecture). Unset: every such
// kind is read as a text table.
// fusionLue and fusionne are the same for the merge (the macro server's
// FILE|ADD), which then reads a file as "Fusionner" does.
struct TlecteursEtrangers {
  std::function<bool(Tlecteur)> lit;
  std::function<bool(const std::string& nom, bool isPasco)> ouvre;
  std::function<bool(Tlecteur)> fusionLue;
  std::function<bool(const std::string& nom)> fusionne;
};
TlecteursEtrangers& lecteursEtrangers();

// The file kinds this opening reads itself, from the formats' table
// (docfiles/formats.h): every other kind is read as a text table.
enum class TgenreFichier { kw3, kxml, kvd, tableau };
TgenreFichier GenreFichier(const std::string& nom);

// Opens nom as the document: with verif the save question first (a cancel
// ends the call, false); the open document is kept aside, emptied, and the
// file read by the reader of its extension (.kw3, .kxml, .kvd, the foreign
// readers when installed; a text table for every other extension); on failure the open
// document comes back and the French message is shown (error box). On
// success nomFichierDocument := nom and ModeAcquisition := 1 for a table.
// Ends with finOuvertureFichier. Through servicesOuverture().litFichier:
// the main window installs its own File > Open there.
bool LitFichier(const std::string& nom, bool verif);
// The same for a text table only: the table import into a new document.
bool OuvreFichierTableur(const std::string& nom, bool verif);
