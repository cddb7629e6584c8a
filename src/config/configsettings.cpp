/*
 * Keeps the edited configuration in one in-memory image, v_, between reading and writing the
 * files. Two tables drive it: ClesConfig for the named keys and clesTables for the numbered
 * drawing keys. lit rebuilds the image from a file, applying defaults, ranges and special cases;
 * the setters change memory only; ecrit copies the image into another one, which ecritFichier has
 * loaded from the target file and then saves. The program list, configRepertoires and
 * repertoireUtilisateur sit beside v_ and also shape what ecrit writes.
 */
#include "config/configsettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "numeric/hooks.h"

namespace fs = std::filesystem;

const char* const texteModules[NbreModulesConfig] = {
    "Fenêtre transformée de Fourier", "Fenêtre graphe des paramètres", "Fenêtre statistique",
    "Modéles prédéfinis", "Fonctions avancées (lycée)", "Utilisation des bornes", "Animation",
    "Calcul automatique des unités", "Impression du tableau des variables", "Menu choix de l'imprimante",
    "Boutons d'impression", "Acquisition", "Graphe de Cornish-Bowden", "Vecteurs vitesse/accélération",
    "Niveau de gris", "Fenêtre d'aide de modélisation", "Liste des fichiers récents", "Méthode d'Euler"};

namespace {

using G = TgenreCle;
constexpr long long sansBorne = 0x7FFFFFFF;

// Built-in drawing tables: pages 0..16, curves 1..6, models -4..4.
constexpr std::array<long long, 17> couleurPageDefaut = {
    0x808080, 0xFF0000, 0x0000FF, 0x008080, 0x800000, 0x800080, 0x808000, 0x000000, 0x000080,
    0xFF00FF, 0xFF0000, 0x808080, 0xFFFF00, 0x808000, 0x008080, 0x800000, 0x008000};
// Red is the low byte, as the colour dialog's qcouleur unpacks it: 0xFF0000 is blue and 0x0000FF
// is red.
constexpr std::array<long long, 6> couleurCourbeDefaut = {0x000000, 0xFF0000, 0x0000FF,
                                                          0x800080, 0x008000, 0x800000};
// Indexed by model number plus 4: model -4 is entry 0, model 0 is entry 4 (0xFFFFFF) and model 4
// is entry 8.
constexpr std::array<long long, 9> couleurModeleDefaut = {0x808000, 0x000080, 0xFF00FF, 0x800000, 0xFFFFFF,
                                                          0xFF0000, 0x0000FF, 0x800080, 0x008000};

// A font size made even, then 10 unless 8..12.
long long taillePaire(long long v) {
  // 13 becomes 12 and is kept; 7 becomes 6, falls below 8 and gives 10.
  const long long p = (v / 2) * 2;
  return (p < 8 || p > 12) ? 10 : p;
}

}  // namespace

