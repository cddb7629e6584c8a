/*
 * Turns points picked on the picture of a graph into values. Texts typed for the scale pass
 * through EchelleDepuisSaisie into echelle; CalculeEchelle combines echelle with the three marks
 * into pente, zero and arrondi, which ValeurPosition and Valeur then apply to a point. Automatic
 * tracking goes from DebutSuivi through the release handled in RelachePropre to ChoixCible, which
 * runs a Cartesian or polar follower inside the rectangle of CalculeRectangle. That rectangle and
 * the slopes are stored results, so both have to be recomputed after the marks move, as
 * FinDeplacement does.
 */
#include "video/lecturecourbe.h"

#include <algorithm>
#include <cmath>

#include "exports/exportpython.h"
#include "numeric/caracteres.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {

constexpr double degresParRadian = 57.29577951308232;

std::string texteSaisie(double v) { return FormatGeneral(v, 5, 0, separateurDecimal); }

// The pair rule of one axis: an empty origin reads 0; anything else that
// is not a number, an end <= 0 on a logarithmic axis or equal ends cannot
// make a scale (the French reason in erreur).
bool regleCouple(const std::string& extremite, const std::string& origine, bool logarithmique, double& maxi,
                 double& mini, const char* axe, std::string& erreur) {
  const std::string ici = std::string(" de l'axe ") + axe;
  maxi = StrToReel(extremite);
  mini = LigneBlanche(origine) ? 0 : StrToReel(origine);
  // The finiteness tests come first because comparisons with NaN are false: a NaN would slip
  // through the <= 0 and equality tests and be accepted as an end of the axis.
  if (!std::isfinite(maxi)) erreur = "Extrémité" + ici + " : nombre attendu";
  else if (!std::isfinite(mini)) erreur = "Origine" + ici + " : nombre attendu";
  else if (logarithmique && (maxi <= 0 || mini <= 0))
    erreur = "Echelle logarithmique" + ici + " : valeurs strictement positives attendues";
  else if (maxi == mini) erreur = "Origine et extrémité" + ici + " égales : échelle impossible";
  else return true;
  return false;
}

// The rounding step of a slope: the largest power of ten not above it.
double pasPente(double pente) { return PuissanceDixSimple(plancherEntier(std::log10(std::abs(pente)))); }

bool pasValide(double pas) { return std::isfinite(pas) && pas > 0; }

}  // namespace

TsaisieEchelleCourbe SaisieDepuisEchelle(const TechelleCourbe& e) {
  TsaisieEchelleCourbe s;
  s.EditX = texteSaisie(e.Maxi[0]);
  s.EditY = texteSaisie(e.Maxi[1]);
  s.EditX0 = texteSaisie(e.Mini[0]);
  s.EditY0 = texteSaisie(e.Mini[1]);
  s.logx = e.echelleLog[0];
  s.logy = e.echelleLog[1];
  s.polaire = e.polaire;
  s.ortho = e.orthonorme;
  s.modifPoint = e.modifierPointCourant;
  return s;
}

bool EchelleDepuisSaisie(const TsaisieEchelleCourbe& s, TechelleCourbe& echelle, std::string& erreur) {
  // Changes go to a copy, since the vertical pair can still be refused after the horizontal one
  // has been accepted.
  TechelleCourbe e = echelle;
  // The log flags are settled before the pairs are checked, because regleCouple applies its
  // strictly positive rule according to them.
  e.echelleLog[0] = s.logx && !s.polaire;
  e.echelleLog[1] = s.logy && !s.polaire;
  e.polaire = s.polaire;
  e.orthonorme = s.ortho;
  e.modifierPointCourant = s.modifPoint;
  // In polar mode the horizontal pair is hidden: what it holds is kept
  // when it makes a pair, and not asked for.
  std::string sansObjet;
  // Read into locals, not straight into e: in polar mode a hidden pair that makes no scale must
  // leave the former Maxi[0] and Mini[0] in place.
  double maxi = 0, mini = 0;
  if (regleCouple(s.EditX, s.EditX0, e.echelleLog[0], maxi, mini, "horizontal", s.polaire ? sansObjet : erreur)) {
    e.Maxi[0] = maxi;
    e.Mini[0] = mini;
  } else if (!s.polaire) {
    return false;
  }
  if (!regleCouple(s.EditY, s.EditY0, e.echelleLog[1], e.Maxi[1], e.Mini[1], "vertical", erreur)) return false;
  echelle = e;
  return true;
}

