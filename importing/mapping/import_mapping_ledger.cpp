/*
 * Remembers which project entity an identity from an import source was matched to, without storing
 * the identity itself. A raw identity is normalized and keyed with the project's secret, together
 * with its contract, kind, institution and school year; lookups compute the same HMAC and search
 * the ledger for it. Planning functions only build PlannedImportMapping records, and the apply
 * functions write them into the project, so planning leaves the project unchanged. A group's
 * classes are stored as a set of slots that share one identity HMAC. The last two functions key
 * whole teaching assignments with the same secret.
 */
#include "importing/mapping/import_mapping_ledger.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;
using Member = CanonicalData::Member;

// Hashes are compared without an early exit, so that the time of a lookup tells nothing of
// how much of a stored hash a guess matched.
bool same_hash(const QString& left, const QString& right) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so texts of different length
  // must be turned away first.
  if (left.size() != right.size()) return false;
  // The count is in bytes and a QChar takes two: 64 hexadecimal digits compare 128 bytes.
  return CRYPTO_memcmp(left.constData(), right.constData(), static_cast<std::size_t>(left.size()) * sizeof(QChar)) == 0;
}

// A missing record and an inactive one give the same answer; a caller that must tell them apart
// needs entity_exists.
template <class Record>
bool active_in(const OrderedMap<QString, Record>& records, const QString& id) {
  const Record* found = records.find(id);
  return found && found->active;
}

// Stricter than entity_exists, which accepts inactive records. An unknown type is false, not an
// error.
bool entity_active(const ProjectAggregate& project, const QString& type, const QString& id) {
  if (type == u"teacher") return active_in(project.teachers, id);
  if (type == u"class") return active_in(project.classes, id);
  if (type == u"group") return active_in(project.groups, id);
  if (type == u"subject") return active_in(project.subjects, id);
  if (type == u"room") return active_in(project.rooms, id);
  return false;
}

// The same five types as in entity_active and entity_exists. A new type has to be added to all
// three, or lookups refuse it here.
bool known_type(const QString& type) {
  return type == u"teacher" || type == u"class" || type == u"group" || type == u"subject" || type == u"room";
}

// The one normal form for identities and scope values. Spellings that normalize_text folds
// together give the same hash; a change of its rules would make stored hashes unreachable.
QString comparison(const QString& text) { return normalize_text(text).comparison; }

// The domain keeps a scope hash from ever being computed over the same payload as an identity
// hash. The scope kind does the same between the two scopes: an institution and a school year with
// equal texts still get different hashes.
QString scope_hash(const ImportMappingState& state, const QString& kind, const QString& value) {
  return hmac_json(state, CanonicalData::map({{u"domain"_s, u"zorvek.import-mapping.scope"_s},
                                              {u"fingerprint_version"_s, state.fingerprint_version},
                                              {u"scope_kind"_s, kind},
                                              {u"value"_s, value}}));
}

// Everything that makes an identity distinct is hashed with it, so the same name under another
// contract version, kind or school year gives another HMAC. A change to any member or its spelling
// gives new HMACs, and the entries already stored in projects would no longer be found.
CanonicalData identity_payload(const ImportMappingState& state, const QString& contract_kind, int contract_version,
                               const QString& identity_kind, const QString& identity, const MappingScopeHashes& scope) {
  return CanonicalData::map({{u"domain"_s, u"zorvek.import-mapping.identity"_s},
                             {u"fingerprint_version"_s, state.fingerprint_version},
                             {u"source_contract_kind"_s, contract_kind},
                             {u"source_contract_version"_s, contract_version},
                             {u"source_identity_kind"_s, identity_kind},
                             {u"source_identity"_s, identity},
                             {u"institution_scope_hash"_s, scope.institution_scope_hash},
                             {u"school_year_scope_hash"_s, scope.school_year_scope_hash}});
}

// A value that no other member of an identity's payload can hold, to find where the identity
// stands in the payload's canonical text.
const QString IDENTITY_PLACEHOLDER = QString(QChar(0x01));

}  // namespace

// The canonical text of an identity payload before and after the identity's own value, by
// contract kind, contract version and identity kind; none where the placeholder did not mark
// one place. A canonical text writes each value on its own, so the text of any identity is
// the part before, the identity's own text and the part after.
struct IdentityDigestTexts {
  // The key names neither the scope hashes nor the secret, though both shape the result. One
  // object therefore serves one scope of one project state, and mapping_scope_hashes makes a new
  // one per call. An empty value means that the split was tried and did not work.
  std::map<std::tuple<QString, int, QString>, std::optional<std::pair<QByteArray, QByteArray>>> around{};
};

