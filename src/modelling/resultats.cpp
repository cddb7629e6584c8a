// The report of a modelling: quality of the fit, parameters with their
// uncertainties, warnings, intersections and the runs test of the
// residuals; its LaTeX variant; the parameter slots of the panel.
#include <algorithm>
#include <cmath>
#include <limits>

#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/formatnombre.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/lois.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


Tgrandeur* parametreResultat(int k) { return parametres[rangParam(ParamNormal)][k]; }
// Gives an empty name when the parameter is missing, so callers can build their text without a
// null check.
std::string nomParametre(int k) { return parametreResultat(k) ? parametreResultat(k)->nom : std::string(); }
int nbreParam() { return std::min(NbreParametres[ParamNormal], MaxParametres); }
int nbreModeles() { return std::min(NbreModele, MaxModeles); }

// NaN stands for a row outside the vector, which the finiteness test in residusAleatoires then
// skips.
double valeurA(const TVecteur& v, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
}

bool dependDe(int m, int k) { return modeles[m]->depend.test(IndexParam(ParamNormal, k)); }

// Model m's deviation on the page: the page's own when it was fitted in
// this run, else the model's last one.
double ecartPage(const Tpage& page, int m) {
  return std::isnan(page.EcartTypeModele[m]) ? modeles[m]->sigmaY : page.EcartTypeModele[m];
}
// Same rule as ecartPage: NaN on the page means it has no value of its own, and the model's last
// one is used.
double chi2Page(const Tpage& page, int m) {
  return std::isnan(page.Chi2Relatif[m]) ? modeles[m]->chi2Relatif : page.Chi2Relatif[m];
}

// Degrees of freedom of parameter k: those of the models that use it, the
// points less the fitted parameters (N - p). The residual variance in the
// uncertainty u has these degrees of freedom, so v/u follows Student's law
// with them; one fewer would only inflate the p-values.
int libertesParam(int k) {
  // Two models using k with 8 and 5 degrees of freedom give 13; a parameter used by no model gives
  // 0, which probaNulle refuses.
  int nu = 0;
  for (int m = 1; m <= nbreModeles(); ++m)
    if (dependDe(m, k)) nu += modeles[m]->NbrePointsModele;
  return nu;
}

// Two-sided probability that parameter k is 0 given its value and
// uncertainty (NaN when it cannot be computed).
double probaNulle(const Tpage& page, int k) {
  const double v = page.ValeurParam[ParamNormal][k], u = page.incertParam[k];
  const int nu = libertesParam(k);
  if (!std::isfinite(v) || !std::isfinite(u) || nu < 1) return NaN;
  // The test variable is the value counted in uncertainties: v = 3 with u = 1.5 gives 2. The sign
  // is dropped because the probability is two-sided.
  return ProbaStudent(nu, std::fabs(v / u));
}

Tgrandeur* grandeurY(int m) {
  return GrandeurDuSlot(modeles[m]->indexY);
}
Tgrandeur* grandeurX(int m) {
  return GrandeurDuDocument(modeles[m]->indexX);
}

std::string texteEntier(int n) { return std::to_string(n); }

// Text of an intersection coordinate.
std::string texteIntersection(Tgrandeur* g, double v, double u) {
  if (!g) return FormatValeur(v);
  // A zero, negative or NaN uncertainty fails the comparison, and the coordinate is then written
  // without one.
  return u > 0 ? g->formatNomPrecisionUnite(v, u) : g->formatNomEtUnite(v, false);
}

// Runs test of the residuals of model m over its range: true when the
// residuals look random. Sets pValueWald when the probability is computed.
bool residusAleatoires(Tpage& page, int m) {
  // Counts the points above (n1) and below (n2) the model and the runs of equal side. Sides + + -
  // - - + give n1 = 3, n2 = 3 and suites = 3. A point exactly on the curve counts as below.
  Tmodele& M = *modeles[m];
  const TVecteur& y = page.ValeurVar[M.indexY];
  const TVecteur& theo = page.ValeurTheorique[m];
  int n1 = 0, n2 = 0, suites = 0;
  int precedent = -1;
  for (int j = page.Debut[m]; j <= page.Fin[m]; ++j) {
    const double a = valeurA(y, j), b = valeurA(theo, j);
    // A skipped point neither ends a run nor starts one: the next valid point is compared with the
    // last valid one.
    if (!page.getPointActif(j) || !std::isfinite(a) || !std::isfinite(b)) continue;
    const int dessus = a > b ? 1 : 0;
    (dessus ? n1 : n2)++;
    // precedent starts at -1, which matches neither side, so the first valid point opens the first
    // run.
    if (dessus != precedent) ++suites;
    precedent = dessus;
  }
  // With too few runs or points on a side the answer is false without a probability, and
  // pValueWald keeps its earlier value.
  if (suites < 2 || n1 < 2 || n2 < 2) return false;
  M.pValueWald = ProbaTestSuites(suites, n1, n2);
  // Written as a negation so that a NaN probability counts as random and raises no warning.
  return !(M.pValueWald < 0.05);
}

}  // namespace

