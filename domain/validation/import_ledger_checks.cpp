// Stage 16: import ownership of lesson cards and the import mapping ledger.
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

namespace zorvek::validation {
namespace {

// Looks the target up in the collection its type names. There is no branch for an unknown type:
// whatever is not matched above is searched among the rooms, so the caller must have checked the
// type first.
bool target_exists(const ProjectAggregate& project, const ImportMappingEntry& entry) {
  const QString& id = entry.target_entity_id;
  if (entry.target_entity_type == u"teacher") return project.teachers.contains(id);
  if (entry.target_entity_type == u"class") return project.classes.contains(id);
  if (entry.target_entity_type == u"group") return project.groups.contains(id);
  if (entry.target_entity_type == u"subject") return project.subjects.contains(id);
  return project.rooms.contains(id);
}

}  // namespace

// First proves that no two cards claim the same import unit, then checks the ledger's own state
// and each of its entries.
void check_import_ledger(const ProjectAggregate& project) {
  TextSet owned_units;
  for (const auto& entry : project.lesson_cards) {
    const LessonCard& card = entry.second;
    if (!card.is_import_owned()) continue;
    // The four fields together name one unit. Two cards from the same assignment pass with unit
    // indexes 1 and 2, while a second card with index 1 is refused. The dereferences count on
    // check_card_import_ownership having refused a card that holds only some of the fields.
    const QString unit = joined_key({*card.import_contract_kind,
                                     QString::number(*card.import_contract_version),
                                     *card.import_assignment_hmac,
                                     QString::number(*card.import_unit_index)});
    if (!owned_units.insert(unit).second) fail("Az importált órakártya-egység azonosítója nem egyedi.");
  }

  const ImportMappingState& state = project.import_mapping_state;
  if (state.project_secret.size() < 32 || state.fingerprint_version < 1) {
    fail("A projekt import-mapping állapota érvénytelen.");
  }

  TextSet source_keys;
  for (const auto& [key, mapping] : project.import_mappings) {
    if (key != mapping.id) fail("Az import-mapping azonosítója sérült.");
    if (mapping.source_contract_kind.trimmed().isEmpty() ||
        mapping.source_identity_kind.trimmed().isEmpty() || mapping.source_contract_version < 1 ||
        !is_sha256_hex(mapping.source_identity_hmac) ||
        !is_sha256_hex(mapping.institution_scope_hash) ||
        !is_sha256_hex(mapping.school_year_scope_hash)) {
      fail("Az import-mapping ujjlenyomata érvénytelen.");
    }
    // This must come before target_exists, which would treat any other type as a room.
    if (!one_of(mapping.target_entity_type, {u"teacher", u"class", u"group", u"subject", u"room"})) {
      fail("Az import-mapping céltípusa érvénytelen.");
    }
    // The file requires a target id even on an inactive entry.
    if (mapping.target_entity_id.isEmpty()) fail("Az import-mapping célazonosítója nem lehet üres.");
    // Only an active entry needs a living target. An inactive one may keep the id of a record that
    // is gone.
    if (mapping.active && !target_exists(project, mapping)) {
      fail("Az aktív import-mapping célpontja nem található.");
    }
    // The key holds the source side alone, without target or active flag. Two entries for one
    // source therefore collide even when they point to different targets or one of them is
    // inactive.
    const QString source = joined_key({mapping.source_contract_kind,
                                       QString::number(mapping.source_contract_version),
                                       mapping.source_identity_kind, mapping.source_identity_hmac,
                                       mapping.institution_scope_hash,
                                       mapping.school_year_scope_hash});
    if (!source_keys.insert(source).second) fail("Az import-mapping forráskulcsa nem egyedi.");
  }
}

}  // namespace zorvek::validation
