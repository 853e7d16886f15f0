#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zorvek {

// 32 bytes from the system's secure random source.
QByteArray new_project_secret();

// The project's import state, one per project. The secret is the project's own key for the
// import fingerprints; it takes part in equality but never in any printed or logged form.
struct ImportMappingState {
  QByteArray project_secret = new_project_secret();  // at least 32 bytes
  int fingerprint_version = 1;
  QString created_at{};
  QString updated_at{};

  bool operator==(const ImportMappingState&) const = default;
};

// One row of the import mapping ledger: which entity a source row of an import maps to.
struct ImportMappingEntry {
  QString id{};
  QString source_contract_kind{};
  int source_contract_version = 0;
  QString source_identity_kind{};
  QString source_identity_hmac{};  // 64 lower-case hex digits
  QString target_entity_type{};    // "teacher", "class", "group", "subject" or "room"
  QString target_entity_id{};
  QString institution_scope_hash{};
  QString school_year_scope_hash{};
  bool active = true;  // only an active entry must point to an existing entity
  QString created_at{};
  std::optional<QString> last_used_at{};

  bool operator==(const ImportMappingEntry&) const = default;
};

}  // namespace zorvek
