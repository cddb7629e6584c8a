/*
 * Keeps the document's quantity table and the pages' columns in step: a quantity's position in
 * grandeurs is also its slot index in each page. Adding, removing or swapping a quantity therefore
 * changes both the pages and the table, and the current page is bound again so that no quantity
 * stays tied to a slot that moved. Name lookups turn text into such an index, first among the
 * quantities and then among the parameters. On top of them sit the searches for derivatives,
 * speeds, accelerations and initial values, some of which can create what they do not find. The
 * recalculations at the end walk the pages through the hooks of calculsPage.
 */
#include "document/repertoire.h"

#include <cmath>

#include "document/arbre.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "numeric/uniteker.h"

// Each hook is tested before it is called here, so an unset one is skipped or replaced by a
// simpler fallback.
TcalculsPage calculsPage;

bool PageMontreAjustement(const Tpage& p) {
  return calculsPage.AjustementMontreP ? calculsPage.AjustementMontreP(p) : p.ModeleCalcule;
}

namespace {

bool dansTable(int index) { return index >= 0 && index < NbreGrandeurs; }

// Closes the gap without freeing the quantity, which the caller must still hold. With 5 quantities
// and index 2, entries 3 and 4 move to 2 and 3, entry 4 becomes null and the count drops to 4. The
// pages must make the same shift through SupprimeGrandeurP.
void retireDeLaTable(int index) {
  for (int k = index + 1; k < NbreGrandeurs; ++k) grandeurs[k - 1] = grandeurs[k];
  grandeurs[NbreGrandeurs - 1] = nullptr;
  --NbreGrandeurs;
  ConstruitListes();
}

// Binds a newly added quantity to the current page.
void lieAPageCourante(int index) {
  if (!PageCouranteOuRien()) return;
  Tpage& p = *pages[pageCourante];
  Tgrandeur* g = grandeurs[index];
  if (g->genreG == Variable) {
    g->valeur.lie(p.ValeurVar[index]);
    g->ValIncert.lie(p.IncertVar[index]);
    g->valeurR.lie(p.FFTreel[index]);
    g->valeurI.lie(p.FFTimag[index]);
    g->valeurA.lie(p.FFTampl[index]);
  } else if (g->genreG == Constante) {
    g->valeurCourante = p.ValeurConst[index];
    g->IncertCourante = p.IncertConst[index];
  }
}

// Text t found at its first occurrence before (avant) or after position p.
bool trouveAvant(const std::string& s, const std::string& t, std::size_t p) {
  const std::size_t i = s.find(t);
  return i != std::string::npos && i < p;
}
// A text present on both sides of p counts as before only, since a second occurrence is not looked
// at.
bool trouveApres(const std::string& s, const std::string& t, std::size_t p) {
  const std::size_t i = s.find(t);
  return i != std::string::npos && i > p;
}

// Makes g the derivative dY/dX (definition text, unit, tree).
void faitDerivee(Tgrandeur* g, Tgrandeur* Y, Tgrandeur* X) {
  g->fonct.genreC = g_derivee;
  g->fonct.expression = "d(" + Y->nom + ")/d(" + X->nom + ")";
  // The previous tree is released before its pointer is overwritten; nothing else here would still
  // reach it.
  LibereElement(g->fonct.calcul);
  // IndexDerivee later recognises the derivative by the X and Y held in this tree, not by its name
  // or text.
  g->fonct.calcul = ElementGlb(TCodeFonctionGlb::cDerivee, nullptr, nullptr, nullptr, X, Y);
  // The unit of Y divided by the unit of X, written as a slope (m/s).
  g->SetUnite();
}

}  // namespace

// Needed after slots have moved, because quantities are bound to the page's columns by index. Does
// nothing without a current page.
void RelieePageCourante() {
  if (!PageCouranteOuRien()) return;
  pages[pageCourante]->AffecteVariableP(false);
  pages[pageCourante]->AffecteConstParam(false);
}

