/*
 * Reads a VOTable XML file into the document, as new quantities or as more pages for existing
 * ones. The file is parsed whole, then TlecteurVot walks the element tree: column definitions fill
 * its tables of quantity and kind, which decide how cell texts are converted. One counter, col,
 * serves both definitions and cells, so definitions must come before the data and the counter must
 * return to 0 between them. For a new document the date and target columns are then reworked, and
 * the graph axes are set last, from the corrected column indices.
 */
#include "import/votable.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "docfiles/configfenetres.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatregional.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {

constexpr int MaxColonnesVot = 33;
// Bounds the recursion of parcours: the root is at depth 0, depth 64 is still read and depth 65
// throws.
constexpr int ProfondeurMaxXml = 64;
// Subtracting this turns a Julian day into the day count used for dates: 2451545.0 gives 36526.5,
// noon on 1 January 2000.
constexpr double JourJulien1899 = 2415018.5;  // 30 December 1899, 0 h

// How the text of a cell is converted: champ and description choose the kind of a column, cellule
// applies it.
enum class Tgenre { texte, nombre, dateIso, angleSexa, heureSexa, entier, booleen };

// The prefixes bound by xmlns declarations in scope, innermost last.
using TliaisonsXml = std::vector<std::pair<std::string, std::string>>;

// The liaisons of an element: its parent's plus its own declarations.
TliaisonsXml LiaisonsDe(pugi::xml_node n, const TliaisonsXml& parent) {
  // Own declarations go after the inherited ones, so the backward search in NomVot meets the
  // innermost binding first.
  TliaisonsXml l = parent;
  for (pugi::xml_attribute a : n.attributes()) {
    const std::string_view nom = a.name();
    if (nom == "xmlns") l.emplace_back("", a.value());
    else if (nom.starts_with("xmlns:")) l.emplace_back(std::string(nom.substr(6)), a.value());
  }
  return l;
}

bool DeclareEspaces(pugi::xml_node n) {
  for (pugi::xml_attribute a : n.attributes())
    if (std::string_view(a.name()).starts_with("xmlns")) return true;
  return false;
}

// The element's name within the VOTable namespace, else "". An element is
// known by its namespace, never by its prefix: the default namespace (as
// archives write them), any prefix bound to the VOTable namespace, the
// namespace-less first version, and the ephemeris service's "vot:" (also
// undeclared) are read alike.
std::string NomVot(pugi::xml_node n, const TliaisonsXml& liaisons) {
  const std::string_view complet = n.name();
  const std::size_t deuxPoints = complet.find(':');
  const std::string prefixe(deuxPoints == std::string_view::npos ? std::string_view() : complet.substr(0, deuxPoints));
  const std::string_view local = deuxPoints == std::string_view::npos ? complet : complet.substr(deuxPoints + 1);
  const std::string* espace = nullptr;
  for (auto it = liaisons.rbegin(); it != liaisons.rend() && !espace; ++it)
    if (it->first == prefixe) espace = &it->second;
  bool votable;
  // A declared prefix is judged by its namespace, whatever version follows the common start. An
  // undeclared one passes when it is empty or vot: vot:TABLE gives TABLE, while abc:TABLE gives an
  // empty name and parcours just goes through its children.
  if (espace) votable = espace->empty() || espace->starts_with("http://www.ivoa.net/xml/VOTable");
  else votable = prefixe.empty() || prefixe == "vot";
  return votable ? std::string(local) : std::string();
}

// State of the walk through one file. col is the column being defined or read, rang the row being
// filled; -1 in rang means that cells have no row to go to.
struct TlecteurVot {
  bool nouveau = true;
  std::array<int, MaxColonnesVot> colonne{};
  std::array<Tgenre, MaxColonnesVot> genre{};
  int col = 0, rang = 0;
  long long audela = 0;  // rows beyond a page
  // Columns noted for the graph; 0 means not found, so the first column is not picked through
  // these.
  int colX = 0, colY = 0, colLong = 0, colDist = 0;
  int indexT = GrandeurInconnue;
  double premiereDate = NaN;
  // True once a column is in d:m:s or deg; repereGraphe then looks for polar axes instead of X and
  // Y.
  bool angle = false;
  std::string commentaire;
  TFormatSettings iso;

