/*
 * Reads a luminance profile from the vertices of a PostScript polyline into a new page, pixel
 * index in quantity 0 and luminance in quantity 1. LitFichierCCD creates these two quantities and
 * AjouteFichierCCD requires them to exist already; both then rely on litProfil, which writes by
 * fixed index. The general failure text is set before reading, and litProfil replaces it only when
 * the signature is absent.
 */
#include "import/ccd.h"

#include <charconv>

#include "docfiles/litkvd.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/entier.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

constexpr int PointsCCD = 2048;

// Two integers separated by blanks at the start of the line.
bool litSommet(std::string_view l, long& x, long& y) {
  auto saute = [&](std::size_t i) {
    while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
    return i;
  };
  std::size_t i = saute(0);
  // from_chars does not skip leading blanks, hence the call to saute before each number.
  auto r = std::from_chars(l.data() + i, l.data() + l.size(), x);
  if (r.ec != std::errc()) return false;
  i = saute(static_cast<std::size_t>(r.ptr - l.data()));
  // Something other than a blank right after x, as in "300.5 20", rejects the line. Text after y
  // is ignored.
  if (i == static_cast<std::size_t>(r.ptr - l.data()) && i < l.size()) return false;
  r = std::from_chars(l.data() + i, l.data() + l.size(), y);
  return r.ec == std::errc();
}

constexpr const char* messagePasCCD = "Ce n'est pas un fichier CCD";

bool litProfil(const std::string& nom) {
  TlignesFichier f;
  if (!f.charge(nom)) return false;
  if (!AjoutePage()) return false;
  std::string_view ligne;
  for (int i = 0; i < 4; ++i) f.lit(ligne);
  // Without its signature the file is refused with the one box the caller
  // shows: why, then "Impossible d'ajouter le fichier".
  if (ligne.find("Vesmar") == std::string_view::npos) {
    erreurLecture = std::string(messagePasCCD) + "\n" + messageImpossibleAjouter;
    return false;
  }
  for (int i = 0; i < 15; ++i) f.lit(ligne);
  Tpage& p = *PageCourante();
  // The page is sized for the maximum first because EcritValeur never grows a column; the real
  // count is set after the loop.
  p.setNmes(PointsCCD);
  int stockes = 0;
  int precedent = -1;
  bool premier = true;
  while (stockes < PointsCCD && f.lit(ligne)) {
    long x, y;
    if (!litSommet(ligne, x, y)) continue;
    // Undoes the drawing's scale and offset. Abscissas 303 and 304 give 0.66 and 1.16, both pixel
    // 1 once rounded, so the second vertex is skipped.
    const int pixel = arrondiEntier((static_cast<double>(x) - 301.68022) / 2.007870679);
    // The flag premier is needed because a first pixel may itself be -1, the initial value of
    // precedent.
    if (!premier && pixel == precedent) continue;
    premier = false;
    precedent = pixel;
    EcritValeur(p, 0, stockes, pixel);
    EcritValeur(p, 1, stockes, (static_cast<double>(y) - 1712.9242) / 6.024724314);
    ++stockes;
  }
  // The last vertex stored is not kept.
  p.setNmes(stockes > 0 ? stockes - 1 : 0);
  return p.nmes() > 0;
}

}  // namespace

bool LitFichierCCD(const std::string& NomFichier) {
  erreurLecture = messageImpossibleAjouter;
  FixeModeAcquisition(acqFichier);
  // Creation order matters: x must take index 0 and L index 1.
  FixeSignification(AjouteExperimentale("x", Variable), "Abscisse (index)");
  FixeSignification(AjouteExperimentale("L", Variable), "Luminance");
  return litProfil(NomFichier);
}

bool AjouteFichierCCD(const std::string& NomFichier) {
  erreurLecture = messageImpossibleAjouter;
  if (!(EstVariableExp(0) && EstVariableExp(1))) {
    BoiteErreurLecteur(messageFichiersIncompatibles);
    return false;
  }
  return litProfil(NomFichier);
}