// A near-equal candidate replaces the kept one when it lies closer to p, and bestD then follows
// it, even upwards. With premier 10, distances 60, 30, 28, 31 and p 13: 10 is too far in colour,
// 11 is taken at 30, 12 replaces it (2 apart, nearer p), then 13 replaces 12 (3 apart, on p).
// Since 0 stands for no result, callers accept only results above 0.
int MeilleurCandidat(int premier, const std::vector<int>& distances, int p) {
  int best = 0;
  int bestD = 50;
  for (std::size_t k = 0; k < distances.size(); ++k) {
    const int c = premier + static_cast<int>(k);
    const int D = distances[k];
    if (best > 0 && std::abs(D - bestD) < 4) {
      if (std::abs(c - p) < std::abs(best - p)) {
        best = c;
        bestD = D;
      }
    } else if (D < bestD) {
      best = c;
      bestD = D;
    }
  }
  return best;
}

TlectureCourbe::TlectureCourbe()
    // Points near closer than 8 picture pixels, marks closer than magnet,
    // dragged up to the display's left and top edges; a release first
    // moves the current mark (the target click of tracking is one).
    : TlectureReperes({MaxPoints, NbreModesCourbe, 8, false, false, 0, false, true},
                      {TmodeCourbe::bsOrigine, TmodeCourbe::bsEchelleX, TmodeCourbe::bsEchelleY}) {}

void TlectureCourbe::ChargeImage(TimageRGB im, const std::string& nomFichier) {
  NouvelleImage(std::move(im), nomFichier, {{{1, 5, 4, 5}, {4, 5, 4, 5}, {1, 5, 1, 5}}});
  // The rectangle is derived from the marks, so it is computed after NouvelleImage has put them in
  // place.
  CalculeRectangle();
}

void TlectureCourbe::PrepareAffichage(int largeurBoite, int hauteurBoite) {
  // ContraintReperes derives one axis end from the other when the axes are orthonormal, so that
  // end may fall beyond the picture. Clamping it would make the two axes unequal; its free
  // coordinate is therefore exempted.
  const std::size_t EX = indice(TmodeCourbe::bsEchelleX), EY = indice(TmodeCourbe::bsEchelleY);
  if (!CalculeAffichage(largeurBoite, hauteurBoite, echelle.orthonorme ? EX : aucun, echelle.orthonorme ? EY : aucun))
    return;
  CalculeRectangle();
}

void TlectureCourbe::CalculeRectangle() {
  const TpointReel O = Repere(TmodeCourbe::bsOrigine);
  Xmax = ArrondiPixel(Repere(TmodeCourbe::bsEchelleX).x);
  Ymax = ArrondiPixel(Repere(TmodeCourbe::bsEchelleY).y);
  if (echelle.polaire) {
    // In polar mode O is the centre, so the far side mirrors the axis end: with O.x 100 and EX.x
    // 160 the rectangle spans 40 to 160.
    Xmin = ArrondiPixel(2 * O.x) - Xmax;
    Ymin = ArrondiPixel(2 * O.y) - Ymax;
  } else {
    Xmin = ArrondiPixel(O.x);
    Ymin = ArrondiPixel(O.y);
  }
  // Picture rows grow downwards, so an EY above O gives Ymax < Ymin at this point. The tracking
  // loops and the bounds test of ChoixCible need ordered limits.
  if (Xmin > Xmax) std::swap(Xmin, Xmax);
  if (Ymin > Ymax) std::swap(Ymin, Ymax);
}

