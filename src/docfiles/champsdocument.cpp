/*
 * Carries the analysis results and display choices of a document (fits, units, number formats, the
 * Euler model, marks, uncertainties) between the live objects and two file formats, a line-counted
 * text one and XML. Each kind of data has a group of functions: a writer and a reader per format,
 * a text form and a test that there is something to put back. One table ties each group to the
 * section, words and element names it answers to, and callers look it up there. For writing, the
 * live state is first gathered in a TetatsAnalyse, which the writers only read; readers fill such
 * a structure, and separate functions hand its content to parameters and pages. Page data in the
 * text format takes its page number from the structure's page member, which must be set before the
 * call.
 */
#include "docfiles/champsdocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/xmlnoeud.h"

namespace {

// Pages' states: a count as large as a page's rows may be.
constexpr int compteMaximalPages = MaxPoints * 16;
// The highest TajustementPage.
constexpr int etatPageMaximal = 4;
// The highest state of the parameters graph's fit. The XML reader clamps to it, so an Etat of 7
// becomes 2 here, whereas litPageXml turns an unknown page state into 0.
constexpr int etatGlbMaximal = 2;

// A real of a text document, NaN for an unreadable one or the old
// "not computed" mark.
double reelOuNaN(TlecteurKw3& f) {
  // Stays NaN unless the text is read whole as a real, so a bad line costs one value and not the
  // document.
  double x = NaN;
  if (!TexteReelKw3(RogneBlancs(f.LitDonnee()), x)) return NaN;
  if (x == 1e-26) return NaN;
  return x;
}

// A value to compare: 12 significant digits (a fit computed again on
// opening may differ in its last bits) of its 15-digit form, which a text
// document keeps: a value and its reading back round alike.
std::string nombre(double x) {
  // Room for the longest form: a sign, 15 digits, a point and an exponent such as e-308 make 22
  // characters, and the final zero one more.
  char t[32];
  std::snprintf(t, sizeof t, "%.15g", x);
  // Starts from x, so that a text from_chars cannot read leaves the value itself to be formatted.
  double y = x;
  std::from_chars(t, t + std::strlen(t), y);
  std::snprintf(t, sizeof t, "%.12g", y);
  return t;
}

// Each value brings its own leading blank: 1 and 2.5 give " 1 2.5", and an empty list gives
// nothing. Callers therefore put no blank after their label.
std::string nombres(const std::vector<double>& v) {
  std::string r;
  for (double x : v) r += ' ' + nombre(x);
  return r;
}

// The entry of page p, counted from 1, made if need be: asking for page 3 of an empty list creates
// three entries and marks only the third as read. Callers check p against 1 and MaxPages first,
// since p comes from a file and sets the size. The reference holds only until the list grows
// again.
TajustementPageFichier& pageLue(TetatsAnalyse& e, int p) {
  auto& v = e.pages.pages;
  if (static_cast<int>(v.size()) < p) v.resize(static_cast<std::size_t>(p));
  TajustementPageFichier& r = v[static_cast<std::size_t>(p - 1)];
  r.lu = true;
  return r;
}

// ---- The variables graph's pages ---------------------------------------------------------

void ecritPagesKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  // The three sections share one page order, and the count given to each sousSection must equal
  // the lines written under it, because the reader relies on that count to find the next section.
  const TajustementsPages& a = e.pages;
  if (!a.ecrit) return;
  const int n = static_cast<int>(a.pages.size());
  f.sousSection(n, "MODELECALC");
  for (const auto& p : a.pages) f.ecritBooleen(p.calcule);
  // How each was computed, and its deviations, what the reader checks the
  // fit against (readers that do not know them pass over them).
  f.sousSection(n, "ETAT MODELE");
  for (const auto& p : a.pages) f.ecritEntier(p.etat);
  const int m = a.nbreModeles;
  // One line for the number of models, then m lines a page: 2 pages and 3 models make 1 + 2 * 3 =
  // 7. A page with fewer deviations is filled up with NaN, as the reader cuts the lines into
  // blocks of m.
  f.sousSection(1 + n * m, "ECART MODELE");
  f.ecritEntier(m);
  for (const auto& p : a.pages)
    for (int k = 0; k < m; ++k) f.ecritReel(k < static_cast<int>(p.ecarts.size()) ? p.ecarts[static_cast<std::size_t>(k)] : NaN);
}

// Called once for each of the three words, each call completing the same page entries through
// pageLue. Lines for pages beyond MaxPages are still read, then dropped, so that the reader stays
// in step with the file.
void litPagesKw3(TlecteurKw3& f, std::string_view mot, TetatsAnalyse& e) {
  const int L = f.NbreSection(compteMaximalPages);
  if (mot == "MODELECALC") {
    // Only this section marks the pages' states as present; the other two add to the entries
    // without setting the flag that ecritPagesKw3 and textePages test.
    e.pages.ecrit = true;
    for (int p = 1; p <= L; ++p) {
      const bool b = f.LitBooleen();
      if (p <= MaxPages) pageLue(e, p).calcule = b;
    }
  } else if (mot == "ETAT MODELE") {
    for (int p = 1; p <= L; ++p) {
      const int x = f.LitEntierBorne(0, etatPageMaximal);
      if (p <= MaxPages) pageLue(e, p).etat = x;
    }
  } else {
    // The first line tells how many deviations each page has. An empty section gives 0, and the
    // loop below is then not entered.
    const int m = L >= 1 ? f.LitEntierBorne(0, MaxModeles) : 0;
    int lus = L >= 1 ? 1 : 0;
    // Takes whole blocks only. With L = 8 and m = 3, lus goes 1, 4, 7 and stops as 7 + 3 exceeds
    // 8; the line left is passed over below. Without the test on m, a count of 0 would leave lus
    // unchanged and the loop would not end.
    for (int p = 1; m > 0 && lus + m <= L; ++p) {
      std::vector<double> ecarts;
      for (int k = 1; k <= m; ++k) ecarts.push_back(reelOuNaN(f));
      if (p <= MaxPages) pageLue(e, p).ecarts = std::move(ecarts);
      lus += m;
    }
    f.PasseLignes(L - lus);
  }
}

