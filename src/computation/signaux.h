// Signal families of a column: the quantities defined by the signal
// processing global functions (instantaneous frequency and RMS, phase
// unwrapping, delay axis, running integral, envelope, Fourier filtering,
// filter definition, harmonic selection, correlation), each computed as a
// whole column by its own routine.
//
// Every routine works on page p, which must be bound (AffecteVariableP,
// AffecteConstParam): it reads the arguments from the root FonctionGlb
// element of quantity index and writes the column bound to the quantity
// (grandeurs[index]->valeur: the values, or the smoothed vector when the
// page was bound with lisse). None raises: an exception ends the family's
// computation with its message in messageErreurCalcul (rows already
// written stay).
#pragma once
#include "document/page.h"

// Computes quantity index on page p by the routine of its family when its
// genreC is one of the signal families (g_FreqInst, g_RmsInst,
// g_phaseContinue, g_retardCorr, g_integrale, g_enveloppe, g_filtrage,
// g_definitionFiltre, g_harmonique, g_correlation); true when it was one.
bool CalculFamilleSignalP(Tpage& p, int index);

void CalculFrequenceInstantaneeP(Tpage& p, int index);  // g_FreqInst
void CalculRmsInstantaneP(Tpage& p, int index);         // g_RmsInst
void CalculPhaseContinueP(Tpage& p, int index);         // g_phaseContinue
void CalculRetardCorrP(Tpage& p, int index);            // g_retardCorr
void CalculIntegraleP(Tpage& p, int index);             // g_integrale
void CalculEnveloppeP(Tpage& p, int index);             // g_enveloppe
void CalculFiltrageP(Tpage& p, int index);              // g_filtrage
void CalculDefinitionFiltreP(Tpage& p, int index);      // g_definitionFiltre
void CalculHarmoniqueP(Tpage& p, int index);            // g_harmonique
void CalculCorrelationP(Tpage& p, int index);           // g_correlation

// Level of the crossings of a signal y[0..n-1] for the instantaneous
// frequency and RMS: (max + min)/2 of the values, 0 when the signal takes
// both signs and that mean is within (max - min)/32 of 0.
double NiveauPassage(const TVecteur& y, int n);
