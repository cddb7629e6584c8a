// The variables graph window's settings inside the documents: the '&'
// sub-sections written after the window's section line of a text document
// and the children of the XML document's "Graphe" element, and what the
// window keeps aside when it is told of a new document while one is open.
//
// Text document, in order: the sub-sections of graph 1, DEFAUT (the imposed
// scale), those of graph 2 ("Bis") and graph 3 ("Ter") when shown, the
// animation (ANIMATION), the placement (FENETRE), the per-page settings
// (DEBUT PAGE blocks), MODELECALC and the data cursors (CURSEUR, with the
// graph's suffix). A graph's sub-sections: LIGNE, COULEUR, MOTIF, X, Y,
// TRACE, [PointCl, PointCodeCl], MONDE, GRADUATION, ZERO, INVERSE, OPTIONS
// (26 lines), one DESSIN per annotation and one TANGENTE per construction,
// whose keyword carries the page number and the graph's suffix
// ("TANGENTE12Bis"); a TANGENTE without suffix is graph 1's. The page groups
// also hold graph 1's constructions (EQUIVALENCE, without kind or world):
// the page reader completes those read here and adds only the others.
// A value outside its type refuses the document.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "datawindow/fenetrevaleurs.h"
#include "docfiles/champsdocument.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "graph/annotations.h"
#include "graph/coordonneesxml.h"
#include "graph/echellemanuelle.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/transfertgraphe.h"
#include "graphwindow/graphevariab.h"
#include "modelling/optionsmodele.h"
#include "numeric/caracteres.h"
#include "numeric/litnombre.h"
#include "numeric/reels.h"
#include "numeric/strliste.h"
#include "numeric/xmlnoeud.h"

namespace {

// Worlds 0 to 2 are written; the reader accepts as many as the graph has.
constexpr int NbreMondesEcrits = 3;
// Has to match both the lines ecritGraphe writes under OPTIONS and the cases of the switch in
// LitConfig. An option is known by its rank alone, so a new one belongs at the end; a shorter
// section leaves the settings it lacks as they are.
constexpr int NbreOptions = 26;
// Two cursors of 8 lines each and one line of options.
constexpr int NbreLignesCurseur = 17;
// Ceiling given to the reader for line counts, ticks and window or cursor coordinates, so that a
// damaged number cannot ask for an endless read.
constexpr int CompteMaximal = MaxPoints * 16;
constexpr int nombreMotifs = static_cast<int>(mLigneEuler) + 1;
// Stands for a cursor without quantity in the text document, where the line has to exist to keep
// the count right. On reading, a name that matches no quantity gives a null pointer.
constexpr const char* sansGrandeur = "zzzzz";
// The contrast the coordinates dialog can give, exp(-1) .. exp(1): a file's
// value is kept within it (a narrower range would change -8 on reopening).
const double contrasteMini = std::exp(-1.0), contrasteMaxi = std::exp(1.0);
// Nesting of the XML groups read (COORD, OPTIONS, DEFAUT, ANIMATION).
constexpr int profondeurGroupes = 8;
// The graph that the XML elements being read describe: 1, or 2 and 3
// inside "GrapheBis" and "GrapheTer".
int grapheXMLLu = 1;


bool finitPar(const std::string& s, std::string_view fin) {
  // The length is compared first because the subtraction is unsigned and would wrap round for a
  // word shorter than the suffix.
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// The model's time range is kept with an imposed scale when it is one.
bool tempsModeleEcrit(const TgrapheKor& g) {
  return std::isfinite(g.MiniTemps) && std::isfinite(g.MaxiTemps) && g.MiniTemps < g.MaxiTemps;
}

// Before a document's slots are read: no slot names a quantity.
void videNomsSlots(TgrapheKor& g) {
  // Line, colour and mark are left alone, so a slot the document names without giving its style
  // keeps the window's.
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.nomX.clear();
    c.nomY.clear();
    c.couleurPoint.clear();
    c.Trace.reset(trSonagramme);
  }
}

// Slots written for a graph: up to the last one that names both quantities.
int slotsEcrits(const TgrapheKor& g) {
  // The rank of the last complete slot, not the number of complete ones: with slots 1 and 3
  // complete and slot 2 empty the result is 3, and slot 2 is written too so that slot 3 keeps its
  // rank.
  int n = 0;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    const TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    if (!c.nomX.empty() && !c.nomY.empty()) n = s;
  }
  return n;
}

// Annotations that the window rebuilds itself (animation, model lines,
// spectral lines, page marks) are not kept in the document.
bool dessinEcrit(const Tdessin& d) {
  return d.Identification != identAnimation && d.Identification != identDroite &&
         d.Identification != identRaie && d.repere == nullptr;
}

int positionIndicateur(const Tindicateur* i) {
  // -1 means no indicator, and also that the hook is not installed; indicateurNumero turns a
  // negative position back into null, so the two functions agree.
  if (!i || !fenetresDocument.PositionIndicateur) return -1;
  return fenetresDocument.PositionIndicateur(i);
}

Tindicateur* indicateurNumero(int position) {
  if (position < 0 || !fenetresDocument.IndicateurNumero) return nullptr;
  return fenetresDocument.IndicateurNumero(position);
}

void ecritGraphe(TecrivainKw3& f, TgrapheKor& g, const std::string& suffixe) {
  const int n = slotsEcrits(g);
  // Each sub-section goes through the same n slots in the same order, so line k of LIGNE, COULEUR,
  // X and the others describes slot k. The count in the header and the lines that follow have to
  // change together, since the reader relies on the count to find the next header.
  auto slots = [&g, n](auto&& ecrit) {
    for (int s = 1; s <= n; ++s) ecrit(g.coordonnee[static_cast<std::size_t>(s)]);
  };
  f.sousSection(n, "LIGNE" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritEntier(c.Ligne); });
  f.sousSection(n, "COULEUR" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritEntier(static_cast<long long>(c.couleur)); });
  f.sousSection(n, "MOTIF" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritEntier(c.Motif); });
  f.sousSection(n, "X" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritTexte(c.nomX); });
  f.sousSection(n, "Y" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritTexte(c.nomY); });
  f.sousSection(n, "TRACE" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritEntier(static_cast<long long>(c.Trace.to_ulong())); });
  bool couleurPoint = false;
  slots([&couleurPoint](const TCoordonnee& c) { couleurPoint = couleurPoint || !c.couleurPoint.empty(); });
  // Left out when no slot colours its points by a quantity; as soon as one does, all n slots get a
  // line, empty names included, to keep the ranks.
  if (couleurPoint) {
    f.sousSection(n, "PointCl" + suffixe);
    slots([&f](const TCoordonnee& c) { f.ecritTexte(c.couleurPoint); });
    f.sousSection(n, "PointCodeCl" + suffixe);
    slots([&f](const TCoordonnee& c) { f.ecritEntier(c.codeCouleur); });
  }
  f.sousSection(n, "MONDE" + suffixe);
  slots([&f](const TCoordonnee& c) { f.ecritEntier(c.iMondeC); });
  f.sousSection(NbreMondesEcrits, "GRADUATION" + suffixe);
  for (int m = 0; m < NbreMondesEcrits; ++m) f.ecritEntier(g.monde[static_cast<std::size_t>(m)].Graduation);
  f.sousSection(NbreMondesEcrits, "ZERO" + suffixe);
  for (int m = 0; m < NbreMondesEcrits; ++m) f.ecritBooleen(g.monde[static_cast<std::size_t>(m)].zeroInclus);
  f.sousSection(NbreMondesEcrits, "INVERSE" + suffixe);
  for (int m = 0; m < NbreMondesEcrits; ++m) f.ecritBooleen(g.monde[static_cast<std::size_t>(m)].axeInverse);

  f.sousSection(NbreOptions, "OPTIONS" + suffixe);
  f.ecritEntier(static_cast<long long>(g.OptionGraphe.to_ulong()));
  f.ecritEntier(static_cast<long long>(g.OptionModele.to_ulong()));
  f.ecritEntier(TracePoint);
  f.ecritEntier(OrdreLissage);
  f.ecritEntier(TaillePoint);
  // A fixed line: the reader ignores its value and clears useDefaut when it meets it. It has to
  // stay so that the twenty options after it keep their ranks.
  f.ecritEntier(0);
  f.ecritBooleen(g.superposePage);
  f.ecritBooleen(TraceIncertitude);
  f.ecritBooleen(ProjeteVecteur);
  f.ecritEntier(positionIndicateur(g.indicateur));
  f.ecritBooleen(g.FilDeFer);
  f.ecritBooleen(g.identificationPages);
  // Kept in hundredths: 0.25 is written 25 and read back as 25 / 100. A scale that is not finite
  // becomes 6, that is 0.06.
  f.ecritEntier(std::isfinite(EchelleVecteur) ? std::llround(EchelleVecteur * 100) : 6);
  f.ecritBooleen(ProlongeVect);
  // The contrast is kept whole (a rounded value would lose it).
  f.ecritReel(ExposantGris);
  f.ecritEntier(g.PasPoint);
  f.ecritBooleen(VitesseImposee);
  f.ecritBooleen(AjusteOrigine);
  f.ecritBooleen(UseSelect);
  f.ecritEntier(NvecteurMax);
  f.ecritEntier(NbreTexte);
  f.ecritEntier(WidthEcran);
  f.ecritReel(g.zeroPolaire);
  f.ecritBooleen(BandeConfiance);
  f.ecritBooleen(BandePrediction);
  f.ecritEntier(ReperePage);

  for (const auto& d : g.Dessins) {
    if (!d || !dessinEcrit(*d)) continue;
    // The count announced here has to equal the number of lines Store writes.
    f.sousSection(d->NbreData(), "DESSIN" + suffixe);
    d->Store(f);
  }
  // Every graph's constructions, with their kind and world (graph 1's are
  // also summed up in the page groups, which the page reader merges here).
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    for (const Tequivalence& e : g.Equivalences[static_cast<std::size_t>(p)]) {
      f.sousSection(NbreLignesTangente, "TANGENTE" + std::to_string(p) + suffixe);
      StoreEquivalence(f, e);
    }
}