// Writes the element of page p alone, so the caller goes through the pages. The page number is an
// attribute, which lets the reader place the element whatever its position.
void ecritPageXml(pugi::xml_node parent, const TetatsAnalyse& e, int p) {
  const TajustementsPages& a = e.pages;
  if (p < 1 || p > static_cast<int>(a.pages.size())) return;
  const TajustementPageFichier& page = a.pages[static_cast<std::size_t>(p - 1)];
  pugi::xml_node m = EcritNoeudBool(parent, "MODELECALC", page.calcule);
  m.append_attribute("Page").set_value(p);
  m.append_attribute("Etat").set_value(page.etat);
  // The deviations the fit gave, checked when the document is read.
  for (int k = 1; k <= a.nbreModeles; ++k) {
    // A deviation the page does not have is written as NaN, so that each page carries Ecart1 up to
    // the number of models without a gap.
    const double x = k <= static_cast<int>(page.ecarts.size()) ? page.ecarts[static_cast<std::size_t>(k - 1)] : NaN;
    m.append_attribute(("Ecart" + std::to_string(k)).c_str()).set_value(TexteReelExact(x).c_str());
  }
}

// The page comes from the Page attribute, not from the index passed. Without that attribute the
// number is 0 and the element is ignored.
void litPageXml(pugi::xml_node n, int, TetatsAnalyse& e) {
  const int p = n.attribute("Page").as_int(0);
  if (p < 1 || p > MaxPages) return;
  e.pages.ecrit = true;
  TajustementPageFichier& page = pageLue(e, p);
  page.calcule = LitNoeudBool(n);
  // A second element for the same page replaces the deviations of the first instead of adding to
  // them.
  page.ecarts.clear();
  for (int k = 1; k <= MaxModeles; ++k) {
    const pugi::xml_attribute a = n.attribute(("Ecart" + std::to_string(k)).c_str());
    // The list ends at the first number not found: with Ecart1 and Ecart3 alone, one deviation is
    // read. This keeps each value's place equal to its model's number.
    if (!a) break;
    page.ecarts.push_back(StrToReel(a.value()));
  }
  const int x = n.attribute("Etat").as_int(0);
  page.etat = x >= 0 && x <= etatPageMaximal ? x : 0;
}

// Deviations go through nombre, so two states that differ only in the last bits of a fit give the
// same text.
std::string textePages(const TetatsAnalyse& e) {
  const TajustementsPages& a = e.pages;
  if (!a.ecrit) return {};
  std::string r = std::to_string(a.nbreModeles) + " modèles";
  for (std::size_t p = 0; p < a.pages.size(); ++p) {
    const auto& page = a.pages[p];
    r += "\npage " + std::to_string(p + 1) + (page.calcule ? " calculée" : " non calculée") + ", état " +
         std::to_string(page.etat) + ", écarts" + nombres(page.ecarts);
  }
  return r;
}

// One computed page is enough; entries for pages that were not computed do not count.
bool posePages(const TetatsAnalyse& e) {
  return std::any_of(e.pages.pages.begin(), e.pages.pages.end(), [](const auto& p) { return p.calcule; });
}

// ---- The parameters graph's fit --------------------------------------------------------

void ecritGlbKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  const TajustementParamGlb& a = e.glb;
  if (a.etat == 0) return;
  const auto m = static_cast<int>(a.ecarts.size()), p = static_cast<int>(a.incert.size());
  // Three lines for the state and the two counts, then the values: 2 deviations and 3 parameters
  // make 3 + 2 + 6 = 11. The count takes both uncertainty lists to be of one length, which the
  // readers check before they accept a fit.
  f.sousSection(3 + m + 2 * p, "AJUSTEMENT");
  f.ecritEntier(a.etat);
  f.ecritEntier(m);
  for (double x : a.ecarts) f.ecritReel(x);
  f.ecritEntier(p);
  for (double x : a.incert) f.ecritReel(x);
  for (double x : a.incert95) f.ecritReel(x);
}

void litGlbKw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  const int n = f.NbreSection(1000000);
  // Filled apart and copied to e.glb only once found whole, so a section cut short leaves the
  // earlier fit as it was.
  TajustementParamGlb a;
  int lus = 0;
  // Takes a line only while the section has one; past its end it gives 0 and leaves the next
  // section's lines alone.
  auto entier = [&](int maxi) {
    ++lus;
    return lus <= n ? EntierOu(f.LitDonnee(), 0, 0, maxi) : 0;
  };
  // Stops at the section's end even when k promises more. The short list that results is what the
  // final test detects.
  auto reels = [&](int k, std::vector<double>& v) {
    for (int i = 0; i < k && lus < n; ++i, ++lus) v.push_back(StrToReel(f.LitDonnee()));
  };
  a.etat = entier(etatGlbMaximal);
  const int m = entier(MaxModeles);
  reels(m, a.ecarts);
  const int p = entier(MaxParametres);
  reels(p, a.incert);
  reels(p, a.incert95);
  f.PasseLignes(n - lus);
  // A section of 4 lines announcing 3 deviations yields only 2 and is refused. Checking incert95
  // also covers incert: it is read last, so it can be complete only if the list before it was.
  if (static_cast<int>(a.ecarts.size()) == m && static_cast<int>(a.incert95.size()) == p) e.glb = a;
}

