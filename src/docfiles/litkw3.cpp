#include "docfiles/litkw3.h"
#include "docfiles/champsdocument.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <limits>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/xmldoc.h"
#include "document/compilateur.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "editing/lignes.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/filtres.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "numeric/strliste.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"
#include "numeric/caracteres.h"

TcompilationLecture compilationLecture;

void CompileMemoLu() {
  compilationLecture = TcompilationLecture{};
  if (!fenetresDocument.valeurs) return;
  std::vector<std::string> lignes = fenetresDocument.valeurs->Memo();
  const TresultatFeuille r = CompileFeuille(lignes);
  if (r.lignesModifiees) fenetresDocument.valeurs->setMemo(lignes);
  compilationLecture.faite = true;
  compilationLecture.succes = r.succes;
  compilationLecture.message = r.message;
}

namespace {

[[noreturn]] void erreurLectureFichier() { throw ELectureKw3(messageErreurLectureFichier); }

// No byte of s above 0x7F (eight bytes at a time).
bool octetsAscii(std::string_view s) {
  std::uint64_t ou = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t mot;
    std::memcpy(&mot, s.data() + i, 8);
    ou |= mot;
  }
  for (; i < s.size(); ++i) ou |= static_cast<unsigned char>(s[i]);
  return (ou & 0x8080808080808080u) == 0;
}

std::string sautsLigne(std::string s) {
  for (char& c : s)
    if (c == sautLigneTexte) c = '\n';
  return s;
}

}  // namespace

bool TexteReelKw3(std::string_view t, double& x) { return TexteReel(RogneBlancs(t), '.', x); }

// ---- TlecteurKw3 ------------------------------------------------------------------------

bool TlecteurKw3::ouvre(const std::string& nom) {
  finFichier = false;
  utf8_ = false;
  ligneLue.clear();
  finLigneFinale_ = true;
  if (std::FILE* f = std::fopen(nom.c_str(), "rb")) {
    if (std::fseek(f, -1, SEEK_END) == 0) {
      const int c = std::fgetc(f);
      finLigneFinale_ = c == '\n' || c == '\r';
    }
    std::fclose(f);
  }
  return fichier_.ouvreLecture(nom);
}

void TlecteurKw3::ferme() { fichier_.abandonne(); }

bool TlecteurKw3::litBrut() {
  octets_.clear();
  if (finFichier || fichier_.eof() || !fichier_.litOctets(octets_)) {
    if (fichier_.erreur()) erreurLectureFichier();
    finFichier = true;
    octets_.clear();
    return false;
  }
  return true;
}

bool TlecteurKw3::VerifEnTete() {
  LitLigne();
  if (std::string_view(octets_).substr(0, marqueUtf8Kw3.size()) == marqueUtf8Kw3) {
    utf8_ = true;
    ligneLue.assign(octets_, marqueUtf8Kw3.size());
  }
  return ligneLue.find("KORVANEL WINDOWS") != std::string::npos;
}

const std::string& TlecteurKw3::LitLigne() {
  ligneLue.clear();
  if (!litBrut()) return ligneLue;
  if (enUtf8()) {
    ligneLue.assign(octets_);
    return ligneLue;
  }
  // Pure ASCII lines (the data rows) are the same in UTF-8.
  if (octetsAscii(octets_))
    ligneLue.assign(octets_);
  else
    ligneLue = Cp1252VersUtf8(octets_);
  // "Â£12 NOM VAR": the '£' of a file saved in UTF-8 by another program.
  if (ligneLue.size() > 2 && static_cast<unsigned char>(ligneLue[0]) == 0xC3 &&
      static_cast<unsigned char>(ligneLue[1]) == 0x82 && utf8::longueur(ligneLue) > 1)
    ligneLue.erase(0, 2);
  return ligneLue;
}

const std::string& TlecteurKw3::LitTexte() {
  ligneLue.clear();
  if (!litBrut()) return ligneLue;
  ligneLue = sautsLigne(enUtf8() ? octets_ : CodePageVersUtf8(octets_));
  return ligneLue;
}

bool TlecteurKw3::enUtf8() const { return utf8_ && utf8::valide(octets_); }

const std::string& TlecteurKw3::LitTextePlain() {
  LitLigne();
  ligneLue = sautsLigne(std::move(ligneLue));
  return ligneLue;
}

const std::string& TlecteurKw3::LitDonnee() {
  if (finFichier || fichier_.eof()) erreurLectureFichier();
  return LitLigne();
}

const std::string& TlecteurKw3::LitDonneeTexte() {
  if (finFichier || fichier_.eof()) erreurLectureFichier();
  return LitTexte();
}

const std::string& TlecteurKw3::LitDonneeUnite() {
  LitDonneeTexte();
  if (enUtf8()) return ligneLue;
  static const std::string mu = "\u03BC", micro = "\u00B5";
  for (std::size_t i = ligneLue.find(mu); i != std::string::npos; i = ligneLue.find(mu, i + micro.size()))
    ligneLue.replace(i, mu.size(), micro);
  return ligneLue;
}

const std::string& TlecteurKw3::LitDonneeTextePlain() {
  if (finFichier || fichier_.eof()) erreurLectureFichier();
  return LitTextePlain();
}

double TlecteurKw3::LitReel() {
  LitDonnee();
  double x;
  if (!TexteReelKw3(ligneLue, x)) erreurLectureFichier();
  return x;
}

int TlecteurKw3::LitEntier() {
  LitDonnee();
  int v = 0;
  if (!TexteEntier(ligneLue, v)) erreurLectureFichier();
  return v;
}

int TlecteurKw3::LitEntierBorne(long long mini, long long maxi) {
  LitDonnee();
  long long v = 0;
  if (!TexteEntier(ligneLue, v)) erreurLectureFichier();
  if (v < mini || v > maxi) DonneesIncorrectes();
  return static_cast<int>(v);
}

