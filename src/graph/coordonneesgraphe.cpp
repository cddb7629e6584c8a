/*
 * Runs the state behind a dialog that picks the curves of a graph. FormActivate loads globals and
 * Transfert into the controls: it builds ListeVar, repairs and packs the curve slots, then lets
 * AfficheCourbe set the controls for the current tab. Handlers mostly write their choice into
 * Transfert at once and refresh what depends on it; OKBtnClick stores the remaining settings and
 * settles the worlds. Slots count from 1 and tabs from 0, while in the arrays indexed by world 0
 * is the abscissa and 1 to 3 are the ordinate worlds offered here.
 */
#include "graph/coordonneesgraphe.h"

#include <algorithm>
#include <cmath>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"

// Empty until some code assigns it; calling an empty std::function throws, so a caller has to test
// it first.
std::function<bool(const TprepareCoordonnees&, const TappliqueCoordonnees&)> dialogueCoordonneesGraphe;

namespace {

// Marks constants in ListeVar. It is stripped with SansPrefixeCte before a list entry goes into
// Transfert, so slots hold plain names.
constexpr std::string_view prefixeCte = "Cte:";

// Rounds halves away from zero (-2.5 gives -3). NaN and infinities give 0, and the clamp keeps the
// result within an int, so the cast cannot overflow.
int arrondi(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::lround(std::clamp(x, -1e9, 1e9)));
}

bool estDe(const Tgrandeur* g, std::initializer_list<TgenreGrandeur> genres) {
  if (!g) return false;
  return std::find(genres.begin(), genres.end(), g->genreG) != genres.end();
}

// A missing quantity matches nothing, so a curve with an unknown name does not pull another one
// onto its world.
bool memeUnite(const Tgrandeur* a, const Tgrandeur* b) { return a && b && a->UniteEgale(*b); }

}  // namespace

// Accepts a list entry or a slot name, since the prefix is stripped first. Returns nullptr for an
// empty or unknown name and for an index beyond the slots, so callers must test the result.
Tgrandeur* TcoordonneesPhys::grandeurDe(const std::string& nom) {
  if (nom.empty()) return nullptr;
  const TcodeGrandeur i = IndexNom(SansPrefixeCte(nom));
  if (i == GrandeurInconnue || i >= NbreSlots) return nullptr;
  return grandeurs[static_cast<std::size_t>(i)];
}

// Valid means present in ListeVar, so the answer depends on construitListe having run for the
// current kind of graph.
bool TcoordonneesPhys::nomValide(const std::string& nom) const {
  return !nom.empty() && ListeVar.MyIndexOf(nom) >= 0;
}

// OKBtnClick may store worlds above 3 for curves without an axis of their own; they are brought
// back to 3, the last choice of the dialog. A stored 5 thus reads as 3, shown as item 2 of mondeY.
int TcoordonneesPhys::mondeCourant() const {
  return std::clamp(Transfert.iMonde[c()], 1, 3);
}

// ---- Lists and tabs ----------------------------------------------------------------

void TcoordonneesPhys::construitListe() {
  ListeVar.Clear();
  const std::string cte(prefixeCte);
  auto ajouteGenre = [&](TgenreGrandeur genre, const std::string& prefixe) {
    for (int i = 0; i < NbreGrandeurs; ++i) {
      const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
      if (g && g->genreG == genre) ListeVar.Add(prefixe + g->nom);
    }
  };
  auto compte = [&](TgenreGrandeur genre) {
    int n = 0;
    for (int i = 0; i < NbreGrandeurs; ++i) {
      const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
      if (g && g->genreG == genre) ++n;
    }
    return n;
  };
  if (!ListeConst) {
    ajouteGenre(Variable, "");
    // Added only when a constant follows, so a graph without constants gets a list with no
    // trailing separator.
    if (compte(Constante) + compte(ConstanteGlb) > 0) ListeVar.Add(separateurListeCoord);
    ajouteGenre(Constante, cte);
    ajouteGenre(ConstanteGlb, cte);
  } else {
    ajouteGenre(Constante, "");
    // Parameters count from 1; the second bound keeps the index inside the array if the count is
    // larger.
    for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k) {
      const Tgrandeur* p = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)];
      if (p) ListeVar.Add(p->nom);
    }
    if (compte(ConstanteGlb) > 0) ListeVar.Add(separateurListeCoord);
    ajouteGenre(ConstanteGlb, cte);
    ListeVar.Add(separateurListeCoord);
    // Starts at 1, unlike the loops above: the quantity at index 0 is not offered here.
    for (int i = 1; i < NbreGrandeurs; ++i) {
      const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
      if (g && g->genreG == Variable) ListeVar.Add(g->nom);
    }
  }
}

