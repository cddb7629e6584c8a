/*
 * Runs a user's Python script over the document's pages and brings its results back into them.
 * Calcule scans the script's text for the import's prefix, creates the quantities assigned through
 * that prefix, then has TransfertPagePython fill the engine, run the script and read back, one
 * page at a time. The prefix is shared state: ChercheImportModule must set it before
 * DeclareGrandeursPython and ListeGrandeurs use it. Engines come from a replaceable factory, which
 * InstalleModulePython turns into a loader of a shared library. The console's text is kept within
 * a bound by TsortieBornee and broken into lines by CoupeLignesConsole.
 */
#include "exports/scriptpython.h"

#include <cmath>

#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/bibliotheques.h"
#include "numeric/caracteres.h"
#include "numeric/hooks.h"
#include "numeric/utf8.h"

// A function-local static exists from its first use, whatever the order in which other static
// objects are built. It is returned by reference, so assigning to the result installs an engine
// factory.
std::function<std::unique_ptr<TmoteurPython>()>& fabriqueMoteurPython() {
  static std::function<std::unique_ptr<TmoteurPython>()> f;
  return f;
}

namespace {
// Kept outside the factory's closure so that the reason can still be read after the factory has
// returned nullptr.
std::string erreurModule;
}

const std::string& erreurModulePython() { return erreurModule; }

void InstalleModulePython(std::vector<std::string> chemins) {
  erreurModule.clear();
  using Tfabrique = TmoteurPython* (*)();
  // The paths, the entry point found and the "already tried" flag live in the closure itself,
  // hence mutable. Nothing is loaded until the factory is first called.
  fabriqueMoteurPython() = [chemins = std::move(chemins), fabrique = Tfabrique(nullptr),
                            essaye = false]() mutable -> std::unique_ptr<TmoteurPython> {
    if (!essaye) {
      // Set before the loop, so a failed load is not tried again: later calls give nullptr and
      // leave the message in place.
      essaye = true;
      for (const std::string& c : chemins) {
        void* module = ChargeBibliotheque(c, erreurModule);
        if (!module) continue;
        fabrique = reinterpret_cast<Tfabrique>(
            SymboleBibliotheque(module, c, "KorvanelNouveauMoteurPython", erreurModule));
        if (fabrique) {
          // An earlier path may have left its message although this one succeeded.
          erreurModule.clear();
          break;
        }
      }
    }
    // The module's entry point gives up ownership with release(), so the pointer is owned here. It
    // may itself be nullptr, when the interpreter did not start.
    return std::unique_ptr<TmoteurPython>(fabrique ? fabrique() : nullptr);
  };
}

const std::vector<std::string>& ScriptPythonInitial() {
  static const std::vector<std::string> s = {
      "#Exemple supposant qu'existent deux variables x et y dans Korvanel",
      "#et qu'il n'y a pas de variable z qui sera donc créée.",
      "import Korvanel as R",
      "print(R.x)",
      "N=len(R.t)",
      "for i in range(0,N) :",
      "  R.z[i]=R.x[i]+R.y[i]",
      "print(R.z)"};
  return s;
}

namespace {

// Every byte of a multi-byte UTF-8 character counts as part of a name, so accented or Greek names
// are scanned bytewise without decoding.
bool carNom(char c) { return static_cast<unsigned char>(c) >= 0x80 || isCarNom(static_cast<char32_t>(c)); }

// The run of name characters that ends at fin (exclusive).
std::size_t debutNom(const std::string& s, std::size_t fin) {
  std::size_t d = fin;
  while (d > 0 && carNom(s[d - 1])) --d;
  return d;
}

}  // namespace

// Only the first line naming the module, outside lines that start with #, is looked at. "import
// Korvanel as R" gives the prefix "R." and an empty note; a plain "import Korvanel" gives
// "Korvanel.". The note stays at the missing-import message when no line matches.
std::string TpythonKorvanel::ChercheImportModule(const std::vector<std::string>& script) {
  prefixe.clear();
  std::string note = messageImportKorvanel;
  for (const std::string& l : script) {
    if (l.size() < 2 || l[0] == '#') continue;
    if (l.find("Korvanel") == std::string::npos) continue;
    note.clear();
    if (l.find('*') != std::string::npos) {
      note = messageImportEtoile;
    } else if (const std::size_t p = l.find(" as "); p != std::string::npos) {
      std::size_t d = p + 4;
      while (d < l.size() && l[d] == ' ') ++d;
      std::size_t f = d;
      while (f < l.size() && carNom(l[f])) ++f;
      prefixe = l.substr(d, f - d);
    }
    break;
  }
  if (prefixe.empty()) prefixe = "Korvanel";
  prefixe += ".";
  return note;
}

