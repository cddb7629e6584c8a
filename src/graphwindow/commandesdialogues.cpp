// The commands of the variables graph window that open the coordinates,
// manual scale, modelling options and position-saving dialogs on the
// current graph: what is given to the dialog, what its answer does to the
// graph, the state of the "Manuel" and "Auto" buttons, and when the
// residual items are offered.
#include <algorithm>

#include "document/compilateur.h"
#include "document/modeles.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/cinematique.h"
#include "graphwindow/graphevariab.h"
#include "graphwindow/positioncurseur.h"
#include "numeric/hooks.h"

bool TgrapheVariab::PrepareCoordonnees(TcoordonneesPhys& d) {
  TgrapheKor& g = G(indexGrCourant);
  if (!g.grapheOK) return false;
  d.Agraphe = &g;
  d.ListeConst = false;
  d.modeleEnCours = panneauModele && NbreModele > 0;
  d.modeleEnCoursEntree = d.modeleEnCours;
  d.modelePermis = NbreModele > 0;
  d.ConfigPage = ConfigPage;
  d.Transfert.AssignEntree(g);
  d.nomX1Entree = g.coordonnee[1].nomX;
  d.nomY1Entree = g.coordonnee[1].nomY;
  // "Vitesse" and "Accélération" make their quantities in the sheet.
  d.creeCinematique = [](const Tgrandeur& X, const Tgrandeur& Y, bool acceleration) {
    return CreeGrandeursCinematiques(X, Y, acceleration);
  };
  // The indicator applies at once: the graph is drawn again.
  const int i = indexGrCourant;
  d.indicateurChange = [this, i] {
    if (rappels.redessine) rappels.redessine(i);
  };
  return true;
}

bool TgrapheVariab::AppliqueCoordonnees(TcoordonneesPhys& d) {
  TgrapheKor& g = G(indexGrCourant);
  Curseur = curSelect;
  for (int i = 1; i <= 3; ++i) G(i).CurseurActif = curSelect;
  orthoAverifier = true;
  const TListeY avant = g.coordonnee;
  d.Transfert.AssignSortie(g);
  ConfigPage = d.ConfigPage;
  g.modif.set(gmXY);
  const bool autresNoms = g.coordonnee[1].nomX != d.nomX1Entree || g.coordonnee[1].nomY != d.nomY1Entree;
  if (autresNoms && !g.useDefaut) {
    g.Dessins.clear();
    g.DessinCourant = nullptr;
  }
  LibereEchelle(indexGrCourant, avant);
  if (rappels.redessine) rappels.redessine(indexGrCourant);
  if (indexGrCourant == 2 || indexGrCourant == 3) {
    G(1).PasPoint = g.PasPoint;
    OptionGrapheDefaut = g.OptionGraphe;
  }
  // "&Sans modélisation": the modelling ends.
  if (panneauModele && d.modeleEnCoursEntree && !d.modeleEnCours) {
    NbreModele = 0;
    modelisation.etatModele.reset();
    return true;
  }
  return false;
}

void TgrapheVariab::PrepareOptionsModele(ToptionsModeleDlg& d) const {
  d.pagesIndependantes = modelePagesIndependantes;
}

void TgrapheVariab::AppliqueOptionsModele(const ToptionsModeleDlg& d) {
  G(indexGrCourant).modif.set(gmOptions);
  modelePagesIndependantes = d.pagesIndependantes;
  modeleParPage = d.pagesIndependantes;
  if (rappels.redessine) rappels.redessine(indexGrCourant);
  // The model applied again drops the pages' fits: each is computed again
  // afterwards, kept when the options leave its deviations as they were
  // (the shown page fitted again otherwise).
  modelisation.GardeAjustements();
  if (rappels.posteCalcul) rappels.posteCalcul(TcodeCalcul::valide);
  posteRetablissement();
}

bool TgrapheVariab::PrepareSauvePosition(TsauvePosition& p) {
  const Tcurseur outil = Curseur;
  if (outil != curReticule && outil != curReticuleModele && outil != curReticuleData &&
      outil != curReticuleDataNew && outil != curEquivalence)
    return false;
  TgrapheKor& g = G(indexGrCourant);
  p.curseur = outil;
  p.graphe = &g;
  p.unitePente = g.UnitePente;
  p.mesureEcart = outil == curReticule && g.cCourant >= 2;
  p.varX = g.monde[0].Axe;
  Tgrandeur* y = nullptr;
  if (outil == curReticule || outil == curReticuleModele) {
    y = g.CurseurOsc[1].grandeur;
  } else if (outil == curReticuleData || outil == curReticuleDataNew) {
    y = g.CurseurOsc[4].grandeur;
  } else if (const Tequivalence* eq = g.EquivalenceCourante) {
    y = eq->varY;
    g.valeurCurseur[coX] = eq->ve;
    g.valeurCurseur[coY] = eq->phe;
    g.valeurCurseur[coPente] = eq->pente;
  }
  p.varY = y ? y : g.monde[1].Axe;
  return true;
}

void TgrapheVariab::AppliqueSauvePosition() {
  ajoutGrandeurGraphe = true;
  NotifieMaj(MajGrandeur);
}

bool TgrapheVariab::ResidusPossibles() const {
  return nbreGraphe == UnGr && NbreModele >= 1 && modeles[1] && modeles[1]->ResiduStat.StatOK;
}

bool TgrapheVariab::PrepareZoomManuel(TzoomManuel& d) {
  TgrapheKor& g = G(indexGrCourant);
  if (!g.grapheOK) return false;
  d.Echelle = &g;
  return true;
}

void TgrapheVariab::AppliqueZoomManuel(TresultatModal resultat) {
  if (ApresZoomManuel(G(indexGrCourant), resultat) && rappels.redessine) rappels.redessine(indexGrCourant);
}

TgrapheVariab::TetatBoutonsEchelle TgrapheVariab::EtatBoutonsEchelle(int i) {
  TetatBoutonsEchelle e;
  e.bloque = G(i).useDefaut;
  if (e.bloque) {
    e.hintManuel = "Echelle bloquée|Modification de l'échelle ou déblocage de celle-ci";
    e.hintAuto = "Echelle bloquée => retour à l'échelle automatique";
  } else {
    e.hintManuel = "Echelle manuelle|Définition manuelle de l'échelle et blocage de celle-ci";
    e.hintAuto = "Echelle automatique";
  }
  return e;
}
