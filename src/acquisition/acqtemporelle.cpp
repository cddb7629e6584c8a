/*
 * Records channels against time, with the time taken from the PC clock or from the first field of
 * each line. ligne stores a point at indiceCourant_, lets the mode decide whether it counts, and
 * calls finBalayage when the time or the buffer runs out. The first sweep after demarre goes
 * straight into the shown points; later ones, except in roll mode, are built apart and replace
 * them once complete. Between a stop and the restart in relaxed mode, lines are ignored until
 * finRelance is called.
 */
#include "acquisition/acqtemporelle.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"

namespace {

// A steady clock does not jump when the system time is changed. Its origin is arbitrary, so only
// differences between two readings have a meaning.
double horlogeMonotone() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------

void TreglagesTemporels::lit(const TiniMemoire& ini) {
  litVoie(ini);
  baud = VitesseValide(ini.ReadInteger(sectionArduino, "Baud", 9600));
  startCommand = ini.ReadString(sectionArduino, "Start", "");
  stopCommand = ini.ReadString(sectionArduino, "Stop", "");
  dureeMax = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "DureeMax", 15, 1, 4096));
  // The bounds on this and the other enumerations guarantee that the cast gives a value the
  // switches know.
  modeTemps = static_cast<TModeTemporel>(ini.ReadIntegerBorne(sectionArduino, "Mode", 0, 0, 2));
  tempsArduino = ini.ReadBool(sectionArduino, "TempsArduino", false);
  trigger = static_cast<TTrigger>(ini.ReadIntegerBorne(sectionArduino, "Trigger", 0, 0, 2));
  monocoup = ini.ReadBool(sectionArduino, "Monocoup", true);
  terminateur = static_cast<tTerminateur>(
      ini.ReadIntegerBorne(sectionArduino, "Terminateur", static_cast<int>(tTerminateur::tLF), 0, 3));
}

void TreglagesTemporels::ecrit(TiniMemoire& ini) const {
  ecritVoie(ini);
  ini.WriteString(sectionArduino, "Start", startCommand);
  ini.WriteString(sectionArduino, "Stop", stopCommand);
  ini.WriteInteger(sectionArduino, "DureeMax", dureeMax);
  ini.WriteInteger(sectionArduino, "Mode", static_cast<int>(modeTemps));
  ini.WriteBool(sectionArduino, "TempsArduino", tempsArduino);
  ini.WriteInteger(sectionArduino, "Trigger", static_cast<int>(trigger));
  ini.WriteBool(sectionArduino, "Monocoup", monocoup);
  ini.WriteInteger(sectionArduino, "Terminateur", static_cast<int>(terminateur));
}

// ---- Session -------------------------------------------------------------------------

TsessionTemporelle::TsessionTemporelle(std::function<double()> horloge)
    : horloge_(horloge ? std::move(horloge) : std::function<double()>(horlogeMonotone)) {
  graphe.monde[0].nom = "t";
  graphe.monde[0].unite = "s";
}

bool TsessionTemporelle::prendVidage() {
  const bool v = vidage_;
  vidage_ = false;
  return v;
}

// The track bar runs the other way, position 0 being the top of the axis: on an axis from 0 to 5
// with maximum 100, position 25 gives 75 × 5 / 100 = 3.75. The result depends on the bounds of
// channel 1, so it has to be computed again when they change. A maximum of zero or less keeps the
// previous threshold and avoids the division.
void TsessionTemporelle::fixeSeuil(int position, int maximum) {
  const TmondeArduino& m = graphe.monde[1];
  if (maximum <= 0) return;
  position = std::clamp(position, 0, maximum);
  seuilTrigger = m.mini + (maximum - position) * (m.maxi - m.mini) / maximum;
}

void TsessionTemporelle::envoie(const std::string& commande) {
  // An empty command means that none is configured, and nothing is queued for it.
  if (!commande.empty()) aEnvoyer.push_back(EncodeCommande(commande, reglages.terminateur));
}

void TsessionTemporelle::envoieBouton(int k) {
  if (k >= 1 && k <= 3) envoie(graphe.commandeArduino[static_cast<std::size_t>(k)]);
}

void TsessionTemporelle::arme() {
  const bool seuil = reglages.modeTemps == TModeTemporel::mDeclenche && reglages.trigger != TTrigger::tClavier;
  attenteTrigger_ = seuil;
  // The previous value starts at the end of the axis beyond the threshold, so the first line
  // cannot pass for a crossing: a rising trigger needs a value seen below the threshold first.
  if (seuil) precedent_ = reglages.trigger == TTrigger::tMontant ? graphe.monde[1].maxi : graphe.monde[1].mini;
}

// Clears the counts and both sets of points, requests a flush, queues the start command and only
// then accepts lines. A restart still pending from the relaxed mode is forgotten.
void TsessionTemporelle::demarre() {
  graphe.indexRoll = 0;
  indiceCourant_ = 0;
  graphe.setNbrePoints(0);
  graphe.setNbrePointsNew(0);
  premiereLigne_ = true;
  PremierAppel_ = true;
  relance_ = false;
  tZeroPC_ = horloge_();
  graphe.monde[0].maxi = reglages.dureeMax;
  vidage_ = true;
  envoie(reglages.startCommand);
  tempsActif_ = true;
  arme();
}

