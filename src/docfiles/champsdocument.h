// What a document keeps of its analysis, whichever window holds it: every
// graph's fit and what goes with it, and the pages' own settings (their
// marks), in one plain form (numbers and texts), and the one table of
// those fields.
//
// Each field of the table names where it goes in a text document (the
// section of the window that holds it and its sub-section keywords) and in
// an XML document (its element and attributes), and holds the one routine
// that writes it and the one that reads it in each form. The windows take
// their fields from the document into TetatsAnalyse (PrendEtats), write and
// read them only through the table, and give what was read back to the
// document (DonneEtats, docfiles/configfenetres.h): a field is never written
// by one form and left out by the other, nor taken from another window.
//
// A field's routines keep the files as they were: a document written through
// the table is the same bytes as before, and older files read the same.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

class TecrivainKw3;
class TlecteurKw3;

// ---- The fields' values ------------------------------------------------------------

// One page's fit: computed or not, how (TajustementPage as a number) and the
// deviation of each model it gave (NaN: not computed). A document read
// without deviations gives none.
struct TajustementPageFichier {
  bool lu = false;  // reading: the file holds this page's state
  bool calcule = false;
  int etat = 0;
  std::vector<double> ecarts;
};

// The variables graph's pages (index 0: page 1). Written while the
// document has a model (ecrit); nbreModeles deviations per page.
struct TajustementsPages {
  bool ecrit = false;
  int nbreModeles = 0;
  std::vector<TajustementPageFichier> pages;
};

// The parameters graph's fit: how it was shown (0: not computed, 1: fitted,
// 2: parameters set by hand), the deviations it gave and the parameters'
// uncertainties. Written when etat is not 0.
struct TajustementParamGlb {
  int etat = 0;
  std::vector<double> ecarts, incert, incert95;
};

// The Euler window's own model: its text (when the window holds one), the
// number of steps (0: not kept) and its parameters' and initial values by
// name. None of it is the variables graph's model.
inline constexpr int MaxLignesModeleEuler = 10000;  // longest text read back
struct TmodeleEuler {
  bool avecModele = false;
  std::vector<std::string> modele;
  int nbrePas = 0;
  std::vector<std::pair<std::string, double>> parametres;
  bool operator==(const TmodeleEuler&) const = default;
};

// A page's own settings that a text document keeps in the page's group
// (an XML document in root elements that name the page, or in its
// parameters' elements): its marks, each a value and a text, whether it is
// left out of the pages taken (superposition, the parameters graph's
// points; a text document keeps that in the page's OPTIONS), and the 95 %
// uncertainties its fit gave its parameters (index 0: parameter 1; what a
// reader gives holds only the ones it read).
struct TreglagesPageFichier {
  std::vector<std::pair<double, std::string>> reperes;
  bool laissee = false;
  std::vector<std::optional<double>> incert95;
};

// The display a parameter was given in its dialog (format and digits):
// parameter index (1..) of the page model's, or of the parameters graph's
// when glb.
struct TaffichageParametre {
  bool glb = false;
  int index = 0, format = 0, precision = 0;
  bool operator==(const TaffichageParametre&) const = default;
};

struct TetatsAnalyse {
  TajustementsPages pages;
  TajustementParamGlb glb;
  std::vector<std::string> unitesGlb;  // the global parameters' units
  // The parameters whose display is not the default one.
  std::vector<TaffichageParametre> affichageParametres;
  TmodeleEuler euler;
  // The variables graph's model panel folded with "Modèl." while the
  // document has a model (written only then; a document without the mark
  // opens with the panel shown over its model).
  bool panneauReplie = false;
  std::vector<TreglagesPageFichier> reglagesPages;  // index 0: page 1
  // The page whose group a text document's page field is written into or
  // read from (1..).
  int page = 0;
};

// ---- The table ------------------------------------------------------------------------

// Which part of a document holds a field: the text document's header, or a
// window's section ("GRAPHE VAR", "GRAPHE CONST", "EULER"; in an XML
// document the window's element), a page's group, or a page's group after
// its parameters' uncertainties (in an XML document each model
// parameter's element).
enum class TsectionChamp { enTete, grapheVariab, grapheParam, euler, page, parametres };

enum class Tchamp {
  ajustementsPages,
  ajustementGlb,
  unitesGlb,
  modeleEuler,
  reperesPages,
  pagesLaissees,
  panneauModele,
  incertitudes95,
  affichageParametres
};

struct TchampDocument {
  Tchamp champ;
  const char* nom;  // as a message names it
  TsectionChamp section;
  // Its sub-section (section, in the header) keywords, in the order written.
  std::vector<std::string> motsKw3;
  // Its elements (the first holds the others' place when they go
  // together), and what they hold.
  std::vector<std::string> elementsXml;
  const char* attributsXml;
  // Text document: writes the field's sub-sections (nothing when the field
  // is not kept); reads one of them, entered with its keyword line in
  // f.ligneLue and returning on its last data line.
  void (*ecritKw3)(TecrivainKw3& f, const TetatsAnalyse& e);
  void (*litKw3)(TlecteurKw3& f, std::string_view mot, TetatsAnalyse& e);
  // XML document: writes the field's elements under parent (index: the page
  // or the parameter an element of that one belongs to, 0 for a whole
  // field); reads one of its elements (index as written).
  void (*ecritXml)(pugi::xml_node parent, const TetatsAnalyse& e, int index);
  void (*litXml)(pugi::xml_node n, int index, TetatsAnalyse& e);
  // The field as one text, to compare two documents; and whether it holds
  // more than its empty value.
  std::string (*texte)(const TetatsAnalyse& e);
  bool (*pose)(const TetatsAnalyse& e);
};

// Every field, in a fixed order.
const std::vector<TchampDocument>& ChampsDocument();
const TchampDocument& Champ(Tchamp c);
// The field of section whose text keyword (an element's name, for the XML
// form) is mot; nullptr when none.
const TchampDocument* ChampKw3(TsectionChamp section, std::string_view mot);
const TchampDocument* ChampXml(TsectionChamp section, std::string_view element);

// The fields of the open document as its windows hold them now (a field
// of a window that does not exist is empty); the header's from the document.
TetatsAnalyse EtatsAnalyseDocument();
class Tpage;
// A page's own settings as the files keep them, and given back to a page
// (what a reader read of it).
TreglagesPageFichier ReglagesPage(const Tpage& p);
void DonneReglagesPage(const TreglagesPageFichier& r, Tpage& p);
// The page fields of page numero (TsectionChamp::page) written in its group
// of a text document, and in an XML document's root; field c of page p
// written in its group.
void EcritChampsPageKw3(TecrivainKw3& f, const Tpage& p);
void EcritChampPageKw3(const TchampDocument& c, TecrivainKw3& f, const Tpage& p);
void EcritChampsPagesXml(pugi::xml_node racine, const TetatsAnalyse& e);
// Page field c read for page p: from a text document's page group (its
// keyword line mot in f.ligneLue), from one of its XML elements (index: the
// parameter whose element holds it, for TsectionChamp::parametres).
void LitChampPageKw3(const TchampDocument& c, TlecteurKw3& f, std::string_view mot, Tpage& p);
void LitChampPageXml(const TchampDocument& c, pugi::xml_node n, Tpage& p, int index = 1);
// The parameters' display as read (affichageParametres) given to the
// document's parameters.
void DonneAffichageParametres(const TetatsAnalyse& e);
// The whole as one text, field by field.
std::string TexteEtatsAnalyse(const TetatsAnalyse& e);
