// The coordinates dialog's option sheets of the current curve: velocity and
// acceleration vectors, grey levels, indicator colours and spectrum,
// inverted axes, the colouring of the points by a quantity, the details
// button and the page whose identification style is edited.
#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/coordonneesgraphe.h"
#include "graph/couleurpoint.h"
#include "graph/curseurs.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

// Accepts null and answers false for it, so callers may pass the result of a failed lookup. Index
// 0 is the first variable.
bool variableAutreQuePremiere(const Tgrandeur* g) {
  if (!g || g->genreG != Variable) return false;
  const TcodeGrandeur i = IndexNom(g->nom);
  return i != GrandeurInconnue && i != 0;
}

}  // namespace

// ---- Activation ----------------------------------------------------------------------------

void TcoordonneesPhys::RemplitIndicateurs() {
  itemsIndicateur.clear();
  chimiePermise = listeIndicateurs.Count() > 0;
  for (int i = 0; i < listeIndicateurs.Count(); ++i) {
    const Tindicateur* ind = listeIndicateurs.Item(i);
    itemsIndicateur.push_back(ind->nom + " (" + FormatGeneral(ind->pKa, 15, 1, separateurDecimal) + ")");
  }
  indicateurChoisi = listeIndicateurs.IndexOf(Transfert.indicateur);
  // A transfer indicator absent from the list falls back to the first entry; with an empty list
  // the index stays negative, which MajIndicateur tests for.
  if (indicateurChoisi < 0 && chimiePermise) indicateurChoisi = 0;
  // Unpacks the three layer bits into boxes: the start value 2 ticks only the middle one.
  for (int b = 0; b < 3; ++b) optionsIndicateur[static_cast<std::size_t>(b)] = (ZoneVirage >> b) & 1u;
}

void TcoordonneesPhys::activeFeuilles() {
  RemplitIndicateurs();
  mecaniquePermise = ModuleGraphePermis(moduleVecteurs);
  optiquePermise = ModuleGraphePermis(moduleNiveauGris);
  // The slider is logarithmic, 8 * ln(exponent): 1 gives 0, 2 gives 5.5 and so 6, and about 2.72
  // reaches the end at 8. Zero or negative exponents, which have no logarithm, are shown at 0.
  const double position = ExposantGris > 0 ? std::log(ExposantGris) * 8 : 0;
  // The finite test comes before the cast because converting a NaN to int is undefined.
  niveauGris = std::isfinite(position) ? static_cast<int>(std::clamp(std::nearbyint(position), -8.0, 8.0)) : 0;
  detailVisible = mecaniquePermise || optiquePermise;
  detail = detailVisible && OptionsXY;
  feuille = feuilleMecanique;
}

// ---- The slot's options ---------------------------------------------------------------------

void TcoordonneesPhys::montreFeuille(int f) {
  feuille = f;
  detail = true;
}

// "Vitesse" and "Accélération": possible for two variables other than the
// first one (the time), on a graph of variables.
void TcoordonneesPhys::chargeMecanique() {
  TtransfertGraphe& T = Transfert;
  const auto s = c();
  const Tgrandeur* gx = grandeurDe(T.nomX[s]);
  const Tgrandeur* gy = grandeurDe(T.nomY[s]);
  // Both helpers refuse null, so permis also guarantees that gx and gy can be dereferenced below.
  const bool permis = !ListeConst && variableAutreQuePremiere(gx) && variableAutreQuePremiere(gy);
  vitesse.permis = acceleration.permis = permis;
  hintVitesse = permis ? std::string() : ListeConst ? hintVitesseParametres : hintCoordonneesIncorrectes;
  hintAcceleration = permis ? std::string() : hintCoordonneesIncorrectes;
  VitesseCalculee = permis && IndexVitesse(gx->nom) != GrandeurInconnue && IndexVitesse(gy->nom) != GrandeurInconnue;
  AccelerationCalculee =
      permis && IndexAcceleration(gx->nom) != GrandeurInconnue && IndexAcceleration(gy->nom) != GrandeurInconnue;
  // The box and the slot's bit are kept in agreement: a vector asked for by the slot but not
  // permitted, or whose quantities do not exist, loses its bit here as well as its tick.
  vitesse.coche = T.Trace[s].test(trVitesse) && permis && VitesseCalculee;
  if (!vitesse.coche) T.Trace[s].reset(trVitesse);
  acceleration.coche = T.Trace[s].test(trAcceleration) && permis && AccelerationCalculee;
  if (!acceleration.coche) T.Trace[s].reset(trAcceleration);
  if (vitesse.coche || acceleration.coche) {
    montreFeuille(feuilleMecanique);
    // A slot that already draws vectors switches the module on for the whole program, so that
    // AjusteDetail, which reads this mask, shows the vector options.
    MenuPermisGraphe |= 1u << moduleVecteurs;
    mecaniquePermise = true;
  }
}

