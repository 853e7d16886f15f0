/*
 * Runs the contradiction test on one thread, started by the constructor and joined by the
 * destructor or by the first verdict. prove() writes contradiction_ or fault_ and only then raises
 * the flags, while verdict() joins before it reads either, so these two plain fields need no lock.
 * Stopping is cooperative: abandoned_ and the cancel event are looked at only when the test calls
 * its stop callback.
 */
#include "application/planning/services/background_contradiction_proof.h"

#include "application/planning/services/yielding_thread.h"
#include "application/planning/workspace/batch_records.h"

#include <chrono>
#include <thread>
#include <utility>

namespace zorvek {

BackgroundContradictionProof::BackgroundContradictionProof(ProjectAggregate project, QStringList card_ids,
                                                           CompoundPlanningGraph graph, CancellationEvent cancel_event)
    : project_(std::move(project)),
      card_ids_(std::move(card_ids)),
      graph_(std::move(graph)),
      cancel_event_(std::move(cancel_event)),
      thread_([this] { prove(); }) {}

BackgroundContradictionProof::~BackgroundContradictionProof() {
  abandoned_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void BackgroundContradictionProof::prove() {
  yield_this_thread_to_the_search();
  try {
    contradiction_ = proven_resource_contradiction(project_, card_ids_, graph_, [this] {
      return abandoned_.load(std::memory_order_relaxed) || cancel_event_.is_set();
    });
    if (contradiction_) proven_.store(true, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
  } catch (const BatchPlanningCancelled&) {
    // The run ended or was cancelled first; nothing was proven.
  } catch (...) {
    fault_ = std::current_exception();
    finished_.store(true, std::memory_order_release);
  }
}

std::optional<ProvenContradiction> BackgroundContradictionProof::verdict(const std::function<bool()>& give_up) {
  // The wait is the run's only pause, and a run that gives up must stop at once.
  constexpr std::chrono::milliseconds POLL{2};
  while (!finished() && !give_up()) std::this_thread::sleep_for(POLL);
  if (!finished()) abandoned_.store(true, std::memory_order_relaxed);
  return verdict();
}

std::optional<ProvenContradiction> BackgroundContradictionProof::verdict() {
  if (thread_.joinable()) thread_.join();
  // The exchange clears fault_, so the fault is thrown once and a later call returns an empty
  // contradiction_.
  if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
  return contradiction_;
}

}  // namespace zorvek