void ecritGlbXml(pugi::xml_node parent, const TetatsAnalyse& e, int) {
  const TajustementParamGlb& a = e.glb;
  if (a.etat == 0) return;
  pugi::xml_node n = parent.append_child("AJUSTEMENT");
  n.append_attribute("Etat").set_value(a.etat);
  // Each value is an element of its own with its rank from 1, the rank the reader uses to check
  // that nothing is out of order.
  auto liste = [&n](const char* nom, const std::vector<double>& v) {
    for (std::size_t k = 0; k < v.size(); ++k)
      EcritNoeudFloat(n, nom, v[k]).append_attribute("Index").set_value(static_cast<int>(k) + 1);
  };
  liste("Ecart", a.ecarts);
  liste("Incertitude", a.incert);
  liste("Incertitude95", a.incert95);
}

// The three lists may be interleaved, since each child is sent to its list by name and ranked
// within that list alone.
void litGlbXml(pugi::xml_node n, int, TetatsAnalyse& e) {
  TajustementParamGlb a;
  a.etat = std::clamp(n.attribute("Etat").as_int(0), 0, etatGlbMaximal);
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    const std::string_view t = c.name();
    std::vector<double>* v = t == "Ecart" ? &a.ecarts : t == "Incertitude" ? &a.incert : t == "Incertitude95" ? &a.incert95 : nullptr;
    // Must be the next rank of its own list. After 1 and 2, a 4 or a second 2 is passed over while
    // 3 is still awaited; an element without Index gives 0 and is passed over too.
    const int k = c.attribute("Index").as_int(0);
    // In order, each list within its table.
    if (v && k == static_cast<int>(v->size()) + 1 && k <= std::max(MaxModeles, MaxParametres)) v->push_back(LitNoeudFloat(c));
  }
  // Uncertainties go in pairs, one of each kind per parameter. When the two lists differ in length
  // the whole fit is dropped, state and deviations included.
  if (a.incert.size() == a.incert95.size()) e.glb = a;
}

std::string texteGlb(const TetatsAnalyse& e) {
  const TajustementParamGlb& a = e.glb;
  if (a.etat == 0) return {};
  return "état " + std::to_string(a.etat) + ", écarts" + nombres(a.ecarts) + ", incertitudes" + nombres(a.incert) +
         ", à 95 %" + nombres(a.incert95);
}

bool poseGlb(const TetatsAnalyse& e) { return e.glb.etat != 0; }

// ---- The global parameters' units --------------------------------------------------------

void ecritUnitesKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  if (e.unitesGlb.empty()) return;
  // The formulas that read them take them (older readers pass over the
  // section).
  f.section(static_cast<int>(e.unitesGlb.size()), "UNITE GLB");
  // An empty unit still takes its line: the line's rank is the only thing that tells which
  // parameter it belongs to.
  for (const auto& u : e.unitesGlb) f.ecritTexte(u);
}

void litUnitesKw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  const int n = f.NbreSection(MaxParametres);
  e.unitesGlb.clear();
  for (int k = 1; k <= n; ++k) e.unitesGlb.push_back(f.LitDonneeUnite());
}

// Here k is the rank of the parameter whose element is the parent; a rank beyond the list writes
// nothing.
void ecritUniteXml(pugi::xml_node parent, const TetatsAnalyse& e, int k) {
  if (k < 1 || k > static_cast<int>(e.unitesGlb.size())) return;
  EcritNoeudStr(parent, "Unité", TexteXmlValide(e.unitesGlb[static_cast<std::size_t>(k - 1)]));
}

// The list grows to the rank met, so elements may come in any order: a first unit for k = 3 leaves
// 1 and 2 empty until theirs are read.
void litUniteXml(pugi::xml_node n, int k, TetatsAnalyse& e) {
  if (k < 1 || k > MaxParametres) return;
  if (static_cast<int>(e.unitesGlb.size()) < k) e.unitesGlb.resize(static_cast<std::size_t>(k));
  e.unitesGlb[static_cast<std::size_t>(k - 1)] = n.text().get();
}

std::string texteUnites(const TetatsAnalyse& e) {
  std::string r;
  for (const auto& u : e.unitesGlb) r += "'" + u + "' ";
  return r;
}

// The size of the list tells nothing, because a parameter without a unit has an entry too; at
// least one text must be non-empty.
bool poseUnites(const TetatsAnalyse& e) {
  return std::any_of(e.unitesGlb.begin(), e.unitesGlb.end(), [](const std::string& u) { return !u.empty(); });
}

// ---- The parameters' display ---------------------------------------------------------------

constexpr const char* motAffichageParametres = "AFFICHAGE PARAM";

// The one test used by both readers and by DonneAffichageParametres. It bounds the index before it
// serves as a subscript, and the format before it is cast to TnombreFormat.
bool affichageValide(const TaffichageParametre& a) {
  return a.index >= 1 && a.index <= MaxParametres && a.format >= fDefaut && a.format <= fHexa && a.precision >= 0 &&
         a.precision <= 20;
}

// Four lines a parameter: 1 for the parameters graph's (0 for the page
// model's), its index, its format, its digits (older readers pass over the
// section).
void ecritAffichageKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  if (e.affichageParametres.empty()) return;
  f.section(4 * static_cast<int>(e.affichageParametres.size()), motAffichageParametres);
  for (const TaffichageParametre& a : e.affichageParametres) {
    f.ecritEntier(a.glb ? 1 : 0);
    f.ecritEntier(a.index);
    f.ecritEntier(a.format);
    f.ecritEntier(a.precision);
  }
}

void litAffichageKw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  // Room for the four lines of each parameter in two groups, the page model's and the parameters
  // graph's.
  const int n = f.NbreSection(8 * MaxParametres);
  e.affichageParametres.clear();
  // Only whole groups of four are read. With n = 10, groups start at 0 and 4, and the 2 lines left
  // are passed over after the loop.
  for (int k = 0; k + 3 < n; k += 4) {
    TaffichageParametre a;
    a.glb = f.LitEntier() != 0;
    a.index = f.LitEntier();
    a.format = f.LitEntier();
    a.precision = f.LitEntier();
    // Tested after the four lines are taken, so a refused group does not shift the ones behind it.
    if (affichageValide(a)) e.affichageParametres.push_back(a);
  }
  f.PasseLignes(n % 4);
}

