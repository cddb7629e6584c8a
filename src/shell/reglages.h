// The settings files: the user's file (documents folder + Korvanel/Korvanel.ini)
// and the machine-wide file beside the program, which the configuration
// program writes and which, when it exists, wins for every setting the
// options read. One table lists every key the main program reads or writes,
// with its default, its clamp and who reads and writes it; the readers and
// writers below walk it.
//
// Settings whose variable lives in a lower library (precision, folders,
// derivative, Fourier...) are read into that variable; the others are kept
// in `reglages` until their windows come.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/inimemoire.h"

struct TreglagesShell {
  std::uint32_t MenuPermis = 0x7FFFFFFF;  // optional modules shown (bits below)
  bool SauvegardeActive = true;           // state auto-save
  bool configGeneraleChargee = false;     // the machine-wide file exists
  bool modifConfig = false;               // options accepted with OK during this run

  // [Korvanel]
  bool AjustementLevenberg = false, AvecChi2 = false, AjusteAutoLin = true, AjusteAutoGr = false;
  bool DataModif = false;
  bool UseMathPlayer = true;  // the data window shows the sheet as MathML
  int IncertRect = 0;
  // [Graphe]
  int FormatClipGraphe = 0;
  bool ClavierAvecGraphe = true;
  std::uint32_t OptionGrapheDefaut = 0x09;  // bits 0 grid, 3 same zero, 7 axes through zero
  int choixEllipse = 0;
  double CoeffEllipse = 1;
  int ReperePage = 2, NbreTexte = 32, WidthEcran = 1, largeurGrille = 1, TailleTick = 1;
  bool VisuAjuste = false, BandeConfiance = false, BandePrediction = false, AffichePvaleur = false;
  int AffIncertParam = 0, choixChiffresSignif = 0;
  int motifIdent = 2, hauteurIdent = 3;
  bool cadreIdent = false, opaqueIdent = false;
  int ZoneVirage = 1;
  // [Color], [PenStyle]
  std::uint32_t couleurTangente = 0, couleurReticule = 0, couleurFondReticule = 0xFF000018;
  std::uint32_t couleurIdent = 0xFFFFFF, couleurLigne = 0xFF0000;
  std::array<std::uint32_t, 2> couleurVecteur{0x0000FF, 0xFF0000};
  bool VitesseImposee = true;
  int styleTangente = 2, styleReticule = 0;
  // [Calcul]
  bool ModeleCosinus = true, ModeleDecibel = false, ModeleQualite = true, ModelePourCent = false;
  int NbreMonteCarlo = 1024;
  // [Fonte]
  int TailleTexteGraphe = 3;
  // [FFT], [CoeffCorrel], [Tangente]
  bool OptimiseNbreHarm = false, harmoniquesAff = false, ReglePeriode = false;
  bool AfficheCoeffCorrel = false;
  int NchiffresCorrel = 5;
  double largeurTangente = 1;
  // [Impression], [Imprimante], [MODELE]
  int MaxCopies = 1;
  bool ImpressionMonochrome = false;
  bool ModeleManuel = true, UnitParam = true;
  // [Aide]: the maker's site and the users' list, set by whoever installs
  // the program (machine-wide file) or by the user; empty: the items are
  // hidden.
  std::string adresseSite, adresseListe;
};
extern TreglagesShell reglages;

// Bits of MenuPermis used by the main window.
inline constexpr int moduleFourier = 0;
inline constexpr int moduleGrapheParam = 1;
inline constexpr int moduleStatistique = 2;
inline constexpr int moduleChoixImprimante = 9;
inline constexpr int moduleAcquisition = 11;
inline constexpr int moduleVideo = 13;
inline constexpr int moduleMru = 16;
inline constexpr int moduleEuler = 17;
inline bool ModulePermis(int bit) { return (reglages.MenuPermis >> bit) & 1u; }

// Who reads and who writes a key.
enum : unsigned {
  lectureU = 1,  // options, user file
  lectureG = 2,  // options, machine-wide file
  lectureA = 4,  // main window at start
  ecritureS = 8, // options saved (sauveOptions)
  ecritureC = 16 // main window at close
};

// The recently-used list: six entries, most recent first, empty ones kept.
inline constexpr int NbreMru = 6;

