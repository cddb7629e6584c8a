/*
 * Holds the rules of the data window apart from its widgets. An update code goes through
 * ActionMaj, which turns it into a set of flags; WMKorMaj carries out the core's share on the
 * table, the sheet, the parameter grids and the simulation box, then returns the flags for the
 * window to finish. Compiles started here pass through CompileExpressions, which reads the
 * window's text and writes it back if it was changed. The commands that alter values first ask
 * whether the document is free, or rely on a callee that does, and then send an update code. The
 * window placement is read and written here too, in text and in XML.
 */
#include "datawindow/fenetrevaleurs.h"

#include "editing/moteur.h"
#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace {

// A code of no row of the table: the table rebuilt, the point forgotten.
bool codeAutre(int code) {
  // This list must stay in step with the cases of ActionMaj: a code added there alone would still
  // count as another code here, and WMKorMaj would set MesureCourante back to 0.
  switch (code) {
    case MajModele: case MajValeur: case MajValeurConst: case MajFichier: case MajPage: case MajAjoutPage:
    case MajSupprPage: case MajCalculPage: case MajNouveau: case MajTri: case MajPolice: case MajIncertitude:
    case MajEfface: case MajPointCourant: case MajUnite: case 16: case MajUniteParam: case MajSupprPoint:
    case MajOrigine: case MajMenus: case MajChangePage:
      return false;
    default:
      return true;
  }
}

}  // namespace

// ---- Update codes -------------------------------------------------------------------------------

TactionMaj ActionMaj(int code, Tonglet onglet, bool animation) {
  TactionMaj a;
  switch (code) {
    case MajModele:
      a.grillesParam = onglet == Tonglet::parametres;
      break;
    case MajValeur:
    case MajValeurConst:
      a.majGrid = true;
      // WMKorMaj passes animation as false, so through it a change of value never asks for the
      // parameter grids.
      a.grillesParam = onglet == Tonglet::parametres && animation;
      a.affValeurParametre = true;
      a.afficheSimulation = true;
      break;
    case MajFichier:
      a.ongletExpressions = true;
      a.boutonsAngle = true;
      a.simulation = true;
      // With no page there is nothing to compute, so the sheet is not compiled.
      a.compile = NbrePages > 0;
      a.majGrid = true;
      a.afficheSimulation = true;
      break;
    case MajPage:
    case MajAjoutPage:
    case MajSupprPage:
    case MajCalculPage:
      a.lieVariables = true;
      a.majGrid = true;
      a.simulation = true;
      a.afficheSimulation = true;
      a.traceGrid = true;
      break;
    case MajNouveau:
      a.ongletExpressions = true;
      a.majGrid = true;
      a.videFeuille = true;
      break;
    case MajTri:
      a.majGrid = true;
      a.nomDelta = true;
      a.traceGrid = onglet == Tonglet::tableau;
      break;
    case MajPolice:
      a.policeMemo = true;
      break;
    case MajIncertitude:
    case MajEfface:
      break;
    case MajPointCourant:
      a.selectionPoint = true;
      break;
    case MajUnite:
    case 16:
      a.majGrid = true;
      break;
    case MajUniteParam:
      a.grillesParam = onglet == Tonglet::parametres;
      break;
    case MajSupprPoint:
    case MajOrigine:
      a.majGrid = true;
      a.traceGrid = true;
      break;
    case MajMenus:
      a.majMenus = true;
      a.traceGrid = true;
      break;
    case MajChangePage:
      a.triPage = true;
      break;
    default:
      // MesureCourante := 0 too (codeAutre).
      a.majGrid = true;
      a.traceGrid = true;
      // A renamed control variable shows its new name in the simulation box.
      a.afficheSimulation = code == MajNom;
      break;
  }
  // The names of a document that went, or of quantities added, removed or renamed.
  a.listeGrandeurs = code == MajNouveau || code == MajFichier || code == MajGrandeur || code == MajNom;
  return a;
}

