/*
 * Runs recurrence models typed as lines of text over a chosen number of steps, and prepares their
 * curves, panels and saved settings. Requests are queued by poste and run by TraiteMessages, which
 * calls travaille: it saves the document's shared model state, compiles the window's text into it,
 * handles the messages through Calcul, then puts the state back. The text must be compiled and
 * built before CalculModele runs. Results therefore move into members of the window, which
 * painting and the panels read later, and parameter values pass from one work to the next by name
 * in parametresLus. Painting starts with PreparePeinture, which rebuilds the curves when the flags
 * in modif ask for it.
 */
#include "analysis/euler.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <cmath>
#include <limits>
#include <utility>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/servicesmoteur.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/unitecalc.h"
#include "graph/reglagestrace.h"
#include "modelling/integrediff.h"
#include "modelling/optionsmodele.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {

// The high byte is the blue component in this colour order, so 0xFF0000 is not red.
constexpr TCouleur couleurModeleEuler = 0xFF0000;  // blue
constexpr TCouleur couleurAncienEuler = clSkyBlue;

// The prompt the paint offers ("t[i]=", a name and nothing after the
// sign): no line of the model until the user completes it.
bool inviteEuler(const std::string& l) {
  std::string s = l;
  SupprimeBlancs(s);
  constexpr std::string_view fin = "[i]=";
  // In "t[i]=" the suffix starts at 1 and so does the first bracket. In "a[i]=b[i]=" the suffix
  // starts at 6 but the first bracket is at 1, so the line is not a prompt. The suffix alone has
  // no name and fails the size test.
  return s.size() > fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0 &&
         s.find_first_of("[=") == s.size() - fin.size();
}

Tgrandeur* parametre(int p) {
  // Parameters count from 1; 0, which marks a model without an initial parameter, gives null like
  // any number out of range.
  if (p < 1 || p > MaxParametres) return nullptr;
  return parametres[rangParam(ParamNormal)][static_cast<std::size_t>(p)];
}

std::string nomGrandeurEuler(int i) {
  return (i >= 0 && i < NbreSlots && grandeurs[static_cast<std::size_t>(i)])
             ? grandeurs[static_cast<std::size_t>(i)]->nom
             : std::string();
}

// A quantity the graph can draw against the page's points: a variable
// whose column holds every point.
bool codeTracable(int code, const Tpage& page) {
  if (code < 0 || code >= NbreSlots) return false;
  const Tgrandeur* g = grandeurs[static_cast<std::size_t>(code)];
  return g && g->genreG == Variable &&
         page.ValeurVar[static_cast<std::size_t>(code)].size() >= static_cast<std::size_t>(page.nmes());
}

// A curve over its own copies of the values (the models' vectors change at
// each computation and belong to the document).
TCourbe* ajouteCourbePropre(TgrapheKor& g, const TVecteur& X, const TVecteur& Y, int n, int codeX,
                            int codeY) {
  TCourbe* c = g.AjouteCourbe(X, Y, 1, n, grandeurs[static_cast<std::size_t>(codeX)],
                              grandeurs[static_cast<std::size_t>(codeY)], pageCourante);
  c->valX.propre() = X;
  c->valY.propre() = Y;
  return c;
}

}  // namespace

// ---- Panels ---------------------------------------------------------------------------

void AffectePanneauxEuler(const std::vector<int>& paramInit, int nbreParametres, TpanneauxEuler& r) {
  // Two inverse tables are filled: panneau goes from parameter to panel, parametre from panel to
  // parameter. With paramInit {2} and three parameters, parameter 2 takes panel 1, while 1 and 3
  // take panels PanneauxInitiaux + 1 and PanneauxInitiaux + 2. If an exception leaves the
  // function, r stays partly filled.
  r = TpanneauxEuler();
  int initiaux = 0;
  for (const int p : paramInit) {
    // Models whose starting value is not a parameter come in as 0 and take no panel.
    if (p < 1 || p > MaxParametres) continue;
    if (initiaux == PanneauxInitiaux) throw EEulerError(messagePlusDeTroisVariables);
    ++initiaux;
    r.panneau[static_cast<std::size_t>(p)] = initiaux;
    r.ParamInit[static_cast<std::size_t>(p)] = true;
    r.parametre[static_cast<std::size_t>(initiaux)] = p;
  }
  // The total is tested before the second group is filled, so a text with too many parameters
  // altogether gets its own message instead of the one about the second group.
  if (nbreParametres > PanneauxInitiaux + PanneauxParametres) throw EEulerError(messagePlusDeSixParametres);
  int autres = 0;
  for (int p = 1; p <= nbreParametres && p <= MaxParametres; ++p) {
    if (r.ParamInit[static_cast<std::size_t>(p)]) continue;
    if (autres == PanneauxParametres) throw EEulerError(messagePlusDeTroisParametres);
    ++autres;
    r.panneau[static_cast<std::size_t>(p)] = PanneauxInitiaux + autres;
    r.parametre[static_cast<std::size_t>(PanneauxInitiaux + autres)] = p;
  }
}

// ---- Life -------------------------------------------------------------------------------

TgrapheEuler::TgrapheEuler() {
  // World 0 serves the abscissa and world 1 the ordinate, which is what Coordonnees and
  // AppliqueCoordonnees rely on.
  GraphePrinc.coordonnee[1].iMondeC = 1;
  GraphePrinc.NbreOrdonnee = 1;
  GraphePrinc.OptionGraphe = OptionGrapheDefaut;
}

TgrapheEuler::~TgrapheEuler() {
  // The registration is dropped only when it still points here, so another window registered since
  // then keeps its place.
  if (fenetresDocument.euler == this) fenetresDocument.euler = nullptr;
}

// ---- Messages ---------------------------------------------------------------------------

void TgrapheEuler::poste(int message) {
  // Nothing is computed here, so a handler may call this at any moment. A message posted from
  // inside Calcul is picked up by the loop of travaille that is already running.
  messages_.push_back(message);
  if (rappels.reveil) rappels.reveil();
}

void TgrapheEuler::TraiteMessages() {
  // The flag stops a nested call, which would otherwise take a second snapshot of a document state
  // already borrowed by the first.
  if (traitement_ || messages_.empty()) return;
  // The variables graph fits with the shared models (its fit lets the
  // events run): the messages wait for the end of its work, which
  // notifies this window.
  if (fenetresDocument.grapheVariab && fenetresDocument.grapheVariab->ModelesOccupes()) return;
  // The guard lowers the flag even when an exception leaves travaille, for instance the
  // EEulerError of AffectePanneauxEuler. The failing message has already left the queue; those
  // behind it stay for the next call.
  traitement_ = true;
  struct Tfin {
    bool& t;
    ~Tfin() { t = false; }
  } fin{traitement_};
  travaille();
}

// A snapshot of the shared model state, copied by the constructor and put back by the destructor,
// so the document gets its models' counts, parameters and results back on an exception too. A
// field of the page that this window's computation writes and that must survive has to be added on
// both sides.
struct TgrapheEuler::TetatDocument {
  int nbreModele = 0, nbreModeleSimulation = 0, nbreParametres = 0;
  std::array<std::string, MaxParametres + 1> noms{};
  std::array<double, MaxParametres + 1> valeurs{};
  Tpage* page = nullptr;
  TValeurParam valeurParam;
  TableauParam incert{}, incert95{};
  bool calcule = false, errone = false, ajustes = false, chi2Actif = false;
  TableauReal precision{}, chi2{};
  TableauBornes debut{}, fin{};
  std::array<TVecteur, MaxModeles + 1> theorique;
  // Every page's parameters: the Euler text's compile may place its own
  // parameters where the graph's were (their values swapped on every
  // page); each page gets its own back, fitted or not yet computed again.
  struct TparametresPage {
    Tpage* page = nullptr;
    TValeurParam valeurs;
    TableauParam incert{}, incert95{};
  };
  std::vector<TparametresPage> parametresPages;

