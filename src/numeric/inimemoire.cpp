#include "numeric/inimemoire.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <iterator>
#include <sstream>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

namespace {

bool egalCasse(const std::string& a, const std::string& b) { return egalSansCasse(a, b); }

}  // namespace

namespace {

// FNV-1a of the name in ASCII upper case (names compare in any ASCII case).
std::size_t hacheIni(std::string_view nom) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : nom) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

template <class Nom>
long long TiniMemoire::Tindex::cherche(std::string_view nom, std::size_t, Nom&& noms) const {
  if (cases_.empty()) return -1;
  const std::size_t masque = cases_.size() - 1;
  for (std::size_t k = hacheIni(nom) & masque;; k = (k + 1) & masque) {
    const std::uint32_t c = cases_[k];
    if (c == 0) return -1;
    if (egalSansCasse(noms(c - 1), nom)) return static_cast<long long>(c - 1);
  }
}

template <class Nom>
void TiniMemoire::Tindex::ajoute(std::size_t i, std::size_t n, Nom&& noms) {
  // At most half full: the table doubles and takes every place again.
  if (2 * n >= cases_.size()) {
    std::size_t taille = 16;
    while (taille < 4 * n) taille *= 2;
    cases_.assign(taille, 0);
    for (std::size_t j = 0; j < i; ++j) ajoute(j, n, noms);
  }
  const std::size_t masque = cases_.size() - 1;
  std::size_t k = hacheIni(noms(i)) & masque;
  while (cases_[k] != 0) k = (k + 1) & masque;
  cases_[k] = static_cast<std::uint32_t>(i + 1);
}

bool TiniMemoire::Tentree::inchangee() const {
  // The same value, whatever blanks the line holds around it.
  return !ligne.empty() && (valeur == lu || valeur == valeurBrute() || valeur == RogneBlancs(lu) ||
                            valeur == RogneBlancs(valeurBrute()));
}

std::string TiniMemoire::Tentree::valeurBrute() const {
  // Windows-1252 changes no ASCII byte: the first '=' is the same.
  const std::string_view b = RogneBlancs(ligne);
  const std::size_t egal = b.find('=');
  return egal == std::string_view::npos ? std::string() : std::string(b.substr(egal + 1));
}

namespace {

// The name under which an entry is found: a line that a later line of its
// key overrides is found under none (no key holds a line end).
std::string_view nomTrouve(const std::string& nom, bool masquee) { return masquee ? std::string_view("\n") : nom; }

}  // namespace

TiniMemoire::Tentree* TiniMemoire::Section::cle(std::string_view n) {
  const long long i = index.cherche(
      n, cles.size(), [this](std::size_t j) { return nomTrouve(cles[j].nom, cles[j].masquee); });
  return i < 0 ? nullptr : &cles[static_cast<std::size_t>(i)];
}

const TiniMemoire::Tentree* TiniMemoire::Section::cle(std::string_view n) const {
  const long long i = index.cherche(
      n, cles.size(), [this](std::size_t j) { return nomTrouve(cles[j].nom, cles[j].masquee); });
  return i < 0 ? nullptr : &cles[static_cast<std::size_t>(i)];
}

TiniMemoire::Tentree& TiniMemoire::Section::ecrit(std::string_view n, std::string_view valeur) {
  if (auto* kv = cle(n)) {
    kv->valeur = valeur;
    return *kv;
  }
  return ajoute(n, valeur);
}

TiniMemoire::Tentree& TiniMemoire::Section::ajoute(std::string_view n, std::string_view valeur) {
  // Under the section's last header: a key added reads as the last line.
  Tentree e;
  e.nom = n;
  e.valeur = valeur;
  e.bloc = blocs.empty() ? 0 : blocs.size() - 1;
  cles.push_back(std::move(e));
  index.ajoute(cles.size() - 1, cles.size(),
               [this](std::size_t j) { return nomTrouve(cles[j].nom, cles[j].masquee); });
  return cles.back();
}

