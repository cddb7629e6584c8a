/*
 * Settles what a start does when another copy may be running, and converts between a file name and
 * the single line that carries it to that copy. TexteLigneCommande reduces the parameters to one
 * text, DecideInstance picks the course, CheminSocketInstance finds the meeting point, and
 * MessageInstance and LitMessageInstance are each other's inverse. DecideInstance only returns its
 * verdict: it leaves PremiereInstance, the one shared variable, as it was.
 */
#include "numeric/instanceunique.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/dossiers.h"
#include "numeric/modules.h"

bool PremiereInstance = true;

namespace {
constexpr std::string_view motActive = "ACTIVE";
constexpr std::string_view motOuvre = "OUVRE ";
constexpr const char* nomSocket = "korvanel-instance";

// The user's runtime folder: a folder of the user's that nobody else may
// write into.
bool estDossier(const std::string& chemin) {
  struct stat st {};
  // 022 masks the write bits of group and others.
  return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 022) == 0;
}
}  // namespace

bool EstSwitchNouvelleInstance(std::string_view p) {
  return p.size() == 2 && p[0] == '/' && (p[1] == 'N' || p[1] == 'n');
}

std::string TexteLigneCommande(const std::vector<std::string>& parametres) {
  std::string texte;
  for (const std::string& p : parametres) {
    if (p.empty() || EstSwitch(p)) continue;
    if (!texte.empty()) texte += ' ';
    texte += p;
  }
  return texte;
}

TdecisionInstance DecideInstance(bool autreCopie, const std::vector<std::string>& parametres) {
  if (!autreCopie) return TdecisionInstance::demarre;
  // Scanned only once another copy is known, so "/N" on a first start still gives demarre.
  for (const std::string& p : parametres)
    if (EstSwitchNouvelleInstance(p)) return TdecisionInstance::demarreSeconde;
  return TdecisionInstance::transmet;
}

std::string CheminSocketInstance() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && estDossier(runtime)) return JoinChemin(runtime, nomSocket);
  const std::string prive = RepertoireTempPrive();
  if (prive.empty()) return {};
  return JoinChemin(prive, nomSocket);
}

std::string MessageInstance(const std::string& fichier) {
  if (fichier.empty()) return std::string(motActive) + "\n";
  // The blank is part of motOuvre, so the name begins right after it.
  std::string m(motOuvre);
  for (char c : fichier) {
    if (c == '\\')
      m += "\\\\";
    else if (c == '\n')
      m += "\\n";
    else
      m += c;
  }
  return m + "\n";
}

std::optional<std::string> LitMessageInstance(std::string_view ligne) {
  if (!ligne.empty() && ligne.back() == '\n') ligne.remove_suffix(1);
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  if (ligne == motActive) return std::string();
  if (!ligne.starts_with(motOuvre)) return std::nullopt;
  ligne.remove_prefix(motOuvre.size());
  std::string nom;
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    if (ligne[i] != '\\') {
      nom += ligne[i];
      continue;
    }
    // A backslash must be followed by its code; a line cut after one is refused whole, not opened
    // under a shortened name.
    if (i + 1 >= ligne.size()) return std::nullopt;
    const char suivant = ligne[++i];
    if (suivant == '\\')
      nom += '\\';
    else if (suivant == 'n')
      nom += '\n';
    else
      return std::nullopt;
  }
  // MessageInstance writes an empty name as ACTIVE, so OUVRE with nothing behind it is no message.
  if (nom.empty()) return std::nullopt;
  return nom;
}

void RazInstanceUnique() { PremiereInstance = true; }

namespace {
// The constant exists only so that the registration runs during static initialisation.
[[maybe_unused]] const bool razEnregistreInstanceunique = EnregistreRaz(RazInstanceUnique);
}