// Built once, at the first call, then shared, so the pointers cleDe returns into it stay valid.
// Row order matters to ecrit: the "Acquisition" row with the empty key erases that section and
// must come before the "Video" row, or the value written for Video would be lost.
const std::vector<TcleConfig>& ClesConfig() {
  static const std::vector<TcleConfig> t = [] {
  std::vector<TcleConfig> lignes = {
      {"Korvanel", "IncertRect", G::entier, 0, "", 0, 2},
      {"Graphe", "Clavier", G::booleen, 1, "", 0, 1},
      {"Sauvegarde", "Active", G::booleen, 0, "", 0, 1},
      {"Fenetre", "Disposition", G::entier, 0, "", 0, 4},
      {"Derivee", "Nombre", G::entier, 5, "", 3, 11},
      {"Point", "Taille", G::entier, 3, "", 1, 20},
      {"Graphe", "WidthEcran", G::entier, 1, "", 1, 5},
      {"Graphique", "OrdreLissage", G::entier, 3, "", 3, 7},
      {"Derivee", "Degre", G::entier, 2, "", 1, 3},
      {"Format", "Chiffres", G::entier, 4, "", 3, 7},
      {"Fonte", "Taille", G::entier, 10, "", 8, 12},
      {"Calcul", "ModelePourCent", G::booleen, 1, "", 0, 1},
      {"Korvanel", "UnitePar", G::booleen, 0, "", 0, 1},
      {"Graphe", "CoeffEllipse", G::entier, 0, "", 0, 2},
      {"Modele", "Manuel", G::booleen, 1, "", 0, 1},
      {"Graphe", "OptionsPermises", G::booleen, 1, "", 0, 1},
      {"Printer", "Mono", G::booleen, 0, "", 0, 1},
      {"Imprimante", "NB", G::booleen, 0, "", 0, 1},
      {"Korvanel", "DataTrie", G::booleen, 0, "", 0, 1},
      {"Calcul", "Degre", G::booleen, 1, "", 0, 1},
      {"Korvanel", "Levenberg", G::booleen, 0, "", 0, 1},
      {"Korvanel", "AjusteAutoLin", G::booleen, 1, "", 0, 1},
      {"Korvanel", "AjusteAutoGr", G::booleen, 0, "", 0, 1},
      {"Korvanel", "Chi2", G::booleen, 0, "", 0, 1},
      {"CoeffCorrel", "Affiche", G::booleen, 0, "", 0, 1},
      {"Graphe", "BandeConfiance", G::booleen, 0, "", 0, 1},
      {"Graphe", "BandePrediction", G::booleen, 0, "", 0, 1},
      {"Graphe", "Font", G::texte, 0, "Segoe UI", 0, 0},
      {"Graphe", "Ellipse", G::booleen, 0, "", 0, 1},
      {"Graphe", "Grille", G::booleen, 1, "", 0, 1},
      {"Graphe", "ZeroGradue", G::booleen, 0, "", 0, 1},
      {"Korvanel", "GraduationPi", G::booleen, 0, "", 0, 1},
      {"Graphe", "GraduationCm", G::booleen, 0, "", 0, 1},
      {"PenStyle", "Tangente", G::entier, 0, "", 0, 4},
      {"Color", "Tangente", G::couleur, 0, "", 0, 0},
      {"PenStyle", "Reticule", G::entier, 0, "", 0, 4},
      {"Color", "Reticule", G::couleur, 0, "", 0, 0},
      {"Color", "FondMarque", G::couleur, 65535, "", 0, 0},
      {"Acquisition", "", G::texte, 0, "", 0, 0},  // the programs "0".."9"
      {"Impression", "Copies", G::entier, 1, "", 1, 36},
      {"Impression", "Fonte", G::entier, 10, "", 8, 12},
      {"Impression", "Grid", G::booleen, 1, "", 0, 1},
      {"Impression", "PbMemoire", G::booleen, 0, "", 0, 1},
      {"Graphe", "XmaxBitmap", G::entier, 640, "", 640, 2048},
      {"Graphe", "YmaxBitmap", G::entier, 360, "", 480, 2048},
      {"Korvanel", "Permute", G::booleen, 0, "", 0, 1},
      {"Korvanel", "DataModif", G::booleen, 0, "", 0, 1},
      {"Korvanel", "SaveCfgAcq", G::booleen, 1, "", 0, 1},
      {"Korvanel", "Menus", G::entier, MenusTous, "", 0, 0xFFFFFFFFLL},
      {"Korvanel", "MathPlayer", G::booleen, 1, "", 0, 1},
      {"Korvanel", "Users", G::booleen, 1, "", 0, 1},
      {"Derivee", "Extrapole", G::booleen, 1, "", 0, 1},
      {"Graphe", "TracePoint", G::entier, 1, "", 0, 2},
      {"Repertoire", "Data", G::texte, 0, "", 0, 0},
      {"Repertoire", "Video", G::texte, 0, "", 0, 0},
      {"Repertoire", "Temp", G::texte, 0, "", 0, 0},
      {"Repertoire", "Groupe", G::texte, 0, "", 0, 0},
      {"Color", "Nom", G::couleur, 0, "", 0, 0},
      {"Color", "Incert", G::couleur, 0xFF0000, "", 0, 0},
      {"Color", "Boucle", G::couleur, 255, "", 0, 0},
      {"Color", "Exp.", G::couleur, 0, "", 0, 0},
      {"Fonte", "TexteGraphe", G::entier, 10, "", 2, 20},
      {"Graphe", "NbreTexte", G::entier, 32, "", 8, 128},
      {"Color", "Comm.", G::couleur, 255, "", 0, 0},
      {"Color", "Unite", G::couleur, 255, "", 0, 0},
      {"Color", "Resultat", G::couleur, 0xFF0000, "", 0, 0},
      {"Color", "Exp", G::couleur, 0, "", 0, 0},
      {"Color", "NonExp", G::couleur, 0x808080, "", 0, 0},
      {"Impression", "WidthAxe", G::entier, 1, "", 1, 5},
      {"Impression", "WidthGrad", G::entier, 1, "", 1, 5},
      {"Impression", "WidthCourbe", G::entier, 3, "", 1, 5},
      {"Acquisition", "Video", G::entier, 0, "", 0, 3},
      {"CoeffCorrel", "Nchiffres", G::entier, 5, "", 2, 7},
  };
  // The main program's table decides the kind and bounds the range.
  for (TcleConfig& c : lignes) {
    const TdescriptionCle* d = DescriptionReglage(c.section, c.cle);
    if (!d) continue;
    c.genre = d->genre;
    if (c.genre != G::entier) continue;
    // mini is settled first because it is the lower limit for maxi; this keeps mini <= maxi, as
    // the std::clamp on the default requires. A row of 1..20 with default 3, met by a main range
    // of 5..15, would become 5..15 with default 5.
    c.mini = std::clamp(c.mini, d->mini, d->maxi);
    c.maxi = std::clamp(c.maxi, c.mini, d->maxi);
    c.defaut = std::clamp(c.defaut, c.mini, c.maxi);
  }
  return lignes;
  }();
  return t;
}

