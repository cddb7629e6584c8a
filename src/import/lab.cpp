/*
 * Imports a LAB file, a text made of bracketed sections, by going twice through its contents held
 * in memory. The first pass records vectors, curves and units by id and sends model texts and
 * annotations to the memo. Between the passes, vectors belonging to a curve are given a quantity
 * and a page, with the unit entries deciding which vectors share a quantity. The second pass
 * rereads the numbers straight into those pages, so it depends on that assignment. Trailing zero
 * rows are then cut and the time is put first.
 */
#include "import/lab.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/entier.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {

// Ids run from 1 to this value; the tables have one more slot so that an id is its own index, and
// slot 0 stays empty.
constexpr int MaxIdLab = 512;
// Two vectors are compared on at most this many leading values, which avoids keeping whole columns
// in memory between the passes.
constexpr std::size_t ValeursComparees = 16;

// What the first pass learns of a vector, completed by affecteVecteurs with the place where passe2
// must write it.
struct TinfoVtt {
  int id = 0;
  // Index of the quantity that receives the values; -1 means that the vector is not imported.
  int cIndex = -1;
  // Page of the values, counted from 1. It rises when several curves share a quantity.
  int fPage = 1;
  int cUnite = 0;
  int cCourbe = 0;
  int fNombre = 0;
  // Role in its curve: 1 for the abscissa, 2 for the ordinate, 0 while no curve refers to it.
  int cXY = 0;
  // Unit id of the vector on the other axis of the same curve, or -1 when the pair is incomplete.
  int cUniteBis = -1;
  std::vector<double> valeur;  // the first values, for the duplicate test
  std::string cNomCoord, cNomCourbe, cNomUnite, cComment, cNomVecteur;
};

// A unit entry also stands for the quantity created from it. Curves that can share this quantity
// are placed on successive pages.
struct TUniteVtt {
  std::string symbole, nomG;
  // Becomes true once a quantity has been created from the entry, and index is meaningful from
  // then on.
  bool affecte = false;
  int Npages = 1;
  int index = 0;
  // The curve placed last in this quantity, against which the next candidate is compared.
  int codeCourbe = 0;
  bool isAbscisse = true;
  int AutreUnite = 0;
  // Copies the description but not the assignment state, so the copy still counts as unassigned
  // until creeGrandeur fills it.
  void Assign(const TUniteVtt& u) {
    symbole = u.symbole;
    nomG = u.nomG;
    index = u.index;
    isAbscisse = u.isAbscisse;
  }
};

// A byte of a LAB line: its character, or "" when it is dropped.
std::string caractereLab(unsigned char b) {
  // Control bytes, tabs included, vanish from lines. Two byte values can lead to the same letter,
  // 130 and 233 both to é, so keywords such as "unité" match with either.
  if (b <= 30) return {};
  if (b < 128) return std::string(1, static_cast<char>(b));
  switch (b) {
    case 129: return "ü"; case 130: return "é"; case 131: return "â"; case 132: return "ä";
    case 133: return "à"; case 135: return "ç"; case 136: return "ê"; case 137: return "ë";
    case 138: return "è"; case 139: return "ï"; case 140: return "î"; case 147: return "ô";
    case 148: return "ö"; case 150: return "û"; case 151: return "ù"; case 176: return "°";
    case 225: return "à"; case 226: case 227: case 228: case 229: return "a";
    case 231: return "ç"; case 232: return "è"; case 233: return "é"; case 234: return "ê";
    case 235: return "ë"; case 236: case 237: case 238: case 239: return "i";
    default: return {};
  }
}

// Replaces accented lowercase letters by their plain form, "été" giving "ete", and leaves other
// characters alone. It runs before commeNom, which would otherwise drop the accented letters
// altogether.
std::string plie(const std::string& s) {
  std::string r;
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = utf8::lit(s, i);
    switch (c) {
      case U'à': case U'â': case U'ä': r += 'a'; break;
      case U'î': case U'ï': r += 'i'; break;
      case U'ô': case U'ö': r += 'o'; break;
      case U'ù': case U'û': case U'ü': r += 'u'; break;
      case U'è': case U'é': case U'ê': case U'ë': r += 'e'; break;
      case U'ç': r += 'c'; break;
      default: r += utf8::encode(c);
    }
  }
  return r;
}

