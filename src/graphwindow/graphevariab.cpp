#include "graphwindow/graphevariab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "computation/servicesmoteur.h"
#include "datawindow/fenetrevaleurs.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/compilateur.h"
#include "document/pagecourante.h"
#include "graph/annotations.h"
#include "graph/couleursdefaut.h"
#include "graph/echellemanuelle.h"
#include "graph/latexgraphe.h"
#include "graph/selectionpages.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/residus.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"

int CodeGrandeur(const Tgrandeur* g) {
  if (!g) return GrandeurInconnue;
  for (int i = 0; i < NbreSlots; ++i)
    if (grandeurs[static_cast<std::size_t>(i)] == g) return i;
  return GrandeurInconnue;
}

TgrapheVariab::TgrapheVariab() {
  // The pages already there are not new to the window.
  pagesNouvelles();
  for (int i = 1; i <= 3; ++i) Graphes[static_cast<std::size_t>(i)] = std::make_unique<TgrapheKor>();
  Graphes[0] = std::make_unique<TgrapheKor>();  // unused, keeps G() total
  modelisation.rappels.graphesModifies = [this] {
    DepuisModelisation();
    for (int i = 1; i <= 3; ++i) G(i).modif.set(gmXY);
    redessineTout();
  };
  // "OK pour une" of the page selection: the graphs stop superposing.
  arretSuperpositionPages = [this] {
    for (int i = 1; i <= 3; ++i) G(i).superposePage = false;
  };
  // OK of the default colours: every slot takes the colour and marker of
  // its number, the shown graphs are built again.
  couleursParDefautAppliquees = [this] {
    for (int i = 1; i <= 3; ++i) {
      for (std::size_t s = 1; s <= MaxOrdonnees; ++s) {
        G(i).coordonnee[s].couleur = static_cast<TCouleur>(couleurCourbe[s]);
        G(i).coordonnee[s].Motif = static_cast<Tmotif>(motifCourbe[s]);
      }
      if (grapheVisible(i)) G(i).modif.set(gmXY);
    }
    redessineTout();
  };
}

TgrapheVariab::~TgrapheVariab() {
  arretSuperpositionPages = nullptr;
  couleursParDefautAppliquees = nullptr;
}

TreglagesGraphe& TgrapheVariab::Graphe(int i) { return G(i); }

bool TgrapheVariab::grapheVisible(int i) const {
  switch (i) {
    case 1: return true;
    case 2: return nbreGraphe == DeuxGrVert;
    case 3: return nbreGraphe == DeuxGrHoriz || (residusItem && panneauModele);
    default: return false;
  }
}

void TgrapheVariab::redessineTout() {
  if (majFichierEnCours) return;
  for (int i = 1; i <= 3; ++i)
    if (rappels.redessine) rappels.redessine(i);
}

// ---- The modelling's view of the graphs ------------------------------------------------

void TgrapheVariab::VersModelisation() {
  for (int i = 1; i <= 3; ++i) {
    TgrapheModele& m = modelisation.Graphes[static_cast<std::size_t>(i)];
    TgrapheKor& g = G(i);
    m.visible = grapheVisible(i);
    m.OptionModele = g.OptionModele;
    m.NbreOrdonnee = g.NbreOrdonnee;
    for (int s = 1; s <= MaxOrdonnees; ++s) {
      m.coordonnee[static_cast<std::size_t>(s)].nomX = g.coordonnee[static_cast<std::size_t>(s)].nomX;
      m.coordonnee[static_cast<std::size_t>(s)].nomY = g.coordonnee[static_cast<std::size_t>(s)].nomY;
      m.coordonnee[static_cast<std::size_t>(s)].iMondeC = g.coordonnee[static_cast<std::size_t>(s)].iMondeC;
    }
    m.abscisseDefinie = g.monde[0].defini;
    m.modeleAFaire = false;
  }
  modelisation.panneauVisible = panneauModele;
  modelisation.ResidusAffiches = residusItem;
  modelisation.MajModelePermis = MajModelePermis;
}

void TgrapheVariab::DepuisModelisation() {
  for (int i = 1; i <= 3; ++i) {
    const TgrapheModele& m = modelisation.Graphes[static_cast<std::size_t>(i)];
    TgrapheKor& g = G(i);
    const TListeY avant = g.coordonnee;
    g.OptionModele = m.OptionModele;
    for (int s = 1; s <= MaxOrdonnees; ++s) {
      TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
      c.nomX = m.coordonnee[static_cast<std::size_t>(s)].nomX;
      c.nomY = m.coordonnee[static_cast<std::size_t>(s)].nomY;
      c.iMondeC = m.coordonnee[static_cast<std::size_t>(s)].iMondeC;
    }
    // "Modification du graphe selon modèle ?": the model's quantities free
    // the scale set for others.
    LibereEchelle(i, avant);
    if (!m.abscisseDefinie) {
      g.monde[0].defini = false;
      g.modif.set(gmEchelle);
    }
    if (m.modeleAFaire) g.modif.set(gmModele);
  }
}

void TgrapheVariab::setLignesModele(const std::vector<std::string>& lignes) {
  // Text the user changed is no longer the templates' text: a page added
  // or shown afterwards is fitted like page 1 rather than given the
  // templates' estimates (which know neither its models nor its names).
  if (lignes != modelisation.lignesModele) IsModeleMagnum = false;
  modelisation.lignesModele = lignes;
  if (MajModelePermis) modelisation.MemoModeleChange();
}

