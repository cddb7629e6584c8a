#include "graph/echellemanuelle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/xmlnoeud.h"

std::function<TresultatModal(TgrapheKor&)> dialogueEchelleManuelle;

namespace {

// Default conversion of a stored value back into its cell.
std::string texteDefaut(double x) { return FormatGeneral(x, 15, 1, separateurDecimal); }

int entierArrondi(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::lround(std::clamp(x, -1e9, 1e9)));
}

// The plain value shown for a limit stored in the graduation's space.
double valeurAffichee(const Tmonde& m, double v) {
  switch (m.Graduation) {
    case gLog: return std::pow(10.0, v);
    case gInv: return 1 / v;
    default: return v;
  }
}

// An integer text (the divisions), false for anything else ("Auto").
bool entierDe(const std::string& t, int& n) { return TexteEntier(t, n); }

// A range narrower than 1 % of its bounds (an empty one too) leaves the
// world as it was, as do limits its graduation cannot show (a logarithmic
// or decibel axis below or at zero, an inverse axis through zero).
bool limitesAcceptees(Tgraduation grad, double mini, double maxi) {
  if (!std::isfinite(mini) || !std::isfinite(maxi)) return false;
  if ((std::fabs(mini) + std::fabs(maxi)) / 100 >= std::fabs(mini - maxi)) return false;
  switch (grad) {
    case gLog: return mini > 0 && maxi > 0;
    case gInv: return mini * maxi > 0;
    default: return true;
  }
}

}  // namespace

void TzoomManuel::ecritColonnesGraduation(int ligne) {
  if (ligne <= 0 || ligne >= nbreLignes() || ligne == LigneTemps) return;
  auto& cel = cellules[static_cast<std::size_t>(ligne)];
  cel[3] = TexteEditeur(3, ligne);
  cel[4] = TexteEditeur(4, ligne);
}

void TzoomManuel::FormActivate() {
  TgrapheKor& g = *Echelle;
  cellules.assign(1, {});
  for (int k = 1; k <= 4; ++k) cellules[0][static_cast<std::size_t>(k)] = titresEchelleManuelle[static_cast<std::size_t>(k)];
  X = {};
  Ligne.fill(-1);
  autoTick = g.AutoTick;
  LigneTemps = -1;
  zoomAutoVisible = g.useDefaut;
  bool tempsSurUnAxe = false;
  for (int w = 0; w < NbreMondes; ++w) {
    const Tmonde& m = g.monde[static_cast<std::size_t>(w)];
    if (!m.defini) continue;
    const int r = nbreLignes();
    cellules.push_back({});
    Ligne[static_cast<std::size_t>(w)] = r;
    auto& cel = cellules.back();
    cel[0] = m.Axe ? m.Axe->nom : std::string();
    if (m.Axe && IndexNom(m.Axe->nom) == 0) tempsSurUnAxe = true;
    auto& x = X[static_cast<std::size_t>(r)];
    x[1] = valeurAffichee(m, m.mini);
    x[2] = valeurAffichee(m, m.maxi);
    x[3] = m.deltaAxe * m.Nticks;
    x[4] = m.Nticks;
    cel[1] = FormatValeur(x[1]);
    cel[2] = FormatValeur(x[2]);
    ecritColonnesGraduation(r);
  }
  if (!tempsSurUnAxe && NbreGrandeurs > 0 && grandeurs[0]) {
    const int r = nbreLignes();
    cellules.push_back({});
    LigneTemps = r;
    auto& cel = cellules.back();
    cel[0] = grandeurs[0]->nom + suffixeTempsModele;
    auto& x = X[static_cast<std::size_t>(r)];
    x[1] = g.MiniTemps;
    x[2] = g.MaxiTemps;
    cel[1] = FormatValeur(x[1]);
    cel[2] = FormatValeur(x[2]);
  }
  if (g.OptionGraphe.test(OgPolaire)) {
    if (nbreLignes() > 1) cellules[1][0] = "Abscisse";
    if (nbreLignes() > 2) cellules[2][0] = "Ordonnée";
  }
  memeZeroVisible = !g.OptionGraphe.test(OgAnalyseurLogique) && !g.OptionGraphe.test(OgPolaire);
  memeZero = g.OptionGraphe.test(OgMemeZero);
}

