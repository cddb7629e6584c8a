/*
 * Saves the open document as an XML tree and rebuilds the document from one. Writing goes from
 * TexteDocumentXML through construitArbre to a string, which EcritDocumentXML puts in the file.
 * Reading parses the file and walks it once with TlecteurXML, which stores values straight into
 * the global tables, using the quantity, parameter and page met last as its cursor. What depends
 * on the computed sheet is set aside and applied after the sheet is compiled. A refused value
 * throws, and LitDocumentXML then empties the half-read document.
 */
#include "docfiles/xmldoc.h"
#include "docfiles/champsdocument.h"

#include <chrono>
#include <cmath>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "document/textemodele.h"
#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "editing/lignes.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/filtres.h"
#include "numeric/systeme.h"
#include "numeric/xmlnoeud.h"

TconfigFenetreXML::~TconfigFenetreXML() = default;

namespace {

constexpr char CR = '\r';
// Deepest nesting the reader walks (a deeper file is refused).
constexpr int profondeurMax = 64;
constexpr const char* motSousSectionXML = "XML";

// A bad value of the file: the reader turns it into "Erreur de lecture du
// fichier".
KORVANEL_ERREUR(EDocumentXML);

[[noreturn]] void refuse() { throw EDocumentXML(messageErreurLectureFichier); }

// Must agree with DecoupeDelimite, which splits at every character up to the blank: an item
// holding one would come back in pieces without quotes, and an empty item would vanish. The
// comparison is made on unsigned bytes, so the bytes of UTF-8 letters, above 127, do not pass for
// control characters.
bool aQuoter(const std::string& s, char delimiteur) {
  for (unsigned char c : s)
    if (c == static_cast<unsigned char>(delimiteur) || c == '"' || c <= ' ') return true;
  return s.empty();
}

// The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
// room.
std::string entierTexte(long long n) {
  char t[24];
  auto r = std::to_chars(t, t + sizeof t, n);
  return std::string(t, r.ptr);
}

// Attribute integer; 1 when missing or unreadable.
int attributEntier(pugi::xml_node n, const char* nom) {
  // A value element without a Page attribute therefore belongs to page 1, and one without an Index
  // to number 1.
  pugi::xml_attribute a = n.attribute(nom);
  if (!a) return 1;
  int v = 1;
  TexteEntier(a.value(), v);
  return v;
}

void ajouteAttribut(pugi::xml_node n, const char* nom, long long v) {
  n.append_attribute(nom).set_value(entierTexte(v).c_str());
}

// Values split at blanks (and other white space).
void decoupeBlancs(std::string_view t, std::vector<std::string_view>& champs) {
  // The pieces are views into t and are valid only while the text behind it lives. "  1.5  2 "
  // gives "1.5" and "2"; blanks alone give no piece.
  champs.clear();
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && static_cast<unsigned char>(t[i]) <= ' ') ++i;
    const std::size_t d = i;
    while (i < t.size() && static_cast<unsigned char>(t[i]) > ' ') ++i;
    if (i > d) champs.push_back(t.substr(d, i - d));
  }
}

// ---- Writing -----------------------------------------------------------------------

void ecritValeursColonne(pugi::xml_node parent, const char* tag, int page, const TVecteur& v,
                         int n) {
  // The reader takes the number of values as the number of rows, so exactly n are written: a
  // vector of 2 values with n = 3 gives two numbers and a NaN. With n = 0 the element carries its
  // page and no text.
  std::string texte;
  texte.reserve(static_cast<std::size_t>(n) * 12);
  for (int r = 0; r < n; ++r) {
    if (r > 0) texte += ' ';
    texte += FloatToStrPoint(static_cast<std::size_t>(r) < v.size() ? v[static_cast<std::size_t>(r)]
                                                                   : std::numeric_limits<double>::quiet_NaN());
  }
  pugi::xml_node e = parent.append_child(tag);
  ajouteAttribut(e, "Page", page);
  if (!texte.empty()) e.text().set(texte.c_str());
}

void ecritGrandeur(pugi::xml_node racine, int q) {
  Tgrandeur* g = grandeurs[q];
  const bool variable = g->genreG == Variable;
  pugi::xml_node e = racine.append_child(variable ? "VARIABLE" : "CONSTANTE");
  e.append_attribute("Nom").set_value(TexteXmlValide(g->nom).c_str());
  EcritNoeudStr(e, "Unite", TexteXmlValide(g->nomUnite()));
  // The unit the graphs show it in ("Unité graphe imposée").
  if (variable && g->UniteGrapheImposee) EcritNoeudStr(e, "UniteGraphe", TexteXmlValide(g->UniteGraphe));
  EcritNoeudInt(e, "Precision", g->PrecisionU);
  // The number format (a date, a time of day...); readers that do not know
  // the element find nothing in it.
  if (g->FormatU != fDefaut) EcritNoeudInt(e, "Format", g->FormatU);
  // Has to come before the values: litValeur looks at the kind already stored in the quantity to
  // decide whether "Valeur" holds texts or numbers.
  EcritNoeudInt(e, "GenreCalcul", g->fonct.genreC);
  EcritNoeudStr(e, "Description", TexteXmlValide(g->fonct.expression));
  EcritNoeudStr(e, "Incertitude", TexteXmlValide(g->IncertCalcA.expression));
  EcritNoeudStr(e, "IncertB", TexteXmlValide(g->IncertCalcB.expression));
  if (q == indexVarTri) EcritNoeudInt(e, "Controle", 1);
  const bool texte = g->fonct.genreC == g_texte;
  for (int j = 1; j <= NbrePages; ++j) {
    Tpage* p = pages[j];
    // Decided for the page as a whole: its variables either all get a "ValIncert" column or none
    // does, and another page of the same document may differ.
    const bool incert = IncertitudesEcrites(*p);
    if (texte && variable) {
      // The rows' texts as one delimited text (CR between rows).
      std::vector<std::string> lignes;
      lignes.reserve(static_cast<std::size_t>(p->nmes()));
      for (int r = 0; r < p->nmes(); ++r) lignes.push_back(TexteXmlValide(p->getTexteVar(q, r)));
      pugi::xml_node v = EcritNoeudStr(e, "Valeur", TexteDelimite(lignes, CR));
      ajouteAttribut(v, "Page", j);
    } else if (texte) {
      // A text constant's text in an element that readers which do not know
      // it pass over ("Valeur" would be read as a number).
      ajouteAttribut(EcritNoeudStr(e, "Texte", TexteXmlValide(p->TexteConst[static_cast<std::size_t>(q)])), "Page", j);
    } else if (variable) {
      ecritValeursColonne(e, "Valeur", j, p->ValeurVar[q], p->nmes());
      // A quantity without uncertainties (no column) writes NaN in every row.
      if (incert) ecritValeursColonne(e, "ValIncert", j, p->IncertVar[q], p->nmes());
    } else {
      // A constant has one number per page, so the page attribute is what tells its successive
      // "Valeur" elements apart.
      ajouteAttribut(EcritNoeudFloat(e, "Valeur", p->ValeurConst[q]), "Page", j);
      // A constant's own typed uncertainty, whatever the variables hold.
      const bool tapee = !IncertCalculee(*g) && !std::isnan(p->IncertConst[q]);
      if (incert || tapee) ajouteAttribut(EcritNoeudFloat(e, "ValIncert", p->IncertConst[q]), "Page", j);
    }
  }
}

