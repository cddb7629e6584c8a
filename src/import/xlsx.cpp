/*
 * Reads an xlsx workbook into the document: the first sheet creates the quantities and a page, and
 * later sheets add a page when their headers match. Tarchive inflates the XML parts under one
 * budget, chargeFeuille turns a sheet into a sparse table, and TlecteurXlsx goes down that table
 * through titles, header, a possible unit row and the values. Shared strings and styles must be
 * loaded before the sheets, because cells refer to them by index. The cells of the current row are
 * views into the sheet or the shared strings, so both must outlive them.
 */
#include "import/xlsx.h"

#include <pugixml.hpp>
#include <zip.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "docfiles/litkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatnombre.h"
#include "numeric/formatregional.h"
#include "numeric/litnombre.h"
#include "numeric/reels.h"
#include "numeric/utf8.h"

namespace {

// Columns A to H are stored; those further right count in nbreColonnes but hold no data.
constexpr int MaxColonnesXlsx = 8;
// Sheet entries read: one page each at most.
constexpr int MaxFeuillesXlsx = 4 * MaxPages;

// The workbook's zip archive, read within one budget for the whole file:
// the inflated bytes of every part read and the markup they hold (elements,
// texts and attributes make the parsed tree, about 64 bytes each), so that
// what a file can cost does not grow with the number of its parts.
class Tarchive {
public:
  explicit Tarchive(const std::string& nom) {
    int err = 0;
    z_ = zip_open(nom.c_str(), ZIP_RDONLY, &err);
  }
  ~Tarchive() {
    // Closes the archive without writing anything back.
    if (z_) zip_discard(z_);
  }
  bool ouverte() const { return z_ != nullptr; }
  // The budget is spent: the file is refused.
  bool epuise() const { return epuise_; }
  // The part inflated, at most TailleMaxPartieXlsx bytes and within what is
  // left of the budget; false when missing or larger.
  bool partie(const std::string& nom, std::string& octets) {
    octets.clear();
    if (epuise_) return false;
    zip_file_t* f = zip_fopen(z_, nom.c_str(), 0);
    if (!f) return false;
    zip_stat_t st;
    // The declared size merely prepares the buffer, capped by the limits; the loop below counts
    // the bytes really inflated.
    if (zip_stat(z_, nom.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
      octets.reserve(static_cast<std::size_t>(std::min<std::uint64_t>({st.size, TailleMaxPartieXlsx, resteOctets_})));
    char tampon[65536];
    bool ok = true;
    for (;;) {
      const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      const std::size_t m = static_cast<std::size_t>(n);
      std::uint64_t balises = 0;
      // A less-than sign counts 2, for an element and a text, and an equals sign 1, for an
      // attribute: four of the first and one of the second cost 9.
      for (std::size_t i = 0; i < m; ++i) balises += tampon[i] == '<' ? 2 : tampon[i] == '=' ? 1 : 0;
      // Tested before subtracting, as the unsigned remainders would wrap round. A part over its
      // own limit fails alone; one that overruns the shared budget sets epuise_, after which no
      // further part is read.
      if (octets.size() + m > TailleMaxPartieXlsx || m > resteOctets_ || balises > resteBalises_) {
        ok = false;
        if (m > resteOctets_ || balises > resteBalises_) epuise_ = true;
        break;
      }
      resteOctets_ -= m;
      resteBalises_ -= balises;
      octets.append(tampon, m);
    }
    zip_fclose(f);
    // A fresh string rather than clear, which would keep the memory of the refused part.
    if (!ok) octets = std::string();
    return ok;
  }

private:
  zip_t* z_ = nullptr;
  std::uint64_t resteOctets_ = TailleMaxClasseurXlsx;
  std::uint64_t resteBalises_ = BalisesMaxClasseurXlsx;
  bool epuise_ = false;
};

// The part parsed in place (no copy of its bytes): octets must live as long
// as doc.
bool chargeXml(Tarchive& a, const std::string& nom, std::string& octets, pugi::xml_document& doc) {
  if (!a.partie(nom, octets)) return false;
  return static_cast<bool>(doc.load_buffer_inplace(octets.data(), octets.size()));
}

// The text of a string item: <t> or the runs <r><t>.
std::string texteItem(pugi::xml_node si) {
  // A plain text wins; otherwise the runs of a rich text are joined in order, Te and mp giving
  // Temp.
  if (pugi::xml_node t = si.child("t")) return t.text().get();
  std::string r;
  for (pugi::xml_node run : si.children("r")) r += run.child("t").text().get();
  return r;
}

// True when a number format shows a date or time: one of the built-in ids tested first, or a
// custom code with a letter d, m, y, h or s outside quotes and brackets. yyyy-mm-dd qualifies at
// its first y; [Red]0.00 does not, its letters being in brackets.
bool formatDate(int id, const std::map<int, std::string>& formats) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  auto it = formats.find(id);
  if (it == formats.end()) return false;
  bool guillemets = false, crochet = false;
  for (char c : it->second) {
    if (c == '"') guillemets = !guillemets;
    else if (c == '[') crochet = true;
    else if (c == ']') crochet = false;
    else if (!guillemets && !crochet && std::string_view("dmyhsDMYHS").find(c) != std::string_view::npos) return true;
  }
  return false;
}

// A cell as stored: its own text, or the index of its shared string (a
// shared string is never copied into each cell that names it).
struct Tcellule {
  std::string texte;
  double valeur = NaN;
  // Index in the shared strings; -1 when texte holds the content.
  int partage = -1;
  bool nombre = false;
};
using Tligne = std::array<Tcellule, MaxColonnesXlsx>;

// A sparse sheet: rows without a stored cell are absent from lignes and read as blank. The two
// counts are the furthest column and row met, counted from 1.
struct Tfeuille {
  std::map<int, Tligne> lignes;  // row index from 0
  int nbreColonnes = 0, nbreLignes = 0;
};

// Column index of a reference such as "C12" (A = 0); -1 when not a reference.
int colonneRef(std::string_view r, int& ligne) {
  int c = 0;
  std::size_t i = 0;
  while (i < r.size() && r[i] >= 'A' && r[i] <= 'Z') {
    // Letters are digits in base 26 with A = 1: AB gives 1 * 26 + 2 = 28, returned as 27. The
    // limit below also stops a long run of letters from overflowing c.
    c = c * 26 + (r[i] - 'A' + 1);
    if (c > 16384) return -1;
    ++i;
  }
  if (i == 0) return -1;
  if (!TexteEntier(r.substr(i), ligne) || ligne < 1 || ligne > MaxPoints + 64) return -1;
  return c - 1;
}

bool chargeFeuille(Tarchive& a, const std::string& nom, const std::vector<std::string>& partages,
                   const std::vector<bool>& stylesDate, Tfeuille& F) {
  // Declared before doc so that it is destroyed after it: the tree points into these bytes.
  std::string octets;
  pugi::xml_document doc;
  if (!chargeXml(a, nom, octets, doc)) return false;
  int derniereLigne = 0;
  for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row")) {
    // A row without a number follows the last accepted one; rows out of range are skipped and do
    // not move that count.
    int numLigne = row.attribute("r").as_int(derniereLigne + 1);
    if (numLigne < 1 || numLigne > MaxPoints + 64) continue;
    derniereLigne = numLigne;
    int col = 0;
    for (pugi::xml_node c : row.children("c")) {
      int l = numLigne;
      // A cell without a reference takes the column after the previous one; a bad reference gives
      // -1 and drops the rest of the row. The row in the reference is only checked: the cell is
      // stored under the number of its row element.
      if (pugi::xml_attribute r = c.attribute("r")) col = colonneRef(r.value(), l);
      if (col < 0) break;
      F.nbreColonnes = std::max(F.nbreColonnes, col + 1);
      F.nbreLignes = std::max(F.nbreLignes, numLigne);
      if (col >= MaxColonnesXlsx) {
        ++col;
        continue;
      }
      Tcellule& cel = F.lignes[numLigne - 1][static_cast<std::size_t>(col)];
      const std::string t = c.attribute("t").value();
      const char* v = c.child("v").text().get();
      if (t == "s") {
        // An index outside the table leaves the cell empty instead of reaching outside partages.
        const long i = c.child("v").text().as_llong(-1);
        cel.texte.clear();
        cel.partage = i >= 0 && static_cast<std::size_t>(i) < partages.size() ? static_cast<int>(i) : -1;
      } else if (t == "inlineStr") {
        cel.texte = texteItem(c.child("is"));
      } else if (t == "str") {
        cel.texte = v;
      } else if (t == "b" || t == "e") {
        cel.texte.clear();
      } else if (*v) {
        // A number cell: its stored double.
        const std::string_view s = v;
        double x = NaN;
        if (TexteReel(s, '.', x)) {
          cel.valeur = x;
          cel.nombre = true;
          const long style = c.attribute("s").as_llong(0);
          const bool date = style >= 0 && static_cast<std::size_t>(style) < stylesDate.size() && stylesDate[static_cast<std::size_t>(style)];
          // valeurs uses the double; this text serves headers, units and comments. In a date
          // style, 43831 is shown as a date alone and 43831.5 with its time.
          if (date) cel.texte = FormatDateTimeFS(x == std::floor(x) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", x);
          else cel.texte = FloatToStrPoint(x);
        } else {
          cel.texte = v;
        }
      }
      ++col;
    }
  }
  return true;
}

// A cell of the row being read: a view of its text (in the sheet or in the
// shared strings).
struct TcelluleLue {
  std::string_view texte;
  double valeur = NaN;
  bool nombre = false;
};

// Longest header or unit text taken from a cell.
constexpr std::size_t LongueurMaxEnTete = 4096;

struct TlecteurXlsx {
  Tfeuille* F = nullptr;
  const std::vector<std::string>* partages = nullptr;
  std::vector<TcelluleLue> cellules;
  // Indices from 0. ligne is the next row to read, so it is one past the row held in cellules.
  int derniereColonne = 0, derniereLigne = 0, ligne = 0;
  std::array<std::string, MaxColonnesXlsx> noms, unites;
  std::array<int, MaxColonnesXlsx> colGrandeur{};
  // The first two describe the row just read: fewer than two filled cells, and nothing but numbers
  // or blanks.
  bool clairseme = true, toutNumerique = true, uniteTrouvee = false;
  // The comment candidate: a view while its sheet is read, kept as a copy
  // afterwards (garde).
  std::string_view commentaire;
  std::string commentaireGarde;

