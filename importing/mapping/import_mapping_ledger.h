#pragma once

#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"
#include "importing/import_contracts.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

// The ledger remembers which project entity a source row of an earlier import became. It
// never stores a source value: identities and scopes are kept only as HMAC-SHA-256 under the
// project's own secret. That makes the ledger pseudonymous, not anonymous: the secret lives
// in the same project file, so whoever holds the file and a guessed identity can test it.
// The secret is never logged, shown or exported.

inline constexpr char GROUP_CLASS_SET_IDENTITY_PREFIX[] = "approved_group_source_class_set";

// One ledger change planned ahead of a commit, with its deterministic id.
struct PlannedImportMapping {
  QString id{};
  QString source_contract_kind{};
  int source_contract_version = 0;
  QString source_identity_kind{};
  QString source_identity_hmac{};
  QString target_entity_type{};
  QString target_entity_id{};
  QString institution_scope_hash{};
  QString school_year_scope_hash{};

  // Contract kind, contract version, identity kind, identity HMAC, institution and school-year scope hashes.
  std::tuple<QString, int, QString, QString, QString, QString> source_key() const;
  friend bool operator==(const PlannedImportMapping&, const PlannedImportMapping&) = default;
};
CanonicalData canonical_data(const PlannedImportMapping& mapping);

// The same key of an entry the ledger holds, under which a planned change finds it.
std::tuple<QString, int, QString, QString, QString, QString> mapping_source_key(const ImportMappingEntry& entry);

struct LedgerLookup {
  QString target_id{};
  QString mapping_id{};
  friend bool operator==(const LedgerLookup&, const LedgerLookup&) = default;
};

struct GroupClassSetLookup {
  QStringList target_ids{};           // ascending, distinct
  QStringList mapping_ids{};          // ascending
  QStringList invalid_mapping_ids{};  // ascending, distinct
  int expected_count = 0;             // 0 when unknown
  bool complete = false;

  bool found() const { return !mapping_ids.isEmpty() || !invalid_mapping_ids.isEmpty() || expected_count != 0; }
  friend bool operator==(const GroupClassSetLookup&, const GroupClassSetLookup&) = default;
};

// The three keyed hashes of one raw identity.
struct MappingFingerprints {
  QString institution_scope_hash{};
  QString school_year_scope_hash{};
  QString identity_hmac{};
};

// "KRETA_MASTER_TEACHERS" for the teachers sheet: the source kind's member name.
QString mapping_contract_kind(const SourceContractId& contract);
// The contract's version text as an integer, absent when it is none.
std::optional<int> mapping_contract_version(const SourceContractId& contract);

// HMAC-SHA-256 of a message under the whole project secret, as its 32 raw bytes.
QByteArray project_keyed_digest(const ImportMappingState& state, const QByteArray& message);
// The keyed digest of a payload: HMAC-SHA-256 under the whole project secret of the payload's
// canonical JSON, as 64 lower-case hex digits.
QString hmac_json(const ImportMappingState& state, const CanonicalData& payload);

struct IdentityDigestTexts;

// The two keyed scope hashes of a project: the part of every identity's fingerprints that
// depends on the project alone.
struct MappingScopeHashes {
  QString institution_scope_hash{};
  QString school_year_scope_hash{};
  // What the scope's identity digests share, worked out on first use: the canonical text that
  // an identity's digest is taken of is the same for every identity of one contract and
  // identity kind but for the identity itself. Copies share it; one thread uses it.
  std::shared_ptr<IdentityDigestTexts> shared_texts{};
};

// The project's scope hashes, or none while the secret is short, the fingerprint version is
// not 1, or the project id or the school year is empty in comparison form. Deriving them
// normalises both texts and runs two HMACs, so a commit that plans thousands of identities
// derives them once from its copy and hands them to each plan; they hold only for the project
// state they were derived from.
std::optional<MappingScopeHashes> mapping_scope_hashes(const ProjectAggregate& project);

// The keyed hashes of a raw identity, or none while the project has no scope hashes or the
// identity is empty in comparison form.
std::optional<MappingFingerprints> mapping_fingerprints(const ProjectAggregate& project, const QString& contract_kind,
                                                        int contract_version, const QString& identity_kind,
                                                        const QString& raw_identity);
// The same with the project's scope hashes derived beforehand by mapping_scope_hashes.
std::optional<MappingFingerprints> mapping_fingerprints(const ProjectAggregate& project,
                                                        const std::optional<MappingScopeHashes>& scope,
                                                        const QString& contract_kind, int contract_version,
                                                        const QString& identity_kind, const QString& raw_identity);

// The same keyed hashes for identity and scope texts that the caller gives, each already in
// comparison form and not empty; the secret must be at least 32 bytes.
MappingFingerprints scoped_mapping_fingerprints(const ImportMappingState& state, const QString& contract_kind,
                                                int contract_version, const QString& identity_kind,
                                                const QString& identity, const QString& institution_scope,
                                                const QString& school_year_scope);

// Compares two stored hashes without an early exit.
bool same_mapping_hash(const QString& left, const QString& right);

