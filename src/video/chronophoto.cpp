/*
 * Turns positions clicked on a stroboscopic picture into scaled coordinates. The scale marks and
 * the length typed in the dialog give CalculeEchelle a length per pixel, a rounding step and an
 * origin, which Valeur then applies to each position. The grid and the transferred table are built
 * from these values and from Temps. AppliqueSaisie changes the length without recomputing the
 * scale, so CalculeEchelle must follow for it to take effect.
 */
#include "video/chronophoto.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {
const std::string section = "Chronophoto";
}

TmodeleChrono::TmodeleChrono()
    // Positions near within |dx| + |dy| < 10 picture pixels, marks within
    // |dx| + |dy| < tolerance, dragged 5 pixels inside the display, shown
    // at whole display pixels.
    : TlectureReperes({MaxPoints, NbreModesChrono, 10, true, true, 5, true, false},
                      {TmodeChrono::bsOrigine, TmodeChrono::bsEchelle1, TmodeChrono::bsEchelle2}) {}

// Each row places one mark, in the order given to the constructor, as two fractions: x, then y. On
// a 900 x 600 picture the origin falls at (180, 480) and the scale ends at (300, 150) and (300,
// 450).
void TmodeleChrono::ChargeImage(TimageRGB im, const std::string& nomFichier) {
  NouvelleImage(std::move(im), nomFichier, {{{1, 5, 4, 5}, {1, 3, 1, 4}, {1, 3, 3, 4}}});
}

TsaisieEchelleChrono TmodeleChrono::Saisie() const {
  TsaisieEchelleChrono s;
  s.EchelleEdit = FormatGeneral(Longueur, 5, 0, separateurDecimal);
  s.EditT = FormatGeneral(deltaT, 5, 0, separateurDecimal);
  s.reference = AvecT;
  s.axeBas = signeY > 0;
  return s;
}

// Only the length can be refused: the time step, the time box and the axis direction are applied
// even when the result is false.
bool TmodeleChrono::AppliqueSaisie(const TsaisieEchelleChrono& s, std::string& erreur) {
  erreur.clear();
  const double l = StrToReel(s.EchelleEdit);
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negative numbers.
  if (!(l > 0) || !std::isfinite(l))
    erreur = "La longueur de l'échelle doit être un nombre positif : la longueur précédente est gardée";
  else
    Longueur = l;
  deltaT = StrToReel(s.EditT);
  AvecT = s.reference;
  // With a step of 1, Temps(i) is simply the index of the position.
  if (!AvecT) deltaT = 1;
  signeY = s.axeBas ? 1 : -1;
  return erreur.empty();
}

// Nothing is stored until every check has passed, so a failure leaves scale, step and origin
// consistent with each other.
bool TmodeleChrono::CalculeEchelle(std::string& erreur) {
  erreur.clear();
  const TpointReel P3 = Repere(TmodeChrono::bsEchelle1), P4 = Repere(TmodeChrono::bsEchelle2);
  const double d = std::hypot(P4.x - P3.x, P4.y - P3.y);
  if (d == 0) {
    erreur = "Echelle impossible : les deux extrémités de l'échelle sont confondues (l'échelle précédente est gardée)";
    return false;
  }
  const double e = Longueur / d;
  // The step is the power of ten at or below the scale, about one pixel's worth: a length of 1
  // over 300 pixels gives 0.00333, whose logarithm -2.48 is floored to -3, hence 0.001.
  const double pas = PuissanceDixSimple(plancherEntier(std::log10(std::abs(e))));
  if (!std::isfinite(e) || e == 0 || !std::isfinite(pas) || !(pas > 0)) {
    erreur = "Echelle impossible : longueur de l'échelle incorrecte (l'échelle précédente est gardée)";
    return false;
  }
  echelle_ = e;
  arrondiXY = pas;
  // The origin used by Valeur is this whole-pixel copy: a moved mark counts only once the scale is
  // computed again, as FinDeplacement does.
  OrigineX = ArrondiPixel(Repere(TmodeChrono::bsOrigine).x);
  OrigineY = ArrondiPixel(Repere(TmodeChrono::bsOrigine).y);
  return true;
}