void TgrapheVariab::RazEtatModele() {
  if (modelisation.etatModele.none()) return;
  // The pages fitted keep their fit when their data and models did not
  // change: computed again once the model is built again.
  modelisation.GardeAjustements();
  modelisation.etatModele.reset();
  modelisation.MajBtnActif = true;
  for (int p = 1; p <= NbrePages; ++p)
    if (Tpage* pg = pages[static_cast<std::size_t>(p)]) {
      pg->ModeleCalcule = false;
      pg->ModeleErrone = false;
      pg->ParamAjustes = false;
    }
  modelisation.MajResultat();
  if (rappels.majResultat) rappels.majResultat();
  posteRetablissement();
}

void TgrapheVariab::ModelesCompilesAilleurs() {
  // The compiled models are another window's: compiled again from the
  // text, the fitted pages computed again with their own values.
  if (modelisation.etatModele.any() && !modelisation.AjustementEnCours() && !modelisation.MonteCarloActif)
    RazEtatModele();
}

void TgrapheVariab::posteRetablissement() {
  bool garde = false;
  for (const TajustementGarde& g : modelisation.aRetablir) garde = garde || g.etat != TajustementPage::aucun;
  if (garde && rappels.posteCalcul) rappels.posteCalcul(TcodeCalcul::ajusteLu);
}

void TgrapheVariab::ValeursPageChangees() {
  modelisation.GardeAjustements();
  if (NumeroPageValide(pageCourante) && pageCourante <= MaxPages)
    modelisation.aRetablir[static_cast<std::size_t>(pageCourante)] = TajustementGarde{};
  // The results shown say that the shown page's fit was dropped rather
  // than describe the fit that was.
  if (MajModelePermis && modelisation.MemoModeleChange() && rappels.majResultat) rappels.majResultat();
  posteRetablissement();
}

void TgrapheVariab::RaZModele() {
  if (Confirmation("Remise à 1 des paramètres")) {
    for (int p = 1; p <= NbrePages; ++p) {
      Tpage* pg = pages[static_cast<std::size_t>(p)];
      if (!pg) continue;
      pg->ModeleCalcule = false;
      pg->ModeleErrone = false;
      pg->TexteResultatModele.clear();
      for (int k = 1; k <= MaxParametres; ++k) {
        const Tgrandeur* q = parametres[static_cast<std::size_t>(rangParam(ParamNormal))][static_cast<std::size_t>(k)];
        if (q) pg->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = OrdreDeGrandeur(*q);
      }
    }
  }
  if (Confirmation("Suppression de la modélisation")) {
    MajModelePermis = false;
    modelisation.lignesModele.clear();
    modelisation.resultat.clear();
    if (rappels.majMemoModele) rappels.majMemoModele();
    MajModelePermis = true;
    IsModeleMagnum = false;
    modelisation.etatModele.reset();
    modelisation.etatModele.set(PasDeModele);
    for (int i = 1; i <= 3; ++i) G(i).modif.reset(gmModele);
    if (rappels.majResultat) rappels.majResultat();
  }
  if (rappels.afficheParametres) rappels.afficheParametres();
  redessineTout();
}

void TgrapheVariab::TitreModele(bool confirme, const std::vector<bool>& modelesCoches,
                                const std::vector<bool>& paramsCoches) {
  TgrapheKor& g = G(1);
  if (!confirme) {
    std::erase_if(g.Dessins, [&](const std::unique_ptr<Tdessin>& d) { return d && EstTitreModele(*d); });
    return;
  }
  Tdessin* titre = TitreModeleGraphe(g);
  for (int i = 1; i <= NbreModele && static_cast<std::size_t>(i) <= modelesCoches.size(); ++i)
    if (modelesCoches[static_cast<std::size_t>(i - 1)]) titre->Texte.push_back("%M" + std::to_string(i));
  const bool calcule = NumeroPageValide(pageCourante) &&
                       pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule;
  if (calcule)
    for (int i = 1; i <= NbreParametres[ParamNormal] && static_cast<std::size_t>(i) <= paramsCoches.size(); ++i)
      if (paramsCoches[static_cast<std::size_t>(i - 1)]) titre->Texte.push_back("%P" + std::to_string(i));
  if (rappels.redessine) rappels.redessine(1);
}

void TgrapheVariab::WMCalcul(TcodeCalcul code) {
  if (modelisation.AjustementEnCours()) return;
  VersModelisation();
  switch (code) {
    // Each of these announces its end (MajModele) itself.
    case TcodeCalcul::valide: ValideModele(); break;
    case TcodeCalcul::miseAJour: {
      const TsetEtatModele& e = modelisation.etatModele;
      if (!e.test(ModeleDefini) || !e.test(ModeleConstruit))
        ValideModele();
      else if (AjustageAutoLin && e.test(ModeleLineaire))
        modelisation.Modelise(true);
      else if (!modelisation.MonteCarloActif)
        NotifieMaj(MajModele);
      break;
    }
    case TcodeCalcul::ajuste: modelisation.Modelise(true); break;
    case TcodeCalcul::evalue: modelisation.Modelise(false); break;
    case TcodeCalcul::ajusteLu: {
      // The fits a file was saved with, or kept through a change, computed
      // again to be drawn and reported: the document stays as it was.
      const bool modifie = ModifFichier;
      const bool fait = modelisation.RetablitAjustements();
      FixeModifFichier(modifie);
      if (!fait) return;
      if (!modelisation.MonteCarloActif) NotifieMaj(MajModele);
      break;
    }
    default: return;
  }
  DepuisModelisation();
  if (rappels.afficheParametres) rappels.afficheParametres();
  if (rappels.majResultat) rappels.majResultat();
  for (int i = 1; i <= 3; ++i) {
    G(i).modif.set(gmValeurModele);
    G(i).modif.set(gmXY);
  }
  redessineTout();
  // Fits kept while this one ran (their request was refused meanwhile).
  if (code != TcodeCalcul::ajusteLu) posteRetablissement();
}