// Makes the slots agree with ListeVar, then packs them. Slot 1 falls back on the first two entries
// of the list (twice the same if there is one entry); in the other slots a name that is not listed
// is blanked. With an empty list no slot is valid and nbreOnglets ends at 0.
void TcoordonneesPhys::construitOnglets() {
  TtransfertGraphe& T = Transfert;
  const std::string premier = ListeVar.Count() > 0 ? SansPrefixeCte(ListeVar[0]) : std::string();
  const std::string second = ListeVar.Count() > 1 ? SansPrefixeCte(ListeVar[1]) : premier;
  memeAbscisse_ = true;
  std::array<bool, MaxOrdonnees + 1> valide{};
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (!nomValide(T.nomX[s])) T.nomX[s] = i == 1 ? premier : std::string();
    if (!nomValide(T.nomY[s])) T.nomY[s] = i == 1 ? second : std::string();
    if (!T.nomX[s].empty() && T.nomX[s] != T.nomX[1]) memeAbscisse_ = false;
    // A slot with an ordinate but no abscissa borrows that of slot 1, as long as no different
    // abscissa has been met before it. With ordinates everywhere and abscissas t, none, x, none,
    // slot 2 gets t, slot 3 clears memeAbscisse_, and slot 4 stays without one and is dropped.
    if (!T.nomY[s].empty() && T.nomX[s].empty() && memeAbscisse_) T.nomX[s] = T.nomX[1];
    valide[s] = !T.nomX[s].empty() && !T.nomY[s].empty();
  }
  // Tab i shows slot i: the valid slots are moved to the front, whole, so
  // that no tab shows a slot without quantities.
  int n = 0;
  // The target n never exceeds the source i, so no slot is overwritten before it has been read.
  // With slots 1 and 3 valid, slot 3 is copied to 2, its names are cleared and nbreOnglets becomes
  // 2.
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    if (!valide[static_cast<std::size_t>(i)]) continue;
    ++n;
    // A slot already in place must be skipped: the end of the loop would clear its own names.
    if (n == i) continue;
    const auto d = static_cast<std::size_t>(n), s = static_cast<std::size_t>(i);
    T.nomX[d] = T.nomX[s];
    T.nomY[d] = T.nomY[s];
    T.iMonde[d] = T.iMonde[s];
    T.Trace[d] = T.Trace[s];
    T.Ligne[d] = T.Ligne[s];
    T.Couleur[d] = T.Couleur[s];
    T.Style[d] = T.Style[s];
    T.Motif[d] = T.Motif[s];
    T.couleurPoint[d] = T.couleurPoint[s];
    T.codecouleur[d] = T.codecouleur[s];
    T.nomX[s].clear();
    T.nomY[s].clear();
  }
  nbreOnglets = n;
}

void TcoordonneesPhys::MajTitresOnglets() {
  titresOnglets.clear();
  for (int i = 1; i <= nbreOnglets; ++i) {
    const auto s = static_cast<std::size_t>(i);
    titresOnglets.push_back(Transfert.nomY[s] + "=f(" + Transfert.nomX[s] + ")");
  }
}

// ---- Activation ----------------------------------------------------------------------