bool TlectureCourbe::CalculeEchelle(std::string& erreur) {
  erreur.clear();
  const TpointReel O = Repere(TmodeCourbe::bsOrigine);
  const double dx = Repere(TmodeCourbe::bsEchelleX).x - O.x;
  const double dy = Repere(TmodeCourbe::bsEchelleY).y - O.y;
  const TechelleCourbe& e = echelle;
  // Linear orthonormal axes take the vertical slope from the horizontal one, so dy is not read and
  // may be 0 for them alone.
  const bool dyUtile = e.echelleLog[1] || e.polaire || !e.orthonorme;
  if (dx == 0) {
    erreur = "Echelle impossible : la fin de l'axe horizontal est sur l'origine (l'échelle précédente est gardée)";
    return false;
  }
  if (dyUtile && dy == 0) {
    erreur = "Echelle impossible : la fin de l'axe vertical est sur l'origine (l'échelle précédente est gardée)";
    return false;
  }
  std::array<double, 2> p{}, a{};
  if (e.echelleLog[0]) {
    // On a logarithmic axis the slope counts decades per pixel: ends 1 and 1000 over 300 pixels
    // give 0.01. The rounding step is one decade below the smaller end's own decade, here 0.1.
    p[0] = std::log10(e.Maxi[0] / e.Mini[0]) / dx;
    const double m = e.Maxi[0] > e.Mini[0] ? e.Mini[0] : e.Maxi[0];
    a[0] = PuissanceDixSimple(plancherEntier(std::log10(m)) - 1);
  } else {
    // On a linear axis the slope is the value of one pixel, which also bounds the useful
    // precision: 0 to 10 over 400 pixels gives 0.025, hence a step of 0.01.
    p[0] = (e.Maxi[0] - e.Mini[0]) / dx;
    a[0] = pasPente(p[0]);
  }
  if (e.echelleLog[1]) {
    p[1] = std::log10(e.Maxi[1] / e.Mini[1]) / dy;
    const double m = e.Maxi[1] > e.Mini[1] ? e.Mini[1] : e.Maxi[1];
    a[1] = PuissanceDixSimple(plancherEntier(std::log10(m)) - 1);
  } else {
    if (e.polaire) {
      // Replaces the horizontal slope computed above: atan2 and the radius need u and v in the
      // same unit, so both axis ends stand for the radius Maxi[1]. This branch needs echelleLog[1]
      // false, which EchelleDepuisSaisie and LitReglages see to in polar mode.
      p[0] = e.Maxi[1] / dx;
      p[1] = e.Maxi[1] / dy;
    } else if (e.orthonorme) {
      // Same length per pixel as the horizontal axis, negative because rows grow downwards while
      // values grow upwards.
      p[1] = -p[0];
    } else {
      p[1] = (e.Maxi[1] - e.Mini[1]) / dy;
    }
    a[1] = pasPente(p[1]);
  }
  for (int k = 0; k < 2; ++k)
    if (!std::isfinite(p[static_cast<std::size_t>(k)]) || p[static_cast<std::size_t>(k)] == 0 ||
        !pasValide(a[static_cast<std::size_t>(k)])) {
      erreur = "Echelle impossible : valeurs des axes incorrectes (l'échelle précédente est gardée)";
      return false;
    }
  // Nothing is stored before this point, so a refusal above leaves slopes, steps and zero from the
  // same earlier computation.
  pente = p;
  arrondi = a;
  zero = {O.x, O.y};
  return true;
}

// Offsets are taken from zero, the origin at the last successful CalculeEchelle, not from the
// mark's present place. On a log axis with Mini 1 and slope 0.01, 150 pixels right of the origin
// read 10^1.5, about 31.6. In polar mode, with 0.02 a pixel to the right and upwards, a point 50
// right and 50 above gives u = v = 1: angle 45 degrees, radius 1.414. Angles run from -180 to 180.
double TlectureCourbe::ValeurPosition(double x, double y, int axe) const {
  const double u = pente[0] * (x - zero[0]);
  const double v = pente[1] * (y - zero[1]);
  const TechelleCourbe& e = echelle;
  if (axe == 0) {
    if (e.echelleLog[0]) return e.Mini[0] * std::pow(10.0, u);
    if (e.polaire) return std::atan2(v, u) * degresParRadian;
    return e.Mini[0] + u;
  }
  if (e.echelleLog[1]) return e.Mini[1] * std::pow(10.0, v);
  if (e.polaire) return std::sqrt(u * u + v * v);
  return e.Mini[1] + v;
}