  TetatDocument() {
    for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
      if (Tpage* q = pages[static_cast<std::size_t>(p)])
        parametresPages.push_back({q, q->ValeurParam, q->incertParam, q->incert95Param});
    nbreModele = NbreModele;
    nbreModeleSimulation = NbreModeleSimulation;
    nbreParametres = NbreParametres[ParamNormal];
    for (int k = 1; k <= MaxParametres; ++k)
      if (const Tgrandeur* g = parametre(k)) {
        noms[static_cast<std::size_t>(k)] = g->nom;
        valeurs[static_cast<std::size_t>(k)] = g->valeurCourante;
      }
    page = PageCouranteOuRien();
    // Without a current page only the counts, the parameter names and the values gathered above
    // are kept and restored.
    if (!page) return;
    valeurParam = page->ValeurParam;
    incert = page->incertParam;
    incert95 = page->incert95Param;
    calcule = page->ModeleCalcule;
    errone = page->ModeleErrone;
    ajustes = page->ParamAjustes;
    chi2Actif = page->chi2Actif;
    precision = page->PrecisionModele;
    chi2 = page->Chi2;
    debut = page->Debut;
    fin = page->Fin;
    for (int m = 1; m <= MaxModeles; ++m)
      if (const TVecteur* v = page->valeurTheorique(m)) theorique[static_cast<std::size_t>(m)] = *v;
  }
  ~TetatDocument() {
    // The counts, names and values are global and go back whatever page is shown; the results
    // further down depend on the page being the same.
    NbreModele = nbreModele;
    NbreModeleSimulation = nbreModeleSimulation;
    NbreParametres[ParamNormal] = nbreParametres;
    for (int k = 1; k <= MaxParametres; ++k)
      if (Tgrandeur* g = parametre(k)) {
        g->nom = noms[static_cast<std::size_t>(k)];
        g->valeurCourante = valeurs[static_cast<std::size_t>(k)];
      }
    // Each saved pointer is compared with the pages that exist now before it is used, so a page
    // removed in the meantime is skipped, not written to.
    for (const TparametresPage& s : parametresPages)
      for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
        if (pages[static_cast<std::size_t>(p)] == s.page) {
          s.page->ValeurParam = s.valeurs;
          s.page->incertParam = s.incert;
          s.page->incert95Param = s.incert95;
        }
    // The results below were copied from one page; if another has become current, they are not
    // written.
    if (!page || PageCouranteOuRien() != page) return;
    page->ValeurParam = valeurParam;
    page->incertParam = incert;
    page->incert95Param = incert95;
    page->ModeleCalcule = calcule;
    page->ModeleErrone = errone;
    page->ParamAjustes = ajustes;
    page->chi2Actif = chi2Actif;
    page->PrecisionModele = precision;
    page->Chi2 = chi2;
    page->Debut = debut;
    page->Fin = fin;
    for (int m = 1; m <= MaxModeles; ++m) {
      // Vectors saved with values are swapped back without a copy. When none was saved but one
      // exists now, the values are this window's: they become NaN so that they are not taken for
      // results of the document's models.
      TVecteur& v = theorique[static_cast<std::size_t>(m)];
      if (!v.empty())
        page->valeurTheoriqueEcrite(m).swap(v);
      else if (page->valeurTheorique(m))
        std::fill(page->valeurTheoriqueEcrite(m).begin(), page->valeurTheoriqueEcrite(m).end(), NaN);
    }
  }
};

void TgrapheEuler::travaille() {
  // The variables graph compiles its own models again once the document's
  // state is back (its fits kept).
  struct Tnotifie {
    ~Tnotifie() {
      if (fenetresDocument.grapheVariab) fenetresDocument.grapheVariab->ModelesCompilesAilleurs();
    }
  } notifie;
  // The order of these three locals matters, since they are destroyed in reverse. First prise
  // reads the parameters and results while this window's models are still in place, then etat puts
  // the document's state back, and last notifie tells the variables graph, which must find its own
  // state again.
  TetatDocument etat;
  struct Tprise {
    TgrapheEuler& e;
    ~Tprise() { e.prendParametres(); }
  } prise{*this};
  // The shared models may hold another text since the last work, so a model that was ready is
  // compiled again before any message. When the state has been reset, this is left to the message
  // itself.
  if (etatModele.test(ModeleDefini) && etatModele.test(ModeleConstruit)) recompile();
  // The queue is read again at each turn, so messages posted by Calcul are handled within the same
  // snapshot.
  while (!messages_.empty()) {
    const int m = messages_.front();
    messages_.pop_front();
    Calcul(m);
  }
}

// A quieter form of CompileModele: the memo is not trimmed, the axes are not chosen again and no
// iteration is posted. The counts must return to zero first because analyseModele adds its models
// after those already counted.
void TgrapheEuler::recompile() {
  etatModele.reset();
  NbreModele = 0;
  NbreModeleSimulation = 0;
  NbreParametres[ParamNormal] = 0;
  NommePas();
  analyseModele();
  if (!etatModele.test(ModeleDefini)) return;
  remetParametresLus();
  construit();
}

// Each name appears once in the list, the later value replacing the earlier one; a new name is
// added at the end.
void TgrapheEuler::fixeLu(const std::string& nom, double valeur) {
  for (auto& [n, v] : parametresLus)
    if (n == nom) {
      v = valeur;
      return;
    }
  parametresLus.emplace_back(nom, valeur);
}

// Must run while this window's parameters are still in the page, as it does from the guard in
// travaille. It copies what the panels will show, the result lines included, because the page
// returns to the document's values just afterwards.
void TgrapheEuler::prendParametres() {
  const Tpage* page = PageCouranteOuRien();
  calcule_ = page && page->ModeleCalcule && etatModele.test(ModeleDefini);
  lignesCalcul_ = lignesCalcul();
  parametresVus_.clear();
  if (!etatModele.test(ModeleDefini) || !page) return;
  for (int p = 1; p <= NbreParametres[ParamNormal] && p <= MaxParametres; ++p) {
    const Tgrandeur* g = parametre(p);
    const double v = page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)];
    parametresVus_.emplace_back(g ? g->nom : std::string(), v);
    // Values that are not finite are not remembered by name, so they cannot be handed back at the
    // next compile.
    if (g && !g->nom.empty() && std::isfinite(v)) fixeLu(g->nom, v);
  }
}

void TgrapheEuler::Calcul(int message) {
  switch (message) {
    case CalculCompile: {
      CompileModele();
      if (etatModele.test(ModeleDefini)) {
        // The defaults are filled in first, then the values taken from the data replace them for
        // the initial parameters. After a syntax error neither branch runs and the panels keep
        // their last content.
        AfficheParametres();
        if (changementMemo) ValeursInitialesExp();
      } else if (etatModele.test(PasDeModele)) {
        AfficheParametres();
      }
      break;
    }
    case CalculIteration: {
      // CompileModele also builds the model when the text is correct; the next test covers a model
      // that is defined but not yet built.
      if (!etatModele.test(ModeleDefini)) CompileModele();
      if (etatModele.test(ModeleDefini) && !etatModele.test(ModeleConstruit)) ConstruitModele();
      if (etatModele.test(ModeleDefini) && etatModele.test(ModeleConstruit)) {
        if (UnitParam && !etatModele.test(UniteParamDefinie)) {
          // An error of units is reported but does not stop the computation, and the flag stays
          // down.
          try {
            CalculUniteParam();
            etatModele.set(UniteParamDefinie);
          } catch (const EUniteError& e) {
            AfficheErreur(e.what(), 107);
          }
        }
        if (Tpage* page = PageCouranteOuRien()) {
          // "0" pressed: the initial values take the first data value.
          for (const int p : valeursInitiales_)
            for (int m = 1; m <= NbreModele && page->nmes() > 0; ++m) {
              if (paramInitModele[static_cast<std::size_t>(m)] != p) continue;
              const TcodeGrandeur y = modeles[static_cast<std::size_t>(m)]->indexY;
              if (y < NbreSlots && !page->ValeurVar[y].empty())
                page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)] = page->ValeurVar[y][0];
            }
          const int p = ancien_.first;
          if (p >= 1 && p <= NbreParametres[ParamNormal] && parametre(p))
            oldParam = parametre(p)->formatNomEtUnite(ancien_.second, false);
        }
        valeursInitiales_.clear();
        ancien_.first = 0;
        ParametresParDefaut();
        // The current vectors must be set aside before CalculModele exchanges them with those of
        // the models; afterwards the previous curve would be lost.
        GardeCourbesPrecedentes();
        CalculModele();
        calculSaisi_ = false;
        majBtnActif = false;
        if (GraphePrinc.OptionModele.test(OmEchelle)) GraphePrinc.monde[0].defini = false;
      }
      // Posted even when no model could be computed, so the window is redrawn after a failure as
      // well.
      poste(MessageResultat);
      break;
    }
    case MessageResultat:
      GraphePrinc.modif.reset();
      // gmModele makes PreparePeinture throw the curves away and build them again from the new
      // vectors.
      GraphePrinc.modif.set(gmModele);
      GraphePrinc.modif.set(gmValeurModele);
      if (rappels.redessine) rappels.redessine();
      break;
    default: break;
  }
}

