/*
 * Copies one quantity's settings into editable fields and writes them back in a fixed order.
 * Prepare must run first: it picks the quantity, fills the fields and decides which of them are
 * shown or editable. The order inside Applique matters, since the sheet and the uncertainty
 * expressions are searched by the old name, which is replaced only near the end. Refusals come
 * from the name, the uncertainties and the unit, all tested before the fill, the freeze and the
 * rename begin.
 */
#include "datawindow/proprietesgrandeur.h"

#include <cmath>
#include <limits>

#include "computation/recalcul.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {


// A whole name starts after an operator, a separator or a comparison, and
// ends before one: p=IF(x>0,1,-1) reads x too.
bool avantNom(char c) {
  return c == ' ' || c == '\'' || c == '(' || c == '*' || c == '+' || c == '-' || c == '/' || c == '=' ||
         c == '<' || c == '>' || c == ',' || c == '^' || c == ';';
}
bool apresNom(char c) {
  return c == ')' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == ':' || c == '^' ||
         c == '<' || c == '>' || c == '=' || c == ' ' || c == ']' || c == ';';
}

// The line of the sheet that defines nom ("nom=...", blanks allowed).
bool DefinitLaGrandeur(const std::string& ligne, const std::string& nom) {
  // Blanks are removed from a copy, so "x = 2*t" defines x, while "x1=3" does not, because the
  // character after x is not the equals sign.
  std::string l = ligne;
  SupprimeBlancs(l);
  return l.size() > nom.size() && l.compare(0, nom.size(), nom) == 0 && l[nom.size()] == '=';
}

}  // namespace

bool PrecisionVisible(int format) { return format == 0 || format == 1 || format == 2 || format == 8 || format == 9; }

std::string LabelPrecision(int format) {
  // This test also guards the table access below: a format outside the list returns an empty
  // label. Format 8 gives "Nombre de bits".
  if (!PrecisionVisible(format)) return {};
  return std::string("Nombre de ") + formatsAffichage[static_cast<std::size_t>(format)].mot;
}

std::string RemplaceNomEntier(const std::string& texte, const std::string& ancien, const std::string& nouveau) {
  // An empty name would match at the same place forever, as depart would not advance.
  if (ancien.empty()) return texte;
  std::string r;
  std::size_t depart = 0;
  for (;;) {
    const std::size_t p = texte.find(ancien, depart);
    if (p == std::string::npos) break;
    const std::size_t fin = p + ancien.size();
    const bool debutOk = p == 0 || avantNom(texte[p - 1]);
    const bool finOk = fin == texte.size() || apresNom(texte[fin]);
    r.append(texte, depart, p - depart);
    r += debutOk && finOk ? nouveau : ancien;
    // The search resumes after the occurrence in the original text, so the new name is never
    // searched itself: x to x1 in "x+xy" gives "x1+xy".
    depart = fin;
  }
  r.append(texte, depart, std::string::npos);
  return r;
}

void TproprietesGrandeur::Prepare(int i, Tgrandeur* g) {
  index = i;
  // The table's quantity is taken for the document's slots and the frequency, the caller's g for
  // other indexes; when the result is null, the fields below keep their earlier contents.
  grandeur = (i < MaxGrandeurs || i == IndexFrequence) && i >= 0 && i < NbreSlots ? grandeurs[i] : g;
  modification = false;
  focus = TchampProprietes::aucun;
  Tgrandeur* q = grandeur;
  if (!q) return;
  const TgenreCalcul c = q->fonct.genreC;
  const TgenreGrandeur genre = q->genreG;
  nom = q->nom;
  nomActif = c == g_experimentale;
  commentaire = q->fonct.expression;
  calculExpVisible = c == g_experimentale && genre == Variable;
  if (ModeAcquisition == acqSimulation && index == 0) {
    calculExpVisible = false;
    genreLabel = texteVariableControle;
  } else if (genre == ParamGlb || genre == ParamNormal) {
    genreLabel = nomGenreGrandeur[genre] + " de modélisation";
  } else {
    genreLabel = nomGenreGrandeur[genre] + "/" + texteGenreCalcul(c);
  }
  figerVisible = c == g_fonction && genre == Variable;
  figer = false;
  expression.clear();
  unite = q->nomUnite();
  uniteActive = c == g_experimentale;
  uniteVisible = c != g_texte;
  format = static_cast<int>(q->FormatU);
  oldFormat_ = format;
  precisionU = q->PrecisionU;
  incertitudeA = q->IncertCalcA.expression;
  incertitudeB = q->IncertCalcB.expression;
  // A global constant takes typed uncertainties only when its expression depends on nothing else.
  incertitudesVisibles = (index < MaxGrandeurs && c == g_experimentale) || (genre == ConstanteGlb && q->fonct.depend.none());
  affSignif = q->AffSignif;
  uniteGrapheImposee = q->UniteGrapheImposee;
  uniteGraphe = q->UniteGraphe;
}

