/*
 * Walks the XML tree of a data file in document order, gathering up to three editable constants
 * and turning each data set into a page. For a data set, a first pass over its children names the
 * columns and ties them to quantities, created when the document has no page yet and looked up by
 * name otherwise; a second pass parses the cells into the new page. Equations of calculated
 * columns go to the memo once, with the first data set. Failures thrown on the way end in one
 * error box, and success needs a page of more than two points.
 */
#include "import/loggerpro.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <vector>

#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

namespace {

// Bounds the children of a data set that are looked at, whatever their element name; both passes
// stop there, so the column array is never indexed past its end.
constexpr int MaxEnfantsDataSet = 101;

struct Tconstante {
  std::string nom, unite;
  double valeur = 0;
};

struct Tcolonne {
  std::string nom, nomLong, sens, unite;
  long long id = 0;
  bool utilisable = false;
  int index = GrandeurInconnue;
};

void remplace(std::string& s, std::string_view a, std::string_view b) {
  if (auto p = s.find(a); p != std::string::npos) s.replace(p, a.size(), b);
}

// The search resumes after the inserted text, so a replacement that contains the searched text
// cannot loop for ever.
void remplaceTout(std::string& s, std::string_view a, std::string_view b) {
  for (std::size_t p = 0; (p = s.find(a, p)) != std::string::npos; p += b.size()) s.replace(p, a.size(), b);
}

// Keeps letters and number characters and drops the rest; "Ã", the first half of an "é" whose
// UTF-8 bytes were read one by one, becomes "é".
std::string nettoieSens(std::string s) {
  std::string r;
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = utf8::lit(s, i);
    if (c == U'Ã') c = U'é';
    if (c == U'²') c = U'2';
    if (isLettre(c) || isCaracNombre(c)) r += utf8::encode(c);
  }
  return r;
}

struct TlecteurCmbl {
  std::vector<Tconstante> constantes;
  bool premierEnsemble = true;
  bool resultat = false;

  void calcule(pugi::xml_node racine, const std::array<Tcolonne, MaxEnfantsDataSet>& cols) {
    static const char* fonctions[][2] = {
        {"secondDerivative", "diff2"}, {"derivative", "diff"}, {"diff2SG", "diff2"}, {"diffSG", "diff"},
        {"sinh", "sh"}, {"cosh", "ch"}, {"tanh", "th"}, {"smoothAve", "lisse"}, {"integral", "intg"},
        {"smoothSG", "lisse"}, {"ceiling", "ceil"}};
    for (pugi::xml_node serveur : racine.children("DataSourceServer"))
      for (pugi::xml_node calc : serveur.children("CalcColumnSource2")) {
        std::string eq = calc.child("CalcEquation").text().get();
        // A missing ID gives -1, which cannot match the 0 of a slot that no column filled.
        const long long sortie = calc.child("CalcOutColumnID").text().as_llong(-1);
        // A column's long name between quotes is that column: its quantity's
        // name, whatever their lengths ("Time" is t).
        for (const Tcolonne& c : cols)
          if (!c.nom.empty() && !c.nomLong.empty()) remplaceTout(eq, "\"" + c.nomLong + "\"", c.nom);
        std::erase(eq, '"');
        for (std::size_t p; (p = eq.find("Latest:")) != std::string::npos;) eq.erase(p, 7);
        for (auto& f : fonctions) remplace(eq, f[0], f[1]);
        for (int j = 0; j < 100; ++j) {
          const Tcolonne& c = cols[static_cast<std::size_t>(j)];
          if (c.nom.empty() || c.nomLong.empty()) continue;
          // Without quotes, a long name is replaced when it exceeds the short one by more than
          // three characters: "Distance" gives way to "d" (1 + 3 < 8), but "Time" stays beside "t"
          // (1 + 3 is not below 4).
          if (utf8::longueur(c.nom) + 3 < utf8::longueur(c.nomLong)) remplace(eq, c.nomLong, c.nom);
        }
        for (const Tcolonne& c : cols)
          if (c.id == sortie && !c.nom.empty()) {
            SupprimeBlancs(eq);
            // A calculated column whose values the file holds was read as
            // data: its equation stays as a comment, not as a second
            // definition of the same name.
            const bool lue = c.utilisable && IndexGrandeurValide(c.index);
            AjouteLigneMemo((lue ? "'" : "") + c.nom + "=" + eq);
            break;
          }
      }
  }

