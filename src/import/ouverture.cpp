/*
 * Picks the reader for a foreign file from its extension and hands it, as a callable, to the
 * shared routines that open or merge. Two switches hold the choice, one for each operation, and an
 * empty callable means that the format has no reader there. The same switches answer whether a
 * format is supported, so a case added to one is known at once to the queries. At start-up the
 * entry points are installed in a table of hooks for the code in docfiles/.
 */
#include "import/ouverture.h"

#include <functional>

#include "import/ccd.h"
#include "import/comptage.h"
#include "import/contrat.h"
#include "import/csv.h"
#include "import/fits.h"
#include "import/hdf5.h"
#include "import/lab.h"
#include "import/loggerpro.h"
#include "import/votable.h"
#include "import/xlsx.h"
#include "docfiles/formats.h"
#include "docfiles/litkvd.h"
#include "docfiles/litkw3.h"
#include "docfiles/ouverture.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"

namespace {

// The foreign readers of the formats' table, by kind: open, then merge.
std::function<bool()> lecteurOuverture(const std::string& nom, Tlecteur l) {
  // Each lambda copies the name, so the callable remains valid after the caller's string is gone.
  switch (l) {
    case Tlecteur::csv: return [=] { return LitFichierCSV(nom, true, false); };
    case Tlecteur::csvPasco: return [=] { return LitFichierCSV(nom, true, true); };
    case Tlecteur::xlsx: return [=] { return LitFichierXlsx(nom); };
    case Tlecteur::fits: return [=] { return LitFichierFits(nom); };
    case Tlecteur::lab: return [=] { return LitFichierLab(nom); };
    case Tlecteur::cpt: return [=] { return LitFichierCpt(nom); };
    case Tlecteur::eps: return [=] { return LitFichierCCD(nom); };
    case Tlecteur::cmbl: return [=] { return LitFichierCmbl(nom); };
    case Tlecteur::votable: return [=] { return LitFichierVOTable(nom, true); };
    case Tlecteur::hdf5: return [=] { return LitFichierHdf5(nom); };
    default: return {};
  }
}

std::function<bool()> lecteurFusion(const std::string& nom, Tlecteur l) {
  switch (l) {
    case Tlecteur::csv: return [=] { return LitFichierCSV(nom, false, false); };
    case Tlecteur::eps: return [=] { return AjouteFichierCCD(nom); };
    // Same call as for opening: this reader tells the two apart by whether the document already
    // has pages, where the CSV and VOTable readers take a flag.
    case Tlecteur::cmbl: return [=] { return LitFichierCmbl(nom); };
    case Tlecteur::votable: return [=] { return LitFichierVOTable(nom, false); };
    case Tlecteur::cpt: return [=] { return AjouteFichierCpt(nom); };
    case Tlecteur::fits: return [=] { return AjouteFichierFits(nom); };
    default: return {};
  }
}

}  // namespace

// The callable is built with an empty name and tested for existence, never run.
bool LecteurImport(Tlecteur l) { return static_cast<bool>(lecteurOuverture({}, l)); }

// LAB answers true although lecteurFusion has no case for it, as FusionneFichierImport deals with
// it by a message of its own.
bool LecteurFusionImport(Tlecteur l) { return l == Tlecteur::lab || static_cast<bool>(lecteurFusion({}, l)); }

bool OuvreFichierImport(const std::string& nomFichier, bool isPasco) {
  auto lecteur = lecteurOuverture(nomFichier, LecteurOuverture(ExtensionMaj(nomFichier), isPasco));
  if (!lecteur) {
    erreurLecture = messageDonneesIncorrectes;
    return false;
  }
  return OuvreFichierEtranger(nomFichier, lecteur);
}

bool FusionneFichierImport(const std::string& nomFichier) {
  const Tlecteur l = LecteurAjout(ExtensionMaj(nomFichier));
  // Must come before the lookup, which would give the general message; erreurLecture is left empty
  // because the box has already been shown.
  if (l == Tlecteur::lab) {
    AfficheErreur("Impossible de fusionner des fichiers LAB");
    erreurLecture.clear();
    return false;
  }
  auto lecteur = lecteurFusion(nomFichier, l);
  if (!lecteur) {
    erreurLecture = messageImpossibleAjouter;
    return false;
  }
  return FusionneFichierEtranger(lecteur);
}

bool OuvreFichierCSVhorizontal(const std::string& nomFichier) {
  // The name is captured by reference here, so the reader has to run before this call returns.
  return OuvreFichierEtranger(nomFichier, [&] { return LitFichierCSVhorizontal(nomFichier, 1); });
}

namespace {
// The macro server's openings (docfiles/) reach the foreign readers
// through the formats' table.
[[maybe_unused]] const bool installe = [] {
  TlecteursEtrangers& l = lecteursEtrangers();
  l.lit = LecteurImport;
  l.ouvre = [](const std::string& nom, bool isPasco) { return OuvreFichierImport(nom, isPasco); };
  // LAB is excluded again: the hook reports formats that can really be merged.
  l.fusionLue = [](Tlecteur k) { return k != Tlecteur::lab && LecteurFusionImport(k); };
  l.fusionne = FusionneFichierImport;
  return true;
}();
}  // namespace