void TcoordonneesPhys::FormActivate() {
  activeFeuilles();
  // PolaireClick can reach AfficheCourbe through AnalyseurClick while the state is half loaded;
  // this flag makes AfficheCourbe return at once until everything is set.
  activation_ = true;
  pageActive = pageCourante;
  widthEcran = std::clamp(WidthEcran, 1, 5);
  taillePoint = std::clamp(TaillePoint, 1, 9);
  pasPoint = std::clamp(Transfert.PasPoint, 1, 32);
  tailleTexte = std::clamp(TailleTexteGraphe, 1, 9);
  nbreTexte = std::clamp(NbreTexte, 8, 99);
  ordreLissage = std::clamp(OrdreLissage, 3, 7);
  reperePage = std::clamp(ReperePage, 0, 2);
  // The order matters: construitOnglets looks names up in ListeVar, and sets memeAbscisse_, which
  // MemeXClick receives below.
  construitListe();
  construitOnglets();
  const TsetOptionGraphe& o = Transfert.optionGr;
  grille.coche = o.test(OgQuadrillage);
  memeZero.coche = o.test(OgMemeZero);
  memeEchelle.coche = o.test(OgMemeEchelle);
  analyseur.coche = o.test(OgAnalyseurLogique);
  orthonorme.coche = o.test(OgOrthonorme);
  graduationZero.coche = o.test(OgZeroGradue);
  // Comes after the boxes are read from the options, because a polar graph unticks the analyser
  // and ticks orthonorme over the values just loaded.
  PolaireClick(o.test(OgPolaire), false);
  MemeXClick(memeAbscisse_);
  // Pages: shown for a variables graph of several pages.
  superPages.visible = NbrePages > 1 && !ListeConst;
  configPage.visible = superPages.visible;
  superPages.coche = superPages.visible && Transfert.SuperposePage;
  configPage.coche = configPage.visible && ConfigPage;
  filDeFer.coche = Transfert.FilDeFer;
  CourbeCourante = 1;
  ongletCourant = 0;
  echelleBloqueeVisible = Transfert.UseDefaut;
  // Must be cleared before AfficheCourbe, which would otherwise do nothing.
  activation_ = false;
  AfficheCourbe();
  MajTitresOnglets();
  AffichePageActive();
}

// ---- The current curve -----------------------------------------------------------

void TcoordonneesPhys::AfficheCourbe() {
  if (activation_) return;
  CourbeCourante = std::clamp(ongletCourant + 1, 1, MaxOrdonnees);
  const TtransfertGraphe& T = Transfert;
  AfficheOptionsCourbe();
  // The logic analyser needs a common abscissa and excludes the polar graph. PolaireClick is
  // called with user false so that it does not call AfficheCourbe again from inside itself.
  if (analyseur.coche) {
    if (!memeX.coche) MemeXClick(true);
    if (polaire.coche) PolaireClick(false, false);
  }
  const bool separees = analyseur.coche;
  labelEchelleVisible = !separees;
  memeZero.visible = !separees && !polaire.coche;
  memeX.visible = !separees;
  polaire.visible = !separees;
  memeEchelle.visible = separees;
  // The abscissa offers three graduations (0 to 2), the ordinates five (0 to 4).
  graduationX = std::clamp<int>(T.Grad[0], 0, 2);
  axeXinverse.coche = T.AxeInverse[0];
  zeroX.coche = T.Zero[0];
  zeroX.visible = !polaire.coche && T.Grad[0] != gLog;
  const int a = mondeCourant();
  const auto sa = static_cast<std::size_t>(a);
  const bool avecY = !T.nomY[c()].empty();
  axeYinverse.coche = T.AxeInverse[sa];
  mondeY = a - 1;
  // One field serves two values: the lower limit of a decibel world, or the polar zero, which wins
  // whenever the graph is polar. MinidBChange writes back with the same choice.
  minidBVisible = T.Grad[sa] == gdB || polaire.coche;
  if (polaire.coche) {
    minidB = std::clamp(arrondi(T.ZeroPolaire), -200, 0);
    hintMini = hintMiniPolaire;
  } else {
    minidB = std::clamp(arrondi(T.MinidB[sa]), -200, 0);
    hintMini = hintMinidB;
  }
  mondeVisible = !separees && avecY && !polaire.coche;
  zeroY.coche = T.Zero[sa];
  zeroY.visible = avecY && T.Grad[sa] != gLog && !polaire.coche;
  graduationY = T.Grad[sa];
  graduationYVisible = avecY && !polaire.coche;
  graduationXVisible = !polaire.coche;
  regleOrthonorme();
  chargeChimie();
  filDeFer.visible = !memeX.coche;
  ajouterVisible = nbreOnglets < MaxOrdonnees;
  supprimerVisible = nbreOnglets > 1;
  regleLigne();
  MajTitresOnglets();
  titreGroupeX = polaire.coche ? "Angle" : "Abscisse";
  titreGroupeY = polaire.coche ? "Rayon" : "Ordonnée";
  AjusteDetail();
}