void TgrapheVariab::ValideModele() {
  Tmodelisation& m = modelisation;
  m.CompileModele();
  if (m.etatModele.test(ModeleDefini)) {
    if (AjustageAutoLin && m.etatModele.test(ModeleLineaire))
      m.Modelise(true);
    else if (!m.MonteCarloActif)
      NotifieMaj(MajModele);
  } else if (m.etatModele.test(PasDeModele) && !m.MonteCarloActif) {
    NotifieMaj(MajModele);
  }
}

namespace {

// The results shown are the shown page's: none when it is not computed.
void resultatsPageMontree(TgrapheVariab& g, const Tpage& pc) {
  const TsetEtatModele& e = g.modelisation.etatModele;
  if (pc.ModeleCalcule && !(e.test(ModeleConstruit) && e.test(ModeleDefini))) return;
  g.modelisation.MajResultat();
  if (g.rappels.majResultat) g.rappels.majResultat();
}

}  // namespace

void TgrapheVariab::MajPanelModele(bool visible) {
  panneauModele = visible;
  if (!visible) return;
  traceAuto = !G(1).OptionModele.test(OmManuel);
  modelisation.verifGraphe = false;
  modelisation.grapheRefuse = false;
  if (!modelisation.etatModele.test(ModeleDefini) && NbrePages > 0 && !modelisation.AjustementEnCours()) {
    VersModelisation();
    modelisation.CompileModele();
    DepuisModelisation();
  }
  // The graph the user chose is kept for the model the panel shows; with no
  // model there, the first one typed is compared with the graph.
  if (!modelisation.etatModele.test(ModeleDefini)) modelisation.verifGraphe = true;
  // A fitted page's results, not written while the panel was folded (fits
  // restored on opening); any other text shown (a message) stays.
  if (const Tpage* pc = PageCouranteOuRien(); pc && pc->ModeleCalcule && !modelisation.AjustementEnCours())
    resultatsPageMontree(*this, *pc);
}

void TgrapheVariab::TrigoBtnClick() {
  if (!Confirmation(AngleEnDegre ? "Angles en radian" : "Angles en degré")) return;
  const bool degre = !AngleEnDegre;
  if (rappels.changeAngle) {
    rappels.changeAngle(degre);
    return;
  }
  // Without a data window: its core switches the document's angle unit
  // (pages computed again, quantities' angle units, code 2 sent).
  TvaleursSansFenetre sansFenetre;
  TvaleursCoeur(sansFenetre).ChangeAngle(degre);
}

bool TgrapheVariab::ZoomArriere() {
  TgrapheKor& g = G(indexGrCourant);
  if (!g.grapheOK) return false;
  g.AffecteZoomArriere();
  g.modif.set(gmEchelle);
  if (rappels.redessine) rappels.redessine(indexGrCourant);
  return true;
}

// ---- Painting -----------------------------------------------------------------------------

bool TgrapheVariab::PreparePeinture(int i) {
  TgrapheKor& g = G(i);
  residuIndisponible = false;
  if (g.grapheOK && !fenetreActive && !g.courbes.empty()) return true;
  if (NbrePages < 1 || majFichierEnCours) return false;
  g.grapheOK = NbreVariab >= 2 && NbrePages >= 1;
  if (!g.grapheOK) {
    g.raz();
    g.ResetEquivalence();
    g.OptionGraphe = OptionGrapheDefaut;
    return false;
  }
  Tpage* pc = pages[static_cast<std::size_t>(pageCourante)];
  if (i == 3 && residusItem) {
    if (!(pc && pc->ModeleCalcule && modelisation.etatModele.test(ModeleConstruit) &&
          modelisation.etatModele.test(ModeleDefini))) {
      residuIndisponible = true;
      return false;
    }
    if (g.modif.any() || g.courbes.empty()) {
      if (!ConstruitGrapheResidu(*this)) {
        residuIndisponible = true;
        return false;
      }
    }
    g.CurseurActif = Curseur;
    return true;
  }
  g.CurseurActif = Curseur;
  const bool reconstruit = g.modif.test(gmXY) || g.modif.test(gmValeurs) ||
                           g.modif.test(gmModele) || g.modif.test(gmPage) || g.courbes.empty();
  if (reconstruit) {
    TsetModifGraphe valeurs;
    valeurs.set(gmValeurs);
    if (g.modif == valeurs || g.useDefaut || g.useZoom) {
      g.courbes.clear();
    } else {
      g.raz();
      g.grapheOK = true;
      if (!g.modif.test(gmPage) && !g.modif.test(gmValeurs) && !configCharge) g.ResetEquivalence();
    }
    SetCoordonnee(i);
    if (g.useDefaut || g.useZoom) {
      // A freed abscissa under imposed ordinates is searched again.
      bool& liberee = abscisseLiberee[static_cast<std::size_t>(i)];
      g.monde[0].defini = !liberee || g.useDefautX || g.useZoom;
      liberee = false;
      for (int s = 1; s <= g.NbreOrdonnee; ++s)
        g.monde[static_cast<std::size_t>(g.coordonnee[static_cast<std::size_t>(s)].iMondeC)].defini = true;
    }
  }
  if (!g.useDefaut && pc && pc->nmes() > 0 && NbreVariab > 0) {
    const TVecteur& t = pc->ValeurVar[static_cast<std::size_t>(indexVariab[0])];
    if (!t.empty()) {
      g.MiniTemps = t[0];
      g.MaxiTemps = t[static_cast<std::size_t>(std::min<int>(pc->nmes(), static_cast<int>(t.size())) - 1)];
    }
  }
  if (g.modif.test(gmEchelle) || g.modif.test(gmValeurModele) ||
      (g.modif.test(gmPage) && pc && pc->ModeleCalcule))
    MajCourbesModele(i);
  return g.grapheOK;
}

