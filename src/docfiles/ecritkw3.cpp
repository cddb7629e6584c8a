/*
 * Writes the open document out as text: numbered sections, each headed by a line giving a count
 * and a name and followed by its lines, all ended by CR LF. Saving and taking a snapshot share one
 * path, ecritDocument, which writes the header, then the windows, then the pages. The writer's
 * methods end in either ecritOctets or ecritLignesReels, where the output goes to the file or to
 * the blocks of a snapshot. A snapshot holds its columns as raw numbers and turns them into text
 * when it is written. The content comes from the program's shared tables (quantities, index lists,
 * pages, windows), so nothing may change them while ecritDocument runs.
 */
#include "docfiles/ecritkw3.h"
#include "docfiles/champsdocument.h"
#include "docfiles/etatfichier.h"
#include "docfiles/xmldoc.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "docfiles/configfenetres.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "editing/fichierlie.h"
#include "editing/lignes.h"
#include "document/page.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "numeric/dossiers.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/filtres.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"

// Starting values of the document's options. RazOptionsDocument puts back the same ones, so a
// default changed here must be changed there too.
bool TraceIncertitude = false;
bool AvecChi2 = false;
bool lectureFichier = false;
bool ajoutFichier = false;
bool lectureAbandonnee = false;

// Indexed by ModeAcquisition, so the order must follow that enumeration. These words go into the
// ACQUISITION section as they stand: renaming one changes what the document contains.
const std::array<std::string, NbreModesAcquisition> NomModeAcquisition = {
    "CLAVIER", "FICHIER", "EXTERNE",     "PRESSE-PAPIER", "RS232",   "SIMULATION",
    "VIDEO",   "SON",     "CHRONOPHOTO", "COURBES",       "ARDUINO", "OSCILLOARDUINO"};

// Called through the core's reset, where the last lines of this source register it.
void RazOptionsDocument() {
  TraceIncertitude = false;
  AvecChi2 = false;
  lectureFichier = false;
  ajoutFichier = false;
  lectureAbandonnee = false;
}

// ---- Writer -----------------------------------------------------------------------

namespace {

// Line breaks as VT, other control characters (TAB kept) as blanks.
std::string sansSautLigne(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // CR LF counts as one break, as does a lone CR or a lone LF: "a\r\nb" gives a, VT, b, and
    // "a\n\rb" gives two VT.
    if (c == '\r') {
      r += sautLigneTexte;
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += sautLigneTexte;
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != sautLigneTexte) {
      // The test above reads the byte as unsigned. With a signed char the bytes of accented UTF-8
      // letters would be negative, hence below 0x20, and would be blanked.
      r += ' ';
    } else {
      r += c;
    }
  }
  return r;
}

// Rows [debut, fin) of the columns, each value followed by a blank.
template <class Colonnes>
void ajouteLignes(std::string& sortie, const Colonnes& colonnes, int debut, int fin) {
  for (int i = debut; i < fin; ++i) {
    for (const auto& c : colonnes) {
      const std::vector<double>& v = *c;
      // A column shorter than the others gives NaN for its absent rows, so each row keeps the same
      // number of values. With columns of 3 and 2 values, row 2 holds the third value of the
      // first, then NaN.
      sortie += TexteReelDocument(static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)]
                                                                          : std::numeric_limits<double>::quiet_NaN());
      sortie += ' ';
    }
    sortie += "\r\n";
  }
}

// Rows written to the file by runs of this many.
constexpr int lignesParEcriture = 4096;

}  // namespace

// Gives other sources the same line cleaning as the writer's own.
std::string TexteVersLigne(std::string_view texte) { return sansSautLigne(texte); }

bool TecrivainKw3::ouvre(const std::string& nom) { return fichier_.ouvreEcriture(nom); }
void TecrivainKw3::termine() { fichier_.ferme(); }
void TecrivainKw3::abandonne() { fichier_.abandonne(); }

// The one place where text goes to the file or to the snapshot. In memory it is added to the last
// block, so blocs_ must already hold one.
void TecrivainKw3::ecritOctets(std::string_view octets) {
  if (!memoire_) {
    fichier_.ecritOctets(octets);
    return;
  }
  // A block is replayed text first, then rows. Text that comes after rows therefore opens a new
  // block; added to the same one it would be written ahead of them.
  if (memoire_->blocs_.back().lignes > 0) memoire_->blocs_.emplace_back();
  memoire_->blocs_.back().octets += octets;
}

namespace {
// The columns of the copies already written, kept for the next copy: a
// large document's copy then fills memory the program already holds, where
// fresh memory costs a page fault every few kilobytes on the event loop
// (most of the copy's time). Bounded: beyond it, columns go back to the
// system. Shared by the event loop (copies) and the writer (which drops
// its copy when done).
class TreserveColonnesCopiees {
public:
  // 512 MiB, or 67,108,864 doubles, counted by capacity over the columns waiting in the reserve;
  // those lent out are not counted.
  static constexpr std::size_t plafond = std::size_t{512} << 20;

  // An empty column able to hold n values, from the reserve when one fits.
  std::vector<double> prend(std::size_t n) {
    {
      // The lock covers the search and the removal. It is released before the allocation below, so
      // a slow allocation does not hold up the other thread.
      std::lock_guard<std::mutex> verrou(garde_);
      // libres_.size() stands for "none found". The search keeps the smallest column that is large
      // enough: for n = 15000 and capacities 10000, 50000 and 20000 it takes the third, leaving
      // the largest for a larger request.
      std::size_t meilleure = libres_.size();
      for (std::size_t k = 0; k < libres_.size(); ++k)
        if (libres_[k].capacity() >= n &&
            (meilleure == libres_.size() || libres_[k].capacity() < libres_[meilleure].capacity()))
          meilleure = k;
      if (meilleure < libres_.size()) {
        std::vector<double> c = std::move(libres_[meilleure]);
        libres_.erase(libres_.begin() + static_cast<std::ptrdiff_t>(meilleure));
        // Taken off by capacity, the measure rend adds, or the total would drift. The clear below
        // empties the column but keeps its memory, which is the point of the reserve.
        octets_ -= c.capacity() * sizeof(double);
        c.clear();
        return c;
      }
    }
    std::vector<double> c;
    c.reserve(n);
    return c;
  }

