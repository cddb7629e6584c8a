#include "docfiles/sauvegardedoc.h"

#include <cstdio>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"
#include "numeric/modules.h"

bool ViderDocumentPourLecture() {
  if (!RazDocument()) return false;
  FermeAnalysesSansFenetre();
  auto& w = fenetresDocument;
  for (TconfigFenetre* f : {static_cast<TconfigFenetre*>(w.valeurs), static_cast<TconfigFenetre*>(w.grapheVariab)})
    if (auto* b = dynamic_cast<TconfigBrute*>(f)) b->sousSections.clear();
  if (auto* v = dynamic_cast<TvaleursSansFenetre*>(w.valeurs)) *v = TvaleursSansFenetre();
  if (auto* g = dynamic_cast<TgrapheVariabSansFenetre*>(w.grapheVariab)) *g = TgrapheVariabSansFenetre();
  return true;
}

TdocumentMisDeCote::TdocumentMisDeCote() {
  pageCourante_ = pageCourante;
  nomFichierDocument_ = nomFichierDocument;
  modeAcquisition_ = ModeAcquisition;
  programmeAcquisition_ = ProgrammeAcquisition;
  modifFichier_ = ModifFichier;
  vide_ = NbreGrandeurs == 0 && NbrePages == 0;
  if (vide_) {
    ok_ = true;
    return;
  }
  fichier_ = NomFichierTemporaire("document", ".kw3");
  if (fichier_.empty()) return;
  std::string erreur;
  ok_ = EcritDocumentKw3(fichier_, erreur, true);
  if (!ok_) {
    std::remove(fichier_.c_str());
    fichier_.clear();
  }
}

TdocumentMisDeCote::~TdocumentMisDeCote() { abandonne(); }

void TdocumentMisDeCote::abandonne() {
  if (!fichier_.empty()) std::remove(fichier_.c_str());
  fichier_.clear();
}

bool TdocumentMisDeCote::restaure() {
  const std::string message = erreurLecture;
  if (!ViderDocumentPourLecture()) return false;  // a computation reads it: left as it is
  bool ok = true;
  if (!vide_) {
    ok = ok_ && LitDocumentKw3(fichier_);
    if (pageCourante_ >= 1 && pageCourante_ <= NbrePages) {
      pageCourante = pageCourante_;
      pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(false);
      pages[static_cast<std::size_t>(pageCourante)]->AffecteVariableP(false);
    }
  }
  nomFichierDocument = nomFichierDocument_;
  ModeAcquisition = modeAcquisition_;
  ProgrammeAcquisition = programmeAcquisition_;
  ModifFichier = modifFichier_;
  erreurLecture = message;
  abandonne();
  return ok;
}

bool OuvreDocumentProtege(const std::function<bool()>& lecteur) {
  // The pages must not be emptied under a computation in progress.
  if (DocumentOccupe()) {
    erreurLecture = messageDocumentOccupe;
    return false;
  }
  TdocumentMisDeCote garde;
  if (!garde.garde()) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  if (!ViderDocumentPourLecture()) {
    erreurLecture = messageDocumentOccupe;
    return false;
  }
  bool ok = false;
  try {
    ok = lecteur();
  } catch (const std::exception&) {
    ok = false;
    if (erreurLecture.empty()) erreurLecture = messageErreurLectureFichier;
  }
  if (!ok) {
    garde.restaure();
    return false;
  }
  garde.abandonne();
  return true;
}

bool OuvreDocumentKw3(const std::string& nom) {
  const bool ok = OuvreDocumentProtege([&nom] { return LitDocumentKw3(nom); });
  if (ok) nomFichierDocument = nom;
  return ok;
}

void InstalleRelectureDocument() {
  relitDocumentAvantGroupement = [](const std::string& nom) {
    return OuvreDocumentProtege([&nom] { return LitDocumentKw3(nom); });
  };
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistre0 = EnregistreRaz(CoucheFichiers, InstalleRelectureDocument);
}  // namespace
