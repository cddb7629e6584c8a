/*
 * Compiles a sheet of text lines into the document's quantities and starts their recalculation.
 * CompileFeuille drives it: DebutCompilation retires the computed quantities, each line is then
 * compiled as a definition, a loop header or a loop end, and FinCompilation settles kinds, units
 * and lists before computing. These steps share the global quantity table, the loop list and
 * messageErreurCompile, so their order matters. Loop headers report errors by exception and
 * definitions by a message with a span, which is finally mapped back onto the typed characters.
 * Smaller helpers prepare the sort variable and the Fourier axis.
 */
#include "computation/feuille.h"

#include <algorithm>
#include <cmath>

#include "document/arbre.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/incertitude.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "computation/recalcul.h"
#include "document/repertoire.h"
#include "document/textemodele.h"
#include "document/unitecalc.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/litnombre.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"
#include "numeric/vecteur.h"
#include "numeric/modules.h"

bool bruitUtilise = false;
bool erreurCompileAffichee = false;

// Registered near the end of the code as part of the general reset. It clears the flags but leaves
// listeBoucles to DebutCompilation.
void RazFeuille() {
  bruitUtilise = false;
  erreurCompileAffichee = false;
  boucleOuverte = false;
}

namespace {

using E = TCodeElement;

// Whatever is neither experimental nor text counts as computed, including a quantity that is
// declared and still awaits its definition.
bool estCalculee(const Tgrandeur* g) {
  return g->fonct.genreC != g_experimentale && g->fonct.genreC != g_texte;
}

// The quantity has its value and uncertainty columns on every page.
void assureColonnes(int c) {
  // The test asks for NmesMax + 1 places. A column already long enough is left as it is, with its
  // values.
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p] && pages[p]->ValeurVar[c].size() < static_cast<std::size_t>(pages[p]->NmesMax) + 1)
      pages[p]->AjouteGrandeurP(c);
}

// The index sauf is ignored in the search; -1 excludes nothing.
bool ensembleRencontre(const TsetGrandeur& s, const TlisteIndex& liste, int n, int sauf) {
  for (int k = 0; k < n; ++k) {
    const int i = liste[static_cast<std::size_t>(k)];
    if (i != sauf && s.test(static_cast<std::size_t>(i))) return true;
  }
  return false;
}

// Unit text rebuilt from the exponents, neither typed nor imposed.
void reconstruitTexteUnite(Tunite& u) {
  u.UniteDonnee = false;
  u.UniteImposee = false;
  try {
    u.imposeNomUnite(u.NomAff(0));
  } catch (const EUniteError&) {
    // A unit that cannot be named is marked incorrect here, so the exception does not interrupt
    // the compile.
    u.Correct = false;
  }
}

}  // namespace

// ---- Compilation steps ----------------------------------------------------------

void DebutCompilation() {
  // Nothing is touched while a computation is using the document; FinCompilation and
  // CompileFeuille make the same test.
  if (DocumentOccupe()) return;
  bruitUtilise = false;
  // The list holds raw pointers, so the loop elements are released before it is cleared.
  for (Pelement& e : listeBoucles) LibereElement(e);
  listeBoucles.clear();
  boucleOuverte = false;
  paramDansCalcul = false;
  // Remembers where the ring of retired quantities stands before this compile adds to it. CompileG
  // searches from here to recover the settings of a quantity defined again, so this must come
  // before the calls to RetireGrandeur.
  debutGrandeursRetirees = posGrandeurRetiree;
  int j = 0;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const TgenreCalcul c = grandeurs[i]->fonct.genreC;
    if (c == g_experimentale || c == g_texte) {
      // Kept quantities are moved to the front in their own order. With A measured, B computed and
      // C measured, C changes places with B, which gives A, C, B and j = 2; B is then retired
      // below.
      if (i != j) EchangeGrandeurs(i, j);
      ++j;
    }
  }
  // Noise is looked for while the computed quantities are still in the table, since the next loop
  // retires them.
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i]->fonct.bruitPresent) bruitUtilise = true;
  // Going from the end down keeps the lower indices valid while quantities leave the table.
  for (int i = NbreGrandeurs - 1; i >= j; --i) RetireGrandeur(i);
  // The step quantity follows the way the table is filled: a multiplier without unit for
  // exponential filling, otherwise the interval of the first quantity, so that t gives Δt in the
  // unit of t.
  if (Tgrandeur* d = grandeurs[IndexDeltaT]) {
    if (remplissageExponentiel) {
      d->nom = "Coeff";
      d->setNomUnite("");
      d->fonct.expression = "Coeff. multiplicateur";
    } else if (NbreGrandeurs > 0 && grandeurs[0]) {
      d->nom = "\u0394" + grandeurs[0]->nom;
      d->setNomUnite(grandeurs[0]->nomUnite());
      d->fonct.expression = "Intervalle de temps";
    }
  }
  NbreGrandeurs = j;
}

