// The choice of the per-page parameters shown in the main window's status
// bar (ParamAffiches), behind the dialog "Paramètres à afficher".
#pragma once
#include <string>
#include <utility>
#include <vector>

// The per-page parameters in order, each with whether it is shown.
std::vector<std::pair<std::string, bool>> ListeParamAffiches();
// OK: the checked names, in list order, become the shown ones.
void ChoisitParametresAffiches(const std::vector<std::string>& coches);
// The dialog's height for n items: n * (item height + 1) + 30 when that
// exceeds 180 pixels, else 180.
int HauteurSelParam(int n, int hauteurItem);