void TgrapheVariab::LibereEchelle(int i, const TListeY& avant) {
  TgrapheKor& g = G(i);
  // Under imposed ordinates the abscissa keeps its last limits unless it
  // is marked: another quantity along it is searched again, whatever set
  // the scale (the dialog, a typed range, a drag, a zoom).
  if (LibereEchelleAutresGrandeurs(g, avant) && g.useDefaut)
    abscisseLiberee[static_cast<std::size_t>(i < 1 || i > 3 ? 1 : i)] = true;
}

void TgrapheVariab::AvantDessin(int i) {
  TgrapheKor& g = G(i);
  if (!g.grapheOK) return;
  // The residual graph holds its residual curves only.
  if (i == 3 && residusItem) return;
  if (Curseur == curModeleGr && NbreModele > 2) Curseur = curSelect;
  Tpage* pc = pages[static_cast<std::size_t>(pageCourante)];
  if (g.OptionModele.test(OmExtrapole) && (g.modif.test(gmEchelle) || (pc && pc->nmes() < 128) ||
                                           g.modif.test(gmValeurModele))) {
    GenereCourbesModele(i);
    GenereCourbesSimulation(i);
  }
  GenereBandes(i);
  MarqueursIncertitude(i);
  EquivalencesIntersection(i);
  g.avecBorne = panneauModele;
}

std::vector<std::string> TgrapheVariab::ApresPeinture(int i) {
  TgrapheKor& g = G(i);
  g.modif.reset();
  std::vector<std::string> messages = g.MessagesEchelle();
  // The orthonormal frame is questioned only after the coordinates dialog.
  const auto ortho = std::find(messages.begin(), messages.end(), std::string(messageVerifierOrtho));
  if (ortho != messages.end()) {
    if (orthoAverifier)
      orthoAverifier = false;
    else
      messages.erase(ortho);
  }
  if (LogImpossible) {
    messages.emplace_back(messageLogImpossible);
    LogImpossible = false;
  }
  if (ConfigPage && i == 1 && pageCourante >= 1) {
    auto& bloc = transfertPages[static_cast<std::size_t>(BlocPage(pageCourante))];
    if (!bloc) bloc = std::make_unique<TtransfertGraphe>();
    bloc->AssignEntree(g);
  }
  if (Curseur != curMove) {
    indexPointCourant = -1;
    courbePointCourant = 0;
  }
  return messages;
}

bool TgrapheVariab::VersLatex(const std::string& nomFichier) {
  for (int i = 1; i <= 3; ++i) {
    if (!grapheVisible(i) || !G(i).grapheOK) continue;
    if (!::VersLatex(G(i), nomFichier, static_cast<char>('0' + i))) return false;
  }
  return true;
}

// ---- Update notifications -----------------------------------------------------------------

void TgrapheVariab::finLecture() {
  // The pages of the document read are not pages added.
  pagesNouvelles();
  oublieGarde();
  modelisation.etatModele.reset();
  Curseur = curSelect;
  prevenirTri = true;
  residusItem = false;
  majFichierEnCours = false;
  modelisation.MonteCarloActif = false;
  MajModelePermis = false;
  modelisation.lignesModele = TexteModele.items();
  bool texteNonVide = false;
  for (const std::string& l : TexteModele)
    if (!l.empty()) texteNonVide = true;
  MajModelePermis = true;
  modelisation.MemoModeleChange();
  if (rappels.majMemoModele) rappels.majMemoModele();
  bool calcule = false;
  if (configCharge) {
    // The pages computed in the document read are computed again with
    // their own parameters, as they were saved (RetablitAjustements).
    for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
      if (Tpage* pg = pages[static_cast<std::size_t>(p)]) {
        const auto k = static_cast<std::size_t>(p);
        pg->ModeleCalcule = false;
        pg->ModeleErrone = false;
        TajustementGarde& g = modelisation.aRetablir[k];
        g = TajustementGarde{};
        if (!modelisation.ModeleCalc[k]) continue;
        const TajustementPage e = modelisation.EtatCalc[k];
        g.etat = e == TajustementPage::aucun ? TajustementPage::refaire : e;
        // The fit is shown only when the page's data and model give again
        // the deviations it was saved with.
        g.verifie = modelisation.EcartLu[k];
        g.precision = modelisation.EcartCalc[k];
        calcule = true;
      }
  } else {
    CoordonneesParDefaut();
  }
  // A document written before the fit states were kept is shown fitted as
  // it was saved: every page fitted again from its stored values.
  if (texteNonVide && !modelisation.EtatCalcLu)
    for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
      if (pages[static_cast<std::size_t>(p)]) {
        TajustementGarde& g = modelisation.aRetablir[static_cast<std::size_t>(p)];
        g = TajustementGarde{};
        g.etat = TajustementPage::refaire;
        calcule = true;
      }
  modelisation.OublieEtatsLus();
  if (mondesImportes.modifie) {
    TgrapheKor& g = G(1);
    for (std::size_t m = 0; m < mondesImportes.monde.size(); ++m) {
      g.monde[m].Graduation = mondesImportes.monde[m].Graduation;
      g.monde[m].zeroInclus = mondesImportes.monde[m].zeroInclus;
    }
    mondesImportes.modifie = false;
  }
  const bool replie = panneauLuReplie;
  panneauLuReplie = false;
  if (texteNonVide || calcule) {
    if (!replie) {
      if (rappels.affichePanneau) rappels.affichePanneau(true);
      panneauModele = true;
    }
    if (calcule && rappels.posteCalcul) rappels.posteCalcul(TcodeCalcul::ajusteLu);
  }
}