bool Tgrandeur::CompileG(int& posErreur, int& LongErreur, int ordreEqua) {
  // The set goes into compileF holding the whole current table, including this quantity if it has
  // already been added, plus the page index.
  fonct.depend.reset();
  for (int k = 0; k < NbreGrandeurs; ++k) fonct.depend.set(static_cast<std::size_t>(k));
  fonct.depend.set(IndexIPage);
  // Cleared here, then set to a slot of the retired ring when the same name is found there further
  // down.
  indexOld = 0;
  fonct.addrY = this;
  const bool ok = fonct.compileF(posErreur, LongErreur, false, ParamNormal, ordreEqua);
  Correct = ok;
  if (!ok) return false;
  fonct.genreFonction(genreG);
  const TgenreCalcul gc = fonct.genreC;
  // The root element of a Python call is given a pointer back to the quantity it serves.
  if ((gc == g_PythonVar || gc == g_PythonConst) && fonct.calcul &&
      fonct.calcul->TypeElement == E::FonctionGlb)
    fonct.calcul->varx = this;
  if (gc == g_euler) {
    // An Euler recurrence on x starts from the quantity named x[0]. It is added to the
    // dependencies by hand, and MessageValeurManquante relies on such links to recognise a missing
    // initial value.
    const TcodeGrandeur k = IndexNom(nom + "[0]");
    varInit = k < NbreSlots ? grandeurs[k] : nullptr;
    if (varInit) fonct.depend.set(k);
  }
  // Unit typed after "_", up to a comment.
  const std::size_t souligne = fonct.expression.find('_');
  if (souligne != std::string::npos) {
    std::string u = fonct.expression.substr(souligne + 1);
    u = u.substr(0, u.find('\''));
    u = u.substr(0, u.find(';'));
    setNomUnite(u);
    // A unit typed for a differential equation also fixes those of its derivatives: y in m against
    // a first quantity in s gives m/s, then m/s² for a second-order equation.
    if ((gc == g_diff1 || gc == g_diff2) && NbreGrandeurs > 0) {
      const TcodeGrandeur k = IndexDerivee(this, grandeurs[0], false, false);
      if (k < MaxGrandeurs) {
        Tgrandeur* d = grandeurs[k];
        try {
          d->AdUnite('-', *this, *grandeurs[0]);
          reconstruitTexteUnite(*d);
          if (gc == g_diff2) {
            const TcodeGrandeur k2 = IndexDerivee(d, grandeurs[0], false, false);
            if (k2 < MaxGrandeurs) {
              grandeurs[k2]->AdUnite('-', *d, *grandeurs[0]);
              reconstruitTexteUnite(*grandeurs[k2]);
            }
          }
        } catch (const EUniteError&) {
          d->Correct = false;
        }
      }
    }
  } else {
    UniteDonnee = false;
  }
  // A quantity removed by this compile and defined again keeps its settings.
  for (int s = debutGrandeursRetirees; s != posGrandeurRetiree;
       s = (s + 1) % MaxGrandeursRetirees) {
    // The ring wraps round: with 8 places, a start of 6 and an end of 1 visit slots 6, 7 and 0.
    // The search stops at the first slot with the same name.
    const Tgrandeur* r = grandeursRetirees[static_cast<std::size_t>(s)];
    if (!r || r->nom != nom) continue;
    IncertCalcA.expression = r->IncertCalcA.expression;
    IncertCalcB.expression = r->IncertCalcB.expression;
    // The numeric uncertainty is carried over when no expression is there to compute it.
    if (r->IncertCalcA.expression.empty()) IncertCourante = static_cast<double>(r->IncertCourante);
    GenreMecanique = r->GenreMecanique;
    isCurseur = r->isCurseur;
    optionCurseur = r->optionCurseur;
    optionCurseurF = r->optionCurseurF;
    nomVarPosition = r->nomVarPosition;
    UniteGrapheImposee = r->UniteGrapheImposee;
    UniteGraphe = r->UniteGraphe;
    FormatU = r->FormatU;
    PrecisionU = r->PrecisionU;
    if (fonct.genreC == g_experimentale && !UniteDonnee) RecopieUnite(*r);
    // The slot is kept because FinCompilation uses it to fetch the old values of Python results.
    indexOld = static_cast<TcodeGrandeur>(s);
    break;
  }
  return true;
}

bool Tgrandeur::CompileIncertitude() {
  TsetGrandeur permis;
  int soi = IndexGrandeur(nom);
  if (soi >= NbreGrandeurs) soi = NbreGrandeurs - 1;
  // An uncertainty may refer to the quantities up to one place past its own, so index 2 gives
  // access to 0 through 3; the constants are added whatever their place. A name not found counts
  // as the last quantity.
  for (int k = 0; k <= soi + 1 && k < NbreGrandeurs; ++k) permis.set(static_cast<std::size_t>(k));
  for (int k = 0; k < NbreConst; ++k) permis.set(indexConst[static_cast<std::size_t>(k)]);
  int pos = 0, lon = 0;
  auto compile = [&](Tfonction& f) {
    f.addrY = this;
    // An empty expression is valid: the old tree is released and the compile goes on.
    if (f.expression.empty()) {
      f.LibereCalcul();
      return true;
    }
    f.depend = permis;
    return f.compileF(pos, lon, false, ParamNormal, 0);
  };
  if (!compile(IncertCalcA)) return false;
  return compile(IncertCalcB);
}

// ---- Loop headers ---------------------------------------------------------------

namespace {

// The set is wider than the grammar of bounds. A character listed here but misplaced is reported
// as a syntax error by the parser, and one outside it as a forbidden character by the reader.
bool estOperateurBoucle(char32_t c) {
  switch (c) {
    case U'(': case U')': case U'*': case U'+': case U',': case U';': case U'-': case U'.':
    case U'/': case U'<': case U'=': case U'>': case U'[': case U']': case U'^':
    case 0x00B7: case 0x2219: case 0x2022: case 0x2264: case 0x2265:
      return true;
    default:
      return false;
  }
}

// Reader of a loop header.
class LecteurBoucle {
public:
  // The caller's pos and lon are held by reference and updated with each token, so after an
  // exception they already mark the faulty one. The line is decoded first, which makes positions
  // count characters and not bytes; a tab ends the text.
  LecteurBoucle(const std::string& ligne, int& pos, int& lon) : pos_(pos), lon_(lon) {
    texte_ = utf8::decode(ligne);
    const std::size_t tab = texte_.find(U'\t');
    if (tab != std::u32string::npos) texte_.resize(tab);
  }

  enum class Genre { fin, operateur, nom, nombre };
  Genre genre = Genre::fin;
  std::u32string symbole;

