#include "docfiles/litkvd.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

namespace {

constexpr std::size_t longueurMaxLigne = 255;
constexpr char32_t DEL = 0x7F;
constexpr char32_t livre = U'\u00A3';   // £
constexpr char32_t trema = U'\u0178';   // Ÿ (DOS byte 159)
constexpr int maxRenommes = 4;

// The DOS letters and signs (bytes 128 and above).
char32_t carDos(unsigned char b) {
  switch (b) {
    case 129: return U'ü';
    case 130: return U'é';
    case 131: return U'â';
    case 132: return U'ä';
    case 133: return U'à';
    case 135: return U'ç';
    case 136: return U'ê';
    case 137: return U'ë';
    case 138: return U'è';
    case 139: return U'ï';
    case 140: return U'î';
    case 147: return U'ô';
    case 148: return U'ö';
    case 150: return U'û';
    case 151: return U'ù';
    case 156: return livre;
    case 159: return trema;
    case 224: return U'α';
    case 225: return U'β';
    case 226: return U'Γ';
    case 227: return U'π';
    case 228: return U'Σ';
    case 229: return U'σ';
    case 230: return U'µ';
    case 231: return U'τ';
    case 232: return U'Φ';
    case 233: return U'θ';
    case 234: return U'Ω';
    case 235: return U'δ';
    case 236: return U'i';
    case 237: return U'o';
    case 238: return U'ε';
    case 241: return U'±';
    case 248: return U'°';
    case 251: return livre;
    default: return U' ';
  }
}

std::u32string dosVersCars(std::string_view octets) {
  std::u32string r;
  r.reserve(octets.size());
  for (char o : octets) {
    const auto b = static_cast<unsigned char>(o);
    r += b < 128 ? static_cast<char32_t>(b) : carDos(b);
  }
  return r;
}

std::string texte(std::u32string_view s) { return utf8::encode(s); }

bool contientMot(std::u32string_view s, std::u32string_view mot) {
  return s.find(mot) != std::u32string_view::npos;
}

// A refused file: the reader ends with the message already in erreurLecture.
struct ELectureDos : std::exception {};

class TlecteurDos {
public:
  explicit TlecteurDos(const std::string& nom) { ouvert_ = fichier_.ouvreLecture(nom); }
  ~TlecteurDos() { fichier_.abandonne(); }
  bool ouvert() const { return ouvert_; }

  std::u32string ligne;  // current line
  bool fin = false;      // the last line of the file has been read

  void litLigne() {
    std::string octets;
    if (fin || !fichier_.litOctets(octets, longueurMaxLigne)) {
      ligne.clear();
      fin = true;
      return;
    }
    ligne = dosVersCars(octets);
    if (fichier_.erreur() || fichier_.eof()) fin = true;
  }

  bool lire();

private:
  TfichierTexte fichier_;
  bool ouvert_ = false;

  struct Renomme {
    std::u32string ancien, nouveau;
  };
  std::vector<Renomme> renommes_;
  int nbreVariables_ = 0;
  int nbreConstantes_ = 0;
  int premiereConstante_ = 0;
  // Model settings.
  bool deuxCourbes_ = false;
  TgenreCalcul genreModele_ = g_fonction;
  std::u32string nomY_, nomY2_, nomX_;

