/*
 * Turns raw source identities into keyed hashes and uses them to find, create and change entries
 * in the open project's mapping ledger. Lookups and creation both go through mapping_key, which
 * validates, normalises and hashes the raw texts or takes the finished key from a cache. Lookups
 * then read an index of the ledger that is rebuilt when its token no longer matches the project.
 * The methods that change an entry edit a copy of the project and pass it to commit, which checks
 * the ledger, publishes the copy and drops the index. Results leave as summaries without hashes,
 * with target validity worked out against the project open at that moment.
 */
#include "importing/mapping/import_mapping_service.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/normalization.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// Passed to required_text as the limit for both the contract kind and the identity kind.
constexpr int KIND_LIMIT = 100;
// Put in front of the hashed message so that a cache digest differs from other digests made with
// the same project secret. It only has to stay constant while the cache lives.
constexpr char CACHE_DOMAIN[] = "zorvek.import-mapping.ephemeral-key-cache";

// Must run before cache_digest, because that digest is already keyed with the secret.
void require_secret(const ImportMappingState& state) {
  if (state.project_secret.size() < 32) throw ValidationError(u"A projekt importleképezési titka érvénytelen."_s);
  if (state.fingerprint_version != 1) throw ValidationError(u"Nem támogatott importleképezési lenyomatverzió."_s);
}

// The cache's key for one set of raw inputs: a digest keyed with the project's secret, so the
// raw texts are never kept and another project's keys are never found.
QByteArray cache_digest(const ImportMappingState& state, const QString& contract_kind, int contract_version,
                        const QString& identity_kind, const QString& raw_identity, const QString& institution_scope,
                        const QString& school_year_scope) {
  // A JSON array keeps the borders between the fields: "ab" followed by "c" gives a different
  // message from "a" followed by "bc", which plain joining would not.
  const QJsonArray inputs{state.fingerprint_version, contract_kind,     contract_version, identity_kind,
                          raw_identity,              institution_scope, school_year_scope};
  // The constructor stops at the literal's terminating NUL, so the next line appends one
  // explicitly to part the domain from the JSON.
  QByteArray message(CACHE_DOMAIN);
  message.append('\0');
  message.append(QJsonDocument(inputs).toJson(QJsonDocument::Compact));
  return project_keyed_digest(state, message);
}

// Returns the comparison form, not the text as given. A text that is not empty but normalises to
// nothing is refused too. The label only fills in the error message.
QString required_comparison(const QString& value, const QString& label) {
  QString form = normalize_text(value).comparison;
  if (form.isEmpty()) throw ValidationError(u"A(z) „%1” értéke kötelező."_s.arg(label));
  return form;
}

// The tuple positions follow mapping_source_key: contract kind, version, identity kind, identity
// hash, institution hash, school-year hash. The plain parts come first, so hashes are compared
// only for entries of the same contract and identity kind.
bool same_key(const ImportMappingEntry& entry, const MappingKey& key) {
  return entry.source_contract_kind == std::get<0>(key) && entry.source_contract_version == std::get<1>(key) &&
         entry.source_identity_kind == std::get<2>(key) && same_mapping_hash(entry.source_identity_hmac, std::get<3>(key)) &&
         same_mapping_hash(entry.institution_scope_hash, std::get<4>(key)) &&
         same_mapping_hash(entry.school_year_scope_hash, std::get<5>(key));
}

// Checks every entry of a candidate project, not just the changed one, and throws at the first
// broken rule.
void validate_ledger(const ProjectAggregate& project) {
  const ImportMappingState& state = project.import_mapping_state;
  if (state.project_secret.size() < 32 || state.fingerprint_version != 1) {
    throw ValidationError(u"A projekt importleképezési állapota érvénytelen."_s);
  }
  // Collects the keys of inactive entries as well, so a deactivated entry still occupies its
  // source key.
  std::set<MappingKey> seen;
  for (const auto& [id, entry] : project.import_mappings) {
    if (entry.id != id) throw ValidationError(u"A leképezés azonosítója sérült."_s);
    if (entry.source_contract_version < 1) throw ValidationError(u"A leképezés szerződésverziója érvénytelen."_s);
    if (!is_sha256_hex(entry.source_identity_hmac) || !is_sha256_hex(entry.institution_scope_hash) ||
        !is_sha256_hex(entry.school_year_scope_hash)) {
      throw ValidationError(u"A leképezés lenyomata érvénytelen."_s);
    }
    if (!seen.insert(mapping_source_key(entry)).second) throw ValidationError(u"A forrásazonosító leképezése nem egyedi."_s);
    // Only active entries need a living target. An inactive one may outlast its entity and stay in
    // the ledger.
    if (entry.active &&
        !ImportMappingService::validate_mapping_target(project, entry.target_entity_type, entry.target_entity_id)) {
      throw ValidationError(u"Az aktív leképezés célpontja nem található."_s);
    }
  }
}

}  // namespace

