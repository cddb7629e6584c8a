/*
 * Reads light intensities off a picture: it opens the image, lets the mouse move the profile's
 * ends and the scale's ends, and sends the sampled profile on as a table or a Python module. Ouvre
 * comes first, since it loads the picture into profil and computes the first profile. BorneSelect
 * then carries the current mouse mode to DeplaceBorne, which moves a mark without recomputing;
 * Transfert recomputes before it writes its lines, while the Python export takes the profile as
 * last computed. DefinitZero sets levels that the transfer subtracts as long as traceMini is set.
 */
#include "video/optique.h"

#include <algorithm>
#include <cmath>

#include "docfiles/echange.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/pointsimage.h"

const std::array<const char*, 7> HintBorneOptique = {"",
                                              "Déplacer le début des mesures",
                                              "Déplacer la fin des mesures",
                                              "Déplacer l'origine de l'échelle",
                                              "Déplacer l'extrémité de l'échelle",
                                              "Cliquer sur un point de l'image qui sera le zéro",
                                              "Zoom"};
const std::array<const char*, 2> HintMesure = {"Cliquer pour mesurer une distance",
                                               "Cliquer pour indiquer le point courant"};


namespace {

// Only the ASCII letters a to z change; the bytes of accented UTF-8 letters pass through
// untouched.
std::string majuscules(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string sansDossier(const std::string& nom) {
  const auto p = nom.find_last_of('/');
  return p == std::string::npos ? nom : nom.substr(p + 1);
}

}  // namespace

bool ExtensionImageOptique(const std::string& nom) {
  const auto p = nom.find_last_of('.');
  // A slash after the last dot means the dot belongs to a folder: "vues.png/essai" has no
  // extension.
  if (p == std::string::npos || nom.find('/', p) != std::string::npos) return false;
  const std::string e = majuscules(nom.substr(p));
  return e == ".BMP" || e == ".JPG" || e == ".JPEG" || e == ".PNG" || e == ".GIF";
}

std::string TOptique::titre() const {
  if (!avecImage()) return titreOptique;
  return "Lecture d'intensité lumineuse [" + sansDossier(NomFichier) + "]";
}

void TOptique::Ouvre(const std::string& nom, TimageRGB image, int largeurPanneau, int hauteurPanneau) {
  NomFichier = nom;
  // A zero taken on the former picture must not be subtracted from the new one.
  traceMini = false;
  BorneSelect = BorneSelectUp = dragOptique::bsNone;
  // Stays true until DeplaceBorne really moves a mark.
  reperesInitiaux = true;
  profil.ChargeImage(std::move(image), largeurPanneau, hauteurPanneau);
  profil.CalculeProfil();
}

// Every value other than the three listed gives P1, bsNone included, so callers check the mode
// first, as DeplaceBorne does.
TpointOptique& TOptique::repere(TstyleDragOptique b) {
  switch (b) {
    case dragOptique::bsPoint2: return profil.P2;
    case dragOptique::bsEchelle1: return profil.E1;
    case dragOptique::bsEchelle2: return profil.E2;
    default: return profil.P1;
  }
}

// Nearness is |dx| + |dy|, strictly below toleranceClic. Where marks overlap the first tested
// wins, P1 before P2 before the scale's ends, and these can be grabbed only when typeEchelle is 0.
TstyleDragOptique TOptique::BorneProche(int x, int y) const {
  auto pres = [&](const TpointOptique& p) { return std::abs(x - p.x) + std::abs(y - p.y) < toleranceClic; };
  if (pres(profil.P1)) return dragOptique::bsPoint1;
  if (pres(profil.P2)) return dragOptique::bsPoint2;
  if (profil.typeEchelle == 0) {
    if (pres(profil.E1)) return dragOptique::bsEchelle1;
    if (pres(profil.E2)) return dragOptique::bsEchelle2;
  }
  return dragOptique::bsNone;
}

bool TOptique::DeplaceBorne(int x, int y) {
  // The range test relies on the enumeration keeping bsPoint1 to bsEchelle2 together, with the
  // four draggable marks inside it.
  if (BorneSelect < dragOptique::bsPoint1 || BorneSelect > dragOptique::bsEchelle2) return false;
  // A position within the margin is refused, not clamped: the mark stays at its last accepted
  // place, so it can always be grabbed again away from the edge.
  if (x < toleranceClic || y < toleranceClic || x > profil.image.largeur - toleranceClic ||
      y > profil.image.hauteur - toleranceClic)
    return false;
  repere(BorneSelect) = {x, y};
  reperesInitiaux = false;
  return true;
}

bool TOptique::DefinitZero(int x, int y) {
  // The mode ends even when the pixel can't be read; the previous zero then stays in force.
  BorneSelect = dragOptique::bsNone;
  if (!profil.LitPixel(x, y)) return false;
  traceMini = true;
  // Colour levels are brought from 0..255 to 0..1, so 51 becomes 0.2; lum is taken as it stands.
  miniRouge = profil.rr / 255.0f;
  miniVert = profil.gg / 255.0f;
  miniBleu = profil.bb / 255.0f;
  miniI = profil.lum;
  return true;
}

void TOptique::RazZero() {
  traceMini = false;
  miniI = miniRouge = miniVert = miniBleu = 0;
}

void TOptique::GammaMoins() {
  // The text in the edit field prevails over Gamma, so a value typed but not yet applied is the
  // starting point; unreadable text falls back on Gamma. The result stops at 1: 1.05 gives 1.00.
  const double g = StrToReel(profil.texteGamma);
  const double v = std::isfinite(g) ? g : profil.Gamma;
  profil.Gamma = static_cast<float>(std::max(1.0, v - 0.1));
  profil.texteGamma = texteGamma();
}

void TOptique::GammaPlus() {
  const double g = StrToReel(profil.texteGamma);
  const double v = std::isfinite(g) ? g : profil.Gamma;
  // The upper stop is 3: 2.95 gives 3.00.
  profil.Gamma = static_cast<float>(std::min(3.0, v + 0.1));
  profil.texteGamma = texteGamma();
}

std::string TOptique::texteGamma() const { return FormatFixe(profil.Gamma, 3, 2, separateurDecimal); }

std::string TOptique::libelleEchelle() const {
  return profil.typeEchelle == 0 ? "Longueur de l'échelle" : "Dimension d'un pixel";
}

std::string TOptique::conseilEchelle() const { return libelleEchelle() + " (validez avec Entrée)"; }

std::vector<std::string> TOptique::LignesTransfert(const std::string& executable) const {
  const TprofilOptique& p = profil;
  struct Canal {
    bool choisi;
    const char* nom;
    const char* sens;
    const std::vector<float>* valeurs;
    float zero;
  };
  // The heading loop and the row loop both walk this table, which keeps names, units and values in
  // the same column order. With red and intensity chosen, the names line is x, R, L.
  const Canal canaux[] = {
      {BlueBtnDown, "B", "Blue", &p.bleu, miniBleu},
      {redBtnDown, "R", "Red", &p.rouge, miniRouge},
      {GreenBtnDown, "G", "Green", &p.vert, miniVert},
      {LumBtnDown, "L", "Intensité relative", &p.Intensite, miniI},
  };
  std::vector<std::string> l = {executable, ""};
  std::string noms = "x", unites = "m", sens = "Distance";
  for (const Canal& c : canaux)
    if (c.choisi) {
      noms += std::string("\t") + c.nom;
      // Channels have no unit, but the tab is still needed to keep the columns aligned.
      unites += "\t";
      sens += std::string("\t") + c.sens;
    }
  l.push_back(noms);
  l.push_back(unites);
  l.push_back(sens);
  // Nbre is the last index, not the count: Nbre + 1 rows are written.
  for (int i = 0; i <= p.Nbre; ++i) {
    const auto u = static_cast<std::size_t>(i);
    std::string ligne = FloatSimpleToStrPoint(p.Position[u]);
    // With a zero of 0.25, a sample of 0.75 is written as 0.5.
    for (const Canal& c : canaux)
      if (c.choisi) ligne += "\t" + FloatSimpleToStrPoint((*c.valeurs)[u] - (traceMini ? c.zero : 0.0f));
    l.push_back(std::move(ligne));
  }
  l.push_back("&1 FICHIER");
  l.push_back(NomFichier);
  return l;
}

bool TOptique::Transfert(const std::string& executable, bool& nouveauDocument) {
  nouveauDocument = false;
  if (!avecImage()) return false;
  // Marks or settings may have changed since the last computation.
  profil.CalculeProfil();
  FormDDE.donnees = TlignesTableau(LignesTransfert(executable));
  bool ok;
  if (pageCourante != 0) {
    const int pagesAvant = NbrePages;
    FormDDE.AjouteDonnees();
    // Success of the addition is judged by the page count having grown.
    ok = NbrePages > pagesAvant;
  } else {
    ok = FormDDE.ImporteDonnees();
    nouveauDocument = ok;
    if (!ok && !erreurLecture.empty()) {
      AfficheErreur(erreurLecture);
      // Cleared once shown, so that a later failure doesn't repeat it.
      erreurLecture.clear();
    }
  }
  if (ok) FixeModeAcquisition(acqOptique);
  return ok;
}

std::vector<std::string> TOptique::LignesPython() const {
  std::vector<std::string> l = {"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", ""};
  // Samples 0..Nbre of the profile.
  auto liste = [&](const std::string& nom, const std::vector<float>& v) {
    // Values go out without the zero subtracted, unlike in LignesTransfert. The vector must hold
    // at least Nbre + 1 samples.
    AjouteColonnePython(l, nom, std::vector<double>(v.begin(), v.begin() + profil.Nbre + 1));
  };
  liste("x", profil.Position);
  l.push_back("");
  liste("I", profil.Intensite);
  return l;
}

bool TOptique::ExportePython(const std::string& nom, std::string& erreur) const {
  std::string texte;
  for (const std::string& ligne : LignesPython()) texte += ligne + "\n";
  if (EcritFichierAtomique(nom, texte)) return true;
  erreur = "Impossible d'écrire " + nom;
  return false;
}

void TOptique::LitReglages(const TiniMemoire& ini) {
  couleurTrait = ini.ReadCouleur("Optique", "CouleurTrace", 0xFFFF);
  profil.texteEchelle = ini.ReadString("Optique", "Echelle", "10");
  const long long g = ini.ReadIntegerBorne("Optique", "Gamma", 100, 1, 1000);
  // The setting is kept in whole hundredths: 220 stands for 2.2.
  profil.Gamma = static_cast<float>(g) / 100.0f;
  // The text must follow Gamma, because the gamma buttons and EcritReglages read the text first.
  profil.texteGamma = texteGamma();
  profil.unite = static_cast<int>(ini.ReadIntegerBorne("Optique", "Unite", 2, 0, 3));
  profil.typeEchelle = static_cast<int>(ini.ReadIntegerBorne("Optique", "TypeEchelle", 0, 0, 1));
  profil.moyenne = static_cast<int>(ini.ReadIntegerBorne("Optique", "Moyenne", 0, 0, 128));
  filtreOuverture = static_cast<int>(ini.ReadIntegerBorne("Optique", "FilterOpen", 0, 0, 5));
}

void TOptique::EcritReglages(TiniMemoire& ini) const {
  ini.WriteCouleur("Optique", "CouleurTrace", couleurTrait);
  ini.WriteString("Optique", "Echelle", profil.texteEchelle);
  // A gamma typed but not applied is saved too: "1.85" is written as 185.
  const double g = StrToReel(profil.texteGamma);
  ini.WriteInteger("Optique", "Gamma", arrondiEntier((std::isfinite(g) ? g : profil.Gamma) * 100));
  ini.WriteInteger("Optique", "Unite", profil.unite);
  ini.WriteInteger("Optique", "TypeEchelle", profil.typeEchelle);
  ini.WriteInteger("Optique", "Moyenne", profil.moyenne);
  ini.WriteInteger("Optique", "FilterOpen", filtreOuverture);
}