// Keeps ASCII letters and digits, starting at the first letter and stopping at 32 characters: "2
// U_R1" becomes "UR1". An empty result, also given when NomCorrect refuses the name, tells
// creeGrandeur to try another source.
std::string commeNom(const std::string& s) {
  std::string r;
  for (char c : s) {
    const bool lettre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (r.empty() ? lettre : (lettre || (c >= '0' && c <= '9'))) r += c;
    if (r.size() >= 32) break;
  }
  if (!r.empty() && !NomCorrect(r, GrandeurInconnue)) r.clear();
  return r;
}

bool contient(const std::string& s, std::string_view sub) { return s.find(sub) != std::string::npos; }

// Skips from the equals sign to the first digit, then takes the run of number characters: "points
// = 250 val" gives 250. NaN is returned when there is no equals sign or no digit after it.
double nombreApresEgal(const std::string& l) {
  std::size_t p = l.find('=');
  if (p == std::string::npos) return NaN;
  while (p < l.size() && !(l[p] >= '0' && l[p] <= '9')) ++p;
  std::size_t f = p;
  while (f < l.size() && std::string_view("+,-.0123456789Ee").find(l[f]) != std::string_view::npos) ++f;
  return f > p ? StrToReel(std::string_view(l).substr(p, f - p)) : NaN;
}

// The fallback -1 is outside the id range, so it matches no table entry; where a count is
// expected, callers raise it to 0.
int entierApresEgal(const std::string& l) { return arrondiEntier(nombreApresEgal(l), -1); }