bool TlecteurKw3::LitBooleen() {
  LitDonnee();
  return !ligneLue.empty() && ligneLue[0] != '0';
}

int TlecteurKw3::NbreSection(int maxi) const {
  const std::optional<int> n = ::NbreSection(ligneLue);
  if (!n || *n > maxi) DonneesIncorrectes();
  return *n;
}

void TlecteurKw3::PasseLignes(int n) {
  for (int k = 0; k < n; ++k) LitDonnee();
}

void TlecteurKw3::PasseSousSections() {
  while (!ligneLue.empty() && ligneLue.front() == '&') {
    PasseLignes(NbreSection(std::numeric_limits<int>::max()));
    LitLigne();
  }
}

void TlecteurKw3::Decoupe(std::string_view ligne, std::vector<std::string_view>& champs) {
  champs.clear();
  std::size_t i = 0;
  while (i < ligne.size()) {
    while (i < ligne.size() && ligne[i] == ' ') ++i;
    if (i >= ligne.size()) break;
    const std::size_t d = i;
    const void* blanc = std::memchr(ligne.data() + i, ' ', ligne.size() - i);
    i = blanc ? static_cast<std::size_t>(static_cast<const char*>(blanc) - ligne.data()) : ligne.size();
    champs.push_back(ligne.substr(d, i - d));
  }
}

double TlecteurKw3::ChampReel(std::string_view champ) {
  double x;
  if (!TexteReelKw3(champ, x)) erreurLectureFichier();
  return x;
}

// ---- Memo lines of older files -------------------------------------------------------

namespace {
}  // namespace

std::string ConvertitLigneMemo(const std::string& ligneOrigine) {
  std::string ligne = ligneOrigine;
  std::string haut = majusculeAscii(ligne);
  if (haut.rfind("FOR ", 0) == 0) {
    for (const char* mot : {" NOMBRE", " NBRE", " NPOINTS", " N"}) {
      const std::string_view m(mot);
      std::size_t pos = haut.find(m, 10);
      if (pos != std::string::npos) {
        const std::string nom = grandeurs[IndexNpoints] ? grandeurs[IndexNpoints]->nom : "Npoints";
        ligne.replace(pos, m.size(), " " + nom);
        break;
      }
    }
    haut = majusculeAscii(ligne);
  }
  const std::size_t env = haut.find("ENVNEG(");
  if (env != std::string::npos) {
    ligne.erase(env + 3, 3);
    const std::size_t par = ligne.find(')');
    if (par != std::string::npos) ligne.insert(par, ",min");
  }
  return ligne;
}

// ---- Document reader -------------------------------------------------------------------

namespace {

// What one read remembers: the quantities in the order of the file.
struct Tlecture {
  TlecteurKw3& f;
  std::vector<Tgrandeur*> variables;   // NOM VAR order
  std::vector<Tgrandeur*> constantes;  // NOM CONST order
  std::vector<Tgrandeur*> constTexte;  // NOM TC order
  std::vector<std::string> memo;
  bool memoLu = false;
  bool pagesIgnorees = false;
  // The display of the computed constants (name, format, precision), given
  // once the sheet made them.
  struct Taffichage {
    std::string nom;
    int format = 0, precision = 0;
  };
  std::vector<Taffichage> affichages;
  // The parameters' display (a field of the document's table), given
  // once the document is read.
  TetatsAnalyse affichageParametres;
  // INCERT GLB: the uncertainties of the document-wide constants, in order;
  // INCERT FEUILLE: the expressions of some, by name.
  std::vector<double> incertGlb;
  std::vector<TincertitudeGlbLue> expressionsGlb;
};

bool a4(std::string_view l, std::string_view mot) { return MotSection(l).rfind(mot, 0) == 0; }
bool a(std::string_view l, std::string_view mot) { return l.find(mot) != std::string_view::npos; }

void verifieNombre(int n, std::size_t maxi) {
  if (n < 0 || static_cast<std::size_t>(n) > maxi) DonneesIncorrectes();
}

std::vector<Tgrandeur*> experimentales(const std::vector<Tgrandeur*>& v) {
  std::vector<Tgrandeur*> r;
  for (Tgrandeur* g : v)
    if (g->fonct.genreC == g_experimentale) r.push_back(g);
  return r;
}

Tgrandeur* creeGrandeur(Tlecture& L, std::vector<Tgrandeur*>& liste, std::string nom,
                        TgenreGrandeur genre) {
  if (nom == "Longueur d'onde") nom = "\u03BB";
  if (nom == "%") nom = "T";
  if (nom.empty()) DonneesIncorrectes();
  const TcodeGrandeur i = AjouteExperimentale(nom, genre);
  if (i == GrandeurInconnue || !IndexGrandeurValide(i)) DonneesIncorrectes();  // table full
  Tgrandeur* g = grandeurs[i];
  for (Tgrandeur* h : L.variables)
    if (h == g) DonneesIncorrectes();  // the same name twice
  for (Tgrandeur* h : L.constantes)
    if (h == g) DonneesIncorrectes();
  for (Tgrandeur* h : L.constTexte)
    if (h == g) DonneesIncorrectes();
  liste.push_back(g);
  return g;
}

int indexDe(const Tgrandeur* g) {
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[static_cast<std::size_t>(i)] == g) return i;
  return -1;
}

// Experimental variables first, in file order, then the others in file
// order (the variables occupy the first places of the table).
void ordonneVariables(const std::vector<Tgrandeur*>& variables) {
  std::vector<Tgrandeur*> ordre;
  for (Tgrandeur* g : variables)
    if (g->fonct.genreC == g_experimentale) ordre.push_back(g);
  for (Tgrandeur* g : variables)
    if (g->fonct.genreC != g_experimentale) ordre.push_back(g);
  for (int pos = 0; pos < static_cast<int>(ordre.size()); ++pos) {
    const int i = indexDe(ordre[static_cast<std::size_t>(pos)]);
    if (i >= 0 && i != pos) EchangeGrandeurs(i, pos);
  }
}