namespace {

// Computes the identity HMAC in one of two ways with the same result: by joining cached text
// around the identity, or by building the whole payload. The scope hashes are passed through
// unchanged.
MappingFingerprints identity_fingerprints(const ImportMappingState& state, const QString& contract_kind,
                                          int contract_version, const QString& identity_kind, const QString& identity,
                                          const MappingScopeHashes& scope) {
  MappingFingerprints prints{.institution_scope_hash = scope.institution_scope_hash,
                             .school_year_scope_hash = scope.school_year_scope_hash};
  const std::optional<std::pair<QByteArray, QByteArray>>* around = nullptr;
  // Scopes built by scoped_mapping_fingerprints carry no cache, so `around` stays null and the
  // full payload is used.
  if (scope.shared_texts) {
    // try_emplace adds an empty slot for a new combination and leaves an existing one alone. Since
    // the slot stays even when the split below fails, the search is made once per combination.
    auto [slot, fresh] = scope.shared_texts->around.try_emplace({contract_kind, contract_version, identity_kind});
    if (fresh) {
      // The marker is the placeholder as json() writes it, with its quoting and escaping, so the
      // cut falls around the complete value and not inside it.
      const QByteArray marker = CanonicalData(IDENTITY_PLACEHOLDER).json();
      const QByteArray whole =
          identity_payload(state, contract_kind, contract_version, identity_kind, IDENTITY_PLACEHOLDER, scope).json();
      const qsizetype at = whole.indexOf(marker);
      // The text can be cut only if the marker occurs exactly once. The second search starts one
      // byte after the first hit, so an overlapping repeat would be noticed as well.
      if (at >= 0 && whole.indexOf(marker, at + 1) < 0) {
        slot->second = std::pair{whole.left(at), whole.mid(at + marker.size())};
      }
    }
    // Pointing into the map is fine here: nothing is inserted between this line and the use below,
    // and std::map does not move its elements anyway.
    around = &slot->second;
  }
  if (around && *around) {
    const auto& [before, after] = **around;
    // The identity's own canonical text takes the place of the marker, so the bytes hashed equal
    // those of the full payload. Were the join to differ by one byte, the HMAC would match no
    // entry written by the other path.
    prints.identity_hmac =
        QString::fromLatin1(project_keyed_digest(state, before + CanonicalData(identity).json() + after).toHex());
  } else {
    prints.identity_hmac =
        hmac_json(state, identity_payload(state, contract_kind, contract_version, identity_kind, identity, scope));
  }
  return prints;
}

// The label goes into the Hungarian message, so the user or support can see which of several
// hashes was malformed.
void require_sha256(const QString& value, const QString& label) {
  if (!is_sha256_hex(value)) throw ValidationError(u"A(z) „%1” nem érvényes SHA-256 lenyomat."_s.arg(label));
}

// Leaves out the identity kind, because the slots of a group's class set differ in it while
// sharing all the rest. Callers therefore test the kind themselves. The plain comparisons come
// first and spare most of the hash comparisons.
bool same_set_key(const ImportMappingEntry& entry, const QString& kind, int version, const MappingFingerprints& prints) {
  return entry.source_contract_kind == kind && entry.source_contract_version == version &&
         same_hash(entry.source_identity_hmac, prints.identity_hmac) &&
         same_hash(entry.institution_scope_hash, prints.institution_scope_hash) &&
         same_hash(entry.school_year_scope_hash, prints.school_year_scope_hash);
}

// The set size and slot of a slot identity kind, or none when it is malformed.
std::optional<std::pair<int, int>> parse_slot_kind(const QString& kind, const QString& prefix) {
  // Reads what group_class_slot_kind writes: after the prefix, "3:0002" gives size 3 and slot 2.
  // The colon is part of the test, so a longer kind that merely begins with the prefix is not
  // taken.
  if (!kind.startsWith(prefix + u':')) return std::nullopt;
  static const QRegularExpression shape(u"^(\\d+):(\\d+)$"_s);
  const QRegularExpressionMatch match = shape.match(kind.mid(prefix.size() + 1));
  if (!match.hasMatch()) return std::nullopt;
  bool size_ok = false;
  bool slot_ok = false;
  // The shape admits any number of digits, so toInt can still overflow; its flag turns such a kind
  // into a malformed one. Leading zeros are read as decimal.
  const int size = match.captured(1).toInt(&size_ok);
  const int slot = match.captured(2).toInt(&slot_ok);
  if (!size_ok || !slot_ok || size < 1 || slot < 1 || slot > size) return std::nullopt;
  return std::make_pair(size, slot);
}

// Planning cannot go on without a numeric version and throws, while the lookups take the same case
// as not found.
int required_version(const SourceContractId& contract) {
  const std::optional<int> version = mapping_contract_version(contract);
  if (!version) throw std::logic_error("Mapping contract version must be an integer");
  return *version;
}

// Takes the members by value because it adds two of its own before hashing. The secret must have
// at least 32 bytes and the fingerprint version must be at least 1.
QString secret_checked_digest(const ProjectAggregate& project, std::vector<Member> members) {
  const ImportMappingState& state = project.import_mapping_state;
  if (state.project_secret.size() < 32 || state.fingerprint_version < 1) {
    throw ValidationError(u"A projekt importleképezési titka érvénytelen."_s);
  }
  // A domain of its own keeps assignment hashes apart from the scope and identity hashes made with
  // the same secret.
  members.emplace_back(u"domain"_s, u"zorvek.lesson-card.assignment"_s);
  members.emplace_back(u"fingerprint_version"_s, state.fingerprint_version);
  return hmac_json(state, CanonicalData::map(std::move(members)));
}

}  // namespace

// Identifies the source side of a mapping; the target is left out on purpose of matching, so a
// source that now points elsewhere still finds its old entry. Fields and order must equal those of
// mapping_source_key, since the two tuples are compared with each other.
std::tuple<QString, int, QString, QString, QString, QString> PlannedImportMapping::source_key() const {
  return {source_contract_kind, source_contract_version, source_identity_kind,
          source_identity_hmac, institution_scope_hash,  school_year_scope_hash};
}

// The stored counterpart of PlannedImportMapping::source_key, used to build the index and to find
// stale set members.
std::tuple<QString, int, QString, QString, QString, QString> mapping_source_key(const ImportMappingEntry& entry) {
  return {entry.source_contract_kind,  entry.source_contract_version, entry.source_identity_kind,
          entry.source_identity_hmac,  entry.institution_scope_hash,  entry.school_year_scope_hash};
}

