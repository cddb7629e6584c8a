// A text table becomes a new document: from the clipboard, from a text file
// that no other reader claims, or from lines written by an acquisition or
// imaging window. A few sources are recognised by marker lines (oscilloscope
// export, MIN/MAX/SCALE export, pointing table, Logger Pro export, table
// under an "Index" heading, spectrometer file, ephemerides); any other table
// is read as comment lines, names, units, meanings, data, constants and
// sections.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/horloge.h"
#include "docfiles/lignesfichier.h"
#include "docfiles/litkw3.h"
#include "docfiles/nomscolonnes.h"
#include "docfiles/ouverture.h"
#include "docfiles/sauvegardedoc.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/lignes.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/litnombre.h"
#include "numeric/memoire.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

TdialogueAjoutPage dialogueAjoutPage = [](const std::vector<std::string>&,
                                          const std::vector<std::string>&) { return 1; };
namespace {
// Headless naming: the dictionary of the user's settings file applied as the
// dialog's activation does, nothing typed.
void nomsParDictionnaire() {
  TdictionnaireNoms d;
  d.FormCreate(FichierIniUtilisateur);
  d.FormActivate();
}
}  // namespace
std::function<void()> dialogueNomsColonnes = nomsParDictionnaire;

namespace {

// Last four characters upper-cased when the line has at least 5 characters.
std::string extensionLigne(const std::string& l) {
  const std::size_t n = utf8::longueur(l);
  if (n < 5) return {};
  return majusculeAscii(utf8::sousChaine(l, n - 4));
}

bool ajoutePageCourante() {
  if (!AjoutePage()) return false;
  RelieePageCourante();
  return true;
}

void lieePage1() {
  if (NbrePages < 1) return;
  pageCourante = 1;
  RelieePageCourante();
}

}  // namespace

void RazEchange() {
  dialogueAjoutPage = [](const std::vector<std::string>&, const std::vector<std::string>&) {
    return 1;
  };
  dialogueNomsColonnes = nomsParDictionnaire;
  FormDDE.raz();
  colonneDate = colonneHeure = colonneDateHeure = GrandeurInconnue;
  // couleurCourbe and motifCourbe go back to their defaults with the window
  // settings (RazConfigFenetres), whatever the order of the resets.
  mondesImportes = TmondesImportes();
}

void TFormDDE::raz() {
  donnees.clear();
  avecTab = sBlanc;
  separateurCSV = '\t';
  DecodeVariab.fill(GrandeurInconnue);
  DecodeConst.fill(GrandeurInconnue);
  isPrecVariab.fill(false);
  isPrecConst.fill(false);
  NbrePrecVariab = NbrePrecConst = NbreVariabAlire = 0;
  isOrphy = false;
  CoeffTempsVellman = CoeffCH1Vellman = CoeffCH2Vellman = 1;
  ZeroVellman = 0;
  pageComplete = false;
  colonnesParNom = questionPosee = virgulesEnColonnes_ = false;
  ligneNom_ = -1;
  separateurDonnees_ = 0;
  uneColonne_ = blancsSeparent_ = false;
  colonneCreee_.fill(false);
  noms_.clear();
  unites_.clear();
  titre_.clear();
}

// ---- Text helpers ---------------------------------------------------------------------

struct TlignesTableau::Tlecture {
  TlignesFichier fichier;
  bool cp1252 = false;
  bool repere = true;  // the repere may be in the file
  std::size_t finTete = 0;  // file offset after the lines kept
  // The block of lines read last: lines premier, premier + 1, ... from
  // file offset decalage.
  std::size_t premier = 0, decalage = 0;
  std::string texte;
  std::vector<Tplace> lignes;
};

TlignesTableau::TlignesTableau() = default;
TlignesTableau::TlignesTableau(TlignesTableau&&) noexcept = default;
TlignesTableau& TlignesTableau::operator=(TlignesTableau&&) noexcept = default;
TlignesTableau::~TlignesTableau() = default;

TlignesTableau::TlignesTableau(const std::vector<std::string>& lignes) { assemble(lignes); }

TlignesTableau::TlignesTableau(std::initializer_list<std::string_view> lignes) { assemble(lignes); }

template <class Liste>
void TlignesTableau::assemble(const Liste& lignes) {
  clear();
  std::size_t total = 0;
  for (const auto& l : lignes) total += std::string_view(l).size();
  texte_.reserve(total);
  lignes_.reserve(lignes.size());
  for (const auto& l : lignes) {
    lignes_.push_back({texte_.size(), std::string_view(l).size()});
    texte_ += l;
  }
  nombre_ = lignes_.size();
}

void TlignesTableau::clear() {
  texte_ = std::string();
  lignes_ = std::vector<Tplace>();
  nombre_ = 0;
  trop_ = false;
  lecture_.reset();
}

namespace {

// The line rewritten at debut as the rows of a LaTeX line (one per line of
// its text): each row a line.
template <class Place>
void ajouteRangees(std::vector<Place>& lignes, const char* base, std::size_t debut, std::size_t taille) {
  while (const void* saut = std::memchr(base + debut, '\n', taille)) {
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(saut) - (base + debut));
    lignes.push_back({debut, n});
    debut += n + 1;
    taille -= n + 1;
  }
  lignes.push_back({debut, taille});
}

}  // namespace

void TlignesTableau::decoupe(std::string texte) {
  clear();
  texte_ = std::move(texte);
  const char* const base = texte_.data();
  const char* p = base;
  const char* const fin = p + texte_.size();
  // The count checked before the places are made: a CR alone ends a line too.
  std::size_t compte = 1;
  for (const char* c = p; c < fin; ++c)
    compte += *c == '\n' || (*c == '\r' && (c + 1 == fin || c[1] != '\n'));
  if (compte > MaxLignesTableau) {
    clear();
    trop_ = true;
    return;
  }
  ReserveGrandesPages(lignes_, compte);
  // The line from p: its end, and the start of the next one.
  const auto ligne = [fin](const char* p, const char*& suivante) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
    const char* e = nl ? nl : fin;
    // A CR alone also ends a line.
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(e - p)));
    if (cr && cr + 1 < e) {
      suivante = cr + 1;
      return cr;
    }
    suivante = e + 1;
    return cr ? cr : e;
  };
  // The next double quote of the text: a line before it holds none.
  const char* guillemet = static_cast<const char*>(std::memchr(base, '"', texte_.size()));
  char* const ecrit = texte_.data();
  while (p < fin) {
    const char* suivante;
    const char* e = ligne(p, suivante);
    if (guillemet && guillemet < p)
      guillemet = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(fin - p)));
    TguillemetsEnregistrement g;
    if (guillemet && guillemet < e) g.lit(std::string_view(p, static_cast<std::size_t>(e - p)));
    if (g.dedans) {
      // A quoted field holding line breaks: its record goes on over the
      // next lines, joined in place, until the field closes.
      const char* l = suivante;
      const char* suite = suivante;
      const char* finEnregistrement = nullptr;
      for (int n = 1; n < MaxLignesEnregistrement && l < fin; ++n, l = suite) {
        const char* el = ligne(l, suite);
        g.lit(std::string_view(l, static_cast<std::size_t>(el - l)));
        if (!g.dedans) {
          finEnregistrement = el;
          break;
        }
      }
      if (finEnregistrement) {
        const std::size_t debut = static_cast<std::size_t>(p - base);
        std::size_t taille = JointLignes(ecrit + debut, static_cast<std::size_t>(finEnregistrement - p));
        if (PeutEtreLatex(std::string_view(ecrit + debut, taille))) taille = LigneLatex(ecrit + debut, taille);
        ajouteRangees(lignes_, base, debut, taille);
        p = suite;
        continue;
      }
    }
    std::size_t taille = static_cast<std::size_t>(e - p);
    // A comment's line without its mark; a row of a table typeset in
    // LaTeX (one line may hold several): rewritten in place.
    if (LigneCommentaire(std::string_view(p, taille))) taille = SansMarqueCommentaire(ecrit + (p - base), taille);
    if (PeutEtreLatex(std::string_view(p, taille))) {
      taille = LigneLatex(ecrit + (p - base), taille);
      ajouteRangees(lignes_, base, static_cast<std::size_t>(p - base), taille);
      p = suivante;
      continue;
    }
    lignes_.push_back({static_cast<std::size_t>(p - base), taille});
    p = suivante;
  }
  nombre_ = lignes_.size();
}