TgenreCalcul genreLu(int g) {
  if (g == 18 || g == 19 || g == 20) g = g_texte;
  if (g < 0 || g >= NbreGenresCalcul) erreurLectureFichier();
  return static_cast<TgenreCalcul>(g);
}

Tgrandeur* parametre(TgenreGrandeur genre, int k) {
  return parametres[static_cast<std::size_t>(rangParam(genre))][static_cast<std::size_t>(k)];
}

// Lines of a per-quantity section, line k for liste[k].
template <class F>
void parQuantite(Tlecture& L, int n, const std::vector<Tgrandeur*>& liste, F&& traite) {
  verifieNombre(n, liste.size());
  for (int k = 0; k < n; ++k) traite(*liste[static_cast<std::size_t>(k)]);
}

void litEntete(Tlecture& L, const std::string& ligne) {
  TlecteurKw3& f = L.f;
  const std::string l = ligne;  // ligneLue changes below
  const int n = f.NbreSection(std::numeric_limits<int>::max());
  TinterfaceValeurs* valeurs = fenetresDocument.valeurs;

  auto lignesTexte = [&f](int n) {
    std::vector<std::string> r;
    for (int k = 0; k < n; ++k) r.push_back(f.LitDonneeTexte());
    return r;
  };
  auto fenetre = [&f](TconfigFenetre* w) {
    f.LitLigne();
    if (w)
      w->LitConfig(f);
    else
      f.PasseSousSections();
  };

  // Window sections read their own sub-sections and leave the next line.
  if (a4(l, "GRAPHE")) {
    if (a(l, "CONST")) {
      GrapheConstOpen();
      fenetre(fenetresDocument.grapheParam);
    } else {
      // The window notes its settings read when a sub-section is met: an
      // empty section leaves the default slots of the quantities.
      fenetre(fenetresDocument.grapheVariab);
    }
    return;
  }
  if (a4(l, "FOURIER")) {
    FourierOpen();
    fenetre(fenetresDocument.fourier);
    return;
  }
  if (a4(l, "STATISTIQUE")) {
    StatistiqueOpen();
    fenetre(fenetresDocument.statistique);
    return;
  }
  if (a4(l, "EULER")) {
    GrapheEulerOpen();
    fenetre(fenetresDocument.euler);
    return;
  }

  bool connue = true;
  if (a(l, "NOM")) {
    if (a(l, "CONST")) {
      verifieNombre(n, MaxGrandeurs);
      for (int k = 0; k < n; ++k) creeGrandeur(L, L.constantes, f.LitDonneeTexte(), Constante);
    } else if (a(l, "VAR")) {
      verifieNombre(n, MaxGrandeurs);
      for (int k = 0; k < n; ++k) creeGrandeur(L, L.variables, f.LitDonneeTexte(), Variable);
    } else if (a(l, "PARAM") || a(l, "GLB")) {
      const TgenreGrandeur genre = a(l, "PARAM") ? ParamNormal : ParamGlb;
      verifieNombre(n, MaxParametres);
      NbreParametres[genre] = n;
      for (int k = 1; k <= n; ++k) parametre(genre, k)->nom = f.LitDonneeTexte();
    } else if (a(l, "TC")) {
      verifieNombre(n, MaxGrandeurs);
      for (int k = 0; k < n; ++k) {
        Tgrandeur* g = creeGrandeur(L, L.constTexte, f.LitDonneeTexte(), Constante);
        g->fonct.genreC = g_texte;
      }
      ConstruitListes();
    } else {
      connue = false;
    }
  } else if (a(l, "PANEL") && a(l, "CONST")) {
    // The constants the page bar shows (names that designate none are
    // dropped when the bar is drawn).
    ParamAffiches = lignesTexte(n);
  } else if (a(l, "MECA") && a(l, "VAR")) {
    parQuantite(L, n, L.variables, [&](Tgrandeur& g) {
      const std::string& t = f.LitDonneeTextePlain();
      if (t.empty() || t[0] < '0' || t[0] > '3') erreurLectureFichier();
      g.GenreMecanique = static_cast<TgenreMecanique>(t[0] - '0');
      g.nomVarPosition.clear();
      if (g.GenreMecanique != gm_position) {
        g.nomVarPosition = t.size() > 2 ? t.substr(2) : std::string();
        if (IndexNom(g.nomVarPosition) == GrandeurInconnue) g.nomVarPosition.clear();
      }
    });
  } else if (a(l, "GENRE")) {
    if (a(l, "VAR")) {
      parQuantite(L, n, L.variables, [&](Tgrandeur& g) { g.fonct.genreC = genreLu(f.LitEntier()); });
      ordonneVariables(L.variables);
      ConstruitListes();
    } else if (a(l, "CONST")) {
      parQuantite(L, n, L.constantes, [&](Tgrandeur& g) { g.fonct.genreC = genreLu(f.LitEntier()); });
      ConstruitListes();
    } else {
      connue = false;
    }
  } else if (a(l, "LARGEUR")) {
    if (a(l, "VAR")) {
      verifieNombre(n, MaxGrandeurs + 1);
      std::vector<int> largeurs(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) {
        const int w = f.LitEntier();
        if (w < 0) erreurLectureFichier();
        largeurs[static_cast<std::size_t>(k)] = w;
        LargeurColVariab[static_cast<std::size_t>(k)] = w;
        if (static_cast<std::size_t>(k) < L.variables.size() &&
            L.variables[static_cast<std::size_t>(k)]->fonct.genreC == g_texte)
          LargeurColText = w;
      }
      for (int k = std::max(n, 2); k <= MaxGrandeurs; ++k)
        LargeurColVariab[static_cast<std::size_t>(k)] = LargeurColVariab[1];
      // Each width goes to its quantity's place in the table (the text
      // variables were moved after the experimental ones).
      for (std::size_t k = 0; k < largeurs.size() && k < L.variables.size(); ++k) {
        const int i = indexDe(L.variables[k]);
        if (i >= 0 && i <= MaxGrandeurs) LargeurColVariab[static_cast<std::size_t>(i)] = largeurs[k];
      }
      if (valeurs) valeurs->setMajWidthsVariab(true);
    } else {
      connue = false;
    }
  } else if (a(l, "UNITE")) {
    if (a(l, "CONST")) {
      parQuantite(L, n, L.constantes, [&](Tgrandeur& g) { g.setNomUnite(f.LitDonneeUnite()); });
    } else if (a(l, "VAR")) {
      parQuantite(L, n, L.variables, [&](Tgrandeur& g) { g.setNomUnite(f.LitDonneeUnite()); });
    } else if (a(l, "PARAM")) {
      verifieNombre(n, MaxParametres);
      for (int k = 1; k <= n; ++k) parametre(ParamNormal, k)->setNomUnite(f.LitDonneeUnite());
    } else if (a(l, "GLB")) {
      TetatsAnalyse e;
      Champ(Tchamp::unitesGlb).litKw3(f, "UNITE GLB", e);
      for (int k = 1; k <= static_cast<int>(e.unitesGlb.size()); ++k)
        parametre(ParamGlb, k)->setNomUnite(e.unitesGlb[static_cast<std::size_t>(k - 1)]);
    } else if (a(l, "GRAPHE")) {
      parQuantite(L, n, L.variables, [&](Tgrandeur& g) {
        g.UniteGraphe = f.LitDonneeUnite();
        g.UniteGrapheImposee = !g.UniteGraphe.empty();
      });
    } else {
      connue = false;
    }
  } else if (a(l, "FORMAT") && (a(l, "CONST") || a(l, "VAR"))) {
    parQuantite(L, n, a(l, "CONST") ? L.constantes : L.variables, [&](Tgrandeur& g) {
      const int v = f.LitEntier();
      if (v < 0 || v > fHexa) erreurLectureFichier();
      g.FormatU = static_cast<TnombreFormat>(v);
    });
  } else if (a(l, "AFF") && (a(l, "CONST") || a(l, "VAR"))) {
    parQuantite(L, n, a(l, "CONST") ? L.constantes : L.variables,
                [&](Tgrandeur& g) { g.AffSignif = f.LitDonnee() != "0"; });
  } else if (a(l, "PRECISION") && (a(l, "CONST") || a(l, "VAR"))) {
    parQuantite(L, n, a(l, "CONST") ? L.constantes : L.variables, [&](Tgrandeur& g) {
      const int v = f.LitEntier();
      if (v < 1 || v > 20) erreurLectureFichier();
      g.PrecisionU = v;
    });
  } else if (a(l, "SIGNIF") && (a(l, "CONST") || a(l, "VAR") || a(l, "TC"))) {
    const auto& liste = a(l, "CONST") ? L.constantes : a(l, "VAR") ? L.variables : L.constTexte;
    parQuantite(L, n, liste, [&](Tgrandeur& g) { g.fonct.expression = f.LitDonneeTexte(); });
  } else if (a(l, "INCERT") && (a(l, "CONST") || a(l, "TYPEB") || a(l, "TUDE"))) {
    const bool typeB = !a(l, "CONST") && a(l, "TYPEB");
    const auto liste = experimentales(a(l, "CONST") ? L.constantes : L.variables);
    parQuantite(L, n, liste, [&](Tgrandeur& g) {
      std::string e = f.LitDonneeTexte();
      SuffixeToExposantChiffre(e);
      (typeB ? g.IncertCalcB : g.IncertCalcA).expression = e;
      g.CompileIncertitude();
    });
  } else if (a(l, "TYPEB") && a(l, "CSTE")) {
    parQuantite(L, n, experimentales(L.constantes), [&](Tgrandeur& g) {
      std::string e = f.LitDonneeTexte();
      SuffixeToExposantChiffre(e);
      g.IncertCalcB.expression = e;
      g.CompileIncertitude();
    });
  } else if (a(l, "GRANDEURS") && a(l, "MEMO")) {
    for (int k = 0; k < n; ++k) L.memo.push_back(ConvertitLigneMemo(f.LitDonneeTexte()));
    L.memoLu = true;
  } else if (a(l, "MODELISATION")) {
    for (int k = 0; k < n; ++k) TexteModele.Add(f.LitDonneeTexte());
  } else if (a(l, "PYTHON")) {
    std::vector<std::string> source = lignesTexte(n);
    if (valeurs) valeurs->setMemoSource(source);
  } else if (a(l, "TRIGO")) {
    AngleEnDegre = f.LitBooleen();
    f.PasseLignes(n - 1);
  } else if (a(l, "CHI2")) {
    FixeAvecChi2(f.LitBooleen());
    f.PasseLignes(n - 1);
  } else if (a(l, "ELLIPSE")) {
    FixeTraceIncertitude(f.LitBooleen());
    f.PasseLignes(n - 1);
  } else if (a(l, "uniteSI")) {
    UniteSI = f.LitBooleen();
    f.PasseLignes(n - 1);
  } else if (a(l, "TRIDATA")) {
    DataTrieDoc = f.LitBooleen();
    f.PasseLignes(n - 1);
  } else if (a(l, "MODELEGLB")) {
    GrapheConstOpen();
    std::vector<std::string> lignes = lignesTexte(n);
    if (auto* w = fenetresDocument.grapheParam) {
      w->setMajModelePermis(false);
      w->setMemoModele(lignes);
      w->setMajModelePermis(true);
    }
  } else if (a(l, "ACQUISITION")) {
    FixeModeAcquisition(acqExterne);
    if (n > 0) {
      const std::string mode = majusculeAscii(f.LitDonneeTextePlain());
      for (int i = 0; i < NbreModesAcquisition; ++i)
        if (NomModeAcquisition[static_cast<std::size_t>(i)] == mode) FixeModeAcquisition(static_cast<std::uint8_t>(i));
    }
    if (n > 1) ProgrammeAcquisition = f.LitDonneeTextePlain();
    f.PasseLignes(n - 2);
  } else if (a4(l, "LOGBOX")) {
    const bool b = f.LitBooleen();
    if (valeurs) valeurs->setLogBox(b);
    remplissageExponentiel = b;
    f.PasseLignes(n - 1);
  } else if (a4(l, "CBPAGESINDEP")) {
    const bool b = f.LitBooleen();
    if (valeurs) valeurs->setPagesIndependantesCB(b);
    f.PasseLignes(n - 1);
  } else if (a4(l, "DERIVEE")) {
    // The derivative and smoothing settings the values were computed with.
    if (n < 4) DonneesIncorrectes();
    const int degre = f.LitEntier();
    const int nombre = f.LitEntier();
    const bool extrapole = f.LitBooleen();
    const int ordre = f.LitEntier();
    if (degre >= 1 && degre <= 3) DegreDerivee = degre;
    if (nombre >= PointsMiniDerivee(DegreDerivee) && nombre <= 15 && nombre % 2 == 1) NbreDerivee = nombre;
    ExtrapoleDerivee = extrapole;
    if (ordre >= 1 && ordre <= 32) OrdreFiltrage = ordre;
    f.PasseLignes(n - 4);
  } else if (a4(l, "DATETIME")) {
    f.PasseLignes(n);
  } else if (a(l, "VALEUR PARAM GLB")) {
    verifieNombre(n, static_cast<std::size_t>(std::max(NbreParametres[ParamGlb], 0)));
    for (int k = 1; k <= n; ++k) parametre(ParamGlb, k)->valeurCourante = f.LitReel();
  } else if (a(l, "GrandeurTri")) {
    if (n > 0) nomVarTri = f.LitDonneeTexte();
    f.PasseLignes(n - 1);
  } else if (a(l, "FenetreTxt")) {
    fenetre(valeurs);
    return;
  } else if (a(l, "DOSAGE")) {
    if (n < 2) DonneesIncorrectes();
    const int becher = f.LitEntier();
    const int burette = f.LitEntier();
    if (becher < 1 || burette < 1 || becher > 1000 || burette > 1000) erreurLectureFichier();
    StoechBecherGlb = becher;
    StoechBuretteGlb = burette;
    f.PasseLignes(n - 2);
  } else if (a(l, "FFTPERIODE")) {
    Periodique = f.LitBooleen();
    f.PasseLignes(n - 1);
  } else if (const TchampDocument* c = ChampKw3(TsectionChamp::enTete, MotSection(l));
             c && c->champ == Tchamp::affichageParametres) {
    c->litKw3(f, MotSection(l), L.affichageParametres);
  } else if (a(l, "AFFICHAGE CALCULS")) {
    // Three lines a computed constant: its name, format and precision.
    verifieNombre(n, 3 * MaxGrandeurs);
    if (n % 3 != 0) DonneesIncorrectes();
    for (int k = 0; k < n; k += 3) {
      Tlecture::Taffichage x;
      x.nom = f.LitDonneeTexte();
      x.format = f.LitEntier();
      x.precision = f.LitEntier();
      if (x.format < 0 || x.format > fHexa || x.precision < 1 || x.precision > 20) erreurLectureFichier();
      L.affichages.push_back(std::move(x));
    }
  } else {
    connue = false;
  }
  if (!connue) {
    // A section of another version: passed over with its sub-sections.
    f.PasseLignes(n);
    f.LitLigne();
    f.PasseSousSections();
    return;
  }
  f.LitLigne();
}

