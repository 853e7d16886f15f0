#pragma once

#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"
#include "importing/import_contracts.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// Every card that a teaching-assignment import creates carries the contract kind (followed by
// "@" and the batch's identity), this version, its assignment's ownership HMAC and a unit
// index from 1. An import only ever changes cards of its own kind: hand-made cards and the
// cards of other batches are never touched.
inline constexpr char TEACHING_ASSIGNMENT_CONTRACT_KIND[] = "KRETA_TEACHING_ASSIGNMENTS";
inline constexpr int TEACHING_ASSIGNMENT_CONTRACT_VERSION = 1;

// Whether a lesson of the subject counts towards the class's daily maximum: the after-school
// care and club-like subjects do not, whatever their case and surrounding blanks.
bool subject_counts_towards_class_daily_max(const QString& subject_name);

namespace lesson_card_plan {

// One desired assignment by ids, owned through its HMAC. Build it through card_assignment.
struct ResolvedTeachingAssignment {
  QString assignment_hmac{};  // 64 lower-case hexadecimal digits
  QString teacher_id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
  qint64 weekly_half_units = 0;
  qint64 source_item_count = 1;
  friend bool operator==(const ResolvedTeachingAssignment&, const ResolvedTeachingAssignment&) = default;
};
// A malformed HMAC, a negative amount or a count below 1 is a programming fault (std::logic_error).
ResolvedTeachingAssignment card_assignment(ResolvedTeachingAssignment fields);
CanonicalData canonical_data(const ResolvedTeachingAssignment& assignment);

}  // namespace lesson_card_plan

enum class LessonCardMutationKind { Create, Update, Delete };
QString lesson_card_mutation_kind_text(LessonCardMutationKind kind);

struct LessonCardMutation {
  LessonCardMutationKind kind = LessonCardMutationKind::Create;
  QString card_id{};
  QString assignment_hmac{};
  int unit_index = 0;
  std::optional<QString> teacher_id{};  // create and update
  std::optional<QString> subject_id{};
  std::optional<QString> class_id{};
  std::optional<QString> group_id{};
  std::optional<int> duration_units{};
  std::optional<QString> week_mode{};
  std::optional<int> weekly_weight_half_units{};
  std::optional<QString> expected_card_fingerprint{};  // update and delete: the card as planned
  QString ownership_contract_kind{QString::fromLatin1(TEACHING_ASSIGNMENT_CONTRACT_KIND)};
  friend bool operator==(const LessonCardMutation&, const LessonCardMutation&) = default;
};

// A change that needs the user's review; the plan is built and shown, the commit refuses it.
struct LessonCardPlanBlocker {
  QString code{};
  QString assignment_hmac{};
  QStringList affected_card_ids{};
  friend bool operator==(const LessonCardPlanBlocker&, const LessonCardPlanBlocker&) = default;
};

// One change the user reviews: "new", "source_changed" and the four "source_removed…" kinds.
struct LessonCardPlanDiff {
  QString kind{};
  QString assignment_hmac{};
  QStringList affected_card_ids{};
  friend bool operator==(const LessonCardPlanDiff&, const LessonCardPlanDiff&) = default;
};

struct LessonCardImportPlan {
  QString source_contract_kind{};
  int source_contract_version = TEACHING_ASSIGNMENT_CONTRACT_VERSION;
  QString artifact_fingerprint{};
  QString expected_project_revision{};
  std::vector<lesson_card_plan::ResolvedTeachingAssignment> assignments{};  // by HMAC
  std::vector<PlannedImportMapping> mapping_changes{};                      // by source key
  std::vector<LessonCardMutation> card_mutations{};                         // in planning order
  std::vector<LessonCardPlanBlocker> blockers{};  // by HMAC, code, affected ids
  QString placement_fingerprint{};
  QDateTime created_at{};
  QString fingerprint{};
  std::vector<PlannedOperation> master_operations{};  // master data the same import creates first
  QString source_identity_hmac{};
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};
  std::vector<LessonCardPlanDiff> diffs{};  // by HMAC, kind, affected ids
  bool remove_missing_assignments = false;

  bool can_commit() const { return blockers.empty(); }
  friend bool operator==(const LessonCardImportPlan&, const LessonCardImportPlan&) = default;
};

CanonicalData canonical_data(const LessonCardMutation& mutation);
CanonicalData canonical_data(const LessonCardPlanBlocker& blocker);
CanonicalData canonical_data(const LessonCardPlanDiff& diff);
CanonicalData canonical_data(const LessonCardImportPlan& plan);

// The stable fingerprint of the project's placements, which a plan records and its commit
// compares.
QString placements_fingerprint(const ProjectAggregate& project);
// The stable fingerprint of one card as a plan expects to find it.
QString lesson_card_fingerprint(const LessonCard& card);

// The card plan's record of an aggregated assignment, with its ownership HMAC computed from
// ids only (its ValidationError passes through).
lesson_card_plan::ResolvedTeachingAssignment card_assignment_from_resolved_ttf(
    const ProjectAggregate& project, const aggregation::ResolvedTeachingAssignment& assignment,
    const std::optional<QString>& source_identity_hmac, const QString& site_id = {});

struct LessonCardPlanInputs {
  QString artifact_fingerprint{};
  QString expected_project_revision{};
  QDateTime created_at{};
  std::vector<PlannedImportMapping> mapping_changes{};
  std::vector<PlannedOperation> master_operations{};
  QString source_identity_hmac{};
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};
  bool remove_missing_assignments = false;
};

// Plans the cards that bring the project's owned cards to the desired assignments: weekly
// amounts covered two half lessons at a time by cards taught every week, an odd half lesson
// by one card whose week is still to be chosen; only unplaced owned cards are changed or
// removed, the rest is blocked for review. Reads the project (the review's detached copy,
// which already holds the master data the import creates) and changes nothing. Missing
// targets and repeated HMACs raise ValidationError.
LessonCardImportPlan build_lesson_card_import_plan(const ProjectAggregate& project,
                                                   std::vector<lesson_card_plan::ResolvedTeachingAssignment> assignments,
                                                   const LessonCardPlanInputs& inputs);

// Applies the mutations in order to the project (a detached copy) with one time stamp and
// tells whether anything changed. Every update and delete is checked before the first one is
// applied, so a refusal (ValidationError) names the card it concerns; a refused copy is the
// caller's to discard.
bool apply_card_mutations(ProjectAggregate& project, const std::vector<LessonCardMutation>& mutations, const QString& timestamp);

// Whether the project already holds the plan's outcome: the owned cards of every assignment,
// every planned ledger entry, and a valid project.
bool assignment_plan_satisfied(const ProjectAggregate& project, const LessonCardImportPlan& plan);

// A validated copy of the project with the plan's card mutations applied; a blocked plan is
// refused with ValidationError.
ProjectAggregate simulate_lesson_card_plan(const ProjectAggregate& project, const LessonCardImportPlan& plan);

// The time stamp that the changes of a plan carry: its creation time in ISO form, in seconds.
QString plan_time_stamp(const QDateTime& created_at);

}  // namespace zorvek