// Unlike chargeMecanique, this only reads the slot: with an empty indicator list the boxes are
// unticked but the trace bits stay set.
void TcoordonneesPhys::chargeChimie() {
  const TsetTrace& t = Transfert.Trace[c()];
  indicateurCase.permis = spectre.permis = chimiePermise;
  indicateurCase.coche = chimiePermise && t.test(trIndicateur);
  spectre.coche = chimiePermise && t.test(trCouleursSpectre);
  if (indicateurCase.coche || spectre.coche) montreFeuille(feuilleChimie);
  indicateurListeVisible = indicateurCase.coche;
}

// Any code other than tSigne is presented as a hue, so the two explanations and their controls
// exclude each other.
void TcoordonneesPhys::chargeCouleurPoint() {
  couleurPointTexte = Transfert.couleurPoint[c()];
  const bool signe = Transfert.codecouleur[c()] == tSigne;
  couleurSigne.coche = signe;
  teinteVisible = !signe;
  signeVisible = signe;
  explicationCouleur = signe ? explicationSigne : explicationTeinte;
}

// Reloads the option boxes from the current slot. The click handlers call it again after changing
// the slot or creating quantities, so what they want to impose on the boxes or the sheet must be
// set after it returns.
void TcoordonneesPhys::AfficheOptionsCourbe() {
  TtransfertGraphe& T = Transfert;
  const auto s = c();
  std::string nx = T.nomX[s], ny = T.nomY[s];
  // The substitute names serve the title, the text sheet test and the unit comparison; the slot
  // keeps its own names, and chargeMecanique reads those.
  if (!grandeurDe(nx)) nx = ListeVar.Count() > 1 ? SansPrefixeCte(ListeVar[1]) : std::string();
  if (!grandeurDe(ny)) ny = ListeVar.Count() > 2 ? SansPrefixeCte(ListeVar[2]) : std::string();
  titreRepresentation = "Options de représentation de " + ny + "(" + nx + ")";
  ligneKind = T.Ligne[s];
  ligne.coche = T.Trace[s].test(trLigne);
  point.coche = T.Trace[s].test(trPoint);
  // The sheet the slot's options call for.
  feuille = feuilleMecanique;
  // From here each option found calls montreFeuille in turn, and the last call wins: a slot with
  // both intensity and velocity ends on the mechanics sheet.
  intensite.coche = T.Trace[s].test(trIntensite);
  if (intensite.coche) montreFeuille(feuilleOptique);
  const Tgrandeur* gy = grandeurDe(ny);
  if (gy && gy->fonct.genreC == g_texte) montreFeuille(feuilleTexte);
  axeXinverse.coche = T.AxeInverse[0];
  // Entry 0 is the abscissa; the ordinate's flag belongs to the curve's world.
  axeYinverse.coche = T.AxeInverse[static_cast<std::size_t>(mondeCourant())];
  if (axeXinverse.coche || axeYinverse.coche) montreFeuille(feuilleAstronomie);
  chargeMecanique();
  // Tested after chargeMecanique because that may clear the slot's last bits; a slot left with
  // nothing to draw gets a default trace.
  if (T.Trace[s].none()) {
    const Tpage* p = PageNumero(pageCourante);
    if (ModeAcquisition == 5) {
      T.Trace[s].set(trLigne);
    } else {
      switch (TracePoint) {
        case 0: T.Trace[s].set(trLigne); break;
        // A page of 257 points is drawn as a line, one of 256 as points; without a current page,
        // points are chosen.
        case 1: T.Trace[s].set(p && p->nmes() > 256 ? trLigne : trPoint); break;
        case 2:
          T.Trace[s].set(trLigne);
          T.Trace[s].set(trPoint);
          T.Ligne[s] = LiSpline;
          break;
        default: break;
      }
    }
    // These boxes were filled before the default was chosen, so they are read again.
    ligneKind = T.Ligne[s];
    ligne.coche = T.Trace[s].test(trLigne);
    point.coche = T.Trace[s].test(trPoint);
  }
  const Tgrandeur* gx = grandeurDe(nx);
  // "Axes orthonormés" only between quantities of one unit (a polar graph
  // keeps it, ticked and fixed).
  orthonorme.visible = polaire.coche || (gx && gy && gx->nomUnite() == gy->nomUnite());
  AjusteDetail();
}