void ecritParametres(pugi::xml_node racine) {
  // Taken once and shared by both loops, which pick the fields of parameter k out of it.
  const TetatsAnalyse etats = EtatsAnalyseDocument();
  const int nNormal = std::min(NbreParametres[ParamNormal], MaxParametres);
  for (int k = 1; k <= nNormal; ++k) {
    Tgrandeur* g = parametres[rangParam(ParamNormal)][k];
    // A skipped parameter leaves a gap in the numbering, which is why the rank is written as
    // Index: if number 2 is absent, the elements carry 1 and 3 and the reader puts them back in
    // slots 1 and 3.
    if (!g) continue;
    pugi::xml_node e = racine.append_child("PARAMETRE");
    ajouteAttribut(e, "Index", k);
    e.append_attribute("Nom").set_value(TexteXmlValide(g->nom).c_str());
    // The tag has an accent here and none for the quantities; the reader accepts both spellings.
    EcritNoeudStr(e, "Unité", TexteXmlValide(g->nomUnite()));
    for (int j = 1; j <= NbrePages; ++j)
      ajouteAttribut(EcritNoeudFloat(e, "Valeur", pages[j]->ValeurParam[ParamNormal][k]), "Page", j);
    for (int j = 1; j <= NbrePages; ++j)
      ajouteAttribut(EcritNoeudFloat(e, "ValIncert", pages[j]->incertParam[k]), "Page", j);
    // The 95 % uncertainties as the fit gave them.
    Champ(Tchamp::incertitudes95).ecritXml(e, etats, k);
    Champ(Tchamp::affichageParametres).ecritXml(e, etats, k);
  }
  const int nGlb = std::min(NbreParametres[ParamGlb], MaxParametres);
  for (int k = 1; k <= nGlb; ++k) {
    Tgrandeur* g = parametres[rangParam(ParamGlb)][k];
    if (!g) continue;
    pugi::xml_node e = racine.append_child("PARAMGLB");
    ajouteAttribut(e, "Index", k);
    e.append_attribute("Nom").set_value(TexteXmlValide(g->nom).c_str());
    Champ(Tchamp::unitesGlb).ecritXml(e, etats, k);
    // A global parameter has a single value for the whole document. Page 1 is written because the
    // reader selects a page before storing a value; the number itself goes to valeurCourante, not
    // to the page.
    ajouteAttribut(EcritNoeudFloat(e, "Valeur", g->valeurCourante), "Page", 1);
    ajouteAttribut(EcritNoeudFloat(e, "ValIncert", g->IncertCourante), "Page", 1);
    Champ(Tchamp::affichageParametres).ecritXml(e, etats, k);
  }
}

std::vector<std::string> lignesValides(const std::vector<std::string>& lignes) {
  std::vector<std::string> r;
  r.reserve(lignes.size());
  for (const auto& l : lignes) r.push_back(TexteXmlValide(l));
  return r;
}

// The clip a page was measured on and the video window's scale and axes,
// as attributes alone: readers that do not know the element find nothing
// in it. Saved to a file, the clip goes beside the document (as the text
// document takes it) and only its name is written.
const char* const attributsPointsVideo[] = {"Origine", "Echelle1", "Echelle2", "AxeX", "AxeY"};

void ecritVideoPage(pugi::xml_node racine, int j, const std::string& nomDocument) {
  Tpage& p = *pages[j];
  const std::string clip = NomFichierLieEcrit(p, nomDocument, nomDocument.empty());
  const TreperesVideo& r = p.reperesVideo;
  // A page with neither a clip nor reference marks gets no element.
  if (clip.empty() && !r.defini) return;
  pugi::xml_node e = racine.append_child("VIDEO");
  ajouteAttribut(e, "Page", j);
  if (!clip.empty()) {
    e.append_attribute("Fichier").set_value(TexteXmlValide(clip).c_str());
    if (p.origineTemps != 0) e.append_attribute("OrigineTemps").set_value(TexteReelExact(p.origineTemps).c_str());
  }
  // The marks follow only when they are defined. On reading, the presence of "Longueur" tells
  // litVideo that the rest is there, so this attribute cannot be left out.
  if (!r.defini) return;
  e.append_attribute("Longueur").set_value(TexteReelExact(r.longueur).c_str());
  e.append_attribute("Texte").set_value(TexteXmlValide(r.texte).c_str());
  // Point k goes under the k-th name of attributsPointsVideo, and litVideo reads through the same
  // table; names and points must keep the same order and number. Point 1, for example, is written
  // as "Echelle1" with its two coordinates separated by a blank.
  for (std::size_t k = 0; k < r.points.size(); ++k)
    e.append_attribute(attributsPointsVideo[k])
        .set_value((TexteReelExact(r.points[k][0]) + ' ' + TexteReelExact(r.points[k][1])).c_str());
  ajouteAttribut(e, "SigneY", r.signeY);
  ajouteAttribut(e, "Axes", r.itemAxes);
}

// The Fourier span of a page, as attributes alone (older readers find
// nothing in the element).
void ecritIntervalleFourier(pugi::xml_node racine, int j) {
  const Tpage& p = *pages[j];
  if (!IntervalleFourierEcrit(p)) return;
  pugi::xml_node e = racine.append_child("BORNESFFT");
  ajouteAttribut(e, "Page", j);
  ajouteAttribut(e, "Debut", p.debutFFT);
  ajouteAttribut(e, "Fin", p.finFFT);
}