  // Takes the column's memory only if it reaches the push_back. On an early return c has not been
  // moved from, and its memory is freed along with the caller's vector.
  void rend(std::vector<double>&& c) {
    const std::size_t octets = c.capacity() * sizeof(double);
    // Small columns cost little to make again.
    if (octets < (std::size_t{64} << 10)) return;
    // The size test needs no lock, since it looks at the caller's column alone; octets_ and
    // libres_ do.
    std::lock_guard<std::mutex> verrou(garde_);
    if (octets_ + octets > plafond) return;
    octets_ += octets;
    libres_.push_back(std::move(c));
  }

private:
  // Guards both libres_ and octets_, which must change together.
  std::mutex garde_;
  std::vector<std::vector<double>> libres_;
  // Sum of the capacities in libres_, in bytes.
  std::size_t octets_ = 0;
};

// Never destroyed: a copy may be dropped by a writer as the program ends.
TreserveColonnesCopiees& reserveColonnesCopiees() {
  // The language makes this first initialisation happen once even when two threads arrive
  // together; after that the object's own lock does the work.
  static auto* reserve = new TreserveColonnesCopiees;
  return *reserve;
}
}  // namespace

// Hands the columns back to the reserve for the next snapshot. It may run on whichever thread
// drops the snapshot, hence the lock in rend.
TinstantaneKw3::~TinstantaneKw3() {
  for (Tbloc& b : blocs_)
    for (std::vector<double>& c : b.colonnes) reserveColonnesCopiees().rend(std::move(c));
}

// Writes n rows taken across the columns. The caller must have written the section line with the
// same n, as no count is written here.
void TecrivainKw3::ecritLignesReels(const std::vector<const std::vector<double>*>& colonnes, int n) {
  if (n <= 0) return;
  if (memoire_) {
    // Copied as they are: formatted when the copy is written.
    if (memoire_->blocs_.back().lignes > 0) memoire_->blocs_.emplace_back();
    TinstantaneKw3::Tbloc& b = memoire_->blocs_.back();
    // The row count is kept apart from the columns because a column may be shorter than n. The
    // rows beyond its end come out as NaN when the block is formatted, exactly as in a direct
    // write.
    b.lignes = n;
    b.colonnes.reserve(colonnes.size());
    for (const std::vector<double>* c : colonnes) {
      // Copies at most n values, and fewer when the column is shorter. An empty column gives an
      // empty copy, which reads as NaN in all n rows.
      const auto fin = c->begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(c->size()));
      // The capacity asked for is the exact length copied, so the assign below fills it without
      // allocating again.
      b.colonnes.push_back(reserveColonnesCopiees().prend(static_cast<std::size_t>(fin - c->begin())));
      b.colonnes.back().assign(c->begin(), fin);
    }
    return;
  }
  // One string serves all the runs, which bounds the text held at once. For n = 10000 the rows go
  // out as 0 to 4095, 4096 to 8191 and 8192 to 9999.
  std::string ligne;
  for (int i = 0; i < n; i += lignesParEcriture) {
    ligne.clear();
    ajouteLignes(ligne, colonnes, i, std::min(n, i + lignesParEcriture));
    fichier_.ecritOctets(ligne);
  }
}

// Replays the blocks in order, formatting the rows as it goes. The values come from the snapshot,
// not from the document, which may have changed since. Returns true once the file is validated;
// otherwise raison holds the system error and the output is abandoned.
bool TinstantaneKw3::ecrit(const std::string& nom, int& raison) const {
  raison = 0;
  TEcritureAtomique f;
  if (!f.ouvre(nom, dossierPrive_)) {
    raison = f.erreurSysteme();
    return false;
  }
  std::vector<const std::vector<double>*> colonnes;
  std::string lignes;
  for (const Tbloc& b : blocs_) {
    if (!f.ecrit(b.octets)) break;
    colonnes.clear();
    // Pointers to the block's own columns, in the form ajouteLignes expects; they stay valid
    // because the blocks do not change in this const method.
    for (const auto& c : b.colonnes) colonnes.push_back(&c);
    // The error state is tested before each run of rows, so that a full disk stops the work early
    // instead of after the whole block.
    for (int i = 0; i < b.lignes && !f.enErreur(); i += lignesParEcriture) {
      lignes.clear();
      ajouteLignes(lignes, colonnes, i, std::min(b.lignes, i + lignesParEcriture));
      f.ecrit(lignes);
    }
    if (f.enErreur()) break;
  }
  // The file is validated only if no write failed; a partial output goes to the abandon path
  // below.
  if (!f.enErreur() && f.valide()) return true;
  // The error is read before abandonne, so that the cleanup cannot replace the cause reported.
  raison = f.erreurSysteme();
  f.abandonne();
  return false;
}

// Counts the values held in the columns, not their capacity, and leaves out the text of the
// blocks: 2 columns of 1000 values give 16000.
std::size_t TinstantaneKw3::octetsCopies() const {
  std::size_t n = 0;
  for (const Tbloc& b : blocs_)
    for (const auto& c : b.colonnes) n += c.size() * sizeof(double);
  return n;
}

// Writes the line in UTF-8 once enUtf8 has been called, in code page 1252 before. Breaks inside s
// are not removed here: the caller must pass a single line.
void TecrivainKw3::ecritLigne(std::string_view s) {
  std::string o = utf8_ ? std::string(s) : Utf8VersCp1252(s);
  o += "\r\n";
  ecritOctets(o);
}