void TgrapheVariab::nouveauDocument(bool garder) {
  // The open document's settings are kept aside until its replacement is
  // read: a refused file brings them back (the open document is written
  // aside, windows included, before it is emptied).
  const bool garde = garder && NbrePages > 0;
  const bool panneau = panneauModele;
  if (garde) {
    if (!gardeNouveau_) {
      gardeNouveau_ = std::make_unique<TreglagesDocument>();
      echangeReglages(*gardeNouveau_);
    }
  } else {
    oublieGarde();
    // What the document that went carried for its graphs (scales,
    // graduations, slots, options, animation, placement) is not the next
    // one's: the next starts from a fresh window's settings, and the end of
    // its reading applies what it holds.
    TreglagesDocument neuf;
    echangeReglages(neuf);
  }
  majFichierEnCours = true;
  configCharge = false;
  modelisation.OublieEtatsLus();
  Curseur = curSelect;
  // No readout or hint of the document that went stays in the status bar.
  outils.OublieTextes();
  for (int i = 1; i <= 3; ++i) {
    TgrapheKor& g = G(i);
    g.modif.set(gmXY);
    g.Dessins.clear();
    g.grapheOK = false;
    g.CurseurActif = curSelect;
    for (int m = 0; m <= 3; ++m) g.monde[static_cast<std::size_t>(m)].Axe = nullptr;
    // Kept with the pages while the document is kept aside.
    if (!garde) g.ResetEquivalence();
    g.OptionGraphe = OptionGrapheDefaut;
    g.raz();
    // Nothing of the document that went stays drawn over the graph (a
    // fit bound's marker, a crosshair...).
    g.marques.efface();
  }
  prevenirTri = true;
  modelisation.lignesModele.clear();
  modelisation.resultat.clear();
  modelisation.IntersectionVisible = false;
  modelisation.etatModele.reset();
  modelisation.aRetablir.fill(TajustementGarde{});
  modelisation.verifGraphe = true;
  modelisation.grapheRefuse = false;
  modelisation.MonteCarloActif = false;
  if (panneau && rappels.affichePanneau) rappels.affichePanneau(false);
  panneauModele = false;
  panneauLuReplie = false;
  nbreGraphe = UnGr;
  residusItem = false;
  modelePagesIndependantes = false;
  // The document's own flag, written with it while it is kept aside.
  if (!garde) modeleParPage = false;
  IsModeleMagnum = false;
  for (auto& b : transfertPages) b.reset();
  if (rappels.majMemoModele) rappels.majMemoModele();
}

void TgrapheVariab::changePage(int) {
  TgrapheKor& g1 = G(1);
  if (Curseur == curReticuleData || Curseur == curReticuleDataNew || !g1.superposePage)
    g1.modif.set(gmPage);
  else
    g1.modif.reset();
  if (ConfigPage && pageCourante >= 1) {
    if (auto& bloc = transfertPages[static_cast<std::size_t>(BlocPage(pageCourante))]) {
      bloc->AssignSortie(g1);
      g1.modif.set(gmXY);
      g1.modif.set(gmOptions);
    }
  }
  Tpage* pc = PageCouranteOuRien();
  if (!pc) return;
  const TsetEtatModele& e = modelisation.etatModele;
  if (panneauModele) {
    if (rappels.afficheParametres) rappels.afficheParametres();
    g1.modif.set(gmValeurModele);
    resultatsPageMontree(*this, *pc);
  }
  if (panneauModele && modelePagesIndependantes && !pc->TexteModeleP.empty()) {
    MajModelePermis = false;
    modeleParPage = true;
    modelisation.lignesModele.assign(pc->TexteModeleP.begin(), pc->TexteModeleP.end());
    if (rappels.majMemoModele) rappels.majMemoModele();
    MajModelePermis = true;
    modelisation.etatModele.reset();
    VersModelisation();
    modelisation.Modelise(true);
    DepuisModelisation();
    return;
  }
  // A page shown after the first page was fitted is fitted, whether the
  // model panel is shown or folded: the curves are drawn either way, and
  // what the page shows and saves must not depend on the panel.
  if (e.test(ModeleConstruit) && e.test(ModeleDefini) && !pc->ModeleCalcule && !pc->ModeleErrone &&
      !modeleParPage) {
    if (IsModeleMagnum) {
      if (rappels.posteInitModele) rappels.posteInitModele();
    } else if (pages[1] && pages[1]->ModeleCalcule && rappels.posteCalcul) {
      rappels.posteCalcul(TcodeCalcul::ajuste);
    }
  }
}

