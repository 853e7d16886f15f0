#pragma once

#include "importing/import_diagnostics.h"
#include "importing/import_scalar.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

enum class IdentityStatus { Exact, New, Ambiguous, Unresolved };
QString identity_status_text(IdentityStatus status);

// One existing project entity as a candidate for a source row.
struct EntityIdentity {
  QString target_id{};
  std::optional<QString> education_identifier{};
  std::optional<QString> external_identifier{};
  std::optional<QString> institution_scope{};
  std::optional<QString> school_year_scope{};
  QString display_name{};
};

// One source row's identity evidence.
struct IdentityRequest {
  QString source_row_id{};
  std::optional<QString> education_identifier{};
  std::optional<QString> external_identifier{};
  std::optional<QString> institution_scope{};
  std::optional<QString> school_year_scope{};
  QString display_name{};
  std::optional<QString> approved_mapping_target_id{};
};

struct IdentityResolution {
  QString source_row_id{};
  IdentityStatus status = IdentityStatus::Unresolved;
  std::optional<QString> target_id{};
  QStringList candidate_ids{};
  std::optional<QString> matched_by{};
  std::vector<ImportDiagnostic> diagnostics{};
  friend bool operator==(const IdentityResolution&, const IdentityResolution&) = default;
};

// Indexes the candidates of one source sheet once and resolves each row against them. A name
// alone never makes a match: it only offers candidates for review. Names are compared by
// `name_key`, by default their comparison form (normalize_text); classes pass the imports'
// rule of class identity (class_identity_key), so that "9/A" offers the class 9.A.
class IdentityResolver {
 public:
  using NameKey = QString (*)(const QString&);
  explicit IdentityResolver(std::vector<EntityIdentity> candidates, NameKey name_key = nullptr);
  IdentityResolution resolve(const IdentityRequest& request) const;

 private:
  QStringList ids_by_name(const QString& display_name) const;

  NameKey name_key_ = nullptr;
  std::map<QString, EntityIdentity> by_id_{};
  QHash<QString, QStringList> by_education_{};
  QHash<QString, QStringList> by_scoped_external_{};
  QHash<QString, QStringList> by_name_{};
};

IdentityResolution resolve_identity(const IdentityRequest& request, const std::vector<EntityIdentity>& candidates);

// The first genuine identity value of a payload among the given fields, in their order, as
// (field key, trimmed text): export placeholders such as "-", "n/a" or "nincs adat" and texts
// without a letter or digit are no evidence.
std::optional<std::pair<QString, QString>> usable_identity_evidence(const ImportItems& payload,
                                                                     const QStringList& identity_fields);

}  // namespace zorvek
