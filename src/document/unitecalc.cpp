#include "document/unitecalc.h"

#include <algorithm>
#include <cmath>

#include "document/arbre.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/reels.h"

namespace {

using E = TCodeElement;
using G = TCodeFonctionGlb;
using F = TCodeFonction;

bool estOperateurSomme(char16_t op) {
  switch (op) {
    case opPlus: case opMoins: case opEgal: case opInf: case opSup: case opInfEgal:
    case opSupEgal: case opDiffAngle: case opSommeAngle: case opEt: case opOu:
    case opOuExclusif: case opNonEt: case opModulo:
      return true;
    default:
      return false;
  }
}

// Quantity read by a quantity element (nil for other kinds).
Tgrandeur* grandeurDe(const Telement* e) {
  if (!e) return nullptr;
  switch (e->TypeElement) {
    case E::Grandeur: case E::Incert: return e->Pvar;
    case E::GrandeurIndicee: return e->Pvariab;
    case E::grandeurEuler: return e->PvariabE;
    default: return nullptr;
  }
}

// The parameter takes unit U; its typed, imposed and adaptable marks go.
void donneUniteParametre(Tgrandeur* p, const Tunite& U) {
  p->RecopieUnite(U);
  p->UniteImposee = false;
  p->UniteDonnee = false;
  p->Adaptable = false;
}

// Exponent n of a '^' whose right operand is the number v: n when v is
// within 1e-6 of the integer n; 0 otherwise.
bool exposantEntier(double v, int& n) {
  if (!std::isfinite(v) || std::fabs(v) > 100) return false;
  n = arrondiEntier(v);
  return std::fabs(v - n) < 1e-6;
}

std::int8_t enOctet(int n) { return static_cast<std::int8_t>(n); }

// The tree reads pi (2*pi*f*t: 2π radians a turn).
bool contientPi(const Telement* e) {
  if (!e) return false;
  if (e == elementPi) return true;
  return e->TypeElement == E::Operateur && (contientPi(e->OperG) || contientPi(e->OperD));
}

// A tree of numbers alone (2, pi, 1/180, -9.81): no quantity's unit.
bool estConstante(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case E::Nombre: return true;
    case E::Operateur: return estConstante(e->OperG) && estConstante(e->OperD);
    case E::Fonction: return estConstante(e->Operand);
    default: return false;
  }
}

// The product of the numbers that multiply (or divide) the rest of a
// product or quotient: pi/180 in Angle*pi/180, 1/180*pi in Angle/180*pi.
double facteurNumerique(const Telement* e) {
  if (!e) return 1;
  if (e->TypeElement == E::Nombre) return e->Valeur;
  if (e->TypeElement != E::Operateur) return 1;
  if (e->CodeOp == opFois) return facteurNumerique(e->OperG) * facteurNumerique(e->OperD);
  if (e->CodeOp == opDivise) return facteurNumerique(e->OperG) / facteurNumerique(e->OperD);
  return 1;
}

bool vaut(double v, double cible) { return std::fabs(v - cible) <= 1e-9 * std::fabs(cible); }

// The text reads back as unit U: same power of ten, exponents, parts and
// kind.
bool seLitComme(const std::string& texte, const Tunite& U) {
  Tunite lu;
  lu.setNomUnite(texte);
  return lu.Correct && lu.puissance == U.puissance && lu.Dimension == U.Dimension &&
         lu.DimensionPart == U.DimensionPart && lu.sansDim == U.sansDim && lu.isCelsius == U.isCelsius;
}

}  // namespace

bool EstParametre(const Tgrandeur* g) {
  if (!g) return false;
  return g->genreG == ParamGlb || g->genreG == ParamNormal || g->genreG == ParamDiff1 ||
         g->genreG == ParamDiff2;
}

// ---- Upward inference ------------------------------------------------------------

void TuniteCalc::uniteAngle() {
  RecopieUnite(AngleEnDegre ? *uniteDegre : *uniteRadian);
}

