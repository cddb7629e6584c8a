// The Euler-method fitting window's logic: recurrences iterated against a
// closed form, the step count, the panels, compile errors, the deviations
// and results text, a diverging recurrence, the tuning buttons, the graph's
// curves and the memo completed at paint.
#include <cstdio>
#include "analysis/euler.h"

#include <cmath>

#include "computation/aide_feuille.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "numeric/formatnombre.h"

namespace {

class EulerTest : public FeuilleTest {
protected:
  TgrapheEuler* e = nullptr;

  void SetUp() override {
    FeuilleTest::SetUp();
    CreeModeles();
    e = new TgrapheEuler;
  }
  void TearDown() override {
    delete e;
    LibereModeles();
    FeuilleTest::TearDown();
  }

  // Variables t (s) and y, a page of their columns, made current.
  static Tpage* pageTY(const std::vector<double>& t, const std::vector<double>& y, const char* nomY = "y") {
    G(AjouteExperimentale("t", Variable))->setNomUnite("s");
    G(AjouteExperimentale(nomY, Variable));
    Tpage* p = nouvellePage(static_cast<int>(t.size()));
    for (std::size_t k = 0; k < t.size(); ++k) {
      p->ValeurVar[0][k] = t[k];
      p->ValeurVar[1][k] = y[k];
    }
    lie(p->Numero);
    return p;
  }
  // The model text typed, then "Mise à jour" and the posted work.
  void modele(const std::vector<std::string>& lignes) {
    e->MemoModeleChange(lignes, true);
    e->MajBtnClick();
    e->TraiteMessages();
  }
  // The window's own parameters (the document's model keeps its own).
  int numero(const std::string& nom) const {
    for (int k = 1; k <= e->nbreParametres(); ++k)
      if (e->nomParam(k) == nom) return k;
    return -1;
  }
  void fixe(const std::string& nom, double v) {
    const int k = numero(nom);
    ASSERT_GT(k, 0) << nom;
    char texte[40];
    std::snprintf(texte, sizeof texte, "%.17g", v);
    ASSERT_TRUE(e->ValideParam(k, texte, false));
  }
  std::vector<std::string> lignesResultat() const {
    std::vector<std::string> r;
    for (const auto& l : e->MajResultat()) r.push_back(l.texte);
    return r;
  }
};

}  // namespace

// A falling body with air drag, v' = g - k v², v(0) = 0, has the closed
// form v = vl tanh(g t / vl) with vl = sqrt(g/k). The right-hand side
// decreases with v, so local errors do not grow: explicit Euler stays within
// T max|v''| Δ / 2, where v'' = -2 k v (g - k v²) is largest at
// v = sqrt(g / 3k).
TEST_F(EulerTest, ChuteAvecFrottementContreTanh) {
  const double g = 9.81, k = 0.5, vl = std::sqrt(g / k), T = 2;
  const double vm = std::sqrt(g / (3 * k)), c2 = T * 2 * k * vm * (g - k * vm * vm) / 2;
  std::vector<double> t, v;
  for (int j = 0; j <= 20; ++j) {
    t.push_back(T * j / 20);
    v.push_back(vl * std::tanh(g * t.back() / vl));
  }
  pageTY(t, v, "v");
  modele({"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+(g-k*v[i-1]^2)*Δt"});
  ASSERT_TRUE(e->etatModele.test(ModeleDefini)) << messageErreurCompile;
  fixe("g", g);
  fixe("k", k);
  // The initial values came from the data's first row.
  EXPECT_EQ(e->valeurParam(numero("t0")), 0);
  EXPECT_EQ(e->valeurParam(numero("v0")), 0);
  struct Cas {
    int pas;
    double tolerance;
  };
  std::vector<double> ecarts;
  for (const Cas c : {Cas{4, c2 * T / 4}, Cas{16, c2 * T / 16}, Cas{1024, c2 * T / 1024}}) {
    e->SetNbrePas(c.pas);
    e->TraiteMessages();
    ASSERT_FALSE(e->erreurCalcul) << e->messageErreur;
    const TVecteur& ts = e->valeursEuler[1];
    const TVecteur& vs = e->valeursEuler[2];
    ASSERT_EQ(vs.size(), static_cast<std::size_t>(c.pas) + 1);
    double ecartMax = 0;
    for (int i = 0; i <= c.pas; ++i) {
      EXPECT_NEAR(ts[i], T * i / c.pas, 1e-12);
      ecartMax = std::max(ecartMax, std::abs(vs[i] - vl * std::tanh(g * ts[i] / vl)));
    }
    EXPECT_LT(ecartMax, c.tolerance) << c.pas;
    EXPECT_TRUE(e->calcule());
    ecarts.push_back(ecartMax);
  }
  // First order: 64 times fewer steps than 1024 give about 64 times the error.
  EXPECT_GT(ecarts[1] / ecarts[2], 32);
}