// Covers all nine fields, the target included, so two plans that differ only in their target have
// different canonical data.
CanonicalData canonical_data(const PlannedImportMapping& mapping) {
  return CanonicalData::record({{u"id"_s, mapping.id},
                                {u"source_contract_kind"_s, mapping.source_contract_kind},
                                {u"source_contract_version"_s, mapping.source_contract_version},
                                {u"source_identity_kind"_s, mapping.source_identity_kind},
                                {u"source_identity_hmac"_s, mapping.source_identity_hmac},
                                {u"target_entity_type"_s, mapping.target_entity_type},
                                {u"target_entity_id"_s, mapping.target_entity_id},
                                {u"institution_scope_hash"_s, mapping.institution_scope_hash},
                                {u"school_year_scope_hash"_s, mapping.school_year_scope_hash}});
}

// Entries hold the kind in this upper-case form and are compared by exact text, so writing and
// looking up must both get it from here.
QString mapping_contract_kind(const SourceContractId& contract) { return source_kind_text(contract.source_kind).toUpper(); }

std::optional<int> mapping_contract_version(const SourceContractId& contract) {
  // Surrounding white space is allowed: " 1 " gives 1. "v1", "1.0", "-1" and an empty text give
  // none.
  static const QRegularExpression digits(u"^\\s*\\d+\\s*$"_s);
  if (!digits.match(contract.contract_version).hasMatch()) return std::nullopt;
  bool ok = false;
  // A version of digits too large for an int fails here and also gives none.
  const int version = contract.contract_version.trimmed().toInt(&ok);
  return ok ? std::optional<int>(version) : std::nullopt;
}

