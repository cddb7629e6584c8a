/*
 * Keeps the state of the open video (current frame, selected range, display zoom and the handles
 * laid over the picture) and the settings read from and written to the ini store. Every way of
 * opening a source ends in the same installation step, which resets position, selection and
 * handles. Moves then go through one function that clamps the position to the frames available.
 * Handles are held in displayed pixels, so a change of zoom has to rescale them.
 */
#include "video/vuevideo.h"

#include <algorithm>
#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/correctionrs.h"
#include "video/ouvresource.h"

// ---- Settings ---------------------------------------------------------------

void TreglagesVideo::Lit(const TiniMemoire& ini, const std::string& repertoireDefaut) {
  const char* s = sectionVideo;
  repertoire = ini.ReadString(s, "Repertoire", repertoireDefaut);
  filtre = static_cast<int>(ini.ReadIntegerBorne(s, "FilterIndex", 1, 1, 2));
  rollingShutter = static_cast<int>(ini.ReadIntegerBorne(s, "RollingShutter", 0, 0, 50));
  nImages = static_cast<int>(ini.ReadIntegerBorne(s, "NImages", 1, 1, 5));
  traceEchelle = ini.ReadBool(s, "TraceEchelle", true);
  tracePoints = ini.ReadBool(s, "TracePoints", true);
  etiquette = ini.ReadBool(s, "Etiquette", true);
  couleurs[0] = ini.ReadCouleur(s, "CouleurEchelle", 0);
  for (int i = 1; i <= 5; ++i) couleurs[i] = ini.ReadCouleur(s, "Couleur" + std::to_string(i), 0);
  altitude = ini.ReadBool(s, "Altitude", true);
  pixelIncert = static_cast<int>(ini.ReadIntegerBorne(s, "PixelIncert", 0, 1, 8));
  loupe = static_cast<int>(ini.ReadIntegerBorne(s, "Loupe", 1, 1, 5));
}

// Keys must stay identical to those in Lit, otherwise a setting silently falls back to its default
// at the next reading.
void TreglagesVideo::Ecrit(TiniMemoire& ini) const {
  const char* s = sectionVideo;
  ini.WriteInteger(s, "RollingShutter", rollingShutter);
  ini.WriteBool(s, "Etiquette", etiquette);
  ini.WriteInteger(s, "FilterIndex", filtre);
  ini.WriteInteger(s, "NImages", nImages);
  ini.WriteBool(s, "TraceEchelle", traceEchelle);
  ini.WriteBool(s, "TracePoints", tracePoints);
  ini.WriteCouleur(s, "CouleurEchelle", couleurs[0]);
  ini.WriteString(s, "Repertoire", repertoire);
  for (int i = 1; i <= 5; ++i) ini.WriteCouleur(s, "Couleur" + std::to_string(i), couleurs[i]);
  ini.WriteBool(s, "Altitude", altitude);
  ini.WriteInteger(s, "PixelIncert", pixelIncert);
  ini.WriteInteger(s, "Loupe", loupe);
}

// ---- Sizes and labels ---------------------------------------------------------

TtailleAffichage CalculeTailleAffichage(int largeurPanneau, int hauteurPanneau, int hauteurBarre,
                                        int largeur, int hauteur) {
  // The smaller ratio wins, so the whole picture fits with 4 pixels to spare. A panel of 804 x 654
  // with a bar of 50 and a picture of 1600 x 900 gives 0.5 and 0.667, hence zoom 0.5 and a display
  // of 800 x 450. An empty picture returns the default-made structure.
  TtailleAffichage t;
  if (largeur <= 0 || hauteur <= 0) return t;
  const float zx = static_cast<float>(largeurPanneau - 4) / static_cast<float>(largeur);
  const float zy = static_cast<float>(hauteurPanneau - hauteurBarre - 4) / static_cast<float>(hauteur);
  float z = zx < zy ? zx : zy;
  // A panel smaller than its margins still shows a sliver of picture.
  if (!(z > 0)) z = 1.0f / static_cast<float>(largeur > hauteur ? largeur : hauteur);
  t.zoom = z;
  t.hauteurAff = static_cast<int>(std::nearbyint(static_cast<double>(hauteur) * z));
  t.largeurAff = static_cast<int>(std::nearbyint(static_cast<double>(largeur) * z));
  return t;
}