// "Axes orthonormés" is never enabled beside a graduation that is not
// linear; a polar graph has it ticked and fixed.
void TcoordonneesPhys::regleOrthonorme() {
  // Returns before the test on graduations, which could untick the box that a polar graph
  // requires.
  if (polaire.coche) {
    orthonorme.permis = false;
    OrthonormeClick(true);
    return;
  }
  const TtransfertGraphe& T = Transfert;
  const bool avecY = !T.nomY[c()].empty();
  // The ordinate's graduation counts only if the slot has an ordinate. Linear graduations merely
  // allow the box again; they do not tick it, so one unticked by a logarithmic axis stays so.
  const bool lineaire = T.Grad[0] == gLin && (!avecY || T.Grad[static_cast<std::size_t>(mondeCourant())] == gLin);
  orthonorme.permis = lineaire;
  if (!lineaire) OrthonormeClick(false);
}

// The line, point, colour and marker controls of the current slot.
void TcoordonneesPhys::regleLigne() {
  TtransfertGraphe& T = Transfert;
  const auto s = c();
  ligneKind = T.Ligne[s];
  // Goes through the handler, which may replace a stored kind that is no longer possible and
  // writes the kept one back.
  LigneKindChange(ligneKind);
  // While a model is being fitted, the line, the points and the model kind are imposed and their
  // boxes locked, until SansModelisationClick releases them.
  if (modeleEnCours) {
    sansModelisationVisible = true;
    LigneClick(true);
    PointClick(true);
    LigneKindChange(LiModele);
    hintLigne = hintLigneObligatoire;
    ligne.permis = point.permis = ligneKindPermis = false;
  } else {
    sansModelisationVisible = false;
    hintLigne.clear();
    ligne.permis = point.permis = ligneKindPermis = true;
  }
  ligneKindVisible = ligne.coche;
  ordreLissageVisible = ligneKindVisible && ligneKind == LiSpline;
  style = T.Style[s];
  couleur = T.Couleur[s];
  const Tgrandeur* y = grandeurDe(T.nomY[s]);
  // The uncertainty marker follows the data: it is imposed when uncertainties are drawn and
  // defined for this ordinate. Otherwise a leftover mIncert gives way to the marker ranked by
  // curve, so curve 3 gets marker 2.
  if (TraceIncertitude && y && IncertDefinie(*y))
    T.Motif[s] = mIncert;
  else if (T.Motif[s] == mIncert)
    T.Motif[s] = static_cast<Tmotif>(CourbeCourante - 1);
  motif = T.Motif[s];
  chargeCouleurPoint();
  AjusteDetail();
  // With pages told apart, the lists show the edited page's entry.
  if (superPages.coche) AffichePageActive();
}

void TcoordonneesPhys::SelectOnglet(int onglet) {
  if (onglet < 0 || onglet >= nbreOnglets) return;
  ongletCourant = onglet;
  AfficheCourbe();
}

// ---- Adding and deleting curves -----------------------------------------------------

