#pragma once

#include "application/checks/builtin_checks.h"
#include "application/checks/check_derivation_cache.h"
#include "application/checks/check_families.h"
#include "application/checks/compound_planning_graph.h"
#include "application/checks/export_readiness.h"
#include "application/checks/fact_issue.h"
#include "application/checks/issue_fingerprint.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "application/checks/project_change_previews.h"
#include "application/checks/rule_checks.h"
#include "application/checks/rule_read_service.h"
#include "application/checks/single_placement_preview.h"
#include "application/checks/student_conflict_checks.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;

// The check engine of one project owner: the full check run, the previews of hypothetical
// changes and the user's suppressions, put together from the built-in, travel, structure,
// conflict group and rule checks over placement facts. Checks never raise on broken data: a
// dangling reference becomes a finding or an empty answer. The full run lives in
// full_check_run.h, the previews in project_change_previews.h and single_placement_preview.h;
// the service owns the families they share.
class CheckService {
 public:
  // Over the open project: everything, suppressions included.
  explicit CheckService(ProjectService& projects, std::shared_ptr<const RuleReadService> rules = nullptr);
  // Over a read-only owner (a detached copy): checks and previews, no suppressions.
  explicit CheckService(const ProjectReader& projects, std::shared_ptr<const RuleReadService> rules = nullptr);

  CheckService(const CheckService&) = delete;
  CheckService& operator=(const CheckService&) = delete;

  const ProjectReader& projects() const { return *reader_; }
  const RuleReadService& rules() const { return *rules_; }
  // The sorted findings and the summary of the last full run; the stored state at first.
  const std::vector<CheckIssue>& last_issues() const { return last_issues_; }
  const ProjectCheckState& check_state() const { return check_state_; }
  // Puts a saved result back, or starts afresh from a newly opened project's stored state
  // with no findings; the editing session does this across a project replacement.
  void restore_run_state(ProjectCheckState check_state, std::vector<CheckIssue> last_issues) {
    check_state_ = std::move(check_state);
    last_issues_ = std::move(last_issues);
  }

  // Hides a warning or suggestion under its fingerprint with the trimmed reason, replacing
  // an earlier reason. Raises ValidationError for other severities, a blank reason or a
  // project that fails validation; the project stays as it was then.
  void suppress(const CheckIssue& issue, const QString& reason);
  // Removes the suppression of the fingerprint; nothing happens when there is none.
  void restore(const QString& fingerprint);

  // The cached derivations of the owner's project (see CheckDerivationCache).
  QList<TimetableRule> effective_rules(const ProjectAggregate& project) { return derivations_.effective_rules(project); }
  CardPairSet parallel_card_pairs(const ProjectAggregate& project) { return derivations_.parallel_card_pairs(project); }
  std::shared_ptr<const CompoundPlanningGraph> compound_graph(const ProjectAggregate& project) {
    return derivations_.compound_graph(project);
  }

  // The families of checks that the full run and the previews put together, sharing this
  // owner's cached derivations.
  BuiltinChecks& builtin_checks() { return builtin_; }
  RuleChecks& rule_checks() { return rule_checks_; }
  StudentConflictChecks& student_conflict_checks() { return conflict_checks_; }

  // The output core's KRÉTA readiness findings join every later full run; without a probe the
  // full run has none.
  void set_export_readiness_probe(ExportReadinessProbe probe) { export_readiness_ = std::move(probe); }

  // The full check of the owner's current project: the built-in, travel, structure and
  // conflict group findings, then every effective rule and the KRÉTA export readiness,
  // suppressions marked, sorted by
  // severity, check type and fingerprint. Keeps the list and its summary in last_issues and
  // check_state; the project itself, its revision and its dirty flag stay untouched.
  std::vector<CheckIssue> run();

  // Previews of hypothetical changes against the owner's project, which they never write:
  // the realtime findings that the change introduces or makes worse.
  //
  // A complete new set of placements.
  PlacementPreview preview_placement_snapshot(const std::vector<Placement>& placements);
  // Every unsuppressed realtime finding of a complete set of placements, in the order found.
  PlacementPreview evaluate_placement_snapshot(const std::vector<Placement>& placements);
  // Edited cards; unknown ids give (or are left out of) the empty preview.
  PlacementPreview preview_card_change(const QString& card_id, const LessonCard& candidate);
  PlacementPreview preview_card_changes(const std::vector<LessonCard>& candidates);
  // A teaching task's cards replaced: cards that stay keep their placement, new ones start unplaced.
  PlacementPreview preview_teaching_task_change(const QStringList& before_ids, const std::vector<LessonCard>& candidates);
  PlacementPreview preview_card_removal(const QString& card_id);
  // The sorted findings that a candidate project introduces or makes worse; the daily
  // minimum counts only when asked for (a plan about to be applied).
  std::vector<CheckIssue> preview_project_issues(const ProjectAggregate& candidate,
                                                 DailyMinimum daily_minimum = DailyMinimum::Skipped);
  // For a candidate that only places cards unplaced in the owner's project: its sorted
  // findings (information included) that name an added card, without a baseline. Any other
  // candidate is answered like preview_project_issues.
  std::vector<CheckIssue> preview_added_placement_issues(const ProjectAggregate& candidate, const QStringList& added_ids,
                                                         const AddedPlacementContext& context = {});
  std::vector<CheckIssue> introduced_or_worsened_issues(const std::vector<CheckIssue>& baseline,
                                                        const std::vector<CheckIssue>& candidate,
                                                        DailyMinimum daily_minimum = DailyMinimum::Skipped) const;
  // The realtime findings of the owner's project over the facts (all of its facts when none).
  std::vector<CheckIssue> preview_baseline_issues(const std::vector<PlacementFact>* facts = nullptr);

  // Placing one card at one target: the cheapest preview, asked for every cell of a drag.
  // Without effective rules and terminal activities only the built-in and travel checks of
  // the card's neighbours run; with an index the rules are judged over the card's
  // neighbourhood and the card's baselines are kept in the index.
  PlacementPreview preview_placement(const QString& card_id, const Placement& candidate,
                                     const SinglePlacementContext& context = {});

 private:
  CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader, ProjectService* writer,
               std::shared_ptr<const RuleReadService> rules);
  ProjectService& writer(const char* operation) const;
  CheckFamilies families();

  std::unique_ptr<ProjectReader> owned_reader_;
  const ProjectReader* reader_;
  ProjectService* writer_;
  std::shared_ptr<const RuleReadService> rules_;
  std::vector<CheckIssue> last_issues_;
  ProjectCheckState check_state_;
  ExportReadinessProbe export_readiness_;

  CheckDerivationCache derivations_;
  BuiltinChecks builtin_;
  RuleChecks rule_checks_;
  StudentConflictChecks conflict_checks_;
  ProjectChangePreviews change_previews_;
  SinglePlacementPreviews single_previews_;
};

}  // namespace zorvek