// Both axis arms take a quarter of the height, so they are equally long whatever the picture's
// shape. For 800 x 450 the origin is (400, 225), the scale runs from (200, 337.5) to (600, 337.5)
// and the X handle is at (512.5, 225).
void PlacePoignees(TarrayPoint& p, int largeurAff, int hauteurAff, int signeY) {
  const double w = largeurAff, h = hauteurAff;
  p[bsOrigine] = {w / 2, h / 2};
  p[bsEchelle1] = {w / 4, 3 * h / 4};
  p[bsEchelle2] = {3 * w / 4, 3 * h / 4};
  p[bsAxeX] = {p[bsOrigine].x + h / 4, p[bsOrigine].y};
  p[bsAxeY] = {p[bsOrigine].x, p[bsOrigine].y + signeY * h / 4};
}

// Keeps each handle on the same spot of the picture: from zoom 0.5 to 0.75 the coordinates are
// multiplied by 1.5. Without two positive zooms there is no ratio, and the points stay as they
// are.
void MetAEchellePoignees(TarrayPoint& points, double ancienZoom, double nouveauZoom) {
  if (!(ancienZoom > 0) || !(nouveauZoom > 0)) return;
  const double f = nouveauZoom / ancienZoom;
  for (TpointReel& p : points) {
    p.x *= f;
    p.y *= f;
  }
}

// The total is rounded up to whole seconds: 10.2 s is shown as 11.
std::string TexteTempsVideo(int position, double dureeImage, double dureeSec) {
  return FormatFixe(position * dureeImage, 5, 3, separateurDecimal) + "/" + std::to_string(static_cast<long long>(std::ceil(dureeSec))) + " s ";
}

// Rounded to the nearest integer, so 29.97 frames a second reads 30; an unknown duration reads 0.
std::string TexteImagesParSeconde(double dureeImage) {
  const long long n = dureeImage > 0 ? std::llround(1.0 / dureeImage) : 0;
  return "  " + std::to_string(n) + " img/s ";
}

// ---- The window's state ---------------------------------------------------------

void TvueVideo::Prend(std::unique_ptr<TsourceImages> source, const std::string& nom) {
  source_ = std::move(source);
  nomFichier_ = nom;
  const double f = source_->frequence();
  // A source without a usable rate is treated as 25 frames a second.
  dureeImage_ = f > 0 ? 1.0 / f : 0.04;
  const int n = source_->nombreImages();
  dureeSec_ = f > 0 ? n / f : n * dureeImage_;
  // Indices start at 0: 250 frames give a last index of 249, and the selection first covers them
  // all.
  max_ = n > 0 ? n - 1 : 0;
  selDebut_ = 0;
  selFin_ = max_;
  position_ = 0;
  CorrectionRS().Reset();
  // A panel size is already known, so the zoom is recomputed for the new picture and the handles
  // return to their default places.
  if (dernierPanneau_[0] > 0) AjusteTaille(dernierPanneau_[0], dernierPanneau_[1], dernierPanneau_[2], true);
}

bool TvueVideo::Ouvre(const std::string& nom, std::string& erreur) {
  auto s = OuvreSourceImages(nom, erreur);
  // Failing here leaves the video already open untouched.
  if (!s) return false;
  // Read before the move below, which empties s. A warning does not prevent opening: it is shown
  // once the video is installed.
  const std::string avertissement = s->avertissement();
  Prend(std::move(s), nom);
  if (!avertissement.empty()) AfficheErreur(avertissement);
  return true;
}

bool TvueVideo::OuvreListe(const std::vector<std::string>& noms, std::string& erreur) {
  auto s = OuvreSerieImages(noms, erreur);
  if (!s) return false;
  Prend(std::move(s), noms.front());
  return true;
}

void TvueVideo::Installe(std::unique_ptr<TsourceImages> source) {
  if (!source) return;
  // Copied first, because the source is given away in the next call.
  const std::string nom = source->nomFichier();
  Prend(std::move(source), nom);
}

// The last panel size is kept, so the next video opened can be fitted at once.
void TvueVideo::Ferme() {
  source_.reset();
  nomFichier_.clear();
  position_ = max_ = selDebut_ = selFin_ = 0;
  dureeImage_ = 0.04;
  dureeSec_ = 0;
}

std::string TvueVideo::titre() const {
  if (!active()) return titreFenetreVideo;
  const auto barre = nomFichier_.find_last_of('/');
  return std::string(titreFenetreVideo) + " [" +
         (barre == std::string::npos ? nomFichier_ : nomFichier_.substr(barre + 1)) + "]";
}

