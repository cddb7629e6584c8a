// XML documents (.kxml): layout of the tree, write -> read -> write
// identity, the same document through .kw3 and .kxml, delimited texts, and
// damaged files that must leave the open document as it was.
#include "docfiles/aide_fusion_xml.h"

#include <regex>
#include <tuple>

#include "docfiles/xmldoc.h"
#include "numeric/xmlnoeud.h"

using namespace aide;

namespace {

// Checks the XML writer and reader against each other, against the .kw3 format and against
// hand-written files. The round trips start from documentType, write with EcritDocumentXML, read
// back with OuvreDocumentXML and compare the globals or the written text. OuvreDocumentXML must
// put the open document back when it fails; LitDocumentXML reads the hand-written files that are
// to be accepted. The reason for a refusal is found in erreurLecture. sansDate empties the Date
// element, which may differ between two writings of the same document.
std::string sansDate(std::string s) {
  return std::regex_replace(s, std::regex("<Date>[^<]*</Date>"), "<Date/>");
}

class XmlTest : public DocFichiersTest {};

TEST(TexteDelimite, AllerEtRetour) {
  const std::vector<std::vector<std::string>> cas = {
      {"a", "b c", "d\"e", ""},
      {""},
      {"x=2*y", "'note : \"cité\"", "", "fin"},
      {},
  };
  for (const auto& items : cas) {
    const std::string t = TexteDelimite(items, '\r');
    EXPECT_EQ(DecoupeDelimite(t, '\r'), items) << t;
  }
  // An item is quoted when it holds a blank or a quote, and a quote inside it is doubled: d"e
  // becomes "d""e".
  EXPECT_EQ(TexteDelimite({"a", "b c", "d\"e"}, '\r'), "a\r\"b c\"\r\"d\"\"e\"");
  // The list of one empty item is written as a pair of quotes, which keeps it apart from the empty
  // list.
  EXPECT_EQ(TexteDelimite({""}, '\r'), "\"\"");
  // Blanks and control characters split outside quotes; unquoted empties go.
  EXPECT_EQ(DecoupeDelimite("a b\r\r\tc", '\r'), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(XmlTest, DisposionDesValeurs) {
  documentType();
  const std::string t = TexteDocumentXML();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(t.c_str()));
  pugi::xml_node racine = doc.document_element();
  EXPECT_STREQ(racine.name(), "Korvanel");
  EXPECT_STREQ(racine.child("SOURCE").child("Version").text().get(), "3.05");
  EXPECT_STREQ(racine.child("SOURCE").child("Acquisition").text().get(), "FICHIER");
  pugi::xml_node x = racine.find_child_by_attribute("VARIABLE", "Nom", "x");
  ASSERT_TRUE(x);
  int pagesVues = 0;
  // Stepping by name passes over other children of the variable, such as ValIncert. The pages must
  // then come numbered 1, 2 in document order.
  for (pugi::xml_node v = x.child("Valeur"); v; v = v.next_sibling("Valeur")) {
    ++pagesVues;
    EXPECT_EQ(v.attribute("Page").as_int(), pagesVues);
    const std::string texte = v.text().get();
    EXPECT_EQ(std::count(texte.begin(), texte.end(), ' '), 2) << texte;
    EXPECT_EQ(texte.find(','), std::string::npos);
  }
  EXPECT_EQ(pagesVues, 2);
  EXPECT_STREQ(x.child("Valeur").text().get(), "1.1 1.2 1.3");
  // Calculated quantities are not elements: they come back from the memo.
  EXPECT_FALSE(racine.find_child_by_attribute("VARIABLE", "Nom", "z"));
  pugi::xml_node a = racine.find_child_by_attribute("PARAMETRE", "Nom", "a");
  ASSERT_TRUE(a);
  // The order of the attributes belongs to the layout: Index is written before Nom.
  EXPECT_STREQ(a.first_attribute().name(), "Index");
  EXPECT_STREQ(a.child("Unité").text().get(), "V");
  // An XML parser may turn a raw carriage return into a line feed. DecoupeDelimite still splits
  // there, since it takes control characters as separators.
  EXPECT_EQ(DecoupeDelimite(racine.child("Memo").text().get(), '\r'),
            (std::vector<std::string>{"z=2*x", "'commentaire"}));
}

TEST_F(XmlTest, EcritureLectureEcritureIdentiques) {
  documentType();
  AngleEnDegre = true;
  NbreDerivee = 7;
  const std::string nom = chemin("doc.kxml");
  EcritDocumentXML(nom);
  const std::string premier = contenu(nom);

  ASSERT_TRUE(OuvreDocumentXML(nom)) << erreurLecture;
  EXPECT_TRUE(AngleEnDegre);
  EXPECT_EQ(NbreDerivee, 7);
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_EQ(Q("y")->PrecisionU, 6);
  EXPECT_EQ(Q("y")->fonct.expression, "durée");
  EXPECT_EQ(Q("x")->nomUnite(), "m");
  ASSERT_NE(Q("z"), nullptr);  // rebuilt from the memo
  // z is not in the file as a column: 2 * 2.3 shows that the memo line z=2*x was compiled and
  // calculated on page 2 as well.
  EXPECT_DOUBLE_EQ(val(2, "z", 2), 2 * 2.3);
  EXPECT_DOUBLE_EQ(val(2, "y", 1), 6e-7);
  EXPECT_EQ(parametres[rangParam(ParamNormal)][1]->nomUnite(), "V");
  EXPECT_DOUBLE_EQ(pages[2]->ValeurParam[ParamNormal][1], -1.5);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[IndexNom("k")], 5.0);

  const std::string nom2 = chemin("doc2.kxml");
  // Writing again what was read finds losses the checks above do not name: a written item that the
  // reader drops or changes alters the second text.
  EcritDocumentXML(nom2);
  EXPECT_EQ(sansDate(contenu(nom2)), sansDate(premier));
}

// Everything both formats hold comes back the same (the XML document holds
// no page comments, formats, text quantities or marks).
TEST_F(XmlTest, MemeDocumentParKw3EtKxml) {
  documentType();
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("d.kw3"), erreur)) << erreur;
  EcritDocumentXML(chemin("d.kxml"));

  // Holds copies of the values, not pointers, because the next opening replaces the quantities and
  // pages they come from.
  struct Image {
    std::vector<std::string> noms, unites, memo, modele;
    std::vector<int> precisions;
    std::vector<double> valeurs;
    bool trigo;
  };
  auto image = [] {
    Image im;
    for (int q = 0; q < NbreGrandeurs; ++q) {
      im.noms.push_back(grandeurs[q]->nom);
      im.unites.push_back(grandeurs[q]->nomUnite());
      im.precisions.push_back(grandeurs[q]->PrecisionU);
      for (int j = 1; j <= NbrePages; ++j) {
        // A variable has one value per row of each page, a constant one per page. The order is
        // quantity, page, row, so equal indexes in two images mean the same value.
        if (grandeurs[q]->genreG == Variable)
          for (int i = 0; i < pages[j]->nmes(); ++i)
            im.valeurs.push_back(pages[j]->ValeurVar[q][static_cast<std::size_t>(i)]);
        else
          im.valeurs.push_back(pages[j]->ValeurConst[q]);
      }
    }
    for (int j = 1; j <= NbrePages; ++j) im.valeurs.push_back(pages[j]->ValeurParam[ParamNormal][1]);
    // Empty lines at the end of the memo carry nothing and are dropped, so that they do not count
    // as a difference between the formats.
    std::vector<std::string> memo = dynamic_cast<TvaleursSansFenetre*>(fenetresDocument.valeurs)->memo;
    while (!memo.empty() && memo.back().empty()) memo.pop_back();
    im.memo = memo;
    im.modele = TexteModele.items();
    im.trigo = AngleEnDegre;
    return im;
  };

  ASSERT_TRUE(OuvreDocumentKw3(chemin("d.kw3"))) << erreurLecture;
  const Image a = image();
  ASSERT_TRUE(OuvreDocumentXML(chemin("d.kxml"))) << erreurLecture;
  const Image b = image();
  EXPECT_EQ(a.noms, b.noms);
  EXPECT_EQ(a.unites, b.unites);
  EXPECT_EQ(a.precisions, b.precisions);
  EXPECT_EQ(a.memo, b.memo);
  EXPECT_EQ(a.modele, b.modele);
  EXPECT_EQ(a.trigo, b.trigo);
  // Equal sizes are required first, since the loop uses the positions of a to index b.
  ASSERT_EQ(a.valeurs.size(), b.valeurs.size());
  for (std::size_t i = 0; i < a.valeurs.size(); ++i) EXPECT_DOUBLE_EQ(a.valeurs[i], b.valeurs[i]) << i;
}

