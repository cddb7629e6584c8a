// The page identification choices: the list refilled keeps the names still
// there ticked.
#include "document/compilateur.h"
#include "graph/tracegraphe.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/identpages.h"

TEST_F(GrapheVariabTest, IdentPagesGardeLesNomsCoches) {
  pageDe({"t", "y"}, {"s", "m"}, {{0, 1}, {0, 1}});
  AjouteExperimentale("m", Constante);
  AjouteExperimentale("k", Constante);
  ConstruitListes();
  TchoixIdentPages d;
  d.InitParam();
  ASSERT_EQ(d.items, (std::vector<std::string>{"m", "k"}));
  d.coches = {true, true};
  Q("k")->nom = "k2";  // a constant renamed
  d.InitParam();
  EXPECT_EQ(d.items, (std::vector<std::string>{"m", "k2"}));
  EXPECT_EQ(d.coches, (std::vector<bool>{true, false}));
  d.commentaire = false;
  d.Applique();
  EXPECT_FALSE(IdentCommentaire);
  EXPECT_EQ(IdentValeurs, std::vector<std::string>{"m"});
}