// Text variables that no page gives a text become forward declarations.
void variablesTexteSansTexte() {
  bool change = false;
  for (int t = NbreVariabTexte - 1; t >= 0; --t) {
    const int index = indexVariabTexte[static_cast<std::size_t>(t)];
    bool texte = false;
    for (int p = 1; p <= NbrePages && !texte; ++p)
      texte = pages[static_cast<std::size_t>(p)] && pages[static_cast<std::size_t>(p)]->TexteVar(index) != nullptr;
    if (!texte) {
      grandeurs[static_cast<std::size_t>(index)]->fonct.genreC = g_forward;
      change = true;
    }
  }
  if (change) ConstruitListes();
}

bool litDocument(const std::string& nom) {
  lectureFichier = true;
  erreurLecture = messageDonneesIncorrectes;
  compilationLecture = TcompilationLecture();
  FixeModeAcquisition(0);
  modeleParPage = false;
  InstalleFenetresSansFenetre();
  if (fenetresDocument.grapheVariab) fenetresDocument.grapheVariab->setModelePagesIndependantes(false);

  TlecteurKw3 f;
  if (!f.ouvre(nom)) {
    erreurLecture = messageErreurLectureFichier;
    lectureFichier = false;
    return false;
  }
  bool resultat = false;
  try {
    if (!f.VerifEnTete()) {
      f.ferme();
      lectureFichier = false;
      AfficheErreur(messageFormatIncorrect, 0);
      return false;
    }
  } catch (const std::exception&) {
    f.ferme();
    lectureFichier = false;
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  Tlecture L{f, {}, {}, {}, {}, false, false, {}, {}, {}, {}};
  try {
    for (TparamAnimation* p : paramAnimes)
      if (p) p->init();
    f.LitLigne();
    DataTrieDoc = DataTrie;
    while (!f.ligneLue.empty() && f.ligneLue.rfind(marqueSection, 0) == 0) {
      const std::string l = f.ligneLue;
      if (a4(l, "PAGE")) {
        f.NbreSection(std::numeric_limits<int>::max());
        f.LitDonneeTexte();  // the comment
        if (NbrePages >= MaxPages) {
          // A 33rd page group is ignored with everything after it.
          L.pagesIgnorees = true;
          break;
        }
        LitPageKw3(f, &L.incertGlb, &L.expressionsGlb);
      } else {
        litEntete(L, l);
      }
    }
    // A line that is no section line (a count that did not match its lines)
    // or an empty line before the end: the file is not a document.
    if (!L.pagesIgnorees && (!f.ligneLue.empty() || !f.finFichier)) DonneesIncorrectes();
    // The last line has no line end: the file was cut short.
    if (!L.pagesIgnorees && !f.finLigneFinale()) erreurLectureFichier();
    if (pageCourante <= 0 || NbrePages <= 0) DonneesIncorrectes();
    pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(false);
    pages[static_cast<std::size_t>(pageCourante)]->AffecteVariableP(false);
    resultat = true;
  } catch (const ELectureKw3& e) {
    erreurLecture = e.message();
  } catch (const std::exception&) {
    erreurLecture = messageErreurLectureFichier;
  }
  f.ferme();
  if (resultat) {
    // The pages left out are said: a later save would lose them.
    if (L.pagesIgnorees && hooks().afficheMessage) hooks().afficheMessage(messagePagesIgnorees);
    variablesTexteSansTexte();
    // The calculation sheet is compiled and every page computed.
    std::vector<std::string> lignes = L.memo;
    TresultatFeuille r = CompileFeuille(lignes);
    compilationLecture.faite = true;
    compilationLecture.succes = r.succes;
    compilationLecture.message = r.message;
    std::vector<TincertitudeGlbLue> incertGlb;
    for (std::size_t k = 0; k < L.incertGlb.size() && k < static_cast<std::size_t>(std::max(NbreConstGlb, 0)); ++k)
      if (const Tgrandeur* g = GrandeurDuDocument(indexConstGlb[k])) {
        TincertitudeGlbLue u{g->nom, L.incertGlb[k], {}, {}};
        for (const TincertitudeGlbLue& e : L.expressionsGlb)
          if (e.nom == g->nom) {
            u.expressionA = e.expressionA;
            u.expressionB = e.expressionB;
          }
        incertGlb.push_back(std::move(u));
      }
    RendIncertitudesGlb(incertGlb);
    for (const Tlecture::Taffichage& x : L.affichages)
      if (Tgrandeur* g = GrandeurDuDocument(IndexNom(x.nom))) {
        g->FormatU = static_cast<TnombreFormat>(x.format);
        g->PrecisionU = x.precision;
      }
    DonneAffichageParametres(L.affichageParametres);
    if (fenetresDocument.valeurs) fenetresDocument.valeurs->setMemo(r.lignesModifiees ? lignes : L.memo);
    if (pageCourante > 0 && pages[static_cast<std::size_t>(pageCourante)]) {
      pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(false);
      pages[static_cast<std::size_t>(pageCourante)]->AffecteVariableP(false);
    }
  } else if (fenetresDocument.valeurs && L.memoLu) {
    fenetresDocument.valeurs->setMemo(L.memo);
  }
  lectureFichier = false;
  return resultat;
}

}  // namespace

