// The statistics and parameters graph windows' parts of the printout and of
// the LaTeX export ("Statistique", "&Paramètres"), registered once.
#pragma once

void InstallePartiesAnalyse();
