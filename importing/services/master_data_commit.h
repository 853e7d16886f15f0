#pragma once

#include "application/project/project_service.h"
#include "domain/colour_policy.h"
#include "importing/import_contracts.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <set>

namespace zorvek {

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

  bool update(ProjectAggregate& project, const PlannedOperation& operation, const QString& stamp) const;
  bool stage_mapping(ProjectAggregate& project, ImportMappingKeyIndex& mappings, const PlannedOperation& operation,
                     const QString& stamp) const;
  bool plan_satisfied(const ImportPlan& plan) const;
  ImportCommitSummary all_skipped(const ImportPlan& plan) const;

  ProjectService& projects_;
  const ImportReviewSession& session_;
  QHash<QString, std::size_t> record_positions_;
  std::map<QString, ImportCommitSummary> applied_;
};

// The name and code clashes among the active entities that the commit touched: the same
// case-folded name, or code, of one kind within one scope (a class's branch, the branches of
// a group's classes). Entities the commit leaves alone are never compared with each other,
// so earlier data that KRÉTA told apart by other means cannot block an import. Raises
// ValidationError.
void validate_imported_uniqueness(const ProjectAggregate& project, const std::set<std::pair<QString, QString>>& touched);

}  // namespace zorvek