void ecritCurseurs(TecrivainKw3& f, const TgrapheKor& g, const std::string& suffixe) {
  // Only cursors 4 and 5 are kept, in the order of lines that the CURSEUR branch of LitConfig
  // reads back.
  f.sousSection(NbreLignesCurseur, "CURSEUR" + suffixe);
  for (int k = 4; k <= 5; ++k) {
    const TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(k)];
    f.ecritEntier(c.xi);
    f.ecritEntier(c.yi);
    f.ecritEntier(c.index);
    f.ecritReel(c.xr);
    f.ecritReel(c.yr);
    f.ecritEntier(c.indexCourbe);
    f.ecritEntier(c.monde);
    f.ecritTexte(c.grandeur ? c.grandeur->nom : std::string(sansGrandeur));
  }
  f.ecritEntier(static_cast<long long>(g.optionCurseur.to_ulong()));
}

// A real of a DEFAUT or Maxi/MINI line: unreadable lines and the old
// "no value" mark 1E-26 give NaN.
double reelDefaut(TlecteurKw3& f) {
  double x = std::nan("");
  if (!TexteReelKw3(RogneBlancs(f.LitDonnee()), x)) return std::nan("");
  if (x == 1e-26) return std::nan("");
  return x;
}

TCouleur couleurDe(const std::string& ligne, TCouleur defaut) {
  long long v = 0;
  // An unreadable colour, or one that does not fit 32 unsigned bits, falls back to the default and
  // does not refuse the document.
  if (!TexteEntier(ligne, v) || v < 0 || v > 0xFFFFFFFFLL) return defaut;
  return static_cast<TCouleur>(v);
}

void lieAxes(TgrapheKor& g) {
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    // Names are what a document stores; the codes are derived from them, so this runs after the
    // names have been read. An empty name is given the unknown code without a lookup.
    c.codeY = c.nomY.empty() ? GrandeurInconnue : IndexNom(c.nomY);
    c.codeX = c.nomX.empty() ? GrandeurInconnue : IndexNom(c.nomX);
    c.Trace.reset(trSonagramme);
  }
  // Counted again from the names, since a document may give names to fewer slots than the window
  // showed before.
  g.NbreOrdonnee = slotsEcrits(g);
}

// Attribute integer; 1 when missing or unreadable.
int attribut(pugi::xml_node n, const char* nom) {
  pugi::xml_attribute a = n.attribute(nom);
  long long v = 0;
  // The default of 1 places a Tangente without Page on page 1, while a CurseurData without Index
  // gets 1 and is passed over, being neither 4 nor 5.
  if (!a || !TexteEntier(a.value(), v) || v < -1000000 || v > 1000000) return 1;
  return static_cast<int>(v);
}

// One animated parameter, 7 lines: step, name, start, end, active,
// geometric, value.
void ecritParamAnime(TecrivainKw3& f, const TparamAnimation& a) {
  // litParamAnime recognises these lines by their order alone; the 7 in ecritAnimation's header
  // and in its line count is the number of lines written here.
  f.ecritReel(a.PasA);
  f.ecritTextePlain(a.nomA);
  f.ecritReel(a.DebutA);
  f.ecritReel(a.FinA);
  f.ecritBooleen(a.Active);
  f.ecritBooleen(a.VariationLog);
  f.ecritReel(a.ValeurA);
}

// A real of an animation line: "Nan" and unreadable lines give defaut.
double reelAnime(TlecteurKw3& f, double defaut) {
  double x = defaut;
  if (!TexteReelKw3(RogneBlancs(f.LitDonnee()), x) || std::isnan(x)) return defaut;
  return x;
}

// Reads a parameter of P lines (P >= 1) into a, as written above; lines
// beyond the seventh are skipped.
void litParamAnime(TlecteurKw3& f, int P, TparamAnimation& a) {
  // lus counts the lines taken, and each read first asks reste. A block of 4 lines gives step,
  // name, start and end; the parameter is then inactive and linear, and its value is DebutA.
  int lus = 0;
  auto reste = [&] { return lus < P; };
  a.PasA = reste() ? (++lus, reelAnime(f, 1)) : 1;
  a.nomA = reste() ? (++lus, std::string(f.LitDonneeTextePlain())) : std::string();
  a.DebutA = reste() ? (++lus, reelAnime(f, 0)) : 0;
  // Without a readable end the range covers 16 steps: a start of 2 and a step of 0.5 give an end
  // of 10.
  a.FinA = reste() ? (++lus, reelAnime(f, a.DebutA + 16 * a.PasA)) : a.DebutA + 16 * a.PasA;
  a.Active = reste() && (++lus, f.LitBooleen());
  a.VariationLog = reste() && (++lus, f.LitBooleen());
  // Done before the value is read, so that a missing value defaults to the lower end.
  if (a.DebutA > a.FinA) std::swap(a.DebutA, a.FinA);
  a.ValeurA = reste() ? (++lus, reelAnime(f, a.DebutA)) : a.DebutA;
  // The ends are now in increasing order, so the step has to be positive as well.
  a.PasA = std::fabs(a.PasA);
  f.PasseLignes(P - lus);
}

TparamAnimation& paramAnime(int i) {
  // The index has to be within 0..NbreParamAnimes-1: callers clamp or test it first. Entries stay
  // in the global table, shared with the animator.
  if (!paramAnimes[i]) paramAnimes[i] = new TparamAnimation;
  return *paramAnimes[i];
}

}  // namespace

// ---- What is kept aside at a new document ------------------------------------------------

void TgrapheVariab::echangeGraphe(TgrapheKor& g, TreglagesDocument::Tgraphe& t) {
  using std::swap;
  // Members are exchanged, not copied, so a second call with the same record puts both sides back
  // as they were. That is what avecReglagesGardes relies on.
  swap(g.coordonnee, t.coordonnee);
  swap(g.NbreOrdonnee, t.NbreOrdonnee);
  swap(g.OptionGraphe, t.OptionGraphe);
  swap(g.OptionModele, t.OptionModele);
  for (std::size_t m = 0; m < NbreMondes; ++m) {
    Tmonde& w = g.monde[m];
    auto& v = t.monde[m];
    swap(w.Graduation, v.Graduation);
    swap(w.zeroInclus, v.zeroInclus);
    swap(w.axeInverse, v.axeInverse);
    swap(w.defini, v.defini);
    swap(w.minDefaut, v.minDefaut);
    swap(w.maxDefaut, v.maxDefaut);
    swap(w.mini, v.mini);
    swap(w.maxi, v.maxi);
    swap(w.deltaAxe, v.deltaAxe);
    swap(w.Nticks, v.Nticks);
  }
  swap(g.Dessins, t.Dessins);
  // The list of annotations has just changed hands, so a pointer to its current one would
  // designate an annotation the graph no longer holds.
  g.DessinCourant = nullptr;
  swap(g.superposePage, t.superposePage);
  swap(g.useDefaut, t.useDefaut);
  swap(g.useDefautX, t.useDefautX);
  swap(g.useZoom, t.useZoom);
  swap(g.AutoTick, t.AutoTick);
  swap(g.FilDeFer, t.FilDeFer);
  swap(g.identificationPages, t.identificationPages);
  swap(g.PasPoint, t.PasPoint);
  swap(g.indicateur, t.indicateur);
  swap(g.zeroPolaire, t.zeroPolaire);
  swap(g.CurseurOsc, t.CurseurOsc);
  swap(g.optionCurseur, t.optionCurseur);
}