  // Moves to the next token and records its 1-based place. In "for k:=1 to 5 do" the tokens are
  // for (1), k (5), = (6), 1 (8), to (10), 5 and do, followed by the end mark.
  void suivant() {
    while (i_ < texte_.size() && texte_[i_] == U' ') ++i_;
    symbole.clear();
    pos_ = static_cast<int>(i_) + 1;
    lon_ = 0;
    if (i_ >= texte_.size()) {
      genre = Genre::fin;
      return;
    }
    const char32_t c = texte_[i_];
    if (c == U':') {
      if (i_ + 1 < texte_.size() && texte_[i_ + 1] == U'=') {
        // g++ 12 reports a false overlap (-Wrestrict) in the inlined copy of
        // this literal into a std::u32string (GCC bug 105329); silenced for
        // this line only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // The sign := is turned into a plain =, so the parser has one form to test, but its span
        // still covers two characters.
        symbole = U"=";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        genre = Genre::operateur;
        i_ += 2;
        lon_ = 2;
        return;
      }
      lon_ = 1;
      throw ECompile(messageSyntaxeBoucle);
    }
    if (estOperateurBoucle(c)) {
      symbole.push_back(c);
      genre = Genre::operateur;
      ++i_;
      lon_ = 1;
      return;
    }
    if (isLettre(c)) {
      genre = Genre::nom;
      while (i_ < texte_.size() && isCarNom(texte_[i_])) {
        // Thirty-two characters are accepted; a thirty-third raises the error with a marked length
        // of 33.
        if (symbole.size() >= 32) {
          lon_ = static_cast<int>(symbole.size()) + 1;
          throw ECompile("Identificateur trop long");
        }
        symbole.push_back(texte_[i_++]);
      }
      lon_ = static_cast<int>(symbole.size());
      return;
    }
    if (c >= U'0' && c <= U'9') {
      genre = Genre::nombre;
      // Numbers are runs of digits. In 2.5 the point comes out as a separate operator, which a
      // bound does not accept.
      while (i_ < texte_.size() && texte_[i_] >= U'0' && texte_[i_] <= U'9')
        symbole.push_back(texte_[i_++]);
      lon_ = static_cast<int>(symbole.size());
      return;
    }
    lon_ = 1;
    throw ECompile("Caractère interdit");
  }

  bool est(char32_t op) const {
    return genre == Genre::operateur && symbole.size() == 1 && symbole[0] == op;
  }
  bool motCle(std::string_view m) const {
    return genre == Genre::nom && egalSansCasse(utf8::encode(symbole), m);
  }

private:
  std::u32string texte_;
  std::size_t i_ = 0;
  int& pos_;
  int& lon_;
};

// Bound of a loop: sums of factors built on a stack of eight operands.
class BorneBoucle {
public:
  explicit BorneBoucle(LecteurBoucle& l) : l_(l) {}
  // Operands still on the stack when an exception interrupts the parse are released here. Copying
  // is forbidden because two objects would release the same elements.
  ~BorneBoucle() {
    for (int k = 0; k < n_; ++k) LibereElement(pile_[k]);
  }
  BorneBoucle(const BorneBoucle&) = delete;
  BorneBoucle& operator=(const BorneBoucle&) = delete;

  // Reads an expression; the current token is its first one. Leaves the
  // first token after it current.
  Pelement lit() {
    expression();
    return depile();
  }

private:
  void empile(Pelement e) {
    // The element is not on the stack yet, so the destructor would miss it: it has to be released
    // before throwing.
    if (n_ >= 8) {
      LibereElement(e);
      throw ECompile("Expression trop compliquée");
    }
    pile_[n_++] = e;
  }
  Pelement depile() {
    if (n_ == 0) throw ECompile("Erreur interne");
    // Ownership passes to the caller, and the vacated place is cleared.
    Pelement e = pile_[--n_];
    pile_[n_] = nullptr;
    return e;
  }

  void expression() {
    bool negatif = false;
    if (l_.est(U'+') || l_.est(U'-')) {
      negatif = l_.est(U'-');
      l_.suivant();
    }
    facteur();
    // The sign binds to the first factor, so -1+3 is (-1)+3 = 2. A number is negated in place;
    // anything else is wrapped in an opposite function.
    if (negatif) {
      Pelement e = depile();
      if (e->TypeElement == E::Nombre) {
        e->Valeur = -e->Valeur;
        empile(e);
      } else {
        empile(ElementFonction(TCodeFonction::oppose, e));
      }
    }
    while (l_.est(U'+') || l_.est(U'-')) {
      // Operators are applied as they are met, from left to right: 5-2-1 is built as (5-2)-1 and
      // gives 2.
      const char16_t op = l_.est(U'+') ? opPlus : opMoins;
      l_.suivant();
      facteur();
      Pelement d = depile();
      Pelement g = nullptr;
      try {
        g = depile();
      } catch (...) {
        // The left operand is missing when its factor was a name that pushed nothing, as in k+1
        // with k unknown. The right one has already left the stack and must be released here.
        LibereElement(d);
        throw;
      }
      empile(ElementOperateur(op, g, d));
    }
  }

  void facteur() {
    using G = LecteurBoucle::Genre;
    if (l_.genre == G::fin) throw ECompile("Expression vide");
    if (l_.genre == G::nombre) {
      double v = 0;
      const std::string s = utf8::encode(l_.symbole);
      if (!TexteReel(s, '.', v)) throw ECompile("Nombre mal écrit");
      empile(ElementNombre(v));
      l_.suivant();
      return;
    }
    if (l_.genre == G::nom) {
      // The name of the number-of-points quantity is the one name a bound can use. It is compared
      // with its case, unlike the keywords TO and DO.
      const Tgrandeur* np = grandeurs[IndexNpoints];
      if (np && utf8::encode(l_.symbole) == np->nom)
        empile(ElementGrandeur(grandeurs[IndexNpoints]));
      // any other name pushes nothing
      l_.suivant();
      return;
    }
    if (l_.est(U'(')) {
      l_.suivant();
      expression();
      if (!l_.est(U')')) throw ECompile("Manque )");
      l_.suivant();
      return;
    }
    throw ECompile("Expression vide");
  }

