#pragma once

#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

enum class AssignmentEntityType { Teacher, Subject, Class, Group };
QString assignment_entity_type_text(AssignmentEntityType type);

// The form under which a source value of the type is matched and reviewed: a class name by the
// imports' rule of class identity ("7/A", "7. A" and "7.a" are the class 7.A), every other
// name by its comparison form (normalize_text: case, accents and spacing folded).
QString assignment_value_key(AssignmentEntityType type, const QString& value);

// Where a piece of evidence came from; resolution treats every kind alike.
enum class AssignmentEvidenceKind { Ledger, Stable, SamePlan, Explicit };
QString assignment_evidence_kind_text(AssignmentEvidenceKind kind);

// One candidate target of the project. Inactive entities are never targets.
struct AssignmentEntity {
  AssignmentEntityType entity_type = AssignmentEntityType::Teacher;
  QString target_id{};
  QString display_name{};
  bool active = true;
  QString schedule_profile_id{};  // a class's: its branch's profile, empty without a branch
  QStringList source_class_ids{};  // a group's: its source classes, or its own class
  friend bool operator==(const AssignmentEntity&, const AssignmentEntity&) = default;
};

// The statement that a source value denotes a target.
struct AssignmentExactEvidence {
  AssignmentEntityType entity_type = AssignmentEntityType::Teacher;
  QString source_value{};
  QString target_id{};
  AssignmentEvidenceKind evidence_kind = AssignmentEvidenceKind::Ledger;
  friend bool operator==(const AssignmentExactEvidence&, const AssignmentExactEvidence&) = default;
};

// One choice of the user: with a source value it applies to every cell whose value of that
// type has the same comparison form, without one to its own cell only.
struct AssignmentExplicitDecision {
  QString source_cell_id{};
  AssignmentEntityType entity_type = AssignmentEntityType::Teacher;
  QString target_id{};
  QString source_value{};
  friend bool operator==(const AssignmentExplicitDecision&, const AssignmentExplicitDecision&) = default;
};

struct AssignmentResolutionIssue {
  QString source_cell_id{};
  AssignmentEntityType entity_type = AssignmentEntityType::Teacher;
  QString code{};
  QStringList suggested_target_ids{};
  friend bool operator==(const AssignmentResolutionIssue&, const AssignmentResolutionIssue&) = default;
};

struct TeachingAssignmentResolutionResult {
  std::vector<aggregation::ResolvedTeachingAssignment> assignments{};  // by key
  std::vector<AssignmentResolutionIssue> issues{};  // by cell, type, code, suggestions
  bool blocked() const { return !issues.empty(); }
};

// Turns each parsed cell into the project's teacher, subject, class and group ids, by the
// user's decisions first, then the exact evidence, then unique active names, all compared
// by assignment_value_key. Never fails: every problem becomes an issue of its cell.
TeachingAssignmentResolutionResult resolve_teaching_assignments(const std::vector<TeachingAssignmentCell>& source_assignments,
                                                                const std::vector<AssignmentEntity>& entities,
                                                                const std::vector<AssignmentExactEvidence>& exact_evidence = {},
                                                                const std::vector<AssignmentExplicitDecision>& explicit_decisions = {});

}  // namespace zorvek