// ---- Layout section -------------------------------------------------------------------------------

void EcritDispositionFenetre(TecrivainKw3& f, const TdispositionFenetre& d) {
  // The order state, top, left, width, height is the one LitSousSectionDisposition expects, and
  // its minimum of five lines comes from here.
  f.sousSection(5, "FENETRE");
  for (int v : {d.etat, d.haut, d.gauche, d.largeur, d.hauteur}) f.ecritEntier(v);
}

void LitDispositionFenetre(TlecteurKw3& f, TdispositionFenetre& d) {
  // On entry to each turn ligneLue is a sub-section header. Both branches use up its n data lines,
  // so the LitLigne at the end brings the next header, or the line that stops the loop.
  while (!f.ligneLue.empty() && f.ligneLue.front() == '&') {
    const int n = f.NbreSection(MaxPoints);
    if (f.ligneLue.find("FENETRE") != std::string::npos)
      LitSousSectionDisposition(f, n, d);
    else
      f.PasseLignes(n);
    f.LitLigne();
  }
}

void LitSousSectionDisposition(TlecteurKw3& f, int n, TdispositionFenetre& d) {
  // A section too short is still consumed, to keep the reader in place, but d keeps its values and
  // lue stays as it was.
  if (n < 5) {
    f.PasseLignes(n);
    return;
  }
  d.etat = f.LitEntier();
  d.haut = f.LitEntier();
  d.gauche = f.LitEntier();
  d.largeur = f.LitEntier();
  d.hauteur = f.LitEntier();
  d.lue = true;
  // Mode 4 is also the condition for writing a placement, so a layout that was read is written
  // again at the next save.
  FixeDispositionFenetres(4);
  // A section of 7 lines leaves 2 to pass over.
  f.PasseLignes(n - 5);
}

void TplacementFenetre::Ecrit(TecrivainKw3& f) const {
  if (DispositionFenetres == 4 && lis) EcritDispositionFenetre(f, lis());
}

void TplacementFenetre::Lit(TlecteurKw3& f, int n) const {
  // A fresh layout, so lue is true only if this very section gave one.
  TdispositionFenetre d;
  LitSousSectionDisposition(f, n, d);
  if (d.lue && place) place(d);
}

namespace {
constexpr const char* elementPlacement = "PlacementFenetre";
constexpr const char* attributsPlacement[] = {"Etat", "Haut", "Gauche", "Largeur", "Hauteur"};
}  // namespace

void TplacementFenetre::EcritXML(pugi::xml_node element) const {
  if (DispositionFenetres != 4 || !lis) return;
  const TdispositionFenetre d = lis();
  pugi::xml_node e = element.append_child(elementPlacement);
  // The order must match attributsPlacement, since the two arrays are walked with one index.
  const int valeurs[] = {d.etat, d.haut, d.gauche, d.largeur, d.hauteur};
  for (std::size_t k = 0; k < std::size(valeurs); ++k)
    e.append_attribute(attributsPlacement[k]).set_value(std::to_string(valeurs[k]).c_str());
}

void TplacementFenetre::LitXML(pugi::xml_node element) const {
  const pugi::xml_node e = element.child(elementPlacement);
  if (!e) return;
  TdispositionFenetre d;
  int* valeurs[] = {&d.etat, &d.haut, &d.gauche, &d.largeur, &d.hauteur};
  // All or nothing: one attribute that does not read as an integer leaves the window and the
  // placement mode unchanged.
  for (std::size_t k = 0; k < std::size(valeurs); ++k)
    if (!TexteEntier(e.attribute(attributsPlacement[k]).value(), *valeurs[k])) return;
  d.lue = true;
  FixeDispositionFenetres(4);
  if (place) place(d);
}

// ---- Button texts ---------------------------------------------------------------------------------

std::function<void()> commandeAjoutPage;

