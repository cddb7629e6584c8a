/*
 * Carries the settings of a graph between the live graph, this holder and the sections of a
 * document file. To save, AssignEntree copies the graph in and Ecrit writes it; to load, Lit
 * parses a block and AssignSortie hands the result to the graph. Curve settings sit in parallel
 * arrays counted from 1, world settings in arrays counted from 0, and the reader has to respect
 * that difference. Some options, such as point size and smoothing order, are program-wide
 * variables that Ecrit and Lit handle directly, outside the holder.
 */
#include "graph/transfertgraphe.h"

#include <charconv>
#include <string_view>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "numeric/litnombre.h"

namespace {

// Depends on mLigneEuler being the last motif; Lit rejects a number at or above this count, so a
// motif added after it would make files using it unreadable.
constexpr int nombreMotifs = static_cast<int>(mLigneEuler) + 1;
constexpr int NbreMondesEcrits = 3;
// Must match the number of values Ecrit puts under OPTIONS and the cases of the switch in Lit, as
// the values are known only by their rank.
constexpr int NbreOptions = 13;
// Largest count of a sub-section line (the skipped ones included).
constexpr int CompteMaximal = MaxPoints * 16;


enum class Tsection {
  autre, X, Y, monde, graduation, pointCl, pointCodeCl, options, zero, trace, couleur, ligne,
  motif, inverse, fin
};

// The section a sub-section line names: the last of the words found, in
// the writer's older order.
Tsection sectionDe(const std::string& ligne) {
  // Words are sought anywhere in the line, with case respected, and a later entry overrides an
  // earlier one, so the order of this table is part of the format. The single letters X and Y come
  // first so that any longer word wins over them.
  static constexpr std::pair<std::string_view, Tsection> mots[] = {
      {"X", Tsection::X},
      {"Y", Tsection::Y},
      {"MONDE", Tsection::monde},
      {"GRADUATION", Tsection::graduation},
      {"PointCl", Tsection::pointCl},
      {"PointCodeCl", Tsection::pointCodeCl},
      {"OPTIONS", Tsection::options},
      {"ZERO", Tsection::zero},
      {"TRACE", Tsection::trace},
      {"Couleur", Tsection::couleur},
      {"LIGNE", Tsection::ligne},
      {"MOTIF", Tsection::motif},
      {"INVERSE", Tsection::inverse},
      {"FIN PAGE", Tsection::fin}};
  Tsection s = Tsection::autre;
  for (const auto& [mot, section] : mots)
    if (ligne.find(mot) != std::string::npos) s = section;
  // The writer's end line: "&1 FIN".
  std::size_t i = 1;
  while (i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '9') ++i;
  // For "&1 FIN" the scan stops after the digit and the trimmed remainder is compared whole. The
  // line must hold at least its leading character, as substr(1) on an empty string throws; Lit
  // checks this before calling.
  if (RogneBlancs(std::string_view(ligne).substr(i)) == "FIN") s = Tsection::fin;
  return s;
}

// False for an unknown name and for an empty slot as well as for a quantity of another kind, so
// callers need no check of their own.
bool estVariable(const std::string& nom) {
  const TcodeGrandeur i = IndexNom(nom);
  if (i == GrandeurInconnue || i >= NbreSlots) return false;
  const Tgrandeur* g = grandeurs[i];
  return g && g->genreG == Variable;
}

}  // namespace

// Every slot gets usable defaults, with a colour and motif of its own by rank, so a block that
// lacks a section still describes a complete graph.
TtransfertGraphe::TtransfertGraphe() {
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    const auto s = static_cast<std::size_t>(i);
    nomX[s] = "X";
    nomY[s] = "Y";
    iMonde[s] = 1;
    Trace[s] = TsetTrace().set(trLigne);
    Ligne[s] = LiDroite;
    Couleur[s] = CouleurCourbe(i);
    Style[s] = psSolid;
    Motif[s] = MotifCourbe(i);
    codecouleur[s] = tSigne;
  }
  // Curves count from 1, yet entry 0 exists in the arrays and is given plain values rather than
  // left unset.
  Trace[0].reset();
  Ligne[0] = LiDroite;
  iMonde[0] = 1;
  Couleur[0] = 0;
  Style[0] = psSolid;
  Motif[0] = mCroix;
  codecouleur[0] = tSigne;
  Grad.fill(gLin);
  Zero.fill(true);
  MinidB.fill(0);
  AxeInverse.fill(false);
}