namespace {

const TcleConfig* cleDe(const std::string& section, const std::string& cle) {
  auto egal = [](const std::string& a, const char* b) {
    const std::string_view v(b);
    return a.size() == v.size() &&
           std::equal(a.begin(), a.end(), v.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  };
  for (const TcleConfig& c : ClesConfig())
    if (egal(section, c.section) && egal(cle, c.cle)) return &c;
  return nullptr;
}

// The drawing tables' keys with their built-in values: curve by curve,
// models, page by page (the reading order).
struct TcleTable {
  std::string section, cle;
  long long defaut;
};
std::vector<TcleTable> clesTables() {
  std::vector<TcleTable> t;
  for (int i = 1; i <= 6; ++i) {
    t.push_back({"Color", "O" + std::to_string(i), couleurCourbeDefaut[static_cast<std::size_t>(i - 1)]});
    t.push_back({"PointStyle", "O" + std::to_string(i), i - 1});
  }
  for (int i = -4; i <= 4; ++i)
    t.push_back({"Color", "M" + std::to_string(i), couleurModeleDefaut[static_cast<std::size_t>(i + 4)]});
  for (int i = 0; i <= 16; ++i) {
    t.push_back({"Color", "C" + std::to_string(i), couleurPageDefaut[static_cast<std::size_t>(i)]});
    // Line styles cycle through 0..4 and markers through 0..6: page 7 gets style 2 and marker 0.
    t.push_back({"PenStyle", "C" + std::to_string(i), i % 5});
    t.push_back({"PointStyle", "C" + std::to_string(i), i % 7});
  }
  return t;
}

}  // namespace

// stat follows symbolic links, so a link to a program passes, while the regular-file test refuses
// folders, whose execute bit only means they can be entered. access then asks whether the real
// user of this process may run the file.
bool EstExecutable(const std::string& chemin) {
  struct stat st {};
  return !chemin.empty() && ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(chemin.c_str(), X_OK) == 0;
}

bool ProgrammePrincipalPresent(const std::string& dossierConfig) {
  if (!dossierConfig.empty() && EstExecutable((fs::path(dossierConfig) / "korvanel").string())) return true;
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view reste(path);
  while (!reste.empty()) {
    const std::size_t f = reste.find(':');
    const std::string dossier(reste.substr(0, f));
    if (!dossier.empty() && EstExecutable((fs::path(dossier) / "korvanel").string())) return true;
    // The last folder has no colon after it, so f is npos, and npos + 1 wraps to 0: without this
    // exit remove_prefix would take nothing off and the loop would never end.
    if (f == std::string_view::npos) break;
    reste.remove_prefix(f + 1);
  }
  return false;
}

// Reading an empty image fills v_ with the defaults, so the accessors work before a file has been
// read.
TconfigSettings::TconfigSettings() { lit(TiniMemoire()); }

// ---- Values ---------------------------------------------------------------------------

bool TconfigSettings::booleen(const std::string& section, const std::string& cle) const {
  const TcleConfig* c = cleDe(section, cle);
  return v_.ReadBool(section, cle, c ? c->defaut != 0 : false);
}

long long TconfigSettings::entier(const std::string& section, const std::string& cle) const {
  const TcleConfig* c = cleDe(section, cle);
  long long d = c ? c->defaut : 0;
  // Numbered keys such as C3 have no row in ClesConfig, so their default comes from the drawing
  // tables; a key found in neither falls back to 0. Colours are read through this method too.
  for (const TcleTable& t : clesTables())
    if (t.section == section && t.cle == cle) d = t.defaut;
  return v_.ReadInteger(section, cle, d);
}

std::string TconfigSettings::texte(const std::string& section, const std::string& cle) const {
  const TcleConfig* c = cleDe(section, cle);
  return v_.ReadString(section, cle, c ? c->defautTexte : "");
}

void TconfigSettings::setBooleen(const std::string& section, const std::string& cle, bool v) {
  v_.WriteBool(section, cle, v);
}

void TconfigSettings::setEntier(const std::string& section, const std::string& cle, long long v) {
  // Only integer rows are clamped. Colours and the numbered drawing keys pass through unchanged,
  // so their callers must check them first. With the table's range of 3..11, a 13 for
  // Derivee/Nombre is stored as 11.
  if (const TcleConfig* c = cleDe(section, cle); c && c->genre == G::entier) v = std::clamp(v, c->mini, c->maxi);
  v_.WriteInteger(section, cle, v);
}

void TconfigSettings::setTexte(const std::string& section, const std::string& cle, const std::string& v) {
  v_.WriteString(section, cle, v);
}

// ---- Modules ----------------------------------------------------------------------------

std::uint32_t TconfigSettings::MenuPermis() const {
  return static_cast<std::uint32_t>(entier("Korvanel", "Menus"));
}

void TconfigSettings::setModule(int bit, bool present) {
  // A bit outside 0..17 is ignored, which also keeps the shifts below within 32 bits.
  if (bit < 0 || bit >= NbreModulesConfig) return;
  std::uint32_t m = MenuPermis();
  // Only the one bit changes: removing bit 12 from 0x7FFFFFFF leaves 0x7FFFEFFF.
  m = present ? (m | (1u << bit)) : (m & ~(1u << bit));
  setEntier("Korvanel", "Menus", m);
}

void TconfigSettings::Tous() { setEntier("Korvanel", "Menus", MenusTous); }
void TconfigSettings::Aucun() { setEntier("Korvanel", "Menus", 0); }
// Bits 0, 11, 13 and 14 are taken out, giving 0x7FFF97FE. Like the other presets it replaces the
// whole mask, so earlier setModule choices are lost.
void TconfigSettings::Biochimie() {
  setEntier("Korvanel", "Menus", MenusTous & ~((1u << 0) | (1u << 11) | (1u << 13) | (1u << 14)));
}
void TconfigSettings::Physique() { setEntier("Korvanel", "Menus", MenusTous & ~(1u << 12)); }

// ---- Derivative points --------------------------------------------------------------------

void TconfigSettings::DeriveePlus() {
  const long long n = entier("Derivee", "Nombre");
  // An even count, which lit accepts from a file, is caught by the clamp in setEntier: with the
  // table's top of 11, a 10 asks for 12 and gets 11.
  if (n < 11) setEntier("Derivee", "Nombre", n + 2);
}

void TconfigSettings::DeriveeMoins() {
  const long long n = entier("Derivee", "Nombre");
  // A cubic has four coefficients, which three points cannot determine, hence the floor of 5 for
  // degree 3.
  const long long mini = entier("Derivee", "Degre") == 3 ? 5 : 3;
  if (n > mini) setEntier("Derivee", "Nombre", n - 2);
}

void TconfigSettings::setDegreDerivee(int degre) {
  setEntier("Derivee", "Degre", degre);
  const long long mini = degre == 3 ? 5 : 3;
  // One step is enough: counts start at 3, so for a cubic 3 becomes 5 and 4 becomes 6. Going back
  // to a lower degree leaves the count as it is.
  if (entier("Derivee", "Nombre") < mini) DeriveePlus();
}

// ---- Acquisition programs -------------------------------------------------------------------

bool TconfigSettings::AjouteAcquisition(const std::string& chemin) {
  if (!EstExecutable(chemin)) return false;
  // Both refusals come before the list is touched, so a rejected path does not cost a listed
  // program its place. Duplicates are found by exact text: two spellings of one path count as two
  // programs.
  if (std::find(acquisition.begin(), acquisition.end(), chemin) != acquisition.end()) return false;
  // The list is sorted, so the program dropped is the last in path order, not the oldest.
  if (static_cast<int>(acquisition.size()) >= MaxProgrammesAcquisition) acquisition.pop_back();
  // upper_bound needs a sorted list; acquisition is public, so code that changes it directly must
  // keep the order.
  acquisition.insert(std::upper_bound(acquisition.begin(), acquisition.end(), chemin), chemin);
  return true;
}

void TconfigSettings::EnleveAcquisition(int index) {
  if (index >= 0 && index < static_cast<int>(acquisition.size()))
    acquisition.erase(acquisition.begin() + index);
}

// ---- Reading ----------------------------------------------------------------------------------

void TconfigSettings::lit(const TiniMemoire& ini) {
  v_ = TiniMemoire();
  for (const TcleConfig& c : ClesConfig()) {
    if (std::string_view(c.section) == "Acquisition" && *c.cle == '\0') continue;
    if (std::string_view(c.section) == "Repertoire") continue;
    switch (c.genre) {
      case G::booleen: v_.WriteBool(c.section, c.cle, ini.ReadBool(c.section, c.cle, c.defaut != 0)); break;
      case G::entier:
        v_.WriteInteger(c.section, c.cle, std::clamp(ini.ReadInteger(c.section, c.cle, c.defaut), c.mini, c.maxi));
        break;
      case G::couleur:
        v_.WriteCouleur(c.section, c.cle, ini.ReadCouleur(c.section, c.cle, static_cast<std::uint32_t>(c.defaut)));
        break;
      case G::texte: v_.WriteString(c.section, c.cle, ini.ReadString(c.section, c.cle, c.defautTexte)); break;
    }
  }
  // Font sizes: even, else 10 outside 8..12.
  static constexpr const char* polices[2][2] = {{"Impression", "Fonte"}, {"Fonte", "Taille"}};
  // These read ini again, not the value clamped in the loop: with the table's range of 8..12 a
  // stored 7 would already have become 8 and been kept, whereas the raw 7 gives 10.
  for (const auto& k : polices) v_.WriteInteger(k[0], k[1], taillePaire(ini.ReadInteger(k[0], k[1], 10)));
  // Black and white from either key; the expression colour from "Exp" last.
  v_.WriteBool("Imprimante", "NB", ini.ReadBool("Imprimante", "NB", false) || ini.ReadBool("Printer", "Mono", false));
  v_.WriteCouleur("Color", "Exp", ini.ReadCouleur("Color", "Exp", ini.ReadCouleur("Color", "Exp.", 0)));
  // Replaces the value clamped in the loop with the raw low 32 bits: -1 gives 0xFFFFFFFF, where a
  // clamp to a minimum of 0 would give 0.
  v_.WriteInteger("Korvanel", "Menus", ini.ReadInteger("Korvanel", "Menus", MenusTous) & 0xFFFFFFFFLL);
  for (const TcleTable& t : clesTables()) v_.WriteInteger(t.section, t.cle, ini.ReadInteger(t.section, t.cle, t.defaut));
  // Folders: written back only when the section was there.
  configRepertoires = ini.SectionExiste("Repertoire");
  for (const char* c : {"Data", "Video", "Temp", "Groupe"}) v_.WriteString("Repertoire", c, ini.ReadString("Repertoire", c, ""));
  // Acquisition programs that exist.
  acquisition.clear();
  // Passing the entries through AjouteAcquisition sorts them and closes gaps: with /b at 0, a
  // vanished file at 1 and /a at 2, the list becomes /a, /b, and ecrit numbers them 0 and 1.
  for (int i = 0; i <= 9; ++i) {
    const std::string p = ini.ReadString("Acquisition", std::to_string(i), "");
    if (!p.empty()) AjouteAcquisition(p);
  }
}

bool TconfigSettings::litFichiers(const std::string& machine, const std::string& utilisateur) {
  std::error_code e;
  // The two files are not merged: the first that exists decides, even if it fails to load, and the
  // user file is then not looked at. With neither present the current values stay.
  for (const std::string& nom : {machine, utilisateur})
    if (!nom.empty() && fs::is_regular_file(nom, e)) {
      TiniMemoire ini;
      try {
        ini.Charge(nom);
      } catch (const std::exception&) {
        // An unreadable file reads as empty: the defaults apply.
      }
      lit(ini);
      return true;
    }
  return false;
}

// ---- Writing ----------------------------------------------------------------------------------

void TconfigSettings::ecrit(TiniMemoire& ini) const {
  for (const TcleConfig& c : ClesConfig()) {
    const std::string_view s(c.section);
    if (s == "Acquisition" && *c.cle == '\0') {
      // Without the erasure, going from five programs to three would leave the old entries 3 and 4
      // in the file.
      ini.EraseSection("Acquisition");
      for (std::size_t i = 0; i < acquisition.size(); ++i)
        ini.WriteString("Acquisition", std::to_string(i), acquisition[i]);
      continue;
    }
    if (s == "Repertoire") {
      if (!configRepertoires) {
        ini.EraseSection("Repertoire");
        continue;
      }
      std::string v = texte(c.section, c.cle);
      if (std::string_view(c.cle) == "Data" && v == repertoireUtilisateur) v.clear();
      ini.WriteString(c.section, c.cle, v);
      continue;
    }
    if (s == "Color" && std::string_view(c.cle) == "Exp.") {
      // Both spellings receive the colour held under "Exp", so the next lit finds the same colour
      // whichever it uses.
      ini.WriteCouleur(c.section, c.cle, static_cast<std::uint32_t>(entier("Color", "Exp")));
      continue;
    }
    if (s == "Printer" && std::string_view(c.cle) == "Mono") {
      // Mono must follow NB: lit turns black and white on when either key is true, so a Mono left
      // true in the file would switch NB back on at the next reading.
      ini.WriteBool(c.section, c.cle, booleen("Imprimante", "NB"));
      continue;
    }
    switch (c.genre) {
      // "Users" is written true whatever v_ holds.
      case G::booleen: ini.WriteBool(c.section, c.cle, std::string_view(c.cle) == "Users" || booleen(c.section, c.cle)); break;
      case G::entier: ini.WriteInteger(c.section, c.cle, entier(c.section, c.cle)); break;
      case G::couleur: ini.WriteCouleur(c.section, c.cle, static_cast<std::uint32_t>(entier(c.section, c.cle))); break;
      case G::texte: ini.WriteString(c.section, c.cle, texte(c.section, c.cle)); break;
    }
    if (s == "Acquisition" && std::string_view(c.cle) == "Video")
      ini.WriteBool("Calcul", "ModelePourCent", booleen("Calcul", "ModelePourCent"));
  }
  // Pages one by one (colour, line, marker), then curves and models.
  for (int i = 0; i <= 16; ++i) {
    const std::string k = "C" + std::to_string(i);
    ini.WriteCouleur("Color", k, static_cast<std::uint32_t>(entier("Color", k)));
    ini.WriteInteger("PenStyle", k, entier("PenStyle", k));
    ini.WriteInteger("PointStyle", k, entier("PointStyle", k));
  }
  for (int i = 1; i <= 6; ++i) {
    const std::string k = "O" + std::to_string(i);
    ini.WriteCouleur("Color", k, static_cast<std::uint32_t>(entier("Color", k)));
    ini.WriteInteger("PointStyle", k, entier("PointStyle", k));
  }
  // The colour dialog has no box for model 0, yet its colour is carried along, so a value read
  // from a file survives.
  for (int i = -4; i <= 4; ++i) {
    const std::string k = "M" + std::to_string(i);
    ini.WriteCouleur("Color", k, static_cast<std::uint32_t>(entier("Color", k)));
  }
}

bool TconfigSettings::ecritFichier(const std::string& nom) const {
  try {
    TiniMemoire ini;
    // Loading the target first keeps the keys this program does not edit. If loading throws,
    // nothing has been written yet, so the file is reported and not replaced.
    ini.Charge(nom);
    ecrit(ini);
    std::error_code e;
    const fs::path dossier = fs::path(nom).parent_path();
    // The error code is not looked at: success is judged by Ecrit alone.
    if (!dossier.empty()) fs::create_directories(dossier, e);
    if (ini.Ecrit(nom)) return true;
  } catch (const std::exception&) {
    // Unreadable or unwritable: told below, the file left as it was.
  }
  AfficheErreur(std::string(messageEcritureConfig) + nom + messageDroitsConfig);
  return false;
}

bool TconfigSettings::Configure(const std::string& machine, const std::string& utilisateur) const {
  // Both files are tried before the results are combined; calling them inside one && would skip
  // the user file after a failure on the machine file.
  const bool a = ecritFichier(machine);
  const bool b = utilisateur.empty() || ecritFichier(utilisateur);
  return a && b;
}

bool TconfigSettings::Libere(const std::string& machine) {
  std::error_code e;
  // An absent file counts as success, so a second call is harmless.
  if (!fs::exists(machine, e)) return true;
  if (fs::remove(machine, e) && !e) return true;
  AfficheErreur(std::string(messageEffacementConfig) + machine + messageDroitsConfig);
  return false;
}
