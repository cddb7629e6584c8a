// The pointing session's tracking run: target clicks, timer-driven steps,
// the end of the run and the chronophotograph button.
#include <algorithm>
#include <filesystem>

#include "numeric/hooks.h"
#include "video/pointage.h"

namespace {
const char* const texteCliquerCible = " Cliquer sur la cible à suivre ";
const char* const texteDeuxiemeCible = " Cliquer sur la deuxième cible à suivre ";
}  // namespace

bool TsessionPointage::chargeImage(TimageRGB& image) {
  if (!source) return false;
  std::string erreur;
  if (source->image(piste.position, image, erreur)) return true;
  if (!erreur.empty()) AfficheErreur(erreur);
  return false;
}

bool TsessionPointage::DebutSuivi() {
  SetBorneSelect(bsChronoInit);
  CalculeEchelle();
  if (piste.selDebut >= 1) piste.position = piste.selDebut;
  if (nbreSE_ > 2) {
    AfficheErreur("Un ou deux mobiles");
    NbreSEChange(2);
  }
  Nmes = 0;
  PointCourant = 1;
  ecritReglages();
  texteCible = texteCliquerCible;
  cibleVisible = true;
  TimageRGB image;
  if (!chargeImage(image)) {
    cibleVisible = false;
    mesureEnfonce = false;
    SetBorneSelect(bsNone);
    MajBoutons();
    return false;
  }
  suivi.debut(image);
  mesureEnfonce = true;
  EnTetes();
  for (int l = 1; l < grille.lignes(); ++l) grille.videLigne(l);
  MajBoutons();
  return true;
}

void TsessionPointage::ChoixCible() {
  if (BorneSelect != bsChronoInit || PointCourant < 1 || PointCourant > 2) return;
  // The target's centre, not the click, and the colour sampled there.
  const TsuiviCibles::TdepartCible depart = suivi.depart(PointRepere[bsChronoInit], PointCourant);
  couleursCibles[static_cast<std::size_t>(PointCourant)] = depart.couleur;
  const TpointImage p = depart.position;
  if (PointCourant == 1) imagesSautees_ = 0;
  mesures_->fixeTemps(0, piste.position * piste.dureeImage);
  mesures_->fixePoint(PointCourant, 0, p);
  aTransferer_ = true;
  ecritReglages();
  if (grille.lignes() < 2) grille.fixeLignes(5);
  grille.fixe(0, 1, mesures_->StrT(0));
  grille.fixe(2 * PointCourant - 1, 1, mesures_->StrX(PointCourant, 0));
  grille.fixe(2 * PointCourant, 1, mesures_->StrY(PointCourant, 0));
  cibleVisible = false;
  if (PointCourant >= nbreSE_) {
    SetBorneSelect(bsChrono);
    AfficheHint("Patientez");
    Nmes = 1;
    CalculeEchelle();
    timerChrono = true;
  } else {
    ++PointCourant;
    texteCible = PointCourant == 1 ? texteCliquerCible : texteDeuxiemeCible;
    cibleVisible = true;
  }
  MajBoutons();
}

