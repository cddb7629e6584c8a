/*
 * Turns MathML markup into boxes of strokes that a painter can draw. DisposePage sorts the page's
 * lines into titles and formulas; DisposeFormule parses one formula and hands its tree to boite,
 * which picks a layout by element name and recurses into the children. Each box has its baseline
 * at y = 0 with y downwards, so montee counts upwards from it and descente downwards. Parents are
 * assembled with ajoute, which moves a child's strokes and grows these two extents but leaves
 * largeur to the layout function. Nothing is kept between calls.
 */
#include "exports/formules.h"

#include <algorithm>
#include <pugixml.hpp>

namespace {

using T = TtraceFormule::Tgenre;

// Passed down the whole recursion. It holds a reference, so the measure must outlive the layout;
// the finished boxes no longer need it.
struct Tcontexte {
  const TmesureFormule& mesure;
};

// pugixml does not interpret namespaces, so the prefix is cut here: "m:mfrac" and "mfrac" both
// give "mfrac".
std::string nomElement(const pugi::xml_node n) {
  std::string s = n.name();
  const std::size_t p = s.find(':');
  return p == std::string::npos ? s : s.substr(p + 1);
}

// espace is left on both sides: the stroke starts after it and the width counts it twice. The
// height is the font's, not that of the characters, so texts of one size line up whatever they
// contain.
TboiteFormule texte(const std::string& t, double taille, TstyleFormule style, const Tcontexte& c,
                    double espace = 0) {
  TboiteFormule b;
  b.largeur = c.mesure.largeur(t, taille, style) + 2 * espace;
  b.montee = c.mesure.montee(taille);
  b.descente = c.mesure.descente(taille);
  TtraceFormule tr;
  tr.genre = T::texte;
  tr.x = espace;
  tr.texte = t;
  tr.taille = taille;
  tr.style = style;
  b.traces.push_back(tr);
  return b;
}

// Declared ahead because the layouts below and boite call each other.
TboiteFormule boite(pugi::xml_node n, double taille, const Tcontexte& c);

TboiteFormule rangee(const std::vector<TboiteFormule>& l) {
  TboiteFormule r;
  for (const TboiteFormule& b : l) {
    // r.largeur is the pen position: the box is placed at the current width, and only then is the
    // width advanced.
    r.ajoute(b, r.largeur, 0);
    r.largeur += b.largeur;
  }
  return r;
}

std::vector<TboiteFormule> enfants(pugi::xml_node n, double taille, const Tcontexte& c) {
  std::vector<TboiteFormule> l;
  for (pugi::xml_node e : n.children()) l.push_back(boite(e, taille, c));
  return l;
}

// Keeps only elements and text, so that an index in the result is the rank of an operand
// (numerator, exponent...).
std::vector<pugi::xml_node> elements(pugi::xml_node n) {
  std::vector<pugi::xml_node> l;
  for (pugi::xml_node e : n.children())
    if (e.type() == pugi::node_element || e.type() == pugi::node_pcdata) l.push_back(e);
  return l;
}

// Brackets stretched over the content's height.
TboiteFormule entoure(const TboiteFormule& dedans, double taille, T gauche, T droite) {
  // Low or empty content still gets a bracket of readable size: at size 10, at least 8 above the
  // baseline and 2.5 below.
  const double m = std::max(dedans.montee, taille * 0.8), d = std::max(dedans.descente, taille * 0.25);
  const double l = taille * 0.35;
  TboiteFormule r;
  r.montee = m;
  r.descente = d;
  TtraceFormule g;
  g.genre = gauche;
  g.x = l * 0.2;
  g.x2 = l * 0.9;
  g.y = -m;
  g.y2 = d;
  r.traces.push_back(g);
  r.ajoute(dedans, l, 0);
  // T::texte as the right sign means no closing bracket; the margin kept for it is then left out
  // of the width too.
  if (droite != T::texte) {
    TtraceFormule dr = g;
    dr.genre = droite;
    dr.x = l + dedans.largeur + l * 0.1;
    dr.x2 = l + dedans.largeur + l * 0.8;
    r.traces.push_back(dr);
    r.largeur = 2 * l + dedans.largeur;
  } else {
    r.largeur = l + dedans.largeur;
  }
  return r;
}

// A missing numerator or denominator becomes an empty box, so the rule is still drawn.
TboiteFormule fraction(pugi::xml_node n, double taille, const Tcontexte& c) {
  const std::vector<pugi::xml_node> e = elements(n);
  const TboiteFormule num = e.size() > 0 ? boite(e[0], taille * 0.9, c) : TboiteFormule{};
  const TboiteFormule den = e.size() > 1 ? boite(e[1], taille * 0.9, c) : TboiteFormule{};
  const double axe = taille * 0.3, ecart = taille * 0.12, marge = taille * 0.15;
  TboiteFormule r;
  r.largeur = std::max(num.largeur, den.largeur) + 2 * marge;
  // The rule lies at -axe and each operand stays ecart away from it. At size 10 the rule is at -3;
  // a numerator of descente 2 goes to y = -6.2, its bottom at -4.2, and a denominator of montee 7
  // to y = 5.2, its top at -1.8.
  const double yNum = -(axe + ecart + num.descente), yDen = -axe + ecart + den.montee;
  r.ajoute(num, (r.largeur - num.largeur) / 2, yNum);
  r.ajoute(den, (r.largeur - den.largeur) / 2, yDen);
  TtraceFormule t;
  t.genre = T::trait;
  t.x = marge / 2;
  t.x2 = r.largeur - marge / 2;
  t.y = t.y2 = -axe;
  r.traces.push_back(t);
  r.montee = axe + ecart + num.descente + num.montee;
  // With an empty denominator the sum is negative (-1.8 at size 10), hence the floor at zero.
  r.descente = std::max(0.0, -axe + ecart + den.montee + den.descente);
  return r;
}

// base, then an exponent (haut) and an index (bas), either may be missing.
TboiteFormule indices(const TboiteFormule& base, const TboiteFormule* haut, const TboiteFormule* bas, double taille) {
  TboiteFormule r = base;
  const double x = base.largeur + taille * 0.05;
  double l = 0;
  if (haut) {
    // The exponent climbs with a tall base but keeps a minimum rise: at size 10, a base of montee
    // 8 raises it by 4.5, one of montee 20 by 11.
    const double y = -std::max(base.montee * 0.55, taille * 0.45);
    r.ajoute(*haut, x, y);
    r.montee = std::max(r.montee, -y + haut->montee);
    l = std::max(l, haut->largeur);
  }
  if (bas) {
    // Half of the index's height stays above the base's lower edge, taken as at least a quarter of
    // the size.
    const double y = std::max(base.descente, taille * 0.25) + bas->montee * 0.5;
    r.ajoute(*bas, x, y);
    r.descente = std::max(r.descente, y + bas->descente);
    l = std::max(l, bas->largeur);
  }
  // Exponent and index start at the same x, one above the other, so the wider one alone sets the
  // width.
  r.largeur = x + l;
  return r;
}

TboiteFormule tableau(pugi::xml_node n, double taille, const Tcontexte& c) {
  std::vector<std::vector<TboiteFormule>> cellules;
  for (pugi::xml_node tr : n.children()) {
    if (tr.type() != pugi::node_element) continue;
    std::vector<TboiteFormule> ligne;
    if (nomElement(tr) == "mtr") {
      for (pugi::xml_node td : tr.children())
        if (td.type() == pugi::node_element) ligne.push_back(rangee(enfants(td, taille, c)));
    } else {
      // A child that is no mtr counts as a row of one cell.
      ligne.push_back(boite(tr, taille, c));
    }
    cellules.push_back(std::move(ligne));
  }
  std::vector<double> largeurs;
  for (const auto& l : cellules)
    for (std::size_t j = 0; j < l.size(); ++j) {
      // Rows may differ in length: a column is created by the first row that reaches it.
      if (largeurs.size() <= j) largeurs.push_back(0);
      largeurs[j] = std::max(largeurs[j], l[j].largeur);
    }
  const double ecartX = taille * 0.8, ecartY = taille * 0.2;
  TboiteFormule r;
  double y = 0;
  for (const auto& l : cellules) {
    // A row without content still takes half the size in height.
    double m = taille * 0.5, d = 0;
    for (const TboiteFormule& b : l) {
      m = std::max(m, b.montee);
      d = std::max(d, b.descente);
    }
    // y goes down to the row's baseline before its cells are placed, then past its depth and the
    // gap. At size 10, two rows of montee 8 and descente 2 have their baselines at 8 and 20, for a
    // total height of 22.
    y += m;
    double x = 0;
    for (std::size_t j = 0; j < l.size(); ++j) {
      r.ajoute(l[j], x, y);
      x += largeurs[j] + ecartX;
    }
    // Takes off the gap added after the last cell; for a row without cells the result is negative
    // and the maximum ignores it.
    r.largeur = std::max(r.largeur, x - ecartX);
    y += d + ecartY;
  }
  const double hauteur = std::max(0.0, y - ecartY);
  // The table's middle on the maths axis.
  const double decalage = -hauteur / 2 - taille * 0.3;
  // r runs downwards from its top edge, so it is shifted as a whole into a second box. A height of
  // 22 at size 10 gives a shift of -14: 14 above the baseline, 8 below, the middle at -3.
  TboiteFormule centree;
  centree.ajoute(r, 0, decalage);
  centree.largeur = r.largeur;
  centree.montee = -decalage;
  centree.descente = hauteur + decalage;
  return centree;
}

TboiteFormule racine(pugi::xml_node n, double taille, const Tcontexte& c) {
  // All the children form one row under the root, so several of them need no mrow.
  const TboiteFormule dedans = rangee(enfants(n, taille, c));
  const double l = taille * 0.6, ecart = taille * 0.12;
  TboiteFormule r;
  r.montee = dedans.montee + 2 * ecart;
  r.descente = dedans.descente;
  TtraceFormule t;
  t.genre = T::racine;
  t.x = 0;
  t.x2 = l;
  // The bar lies half an ecart under the box's top, which leaves one and a half between it and the
  // content. The sign's top uses the same y so that the two meet.
  t.y = -r.montee + ecart / 2;
  t.y2 = dedans.descente;
  r.traces.push_back(t);
  TtraceFormule barre;
  barre.genre = T::trait;
  barre.x = l;
  barre.x2 = l + dedans.largeur + ecart;
  barre.y = barre.y2 = t.y;
  r.traces.push_back(barre);
  r.ajoute(dedans, l + ecart / 2, 0);
  r.largeur = l + dedans.largeur + ecart;
  return r;
}

bool estOperateurEspace(const std::string& t) {
  return t == "+" || t == "-" || t == "=" || t == "<" || t == ">" || t == "\u00B7" || t == "\u2212";
}

// The recursion's single entry: text nodes and elements give strokes, any other node an empty box.
// Attributes that are absent read as empty strings, which the tests on variante rely on.
TboiteFormule boite(pugi::xml_node n, double taille, const Tcontexte& c) {
  if (n.type() == pugi::node_pcdata) return texte(n.value(), taille, TstyleFormule::normal, c);
  if (n.type() != pugi::node_element) return {};
  const std::string nom = nomElement(n);
  const std::string variante = n.attribute("mathvariant").value();
  if (nom == "mi") {
    const std::string t = n.child_value();
    const bool fonction = std::string(n.attribute("type").value()) == "function";
    // Without a mathvariant, a single character is italic and a longer name upright: "x" is, "sin"
    // is not. Sizes are in UTF-8 bytes, so a name starting with a non-ASCII character passes up to
    // 4 bytes, as a Greek letter (2 bytes) does.
    const bool italique = !fonction && (variante == "italic" || (variante.empty() && t.size() <= 4 && t.size() > 0 &&
                                                                  (t.size() == 1 || static_cast<unsigned char>(t[0]) >= 0x80)));
    return texte(t, taille, italique ? TstyleFormule::italique : TstyleFormule::normal, c);
  }
  if (nom == "mn") return texte(n.child_value(), taille, TstyleFormule::normal, c);
  if (nom == "mo") {
    const std::string t = n.child_value();
    return texte(t, taille, TstyleFormule::normal, c, estOperateurEspace(t) ? taille * 0.18 : 0);
  }
  if (nom == "mtext") {
    std::string t;
    for (pugi::xml_node e : n.children()) t += e.type() == pugi::node_pcdata ? e.value() : "";
    // An mtext without text of its own that starts with an element is laid out as a row.
    if (t.empty() && n.first_child().type() == pugi::node_element) return rangee(enfants(n, taille, c));
    return texte(t, taille, variante == "bold" ? TstyleFormule::gras : TstyleFormule::normal, c);
  }
  if (nom == "mfrac") return fraction(n, taille, c);
  if (nom == "msqrt") return racine(n, taille, c);
  if (nom == "mfenced") return entoure(rangee(enfants(n, taille, c)), taille, T::parentheseG, T::parentheseD);
  if (nom == "mtable") return tableau(n, taille, c);
  if (nom == "msup" || nom == "msubsup") {
    const std::vector<pugi::xml_node> e = elements(n);
    const double petit = taille * 0.7;
    if (nom == "msup") {
      // A one-child msup holds its exponent only.
      if (e.size() < 2) {
        const TboiteFormule h = e.empty() ? TboiteFormule{} : boite(e[0], petit, c);
        // The base has no width but the font's height, so the exponent rises as it would over a
        // letter and stands against whatever precedes it in the row.
        return indices(TboiteFormule{0, c.mesure.montee(taille), c.mesure.descente(taille), {}}, &h, nullptr, taille);
      }
      const TboiteFormule b = boite(e[0], taille, c), h = boite(e[1], petit, c);
      return indices(b, &h, nullptr, taille);
    }
    // The children come in MathML's order: base, index, exponent. The base is enlarged, the two
    // others reduced.
    const TboiteFormule b = e.size() > 0 ? boite(e[0], taille * 1.2, c) : TboiteFormule{};
    const TboiteFormule bas = e.size() > 1 ? boite(e[1], petit, c) : TboiteFormule{};
    const TboiteFormule haut = e.size() > 2 ? boite(e[2], petit, c) : TboiteFormule{};
    return indices(b, &haut, &bas, taille);
  }
  if (nom == "minf") {
    // Every child belongs to the index; what it qualifies is the preceding box of the row.
    const TboiteFormule b = rangee(enfants(n, taille * 0.7, c));
    return indices(TboiteFormule{0, 0, 0, {}}, nullptr, &b, taille);
  }
  // mrow, math, semantics, mtd and any other element: a row.
  return rangee(enfants(n, taille, c));
}

// Named entities of the page that the XML reader does not know.
std::string remplaceEntites(std::string s) {
  static const std::pair<const char*, const char*> entites[] = {
      {"&ImaginaryI;", "\u2148"}, {"&int;", "\u222B"}, {"&ThickSpace;", "\u2005"}, {"&nbsp;", "\u00A0"}};
  // The search resumes at the replacement itself, which holds no entity name, so the loop ends.
  for (const auto& [nom, car] : entites)
    for (std::size_t p = s.find(nom); p != std::string::npos; p = s.find(nom, p)) s.replace(p, std::string(nom).size(), car);
  return s;
}

}  // namespace

