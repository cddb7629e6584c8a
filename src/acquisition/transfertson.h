// The sound window's extract handed to the document: the decimation step
// that brings it under a page's 1,048,576 rows at a usual audio rate, and
// the transfer itself (a new document, or a new page of a sound document).
#pragma once
#include <string>

class TvecteurSon;

struct TpasKor {
  int pas = 1;           // one sample out of pas is kept
  int frequence = 0;     // the rate sent (FreqEch div pas, or the usual rate chosen)
  bool usuelle = true;   // an audio rate the program knows
};

// The step for the extract debut..fin (inclusive) of a sound at freqEch Hz.
TpasKor ChoixPasKor(int freqEch, int debut, int fin);
// "FeKor=" + the rate + " Hz", with " ?!" for a rate that is not usual.
std::string LibelleFreqKor(const TpasKor& p);

// Sends samples debut..fin of son (one out of ChoixPasKor's step) to the
// document: a new document (t in s, then s, or sG and sD for a stereo
// sound; the first graph shows them against t as lines) when it has no
// page, else a new page (sD added first when a stereo sound comes to a mono
// document), computed. The page's comment is "Acquisition à fech=" + the
// rate + " Hz". False with a French message in erreur when no page can be
// added or the extract is empty; the document is then unchanged.
bool TransfertSon(const TvecteurSon& son, int debut, int fin, std::string& erreur);
