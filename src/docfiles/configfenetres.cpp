#include "docfiles/configfenetres.h"

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/indicateur.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"

std::uint8_t TracePoint = 1;
int TaillePoint = 3;
namespace {
// Entry 0 is padding so that slot numbers 1 to 6 index directly. Blue is the high byte: slot 2,
// 0xFF0000, is blue and slot 3, 0x0000FF, is red.
constexpr std::array<int, MaxOrdonnees + 1> couleurCourbeDefaut = {
    0, 0x000000, 0xFF0000, 0x0000FF, 0x800080, 0x008000, 0x800000};
constexpr std::array<int, MaxOrdonnees + 1> motifCourbeDefaut = {
    mCroix, mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein};
}  // namespace
std::array<int, MaxOrdonnees + 1> couleurCourbe = couleurCourbeDefaut;
std::array<int, MaxOrdonnees + 1> motifCourbe = motifCourbeDefaut;
// Filled by a lambda because a braced list would leave the unlisted widths at zero.
std::array<int, MaxGrandeurs + 1> LargeurColVariab = [] {
  std::array<int, MaxGrandeurs + 1> a{};
  a.fill(LargeurColDefaut);
  return a;
}();
int LargeurColText = LargeurColDefaut;
int DispositionFenetres = 0;
TfenetresDocument fenetresDocument;

TconfigFenetre::~TconfigFenetre() = default;

// ---- Raw settings sections ----------------------------------------------------------

void TconfigBrute::EcritConfig(TecrivainKw3& f) {
  for (const auto& s : sousSections) {
    // The count inside entete is written as it was read, so code that adds or drops lignes must
    // update entete too.
    f.ecritOctets(s.entete);
    f.ecritOctets("\r\n");
    for (const auto& l : s.lignes) {
      f.ecritOctets(l);
      f.ecritOctets("\r\n");
    }
  }
}

void TconfigBrute::LitConfig(TlecteurKw3& f) {
  sousSections.clear();
  while (!f.ligneLue.empty() && f.ligneLue.front() == '&') {
    TsousSection s;
    s.entete = f.octetsLus();
    // The announced count alone delimits the data, so a data line that begins with '&' stays data.
    const int n = f.NbreSection(MaxPoints * 16);
    // Caps the memory reserved on the strength of the count; the vector still grows past 4096 as
    // lines arrive.
    s.lignes.reserve(static_cast<std::size_t>(std::min(n, 4096)));
    for (int k = 0; k < n; ++k) {
      f.LitDonnee();
      s.lignes.push_back(f.octetsLus());
    }
    sousSections.push_back(std::move(s));
    // Moves to the line that the loop condition tests; without it the same header would be
    // examined again.
    f.LitLigne();
  }
}

// ---- Headless windows ---------------------------------------------------------------

int TvaleursSansFenetre::LargeurColonne(int c) const {
  int a = c - 1;
  // Two grid columns share one variable here: columns 5 and 6 give a = 4 and 5, both halved to 2.
  if (deltaBtn) a /= 2;
  if (a < 0 || a > MaxGrandeurs) return LargeurColDefaut;
  return LargeurColVariab[static_cast<std::size_t>(a)];
}

TreglagesGraphe& TgrapheVariabSansFenetre::Graphe(int i) {
  if (i < 1 || i > 3) i = 1;
  return graphes[static_cast<std::size_t>(i)];
}

namespace {

template <class T>
T* cree() {
  auto p = std::make_unique<T>();
  T* r = p.get();
  // The list owns the window; the raw pointer returned stays valid when the vector grows, until
  // retire or RazFenetresDocument destroys the object.
  fenetresDocument.sansFenetre.push_back(std::move(p));
  return r;
}

void ouvreFenetre(const std::function<void()>& routine, TconfigFenetre*& fenetre) {
  if (fenetre) return;
  if (routine) routine();
  if (!fenetre) fenetre = cree<TconfigBrute>();
}

bool estSansFenetre(const TconfigFenetre* f) {
  for (const auto& p : fenetresDocument.sansFenetre)
    if (p.get() == f) return true;
  return false;
}

void retire(const TconfigFenetre* f) {
  auto& v = fenetresDocument.sansFenetre;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == f) {
      v.erase(it);
      return;
    }
}

}  // namespace

