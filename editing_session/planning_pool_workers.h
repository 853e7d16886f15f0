#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_control.h"
#include "application/planning/units/prepared_global_placement_domains.h"
#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"
#include "editing_session/planning_service_entries.h"

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace zorvek {

// What identifies one set of prepared solver domains: the page builds it, the preparation
// hands it back unchanged, and the page uses the domains only for a run with the same key.
struct DomainPreparationKey {
  QString snapshot_fingerprint{};
  PlanningMode mode = PlanningMode::Placement;
  QStringList lesson_ids{};  // sorted
  bool assign_rooms = false;
  int candidate_limit = 0;

  bool operator==(const DomainPreparationKey&) const = default;
};

// The signals of one domain preparation. It lives on the GUI thread and is emitted from the
// pool's thread, so the page's handlers run queued on the GUI thread, in emission order.
class DomainPreparationSignals : public QObject {
  Q_OBJECT

 signals:
  void completed(int generation, const zorvek::DomainPreparationKey& key,
                 const std::shared_ptr<const zorvek::PreparedGlobalPlacementDomains>& domains);
  void failed(int generation, const QString& message);
  void cancelled(int generation);
};

// The signals of one in-process planning run: the same four, with the same arguments, as
// the planning process runtime's, so the page connects both to the same handlers.
class PlanningWorkerSignals : public QObject {
  Q_OBJECT

 signals:
  void progress(int generation, zorvek::PlanningMode mode, int done, int total, const QString& stage);
  void completed(int generation, zorvek::PlanningMode mode, const zorvek::PlanningRunResult& result);
  void failed(int generation, const QString& message);
  void cancelled(int generation);
};

// What a domain preparation is handed: the page's private copy of the project (for a
// regeneration without the placements of the cards to plan again) and what to prepare.
struct DomainPreparationRequest {
  int generation = 0;
  DomainPreparationKey key{};
  ProjectAggregate project{};
  PlanningViewContext context{};
  QStringList lesson_ids{};  // sorted
  std::map<QString, Placement> preferred_placements{};  // empty for placement runs
  int candidate_limit = 0;
  CancellationEvent cancel_event{};
};

// Builds the exact global solver's candidate domains ahead of a deep run, on a detached copy
// of the project, so that the run can start from them. It never touches the open project.
// Run once by the page's one-thread pool; emits exactly one final signal. Connect to
// `reporter` before starting it; the page keeps the task until its final signal arrived
// (the pool does not delete it).
class DomainPreparationWorker : public QRunnable {
 public:
  explicit DomainPreparationWorker(DomainPreparationRequest request);

  void run() override;

  // Created with the task, on the constructing thread.
  const std::unique_ptr<DomainPreparationSignals> reporter;

 private:
  DomainPreparationRequest request_;
};

// What an in-process planning run is handed (a full regeneration is a regeneration with its
// settings' flag). The run's one budget is that of its settings, in every mode.
struct PlanningRunRequest {
  int generation = 0;
  PlanningMode mode = PlanningMode::Placement;
  PlanningSnapshot snapshot{};
  CancellationEvent cancel_event{};
  PlanningProtection protection{};
  OptimisationSettings settings{};
};

// Runs one planning service inside the program's process, on the page's one-thread pool:
// the page uses it only when a run may not go to a child process. The service works on the
// snapshot's detached copy. Emits any number of progress signals, then exactly one final
// signal; a failure carries "A vizsgálat nem fejezhető be: " and the error's text.
class PlanningWorker : public QRunnable {
 public:
  explicit PlanningWorker(PlanningRunRequest request);

  void run() override;

  const std::unique_ptr<PlanningWorkerSignals> reporter;

 private:
  PlanningRunRequest request_;
};

}  // namespace zorvek