std::string TexteLatex(const std::string& s) { return StrToLatexTexte(s); }

void Tmodelisation::ajouteLigne(const std::string& texte, TCouleur couleur, const std::string& aide) {
  // A line goes to two places: the panel's list with its colour and help, and the page's own text
  // without them. MajResultat clears both before refilling them, so they stay in step.
  resultat.push_back({texte, couleur, aide});
  if (Tpage* page = PageCouranteOuRien())
    page->TexteResultatModele.push_back(texte);
}

void Tmodelisation::AnalyseResidus(Tpage& page) {
  noteResidus.clear();
  for (int m = 1; m <= nbreModeles(); ++m) {
    const int d = page.Debut[m], f = page.Fin[m];
    // Limits the test to ranges of 10 to 256 rows: f - d must lie between 9 and 255. Rows skipped
    // inside the range are not deducted here.
    if (!(d + 8 < f && f < d + 256) || modeles[m]->indexY >= NbreSlots) continue;
    if (!residusAleatoires(page, m))
      ajouteLigne("Résidus aléatoires ?", couleurRouge, "Répartition \"particulière\" des résidus");
  }
  if (!ResidusAffiches || nbreModeles() < 1) return;
  // The statistics of the first model decide the note for the whole graph.
  const TcalculStatistiqueResidu& R = modeles[1]->ResiduStat;
  if (!R.ResiduSignificatif) {
    ajouteLigne("Résidus significatifs ?", couleurRouge, "Présence d'incertitudes sur l'abscisse");
    noteResidus = "Résidus non significatifs : incertitudes sur l'abscisse";
  }
  // This note replaces the one just set and is not written unless that one was. A CoeffEllipse of
  // 2 gives "2 écarts types".
  if (!noteResidus.empty() && R.avecIncertX && R.avecIncertY && CoeffEllipse > 1) {
    const long n = std::lround(CoeffEllipse);
    noteResidus = "Les ellipses ont une taille de " + std::to_string(n) + " écarts types";
  }
}

double Tmodelisation::Incertitude95(int k, double u) const {
  // The degrees of freedom of the fit that moved k: all the models together
  // (their points less all the parameters), or the models that use k.
  int nu = 0;
  if (ParamCommuns) {
    nu = -nbreParam();
    // NbrePointsModele is already reduced by the model's own parameters, so they are added back
    // before all the parameters are taken off once. Two models of 10 points with 2 parameters
    // each, one of them shared: 8 + 2 + 8 + 2 - 3 = 17.
    for (int m = 1; m <= nbreModeles(); ++m) nu += modeles[m]->NbrePointsModele + modeles[m]->NbreParamModele;
  } else {
    nu = libertesParam(k);
  }
  // A fit with no freedom left, nu at 0 or below, is given the coefficient for 1 degree of
  // freedom.
  return u * StudentT95(std::max(nu, 1));
}