void TcoordonneesPhys::AjouteCourbe() {
  if (nbreOnglets >= MaxOrdonnees) return;
  TtransfertGraphe& T = Transfert;
  const int n = nbreOnglets + 1;
  const auto sn = static_cast<std::size_t>(n);
  CourbeCourante = n;
  // Slots beyond nbreOnglets can still hold names, as SupprimeCourbe does not clear the one it
  // frees. A listed name is kept unless the abscissa is common.
  if (!nomValide(T.nomX[sn]) || memeX.coche) T.nomX[sn] = T.nomX[1];
  std::string choix;
  // Takes the first listed quantity of a permitted kind that no existing curve uses, as ordinate
  // or as abscissa. A separator gives a null quantity, which estDe rejects.
  for (int k = 0; k < ListeVar.Count() && choix.empty(); ++k) {
    const std::string nom = SansPrefixeCte(ListeVar[k]);
    const Tgrandeur* g = ListeVar[k] == separateurListeCoord ? nullptr : grandeurDe(nom);
    const bool genreOK = ListeConst ? estDe(g, {Variable, Constante, ParamNormal}) : estDe(g, {Variable});
    if (!genreOK) continue;
    bool pris = false;
    for (int i = 1; i < n; ++i) {
      const auto s = static_cast<std::size_t>(i);
      if (T.nomY[s] == nom || T.nomX[s] == nom) pris = true;
    }
    if (!pris) choix = nom;
  }
  if (choix.empty() && ListeVar.Count() > 1) choix = SansPrefixeCte(ListeVar[1]);
  T.nomY[sn] = choix;
  nbreOnglets = n;
  ongletCourant = n - 1;
  const Tgrandeur* y = grandeurDe(choix);
  // The first curve with the same unit shares its world with the new one. Failing that, the choice
  // is world 1 if unused, then 2, then 3: curves on world 1 alone give 2, curves on 1 and 2 give
  // 3.
  int monde = 0;
  bool monde1 = false, monde2 = false;
  for (int i = 1; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (monde == 0 && memeUnite(grandeurDe(T.nomY[s]), y)) monde = T.iMonde[s];
    monde1 = monde1 || T.iMonde[s] == 1;
    monde2 = monde2 || T.iMonde[s] == 2;
  }
  if (monde == 0) monde = !monde1 ? 1 : (monde2 ? 3 : 2);
  T.iMonde[sn] = monde;
  AfficheCourbe();
}

void TcoordonneesPhys::SupprimeCourbe() {
  // At least one curve remains.
  if (nbreOnglets <= 1) return;
  TtransfertGraphe& T = Transfert;
  // Moves the following slots down by one, in rising order so that each is read before it is
  // overwritten. Deleting tab 1 of four copies slot 3 to 2 and 4 to 3, leaving three.
  for (int i = ongletCourant + 1; i < nbreOnglets; ++i) {
    const auto s = static_cast<std::size_t>(i), t = static_cast<std::size_t>(i + 1);
    T.nomY[s] = T.nomY[t];
    T.nomX[s] = T.nomX[t];
    T.iMonde[s] = T.iMonde[t];
    T.Trace[s] = T.Trace[t];
  }
  --nbreOnglets;
  // Back to the first tab, since the old index may now lie past the end.
  ongletCourant = 0;
  AfficheCourbe();
}

// ---- Quantities ----------------------------------------------------------------------

namespace {
// The item chosen, the one above for a separator; -1 when out of the list.
int itemChoisi(const TstrListe& l, int item) {
  if (item < 0 || item >= l.Count()) return -1;
  // A separator at the top of the list gives -1, which callers treat as no choice.
  if (l[item] == separateurListeCoord) return item - 1;
  return item;
}
}  // namespace

int TcoordonneesPhys::ItemX() const { return ListeVar.MyIndexOf(Transfert.nomX[c()]); }
int TcoordonneesPhys::ItemY() const { return ListeVar.MyIndexOf(Transfert.nomY[c()]); }

void TcoordonneesPhys::ChoixX(int item) {
  item = itemChoisi(ListeVar, item);
  if (item < 0) return;
  const std::string nom = SansPrefixeCte(ListeVar[item]);
  if (memeX.coche) {
    // Covers just the curves in use; AjouteCourbe copies slot 1 for a later one.
    for (int i = 1; i <= nbreOnglets; ++i) Transfert.nomX[static_cast<std::size_t>(i)] = nom;
  } else {
    Transfert.nomX[c()] = nom;
  }
  AfficheOptionsCourbe();
  MajTitresOnglets();
}