// Table entries are tried first, so a quantity actually named "i" wins over the row number.
TcodeGrandeur IndexGrandeur(const std::string& nom) {
  if (nom.empty()) return GrandeurInconnue;
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i] && grandeurs[i]->nom == nom) return static_cast<TcodeGrandeur>(i);
  if (grandeurs[IndexNpoints] && grandeurs[IndexNpoints]->nom == nom) return IndexNpoints;
  if (grandeurs[IndexDeltaT] && grandeurs[IndexDeltaT]->nom == nom) return IndexDeltaT;
  if (nom == "i") return IndexNumeroLigne;
  return GrandeurInconnue;
}

// Also writes the parameter into its slot of grandeurs, so that the returned code can index that
// table like any other. k is not checked: callers must stay within 1..MaxParametres.
TcodeGrandeur IndexParam(TgenreGrandeur g, int k) {
  const int r = rangParam(g);
  const int slot = baseIndexParam[r] + k;
  grandeurs[slot] = parametres[r][k];
  return static_cast<TcodeGrandeur>(slot);
}

// A quantity hides a parameter of the same name, and a ParamGlb parameter hides a ParamNormal one.
TcodeGrandeur IndexNom(const std::string& nom) {
  const TcodeGrandeur i = IndexGrandeur(nom);
  if (i != GrandeurInconnue || nom.empty()) return i;
  for (TgenreGrandeur g : {ParamGlb, ParamNormal}) {
    const int r = rangParam(g);
    for (int k = 1; k <= NbreParametres[g] && k <= MaxParametres; ++k)
      if (parametres[r][k] && parametres[r][k]->nom == nom) return IndexParam(g, k);
  }
  return GrandeurInconnue;
}

// On a null quantity or a full table nothing is changed and GrandeurInconnue is returned; the
// caller then still owns g and has to delete it. The pages prepare their slot before the binding
// to the current page, which uses that slot's columns.
TcodeGrandeur AjouteGrandeur(Tgrandeur* g) {
  if (!g || NbreGrandeurs >= MaxGrandeurs) return GrandeurInconnue;
  const int index = NbreGrandeurs;
  grandeurs[index] = g;
  if (g->genreG == Variable || g->genreG == Constante)
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p]) pages[p]->AjouteGrandeurP(index);
  lieAPageCourante(index);
  ++NbreGrandeurs;
  ConstruitListes();
  return static_cast<TcodeGrandeur>(index);
}

// An existing quantity with this name and genre is returned as it is, even if it is calculated
// rather than experimental.
TcodeGrandeur AjouteExperimentale(const std::string& nom, TgenreGrandeur genre) {
  const TcodeGrandeur i = IndexNom(nom);
  if (i < MaxGrandeurs && grandeurs[i] && grandeurs[i]->genreG == genre) return i;
  auto* g = new Tgrandeur;
  g->init(nom, "", "", genre);
  g->fonct.genreC = g_experimentale;
  const TcodeGrandeur r = AjouteGrandeur(g);
  if (r == GrandeurInconnue) delete g;
  return r;
}

namespace {
TcodeGrandeur ajoutePython(const std::string& nom, TgenreGrandeur genre, TgenreCalcul calcul,
                           const char* texte, TCodeFonctionGlb code) {
  auto* g = new Tgrandeur;
  g->init(nom, "", "", genre);
  g->fonct.genreC = calcul;
  const TcodeGrandeur r = AjouteGrandeur(g);
  if (r == GrandeurInconnue) {
    delete g;
    return r;
  }
  // Text and tree are set only once the quantity is in the table: the tree points back to g, and a
  // refused g can be deleted without one.
  g->fonct.expression = texte;
  g->fonct.calcul = ElementGlb(code, nullptr, nullptr, nullptr, g, nullptr);
  return r;
}
}  // namespace

TcodeGrandeur AjoutePythonVar(const std::string& nom) {
  return ajoutePython(nom, Variable, g_PythonVar, "PYTHON", TCodeFonctionGlb::PythonVar);
}

TcodeGrandeur AjoutePythonConst(const std::string& nom) {
  return ajoutePython(nom, Constante, g_PythonConst, "PYPARAM", TCodeFonctionGlb::PythonConst);
}