namespace {

// The end of the last whole UTF-8 sequence of s: the bytes after it may be
// the start of a sequence that the next block ends.
std::size_t finSequencesEntieres(std::string_view s) {
  const std::size_t n = s.size();
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    const auto c = static_cast<unsigned char>(s[n - k]);
    if ((c & 0xC0) == 0x80) continue;
    const std::size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return longueur > k ? n - k : n;
  }
  return n;
}

// The first pass of chargeFichier over the bytes b[0..k) of a block, 16 at
// a time, for the largest k with k + 1 < n that it reaches: ou := the OR of
// the bytes, nul := 1 when one is NUL, lf += the LF bytes, cr += the CR
// bytes not followed by LF (b[k] is read for the last), controles += the
// control bytes no text holds (below 0x20 but TAB, LF, VT, FF, CR and 0x1A;
// and 0x7F). Returns k; the caller goes on byte by byte from there.
std::size_t compteOctetsTexte(const unsigned char* b, std::size_t n, unsigned char& ou, unsigned char& nul,
                              std::size_t& lf, std::size_t& cr, std::size_t& controles) {
#if !defined(__SSE2__)
  return 0;
#else
  const __m128i vLf = _mm_set1_epi8('\n'), vCr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  const __m128i v1F = _mm_set1_epi8(0x1F), vTab = _mm_set1_epi8('\t'), vFinTexte = _mm_set1_epi8(0x1A),
                vDel = _mm_set1_epi8(0x7F);
  __m128i vOu = zero, vNul = zero;
  std::size_t k = 0;
  while (k + 17 <= n) {
    // Byte counters (0 - (-1) per match) summed before they can overflow.
    __m128i nLf = zero, nCr = zero, nCtl = zero;
    for (int tour = 0; tour < 255 && k + 17 <= n; ++tour, k += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
      const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k + 1));
      vOu = _mm_or_si128(vOu, c);
      vNul = _mm_or_si128(vNul, _mm_cmpeq_epi8(c, zero));
      nLf = _mm_sub_epi8(nLf, _mm_cmpeq_epi8(c, vLf));
      nCr = _mm_sub_epi8(nCr, _mm_andnot_si128(_mm_cmpeq_epi8(suivants, vLf), _mm_cmpeq_epi8(c, vCr)));
      // c <= 0x1F, outside TAB..CR (9..13) and 0x1A; or 0x7F.
      const __m128i bas = _mm_cmpeq_epi8(_mm_min_epu8(c, v1F), c);
      const __m128i blanc = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(c, vTab), c), _mm_cmpeq_epi8(_mm_min_epu8(c, vCr), c));
      const __m128i texte = _mm_or_si128(blanc, _mm_cmpeq_epi8(c, vFinTexte));
      nCtl = _mm_sub_epi8(nCtl, _mm_or_si128(_mm_andnot_si128(texte, bas), _mm_cmpeq_epi8(c, vDel)));
    }
    const auto somme = [&](__m128i v) {
      const __m128i s = _mm_sad_epu8(v, zero);
      return static_cast<std::size_t>(_mm_cvtsi128_si64(s)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
    };
    lf += somme(nLf);
    cr += somme(nCr);
    controles += somme(nCtl);
  }
  alignas(16) unsigned char octets[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(octets), vOu);
  for (unsigned char o : octets) ou |= o;
  nul |= _mm_movemask_epi8(vNul) != 0;
  return k;
#endif
}

// A line appended to a block of lines, decoded.
template <class Place>
void ajouteLigne(std::string& texte, std::vector<Place>& lignes, std::string_view l, bool cp1252) {
  const std::size_t debut = texte.size();
  if (cp1252 && std::any_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    texte += Cp1252VersUtf8(l);
  else
    texte.append(l);
  // A comment's line without its mark; a row of a table typeset in
  // LaTeX (one line may hold several): rewritten.
  if (LigneCommentaire(std::string_view(texte).substr(debut)))
    texte.resize(debut + SansMarqueCommentaire(texte.data() + debut, texte.size() - debut));
  if (PeutEtreLatex(std::string_view(texte).substr(debut))) {
    texte.resize(debut + LigneLatex(texte.data() + debut, texte.size() - debut));
    ajouteRangees(lignes, texte.data(), debut, texte.size() - debut);
    return;
  }
  lignes.push_back({debut, texte.size() - debut});
}

}  // namespace

namespace {

// A control character no text table holds (TAB, line ends, form feeds and
// the old end-of-file mark are text).
constexpr auto octetsControle = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = true;
  for (unsigned char c : {'\t', '\n', '\r', '\f', '\v', '\x1A'}) t[c] = false;
  t[0x7F] = true;
  return t;
}();

// More than one byte in a hundred is a control character: a binary file
// (without a NUL byte) rather than a text.
bool controlesBinaires(std::size_t controles, std::size_t total) { return controles > 0 && controles * 100 > total; }

}  // namespace

bool ContenuBinaire(std::string_view texte) {
  std::size_t controles = 0;
  for (char c : texte) controles += octetsControle[static_cast<unsigned char>(c)];
  return texte.find('\0') != std::string_view::npos || controlesBinaires(controles, texte.size());
}