// ---- Details and pages ----------------------------------------------------------------------

void TcoordonneesPhys::AjusteDetail() {
  // Derives visibility from the current ticks and permissions without touching the slot, so it
  // must run again after any of them changes.
  pasPointVisible = detail && point.coche;
  optionsVecteursVisible = vitesse.permis && ModuleGraphePermis(moduleVecteurs);
  coordonneesIncorrectesVisible = !vitesse.permis;
  contrasteVisible = intensite.coche;
}

void TcoordonneesPhys::DetailClick(bool bas) {
  detail = bas;
  AjusteDetail();
}

void TcoordonneesPhys::AffichePageActive() {
  if (NbrePages < 1) {
    textePageActive.clear();
    return;
  }
  // Pages are numbered from 1, and the number of pages may have dropped since the last display.
  pageActive = std::clamp(pageActive, 1, NbrePages);
  const Tpage* p = PageNumero(pageActive);
  // A page without a comment is shown by its position, such as 3/12.
  textePageActive = p && !p->CommentaireP.empty()
                        ? p->CommentaireP
                        : std::to_string(pageActive) + "/" + std::to_string(NbrePages);
  if (!superPages.coche) return;
  // The style tables are indexed through IndiceStylePage, not by the page number itself.
  const auto k = static_cast<std::size_t>(IndiceStylePage(pageActive));
  switch (reperePage) {
    case 0: style = stylePage[k]; break;
    case 1: motif = motifPage[k]; break;
    default: couleur = couleurPage[k]; break;
  }
}

void TcoordonneesPhys::PagePrecedente() {
  // Browsing wraps round: before page 1 comes the last page. With no pages, AffichePageActive
  // clears the text and returns.
  pageActive = pageActive <= 1 ? NbrePages : pageActive - 1;
  AffichePageActive();
}

void TcoordonneesPhys::PageSuivante() {
  pageActive = pageActive >= NbrePages ? 1 : pageActive + 1;
  AffichePageActive();
}

void TcoordonneesPhys::SuperPagesClick(bool coche) {
  // Set before AffichePageActive, which loads the page's style only when this box is ticked.
  superPages.coche = coche;
  AjusteDetail();
  if (coche)
    AffichePageActive();
  else
    regleLigne();
}

void TcoordonneesPhys::ReperePageChange(int item) {
  if (item < 0 || item > 2) return;
  reperePage = item;
  regleLigne();
}

// ---- Sheets -----------------------------------------------------------------------------------

