// The Fourier window's controls apart from their widgets: what each one
// shows (enabled, checked, hint, value), worked out from the window's
// state, and what the span, scale, playback, saving and printing commands
// do to that state. The Qt window reads these and forwards its events.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "analysis/grapheFFT.h"
#include "graph/sonwav.h"

class Tgrandeur;

// ---- What the controls show ----

// The tool bar, the harmonics spin and the spectrum's menu.
struct TetatControlesFourier {
  bool sonagrammePermis = false;  // "Sonag." enabled
  bool sonagramme = false;        // "Sonag." pressed, sonagram settings shown
  std::string bulleSonagramme;
  // Options, window function, table, limits, zoom and the harmonics spin:
  // not with the sonagram.
  bool outilsSpectre = true;
  std::string bulleHarmoniques;
  bool boutonsIntervalle = false;  // the span's buttons and duration edit shown
  bool intervalleActif = false;    // … and enabled (time graph without sonagram)
  bool sauveRaies = false;         // "Enregistrer les raies" offered
  bool echelleManuelle = false;    // "Echelle manuelle" checked
};
TetatControlesFourier EtatControles(const TgrapheFFT& g);

// The play button, with or without a sound output device.
struct TetatLecture {
  bool visible = false;
  bool actif = false;
  std::string bulle;
};
TetatLecture EtatLecture(const TgrapheFFT& g, bool peripherique);

// The sonagram's settings panel.
struct TetatSonagramme {
  bool decibel = false;
  std::string texteDecibel;  // "en dB", "en dB sur" before the decades
  int decades = 2;
  int pasCalculMaxi = 3;     // the overlap of the last computation, 1..3
  int pasCalcul = 1;
  std::string pasAff;        // "Pas de calcul (s) = pas de tracé"
  std::string freqMax;       // "Fréquence maxi (Hz)"
  int freqMaxiPas = 0;       // the up-down's upper bound (0: unchanged)
  int freqMaxPas = 0;        // its value and step
  int freqMaxSaut = 1;
  bool faussesCouleurs = false;
};
TetatSonagramme EtatSonagramme(const TgrapheFFT& g);

// The quantity buttons: one per variable but the sort quantity, checked
// when its spectrum is shown.
struct TboutonSpectre {
  std::string nom;
  bool coche = false;
};
std::vector<TboutonSpectre> BoutonsGrandeurs(const TgrapheFFT& g);

// The duration edit's text: the current page's span with its unit ("" without page).
std::string TexteDureeIntervalle();

// The widths of the graphs, the peaks table and the animation panel side
// by side over total pixels: the table and the panel their wishes, but
// together at most half of it, shared in proportion; the graphs the rest
// (never under 50 pixels); a part not shown gets 0.
std::array<int, 3> LargeursVolets(int total, bool tableau, int largeurTableau, bool animation,
                                  int largeurAnimation);

// ---- The span ----

enum class TcommandeIntervalle { periode, tout, debutMoins, debutPlus, finMoins, finPlus };
// A span command on the current page ("Période", "Tout", the four arrows):
// true when the span changed and the spectra were computed again.
bool CommandeIntervalle(TgrapheFFT& g, TcommandeIntervalle c);
// The current page's Fourier quantities computed again, the spectrum's
// scale with them. False without a page.
bool RecalculPageCourante(TgrapheFFT& g);
enum class TvalideDuree { sansPage, refusee, acceptee };
// The duration typed in the span's edit (refused with its message).
TvalideDuree ValideDuree(TgrapheFFT& g, const std::string& texte);

// ---- Scale ----

// The manual scale dialog closed: accepted, the frequency range read from
// its edits (LimitesManuelles); refused with "automatique" checked, the
// automatic scale again.
void AppliqueEchelleManuelle(TgrapheKor& g, bool accepte, bool automatique, const std::string& mini,
                             const std::string& maxi);

// ---- Playback ----

// The current page's analysed signal as sound, and the pixel of the time
// graph where the span begins. False with erreur empty when there is
// nothing to play, with the reason otherwise.
bool PrepareLecture(TgrapheFFT& g, TdonneesSon& son, std::string& erreur, int& xDebut);
// The pixel of the time graph reached after playing for so many seconds
// (-1 without a span).
int PositionLecture(const TgrapheFFT& g, double secondes);
// The PCM samples of a WAV built by DonneesSon: offset and size past the
// "data" header. False (erreur set) for a malformed sound.
bool EchantillonsSon(const TdonneesSon& son, std::size_t& debut, std::size_t& taille, std::string& erreur);

// ---- Animation ----

// "Animation" may be pressed: a page with experimental constants.
bool AnimationPermise();

// ---- Saving ----

// The quantity whose amplitude a saved frequency goes with: the first shown.
Tgrandeur* GrandeurAmplitude(const TgrapheFFT& g);
// A row of the peaks table at column c (either of the pair) as the
// frequency and amplitude it shows, with the display powers of ten put
// back. False for the header rows; EGetFloatError for an unreadable cell.
bool ValeursLigneRaies(const TgrapheFFT& g, int ligne, int colonne, double& f, double& a);
// "Enregistrer la ligne" is offered on the rows of values (below the names
// and units).
inline bool LigneRaiesSauvable(int ligne) { return ligne >= 2; }
// The quantity whose properties a double click on the names and units rows
// (0 and 1) of the peaks table opens: the frequency for column 0, the
// quantity named at the top of an odd column or of the column to the left
// of another even one. GrandeurInconnue elsewhere.
int GrandeurEnteteRaies(const TgrapheFFT& g, int ligne, int colonne);

// ---- Printing ----

// What "Impr." prints: the time graph when shown, the spectrum, the peaks
// table when shown and confirmed. The spectrum alone fills a landscape
// page (hauteur 1); otherwise each graph takes 0.43 of a portrait page.
struct TimpressionFourier {
  bool temps = false;
  bool spectre = false;
  bool tableau = false;
  bool paysage = false;
  double hauteur = 0.43;
};
TimpressionFourier PartiesImpression(const TgrapheFFT& g, bool tableauConfirme);
// The graphs as part of a longer printout (0.32 of the page each).
TimpressionFourier PartiesImpressionGraphe(const TgrapheFFT& g);
