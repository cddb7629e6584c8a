/*
 * Loads and saves the program's settings through one table, in which each row ties a section and
 * key to a reader, a writer and flags naming the passes that use it. A reading runs the rows its
 * pass selects, corrects values that depend on each other, then copies `reglages` to the globals
 * of the graph and modelling code; a saving first copies those globals back, so that changes made
 * there reach the file. The user's file has to be read before the machine-wide one, because many
 * rows keep the value in force when the second file lacks their key. The same code also reserves
 * an auto-save name for each running process, by a lock file in the temporary folder, and finds
 * the auto-saves left by processes that did not close.
 */
#include "shell/reglages.h"
#include "docfiles/etatfichier.h"
#include "modelling/etatmodele.h"
#include "shell/tablereglages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "editing/fichierlie.h"
#include "graph/curseurs.h"
#include "graph/dialoguesannotation.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "document/evaluateur.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/fft.h"
#include "numeric/filtres.h"
#include "numeric/fmath.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/systeme.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"

// The rows of tableCles keep addresses of its fields, so this object is assigned to but has to
// stay the same object for the whole run.
TreglagesShell reglages;

namespace {

// Links are followed, since stat is used: a link to a folder counts as a folder. A FIFO or a
// device is neither kind and gives false, as does a name that cannot be examined.
bool existe(const std::string& nom, bool dossier) {
  struct stat st {};
  if (nom.empty() || ::stat(nom.c_str(), &st) != 0) return false;
  return dossier ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// A value here is what a missing key gives; an empty optional makes the readers below pass the
// variable's current value as the default instead.
template <class T>
using Defaut = std::optional<T>;
constexpr std::nullopt_t garde = std::nullopt;  // "=": the value in force stays

// One key of a settings file.
struct Tcle {
  const char* section;
  const char* cle;
  // Mask tested by each pass: lectureU for the user's options, lectureG for the machine-wide file,
  // lectureA at startup, ecritureS on OK, ecritureC at closing. A row with 0 is taken by none of
  // these, but ImageReglages and RemetReglages go through the rows without looking at the mask.
  unsigned drapeaux;
  // `general` is true only while the machine-wide file is read; it picks between the two defaults
  // of a row.
  std::function<void(const TiniMemoire&, bool general)> lit;
  std::function<void(TiniMemoire&)> ecrit;
  // What the key holds and the values read unchanged (integers).
  TgenreCle genre = TgenreCle::entier;
  // For a row passed through decrite these limits only describe the key to TableReglages; its
  // reader applies its own.
  long long mini = 0, maxi = 0;
  bool table = false;  // a table of keys <cle>0, <cle>1...
};

// A row whose reading has a rule of its own: its kind and range.
Tcle decrite(Tcle c, TgenreCle genre, long long mini = 0, long long maxi = 0) {
  // Changing a range here changes what TableReglages reports and nothing in the reading.
  // TailleMemo, for instance, is described as 10 to 14 while its reader accepts 10, 12 and 14
  // alone.
  c.genre = genre;
  c.mini = mini;
  c.maxi = maxi;
  return c;
}

// dU and dG are the defaults for the user's and the machine-wide file. With false and `garde`, as
// for Levenberg, a key missing from the user's file gives false, then a key missing from the
// machine-wide file leaves what the user's file gave. The closures keep s, c and v as plain
// pointers, so these must live as long as the table.
Tcle booleen(const char* s, const char* c, bool* v, Defaut<bool> dU, Defaut<bool> dG, unsigned d) {
  return {s, c, d,
          [=](const TiniMemoire& ini, bool g) {
            const Defaut<bool> def = g ? dG : dU;
            *v = ini.ReadBool(s, c, def.value_or(*v));
          },
          [=](TiniMemoire& ini) { ini.WriteBool(s, c, *v); },
          TgenreCle::booleen, 0, 1};
}

// A template so that ints, enumerations and smaller types share one builder. The value travels as
// long long and the limits are handed over before the cast to I, so the narrowing only sees the
// bounded reading.
template <class I>
Tcle entier(const char* s, const char* c, I* v, Defaut<long long> dU, Defaut<long long> dG,
            long long mini, long long maxi, unsigned d) {
  return {s, c, d,
          [=](const TiniMemoire& ini, bool g) {
            const Defaut<long long> def = g ? dG : dU;
            *v = static_cast<I>(ini.ReadIntegerBorne(s, c, def.value_or(static_cast<long long>(*v)),
                                                     mini, maxi));
          },
          [=](TiniMemoire& ini) { ini.WriteInteger(s, c, static_cast<long long>(*v)); },
          TgenreCle::entier, mini, maxi};
}

// The full 32 bits are accepted, not just three colour bytes: the default of FondReticule uses the
// high byte.
Tcle couleur(const char* s, const char* c, std::uint32_t* v, Defaut<std::uint32_t> dU,
             Defaut<std::uint32_t> dG, unsigned d) {
  return {s, c, d,
          [=](const TiniMemoire& ini, bool g) {
            const Defaut<std::uint32_t> def = g ? dG : dU;
            *v = ini.ReadCouleur(s, c, def.value_or(*v));
          },
          [=](TiniMemoire& ini) { ini.WriteCouleur(s, c, *v); },
          TgenreCle::couleur, 0, 0xFFFFFFFFLL};
}

// A folder: taken only when the value is not empty.
Tcle dossier(const char* c, std::string* v, unsigned d) {
  // `general` is not used: neither file has a default folder, so a folder named in both ends as
  // the one read last.
  return {"Repertoire", c, d,
          [=](const TiniMemoire& ini, bool) {
            const std::string t = ini.ReadString("Repertoire", c, "");
            if (!t.empty()) *v = t;
          },
          [=](TiniMemoire& ini) { ini.WriteString("Repertoire", c, *v); },
          TgenreCle::texte};
}

// Rows with this mask are read by LitConfigUtilisateur and then again by LitConfigGenerale.
constexpr unsigned UG = lectureU | lectureG;

// A table of colours or styles under the keys <prefixe><premier> ..
// <prefixe><dernier> (C0..C13, O1..O6, M1..M4): a missing or bad key keeps
// the entry; keys beyond the table are ignored. lit/ecrit convert one entry.
template <class Lit, class Ecrit>
Tcle cleTable(const char* s, const char* prefixe, int premier, int dernier, unsigned d, Lit lit, Ecrit ecrit) {
  // Prefix "C" and entry 3 give the key C3. The prefix is captured as a pointer, so it has to be a
  // literal or something that lives as long as the table.
  auto cle = [prefixe](int i) { return prefixe + std::to_string(i); };
  return {s, prefixe, d,
          [=](const TiniMemoire& ini, bool) {
            // Both ends are included, and each key is tested on its own, so a file may give C2 and
            // C7 alone and leave the other entries as they are.
            for (int i = premier; i <= dernier; ++i)
              if (ini.ValueExists(s, cle(i))) lit(ini, cle(i), i);
          },
          [=](TiniMemoire& ini) {
            for (int i = premier; i <= dernier; ++i) ecrit(ini, cle(i), i);
          },
          TgenreCle::entier, 0, 0, true};
}

// `decalage` is added to the key number to get the array index: with 4, the keys M1 to M4 are the
// entries 5 to 8. premier + decalage must not be negative and dernier + decalage must stay below
// N, since the index is not checked.
template <class E, std::size_t N>
Tcle tableCouleurs(const char* s, const char* prefixe, std::array<E, N>* v, int decalage, int premier,
                   int dernier, unsigned d) {
  auto entree = [v, decalage](int i) -> E& { return (*v)[static_cast<std::size_t>(i + decalage)]; };
  return cleTable(
      s, prefixe, premier, dernier, d,
      [=](const TiniMemoire& ini, const std::string& c, int i) {
        entree(i) = static_cast<E>(ini.ReadCouleur(s, c, static_cast<std::uint32_t>(entree(i))));
      },
      [=](TiniMemoire& ini, const std::string& c, int i) {
        ini.WriteCouleur(s, c, static_cast<std::uint32_t>(entree(i)));
      });
}

// Pen styles (0..4) and markers (Tmotif values) of the page and curve tables.
template <class E, std::size_t N>
Tcle tableStyles(const char* s, const char* prefixe, std::array<E, N>* v, int decalage, int premier,
                 int dernier, int maxi, unsigned d) {
  // Returns a reference into the global array, so the same small function serves to read the
  // default, to store the result and to write the entry.
  auto entree = [v, decalage](int i) -> E& { return (*v)[static_cast<std::size_t>(i + decalage)]; };
  return cleTable(
      s, prefixe, premier, dernier, d,
      [=](const TiniMemoire& ini, const std::string& c, int i) {
        // The number is bounded by `maxi` before it becomes an enumeration value: 4 for the pens,
        // the last marker for the points.
        entree(i) = static_cast<E>(
            ini.ReadIntegerBorne(s, c, static_cast<long long>(entree(i)), 0, static_cast<long long>(maxi)));
      },
      [=](TiniMemoire& ini, const std::string& c, int i) {
        ini.WriteInteger(s, c, static_cast<long long>(entree(i)));
      });
}
// For keys without a natural maximum: the largest value that still fits a 32-bit int after the
// cast made by `entier`.
constexpr long long sansBorne = 0x7FFFFFFF;

// Bit b of OptionGrapheDefaut as a Boolean key.
Tcle bitGraphe(const char* c, int b, Defaut<bool> dU, Defaut<bool> dG, bool seulementPose,
               unsigned d) {
  // These rows work on single bits of one mask in `reglages`, so each must leave the other bits
  // untouched; the key holds a plain Boolean.
  return {"Graphe", c, d,
          [=](const TiniMemoire& ini, bool g) {
            const bool actuel = (reglages.OptionGrapheDefaut >> b) & 1u;
            const Defaut<bool> def = g ? dG : dU;
            const bool v = ini.ReadBool("Graphe", c, def.value_or(actuel));
            // Setting and clearing touch bit b alone: with b = 0, a false reading turns 10001001
            // into 10001000. With seulementPose a false reading changes nothing, so the ZeroGradue
            // key can switch its bit on but not off.
            if (v)
              reglages.OptionGrapheDefaut |= (1u << b);
            else if (!seulementPose)
              reglages.OptionGrapheDefaut &= ~(1u << b);
          },
          [=](TiniMemoire& ini) { ini.WriteBool("Graphe", c, (reglages.OptionGrapheDefaut >> b) & 1u); },
          TgenreCle::booleen, 0, 1};
}

// Rows are read and written in the order they are pushed, which decides the result when two rows
// of one pass use the same variable or when a reader looks at what an earlier row set.
const std::vector<Tcle>& tableCles() {
  // Built on the first call and then shared, so the closures and the addresses they hold are made
  // once.
  static const std::vector<Tcle> table = [] {
    TreglagesShell& r = reglages;
    std::vector<Tcle> t;
    // [Korvanel]
    t.push_back(booleen("Korvanel", "Levenberg", &r.AjustementLevenberg, false, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "Chi2", &r.AvecChi2, false, garde, UG | ecritureS));
    // This row and the next two are read from the user's file only: the same keys in a
    // machine-wide file have no effect.
    t.push_back(booleen("Korvanel", "AjusteAutoLin", &r.AjusteAutoLin, true, garde, lectureU | ecritureS));
    t.push_back(booleen("Korvanel", "AjusteAutoGr", &r.AjusteAutoGr, false, garde, lectureU | ecritureS));
    t.push_back(booleen("Korvanel", "Permute", &Permute, false, garde, lectureU | ecritureS));
    t.push_back(booleen("Korvanel", "DataTrie", &DataTrie, false, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "UnitePar", &UnitePar, garde, garde, UG | ecritureS));
    t.push_back(entier("Korvanel", "IncertRect", &r.IncertRect, garde, garde, 0, 2, UG | ecritureS));
    t.push_back(booleen("Korvanel", "GraduationPi", &GraduationPi, true, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "Italique", &Italique, false, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "MathPlayer", &r.UseMathPlayer, true, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "DataModif", &r.DataModif, false, garde, UG | ecritureS));
    t.push_back(booleen("Korvanel", "SaveCfgAcq", &SaveCfgAcq, true, garde, UG | ecritureS));
    t.push_back(entier("Korvanel", "LargeurColText", &LargeurColText, garde, garde, 1, sansBorne, UG | ecritureS));
    // [Graphe]
    t.push_back(entier("Graphe", "Clip", &r.FormatClipGraphe, 0, 0, 0, 3, UG | ecritureS));
    // The two files differ here: a key missing from the user's file keeps the value in force, one
    // missing from an existing machine-wide file gives true.
    t.push_back(booleen("Graphe", "Clavier", &r.ClavierAvecGraphe, garde, true, UG | ecritureS));
    t.push_back(bitGraphe("Grille", 0, true, true, false, UG | ecritureS | ecritureC));
    t.push_back(bitGraphe("ZeroIdem", 3, true, true, false, UG | ecritureS | ecritureC));
    t.push_back(bitGraphe("ZeroGradue", 7, garde, false, true, UG | ecritureS | ecritureC));
    // The key holds the position 0, 1 or 2 and not the coefficient; reglesApresLecture turns it
    // into 1, 1.96 or 2.58. Whoever changes the ellipse size has to set choixEllipse for the
    // choice to be saved.
    t.push_back(entier("Graphe", "CoeffEllipse", &r.choixEllipse, 0, 0, 0, 2, UG | ecritureS));
    t.push_back(booleen("Graphe", "Ellipse", &TraceIncertitude, false, garde, UG | ecritureS));
    t.push_back(entier("Graphe", "ReperePage", &r.ReperePage, 2, 2, 0, 2, UG | ecritureS));
    t.push_back(entier("Graphe", "NbreTexte", &r.NbreTexte, garde, garde, 0, sansBorne, UG | ecritureS));
    t.push_back(entier("Graphe", "TracePoint", &TracePoint, 1, garde, 0, 2, UG | ecritureS | ecritureC));
    // No reading pass takes this key, and reglesApresLecture sets the value to 1; it is written on
    // OK all the same.
    t.push_back(entier("Graphe", "WidthEcran", &r.WidthEcran, garde, garde, 1, sansBorne, ecritureS));
    t.push_back(entier("Graphe", "WidthGrid", &r.largeurGrille, 1, garde, 1, sansBorne, UG | ecritureS));
    t.push_back(entier("Graphe", "TailleTick", &r.TailleTick, 1, garde, 1, sansBorne, UG | ecritureS));
    t.push_back(booleen("Graphe", "VisuAjuste", &r.VisuAjuste, false, garde, UG | ecritureS));
    t.push_back(booleen("Graphe", "BandeConfiance", &r.BandeConfiance, false, false, UG | ecritureS | ecritureC));
    t.push_back(booleen("Graphe", "BandePrediction", &r.BandePrediction, false, false, UG | ecritureS | ecritureC));
    t.push_back(booleen("Graphe", "Pvaleur", &r.AffichePvaleur, false, garde, UG | ecritureS | ecritureC));
    t.push_back(entier("Graphe", "AffIncertParam", &r.AffIncertParam, 0, 0, 0, 2, UG | ecritureS | ecritureC));
    // From here on, rows marked lectureA with ecritureC carry the state of a session: they are
    // read at startup and written at closing, and OK leaves them alone.
    t.push_back(entier("Graphe", "ChiffreSignif", &r.choixChiffresSignif, garde, garde, 0, 2, lectureA | ecritureC));
    t.push_back(entier("Graphe", "Tangente", &LigneRappelDefaut, 0, garde, 0, lrPente, lectureA | ecritureC));
    t.push_back(entier("Graphe", "motifIdent", &r.motifIdent, garde, garde, 0, mLigneEuler, lectureA | ecritureC));
    t.push_back(entier("Graphe", "hauteurIdent", &r.hauteurIdent, garde, garde, 1, sansBorne, lectureA | ecritureC));
    t.push_back(booleen("Graphe", "cadreIdent", &r.cadreIdent, garde, garde, lectureA | ecritureC));
    t.push_back(booleen("Graphe", "opaqueIdent", &r.opaqueIdent, garde, garde, lectureA | ecritureC));
    t.push_back(booleen("Graphe", "Reticule", &AvecReticule, true, garde, lectureA | ecritureC));
    t.push_back(decrite({"Graphe", "ZoneVirage", lectureA | ecritureC,
                 [](const TiniMemoire& ini, bool) {
                   // Only the low byte counts, which also keeps the value fit for the 8-bit
                   // global: 258 gives 2 and -1 gives 255. A result of 0, as 256 leaves, becomes
                   // 2, while a missing key gives 1.
                   const int v = static_cast<int>(ini.ReadInteger("Graphe", "ZoneVirage", 1) & 0xFF);
                   reglages.ZoneVirage = v == 0 ? 2 : v;
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("Graphe", "ZoneVirage", reglages.ZoneVirage); }}, TgenreCle::entier, 0, 255));
    t.push_back(booleen("Graphe", "OptionsXY", &OptionsXY, garde, garde, lectureA | ecritureC));
    // [Graphe] Fonte then [Fonte] Name from the user file, the other order
    // from the machine-wide file: the key read second wins.
    auto police = [](const TiniMemoire& ini, bool g) {
      const char* ordre[2][2] = {{"Graphe", "Fonte"}, {"Fonte", "Name"}};
      for (int k = 0; k < 2; ++k) {
        const int i = g ? 1 - k : k;
        if (ini.ValueExists(ordre[i][0], ordre[i][1])) NomFonte = ini.ReadString(ordre[i][0], ordre[i][1], "");
      }
    };
    t.push_back(decrite({"Graphe", "Fonte", UG | ecritureS, police,
                 [](TiniMemoire& ini) {
                   // Both keys receive the name because the reader looks at both and the second
                   // one wins; writing only one could let an old name under the other come back.
                   ini.WriteString("Graphe", "Fonte", NomFonte);
                   ini.WriteString("Fonte", "Name", NomFonte);
                 }}, TgenreCle::texte));
    // [Color], [PenStyle]
    t.push_back(couleur("Color", "Tangente", &r.couleurTangente, 0u, garde, UG | ecritureS));
    t.push_back(couleur("Color", "Réticule", &r.couleurReticule, garde, garde, UG | ecritureS));
    // Uses the same variable as the FondReticule row below but in other passes: this key is read
    // at startup and written at closing, the other is read with the options and written on OK.
    t.push_back(couleur("Color", "FondMarque", &r.couleurFondReticule, 0xFFFFu, garde, lectureA | ecritureC));
    t.push_back(couleur("Color", "FondReticule", &r.couleurFondReticule, 0xFF000018u, garde, UG | ecritureS));
    t.push_back(couleur("Color", "Ident", &r.couleurIdent, garde, garde, lectureA | ecritureC));
    t.push_back(couleur("Color", "Vitesse", &r.couleurVecteur[0], 255u, garde, lectureA | ecritureC));
    t.push_back(couleur("Color", "Acceleration", &r.couleurVecteur[1], 16711680u, garde, lectureA | ecritureC));
    t.push_back(booleen("Color", "VitesseImposee", &r.VitesseImposee, true, garde, lectureA | ecritureC));
    t.push_back(couleur("Color", "LIGNE", &r.couleurLigne, garde, garde, lectureA | ecritureC));
    // The page, curve and model tables are read from both files (the user's
    // holds what the options saved; the machine-wide one, read last, wins).
    constexpr int derniereEntree = NbreStylesPage - 1;
    // mLigneEuler serves as the highest marker number a file may give.
    constexpr int motifMaxi = static_cast<int>(mLigneEuler);
    t.push_back(tableCouleurs("Color", "C", &couleurPage, 0, 0, derniereEntree, UG | ecritureS));
    // The curve keys start at 1, so entry 0 of the array has no key and stays as the program set
    // it.
    t.push_back(tableCouleurs("Color", "O", &couleurCourbe, 0, 1, MaxOrdonnees, UG | ecritureS));
    // The shift of 4 sends M1 to M4 to the entries 5 to 8 of the table.
    t.push_back(tableCouleurs("Color", "M", &couleurModeleTable, 4, 1, 4, UG | ecritureS));
    t.push_back(cleTable("Color", "S", 1, 4, UG | ecritureS,
                      [](const TiniMemoire& ini, const std::string& c, int i) {
                        // These keys use negative model numbers: S1 is couleurModele(-1) and S4 is
                        // couleurModele(-4). The call yields a reference, which is why it can be
                        // assigned.
                        couleurModele(-i) = ini.ReadCouleur("Color", c, couleurModele(-i));
                      },
                      [](TiniMemoire& ini, const std::string& c, int i) {
                        ini.WriteCouleur("Color", c, couleurModele(-i));
                      }));
    t.push_back(tableStyles("PenStyle", "C", &stylePage, 0, 0, derniereEntree, 4, UG | ecritureS));
    t.push_back(tableStyles("PointStyle", "C", &motifPage, 0, 0, derniereEntree, motifMaxi, UG | ecritureS));
    t.push_back(tableStyles("PointStyle", "O", &motifCourbe, 0, 1, MaxOrdonnees, motifMaxi, UG | ecritureS));
    t.push_back(entier("PenStyle", "Tangente", &r.styleTangente, 2, garde, 0, 4, UG | ecritureS));
    t.push_back(entier("PenStyle", "Réticule", &r.styleReticule, garde, garde, 0, 4, UG | ecritureS));
    // [Calcul], [Derivee], [Format], [Fonte], [Point]
    t.push_back(booleen("Calcul", "NonDefNulle", &indiceHorsBorneNul, garde, garde, lectureU | ecritureS));
    t.push_back(entier("Calcul", "OrdreFiltrage", &OrdreFiltrage, garde, garde, 1, sansBorne, UG | ecritureS));
    t.push_back(booleen("Calcul", "UniteSI", &UniteSI, garde, garde, UG | ecritureS));
    t.push_back(booleen("Calcul", "Cosinus", &r.ModeleCosinus, garde, garde, UG | ecritureS));
    t.push_back(booleen("Calcul", "Degre", &AngleEnDegre, true, garde, UG | ecritureS));
    t.push_back(booleen("Calcul", "Decibel", &r.ModeleDecibel, false, garde, UG | ecritureS));
    t.push_back(booleen("Calcul", "Qualite", &r.ModeleQualite, true, garde, UG | ecritureS));
    t.push_back(booleen("Calcul", "ModelePourCent", &r.ModelePourCent, garde, false, UG | ecritureS));
    t.push_back(entier("Calcul", "NMC", &r.NbreMonteCarlo, garde, garde, 1, sansBorne, UG | ecritureS));
    // The fixed minimum of 3 is only a first limit. The true one depends on the degree, which the
    // next row reads, so reglesApresLecture raises the number once both are known.
    t.push_back(entier("Derivee", "Nombre", &NbreDerivee, garde, garde, 3, sansBorne, UG | ecritureS));
    t.push_back(entier("Derivee", "Degre", &DegreDerivee, garde, garde, 1, 3, UG | ecritureS));
    t.push_back(booleen("Derivee", "Extrapole", &ExtrapoleDerivee, true, true, UG | ecritureS));
    t.push_back(entier("Format", "Chiffres", &precision, 4, garde, precisionMin, precisionMax, UG | ecritureS));
    // The decimal separator chosen in the options (0 the system's, 1 the
    // point, 2 the comma): applied as soon as it is read.
    t.push_back(decrite({"Format", "SeparateurDecimal", UG | ecritureS,
                 [](const TiniMemoire& ini, bool g) {
                   // A key missing from the user's file goes back to the system's separator, while
                   // one missing from the machine-wide file passes the present choice again.
                   FixeSeparateurDecimal(static_cast<int>(ini.ReadIntegerBorne(
                       "Format", "SeparateurDecimal", g ? choixSeparateurDecimal : separateurSysteme,
                       separateurSysteme, separateurVirgule)));
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("Format", "SeparateurDecimal", choixSeparateurDecimal); }},
                 TgenreCle::entier, separateurSysteme, separateurVirgule));
    t.push_back(decrite({"Fonte", "TailleMemo", UG | ecritureS,
                 [](const TiniMemoire& ini, bool g) {
                   const long long v = ini.ReadInteger("Fonte", "TailleMemo", g ? TailleFonteMemo : 12);
                   // Other sizes are refused, not rounded: 11 in the user's file gives 12, while
                   // 11 in the machine-wide file leaves the size already in force.
                   if (v == 10 || v == 12 || v == 14) TailleFonteMemo = static_cast<int>(v);
                   else if (!g) TailleFonteMemo = 12;
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("Fonte", "TailleMemo", TailleFonteMemo); }}, TgenreCle::entier, 10, 14));
    t.push_back(decrite({"Fonte", "TexteGraphe", UG | ecritureS,
                 [](const TiniMemoire& ini, bool g) {
                   const long long v = ini.ReadInteger("Fonte", "TexteGraphe", g ? reglages.TailleTexteGraphe : 3);
                   // The machine-wide file is held to 1..8, the user's only to 1..100. So 9 gives
                   // 3 from the first and 9 from the second, 150 in the user's file gives 100, and
                   // 0 gives 3 from both.
                   reglages.TailleTexteGraphe = (g && v > 8) || v < 1 ? 3 : static_cast<int>(std::min(v, 100LL));
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("Fonte", "TexteGraphe", reglages.TailleTexteGraphe); }}, TgenreCle::entier, 1, 8));
    t.push_back(entier("Point", "Taille", &TaillePoint, 3, 3, 1, 100, UG | ecritureS));
    // [FFT], [CoeffCorrel], [Tangente]
    t.push_back(booleen("FFT", "Optimise", &r.OptimiseNbreHarm, false, garde, UG | ecritureS));
    t.push_back(decrite({"FFT", "Precision", UG | ecritureS,
                 [](const TiniMemoire& ini, bool) {
                   // Per mille; the literal 5 from either file.
                   const long long v = ini.ReadIntegerBorne("FFT", "Precision", 5, 3, 100);
                   // The file holds whole thousandths: 5 becomes 0.005.
                   PrecisionFFT = static_cast<double>(v) / 1000.0;
                 },
                 [](TiniMemoire& ini) {
                   // Rounded rather than cut, because the product with 1000 may fall just below
                   // the whole number that was read, and each save would then lose one.
                   ini.WriteInteger("FFT", "Precision", arrondiEntier(PrecisionFFT * 1000.0, 5));
                 }}, TgenreCle::entier, 3, 100));
    // The only row taken by all three readings and both writings, so it is kept by OK as well as
    // at closing.
    t.push_back(booleen("FFT", "HarmAff", &r.harmoniquesAff, garde, garde, UG | lectureA | ecritureS | ecritureC));
    t.push_back(booleen("FFT", "Periodique", &Periodique, garde, garde, UG | ecritureS));
    t.push_back(booleen("FFT", "ReglePeriode", &r.ReglePeriode, false, garde, lectureA | ecritureC));
    t.push_back(entier("FFT", "NbreHarmAff", &NbreHarmAff, garde, garde, 0, sansBorne, lectureA | ecritureC));
    t.push_back(entier("FFT", "FENETRE", &FenetreFFT, garde, garde, 0, 4, lectureA | ecritureC));
    t.push_back(decrite({"FFT", "PasSonAff", lectureA | ecritureC,
                 [](const TiniMemoire& ini, bool) {
                   // In thousandths too: the default 25 gives 0.025, and the bounds 1..100000 give
                   // 0.001 to 100.
                   PasSonAff = static_cast<double>(ini.ReadIntegerBorne("FFT", "PasSonAff", 25, 1, 100000)) / 1000.0;
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("FFT", "PasSonAff", arrondiEntier(PasSonAff * 1000.0, 25)); }}, TgenreCle::entier, 1, 100000));
    t.push_back(entier("FFT", "PasSonCalcul", &PasSonCalcul, 1, garde, 1, 3, lectureA | ecritureC));
    t.push_back(decrite({"FFT", "FreqSonMax", lectureA | ecritureC,
                 [](const TiniMemoire& ini, bool) {
                   FreqSonMax = static_cast<double>(ini.ReadIntegerBorne("FFT", "FreqSonMax", 5000, 1, 1000000));
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("FFT", "FreqSonMax", arrondiEntier(FreqSonMax, 5000)); }}, TgenreCle::entier, 1, 1000000));
    t.push_back(booleen("CoeffCorrel", "Affiche", &r.AfficheCoeffCorrel, false, garde, UG | ecritureS | ecritureC));
    t.push_back(entier("CoeffCorrel", "Nchiffres", &r.NchiffresCorrel, 5, garde, 1, 15, lectureA | ecritureC));
    t.push_back(decrite({"Tangente", "Largeur", lectureA | ecritureC,
                 [](const TiniMemoire& ini, bool) {
                   const long long v = ini.ReadIntegerBorne("Tangente", "Largeur", 1, 0, 1000);
                   // The key is the inverse of the width: 1 gives 1.0 and 4 gives 0.25. 0 has no
                   // inverse and means 0.33; since 1 / 0.33 is about 3.03, that width is written
                   // back as 3 and not as 0.
                   reglages.largeurTangente = v == 0 ? 0.33 : 1.0 / static_cast<double>(v);
                 },
                 [](TiniMemoire& ini) {
                   ini.WriteInteger("Tangente", "Largeur", arrondiEntier(1.0 / reglages.largeurTangente, 1));
                 }}, TgenreCle::entier, 0, 1000));
    // [Impression], [Imprimante], [FENETRE], [Sauvegarde], [MODELE]
    t.push_back(decrite({"Impression", "Fonte", UG | ecritureS,
                 [](const TiniMemoire& ini, bool g) {
                   const long long v = ini.ReadInteger("Impression", "Fonte", g ? TailleFonteImpr : 10);
                   if (g) {
                     // The machine-wide size is only bounded, so odd sizes and sizes above 12 are
                     // possible from that file.
                     TailleFonteImpr = static_cast<int>(std::clamp(v, 1LL, 100LL));
                   } else {
                     // Brought down to an even number, the double remainder keeping this right for
                     // negative values too: 11 gives 10, 13 gives 12, -3 gives -4. Anything then
                     // outside 8..12 becomes 10, so 7 (brought to 6) and 14 both give 10.
                     const long long pair = v - (((v % 2) + 2) % 2);
                     TailleFonteImpr = (pair < 8 || pair > 12) ? 10 : static_cast<int>(pair);
                   }
                 },
                 [](TiniMemoire& ini) { ini.WriteInteger("Impression", "Fonte", TailleFonteImpr); }}, TgenreCle::entier, 8, 12));
    t.push_back(entier("Impression", "Copies", &r.MaxCopies, 1, garde, 1, 999, UG));
    t.push_back(booleen("Impression", "Grille", &GrilleImpression, false, garde, UG));
    t.push_back(decrite({"Imprimante", "Mono", lectureA | ecritureC,
                 [](const TiniMemoire& ini, bool) {
                   // Either key is enough to ask for monochrome; NB is looked at only when Mono is
                   // missing or false.
                   reglages.ImpressionMonochrome = ini.ReadBool("Imprimante", "Mono", false);
                   if (!reglages.ImpressionMonochrome)
                     reglages.ImpressionMonochrome = ini.ReadBool("Imprimante", "NB", false);
                 },
                 [](TiniMemoire& ini) {
                   // Both keys are written alike: an old true left under NB would otherwise bring
                   // monochrome back at the next start.
                   ini.WriteBool("Imprimante", "Mono", reglages.ImpressionMonochrome);
                   ini.WriteBool("Imprimante", "NB", reglages.ImpressionMonochrome);
                 }}, TgenreCle::booleen, 0, 1));
    t.push_back(decrite({"FENETRE", "Disposition", UG | ecritureS,
                 [](const TiniMemoire& ini, bool) {
                   FixeDispositionFenetres(static_cast<int>(ini.ReadIntegerBorne("FENETRE", "Disposition", DispositionFenetres, 0, 4)));
                 },
                 [](TiniMemoire& ini) {
                   // Layout 4 is accepted when read but not written, so saving while it is in use
                   // leaves the layout already in the file.
                   if (DispositionFenetres != 4) ini.WriteInteger("FENETRE", "Disposition", DispositionFenetres);
                 }}, TgenreCle::entier, 0, 4));
    t.push_back(booleen("Sauvegarde", "Active", &r.SauvegardeActive, true, true, lectureG));
    // The only row read from the machine-wide file and at startup but not with the user's options;
    // closing writes it.
    t.push_back(booleen("MODELE", "Manuel", &r.ModeleManuel, garde, garde, lectureG | lectureA | ecritureC));
    t.push_back(booleen("MODELE", "UnitParam", &r.UnitParam, garde, garde, lectureA | ecritureC));
    // [Repertoire]
    t.push_back(dossier("Data", &RepertoireData, UG | ecritureS));
    t.push_back(dossier("Images", &RepertoireImages, UG | ecritureS));
    t.push_back(dossier("Python", &RepertoirePython, UG | ecritureS));
    t.push_back(dossier("WAV", &RepertoireSon, UG | ecritureS));
    t.push_back(dossier("AVI", &RepertoireVideo, UG | ecritureS));
    t.push_back(dossier("Temp", &RepertoireTemp, UG | ecritureS));
    t.push_back(dossier("Groupe", &RepertoireGroupe, UG | ecritureS));
    // Unlike the folders above, this path is not taken from the machine-wide file.
    t.push_back(dossier("PythonDll", &PythonDll, lectureU | ecritureS));
    // [Korvanel] Menus: read by LitMenusEtAcquisition, written by sauveOptions.
    t.push_back(decrite({"Korvanel", "Menus", 0, [](const TiniMemoire&, bool) {}, [](TiniMemoire&) {}},
                        TgenreCle::entier, 0, 0xFFFFFFFFLL));
    // [Aide]: read only (the files keep what their writer put there).
    for (const auto& entree : {std::pair{"SiteWeb", &r.adresseSite}, std::pair{"ListeDiffusion", &r.adresseListe}}) {
      // Taken out of the pair before the capture: the list of pairs is gone after the loop, while
      // the closure lives as long as the table.
      const char* cle = entree.first;
      std::string* v = entree.second;
      t.push_back(decrite({"Aide", cle, UG,
                   [cle, v](const TiniMemoire& ini, bool) {
                     const std::string a = ini.ReadString("Aide", cle, "");
                     if (!a.empty()) *v = a;
                   },
                   [](TiniMemoire&) {}}, TgenreCle::texte));
    }
    return t;
  }();
  return table;
}

// The settings that the graph and modelling libraries read live there as
// their own globals; the settings file keeps them in `reglages`. After each
// reading they go to the libraries, and before each writing they come back,
// since the option dialogs change the libraries' copies.
void appliqueMoteurs() {
  // One way only, from `reglages` to the libraries. It has to run after any change made in
  // `reglages`, or the graphs and the models go on using the former values.
  const TreglagesShell& r = reglages;
  AjustementLevenberg = r.AjustementLevenberg;
  // Passed through its setter, unlike its neighbours which are plain assignments; recupereMoteurs
  // reads the variable directly.
  FixeAvecChi2(r.AvecChi2);
  AjustageAutoGr = r.AjusteAutoGr;
  AjustageAutoLin = r.AjusteAutoLin;
  VisuAjuste = r.VisuAjuste;
  BandeConfiance = r.BandeConfiance;
  BandePrediction = r.BandePrediction;
  Pvaleur = r.AffichePvaleur;
  AffIncertParam = r.AffIncertParam;
  // One coefficient feeds two globals. Neither is copied back by recupereMoteurs, since the saved
  // form is choixEllipse.
  CoeffEllipse = r.CoeffEllipse;
  CoeffEllipseTrace = r.CoeffEllipse;
  Cosinus = r.ModeleCosinus;
  Decibel = r.ModeleDecibel;
  Qualite = r.ModeleQualite;
  ModelePourCent = r.ModelePourCent;
  NbreMonteCarlo = r.NbreMonteCarlo;
  AfficheCoeffCorrel = r.AfficheCoeffCorrel;
  NchiffresCorrel = r.NchiffresCorrel;
  ModeleManuel = r.ModeleManuel;
  UnitParam = r.UnitParam;
  IncertRect = r.IncertRect;
  WidthEcran = r.WidthEcran;
  NbreTexte = r.NbreTexte;
  ZoneVirage = static_cast<std::uint8_t>(r.ZoneVirage);
  VitesseImposee = r.VitesseImposee;
  ReperePage = r.ReperePage;
  couleurVecteur = {r.couleurVecteur[0], r.couleurVecteur[1]};
  TailleTick = r.TailleTick;
  TailleTexteGraphe = r.TailleTexteGraphe;
  couleurTangente = r.couleurTangente;
  couleurReticule = r.couleurReticule;
  couleurFondReticule = r.couleurFondReticule;
  couleurIdent = r.couleurIdent;
  couleurLigne = r.couleurLigne;
  // Bounded again before the cast, because the field is a plain int that other code can set
  // without going through the file's limits.
  styleTangente = static_cast<TPenStyle>(std::clamp(r.styleTangente, 0, 4));
  styleReticule = static_cast<TPenStyle>(std::clamp(r.styleReticule, 0, 4));
  motifIdent = static_cast<Tmotif>(std::clamp(r.motifIdent, 0, static_cast<int>(mLigneEuler)));
  hauteurIdent = r.hauteurIdent;
  cadreIdent = r.cadreIdent;
  opaqueIdent = r.opaqueIdent;
  ImpMono = r.ImpressionMonochrome;
  // Only bits 0 to 7 make up the graph's option set; bit 7 is the one ZeroGradue sets.
  OptionGrapheDefaut = TsetOptionGraphe(r.OptionGrapheDefaut & 0xFFu);
  MenuPermisGraphe = r.MenuPermis;
  bornesPermises = ModuleGraphePermis(moduleBornes);
}

// Copies back fewer values than appliqueMoteurs sends. For the others, such as NbreTexte,
// ZoneVirage, the tangent's colour or the identification style, `reglages` is the reference: a
// change made to the library's global alone is not saved and the next appliqueMoteurs overwrites
// it.
void recupereMoteurs() {
  TreglagesShell& r = reglages;
  r.AjustementLevenberg = AjustementLevenberg;
  r.AvecChi2 = AvecChi2;
  r.AjusteAutoGr = AjustageAutoGr;
  r.AjusteAutoLin = AjustageAutoLin;
  r.VisuAjuste = VisuAjuste;
  r.BandeConfiance = BandeConfiance;
  r.BandePrediction = BandePrediction;
  r.AffichePvaleur = Pvaleur;
  r.AffIncertParam = AffIncertParam;
  r.ModeleCosinus = Cosinus;
  r.ModeleDecibel = Decibel;
  r.ModeleQualite = Qualite;
  r.ModelePourCent = ModelePourCent;
  r.NbreMonteCarlo = NbreMonteCarlo;
  r.AfficheCoeffCorrel = AfficheCoeffCorrel;
  r.NchiffresCorrel = NchiffresCorrel;
  r.ModeleManuel = ModeleManuel;
  r.UnitParam = UnitParam;
  r.IncertRect = IncertRect;
  r.ReperePage = ReperePage;
  r.TailleTexteGraphe = TailleTexteGraphe;
  r.couleurLigne = couleurLigne;
}

// Rules applied after each options reading.
void reglesApresLecture() {
  // Chi2 needs the uncertainties, so it switches them on even when the Ellipse key has just been
  // read as false.
  if (reglages.AvecChi2) FixeTraceIncertitude(true);
  fixePrecision(precision);
  // The degree is settled first because the minimum number of points depends on it: a cubic degree
  // with 3 points in the file ends with 7.
  DegreDerivee = std::clamp(DegreDerivee, 1, 3);
  const int minimum = PointsMiniDerivee(DegreDerivee);
  if (NbreDerivee < minimum) NbreDerivee = minimum;
  reglages.WidthEcran = 1;
  static constexpr double coefficients[3] = {1, 1.96, 2.58};
  // The position becomes the coefficient here, before appliqueMoteurs hands it to both ellipse
  // globals. The clamp keeps the index within the three entries.
  reglages.CoeffEllipse = coefficients[std::clamp(reglages.choixEllipse, 0, 2)];
  // The folder has to be settled before the next two calls, since the temporary names are built
  // from it; a folder that has disappeared is replaced by the system's.
  if (!existe(RepertoireTemp, true)) RepertoireTemp = RepertoireTempSysteme;
  AjouteBackSlash(RepertoireTemp);
  FixeNomsFichiersTemporaires();
  // Last, so that the libraries receive the corrected values and not those just read.
  appliqueMoteurs();
}

// The pass and the choice of defaults are separate arguments: the startup reading uses lectureA
// with the user file's defaults.
void litCles(const TiniMemoire& ini, unsigned lecture, bool general) {
  for (const Tcle& c : tableCles())
    if (c.drapeaux & lecture) c.lit(ini, general);
}

void litAcquisition(const TiniMemoire& ini) {
  // Emptied first, so the list ends as the section's accepted lines and nothing from an earlier
  // reading stays.
  ListeAcquisition.clear();
  for (const std::string& ligne : ini.ReadSectionValues("Acquisition")) AjouteProgrammeAcquisition(ligne);
}

}  // namespace

// Takes a line of the form key=path; the key is not used. Only the first '=' separates, so a path
// may itself contain one: "0=/opt/a=b" gives "/opt/a=b".
void AjouteProgrammeAcquisition(const std::string& ligne) {
  const std::size_t egal = ligne.find('=');
  if (egal == std::string::npos) return;
  const std::string chemin = ligne.substr(egal + 1);
  // A program that is no longer on disk is left out without a message. As sauveOptions rewrites
  // the section from this list, it also leaves the file at the next OK.
  if (!existe(chemin, false)) return;
  if (std::find(ListeAcquisition.begin(), ListeAcquisition.end(), chemin) != ListeAcquisition.end()) return;
  // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole text is the
  // name. Only the last extension is then removed: "mesure.v2.exe" gives "mesure.v2".
  std::string base = chemin.substr(chemin.find_last_of('/') + 1);
  if (const std::size_t point = base.find_last_of('.'); point != std::string::npos) base.erase(point);
  if (egalSansCasse(base, "CONFIGKORVANEL")) return;
  // Inserting at upper_bound keeps the list sorted by path, provided it was sorted before; code
  // that adds to it otherwise would break the order shown in the dialog.
  ListeAcquisition.insert(std::upper_bound(ListeAcquisition.begin(), ListeAcquisition.end(), chemin), chemin);
}

namespace {

// The auto-saves a folder may hold, one per running copy.
constexpr int placesAutoSauvegarde = 16;
// The lock of this copy's auto-save, held open for the whole run.
int verrouAutoSauvegarde = -1;
// From 0 to placesAutoSauvegarde - 1, and meaningful only while the lock descriptor is not -1.
int placeAutoSauvegarde = 0;
// Stays set when no place could be taken in the folder, which is how AvisSansSauvegardeAuto tells
// that case from having no folder at all.
std::string dossierAutoSauvegarde;
// The stopped copies' auto-saves read back by "Récupération" in this run.
std::vector<std::string> recuperees;

// The number in the name is one more than the place: place 0 is Korvanel.kw3, place 1 is
// Korvanel-2.kw3 and place 15 is Korvanel-16.kw3.
std::string nomAutoSauvegarde(const std::string& dossier, int place) {
  return JoinChemin(dossier, place == 0 ? std::string("Korvanel.kw3")
                                        : "Korvanel-" + std::to_string(place + 1) + ".kw3");
}

std::string nomVerrouAutoSauvegarde(const std::string& autoSauvegarde) { return autoSauvegarde + ".verrou"; }

// The lock of an auto-save opened without waiting (a FIFO planted under its
// name never blocks) and only when it is a regular file; -1 otherwise.
int ouvreVerrouAutoSauvegarde(const std::string& autoSauvegarde, int mode) {
  // O_NOFOLLOW refuses a symbolic link under the lock's name. O_CLOEXEC matters for the lock
  // itself: a program started from here would otherwise inherit the descriptor and keep the place
  // taken after this process ends. The mode 0600 counts only when the caller passes O_CREAT.
  const int fd = ::open(nomVerrouAutoSauvegarde(autoSauvegarde).c_str(), mode | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        0600);
  if (fd < 0) return -1;
  struct stat st {};
  // Examined through the descriptor, so the file checked is the one that was opened even if the
  // name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the auto-save was left by a copy that did not close, whose
// lock fd is (free, held here): the lock still names that copy's process
// (a normal close empties it) and the auto-save was written after the copy
// took the place (an older one is a former run's, closed normally).
bool orpheline(int fd, const std::string& autoSauvegarde) {
  struct stat verrou {}, sauve {};
  // An empty lock means a normal close or a lock file just created; in both cases there is nothing
  // to recover.
  if (::fstat(fd, &verrou) != 0 || verrou.st_size == 0) return false;
  if (::lstat(autoSauvegarde.c_str(), &sauve) != 0 || !S_ISREG(sauve.st_mode) || sauve.st_uid != ::geteuid())
    return false;
  // Seconds are compared first, then nanoseconds. A lock written at 100.5 s with an auto-save of
  // 100.7 s is an orphan, with one of 99 s it is not. Equal times count as an orphan, which suits
  // file systems with coarse times.
  return std::pair(sauve.st_mtim.tv_sec, sauve.st_mtim.tv_nsec) >=
         std::pair(verrou.st_mtim.tv_sec, verrou.st_mtim.tv_nsec);
}

// The lock of an auto-save taken; -1 when another running copy holds it,
// when the place holds a stopped copy's auto-save (kept for "Récupération")
// or when it cannot be made.
int prendVerrouAutoSauvegarde(const std::string& autoSauvegarde) {
  const int fd = ouvreVerrouAutoSauvegarde(autoSauvegarde, O_RDWR | O_CREAT);
  if (fd < 0) return -1;
  // The order matters: a running copy's lock also names a process, so orpheline means something
  // only once the lock is held. Closing the descriptor gives the lock back.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || orpheline(fd, autoSauvegarde)) {
    ::close(fd);
    return -1;
  }
  // The copy's process, for whoever looks.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first so that no digits of a longer former number remain. The write also gives the
  // lock file its new time, the one orpheline later compares with the auto-save's.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const auto n = ::write(fd, pid.data(), pid.size());
  }
  return fd;
}

// True when the auto-save is a stopped copy's: no running copy holds its
// lock and it was left unclosed.
bool autoSauvegardeOrpheline(const std::string& autoSauvegarde) {
  // Opened without O_CREAT, so merely looking at a place makes no lock file there.
  const int fd = ouvreVerrouAutoSauvegarde(autoSauvegarde, O_RDONLY);
  if (fd < 0) return false;
  // A shared lock is enough to look: it fails against the exclusive lock of a running copy, while
  // two copies looking at the same moment do not disturb each other.
  const bool oui = ::flock(fd, LOCK_SH | LOCK_NB) == 0 && orpheline(fd, autoSauvegarde);
  ::close(fd);
  return oui;
}

// The file is emptied while still locked, so a copy that takes the place next finds it closed
// normally. The resets make a second call harmless.
void lacheVerrouAutoSauvegarde() {
  if (verrouAutoSauvegarde >= 0) {
    // Closed: the auto-save is no stopped copy's.
    [[maybe_unused]] const int r = ::ftruncate(verrouAutoSauvegarde, 0);
    ::close(verrouAutoSauvegarde);
  }
  verrouAutoSauvegarde = -1;
  placeAutoSauvegarde = 0;
}

}  // namespace

