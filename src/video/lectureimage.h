// What the chronophotograph and curve readers share: the picture and its
// file, the display zoom, the marks put on the picture (picture and display
// positions, kept inside the picture, dragged with the mouse), the picked
// points, the mouse modes a press and a release go through, the colours
// and the Python module of the two columns. TmodeleChrono and
// TlectureCourbe add their scale; the windows drive them through
// TlectureImage (video/ui/fenetrelecture).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/imagergb.h"
#include "video/pointsimage.h"

class TiniMemoire;

// How a reader finds and moves things.
struct TgenreLecture {
  int capacite = 0;                // points at the most
  std::size_t nbreReperes = 0;     // marks, one a mouse mode
  double rayonPoint = 0;           // a point is near closer than this (picture pixels)
  bool pointManhattan = false;     // ... measured as |dx| + |dy| (else Euclidean)
  bool repereManhattan = false;    // a mark is near within |dx| + |dy| (else Euclidean)
  double bordDeplacement = 0;      // a dragged mark stays this far from the left and top
  bool ecranArrondi = false;       // display positions rounded to whole pixels
  bool deplaceAuRelache = false;   // every release first moves the current mode's mark
};

class TlectureImage {
public:
  // What a left-button release did.
  enum class Trelache { rien, point, suppression, echelle, suivi, attenteCible };
  // The current mouse mode as the window shows it.
  enum class Tprise { aucune, mesure, origine, repere, autre };

  virtual ~TlectureImage() = default;

  // ---- Picture ----
  // A new picture: points dropped, marks at their default places, no mode.
  virtual void ChargeImage(TimageRGB image, const std::string& nomFichier) = 0;
  bool ImageChargee() const { return !NomFichier.empty() && !image.vide(); }
  const TimageRGB& Image() const { return image; }
  int Largeur() const { return image.largeur; }
  int Hauteur() const { return image.hauteur; }
  const std::string& Fichier() const { return NomFichier; }

  // ---- Display ----
  // Before painting: pasZoom and the displayed size for the paint box, the
  // marks kept 5 pixels inside the picture, their display positions.
  virtual void PrepareAffichage(int largeurBoite, int hauteurBoite) { CalculeAffichage(largeurBoite, hauteurBoite); }
  const TaffichageImage& Affichage() const { return aff; }

  // ---- Values ----
  // Value of point i on an axis (0 horizontal, 1 vertical); NaN out of the table.
  virtual double Valeur(int i, int axe) const = 0;
  // Texts (decimal point, the 7 significant digits of the single-precision
  // scale); empty out of the table.
  std::string ValeurX(int i) const;
  std::string ValeurY(int i) const;

  // ---- Points ----
  const TtablePoints& Points() const { return points; }
  int NbrePoints() const { return points.NbrePoints(); }
  // The picked point nearest the display position, closer than the
  // reader's distance in picture pixels; -1 when none.
  int PointVoisin(double X, double Y) const;
  // A new point (pointCourant = -1) or the grabbed one moved. False with a
  // message when the table is full.
  bool EnregistrePoint(double X, double Y, std::string& erreur);
  // The point near the display position removed; false when none.
  bool SupprimePoint(double X, double Y);
  bool Defaire() { return points.Retire(); }
  void Raz() { points.Vide(); }
  // A point at a picture position (tests); false when full.
  bool AjoutePointImage(int x, int y) { return points.Ajoute({x, y}); }
  int pointCourant = -1;

  // ---- Mouse modes ----
  virtual Tprise Prise() const = 0;
  // Which draggable mark (0 the origin, 1, 2) is near the display
  // position; -1 when none.
  virtual int MobileProche(double X, double Y) const = 0;
  // The display position of the current mode's mark moved to (X, Y), then
  // every mark's picture position re-derived.
  virtual void DeplaceRepere(double X, double Y) = 0;
  // Pointing started (the grabbed point forgotten) or stopped.
  virtual void ModeMesure(bool actif) = 0;
  // The next click deletes a point, then the mode goes back.
  virtual void DebutSuppression() = 0;
  // Pointing or deleting: the keyboard's Enter clicks.
  virtual bool EnPointage() const = 0;
  // A press at a display position.
  virtual void Appui(double X, double Y) = 0;
  // A release: messages (full table, impossible scale) are in erreur.
  virtual Trelache Relache(double X, double Y, std::string& erreur) = 0;