// For text typed by the user. Its breaks are replaced first, because a section announces its
// number of lines: one raw break would shift the lines that follow it.
void TecrivainKw3::ecritTexte(std::string_view s) {
  std::string o = utf8_ ? sansSautLigne(s) : Utf8VersCodePage(sansSautLigne(s), std::string::npos);
  o += "\r\n";
  ecritOctets(o);
}

// Same cleaning as ecritTexte, but with the plain conversion of ecritLigne.
void TecrivainKw3::ecritTextePlain(std::string_view s) { ecritLigne(sansSautLigne(s)); }

void TecrivainKw3::ecritReel(double x) {
  std::string o = TexteReelDocument(x);
  o += "\r\n";
  ecritOctets(o);
}

void TecrivainKw3::ecritEntier(long long n) {
  char t[32];
  // to_chars ignores the locale and adds no final zero, hence the string built up to r.ptr. A long
  // long needs at most 20 characters, sign included, so 32 are enough.
  auto r = std::to_chars(t, t + sizeof t, n);
  std::string o(t, r.ptr);
  o += "\r\n";
  ecritOctets(o);
}

// Plain ASCII, identical in both encodings, so it needs no conversion.
void TecrivainKw3::ecritBooleen(bool b) { ecritOctets(b ? "1\r\n" : "0\r\n"); }

// Name to write for the file linked to the page, empty when there is none. A working copy keeps
// the stored name whole and skips VerifNomBitmap. For a real save, /a/b/photo.bmp is written as
// photo.bmp beside /a/b/essai.kw3, but whole beside /c/essai.kw3.
std::string NomFichierLieEcrit(Tpage& p, const std::string& nomDocument, bool copieDeTravail) {
  if (p.NomFichierBitMapStocke().empty()) return {};
  if (!copieDeTravail) p.VerifNomBitmap(nomDocument);
  // Read again after VerifNomBitmap, which takes the page and may have changed the stored name.
  std::string nom = p.NomFichierBitMapStocke();
  const std::size_t barre = nom.rfind('/');
  if (barre == std::string::npos || copieDeTravail) return nom;
  // Its name alone only when it lies beside the document: a file kept
  // elsewhere (the copy refused over another file of that name, or failed)
  // keeps its whole name, so that the document never links the other one.
  const std::size_t barreDocument = nomDocument.rfind('/');
  // A document name without a folder means the current one. Both folder names compared below keep
  // their final slash.
  const std::string dossierDocument =
      barreDocument == std::string::npos ? std::string("./") : nomDocument.substr(0, barreDocument + 1);
  if (MemeFichier(nom.substr(0, barre + 1), dossierDocument)) nom.erase(0, barre + 1);
  return nom;
}

namespace {
// Builds the heading of a section: with n = 3 and "NOM VAR", the mark is followed by "3 NOM VAR".
// An int takes at most 11 characters, within the 16 of t.
std::string ligneSection(std::string_view marque, int n, std::string_view mot) {
  char t[16];
  auto r = std::to_chars(t, t + sizeof t, n);
  std::string s(marque);
  s.append(t, r.ptr);
  s += ' ';
  s += mot;
  return s;
}
}  // namespace

void TecrivainKw3::section(int n, std::string_view mot) { ecritLigne(ligneSection(marqueSection, n, mot)); }
void TecrivainKw3::sousSection(int n, std::string_view mot) {
  ecritLigne(ligneSection(marqueSousSection, n, mot));
}

// ---- Name of the document ---------------------------------------------------------

std::string NomDocumentKw3(const std::string& nom) {
  // A dot counts as the start of an extension only after the last slash: "a.b/essai" becomes
  // "a.b/essai.kw3". "essai.txt" becomes "essai.kw3", while "essai.KW3" is returned untouched, its
  // case kept.
  const std::size_t barre = nom.rfind('/');
  const std::size_t point = nom.rfind('.');
  const bool aExtension = point != std::string::npos && (barre == std::string::npos || point > barre);
  if (aExtension) {
    std::string ext = nom.substr(point);
    for (char& c : ext)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (ext == ".KW3") return nom;
    return nom.substr(0, point) + ".kw3";
  }
  return nom + ".kw3";
}

// ---- The document ---------------------------------------------------------------

namespace {

// The index is not checked: callers pass indices taken from the index lists, within their counts.
Tgrandeur* G(int index) { return grandeurs[static_cast<std::size_t>(index)]; }

// Parameters are numbered from 1 here, as are the loops that call this function and parametreGlb.
Tgrandeur* parametreModele(int k) {
  return parametres[static_cast<std::size_t>(rangParam(ParamNormal))][static_cast<std::size_t>(k)];
}
Tgrandeur* parametreGlb(int k) {
  return parametres[static_cast<std::size_t>(rangParam(ParamGlb))][static_cast<std::size_t>(k)];
}

}  // namespace

// Number of model parameters to write. The header uses it for the names and each page for the
// values, so that both sections agree.
int NbreParamModeleEcrits() {
  int c = NbreParametres[ParamNormal];
  if (c < 0) c = 0;
  if (c > MaxParametres) c = MaxParametres;
  // With one model per page, a page may use more parameters than the current count. The count then
  // runs on over the named ones that follow: from 2, with 3 and 4 named and 5 unnamed, it gives 4.
  // It goes no further than 10, and a count of 0 is not extended.
  if (c > 0 && modeleParPage)
    while (c <= 9 && parametreModele(c + 1) && !parametreModele(c + 1)->nom.empty()) ++c;
  return c;
}

namespace {

// A negative i becomes a huge index once cast, so it reads NaN like one past the end.
double valeurColonne(const TVecteur& v, int i) {
  return static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)]
                                                : std::numeric_limits<double>::quiet_NaN();
}