// ---- Compiling the model text -------------------------------------------------------------

void TgrapheEuler::CompileModele() {
  etatModele.reset();
  calcule_ = false;
  NbreModele = 0;
  NbreModeleSimulation = 0;
  NbreParametres[ParamNormal] = 0;
  selectionAFaire = false;
  NommePas();
  // Empty lines at the top go; so do trailing empty lines beyond one.
  if (RogneMemo(memo)) memoAChanger = true;

  analyseModele();
  GraphePrinc.modif.set(gmModele);
  if (etatModele.test(ModeleDefini)) {
    remetParametresLus();
    ConstruitModele();
    majBtnActif = false;
    // The count is unchanged, but the call is needed: the model is now defined and built, so
    // SetNbrePas posts CalculIteration. This is how a compile leads to a computation.
    SetNbrePas(nbrePas);
  } else if (!etatModele.test(PasDeModele)) {
    selectionAFaire = true;
    majBtnActif = true;
  }
}

// Each line of the memo is passed over, compiled into the next model slot, or stops the analysis
// with an error and a place to select. After the last line, each model is tied to the quantity
// that holds its starting value. ModeleDefini or PasDeModele is set only when the text has no
// error.
void TgrapheEuler::analyseModele() {
  DebutAnalyseInversion();
  messageErreurCompile.clear();
  paramInitModele.fill(0);
  indexInitModele.fill(GrandeurInconnue);
  for (std::size_t i = 0; i < memo.size(); ++i) {
    const std::string& tapee = memo[i];
    if (isCommentaire(tapee) || tapee.find(":=") != std::string::npos || inviteEuler(tapee)) continue;
    int pos = 0, longueur = 0;
    const std::size_t egal = tapee.find('=');
    if (egal == std::string::npos) {
      messageErreurCompile = messageSyntaxeModele;
    } else {
      std::string gauche = tapee.substr(0, egal);
      SupprimeBlancs(gauche);
      const TcodeGrandeur g = IndexNom(gauche);
      // A line whose left side names a parameter is not a recurrence: it is passed over without
      // using a model slot or raising an error.
      if (g < NbreSlots && NumeroParam(ParamNormal, g) != GrandeurInconnue) continue;
      if (NbreModele >= MaxModeles) {
        messageErreurCompile = messageMaxModeles;
      } else {
        const int n = ++NbreModele;
        Tmodele& M = *modeles[static_cast<std::size_t>(n)];
        std::string ligne = tapee;
        SupprimeBlancs(ligne);
        // Keeps the link from the model back to its line in the memo.
        M.LigneMemo = static_cast<int>(i);
        M.indexOrigine = M.indexPente = 0;
        const bool ok = M.compileM(ligne, pos, longueur);
        // A differential or implicit line has no value to iterate.
        if (ok && (M.genreC == g_diff1 || M.genreC == g_diff2 || M.genreC == g_equation || M.Implicite)) {
          messageErreurCompile = messageRecurrenceAttendue;
          // No single place is at fault in such a line, so position 0 asks for the whole line to
          // be selected below.
          pos = 0;
        }
      }
    }
    if (!messageErreurCompile.empty()) {
      // A positive position counts in the line without blanks, so it is converted to the line as
      // typed. Otherwise the selection covers the whole line, its length counted in characters,
      // not bytes: an accented letter counts for 1.
      if (pos > 0) {
        PlaceDansLigneTapee(tapee, pos, longueur, 1);
      } else {
        pos = 1;
        longueur = static_cast<int>(utf8::longueur(tapee));
      }
      selectionLigne = static_cast<int>(i);
      // Positions count from 1 and the selection's column from 0, so position 1 gives column 0.
      selectionColonne = std::max(pos, 1) - 1;
      selectionLongueur = longueur;
      messageErreurCompile = MessageDeLigne(memo, static_cast<int>(i), messageErreurCompile);
      break;
    }
  }
  // Reached after a normal end and after the break alike, so it always matches the
  // DebutAnalyseInversion above.
  FinAnalyseInversion();
  if (!messageErreurCompile.empty()) {
    AfficheErreur(messageErreurCompile, 0);
    return;
  }
  Tpage* page = PageCouranteOuRien();
  for (int m = 1; m <= NbreModele; ++m) {
    Tmodele& M = *modeles[static_cast<std::size_t>(m)];
    Tgrandeur* p = nullptr;
    const TcodeGrandeur r =
        M.indexY < NbreSlots ? IndexValeurInitiale(grandeurs[M.indexY], p, true) : GrandeurInconnue;
    // The code is kept even when it is not a parameter: CalculModele also accepts a constant as
    // the starting value. In that case paramInitModele stays at 0 and the model gets no panel for
    // it.
    indexInitModele[static_cast<std::size_t>(m)] = r;
    const TcodeGrandeur k = r < NbreSlots ? NumeroParam(ParamNormal, r) : GrandeurInconnue;
    if (k < 1 || k > MaxParametres) continue;
    paramInitModele[static_cast<std::size_t>(m)] = k;
    // A slot left from an earlier compile under the same name hands its
    // value over.
    if (!page) continue;
    for (int s = NbreParametres[ParamNormal] + 1; s <= MaxParametres; ++s)
      if (s != k && parametre(s) && parametre(s)->nom == parametre(k)->nom) {
        page->ValeurParam[ParamNormal][k] = page->ValeurParam[ParamNormal][static_cast<std::size_t>(s)];
        break;
      }
  }
  // A text made only of lines that were passed over is no error: it gives PasDeModele, for which
  // AfficheParametres empties the panels.
  etatModele.set(NbreModele > 0 ? ModeleDefini : PasDeModele);
}

// Values are matched by name because a parameter's number can change from one compile to the next.
// A parameter absent from parametresLus keeps what its slot holds, and ParametresParDefaut later
// replaces a NaN.
void TgrapheEuler::remetParametresLus() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  for (int p = 1; p <= NbreParametres[ParamNormal] && p <= MaxParametres; ++p) {
    Tgrandeur* g = parametre(p);
    if (!g) continue;
    for (const auto& [nom, valeur] : parametresLus)
      if (nom == g->nom) {
        page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)] = valeur;
        g->valeurCourante = valeur;
      }
  }
}

void TgrapheEuler::AfficheParametres() {
  ParametresParDefaut();
  std::vector<int> init;
  if (etatModele.test(ModeleDefini))
    for (int m = 1; m <= NbreModele; ++m) init.push_back(paramInitModele[static_cast<std::size_t>(m)]);
  const int n = etatModele.test(ModeleDefini) ? NbreParametres[ParamNormal] : 0;
  // Zeros in init are skipped by the allocation. With no model defined, both arguments are empty
  // and the panels are all cleared. Too many variables or parameters raise EEulerError from here.
  AffectePanneauxEuler(init, n, panneaux);
}

void TgrapheEuler::ConstruitModele() {
  choisitCoordonnees();
  construit();
}