// A document's graphs start from a fresh window's: their own defaults (model
// curves sampled over the axis, automatic scales, linear graduations) and
// the program's options the user set (OptionGrapheDefaut, the slots'
// colours and marks).
TgrapheVariab::TreglagesDocument::TreglagesDocument() {
  for (std::size_t i = 1; i <= 3; ++i) {
    // The fresh graph's settings end up in the record; neuf leaves with the record's initial
    // contents and is destroyed with them.
    TgrapheKor neuf;
    echangeGraphe(neuf, graphes[i]);
  }
}
TgrapheVariab::TreglagesDocument::~TreglagesDocument() = default;

void TgrapheVariab::echangeReglages(TreglagesDocument& r) {
  using std::swap;
  // Like echangeGraphe, this is its own inverse. A setting has to be exchanged here to be written
  // from the kept document rather than from the window's new state.
  for (int i = 1; i <= 3; ++i) echangeGraphe(G(i), r.graphes[static_cast<std::size_t>(i)]);
  swap(nbreGraphe, r.nbreGraphe);
  swap(residusItem, r.residusItem);
  swap(Curseur, r.Curseur);
  swap(etat, r.etat);
  swap(ConfigPage, r.ConfigPage);
  swap(transfertPages, r.transfertPages);
  swap(modelisation.lignesModele, r.lignesModele);
  swap(modelisation.etatModele, r.etatModele);
  swap(modelisation.ModeleCalc, r.ModeleCalc);
  swap(modelisation.EtatCalc, r.EtatCalc);
  swap(panneauModele, r.panneauModele);
  swap(modelePagesIndependantes, r.modelePagesIndependantes);
}

void TgrapheVariab::avecReglagesGardes(const std::function<void()>& ecrit) {
  // The destructor makes the second exchange, so the window gets its settings back even when ecrit
  // throws. Without kept settings both exchanges are skipped and ecrit works on the window as it
  // is. Calls must not be nested: an inner exchange would undo the outer one.
  struct Techange {
    TgrapheVariab& w;
    TreglagesDocument* r;
    Techange(TgrapheVariab& fenetre, TreglagesDocument* reglages) : w(fenetre), r(reglages) {
      if (r) w.echangeReglages(*r);
    }
    ~Techange() {
      if (r) w.echangeReglages(*r);
    }
  } echange(*this, gardeNouveau_.get());
  ecrit();
}

void TgrapheVariab::oublieGarde() {
  // With nothing kept aside the constructions in the graphs belong to the open document, so they
  // are left alone.
  if (!gardeNouveau_) return;
  gardeNouveau_.reset();
  // The constructions kept for the pages of the document that went.
  for (int i = 1; i <= 3; ++i) G(i).ResetEquivalence();
}

bool TgrapheVariab::TexteModeleCourant(std::vector<std::string>& lignes) const {
  // While settings are kept aside, the model text of the document they belong to is the answer,
  // not the window's new lines.
  if (gardeNouveau_) {
    lignes = gardeNouveau_->lignesModele;
    return true;
  }
  // While a document is read, its model text is not the window's yet.
  if (majFichierEnCours) return false;
  lignes = modelisation.lignesModele;
  return true;
}

void TgrapheVariab::ReprendTexteModele() {
  // Does nothing in the two states where TexteModeleCourant does not answer with the window's own
  // lines, so the shared text cannot overwrite them at the wrong moment.
  if (gardeNouveau_ || majFichierEnCours) return;
  modelisation.lignesModele = TexteModele.items();
  modelisation.MemoModeleChange();
  if (rappels.majMemoModele) rappels.majMemoModele();
}

void TgrapheVariab::VideConfig() {
  TconfigBrute::VideConfig();
  oublieGarde();
  nouveauDocument(false);
}

namespace {

// The pages' fit states are written while the document has a model, shown
// or folded.
bool etatAjustementEcrit(const Tmodelisation& m) {
  if (NbrePages <= 0) return false;
  // A compiled model is enough by itself; otherwise one line of text that is not blank suffices,
  // so a model still being typed has its page states written as well.
  if (m.etatModele.test(ModeleDefini)) return true;
  return std::any_of(m.lignesModele.begin(), m.lignesModele.end(), [](const std::string& l) { return !LigneBlanche(l); });
}

}  // namespace

void TgrapheVariab::prendEtatsPages(TetatsAnalyse& e) const {
  // Reads the window's live members, so it has to run inside avecReglagesGardes: PrendEtats opens
  // that exchange itself, while the two writers call this from within their own.
  TajustementsPages& a = e.pages;
  a.ecrit = etatAjustementEcrit(modelisation);
  a.nbreModeles = std::clamp(NbreModele, 0, MaxModeles);
  // Page p is stored at index p - 1.
  a.pages.assign(static_cast<std::size_t>(std::clamp(NbrePages, 0, MaxPages)), {});
  for (int p = 1; p <= static_cast<int>(a.pages.size()); ++p) {
    TajustementPageFichier& s = a.pages[static_cast<std::size_t>(p - 1)];
    const Tpage* page = PageNumero(p);
    // A page that was not computed reports its deviations as NaN below, so the list still has one
    // value per model.
    s.calcule = page && page->ModeleCalcule;
    s.etat = static_cast<int>(modelisation.EtatAjustement(p));
    // Each model's deviation as the fit gave it (NaN: not computed).
    for (int k = 1; k <= a.nbreModeles; ++k)
      s.ecarts.push_back(s.calcule ? page->PrecisionModele[static_cast<std::size_t>(k)] : NaN);
  }
  // The model panel as the user left it, over a model.
  e.panneauReplie = a.ecrit && !panneauModele;
}

void TgrapheVariab::PrendEtats(TetatsAnalyse& e) {
  avecReglagesGardes([&] { prendEtatsPages(e); });
}

void TgrapheVariab::DonneEtats(const TetatsAnalyse& e) {
  const TajustementsPages& a = e.pages;
  // Clears what an earlier document left, since pages without a state in this one are skipped by
  // the loop.
  modelisation.OublieEtatsLus();
  modelisation.EtatCalcLu = a.ecrit;
  for (int p = 1; p <= std::min(static_cast<int>(a.pages.size()), MaxPages); ++p) {
    const TajustementPageFichier& s = a.pages[static_cast<std::size_t>(p - 1)];
    if (!s.lu) continue;
    const auto P = static_cast<std::size_t>(p);
    modelisation.ModeleCalc[P] = s.calcule;
    modelisation.EtatCalc[P] = static_cast<TajustementPage>(s.etat);
    // A page may have a state without deviations; EcartLu is then not set for it.
    if (s.ecarts.empty()) continue;
    modelisation.EcartLu[P] = true;
    // The whole row is filled: with two deviations read, models 1 and 2 get them and the later
    // ones get NaN, so no value of another document remains.
    for (int k = 1; k <= MaxModeles; ++k)
      modelisation.EcartCalc[P][static_cast<std::size_t>(k)] =
          k <= static_cast<int>(s.ecarts.size()) ? s.ecarts[static_cast<std::size_t>(k - 1)] : NaN;
  }
  panneauLuReplie = e.panneauReplie;
}

// ---- Text document ----------------------------------------------------------------------