// The shown points are kept for the transfer, while an unfinished later sweep is dropped. Clearing
// relance_ turns a later finRelance into a no-op.
void TsessionTemporelle::arrete() {
  tempsActif_ = false;
  relance_ = false;
  envoie(reglages.stopCommand);
  graphe.setNbrePointsNew(0);
}

void TsessionTemporelle::raz() {
  arrete();
  graphe.setNbrePoints(0);
  graphe.setNbrePointsNew(0);
  indiceCourant_ = 0;
  graphe.indexRoll = 0;
}

// Second half of the restart begun in finBalayage, which has already reset the index and asked for
// the first line to be skipped.
void TsessionTemporelle::finRelance() {
  if (!relance_) return;
  relance_ = false;
  vidage_ = true;
  tempsActif_ = true;
  envoie(reglages.startCommand);
}

void TsessionTemporelle::prepareDessin() {
  graphe.modePoint = false;
  graphe.mondeMax = NbreColonnes_;
  graphe.monde[0].mini = 0;
  graphe.monde[0].maxi = reglages.dureeMax;
}

// The count goes to the set that ligne is writing: the shown points in the first sweep, the new
// ones afterwards.
void TsessionTemporelle::compteBalayage(int n) {
  if (PremierAppel_)
    graphe.setNbrePoints(n);
  else
    graphe.setNbrePointsNew(n);
}

void TsessionTemporelle::completeBalayage() {
  if (!PremierAppel_) {
    // The count must be moved over before the caller sets NbrePointsNew back to zero. After the
    // first sweep there is nothing to copy, its points being already in place.
    graphe.setNbrePoints(graphe.NbrePointsNew());
    graphe.copieNouveau(4);
  }
  indiceCourant_ = 0;
  PremierAppel_ = false;
}

void TsessionTemporelle::finBalayage() {
  const TModeTemporel mode = reglages.modeTemps;
  // In roll mode time runs on from one pass of the buffer to the next, so its zero must not move.
  if (mode != TModeTemporel::mRoll) tZeroPC_ = horloge_();
  switch (mode) {
    case TModeTemporel::mDeclenche:
      // A keyboard trigger or a single shot ends the acquisition here; otherwise the next sweep
      // waits for a new crossing.
      if (reglages.trigger == TTrigger::tClavier || reglages.monocoup) {
        arrete();
      } else {
        completeBalayage();
        graphe.setNbrePointsNew(0);
        arme();
      }
      break;
    case TModeTemporel::mRelaxe:
      completeBalayage();
      premiereLigne_ = true;
      graphe.setNbrePointsNew(0);
      if (!reglages.stopCommand.empty()) {
        // The board takes the stop before the next start: the window calls
        // finRelance after DelaiRelanceMs, lines meanwhile are ignored.
        tempsActif_ = false;
        envoie(reglages.stopCommand);
        relance_ = true;
      } else {
        envoie(reglages.startCommand);
      }
      break;
    case TModeTemporel::mRoll:
      // Only the write index goes back to 0: the point count stays, and the oldest points are
      // overwritten one by one.
      PremierAppel_ = false;
      graphe.indexRoll = 0;
      indiceCourant_ = 0;
      break;
  }
}