// Separate from the choice of axes so that recompile can rebuild the models without touching the
// coordinates the user has selected.
void TgrapheEuler::construit() {
  if (UnitParam) {
    try {
      CalculUniteParam();
      etatModele.set(UniteParamDefinie);
    } catch (const EUniteError& e) {
      AfficheErreur(e.what(), 107);
    }
  }
  if (Tpage* page = PageCouranteOuRien()) {
    page->ParamAjustes = false;
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
    for (int m = 1; m <= NbreModele; ++m) {
      TVecteur& v = page->valeurTheoriqueEcrite(m);
      // The old values go as soon as the model is rebuilt, so a computation that fails cannot
      // leave the values of an earlier text behind.
      std::fill(v.begin(), v.end(), NaN);
    }
  }
  etatModele.set(ModeleConstruit);
  const TcodeGrandeur x = IndexNom(GraphePrinc.coordonnee[1].nomX);
  // Each model is told whether its own abscissa is the one on the graph. This follows the axis
  // names, so ConstruitModele chooses the coordinates first.
  for (int m = 1; m <= NbreModele; ++m)
    modeles[static_cast<std::size_t>(m)]->VariableEgalAbscisse = modeles[static_cast<std::size_t>(m)]->indexX == x;
}

void TgrapheEuler::choisitCoordonnees() {
  // Coordinates: kept when a model joins them, else taken from the models.
  TCoordonnee& c = GraphePrinc.coordonnee[1];
  auto quantite = [](int m) { return nomGrandeurEuler(modeles[static_cast<std::size_t>(m)]->indexY); };
  auto abscisse = [](int m) { return nomGrandeurEuler(modeles[static_cast<std::size_t>(m)]->indexX); };
  bool garde = false;
  for (int m = 1; m <= NbreModele; ++m) {
    const std::string x = abscisse(m), y = quantite(m);
    // A model that joins the two quantities in either direction is enough to keep the present
    // axes.
    if ((x == c.nomX && y == c.nomY) || (x == c.nomY && y == c.nomX)) garde = true;
  }
  if (!garde && NbreModele > 1) {
    bool x = false, y = false;
    for (int m = 1; m <= NbreModele; ++m) {
      x = x || quantite(m) == c.nomX;
      y = y || quantite(m) == c.nomY;
    }
    // With models of x and y against t, no model joins x to y directly, but both axes are computed
    // quantities and the graph of y against x is kept.
    garde = x && y;
  }
  // Two models are drawn one against the other; with three, the second gives the abscissa and the
  // third the ordinate. For any other number the names stay as they are.
  if (!garde && NbreModele == 2) {
    c.nomX = quantite(1);
    c.nomY = quantite(2);
  } else if (!garde && NbreModele == 3) {
    c.nomX = quantite(2);
    c.nomY = quantite(3);
  }
  GraphePrinc.modif.set(gmModele);
}

// ---- Computing ---------------------------------------------------------------------------

double TgrapheEuler::Pas(int n) {
  const Tpage* page = PageCouranteOuRien();
  if (!page || n < 1 || page->nmes() < 2) return NaN;
  const TVecteur& x = page->ValeurVar[0];
  if (x.size() < static_cast<std::size_t>(page->nmes())) return NaN;
  return (x[static_cast<std::size_t>(page->nmes() - 1)] - x[0]) / n;
}

void TgrapheEuler::NommePas() {
  if (!grandeurs[0] || !grandeurs[IndexDeltaT]) return;
  Tgrandeur& d = *grandeurs[IndexDeltaT];
  const std::string nom = "\u0394" + grandeurs[0]->nom;
  d.RecopieUnite(*grandeurs[0]);
  d.nom = nom;
  d.fonct.expression = significationPasEuler;
  DeltatBtn = nom;
}

void TgrapheEuler::SetNbrePas(int n) {
  n = std::clamp(n, NbrePasMiniEuler, NbrePasMaxiEuler);
  // The count in force is kept as text before it is replaced, for the lines of the previous value
  // in MajResultat.
  oldNbre = "N=" + std::to_string(nbrePas);
  nbrePas = n;
  const double d = Pas(n);
  if (grandeurs[0])
    DeltatLabel = "\u0394" + (std::isnan(d) ? grandeurs[0]->nom : grandeurs[0]->formatNomEtUnite(d, false));
  if (grandeurs[IndexDeltaT]) grandeurs[IndexDeltaT]->valeurCourante = d;
  NbrePasLabel = "Nombre de points : N=" + std::to_string(nbrePas);
  // Without a model that is defined and built only the labels change; the new count is then used
  // at the next compile.
  if (etatModele.test(ModeleConstruit) && etatModele.test(ModeleDefini)) poste(CalculIteration);
}

void TgrapheEuler::ParametresParDefaut() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  for (int p = 1; p <= NbreParametres[ParamNormal] && p <= MaxParametres; ++p)
    if (std::isnan(page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)]) && parametre(p))
      page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)] = OrdreDeGrandeur(*parametre(p));
}

void TgrapheEuler::ValeursInitialesExp() {
  Tpage* page = PageCouranteOuRien();
  if (page && page->nmes() > 0)
    for (int m = 1; m <= NbreModele; ++m) {
      // The first data value of the modelled quantity becomes its starting value. Entries at 0 are
      // models that do not start from a parameter.
      const int p = paramInitModele[static_cast<std::size_t>(m)];
      const TcodeGrandeur y = modeles[static_cast<std::size_t>(m)]->indexY;
      if (p >= 1 && y < NbreSlots && !page->ValeurVar[y].empty())
        page->ValeurParam[ParamNormal][static_cast<std::size_t>(p)] = page->ValeurVar[y][0];
    }
  // The request is used up here, page or not: later compiles keep the user's values until a letter
  // is typed again.
  changementMemo = false;
}

void TgrapheEuler::GardeCourbesPrecedentes() {
  // calcule_ comes from the work before and CompileModele lowers it, so a previous curve is set
  // aside when values or steps change but not after a new compile. A negative finCalcul means no
  // step was computed.
  if (!calcule_ || finCalcul < 0) return;
  // The computation that follows writes every vector of the window anew:
  // the current ones become the previous ones without a copy, and the
  // next values go into the memory the older ones leave.
  std::swap(oldvaleurYEuler, valeursEuler);
  std::swap(oldAbscissePas_, abscissePas_);
  oldFinC = finCalcul;
  oldModeleCalcule = true;
}

