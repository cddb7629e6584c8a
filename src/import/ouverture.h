// The open and merge commands for foreign files, by the reader that the
// formats' table (docfiles/formats.h) gives for the file's extension: each
// reader runs inside the keep-aside guard, so a failure leaves the open
// document as it was. On False the message to show
// is in erreurLecture (empty when the reader showed its own box).
#pragma once
#include <string>

#include "docfiles/formats.h"

// True when OuvreFichierImport reads the kind of reader.
bool LecteurImport(Tlecteur l);
// True when FusionneFichierImport knows the kind (lab included: it is
// refused with its message).
bool LecteurFusionImport(Tlecteur l);
// File > Open: the document is replaced by the file's. isPasco reads a .TXT
// file as an interface-software export.
bool OuvreFichierImport(const std::string& nomFichier, bool isPasco = false);
// "&Fusionner": the file's data appended as new pages.
bool FusionneFichierImport(const std::string& nomFichier);
// "Ouvrir \".scv horizontal\"": a transposed table as a new document.
bool OuvreFichierCSVhorizontal(const std::string& nomFichier);
