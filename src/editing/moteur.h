// Start and stop of the expression engine and of the document tables.
#pragma once
#include <cstdint>

// Engine start (once, even when requested again): built-in function table,
// undo stack, CreeDocument.
void DemarreMoteur();
// Engine stop: empties and frees the whole document (LibereDocument) and
// clears the engine's strings. The engine may be started again afterwards.
void ArreteMoteur();
bool MoteurDemarre();

// The one start of the core: every module of the program back to its start
// state with its headless defaults (RazCoeur of numeric/modules.h, which
// also stops a running engine), then the engine started. The shell calls it
// once before installing its windows' hooks; every test fixture calls it,
// and RazCoeur when it ends.
void DemarreCoeur();

// Shared elements and special quantities (slots 100, 121..126).
void CreeElementsSpeciaux();
// Shared elements, special quantities, parameter objects, RazDocument, the
// ring of removed quantities, the page of pages.
void CreeDocument();
// Empties the document (pages 1..NbrePages, quantities, ring, undo stack,
// parameter counts and names, model counts) and returns True. Does nothing
// and returns False while a page is being computed (DocumentOccupe).
bool RazDocument();
// Counts the emptyings of the document in the run (RazDocument): what was
// kept of a document (its auto-save) belongs to another one once it changed.
std::uint64_t DocumentsVides();
// Message of a command refused because a computation is reading the document.
inline constexpr const char* messageDocumentOccupe =
    "Calcul en cours : attendez sa fin pour changer de document";
// How a command refused under a computation is told: a box where the user
// acted, erreurLecture where the caller reports the failure itself (the
// readers, the clipboard's document, the merge), or not at all where the
// caller hands messageDocumentOccupe back to its window (a table cell's
// validation: the box comes once the cell's editor has closed).
enum class TavisOccupe : std::uint8_t { boite, erreurLecture, appelant };
// The one refusal of every command that changes or replaces the document:
// True when no computation reads it; otherwise tells messageDocumentOccupe
// the way avis says and returns False. A long computation lets the menus
// run: whatever is asked for meanwhile is refused, the open document left
// whole; once the computation ends the same command works.
bool DocumentLibre(TavisOccupe avis = TavisOccupe::boite);
// Frees what CreeDocument made.
void LibereDocument();