void FixeNomsFichiersTemporaires() {
  // The private folder is preferred, with RepertoireTemp as the fallback. When both are empty
  // there is no auto-save name and none is sought.
  std::string prive = RepertoireTempPrive();
  if (prive.empty()) prive = RepertoireTemp;
  nomFichierAvantGroupement = prive.empty() ? std::string() : JoinChemin(prive, "grouper.kw3");
  // The settings are read again at every opening: the copy keeps the place
  // it holds while the folder stays.
  if (verrouAutoSauvegarde >= 0 && !prive.empty() && prive == dossierAutoSauvegarde) {
    nomFichierAutoSauvegarde = nomAutoSauvegarde(prive, placeAutoSauvegarde);
    return;
  }
  // Reached when the folder changed or no place is held: the old place is given up before another
  // is sought, so a process holds at most one.
  lacheVerrouAutoSauvegarde();
  dossierAutoSauvegarde = prive;
  // Emptied before the search, so that it stays empty if no place can be taken;
  // AvisSansSauvegardeAuto relies on this.
  nomFichierAutoSauvegarde.clear();
  if (prive.empty()) return;
  EffaceEcrituresInterrompues(prive);
  // The first place that can be locked is taken. With place 0 held by a running copy and place 1
  // keeping an orphan, this process gets place 2, Korvanel-3.kw3.
  for (int place = 0; place < placesAutoSauvegarde; ++place) {
    const std::string nom = nomAutoSauvegarde(prive, place);
    const int fd = prendVerrouAutoSauvegarde(nom);
    if (fd < 0) continue;
    verrouAutoSauvegarde = fd;
    placeAutoSauvegarde = place;
    nomFichierAutoSauvegarde = nom;
    return;
  }
  // Every place held by a running copy or by a stopped copy's auto-save:
  // this copy runs without one rather than write over another's.
}