// The reader walks the tree once, so the order of the elements counts. The quantities come before
// MODELE because litBornes compares the bounds of a model with the number of rows the page has at
// that moment: written earlier, they would be cut to a page still empty.
void construitArbre(pugi::xml_document& doc, const std::string& nomDocument) {
  pugi::xml_node racine = doc.append_child("Korvanel");
  pugi::xml_node source = racine.append_child("SOURCE");
  EcritNoeudStr(source, "Logiciel", "Korvanel");
  EcritNoeudStr(source, "Version", versionDocumentXML);
  EcritNoeudStr(source, "Acquisition",
                ModeAcquisition < NbreModesAcquisition ? NomModeAcquisition[ModeAcquisition] : "");
  EcritNoeudDate(source, "Date", std::chrono::system_clock::now());
  EcritNoeudStr(source, "Auteur", "Korvanel pour Linux");

  pugi::xml_node options = racine.append_child("OPTIONS");
  EcritNoeudBool(options, "Trigo", AngleEnDegre);
  // The fits' weighting (absent from older files: the settings' value).
  EcritNoeudBool(options, "Chi2", AvecChi2);
  EcritNoeudInt(options, "NbreDerivee", NbreDerivee);
  EcritNoeudInt(options, "DegreDerivee", DegreDerivee);
  EcritNoeudBool(options, "ExtrapoleDerivee", ExtrapoleDerivee);
  EcritNoeudInt(options, "OrdreFiltrage", OrdreFiltrage);
  // The options the text document keeps beside these (absent from older
  // files: the settings' values).
  EcritNoeudBool(options, "FFTPeriode", Periodique);
  EcritNoeudBool(options, "UniteSI", UniteSI);
  EcritNoeudBool(options, "Ellipse", TraceIncertitude);
  EcritNoeudBool(options, "TriData", DataTrieDoc);
  // The simulation box's two check boxes, as the text document keeps them.
  if (ModeAcquisition == acqSimulation) {
    const TinterfaceValeurs* valeurs = fenetresDocument.valeurs;
    // Without a values window the box's state comes from the global remplissageExponentiel, which
    // the reader sets together with the box.
    EcritNoeudBool(options, "LOGBOX", valeurs ? valeurs->LogBox() : remplissageExponentiel);
    EcritNoeudBool(options, "CBPAGESINDEP", valeurs && valeurs->PagesIndependantesCB());
  }

  std::vector<std::string> memo;
  if (fenetresDocument.valeurs) memo = fenetresDocument.valeurs->Memo();
  EcritNoeudStr(racine, "Memo", TexteDelimite(lignesValides(memo), CR));

  // The Python tab's script; the quantities it computes are kept with their
  // values like the experimental ones (their GenreCalcul tells them apart).
  std::vector<std::string> python;
  if (fenetresDocument.valeurs) python = fenetresDocument.valeurs->MemoSource();
  // A script that was not modified and has produced no quantity is left out. A non-empty script
  // can only come from the values window, so the last test may use that window without checking it
  // again.
  if (!python.empty() && (NbreVariabPython + NbreConstPython > 0 || fenetresDocument.valeurs->modifPython()))
    EcritNoeudStr(racine, "MemoPython", TexteDelimite(lignesValides(python), CR));

  // Writes the quantities whose values cannot be made again from the memo: typed or measured ones,
  // those of the Python script and texts. The others are recomputed on reading, and the next loop
  // keeps just their display.
  for (int q = 0; q < NbreGrandeurs; ++q) {
    Tgrandeur* g = grandeurs[q];
    // An empty slot gets a kind here only so that c has a value; the test on g drops it.
    const TgenreCalcul c = g ? g->fonct.genreC : g_experimentale;
    if (g && (c == g_experimentale || c == g_PythonVar || c == g_PythonConst || c == g_texte) &&
        (g->genreG == Variable || g->genreG == Constante))
      ecritGrandeur(racine, q);
  }
  // The display of the computed quantities (made again from the sheet), as
  // attributes alone.
  for (int q = 0; q < NbreGrandeurs; ++q) {
    Tgrandeur* g = grandeurs[q];
    if (!g || g->fonct.genreC == g_experimentale || g->fonct.genreC == g_PythonVar ||
        g->fonct.genreC == g_PythonConst || g->fonct.genreC == g_texte || (g->genreG != Variable && g->genreG != Constante))
      continue;
    // Default format and default precision are what the quantity will have anyway, so nothing is
    // written.
    if (g->FormatU == fDefaut && g->PrecisionU == precision) continue;
    pugi::xml_node e = racine.append_child("AFFICHAGE");
    e.append_attribute("Nom").set_value(TexteXmlValide(g->nom).c_str());
    ajouteAttribut(e, "Format", g->FormatU);
    ajouteAttribut(e, "Precision", g->PrecisionU);
  }
  // The pages' comments.
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j] && !pages[j]->CommentaireP.empty())
      ajouteAttribut(EcritNoeudStr(racine, "COMMENTAIRE", TexteXmlValide(pages[j]->CommentaireP)), "Page", j);
  // The pages' own settings (their marks), as attributes and texts.
  EcritChampsPagesXml(racine, EtatsAnalyseDocument());
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j]) ecritVideoPage(racine, j, nomDocument);
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j]) ecritIntervalleFourier(racine, j);
  ecritParametres(racine);
  // The uncertainty given for a number of the sheet, as attributes alone:
  // readers that do not know the element find nothing in it, and those
  // that know only its value take the value its expressions give.
  if (IncertitudesGlbEcrites())
    for (int k = 0; k < NbreConstGlb; ++k) {
      const Tgrandeur* g = grandeurs[indexConstGlb[static_cast<std::size_t>(k)]];
      if (!g || !NombreDeLaFeuille(*g)) continue;
      const double u = IncertitudeGlbEcrite(*g);
      // A NaN is still written when the uncertainty is computed, because the expressions beside it
      // have to survive even if they give no number now.
      if (std::isnan(u) && !IncertCalculee(*g)) continue;
      pugi::xml_node e = racine.append_child("INCERTGLB");
      e.append_attribute("Nom").set_value(TexteXmlValide(g->nom).c_str());
      e.append_attribute("Valeur").set_value(TexteReelExact(u).c_str());
      if (!g->IncertCalcA.expression.empty())
        e.append_attribute("Expression").set_value(TexteXmlValide(g->IncertCalcA.expression).c_str());
      if (!g->IncertCalcB.expression.empty())
        e.append_attribute("ExpressionB").set_value(TexteXmlValide(g->IncertCalcB.expression).c_str());
    }
  // The constants the page bar shows.
  if (!ParamAffiches.empty()) EcritNoeudStr(racine, "PanelConst", TexteXmlValide(TexteDelimite(ParamAffiches, CR)));

  const int nModeles = std::min(NbreModele, MaxModeles);
  // A model text that has not yet given any model is saved too; the loops below then write no
  // bounds.
  if (nModeles >= 1 || !TexteModele.empty()) {
    pugi::xml_node modele = racine.append_child("MODELE");
    EcritNoeudStr(modele, "Modelisation", TexteDelimite(lignesValides(TexteModele.items()), CR));
    // Every pair of model and page has its own two elements: 2 models on 3 pages give 6 DEBUT and
    // 6 FIN. Both numbers are written because litBornes needs them to find the slot.
    for (int i = 1; i <= nModeles; ++i)
      for (int j = 1; j <= NbrePages; ++j) {
        pugi::xml_node d = EcritNoeudInt(modele, "DEBUT", pages[j]->Debut[i]);
        ajouteAttribut(d, "Index", i);
        ajouteAttribut(d, "Page", j);
        pugi::xml_node f = EcritNoeudInt(modele, "FIN", pages[j]->Fin[i]);
        ajouteAttribut(f, "Index", i);
        ajouteAttribut(f, "Page", j);
      }
  }

  // This element is written even without a graph window, and is then empty. The ones below depend
  // on the window being there, since the reader opens the matching window when it meets the
  // element.
  EcritConfigFenetreXML(fenetresDocument.grapheVariab, racine.append_child("Graphe"));
  if (fenetresDocument.fourier)
    EcritConfigFenetreXML(fenetresDocument.fourier, racine.append_child("FOURIER"));
  if (fenetresDocument.grapheParam)
    EcritConfigFenetreXML(fenetresDocument.grapheParam, racine.append_child("GrapheP"));
  if (fenetresDocument.euler)
    EcritConfigFenetreXML(fenetresDocument.euler, racine.append_child("EULER"));
  if (fenetresDocument.statistique)
    EcritConfigFenetreXML(fenetresDocument.statistique, racine.append_child("STATISTIQUE"));
}