void TuniteCalc::CalcUnite(const Telement* F) {
  if (!F) return;
  switch (F->TypeElement) {
    case E::Operateur: CalcOperateur(F); break;
    case E::Fonction: CalcFonction(F); break;
    case E::Nombre: RecopieUnite(*uniteNeutre); break;
    case E::Grandeur:
    case E::GrandeurIndicee:
    case E::grandeurEuler:
    case E::Incert: CalcGrandeur(grandeurDe(F)); break;
    case E::IfThenElse:
    case E::PieceWise: CalcIf(F); break;
    case E::FonctionGlb: CalcFonctionGlb(F); break;
    default: break;  // j, u(x[i]), loops and texts leave the unit as it is
  }
}

void TuniteCalc::CalcGrandeur(const Tunite* G) {
  if (!G) return;
  setNomUnite(G->nomUnite());
  puissance = G->puissance;
  coeffSI = G->coeffSI;
  Dimension = G->Dimension;
  DimensionPart = G->DimensionPart;
  JourEnJ = G->JourEnJ;
  sansDim = G->sansDim;
  Correct = G->Correct;
  Adaptable = G->Adaptable;
  isCelsius = G->isCelsius;
  UniteImposee = G->UniteImposee;
  UniteDonnee = G->UniteDonnee;
  FUniteLatex = G->FUniteLatex;
}

void TuniteCalc::CalcOperateur(const Telement* F) {
  TuniteCalc L, R;
  L.CalcUnite(F->OperG);
  R.CalcUnite(F->OperD);
  const char16_t op = F->CodeOp;
  const bool constG = estConstante(F->OperG), constD = estConstante(F->OperD);
  if (estOperateurSomme(op)) {
    // A number added to (or compared with) a quantity is in the quantity's
    // unit: az-9.81 stays in m/s², HJD-2460300 in days.
    if (constG != constD) {
      RecopieUnite(constG ? R : L);
      return;
    }
    VerifUniteEgale(L, R);
    // A parameter added to, compared with or subtracted from something
    // takes that thing's unit.
    if (Tgrandeur* p = F->OperG && F->OperG->TypeElement == E::Grandeur ? F->OperG->Pvar : nullptr;
        EstParametre(p))
      donneUniteParametre(p, L);
    if (Tgrandeur* p = F->OperD && F->OperD->TypeElement == E::Grandeur ? F->OperD->Pvar : nullptr;
        EstParametre(p))
      donneUniteParametre(p, R);
    return;
  }
  switch (op) {
    case opAngle:
      VerifUniteEgale(L, R);
      if (Correct) uniteAngle();
      break;
    case opFois:
    case opDivise:
      // A number times a quantity keeps the quantity's unit as written
      // (2*V in mL stays in mL); a conversion factor gives the unit it
      // converts to (Angle*pi/180 in rad, a*180/pi in °).
      if (constD && !constG) {
        RecopieUnite(L);
      } else if (constG && !constD && op == opFois) {
        RecopieUnite(R);
      } else {
        AdUnite(op == opFois ? '+' : '-', L, R);
      }
      if (Correct && !constG && !constD) break;
      if (Correct && sansDim == tuDegre && vaut(facteurNumerique(F), PI / 180)) {
        RecopieUnite(*uniteRadian);
      } else if (Correct && sansDim == tuRadian && vaut(facteurNumerique(F), 180 / PI)) {
        RecopieUnite(*uniteDegre);
      }
      break;
    case opPuissance: {
      const Telement* d = F->OperD;
      if (!d || d->TypeElement != E::Nombre) setErreurUnite();
      const double v = d->Valeur;
      int n = 0;
      RecopieUnite(L);
      if (exposantEntier(v, n)) {
        PuissUnite('*', enOctet(n));
      } else if (v != 0 && exposantEntier(1 / v, n) && n != 0) {
        racineUnite(n);
      } else {
        setErreurUnite();
      }
      break;
    }
    default: break;
  }
}

