/*
 * Runs a plan through a series of checks, builds the outcome on a copy of the project and
 * publishes that copy only if something changed. The adapter remembers the fingerprints of
 * finished plans, so committing the same plan again reports no change before the other checks run.
 * It holds references to the project service and the review session, which must both outlive it.
 */
#include "importing/services/teaching_assignment_commit.h"

#include "domain/errors.h"
#include "fingerprints/stable_fingerprint.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/savable_candidate.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_support.h"

#include <algorithm>

namespace zorvek {

TeachingAssignmentImportCommitAdapter::TeachingAssignmentImportCommitAdapter(ProjectService& projects,
                                                                             const TeachingAssignmentReviewSession& session)
    : projects_(projects), session_(session) {}

QString TeachingAssignmentImportCommitAdapter::current_project_revision() const { return project_revision(projects_.project()); }

// Also marks the plan as applied, so a later commit of it returns at the first check. All change
// counters stay zero.
TeachingAssignmentCommitSummary TeachingAssignmentImportCommitAdapter::no_change(const LessonCardImportPlan& plan) {
  applied_.insert(plan.fingerprint);
  return {.assignments_unchanged = static_cast<qint64>(plan.assignments.size()), .stable_import_fingerprint = plan.fingerprint};
}

TeachingAssignmentCommitSummary TeachingAssignmentImportCommitAdapter::commit(const LessonCardImportPlan& plan,
                                                                             const QString& expected_revision) {
  if (applied_.contains(plan.fingerprint)) return no_change(plan);
  if (!plan.can_commit()) {
    QStringList codes;
    for (const LessonCardPlanBlocker& blocker : plan.blockers) codes.append(blocker.code);
    throw PlanInvalidError(codes);
  }
  // The fingerprint is computed with its own field empty, so it has to be cleared on a copy before
  // hashing. Any difference in the hashed data then shows up as a stale preview.
  LessonCardImportPlan unsigned_plan = plan;
  unsigned_plan.fingerprint.clear();
  if (stable_fingerprint(canonical_data(unsigned_plan)) != plan.fingerprint) throw StalePreviewError();
  const XlsxFileEvidence& evidence = session_.file_evidence();
  if (evidence.path.isEmpty()) throw CommitFailedError();
  verify_file_evidence(evidence);
  if (evidence.sha256 != plan.artifact_fingerprint) throw StalePreviewError();
  // The plan's own creation time and removal choice are handed back, so a differing fingerprint
  // points to the session's state and not to these two inputs.
  if (session_.build_card_plan(plan.created_at, plan.remove_missing_assignments).fingerprint != plan.fingerprint) {
    throw StalePreviewError();
  }
  const ProjectAggregate& open = projects_.project();
  // The caller's revision, the plan's revision and the current one must all agree. A mismatch is
  // accepted only when the project already holds what the plan asks for, and then nothing is
  // written.
  if (current_project_revision() != expected_revision || expected_revision != plan.expected_project_revision) {
    if (assignment_plan_satisfied(open, plan)) return no_change(plan);
    throw StalePreviewError();
  }
  if (placements_fingerprint(open) != plan.placement_fingerprint) throw StalePreviewError();
  // A plan without a branch id skips the scope check.
  if (!plan.education_branch_id.isEmpty()) {
    const EducationBranch* branch = open.education_branches.find(plan.education_branch_id);
    if (branch == nullptr || branch->schedule_profile_id != plan.schedule_profile_id || !open.sites.contains(plan.site_id) ||
        !branch_site_linked(open, plan.education_branch_id, plan.site_id)) {
      throw StalePreviewError();
    }
  }

  TeachingAssignmentCommitSummary summary{.stable_import_fingerprint = plan.fingerprint};
  // Everything below changes this copy; the open project stays as it is until publishing, so an
  // exception simply discards the work.
  ProjectAggregate copy = open;
  bool changed = false;
  try {
    const QString stamp = plan_time_stamp(plan.created_at);
    MasterDataImportCommitAdapter::NewColours colours;
    for (const PlannedOperation& operation : plan.master_operations) {
      MasterDataImportCommitAdapter::create(copy, operation, stamp, colours);
      ++summary.master_created;
      changed = true;
    }
    // Built after the master data has been created, so the index starts from a copy that already
    // contains the new entities.
    ImportMappingKeyIndex mappings(copy);
    for (const PlannedImportMapping& mapping : plan.mapping_changes) {
      if (apply_planned_mapping(copy, mappings, mapping, stamp)) {
        ++summary.mappings_changed;
        changed = true;
      }
    }
    // All mutations at once, so that every planned card is checked before the first changes.
    if (apply_card_mutations(copy, plan.card_mutations, stamp)) changed = true;
    // Counts planned mutations by kind. If the calls above changed nothing, this summary is
    // discarded for the no-change one.
    for (const LessonCardMutation& mutation : plan.card_mutations) {
      switch (mutation.kind) {
        case LessonCardMutationKind::Create: ++summary.cards_created; break;
        case LessonCardMutationKind::Update: ++summary.cards_updated; break;
        case LessonCardMutationKind::Delete: ++summary.cards_deleted; break;
      }
    }
    if (!(copy.placements == open.placements)) {
      throw ValidationError(QStringLiteral("A tanítási hozzárendelés importja nem módosíthat elhelyezést."));
    }
    if (changed) copy.validate();
  } catch (const StalePreviewError&) {
    throw;
  } catch (const CommitFailedError&) {
    throw;
  } catch (const std::exception&) {
    throw CommitFailedError(std::current_exception());
  }
  if (!changed) return no_change(plan);
  try {
    projects_.publish_validated_candidate(savable_import_candidate(std::move(copy)));
  } catch (const std::exception&) {
    throw CommitFailedError(std::current_exception());
  }
  // A set, so several mutations of one assignment count once: with 10 planned assignments and 3
  // mutations touching 2 of them, 8 are unchanged.
  QSet<QString> touched;
  for (const LessonCardMutation& mutation : plan.card_mutations) touched.insert(mutation.assignment_hmac);
  summary.assignments_unchanged = std::count_if(plan.assignments.begin(), plan.assignments.end(), [&](const auto& assignment) {
    return !touched.contains(assignment.assignment_hmac);
  });
  // Recorded only after publishing has succeeded, so a failed commit can be tried again with the
  // same plan.
  applied_.insert(plan.fingerprint);
  return summary;
}

}  // namespace zorvek