void TgrapheEuler::CalculModele() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  page->ModeleCalcule = false;
  // The page is marked as failed from the start and cleared only at the end, so each early way out
  // leaves the right state.
  page->ModeleErrone = true;
  const double d = Pas(nbrePas);
  Tgrandeur* pas = grandeurs[IndexDeltaT];
  if (pas) pas->valeurCourante = d;
  const int n = page->nmes();
  std::array<double, MaxModeles + 1> S{};
  for (int m = 1; m <= NbreModele; ++m) {
    Tmodele& M = *modeles[static_cast<std::size_t>(m)];
    M.SommeCarreY = 0;
    M.CoeffSI = 1;
    if (M.indexY >= NbreSlots) continue;
    const TVecteur& y = page->ValeurVar[M.indexY];
    for (int j = 0; j < n && static_cast<std::size_t>(j) < y.size(); ++j)
      if (!std::isnan(y[static_cast<std::size_t>(j)])) M.SommeCarreY += y[static_cast<std::size_t>(j)] * y[static_cast<std::size_t>(j)];
    const Tgrandeur* g = grandeurs[M.indexY];
    if (UniteSI && g && g->fonct.genreC == g_experimentale) {
      M.CoeffSI = g->coeffSI;
      // The sum is squared, so the coefficient is too: for a quantity in millimetres, a
      // coefficient of 0.001 multiplies it by 0.000001. Quantities that are not experimental keep
      // a coefficient of 1.
      M.SommeCarreY *= M.CoeffSI * M.CoeffSI;
    }
  }
  page->AffecteConstParam(true);
  page->AffecteVariableP(false);
  // Written again after the two calls above, so the step quantity holds d when the computation
  // starts, whatever they assigned.
  if (pas) pas->valeurCourante = d;
  erreurCalcul = false;
  messageErreur.clear();
  page->chi2Actif = NbreModele >= 1 && modeles[1]->chi2Permis();
  for (int m = 1; m <= MaxModeles; ++m) page->Chi2[static_cast<std::size_t>(m)] = 0;

  TdepartsEuler departs;
  departs.pas = d;
  departs.x0 = n > 0 && !page->ValeurVar[0].empty() ? page->ValeurVar[0][0] : NaN;
  for (int m = 1; m <= NbreModele; ++m) {
    double v = NaN;
    const TcodeGrandeur r = indexInitModele[static_cast<std::size_t>(m)];
    const TcodeGrandeur k = r < NbreSlots ? NumeroParam(ParamNormal, r) : GrandeurInconnue;
    // A starting value comes from a parameter of the page or from a constant; with neither, it
    // stays NaN and is passed on as such.
    if (k >= 1 && k <= MaxParametres)
      v = page->ValeurParam[ParamNormal][k];
    else if (r < NbreSlots && grandeurs[r] && grandeurs[r]->genreG == Constante)
      v = page->ValeurConst[r];
    departs.valeur[static_cast<std::size_t>(m)] = v;
  }
  try {
    CalculModeleEuler(nbrePas, &departs);
    finCalcul = nbrePas;
  } catch (const EKorvanel& e) {
    erreurCalcul = true;
    // A failure at step 5 sets finCalcul to 4, so steps 0 to 4 can still be drawn. Without a step
    // number nothing is usable: finCalcul is -1 and the message is that of the exception.
    if (departs.pasEchec >= 1) {
      finCalcul = departs.pasEchec - 1;
      const Tmodele& M = *modeles[static_cast<std::size_t>(departs.modeleEchec)];
      messageErreur = "valeur non définie ou infinie de " + nomGrandeurEuler(M.indexY) + "[i] au pas i=" +
                      std::to_string(departs.pasEchec) + " ; calcul arrêté";
    } else {
      finCalcul = -1;
      messageErreur = e.what();
    }
  }
  // The window keeps what was computed (the models are shared with the
  // variables graph window): it takes the models' vectors by exchange, and
  // they take the memory the window's older vectors leave, which the next
  // computation writes anew.
  nbreModeles_ = NbreModele;
  for (int m = 1; m <= MaxModeles; ++m) {
    TVecteur& v = valeursEuler[static_cast<std::size_t>(m)];
    if (m <= NbreModele)
      v.swap(modeles[static_cast<std::size_t>(m)]->valeurYEuler);
    else
      v = TVecteur();
    // The modelled quantity is copied beside its vector, because the drawing happens once the
    // shared models belong to the document again.
    quantiteModele_[static_cast<std::size_t>(m)] =
        m <= NbreModele ? modeles[static_cast<std::size_t>(m)]->indexY : GrandeurInconnue;
  }
  abscissePas_.resize(static_cast<std::size_t>(nbrePas) + 1);
  // N steps make N + 1 abscissas, number 0 being the start. Multiplying by i, instead of adding d
  // each time, keeps rounding errors from piling up.
  for (int i = 0; i <= nbrePas; ++i) abscissePas_[static_cast<std::size_t>(i)] = departs.x0 + i * d;

  // Read and lowered in one go, so the silence granted to a value being typed holds for a single
  // computation. The error still appears among the lines of MajResultat.
  const bool saisi = std::exchange(calculSaisi_, false);
  if (erreurCalcul) {
    messageErreurCalcul = messageErreur;
    if (!saisi) AfficheErreur(std::string(messageHorsDomaineEuler) + " : " + messageErreur, 20);
    return;
  }
  for (int m = 1; m <= NbreModele; ++m) {
    const Tmodele& M = *modeles[static_cast<std::size_t>(m)];
    page->Debut[static_cast<std::size_t>(m)] = 0;
    page->Fin[static_cast<std::size_t>(m)] = n - 1;
    const TVecteur* vt = page->valeurTheorique(m);
    if (!vt || M.indexY >= NbreSlots) continue;
    const TVecteur& y = page->ValeurVar[M.indexY];
    for (int j = 0; j < n && static_cast<std::size_t>(j) < y.size() && static_cast<std::size_t>(j) < vt->size(); ++j) {
      const double yj = y[static_cast<std::size_t>(j)];
      if (std::isnan(yj)) continue;
      // The model's values are in SI units here when UniteSI is set, so the data are converted
      // before the difference. The division by the same coefficient must come after this sum.
      const double r = (*vt)[static_cast<std::size_t>(j)] - (UniteSI ? yj * M.CoeffSI : yj);
      S[static_cast<std::size_t>(m)] += r * r;
    }
  }
  // A relative deviation: squared differences adding up to 0.04 against a sum of squares of 4 give
  // the square root of 0.01, that is 0.1.
  for (int m = 1; m <= NbreModele; ++m)
    page->PrecisionModele[static_cast<std::size_t>(m)] =
        std::sqrt(S[static_cast<std::size_t>(m)] / modeles[static_cast<std::size_t>(m)]->SommeCarreY);
  page->ModeleCalcule = true;
  page->ModeleErrone = false;
  for (int m = 1; m <= NbreModele; ++m) {
    const double c = modeles[static_cast<std::size_t>(m)]->CoeffSI;
    if (c == 1) continue;
    TVecteur& v = page->valeurTheoriqueEcrite(m);
    // Brings the model's values back from SI to the unit of the data, once the deviations are
    // known.
    for (int j = 0; j < n && static_cast<std::size_t>(j) < v.size(); ++j) v[static_cast<std::size_t>(j)] /= c;
  }
  RemplitVarLisse(*page);
}

std::vector<TligneEuler> TgrapheEuler::MajResultat() const {
  std::vector<TligneEuler> r;
  // The lines were prepared by prendParametres during the work. Reading the page here would
  // describe the document's own models instead.
  if (calcule_)
    r = lignesCalcul_;
  else if (erreurCalcul)
    r.push_back({messageErreur, clRed});
  r.push_back({"", clBlack});
  if (afficheAncien) {
    r.push_back({"Valeur précédente", clSkyBlue});
    r.push_back({oldParam, clSkyBlue});
    r.push_back({oldNbre, clSkyBlue});
  }
  return r;
}

// Reads the live models and page, so it makes sense only during a work, before the snapshot is put
// back.
std::vector<TligneEuler> TgrapheEuler::lignesCalcul() const {
  std::vector<TligneEuler> r;
  const Tpage* page = PageCouranteOuRien();
  if (page && page->ModeleCalcule && etatModele.test(ModeleDefini)) {
    for (int m = 1; m <= NbreModele; ++m) {
      const Tmodele& M = *modeles[static_cast<std::size_t>(m)];
      // A model of the first variable only generates the abscissas and gets no line of deviation.
      if (M.indexY == 0) continue;
      std::string nom = M.enTete;
      // The heading "v[i]" is shown as "v".
      if (nom.size() >= 3 && nom.compare(nom.size() - 3, 3, "[i]") == 0) nom.resize(nom.size() - 3);
      r.push_back({"Ecart relatif données-modèle ", clBlack});
      r.push_back({FormatProba(page->PrecisionModele[static_cast<std::size_t>(m)]) + " sur " + nom, clBlack});
    }
  }
  return r;
}

void TgrapheEuler::MajBtnClick() {
  // The text may have changed, so the curve kept from the previous computation no longer stands
  // for a comparison.
  oldModeleCalcule = false;
  // The window's model and parameters are the document's: a change.
  FixeModifFichier(true);
  poste(CalculCompile);
}

void TgrapheEuler::MemoModeleChange(const std::vector<std::string>& lignes, bool lettre) {
  memo = lignes;
  // Once raised by a letter the flag stays up through later edits, until ValeursInitialesExp has
  // used it.
  changementMemo = changementMemo || lettre;
  invalide();
}

void TgrapheEuler::invalide() {
  Tpage* page = PageCouranteOuRien();
  if (!page) {
    memo.clear();
    memoAChanger = true;
    return;
  }
  // With the state cleared, travaille no longer recompiles by itself and MajCourbes draws no model
  // curve until the text is compiled again.
  etatModele.reset();
  majBtnActif = true;
  calcule_ = false;
}

