// The model definition dialog without its widgets.
#include "modelling/choixmodele.h"

#include <algorithm>
#include <utility>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "numeric/hooks.h"
#include "document/lexeur.h"
#include "numeric/utf8.h"

// Holds the state and decisions behind choosing the next model. Active must run first, since it
// fills the slot codes that ChoisitCoord reads. Changes of type, tab, button or slot then update
// the fields, with MajEnTete rebuilding the header and the text. Ajoute and Remplace both end in
// valide, which only adjusts NbreModele for a predefined kind but sends a typed equation through
// compileSaisie, where modeles changes only if the text compiles.
const std::vector<TboutonModele> BoutonsModele = {
    {ongletClassiques, "Affine", mgAffine, "y=a*x+b"},
    {ongletClassiques, "Parabole", mgParabolique, "y=a+b*x+c*x^2"},
    {ongletClassiques, "Exponentielle", mgEchelon, "y=A*(1-exp(-t/tau))"},
    {ongletClassiques, "Exponentielle", mgRadio, "y=A*exp(-t/tau)"},
    {ongletClassiques, "Puissance", mgPuissance, "y=A*x^n"},
    {ongletClassiques, "Linéaire", mgLineaire, "y=a*x"},
    {ongletFiltres, "Passe-bas", mgPasseBas1, "H0/(1+j*f/f0)"},
    {ongletFiltres, "Passe-haut", mgPasseHaut1, "H0j*f/f0/(1+j*f/f0)"},
    {ongletFiltres, "Passe-bande", mgPasseBande, "H0/(1+j*Q(f/f0-f0/f))"},
    {ongletFiltres, "Passe-bas ordre 2", mgPasseBas2, "H0/(1+j*f/f0/Q+(j*f/f0)^2)"},
    {ongletFiltres, "Passe-haut ordre 2", mgPasseHaut2, "H0*(f/f0)^2/(1+j*2*m*f/f0+(j*f/f0)^2)"},
    {ongletOscillations, "Sinusoïde", mgSinus, ""},
    {ongletOscillations, "Oscillations divergentes", mgSinusDiverge, "y=a+b.sin(wt+phi).exp(t/tau)"},
    {ongletOscillations, "Amorties (période)", mgSinusAmorti, "y=a+b.sin(2.pi.t/T+phi).exp(-t/tau)"},
    {ongletOscillations, "Amorties (pulsation)", mgQualite, "y=a+b.sin(wt+phi).exp(-t/tau)"},
    {ongletSpeciales, "Gauss", mgGauss, "y=A*exp(-((x-x0)/sigma)^2/2)"},
    {ongletSpeciales, "Lorentz", mgLorentz, "y=A/((x-x0)^2+(Gamma/2)^2)"},
    {ongletSpeciales, "Logistique", mgLogistique, "y=y0/(1+exp((x0-xm)/Deltax))"},
    {ongletSpeciales, "Sigmoïde", mgSigmoide, "y=ymin+(ymax-ymin)/(1+(x/x0)^n)"},
    {ongletSpeciales, "Michaelis", mgHyperbolique, "y=Vm.S0/(KM+S0)"},
    {ongletSpeciales, "Deux exp.", mgDoubleExponentielle, "y=y0*(1+a1*exp(-x/x1)+a2*exp(-x/x2))"},
};

namespace {

bool boutonDansOnglet(TongletModele o, TgenreModeleGr g) {
  for (const TboutonModele& b : BoutonsModele)
    if (b.onglet == o && b.genre == g) return true;
  return false;
}

// Index of a column quantity of that name, 127 otherwise.
TcodeGrandeur codeVariable(const std::string& nom) {
  const TcodeGrandeur i = IndexNom(nom);
  if (!IndexGrandeurValide(i) || grandeurs[i]->genreG != Variable) return GrandeurInconnue;
  return i;
}

}  // namespace

Tmodele* TchoixModele::ModeleDefini() {
  // modeles is used from index 1, so a slot after the last model exists only below MaxModeles:
  // with NbreModele at 0 the result is modeles[1], at MaxModeles it is null.
  if (NbreModele < 0 || NbreModele >= MaxModeles) return nullptr;
  return modeles[static_cast<std::size_t>(NbreModele + 1)];
}