void TgrapheVariab::ajoutePage(const std::vector<int>& nouvelles) {
  TgrapheKor& g1 = G(1);
  if (Curseur == curReticuleData || Curseur == curReticuleDataNew || !g1.superposePage)
    g1.modif.set(gmPage);
  else
    g1.modif.reset();
  Tpage* pc = PageCouranteOuRien();
  if (!pc || !pages[1]) return;
  // A new page has no fit of its own yet: not another page's failure
  // either (a page brought back keeps its own fit).
  if (!pc->ModeleCalcule) pc->ModeleErrone = false;
  if (panneauModele) {
    if (rappels.afficheParametres) rappels.afficheParametres();
    g1.modif.set(gmValeurModele);
  }
  if (modeleParPage) modelisation.etatModele.reset();
  if (pc->ModeleCalcule) return;
  // A page added to a document whose model fits pages (copied, merged,
  // pasted, computed...) is fitted at once, as every way that fits a page:
  // from the templates' estimates, else noted to be fitted with the fits
  // kept (RetablitAjustements), once the model is built again. So is every
  // other page that came with it.
  std::vector<int> autres;
  for (int p : nouvelles)
    if (p != pageCourante) autres.push_back(p);
  if (!panneauModele || modeleParPage || modelisation.lignesModele.empty() || pageCourante > MaxPages) return;
  const TsetEtatModele& e = modelisation.etatModele;
  if (IsModeleMagnum && e.test(ModeleConstruit) && e.test(ModeleDefini)) {
    if (rappels.posteInitModele) rappels.posteInitModele();
    ajustePagesNouvelles(autres);
    return;
  }
  autres.push_back(pageCourante);
  ajustePagesNouvelles(autres);
}

std::vector<int> TgrapheVariab::pagesNouvelles() {
  std::vector<int> r;
  std::uint64_t plus = identifiantVu_;
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p) {
    const Tpage* pg = pages[static_cast<std::size_t>(p)];
    if (!pg) continue;
    if (pg->Identifiant > identifiantVu_) r.push_back(p);
    plus = std::max(plus, pg->Identifiant);
  }
  identifiantVu_ = plus;
  return r;
}

void TgrapheVariab::ajustePagesNouvelles(const std::vector<int>& nouvelles) {
  if (nouvelles.empty() || !panneauModele || modeleParPage || modelisation.lignesModele.empty()) return;
  bool ajustee = false;
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    if (pages[static_cast<std::size_t>(p)])
      ajustee = ajustee || pages[static_cast<std::size_t>(p)]->ModeleCalcule ||
                modelisation.aRetablir[static_cast<std::size_t>(p)].etat != TajustementPage::aucun;
  if (!ajustee) return;
  bool notee = false;
  for (int p : nouvelles) {
    if (p < 1 || p > NbrePages || p > MaxPages) continue;
    Tpage* pg = pages[static_cast<std::size_t>(p)];
    TajustementGarde& g = modelisation.aRetablir[static_cast<std::size_t>(p)];
    if (!pg || pg->ModeleCalcule || g.etat != TajustementPage::aucun) continue;
    pg->ModeleErrone = false;
    g = TajustementGarde{};
    g.etat = TajustementPage::refaire;
    notee = true;
  }
  if (notee) posteRetablissement();
}