// Clears the caller's pointer first, then the references to the quantity in trees and in every
// varInit reachable from the tables, the retired quantities and the undo stack. The delete comes
// last, so none of these is left dangling.
void LibereGrandeur(Tgrandeur*& g) {
  if (!g) return;
  Tgrandeur* x = g;
  g = nullptr;
  OublieGrandeurDansArbres(x);
  auto oublie = [x](Tgrandeur* q) {
    if (q && q->varInit == x) q->varInit = nullptr;
  };
  for (Tgrandeur* q : grandeurs) oublie(q);
  for (auto& ligne : parametres)
    for (Tgrandeur* q : ligne) oublie(q);
  for (Tgrandeur* q : grandeursRetirees) oublie(q);
  for (const auto& s : pileSauvegarde)
    if (s) oublie(s->GrandeurSauvee);
  delete x;
}

void SupprimeGrandeur(int index) {
  if (DocumentOccupe()) return;  // a computation is reading the document
  if (!dansTable(index)) return;
  Tgrandeur* g = grandeurs[index];
  Tsauvegarde* S = nullptr;
  const TgenreCalcul c = g->fonct.genreC;
  std::unique_ptr<Tsauvegarde> nouveau;
  // Only entered data (experimental or text variables and constants) gets an undo snapshot. Other
  // quantities are destroyed at the end of the deletion.
  if (c == g_experimentale || c == g_texte) {
    if (g->genreG == Variable) {
      nouveau = std::make_unique<Tsauvegarde>();
      nouveau->undo = c == g_texte ? UsupprVariabTexte : UsupprVariab;
    } else if (g->genreG == Constante) {
      nouveau = std::make_unique<Tsauvegarde>();
      nouveau->undo = c == g_texte ? UsupprConstTexte : UsupprConst;
    }
  }
  if (nouveau) {
    // The raw pointer stays valid after the move, which transfers ownership without relocating the
    // snapshot.
    S = nouveau.get();
    pileSauvegarde.push_back(std::move(nouveau));
    S->GrandeurSauvee = g;  // owned by the snapshot once it is on the stack
  }
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) pages[p]->SupprimeGrandeurP(index, S);
  g->DelieVecteurs();
  retireDeLaTable(index);
  if (!S) LibereGrandeur(g);
  RelieePageCourante();
}

// Takes a quantity out of the document but keeps it in a ring of MaxGrandeursRetirees places. Once
// the ring is full, each new arrival frees the oldest one.
void RetireGrandeur(int index) {
  if (DocumentOccupe()) return;  // a computation is reading the document
  if (!dansTable(index)) return;
  Tgrandeur* g = grandeurs[index];
  const int pos = posGrandeurRetiree;
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage* page = pages[p];
    if (!page) continue;
    // Python results are filed under the ring position, not the table index, and must be saved
    // before SupprimeGrandeurP frees the slot.
    if (g->fonct.genreC == g_PythonVar && g->genreG == Variable) page->SauveVarP(index, pos);
    if (g->fonct.genreC == g_PythonConst && g->genreG == Constante)
      page->OldValeurConst[pos] = page->ValeurConst[index];
    // The slot is freed and the following slots move down with their
    // quantities.
    page->SupprimeGrandeurP(index, nullptr);
  }
  g->DelieVecteurs();
  retireDeLaTable(index);
  if (grandeursRetirees[pos]) LibereGrandeur(grandeursRetirees[pos]);
  grandeursRetirees[pos] = g;
  posGrandeurRetiree = (pos + 1) % MaxGrandeursRetirees;
  RelieePageCourante();
}

void EchangeGrandeurs(int indexOrig, int IndexDest) {
  if (indexOrig == IndexDest || !dansTable(indexOrig) || !dansTable(IndexDest)) return;
  // Page data always follow their quantities, whatever their kinds.
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) pages[p]->TransfereVariabP(indexOrig, IndexDest);
  std::swap(grandeurs[indexOrig], grandeurs[IndexDest]);
  RelieePageCourante();
}