// Reads every U key of the user file (a missing file reads as empty: every
// default applies), then the rules after reading.
void LitConfigUtilisateur();
// configGeneraleChargee := the machine-wide file exists; when it does, reads
// every G key from it.
void LitConfigGenerale();
// [Korvanel] Menus and [Acquisition] from the machine-wide file when it
// exists, else from the user file.
void LitMenusEtAcquisition();
// Unless the options were accepted during this run: the settings read again
// (machine-wide file when it was loaded, else user file).
void ResetConfig();
// Every setting of the table as it is in force now (the libraries' copies
// included), as the text of a settings file: what a refused file must leave
// as it found.
std::string ImageReglages();
// The settings of an image put back: only those whose text differs from
// the image taken now are read again (a value read back from its text may
// round), then the libraries take their copies.
void RemetReglages(const std::string& image);
// Writes every S key into the user file in one write; false on failure
// (the values in memory are kept).
bool sauveOptions();

// The main window's start reading (A keys) of the user file: the six MRU
// entries, the display settings; returns [Sauvegarde] Arecuperer, which is
// then written true at once.
bool LitIniDemarrage(std::vector<std::string>& mru);
// The recent files the user file names now (another running copy's
// changes included).
std::vector<std::string> LitMruUtilisateur();
// The recent files changed in the user file as it is now, in one turn that
// no other copy interleaves with: the list the file holds (what the other
// running copies wrote kept) is changed and written at once, so that a run
// killed afterwards loses nothing. liste := the file's list as changed;
// false when the file could not be written.
bool ChangeMruUtilisateur(const std::function<void(std::vector<std::string>&)>& changement,
                          std::vector<std::string>& liste);
// The close writing, key by key: [Fichier] MRU0..MRU5 (none when mru is
// empty: a list kept in the file as it changes, ChangeMruUtilisateur) and
// Filtre, the C keys, then [Sauvegarde] Arecuperer false. A failed write
// stops the writing.
bool EcritIniFermeture(const std::vector<std::string>& mru, int filtre);
// The close writing as the main window runs it: a file that cannot be
// written (or any failure inside) is told to the user with
// messageReglagesNonEcrits + the file's name; false then.
bool EcritReglagesFermeture(const std::vector<std::string>& mru, int filtre);
inline constexpr const char* messageReglagesNonEcrits = "Les réglages n'ont pas pu être enregistrés dans ";

// [Acquisition] lines "n=path": each existing program not yet listed whose
// base name is not CONFIGKORVANEL is added (the list stays sorted).
void AjouteProgrammeAcquisition(const std::string& ligne);

// The auto-save document and the copy taken before a page grouping, in the
// program's private temporary folder. Each running copy of the program has
// an auto-save of its own: the first free one of "Korvanel.kw3",
// "Korvanel-2.kw3"..., held by a lock ("<name>.verrou", naming the copy's
// process until it closes normally) for the whole run, so that a copy never
// writes over another's. A place whose auto-save a stopped copy left
// (killed, crashed) is not taken either, until that copy's work is read
// back; with every place held, the copy runs without an auto-save. Interrupted
// copies of linked files are cleared when the folder is taken.
void FixeNomsFichiersTemporaires();
// What the start tells when the private folder's disk is already full
// (no note can be reserved there): a save killed during this run may leave
// its temporary file beside the document, which no start will remove. ""
// when saves are tracked (or without a private folder).
std::string AvisEcrituresNonSuivies();
inline constexpr const char* messageEcrituresNonSuivies =
    "Le disque du dossier temporaire privé est plein : si une sauvegarde est interrompue, son fichier "
    "temporaire (.korvanel-….tmp) restera à côté du document et devra être effacé à la main. Libérez de la "
    "place dans : ";
// What the start tells when every auto-save place is held (by running
// copies, or by the auto-saves of stopped copies not yet read back): this
// copy runs without one, and the changes made in it would not be recovered
// after a crash. "" when the copy has its auto-save (or without a private
// folder).
std::string AvisSansSauvegardeAuto();
inline constexpr const char* messageSansSauvegardeAuto =
    "Sauvegarde automatique impossible : ses places sont toutes prises par d'autres copies de Korvanel "
    "ouvertes ou par les sauvegardes de copies arrêtées (à reprendre par Edition > Récupération sauvegarde "
    "auto.). En cas d'arrêt, les modifications ne seront pas récupérées : enregistrer le document. "
    "Dossier : ";
// The auto-saves left by stopped copies, the most recent first.
std::vector<std::string> AutoSauvegardesOrphelines();
// The time an auto-save was written, "dd/mm/yyyy hh:nn:ss".
std::string DateAutoSauvegarde(const std::string& nom);
// A stopped copy's auto-save read back: its place is freed at the normal
// close (FermeAutoSauvegarde).
void NoteAutoSauvegardeRecuperee(const std::string& nom);
// At a normal close: the auto-save of a further copy (not "Korvanel.kw3",
// which stays between runs) is removed and its lock emptied.
void FermeAutoSauvegarde();

// The start values (tests).
void RazReglages();