// Collects pugixml's output in memory. The library may deliver one document in several blocks,
// hence the append. It serves for whole documents and for the single elements that
// LitConfigFenetreXML keeps as text.
struct TecrivainChaine : pugi::xml_writer {
  std::string texte;
  void write(const void* data, std::size_t size) override {
    texte.append(static_cast<const char*>(data), size);
  }
};

// ---- Reading -----------------------------------------------------------------------

class TlecteurXML {
public:
  // The root is given depth 0 and each level of children adds 1; past profondeurMax the file is
  // refused, which bounds the recursion.
  void parcourt(pugi::xml_node n, int profondeur);
  // The display of the computed quantities, given once the sheet made them.
  void appliqueAffichages() const;
  // The uncertainties given for the numbers of the sheet (INCERTGLB),
  // given back once the sheet made them.
  std::vector<TincertitudeGlbLue> incertGlb_;

private:
  // litGrandeur and litParametre set these two before walking the children, and the elements
  // inside ("Unite", "Valeur", "Precision"...) apply to them. They keep their value after the
  // element ends, until the next quantity or parameter.
  int courante_ = GrandeurInconnue;  // current quantity (slot)
  int parametre_ = 0;                // current parameter number
  // Display settings wait here because the computed quantities they name do not exist until the
  // sheet is compiled, after the walk.
  struct Taffichage {
    std::string nom;
    int format = fDefaut, precision = 0;
  };
  std::vector<Taffichage> affichages_;

  // Null for a slot outside the table or an empty one; the callers then ignore the element instead
  // of refusing the file.
  Tgrandeur* grandeurCourante() const {
    if (courante_ < 0 || courante_ >= NbreSlots) return nullptr;
    return grandeurs[courante_];
  }
  bool selectionnePage(pugi::xml_node n);
  void litVideo(pugi::xml_node n);
  void litIntervalleFourier(pugi::xml_node n);
  void litValeur(pugi::xml_node n, bool incertitude);
  void litBornes(pugi::xml_node n, bool debut);
  void litParametre(pugi::xml_node n, TgenreGrandeur genre, int profondeur);
  void litGrandeur(pugi::xml_node n, TgenreGrandeur genre, int profondeur);
  // Texts and comments between the elements are passed over.
  void enfants(pugi::xml_node n, int profondeur) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) parcourt(c, profondeur + 1);
  }
};

// Page selection of "Valeur" and "ValIncert": false when nothing is read
// (page 0).
bool TlecteurXML::selectionnePage(pugi::xml_node n) {
  // With one page in the document, Page="3" makes pages 2 and 3 and leaves page 3 current. A
  // number outside 0 to MaxPages refuses the file before any page is made.
  const int page = attributEntier(n, "Page");
  if (page < 0 || page > MaxPages) refuse();
  if (page == 0) return false;
  // The pages missing up to this one are made, so that values land on
  // their own page whatever the order of the file.
  while (NbrePages < page)
    if (!NouvellePage()) refuse();
  // Set before the check, which judges the current page. Callers rely on it afterwards and index
  // pages[] with pageCourante.
  pageCourante = page;
  if (!PageCouranteOuRien()) refuse();
  return true;
}

void TlecteurXML::litVideo(pugi::xml_node n) {
  if (!selectionnePage(n)) return;
  Tpage& p = *pages[pageCourante];
  if (const pugi::xml_attribute clip = n.attribute("Fichier")) {
    p.setNomFichierBitMap(clip.value());
    if (const pugi::xml_attribute t = n.attribute("OrigineTemps")) {
      const double x = StrToReel(t.value());
      // An infinite or NaN origin counts as zero.
      p.origineTemps = std::isfinite(x) ? x : 0.0;
    }
  }
  if (!n.attribute("Longueur")) return;
  // Filled apart and copied to the page only once valides() has accepted it, so the page never
  // holds half-read marks.
  TreperesVideo r;
  r.longueur = StrToReel(n.attribute("Longueur").value());
  r.texte = n.attribute("Texte").value();
  std::vector<std::string_view> champs;
  for (std::size_t k = 0; k < r.points.size(); ++k) {
    decoupeBlancs(n.attribute(attributsPointsVideo[k]).value(), champs);
    // A point needs exactly two numbers; an absent attribute gives no field and refuses the file
    // as well.
    if (champs.size() != 2) refuse();
    r.points[k] = {StrToReel(champs[0]), StrToReel(champs[1])};
  }
  r.signeY = attributEntier(n, "SigneY");
  r.itemAxes = attributEntier(n, "Axes");
  if (!r.valides()) refuse();
  r.defini = true;
  p.reperesVideo = r;
}

void TlecteurXML::litIntervalleFourier(pugi::xml_node n) {
  if (!selectionnePage(n)) return;
  // Both bounds are required here, with no default as in attributEntier. They are compared with
  // MaxPoints and not with the page's rows, so the element does not depend on the values having
  // been read. An end of -1 is accepted and, as in IntervalleFourierEcrit, sets no limit.
  int debut = 0, fin = -1;
  if (!TexteEntier(n.attribute("Debut").value(), debut) || !TexteEntier(n.attribute("Fin").value(), fin) ||
      debut < 0 || debut > MaxPoints || fin < -1 || fin > MaxPoints)
    refuse();
  pages[pageCourante]->debutFFT = debut;
  pages[pageCourante]->finFFT = fin;
}

// The same two tags serve variables, constants and both kinds of parameters; the kind of the
// current quantity decides where the number goes. Without a current quantity the element is
// ignored, although its page has by then been selected and, if need be, made.
void TlecteurXML::litValeur(pugi::xml_node n, bool incertitude) {
  if (!selectionnePage(n)) return;
  Tgrandeur* g = grandeurCourante();
  if (!g) return;
  Tpage* p = pages[pageCourante];
  const char* texte = n.text().get();
  switch (g->genreG) {
    case Variable: {
      if (courante_ >= MaxGrandeurs) return;
      if (!incertitude && g->fonct.genreC == g_texte) {
        // The rows come back one item each, blanks and empty rows included, because TexteDelimite
        // quoted them.
        const auto items = DecoupeDelimite(texte, CR);
        if (items.size() > static_cast<std::size_t>(MaxPoints)) refuse();
        for (std::size_t r = 0; r < items.size(); ++r)
          p->setTexteVar(courante_, static_cast<int>(r), items[r]);
        return;
      }
      std::vector<std::string_view> champs;
      decoupeBlancs(texte, champs);
      // Capped at one more than the limit before the conversion to int: a huge count cannot
      // overflow, and the next test still sees that there are too many.
      const int n = static_cast<int>(std::min<std::size_t>(champs.size(), MaxPoints + 1u));
      if (n > MaxPoints) refuse();
      // The page takes its number of rows from the values found, for "ValIncert" as for "Valeur".
      p->setNmes(n);
      if (p->nmes() != n) refuse();  // out of memory
      // Taken after setNmes, which may resize the columns, so that the reference and the size test
      // below concern the column as it is now.
      TVecteur& v = incertitude ? p->incertitudeEcrite(courante_) : p->ValeurVar[courante_];
      if (v.size() < static_cast<std::size_t>(n)) refuse();
      for (int r = 0; r < n; ++r) v[static_cast<std::size_t>(r)] = StrToReel(champs[static_cast<std::size_t>(r)]);
      if (incertitude) p->libereIncertSansValeur(courante_);  // only NaN: no uncertainty
      return;
    }
    case Constante:
      if (courante_ >= MaxGrandeurs) return;
      (incertitude ? p->IncertConst : p->ValeurConst)[courante_] = LitNoeudFloat(n);
      return;
    case ParamGlb:
      // parametre_ is 0 outside a parameter element, so a number that has no parameter to go to is
      // dropped.
      if (parametre_ < 1 || parametre_ > MaxParametres) return;
      if (incertitude)
        g->IncertCourante = LitNoeudFloat(n);
      else
        g->valeurCourante = LitNoeudFloat(n);
      return;
    case ParamNormal:
      if (parametre_ < 1 || parametre_ > MaxParametres) return;
      if (incertitude)
        p->incertParam[parametre_] = LitNoeudFloat(n);
      else
        p->ValeurParam[ParamNormal][parametre_] = LitNoeudFloat(n);
      return;
    default:
      return;
  }
}