void TgrapheEuler::Active() {
  // The window compiles its own text again at each of its works (the
  // models are shared with the variables graph window): nothing to do.
}

// ---- Tuning ----------------------------------------------------------------------------

double TgrapheEuler::valeurParam(int p) const {
  if (p < 1 || p > nbreParametres()) return NaN;
  // p counts from 1 and the list from 0. The values are those copied at the end of the last work,
  // not the shared slots, which belong to the document between two works.
  return parametresVus_[static_cast<std::size_t>(p - 1)].second;
}

std::string TgrapheEuler::nomParam(int p) const {
  if (p < 1 || p > nbreParametres()) return {};
  return parametresVus_[static_cast<std::size_t>(p - 1)].first;
}

void TgrapheEuler::ModifParam(int p, double coeff) {
  if (p < 1 || p > nbreParametres()) return;
  ParamEditCourant = p;
  auto& [nom, v] = parametresVus_[static_cast<std::size_t>(p - 1)];
  // The previous value is shown with its unit once the text is compiled.
  ancien_ = {p, v};
  v *= coeff;
  // The new value goes into the list kept by name, not into the page: the compile that opens the
  // next work puts it in the right slot. A value of 2 with a coefficient of 1.1 becomes 2.2 this
  // way.
  fixeLu(nom, v);
  FixeModifFichier(true);
  poste(CalculIteration);
}

void TgrapheEuler::ValeurInit(int p) {
  // The number is only noted; Calcul looks up the first data value once the parameters are in
  // place. The computation is posted even for a number out of range.
  if (p >= 1 && p <= nbreParametres()) valeursInitiales_.push_back(p);
  FixeModifFichier(true);
  poste(CalculIteration);
}

bool TgrapheEuler::ValideParam(int p, const std::string& texte, bool maj) {
  if (p < 1 || p > nbreParametres()) return false;
  double v = NaN;
  try {
    v = GetFloat(texte);
  } catch (const EKorvanel&) {
    // Unreadable text leaves the former value in place and posts nothing.
    return false;
  }
  auto& [nom, valeur] = parametresVus_[static_cast<std::size_t>(p - 1)];
  valeur = v;
  fixeLu(nom, v);
  FixeModifFichier(true);
  if (maj) {
    // Silences the error dialog for this computation, since a value still being typed may pass
    // through states that cannot be computed.
    calculSaisi_ = true;
    poste(CalculIteration);
  }
  return true;
}

// ---- Graph -------------------------------------------------------------------------------

void TgrapheEuler::ChoixCoordonnees() {
  TgrapheKor& g = GraphePrinc;
  const Tpage* page = PageCouranteOuRien();
  TCoordonnee& c = g.coordonnee[1];
  // The codes are worked out again from the names each time, because the names are what settings
  // and dialogs keep. A quantity that cannot be drawn against every point is refused, and the
  // graph falls back on the variables below.
  c.codeY = IndexNom(c.nomY);
  c.codeX = IndexNom(c.nomX);
  if (!page || !codeTracable(c.codeX, *page)) c.codeX = GrandeurInconnue;
  if (!page || !codeTracable(c.codeY, *page)) c.codeY = GrandeurInconnue;
  g.NbreOrdonnee = (c.codeX != GrandeurInconnue && c.codeY != GrandeurInconnue) ? 1 : 0;
  for (int s = 2; s <= MaxOrdonnees; ++s) {
    TCoordonnee& o = g.coordonnee[static_cast<std::size_t>(s)];
    o.codeX = o.codeY = GrandeurInconnue;
    o.iMondeC = 1;
    o.nomX.clear();
    o.nomY.clear();
    o.Ligne = LiDroite;
  }
  // Without a usable pair, the first two variables are drawn with linear scales. With fewer than
  // two variables, NbreOrdonnee stays at 0.
  if (g.NbreOrdonnee == 0) {
    for (auto& w : g.monde) w.Graduation = gLin;
    if (NbreVariab >= 2) {
      c.codeX = indexVariab[0];
      c.codeY = indexVariab[1];
      c.nomX = nomGrandeurEuler(c.codeX);
      c.nomY = nomGrandeurEuler(c.codeY);
      c.iMondeC = 1;
      Curseur = curSelect;
      g.NbreOrdonnee = 1;
    }
  }
  indexModeleX = indexModeleY = 0;
  indexAbscisse = c.codeX;
  // Finds the models that give each axis, 0 meaning that none does. The window's copies are used,
  // since the shared models may hold another text during a paint.
  for (int b = 1; b <= nbreModeles_; ++b) {
    if (quantiteModele_[static_cast<std::size_t>(b)] == c.codeX) indexModeleX = b;
    if (quantiteModele_[static_cast<std::size_t>(b)] == c.codeY) indexModeleY = b;
  }
}

void TgrapheEuler::MajCourbes() {
  TgrapheKor& g = GraphePrinc;
  ChoixCoordonnees();
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  // Sorting must come before the curves are built on the page's columns.
  if (page->TriAfaire) page->Tri();
  const TCoordonnee& c = g.coordonnee[1];
  if (c.codeX != GrandeurInconnue && c.codeY != GrandeurInconnue) {
    TCourbe* d = g.AjouteCourbe(page->ValeurVar[static_cast<std::size_t>(c.codeX)],
                                page->ValeurVar[static_cast<std::size_t>(c.codeY)], 1, page->nmes(),
                                grandeurs[static_cast<std::size_t>(c.codeX)],
                                grandeurs[static_cast<std::size_t>(c.codeY)], pageCourante);
    d->setStyle(clBlack, psSolid, mCroix);
    if (TraceIncertitude) {
      if (const TVecteur* u = page->incertitude(c.codeX)) d->incertX.partage(*u);
      if (const TVecteur* u = page->incertitude(c.codeY)) d->incertY.partage(*u);
    }
    d->trace.reset();
    d->trace.set(trPoint);
    // The model curves: every model of the ordinate, its abscissa the
    // model of the abscissa (the steps themselves for the first quantity).
    const bool calcule = calcule_ || (erreurCalcul && finCalcul >= 1);
    for (int k = 1; k <= nbreModeles_ && etatModele.test(ModeleDefini); ++k) {
      if (quantiteModele_[static_cast<std::size_t>(k)] != c.codeY) continue;
      // The abscissas are the computed values of the other quantity, or the steps when the first
      // variable is on that axis. If neither applies, the computed points cannot be placed and no
      // model curve is drawn. X and Xold follow the same test, so they are null together.
      const TVecteur* X = indexModeleX > 0 ? &valeursEuler[static_cast<std::size_t>(indexModeleX)]
                          : c.codeX == 0  ? &abscissePas_
                                          : nullptr;
      const TVecteur* Xold = indexModeleX > 0 ? &oldvaleurYEuler[static_cast<std::size_t>(indexModeleX)]
                             : c.codeX == 0  ? &oldAbscissePas_
                                             : nullptr;
      if (!X) continue;
      d->CourbeExp = true;
      d->IndexModele = k;
      const TVecteur& Y = valeursEuler[static_cast<std::size_t>(k)];
      // Steps count from 0, so finCalcul = 4 means five points; the sizes limit this when a vector
      // is shorter.
      const int n = std::min({finCalcul + 1, static_cast<int>(X->size()), static_cast<int>(Y.size())});
      if (calcule && n > 0) {
        TCourbe* m = ajouteCourbePropre(g, *X, Y, n, c.codeX, c.codeY);
        m->IndexModele = k;
        m->trace.reset();
        m->trace.set(trLigne);
        m->trace.set(trPoint);
        m->setStyle(couleurModeleEuler, psSolid, mLigneEuler);
      }
      const TVecteur& Yold = oldvaleurYEuler[static_cast<std::size_t>(k)];
      const int nOld = std::min({oldFinC + 1, static_cast<int>(Xold->size()), static_cast<int>(Yold.size())});
      if (oldModeleCalcule && afficheAncien && nOld > 0) {
        TCourbe* a = ajouteCourbePropre(g, *Xold, Yold, nOld, c.codeX, c.codeY);
        // The negative number tells the previous curve from the current one of the same model.
        a->IndexModele = -k;
        a->trace.reset();
        a->trace.set(trLigne);
        a->trace.set(trPoint);
        a->setStyle(couleurAncienEuler, psSolid, mLigneEuler);
      }
    }
  }
  // The requests that led to this rebuild are met; what remains is to work out the scale for the
  // new curves.
  g.modif.reset();
  g.modif.set(gmEchelle);
  g.grapheOK = true;
}