void TgrapheVariab::EcritConfig(TecrivainKw3& f) {
  // Called before the exchange so that it fills the live window's state; inside, it would write
  // into the settings kept for the other document.
  if (rappels.remplitEtat) rappels.remplitEtat();
  avecReglagesGardes([&] {
    TgrapheKor& g1 = G(1);
    ecritGraphe(f, g1, "");
    if (EchelleImposee(g1)) {
      EcritEchelleImposee(f, g1);
      // The model's time range of the manual scale (a keyword older
      // readers pass over).
      if (tempsModeleEcrit(g1)) {
        f.sousSection(2, "TEMPS MODELE");
        f.ecritReel(g1.MiniTemps);
        f.ecritReel(g1.MaxiTemps);
      }
    }
    // A second graph is written only when it is shown as a graph of its own: a residuals graph is
    // left out. nbreGraphe holds a single layout, so a document has either Bis or Ter
    // sub-sections.
    if (!residusItem && nbreGraphe == DeuxGrVert) ecritGraphe(f, G(2), "Bis");
    if (!residusItem && nbreGraphe == DeuxGrHoriz) ecritGraphe(f, G(3), "Ter");
    ecritAnimation(f);
    if (DispositionFenetres == 4)
      EcritDispositionFenetre(f, {etat.etatFenetre, etat.haut, etat.gauche, etat.largeur, etat.hauteur});
    if (ConfigPage)
      for (int k = 1; k <= 13; ++k)
        if (const auto& bloc = transfertPages[static_cast<std::size_t>(k)]) bloc->Ecrit(f, k);
    // The pages' fits, whether the model panel is shown or folded.
    TetatsAnalyse etats;
    // Calls the inner function and not PrendEtats, whose own exchange would put the kept settings
    // away again in the middle of the writing.
    prendEtatsPages(etats);
    Champ(Tchamp::ajustementsPages).ecritKw3(f, etats);
    Champ(Tchamp::panneauModele).ecritKw3(f, etats);
    // The cursors are meaningful with this tool only; with another one the document holds no
    // CURSEUR.
    if (Curseur == curReticuleData) {
      ecritCurseurs(f, g1, "");
      if (!residusItem && nbreGraphe == DeuxGrVert) ecritCurseurs(f, G(2), "Bis");
      if (!residusItem && nbreGraphe == DeuxGrHoriz) ecritCurseurs(f, G(3), "Ter");
    }
  });
}

void TgrapheVariab::ecritAnimation(TecrivainKw3& f) {
  const int n = std::clamp(etat.NbreParamAnim, 0, NbreParamAnimes);
  // Parameters of a stopped animation are still written, under "ANIMATION valeurs", so that their
  // ranges and values survive.
  if (etat.animation == animAucune && n == 0) return;
  if (etat.animation == animTemporelle) {
    f.sousSection(2, "ANIMATION temporelle");
    f.ecritEntier(etat.nbreTick);
    f.ecritBooleen(etat.lignePoint);
  } else {
    // The three lines besides the blocks are the block size, nbreTick and titreAnim. Two
    // parameters make 7 * 2 + 3 = 17 lines.
    f.sousSection(7 * n + 3, etat.animation == animAucune ? "ANIMATION valeurs" : "ANIMATION manuelle");
    f.ecritEntier(7);
    for (int i = 0; i < n; ++i) ecritParamAnime(f, paramAnime(i));
    f.ecritEntier(etat.nbreTick);
    f.ecritBooleen(etat.titreAnim);
  }
}