double TlectureCourbe::ValeurBrute(int i, int axe) const {
  if (!points.Valide(i)) return std::nan("");
  const TpixelImage p = points.Point(i);
  return ValeurPosition(p.x, p.y, axe);
}

double TlectureCourbe::Valeur(int i, int axe) const {
  return ArrondiPas(ValeurBrute(i, axe), arrondi[axe == 0 ? 0 : 1]);
}

std::string TlectureCourbe::TexteValeur(int i, int axe) const {
  return points.Valide(i) ? FormatGeneral(Valeur(i, axe), precision, 0, separateurDecimal) : "";
}

// Works on the display marks; the dragged mark keeps its place and the others give way.
// Uprightness is restored first, because the equal-length step below starts from the corrected O.
// With O at (100, 300) and EX dragged to (250, 300), EY goes to (100, 150).
void TlectureCourbe::ContraintReperes() {
  TpointReel& O = erep(TmodeCourbe::bsOrigine);
  TpointReel& EX = erep(TmodeCourbe::bsEchelleX);
  TpointReel& EY = erep(TmodeCourbe::bsEchelleY);
  switch (BorneSelect) {
    case TmodeCourbe::bsOrigine:
      EX.y = O.y;
      EY.x = O.x;
      break;
    case TmodeCourbe::bsEchelleY: O.x = EY.x; break;
    case TmodeCourbe::bsEchelleX: O.y = EX.y; break;
    default: break;
  }
  if (echelle.orthonorme || echelle.polaire) {
    if (BorneSelect == TmodeCourbe::bsOrigine || BorneSelect == TmodeCourbe::bsEchelleX)
      EY = {O.x, O.y - (EX.x - O.x)};
    else if (BorneSelect == TmodeCourbe::bsEchelleY)
      EX = {O.x + (O.y - EY.y), O.y};
  }
}

bool TlectureCourbe::AttendClic() const {
  return BorneSelect == TmodeCourbe::bsChronoInit || BorneSelect == TmodeCourbe::bsSuppr ||
         BorneSelect == TmodeCourbe::bsChrono;
}

std::optional<TlectureImage::Trelache> TlectureCourbe::RelachePropre(std::string& erreur) {
  if (BorneSelect == TmodeCourbe::bsChronoInit) {
    const TpointReel t = Repere(TmodeCourbe::bsChronoInit);
    // When the target is refused, BorneSelect is still bsChronoInit, so the next click can choose
    // another one.
    return ChoixCible({ArrondiPixel(t.x), ArrondiPixel(t.y)}, &erreur) ? Trelache::suivi : Trelache::attenteCible;
  }
  if (BorneSelect == TmodeCourbe::bsChrono) return Trelache::rien;
  return std::nullopt;
}

void TlectureCourbe::FinDeplacement(std::string& erreur) {
  // Done before the scale and whatever its outcome: the search rectangle depends on the marks
  // alone. A refused scale is reported through erreur.
  CalculeRectangle();
  CalculeEchelle(erreur);
}

void TlectureCourbe::DebutSuivi() {
  // The followers append to the table without clearing it, so old points have to go here. A
  // refused target therefore leaves the table empty.
  points.Vide();
  BorneSelect = TmodeCourbe::bsChronoInit;
}

// Sum of the three channel differences, 0 to 765: a target of (200, 30, 30) and a pixel of (190,
// 40, 25) are 25 apart, under the limit of 50 used for a match. The bounds test is needed because
// the followers may probe outside the picture.
int TlectureCourbe::Distance(int x, int y) const {
  int r = 255, g = 255, b = 255;
  if (image.dedans(x, y)) {
    const std::uint8_t* px = image.pixel(x, y);
    r = px[0];
    g = px[1];
    b = px[2];
  }
  return std::abs(BlueCible - b) + std::abs(GreenCible - g) + std::abs(RedCible - r);
}