bool TgrapheEuler::PreparePeinture() {
  Tpage* page = PageCouranteOuRien();
  if (!page || ajoutFichier) return false;
  TgrapheKor& g = GraphePrinc;
  g.grapheOK = NbreVariab >= 2 && NbrePages >= 1;
  if (g.grapheOK) {
    g.useDefaut = false;
    g.useZoom = false;
    // A change of scale alone keeps the existing curves, which spares copying the vectors at each
    // paint.
    if (g.modif.test(gmXY) || g.modif.test(gmValeurs) || g.modif.test(gmModele) || g.modif.test(gmPage) ||
        g.courbes.empty()) {
      g.courbes.clear();
      MajCourbes();
    }
  } else {
    g.raz();
    g.OptionGraphe = OptionGrapheDefaut;
  }
  // Labels, the step quantity and the insertion buttons.
  const double d = Pas(nbrePas);
  NommePas();
  if (grandeurs[0])
    DeltatLabel = "\u0394" + (std::isnan(d) ? grandeurs[0]->nom : grandeurs[0]->formatNomEtUnite(d, false));
  NbrePasLabel = "Nombre de points : N=" + std::to_string(nbrePas);
  VarBtn = nomGrandeurEuler(g.coordonnee[1].codeY);
  tBtn = nomGrandeurEuler(0);
  // The memo always offers a line for the abscissa and one for the ordinate.
  for (const std::string& nom : {tBtn, VarBtn}) {
    if (nom.empty()) continue;
    // The comparison is made on the line without blanks, and a line already completed by the user
    // counts as present. If both axes carry the same name, the second turn finds the line just
    // added.
    const std::string debut = nom + "[i]=";
    bool present = false;
    for (const auto& l : memo) {
      std::string s = l;
      SupprimeBlancs(s);
      present = present || s.compare(0, debut.size(), debut) == 0;
    }
    if (!present) {
      // These lines are harmless to the model: analyseModele passes over them and reglages leaves
      // them out of the saved text.
      memo.push_back(debut);
      memoAChanger = true;
    }
  }
  return g.grapheOK;
}

std::string TgrapheEuler::ApresPeinture() {
  TgrapheKor& g = GraphePrinc;
  // The flags are cleared once the paint has used them, so the next paint rebuilds nothing unless
  // a new change is flagged.
  g.modif.reset();
  // The message is given once after each use of the coordinates dialog, which raises
  // orthoAverifier again.
  if (g.verifierOrtho && orthoAverifier) {
    g.verifierOrtho = false;
    orthoAverifier = false;
    return messageVerifierOrthoEuler;
  }
  return {};
}

void TgrapheEuler::ZoomAuto() {
  TgrapheKor& g = GraphePrinc;
  g.modif.set(gmEchelle);
  // An undefined world 0 and no manual limits leave the next paint to work out the whole range.
  g.monde[0].defini = false;
  g.useDefaut = g.useDefautX = g.useZoom = false;
  g.AutoTick = true;
}

// ---- Coordinates dialog --------------------------------------------------------------------

TcoordonneesEuler TgrapheEuler::Coordonnees() const {
  const TgrapheKor& g = GraphePrinc;
  TcoordonneesEuler c;
  c.nomX = g.coordonnee[1].nomX;
  c.nomY = g.coordonnee[1].nomY;
  c.zeroX = g.monde[0].zeroInclus;
  c.zeroY = g.monde[1].zeroInclus;
  c.motif = g.coordonnee[1].Motif;
  c.taillePoint = TaillePoint;
  c.orthonorme = g.OptionGraphe.test(OgOrthonorme);
  c.afficheAncien = afficheAncien;
  return c;
}

bool TgrapheEuler::MemeUnite(const std::string& nomX, const std::string& nomY) {
  const TcodeGrandeur x = IndexNom(nomX), y = IndexNom(nomY);
  // Unknown names give false, so an orthonormal frame is refused when either axis is not a
  // quantity.
  return x < NbreSlots && y < NbreSlots && grandeurs[x] && grandeurs[y] &&
         grandeurs[x]->nomUnite() == grandeurs[y]->nomUnite();
}

void TgrapheEuler::AppliqueCoordonnees(const TcoordonneesEuler& c) {
  TgrapheKor& g = GraphePrinc;
  Curseur = curSelect;
  orthoAverifier = true;
  g.coordonnee[1].nomX = c.nomX;
  g.coordonnee[1].nomY = c.nomY;
  g.monde[0].zeroInclus = c.zeroX;
  g.monde[1].zeroInclus = c.zeroY;
  // The value is brought into the range of the enumeration before the cast.
  g.coordonnee[1].Motif = static_cast<Tmotif>(std::clamp(c.motif, 0, static_cast<int>(mLigneEuler)));
  TaillePoint = std::clamp(c.taillePoint, 1, 20);
  // Equal scales mean something only for equal units: a length against a time drops the option
  // even when it was checked.
  g.OptionGraphe.set(OgOrthonorme, c.orthonorme && MemeUnite(c.nomX, c.nomY));
  afficheAncien = c.afficheAncien;
  g.modif.set(gmXY);
}

std::vector<std::string> TgrapheEuler::ListeVariables(const TcoordonneesEuler& c) const {
  std::vector<std::string> l;
  for (int i = 0; i < NbreVariab; ++i) l.push_back(nomGrandeurEuler(indexVariab[static_cast<std::size_t>(i)]));
  auto absent = [&l](const std::string& n) { return !n.empty() && std::find(l.begin(), l.end(), n) == l.end(); };
  // Names in use but missing from the variables go in front: with t and x in the list, absent
  // names a and b give a, b, t, x. If only b is missing, it goes second.
  if (absent(c.nomX)) l.insert(l.begin(), c.nomX);
  if (absent(c.nomY)) l.insert(l.begin() + (l.empty() ? 0 : 1), c.nomY);
  return l;
}

std::vector<std::string> TgrapheEuler::LignesImpression() const {
  std::vector<std::string> r = {"Modélisation"};
  for (const auto& l : memo)
    if (!LigneBlanche(l)) r.push_back(l);
  if (const Tpage* page = PageCouranteOuRien()) r.push_back(page->TitrePage());
  for (const auto& l : MajResultat()) r.push_back(l.texte);
  return r;
}

// ---- Notifications ------------------------------------------------------------------------

