#include "docfiles/sauvegardedoc.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "document/pagecourante.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/modules.h"

namespace {

// The guard taken last, still keeping (guards are taken in scopes, one
// inside another).
TdocumentMisDeCote* gardeActive = nullptr;

}  // namespace

bool ViderDocumentPourLecture() {
  if (DocumentOccupe()) return false;
  TdocumentMisDeCote::PrendPagesAvantVidage();
  if (!RazDocument()) return false;
  // What is read next comes from a file until its reader says otherwise: a
  // simulation's rules (at least 8 rows, the abscissa refilled) must not
  // reach the pages it makes. A guard puts the previous origin back.
  FixeModeAcquisition(acqFichier);
  FermeFenetresAnalyse();
  auto& w = fenetresDocument;
  // The windows forget what the previous document gave them (the data
  // window its sheet lines, the graph window its annotations, scales and
  // model text).
  for (TconfigFenetre* f : {static_cast<TconfigFenetre*>(w.valeurs), static_cast<TconfigFenetre*>(w.grapheVariab)})
    if (f) f->VideConfig();
  if (auto* v = dynamic_cast<TvaleursSansFenetre*>(w.valeurs)) *v = TvaleursSansFenetre();
  if (auto* g = dynamic_cast<TgrapheVariabSansFenetre*>(w.grapheVariab)) *g = TgrapheVariabSansFenetre();
  return true;
}

TdocumentMisDeCote::TdocumentMisDeCote(bool copieComplete) : complet_(copieComplete) {
  pageCourante_ = pageCourante;
  nomFichierDocument_ = nomFichierDocument;
  modeAcquisition_ = ModeAcquisition;
  programmeAcquisition_ = ProgrammeAcquisition;
  revision_ = TgardeRevision();
  vide_ = NbreGrandeurs == 0 && NbrePages == 0;
  nbrePages_ = NbrePages;
  for (int p = 1; p <= NbrePages; ++p) pagesAvant_.push_back(pages[static_cast<std::size_t>(p)]);
  for (int i = 0; i < NbreGrandeurs; ++i) {
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    Tquantite q;
    q.adresse = g;
    if (g) {
      q.unite = *g;
      q.expression = g->fonct.expression;
      q.genre = g->genreG;
      q.calcul = g->fonct.genreC;
    }
    quantites_.push_back(std::move(q));
  }
  pileAvant_ = pileSauvegarde.size();
  precedente_ = gardeActive;
  gardeActive = this;
  actif_ = true;
  if (vide_) {
    ok_ = true;
    return;
  }
  fichier_ = NomFichierTemporaire("document", ".kw3");
  if (fichier_.empty()) return;
  std::string erreur;
  if (complet_) {
    ok_ = EcritDocumentKw3(fichier_, erreur, true);
  } else {
    // The definitions and the first row of each page only (a text column
    // is written with its rows): the rows stay in the pages, moved aside if
    // the document is emptied.
    std::vector<int> lignes;
    for (Tpage* p : pagesAvant_) {
      lignes.push_back(p ? p->nmes() : 0);
      if (p) p->setNmes(std::min(p->nmes(), 1));
    }
    ok_ = EcritDocumentKw3(fichier_, erreur, true);
    for (std::size_t k = 0; k < pagesAvant_.size(); ++k)
      if (pagesAvant_[k]) pagesAvant_[k]->setNmes(lignes[k]);
  }
  if (!ok_) {
    std::remove(fichier_.c_str());
    fichier_.clear();
  }
}

TdocumentMisDeCote::~TdocumentMisDeCote() {
  abandonne();
  if (gardeActive == this) {
    gardeActive = precedente_;
  } else {
    for (TdocumentMisDeCote* g = gardeActive; g; g = g->precedente_)
      if (g->precedente_ == this) {
        g->precedente_ = precedente_;
        break;
      }
  }
}

void TdocumentMisDeCote::PrendPagesAvantVidage() {
  TdocumentMisDeCote* g = gardeActive;
  if (g && g->actif_ && g->ok_ && !g->complet_ && !g->pagesPrises_) g->prendPages();
}

void TdocumentMisDeCote::prendPages() {
  // Only the pages of the document the guard saw (a reader in between may
  // have changed nothing yet: the document is emptied right after the
  // guard is taken).
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage*& page = pages[static_cast<std::size_t>(p)];
    if (page) pages_.emplace_back(page);
    page = nullptr;
  }
  NbrePages = 0;
  pageCourante = 0;
  pagesPrises_ = true;
}

void TdocumentMisDeCote::libere() {
  pages_.clear();
  pagesAvant_.clear();
  quantites_.clear();
}

void TdocumentMisDeCote::abandonne() {
  if (!fichier_.empty()) std::remove(fichier_.c_str());
  fichier_.clear();
  libere();
  actif_ = false;
}

void TdocumentMisDeCote::ajoutFait() {
  abandonne();
  AvanceRevision();
}