void TiniMemoire::Section::indexe() {
  index.vide();
  for (std::size_t i = 0; i < cles.size(); ++i)
    index.ajoute(i, i + 1, [this](std::size_t j) { return nomTrouve(cles[j].nom, cles[j].masquee); });
}

TiniMemoire::Section* TiniMemoire::trouve(std::string_view section) {
  const long long i =
      index_.cherche(section, sections_.size(), [this](std::size_t j) -> std::string_view { return sections_[j].nom; });
  return i < 0 ? nullptr : &sections_[static_cast<std::size_t>(i)];
}

const TiniMemoire::Section* TiniMemoire::trouve(std::string_view section) const {
  const long long i =
      index_.cherche(section, sections_.size(), [this](std::size_t j) -> std::string_view { return sections_[j].nom; });
  return i < 0 ? nullptr : &sections_[static_cast<std::size_t>(i)];
}

TiniMemoire::Section& TiniMemoire::section(std::string_view nom) {
  if (Section* s = trouve(nom)) return *s;
  Section neuve;
  neuve.nom = nom;
  neuve.blocs.push_back({});
  neuve.blocs.back().rang = rangs_++;
  sections_.push_back(std::move(neuve));
  index_.ajoute(sections_.size() - 1, sections_.size(),
                [this](std::size_t j) -> std::string_view { return sections_[j].nom; });
  return sections_.back();
}

void TiniMemoire::indexe() {
  index_.vide();
  for (std::size_t i = 0; i < sections_.size(); ++i)
    index_.ajoute(i, i + 1, [this](std::size_t j) -> std::string_view { return sections_[j].nom; });
}

std::size_t TiniMemoire::ChargeTexte(const std::string& texte) {
  sections_.clear();
  index_.vide();
  fin_.clear();
  eol_ = "\n";
  marque_ = false;
  rangs_ = 0;
  partiel_ = false;
  incomprises_ = 0;
  premiereIncomprise_ = 0;
  // Another editor's UTF-16 (with its mark, or told by its NUL bytes) is
  // read as its text.
  std::string decode;
  std::string_view source(texte);
  if (const utf8::Tutf16 ordre = utf8::ordreUtf16(source); ordre != utf8::Tutf16::aucun) {
    decode = utf8::depuisUtf16(source, ordre);
    source = decode;
  }
  // Whole lines within the size read.
  std::string_view lu = source;
  if (lu.size() > TailleMaxIni) {
    const std::size_t fin = lu.find_last_of("\r\n", TailleMaxIni - 1);
    lu = lu.substr(0, fin == std::string_view::npos ? 0 : fin + 1);
  }
  const std::string_view t = lu;
  // Bytes of the text left unread.
  std::size_t ignores = source.size() - lu.size();
  Section* courante = nullptr;
  Tbloc* dernier = nullptr;  // the last header read
  std::size_t blocs = 0;
  // Comment and blank lines go with the line that follows them.
  std::string attente;
  bool premiere = true, finConnue = false;
  std::string converti;
  std::size_t numero = 0;
  for (std::size_t debut = 0; debut < t.size();) {
    // A line ends with LF, CRLF or CR alone: its end is kept with it, and
    // the first one is the file's.
    std::size_t fin = t.find_first_of("\r\n", debut);
    if (fin == std::string_view::npos) fin = t.size();
    std::string_view ligne = t.substr(debut, fin - debut);
    const std::size_t debutLigne = debut;
    debut = fin + (fin + 1 < t.size() && t[fin] == '\r' && t[fin + 1] == '\n' ? 2 : 1);
    const std::string finLue(t.substr(fin, std::min(debut, t.size()) - fin));
    if (!finConnue && !finLue.empty()) {
      eol_ = finLue;
      finConnue = true;
    }
    ++numero;
    if (premiere && ligne.substr(0, 3) == "\xEF\xBB\xBF") {
      ligne.remove_prefix(3);
      marque_ = true;
    }
    premiere = false;
    // A NUL byte outside UTF-16: written back as read, the file would read
    // the next time as UTF-16.
    if (ligne.find('\0') != std::string_view::npos) {
      if (incomprises_++ == 0) premiereIncomprise_ = numero;
      continue;
    }
    // Each line on its own: one line in Windows-1252 (a name written by an
    // older program) leaves the UTF-8 of the others as it is.
    const std::string_view brute = ligne;
    if (!utf8::valide(ligne)) {
      converti = Cp1252VersUtf8(ligne);
      ligne = converti;
    }
    const std::string_view l = RogneBlancs(ligne);
    if (l.empty() || l[0] == ';' || l[0] == '#') {
      attente.append(brute).append(finLue.empty() ? eol_ : finLue);
      continue;
    }
    if (l[0] == '[') {
      const std::size_t f = l.find(']');
      const std::string_view nom = RogneBlancs(l.substr(1, f == std::string_view::npos ? std::string_view::npos : f - 1));
      if (blocs >= SectionsMaxIni) {
        // The rest from this line on.
        ignores += t.size() - debutLigne;
        break;
      }
      ++blocs;
      // A section given again keeps its header where it was.
      if (Section* deja = trouve(nom)) {
        courante = deja;
        courante->blocs.push_back({});
        courante->blocs.back().rang = rangs_++;
      } else {
        courante = &section(nom);
      }
      dernier = &courante->blocs.back();
      dernier->avant = std::move(attente);
      dernier->ligne = brute;
      dernier->fin = finLue;
      attente.clear();
      continue;
    }
    const std::size_t egal = l.find('=');
    if (!courante || egal == std::string_view::npos) {
      // Neither a section nor an entry: writing the file again would lose it.
      if (incomprises_++ == 0) premiereIncomprise_ = numero;
      continue;
    }
    const std::string_view cle = RogneBlancs(l.substr(0, egal));
    // A key given twice: the last line's value; the earlier lines stay in
    // their places, as read.
    if (Tentree* avant = courante->cle(cle)) avant->masquee = true;
    Tentree& e = courante->ajoute(cle, l.substr(egal + 1));
    e.avant = std::move(attente);
    attente.clear();
    e.ligne = brute;
    e.lu = e.valeur;
    e.fin = finLue;
  }
  // The last lines go with the last header, after the keys added to it.
  if (dernier) dernier->suite = std::move(attente);
  else fin_ = std::move(attente);
  partiel_ = ignores > 0 || incomprises_ > 0;
  return ignores;
}

