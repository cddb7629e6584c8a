#include "docfiles/fusion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <string_view>

#include "docfiles/champsdocument.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "docfiles/xmldoc.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"

namespace {

TchoixFusion dialogueSansFenetre(const std::string&, const std::vector<std::string>&) {
  return TchoixFusion{};
}

[[noreturn]] void erreurFichier() { throw ELectureKw3(messageErreurLectureFichier); }

}  // namespace

TdialogueFusion dialogueFusion = dialogueSansFenetre;

namespace {

bool estSectionFusion(std::string_view l) { return l.rfind(marqueSection, 0) == 0; }
bool estSousSection(std::string_view l) { return !l.empty() && l.front() == '&'; }
// The section is exactly that one (a word of another section, such as
// PAGE in CBPAGESINDEP, does not match).
bool section(std::string_view l, std::string_view mot) { return MotSection(l) == mot; }
// A page group: "PAGE COMMENT" (or an older "PAGE ...").
bool groupePage(std::string_view l) {
  const std::string_view m = MotSection(l);
  return m == "PAGE" || m.rfind("PAGE ", 0) == 0;
}

std::string nomColonne(std::string nom) {
  if (nom == "Longueur d'onde") return "\u03BB";
  if (nom == "%") return "T";
  return nom;
}

// The name a memo line defines: the text before its first '=', cut before
// the first '[' and the first "'", without surrounding blanks. Empty when
// the line has no '='.
std::string nomDefini(const std::string& ligne) {
  const auto egal = ligne.find('=');
  if (egal == std::string::npos) return {};
  std::string n = ligne.substr(0, egal);
  const auto crochet = n.find('[');
  if (crochet != std::string::npos) n.erase(crochet);
  const auto apostrophe = n.find('\'');
  if (apostrophe != std::string::npos) n.erase(apostrophe);
  return std::string(RogneBlancs(n));
}

bool estQuantite(const std::string& nom) {
  const TcodeGrandeur q = IndexNom(nom);
  return q < MaxGrandeurs && IndexGrandeurValide(q);
}

Tgrandeur* quantite(int q) { return IndexGrandeurValide(q) ? grandeurs[q] : nullptr; }

TinterfaceValeurs& valeurs() {
  if (!fenetresDocument.valeurs) InstalleFenetresSansFenetre();
  return *fenetresDocument.valeurs;
}

void ajouteMemo(const std::vector<std::string>& lignes) {
  if (lignes.empty()) return;
  auto memo = valeurs().Memo();
  memo.insert(memo.end(), lignes.begin(), lignes.end());
  valeurs().setMemo(memo);
}

// Deletes the first memo line that defines nom.
void supprimeDefinition(const std::string& nom) {
  auto memo = valeurs().Memo();
  for (auto it = memo.begin(); it != memo.end(); ++it)
    if (nomDefini(*it) == nom) {
      memo.erase(it);
      valeurs().setMemo(memo);
      return;
    }
}

// The quantity becomes experimental (its memo definition goes).
void rendExperimentale(int q) {
  Tgrandeur* g = grandeurs[q];
  g->fonct.genreC = g_experimentale;
  ConstruitListes();
  supprimeDefinition(g->nom);
}

bool confirmeTransformation(const std::string& nom) {
  return Confirmation("Transformer " + nom + " en grandeur experimentale ?");
}

double reel(std::string_view t) {
  double x;
  if (TexteReelKw3(t, x)) return x;
  return StrToReel(t);
}

// ---- Appending ---------------------------------------------------------------------------

class Tajout {
public:
  Tajout(TlecteurKw3& f, std::string prefixe) : f_(f), prefixe_(std::move(prefixe)) {
    variables_.fill(GrandeurInconnue);
    constantes_.fill(GrandeurInconnue);
  }
  // False when the merge was refused (the reason in refus()).
  bool lit();
  const std::string& refus() const { return refus_; }
  // The 32 pages were reached: the file's other pages were left.
  bool pagesPleines() const { return pagesPleines_; }
  // Pages of the file appended.
  int pagesAjoutees() const { return pagesAjoutees_; }

private:
  TlecteurKw3& f_;
  std::string prefixe_;
  std::string refus_;
  std::array<int, MaxGrandeurs + 1> variables_{}, constantes_{};
  // Names of the value columns, and whether the merge dialog was offered.
  std::array<std::string, MaxGrandeurs + 1> nomsVariables_;
  std::array<bool, MaxGrandeurs + 1> dialogueOffert_{};
  // Columns given experimental by the file's GENRE VAR (the value rows hold
  // only those, in list order).
  std::array<bool, MaxGrandeurs + 1> experimentale_{};
  bool genreLu_ = false;
  int nVariables_ = 0, nConstantes_ = 0;  // entries of the maps
  int colonnes_ = 0;                      // fields of a value row
  bool arret_ = false;
  bool pagesPleines_ = false;  // the 32 pages reached: the rest is not read
  int pagesAjoutees_ = 0;