// An XML document keeps them as any quantity's: Format and Precision
// under the parameter's element (PARAMETRE, PARAMGLB) of that index.
void ecritAffichageXml(pugi::xml_node parent, const TetatsAnalyse& e, int k) {
  // The two groups of parameters number from 1 alike; the parent's name is what tells parameter 2
  // of one from parameter 2 of the other.
  const bool glb = std::string_view(parent.name()) == "PARAMGLB";
  for (const TaffichageParametre& a : e.affichageParametres)
    if (a.glb == glb && a.index == k) {
      EcritNoeudInt(parent, "Format", a.format);
      EcritNoeudInt(parent, "Precision", a.precision);
    }
}

// Called once for Format and once for Precision, in either order: the first call creates the
// parameter's entry with defaults, the second finds it by group and index and fills the other
// half.
void litAffichageXml(pugi::xml_node n, int k, TetatsAnalyse& e) {
  const bool glb = std::string_view(n.parent().name()) == "PARAMGLB";
  auto& v = e.affichageParametres;
  auto i = std::find_if(v.begin(), v.end(), [&](const TaffichageParametre& a) { return a.glb == glb && a.index == k; });
  if (i == v.end()) {
    v.push_back({glb, k, fDefaut, precision});
    // Taken again because push_back may have moved the vector's storage, which makes the earlier
    // iterator unusable.
    i = v.end() - 1;
  }
  (std::string_view(n.name()) == "Format" ? i->format : i->precision) = LitNoeudInt(n);
  // An entry out of range goes as a whole. If Format is the bad one and comes first, the Precision
  // after it creates a new entry with the default format; if Precision is bad, the format already
  // read is lost with it.
  if (!affichageValide(*i)) v.erase(i);
}

std::string texteAffichage(const TetatsAnalyse& e) {
  std::string r;
  for (const TaffichageParametre& a : e.affichageParametres)
    r += std::string(a.glb ? "G" : "P") + std::to_string(a.index) + " format " + std::to_string(a.format) +
         " chiffres " + std::to_string(a.precision) + " ";
  return r;
}

bool poseAffichage(const TetatsAnalyse& e) { return !e.affichageParametres.empty(); }

// ---- The Euler window's model ------------------------------------------------------------

constexpr const char* motPas = "PAS";
// Serves as the section's word in the text format and as the element's name in XML, so changing it
// changes both formats.
constexpr const char* motParametres = "PARAMETRES";
// XML keeps the model as a single text whose lines are parted by this character. The writer and
// the reader must use the same one, or the model comes back as one line.
constexpr char finLigneEuler = '\r';

// The three parts are independent: each has its own section, written only when it holds something,
// and the reader is called once for each word it meets.
void ecritEulerKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  const TmodeleEuler& r = e.euler;
  // Model lines go through the document's code page, which keeps Greek
  // letters (Δt, θ) that the plain code page would turn into '?'.
  if (r.avecModele) {
    f.sousSection(static_cast<int>(r.modele.size()), "MODELE");
    for (const auto& l : r.modele) f.ecritTexte(l);
  }
  if (r.nbrePas > 0) {
    f.sousSection(1, motPas);
    f.ecritEntier(r.nbrePas);
  }
  if (!r.parametres.empty()) {
    // Two lines a parameter, its name then its value.
    f.sousSection(2 * static_cast<int>(r.parametres.size()), motParametres);
    for (const auto& [nom, valeur] : r.parametres) {
      f.ecritTexte(nom);
      f.ecritReel(valeur);
    }
  }
}

void litEulerKw3(TlecteurKw3& f, std::string_view mot, TetatsAnalyse& e) {
  TmodeleEuler& r = e.euler;
  if (mot == motPas) {
    const int n = f.NbreSection(1 << 30);
    if (n >= 1) {
      const int pas = f.LitEntier();
      // A count below 1 is ignored and leaves the one already there.
      if (pas >= 1) r.nbrePas = pas;
    }
    f.PasseLignes(n - 1);
  } else if (mot == motParametres) {
    const int n = f.NbreSection(1 << 20);
    for (int i = 0; i + 1 < n; i += 2) {
      // Name and value are both read before either is judged. A pair without a name, with a value
      // that is not finite, or beyond MaxParametres is dropped without upsetting the next pair.
      std::string nom = f.LitDonneeTexte();
      const double valeur = f.LitReel();
      if (!nom.empty() && std::isfinite(valeur) && static_cast<int>(r.parametres.size()) < MaxParametres)
        r.parametres.emplace_back(std::move(nom), valeur);
    }
    // An odd count ends with a name that has no value; that line is passed over.
    f.PasseLignes(n % 2);
  } else {
    const int n = f.NbreSection(MaxLignesModeleEuler);
    for (int i = 0; i < n; ++i) r.modele.push_back(f.LitDonneeTexte());
    // Set even for a section without lines, so that an empty model stays distinct from no model at
    // all.
    r.avecModele = true;
  }
}

void ecritEulerXml(pugi::xml_node parent, const TetatsAnalyse& e, int) {
  const TmodeleEuler& r = e.euler;
  if (r.avecModele) EcritNoeudStr(parent, "MODELE", TexteXmlValide(TexteDelimite(r.modele, finLigneEuler)));
  if (r.nbrePas > 0) EcritNoeudInt(parent, "NbrePas", r.nbrePas);
  if (!r.parametres.empty()) {
    pugi::xml_node p = parent.append_child(motParametres);
    for (const auto& [nom, valeur] : r.parametres) {
      pugi::xml_node n = EcritNoeudFloat(p, "PARAM", valeur);
      n.append_attribute("Nom").set_value(TexteXmlValide(nom).c_str());
    }
  }
}