  int quantite() const { return col < MaxColonnesVot ? colonne[static_cast<std::size_t>(col)] : GrandeurInconnue; }

  void cellule(const std::string& texte) {
    const int q = quantite();
    Tpage* p = PageCourante();
    // Drops the cell when its column has no quantity, when there is no page, or when the page is
    // full and parcours has set rang to -1.
    if (!p || !IndexGrandeurValide(q) || rang < 0) return;
    const Tgenre g = genre[static_cast<std::size_t>(col)];
    const bool estDate = grandeurs[static_cast<std::size_t>(q)]->nom == "Date";
    double v = NaN;
    switch (g) {
      case Tgenre::texte: p->setTexteVar(q, rang, texte); return;
      case Tgenre::entier: case Tgenre::booleen: return;
      case Tgenre::nombre:
        v = StrToReel(texte);
        if (estDate) v -= JourJulien1899;
        break;
      case Tgenre::dateIso: {
        // With a T, day and time are converted apart and added: 2020-03-01T12:00:00.5 loses its .5
        // and gives 43891 + 0.5.
        const std::size_t t = texte.find('T');
        if (t == std::string::npos) {
          if (!StrToDateFS(texte, v, iso)) v = NaN;
        } else {
          std::string d = texte.substr(0, t);
          NettoieNom(d);
          std::string h = texte.substr(t + 1);
          if (auto p2 = h.find('.'); p2 != std::string::npos) h.erase(p2);
          double jd = 0, fh = 0;
          v = StrToDateFS(d, jd, iso) && StrToTimeFS(h, fh) ? jd + fh : NaN;
        }
        break;
      }
      case Tgenre::angleSexa: {
        std::array<std::string, 3> groupes;
        int n = 0;
        for (char c : texte) {
          // A separator moves to the next group when the current one has text, so leading or
          // doubled spaces count for nothing. Other characters are dropped, as is whatever follows
          // the third group: -12 30 15 gives -12, 30 and 15.
          if (c == '\t' || c == ' ' || c == '|') {
            if (n < 3 && !groupes[static_cast<std::size_t>(n)].empty()) ++n;
          } else if (std::string_view("+-.0123456789E").find(c) != std::string_view::npos && n < 3) {
            groupes[static_cast<std::size_t>(n)] += c;
          }
        }
        v = DegMinSecToFloat(groupes[0], groupes[1], groupes[2]);
        break;
      }
      case Tgenre::heureSexa: {
        std::string s = texte.substr(0, texte.find('.'));
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        int separateurs = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
          if (s[i] == ' ') {
            if (i > 0 && s[i - 1] == ':') s[i] = '0';
            else {
              s[i] = ':';
              ++separateurs;
            }
          }
        if (separateurs < 2) s = "0:" + s;
        double f = 0;
        // The time is a fraction of a day and a day is a full turn: 12 30 45 is 12.5125 h, thus
        // 187.6875 degrees.
        v = StrToTimeFS(s, f) ? f * 360 : NaN;
        break;
      }
    }
    if (estDate && !nouveau) {
      // The date as text, and t in days from the first row.
      p->setTexteVar(q, rang, FormatDateTimeFS("dd mmm yyyy", v));
      // Set once per file, from the first date that could be read, so t runs on from page to page;
      // until then the difference is NaN.
      if (std::isnan(premiereDate)) premiereDate = v;
      if (IndexGrandeurValide(indexT)) EcritValeur(*p, indexT, rang, v - premiereDate);
      return;
    }
    EcritValeur(*p, q, rang, v);
  }