TlignesTableau::Tchargement TlignesTableau::chargeFichier(const std::string& nom, std::string_view repere) {
  clear();
  struct stat s {};
  if (::stat(nom.c_str(), &s) != 0) return Tchargement::illisible;
  if (!S_ISREG(s.st_mode)) return Tchargement::entier;
  if (static_cast<std::uint64_t>(s.st_size) > TailleMaxFichierTexte) return Tchargement::illisible;
  auto L = std::make_unique<Tlecture>();
  // First pass, a block at a time: breaks counted as decoupe counts them,
  // NUL bytes, UTF-8 validity, the repere.
  {
    std::FILE* f = std::fopen(nom.c_str(), "rb");
    if (!f) return Tchargement::illisible;
    std::string bloc(BlocLectureTexte, '\0');
    std::string reste;  // an unfinished UTF-8 sequence
    std::string bord;   // the last bytes before the block, for the repere
    std::size_t total = 0, sauts = 0, controles = 0;
    bool crEnAttente = false, valide = true, bom = false;
    unsigned char dernier = 0;
    L->repere = repere.empty();
    for (;;) {
      const std::size_t n = std::fread(bloc.data(), 1, bloc.size(), f);
      if (n == 0) break;
      const auto* b = reinterpret_cast<const unsigned char*>(bloc.data());
      if (crEnAttente) sauts += b[0] != '\n';
      unsigned char ou = 0, nul = 0;
      std::size_t lf = 0, cr = 0;
      std::size_t k = compteOctetsTexte(b, n, ou, nul, lf, cr, controles);
      for (; k + 1 < n; ++k) {
        const unsigned char c = b[k];
        ou |= c;
        nul |= c == 0;
        controles += octetsControle[c];
        lf += c == '\n';
        cr += (c == '\r') & (b[k + 1] != '\n');
      }
      dernier = b[n - 1];
      ou |= dernier;
      nul |= dernier == 0;
      controles += octetsControle[dernier];
      lf += dernier == '\n';
      crEnAttente = dernier == '\r';
      sauts += lf + cr;
      const std::string_view vu(bloc.data(), n);
      // A quoted field may hold line breaks: the records are cut from the
      // whole text (decoupe), not counted here line by line.
      if (nul || std::memchr(bloc.data(), '"', n)) {
        std::fclose(f);
        return Tchargement::entier;
      }
      // UTF-16 is read whole (its characters may hold no NUL byte).
      if (total == 0 && utf8::ordreUtf16(vu) != utf8::Tutf16::aucun) {
        std::fclose(f);
        return Tchargement::entier;
      }
      if (total == 0) bom = vu.substr(0, 3) == "\xEF\xBB\xBF";
      if (valide && ((ou & 0x80) || !reste.empty())) {
        std::string morceau = reste;
        morceau.append(vu);
        const std::size_t coupe = finSequencesEntieres(morceau);
        valide = utf8::valide(std::string_view(morceau).substr(0, coupe));
        reste.assign(morceau, coupe);
      }
      if (!L->repere) {
        bord.append(vu.substr(0, repere.size() - 1));
        L->repere = bord.find(repere) != std::string::npos || vu.find(repere) != std::string_view::npos;
        bord.assign(vu.substr(n - std::min(n, repere.size() - 1)));
      }
      total += n;
      if (n < bloc.size()) break;
    }
    const bool erreur = std::ferror(f) != 0;
    std::fclose(f);
    if (erreur) return Tchargement::illisible;
    // Read whole, and refused there as binary.
    if (controlesBinaires(controles, total)) return Tchargement::entier;
    if (crEnAttente) ++sauts;
    valide = valide && reste.empty();
    bom = bom && valide;
    L->cp1252 = !valide;
    if (1 + sauts > MaxLignesTableau) {
      trop_ = true;
      return Tchargement::tropDeLignes;
    }
    const bool vide = total == (bom ? 3 : 0);
    nombre_ = sauts + (!vide && dernier != '\n' && dernier != '\r');
  }
  // Second pass: the lines of the first block kept.
  if (!L->fichier.charge(nom, TailleMaxFichierTexte, TsautsLignes::chaqueSaut)) {
    nombre_ = 0;
    return Tchargement::illisible;
  }
  std::string_view l;
  // Lines that held several rows of LaTeX: the file is read whole (its
  // lines and its rows no longer go one for one).
  while ((texte_.size() < BlocLectureTexte || lignes_.size() > L->fichier.position()) &&
         (L->fichier.position() < nombre_ || L->fichier.rangeesEnAttente())) {
    if (!L->fichier.lit(l)) break;
    if (lignes_.empty() && !L->cp1252 && l.substr(0, 3) == "\xEF\xBB\xBF") l.remove_prefix(3);
    ajouteLigne(texte_, lignes_, l, L->cp1252);
  }
  L->finTete = L->fichier.decalage();
  L->premier = nombre_;
  if (L->fichier.position() < nombre_) lecture_ = std::move(L);
  else nombre_ = lignes_.size();
  return Tchargement::lu;
}

std::string_view TlignesTableau::ligneFichier(std::size_t i) const {
  if (!lecture_ || i >= nombre_) return {};
  Tlecture& L = *lecture_;
  if (i < L.premier || i - L.premier >= L.lignes.size()) {
    // The block that starts at line i: read on from where the file is, or
    // again from the end of the lines kept.
    TlignesFichier& f = L.fichier;
    if (i < f.position()) f.repositionne(L.finTete, lignes_.size());
    std::string_view l;
    while (f.position() < i && f.lit(l)) {
    }
    L.premier = i;
    L.texte.clear();
    L.lignes.clear();
    L.decalage = f.decalage();
    while (L.lignes.empty() || (L.texte.size() < BlocLectureTexte && L.premier + L.lignes.size() < nombre_)) {
      if (!f.lit(l)) break;
      ajouteLigne(L.texte, L.lignes, l, L.cp1252);
    }
    if (L.lignes.empty()) return {};  // the file got shorter
  }
  const Tplace& p = L.lignes[i - L.premier];
  return std::string_view(L.texte).substr(p.debut, p.taille);
}

std::size_t TlignesTableau::octetsDepuis(std::size_t i) const {
  if (i >= size()) return 0;
  if (!lecture_) return texte_.size() - lignes_[i].debut;
  // From the start of the block that holds line i.
  const Tlecture& L = *lecture_;
  const std::size_t taille = L.fichier.taille();
  if (i < lignes_.size()) return taille;
  (void)(*this)[i];
  return taille - std::min(taille, L.decalage);
}

bool TlignesTableau::sansRepere() const { return lecture_ && !lecture_->repere; }

void TlignesTableau::transforme(const std::function<void(std::string&)>& f) {
  std::vector<std::string> lignes;
  lignes.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    lignes.emplace_back((*this)[i]);
    f(lignes.back());
  }
  assemble(lignes);
}

bool LitOctetsFichier(const std::string& nom, std::string& octets, std::uint64_t tailleMax) {
  octets.clear();
  const int f = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
  if (f < 0) return false;
  // Reads into [debut, debut + n) as far as the file goes; -1 on an error.
  auto litBloc = [f](char* debut, std::size_t n) -> std::ptrdiff_t {
    std::size_t lu = 0;
    while (lu < n) {
      const ssize_t r = ::read(f, debut + lu, n - lu);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return -1;
      if (r == 0) break;
      lu += static_cast<std::size_t>(r);
    }
    return static_cast<std::ptrdiff_t>(lu);
  };
  struct stat s {};
  bool ok = ::fstat(f, &s) == 0 && !S_ISDIR(s.st_mode);
  if (ok && S_ISREG(s.st_mode) && s.st_size > 0) {
    if (static_cast<std::uint64_t>(s.st_size) > tailleMax) {
      ok = false;
    } else {
      // Straight into the string, its memory advised before it is filled.
      const auto taille = static_cast<std::size_t>(s.st_size);
      octets.reserve(taille);
      ConseilleGrandesPages(octets.data(), octets.capacity());
      octets.resize(taille);
      const std::ptrdiff_t n = litBloc(octets.data(), taille);
      if (n < 0) ok = false;
      else octets.resize(static_cast<std::size_t>(n));
    }
  }
  // What follows (a file that grew, a pipe): in blocks, up to the end.
  char tampon[1 << 16];
  while (ok) {
    const std::ptrdiff_t n = litBloc(tampon, sizeof tampon);
    if (n < 0 || octets.size() + static_cast<std::size_t>(n) > tailleMax) ok = false;
    else octets.append(tampon, static_cast<std::size_t>(n));
    if (n < static_cast<std::ptrdiff_t>(sizeof tampon)) break;
  }
  ::close(f);
  if (!ok) octets.clear();
  return ok;
}

namespace {

// The text of a file's bytes as UTF-8: UTF-16 decoded, UTF-8 without its
// mark, anything else read as Windows-1252.
std::string TexteDesOctets(std::string octets) {
  if (const utf8::Tutf16 ordre = utf8::ordreUtf16(octets); ordre != utf8::Tutf16::aucun)
    return utf8::depuisUtf16(octets, ordre);
  if (!utf8::valide(octets)) return Cp1252VersUtf8(octets);
  if (octets.rfind("\xEF\xBB\xBF", 0) == 0) octets.erase(0, 3);
  return octets;
}

}  // namespace

bool LitFichierTexteUtf8(const std::string& nom, std::string& texte) {
  std::string octets;
  if (!LitOctetsFichier(nom, octets, TailleMaxFichierTexte)) return false;
  texte = TexteDesOctets(std::move(octets));
  return true;
}

bool EnregistreAcquisition(const std::string& ligne) {
  if (ligne.find("ORPHY GTS") != std::string::npos) return false;
  if (ligne.find("Vulmo") != std::string::npos) TracePoint = 1;
  struct stat s {};
  if (ligne.empty() || ::stat(ligne.c_str(), &s) != 0 || !S_ISREG(s.st_mode) ||
      ::access(ligne.c_str(), X_OK) != 0)
    return false;
  // The program becomes the document's own, never one of the user's list:
  // a table or a clipboard is not the user's choice, and the page bar's
  // button asks before starting a program outside the list.
  ProgrammeAcquisition = ligne;
  return true;
}