void FourierOpen() { ouvreFenetre(fenetresDocument.FourierOpen, fenetresDocument.fourier); }
void StatistiqueOpen() { ouvreFenetre(fenetresDocument.StatistiqueOpen, fenetresDocument.statistique); }
void GrapheEulerOpen() { ouvreFenetre(fenetresDocument.GrapheEulerOpen, fenetresDocument.euler); }
void GrapheConstOpen() {
  auto& f = fenetresDocument;
  if (f.grapheParam) return;
  if (f.GrapheConstOpen) f.GrapheConstOpen();
  if (!f.grapheParam) f.grapheParam = cree<TgrapheParamSansFenetre>();
}

void PrendTexteModele() {
  std::vector<std::string> lignes;
  // TexteModele stays untouched when the window has no text of its own.
  if (!fenetresDocument.grapheVariab || !fenetresDocument.grapheVariab->TexteModeleCourant(lignes)) return;
  while (!lignes.empty() && LigneBlanche(lignes.back())) lignes.pop_back();
  TexteModele.Clear();
  for (const auto& l : lignes) TexteModele.Add(l);
}

void InstalleFenetresSansFenetre() {
  auto& f = fenetresDocument;
  if (!f.valeurs) f.valeurs = cree<TvaleursSansFenetre>();
  if (!f.grapheVariab) {
    // The slots take the default colour and marker of their number, as in
    // a new graph window.
    auto* g = cree<TgrapheVariabSansFenetre>();
    for (TreglagesGraphe& r : g->graphes)
      for (std::size_t s = 1; s <= MaxOrdonnees; ++s) {
        r.coordonnee[s].couleur = static_cast<TCouleur>(couleurCourbe[s]);
        r.coordonnee[s].Motif = static_cast<Tmotif>(motifCourbe[s]);
      }
    f.grapheVariab = g;
  }
}

void FermeAnalysesSansFenetre() {
  auto& f = fenetresDocument;
  auto ferme = [](auto*& p) {
    if (p && estSansFenetre(p)) {
      // Frees the window before the pointer is cleared, since retire finds it by address.
      retire(p);
      p = nullptr;
    }
  };
  ferme(f.fourier);
  ferme(f.grapheParam);
  ferme(f.euler);
  ferme(f.statistique);
}

void FermeFenetresAnalyse() {
  FermeAnalysesSansFenetre();
  if (fenetresDocument.FermeAnalyses) fenetresDocument.FermeAnalyses();
}

// The positions of the indicators written in documents are those of the
// editor's list (without them no graph or page kept its indicator).
void RazFenetresDocument() {
  // Drops the shell's pointers and hooks as well, hence the two indicator lookups set again below.
  fenetresDocument = TfenetresDocument();
  fenetresDocument.PositionIndicateur = [](const Tindicateur* i) { return listeIndicateurs.IndexOf(i); };
  fenetresDocument.IndicateurNumero = [](int i) {
    return i >= 0 && i < listeIndicateurs.Count() ? listeIndicateurs.Item(i) : nullptr;
  };
}

void FixeLargeurColVariab(int i, int largeur) {
  if (i >= 0 && i <= MaxGrandeurs && largeur > 0) LargeurColVariab[static_cast<std::size_t>(i)] = largeur;
}

void RazConfigFenetres() {
  LargeurColVariab.fill(LargeurColDefaut);
  LargeurColText = LargeurColDefaut;
  DispositionFenetres = 0;
  // These two literals repeat the initialisers of TracePoint and TaillePoint and must change with
  // them.
  TracePoint = 1;
  TaillePoint = 3;
  couleurCourbe = couleurCourbeDefaut;
  motifCourbe = motifCourbeDefaut;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreConfigfenetres = EnregistreRaz(RazFenetresDocument, true);
[[maybe_unused]] const bool razEnregistre1 = EnregistreRaz(RazConfigFenetres);
}  // namespace
