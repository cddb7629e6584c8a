// The Fourier window's logic: the quantities shown (ListeY), the spectra of
// the pages turned into curves of the spectrum graph (ordinate, offset,
// envelope, frequency scale), the time graph of the analysed signals, the
// sonagram, the peaks and their tables, the notifications, and the settings
// the window keeps in documents. The Qt window paints the two graphs and
// maps its events onto this class.
#pragma once
#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/configfourier.h"
#include "analysis/raiesfourier.h"
#include "docfiles/configfenetres.h"
#include "docfiles/xmldoc.h"
#include "graph/graphker.h"
#include "numeric/fft.h"
#include "numeric/grilletexte.h"
#include "numeric/pics.h"

// Program-wide settings of the Fourier window (the settings file's "FFT"
// section gives them at start).
extern bool OptimiseNbreHarm;   // automatic frequency scale
extern bool harmoniquesAff;     // peak labels shown
extern bool ReglePeriode;       // span controls shown
extern bool periodeAjustee;     // the span holds a whole number of periods
extern int decalageSpectres;    // pixels between successive spectra (0..5)

inline constexpr const char* messageDeuxVariables = "Il faut au moins deux variables";
inline constexpr const char* messagePointsFaibles = "Nombre de points trop faibles <16";
inline constexpr int PointsSonagramme = 8192;
// Help topics of the Fourier options dialog and of the animation panel.
inline constexpr int aideOptionsFourier = 53;
inline constexpr int aideAnimationFourier = 2;
inline constexpr const char* messagePasPositif = "Le pas doit être positif";
// Shown in the status bar when the analysed span's times are not evenly
// spaced: the spectrum is that of values interpolated on an even step.
inline constexpr const char* messageEchantillonnageIrregulier =
    "Echantillonnage irrégulier : spectre des valeurs interpolées à pas constant";

class Tdessin;

void RazGrapheFFT();

class TgrapheFFT : public TconfigFenetre, public TconfigFenetreXML {
public:
  TgrapheFFT();

  TgrapheKor GrapheFrequence;
  TgrapheKor GrapheTemps;
  std::vector<std::string> ListeY;
  std::array<TlistePic, MaxOrdonnees + 1> listePic;  // 1..6, by rank in ListeY
  int indexFonction = GrandeurInconnue;
  int CourbeCourante = 0;
  TordonneeFFT ordonneeFFTgr = oAmplitude;
  // The options dialog's ordinate (stored in documents).
  TordonneeFFT OrdonneeDialogue = oAmplitude;
  bool ContinuInclus = false;
  bool enveloppeSpectre = false;
  bool majRaiesAfaire = true;
  bool MaJTempsAfaire = false;
  bool majFichierEnCours = true;
  bool configCharge = false;
  bool RazSon = true;
  // Buttons of the window.
  bool sonagramme = false;
  // The spectrum's ordinate scale (decibels or not), kept while the
  // sonagram shows the frequencies on that axis.
  Tgraduation graduationSpectre = gLin;
  bool sonagrammeConstruit = false;
  // The time graph shows beside the spectrum until the user hides it.
  bool tempsBtn = true;
  bool tableauBtn = false;
  int hauteurTemps = 50;
  // The sonagram's "en dB" box and its number of decades: without the box
  // the sonagram is built linear (DecadedB 0).
  bool decibelSonagramme = false;
  int decadeSonagramme = 2;
  // Animation settings kept for the documents.
  bool animationBtn = false;
  std::vector<TparamAnimFourier> paramAnim;
  int vitesseAnim = 9;
  bool bandeau = false;
  // Placement read from a document.
  bool avecPlacement = false;
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
  // The window's own: its placement taken before the settings are written,
  // and what it does once a document gave it settings.
  std::function<void(TgrapheFFT&)> lisPlacement;
  std::function<void(TgrapheFFT&)> apresLecture;

  double freqMaxi = 0;          // maximal frequency of the spectra drawn
  TtableauTexte tableauRaies;   // peaks table
  // Display powers of ten of the table's column pairs (frequency, amplitude).
  std::array<std::array<int, 2>, MaxOrdonnees + 1> puissancesTableau{};
  TtableauTexte tableauCurseur; // harmonics table over the graph
  std::string texteContinu;     // status panel 0
  std::string texteDelta;       // status panel 1
  // The point the last value display snapped to.
  double frequenceLue = 0, amplitudeLue = 0;

  // ---- Quantities ----
  // Names dropped when not variables; an empty list gets a default.
  void NettoieListeY();
  // A quantity button pressed (true) or released.
  void ClicGrandeur(const std::string& nom, bool presse);
  // A quantity button dropped on a graph: that quantity shown first (its
  // spectrum drawn first, its signal on the time graph), the others kept
  // in their order; the last one goes when the list is full. False when
  // nom is no quantity button or already first.
  bool DeposeGrandeur(const std::string& nom);
  // Quantity buttons: the variables but the sort quantity, at most 12.
  static std::vector<std::string> GrandeursBoutons();

