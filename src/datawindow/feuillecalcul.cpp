/*
 * Compiles the calculation sheet, builds the panel of values shown beside it, and supplies the
 * texts used to insert functions and names. MemoChange marks the sheet as pending through
 * Recompiler; CompileExpressions clears that mark once a compile has really run, then checks
 * units, missing values and predefined quantities before it declares success. The result separates
 * a compile that was done from one that succeeded, and callers rely on the difference. The
 * insertion aids read the table of quantities as it stands, so their lists change after each
 * compile.
 */
#include "datawindow/feuillecalcul.h"

#include <algorithm>
#include <cmath>

#include "computation/feuille.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/ouverture.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"

namespace {

std::string sansBlancs(std::string s) {
  SupprimeBlancs(s);
  return s;
}

}  // namespace

// ---- Compile ---------------------------------------------------------------------------------

bool TfeuilleCalcul::MemoChange() {
  // Text put in place while a file is read or appended, or when no page exists, is not an edit by
  // the user: it neither calls for a compile nor marks the document as modified.
  if (pageCourante == 0 || lectureFichier || ajoutFichier) return false;
  Recompiler = true;
  // Any change of the sheet's text is a change of the document.
  FixeModifFichier(true);
  return true;
}

TcompilationFeuille TfeuilleCalcul::CompileExpressions(std::vector<std::string>& lignes) {
  TcompilationFeuille res;
  // A call that arrives during a compile gets an empty result, with faite false, and leaves the
  // pending mark alone.
  if (CompilationEnCours) return res;
  erreurCompileAffichee = false;
  // The count and the pending mark are taken before the compile, which changes the first and leads
  // to the second being cleared; both are needed at the end to decide whether the document was
  // modified.
  const int compteAvant = NbreGrandeurs;
  const bool texteChange = Recompiler;
  CompilationEnCours = true;
  TCurseurAttente attente;
  const TresultatFeuille r = CompileFeuille(lignes);
  CompilationEnCours = false;
  // Refused while a computation runs: the text still waits for its compile.
  if (!r.succes && r.message.empty()) return res;
  Recompiler = false;
  res.faite = true;
  res.lignesModifiees = r.lignesModifiees;
  if (!r.succes) {
    // The box names the line among several (the span is marked in it).
    res.message = MessageDeLigne(lignes, r.ligne, r.message);
    res.contexteAide = r.contexteAide;
    // The position becomes zero-based and the length is at least 1, so the error always has a
    // visible mark: position 5 with length 0 gives column 4, length 1.
    res.marque = {r.ligne, r.positionLigne - 1, std::max(r.longueur, 1)};
    AfficheErreur(res.message, r.contexteAide);
    erreurCompileAffichee = true;
    return res;
  }
  // New quantities are auto-saved at once, as new pages are.
  if (const auto& sauve = servicesOuverture().sauveSiGrandeursAjoutees) sauve();
  // One quantity with a unit problem is enough to turn the coefficients off for the whole
  // document. This comes before the panel, so its texts are made with the final setting.
  if (UniteSI) {
    for (int k = 0; k < NbreGrandeurs; ++k)
      if (grandeurs[static_cast<std::size_t>(k)]->PbUnite()) {
        UniteSI = false;
        break;
      }
  }
  // Filled before the checks below, so the panel is there even when one of them stops the compile
  // short of success.
  res.panneau = PanneauValeurs(lignes, res.panneauVisible);
  // The checks that follow a successful compile.
  if (const Tpage* p = PageCouranteOuRien()) {
    const std::string manque = MessageValeurManquante(*p);
    if (!manque.empty()) {
      res.message = manque;
      // The result stays done but not successful; the window's core uses this flag to open the
      // parameters tab.
      res.valeurManquante = true;
      AfficheErreur(manque);
      erreurCompileAffichee = true;
      return res;
    }
  }
  if (ModeAcquisition == acqSimulation && r.predefinieRestante) {
    res.message = messagePredefinie;
    res.predefinie = true;
    AfficheErreur(messagePredefinie);
    erreurCompileAffichee = true;
    return res;
  }
  // Reached only when no check has returned, so MajGrandeur goes out only after a full success.
  res.succes = true;
  // Lines typed since the last compile change the document even when the
  // count of quantities stays the same.
  if (compteAvant != NbreGrandeurs || texteChange) FixeModifFichier(true);
  NotifieMaj(MajGrandeur);
  return res;
}

// ---- Side panel ------------------------------------------------------------------------------

