// Formulas found by the fuzz target of the compiler (fuzz/regressions/formule):
// a failed compilation frees every element it made.
#include <string>

#include "document/aide_compilateur.h"

namespace {

using EntreesFuzz = CompilateurTest;

// A parameter of a model named again with an index or a page that does not
// compile: the parameter's element is freed with the rest.
TEST_F(EntreesFuzz, ParametreIndiceInacheveLibere) {
  const struct {
    const char* texte;
    bool ajuste;
  } cas[] = {
      {"a*x+a[", true},          // index cut short
      {"m/m[\xC2\xB0", true},    // the fuzzer's input: an index on a forbidden character
      {"a*x+a[1", true},         // "] attendu"
      {"a*x+a[t,", true},        // page index cut short
      {"a*x+a(2)", true},        // value on a page, refused here
  };
  for (const auto& c : cas) {
    const long base = NbreElementsVivants();
    {
      Tfonction f;
      int pos = 0, lon = 0;
      EXPECT_FALSE(compile(f, c.texte, pos, lon, c.ajuste)) << c.texte;
      EXPECT_FALSE(messageErreurCompile.empty()) << c.texte;
    }
    EXPECT_EQ(NbreElementsVivants(), base) << c.texte;
  }
}

// The same parameter with a well-formed index still compiles.
TEST_F(EntreesFuzz, ParametreIndiceCorrectCompile) {
  Tfonction f;
  int pos = 0, lon = 0;
  EXPECT_TRUE(compile(f, "a*x+b", pos, lon, true)) << messageErreurCompile;
}

}  // namespace