void TchoixModele::Active() {
  if (NbreModele > 0 && modeles[1]) {
    switch (modeles[1]->genreC) {
      case g_diff1: genreSaisie = saisieDiff1; break;
      case g_diff2: genreSaisie = saisieDiff2; break;
      default: genreSaisie = saisieFonction; break;
    }
  }
  // Without a model there is nothing to add to, so the replace button alone serves as OK. With
  // models, AppelMagnum decides whether both buttons are offered or only adding.
  if (NbreModele <= 0) {
    genreSaisie = saisieFonction;
    ajouteVisible = false;
    nouveauVisible = true;
    nouveauTitre = "&OK";
  } else if (AppelMagnum) {
    ajouteTitre = "&Ajouter modèle";
    ajouteVisible = NbreModele < MaxModeles;
    nouveauTitre = "&Remplacer modèle";
    nouveauVisible = true;
  } else {
    ajouteTitre = "&OK";
    ajouteVisible = true;
    nouveauVisible = false;
  }
  qualiteIndex = Qualite ? 1 : 0;
  cosinusCoche = Cosinus;
  decibelCoche = Decibel;
  if (AppelMagnum) {
    bool trouve = false;
    for (TongletModele o : {ongletClassiques, ongletOscillations, ongletFiltres}) {
      if (boutonDansOnglet(o, ModeleChoisi)) {
        presse[o] = ModeleChoisi;
        onglet = o;
        trouve = true;
        break;
      }
    }
    if (!trouve && onglet == ongletManuel) onglet = ongletClassiques;
  }
  // Ordinate slots: the valid ones first.
  TListeY valides{};
  codeX.fill(GrandeurInconnue);
  codeY.fill(GrandeurInconnue);
  int n = 0;
  // Slots whose two names are both column quantities are packed from 1 up, codes and names
  // together, so that item i of coordItems matches slot i + 1. If only slots 2 and 5 are valid,
  // they become slots 1 and 2.
  for (int s = 1; s <= 6; ++s) {
    const auto& c = coordonnee[static_cast<std::size_t>(s)];
    const TcodeGrandeur cx = codeVariable(c.nomX), cy = codeVariable(c.nomY);
    if (cx != GrandeurInconnue && cy != GrandeurInconnue) {
      valides[static_cast<std::size_t>(++n)] = c;
      codeX[static_cast<std::size_t>(n)] = cx;
      codeY[static_cast<std::size_t>(n)] = cy;
    }
  }
  // The first two column quantities stand in when no slot is valid. n stays 0, so coordItems is
  // left empty and ChoisitCoord ignores its calls.
  if (n == 0 && NbreVariab >= 2) {
    codeX[1] = indexVariab[0];
    codeY[1] = indexVariab[1];
    valides[1].nomX = NomDuSlot(indexVariab[0]);
    valides[1].nomY = NomDuSlot(indexVariab[1]);
  }
  coordonnee = valides;
  coordItems.clear();
  for (int s = 1; s <= n; ++s)
    coordItems.push_back(coordonnee[static_cast<std::size_t>(s)].nomY + "(" +
                         coordonnee[static_cast<std::size_t>(s)].nomX + ")");
  coordVisible = n > 1;
  coordIndex = 0;
  MajEnTete();
}

// Writes the header into the model being defined, then rebuilds texte from it and the model's
// stored expression, overwriting what the edit box held. A function gives y(x)=, order 1 y'= and
// order 2 y''=. Without a model slot, only deriveeVisible changes.
void TchoixModele::MajEnTete() {
  deriveeVisible = genreSaisie == saisieDiff2;
  Tmodele* M = ModeleDefini();
  if (!M) return;
  const std::string nomY = NomDuSlot(M->indexY);
  switch (genreSaisie) {
    case saisieFonction: M->enTete = nomY + "(" + NomDuSlot(M->indexX) + ")"; break;
    case saisieDiff1: M->enTete = nomY + "'"; break;
    case saisieDiff2: {
      M->enTete = nomY + "''";
      Tgrandeur* premiere = NbreVariab > 0 ? grandeurs[indexVariab[0]] : nullptr;
      // Order 2 also needs the first derivative, taken against the first column quantity. Without
      // a valid ordinate or a column quantity, indexYp and deriveeTexte keep their old values.
      if (IndexGrandeurValide(M->indexY) && premiere) {
        M->indexYp = IndexDerivee(grandeurs[M->indexY], premiere, false, true);
        deriveeTexte = std::string("Dérivée") + "=" + NomDuSlot(M->indexYp);
      }
      break;
    }
  }
  texte = M->enTete + "=" + M->expression;
}

void TchoixModele::ChangeGenre(TgenreSaisie g) {
  genreSaisie = g;
  MajEnTete();
  ChangeOnglet(onglet);
}

