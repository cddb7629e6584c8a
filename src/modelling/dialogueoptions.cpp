// The modelling options dialog without its widgets.
#include "modelling/dialogueoptions.h"

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/compilateur.h"
#include "document/texteparam.h"
#include "document/unitecalc.h"
#include "modelling/etatmodele.h"
#include "modelling/optionsmodele.h"
#include "numeric/uniteker.h"

// Carries the modelling options between the global settings and the dialog's fields. Charge copies
// the settings in and remembers the two unit options; Valide writes the fields back and compares
// against those remembered values, so Charge must come first. Nothing reaches the settings until
// Valide runs.
std::function<void()> dialogueCouleursDefaut;

int ItemCoeffEllipse(double coeff) {
  // The thresholds lie between the three values of CoeffEllipseItem, so 1.0, 1.96 and 2.58 come
  // back unchanged. Another coefficient is snapped: 1.5 loads as item 1 and is saved as 1.96.
  if (coeff < 1.1) return 0;
  if (coeff < 2) return 1;
  return 2;
}

double CoeffEllipseItem(int item) {
  switch (item) {
    case 1: return 1.96;
    case 2: return 2.58;
    default: return 1.0;
  }
}

void ToptionsModeleDlg::Charge(const TsetOptionModele& graphe, bool chi2Permis) {
  echelleModele = graphe.test(OmEchelle);
  extrapoleModele = graphe.test(OmExtrapole);
  incertitude = TraceIncertitude;
  ajusteOrigine = AjusteOrigine;
  afficheCorrel = AfficheCoeffCorrel;
  pvaleur = Pvaleur;
  bandeConfiance = BandeConfiance;
  bandePrediction = BandePrediction;
  chiffresCorrel = NchiffresCorrel;
  levenberg = AjustementLevenberg;
  unitParam = UnitParam;
  visuAjuste = VisuAjuste;
  recuit = AjustementRecuit;
  chi2Visible = chi2Permis;
  chi2 = chi2Visible && AvecChi2;
  modelePourCent = ModelePourCent;
  modeleManuel = ModeleManuel;
  ajustageAutoLin = AjustageAutoLin;
  incertParam = AffIncertParam;
  chiffreSignif = choixChiffresSignif;
  nbreMonteCarlo = NbreMonteCarlo;
  uniteSI = UniteSI;
  coeffEllipse = ItemCoeffEllipse(CoeffEllipse);
  oldUnitParam_ = UnitParam;
  oldUniteSI_ = UniteSI;
  ChangeCorrel();
}

void ToptionsModeleDlg::Valide(TsetOptionModele& graphe) {
  graphe.set(OmEchelle, echelleModele);
  graphe.set(OmExtrapole, extrapoleModele);
  FixeTraceIncertitude(incertitude);
  VisuAjuste = visuAjuste;
  AfficheCoeffCorrel = afficheCorrel;
  Pvaleur = pvaleur;
  BandeConfiance = bandeConfiance;
  BandePrediction = bandePrediction;
  NchiffresCorrel = chiffresCorrel;
  // A hidden box is unchecked: chi-square goes with the advanced module.
  FixeAvecChi2(chi2Visible && chi2);
  // Chi-square forces the uncertainties on, so this must follow the earlier call that applies the
  // incertitude box.
  if (AvecChi2) FixeTraceIncertitude(true);
  AjustementLevenberg = levenberg;
  AjustementRecuit = recuit;
  UnitParam = unitParam;
  UniteSI = uniteSI;
  // Parameter units are reset only when one of the two unit options really changed since Charge.
  if (UnitParam != oldUnitParam_ || UniteSI != oldUniteSI_) ReinitUniteParam();
  ModelePourCent = modelePourCent;
  AjusteOrigine = ajusteOrigine;
  ModeleManuel = modeleManuel;
  AjustageAutoLin = ajustageAutoLin;
  AffIncertParam = incertParam >= 0 && incertParam <= 2 ? incertParam : 0;
  // The range is checked before the cast, because -1 would otherwise become 255; values outside 0
  // to 2 give 0.
  choixChiffresSignif = static_cast<std::uint8_t>(chiffreSignif >= 0 && chiffreSignif <= 2 ? chiffreSignif : 0);
  NbreMonteCarlo = nbreMonteCarlo;
  CoeffEllipse = CoeffEllipseItem(coeffEllipse);
}