// The n-th root. The unit of an expression that reads a parameter whose
// unit is still unknown (adaptable) is no constraint yet: its root is as
// unknown, not an error (sqrt(l/g) before g has a unit).
void TuniteCalc::racineUnite(int n) {
  try {
    PuissUnite('/', enOctet(n));
  } catch (const EUniteError&) {
    if (!Adaptable) throw;
    RecopieUnite(*uniteNeutre);
    Adaptable = true;
  }
}

void TuniteCalc::CalcFonction(const Telement* F) {
  const Telement* u = F->Operand;
  if (F->CodeF == F::Carre && u && u->TypeElement == E::Fonction && u->CodeF == F::racine) {
    // SQR(SQRT(e)) is e, whatever the exponents of e's unit.
    CalcUnite(u->Operand);
    UniteImposee = false;
    return;
  }
  CalcUnite(u);
  switch (F->CodeF) {
    case F::absolue: case F::oppose: case F::entier: case F::fractionnaire:
    case F::reelle: case F::imaginaire:
      break;
    case F::inverse: InverseUnite(); break;
    case F::Carre: PuissUnite('*', 2); break;
    case F::racine: racineUnite(2); break;
    case F::ArcTangente: case F::ArcSinus: case F::arcCosinus: case F::argument:
      uniteAngle();
      break;
    case F::aleatoire: case F::CodeBruit: Adaptable = Correct; break;
    default: RecopieUnite(*uniteNeutre); break;
  }
  UniteImposee = false;
}

void TuniteCalc::CalcFonctionGlb(const Telement* F) {
  auto uniteDe = [](const Tgrandeur* g, TuniteCalc& u) { u.CalcGrandeur(g); };
  const Tgrandeur* premier = NbreGrandeurs > 0 ? grandeurs[0] : nullptr;
  switch (F->CodeFglb) {
    case G::Minimum: case G::Maximum: case G::Moyenne: case G::MoyenneAll:
    case G::MoyenneFFT: case G::Somme: case G::SommeFFT: case G::EcartType:
      CalcUnite(F->OperandGlb);
      break;
    case G::Position: case G::Efficace: case G::EfficaceAll: case G::Initial:
    case G::cOrigine: case G::Filtrage: case G::Enveloppe: case G::cHarmonique:
    case G::RetardCorr: case G::LissageGlissant: case G::LissageCentre:
    case G::PhaseContinue:
      CalcGrandeur(F->varx);
      break;
    case G::Frequence: case G::FrequenceInstantanee:
      CalcGrandeur(premier);
      InverseUnite();
      break;
    case G::cPhase: uniteAngle(); break;
    case G::cPente: case G::cDerivee: {
      TuniteCalc ux, uy, r;
      uniteDe(F->varx, ux);
      uniteDe(F->vary, uy);
      r.UniteDerivee(ux, uy, gLin, gLin);
      RecopieUnite(r);
      break;
    }
    case G::cDeriveeSeconde: {
      TuniteCalc ux;
      uniteDe(F->varx, ux);
      CalcGrandeur(F->vary);
      MoinsUnite(ux);
      MoinsUnite(ux);
      break;
    }
    case G::cSurface: {
      TuniteCalc uy;
      uniteDe(F->vary, uy);
      CalcGrandeur(F->varx);
      PlusUnite(uy);
      break;
    }
    case G::Integrale: case G::IntegraleDefinie: {
      TuniteCalc ux;
      uniteDe(F->varx, ux);
      CalcUnite(F->OperandGlb);
      PlusUnite(ux);
      break;
    }
    case G::IntegraleMuette: CalcUnite(F->OperandGlb); break;
    case G::EquaDiff1: case G::EquaDiff2: {
      TuniteCalc ut;
      uniteDe(premier, ut);
      CalcUnite(F->OperandGlb);
      PlusUnite(ut);
      if (F->CodeFglb == G::EquaDiff2) PlusUnite(ut);
      break;
    }
    case G::DefinitionFiltre: case G::cCorrelation: RecopieUnite(*uniteNeutre); break;
    case G::FonctionPage: case G::PythonVar: case G::PythonConst: break;
    default: {
      Tunite neutre(*uniteNeutre);
      Tunite soi(*this);
      VerifUniteEgale(neutre, soi);
      break;
    }
  }
}