bool TlectureCourbe::ChoixCible(TpixelImage t, std::string* erreur) {
  if (t.x < Xmin || t.x > Xmax || t.y < Ymin || t.y > Ymax || !image.dedans(t.x, t.y)) return false;
  const std::uint8_t* px = image.pixel(t.x, t.y);
  // CouleurDuFond measures against the stored target, so the new colour has to be installed before
  // the test and the former one kept for a refusal.
  const int r = RedCible, g = GreenCible, b = BlueCible;
  RedCible = px[0];
  GreenCible = px[1];
  BlueCible = px[2];
  if (CouleurDuFond()) {
    // Every column would give a point: a line along the previous one.
    RedCible = r;
    GreenCible = g;
    BlueCible = b;
    if (erreur) *erreur = messageCibleFond;
    return false;
  }
  BorneSelect = TmodeCourbe::bsChrono;
  if (echelle.polaire)
    SuitCourbePolaire();
  else
    SuitCourbe();
  BorneSelect = TmodeCourbe::bsNone;
  return true;
}

bool TlectureCourbe::CouleurDuFond() const {
  // The columns the follower reads; a curve crosses each in a few pixels.
  const int s = std::max((Xmax - Xmin) / 64, 2);
  std::size_t proches = 0, total = 0;
  for (int x = Xmin + 2; x <= Xmax; x += s)
    for (int y = Ymin; y <= Ymax; ++y) {
      ++total;
      if (Distance(x, y) < 50) ++proches;
    }
  // A strict majority, compared without division. A rectangle too narrow to hold a column gives
  // total 0 and does not count as background.
  return total > 0 && 2 * proches > total;
}

void TlectureCourbe::SuitCourbe() {
  // Same step and same first column as in CouleurDuFond; change them together, or its test will
  // judge other columns than those read here. A width of 640 gives a step of 10, and narrow
  // rectangles fall back to 2.
  const int s = std::max((Xmax - Xmin) / 64, 2);
  int p = 0;
  std::vector<int> d;
  for (int x = Xmin + 2; x <= Xmax; x += s) {
    d.clear();
    for (int y = Ymin; y <= Ymax; ++y) d.push_back(Distance(x, y));
    const int best = MeilleurCandidat(Ymin, d, p);
    // A column without a match is skipped and p keeps the last row found, which carries the
    // tracking across gaps. Before the first match p is 0, so near-equal candidates favour the
    // top.
    if (best > 0) {
      if (!points.Ajoute({x, best})) return;
      p = best;
    }
  }
}

void TlectureCourbe::SuitCourbePolaire() {
  const TpointReel O = Repere(TmodeCourbe::bsOrigine);
  // The search radius is the horizontal distance from O to EX. An EX left of O makes it negative:
  // no radius is probed and no point added.
  const int n = ArrondiPixel(Repere(TmodeCourbe::bsEchelleX).x - O.x);
  int p = 0;
  std::vector<int> d;
  for (double theta = PI / 64 - PI; theta < PI; theta += PI / 64) {
    // The sine is negated because rows grow downwards: positive angles then point up, as in
    // ValeurPosition. With O at (200, 200), a match at radius 50 and angle PI/2 gives the point
    // (200, 150).
    const double c = std::cos(theta), s = std::sin(-theta);
    d.clear();
    for (int rho = 0; rho <= n; ++rho) d.push_back(Distance(ArrondiPixel(rho * c + O.x), ArrondiPixel(rho * s + O.y)));
    const int best = MeilleurCandidat(0, d, p);
    if (best > 0) {
      if (!points.Ajoute({ArrondiPixel(best * c + O.x), ArrondiPixel(best * s + O.y)})) return;
      p = best;
    }
  }
}

std::vector<std::string> TlectureCourbe::LignesTransfert(const std::string& programme, bool documentVide) const {
  // The second line is left empty, not omitted, when the document already has content, so the
  // following lines keep their positions.
  std::vector<std::string> l = {programme, documentVide ? "Lecture de courbes" : "", "Lecture de courbes",
                                "index\t" + noms.NomX + "\t" + noms.NomY, "\t" + noms.UniteX + "\t" + noms.UniteY,
                                "index\t" + noms.signifx + "\t" + noms.signify};
  for (int i = 0; i < NbrePoints(); ++i) l.push_back(std::to_string(i + 1) + "\t" + ValeurX(i) + "\t" + ValeurY(i));
  if (documentVide) {
    // Options go in pairs, a tag line and then its value, and must not be separated.
    l.insert(l.end(), {"&1 NOMX", noms.NomX});
    if (echelle.echelleLog[0]) l.insert(l.end(), {"&1 LOGX", "1"});
    if (echelle.polaire) l.insert(l.end(), {"&1 POLAIRE", "1"});
    l.insert(l.end(), {"&1 NOMY", noms.NomY});
    if (echelle.echelleLog[1]) l.insert(l.end(), {"&1 LOGY", "1"});
    l.insert(l.end(), {"&1 FICHIER", NomFichier});
  }
  return l;
}