void TlecteurXML::litBornes(pugi::xml_node n, bool debut) {
  const int page = attributEntier(n, "Page");
  const int modele = attributEntier(n, "Index");
  if (modele < 1 || modele > MaxModeles) refuse();
  // Unlike the values, a bound makes no page: one that names a page not in the document is
  // ignored. A model number out of range, on the other hand, refuses the file.
  if (!PageNumero(page)) return;
  pageCourante = page;
  Tpage* p = pages[page];
  int v = LitNoeudInt(n);
  // A row outside the page is brought back into it.
  const int dernier = p->nmes() - 1;
  // On a page of 10 rows the last row is 9: a start of 12 becomes 0 and an end of 12 becomes 9. An
  // end of -1 is kept, and is also what an empty page gives, since its last row is -1.
  if (debut) {
    if (v < 0 || v > dernier) v = 0;
    p->Debut[modele] = v;
  } else {
    if (v < -1 || v > dernier) v = dernier;
    p->Fin[modele] = v;
  }
}

// Parameters are not added as quantities are: slot k of the table must already hold an object,
// which takes the name read. Index gives the slot, so the order of the elements in the file does
// not matter.
void TlecteurXML::litParametre(pugi::xml_node n, TgenreGrandeur genre, int profondeur) {
  const std::string nom = n.attribute("Nom").value();
  const int k = attributEntier(n, "Index");
  if (k < 1 || k > MaxParametres) refuse();
  Tgrandeur* g = parametres[rangParam(genre)][k];
  if (!g) refuse();
  g->nom = nom;
  // The count only grows: Index 3 read first makes it 3, and Index 1 read next leaves it at 3.
  if (NbreParametres[genre] < k) NbreParametres[genre] = k;
  parametre_ = k;
  // The parameter's place in grandeurs[], so that grandeurCourante() works for parameters as it
  // does for quantities. It has to be set before the children are walked.
  courante_ = IndexParam(genre, k);
  if (courante_ == GrandeurInconnue || !grandeurs[courante_]) refuse();
  enfants(n, profondeur);
}

void TlecteurXML::litGrandeur(pugi::xml_node n, TgenreGrandeur genre, int profondeur) {
  const std::string nom = n.attribute("Nom").value();
  if (nom.empty()) refuse();
  // The quantity is first made as an experimental one; a "GenreCalcul" among its children then
  // gives it its real kind.
  const TcodeGrandeur q = AjouteExperimentale(nom, genre);
  if (q == GrandeurInconnue || q >= MaxGrandeurs || !grandeurs[q]) refuse();  // table full
  courante_ = q;
  // Forgets the last parameter, so that a parameter field found inside a quantity does not reach
  // it.
  parametre_ = 0;
  enfants(n, profondeur);
}