  LecteurBoucle& l_;
  Pelement pile_[8] = {};
  int n_ = 0;
};

}  // namespace

// Compiles "for name := start to end do", with an optional begin. On failure it returns false with
// the message set and pos and longueur on the faulty token, after undoing what it had added to the
// document.
bool CompileBoucleFor(const std::string& ligne, int& pos, int& longueur) {
  messageErreurCompile.clear();
  pos = 0;
  longueur = 0;
  Pelement boucle = ElementBoucle(nullptr, nullptr, nullptr);
  // Both ends start at the current number of quantities, before the loop variable is created;
  // FinBoucleFor moves VarEnd. With 4 quantities before the header and 7 at the end, the loop
  // records 4 and 7.
  boucle->VarStart = static_cast<TcodeGrandeur>(NbreGrandeurs);
  boucle->VarEnd = static_cast<TcodeGrandeur>(NbreGrandeurs);
  Tgrandeur* creee = nullptr;
  // Together with creee, this records how far the header got, so that the handler undoes exactly
  // that much.
  bool dansListe = false;
  try {
    LecteurBoucle l(ligne, pos, longueur);
    // The first token is skipped without a test because CompileFeuille has already recognised "for
    // ".
    l.suivant();  // FOR
    l.suivant();  // loop variable
    const std::string nom = utf8::encode(l.symbole);
    if (l.genre != LecteurBoucle::Genre::nom) throw ECompile(messageSyntaxeBoucle);
    listeBoucles.push_back(boucle);
    dansListe = true;
    if (nom == "i") {
      // The variable i is the existing line number, so nothing is created for it and nothing needs
      // removing on failure.
      boucle->PvariabI = grandeurs[IndexNumeroLigne];
    } else {
      if (!NomCorrect(nom, GrandeurInconnue)) throw ECompile(messageErreurCompile);
      auto* g = new Tgrandeur;
      g->init(nom, "", "", indiceBoucle);
      g->fonct.genreC = g_fonction;  // dropped by the next compile of the sheet
      if (AjouteGrandeur(g) == GrandeurInconnue) {
        delete g;
        throw ECompile("Erreur interne");
      }
      creee = g;
      boucle->PvariabI = g;
    }
    l.suivant();
    if (!l.est(U'=')) throw ECompile(messageSyntaxeBoucle);
    l.suivant();
    {
      BorneBoucle b(l);
      boucle->Istart = b.lit();
    }
    if (!l.motCle("TO")) throw ECompile(messageSyntaxeBoucle);
    l.suivant();
    {
      BorneBoucle b(l);
      boucle->Iend = b.lit();
    }
    if (!l.motCle("DO")) throw ECompile(messageSyntaxeBoucle);
    l.suivant();
    if (l.motCle("BEGIN")) l.suivant();
    if (l.genre != LecteurBoucle::Genre::fin) throw ECompile(messageSyntaxeBoucle);
  } catch (const ECompile& e) {
    messageErreurCompile = e.what();
    // The element leaves the list before it is released, so the list never keeps a dangling
    // pointer. The created variable is then removed if its slot still holds that very object.
    if (dansListe) listeBoucles.pop_back();
    LibereElement(boucle);
    if (creee) {
      const TcodeGrandeur k = IndexGrandeur(creee->nom);
      if (k < MaxGrandeurs && grandeurs[k] == creee) SupprimeGrandeur(k);
    }
    return false;
  }
  boucleOuverte = true;
  return true;
}

bool FinBoucleFor() {
  if (listeBoucles.empty()) return false;
  // VarEnd becomes one past the last quantity defined so far, on the most recent loop.
  listeBoucles.back()->VarEnd = static_cast<TcodeGrandeur>(NbreGrandeurs);
  boucleOuverte = false;
  return true;
}

// ---- End of the compile --------------------------------------------------------------