// The video window's scale and axes of a page go through both formats in
// a place older readers pass over (a sub-section of its own, an element of
// attributes only); a reader takes what comes after them in a later
// version, and refuses values that no window could show.
TEST_F(XmlTest, EchelleVideoDesPagesParLesDeuxFormats) {
  documentType();
  TreperesVideo r;
  r.defini = true;
  r.longueur = 0.5;
  // The text is kept beside the number, with its decimal comma, and both must come back.
  r.texte = "0,5";
  r.points = {{{100.25, 150.5}, {80, 180}, {280.125, 200}, {20, 150.5}, {100.25, 230.75}}};
  r.signeY = 1;
  r.itemAxes = 2;
  pages[2]->reperesVideo = r;
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("v.kw3"), erreur)) << erreur;
  EcritDocumentXML(chemin("v.kxml"));
  const std::string kw3 = contenu(chemin("v.kw3")), kxml = contenu(chemin("v.kxml"));
  const std::size_t section = kw3.find("&9 ECHELLE VIDEO\r\n");
  ASSERT_NE(section, std::string::npos);
  // The search starts 5 bytes further, inside the word ECHELLE, so it cannot find the same heading
  // twice.
  EXPECT_EQ(kw3.find("ECHELLE VIDEO", section + 5), std::string::npos);  // page 2 only
  EXPECT_NE(kxml.find("<VIDEO Page=\"2\" Longueur=\"0.5\" Texte=\"0,5\" Origine=\"100.25 150.5\""),
            std::string::npos);
  const auto champs = [](const TreperesVideo& v) {
    return std::tuple(v.defini, v.longueur, v.texte, v.points, v.signeY, v.itemAxes);
  };
  const auto verifie = [&r, &champs](const char* format) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(pages[1]->reperesVideo.defini);
    EXPECT_TRUE(champs(pages[2]->reperesVideo) == champs(r));
  };
  ASSERT_TRUE(OuvreDocumentKw3(chemin("v.kw3"))) << erreurLecture;
  verifie("kw3");
  ASSERT_TRUE(OuvreDocumentXML(chemin("v.kxml"))) << erreurLecture;
  verifie("kxml");
  // Two more lines, as a later version may write them.
  std::size_t fin = section;
  for (int k = 0; k < 10; ++k) fin = kw3.find("\r\n", fin) + 2;  // the line and its 9 lines
  std::string plus = kw3;
  // The two lines go in before the heading is changed: &11 is one byte longer than &9 and would
  // shift fin. The count must become 9 + 2 = 11 for the new lines to belong to the section.
  plus.insert(fin, "1\r\nsuite\r\n");
  plus.replace(section, 2, "&11");
  ecrit(chemin("plus.kw3"), plus);
  ASSERT_TRUE(OuvreDocumentKw3(chemin("plus.kw3"))) << erreurLecture;
  verifie("kw3 plus long");
  // A sign that is neither 1 nor -1, a scale of length 0: refused, the
  // open document kept.
  std::string signe = kw3;
  // The last two lines of the section are the sign and the axes item, 1 and 2, at 3 bytes each, so
  // the sign is the byte at fin - 6. fin still holds here because it was computed on kw3, and only
  // the copy was changed.
  ASSERT_EQ(kw3.substr(fin - 6, 6), "1\r\n2\r\n");
  signe.replace(fin - 6, 1, "3");
  ecrit(chemin("signe.kw3"), signe);
  EXPECT_FALSE(OuvreDocumentKw3(chemin("signe.kw3")));
  EXPECT_EQ(erreurLecture, "Erreur de lecture du fichier");
  std::string longueur = kxml;
  longueur.replace(longueur.find("Longueur=\"0.5\""), 14, "Longueur=\"0\"");
  ecrit(chemin("longueur.kxml"), longueur);
  EXPECT_FALSE(OuvreDocumentXML(chemin("longueur.kxml")));
  EXPECT_EQ(erreurLecture, "Erreur de lecture du fichier");
  // After two refusals the document read from v.kxml must still be there.
  verifie("document gardé");
}

