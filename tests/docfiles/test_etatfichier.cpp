// The document's flags are set through their routines, which tell the
// windows once per change of value.
#include <gtest/gtest.h>

#include <vector>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "numeric/etatdocument.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

class EtatFichierTest : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    etatDocumentChange = [this](TetatDocument q) { dits.push_back(q); };
  }
  void TearDown() override { RazCoeur(); }
  std::vector<TetatDocument> dits;
};

TEST_F(EtatFichierTest, ChaqueDrapeauDitSonChangement) {
  using E = TetatDocument;
  FixeModifFichier(true);
  FixeModifFichier(true);  // no change of the flag: the change of the document alone
  EXPECT_TRUE(ModifFichier);
  FixeTraceIncertitude(true);
  EXPECT_TRUE(TraceIncertitude);
  FixeDispositionFenetres(2);
  EXPECT_EQ(DispositionFenetres, 2);
  FixeModeAcquisition(acqSimulation);
  EXPECT_EQ(ModeAcquisition, acqSimulation);
  FixeModifFichier(false);
  EXPECT_FALSE(ModifFichier);
  EXPECT_EQ(dits, (std::vector<E>{E::modifFichier, E::edition, E::edition, E::traceIncertitude,
                                  E::dispositionFenetres, E::modeAcquisition, E::modifFichier}));
}

TEST_F(EtatFichierTest, SansFenetreRienNEstDit) {
  etatDocumentChange = nullptr;
  FixeModifFichier(true);
  EXPECT_TRUE(ModifFichier);
  RazCoeur();
  EXPECT_FALSE(ModifFichier);
  EXPECT_FALSE(static_cast<bool>(etatDocumentChange));
}

}  // namespace
