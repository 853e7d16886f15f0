#pragma once

#include "application/project/project_service.h"
#include "domain/colour_policy.h"
#include "importing/import_contracts.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zorvek {

// A reason why the commit of a plan would be refused, found before anything is written: the
// source row, the name that the row brings and the Hungarian reason. A refusal of the whole
// project's validation names no row.
struct ImportCommitProblem {
  QString source_row_id{};
  QString name{};
  QString reason{};
  friend bool operator==(const ImportCommitProblem&, const ImportCommitProblem&) = default;
};

// Applies one reviewed master-data plan to the open project in one all-or-nothing step and
// remembers the committed rows' source identities in the mapping ledger. Everything happens on
// a copy that is validated as a whole and published through the project service only when
// something changed; on any failure the open project, its ledger and its dirty flag stay as
// they were. A plan whose effects are all present already is reported as done, changing nothing.
class MasterDataImportCommitAdapter : public ImportCommitPort {
 public:
  MasterDataImportCommitAdapter(ProjectService& projects, const ImportReviewSession& session);

  QString current_project_revision() const override;
  // Raises StalePreviewError, the preflight's "workbook_changed", ImportCoreError
  // "group_type_invalid" and CommitFailedError (with the failure as its cause).
  ImportCommitSummary commit(const ImportPlan& plan, const QString& expected_revision) override;
  // The commit's own checks on a copy, publishing nothing: every name or code that the plan
  // would give twice among the active entities (case twins included), each told by its source
  // row, else what the validation of the whole project refuses. Empty when the commit would
  // pass them. A plan that no longer fits the project is left to commit, which says so.
  std::vector<ImportCommitProblem> dry_run(const ImportPlan& plan) const;

  // The automatic colours of the entities one commit creates, each kind's taken colours read
  // from the copy at its first create and updated with every colour handed out.
  struct NewColours {
    std::optional<ColourAllocator> teachers{};
    std::optional<ColourAllocator> classes{};
    std::optional<ColourAllocator> subjects{};
  };

  // Creates the entity of a CREATE operation in the detached copy; true on success. Every
  // import that creates master data goes through it, the teaching-assignment one included.
  static bool create(ProjectAggregate& project, const PlannedOperation& operation, const QString& stamp,
                     NewColours& colours);

 private:
  using Values = QHash<QString, QString>;

  // Applies every operation of the plan to the copy, counting them into `summary` and naming
  // the entities they touch; true when the copy changed.
  bool apply(ProjectAggregate& copy, const ImportPlan& plan, ImportCommitSummary& summary,
             std::set<std::pair<QString, QString>>& touched) const;
  bool update(ProjectAggregate& project, const PlannedOperation& operation, const QString& stamp) const;
  // `scope` is the copy's scope hashes, derived once for the whole plan.
  bool stage_mapping(ProjectAggregate& project, ImportMappingKeyIndex& mappings,
                     const std::optional<MappingScopeHashes>& scope, const PlannedOperation& operation,
                     const QString& stamp) const;
  bool plan_satisfied(const ImportPlan& plan) const;
  ImportCommitSummary all_skipped(const ImportPlan& plan) const;

  ProjectService& projects_;
  const ImportReviewSession& session_;
  QHash<QString, std::size_t> record_positions_;
  std::map<QString, ImportCommitSummary> applied_;
};

// One clash that validate_imported_uniqueness refuses: the touched entity of the kind, whether
// its code (not its name) is taken, and the other active entities of its kind and scope that
// hold the same case-folded name or code.
struct ImportedClash {
  QString kind{};
  QString id{};
  bool code = false;
  QStringList others{};
};
// Every clash, by kind, each entity's name before its code.
std::vector<ImportedClash> imported_uniqueness_clashes(const ProjectAggregate& project,
                                                       const std::set<std::pair<QString, QString>>& touched);

// The name and code clashes among the active entities that the commit touched: the same
// case-folded name, or code, of one kind within one scope (a class's branch, the branches of
// a group's classes). Entities the commit leaves alone are never compared with each other,
// so earlier data that KRÉTA told apart by other means cannot block an import. Raises
// ValidationError for the first of imported_uniqueness_clashes.
void validate_imported_uniqueness(const ProjectAggregate& project, const std::set<std::pair<QString, QString>>& touched);

}  // namespace zorvek