// ---- Entries --------------------------------------------------------------------------

bool TFormDDE::ImportePressePapier() {
  const std::string texte = LitPressePapier();
  if (texte.empty()) return false;
  donnees.decoupe(std::move(texte));
  return ImporteDonnees();
}

bool TFormDDE::ImporteDonnees() {
  // Not under a computation: the open document stays, and the user is told.
  if (!DocumentLibre(TavisOccupe::erreurLecture)) return false;
  auto& s = servicesOuverture();
  if (!s.demandeSauvegarde()) return false;  // donnees kept
  s.ouvreFenetres();
  bool ok = false;
  {
    TdocumentMisDeCote garde;
    if (garde.garde() && ViderDocumentPourLecture()) {
      try {
        ok = CreeDocumentDonnees();
      } catch (const std::exception&) {
        ok = false;
      }
      if (ok) {
        garde.abandonne();
      } else {
        garde.restaure();
        erreurLecture = lectureAbandonnee ? std::string() : std::string(messageFormatFichierIncorrect);
      }
    }
  }
  if (ok) {
    nomFichierDocument.clear();
    FixeModeAcquisition(acqPressePapier);
    s.finOuvertureFichier(true);
    s.sauveEtatCourant();
    FixeModifFichier(true);
  }
  donnees.clear();
  return ok;
}

namespace {

// The spectrometer file: ".spc" then CR among the first characters, and at
// least one NUL byte. The text after that line becomes the table (a CR
// directly after a CR dropped).
bool ConvertitVspec(const std::string& octets, std::string& texte) {
  static constexpr char sequence[] = {'.', 's', 'p', 'c', '\r'};
  int etat = 0;
  int autres = 0;
  bool nul = false;
  std::size_t i = 0;
  for (; i < octets.size() && etat < 5 && autres <= 128; ++i) {
    const char c = octets[i];
    if (c == '\0') {
      nul = true;
      continue;
    }
    if (c == sequence[etat]) {
      ++etat;
      continue;
    }
    if (c == '.' || c == 's' || c == 'p' || c == 'c' || c == '\r') continue;
    etat = 0;
    ++autres;
  }
  if (etat < 5 || !nul) return false;
  while (i < octets.size() && octets[i] != '\n' && octets[i] != '\r') ++i;
  if (i < octets.size() && octets[i] == '\n') ++i;
  std::string copie;
  copie.reserve(octets.size() - i);
  char precedent = 0;
  for (; i < octets.size(); ++i) {
    const char c = octets[i];
    if (!(c == '\r' && precedent == '\r')) copie += c;
    precedent = c;
  }
  texte = utf8::valide(copie) ? copie : Cp1252VersUtf8(copie);
  return true;
}

// The run of dashes above the heading of a table under "Index".
constexpr std::string_view tiretsIndex = "------------";

bool EstFichierIndex(const TlignesTableau& lignes) {
  if (lignes.sansRepere()) return false;
  for (std::size_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].find(tiretsIndex) != std::string::npos)
      return i + 1 < lignes.size() && lignes[i + 1].find("Index") != std::string::npos;
  return false;
}

// A file that is not a plain file, holds a NUL byte or is UTF-16, read
// whole: the spectrometer file becomes its table, UTF-16 is decoded, any
// other NUL byte refuses the file.
bool chargeFichierEntier(const std::string& NomFichier) {
  TlignesTableau& donnees = FormDDE.donnees;
  std::string octets;
  if (!LitOctetsFichier(NomFichier, octets, TailleMaxFichierTexte)) {
    erreurLecture = std::string(messageErreurLectureFichier) + " : " + NomFichier;
    return false;
  }
  std::string texte;
  if (!ConvertitVspec(octets, texte)) texte = TexteDesOctets(std::move(octets));
  octets = std::string();
  // A NUL byte, or control characters, never belong to a text table: a
  // video, a picture or any other binary file would give a document of
  // garbage names, or a page of no point.
  if (ContenuBinaire(texte)) {
    erreurLecture = messageFichierBinaire;
    return false;
  }
  donnees.decoupe(std::move(texte));
  if (donnees.tropDeLignes()) {
    erreurLecture = messageFichierTropGrand;
    return false;
  }
  return true;
}

}  // namespace

bool TFormDDE::ImporteFichierTableur(const std::string& NomFichier) {
  donnees.clear();
  switch (donnees.chargeFichier(NomFichier, tiretsIndex)) {
    case TlignesTableau::Tchargement::lu: break;
    case TlignesTableau::Tchargement::illisible:
      erreurLecture = std::string(messageErreurLectureFichier) + " : " + NomFichier;
      return false;
    case TlignesTableau::Tchargement::tropDeLignes:
      erreurLecture = messageFichierTropGrand;
      return false;
    case TlignesTableau::Tchargement::entier:
      if (!chargeFichierEntier(NomFichier)) return false;
      break;
  }
  bool ok = false;
  try {
    bool miriade = false;
    const std::string ext = std::filesystem::path(NomFichier).extension().string();
    if (egalSansCasse(ext, ".txt") && EstFichierEphemerides(donnees, miriade)) {
      FixeModeAcquisition(acqFichier);
      ok = ImporteEphemeride(miriade);
      if (!ok && erreurLecture.empty()) erreurLecture = messageFormatFichierIncorrect;
      donnees.clear();
      return ok;
    }
    ok = CreeDocumentDonnees();
    if (!ok) erreurLecture = messageFormatFichierIncorrect;
  } catch (const TlectureAbandonneeTableau&) {
    ok = false;
    erreurLecture.clear();
  } catch (const std::exception&) {
    ok = false;
    erreurLecture = messageFormatFichierIncorrect;
  }
  FixeModeAcquisition(acqFichier);
  donnees.clear();
  return ok;
}

// ---- The reading proper -----------------------------------------------------------------