// Entry 0 of the curve arrays is left alone, while the worlds are copied from 0 because the
// abscissa is world 0.
void TtransfertGraphe::AssignEntree(const TgrapheKor& Agraphe) {
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const TCoordonnee& c = Agraphe.coordonnee[s];
    nomY[s] = c.nomY;
    nomX[s] = c.nomX;
    iMonde[s] = c.iMondeC;
    Trace[s] = c.Trace;
    Ligne[s] = c.Ligne;
    Couleur[s] = c.couleur;
    Style[s] = c.styleT;
    Motif[s] = c.Motif;
    couleurPoint[s] = c.couleurPoint;
    codecouleur[s] = c.codeCouleur;
  }
  for (std::size_t j = 0; j < NbreMondes; ++j) {
    const Tmonde& w = Agraphe.monde[j];
    Grad[j] = w.Graduation;
    Zero[j] = w.zeroInclus;
    MinidB[j] = w.MinidB;
    AxeInverse[j] = w.axeInverse;
  }
  ZeroPolaire = Agraphe.zeroPolaire;
  optionGr = Agraphe.OptionGraphe;
  optionModele = Agraphe.OptionModele;
  SuperposePage = Agraphe.superposePage;
  FilDeFer = Agraphe.FilDeFer;
  UseDefaut = Agraphe.useDefaut;
  UseDefautX = Agraphe.useDefautX;
  useZoom = Agraphe.useZoom;
  AutoTick = Agraphe.AutoTick;
  PasPoint = Agraphe.PasPoint;
  indicateur = Agraphe.indicateur;
}

// The reverse of AssignEntree, except that it may correct the holder on the way, which is why it
// is not const.
void TtransfertGraphe::AssignSortie(TgrapheKor& Agraphe) {
  for (int i = 1; i <= MaxOrdonnees; ++i) {
    const auto s = static_cast<std::size_t>(i);
    TCoordonnee& c = Agraphe.coordonnee[s];
    c.nomY = nomY[s];
    c.nomX = nomX[s];
    c.iMondeC = iMonde[s];
    c.Trace = Trace[s];
    c.Ligne = Ligne[s];
    c.couleur = Couleur[s];
    c.styleT = Style[s];
    c.Motif = Motif[s];
    c.couleurPoint = couleurPoint[s];
    c.codeCouleur = codecouleur[s];
  }
  for (std::size_t j = 0; j < NbreMondes; ++j) {
    Tmonde& w = Agraphe.monde[j];
    w.Graduation = Grad[j];
    // Including zero is kept only on a linear axis: with gLog a stored true becomes false. The
    // holder is changed along with the graph, so a later Ecrit writes the corrected value.
    Zero[j] = Zero[j] && Grad[j] == gLin;
    w.zeroInclus = Zero[j];
    w.MinidB = MinidB[j];
    w.axeInverse = AxeInverse[j];
  }
  Agraphe.zeroPolaire = ZeroPolaire;
  Agraphe.OptionGraphe = optionGr;
  Agraphe.OptionModele = optionModele;
  Agraphe.superposePage = SuperposePage;
  Agraphe.useDefaut = UseDefaut;
  Agraphe.useDefautX = UseDefautX;
  Agraphe.useZoom = useZoom;
  Agraphe.AutoTick = AutoTick;
  Agraphe.FilDeFer = FilDeFer;
  Agraphe.PasPoint = PasPoint;
  Agraphe.indicateur = indicateur;
  // The indicator also belongs to the page, so the current one is updated too, provided its number
  // is in range and the page exists.
  if (pageCourante >= 1 && pageCourante <= MaxPages && pages[static_cast<std::size_t>(pageCourante)])
    pages[static_cast<std::size_t>(pageCourante)]->indicateurP = indicateur;
}

