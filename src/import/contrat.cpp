/*
 * Wraps foreign-file readers so that a failed open or merge leaves the user's document as it was,
 * and gives those readers bounded, index-checked access to pages and quantities. The open and
 * merge functions set the document aside, run the reader under an exception barrier, then either
 * restore the document or finish the new one. Readers normally fill the row at nmes with
 * EcritValeurCourante, then call PointSuivant to count it.
 */
#include "import/contrat.h"

#include <algorithm>
#include <cstdio>

#include "docfiles/configfenetres.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

// ---- Guard ------------------------------------------------------------------------

namespace {

// An exception derived from std::exception becomes an ordinary failure, its text replacing
// whatever the reader had left in erreurLecture.
bool lectureProtegee(const std::function<bool()>& lecteur) {
  try {
    return lecteur();
  } catch (const std::exception&) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
}

}  // namespace

bool OuvreFichierEtranger(const std::string& nom, const std::function<bool()>& lecteur) {
  if (!DocumentLibre(TavisOccupe::erreurLecture)) return false;
  TdocumentMisDeCote garde;
  if (!garde.garde()) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  if (!ViderDocumentPourLecture()) {  // a computation reads the document
    erreurLecture = messageDocumentOccupe;
    return false;
  }
  InstalleFenetresSansFenetre();
  FixeModeAcquisition(acqFichier);
  // A reader returning true is not enough: without a page, or without a current one, the open
  // counts as failed.
  if (!lectureProtegee(lecteur) || NbrePages <= 0 || pageCourante <= 0) {
    garde.restaure();
    return false;
  }
  garde.abandonne();
  CompileMemoLu();
  if (Tpage* p = PageCourante()) {
    p->AffecteConstParam(false);
    p->AffecteVariableP(false);
  }
  // Set only once everything has succeeded, so a failed open does not change the file name.
  nomFichierDocument = nom;
  return true;
}

bool FusionneFichierEtranger(const std::function<bool()>& lecteur) {
  TdocumentMisDeCote garde;
  if (!garde.garde()) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  // Noted before the reader runs, since adding pages may change the current one. If page 2 of 2
  // was current and one page is added, only page 3 is recomputed.
  const int pageAvant = pageCourante;
  InstalleFenetresSansFenetre();
  if (!lectureProtegee(lecteur)) {
    garde.restaure();
    return false;
  }
  garde.ajoutFait();
  if (calculsPage.RecalculP)
    for (int p = pageAvant + 1; p <= NbrePages; ++p)
      if (pages[static_cast<std::size_t>(p)]) calculsPage.RecalculP(*pages[static_cast<std::size_t>(p)]);
  if (Tpage* p = PageCourante()) {
    p->AffecteConstParam(false);
    p->AffecteVariableP(false);
  }
  return true;
}

// ---- Messages ---------------------------------------------------------------------

void BoiteErreurLecteur(const std::string& message) {
  AfficheErreur(message);
  erreurLecture.clear();
}

void BoiteMessageLecteur(const std::string& message) {
  if (hooks().afficheMessage) hooks().afficheMessage(message);
  erreurLecture.clear();
}

// ---- Document helpers --------------------------------------------------------------

bool EcritValeur(Tpage& p, int k, int i, double v) {
  if (k < 0 || k >= NbreSlots || i < 0) return false;
  TVecteur& col = p.ValeurVar[static_cast<std::size_t>(k)];
  // The bound is the column's size, not nmes, which lets EcritValeurCourante fill the row at nmes
  // before PointSuivant counts it.
  if (static_cast<std::size_t>(i) >= col.size()) return false;
  col[static_cast<std::size_t>(i)] = v;
  return true;
}

bool EcritValeurCourante(Tpage& p, int k, double v) { return EcritValeur(p, k, p.nmes(), v); }

bool PointSuivant(Tpage& p) {
  if (p.nmes() >= MaxPoints) return false;
  const int avant = p.nmes();
  p.setNmes(avant + 1);
  // Compares the count again because setNmes may leave it unchanged; the caller then learns that
  // the row was not added.
  return p.nmes() > avant;
}

void FixeUnite(int k, const std::string& unite) {
  if (IndexGrandeurValide(k) && grandeurs[static_cast<std::size_t>(k)])
    grandeurs[static_cast<std::size_t>(k)]->setNomUnite(unite);
}

void FixeSignification(int k, const std::string& texte) {
  if (IndexGrandeurValide(k) && grandeurs[static_cast<std::size_t>(k)])
    grandeurs[static_cast<std::size_t>(k)]->fonct.expression = texte;
}

// Pages are numbered from 1, so 0 means there is no current page.
Tpage* PageCourante() {
  if (pageCourante < 1 || pageCourante > NbrePages) return nullptr;
  return pages[static_cast<std::size_t>(pageCourante)];
}

bool EstVariable(int k) {
  return IndexGrandeurValide(k) && grandeurs[static_cast<std::size_t>(k)] &&
         grandeurs[static_cast<std::size_t>(k)]->genreG == Variable;
}
bool EstConstante(int k) {
  return IndexGrandeurValide(k) && grandeurs[static_cast<std::size_t>(k)] &&
         grandeurs[static_cast<std::size_t>(k)]->genreG == Constante;
}
bool EstVariableExp(int k) {
  // EstVariable runs first and guarantees a valid, non-null entry before fonct is read.
  return EstVariable(k) && grandeurs[static_cast<std::size_t>(k)]->fonct.genreC == g_experimentale;
}

void DateEnJours(int i) {
  if (!EstVariable(i)) return;
  Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
  // The rename comes first so that the name "Date" is free for the text quantity created below.
  g->nom = "t";
  g->setNomUnite("jour");
  g->FormatU = fDefaut;
  const TcodeGrandeur d = AjouteExperimentale("Date", Variable);
  if (!IndexGrandeurValide(d)) return;
  grandeurs[d]->fonct.genreC = g_texte;
  ConstruitListes();
  for (int n = 1; n <= NbrePages; ++n) {
    Tpage* p = pages[static_cast<std::size_t>(n)];
    if (!p || p->nmes() == 0) continue;
    TVecteur& col = p->ValeurVar[static_cast<std::size_t>(i)];
    // Copied, not referenced: the first pass of the loop turns col[0] into 0. Each page has its
    // own origin.
    const double origine = col[0];
    for (int j = 0; j < p->nmes(); ++j) {
      // The text must be written before the subtraction, while the cell still holds the full day
      // number: 45000, 45001, 45003 become 0, 1, 3.
      p->setTexteVar(d, j, FormatDateTimeFS("dd mmm yyyy", col[static_cast<std::size_t>(j)]));
      col[static_cast<std::size_t>(j)] -= origine;
    }
  }
}