// Rebuilds the report from the start, in the numbered order below, through ajouteLigne. Without a
// current page or a computed model it ends up empty.
void Tmodelisation::MajResultat() {
  // Leaves before anything is cleared, so the report already there stays as it is while
  // MonteCarloActif is set.
  if (MonteCarloActif) return;
  resultat.clear();
  IntersectionVisible = false;
  if (!PageCouranteOuRien()) return;
  Tpage& page = *pages[pageCourante];
  page.TexteResultatModele.clear();
  if (!page.ModeleCalcule) return;
  const int nm = nbreModeles(), p = nbreParam();
  bool ecartTropGrand = false;
  // 1. Deviation between data and models.
  if (ModelePourCent) {
    ajouteLigne("Ecart relatif données-modèle ", couleurNoire);
    for (int m = 1; m <= nm; ++m)
      ajouteLigne("  " + modeles[m]->enTete + " : " + FormatProba(page.PrecisionModele[m]),
                  modeles[m]->couleur);
  }
  // With chi2 active, the Chi2/(N-p) line written per model below takes the place of this
  // deviation.
  if (!page.chi2Actif) {
    ajouteLigne("Ecart-type données-modèle ", couleurNoire);
    for (int m = 1; m <= nm; ++m)
      if (Tgrandeur* y = grandeurY(m))
        ajouteLigne(y->formatNomEtUnite(ecartPage(page, m) / modeles[m]->CoeffSI, false), modeles[m]->couleur);
  }
  // 2. Per model.
  for (int m = 1; m <= nm; ++m) {
    Tmodele& M = *modeles[m];
    if (page.chi2Actif) {
      ajouteLigne("Chi2/(N-p)=" + FormatChiffres(chi2Page(page, m), 3), M.couleur,
                  "Devrait être proche de 1");
    } else if (M.Lineaire) {
      if (AfficheCoeffCorrel && grandeurX(m) && grandeurY(m)) {
        // Restricted to the fitted range, so r describes the same rows as the model and not the
        // whole page.
        page.Stat2.Init(page.ValeurVar[M.indexX], page.ValeurVar[M.indexY], page.Debut[m], page.Fin[m]);
        const double r = page.Stat2.Correlation();
        ajouteLigne("Coeff. corrélation r=" + FormatChiffres(r, NchiffresCorrel), M.couleur);
        ajouteLigne("Coeff. détermination r\u00B2=" + FormatChiffres(r * r, NchiffresCorrel), M.couleur);
      }
      // Pvaleur chooses between two presentations: the list of probabilities here, or the "=0 ?"
      // warnings written with the parameters further down.
      if (Pvaleur && page.ParamAjustes)
        for (int k = 1; k <= p; ++k) {
          if (!dependDe(m, k)) continue;
          const double c = probaNulle(page, k);
          if (std::isnan(c)) continue;
          ajouteLigne("Valeur-p(" + nomParametre(k) + ")" + FormatProba(c), M.couleur);
        }
    }
    // Clearing InitiationAfaire makes this a single warning: neither another model nor the next
    // update repeats it until the flag is set again. The message itself waits for the end of the
    // report.
    if (page.PrecisionModele[m] > 0.5 && InitiationAfaire) {
      InitiationAfaire = false;
      ecartTropGrand = true;
    }
    if (M.ErreurModele)
      ajouteLigne("Un point non pris en compte : n°" + texteEntier(M.PosErreurModele), M.couleur);
  }
  // 3. Intersections.
  for (int m = 2; m <= nm; ++m) {
    if (!NombreValide(page.X_inter[m]) || !NombreValide(page.Y_inter[m])) continue;
    // Entry m belongs to the pair m-1 and m, so the loop starts at 2 and m = 3 is labelled
    // "Intersection 2-3".
    ajouteLigne("Intersection " + texteEntier(m - 1) + "-" + texteEntier(m) + " : ", couleurBleue);
    ajouteLigne(texteIntersection(grandeurX(m), page.X_inter[m], page.sigmaX_inter[m]), couleurBleue);
    ajouteLigne(texteIntersection(grandeurY(m), page.Y_inter[m], page.sigmaY_inter[m]), couleurBleue);
    ajouteLigne("", couleurBleue);
    IntersectionVisible = true;
  }
  // 4. Parameters.
  const bool arret = page.ArretIterations;
  // A fit stopped before its end still shows its parameters, under a message that says so.
  if (page.ParamAjustes || arret) {
    if (arret) ajouteLigne(messageArretIterations, couleurRouge);
    auto bloc = [&](bool standard) {
      TCouleur c = couleurNoire;
      for (int k = 1; k <= p; ++k) {
        ajouteLigne(page.ParamEtPrec(k, standard), c);
        // The uncertainty tested below must be the one just displayed. NaN marks an undetermined
        // parameter and is tested first, as it would fail the ratio test unnoticed. A value of 2
        // with an uncertainty of 1e-9 has a ratio of 5e-10, below 1e-7, and is reported as too
        // good.
        const double u = standard ? page.incertParam[k] : page.incert95Param[k];
        if (std::isnan(u)) {
          ajouteLigne(messageParametreIndetermine + nomParametre(k), couleurRouge);
        } else if (std::fabs(u / page.ValeurParam[ParamNormal][k]) < 1e-7) {
          c = couleurRouge;
          ajouteLigne("Marche trop bien ?", c);
        }
      }
    };
    // AffIncertParam selects the blocks: 0 the standard uncertainties, 1 the 95% intervals, 2
    // both.
    if (AffIncertParam == 1 || AffIncertParam == 2) {
      ajouteLigne("Intervalle de confiance à 95%", couleurNoire);
      bloc(false);
    }
    if (!Pvaleur)
      for (int k = 1; k <= p; ++k) {
        const double c = probaNulle(page, k);
        const double v = page.ValeurParam[ParamNormal][k], u = page.incertParam[k];
        const std::string nom = nomParametre(k);
        // A probability above 5% means that zero cannot be ruled out for this parameter. NaN,
        // returned when nothing could be computed, fails both tests and adds no line.
        if (c > 0.05)
          ajouteLigne(nom + "=0 ?", couleurRouge,
                      "H0 : " + nom + "=0\nProba(modélisation|H0) = " + FormatProba(c));
        else if (c == 0 && std::fabs(v / u) < 1)
          ajouteLigne(nom + "=0 ?", couleurRouge, nom + " : incertitude>valeur !");
      }
    if (AffIncertParam == 0 || AffIncertParam == 2) {
      ajouteLigne("Incertitude-type", couleurNoire);
      bloc(true);
    }
    AnalyseResidus(page);
  } else {
    ajouteLigne("Résultat d'un réglage manuel", couleurRouge);
    ajouteLigne("des paramètres. Pour optimiser,", couleurRouge);
    ajouteLigne("cliquer sur ajuster", couleurRouge);
    MajBtnActif = true;
  }
  // 5. Quantities defined with the fitted parameters follow the fit.
  TsetGrandeur P;
  // Gathers the fitted parameters in one set, so that each quantity is checked with a single
  // intersection of its dependencies.
  for (int k = 1; k <= p; ++k) P.set(IndexParam(ParamNormal, k));
  bool recalcul = false;
  for (int i = 0; i < NbreGrandeurs && !recalcul; ++i) {
    const Tgrandeur* g = grandeurs[i];
    // The search stops at the first quantity found, since RecalculP is called for the page and not
    // for one quantity. Experimental quantities do not trigger it.
    recalcul = g && g->fonct.genreC != g_experimentale && (g->fonct.depend & P).any();
  }
  if (recalcul) RecalculP(page);
  // Told once the results are whole: they are shown beside the warning.
  if (ecartTropGrand) avertit("Ecart modèle-expérience très grand vérifier vos paramètres", aideDemiPas);
}

