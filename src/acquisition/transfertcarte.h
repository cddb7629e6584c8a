// The board windows' tables handed to the document through the table import:
// a new document when there is no page, new pages of the open document
// otherwise. The document's origin becomes the window's mode.
#pragma once
#include <string>
#include <vector>

// The name written on the first line of the tables.
inline constexpr const char* nomProgrammeCarte = "Korvanel";

// True when the table became a document or pages; false with a French
// message in erreur otherwise, or with erreur empty when the user gave up
// (the page question, the save question): the document is then as it was.
// A page added takes its columns by name. nouveauDocument tells which of
// the two happened.
bool TransfertTableCarte(const std::vector<std::string>& lignes, int mode, bool& nouveauDocument,
                         std::string& erreur);
