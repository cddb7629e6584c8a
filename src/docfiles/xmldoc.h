// The program's XML document (".kxml"): the experimental quantities with
// their values per page, the calculation memo from which the computed
// quantities are rebuilt, the parameters, the model text and fitted ranges,
// and the settings of the graph and analysis windows, as one XML tree under
// the root element "Korvanel".
//
// Number formats, text quantities (variables and constants) and the display
// of computed quantities are written in elements that older readers pass
// over or read as the text variables they know; marks travel only in the
// text document (".kw3").
#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

class TconfigFenetre;

inline constexpr const char* versionDocumentXML = "3.05";
inline constexpr const char* messagePasKorvanelXML = "N'est pas un fichier Korvanel XML";

// ---- Delimited texts -------------------------------------------------------------

// Items joined with the delimiter; an item holding the delimiter, a double
// quote, a blank or a control character is written between double quotes
// with its inner quotes doubled. An empty item is written as "" so that it
// comes back (a list of one empty item is therefore "").
std::string TexteDelimite(const std::vector<std::string>& items, char delimiteur);
// Splits at the delimiter and at blanks and control characters outside
// quotes; quotes removed ("" inside a quoted item is one quote). Unquoted
// empty items are dropped; a quoted empty item is kept.
std::vector<std::string> DecoupeDelimite(std::string_view texte, char delimiteur);

// ---- Settings of the windows in the XML document ---------------------------------

// A window that keeps its own settings in the XML document implements this
// beside its text-document interface (configfenetres.h); it receives its
// element ("Graphe", "FOURIER", "GrapheP", "EULER", "STATISTIQUE") and reads
// only inside it.
class TconfigFenetreXML {
public:
  virtual ~TconfigFenetreXML();
  virtual void EcritConfigXML(pugi::xml_node element) = 0;
  virtual void LitConfigXML(pugi::xml_node element) = 0;
};

// What the document files do for a window without that interface (the
// headless windows): its kept '&' sub-sections are written as
// <SousSection Entete="&n MOT"><Ligne>…</Ligne></SousSection> children; on
// reading, such children come back as sub-sections and any other child
// element is kept whole (as one sub-section "XML" of raw element texts), so
// that a document read and written again loses nothing. An element kept
// whole that goes deeper than the reader's depth limit makes the reader
// refuse the file (LitDocumentXML gives "Erreur de lecture du fichier").
void EcritConfigFenetreXML(TconfigFenetre* fenetre, pugi::xml_node element);
void LitConfigFenetreXML(TconfigFenetre* fenetre, pugi::xml_node element);

// ---- Writer and reader -----------------------------------------------------------

class Tpage;
// Whether both document forms write the page's uncertainty columns: those of
// an expression that is not computed again, and those given point by point
// (a video transfer, a table, the keyboard) to quantities without one.
bool IncertitudesEcrites(const Tpage& p);
// Whether both document forms write the uncertainties given for the
// numbers of the sheet (L=0.500, NombreDeLaFeuille): some is a typed number
// or has an uncertainty expression.
bool IncertitudesGlbEcrites();
class Tgrandeur;
// The uncertainty of a number of the sheet as it is written: its value
// (typed, or what its expressions give), NaN when it has none.
double IncertitudeGlbEcrite(const Tgrandeur& g);
// An uncertainty of a number of the sheet as a file gives it: its value and
// the expressions that give it (empty when it was typed).
struct TincertitudeGlbLue {
  std::string nom;
  double valeur = std::numeric_limits<double>::quiet_NaN();
  std::string expressionA, expressionB;
};
// The uncertainties read for the numbers of the sheet given back, by name,
// once the sheet read with the document is compiled: an expression is
// compiled and computed, else the typed value is taken; every uncertainty
// computed from them follows. A name that is no number of the sheet now
// takes nothing.
void RendIncertitudesGlb(const std::vector<TincertitudeGlbLue>& lues);
// Whether both document forms write the page's Fourier span: one that does
// not run over the whole page.
bool IntervalleFourierEcrit(const Tpage& p);

// Builds the tree and saves it to nom (extension unchanged) through a
// temporary file renamed over it: a failed save leaves the older file whole.
// Raises EEntreeSortie ("Erreur d'écriture du fichier") on failure.
void EcritDocumentXML(const std::string& nom);
// The tree as text (what EcritDocumentXML saves). Given the document's
// name, the pages' linked clips are taken beside it and written by name.
std::string TexteDocumentXML(const std::string& nomDocument = {});

// Reads nom into the (emptied) open document. True when the root element is
// "Korvanel"; the calculation sheet is then compiled and the pages computed.
// On False the French message is in erreurLecture: "N'est pas un fichier
// Korvanel XML" (the document is left as it was), or "Erreur de lecture du
// fichier" for a file that is not well-formed or holds a value out of bounds
// (the document is then emptied).
bool LitDocumentXML(const std::string& nom);

// The whole opening: the open document kept aside, emptied, nom read; on
// failure the open document comes back and the message is in erreurLecture.
// nomFichierDocument := nom on success.
bool OuvreDocumentXML(const std::string& nom);