bool TFormDDE::CreeDocumentDonnees() {
  DataTrieDoc = DataTrie;
  lectureAbandonnee = false;
  for (int c = 0; c < TailleCarteColonnes; ++c) {
    DecodeVariab[static_cast<std::size_t>(c)] = c;
    DecodeConst[static_cast<std::size_t>(c)] = indexConstExp[static_cast<std::size_t>(c)];
  }
  isPrecVariab.fill(false);
  isPrecConst.fill(false);
  NbrePrecVariab = NbrePrecConst = 0;
  pageComplete = false;
  TCurseurAttente attente;
  DetecteSeparateur();
  colonneHeure = colonneDate = colonneDateHeure = GrandeurInconnue;

  if (LitEnteteVellman()) return true;
  if (EstFormatMinMax()) {
    if (!ajoutePageCourante()) return false;
    LitDefinitions();
    return true;
  }
  if (EstFichierIndex(donnees)) {
    // Table under an "Index" heading.
    avecTab = sBlanc;
    int d = -1;
    for (int i = 1; i <= 6 && i < static_cast<int>(donnees.size()); ++i)
      if (donnees[static_cast<std::size_t>(i)].find("---------") != std::string::npos) {
        d = i;
        break;
      }
    if (d < 0 || d + 1 >= static_cast<int>(donnees.size())) return false;
    std::string entete(donnees[static_cast<std::size_t>(d + 1)]);
    if (auto p = entete.find('-'); p != std::string::npos) entete.erase(p, 1);
    std::vector<std::string> noms, unites;
    DecodeEntete(entete, noms, unites, true);
    for (std::size_t c = 0; c < noms.size(); ++c) {
      const std::string nom = noms[c] + unites[c];
      const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
      if (IndexGrandeurValide(q))
        grandeurs[q]->setNomUnite(nom[0] == 'i' ? "A" : nom[0] == 'v' ? "V" : "");
    }
    if (NbreGrandeurs <= 2) return false;
    for (int c = 0; c < TailleCarteColonnes; ++c)
      DecodeVariab[static_cast<std::size_t>(c)] = indexVariabExp[static_cast<std::size_t>(c)];
    if (!ajoutePageCourante()) return false;
    FixeModifFichier(true);
    for (std::size_t i = static_cast<std::size_t>(d + 2); i < donnees.size(); ++i) {
      const std::string l(donnees[i]);
      if (l.find("Index") != std::string::npos || l.find("-------") != std::string::npos ||
          LigneVide(l))
        continue;
      LitLigneValeurs(false, l, NbreVariab);
    }
    SupprimeGrandeur(0);
    RelieePageCourante();
    return true;
  }
  if (LitEntetePointages()) return true;
  if (LitEnteteVernier()) return true;

  int i = 0;
  if (LitEntete(i)) {
    // Cells of the first row beyond the names: columns of their own.
    if (i < static_cast<int>(donnees.size()) && (avecTab != sBlanc || cellulesEntreBlancs())) {
      const int colonnes = std::min(ColonnesDesLignes(i), TailleCarteColonnes);
      for (int c = colonnesNommees_; c < colonnes; ++c) {
        const TcodeGrandeur q = AjouteExperimentale("var" + std::to_string(c + 1), Variable);
        if (IndexGrandeurValide(q)) DecodeVariab[static_cast<std::size_t>(c)] = q;
      }
    }
    if (!ajoutePageCourante()) return false;
    pages[static_cast<std::size_t>(NbrePages)]->CommentaireP = titre_;
    lieePage1();
    LitDonnees(i, NbreVariab + NbrePrecVariab);
    DateEtHeure();
    LitConstantes(i);
    // Sections written after the rows are read; other lines are told.
    const int fin = static_cast<int>(donnees.size());
    long long nonLues = 0;
    int premiere = -1;
    while (i < fin)
      if (!LitSection(i)) {
        if (!LigneVide(donnees[static_cast<std::size_t>(i)])) {
          if (premiere < 0) premiere = i;
          ++nonLues;
        }
        ++i;
      }
    if (premiere >= 0) SignaleLignesNonLues(nonLues, donnees[static_cast<std::size_t>(premiere)]);
    return true;
  }
  i = 0;
  if (!SansEntete(i)) return false;
  if (!ajoutePageCourante()) return false;
  pages[static_cast<std::size_t>(NbrePages)]->CommentaireP = titre_;
  lieePage1();
  LitDonnees(i, NbreVariab + NbrePrecVariab);
  // A clock without a heading gives t as under one.
  DateEtHeure();
  signaleReste(i, static_cast<int>(donnees.size()));
  return true;
}

void ReserveLignes(Tpage& p, std::size_t lignes, std::size_t octets) {
  std::size_t colonnes = 0;
  for (int k = 0; k < NbreSlots; ++k)
    colonnes += !p.ValeurVar[static_cast<std::size_t>(k)].empty() + !p.IncertVar[static_cast<std::size_t>(k)].empty();
  lignes = std::min(lignes, octets / (2 * std::max<std::size_t>(colonnes, 1)) + 1);
  const int n = static_cast<int>(std::min<std::size_t>(lignes, MaxPoints));
  if (n <= p.NmesMax) return;
  // The size setNmes gives the columns it grows (those that exist): it
  // grows them within this room, filling only up to the rows it holds.
  const std::size_t taille = static_cast<std::size_t>(Puissance2Sup(n)) + 1;
  // Large pages for the room the rows will fill: one fault per 2 MB instead
  // of one per 4 KB (a third of a large table's reading went in faults). A
  // column of 2^k rows holds 2^k + 1 values; only the 2 MB-aligned inside
  // of the room is advised, so that last value never costs a large page.
  auto reserve = [taille](TVecteur& v) {
    if (!v.empty()) ReserveGrandesPages(v, taille);
  };
  for (int k = 0; k < NbreSlots; ++k) {
    reserve(p.ValeurVar[static_cast<std::size_t>(k)]);
    reserve(p.IncertVar[static_cast<std::size_t>(k)]);
  }
  for (TVecteur& v : p.ValeurTheorique) reserve(v);
  reserve(p.incertNulle);
}

void TFormDDE::stockeTextes(const std::string_view* textes, int k) {
  Tpage* p = PageCouranteOuRien();
  if (!p || p->nmes() == 0) return;
  for (int j = 0; j < k && j < TailleCarteColonnes; ++j) {
    if (isPrecVariab[static_cast<std::size_t>(j)]) continue;
    int q = DecodeVariab[static_cast<std::size_t>(j)];
    // A column of values is stored as text under a notes quantity only.
    if (!genresColonnes_[static_cast<std::size_t>(j)].texte() && !ColonneDeNotes(q)) continue;
    if (!IndexGrandeurValide(q) || !grandeurs[static_cast<std::size_t>(q)] ||
        grandeurs[static_cast<std::size_t>(q)]->genreG != Variable)
      continue;
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    if (g->fonct.genreC != g_texte) {
      // A merged notes column under a quantity of numbers: a text quantity
      // of its own name instead.
      if (fusion_ && !colonneCreee_[static_cast<std::size_t>(j)]) {
        const std::string nom = static_cast<std::size_t>(j) < noms_.size() ? noms_[static_cast<std::size_t>(j)] : std::string();
        const int t = NouvelleColonneFusion(nom, "");
        if (!IndexGrandeurValide(t)) continue;
        q = t;
        DecodeVariab[static_cast<std::size_t>(j)] = t;
        colonneCreee_[static_cast<std::size_t>(j)] = true;
        g = grandeurs[static_cast<std::size_t>(q)];
      }
      g->fonct.genreC = g_texte;
      g->setNomUnite("");
      ConstruitListes();
    }
    p->setTexteVar(q, p->nmes() - 1, std::string(textes[j]));
  }
}

void TFormDDE::LitDonnees(int& i, int nombre) {
  genresColonnes_.fill(TgenreColonne{});
  ordresDates_.fill(TordreDates{});
  const int premiereLigne = PageCouranteOuRien() ? pages[static_cast<std::size_t>(pageCourante)]->nmes() : 0;
  premiereLigneDates_ = premiereLigne;
  finParTexte_ = false;
  illisibles_ = 0;
  premiereIllisible_.clear();
  colonnesTableau_ = 0;
  if (i >= 0 && i < static_cast<int>(donnees.size())) colonnesTableau_ = ColonnesDesLignes(i);
  // The page's columns grown once for the lines that remain.
  if (PageCouranteOuRien()) {
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    const std::size_t debut = static_cast<std::size_t>(std::max(i, 0));
    ReserveLignes(p, static_cast<std::size_t>(p.nmes()) + (debut < donnees.size() ? donnees.size() - debut : 0),
                  donnees.octetsDepuis(debut) + static_cast<std::size_t>(p.nmes()) * 2);
  }
  questionLimite_ = true;
  for (const int n = static_cast<int>(donnees.size()); i < n;) {
    if (LitLigneValeurs(false, donnees[static_cast<std::size_t>(i)], nombre)) {
      ++i;
      continue;
    }
    // A blank line between rows (a spreadsheet's empty row): the table
    // goes on when rows of as many cells follow it.
    int k = i;
    while (k < n && LigneVide(donnees[static_cast<std::size_t>(k)])) ++k;
    if (k == i || k >= n || pageComplete || !LigneDeValeurs(donnees[static_cast<std::size_t>(k)]) ||
        ColonnesDesLignes(k) != colonnesTableau_)
      break;
    i = k;
  }
  questionLimite_ = false;
  if (PageCouranteOuRien()) {
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    for (std::size_t j = 0; j < ordresDates_.size(); ++j) {
      const int q = DecodeVariab[j];
      if (isPrecVariab[j] || !IndexGrandeurValide(q) || !grandeurs[static_cast<std::size_t>(q)] ||
          grandeurs[static_cast<std::size_t>(q)]->genreG != Variable)
        continue;
      TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
      const std::size_t fin = std::min(v.size(), static_cast<std::size_t>(p.nmes()));
      if (fin > static_cast<std::size_t>(premiereLigne))
        ordresDates_[j].applique(v.data() + premiereLigne, fin - premiereLigne, grandeurs[static_cast<std::size_t>(q)]->nom);
    }
  }
  SignaleCellulesIllisibles(illisibles_, premiereIllisible_);
  if (pageComplete && PageCouranteOuRien()) {
    // A table longer than a page: its rows left counted, and the user asked
    // whether to keep the first ones.
    long long ignorees = 0;
    for (; i < static_cast<int>(donnees.size()); ++i) {
      const std::string_view l = donnees[static_cast<std::size_t>(i)];
      if (LigneVide(l)) break;
      if (LigneDeValeurs(l)) ++ignorees;
    }
    if (!ConfirmeLignesIgnorees(pages[static_cast<std::size_t>(pageCourante)]->nmes(), ignorees))
      throw TlectureAbandonneeTableau();
  }
}

