// The COORD elements of the XML document, as the variables graph window,
// the parameters graph and the Euler window write them: each slot's
// quantities, look, world and the scale of that world, to the byte, and
// read back into the slot and its world.
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "analysis/eulerreglages.h"
#include "analysis/grapheparam.h"
#include "docfiles/configfenetres.h"
#include "graphwindow/aide_graphevariab.h"
#include "numeric/enumerations.h"

namespace {

// The COORD elements under e, printed one after the other.
std::string coords(pugi::xml_node e) {
  std::ostringstream o;
  for (pugi::xml_node c = e.child("COORD"); c; c = c.next_sibling("COORD")) c.print(o, "", pugi::format_raw);
  return o.str();
}

// Slot 1: y against t on the right axis (world 2, logarithmic, zero not
// included, inverted), red, squares, lines and points; slot 2: z against t
// on world 1, points coloured by "t".
template <class C>
void deuxSlots(C& co) {
  co[1].nomX = "t";
  co[1].nomY = "y";
  co[1].iMondeC = 2;
  co[1].couleur = 0x0000FF;
  co[1].Motif = mCarre;
  co[1].Ligne = LiSpline;
  co[1].Trace.set(trLigne);
  co[1].Trace.set(trPoint);
  co[2].nomX = "t";
  co[2].nomY = "θ";
  co[2].iMondeC = 1;
  co[2].couleur = 0x008000;
  co[2].Motif = mCercle;
  co[2].Trace.set(trPoint);
}

void echelles(TgrapheKor& g) {
  g.monde[1].Graduation = gLin;
  g.monde[1].zeroInclus = true;
  g.monde[1].axeInverse = false;
  g.monde[2].Graduation = gLog;
  g.monde[2].zeroInclus = false;
  g.monde[2].axeInverse = true;
}

// What slot 1 and 2 write, but INVERSE (given apart) and the point colour.
const std::string coord1 =
    "<COORD Index=\"1\"><LIGNE>2</LIGNE><Couleur>255</Couleur><MOTIF>3</MOTIF><X>t</X><Y>y</Y>"
    "<TRACE>3</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO>";
const std::string coord2 =
    "<COORD Index=\"2\"><LIGNE>0</LIGNE><Couleur>32768</Couleur><MOTIF>2</MOTIF><X>t</X><Y>θ</Y>"
    "<TRACE>2</TRACE><MONDE>1</MONDE><GRADUATION>0</GRADUATION><ZERO>1</ZERO>";

class CoordonneesXMLTest : public GrapheVariabTest {};

TEST_F(CoordonneesXMLTest, GrapheVariables) {
  TgrapheKor& g = f->G(1);
  deuxSlots(g.coordonnee);
  g.coordonnee[2].couleurPoint = "t";
  g.coordonnee[2].codeCouleur = tHue;
  echelles(g);
  pugi::xml_document d;
  pugi::xml_node e = d.append_child("Graphe");
  f->EcritConfigXML(e);
  EXPECT_EQ(coords(e), coord1 + "<INVERSE>1</INVERSE></COORD>" + coord2 +
                           "<INVERSE>0</INVERSE><PointCl>t</PointCl><PointCodeCl>0</PointCodeCl></COORD>");
  // Read back by a fresh window: slots and the scale of their worlds.
  TgrapheVariab lu;
  lu.majFichierEnCours = false;
  lu.LitConfigXML(e);
  const TgrapheKor& h = lu.G(1);
  EXPECT_EQ(h.coordonnee[1].nomY, "y");
  EXPECT_EQ(h.coordonnee[1].iMondeC, 2);
  EXPECT_EQ(h.coordonnee[1].couleur, 0x0000FFu);
  EXPECT_EQ(h.coordonnee[1].Motif, mCarre);
  EXPECT_EQ(h.coordonnee[1].Ligne, LiSpline);
  EXPECT_EQ(h.coordonnee[2].nomY, "θ");
  EXPECT_EQ(h.coordonnee[2].couleurPoint, "t");
  EXPECT_EQ(h.coordonnee[2].codeCouleur, tHue);
  EXPECT_EQ(h.monde[2].Graduation, gLog);
  EXPECT_FALSE(h.monde[2].zeroInclus);
  EXPECT_TRUE(h.monde[2].axeInverse);
}

TEST_F(CoordonneesXMLTest, GrapheParametres) {
  TgrapheParam p;
  TgrapheKor& g = p.GrapheP;
  deuxSlots(g.coordonnee);
  g.NbreOrdonnee = 2;
  echelles(g);
  pugi::xml_document d;
  pugi::xml_node e = d.append_child("GrapheP");
  p.EcritConfigXML(e);
  EXPECT_EQ(coords(e), coord1 + "</COORD>" + coord2 + "</COORD>");
  TgrapheParam lu;
  lu.LitConfigXML(e);
  const TgrapheKor& h = lu.GrapheP;
  EXPECT_EQ(h.NbreOrdonnee, 2);
  EXPECT_EQ(h.coordonnee[1].iMondeC, 2);
  EXPECT_EQ(h.coordonnee[1].Motif, mCarre);
  EXPECT_EQ(h.coordonnee[2].nomY, "θ");
  // Slot 1's scale belongs to its own world, the right axis.
  EXPECT_EQ(h.monde[2].Graduation, gLog);
  EXPECT_FALSE(h.monde[2].zeroInclus);
  EXPECT_EQ(h.monde[1].Graduation, gLin);
  EXPECT_TRUE(h.monde[1].zeroInclus);
}

TEST_F(CoordonneesXMLTest, Euler) {
  TgrapheKor g;
  deuxSlots(g.coordonnee);
  echelles(g);
  g.monde[1].axeInverse = true;
  TreglagesEuler r;
  static_cast<TsectionCoord&>(r) = SectionCoordDe(g);
  r.nbreOrdonnee = 2;
  pugi::xml_document d;
  pugi::xml_node e = d.append_child("EULER");
  EcritReglagesEulerXML(e, r);
  // INVERSE is that of world i, not read back.
  EXPECT_EQ(coords(e), coord1 + "<INVERSE>1</INVERSE></COORD>" + coord2 + "<INVERSE>1</INVERSE></COORD>");
  TreglagesEuler lu;
  LitReglagesEulerXML(e, lu);
  EXPECT_EQ(lu.nbreOrdonnee, 2);
  EXPECT_EQ(lu.ordonnees[1].nomY, "y");
  EXPECT_EQ(lu.ordonnees[1].iMondeC, 2);
  EXPECT_EQ(lu.ordonnees[1].Motif, mCarre);
  EXPECT_EQ(lu.ordonnees[2].nomY, "θ");
  EXPECT_EQ(lu.mondes[2].Graduation, gLog);
  EXPECT_FALSE(lu.mondes[2].zeroInclus);
}

}  // namespace