std::string AvisEcrituresNonSuivies() {
  // An empty text means there is nothing to tell the user.
  if (dossierAutoSauvegarde.empty() || EcrituresInterrompuesSuivies()) return {};
  return messageEcrituresNonSuivies + dossierAutoSauvegarde;
}

std::string AvisSansSauvegardeAuto() {
  if (dossierAutoSauvegarde.empty() || !nomFichierAutoSauvegarde.empty()) return {};
  return messageSansSauvegardeAuto + dossierAutoSauvegarde;
}

std::vector<std::string> AutoSauvegardesOrphelines() {
  std::vector<std::pair<std::pair<long long, long long>, std::string>> trouvees;
  if (dossierAutoSauvegarde.empty()) return {};
  for (int place = 0; place < placesAutoSauvegarde; ++place) {
    const std::string nom = nomAutoSauvegarde(dossierAutoSauvegarde, place);
    struct stat st {};
    // This process's own place is skipped before its lock is opened. The lstat comes last because
    // it supplies the date for sorting, and a file that has vanished since the check is passed
    // over.
    if (nom == nomFichierAutoSauvegarde || !autoSauvegardeOrpheline(nom) || ::lstat(nom.c_str(), &st) != 0) continue;
    trouvees.push_back({{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}, nom});
  }
  // Newest first; the stable sort leaves files of the same time in the order of their places.
  std::stable_sort(trouvees.begin(), trouvees.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> noms;
  for (auto& t : trouvees) noms.push_back(std::move(t.second));
  return noms;
}

std::string DateAutoSauvegarde(const std::string& nom) {
  struct stat st {};
  if (::lstat(nom.c_str(), &st) != 0) return {};
  std::tm local{};
  const std::time_t t = st.st_mtim.tv_sec;
  if (!::localtime_r(&t, &local)) return {};
  char texte[32];
  // The text takes 19 characters with a four-digit year. strftime gives 0 when the buffer is too
  // small, and the result is then empty, as for a file that cannot be read.
  return std::strftime(texte, sizeof texte, "%d/%m/%Y %H:%M:%S", &local) ? texte : std::string{};
}

void NoteAutoSauvegardeRecuperee(const std::string& nom) {
  // Noted once however often it is recovered, so closing handles each file a single time.
  if (std::find(recuperees.begin(), recuperees.end(), nom) == recuperees.end()) recuperees.push_back(nom);
}

void FermeAutoSauvegarde() {
  // The stopped copies' auto-saves read back during the run: their work was
  // this copy's document, which the close asked about; their places are
  // free again.
  for (const std::string& nom : recuperees) {
    // Opened for writing because the lock is emptied below, and without O_CREAT so that a lock
    // already gone is not made again.
    const int fd = ouvreVerrouAutoSauvegarde(nom, O_RDWR);
    if (fd < 0) continue;
    // Checked again at closing: another copy may have taken or dealt with this place since the
    // recovery, and its file must then be left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && orpheline(fd, nom)) {
      // The file of place 0, Korvanel.kw3, stays on disk; the numbered ones are deleted. Emptying
      // the lock is what stops either from being offered again.
      if (nom != nomAutoSauvegarde(dossierAutoSauvegarde, 0)) ::unlink(nom.c_str());
      [[maybe_unused]] const int r = ::ftruncate(fd, 0);
    }
    ::close(fd);
  }
  recuperees.clear();
  // The same rule for this process's own file: only a numbered one is removed. It has to happen
  // before the lock is released, while no other copy can have taken the name.
  if (placeAutoSauvegarde > 0 && verrouAutoSauvegarde >= 0) {
    // The lock file stays: a copy starting now may hold it open.
    ::unlink(nomFichierAutoSauvegarde.c_str());
  }
  lacheVerrouAutoSauvegarde();
  // Cleared after the loop above, which needs the folder to recognise place 0.
  dossierAutoSauvegarde.clear();
}