void TcoordonneesPhys::ChoixY(int item) {
  item = itemChoisi(ListeVar, item);
  if (item < 0) return;
  TtransfertGraphe& T = Transfert;
  const std::string nom = SansPrefixeCte(ListeVar[item]);
  T.nomY[c()] = nom;
  const Tgrandeur* y = grandeurDe(nom);
  // Joins the world of the first other curve with the same unit; if there is none, the curve keeps
  // its world.
  for (int i = 1; i <= nbreOnglets; ++i) {
    // The edited slot already holds the new name and would match itself.
    if (i == CourbeCourante) continue;
    const auto s = static_cast<std::size_t>(i);
    if (memeUnite(grandeurDe(T.nomY[s]), y)) {
      T.iMonde[c()] = T.iMonde[s];
      mondeY = mondeCourant() - 1;
      break;
    }
  }
  AfficheOptionsCourbe();
  MajTitresOnglets();
}

void TcoordonneesPhys::MemeXClick(bool coche) {
  // Ticking overwrites the other abscissas, and unticking does not bring them back. The wireframe
  // box is offered only while abscissas may differ.
  memeX.coche = coche;
  if (coche)
    for (int i = 2; i <= MaxOrdonnees; ++i) Transfert.nomX[static_cast<std::size_t>(i)] = Transfert.nomX[1];
  filDeFer.visible = !coche;
  MajTitresOnglets();
}

// ---- Graduations and worlds ----------------------------------------------------------

void TcoordonneesPhys::echelleAuto() {
  // Drops fixed bounds and zoom. Both graduation handlers need this, as bounds set on a linear
  // axis may be zero or negative and have no logarithm.
  echelleBloqueeVisible = false;
  Transfert.UseDefaut = false;
  Transfert.UseDefautX = false;
  Transfert.useZoom = false;
  Transfert.AutoTick = true;
}

void TcoordonneesPhys::ZoomAutoClick() { echelleAuto(); }

void TcoordonneesPhys::GraduationXChange(int item) {
  if (item < 0 || item > 2) return;
  graduationX = item;
  Transfert.Grad[0] = static_cast<Tgraduation>(item);
  zeroX.visible = !polaire.coche && item == gLin;
  echelleAuto();
  regleOrthonorme();
}

void TcoordonneesPhys::GraduationYChange(int item) {
  if (item < 0 || item > 4) return;
  graduationY = item;
  const auto a = static_cast<std::size_t>(mondeCourant());
  // The graduation belongs to the world, so it changes for every curve placed on it.
  Transfert.Grad[a] = static_cast<Tgraduation>(item);
  zeroY.visible = !polaire.coche && item == gLin;
  minidBVisible = item == gdB || polaire.coche;
  minidB = std::clamp(arrondi(polaire.coche ? Transfert.ZeroPolaire : Transfert.MinidB[a]), -200, 0);
  echelleAuto();
  regleOrthonorme();
}

void TcoordonneesPhys::MondeChange(int item) {
  if (item < 0 || item > 2) return;
  mondeY = item;
  Transfert.iMonde[c()] = item + 1;
  // The displayed graduation goes with the curve and replaces that of the new world, including for
  // curves already there. Choosing item 1 with a decibel graduation sets Grad[2] to gdB, while
  // world 1 keeps its own.
  Transfert.Grad[static_cast<std::size_t>(item + 1)] = static_cast<Tgraduation>(graduationY);
  regleOrthonorme();
}

void TcoordonneesPhys::ZeroXClick(bool coche) {
  zeroX.coche = coche;
  Transfert.Zero[0] = coche;
}

void TcoordonneesPhys::ZeroYClick(bool coche) {
  zeroY.coche = coche;
  Transfert.Zero[static_cast<std::size_t>(mondeCourant())] = coche;
}

void TcoordonneesPhys::MinidBChange(int valeur) {
  minidB = std::clamp(valeur, -200, 0);
  if (polaire.coche)
    Transfert.ZeroPolaire = minidB;
  else
    Transfert.MinidB[static_cast<std::size_t>(mondeCourant())] = minidB;
}

// ---- Options of the graph --------------------------------------------------------------

