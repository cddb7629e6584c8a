/*
 * Turns clicks on a zoomed picture into a bounded list of integer picture points, and passes
 * results on as document pages or Python source lines. The zoom is computed first, because
 * recording a click divides display coordinates by it. A search for a near point yields an index,
 * and recording then uses that index to choose between adding a point and moving one. The document
 * transfer works through shared global state: the current page, the page list, the import form and
 * the read error text.
 */
#include "video/pointsimage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "docfiles/echange.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/hooks.h"
#include "numeric/fichiertexte.h"
#include "exports/exportpython.h"
#include "numeric/entier.h"

int ArrondiPixel(double v) { return arrondiEntier(v, 0); }

// Narrowing to float is deliberate in the result: for e = -1 the value is about 0.1000000015, not
// the double nearest to 0.1.
double PuissanceDixSimple(int e) {
  return static_cast<double>(static_cast<float>(std::pow(10.0, static_cast<double>(e))));
}

// The negated test also catches a NaN step. With w = 7.3 and pas = 2, 3.65 rounds to 4 and gives
// 8.
double ArrondiPas(double w, double pas) {
  if (!(pas > 0) || !std::isfinite(pas)) return w;
  return pas * std::nearbyint(w / pas);
}

void TaffichageImage::Calcule(int largeurBoite, int hauteurBoite, int largeur, int hauteur) {
  if (largeur <= 0 || hauteur <= 0) return;
  pasZoom = std::min(static_cast<double>(hauteurBoite) / hauteur, static_cast<double>(largeurBoite) / largeur);
  // A box with no width or height would give a zero zoom, and the conversions divide by it. The
  // fallback shrinks the longer side to one display pixel.
  if (!(pasZoom > 0)) pasZoom = 1.0 / std::max(largeur, hauteur);
  LargeurAff = ArrondiPixel(largeur * pasZoom);
  HauteurAff = ArrondiPixel(hauteur * pasZoom);
}

TpixelImage TaffichageImage::VersImage(double X, double Y) const {
  return {ArrondiPixel(X / pasZoom), ArrondiPixel(Y / pasZoom)};
}

TpixelImage TaffichageImage::VersImageDeplace(double X, double Y) const {
  // At zoom 2, X = 11 gives 5.5: a new point rounds to 6, a moved one to 5.
  return {ArrondiPixel(X / pasZoom - 0.5), ArrondiPixel(Y / pasZoom - 0.5)};
}

bool TtablePoints::Ajoute(TpixelImage p) {
  if (Pleine()) return false;
  points_.push_back(p);
  return true;
}

bool TtablePoints::Remplace(int i, TpixelImage p) {
  if (!Valide(i)) return false;
  points_[static_cast<std::size_t>(i)] = p;
  return true;
}

bool TtablePoints::Supprime(int i) {
  if (!Valide(i)) return false;
  points_.erase(points_.begin() + i);
  return true;
}

bool TtablePoints::Retire() {
  if (points_.empty()) return false;
  points_.pop_back();
  return true;
}

int TtablePoints::Voisin(TpixelImage p, double distance, bool manhattan) const {
  int meilleur = -1;
  double dMin = distance;
  for (int i = 0; i < NbrePoints(); ++i) {
    const double dx = points_[static_cast<std::size_t>(i)].x - p.x;
    const double dy = points_[static_cast<std::size_t>(i)].y - p.y;
    // For dx = 3 and dy = 4 the distance is 7 in manhattan mode and 5 otherwise, so a limit of 6
    // accepts the point only in Euclidean mode.
    const double d = manhattan ? std::abs(dx) + std::abs(dy) : std::hypot(dx, dy);
    if (d < dMin) {
      dMin = d;
      meilleur = i;
    }
  }
  return meilleur;
}

void TtablePoints::Etendue(int largeur, int hauteur, int& minX, int& maxX, int& minY, int& maxY) const {
  // An empty table leaves the minima above the maxima for a non-empty picture.
  minX = largeur;
  minY = hauteur;
  maxX = maxY = 0;
  for (const TpixelImage& p : points_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
}

std::string MessageTablePleine(int n) {
  return "Table pleine : " + std::to_string(n) + " points au plus";
}

bool TransfereTableauImage(const std::vector<std::string>& lignes, bool& nouveauDocument) {
  nouveauDocument = pageCourante == 0;
  FormDDE.donnees = TlignesTableau(lignes);
  // Cleared beforehand so that a message left by an earlier read is not shown as this transfer's
  // error.
  erreurLecture.clear();
  bool ok = false;
  if (nouveauDocument) {
    ok = FormDDE.ImporteDonnees();
  } else {
    // The append may turn into a new document (columns that do not match).
    const std::uint64_t premiere = pages[1] ? pages[1]->Identifiant : 0;
    const int avant = NbrePages;
    FormDDE.AjouteDonnees();
    FormDDE.donnees.clear();
    // A changed identifier on page 1 reveals a replaced document, where the page count alone might
    // not have grown.
    nouveauDocument = NbrePages >= 1 && pages[1] && pages[1]->Identifiant != premiere;
    ok = nouveauDocument || NbrePages > avant;
  }
  if (!ok && !erreurLecture.empty()) AfficheErreur(erreurLecture);
  erreurLecture.clear();
  return ok;
}

std::vector<std::string> NomsPython(const std::vector<std::string>& noms, std::vector<std::string>& commentaires) {
  std::vector<std::string> r;
  for (const std::string& nom : noms) {
    std::string n = NomPython(nom);
    const std::string base = n;
    // Three names that all become "x" give x, x_2 and x_3; the suffix is always added to the base,
    // not to the previous attempt.
    for (int k = 2; std::find(r.begin(), r.end(), n) != r.end(); ++k) n = base + "_" + std::to_string(k);
    if (n != nom) commentaires.push_back(CommentairePython(nom + " est nommée " + n + " (nom Python)"));
    r.push_back(n);
  }
  return r;
}

void AjouteColonnePython(std::vector<std::string>& lignes, const std::string& nom, const std::vector<double>& valeurs) {
  LignesListePythonSimple(lignes, nom + "List=", valeurs.data(), static_cast<int>(valeurs.size()));
  lignes.push_back(nom + "=np.array(" + nom + "List)");
}

bool EcritModulePythonImage(const std::string& nom, const std::vector<std::string>& lignes, std::string& erreur) {
  return EcritLignesPython(nom, lignes, erreur);
}

bool TtablePoints::Enregistre(const TaffichageImage& aff, double X, double Y, int& pointCourant,
                              std::string& erreur) {
  bool ok = true;
  if (pointCourant < 0) {
    ok = Ajoute(aff.VersImage(X, Y));
    if (!ok) erreur = MessageTablePleine(capacite_);
  } else {
    Remplace(pointCourant, aff.VersImageDeplace(X, Y));
  }
  // Reset even when the table was full, so the next click does not move an old point.
  pointCourant = -1;
  return ok;
}
