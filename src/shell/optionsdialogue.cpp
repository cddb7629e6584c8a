/*
 * Backs the options dialog: Charge copies the current settings into valeurs, the user edits them,
 * and AppliqueOK brings them into range, copies them back to the globals and saves them.
 * Derivative degree and point count, modules, ellipse and acquisition programs don't wait for
 * AppliqueOK: their methods change the settings directly. Along the way modifs notes what kind of
 * setting changed, and ActionsApresOptions turns those flags into the ordered list of updates the
 * windows need.
 */
#include "shell/optionsdialogue.h"

#include <algorithm>
#include <sys/stat.h>

#include "datawindow/tableauvaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/evaluateur.h"
#include "document/unitecalc.h"
#include "editing/lignes.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "modelling/etatmodele.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/filtres.h"
#include "numeric/formatregional.h"
#include "numeric/fmath.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"
#include "shell/reglages.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder.
bool dossierExiste(const std::string& d) {
  struct stat st {};
  return !d.empty() && ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fichierPresent(const std::string& f) {
  struct stat st {};
  return !f.empty() && ::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/opt/outils/capture.v2.exe" gives "capture.v2": only the last extension goes, and a leading dot
// doesn't count as one.
std::string nomSansDossierNiExtension(const std::string& chemin) {
  std::string b = chemin.substr(chemin.find_last_of('/') + 1);
  if (const std::size_t point = b.find_last_of('.'); point != std::string::npos && point > 0) b.erase(point);
  return b;
}

// i must lie in 0..31; the unsigned 1 keeps bit(31) well defined.
constexpr std::uint32_t bit(int i) { return 1u << i; }

}  // namespace

void ToptionsDialogue::Charge() {
  TvaleursOptions& v = valeurs;
  const TreglagesShell& r = reglages;
  v.OrdreFiltrage = OrdreFiltrage;
  v.ExtrapoleDerivee = ExtrapoleDerivee;
  v.indiceHorsBorneNul = indiceHorsBorneNul;
  v.AngleEnDegre = AngleEnDegre;
  v.UniteSI = UniteSI;
  // Sizes other than 10 and 14 load as 12, so the dialog always has one of its three values;
  // AppliqueOK applies the same rule.
  v.TailleMemo = TailleFonteMemo == 10 ? 10 : (TailleFonteMemo == 14 ? 14 : 12);
  v.AjusteAutoGr = AjustageAutoGr;
  v.AjusteAutoLin = AjustageAutoLin;
  v.AvecChi2 = AvecChi2;
  v.Levenberg = AjustementLevenberg;
  v.precision = precision;
  v.SeparateurDecimal = choixSeparateurDecimal;
  v.TailleTexteGraphe = TailleTexteGraphe;
  v.NbreTexte = NbreTexte;
  v.UseMathPlayer = r.UseMathPlayer;
  v.ClavierAvecGraphe = r.ClavierAvecGraphe;
  v.Groupe = RepertoireGroupe;
  v.Temp = RepertoireTemp;
  v.Data = RepertoireData;
  v.Video = RepertoireVideo;
  v.Son = RepertoireSon;
  v.Python = RepertoirePython;
  v.PythonDll = PythonDll;
  v.MaxCopies = r.MaxCopies;
  v.TailleFonteImpr = TailleFonteImpr == 12 ? 12 : 10;
  v.Permute = Permute;
  v.GrilleImpression = GrilleImpression;
  v.ImpressionMonochrome = r.ImpressionMonochrome;
  v.DataModif = r.DataModif;
  v.SaveCfgAcq = SaveCfgAcq;
  v.DataTrie = DataTrie;
  v.OrdreLissage = OrdreLissage;
  v.TaillePoint = TaillePoint;
  v.TracePoint = TracePoint;
  // The grid and the graduated zero are bits 0 and 7 of one option word; AppliqueOK packs them
  // back.
  v.Grille = (r.OptionGrapheDefaut & bit(0)) != 0;
  v.ZeroGradue = (r.OptionGrapheDefaut & bit(7)) != 0;
  v.GraduationPi = GraduationPi;
  v.Italique = Italique;
  v.FormatClipGraphe = r.FormatClipGraphe;
  v.UnitePar = UnitePar;
  v.TraceIncertitude = TraceIncertitude;
  v.IncertRect = IncertRect;
  v.DispositionFenetres = DispositionFenetres;
  // Cleared last, so that the flags describe only what changes after loading.
  modifs = {};
}

// Items 0..2 stand for degrees 1..3. The point count is raised to the new degree's minimum if it
// is below it, but not lowered when the degree goes down.
void ToptionsDialogue::ChoisitDegre(int item) {
  DegreDerivee = std::clamp(item, 0, 2) + 1;
  NbreDerivee = std::max(NbreDerivee, PointsMiniDerivee(DegreDerivee));
  modifs.Derivee = true;
}

// Inverse of ChoisitDegre; a stored degree outside 1..3 is shown as the nearest item.
int ToptionsDialogue::DegreItem() const { return std::clamp(DegreDerivee, 1, 3) - 1; }

// Steps of two, here and in NbreDeriveeBas, keep the parity of the point count. False means that
// the limit was reached and nothing changed.
bool ToptionsDialogue::NbreDeriveeHaut() {
  if (NbreDerivee >= 15) return false;
  NbreDerivee += 2;
  modifs.Derivee = true;
  return true;
}

bool ToptionsDialogue::NbreDeriveeBas() {
  if (NbreDerivee <= PointsMiniDerivee(std::clamp(DegreDerivee, 1, 3))) return false;
  NbreDerivee -= 2;
  modifs.Derivee = true;
  return true;
}

// A typed 40 becomes 15, and a value under the degree's minimum becomes that minimum. The flag is
// set only if the count really changes, which avoids a needless recalculation.
void ToptionsDialogue::NbreDeriveeTape(int n) {
  const int mini = PointsMiniDerivee(std::clamp(DegreDerivee, 1, 3));
  const int v = std::clamp(n, mini, 15);
  if (v != NbreDerivee) {
    NbreDerivee = v;
    modifs.Derivee = true;
  }
}

// The choice itself waits in valeurs for AppliqueOK. Choosing the current degree again checks the
// minimum point count and flags the derivatives as changed.
void ToptionsDialogue::ChoisitIndexHorsBorne(bool nul) {
  valeurs.indiceHorsBorneNul = nul;
  ChoisitDegre(DegreItem());
}

void ToptionsDialogue::CocheModule(int i, bool coche) {
  // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, hence the check
  // before bit(i).
  if (i < 0 || i > 31) return;
  if (coche)
    reglages.MenuPermis |= bit(i);
  else
    reglages.MenuPermis &= ~bit(i);
  modifs.Preferences = true;
}

bool ToptionsDialogue::ModuleCoche(int i) const { return i >= 0 && i <= 31 && (reglages.MenuPermis & bit(i)) != 0; }

void ToptionsDialogue::Tous() {
  reglages.MenuPermis = TousModules;
  modifs.Preferences = true;
}

void ToptionsDialogue::Aucun() {
  reglages.MenuPermis = 0;
  modifs.Preferences = true;
}

// Starts from all modules, so earlier individual choices are lost, then clears bits 0, 11, 13 and
// 14.
void ToptionsDialogue::Biochimie() {
  Tous();
  reglages.MenuPermis &= ~(bit(0) | bit(11) | bit(13) | bit(14));
}

void ToptionsDialogue::Physique() {
  Tous();
  reglages.MenuPermis &= ~bit(12);
}

// Item 1 gives 1.96. The setting and both globals receive the same coefficient and must stay
// equal; the clamp also keeps the table index in range.
void ToptionsDialogue::ChoisitEllipse(int item) {
  static constexpr double coefficients[3] = {1, 1.96, 2.58};
  reglages.choixEllipse = std::clamp(item, 0, 2);
  reglages.CoeffEllipse = coefficients[reglages.choixEllipse];
  CoeffEllipse = reglages.CoeffEllipse;
  CoeffEllipseTrace = reglages.CoeffEllipse;
  modifs.Graphe = true;
}

std::vector<std::string> ToptionsDialogue::NomsAcquisition() const {
  std::vector<std::string> n;
  for (const std::string& c : ListeAcquisition) n.push_back(nomSansDossierNiExtension(c));
  return n;
}

// Refuses a full list, a path that is not a regular file, and a path already listed. Paths are
// compared as plain text, so two spellings of one file count as two programs.
bool ToptionsDialogue::AjouteAcquisition(const std::string& chemin) {
  if (!AjoutAcquisitionPermis() || !fichierPresent(chemin)) return false;
  if (std::find(ListeAcquisition.begin(), ListeAcquisition.end(), chemin) != ListeAcquisition.end()) return false;
  // upper_bound needs a sorted list; inserting at the place it returns keeps it sorted.
  ListeAcquisition.insert(std::upper_bound(ListeAcquisition.begin(), ListeAcquisition.end(), chemin), chemin);
  return true;
}

bool ToptionsDialogue::EnleveAcquisition(int i) {
  if (i < 0 || i >= static_cast<int>(ListeAcquisition.size())) return false;
  ListeAcquisition.erase(ListeAcquisition.begin() + i);
  return true;
}

bool ToptionsDialogue::AjoutAcquisitionPermis() const {
  return static_cast<int>(ListeAcquisition.size()) < MaxProgrammesAcquisition;
}

bool ToptionsDialogue::RetraitAcquisitionPermis() const { return !ListeAcquisition.empty(); }

// Takes effect at once. valeurs.Temp is updated too, otherwise a later AppliqueOK would bring the
// former folder back. The temporary file names are set again after the folder has its final form.
bool ToptionsDialogue::FixeRepertoireTemp(const std::string& dossier) {
  if (!RepertoireModifiable(dossier)) return false;
  valeurs.Temp = dossier;
  RepertoireTemp = dossier;
  AjouteBackSlash(RepertoireTemp);
  FixeNomsFichiersTemporaires();
  return true;
}

std::string ToptionsDialogue::RepertoireTempDefaut() { return RepertoireTempSysteme; }
std::string ToptionsDialogue::RepertoireDataDefaut() { return RepertoireUtilisateur; }
std::string ToptionsDialogue::RepertoireVideoDefaut() { return RepertoireSpecial(TDossierSpecial::dsVideos); }
std::string ToptionsDialogue::RepertoireSonDefaut() { return RepertoireSpecial(TDossierSpecial::dsMusique); }
std::string ToptionsDialogue::RepertoireImagesDefaut() { return RepertoireSpecial(TDossierSpecial::dsImages); }

// The result tells only whether the options were saved: the settings are in force even when it is
// false.
bool ToptionsDialogue::AppliqueOK() {
  const TvaleursOptions& v = valeurs;
  TreglagesShell& r = reglages;
  // Kept to detect a change once UniteSI has been overwritten further down.
  const bool ancienUniteSI = UniteSI;
  r.modifConfig = true;
  UnitePar = v.UnitePar;
  DataTrie = v.DataTrie;
  DataTrieDoc = DataTrie;
  indiceHorsBorneNul = v.indiceHorsBorneNul;
  r.ClavierAvecGraphe = v.ClavierAvecGraphe;
  FixeDispositionFenetres(std::clamp(v.DispositionFenetres, 0, 4));
  TracePoint = static_cast<std::uint8_t>(std::clamp(v.TracePoint, 0, 2));
  // Replaces bits 0 and 7 and leaves the others alone: 0x85 with the grid off and the graduated
  // zero on becomes 0x84.
  r.OptionGrapheDefaut = (r.OptionGrapheDefaut & ~(bit(0) | bit(7))) | (v.Grille ? bit(0) : 0u) |
                         (v.ZeroGradue ? bit(7) : 0u);
  // Only the low eight bits go to the graph options in use.
  OptionGrapheDefaut = TsetOptionGraphe(r.OptionGrapheDefaut & 0xFFu);
  TaillePoint = std::clamp(v.TaillePoint, 1, 20);
  r.ImpressionMonochrome = ImpMono = v.ImpressionMonochrome;
  r.FormatClipGraphe = std::clamp(v.FormatClipGraphe, 0, 3);
  OrdreLissage = std::clamp(v.OrdreLissage, 3, 7);
  OrdreFiltrage = std::clamp(v.OrdreFiltrage, 1, 32);
  // The comparison must come before the assignment, which would make both sides equal.
  if (ExtrapoleDerivee != v.ExtrapoleDerivee) modifs.Derivee = true;
  ExtrapoleDerivee = v.ExtrapoleDerivee;
  AjustementLevenberg = v.Levenberg;
  AjustageAutoLin = v.AjusteAutoLin;
  AjustageAutoGr = v.AjusteAutoGr;
  r.MaxCopies = std::clamp(v.MaxCopies, 1, 36);
  GraduationPi = v.GraduationPi;
  r.DataModif = DataModif = v.DataModif;
  SaveCfgAcq = v.SaveCfgAcq;
  GrilleImpression = v.GrilleImpression;
  TailleFonteMemo = v.TailleMemo == 10 || v.TailleMemo == 14 ? v.TailleMemo : 12;
  TailleTexteGraphe = std::clamp(v.TailleTexteGraphe, 1, 8);
  r.NbreTexte = NbreTexte = std::clamp(v.NbreTexte, 8, 128);
  TailleFonteImpr = v.TailleFonteImpr == 12 ? 12 : 10;
  fixePrecision(std::clamp(v.precision, precisionMin, precisionMax));
  // Compares the separator in force before and after, not the user's choice: a different choice
  // may give the same character, and then nothing needs refreshing.
  const char ancienSeparateur = separateurDecimal;
  FixeSeparateurDecimal(v.SeparateurDecimal);
  if (separateurDecimal != ancienSeparateur) modifs.Separateur = true;
  Permute = v.Permute;
  Italique = v.Italique;
  AngleEnDegre = v.AngleEnDegre;
  UniteSI = v.UniteSI;
  r.UseMathPlayer = v.UseMathPlayer;
  FixeAvecChi2(v.AvecChi2);
  // Chi2 forces the display of uncertainties, even when its own box is not ticked.
  FixeTraceIncertitude(v.TraceIncertitude || v.AvecChi2);
  IncertRect = std::clamp(v.IncertRect, 0, 2);
  // Folders (the pictures' folder is set by its buttons only).
  if (dossierExiste(v.Temp) && RepertoireModifiable(v.Temp)) RepertoireTemp = v.Temp;
  // Covers the case where the new folder was refused and the one in use has disappeared.
  if (!dossierExiste(RepertoireTemp)) RepertoireTemp = RepertoireTempSysteme;
  AjouteBackSlash(RepertoireTemp);
  RepertoireData = v.Data;
  RepertoireSon = v.Son;
  RepertoireVideo = v.Video;
  RepertoirePython = v.Python;
  PythonDll = v.PythonDll;
  RepertoireGroupe = v.Groupe;
  // "/classe/" becomes "/classe"; the size test keeps a lone "/" from turning into an empty name,
  // which would hide the group commands.
  if (!RepertoireGroupe.empty() && RepertoireGroupe.size() > 1 &&
      (RepertoireGroupe.back() == '/' || RepertoireGroupe.back() == '\\'))
    RepertoireGroupe.pop_back();
  if (ancienUniteSI != UniteSI) ReinitUniteParam();
  FixeNomsFichiersTemporaires();
  bool ecrit = false;
  // An exception during the save is reported as a plain failure, so it doesn't escape into the
  // dialog.
  try {
    ecrit = sauveOptions();
  } catch (...) {
    ecrit = false;
  }
  return ecrit;
}

// The order of the tests is the order of the actions. Without a data window only the menu update
// can be returned, since the remaining actions are added after that check.
std::vector<TactionOptions> ActionsApresOptions(const TmodifsOptions& m, bool fenetreDonnees) {
  std::vector<TactionOptions> a;
  if (m.Preferences) a.push_back(TactionOptions::majMenuMru);
  if (!fenetreDonnees) return a;
  a.push_back(TactionOptions::precisionGrandeurs);
  if (m.Separateur) a.push_back(TactionOptions::majSeparateur);
  // A unit change takes precedence over the derivative recalculation, so only one of the two is
  // requested. Derivee alone gives precisionGrandeurs, recalculDerivees, then majDeriveeGraphe;
  // with UniteSI as well, recalculUnites takes the middle place and majDeriveeGraphe stays.
  if (m.UniteSI)
    a.push_back(TactionOptions::recalculUnites);
  else if (m.Derivee)
    a.push_back(TactionOptions::recalculDerivees);
  if (m.Police) a.push_back(TactionOptions::majPolice);
  if (m.Graphe) a.push_back(TactionOptions::majGraphe);
  if (m.Derivee) a.push_back(TactionOptions::majDeriveeGraphe);
  if (m.Preferences) a.push_back(TactionOptions::majPreferences);
  return a;
}
