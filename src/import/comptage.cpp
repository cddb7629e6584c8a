/*
 * Loads a binary radioactivity histogram into a new page. Two header records fill constants 2 and
 * 3, a later one gives the first value of N, and the rest are the frequencies F. LitFichierCpt
 * creates the four quantities, AjouteFichierCpt checks that the document already has them, and
 * both depend on their sitting at indexes 0 to 3 when litComptes stores the data.
 */
#include "import/comptage.h"

#include "docfiles/litkvd.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

constexpr std::size_t EnTeteCpt = 5;  // records before N0

bool litComptes(const std::string& nom) {
  std::string octets;
  // Five header records, N0, then at most one page of counts.
  const std::uint64_t maxOctets = 2 * (EnTeteCpt + 1 + static_cast<std::uint64_t>(MaxPoints));
  if (!LitOctetsFichier(nom, octets, TailleMaxFichierTexte)) return false;
  if (octets.size() > maxOctets) {
    // Counts beyond a page: told, and the user asked whether to keep the
    // first ones.
    const long long audela = static_cast<long long>((octets.size() - maxOctets) / 2);
    // Three bytes too many make one extra record and raise the question; a single extra byte makes
    // none and is cut off silently.
    if (audela > 0 && !ConfirmeLignesIgnorees(MaxPoints, audela)) return false;
    octets.resize(maxOctets);
  }
  const std::size_t n = octets.size() / 2;  // an odd last byte is not read
  // At least seven records are needed: five of header, N0 and one count.
  if (n < EnTeteCpt + 2) return false;
  auto record = [&](std::size_t i) {
    // The low byte comes first: 0x2C then 0x01 gives 300. Going through unsigned char keeps bytes
    // above 0x7F from being sign-extended where char is signed.
    return static_cast<unsigned>(static_cast<unsigned char>(octets[2 * i])) |
           static_cast<unsigned>(static_cast<unsigned char>(octets[2 * i + 1])) << 8;
  };
  if (!AjoutePage()) return false;
  Tpage& p = *PageCourante();
  p.ValeurConst[2] = record(0);
  p.ValeurConst[3] = record(1);
  const double n0 = record(EnTeteCpt);
  FixeModeAcquisition(acqFichier);
  const int comptes = static_cast<int>(n - EnTeteCpt - 1);
  p.setNmes(comptes);
  // The size obtained is checked before any value is written.
  if (p.nmes() != comptes) return false;
  for (int k = 0; k < comptes; ++k) {
    // N is not stored per row but rebuilt: with N0 = 3 the rows hold 3, 4, 5 and so on.
    EcritValeur(p, 0, k, n0 + k);
    EcritValeur(p, 1, k, record(EnTeteCpt + 1 + static_cast<std::size_t>(k)));
  }
  return true;
}

}  // namespace

bool LitFichierCpt(const std::string& NomFichier) {
  erreurLecture = messageImpossibleAjouter;
  struct Tdef { const char* nom; TgenreGrandeur genre; const char* sens; const char* unite; };
  // The order of this table is the order of the indexes litComptes uses: N 0, F 1, d 2, dt 3.
  static const Tdef defs[4] = {
      {"N", Variable, "Nombre de désintégrations pendant dt", ""},
      {"F", Variable, "Fréquence (nombre de fois où l'on trouve le nombre N)", ""},
      {"d", Constante, "Distance entre la source radioactive et le détecteur", "mm"},
      {"dt", Constante, "Durée du comptage", "s"}};
  for (const Tdef& d : defs) {
    const TcodeGrandeur q = AjouteExperimentale(d.nom, d.genre);
    FixeSignification(q, d.sens);
    FixeUnite(q, d.unite);
  }
  // Confirms that the quantities just created landed at the expected indexes before any data is
  // written there.
  if (!(EstVariable(0) && EstVariable(1) && EstConstante(2) && EstConstante(3))) return false;
  const bool ok = litComptes(NomFichier);
  FixeModeAcquisition(acqFichier);
  return ok;
}

bool AjouteFichierCpt(const std::string& NomFichier) {
  erreurLecture = messageImpossibleAjouter;
  // Only the kinds at these four positions are compared, not the names or units.
  if (!(EstVariableExp(0) && EstVariableExp(1) && EstConstante(2) && EstConstante(3))) {
    BoiteErreurLecteur(messageFichiersIncompatibles);
    return false;
  }
  return litComptes(NomFichier);
}