bool LitDocument() { return litDocument(nomFichierDocument); }
bool LitDocumentKw3(const std::string& nom) { return litDocument(nom); }

// ---- Page group ---------------------------------------------------------------------------

namespace {

double& cellule(TVecteur& v, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) erreurLectureFichier();
  return v[static_cast<std::size_t>(i)];
}

// Value rows: field j of row i into colonne(j), row i.
template <class C>
void litLignes(TlecteurKw3& f, int n, int nbreChamps, C&& colonne) {
  std::vector<std::string_view> champs;
  champs.reserve(static_cast<std::size_t>(nbreChamps) + 1);
  for (int i = 0; i < n; ++i) {
    const std::string& l = f.LitDonnee();
    if (!l.empty() && (l.front() == '&' || l.rfind(marqueSection, 0) == 0)) DonneesIncorrectes();
    TlecteurKw3::Decoupe(l, champs);
    if (static_cast<int>(champs.size()) < nbreChamps) DonneesIncorrectes();
    for (int j = 0; j < nbreChamps; ++j)
      cellule(colonne(j), i) = TlecteurKw3::ChampReel(champs[static_cast<std::size_t>(j)]);
  }
}

// Reals of a per-quantity page section: n at most the list's count; index
// 127 passes its line over.
void litReelsListe(TlecteurKw3& f, int n, const TlisteIndex& liste, int nbre, TableauGrandeur& t) {
  verifieNombre(n, static_cast<std::size_t>(std::max(nbre, 0)));
  for (int k = 0; k < n; ++k) {
    const TcodeGrandeur i = liste[static_cast<std::size_t>(k)];
    const double x = f.LitReel();
    if (i != GrandeurInconnue) t[i] = x;
  }
}