std::string AfficheValeurLigne(const std::string& ligne) {
  // A line without "=" is worked out as an expression; a line with "=" only shows the stored value
  // of its left-hand name. An empty text means there is nothing to show, as for a comment or an
  // expression that does not compile.
  if (isCommentaire(ligne)) return {};
  const std::size_t egal = ligne.find('=');
  if (egal == std::string::npos) {
    // The expression is compiled in a scratch quantity. Its genre and the global error message are
    // saved and put back around CompileG, so that showing a value does not disturb the message of
    // the sheet's own compile.
    Tgrandeur* g = grandeurProvisoire();
    if (!g) return {};
    const std::string message = messageErreurCompile;
    const TgenreGrandeur genre = g->genreG;
    g->fonct.expression = sansBlancs(ligne);
    int pos = 0, lon = 0;
    const bool ok = g->CompileG(pos, lon, 0);
    g->genreG = genre;
    messageErreurCompile = message;
    if (!ok) return {};
    try {
      // A unit that cannot be worked out does not stop the display: the exception is dropped and
      // the value is still computed.
      if (!g->UniteDonnee) g->SetUnite();
    } catch (const std::exception&) {
    }
    // There is no current point for a line of the sheet, so an expression that uses the line
    // number is evaluated with 0.
    if (Tgrandeur* i = grandeurs[IndexNumeroLigne]) i->valeurCourante = 0;
    double v = std::nan("");
    try {
      v = CalculElement(g->fonct.calcul);
    } catch (const std::exception&) {
      // A failed computation is formatted as NaN, so the line still gets a text.
      v = std::nan("");
    }
    return g->formatValeurEtUnite(v);
  }
  // For "a = 2*b" the name looked up is "a". Only a global constant has a single value to show;
  // for another genre, or an unknown name, the line stays blank.
  const TcodeGrandeur q = IndexNom(sansBlancs(ligne.substr(0, egal)));
  if (q >= NbreGrandeurs || !grandeurs[q] || grandeurs[q]->genreG != ConstanteGlb) return {};
  Tgrandeur* g = grandeurs[q];
  return g->formatNomEtUnite(g->valeurCourante, false);
}

std::vector<std::string> PanneauValeurs(const std::vector<std::string>& lignes, bool& visible) {
  visible = false;
  // One entry per line of the sheet, blank ones included, so entry k faces line k.
  std::vector<std::string> panneau(lignes.size());
  for (std::size_t k = 0; k < lignes.size(); ++k) {
    panneau[k] = AfficheValeurLigne(lignes[k]);
    if (!panneau[k].empty()) visible = true;
  }
  return panneau;
}

// ---- Insertion aids --------------------------------------------------------------------------