// Works on the text alone, one assignment a line, at its first '='. With the prefix "R.", the line
// "  R.z[i]=R.x[i]+R.y[i]" has the target "  R.z[i]", whose name is z; the bracket makes it a
// variable and "z=PYTHON" is returned. "R.k=3" makes a constant and returns "k=PYPARAM".
std::vector<std::string> TpythonKorvanel::DeclareGrandeursPython(const std::vector<std::string>& script) {
  std::vector<std::string> ajout;
  for (const std::string& l : script) {
    const std::size_t p = l.find('=');
    if (p == std::string::npos || p < 1 || (p + 1 < l.size() && l[p + 1] == '=')) continue;
    if (l[p - 1] == '!' || l[p - 1] == '<' || l[p - 1] == '>') continue;
    // A colon before the '=' ends a leading clause, as in "if a: R.k=3", so the target starts
    // after it; a colon further right belongs to the value.
    const std::size_t deuxPoints = l.find(':');
    const std::size_t debut = (deuxPoints == std::string::npos || deuxPoints > p) ? 0 : deuxPoints + 1;
    std::size_t fin = p;
    while (fin > debut && !carNom(l[fin - 1]) && l[fin - 1] != ']') --fin;
    const std::string cible = l.substr(debut, fin - debut);
    std::string nom;
    bool variable = false;
    std::size_t d = 0;
    if (!cible.empty() && carNom(cible.back())) {
      d = debutNom(cible, cible.size());
      nom = cible.substr(d);
    } else if (const std::size_t c = cible.find('['); c != std::string::npos) {
      d = debutNom(cible, c);
      nom = cible.substr(d, c - d);
      variable = true;
    }
    if (nom.empty()) continue;
    // New only when written as prefix + name.
    std::string avant = cible.substr(0, d);
    while (!avant.empty() && avant.front() == ' ') avant.erase(avant.begin());
    if (avant != prefixe) continue;
    const TgenreCalcul voulu = variable ? g_PythonVar : g_PythonConst;
    const TcodeGrandeur i = IndexNom(nom);
    if (i < NbreSlots && grandeurs[i]) {
      // An existing quantity is never redefined: one of another kind only raises the message.
      if (grandeurs[i]->fonct.genreC != voulu) AfficheErreur(messageRecalculPython);
      continue;
    }
    const TcodeGrandeur n = variable ? AjoutePythonVar(nom) : AjoutePythonConst(nom);
    // An index of NbreSlots or more means that the quantity was not created, so no line is
    // reported for it.
    if (n < NbreSlots) ajout.push_back(nom + "=" + (variable ? "PYTHON" : "PYPARAM"));
  }
  return ajout;
}

void TpythonKorvanel::AlerteAffichagePython(const std::vector<std::string>& script) {
  if (!AlertMatplotlib) return;
  for (const std::string& l : script)
    if (l.find("show()") != std::string::npos) {
      AfficheErreur("L'utilisation de show() de matplotlib est bloquante\nFermer la fenêtre graphique ouverte pour continuer");
      AlertMatplotlib = false;
      return;
    }
  if (!AlertPyQt) return;
  for (const std::string& l : script)
    if (l.find("PyQt") != std::string::npos) {
      AfficheErreur("L'utilisation de show() de PyQt est bloquante\nFermer la fenêtre graphique ouverte pour continuer");
      AlertPyQt = false;
      return;
    }
}