void EchangeParam(TgenreGrandeur genre, int i, int j) {
  if (i == j || genre == ParamGlb) return;
  // TValeurParam maps an unexpected genre to row 0, so without this test a wrong genre would swap
  // ParamNormal values.
  if (genre != ParamNormal && genre != ParamDiff1 && genre != ParamDiff2) return;
  if (i < 1 || i > MaxParametres || j < 1 || j > MaxParametres) return;
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) std::swap(pages[p]->ValeurParam[genre][i], pages[p]->ValeurParam[genre][j]);
}

// Searches in three stages: a derivative tree on the same Y and X, a finite difference written by
// hand, then the name Y'. Only after these, and if creer is set, is a new variable made.
TcodeGrandeur IndexDerivee(Tgrandeur* Y, Tgrandeur* X, bool calculer, bool creer) {
  if (!Y || !X) return GrandeurInconnue;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[i];
    const Telement* e = g->fonct.calcul;
    if (g->fonct.genreC == g_derivee && e && e->TypeElement == TCodeElement::FonctionGlb &&
        e->vary == Y && e->varx == X)
      return static_cast<TcodeGrandeur>(i);
  }
  // For x and t, "(x[i+1]-x[i-1])/(t[i+1]-t[i-1])" has two of the x terms before the first slash
  // and two of the t terms after it, so it is accepted as dx/dt. Signs and parentheses are not
  // examined.
  const std::string ty[3] = {Y->nom + "[i+1]", Y->nom + "[i]", Y->nom + "[i-1]"};
  const std::string tx[3] = {X->nom + "[i+1]", X->nom + "[i]", X->nom + "[i-1]"};
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[i];
    if (g->fonct.genreC != g_fonction) continue;
    const std::string& s = g->fonct.expression;
    const std::size_t barre = s.find('/');
    if (barre == std::string::npos) continue;
    int ny = 0, nx = 0;
    for (const auto& t : ty) ny += trouveAvant(s, t, barre);
    for (const auto& t : tx) nx += trouveApres(s, t, barre);
    if (ny == 2 && nx == 2) return static_cast<TcodeGrandeur>(i);
  }
  const std::string nomDerivee = Y->nom + "'";
  const TcodeGrandeur existant = IndexGrandeur(nomDerivee);
  if (existant < MaxGrandeurs) {
    Tgrandeur* g = grandeurs[existant];
    // A g_forward variable holding the name becomes the derivative, even when creer is false. Any
    // other holder is returned unchanged.
    if (g->genreG == Variable && g->fonct.genreC == g_forward) {
      faitDerivee(g, Y, X);
      ConstruitListes();
    }
    return existant;
  }
  if (!creer) return GrandeurInconnue;
  auto* g = new Tgrandeur;
  g->init(nomDerivee, "", "", Variable);
  faitDerivee(g, Y, X);
  const TcodeGrandeur r = AjouteGrandeur(g);
  if (r == GrandeurInconnue) {
    delete g;
    return r;
  }
  for (int p = 1; p <= NbrePages; ++p) {
    if (!pages[p]) continue;
    // Without an immediate computation the page is flagged ModifiedP instead.
    if (calculer && calculsPage.calcColonneP)
      calculsPage.calcColonneP(*pages[p], r);
    else
      pages[p]->ModifiedP = true;
  }
  if (pageCourante >= 1 && pages[pageCourante]) pages[pageCourante]->AffecteVariableP(false);
  return r;
}

namespace {
TcodeGrandeur indexMecanique(const std::string& nom, TgenreMecanique genre) {
  // Starts at 1, leaving out slot 0, the quantity that speeds and accelerations are derived
  // against.
  for (int i = 1; i < NbreGrandeurs; ++i)
    if (grandeurs[i]->GenreMecanique == genre && grandeurs[i]->nomVarPosition == nom)
      return static_cast<TcodeGrandeur>(i);
  return GrandeurInconnue;
}
}  // namespace

// A quantity declared as the speed of nom comes first, then an existing derivative by quantity 0.
// Nothing is created.
TcodeGrandeur IndexVitesse(const std::string& nom) {
  const TcodeGrandeur i = indexMecanique(nom, gm_vitesse);
  if (i != GrandeurInconnue) return i;
  const TcodeGrandeur p = IndexGrandeur(nom);
  if (p >= MaxGrandeurs || NbreGrandeurs == 0) return GrandeurInconnue;
  return IndexDerivee(grandeurs[p], grandeurs[0], false, false);
}