  // The user kept none of a column longer than a page.
  bool abandon = false;

  void ensemble(pugi::xml_node racine, pugi::xml_node ds) {
    std::array<Tcolonne, MaxEnfantsDataSet> cols{};
    bool cree = false;
    int utilisables = 0;
    // Read before this data set adds its page: the first set of an emptied document creates the
    // quantities, and later ones find a page and match their columns by name.
    const bool avecPages = NbrePages > 0;
    int j = 0;
    // The index j counts children of all kinds, so cols[j] belongs to the same child in the second
    // pass; slots of other elements stay unusable.
    for (pugi::xml_node e = ds.first_child(); e && j < MaxEnfantsDataSet; e = e.next_sibling(), ++j) {
      if (std::string_view(e.name()) != "DataColumn") continue;
      Tcolonne& c = cols[static_cast<std::size_t>(j)];
      for (pugi::xml_node f : e.children()) {
        const std::string_view n = f.name();
        const std::string t = f.text().get();
        if (n == "DataObjectName") {
          c.nomLong = t;
          c.sens = nettoieSens(t);
        } else if (n == "DataObjectShortName") {
          c.nom = t;
          SupprimeBlancs(c.nom);
          // A name must not keep its division or its dot: "1/T" becomes "invT".
          if (auto p = c.nom.find("1/"); p != std::string::npos) c.nom = "inv" + c.nom.erase(p, 2);
          if (auto p = c.nom.find('.'); p != std::string::npos) c.nom.erase(p, 1);
          SupprimeBlancs(c.nom);
        } else if (n == "ID") {
          std::string s = t;
          SupprimeBlancs(s);
          c.id = std::atoll(s.c_str());
        } else if (n == "ColumnUnits") {
          std::string u = t;
          NettoieNom(u);
          static const char* unites[][2] = {{"second", "s"}, {"Ampere", "A"}, {"Watt", "W"}, {"Volt", "V"},
                                            {"Volts", "V"}, {"Amperes", "A"}, {"Hertz", "Hz"}};
          for (auto& l : unites)
            if (u == l[0]) {
              u = l[1];
              break;
            }
          c.unite = u;
        } else if (n == "ColumnCells") {
          c.utilisable = !t.empty() && t.substr(0, 16).find('Z') == std::string::npos;
        }
      }
      // A column without usable cells gets no quantity, but its names stay in cols, where calcule
      // still needs them to write its equation as a live definition.
      if (!c.utilisable) continue;
      if (c.nom.empty()) {
        c.nom = c.nomLong;
        if (auto p = c.nom.find('.'); p != std::string::npos) c.nom.erase(p, 1);
        std::erase(c.nom, ' ');
        c.sens.clear();
      }
      if (avecPages) {
        c.index = IndexNom(c.nom);
        // A name that belongs to something other than an experimental variable counts as unknown,
        // so the second pass writes nothing over it.
        if (!EstVariableExp(c.index)) c.index = GrandeurInconnue;
      } else {
        c.index = AjouteExperimentale(c.nom, Variable);
        if (!IndexGrandeurValide(c.index)) continue;
        FixeUnite(c.index, c.unite);
        FixeSignification(c.index, c.sens);
        cree = true;
      }
      ++utilisables;
    }
    if (cree && premierEnsemble) calcule(racine, cols);
    premierEnsemble = false;
    // With pages already there, the set must bring as many usable columns as the document has
    // experimental variables; the count includes columns whose name was not matched.
    if (!cree && !(avecPages && utilisables == NbreVariabExp)) return;
    if (!AjoutePage()) throw std::runtime_error("pages");
    ConstruitListes();
    Tpage& p = *PageCourante();
    j = 0;
    // Largest overflow met so far in this data set. Zero means the user has not been asked; after
    // one acceptance, a column with a larger excess just raises it, with no second question.
    long long ignorees = 0;
    for (pugi::xml_node e = ds.first_child(); e && j < MaxEnfantsDataSet; e = e.next_sibling(), ++j) {
      const std::string_view n = e.name();
      if (n == "DataSetComments" || n == "DataSetName") p.CommentaireP = e.text().get();
      const Tcolonne& c = cols[static_cast<std::size_t>(j)];
      if (n != "DataColumn" || !c.utilisable || !IndexGrandeurValide(c.index)) continue;
      // This view points into the parsed document, which the caller keeps alive until all data
      // sets are read.
      const std::string_view cellules = e.child("ColumnCells").text().get();
      std::vector<double> v;
      std::size_t i = 0;
      long long audela = 0;
      // Cells are cut at bytes up to 32, so spaces, tabs and line ends all separate. The unsigned
      // cast keeps bytes above 127 from being negative and taken for blanks.
      while (i < cellules.size()) {
        while (i < cellules.size() && static_cast<unsigned char>(cellules[i]) <= 32) ++i;
        std::size_t d = i;
        while (i < cellules.size() && static_cast<unsigned char>(cellules[i]) > 32) ++i;
        if (i > d) {
          if (v.size() < MaxPoints) v.push_back(StrToReel(cellules.substr(d, i - d)));
          else ++audela;
        }
      }
      // A column longer than a page: told once, with the user's choice.
      if (audela > ignorees) {
        if (ignorees == 0 && !ConfirmeLignesIgnorees(MaxPoints, audela)) {
          abandon = true;
          return;
        }
        ignorees = audela;
      }
      // The page grows to its longest column and is not shortened by a later, shorter one.
      if (p.nmes() < static_cast<int>(v.size())) p.setNmes(static_cast<int>(v.size()));
      for (std::size_t k = 0; k < v.size(); ++k) EcritValeur(p, c.index, static_cast<int>(k), v[k]);
    }
    // A set of two points or fewer does not count as a result, and its page is removed unless it
    // is the first.
    if (p.nmes() > 2) resultat = true;
    else if (pageCourante != 1) SupprimePage(pageCourante, false);
    // Runs for each page added, with the constants read so far: those placed after a data set in
    // the file do not reach its page. A name that is not yet a constant is created, with its unit.
    for (const Tconstante& k : constantes) {
      TcodeGrandeur q = IndexNom(k.nom);
      if (!EstConstante(q)) {
        q = AjouteExperimentale(k.nom, Constante);
        FixeUnite(q, k.unite);
      }
      if (IndexGrandeurValide(q) && PageCourante()) PageCourante()->ValeurConst[q] = k.valeur;
    }
  }
};

}  // namespace

