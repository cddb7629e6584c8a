// The reaction of the variables graph window to the update codes.
#include <array>

#include "docfiles/echange.h"
#include "graphwindow/aide_graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"

namespace {

class NotificationsTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  }
};

}  // namespace

// Code 24 with the number of selected pages: above 1 superposes, 1 stops,
// 0 keeps the state.
TEST_F(NotificationsTest, SelectionDePages) {
  const struct {
    std::intptr_t argument;
    bool avant, apres;
  } cas[] = {{3, false, true}, {1, true, false}, {0, true, true}, {0, false, false}};
  for (const auto& c : cas) {
    f->G(1).superposePage = c.avant;
    f->G(1).modif.reset();
    redessins.clear();
    f->WMKorMaj(MajSelectPage, c.argument);
    EXPECT_EQ(f->G(1).superposePage, c.apres) << c.argument;
    EXPECT_TRUE(f->G(1).modif.test(gmOptions));
    EXPECT_EQ(redessins, (std::vector<int>{1, 2, 3}));
  }
}

// Code 27 copies only the grid and zero-graduation options of the defaults.
TEST_F(NotificationsTest, OptionsGrapheCopiees) {
  OptionGrapheDefaut.reset();
  OptionGrapheDefaut.set(OgQuadrillage);
  OptionGrapheDefaut.set(OgPolaire);
  for (int i = 1; i <= 3; ++i) {
    f->G(i).OptionGraphe.reset();
    f->G(i).OptionGraphe.set(OgZeroGradue);
    f->G(i).OptionGraphe.set(OgOrthonorme);
  }
  f->WMKorMaj(MajOptionsGraphe, 0);
  for (int i = 1; i <= 3; ++i) {
    const TsetOptionGraphe& o = f->G(i).OptionGraphe;
    EXPECT_TRUE(o.test(OgQuadrillage));
    EXPECT_FALSE(o.test(OgZeroGradue));
    EXPECT_TRUE(o.test(OgOrthonorme));
    EXPECT_FALSE(o.test(OgPolaire));
  }
}

// Code 23: an interval from point 0 to -1 or to the second-to-last point
// ends at the last point; any other interval is left alone.
TEST_F(NotificationsTest, EffacementEtendLesIntervalles) {
  ajuste({"y=a*t+b", "y=c*t", "y=d", "y=e*t*t"});
  ASSERT_EQ(NbreModele, 4);
  Tpage& p = *pages[1];
  const struct {
    int debut, fin, attendu;
  } cas[] = {{0, -1, 4}, {0, 3, 4}, {0, 2, 2}, {1, 3, 3}};
  for (int k = 1; k <= 4; ++k) {
    p.Debut[static_cast<std::size_t>(k)] = cas[k - 1].debut;
    p.Fin[static_cast<std::size_t>(k)] = cas[k - 1].fin;
  }
  f->WMKorMaj(MajEfface, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.Fin[static_cast<std::size_t>(k)], cas[k - 1].attendu) << k;
  EXPECT_EQ(f->G(1).modif, TsetModifGraphe().set(gmValeurs));
}

// Code 20 (points deleted) refits a built linear model at once and leaves a
// non-linear one for the next fit.
TEST_F(NotificationsTest, SuppressionDePointRefitLineaire) {
  const struct {
    const char* modele;
    bool refit;
  } cas[] = {{"y=a*t+b", true}, {"y=a*exp(t/b)", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.modele);
    pages[1]->setNmes(5);
    const double y[] = {1.1, 2.9, 5.2, 7.1, 8.8};
    for (int k = 0; k < 5; ++k) pages[1]->ValeurVar[1][static_cast<std::size_t>(k)] = y[k];
    ajuste({c.modele});
    ASSERT_TRUE(pages[1]->ModeleCalcule);
    // The last point removed.
    pages[1]->SupprimeLignes(4, 4);
    pages[1]->ModeleCalcule = false;
    f->WMKorMaj(MajSupprPoint, 0);
    EXPECT_EQ(pages[1]->ModeleCalcule, c.refit);
    if (c.refit) {
      // Least squares on t = 0..3: slope 2.03, intercept 1.03.
      EXPECT_NEAR(valeur("a"), 2.03, 1e-9);
      EXPECT_NEAR(valeur("b"), 1.03, 1e-9);
    }
  }
}

