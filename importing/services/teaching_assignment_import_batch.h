#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/teaching_assignment_inspection.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zorvek {

// What a teaching-assignment workbook says, whatever program wrote its bytes: the stable
// fingerprint of its cells' teacher, subject, class, group and weekly count, in sorted order.
QString teaching_assignment_content_fingerprint(const std::vector<TeachingAssignmentCell>& cells);

// Which import batch a teaching-assignment workbook belongs to within its scope: the same
// content in the same scope of the same project always gives the same batch (a file saved
// again by another program included), so that importing it again updates its earlier cards,
// unless the reviewer chose an earlier batch or a new one. A batch that an earlier version
// named by the file's bytes is still found by them. The identities are keyed with the
// project's secret and never name the file.
class TeachingAssignmentImportBatch {
 public:
  TeachingAssignmentImportBatch(const ProjectAggregate& project, const QString& content_fingerprint,
                                const QString& file_sha256);

  const std::optional<TeachingAssignmentImportScope>& scope() const { return scope_; }
  // Another scope forgets the batch chosen in the previous one.
  void set_scope(const TeachingAssignmentImportScope& scope);
  QString scope_hash() const;
  // The identity of the batch; empty without a scope.
  QString source_identity_hmac() const;
  // The identity kind under which the ledger remembers a value of this type: teachers and
  // subjects for the whole project, classes and groups for the scope.
  QString identity_kind(AssignmentEntityType type) const;

  // The import kinds of the cards of the scope's classes, and the batch identities among them.
  QStringList existing_scope_batch_kinds() const;
  QStringList existing_scope_batch_hmacs() const;
  bool reimport_selection_required() const;
  bool different_source_already_imported_in_scope() const;

  // Continues an earlier batch of the scope (ValidationError for one the scope lacks), or
  // starts a new one beside the earlier ones (ValidationError without a scope).
  void select_earlier_batch(const QString& batch_identity);
  void start_new_batch();

 private:
  // The identity of the content, unless the scope holds a batch named by the file's bytes.
  QString default_identity() const;

  QByteArray project_secret_;
  QString content_fingerprint_;
  QString file_sha256_;
  // The import kinds of the project's cards by the branch and site of their class.
  std::map<std::pair<QString, QString>, std::set<QString>> kinds_by_scope_;
  std::optional<TeachingAssignmentImportScope> scope_;
  std::optional<QString> source_identity_override_;
  bool batch_choice_confirmed_ = false;
  mutable std::optional<std::pair<TeachingAssignmentImportScope, QString>> scope_hash_cache_{};
};

}  // namespace zorvek