void TcoordonneesPhys::SelectFeuille(int f) {
  // The range test relies on the sheet constants running from feuilleMecanique to feuillePoint.
  if (f < feuilleMecanique || f > feuillePoint) return;
  TtransfertGraphe& T = Transfert;
  const auto s = c();
  feuille = f;
  // Choosing a sheet is also a choice of representation: intensity, vectors and inverted axes are
  // removed from the transfer unless their own sheet is chosen. The indicator and spectrum bits
  // are left alone.
  if (f != feuilleOptique) {
    T.Trace[s].reset(trIntensite);
    intensite.coche = false;
  }
  if (f != feuilleMecanique) {
    T.Trace[s].reset(trVitesse);
    T.Trace[s].reset(trAcceleration);
    vitesse.coche = acceleration.coche = false;
  }
  if (f != feuilleAstronomie) {
    // These flags are held by axis, not by slot, so other curves on the same axes are affected
    // too.
    T.AxeInverse[0] = false;
    T.AxeInverse[static_cast<std::size_t>(mondeCourant())] = false;
    axeXinverse.coche = axeYinverse.coche = false;
  }
  AjusteDetail();
}

// The sheet of these boxes stays shown, ticked or not.
void TcoordonneesPhys::AxeXinverseClick(bool coche) {
  Transfert.AxeInverse[0] = coche;
  AfficheOptionsCourbe();
  // Must come last: with the box unticked, AfficheOptionsCourbe would settle on another sheet.
  montreFeuille(feuilleAstronomie);
}

void TcoordonneesPhys::AxeYinverseClick(bool coche) {
  Transfert.AxeInverse[static_cast<std::size_t>(mondeCourant())] = coche;
  AfficheOptionsCourbe();
  montreFeuille(feuilleAstronomie);
}

// Ticking a vector box: its quantities are made first when missing.
void TcoordonneesPhys::VitesseClick(bool coche) {
  TsetTrace& t = Transfert.Trace[c()];
  if (!coche || !vitesse.permis) {
    t.reset(trVitesse);
    vitesse.coche = false;
    return;
  }
  if (!VitesseCalculee) {
    const std::string nx = Transfert.nomX[c()], ny = Transfert.nomY[c()];
    const Tgrandeur* gx = grandeurDe(nx);
    const Tgrandeur* gy = grandeurDe(ny);
    // The hook may be unset; the velocities are then still missing and the box ends unticked
    // below. The last argument is false for velocity and true for acceleration.
    if (gx && gy && creeCinematique) creeCinematique(*gx, *gy, false);
    // Runs chargeMecanique, which works out VitesseCalculee again now that the quantities may
    // exist.
    AfficheOptionsCourbe();
  }
  // The tick follows the existence of the quantities, not the click, and the bit is written after
  // the reload so that nothing overwrites it.
  vitesse.coche = VitesseCalculee;
  t.set(trVitesse, vitesse.coche);
  if (vitesse.coche) MenuPermisGraphe |= 1u << moduleVecteurs;
}

void TcoordonneesPhys::AccelerationClick(bool coche) {
  TsetTrace& t = Transfert.Trace[c()];
  if (!coche || !acceleration.permis) {
    t.reset(trAcceleration);
    acceleration.coche = false;
    return;
  }
  if (!AccelerationCalculee) {
    const std::string nx = Transfert.nomX[c()], ny = Transfert.nomY[c()];
    const Tgrandeur* gx = grandeurDe(nx);
    const Tgrandeur* gy = grandeurDe(ny);
    if (gx && gy && creeCinematique) creeCinematique(*gx, *gy, true);
    // Read before the reload, which may clear this bit.
    const bool avecVitesse = t.test(trVitesse);
    AfficheOptionsCourbe();
    // The velocities made on the way leave the velocity box as it was.
    vitesse.coche = avecVitesse && VitesseCalculee;
    t.set(trVitesse, vitesse.coche);
  }
  acceleration.coche = AccelerationCalculee;
  t.set(trAcceleration, acceleration.coche);
  if (acceleration.coche) MenuPermisGraphe |= 1u << moduleVecteurs;
}

