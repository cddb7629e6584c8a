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

TlisteIndicateurs listeIndicateurs;

namespace {

constexpr TCouleur BaseDefautFichier = 255;
constexpr TCouleur AcideDefautFichier = 16711680;
constexpr int EchelleTLS = 240;

std::string sansBlancs(const std::string& s) {
  const std::size_t d = s.find_first_not_of(" \t\r");
  if (d == std::string::npos) return {};
  const std::size_t f = s.find_last_not_of(" \t\r");
  return s.substr(d, f - d + 1);
}

bool egalCasse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool utf8Valide(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int suite = 0;
    if (c < 0x80) suite = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2) suite = 1;
    else if ((c & 0xF0) == 0xE0) suite = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) suite = 3;
    else return false;
    for (int k = 1; k <= suite; ++k) {
      if (i + k >= s.size()) return false;
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += suite + 1;
  }
  return true;
}

bool fichierExiste(const std::string& nom) {
  struct stat st {};
  return !nom.empty() && ::stat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TCouleur couleurLue(const TiniMemoire& ini, const std::string& section, const char* cle,
                    TCouleur defaut) {
  const long long v = ini.ReadInteger(section, cle, defaut);
  return (v >= 0 && v <= 0xFFFFFF) ? static_cast<TCouleur>(v) : defaut;
}

struct Standard {
  const char* nom;
  double pKa, dpka;
  TCouleur acide, base;
};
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

// ---- In-memory ini file ---------------------------------------------------------------------

TiniMemoire::Section* TiniMemoire::trouve(const std::string& section) {
  for (Section& s : sections_)
    if (egalCasse(s.nom, section)) return &s;
  return nullptr;
}

const TiniMemoire::Section* TiniMemoire::trouve(const std::string& section) const {
  for (const Section& s : sections_)
    if (egalCasse(s.nom, section)) return &s;
  return nullptr;
}

void TiniMemoire::ChargeTexte(const std::string& texte) {
  sections_.clear();
  const std::string t = utf8Valide(texte) ? texte : Cp1252VersUtf8(texte);
  std::istringstream flux(t);
  std::string ligne;
  Section* courante = nullptr;
  bool premiere = true;
  while (std::getline(flux, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (premiere && ligne.rfind("\xEF\xBB\xBF", 0) == 0) ligne.erase(0, 3);
    premiere = false;
    const std::string l = sansBlancs(ligne);
    if (l.empty() || l[0] == ';') continue;
    if (l[0] == '[') {
      const std::size_t f = l.find(']');
      const std::string nom = sansBlancs(l.substr(1, f == std::string::npos ? std::string::npos : f - 1));
      courante = trouve(nom);
      if (!courante) {
        sections_.push_back({nom, {}});
        courante = &sections_.back();
      }
      continue;
    }
    const std::size_t egal = l.find('=');
    if (!courante || egal == std::string::npos) continue;
    const std::string cle = sansBlancs(l.substr(0, egal));
    const std::string valeur = l.substr(egal + 1);
    bool remplace = false;
    for (auto& kv : courante->cles)
      if (egalCasse(kv.first, cle)) {
        kv.second = valeur;
        remplace = true;
      }
    if (!remplace) courante->cles.emplace_back(cle, valeur);
  }
}

bool TiniMemoire::Charge(const std::string& nomFichier) {
  std::ifstream f(nomFichier, std::ios::binary);
  if (!f) {
    sections_.clear();
    return false;
  }
  const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ChargeTexte(texte);
  return true;
}

std::string TiniMemoire::Texte() const {
  std::string t;
  for (const Section& s : sections_) {
    t += "[" + s.nom + "]\n";
    for (const auto& kv : s.cles) t += kv.first + "=" + kv.second + "\n";
    t += "\n";
  }
  return t;
}

bool TiniMemoire::Ecrit(const std::string& nomFichier) const {
  if (nomFichier.empty()) return false;
  return EcritFichierAtomique(nomFichier, Texte());
}

std::string TiniMemoire::ReadString(const std::string& section, const std::string& cle,
                                    const std::string& defaut) const {
  const Section* s = trouve(section);
  if (!s) return defaut;
  for (const auto& kv : s->cles)
    if (egalCasse(kv.first, cle)) return kv.second;
  return defaut;
}

long long TiniMemoire::ReadInteger(const std::string& section, const std::string& cle,
                                   long long defaut) const {
  const std::string t = sansBlancs(ReadString(section, cle, std::string()));
  if (t.empty()) return defaut;
  long long v = 0;
  const char* debut = t.data();
  if (*debut == '+') ++debut;
  const auto r = std::from_chars(debut, t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return defaut;
  return v;
}

void TiniMemoire::WriteString(const std::string& section, const std::string& cle,
                              const std::string& valeur) {
  Section* s = trouve(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& kv : s->cles)
    if (egalCasse(kv.first, cle)) {
      kv.second = valeur;
      return;
    }
  s->cles.emplace_back(cle, valeur);
}

void TiniMemoire::WriteInteger(const std::string& section, const std::string& cle,
                               long long valeur) {
  WriteString(section, cle, std::to_string(valeur));
}

void TiniMemoire::WriteFloat(const std::string& section, const std::string& cle, double valeur) {
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  std::string t(tampon, r.ptr);
  for (char& c : t)
    if (c == '.') c = separateurDecimal;
  WriteString(section, cle, t);
}

std::vector<std::string> TiniMemoire::Sections() const {
  std::vector<std::string> noms;
  for (const Section& s : sections_) noms.push_back(s.nom);
  return noms;
}

bool TiniMemoire::SectionExiste(const std::string& section) const {
  return trouve(section) != nullptr;
}

// ---- Indicator ---------------------------------------------------------------------------------

bool CouleurIncolore(int saturation, int luminance) { return saturation < 16 && luminance > 200; }

Tindicateur::Tindicateur() : nom("BBT") {
  setCouleurBase(0x0000FFFF);
  setCouleurAcide(0x00FF0000);
}

// Mixing goes the short way around the hue circle.
void Tindicateur::rapprocheTeintes() {
  if (std::abs(Ha - Hb) > EchelleTLS / 2) {
    if (Ha < Hb)
      Ha += EchelleTLS;
    else
      Hb += EchelleTLS;
  }
}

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
  const double r = dpka > 0 ? (pKa + 1.1 * dpka - ph) / (2.2 * dpka) : 0.5;
  const int H = arrondiEntier((1 - r) * Hb + r * Ha);
  const int S = arrondiEntier((1 - r) * Sb + r * Sa);
  const int L = arrondiEntier((1 - r) * Lb + r * La);
  Fincolore = CouleurIncolore(S, L);
  return TLSVersCouleur(((H % EchelleTLS) + EchelleTLS) % EchelleTLS, L, S);
}

void Tindicateur::charge(const TiniMemoire& ini, const std::string& section) {
  nom = section;
  pKa = LitFloatIni(ini, section, "pka", 7);
  dpka = LitFloatIni(ini, section, "dpka", 1);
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
  nomIni = RepertoireProgramme.empty() ? std::string() : JoinChemin(RepertoireProgramme, "indicateur.ini");
  nomIniBis =
      RepertoireUtilisateur.empty() ? std::string() : JoinChemin(RepertoireUtilisateur, "indicateur.ini");
  Initialise();
}

void TlisteIndicateurs::Initialise() {
  Vide();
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

Tindicateur* TlisteIndicateurs::Ajoute() {
  indicateurs.push_back(std::make_unique<Tindicateur>());
  return indicateurs.back().get();
}

bool TlisteIndicateurs::ecritFichierIndic(const std::string& nom) const {
  if (nom.empty()) return false;
  TiniMemoire ini;
  ini.Charge(nom);
  for (const auto& ind : indicateurs) ind->sauve(ini);
  return ini.Ecrit(nom);
}

bool TlisteIndicateurs::Sauve() const {
  if (ecritFichierIndic(nomIni)) return true;
  return ecritFichierIndic(nomIniBis);
}

void TlisteIndicateurs::Vide() {
  for (int p = 0; p <= MaxPages; ++p) {
    Tpage* page = pages[p];
    if (page && page->indicateurP && IndexOf(page->indicateurP) >= 0) page->indicateurP = nullptr;
  }
  indicateurs.clear();
}

bool TlisteIndicateurs::RaZ() {
  Vide();
  AjouteStandard();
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
