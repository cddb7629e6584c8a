#include "acquisition/transfertson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "docfiles/ecritkw3.h"
#include "editing/lignes.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "numeric/son.h"

namespace {

constexpr int MaxEchantillons = 1048576;

bool parmi(int c, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), c) != l.end(); }

// Fills the current page with one sample out of pas of debut..fin. The
// columns are taken by position, whatever their names: the first three
// experimental quantities hold the time, the left (or only) channel and the
// right channel, so that a stereo extract added to a mono document fills
// "s" with its left channel and a mono extract added to a stereo document
// fills "sG".
void remplitPage(Tpage& p, const TvecteurSon& son, int debut, int fin, const TpasKor& k, double dt) {
  const int n = (fin - debut) / k.pas;
  p.setNmes(n + 1);
  const double pasT = k.pas * dt;
  auto colonne = [](int j) { return j < NbreVariabExp ? indexVariabExp[static_cast<std::size_t>(j)] : GrandeurInconnue; };
  const int temps = colonne(0);
  const int canalG = colonne(1);
  const int canalD = son.stereo ? colonne(2) : GrandeurInconnue;
  // The columns the sound does not fill (the right channel of a mono
  // extract in a stereo document) hold no value on any row: a page grown
  // beyond its first rows would otherwise show zeros there.
  std::vector<int> absentes;
  for (int c = son.stereo ? 3 : 2; c < NbreVariabExp; ++c) absentes.push_back(colonne(c));
  for (int i = 0; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(debut + i * k.pas);
    EcritValeur(p, temps, i, i * pasT);
    EcritValeur(p, canalG, i, son.valeur[j]);
    if (canalD != GrandeurInconnue) EcritValeur(p, canalD, i, son.valeurBis[j]);
    for (const int c : absentes) EcritValeur(p, c, i, std::numeric_limits<double>::quiet_NaN());
  }
  p.CommentaireP = "Acquisition \u00E0 fech=" +
                   std::to_string(static_cast<long>(std::lround(static_cast<double>(son.freqAudio) / k.pas))) + " Hz";
}

}  // namespace

TpasKor ChoixPasKor(int freqEch, int debut, int fin) {
  TpasKor r;
  r.pas = (fin - debut) / MaxEchantillons + 1;
  r.frequence = freqEch / r.pas;
  if (parmi(freqEch, {44100, 22050, 11025})) {
    r.usuelle = parmi(r.frequence, {44100, 22050, 11025});
    if (!r.usuelle && r.frequence > 11025) {
      r.frequence = 11025;
      r.pas = freqEch / 11025;
      r.usuelle = true;
    }
  } else if (parmi(freqEch, {8000, 12000, 16000, 24000, 32000, 48000})) {
    r.usuelle = parmi(r.frequence, {8000, 12000, 16000, 24000, 32000, 48000});
    if (!r.usuelle && r.frequence > 8000) {
      r.frequence = 8000;
      r.pas = freqEch / 8000;
      r.usuelle = true;
    }
  }
  return r;
}

std::string LibelleFreqKor(const TpasKor& p) {
  return "FeKor=" + std::to_string(p.frequence) + " Hz" + (p.usuelle ? "" : " ?!");
}

bool TransfertSon(const TvecteurSon& son, int debut, int fin, std::string& erreur) {
  erreur.clear();
  debut = std::max(debut, 0);
  fin = std::min(fin, son.NbrePoints() - 1);
  if (fin < debut || son.freqAudio == 0) {
    erreur = "Pas de son \u00E0 transf\u00E9rer";
    return false;
  }
  const TpasKor k = ChoixPasKor(static_cast<int>(son.freqAudio), debut, fin);
  const double dt = 1.0 / son.freqAudio;
  // A full document is refused before anything changes.
  if (NbrePages >= MaxPages) {
    erreur = "Trop de pages";
    return false;
  }
  if (pageCourante == 0) {
    const TcodeGrandeur t = AjouteExperimentale("t", Variable);
    FixeUnite(t, "s");
    if (son.stereo) {
      AjouteExperimentale("sG", Variable);
      AjouteExperimentale("sD", Variable);
    } else {
      AjouteExperimentale("s", Variable);
    }
    DataTrieDoc = DataTrie;
    if (!AjoutePage()) {
      erreur = "Trop de pages";
      return false;
    }
    remplitPage(*pages[static_cast<std::size_t>(pageCourante)], son, debut, fin, k, dt);
    nomFichierDocument.clear();
    FixeModeAcquisition(acqSon);
    if (fenetresDocument.grapheVariab) {
      TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
      g.coordonnee[1].nomX = "t";
      g.coordonnee[1].nomY = son.stereo ? "sG" : "s";
      g.coordonnee[1].Trace.reset();
      g.coordonnee[1].Trace.set(trLigne);
      if (son.stereo) {
        g.coordonnee[2].nomX = "t";
        g.coordonnee[2].nomY = "sD";
        g.coordonnee[2].Trace.reset();
        g.coordonnee[2].Trace.set(trLigne);
      }
      fenetresDocument.grapheVariab->setConfigCharge(true);
    }
  } else {
    // A stereo extract needs a third column: "sD" when the document has
    // only its time and one channel.
    if (NbreVariabExp < 2) {
      erreur = "Pas de voie pour le son dans ce document";
      return false;
    }
    if (son.stereo && NbreVariabExp == 2 && AjouteExperimentale("sD", Variable) == GrandeurInconnue) {
      erreur = "Trop de grandeurs";
      return false;
    }
    if (!AjoutePage()) {
      erreur = "Trop de pages";
      return false;
    }
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    remplitPage(p, son, debut, fin, k, dt);
    RecalculP(p);
  }
  FixeModifFichier(true);
  return true;
}
