// The one reset: every module that registers a reset is set away from its
// start, RazCoeur() is called once, and each is found at its start again.
// One row a registered routine: a module that registers a reset without a
// row here fails the count below, so its state gets a row of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/choixmodele.h"
#include "analysis/grapheFFT.h"
#include "analysis/modeleglb.h"
#include "computation/feuille.h"
#include "computation/systdiff.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/clientacquisition.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/exporttableau.h"
#include "docfiles/fusion.h"
#include "docfiles/macros.h"
#include "docfiles/ouverture.h"
#include "docfiles/rtf.h"
#include "document/compilateur.h"
#include "document/evaluationblocs.h"
#include "document/evaluateur.h"
#include "document/indicateur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/tables.h"
#include "document/texteparam.h"
#include "editing/lignes.h"
#include "exports/constantes.h"
#include "exports/mathml.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "graph/annotations.h"
#include "graph/couleursdefaut.h"
#include "graph/curseurs.h"
#include "graph/dialoguesannotation.h"
#include "graph/equivalences.h"
#include "graph/latexgraphe.h"
#include "graph/selectionpages.h"
#include "graph/reglagestrace.h"
#include "graph/sonwav.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "modelling/evaluationajustement.h"
#include "modelling/integrediff.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/fft.h"
#include "numeric/fichiertexte.h"
#include "numeric/filtres.h"
#include "numeric/fmath.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/instanceunique.h"
#include "numeric/lois.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/strliste.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"
#include "video/correctionrs.h"
#include "video/reperes.h"