void litEulerXml(pugi::xml_node n, int, TetatsAnalyse& e) {
  TmodeleEuler& r = e.euler;
  const std::string_view nom = n.name();
  if (nom == "NbrePas") {
    const int pas = LitNoeudInt(n);
    // Outside 1 to 1048576 the element is ignored and the count stays as it was.
    if (pas >= 1 && pas <= (1 << 20)) r.nbrePas = pas;
  } else if (nom == motParametres) {
    for (pugi::xml_node c = n.child("PARAM"); c && static_cast<int>(r.parametres.size()) < MaxParametres;
         c = c.next_sibling("PARAM")) {
      std::string p = c.attribute("Nom").as_string();
      const double valeur = LitNoeudFloat(c);
      if (!p.empty() && std::isfinite(valeur)) r.parametres.emplace_back(std::move(p), valeur);
    }
  } else {
    // Replaces the lines held so far, and those beyond MaxLignesModeleEuler are cut off.
    r.modele = DecoupeDelimite(n.text().get(), finLigneEuler);
    if (static_cast<int>(r.modele.size()) > MaxLignesModeleEuler) r.modele.resize(MaxLignesModeleEuler);
    r.avecModele = true;
  }
}

std::string texteEuler(const TetatsAnalyse& e) {
  const TmodeleEuler& r = e.euler;
  std::string t;
  if (r.avecModele)
    for (const auto& l : r.modele) t += l + "\n";
  if (r.nbrePas > 0) t += std::to_string(r.nbrePas) + " pas\n";
  for (const auto& [nom, valeur] : r.parametres) t += nom + " = " + nombre(valeur) + "\n";
  return t;
}

// Both a model and parameters are needed; lines alone, or a number of steps alone, do not count.
bool poseEuler(const TetatsAnalyse& e) { return e.euler.avecModele && !e.euler.parametres.empty(); }

// ---- Each page's marks ---------------------------------------------------------------

const TreglagesPageFichier* reglagesEcrits(const TetatsAnalyse& e, int p) {
  // Pages count from 1 and entries from 0. The null pointer lets writers pass over a page without
  // settings, and nothing is created on this side.
  if (p < 1 || p > static_cast<int>(e.reglagesPages.size())) return nullptr;
  return &e.reglagesPages[static_cast<std::size_t>(p - 1)];
}

// The reading counterpart of reglagesEcrits: it grows the list up to page p. It does not check p,
// so callers must keep it between 1 and MaxPages. A later growth makes the reference invalid.
TreglagesPageFichier& reglagesLus(TetatsAnalyse& e, int p) {
  auto& v = e.reglagesPages;
  if (static_cast<int>(v.size()) < p) v.resize(static_cast<std::size_t>(p));
  return v[static_cast<std::size_t>(p - 1)];
}

// A mark's value and text, in plain text (readers that do not know a code
// page read the text as it stands).
void ecritReperesKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  // The lines carry no page number; the page is the one set in e.page, which etatsPage puts at 1.
  const TreglagesPageFichier* r = reglagesEcrits(e, e.page);
  if (!r || r->reperes.empty()) return;
  f.sousSection(static_cast<int>(r->reperes.size()), "REPERE");
  for (const auto& [valeur, texte] : r->reperes) f.ecritTextePlain(TexteReelDocument(valeur) + "\t" + texte);
}

void litReperesKw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  const int n = f.NbreSection(std::numeric_limits<int>::max());
  // Without a valid page there is nowhere to put the marks, but their lines must still be consumed
  // for the next section to be found.
  if (e.page < 1 || e.page > MaxPages) {
    f.PasseLignes(n);
    return;
  }
  TreglagesPageFichier& r = reglagesLus(e, e.page);
  for (int k = 0; k < n; ++k) {
    const std::string ligne = f.LitDonneeTextePlain();
    const std::size_t tab = ligne.find('\t');
    // Cut at the first tab: "12.5", a tab and "Pic" give 12.5 and Pic, and later tabs stay in the
    // text. A line without a tab is all value, and its mark has an empty text.
    const std::string_view valeur = std::string_view(ligne).substr(0, tab);
    double x;
    // Two ways of reading are tried, the second on the trimmed text. A value that fails both stops
    // the reading of the document, whereas litRepereXml only passes over such a mark.
    if (!TexteReelKw3(valeur, x)) {
      x = StrToReel(RogneBlancs(valeur));
      if (std::isnan(x)) throw ELectureKw3(messageErreurLectureFichier);
    }
    r.reperes.emplace_back(x, tab == std::string::npos ? std::string() : ligne.substr(tab + 1));
  }
}

// One element per mark: its text, the page and the value as attributes.
void ecritRepereXml(pugi::xml_node parent, const TetatsAnalyse& e, int p) {
  const TreglagesPageFichier* r = reglagesEcrits(e, p);
  if (!r) return;
  for (const auto& [valeur, texte] : r->reperes) {
    pugi::xml_node n = EcritNoeudStr(parent, "REPERE", TexteXmlValide(texte));
    n.append_attribute("Page").set_value(p);
    n.append_attribute("Valeur").set_value(TexteReelExact(valeur).c_str());
  }
}

// The page is the index the caller gives; the Page attribute is not looked at here.
void litRepereXml(pugi::xml_node n, int p, TetatsAnalyse& e) {
  if (p < 1 || p > MaxPages) return;
  const double x = StrToReel(n.attribute("Valeur").as_string());
  if (!std::isnan(x)) reglagesLus(e, p).reperes.emplace_back(x, n.text().get());
}