  void garde() {
    // The copy is made before the assignment, so this also works when commentaire already points
    // into commentaireGarde, as after a sheet with no new candidate.
    commentaireGarde = std::string(commentaire);
    commentaire = commentaireGarde;
  }

  // Reads the row at ligne into cellules, sets the two flags and moves on. Past the last row it
  // reports a sparse row, which ends the loop in valeurs.
  void litRangee() {
    cellules.clear();
    if (ligne > derniereLigne) {
      clairseme = true;
      toutNumerique = true;
      return;
    }
    toutNumerique = true;
    auto it = F->lignes.find(ligne);
    int nonVides = 0;
    std::string_view seul;
    for (int c = 0; c <= derniereColonne && c < MaxColonnesXlsx; ++c) {
      TcelluleLue cel;
      if (it != F->lignes.end()) {
        const Tcellule& stockee = it->second[static_cast<std::size_t>(c)];
        cel.texte = stockee.partage >= 0 ? std::string_view((*partages)[static_cast<std::size_t>(stockee.partage)])
                                         : std::string_view(stockee.texte);
        cel.valeur = stockee.valeur;
        cel.nombre = stockee.nombre;
      }
      // Blank cells pass, so a gap does not stop a numeric row. The test looks at characters
      // alone: a lone minus sign passes too and is left to StrToReel. Once a cell fails, the
      // following ones are no longer tested or trimmed.
      if (toutNumerique) {
        bool num = cel.nombre;
        if (!num) {
          num = true;
          for (char ch : cel.texte)
            if (std::string_view(" +,-.0123456789Ee").find(ch) == std::string_view::npos) num = false;
          if (num) {
            while (!cel.texte.empty() && cel.texte.front() == ' ') cel.texte.remove_prefix(1);
            while (!cel.texte.empty() && cel.texte.back() == ' ') cel.texte.remove_suffix(1);
          }
        }
        toutNumerique = num;
      }
      if (!cel.texte.empty()) {
        ++nonVides;
        seul = cel.texte;
      }
      cellules.push_back(cel);
    }
    clairseme = nonVides < 2;
    // A single filled cell is taken for a title; a later one replaces it.
    if (nonVides == 1) commentaire = seul;
    ++ligne;
  }