void TgrapheVariab::LitConfig(TlecteurKw3& f) {
  oublieGarde();
  // Still set when this method returns; until it is cleared, TexteModeleCourant answers false and
  // ReprendTexteModele does nothing.
  majFichierEnCours = true;
  Curseur = curSelect;
  etat.animation = animAucune;
  etat.titreAnim = false;
  etat.placementLu = false;
  for (int i = 1; i <= 3; ++i) {
    for (int m = 0; m <= 3; ++m) {
      // The axes point to quantities, which may be those of the document being replaced.
      G(i).monde[static_cast<std::size_t>(m)].Axe = nullptr;
      G(i).monde[static_cast<std::size_t>(m)].defini = false;
    }
    // Only the slots the document names are shown: those of the document
    // that went are emptied.
    videNomsSlots(G(i));
  }
  modelisation.OublieEtatsLus();
  // The layout is not stored as such: it stays at one graph until a keyword ending in Bis or Ter
  // is met.
  nbreGraphe = UnGr;
  WidthEcran = 1;
  TetatsAnalyse lus;

  // At each turn ligneLue holds a sub-section header. A branch has to take exactly the L lines
  // announced, because a data line left over would not begin with '&' and would end the loop
  // before the rest of the settings.
  while (!f.ligneLue.empty() && f.ligneLue.front() == '&') {
    configCharge = true;
    const std::string ligne = f.ligneLue;
    const int L = f.NbreSection(CompteMaximal);
    std::string mot(MotSection(ligne));

    if (mot.rfind("DEBUT PAGE", 0) == 0) {
      const int k = f.LitEntierBorne(-CompteMaximal, CompteMaximal);
      // The block's own sub-sections follow this one: the remaining lines are skipped and the next
      // header is read, so that Lit starts on it.
      f.PasseLignes(L - 1);
      f.LitLigne();
      if (k >= 1 && k <= 13) {
        auto& bloc = transfertPages[static_cast<std::size_t>(k)];
        if (!bloc) bloc = std::make_unique<TtransfertGraphe>();
        bloc->Lit(f);
        ConfigPage = true;
      } else {
        // A block of another page number: read and dropped, the program's
        // settings it holds left as they were.
        const std::uint8_t tracePoint = TracePoint;
        const int ordre = OrdreLissage, taille = TaillePoint;
        const bool incert = TraceIncertitude;
        TtransfertGraphe perdu;
        perdu.Lit(f);
        TracePoint = tracePoint;
        OrdreLissage = ordre;
        TaillePoint = taille;
        FixeTraceIncertitude(incert);
      }
      // Goes round the LitLigne at the end of the loop, because the block's reader has already
      // stopped on the next header.
      continue;
    }

    // The suffix picks the graph and is then removed, so the tests below see the same words for
    // the three graphs: "CURSEURBis" becomes "CURSEUR" for graph 2 and "TANGENTE12Ter" becomes
    // "TANGENTE12" for graph 3.
    TgrapheKor* g = &G(1);
    if (finitPar(mot, "Bis")) {
      g = &G(2);
      nbreGraphe = DeuxGrVert;
      mot.resize(mot.size() - 3);
    } else if (finitPar(mot, "Ter")) {
      g = &G(3);
      nbreGraphe = DeuxGrHoriz;
      mot.resize(mot.size() - 3);
    }
    // Gives null for a rank the graph has no slot for. The callers read the line first and test
    // afterwards, so surplus lines are dropped without shifting what follows; monde works in the
    // same way.
    auto slot = [g](int s) -> TCoordonnee* {
      return s >= 1 && s <= MaxOrdonnees ? &g->coordonnee[static_cast<std::size_t>(s)] : nullptr;
    };
    auto monde = [g](int m) -> Tmonde* {
      return m >= 0 && m <= MaxMondes ? &g->monde[static_cast<std::size_t>(m)] : nullptr;
    };
    // Set when a branch ran into the next header while looking for data; reading another line at
    // the end of the loop would then lose that header.
    bool suivanteLue = false;

    if (mot == "X" || mot == "Y") {
      for (int s = 1; s <= L; ++s) {
        std::string nom = f.LitDonneeTexte();
        if (mot == "X" && nom == "Longueur d''onde") nom = "λ";
        if (TCoordonnee* c = slot(s)) (mot == "X" ? c->nomX : c->nomY) = std::move(nom);
      }
    } else if (mot == "MONDE" || mot == "GRADUATION") {
      for (int s = 1; s <= L; ++s) {
        const std::string& l = f.LitDonnee();
        if (!l.empty() && l.front() == '&') {
          suivanteLue = true;  // a short sub-section: the line is the next header
          break;
        }
        long long v = 0;
        if (!TexteEntier(l, v)) throw ELectureKw3(messageErreurLectureFichier);
        if (mot == "MONDE") {
          if (v < 0 || v > MaxMondes) DonneesIncorrectes();
          if (TCoordonnee* c = slot(s)) c->iMondeC = static_cast<int>(v);
        } else {
          if (v < gLin || v > gBits) DonneesIncorrectes();
          // Lines count from 1 and worlds from 0, so the first line is the abscissa's world.
          if (Tmonde* w = monde(s - 1)) w->Graduation = static_cast<Tgraduation>(v);
        }
      }
    } else if (mot == "OPTIONS") {
      // Each case takes exactly one line, whatever it does with the value. A section of 15 lines
      // sets options 1 to 15 and leaves the others, and lines beyond the twenty-sixth are skipped
      // after the loop.
      const int n = std::min(L, NbreOptions);
      for (int k = 1; k <= n; ++k) {
        switch (k) {
          case 1: g->OptionGraphe = TsetOptionGraphe(static_cast<unsigned long>(f.LitEntierBorne(0, 255))); break;
          case 2: g->OptionModele = TsetOptionModele(static_cast<unsigned long>(f.LitEntierBorne(0, 7))); break;
          case 3: {
            long long v = 1;
            // Read leniently: a bad value becomes 1 and the document is still accepted.
            if (!TexteEntier(f.LitDonnee(), v) || v < 0 || v > 255) v = 1;
            TracePoint = static_cast<std::uint8_t>(v);
            break;
          }
          case 4: OrdreLissage = f.LitEntierBorne(0, 1000); break;
          case 5: TaillePoint = f.LitEntierBorne(0, 1000); break;
          case 6:
            f.LitDonnee();
            // OPTIONS comes before DEFAUT in the document; in the other order this line would
            // cancel the imposed scale.
            g->useDefaut = false;
            break;
          case 7: g->superposePage = f.LitBooleen(); break;
          case 8: FixeTraceIncertitude(f.LitBooleen()); break;
          case 9: ProjeteVecteur = f.LitBooleen(); break;
          case 10: {
            long long v = -1;
            // Anything that is not a valid position becomes -1, which indicateurNumero turns into
            // no indicator.
            if (!TexteEntier(f.LitDonnee(), v) || v < 0 || v > CompteMaximal) v = -1;
            g->indicateur = indicateurNumero(static_cast<int>(v));
            break;
          }
          case 11: g->FilDeFer = f.LitBooleen(); break;
          case 12: {
            const bool b = f.LitBooleen();
            // One setting for the three graphs, whichever of them the section belongs to.
            for (int i = 1; i <= 3; ++i) G(i).identificationPages = b;
            break;
          }
          case 13: {
            long long v = 0;
            // Hundredths turned back into a scale: 25 gives 0.25. A zero, as a scale under 0.005
            // is written, keeps the present value.
            if (TexteEntier(f.LitDonnee(), v) && v > 0 && v <= 10000) EchelleVecteur = static_cast<double>(v) / 100;
            break;
          }
          case 14: ProlongeVect = f.LitBooleen(); break;
          case 15: {
            const double x = reelDefaut(f);
            if (!std::isnan(x)) ExposantGris = std::clamp(x, contrasteMini, contrasteMaxi);
            break;
          }
          case 16: g->PasPoint = f.LitEntierBorne(1, MaxPoints); break;
          case 17: VitesseImposee = f.LitBooleen(); break;
          case 18: AjusteOrigine = f.LitBooleen(); break;
          case 19: UseSelect = f.LitBooleen(); break;
          case 20: NvecteurMax = f.LitEntierBorne(1, MaxPoints); break;
          case 21: NbreTexte = f.LitEntierBorne(0, MaxPoints); break;
          case 22: {
            const double x = reelDefaut(f);
            // Taken as a real and rounded, so a width of 2.4 gives 2; outside 1..100 the value 1
            // set at the start remains.
            if (std::isfinite(x) && x >= 1 && x <= 100) WidthEcran = static_cast<int>(std::lround(x));
            break;
          }
          case 23: {
            const double x = reelDefaut(f);
            g->zeroPolaire = std::isfinite(x) ? x : 0;
            break;
          }
          case 24: BandeConfiance = f.LitBooleen(); break;
          case 25: BandePrediction = f.LitBooleen(); break;
          case 26: ReperePage = f.LitEntierBorne(0, 2); break;
          default: break;
        }
      }
      f.PasseLignes(L - n);
    } else if (mot == "ZERO" || mot == "INVERSE") {
      for (int s = 1; s <= L; ++s) {
        const bool b = f.LitBooleen();
        if (Tmonde* w = monde(s - 1)) (mot == "ZERO" ? w->zeroInclus : w->axeInverse) = b;
      }
    } else if (mot == "Maxi" || mot == "MINI") {
      for (int s = 1; s <= L; ++s) {
        // ecritGraphe does not write these two words, but documents that hold them are read: one
        // bound per world, NaN when there is none.
        const double x = reelDefaut(f);
        if (Tmonde* w = monde(s - 1)) (mot == "Maxi" ? w->maxDefaut : w->minDefaut) = x;
      }
    } else if (mot == "DESSIN") {
      auto d = std::make_unique<Tdessin>(g);
      d->Load(f, L);
      g->Dessins.push_back(std::move(d));
    } else if (const TchampDocument* c = ChampKw3(TsectionChamp::grapheVariab, mot)) {
      // The fields are gathered in lus and handed over by DonneEtats once the whole configuration
      // has been read.
      c->litKw3(f, mot, lus);
    } else if (mot == "CURSEUR" || mot == "RetModele") {
      const bool deux = mot == "CURSEUR";
      int lus = 0;
      // CURSEUR describes cursors 4 and 5, in 17 lines; RetModele describes cursor 5 alone, in 9.
      for (int k = deux ? 4 : 5; k <= 5; ++k) {
        TCurseurOsc& c = g->CurseurOsc[static_cast<std::size_t>(k)];
        c.xi = f.LitEntierBorne(-CompteMaximal, CompteMaximal);
        c.yi = f.LitEntierBorne(-CompteMaximal, CompteMaximal);
        c.index = f.LitEntierBorne(-1, MaxPoints);
        c.xr = reelDefaut(f);
        c.yr = reelDefaut(f);
        c.indexCourbe = f.LitEntierBorne(-1, CompteMaximal);
        c.monde = f.LitEntierBorne(0, MaxMondes);
        const TcodeGrandeur q = IndexNom(f.LitDonneeTexte());
        c.grandeur = (q != GrandeurInconnue && q < NbreSlots) ? grandeurs[q] : nullptr;
        // The world of a cursor goes with its quantity: without one it returns to world 0.
        if (!c.grandeur) c.monde = 0;
        lus += 8;
      }
      g->optionCurseur = TsetOptionCurseur(static_cast<unsigned long>(f.LitEntierBorne(0, 31)));
      ++lus;
      f.PasseLignes(L - lus);
    } else if (mot == "TRACE") {
      for (int s = 1; s <= L; ++s) {
        // The upper bound has one bit set for each existing trace kind, so an unknown bit is
        // refused; the two kinds cleared next are not taken from a document.
        TsetTrace t(static_cast<unsigned long>(f.LitEntierBorne(0, (1 << NbreTrace) - 1)));
        t.reset(trTexte);
        t.reset(trSonagramme);
        if (TCoordonnee* c = slot(s)) c->Trace = t;
      }
    } else if (mot == "PointCl") {
      for (int s = 1; s <= L; ++s) {
        std::string t = f.LitDonneeTexte();
        if (TCoordonnee* c = slot(s)) c->couleurPoint = std::move(t);
      }
    } else if (mot == "PointCodeCl") {
      for (int s = 1; s <= L; ++s) {
        const int v = f.LitEntierBorne(tHue, tSigne);
        if (TCoordonnee* c = slot(s)) c->codeCouleur = static_cast<tcodeCouleur>(v);
      }
    } else if (mot == "COULEUR" || mot == "Couleur" || mot == "couleur") {
      for (int s = 1; s <= L; ++s) {
        const std::string& l = f.LitDonnee();
        if (TCoordonnee* c = slot(s))
          c->couleur = couleurDe(l, static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(s)]));
      }
    } else if (mot == "LIGNE") {
      for (int s = 1; s <= L; ++s) {
        const int v = f.LitEntierBorne(0, NbreLigne - 1);
        if (TCoordonnee* c = slot(s)) c->Ligne = static_cast<Tligne>(v);
      }
    } else if (mot == "MOTIF") {
      for (int s = 1; s <= L; ++s) {
        const int v = f.LitEntierBorne(0, nombreMotifs - 1);
        if (TCoordonnee* c = slot(s)) c->Motif = static_cast<Tmotif>(v);
      }
    } else if (mot.rfind("TANGENTE", 0) == 0 || mot.rfind("Tangente", 0) == 0) {
      long long p = 0;
      // 8 is the length of the keyword: "TANGENTE12" gives page 12. Without a readable number the
      // page is 0, and the construction is read to keep the place in the document, then dropped.
      if (!TexteEntier(std::string_view(mot).substr(8), p)) p = 0;
      Tequivalence e;
      LoadEquivalence(f, L, e);
      if (p >= 1 && p <= MaxPages) {
        g->Equivalences[static_cast<std::size_t>(p)].push_back(e);
        g->modif.set(gmEquivalence);
      }
    } else if (mot == "ANIMATION temporelle") {
      int lus = 0;
      // Both lines are optional; those not present leave the state as it was.
      if (L >= 1) {
        etat.nbreTick = f.LitEntierBorne(0, CompteMaximal);
        ++lus;
      }
      if (L >= 2) {
        etat.lignePoint = f.LitBooleen();
        ++lus;
      }
      f.PasseLignes(L - lus);
      etat.animation = animTemporelle;
    } else if (mot == "ANIMATION manuelle" || mot == "ANIMATION valeurs") {
      litAnimationParam(f, L, mot == "ANIMATION manuelle");
    } else if (mot == "FENETRE") {
      etat.etatFenetre = f.LitEntierBorne(0, 2);
      etat.haut = f.LitEntierBorne(-CompteMaximal, CompteMaximal);
      etat.gauche = f.LitEntierBorne(-CompteMaximal, CompteMaximal);
      etat.largeur = f.LitEntierBorne(0, CompteMaximal);
      etat.hauteur = f.LitEntierBorne(0, CompteMaximal);
      f.PasseLignes(L - 5);
      etat.placementLu = true;
      // Layout 4 is the one in which the writers store a placement, so reading a placement brings
      // it back.
      FixeDispositionFenetres(4);
    } else if (mot == "DEFAUT") {
      LitEchelleImposee(f, *g, L);
    } else if (mot == "TEMPS MODELE") {
      const double mini = L >= 1 ? reelDefaut(f) : NaN;
      const double maxi = L >= 2 ? reelDefaut(f) : NaN;
      f.PasseLignes(L - 2);
      // Both bounds have to be present and in order; otherwise the graph keeps the range it had.
      if (std::isfinite(mini) && std::isfinite(maxi) && mini < maxi) {
        g->MiniTemps = mini;
        g->MaxiTemps = maxi;
      }
    } else {
      // The sub-sections of other versions.
      f.PasseLignes(L);
    }
    if (!suivanteLue) f.LitLigne();
  }
  // Left until the end because X and Y names come in separate sub-sections and the codes need
  // both.
  for (int i = 1; i <= 3; ++i) lieAxes(G(i));
  // An annotation of this kind in the document shows that the animation's title was displayed,
  // whatever the ANIMATION lines said.
  for (const auto& d : G(1).Dessins)
    if (d && d->Identification == identAnimation) etat.titreAnim = true;
  DonneEtats(lus);
}

