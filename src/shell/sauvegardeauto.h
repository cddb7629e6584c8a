// The auto-save off the event loop: when a copy of the document is taken
// (the planner, fed with events and the time), and the worker that writes a
// copy to the auto-save file while the user goes on. The window keeps only a
// timer that asks the planner; the copy is taken on the event loop (the
// document and the evaluation are single-threaded), the file written by the
// worker, which reads nothing but its copy.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "docfiles/ecritkw3.h"

// What the window does when it asks the planner.
struct TdecisionSauvegarde {
  bool copier = false;     // take the copy now and hand it to the worker
  long long attente = -1;  // ask again in this many ms; -1: nothing waits
  bool operator==(const TdecisionSauvegarde&) const = default;
};

// When to take the copy. Times in ms on any steady clock.
//  - A change waits until the interval since the last copy has run out
//    (the first one is taken at once); an urgent change (a page added or
//    deleted, points typed) does not wait for the interval.
//  - Never while a command is at work (its dialog, a reading, a fit, a
//    macro: the document may be half changed), nor while the worker still
//    writes the previous copy: the changes meanwhile make one copy.
//  - The interval is ten times what the last copy cost the event loop, at
//    least intervalleMin: the copies take a tenth of it at most.
//  - A failed write leaves the changes waiting, tried again after
//    delaiApresEchec.
//  - A document that its file holds as it is needs no copy (utile false):
//    what waited is dropped.
class TplanSauvegardeAuto {
public:
  static constexpr long long intervalleMin = 250;
  static constexpr long long attenteOccupe = 100;
  static constexpr long long attenteEcriture = 50;
  static constexpr long long delaiApresEchec = 5000;

  // The document changed.
  void change(long long t, bool urgent = false);
  // What to do at t.
  TdecisionSauvegarde examine(long long t, bool occupe, bool ecritureEnCours, bool utile);
  // The copy was taken at t, costing duree ms on the event loop.
  void copiePrise(long long t, long long duree);
  // The worker ended at t (ok: the file holds the copy).
  void ecritureFinie(long long t, bool ok);
  // Something waits to be copied.
  bool enAttente() const { return enAttente_; }
  long long intervalle() const { return intervalle_; }

private:
  bool enAttente_ = false;
  bool urgent_ = false;
  bool copieFaite_ = false;
  long long derniereCopie_ = 0;
  long long intervalle_ = intervalleMin;
  long long pasAvant_ = 0;  // nothing before this (after a failure)
};

// The worker: writes one copy at a time to its file, on a thread of its own.
class TecritureDifferee {
public:
  struct Tresultat {
    bool ok = false;
    int raison = 0;  // the system's error number of a failure (0: unknown)
  };
  TecritureDifferee() = default;
  ~TecritureDifferee();
  TecritureDifferee(const TecritureDifferee&) = delete;
  TecritureDifferee& operator=(const TecritureDifferee&) = delete;

  // Starts writing copie to nom; a write still running is waited for first
  // (its result is then lost: callers ask enCours() before).
  void lance(std::shared_ptr<const TinstantaneKw3> copie, std::string nom);
  bool enCours() const { return fil_.joinable() && !fini_.load(std::memory_order_acquire); }
  // The result of the last write once it has ended, given once; nothing
  // while it runs or when it was already given.
  std::optional<Tresultat> resultat();
  // Waits for the write in progress; its result as resultat().
  std::optional<Tresultat> attends();

private:
  std::thread fil_;
  std::atomic<bool> fini_{false};
  Tresultat resultat_;
};