// memoApplique: the calculation sheet as last applied, not as being typed.
void ecritEnTete(TecrivainKw3& f, bool memoApplique) {
  // For each section the count given must equal the number of lines written after it. An optional
  // section is written for all its quantities as soon as one needs it, with an empty or default
  // line for the others, so that line k keeps matching quantity k.
  const int n = NbreVariab;
  auto var = [](int k) { return G(indexVariab[static_cast<std::size_t>(k)]); };
  auto constExp = [](int k) { return G(indexConstExp[static_cast<std::size_t>(k)]); };
  // May be null: what the values window would supply then comes from globals or defaults, or its
  // section is left out.
  TinterfaceValeurs* valeurs = fenetresDocument.valeurs;

  f.section(n, "NOM VAR");
  for (int k = 0; k < n; ++k) f.ecritTexte(var(k)->nom);
  f.section(n, "GENRE VAR");
  for (int k = 0; k < n; ++k) f.ecritEntier(var(k)->fonct.genreC);
  f.section(n, "LARGEUR VAR");
  for (int a = 0; a < n; ++a) {
    int largeur;
    if (valeurs) {
      // When DeltaBtn is on, a variable takes two columns, after column 0: variable 2 is in column
      // 5, against column 3 otherwise.
      const bool delta = valeurs->DeltaBtn();
      largeur = valeurs->LargeurColonne(delta ? 1 + 2 * a : 1 + a);
    } else {
      largeur = a <= MaxGrandeurs ? LargeurColVariab[static_cast<std::size_t>(a)] : LargeurColDefaut;
    }
    f.ecritEntier(largeur);
  }
  f.section(n, "UNITE VAR");
  // A unit that was not given explicitly is written as an empty line, which still holds the
  // variable's place.
  for (int k = 0; k < n; ++k) f.ecritTexte(var(k)->UniteDonnee ? var(k)->nomUnite() : std::string());
  bool uniteGraphe = false;
  for (int k = 0; k < n; ++k) uniteGraphe = uniteGraphe || var(k)->UniteGrapheImposee;
  if (uniteGraphe) {
    f.section(n, "UNITE GRAPHE");
    for (int k = 0; k < n; ++k)
      f.ecritTexte(var(k)->UniteGrapheImposee ? var(k)->UniteGraphe : std::string());
  }
  if (indexVarTri != 0) {
    f.section(1, "GrandeurTri");
    f.ecritTexte(nomVarTri);
  }
  f.section(n, "FORMAT VAR");
  for (int k = 0; k < n; ++k) f.ecritEntier(var(k)->FormatU);
  bool aff = false;
  for (int k = 0; k < n; ++k) aff = aff || var(k)->AffSignif;
  if (aff) {
    f.section(n, "AFF VAR");
    for (int k = 0; k < n; ++k) f.ecritBooleen(var(k)->AffSignif);
  }
  // Both coefficients are written as soon as one exceeds 1; with both at 1 the section is left
  // out.
  if (StoechBecherGlb > 1 || StoechBuretteGlb > 1) {
    f.section(2, "DOSAGE");
    f.ecritEntier(StoechBecherGlb);
    f.ecritEntier(StoechBuretteGlb);
  }
  f.section(n, "PRECISION VAR");
  for (int k = 0; k < n; ++k) f.ecritEntier(var(k)->PrecisionU);
  // gm_position is the ordinary case and is written "0". The other kinds add the name of their
  // position variable after a blank.
  bool meca = false;
  for (int k = 0; k < n; ++k) meca = meca || var(k)->GenreMecanique != gm_position;
  if (meca) {
    f.section(n, "MECA VAR");
    for (int k = 0; k < n; ++k) {
      const Tgrandeur* g = var(k);
      if (g->GenreMecanique == gm_position)
        f.ecritTextePlain("0");
      else
        f.ecritTextePlain(std::to_string(static_cast<int>(g->GenreMecanique)) + " " + g->nomVarPosition);
    }
  }
  // Meanings: every variable up to the last experimental or text one, so
  // that a text variable placed between experimental ones does not push the
  // meaning of the last experimental one out of the section.
  int nSignif = 0;
  // With experimental, text, experimental, computed, in that order, nSignif is 3: the computed
  // variable at the end is left out, and the text one in the middle keeps its line.
  for (int k = 0; k < n; ++k) {
    const TgenreCalcul c = var(k)->fonct.genreC;
    if (c == g_experimentale || c == g_texte) nSignif = k + 1;
  }
  if (nSignif < NbreVariabExp) nSignif = NbreVariabExp;
  f.section(nSignif, "SIGNIF VAR");
  for (int k = 0; k < nSignif; ++k) f.ecritTexte(var(k)->fonct.expression);

  bool incert = false;
  for (int k = 0; k < NbreVariabExp; ++k) {
    const Tgrandeur* g = G(indexVariabExp[static_cast<std::size_t>(k)]);
    incert = incert || !g->IncertCalcA.expression.empty() || !g->IncertCalcB.expression.empty();
  }
  // Both sections are written when either kind of expression is present, empty lines included.
  if (incert) {
    f.section(NbreVariabExp, "INCERTITUDE");
    for (int k = 0; k < NbreVariabExp; ++k)
      f.ecritTexte(G(indexVariabExp[static_cast<std::size_t>(k)])->IncertCalcA.expression);
    f.section(NbreVariabExp, "INCERT_TYPEB");
    for (int k = 0; k < NbreVariabExp; ++k)
      f.ecritTexte(G(indexVariabExp[static_cast<std::size_t>(k)])->IncertCalcB.expression);
  }

  // Experimental constants come first, then the Python ones. The names and the genres must follow
  // this same order.
  const int nc = NbreConstExp + NbreConstPython;
  if (nc > 0) {
    f.section(nc, "NOM CONST");
    for (int k = 0; k < NbreConstExp; ++k) f.ecritTexte(constExp(k)->nom);
    for (int k = 0; k < NbreConstPython; ++k)
      f.ecritTexte(G(indexConstPython[static_cast<std::size_t>(k)])->nom);
    if (NbreConstPython > 0) {
      f.section(nc, "GENRE CONST");
      for (int k = 0; k < NbreConstExp; ++k) f.ecritEntier(constExp(k)->fonct.genreC);
      for (int k = 0; k < NbreConstPython; ++k)
        f.ecritEntier(G(indexConstPython[static_cast<std::size_t>(k)])->fonct.genreC);
    }
    // From here on the sections cover the experimental constants alone, hence m and not nc.
    const int m = NbreConstExp;
    if (m > 0) {
      f.section(m, "UNITE CONST");
      for (int k = 0; k < m; ++k) f.ecritTexte(constExp(k)->nomUnite());
      f.section(m, "SIGNIF CONST");
      for (int k = 0; k < m; ++k) f.ecritTexte(constExp(k)->fonct.expression);
      f.section(m, "FORMAT CONST");
      for (int k = 0; k < m; ++k) f.ecritEntier(constExp(k)->FormatU);
      f.section(m, "PRECISION CONST");
      for (int k = 0; k < m; ++k) f.ecritEntier(constExp(k)->PrecisionU);
      f.section(m, "AFF CONST");
      for (int k = 0; k < m; ++k) f.ecritBooleen(constExp(k)->AffSignif);
      bool ic = false;
      for (int k = 0; k < m; ++k)
        ic = ic || !constExp(k)->IncertCalcA.expression.empty() ||
             !constExp(k)->IncertCalcB.expression.empty();
      if (ic) {
        f.section(m, "INCERT CONST");
        for (int k = 0; k < m; ++k) f.ecritTexte(constExp(k)->IncertCalcA.expression);
      }
      // Their second expressions, under a name that readers which do not
      // know it pass over (one holding INCERT would be read as the first).
      bool icB = false;
      for (int k = 0; k < m; ++k) icB = icB || !constExp(k)->IncertCalcB.expression.empty();
      if (icB) {
        f.section(m, "TYPEB CSTE");
        for (int k = 0; k < m; ++k) f.ecritTexte(constExp(k)->IncertCalcB.expression);
      }
    }
    if (!ParamAffiches.empty()) {
      f.section(static_cast<int>(ParamAffiches.size()), "PANEL CONST");
      for (const auto& s : ParamAffiches) f.ecritTexte(s);
    }
  }
  if (NbreConstTexte > 0) {
    f.section(NbreConstTexte, "NOM TC");
    for (int k = 0; k < NbreConstTexte; ++k)
      f.ecritTexte(G(indexConstTexte[static_cast<std::size_t>(k)])->nom);
    f.section(NbreConstTexte, "SIGNIF TC");
    for (int k = 0; k < NbreConstTexte; ++k)
      f.ecritTexte(G(indexConstTexte[static_cast<std::size_t>(k)])->fonct.expression);
  }
  // The display of the computed constants (made again from the sheet):
  // name, format and precision of each.
  std::vector<const Tgrandeur*> calculees;
  for (int k = 0; k < NbreConst; ++k) {
    const Tgrandeur* g = G(indexConst[static_cast<std::size_t>(k)]);
    const TgenreCalcul genre = g->fonct.genreC;
    // Keeps the constants that are computed and whose display differs from the default in format
    // or precision.
    if (genre != g_experimentale && genre != g_texte && genre != g_PythonConst &&
        (g->FormatU != fDefaut || g->PrecisionU != precision))
      calculees.push_back(g);
  }
  if (!calculees.empty()) {
    // The count is in lines, not in constants: 2 constants announce 6.
    f.section(3 * static_cast<int>(calculees.size()), "AFFICHAGE CALCULS");
    for (const Tgrandeur* g : calculees) {
      f.ecritTexte(g->nom);
      f.ecritEntier(g->FormatU);
      f.ecritEntier(g->PrecisionU);
    }
  }
  const int c = NbreParamModeleEcrits();
  if (c > 0) {
    f.section(c, "NOM PARAM");
    for (int k = 1; k <= c; ++k) f.ecritTexte(parametreModele(k)->nom);
    f.section(c, "UNITE PARAM");
    for (int k = 1; k <= c; ++k) f.ecritTexte(parametreModele(k)->nomUnite());
  }
  // Kept within 0 and MaxParametres, since the count drives an indexed read of the table.
  const int ng = std::min(std::max(NbreParametres[ParamGlb], 0), MaxParametres);
  if (ng > 0) {
    f.section(ng, "NOM GLB");
    for (int k = 1; k <= ng; ++k) f.ecritTexte(parametreGlb(k)->nom);
    Champ(Tchamp::unitesGlb).ecritKw3(f, EtatsAnalyseDocument());
    f.section(ng, "VALEUR PARAM GLB");
    for (int k = 1; k <= ng; ++k) f.ecritReel(parametreGlb(k)->valeurCourante);
  }
  Champ(Tchamp::affichageParametres).ecritKw3(f, EtatsAnalyseDocument());
  f.section(1, "TRIGO");
  f.ecritBooleen(AngleEnDegre);
  // Written either way, as CHI2 below: a document reopens with its own
  // value whatever the settings or the document read before say.
  f.section(1, "FFTPERIODE");
  f.ecritBooleen(Periodique);
  f.section(1, "uniteSI");
  f.ecritBooleen(UniteSI);
  f.section(1, "ELLIPSE");
  f.ecritBooleen(TraceIncertitude);
  // Written either way: a document fitted without chi2 reopens without it
  // whatever the settings say (files without the line keep the settings').
  f.section(1, "CHI2");
  f.ecritBooleen(AvecChi2);
  f.section(1, "TRIDATA");
  f.ecritBooleen(DataTrieDoc);
  f.section(4, "DERIVEE");
  f.ecritEntier(DegreDerivee);
  f.ecritEntier(NbreDerivee);
  f.ecritBooleen(ExtrapoleDerivee);
  f.ecritEntier(OrdreFiltrage);
  if (ModeAcquisition == acqSimulation) {
    f.section(1, "LOGBOX");
    // Without the values window the setting comes from the global; the next section then writes 0.
    f.ecritBooleen(valeurs ? valeurs->LogBox() : remplissageExponentiel);
    f.section(1, "CBPAGESINDEP");
    f.ecritBooleen(valeurs && valeurs->PagesIndependantesCB());
  }
  if (valeurs) {
    // A snapshot takes the sheet as last applied and a save takes it as it is in the window,
    // including what is still being typed.
    const std::vector<std::string> memo = memoApplique ? valeurs->MemoApplique() : valeurs->Memo();
    if (!memo.empty()) {
      f.section(static_cast<int>(memo.size()), "MEMO GRANDEURS");
      for (const auto& l : memo) f.ecritTexte(l);
    }
    if (NbreVariabPython + NbreConstPython > 0 || valeurs->modifPython()) {
      // Runs of empty lines shrink to one, in the window as well.
      std::vector<std::string> source = valeurs->MemoSource();
      std::vector<std::string> propre;
      propre.reserve(source.size());
      // Keeps an empty line unless the one kept before it is empty too: "a", "", "", "b" becomes
      // "a", "", "b".
      for (const auto& l : source)
        if (!(l.empty() && !propre.empty() && propre.back().empty())) propre.push_back(l);
      // Writing thus alters the window's text, for a snapshot as for a save, so this function must
      // run where the windows may be touched.
      if (propre.size() != source.size()) valeurs->setMemoSource(propre);
      if (!propre.empty()) {
        f.section(static_cast<int>(propre.size()), "MEMO PYTHON");
        for (const auto& l : propre) f.ecritTexte(l);
      }
    }
  }
  if (TexteModele.Count() > 0) {
    f.section(TexteModele.Count(), "MODELISATION");
    for (const auto& l : TexteModele) f.ecritTexte(l);
  }
  if (fenetresDocument.grapheParam) {
    const std::vector<std::string> memo = fenetresDocument.grapheParam->MemoModele();
    if (!memo.empty()) {
      f.section(static_cast<int>(memo.size()), "MODELEGLB");
      for (const auto& l : memo) f.ecritTexte(l);
    }
  }
  f.section(2, "ACQUISITION");
  // A mode outside the table is written under the first name instead of being read past the end.
  f.ecritTextePlain(ModeAcquisition < NbreModesAcquisition ? NomModeAcquisition[ModeAcquisition]
                                                           : NomModeAcquisition[0]);
  f.ecritTextePlain(ProgrammeAcquisition);
}

