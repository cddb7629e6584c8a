// The rolling-shutter correction as the store of the pointing session: the
// session's settings and positions go into the program's one correction
// object, whose grid texts and re-sampled values come back.
#pragma once
#include "video/correctionrs.h"
#include "video/mesuresvideo.h"

class TmesuresCorrection : public TmesuresVideo {
public:
  explicit TmesuresCorrection(TCorrectionRS& c) : c_(c) {}
  void fixeReglages(const TreglagesMesures& r) override;
  const TreglagesMesures& reglages() const override { return reglages_; }
  void fixeOrigineFixe(TpointImage p) override { c_.OrigineFixe = p; }
  TpointImage origineFixe() const override { return c_.OrigineFixe; }
  bool fixePoint(int j, int i, TpointImage p) override { return c_.EcritPosition(j, i, p); }
  TpointImage point(int j, int i) const override { return c_.Position(j, i); }
  bool fixeTemps(int i, double t) override { return c_.EcritTemps(i, t); }
  double temps(int i) const override { return c_.Temps(i); }
  std::string StrT(int i) const override { return c_.StrT(i); }
  std::string StrX(int j, int i) const override { return c_.StrX(j, i); }
  std::string StrY(int j, int i) const override { return c_.StrY(j, i); }
  void CalculRollingShutter(int index) override { c_.CalculRollingShutter(index); }
  double valeurTc(int j, int i) const override { return c_.valeurTc(j, i); }
  double valeurXc(int j, int i) const override { return c_.valeurXc(j, i); }
  double valeurYc(int j, int i) const override { return c_.valeurYc(j, i); }

private:
  TCorrectionRS& c_;
  TreglagesMesures reglages_;
};