void FinCompilation() {
  if (DocumentOccupe()) return;
  bool radian = false, degre = false;
  // The lists as they stand before they are rebuilt.
  const TlisteIndex constAvant = indexConst, variabAvant = indexVariab;
  const int nConstAvant = NbreConst, nVariabAvant = NbreVariab;
  int compteurPython = 0;
  for (int c = 0; c < NbreGrandeurs; ++c) {
    Tgrandeur* g = grandeurs[c];
    // Swaps and removals may have moved the quantities, so each takes its present index again.
    g->indexG = static_cast<TcodeGrandeur>(c);
    if (g->UniteDonnee) {
      if (g->UniteEgale(*uniteRadian)) radian = true;
      else if (g->UniteEgale(*uniteDegre)) degre = true;
    } else {
      g->SetUnite();
    }
    switch (g->fonct.genreC) {
      case g_equation:
        g->genreG = ConstanteGlb;
        // An equation that depends on a variable becomes a variable; failing that, one that
        // depends on a constant becomes a constant; otherwise it is global. Its own index is
        // ignored, since depending on itself must not make it a variable.
        if (ensembleRencontre(g->fonct.depend, variabAvant, nVariabAvant, c))
          g->genreG = Variable;
        else if (ensembleRencontre(g->fonct.depend, constAvant, nConstAvant, -1))
          g->genreG = Constante;
        break;
      case g_PythonConst:
        g->genreG = Constante;
        // A Python constant recovers its earlier value on each page; the blanking further down
        // leaves this kind out so as not to erase it.
        for (int p = 1; p <= NbrePages; ++p)
          if (pages[p]) pages[p]->ValeurConst[c] = pages[p]->OldValeurConst[g->indexOld];
        break;
      default: break;
    }
    if (g->genreG == Variable) {
      assureColonnes(c);
    } else {
      // A computed constant starts without a value on every page (its slot
      // may hold the value of another quantity).
      const bool vide = g->genreG == Constante && g->fonct.genreC != g_PythonConst &&
                        estCalculee(g);
      for (int p = 1; p <= NbrePages; ++p) {
        if (!pages[p]) continue;
        // A quantity that is not a variable has no use for columns, and these are released on each
        // page.
        pages[p]->LibereGrandeurP(c);
        if (vide) {
          pages[p]->ValeurConst[static_cast<std::size_t>(c)] = std::nan("");
          pages[p]->IncertConst[static_cast<std::size_t>(c)] = std::nan("");
        }
      }
    }
    if (g->fonct.genreC == g_PythonVar) {
      if (g->indexOld == 0) g->indexOld = static_cast<TcodeGrandeur>(compteurPython++);
      for (int p = 1; p <= NbrePages; ++p)
        if (pages[p]) pages[p]->RecupereVarP(g->indexOld, c);
    }
    // A number of the sheet keeps the uncertainty expression given for it;
    // what is computed from quantities propagates theirs.
    if (NombreDeLaFeuille(*g) && IncertCalculee(*g))
      g->CompileIncertitude();
    else if (g->fonct.genreC == g_fonction)
      ArbreIncertitude(g->fonct, g->IncertCalcA.calcul);
    g->fonct.SetDependF();
  }
  if (UniteSI) {
    for (int c = 0; c < NbreGrandeurs; ++c)
      if (grandeurs[c]->fonct.genreC != g_experimentale) ConvertitNombresAjoutes(grandeurs[c]->fonct.calcul);
    for (int c = 0; c < NbreGrandeurs; ++c) {
      Tgrandeur* g = grandeurs[c];
      if (g->genreG != ConstanteGlb || g->puissance == 0 || !g->fonct.calcul) continue;
      // The power of ten moves into the expression: with puissance = 3 the tree becomes 1000 times
      // the old one. The power is then reset to 0 so that the factor is not applied twice.
      g->fonct.calcul = ElementOperateur(opFois, ElementNombre(PuissanceDix(g->puissance)),
                                         g->fonct.calcul);
      g->puissance = 0;
      g->coeffSI = 1;
      reconstruitTexteUnite(*g);
    }
  }
  ConstruitListes();
  AffecteVarTri();
  // The angle mode follows the typed units when they agree. With both radians and degrees in the
  // sheet, or neither, the current setting is kept.
  if (radian && !degre) AngleEnDegre = false;
  if (degre && !radian) AngleEnDegre = true;
  RelieePageCourante();
  // A document compiled without any window is computed all the same.
  InstalleCalculsPage();
  // Computing comes last because it needs the lists, the sort variable and the angle mode settled
  // just above.
  RecalculGeneral();
}

// ---- Parameters, sort variable, Fourier axis -----------------------------------------

TcodeGrandeur NumeroParam(TgenreGrandeur genre, int index) {
  const int r = rangParam(genre);
  if (r < 0 || r >= NbreGenresParam) return GrandeurInconnue;
  const int b = baseIndexParam[static_cast<std::size_t>(r)];
  // The slots after the base b hold ranks 1 to MaxParametres: b + 1 gives 1, while b itself and
  // anything past b + MaxParametres are refused.
  if (index <= b || index > b + MaxParametres) return GrandeurInconnue;
  return static_cast<TcodeGrandeur>(index - b);
}

void AffecteVarTri() {
  if (NbreGrandeurs == 0) return;
  if (!nomVarTri.empty()) {
    indexVarTri = IndexGrandeur(nomVarTri);
    // A sort name that no longer exists is forgotten, and sorting returns to the first quantity.
    if (indexVarTri == GrandeurInconnue || indexVarTri >= NbreGrandeurs) {
      indexVarTri = 0;
      nomVarTri.clear();
    }
  } else {
    indexVarTri = 0;
  }
  Tgrandeur* f = grandeurs[IndexFrequence];
  const Tgrandeur* tri = grandeurs[indexVarTri];
  if (!f || !tri) return;
  const std::string nom = f->nom;
  // The frequency takes the inverse of the sort variable's unit, so s gives s⁻¹. Its name is saved
  // before these unit calls and put back after them.
  f->RecopieUnite(*tri);
  f->UniteDonnee = false;
  f->UniteImposee = false;
  try {
    f->InverseUnite();
    reconstruitTexteUnite(*f);
  } catch (const EUniteError&) {
    f->Correct = false;
  }
  f->nom = nom;
}

void AffecteNbreFFT(Tpage& p) {
  const int n = p.nmes();
  // The analysed span goes back to the whole page on each call, even when the page has too few
  // points.
  p.debutFFT = 0;
  p.finFFT = n - 1;
  if (n < 2 || NbreGrandeurs == 0) {
    // Too few points for a spectrum: no frequency at all.
    p.NbreFFT = 0;
    return;
  }
  p.NbreFFT = Puissance2Inf(n);
  const TVecteur& x = p.ValeurVar[0];
  if (x.size() < static_cast<std::size_t>(n)) {
    p.NbreFFT = 0;
    return;
  }
  // The period includes the step that follows the last point: 5 points from 0 to 4 s give 4/4*5 =
  // 5 s, hence bins at 0, 0.2, 0.4 Hz and so on.
  p.PeriodeFFT = (x[static_cast<std::size_t>(n) - 1] - x[0]) / (n - 1) * n;
  Tgrandeur* f = grandeurs[IndexFrequence];
  if (!f) return;
  // The axis grows to the bins (it starts empty).
  TVecteur& axe = f->valeur.vecteur();
  // The axis belongs to the one frequency quantity, so a call for another page overwrites the
  // values written here.
  AlloueVecteur(axe, p.NbreFFT);
  for (int k = 0; k < p.NbreFFT; ++k) axe[static_cast<std::size_t>(k)] = static_cast<double>(k) / p.PeriodeFFT;
}

