#pragma once

#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;

enum class IntegritySeverity { Error, Warning };
enum class RepairKind { ClassStructure, OpenDataCenter, None };
// How far an audit goes: a full audit of a project without structural defects ends with the
// full validation; a structural one leaves that out, for callers that validate a changed copy
// anyway and only need the full report when that fails.
enum class AuditDepth { Full, StructureOnly };

// The value texts: "error", "warning"; "class_structure", "open_data_center", "none".
QString integrity_severity_text(IntegritySeverity severity);
QString repair_kind_text(RepairKind kind);

// A safe target of a class repair: an active branch with its active profile and one of its
// active, linked sites.
struct ProjectRepairCandidate {
  QString education_branch_id;
  QString site_id;
  QString schedule_profile_id;
  QString branch_name;
  QString site_name;
  QString profile_name;

  bool operator==(const ProjectRepairCandidate&) const = default;
};

struct ProjectIntegrityIssue {
  QString code;
  IntegritySeverity severity = IntegritySeverity::Error;
  QString entity_type;  // "class", "group", "room", "lesson_card", "project", "teacher", "subject"
  QString entity_id;
  QString title;
  QString user_message_key;
  RepairKind repair_kind = RepairKind::None;
  std::vector<ProjectRepairCandidate> repair_candidates{};

  bool operator==(const ProjectIntegrityIssue&) const = default;
};

struct ProjectIntegrityReport {
  std::vector<ProjectIntegrityIssue> issues;  // by code, entity type and entity id

  std::vector<ProjectIntegrityIssue> errors() const;
  bool valid() const { return errors().empty(); }
  std::vector<ProjectIntegrityIssue> issues_for(const QString& code) const;
};

// The selections of one lesson card made by hand; empty lists mean the main selection alone.
struct ManualCardContext {
  QString teacher_id;
  QString subject_id;
  QString class_id;
  std::optional<QString> group_id{};
  std::optional<QString> room_id{};
  QStringList teacher_ids{};
  QStringList room_ids{};
  QStringList class_ids{};
};

struct ClassRepairAssignment {
  QString class_id;
  QString education_branch_id;
  QString site_id;
  QString schedule_profile_id;

  bool operator==(const ClassRepairAssignment&) const = default;
};

// A class repair made for one state of the project: it carries that state's semantic
// fingerprint and a fingerprint of its own content, so that a stale or altered plan is
// refused when applied.
struct ProjectRepairPlan {
  QString expected_project_revision;
  std::vector<ClassRepairAssignment> assignments;  // by class id
  QString fingerprint;                             // empty for a plan without assignments

  bool operator==(const ProjectRepairPlan&) const = default;
};

CanonicalData canonical_data(const ClassRepairAssignment& assignment);
CanonicalData canonical_data(const ProjectRepairPlan& plan);

// The codes of the issues that a class repair plan mends.
inline constexpr const char* CLASS_REPAIR_CODES[] = {
    "active_class_missing_branch", "class_profile_mismatch", "active_class_missing_site",
    "class_site_not_linked_to_branch"};

// Finds the structural defects that stop a lesson card from being made by hand and mends the
// class structure in one fingerprinted step. The audit reads only the few fields of its
// checks and runs the full validation only when they found nothing.
class ProjectIntegrityService {
 public:
  explicit ProjectIntegrityService(ProjectService& projects);

  // The report of any project; a defective project never makes it fail.
  static ProjectIntegrityReport audit_project(const ProjectAggregate& project, AuditDepth depth = AuditDepth::Full);
  ProjectIntegrityReport audit() const;
  // The open project's report extended by the checks of one card's selections.
  ProjectIntegrityReport validate_manual_card_creation_context(const ManualCardContext& context) const;
  // The same report over any project.
  static ProjectIntegrityReport manual_card_report(const ProjectAggregate& project, const ManualCardContext& context,
                                                   AuditDepth depth = AuditDepth::Full);

  // A plan from explicit assignments, one for every class with a class structure issue, each
  // to a safe candidate. Raises ValidationError otherwise.
  ProjectRepairPlan build_class_repair_plan(std::vector<ClassRepairAssignment> assignments) const;
  // A plan that moves every class with a class structure issue to the candidate.
  ProjectRepairPlan build_common_class_repair_plan(const ProjectRepairCandidate& candidate) const;
  // Applies a plan made for the open project as it is now; returns whether it changed.
  // Raises ValidationError for a stale, altered or no longer applicable plan.
  bool apply_class_repair(const ProjectRepairPlan& plan);

 private:
  ProjectService& projects_;
};

// The safe repair targets of the project, or of one branch, by branch name, site name
// (both case-folded), branch id and site id.
std::vector<ProjectRepairCandidate> safe_repair_candidates(
    const ProjectAggregate& project, const std::optional<QString>& branch_id = std::nullopt);

}  // namespace zorvek
