// Layout of the formulas of the MathML page for the formula tab: the
// markup the program writes (mi, mn, mo, mtext, mrow, mfrac, msup, msqrt,
// msubsup, mfenced, mtable, mtr, mtd, and the page's minf, a one-child msup
// and bare text between elements) laid out as boxes. Text sizes come from a
// measure the window gives (its fonts); the result is a list of strokes
// (texts, rules, stretched brackets) a painter draws.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class TstyleFormule { normal, italique, gras };

class TmesureFormule {
public:
  virtual ~TmesureFormule() = default;
  virtual double largeur(std::string_view texte, double taille, TstyleFormule style) const = 0;
  // Height above and depth below the baseline of the font of size taille.
  virtual double montee(double taille) const = 0;
  virtual double descente(double taille) const = 0;
};

// One stroke, y downwards from the baseline of its box.
struct TtraceFormule {
  enum class Tgenre { texte, trait, parentheseG, parentheseD, accolade, racine } genre = Tgenre::texte;
  double x = 0, y = 0, x2 = 0, y2 = 0;  // text: baseline start; others: bounding corners
  std::string texte;
  double taille = 0;
  TstyleFormule style = TstyleFormule::normal;
};

struct TboiteFormule {
  double largeur = 0, montee = 0, descente = 0;
  std::vector<TtraceFormule> traces;
  // Places b at (x, y) of this box's frame.
  void ajoute(const TboiteFormule& b, double x, double y);
};

// A block of the page: a title ("<p><b>...</b></p>") or a formula.
struct TblocFormule {
  bool titre = false;
  std::string texte;     // the title, or the formula's markup
  TboiteFormule boite;   // laid out
};

// The layout of one m:math element's markup (what cannot be read gives an
// empty box).
TboiteFormule DisposeFormule(const std::string& markup, double taille, const TmesureFormule& mesure);
// The blocks of a page (lines of pageMathML), laid out.
std::vector<TblocFormule> DisposePage(const std::vector<std::string>& lignes, double taille,
                                      const TmesureFormule& mesure);