TEST_F(EulerTest, NombreDePasEntre4Et1024) {
  pageTY({0, 1, 2, 4}, {1, 2, 3, 5});
  struct Cas {
    int demande, obtenu;
  };
  for (const Cas c : {Cas{2, 4}, Cas{4, 4}, Cas{16, 16}, Cas{1024, 1024}, Cas{5000, 1024}}) {
    e->SetNbrePas(c.demande);
    EXPECT_EQ(e->nbrePas, c.obtenu);
    EXPECT_EQ(e->NbrePasLabel, "Nombre de points : N=" + std::to_string(c.obtenu));
    EXPECT_DOUBLE_EQ(grandeurs[IndexDeltaT]->valeurCourante, 4.0 / c.obtenu);
  }
  // Halving at 4 keeps 4; the results show the count before the change.
  e->SetNbrePas(4);
  e->SetNbrePas(e->nbrePas / 2);
  EXPECT_EQ(e->nbrePas, 4);
  EXPECT_EQ(e->oldNbre, "N=4");
  e->SetNbrePas(e->nbrePas * 2);
  EXPECT_EQ(e->oldNbre, "N=4");
  EXPECT_EQ(e->nbrePas, 8);
}

TEST(PanneauxEuler, AffectationEtErreurs) {
  struct Cas {
    std::vector<int> init;
    int parametres;
    const char* erreur;  // nullptr: laid out
  };
  const Cas cas[] = {
      {{3, 4}, 4, nullptr},
      {{4, 5, 6}, 6, nullptr},
      {{}, 3, nullptr},
      {{1, 2, 3, 4}, 4, messagePlusDeTroisVariables},
      {{1}, 7, messagePlusDeSixParametres},
      {{1, 2}, 6, messagePlusDeTroisParametres},
  };
  for (const Cas& c : cas) {
    TpanneauxEuler r;
    if (c.erreur) {
      try {
        AffectePanneauxEuler(c.init, c.parametres, r);
        ADD_FAILURE() << c.erreur;
      } catch (const EEulerError& x) {
        EXPECT_STREQ(x.what(), c.erreur);
      }
      continue;
    }
    AffectePanneauxEuler(c.init, c.parametres, r);
    int initiaux = 0, autres = 0;
    for (int p = 1; p <= c.parametres; ++p) {
      const int n = r.panneau[p];
      ASSERT_GE(n, 1) << p;
      EXPECT_EQ(r.parametre[n], p);
      (r.ParamInit[p] ? initiaux : autres)++;
      EXPECT_EQ(r.ParamInit[p], n <= PanneauxInitiaux) << p;
    }
    EXPECT_EQ(initiaux, static_cast<int>(c.init.size()));
    // Initial values first, in the models' order; then the parameters.
    EXPECT_EQ(r.panneau[c.init.empty() ? 1 : c.init[0]], c.init.empty() ? PanneauxInitiaux + 1 : 1);
  }
}