void litReelsParam(TlecteurKw3& f, int n, TableauParam& t) {
  verifieNombre(n, MaxParametres);
  for (int k = 1; k <= n; ++k) t[static_cast<std::size_t>(k)] = f.LitReel();
}

// The video window's scale and axes of a page: the length, its text, the
// five points (x y), the sign of Y and the axes item; lines beyond them are
// passed over.
void litReperesVideo(TlecteurKw3& f, int n, TreperesVideo& r) {
  if (n < 9) {
    f.PasseLignes(n);
    return;
  }
  TreperesVideo lu;
  lu.longueur = f.LitReel();
  lu.texte = f.LitDonneeTextePlain();
  std::vector<std::string_view> champs;
  for (auto& point : lu.points) {
    TlecteurKw3::Decoupe(f.LitDonnee(), champs);
    if (champs.size() != 2) erreurLectureFichier();
    point = {TlecteurKw3::ChampReel(champs[0]), TlecteurKw3::ChampReel(champs[1])};
  }
  lu.signeY = f.LitEntier();
  lu.itemAxes = f.LitEntier();
  if (!lu.valides()) erreurLectureFichier();
  lu.defini = true;
  r = lu;
  f.PasseLignes(n - 9);
}

void rogneLignesVides(Tpage& p) {
  while (p.nmes() > 0) {
    const int i = p.nmes() - 1;
    bool vide = true;
    for (int j = 0; j < NbreVariabExp && vide; ++j) {
      const TVecteur& v = p.ValeurVar[indexVariabExp[static_cast<std::size_t>(j)]];
      vide = static_cast<std::size_t>(i) >= v.size() || std::isnan(v[static_cast<std::size_t>(i)]);
    }
    if (!vide) break;
    p.setNmes(i);
  }
}

}  // namespace