// Every origin but the keyboard's comes back (a video, sound or board
// document gets its window back); an unknown name reads as a file.
TEST_F(XmlTest, AcquisitionSaufClavier) {
  const struct {
    const char* texte;
    int attendu;
  } cas[] = {{NomModeAcquisition[0].c_str(), 1}, {"FICHIER", 1}, {"PRESSE-PAPIER", 3},
             {"SIMULATION", 5}, {"VIDEO", 6}, {"SON", 7}, {"COURBES", 9}, {"OSCILLOARDUINO", 11},
             {"inconnu", 1}};
  for (const auto& c : cas) {
    // Above 1, the expected number is also the name's place in NomModeAcquisition, which ties the
    // literals to that table. The value 1 is shared by the keyboard, the file and an unknown name,
    // so it is left out.
    if (c.attendu > 1) {
      ASSERT_EQ(NomModeAcquisition[static_cast<std::size_t>(c.attendu)], c.texte);
    }
    // Set to 0, which no case expects, so a reader that leaves the mode alone fails.
    ModeAcquisition = 0;
    const std::string nom = chemin("acq.kxml");
    ecrit(nom, std::string("<Korvanel><SOURCE><Acquisition>") + c.texte +
                   "</Acquisition></SOURCE></Korvanel>");
    ASSERT_TRUE(LitDocumentXML(nom));
    EXPECT_EQ(ModeAcquisition, c.attendu) << c.texte;
    RazDocument();
  }
}