  // ---- Curves ----
  // The curves of both graphs built again (spectra or sonagram). False,
  // with the error box, when the document has fewer than two variables.
  bool MajCourbes();
  // How many times they were built: the window's tables follow each build,
  // whatever asked for it (a change, or a span not computed yet).
  int nbreConstructions = 0;
  // The sonagram button may be pressed (current page of more than 8192 points).
  static bool SonagrammePermis();
  // What the spectrum's paint needs before drawing: rebuild when due, the
  // sonagram's frequency axis, the status texts. False when nothing can be
  // drawn (messagePointsFaibles then applies when texteImpossible is set).
  bool PreparePeinture(bool& texteImpossible);
  // After ChercheMonde: the harmonic labels when due.
  void MajRaies();
  // Sonagram computed again (span and steps changed).
  void MajSonagramme();
  // Half the sampling rate of the last sonagram, rounded: the top frequency's limit.
  int freqSonMaxi = 11000;
  // The sonagram's settings panel. The time step typed ("Pas de calcul (s)
  // = pas de tracé"): the number read (EGetFloatError raised as GetFloat
  // does), refused with messagePasPositif when not positive; in sonagram
  // mode the sonagram is computed again. False when refused.
  bool ChangePasSonAff(const std::string& texte);
  // The computation step (1..3): PasSonCalcul, computed again in sonagram mode.
  void ChangePasSonCalcul(int pas);
  // The top frequency typed or stepped: FreqSonMax, both worlds of the
  // spectrum scaled again at the next paint. False (nothing changed) when
  // not positive.
  bool ChangeFreqSonMax(double f);
  // "en dB" checked or not, with its number of decades: DecadedB.
  void ChangeDecibelSonagramme(bool avec, int decades);
  // The sonagram's top frequency dragged on its axis from pixel row yold to
  // ynew: world 1 rescaled, FreqSonMax its new maximum, at most 1024
  // frequency steps. False (nothing changed) within 15 pixels of the
  // plot's bottom.
  bool ChangeFreqMaxSon(int ynew, int yold);
  // "Bandeau de valeurs": the banner of the animated constants added (at
  // pixel (x, y) of the spectrum) or removed.
  void BandeauAnimation(bool avec, int x, int y);
  // Panning allowed (after a zoom; "Auto" ends it).
  bool CurMovePermis = false;
  // The analysed span released on the time graph between pixels x1 and x2
  // (in either order): the current page's span set by RelacheIntervalle.
  // True when it changed.
  bool RelacheIntervalleTemps(int x1, int x2);
  // The frequency range moved with the mouse from pixel x0 to x (never
  // below 0); false for a move under 9 pixels.
  bool Deplace(int x, int x0);
  // The reference rectangle of a span dragged between pixels xDebut and
  // xFin of the time graph: from the analysed signal at the first sample
  // not left of xDebut to the signal at the last one not right of xFin,
  // in pixels. It shows whether the signal has the same value at both
  // ends of the span. False without such a pair of samples.
  bool Reference(int xDebut, int xFin, TRect& r) const;
  // Sampling rate of the span for playback (0 when 2048 intervals or fewer).
  static double FrequenceEchantillonnage();
  // The play button's enabling and hint ("" when enabled).
  static std::string RaisonSonIndisponible(double r);

  // ---- Commands ----
  void ChangeFenetre(std::uint8_t fenetre);
  void EchelleAuto();
  // "Enregistrer les raies" is offered.
  static bool SauveRaiesPermis() { return NbreHarmAff > 6; }
  void NbreHarmPlus();
  void NbreHarmMoins();
  // Space bar over the spectrum at frequency f: a label added on the nearest
  // peak, or removed when one lies within 16 x 32 pixels of (xi, yi).
  void MarquePic(double f, int xi, int yi);
  // Space bar over the sonagram at pixel (xi, yi): an annotation within
  // 16 x 32 pixels removed, else an opaque black label of the frequency of
  // the strongest bin near the mouse. False when nothing changed.
  bool MarqueSonagramme(int xi, int yi);
  // Value display: the mouse (xi, yi) snapped to the highest point of the
  // current curve near it; texts for the two status panels.
  bool Valeurs(int xi, int yi, std::string& texteX, std::string& texteY, int& xs, int& ys);

  // ---- Exports ----
  // The window's graphs appended to the LaTeX document being written to
  // nomFichier: the time graph when shown (with its span marks, side files
  // suffixed 'T'), then the spectrum (suffixed 'F') unless the sonagram is
  // shown. False when a side file could not be written (the message given).
  bool VersLatex(const std::string& nomFichier);
  // The peaks table as exported and printed.
  TgrilleTexte GrilleRaies() const;

  // ---- Notifications ----
  // An update code; true when the window must be repainted.
  bool Notification(int code, std::intptr_t argument, bool fenetreActive);
  void FinChargement();

  // ---- Settings ----
  TreglagesFourier Reglages() const;
  void AppliqueReglages(const TreglagesFourier& r);
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  void EcritConfigXML(pugi::xml_node element) override;
  void LitConfigXML(pugi::xml_node element) override;
  void VideConfig() override;

private:
  // A label of frequence f at (x, y) of the spectrum graph (no marker,
  // height 2, every page, a peak's label).
  Tdessin* etiquetteFrequence(double x, double y, double f, TCouleur couleur);
  void construitSpectres();
  void construitSonagramme();
  // The analysed signal of quantity q on the time graph: its windowed form
  // (tSignal, ySignal when given, taken by the curve, else the last
  // transform's) for the windows that change it, then the raw values.
  void courbesTemps(Tpage& p, int q, TCouleur couleur, bool fenetre, TVecteur* tSignal = nullptr,
                    TVecteur* ySignal = nullptr);
};