// Without quotes the whole line is returned, and with an opening quote alone the rest of the line,
// so a text that continues on later lines still gives its beginning.
std::string entreGuillemets(const std::string& l) {
  const std::size_t a = l.find('"');
  if (a == std::string::npos) return l;
  const std::size_t b = l.find('"', a + 1);
  return l.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

std::string apresDeuxPoints(const std::string& l) {
  const std::size_t a = l.find(':');
  return a == std::string::npos ? l : l.substr(a + 1);
}

struct TlecteurLab {
  std::string contenu;
  // Shared by litLigne and litNombre: numbers are read from just after the line that announced
  // them, and line reading resumes where the last number ended.
  std::size_t pos = 0;
  // Set when a read finds nothing left, not when the last line is read, so that line is still
  // processed.
  bool fin = false;
  std::string ligne;
  std::array<std::unique_ptr<TinfoVtt>, MaxIdLab + 1> vecteurs;
  std::array<std::unique_ptr<TUniteVtt>, MaxIdLab + 1> unites;
  int maxPages = 0;
  // Lines held back until LitFichierLab writes them to the memo after the import.
  std::vector<std::string> calculs;
  long long audela = 0;  // values of the longest vector beyond a page

  void litLigne() {
    ligne.clear();
    if (fin) return;
    if (pos >= contenu.size()) {
      fin = true;
      return;
    }
    std::size_t f = contenu.find_first_of("\r\n", pos);
    if (f == std::string::npos) f = contenu.size();
    // At most 255 bytes of a line are decoded, but pos still moves past the whole line, so the
    // excess is not taken for a new one.
    const std::string_view brute = std::string_view(contenu).substr(pos, std::min<std::size_t>(f - pos, 255));
    for (unsigned char b : brute) ligne += caractereLab(b);
    pos = f;
    // A CR, an LF or the pair CR LF counts as one line end.
    if (pos < contenu.size() && contenu[pos] == '\r') ++pos;
    if (pos < contenu.size() && contenu[pos] == '\n') ++pos;
  }

  // The next number of the file, read character by character; false at the
  // end of the file with nothing read.
  bool litNombre(double& v) {
    std::string t;
    while (pos < contenu.size()) {
      // The blank that ends a number is consumed with it. After a CR the LF remains, and the next
      // litLigne returns an empty line, which the section loops pass over.
      const char c = contenu[pos++];
      if (std::string_view("+,-.0123456789Ee").find(c) != std::string_view::npos) t += c;
      else if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && !t.empty()) break;
    }
    if (t.empty()) return false;
    v = StrToReel(t);
    return true;
  }

  bool debutSection() const { return !ligne.empty() && ligne[0] == '['; }

  // Null for an id out of range or a vector not stored, so each caller tests the result.
  TinfoVtt* vecteur(int id) { return id >= 1 && id <= MaxIdLab ? vecteurs[static_cast<std::size_t>(id)].get() : nullptr; }

  void sectionVecteur() {
    auto v = std::make_unique<TinfoVtt>();
    v->id = -1;
    // The loop leaves the next section's heading in ligne, where passe1 expects it.
    for (litLigne(); !fin && !debutSection(); litLigne()) {
      if (!contient(ligne, "=")) continue;
      if (contient(ligne, "oid")) v->id = entierApresEgal(ligne);
      if (contient(ligne, "unité")) {
        v->cUnite = entierApresEgal(ligne);
        // The name is available here only if the unit's section came earlier in the file; the id
        // itself is kept in both cases.
        if (v->cUnite >= 1 && v->cUnite <= MaxIdLab && unites[static_cast<std::size_t>(v->cUnite)])
          v->cNomUnite = unites[static_cast<std::size_t>(v->cUnite)]->nomG;
      }
      if (contient(ligne, "nom")) v->cNomVecteur = commeNom(plie(entreGuillemets(ligne)));
      if (contient(ligne, "points")) {
        const int declares = entierApresEgal(ligne);
        // The longest excess is kept rather than a sum, since the vectors of a page lie side by
        // side on the same rows.
        if (declares > MaxPoints) audela = std::max<long long>(audela, declares - MaxPoints);
        v->fNombre = std::max(0, std::min(declares, MaxPoints));
        double x;
        // All the announced values are consumed although few are stored, which puts pos after
        // them. Values beyond a page are then read as lines and skipped for want of an equals
        // sign.
        for (int k = 0; k < v->fNombre && litNombre(x); ++k)
          if (v->valeur.size() < ValeursComparees) v->valeur.push_back(x);
      }
    }
    // A vector without points or with an id out of range is dropped. A repeated id replaces the
    // earlier vector.
    if (v->fNombre > 0 && v->id >= 1 && v->id <= MaxIdLab) vecteurs[static_cast<std::size_t>(v->id)] = std::move(v);
  }

  // Ties two stored vectors together as a curve. Vectors must come before the curve in the file,
  // and the curve's own oid before vx and vy, because it is copied into them at once.
  void sectionCourbe() {
    int c = -1, a = -1, b = -1;
    std::string titreX, titreY, nom, commentaire;
    for (litLigne(); !fin && !debutSection(); litLigne()) {
      if (contient(ligne, "oid")) c = entierApresEgal(ligne);
      else if (contient(ligne, "vx")) {
        a = entierApresEgal(ligne);
        if (TinfoVtt* v = vecteur(a)) {
          v->cCourbe = c;
          v->cXY = 1;
          if (!titreX.empty()) v->cNomCoord = titreX;
        }
      } else if (contient(ligne, "vy")) {
        b = entierApresEgal(ligne);
        if (TinfoVtt* v = vecteur(b)) {
          v->cCourbe = c;
          v->cXY = 2;
          if (!titreY.empty()) v->cNomCoord = titreY;
        }
      } else if (contient(ligne, "abscisse") && !contient(ligne, "Fonction")) {
        // The title may come before or after vx: it is kept for a vector named later and also
        // given to one already known.
        titreX = commeNom(plie(apresDeuxPoints(ligne)));
        if (TinfoVtt* v = vecteur(a)) v->cNomCoord = titreX;
      } else if ((contient(ligne, "ordonnée") || contient(ligne, "Ordonnée") || contient(ligne, "ordonn\u201Ae")) &&
                 !contient(ligne, "Fonction")) {
        titreY = commeNom(plie(apresDeuxPoints(ligne)));
        if (TinfoVtt* v = vecteur(b)) {
          v->cNomCoord = titreY;
          v->cComment = commentaire;
          v->cNomCourbe = nom;
        }
      } else if (contient(ligne, "nom")) {
        nom = commeNom(plie(entreGuillemets(ligne)));
        if (TinfoVtt* v = vecteur(b)) v->cNomCourbe = nom;
      } else if (contient(ligne, "commentaire")) {
        commentaire = entreGuillemets(ligne);
      }
    }
    TinfoVtt* va = vecteur(a);
    TinfoVtt* vb = vecteur(b);
    // Each vector learns the unit of its counterpart, which later helps to move matching vectors
    // to a new entry together.
    if (va && vb) {
      va->cUniteBis = vb->cUnite;
      vb->cUniteBis = va->cUnite;
    }
  }

  void sectionUnite() {
    auto u = std::make_unique<TUniteVtt>();
    int id = -1;
    for (litLigne(); !fin && !debutSection(); litLigne()) {
      if (contient(ligne, "oid")) id = entierApresEgal(ligne);
      else if (contient(ligne, "symbole")) u->symbole = plie(entreGuillemets(ligne));
      else if (contient(ligne, "grandeur")) {
        const std::string n = commeNom(plie(entreGuillemets(ligne)));
        // Without a usable name, a unit whose symbol "s" has already been read is named "t", the
        // name LitFichierLab looks for to put the time first.
        if (!n.empty()) u->nomG = n;
        else if (u->symbole == "s") u->nomG = "t";
      }
    }
    if (id >= 1 && id <= MaxIdLab) unites[static_cast<std::size_t>(id)] = std::move(u);
  }

  void sectionModele() {
    for (litLigne(); !fin && !debutSection(); litLigne()) {
      if (!contient(ligne, "description")) continue;
      const std::string t = plie(entreGuillemets(ligne));
      if (!t.empty()) AjouteLigneMemo("'" + t);
      // Both quotes on the line mean that the description is complete; otherwise the following
      // lines belong to it until one contains a quote.
      const std::size_t a = ligne.find('"');
      if (a != std::string::npos && ligne.find('"', a + 1) != std::string::npos) continue;
      for (;;) {
        litLigne();
        // Returning at once keeps the new heading in ligne for passe1; going round the outer loop
        // would read past it.
        if (fin || debutSection()) return;
        const std::string s = plie(entreGuillemets(ligne));
        if (!s.empty()) AjouteLigneMemo("'" + s);
        if (contient(ligne, "\"")) break;
      }
    }
  }

  void sectionCalcul() {
    // A later section replaces the calculations of an earlier one.
    calculs.clear();
    for (litLigne(); !fin && !debutSection(); litLigne()) {
      if (!contient(ligne, ";")) continue;
      bool exclu = false;
      for (const char* m : {"Acquisition", "Mod_fonct", "Creat", "equation", "\"", "Tangente"})
        if (contient(ligne, m)) exclu = true;
      if (exclu) continue;
      std::string l = ligne;
      const std::size_t p = l.find(';');
      // The first semicolon becomes the equals sign and the second an underscore: "U;R*I;V" gives
      // "U=R*I_V".
      l[p] = '=';
      if (auto q = l.find(';', p + 1); q != std::string::npos) l[q] = '_';
      calculs.push_back(l);
    }
  }

  void sectionAnnotation() {
    for (litLigne(); !fin && !debutSection(); litLigne())
      if (contient(ligne, "texte")) {
        const std::string t = plie(entreGuillemets(ligne));
        if (!t.empty()) AjouteLigneMemo("'" + t);
      }
  }

  void passe1() {
    // The section readers return with the next heading already in ligne, so the loop reads a line
    // itself only outside a section or for a section it does not know.
    litLigne();
    while (!fin) {
      if (!debutSection()) {
        litLigne();
        continue;
      }
      if (contient(ligne, "[vecteur]")) sectionVecteur();
      else if (contient(ligne, "[courbe]")) sectionCourbe();
      else if (contient(ligne, "[unité]")) sectionUnite();
      else if (contient(ligne, "[modèle]")) sectionModele();
      else if (contient(ligne, "[Calcul]")) sectionCalcul();
      else if (contient(ligne, "[Annotation]")) sectionAnnotation();
      else litLigne();  // [courbecalc] and any other section
    }
  }

  int entreeLibre() {
    // An entry is free while its pointer is null, so the caller must fill it before asking again,
    // or the same one comes back.
    for (int i = 1; i <= MaxIdLab; ++i)
      if (!unites[static_cast<std::size_t>(i)]) return i;
    return -1;
  }

  // Creates the quantity for v and marks u as holding it, on page 1. If the creation is refused,
  // cIndex stays at -1 and u remains as unassigned as it was.
  void creeGrandeur(TinfoVtt& v, TUniteVtt& u) {
    std::string nom = u.nomG;
    // The first non-empty name wins, in the order unit, curve, vector, unit name noted by the
    // vector, axis title. Failing all, vector 7 is called "x7".
    for (const std::string* s : {&v.cNomCourbe, &v.cNomVecteur, &v.cNomUnite, &v.cNomCoord})
      if (nom.empty()) nom = *s;
    if (nom.empty()) nom = "x" + std::to_string(v.id);
    nom = utf8::sousChaine(nom, 0, 32);
    // A refused name is made distinct with the vector's id: "U" on vector 7 becomes "U7".
    if (!NomCorrect(nom, GrandeurInconnue)) nom += std::to_string(v.id);
    u.nomG = nom;
    const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
    v.cIndex = IndexGrandeurValide(q) ? q : -1;
    if (v.cIndex < 0) return;
    FixeUnite(q, u.symbole);
    u.affecte = true;
    u.codeCourbe = v.cCourbe;
    u.Npages = 1;
    u.isAbscisse = v.cXY == 1;
    u.AutreUnite = v.cUniteBis;
    u.index = q;
    maxPages = std::max(maxPages, 1);
    v.fPage = 1;
  }

  // Tells whether v needs a quantity of its own (true) or can go on a further page of u (false).
  // It compares the axis units of the curve last placed in u with those of v's curve.
  bool uniteDistincte(const TinfoVtt& v, TUniteVtt& u) {
    int ax = -1, ay = -1, bx = -1, by = -1;
    std::string nomA, nomB;
    for (const auto& w : vecteurs) {
      if (!w) continue;
      if (w->cCourbe == u.codeCourbe) {
        if (w->cXY == 1) ax = w->cUnite;
        else if (w->cXY == 2) {
          ay = w->cUnite;
          nomA = w->cNomVecteur;
        }
      }
      if (w->cCourbe == v.cCourbe) {
        if (w->cXY == 1) bx = w->cUnite;
        else if (w->cXY == 2) {
          by = w->cUnite;
          nomB = w->cNomVecteur;
        }
      }
    }
    bool r;
    // Different abscissa units mean a further page, and the same abscissa with different ordinate
    // units means a new quantity. When both agree, the names of the ordinate vectors decide.
    if (ax != bx) r = false;
    else if (ay != by) r = true;
    else r = (nomA == u.nomG || u.isAbscisse) && nomA != nomB;
    // Changes u as a side effect: the caller copies this name to the new entry through Assign.
    if (r && ay == by) u.nomG = nomB;
    return r;
  }

  void affecteVecteurs() {
    bool courbe = false;
    for (const auto& v : vecteurs)
      if (v && v->cCourbe > 0) courbe = true;
    for (int id = 1; id <= MaxIdLab; ++id) {
      TinfoVtt* v = vecteurs[static_cast<std::size_t>(id)].get();
      if (!v) continue;
      // Vectors that no curve refers to are left out.
      if (!courbe || v->cCourbe <= 0) {
        v->cIndex = -1;
        continue;
      }
      // A vector without a unit entry of the table gets one of its own.
      if (v->cUnite < 1 || v->cUnite > MaxIdLab) {
        const int e = entreeLibre();
        if (e < 0) {
          v->cIndex = -1;
          continue;
        }
        v->cUnite = e;
      }
      // The table has a fixed size, so u stays valid when another slot is filled below. Creating
      // the missing entry also stops entreeLibre from offering this one.
      auto& pu = unites[static_cast<std::size_t>(v->cUnite)];
      if (!pu) pu = std::make_unique<TUniteVtt>();
      TUniteVtt& u = *pu;
      // Two vectors of the same curve lie on the same page and cannot share a quantity, so the
      // second one gets its own even with the same unit.
      if (!u.affecte || u.codeCourbe == v->cCourbe) {
        creeGrandeur(*v, u);
      } else if (uniteDistincte(*v, u)) {
        // Looks for another vector with the same unit, length and name. If its leading values
        // agree too, v is a repeat, such as the time base written again for a second curve, and is
        // not imported.
        const TinfoVtt* dernier = nullptr;
        for (int k = 1; k <= MaxIdLab; ++k) {
          const TinfoVtt* w = vecteurs[static_cast<std::size_t>(k)].get();
          if (w && w != v && w->cUnite == v->cUnite && w->fNombre == v->fNombre && w->cNomVecteur == v->cNomVecteur) dernier = w;
        }
        if (dernier && dernier->valeur == v->valeur) {
          v->cIndex = -1;
          continue;
        }
        const int e = entreeLibre();
        if (e < 0) {
          v->cIndex = -1;
          continue;
        }
        auto nu = std::make_unique<TUniteVtt>();
        nu->Assign(u);
        // Saved first because v is itself among the vectors changed by the loop. Those with the
        // same unit, role and opposite unit move together, so later ones meet the new entry.
        const int ancienne = v->cUnite, xy = v->cXY, bis = v->cUniteBis;
        for (auto& w : vecteurs)
          if (w && w->cUnite == ancienne && w->cXY == xy && w->cUniteBis == bis) w->cUnite = e;
        nu->AutreUnite = bis;
        unites[static_cast<std::size_t>(e)] = std::move(nu);
        creeGrandeur(*v, *unites[static_cast<std::size_t>(e)]);
      } else {
        // Same quantity, next page: the second curve sharing it goes to page 2, the third to page
        // 3.
        ++u.Npages;
        u.codeCourbe = v->cCourbe;
        maxPages = std::max(maxPages, u.Npages);
        v->fPage = u.Npages;
        v->cIndex = u.index;
      }
    }
    for (int p = 1; p <= maxPages; ++p) {
      // Pages are made in the order of fPage, since passe2 uses that number as an index into
      // pages.
      if (!AjoutePage()) break;
      Tpage& page = *PageCourante();
      for (const auto& v : vecteurs)
        if (v && v->fPage == p && v->cIndex >= 0)
          page.CommentaireP += " " + v->cNomCourbe + " " + v->cNomCoord + " " + v->cComment;
      // A provisional size, replaced when passe2 reads the vectors.
      page.setNmes(1);
    }
  }

  // Needs affecteVecteurs to have run, as it relies on the stored cIndex and fPage.
  void passe2() {
    pos = 0;
    fin = false;
    litLigne();
    while (!fin) {
      if (!contient(ligne, "[vecteur]")) {
        litLigne();
        continue;
      }
      int a = -1;
      for (litLigne(); !fin && !debutSection(); litLigne()) {
        if (!contient(ligne, "=")) continue;
        if (contient(ligne, "oid")) a = entierApresEgal(ligne);
        if (!contient(ligne, "points")) continue;
        const TinfoVtt* v = vecteur(a);
        // Vectors left out in the assignment are skipped here; their numbers then pass as lines
        // without an equals sign.
        if (!v || !IndexGrandeurValide(v->cIndex) || v->fPage < 1 || v->fPage > NbrePages) continue;
        Tpage& p = *pages[static_cast<std::size_t>(v->fPage)];
        const int n = std::max(0, std::min(entierApresEgal(ligne), MaxPoints));
        // The size is read back as the loop's limit, so nothing is written beyond the rows that
        // the page accepted.
        p.setNmes(n);
        double x;
        for (int k = 0; k < p.nmes() && litNombre(x); ++k) EcritValeur(p, v->cIndex, k, x);
      }
    }
  }
};

}  // namespace

