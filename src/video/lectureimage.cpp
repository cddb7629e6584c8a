/*
 * Keeps the marks of a picture reader in two systems, picture pixels in PointRepere and display
 * pixels in e_PointRepere, linked by aff.pasZoom. CalculeAffichage sets the zoom and projects the
 * marks; PlaceEcran moves a display mark, and EcranVersImage must follow for the picture to know
 * of it. The differences between readers come from genre_, and the exported values from their own
 * Valeur.
 */
#include "video/lectureimage.h"

#include <algorithm>
#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"

TlectureImage::TlectureImage(const TgenreLecture& genre)
    : PointRepere(genre.nbreReperes), e_PointRepere(genre.nbreReperes), points(genre.capacite), genre_(genre) {}

void TlectureImage::PrendImage(TimageRGB im, const std::string& nomFichier) {
  image = std::move(im);
  // The path is kept as chosen: the page keeps it to find the picture again.
  NomFichier = nomFichier;
  points.Vide();
  // The marks fall to (0, 0) until the caller places them; the display marks stay stale until the
  // next ImageVersEcran.
  std::fill(PointRepere.begin(), PointRepere.end(), TpointReel{});
  pointCourant = -1;
}

bool TlectureImage::CalculeAffichage(int largeurBoite, int hauteurBoite, std::size_t xLibre, std::size_t yLibre) {
  if (image.vide()) return false;
  aff.Calcule(largeurBoite, hauteurBoite, image.largeur, image.hauteur);
  const double xMax = image.largeur - 5, yMax = image.hauteur - 5;
  for (std::size_t k = 0; k < PointRepere.size(); ++k) {
    TpointReel& p = PointRepere[k];
    // For a picture 640 wide, x stays within 5 to 635. The bounds cross under 10 pixels, where
    // std::clamp would be undefined; here the upper bound wins.
    if (k != xLibre) p.x = std::min(std::max(p.x, 5.0), xMax);
    if (k != yLibre) p.y = std::min(std::max(p.y, 5.0), yMax);
  }
  ImageVersEcran();
  return true;
}

void TlectureImage::ImageVersEcran() {
  for (std::size_t k = 0; k < PointRepere.size(); ++k) {
    const double x = PointRepere[k].x * aff.pasZoom, y = PointRepere[k].y * aff.pasZoom;
    e_PointRepere[k] = genre_.ecranArrondi
                           ? TpointReel{static_cast<double>(ArrondiPixel(x)), static_cast<double>(ArrondiPixel(y))}
                           : TpointReel{x, y};
  }
}

// Rounds to whole picture pixels, so a round trip can shift a mark: at zoom 4, display 101 becomes
// 25 and returns as 100.
void TlectureImage::EcranVersImage() {
  for (std::size_t k = 0; k < PointRepere.size(); ++k)
    PointRepere[k] = {static_cast<double>(ArrondiPixel(e_PointRepere[k].x / aff.pasZoom)),
                      static_cast<double>(ArrondiPixel(e_PointRepere[k].y / aff.pasZoom))};
}

void TlectureImage::PlaceEcran(std::size_t k, double X, double Y) {
  const double bord = genre_.bordDeplacement;
  e_PointRepere[k] = {std::min(std::max(X, bord), static_cast<double>(aff.LargeurAff - 5)),
                      std::min(std::max(Y, bord), static_cast<double>(aff.HauteurAff - 5))};
}

// The limit itself is excluded. Offsets of 3 and 4 measure 7 in Manhattan distance but 5 in a
// straight line, so a radius of 6 accepts only the latter.
bool TlectureImage::ProcheEcran(std::size_t k, double X, double Y, double rayon) const {
  const TpointReel p = e_PointRepere[k];
  const double d = genre_.repereManhattan ? std::abs(p.x - X) + std::abs(p.y - Y) : std::hypot(p.x - X, p.y - Y);
  return d < rayon;
}

std::string TlectureImage::ValeurX(int i) const { return points.Valide(i) ? FloatSimpleToStrPoint(Valeur(i, 0)) : ""; }
std::string TlectureImage::ValeurY(int i) const { return points.Valide(i) ? FloatSimpleToStrPoint(Valeur(i, 1)) : ""; }

int TlectureImage::PointVoisin(double X, double Y) const {
  // The position is converted first, so rayonPoint counts picture pixels, whereas ProcheEcran
  // measures on the display.
  return points.Voisin(aff.VersImage(X, Y), genre_.rayonPoint, genre_.pointManhattan);
}

bool TlectureImage::EnregistrePoint(double X, double Y, std::string& erreur) {
  return points.Enregistre(aff, X, Y, pointCourant, erreur);
}

bool TlectureImage::SupprimePoint(double X, double Y) { return points.Supprime(PointVoisin(X, Y)); }

std::vector<std::string> TlectureImage::ModulePython(int blancs, const std::string& nomX, const std::string& nomY,
                                                     const std::vector<std::string>& notes) const {
  std::vector<std::string> l = {"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np"};
  l.insert(l.end(), static_cast<std::size_t>(blancs), "");
  std::vector<std::string> commentaires;
  // Called before the insertion below because it fills commentaires.
  const std::vector<std::string> n = NomsPython({nomX, nomY}, commentaires);
  l.insert(l.end(), commentaires.begin(), commentaires.end());
  if (!notes.empty()) {
    l.insert(l.end(), notes.begin(), notes.end());
    l.push_back("");
  }
  for (int axe = 0; axe < 2; ++axe) {
    std::vector<double> v;
    for (int i = 0; i < NbrePoints(); ++i) v.push_back(Valeur(i, axe));
    if (axe == 1) l.push_back("");
    AjouteColonnePython(l, n[static_cast<std::size_t>(axe)], v);
  }
  return l;
}

void TlectureImage::LitCouleurs(const TiniMemoire& ini, const std::string& section) {
  Couleur[0] = ini.ReadCouleur(section, "Couleur0", 255);
  Couleur[1] = ini.ReadCouleur(section, "Couleur1", 255);
}