void LitPageKw3(TlecteurKw3& f, std::vector<double>* incertGlb, std::vector<TincertitudeGlbLue>* expressionsGlb) {
  // A new page even when the last one has no point: an empty page is kept.
  if (!NouvellePage()) DonneesIncorrectes();
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  const int numero = pageCourante;
  p.CommentaireP = f.ligneLue;
  f.LitLigne();
  while (!f.ligneLue.empty() && f.ligneLue.front() == '&') {
    const std::string l = f.ligneLue;
    const int n = f.NbreSection(std::numeric_limits<int>::max());
    if (a(l, "VALEUR") && a(l, "VAR")) {
      verifieNombre(n, MaxPoints);
      p.setNmes(n);
      if (p.nmes() != n) erreurLectureFichier();  // no memory for the rows
      litLignes(f, n, NbreVariabExp,
                [&p](int j) -> TVecteur& { return p.ValeurVar[indexVariabExp[static_cast<std::size_t>(j)]]; });
      rogneLignesVides(p);
    } else if (a(l, "VALEUR") && a(l, "PYCONST")) {
      litReelsListe(f, n, indexConstPython, NbreConstPython, p.ValeurConst);
    } else if (a(l, "VALEUR") && a(l, "CONST")) {
      litReelsListe(f, n, indexConstExp, NbreConstExp, p.ValeurConst);
    } else if (a(l, "VALEUR") && a(l, "PARAM")) {
      litReelsParam(f, n, p.ValeurParam[ParamNormal]);
    } else if (a(l, "VALEUR") && a(l, "STAT")) {
      verifieNombre(n, TcalculStatistique::NbreMaxValeurs);
      p.Stat.setNbre(n);
      p.Stat.StatOK = true;
      p.Stat.Donnees.assign(static_cast<std::size_t>(n) + 1, 0.0);
      for (int k = 0; k < n; ++k) p.Stat.Donnees[static_cast<std::size_t>(k)] = f.LitReel();
    } else if (a(l, "VALEUR") && a(l, "PYTHON")) {
      verifieNombre(n, static_cast<std::size_t>(p.nmes()));
      litLignes(f, n, NbreVariabPython,
                [&p](int j) -> TVecteur& { return p.ValeurVar[indexVariabPython[static_cast<std::size_t>(j)]]; });
    } else if (a(l, "VALEUR")) {
      f.PasseLignes(n);
    } else if (a(l, "DEBUT") || a(l, "FIN")) {
      verifieNombre(n, MaxModeles);
      TableauBornes& t = a(l, "DEBUT") ? p.Debut : p.Fin;
      for (int k = 1; k <= n; ++k) {
        const int v = f.LitEntier();
        if (v < -1 || v > MaxPoints) erreurLectureFichier();
        t[static_cast<std::size_t>(k)] = v;
      }
    } else if (a(l, "OPTIONS")) {
      if (n < 2) DonneesIncorrectes();
      p.Active = f.LitBooleen();
      p.Experimentale = f.LitBooleen();
      f.PasseLignes(n - 2);
    } else if (a(l, "INCERT") && a(l, "VAR")) {
      verifieNombre(n, static_cast<std::size_t>(p.nmes()));
      litLignes(f, n, NbreVariabExp, [&p](int j) -> TVecteur& {
        return p.incertitudeEcrite(indexVariabExp[static_cast<std::size_t>(j)]);
      });
      // Columns that read only NaN hold no uncertainty.
      for (int j = 0; j < NbreVariabExp; ++j) p.libereIncertSansValeur(indexVariabExp[static_cast<std::size_t>(j)]);
    } else if (a(l, "INCERT") && a(l, "CONST")) {
      litReelsListe(f, n, indexConstExp, NbreConstExp, p.IncertConst);
    } else if (a(l, "INCERT") && a(l, "GLB")) {
      // Read before the sheet makes the document-wide constants: kept, in
      // their order, until it is compiled.
      verifieNombre(n, MaxGrandeurs);
      if (incertGlb) incertGlb->clear();
      for (int k = 0; k < n; ++k) {
        const double x = f.LitReel();
        if (incertGlb) incertGlb->push_back(x);
      }
    } else if (a(l, "INCERT FEUILLE")) {
      verifieNombre(n, 3 * static_cast<std::size_t>(MaxGrandeurs));
      if (n % 3 != 0) DonneesIncorrectes();
      if (expressionsGlb) expressionsGlb->clear();
      for (int k = 0; k < n; k += 3) {
        TincertitudeGlbLue e;
        e.nom = f.LitDonneeTexte();
        e.expressionA = f.LitDonneeTexte();
        e.expressionB = f.LitDonneeTexte();
        if (expressionsGlb) expressionsGlb->push_back(std::move(e));
      }
    } else if (a(l, "INCERT") && a(l, "PARAM")) {
      litReelsParam(f, n, p.incertParam);
    } else if (a(l, "INCERT")) {
      f.PasseLignes(n);
    } else if (a(l, "STDEV") && a(l, "PARAM")) {
      LitChampPageKw3(Champ(Tchamp::incertitudes95), f, "STDEV PARAM", p);
    } else if (a(l, "ORIGINE TEMPS")) {
      if (n > 0) {
        const double t = f.LitReel();
        p.origineTemps = std::isfinite(t) ? t : 0.0;
      }
      f.PasseLignes(n - 1);
    } else if (a(l, "TEXTE") && a(l, "VAR")) {
      // The texts of each text variable in turn, nmes lines each.
      const int N = p.nmes();
      verifieNombre(n, static_cast<std::size_t>(N) * static_cast<std::size_t>(std::max(NbreVariabTexte, 1)));
      int reste = n;
      for (int t = 0; t < NbreVariabTexte && reste > 0; ++t) {
        const int index = indexVariabTexte[static_cast<std::size_t>(t)];
        for (int i = 0; i < N && reste > 0; ++i, --reste) p.setTexteVar(index, i, f.LitDonneeTexte());
      }
      f.PasseLignes(reste);
    } else if (a(l, "TEXTE") && a(l, "CONST")) {
      verifieNombre(n, static_cast<std::size_t>(NbreConstTexte));
      for (int k = 0; k < n; ++k) {
        const TcodeGrandeur i = indexConstTexte[static_cast<std::size_t>(k)];
        std::string t = f.LitDonneeTexte();
        if (i == GrandeurInconnue) continue;
        p.TexteConst[i] = std::move(t);
        p.ValeurConst[i] = 0;
      }
    } else if (a(l, "EQUIVALENCE")) {
      verifieNombre(n, 100000);
      std::vector<std::string_view> champs;
      // The graph's own sub-sections, read before the pages, already hold
      // these constructions with their kind and world: a line completes the
      // next one of the same slope and point, in order, and adds only a
      // construction the graph does not have.
      std::size_t suivante = 0;
      for (int k = 0; k < n; ++k) {
        const std::string& ligne = f.LitDonnee();
        TlecteurKw3::Decoupe(ligne, champs);
        if (champs.size() < 11) DonneesIncorrectes();
        Tequivalence e;
        double* reels[] = {&e.pente, &e.ve, &e.phe, &e.x1, &e.y1, &e.x2, &e.y2};
        for (int j = 0; j < 7; ++j) *reels[j] = TlecteurKw3::ChampReel(champs[static_cast<std::size_t>(j)]);
        int* entiers[] = {&e.x1i, &e.y1i, &e.x2i, &e.y2i};
        for (int j = 0; j < 4; ++j) {
          if (!TexteEntier(champs[static_cast<std::size_t>(7 + j)], *entiers[j])) erreurLectureFichier();
        }
        if (!fenetresDocument.grapheVariab) continue;
        auto& liste = fenetresDocument.grapheVariab->Graphe(1).Equivalences[static_cast<std::size_t>(numero)];
        auto meme = [&e](const Tequivalence& d) {
          auto egal = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
          return egal(d.pente, e.pente) && egal(d.ve, e.ve) && egal(d.phe, e.phe);
        };
        const auto trouvee = std::find_if(liste.begin() + static_cast<std::ptrdiff_t>(std::min(suivante, liste.size())),
                                          liste.end(), meme);
        if (trouvee != liste.end()) {
          trouvee->x1 = e.x1;
          trouvee->y1 = e.y1;
          trouvee->x2 = e.x2;
          trouvee->y2 = e.y2;
          trouvee->x1i = e.x1i;
          trouvee->y1i = e.y1i;
          trouvee->x2i = e.x2i;
          trouvee->y2i = e.y2i;
          suivante = static_cast<std::size_t>(trouvee - liste.begin()) + 1;
        } else if (e.pente != 0) {  // NaN counts as not 0
          liste.push_back(e);
        }
      }
    } else if (a(l, "INDICATEUR")) {
      if (n < 1) DonneesIncorrectes();
      const int i = f.LitEntier();
      p.indicateurP = nullptr;
      if (i >= 0 && fenetresDocument.IndicateurNumero) p.indicateurP = fenetresDocument.IndicateurNumero(i);
      f.PasseLignes(n - 1);
    } else if (a(l, "MODELEPAGE")) {
      for (int k = 0; k < n; ++k) p.TexteModeleP.push_back(f.LitDonneeTexte());
      if (fenetresDocument.grapheVariab) fenetresDocument.grapheVariab->setModelePagesIndependantes(true);
      modeleParPage = true;
    } else if (a(l, "BORNES FFT") && n == 2) {
      const int debut = f.LitEntier();
      const int fin = f.LitEntier();
      if (debut < 0 || debut > MaxPoints || fin < -1 || fin > MaxPoints) erreurLectureFichier();
      p.debutFFT = debut;
      p.finFFT = fin;
    } else if (a(l, "BITMAP")) {
      if (n > 0) p.setNomFichierBitMap(f.LitDonneeTextePlain());
      f.PasseLignes(n - 1);
    } else if (a(l, "ECHELLE VIDEO")) {
      litReperesVideo(f, n, p.reperesVideo);
    } else if (a(l, "REPERE")) {
      LitChampPageKw3(Champ(Tchamp::reperesPages), f, "REPERE", p);
    } else if (a(l, "OPTSTAT")) {
      if (n < 5) DonneesIncorrectes();
      const int classe = f.LitEntier();
      if (classe < csAuto || classe > csSigma) erreurLectureFichier();
      p.Stat.ClasseStat = static_cast<TClasseStat>(classe);
      p.Stat.EcartDist = f.LitReel();
      p.Stat.DebutDist = f.LitReel();
      p.Stat.Cible = f.LitReel();
      const int nc = f.LitEntier();
      if (p.Stat.ClasseStat == csNombreImpose) {
        if (nc < 0) erreurLectureFichier();
        p.Stat.setNbreClasse(nc);
      }
      f.PasseLignes(n - 5);
    } else {
      f.PasseLignes(n);
    }
    f.LitLigne();
  }
  BornesSimulationLues(p);
}

void BornesSimulationLues(Tpage& p) {
  if (ModeAcquisition != acqSimulation) return;
  p.BornesSimulationDeValeurs();
}