  std::u32string litNom(std::u32string& l, bool quantite);
  std::vector<double> nombres(std::u32string_view l, int maxi) const;
  void creeQuantites(TgenreGrandeur genre);
  void section();
  void formule(int i, std::u32string f);
  void config(std::u32string l);
  void cfg(int n);
  void modele(int n);
  void litPage();
  void sousSectionPage();
  void memo(const std::string& l) {
    auto m = fenetresDocument.valeurs->Memo();
    m.push_back(l);
    fenetresDocument.valeurs->setMemo(m);
  }
  Tgrandeur* quantite(int i) const {
    if (i < 0 || i >= NbreGrandeurs || i >= MaxGrandeurs) return nullptr;
    return grandeurs[i];
  }
};

// The next name of l (removed from it with the character after it).
std::u32string TlecteurDos::litNom(std::u32string& l, bool quantiteNom) {
  std::size_t i = 0;
  while (i < l.size() && !isLettre(l[i])) ++i;
  if (i >= l.size()) {
    l.clear();
    return {};
  }
  const std::size_t d = i++;
  while (i < l.size() && isCarNom(l[i])) ++i;
  std::u32string nom = l.substr(d, i - d);
  l.erase(0, std::min(l.size(), i + 1));
  if (quantiteNom && nom.find(U'\'') != std::u32string::npos) {
    AfficheErreur(messageApostropheInterdite);
    std::u32string nouveau = nom;
    for (auto& c : nouveau)
      if (c == U'\'') c = U'p';
    if (static_cast<int>(renommes_.size()) < maxRenommes) renommes_.push_back({nom, nouveau});
    nom = nouveau;
  }
  return nom;
}

bool separateurDos(char32_t c) { return c == U'\t' || c == U' ' || c == U',' || c == U';'; }

std::vector<double> TlecteurDos::nombres(std::u32string_view l, int maxi) const {
  std::vector<double> r;
  std::size_t i = 0;
  while (i < l.size() && static_cast<int>(r.size()) < maxi) {
    while (i < l.size() && separateurDos(l[i])) ++i;
    if (i >= l.size()) break;
    const std::size_t d = i;
    while (i < l.size() && !separateurDos(l[i])) ++i;
    r.push_back(StrToReel(texte(l.substr(d, i - d))));
  }
  return r;
}

void TlecteurDos::creeQuantites(TgenreGrandeur genre) {
  std::u32string l = ligne;
  for (;;) {
    const std::u32string nom = litNom(l, true);
    if (nom.empty()) break;
    const int avant = NbreGrandeurs;
    const TcodeGrandeur q = AjouteExperimentale(texte(nom), genre);
    if (q == GrandeurInconnue || q >= MaxGrandeurs) throw ELectureDos();  // table full
    if (NbreGrandeurs == avant) continue;  // a name given twice
    if (genre == Variable)
      ++nbreVariables_;
    else
      ++nbreConstantes_;
  }
}

// A formula of the VARIABLE EXPR section for quantity i.
void TlecteurDos::formule(int i, std::u32string f) {
  Tgrandeur* g = quantite(i);
  if (!g) return;
  const char32_t marque = f.empty() ? U' ' : f[0];
  if (!f.empty()) f.erase(0, 1);
  for (const auto& r : renommes_) {
    std::size_t p = 0;
    while ((p = f.find(r.ancien, p)) != std::u32string::npos) {
      f.replace(p, r.ancien.size(), r.nouveau);
      p += r.nouveau.size();
    }
  }
  // Prefixes after a number (a digit that ends a name is not a number).
  std::u32string s;
  bool dansNom = false;
  for (std::size_t k = 0; k < f.size(); ++k) {
    const char32_t c = f[k];
    if (k > 0 && !dansNom && f[k - 1] >= U'0' && f[k - 1] <= U'9') {
      const char32_t* rempl = nullptr;
      switch (c) {
        case U'G': rempl = U"E+9"; break;
        case U'M': rempl = U"E+6"; break;
        case U'k': rempl = U"E+3"; break;
        case U'm': rempl = U"E-3"; break;
        case U'n': rempl = U"E-9"; break;
        case U'p': rempl = U"E-12"; break;
        case U'µ': rempl = U"E-6"; break;
        default: break;
      }
      if (rempl) {
        s += rempl;
        continue;
      }
    }
    if (isLettre(c))
      dansNom = true;
    else if (!isCarNom(c))
      dansNom = false;
    s += c;
  }
  f = s;
  const std::u32string nom = utf8::decode(g->nom);
  switch (marque) {
    case U'@':
      g->fonct.genreC = g_fonction;
      break;
    case U'?': {
      const auto egal = f.find(U'=');
      if (egal != std::u32string::npos) f = f.substr(0, egal) + U"-(" + f.substr(egal + 1) + U")";
      f = U"SOLVE(" + f + U")";
      g->fonct.genreC = g_forward;
      break;
    }
    case livre: {
      if (!f.empty()) f.erase(0, 1);
      f = U"DIFF" + f;
      const auto p = f.find(U')');
      if (p != std::u32string::npos) f.replace(p, std::min<std::size_t>(4, f.size() - p), U",");
      g->fonct.genreC = g_derivee;
      break;
    }
    case trema: {
      const auto p = f.find(U' ');
      if (p != std::u32string::npos) f[p] = U',';
      f = U"INTG(" + f + U")";
      g->fonct.genreC = g_integrale;
      break;
    }
    default:
      return;  // stays experimental
  }
  memo(texte(nom) + "=" + texte(f));
}

TgenreCalcul genreDuCaractere(char32_t c) {
  if (c == U'1') return g_diff1;
  if (c == U'2') return g_diff2;
  return g_fonction;
}

void TlecteurDos::config(std::u32string l) {
  genreModele_ = genreDuCaractere(l.size() > 2 ? l[2] : U' ');
  nomY2_ = litNom(l, false);
  nomY_ = litNom(l, false);
  nomX_ = litNom(l, false);
  for (int k = 0; k < 4; ++k) litNom(l, false);
  AngleEnDegre = litNom(l, false) == U"VRAI";
}

void TlecteurDos::cfg(int n) {
  for (int k = 1; k <= n; ++k) {
    switch (k) {
      case 1: nomY2_ = ligne; break;
      case 2: nomY_ = ligne; break;
      case 3: nomX_ = ligne; break;
      case 9: genreModele_ = genreDuCaractere(ligne.empty() ? U' ' : ligne[0]); break;
      case 13: deuxCourbes_ = ligne == U"TRUE"; break;
      case 14: AngleEnDegre = ligne != U"RAD"; break;
      default: break;
    }
    litLigne();
  }
}

void TlecteurDos::modele(int n) {
  for (int k = 1; k <= n; ++k) {
    if (!ligne.empty()) {
      std::u32string y = (deuxCourbes_ && k == 2) ? nomY2_ : nomY_;
      if (genreModele_ == g_diff1 || genreModele_ == g_diff2) y += U'\'';
      if (genreModele_ == g_diff2) y += U'\'';
      TexteModele.Add(texte(y + U"(" + nomX_ + U")=" + ligne));
    }
    litLigne();
  }
}

// One header section; the section line is current.
void TlecteurDos::section() {
  const std::u32string s = ligne;
  int n = 0;
  for (std::size_t k = 1; k < s.size() && s[k] >= U'0' && s[k] <= U'9'; ++k) {
    n = n * 10 + static_cast<int>(s[k] - U'0');
    if (n > 1000000) throw ELectureDos();
  }
  litLigne();
  auto pourQuantites = [&](int base, auto&& action) {
    for (int k = 0; k < n; ++k) {
      if (Tgrandeur* g = quantite(base + k)) action(*g, base + k);
      litLigne();
    }
  };
  if (contientMot(s, U"VARIABLE") && contientMot(s, U"INCERT")) {
    pourQuantites(0, [&](Tgrandeur& g, int) {
      if (ligne.empty()) return;
      g.IncertCalcA.expression = texte(ligne);
      g.CompileIncertitude();
    });
  } else if (contientMot(s, U"VARIABLE") && contientMot(s, U"UNITE")) {
    pourQuantites(0, [&](Tgrandeur& g, int) { g.setNomUnite(texte(ligne)); });
  } else if (contientMot(s, U"VARIABLE") && contientMot(s, U"EXPR")) {
    pourQuantites(0, [&](Tgrandeur&, int i) { formule(i, ligne); });
  } else if (contientMot(s, U"ACQUISITION")) {
    for (int k = 0; k < n; ++k) {
      if (k == 0) {
        FixeModeAcquisition(0);
        for (int m = 1; m <= acqSimulation; ++m)
          if (texte(ligne) == NomModeAcquisition[static_cast<std::size_t>(m)]) FixeModeAcquisition(acqFichier);
        ProgrammeAcquisition = "Acquisition DOS";
      }
      litLigne();
    }
  } else if (contientMot(s, U"MODELE")) {
    modele(n);
  } else if (contientMot(s, U"CONFIG")) {
    config(ligne);
    for (int k = 0; k < std::max(n, 1); ++k) litLigne();
  } else if (contientMot(s, U"CFG")) {
    cfg(n);
  } else if (contientMot(s, U"CONST") && contientMot(s, U"UNITE")) {
    pourQuantites(premiereConstante_, [&](Tgrandeur& g, int) { g.setNomUnite(texte(ligne)); });
  } else if (contientMot(s, U"CONST") && contientMot(s, U"SIGNIF")) {
    pourQuantites(premiereConstante_, [&](Tgrandeur& g, int) {
      if (!ligne.empty()) memo("'" + g.nom + ":" + texte(ligne));
      g.fonct.expression = texte(ligne);
    });
  } else if (contientMot(s, U"CONST") && contientMot(s, U"NOM")) {
    for (int k = 0; k < n; ++k) {
      creeQuantites(Constante);
      litLigne();
    }
  } else {
    for (int k = 0; k < n; ++k) litLigne();
  }
}

void TlecteurDos::sousSectionPage() {
  const std::u32string s = ligne;
  int n = 0;
  for (std::size_t k = 1; k < s.size() && s[k] >= U'0' && s[k] <= U'9'; ++k) {
    n = n * 10 + static_cast<int>(s[k] - U'0');
    if (n > 1000000) throw ELectureDos();
  }
  Tpage* p = pages[pageCourante];
  auto entiers = [&](TableauBornes& b, bool fin) {
    litLigne();
    const auto v = nombres(ligne, MaxModeles);
    const int dernier = p->nmes() - 1;
    for (std::size_t m = 0; m < v.size(); ++m) {
      int x = arrondiEntier(v[m], 1) - 1;
      // A row outside the page is brought back into it.
      if (fin) {
        if (x < -1 || x > dernier) x = dernier;
      } else if (x < 0 || x > dernier) {
        x = 0;
      }
      b[m + 1] = x;
    }
    litLigne();
  };
  if (contientMot(s, U"CONST")) {
    litLigne();
    const auto v = nombres(ligne, std::min(nbreConstantes_, MaxGrandeurs));
    for (std::size_t k = 0; k < v.size(); ++k) {
      const int q = premiereConstante_ + static_cast<int>(k);
      if (quantite(q)) p->ValeurConst[q] = v[k];
    }
    litLigne();
  } else if (contientMot(s, U"DEBUT")) {
    entiers(p->Debut, false);
  } else if (contientMot(s, U"FIN")) {
    entiers(p->Fin, true);
  } else if (contientMot(s, U"PARAM") && contientMot(s, U"VAL")) {
    litLigne();
    const auto v = nombres(ligne, MaxParametres);
    for (std::size_t k = 0; k < v.size(); ++k) p->ValeurParam[ParamNormal][k + 1] = v[k];
    litLigne();
  } else {
    for (int k = 0; k <= n; ++k) litLigne();
  }
}

void TlecteurDos::litPage() {
  Tpage* p = pages[pageCourante];
  std::u32string commentaire = ligne;
  if (!commentaire.empty() && commentaire[0] == DEL) commentaire.erase(0, 1);
  p->CommentaireP = texte(commentaire);
  p->setNmes(0);
  const int nVar = std::min(nbreVariables_, MaxGrandeurs);
  litLigne();
  while (!ligne.empty() && ligne[0] != livre && ligne[0] != DEL) {
    const auto v = nombres(ligne, nVar);
    // The row of the file's very last line is read too.
    const bool derniere = fin;
    if (!derniere) litLigne();
    if (v.empty()) break;
    const int i = p->nmes();
    if (i >= MaxPoints) throw ELectureDos();
    p->setNmes(i + 1);
    if (p->nmes() != i + 1) throw ELectureDos();  // out of memory
    for (int j = 0; j < nVar; ++j) {
      TVecteur& col = p->ValeurVar[j];
      if (col.size() <= static_cast<std::size_t>(i)) throw ELectureDos();
      col[static_cast<std::size_t>(i)] =
          static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)]
                                                 : std::numeric_limits<double>::quiet_NaN();
    }
    if (derniere) {
      ligne.clear();
      break;
    }
  }
  p->finFFT = p->nmes();
  p->debutFFT = 0;
  while (!ligne.empty() && ligne[0] == livre) sousSectionPage();
}

