// The model cursor table without its window.
#include "modelling/curseurmodele.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "docfiles/rtf.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


// Turns a number or formula typed in the table into a point on a fitted model or, failing that, on
// the data curve. Entree notes the row and direction, CalculCurseurModele finds the other
// coordinate through surModele, abscisseSurModele or courbeDonnees, and enregistre stores the pair
// in the graph's list for the current page. Remplit rebuilds the table from that list. Table row r
// stands for list position r - 2, a match that enregistre and Ferme rely on, so code that reorders
// or removes constructions must refill the table.
bool chiffre(char c) { return c >= '0' && c <= '9'; }

Tmodele* modeleNumero(int m) {
  return (m >= 1 && m <= NbreModele && m <= MaxModeles) ? modeles[static_cast<std::size_t>(m)] : nullptr;
}


// Factor from the unit shown to the one used in evaluation, 1 when UniteSI is off or the quantity
// is null or has puissance 0. With a coeffSI of 0.001, a typed abscissa of 5 is evaluated as
// 0.005.
double coeffSIde(const Tgrandeur* g) { return (g && UniteSI && g->puissance != 0) ? g->coeffSI : 1.0; }

// Parameters and constants of the current page bound for an evaluation.
void lieParametres(Tpage& p) {
  p.AffecteConstParam(true);
  p.AffecteVariableP(false);
}

}  // namespace

bool EcritStylosCurseur(const TstylosCurseur& s, const std::string& fichier) {
  try {
    TiniMemoire ini;
    // The file is loaded first so that its other entries are still there when it is written back.
    ini.Charge(fichier);
    ini.WriteInteger("PenStyle", "Tangente", s.styleTangente);
    ini.WriteCouleur("Color", "Tangente", s.couleurTangente);
    ini.WriteCouleur("Color", "MethTangente", s.couleurMethTangente);
    ini.WriteInteger("PenStyle", "Réticule", s.styleReticule);
    ini.WriteCouleur("Color", "Réticule", s.couleurReticule);
    return ini.Ecrit(fichier);
  } catch (const std::exception&) {
    return false;
  }
}

double EvalueCellule(const std::string& texte) {
  if (texte.empty()) return NaN;
  std::string t = texte;
  // The bounds keep both neighbours inside the string. "1,5+2" becomes "1.5+2", while the comma of
  // "f(a,b)" stays a separator.
  for (std::size_t i = 1; i + 1 < t.size(); ++i)
    if (t[i] == ',' && chiffre(t[i - 1]) && chiffre(t[i + 1])) t[i] = '.';
  Tgrandeur* g = grandeurProvisoire();
  if (!g) return NaN;
  // The formula is compiled in a shared provisional quantity, which can alter its genre and the
  // global error message. Both are put back afterwards, even when the evaluation throws, so a bad
  // cell gives NaN without disturbing another compile report.
  const std::string message = messageErreurCompile;
  const TgenreGrandeur genre = g->genreG;
  g->fonct.expression = t;
  int pos = 0, lon = 0;
  double v = NaN;
  try {
    if (g->CompileG(pos, lon, 0)) v = CalculElement(g->fonct.calcul);
  } catch (const std::exception&) {
    v = NaN;
  }
  g->genreG = genre;
  messageErreurCompile = message;
  return v;
}

// ---- Table ---------------------------------------------------------------------------------

std::vector<Tequivalence>* TcurseurModele::liste() const {
  if (!graphe || pageCourante < 0 || pageCourante > MaxPages) return nullptr;
  return &graphe->Equivalences[static_cast<std::size_t>(pageCourante)];
}

void TcurseurModele::Remplit() {
  grille.assign(2, {});
  // Auto has no single model to name, so model 1 labels the columns; with no model at all, the
  // graph's first ordinate slot does.
  int m = indexModele > 0 ? indexModele : 1;
  const Tmodele* M = modeleNumero(m);
  const Tgrandeur* gx = M ? GrandeurDuSlot(M->indexX) : nullptr;
  const Tgrandeur* gy = M ? GrandeurDuSlot(M->indexY) : nullptr;
  if (!M && graphe) {
    gx = GrandeurDuSlot(IndexNom(graphe->coordonnee[1].nomX));
    gy = GrandeurDuSlot(IndexNom(graphe->coordonnee[1].nomY));
  }
  grille[0] = {gx ? gx->nom : "", gy ? gy->nom : "", "Pente/Commentaire"};
  grille[1] = {gx ? gx->nomUnite() : "", gy ? gy->nomUnite() : "", ""};
  if (const auto* l = liste())
    for (const Tequivalence& e : *l) {
      // Value marks carry a comment in column 2, the other constructions their slope. Ferme uses
      // the same test to know which cells to read back.
      const bool marque = e.ligneRappel == lrXdeY || e.ligneRappel == lrReticule ||
                          e.ligneRappel == lrX || e.ligneRappel == lrY;
      grille.push_back({FormatValeur(e.ve), FormatValeur(e.phe),
                        marque ? e.commentaire : FormatValeur(e.pente)});
    }
  grille.push_back({});
}