// The panels laid out before an impossible one stay; the error goes up to
// the window, which shows it.
TEST_F(EulerTest, QuatreValeursInitialesRefusees) {
  G(AjouteExperimentale("t", Variable));
  for (const char* n : {"a", "b", "c", "d"}) G(AjouteExperimentale(n, Variable));
  Tpage* p = nouvellePage(3);
  for (int j = 0; j < 3; ++j)
    for (int c = 0; c < 5; ++c) p->ValeurVar[c][j] = j + c;
  lie(1);
  e->MemoModeleChange({"a[i]=a[i-1]", "b[i]=b[i-1]", "c[i]=c[i-1]", "d[i]=d[i-1]"}, false);
  e->MajBtnClick();
  EXPECT_THROW(e->TraiteMessages(), EEulerError);
  EXPECT_EQ(e->panneaux.parametre[3], numero("c0"));
  // The computation posted by the compile still runs.
  e->TraiteMessages();
  EXPECT_TRUE(e->calcule());
}

TEST_F(EulerTest, ErreursDeCompilation) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  struct Cas {
    std::vector<std::string> lignes;
    std::string message;
    int ligne;
  };
  const Cas cas[] = {
      {{"t[i]=t[i-1]+Δt", "y[i] y[i-1]"}, std::string("Ligne 2 : ") + messageSyntaxeModele, 1},
      {{"y[i]=y[i-1]", "y[i]=y[i-1]", "y[i]=y[i-1]", "y[i]=y[i-1]", "t[i]=t[i-1]+Δt"},
       std::string("Ligne 5 : ") + messageMaxModeles, 4},
      {{"t[i]=t[i-1]+Δt", "y'=-y/tau"}, std::string("Ligne 2 : ") + messageRecurrenceAttendue, 1},
  };
  for (const Cas& c : cas) {
    journalHooks().entrees.clear();
    modele(c.lignes);
    EXPECT_FALSE(e->etatModele.test(ModeleDefini));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), c.message);
    EXPECT_TRUE(e->selectionAFaire);
    EXPECT_EQ(e->selectionLigne, c.ligne);
    EXPECT_TRUE(e->majBtnActif);
    EXPECT_FALSE(e->calcule());
  }
  // Comments, ":=" lines, empty lines and parameter lines are passed over.
  journalHooks().entrees.clear();
  modele({"", "'commentaire", "t[i]=t[i-1]+Δt", "z:=2*t", "y[i]=y[i-1]+a*Δt", "a=3", "", "", ""});
  EXPECT_TRUE(e->etatModele.test(ModeleDefini)) << messageErreurCompile;
  // Two recurrences, computed by the window (the document's models are
  // its own).
  EXPECT_FALSE(e->valeursEuler[2].empty());
  EXPECT_TRUE(e->valeursEuler[3].empty());
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  // Leading empty lines and trailing ones beyond one are dropped.
  EXPECT_EQ(e->memo.front(), "'commentaire");
  EXPECT_EQ(e->memo.size(), 6u);
  EXPECT_EQ(e->memo.back(), "");
}

// y data 1, 2, NaN, 5 at t = 0..3; the model y = 1 + t gives 1, 2, 3, 4:
// residuals 0, 0, (skipped), -1; relative deviation sqrt(1 / (1+4+25)).
TEST_F(EulerTest, EcartsCalculesALaMain) {
  pageTY({0, 1, 2, 3}, {1, 2, NaNd, 5});
  modele({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+a*Δt"});
  ASSERT_TRUE(e->etatModele.test(ModeleDefini)) << messageErreurCompile;
  fixe("a", 1);
  fixe("y0", 1);
  e->SetNbrePas(6);
  e->TraiteMessages();
  ASSERT_TRUE(e->calcule());
  const double attendu = std::sqrt(1.0 / 30);
  // Steps of 0.5: the data rows fall on every other step.
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(e->valeursEuler[2][2 * j], 1 + j, 1e-12) << j;
  // The abscissa's model has no deviation line.
  const auto r = lignesResultat();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0], "Ecart relatif données-modèle ");
  EXPECT_EQ(r[1], FormatProba(attendu) + " sur y");
  EXPECT_EQ(r[2], "");
  EXPECT_EQ(r[3], "Valeur précédente");
  EXPECT_EQ(r.back(), "N=16");
  e->afficheAncien = false;
  EXPECT_EQ(lignesResultat().size(), 3u);
}

