#include "video/mesurescorrection.h"

#include <cmath>

void TmesuresCorrection::fixeReglages(const TreglagesMesures& r) {
  reglages_ = r;
  c_.setRSvalue(r.rsMillisecondes);
  // The session never hands a zero scale: it keeps the previous one itself.
  if (std::isfinite(r.echelle) && r.echelle != 0 && r.echelle != c_.echelle()) c_.setEchelle(r.echelle);
  c_.setNbre(r.nbre);
  c_.setNPoints(r.nPoints);
  c_.setHauteur(r.hauteur);
  c_.setLargeur(r.largeur);
  c_.setAngleX(r.angleX);
  c_.setIncertXY(r.incertXY);
  c_.setSigneY(static_cast<float>(r.signeY));
  c_.setWithOrigine(r.avecOrigine);
  c_.setNomFichierVideo(r.nomFichierVideo);
}
