#pragma once

#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_scope.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The project snapshot the next planning run works on, and the last readiness test made of it.
// Copying and fingerprinting the project is the slow part of every scope click, so a snapshot
// is taken again only when the project changed; a change of scope or view rescopes the copy.
class PlanningSnapshotCache {
 public:
  // The snapshot of this project state under this scope and view, reused or rescoped where it
  // can be. The preflight of a kept readiness test of the same cards is handed on to it.
  const PlanningSnapshot& refresh(const ProjectAggregate& project, int domain_revision, const PlanningScope& scope,
                                  const PlanningViewContext& context, bool placement_mode);
  // The next refresh copies the project again.
  void forget_key() { key_.reset(); }
  const std::optional<PlanningSnapshot>& snapshot() const noexcept { return snapshot_; }

  // The cards a readiness test of the current snapshot looks at, sorted.
  QStringList test_selection(bool placement_mode) const;
  const std::optional<PlanningTestReport>& test_report() const noexcept { return test_report_; }
  // Keeps a test of the current snapshot; a run started next over the same cards finds its
  // preflight ready.
  void keep_test_report(const PlanningTestReport& report);
  void forget_test_report() { test_report_.reset(); }

 private:
  // What the snapshot was taken of. An equal key means an equal copy.
  struct Key {
    int domain_revision = 0;
    QString project_id{};
    QString updated_at{};
    PlanningScope scope{};
    PlanningViewContext context{};

    bool operator==(const Key&) const = default;
  };

  std::optional<PlanningSnapshot> snapshot_{};
  std::optional<Key> key_{};
  std::optional<PlanningTestReport> test_report_{};
};

}  // namespace zorvek