bool TFormDDE::LitEntete(int& i) {
  isOrphy = !donnees.empty() && donnees[0] == enTeteOrphy;
  int k = 0;
  titre_.clear();
  for (i = 0; i < static_cast<int>(donnees.size()); ++i) {
    const std::string l(donnees[static_cast<std::size_t>(i)]);
    if (LigneDeValeurs(l) && i >= lignesAuDessus_) break;
    const std::string ext = extensionLigne(l);
    if (l.find("Pointages") != std::string::npos && separateurCSV == ';') {
      AjouteCommentaire(l);
      titre_ = l;
    } else if (ligneTitre(i, l)) {
      if (ext == ".EXE") {
        EnregistreAcquisition(l);
      } else {
        AjouteCommentaire(l);
        AjouteTitre(titre_, l);
      }
    } else if (LigneVide(l)) {
      continue;
    } else if (ext == ".EXE") {
      EnregistreAcquisition(l);
    } else {
      ++k;
      if (k == 1) {
        // A data frame's index first, without a name.
        premiereSansNom_ = false;
        for (int j = i + 1; cellulesEntreBlancs() && j < static_cast<int>(donnees.size()) && j < i + 5; ++j)
          if (LigneDeValeurs(donnees[static_cast<std::size_t>(j)])) {
            premiereSansNom_ = PremiereColonneSansNom(l, donnees[static_cast<std::size_t>(j)]);
            break;
          }
        LitNoms(false, l);
        premiereSansNom_ = false;
      }
      else if (k == 2) LitUnites(false, l);
      else if (k == 3) LitSignifications(false, l);
    }
  }
  if (k >= 1) noteNomsEntete(static_cast<std::size_t>(colonnesNommees_), i);
  if (isOrphy && !(NbreVariab > 0 &&
                   grandeurs[indexVariab[static_cast<std::size_t>(NbreVariab - 1)]]->nom == "numero"))
    isOrphy = false;
  return NbreGrandeurs >= 1;
}

bool TFormDDE::ligneTitre(int i, std::string_view l) const {
  if (i < lignesAuDessus_) return true;
  // The names over their units row, and that row ("t x" over "s m").
  {
    int k = i + 1;
    while (k < static_cast<int>(donnees.size()) && LigneVide(donnees[static_cast<std::size_t>(k)])) ++k;
    if (k < static_cast<int>(donnees.size()) && LigneDUnitesSousLesNoms(l, donnees[static_cast<std::size_t>(k)]))
      return false;
    int j = i - 1;
    while (j >= lignesAuDessus_ && LigneVide(donnees[static_cast<std::size_t>(j)])) --j;
    if (j >= lignesAuDessus_ && LigneDUnitesSousLesNoms(donnees[static_cast<std::size_t>(j)], l)) return false;
  }
  // A title in the first cell alone over the names ("Chute libre;;").
  {
    int k = i + 1;
    while (k < static_cast<int>(donnees.size()) && LigneVide(donnees[static_cast<std::size_t>(k)])) ++k;
    if (k < static_cast<int>(donnees.size()) && TitreSurUneCellule(l, donnees[static_cast<std::size_t>(k)])) return true;
  }
  // One name (with its unit or not) right over rows of several cells names
  // their first column: the heading of a table whose last columns have no
  // name, not a title.
  if (!uneColonne_ && NomDUneColonne(l) && !LigneDeValeurs(l)) {
    int k = i + 1;
    while (k < static_cast<int>(donnees.size()) && LigneVide(donnees[static_cast<std::size_t>(k)])) ++k;
    // (Commas read as separators make every such row two cells, "329," too;
    // the first row may leave its last cells empty, "16585;".)
    if (k < static_cast<int>(donnees.size()) && LigneDeValeurs(donnees[static_cast<std::size_t>(k)]) &&
        (virgulesEnColonnes_ || ColonnesDesLignes(k) >= 2 ||
         (separateurDonnees_ && donnees[static_cast<std::size_t>(k)].find(separateurDonnees_) != std::string_view::npos)))
      return false;
  }
  // Over rows of numbers between blanks, the lines above the names (a
  // title, numpy's header over several lines).
  if (cellulesEntreBlancs() && !LigneDeValeurs(l) && !LigneVide(l)) {
    std::size_t k = static_cast<std::size_t>(i) + 1;
    while (k < donnees.size() && LigneVide(donnees[k])) ++k;
    return k < donnees.size() && (!LigneDeValeurs(donnees[k]) || !NomsDesCellulesEntreBlancs(l, donnees[k]));
  }
  return (avecTab == sTab && l.find('\t') == std::string_view::npos) ||
         (virgulesEnColonnes_ && l.find(',') == std::string_view::npos && !LigneDeValeurs(l)) ||
         (separateurDonnees_ && !l.empty() && l.find(separateurDonnees_) == std::string_view::npos && !LigneDeValeurs(l)) ||
         (uneColonne_ && TitreDUneColonne(l) && !LigneDeValeurs(l)) || (!l.empty() && i < ligneNom_);
}

int TFormDDE::ColonnesDeLigne(std::string_view l) const {
  if (uneColonne_) return 1;
  int colonnes = 0;
  if (avecTab != sBlanc || separateurDonnees_ == ';') {
    std::vector<std::string_view> champs;
    DecoupeChamps(l, avecTab == sTab ? '\t' : avecTab == sBlanc ? ';' : separateurCSV, champs);
    return static_cast<int>(champs.size());
  }
  bool dansNombre = false;
  // Cells without a value among them ("nan"): each word a column, unless
  // a word is a date or a time (read below, with the time it may take).
  const bool mots = ValeursEntreBlancs(l) && [&] {
    std::vector<std::string_view> m;
    DecoupeEntreBlancs(l, m);
    double v;
    for (const std::string_view w : m)
      if (const TgenreValeur g = LitCelluleTableau(w, v);
          g == TgenreValeur::date || g == TgenreValeur::heure || g == TgenreValeur::dateHeure)
        return false;
    return true;
  }();
  for (std::size_t k = 0; k < l.size(); ++k) {
    const char c = l[k];
    if (mots) {
      colonnes += c != ' ' && !dansNombre;
      dansNombre = c != ' ';
      continue;
    }
    const bool nombre = isCaracNombre(static_cast<unsigned char>(c)) ||
                        (dansNombre && isCaracPrefixe(static_cast<unsigned char>(c)));
    if (nombre && !dansNombre) {
      ++colonnes;
      // A date with its time, a time with its marker: one cell.
      std::size_t fin = k;
      double v;
      if (EstValeur(celluleHorloge(l, k, fin, v))) {
        k = fin - 1;
        dansNombre = false;
        continue;
      }
    }
    dansNombre = nombre;
  }
  return colonnes;
}