// Without a model of the first quantity, the steps fall at t0 + i Δ.
TEST_F(EulerTest, SansModeleDeLAbscisse) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  modele({"y[i]=y[i-1]+a*Δt", "'pas de ligne pour t"});
  fixe("a", 1);
  fixe("y0", 1);
  e->SetNbrePas(6);
  e->TraiteMessages();
  ASSERT_TRUE(e->calcule());
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(e->valeursEuler[1][2 * j], 1 + j, 1e-12) << j;
  EXPECT_EQ(lignesResultat()[1], FormatProba(0) + " sur y");
}

// y[i] = b y[i-1]² overflows: the iteration stops at the first value that
// is not finite, names the step, keeps the steps before it for the curve
// and reports no deviation.
TEST_F(EulerTest, RecurrenceDivergenteArreteeAuPremierPasInfini) {
  pageTY({0, 1, 2, 3}, {10, 20, 30, 40});
  modele({"t[i]=t[i-1]+Δt", "y[i]=b*y[i-1]^2"});
  fixe("b", 1e100);
  fixe("y0", 10);
  journalHooks().entrees.clear();
  e->SetNbrePas(8);
  e->TraiteMessages();
  // 10, 1e102, 1e304, then infinite at step 3.
  EXPECT_TRUE(e->erreurCalcul);
  EXPECT_EQ(e->finCalcul, 2);
  EXPECT_NE(e->messageErreur.find("au pas i=3"), std::string::npos) << e->messageErreur;
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            std::string("Fonction hors de son domaine de définition : ") + e->messageErreur);
  EXPECT_FALSE(e->calcule());
  // The document's own fit state is not the window's.
  EXPECT_FALSE(pages[1]->ModeleErrone);
  EXPECT_EQ(lignesResultat()[0], e->messageErreur);
  // The curve shows the three steps computed.
  e->GraphePrinc.modif.set(gmModele);
  ASSERT_TRUE(e->PreparePeinture());
  int modelesTraces = 0;
  for (const auto& c : e->GraphePrinc.courbes)
    if (c->IndexModele > 0 && !c->CourbeExp) {
      ++modelesTraces;
      EXPECT_EQ(c->finC, 2);
      EXPECT_DOUBLE_EQ(c->valY[1], 1e102);
    }
  EXPECT_EQ(modelesTraces, 1);
}

