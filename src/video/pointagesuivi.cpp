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
  const TpointImage p = PointRepere[bsChronoInit];
  mesures_->fixeTemps(0, piste.position * piste.dureeImage);
  mesures_->fixePoint(PointCourant, 0, p);
  aTransferer_ = true;
  ecritReglages();
  if (grille.lignes() < 2) grille.fixeLignes(5);
  grille.fixe(0, 1, mesures_->StrT(0));
  grille.fixe(2 * PointCourant - 1, 1, mesures_->StrX(PointCourant, 0));
  grille.fixe(2 * PointCourant, 1, mesures_->StrY(PointCourant, 0));
  TimageRGB image;
  if (chargeImage(image))
    couleursCibles[static_cast<std::size_t>(PointCourant)] = EchantillonneCouleur(image, p.x, p.y);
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
  // row of the table holds a position of another frame. A frame where some
  // targets are lost is skipped and the run goes on; it ends on a frame
  // where none is found.
  std::array<TpointImage, 3> positions{};
  int nbreTrouves = 0;
  for (int j = 1; lue && j <= nbreSE_; ++j) {
    const TpointImage dernier = mesures_->point(j, Nmes - 1);
    const TpointImage avant = Nmes >= 2 ? mesures_->point(j, Nmes - 2) : TpointImage{};
    if (suivi.suit(image, couleursCibles[static_cast<std::size_t>(j)], dernier, Nmes >= 2 ? &avant : nullptr,
                   positions[static_cast<std::size_t>(j)], j))
      ++nbreTrouves;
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
  }
  if (nbreTrouves > 0 && piste.position < piste.selFin) {
    timerChrono = true;
    return true;
  }
  FinChrono();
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