std::string texteReperes(const TetatsAnalyse& e) {
  std::string t;
  for (std::size_t p = 0; p < e.reglagesPages.size(); ++p)
    for (const auto& [valeur, texte] : e.reglagesPages[p].reperes)
      t += "page " + std::to_string(p + 1) + " : " + nombre(valeur) + " '" + texte + "'\n";
  return t;
}

bool poseReperes(const TetatsAnalyse& e) {
  return std::any_of(e.reglagesPages.begin(), e.reglagesPages.end(), [](const auto& r) { return !r.reperes.empty(); });
}

// ---- The pages left out ----------------------------------------------------------------

// The text document's page OPTIONS hold it already.
void ecritLaisseeKw3(TecrivainKw3&, const TetatsAnalyse&) {}
// The table's entry lists no word for the text format, so ChampKw3 does not lead here. The pair
// still has to exist, as EcritChampsPageKw3 calls the writer of each page entry without testing
// it.
void litLaisseeKw3(TlecteurKw3&, std::string_view, TetatsAnalyse&) {}

// One empty element per page left out (a document that takes every page
// is as before).
void ecritLaisseeXml(pugi::xml_node parent, const TetatsAnalyse& e, int p) {
  const TreglagesPageFichier* r = reglagesEcrits(e, p);
  if (r && r->laissee) parent.append_child("PAGEINACTIVE").append_attribute("Page").set_value(p);
}

// The element's presence is the whole information; its content is not read.
void litLaisseeXml(pugi::xml_node, int p, TetatsAnalyse& e) {
  if (p >= 1 && p <= MaxPages) reglagesLus(e, p).laissee = true;
}

std::string texteLaissees(const TetatsAnalyse& e) {
  std::string t;
  for (std::size_t p = 0; p < e.reglagesPages.size(); ++p)
    if (e.reglagesPages[p].laissee) t += "page " + std::to_string(p + 1) + " laissée\n";
  return t;
}

bool poseLaissees(const TetatsAnalyse& e) {
  return std::any_of(e.reglagesPages.begin(), e.reglagesPages.end(), [](const auto& r) { return r.laissee; });
}

// ---- The variables graph's model panel ------------------------------------------------

constexpr const char* motPanneau = "PANNEAU REPLIE";
constexpr const char* elementPanneau = "PanneauReplie";

void ecritPanneauKw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  // Only the folded state is written, so a document without the section leaves panneauReplie at
  // the value it had.
  if (!e.panneauReplie) return;
  f.sousSection(1, motPanneau);
  f.ecritBooleen(true);
}

void litPanneauKw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  const int n = f.NbreSection(1 << 20);
  if (n >= 1) e.panneauReplie = f.LitBooleen();
  f.PasseLignes(n - 1);
}

void ecritPanneauXml(pugi::xml_node parent, const TetatsAnalyse& e, int) {
  if (e.panneauReplie) EcritNoeudBool(parent, elementPanneau, true);
}

void litPanneauXml(pugi::xml_node n, int, TetatsAnalyse& e) { e.panneauReplie = LitNoeudBool(n); }

std::string textePanneau(const TetatsAnalyse& e) { return e.panneauReplie ? "replié" : std::string(); }

bool posePanneau(const TetatsAnalyse& e) { return e.panneauReplie; }

// ---- Each page's 95 % uncertainties ----------------------------------------------------

constexpr const char* motIncert95 = "STDEV PARAM";
constexpr const char* elementIncert95 = "ValIncert95";

// One line a parameter, after the page's parameters and their
// uncertainties.
void ecritIncert95Kw3(TecrivainKw3& f, const TetatsAnalyse& e) {
  const TreglagesPageFichier* r = reglagesEcrits(e, e.page);
  if (!r || r->incert95.empty()) return;
  f.sousSection(static_cast<int>(r->incert95.size()), motIncert95);
  // A parameter without an uncertainty is written as NaN rather than left out, since the line's
  // rank is the parameter's number.
  for (const auto& u : r->incert95) f.ecritReel(u.value_or(NaN));
}

void litIncert95Kw3(TlecteurKw3& f, std::string_view, TetatsAnalyse& e) {
  const int n = f.NbreSection(std::numeric_limits<int>::max());
  // Tested before reglagesLus, which grows the list to the page and uses page - 1 as a subscript.
  // A count beyond MaxParametres ends the reading with an error instead of being cut.
  if (n < 0 || n > MaxParametres || e.page < 1 || e.page > MaxPages) throw ELectureKw3(messageDonneesIncorrectes);
  auto& v = reglagesLus(e, e.page).incert95;
  for (int k = 0; k < n; ++k) v.emplace_back(f.LitReel());
}

// Under the element of parameter k, one a page (older readers walk past
// them and compute them again from ValIncert).
void ecritIncert95Xml(pugi::xml_node parent, const TetatsAnalyse& e, int k) {
  // Here k is the parameter and the loop runs over the pages. A page without a value still gets an
  // element, holding NaN.
  for (std::size_t j = 0; j < e.reglagesPages.size(); ++j) {
    const auto& v = e.reglagesPages[j].incert95;
    const double u = k >= 1 && k <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(k - 1)].value_or(NaN) : NaN;
    EcritNoeudFloat(parent, elementIncert95, u).append_attribute("Page").set_value(static_cast<int>(j) + 1);
  }
}

// The page comes from e.page and k is the parameter, so the caller must set e.page before each
// page's element. Growing the list leaves lower ranks without a value, and DonneReglagesPage does
// not touch those.
void litIncert95Xml(pugi::xml_node n, int k, TetatsAnalyse& e) {
  if (k < 1 || k > MaxParametres || e.page < 1 || e.page > MaxPages) return;
  auto& v = reglagesLus(e, e.page).incert95;
  if (static_cast<int>(v.size()) < k) v.resize(static_cast<std::size_t>(k));
  v[static_cast<std::size_t>(k - 1)] = LitNoeudFloat(n);
}