// Nothing is written to the page until execute has succeeded, so a stopped or failing script
// leaves the page's values as they were.
bool TpythonKorvanel::TransfertPagePython(TmoteurPython& m, int p, const std::string& script,
                                          const std::function<void()>& attente) {
  if (!PageNumero(p)) return false;
  Tpage& page = *pages[static_cast<std::size_t>(p)];
  const int n = page.nmes();
  for (int k = 0; k < NbreVariab; ++k) {
    const TcodeGrandeur i = indexVariab[static_cast<std::size_t>(k)];
    const Tgrandeur& g = *grandeurs[i];
    std::vector<double> v(static_cast<std::size_t>(n), 0.0), u(static_cast<std::size_t>(n), 0.0);
    // The script's own variables go in as n zeros rather than their former values, so that it can
    // assign R.z[i] by index and each run starts alike. Columns shorter than n are also completed
    // with zeros.
    if (g.fonct.genreC != g_PythonVar)
      for (int r = 0; r < n && r < static_cast<int>(page.ValeurVar[i].size()); ++r)
        v[static_cast<std::size_t>(r)] = page.ValeurVar[i][static_cast<std::size_t>(r)];
    if (const TVecteur* inc = page.incertitude(i))
      for (int r = 0; r < n && r < static_cast<int>(inc->size()); ++r) {
        const double x = (*inc)[static_cast<std::size_t>(r)];
        u[static_cast<std::size_t>(r)] = std::isnan(x) ? 0.0 : x;
      }
    m.metTableau(g.nom, v);
    m.metTableau("u_" + g.nom, u);
  }
  for (int k = 0; k < NbreConst; ++k) {
    const TcodeGrandeur i = indexConst[static_cast<std::size_t>(k)];
    // A constant the script must compute gets a provisional 0.1, not the result of an earlier run.
    m.metNombre(grandeurs[i]->nom, grandeurs[i]->fonct.genreC == g_PythonConst ? 0.1 : page.ValeurConst[i]);
  }
  for (int k = 0; k < NbreConstGlb; ++k) {
    const TcodeGrandeur i = indexConstGlb[static_cast<std::size_t>(k)];
    m.metNombre(grandeurs[i]->nom, grandeurs[i]->valeurCourante);
  }
  std::vector<std::string> relus;
  for (int k = 0; k < NbreVariab; ++k)
    if (const Tgrandeur& g = *grandeurs[indexVariab[static_cast<std::size_t>(k)]]; g.fonct.genreC == g_PythonVar)
      relus.push_back(g.nom);
  for (int k = 0; k < NbreConst; ++k)
    if (const Tgrandeur& g = *grandeurs[indexConst[static_cast<std::size_t>(k)]]; g.fonct.genreC == g_PythonConst)
      relus.push_back(g.nom);
  // Must come before each execute: the script runs in a child process, only the names announced
  // here come back, and the engine forgets the list after the run.
  m.aRelire(relus);
  if (!m.execute(script, attente)) {
    // A Stop is told by the console; an error sends the user there.
    if (!m.arrete()) AfficheErreur(messageErreurScript);
    return false;
  }
  for (int k = 0; k < NbreVariab; ++k) {
    const TcodeGrandeur i = indexVariab[static_cast<std::size_t>(k)];
    if (grandeurs[i]->fonct.genreC != g_PythonVar) continue;
    std::vector<double> v;
    // A name the script deleted or left unreadable as an array keeps its former column.
    if (!m.litTableau(grandeurs[i]->nom, v)) continue;
    TVecteur& col = page.ValeurVar[i];
    if (static_cast<int>(col.size()) < n) col.resize(static_cast<std::size_t>(n), std::nan(""));
    // The column follows the page's row count, not the script's: for n = 5 and three values
    // returned, rows 3 and 4 become NaN; values beyond n are ignored.
    for (int r = 0; r < n; ++r)
      col[static_cast<std::size_t>(r)] = r < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(r)] : std::nan("");
  }
  for (int k = 0; k < NbreConst; ++k) {
    const TcodeGrandeur i = indexConst[static_cast<std::size_t>(k)];
    if (grandeurs[i]->fonct.genreC != g_PythonConst) continue;
    double x = 0;
    if (!m.litNombre(grandeurs[i]->nom, x)) continue;
    page.ValeurConst[i] = x;
    // valeurCourante mirrors the current page only, so results of other pages must not reach it.
    if (p == pageCourante) grandeurs[i]->valeurCourante = x;
  }
  return true;
}

