// Start and stop of the expression engine and of the document tables.
#pragma once

// Engine start (once, even when requested again): built-in function table,
// undo stack, CreeDocument.
void DemarreMoteur();
// Engine stop: empties and frees the whole document (LibereDocument) and
// clears the engine's strings. The engine may be started again afterwards.
void ArreteMoteur();
bool MoteurDemarre();

// Shared elements and special quantities (slots 100, 121..126).
void CreeElementsSpeciaux();
// Shared elements, special quantities, parameter objects, RazDocument, the
// ring of removed quantities, the page of pages.
void CreeDocument();
// Empties the document (pages 1..NbrePages, quantities, ring, undo stack,
// parameter counts and names, model counts). Does nothing while a page is
// being computed (DocumentOccupe).
void RazDocument();
// Frees what CreeDocument made.
void LibereDocument();