void TsessionTemporelle::ligne(const std::vector<std::string>& champs) {
  if (champs.empty() || !tempsActif_) return;
  const double maintenant = horloge_();
  // The first line after a start gives the time zero by its arrival and its values are not stored.
  if (premiereLigne_) {
    premiereLigne_ = false;
    tZeroPC_ = maintenant;
    return;
  }
  const int n = static_cast<int>(champs.size());
  const bool roll = reglages.modeTemps == TModeTemporel::mRoll;
  std::array<double, 5> v{};
  if (!reglages.tempsArduino) {
    NbreColonnes_ = std::min(n, 4);
    // Rounded down to the millisecond. The small addition saves a product that falls just short of
    // a whole number: 11.9999999999 still gives 0.012 s.
    v[0] = std::floor((maintenant - tZeroPC_) * 1000.0 + 1e-6) / 1000.0;
    for (int k = 1; k <= NbreColonnes_; ++k) v[static_cast<std::size_t>(k)] = StrToReel(champs[static_cast<std::size_t>(k - 1)]);
  } else {
    NbreColonnes_ = std::min(n - 1, 4);
    for (int k = 0; k <= NbreColonnes_; ++k) v[static_cast<std::size_t>(k)] = StrToReel(champs[static_cast<std::size_t>(k)]);
    // The board's time zero is that of the first point of a sweep, but in roll mode only that of
    // the first pass. While a threshold is awaited the index stays 0, so each line resets it and
    // the triggering line is at time 0.
    if (indiceCourant_ == 0 && !(roll && !PremierAppel_)) tZeroArduino_ = v[0];
    v[0] -= tZeroArduino_;
  }
  const bool nouveau = !PremierAppel_ && !roll;
  auto stocke = [&] {
    for (int k = 0; k <= NbreColonnes_; ++k) {
      graphe.monde[static_cast<std::size_t>(k)].valeurC = v[static_cast<std::size_t>(k)];
      graphe.stocke(k, indiceCourant_, v[static_cast<std::size_t>(k)], nouveau);
    }
  };
  // During the wait for the threshold each line overwrites slot 0, so the line that triggers is
  // already in place as the first point.
  stocke();
  // Without a channel the value is NaN, every comparison is false and the trigger cannot fire.
  const double valeur1 = NbreColonnes_ >= 1 ? v[1] : std::nan("");
  switch (reglages.modeTemps) {
    case TModeTemporel::mDeclenche:
      if (reglages.trigger != TTrigger::tClavier && attenteTrigger_) {
        const bool montant = reglages.trigger == TTrigger::tMontant;
        // A crossing takes two successive lines: with a rising threshold of 2.5, 2.4 then 2.6
        // fires, but 2.6 then 2.7 does not.
        const bool passe = montant ? (valeur1 >= seuilTrigger && seuilTrigger > precedent_)
                                   : (valeur1 <= seuilTrigger && seuilTrigger < precedent_);
        if (passe) {
          tZeroPC_ = maintenant;
          v[0] = 0;
          graphe.stocke(0, indiceCourant_, 0.0, nouveau);
          graphe.monde[0].valeurC = 0;
          compteBalayage(1);
          indiceCourant_ = 1;
          attenteTrigger_ = false;
        }
        precedent_ = valeur1;
      } else {
        ++indiceCourant_;
        compteBalayage(indiceCourant_);
      }
      break;
    case TModeTemporel::mRelaxe:
      ++indiceCourant_;
      compteBalayage(indiceCourant_);
      break;
    case TModeTemporel::mRoll:
      ++indiceCourant_;
      graphe.indexRoll = indiceCourant_;
      // After the first pass the buffer is full and its count must stay, whatever the write index.
      if (PremierAppel_) graphe.setNbrePoints(indiceCourant_);
      break;
  }
  // While waiting for the threshold the sweep has not begun: its time cannot
  // run out.
  const bool finTemps = !roll && !attenteTrigger_ && v[0] > reglages.dureeMax;
  if (indiceCourant_ > MaxIndexArduino - 1 || finTemps) finBalayage();
}

std::vector<std::string> TsessionTemporelle::lignesTransfert(const std::string& nomExe) const {
  const int mm = std::min(NbreColonnes_ >= 0 ? NbreColonnes_ : graphe.mondeMax, 4);
  std::vector<std::string> l = graphe.enTeteTransfert(nomExe, mm);
  if (mm < 0) return l;
  const TvecteurArduino& T = graphe.monde[0].Valeur;
  auto point = [&](int j, double origine) {
    std::string s = FloatToStrPoint(T[static_cast<std::size_t>(j)] - origine) + "\t";
    for (int k = 1; k <= mm; ++k) s += FloatToStrPoint(graphe.monde[static_cast<std::size_t>(k)].Valeur[static_cast<std::size_t>(j)]) + "\t";
    l.push_back(std::move(s));
  };
  if (reglages.modeTemps != TModeTemporel::mRoll) {
    // In the first sweep the index is the number of points taken so far, even after a stop. Later
    // it counts the sweep being built, so the shown count is used instead.
    const int n = std::min(PremierAppel_ ? indiceCourant_ : graphe.NbrePoints(), TailleVecteurArduino);
    for (int j = 0; j < n; ++j) point(j, 0);
    return l;
  }
  const int nbre = std::min(graphe.NbrePoints(), MaxIndexArduino);
  // Slot of the newest point. An indexRoll of 0 means that a pass has just ended, which puts the
  // newest point in the last slot.
  const int nw = graphe.indexRoll > 0 ? std::min(graphe.indexRoll, MaxIndexArduino) - 1 : nbre - 1;
  if (nw < 0) return l;
  const double t0 = T[static_cast<std::size_t>(nw)] - reglages.dureeMax;
  // The window lies wholly in the current pass. With a duration of 15 s and a newest time of 40,
  // t0 is 25; if slot 0 holds 10, rows start at the first time not below 25, written as 0.
  if (t0 > T[0]) {
    int j = 0;
    while (j < nw && T[static_cast<std::size_t>(j)] < t0) ++j;
    for (; j <= nw; ++j) point(j, t0);
  } else if (nbre < MaxIndexArduino) {
    // The buffer has never been filled and the window covers it all, so times count from its first
    // point.
    for (int j = 0; j <= nw; ++j) point(j, T[0]);
  } else {
    // The window reaches into the previous pass, whose remaining points lie after nw. If slot 0
    // holds 30 and t0 is 25, the old points from 25 on come first, then slots 0 to nw, which keeps
    // the times in order. Stopping at nw prevents a slot from being written twice.
    int k = MaxIndexArduino - 1;
    while (k > nw && !(T[static_cast<std::size_t>(k)] < t0)) --k;
    for (int j = k + 1; j < MaxIndexArduino; ++j) point(j, t0);
    for (int j = 0; j <= nw; ++j) point(j, t0);
  }
  return l;
}