void TcurseurModele::Active() {
  aideGrille = (mode == lrEquivalence || mode == lrXdeY) ? aideGrilleCalcul : "";
  comboVisible = mode == lrXdeY && NbreModele > 1;
  itemsCombo.clear();
  if (comboVisible) {
    itemsCombo.push_back("Auto");
    for (int m = 1; m <= NbreModele; ++m) {
      const Tmodele* M = modeleNumero(m);
      const Tgrandeur* gx = M ? GrandeurDuSlot(M->indexX) : nullptr;
      const Tgrandeur* gy = M ? GrandeurDuSlot(M->indexY) : nullptr;
      // An entry is added even when a quantity is missing, because the item number is used
      // directly as the model number, with 0 for Auto.
      itemsCombo.push_back((gy ? gy->nom : "") + "(" + (gx ? gx->nom : "") + ")");
    }
  }
  indexModele = 0;
  switch (mode) {
    case lrTangente: titre = "Tangente"; break;
    case lrXdeY: titre = NbreModele > 0 ? "Valeurs modélisées" : "Valeurs du réticule"; break;
    case lrReticule: titre = "Valeurs du réticule"; break;
    case lrEquivalence:
    case lrEquivalenceManuelle: titre = "Equivalence"; break;
    default: break;
  }
  stylosTangente = mode == lrEquivalence || mode == lrTangente;
  aideStylo = stylosTangente ? aideStyloTangente : aideStyloRappel;
}

// Only the names and units change here; rows already computed keep their values. An item out of
// range falls back to Auto, and Remplit must have built the two header rows.
void TcurseurModele::ChangeModele(int item) {
  indexModele = (item >= 0 && item <= NbreModele) ? item : 0;
  const int m = indexModele > 0 ? indexModele : 1;
  const Tmodele* M = modeleNumero(m);
  if (!M || grille.size() < 2) return;
  const Tgrandeur* gx = GrandeurDuSlot(M->indexX);
  const Tgrandeur* gy = GrandeurDuSlot(M->indexY);
  grille[0][0] = gx ? gx->nom : "";
  grille[0][1] = gy ? gy->nom : "";
  grille[1][0] = gx ? gx->nomUnite() : "";
  grille[1][1] = gy ? gy->nomUnite() : "";
}

bool TcurseurModele::Entree(int ligne, int colonne) {
  if (mode != lrEquivalence && mode != lrXdeY) return false;
  if (colonne != 0 && colonne != 1) return false;
  if (ligne < 2 || ligne >= static_cast<int>(grille.size())) return false;
  isEquation = colonne == 1;
  ligneXdeY = ligne;
  CalculCurseurModele();
  return true;
}

// ---- Computations on the models ---------------------------------------------------------

namespace {
// Model M at x on page p, gx its abscissa (NaN when it cannot be computed).
double evalueModele(const Tmodele& M, Tpage& p, Tgrandeur& gx, double x) {
  lieParametres(p);
  // The abscissa reaches the compiled expression through the quantity's current value, converted
  // to evaluation units; the result is converted back to the ordinate's shown unit. The page's
  // parameters are bound first.
  gx.valeurCourante = x * coeffSIde(&gx);
  try {
    return CalculElement(M.calcul) / coeffSIde(GrandeurDuSlot(M.indexY));
  } catch (const std::exception&) {
    return NaN;
  }
}
}  // namespace

bool ValeurModeleEn(int m, double x, double& y) {
  Tmodele* M = modeleNumero(m);
  Tpage* p = PageCouranteOuRien();
  Tgrandeur* gx = M ? GrandeurDuSlot(M->indexX) : nullptr;
  if (!M || !p || !gx || !M->calcul || M->genreC != g_fonction) return false;
  y = evalueModele(*M, *p, *gx, x);
  return true;
}

// Unlike ValeurModeleEn, it does not require genreC to be g_fonction. True means that an
// evaluation was attempted: y is still NaN if it threw.
bool TcurseurModele::surModele(int m, double x, double& y) const {
  Tmodele* M = modeleNumero(m);
  Tpage* p = PageCouranteOuRien();
  Tgrandeur* gx = M ? GrandeurDuSlot(M->indexX) : nullptr;
  if (!M || !p || !gx || !M->calcul) return false;
  y = evalueModele(*M, *p, *gx, x);
  return true;
}