void TgrapheVariab::litAnimationParam(TlecteurKw3& f, int L, bool manuelle) {
  int lus = 0;
  // P is the number of lines per parameter, stated by the document itself, so blocks shorter or
  // longer than 7 lines can be read. With 0 the parameters are left alone and the remaining lines
  // are skipped.
  const int P = L >= 1 ? (++lus, f.LitEntierBorne(0, CompteMaximal)) : 0;
  if (P > 0) {
    // The table holds 13 parameters: the others are read and dropped.
    const int n = (L - lus) / P;
    int gardes = 0;
    for (int i = 0; i < n; ++i) {
      if (i < NbreParamAnimes) {
        TparamAnimation& a = paramAnime(i);
        litParamAnime(f, P, a);
        ++gardes;
      } else {
        f.PasseLignes(P);
      }
      lus += P;
    }
    etat.NbreParamAnim = gardes;
    // What is left after the whole blocks tells which closing lines exist: for 17 lines and P=7,
    // 16 % 7 = 2, so both the tick and the title follow. A remainder of 1 means the tick alone,
    // and 0 neither.
    const int r = (L - 1) % P;
    if (r >= 1 && lus < L) {
      etat.nbreTick = f.LitEntierBorne(0, CompteMaximal);
      ++lus;
    }
    if (r >= 2 && lus < L) {
      etat.titreAnim = f.LitBooleen();
      ++lus;
    }
  }
  f.PasseLignes(L - lus);
  etat.animation = manuelle ? animManuelle : animAucune;
  // Asks for the manual animation to be prepared again with the ranges just read.
  etat.InitManuelleAfaire = true;
  // The values of a stopped animation leave the scale the user set.
  if (!manuelle) return;
  TgrapheKor& g = G(1);
  g.modif.set(gmEchelle);
  // A running animation starts on an automatic scale. ANIMATION comes after DEFAUT in the
  // document, so this prevails over an imposed scale read before.
  g.useDefaut = g.useDefautX = g.useZoom = false;
  g.AutoTick = true;
}

// ---- XML document -------------------------------------------------------------------------

namespace {

// The data cursors 4 and 5 of a graph and their readouts, while the data
// reticle is the tool (as the text document's CURSEUR).
void ecritCurseursXML(pugi::xml_node element, const TgrapheKor& g) {
  for (int k = 4; k <= 5; ++k) {
    const TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(k)];
    pugi::xml_node n = element.append_child("CurseurData");
    n.append_attribute("Index").set_value(k);
    EcritNoeudInt(n, "Xi", c.xi);
    EcritNoeudInt(n, "Yi", c.yi);
    EcritNoeudInt(n, "Point", c.index);
    EcritNoeudFloat(n, "X", c.xr);
    EcritNoeudFloat(n, "Y", c.yr);
    EcritNoeudInt(n, "Courbe", c.indexCourbe);
    EcritNoeudInt(n, "Monde", c.monde);
    // A missing quantity is an empty text here, not the sansGrandeur mark of the text document,
    // since an XML child needs no filler.
    EcritNoeudStr(n, "Grandeur", c.grandeur ? c.grandeur->nom : std::string());
  }
  EcritNoeudInt(element, "OptionCurseur", static_cast<int>(g.optionCurseur.to_ulong()));
}

void litCurseurXML(pugi::xml_node n, TgrapheKor& g) {
  const int k = attribut(n, "Index");
  if (k < 4 || k > 5) return;
  TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(k)];
  // A number outside its bounds leaves the cursor's field as it was, where the text reader refuses
  // the document.
  auto entier = [&n](const char* nom, int mini, int maxi, int& v) {
    const int x = LitNoeudInt(n.child(nom));
    if (x >= mini && x <= maxi) v = x;
  };
  entier("Xi", -CompteMaximal, CompteMaximal, c.xi);
  entier("Yi", -CompteMaximal, CompteMaximal, c.yi);
  entier("Point", -1, MaxPoints, c.index);
  c.xr = LitNoeudFloat(n.child("X"));
  c.yr = LitNoeudFloat(n.child("Y"));
  entier("Courbe", -1, CompteMaximal, c.indexCourbe);
  entier("Monde", 0, MaxMondes, c.monde);
  const TcodeGrandeur q = IndexNom(n.child("Grandeur").text().get());
  c.grandeur = (q != GrandeurInconnue && q < NbreSlots) ? grandeurs[q] : nullptr;
  if (!c.grandeur) c.monde = 0;
}

// The children of one graph: its slots, options, imposed scale (graph 1
// only, as in the text document), annotations and constructions.
// etats: the pages' fit states, written with graph 1 (principal).
void ecritGrapheXML(pugi::xml_node element, TgrapheKor& g, bool principal, const TetatsAnalyse& etats) {
  const TsectionCoord section = SectionCoordDe(g);
  // The shared COORD writer handles the slots and returns the node that receives the remaining
  // options.
  pugi::xml_node o = EcritSectionCoordXML(element, section, slotsEcrits(g), formeCoordGraphe);
  EcritNoeudBool(o, "SuperPage", section.superposePage);
  EcritNoeudBool(o, "Ellipse", section.traceIncertitude);
  EcritNoeudBool(o, "ProjeteVecteur", ProjeteVecteur);
  EcritNoeudBool(o, "FilDeFer", g.FilDeFer);
  EcritNoeudBool(o, "ProlongeVect", ProlongeVect);
  EcritNoeudBool(o, "CouleurVitesseImposee", section.vitesseImposee);
  EcritNoeudInt(o, "ReperePage", section.reperePage);
  EcritNoeudInt(o, "OrdreLissage", OrdreLissage);
  EcritNoeudInt(o, "NvecteurMax", NvecteurMax);
  EcritNoeudInt(o, "NtexteMax", NbreTexte);
  // The text document does not hold this one.
  EcritNoeudBool(o, "AutoTick", g.AutoTick);
  // Kept by the text document too: the pen width and the grey contrast.
  EcritNoeudInt(o, "WidthEcran", WidthEcran);
  EcritNoeudFloat(o, "ContrasteGris", ExposantGris);
  // The abscissa's scale and the settings the text document keeps too.
  EcritNoeudInt(o, "GraduationX", g.monde[0].Graduation);
  EcritNoeudBool(o, "ZeroX", g.monde[0].zeroInclus);
  EcritNoeudBool(o, "InverseX", g.monde[0].axeInverse);
  EcritNoeudInt(o, "PasPoint", g.PasPoint);
  EcritNoeudInt(o, "TracePoint", TracePoint);
  EcritNoeudInt(o, "TaillePoint", TaillePoint);
  EcritNoeudBool(o, "Identification", g.identificationPages);
  EcritNoeudFloat(o, "ZeroPolaire", g.zeroPolaire);
  EcritNoeudInt(o, "Indicateur", positionIndicateur(g.indicateur));
  // These settings belong to the program or to graph 1's imposed scale, so they are written once
  // and not repeated for a second graph.
  if (principal) {
    // The vectors' and the fit's display settings the text document keeps.
    EcritNoeudInt(o, "EchelleVecteur", std::isfinite(EchelleVecteur) ? std::llround(EchelleVecteur * 100) : 6);
    EcritNoeudBool(o, "SelectPointsVecteur", UseSelect);
    EcritNoeudBool(o, "AjusteOrigine", AjusteOrigine);
    EcritNoeudBool(o, "BandeConfiance", BandeConfiance);
    EcritNoeudBool(o, "BandePrediction", BandePrediction);
    EcritEchelleImposeeXML(element, g);
    // The model's time range of the manual scale.
    if (EchelleImposee(g) && tempsModeleEcrit(g)) {
      EcritNoeudFloat(o, "MINIT", g.MiniTemps);
      EcritNoeudFloat(o, "MAXIT", g.MaxiTemps);
    }
  }
  for (const auto& d : g.Dessins) {
    if (!d || !dessinEcrit(*d)) continue;
    // The two names only describe the annotation; both are read back by the same LoadXML call.
    d->StoreXML(element.append_child(d->isTexte ? "TEXTE" : "SHAPE"));
  }
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p) {
    for (const Tequivalence& e : g.Equivalences[static_cast<std::size_t>(p)]) {
      pugi::xml_node t = element.append_child("Tangente");
      t.append_attribute("Page").set_value(p);
      StoreXMLEquivalence(t, e);
    }
    // The fit of a page does not depend on the graph, so it goes with graph 1 alone, page by page
    // next to its constructions.
    if (principal) Champ(Tchamp::ajustementsPages).ecritXml(element, etats, p);
  }
}

}  // namespace