TEST_F(XmlTest, TexteDUneVariableTexteEtPageNulle) {
  const std::string nom = chemin("t.kxml");
  // Page 0 designates no page and its three values are passed over: page 1 keeps 2 rows and
  // remains the only one. nan is taken as a number. GenreCalcul 19 makes E a text column, whose
  // cells are split like a delimited text, so "bleu clair" in quotes is one cell.
  ecrit(nom,
        "<Korvanel><VARIABLE Nom=\"x\"><Valeur Page=\"1\">1 2</Valeur>"
        "<ValIncert Page=\"1\">0.5 nan</ValIncert>"
        "<Valeur Page=\"0\">9 9 9</Valeur></VARIABLE>"
        "<VARIABLE Nom=\"E\"><GenreCalcul>19</GenreCalcul>"
        "<Valeur Page=\"1\">rouge \"bleu clair\"</Valeur></VARIABLE></Korvanel>");
  ASSERT_TRUE(LitDocumentXML(nom)) << erreurLecture;
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_DOUBLE_EQ(pages[1]->IncertVar[IndexNom("x")][0], 0.5);
  EXPECT_TRUE(std::isnan(pages[1]->IncertVar[IndexNom("x")][1]));
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 2.0);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("E"), 1), "bleu clair");
}

// A file that is not a Korvanel document, or is damaged, leaves the open
// document as it was, with the French message.
TEST_F(XmlTest, FichiersRefusesLaissentLeDocument) {
  documentType();
  // One bad number is enough to refuse the whole file, be it a calculation kind, a parameter or
  // model index, or a page. Page -2 is refused, whereas page 0 is merely skipped in the test
  // above.
  const struct {
    const char* texte;
    const char* message;
  } cas[] = {
      {"<Autre><VARIABLE Nom=\"w\"/></Autre>", "N'est pas un fichier Korvanel XML"},
      {"<Korvanel><VARIABLE Nom=\"w\"><Valeur Page=\"1\">1 2", "Erreur de lecture du fichier"},
      {"<Korvanel><VARIABLE Nom=\"w\"><Valeur Page=\"-2\">1</Valeur></VARIABLE></Korvanel>",
       "Erreur de lecture du fichier"},
      {"<Korvanel><VARIABLE Nom=\"w\"><GenreCalcul>99</GenreCalcul></VARIABLE></Korvanel>",
       "Erreur de lecture du fichier"},
      {"<Korvanel><PARAMETRE Index=\"11\" Nom=\"b\"/></Korvanel>", "Erreur de lecture du fichier"},
      {"<Korvanel><VARIABLE Nom=\"w\"><Valeur>1</Valeur></VARIABLE><MODELE>"
       "<DEBUT Index=\"9\" Page=\"1\">0</DEBUT></MODELE></Korvanel>",
       "Erreur de lecture du fichier"},
      {"<Korvanel><VARIABLE Nom=\"w\"><Valeur Page=\"100\">1</Valeur></VARIABLE></Korvanel>",
       "Erreur de lecture du fichier"},
  };
  // 33 pages, and 101 quantities.
  std::string pages33 = "<Korvanel><VARIABLE Nom=\"w\">";
  for (int j = 1; j <= 33; ++j) pages33 += "<Valeur Page=\"" + std::to_string(j) + "\">1</Valeur>";
  pages33 += "</VARIABLE></Korvanel>";
  std::string grandeurs101 = "<Korvanel>";
  for (int q = 0; q < 101; ++q) grandeurs101 += "<CONSTANTE Nom=\"c" + std::to_string(q) + "\"/>";
  grandeurs101 += "</Korvanel>";
  std::vector<std::pair<std::string, const char*>> tous;
  for (const auto& c : cas) tous.emplace_back(c.texte, c.message);
  tous.emplace_back(pages33, "Erreur de lecture du fichier");
  tous.emplace_back(grandeurs101, "Erreur de lecture du fichier");

  for (const auto& [texte, message] : tous) {
    const std::string nom = chemin("bad.kxml");
    ecrit(nom, texte);
    // The document is not rebuilt between the cases, so damage done by one refusal would show in
    // the later ones too.
    const bool ok = OuvreDocumentXML(nom);
    EXPECT_FALSE(ok) << texte;
    EXPECT_EQ(erreurLecture, message) << texte;
    ASSERT_EQ(NbrePages, 2) << texte;
    EXPECT_EQ(Q("w"), nullptr);
    ASSERT_NE(Q("y"), nullptr);
    EXPECT_DOUBLE_EQ(val(2, "y", 2), 9e-7);
  }
}