// Inverts the model numerically: the curve is sampled across the page's finite abscissas, then
// interpolated near the sample closest to y. False means the model or page cannot be used; true
// with x at NaN means no abscissa could be found.
bool TcurseurModele::abscisseSurModele(int m, double y, double& x) const {
  Tmodele* M = modeleNumero(m);
  Tpage* p = PageCouranteOuRien();
  const Tgrandeur* gx = M ? GrandeurDuSlot(M->indexX) : nullptr;
  if (!M || !p || !gx || !M->calcul || !IndexGrandeurValide(M->indexX)) return false;
  // The model curve over the abscissas of the page.
  const TVecteur& colX = p->ValeurVar[M->indexX];
  double mini = std::numeric_limits<double>::infinity(), maxi = -mini;
  for (int i = 0; i < p->nmes() && i < static_cast<int>(colX.size()); ++i)
    if (std::isfinite(colX[static_cast<std::size_t>(i)])) {
      mini = std::min(mini, colX[static_cast<std::size_t>(i)]);
      maxi = std::max(maxi, colX[static_cast<std::size_t>(i)]);
    }
  x = NaN;
  // Also catches a column without finite values, where mini is still plus infinity and maxi minus
  // infinity.
  if (!(mini < maxi)) return true;
  lieParametres(*p);
  TVecteur X, Y;
  int fin = -1;
  M->GenereM(X, Y, mini, maxi, false, fin);
  // The sample nearest in ordinate, then the segment to its next sample
  // (its previous one at the end of the curve).
  int i = -1;
  double ecart = std::numeric_limits<double>::infinity();
  for (int k = 0; k <= fin; ++k) {
    const double d = std::abs(Y[static_cast<std::size_t>(k)] - y);
    // A NaN ordinate fails this comparison and is never picked; among equal distances the first
    // sample wins.
    if (d < ecart) {
      ecart = d;
      i = k;
    }
  }
  if (i < 0 || fin < 1) return true;
  const int j = i < fin ? i + 1 : i - 1;
  const auto I = static_cast<std::size_t>(i), J = static_cast<std::size_t>(j);
  // With samples (2, 10) and (3, 14) and y = 11, the nearest is the first, and x = 2 + 1 * 1 / 4 =
  // 2.25.
  x = X[I] + (X[J] - X[I]) * (y - Y[I]) / (Y[J] - Y[I]);
  return true;
}

bool TcurseurModele::dansBornes(int m, double x) const {
  const Tmodele* M = modeleNumero(m);
  const Tpage* p = PageCouranteOuRien();
  if (!M || !p || !IndexGrandeurValide(M->indexX)) return false;
  const TVecteur& colX = p->ValeurVar[M->indexX];
  const int d = p->Debut[m], f = p->Fin[m];
  if (d < 0 || f < 0 || d >= static_cast<int>(colX.size()) || f >= static_cast<int>(colX.size())) return false;
  // Both bounds are excluded, and a NaN x fails the test.
  return x > colX[static_cast<std::size_t>(d)] && x < colX[static_cast<std::size_t>(f)];
}

void TcurseurModele::CalculCurseurModele() {
  if (ligneXdeY < 2 || ligneXdeY >= static_cast<int>(grille.size())) return;
  auto& ligne = grille[static_cast<std::size_t>(ligneXdeY)];
  double x = NaN, y = NaN;
  bool calcule = false;
  // Read before indexCourbeModele changes, so the data curve search starts from the world of the
  // previous computation.
  int monde = indexCourbeModele >= 1 && mondeModele ? mondeModele(indexCourbeModele) : 1;
  if (indexModele > 0) indexCourbeModele = indexModele;
  auto mondeDe = [this](int m) { return mondeModele ? mondeModele(m) : 1; };
  if (NbreModele >= 1) {
    std::vector<int> essais;
    const bool autoPlusieurs = indexModele == 0 && NbreModele > 1;
    if (autoPlusieurs) {
      for (int m = 1; m <= NbreModele; ++m) essais.push_back(m);
    } else {
      essais.push_back(indexModele > 0 ? indexModele : 1);
    }
    if (isEquation) {
      y = EvalueCellule(ligne[1]);
      for (int m : essais) {
        double xm = NaN;
        if (!abscisseSurModele(m, y, xm)) continue;
        calcule = true;
        x = xm;
        // In Auto with several models, the search stops at the first model whose fitted range
        // contains the abscissa found. If none does, x keeps the last one computed, and
        // indexCourbeModele and monde are unchanged.
        if (!autoPlusieurs || dansBornes(m, xm)) {
          indexCourbeModele = m;
          monde = mondeDe(m);
          break;
        }
      }
      ligne[0] = FormatValeur(x);
    } else {
      x = EvalueCellule(ligne[0]);
      for (int m : essais) {
        // Here the range is tested before evaluating. With model 1 fitted from 0 to 5 and model 2
        // from 5 to 10, x = 7 uses model 2, while x = 5 lies in neither and goes on to the data
        // curve.
        if (autoPlusieurs && !dansBornes(m, x)) continue;
        double ym = NaN;
        if (!surModele(m, x, ym)) continue;
        calcule = true;
        y = ym;
        indexCourbeModele = m;
        monde = mondeDe(m);
        break;
      }
      ligne[1] = FormatValeur(y);
    }
  }
  if (!calcule) {
    // On the drawn data curve.
    if (!courbeDonnees) return;
    if (isEquation) {
      y = EvalueCellule(ligne[1]);
      double r = NaN;
      int w = monde;
      if (!courbeDonnees(true, y, r, w)) {
        ligne[0] = "?";
        return;
      }
      x = r;
      monde = w;
      ligne[0] = FormatValeur(x);
    } else {
      x = EvalueCellule(ligne[0]);
      double r = NaN;
      int w = monde;
      if (!courbeDonnees(false, x, r, w)) return;
      y = r;
      monde = w;
      ligne[1] = FormatValeur(y);
    }
  }
  // The cell has been updated by now, but a row without an abscissa is not recorded as a
  // construction.
  if (std::isnan(x)) return;
  // This call must stay last: it may append to grille, which can invalidate the reference ligne.
  enregistre(x, y, monde);
}