bool TiniMemoire::Charge(const std::string& nomFichier) {
  std::ifstream f(nomFichier, std::ios::binary);
  if (!f) {
    ChargeTexte({});
    return false;
  }
  // Read a little past the bound: what lies further is only counted.
  std::string texte(TailleMaxIni + 1, '\0');
  f.read(texte.data(), static_cast<std::streamsize>(texte.size()));
  texte.resize(static_cast<std::size_t>(f.gcount()));
  std::size_t reste = 0;
  if (texte.size() > TailleMaxIni) {
    f.clear();
    f.seekg(0, std::ios::end);
    const auto taille = f.tellg();
    if (taille > 0) reste = static_cast<std::size_t>(taille) - texte.size();
  }
  const std::size_t ignores = ChargeTexte(texte) + reste;
  partiel_ = ignores > 0 || incomprises_ > 0;
  // Each file's trouble is told once in the run.
  static std::mutex verrou;
  static std::set<std::string> dits;
  const auto dire = [&](const char* genre) {
    const std::lock_guard garde(verrou);
    return dits.insert(nomFichier + '\n' + genre).second;
  };
  if (ignores > 0 && dire("taille"))
    AfficheErreur(nomFichier + messageIniTropGrand + std::to_string(texte.size() + reste - ignores) +
                  " premiers octets sont lus ; " + std::to_string(ignores) + " octets ignorés");
  if (incomprises_ > 0 && dire("incompris"))
    AfficheErreur(nomFichier + messageIniIncompris + std::to_string(premiereIncomprise_) + " (" +
                  std::to_string(incomprises_) + " en tout)");
  return true;
}