void TgrapheEuler::Maj(int code, std::intptr_t argument) {
  TgrapheKor& g = GraphePrinc;
  g.modif.reset();
  g.modif.set(gmXY);
  auto pageNonCalculee = [this] { calcule_ = false; };
  // The panels and the curve for the page now shown.
  auto panneaux = [this] {
    if (etatModele.test(ModeleDefini) && etatModele.test(ModeleConstruit)) poste(CalculIteration);
  };
  // Tells whether the step is renamed at the end; cases that leave the first variable alone, or
  // that rename it themselves, lower it.
  bool queue = true;
  switch (code) {
    case MajModele:
    case MajFichier:
    case MajNouveau:
    case MajPointCourant:
    case MajUniteParam:
    case MajChangePage: queue = false; break;
    case MajGrandeur:
      // A text that has been compiled, even to an empty model, must be compiled again because
      // names may now resolve differently.
      if (etatModele.any()) {
        etatModele.reset();
        majBtnActif = true;
      }
      break;
    case MajValeur:
    case MajIncertitude:
    case 16:
    case MajEfface:
    case MajOrigine:
      g.modif.reset();
      g.modif.set(gmValeurs);
      invalide();
      if (code == MajValeur || code == MajIncertitude || code == 16) pageNonCalculee();
      break;
    case MajPage:
    case MajSupprPage:
      if (etatModele.test(ModeleConstruit) && etatModele.test(ModeleDefini)) poste(CalculIteration);
      queue = false;
      break;
    case MajAjoutPage:
      NommePas();
      pageNonCalculee();
      panneaux();
      g.modif.set(gmValeurModele);
      queue = false;
      break;
    case MajPolice:
      g.modif.reset();
      queue = false;
      break;
    // Only the units of the parameters are out of date; the compiled model stays valid.
    case MajUnite: etatModele.reset(UniteParamDefinie); break;
    case MajSupprPoint:
      g.modif.reset();
      g.modif.set(gmValeurs);
      calcule_ = false;
      etatModele.reset();
      majBtnActif = true;
      break;
    case MajNom: g.MajNomGr(static_cast<int>(argument)); break;
    case MajSelectPage:
    case MajCalculPage:
      g.modif.reset();
      g.modif.set(gmOptions);
      g.modif.set(gmXY);
      if (code == MajCalculPage) {
        NommePas();
        panneaux();
        g.modif.set(gmValeurModele);
        queue = false;
      }
      break;
    case MajMenus: queue = false; break;
    case MajOptionsGraphe:
      g.OptionGraphe.set(OgQuadrillage, OptionGrapheDefaut.test(OgQuadrillage));
      g.OptionGraphe.set(OgZeroGradue, OptionGrapheDefaut.test(OgZeroGradue));
      break;
    default: break;
  }
  if (queue) NommePas();
  if (rappels.redessine) rappels.redessine();
  // Messages left while the variables graph was fitting.
  if (!messages_.empty() && rappels.reveil) rappels.reveil();
}

// ---- Document settings ---------------------------------------------------------------------

TreglagesEuler TgrapheEuler::reglages() const {
  const TgrapheKor& g = GraphePrinc;
  TreglagesEuler r;
  static_cast<TsectionCoord&>(r) = SectionCoordDe(g);
  // The placement is saved for layout 4 only, the one appliqueReglages restores when a document
  // holds a placement.
  if (DispositionFenetres == 4 && rappels.placement) {
    const TplacementEuler p = rappels.placement();
    r.avecPlacement = true;
    r.etatFenetre = p.etat;
    r.haut = p.haut;
    r.gauche = p.gauche;
    r.largeur = p.largeur;
    r.hauteur = p.hauteur;
  }
  // The text is kept whenever there is one, compiled or not: a document
  // opened and saved at once (its text not compiled yet) keeps its model.
  // The prompts the paint appended are not the user's: they are offered
  // again at the next paint.
  r.avecModele = std::any_of(memo.begin(), memo.end(), [](const std::string& l) { return !LigneBlanche(l) && !inviteEuler(l); });
  if (r.avecModele)
    std::copy_if(memo.begin(), memo.end(), std::back_inserter(r.modele), [](const std::string& l) { return !inviteEuler(l); });
  r.nbrePas = nbrePas;
  // The values shown in the panels; those a document gave while the text
  // is not compiled yet.
  r.parametres = parametresLus;
  return r;
}

void TgrapheEuler::lieAxes() {
  TgrapheKor& g = GraphePrinc;
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(i)];
    c.codeY = IndexNom(c.nomY);
    c.codeX = IndexNom(c.nomX);
    // The world number may come from a document, so it is limited before it serves as an index.
    // When several ordinates share a world, the last one with a known quantity gives its axis.
    const int m = std::clamp(c.iMondeC, 0, MaxMondes);
    if (c.codeY != GrandeurInconnue) g.monde[static_cast<std::size_t>(m)].Axe = grandeurs[static_cast<std::size_t>(c.codeY)];
    if (c.codeX != GrandeurInconnue) g.monde[0].Axe = grandeurs[static_cast<std::size_t>(c.codeX)];
  }
}

// Takes settings read from a document. Without xml, only the axis names, the text, the parameters,
// the step count and the placement are taken from r; the worlds, styles and options stay as they
// are.
void TgrapheEuler::appliqueReglages(const TreglagesEuler& r, bool xml) {
  TgrapheKor& g = GraphePrinc;
  for (int m = 0; m < NbreMondesEuler; ++m) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    // The old pointers may belong to quantities that are gone; lieAxes, once the names are in
    // place, sets those that can be found.
    w.Axe = nullptr;
    if (!xml) continue;
    w.defini = false;
    w.Graduation = r.mondes[static_cast<std::size_t>(m)].Graduation;
    w.zeroInclus = r.mondes[static_cast<std::size_t>(m)].zeroInclus;
  }
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(i)];
    const TCoordonnee& s = r.ordonnees[static_cast<std::size_t>(i)];
    c.nomX = s.nomX;
    c.nomY = s.nomY;
    if (!xml) continue;
    c.Ligne = s.Ligne;
    c.couleur = s.couleur;
    c.Motif = s.Motif;
    c.Trace = s.Trace;
    c.iMondeC = s.iMondeC;
  }
  if (xml) {
    majFichierEnCours = true;
    Curseur = curSelect;
    g.NbreOrdonnee = r.nbreOrdonnee;
    g.OptionGraphe = r.optionGraphe;
    g.OptionModele = r.optionModele;
    FixeTraceIncertitude(r.traceIncertitude);
    VitesseImposee = r.vitesseImposee;
    ReperePage = r.reperePage;
    g.superposePage = r.superposePage;
    g.useDefaut = r.useDefaut;
    g.MiniTemps = r.miniTemps;
    g.MaxiTemps = r.maxiTemps;
    configCharge = true;
  }
  if (r.avecPlacement) {
    FixeDispositionFenetres(4);
    if (rappels.place) rappels.place({r.etatFenetre, r.haut, r.gauche, r.largeur, r.hauteur});
  }
  lieAxes();
  memo = r.modele;
  memoAChanger = true;
  // The window shows its panels and its curve as they were saved: its text
  // is compiled with the values kept, once the document is read.
  etatModele.reset();
  majBtnActif = true;
  calcule_ = false;
  parametresVus_.clear();
  parametresLus = r.parametres;
  // The state was reset above, so this posts no iteration; the compile posted next brings the
  // computation, by then with parametresLus filled. A count of 0 keeps the present one.
  if (r.nbrePas > 0) SetNbrePas(r.nbrePas);
  if (r.avecModele) poste(CalculCompile);
  g.modif.set(gmXY);
  if (rappels.apresLecture) rappels.apresLecture();
}

void TgrapheEuler::EcritConfig(TecrivainKw3& f) { EcritReglagesEuler(f, reglages()); }

void TgrapheEuler::PrendEtats(TetatsAnalyse& e) { e.euler = reglages(); }

void TgrapheEuler::LitConfig(TlecteurKw3& f) {
  // Starts from the current settings, so what the text document does not give stays as it is. The
  // placement is the exception: it is applied only if the document holds one.
  TreglagesEuler r = reglages();
  r.avecPlacement = false;
  LitReglagesEuler(f, r);
  appliqueReglages(r, false);
}

void TgrapheEuler::EcritConfigXML(pugi::xml_node element) { EcritReglagesEulerXML(element, reglages()); }

void TgrapheEuler::LitConfigXML(pugi::xml_node element) {
  // Unlike the text form, this starts from the default values, so an absent element returns to its
  // default.
  TreglagesEuler r;
  LitReglagesEulerXML(element, r);
  appliqueReglages(r, true);
}

// Empties the text, the values kept by name and the axis names together, so that nothing is handed
// to a later document whose parameters have the same names. The number of steps is not changed.
void TgrapheEuler::VideConfig() {
  memo.clear();
  parametresLus.clear();
  parametresVus_.clear();
  calcule_ = false;
  memoAChanger = true;
  etatModele.reset();
  for (auto& c : GraphePrinc.coordonnee) {
    c.nomX.clear();
    c.nomY.clear();
  }
}