bool TvueVideo::AllerImage(int k) {
  if (!active()) return false;
  // A video without a duration may have shown fewer frames than counted.
  const int n = source_->nombreImages();
  // The limits shrink in this order so that selDebut_ <= selFin_ <= max_ still holds. With a
  // selection of 100 to 249 and a count dropping to 81, all three become 80.
  if (n - 1 < max_) {
    max_ = n > 0 ? n - 1 : 0;
    if (selFin_ > max_) selFin_ = max_;
    if (selDebut_ > selFin_) selDebut_ = selFin_;
  }
  position_ = k < 0 ? 0 : (k > max_ ? max_ : k);
  return true;
}

bool TvueVideo::Suivant(int pas) {
  // Advancing is refused from the end of the selection onwards, whereas Precedent goes back to
  // frame 0 regardless of the selection's start.
  if (!active() || position_ >= selFin_) return false;
  return AllerImage(position_ + (pas < 1 ? 1 : pas));
}

bool TvueVideo::debutSelectionPossible() const {
  // The displayed frame is capped at the selection's end, and the command is offered only if that
  // would change the start. With a selection of 50 to 50 and frame 60 displayed, the result is 50
  // again, so it is not possible.
  return active() && std::min(position_, selFin_) != selDebut_;
}

bool TvueVideo::finSelectionPossible() const {
  return active() && std::max(position_, selDebut_) != selFin_;
}

namespace {
const char* const bulleAvance = "Avance d'une image";
const char* const bulleRecul = "Recul d'une image";
const char* const bulleDebut = "Début de la chronophotographie";
const char* const bulleFin = "Fin de la chronophotographie";
std::string imageNumero(int k) { return "image n° " + std::to_string(k); }
}  // namespace

std::string TvueVideo::bullePrecedent() const {
  if (!active() || precedentPossible()) return bulleRecul;
  return std::string(bulleRecul) + " : première image de la vidéo";
}

std::string TvueVideo::bulleSuivant() const {
  if (!active() || suivantPossible()) return bulleAvance;
  // Tells apart the two limits: a selection's end can be moved further, the video's last frame
  // cannot.
  if (selFin_ < max_)
    return std::string(bulleAvance) + " : fin de la sélection (" + imageNumero(selFin_) + ") ; « " + bulleFin +
           " » sur une image plus loin la déplace";
  return std::string(bulleAvance) + " : dernière image de la vidéo";
}

std::string TvueVideo::bulleDebutSelection() const {
  if (!active() || debutSelectionPossible()) return bulleDebut;
  // Reached past the end only when the selection is a single frame; with a longer one the start
  // could still move to its end.
  if (position_ > selFin_)
    return std::string(bulleDebut) + " : l'image affichée est après la fin de la sélection (" + imageNumero(selFin_) +
           ")";
  return std::string(bulleDebut) + " : la sélection commence déjà à l'" + imageNumero(selDebut_);
}

std::string TvueVideo::bulleFinSelection() const {
  if (!active() || finSelectionPossible()) return bulleFin;
  if (position_ < selDebut_)
    return std::string(bulleFin) + " : l'image affichée est avant le début de la sélection (" + imageNumero(selDebut_) +
           ")";
  return std::string(bulleFin) + " : la sélection finit déjà à l'" + imageNumero(selFin_);
}

std::string TvueVideo::texteSelection() const {
  if (!active()) return {};
  return "Sélection : images n° " + std::to_string(selDebut_) + " à " + std::to_string(selFin_);
}

bool TvueVideo::Precedent() {
  if (!active() || position_ <= 0) return false;
  return AllerImage(position_ - 1);
}

bool TvueVideo::ImageCourante(TimageRGB& image, std::string& erreur) {
  if (!active()) {
    erreur = "Aucune vidéo ouverte";
    return false;
  }
  const bool ok = source_->image(position_, image, erreur);
  // Going to the same position again applies the new limits, so the next request asks for a frame
  // that still counts; this call still reports the failure.
  if (!ok) AllerImage(position_);  // the count may have been lowered
  return ok;
}

void TvueVideo::AjusteTaille(int largeurPanneau, int hauteurPanneau, int hauteurBarre, bool reset) {
  // Remembered even with no video open, because Prend uses it to fit the next one.
  dernierPanneau_[0] = largeurPanneau;
  dernierPanneau_[1] = hauteurPanneau;
  dernierPanneau_[2] = hauteurBarre;
  if (!active()) return;
  // The old zoom must be saved before it is overwritten, as rescaling the handles needs both.
  const double ancien = affichage_.zoom;
  affichage_ = CalculeTailleAffichage(largeurPanneau, hauteurPanneau, hauteurBarre, largeur(), hauteur());
  if (reset) {
    PlacePoignees(points, affichage_.largeurAff, affichage_.hauteurAff, signeY);
  } else {
    MetAEchellePoignees(points, ancien, affichage_.zoom);
  }
}