// Code 14 does nothing; code 7 then code 1 end the reading and choose the
// default coordinates when the document held no settings.
TEST_F(NotificationsTest, NouveauDocumentPuisFinDeLecture) {
  f->WMKorMaj(MajPointCourant, 5);
  EXPECT_TRUE(redessins.empty());
  EXPECT_TRUE(calculsPostes.empty());
  f->panneauModele = true;
  bool panneau = true;
  f->rappels.affichePanneau = [&](bool v) { panneau = v; };
  f->WMKorMaj(MajNouveau, 0);
  EXPECT_FALSE(panneau);
  EXPECT_TRUE(f->majFichierEnCours);
  f->WMKorMaj(MajModele, 0);
  EXPECT_TRUE(redessins.empty());  // nothing drawn while reading
  TexteModele.Clear();
  f->WMKorMaj(MajGrandeur, 0);
  EXPECT_FALSE(f->majFichierEnCours);
  EXPECT_EQ(f->G(1).coordonnee[1].nomY, "y");
  EXPECT_EQ(f->G(1).coordonnee[1].nomX, "t");
  EXPECT_FALSE(f->panneauModele);
  EXPECT_FALSE(redessins.empty());
}

// The scales an imported table asked for (a log ordinate, zero included)
// reach graph 1 at the end of the reading, once.
TEST_F(NotificationsTest, EchellesImporteesAppliqueesEnFinDeLecture) {
  f->WMKorMaj(MajNouveau, 0);
  mondesImportes = TmondesImportes();
  mondesImportes.monde[1].Graduation = gLog;
  mondesImportes.monde[1].zeroInclus = true;
  mondesImportes.modifie = true;
  f->WMKorMaj(MajGrandeur, 0);
  EXPECT_EQ(f->G(1).monde[1].Graduation, gLog);
  EXPECT_TRUE(f->G(1).monde[1].zeroInclus);
  EXPECT_EQ(f->G(1).monde[0].Graduation, gLin);
  EXPECT_FALSE(mondesImportes.modifie);
}

// A page change fits the new page like page 1 when page 1's model is
// computed (the fit is posted, never run inside the notification).
TEST_F(NotificationsTest, ChangementDePagePosteUnAjustement) {
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  Tpage* p2 = nouvellePage(5);
  for (int k = 0; k < 5; ++k) {
    p2->ValeurVar[0][static_cast<std::size_t>(k)] = k;
    p2->ValeurVar[1][static_cast<std::size_t>(k)] = 3 * k;
  }
  lie(2);
  calculsPostes.clear();
  f->WMKorMaj(MajPage, 0);
  EXPECT_EQ(calculsPostes, (std::vector<TcodeCalcul>{TcodeCalcul::ajuste}));
  EXPECT_FALSE(p2->ModeleCalcule);
  // The posted request fits page 2.
  f->WMCalcul(TcodeCalcul::ajuste);
  EXPECT_TRUE(p2->ModeleCalcule);
  EXPECT_NEAR(valeur("a"), 3, 1e-9);
}

// Per-page settings: page p is filed under block ((p - 1) mod 13) + 1, so
// pages 13 and 26 share block 13, which the document stores.
TEST(BlocsDePage, NumerotationUnATreize) {
  const int cas[][2] = {{1, 1}, {12, 12}, {13, 13}, {14, 1}, {26, 13}, {27, 1}, {32, 6}};
  for (const auto& c : cas) EXPECT_EQ(TgrapheVariab::BlocPage(c[0]), c[1]) << c[0];
}

// Delete: the chosen point's row goes and code 20 is sent; nothing without
// a chosen point or with a tool that does not delete.
TEST_F(NotificationsTest, SuppressionDuPointCourant) {
  journalHooks().entrees.clear();
  EXPECT_FALSE(f->SupprimePointCourant());
  f->Curseur = curSelect;
  f->SelectPointCourant(2, 0);
  ASSERT_FALSE(journalHooks().entrees.empty());
  EXPECT_EQ(journalHooks().entrees.back().contexte, MajPointCourant);
  EXPECT_EQ(journalHooks().entrees.back().argument, 2);
  f->Curseur = curZoomAv;
  EXPECT_FALSE(f->SupprimePointCourant());
  f->Curseur = curSelect;
  ASSERT_TRUE(f->SupprimePointCourant());
  EXPECT_EQ(pages[1]->nmes(), 4);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[1][2], 7.1);
  ASSERT_FALSE(journalHooks().entrees.empty());
  EXPECT_EQ(journalHooks().entrees.back().contexte, MajSupprPoint);
  EXPECT_FALSE(f->SupprimePointCourant());  // the choice went with the point
}