void TuniteCalc::CalcIf(const Telement* F) {
  TuniteCalc A, B;
  if (F->TypeElement == E::IfThenElse) {
    A.CalcUnite(F->positif);
    B.CalcUnite(F->negatif);
  } else {
    A.CalcUnite(F->PWthen);
    B.CalcUnite(F->PWtestElse);
  }
  VerifUniteEgale(A, B);
}

// ---- Numbers in the user's unit ------------------------------------------------------

void ConvertitNombresAjoutes(Telement* F) {
  if (!F) return;
  switch (F->TypeElement) {
    case E::Operateur: {
      ConvertitNombresAjoutes(F->OperG);
      ConvertitNombresAjoutes(F->OperD);
      const bool constG = estConstante(F->OperG), constD = estConstante(F->OperD);
      if (!estOperateurSomme(F->CodeOp) || constG == constD) return;
      TuniteCalc u;
      try {
        u.CalcUnite(constG ? F->OperD : F->OperG);
      } catch (const EUniteError&) {
        return;
      }
      // Only a quantity still in the unit the user typed (V, 2*V, V+1):
      // any other expression is computed, and shown, in SI units.
      if (!u.Correct || !u.UniteDonnee || u.coeffSI == 1 || !seLitComme(u.nomUnite(), u)) return;
      Pelement& nombre = constG ? F->OperG : F->OperD;
      nombre = ElementOperateur(opFois, ElementNombre(u.coeffSI), nombre);
      return;
    }
    case E::Fonction: ConvertitNombresAjoutes(F->Operand); return;
    case E::FonctionGlb: ConvertitNombresAjoutes(F->OperandGlb); return;
    case E::IfThenElse:
      ConvertitNombresAjoutes(F->positif);
      ConvertitNombresAjoutes(F->negatif);
      return;
    default: return;
  }
}

// ---- Downward propagation --------------------------------------------------------