std::string TzoomManuel::TexteEditeur(int colonne, int ligne) const {
  if (ligne <= 0 || ligne >= nbreLignes()) return {};
  const auto& x = X[static_cast<std::size_t>(ligne)];
  switch (colonne) {
    case 1:
    case 2: return FormatValeur(x[static_cast<std::size_t>(colonne)]);
    case 3: return autoTick ? texteAutoGraduation : FormatValeur(x[3]);
    case 4: return autoTick ? texteAutoGraduation : std::to_string(entierArrondi(x[4]));
    default: return cellules[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
  }
}

bool TzoomManuel::StockeCellule(int colonne, int ligne, const std::string& texte) {
  if (!CelluleDonnee(colonne, ligne) || colonne > 4 || ligne >= nbreLignes()) return false;
  auto& cel = cellules[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
  double& x = X[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
  double v = std::numeric_limits<double>::quiet_NaN();
  try {
    v = GetFloat(texte);
  } catch (const EGetFloatError&) {
  }
  if (!std::isnan(v)) {
    x = v;
    cel = texte;
    return true;
  }
  cel = colonne == 4 ? std::to_string(entierArrondi(x)) : texteDefaut(x);
  return false;
}

bool TzoomManuel::SelectionPermise(int colonne, int ligne) const {
  if (ligne < 0 || ligne >= nbreLignes() || colonne < 0 || colonne > 4) return false;
  return !autoTick || colonne <= 2;
}

void TzoomManuel::AutoTickClick(bool coche) {
  autoTick = coche;
  for (int r = 1; r < nbreLignes(); ++r) ecritColonnesGraduation(r);
}

void TzoomManuel::OKBtnClick() {
  TgrapheKor& g = *Echelle;
  g.AutoTick = autoTick;
  g.useDefaut = true;
  g.useZoom = false;
  for (int w = 0; w < NbreMondes; ++w) {
    Tmonde& m = g.monde[static_cast<std::size_t>(w)];
    const int r = Ligne[static_cast<std::size_t>(w)];
    if (m.defini && r > 0 && r < nbreLignes()) {
      const auto& x = X[static_cast<std::size_t>(r)];
      const double mini = x[1], maxi = x[2];
      if (limitesAcceptees(m.Graduation, mini, maxi)) {
        if (m.Graduation == gdB)
          m.SetMinMaxDefaut(std::pow(10.0, mini / 20), std::pow(10.0, maxi / 20));
        else
          m.SetMinMaxDefaut(mini, maxi);
        int n = 2;
        if (!entierDe(cellules[static_cast<std::size_t>(r)][4], n)) n = 2;
        m.Nticks = std::clamp(n, 1, 5);
        m.deltaAxe = x[3] / m.Nticks;
      }
    }
  }
  for (Tmonde& m : g.monde) m.zeroInclus = false;
  if (g.OptionGraphe.test(OgOrthonorme))
    for (int w = 1; w < NbreMondes; ++w)
      if (g.monde[static_cast<std::size_t>(w)].defini) g.monde[static_cast<std::size_t>(w)].deltaAxe = g.monde[0].deltaAxe;
  // The model time range: an empty, reversed or unreadable one leaves the
  // range the model curves were drawn over.
  if (LigneTemps > 0) {
    const double mini = X[static_cast<std::size_t>(LigneTemps)][1], maxi = X[static_cast<std::size_t>(LigneTemps)][2];
    if (std::isfinite(mini) && std::isfinite(maxi) && mini < maxi) {
      g.MiniTemps = mini;
      g.MaxiTemps = maxi;
    }
  }
  g.useDefautX = true;
  if (memeZeroVisible) g.OptionGraphe.set(OgMemeZero, memeZero);
}

TresultatModal TzoomManuel::ZoomAutoClick() {
  TgrapheKor& g = *Echelle;
  g.useDefaut = g.useDefautX = g.useZoom = false;
  g.AutoTick = true;
  return mrNo;
}

bool LibereEchelleAutresGrandeurs(TgrapheKor& g, const TListeY& avant) {
  // The quantities along the abscissa, and on each world, of slots s.
  const auto traces = [](const TListeY& s, bool abscisse) {
    std::vector<std::pair<int, std::string>> r;
    for (std::size_t k = 1; k < s.size(); ++k)
      if (!s[k].nomY.empty()) r.emplace_back(abscisse ? 0 : s[k].iMondeC, abscisse ? s[k].nomX : s[k].nomY);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
  };
  const bool autreX = traces(avant, true) != traces(g.coordonnee, true);
  const bool autresY = traces(avant, false) != traces(g.coordonnee, false);
  if (g.useZoom && (autreX || autresY)) {
    // A zoom holds both axes: the axis that keeps its quantities keeps the
    // zoomed limits, now as an imposed scale.
    g.useZoom = false;
    g.useDefautX = true;
    g.useDefaut = true;
    for (Tmonde& w : g.monde)
      if (w.defini) w.GetMinMaxDefaut();
  }
  if (autreX) g.useDefautX = false;
  if (autresY) g.useDefaut = false;
  return autreX;
}

bool ApresZoomManuel(TgrapheKor& g, TresultatModal resultat) {
  if (resultat != mrOk && resultat != mrNo) return false;
  g.modif.set(gmEchelle);
  g.monde[0].defini = resultat == mrOk;
  return true;
}

// ---- The imposed scale in the documents ----------------------------------------------------------

namespace {

// A real of a DEFAUT line: unreadable lines and the old "no value" mark
// 1E-26 give NaN.
double reelDefaut(TlecteurKw3& f) {
  const std::string_view t = RogneBlancs(f.LitDonnee());
  double x = std::nan("");
  if (!TexteReelKw3(t, x) || x == 1e-26) return std::nan("");
  return x;
}

// World m as the documents keep it: a zoom's limits taken from the world's
// own; the right axis, when no curve defines it, as the limits 0 and 1 that
// read back as undefined.
Tmonde mondeImpose(const TgrapheKor& g, int m) {
  Tmonde w = g.monde[static_cast<std::size_t>(m)];
  if (g.useZoom) {
    if (m == 2 && !w.defini) {
      w.minDefaut = 0;
      w.maxDefaut = 1;
    } else {
      w.GetMinMaxDefaut();
    }
  }
  return w;
}

}  // namespace

namespace {

// The limits a document gives an axis. "Zéro inclus" stays as the user set
// it (the document gives it apart): the zoomed limits of an axis that
// includes zero do not hold zero, and "Auto" must still bring it back.
void metBornesLues(Tmonde& w, double mini, double maxi) {
  const bool zero = w.zeroInclus;
  w.SetMinMaxDefaut(mini, maxi);
  w.zeroInclus = zero;
}

}  // namespace

void EcritEchelleImposee(TecrivainKw3& f, const TgrapheKor& g) {
  f.sousSection(4 * NbreMondesImposes + 1, "DEFAUT");
  for (int m = 0; m < NbreMondesImposes; ++m) {
    const Tmonde w = mondeImpose(g, m);
    f.ecritReel(w.minDefaut);
    f.ecritReel(w.maxDefaut);
    f.ecritReel(w.deltaAxe);
    f.ecritEntier(w.Nticks);
  }
  f.ecritBooleen(g.AutoTick);
}

void LitEchelleImposee(TlecteurKw3& f, TgrapheKor& g, int L) {
  g.useDefaut = g.useDefautX = true;
  g.useZoom = false;
  g.monde[0].defini = true;
  int lus = 0;
  for (int m = 0; m < NbreMondesImposes && lus + 4 <= L; ++m) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    const double mini = reelDefaut(f);
    const double maxi = reelDefaut(f);
    const double delta = reelDefaut(f);
    long long ticks = 0;
    if (!TexteEntier(f.LitDonnee(), ticks)) throw ELectureKw3(messageErreurLectureFichier);
    if (ticks < 0 || ticks > 1000) throw ELectureKw3(messageDonneesIncorrectes);
    lus += 4;
    w.deltaAxe = std::isfinite(delta) ? delta : 0;
    w.Nticks = static_cast<int>(ticks);
    if (std::isfinite(mini) && std::isfinite(maxi)) metBornesLues(w, mini, maxi);
  }
  if (lus < L) {
    g.AutoTick = f.LitBooleen();
    ++lus;
  }
  f.PasseLignes(L - lus);
}

void EcritEchelleImposeeXML(pugi::xml_node element, const TgrapheKor& g) {
  if (!EchelleImposee(g)) return;
  for (int m = 0; m < NbreMondesImposes; ++m) {
    const Tmonde w = mondeImpose(g, m);
    pugi::xml_node d = element.append_child("DEFAUT");
    d.append_attribute("Index").set_value(m);
    EcritNoeudFloat(d, "MinD", w.minDefaut);
    EcritNoeudFloat(d, "MaxD", w.maxDefaut);
    EcritNoeudFloat(d, "Delta", w.deltaAxe);
    EcritNoeudInt(d, "NTicks", w.Nticks);
  }
}

bool LitEchelleImposeeXML(pugi::xml_node defaut, TgrapheKor& g) {
  const int m = defaut.attribute("Index").as_int(-1);
  if (m < 0 || m >= NbreMondes) return false;
  Tmonde& w = g.monde[static_cast<std::size_t>(m)];
  bool lu = false;
  for (pugi::xml_node n = defaut.first_child(); n; n = n.next_sibling()) {
    const std::string_view nom = n.name();
    if (nom == "MinD") {
      w.mini = LitNoeudFloat(n);
      lu = true;
    } else if (nom == "MaxD") {
      w.maxi = LitNoeudFloat(n);
    } else if (nom == "Delta") {
      const double x = LitNoeudFloat(n);
      w.deltaAxe = std::isfinite(x) ? x : 0;
    } else if (nom == "NTicks") {
      const int v = LitNoeudInt(n);
      if (v >= 0 && v <= 1000) w.Nticks = v;
    }
  }
  return lu;
}

void AppliqueEchelleImposeeXML(TgrapheKor& g) {
  g.useDefaut = g.useDefautX = true;
  g.useZoom = false;
  g.monde[0].defini = true;
  for (int m = 0; m < NbreMondesImposes; ++m) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    if (std::isfinite(w.mini) && std::isfinite(w.maxi)) metBornesLues(w, w.mini, w.maxi);
  }
}