bool TsessionPointage::SuiviCibles() {
  timerChrono = false;
  if (BorneSelect != bsChrono) return false;
  TimageRGB image;
  const bool lue = Nmes < MaxImagesMesurees && chargeImage(image);
  // A frame is recorded only when every target was found in it, so that no
  // row of the table holds a position of another frame. A frame where one
  // of two targets is lost is skipped and the run goes on; it ends, with a
  // message, on a frame where none is found. A target whose speed is not
  // known yet (one position, or never seen moving) is searched over the
  // whole frame when it is not near its last position.
  std::array<TpointImage, 3> positions{};
  std::string perdues;
  int nbreTrouves = 0;
  for (int j = 1; lue && j <= nbreSE_; ++j) {
    const std::size_t n = static_cast<std::size_t>(j);
    const TpointImage dernier = mesures_->point(j, Nmes - 1);
    const TpointImage avant = Nmes >= 2 ? mesures_->point(j, Nmes - 2) : TpointImage{};
    const bool vitesseConnue = Nmes >= 2 && !suivi.boite(j).vide();
    if (!suivi.suit(image, couleursCibles[n], dernier, Nmes >= 2 ? &avant : nullptr, positions[n], j) &&
        (vitesseConnue || !suivi.retrouve(image, couleursCibles[n], dernier, positions[n], j))) {
      perdues += (perdues.empty() ? "" : " et ") + std::to_string(j);
      continue;
    }
    ++nbreTrouves;
    // The start kept at the click is placed once the target's box is known:
    // the rows where it rested move with it.
    TpointImage depart;
    if (suivi.departRetrouve(j, depart))
      for (int k = 0; k < Nmes; ++k) {
        mesures_->fixePoint(j, k, depart);
        grille.fixe(2 * j - 1, k + 1, mesures_->StrX(j, k));
        grille.fixe(2 * j, k + 1, mesures_->StrY(j, k));
      }
  }
  const bool trouves = lue && nbreTrouves == nbreSE_;
  if (trouves) {
    if (grille.lignes() < Nmes + 2) grille.fixeLignes(Nmes + 5);
    for (int j = 1; j <= nbreSE_; ++j) mesures_->fixePoint(j, Nmes, positions[static_cast<std::size_t>(j)]);
    mesures_->fixeTemps(Nmes, piste.position * piste.dureeImage);
    ecritReglages();
    for (int j = 1; j <= nbreSE_; ++j) {
      grille.fixe(2 * j - 1, Nmes + 1, mesures_->StrX(j, Nmes));
      grille.fixe(2 * j, Nmes + 1, mesures_->StrY(j, Nmes));
    }
    grille.fixe(0, Nmes + 1, mesures_->StrT(Nmes));
    ++Nmes;
    ecritReglages();
  } else if (lue && nbreTrouves > 0) {
    ++imagesSautees_;
  }
  if (nbreTrouves > 0 && piste.position < piste.selFin) {
    timerChrono = true;
    return true;
  }
  // The run ends: at the selection's end, or where the targets are lost.
  const int position = piste.position;
  const int sautees = imagesSautees_;
  FinChrono();
  std::string message;
  if (lue && nbreTrouves == 0)
    message = (nbreSE_ == 1 ? "Cible perdue" : "Cibles " + perdues + " perdues") + " à l'image n° " +
              std::to_string(position) + " : fin des mesures automatiques.";
  if (sautees > 0)
    message += (message.empty() ? "" : "\n") + std::to_string(sautees) +
               (sautees == 1 ? " image sautée : une cible n'y a pas été trouvée."
                             : " images sautées : une cible n'y a pas été trouvée.");
  if (!message.empty()) AfficheErreur(message);
  return false;
}

bool TsessionPointage::PasSuivi() {
  if (BorneSelect != bsChrono) return false;
  if (!SuivantBtnClick()) {
    FinChrono();
    return false;
  }
  return SuiviCibles();
}

TsessionPointage::TfinSuivi TsessionPointage::FinChrono() {
  TfinSuivi fin;
  timerChrono = false;
  fin.sauveComposite = suivi.actif();
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  cibleVisible = false;
  if (chronoEnfonce) {
    chronoEnfonce = false;
    fin.montreChrono = fin.sauveComposite;
  }
  ecritReglages();
  MajBoutons();
  finSuivi = fin;
  return fin;
}

TsessionPointage::TfinSuivi TsessionPointage::Arret() {
  if (BorneSelect == bsChrono) return FinChrono();
  if (BorneSelect == bsChronoInit) suivi.fin();
  timerChrono = false;
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  chronoEnfonce = false;
  cibleVisible = false;
  MajBoutons();
  return {};
}

TsessionPointage::TfinSuivi TsessionPointage::ChronoPhotoBtnClick(bool enfonce, const std::string& nom) {
  TfinSuivi fin;
  if (enfonce) {
    if (!ouverte_ || nom.empty()) {
      chronoEnfonce = false;
      MajBoutons();
      return fin;
    }
    chronoEnfonce = true;
    // A name typed without extension is saved as a bitmap file.
    nomFichierChrono = std::filesystem::path(nom).has_extension() ? nom : nom + ".bmp";
    if (!DebutSuivi()) chronoEnfonce = false;
    MajBoutons();
    return fin;
  }
  if (BorneSelect == bsChrono && piste.position > piste.selDebut + 10) {
    // FinChrono shows the picture only while the button is down.
    fin = FinChrono();
    fin.montreChrono = fin.sauveComposite;
    return fin;
  }
  chronoEnfonce = false;
  timerChrono = false;
  SetBorneSelect(bsNone);
  mesureEnfonce = false;
  cibleVisible = false;
  MajBoutons();
  return fin;
}