void TchoixModele::ChangeOnglet(TongletModele o) {
  onglet = o;
  bool joint = false;
  // Decides whether a new model can stand beside model 1. A function accepts predefined kinds or a
  // typed function; a differential equation accepts only a typed one of the same order. With an
  // order 1 model, going to the filters tab therefore hides the add button.
  if (NbreModele >= 1 && NbreModele <= 3 && modeles[1]) {
    const bool manuel = o == ongletManuel;
    switch (modeles[1]->genreC) {
      case g_fonction: joint = !(manuel && genreSaisie != saisieFonction); break;
      case g_diff1: joint = manuel && genreSaisie == saisieDiff1; break;
      case g_diff2: joint = manuel && genreSaisie == saisieDiff2; break;
      default: break;
    }
  }
  ajouteVisible = joint;
  if (o != ongletManuel) {
    // Each predefined tab remembers its button. If the current kind is not in the tab, the
    // remembered one becomes the choice: with the initial values, going from mgAffine to the
    // filters tab selects mgPasseBande. mgManuel means no button and leaves ModeleChoisi alone.
    if (boutonDansOnglet(o, ModeleChoisi))
      presse[o] = ModeleChoisi;
    else if (presse[o] != mgManuel)
      ModeleChoisi = presse[o];
  }
}

void TchoixModele::ClicBouton(TgenreModeleGr g) {
  ModeleChoisi = g;
  for (const TboutonModele& b : BoutonsModele)
    if (b.genre == g) presse[b.onglet] = g;
}

bool TchoixModele::DoubleClicBouton(TgenreModeleGr g) {
  ClicBouton(g);
  return Remplace();
}

void TchoixModele::ChoisitCoord(int item) {
  if (item < 0 || item >= static_cast<int>(coordItems.size())) return;
  coordIndex = item;
  if (Tmodele* M = ModeleDefini()) {
    M->indexX = static_cast<TcodeGrandeur>(codeX[static_cast<std::size_t>(item + 1)]);
    M->indexY = static_cast<TcodeGrandeur>(codeY[static_cast<std::size_t>(item + 1)]);
  }
  MajEnTete();
}

bool TchoixModele::Ajoute() { return valide(false); }
bool TchoixModele::Remplace() { return valide(true); }

bool TchoixModele::valide(bool efface) {
  EffaceModele = efface;
  Qualite = qualiteIndex > 0;
  Cosinus = cosinusCoche;
  if (onglet == ongletManuel) {
    ModeleChoisi = mgManuel;
    return compileSaisie(efface);
  }
  if (efface)
    NbreModele = 1;
  else if (NbreModele < MaxModeles)
    ++NbreModele;
  Decibel = decibelCoche;
  return true;
}

bool TchoixModele::compileSaisie(bool efface) {
  messageErreurCompile.clear();
  Tmodele* M = ModeleDefini();
  int pos = 0, longueur = 0;
  bool ok = false;
  if (!efface) {
    if (!M) return false;
    ok = M->compileM(texte, pos, longueur);
    if (ok) ++NbreModele;
  } else if (M == modeles[1]) {
    ok = M->compileM(texte, pos, longueur);  // no model yet: nothing to lose
    if (ok) NbreModele = 1;
  } else {
    // The text is compiled into a model that is not in service and takes
    // model 1's place only once it compiles: an error leaves model 1 whole.
    Tmodele* essai = M;
    Tmodele* provisoire = nullptr;
    if (!essai) {
      provisoire = new Tmodele;
      essai = provisoire;
      // At MaxModeles there is no spare slot, so a temporary model is compiled instead, with the
      // quantities of model 1 as its axes.
      essai->indexX = modeles[1]->indexX;
      essai->indexY = modeles[1]->indexY;
    }
    ok = essai->compileM(texte, pos, longueur);
    if (ok) {
      if (provisoire) {
        // After this swap provisoire holds the former model 1, so the delete below frees that one;
        // after a failed compile it frees the temporary model.
        std::swap(modeles[1], provisoire);
      } else {
        // The former model 1 moves into the spare slot, so no pointer is lost or held twice. With
        // two models, slots 1 and 3 trade places before the count drops to 1.
        std::swap(modeles[1], modeles[static_cast<std::size_t>(NbreModele + 1)]);
      }
      NbreModele = 1;
    }
    delete provisoire;
  }
  if (!ok) {
    AfficheErreur(messageErreurCompile);
    selectionDebut = pos > 0 ? pos - 1 : 0;
    selectionLongueur = longueur;
    // An error at the end of the text (a missing operand) marks its last
    // character, so that the faulty part is always shown.
    const int n = static_cast<int>(utf8::longueur(texte));
    if (selectionLongueur <= 0 && n > 0) {
      // For "y=a*" with pos 5 and longueur 0, the start comes back from 4 to 3 and the length
      // becomes 1, which marks the "*".
      selectionDebut = std::min(selectionDebut, n - 1);
      selectionLongueur = 1;
    }
  }
  return ok;
}
