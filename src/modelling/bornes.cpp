// Predefined-model commands and fit bounds of the variables graph window.
#include "modelling/bornes.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

const std::array<TitemModeleGr, 5> ItemsModeleGr = {{
    {"Linéaire", mgLineaire},
    {"Affine", mgAffine},
    {"A*(1-exp(-t/tau))", mgEchelon},
    {"Décroissance exp.", mgRadio},
    {"Parabole", mgParabolique},
}};

namespace {

void afficheLigneModele(Tmodelisation& mod, const Tmodele* m) {
  if (m && !m->enTete.empty()) mod.lignesModele.push_back(m->enTete + "=" + m->expression);
}

// Template t wrote model m's line (a model typed beside the templates, or
// written after a template of its slot, is not its template's).
bool ecritParGabarit(const TmodeleGr& t, const Tmodele* m) {
  if (!m || m->enTete.empty() || t.Expression.empty()) return false;
  std::string ligne = t.Expression.front();
  SupprimeBlancs(ligne);
  return ligne == m->enTete + "=" + m->expression;
}

// Model m's fit interval on page p kept when it is one (drawn), else the
// whole page.
void garderIntervalle(Tpage& p, int m) {
  if (p.Debut[m] < 0 || p.Fin[m] <= p.Debut[m] || p.Fin[m] >= p.nmes()) p.ResetDebutFin(m);
}

}  // namespace

void TcommandesModeleGr::indexAxes(Tmodele& m) const {
  const TcodeGrandeur x = IndexNom(nomAxe[0]);
  if (!nomAxe[0].empty() && x != GrandeurInconnue) m.indexX = x;
  for (int w = 1; w <= 3; ++w) {
    if (nomAxe[static_cast<std::size_t>(w)].empty()) continue;
    m.indexY = IndexNom(nomAxe[static_cast<std::size_t>(w)]);
    break;
  }
}

// ---- Predefined models ----------------------------------------------------------------

void TcommandesModeleGr::ChoisitModelePredefini(TgenreModeleGr genre) {
  NbreModele = 1;
  // The fit interval drawn on the page stays the new model's: the
  // template estimates and fits there.
  if (Tpage* p = PageCouranteOuRien()) garderIntervalle(*p, 1);
  choix.EffaceModele = true;
  choix.ModeleChoisi = genre;
  if (modeles[1]) indexAxes(*modeles[1]);
  AjouteModeleGr(1, true);
}

void TcommandesModeleGr::ModelGrClick() {
  if (NbreModele >= MaxModeles) NbreModele = MaxModeles - 1;
  if (NbreModele < 0) NbreModele = 0;
  if (Tmodele* m = modeles[static_cast<std::size_t>(NbreModele + 1)]) {
    indexAxes(*m);
    m->expression.clear();
  }
  choix.AppelMagnum = true;
  choix.coordonnee = coordonnee;
  choix.onglet = ongletClassiques;
  const int avant = NbreModele;
  if (!rappels.montreDialogue || !rappels.montreDialogue(choix)) return;
  // A model added beside others takes the whole page; the first model or
  // a model replaced keeps the fit interval drawn on each page. With several models each one's range is
  // its bounds: the points a rectangle left out for model 1 alone count
  // again.
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) {
      if (NbreModele > std::max(avant, 1))
        pages[p]->ResetDebutFin(NbreModele);
      else if (NbreModele >= 1)
        garderIntervalle(*pages[p], NbreModele);
      if (NbreModele > 1) pages[p]->ResetPointActif();
    }
  if (NbreModele > 1) borneVisible = true;
  if (choix.ModeleChoisi != mgManuel) {
    AjouteModeleGr(choix.SlotChoisi(), true);
    return;
  }
  AjouteModeleSaisi();
}

bool TcommandesModeleGr::AjouteModeleSaisi() {
  const Tmodele* m = (NbreModele >= 1 && NbreModele <= MaxModeles) ? modeles[static_cast<std::size_t>(NbreModele)] : nullptr;
  if (!m || m->enTete.empty()) return false;
  IsModeleMagnum = false;
  mod.MajModelePermis = false;
  if (choix.EffaceModele) mod.lignesModele.clear();
  afficheLigneModele(mod, m);
  mod.MajModelePermis = true;
  // The text has one more line: the models are built again from it.
  mod.MemoModeleChange();
  mod.etatModele.reset();
  if (rappels.miseEnPage) rappels.miseEnPage();
  mod.Modelise(m->genreC == g_fonction);
  if (rappels.repeint) rappels.repeint();
  return true;
}

