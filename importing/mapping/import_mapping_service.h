#pragma once

#include "application/project/project_service.h"
#include "domain/project_aggregate.h"
#include "importing/mapping/mapping_key_cache.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// One saved mapping as the user interface may see it: never a hash, never a source value.
struct ImportMappingSummary {
  QString id{};
  QString source_contract_kind{};
  int source_contract_version = 0;
  QString source_identity_kind{};
  QString target_entity_type{};
  QString target_entity_id{};
  bool active = false;
  bool target_valid = false;  // the target type is known and its collection holds the id
  QString created_at{};
  std::optional<QString> last_used_at{};
  friend bool operator==(const ImportMappingSummary&, const ImportMappingSummary&) = default;
};

// The user interface's access to the open project's import mapping ledger: lists, looks up,
// creates, deactivates, reactivates and deletes saved mappings. Every change is made on a copy,
// checked against the ledger's rules and the project's invariants and published through the
// project service as one domain change; a refusal (ValidationError with a Hungarian message)
// leaves the project, its dirty flag and the ledger as they were. Changing the ledger never
// touches an entity or a lesson card. GUI thread only.
class ImportMappingService {
 public:
  explicit ImportMappingService(ProjectService& projects);

  // The type is one of the five, the id is not empty and that collection holds it, active or not.
  static bool validate_mapping_target(const ProjectAggregate& project, const QString& target_entity_type,
                                      const QString& target_entity_id);

  // The single active entry of the source key whose target still exists (of that type when
  // given); nothing for none or several.
  std::optional<ImportMappingSummary> lookup_mapping(const QString& contract_kind, int contract_version,
                                                     const QString& identity_kind, const QString& raw_identity,
                                                     const QString& institution_scope, const QString& school_year_scope,
                                                     const std::optional<QString>& target_entity_type = std::nullopt);
  // Points the source key at the target: an entry already active there is given back as it is;
  // the one entry of the key is otherwise retargeted and reactivated, else a new one is made.
  ImportMappingSummary create_or_refresh_mapping(const QString& contract_kind, int contract_version,
                                                 const QString& identity_kind, const QString& raw_identity,
                                                 const QString& institution_scope, const QString& school_year_scope,
                                                 const QString& target_entity_type, const QString& target_entity_id);

  // Each gives false, changing nothing, when there is nothing to do.
  bool deactivate_mapping(const QString& entry_id);
  // Refuses "A leképezés célpontja már nem található." when the target is gone.
  bool reactivate_mapping(const QString& entry_id);
  bool delete_mapping(const QString& entry_id);

  // By case-folded contract kind, version, case-folded identity kind, target type, target id
  // and id. Never fails on an entry whose target is gone: it is listed with target_valid false.
  std::vector<ImportMappingSummary> list_mappings(bool include_inactive = true) const;

  const MappingKeyCache& key_cache() const { return key_cache_; }

 private:
  struct IndexToken {
    int revision = -1;
    std::size_t entries = 0;
    QString updated_at{};
    friend bool operator==(const IndexToken&, const IndexToken&) = default;
  };

  MappingKey mapping_key(const QString& contract_kind, int contract_version, const QString& identity_kind,
                         const QString& raw_identity, const QString& institution_scope,
                         const QString& school_year_scope);
  const std::map<MappingKey, std::vector<QString>>& mapping_index();
  void commit(ProjectAggregate copy);
  ImportMappingSummary summary_of(const ImportMappingEntry& entry) const;

  ProjectService& projects_;
  std::map<MappingKey, std::vector<QString>> index_{};
  std::optional<IndexToken> index_token_{};
  MappingKeyCache key_cache_{};
};

}  // namespace zorvek