void TgrapheVariab::EcritConfigXML(pugi::xml_node element) {
  if (rappels.remplitEtat) rappels.remplitEtat();
  avecReglagesGardes([&] {
    TetatsAnalyse etats;
    prendEtatsPages(etats);
    ecritGrapheXML(element, G(1), true, etats);
    Champ(Tchamp::panneauModele).ecritXml(element, etats, 0);
    if (Curseur == curReticuleData) ecritCurseursXML(element, G(1));
    // The second graph shown, beside or below the first.
    for (int i = 2; i <= 3; ++i) {
      // Graph 2 goes with the DeuxGrVert layout and graph 3 with DeuxGrHoriz, so at most one of
      // the two elements is written.
      if (residusItem || nbreGraphe != (i == 2 ? DeuxGrVert : DeuxGrHoriz)) continue;
      pugi::xml_node bis = element.append_child(i == 2 ? "GrapheBis" : "GrapheTer");
      ecritGrapheXML(bis, G(i), false, etats);
      if (Curseur == curReticuleData) ecritCurseursXML(bis, G(i));
    }
    const int nAnim = std::clamp(etat.NbreParamAnim, 0, NbreParamAnimes);
    // Parameters are written whatever the mode, a time animation included, where the text
    // document's "ANIMATION temporelle" holds just its two lines.
    if (etat.animation != animAucune || nAnim > 0) {
      pugi::xml_node an = element.append_child("ANIMATION");
      EcritNoeudBool(an, "AnimationTemporelle", etat.animation == animTemporelle);
      EcritNoeudBool(an, "AnimationManuelle", etat.animation == animManuelle);
      EcritNoeudBool(an, "TitreAnimation", etat.titreAnim);
      EcritNoeudInt(an, "NbreTick", etat.nbreTick);
      EcritNoeudBool(an, "LignePoint", etat.lignePoint);
      EcritNoeudInt(an, "NbreParamAnim", nAnim);
      for (int i = 0; i < nAnim; ++i) {
        pugi::xml_node pa = an.append_child("ParamAnim");
        pa.append_attribute("Index").set_value(i);
        paramAnime(i).storeXML(pa);
      }
    }
    // The window's placement, kept per window as in the text document.
    if (DispositionFenetres == 4) {
      pugi::xml_node fe = element.append_child("FENETRE");
      EcritNoeudInt(fe, "Etat", etat.etatFenetre);
      EcritNoeudInt(fe, "Haut", etat.haut);
      EcritNoeudInt(fe, "Gauche", etat.gauche);
      EcritNoeudInt(fe, "Largeur", etat.largeur);
      EcritNoeudInt(fe, "Hauteur", etat.hauteur);
    }
  });
}

// The COORD sections of the three graphs (1..3) while an XML element is
// read, and the display settings they carry: given to the graphs and the
// program once the element is read.
struct TgrapheVariab::TsectionsLues {
  // Index 0 is unused, so that graph numbers serve directly as indices.
  std::array<TsectionCoord, 4> graphes;
  TaffichageCoord affichage;
  TetatsAnalyse etats;  // the document's fields the element holds
};

namespace {

// What a read section gives its graph (its slot count is that of the slots
// named).
void appliqueSection(const TsectionCoord& s, TgrapheKor& g) {
  // Replaces the graph's slots, worlds and options as a whole. Whatever the section also holds
  // must be read into the section, because a value put directly into the graph would be
  // overwritten here.
  g.coordonnee = s.ordonnees;
  for (std::size_t m = 0; m < s.mondes.size(); ++m) {
    Tmonde& w = g.monde[m];
    w.Graduation = s.mondes[m].Graduation;
    w.zeroInclus = s.mondes[m].zeroInclus;
    w.axeInverse = s.mondes[m].axeInverse;
  }
  g.OptionGraphe = s.optionGraphe;
  g.OptionModele = s.optionModele;
  g.superposePage = s.superposePage;
  g.useDefaut = s.useDefaut;
  g.MiniTemps = s.miniTemps;
  g.MaxiTemps = s.maxiTemps;
}

}  // namespace

