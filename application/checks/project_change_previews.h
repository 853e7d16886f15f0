#pragma once

// What a change of placements, cards or teaching tasks would do to the realtime findings of
// the owner's project, judged on candidates that share every untouched collection with it.

#include "application/checks/check_families.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "application/checks/travel_checks.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The narrowed inputs of one realtime issue set of the previews; each absent one is the
// facts (every placement's fact of the project when those are absent too).
struct RealtimeIssueInputs {
  const std::vector<const PlacementFact*>* facts = nullptr;
  const std::vector<const PlacementFact*>* rule_scope_facts = nullptr;  // only rules matching one
  const std::vector<TeacherOccurrence>* travel_occurrences = nullptr;
  const std::vector<const PlacementFact*>* builtin_facts = nullptr;
  const std::vector<const PlacementFact*>* conflict_facts = nullptr;
  PlacementFeasibilityIndex* index = nullptr;  // narrows the rules' facts when current
  // False: the whole-plan rule types are left out (a preview of a few added cards).
  bool whole_plan_rules = true;
};

// The narrowed inputs of an add-only preview: the facts the session already holds.
struct AddedPlacementContext {
  const std::vector<PlacementFact>* existing_facts = nullptr;  // of every live placement
  const std::vector<TeacherOccurrence>* existing_occurrences = nullptr;  // of every live placement
  PlacementFeasibilityIndex* index = nullptr;
  // The live occurrences are the current index's, read under the days the added cards
  // touch; a judge of many trials then never walks every occurrence of the school.
  bool occurrences_from_index = false;
};

// Previews of hypothetical changes against the owner's project, which they never write: the
// realtime findings that the change introduces or makes worse. The check service answers its
// previews through this; see there for each one.
class ProjectChangePreviews {
 public:
  explicit ProjectChangePreviews(CheckFamilies checks) : checks_(checks) {}

  PlacementPreview preview_placement_snapshot(const std::vector<Placement>& placements);
  PlacementPreview evaluate_placement_snapshot(const std::vector<Placement>& placements);
  PlacementPreview preview_card_change(const QString& card_id, const LessonCard& candidate);
  PlacementPreview preview_card_changes(const std::vector<LessonCard>& candidates);
  PlacementPreview preview_teaching_task_change(const QStringList& before_ids, const std::vector<LessonCard>& candidates);
  PlacementPreview preview_card_removal(const QString& card_id);
  std::vector<CheckIssue> preview_project_issues(const ProjectAggregate& candidate, DailyMinimum daily_minimum);
  std::vector<CheckIssue> preview_added_placement_issues(const ProjectAggregate& candidate, const QStringList& added_ids,
                                                         const AddedPlacementContext& context);
  std::vector<CheckIssue> preview_baseline_issues(const std::vector<PlacementFact>* facts);

 private:
  using Facts = std::vector<const PlacementFact*>;
  std::vector<CheckIssue> realtime_issues(const ProjectAggregate& project, const RealtimeIssueInputs& inputs);
  std::vector<CheckIssue> realtime_issues(const ProjectAggregate& project) { return realtime_issues(project, {}); }
  PlacementPreview preview_project_change(const ProjectAggregate& candidate);

  CheckFamilies checks_;
};

}  // namespace zorvek