  // Reads the attributes of a column definition in file order. For a new document they name and
  // describe the quantity just made by parcours; when appending, the name looks up an existing
  // quantity and units are left alone, but the kind is still set because cellule needs it.
  void champ(pugi::xml_node n) {
    for (pugi::xml_attribute a : n.attributes()) {
      const std::string nom = a.name(), valeur = a.value();
      const bool colValide = col < MaxColonnesVot;
      const std::size_t c = static_cast<std::size_t>(std::min(col, MaxColonnesVot - 1));
      if (!colValide) return;
      if (nom == "name") {
        if (nouveau) {
          const int q = colonne[c];
          if (!IndexGrandeurValide(q)) continue;
          std::string n2 = valeur, sens;
          static const char* table[][3] = {
              {"Date", "Date", "Date"},
              {"Rise Time", "tLever", "instant de lever du soleil"},
              {"Rise Azimuth", "aLever", "azimuth lever du soleil"},
              {"Transit Time", "tMeridien", "instant de passage au méridien du soleil'"},
              {"Transit Elevation", "eMeridien", "élévation du soleil"},
              {"Set Time", "tCoucher", "instant de coucher du soleil"},
              {"Set Azimuth", "aCoucher", "azimuth coucher du soleil"}};
          for (auto& l : table)
            if (valeur == l[0]) {
              n2 = l[1];
              sens = l[2];
            }
          // A field name the name rules refuse (empty, taken, a keyword)
          // leaves the column its provisional name.
          if (NomCorrect(n2, q)) grandeurs[static_cast<std::size_t>(q)]->nom = n2;
          if (!sens.empty()) FixeSignification(q, sens);
          std::string m = valeur;
          // Capitals for ASCII letters, so the tests below ignore case. The last column that
          // matches wins.
          for (char& ch : m)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
          if (m.find("LONG") != std::string::npos) colLong = col;
          else if (m == "X") colX = col;
          else if (m == "Y") colY = col;
          else if (m == "DOBS") colDist = col;
          else if (m.find("DIST") != std::string::npos) colDist = col;
        } else {
          colonne[c] = IndexGrandeur(valeur);
        }
      } else if (nom == "unit") {
        // The ephemeris service writes its units between double quotes
        // ("h:m:s", "deg"); other writers without: both are read.
        std::string u = valeur;
        if (u.size() >= 2 && u.front() == '"' && u.back() == '"') u = u.substr(1, u.size() - 2);
        if (u == "h:m:s") {
          genre[c] = Tgenre::heureSexa;
          // Degrees, not hours, because cellule turns the time into an angle.
          if (nouveau) FixeUnite(colonne[c], "\u00B0");
        } else if (u == "d:m:s") {
          genre[c] = Tgenre::angleSexa;
          if (nouveau) FixeUnite(colonne[c], "\u00B0");
          angle = true;
        } else if (u == "deg") {
          genre[c] = Tgenre::nombre;
          angle = true;
        }
        if (genre[c] == Tgenre::nombre && nouveau) {
          if (u == "deg") u = "\u00B0";
          else if (u == "au") u = "ua";
          FixeUnite(colonne[c], u);
        }
      } else if (nom == "datatype") {
        if (valeur == "char" || valeur == "unicodechar") genre[c] = Tgenre::texte;
        else if (valeur == "double" || valeur == "float") genre[c] = Tgenre::nombre;
        else if (valeur == "short" || valeur == "long" || valeur == "int") genre[c] = Tgenre::entier;
        else if (valeur == "boolean") genre[c] = Tgenre::booleen;
      }
    }
  }

  // Runs for the DESCRIPTION inside a column definition, before col moves on. A mention of ISO
  // makes the column a date whatever its kind was; when appending, nothing else changes.
  void description(const std::string& texte) {
    if (col >= MaxColonnesVot) return;
    const std::size_t c = static_cast<std::size_t>(col);
    const int q = colonne[c];
    const bool isoTexte = texte.find("ISO") != std::string::npos;
    if (!nouveau) {
      if (isoTexte) genre[c] = Tgenre::dateIso;
      return;
    }
    FixeSignification(q, texte);
    if (isoTexte) {
      genre[c] = Tgenre::dateIso;
      if (IndexGrandeurValide(q)) grandeurs[static_cast<std::size_t>(q)]->FormatU = fDate;
    }
    if (texte == "Date" && genre[0] == Tgenre::texte) {
      genre[0] = Tgenre::dateIso;
      if (IndexGrandeurValide(colonne[0])) grandeurs[static_cast<std::size_t>(colonne[0])]->FormatU = fDate;
    }
    // Comes after the date tests, so a column just turned into a date is not made a text quantity.
    if (genre[c] == Tgenre::texte && IndexGrandeurValide(q)) grandeurs[static_cast<std::size_t>(q)]->fonct.genreC = g_texte;
  }

