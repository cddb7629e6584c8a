/*
 * Runs a pointing session on a video: scale and axis handles, mouse modes, measured points, and
 * the table and button states the window shows. Mouse events go through appui, deplace and
 * relache, whose answers tell the window what to redraw; BorneSelect holds the mode that decides
 * what each event does. Positions are stored in pixels in the measure store, which hands back the
 * texts for the table. Session settings reach that store through ecritReglages, so it has to run
 * after a change and before those texts are read. MajBoutons then derives the buttons from the
 * session's state.
 */
#include "video/pointage.h"

#include <algorithm>
#include <cmath>

#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/reels.h"

namespace {


// HintBorne and cellule return references, so their empty answer needs an object that outlives the
// call.
const std::string vide;

double distance(TpointImage a, TpointImage b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Difference of two directions brought into -π..π.
double ecartAngle(double a, double b) { return std::remainder(a - b, 2 * PI); }

std::string entierTexte(int n) { return hooks_detail::enTexte(n); }

}  // namespace

const std::string messagePointageEchelleIncorrecte = "Echelle incorrecte";
const std::string messagePointageEchelleNulle =
    "Les deux extrémités de l'échelle sont confondues : l'échelle précédente est conservée";
const std::string messageTropDImages =
    "Nombre maximum d'images mesurées atteint (1025) : les mesures s'arrêtent";

// The texts are in the order of the TstyleDrag values, so a mode added to the enumeration needs
// its text at the same rank. A value outside the range gives an empty text.
const std::string& HintBorne(TstyleDrag mode) {
  static const std::array<std::string, nombreStylesDrag> hints = {
      "Clic droit pour choix du curseur",
      "",
      "Déplacer l'origine",
      "Déplacer le début de l'échelle",
      "Déplacer la fin de l'échelle",
      "Cible|Cliquer sur la cible à suivre",
      "",
      "Cliquer-glisser pour modifier l'orientation de l'axe \"horizontal\"",
      "Cliquer-glisser pour modifier l'orientation de l'axe \"vertical\"",
      "",
      ""};
  return mode >= 0 && mode < nombreStylesDrag ? hints[mode] : vide;
}

// ---- Table -------------------------------------------------------------------------------

const std::string& TgrilleMesures::cellule(int c, int l) const {
  if (l < 0 || l >= lignes() || c < 0 || c >= static_cast<int>(cellules[static_cast<std::size_t>(l)].size()))
    return vide;
  return cellules[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
}

// Writing below the last row adds the rows needed, but a column beyond colonnes is ignored: the
// width is changed by EnTetes alone.
void TgrilleMesures::fixe(int c, int l, const std::string& texte) {
  if (c < 0 || c >= colonnes || l < 0) return;
  if (l >= lignes()) fixeLignes(l + 1);
  cellules[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] = texte;
}

void TgrilleMesures::videLigne(int l) {
  if (l < 0 || l >= lignes()) return;
  for (auto& s : cellules[static_cast<std::size_t>(l)]) s.clear();
}

// At least one row is kept, since EnTetes writes the headings into row 0 without a test. Each row
// is brought to the present value of colonnes, so this must be called again whenever colonnes
// changes.
void TgrilleMesures::fixeLignes(int n) {
  cellules.resize(static_cast<std::size_t>(std::max(n, 1)));
  for (auto& ligne : cellules) ligne.resize(static_cast<std::size_t>(colonnes));
}

// Light colours are replaced by a darker neighbour for the table's text, for example clAqua by
// clBlue; a colour not listed becomes black.
TCouleur CouleurLisible(TCouleur c) {
  switch (c) {
    case clMaroon: case clRed: case clGreen: case clOlive: case clNavy: case clPurple:
    case clTeal: case clGray: case clBlue: case clFuchsia:
      return c;
    case clLime: case clMoneyGreen:
      return clGreen;
    case clMedGray:
      return clGray;
    case clSkyBlue: case clAqua:
      return clBlue;
    default:
      return clBlack;
  }
}

// ---- Session -----------------------------------------------------------------------------

const std::array<const char*, 4> TsessionPointage::texteItemsAxes = {
    "Axe vers le haut et la droite", "Axe vers le bas et la droite",
    "Axe vers le haut et la gauche", "Axe vers le bas et la gauche"};
const std::array<int, 4> TsessionPointage::imageItemsAxes = {16, 17, 19, 18};

TsessionPointage::TsessionPointage() : TsessionPointage(nullptr) {}

TsessionPointage::TsessionPointage(TmesuresVideo* mesures) {
  utiliseMesures(mesures);
  grille.fixeLignes(2);
  EnTetes();
  MajBoutons();
}

// A store passed in stays the caller's and must outlive its use here. With null the session makes
// and owns one, so mesures_ is set in both cases.
void TsessionPointage::utiliseMesures(TmesuresVideo* m) {
  if (m) {
    mesures_ = m;
    propre_.reset();
  } else {
    propre_ = std::make_unique<TmesuresSimples>();
    mesures_ = propre_.get();
  }
}

// Puts the session back to a fresh clip, with no measures and the whole clip selected. The signs
// and sizes are settled before placeReperes, which uses them. An unusable frame duration becomes
// 0.04 s so that later divisions by it hold.
void TsessionPointage::ouvre(int largeur, int hauteur, int nombreImages, double dureeImage) {
  ouverte_ = largeur > 0 && hauteur > 0;
  largeur_ = std::max(largeur, 0);
  hauteur_ = std::max(hauteur, 0);
  piste = {};
  piste.max = std::max(nombreImages - 1, 0);
  piste.selFin = piste.max;
  piste.dureeImage = dureeImage > 0 ? dureeImage : 0.04;
  // The grab radius is a hundredth of the width, at least 3 pixels: 19 for a width of 1920.
  tailleRepere = std::max(largeur_ / 100, 3);
  angleX_ = 0;
  itemAxes_ = signeY_ < 0 ? 0 : 1;
  razAxesActif = false;
  placeReperes();
  // The scale bar back at its default place measures the default length:
  // the last clip's length is not this one's.
  LongueurEchelle = 1;
  echelleTexte = "1";
  const double d = distance(PointRepere[bsEchelle1], PointRepere[bsEchelle2]);
  // A picture 640 wide has its scale ends at 160 and 480, so a length of 1 over 320 pixels gives
  // 0.003125 per pixel. An empty picture has d = 0 and takes 1.
  echelle_ = d > 0 ? LongueurEchelle / d : 1;
  Nmes = 0;
  aTransferer_ = false;
  PointCourant = origineMobile_ ? 0 : 1;
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  EnTetes();
  grille.fixeLignes(2);
  for (int l = 1; l < grille.lignes(); ++l) grille.videLigne(l);
  MajBoutons();
}

// Nmes and the table are left as they were; ouvre is what clears them.
void TsessionPointage::ferme() {
  ouverte_ = false;
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  MajBoutons();
}

// Picture ordinates grow downwards, so signeY_ = -1 puts the Y handle above the origin. The X
// handle is laid horizontally, which matches the zero angle ouvre has just set.
void TsessionPointage::placeReperes() {
  const double l = largeur_, h = hauteur_;
  const TpointImage o{l / 2, h / 2};
  PointRepere[bsOrigine] = o;
  PointRepere[bsEchelle1] = {l / 4, 3 * h / 4};
  PointRepere[bsEchelle2] = {3 * l / 4, 3 * h / 4};
  PointRepere[bsAxeX] = {o.x + h / 4, o.y};
  PointRepere[bsAxeY] = {o.x, o.y + signeY_ * h / 4};
}

bool TsessionPointage::SuivantBtnClick() {
  if (!ouverte_ || piste.position >= piste.selFin) return false;
  // Measures, by hand or tracked ("Mesures auto"), take one frame out of
  // the window's "1/N"; a chronophotograph one out of its own N.
  int pas = 1;
  if (BorneSelect == bsMesure) pas = NimagesSE;
  else if (BorneSelect == bsChrono) pas = chronoEnfonce ? nchrono : NimagesSE;
  // The last step is cut short at the selection's end: from 8 with a step of 5 and an end at 10,
  // the position becomes 10. False means that nothing moved, which AjoutePoint takes as the end of
  // pointing.
  piste.position = std::min(piste.position + std::max(pas, 1), piste.selFin);
  return true;
}

bool TsessionPointage::PrecedentBtnClick() {
  if (!ouverte_ || piste.position <= 0) return false;
  --piste.position;
  return true;
}

void TsessionPointage::NbreSEChange(int n) {
  // The chosen colour's point is brought back into range with the count, since it indexes Couleur.
  // The table keeps its old width until EnTetes runs.
  nbreSE_ = std::clamp(n, 1, MaxPointsImage);
  couleurPointsSE = std::clamp(couleurPointsSE, 1, nbreSE_);
}

void TsessionPointage::CouleurPointsCBChange(TCouleur c) {
  Couleur[static_cast<std::size_t>(std::clamp(couleurPointsSE, 1, nbreSE_))] = c;
  RemplitGrille();
}

TCouleur TsessionPointage::couleurPointsSEChange(int point) {
  couleurPointsSE = std::clamp(point, 1, nbreSE_);
  return couleurPointChoisi();
}

TCouleur TsessionPointage::couleurPointChoisi() const {
  return Couleur[static_cast<std::size_t>(std::clamp(couleurPointsSE, 1, nbreSE_))];
}

void TsessionPointage::OrigineMobileCBClick(bool coche) {
  origineMobile_ = coche;
  ecritReglages();
  MajBoutons();
}

void TsessionPointage::altitudeCBClick(bool coche) {
  const double nouveau = coche ? -1 : 1;
  // Without this return, a repeated click would mirror the Y handle although the sign had not
  // changed.
  if (nouveau == signeY_) return;
  signeY_ = nouveau;
  ecritReglages();
  RemplitGrille();
  const TpointImage o = PointRepere[bsOrigine];
  TpointImage& y = PointRepere[bsAxeY];
  // The Y handle is reflected through the origin: with the origin at (320, 240), a handle at (320,
  // 120) goes to (320, 360).
  y = {2 * o.x - y.x, 2 * o.y - y.y};
}

// ---- Scale and axes ----------------------------------------------------------------------

bool TsessionPointage::CalculeEchelle() {
  if (!ouverte_) return false;
  mesures_->fixeOrigineFixe(PointRepere[bsOrigine]);
  bool bon = true;
  const double l = StrToReel(echelleTexte);
  if (std::isfinite(l) && l != 0) {
    LongueurEchelle = l;
  } else {
    // A length of 0 would give a scale of 0 and no rounding step either.
    AfficheErreur(messagePointageEchelleIncorrecte);
    // The field goes back to the last good length and the work continues, so the scale still
    // follows the handles even though the method returns false.
    echelleTexte = FormatValeur(LongueurEchelle);
    bon = false;
  }
  if (!echelleDesPoignees()) {
    AfficheErreur(messagePointageEchelleNulle);
    bon = false;
  }
  ecritReglages();
  return bon;
}

// The scale is the real length over the pixels between the two handles: 2 over 400 pixels gives
// 0.005. Handles at the same point, or a NaN distance, leave the former scale untouched.
bool TsessionPointage::echelleDesPoignees() {
  const float d = static_cast<float>(distance(PointRepere[bsEchelle1], PointRepere[bsEchelle2]));
  if (!(d > 0)) return false;
  echelle_ = LongueurEchelle / static_cast<double>(d);
  return true;
}

namespace {
// This order is also the order of TreperesVideo's points: reperes and appliqueReperes both walk
// it, and reperesDansLImage relies on the origin and the scale ends being the first three.
constexpr TstyleDrag poigneesReperes[] = {bsOrigine, bsEchelle1, bsEchelle2, bsAxeX, bsAxeY};
}  // namespace

TreperesVideo TsessionPointage::reperes() const {
  TreperesVideo r;
  r.defini = ouverte_;
  r.longueur = LongueurEchelle;
  r.texte = echelleTexte;
  for (std::size_t k = 0; k < r.points.size(); ++k) {
    const TpointImage& p = PointRepere[poigneesReperes[k]];
    r.points[k] = {p.x, p.y};
  }
  r.signeY = signeY_ < 0 ? -1 : 1;
  r.itemAxes = itemAxes_;
  return r;
}

bool TsessionPointage::appliqueReperes(const TreperesVideo& r) {
  // A refusal comes before any assignment, so the present handles stay whole.
  if (!ouverte_ || !r.defini || !r.valides()) return false;
  for (std::size_t k = 0; k < r.points.size(); ++k)
    PointRepere[poigneesReperes[k]] = {r.points[k][0], r.points[k][1]};
  LongueurEchelle = r.longueur;
  echelleTexte = r.texte.empty() ? FormatValeur(r.longueur) : r.texte;
  signeY_ = r.signeY;
  itemAxes_ = r.itemAxes;
  const TpointImage o = PointRepere[bsOrigine], ax = PointRepere[bsAxeX];
  // When the X handle lies on the origin there is no direction to read, and the angle is taken as
  // 0.
  angleX_ = ax.x != o.x || ax.y != o.y ? std::atan2(ax.y - o.y, ax.x - o.x) : 0;
  razAxesActif = angleX_ != 0;
  echelleDesPoignees();
  mesures_->fixeOrigineFixe(o);
  ecritReglages();
  RemplitGrille();
  MajBoutons();
  return true;
}

bool TsessionPointage::reperesDansLImage(const TreperesVideo& r) const {
  if (!ouverte_ || !r.defini || !r.valides()) return false;
  // Only the origin and the two scale ends have to lie in the picture, edges included; the axis
  // handles may be outside.
  for (std::size_t k = 0; k < 3; ++k)
    if (r.points[k][0] < 0 || r.points[k][0] > largeur_ || r.points[k][1] < 0 || r.points[k][1] > hauteur_) return false;
  return true;
}

// Rebuilds the pixel positions and frame numbers from a page's real coordinates. The conversion
// uses the scale, angle and origin held in the store, so the handles must be in place before this
// call. The settings are read back after ecritReglages so that they carry the page's point count
// and origin mode.
bool TsessionPointage::reprendMesures(const TmesuresPage& m) {
  if (!ouverte_ || m.nPoints < 1 || m.t.empty() || m.xy.size() < m.t.size()) return false;
  NbreSEChange(m.nPoints);
  origineMobile_ = m.avecOrigine;
  Nmes = 0;
  ecritReglages();
  const TreglagesMesures r = mesures_->reglages();
  int n = 0;
  for (std::size_t i = 0; i < m.t.size() && n < MaxImagesMesurees; ++i) {
    const auto& xy = m.xy[i];
    // The moving origin is placed from the picture's corner, the points
    // from their origin.
    const TpointImage origine = m.avecOrigine ? EnPixels(xy[0], {}, r) : mesures_->origineFixe();
    mesures_->fixePoint(0, n, m.avecOrigine ? origine : TpointImage{});
    for (int j = 1; j <= m.nPoints; ++j)
      mesures_->fixePoint(j, n, EnPixels(xy[static_cast<std::size_t>(j)], origine, r));
    // The page's time is point 1's: the store's rolling-shutter correction
    // of that position (its time at a time of 0 from the first frame) is
    // taken off to find the frame.
    mesures_->fixeTemps(n, n == 0 ? 0.0 : mesures_->temps(0));
    const double decalage = mesures_->valeurTc(1, n);
    // The time is rounded to a frame: an origin of 1 s, a time of 0.2 s, no correction and 0.04 s
    // per frame give frame 30.
    const double image = std::nearbyint((m.origineTemps + m.t[i] - decalage) / piste.dureeImage);
    // A time outside the clip, or NaN, is skipped without advancing n, so the next row overwrites
    // the slot already filled.
    if (!(image >= 0 && image <= piste.max)) continue;
    const int k = static_cast<int>(image);
    mesures_->fixeTemps(n, k * piste.dureeImage);
    piste.position = k;
    ++n;
  }
  Nmes = n;
  aTransferer_ = false;  // the page's own measures
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  premierPointImage();
  AfficheHint(hintFenetre);
  RemplitGrille();
  MajBoutons();
  return true;
}

void TsessionPointage::ecritReglages() {
  // The settings are read, changed and written back so that the fields not set here keep their
  // values.
  TreglagesMesures r = mesures_->reglages();
  r.nbre = Nmes;
  r.nPoints = nbreSE_;
  r.avecOrigine = origineMobile_;
  r.largeur = largeur_;
  r.hauteur = hauteur_;
  r.angleX = angleX_;
  r.signeY = signeY_;
  r.echelle = echelle_;
  r.incertXY = incertitude;
  r.rsMillisecondes = rollingShutter;
  r.nomFichierVideo = nomFichier;
  mesures_->fixeReglages(r);
}

void TsessionPointage::AxesClick(int item) {
  if (item < 0 || item > 3) return;
  itemAxes_ = item;
  const bool droite = item < 2;
  const bool haut = item == 0 || item == 2;
  // The sign is relative to the X direction, not to the picture. Item 0 has angle 0 and sign -1,
  // so Y is at -π/2, upwards; item 3 has angle π and sign -1, so Y is at π/2, downwards.
  altitudeCBClick(item == 0 || item == 3);
  angleX_ = droite ? 0 : PI;
  const TpointImage o = PointRepere[bsOrigine];
  const double q = largeur_ / 4.0;
  PointRepere[bsAxeX] = {droite ? o.x + q : o.x - q, o.y};
  PointRepere[bsAxeY] = {o.x, haut ? o.y - q : o.y + q};
  razAxesActif = true;
  ecritReglages();
  MajBoutons();
}

// Keeps the axes at right angles while a handle moves. The moved handle, named by BorneSelect,
// sets the direction; the other keeps its distance to the origin, rounded to a pixel. The mode
// must therefore still be set when this is called.
void TsessionPointage::MajAxes() {
  const TpointImage o = PointRepere[bsOrigine];
  TpointImage& ax = PointRepere[bsAxeX];
  TpointImage& ay = PointRepere[bsAxeY];
  const auto r = [](double v) { return static_cast<double>(arrondiEntier(v)); };
  switch (BorneSelect) {
    case bsAxeX: {
      const double a = std::atan2(ax.y - o.y, ax.x - o.x);
      const double d = r(distance(ay, o));
      const double b = a + signeY_ * PI / 2;
      ay = {o.x + r(d * std::cos(b)), o.y + r(d * std::sin(b))};
      break;
    }
    case bsAxeY: {
      // The inverse of the quarter turn used for the X handle. With sign -1 and the Y handle 120
      // pixels straight above the origin, this is atan2(0, 120), so X points right.
      const double a = std::atan2(signeY_ * (o.x - ay.x), signeY_ * (ay.y - o.y));
      const double d = r(distance(ax, o));
      ax = {o.x + r(d * std::cos(a)), o.y + r(d * std::sin(a))};
      break;
    }
    // Moving the origin carries both axis handles along at their former distances measured from
    // the new origin, in the direction held by angleX_.
    case bsOrigine: {
      const double d1 = r(distance(ax, o)), d2 = r(distance(ay, o));
      ax = {o.x + r(d1 * std::cos(angleX_)), o.y + r(d1 * std::sin(angleX_))};
      ay = {o.x - r(d2 * std::sin(angleX_) * signeY_), o.y + r(d2 * std::cos(angleX_) * signeY_)};
      break;
    }
    default:
      break;
  }
  // The X axis' direction follows its handle.
  if (ax.x != o.x || ax.y != o.y) angleX_ = std::atan2(ax.y - o.y, ax.x - o.x);
  razAxesActif = true;
}

// Looks for a handle first, the origin winning when several overlap, then for an axis line. It
// also sets the cursor. With saisir the axis handle jumps to the clicked point, so that the drag
// starts there; mere hovering leaves it in place.
TstyleDrag TsessionPointage::RepereProche(double x, double y, bool saisir) {
  const TpointImage p{x, y};
  for (TstyleDrag m : {bsOrigine, bsEchelle1, bsEchelle2, bsAxeX, bsAxeY}) {
    if (distance(p, PointRepere[m]) < tailleRepere) {
      curseur = m == bsOrigine ? TcurseurVideo::origine : TcurseurVideo::tailleTout;
      return m;
    }
  }
  const TpointImage o = PointRepere[bsOrigine];
  if (distance(p, o) >= 100) {
    // Directions compared on the circle: an axis pointing left lies around
    // ±π and a Y axis may lie at 3π/2.
    const double e = std::atan2(y - o.y, x - o.x);
    // The tolerance is an angle, so it widens with distance: about 2 pixels at 100 from the
    // origin, 8 at 400. Directions of 3.14 and -3.14 count as about 0.003 apart, not 6.28.
    if (std::fabs(ecartAngle(angleX_, e)) < 0.02) {
      curseur = TcurseurVideo::tailleTout;
      if (saisir) PointRepere[bsAxeX] = p;
      return bsAxeX;
    }
    if (std::fabs(ecartAngle(angleX_ + signeY_ * PI / 2, e)) < 0.02) {
      curseur = TcurseurVideo::tailleTout;
      if (saisir) PointRepere[bsAxeY] = p;
      return bsAxeY;
    }
  }
  if (curseur != TcurseurVideo::defaut) {
    curseur = TcurseurVideo::defaut;
    loupeVisible = false;
  }
  return bsNone;
}

// ---- Mouse -------------------------------------------------------------------------------

void TsessionPointage::SetBorneSelect(TstyleDrag mode) {
  BorneSelect = mode;
  TcurseurVideo c = curseur;
  switch (mode) {
    case bsNone: case bsChrono: c = TcurseurVideo::defaut; break;
    case bsMesure: c = TcurseurVideo::cible; break;
    case bsChronoInit: c = TcurseurVideo::aucun; break;
    case bsOrigine: case bsEchelle1: case bsEchelle2: case bsAxeX: case bsAxeY:
      c = TcurseurVideo::tailleTout;
      break;
    default: break;
  }
  if (c != curseur) {
    curseur = c;
    if (c == TcurseurVideo::defaut) loupeVisible = false;
  }
  // This replaces the displayed hint, so a caller that wants hintFenetre shown has to display it
  // afterwards, as appui does.
  AfficheHint(HintBorne(mode));
}

static bool estGlisse(TstyleDrag m) {
  return m == bsOrigine || m == bsEchelle1 || m == bsEchelle2 || m == bsAxeX || m == bsAxeY;
}

TreponseSouris TsessionPointage::appui(double x, double y) {
  TreponseSouris r;
  // A press counts only when no mode is active. While measuring, the point is taken on release
  // instead.
  if (!ouverte_ || BorneSelect != bsNone) return r;
  SetBorneSelect(RepereProche(x, y, true));
  MajBoutons();
  AfficheHint(hintFenetre);
  r.redessine = BorneSelect != bsNone;
  return r;
}

TreponseSouris TsessionPointage::deplace(double x, double y, bool timerDeplacementActif) {
  TreponseSouris r;
  if (!ouverte_ || BorneSelect == bsChrono) return r;
  // The edges count as outside, and a NaN position does too.
  if (!(x > 0 && x < largeur_ && y > 0 && y < hauteur_)) {
    r.cacheLoupe = loupeVisible;
    loupeVisible = false;
    return r;
  }
  if (BorneSelect == bsNone) {
    AfficheHint(HintBorne(RepereProche(x, y, false)));
  } else if (BorneSelect == bsMesure || BorneSelect == bsChronoInit) {
    loupeVisible = true;
    r.afficheLoupe = true;
  } else if (estGlisse(BorneSelect) && !timerDeplacementActif) {
    // Moves that come while the window's timer runs are dropped, which limits the redraws. The end
    // position is not lost, since relache sets the handle again.
    PointRepere[BorneSelect] = {x, y};
    MajAxes();
    r.redessine = true;
    r.demarreTimerDeplacement = true;
  }
  return r;
}

TreponseSouris TsessionPointage::relache(double x, double y) {
  TreponseSouris r;
  if (!ouverte_) return r;
  const TstyleDrag mode = BorneSelect;
  // AjoutePoint reads the clicked place from PointRepere[bsMesure], so it is stored before the
  // mode is examined.
  PointRepere[mode] = {x, y};
  MajAxes();
  if (mode == bsMesure) {
    AjoutePoint();
    r.redessine = true;
  } else if (mode == bsChronoInit) {
    r.choixCible = true;
  } else if (estGlisse(mode)) {
    const TpointImage o = PointRepere[bsOrigine];
    // After a drag both axis handles return to a quarter of the picture's height from the origin,
    // 120 pixels for 480, and only their directions are kept.
    const double a = hauteur_ / 4.0;
    const double b = angleX_ + signeY_ * PI / 2;
    PointRepere[bsAxeX] = {o.x + a * std::cos(angleX_), o.y + a * std::sin(angleX_)};
    PointRepere[bsAxeY] = {o.x + a * std::cos(b), o.y + a * std::sin(b)};
    SetBorneSelect(bsNone);
    // Turning an axis changes neither the scale nor the origin, so the scale is left alone;
    // RemplitGrille passes the new angle to the store.
    if (mode == bsOrigine || mode == bsEchelle1 || mode == bsEchelle2) CalculeEchelle();
    RemplitGrille();
    MajBoutons();
    r.redessine = true;
  }
  return r;
}

// ---- Measuring ---------------------------------------------------------------------------

std::string TsessionPointage::textePremierPoint(int n) const {
  return nbreSE_ == 1 ? "|Cliquer sur le point à repérer (image n° " + entierTexte(n) + ")"
                      : "|Cliquer sur le premier point de l'image n° " + entierTexte(n);
}

// Column 0 holds the time and point j the columns 2j-1 and 2j: three points make 7 columns, with
// point 2 in columns 3 and 4. A single point has no number in its headings.
void TsessionPointage::EnTetes() {
  grille.colonnes = 2 * nbreSE_ + 1;
  // The row count stays the same; the call widens or narrows the rows to the new colonnes before
  // the headings are written.
  grille.fixeLignes(grille.lignes());
  grille.cellules[0][0] = "t(s)";
  for (int j = 1; j <= nbreSE_; ++j) {
    const std::string n = nbreSE_ == 1 ? "" : entierTexte(j);
    grille.cellules[0][static_cast<std::size_t>(2 * j - 1)] = "x" + n + "(m)";
    grille.cellules[0][static_cast<std::size_t>(2 * j)] = "y" + n + "(m)";
  }
}

// Index 0 is the moving origin and the points start at 1. Nmes must already be up to date, since
// the hint names the frame Nmes + 1.
void TsessionPointage::premierPointImage() {
  if (origineMobile_) {
    PointCourant = 0;
    hintFenetre = "|Cliquer sur l'origine du point n°" + entierTexte(Nmes + 1);
  } else {
    PointCourant = 1;
    hintFenetre = textePremierPoint(Nmes + 1);
  }
}

// The result is filled only when an automatic run is stopped; the other paths return it as
// constructed.
TsessionPointage::TfinSuivi TsessionPointage::MesureBtnClick(bool enfonce) {
  TfinSuivi fin;
  if (enfonce) {
    if (!ouverte_) return fin;
    // Measuring starts from nothing: points not handed to the document
    // (pointed or tracked) go only once the user agrees.
    if (mesuresATransferer() && !Confirmation(questionEffaceMesures)) {
      mesureEnfonce = false;
      SetBorneSelect(bsNone);
      MajBoutons();
      return fin;
    }
    // The outcome is not tested: after a bad length or merged handles, measuring starts with the
    // values that were kept.
    CalculeEchelle();
    EnTetes();
    for (int l = 1; l < grille.lignes(); ++l) grille.videLigne(l);
    mesureEnfonce = true;
    // Tracking takes over from here, so the mode and counters of pointing by hand below are not
    // set.
    if (mesureAuto) {
      nomFichierChrono = JoinChemin(RepertoireTemp, "korvanel.bmp");
      DebutSuivi();
      MajBoutons();
      return fin;
    }
    SetBorneSelect(bsMesure);
    Nmes = 0;
    if (origineMobile_) {
      PointCourant = 0;
      hintFenetre = "Origine du point n°1";
    } else {
      PointCourant = 1;
      hintFenetre = textePremierPoint(1);
    }
    ecritReglages();
    couleurPointsSE = 1;
    AfficheHint(hintFenetre);
  } else {
    if (BorneSelect == bsChrono && mesureAuto) fin = FinChrono();
    mesureEnfonce = false;
    SetBorneSelect(bsNone);
  }
  MajBoutons();
  return fin;
}

// Nmes counts completed frames only, so the frame being pointed is at index Nmes in the store and
// in row Nmes + 1 of the table, below the headings.
void TsessionPointage::AjoutePoint() {
  if (Nmes >= MaxImagesMesurees) {
    // The store is full: measuring stops rather than writing past it.
    AfficheErreur(messageTropDImages);
    mesureEnfonce = false;
    SetBorneSelect(bsNone);
    MajBoutons();
    return;
  }
  mesures_->fixePoint(PointCourant, Nmes, PointRepere[bsMesure]);
  mesures_->fixeTemps(Nmes, piste.position * piste.dureeImage);
  aTransferer_ = true;
  ecritReglages();
  // Rows are needed for the headings, the completed frames and the present one. They are added a
  // few at a time: with 2 rows and Nmes = 1, the table grows to 6.
  if (grille.lignes() < Nmes + 2) grille.fixeLignes(Nmes + 5);
  grille.fixe(0, Nmes + 1, mesures_->StrT(Nmes));
  // The moving origin is stored but has no column in the table.
  if (PointCourant > 0) {
    grille.fixe(2 * PointCourant - 1, Nmes + 1, mesures_->StrX(PointCourant, Nmes));
    grille.fixe(2 * PointCourant, Nmes + 1, mesures_->StrY(PointCourant, Nmes));
  }
  ++PointCourant;
  std::string hint = hintFenetre;
  const int n = Nmes + 1;
  const std::string ieme =
      "|Cliquer sur le " + entierTexte(PointCourant) + "ième point de l'image n° " + entierTexte(n);
  if (origineMobile_)
    hint = PointCourant != 1 ? ieme : textePremierPoint(n);
  else if (nbreSE_ > 1)
    hint = ieme;
  // MajBoutons keeps undo off while measuring, so it is turned on here once a point exists.
  boutons.undo = true;
  // With two points and a fixed origin, PointCourant goes from 1 to 2 and the frame goes on; the
  // second click makes it 3, which completes the frame.
  if (PointCourant > nbreSE_) {
    // Counted before premierPointImage, whose hint announces the next frame.
    ++Nmes;
    premierPointImage();
    hint = hintFenetre;
    couleurPointsSE = 1;
    boutons.korvanel = Nmes > 3;
    // Past the selection's end no frame follows: pointing ends there rather
    // than pointing the same frame again.
    if (!SuivantBtnClick()) {
      mesureEnfonce = false;
      SetBorneSelect(bsNone);
      MajBoutons();
    }
  } else if (PointCourant > 0) {
    couleurPointsSE = PointCourant;
  }
  hintFenetre = hint;
  AfficheHint(hint);
}

// Works by whole frames, not by single points. If no frame is complete but one has been started,
// the position stays so that the same frame is pointed again; if nothing has been pointed, the
// video steps back one frame.
void TsessionPointage::UndoBtnClick() {
  const bool frameEntamee = PointCourant > (origineMobile_ ? 0 : 1);
  bool imageRetiree = false;
  if (Nmes > 0) {
    --Nmes;
    imageRetiree = true;
  }
  boutons.undo = Nmes > 0;
  premierPointImage();
  grille.videLigne(Nmes + 1);
  if (imageRetiree) {
    // Back to the frame whose points were removed, whatever the frame step.
    const double t = mesures_->temps(Nmes);
    // Rounded because the quotient of two decimal times may fall just under the whole number: 0.48
    // over 0.04 has to give 12, not 11.
    piste.position = std::clamp(arrondiEntier(t / piste.dureeImage), 0, piste.max);
  } else if (!frameEntamee) {
    PrecedentBtnClick();
  }
  ecritReglages();
  AfficheHint(hintFenetre);
}

bool TsessionPointage::FermeturePermise() {
  return !mesuresATransferer() ||
         Confirmation("Les mesures n'ont pas été transférées (Traiter). Quitter en les abandonnant ?");
}

bool TsessionPointage::RazBtnClick() {
  if (!Confirmation("Suppression des données")) return false;
  // The row after the completed frames is cleared too, since it may hold a frame only partly
  // pointed.
  for (int l = 1; l <= Nmes + 1; ++l) grille.videLigne(l);
  Nmes = 0;
  premierPointImage();
  ecritReglages();
  MajBoutons();
  return true;
}

// Rebuilds the whole table from the store after a change of scale, axes, point count or colour.
// The headings come first because they fix the number of columns used by the rest.
void TsessionPointage::RemplitGrille() {
  if (!ouverte_) return;
  EnTetes();
  grille.couleurs.assign(static_cast<std::size_t>(grille.colonnes), clBlack);
  // Both columns of a point share its colour: columns 3 and 4 give (c + 1) / 2 = 2.
  for (int c = 1; c < grille.colonnes; ++c)
    grille.couleurs[static_cast<std::size_t>(c)] =
        CouleurLisible(Couleur[static_cast<std::size_t>((c + 1) / 2)]);
  if (grille.lignes() < Nmes + 2) grille.fixeLignes(Nmes + 5);
  // Has to precede StrX and StrY, so that the texts are asked for with the present scale and axes
  // in the store.
  ecritReglages();
  for (int i = 0; i < Nmes; ++i) {
    grille.fixe(0, i + 1, mesures_->StrT(i));
    for (int j = 1; j <= nbreSE_; ++j) {
      grille.fixe(2 * j - 1, i + 1, mesures_->StrX(j, i));
      grille.fixe(2 * j, i + 1, mesures_->StrY(j, i));
    }
  }
  // Rows left over from a longer series would otherwise keep their old values.
  for (int l = Nmes + 1; l < grille.lignes(); ++l) grille.videLigne(l);
}

// Derives the button states again from the mode, the pressed flags, Nmes and the angle, so it is
// called after any of them changes.
void TsessionPointage::MajBoutons() {
  TetatBoutons& b = boutons;
  // Outside measuring and tracking the measure button is up (after the
  // last frame, a transfer, a run ended), so that "Chrono" is offered again.
  if (BorneSelect == bsNone) mesureEnfonce = false;
  const bool enMesure = BorneSelect == bsMesure;
  b.echelle = b.razAxes = ouverte_;
  b.mesure = ouverte_ && !chronoEnfonce;
  b.chrono = ouverte_ && !enMesure && !mesureEnfonce;
  b.korvanel = Nmes > 3;
  b.nbre = ouverte_ && !enMesure;
  b.raz = b.undo = ouverte_ && !enMesure && Nmes > 0;
  if (angleX_ != 0) {
    b.razAxesTexte = "RàZ axes";
    b.razAxesHint = "Axes parallèles aux côtés de la video";
  } else {
    b.razAxesTexte = "Axes";
    b.razAxesHint = "Orientation des axes";
  }
  // Uses b.mesure computed above: in a run started by the "Chrono" button the measure button is
  // disabled and keeps "Mesurer", while "Stop" appears on the other.
  if ((BorneSelect == bsMesure || BorneSelect == bsChrono || BorneSelect == bsChronoInit) && b.mesure) {
    b.mesureHint = "|Arrêt des mesures";
    b.mesureTexte = "Stop";
    b.mesureImage = 1;
    b.mesureBas = true;
  } else {
    b.mesureHint = "|Commencer les mesures";
    b.mesureTexte = "Mesurer";
    b.mesureImage = 8;
    b.mesureBas = false;
  }
  if (chronoEnfonce && b.chrono) {
    b.chronoHint = "|Arrêt de la Chronophotographie";
    b.chronoTexte = "Stop";
    b.chronoImage = 1;
  } else {
    b.chronoHint =
        "Réaliser une chronophotographie|La cible doit être constrastée et les positions "
        "successives distantes de moins d'un dixième de la taille de la video.";
    b.chronoTexte = "Chrono";
    b.chronoImage = 14;
  }
  if (BorneSelect == bsNone || BorneSelect == bsChrono) loupeVisible = false;
}
