#pragma once
// A formula as the user reads and types it in a box, under the decimal
// separator chosen in the options: the document keeps formulas with the
// point (numeric/litnombre.h, FormuleAffichee and FormuleSaisie); every box
// where a formula is typed or read goes through these. Each character keeps
// its place, so positions found in the document's form (an error, a
// selection) hold in the box.
#include <QString>
#include <string>
#include <vector>

#include "numeric/options.h"

QString FormuleQt(const std::string& formule, char sep = separateurDecimal);
std::string FormuleDe(const QString& texte, char sep = separateurDecimal);
// Lines joined and split on '\n'.
QString FormulesQt(const std::vector<std::string>& lignes, char sep = separateurDecimal);
std::vector<std::string> FormulesDe(const QString& texte, char sep = separateurDecimal);