void TtransfertGraphe::Ecrit(TecrivainKw3& f, int numero) const {
  int n = 0;
  for (int i = 1; i <= MaxOrdonnees; ++i)
    if (estVariable(nomY[static_cast<std::size_t>(i)]) && estVariable(nomX[static_cast<std::size_t>(i)])) ++n;
  // A graph without a single curve whose two names are variables leaves no trace in the file, not
  // even an empty block.
  if (n == 0) return;
  // Each curve section announces n and then writes n values through this helper, so the count in
  // its header cannot drift from its contents.
  auto slots = [n](auto&& ecrit) {
    for (int i = 1; i <= n; ++i) ecrit(static_cast<std::size_t>(i));
  };
  f.sousSection(1, "DEBUT PAGE" + std::to_string(numero));
  f.ecritEntier(numero);
  f.sousSection(n, "LIGNE");
  slots([&](std::size_t s) { f.ecritEntier(Ligne[s]); });
  f.sousSection(n, "Couleur");
  // Colours pass through a signed 32-bit integer; Lit goes back through an unsigned one, which
  // restores the same bits even when the number written is negative.
  slots([&](std::size_t s) { f.ecritEntier(static_cast<std::int32_t>(Couleur[s])); });
  f.sousSection(n, "MOTIF");
  slots([&](std::size_t s) { f.ecritEntier(Motif[s]); });
  bool avecCouleurPoint = false;
  slots([&](std::size_t s) { avecCouleurPoint = avecCouleurPoint || !couleurPoint[s].empty(); });
  // These two sections appear only when some curve has a point colour text; without them Lit keeps
  // the values the holder already had.
  if (avecCouleurPoint) {
    f.sousSection(n, "PointCl");
    slots([&](std::size_t s) { f.ecritTextePlain(couleurPoint[s]); });
    f.sousSection(n, "PointCodeCl");
    slots([&](std::size_t s) { f.ecritEntier(codecouleur[s]); });
  }
  f.sousSection(n, "X");
  slots([&](std::size_t s) { f.ecritTexte(nomX[s]); });
  f.sousSection(n, "Y");
  slots([&](std::size_t s) { f.ecritTexte(nomY[s]); });
  f.sousSection(n, "TRACE");
  slots([&](std::size_t s) { f.ecritEntier(static_cast<long long>(Trace[s].to_ulong())); });
  f.sousSection(n, "MONDE");
  slots([&](std::size_t s) { f.ecritEntier(iMonde[s]); });
  f.sousSection(NbreMondesEcrits, "GRADUATION");
  for (std::size_t j = 0; j < NbreMondesEcrits; ++j) f.ecritEntier(Grad[j]);
  f.sousSection(NbreMondesEcrits, "ZERO");
  for (std::size_t j = 0; j < NbreMondesEcrits; ++j) f.ecritBooleen(Zero[j]);
  f.sousSection(NbreMondesEcrits, "INVERSE");
  for (std::size_t j = 0; j < NbreMondesEcrits; ++j) f.ecritBooleen(AxeInverse[j]);
  // The order of the values below is the format: each one's rank is its case number in Lit, so a
  // new option can only go at the end.
  f.sousSection(NbreOptions, "OPTIONS");
  f.ecritEntier(static_cast<long long>(optionGr.to_ulong()));
  f.ecritEntier(static_cast<long long>(optionModele.to_ulong()));
  f.ecritEntier(TracePoint);
  f.ecritEntier(OrdreLissage);
  f.ecritEntier(TaillePoint);
  f.ecritBooleen(UseDefaut);
  f.ecritBooleen(UseDefautX);
  f.ecritBooleen(SuperposePage);
  f.ecritBooleen(TraceIncertitude);
  // A pointer means nothing in a file, so the indicator is stored as its position; -1 stands for
  // no indicator, or for no function available to find it.
  int position = -1;
  if (indicateur && fenetresDocument.PositionIndicateur)
    position = fenetresDocument.PositionIndicateur(indicateur);
  f.ecritEntier(position);
  f.ecritBooleen(FilDeFer);
  // Fills the twelfth place, which Lit reads and ignores; dropping it would shift PasPoint to the
  // wrong rank.
  f.ecritEntier(0);
  f.ecritEntier(PasPoint);
  f.sousSection(1, "FIN");
  f.ecritEntier(numero);
}