void TcoordonneesPhys::PolaireClick(bool coche, bool user) {
  polaire.coche = coche;
  Transfert.optionGr.set(OgPolaire, coche);
  const bool visible = !coche;
  memeZero.visible = visible;
  labelEchelleVisible = visible;
  zeroX.visible = visible;
  zeroY.visible = visible;
  graduationXVisible = visible;
  graduationYVisible = visible;
  analyseur.visible = visible;
  if (coche) {
    orthonorme.permis = false;
    OrthonormeClick(true);
    // Called once polaire.coche is set, because it refreshes through AfficheCourbe, which reads
    // that box.
    AnalyseurClick(false);
  } else {
    // Provisional: regleOrthonorme, run by AfficheCourbe, withdraws the permission if a graduation
    // is not linear.
    orthonorme.permis = true;
  }
  if (user && !activation_) AfficheCourbe();
}

void TcoordonneesPhys::OrthonormeClick(bool coche) {
  orthonorme.coche = coche;
  Transfert.optionGr.set(OgOrthonorme, coche);
}

void TcoordonneesPhys::MemeEchelleClick(bool coche) {
  memeEchelle.coche = coche;
  Transfert.optionGr.set(OgMemeEchelle, coche);
}

void TcoordonneesPhys::AnalyseurClick(bool coche) {
  // The option itself is stored only by OKBtnClick; the refresh applies the constraints between
  // boxes.
  analyseur.coche = coche;
  AfficheCourbe();
}

void TcoordonneesPhys::SansModelisationClick() {
  sansModelisationVisible = false;
  modeleEnCours = false;
  // Has to precede LigneKindChange, which then turns the model kind into straight segments.
  modelePermis = false;
  ligne.permis = point.permis = ligneKindPermis = true;
  hintLigne.clear();
  LigneKindChange(ligneKind);
}

// ---- Line and points -------------------------------------------------------------------

void TcoordonneesPhys::LigneClick(bool coche) {
  ligne.coche = coche;
  Transfert.Trace[c()].set(trLigne, coche);
  ligneKindVisible = coche;
  ordreLissageVisible = coche && ligneKind == LiSpline;
  // A line other than straight segments brings its points with it; LigneKindChange applies the
  // same rule.
  if (coche && ligneKind != LiDroite) PointClick(true);
}

void TcoordonneesPhys::LigneKindChange(int kind) {
  // Impossible requests fall back to straight segments: a kind out of range, a model when not
  // permitted, a spline when the current page has more than maxPointsLissage points. Callers must
  // read ligneKind to know what was kept.
  if (kind < 0 || kind >= NbreLigne) kind = LiDroite;
  if (kind == LiModele && !modelePermis) kind = LiDroite;
  const Tpage* p = PageCouranteOuRien();
  if (kind == LiSpline && p && p->nmes() > maxPointsLissage) kind = LiDroite;
  ligneKind = kind;
  Transfert.Ligne[c()] = static_cast<Tligne>(kind);
  ordreLissageVisible = ligne.coche && kind == LiSpline;
  if (ligne.coche && kind != LiDroite) PointClick(true);
}

void TcoordonneesPhys::PointClick(bool coche) {
  point.coche = coche;
  Transfert.Trace[c()].set(trPoint, coche);
  pasPointVisible = coche && detail;
}

void TcoordonneesPhys::MotifChange(int m) {
  if (m < 0 || m >= static_cast<int>(itemsMotif.size())) return;
  motif = m;
  // With superposed pages, reperePage says what tells them apart: 0 line style, 1 marker, 2
  // colour. The matching handler then writes the entry of the active page and leaves the curve
  // alone; with reperePage at 1, a new colour still goes to the curve.
  if (superPages.coche && reperePage == 1) {
    motifPage[static_cast<std::size_t>(IndiceStylePage(pageActive))] = static_cast<Tmotif>(m);
    return;
  }
  motifCourbe[c()] = m;
  Transfert.Motif[c()] = static_cast<Tmotif>(m);
  // Without uncertainty drawing, regleLigne would replace this marker at the next refresh.
  if (m == mIncert) FixeTraceIncertitude(true);
}

void TcoordonneesPhys::CouleurChange(TCouleur col) {
  couleur = col;
  if (superPages.coche && reperePage == 2) {
    couleurPage[static_cast<std::size_t>(IndiceStylePage(pageActive))] = col;
  } else {
    couleurCourbe[c()] = static_cast<int>(col);
    Transfert.Couleur[c()] = col;
  }
  MajTitresOnglets();
}