TEST_F(EulerTest, BoutonsDeReglage) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  modele({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+a*Δt"});
  const int a = numero("a");
  fixe("a", 3);
  struct Cas {
    std::vector<double> coeffs;
    double attendu;
  };
  const Cas cas[] = {
      {{coeffEulerMoins, coeffEulerPlus}, 3},
      {{coeffEulerSigne, coeffEulerSigne}, 3},
      {{coeffEulerMoinsRapide}, 1.5},
      {{coeffEulerPlusRapide, coeffEulerPlus}, 3 * 2 * 1.023},
  };
  for (const Cas& c : cas) {
    fixe("a", 3);
    for (double k : c.coeffs) e->ModifParam(a, k);
    e->TraiteMessages();
    EXPECT_NEAR(e->valeurParam(a), c.attendu, 1e-12);
  }
  EXPECT_EQ(e->ParamEditCourant, a);
  EXPECT_NE(e->oldParam.find('6'), std::string::npos) << e->oldParam;
  EXPECT_EQ(e->oldParam.substr(0, 2), "a=");
  // "0": the initial value takes the first data value.
  const int y0 = numero("y0");
  fixe("y0", 7);
  e->ValeurInit(y0);
  e->TraiteMessages();
  EXPECT_EQ(e->valeurParam(y0), 1);
  // A typed value: taken when it is a number, refused otherwise.
  EXPECT_TRUE(e->ValideParam(a, "2,5", true));
  EXPECT_DOUBLE_EQ(e->valeurParam(a), 2.5);
  EXPECT_FALSE(e->ValideParam(a, "deux", true));
  EXPECT_DOUBLE_EQ(e->valeurParam(a), 2.5);
}

// The previous computation is kept as pale curves beside the new one, and
// the memo always offers a line for the abscissa and the ordinate.
TEST_F(EulerTest, CourbesPrecedentesEtMemoComplete) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  e->memo.clear();
  e->GraphePrinc.modif.set(gmXY);
  ASSERT_TRUE(e->PreparePeinture());
  EXPECT_EQ(e->memo, (std::vector<std::string>{"t[i]=", "y[i]="}));
  EXPECT_EQ(e->DeltatBtn, "Δt");
  EXPECT_EQ(grandeurs[IndexDeltaT]->fonct.expression, "Pas de calcul pour Euler");

  modele({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+a*Δt"});
  fixe("a", 1);
  e->ModifParam(numero("a"), 2);
  e->TraiteMessages();
  ASSERT_TRUE(e->oldModeleCalcule);
  e->GraphePrinc.modif.set(gmModele);
  ASSERT_TRUE(e->PreparePeinture());
  int donnees = 0, modeles = 0, anciens = 0;
  for (const auto& c : e->GraphePrinc.courbes) {
    if (c->CourbeExp) ++donnees;
    else if (c->IndexModele == 2) ++modeles;
    else if (c->IndexModele == -2) {
      ++anciens;
      EXPECT_EQ(c->Couleur, clSkyBlue);
    }
  }
  EXPECT_EQ(donnees, 1);
  EXPECT_EQ(modeles, 1);
  EXPECT_EQ(anciens, 1);
  e->afficheAncien = false;
  e->GraphePrinc.modif.set(gmModele);
  e->PreparePeinture();
  for (const auto& c : e->GraphePrinc.courbes) EXPECT_GE(c->IndexModele, 0);
}

// Each computation leaves its values where the iteration wrote them, with
// no copy, and once the memory is there takes no more: the window's
// vectors are then those the models held before the click. The previous
// curves keep the values of the computation before.
TEST_F(EulerTest, ValeursGardeesLaOuLIterationLesEcrit) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  modele({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+a*Δt"});
  fixe("y0", 1);
  for (const int n : {4, 16, 1024}) {
    SCOPED_TRACE(n);
    e->SetNbrePas(n);
    e->TraiteMessages();
    const double d = 3.0 / n;
    for (int clic = 1; clic <= 5; ++clic) {
      const double* ecrits[] = {modeles[1]->valeurYEuler.data(), modeles[2]->valeurYEuler.data()};
      const TVecteur precedentes = e->valeursEuler[2];
      ASSERT_TRUE(e->ValideParam(numero("a"), std::to_string(clic), true));
      e->TraiteMessages();
      ASSERT_TRUE(e->calcule());
      const TVecteur& t = e->valeursEuler[1];
      const TVecteur& y = e->valeursEuler[2];
      ASSERT_EQ(y.size(), static_cast<std::size_t>(n) + 1);
      for (int i = 0; i <= n; ++i) {
        EXPECT_NEAR(t[i], i * d, 1e-9) << i;
        EXPECT_NEAR(y[i], 1 + clic * i * d, 1e-9) << i;
      }
      EXPECT_EQ(e->oldvaleurYEuler[2], precedentes) << clic;
      if (clic < 3) continue;
      EXPECT_EQ(t.data(), ecrits[0]) << clic;
      EXPECT_EQ(y.data(), ecrits[1]) << clic;
    }
  }
}

// A change of the data asks for a new compile; a page change recomputes.
TEST_F(EulerTest, Notifications) {
  pageTY({0, 1, 2, 3}, {1, 2, 3, 4});
  modele({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]+a*Δt"});
  ASSERT_TRUE(e->calcule());
  e->Maj(MajPage, 0);
  EXPECT_TRUE(e->messagesEnAttente());
  e->TraiteMessages();
  e->Maj(MajValeur, 0);
  EXPECT_TRUE(e->etatModele.none());
  EXPECT_TRUE(e->majBtnActif);
  EXPECT_FALSE(e->calcule());
  // The next computation compiles again.
  e->poste(CalculIteration);
  e->TraiteMessages();
  EXPECT_TRUE(e->etatModele.test(ModeleDefini));
  EXPECT_TRUE(e->calcule());
}