// Gives every row of the pass its user-file default when the key is missing, so it has to come
// before LitConfigGenerale; run after it, it would undo the machine-wide values.
void LitConfigUtilisateur() {
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  litCles(ini, lectureU, false);
  reglesApresLecture();
}

void LitConfigGenerale() {
  // Recorded even when the file is absent, because ResetConfig uses it to choose which file to
  // read again.
  reglages.configGeneraleChargee = existe(FichierIniGeneral, false);
  if (!reglages.configGeneraleChargee) return;
  TiniMemoire ini;
  ini.Charge(FichierIniGeneral);
  litCles(ini, lectureG, true);
  reglesApresLecture();
}

void LitMenusEtAcquisition() {
  reglages.configGeneraleChargee = existe(FichierIniGeneral, false);
  TiniMemoire ini;
  // These two settings come from one file only: when a machine-wide file exists, the user's module
  // list and acquisition programs are not looked at.
  ini.Charge(reglages.configGeneraleChargee ? FichierIniGeneral : FichierIniUtilisateur);
  // A missing key permits modules 0 to 30. The mask keeps the low 32 bits, so a value written as
  // -1 comes back as all bits set.
  reglages.MenuPermis =
      static_cast<std::uint32_t>(ini.ReadInteger("Korvanel", "Menus", 0x7FFFFFFF) & 0xFFFFFFFFLL);
  litAcquisition(ini);
  appliqueMoteurs();
}