// Returns the raw digest bytes, not hexadecimal text. Throws std::runtime_error if any OpenSSL
// step fails, so a caller never gets an empty or partial digest.
QByteArray project_keyed_digest(const ImportMappingState& state, const QByteArray& message) {
  // A context set up for HMAC-SHA-256 without a key, one per thread: fetching the algorithm
  // and its digest again for each message cost more than hashing the message, and a commit
  // keys thousands of them. Each digest keys a copy of it, freed with the digest, so the
  // secret outlives the call in no context.
  thread_local const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> unkeyed = [] {
    // The fetched algorithm may be released at the end of this block, because the context holds a
    // reference of its own.
    const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr,
                                                                        &EVP_MAC_CTX_free);
    char digest_name[] = "SHA256";
    // A length of 0 tells OpenSSL to measure the name as a C string.
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                                     OSSL_PARAM_construct_end()};
    // A context without its digest is dropped rather than kept half set up; the null it leaves
    // makes the digest below throw.
    if (context && EVP_MAC_CTX_set_params(context.get(), parameters) != 1) context.reset();
    return context;
  }();
  // The copy takes the key and the message, so the thread's context stays as it was set up and can
  // serve projects with different secrets.
  const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> keyed(unkeyed ? EVP_MAC_CTX_dup(unkeyed.get()) : nullptr,
                                                                      &EVP_MAC_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  std::size_t length = 0;
  // The steps must run in this order, and || stops at the first that fails. EVP_MAC_init receives
  // the key but no parameters, since the digest was already chosen in the copied context.
  if (!keyed ||
      EVP_MAC_init(keyed.get(), reinterpret_cast<const unsigned char*>(state.project_secret.constData()),
                   static_cast<std::size_t>(state.project_secret.size()), nullptr) != 1 ||
      EVP_MAC_update(keyed.get(), reinterpret_cast<const unsigned char*>(message.constData()),
                     static_cast<std::size_t>(message.size())) != 1 ||
      EVP_MAC_final(keyed.get(), digest, &length, sizeof digest) != 1) {
    throw std::runtime_error("HMAC-SHA-256 failed");
  }
  // The length comes from EVP_MAC_final: 32 bytes for SHA-256 out of the larger buffer.
  return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

// Gives the 32 bytes as 64 lower-case hexadecimal digits, the form in which entries store their
// hashes.
QString hmac_json(const ImportMappingState& state, const CanonicalData& payload) {
  return QString::fromLatin1(project_keyed_digest(state, payload.json()).toHex());
}

// The common precondition of looking up and planning: a secret of at least 32 bytes, fingerprint
// version 1, and a project id and school year that are not empty. None means that no identity of
// this project can be hashed.
std::optional<MappingScopeHashes> mapping_scope_hashes(const ProjectAggregate& project) {
  const ImportMappingState& state = project.import_mapping_state;
  if (state.project_secret.size() < 32 || state.fingerprint_version != 1) return std::nullopt;
  // The emptiness test comes after normalization, so a school year of nothing but spaces should
  // count as missing once it is folded to an empty text.
  const QString institution = comparison(project.metadata.id);
  const QString school_year = comparison(project.metadata.school_year);
  if (institution.isEmpty() || school_year.isEmpty()) return std::nullopt;
  // Copies of the result share one cache through the pointer, even where the scope is const. The
  // cache has no lock, so a scope and its copies belong to one thread at a time.
  return MappingScopeHashes{.institution_scope_hash = scope_hash(state, u"institution"_s, institution),
                            .school_year_scope_hash = scope_hash(state, u"school_year"_s, school_year),
                            .shared_texts = std::make_shared<IdentityDigestTexts>()};
}

// Computes the scope hashes anew on each call and starts with an empty cache. For many identities,
// call mapping_scope_hashes once and use the overload that takes the scope.
std::optional<MappingFingerprints> mapping_fingerprints(const ProjectAggregate& project, const QString& contract_kind,
                                                        int contract_version, const QString& identity_kind,
                                                        const QString& raw_identity) {
  return mapping_fingerprints(project, mapping_scope_hashes(project), contract_kind, contract_version, identity_kind,
                              raw_identity);
}

std::optional<MappingFingerprints> mapping_fingerprints(const ProjectAggregate& project,
                                                        const std::optional<MappingScopeHashes>& scope,
                                                        const QString& contract_kind, int contract_version,
                                                        const QString& identity_kind, const QString& raw_identity) {
  // The scope must come from this same project: its hashes are used as given, and the identity is
  // keyed with the secret of `project`.
  if (!scope) return std::nullopt;
  // An identity that normalizes to nothing gets no fingerprint; otherwise all blank cells of a
  // file would share one mapping.
  const QString identity = comparison(raw_identity);
  if (identity.isEmpty()) return std::nullopt;
  return identity_fingerprints(project.import_mapping_state, contract_kind, contract_version, identity_kind, identity,
                               *scope);
}

// Takes the identity and the scope values exactly as given, without normalizing them or checking
// the secret or for empty texts. To match the hashes of mapping_fingerprints, the caller has to
// pass normalized texts.
MappingFingerprints scoped_mapping_fingerprints(const ImportMappingState& state, const QString& contract_kind,
                                                int contract_version, const QString& identity_kind,
                                                const QString& identity, const QString& institution_scope,
                                                const QString& school_year_scope) {
  return identity_fingerprints(state, contract_kind, contract_version, identity_kind, identity,
                               {.institution_scope_hash = scope_hash(state, u"institution"_s, institution_scope),
                                .school_year_scope_hash = scope_hash(state, u"school_year"_s, school_year_scope)});
}

// Gives code outside this unit the same comparison without an early exit.
bool same_mapping_hash(const QString& left, const QString& right) { return same_hash(left, right); }

// Size 2 and slot 1 give the prefix followed by ":2:0001". Because the size is part of the kind, a
// set of two and a set of three classes for the same group never share a source key.
QString group_class_slot_kind(int size, int slot) {
  if (size < 1 || slot < 1 || slot > size) throw std::logic_error("Invalid group-class mapping slot");
  return QString::fromLatin1(GROUP_CLASS_SET_IDENTITY_PREFIX) + u':' + QString::number(size) + u':' +
         u"%1"_s.arg(slot, 4, 10, QChar(u'0'));
}

// Tells whether the record is there at all, active or not. An unknown kind is false.
bool entity_exists(const ProjectAggregate& project, const QString& entity_kind, const QString& id) {
  if (entity_kind == u"teacher") return project.teachers.contains(id);
  if (entity_kind == u"class") return project.classes.contains(id);
  if (entity_kind == u"group") return project.groups.contains(id);
  if (entity_kind == u"subject") return project.subjects.contains(id);
  if (entity_kind == u"room") return project.rooms.contains(id);
  return false;
}

// An empty id is refused before the lookup, so a plan without a chosen target never counts as
// having one.
bool target_exists(const ProjectAggregate& project, const QString& target_type, const QString& target_id) {
  return !target_id.isEmpty() && entity_exists(project, target_type, target_id);
}

// Finds the active entry for a raw identity by scanning the whole ledger. A missing version,
// unknown type, unusable scope and empty identity all look like "not found" to the caller, who
// then has to match the row in another way.
std::optional<LedgerLookup> lookup_project_mapping(const ProjectAggregate& project, const SourceContractId& contract,
                                                   const QString& identity_kind, const QString& raw_identity,
                                                   const QString& target_type) {
  const std::optional<int> version = mapping_contract_version(contract);
  if (!version || !known_type(target_type)) return std::nullopt;
  const QString kind = mapping_contract_kind(contract);
  const std::optional<MappingFingerprints> prints = mapping_fingerprints(project, kind, *version, identity_kind, raw_identity);
  if (!prints) return std::nullopt;
  std::optional<LedgerLookup> found;
  int matches = 0;
  for (const auto& [id, entry] : project.import_mappings) {
    // The kind and type are compared before the hashes, which are the slower comparison and are
    // always read to their end.
    if (!entry.active || entry.source_identity_kind != identity_kind || entry.target_entity_type != target_type) continue;
    if (!same_set_key(entry, kind, *version, *prints)) continue;
    // An entry whose target was deactivated is passed over before counting, so it can neither be
    // returned nor make another match ambiguous.
    if (!entity_active(project, target_type, entry.target_entity_id)) continue;
    ++matches;
    found = LedgerLookup{.target_id = entry.target_entity_id, .mapping_id = id};
  }
  // With two matches the answer is none, even if both point to the same target; a guess between
  // entries is never made.
  return matches == 1 ? found : std::nullopt;
}

// Rebuilds the class set of a group from its slot entries. The HMAC is made with the plain
// `identity_kind`, while the entries carry slot kinds, which is how
// planned_group_class_mappings_from_raw_identity writes them. Entries that spoil the set are
// reported by id, so the caller can tell a broken set from an absent one.
GroupClassSetLookup lookup_group_class_mappings(const ProjectAggregate& project, const SourceContractId& contract,
                                                const QString& identity_kind, const QString& raw_identity) {
  const std::optional<int> version = mapping_contract_version(contract);
  if (!version) return {};
  const QString kind = mapping_contract_kind(contract);
  const std::optional<MappingFingerprints> prints = mapping_fingerprints(project, kind, *version, identity_kind, raw_identity);
  if (!prints) return {};
  const QString prefix = QString::fromLatin1(GROUP_CLASS_SET_IDENTITY_PREFIX);
  // Points into the project's ledger, which must not change while the list is in use; the project
  // is const here.
  struct Considered {
    const ImportMappingEntry* entry;
    std::pair<int, int> slot;
  };
  std::vector<Considered> considered;
  std::set<QString> invalid;
  for (const auto& [id, entry] : project.import_mappings) {
    if (!same_set_key(entry, kind, *version, *prints) || !entry.source_identity_kind.startsWith(prefix + u':')) continue;
    const std::optional<std::pair<int, int>> slot = parse_slot_kind(entry.source_identity_kind, prefix);
    // An active entry with a malformed slot or a target other than a class makes the set invalid.
    // An inactive one is ignored, since it no longer takes part.
    if (!slot || entry.target_entity_type != u"class") {
      if (entry.active) invalid.insert(id);
      continue;
    }
    considered.push_back({&entry, *slot});
  }
  // Nothing known about this group: the empty result differs from a broken set by having no
  // invalid ids.
  if (considered.empty() && invalid.empty()) return {};
  std::set<int> active_sizes;
  std::set<int> all_sizes;
  bool any_active = false;
  for (const Considered& item : considered) {
    all_sizes.insert(item.slot.first);
    if (item.entry->active) {
      any_active = true;
      active_sizes.insert(item.slot.first);
    }
  }
  // Active entries decide the size. Active slots of size 2 beside inactive ones of size 3 give 2;
  // active slots of sizes 2 and 3 leave 0, and then every active entry turns invalid below.
  int expected = 0;
  if (any_active && active_sizes.size() == 1) expected = *active_sizes.begin();
  // Without active entries, a single size among the inactive ones is still reported as the
  // expected count, but those entries end up invalid and the set incomplete.
  if (!any_active && all_sizes.size() == 1) expected = *all_sizes.begin();

  std::set<int> taken;
  std::set<QString> targets;
  std::vector<QString> mapping_ids;
  for (const Considered& item : considered) {
    const ImportMappingEntry& entry = *item.entry;
    // Inactive slots of another size are remains of an earlier set and are not held against the
    // present one.
    if (!entry.active && item.slot.first != expected) continue;
    // When two entries claim one slot, the first in ledger order keeps it and the second becomes
    // invalid. A slot whose class is no longer active is invalid too.
    const bool valid = expected > 0 && item.slot.first == expected && entry.active &&
                       entity_active(project, u"class"_s, entry.target_entity_id) && !taken.contains(item.slot.second);
    if (!valid) {
      invalid.insert(entry.id);
      continue;
    }
    taken.insert(item.slot.second);
    targets.insert(entry.target_entity_id);
    mapping_ids.push_back(entry.id);
  }
  GroupClassSetLookup result;
  // Distinct slots numbering exactly `expected`, from 1 to `expected`, leave no gap. The size is
  // tested before begin() and rbegin() are read, so the set cannot be empty there.
  const bool slots_complete = expected > 0 && static_cast<int>(taken.size()) == expected &&
                              *taken.begin() == 1 && *taken.rbegin() == expected;
  // Two slots that point to the same class fill the slots but give one target fewer, so the set is
  // not complete. One invalid entry is enough to prevent it as well.
  result.complete = slots_complete && static_cast<int>(targets.size()) == expected && invalid.empty();
  result.expected_count = expected;
  // The targets come out of a set and the mapping ids are sorted, so the result does not depend on
  // the order of the ledger. The two lists do not correspond item by item.
  for (const QString& target : targets) result.target_ids.append(target);
  std::sort(mapping_ids.begin(), mapping_ids.end());
  for (const QString& id : mapping_ids) result.mapping_ids.append(id);
  for (const QString& id : invalid) result.invalid_mapping_ids.append(id);
  return result;
}

// All planning ends here: the hashes, the contract data and the target are checked and the record
// gets its id. Nothing is written to the project.
PlannedImportMapping planned_mapping_from_hashes(const ProjectAggregate& project, const QString& contract_kind,
                                                 int contract_version, const QString& identity_kind,
                                                 const QString& identity_hmac, const QString& target_type,
                                                 const QString& target_id, const QString& institution_scope_hash,
                                                 const QString& school_year_scope_hash) {
  // The trimmed texts are used for the id as well as for the record, so surrounding spaces cannot
  // give one source two ids.
  const QString kind = contract_kind.trimmed();
  const QString identity = identity_kind.trimmed();
  if (kind.isEmpty() || identity.isEmpty() || contract_version < 1) {
    throw ValidationError(u"Az importleképezés szerződésadatai érvénytelenek."_s);
  }
  // The target needs to exist but may be inactive; only the application of a class set asks for
  // active classes.
  if (!target_exists(project, target_type, target_id)) throw ValidationError(u"Az importleképezés célpontja nem található."_s);
  require_sha256(identity_hmac, u"forrásazonosító"_s);
  require_sha256(institution_scope_hash, u"intézményi hatókör"_s);
  require_sha256(school_year_scope_hash, u"tanévi hatókör"_s);
  // A control character as separator keeps neighbouring fields apart: joined without one, "a" with
  // "bc" and "ab" with "c" would give the same name.
  const QChar unit(0x1F);
  // The target is not part of the name, so the same source planned for another target keeps the
  // same id. The project id is, so two projects get different ids for equal sources.
  const QString joined = QStringList{project.metadata.id, kind, QString::number(contract_version), identity, identity_hmac,
                                     institution_scope_hash, school_year_scope_hash}
                             .join(unit);
  return PlannedImportMapping{.id = url_name_uuid(u"zorvek-import-mapping:"_s + joined),
                              .source_contract_kind = kind,
                              .source_contract_version = contract_version,
                              .source_identity_kind = identity,
                              .source_identity_hmac = identity_hmac,
                              .target_entity_type = target_type,
                              .target_entity_id = target_id,
                              .institution_scope_hash = institution_scope_hash,
                              .school_year_scope_hash = school_year_scope_hash};
}

// Computes the scope for this one mapping; planning many rows is cheaper with the overload below.
PlannedImportMapping planned_mapping_from_raw_identity(const ProjectAggregate& project, const SourceContractId& contract,
                                                       const QString& identity_kind, const QString& raw_identity,
                                                       const QString& target_type, const QString& target_id) {
  return planned_mapping_from_raw_identity(project, mapping_scope_hashes(project), contract, identity_kind, raw_identity,
                                           target_type, target_id);
}

PlannedImportMapping planned_mapping_from_raw_identity(const ProjectAggregate& project,
                                                       const std::optional<MappingScopeHashes>& scope,
                                                       const SourceContractId& contract, const QString& identity_kind,
                                                       const QString& raw_identity, const QString& target_type,
                                                       const QString& target_id) {
  // Three failures are kept apart: a version that is no integer is std::logic_error, an unusable
  // scope or blank identity is MappingIdentityError, and a bad target is the ValidationError of
  // planned_mapping_from_hashes.
  const int version = required_version(contract);
  const QString kind = mapping_contract_kind(contract);
  const std::optional<MappingFingerprints> prints =
      mapping_fingerprints(project, scope, kind, version, identity_kind, raw_identity);
  if (!prints) throw MappingIdentityError();
  return planned_mapping_from_hashes(project, kind, version, identity_kind, prints->identity_hmac, target_type, target_id,
                                     prints->institution_scope_hash, prints->school_year_scope_hash);
}

// Hashes the project's scope for this one group and passes everything on.
std::vector<PlannedImportMapping> planned_group_class_mappings_from_raw_identity(const ProjectAggregate& project,
                                                                                 const SourceContractId& contract,
                                                                                 const QString& identity_kind,
                                                                                 const QString& raw_identity,
                                                                                 const QStringList& class_ids) {
  return planned_group_class_mappings_from_raw_identity(project, mapping_scope_hashes(project), contract, identity_kind,
                                                        raw_identity, class_ids);
}

// Plans one slot per class of a group. The result is meant to be applied together by
// apply_planned_mapping_set, which also retires the slots of the previous set.
std::vector<PlannedImportMapping> planned_group_class_mappings_from_raw_identity(
    const ProjectAggregate& project, const std::optional<MappingScopeHashes>& scope, const SourceContractId& contract,
    const QString& identity_kind, const QString& raw_identity, const QStringList& class_ids) {
  // Repeats are removed and the ids sorted, so the order in which classes were chosen has no
  // effect: c2, c1, c2 become slot 1 for c1 and slot 2 for c2.
  QStringList classes = class_ids;
  classes.removeDuplicates();
  std::sort(classes.begin(), classes.end());
  if (classes.isEmpty()) throw std::logic_error("A group-class mapping set needs at least one class");
  const int version = required_version(contract);
  const QString kind = mapping_contract_kind(contract);
  const std::optional<MappingFingerprints> prints =
      mapping_fingerprints(project, scope, kind, version, identity_kind, raw_identity);
  if (!prints) throw MappingIdentityError();
  std::vector<PlannedImportMapping> planned;
  const int size = static_cast<int>(classes.size());
  for (int slot = 1; slot <= size; ++slot) {
    // The slots share the HMAC made with `identity_kind` and differ in slot kind and target.
    // same_set_key relies on this to gather them again.
    planned.push_back(planned_mapping_from_hashes(project, kind, version, group_class_slot_kind(size, slot),
                                                  prints->identity_hmac, u"class"_s, classes[slot - 1],
                                                  prints->institution_scope_hash, prints->school_year_scope_hash));
  }
  return planned;
}

// Scans the ledger once so that applying many mappings needs no scan for each. A key may collect
// several ids; apply_planned_mapping refuses such a key.
ImportMappingKeyIndex::ImportMappingKeyIndex(const ProjectAggregate& project) {
  for (const auto& [id, entry] : project.import_mappings) ids_[mapping_source_key(entry)].push_back(id);
}

// The reference for an unknown key is a shared empty list; it does not enter the key into the
// index. A reference to a known key's list should not be kept across add, which may grow that
// list.
const std::vector<QString>& ImportMappingKeyIndex::ids_of(const SourceKey& key) const {
  static const std::vector<QString> none;
  const auto found = ids_.find(key);
  return found == ids_.end() ? none : found->second;
}

// Must follow each new ledger entry, or a later mapping with the same source key would be taken
// for a new one.
void ImportMappingKeyIndex::add(const SourceKey& key, const QString& id) { ids_[key].push_back(id); }

// Builds an index for a single mapping, which reads the whole ledger. A commit with many mappings
// should keep one index and use the overload below.
bool apply_planned_mapping(ProjectAggregate& project, const PlannedImportMapping& planned,
                           const std::optional<QString>& timestamp) {
  ImportMappingKeyIndex index(project);
  return apply_planned_mapping(project, index, planned, timestamp);
}

// Creates an entry or points the existing one to the new target, and tells whether anything
// changed. The index has to describe this project's ledger as it stands now.
bool apply_planned_mapping(ProjectAggregate& project, ImportMappingKeyIndex& index,
                           const PlannedImportMapping& planned, const std::optional<QString>& timestamp) {
  // Checked again although planning did so, because the target may have been removed between
  // planning and applying.
  if (!target_exists(project, planned.target_entity_type, planned.target_entity_id)) {
    throw ValidationError(u"Az importleképezés célpontja már nem található."_s);
  }
  const auto key = planned.source_key();
  // Refers into the index, so it must not be read after index.add below.
  const std::vector<QString>& same_key = index.ids_of(key);
  if (same_key.size() > 1) throw ValidationError(u"A forrásazonosító leképezése nem egyedi."_s);
  if (same_key.size() == 1) {
    const ImportMappingEntry& existing = project.import_mappings.at(same_key.front());
    // An active entry that already has this target is left as it is, its last_used_at included, so
    // repeating an import does not alter the project.
    if (existing.active && existing.target_entity_type == planned.target_entity_type &&
        existing.target_entity_id == planned.target_entity_id) {
      return false;
    }
  }
  const QString stamp = timestamp ? *timestamp : utc_now();
  if (same_key.size() == 1) {
    // The entry keeps its id and created_at, and an inactive one becomes active again. mutable_at
    // is called only once a change is certain.
    ImportMappingEntry& existing = project.import_mappings.mutable_at(same_key.front());
    existing.target_entity_type = planned.target_entity_type;
    existing.target_entity_id = planned.target_entity_id;
    existing.active = true;
    existing.last_used_at = stamp;
  } else {
    // The key is new but its id is taken, so the id belongs to an entry with another source key;
    // insert_or_assign would overwrite that entry.
    if (project.import_mappings.contains(planned.id)) throw ValidationError(u"Az importleképezés azonosítója ütközik."_s);
    project.import_mappings.insert_or_assign(planned.id, ImportMappingEntry{.id = planned.id,
                                                                            .source_contract_kind = planned.source_contract_kind,
                                                                            .source_contract_version = planned.source_contract_version,
                                                                            .source_identity_kind = planned.source_identity_kind,
                                                                            .source_identity_hmac = planned.source_identity_hmac,
                                                                            .target_entity_type = planned.target_entity_type,
                                                                            .target_entity_id = planned.target_entity_id,
                                                                            .institution_scope_hash = planned.institution_scope_hash,
                                                                            .school_year_scope_hash = planned.school_year_scope_hash,
                                                                            .active = true,
                                                                            .created_at = stamp,
                                                                            .last_used_at = stamp});
    // Lets the next mapping of the same commit find the entry just written.
    index.add(key, planned.id);
  }
  project.import_mapping_state.updated_at = stamp;
  return true;
}

// Applies one set with an index made for it.
bool apply_planned_mapping_set(ProjectAggregate& project, const std::vector<PlannedImportMapping>& planned,
                               const QString& identity_kind_prefix, const std::optional<QString>& timestamp) {
  ImportMappingKeyIndex index(project);
  return apply_planned_mapping_set(project, index, planned, identity_kind_prefix, timestamp);
}

// Replaces the active class set of one group by the planned one: it checks the plan as a whole,
// deactivates stored slots that are not in it, then applies the planned slots one by one. Returns
// whether anything changed.
bool apply_planned_mapping_set(ProjectAggregate& project, ImportMappingKeyIndex& index,
                               const std::vector<PlannedImportMapping>& planned, const QString& identity_kind_prefix,
                               const std::optional<QString>& timestamp) {
  if (planned.empty() || identity_kind_prefix.trimmed().isEmpty()) {
    throw ValidationError(u"Az importleképezési halmaz hiányos."_s);
  }
  const PlannedImportMapping& first = planned.front();
  // The source key without the identity kind, which differs between slots. Being generic, it
  // serves planned mappings and stored entries alike.
  const auto set_key = [](const auto& item) {
    return std::make_tuple(item.source_contract_kind, item.source_contract_version, item.source_identity_hmac,
                           item.institution_scope_hash, item.school_year_scope_hash);
  };
  const QString prefix = identity_kind_prefix + u':';
  std::set<std::tuple<QString, int, QString, QString, QString, QString>> keys;
  std::set<QString> targets;
  // The whole plan is checked before the first write below, so a plan refused in this loop leaves
  // the project untouched.
  for (const PlannedImportMapping& item : planned) {
    if (set_key(item) != set_key(first)) throw ValidationError(u"Az importleképezési halmaz forráskulcsai eltérnek."_s);
    if (item.target_entity_type != u"class" || !item.source_identity_kind.startsWith(prefix)) {
      throw ValidationError(u"Az importleképezési halmaz célja vagy típusa érvénytelen."_s);
    }
    // Stricter than apply_planned_mapping, which accepts an inactive target:
    // lookup_group_class_mappings would call such a slot invalid.
    if (!entity_active(project, u"class"_s, item.target_entity_id)) {
      throw ValidationError(u"Az importleképezési halmaz egyik osztálya nem aktív."_s);
    }
    if (!keys.insert(item.source_key()).second) throw ValidationError(u"Az importleképezési halmaz egyik pozíciója nem egyedi."_s);
    if (!targets.insert(item.target_entity_id).second) {
      throw ValidationError(u"Az importleképezési halmaz osztálycéljai nem egyediek."_s);
    }
  }
  // One time for the whole set, passed on below, so its entries do not differ by moments.
  const QString stamp = timestamp ? *timestamp : utc_now();
  std::set<std::pair<std::tuple<QString, int, QString, QString, QString, QString>, QString>> pairs;
  for (const PlannedImportMapping& item : planned) pairs.insert({item.source_key(), item.target_entity_id});
  bool changed = false;
  for (const QString& id : project.import_mappings.keys()) {
    const ImportMappingEntry& entry = project.import_mappings.at(id);
    if (!entry.active || !entry.source_identity_kind.startsWith(prefix) || set_key(entry) != set_key(first)) continue;
    // A slot stays if both its key and its class are planned. When a group grows from two classes
    // to three, the kinds change from size 2 to size 3, so both old slots are deactivated and
    // three are added.
    if (pairs.contains({mapping_source_key(entry), entry.target_entity_id})) continue;
    ImportMappingEntry& stale = project.import_mappings.mutable_at(id);
    // The entry is kept, not deleted, so its key remains valid in the index. If only its class
    // changed, the loop below finds it by that key and activates it again with the new target.
    stale.active = false;
    stale.last_used_at = stamp;
    changed = true;
  }
  // The call stands left of ||, because with `changed` first the short circuit would skip the
  // remaining mappings after the first change.
  for (const PlannedImportMapping& item : planned) changed = apply_planned_mapping(project, index, item, stamp) || changed;
  // apply_planned_mapping sets this too, but not in a run that merely deactivated slots.
  if (changed) project.import_mapping_state.updated_at = stamp;
  return changed;
}

// Keys an assignment by the identities in the source file, already hashed, so it can be recognised
// before its teacher, subject or class is matched to the project.
QString assignment_hmac_from_identity_hashes(const ProjectAggregate& project, const QString& contract_kind,
                                             int contract_version, const QString& teacher_identity_hmac,
                                             const QString& subject_identity_hmac, const QString& target_identity_kind,
                                             const QString& target_identity_hmac, const QString& institution_scope_hash,
                                             const QString& school_year_scope_hash) {
  const ImportMappingState& state = project.import_mapping_state;
  // secret_checked_digest makes the same test; made here first, it reports an unusable secret
  // before any complaint about the arguments.
  if (state.project_secret.size() < 32 || state.fingerprint_version < 1) {
    throw ValidationError(u"A projekt importleképezési titka érvénytelen."_s);
  }
  require_sha256(teacher_identity_hmac, u"tanár"_s);
  require_sha256(subject_identity_hmac, u"tantárgy"_s);
  require_sha256(target_identity_hmac, u"osztály/csoport"_s);
  require_sha256(institution_scope_hash, u"intézményi hatókör"_s);
  require_sha256(school_year_scope_hash, u"tanévi hatókör"_s);
  // The target is either a class or a group, and its kind is hashed too, so the two cannot be
  // mistaken for each other.
  if (contract_version < 1 || (target_identity_kind != u"class" && target_identity_kind != u"group")) {
    throw ValidationError(u"Az import-hozzárendelés azonosítója érvénytelen."_s);
  }
  return secret_checked_digest(project, {{u"source_contract_kind"_s, contract_kind},
                                         {u"source_contract_version"_s, contract_version},
                                         {u"teacher_identity_hmac"_s, teacher_identity_hmac},
                                         {u"subject_identity_hmac"_s, subject_identity_hmac},
                                         {u"target_identity_kind"_s, target_identity_kind},
                                         {u"target_identity_hmac"_s, target_identity_hmac},
                                         {u"institution_scope_hash"_s, institution_scope_hash},
                                         {u"school_year_scope_hash"_s, school_year_scope_hash}});
}

// Keys an assignment by the project entities it was matched to. Before hashing it confirms that
// they still fit together, since the project may have changed after the matching; any mismatch is
// a ValidationError and no digest is made.
QString assignment_hmac_from_resolved_ids(const ProjectAggregate& project, const QString& teacher_id,
                                          const QString& subject_id, const QString& class_id,
                                          const std::optional<QString>& group_id, const QString& schedule_profile_id,
                                          const std::optional<QString>& source_identity_hmac, const QString& site_id) {
  const ImportMappingState& state = project.import_mapping_state;
  if (state.project_secret.size() < 32 || state.fingerprint_version < 1) {
    throw ValidationError(u"A projekt importleképezési titka érvénytelen."_s);
  }
  // Presence is enough for these records; whether they are active is not tested here.
  const NamedEntity* school_class = project.classes.find(class_id);
  if (!project.teachers.contains(teacher_id) || !project.subjects.contains(subject_id) || !school_class ||
      !project.schedule_profiles.contains(schedule_profile_id)) {
    throw ValidationError(u"A feloldott tanítási hozzárendelés hiányos."_s);
  }
  const Group* group = group_id ? project.groups.find(*group_id) : nullptr;
  if (group_id && !group) throw ValidationError(u"A feloldott tanítási csoport nem található."_s);
  // The schedule profile is reached from the class through its education branch. A class without a
  // branch, or with a branch that is gone, is refused in the same way as one whose profile
  // differs.
  const QString* branch_id = project.class_branch_assignments.find(class_id);
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  if (!branch || branch->schedule_profile_id != schedule_profile_id) {
    throw ValidationError(u"A feloldott osztály órarendi profilja időközben megváltozott."_s);
  }
  // A group may have several classes; the given class has to be among them.
  if (group && !group->class_ids().contains(class_id)) {
    throw ValidationError(u"A feloldott csoport már nem kapcsolódik az osztályhoz."_s);
  }
  // The contract kind and version are fixed values here, not taken from a file. An assignment of
  // the whole class carries an empty group id, so the member is present in both cases.
  std::vector<Member> members{{u"source_contract_kind"_s, u"KRETA_TEACHING_ASSIGNMENTS"_s},
                              {u"source_contract_version"_s, 1},
                              {u"teacher_id"_s, teacher_id},
                              {u"subject_id"_s, subject_id},
                              {u"class_id"_s, class_id},
                              {u"group_id"_s, group_id.value_or(QString())}};
  // With a source identity four more members are hashed, so the same teacher, subject and class
  // from two sources get different digests. Without one, `site_id` is neither checked nor hashed.
  if (source_identity_hmac) {
    require_sha256(*source_identity_hmac, u"TTF-forrás"_s);
    if (!project.sites.contains(site_id)) throw ValidationError(u"A TTF-import feladatellátási helye nem található."_s);
    // The site must exist and also be the site of the class, otherwise the digest would tie the
    // assignment to a place where the class is not taught.
    if (school_class->site_id != site_id) {
      throw ValidationError(u"A feloldott osztály más feladatellátási helyhez tartozik."_s);
    }
    members.emplace_back(u"source_identity_hmac"_s, *source_identity_hmac);
    members.emplace_back(u"education_branch_id"_s, branch->id);
    members.emplace_back(u"site_id"_s, site_id);
    members.emplace_back(u"schedule_profile_id"_s, schedule_profile_id);
  }
  // Adds the domain and fingerprint version and hashes the members; `members` is moved away and
  // must not be used after this.
  return secret_checked_digest(project, std::move(members));
}

}  // namespace zorvek