void ecritFenetres(TecrivainKw3& f) {
  auto& w = fenetresDocument;
  // A window that does not exist is skipped. The count in the heading is 0 because the window
  // writes its own content through EcritConfig.
  auto fenetre = [&f](TconfigFenetre* p, std::string_view mot) {
    if (!p) return;
    f.section(0, mot);
    p->EcritConfig(f);
  };
  fenetre(w.fourier, "FOURIER");
  if (DispositionFenetres == 4) fenetre(w.valeurs, "FenetreTxt");
  fenetre(w.grapheVariab, "GRAPHE VAR");
  fenetre(w.euler, "EULER");
  fenetre(w.grapheParam, "GRAPHE CONST");
  fenetre(w.statistique, "STATISTIQUE");
}

// The pointers lead straight into the page's columns. They need to last only for the call, as
// ecritLignesReels formats or copies the values before it returns.
void ecritLignes(TecrivainKw3& f, int N, const TlisteIndex& liste, int nbre,
                 const std::array<TVecteur, NbreSlots>& colonnes) {
  // A quantity without uncertainties (no column) reads NaN in every row.
  std::vector<const std::vector<double>*> c;
  for (int j = 0; j < nbre; ++j) c.push_back(&colonnes[liste[static_cast<std::size_t>(j)]]);
  f.ecritLignesReels(c, N);
}

