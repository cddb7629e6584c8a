// The open and merge commands for foreign files, by the upper-case
// extension of the file: each reader runs inside the keep-aside guard, so a
// failure leaves the open document as it was. On False the message to show
// is in erreurLecture (empty when the reader showed its own box).
#pragma once
#include <string>

// True when the extension (".CSV", ".xlsx"...) is read by OuvreFichierImport.
bool ExtensionImport(const std::string& nomFichier);
// True when FusionneFichierImport knows the extension (".LAB" included: it
// is refused with its message).
bool ExtensionFusionImport(const std::string& nomFichier);
// File > Open: the document is replaced by the file's. isPasco reads a .TXT
// file as an interface-software export.
bool OuvreFichierImport(const std::string& nomFichier, bool isPasco = false);
// "&Fusionner": the file's data appended as new pages.
bool FusionneFichierImport(const std::string& nomFichier);
// "Ouvrir \".scv horizontal\"": a transposed table as a new document.
bool OuvreFichierCSVhorizontal(const std::string& nomFichier);