std::string TexteAjoutPage(int mode, const std::string& programme) {
  if (mode == acqFichier) return "Fusionner un fichier";
  if (mode == acqExterne) {
    // "/opt/acq/sonde.exe" gives "sonde". The test point > 0 keeps a name that begins with its
    // only dot, such as ".sonde", from becoming empty.
    std::string nom = programme;
    const auto barre = nom.find_last_of("/\\");
    if (barre != std::string::npos) nom.erase(0, barre + 1);
    const auto point = nom.rfind('.');
    if (point != std::string::npos && point > 0) nom.erase(point);
    return "Acquisition par " + nom;
  }
  return "Nouvelle page";
}

std::string TexteBoutonUniteSI() {
  return std::string(UniteSI ? "calcul AVEC" : "calcul SANS") + " prise en compte des coefficients d'unité";
}

bool AttentionUniteSIVisible() {
  if (UniteSI) return false;
  for (int k = 0; k < NbreGrandeurs; ++k)
    if (grandeurs[static_cast<std::size_t>(k)] && grandeurs[static_cast<std::size_t>(k)]->coeffSI != 1) return true;
  return false;
}

// The hint names the mode the click leads to, not the current one.
std::string AideBoutonAngle() { return AngleEnDegre ? "Clic : passage en radian" : "Clic : passage en degrée"; }

// ---- The window's core --------------------------------------------------------------------------

TvaleursCoeur::TvaleursCoeur(TinterfaceValeurs& f) : fenetre(f) {
  // The box compiles through this object, so the window's text is read afresh and the table is
  // marked. The callback keeps the address of this object, which a copy or a move would not
  // update.
  simulation.compileFeuille = [this] { CompileExpressions(); };
}

const TcompilationFeuille& TvaleursCoeur::CompileExpressions() {
  std::vector<std::string> lignes = fenetre.Memo();
  derniereCompilation = feuille.CompileExpressions(lignes);
  // The compile may rewrite lines of its own copy; the window is touched only in that case.
  if (derniereCompilation.lignesModifiees) fenetre.setMemo(lignes);
  if (derniereCompilation.faite) memoApplique = lignes;
  // A compile that ended in an error also counts as done, so the table is marked for refresh
  // either way. Only a full success refreshes the simulation box, and a missing value brings the
  // parameters tab forward, where it can be typed.
  if (derniereCompilation.faite) {
    tableau.MajGridVariab = true;
    if (derniereCompilation.valeurManquante) onglet = Tonglet::parametres;
    if (derniereCompilation.succes) simulation.AfficheSimulation();
  }
  return derniereCompilation;
}

void TvaleursCoeur::MajBtnClick(bool parBouton) {
  // The user's "Mise à jour" under a computation: refused, the sheet's text
  // waiting for the next one; a change of tab or a box left applies nothing
  // meanwhile, and says nothing.
  if (!DocumentLibre(parBouton ? TavisOccupe::boite : TavisOccupe::appelant)) return;
  if (feuille.MajSimulation) {
    // The box waits ("Remplissage exponentiel" ticked, a range typed and not
    // yet taken): applied first, and the button's compile is the one the box
    // runs, on the pages it has just set.
    if (parBouton) feuille.Recompiler = true;
    simulation.AppliqueSimulation();
    return;
  }
  // With no text pending there is nothing to compile, but formulas that use noise still get a new
  // draw.
  if (!parBouton) {
    if (!feuille.Recompiler) {
      if (bruitUtilise) RandomBtnClick();
      return;
    }
  }
  CompileExpressions();
}

void TvaleursCoeur::WMKorCalcul(int code) {
  if (code == 1) CompileExpressions();
  else if (code == 2) simulation.AppliqueSimulation();
}