void TcoordonneesPhys::IntensiteClick(bool coche) {
  intensite.coche = coche;
  Transfert.Trace[c()].set(trIntensite, coche);
  AjusteDetail();
}

void TcoordonneesPhys::SpectreClick(bool coche) {
  // The spectrum is refused when the indicator list is empty, and the slot's bit follows the box
  // rather than the click.
  spectre.coche = coche && chimiePermise;
  Transfert.Trace[c()].set(trCouleursSpectre, spectre.coche);
}

// Keeps only the slider position; ExposantGris is not changed here.
void TcoordonneesPhys::NiveauGrisChange(int position) { niveauGris = std::clamp(position, -8, 8); }

// ---- Indicator (applied at once to the graph and the current page) -----------------------------

void TcoordonneesPhys::MajIndicateur() {
  // Common end of the three indicator handlers, which update their own state first and then call
  // this to push it to the slot, the graph and the page.
  indicateurListeVisible = indicateurCase.coche;
  const auto s = c();
  Transfert.Trace[s].set(trIndicateur, indicateurCase.coche);
  // With no indicator chosen, the graph and the page keep the one they have.
  Tindicateur* ind = indicateurChoisi >= 0 ? listeIndicateurs.Item(indicateurChoisi) : nullptr;
  if (ind) {
    if (Agraphe) Agraphe->indicateur = ind;
    if (Tpage* p = PageNumero(pageCourante)) p->indicateurP = ind;
  }
  // Called when the box is unticked too, with false, and after the graph has received its
  // indicator.
  if (Agraphe) affecteIndicateur(*Agraphe, indicateurCase.coche, Transfert.nomY[s]);
  if (indicateurChange) indicateurChange();
}

void TcoordonneesPhys::IndicateurClick(bool coche) {
  indicateurCase.coche = coche && chimiePermise;
  MajIndicateur();
}

void TcoordonneesPhys::IndicateurChoix(int item) {
  if (item < 0 || item >= static_cast<int>(itemsIndicateur.size())) return;
  indicateurChoisi = item;
  MajIndicateur();
}

void TcoordonneesPhys::OptionIndicateurClick(int bit, bool coche) {
  if (bit < 0 || bit > 2) return;
  // The box and its bit in ZoneVirage change together: from 2, ticking bit 0 gives 3, and
  // unticking bit 1 then gives 1. The setting is shared by the whole program, not held by the
  // curve.
  optionsIndicateur[static_cast<std::size_t>(bit)] = coche;
  if (coche)
    ZoneVirage = static_cast<std::uint8_t>(ZoneVirage | (1u << bit));
  else
    ZoneVirage = static_cast<std::uint8_t>(ZoneVirage & ~(1u << bit));
  MajIndicateur();
}

// ---- Colouring of the points ----------------------------------------------------------------------

void TcoordonneesPhys::CouleurPointChange(const std::string& expression) {
  couleurPointTexte = RogneBlancs(expression);
  // Stored without a check, so an unfinished expression can sit in the slot until
  // CouleurPointValide examines it.
  Transfert.couleurPoint[c()] = couleurPointTexte;
}

void TcoordonneesPhys::CouleurSigneClick(bool coche) {
  Transfert.codecouleur[c()] = coche ? tSigne : tHue;
  // Reloading from the slot switches the hue and sign controls and their explanation together.
  chargeCouleurPoint();
}

bool TcoordonneesPhys::CouleurPointValide() const {
  // Checks the slots from 1 to nbreOnglets, not just the current one, and stops at the first bad
  // expression so that a single message is shown. An empty expression is accepted.
  for (int i = 1; i <= nbreOnglets; ++i) {
    const std::string& nom = Transfert.couleurPoint[static_cast<std::size_t>(i)];
    if (nom.empty()) continue;
    std::string erreur;
    if (!ExpressionCouleurValide(nom, erreur)) {
      AfficheErreur("Couleur des points : " + nom + " : " + erreur, 0);
      return false;
    }
  }
  return true;
}
