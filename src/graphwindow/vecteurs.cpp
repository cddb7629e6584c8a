/*
 * Turns a choice of velocity and acceleration vectors into trace flags on the graph's slots and
 * into text lines defining the derivatives the document lacks. ChoixVecteurs settles the flags on
 * slot 1, copies them to the other slots, may fold two slots into one trajectory, then has
 * LignesVecteurs build the lines of each usable slot. The lines are only returned, not compiled
 * here, so a later slot must search them as well as the document to avoid defining a name twice.
 */
#include "graphwindow/vecteurs.h"

#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/reglagestrace.h"
#include "numeric/utf8.h"

namespace {

std::string vitesseDocument(const std::string& nom) { return NomDuSlot(IndexVitesse(nom)); }
std::string accelerationDocument(const std::string& nom) { return NomDuSlot(IndexAcceleration(nom)); }

// The name without a trailing apostrophe.
std::string sansPrime(const std::string& nom) {
  // Only one apostrophe goes: x' gives vx, while x'' would still keep one.
  if (!nom.empty() && nom.back() == '\'') return nom.substr(0, nom.size() - 1);
  return nom;
}

}  // namespace

std::vector<std::string> LignesVecteurs(const std::string& x, const std::string& y,
                                        const std::string& t, bool acceleration,
                                        const TchercheDerivee& vitesse,
                                        const TchercheDerivee& acceleration_) {
  // An omitted lookup is an empty std::function, which tests false and selects the document's. The
  // const reference keeps the resulting temporary alive until the function ends.
  const TchercheDerivee& cherche = vitesse ? vitesse : TchercheDerivee(vitesseDocument);
  const TchercheDerivee& chercheA = acceleration_ ? acceleration_ : TchercheDerivee(accelerationDocument);
  std::vector<std::string> lignes;
  // A missing derivative: its line; the name either way.
  auto derivee = [&](const std::string& nom, const std::string& de, char lettre,
                     const std::string& existante, bool& cree) {
    cree = existante.empty();
    if (!cree) return existante;
    // The new name comes from nom but the differentiated quantity is de: for x, vx and 'a' the
    // line is "ax=Diff(vx,t)".
    const std::string n = lettre + sansPrime(nom);
    lignes.push_back(n + "=Diff(" + de + "," + t + ")");
    return n;
  };
  bool creeX = false, creeY = false;
  const std::string vx = derivee(x, x, 'v', cherche(x), creeX);
  const std::string vy = derivee(y, y, 'v', cherche(y), creeY);
  // vxA gives the suffix A: the norm of vxA and vyA is vA.
  const std::string suffixe = utf8::longueur(vx) > 2 ? utf8::sousChaine(vx, 2) : std::string();
  // The norm is written only when both components were created here; if one already existed, no
  // norm line is added. With vx and vy the suffix is empty and the norm is simply v.
  if (creeX && creeY)
    lignes.push_back(utf8::sousChaine(vx, 0, 1) + suffixe + "=Sqrt(" + vx + "^2+" + vy + "^2)");
  if (!acceleration) return lignes;
  bool creeAX = false, creeAY = false;
  // Accelerations differentiate the velocity names found or made above, so their lines must follow
  // the velocity lines.
  const std::string ax = derivee(x, vx, 'a', chercheA(x), creeAX);
  const std::string ay = derivee(y, vy, 'a', chercheA(y), creeAY);
  if (creeAX && creeAY)
    lignes.push_back(utf8::sousChaine(ax, 0, 1) + suffixe + "=Sqrt(" + ax + "^2+" + ay + "^2)");
  return lignes;
}

std::vector<std::string> ChoixVecteurs(TgrapheKor& g, TchoixVecteurs choix) {
  // A reference: the changes below act directly on slot 1 of the graph.
  TsetTrace& trace = g.coordonnee[1].Trace;
  // The resets and sets cover the four choices: vecAucun clears both flags, vecVitesseAcc sets
  // both, and the two others set one and clear the other. The remaining trace options are
  // untouched.
  if (choix == vecAcceleration || choix == vecAucun) trace.reset(trVitesse);
  if (choix == vecVitesse || choix == vecAucun) trace.reset(trAcceleration);
  if (choix == vecAcceleration || choix == vecVitesseAcc) trace.set(trAcceleration);
  if (choix == vecVitesse || choix == vecVitesseAcc) trace.set(trVitesse);
  for (int i = 2; i <= g.NbreOrdonnee && i <= MaxOrdonnees; ++i)
    g.coordonnee[static_cast<std::size_t>(i)].Trace = trace;
  std::vector<std::string> lignes;
  if (!trace.test(trVitesse) && !trace.test(trAcceleration)) return lignes;
  const bool avecAcc = trace.test(trAcceleration);
  const std::string t = NomDuSlot(0);
  for (int i = 1; i <= g.NbreOrdonnee && i <= MaxOrdonnees; ++i) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(i)];
    MenuPermisGraphe |= 1u << 13;
    // x(t) and y(t) become the trajectory y(x) with equal scales.
    if (i == 1 && g.NbreOrdonnee == 2 && c.nomX == t && !t.empty()) {
      TCoordonnee& c2 = g.coordonnee[2];
      // The order matters: the old ordinate must move to the abscissa before slot 2's ordinate
      // replaces it. Lowering NbreOrdonnee to 1 also ends the enclosing loop after this pass.
      c.nomX = c.nomY;
      c.codeX = c.codeY;
      c.nomY = c2.nomY;
      c.codeY = c2.codeY;
      g.NbreOrdonnee = 1;
      c2.nomX.clear();
      c2.nomY.clear();
      c2.codeX = c2.codeY = GrandeurInconnue;
      g.OptionGraphe.set(OgOrthonorme);
    }
    // A slot still plotted against quantity 0, or with an empty or unknown name, has no trajectory
    // to derive: it loses its vector flags and the other slots go on.
    const TcodeGrandeur ix = IndexNom(c.nomX);
    if (c.nomX.empty() || c.nomY.empty() || ix == 0 || ix == GrandeurInconnue ||
        IndexNom(c.nomY) == GrandeurInconnue) {
      c.Trace.reset(trVitesse);
      c.Trace.reset(trAcceleration);
      continue;
    }
    // The lines written for an earlier slot count as existing quantities.
    auto dejaEcrite = [&lignes](const std::string& n) {
      // The "=" is part of the prefix compared, so "vx" does not match a line starting with
      // "vxA=".
      for (const std::string& l : lignes)
        if (l.rfind(n + "=", 0) == 0) return true;
      return false;
    };
    const TchercheDerivee v = [&](const std::string& nom) {
      std::string r = vitesseDocument(nom);
      if (r.empty() && dejaEcrite("v" + sansPrime(nom))) r = "v" + sansPrime(nom);
      return r;
    };
    const TchercheDerivee a = [&](const std::string& nom) {
      std::string r = accelerationDocument(nom);
      if (r.empty() && dejaEcrite("a" + sansPrime(nom))) r = "a" + sansPrime(nom);
      return r;
    };
    for (std::string& l : LignesVecteurs(c.nomX, c.nomY, t, avecAcc, v, a)) lignes.push_back(std::move(l));
  }
  return lignes;
}