  void refuse() {
    refus_ = messageErreurALecture;
    arret_ = true;
  }
  void nomConst();
  void nomVar();
  int choixColonne(const std::string& nom, int k);
  void genreVar();
  void memoGrandeurs();
  void page();
  void valeurVar(Tpage& p, int n);
  void incertVar(Tpage& p, int n);
  void lignesColonnes(int n, const std::function<void(int ligne, int q, double x)>& range);
  void passeSection();
};

void Tajout::passeSection() {
  f_.PasseLignes(f_.NbreSection(std::numeric_limits<int>::max()));
  f_.LitLigne();
  f_.PasseSousSections();
}

void Tajout::nomConst() {
  const int n = f_.NbreSection(MaxGrandeurs);
  const int nExp = NbreConstExp;
  nConstantes_ = n;
  constantes_.fill(GrandeurInconnue);
  for (int k = 0; k < n; ++k) {
    const std::string nom = f_.LitDonneeTexte();
    int q = IndexNom(nom);
    if (!IndexGrandeurValide(q)) q = AjouteExperimentale(nom, Constante);
    const Tgrandeur* g = quantite(q);
    const bool constanteExp = g && g->genreG == Constante && g->fonct.genreC == g_experimentale;
    if (k < nExp && !constanteExp) {
      refuse();
      return;
    }
    // Only a constant receives the values of the constant columns.
    constantes_[static_cast<std::size_t>(k)] = (g && g->genreG == Constante) ? q : GrandeurInconnue;
  }
  f_.LitLigne();
}

// The quantity that receives a column missing from the document.
int Tajout::choixColonne(const std::string& nom, int k) {
  const TchoixFusion choix =
      (dialogueFusion ? dialogueFusion : dialogueSansFenetre)(nom, CandidatsFusion());
  switch (choix.reponse) {
    case TreponseFusion::frCreer: {
      const int q = AjouteExperimentale(nom, Variable);
      if (!IndexGrandeurValide(q)) {
        refuse();  // table full
        return GrandeurInconnue;
      }
      // The pages already there have no value for it (never invented ones).
      for (int j = 1; j <= NbrePages; ++j) {
        TVecteur& v = pages[j]->ValeurVar[q];
        const std::size_t n = std::min(v.size(), static_cast<std::size_t>(pages[j]->nmes()));
        for (std::size_t i = 0; i < n; ++i) v[i] = std::numeric_limits<double>::quiet_NaN();
      }
      return q;
    }
    case TreponseFusion::frRemplacer: {
      int q = IndexNom(choix.nomChoisi);
      if (IndexGrandeurValide(q)) return q;
      auto admise = [](int j) {
        const Tgrandeur* g = quantite(j);
        return g && (g->fonct.genreC == g_experimentale || g->genreG == Variable);
      };
      int j = 0;
      for (int m = 0; m < k; ++m)
        if (variables_[static_cast<std::size_t>(m)] == j) {
          do ++j;
          while (j < NbreGrandeurs && !admise(j));
        }
      return (j < NbreGrandeurs && admise(j)) ? j : GrandeurInconnue;
    }
    case TreponseFusion::frIgnorer:
      return GrandeurInconnue;
    case TreponseFusion::frAnnuler:
    default:
      refuse();
      return GrandeurInconnue;
  }
}

void Tajout::nomVar() {
  const int n = f_.NbreSection(MaxGrandeurs);
  const int nExp = NbreVariabExp;
  colonnes_ = n;
  nVariables_ = n;
  variables_.fill(GrandeurInconnue);
  dialogueOffert_.fill(false);
  genreLu_ = false;
  for (int k = 0; k < n; ++k) {
    const std::string nom = nomColonne(f_.LitDonneeTexte());
    nomsVariables_[static_cast<std::size_t>(k)] = nom;
    int q = IndexNom(nom);
    if (!IndexGrandeurValide(q)) q = GrandeurInconnue;
    // A text column of the document takes the file's texts (TEXTE VAR), not
    // values: nothing to make experimental.
    if (q != GrandeurInconnue && grandeurs[q]->fonct.genreC == g_texte) {
      variables_[static_cast<std::size_t>(k)] = GrandeurInconnue;
      continue;
    }
    if (k < nExp) {
      if (q == GrandeurInconnue) {
        dialogueOffert_[static_cast<std::size_t>(k)] = true;
        q = choixColonne(nom, k);
        if (arret_) return;
      }
      if (q != GrandeurInconnue) {
        Tgrandeur* g = grandeurs[q];
        if (g->fonct.genreC != g_experimentale) {
          if (!confirmeTransformation(g->nom)) {
            refuse();
            return;
          }
          rendExperimentale(q);
        }
        if (g->genreG != Variable) {
          refuse();
          return;
        }
      }
    } else if (q != GrandeurInconnue && grandeurs[q]->genreG != Variable) {
      q = GrandeurInconnue;  // only a variable receives a value column
    }
    variables_[static_cast<std::size_t>(k)] = q;
  }
  f_.LitLigne();
}

void Tajout::genreVar() {
  const int n = f_.NbreSection(MaxGrandeurs);
  colonnes_ = 0;
  for (int k = 0; k < n; ++k) {
    const int g = f_.LitEntier();
    if (g < 0 || g >= NbreGenresCalcul) erreurFichier();
    if (g == 0) ++colonnes_;
    if (k >= nVariables_) continue;
    experimentale_[static_cast<std::size_t>(k)] = g == 0;
    genreLu_ = true;
    int q = variables_[static_cast<std::size_t>(k)];
    if (g == 0 && q == GrandeurInconnue && !dialogueOffert_[static_cast<std::size_t>(k)] &&
        !IndexGrandeurValide(IndexNom(nomsVariables_[static_cast<std::size_t>(k)]))) {
      // An experimental column that the document lacks, beyond the document's
      // own experimental columns: offered in the merge dialog as well.
      dialogueOffert_[static_cast<std::size_t>(k)] = true;
      q = choixColonne(nomsVariables_[static_cast<std::size_t>(k)], k);
      if (arret_) return;
      if (const Tgrandeur* c = quantite(q); c && c->genreG != Variable) q = GrandeurInconnue;
      variables_[static_cast<std::size_t>(k)] = q;
    }
    Tgrandeur* gr = quantite(q);
    if (!gr) continue;
    if (g != 0 && gr->fonct.genreC == g_experimentale) {
      AfficheErreur("Valeurs de " + gr->nom + " non données dans le fichier importé");
    } else if (g == 0 && gr->fonct.genreC != g_experimentale) {
      if (confirmeTransformation(gr->nom)) rendExperimentale(q);
    }
  }
  f_.LitLigne();
}

void Tajout::memoGrandeurs() {
  const int n = f_.NbreSection(std::numeric_limits<int>::max());
  std::vector<std::string> ajout;
  for (int k = 0; k < n; ++k) {
    const std::string l = f_.LitDonneeTexte();
    const std::string nom = nomDefini(l);
    if (l.find('=') == std::string::npos || !estQuantite(nom)) ajout.push_back(l);
  }
  ajouteMemo(ajout);
  f_.LitLigne();
}

// n value rows, field k of a row into the k-th experimental column of the
// file. A row with fewer fields, or a section line among the rows, is a
// file cut or damaged: refused as File > Open refuses it.
void Tajout::lignesColonnes(int n, const std::function<void(int ligne, int q, double x)>& range) {
  // Field j of a row is the file's j-th experimental column: the computed
  // columns named between them have no field.
  std::vector<int> cibles;
  for (int k = 0; k < nVariables_; ++k)
    if (!genreLu_ || experimentale_[static_cast<std::size_t>(k)]) cibles.push_back(variables_[static_cast<std::size_t>(k)]);
  std::vector<std::string_view> champs;
  for (int i = 0; i < n; ++i) {
    const std::string& l = f_.LitDonnee();
    if (estSousSection(l) || estSectionFusion(l)) erreurFichier();
    TlecteurKw3::Decoupe(l, champs);
    if (static_cast<int>(champs.size()) < colonnes_) erreurFichier();
    const int nc = std::min(colonnes_, static_cast<int>(cibles.size()));
    for (int k = 0; k < nc; ++k) {
      const int q = cibles[static_cast<std::size_t>(k)];
      const Tgrandeur* g = quantite(q);
      if (!g || g->genreG != Variable) continue;
      range(i, q, reel(champs[static_cast<std::size_t>(k)]));
    }
  }
  f_.LitLigne();
}

void Tajout::valeurVar(Tpage& p, int n) {
  p.setNmes(n);
  if (p.nmes() != n) erreurFichier();  // out of memory
  // Columns of the document that the file does not fill stay empty (NaN).
  for (int c = 0; c < NbreVariabExp; ++c) {
    TVecteur& v = p.ValeurVar[indexVariabExp[static_cast<std::size_t>(c)]];
    const std::size_t m = std::min(v.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < m; ++i) v[i] = std::numeric_limits<double>::quiet_NaN();
  }
  lignesColonnes(n, [&p](int i, int q, double x) {
    TVecteur& v = p.ValeurVar[q];
    if (v.size() > static_cast<std::size_t>(i)) v[static_cast<std::size_t>(i)] = x;
  });
}

// The per-point uncertainties of the page's rows, laid out as its values.
void Tajout::incertVar(Tpage& p, int n) {
  if (n > p.nmes()) erreurFichier();
  std::vector<int> recues;
  lignesColonnes(n, [&p, &recues](int i, int q, double x) {
    if (std::find(recues.begin(), recues.end(), q) == recues.end()) recues.push_back(q);
    TVecteur& v = p.incertitudeEcrite(q);
    if (v.size() > static_cast<std::size_t>(i)) v[static_cast<std::size_t>(i)] = x;
  });
  // Columns that read only NaN hold no uncertainty.
  for (int q : recues) p.libereIncertSansValeur(q);
}

void Tajout::page() {
  if (!AjoutePage()) {  // 32 pages: the rest is not read
    pagesPleines_ = true;
    return;
  }
  ++pagesAjoutees_;
  Tpage& p = *pages[pageCourante];
  f_.NbreSection(1);
  p.CommentaireP = prefixe_ + f_.LitDonneeTexte();
  f_.LitLigne();
  while (estSousSection(f_.ligneLue)) {
    const std::string l = f_.ligneLue;
    const std::string_view mot = MotSection(l);
    if (mot == "VALEUR VAR") {
      valeurVar(p, f_.NbreSection(MaxPoints));
      continue;
    }
    if (mot == "INCERT VAR") {
      incertVar(p, f_.NbreSection(MaxPoints));
      continue;
    }
    // Per-quantity sections hold a line per quantity; the others (texts,
    // marks, statistics, Python values...) as many lines as the file says.
    const bool parGrandeur = mot == "VALEUR CONST" || mot == "VALEUR PARAM" || mot == "TEXTE CONST";
    const int n = f_.NbreSection(parGrandeur ? MaxGrandeurs : std::numeric_limits<int>::max());
    if (mot == "VALEUR CONST") {
      for (int k = 0; k < n; ++k) {
        const double x = reel(f_.LitDonnee());
        const int q = k < nConstantes_ ? constantes_[static_cast<std::size_t>(k)] : GrandeurInconnue;
        if (quantite(q)) p.ValeurConst[q] = x;
      }
    } else if (mot == "VALEUR PARAM") {
      for (int k = 1; k <= n; ++k) {
        const double x = reel(f_.LitDonnee());
        if (k <= MaxParametres) p.ValeurParam[ParamNormal][k] = x;
      }
    } else if (mot == "TEXTE VAR") {
      std::vector<std::string> textes;
      for (int k = 0; k < n; ++k) textes.push_back(f_.LitDonneeTexte());
      // The texts of each text variable in turn, a line per row.
      const std::size_t N = static_cast<std::size_t>(p.nmes());
      for (int t = 0; t < NbreVariabTexte; ++t) {
        const int q = indexVariabTexte[static_cast<std::size_t>(t)];
        if (!quantite(q)) continue;
        for (std::size_t r = 0; r < N && static_cast<std::size_t>(t) * N + r < textes.size(); ++r)
          p.setTexteVar(q, static_cast<int>(r), textes[static_cast<std::size_t>(t) * N + r]);
      }
    } else if (mot == "TEXTE CONST") {
      for (int k = 0; k < n; ++k) {
        const std::string t = f_.LitDonneeTexte();
        const int q = k < NbreConstTexte ? indexConstTexte[static_cast<std::size_t>(k)]
                                         : GrandeurInconnue;
        if (quantite(q)) p.TexteConst[q] = t;
      }
    } else if (mot == "REPERE") {
      LitChampPageKw3(Champ(Tchamp::reperesPages), f_, mot, p);
    } else {
      f_.PasseLignes(n);  // VALEUR PYCONST and the others
    }
    f_.LitLigne();
  }
}

bool Tajout::lit() {
  while (!arret_ && !pagesPleines_ && estSectionFusion(f_.ligneLue)) {
    const std::string l = f_.ligneLue;
    if (section(l, "NOM CONST"))
      nomConst();
    else if (section(l, "NOM VAR"))
      nomVar();
    else if (section(l, "GENRE VAR"))
      genreVar();
    else if (section(l, "MEMO GRANDEURS"))
      memoGrandeurs();
    else if (groupePage(l))
      page();
    else
      passeSection();
  }
  if (arret_) return false;
  // As File > Open: a line that is no section (a count that did not match
  // its lines), or a last line without its end (the file cut short), and
  // the file is refused.
  if (!pagesPleines_ && (!f_.ligneLue.empty() || !f_.finFichier || !f_.finLigneFinale())) erreurFichier();
  return true;
}

std::string nomSansDossier(const std::string& nom) {
  return std::filesystem::path(nom).filename().string();
}

bool existe(const std::string& nom) {
  std::error_code ec;
  return std::filesystem::is_regular_file(nom, ec);
}

// Empty when the document is free and nom is a regular file; else which
// of the two is not.
std::string refusAjout(const std::string& nom) {
  if (DocumentOccupe()) return messageDocumentOccupe;
  if (!existe(nom)) return std::string(messageFichierNonTrouve) + " : " + nom;
  return {};
}

bool fichierAjoutable(const std::string& nom) {
  const std::string refus = refusAjout(nom);
  if (!refus.empty()) AfficheErreur(refus);
  return refus.empty();
}

// ---- Importing calculations ---------------------------------------------------------------

class Timport {
public:
  explicit Timport(TlecteurKw3& f) : f_(f) { constantes_.fill(GrandeurInconnue); }
  bool lit();

private:
  TlecteurKw3& f_;
  std::array<int, MaxGrandeurs + 1> constantes_{};
  int nConstantes_ = 0;
  bool resultat_ = true;
  bool arret_ = false;