// Last rows where every experimental variable is NaN are dropped (the
// reader trims by the same rule).
void rogneLignesVidesEcrites(Tpage& p) {
  // Shortens the page itself, not just what is written. It works back from the end and stops at
  // the first row holding a value: 1, NaN, 2, NaN, NaN keeps three rows, the inner NaN included.
  while (p.nmes() > 0) {
    const int i = p.nmes() - 1;
    bool vide = true;
    for (int j = 0; j < NbreVariabExp && vide; ++j)
      vide = std::isnan(valeurColonne(p.ValeurVar[indexVariabExp[static_cast<std::size_t>(j)]], i));
    if (!vide) break;
    p.setNmes(i);
  }
}

// Writes one page. Its number does not appear in the output: a page starts at PAGE COMMENT and its
// rank comes from the order of writing.
void ecritPage(TecrivainKw3& f, int numero, const std::string& nomDocument, bool copieDeTravail) {
  Tpage& p = *pages[static_cast<std::size_t>(numero)];
  f.section(1, "PAGE COMMENT");
  f.ecritTexte(p.CommentaireP);
  // Must come before N is read, since N is the count announced by the sub-sections that follow.
  rogneLignesVidesEcrites(p);
  const int N = p.nmes();
  if (N > 0) {
    f.sousSection(N, "VALEUR VAR");
    ecritLignes(f, N, indexVariabExp, NbreVariabExp, p.ValeurVar);
    if (NbreVariabPython > 0) {
      f.sousSection(N, "VALEUR PYTHON");
      ecritLignes(f, N, indexVariabPython, NbreVariabPython, p.ValeurVar);
    }
    if (NbreVariabTexte > 0) {
      // The texts of every text variable, one after the other.
      f.sousSection(N * NbreVariabTexte, "TEXTE VAR");
      // Three rows and two text variables give 6 lines: the three texts of the first, then the
      // three of the second. The loops must stay nested this way round.
      for (int t = 0; t < NbreVariabTexte; ++t)
        for (int i = 0; i < N; ++i)
          f.ecritTexte(p.getTexteVar(indexVariabTexte[static_cast<std::size_t>(t)], i));
    }
    if (IncertitudesEcrites(p)) {
      f.sousSection(N, "INCERT VAR");
      ecritLignes(f, N, indexVariabExp, NbreVariabExp, p.IncertVar);
    }
  }
  if (NbreConstExp > 0) {
    f.sousSection(NbreConstExp, "VALEUR CONST");
    for (int k = 0; k < NbreConstExp; ++k) f.ecritReel(p.ValeurConst[indexConstExp[static_cast<std::size_t>(k)]]);
    f.sousSection(NbreConstExp, "INCERT CONST");
    for (int k = 0; k < NbreConstExp; ++k) f.ecritReel(p.IncertConst[indexConstExp[static_cast<std::size_t>(k)]]);
  }
  // The uncertainties given for the numbers of the sheet, once, with the
  // first page (NaN for the other document-wide constants): their values,
  // then the expressions that give some of them, three lines each (name,
  // expression, second expression), in a sub-section that readers which do
  // not know it pass over.
  if (numero == 1 && IncertitudesGlbEcrites()) {
    f.sousSection(NbreConstGlb, "INCERT GLB");
    std::vector<const Tgrandeur*> exprimees;
    for (int k = 0; k < NbreConstGlb; ++k) {
      const Tgrandeur* g = G(indexConstGlb[static_cast<std::size_t>(k)]);
      f.ecritReel(IncertitudeGlbEcrite(*g));
      // Collected while the values are written, because the expressions form a sub-section of
      // their own that cannot begin before this one has all its lines.
      if (NombreDeLaFeuille(*g) && IncertCalculee(*g)) exprimees.push_back(g);
    }
    if (!exprimees.empty()) {
      f.sousSection(3 * static_cast<int>(exprimees.size()), "INCERT FEUILLE");
      for (const Tgrandeur* g : exprimees) {
        f.ecritTexte(g->nom);
        f.ecritTexte(g->IncertCalcA.expression);
        f.ecritTexte(g->IncertCalcB.expression);
      }
    }
  }
  if (NbreConstPython > 0) {
    f.sousSection(NbreConstPython, "VALEUR PYCONST");
    for (int k = 0; k < NbreConstPython; ++k)
      f.ecritReel(p.ValeurConst[indexConstPython[static_cast<std::size_t>(k)]]);
  }
  if (NbreConstTexte > 0) {
    f.sousSection(NbreConstTexte, "TEXTE CONST");
    for (int k = 0; k < NbreConstTexte; ++k)
      f.ecritTexte(p.TexteConst[indexConstTexte[static_cast<std::size_t>(k)]]);
  }
  f.sousSection(2, "OPTIONS");
  f.ecritBooleen(p.Active);
  f.ecritBooleen(p.Experimentale);
  if (p.Stat.StatOK) {
    // The smaller of the two counts, so that the loop stays inside Donnees and the heading matches
    // the lines written.
    const int n = std::min<int>(p.Stat.Nbre(), static_cast<int>(p.Stat.Donnees.size()));
    f.sousSection(n, "VALEUR STAT");
    for (int k = 0; k < n; ++k) f.ecritReel(p.Stat.Donnees[static_cast<std::size_t>(k)]);
  }
  if (p.Stat.ClasseStat != csAuto) {
    f.sousSection(5, "OPTSTAT");
    f.ecritEntier(p.Stat.ClasseStat);
    f.ecritReel(p.Stat.EcartDist);
    f.ecritReel(p.Stat.DebutDist);
    f.ecritReel(p.Stat.Cible);
    f.ecritEntier(p.Stat.NbreClasse);
  }
  if (modeleParPage && !p.TexteModeleP.empty()) {
    f.sousSection(static_cast<int>(p.TexteModeleP.size()), "MODELEPAGE");
    for (const auto& l : p.TexteModeleP) f.ecritTexte(l);
  }
  if (IntervalleFourierEcrit(p)) {
    f.sousSection(2, "BORNES FFT");
    f.ecritEntier(p.debutFFT);
    f.ecritEntier(p.finFFT);
  }
  // Must be the count used for NOM PARAM in the header, or the values would no longer line up with
  // the names. Index 0 is not written.
  const int c = NbreParamModeleEcrits();
  if (c > 0) {
    f.sousSection(c, "VALEUR PARAM");
    for (int k = 1; k <= c; ++k) f.ecritReel(p.ValeurParam[ParamNormal][static_cast<std::size_t>(k)]);
    f.sousSection(c, "INCERT PARAM");
    for (int k = 1; k <= c; ++k) f.ecritReel(p.incertParam[static_cast<std::size_t>(k)]);
    EcritChampPageKw3(Champ(Tchamp::incertitudes95), f, p);
  }
  // Kept within 0 and MaxModeles, since it bounds the reads of Debut and Fin, both numbered from
  // 1.
  const int m = std::min(std::max(NbreModele, 0), MaxModeles);
  if (m > 0) {
    f.sousSection(m, "DEBUT");
    for (int k = 1; k <= m; ++k) f.ecritEntier(p.Debut[static_cast<std::size_t>(k)]);
    f.sousSection(m, "FIN");
    for (int k = 1; k <= m; ++k) f.ecritEntier(p.Fin[static_cast<std::size_t>(k)]);
  }
  {
    const std::string nom = NomFichierLieEcrit(p, nomDocument, copieDeTravail);
    if (!nom.empty()) {
      f.sousSection(1, "BITMAP");
      f.ecritTextePlain(nom);
      // The time origin belongs to the linked video: it is written only after a file name, and
      // only when it is not zero.
      if (p.AcquisitionAVI() && p.origineTemps != 0) {
        f.sousSection(1, "ORIGINE TEMPS");
        f.ecritReel(p.origineTemps);
      }
    }
  }
  if (p.reperesVideo.defini) {
    // The video window's scale and axes: readers that do not know the
    // sub-section pass over its lines.
    const TreperesVideo& r = p.reperesVideo;
    // The count is fixed while the points are written by a loop: 2 lines before them, 5 points and
    // 2 lines after make 9. Changing the number of points means changing this count.
    f.sousSection(9, "ECHELLE VIDEO");
    f.ecritReel(r.longueur);
    f.ecritTextePlain(r.texte);
    for (const auto& [x, y] : r.points) f.ecritLigne(TexteReelDocument(x) + ' ' + TexteReelDocument(y));
    f.ecritEntier(r.signeY);
    f.ecritEntier(r.itemAxes);
  }
  if (p.indicateurP && fenetresDocument.PositionIndicateur) {
    // Turns the pointer into a rank that can be stored; a negative answer means there is none to
    // write.
    const int position = fenetresDocument.PositionIndicateur(p.indicateurP);
    if (position >= 0) {
      f.sousSection(1, "INDICATEUR");
      f.ecritEntier(position);
    }
  }
  if (fenetresDocument.grapheVariab) {
    // Equivalences are held by the first graph of the window, in a list for each page number, and
    // not by the page.
    const auto& liste = fenetresDocument.grapheVariab->Graphe(1).Equivalences[static_cast<std::size_t>(numero)];
    if (!liste.empty()) {
      f.sousSection(static_cast<int>(liste.size()), "EQUIVALENCE");
      for (const Tequivalence& e : liste) {
        std::string l;
        // One line for each equivalence: seven reals, then four integers, in this fixed order.
        // Each real brings its own trailing blank, so no separator is added before the first
        // integer.
        for (double x : {e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2}) {
          l += TexteReelDocument(x);
          l += ' ';
        }
        l += std::to_string(e.x1i) + ' ' + std::to_string(e.y1i) + ' ' + std::to_string(e.x2i) + ' ' +
             std::to_string(e.y2i);
        f.ecritLigne(l);
      }
    }
  }
  EcritChampsPageKw3(f, p);
}

}  // namespace