namespace {

struct Tmodule {
  const char* nom;                  // the registered routine
  std::function<void()> derange;    // away from the start
  std::function<bool()> auDepart;   // back at the start
};

const std::vector<Tmodule>& modulesEnregistres() {
  static const std::vector<Tmodule> t = {
      // numeric
      {"RazOptions", [] { separateurDecimal = '.'; DataTrie = true; },
       [] { return separateurDecimal == ',' && !DataTrie; }},
      {"RazHooks", [] { AfficheErreur("essai"); NomFichierAide = "aide.chm"; },
       [] { return journalHooks().entrees.empty() && NomFichierAide.empty(); }},
      {"RazDossiers", [] { RepertoireTemp = "/ailleurs"; GraduationPi = true; },
       [] { return RepertoireTemp.empty() && !GraduationPi; }},
      {"RazDerivee", [] { NbreDerivee = 9; DegreDerivee = 3; },
       [] { return NbreDerivee == 5 && DegreDerivee == 2; }},
      {"RazFFT", [] { facteurFenetre = 3; tailleTablesFFT = 64; },
       [] { return facteurFenetre == 1.0 && tailleTablesFFT == 0; }},
      {"RazPics", [] { PrecisionFFT = 0.5; matriceSonagramme.assign(8, 1.0f); },
       [] { return PrecisionFFT == 0.05 && matriceSonagramme.empty(); }},
      {"RazUnites", [] { UniteSI = true; modeLatex = true; },
       [] { return !UniteSI && !modeLatex; }},
      {"RazFiltres", [] { OrdreFiltrage = 7; }, [] { return OrdreFiltrage == 2; }},
      {"RazLois", [] { tolerancePeigne = 4; }, [] { return tolerancePeigne == 1.0; }},
      {"RazFormatSettings", [] { FormatSettings.DateSeparator = '-'; },
       [] { return FormatSettings.DateSeparator == '/'; }},
      {"RazFichierTexte", [] { erreurLecture = "Erreur"; ligneLue = "x"; },
       [] { return erreurLecture.empty() && ligneLue.empty(); }},
      {"RazFonctionsReelles", [] { AngleEnDegre = true; }, [] { return !AngleEnDegre; }},
      {"RazFonctionsGamma", [] { erreurMath = ErrFmathAucune + 1; signeZero = -1; },
       [] { return erreurMath == ErrFmathAucune && signeZero == 1; }},
      {"RazParamAnimes", [] { paramAnimes[0] = new TparamAnimation; },
       [] { return paramAnimes[0] == nullptr; }},
      {"RazInstanceUnique", [] { PremiereInstance = false; }, [] { return PremiereInstance; }},
      // document
      {"RazEvaluateur", [] { indiceHorsBorneNul = true; }, [] { return !indiceHorsBorneNul; }},
      {"RazEvaluationBlocs", [] { BouclesDeBase(true); }, [] { return true; }},
      {"RazIndicateurs", [] { listeIndicateurs.Ajoute(); }, [] { return listeIndicateurs.Count() == 0; }},
      {"RazTexteParam", [] { choixChiffresSignif = 3; }, [] { return choixChiffresSignif == 0; }},
      {"RazModeles", [] { inversionModifiee = true; parametreInverse[1] = true; },
       [] { return !inversionModifiee && !parametreInverse[1]; }},
      {"RazCompilateur", [] { fonctionPagePermise = true; messageErreurCompile = "faux"; },
       [] { return !fonctionPagePermise && messageErreurCompile.empty(); }},
      // computation
      {"RazValeursGlobales", [] { InstalleEvalueFonctionGlb(nullptr); },
       [] { return evalueFonctionGlb != nullptr; }},
      {"RazSystemes", [] { delaiTraiteEvenements = 9; }, [] { return delaiTraiteEvenements == 2.0; }},
      {"RazFeuille", [] { bruitUtilise = true; }, [] { return !bruitUtilise; }},
      {"RazRecalcul", [] {}, [] { return calculsEnCours == 0; }},
      // editing
      {"ArreteMoteur",
       [] {
         nomFichierDocument = "dosage.kw3";
         StoechBecherGlb = 2;
         StoechBuretteGlb = 5;
         remplissageExponentiel = true;
       },
       [] {
         return nomFichierDocument.empty() && NbreGrandeurs == 0 && NbrePages == 0 &&
                StoechBecherGlb == 1 && StoechBuretteGlb == 1 && !remplissageExponentiel;
       }},
      {"RazLignes", [] { DataTrieDoc = true; }, [] { return !DataTrieDoc; }},
      {"RazOperationsPages", [] { relitDocumentAvantGroupement = nullptr; },
       [] { return static_cast<bool>(relitDocumentAvantGroupement); }},
      // docfiles
      {"InstalleRelectureDocument", [] {}, [] { return static_cast<bool>(relitDocumentAvantGroupement); }},
      {"RazOptionsDocument", [] { TraceIncertitude = true; ModifFichier = true; },
       [] { return !TraceIncertitude && !ModifFichier; }},
      {"RazEchange", [] { colonneDate = 3; mondesImportes.modifie = true; },
       [] { return colonneDate == GrandeurInconnue && !mondesImportes.modifie; }},
      {"RazFenetresDocument", [] { fenetresDocument.valeurs = nullptr; },
       [] { return fenetresDocument.valeurs == nullptr; }},
      {"RazConfigFenetres", [] { LargeurColText = 7; TaillePoint = 9; },
       [] { return LargeurColText == LargeurColDefaut && TaillePoint == 3; }},
      {"RazEtatRTF", [] { dernierRTF = "{\\rtf1}"; ecritPressePapierRiche = nullptr; },
       [] { return dernierRTF.empty() && static_cast<bool>(ecritPressePapierRiche); }},
      {"RazFusion", [] { dialogueFusion = nullptr; }, [] { return static_cast<bool>(dialogueFusion); }},
      {"RazClientAcquisition", [] { ClientAcquisition.transport.repond = [](const std::string&) { return true; }; },
       [] { return !ClientAcquisition.transport.repond && ClientAcquisition.PremierAppel() == false; }},
      {"RazServicesOuverture", [] { servicesOuverture().ouvreFenetres = nullptr; },
       [] { return static_cast<bool>(servicesOuverture().ouvreFenetres); }},
      {"RazExport", [] { dialogueSelectionColonnes = nullptr; },
       [] { return static_cast<bool>(dialogueSelectionColonnes); }},
      {"RazMacros", [] { copieGrilleValeurs = [] { return true; }; },
       [] { return !copieGrilleValeurs; }},
      // graph
      {"RazListeLatex", [] { ListeLatex.push_back("\\begin{tikzpicture}"); }, [] { return ListeLatex.empty(); }},
      {"RazReglagesTrace", [] { Italique = true; MenuPermisGraphe = 1; },
       [] { return !Italique && MenuPermisGraphe == 0x7FFFFFFF; }},
      {"razAnnotations", [] { dialogueTexte = [](Tdessin&, TgrapheKor&) { return true; }; },
       [] { return !dialogueTexte; }},
      {"razDialoguesAnnotation", [] { couleurLigne = clRed; }, [] { return couleurLigne == clBlue; }},
      {"razSelectionPages", [] { arretSuperpositionPages = [] {}; }, [] { return !arretSuperpositionPages; }},
      {"razCouleursDefaut", [] { WidthGrid = 3; }, [] { return WidthGrid == 1; }},
      {"razCurseurs", [] { bornesPermises = false; }, [] { return bornesPermises; }},
      {"RazSon", [] { NomFichierSon = "son.wav"; }, [] { return NomFichierSon.empty(); }},
      {"razEquivalences", [] { coeffPente = 4; largeurTangente = 1; },
       [] { return coeffPente == 1.0 && largeurTangente == 0.33; }},
      {"RazReglagesGraphe", [] { EchelleVecteur = 1; OrdreLissage = 5; },
       [] { return EchelleVecteur == 0.06 && OrdreLissage == 3; }},
      {"RazIdentPages", [] { IdentCommentaire = false; IdentValeurs.push_back("a"); },
       [] { return IdentCommentaire && IdentValeurs.empty(); }},
      // modelling
      {"RazModelesPredefinis", [] { Decibel = true; AjustageAutoGr = true; },
       [] { return !Decibel && !AjustageAutoGr; }},
      {"razOptionsModeleDefaut", [] { AjustementLevenberg = true; AjustageAutoLin = false; },
       [] { return !AjustementLevenberg && AjustageAutoLin; }},
      {"razEvaluationAjustement", [] { TevaluationAjustement::ParBlocs(false); },
       [] { return TevaluationAjustement::ParBlocs(); }},
      {"razRecurrences", [] { RecurrencesCompilees(false); }, [] { return RecurrencesCompilees(); }},
      // windows' logic and the shell
      {"RazTableauValeurs", [] { DataModif = true; IncrementAuto = true; },
       [] { return !DataModif && !IncrementAuto; }},
      {"razChoixModele", [] { AfficheCoeffElarg = true; }, [] { return !AfficheCoeffElarg; }},
      {"RazGrapheFFT", [] { periodeAjustee = true; decalageSpectres = 5; },
       [] { return !periodeAjustee && decalageSpectres == 2; }},
      {"razModeleGlb", [] { ParamAjustesGlb = true; }, [] { return !ParamAjustesGlb; }},
      {"RazFichiersShell", [] { NbreGrandeursSauvees = 4; }, [] { return NbreGrandeursSauvees == 0; }},
      {"RazReglages", [] { reglages.modifConfig = true; }, [] { return !reglages.modifConfig; }},
      {"razPageMathML", [] { pageMathML.push_back("<br/>"); }, [] { return pageMathML.empty(); }},
      {"razConstantes", [] { constantesUniv.clear(); }, [] { return constantesUniv == ConstantesParDefaut(); }},
      {"RazReperes", [] { tailleRepere = 40; }, [] { return tailleRepere == 5; }},
      {"RazCorrectionRS", [] { CorrectionRS().setRSvalue(20); }, [] { return CorrectionRS().RSvalue() == 0.0; }},
  };
  return t;
}

TEST(RazCoeur, ChaqueModuleEnregistreRevientASonDepart) {
  DemarreCoeur();
  const auto& t = modulesEnregistres();
  // One row a registered routine: a new module needs its row.
  EXPECT_EQ(NbreRazEnregistres(), static_cast<int>(t.size()));
  for (const Tmodule& m : t) m.derange();
  RazCoeur();
  for (const Tmodule& m : t) EXPECT_TRUE(m.auDepart()) << m.nom;
  // And once more after a start: the document's own globals too.
  DemarreCoeur();
  for (const Tmodule& m : t) m.derange();
  DemarreCoeur();
  EXPECT_EQ(StoechBecherGlb, 1);
  EXPECT_FALSE(remplissageExponentiel);
  EXPECT_FALSE(DataTrieDoc);
  EXPECT_EQ(NbrePages, 0);
  RazCoeur();
}

}  // namespace