  // Handles an element, then its children, then moves the column counter. Elements without a case
  // here are simply crossed. Throws when the tree is too deep or a page cannot be added;
  // LitFichierVOTable catches both.
  void parcours(pugi::xml_node n, bool parentChamp, int profondeur, const TliaisonsXml& liaisonsParent) {
    if (profondeur > ProfondeurMaxXml) throw std::runtime_error("profondeur");
    TliaisonsXml propres;
    const bool declare = DeclareEspaces(n);
    if (declare) propres = LiaisonsDe(n, liaisonsParent);
    const TliaisonsXml& liaisons = declare ? propres : liaisonsParent;
    const std::string nom = NomVot(n, liaisons);
    if (nom == "FIELD") {
      if (nouveau && col < MaxColonnesVot) {
        // The quantity must exist before champ describes it; an x is added until the name is free.
        std::string provisoire = "xxxx";
        while (IndexNom(provisoire) != GrandeurInconnue) provisoire += "x";
        colonne[static_cast<std::size_t>(col)] = AjouteExperimentale(provisoire, Variable);
      }
      champ(n);
    } else if (nom == "TABLEDATA") {
      // The definitions have advanced col, so it returns to 0 for the first row.
      rang = -1;
      col = 0;
      if (!AjoutePage()) throw std::runtime_error("pages");
    } else if (nom == "TR") {
      Tpage* p = PageCourante();
      if (p) {
        if (p->nmes() >= MaxPoints) {
          // A row beyond a page: counted, its cells not read.
          ++audela;
          rang = -1;
        } else {
          // The row is opened before its cells are read, so a row with missing cells still counts
          // as a point.
          rang = p->nmes();
          p->setNmes(rang + 1);
        }
      }
    } else if (nom == "TD") {
      cellule(n.text().get());
      // Counts even when cellule stored nothing, which keeps the following cells in their columns.
      ++col;
    } else if (nom == "DESCRIPTION" && parentChamp) {
      description(n.text().get());
    } else if (nom == "PARAM") {
      bool retenu = false;
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string an = a.name(), av = a.value();
        // ID decides whether a value read after it in the same element is kept.
        if (an == "ID") retenu = av == "coordinates" || av == "framecentre" || av == "targetname";
        else if (an == "value" && retenu) commentaire += (commentaire.empty() ? "" : " - ") + av;
      }
    }
    for (pugi::xml_node e : n.children())
      if (e.type() == pugi::node_element) parcours(e, nom == "FIELD", profondeur + 1, liaisons);
    // Done after the children: cells need col across the whole row, and the DESCRIPTION of a field
    // needs it unchanged.
    if (nom == "TR") col = 0;
    else if (nom == "FIELD") ++col;
  }
};