void PropageUnite(const Telement* F, const Tunite& U, bool devine) {
  if (!F) return;
  switch (F->TypeElement) {
    case E::Grandeur:
    case E::GrandeurIndicee:
    case E::grandeurEuler: {
      Tgrandeur* p = grandeurDe(F);
      if (!EstParametre(p)) return;
      donneUniteParametre(p, U);
      if (UniteSI) {
        p->puissance = 0;
        p->coeffSI = 1;
      }
      return;
    }
    case E::Operateur: {
      const char16_t op = F->CodeOp;
      if (estOperateurSomme(op)) {
        PropageUnite(F->OperD, U, devine);
        PropageUnite(F->OperG, U, devine);
        return;
      }
      if (op == opFois || op == opDivise) {
        TuniteCalc L, R;
        L.CalcUnite(F->OperG);
        R.CalcUnite(F->OperD);
        if (!L.Correct || !R.Correct) L.setErreurUnite();
        if (!L.Adaptable && !R.Adaptable) {
          // Both known: the parameters inside (under a function) take what
          // their side gives.
          PropageUnite(F->OperG, L, devine);
          PropageUnite(F->OperD, R, devine);
          return;
        }
        if (L.Adaptable && R.Adaptable) {
          if (!devine || U.sansDim != tuVide || U.puissance != 0 ||
              std::any_of(U.Dimension.begin(), U.Dimension.end(), [](std::int8_t d) { return d != 0; }))
            return;
          // The right side first: a divisor such as abs(1+j*f/f0) sets
          // f0 before the left side's guess needs it (G0*f/f0).
          PropageUnite(F->OperD, *uniteNeutre, devine);
          PropageUnite(F->OperG, *uniteNeutre, devine);
          return;
        }
        // An angle in radians made of pi times a parameter (2*pi*f*t):
        // the parameter counts turns, the radians are pi's (f in Hz).
        TuniteCalc vise;
        vise.RecopieUnite(U);
        if (U.sansDim == tuRadian && contientPi(L.Adaptable ? F->OperD : F->OperG)) vise.sansDim = tuVide;
        TuniteCalc attendu;
        if (op == opFois) {
          const TuniteCalc& autre = L.Adaptable ? R : L;
          attendu.AdUnite('-', vise, autre);
        } else if (L.Adaptable) {
          attendu.AdUnite('+', vise, R);
        } else {
          attendu.AdUnite('-', L, vise);
        }
        if (L.Adaptable) {
          PropageUnite(F->OperG, attendu, devine);
          PropageUnite(F->OperD, R, devine);
        } else {
          PropageUnite(F->OperG, L, devine);
          PropageUnite(F->OperD, attendu, devine);
        }
        return;
      }
      if (op == opPuissance) {
        const Telement* d = F->OperD;
        int n = 0;
        if (d && d->TypeElement == E::Nombre && exposantEntier(d->Valeur, n) && n != 0) {
          TuniteCalc racine;
          racine.MulUnite('/', U, enOctet(n));
          PropageUnite(F->OperG, racine, devine);
        } else if (d && d->TypeElement == E::Nombre && d->Valeur != 0 && exposantEntier(1 / d->Valeur, n) &&
                   n != 0) {
          // e^(1/n) = U: e in U^n.
          TuniteCalc puissance;
          puissance.MulUnite('*', U, enOctet(n));
          PropageUnite(F->OperG, puissance, devine);
        } else {
          PropageUnite(F->OperD, *uniteNeutre, devine);
          PropageUnite(F->OperG, U, devine);
        }
      }
      return;  // '&': nothing
    }
    case E::Fonction: {
      TuniteCalc V;
      V.RecopieUnite(U);
      V.UniteDonnee = false;
      switch (F->CodeF) {
        case F::absolue: case F::oppose: case F::entier: case F::fractionnaire:
        case F::reelle: case F::imaginaire:
          break;
        case F::inverse: V.InverseUnite(); break;
        case F::Carre: V.PuissUnite('/', 2); break;
        case F::racine: V.PuissUnite('*', 2); break;
        case F::sinus: case F::cosinus: case F::tangente:
          V.RecopieUnite(AngleEnDegre ? *uniteDegre : *uniteRadian);
          break;
        default: V.Init(); break;
      }
      PropageUnite(F->Operand, V, devine);
      return;
    }
    case E::IfThenElse:
      PropageUnite(F->positif, U, devine);
      PropageUnite(F->negatif, U, devine);
      return;
    case E::PieceWise:
      PropageUnite(F->PWthen, U, devine);
      PropageUnite(F->PWtestElse, U, devine);
      return;
    case E::FonctionGlb:
      if (F->CodeFglb == G::EquaDiff1 || F->CodeFglb == G::EquaDiff2)
        PropageUnite(F->OperandGlb, U, devine);
      return;
    default: return;
  }
}

// ---- Units of parameters -----------------------------------------------------------