bool ConvertitSyntaxe(std::string& ligne) {
  if (NbreVariab == 0) return false;
  // Searches run on an upper-case copy whose positions are used directly in the line, so both
  // strings must keep the same length at every edit that is followed by another search.
  std::string U = majusculeAscii(ligne);
  std::size_t p = 0;
  for (const char* mot : {"CRENEAU(", "TRIANGLE("}) {
    const std::size_t i = U.find(mot);
    if (i != std::string::npos) {
      p = i + std::char_traits<char>::length(mot);
      break;
    }
  }
  bool change = false;
  if (p == 0) {
    std::size_t i = U.find("BRUIT(");
    if (i != std::string::npos) {
      // Both words have five letters, so the positions after the replacement do not move.
      ligne.replace(i, 5, "Noise");
      U.replace(i, 5, "NOISE");
      change = true;
    }
    i = U.find("NOISE(");
    if (i != std::string::npos) {
      const std::size_t debut = i + 6;
      const std::size_t virgule = U.find_first_of(",;)", debut);
      if (virgule != std::string::npos && U[virgule] != ')') {
        const std::size_t fin = U.find(')', virgule);
        const std::size_t n = (fin == std::string::npos ? U.size() : fin) - virgule;
        // Arguments after the first are dropped: Noise(2,5) becomes Noise(2). Without a closing
        // bracket the cut runs to the end of the line.
        ligne.erase(virgule, n);
        change = true;
      }
    }
    return change;
  }
  const std::size_t fin = U.find(')', p);
  const std::size_t bout = fin == std::string::npos ? U.size() : fin;
  // Arguments are separated by ',' or ';'.
  const auto virgules = std::count_if(U.begin() + static_cast<std::ptrdiff_t>(p),
                                      U.begin() + static_cast<std::ptrdiff_t>(bout),
                                      [](char c) { return c == ',' || c == ';'; });
  // Fewer than two separators means the time argument was left out. With t as first quantity,
  // creneau(2,3) becomes creneau(t,2,3); a call that already starts with t is kept.
  if (virgules < 2 && NbreGrandeurs > 0) {
    const std::string& t = grandeurs[0]->nom;
    const std::size_t v = ligne.find_first_of(",;)", p);
    const std::string premier = ligne.substr(p, (v == std::string::npos ? ligne.size() : v) - p);
    if (premier != t) {
      ligne.insert(p, t + ",");
      return true;
    }
  }
  return false;
}

void ViderParametres() {
  for (TgenreGrandeur g : {ParamGlb, ParamNormal}) {
    NbreParametres[g] = 0;
    // The parameter objects stay allocated; their names are emptied and the counts set to zero.
    for (Tgrandeur* q : parametres[static_cast<std::size_t>(rangParam(g))])
      if (q) q->nom.clear();
  }
}

// ---- Whole sheet -------------------------------------------------------------------