TgenreValeur TFormDDE::celluleHorloge(std::string_view l, std::size_t debut, std::size_t& fin, double& v) const {
  // A date or a time starts with a digit and holds '/', ':' or '-' in its
  // first word.
  if (debut >= l.size() || !chiffreDecimal(l[debut])) return TgenreValeur::texte;
  std::size_t k = debut;
  while (k < l.size() && l[k] != ' ' && l[k] != '\t' && l[k] != '/' && l[k] != ':' && l[k] != '-') ++k;
  if (k >= l.size() || l[k] == ' ' || l[k] == '\t') return TgenreValeur::texte;
  std::string_view cellule;
  const std::size_t f = CelluleEntreBlancs(l, debut, cellule, heuresAPart_);
  const TgenreValeur g = LitCelluleTableau(cellule, v);
  if (g != TgenreValeur::date && g != TgenreValeur::heure && g != TgenreValeur::dateHeure) return TgenreValeur::texte;
  fin = f;
  return g;
}

void TFormDDE::noteNomsEntete(std::size_t noms, int i) {
  heuresAPart_ = false;
  if (avecTab != sBlanc || separateurDonnees_ == ';' || uneColonne_ || i < 0 || i >= static_cast<int>(donnees.size()))
    return;
  const std::string_view l = donnees[static_cast<std::size_t>(i)];
  const int jointes = ColonnesDeLigne(l);
  heuresAPart_ = true;
  const int aPart = ColonnesDeLigne(l);
  heuresAPart_ = aPart > jointes && static_cast<int>(noms) >= aPart;
}

int TFormDDE::ColonnesDesLignes(int i) const {
  int colonnes = 0;
  const int n = static_cast<int>(donnees.size());
  for (int k = std::max(i, 0), vues = 0; k < n && vues < 64; ++k) {
    const std::string_view l = donnees[static_cast<std::size_t>(k)];
    if (!LigneDeValeurs(l)) {
      if (vues > 0) break;
      continue;
    }
    // A label first (a summary under the rows) ends the table.
    const std::size_t d = l.find_first_not_of(" \t\"");
    if (d != std::string_view::npos && (static_cast<unsigned char>(l[d]) >= 0x80 || std::isalpha(static_cast<unsigned char>(l[d])))) {
      const std::string_view mot = l.substr(d, l.find_first_of(" \t;,\"", d) - d);
      if (double v; LitCelluleTableau(mot, v) == TgenreValeur::texte) break;
    }
    ++vues;
    colonnes = std::max(colonnes, ColonnesDeLigne(l));
  }
  return colonnes;
}

bool TFormDDE::SansEntete(int& i) {
  const int n = static_cast<int>(donnees.size());
  // Comma pairs under a title: the title passed (it is the page's comment).
  for (i = 0; i < n && (donnees[static_cast<std::size_t>(i)].empty() ||
                        (virgulesEnColonnes_ && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)])) ||
                        ligneTitre(i, donnees[static_cast<std::size_t>(i)]));
       ++i) {
  }
  if (i >= n) return false;
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  // The separator the data lines hold, as DetecteSeparateur found it.
  if (virgulesEnColonnes_) {
    avecTab = sComma;
    separateurCSV = ',';
  } else if (l.find('\t') != std::string::npos) {
    avecTab = sTab;
    separateurCSV = '\t';
  } else if (separateurDonnees_ == ';' || separateurDonnees_ == ',') {
    separateurCSV = separateurDonnees_;
  } else {
    avecTab = sBlanc;
    separateurCSV = ' ';
  }
  if (!LigneDeValeurs(l)) return false;
  const int colonnes = std::min(ColonnesDesLignes(i), MaxGrandeurs);
  for (int c = 0; c < colonnes; ++c) AjouteExperimentale("var" + std::to_string(c + 1), Variable);
  for (int c = 0; c < TailleCarteColonnes; ++c)
    DecodeVariab[static_cast<std::size_t>(c)] = indexVariabExp[static_cast<std::size_t>(c)];
  if (colonnes < 1) return false;
  if (dialogueNomsColonnes) dialogueNomsColonnes();
  return true;
}

void TFormDDE::DateEtHeure() {
  // A time of day makes t of the clock; the graph shows the other columns
  // against it.
  if (!TempsDeLHorloge()) return;
  if (!fenetresDocument.grapheVariab) return;
  TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
  auto ordonnee = [](int q) {
    const Tgrandeur& h = *grandeurs[static_cast<std::size_t>(q)];
    return h.nom != "t" && h.fonct.genreC == g_experimentale && h.FormatU != fDate && h.FormatU != fTime &&
           h.FormatU != fDateTime;
  };
  int q = 0;
  for (int k = 1; k <= MaxOrdonnees; ++k) {
    g.coordonnee[static_cast<std::size_t>(k)].nomX.assign(1, 't');
    while (q < NbreVariab && !ordonnee(indexVariab[static_cast<std::size_t>(q)])) ++q;
    if (q < NbreVariab) {
      g.coordonnee[static_cast<std::size_t>(k)].nomY =
          grandeurs[indexVariab[static_cast<std::size_t>(q)]]->nom;
      ++q;
    }
  }
  mondesImportes.monde[0].Graduation = gLin;
  mondesImportes.monde[0].zeroInclus = false;
  mondesImportes.modifie = true;
  fenetresDocument.grapheVariab->setConfigCharge(true);
}

bool TFormDDE::blocConstantes(int i) const {
  const int n = static_cast<int>(donnees.size());
  if (i < 0 || i >= n) return false;
  const std::string_view l = donnees[static_cast<std::size_t>(i)];
  if (l.empty() || l[0] == '&' || LigneDeValeurs(l)) return false;
  // Names hold no value: "Moyenne;3,4" is a summary of the rows.
  std::vector<std::string_view> champs;
  DecoupeChamps(l, avecTab == sTab ? '\t' : separateurCSV, champs);
  for (std::string_view c : champs)
    if (double v; EstValeur(LitCelluleTableau(c, v))) return false;
  // One row of values, the constants': a second row makes it a table of
  // its own (told as not read, never taken for constants).
  for (int k = i + 1; k <= i + 3 && k < n; ++k)
    if (LigneDeValeurs(donnees[static_cast<std::size_t>(k)]))
      return k + 1 >= n || !LigneDeValeurs(donnees[static_cast<std::size_t>(k) + 1]);
  return false;
}

void TFormDDE::signaleReste(int i, int fin) {
  long long n = 0;
  int premiere = -1;
  for (; i < fin && i < static_cast<int>(donnees.size()); ++i)
    if (!LigneVide(donnees[static_cast<std::size_t>(i)])) {
      if (premiere < 0) premiere = i;
      ++n;
    }
  if (premiere >= 0) SignaleLignesNonLues(n, donnees[static_cast<std::size_t>(premiere)]);
}

void TFormDDE::LitConstantes(int& i) {
  const int n = static_cast<int>(donnees.size());
  if (i + 3 > n) return;
  int k = i;
  while (k < n && LigneVide(donnees[static_cast<std::size_t>(k)])) ++k;
  if (k >= n || !blocConstantes(k)) return;
  i = k;
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  if (!l.empty() && l[0] != '&') {
    const int avant = NbreGrandeurs;
    LitNoms(true, l);
    ++i;
    if (NbreGrandeurs > avant && i < n) {
      LitUnites(true, donnees[static_cast<std::size_t>(i)]);
      ++i;
      if (i < n && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)])) {
        LitSignifications(true, donnees[static_cast<std::size_t>(i)]);
        ++i;
      }
    }
  }
  if (i < n && LigneDeValeurs(donnees[static_cast<std::size_t>(i)])) {
    LitLigneValeurs(true, donnees[static_cast<std::size_t>(i)], NbreConst + NbrePrecConst);
    ++i;
  }
  RelieePageCourante();
}

// ---- Recognised sources ---------------------------------------------------------------