void TgrapheVariab::litConfigXMLNoeud(pugi::xml_node n, TsectionsLues& lues, int& slot, bool& defautLu,
                                      int profondeur) {
  // grapheXMLLu decides which graph and which section receive the element; it is 1 except inside
  // GrapheBis and GrapheTer.
  TgrapheKor& g = G(grapheXMLLu);
  TsectionCoord& section = lues.graphes[static_cast<std::size_t>(grapheXMLLu)];
  const std::string_view nom = n.name();
  auto enfants = [&] {
    // The groups nest a level or two: deeper elements of a hostile file are
    // passed over (no unbounded recursion).
    if (profondeur >= profondeurGroupes) return;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) litConfigXMLNoeud(c, lues, slot, defautLu, profondeur + 1);
  };
  // Leaves v alone and returns false outside the bounds, so the caller keeps the present setting:
  // a bad number costs one option, not the document.
  auto entier = [&n](int mini, int maxi, int& v) {
    const int x = LitNoeudInt(n);
    if (x < mini || x > maxi) return false;
    v = x;
    return true;
  };
  int v = 0;
  // Accepted only directly under the main element and while graph 1 is being read, so a second
  // graph cannot contain another one. It gets its own slot counter, and its defautGraphe is
  // dropped, as an imposed scale is applied to graph 1 alone.
  if ((nom == "GrapheBis" || nom == "GrapheTer") && grapheXMLLu == 1 && profondeur == 0) {
    nbreGraphe = nom == "GrapheBis" ? DeuxGrVert : DeuxGrHoriz;
    int slotGraphe = 0;
    bool defautGraphe = false;
    // The destructor returns to graph 1 even when reading a child throws; otherwise the elements
    // that follow, and later documents, would go to the wrong graph.
    struct Tgraphe {
      explicit Tgraphe(int i) { grapheXMLLu = i; }
      ~Tgraphe() { grapheXMLLu = 1; }
    } lu(nom == "GrapheBis" ? 2 : 3);
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) litConfigXMLNoeud(c, lues, slotGraphe, defautGraphe, profondeur + 1);
  } else if (nom == "COORD") {
    // The slot is passed by reference through the recursion, so the children of this COORD, and
    // only what comes before the next one, are read into it.
    slot = attribut(n, "Index");
    enfants();
  } else if (nom == "OPTIONS" || nom == "ANIMATION") {
    enfants();
  } else if (nom == "DEFAUT") {
    // The call stands before the "or" so that it is made even when a scale has already been read;
    // the other order would skip it.
    defautLu = LitEchelleImposeeXML(n, g) || defautLu;
  } else if (LitSectionCoordXML(n, section, lues.affichage, slot, formeCoordGraphe)) {
    // A slot's element or an option, read into the graph's section.
  } else if (nom == "GraduationX") {
    // Names the shared section reader recognises do not get this far. The abscissa's three
    // settings go to the section and not to the graph, since appliqueSection overwrites the
    // graph's worlds from it.
    if (entier(gLin, gBits, v)) section.mondes[0].Graduation = static_cast<Tgraduation>(v);
  } else if (nom == "ZeroX") {
    section.mondes[0].zeroInclus = LitNoeudBool(n);
  } else if (nom == "InverseX") {
    section.mondes[0].axeInverse = LitNoeudBool(n);
  } else if (nom == "AutoTick") {
    g.AutoTick = LitNoeudBool(n);
  } else if (nom == "FilDeFer") {
    g.FilDeFer = LitNoeudBool(n);
  } else if (nom == "PasPoint") {
    if (entier(1, MaxPoints, v)) g.PasPoint = v;
  } else if (nom == "Identification") {
    const bool b = LitNoeudBool(n);
    for (int i = 1; i <= 3; ++i) G(i).identificationPages = b;
  } else if (nom == "ZeroPolaire") {
    const double x = LitNoeudFloat(n);
    g.zeroPolaire = std::isfinite(x) ? x : 0;
  } else if (nom == "Indicateur") {
    // A negative number gives no indicator.
    g.indicateur = indicateurNumero(LitNoeudInt(n));
  } else if (nom == "TracePoint") {
    if (entier(0, 255, v)) TracePoint = static_cast<std::uint8_t>(v);
  } else if (nom == "TaillePoint") {
    if (entier(0, 1000, v)) TaillePoint = v;
  } else if (nom == "ProjeteVecteur") {
    ProjeteVecteur = LitNoeudBool(n);
  } else if (nom == "ProlongeVect") {
    ProlongeVect = LitNoeudBool(n);
  } else if (nom == "OrdreLissage") {
    if (entier(0, 1000, v)) OrdreLissage = v;
  } else if (nom == "NvecteurMax") {
    if (entier(1, MaxPoints, v)) NvecteurMax = v;
  } else if (nom == "WidthEcran") {
    if (entier(1, 100, v)) WidthEcran = v;
  } else if (nom == "EchelleVecteur") {
    if (entier(1, 10000, v)) EchelleVecteur = static_cast<double>(v) / 100;
  } else if (nom == "SelectPointsVecteur") {
    UseSelect = LitNoeudBool(n);
  } else if (nom == "AjusteOrigine") {
    AjusteOrigine = LitNoeudBool(n);
  } else if (nom == "BandeConfiance") {
    BandeConfiance = LitNoeudBool(n);
  } else if (nom == "BandePrediction") {
    BandePrediction = LitNoeudBool(n);
  } else if (nom == "CurseurData") {
    litCurseurXML(n, g);
  } else if (nom == "OptionCurseur") {
    if (entier(0, 31, v)) g.optionCurseur = TsetOptionCurseur(static_cast<unsigned long>(v));
  } else if (nom == "ContrasteGris") {
    const double x = LitNoeudFloat(n);
    if (std::isfinite(x)) ExposantGris = std::clamp(x, contrasteMini, contrasteMaxi);
  } else if (nom == "NtexteMax") {
    if (entier(0, MaxPoints, v)) NbreTexte = v;
  } else if (nom == "TEXTE" || nom == "SHAPE") {
    AjouteDessin(g)->LoadXML(n);
  } else if (nom == "Tangente") {
    const int p = attribut(n, "Page");
    // A construction for a page the table cannot hold is dropped.
    if (p < 1 || p > MaxPages) return;
    Tequivalence e;
    LoadXMLEquivalence(n, e);
    g.Equivalences[static_cast<std::size_t>(p)].push_back(e);
    g.modif.set(gmEquivalence);
  } else if (const TchampDocument* c = ChampXml(TsectionChamp::grapheVariab, nom)) {
    c->litXml(n, 0, lues.etats);
  } else if (nom == "AnimationTemporelle" || nom == "AnimationManuelle") {
    const TanimationEtat mode = nom == "AnimationTemporelle" ? animTemporelle : animManuelle;
    // The two flags may come in either order: a true one sets its mode, and a false one clears the
    // animation only if that mode was set. AnimationTemporelle true followed by AnimationManuelle
    // false therefore stays temporal.
    if (LitNoeudBool(n)) etat.animation = mode;
    else if (etat.animation == mode) etat.animation = animAucune;
  } else if (nom == "TitreAnimation") {
    etat.titreAnim = LitNoeudBool(n);
  } else if (nom == "LignePoint") {
    etat.lignePoint = LitNoeudBool(n);
  } else if (nom == "NbreTick") {
    if (entier(0, CompteMaximal, v)) etat.nbreTick = v;
  } else if (nom == "NbreParamAnim") {
    if (entier(0, NbreParamAnimes, v)) etat.NbreParamAnim = v;
  } else if (nom == "FENETRE") {
    // Read whole; a value out of range leaves the placement as it was.
    TetatFenetreGraphe e = etat;
    // The pointers lead into the copy e, so a missing or out-of-range child can leave the function
    // with nothing changed.
    const struct {
      const char* nom;
      int* v;
      int mini, maxi;
    } champs[] = {{"Etat", &e.etatFenetre, 0, 2},
                  {"Haut", &e.haut, -CompteMaximal, CompteMaximal},
                  {"Gauche", &e.gauche, -CompteMaximal, CompteMaximal},
                  {"Largeur", &e.largeur, 0, CompteMaximal},
                  {"Hauteur", &e.hauteur, 0, CompteMaximal}};
    for (const auto& ch : champs) {
      const pugi::xml_node x = n.child(ch.nom);
      if (!x) return;
      const int val = LitNoeudInt(x);
      if (val < ch.mini || val > ch.maxi) return;
      *ch.v = val;
    }
    // Only the five placement fields of the copy differ, so the animation settings in the same
    // structure are kept.
    etat = e;
    etat.placementLu = true;
    FixeDispositionFenetres(4);
  } else if (nom == "ParamAnim") {
    const int i = attribut(n, "Index");
    if (i >= 0 && i < NbreParamAnimes) paramAnime(i).loadXML(n);
  }
}

void TgrapheVariab::LitConfigXML(pugi::xml_node element) {
  oublieGarde();
  majFichierEnCours = true;
  Curseur = curSelect;
  for (int i = 1; i <= 3; ++i) {
    TgrapheKor& g = G(i);
    for (int m = 0; m <= 3; ++m) {
      g.monde[static_cast<std::size_t>(m)].Axe = nullptr;
      g.monde[static_cast<std::size_t>(m)].defini = false;
    }
    videNomsSlots(g);
  }
  modelisation.OublieEtatsLus();
  nbreGraphe = UnGr;
  WidthEcran = 1;
  configCharge = true;
  etat.animation = animAucune;
  etat.titreAnim = false;
  etat.placementLu = false;
  TsectionsLues lues;
  // The sections start from the graphs as they are now, their slots already emptied of names: an
  // option the document does not mention keeps the window's value, and a slot it does not mention
  // stays unnamed.
  for (int i = 1; i <= 3; ++i) lues.graphes[static_cast<std::size_t>(i)] = SectionCoordDe(G(i));
  lues.affichage = lues.graphes[1];
  int slot = 0;
  bool defautLu = false;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) litConfigXMLNoeud(c, lues, slot, defautLu, 0);
  // Has to come before lieAxes, which finds the codes from the slot names that this puts into the
  // graphs.
  for (int i = 1; i <= 3; ++i) appliqueSection(lues.graphes[static_cast<std::size_t>(i)], G(i));
  FixeTraceIncertitude(lues.affichage.traceIncertitude);
  VitesseImposee = lues.affichage.vitesseImposee;
  ReperePage = lues.affichage.reperePage;
  TgrapheKor& g = G(1);
  for (int i = 1; i <= 3; ++i) lieAxes(G(i));
  // Left until the sections are applied, since they set useDefaut, the worlds and the model's time
  // range of graph 1 and would undo an imposed scale applied earlier.
  if (defautLu) AppliqueEchelleImposeeXML(g);
  // Applied last, so the automatic scale prevails over an imposed one; here a time animation
  // resets the scale too, not just a manual one.
  if (etat.animation != animAucune) {
    g.modif.set(gmEchelle);
    g.useDefaut = g.useDefautX = g.useZoom = false;
    g.AutoTick = true;
    etat.InitManuelleAfaire = true;
  }
  // The pages' states come from lues, so they are handed over once the element has been read to
  // its end.
  DonneEtats(lues.etats);
}