TactionMaj TvaleursCoeur::WMKorMaj(int code, std::intptr_t argument) {
  const TactionMaj a = ActionMaj(code, onglet, false);
  if (a.majGrid) tableau.MajGridVariab = true;
  if (a.ongletExpressions) onglet = Tonglet::expressions;
  if (code == MajFichier) {
    // The modified flag is the one the document had when the code came:
    // a compile after a read leaves an unchanged document unmodified, and
    // an appended or imported document stays modified.
    const bool modifie = ModifFichier;
    if (ModeAcquisition == acqSimulation) simulation.InitSimulation();
    else simulation.visible = false;
    // Both flags are cleared before the call to MajBtnClick, which would otherwise apply a pending
    // simulation box instead of compiling directly.
    feuille.MajSimulation = false;
    feuille.Recompiler = false;
    if (a.compile) MajBtnClick(true);
    tableau.MajGridVariab = true;
    simulation.AfficheSimulation();
    FixeModifFichier(modifie);
    // A file read is dealt with completely above; the steps below are for the other codes.
    return a;
  }
  if (a.lieVariables) {
    // MemoChange ignores edits while this flag is set, so clearing it lets typed changes count
    // again.
    ajoutFichier = false;
    if (Tpage* p = PageCouranteOuRien()) p->AffecteVariableP(false);
    if (ModeAcquisition == acqSimulation) simulation.InitSimulation();
    else simulation.visible = false;
  }
  if (a.afficheSimulation) simulation.AfficheSimulation();
  if (code == MajNouveau) {
    simulation.LogBox = false;
    fenetre.setMemo({});
    modifPython = false;
    tableau.delta = false;
  }
  // The step is named after the first quantity: "t" gives "Δt".
  if (a.nomDelta && NbreGrandeurs > 0 && grandeurs[IndexDeltaT])
    grandeurs[IndexDeltaT]->nom = "Δ" + grandeurs[0]->nom;
  if (a.selectionPoint) tableau.SelectionPoint(static_cast<int>(argument));
  if (a.triPage)
    if (Tpage* p = PageCouranteOuRien(); p && p->TriAfaire) p->Tri();
  // The parameter grids are left out when grillesParam is set, since the next step draws them and
  // they would be drawn twice.
  if (a.traceGrid && code != MajFichier && !a.grillesParam) {
    // TraceGrid: the active tab's grid.
    if (onglet == Tonglet::tableau) tableau.TraceGridVariab();
    else if (onglet == Tonglet::parametres) grilles.TraceGridParam();
  }
  if (a.grillesParam) grilles.TraceGridParam();
  if (codeAutre(code) || code == MajNouveau) tableau.MesureCourante = 0;
  return a;
}

void NouveauTirage() {
  if (Tpage* p = PageCouranteOuRien()) {
    RecalculP(*p);
    p->AffecteVariableP(false);
  }
}

void TvaleursCoeur::RandomBtnClick() {
  if (!DocumentLibre()) return;
  NouveauTirage();
  tableau.MajGridVariab = true;
  if (onglet == Tonglet::parametres) grilles.TraceGridParam();
  if (onglet == Tonglet::tableau) tableau.TraceGridVariab();
  // Sent last, once the page holds the new draw and this window's own grids are up to date.
  NotifieMaj(MajValeur);
}

void TvaleursCoeur::ChangeAngle(bool isDegre) {
  // Without a real change there is no recomputation and no notification, which spares callers such
  // as ValideUniteSimulation a test of their own.
  if (AngleEnDegre == isDegre) return;
  // The mode is switched before the recomputation so that it runs with the new one.
  AngleEnDegre = isDegre;
  RecalculGeneral();
  tableau.MajGridVariab = true;
  // Quantities whose values are experimental are passed over; the others adjust to the new mode
  // after the recomputation.
  for (int k = 0; k < NbreGrandeurs; ++k)
    if (Tgrandeur* g = grandeurs[static_cast<std::size_t>(k)]; g && g->fonct.genreC != g_experimentale)
      g->setRadianDegre();
  if (onglet == Tonglet::tableau) tableau.TraceGridVariab();
  else if (onglet == Tonglet::parametres) grilles.TraceGridParam();
  NotifieMaj(MajValeur, 805);
}

