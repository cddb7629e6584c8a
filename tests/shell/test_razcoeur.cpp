// The one reset: every module that registers a reset is set away from its
// start, RazCoeur() is called once, and each is found at its start again.
// One row a registered routine: a module that registers a reset without a
// row here fails the count below, so its state gets a row of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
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
#include "docfiles/sauvegardedoc.h"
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
#include "numeric/etatdocument.h"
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
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"
#include "video/correctionrs.h"

namespace {

// One value a reset sets: what it holds at the start is noted, derange puts
// another value (which must differ, else the row could not fail), and
// revenue says whether the start value is back.
struct Tvaleur {
  // Has to run before derange and revenue, which compare with what it stored. The test calls it on
  // every row before it changes a single value.
  std::function<void()> note;
  // Called once a row, and change is asked right after it, so a value that did not move is
  // reported by its own row and index.
  std::function<void()> derange;
  std::function<bool()> change;   // away from the noted start
  std::function<bool()> revenue;  // back at the noted start
};

// Builds the usual row: v is held by reference, so it has to outlive the table, as the globals
// given here do, while the other value is kept as a copy. The two template types let a row write a
// plain literal: valeur(separateurDecimal, '.') or valeur(CoeffEllipseTrace, 3) is converted to
// the type of the global. T needs a default constructor, a copy and operator==.
template <class T, class U>
Tvaleur valeur(T& v, U autreDonne) {
  // Converted once here, so the lambda assigns a value of v's own type. An enum or a narrow
  // integer can then be given as an int expression, as in acqFichier + 1.
  const T autre = static_cast<T>(autreDonne);
  // The lambdas below share this one cell. Each holds a copy of the pointer and not of the value,
  // so what note writes is what change and revenue read, even after the Tvaleur has been copied
  // into the table.
  auto depart = std::make_shared<T>();
  // The order is that of the fields: note, derange, change, revenue. Change is written as !(v ==
  // *depart) so that the type needs operator== alone. A NaN start would never equal itself here,
  // which is why PrecisionModeleGlb has a row checked by hand with std::isnan.
  return {[&v, depart] { *depart = v; }, [&v, autre] { v = autre; },
          [&v, depart] { return !(v == *depart); }, [&v, depart] { return v == *depart; }};
}

// A value changed in place by f (a table with one entry changed).
template <class T, class F>
Tvaleur modifiee(T& v, F f) {
  // Keeps a copy of the whole table and not just of the entry f touches, so revenue also fails if
  // the reset brings that entry back but leaves another one different.
  auto depart = std::make_shared<T>();
  // f works on the value as it stands, so the row needs no knowledge of the start. With c[1] ^=
  // 0x10101 the colour differs from its start whatever that was, since an exclusive or with a
  // non-zero number always changes it.
  return {[&v, depart] { *depart = v; }, [&v, f] { f(v); }, [&v, depart] { return !(v == *depart); },
          [&v, depart] { return v == *depart; }};
}

// A std::function entry: set when it was empty, emptied when it was set.
template <class R, class... A>
Tvaleur entree(std::function<R(A...)>& f) {
  // Only whether the entry was set is kept, because two std::function objects cannot be compared
  // with each other. What the row proves is therefore set or empty, not which function is
  // installed.
  auto depart = std::make_shared<bool>();
  return {[&f, depart] { *depart = static_cast<bool>(f); },
          [&f, depart] {
            // Read when derange runs, not when the row is built, so the direction follows the
            // noted state: an entry filled at the start is emptied, an empty one gets a stub.
            // Either way the state flips and change can see it.
            if (*depart)
              f = nullptr;
            else
              f = [](A...) -> R {
                // The stub must compile for every signature in the table. For a void entry this
                // return is discarded and the body is empty; for the others it gives back a
                // value-initialised R, such as false for a bool.
                if constexpr (!std::is_void_v<R>) return R{};
              };
          },
          [&f, depart] { return static_cast<bool>(f) != *depart; },
          [&f, depart] { return static_cast<bool>(f) == *depart; }};
}

// A value checked by hand: derange and the start test.
Tvaleur aLaMain(std::function<void()> derange, std::function<bool()> auDepart) {
  // Nothing is noted, since auDepart knows the start value by itself. It is called twice, negated
  // after derange and plain after the reset, so a test with side effects must give the right
  // answer both times.
  return {[] {}, derange, [auDepart] { return !auDepart(); }, auDepart};
}

// One row of the table, tying a reset routine to the values it must bring back. A routine that
// sets nothing a simple comparison can see still needs a row, because the rows are counted.
struct Tmodule {
  // Used in the failure messages alone. Nothing matches it against the registrations, of which
  // only the number is compared, so it has to be kept in step by hand when a routine is renamed.
  const char* nom;                 // the registered routine
  // Changed and checked in this order. The messages give the index from 0, so "RazDerivee valeur
  // 1" means DegreDerivee.
  std::vector<Tvaleur> valeurs;    // everything it sets that a header shows
};

// Gives the table, one row a routine, grouped by folder. The order matters for rows that share
// state, such as RazOperationsPages and InstalleRelectureDocument, which both concern
// relitDocumentAvantGroupement.
const std::vector<Tmodule>& modulesEnregistres() {
  // Built at the first call and kept, so the noted starts are still there for the later passes.
  // Being local, it is not built during static initialisation, when globals of other sources that
  // the rows use might not exist yet. The rows on hooks() and servicesOuverture() keep references
  // into what those calls return, which must be the same object each time.
  static const std::vector<Tmodule> t = {
      // numeric
      {"RazOptions",
       {valeur(separateurDecimal, '.'), valeur(precision, 9), valeur(NomFonte, std::string("Arial")),
        valeur(TailleFonteImpr, 3), valeur(TailleFonteMemo, 3), valeur(Permute, true),
        valeur(GrilleImpression, false), valeur(DataTrie, true), valeur(SaveCfgAcq, false),
        valeur(ProgrammeAcquisition, std::string("/opt/acq")),
        valeur(ListeAcquisition, std::vector<std::string>{"/opt/acq"}), valeur(largeurCar, 3),
        valeur(ModeAcquisition, std::uint8_t(acqFichier + 1))}},
      {"RazHooks",
       {aLaMain([] { AfficheErreur("essai"); }, [] { return journalHooks().entrees.empty(); }),
        aLaMain([] { journalHooks().reponseConfirmation = false; },
                [] { return journalHooks().reponseConfirmation; }),
        entree(hooks().afficheErreur), entree(hooks().confirmation), entree(hooks().notifieMaj),
        entree(hooks().ecritPressePapier), entree(hooks().appuieTouche),
        valeur(NomFichierAide, std::string("aide.chm"))}},
      {"RazDossiers",
       {valeur(RepertoireProgramme, std::string("/a")), valeur(RepertoireExemples, std::string("/a")),
        valeur(FichierDocPdf, std::string("/a")), valeur(FichierModelisationPdf, std::string("/a")),
        valeur(RepertoireUtilisateur, std::string("/a")), valeur(RepertoireData, std::string("/a")),
        valeur(RepertoirePython, std::string("/a")), valeur(PythonDll, std::string("/a")),
        valeur(FichierIniUtilisateur, std::string("/a")), valeur(FichierIniGeneral, std::string("/a")),
        valeur(FichierIniSysteme, std::string("/a")), valeur(RepertoireVideo, std::string("/a")),
        valeur(RepertoireImages, std::string("/a")), valeur(RepertoireSon, std::string("/a")),
        valeur(RepertoireProgrammes, std::string("/a")), valeur(ProgrammeArduino, std::string("/a")),
        valeur(RepertoireTemp, std::string("/a")), valeur(RepertoireTempSysteme, std::string("/a")),
        valeur(RepertoireGroupe, std::string("/a")), valeur(NomUtilisateur, std::string("a")),
        aLaMain([] { TexteModele.Add("y=a*x"); }, [] { return TexteModele.Count() == 0; }),
        valeur(AvecReticule, false), valeur(OptionsXY, false), valeur(GraduationPi, true),
        valeur(LigneRappelCourante, TligneRappel(lrEquivalence + 1)),
        valeur(LigneRappelDefaut, TligneRappel(lrEquivalence + 1)), valeur(Periodique, true),
        valeur(ParametresLigneCommande, std::vector<std::string>{"-x"})}},
      {"RazDerivee", {valeur(NbreDerivee, 9), valeur(DegreDerivee, 3), valeur(ExtrapoleDerivee, false)}},
      {"RazFFT",
       {valeur(facteurFenetre, 3.0), valeur(tailleTablesFFT, 64), valeur(fenetreTablesFFT, uint8_t(3)),
        valeur(tableCosFFT, TVecteur(3, 0.5)), valeur(tablePermutationFFT, TVecteurInt(3, 2)),
        valeur(gainComplementZero, 2.0), valeur(complementZeroFait, true), valeur(complementZeroFFT, true),
        valeur(FenetreFFT, uint8_t(fenRectangle + 1))}},
      {"RazPics",
       {valeur(PrecisionFFT, 0.5), valeur(NbreHarmAff, 4), valeur(PasSonAff, 0.5), valeur(PasSonCalcul, 3),
        valeur(FreqSonMax, 500.0), valeur(matriceSonagramme, std::vector<float>(8, 1.0f)),
        valeur(decalageSonagramme, 7), valeur(nbreColonnesSonagramme, 7), valeur(recouvrementSonagramme, 7),
        valeur(pasFreqSonagramme, 7.0)}},
      {"RazUnites", {valeur(UniteSI, true), valeur(modeLatex, true), valeur(UnitePar, true)}},
      {"RazFiltres", {valeur(OrdreFiltrage, 7)}},
      {"RazLois", {valeur(tolerancePeigne, 4.0)}},
      {"RazFormatSettings", {valeur(FormatSettings.DateSeparator, '-')}},
      {"RazFichierTexte",
       {valeur(erreurLecture, std::string("Erreur")), valeur(ligneLue, std::string("x")),
        valeur(finFichier, true)}},
      {"RazFonctionsReelles",
       {valeur(AngleEnDegre, true),
        // The generator seeded again: the next draw is the seed's first.
        aLaMain([] { TirageUniforme(); },
                [] {
                  // Taken before the generator is seeded again, so it shows where the generator
                  // stood. After derange has drawn once from a fresh seed, u is the second draw;
                  // after the reset it is the first.
                  const double u = TirageUniforme();
                  // Seeds again to obtain the reference: the next draw is the first of the
                  // sequence, whatever was drawn before. It must stay between the two draws, else
                  // the check would compare two successive ones.
                  RazFonctionsReelles();
                  // Equal only if u was itself the first draw. The check leaves the generator one
                  // draw past its seed, so a reset that did not seed would make the later call see
                  // the second draw and fail.
                  return u == TirageUniforme();
                })}},
      {"RazFonctionsGamma", {valeur(erreurMath, ErrFmathAucune + 1), valeur(signeZero, -1)}},
      {"RazParamAnimes",
       {aLaMain([] { paramAnimes[0] = new TparamAnimation; paramAnimes[12] = new TparamAnimation; },
                [] { return paramAnimes[0] == nullptr && paramAnimes[12] == nullptr; })}},
      {"RazInstanceUnique", {valeur(PremiereInstance, false)}},
      {"RazEtatDocument", {entree(etatDocumentChange)}},
      // document
      {"RazEvaluateur", {valeur(indiceHorsBorneNul, true), valeur(ligneLiee, 12)}},
      {"RazEvaluationBlocs",
       // Without wider loops on this processor the start is the base loops.
       {{[] {}, [] { BouclesDeBase(true); }, [] { return true; },
         [] {
           // Read before the next line lifts the base loops, since it is the state the reset left
           // that is being judged.
           const bool larges = BouclesLarges();
           // Lifts the forcing done by derange and gives the reference for this processor. If the
           // reset had left the base loops forced where wider ones exist, larges would be false
           // and the new reading true.
           BouclesDeBase(false);
           // Without wider loops both readings are false and the row passes. This is also why its
           // change test always says true: on such a processor derange has no visible effect.
           return larges == BouclesLarges();
         }}}},
      {"RazIndicateurs",
       {aLaMain([] { listeIndicateurs.Ajoute(); }, [] { return listeIndicateurs.Count() == 0; }),
        valeur(listeIndicateurs.nomIni, std::string("a.ini")),
        valeur(listeIndicateurs.nomIniBis, std::string("b.ini"))}},
      {"RazTexteParam",
       {valeur(choixChiffresSignif, 3),
        aLaMain([] { incertParamGlb[1] = 2; incert95ParamGlb[2] = 3; },
                [] { return incertParamGlb[1] == 0 && incert95ParamGlb[2] == 0; })}},
      {"RazModeles",
       {valeur(inversionModifiee, true),
        aLaMain([] { parametreInverse[1] = true; parametreInversible[2] = true; },
                [] { return !parametreInverse[1] && !parametreInversible[2]; })}},
      {"RazCompilateur",
       {valeur(fonctionPagePermise, true), valeur(boucleOuverte, true), valeur(paramDansCalcul, true),
        valeur(modeleParPage, true), valeur(AjusteOrigine, true),
        valeur(messageErreurCompile, std::string("faux"))}},
      // computation
      {"RazValeursGlobales",
       {valeur(evalueFonctionGlb, static_cast<TEvalueFonctionGlb>([](Telement*) { return 0.0; })),
        // The page computation's entry installed again (the one restored).
        aLaMain([] { InstalleEvalueFonctionGlb(nullptr); },
                [] {
                  // The check runs this reset itself, then looks at the result, so it tests that
                  // the entry is installed and not just that the pointer above it was put back.
                  RazEvalueFonctionGlb();
                  // The null test comes first because derange installs a null entry: two null
                  // pointers would compare equal and pass for a restored start.
                  return evalueFonctionGlbColonne && evalueFonctionGlb == evalueFonctionGlbColonne;
                })}},
      {"RazSystemes", {valeur(delaiTraiteEvenements, 9.0)}},
      {"RazFeuille", {valeur(bruitUtilise, true), valeur(erreurCompileAffichee, true)}},
      {"RazRecalcul", {valeur(calculsEnCours, 3)}},
      // editing
      {"ArreteMoteur",
       {valeur(nomFichierDocument, std::string("dosage.kw3")), valeur(nomVarTri, std::string("t")),
        valeur(messageErreurCalcul, std::string("faux")),
        valeur(nomFichierAutoSauvegarde, std::string("auto.kw3")),
        valeur(nomFichierAvantGroupement, std::string("avant.kw3"))}},
      {"RazLignes", {valeur(DataTrieDoc, true)}},
      // Empties the entry; the document files, a floor above, install theirs
      // after it (the row below), so it is checked on its own.
      {"RazOperationsPages",
       {{[] {}, [] {}, [] { return true; },
         [] {
           // The routine is called here directly, because after RazCoeur() the entry has already
           // been filled again by the later row. Looking at it then would say nothing about the
           // emptying.
           RazOperationsPages();
           // Has to be read between the two calls: before the first the entry may be set, and
           // after the second it is set again.
           const bool vide = !relitDocumentAvantGroupement;
           // Puts the entry back. The next row looks at the same entry right after this one and
           // expects the state noted at the start.
           InstalleRelectureDocument();
           return vide;
         }}}},
      // docfiles
      {"InstalleRelectureDocument", {entree(relitDocumentAvantGroupement)}},
      {"RazOptionsDocument",
       {valeur(TraceIncertitude, true), valeur(AvecChi2, true), valeur(ModifFichier, true),
        valeur(lectureFichier, true), valeur(ajoutFichier, true)}},
      {"RazEchange",
       {entree(dialogueAjoutPage), entree(dialogueNomsColonnes), valeur(colonneDate, 3), valeur(colonneHeure, 3),
        valeur(colonneDateHeure, 3), valeur(mondesImportes.modifie, true),
        aLaMain([] { FormDDE.donnees.decoupe("1\t2\n"); }, [] { return FormDDE.donnees.empty(); })}},
      {"RazFenetresDocument",
       {entree(fenetresDocument.PositionIndicateur), entree(fenetresDocument.IndicateurNumero),
        entree(fenetresDocument.FourierOpen), entree(fenetresDocument.FermeAnalyses)}},
      {"RazConfigFenetres",
       {aLaMain([] { LargeurColVariab[3] = 7; }, [] { return LargeurColVariab[3] == LargeurColDefaut; }),
        valeur(LargeurColText, 7), valeur(DispositionFenetres, 2), valeur(TracePoint, 4), valeur(TaillePoint, 9),
        modifiee(couleurCourbe, [](auto& c) { c[1] ^= 0x10101; }),
        modifiee(motifCourbe, [](auto& m) { m[1] += 1; })}},
      {"RazEtatRTF",
       {valeur(dernierRTF, std::string("{\\rtf1}")), entree(ecritPressePapierRiche),
        aLaMain([] { Editor.Ajoute("x"); }, [] { return Editor.lignes.empty(); })}},
      {"RazFusion", {entree(dialogueFusion)}},
      {"RazClientAcquisition",
       {entree(ClientAcquisition.transport.repond),
        // A program that answers: the client waits for its first call.
        aLaMain(
            [] {
              // The RazOptions row has already changed this global and its return is checked
              // later, so the value is borrowed here and given back.
              const std::string programme = ProgrammeAcquisition;
              // Must be in place before FocusAcquisition is called. A shell found at this path on
              // POSIX systems stands for an acquisition program, so the row needs none installed.
              ProgrammeAcquisition = "/bin/sh";
              ClientAcquisition.FocusAcquisition();
              // Gives back what the RazOptions row had put there, so the reset meets that row's
              // changed value and not this one.
              ProgrammeAcquisition = programme;
            },
            [] { return !ClientAcquisition.PremierAppel(); })}},
      {"RazServicesOuverture",
       {entree(servicesOuverture().ouvreFenetres), entree(servicesOuverture().sauveSiGrandeursAjoutees)}},
      {"RazExport", {entree(dialogueSelectionColonnes)}},
      {"RazMacros", {entree(copieGrilleValeurs)}},
      // graph
      {"RazListeLatex",
       {aLaMain([] { ListeLatex.push_back("\\begin{tikzpicture}"); }, [] { return ListeLatex.empty(); })}},
      {"RazReglagesTrace",
       {valeur(WidthEcran, 3), valeur(CoeffEllipseTrace, 3), valeur(IncertRect, 3), valeur(Italique, true),
        valeur(NomFonteGraphe, std::string("Arial")), valeur(MenuPermisGraphe, 1), valeur(NbreTexte, 3),
        valeur(ZoneVirage, std::uint8_t(1)), valeur(VitesseImposee, false), valeur(ProlongeVect, true),
        valeur(ProjeteVecteur, true), valeur(UseSelect, true), valeur(ExposantGris, 3),
        valeur(FaussesCouleurs, false), valeur(DecadedB, 5), valeur(noteResidus, std::string("note"))}},
      {"razAnnotations", {entree(dialogueTexte), entree(dialogueLigne)}},
      {"razDialoguesAnnotation", {valeur(couleurLigne, TCouleur(clRed))}},
      {"razSelectionPages", {entree(arretSuperpositionPages)}},
      {"razCouleursDefaut", {valeur(WidthGrid, 3), entree(couleursParDefautAppliquees)}},
      {"razCurseurs", {valeur(bornesPermises, false)}},
      {"RazSon", {valeur(NomFichierSon, std::string("son.wav")), valeur(FrequenceSon, 44100)}},
      {"razEquivalences",
       {valeur(coeffPente, 4.0), valeur(largeurTangente, 1.0), valeur(couleurMethTangente, TCouleur(clRed))}},
      {"RazReglagesGraphe",
       {modifiee(couleurPage, [](auto& c) { c[1] ^= 0x10101; }),
        modifiee(stylePage, [](auto& s) { s[1] = s[1] == psDot ? psSolid : psDot; }),
        modifiee(motifPage, [](auto& m) { m[1] = m[1] == mCroix ? mCarre : mCroix; }),
        modifiee(couleurModeleTable, [](auto& c) { c[1] ^= 0x10101; }),
        modifiee(OptionGrapheDefaut, [](auto& o) { o = TsetOptionGraphe(); }),
        valeur(ImpressionEnCours, true), valeur(ImpressionMonochrome, true), valeur(facteurImpression, 3),
        valeur(ExportImageEnCours, true), valeur(LogImpossible, true), valeur(EchelleVecteur, 1.0),
        valeur(OrdreLissage, 5), valeur(couleurAxe, TCouleur(clRed)), valeur(TailleTick, 3),
        valeur(styleReticule, TPenStyle(psSolid)), valeur(couleurReticule, TCouleur(clRed)),
        valeur(styleTangente, TPenStyle(psDot)), valeur(couleurTangente, TCouleur(clBlue)),
        valeur(couleurFondReticule, TCouleur(clRed)), valeur(hauteurIdent, 7), valeur(cadreIdent, true),
        valeur(opaqueIdent, false), valeur(couleurIdent, TCouleur(clRed)), valeur(DecalageSpectres, 7),
        valeur(ModeleNumeriqueAnnotation, true), valeur(TailleTexteGraphe, 7), valeur(ReperePage, 7),
        valeur(couleurVecteur, std::array<TCouleur, 2>{clBlack, clBlack}), valeur(NvecteurMax, 7)}},
      {"RazIdentPages",
       {valeur(IdentCommentaire, false), valeur(IdentValeurs, std::vector<std::string>{"a"})}},
      // modelling
      {"RazModelesPredefinis",
       {valeur(Decibel, true), valeur(Qualite, false), valeur(Cosinus, false), valeur(AjustageAutoGr, true)}},
      {"razOptionsModeleDefaut", {valeur(AjustementLevenberg, true), valeur(AjustageAutoLin, false)}},
      {"razEvaluationAjustement",
       {aLaMain([] { TevaluationAjustement::ParBlocs(false); }, [] { return TevaluationAjustement::ParBlocs(); })}},
      {"razRecurrences", {aLaMain([] { RecurrencesCompilees(false); }, [] { return RecurrencesCompilees(); })}},
      // windows' logic and the shell
      {"RazTableauValeurs", {valeur(DataModif, true), valeur(IncrementAuto, true)}},
      {"razChoixModele", {valeur(AfficheCoeffElarg, true)}},
      {"RazGrapheFFT",
       {valeur(OptimiseNbreHarm, true), valeur(harmoniquesAff, true), valeur(ReglePeriode, true),
        valeur(periodeAjustee, true), valeur(decalageSpectres, 5)}},
      {"razModeleGlb",
       {valeur(ParamAjustesGlb, true),
        aLaMain([] { PrecisionModeleGlb[1] = 2; CovarianceParamGlb[1][1] = 3; },
                [] { return std::isnan(PrecisionModeleGlb[1]) && CovarianceParamGlb[1][1] == 0; })}},
      {"RazFichiersShell", {valeur(NbreGrandeursSauvees, 4), valeur(DocumentSauve, std::uint64_t{7})}},
      {"RazReglages", {valeur(reglages.modifConfig, true), valeur(reglages.MenuPermis, std::uint32_t(1))}},
      {"razPageMathML", {aLaMain([] { pageMathML.push_back("<br/>"); }, [] { return pageMathML.empty(); })}},
      {"razConstantes",
       {aLaMain([] { constantesUniv.clear(); }, [] { return constantesUniv == ConstantesParDefaut(); })}},
      {"RazCorrectionRS",
       {aLaMain([] { CorrectionRS().setRSvalue(20); }, [] { return CorrectionRS().RSvalue() == 0.0; })}},
  };
  // A reference to the static table: the passes of the test must work on the same rows, as the
  // noted starts live in them.
  return t;
}

// Walks the table three times around a single RazCoeur(): note all, change all, then check all.
// Changing everything before the one reset shows that the registered routines together restore the
// state, including where one runs after another on shared data. A last part does the same for a
// start over changed globals.
TEST(RazCoeur, ChaqueModuleEnregistreRevientASonDepart) {
  // Puts the globals in the start state first, whatever earlier tests of the same process left, so
  // that what is noted really is a start.
  DemarreCoeur();
  const auto& t = modulesEnregistres();
  // One row a registered routine: a new module needs its row.
  EXPECT_EQ(NbreRazEnregistres(), static_cast<int>(t.size()));
  // A pass of its own: some changes reach beyond their row, so a start noted after another row's
  // change could already be a wrong one.
  for (const Tmodule& m : t)
    for (const Tvaleur& v : m.valeurs) v.note();
  for (const Tmodule& m : t)
    for (std::size_t i = 0; i < m.valeurs.size(); ++i) {
      // Change is asked before the next value is touched. Some hand-written checks call a reset or
      // draw a number, so asking later could mix the effects of several values.
      m.valeurs[i].derange();
      // A value that stays at its start would let the row pass whatever the reset does.
      EXPECT_TRUE(m.valeurs[i].change()) << m.nom << " valeur " << i;
    }
  // The only general reset between the changes and the checks; it must undo all the rows at once.
  RazCoeur();
  // Same order as the pass before, so an index in a message names the same value in both. EXPECT,
  // not ASSERT, lets one run report every value that did not come back.
  for (const Tmodule& m : t)
    for (std::size_t i = 0; i < m.valeurs.size(); ++i)
      EXPECT_TRUE(m.valeurs[i].revenue()) << m.nom << " valeur " << i;
  // And once more after a start: the document's own globals too.
  DemarreCoeur();
  // This global and remplissageExponentiel have no row in the table, so their return is checked
  // only here, through DemarreCoeur().
  StoechBecherGlb = 2;
  remplissageExponentiel = true;
  // Also in the RazLignes row, where RazCoeur() had to bring it back; here the start has to do it.
  DataTrieDoc = true;
  // Started again over the changed values, with no RazCoeur() written in between: a start must not
  // depend on the caller having reset first.
  DemarreCoeur();
  EXPECT_EQ(StoechBecherGlb, 1);
  EXPECT_FALSE(remplissageExponentiel);
  EXPECT_FALSE(DataTrieDoc);
  // The start also leaves an empty document, with no page and no quantity.
  EXPECT_EQ(NbrePages, 0);
  EXPECT_EQ(NbreGrandeurs, 0);
  // Leaves the globals reset for the tests that follow in the same process.
  RazCoeur();
}

// The resets run from the lowest floor of cmake/couches.txt up, each
// under the floor of the folder that registers it.
TEST(RazCoeur, ResetsDansLOrdreDesEtages) {
  // One floor a registration, in the order in which the resets run.
  const std::vector<int> etages = EtagesRazEnregistres();
  // Stops here on an empty list, for which the loop and std::is_sorted below would both succeed
  // without having checked anything.
  ASSERT_FALSE(etages.empty());
  // EtageSource gives -1 for a path it cannot place, as the last lines show, so a negative floor
  // would mean a reset registered from a folder without a floor.
  for (int e : etages) EXPECT_GE(e, 0);
  // Equal neighbours are accepted, as several modules share a folder: 0, 0, 1 passes, 0, 1, 0 does
  // not.
  EXPECT_TRUE(std::is_sorted(etages.begin(), etages.end()));
  // numeric is floor 0; import lies below modelling; acquisition and video share a floor.
  EXPECT_EQ(EtageSource("/maison/src/korvanel/src/numeric/fft.cpp"), 0);
  // A relative path with a subfolder: the folder right under src decides, so numeric/ui has the
  // floor of numeric.
  EXPECT_EQ(EtageSource("../../src/numeric/ui/boitemessage.cpp"), 0);
  EXPECT_EQ(EtageSource("src/document/tables.cpp"), 1);
  // Compared with each other and not with fixed numbers, so a floor added in between does not
  // break the check.
  EXPECT_LT(EtageSource("/k/src/import/lecteurs.cpp"), EtageSource("/k/src/modelling/ajustement.cpp"));
  EXPECT_LT(EtageSource("/k/src/datawindow/x.cpp"), EtageSource("/k/src/analysis/x.cpp"));
  EXPECT_EQ(EtageSource("/k/src/acquisition/ui/x.cpp"), EtageSource("/k/src/video/x.cpp"));
  EXPECT_LT(EtageSource("/k/src/video/x.cpp"), EtageSource("/k/src/shell/x.cpp"));
  // The shell folder has a floor, but here it lies under tests and not under src, so its name
  // alone must not be enough.
  EXPECT_EQ(EtageSource("/k/tests/shell/test_razcoeur.cpp"), -1);
  EXPECT_EQ(EtageSource("/k/src/inconnu/x.cpp"), -1);
  // The folder must be named src exactly. A plain search for "src/numeric" would find it inside
  // "mysrc/numeric" and give 0.
  EXPECT_EQ(EtageSource("/k/mysrc/numeric/x.cpp"), -1);
}

}  // namespace