  void incompatible() {
    AfficheErreur(messageNomsIncompatibles);
    resultat_ = false;
  }
  std::vector<std::string> lignesTexte(int n) {
    std::vector<std::string> r;
    for (int k = 0; k < n; ++k) r.push_back(f_.LitDonneeTexte());
    return r;
  }
  void section();
};

void Timport::section() {
  const std::string l = f_.ligneLue;
  if (::section(l, "NOM CONST")) {
    const int n = f_.NbreSection(MaxGrandeurs);
    const int nExp = NbreConstExp;
    nConstantes_ = n;
    for (int k = 0; k < n; ++k) {
      const std::string nom = f_.LitDonneeTexte();
      int q = IndexNom(nom);
      const bool existait = IndexGrandeurValide(q);
      if (!existait) q = AjouteExperimentale(nom, Constante);
      const Tgrandeur* g = quantite(q);
      if (k < nExp && !(existait && g && g->genreG == Constante &&
                        g->fonct.genreC == g_experimentale)) {
        incompatible();
        return;
      }
      constantes_[static_cast<std::size_t>(k)] =
          (g && g->genreG == Constante) ? q : GrandeurInconnue;
    }
    f_.LitLigne();
  } else if (::section(l, "NOM VAR")) {
    const int n = f_.NbreSection(MaxGrandeurs);
    const int nExp = NbreVariabExp;
    if (n < nExp) {
      incompatible();
      return;
    }
    for (int k = 0; k < n; ++k) {
      const std::string nom = nomColonne(f_.LitDonneeTexte());
      if (k >= nExp) continue;
      const int q = IndexNom(nom);
      const Tgrandeur* g = quantite(q);
      if (!g || g->genreG != Variable || g->fonct.genreC != g_experimentale) {
        incompatible();
        return;
      }
    }
    f_.LitLigne();
  } else if (::section(l, "MEMO GRANDEURS")) {
    const int n = f_.NbreSection(std::numeric_limits<int>::max());
    std::vector<std::string> ajout{"'Ajout"};
    for (const auto& ligne : lignesTexte(n))
      if (ligne.find('=') == std::string::npos || !estQuantite(nomDefini(ligne)))
        ajout.push_back(ligne);
    ajout.emplace_back();
    ajouteMemo(ajout);
    f_.LitLigne();
  } else if (::section(l, "MEMO PYTHON")) {
    auto lignes = lignesTexte(f_.NbreSection(std::numeric_limits<int>::max()));
    lignes.emplace_back();
    valeurs().setMemoSource(lignes);
    f_.LitLigne();
  } else if (::section(l, "MODELISATION")) {
    const auto lignes = lignesTexte(f_.NbreSection(std::numeric_limits<int>::max()));
    TexteModele.Clear();
    for (const auto& m : lignes) TexteModele.Add(m);
    f_.LitLigne();
  } else if (::section(l, "MODELEGLB")) {
    const auto lignes = lignesTexte(f_.NbreSection(std::numeric_limits<int>::max()));
    GrapheConstOpen();
    if (auto* gp = fenetresDocument.grapheParam) {
      gp->setMajModelePermis(false);
      gp->setMemoModele(lignes);
      gp->setMajModelePermis(true);
    }
    f_.LitLigne();
  } else if (groupePage(l)) {
    f_.NbreSection(1);
    f_.LitDonnee();  // the comment
    f_.LitLigne();
    bool lu = false;
    while (estSousSection(f_.ligneLue)) {
      const std::string s = f_.ligneLue;
      const int n = f_.NbreSection(std::numeric_limits<int>::max());
      if (!lu && MotSection(s) == "VALEUR CONST") {
        lu = true;
        const bool page = PageCouranteOuRien() != nullptr;
        for (int k = 0; k < n; ++k) {
          double x;
          if (!TexteReelKw3(f_.LitDonnee(), x)) x = 0;
          const int q = k < nConstantes_ ? constantes_[static_cast<std::size_t>(k)] : GrandeurInconnue;
          if (page && quantite(q)) pages[pageCourante]->ValeurConst[q] = x;
        }
        if (page) pages[pageCourante]->AffecteConstParam(false);
      } else {
        f_.PasseLignes(n);
      }
      f_.LitLigne();
    }
    arret_ = true;  // nothing after the first page group
  } else {
    f_.PasseLignes(f_.NbreSection(std::numeric_limits<int>::max()));
    f_.LitLigne();
    f_.PasseSousSections();
  }
}

bool Timport::lit() {
  if (!f_.VerifEnTete()) {
    AfficheErreur(messageFormatIncorrect);
    return false;
  }
  f_.LitLigne();
  // A file cut after its header holds no calculation: refused as File > Open
  // refuses it.
  if (f_.ligneLue.empty()) {
    AfficheErreur(messageErreurLectureFichier);
    return false;
  }
  while (!arret_ && resultat_ && !f_.ligneLue.empty()) {
    if (estSectionFusion(f_.ligneLue))
      section();
    else
      f_.LitLigne();
  }
  return resultat_;
}

}  // namespace