TcodeGrandeur IndexAcceleration(const std::string& nom) {
  const TcodeGrandeur i = indexMecanique(nom, gm_acceleration);
  if (i != GrandeurInconnue) return i;
  const TcodeGrandeur p = IndexGrandeur(nom);
  if (p >= MaxGrandeurs || NbreGrandeurs == 0) return GrandeurInconnue;
  // The acceleration is sought as the derivative of a derivative, so it is unknown when no speed
  // column exists.
  const TcodeGrandeur v = IndexDerivee(grandeurs[p], grandeurs[0], false, false);
  if (v >= MaxGrandeurs) return GrandeurInconnue;
  return IndexDerivee(grandeurs[v], grandeurs[0], false, false);
}

// For x, tries a quantity declared as its initial value, then "x[0]", then "x0". Failing these,
// "x0" is created as a model parameter or an experimental constant. p stays null whenever
// GrandeurInconnue is returned.
TcodeGrandeur IndexValeurInitiale(Tgrandeur* g, Tgrandeur*& p, bool parametre) {
  p = nullptr;
  if (!g) return GrandeurInconnue;
  TcodeGrandeur r = indexMecanique(g->nom, gm_initial);
  if (r == GrandeurInconnue) r = IndexNom(g->nom + "[0]");
  if (r == GrandeurInconnue) r = IndexNom(g->nom + "0");
  if (r == GrandeurInconnue) {
    const std::string nom = g->nom + "0";
    if (parametre) {
      if (NbreParametres[ParamNormal] >= MaxParametres) return GrandeurInconnue;
      const int k = ++NbreParametres[ParamNormal];
      Tgrandeur* q = parametres[rangParam(ParamNormal)][k];
      q->nom = nom;
      r = IndexParam(ParamNormal, k);
    } else {
      r = AjouteExperimentale(nom, Constante);
      if (r == GrandeurInconnue) return r;
    }
    Tgrandeur* q = grandeurs[r];
    // The name is put back after the unit is copied, so the quantity remains "x0" whatever
    // RecopieUnite does to it.
    const std::string nomQ = q->nom;
    q->RecopieUnite(*g);
    q->nom = nomQ;
    q->UniteDonnee = false;
  }
  p = grandeurs[r];
  return r;
}

// Constants and parameters are copied into their per-page arrays before the pages are
// recalculated.
void RecalculGeneral() {
  for (int k = 0; k < NbreConst; ++k) {
    const int c = indexConst[k];
    Tgrandeur* g = grandeurs[c];
    for (int j = 1; j <= NbrePages; ++j) {
      if (!pages[j]) continue;
      double v = pages[j]->ValeurConst[c], u = pages[j]->IncertConst[c];
      // Only experimental constants are converted: 5 with a coeffSI of 0.001 is stored as 0.005.
      // Calculated constants and parameters are copied unscaled.
      if (g->fonct.genreC == g_experimentale) {
        v *= g->coeffSI;
        if (!std::isnan(u)) u *= g->coeffSI;
      }
      g->valeurPage[j] = v;
      g->IncertPage[j] = u;
    }
  }
  const int r = rangParam(ParamNormal);
  for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k) {
    Tgrandeur* g = parametres[r][k];
    for (int j = 1; j <= NbrePages; ++j) {
      if (!pages[j]) continue;
      g->valeurPage[j] = pages[j]->ValeurParam[ParamNormal][k];
      g->IncertPage[j] = pages[j]->incertParam[k];
    }
  }
  if (calculsPage.RecalculP)
    for (int j = 1; j <= NbrePages; ++j)
      if (pages[j]) calculsPage.RecalculP(*pages[j]);
  if (pageCourante >= 1 && pages[pageCourante]) pages[pageCourante]->AffecteVariableP(false);
}

void RecalculFourier() {
  if (!calculsPage.RecalculFourierP) return;
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j]) calculsPage.RecalculFourierP(*pages[j]);
}