// Keeps a reference, so the project service must outlive this object. The index starts without a
// token and is built at the first lookup that needs it.
ImportMappingService::ImportMappingService(ProjectService& projects) : projects_(projects) {}

// Static, so that validate_ledger can test a candidate copy before it is published.
bool ImportMappingService::validate_mapping_target(const ProjectAggregate& project, const QString& target_entity_type,
                                                   const QString& target_entity_id) {
  // The ledger's own test: one of the five types, a non-empty id, held active or not.
  return target_exists(project, target_entity_type, target_entity_id);
}

// The scopes come from the caller, not from the open project. The cache is asked with the raw
// texts, so two spellings with the same comparison form fill two cache entries but yield equal
// keys.
MappingKey ImportMappingService::mapping_key(const QString& contract_kind, int contract_version,
                                             const QString& identity_kind, const QString& raw_identity,
                                             const QString& institution_scope, const QString& school_year_scope) {
  const ImportMappingState& state = projects_.project().import_mapping_state;
  require_secret(state);
  const QByteArray digest = cache_digest(state, contract_kind, contract_version, identity_kind, raw_identity,
                                         institution_scope, school_year_scope);
  // A hit skips the checks below. That holds because a key is stored only after the same inputs
  // have passed them; refused inputs throw before the store and are checked again next time.
  if (std::optional<MappingKey> cached = key_cache_.find(digest)) return *std::move(cached);

  // From here on the key uses the texts that required_text returns, not the arguments.
  const QString kind = required_text(contract_kind, u"forrásszerződés típusa"_s, KIND_LIMIT);
  const QString identity_kind_text = required_text(identity_kind, u"forrásazonosító típusa"_s, KIND_LIMIT);
  if (contract_version < 1) throw ValidationError(u"A forrásszerződés verziója legalább 1."_s);
  const QString identity = required_comparison(raw_identity, u"forrásazonosító"_s);
  const QString institution = required_comparison(institution_scope, u"intézményi hatókör"_s);
  const QString school_year = required_comparison(school_year_scope, u"tanévi hatókör"_s);
  const MappingFingerprints prints = scoped_mapping_fingerprints(state, kind, contract_version, identity_kind_text,
                                                                 identity, institution, school_year);
  MappingKey key{kind,
                 contract_version,
                 identity_kind_text,
                 prints.identity_hmac,
                 prints.institution_scope_hash,
                 prints.school_year_scope_hash};
  key_cache_.store(digest, key);
  return key;
}

// Maps each source key to its entry ids, inactive ones included, so callers must filter. The
// returned reference shows the index only until the next rebuild or commit replaces its contents.
const std::map<MappingKey, std::vector<QString>>& ImportMappingService::mapping_index() {
  const ProjectAggregate& project = projects_.project();
  // Revision, entry count and ledger timestamp together stand for the ledger's state; a difference
  // in one of them forces a rebuild.
  const IndexToken token{.revision = projects_.domain_revision(),
                         .entries = project.import_mappings.size(),
                         .updated_at = project.import_mapping_state.updated_at};
  if (index_token_ == token) return index_;
  // Built in a local map and moved in at the end, so an exception midway leaves the old index and
  // its token matching each other.
  std::map<MappingKey, std::vector<QString>> index;
  for (const auto& [id, entry] : project.import_mappings) index[mapping_source_key(entry)].push_back(id);
  for (auto& [key, ids] : index) std::sort(ids.begin(), ids.end(), code_point_less);
  index_ = std::move(index);
  index_token_ = token;
  return index_;
}