namespace {

void reinitParametre(Tgrandeur* p) {
  if (!p) return;
  p->setNomUnite("");
  p->Correct = true;
  p->UniteDonnee = false;
}

// Numero 1..10 of the parameter of kind genre in slot index, 127 otherwise.
int numeroParametreUnite(TgenreGrandeur genre, int index) {
  const int b = baseIndexParam[rangParam(genre)];
  if (index <= b || index > b + MaxParametres) return GrandeurInconnue;
  return index - b;
}

// Shared body of the two parameter-unit routines.
void calculUniteParametres(const std::vector<TmodeleUnite>& liste, TgenreGrandeur genre) {
  const bool glb = genre == ParamGlb;
  const int r = rangParam(genre);
  const int nbre = std::min(NbreParametres[genre], MaxParametres);
  Tgrandeur* const* params = parametres[r].data();
  // 1. Initial values of differential models are spared.
  std::uint16_t epargnes = 0;
  if (!glb && !liste.empty() &&
      (liste[0].genreC == g_diff1 || liste[0].genreC == g_diff2)) {
    const bool deuxieme = liste[0].genreC == g_diff2;
    for (const TmodeleUnite& m : liste) {
      const Telement* e = m.calcul;
      if (!e || e->TypeElement != E::FonctionGlb) continue;
      for (const Tgrandeur* q : {e->varx, deuxieme ? e->vary : nullptr}) {
        if (!q) continue;
        const int slot = indexDeGrandeur(q);
        const int k = numeroParametreUnite(ParamNormal, slot);
        if (k != GrandeurInconnue) epargnes |= static_cast<std::uint16_t>(1u << k);
      }
    }
  }
  // 2. Every other parameter restarts adaptable.
  for (int k = 1; k <= nbre; ++k) {
    if (epargnes & (1u << k)) continue;
    Tgrandeur* p = params[k];
    if (!p) continue;
    p->setNomUnite("");
    p->Correct = true;
    p->Adaptable = true;
    p->UniteDonnee = false;
  }
  // 3-4. Propagation passes (two at most).
  for (int passe = 0; passe < 2; ++passe) {
    for (const TmodeleUnite& m : liste) {
      if (m.indexY >= NbreSlots || !grandeurs[m.indexY]) continue;
      TuniteCalc U;
      U.RecopieUnite(*grandeurs[m.indexY]);
      if (!glb && m.indexX < NbreSlots && grandeurs[m.indexX]) {
        if (m.genreC == g_diff1 || m.genreC == g_diff2) U.MoinsUnite(*grandeurs[m.indexX]);
        if (m.genreC == g_diff2) U.MoinsUnite(*grandeurs[m.indexX]);
      }
      try {
        PropageUnite(m.calcul, U, passe > 0);
      } catch (const EUniteError&) {
        for (int k = 1; k <= nbre; ++k) {
          const int slot = baseIndexParam[r] + k;
          if (m.depend.test(static_cast<std::size_t>(slot)) && params[k])
            params[k]->Correct = false;
        }
      }
    }
    bool reste = false;
    for (int k = 1; k <= nbre; ++k)
      if (params[k] && params[k]->Adaptable) reste = true;
    if (!reste) break;
  }
  // 5. Inverted parameters, then the text rebuilt from the exponents.
  for (int k = 1; k <= nbre; ++k) {
    Tgrandeur* p = params[k];
    if (!p) continue;
    if (glb) {
      // The fit reads the pages' values as typed unless the prefixes are
      // taken into account: the unit keeps its power of ten (s/kΩ, 10⁻³ F),
      // so that a value read with its unit is the true one.
      if (UniteSI) {
        p->puissance = 0;
        p->coeffSI = 1;
      }
    } else if (parametreInverse[k]) {
      try {
        p->InverseUnite();
      } catch (const EUniteError&) {
        p->Correct = false;
      }
    }
    try {
      const bool donnee = p->UniteDonnee;
      p->UniteDonnee = false;
      p->UniteImposee = false;
      const std::string texte = p->NomAff(0);
      p->UniteDonnee = donnee;
      p->imposeNomUnite(texte);
      p->UniteImposee = true;
    } catch (const EUniteError&) {
      p->Correct = false;
    }
  }
  // 6. Rates and the user's writing of Y.
  for (const TmodeleUnite& m : liste) {
    if (m.indexY >= NbreSlots || !grandeurs[m.indexY]) continue;
    Tgrandeur* Y = grandeurs[m.indexY];
    Tgrandeur* X = GrandeurDuSlot(m.indexX);
    for (int k = 1; k <= nbre; ++k) {
      const int slot = baseIndexParam[r] + k;
      Tgrandeur* p = params[k];
      if (!p || !m.depend.test(static_cast<std::size_t>(slot))) continue;
      try {
        if (X && (glb || m.Lineaire)) p->VerifTaux(*Y, *X);
        // A slope's unit: Y's own unit over X's, in any model (a parameter
        // in Y's unit takes Y's writing below).
        if (X && !p->UniteEgale(*Y)) p->EcritUniteDerivee(*Y, *X);
        if (!glb) p->VerifUniteDonnee(*Y);
      } catch (const EUniteError&) {
        p->Correct = false;
      }
    }
  }
}

}  // namespace

