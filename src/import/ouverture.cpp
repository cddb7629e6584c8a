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
#include "docfiles/litkvd.h"
#include "docfiles/litkw3.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"

namespace {

std::string extension(const std::string& nom) {
  const std::size_t p = nom.find_last_of("./");
  if (p == std::string::npos || nom[p] != '.') return {};
  std::string e = nom.substr(p);
  for (char& c : e)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return e;
}

std::function<bool()> lecteurOuverture(const std::string& nom, bool isPasco) {
  const std::string e = extension(nom);
  if (e == ".CSV") return [=] { return LitFichierCSV(nom, true, isPasco); };
  if (e == ".TXT" && isPasco) return [=] { return LitFichierCSV(nom, true, true); };
  if (e == ".XLSX") return [=] { return LitFichierXlsx(nom); };
  if (e == ".FIT" || e == ".FITS") return [=] { return LitFichierFits(nom); };
  if (e == ".LAB") return [=] { return LitFichierLab(nom); };
  if (e == ".CPT") return [=] { return LitFichierCpt(nom); };
  if (e == ".EPS") return [=] { return LitFichierCCD(nom); };
  if (e == ".XMBL" || e == ".CMBL" || e == ".QMBL") return [=] { return LitFichierCmbl(nom); };
  if (e == ".XML") return [=] { return LitFichierVOTable(nom, true); };
  if (e == ".H5") return [=] { return LitFichierHdf5(nom); };
  return {};
}

std::function<bool()> lecteurFusion(const std::string& nom) {
  const std::string e = extension(nom);
  if (e == ".CSV") return [=] { return LitFichierCSV(nom, false, false); };
  if (e == ".EPS") return [=] { return AjouteFichierCCD(nom); };
  if (e == ".XMBL" || e == ".CMBL" || e == ".QMBL") return [=] { return LitFichierCmbl(nom); };
  if (e == ".XML") return [=] { return LitFichierVOTable(nom, false); };
  if (e == ".CPT") return [=] { return AjouteFichierCpt(nom); };
  if (e == ".FIT" || e == ".FITS") return [=] { return AjouteFichierFits(nom); };
  return {};
}

}  // namespace

bool ExtensionImport(const std::string& nomFichier) {
  return static_cast<bool>(lecteurOuverture(nomFichier, false)) || extension(nomFichier) == ".TXT";
}

bool ExtensionFusionImport(const std::string& nomFichier) {
  return static_cast<bool>(lecteurFusion(nomFichier)) || extension(nomFichier) == ".LAB";
}

bool OuvreFichierImport(const std::string& nomFichier, bool isPasco) {
  auto lecteur = lecteurOuverture(nomFichier, isPasco);
  if (!lecteur) {
    erreurLecture = messageDonneesIncorrectes;
    return false;
  }
  return OuvreFichierEtranger(nomFichier, lecteur);
}

bool FusionneFichierImport(const std::string& nomFichier) {
  if (extension(nomFichier) == ".LAB") {
    AfficheErreur("Impossible de fusionner des fichiers LAB");
    erreurLecture.clear();
    return false;
  }
  auto lecteur = lecteurFusion(nomFichier);
  if (!lecteur) {
    erreurLecture = messageImpossibleAjouter;
    return false;
  }
  return FusionneFichierEtranger(lecteur);
}

bool OuvreFichierCSVhorizontal(const std::string& nomFichier) {
  return OuvreFichierEtranger(nomFichier, [&] { return LitFichierCSVhorizontal(nomFichier, 1); });
}