  // ---- Transfers ----
  virtual std::vector<std::string> LignesPython() const = 0;

  // ---- Settings ----
  std::array<std::uint32_t, 2> Couleur{255, 255};  // axes and marks, points
  virtual void LitReglages(const TiniMemoire& ini) = 0;
  virtual void EcritReglages(TiniMemoire& ini) const = 0;

protected:
  explicit TlectureImage(const TgenreLecture& genre);
  TlectureImage(const TlectureImage&) = default;
  TlectureImage& operator=(const TlectureImage&) = default;

  // The picture taken: points dropped, every mark at (0, 0), no grabbed point.
  void PrendImage(TimageRGB im, const std::string& nomFichier);
  // pasZoom for the box, every mark kept 5 pixels inside the picture but
  // for the x of mark xLibre and the y of mark yLibre, the display
  // positions; false (nothing done) without a picture.
  static constexpr std::size_t aucun = static_cast<std::size_t>(-1);
  bool CalculeAffichage(int largeurBoite, int hauteurBoite, std::size_t xLibre = aucun, std::size_t yLibre = aucun);
  void ImageVersEcran();
  void EcranVersImage();
  // The display position of mark k set to (X, Y) kept inside the displayed
  // picture.
  void PlaceEcran(std::size_t k, double X, double Y);
  // Whether the display position of mark k is near (X, Y).
  bool ProcheEcran(std::size_t k, double X, double Y, double rayon) const;
  // The module: its head, `blancs` blank lines, the comments of the Python
  // names of nomX and nomY, the notes and a blank line when there are
  // some, then the two columns.
  std::vector<std::string> ModulePython(int blancs, const std::string& nomX, const std::string& nomY,
                                        const std::vector<std::string>& notes) const;
  void LitCouleurs(const TiniMemoire& ini, const std::string& section);
  const TgenreLecture& genre() const { return genre_; }

  TimageRGB image;
  std::string NomFichier;
  TaffichageImage aff;
  std::vector<TpointReel> PointRepere;
  std::vector<TpointReel> e_PointRepere;
  TtablePoints points;

private:
  TgenreLecture genre_;
};

// The marks and modes of a reader, named by its mode enumeration (bsNone,
// bsMesure, bsOrigine and bsSuppr at least); the three marks the mouse can
// drag are given origin first, in the order they are looked for.
template <class Tmode>
class TlectureReperes : public TlectureImage {
public:
  Tmode BorneSelect = Tmode::bsNone;
  Tmode oldBorne = Tmode::bsNone;

  TpointReel Repere(Tmode m) const { return PointRepere[indice(m)]; }
  TpointReel RepereEcran(Tmode m) const { return e_PointRepere[indice(m)]; }
  // Places a mark at a picture position (tests, settings); the display
  // positions follow.
  void FixeRepere(Tmode m, double x, double y) {
    PointRepere[indice(m)] = {x, y};
    ImageVersEcran();
  }
  // The first draggable mark near the display position, else bsNone.
  Tmode RepereProche(double X, double Y) const {
    const int k = MobileProche(X, Y);
    return k < 0 ? Tmode::bsNone : mobiles_[static_cast<std::size_t>(k)];
  }
  int MobileProche(double X, double Y) const override {
    for (std::size_t k = 0; k < mobiles_.size(); ++k)
      if (ProcheEcran(indice(mobiles_[k]), X, Y, RayonRepere())) return static_cast<int>(k);
    return -1;
  }
  void DeplaceRepere(double X, double Y) override {
    PlaceEcran(indice(BorneSelect), X, Y);
    ContraintReperes();
    EcranVersImage();
  }