const std::vector<TongletPalette>& PaletteFonctions() {
  // Built on the first call and kept, so the reference returned stays valid. In each button the
  // text is what InsertionPalette inserts, and the number rules the brackets: 0 and -1 both insert
  // the bare name. Changing a caption therefore changes what is typed in the sheet.
  static const std::vector<TongletPalette> p = {
      {"Statistique",
       {{"MIN", 1, "minimum d'une expression"},
        {"MAX", 1, "maximum d'une expression"},
        {"MEAN", 1, "mean(exp)=moy(exp)=moyenne d'une expression"},
        {"STDEV", 1, "écart type d'une expression"},
        {"RMS", 0, "RMS(x)=Eff(x)=valeur efficace de x"},
        {"ERF", 1, "fonction d'erreur"},
        {"ORIGIN", 2, "origin(y,x) renvoie l'origine b de y(x)=ax+b"},
        {"PENTE", 2, "pente(y,x) renvoie la pente a de y(x)=ax+b"},
        {"INIT", 2, "Valeur initiale"},
        {"POISSON", 2, "poisson(n,p)=fonction de Poisson de paramètre p"},
        {"SOMME", 1, "Somme(expression)"},
        {"GAUSS", 3, "gauss(x,moyenne,ecart-type)"},
        {"Cnp", 2, "Coefficient binomial"},
        {"MoyF", 1, "meanF(exp)=moyF(exp)=moyenne d'une expression dans l'espace des fréquences"},
        {"SommeF", 1, "SommeF(expression) : somme dans l'espace des fréquences"},
        {"SIGN", 1, "sign(expression)"},
        {"u", 1, "u(x)=incertitude type sur x"}}},
      {"Classiques",
       {{"SIN", 1, "sinus"},
        {"COS", 1, "cosinus"},
        {"TAN", 1, "Tangente"},
        {"ARG", 1, "arg(x+j*y)=argument entre -π et +π"},
        {"LOG", 1, "logarithme décimal"},
        {"LN", 1, "logarithme népérien"},
        {"EXP", 1, "exponentielle\""},
        {"SQR", 1, "carré"},
        {"SQRT", 1, "racine carrée"},
        {"INT", 1, "partie entière"},
        {"SINC", 1, "sinc(x)=sin(x)/x"},
        {"SIGN", 1, "sign(x)=-1 si x<0, +1 si x>0"},
        {"ABS", 1, "valeur absolue"},
        {"GAMMA", 1, "fonction gamma"},
        {"FACT", 1, "factorielle"},
        {"SIGN", -1, "sign(expression)"},
        {"ASIN", -1, "Arcsinus"},
        {"ASH", -1, "ArgSinh"}}},
      {"Signal",
       {{"RMS", 1, "RMS(x) ou Eff(x) = valeur efficace sur une période AC+DC"},
        {"FREQ", 1, "fréquence ; seuil en option : f=freq(y,seuil)"},
        {"PHASE", 2, "phase(x,y)=phase(y)-phase(x)"},
        {"FILTRE", 2, "filtre(x,G(f))=x filtré par G(f) : gain complexe"},
        {"HARM", 3, "harm(x,debut,fin)=somme des harmoniques de x"},
        {"TRIANGLE", 2,
         "triangle(t,f,r)=triangle de fréquence f et de rapport cyclique r (durée pente positive / période)"},
        {"CRENEAU", 2, "creneau(t,f,r)=creneau de fréquence f et de rapport cyclique r (durée état haut / période)"},
        {"ECH", 1, "ech(x)=0 si x<0 ; 1 si x>0"},
        {"LISSE", 2, "lisseF(y,N)=ôte les points \"incorrects\" puis filtre avec tau=N*Tech"},
        {"ENV ", 1, "enveloppe"},
        {"CORR", 2, "corr(y,x)=corrélation de y et x fonction de TCORR"},
        {"TCORR", 1, "Décalage temporel"},
        {"NOISE", 1, "noise(x)= valeur aléatoire gaussienne centré d'écart-type x"},
        {"PEIGNE", 2, "peigne(t,dt)=peigne de Dirac de pas dt"},
        {"FREQINST", 1, "fréquence instantanée"},
        {"PHASEC", 1, "Phase continue"},
        {"SIGN", 1, "sign(expression)"},
        {"LISSEC", 2, "lisseC(y,N)=effectue un lissage centré avec N points à gauche et à droite"},
        {"AVG", 1, "Avg(x) ou MoyP(x) =moyenne sur une période"},
        {"RMSALL", 1, "Valeur efficace calculée sur l'ensemble du signal"}}},
      {"Autres",
       {{"FRAC", 1, "partie fractionnaire"},
        {"RAND", 1, "rand(x)= valeur aléatoire entre 0 et x"},
        {"NOISE", 0, "noise(x)= valeur aléatoire entre -x et x"},
        {"ACOS", 1, "arccosinus"},
        {"ASIN", 1, " arcsinus"},
        {"ATAN", 1, "arctangente à valeur entre -π/2 et +π/2 (voir ARG pour -π et +π)"},
        {"SH", 1, "sinus hyperbolique"},
        {"CH", 1, "cosinus hyperbolique"},
        {"TH", 1, "tangente hyperbolique"},
        {"RE", 1, "partie réelle"},
        {"IM", 1, "partie imaginaire"},
        {"ABS", 1, "abs(x+j*y)=norme de z=x+j*y"},
        {"ARG", 1, "arg(x+j*y)=argument de z = x+j*y"},
        {"ASH", -1, "ArgSinh"},
        {"ACH", -1, "ArgCosh"}}},
      {"Programme",
       {{"SOLVE", 1, "x=solve(f(x),x1,x2)=solution de f(x)=0 ; x1 et x2 bornes facultatives de recherche"},
        {"IF", 3, "if(test,valeur si vrai, valeur sinon)"},
        {"DIFF", 2, "diff(y,x,ordre,n)=dérivée dy/dx ; ordre facultatif de lissage sur n points"},
        {"AIRE", 2, "aire(y,x)=aire de la courbe délimitée par y(x)"},
        {"INTG", 2, "intg(f,x)=intégrale de f selon x"},
        {"[i]", 0, "x[i]=valeur de x pour le point courant"},
        {"[i-1]", 0, "x[i-1]=valeur de x pour le point précédent"},
        {"[i+1]", 0, "x[i+1]=valeur de x pour le point suivant"},
        {"INTGD", 4, "intgd(a,a0,a1,f(a))=intégrale de f(a, variable MUETTE) de a0 à a1"},
        {"POS", 2, "t0=pos(t,equation[,donw/up]) vaeur de t telle que equation"},
        {"PieceWise", 3, "PieceWise([test,then],else)"},
        {"Diff2", 2, "diff2(y,x,ordre,n)=dérivée seconde d2y/dx2 ; ordre facultatif de lissage sur n points"}}},
  };
  return p;
}