std::string LibelleFusion(const std::string& nom) { return nom + " n'existe pas"; }

std::vector<std::string> CandidatsFusion() {
  std::vector<std::string> r;
  for (int q = 0; q < NbreGrandeurs; ++q) {
    const Tgrandeur* g = grandeurs[q];
    if (g && g->genreG == Variable && g->fonct.genreC == g_experimentale) r.push_back(g->nom);
  }
  return r;
}

namespace {

// An XML document (".kxml", or any file whose text starts as XML).
bool estDocumentXML(const std::string& nom) {
  if (egalSansCasse(std::filesystem::path(nom).extension().string(), ".kxml")) return true;
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  if (!f) return false;
  char t[8] = {};
  const std::size_t n = std::fread(t, 1, sizeof t, f);
  std::fclose(f);
  std::string_view v(t, n);
  if (v.rfind("\xEF\xBB\xBF", 0) == 0) v.remove_prefix(3);
  return v.rfind("<?xml", 0) == 0 || v.rfind("<Korv", 0) == 0;
}

std::string ajouteTexte(const std::string& nom, const std::string& prefixe);

// An XML document is appended through its own reader: it is read into the
// emptied document, written aside as a text document, the open document
// comes back whole, and the text document is appended.
std::string ajouteXML(const std::string& nom) {
  const std::string copie = NomFichierTemporaire("fusion", ".kw3");
  if (copie.empty()) return messageErreurLectureFichier;
  bool ok = false;
  std::string erreur;
  {
    TdocumentMisDeCote garde;
    if (!garde.garde() || !ViderDocumentPourLecture()) return messageErreurLectureFichier;
    erreurLecture.clear();
    ok = LitDocumentXML(nom);
    if (ok) ok = EcritDocumentKw3(copie, erreur, true);
    else erreur = erreurLecture.empty() ? std::string(messageErreurLectureFichier) : erreurLecture;
    garde.restaure();
  }
  erreurLecture.clear();
  if (ok) erreur = ajouteTexte(copie, nomSansDossier(nom) + " : ");
  std::error_code e;
  std::filesystem::remove(copie, e);
  return erreur;
}

// The merge of a text document; the refusal's message, empty when done.
// Whatever the refusal, the document comes back as it was: its pages,
// quantities, sheet, name and modified flag.
std::string ajouteTexte(const std::string& nom, const std::string& prefixe) {
  const std::vector<std::string> feuille = valeurs().Memo();
  TdocumentMisDeCote garde;
  TlecteurKw3 f;
  if (!f.ouvre(nom)) return messageErreurLectureFichier;
  std::string refus;
  bool pleines = false;
  try {
    if (!f.VerifEnTete()) {
      refus = messageFormatIncorrect;
    } else {
      f.LitLigne();
      Tajout ajout(f, prefixe);
      if (!ajout.lit()) refus = ajout.refus();
      pleines = ajout.pagesPleines();
      // A document already full takes none of the pages: the merge is
      // refused whole (its sheet lines and quantities would come alone).
      if (refus.empty() && pleines && ajout.pagesAjoutees() == 0) refus = messagePagesIgnorees;
    }
  } catch (const std::exception&) {
    refus = messageErreurLectureFichier;  // a damaged or cut file
  }
  f.ferme();
  if (!refus.empty()) {
    if (garde.garde()) garde.restaure();
    if (valeurs().Memo() != feuille) valeurs().setMemo(feuille);
    return refus;
  }
  ConstruitListes();
  garde.ajoutFait();
  if (pleines && hooks().afficheMessage) hooks().afficheMessage(messagePagesIgnorees);
  // The sheet compiled again: the appended pages get their computed columns
  // (and the quantities created for them their formulas).
  std::vector<std::string> lignes = valeurs().Memo();
  const TresultatFeuille r = CompileFeuille(lignes);
  if (r.lignesModifiees) valeurs().setMemo(lignes);
  NotifieMaj(MajFichier);
  return {};
}

}  // namespace

