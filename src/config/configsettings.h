// The configuration program's settings: every key it edits (section, key,
// kind, default when missing, range of its control) held in one in-memory
// settings image, read from the machine-wide file or the user's file with
// the reading rules (even font sizes, double reads, folders present,
// acquisition programs that exist), written into both files with the
// writing rules (order, sections erased and rewritten, double writes),
// keys of other sections kept. Beside them: the module bits, the stepping
// of the derivative points and the list of acquisition programs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/inimemoire.h"
#include "shell/tablereglages.h"

inline constexpr const char* messagePlacerConfig =
    "Placer korvanel-config dans le répertoire de Korvanel (ou installer korvanel)";
inline constexpr const char* messageEcritureConfig = "Impossible d'écrire le fichier de configuration ";
inline constexpr const char* messageEffacementConfig = "Impossible d'effacer le fichier de configuration ";
inline constexpr const char* messageDroitsConfig =
    " : il peut être nécessaire de se connecter en tant qu'administrateur.";

inline constexpr std::uint32_t MenusTous = 0x7FFFFFFF;
inline constexpr int NbreModulesConfig = 18;
inline constexpr int MaxProgrammesAcquisition = 10;

// Texts of the module check list, in bit order.
extern const char* const texteModules[NbreModulesConfig];

// One key the configuration program edits, in writing order. A key the
// main program reads takes its kind from the main program's settings table
// (shell/tablereglages.h), and its range is held within the values the main
// program reads unchanged; the default is this program's own.
struct TcleConfig {
  const char* section;
  const char* cle;
  TgenreCle genre;
  long long defaut;       // booleans, integers, colours
  const char* defautTexte;  // strings
  long long mini, maxi;   // range of the control (integers)
};
const std::vector<TcleConfig>& ClesConfig();

class TconfigSettings {
public:
  TconfigSettings();

  // ---- Values (section and key as in the table; case does not matter) ----
  bool booleen(const std::string& section, const std::string& cle) const;
  long long entier(const std::string& section, const std::string& cle) const;
  std::string texte(const std::string& section, const std::string& cle) const;
  void setBooleen(const std::string& section, const std::string& cle, bool v);
  // Held within the key's range.
  void setEntier(const std::string& section, const std::string& cle, long long v);
  void setTexte(const std::string& section, const std::string& cle, const std::string& v);

  // ---- Modules ----
  std::uint32_t MenuPermis() const;
  bool module(int bit) const { return (MenuPermis() >> bit) & 1u; }
  void setModule(int bit, bool present);
  void Tous();
  void Aucun();
  // Everything but the Fourier window, acquisition, vectors and grey level.
  void Biochimie();
  // Everything but the Cornish-Bowden graph.
  void Physique();

  // ---- Derivative points: 3..11 by 2, at least 5 for the cubic degree ----
  void DeriveePlus();
  void DeriveeMoins();
  // Degree 1 affine, 2 parabolic, 3 cubic.
  void setDegreDerivee(int degre);

  // ---- Acquisition programs: sorted, no duplicate, at most 10 ----
  std::vector<std::string> acquisition;
  // False when the file is not an executable file or is listed already;
  // with 10 listed, the last is dropped first.
  bool AjouteAcquisition(const std::string& chemin);
  void EnleveAcquisition(int index);

  // The folders are written ("Configurer les répertoires"); else the
  // section "Repertoire" is erased.
  bool configRepertoires = false;
  std::string repertoireUtilisateur;  // a data folder equal to it is written empty

  // ---- Files ----
  void lit(const TiniMemoire& ini);
  // Reads the machine file when it exists, else the user file when it
  // exists; false when neither does.
  bool litFichiers(const std::string& machine, const std::string& utilisateur);
  // The keys written into ini (its other keys stay).
  void ecrit(TiniMemoire& ini) const;
  // One file: loaded, written, saved atomically. On failure a French
  // message (AfficheErreur) and false; the file is left as it was.
  bool ecritFichier(const std::string& nom) const;
  // "&Configure": the machine file (its folder made when missing), then
  // the user file; each failure is told.
  bool Configure(const std::string& machine, const std::string& utilisateur) const;
  // "&Libère": the machine file deleted when it exists; a failure is told.
  static bool Libere(const std::string& machine);

private:
  TiniMemoire v_;
};

// An executable file (a regular file with an execute bit).
bool EstExecutable(const std::string& chemin);
// The main program "korvanel" beside this program's folder or on PATH.
bool ProgrammePrincipalPresent(const std::string& dossierConfig);