  // Looks for the first row with two filled cells, which becomes the header. The search gives up
  // near the end: with 10 rows derniereLigne is 9 and row 4 is the last one tried.
  void sauteTitres() {
    litRangee();
    while (clairseme && ligne < derniereLigne - 4) litRangee();
  }

  void enTete(int c) {
    const std::string cel(static_cast<std::size_t>(c) < cellules.size()
                              ? cellules[static_cast<std::size_t>(c)].texte.substr(0, LongueurMaxEnTete)
                              : std::string_view());
    const std::size_t p = cel.find('('), q = cel.find(')');
    std::string nom = cel, unite;
    // Temps (s) gives the name Temps and the unit s. Without a name before the parenthesis and a
    // closing one after it, the whole text is the name.
    if (p != std::string::npos && p >= 1 && q != std::string::npos && p < q) {
      unite = cel.substr(p + 1, q - p - 1);
      nom = cel.substr(0, p);
      uniteTrouvee = true;
      std::string m = unite;
      for (char& ch : m)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      if (m == "SECOND" || m == "SECONDS") unite = "s";
      else if (m == "DEGRES" || m == "DEG") unite = "\u00B0";
      else if (m == "VOLT") unite = "V";
    }
    noms[static_cast<std::size_t>(c)] = utf8::sousChaine(NomAlphaNum(nom), 0, 12);
    unites[static_cast<std::size_t>(c)] = unite;
  }

