#pragma once

#include "domain/errors.h"
#include "domain/project_aggregate.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/detection.h"
#include "importing/group_class_resolution.h"
#include "importing/identity.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/services/master_data_mapping_decision.h"
#include "importing/services/master_data_staging.h"
#include "importing/services/master_data_target_check.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/staging.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zorvek {

enum class ReviewRowStatus { Ready, AutoCreate, LedgerMatch, PossibleMatch, Incomplete, Skipped, Blocked };
QString review_row_status_text(ReviewRowStatus status);

// What new rows take unless the reviewer decides otherwise.
struct MasterDataPlanDefaults {
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};  // always the default branch's profile
  QStringList source_class_ids{};
  bool import_room_type = false;
  friend bool operator==(const MasterDataPlanDefaults&, const MasterDataPlanDefaults&) = default;
};

struct MasterDataReviewRow {
  QString source_row_id{};
  ReviewRowStatus status = ReviewRowStatus::Blocked;
  MasterDataMappingDecision decision{};
  bool requires_review = true;
  bool blocking = true;
  QStringList reason_codes{};
  friend bool operator==(const MasterDataReviewRow&, const MasterDataReviewRow&) = default;
};

struct MasterDataInspection {
  XlsxFileEvidence evidence{};
  WorkbookDescriptor descriptor{};
  DetectionResult detection{};
};

// Preflight, description and detection of a master-data workbook; `cancelled` is polled
// between the phases (ImportCancelledError).
MasterDataInspection inspect_master_data_file(const QString& path, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                              const CancelPredicate& cancelled = {});

// A refusal that names a source row id or suggestion id that the session does not know.
class ReviewKeyError : public ValidationError {
 public:
  explicit ReviewKeyError(const QString& key);
  const QString& key() const noexcept { return key_; }

 private:
  QString key_;
};

// Everything between reading one KRÉTA master-data sheet and committing it: the rows, their
// identities, one decision per row, the defaults and the plan of every row. It works on a
// private copy of the project and never changes it; the result leaves it only as an
// ImportPlan. Every operation ends with a rebuild of all row plans; a refusal changes nothing.
// Refusals: std::logic_error for a closed session, ReviewKeyError for an unknown row or
// suggestion, ValidationError for a value or choice the reviewer can correct, std::logic_error
// for a request the review pages never make.
class ImportReviewSession {
 public:
  // Raises ImportCoreError "source_unknown" / "source_ambiguous" when no contract can be
  // chosen, the parser's and reader's failures, and ImportCancelledError.
  ImportReviewSession(MasterDataInspection inspection, ProjectAggregate project,
                      std::optional<SourceContractId> selected_contract = std::nullopt,
                      const ImportLimits& limits = DEFAULT_IMPORT_LIMITS, const CancelPredicate& cancelled = {});
  static ImportReviewSession from_file(const QString& path, ProjectAggregate project,
                                       std::optional<SourceContractId> selected_contract = std::nullopt,
                                       const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

  const MasterDataInspection& inspection() const { return inspection_; }
  const MasterDataSourceContract& contract() const { return parse_result_.contract; }
  const MasterDataParseResult& parse_result() const { return parse_result_; }
  const QString& expected_project_revision() const { return expected_revision_; }
  const MasterDataPlanDefaults& defaults() const { return defaults_; }
  const std::vector<IdentityResolution>& identities() const { return identities_; }
  const std::vector<GroupClassSuggestionBucket>& group_class_suggestions() const { return suggestions_; }
  const ImportPreview& preview() const { return preview_; }
  const std::vector<MasterDataReviewRow>& row_plans() const { return rows_; }
  std::vector<MasterDataMappingDecision> decisions() const;  // sorted by source row id
  qint64 review_required_count() const;
  qint64 blocking_count() const;
  qint64 ready_count() const;
  bool closed() const { return closed_; }
  // "teacher", "class", "group", "subject" or "room".
  const QString& entity_kind() const { return entity_kind_; }

  std::optional<MasterDataMappingDecision> decision_for(const QString& source_row_id) const;
  std::optional<MasterDataReviewRow> row_plan_for(const QString& source_row_id) const;
  // Drops the rows, decisions, identities and suggestions; the session then has no rows.
  void close();

  void set_decision(const MasterDataMappingDecision& decision);
  // A confirmed create decision of the user with a fresh target id; stores nothing.
  MasterDataMappingDecision allocate_create_decision(const QString& source_row_id,
                                                     MasterDataMappingDecision fields = {}) const;
  void set_defaults(const QString& education_branch_id = {}, const QString& site_id = {},
                    const QStringList& source_class_ids = {}, std::optional<bool> import_room_type = std::nullopt);
  void apply_common_defaults(const QString& education_branch_id = {}, const QString& site_id = {});
  void regenerate_codes(const std::optional<QStringList>& source_row_ids = std::nullopt);
  void update_generated_code(const QString& source_row_id, const QString& code);
  void update_preview_name(const QString& source_row_id, const QString& name);
  void approve_group_class_rows(const QStringList& source_row_ids, const QStringList& class_ids);
  void set_group_classes_for_rows(const QStringList& source_row_ids, const QStringList& class_ids);
  void approve_group_class_suggestion(const QString& suggestion_id);
  void approve_group_class_bucket(const QString& bucket_id);
  qint64 approve_group_class_suggestions(const QStringList& suggestion_ids);
  qint64 approve_all_unambiguous_group_suggestions();
  // The fingerprinted plan of the current decisions. Changes nothing and draws no id, so the
  // same creation time gives the same plan. Raises ImportCoreError "mapping_required" /
  // "group_type_invalid" and PlanInvalidError.
  ImportPlan build_plan(const QDateTime& created_at = QDateTime::currentDateTimeUtc()) const;

 private:

  void require_open() const;
  std::size_t record_position(const QString& source_row_id) const;
  void rebuild(bool keep_all);
  void apply_group_classes(const std::map<QString, QStringList>& classes_by_row);
  QString source_name(const ParsedRecord& record) const;

  // What every rebuild counts, taken once per record: the comparison forms of the name, of
  // the identity evidence (with its field) and of a usable short name; empty when none.
  struct RecordForms {
    QString name{};
    QString evidence_key{};
    QString short_name{};
  };

  MasterDataInspection inspection_;
  ProjectAggregate project_;
  ImportLimits limits_;
  MasterDataParseResult parse_result_;
  QString entity_kind_;
  QString expected_revision_;
  MasterDataPlanDefaults defaults_;
  std::vector<IdentityResolution> identities_;
  std::vector<IdentityResolution> effective_identities_;
  std::vector<GroupClassSuggestionBucket> suggestions_;
  ImportPreview preview_;
  std::vector<MasterDataReviewRow> rows_;
  std::map<QString, MasterDataMappingDecision> decisions_;
  QHash<QString, std::size_t> row_positions_;
  MasterDataTargetCheck target_check_;
  std::vector<RecordForms> forms_;  // one per parsed record, in their order
  bool closed_ = false;
};

}  // namespace zorvek