bool TcommandesModeleGr::AjouteModeleGr(int indiceCoord, bool changeDebut) {
  const int n = NbreModele;
  Tpage* page = PageCouranteOuRien();
  if (n < 1 || n > MaxModeles || !page) return false;
  TmodeleGr& t = ModelesGr[static_cast<std::size_t>(n)];
  t.Init(choix.ModeleChoisi, coordonnee, NbreOrdonnee, n, indiceCoord, choix.EffaceModele);
  double t0 = 0;
  t.InitialiseParametre(page->Debut[n], page->Fin[n], t0, changeDebut);
  if (!t.modeleOK) {
    AfficheErreur(messageDonneesNonCoherentes);
    NbreModele = 0;
    return false;
  }
  mod.MajModelePermis = false;
  if (choix.EffaceModele) mod.lignesModele.clear();
  mod.lignesModele.insert(mod.lignesModele.end(), t.Expression.begin(), t.Expression.end());
  mod.MajModelePermis = true;
  mod.MemoModeleChange();
  mod.etatModele.reset();
  IsModeleMagnum = true;
  if (rappels.miseEnPage) rappels.miseEnPage();
  mod.CompileModele();
  for (int g = 1; g <= 3; ++g)
    if (mod.Graphes[static_cast<std::size_t>(g)].visible) mod.Graphes[static_cast<std::size_t>(g)].modeleAFaire = true;
  if (rappels.outilStandard) rappels.outilStandard();
  // The range stays the one drawn (step and decay templates: the one their
  // estimate chose in it).
  AppliqueModeleGr(n);
  mod.Modelise(AjustageAutoGr);
  return true;
}

void TcommandesModeleGr::AppliqueModeleGr(int index) {
  Tpage* page = PageCouranteOuRien();
  if (!page || index < 1 || index > MaxModeles) return;
  TableauParam& valeurs = page->ValeurParam[ParamNormal];
  const TableauParam sauve = valeurs;
  const TmodeleGr& t = ModelesGr[static_cast<std::size_t>(index)];
  t.GetParametres(valeurs);
  if (t.modeleOK) {
    mod.AjusteGlobal(false);
    mod.AfficheParametres();
    mod.MajResultat();
  } else {
    valeurs = sauve;
  }
  mod.etatModele.set(AjustementGraphique);
  mod.Graphes[1].abscisseDefinie = false;
  mod.Graphes[1].modeleAFaire = true;
  if (rappels.repeint) rappels.repeint();
}

void TcommandesModeleGr::InitModele() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  page->VerifIntervalles();  // a new page's ranges cover its points
  for (int b = 1; b <= NbreModele && b <= MaxModeles; ++b) {
    double t0 = 0;
    TmodeleGr& t = ModelesGr[static_cast<std::size_t>(b)];
    // A model no template wrote starts from the page's values.
    if (!ecritParGabarit(t, modeles[static_cast<std::size_t>(b)])) continue;
    t.InitialiseParametre(page->Debut[b], page->Fin[b], t0, true);
    if (!t.modeleOK) {
      AfficheErreur(messageDonneesNonCoherentes);
      NbreModele = b - 1;
      return;
    }
    AppliqueModeleGr(b);
  }
  mod.Modelise(AjustageAutoGr);
}

// ---- Bounds -----------------------------------------------------------------------------

std::array<TitemBornes, MaxModeles + 1> TcommandesModeleGr::MenuBornes() {
  if (NbreModele <= 0) mod.CompileModele();
  if (Tpage* p = PageCouranteOuRien()) p->VerifIntervalles();
  std::array<TitemBornes, MaxModeles + 1> items;
  for (int b = 1; b <= NbreModele && b <= MaxModeles; ++b) {
    const Tmodele* m = modeles[static_cast<std::size_t>(b)];
    TitemBornes& it = items[static_cast<std::size_t>(b)];
    // The first ten characters of the expression, marked as cut when it
    // goes on, with the decimal separator of the model box.
    it.titre = "Bornes de " +
               (m ? FormuleAffichee(m->enTete + "=" + utf8::abrege(m->expression, 10), separateurDecimal) : std::string());
    it.aide = AideBornes(b);
    it.visible = true;
  }
  if (NbreModele < MaxModeles) {
    const int b = std::max(NbreModele, 0) + 1;
    TitemBornes& it = items[static_cast<std::size_t>(b)];
    it.titre = texteBornesNouveauModele;
    it.aide = AideBornes(b);
    it.visible = true;
  }
  return items;
}