std::string TiniMemoire::Texte() const {
  // The headers in file order (those the program added after), each with
  // its entries.
  struct Tplace {
    std::size_t rang, section, bloc;
  };
  std::vector<Tplace> places;
  std::vector<std::vector<std::size_t>> debuts(sections_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    for (std::size_t b = 0; b < s.blocs.size(); ++b) places.push_back({s.blocs[b].rang, i, b});
    // The entries of header b: cles[debuts[b]] to cles[debuts[b + 1]].
    std::vector<std::size_t>& d = debuts[i];
    d.assign(s.blocs.size() + 1, s.cles.size());
    for (std::size_t k = s.cles.size(); k-- > 0;) d[std::min(s.cles[k].bloc, s.blocs.size() - 1)] = k;
    for (std::size_t b = s.blocs.size(); b-- > 0;) d[b] = std::min(d[b], d[b + 1]);
  }
  std::sort(places.begin(), places.end(), [](const Tplace& a, const Tplace& b) { return a.rang < b.rang; });
  const auto finDe = [this](const std::string& lue) -> const std::string& { return lue.empty() ? eol_ : lue; };
  std::string t;
  for (const Tplace& p : places) {
    const Section& s = sections_[p.section];
    if (!EntreeSure(s.nom, {}, {})) continue;
    const Tbloc& b = s.blocs[p.bloc];
    // The lines read come back as they were (their comments before them); a
    // section the program added ends with a blank line.
    if (b.ligne.empty() && !t.empty() && !t.ends_with(eol_ + eol_)) t += eol_;
    t += b.ligne.empty() ? "[" + s.nom + "]" + eol_ : b.avant + b.ligne + finDe(b.fin);
    for (std::size_t k = debuts[p.section][p.bloc]; k < debuts[p.section][p.bloc + 1]; ++k) {
      const Tentree& kv = s.cles[k];
      t += kv.avant;
      if (kv.inchangee()) t += kv.ligne + finDe(kv.fin);
      else if (EntreeSure(s.nom, kv.nom, kv.valeur)) t += kv.nom + "=" + kv.valeur + finDe(kv.fin);
    }
    t += b.suite;
    if (b.ligne.empty()) t += eol_;
  }
  return (marque_ ? "\xEF\xBB\xBF" : "") + t + fin_;
}

bool TiniMemoire::Ecrit(const std::string& nomFichier) const {
  if (nomFichier.empty() || partiel_) return false;
  // A file that is a symbolic link (settings kept elsewhere) is written
  // where the link leads, and stays a link, as every safe write does.
  return EcritFichierAtomique(nomFichier, Texte());
}

std::string TiniMemoire::ReadString(const std::string& section, const std::string& cle,
                                    const std::string& defaut) const {
  const Section* s = trouve(section);
  if (!s) return defaut;
  const auto* kv = s->cle(cle);
  return kv ? kv->valeur : defaut;
}

std::string TiniMemoire::ReadStringBrut(const std::string& section, const std::string& cle,
                                        const std::string& defaut) const {
  const Section* s = trouve(section);
  const Tentree* kv = s ? s->cle(cle) : nullptr;
  if (!kv) return defaut;
  return kv->inchangee() ? kv->valeurBrute() : kv->valeur;
}

long long TiniMemoire::ReadInteger(const std::string& section, const std::string& cle,
                                   long long defaut) const {
  long long v = defaut;
  TexteEntier(ReadString(section, cle, std::string()), v);
  return v;
}

bool TiniMemoire::EntreeSure(const std::string& section, const std::string& cle,
                             const std::string& valeur) {
  const auto finLigne = [](const std::string& t) { return t.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; };
  if (finLigne(section) || finLigne(cle) || finLigne(valeur)) return false;
  if (section.find(']') != std::string::npos || cle.find('=') != std::string::npos) return false;
  const std::string c(RogneBlancs(cle));
  return c.empty() || (c[0] != '[' && c[0] != ';');
}

bool TiniMemoire::WriteString(const std::string& section, const std::string& cle,
                              const std::string& valeur) {
  if (!EntreeSure(section, cle, valeur)) return false;
  this->section(section).ecrit(cle, valeur);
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
  return s && s->cle(cle);
}