void ResetConfig() {
  // modifConfig blocks the reading, so settings changed in this run are not replaced by those of
  // the file.
  if (reglages.modifConfig) return;
  if (reglages.configGeneraleChargee)
    LitConfigGenerale();
  else
    LitConfigUtilisateur();
}

std::string ImageReglages() {
  // Needed first so that the image holds the libraries' present values. All rows go into it
  // whatever their flags, and no file is touched; RemetReglages takes this text back.
  recupereMoteurs();
  TiniMemoire ini;
  for (const Tcle& c : tableCles()) c.ecrit(ini);
  return ini.Texte();
}

void RemetReglages(const std::string& image) {
  // Brings in what was changed in the libraries since the image was taken; without it those
  // changes would not be seen as differences.
  recupereMoteurs();
  TiniMemoire avant;
  avant.ChargeTexte(image);
  bool remis = false;
  for (const Tcle& c : tableCles()) {
    // A fresh memory for each row, so that it contains just the keys this row writes.
    TiniMemoire maintenant;
    c.ecrit(maintenant);
    bool change = false;
    for (const std::string& s : maintenant.Sections())
      for (const std::string& k : maintenant.ReadSection(s))
        if (maintenant.ReadString(s, k, "") != avant.ReadString(s, k, "")) change = true;
    if (!change) continue;
    // Read as from the user's file, with its limits and defaults.
    c.lit(avant, false);
    remis = true;
  }
  if (!remis) return;
  fixePrecision(precision);
  appliqueMoteurs();
}

