/*
 * Replaces the open document by a file's contents and holds the hooks through which the shell
 * takes part. LitFichier goes through the litFichier hook, whose default leads back to ouvre.
 * There the file is checked, the save question asked, a reader chosen by extension and the result
 * settled: finOuvertureFichier on success, the message and the former name on failure. Readers
 * pass their error text through erreurLecture, and lectureFichier marks the reading in progress.
 */
#include "docfiles/ouverture.h"

#include <filesystem>

#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/formats.h"
#include "docfiles/fusion.h"
#include "docfiles/litkvd.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "docfiles/xmldoc.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

// Declared early because the default litFichier hook below calls it.
bool ouvre(const std::string& nom, bool verif, bool tableauSeul);

TservicesOuverture servicesDefaut() {
  TservicesOuverture s;
  s.demandeSauvegarde = [] { return true; };
  s.ouvreFenetres = [] { InstalleFenetresSansFenetre(); };
  s.finOuvertureFichier = [](bool ok) { FinOuvertureFichierCoeur(ok); };
  s.sauveEtatCourant = [] {};
  s.sauveSiGrandeursAjoutees = [] {};
  s.premierPlan = [](bool) { FinPremierPlan(); };
  s.litFichier = [](const std::string& nom, bool verif) { return ouvre(nom, verif, false); };
  return s;
}

TservicesOuverture services = servicesDefaut();

}  // namespace

TservicesOuverture& servicesOuverture() { return services; }

// Built at the first call, so readers can be installed during static initialization whatever the
// order of the units. RazServicesOuverture does not reset it.
TlecteursEtrangers& lecteursEtrangers() {
  static TlecteursEtrangers l;
  return l;
}
void RazServicesOuverture() { services = servicesDefaut(); }

void FinPremierPlan() {
  lectureFichier = false;
  ajoutFichier = false;
}

// The notification comes last, so that listeners find the flags, the name and the current page
// already settled. Pages count from 1 and empty slots are skipped.
void FinOuvertureFichierCoeur(bool lectureOK) {
  lectureFichier = false;
  ajoutFichier = false;
  FixeModifFichier(false);
  if (lectureOK) {
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[static_cast<std::size_t>(p)])
        pages[static_cast<std::size_t>(p)]->NbrePointsSauves = pages[static_cast<std::size_t>(p)]->nmes();
  } else {
    if (!erreurLecture.empty()) {
      AfficheErreur(erreurLecture);
      erreurLecture.clear();
    }
    nomFichierDocument.clear();
  }
  pageCourante = NbrePages > 0 ? 1 : 0;
  if (pageCourante == 1 && pages[1]) {
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
  }
  NotifieMaj(MajFichier, 0);
}

TgenreFichier GenreFichier(const std::string& nom) {
  switch (LecteurOuverture(ExtensionMaj(nom), false)) {
    case Tlecteur::kw3: return TgenreFichier::kw3;
    case Tlecteur::kxml: return TgenreFichier::kxml;
    case Tlecteur::kvd: return TgenreFichier::kvd;
    // Foreign kinds also fall here; ouvre looks for an installed foreign reader before using this
    // result.
    default: return TgenreFichier::tableau;
  }
}

namespace {

bool ouvre(const std::string& nom, bool verif, bool tableauSeul) {
  std::error_code ec;
  // The error code form does not throw: a missing file, a folder or a FIFO all give false.
  if (!std::filesystem::is_regular_file(nom, ec)) {
    // The open document is not touched: only the message is shown.
    AfficheErreur(std::string(messageFichierNonTrouve) + " : " + nom);
    return false;
  }
  // Asked before any window or flag is touched, so a cancel leaves everything as it was.
  if (verif && !services.demandeSauvegarde()) return false;
  services.ouvreFenetres();
  lectureFichier = true;
  erreurLecture.clear();
  const TgenreFichier genre = tableauSeul ? TgenreFichier::tableau : GenreFichier(nom);
  const TlecteursEtrangers& etrangers = lecteursEtrangers();
  // Both hooks must be set, since calling an empty std::function throws. A table-only opening
  // skips them whatever the extension.
  const bool etranger = !tableauSeul && etrangers.lit && etrangers.ouvre &&
                        etrangers.lit(LecteurOuverture(ExtensionMaj(nom), false));
  bool ok = false;
  if (etranger) {
    TCurseurAttente attente;
    ok = etrangers.ouvre(nom, false);
  } else {
    // Limited to this block, so attente is destroyed before an error box or the end-of-opening
    // hook runs.
    TCurseurAttente attente;
    switch (genre) {
      case TgenreFichier::kw3: ok = OuvreDocumentKw3(nom); break;
      case TgenreFichier::kxml: ok = OuvreDocumentXML(nom); break;
      case TgenreFichier::kvd: ok = OuvreDocumentDOS(nom); break;
      case TgenreFichier::tableau: {
        // Kept so that a failed import can put the acquisition mode back.
        const std::uint8_t mode = ModeAcquisition;
        ok = OuvreDocumentProtege([&nom] {
          const bool r = FormDDE.ImporteFichierTableur(nom);
          // A refusal without an explanation gets the general format message, so the user is never
          // left without one.
          if (!r && erreurLecture.empty()) erreurLecture = messageFormatFichierIncorrect;
          return r;
        });
        if (ok) {
          nomFichierDocument = nom;
          FixeModeAcquisition(acqFichier);
        } else {
          FixeModeAcquisition(mode);
        }
        break;
      }
    }
  }
  if (!ok) {
    // The open document came back; only the message remains to be shown.
    const std::string message = erreurLecture;
    // Message and name are copied before the error box and the name is set again after it, so
    // nothing done while the box is shown can change which document is named.
    const std::string nomGarde = nomFichierDocument;
    lectureFichier = false;
    if (!message.empty()) AfficheErreur(message);
    erreurLecture.clear();
    nomFichierDocument = nomGarde;
    return false;
  }
  services.finOuvertureFichier(true);
  return true;
}

}  // namespace

bool LitFichier(const std::string& nom, bool verif) { return services.litFichier(nom, verif); }
// Calls ouvre directly, not the litFichier hook, so even a ".kw3" name is read as a text table
// here.
bool OuvreFichierTableur(const std::string& nom, bool verif) { return ouvre(nom, verif, true); }

namespace {
[[maybe_unused]] const bool razEnregistreOuverture = EnregistreRaz(RazServicesOuverture);
}  // namespace
