#include "video/chronophoto.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {
const std::string section = "Chronophoto";
}

void TmodeleChrono::ChargeImage(TimageRGB im, const std::string& nomFichier) {
  image = std::move(im);
  // The path is kept as chosen: the page keeps it to find the picture again.
  NomFichier = nomFichier;
  points.Vide();
  PointRepere.fill({});
  const int L = image.largeur, H = image.hauteur;
  rep(TmodeChrono::bsOrigine) = {static_cast<double>(L / 5), static_cast<double>(4 * H / 5)};
  rep(TmodeChrono::bsEchelle1) = {static_cast<double>(L / 3), static_cast<double>(H / 4)};
  rep(TmodeChrono::bsEchelle2) = {static_cast<double>(L / 3), static_cast<double>(3 * H / 4)};
  BorneSelect = TmodeChrono::bsNone;
  pointCourant = -1;
  ImageVersEcran();
}

void TmodeleChrono::FixeRepere(TmodeChrono m, double x, double y) {
  rep(m) = {x, y};
  ImageVersEcran();
}

void TmodeleChrono::ImageVersEcran() {
  for (std::size_t k = 0; k < PointRepere.size(); ++k)
    e_PointRepere[k] = {static_cast<double>(ArrondiPixel(PointRepere[k].x * aff.pasZoom)),
                        static_cast<double>(ArrondiPixel(PointRepere[k].y * aff.pasZoom))};
}

void TmodeleChrono::PrepareAffichage(int largeurBoite, int hauteurBoite) {
  if (image.vide()) return;
  aff.Calcule(largeurBoite, hauteurBoite, image.largeur, image.hauteur);
  for (TpointReel& p : PointRepere) {
    p.x = std::min(std::max(p.x, 5.0), static_cast<double>(image.largeur - 5));
    p.y = std::min(std::max(p.y, 5.0), static_cast<double>(image.hauteur - 5));
  }
  ImageVersEcran();
}

TsaisieEchelleChrono TmodeleChrono::Saisie() const {
  TsaisieEchelleChrono s;
  s.EchelleEdit = FormatGeneral(Longueur, 5, 0, separateurDecimal);
  s.EditT = FormatGeneral(deltaT, 5, 0, separateurDecimal);
  s.reference = AvecT;
  s.axeBas = signeY > 0;
  return s;
}

bool TmodeleChrono::AppliqueSaisie(const TsaisieEchelleChrono& s, std::string& erreur) {
  erreur.clear();
  const double l = StrToReel(s.EchelleEdit);
  if (!(l > 0) || !std::isfinite(l))
    erreur = "La longueur de l'échelle doit être un nombre positif : la longueur précédente est gardée";
  else
    Longueur = l;
  deltaT = StrToReel(s.EditT);
  AvecT = s.reference;
  if (!AvecT) deltaT = 1;
  signeY = s.axeBas ? 1 : -1;
  return erreur.empty();
}

bool TmodeleChrono::CalculeEchelle(std::string& erreur) {
  erreur.clear();
  const TpointReel P3 = Repere(TmodeChrono::bsEchelle1), P4 = Repere(TmodeChrono::bsEchelle2);
  const double d = std::hypot(P4.x - P3.x, P4.y - P3.y);
  if (d == 0) {
    erreur = "Echelle impossible : les deux extrémités de l'échelle sont confondues (l'échelle précédente est gardée)";
    return false;
  }
  const double e = Longueur / d;
  const double pas = PuissanceDixSimple(plancherEntier(std::log10(std::abs(e))));
  if (!std::isfinite(e) || e == 0 || !std::isfinite(pas) || !(pas > 0)) {
    erreur = "Echelle impossible : longueur de l'échelle incorrecte (l'échelle précédente est gardée)";
    return false;
  }
  echelle_ = e;
  arrondiXY = pas;
  OrigineX = ArrondiPixel(Repere(TmodeChrono::bsOrigine).x);
  OrigineY = ArrondiPixel(Repere(TmodeChrono::bsOrigine).y);
  return true;
}

double TmodeleChrono::Valeur(int i, int axe) const {
  if (!points.Valide(i)) return std::nan("");
  const TpixelImage p = points.Point(i);
  const double w = axe == 0 ? echelle_ * (p.x - OrigineX) : signeY * echelle_ * (p.y - OrigineY);
  return ArrondiPas(w, arrondiXY);
}

std::string TmodeleChrono::ValeurX(int i) const { return points.Valide(i) ? FloatToStrPoint(Valeur(i, 0)) : ""; }
std::string TmodeleChrono::ValeurY(int i) const { return points.Valide(i) ? FloatToStrPoint(Valeur(i, 1)) : ""; }

std::array<std::string, 3> TmodeleChrono::EnteteGrille() const {
  return {noms.nomT + "(" + noms.UniteT + ")", noms.NomX + "(" + noms.UniteEdit + ")",
          noms.NomY + "(" + noms.UniteEdit + ")"};
}

std::array<std::string, 3> TmodeleChrono::LigneGrille(int i) const {
  if (!points.Valide(i)) return {};
  return {FormatFixe(Temps(i), 4, 2, separateurDecimal), FormatGeneral(Valeur(i, 0), precision, 0, separateurDecimal),
          FormatGeneral(Valeur(i, 1), precision, 0, separateurDecimal)};
}

int TmodeleChrono::PointVoisin(double X, double Y) const { return points.Voisin(aff.VersImage(X, Y), 10, true); }