TEST_F(XmlTest, BornesDesModelesRameneesDansLaPage) {
  const std::string nom = chemin("b.kxml");
  // Bounds outside the 4 rows are brought back to the nearest one: -5 gives 0 and 500 gives 3. A
  // bound for page 7, which does not exist, is ignored and does not stop the next one, for page 1.
  ecrit(nom,
        "<Korvanel><VARIABLE Nom=\"x\"><Valeur Page=\"1\">1 2 3 4</Valeur></VARIABLE>"
        "<MODELE><DEBUT Index=\"1\" Page=\"1\">-5</DEBUT><FIN Index=\"1\" Page=\"1\">500</FIN>"
        "<DEBUT Index=\"2\" Page=\"7\">1</DEBUT><DEBUT Index=\"2\" Page=\"1\">1</DEBUT></MODELE></Korvanel>");
  ASSERT_TRUE(LitDocumentXML(nom)) << erreurLecture;
  EXPECT_EQ(pages[1]->Debut[1], 0);
  EXPECT_EQ(pages[1]->Fin[1], 3);
  EXPECT_EQ(pages[1]->Debut[2], 1);
  EXPECT_EQ(pageCourante, 1);
}

TEST_F(XmlTest, ReglagesDesFenetresConserves) {
  // Headless windows keep their settings, also elements of another writer.
  auto& g = *dynamic_cast<TconfigBrute*>(fenetresDocument.grapheVariab);
  g.sousSections = {{"&2 COULEURS", {"clRed", "clBlue"}}};
  // Opens the Fourier window so that its FOURIER element is written; the reader must then open it
  // again.
  FourierOpen();
  const std::string nom = chemin("f.kxml");
  EcritDocumentXML(nom);
  std::string t = contenu(nom);
  // Another writer's element inside "Graphe".
  t.replace(t.find("<Graphe>") + 8, 0, "<Echelle Mode=\"log\">2</Echelle>");
  ecrit(nom, t);
  // The windows are replaced by new ones, so the settings found in the second file can only have
  // come through the first.
  RazFenetresDocument();
  InstalleFenetresSansFenetre();
  ASSERT_TRUE(LitDocumentXML(nom));
  ASSERT_NE(fenetresDocument.fourier, nullptr);
  EcritDocumentXML(chemin("f2.kxml"));
  const std::string t2 = contenu(chemin("f2.kxml"));
  EXPECT_NE(t2.find("<Echelle Mode=\"log\">2</Echelle>"), std::string::npos) << t2;
  EXPECT_NE(t2.find("<Ligne>clBlue</Ligne>"), std::string::npos);
  EXPECT_NE(t2.find("<FOURIER"), std::string::npos);
}

}  // namespace