void ReinitUniteParam() {
  for (TgenreGrandeur g : {ParamNormal, ParamGlb})
    for (int k = 1; k <= MaxParametres; ++k) reinitParametre(parametres[rangParam(g)][k]);
}

void CalculUniteParamModeles(const std::vector<TmodeleUnite>& liste) {
  calculUniteParametres(liste, ParamNormal);
}

void CalculUniteParamGlbModeles(const std::vector<TmodeleUnite>& liste) {
  calculUniteParametres(liste, ParamGlb);
}

namespace {

std::vector<TmodeleUnite> vueModeles(const std::array<Tmodele*, MaxModeles + 1>& table, int n) {
  std::vector<TmodeleUnite> liste;
  for (int m = 1; m <= n && m <= MaxModeles; ++m) {
    const Tmodele* M = table[static_cast<std::size_t>(m)];
    if (!M) continue;
    TmodeleUnite v;
    v.calcul = M->calcul;
    v.indexY = M->indexY;
    v.indexX = M->indexX;
    v.genreC = M->genreC;
    v.depend = M->depend;
    v.Lineaire = M->Lineaire;
    liste.push_back(v);
  }
  return liste;
}

}  // namespace

void CalculUniteParam() { CalculUniteParamModeles(vueModeles(modeles, NbreModele)); }

void CalculUniteParamGlb() { CalculUniteParamGlbModeles(vueModeles(modelesGlb, NbreModeleGlb)); }

// ---- Unit of a computed quantity -------------------------------------------------------

void InfereUniteGrandeur(Tgrandeur& g) {
  TuniteCalc U;
  try {
    if (g.fonct.genreC == g_diff2 && g.fonct.addrYp) g.fonct.addrYp->Adaptable = true;
    U.CalcUnite(g.fonct.calcul);
  } catch (const EUniteError&) {
    g.Correct = false;
    return;
  }
  if (!U.Correct && U.UniteDonnee && !U.nomUnite().empty()) {
    // A unit the user typed that the tables do not know (d for days),
    // carried unchanged: shown as typed, outside the unit arithmetic.
    g.setNomUnite(U.nomUnite());
    return;
  }
  g.puissance = U.puissance;
  g.coeffSI = U.coeffSI;
  g.Dimension = U.Dimension;
  g.DimensionPart = U.DimensionPart;
  g.JourEnJ = U.JourEnJ;
  g.Correct = U.Correct;
  g.Adaptable = U.Adaptable;
  g.sansDim = U.sansDim;
  g.isCelsius = U.isCelsius;
  // A text carried from an operand (the user's mL, µmol/L) is kept only
  // while it still reads as the unit computed: a power, a product or an
  // integral of that quantity is written from its exponents.
  if (U.UniteImposee && !seLitComme(U.nomUnite(), U)) U.UniteImposee = false;
  try {
    if (UniteSI) {
      // A writing carried at its own power is already the SI one (d stays
      // d); a prefixed one gives way to the SI unit the values are in.
      const bool garde = U.UniteImposee && U.puissance == 0;
      g.puissance = 0;
      g.coeffSI = 1;
      g.UniteImposee = false;
      g.UniteDonnee = false;
      g.imposeNomUnite(garde ? U.nomUnite() : g.NomAff(0));
      g.UniteImposee = garde;
    } else {
      g.UniteDonnee = false;
      g.UniteImposee = false;
      const std::string texte = U.UniteImposee ? U.nomUnite() : g.NomAff(0);
      g.imposeNomUnite(texte);
      g.UniteImposee = U.UniteImposee;
      g.Adaptable = false;
    }
  } catch (const EUniteError&) {
    g.Correct = false;
  }
}