bool LitFichierCmbl(const std::string& NomFichier) {
  // Set beforehand, so that a return of false without an exception already has its message.
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  TlecteurCmbl L;
  try {
    std::string octets;
    pugi::xml_document doc;
    // An unreadable file and malformed XML take the same path as a page that cannot be added: the
    // exception below, one box, then false.
    if (!LitOctetsFichier(NomFichier, octets, 256ull << 20) || !doc.load_buffer(octets.data(), octets.size()))
      throw std::runtime_error("xml");
    pugi::xml_node racine = doc.document_element();
    std::string valeur, unite;
    bool editable = false;
    for (pugi::xml_node e : racine.children()) {
      const std::string_view n = e.name();
      if (n == "MathConstantValue") valeur = e.text().get();
      else if (n == "MathConstantUnits") unite = e.text().get();
      else if (n == "MathConstantEditable") editable = std::string_view(e.text().get()) == "1";
      else if (n == "MathConstantName") {
        // The name closes a constant: its value, unit and editable flag are taken from the
        // siblings read before it. "pi" and constants beyond the third are left out.
        const std::string nom = e.text().get();
        if (editable && nom != "pi" && L.constantes.size() < 3) L.constantes.push_back({nom, unite, StrToReel(valeur)});
      } else if (n == "DataSet") {
        if (NbrePages >= MaxPages) break;
        L.ensemble(racine, e);
        if (L.abandon) return false;
      }
    }
  } catch (const std::exception&) {
    BoiteErreurLecteur(messageErreurLectureFichier);
    return false;
  }
  if (L.resultat && PageCourante()) PageCourante()->AffecteVariableP(false);
  return L.resultat;
}