bool sauveOptions() {
  recupereMoteurs();
  return TiniFichier(FichierIniUtilisateur).Modifie([](TiniMemoire& ini) {
    // Written here because the row for Menus has no flags and an empty writer.
    ini.WriteInteger("Korvanel", "Menus", reglages.MenuPermis);
    for (const Tcle& c : tableCles())
      if (c.drapeaux & ecritureS) c.ecrit(ini);
    ini.DeleteKey("Impression", "Bold");
    // Erased before the numbered keys are written: going from five programs to three would
    // otherwise leave the keys 3 and 4 with old paths.
    ini.EraseSection("Acquisition");
    for (std::size_t i = 0; i < ListeAcquisition.size(); ++i)
      ini.WriteString("Acquisition", std::to_string(i), ListeAcquisition[i]);
    return true;
  });
}

namespace {

// The recent files a settings file names: six entries, empty ones kept.
std::vector<std::string> litMru(const TiniMemoire& ini) {
  std::vector<std::string> mru;
  for (int i = 0; i < NbreMru; ++i) {
    // A recent file whose name is not UTF-8 (the program keeps the name's
    // bytes) names its file as those bytes, not as their Windows-1252 reading.
    const std::string cle = "MRU" + std::to_string(i);
    std::string nom = ini.ReadString("Fichier", cle, "");
    const std::string brut = ini.ReadStringBrut("Fichier", cle, "");
    // The forms taking an error code return false for a path that cannot be examined, where the
    // others would throw.
    std::error_code ec;
    if (brut != nom && !std::filesystem::is_regular_file(nom, ec) && std::filesystem::is_regular_file(brut, ec))
      nom = brut;
    mru.push_back(nom);
  }
  return mru;
}

void ecritMru(TiniMemoire& ini, const std::vector<std::string>& mru) {
  // Entries beyond NbreMru are dropped. A shorter list leaves the higher keys as they were, so the
  // caller passes a full list to clear them.
  for (std::size_t i = 0; i < mru.size() && i < NbreMru; ++i)
    ini.WriteString("Fichier", "MRU" + std::to_string(i), mru[i]);
}

}  // namespace