void TgrapheVariab::WMKorMaj(int code, std::intptr_t argument) {
  // The pages come since the last page added or document read (other
  // updates, a merge's compiled quantities among them, may come between).
  std::vector<int> nouvelles;
  if (code == MajAjoutPage || code == MajFichier || code == MajNouveau) nouvelles = pagesNouvelles();
  TgrapheKor& g1 = G(1);
  g1.modif.set(gmXY);
  bool communes = true;
  // The quantities compiled again (a quantity added, a typo mended): the
  // compiled models go with the old quantities; the model state is dropped
  // (RazEtatModele) and every page's fit computed again from the text once
  // the window handles its events (a model whose quantities have gone says
  // so then).
  switch (code) {
    case MajModele:
      if (panneauModele && residusItem && nbreGraphe == UnGr)
        G(3).modif.set(gmValeurModele);
      break;
    case MajGrandeur:
      if (majFichierEnCours) {
        finLecture();
      } else if (modelisation.etatModele.any() && !ajoutGrandeurGraphe) {
        RazEtatModele();
      }
      if (rappels.majBoutonsOrdonnees) rappels.majBoutonsOrdonnees();
      break;
    case MajValeur:
    case MajIncertitude:
    case 16:
      g1.modif.set(gmValeurs);
      ValeursPageChangees();
      break;
    case MajFichier:
      g1.grapheOK = false;
      if (majFichierEnCours)
        finLecture();
      else
        communes = false;
      break;
    case MajPage:
    case MajSupprPage: changePage(code); break;
    case MajAjoutPage: ajoutePage(nouvelles); break;
    case MajNouveau:
      nouveauDocument();
      communes = false;
      break;
    case MajTri:
      if (rappels.majBoutonsOrdonnees) rappels.majBoutonsOrdonnees();
      // The rows in a new order: the curves are built again over them (the
      // fits stay, over the same points).
      for (int i = 1; i <= 3; ++i) {
        G(i).modif.set(gmValeurs);
        G(i).modif.set(gmValeurModele);
      }
      redessineTout();
      if (fenetreActive) communes = false;
      break;
    case MajPolice:
      if (rappels.majPolices) rappels.majPolices();
      g1.modif.reset();
      communes = false;
      break;
    case MajPointCourant: return;
    case MajUnite: modelisation.etatModele.reset(UniteParamDefinie); break;
    case MajUniteParam:
      modelisation.MajResultat();
      if (rappels.majResultat) rappels.majResultat();
      break;
    case MajSupprPoint: g1.modif = TsetModifGraphe().set(gmValeurs); break;
    case MajNom:
      for (int i = 1; i <= 3; ++i) G(i).MajNomGr(static_cast<int>(argument));
      break;
    case MajEfface: {
      g1.modif = TsetModifGraphe().set(gmValeurs);
      ValeursPageChangees();
      if (Tpage* pc = PageCouranteOuRien()) {
        const int n = pc->nmes();
        for (int k = 1; k <= NbreModele; ++k) {
          const auto kk = static_cast<std::size_t>(k);
          if (pc->Debut[kk] == 0 && (pc->Fin[kk] == -1 || pc->Fin[kk] == n - 2)) pc->Fin[kk] = n - 1;
        }
      }
      break;
    }
    case MajSelectPage:
      g1.modif.set(gmXY);
      g1.modif.set(gmOptions);
      if (argument != 0) g1.superposePage = argument > 1;
      break;
    case MajMenus: g1.modif.reset(); break;
    case MajCalculPage: g1.modif.set(gmOptions); break;
    case MajOptionsGraphe:
      for (int i = 1; i <= 3; ++i) {
        TgrapheKor& g = G(i);
        g.OptionGraphe.set(OgQuadrillage, OptionGrapheDefaut.test(OgQuadrillage));
        g.OptionGraphe.set(OgZeroGradue, OptionGrapheDefaut.test(OgZeroGradue));
      }
      break;
    case MajOrigine:
      g1.modif.set(gmValeurs);
      ValeursPageChangees();
      break;
    case MajChangePage:
      if (panneauModele && modelePagesIndependantes && NumeroPageValide(pageCourante)) {
        modeleParPage = true;
        auto& t = pages[static_cast<std::size_t>(pageCourante)]->TexteModeleP;
        t.assign(TexteModele.begin(), TexteModele.end());
      }
      g1.modif.reset();
      break;
    case MajValeurConst: g1.modif.set(gmValeurs); break;
    case MajLissage: g1.modif = TsetModifGraphe().set(gmEquivalence); break;
    default: break;
  }
  if (!communes) return;
  Tpage* pc = PageCouranteOuRien();
  // 1.
  if ((code == MajValeur || code == MajIncertitude || code == 16) && pc) {
    pc->ModeleCalcule = false;
    pc->ModeleErrone = false;
  }
  // 2.
  if ((code == MajModele || code == MajSupprPage || code == MajCalculPage) && panneauModele) {
    if (rappels.afficheParametres) rappels.afficheParametres();
    modelisation.MajResultat();
    if (rappels.majResultat) rappels.majResultat();
    g1.modif.set(gmValeurModele);
  }
  // 3.
  if (modelisation.MonteCarloActif) g1.modif.reset();
  // 4.
  if (g1.modif.any() && !majFichierEnCours) {
    G(2).modif = g1.modif;
    G(3).modif = g1.modif;
    redessineTout();
  }
  // 6.
  // The Options' drawing choices leave the fit as it is.
  if (code == MajModele || code == MajPage || code == MajAjoutPage || code == MajChangePage ||
      code == MajOptionsGraphe)
    return;
  if (code == MajSupprPoint) {
    const TsetEtatModele& e = modelisation.etatModele;
    if (e.test(ModeleConstruit) && e.test(ModeleLineaire)) {
      VersModelisation();
      modelisation.Modelise(true);
      DepuisModelisation();
    }
    return;
  }
  if (!ajoutGrandeurGraphe) {
    // The shown page's fit too is computed again, and kept when its data
    // and models did not change.
    if (modelisation.etatModele.any()) modelisation.GardeAjustements();
    if (pc) pc->ModeleCalcule = false;
    RazEtatModele();
  }
}

// ---- Modelling panel ---------------------------------------------------------------------

void TgrapheVariab::ModifParam(int p, double coeff) {
  if (!NumeroPageValide(pageCourante) || p < 1 || p > MaxParametres) return;
  // The values shown become the page's: the user changes one of them.
  modelisation.CompleteParametres();
  auto& v = pages[static_cast<std::size_t>(pageCourante)]->ValeurParam[ParamNormal][static_cast<std::size_t>(p)];
  v *= coeff;
  if (traceAuto) {
    if (rappels.posteCalcul) rappels.posteCalcul(TcodeCalcul::evalue);
  } else if (rappels.afficheParametres) {
    rappels.afficheParametres();
  }
}

bool TgrapheVariab::ValideParam(int p, const std::string& texte, bool maj) {
  if (!NumeroPageValide(pageCourante) || p < 1 || p > MaxParametres) return false;
  double v = 0;
  try {
    v = GetFloat(texte);
  } catch (const EGetFloatError&) {
    return false;
  }
  if (std::isnan(v)) return false;
  pages[static_cast<std::size_t>(pageCourante)]->ValeurParam[ParamNormal][static_cast<std::size_t>(p)] = v;
  if (maj && rappels.posteCalcul) rappels.posteCalcul(TcodeCalcul::evalue);
  return true;
}

void TgrapheVariab::InitEquaDiff() {
  if (NbreModele < 1 || !modeles[1] || !NumeroPageValide(pageCourante)) return;
  if (modeles[1]->genreC != g_diff1 && modeles[1]->genreC != g_diff2) return;
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  const int n = p.nmes();
  if (n < 1) return;
  // Parameter row holding model m's initial value (the quantity the root of
  // its tree starts from) or its initial slope, 0 when none.
  auto ligne = [](const Tmodele& m, bool pente) {
    const Telement* c = m.calcul;
    if (!c || c->TypeElement != TCodeElement::FonctionGlb) return 0;
    const Tgrandeur* q = pente ? c->vary : c->varx;
    for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k)
      if (q && parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)] == q) return k;
    return 0;
  };
  for (int i = 1; i <= NbreModele; ++i) {
    Tmodele* m = modeles[static_cast<std::size_t>(i)];
    if (!m) continue;
    const int debut = std::clamp(p.Debut[static_cast<std::size_t>(i)], 0, n - 1);
    const int k = ligne(*m, false);
    if (k > 0 && m->indexY < NbreSlots) {
      const TVecteur& y = p.ValeurVar[static_cast<std::size_t>(m->indexY)];
      if (static_cast<std::size_t>(debut) < y.size())
        p.ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = y[static_cast<std::size_t>(debut)];
    }
    if (modeles[1]->genreC != g_diff2) continue;
    const int kp = ligne(*m, true);
    if (kp > 0 && m->indexYp < NbreSlots) {
      const TVecteur& yp = p.ValeurVar[static_cast<std::size_t>(m->indexYp)];
      // The mean stops at the page's last point.
      const int d = std::max(debut - 2, 0);
      const int f = std::min({debut + 2, n - 1, static_cast<int>(yp.size()) - 1});
      double somme = 0;
      int compte = 0;
      for (int j = d; j <= f; ++j) {
        somme += yp[static_cast<std::size_t>(j)];
        ++compte;
      }
      if (compte > 0) p.ValeurParam[ParamNormal][static_cast<std::size_t>(kp)] = somme / compte;
    }
  }
  if (rappels.afficheParametres) rappels.afficheParametres();
}