void TcoordonneesPhys::StyleChange(int s) {
  if (s < psSolid || s > psDashDotDot) return;
  style = s;
  if (superPages.coche && reperePage == 0)
    stylePage[static_cast<std::size_t>(IndiceStylePage(pageActive))] = static_cast<TPenStyle>(s);
  else
    Transfert.Style[c()] = static_cast<TPenStyle>(s);
}

// ---- OK ----------------------------------------------------------------------------------

void TcoordonneesPhys::OKBtnClick() {
  TtransfertGraphe& T = Transfert;
  TsetOptionGraphe& o = T.optionGr;
  // A hidden box says nothing about the user's choice, so the stored option is left as it is.
  if (memeZero.visible) o.set(OgMemeZero, memeZero.coche);
  o.set(OgQuadrillage, grille.coche);
  OrdreLissage = std::clamp(ordreLissage, 3, 7);
  WidthEcran = std::clamp(widthEcran, 1, 5);
  TailleTexteGraphe = std::clamp(tailleTexte, 1, 9);
  NbreTexte = std::clamp(nbreTexte, 8, 99);
  TaillePoint = std::clamp(taillePoint, 1, 9);
  if (!orthonorme.visible) o.reset(OgOrthonorme);
  // The step counts only while its field is shown: a step of 4 with the details folded is stored
  // as 1.
  T.PasPoint = pasPointVisible ? std::clamp(pasPoint, 1, 32) : 1;
  // Levels -8 to 8 give exponents from about 0.37 to 2.72, and level 0 gives 1. Dividing by 8.0
  // avoids an integer division.
  ExposantGris = std::exp(std::clamp(niveauGris, -8, 8) / 8.0);
  OptionsXY = detailVisible && detail;
  ReperePage = std::clamp(reperePage, 0, 2);
  // Slots past the last tab may hold names left by a deletion, or the abscissa that MemeXClick
  // copies into all slots.
  for (int i = nbreOnglets + 1; i <= MaxOrdonnees; ++i) {
    T.nomX[static_cast<std::size_t>(i)].clear();
    T.nomY[static_cast<std::size_t>(i)].clear();
  }
  T.SuperposePage = superPages.visible && superPages.coche;
  T.FilDeFer = filDeFer.coche && !memeX.coche;
  o.set(OgZeroGradue, graduationZero.coche);
  o.set(OgAnalyseurLogique, analyseur.coche);
  // In the analyser, curve i goes on world i, unless pages are superposed, in which case worlds
  // stay as chosen.
  if (analyseur.coche) {
    if (!T.SuperposePage)
      for (int i = 1; i <= MaxOrdonnees; ++i) T.iMonde[static_cast<std::size_t>(i)] = i;
    o.reset(OgMemeZero);
  } else {
    // A single curve left on the second world returns to the first.
    if (nbreOnglets == 1 && T.iMonde[1] == 2) T.iMonde[1] = 1;
    // Every slot without an axis of its own (the dialog shows worlds 3 and
    // above as "sans") gets the next free world, so that no two share one.
    int suivant = 3;
    for (int i = 1; i <= nbreOnglets; ++i) {
      const auto s = static_cast<std::size_t>(i);
      // Worlds 1, 3, 3, 2 become 1, 3, 4, 2 if MaxMondes allows it. The minimum keeps later
      // numbers within MaxMondes.
      if (T.iMonde[s] >= 3) T.iMonde[s] = std::min(suivant++, MaxMondes);
    }
  }
  // The chosen index may be out of the list, hence the bounds. The indicator goes to the graph
  // and, if there is one, to the current page; an unticked box leaves both unchanged.
  if (indicateurCase.coche && indicateurChoisi >= 0 && indicateurChoisi < listeIndicateurs.Count()) {
    T.indicateur = listeIndicateurs.Item(indicateurChoisi);
    if (Tpage* p = PageCouranteOuRien()) p->indicateurP = T.indicateur;
  }
  // An empty mask gets bit 1 (value 2), so it is not left at zero.
  if (ZoneVirage == 0) ZoneVirage = 1u << 1;
  ConfigPage = configPage.visible && configPage.coche;
}