std::vector<std::string> TiniMemoire::ReadSection(const std::string& section) const {
  std::vector<std::string> cles;
  if (const Section* s = trouve(section))
    for (const auto& kv : s->cles)
      if (!kv.masquee) cles.push_back(kv.nom);
  return cles;
}

std::vector<std::string> TiniMemoire::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> lignes;
  if (const Section* s = trouve(section))
    for (const auto& kv : s->cles)
      if (!kv.masquee) lignes.push_back(kv.nom + "=" + kv.valeur);
  return lignes;
}

void TiniMemoire::DeleteKey(const std::string& section, const std::string& cle) {
  Section* s = trouve(section);
  if (!s) return;
  // Every line of the key: an earlier one would read again.
  bool retiree = false;
  for (std::size_t i = 0; i < s->cles.size();) {
    if (!egalCasse(s->cles[i].nom, cle)) {
      ++i;
      continue;
    }
    // The comments before the entry stay where they were.
    const std::size_t bloc = std::min(s->cles[i].bloc, s->blocs.size() - 1);
    std::string& suivant =
        i + 1 < s->cles.size() && s->cles[i + 1].bloc == s->cles[i].bloc ? s->cles[i + 1].avant : s->blocs[bloc].suite;
    suivant.insert(0, s->cles[i].avant);
    s->cles.erase(s->cles.begin() + static_cast<std::ptrdiff_t>(i));
    retiree = true;
  }
  if (retiree) s->indexe();
}

void TiniMemoire::EraseSection(const std::string& section) {
  std::size_t i = 0;
  while (i < sections_.size() && !egalCasse(sections_[i].nom, section)) ++i;
  if (i == sections_.size()) return;
  // The section's comments stay, in front of what follows its first header.
  const Section& s = sections_[i];
  std::string commentaires;
  for (std::size_t b = 0; b < s.blocs.size(); ++b) {
    commentaires += s.blocs[b].avant;
    for (const Tentree& kv : s.cles)
      if (kv.bloc == b) commentaires += kv.avant;
    commentaires += s.blocs[b].suite;
  }
  const std::size_t rang = s.blocs.front().rang;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
  // Kept in front of the next header read from the file, else at the end.
  Tbloc* suivant = nullptr;
  for (Section& autre : sections_)
    for (Tbloc& b : autre.blocs)
      if (!b.ligne.empty() && b.rang > rang && (!suivant || b.rang < suivant->rang)) suivant = &b;
  if (suivant) suivant->avant.insert(0, commentaires);
  else fin_.insert(0, commentaires);
  indexe();
}

// ---- Key-by-key writing ---------------------------------------------------------------------

TiniFichier::TiniFichier(std::string nomFichier) : nom_(std::move(nomFichier)) {
  image_.Charge(nom_);
}

namespace {

// Held while a settings file is read, changed and written back: the lock of
// the file's folder (the file itself is replaced by each write), which the
// other copies of the program take for the same turn.
class TtourIni {
public:
  explicit TtourIni(const std::string& fichier) {
    const std::size_t barre = fichier.find_last_of('/');
    const std::string dossier = barre == std::string::npos ? "." : barre == 0 ? "/" : fichier.substr(0, barre);
    fd_ = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~TtourIni() {
    if (fd_ >= 0) ::close(fd_);
  }
  TtourIni(const TtourIni&) = delete;
  TtourIni& operator=(const TtourIni&) = delete;

private:
  int fd_ = -1;
};

}  // namespace

bool TiniFichier::Modifie(const std::function<bool(TiniMemoire&)>& changement) {
  const TtourIni tour(nom_);
  TiniMemoire courant;
  courant.Charge(nom_);
  if (changement(courant) && !courant.Ecrit(nom_)) return false;
  image_ = std::move(courant);
  return true;
}

template <class F>
bool TiniFichier::modifie(F&& changement) {
  return Modifie([&](TiniMemoire& i) {
    changement(i);
    return true;
  });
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
