/*
 * Holds the list of constants in memory and exchanges it with a small sectioned text file. Loading
 * takes the first file that can be read and otherwise the built-in list. Saving checks the rows,
 * writes the file, and only then replaces the shared list, so memory never runs ahead of the disk.
 * InsertionConstante reads that same list by position, so an index taken before a load or a save
 * may point to another constant afterwards.
 */
#include "exports/constantes.h"

#include <filesystem>
#include <fstream>

#include "numeric/dossiers.h"
#include "numeric/modules.h"

std::vector<TconstanteUniv> constantesUniv;

namespace {
void razConstantes() { constantesUniv = ConstantesParDefaut(); }
// Initialising this constant is what registers the reset; nothing reads its value.
[[maybe_unused]] const bool razEnregistreConstantes = EnregistreRaz(razConstantes);
}  // namespace

const std::vector<TconstanteUniv>& ConstantesParDefaut() {
  static const std::vector<TconstanteUniv> d = {
      {"g", "intensité de la pesanteur à Paris", "g=9.809_m/s2"},
      {"G", "constante de gravitation", "G=6.67e-11_Nm2kg-2"},
      {"c", "vitesse de la lumière dans le vide", "c=299792458_m/s"},
      {"μ0", "perméabilité du vide", "μ0=4*π*1e-7_H/m"},
      {"ε0", "permittivité du vide", "ε0=8.85418782e-12_F/m"},
      {"kB", "constante de Boltzmann", "kB=1.38066e-23_J/K"},
      {"h", "constante de Planck", "h=6.62e-34_Js"},
      {"F", "constante de Faraday", "F=96485.309_C/mol"},
      {"e", "charge élémentaire", "e=1.60217733e-19_C"},
      {"Na", "constante d'Avogadro", "Na=6.022137e23_mol-1"},
      {"R", "constante des gaz parfaits", "R=8.314_J.mol-1.K-1"},
      {"jour", "jour exprimé en secondes", "jour=86400_s"},
      {"ua", "unité astronomique exprimé en mètres", "ua=149597870700_m"}};
  return d;
}

// constante.ini is read and written here rather than through the settings'
// ini class: its sections are constant names, where case matters ("g" and
// "G" are two constants, which a case-blind ini file would merge).
bool LitFichierConstantes(const std::string& nom, std::vector<TconstanteUniv>& liste) {
  // The error_code overload turns a path that cannot be examined into a plain false instead of an
  // exception.
  std::error_code ec;
  if (nom.empty() || !std::filesystem::is_regular_file(nom, ec)) return false;
  std::ifstream f(nom, std::ios::binary);
  if (!f) return false;
  // From here the caller's list is replaced, even by an empty one: a readable file without any
  // section returns true with no constants, and ChargeConstantes then does not fall back on the
  // defaults.
  liste.clear();
  std::string l;
  while (std::getline(f, l)) {
    // Binary reading keeps the carriage return of CRLF files, which would defeat the test on the
    // closing bracket.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (liste.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    if (l.size() >= 2 && l.front() == '[' && l.back() == ']') {
      liste.push_back({l.substr(1, l.size() - 2), "", ""});
      continue;
    }
    // The first equals sign splits the line, so "valeur=g=9.809_m/s2" gives the key "valeur" and
    // the value "g=9.809_m/s2". Lines before the first section have no constant to go to and are
    // skipped.
    const std::size_t egal = l.find('=');
    if (liste.empty() || egal == std::string::npos) continue;
    std::string cle = l.substr(0, egal);
    for (char& c : cle)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (cle == "hint") liste.back().hint = l.substr(egal + 1);
    else if (cle == "valeur") liste.back().valeur = l.substr(egal + 1);
  }
  return true;
}

std::string FichierConstantesUtilisateur() {
  return RepertoireUtilisateur.empty() ? std::string() : JoinChemin(RepertoireUtilisateur, "constante.ini");
}
std::string FichierConstantesProgramme() {
  return RepertoireProgramme.empty() ? std::string() : JoinChemin(RepertoireProgramme, "constante.ini");
}

void ChargeConstantes() {
  std::vector<TconstanteUniv> l;
  if (LitFichierConstantes(FichierConstantesUtilisateur(), l) || LitFichierConstantes(FichierConstantesProgramme(), l))
    constantesUniv = l;
  else
    constantesUniv = ConstantesParDefaut();
}

bool EnregistreConstantes(const std::vector<TconstanteUniv>& lignes, std::string& erreur) {
  std::string texte;
  std::vector<TconstanteUniv> gardees;
  for (const TconstanteUniv& c : lignes) {
    if (c.titre.empty() || c.hint.empty() || c.valeur.empty()) continue;
    // A line break inside a cell would be read back as a separate line. One refused row stops the
    // whole save before anything is written.
    const bool sure = c.titre.find_first_of("]\r\n") == std::string::npos &&
                      (c.hint + c.valeur).find_first_of("\r\n") == std::string::npos;
    if (!sure) {
      erreur = "Constante " + c.titre + " : texte impossible à enregistrer";
      return false;
    }
    texte += "[" + c.titre + "]\nhint=" + c.hint + "\nvaleur=" + c.valeur + "\n";
    gardees.push_back(c);
  }
  const std::string nom = FichierConstantesUtilisateur();
  if (nom.empty() || !EcritFichierAtomique(nom, texte)) {
    erreur = "Impossible d'écrire le fichier " + (nom.empty() ? std::string("constante.ini") : nom);
    return false;
  }
  constantesUniv = gardees;
  return true;
}

std::string InsertionConstante(int i) {
  // An index outside the list gives an empty text.
  if (i < 0 || i >= static_cast<int>(constantesUniv.size())) return {};
  const TconstanteUniv& c = constantesUniv[static_cast<std::size_t>(i)];
  return "'" + c.hint + "\n" + c.valeur + "\n";
}