// Evaluates the text row by row into the current page's column, through a provisional quantity so
// that the real one keeps its own expression. False when there is no page, the slot is not a
// listed quantity or the text does not compile; the column is then unchanged.
bool TproprietesGrandeur::remplit(const std::string& texte) {
  Tgrandeur* prov = grandeurProvisoire();
  Tpage* p = PageCouranteOuRien();
  if (!prov || !p || index < 0 || index >= NbreGrandeurs) return false;
  // A plain number typed as the cells take it: "0,5" as well as "0.5".
  prov->fonct.expression = NombreFormule(texte);
  int pos = 0, lon = 0;
  if (!prov->CompileG(pos, lon, 0) || !prov->fonct.calcul) return false;
  p->AffecteConstParam(false);
  p->AffecteVariableP(false);
  TVecteur& v = p->ValeurVar[static_cast<std::size_t>(index)];
  for (int i = 0; i < p->nmes() && static_cast<std::size_t>(i) < v.size(); ++i) {
    AffecteLigne(i);
    v[static_cast<std::size_t>(i)] = CalculElement(prov->fonct.calcul);
  }
  LibereElement(prov->fonct.calcul);
  return true;
}

bool TproprietesGrandeur::Applique(std::vector<std::string>& memo, bool inferenceUnites, bool grapheExiste) {
  Tgrandeur* q = grandeur;
  focus = TchampProprietes::aucun;
  if (!q) return false;
  // A new name must be free: two quantities never share one.
  std::string nouveauNom = nom;
  SupprimeBlancs(nouveauNom);
  const bool renomme = nomActif && nouveauNom != q->nom;
  // Tested before anything is applied, so a refused name leaves the quantity and the sheet
  // unchanged.
  if (renomme && !NomCorrect(nouveauNom, index)) {
    AfficheErreur(messageErreurCompile);
    focus = TchampProprietes::nom;
    return false;
  }
  // 1. Uncertainties.
  if (index < MaxGrandeurs && (incertitudeA != q->IncertCalcA.expression || incertitudeB != q->IncertCalcB.expression)) {
    std::string a = incertitudeA, b = incertitudeB;
    for (std::string* s : {&a, &b}) {
      SupprimeBlancs(*s);
      SuffixeToExposantChiffre(*s);
      // "0,5" as the cells read it, whatever the decimal separator.
      *s = NombreFormule(*s);
    }
    const std::string avantA = q->IncertCalcA.expression, avantB = q->IncertCalcB.expression;
    q->IncertCalcA.expression = a;
    q->IncertCalcB.expression = b;
    if (!q->CompileIncertitude()) {
      // A refused text leaves the quantity's uncertainties as they were.
      const std::string message = messageErreurCompile + messageIncertitudes;
      q->IncertCalcA.expression = avantA;
      q->IncertCalcB.expression = avantB;
      q->CompileIncertitude();
      AfficheErreur(message);
      focus = TchampProprietes::incertitude;
      return false;
    }
    if (q->genreG == ConstanteGlb) {
      double u = NaN;
      CalculIncertitudeExp(*q, u);
      q->IncertCourante = u;
    }
    // What is computed from it follows.
    RecalculIncertitudes(q->genreG == ConstanteGlb ? index + 1 : index);
  }
  // 2. Unit.
  if (uniteActive && unite != q->nomUnite()) {
    // The unit is tried on a separate object, so declining leaves the quantity's own unit;
    // uncertainties applied in step 1 stay.
    Tunite essai;
    essai.setNomUnite(unite);
    if (!essai.Correct && !Confirmation("Unité non reconnue vous confirmez ?", 67)) {
      focus = TchampProprietes::unite;
      return false;
    }
    modification = true;
    q->setNomUnite(unite);
    if (index != IndexFrequence && inferenceUnites)
      for (int k = 0; k < NbreGrandeurs; ++k) {
        Tgrandeur* g = grandeurs[k];
        // Experimental quantities and those with a given, non-empty unit keep theirs.
        if (!g || g == q || g->fonct.genreC == g_experimentale) continue;
        if (!g->nomUnite().empty() && g->UniteDonnee) continue;
        try {
          g->SetUnite();
        } catch (...) {
          // A unit that cannot be inferred stays as it was.
        }
      }
    NotifieMaj(index <= IndexNpoints ? MajUnite : MajUniteParam);
  }
  // 3. Fill of the current page.
  if (!expression.empty() && calculExpVisible && Confirmation(questionCalculExperimentale)) {
    if (!remplit(expression)) AfficheErreur(messageErreurExpression);
  }
  // 4. Freeze.
  if (figer && figerVisible && Confirmation(questionConversion)) {
    // The formula is dropped but the values stay, and the defining line must leave the sheet, or
    // the next compilation would define the quantity by its formula again.
    LibereElement(q->fonct.calcul);
    q->fonct.genreC = g_experimentale;
    for (auto l = memo.begin(); l != memo.end(); ++l)
      if (DefinitLaGrandeur(*l, q->nom)) {
        memo.erase(l);
        break;
      }
    ConstruitListes();
  }
  // 5. Format.
  q->FormatU = static_cast<TnombreFormat>(format);
  // 6. Rename.
  if (renomme) {
    // q->nom has to stay the old name until both loops are done.
    for (std::string& l : memo) l = RemplaceNomEntier(l, q->nom, nouveauNom);
    for (int k = 0; k < NbreGrandeurs; ++k)
      if (Tgrandeur* g = grandeurs[k]) {
        g->IncertCalcA.expression = RemplaceNomEntier(g->IncertCalcA.expression, q->nom, nouveauNom);
        g->IncertCalcB.expression = RemplaceNomEntier(g->IncertCalcB.expression, q->nom, nouveauNom);
      }
    modification = true;
    q->nom = nouveauNom;
    if (index < MaxGrandeurs) {
      NotifieMaj(MajNom, index);
      // The rename has already sent MajNom, so step 8 need not send it again for the format.
      oldFormat_ = format;
    }
  }
  // 7. The rest.
  if (nomActif) {
    q->nom = nouveauNom;
    // For a computed quantity this member holds its formula, so the comment is written back only
    // when the name was editable; a quantity frozen above therefore keeps its text.
    q->fonct.expression = commentaire;
  }
  q->PrecisionU = precisionU;
  q->AffSignif = affSignif;
  // 8. Format change: the graph redraws its labels.
  if (format != oldFormat_ && grapheExiste) NotifieMaj(MajNom, 0);
  // 10. Imposed graph unit.
  q->UniteGrapheImposee = uniteGrapheImposee;
  if (uniteGrapheImposee) {
    q->UniteGraphe = uniteGraphe;
    ChiffresToExposant(q->UniteGraphe);
  } else {
    q->UniteGraphe.clear();
  }
  FixeModifFichier(true);
  return true;
}

// Acts at once, without waiting for Applique. The texts are emptied in the quantity and in the
// fields, the compilation makes the compiled form follow, then stored results are wiped where each
// kind keeps them: per point for a variable, one per page for a constant, one in the quantity for
// a global constant.
void TproprietesGrandeur::RazIncertitudes() {
  Tgrandeur* q = grandeur;
  if (!q || index >= MaxGrandeurs) return;
  q->IncertCalcA.expression.clear();
  q->IncertCalcB.expression.clear();
  q->CompileIncertitude();
  incertitudeA.clear();
  incertitudeB.clear();
  for (int p = 1; p <= NbrePages; ++p) {
    if (!pages[p]) continue;
    if (q->genreG == Variable) {
      for (int i = 0; i < pages[p]->nmes(); ++i) pages[p]->setIncertPoint(index, i, NaN);
    } else if (q->genreG == Constante) {
      pages[p]->IncertConst[static_cast<std::size_t>(index)] = NaN;
    }
  }
  if (q->genreG == ConstanteGlb) q->IncertCourante = NaN;
}