const std::vector<const char*>& OngletsPalette() {
  // The five middle names repeat, in the same order, the pages of PaletteFonctions, which start
  // one place earlier there: "Statistique" is 1 here and 0 in that list. The two must be changed
  // together.
  static const std::vector<const char*> o = {"Constantes", "Statistique", "Classiques", "Signal",
                                             "Autres",     "Programme",   "Grandeurs",  "Grec"};
  return o;
}

Tinsertion InsertionPalette(const TboutonPalette& b) {
  Tinsertion r{b.caption, 0};
  // n arguments need n-1 commas, and moving back n characters puts the caret just after the
  // opening bracket. GAUSS with 3 gives "GAUSS(,,)" and a step back of 3; SIN with 1 gives "SIN()"
  // and a step back of 1.
  if (b.arguments > 0) {
    r.texte += "(" + std::string(static_cast<std::size_t>(b.arguments - 1), ',') + ")";
    r.recul = b.arguments;
  }
  return r;
}

const std::vector<std::pair<const char*, const char*>>& OperateursGrandeurs() {
  // The two texts of a pair are alike except for multiplication, "x" against "*".
  static const std::vector<std::pair<const char*, const char*>> o = {
      {"+", "+"}, {"-", "-"}, {"x", "*"}, {"/", "/"}, {"(", "("}, {")", ")"}, {"^", "^"}, {"=", "="}};
  return o;
}

const std::vector<const char*>& LettresGrecques() {
  static const std::vector<const char*> l = {"α", "β", "τ", "δ", "Ω", "ρ", "π", "φ",
                                             "Δ", "σ", "ε", "μ", "γ", "η", "θ", "ψ"};
  return l;
}

const std::vector<const char*>& RappelGrec() {
  static const std::vector<const char*> l = {"Ctrl+G,A  = α", "Ctrl+G,L   = λ", "Ctrl+G,Maj+W=Ω "};
  return l;
}

namespace {
std::string nomSpecial(TcodeGrandeur i, const char* defaut) {
  // The default name serves while the slot is still empty.
  return grandeurs[i] ? grandeurs[i]->nom : std::string(defaut);
}
}  // namespace

std::vector<std::string> ListeGrandeurs() {
  const std::string i = nomSpecial(IndexNumeroLigne, "i");
  // AideListeGrandeurs counts on these five entries being first and in this order.
  std::vector<std::string> l = {i, nomSpecial(IndexNpoints, "N"), "[" + i + "]", "[" + i + "+1]", "[" + i + "-1]"};
  if (NbreGrandeurs > 0) l.push_back(grandeurs[0]->nom);
  // In simulation the step comes right after the first quantity and shifts the following ones by
  // one place, so a position in this list does not give an index in grandeurs by a fixed offset.
  if (ModeAcquisition == acqSimulation && grandeurs[IndexDeltaT]) l.push_back(grandeurs[IndexDeltaT]->nom);
  for (int k = 1; k < NbreGrandeurs; ++k) l.push_back(grandeurs[static_cast<std::size_t>(k)]->nom);
  return l;
}

std::string AideListeGrandeurs(int k) {
  const std::string i = nomSpecial(IndexNumeroLigne, "i");
  if (k == 0 || k == 1) return i + " va de 0 à " + nomSpecial(IndexNpoints, "N") + "-1";
  if (k >= 2 && k <= 4) return "x[" + i + "] signifie valeur de x au point i";
  // The list is built again and the entry found by its name, which copes with the shift caused by
  // the step.
  const std::vector<std::string> l = ListeGrandeurs();
  if (k < 0 || k >= static_cast<int>(l.size())) return "cliquer pour insérer";
  const TcodeGrandeur q = IndexNom(l[static_cast<std::size_t>(k)]);
  // The limit is NbreSlots rather than NbreGrandeurs because the list may hold the step, which has
  // a slot of its own.
  if (q >= NbreSlots || !grandeurs[q]) return "cliquer pour insérer";
  const Tgrandeur* g = grandeurs[q];
  std::string t = "cliquer pour insérer";
  if (!g->nomUnite().empty()) t += " (" + g->nomUnite() + ") ";
  t += nomGenreGrandeur[g->genreG] + " " + texteGenreCalcul(g->fonct.genreC) + " " + g->fonct.expression;
  return t;
}

bool AvanceApresInsertion(char32_t suivant) {
  // Just these six characters answer true; "(", "^" and "=" answer false like the rest.
  return suivant == U')' || suivant == U'*' || suivant == U'+' || suivant == U',' || suivant == U'-' ||
         suivant == U'/';
}
