// Printing of the data window ("Imprimer", Alt+I): a line with the date and
// the document's name, the calculation sheet, the parameter grid when
// several pages have constants or parameters, then the value table of the
// current page when the user agrees and it has fewer than 60 points. The
// printing device is the one chosen for the job (numeric/impression.h).
#pragma once
#include <string>
#include <vector>

class TtableauVariab;
class TgrillesParam;

inline constexpr const char* questionImpressionTableau = "Impression du tableau des variables";
inline constexpr int MaxPointsImpression = 60;

// Prints on the chosen device; the table is refused from 60 points with
// "Impression de grand tableau interdite". The job is always ended. False
// when it could not start (said).
bool ImprimeValeurs(const std::vector<std::string>& memo, TtableauVariab& tableau, TgrillesParam& grilles);