std::vector<std::string> TlectureCourbe::LignesPython() const {
  return ModulePython(1, noms.NomX, noms.NomY,
                      {CommentairePython("Unité de " + noms.NomX + "=" + noms.UniteX),
                       CommentairePython("Unité de " + noms.NomY + "=" + noms.UniteY)});
}

namespace {
const std::string sectionCourbes = "CourbesBMP";
}

// Leaves the slopes untouched: CalculeEchelle has to run afterwards for the values to follow these
// settings.
void TlectureCourbe::LitReglages(const TiniMemoire& ini) {
  const std::string& s = sectionCourbes;
  echelle.polaire = ini.ReadBool(s, "Polaire", false);
  echelle.orthonorme = ini.ReadBool(s, "Ortho", false);
  // The log flags are not among the settings written by EcritReglages, so they restart as linear.
  echelle.echelleLog = {false, false};
  LitCouleurs(ini, s);
  noms.UniteX = ini.ReadString(s, "UniteX", "m");
  noms.UniteY = ini.ReadString(s, "UniteY", "m");
  noms.NomX = ini.ReadString(s, "NomX", "x");
  noms.NomY = ini.ReadString(s, "NomY", "y");
  noms.signifx = ini.ReadString(s, "SignifX", "");
  noms.signify = ini.ReadString(s, "SignifY", "");
  echelle.Maxi = {LitFloatIni(ini, s, "MaxiX", 1), LitFloatIni(ini, s, "MaxiY", 1)};
  echelle.Mini = {LitFloatIni(ini, s, "MiniX", 0), LitFloatIni(ini, s, "MiniY", 0)};
  // Values that a hand-edited file made unusable go back to the defaults.
  for (std::size_t a = 0; a < 2; ++a) {
    if (!std::isfinite(echelle.Maxi[a])) echelle.Maxi[a] = 1;
    if (!std::isfinite(echelle.Mini[a])) echelle.Mini[a] = 0;
    // Tested after both repairs, since a repair can itself make the ends equal: an unusable Maxi
    // becomes 1, and with Mini at 1 it then moves to 2.
    if (echelle.Maxi[a] == echelle.Mini[a]) echelle.Maxi[a] = echelle.Mini[a] + 1;
  }
  echelle.modifierPointCourant = ini.ReadBool(s, "ModifPoint", true);
}

// The keys must match those of LitReglages, and for the two colours those of LitCouleurs.
void TlectureCourbe::EcritReglages(TiniMemoire& ini) const {
  const std::string& s = sectionCourbes;
  ini.WriteBool(s, "Polaire", echelle.polaire);
  ini.WriteBool(s, "Ortho", echelle.orthonorme);
  ini.WriteCouleur(s, "Couleur0", Couleur[0]);
  ini.WriteCouleur(s, "Couleur1", Couleur[1]);
  ini.WriteString(s, "UniteX", noms.UniteX);
  ini.WriteString(s, "UniteY", noms.UniteY);
  ini.WriteString(s, "NomX", noms.NomX);
  ini.WriteString(s, "NomY", noms.NomY);
  ini.WriteString(s, "SignifX", noms.signifx);
  ini.WriteString(s, "SignifY", noms.signify);
  ini.WriteFloat(s, "MaxiX", echelle.Maxi[0]);
  ini.WriteFloat(s, "MaxiY", echelle.Maxi[1]);
  ini.WriteFloat(s, "MiniX", echelle.Mini[0]);
  ini.WriteFloat(s, "MiniY", echelle.Mini[1]);
  ini.WriteBool(s, "ModifPoint", echelle.modifierPointCourant);
}
