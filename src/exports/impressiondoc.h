// The printout of the print dialog ("&Imprimer"), in its order: the header
// (the user's text and today's date), the file name, the calculation sheet,
// the simulation range, the tables of the pages, the models, the graphs and
// the fit results of the pages, then the analysis windows' parts. Lines and
// grids go through the line printer (numeric/impression.h) on the device
// chosen by the caller; graphs through the sources' printing entries.
#pragma once
#include <string>

#include "exports/sourcesexport.h"

// Thrown by a part whose failure was already shown: the printout stops.
struct TarretImpression {};

// Prints on the chosen device; the job is always ended, the current page
// given back. An error stops the printout with its message (false).
bool ImprimeDocument(const TchoixParties& choix, const TsourcesExport& s, const std::string& date);
// Today's date for the printout's header, in French whatever the locale
// ("16/12/2026").
std::string DateImpression();

// The [Impression] keys of the print dialog's check boxes, in order.
inline constexpr const char* clesImpression[] = {"grandeurs", "tabVar", "modVar", "grVar", "Tangente",
                                                 "grPar",     "tabPar", "modPar", "tabFFT", "grFFT",
                                                 "tabStat",   "grStat", "date",   "nomFile"};
inline constexpr bool defautsImpression[] = {true, false, true, true, true, false, false,
                                             false, false, true, false, true, true, false};
inline constexpr int NbreClesImpression = 14;
// The keys (indexes into clesImpression, -1: none) of the "Graphe",
// "Tableau" and "Modélisation" boxes of an analysis window's group. The
// keys of a group that is not offered keep the value read.
struct TclesPartie {
  const char* groupe;
  int graphe, tableau, modele;
};
inline constexpr TclesPartie clesParties[] = {
    {"Fourier", 9, 8, -1}, {"Statistique", 11, 10, -1}, {"&Paramètres", 5, -1, 7}};