std::string texteIncert95(const TetatsAnalyse& e) {
  std::string t;
  for (std::size_t p = 0; p < e.reglagesPages.size(); ++p) {
    const auto& v = e.reglagesPages[p].incert95;
    if (v.empty()) continue;
    t += "page " + std::to_string(p + 1) + " :";
    for (const auto& u : v) t += u ? ' ' + nombre(*u) : std::string(" -");
    t += '\n';
  }
  return t;
}

// NaN entries do not count, as the readers store a NaN they meet as a value like another.
bool poseIncert95(const TetatsAnalyse& e) {
  for (const auto& r : e.reglagesPages)
    for (const auto& u : r.incert95)
      if (u && std::isfinite(*u)) return true;
  return false;
}

}  // namespace

// Built at the first call and shared after it. An entry's fields are positional: key, French name,
// section, text words, XML elements, format note, then the six functions in the order text writer,
// text reader, XML writer, XML reader, text form, test. Searches return the first match, so a word
// or element must be unique within its section, though REPERE or MODELE may serve in both formats.
// The order of entries is also the order in which page fields are written and in which
// TexteEtatsAnalyse lists them.
const std::vector<TchampDocument>& ChampsDocument() {
  static const std::vector<TchampDocument> table = {
      {Tchamp::ajustementsPages, "ajustements des pages", TsectionChamp::grapheVariab,
       {"MODELECALC", "ETAT MODELE", "ECART MODELE"}, {"MODELECALC"}, "Page, Etat, Ecart1..n ; texte : calculée",
       ecritPagesKw3, litPagesKw3, ecritPageXml, litPageXml, textePages, posePages},
      {Tchamp::ajustementGlb, "ajustement du graphe des paramètres", TsectionChamp::grapheParam, {"AJUSTEMENT"},
       {"AJUSTEMENT"}, "Etat ; enfants Ecart, Incertitude, Incertitude95 (Index)", ecritGlbKw3, litGlbKw3, ecritGlbXml,
       litGlbXml, texteGlb, poseGlb},
      {Tchamp::unitesGlb, "unités des paramètres globaux", TsectionChamp::enTete, {"UNITE GLB"}, {"Unité"},
       "enfant de PARAMGLB", ecritUnitesKw3, litUnitesKw3, ecritUniteXml, litUniteXml, texteUnites, poseUnites},
      {Tchamp::modeleEuler, "modèle de la fenêtre d'Euler", TsectionChamp::euler, {"MODELE", motPas, motParametres},
       {"MODELE", "NbrePas", motParametres}, "texte ; NbrePas ; PARAMETRES/PARAM (Nom)", ecritEulerKw3, litEulerKw3, ecritEulerXml, litEulerXml,
       texteEuler, poseEuler},
      {Tchamp::reperesPages, "repères des pages", TsectionChamp::page, {"REPERE"}, {"REPERE"},
       "Page, Valeur ; texte", ecritReperesKw3, litReperesKw3, ecritRepereXml, litRepereXml, texteReperes, poseReperes},
      {Tchamp::pagesLaissees, "pages laissées de côté", TsectionChamp::page, {}, {"PAGEINACTIVE"}, "Page",
       ecritLaisseeKw3, litLaisseeKw3, ecritLaisseeXml, litLaisseeXml, texteLaissees, poseLaissees},
      {Tchamp::panneauModele, "panneau de modélisation replié", TsectionChamp::grapheVariab, {motPanneau},
       {elementPanneau}, "booléen", ecritPanneauKw3, litPanneauKw3, ecritPanneauXml, litPanneauXml, textePanneau,
       posePanneau},
      {Tchamp::incertitudes95, "incertitudes à 95 % des paramètres", TsectionChamp::parametres, {motIncert95},
       {elementIncert95}, "Page ; valeur, sous PARAMETRE", ecritIncert95Kw3, litIncert95Kw3, ecritIncert95Xml,
       litIncert95Xml, texteIncert95, poseIncert95},
      {Tchamp::affichageParametres, "affichage des paramètres", TsectionChamp::enTete, {motAffichageParametres},
       {"Format", "Precision"}, "enfants de PARAMETRE, PARAMGLB", ecritAffichageKw3, litAffichageKw3,
       ecritAffichageXml, litAffichageXml, texteAffichage, poseAffichage},
  };
  return table;
}

// Returns the first entry for a key that has none, so that the reference is valid in each case.
const TchampDocument& Champ(Tchamp c) {
  for (const auto& d : ChampsDocument())
    if (d.champ == c) return d;
  return ChampsDocument().front();
}

// The section counts as much as the word, since the same word may mean something else in another
// part of the document. Null tells the caller that no entry handles it.
const TchampDocument* ChampKw3(TsectionChamp section, std::string_view mot) {
  for (const auto& d : ChampsDocument())
    if (d.section == section && std::find(d.motsKw3.begin(), d.motsKw3.end(), mot) != d.motsKw3.end()) return &d;
  return nullptr;
}

const TchampDocument* ChampXml(TsectionChamp section, std::string_view element) {
  for (const auto& d : ChampsDocument())
    if (d.section == section && std::find(d.elementsXml.begin(), d.elementsXml.end(), element) != d.elementsXml.end())
      return &d;
  return nullptr;
}

