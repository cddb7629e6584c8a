// Program-wide options of the modelling: how the fit runs and what its
// report shows. The shell reads and writes them in the settings file; the
// modelling options dialog edits them; tests set them directly and call
// RazOptionsModele() between cases.
#pragma once
#include <cstdint>
#include <random>

// ---- The fit ----
extern bool AjustementLevenberg;  // Levenberg-Marquardt instead of Gauss-Newton ("Levenberg")
extern bool AjustementRecuit;     // random restarts of poor fits (not stored)
extern bool AvecChi2;             // fit weighted by the uncertainties ("Chi2"; docfiles/ecritkw3.h)
extern bool UnitParam;            // units of the model parameters inferred
extern bool ModeleManuel;         // manual model entry
extern bool VisuAjuste;           // model and report redrawn after each iteration
// "Ajustage automatique des modèles linéaires" ("AjusteAutoLin"): a straight
// line in x is fitted as soon as its text is applied ("Mise à jour", F2).
extern bool AjustageAutoLin;

// ---- The report ----
extern bool ModelePourCent;       // relative deviation data-model of each model
extern bool Pvaleur;              // p-values of straight-line parameters
extern int AffIncertParam;        // 0 standard, 1 95 %, 2 both
extern bool AfficheCoeffCorrel;   // r and r² of straight lines
extern int NchiffresCorrel;       // their significant digits (5)
extern bool BandeConfiance, BandePrediction;
extern int NbreMonteCarlo;        // draws of the Monte-Carlo uncertainty run
extern double CoeffEllipse;       // 1, 1.96 or 2.58

// Generator of the random restarts (seeded by the shell from the clock,
// by tests with a fixed seed).
extern std::mt19937_64 generateurRecuit;
// Uniform draw in [0, 1) from generateurRecuit.
double TirageRecuit();

// Every option back to its start value; generateurRecuit seeded with graine.
void RazOptionsModele(std::uint64_t graine = 5489);
