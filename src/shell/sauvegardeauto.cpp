/*
 * Decides when a changed document is copied and writes that copy on a separate thread. Changes are
 * reported to the planner, examine says whether to copy or how long to wait, and copiePrise and
 * ecritureFinie feed the outcome back. The planner and the worker share no state: the caller
 * carries results between them.
 */
#include "shell/sauvegardeauto.h"

#include <algorithm>
#include <utility>

// ---- Planner ---------------------------------------------------------------------------------

void TplanSauvegardeAuto::change(long long, bool urgent) {
  enAttente_ = true;
  urgent_ = urgent_ || urgent;
}

TdecisionSauvegarde TplanSauvegardeAuto::examine(long long t, bool occupe, bool ecritureEnCours, bool utile) {
  if (!enAttente_) return {};
  if (!utile) {
    enAttente_ = urgent_ = false;
    return {};
  }
  if (occupe) return {false, attenteOccupe};
  if (ecritureEnCours) return {false, attenteEcriture};
  long long prete = pasAvant_;
  // An urgent change skips the interval but not pasAvant_. After a copy at 1000 that cost 60 ms,
  // the interval is 600, so asking at 1200 answers: wait 400.
  if (copieFaite_ && !urgent_) prete = std::max(prete, derniereCopie_ + intervalle_);
  if (t < prete) return {false, prete - t};
  return {true, -1};
}

void TplanSauvegardeAuto::copiePrise(long long t, long long duree) {
  enAttente_ = urgent_ = false;
  copieFaite_ = true;
  derniereCopie_ = t;
  intervalle_ = std::max(intervalleMin, 10 * std::max(0LL, duree));
}

void TplanSauvegardeAuto::ecritureFinie(long long t, bool ok) {
  if (ok) return;
  // The file does not hold the changes: they wait again, not at once.
  enAttente_ = true;
  pasAvant_ = t + delaiApresEchec;
}

// ---- Worker ----------------------------------------------------------------------------------

TecritureDifferee::~TecritureDifferee() { attends(); }

void TecritureDifferee::lance(std::shared_ptr<const TinstantaneKw3> copie, std::string nom) {
  // Assigning to a std::thread that is still joinable would end the program.
  if (fil_.joinable()) fil_.join();
  fini_.store(false, std::memory_order_release);
  resultat_ = {};
  fil_ = std::thread([this, copie = std::move(copie), nom = std::move(nom)] {
    Tresultat r;
    try {
      r.ok = copie->ecrit(nom, r.raison);
    } catch (...) {
      r.ok = false;
    }
    resultat_ = r;
    // Stored last: the acquire load that sees true also sees resultat_ complete.
    fini_.store(true, std::memory_order_release);
  });
}

std::optional<TecritureDifferee::Tresultat> TecritureDifferee::resultat() {
  if (!fil_.joinable() || !fini_.load(std::memory_order_acquire)) return std::nullopt;
  fil_.join();
  return resultat_;
}

std::optional<TecritureDifferee::Tresultat> TecritureDifferee::attends() {
  if (!fil_.joinable()) return std::nullopt;
  fil_.join();
  return resultat_;
}
