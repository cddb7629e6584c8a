// The video window's logic, without Qt: the frame source, the track bar
// (position, maximum, selection), the displayed size and the handles, the
// labels, and the "AVI" settings section. The Qt window (video/ui/
// fenetrevideo.h) shows what this holds and forwards its controls here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "video/reperes.h"
#include "video/sourceimages.h"

class TiniMemoire;

// ModeAcquisition of a document made in the video window.
inline constexpr std::uint8_t acqVideo = 6;

// Window caption without a video.
inline constexpr const char* titreFenetreVideo = "Lecture de fichier video par ffmpeg";

// The settings of the "AVI" section of the user settings file.
struct TreglagesVideo {
  std::string repertoire;       // "Repertoire": initial folder of the open dialog
  int filtre = 1;               // "FilterIndex": 1 video, 2 picture list
  int rollingShutter = 0;       // "RollingShutter": ms, 0..50
  int nImages = 1;              // "NImages": points per frame, 1..5
  bool traceEchelle = true;     // "TraceEchelle"
  bool tracePoints = true;      // "TracePoints"
  bool etiquette = true;        // "Etiquette"
  std::uint32_t couleurs[6] = {0, 0, 0, 0, 0, 0};  // "CouleurEchelle", "Couleur1".."Couleur5"
  bool altitude = true;         // "Altitude"
  int pixelIncert = 1;          // "PixelIncert": 1..8 (0 read as 1)
  int loupe = 1;                // "Loupe": 1..5

  // Reads the section; repertoireDefaut when "Repertoire" is missing.
  void Lit(const TiniMemoire& ini, const std::string& repertoireDefaut);
  // Writes the section, keys in the program's order.
  void Ecrit(TiniMemoire& ini) const;
};
inline constexpr const char* sectionVideo = "AVI";

// Displayed size of the frame in the picture panel.
struct TtailleAffichage {
  float zoom = 1;
  int largeurAff = 0, hauteurAff = 0;
};
// The largest zoom that fits (largeurPanneau - 4) x (hauteurPanneau -
// hauteurBarre - 4), in single precision; sizes rounded (halves to even).
TtailleAffichage CalculeTailleAffichage(int largeurPanneau, int hauteurPanneau, int hauteurBarre,
                                        int largeur, int hauteur);
// Handles placed for a new video (display pixels): origin at the centre,
// scale from (W/4, 3H/4) to (3W/4, 3H/4), axis ends a quarter height from
// the origin (the Y one by signeY).
void PlacePoignees(TarrayPoint& points, int largeurAff, int hauteurAff, int signeY);
// Every handle multiplied by nouveau / ancien (nothing when ancien is 0).
void MetAEchellePoignees(TarrayPoint& points, double ancienZoom, double nouveauZoom);
// "t/⌈durée⌉ s ": t with 3 decimals and the user's separator.
std::string TexteTempsVideo(int position, double dureeImage, double dureeSec);
// "  25 img/s ".
std::string TexteImagesParSeconde(double dureeImage);

class TvueVideo {
 public:
  // Opens a video (or one picture). On failure the message is in erreur and
  // everything stays as it was: the previous video, its position, its
  // handles. A clip shorter than it announces opens with its frames
  // there, and the user is told (AfficheErreur).
  bool Ouvre(const std::string& nom, std::string& erreur);
  // A picture list (at least three, in the given order; "Trop peu
  // d'images" below).
  bool OuvreListe(const std::vector<std::string>& noms, std::string& erreur);
  // Takes a source already opened (webcam recordings, tests).
  void Installe(std::unique_ptr<TsourceImages> source);
  void Ferme();

  bool active() const { return source_ != nullptr; }
  TsourceImages* source() const { return source_.get(); }
  const std::string& nomFichier() const { return nomFichier_; }
  std::string titre() const;

  // Track bar: 0 .. max, selection selDebut .. selFin.
  int position() const { return position_; }
  int max() const { return max_; }
  int selDebut() const { return selDebut_; }
  int selFin() const { return selFin_; }
  // Moves to k (held in 0..max); false when nothing is open.
  bool AllerImage(int k);
  // Step forward within the selection (pas: 1, or the pointing step), back
  // one frame; false when at the end / start.
  bool Suivant(int pas = 1);
  bool Precedent();
  void Rembobine() { AllerImage(selDebut_); }
  void FixeDebutSelection() { selDebut_ = position_ > selFin_ ? selFin_ : position_; }
  void FixeFinSelection() { selFin_ = position_ < selDebut_ ? selDebut_ : position_; }
  // What the step and selection buttons can do now. A step forward stops
  // at the selection's end; a selection button that would change nothing
  // cannot act.
  bool precedentPossible() const { return active() && position_ > 0; }
  bool suivantPossible() const { return active() && position_ < selFin_; }
  bool debutSelectionPossible() const;
  bool finSelectionPossible() const;
  // Their tooltips: what they do, and why when they cannot act.
  std::string bullePrecedent() const;
  std::string bulleSuivant() const;
  std::string bulleDebutSelection() const;
  std::string bulleFinSelection() const;
  // The track bar's tooltip: the selection, when a video is open.
  std::string texteSelection() const;

  // Frame at the position into image; false with a message when it cannot
  // be decoded (the caller keeps the previous picture).
  bool ImageCourante(TimageRGB& image, std::string& erreur);

  // Sizes.
  int largeur() const { return source_ ? source_->largeur() : 0; }
  int hauteur() const { return source_ ? source_->hauteur() : 0; }
  double dureeImage() const { return dureeImage_; }
  double dureeSec() const { return dureeSec_; }
  // Fits the picture to the panel; with reset the handles are placed anew,
  // otherwise scaled. (The marks' size is the pointing session's,
  // tailleRepere: the picture width div 100.)
  void AjusteTaille(int largeurPanneau, int hauteurPanneau, int hauteurBarre, bool reset);
  const TtailleAffichage& affichage() const { return affichage_; }
  TarrayPoint points{};
  int signeY = -1;

  std::string texteTemps() const { return TexteTempsVideo(position_, dureeImage_, dureeSec_); }
  std::string texteFPS() const { return TexteImagesParSeconde(dureeImage_); }

 private:
  void Prend(std::unique_ptr<TsourceImages> source, const std::string& nom);
  std::unique_ptr<TsourceImages> source_;
  std::string nomFichier_;
  int position_ = 0, max_ = 0, selDebut_ = 0, selFin_ = 0;
  double dureeImage_ = 0.04, dureeSec_ = 0;
  TtailleAffichage affichage_;
  int dernierPanneau_[3] = {0, 0, 0};
};