namespace {

// The common path of a save and a snapshot. nom serves only to shorten the names of linked files.
void ecritDocument(TecrivainKw3& f, const std::string& nom, bool copieDeTravail, bool memoApplique) {
  // The mark must be the very first bytes, and enUtf8 must come before the first line, or the
  // header would be converted to the other encoding.
  if (copieDeTravail) {
    f.ecritOctets(marqueUtf8Kw3);
    f.enUtf8();
  }
  f.ecritLigne(enTeteKw3);
  // Comes before ecritEnTete, which writes out TexteModele and needs it up to date by then.
  PrendTexteModele();
  ecritEnTete(f, memoApplique);
  ecritFenetres(f);
  // Pages are numbered from 1; an empty slot is passed over without leaving a trace in the
  // document.
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[static_cast<std::size_t>(p)]) ecritPage(f, p, nom, copieDeTravail);
}

}  // namespace

// Saves to a file and returns false, with a general message in erreur, on any standard exception.
// A working copy differs from a save: UTF-8, the name used exactly as given, linked files named in
// full, and the document still marked as modified.
bool EcritDocumentKw3(const std::string& nomDemande, std::string& erreur, bool copieDeTravail) {
  TCurseurAttente attente;
  const std::string nom = copieDeTravail ? nomDemande : NomDocumentKw3(nomDemande);
  TecrivainKw3 f;
  try {
    // Throwing sends a failed opening down the same path as an error during the writing.
    if (!f.ouvre(nom)) throw EEntreeSortie(messageErreurEcriture);
    ecritDocument(f, nom, copieDeTravail, false);
    // Inside the try, so that an exception raised while closing also counts as a failed save.
    f.termine();
  } catch (const std::exception&) {
    f.abandonne();
    erreur = messageErreurEcriture;
    return false;
  }
  // Reached only when the writing has ended without an exception, so a failed save leaves the
  // document marked as modified.
  if (!copieDeTravail) FixeModifFichier(false);
  return true;
}

// Takes the document's content now, for TinstantaneKw3::ecrit to write later. The number columns
// are copied without formatting, which keeps this step short; the other lines are formatted at
// once.
TinstantaneKw3 InstantaneDocumentKw3() {
  TinstantaneKw3 instantane;
  // Looked up here and stored, so that the later write has the folder at hand.
  instantane.dossierPrive_ = RepertoireTempPrive();
  TecrivainKw3 f;
  // Must come before any writing, as it sends the output to the snapshot; no file is opened here.
  f.enMemoire(instantane);
  // A linked file keeps its whole name: no document name is needed.
  ecritDocument(f, std::string(), true, true);
  return instantane;
}

// For callers that want a failure shown to the user instead of returned to them.
void EcritDocument(const std::string& nom) {
  std::string erreur;
  if (!EcritDocumentKw3(nom, erreur)) AfficheErreur(erreur, 0);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Exists for its initialisation, which registers the reset when the program starts; its value is
// not read, hence maybe_unused.
[[maybe_unused]] const bool razEnregistreEcritkw3 = EnregistreRaz(RazOptionsDocument);
}  // namespace