bool TdocumentMisDeCote::remetPages() {
  for (int p = NbrePages; p >= 1; --p) {
    delete pages[static_cast<std::size_t>(p)];
    pages[static_cast<std::size_t>(p)] = nullptr;
  }
  NbrePages = 0;
  const int k = std::min(static_cast<int>(pages_.size()), MaxPages);
  for (int p = 1; p <= k; ++p) pages[static_cast<std::size_t>(p)] = pages_[static_cast<std::size_t>(p - 1)].release();
  pages_.clear();
  NbrePages = k;
  // Slot j of a page holds quantity j: the quantities read back are matched
  // to the ones kept by name and kind (the same order when the definitions
  // read back are those written).
  const int n = NbreGrandeurs;
  const int m = static_cast<int>(quantites_.size());
  std::vector<int> source(static_cast<std::size_t>(n), -1);
  std::vector<bool> pris(static_cast<std::size_t>(m), false);
  bool identite = n == m;
  for (int j = 0; j < n; ++j) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(j)];
    if (!g) continue;
    for (int i = 0; i < m; ++i) {
      const Tquantite& q = quantites_[static_cast<std::size_t>(i)];
      if (pris[static_cast<std::size_t>(i)] || q.unite.nom != g->nom || q.genre != g->genreG) continue;
      source[static_cast<std::size_t>(j)] = i;
      pris[static_cast<std::size_t>(i)] = true;
      break;
    }
    if (source[static_cast<std::size_t>(j)] != j) identite = false;
  }
  if (identite) return true;
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage& page = *pages[static_cast<std::size_t>(p)];
    std::vector<int> position(static_cast<std::size_t>(m)), occupant(NbreSlots, -1);
    for (int i = 0; i < m; ++i) {
      position[static_cast<std::size_t>(i)] = i;
      occupant[static_cast<std::size_t>(i)] = i;
    }
    for (int j = 0; j < n; ++j) {
      const int i = source[static_cast<std::size_t>(j)];
      if (i < 0) continue;
      const int s = position[static_cast<std::size_t>(i)];
      if (s == j) continue;
      page.TransfereVariabP(j, s);
      std::swap(occupant[static_cast<std::size_t>(j)], occupant[static_cast<std::size_t>(s)]);
      position[static_cast<std::size_t>(i)] = j;
      if (const int o = occupant[static_cast<std::size_t>(s)]; o >= 0) position[static_cast<std::size_t>(o)] = s;
    }
    // Quantities without rows kept get empty columns; kept rows of a
    // quantity that did not come back are freed.
    for (int j = 0; j < n; ++j)
      if (source[static_cast<std::size_t>(j)] < 0) {
        page.LibereGrandeurP(j);
        page.AjouteGrandeurP(j);
      }
    for (int s = n; s < NbreSlots && s < std::max(m, n); ++s) page.LibereGrandeurP(s);
  }
  return true;
}

bool TdocumentMisDeCote::annuleAjouts() {
  // The undo entries of the reader, newest first.
  while (pileSauvegarde.size() > pileAvant_) pileSauvegarde.pop_back();
  for (int p = NbrePages; p > nbrePages_; --p) {
    delete pages[static_cast<std::size_t>(p)];
    pages[static_cast<std::size_t>(p)] = nullptr;
  }
  NbrePages = std::min(NbrePages, nbrePages_);
  bool ok = NbrePages == nbrePages_;
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[static_cast<std::size_t>(p)] != pagesAvant_[static_cast<std::size_t>(p - 1)]) ok = false;
  const int m = static_cast<int>(quantites_.size());
  // From the last quantity added back, each leaving the table and the
  // pages before it is freed.
  while (NbreGrandeurs > m) {
    const int index = NbreGrandeurs - 1;
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(index)];
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[static_cast<std::size_t>(p)]) pages[static_cast<std::size_t>(p)]->LibereGrandeurP(index);
    if (g) g->DelieVecteurs();
    grandeurs[static_cast<std::size_t>(index)] = nullptr;
    --NbreGrandeurs;
    if (g) LibereGrandeur(g);
  }
  if (NbreGrandeurs != m) ok = false;
  for (int i = 0; i < std::min(m, NbreGrandeurs); ++i) {
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    const Tquantite& q = quantites_[static_cast<std::size_t>(i)];
    if (g != q.adresse) {
      ok = false;
      continue;
    }
    if (!g) continue;
    static_cast<Tunite&>(*g) = q.unite;
    g->fonct.expression = q.expression;
    g->genreG = q.genre;
    g->fonct.genreC = q.calcul;
  }
  ConstruitListes();
  return ok;
}

bool TdocumentMisDeCote::restaure() {
  const std::string message = erreurLecture;
  actif_ = false;  // the emptying below is the guard's own
  bool ok = true;
  const bool vide = complet_ || pagesPrises_ || vide_;
  if (vide) {
    if (!ViderDocumentPourLecture()) return false;  // a computation reads it: left as it is
    if (!vide_) {
      ok = ok_ && LitDocumentKw3(fichier_);
      if (!complet_) ok = remetPages() && ok;
    }
  } else {
    if (DocumentOccupe()) return false;
    ok = annuleAjouts();
  }
  if (PageNumero(pageCourante_)) {
    pageCourante = pageCourante_;
    pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(false);
    pages[static_cast<std::size_t>(pageCourante)]->AffecteVariableP(false);
  }
  nomFichierDocument = nomFichierDocument_;
  FixeModeAcquisition(modeAcquisition_);
  ProgrammeAcquisition = programmeAcquisition_;
  revision_.remet();
  erreurLecture = message;
  abandonne();
  // The windows emptied for the read take the document back (the graph
  // window its model text and settings).
  if (vide) NotifieMaj(MajFichier);
  return ok;
}

bool OuvreDocumentProtege(const std::function<bool()>& lecteur) {
  // The pages must not be emptied under a computation in progress.
  if (!DocumentLibre(TavisOccupe::erreurLecture)) return false;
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
    const bool ok = OuvreDocumentProtege([&nom] { return LitDocumentKw3(nom); });
    // The windows emptied for the read take the document read back.
    if (ok) NotifieMaj(MajFichier);
    return ok;
  };
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreSauvegardedoc = EnregistreRaz(InstalleRelectureDocument);
}  // namespace