TmodeChrono TmodeleChrono::RepereProche(double X, double Y) const {
  for (TmodeChrono m : {TmodeChrono::bsOrigine, TmodeChrono::bsEchelle1, TmodeChrono::bsEchelle2}) {
    const TpointReel p = RepereEcran(m);
    if (std::abs(p.x - X) + std::abs(p.y - Y) < tolerance) return m;
  }
  return TmodeChrono::bsNone;
}

bool TmodeleChrono::EnregistrePoint(double X, double Y, std::string& erreur) {
  return points.Enregistre(aff, X, Y, pointCourant, erreur);
}

bool TmodeleChrono::SupprimePoint(double X, double Y) { return points.Supprime(PointVoisin(X, Y)); }

void TmodeleChrono::DeplaceRepere(double X, double Y) {
  X = std::min(std::max(X, 5.0), static_cast<double>(aff.LargeurAff - 5));
  Y = std::min(std::max(Y, 5.0), static_cast<double>(aff.HauteurAff - 5));
  e_PointRepere[static_cast<std::size_t>(BorneSelect)] = {X, Y};
  for (std::size_t k = 0; k < PointRepere.size(); ++k)
    PointRepere[k] = {static_cast<double>(ArrondiPixel(e_PointRepere[k].x / aff.pasZoom)),
                      static_cast<double>(ArrondiPixel(e_PointRepere[k].y / aff.pasZoom))};
}

void TmodeleChrono::Appui(double X, double Y) {
  if (!ImageChargee()) return;
  if (BorneSelect == TmodeChrono::bsMesure)
    pointCourant = PointVoisin(X, Y);
  else if (BorneSelect != TmodeChrono::bsSuppr)
    BorneSelect = RepereProche(X, Y);
}

TmodeleChrono::Trelache TmodeleChrono::Relache(double X, double Y, std::string& erreur) {
  erreur.clear();
  if (!ImageChargee()) return Trelache::rien;
  switch (BorneSelect) {
    case TmodeChrono::bsNone: return Trelache::rien;
    case TmodeChrono::bsMesure: EnregistrePoint(X, Y, erreur); return Trelache::point;
    case TmodeChrono::bsSuppr:
      SupprimePoint(X, Y);
      BorneSelect = oldBorne;
      return Trelache::suppression;
    default:
      DeplaceRepere(X, Y);
      BorneSelect = TmodeChrono::bsNone;
      CalculeEchelle(erreur);
      return Trelache::echelle;
  }
}

bool TmodeleChrono::EtendueSuffisante(bool& sx, bool& sy, std::string& erreur) const {
  int minX, maxX, minY, maxY;
  points.Etendue(image.largeur, image.hauteur, minX, maxX, minY, maxY);
  sx = (maxX - minX) > image.largeur / 32;
  sy = (maxY - minY) > image.hauteur / 32;
  if (int(sx) + int(sy) + int(AvecT) >= 2) return true;
  erreur = "Mesures sur zone trop étroite !";
  return false;
}

std::vector<std::string> TmodeleChrono::LignesTransfert(bool documentVide, bool sx, bool sy) const {
  const std::string t = AvecT ? "\t" : "";
  std::vector<std::string> l = {"Chronophotographie", "",
                                (AvecT ? noms.nomT + t : "") + noms.NomX + "\t" + noms.NomY + "\t",
                                (AvecT ? noms.UniteT + t : "") + noms.UniteEdit + "\t" + noms.UniteEdit + "\t"};
  for (int i = 0; i < NbrePoints(); ++i)
    l.push_back((AvecT ? FloatToStrPoint(Temps(i)) + "\t" : "") + ValeurX(i) + "\t" + ValeurY(i) + "\t");
  if (documentVide) {
    if (sx && sy)
      l.insert(l.end(), {"&1 NOMX", noms.NomX, "&1 NOMY", noms.NomY, "&1 ORTHO", "1"});
    else if (sx)
      l.insert(l.end(), {"&1 NOMX", noms.nomT, "&1 NOMY", noms.NomX});
    else
      l.insert(l.end(), {"&1 NOMX", noms.nomT, "&1 NOMY", noms.NomY});
    l.insert(l.end(), {"&1 FICHIER", NomFichier});
  }
  return l;
}

std::vector<std::string> TmodeleChrono::LignesPython() const {
  std::vector<std::string> l = {"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", ""};
  std::vector<std::string> commentaires;
  const std::vector<std::string> n = NomsPython({noms.NomX, noms.NomY}, commentaires);
  l.insert(l.end(), commentaires.begin(), commentaires.end());
  for (int axe = 0; axe < 2; ++axe) {
    std::vector<double> v;
    for (int i = 0; i < NbrePoints(); ++i) v.push_back(Valeur(i, axe));
    if (axe == 1) l.push_back("");
    AjouteColonnePython(l, n[static_cast<std::size_t>(axe)], v);
  }
  return l;
}

void TmodeleChrono::LitReglages(const TiniMemoire& ini) {
  Filtre = static_cast<int>(ini.ReadIntegerBorne(section, "Filtre", 0, 0, 16));
  Couleur[0] = ini.ReadCouleur(section, "Couleur0", 255);
  Couleur[1] = ini.ReadCouleur(section, "Couleur1", 255);
  noms.UniteEdit = ini.ReadString(section, "UniteX", "m");
  signeY = ini.ReadBool(section, "SigneY", false) ? 1 : -1;
}

void TmodeleChrono::EcritReglages(TiniMemoire& ini) const {
  ini.WriteInteger(section, "Filtre", Filtre);
  ini.WriteCouleur(section, "Couleur1", Couleur[1]);
  ini.WriteString(section, "UniteX", noms.UniteEdit);
  ini.WriteBool(section, "SigneY", signeY > 0);
}
