// Shared fixture of the document tests: the engine started for each test
// and stopped after it, and pages made by hand until page operations exist.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "editing/moteur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

inline constexpr double NaNd = std::numeric_limits<double>::quiet_NaN();

class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
  }
  void TearDown() override { RazCoeur(); }

  // Appends a page of n points to the document and makes it current.
  static Tpage* nouvellePage(int n = 0) {
    auto* p = new Tpage;
    ++NbrePages;
    p->Numero = NbrePages;
    pages[NbrePages] = p;
    pageCourante = NbrePages;
    p->setNmes(n);
    p->AffecteVariableP(false);
    p->AffecteConstParam(false);
    return p;
  }
  static void lie(int page) {
    pageCourante = page;
    pages[page]->AffecteVariableP(false);
    pages[page]->AffecteConstParam(false);
  }
  static Tgrandeur* G(int i) { return grandeurs[i]; }
};
