// The choice of the parameters shown in the status bar.
#include "datawindow/aide_valeurs.h"
#include "datawindow/paramaffiches.h"

namespace {

using aide::ValeursTest;

// Marks one of three constants as shown, reads the list back as pairs of name and shown flag, then
// replaces the whole choice. For 3 rows, 3*17+30 gives 81, so the expected 180 is a minimum
// height.
TEST_F(ValeursTest, ParametresAffiches) {
  document({{"t", "s"}}, 1, 3);
  for (const char* n : {"a", "b", "c"}) AjouteExperimentale(n, Constante);
  ParamAffiches = {"b"};
  const auto l = ListeParamAffiches();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], (std::pair<std::string, bool>{"a", false}));
  EXPECT_EQ(l[1], (std::pair<std::string, bool>{"b", true}));
  ChoisitParametresAffiches({"a", "c"});
  EXPECT_EQ(ParamAffiches, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(HauteurSelParam(12, 16), 12 * 17 + 30);
  EXPECT_EQ(HauteurSelParam(3, 16), 180);
}

}  // namespace