// Elements are recognised by name wherever they stand, whatever their parent. A name with no
// branch of its own, such as OPTIONS, is simply walked through to its children, so unknown
// elements do not make the reading fail.
void TlecteurXML::parcourt(pugi::xml_node n, int profondeur) {
  if (profondeur > profondeurMax) refuse();
  const std::string_view nom = n.name();
  if (nom == "Korvanel") {
    enfants(n, profondeur);
  } else if (nom == "Memo") {
    if (!fenetresDocument.valeurs) InstalleFenetresSansFenetre();
    // The lines are added after those already in the memo, not put in their place.
    auto memo = fenetresDocument.valeurs->Memo();
    for (auto& l : DecoupeDelimite(n.text().get(), CR)) memo.push_back(std::move(l));
    fenetresDocument.valeurs->setMemo(memo);
  } else if (nom == "Graphe") {
    if (!fenetresDocument.grapheVariab) InstalleFenetresSansFenetre();
    LitConfigFenetreXML(fenetresDocument.grapheVariab, n);
  } else if (nom == "GrapheP") {
    // Opened first, because the settings are read into the window's object; the three windows
    // below follow the same order.
    GrapheConstOpen();
    LitConfigFenetreXML(fenetresDocument.grapheParam, n);
  } else if (nom == "FOURIER") {
    FourierOpen();
    LitConfigFenetreXML(fenetresDocument.fourier, n);
  } else if (nom == "EULER") {
    GrapheEulerOpen();
    LitConfigFenetreXML(fenetresDocument.euler, n);
  } else if (nom == "STATISTIQUE") {
    StatistiqueOpen();
    LitConfigFenetreXML(fenetresDocument.statistique, n);
  } else if (nom == "Modelisation") {
    for (const auto& l : DecoupeDelimite(n.text().get(), CR)) TexteModele.Add(l);
  } else if (nom == "Valeur") {
    litValeur(n, false);
  } else if (nom == "ValIncert") {
    litValeur(n, true);
  } else if (const TchampDocument* c = ChampXml(TsectionChamp::parametres, nom)) {
    const Tgrandeur* g = grandeurCourante();
    if (g && g->genreG == ParamNormal && parametre_ >= 1 && parametre_ <= MaxParametres && selectionnePage(n))
      LitChampPageXml(*c, n, *pages[pageCourante], parametre_);
  } else if (nom == "VARIABLE") {
    litGrandeur(n, Variable, profondeur);
  } else if (nom == "MODELE") {
    enfants(n, profondeur);
  } else if (nom == "DEBUT" || nom == "FIN") {
    litBornes(n, nom == "DEBUT");
  } else if (nom == "CONSTANTE") {
    litGrandeur(n, Constante, profondeur);
  } else if (nom == "PARAMETRE") {
    litParametre(n, ParamNormal, profondeur);
  } else if (nom == "PARAMGLB") {
    litParametre(n, ParamGlb, profondeur);
  } else if (nom == "INCERTGLB") {
    // Only noted here: the number of the sheet that it names is made later, and
    // RendIncertitudesGlb gives the value back then.
    double u = NaN;
    try {
      u = StrToReel(n.attribute("Valeur").as_string());
    } catch (const std::exception&) {
      u = NaN;  // an unreadable value gives no uncertainty
    }
    incertGlb_.push_back({n.attribute("Nom").as_string(), u, n.attribute("Expression").as_string(),
                          n.attribute("ExpressionB").as_string()});
  } else if (nom == "MemoPython") {
    if (!fenetresDocument.valeurs) InstalleFenetresSansFenetre();
    fenetresDocument.valeurs->setMemoSource(DecoupeDelimite(n.text().get(), CR));
  } else if (nom == "VIDEO") {
    litVideo(n);
  } else if (nom == "BORNESFFT") {
    litIntervalleFourier(n);
  } else if (nom == "COMMENTAIRE") {
    if (selectionnePage(n)) pages[pageCourante]->CommentaireP = n.text().get();
  } else if (const TchampDocument* c = ChampXml(TsectionChamp::page, nom)) {
    if (selectionnePage(n)) LitChampPageXml(*c, n, *pages[pageCourante]);
  } else if (nom == "PanelConst") {
    ParamAffiches = DecoupeDelimite(n.text().get(), CR);
  } else if (nom == "Trigo") {
    AngleEnDegre = LitNoeudBool(n);
  } else if (nom == "Chi2") {
    FixeAvecChi2(LitNoeudBool(n));
  } else if (nom == "NbreDerivee") {
    const int v = LitNoeudInt(n);
    // A value outside the range leaves the present setting alone and does not refuse the file; the
    // other numeric options are treated the same way.
    if (v >= 3 && v <= 15) NbreDerivee = v;
  } else if (nom == "DegreDerivee") {
    // Written after NbreDerivee: the window read is already there.
    const int v = LitNoeudInt(n);
    if (v >= 1 && v <= 3) DegreDerivee = v;
  } else if (nom == "ExtrapoleDerivee") {
    ExtrapoleDerivee = LitNoeudBool(n);
  } else if (nom == "OrdreFiltrage") {
    const int v = LitNoeudInt(n);
    if (v >= 1 && v <= 32) OrdreFiltrage = v;
  } else if (nom == "FFTPeriode") {
    Periodique = LitNoeudBool(n);
  } else if (nom == "UniteSI") {
    UniteSI = LitNoeudBool(n);
  } else if (nom == "Ellipse") {
    FixeTraceIncertitude(LitNoeudBool(n));
  } else if (nom == "TriData") {
    DataTrieDoc = LitNoeudBool(n);
  } else if (nom == "LOGBOX") {
    const bool b = LitNoeudBool(n);
    // The values window is used without a test because LitDocumentXML installs the windows before
    // the walk.
    fenetresDocument.valeurs->setLogBox(b);
    remplissageExponentiel = b;
  } else if (nom == "CBPAGESINDEP") {
    fenetresDocument.valeurs->setPagesIndependantesCB(LitNoeudBool(n));
  } else if (nom == "SOURCE") {
    enfants(n, profondeur);
  } else if (nom == "Unite" || nom == "Unité") {
    if (Tgrandeur* g = grandeurCourante()) {
      if (g->genreG == ParamGlb) {
        // A field of the document's table.
        TetatsAnalyse e;
        Champ(Tchamp::unitesGlb).litXml(n, parametre_, e);
        if (parametre_ >= 1 && static_cast<int>(e.unitesGlb.size()) >= parametre_)
          g->setNomUnite(e.unitesGlb[static_cast<std::size_t>(parametre_ - 1)]);
      } else {
        g->setNomUnite(n.text().get());
      }
    }
  } else if (nom == "UniteGraphe") {
    if (Tgrandeur* g = grandeurCourante()) {
      g->UniteGraphe = n.text().get();
      // An empty text means that no unit is imposed on the graphs.
      g->UniteGrapheImposee = !g->UniteGraphe.empty();
    }
  } else if (nom == "Acquisition") {
    const std::string_view t = n.text().get();
    // Every origin but the keyboard's: a picture, sound, video or board
    // document reopened gets its window back.
    for (int i = 1; i < NbreModesAcquisition; ++i)
      if (t == NomModeAcquisition[static_cast<std::size_t>(i)]) FixeModeAcquisition(static_cast<std::uint8_t>(i));
  } else if (nom == "GenreCalcul") {
    const int v = LitNoeudInt(n);
    // Refused, not ignored: the number is turned into an enumeration value and decides how the
    // "Valeur" elements that follow are read.
    if (v < 0 || v >= NbreGenresCalcul) refuse();
    if (Tgrandeur* g = grandeurCourante()) g->fonct.genreC = static_cast<TgenreCalcul>(v);
  } else if (nom == "Format") {
    const int v = LitNoeudInt(n);
    if (Tgrandeur* g = grandeurCourante(); g && v >= fDefaut && v <= fHexa) g->FormatU = static_cast<TnombreFormat>(v);
  } else if (nom == "Texte") {
    Tgrandeur* g = grandeurCourante();
    if (g && g->genreG == Constante && g->fonct.genreC == g_texte && courante_ < MaxGrandeurs && selectionnePage(n))
      pages[pageCourante]->TexteConst[static_cast<std::size_t>(courante_)] = n.text().get();
  } else if (nom == "AFFICHAGE") {
    Taffichage a;
    a.nom = n.attribute("Nom").value();
    a.format = attributEntier(n, "Format");
    a.precision = attributEntier(n, "Precision");
    // The format is brought into range here; the precision is tested when it is applied.
    if (a.format < fDefaut || a.format > fHexa) a.format = fDefaut;
    affichages_.push_back(std::move(a));
  } else if (nom == "Precision") {
    const int v = LitNoeudInt(n);
    if (Tgrandeur* g = grandeurCourante(); g && v >= 1 && v <= precisionMax) g->PrecisionU = v;
  } else if (nom == "Controle") {
    // The sort quantity (quantity 0 is the default one).
    if (LitNoeudInt(n) != 0 && courante_ > 0 && courante_ < MaxGrandeurs)
      if (Tgrandeur* g = grandeurCourante()) nomVarTri = g->nom;
  } else if (nom == "Description") {
    if (Tgrandeur* g = grandeurCourante()) g->fonct.expression = n.text().get();
  } else if (nom == "Incertitude") {
    if (Tgrandeur* g = grandeurCourante()) {
      g->IncertCalcA.expression = n.text().get();
      g->CompileIncertitude();
    }
  } else if (nom == "IncertB") {
    if (Tgrandeur* g = grandeurCourante()) {
      g->IncertCalcB.expression = n.text().get();
      g->CompileIncertitude();
    }
  } else {
    enfants(n, profondeur);
  }
}

// Must run after the memo has been compiled. A name that no quantity bears any more is skipped,
// and a precision out of range leaves the quantity's own.
void TlecteurXML::appliqueAffichages() const {
  for (const Taffichage& a : affichages_)
    if (Tgrandeur* g = GrandeurDuDocument(IndexNom(a.nom))) {
      g->FormatU = static_cast<TnombreFormat>(a.format);
      if (a.precision >= 1 && a.precision <= precisionMax) g->PrecisionU = a.precision;
    }
}

}  // namespace

