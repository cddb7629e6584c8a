#include "numeric/inimemoire.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"

namespace {

std::string sansBlancs(const std::string& s) {
  const std::size_t d = s.find_first_not_of(" \t\r");
  if (d == std::string::npos) return {};
  const std::size_t f = s.find_last_not_of(" \t\r");
  return s.substr(d, f - d + 1);
}

bool egalCasse(const std::string& a, const std::string& b) { return egalSansCasse(a, b); }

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

}  // namespace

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
    if (!EntreeSure(s.nom, {}, {})) continue;
    t += "[" + s.nom + "]\n";
    for (const auto& kv : s.cles)
      if (EntreeSure(s.nom, kv.first, kv.second)) t += kv.first + "=" + kv.second + "\n";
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

bool TiniMemoire::EntreeSure(const std::string& section, const std::string& cle,
                             const std::string& valeur) {
  const auto finLigne = [](const std::string& t) { return t.find_first_of("\r\n") != std::string::npos; };
  if (finLigne(section) || finLigne(cle) || finLigne(valeur)) return false;
  if (section.find(']') != std::string::npos || cle.find('=') != std::string::npos) return false;
  const std::string c = sansBlancs(cle);
  return c.empty() || (c[0] != '[' && c[0] != ';');
}

bool TiniMemoire::WriteString(const std::string& section, const std::string& cle,
                              const std::string& valeur) {
  if (!EntreeSure(section, cle, valeur)) return false;
  Section* s = trouve(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& kv : s->cles)
    if (egalCasse(kv.first, cle)) {
      kv.second = valeur;
      return true;
    }
  s->cles.emplace_back(cle, valeur);
  return true;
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

bool TiniMemoire::ReadBool(const std::string& section, const std::string& cle, bool defaut) const {
  constexpr long long absent = -0x7FFFFFFFFFFFFFFFLL;
  const long long v = ReadInteger(section, cle, absent);
  if (v == absent) return defaut;
  return v != 0;
}

void TiniMemoire::WriteBool(const std::string& section, const std::string& cle, bool valeur) {
  WriteString(section, cle, valeur ? "1" : "0");
}

long long TiniMemoire::ReadIntegerBorne(const std::string& section, const std::string& cle,
                                        long long defaut, long long mini, long long maxi) const {
  const long long v = ReadInteger(section, cle, defaut);
  if (v < mini) return mini;
  if (v > maxi) return maxi;
  return v;
}

std::uint32_t TiniMemoire::ReadCouleur(const std::string& section, const std::string& cle,
                                       std::uint32_t defaut) const {
  const long long v = ReadInteger(section, cle, static_cast<std::int32_t>(defaut));
  if (v < -2147483648LL || v > 4294967295LL) return defaut;
  return static_cast<std::uint32_t>(v & 0xFFFFFFFFLL);
}

void TiniMemoire::WriteCouleur(const std::string& section, const std::string& cle,
                               std::uint32_t valeur) {
  WriteInteger(section, cle, static_cast<std::int32_t>(valeur));
}

bool TiniMemoire::ValueExists(const std::string& section, const std::string& cle) const {
  const Section* s = trouve(section);
  if (!s) return false;
  for (const auto& kv : s->cles)
    if (egalCasse(kv.first, cle)) return true;
  return false;
}

std::vector<std::string> TiniMemoire::ReadSection(const std::string& section) const {
  std::vector<std::string> cles;
  if (const Section* s = trouve(section))
    for (const auto& kv : s->cles) cles.push_back(kv.first);
  return cles;
}

std::vector<std::string> TiniMemoire::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> lignes;
  if (const Section* s = trouve(section))
    for (const auto& kv : s->cles) lignes.push_back(kv.first + "=" + kv.second);
  return lignes;
}

void TiniMemoire::DeleteKey(const std::string& section, const std::string& cle) {
  Section* s = trouve(section);
  if (!s) return;
  std::erase_if(s->cles, [&](const auto& kv) { return egalCasse(kv.first, cle); });
}

void TiniMemoire::EraseSection(const std::string& section) {
  std::erase_if(sections_, [&](const Section& s) { return egalCasse(s.nom, section); });
}

// ---- Key-by-key writing ---------------------------------------------------------------------

TiniFichier::TiniFichier(std::string nomFichier) : nom_(std::move(nomFichier)) {
  image_.Charge(nom_);
}

template <class F>
bool TiniFichier::modifie(F&& changement) {
  TiniMemoire courant;
  courant.Charge(nom_);
  changement(courant);
  if (!courant.Ecrit(nom_)) return false;
  image_ = std::move(courant);
  return true;
}

bool TiniFichier::WriteString(const std::string& section, const std::string& cle,
                              const std::string& valeur) {
  if (!TiniMemoire::EntreeSure(section, cle, valeur)) return false;
  return modifie([&](TiniMemoire& i) { i.WriteString(section, cle, valeur); });
}

bool TiniFichier::WriteInteger(const std::string& section, const std::string& cle, long long valeur) {
  return modifie([&](TiniMemoire& i) { i.WriteInteger(section, cle, valeur); });
}

bool TiniFichier::WriteBool(const std::string& section, const std::string& cle, bool valeur) {
  return modifie([&](TiniMemoire& i) { i.WriteBool(section, cle, valeur); });
}

bool TiniFichier::WriteCouleur(const std::string& section, const std::string& cle,
                               std::uint32_t valeur) {
  return modifie([&](TiniMemoire& i) { i.WriteCouleur(section, cle, valeur); });
}

bool TiniFichier::DeleteKey(const std::string& section, const std::string& cle) {
  return modifie([&](TiniMemoire& i) { i.DeleteKey(section, cle); });
}