// ---- Mouse tools ------------------------------------------------------------------------

bool TgrapheVariab::DeplaceMondes(int i, int& x0, int& y0, int x, int y) {
  const int dx = x - x0, dy = y - y0;
  if (std::abs(dx) + std::abs(dy) < 9) return false;
  TgrapheKor& g = G(i);
  auto decale = [](Tmonde& w, int d) {
    if (!(w.a != 0) || !std::isfinite(w.a)) return;
    const double dv = d / w.a;
    w.mini += dv;
    w.maxi += dv;
    w.defini = true;
  };
  decale(g.monde[0], dx);
  decale(g.monde[1], dy);
  decale(g.monde[2], dy);
  x0 = x;
  y0 = y;
  return true;
}

bool TgrapheVariab::PointProche(int i, int x, int y, int distance, int& courbe, int& point) const {
  const TgrapheKor& g = *Graphes[static_cast<std::size_t>(i)];
  long meilleure = static_cast<long>(distance) * distance + 1;
  bool trouve = false;
  for (std::size_t ic = 0; ic < g.courbes.size(); ++ic) {
    const TCourbe& c = *g.courbes[ic];
    if (c.IndexModele != 0 && !c.CourbeExp) continue;
    const int fin = std::min<int>(c.finC, static_cast<int>(std::min(c.valX.size(), c.valY.size())) - 1);
    for (int k = std::max(c.DebutC, 0); k <= fin; ++k) {
      int xi = 0, yi = 0;
      g.WindowXY(c.valX[static_cast<std::size_t>(k)], c.valY[static_cast<std::size_t>(k)], c.iMondeC, xi,
                 yi);
      if (xi == pixelInvalide || yi == pixelInvalide) continue;
      const long d = static_cast<long>(xi - x) * (xi - x) + static_cast<long>(yi - y) * (yi - y);
      if (d < meilleure) {
        meilleure = d;
        courbe = static_cast<int>(ic);
        point = k;
        trouve = true;
      }
    }
  }
  return trouve;
}

void TgrapheVariab::SelectPointCourant(int point, int courbe) {
  const bool outilPoint = Curseur == curSelect || Curseur == curReticule ||
                          Curseur == curReticuleData || Curseur == curEquivalence || Curseur == curMove;
  indexPointCourant = outilPoint ? point : -1;
  courbePointCourant = courbe;
  if (indexPointCourant >= 0) NotifieMaj(MajPointCourant, indexPointCourant);
}

bool TgrapheVariab::SupprimePointCourant() {
  const bool outil = Curseur == curSelect || Curseur == curReticule || Curseur == curReticuleData ||
                     Curseur == curEquivalence;
  if (!outil || indexPointCourant < 0 || !NumeroPageValide(pageCourante)) return false;
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  if (indexPointCourant >= p.nmes() || DocumentOccupe()) return false;
  p.SupprimeLignes(indexPointCourant, indexPointCourant);
  indexPointCourant = -1;
  NotifieMaj(MajSupprPoint);
  return true;
}

bool TgrapheVariab::BasculePointCourant() {
  if (Curseur != curSelect || indexPointCourant < 0 || !NumeroPageValide(pageCourante)) return false;
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  if (indexPointCourant >= p.nmes()) return false;
  p.setPointActif(indexPointCourant, !p.getPointActif(indexPointCourant));
  NotifieMaj(MajSupprPoint);
  return true;
}

// ---- Stepper and panel layout -------------------------------------------------------------

void TrepetitionParam::appui(int param, double coeff) {
  param_ = param;
  coeff_ = coeff;
  actif_ = true;
  minuterie_.demarre(400);
}

void TrepetitionParam::tick(bool boutonTenu) {
  if (!actif_) return;
  if (!boutonTenu) {
    relache();
    return;
  }
  minuterie_.demarre(100);
  if (applique) applique(param_, coeff_);
}

void TrepetitionParam::relache() {
  actif_ = false;
  minuterie_.arrete();
}

THauteursPanneau DimensionnePanelModele(int disponible, int lignesMemo, int hauteurFonte,
                                        int nbreParametres, int hauteurLigne, int hauteurPanel1) {
  THauteursPanneau h;
  h.memo = (std::max(lignesMemo + 4, 6) * std::abs(hauteurFonte) * 5) / 4;
  h.parametres = std::max(nbreParametres + 1, 6) * hauteurLigne + hauteurPanel1;
  if (disponible - h.memo - h.parametres < 76) {
    h.parametres = disponible - h.memo - 76;
    if (h.parametres <= 76) h.memo = h.parametres = disponible / 3;
  }
  return h;
}
