#include "ui/planning/planning_snapshot_cache.h"

#include "domain/sorted_texts.h"

#include <algorithm>

namespace zorvek {

const PlanningSnapshot& PlanningSnapshotCache::refresh(const ProjectAggregate& project, int domain_revision,
                                                       const PlanningScope& scope, const PlanningViewContext& context,
                                                       bool placement_mode) {
  Key key{.domain_revision = domain_revision,
          .project_id = project.metadata.id,
          .updated_at = project.metadata.updated_at,
          .scope = scope,
          .context = context};
  if (snapshot_ && key_ == key) {
    // The same state as a fresh snapshot would have: nothing prepared for an earlier run.
    snapshot_->prepared_preflight.reset();
    snapshot_->prepared_global_domains.reset();
  } else if (snapshot_ && key_ && key_->domain_revision == key.domain_revision && key_->project_id == key.project_id &&
             key_->updated_at == key.updated_at) {
    // Only the scope or the view changed: the project copy and its fingerprint still hold,
    // and hashing the whole project again would stall every click on the scope controls.
    snapshot_ = rescope_planning_snapshot(*snapshot_, scope, key.context);
    key_ = std::move(key);
  } else {
    snapshot_ = build_planning_snapshot(project, scope, key.context);
    key_ = std::move(key);
  }
  const MaterializedPlanningScope& resolved = snapshot_->scope;

  // A readiness test of this very state already holds the preflight a run would compute.
  if (test_report_ && test_report_->prepared_preflight && test_report_->project_fingerprint == snapshot_->fingerprint) {
    QStringList expected =
        placement_mode && !resolved.unplaced_card_ids.isEmpty() ? resolved.unplaced_card_ids : resolved.card_ids;
    std::sort(expected.begin(), expected.end());
    if (test_report_->selected_card_ids == expected) snapshot_->prepared_preflight = test_report_->prepared_preflight;
  }
  return *snapshot_;
}

QStringList PlanningSnapshotCache::test_selection(bool placement_mode) const {
  if (!snapshot_) return {};
  const MaterializedPlanningScope& scope = snapshot_->scope;
  const bool unplaced = placement_mode && !scope.unplaced_card_ids.isEmpty();
  return sorted_distinct(unplaced ? scope.unplaced_card_ids : scope.card_ids);
}

void PlanningSnapshotCache::keep_test_report(const PlanningTestReport& report) {
  test_report_ = report;
  if (report.prepared_preflight && snapshot_) snapshot_->prepared_preflight = report.prepared_preflight;
}

}  // namespace zorvek
