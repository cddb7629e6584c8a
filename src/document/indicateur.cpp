/*
 * Gives an acid-base indicator its colour at a pH and keeps the list of known indicators in step
 * with ini files. Each colour setter stores the hue, luminance and saturation of its colour, and
 * couleurph mixes these when the pH lies in the turning zone. The list is filled from the
 * program's file, then the user's, then from the built-in table if both gave nothing. It owns its
 * indicators while pages hold bare pointers to them, so pages must be detached before an indicator
 * is destroyed.
 */
#include "document/indicateur.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

#include "document/page.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/modules.h"

TlisteIndicateurs listeIndicateurs;

namespace {

constexpr TCouleur BaseDefautFichier = 255;
constexpr TCouleur AcideDefautFichier = 16711680;
constexpr int EchelleTLS = 240;

bool fichierExiste(const std::string& nom) {
  struct stat st {};
  return !nom.empty() && ::stat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TCouleur couleurLue(const TiniMemoire& ini, const std::string& section, const char* cle,
                    TCouleur defaut) {
  // Read wide, then checked: -1 or 16777216 gives defaut instead of being cut down to another
  // colour.
  const long long v = ini.ReadInteger(section, cle, defaut);
  return (v >= 0 && v <= 0xFFFFFF) ? static_cast<TCouleur>(v) : defaut;
}

struct Standard {
  const char* nom;
  double pKa, dpka;
  TCouleur acide, base;
};
// NbreIndicateursStandard fixes the size: a missing row would be filled with a null nom, from
// which AjouteStandard cannot build a string. Change the constant together with the table.
constexpr Standard standards[NbreIndicateursStandard] = {
    {"Bleu de thymol A", 2.0, 0.8, 0x0000FFFF, 0x000F45FF},
    {"Jaune de méthyle", 3.5, 0.6, 0x0000FFFF, 0x000F45FF},
    {"Hélianthine", 3.8, 0.7, 0x0000FFFF, 0x000F45FF},
    {"Bleu de bromophénol", 4.1, 0.8, 0x0000FFFF, 0x000F45FF},
    {"Vert de bromocresol", 4.6, 0.8, 0x00FFFF00, 0x0000FFFF},
    {"Rouge de méthyle", 5.4, 1.0, 0x0000FFFF, 0x000F45FF},
    {"Bleu de bromothymol", 6.6, 0.8, 0x00FFFF00, 0x0000FFFF},
    {"Rouge de phénol", 7.6, 0.8, 0x004154FE, 0x0000FFFF},
    {"Bleu de thymol B", 8.8, 0.8, 0x00FF0000, 0x00FF00FF},
    {"Phénolphtaléine", 9.1, 0.9, 0x00FF00FF, 0x00FFFFFF},
    {"Jaune d'alizarine", 11.1, 0.9, 0x0000FFFF, 0x000F45FF},
};

}  // namespace

// ---- Indicator ---------------------------------------------------------------------------------

bool CouleurIncolore(int saturation, int luminance) { return saturation < 16 && luminance > 200; }

Tindicateur::Tindicateur() : nom("BBT") {
  setCouleurBase(0x0000FFFF);
  setCouleurAcide(0x00FF0000);
}

// Mixing goes the short way around the hue circle.
void Tindicateur::rapprocheTeintes() {
  // Hues 10 and 230 differ by 220, more than half a turn, so 10 becomes 250 and the mix runs from
  // 230 to 250. A stored hue may thus exceed 240.
  if (std::abs(Ha - Hb) > EchelleTLS / 2) {
    if (Ha < Hb)
      Ha += EchelleTLS;
    else
      Hb += EchelleTLS;
  }
}

// Assigning FcouleurBase directly would leave Hb, Lb, Sb and FincoloreB stale; the setter renews
// them together, and may also shift Ha by a turn.
void Tindicateur::setCouleurBase(TCouleur c) {
  FcouleurBase = c;
  CouleurVersTLS(c, Hb, Lb, Sb);
  rapprocheTeintes();
  FincoloreB = CouleurIncolore(Sb, Lb);
}

void Tindicateur::setCouleurAcide(TCouleur c) {
  FcouleurAcide = c;
  CouleurVersTLS(c, Ha, La, Sa);
  rapprocheTeintes();
  FincoloreA = CouleurIncolore(Sa, La);
}

TCouleur Tindicateur::couleurph(double ph) {
  if (std::isnan(ph)) {
    // No pH: nothing to colour.
    Fincolore = true;
    return couleurRGB(255, 255, 255);
  }
  if (ph < pKa - dpka) {
    Fincolore = FincoloreA;
    return FcouleurAcide;
  }
  if (ph > pKa + dpka) {
    Fincolore = FincoloreB;
    return FcouleurBase;
  }
  // r is the share of the acid colour. With pKa 7 and dpka 1 it goes from about 0.95 at pH 6
  // through 0.5 at pH 7 to 0.05 at pH 8. With dpka 0, a pH equal to pKa still arrives here, and
  // the test avoids 0/0.
  const double r = dpka > 0 ? (pKa + 1.1 * dpka - ph) / (2.2 * dpka) : 0.5;
  const int H = arrondiEntier((1 - r) * Hb + r * Ha);
  const int S = arrondiEntier((1 - r) * Sb + r * Sa);
  const int L = arrondiEntier((1 - r) * Lb + r * La);
  Fincolore = CouleurIncolore(S, L);
  // Brings a hue that rapprocheTeintes pushed past the circle back into 0..239. Luminance is
  // passed before saturation.
  return TLSVersCouleur(((H % EchelleTLS) + EchelleTLS) % EchelleTLS, L, S);
}

void Tindicateur::charge(const TiniMemoire& ini, const std::string& section) {
  nom = section;
  pKa = LitFloatIni(ini, section, "pka", 7);
  dpka = LitFloatIni(ini, section, "dpka", 1);
  // A NaN pKa would fail both zone tests of couleurph and spread into the mixed colour.
  if (std::isnan(pKa)) pKa = 7;
  if (std::isnan(dpka)) dpka = 1;
  setCouleurBase(couleurLue(ini, section, "CouleurBase", BaseDefautFichier));
  setCouleurAcide(couleurLue(ini, section, "CouleurAcide", AcideDefautFichier));
}

void Tindicateur::sauve(TiniMemoire& ini) const {
  ini.WriteFloat(nom, "pka", pKa);
  ini.WriteFloat(nom, "dpka", dpka);
  ini.WriteInteger(nom, "CouleurBase", FcouleurBase);
  ini.WriteInteger(nom, "CouleurAcide", FcouleurAcide);
}

// ---- List -------------------------------------------------------------------------------------------

void TlisteIndicateurs::InitialiseDossiers() {
  // An unknown folder leaves the path empty, which reading and writing both refuse.
  nomIni = RepertoireProgramme.empty() ? std::string() : JoinChemin(RepertoireProgramme, "indicateur.ini");
  nomIniBis =
      RepertoireUtilisateur.empty() ? std::string() : JoinChemin(RepertoireUtilisateur, "indicateur.ini");
  Initialise();
}

void TlisteIndicateurs::Initialise() {
  Vide();
  // The first file read wins when both define the same name.
  ChargeFichier(nomIni);
  ChargeFichier(nomIniBis);
  if (indicateurs.empty()) AjouteStandard();
}

bool TlisteIndicateurs::ChargeFichier(const std::string& nomFichier) {
  if (!fichierExiste(nomFichier)) return false;
  TiniMemoire ini;
  if (!ini.Charge(nomFichier)) return false;
  for (const std::string& section : ini.Sections()) {
    if (Cherche(section)) continue;
    auto ind = std::make_unique<Tindicateur>();
    ind->charge(ini, section);
    indicateurs.push_back(std::move(ind));
  }
  return true;
}

void TlisteIndicateurs::AjouteStandard() {
  for (const Standard& s : standards) {
    auto ind = std::make_unique<Tindicateur>();
    ind->nom = s.nom;
    ind->pKa = s.pKa;
    ind->dpka = s.dpka;
    ind->setCouleurAcide(s.acide);
    ind->setCouleurBase(s.base);
    indicateurs.push_back(std::move(ind));
  }
}

// The list keeps ownership. The pointer survives later additions, since only the unique_ptr moves,
// but not Vide.
Tindicateur* TlisteIndicateurs::Ajoute() {
  indicateurs.push_back(std::make_unique<Tindicateur>());
  return indicateurs.back().get();
}

bool TlisteIndicateurs::ecritFichierIndic(const std::string& nom) const {
  if (nom.empty()) return false;
  TiniMemoire ini;
  // Loading first preserves the file's other sections; the result is ignored because the file may
  // not exist yet.
  ini.Charge(nom);
  for (const auto& ind : indicateurs) ind->sauve(ini);
  return ini.Ecrit(nom);
}

bool TlisteIndicateurs::Sauve() const {
  if (ecritFichierIndic(nomIni)) return true;
  return ecritFichierIndic(nomIniBis);
}

void TlisteIndicateurs::Vide() {
  // Must precede clear(), or pages would keep dangling pointers. IndexOf leaves alone an indicator
  // that is not from this list.
  for (int p = 0; p <= MaxPages; ++p) {
    Tpage* page = pages[p];
    if (page && page->indicateurP && IndexOf(page->indicateurP) >= 0) page->indicateurP = nullptr;
  }
  indicateurs.clear();
}

bool TlisteIndicateurs::RaZ() {
  Vide();
  AjouteStandard();
  // The list is already reset when saving fails; false concerns the files alone.
  return Sauve();
}

Tindicateur* TlisteIndicateurs::Item(int i) const {
  return (i >= 0 && i < Count()) ? indicateurs[static_cast<std::size_t>(i)].get() : nullptr;
}

int TlisteIndicateurs::IndexOf(const Tindicateur* ind) const {
  for (int i = 0; i < Count(); ++i)
    if (indicateurs[static_cast<std::size_t>(i)].get() == ind) return i;
  return -1;
}

Tindicateur* TlisteIndicateurs::Cherche(const std::string& nom) const {
  for (const auto& ind : indicateurs)
    if (ind->nom == nom) return ind.get();
  return nullptr;
}

void RazIndicateurs() {
  listeIndicateurs.Vide();
  listeIndicateurs.nomIni.clear();
  listeIndicateurs.nomIniBis.clear();
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreIndicateur = EnregistreRaz(RazIndicateurs);
}  // namespace