bool LitFichierLab(const std::string& NomFichier) {
  // Set in advance for the paths that fail without a message of their own.
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  auto L = std::make_unique<TlecteurLab>();
  if (!LitOctetsFichier(NomFichier, L->contenu, TailleMaxFichierTexte)) return false;
  bool resultat = false;
  try {
    L->passe1();
    // Asked before any quantity or page is created; on refusal the calculations are not written to
    // the memo either.
    if (L->audela > 0 && !ConfirmeLignesIgnorees(MaxPoints, L->audela)) return false;
    L->affecteVecteurs();
    L->passe2();
    if (NbreGrandeurs >= 1 && NbrePages >= 1) {
      resultat = true;
      for (int n = 1; n <= NbrePages; ++n) {
        Tpage& p = *pages[static_cast<std::size_t>(n)];
        // Cuts rows from the end while all variables are exactly 0: 1, 2, 0, 0 leaves two points.
        // A NaN differs from 0 and stops the cutting.
        while (p.nmes() > 0) {
          bool zeros = true;
          for (int q = 0; q < NbreGrandeurs && zeros; ++q)
            if (EstVariable(q) && p.ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(p.nmes() - 1)] != 0) zeros = false;
          if (!zeros) break;
          p.setNmes(p.nmes() - 1);
        }
      }
      ConstruitListes();
      // The search starts at 1 because a time already in first place needs no exchange, and it
      // stops after one since the exchange changes the order being scanned.
      for (int q = 1; q < NbreGrandeurs; ++q)
        if (grandeurs[static_cast<std::size_t>(q)]->nom == "t") {
          EchangeGrandeurs(q, 0);
          break;
        }
      if (Tpage* p = PageCourante()) p->AffecteVariableP(false);
    }
  } catch (const std::exception&) {
    // An exception in any of the passes ends as an ordinary failure, with a read error in place of
    // the initial message.
    resultat = false;
    erreurLecture = messageErreurLectureFichier;
  }
  // Outside the try block, so the calculations collected before an exception still reach the memo.
  // They are written as text and not evaluated here.
  for (const std::string& c : L->calculs) AjouteLigneMemo("'" + c);
  return resultat;
}