  // Needs a current page and a row already read. Writes that row, asks for the next point and
  // reads on; the table ends at the first row that is sparse or holds text, whatever lies below.
  void valeurs() {
    Tpage& p = *PageCourante();
    while (!clairseme && toutNumerique) {
      for (int c = 0; c <= derniereColonne && c < MaxColonnesXlsx; ++c) {
        const int q = colGrandeur[static_cast<std::size_t>(c)];
        if (q < 0 || static_cast<std::size_t>(c) >= cellules.size()) continue;
        const TcelluleLue& cel = cellules[static_cast<std::size_t>(c)];
        // A stored double is used as it is, a number kept as text goes through StrToReel, and a
        // blank becomes NaN so that the point keeps its place.
        EcritValeurCourante(p, q, cel.nombre ? cel.valeur : (cel.texte.empty() ? NaN : StrToReel(std::string(cel.texte.substr(0, LongueurMaxEnTete)))));
      }
      if (!PointSuivant(p)) break;
      litRangee();
    }
  }
};

// False; a file that spent its budget gets its own message.
bool refuse(const Tarchive& a) {
  if (a.epuise()) erreurLecture = messageClasseurTropGros;
  return false;
}

}  // namespace

bool LitFichierXlsx(const std::string& NomFichier) {
  erreurLecture = messageDonneesIncorrectes;
  Tarchive a(NomFichier);
  if (!a.ouverte()) return false;
  // Each part is freed once what the reader needs of it is taken.
  std::vector<std::string> feuilles;
  std::vector<std::string> partages;
  std::vector<bool> stylesDate;
  {
    std::map<std::string, std::string> cibles;
    {
      std::string octets;
      pugi::xml_document liens;
      if (chargeXml(a, "xl/_rels/workbook.xml.rels", octets, liens))
        for (pugi::xml_node r : liens.child("Relationships").children("Relationship"))
          cibles[r.attribute("Id").value()] = r.attribute("Target").value();
    }
    std::string octets;
    pugi::xml_document classeur;
    if (!chargeXml(a, "xl/workbook.xml", octets, classeur)) return refuse(a);
    // A part named by several sheet entries is read once; no more entries
    // than pages are kept.
    std::set<std::string> vues;
    for (pugi::xml_node s : classeur.child("workbook").child("sheets").children("sheet")) {
      auto it = cibles.find(s.attribute("r:id").value());
      if (it == cibles.end() || it->second.empty()) continue;
      std::string cible = it->second;
      // A target with a leading slash counts from the root of the archive, another from xl:
      // worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
      if (cible[0] == '/') cible.erase(0, 1);
      else cible = "xl/" + cible;
      if (!vues.insert(cible).second) continue;
      feuilles.push_back(std::move(cible));
      if (feuilles.size() >= static_cast<std::size_t>(MaxFeuillesXlsx)) break;
    }
  }
  if (feuilles.empty()) return refuse(a);
  {
    std::string octets;
    pugi::xml_document partagesXml;
    // This part and the styles may be absent. Empty items are stored too, because cells refer to
    // them by position.
    if (chargeXml(a, "xl/sharedStrings.xml", octets, partagesXml))
      for (pugi::xml_node si : partagesXml.child("sst").children("si")) partages.push_back(texteItem(si));
  }
  {
    std::string octets;
    pugi::xml_document stylesXml;
    if (chargeXml(a, "xl/styles.xml", octets, stylesXml)) {
      std::map<int, std::string> formats;
      pugi::xml_node ss = stylesXml.child("styleSheet");
      // Custom formats come first, since formatDate looks them up. stylesDate then gets one entry
      // per xf, in order, as the s attribute of a cell is a position in that list.
      for (pugi::xml_node f : ss.child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
      for (pugi::xml_node xf : ss.child("cellXfs").children("xf"))
        stylesDate.push_back(formatDate(xf.attribute("numFmtId").as_int(), formats));
    }
  }
  // Catches a budget spent on the two optional parts, whose failure was let through above.
  if (a.epuise()) return refuse(a);
  TlecteurXlsx L;
  L.colGrandeur.fill(-1);
  L.partages = &partages;
  for (std::size_t n = 0; n < feuilles.size(); ++n) {
    if (n > 0 && NbrePages >= MaxPages) break;
    Tfeuille F;
    // The comment candidate outlives the sheet it was read in.
    struct Tgarde {
      TlecteurXlsx& L;
      // Declared after F, so it runs before F is destroyed, however the loop body is left, while
      // the view is still valid.
      ~Tgarde() { L.garde(); }
    } gardeCommentaire{L};
    if (!chargeFeuille(a, feuilles[n], partages, stylesDate, F)) {
      // The first sheet is required because it defines the quantities; a later unreadable one is
      // skipped unless the budget is spent.
      if (n == 0 || a.epuise()) return refuse(a);
      continue;
    }
    L.F = &F;
    L.derniereColonne = std::min(F.nbreColonnes, MaxColonnesXlsx) - 1;
    L.derniereLigne = F.nbreLignes - 1;
    L.ligne = 0;
    L.sauteTitres();
    if (L.clairseme) {
      if (n == 0) return false;
      continue;
    }
    if (n == 0) {
      L.uniteTrouvee = false;
      for (int c = 0; c <= L.derniereColonne; ++c) {
        L.enTete(c);
        std::string& nom = L.noms[static_cast<std::size_t>(c)];
        if (nom.empty()) continue;
        // A name already taken gets the column index: a second U in column 2 becomes U2.
        if (IndexNom(nom) != GrandeurInconnue) nom += std::to_string(c);
        const TcodeGrandeur q = AjouteExperimentale(nom, Variable);
        if (!IndexGrandeurValide(q)) continue;
        L.colGrandeur[static_cast<std::size_t>(c)] = q;
        FixeUnite(q, L.unites[static_cast<std::size_t>(c)]);
      }
      // Trailing columns that gave no quantity are cut off; text in them would otherwise make the
      // rows below non-numeric and stop valeurs.
      for (int c = L.derniereColonne; c > 0; --c)
        if (L.colGrandeur[static_cast<std::size_t>(c)] >= 0) {
          L.derniereColonne = c;
          break;
        }
      L.litRangee();
      // With no unit in the headers and text in the row below, that row is taken as the units and
      // passed over.
      if (!L.uniteTrouvee && !L.toutNumerique) {
        for (int c = 0; c <= L.derniereColonne && static_cast<std::size_t>(c) < L.cellules.size(); ++c)
          if (L.colGrandeur[static_cast<std::size_t>(c)] >= 0)
            FixeUnite(L.colGrandeur[static_cast<std::size_t>(c)],
                      std::string(L.cellules[static_cast<std::size_t>(c)].texte.substr(0, LongueurMaxEnTete)));
        L.litRangee();
      }
      if (NbreVariab > 1 && AjoutePage()) {
        PageCourante()->CommentaireP = std::string(L.commentaire);
        L.valeurs();
      }
      if (NbreVariab <= 1) return false;
    } else {
      // A later sheet must have the same quantities in the same columns, and as many as
      // NbreVariabExp; otherwise it is skipped and the file is still accepted.
      int nbre = 0;
      bool accord = true;
      for (int c = 0; c <= L.derniereColonne && accord; ++c) {
        L.enTete(c);
        const std::string& nom = L.noms[static_cast<std::size_t>(c)];
        if (nom.empty()) continue;
        const TcodeGrandeur q = IndexNom(nom);
        if (!IndexGrandeurValide(q) || q != L.colGrandeur[static_cast<std::size_t>(c)]) accord = false;
        else ++nbre;
      }
      if (!accord || nbre != NbreVariabExp) continue;
      L.litRangee();
      // The units were fixed by the first sheet, so a unit row here is just passed over.
      if (!L.uniteTrouvee && !L.toutNumerique) L.litRangee();
      if (AjoutePage()) {
        PageCourante()->CommentaireP = std::string(L.commentaire);
        L.valeurs();
      }
    }
  }
  return NbreVariab > 1;
}