int TcommandesModeleGr::MondeDe(TcodeGrandeur q) const {
  if (q == GrandeurInconnue) return 0;
  for (int s = 1; s <= std::min(NbreOrdonnee, MaxOrdonnees); ++s) {
    const TCoordonnee& c = coordonnee[static_cast<std::size_t>(s)];
    if (!c.nomY.empty() && c.iMondeC >= 1 && c.iMondeC <= MaxMondes && IndexNom(c.nomY) == q) return c.iMondeC;
  }
  for (int w = 1; w <= 3; ++w)
    if (!nomAxe[static_cast<std::size_t>(w)].empty() && IndexNom(nomAxe[static_cast<std::size_t>(w)]) == q) return w;
  return 0;
}

int TcommandesModeleGr::MondeBornes(TcodeGrandeur* iY) const {
  const int b = BorneActive;
  if (b >= 1 && b <= NbreModele && modeles[static_cast<std::size_t>(b)]) {
    const TcodeGrandeur q = modeles[static_cast<std::size_t>(b)]->indexY;
    if (const int w = MondeDe(q); w > 0) {
      if (iY) *iY = q;
      return w;
    }
  }
  int monde = 0;
  for (int w = 1; w <= 3 && monde == 0; ++w)
    if (!nomAxe[static_cast<std::size_t>(w)].empty()) monde = w;
  if (monde == 0) monde = 1;
  if (iY) *iY = IndexNom(nomAxe[static_cast<std::size_t>(monde)]);
  return monde;
}

namespace {

// The rows of a page whose abscissa and ordinate lie strictly inside a
// rectangle given in their values.
struct TrectangleLu {
  TcodeGrandeur iX = GrandeurInconnue, iY = GrandeurInconnue;
  double xa = 0, xb = 0, ya = 0, yb = 0;
  int debut = 0, fin = -1, points = 0;

  bool dedans(const Tpage& page, int i) const {
    if (iX >= NbreSlots || iY >= NbreSlots) return false;
    const TVecteur& vx = page.ValeurVar[iX];
    const TVecteur& vy = page.ValeurVar[iY];
    if (i < 0 || static_cast<std::size_t>(i) >= vx.size() || static_cast<std::size_t>(i) >= vy.size()) return false;
    const double x = vx[static_cast<std::size_t>(i)], y = vy[static_cast<std::size_t>(i)];
    return x > xa && x < xb && y > ya && y < yb;
  }
};

// The rectangle read in world w for quantity iY; false when it has no area.
bool litRectangle(const Tpage& page, const TcommandesModeleGr::TcoinsRectangle& coins, int w, TcodeGrandeur iX,
                  TcodeGrandeur iY, TrectangleLu& r) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!coins(w, x1, y1, x2, y2) || x1 == x2 || y1 == y2) return false;
  r = TrectangleLu{};
  r.iX = iX;
  r.iY = iY;
  r.xa = std::min(x1, x2);
  r.xb = std::max(x1, x2);
  r.ya = std::min(y1, y2);
  r.yb = std::max(y1, y2);
  const int n = page.nmes();
  r.debut = n - 1;
  r.fin = 0;
  for (int i = 0; i < n; ++i)
    if (r.dedans(page, i)) {
      r.debut = std::min(r.debut, i);
      r.fin = std::max(r.fin, i);
      ++r.points;
    }
  return true;
}

}  // namespace

void TcommandesModeleGr::BornesRectangle(double x1, double y1, double x2, double y2) {
  BornesRectangle([=](int, double& a, double& b, double& c, double& d) {
    a = x1;
    b = y1;
    c = x2;
    d = y2;
    return true;
  });
}

