// The COORD section of the variables graph window and of the Euler window
// in the XML document, to the byte: the slots with the scale of their
// worlds and the options written beside them. Each case is written by both
// windows, compared with the bytes these windows have always written, read
// back by a fresh window and written again the same; documents of earlier
// writers read the same too.
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "analysis/eulerreglages.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/aide_graphevariab.h"
#include "numeric/enumerations.h"

namespace {

// The COORD children of e, then those of OPTIONS up to ReperePage (what
// the variables graph writes after it is its own), printed raw.
std::string section(pugi::xml_node e) {
  // Raw printing adds no indentation or line breaks, so the result can be compared byte for byte
  // with the strings of the table.
  std::ostringstream o;
  for (pugi::xml_node c = e.child("COORD"); c; c = c.next_sibling("COORD")) c.print(o, "", pugi::format_raw);
  o << "<OPTIONS>";
  for (pugi::xml_node c = e.child("OPTIONS").first_child(); c; c = c.next_sibling()) {
    c.print(o, "", pugi::format_raw);
    // The test comes after the print, so ReperePage itself is part of the result. If it were
    // absent, the loop would run to the end of OPTIONS.
    if (std::string(c.name()) == "ReperePage") break;
  }
  o << "</OPTIONS>";
  return o.str();
}

// The input for one slot, in plain values that regleSlots copies into a TCoordonnee. The line
// trace is implied; points only says whether the points are drawn as well.
struct Tslot {
  const char* x;
  const char* y;
  // Index into the mondes of the same case. The slots of the table use 1 to 3, and several slots
  // may share a world.
  int monde;
  TCouleur couleur;
  Tmotif motif;
  Tligne ligne;
  bool points;
  // Must point to a string even when there is no point colour, since regleSlots reads its first
  // character.
  const char* couleurPoint;
};

// The three scale settings written beside a slot, as GRADUATION, ZERO and INVERSE. They belong to
// a world, not to the slot.
struct Tmonde3 {
  Tgraduation graduation;
  bool zero, inverse;
};

// One set of settings with the text expected from each window. Both windows are filled from the
// same fields, so a difference between the two texts comes from the writers.
struct Tcas {
  const char* nom;
  std::vector<Tslot> slots;
  // Indexed like the worlds of the graph, 0 to 3, so the first entry is world 0 and not the world
  // of slot 1.
  Tmonde3 mondes[4];
  // Bit sets given as numbers and written in decimal: 0xB5 comes out as 181.
  unsigned long optionGraphe, optionModele;
  bool incertitude, vitesse;
  int reperePage;
  const char* graphe;  // bytes of the variables graph window
  const char* euler;   // bytes of the Euler window
};

// The plain scale most cases start from, written as GRADUATION 0, ZERO 1, INVERSE 0.
const Tmonde3 lin{gLin, true, false};

// The two texts differ in two ways. The graph also writes SuperPage, ProjeteVecteur, FilDeFer and
// ProlongeVect. And INVERSE follows the slot's world in the graph, but the slot's number in the
// Euler window. In "deux mondes", only world 2 is reversed: slot 1, on world 2, has 1 in the graph
// and 0 in Euler, while slot 2, on world 1, has 0 and then 1. TRACE is 1 for a line alone and 3
// with points. Colours are in decimal, so 0x123456 gives 1193046.
const Tcas cas[] = {
    {"aucun slot", {}, {lin, lin, lin, lin}, 0, 0, false, false, 0,
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><SuperPage>0</SuperPage><Ellipse>0</Ellipse><ProjeteVecteur>0</ProjeteVecteur><FilDeFer>0</FilDeFer><ProlongeVect>0</ProlongeVect><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>",
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><Ellipse>0</Ellipse><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>"},
    {"un slot", {{"t", "x", 1, 0xFF0000, mCroix, LiDroite, false, ""}}, {lin, lin, lin, lin}, 0, 0, false, false, 0,
     "<COORD Index=\"1\"><LIGNE>0</LIGNE><Couleur>16711680</Couleur><MOTIF>0</MOTIF><X>t</X><Y>x</Y><TRACE>1</TRACE><MONDE>1</MONDE><GRADUATION>0</GRADUATION><ZERO>1</ZERO><INVERSE>0</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><SuperPage>0</SuperPage><Ellipse>0</Ellipse><ProjeteVecteur>0</ProjeteVecteur><FilDeFer>0</FilDeFer><ProlongeVect>0</ProlongeVect><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>",
     "<COORD Index=\"1\"><LIGNE>0</LIGNE><Couleur>16711680</Couleur><MOTIF>0</MOTIF><X>t</X><Y>x</Y><TRACE>1</TRACE><MONDE>1</MONDE><GRADUATION>0</GRADUATION><ZERO>1</ZERO><INVERSE>0</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><Ellipse>0</Ellipse><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>"},
    {"deux mondes",
     {{"t", "y", 2, 0x0000FF, mCarre, LiSpline, true, ""}, {"t", "θ", 1, 0x008000, mCercle, LiDroite, true, "t"}},
     {lin, lin, {gLog, false, true}, {gLin, true, true}}, 0, 0, false, false, 0,
     "<COORD Index=\"1\"><LIGNE>2</LIGNE><Couleur>255</Couleur><MOTIF>3</MOTIF><X>t</X><Y>y</Y><TRACE>3</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"2\"><LIGNE>0</LIGNE><Couleur>32768</Couleur><MOTIF>2</MOTIF><X>t</X><Y>θ</Y><TRACE>3</TRACE><MONDE>1</MONDE><GRADUATION>0</GRADUATION><ZERO>1</ZERO><INVERSE>0</INVERSE><PointCl>t</PointCl><PointCodeCl>0</PointCodeCl></COORD>"
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><SuperPage>0</SuperPage><Ellipse>0</Ellipse><ProjeteVecteur>0</ProjeteVecteur><FilDeFer>0</FilDeFer><ProlongeVect>0</ProlongeVect><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>",
     "<COORD Index=\"1\"><LIGNE>2</LIGNE><Couleur>255</Couleur><MOTIF>3</MOTIF><X>t</X><Y>y</Y><TRACE>3</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE></COORD>"
     "<COORD Index=\"2\"><LIGNE>0</LIGNE><Couleur>32768</Couleur><MOTIF>2</MOTIF><X>t</X><Y>θ</Y><TRACE>3</TRACE><MONDE>1</MONDE><GRADUATION>0</GRADUATION><ZERO>1</ZERO><INVERSE>1</INVERSE><PointCl>t</PointCl><PointCodeCl>0</PointCodeCl></COORD>"
     "<OPTIONS>"
     "<OptGraphe>0</OptGraphe><OptModele>0</OptModele><Ellipse>0</Ellipse><CouleurVitesseImposee>0</CouleurVitesseImposee><ReperePage>0</ReperePage></OPTIONS>"},
    {"options",
     {{"x", "y", 3, 0x123456, mLosange, LiModele, false, ""}},
     {{gLin, false, false}, lin, lin, {gdB, false, false}}, 0xB5, 5, true, true, 2,
     "<COORD Index=\"1\"><LIGNE>1</LIGNE><Couleur>1193046</Couleur><MOTIF>4</MOTIF><X>x</X><Y>y</Y><TRACE>1</TRACE><MONDE>3</MONDE><GRADUATION>3</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>181</OptGraphe><OptModele>5</OptModele><SuperPage>0</SuperPage><Ellipse>1</Ellipse><ProjeteVecteur>0</ProjeteVecteur><FilDeFer>0</FilDeFer><ProlongeVect>0</ProlongeVect><CouleurVitesseImposee>1</CouleurVitesseImposee><ReperePage>2</ReperePage></OPTIONS>",
     "<COORD Index=\"1\"><LIGNE>1</LIGNE><Couleur>1193046</Couleur><MOTIF>4</MOTIF><X>x</X><Y>y</Y><TRACE>1</TRACE><MONDE>3</MONDE><GRADUATION>3</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>181</OptGraphe><OptModele>5</OptModele><Ellipse>1</Ellipse><CouleurVitesseImposee>1</CouleurVitesseImposee><ReperePage>2</ReperePage></OPTIONS>"},
    {"six slots",
     {{"t", "a", 1, 1, mCroix, LiDroite, true, ""}, {"t", "b", 2, 2, mCarre, LiDroite, false, ""},
      {"t", "c", 3, 3, mCercle, LiSinc, true, ""}, {"t", "d", 1, 4, mCroix, LiDroite, false, ""},
      {"t", "e", 2, 5, mCroix, LiDroite, true, "e"}, {"t", "f", 3, 6, mCroix, LiDroite, false, ""}},
     {lin, {gInv, true, true}, {gLog, false, false}, {gLin, false, true}}, 0x01, 2, false, true, 1,
     "<COORD Index=\"1\"><LIGNE>0</LIGNE><Couleur>1</Couleur><MOTIF>0</MOTIF><X>t</X><Y>a</Y><TRACE>3</TRACE><MONDE>1</MONDE><GRADUATION>2</GRADUATION><ZERO>1</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"2\"><LIGNE>0</LIGNE><Couleur>2</Couleur><MOTIF>3</MOTIF><X>t</X><Y>b</Y><TRACE>1</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE></COORD>"
     "<COORD Index=\"3\"><LIGNE>3</LIGNE><Couleur>3</Couleur><MOTIF>2</MOTIF><X>t</X><Y>c</Y><TRACE>3</TRACE><MONDE>3</MONDE><GRADUATION>0</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"4\"><LIGNE>0</LIGNE><Couleur>4</Couleur><MOTIF>0</MOTIF><X>t</X><Y>d</Y><TRACE>1</TRACE><MONDE>1</MONDE><GRADUATION>2</GRADUATION><ZERO>1</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"5\"><LIGNE>0</LIGNE><Couleur>5</Couleur><MOTIF>0</MOTIF><X>t</X><Y>e</Y><TRACE>3</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE><PointCl>e</PointCl><PointCodeCl>0</PointCodeCl></COORD>"
     "<COORD Index=\"6\"><LIGNE>0</LIGNE><Couleur>6</Couleur><MOTIF>0</MOTIF><X>t</X><Y>f</Y><TRACE>1</TRACE><MONDE>3</MONDE><GRADUATION>0</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>1</OptGraphe><OptModele>2</OptModele><SuperPage>0</SuperPage><Ellipse>0</Ellipse><ProjeteVecteur>0</ProjeteVecteur><FilDeFer>0</FilDeFer><ProlongeVect>0</ProlongeVect><CouleurVitesseImposee>1</CouleurVitesseImposee><ReperePage>1</ReperePage></OPTIONS>",
     "<COORD Index=\"1\"><LIGNE>0</LIGNE><Couleur>1</Couleur><MOTIF>0</MOTIF><X>t</X><Y>a</Y><TRACE>3</TRACE><MONDE>1</MONDE><GRADUATION>2</GRADUATION><ZERO>1</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"2\"><LIGNE>0</LIGNE><Couleur>2</Couleur><MOTIF>3</MOTIF><X>t</X><Y>b</Y><TRACE>1</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>0</INVERSE></COORD>"
     "<COORD Index=\"3\"><LIGNE>3</LIGNE><Couleur>3</Couleur><MOTIF>2</MOTIF><X>t</X><Y>c</Y><TRACE>3</TRACE><MONDE>3</MONDE><GRADUATION>0</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"4\"><LIGNE>0</LIGNE><Couleur>4</Couleur><MOTIF>0</MOTIF><X>t</X><Y>d</Y><TRACE>1</TRACE><MONDE>1</MONDE><GRADUATION>2</GRADUATION><ZERO>1</ZERO><INVERSE>1</INVERSE></COORD>"
     "<COORD Index=\"5\"><LIGNE>0</LIGNE><Couleur>5</Couleur><MOTIF>0</MOTIF><X>t</X><Y>e</Y><TRACE>3</TRACE><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE><PointCl>e</PointCl><PointCodeCl>0</PointCodeCl></COORD>"
     "<COORD Index=\"6\"><LIGNE>0</LIGNE><Couleur>6</Couleur><MOTIF>0</MOTIF><X>t</X><Y>f</Y><TRACE>1</TRACE><MONDE>3</MONDE><GRADUATION>0</GRADUATION><ZERO>0</ZERO><INVERSE>1</INVERSE></COORD>"
     "<OPTIONS>"
     "<OptGraphe>1</OptGraphe><OptModele>2</OptModele><Ellipse>0</Ellipse><CouleurVitesseImposee>1</CouleurVitesseImposee><ReperePage>1</ReperePage></OPTIONS>"},
};

// Shared by both windows, so that they start from the same slots. The list must already be long
// enough for the slots of the case, as nothing is added to it here.
void regleSlots(TListeY& co, const Tcas& c) {
  for (std::size_t k = 0; k < c.slots.size(); ++k) {
    // Slots are numbered from 1, as in the Index attribute, so entry k of the table goes to k + 1
    // and element 0 is left alone.
    TCoordonnee& s = co[k + 1];
    const Tslot& d = c.slots[k];
    s.nomX = d.x;
    s.nomY = d.y;
    s.iMondeC = d.monde;
    s.couleur = d.couleur;
    s.Motif = d.motif;
    s.Ligne = d.ligne;
    // Cleared first so that the default trace of a new coordinate cannot add to the value written.
    s.Trace.reset();
    s.Trace.set(trLigne);
    if (d.points) s.Trace.set(trPoint);
    s.couleurPoint = d.couleurPoint;
    // The colour code is set only along with a point colour. Such a slot gains the PointCl and
    // PointCodeCl elements, as slot 2 of "deux mondes" does.
    if (*d.couleurPoint) s.codeCouleur = tHue;
  }
}

// Each helper writes into a document of its own and returns plain text, so nothing from one
// writing can reach the next and no node outlives its document.
class SectionsCoordTest : public GrapheVariabTest {
protected:
  // Takes the window as an argument because it serves both the fixture's window and the fresh one
  // that has read the document back.
  std::string ecritGraphe(TgrapheVariab& w) {
    pugi::xml_document d;
    pugi::xml_node e = d.append_child("Graphe");
    w.EcritConfigXML(e);
    return section(e);
  }
  std::string ecritEuler(const TreglagesEuler& r) {
    pugi::xml_document d;
    pugi::xml_node e = d.append_child("EULER");
    EcritReglagesEulerXML(e, r);
    return section(e);
  }
};

TEST_F(SectionsCoordTest, EcritesEtReluesOctetParOctet) {
  // The graph window takes these three from globals, so they are kept here and put back after the
  // loop. The checks in between are all EXPECT, which lets a failing case still reach the
  // restoring lines.
  const bool incertitude = TraceIncertitude, vitesse = VitesseImposee;
  const int repere = ReperePage;
  for (const Tcas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The variables graph window.
    TgrapheKor& g = f->G(1);
    // A new list for each case: "options" has one slot and follows a case with two, whose second
    // slot would otherwise be written again.
    g.coordonnee = TListeY{};
    regleSlots(g.coordonnee, c);
    for (int m = 0; m < 4; ++m) {
      Tmonde& w = g.monde[static_cast<std::size_t>(m)];
      w.Graduation = c.mondes[m].graduation;
      w.zeroInclus = c.mondes[m].zero;
      w.axeInverse = c.mondes[m].inverse;
    }
    // Built from the number bit by bit, so the decimal value in the document is the one in the
    // table.
    g.OptionGraphe = TsetOptionGraphe(c.optionGraphe);
    g.OptionModele = TsetOptionModele(c.optionModele);
    TraceIncertitude = c.incertitude;
    VitesseImposee = c.vitesse;
    ReperePage = c.reperePage;
    const std::string octetsGraphe = ecritGraphe(*f);
    EXPECT_EQ(octetsGraphe, c.graphe);
    {
      // Written a second time into a document that stays alive here, because reading back needs
      // the nodes and ecritGraphe returns only text.
      pugi::xml_document d;
      pugi::xml_node e = d.append_child("Graphe");
      f->EcritConfigXML(e);
      // Cleared between writing and reading, so the second text can match only if the values come
      // from the document. In "options", Ellipse 1, CouleurVitesseImposee 1 and ReperePage 2 have
      // to be restored by LitConfigXML.
      TraceIncertitude = VitesseImposee = false;
      ReperePage = 0;
      TgrapheVariab lu;
      lu.majFichierEnCours = false;
      lu.LitConfigXML(e);
      EXPECT_EQ(ecritGraphe(lu), octetsGraphe);
    }
    // The Euler window.
    TreglagesEuler r;
    regleSlots(r.ordonnees, c);
    // The Euler settings carry their number of slots in a field, which has to agree with the slots
    // just filled.
    r.nbreOrdonnee = static_cast<int>(c.slots.size());
    for (int m = 0; m < 4; ++m) {
      r.mondes[static_cast<std::size_t>(m)].Graduation = c.mondes[m].graduation;
      r.mondes[static_cast<std::size_t>(m)].zeroInclus = c.mondes[m].zero;
      r.mondes[static_cast<std::size_t>(m)].axeInverse = c.mondes[m].inverse;
    }
    r.optionGraphe = TsetOptionGraphe(c.optionGraphe);
    r.optionModele = TsetOptionModele(c.optionModele);
    // Here the three options are fields of the settings, not globals, so a fresh TreglagesEuler is
    // enough for the reading and nothing has to be cleared.
    r.traceIncertitude = c.incertitude;
    r.vitesseImposee = c.vitesse;
    r.reperePage = c.reperePage;
    const std::string octetsEuler = ecritEuler(r);
    EXPECT_EQ(octetsEuler, c.euler);
    {
      pugi::xml_document d;
      pugi::xml_node e = d.append_child("EULER");
      EcritReglagesEulerXML(e, r);
      TreglagesEuler lu;
      // The Euler window always keeps its first slot.
      if (c.slots.empty()) lu.nbreOrdonnee = 0;
      LitReglagesEulerXML(e, lu);
      // INVERSE is not read back by the Euler window: what it writes is
      // that of world i, kept as it was.
      for (int m = 0; m < 4; ++m)
        lu.mondes[static_cast<std::size_t>(m)].axeInverse = r.mondes[static_cast<std::size_t>(m)].axeInverse;
      // Compared with the text just written, not with the table, so a wrong expected string shows
      // up once, in the check before.
      EXPECT_EQ(ecritEuler(lu), octetsEuler);
    }
  }
  // Puts the globals back for the tests that follow in the same program.
  TraceIncertitude = incertitude;
  VitesseImposee = vitesse;
  ReperePage = repere;
}

// Documents of earlier writers: the elements read from these windows'
// sections only (UseDefaut / UseDefault, SuperPage, MINIT, MAXIT), values
// out of range left as they were, INVERSE read by the graph only.
TEST_F(SectionsCoordTest, DocumentsAnciens) {
  // OPTIONS is left open on purpose: each window's document below adds its own spelling of the
  // default flag, then closes the element and the root. Only slot 2 is present, on world 2, so
  // slot and world numbers agree and INVERSE concerns the same world either way.
  const std::string coord =
      "<COORD Index=\"2\"><X>t</X><Y>y</Y><MONDE>2</MONDE><GRADUATION>1</GRADUATION><ZERO>0</ZERO>"
      "<INVERSE>1</INVERSE><MOTIF>99</MOTIF></COORD>"
      "<OPTIONS><OptGraphe>300</OptGraphe><OptModele>3</OptModele><SuperPage>1</SuperPage><MINIT>0.5</MINIT>"
      "<MAXIT>9</MAXIT><ReperePage>999</ReperePage>";
  // What both windows read, INVERSE by the graph only; the marker and the
  // graph options out of range are those set before.
  auto verifie = [](const TsectionCoord& lu, bool inverse) {
    EXPECT_EQ(lu.ordonnees[2].nomY, "y");
    EXPECT_EQ(lu.ordonnees[2].iMondeC, 2);
    // 99 is no marker, so the mCarre set before reading must remain.
    EXPECT_EQ(lu.ordonnees[2].Motif, mCarre);
    EXPECT_EQ(lu.mondes[2].Graduation, gLog);
    EXPECT_FALSE(lu.mondes[2].zeroInclus);
    EXPECT_EQ(lu.mondes[2].axeInverse, inverse);
    // 300 is refused as a whole and 0x21 remains, while the value 3 of OptModele is in range and
    // is taken.
    EXPECT_EQ(lu.optionGraphe.to_ulong(), 0x21u);
    EXPECT_EQ(lu.optionModele.to_ulong(), 3u);
    EXPECT_TRUE(lu.superposePage);
    EXPECT_TRUE(lu.useDefaut);
    EXPECT_EQ(lu.miniTemps, 0.5);
    EXPECT_EQ(lu.maxiTemps, 9);
    // 999 is refused too. For the graph the 0 is the global set just before the reading; for Euler
    // it is the settings' own starting value.
    EXPECT_EQ(lu.reperePage, 0);
  };
  const int repere = ReperePage;
  ReperePage = 0;
  pugi::xml_document d;
  ASSERT_TRUE(d.load_string(("<Graphe>" + coord + "<UseDefaut>1</UseDefaut></OPTIONS></Graphe>").c_str()));
  TgrapheVariab graphe;
  graphe.majFichierEnCours = false;
  // Set before the reading, and to values the document does not contain, so that a refused value
  // can be told from one that was read.
  graphe.G(1).coordonnee[2].Motif = mCarre;
  graphe.G(1).OptionGraphe = TsetOptionGraphe(0x21);
  graphe.LitConfigXML(d.first_child());
  // The graph's settings are gathered into the common section type, so one check serves both
  // windows; the Euler settings are passed to it as they are.
  verifie(SectionCoordDe(graphe.G(1)), true);
  ReperePage = repere;

  // Loading replaces the former content of d, which is fine as the graph has finished reading it.
  ASSERT_TRUE(d.load_string(("<EULER>" + coord + "<UseDefault>1</UseDefault></OPTIONS></EULER>").c_str()));
  TreglagesEuler euler;
  euler.ordonnees[2].Motif = mCarre;
  euler.optionGraphe = TsetOptionGraphe(0x21);
  LitReglagesEulerXML(d.first_child(), euler);
  // A single COORD of Index 2 gives a count of two: slot 1 counts although the document does not
  // describe it.
  EXPECT_EQ(euler.nbreOrdonnee, 2);
  verifie(euler, false);
}

}  // namespace
