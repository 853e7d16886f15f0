/*
 * Fronts the checks of one project: the constructor wires the check families to one reader, and
 * the preview calls are forwarded to two helpers that are given those families. A full run judges
 * the reader's project and keeps its findings and the state derived from them. Suppressing and
 * restoring a finding go through the writer instead, by publishing an edited copy of the project.
 * Built over a plain reader, the service has no writer, so those two throw.
 */
#include "application/checks/check_service.h"

#include "application/checks/full_check_run.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/time_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zorvek {

// The service is both wrapped in an owned reader and kept as the writer; it is held by pointer and
// must outlive this object.
CheckService::CheckService(ProjectService& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(nullptr, std::make_unique<ProjectServiceReader>(projects), &projects, std::move(rules)) {}

CheckService::CheckService(const ProjectReader& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(&projects, nullptr, nullptr, std::move(rules)) {}

// Members initialise in declaration order, and later ones depend on earlier ones: the reader must
// be settled before the rules, state and derivations dereference it. The choice tests the member
// owned_reader_, since the parameter is already moved from. An owned reader wins over the raw
// pointer, which otherwise must outlive this object. Null rules are replaced by a service over the
// same reader.
CheckService::CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader,
                           ProjectService* writer, std::shared_ptr<const RuleReadService> rules)
    : owned_reader_(std::move(owned_reader)),
      reader_(owned_reader_ ? owned_reader_.get() : reader),
      writer_(writer),
      rules_(rules ? std::move(rules) : std::make_shared<const RuleReadService>(*reader_)),
      check_state_(reader_->project().check_state),
      derivations_(*reader_),
      builtin_(*reader_, derivations_),
      rule_checks_(derivations_),
      change_previews_(families()),
      single_previews_(families()) {}

// The bundle refers to this object's own members, so it must not be used after the service is
// gone.
CheckFamilies CheckService::families() {
  return {.projects = *reader_,
          .rules = *rules_,
          .derivations = derivations_,
          .builtin = builtin_,
          .rule_checks = rule_checks_,
          .conflict_checks = conflict_checks_};
}

// The operation name opens the message, as in "suppress needs the check service of the open
// project".
ProjectService& CheckService::writer(const char* operation) const {
  if (writer_ == nullptr) {
    throw std::logic_error(std::string(operation) + " needs the check service of the open project");
  }
  return *writer_;
}

void CheckService::suppress(const CheckIssue& issue, const QString& reason) {
  ProjectService& service = writer("suppress");
  // Only these two severities pass; an unknown one is refused just like an error.
  if (issue.severity != u"warning" && issue.severity != u"suggestion") {
    throw ValidationError(QStringLiteral("A kötelező hibák nem hagyhatók figyelmen kívül."));
  }
  // Trimming comes before the empty test, so a reason of spaces alone is refused.
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) throw ValidationError(QStringLiteral("A figyelmen kívül hagyás indoklása kötelező."));
  ProjectAggregate candidate = service.project();
  const QString now = utc_now();
  // The fingerprint is the key: suppressing the same finding again replaces its entry, with the
  // new reason and both times set to now.
  candidate.issue_suppressions.insert_or_assign(
      issue.fingerprint,
      IssueSuppression{.fingerprint = issue.fingerprint, .reason = trimmed, .created_at = now, .updated_at = now});
  // The editors' undo history stays: hiding a finding changes nothing they edited.
  service.publish_candidate(std::move(candidate), false);
}

void CheckService::restore(const QString& fingerprint) {
  ProjectService& service = writer("restore");
  // An unknown fingerprint returns before the copy, so nothing is published.
  if (!service.project().issue_suppressions.contains(fingerprint)) return;
  ProjectAggregate candidate = service.project();
  candidate.issue_suppressions.erase(fingerprint);
  service.publish_candidate(std::move(candidate), false);
}

std::vector<CheckIssue> CheckService::run() {
  // The null test must come first: without a writer the project counts as not dirty.
  std::vector<CheckIssue> issues =
      full_check_issues(reader_->project(), families(), export_readiness_, writer_ != nullptr && writer_->dirty());
  check_state_ = full_check_state(issues);
  last_issues_ = issues;
  return issues;
}

PlacementPreview CheckService::preview_placement_snapshot(const std::vector<Placement>& placements) {
  return change_previews_.preview_placement_snapshot(placements);
}

PlacementPreview CheckService::evaluate_placement_snapshot(const std::vector<Placement>& placements) {
  return change_previews_.evaluate_placement_snapshot(placements);
}

PlacementPreview CheckService::preview_card_change(const QString& card_id, const LessonCard& candidate) {
  return change_previews_.preview_card_change(card_id, candidate);
}

PlacementPreview CheckService::preview_card_changes(const std::vector<LessonCard>& candidates) {
  return change_previews_.preview_card_changes(candidates);
}

PlacementPreview CheckService::preview_teaching_task_change(const QStringList& before_ids,
                                                            const std::vector<LessonCard>& candidates) {
  return change_previews_.preview_teaching_task_change(before_ids, candidates);
}

PlacementPreview CheckService::preview_card_removal(const QString& card_id) {
  return change_previews_.preview_card_removal(card_id);
}

std::vector<CheckIssue> CheckService::preview_project_issues(const ProjectAggregate& candidate,
                                                             DailyMinimum daily_minimum) {
  return change_previews_.preview_project_issues(candidate, daily_minimum);
}

std::vector<CheckIssue> CheckService::preview_added_placement_issues(const ProjectAggregate& candidate,
                                                                     const QStringList& added_ids,
                                                                     const AddedPlacementContext& context) {
  return change_previews_.preview_added_placement_issues(candidate, added_ids, context);
}

std::vector<CheckIssue> CheckService::introduced_or_worsened_issues(const std::vector<CheckIssue>& baseline,
                                                                    const std::vector<CheckIssue>& candidate,
                                                                    DailyMinimum daily_minimum) const {
  // The qualifier is needed: inside the class the bare name finds this three-argument member,
  // which hides the free function. Suppressions come from the reader's project at the time of the
  // call.
  return zorvek::introduced_or_worsened_issues(baseline, candidate, reader_->project().issue_suppressions, daily_minimum);
}

std::vector<CheckIssue> CheckService::preview_baseline_issues(const std::vector<PlacementFact>* facts) {
  return change_previews_.preview_baseline_issues(facts);
}

PlacementPreview CheckService::preview_placement(const QString& card_id, const Placement& candidate,
                                                 const SinglePlacementContext& context) {
  return single_previews_.preview_placement(card_id, candidate, context);
}

}  // namespace zorvek