void TvaleursCoeur::TrigoBtnClick() {
  // The order of the tests matters: a busy document stops here without the question being put.
  if (DocumentLibre() && Confirmation(AngleEnDegre ? "Angles en radian" : "Angles en degré")) ChangeAngle(!AngleEnDegre);
}

void TvaleursCoeur::PassageEnRadian(bool force) {
  // prevenirPi limits the messages to one. A forced passage switches every time but warns only the
  // first; an unforced one asks once, and after a refusal later unforced calls do nothing while
  // the flag stays false.
  if (!AngleEnDegre) return;
  if (force) {
    if (prevenirPi && hooks().afficheMessage) hooks().afficheMessage(messagePassageRadian);
    ChangeAngle(false);
    prevenirPi = false;
    return;
  }
  if (prevenirPi) {
    if (Confirmation(questionPassageRadian)) ChangeAngle(false);
    prevenirPi = false;
  }
}

bool TvaleursCoeur::UniteSIBtnClick() {
  const char* question = UniteSI ? "Non prise en compte des coeff. d'unité" : "Prise en compte des coeff. d'unité";
  if (!DocumentLibre() || !Confirmation(question)) return false;
  UniteSI = !UniteSI;
  return true;
}

bool TvaleursCoeur::ChangeOnglet(Tonglet nouveau) {
  if (!PageCouranteOuRien()) return false;
  // Leaving the Expressions tab applies pending text. It is done before the tab is set because a
  // compile that finds a missing value selects the parameters tab; the assignment below then gives
  // the user the tab asked for.
  if (onglet == Tonglet::expressions && feuille.Recompiler && !feuille.CompilationEnCours) MajBtnClick(false);
  onglet = nouveau;
  if (onglet == Tonglet::parametres) grilles.TraceGridParam();
  if (onglet == Tonglet::tableau) tableau.TraceGridVariab();
  return true;
}

TvalidationParam TvaleursCoeur::ValideCelluleParam(int c, int r, const std::string& texte) {
  TvalidationParam v = grilles.ValideCelluleParam(c, r, texte);
  // The recompile comes before the notification, so the receivers see values computed with the new
  // constant. A negative codeMaj means there is nothing to announce.
  if (v.recompile) CompileExpressions();
  if (v.codeMaj >= 0) NotifieMaj(v.codeMaj);
  return v;
}

bool TvaleursCoeur::ValideUniteSimulation() {
  const bool ok = simulation.ValideUnite();
  // The angle mode follows the text of the unit field even when ValideUnite returned false, and
  // the degree sign is looked for first.
  if (simulation.UniteEdit.find("\u00B0") != std::string::npos) ChangeAngle(true);
  else if (simulation.UniteEdit.find("rad") != std::string::npos) ChangeAngle(false);
  return ok;
}

bool LigneCalculatrice(const std::string& texte, int ligne, std::string& panneau) {
  if (ligne < 0 || isCommentaire(texte) || texte.find('=') != std::string::npos) return false;
  const std::string valeur = AfficheValeurLigne(texte);
  if (valeur.empty()) return false;
  std::vector<std::string> lignes;
  // The panel is cut at each LF and the rest after the last one is added, so even an empty panel
  // gives one line. With "5" and "7" on two lines and ligne 3, the list grows to four and the
  // value lands on the fourth, below an empty third.
  std::size_t debut = 0;
  for (std::size_t fin; (fin = panneau.find('\n', debut)) != std::string::npos; debut = fin + 1)
    lignes.push_back(panneau.substr(debut, fin - debut));
  lignes.push_back(panneau.substr(debut));
  const auto n = static_cast<std::size_t>(ligne);
  if (lignes.size() <= n) lignes.resize(n + 1);
  lignes[n] = valeur;
  panneau.clear();
  for (std::size_t k = 0; k < lignes.size(); ++k) {
    if (k > 0) panneau += '\n';
    panneau += lignes[k];
  }
  return true;
}