void TtransfertGraphe::Lit(TlecteurKw3& f) {
  // Read into copies, kept only when the whole block is sound.
  TtransfertGraphe t = *this;
  // The program-wide settings start from their current values, so those absent from the block stay
  // as they are.
  std::uint8_t tracePoint = TracePoint;
  int ordreLissage = OrdreLissage, taillePoint = TaillePoint;
  bool traceIncertitude = TraceIncertitude;

  bool fin = false;
  // The caller must have read the first section line already. The loop also ends on an empty line
  // or one without '&', so a block lacking its end line does not run on into other data.
  while (!fin && !f.ligneLue.empty() && f.ligneLue.front() == '&') {
    const int k = f.NbreSection(CompteMaximal);
    const Tsection section = sectionDe(f.ligneLue);
    bool finAnticipee = false;
    // Slot s (1..k) stored when the table holds it.
    auto dansSlots = [](int s) { return s >= 1 && s <= MaxOrdonnees; };
    auto dansMondes = [](int s) { return s >= 1 && s <= NbreMondes; };
    switch (section) {
      case Tsection::X:
      case Tsection::Y:
        // All k lines are consumed even when the table is smaller; surplus names are dropped, but
        // skipping the reads would leave the reader in the middle of the section.
        for (int s = 1; s <= k; ++s) {
          std::string nom = f.LitDonneeTexte();
          if (dansSlots(s)) (section == Tsection::X ? t.nomX : t.nomY)[static_cast<std::size_t>(s)] = std::move(nom);
        }
        break;
      case Tsection::monde:
      case Tsection::graduation:
        for (int s = 1; s <= k; ++s) {
          const std::string& ligne = f.LitDonnee();
          // A section may hold fewer values than announced: with a count of 4 and 3 values, the
          // fourth read meets the next '&' line. The flag then prevents the read at the end of the
          // loop, which would lose that section line.
          if (!ligne.empty() && ligne.front() == '&') {
            finAnticipee = true;
            break;
          }
          int v = 0;
          if (!TexteEntier(ligne, v)) throw ELectureKw3(messageErreurLectureFichier);
          if (section == Tsection::monde) {
            if (v < 0 || v > MaxMondes) DonneesIncorrectes();
            if (dansSlots(s)) t.iMonde[static_cast<std::size_t>(s)] = v;
          } else {
            if (v < gLin || v > gBits) DonneesIncorrectes();
            // World values are stored at s - 1, so the first line goes to the abscissa, whereas
            // curve values keep s as their index.
            if (dansMondes(s)) t.Grad[static_cast<std::size_t>(s - 1)] = static_cast<Tgraduation>(v);
          }
        }
        break;
      case Tsection::pointCl:
        for (int s = 1; s <= k; ++s) {
          std::string texte = f.LitDonneeTextePlain();
          if (dansSlots(s)) t.couleurPoint[static_cast<std::size_t>(s)] = std::move(texte);
        }
        break;
      case Tsection::pointCodeCl:
        for (int s = 1; s <= k; ++s) {
          const int v = f.LitEntierBorne(tHue, tSigne);
          if (dansSlots(s)) t.codecouleur[static_cast<std::size_t>(s)] = static_cast<tcodeCouleur>(v);
        }
        break;
      case Tsection::options: {
        // A shorter section leaves the remaining options untouched: with k = 10, FilDeFer and
        // PasPoint keep their values. With k = 15, the two surplus lines are skipped after the
        // loop.
        const int items = std::min(k, NbreOptions);
        for (int item = 1; item <= items; ++item) {
          switch (item) {
            case 1: t.optionGr = TsetOptionGraphe(static_cast<unsigned long>(f.LitEntierBorne(0, 255))); break;
            case 2: t.optionModele = TsetOptionModele(static_cast<unsigned long>(f.LitEntierBorne(0, 7))); break;
            case 3: {
              int v = 1;
              // The one option that forgives bad input: text that is not a number, or a value
              // outside 0..2, becomes 1 instead of rejecting the block.
              if (!TexteEntier(f.LitDonnee(), v) || v < 0 || v > 2) v = 1;
              tracePoint = static_cast<std::uint8_t>(v);
              break;
            }
            case 4: ordreLissage = f.LitEntier(); break;
            case 5: taillePoint = f.LitEntier(); break;
            case 6: t.UseDefaut = f.LitBooleen(); break;
            case 7: t.UseDefautX = f.LitBooleen(); break;
            case 8: t.SuperposePage = f.LitBooleen(); break;
            case 9: traceIncertitude = f.LitBooleen(); break;
            case 10: {
              const int position = f.LitEntier();
              // Cleared first, so a negative position or a missing lookup function leaves no
              // indicator rather than the previous one.
              t.indicateur = nullptr;
              if (position >= 0 && fenetresDocument.IndicateurNumero)
                t.indicateur = fenetresDocument.IndicateurNumero(position);
              break;
            }
            case 11: t.FilDeFer = f.LitBooleen(); break;
            case 12: f.LitDonnee(); break;
            case 13: t.PasPoint = f.LitEntierBorne(1, MaxPoints); break;
          }
        }
        f.PasseLignes(k - items);
        break;
      }
      case Tsection::zero:
      case Tsection::inverse:
        for (int s = 1; s <= k; ++s) {
          const bool b = f.LitBooleen();
          if (dansMondes(s)) (section == Tsection::zero ? t.Zero : t.AxeInverse)[static_cast<std::size_t>(s - 1)] = b;
        }
        break;
      case Tsection::trace:
        for (int s = 1; s <= k; ++s) {
          // The upper bound is the value with all trace flags set, for example 31 for five flags,
          // so no bit without a meaning is accepted.
          const int v = f.LitEntierBorne(0, (1 << NbreTrace) - 1);
          if (dansSlots(s)) t.Trace[static_cast<std::size_t>(s)] = TsetTrace(static_cast<unsigned long>(v));
        }
        break;
      case Tsection::couleur:
        for (int s = 1; s <= k; ++s) {
          const int v = f.LitEntier();
          if (dansSlots(s)) t.Couleur[static_cast<std::size_t>(s)] = static_cast<TCouleur>(static_cast<std::uint32_t>(v));
        }
        break;
      case Tsection::ligne:
        for (int s = 1; s <= k; ++s) {
          const int v = f.LitEntierBorne(0, NbreLigne - 1);
          if (dansSlots(s)) t.Ligne[static_cast<std::size_t>(s)] = static_cast<Tligne>(v);
        }
        break;
      case Tsection::motif:
        for (int s = 1; s <= k; ++s) {
          const int v = f.LitEntierBorne(0, nombreMotifs - 1);
          if (dansSlots(s)) t.Motif[static_cast<std::size_t>(s)] = static_cast<Tmotif>(v);
        }
        break;
      case Tsection::fin:
        // The lines under the end marker are consumed, then the read below moves past the block,
        // so the caller finds the line that follows it in ligneLue.
        f.PasseLignes(k);
        fin = true;
        break;
      case Tsection::autre: f.PasseLignes(k); break;
    }
    if (!finAnticipee) f.LitLigne();
  }
  *this = std::move(t);
  // Program-wide settings change only here, after every section has been read; an exception thrown
  // earlier leaves them, and this object, as they were.
  TracePoint = tracePoint;
  OrdreLissage = ordreLissage;
  TaillePoint = taillePoint;
  FixeTraceIncertitude(traceIncertitude);
}