// b must be another box than this one, since traces grows while b.traces is read. y points down,
// so a negative y adds height: montee 4 placed at y = -5 reaches 9. The width is left to the
// caller.
void TboiteFormule::ajoute(const TboiteFormule& b, double x, double y) {
  for (TtraceFormule t : b.traces) {
    t.x += x;
    t.x2 += x;
    t.y += y;
    t.y2 += y;
    traces.push_back(std::move(t));
  }
  montee = std::max(montee, b.montee - y);
  descente = std::max(descente, b.descente + y);
}

TboiteFormule DisposeFormule(const std::string& markup, double taille, const TmesureFormule& mesure) {
  pugi::xml_document doc;
  // The wrapper gives the parser one root even for bare text or several elements; boite does not
  // know its name and lays it out as a row.
  const std::string texte = "<racine>" + remplaceEntites(markup) + "</racine>";
  // Blank text is kept only as an element's sole child, so blanks between elements do not become
  // operands.
  if (!doc.load_buffer(texte.data(), texte.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return {};
  Tcontexte c{mesure};
  return boite(doc.first_child(), taille, c);
}

// Lines that are neither a title nor a formula are skipped. A formula that cannot be read keeps
// its block, with its markup and an empty box.
std::vector<TblocFormule> DisposePage(const std::vector<std::string>& lignes, double taille,
                                      const TmesureFormule& mesure) {
  std::vector<TblocFormule> r;
  for (const std::string& l : lignes) {
    if (l.rfind("<p><b>", 0) == 0) {
      const std::size_t fin = l.find("</b>");
      TblocFormule b;
      b.titre = true;
      // 6 is the length of "<p><b>": in "<p><b>Page 1</b></p>", fin is 12 and 6 characters are
      // taken. Without "</b>" the rest of the line is the title.
      b.texte = l.substr(6, fin == std::string::npos ? std::string::npos : fin - 6);
      r.push_back(std::move(b));
    } else if (l.rfind("<m:math", 0) == 0) {
      TblocFormule b;
      b.texte = l;
      b.boite = DisposeFormule(l, taille, mesure);
      r.push_back(std::move(b));
    }
  }
  return r;
}