// The current page runs first, then the others in order. The first failure ends the loop; pages
// already done keep their results, and the lines added to feuille stay.
bool TpythonKorvanel::Calcule(TmoteurPython& m, const std::vector<std::string>& script,
                              std::vector<std::string>& feuille, const std::function<void()>& attente) {
  if (!NumeroPageValide(pageCourante)) return false;
  // Said in the console: a box would stand in front of Stop.
  if (const std::string note = ChercheImportModule(script); !note.empty() && m.sortie) m.sortie(note + "\n", 0);
  for (const std::string& l : DeclareGrandeursPython(script)) feuille.push_back(l);
  AlerteAffichagePython(script);
  // Needed after the declarations and before the transfers, which walk the index lists to find the
  // quantities just created.
  ConstruitListes();
  std::string texte;
  for (const std::string& l : script) texte += l + "\n";
  // The document stays whole while the script runs (the event loop runs).
  TgardeCalcul garde;
  // Copied because the event loop turns during the run: the loop below must skip the page already
  // done even if pageCourante changes.
  const int courante = pageCourante;
  if (!TransfertPagePython(m, courante, texte, attente)) return false;
  for (int p = 1; p <= NbrePages; ++p) {
    if (p == courante) continue;
    if (m.sortie) m.sortie("Page n°" + std::to_string(p) + pages[static_cast<std::size_t>(p)]->CommentaireP + "\n", 0);
    if (!TransfertPagePython(m, p, texte, attente)) return false;
  }
  return true;
}

// colonne is carried from call to call, so a line that arrives in several pieces is still measured
// whole. It counts bytes, not characters. The break is added only when another character follows,
// so a line of exactly LongueurLigneConsole bytes gets none.
std::string CoupeLignesConsole(std::string_view t, std::size_t& colonne) {
  std::string r;
  r.reserve(t.size() + t.size() / LongueurLigneConsole + 1);
  for (const char c : t) {
    if (c == '\n') {
      colonne = 0;
    } else {
      // A break only before the first byte of a character.
      if (colonne >= LongueurLigneConsole && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        r += '\n';
        colonne = 0;
      }
      ++colonne;
    }
    r += c;
  }
  return r;
}

// The live text is tampon_ from debut_ on. Dropping moves debut_, and the front is erased only
// when the buffer would pass twice taille_, which spares a move at each call. With taille_ = 10,
// adding 8 then 5 bytes gives debut_ = 3 and 3 lost; 9 more would make 22, so the 3 are erased
// first, leaving debut_ = 9 and 12 lost in all.
void TsortieBornee::ajoute(std::string_view t, std::uint64_t perdus) {
  perdus_ += perdus;
  if (t.size() >= taille_) {
    // All the live text is lost, plus the head of t: with taille_ = 10, 4 live bytes and 15 new
    // ones, 9 are lost.
    perdus_ += tampon_.size() - debut_ + (t.size() - taille_);
    tampon_.assign(t.substr(t.size() - taille_));
    debut_ = 0;
  } else {
    if (tampon_.size() + t.size() > 2 * taille_) {
      tampon_.erase(0, debut_);
      debut_ = 0;
    }
    tampon_.append(t);
  }
  if (tampon_.size() - debut_ > taille_) {
    const std::size_t cut = tampon_.size() - taille_;
    perdus_ += cut - debut_;
    debut_ = cut;
  }
  // Never from the middle of a character.
  while (debut_ < tampon_.size() && (static_cast<unsigned char>(tampon_[debut_]) & 0xC0) == 0x80 && perdus_ > 0) {
    // Skipped bytes count as lost too, so kept and lost bytes still add up to what was received.
    ++debut_;
    ++perdus_;
  }
}

void TsortieBornee::efface() {
  tampon_.clear();
  debut_ = 0;
  perdus_ = 0;
}

// The view points into tampon_: it must not be kept across a call to ajoute or efface.
std::string_view TsortieBornee::fin() const { return std::string_view(tampon_).substr(debut_); }

std::string TsortieBornee::texte() const {
  std::string r;
  if (perdus_ > 0) r = std::string(messageSortieTronquee) + "\n";
  r += fin();
  return r;
}

// The text is copied out before efface, which would invalidate the view; the lost count restarts
// at zero for the next batch.
void TsortieBornee::prends(std::string& texte, std::uint64_t& perdus) {
  texte.assign(fin());
  perdus = perdus_;
  efface();
}

// Names are given as the script would write them, "R.x" for example, with the prefix of the last
// ChercheImportModule.
std::vector<std::string> TpythonKorvanel::ListeGrandeurs() const {
  std::vector<std::string> r;
  for (int k = 0; k < NbreVariab; ++k) r.push_back(prefixe + grandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom);
  for (int k = 0; k < NbreConst; ++k) r.push_back(prefixe + grandeurs[indexConst[static_cast<std::size_t>(k)]]->nom);
  for (int k = 0; k < NbreConstGlb; ++k)
    r.push_back(prefixe + grandeurs[indexConstGlb[static_cast<std::size_t>(k)]]->nom);
  return r;
}
