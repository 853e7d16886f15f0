#pragma once

// The audit of a project's structure: the defects that stop a lesson card from being made by
// hand, each with the safe targets of its repair where a class repair mends it.

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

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

// The report of any project; a defective project never makes it fail. It reads only the few
// fields of its checks and runs the full validation (at full depth) only when they found nothing.
ProjectIntegrityReport integrity_report(const ProjectAggregate& project, AuditDepth depth = AuditDepth::Full);
// The report extended by the checks of one card's selections.
ProjectIntegrityReport manual_card_integrity_report(const ProjectAggregate& project, const ManualCardContext& context,
                                                    AuditDepth depth = AuditDepth::Full);

// The safe repair targets of the project, or of one branch, by branch name, site name
// (both case-folded), branch id and site id.
std::vector<ProjectRepairCandidate> safe_repair_candidates(
    const ProjectAggregate& project, const std::optional<QString>& branch_id = std::nullopt);

}  // namespace zorvek