namespace {

bool finitPar(const std::string& s, std::string_view fin) {
  // The text must be strictly longer than the suffix, so "[0]" alone does not match and the name
  // before it is never empty.
  return s.size() > fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

bool estFinBoucle(const std::string& l) {
  if (l.compare(0, 3, "end") != 0) return false;
  // The forms end, end; and endfor close a loop, while a line such as endurance=3 remains a
  // definition.
  return l == "end" || (l.size() >= 4 && l[3] == ';') || l.compare(3, 3, "for") == 0;
}

int longueurCar(const std::string& s) { return static_cast<int>(utf8::longueur(s)); }

// Operator words between blanks are protected by '$' (blanks are removed next).
void protegeOperateurs(std::string& ligne) {
  const std::string U = majusculeAscii(ligne);
  for (const char* mot : {"XOR", "AND", "OR", "NAND", "MOD"}) {
    const std::string cherche = std::string(" ") + mot + " ";
    const std::size_t i = U.find(cherche);
    if (i == std::string::npos) continue;
    // Each blank is replaced by one character, so "a and b" becomes "a$and$b" with the same
    // length. The mapping of error spans depends on this.
    ligne[i] = '$';
    ligne[i + cherche.size() - 1] = '$';
  }
}

struct EchecLigne {
  std::string message;
  int position = 1;  // 1-based in the line
  int longueur = 0;
  int contexte = 0;
};

// Compiles one definition line (already known to be neither a comment, a
// loop header nor a loop end). The line in the sheet may be rewritten.
bool compileDefinition(std::string& ligneFeuille, bool& modifiee, EchecLigne& echec) {
  std::string ligne = ligneFeuille;
  protegeOperateurs(ligne);
  // The cast keeps accented and Greek letters: their UTF-8 bytes are above 127 and would be
  // negative in a signed char.
  ligne.erase(std::remove_if(ligne.begin(), ligne.end(),
                             [](char c) { return static_cast<unsigned char>(c) <= ' '; }),
              ligne.end());
  const int debutCompte = NbreGrandeurs;
  // A compile can add more than one quantity. A failed line therefore removes, from the end,
  // whatever was added since it started; a quantity declared earlier was already counted and
  // stays.
  auto retireCreees = [debutCompte] {
    while (NbreGrandeurs > debutCompte) SupprimeGrandeur(NbreGrandeurs - 1);
  };
  const std::size_t egal = ligne.find('=');
  int pos = 0, lon = 0;
  if (egal == std::string::npos || egal == 0) {
    // A calculator line: compiled once in the scratch quantity.
    Tgrandeur* g = grandeurProvisoire();
    messageErreurCompile = messagePasDeNom;
    if (!g) {
      echec = {messagePasDeNom, 1, 1};
      return false;
    }
    // The compile may change the kind of the scratch quantity, so it is saved and restored for the
    // next calculator line.
    const TgenreGrandeur genre = g->genreG;
    g->fonct.expression = ligne;
    const bool ok = g->CompileG(pos, lon, 0);
    g->genreG = genre;
    if (ok) return true;
    retireCreees();
    echec = {messageErreurCompile, pos, lon};
    return false;
  }
  std::string nom = ligne.substr(0, egal);
  int ordre = 0;
  // The marks after the name give the order of a differential equation: y' is order 1, y'' and y\"
  // are order 2.
  if (!nom.empty() && nom.back() == '\'') {
    nom.pop_back();
    ordre = 1;
    if (!nom.empty() && nom.back() == '\'') {
      nom.pop_back();
      ordre = 2;
    }
  }
  if (!nom.empty() && nom.back() == '"') {
    nom.pop_back();
    ordre = 2;
  }
  if (nom.empty()) {
    echec = {messagePasDeNom, 1, 1};
    return false;
  }
  if (ConvertitSyntaxe(ligne)) {
    // The sheet receives the working copy, which has lost its blanks and carries the operator
    // marks.
    ligneFeuille = ligne;
    modifiee = true;
  }
  if (ordre == 0) {
    if (finitPar(nom, "[i]")) {
      // Writing x[i]=... is the same as writing x=..., whereas x[i+1] is refused with a help topic
      // on recurrences.
      nom.resize(nom.size() - 3);
    } else if (finitPar(nom, "[i+1]")) {
      echec = {messageSyntaxeRecurrence, 1, longueurCar(nom), contexteAideRecurrence};
      return false;
    }
  }
  const std::string expression = ligne.substr(egal + 1);
  if (!NomCorrect(nom, GrandeurInconnue)) {
    echec = {messageErreurCompile, 1, longueurCar(nom)};
    return false;
  }
  Tgrandeur* g = nullptr;
  const TcodeGrandeur existant = IndexNom(nom);
  if (existant < MaxGrandeurs && grandeurs[existant] &&
      grandeurs[existant]->fonct.genreC == g_forward) {
    g = grandeurs[existant];
    g->fonct.expression = expression;
    // A declared quantity now being defined is moved to the end, so the table follows the order of
    // definition: t, x, a with x declared becomes t, a, x.
    for (int k = existant; k + 1 < NbreGrandeurs; ++k) EchangeGrandeurs(k, k + 1);
  } else {
    g = new Tgrandeur;
    g->init(nom, "", expression, Variable);
    if (AjouteGrandeur(g) == GrandeurInconnue) {
      delete g;
      echec = {"Nombre maximum de grandeurs atteint", 1, longueurCar(nom)};
      return false;
    }
  }
  if (!g->CompileG(pos, lon, ordre)) {
    // The compiler counts within the expression, so the name and the equals sign are added: in
    // y=2+z an error at 3 is reported at 5.
    echec = {messageErreurCompile, pos + longueurCar(ligne.substr(0, egal + 1)), lon};
    retireCreees();
    return false;
  }
  // An initial value x[0]=a declares x, to be defined by a later line.
  for (const char* suffixe : {"[0]", "[1]", "[2]"}) {
    if (!finitPar(nom, suffixe)) continue;
    const std::string base = nom.substr(0, nom.size() - 3);
    const TcodeGrandeur b = IndexNom(base);
    if (b < MaxGrandeurs && grandeurs[b] && grandeurs[b]->fonct.genreC == g_forward) break;
    if (!NomCorrect(base, GrandeurInconnue)) break;
    auto* f = new Tgrandeur;
    f->init(base, "", "", Variable);
    f->fonct.genreC = g_forward;
    // Failing to declare the base does not fail this line, whose own definition has already been
    // compiled.
    if (AjouteGrandeur(f) == GrandeurInconnue) delete f;
    break;
  }
  // NomCorrect may have left a message when it refused the base name, which is no error for this
  // line.
  messageErreurCompile.clear();
  return true;
}

// The sheet's span as the compiler saw the line: a blank turned into an
// operator mark counts.
void placeDansLigneTapee(const std::string& tapee, int& position, int& longueur) {
  std::string protegee = tapee;
  protegeOperateurs(protegee);
  PlaceDansLigneTapee(protegee, position, longueur);
}

// Initial values (x[0]=a) defined anywhere in the sheet are declared before
// the first line is compiled, so that a differential equation written above
// its initial value still takes it.
void declareValeursInitiales(const std::vector<std::string>& lignes) {
  for (const std::string& l : lignes) {
    if (isCommentaire(l) || l.compare(0, 4, "for ") == 0 || estFinBoucle(l)) continue;
    std::string ligne = l;
    ligne.erase(std::remove_if(ligne.begin(), ligne.end(),
                               [](char c) { return static_cast<unsigned char>(c) <= ' '; }),
                ligne.end());
    const std::size_t egal = ligne.find('=');
    if (egal == std::string::npos || egal == 0) continue;
    const std::string nom = ligne.substr(0, egal);
    if (!finitPar(nom, "[0]") && !finitPar(nom, "[1]") && !finitPar(nom, "[2]")) continue;
    // A name the document already knows is left alone. The others are declared empty, and
    // compileDefinition fills them in when it reaches their line.
    if (IndexNom(nom) != GrandeurInconnue || !NomCorrect(nom, GrandeurInconnue)) continue;
    auto* g = new Tgrandeur;
    g->init(nom, "", "", Variable);
    g->fonct.genreC = g_forward;
    if (AjouteGrandeur(g) == GrandeurInconnue) {
      delete g;
      return;
    }
  }
  messageErreurCompile.clear();
}

}  // namespace

TresultatFeuille CompileFeuille(std::vector<std::string>& lignes) {
  TresultatFeuille r;
  if (DocumentOccupe()) {
    // A computation is reading the document: the sheet is compiled later.
    r.succes = false;
    return r;
  }
  DebutCompilation();
  // This must follow DebutCompilation, which would retire the declared quantities along with the
  // computed ones.
  declareValeursInitiales(lignes);
  messageErreurCompile.clear();
  if (RogneMemo(lignes)) r.lignesModifiees = true;
  int offset = 0;
  bool boucleVue = false;
  for (std::size_t n = 0; n < lignes.size(); ++n) {
    std::string& ligne = lignes[n];
    if (isCommentaire(ligne)) {
      // The offset counts characters plus one for the line break: after lines of 4 and 6
      // characters, the third starts at 12.
      offset += longueurCar(ligne) + 1;
      continue;
    }
    EchecLigne echec;
    bool ok = true;
    // Cleared for each line; if it is set after the compile, a warning comment is inserted below
    // that line.
    paramDansCalcul = false;
    if (ligne.compare(0, 4, "for ") == 0) {
      int pos = 0, lon = 0;
      ok = CompileBoucleFor(ligne, pos, lon);
      if (ok) boucleVue = true;
      else echec = {messageErreurCompile, pos, lon};
    } else if (estFinBoucle(ligne)) {
      if (!boucleVue || !FinBoucleFor()) {
        ok = false;
        echec = {messageEndSansBoucle, 1, 3};
      }
    } else {
      ok = compileDefinition(ligne, r.lignesModifiees, echec);
      // The compiler counts in the line without blanks: the span is marked
      // on the characters as typed.
      if (!ok) placeDansLigneTapee(ligne, echec.position, echec.longueur);
    }
    // The first faulty line ends the loop, and the lines below it are not compiled.
    if (!ok) {
      messageErreurCompile = echec.message;
      r.succes = false;
      r.message = echec.message;
      r.ligne = static_cast<int>(n);
      r.positionLigne = std::max(echec.position, 1);
      r.position = offset + r.positionLigne - 1;
      r.longueur = echec.longueur;
      r.contexteAide = echec.contexte;
      break;
    }
    if (paramDansCalcul) {
      // The next line is checked first, so compiling the same sheet again does not pile up copies
      // of the warning.
      const bool dejaLa = n + 1 < lignes.size() &&
                          lignes[n + 1].find(messageParametreDansCalcul) != std::string::npos;
      if (!dejaLa) {
        lignes.insert(lignes.begin() + static_cast<std::ptrdiff_t>(n) + 1,
                      std::string("'") + messageParametreDansCalcul);
        r.lignesModifiees = true;
      }
    }
    // The line is read again through its index because the insertion above may have invalidated
    // the reference.
    offset += longueurCar(lignes[n]) + 1;
  }
  if (r.succes) {
    // A quantity declared by an initial value but never defined is reported separately; the
    // compile still counts as successful.
    for (int k = 0; k < NbreGrandeurs; ++k)
      if (grandeurs[k]->fonct.genreC == g_forward) {
        messageErreurCompile = messagePredefinie;
        r.predefinieRestante = true;
        break;
      }
  }
  // Runs after a failure too, so the lines compiled before the faulty one are classified and
  // computed. The line's message is put back afterwards in case this step replaced it.
  FinCompilation();
  if (!r.succes) messageErreurCompile = r.message;
  return r;
}

std::string MessageValeurManquante(const Tpage& p) {
  for (int k = 0; k < NbreConstExp; ++k) {
    const int c = indexConstExp[static_cast<std::size_t>(k)];
    // A missing value matters when some quantity depends on it; an unused constant is passed over.
    // The first dependent quantity decides the wording: an initial value for a differential or
    // Euler equation, a parameter otherwise.
    if (c >= NbreGrandeurs || !std::isnan(p.ValeurConst[static_cast<std::size_t>(c)])) continue;
    for (int q = 0; q < NbreGrandeurs; ++q) {
      const Tgrandeur* g = grandeurs[q];
      if (!g->fonct.depend.test(static_cast<std::size_t>(c))) continue;
      const TgenreCalcul gc = g->fonct.genreC;
      return (gc == g_diff1 || gc == g_diff2 || gc == g_euler) ? messageValeurInitiale
                                                                : messageValeurParametres;
    }
  }
  return "";
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Initialising this constant at program start is what registers the reset.
[[maybe_unused]] const bool razEnregistreFeuille = EnregistreRaz(RazFeuille);
}  // namespace

// Converts a span counted without blanks into one on the typed line. For "y = 2 + z" the kept
// characters stand at 1, 3, 5, 7 and 9, so position 3 with length 3 becomes position 5 with length
// 5.
void PlaceDansLigneTapee(const std::string& ligne, int& position, int& longueur, int longueurMini) {
  std::vector<int> places;  // 1-based position in the line of each kept character
  int car = 0;
  for (std::size_t o = 0; o < ligne.size(); o += utf8::tailleCar(ligne, o)) {
    ++car;
    if (static_cast<unsigned char>(ligne[o]) > ' ') places.push_back(car);
  }
  const int n = static_cast<int>(places.size());
  auto dansLigne = [&](int k) {
    if (n == 0) return k;
    // Positions past either end are brought back to the nearest kept character; a line without one
    // returns the position unchanged.
    return places[static_cast<std::size_t>(std::clamp(k, 1, n) - 1)];
  };
  const int L = std::max(longueur, longueurMini);
  const int debut = dansLigne(std::max(position, 1));
  // With no length to mark, the end falls just before the start and the span stays empty.
  const int fin = L > 0 ? dansLigne(std::max(position, 1) + L - 1) : debut - 1;
  position = debut;
  longueur = L > 0 ? fin - debut + 1 : 0;
}
