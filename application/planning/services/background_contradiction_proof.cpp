#include "application/planning/services/background_contradiction_proof.h"

#include "application/planning/workspace/batch_records.h"

#include <chrono>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace zorvek {

namespace {

// The proof only ever stops a search that could not succeed, so where the cores are shared
// the search comes first: the proof's thread, and the solver's threads that it starts, yield
// to it. A core of its own the proof still uses in full. On Linux the niceness is the
// thread's own; elsewhere the proof keeps the normal priority.
void yield_to_the_search() {
#if defined(__linux__)
  constexpr int PROOF_NICENESS = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), PROOF_NICENESS);
#endif
}

}  // namespace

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
  yield_to_the_search();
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
  if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
  return contradiction_;
}

}  // namespace zorvek