bool TlecteurDos::lire() {
  litLigne();
  if (!contientMot(ligne, U"KORVANEL") || !contientMot(ligne, U"2.0")) {
    erreurLecture = messageFormatIncorrect;
    return false;
  }
  FixeModeAcquisition(acqFichier);
  litLigne();
  memo("'" + texte(ligne));
  litLigne();
  creeQuantites(Variable);
  premiereConstante_ = nbreVariables_;
  litLigne();
  if (nbreVariables_ == 0) return false;
  for (int i = 0; i < nbreVariables_; ++i) {
    Tgrandeur* g = quantite(i);
    if (g && !ligne.empty()) memo("'" + g->nom + ":" + texte(ligne));
    if (g) g->fonct.expression = texte(ligne);
    litLigne();
  }
  while (!ligne.empty() && ligne[0] == livre) section();
  ConstruitListes();
  while (!fin || !ligne.empty()) {
    if (!AjoutePage()) break;
    litPage();
  }
  return NbrePages > 0;
}

}  // namespace

std::string DosVersUtf8(std::string_view octets) { return texte(dosVersCars(octets)); }

bool LitDocumentDOS(const std::string& nom) {
  erreurLecture = messageImpossibleAjouter;
  TlecteurDos lecteur(nom);
  if (!lecteur.ouvert()) return false;
  if (!fenetresDocument.valeurs || !fenetresDocument.grapheVariab) InstalleFenetresSansFenetre();
  bool ok = false;
  try {
    ok = lecteur.lire();
  } catch (const ELectureDos&) {
    erreurLecture = messageImpossibleAjouter;
    ok = false;
  }
  if (!ok) return false;
  ConstruitListes();
  pageCourante = 1;
  pages[1]->AffecteConstParam(false);
  pages[1]->AffecteVariableP(false);
  CompileMemoLu();  // the calculation sheet made from the formulas
  return true;
}

bool OuvreDocumentDOS(const std::string& nom) {
  const bool ok = OuvreDocumentProtege([&] { return LitDocumentDOS(nom); });
  if (ok) nomFichierDocument = nom;
  return ok;
}