void TcurseurModele::enregistre(double x, double y, int monde) {
  auto* l = liste();
  if (!l) return;
  // The caller has checked that ligneXdeY is at least 2, otherwise this unsigned position would
  // wrap. An existing construction is overwritten and becomes an lrXdeY mark, keeping its other
  // fields.
  const std::size_t position = static_cast<std::size_t>(ligneXdeY - 2);
  if (position < l->size()) {
    Tequivalence& e = (*l)[position];
    e.ve = x;
    e.phe = y;
    e.mondepH = monde;
    e.ligneRappel = lrXdeY;
  } else {
    Tequivalence e;
    e.x1 = e.y1 = e.x2 = e.y2 = 0;
    e.ve = x;
    e.phe = y;
    e.pente = 0;
    e.mondepH = monde;
    e.ligneRappel = lrXdeY;
    l->push_back(e);
    // Filling the last row adds a new blank one and moves ligneXdeY to it, ready for the next
    // value.
    if (ligneXdeY == static_cast<int>(grille.size()) - 1) {
      grille.push_back({});
      ligneXdeY = static_cast<int>(grille.size()) - 1;
    }
  }
  if (repeint) repeint();
}

// ---- Buttons -----------------------------------------------------------------------------

void TcurseurModele::Trie() {
  if (graphe)
    for (int p = 1; p <= MaxPages; ++p) {
      auto& l = graphe->Equivalences[static_cast<std::size_t>(p)];
      std::stable_sort(l.begin(), l.end(),
                       [](const Tequivalence& a, const Tequivalence& b) { return a.ve < b.ve; });
    }
  if (repeint) repeint();
  Remplit();
}

void TcurseurModele::retire(std::initializer_list<TligneRappel> genres) {
  // Constructions are removed on all pages from 1 to MaxPages, not just the one shown in the
  // table.
  if (graphe)
    for (int p = 1; p <= MaxPages; ++p) {
      auto& l = graphe->Equivalences[static_cast<std::size_t>(p)];
      l.erase(std::remove_if(l.begin(), l.end(),
                             [&](const Tequivalence& e) {
                               return std::find(genres.begin(), genres.end(), e.ligneRappel) != genres.end();
                             }),
              l.end());
    }
  if (repeint) repeint();
  Remplit();
}

void TcurseurModele::RazReperes() { retire({lrXdeY, lrReticule, lrX, lrY, lrPente}); }
void TcurseurModele::RazTangentes() { retire({lrEquivalence, lrTangente, lrEquivalenceManuelle}); }

void TcurseurModele::Copie() const {
  TgrilleTexte g(3, static_cast<int>(grille.size()));
  for (int r = 0; r < static_cast<int>(grille.size()); ++r)
    for (int c = 0; c < 3; ++c) g.setCells(c, r, grille[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  RazRTF();
  AjouteGrid(g);
  EnvoieRTF();
}

void TcurseurModele::Ferme() {
  auto* l = liste();
  if (!l) return;
  for (std::size_t p = 0; p < l->size(); ++p) {
    Tequivalence& e = (*l)[p];
    const bool marque = e.ligneRappel == lrXdeY || e.ligneRappel == lrReticule ||
                        e.ligneRappel == lrX || e.ligneRappel == lrY;
    // The table must still show the current page, since cells are matched to constructions by
    // position alone. A construction without a row keeps its comment.
    if (marque && p + 2 < grille.size()) e.commentaire = grille[p + 2][2];
  }
}