  Tprise Prise() const override {
    if (BorneSelect == Tmode::bsNone) return Tprise::aucune;
    if (BorneSelect == Tmode::bsMesure) return Tprise::mesure;
    if (BorneSelect == mobiles_[0]) return Tprise::origine;
    if (BorneSelect == mobiles_[1] || BorneSelect == mobiles_[2]) return Tprise::repere;
    return Tprise::autre;
  }
  void ModeMesure(bool actif) override {
    BorneSelect = actif ? Tmode::bsMesure : Tmode::bsNone;
    if (actif) pointCourant = -1;
  }
  void DebutSuppression() override {
    oldBorne = BorneSelect;
    BorneSelect = Tmode::bsSuppr;
  }
  bool EnPointage() const override { return BorneSelect == Tmode::bsMesure || BorneSelect == Tmode::bsSuppr; }
  // In bsMesure the point under the press is grabbed; in the modes that
  // wait for a click (bsSuppr ...) nothing; otherwise the mark under it
  // starts to be dragged.
  void Appui(double X, double Y) override {
    if (!ImageChargee()) return;
    if (BorneSelect == Tmode::bsMesure)
      pointCourant = CorrectionPermise() ? PointVoisin(X, Y) : -1;
    else if (!AttendClic())
      BorneSelect = RepereProche(X, Y);
  }
  // By mode: a point recorded, a point deleted (the previous mode back),
  // what the reader does in its own modes, or the dragged mark put down
  // and the scale computed again.
  Trelache Relache(double X, double Y, std::string& erreur) override {
    erreur.clear();
    if (!ImageChargee()) return Trelache::rien;
    if (genre().deplaceAuRelache) DeplaceRepere(X, Y);
    if (BorneSelect == Tmode::bsNone) return Trelache::rien;
    if (BorneSelect == Tmode::bsMesure) {
      EnregistrePoint(X, Y, erreur);
      return Trelache::point;
    }
    if (BorneSelect == Tmode::bsSuppr) {
      SupprimePoint(X, Y);
      BorneSelect = oldBorne;
      return Trelache::suppression;
    }
    if (const std::optional<Trelache> r = RelachePropre(erreur)) return *r;
    if (!genre().deplaceAuRelache) DeplaceRepere(X, Y);
    BorneSelect = Tmode::bsNone;
    FinDeplacement(erreur);
    return Trelache::echelle;
  }

protected:
  TlectureReperes(const TgenreLecture& genre, std::array<Tmode, 3> mobiles)
      : TlectureImage(genre), mobiles_(mobiles) {}

  static std::size_t indice(Tmode m) { return static_cast<std::size_t>(m); }
  // A new picture with the draggable marks (in the order of the
  // constructor) at fractions of its size, {nx, dx, ny, dy} putting a mark
  // at (nx L div dx, ny H div dy); no mode.
  void NouvelleImage(TimageRGB im, const std::string& nomFichier, const std::array<std::array<int, 4>, 3>& places) {
    const int L = im.largeur, H = im.hauteur;
    PrendImage(std::move(im), nomFichier);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::array<int, 4>& f = places[k];
      PointRepere[indice(mobiles_[k])] = {static_cast<double>((f[0] * L) / f[1]), static_cast<double>((f[2] * H) / f[3])};
    }
    BorneSelect = Tmode::bsNone;
    ImageVersEcran();
  }

  // The grab distance of the marks in display pixels.
  virtual double RayonRepere() const = 0;
  // A press in bsMesure grabs the point under it.
  virtual bool CorrectionPermise() const { return true; }
  // The modes in which a press grabs nothing.
  virtual bool AttendClic() const { return BorneSelect == Tmode::bsSuppr; }
  // The reader's own modes at a release; nothing for a dragged mark.
  virtual std::optional<Trelache> RelachePropre(std::string&) { return std::nullopt; }
  // After the current mark's display position moved: the others it drags.
  virtual void ContraintReperes() {}
  // After a mark was put down (BorneSelect back to bsNone).
  virtual void FinDeplacement(std::string& erreur) = 0;

private:
  std::array<Tmode, 3> mobiles_;
};