// Invalid input throws through mapping_key, while a valid key without a usable entry gives an
// empty result.
std::optional<ImportMappingSummary> ImportMappingService::lookup_mapping(
    const QString& contract_kind, int contract_version, const QString& identity_kind, const QString& raw_identity,
    const QString& institution_scope, const QString& school_year_scope,
    const std::optional<QString>& target_entity_type) {
  const MappingKey key =
      mapping_key(contract_kind, contract_version, identity_kind, raw_identity, institution_scope, school_year_scope);
  const auto& index = mapping_index();
  const auto found = index.find(key);
  if (found == index.end()) return std::nullopt;
  const ProjectAggregate& project = projects_.project();
  const ImportMappingEntry* match = nullptr;
  int matches = 0;
  for (const QString& id : found->second) {
    const ImportMappingEntry* entry = project.import_mappings.find(id);
    // The index holds ids only, so the entry is read from the project again and its active flag
    // and target are tested at lookup time.
    if (entry == nullptr || !entry->active) continue;
    if (target_entity_type && entry->target_entity_type != *target_entity_type) continue;
    if (!validate_mapping_target(project, entry->target_entity_type, entry->target_entity_id)) continue;
    match = entry;
    ++matches;
  }
  // Ambiguity counts as no match. If one key had an active teacher entry and an active class
  // entry, a lookup without a type would count 2 and return nothing, while one for "teacher" would
  // count 1 and return that entry.
  if (matches != 1) return std::nullopt;
  return summary_of(*match);
}

// The target is checked first, so a missing one is refused before any hashing.
ImportMappingSummary ImportMappingService::create_or_refresh_mapping(
    const QString& contract_kind, int contract_version, const QString& identity_kind, const QString& raw_identity,
    const QString& institution_scope, const QString& school_year_scope, const QString& target_entity_type,
    const QString& target_entity_id) {
  if (!validate_mapping_target(projects_.project(), target_entity_type, target_entity_id)) {
    throw ValidationError(u"A leképezés célpontja nem található."_s);
  }
  const MappingKey key =
      mapping_key(contract_kind, contract_version, identity_kind, raw_identity, institution_scope, school_year_scope);
  const ProjectAggregate& project = projects_.project();
  const ImportMappingEntry* existing = nullptr;
  int matches = 0;
  // Counts inactive entries as well: a deactivated entry must be reused, since a second entry with
  // its key would be refused by validate_ledger.
  for (const auto& [id, entry] : project.import_mappings) {
    if (!same_key(entry, key)) continue;
    existing = &entry;
    ++matches;
  }
  if (matches > 1) throw ValidationError(u"A forrásazonosítóhoz több leképezés tartozik."_s);
  // Nothing is published in this case, so last_used_at keeps its old value too.
  if (existing != nullptr && existing->active && existing->target_entity_type == target_entity_type &&
      existing->target_entity_id == target_entity_id) {
    return summary_of(*existing);
  }
  ProjectAggregate copy = project;
  // One reading of the clock serves created_at, last_used_at and the ledger's updated_at, so they
  // agree exactly.
  const QString now = utc_now();
  ImportMappingEntry entry;
  if (existing != nullptr) {
    // Keeps the id, the source key and created_at; only target, active flag and last use change
    // below.
    entry = *existing;
  } else {
    entry = ImportMappingEntry{.id = new_id(),
                               .source_contract_kind = std::get<0>(key),
                               .source_contract_version = std::get<1>(key),
                               .source_identity_kind = std::get<2>(key),
                               .source_identity_hmac = std::get<3>(key),
                               .institution_scope_hash = std::get<4>(key),
                               .school_year_scope_hash = std::get<5>(key),
                               .created_at = now};
  }
  entry.target_entity_type = target_entity_type;
  entry.target_entity_id = target_entity_id;
  entry.active = true;
  entry.last_used_at = now;
  // Copied out because the entry is moved into the map on the next line, and the id is needed
  // again after the commit.
  const QString id = entry.id;
  copy.import_mappings.insert_or_assign(id, std::move(entry));
  copy.import_mapping_state.updated_at = now;
  commit(std::move(copy));
  // Read from the published project, since the local copy has been moved away.
  return summary_of(projects_.project().import_mappings.at(id));
}