// The quantities compiled again (code 1, the sheet's F2) while a fit is
// shown: the fit is posted and, run, gives the results back, the same as
// before (computed again with the page's parameters, the data unchanged);
// without a fit shown, nothing is posted.
TEST_F(NotificationsTest, CompilationDesGrandeursRefaitLAjustement) {
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ParamAjustes);
  auto textes = [&] {
    f->modelisation.MajResultat();
    std::vector<std::string> r;
    for (const TligneResultat& l : f->modelisation.resultat) r.push_back(l.texte);
    return r;
  };
  const auto avant = textes();
  ASSERT_FALSE(avant.empty());
  calculsPostes.clear();
  f->WMKorMaj(MajGrandeur, 0);
  EXPECT_FALSE(pages[1]->ParamAjustes);
  EXPECT_EQ(calculsPostes, (std::vector<TcodeCalcul>{TcodeCalcul::ajusteLu}));
  f->WMCalcul(TcodeCalcul::ajusteLu);
  EXPECT_TRUE(pages[1]->ParamAjustes);
  // Least squares of y on t = 0..4 (numpy.polyfit): 1.96 t + 1.1.
  EXPECT_NEAR(valeur("a"), 1.96, 1e-9);
  EXPECT_NEAR(valeur("b"), 1.1, 1e-9);
  EXPECT_EQ(textes(), avant);
  // No fit shown: nothing posted.
  f->RazEtatModele();
  calculsPostes.clear();
  f->WMKorMaj(MajGrandeur, 0);
  EXPECT_TRUE(calculsPostes.empty());
}

// The quantities compiled again (code 1) with three pages fitted: once the
// posted computation runs, a page whose data did not change keeps its fit
// (its parameters, its results, its kind), a page whose data changed
// meanwhile is no longer computed, its parameters left; the shown page,
// fitted, whose data changed is fitted again.
TEST_F(NotificationsTest, AjustementsGardesSelonLesDonnees) {
  for (int p = 2; p <= 3; ++p) {
    Tpage* q = nouvellePage(5);
    for (int k = 0; k < 5; ++k) {
      q->ValeurVar[0][static_cast<std::size_t>(k)] = k;
      q->ValeurVar[1][static_cast<std::size_t>(k)] = p * k + (k % 2 ? 0.1 : -0.1);
    }
  }
  std::array<std::vector<std::string>, 4> textes;
  std::array<double, 4> pentes{};
  for (int p = 1; p <= 3; ++p) {
    lie(p);
    // The text once; each page fitted in turn.
    if (p == 1) {
      ajuste({"y=a*t+b"});
    } else {
      f->WMCalcul(TcodeCalcul::ajuste);
    }
    ASSERT_TRUE(pages[p]->ParamAjustes) << p;
    if (p == 3) {
      for (int q = 1; q <= 3; ++q) ASSERT_TRUE(pages[q]->ModeleCalcule) << q;
    }
    f->modelisation.MajResultat();
    for (const TligneResultat& l : f->modelisation.resultat) textes[static_cast<std::size_t>(p)].push_back(l.texte);
    pentes[static_cast<std::size_t>(p)] = valeur("a");
  }
  // Page 2's data and the shown page 3's change under their fits.
  pages[2]->ValeurVar[1][4] += 1;
  pages[3]->ValeurVar[1][4] += 1;
  calculsPostes.clear();
  f->WMKorMaj(MajGrandeur, 0);
  EXPECT_EQ(calculsPostes, (std::vector<TcodeCalcul>{TcodeCalcul::ajusteLu}));
  for (int p = 1; p <= 3; ++p) EXPECT_FALSE(pages[p]->ModeleCalcule) << p;
  f->WMCalcul(TcodeCalcul::ajusteLu);
  EXPECT_EQ(pageCourante, 3);
  EXPECT_TRUE(pages[1]->ModeleCalcule && pages[1]->ParamAjustes);
  EXPECT_EQ(pages[1]->ValeurParam[ParamNormal][1], pentes[1]);
  EXPECT_FALSE(pages[2]->ModeleCalcule);
  EXPECT_EQ(pages[2]->ValeurParam[ParamNormal][1], pentes[2]);
  EXPECT_TRUE(pages[3]->ModeleCalcule && pages[3]->ParamAjustes);
  EXPECT_NE(valeur("a"), pentes[3]);
  // Page 1's report as it was.
  lie(1);
  f->modelisation.MajResultat();
  std::vector<std::string> r;
  for (const TligneResultat& l : f->modelisation.resultat) r.push_back(l.texte);
  EXPECT_EQ(r, textes[1]);
}