bool LitIniDemarrage(std::vector<std::string>& mru) {
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  mru = litMru(ini);
  litCles(ini, lectureA, false);
  appliqueMoteurs();
  // Read before it is set to true just below. Closing puts it back to false, so true found here
  // means that the last closing was not completed, or that another copy is still running.
  const bool arecuperer = ini.ReadBool("Sauvegarde", "Arecuperer", false);
  TiniFichier fichier(FichierIniUtilisateur);
  fichier.WriteBool("Sauvegarde", "Arecuperer", true);
  return arecuperer;
}

std::vector<std::string> LitMruUtilisateur() {
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  return litMru(ini);
}

bool ChangeMruUtilisateur(const std::function<void(std::vector<std::string>&)>& changement,
                          std::vector<std::string>& liste) {
  if (FichierIniUtilisateur.empty()) return false;
  TiniFichier fichier(FichierIniUtilisateur);
  std::vector<std::string> lue;
  // The list is read inside the modification, so the change applies to what the file holds at that
  // moment and not to the caller's older copy.
  const bool ecrit = fichier.Modifie([&](TiniMemoire& ini) {
    lue = litMru(ini);
    std::vector<std::string> changee = lue;
    changement(changee);
    const bool change = changee != lue;
    if (change) ecritMru(ini, changee);
    // Carries the changed list out of the callback; `liste` receives it only when the modification
    // succeeded, and is otherwise left as it was.
    lue = std::move(changee);
    return change;
  });
  if (ecrit) liste = std::move(lue);
  return ecrit;
}