// "approved_group_source_class_set:{size}:{slot in four digits}".
QString group_class_slot_kind(int size, int slot);

// Whether the project holds an entity of the kind ("teacher", "class", "group", "subject" or
// "room") with that id; a target also needs an id that is not empty.
bool entity_exists(const ProjectAggregate& project, const QString& entity_kind, const QString& id);
bool target_exists(const ProjectAggregate& project, const QString& target_type, const QString& target_id);

std::optional<LedgerLookup> lookup_project_mapping(const ProjectAggregate& project, const SourceContractId& contract,
                                                   const QString& identity_kind, const QString& raw_identity,
                                                   const QString& target_type);
GroupClassSetLookup lookup_group_class_mappings(const ProjectAggregate& project, const SourceContractId& contract,
                                                const QString& identity_kind, const QString& raw_identity);

// Plans refuse invalid input with ValidationError. An identity without fingerprints (its
// comparison form is empty, or the project has no scope hashes) is something a source file or
// a project file can bring, so it raises MappingIdentityError.
PlannedImportMapping planned_mapping_from_hashes(const ProjectAggregate& project, const QString& contract_kind,
                                                 int contract_version, const QString& identity_kind,
                                                 const QString& identity_hmac, const QString& target_type,
                                                 const QString& target_id, const QString& institution_scope_hash,
                                                 const QString& school_year_scope_hash);
PlannedImportMapping planned_mapping_from_raw_identity(const ProjectAggregate& project, const SourceContractId& contract,
                                                       const QString& identity_kind, const QString& raw_identity,
                                                       const QString& target_type, const QString& target_id);
// The same with the project's scope hashes derived beforehand by mapping_scope_hashes.
PlannedImportMapping planned_mapping_from_raw_identity(const ProjectAggregate& project,
                                                       const std::optional<MappingScopeHashes>& scope,
                                                       const SourceContractId& contract, const QString& identity_kind,
                                                       const QString& raw_identity, const QString& target_type,
                                                       const QString& target_id);
// One slot entry per distinct class, ascending by class id. An empty class list is the
// caller's fault (std::logic_error): every caller refuses a group without classes before.
std::vector<PlannedImportMapping> planned_group_class_mappings_from_raw_identity(const ProjectAggregate& project,
                                                                                 const SourceContractId& contract,
                                                                                 const QString& identity_kind,
                                                                                 const QString& raw_identity,
                                                                                 const QStringList& class_ids);
std::vector<PlannedImportMapping> planned_group_class_mappings_from_raw_identity(
    const ProjectAggregate& project, const std::optional<MappingScopeHashes>& scope, const SourceContractId& contract,
    const QString& identity_kind, const QString& raw_identity, const QStringList& class_ids);

// The ledger's entries by source key, read once from a detached copy, so that one commit
// applying thousands of planned entries looks each key up instead of scanning the ledger.
// Only the apply functions below may change the copy's ledger while the index is in use.
class ImportMappingKeyIndex {
 public:
  using SourceKey = std::tuple<QString, int, QString, QString, QString, QString>;

  explicit ImportMappingKeyIndex(const ProjectAggregate& project);

  const std::vector<QString>& ids_of(const SourceKey& key) const;
  void add(const SourceKey& key, const QString& id);

 private:
  std::map<SourceKey, std::vector<QString>> ids_{};
};

// Apply a plan to a detached copy; the result tells whether the ledger changed. A refusal
// (ValidationError) may leave the copy half changed: the caller discards it. The forms with
// an index use and update it; the others read the ledger afresh.
bool apply_planned_mapping(ProjectAggregate& project, const PlannedImportMapping& planned,
                           const std::optional<QString>& timestamp = std::nullopt);
bool apply_planned_mapping(ProjectAggregate& project, ImportMappingKeyIndex& index,
                           const PlannedImportMapping& planned, const std::optional<QString>& timestamp);
bool apply_planned_mapping_set(ProjectAggregate& project, const std::vector<PlannedImportMapping>& planned,
                               const QString& identity_kind_prefix, const std::optional<QString>& timestamp = std::nullopt);
bool apply_planned_mapping_set(ProjectAggregate& project, ImportMappingKeyIndex& index,
                               const std::vector<PlannedImportMapping>& planned, const QString& identity_kind_prefix,
                               const std::optional<QString>& timestamp);

// The keyed identities of a teaching assignment that an import-owned lesson card carries.
QString assignment_hmac_from_identity_hashes(const ProjectAggregate& project, const QString& contract_kind,
                                             int contract_version, const QString& teacher_identity_hmac,
                                             const QString& subject_identity_hmac, const QString& target_identity_kind,
                                             const QString& target_identity_hmac, const QString& institution_scope_hash,
                                             const QString& school_year_scope_hash);
QString assignment_hmac_from_resolved_ids(const ProjectAggregate& project, const QString& teacher_id,
                                          const QString& subject_id, const QString& class_id,
                                          const std::optional<QString>& group_id, const QString& schedule_profile_id,
                                          const std::optional<QString>& source_identity_hmac = std::nullopt,
                                          const QString& site_id = {});

}  // namespace zorvek