std::string FusionneDocument(const std::string& nom) {
  if (std::string refus = refusAjout(nom); !refus.empty()) return refus;
  const int avant = NbrePages;
  std::string refus = estDocumentXML(nom) ? ajouteXML(nom) : ajouteTexte(nom, nomSansDossier(nom) + " : ");
  // A document merged brings its pages at once: every window told of
  // them, whoever asked for the merge (a fitted model fits them).
  if (refus.empty() && NbrePages > avant) NotifieMaj(MajAjoutPage);
  return refus;
}

bool AjouteDocument(const std::string& nom) {
  const std::string refus = FusionneDocument(nom);
  if (!refus.empty()) AfficheErreur(refus);
  return refus.empty();
}

bool ImporteCalculs(const std::string& nom) {
  if (!fichierAjoutable(nom)) return false;
  TCurseurAttente attente;
  // The import changes the sheet in place: the whole document is kept, and
  // given back whole when the file is refused on the way (names that do not
  // match after constants were added, a format refused).
  const std::vector<std::string> feuille = valeurs().Memo();
  const std::vector<std::string> appliquee = valeurs().MemoApplique();
  const std::vector<std::string> modele = TexteModele.items();
  // The document kept with its sheet as applied (what its values come
  // from); the lines typed and not yet compiled go on with the import.
  valeurs().setMemo(appliquee);
  TdocumentMisDeCote garde(true);
  valeurs().remetSaisie(appliquee, feuille);
  TlecteurKw3 f;
  bool ok = false;
  try {
    if (!f.ouvre(nom)) throw ELectureKw3(messageErreurLectureFichier);
    Timport import(f);
    ok = import.lit();
    f.ferme();
  } catch (const std::exception&) {
    f.ferme();
    ok = false;
    AfficheErreur(messageErreurLectureFichier);
  }
  if (!ok) {
    if (garde.garde()) garde.restaure();
    // The lines typed and not yet compiled stay so.
    valeurs().remetSaisie(appliquee, feuille);
    return false;
  }
  garde.ajoutFait();
  try {
    // The data window's update command: the sheet compiled again.
    std::vector<std::string> lignes = valeurs().Memo();
    const TresultatFeuille r = CompileFeuille(lignes);
    if (r.lignesModifiees) valeurs().setMemo(lignes);
    // The imported model is the graph window's, shown and saved as its own.
    if (TexteModele.items() != modele && fenetresDocument.grapheVariab)
      fenetresDocument.grapheVariab->ReprendTexteModele();
    NotifieMaj(MajFichier);
  } catch (const std::exception&) {
  }
  return true;
}

void RazFusion() { dialogueFusion = dialogueSansFenetre; }

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreFusion = EnregistreRaz(RazFusion);
}  // namespace