bool EcritIniFermeture(const std::vector<std::string>& mru, int filtre) {
  // Key by key, as the options image would give the same content.
  recupereMoteurs();
  TiniFichier fichier(FichierIniUtilisateur);
  const bool ecrit = fichier.Modifie([&](TiniMemoire& image) {
    ecritMru(image, mru);
    image.WriteInteger("Fichier", "Filtre", filtre);
    // Only the session rows are written; the options keep what the last OK put in the file.
    for (const Tcle& c : tableCles())
      if (c.drapeaux & ecritureC) c.ecrit(image);
    return true;
  });
  if (!ecrit) return false;
  // A separate write, made only after the first succeeded. If either fails, the mark set at
  // startup stays true and the next start sees an unfinished closing.
  return fichier.WriteBool("Sauvegarde", "Arecuperer", false);
}

bool EcritReglagesFermeture(const std::vector<std::string>& mru, int filtre) {
  bool ecrit = false;
  // An exception is turned into a plain failure, so closing can go on and the user gets the same
  // message in both cases.
  try {
    ecrit = EcritIniFermeture(mru, filtre);
  } catch (...) {
    ecrit = false;
  }
  if (!ecrit) AfficheErreur(messageReglagesNonEcrits + FichierIniUtilisateur);
  return ecrit;
}

const std::vector<TdescriptionCle>& TableReglages() {
  static const std::vector<TdescriptionCle> table = [] {
    std::vector<TdescriptionCle> t;
    // Rows that stand for a series of keys are left out, since their name is a prefix and not a
    // key found in a file.
    for (const Tcle& c : tableCles())
      if (!c.table) t.push_back({c.section, c.cle, c.genre, c.drapeaux, c.mini, c.maxi});
    return t;
  }();
  return table;
}

const TdescriptionCle* DescriptionReglage(std::string_view section, std::string_view cle) {
  // The case of letters is ignored and the first match is returned. The pointer stays valid for
  // the whole run, as the table is not changed once built.
  for (const TdescriptionCle& d : TableReglages())
    if (egalSansCasse(section, d.section) && egalSansCasse(cle, d.cle)) return &d;
  return nullptr;
}

// Assigning a new value keeps the object's address, which the rows of tableCles rely on. The
// libraries keep their own copies until the next appliqueMoteurs.
void RazReglages() { reglages = TreglagesShell{}; }

namespace {
// Exists only for its initialisation, which registers the reset before main starts; the value is
// not used.
[[maybe_unused]] const bool razEnregistreReglages = EnregistreRaz(RazReglages);
}
