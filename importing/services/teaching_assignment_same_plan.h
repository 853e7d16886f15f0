#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_contracts.h"
#include "importing/services/teaching_assignment_import_batch.h"
#include "importing/services/teaching_assignment_value_keys.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace zorvek {

// The counts of the entity kinds that an import creates along with its cards.
struct MasterCreateCounts {
  qint64 teacher = 0;
  qint64 subject = 0;
  qint64 school_class = 0;
  qint64 group = 0;
  friend bool operator==(const MasterCreateCounts&, const MasterCreateCounts&) = default;
};

// The master data that a teaching-assignment workbook names and the project lacks, planned in
// the same import: a planning copy of the project in which the missing teachers, subjects,
// classes and groups already exist under reproducible ids, and the operations that create them.
class TeachingAssignmentSamePlan {
 public:
  using ValueKey = std::pair<AssignmentEntityType, QString>;  // type and comparison key
  struct Target {
    QString target_id{};
    QString source_value{};
  };
  // What the plan follows: the project as it was opened, the workbook's active cells in the
  // batch's scope, and what the reviewer decided.
  struct Inputs {
    const ProjectAggregate& base_project;
    const SourceContractId& contract_id;
    const QString& file_sha256;
    const TeachingAssignmentImportBatch& batch;
    const TeachingAssignmentValueKeys& keys;
    const std::vector<const TeachingAssignmentCell*>& cells;
    const std::map<ValueKey, AssignmentExplicitDecision>& decisions;
    const std::map<QString, QStringList>& group_class_decisions;  // by the group's comparison key
    const std::map<QString, QString>& logical_classes;            // name by comparison key
  };

  // Nothing planned over the project as it stands.
  explicit TeachingAssignmentSamePlan(const ProjectAggregate& project) : project_(project) {}
  // Raises ValidationError for an entity that an earlier import of the file created and that
  // can no longer be found by its name.
  explicit TeachingAssignmentSamePlan(const Inputs& inputs);

  // The base copy with the planned master data created.
  const ProjectAggregate& planning_project() const { return project_; }
  // The teachers, subjects and the scope's classes and groups of the planning copy.
  const std::vector<AssignmentEntity>& entities() const { return entities_; }
  const std::vector<PlannedOperation>& operations() const { return operations_; }
  MasterCreateCounts create_counts() const;
  // The entity each planned or matched source value stands for, and the evidence it counts as.
  const std::map<ValueKey, Target>& targets() const { return targets_; }
  const std::map<ValueKey, AssignmentEvidenceKind>& evidence_kinds() const { return evidence_kinds_; }

 private:
  static QString same_plan_id(const Inputs& inputs, AssignmentEntityType type, const QString& comparison_key);
  static QString planned_target_id(const Inputs& inputs, AssignmentEntityType type, const QString& source_value,
                                   const std::map<ValueKey, Target>& planned_so_far);
  static std::vector<AssignmentEntity> entity_candidates(const ProjectAggregate& project,
                                                         const std::optional<TeachingAssignmentImportScope>& scope);

  ProjectAggregate project_;
  std::vector<AssignmentEntity> entities_;
  std::vector<PlannedOperation> operations_;
  std::map<ValueKey, Target> targets_;
  std::map<ValueKey, AssignmentEvidenceKind> evidence_kinds_;
};

}  // namespace zorvek