// Gathers in one structure what the writers need, from the parameters, then the pages, then the
// windows. It takes copies of units, formats and page settings, so later changes to the live
// objects do not show in it.
TetatsAnalyse EtatsAnalyseDocument() {
  TetatsAnalyse e;
  const int ng = std::clamp(NbreParametres[ParamGlb], 0, MaxParametres);
  for (int k = 1; k <= ng; ++k)
    if (const Tgrandeur* g = parametres[static_cast<std::size_t>(rangParam(ParamGlb))][static_cast<std::size_t>(k)])
      e.unitesGlb.push_back(g->nomUnite());
  // The parameters written in the documents whose display is not the
  // default one.
  for (const bool glb : {false, true}) {
    // The page model's parameters stop at the number the documents write, so no display is kept
    // for a parameter that has no place in the file.
    const int n = glb ? ng : std::min(NbreParamModeleEcrits(), MaxParametres);
    const int rang = rangParam(glb ? ParamGlb : ParamNormal);
    for (int k = 1; k <= n; ++k)
      if (const Tgrandeur* g = parametres[static_cast<std::size_t>(rang)][static_cast<std::size_t>(k)];
          g && (g->FormatU != fDefaut || g->PrecisionU != precision))
        e.affichageParametres.push_back({glb, k, g->FormatU, g->PrecisionU});
  }
  // A page that does not exist still gets an empty entry: the rank in the list is the page number,
  // and leaving one out would shift the pages after it.
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    e.reglagesPages.push_back(pages[static_cast<std::size_t>(p)] ? ReglagesPage(*pages[static_cast<std::size_t>(p)])
                                                                  : TreglagesPageFichier{});
  const auto& w = fenetresDocument;
  // The windows come last, once the rest is in place, and one that is not there is passed over.
  // The casts bring the pointers to one type, which a braced list in a for loop requires.
  for (TconfigFenetre* f : {static_cast<TconfigFenetre*>(w.grapheVariab), static_cast<TconfigFenetre*>(w.grapheParam), w.euler})
    if (f) f->PrendEtats(e);
  return e;
}

// Changes only the parameters listed; the others keep their display. The parameters must exist by
// then, as an entry whose parameter is null is skipped and not kept for later.
void DonneAffichageParametres(const TetatsAnalyse& e) {
  for (const TaffichageParametre& a : e.affichageParametres) {
    if (!affichageValide(a)) continue;
    Tgrandeur* g = parametres[static_cast<std::size_t>(rangParam(a.glb ? ParamGlb : ParamNormal))]
                             [static_cast<std::size_t>(a.index)];
    if (!g) continue;
    g->FormatU = static_cast<TnombreFormat>(a.format);
    g->PrecisionU = a.precision;
  }
}

std::string TexteEtatsAnalyse(const TetatsAnalyse& e) {
  std::string r;
  for (const auto& d : ChampsDocument()) r += std::string(d.nom) + " :\n" + d.texte(e) + "\n";
  return r;
}

// Takes a page's settings in the form the files use. The uncertainties stop at the number of
// parameters written, and parameter k, counted from 1 in the page, goes to entry k - 1.
TreglagesPageFichier ReglagesPage(const Tpage& p) {
  TreglagesPageFichier r;
  for (const Trepere& m : p.ListeRepere) r.reperes.emplace_back(m.Valeur, m.Texte);
  r.laissee = !p.Active;
  const int c = NbreParamModeleEcrits();
  for (int k = 1; k <= c; ++k) r.incert95.emplace_back(p.incert95Param[static_cast<std::size_t>(k)]);
  return r;
}

// Adds to the page without resetting it. The readers below bring one field at a time in an
// otherwise empty structure, so a default here means "not given": laissee can turn Active off but
// not on, and an uncertainty without a value leaves the page's own. Setting the defaults too would
// undo the fields read before.
void DonneReglagesPage(const TreglagesPageFichier& r, Tpage& p) {
  for (const auto& [valeur, texte] : r.reperes) p.AjouteRepere(valeur, texte);
  if (r.laissee) p.Active = false;
  for (std::size_t k = 0; k < r.incert95.size() && k < static_cast<std::size_t>(MaxParametres); ++k)
    if (r.incert95[k]) p.incert95Param[k + 1] = *r.incert95[k];
}

namespace {

// Presents one page as if it were page 1 of a document, whatever its real number, so that the
// writers meant for a whole document can serve for it.
TetatsAnalyse etatsPage(const Tpage& p) {
  TetatsAnalyse e;
  e.reglagesPages.push_back(ReglagesPage(p));
  e.page = 1;
  return e;
}

}  // namespace

void EcritChampsPageKw3(TecrivainKw3& f, const Tpage& p) {
  const TetatsAnalyse e = etatsPage(p);
  for (const auto& d : ChampsDocument())
    if (d.section == TsectionChamp::page) d.ecritKw3(f, e);
}

void EcritChampPageKw3(const TchampDocument& c, TecrivainKw3& f, const Tpage& p) { c.ecritKw3(f, etatsPage(p)); }

// Field by field, then page by page: the marks of all the pages come before the first page left
// out. Each writer puts the page number in its element, so the reader can sort them out.
void EcritChampsPagesXml(pugi::xml_node racine, const TetatsAnalyse& e) {
  for (const auto& d : ChampsDocument())
    if (d.section == TsectionChamp::page)
      for (int p = 1; p <= static_cast<int>(e.reglagesPages.size()); ++p) d.ecritXml(racine, e, p);
}

// Reads into a fresh structure whose only page is number 1, then applies it. The page is touched
// only after the reader returns, so a reading that throws leaves it unchanged.
void LitChampPageKw3(const TchampDocument& c, TlecteurKw3& f, std::string_view mot, Tpage& p) {
  TetatsAnalyse e;
  e.page = 1;
  c.litKw3(f, mot, e);
  if (!e.reglagesPages.empty()) DonneReglagesPage(e.reglagesPages.front(), p);
}

// What index means depends on the entry. For the 95 % uncertainties it is the parameter's number,
// the page being the 1 set here. The readers of marks and of pages left out take it as the page
// number, so it must be 1 for them: with 3 their data would land in the third entry, and only the
// first is applied.
void LitChampPageXml(const TchampDocument& c, pugi::xml_node n, Tpage& p, int index) {
  TetatsAnalyse e;
  e.page = 1;
  c.litXml(n, index, e);
  if (!e.reglagesPages.empty()) DonneReglagesPage(e.reglagesPages.front(), p);
}