// ---- Delimited texts -------------------------------------------------------------------

std::string TexteDelimite(const std::vector<std::string>& items, char delimiteur) {
  // The inverse of DecoupeDelimite. With a comma as delimiter the items a, b c, x"y and an empty
  // one give a,"b c","x""y","" : quotes around what would not survive the split, and a quote
  // inside an item doubled.
  std::string r;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) r += delimiteur;
    const std::string& s = items[i];
    if (!aQuoter(s, delimiteur)) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}

// Runs of separators count as one, so a,,b gives two items, a and b. An empty item is obtained
// only from a pair of quotes.
std::vector<std::string> DecoupeDelimite(std::string_view t, char delimiteur) {
  std::vector<std::string> r;
  std::size_t i = 0;
  // Every character up to the blank separates, not just the delimiter. This matters for texts
  // joined with CR: pugixml's default parsing turns a CR of the file into LF, and the items must
  // still come apart.
  auto separateur = [&](char c) {
    return c == delimiteur || static_cast<unsigned char>(c) <= ' ';
  };
  while (i < t.size()) {
    while (i < t.size() && separateur(t[i])) ++i;
    if (i >= t.size()) break;
    std::string item;
    // Remembers that the item was quoted, so that an empty pair of quotes is kept as an empty
    // item.
    bool quote = false;
    if (t[i] == '"') {
      quote = true;
      ++i;
      // Blanks and delimiters are ordinary characters in here. A quote that is never closed takes
      // the rest of the text.
      while (i < t.size()) {
        if (t[i] == '"') {
          if (i + 1 < t.size() && t[i + 1] == '"') {
            // A doubled quote stands for one quote of the item; both characters are consumed and
            // the item goes on.
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += t[i++];
      }
      // Text glued after the closing quote belongs to the item.
      while (i < t.size() && !separateur(t[i])) item += t[i++];
    } else {
      while (i < t.size() && !separateur(t[i])) item += t[i++];
    }
    if (quote || !item.empty()) r.push_back(std::move(item));
  }
  return r;
}

// ---- Windows -----------------------------------------------------------------------------

void EcritConfigFenetreXML(TconfigFenetre* fenetre, pugi::xml_node element) {
  // A window that knows XML writes its own settings. A TconfigBrute holds only lines of text,
  // which go out as sub-sections, or as the elements they were when their heading ends with the
  // word XML. A window of neither kind writes nothing.
  if (!fenetre) return;
  if (auto* x = dynamic_cast<TconfigFenetreXML*>(fenetre)) {
    x->EcritConfigXML(element);
    return;
  }
  auto* brute = dynamic_cast<TconfigBrute*>(fenetre);
  if (!brute) return;
  for (const auto& s : brute->sousSections) {
    if (s.entete.size() > 1 && s.entete.find(' ') != std::string::npos &&
        s.entete.substr(s.entete.find(' ') + 1) == motSousSectionXML) {
      // Elements kept whole from an XML document.
      for (const auto& l : s.lignes) {
        // Each line is one whole element, parsed again on its own. append_copy copies it deeply,
        // so the fragment can disappear at the end of the turn; a line that does not parse is left
        // out.
        pugi::xml_document fragment;
        if (fragment.load_buffer(l.data(), l.size(), pugi::parse_default, pugi::encoding_utf8))
          for (pugi::xml_node c = fragment.first_child(); c; c = c.next_sibling())
            element.append_copy(c);
      }
      continue;
    }
    pugi::xml_node e = element.append_child("SousSection");
    e.append_attribute("Entete").set_value(TexteXmlValide(s.entete).c_str());
    for (const auto& l : s.lignes) EcritNoeudStr(e, "Ligne", TexteXmlValide(l));
  }
}

namespace {

// Depth of n in its document (the root element is 0).
int profondeurNoeud(pugi::xml_node n) {
  // The count starts at -1 because the loop counts the node itself: the root gives 0 and its child
  // 1.
  int p = -1;
  for (pugi::xml_node x = n; x && x.type() != pugi::node_document; x = x.parent()) ++p;
  return p;
}

// An element kept whole is bound by the reader's depth limit like the rest.
void verifieProfondeur(pugi::xml_node c) {
  // Uses a list of nodes still to visit in place of recursion, so a very deep file is refused
  // without first using up the call stack. The depth starts at the element's own place in the
  // document, as in the main walk.
  std::vector<std::pair<pugi::xml_node, int>> aVoir{{c, profondeurNoeud(c)}};
  while (!aVoir.empty()) {
    const auto [x, p] = aVoir.back();
    aVoir.pop_back();
    if (p > profondeurMax) refuse();
    for (pugi::xml_node e = x.first_child(); e; e = e.next_sibling())
      if (e.type() == pugi::node_element) aVoir.emplace_back(e, p + 1);
  }
}

}  // namespace

void LitConfigFenetreXML(TconfigFenetre* fenetre, pugi::xml_node element) {
  if (!fenetre) return;
  if (auto* x = dynamic_cast<TconfigFenetreXML*>(fenetre)) {
    x->LitConfigXML(element);
    return;
  }
  auto* brute = dynamic_cast<TconfigBrute*>(fenetre);
  if (!brute) return;
  // The settings read replace the window's former ones entirely, even when the element is empty.
  brute->sousSections.clear();
  // Gathers the elements that are not sub-sections; they become one last sub-section, whatever
  // their place among the others.
  TconfigBrute::TsousSection autres;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "SousSection") == 0) {
      TconfigBrute::TsousSection s;
      s.entete = c.attribute("Entete").value();
      // Only a well-formed sub-section line is kept ('&', count, blank, word).
      if (s.entete.size() < 2 || s.entete[0] != '&') continue;
      for (pugi::xml_node l = c.child("Ligne"); l; l = l.next_sibling("Ligne"))
        s.lignes.push_back(LitNoeudStr(l));
      const auto blanc = s.entete.find(' ');
      const std::string mot = blanc == std::string::npos ? std::string() : s.entete.substr(blanc + 1);
      // The count is made again from the lines actually read, so that heading and content agree: a
      // heading "&5 abc" followed by 2 lines becomes "&2 abc".
      s.entete = "&" + entierTexte(static_cast<long long>(s.lignes.size())) + " " + mot;
      brute->sousSections.push_back(std::move(s));
    } else {
      // Checked here because these elements are kept as text and do not pass through parcourt.
      verifieProfondeur(c);
      TecrivainChaine w;
      // format_raw adds no indentation or line breaks, so the element stays one entry of lignes
      // and can be parsed again as a unit on saving.
      c.print(w, "", pugi::format_raw);
      autres.lignes.push_back(std::move(w.texte));
    }
  }
  if (!autres.lignes.empty()) {
    // Two kept elements give the heading "&2 XML", the word by which EcritConfigFenetreXML knows
    // that the lines are elements.
    autres.entete = "&" + entierTexte(static_cast<long long>(autres.lignes.size())) + " " +
                    motSousSectionXML;
    brute->sousSections.push_back(std::move(autres));
  }
}