double TmodeleChrono::Valeur(int i, int axe) const {
  if (!points.Valide(i)) return std::nan("");
  const TpixelImage p = points.Point(i);
  // Picture rows grow downwards, so signeY = -1 makes the values grow upwards. With 1/300 per
  // pixel and the origin at (180, 480), the position (280, 180) gives 0.333 and 1.
  const double w = axe == 0 ? echelle_ * (p.x - OrigineX) : signeY * echelle_ * (p.y - OrigineY);
  return ArrondiPas(w, arrondiXY);
}

std::array<std::string, 3> TmodeleChrono::EnteteGrille() const {
  return {noms.nomT + "(" + noms.UniteT + ")", noms.NomX + "(" + noms.UniteEdit + ")",
          noms.NomY + "(" + noms.UniteEdit + ")"};
}

std::array<std::string, 3> TmodeleChrono::LigneGrille(int i) const {
  if (!points.Valide(i)) return {};
  return {FormatFixe(Temps(i), 4, 2, separateurDecimal), FormatGeneral(Valeur(i, 0), precision, 0, separateurDecimal),
          FormatGeneral(Valeur(i, 1), precision, 0, separateurDecimal)};
}

// The spread must exceed 1/32 of the side: more than 20 pixels across and 15 down for 640 x 480.
// With time, one direction is enough; without it, both are needed. sx and sy are set even on
// failure.
bool TmodeleChrono::EtendueSuffisante(bool& sx, bool& sy, std::string& erreur) const {
  int minX, maxX, minY, maxY;
  points.Etendue(image.largeur, image.hauteur, minX, maxX, minY, maxY);
  sx = (maxX - minX) > image.largeur / 32;
  sy = (maxY - minY) > image.hauteur / 32;
  if (int(sx) + int(sy) + int(AvecT) >= 2) return true;
  erreur = "Mesures sur zone trop étroite !";
  return false;
}

// Expects sx and sy from a successful EtendueSuffisante: the graphs against time below are then
// asked for only when the time column exists.
std::vector<std::string> TmodeleChrono::LignesTransfert(bool documentVide, bool sx, bool sy) const {
  const std::string t = AvecT ? "\t" : "";
  std::vector<std::string> l = {"Chronophotographie", "",
                                (AvecT ? noms.nomT + t : "") + noms.NomX + "\t" + noms.NomY + "\t",
                                (AvecT ? noms.UniteT + t : "") + noms.UniteEdit + "\t" + noms.UniteEdit + "\t"};
  for (int i = 0; i < NbrePoints(); ++i)
    l.push_back((AvecT ? FloatToStrPoint(Temps(i)) + "\t" : "") + ValeurX(i) + "\t" + ValeurY(i) + "\t");
  // The graph settings go only into an empty document: Y against X when both directions are wide
  // enough, otherwise the wide one against time.
  if (documentVide) {
    if (sx && sy)
      l.insert(l.end(), {"&1 NOMX", noms.NomX, "&1 NOMY", noms.NomY, "&1 ORTHO", "1"});
    else if (sx)
      l.insert(l.end(), {"&1 NOMX", noms.nomT, "&1 NOMY", noms.NomX});
    else
      l.insert(l.end(), {"&1 NOMX", noms.nomT, "&1 NOMY", noms.NomY});
    l.insert(l.end(), {"&1 FICHIER", NomFichier});
  }
  return l;
}

std::vector<std::string> TmodeleChrono::LignesPython() const { return ModulePython(2, noms.NomX, noms.NomY, {}); }

void TmodeleChrono::LitReglages(const TiniMemoire& ini) {
  Filtre = static_cast<int>(ini.ReadIntegerBorne(section, "Filtre", 0, 0, 16));
  LitCouleurs(ini, section);
  noms.UniteEdit = ini.ReadString(section, "UniteX", "m");
  // The direction is stored as a boolean and becomes 1 or -1 here; without the key, Y points
  // upwards.
  signeY = ini.ReadBool(section, "SigneY", false) ? 1 : -1;
}

void TmodeleChrono::EcritReglages(TiniMemoire& ini) const {
  ini.WriteInteger(section, "Filtre", Filtre);
  ini.WriteCouleur(section, "Couleur1", Couleur[1]);
  ini.WriteString(section, "UniteX", noms.UniteEdit);
  ini.WriteBool(section, "SigneY", signeY > 0);
}