// Leaves last_used_at and the target alone, so the entry can be reactivated later as it was.
bool ImportMappingService::deactivate_mapping(const QString& entry_id) {
  const ImportMappingEntry* entry = projects_.project().import_mappings.find(entry_id);
  if (entry == nullptr || !entry->active) return false;
  ProjectAggregate copy = projects_.project();
  copy.import_mappings.mutable_at(entry_id).active = false;
  copy.import_mapping_state.updated_at = utc_now();
  commit(std::move(copy));
  return true;
}

bool ImportMappingService::reactivate_mapping(const QString& entry_id) {
  const ImportMappingEntry* entry = projects_.project().import_mappings.find(entry_id);
  if (entry == nullptr || entry->active) return false;
  // Tested here so that the refusal names this entry's target; validate_ledger would otherwise
  // stop it with its general message.
  if (!validate_mapping_target(projects_.project(), entry->target_entity_type, entry->target_entity_id)) {
    throw ValidationError(u"A leképezés célpontja már nem található."_s);
  }
  ProjectAggregate copy = projects_.project();
  const QString now = utc_now();
  // The edit goes to the copy; the pointer read above still refers to the open project.
  ImportMappingEntry& changed = copy.import_mappings.mutable_at(entry_id);
  changed.active = true;
  changed.last_used_at = now;
  copy.import_mapping_state.updated_at = now;
  commit(std::move(copy));
  return true;
}

// Takes active and inactive entries alike and frees the source key, so a later create makes an
// entry with a new id.
bool ImportMappingService::delete_mapping(const QString& entry_id) {
  if (!projects_.project().import_mappings.contains(entry_id)) return false;
  ProjectAggregate copy = projects_.project();
  copy.import_mappings.erase(entry_id);
  copy.import_mapping_state.updated_at = utc_now();
  commit(std::move(copy));
  return true;
}

std::vector<ImportMappingSummary> ImportMappingService::list_mappings(bool include_inactive) const {
  std::vector<ImportMappingSummary> summaries;
  for (const auto& [id, entry] : projects_.project().import_mappings) {
    if (include_inactive || entry.active) summaries.push_back(summary_of(entry));
  }
  // The id comes last to break ties, which makes the order the same on each call even for entries
  // equal in all other parts.
  const auto order = [](const ImportMappingSummary& summary) {
    return std::make_tuple(case_folded(summary.source_contract_kind), summary.source_contract_version,
                           case_folded(summary.source_identity_kind), summary.target_entity_type,
                           summary.target_entity_id, summary.id);
  };
  std::sort(summaries.begin(), summaries.end(),
            [&](const ImportMappingSummary& left, const ImportMappingSummary& right) { return order(left) < order(right); });
  return summaries;
}

// Takes the copy by value and hands it on by move. The ledger check comes before publishing, so a
// broken ledger never reaches the project service.
void ImportMappingService::commit(ProjectAggregate copy) {
  validate_ledger(copy);
  // Validates the whole copy, swaps it in and publishes one domain change; on any failure the
  // previous project and dirty flag stay.
  projects_.publish_candidate(std::move(copy));
  // Reached only after a successful publish; if that throws, the old index still fits the
  // unchanged project. The key cache stays, because keys depend on the inputs and the project's
  // secret, not on ledger entries.
  index_token_.reset();
  index_.clear();
}

// Tests the target against the open project, so the entry passed in should come from that project
// and not from an unpublished copy.
ImportMappingSummary ImportMappingService::summary_of(const ImportMappingEntry& entry) const {
  return ImportMappingSummary{
      .id = entry.id,
      .source_contract_kind = entry.source_contract_kind,
      .source_contract_version = entry.source_contract_version,
      .source_identity_kind = entry.source_identity_kind,
      .target_entity_type = entry.target_entity_type,
      .target_entity_id = entry.target_entity_id,
      .active = entry.active,
      .target_valid = validate_mapping_target(projects_.project(), entry.target_entity_type, entry.target_entity_id),
      .created_at = entry.created_at,
      .last_used_at = entry.last_used_at,
  };
}

}  // namespace zorvek