namespace {

// Scale line of the oscilloscope export ("50=1ms" after its label).
double facteurVellman(std::string l, bool tension, int& zero) {
  SupprimeBlancs(l);
  if (auto p = l.find(':'); p != std::string::npos) l.erase(0, p + 1);
  const std::size_t egal = l.find('=');
  if (egal == std::string::npos || egal + 1 == l.size()) return 1;
  const double b = StrToReel(std::string_view(l).substr(0, egal));
  if (tension && std::isfinite(b)) zero = static_cast<int>(4 * b);
  std::size_t p = egal + 1;
  const std::size_t debut = p;
  while (p < l.size() && (std::isdigit(static_cast<unsigned char>(l[p])) || l[p] == '+' ||
                          l[p] == '-' || l[p] == '.' || l[p] == 'E' || l[p] == 'e'))
    ++p;
  double v = StrToReel(std::string_view(l).substr(debut, p - debut));
  const std::string_view suite = std::string_view(l).substr(p);
  if (suite.rfind("m", 0) == 0) v /= 1000;
  else if (suite.rfind("k", 0) == 0) v *= 1000;
  else if (suite.rfind("\u00B5", 0) == 0) v /= 1000000;
  return v / b;
}

}  // namespace

bool TFormDDE::LitEnteteVellman() {
  int temps = -1, tension = -1;
  for (int i = 0; i < 8 && i < static_cast<int>(donnees.size()); ++i) {
    const std::string l(donnees[static_cast<std::size_t>(i)]);
    if (temps < 0 && l.find("TIME STEP:") != std::string::npos) temps = i;
    if (tension < 0 && l.find("VOLTAGE STEP:") != std::string::npos) tension = i;
  }
  if (temps < 0 || tension < 0) return false;
  const auto ligne = [&](int i) {
    return i < static_cast<int>(donnees.size()) ? std::string(donnees[static_cast<std::size_t>(i)]) : std::string();
  };
  ZeroVellman = 0;
  int ignore = 0;
  CoeffTempsVellman = facteurVellman(ligne(temps + 1), false, ignore);
  CoeffCH1Vellman = facteurVellman(ligne(tension + 1), true, ZeroVellman);
  CoeffCH2Vellman = facteurVellman(ligne(tension + 2), false, ignore);
  if (!ajoutePageCourante()) return false;
  for (const auto& [nom, unite] : {std::pair{"t", "s"}, {"V1", "V"}, {"V2", "V"}}) {
    const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
    if (IndexGrandeurValide(q)) grandeurs[q]->setNomUnite(unite);
  }
  RelieePageCourante();
  LitDonneesVellman();
  return true;
}

void TFormDDE::cartesExperimentales() {
  for (int c = 0; c < TailleCarteColonnes; ++c) {
    DecodeVariab[static_cast<std::size_t>(c)] = indexVariabExp[static_cast<std::size_t>(c)];
    DecodeConst[static_cast<std::size_t>(c)] = indexConstExp[static_cast<std::size_t>(c)];
  }
  isPrecVariab.fill(false);
  isPrecConst.fill(false);
  NbrePrecVariab = NbrePrecConst = 0;
}

void TFormDDE::LitDonneesVellman() {
  cartesExperimentales();
  int i = 1;
  while (i < static_cast<int>(donnees.size()) && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)]))
    ++i;
  FixeModifFichier(true);
  LitDonnees(i, NbreVariab);
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  p.CommentaireP = donnees.empty() ? std::string() : donnees[0];
  const int t = IndexGrandeur("t"), v1 = IndexGrandeur("V1"), v2 = IndexGrandeur("V2");
  if (!IndexGrandeurValide(t) || !IndexGrandeurValide(v1) || !IndexGrandeurValide(v2)) return;
  for (int j = 0; j < p.nmes(); ++j) {
    const auto r = static_cast<std::size_t>(j);
    p.ValeurVar[static_cast<std::size_t>(t)][r] *= CoeffTempsVellman;
    p.ValeurVar[static_cast<std::size_t>(v1)][r] =
        (p.ValeurVar[static_cast<std::size_t>(v1)][r] - ZeroVellman) * CoeffCH1Vellman;
    p.ValeurVar[static_cast<std::size_t>(v2)][r] =
        (p.ValeurVar[static_cast<std::size_t>(v2)][r] - ZeroVellman) * CoeffCH2Vellman;
  }
}

bool TFormDDE::EstFormatMinMax() const {
  return donnees.size() >= 2 && donnees[0].find("MIN=") != std::string::npos &&
         donnees[1].find("MAX=") != std::string::npos &&
         donnees[1].find("SCALE=") != std::string::npos;
}

void TFormDDE::LitDefinitions() {
  int d = -1;
  for (int i = 1; i < static_cast<int>(donnees.size()); ++i)
    if (donnees[static_cast<std::size_t>(i)].find("DEF=") != std::string::npos) {
      d = i;
      break;
    }
  if (d < 0) return;
  const std::string l(donnees[static_cast<std::size_t>(d)]);
  std::size_t p = std::min<std::size_t>(2, l.size());
  int k = 0;
  auto saute = [&](auto condition) {
    while (p < l.size() && condition(static_cast<unsigned char>(l[p]))) ++p;
  };
  while (p < l.size() && k < TailleCarteColonnes) {
    saute([](unsigned char c) { return c != '"'; });
    if (p >= l.size()) break;
    const std::size_t d1 = ++p;
    saute([](unsigned char c) { return c != '"'; });
    const std::string signif = l.substr(d1, p - d1);
    if (p < l.size()) ++p;
    saute([](unsigned char c) { return c <= ' '; });
    const std::size_t d2 = p;
    saute([](unsigned char c) { return c > ' '; });
    const std::string nom = l.substr(d2, p - d2);
    saute([](unsigned char c) { return c != '/'; });
    if (p < l.size()) ++p;
    saute([](unsigned char c) { return c <= ' '; });
    const std::size_t d3 = p;
    saute([](unsigned char c) { return c > ' '; });
    const std::string unite = l.substr(d3, p - d3);
    if (nom.empty()) break;
    const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
    if (IndexGrandeurValide(q)) {
      grandeurs[q]->setNomUnite(unite);
      grandeurs[q]->fonct.expression = signif;
    }
    DecodeVariab[static_cast<std::size_t>(k++)] = q;
  }
  RelieePageCourante();
  FixeModifFichier(true);
  int i = d + 1;
  LitDonnees(i, NbreVariab);
}

bool TFormDDE::LitEntetePointages() {
  if (donnees.size() < 3 || donnees[1].find("t;x;y;") == std::string::npos) return false;
  titre_ = donnees[0];
  LitNoms(false, donnees[1]);
  int debut = 3;
  if (LigneDeValeurs(donnees[2])) {
    const char* u[3] = {"s", "m", "m"};
    for (int c = 0; c < 3 && c < NbreGrandeurs; ++c) grandeurs[static_cast<std::size_t>(c)]->setNomUnite(u[c]);
    debut = 2;
  } else {
    LitUnites(false, donnees[2]);
  }
  if (!ajoutePageCourante()) return false;
  LitDonnees(debut, NbreVariab);
  pages[1]->CommentaireP = titre_;
  lieePage1();
  return true;
}

bool TFormDDE::LitEnteteVernier() {
  if (donnees.empty() || donnees[0].find("Vernier Format 2") == std::string::npos) return false;
  const auto ligne = [&](std::size_t i) { return i < donnees.size() ? std::string(donnees[i]) : std::string(); };
  AjouteCommentaire(ligne(1));
  AjouteCommentaire(ligne(2));
  LitNoms(false, ligne(3));
  LitUnites(false, ligne(5));
  LitSignifications(false, ligne(4));
  if (!ajoutePageCourante()) return false;
  int i = 7;
  LitDonnees(i, NbreVariab);
  lieePage1();
  return true;
}

namespace {
[[maybe_unused]] const bool razEnregistreImportetableau = EnregistreRaz(RazEchange);
}  // namespace