void TcommandesModeleGr::BornesRectangle(const TcoinsRectangle& coins) {
  Tpage* page = PageCouranteOuRien();
  const int b = BorneActive;
  if (!page || !coins || b < 1 || b > MaxModeles) return;
  const TcodeGrandeur iX = IndexNom(nomAxe[0]);
  TcodeGrandeur iY = GrandeurInconnue;
  const int monde = MondeBornes(&iY);
  TrectangleLu lu;
  if (!litRectangle(*page, coins, monde, iX, iY, lu)) return;
  const int n = page->nmes();
  // The bounds from the points read: the range, and (model 1 alone on a
  // page of few points) each point's activity.
  const auto applique = [&](const TrectangleLu& r) {
    page->Debut[b] = r.debut;
    page->Fin[b] = r.fin;
    borneVisible = true;
    if (n > PointsInitiaux - 1 || NbreModele > 1 || b != 1) {
      page->ResetPointActif();
      return;
    }
    for (int i = 0; i < n; ++i) {
      const bool entre = i >= page->Debut[1] && i <= page->Fin[1];
      const bool actif = entre && r.dedans(*page, i);
      page->setPointActif(i, actif);
      if (entre && !actif) borneVisible = false;
    }
  };
  const auto refuse = [&](const TrectangleLu& r) {
    AfficheErreur(FormateMessage(formatRectangleSansPoints, {NomDuSlot(r.iY)}));
  };
  if (b == NbreModele + 1) {
    if (lu.points >= 2) applique(lu);
    else page->ResetDebutFin(b);
    // A new model: its slot may still hold the text of a model removed
    // since, or of the last document's.
    if (Tmodele* m = modeles[static_cast<std::size_t>(b)]) {
      m->indexX = iX;
      m->indexY = iY;
      m->expression.clear();
    }
    choix.coordonnee = coordonnee;
    choix.AppelMagnum = false;
    choix.onglet = ongletManuel;
    if (rappels.montreDialogue && rappels.montreDialogue(choix)) {
      // The quantity the model fits is known now: the rectangle bounds its
      // points, in the world that draws it.
      const Tmodele* m = NbreModele >= 1 && NbreModele <= MaxModeles ? modeles[static_cast<std::size_t>(NbreModele)] : nullptr;
      TcodeGrandeur q = GrandeurInconnue;
      if (choix.ModeleChoisi == mgManuel) {
        if (m) q = m->indexY;
      } else if (const int s = choix.SlotChoisi(); s >= 1 && s <= MaxOrdonnees) {
        q = IndexNom(choix.coordonnee[static_cast<std::size_t>(s)].nomY);
      }
      if (const int w = MondeDe(q); w > 0 && q != lu.iY) {
        TrectangleLu autre;
        if (litRectangle(*page, coins, w, iX, q, autre)) lu = autre;
      }
      if (lu.points >= 2) {
        applique(lu);
      } else {
        page->ResetDebutFin(b);
        page->ResetPointActif();
        refuse(lu);
      }
      if (choix.ModeleChoisi == mgManuel) {
        if (AjouteModeleSaisi()) return;
      } else {
        AjouteModeleGr(choix.SlotChoisi(), false);
      }
    }
  } else if (lu.points >= 2) {
    applique(lu);
  } else {
    refuse(lu);
    if (rappels.repeint) rappels.repeint();
    return;
  }
  if (NbreModele >= 1) {
    if (!(mod.etatModele.test(ModeleConstruit) && mod.etatModele.test(ModeleLineaire))) {
      page->ModeleCalcule = false;
      page->ModeleErrone = false;
      mod.Graphes[1].modeleAFaire = true;
      if (mod.panneauVisible && rappels.focusParametre) rappels.focusParametre();
    } else {
      mod.Modelise(true);
    }
  }
  if (rappels.repeint) rappels.repeint();
}

void TcommandesModeleGr::RazBornes() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  page->ModeleCalcule = false;
  page->ModeleErrone = false;
  for (int m = 1; m <= MaxModeles; ++m) page->ResetDebutFin(m);
  mod.Graphes[1].modeleAFaire = true;
  borneVisible = true;
  page->ResetPointActif();
  if (rappels.repeint) rappels.repeint();
}

void TcommandesModeleGr::FinDeplaceBorne(int modele, TstyleBorne style, int debutC, int finC) {
  Tpage* page = PageCouranteOuRien();
  if (!page || modele < 1 || modele > MaxModeles || debutC >= finC) return;
  switch (style) {
    case bsFin:
    case bsFinVert: page->Fin[modele] = finC; break;
    case bsDebut:
    case bsDebutVert: page->Debut[modele] = debutC; break;
    case bsAucune: return;
  }
  if (mod.etatModele.test(ModeleConstruit) && mod.etatModele.test(ModeleLineaire)) mod.Modelise(true);
}