// Picks the axes from the columns noted by champ: longitude and distance in polar form when angles
// were seen, X and Y when not. If the pair needed is incomplete, no axis is changed.
void repereGraphe(const TlecteurVot& L) {
  InstalleFenetresSansFenetre();
  if (!fenetresDocument.grapheVariab) return;
  TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
  auto nomCol = [&](int c) {
    const int q = c > 0 && c < MaxColonnesVot ? L.colonne[static_cast<std::size_t>(c)] : GrandeurInconnue;
    return IndexGrandeurValide(q) ? grandeurs[static_cast<std::size_t>(q)]->nom : std::string();
  };
  const bool dateTexte = IndexGrandeur("Date") != GrandeurInconnue &&
                         grandeurs[IndexGrandeur("Date")]->fonct.genreC == g_texte;
  std::string x, y;
  if (L.angle && L.colLong > 0 && L.colDist > 0) {
    x = nomCol(L.colLong);
    y = nomCol(L.colDist);
    g.OptionGraphe.set(OgPolaire);
    g.OptionGraphe.set(OgOrthonorme);
  } else if (!L.angle && L.colX > 0 && L.colY > 0) {
    x = nomCol(L.colX);
    y = nomCol(L.colY);
    g.OptionGraphe.set(OgOrthonorme);
    g.OptionGraphe.reset(OgPolaire);
  } else {
    return;
  }
  g.coordonnee[1].nomX = x;
  g.coordonnee[1].nomY = y;
  if (dateTexte) {
    g.coordonnee[2].nomX = x;
    g.coordonnee[2].nomY = "Date";
  }
  fenetresDocument.grapheVariab->setConfigCharge(true);
}

}  // namespace

bool LitFichierVOTable(const std::string& NomFichier, bool nouveau) {
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  TlecteurVot L;
  L.nouveau = nouveau;
  L.genre.fill(Tgenre::texte);
  // 0 is a valid quantity index, so the zeroed array must be filled before the walk.
  if (nouveau) L.colonne.fill(GrandeurInconnue);
  else {
    L.colonne.fill(GrandeurInconnue);
    L.indexT = IndexGrandeur("t");
  }
  L.iso.DateSeparator = '-';
  L.iso.ShortDateFormat = "yyyy-MM-dd";
  std::string octets;
  if (!LitOctetsFichier(NomFichier, octets, 256ull << 20)) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  pugi::xml_document doc;
  if (!doc.load_buffer(octets.data(), octets.size())) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  pugi::xml_node racine = doc.document_element();
  // The root may declare its own prefix, so its bindings are built before its name is tested.
  if (!racine || NomVot(racine, LiaisonsDe(racine, {})) != "VOTABLE") {
    erreurLecture = "N'est pas un fichier Votable";
    return false;
  }
  const int pagesAvant = NbrePages;
  try {
    L.parcours(racine, false, 0, {});
  } catch (const std::exception&) {
    erreurLecture = messageErreurLectureFichier;
    return false;
  }
  if (L.audela > 0 && !ConfirmeLignesIgnorees(MaxPoints, L.audela)) return false;
  Tpage* p = PageCourante();
  // A file that added no page, or whose current page has no row, is refused with the default
  // message set at the start.
  if (NbrePages <= pagesAvant || !p || p->nmes() == 0) return false;
  p->CommentaireP = L.commentaire;
  ConstruitListes();
  if (nouveau) {
    for (int i = 0; i < 2; ++i)
      if (IndexGrandeurValide(i) && grandeurs[static_cast<std::size_t>(i)]->nom == "Date") {
        // The date column becomes t; a text column Date is made.
        for (int c = 0; c < MaxColonnesVot; ++c)
          if (L.colonne[static_cast<std::size_t>(c)] == i) L.genre[static_cast<std::size_t>(c)] = Tgenre::nombre;
        grandeurs[static_cast<std::size_t>(i)]->fonct.genreC = g_experimentale;
        DateEnJours(i);
        break;
      }
    // Deleting a quantity shifts the higher indices down, hence the backward loop and the
    // renumbering: once index 0 is gone, columns holding 0, 1, 2 hold unknown, 0, 1. The unknown
    // marker itself must not be decremented.
    for (int i = 1; i >= 0; --i)
      if (IndexGrandeurValide(i) && grandeurs[static_cast<std::size_t>(i)]->nom == "Target") {
        SupprimeGrandeur(i);
        for (int& c : L.colonne) {
          if (c == i) c = GrandeurInconnue;
          else if (c > i && c != GrandeurInconnue) --c;
        }
      }
    ConstruitListes();
    // Comes last because the axes are found through the indices in colonne, which must match the
    // quantities that remain.
    repereGraphe(L);
  }
  return true;
}
