#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/planning/services/proven_contradiction.h"
#include "application/planning/services/search_control.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

namespace zorvek {

// The proven-contradiction test (proven_resource_contradiction) on a thread of its own, so
// that the search need not wait for it: its verdict only matters when it proves a
// contradiction, and then the search is told to stop and its result is dropped. The test
// reads its own copy of the project and the graph, so the search may change the workspace
// meanwhile.
class BackgroundContradictionProof {
 public:
  BackgroundContradictionProof(ProjectAggregate project, QStringList card_ids, CompoundPlanningGraph graph,
                               CancellationEvent cancel_event);
  // Asks the test to stop and waits for it.
  ~BackgroundContradictionProof();

  BackgroundContradictionProof(const BackgroundContradictionProof&) = delete;
  BackgroundContradictionProof& operator=(const BackgroundContradictionProof&) = delete;

  // Whether the test has proven a contradiction by now; cheap enough for a search's stop test.
  bool proven() const noexcept { return proven_.load(std::memory_order_acquire); }

  // The contradiction once the test has ended, waiting for it: none when it proved nothing
  // or the run was cancelled while it worked. A fault of the test reaches the caller.
  std::optional<ProvenContradiction> verdict();
  // The same, unless `give_up` says so before the test has ended: the test is then stopped and
  // its verdict is none, with finished() false, so that a run past its time does not wait for
  // a proof that its time never covered.
  std::optional<ProvenContradiction> verdict(const std::function<bool()>& give_up);
  // Whether the test ran to its end (a verdict after which it is known whether it proved one).
  bool finished() const noexcept { return finished_.load(std::memory_order_acquire); }

 private:
  void prove();

  const ProjectAggregate project_;
  const QStringList card_ids_;
  const CompoundPlanningGraph graph_;
  const CancellationEvent cancel_event_;
  std::atomic<bool> proven_{false};
  std::atomic<bool> abandoned_{false};
  std::atomic<bool> finished_{false};
  std::optional<ProvenContradiction> contradiction_{};
  std::exception_ptr fault_{};
  std::thread thread_{};  // started last, once every field it reads is set
};

}  // namespace zorvek