// Builds the LaTeX text of a page given by number, which need not be the current one. It writes to
// that page alone and leaves the panel's list untouched, so it does not go through ajouteLigne.
void Tmodelisation::MajResultatLatex(int numero) {
  if (!PageNumero(numero)) return;
  Tpage& page = *pages[numero];
  page.TexteResultatModele.clear();
  const int nm = nbreModeles(), p = nbreParam();
  const bool ancienLatex = modeLatex;
  // Puts modeLatex back on the way out, even if a formatting call raises while enLatex has it
  // switched on.
  struct Retablit {
    bool v;
    ~Retablit() { modeLatex = v; }
  } retablit{ancienLatex};
  // latex: text already in LaTeX; texte: plain text escaped here.
  auto ligne = [&](const std::string& texte, const std::string& latex, TCouleur couleur) {
    modeLatex = ancienLatex;
    // The two arguments stay apart because escaping text that is already LaTeX would spoil its
    // commands: the label is escaped, the formatted value is appended as it is.
    std::string l = TexteLatex(texte) + latex;
    // Black, whose low 24 bits are zero, needs no colour command, and with a single model colours
    // are dropped altogether, including the red of warnings.
    if ((couleur & 0xFFFFFF) != 0 && nm > 1) l = "{\\color{" + CouleurLatex(couleur) + "} " + l + "}";
    page.TexteResultatModele.push_back(l);
  };
  // The mode is a global and not an argument of the formatters, so it is switched on just around
  // the call and set back before the text is used.
  auto enLatex = [&](auto&& f) {
    modeLatex = true;
    std::string s = f();
    modeLatex = ancienLatex;
    return s;
  };
  if (page.ModeleCalcule && ModelePourCent)
    for (int m = 1; m <= nm; ++m)
      ligne("Ecart relatif données-modèle   " + modeles[m]->enTete + " : " +
                FormatProba(page.PrecisionModele[m]),
            "", modeles[m]->couleur);
  if (page.ModeleCalcule && !page.chi2Actif)
    for (int m = 1; m <= nm; ++m)
      if (Tgrandeur* y = grandeurY(m))
        ligne("Ecart-type données-modèle  ",
              enLatex([&] { return y->formatNomEtUnite(ecartPage(page, m) / modeles[m]->CoeffSI, false); }),
              modeles[m]->couleur);
  for (int m = 1; m <= nm; ++m) {
    Tmodele& M = *modeles[m];
    if (page.chi2Actif) {
      ligne("Chi2/(N-p)=" + FormatChiffres(chi2Page(page, m), 3), "", M.couleur);
    } else if (M.Lineaire && AfficheCoeffCorrel && grandeurX(m) && grandeurY(m)) {
      // Uses a local object, so that exporting a page does not alter the statistics it keeps in
      // Stat2.
      TStatistiqueDeuxVar s;
      s.Init(page.ValeurVar[M.indexX], page.ValeurVar[M.indexY], page.Debut[m], page.Fin[m]);
      ligne("Coeff. corrélation=" + FormatChiffres(s.Correlation(), NchiffresCorrel), "", M.couleur);
    }
    if (M.ErreurModele)
      ligne("Un point non pris en compte : n°" + texteEntier(M.PosErreurModele), "", M.couleur);
  }
  for (int m = 2; m <= nm; ++m) {
    if (!NombreValide(page.X_inter[m]) || !NombreValide(page.Y_inter[m])) continue;
    const std::string x = enLatex([&] { return texteIntersection(grandeurX(m), page.X_inter[m], page.sigmaX_inter[m]); });
    const std::string y = enLatex([&] { return texteIntersection(grandeurY(m), page.Y_inter[m], page.sigmaY_inter[m]); });
    ligne("Intersection " + texteEntier(m - 1) + "-" + texteEntier(m) + " : ", x + ", " + y, couleurNoire);
  }
  if (page.ParamAjustes || page.ArretIterations) {
    if (page.ArretIterations) ligne(messageArretIterations, "", couleurRouge);
    auto bloc = [&](bool standard) {
      for (int k = 1; k <= p; ++k) {
        const std::string t = enLatex([&] { return page.ParamEtPrec(k, standard); });
        const double u = standard ? page.incertParam[k] : page.incert95Param[k];
        // The value t is already LaTeX and is joined as it is; the added message is plain text and
        // is escaped before the two are put together.
        if (std::isnan(u))
          ligne("", t + TexteLatex(std::string(" ") + messageParametreIndetermine + nomParametre(k)),
                couleurRouge);
        else if (std::fabs(u / page.ValeurParam[ParamNormal][k]) < 1e-7)
          ligne("", t + TexteLatex(" Marche trop bien ?"), couleurRouge);
        else
          ligne("", t, couleurNoire);
      }
    };
    if (AffIncertParam == 1 || AffIncertParam == 2) {
      ligne("Les incertitudes sont des incertitudes élargies à 95%", "", couleurNoire);
      bloc(false);
    }
    if (!Pvaleur && nm >= 1)
      for (int k = 1; k <= p; ++k) {
        if (!dependDe(1, k)) continue;
        const double c = probaNulle(page, k);
        const double v = page.ValeurParam[ParamNormal][k], u = page.incertParam[k];
        const std::string nom = nomParametre(k);
        if (c > 0.05)
          ligne("H0 : " + nom + "=0 Proba(modélisation|H0) = " + FormatProba(c) + " ; " + nom + "=0 ?",
                "", couleurRouge);
        else if (c == 0 && std::fabs(v / u) < 1)
          ligne(nom + " : incertitude>valeur ! ; " + nom + "=0 ?", "", couleurRouge);
      }
    if (AffIncertParam == 0 || AffIncertParam == 2) {
      ligne("Les incertitudes sont des incertitudes types", "", couleurNoire);
      bloc(true);
    }
  }
}

// Pairs of name and value, in parameter order: slot 0 holds parameter 1. The list is empty without
// a current page. VerifIntervalles runs before the values are read.
std::vector<std::pair<std::string, std::string>> Tmodelisation::AfficheParametres() {
  std::vector<std::pair<std::string, std::string>> slots;
  Tpage* page = PageCouranteOuRien();
  if (!page) return slots;
  page->VerifIntervalles();
  for (int k = 1; k <= nbreParam(); ++k) slots.emplace_back(nomParametre(k), FormatChiffres(ParametreComplete(k), 3));
  return slots;
}
