#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/services/lesson_card_import_plan.h"
#include "importing/services/teaching_assignment_import_batch.h"
#include "importing/services/teaching_assignment_inspection.h"
#include "importing/services/teaching_assignment_review_outcome.h"
#include "importing/services/teaching_assignment_same_plan.h"
#include "importing/services/teaching_assignment_value_keys.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// A group-to-class relationship that the review inferred, offered for an optional look.
struct TeachingAssignmentAutomaticGroupLink {
  QString source_cell_id{};
  QStringList source_cell_ids{};
  QString group_name{};
  QStringList class_ids{};
  friend bool operator==(const TeachingAssignmentAutomaticGroupLink&, const TeachingAssignmentAutomaticGroupLink&) = default;
};

// The review of one teaching-assignment workbook against a private copy of the project: the
// parsed cells, the import scope, the batch identity, the master data that the workbook names
// but the project lacks (planned under reproducible ids in a planning copy), the resolution of
// every cell and its aggregation, and the reviewer's decisions per distinct source value. Every
// change ends with a full refresh from the base copy; nothing is patched. The open project is
// never touched: only the teaching-assignment commit applies the card plan that the session
// builds. Refusals: ValidationError with the Hungarian text the reviewer reads,
// ReviewKeyError for an unknown cell, std::logic_error for a closed session.
class TeachingAssignmentReviewSession {
 public:
  // Parses with the chosen structure, or the inspection's own match (an ambiguous or missing
  // structure raises AssignmentStructureInvalidError); takes the project's only scope when it
  // has exactly one. `cancelled` is polled between the phases.
  TeachingAssignmentReviewSession(TeachingAssignmentsInspection inspection, const ProjectAggregate& project,
                                  const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                  const std::optional<TeachingAssignmentsStructureCandidate>& selected_structure = std::nullopt,
                                  const CancelPredicate& cancelled = {},
                                  const std::optional<TeachingAssignmentImportScope>& scope = std::nullopt);
  static TeachingAssignmentReviewSession from_file(
      const QString& path, const ProjectAggregate& project, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
      const std::optional<TeachingAssignmentsStructureCandidate>& selected_structure = std::nullopt,
      const std::optional<TeachingAssignmentImportScope>& scope = std::nullopt);

  const TeachingAssignmentsInspection& inspection() const { return inspection_; }
  const XlsxFileEvidence& file_evidence() const { return inspection_.evidence; }
  const TeachingAssignmentsSourceContract& contract() const { return contract_; }
  const TeachingAssignmentsStructureCandidate& selected_structure() const { return structure_; }
  const TeachingAssignmentsParseResult& parse_result() const { return parse_result_; }
  const QString& expected_project_revision() const { return expected_revision_; }
  const std::optional<TeachingAssignmentImportScope>& scope() const { return batch_.scope(); }
  // The base copy with the planned master data created; read-only between two refreshes.
  const ProjectAggregate& planning_project() const { return same_plan_.planning_project(); }
  std::vector<TeachingAssignmentImportScope> available_scopes() const;

  // The schedule profile follows from the branch. Refuses an unknown branch and a scope that
  // is not among the available ones; choosing another scope starts its review afresh.
  void set_scope(const QString& education_branch_id, const QString& site_id);
  // The batch the workbook is imported as, and what earlier imports of the scope there are.
  const TeachingAssignmentImportBatch& batch() const { return batch_; }
  // Continue an earlier batch of the scope, or start a new one beside them.
  void select_reimport_batch(const QString& batch_identity);
  void start_new_import_batch();
  // The master data that the workbook names and the project lacks, created by the import.
  const TeachingAssignmentSamePlan& master_data() const { return same_plan_; }

  // Counts and queries of the last refresh.
  bool closed() const { return closed_; }
  bool has_decisions() const;
  qint64 total_count() const { return static_cast<qint64>(parse_result_.assignments.size()); }
  // One warning for each teacher's row whose own total no longer adds up to its cells, in row
  // order: the cells are imported, and the planner learns which rows to mend.
  QStringList row_total_warnings() const;
  // The resolution and aggregation of the last refresh, its counts and its decision groups.
  const TeachingAssignmentReviewOutcome& outcome() const { return outcome_; }
  qint64 ready_count() const;
  qint64 skipped_count() const { return static_cast<qint64>(skipped_.size()); }
  qint64 unique_name_suggestion_count() const { return static_cast<qint64>(unique_name_suggestions().size()); }
  bool is_skipped(const QString& source_cell_id) const { return skipped_.contains(source_cell_id); }
  std::optional<TeachingAssignmentCell> assignment_for(const QString& source_cell_id) const;
  QStringList group_source_class_ids_for(const QString& source_cell_id) const;
  std::vector<TeachingAssignmentAutomaticGroupLink> automatic_group_class_links() const;

  // The reviewer's decisions; each checks first, stores, then refreshes.
  qint64 approve_all_unique_name_suggestions();
  void set_weekly_half_units(const QString& source_cell_id, qint64 half_units);
  void set_skipped(const QString& source_cell_id, bool skipped = true);
  void set_resolution(const QString& source_cell_id, AssignmentEntityType entity_type, const QString& target_id);
  void set_group_source_classes(const QString& source_cell_id, const QStringList& class_ids);
  QString create_logical_class(const QString& display_name);

  // The classes that the resolved assignments teach and that belong to another site than the
  // scope's, each once in the order the assignments name them: their cards cannot be imported
  // into this scope. Empty without a scope.
  QStringList class_ids_outside_scope_site() const;
  // What the review says of the classes that the workbook spells otherwise than the project, or
  // than in its other columns ("7/A", "7. a" beside "7.A"), and that it joined to one class:
  // "… „7.A” („7/A”, „7. a”) …"; empty when every class is spelled as its class is named.
  QString joined_class_spellings_warning() const;
  // The card plan of the current state; changes nothing. ImportCoreError "import_scope_required",
  // "reimport_choice_required" or "mapping_required" while it cannot be built.
  LessonCardImportPlan build_card_plan(const std::optional<QDateTime>& created_at = std::nullopt,
                                       bool remove_missing_assignments = false) const;
  // The ledger changes that the plan carries.
  std::vector<PlannedImportMapping> mapping_changes() const;
  void close();

 private:
  using ValueKey = TeachingAssignmentSamePlan::ValueKey;

  void require_open() const;
  const TeachingAssignmentCell& cell(const QString& source_cell_id) const;
  void validate_scope(const TeachingAssignmentImportScope& scope) const;
  void refresh();
  std::vector<AssignmentExplicitDecision> unique_name_suggestions() const;
  std::vector<const TeachingAssignmentCell*> active_cells() const;

  TeachingAssignmentsInspection inspection_;
  TeachingAssignmentsSourceContract contract_;
  TeachingAssignmentsStructureCandidate structure_;
  TeachingAssignmentsParseResult parse_result_;
  QString expected_revision_;
  ProjectAggregate base_project_;
  TeachingAssignmentImportBatch batch_;
  TeachingAssignmentSamePlan same_plan_;
  TeachingAssignmentValueKeys keys_;
  TeachingAssignmentReviewOutcome outcome_;
  std::map<ValueKey, AssignmentExplicitDecision> decisions_;
  std::map<QString, QStringList> group_class_decisions_;
  std::map<QString, QString> logical_classes_;
  QSet<QString> skipped_;
  bool closed_ = false;
};

}  // namespace zorvek