// ---- Writer and reader -------------------------------------------------------------------

std::string TexteDocumentXML(const std::string& nomDocument) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  // Has to come before the tree is built, since construitArbre copies TexteModele into it.
  PrendTexteModele();
  construitArbre(doc, nomDocument);
  TecrivainChaine w;
  doc.save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
  return w.texte;
}

void EcritDocumentXML(const std::string& nom) {
  TCurseurAttente attente;
  // The whole text is made before the file is touched, so an exception while building it leaves an
  // existing file as it was. The name is passed on because the video clip's written name depends
  // on it.
  const std::string texte = TexteDocumentXML(nom);
  if (!EcritFichierAtomique(nom, texte)) throw EEntreeSortie(messageErreurEcriture);
}

// Returns false with the reason in erreurLecture, and lets no standard exception out. A file with
// another root element leaves the tables untouched; a failure met in the parsing or the walk
// empties the document.
bool LitDocumentXML(const std::string& nom) {
  TCurseurAttente attente;
  erreurLecture = messageDonneesIncorrectes;
  // The starting value: an "Acquisition" element that names a known mode replaces it during the
  // walk.
  FixeModeAcquisition(acqFichier);
  try {
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_file(nom.c_str(), pugi::parse_default, pugi::encoding_auto);
    // Caught at the end of this function, so a file that is not well formed is handled like one
    // with a bad value.
    if (!res) refuse();
    pugi::xml_node racine = doc.document_element();
    if (!racine || std::strcmp(racine.name(), "Korvanel") != 0) {
      erreurLecture = messagePasKorvanelXML;
      return false;
    }
    if (!fenetresDocument.valeurs || !fenetresDocument.grapheVariab) InstalleFenetresSansFenetre();
    // Stays set during the walk and the steps after it, and is cleared on both ways out, success
    // and exception.
    lectureFichier = true;
    TlecteurXML lecteur;
    lecteur.parcourt(racine, 0);
    for (int j = 1; j <= NbrePages; ++j)
      if (Tpage* p = PageNumero(j)) BornesSimulationLues(*p);
    ConstruitListes();
    // The walk leaves the last page it selected as the current one. If that number is not valid,
    // the first page is taken, or 0 when the document has none.
    if (!NumeroPageValide(pageCourante)) pageCourante = NbrePages > 0 ? 1 : 0;
    if (pageCourante > 0) {
      pages[pageCourante]->AffecteConstParam(false);
      pages[pageCourante]->AffecteVariableP(false);
    }
    // The order of these three calls matters: compiling the memo makes the sheet's quantities, and
    // the next two look them up by name. Called earlier, they would find nothing and drop what was
    // read.
    CompileMemoLu();
    RendIncertitudesGlb(lecteur.incertGlb_);
    lecteur.appliqueAffichages();
    lectureFichier = false;
    return true;
  } catch (const std::exception&) {
    lectureFichier = false;
    erreurLecture = messageErreurLectureFichier;
    // Whatever was already stored is thrown away, model text and memo included, so that a part of
    // a document is never left open.
    RazDocument();
    TexteModele.Clear();
    if (fenetresDocument.valeurs) fenetresDocument.valeurs->setMemo({});
    return false;
  }
}

bool OuvreDocumentXML(const std::string& nom) {
  const bool ok = OuvreDocumentProtege([&] { return LitDocumentXML(nom); });
  // The document's name changes only after a successful reading, so a failed opening does not give
  // the file's name to the document.
  if (ok) nomFichierDocument = nom;
  return ok;
}

// True only if the span is narrower than the page. On 100 rows, 0 to 99 or an end of -1 is the
// whole page and is not written; a start of 10 or an end of 50 is.
bool IntervalleFourierEcrit(const Tpage& p) {
  return p.debutFFT > 0 || (p.finFFT >= 0 && p.finFFT < p.nmes() - 1);
}

// NaN stands for "no uncertainty": the quantity is not a number of the sheet, or its uncertainty
// is neither typed nor computed.
double IncertitudeGlbEcrite(const Tgrandeur& g) {
  if (!NombreDeLaFeuille(g) || (!IncertitudeTapee(g) && !IncertCalculee(g))) return NaN;
  return static_cast<double>(g.IncertCourante);
}

// Makes the same test as the loop in construitArbre, so it is true exactly when at least one
// INCERTGLB element would be written. The two have to change together.
bool IncertitudesGlbEcrites() {
  for (int k = 0; k < NbreConstGlb; ++k) {
    const Tgrandeur* g = grandeurs[indexConstGlb[static_cast<std::size_t>(k)]];
    if (g && NombreDeLaFeuille(*g) && (IncertCalculee(*g) || !std::isnan(IncertitudeGlbEcrite(*g)))) return true;
  }
  return false;
}

// Needs the sheet compiled, since it finds the numbers by name. Expressions take precedence over
// the written value; without any, the value is given back only to a number whose uncertainty is
// typed.
void RendIncertitudesGlb(const std::vector<TincertitudeGlbLue>& lues) {
  bool rendue = false;
  for (const TincertitudeGlbLue& l : lues) {
    Tgrandeur* g = GrandeurDuDocument(IndexNom(l.nom));
    if (!g || !NombreDeLaFeuille(*g)) continue;
    if (!l.expressionA.empty() || !l.expressionB.empty()) {
      g->IncertCalcA.expression = l.expressionA;
      g->IncertCalcB.expression = l.expressionB;
      SuffixeToExposantChiffre(g->IncertCalcA.expression);
      SuffixeToExposantChiffre(g->IncertCalcB.expression);
      // Starts from the value of the file, which remains the result when the expressions do not
      // compile.
      double u = l.valeur;
      // An expression this sheet cannot compute gives way to the value
      // written beside it.
      if (g->CompileIncertitude()) {
        CalculIncertitudeExp(*g, u);
      } else {
        g->IncertCalcA.expression.clear();
        g->IncertCalcB.expression.clear();
        // Compiled again with both texts now empty, so that the compiled state matches them and
        // nothing of the failed attempt remains.
        g->CompileIncertitude();
      }
      g->IncertCourante = u;
    } else if (IncertitudeTapee(*g)) {
      g->IncertCourante = l.valeur;
    } else {
      continue;
    }
    rendue = true;
  }
  // Done once, after all the numbers have their uncertainty, and not at all if none was given
  // back.
  if (rendue) RecalculIncertitudes(0, false);
}

// Uncertainties that expressions can give again need no columns. They are written when the page
// has its own, or as soon as one experimental variable without any expression holds a column;
// ecritGrandeur then writes them for the page's variables together.
bool IncertitudesEcrites(const Tpage& p) {
  if (p.incertDefinie() && !p.IncertCalculee()) return true;
  for (int k = 0; k < NbreVariab; ++k) {
    const int index = indexVariab[static_cast<std::size_t>(k)];
    const Tgrandeur* g = grandeurs[index];
    if (!g || g->fonct.genreC != g_experimentale) continue;
    if (g->IncertCalcA.expression.empty() && g->IncertCalcB.expression.empty() && p.incertitude(index)) return true;
  }
  return false;
}
