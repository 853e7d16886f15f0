/*
 * Rebuilds lesson cards and placements in a new shape with a weekly weight and import columns, and
 * adds the tables that remember how imported items map to existing records. The old tables are
 * renamed, refilled copies take their place, and the old ones are dropped. Afterwards every
 * project row receives its own secret, which the mapping table's foreign key relies on: entries
 * hang on that state row, not on the project directly.
 */
#include "domain/records/import_mapping.h"
#include "domain/time_text.h"
#include "persistence/migrations/lesson_card_tables.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

#include <QStringList>

namespace zorvek::migrations::migration_006_import_and_lesson_card_foundation {

namespace {

// The weight is counted in half units so that a card not held every week stays a whole number: a
// duration of 2 gives 4 when week_mode is 'every' and 2 otherwise. The import columns are not
// named, so copied cards take the table's defaults for them.
constexpr std::string_view COPY_LESSON_CARDS = R"sql(
INSERT INTO lesson_cards (id, subject_id, teacher_id, class_id, group_id, room_id, colour_key,
    duration_units, week_mode, weekly_weight_half_units, title_override, notes, created_at,
    updated_at)
SELECT id, subject_id, teacher_id, class_id, group_id, room_id, colour_key, duration_units,
    week_mode, CASE WHEN week_mode = 'every' THEN 2 * duration_units ELSE duration_units END,
    title_override, notes, created_at, updated_at
FROM lesson_cards_schema5
)sql";

constexpr std::string_view COPY_PLACEMENTS = R"sql(
INSERT INTO placements (id, lesson_card_id, teaching_day_id, bell_period_id, stack_order,
    created_at, updated_at)
SELECT id, lesson_card_id, teaching_day_id, bell_period_id, stack_order, created_at, updated_at
FROM placements_schema5
)sql";

// For a blob, length counts bytes, so the secret needs at least 32 bytes. Deleting this row also
// deletes the project's mapping entries.
constexpr std::string_view CREATE_PROJECT_IMPORT_MAPPING_STATE = R"sql(
CREATE TABLE project_import_mapping_state (
    project_id TEXT PRIMARY KEY REFERENCES project(id) ON DELETE CASCADE,
    project_secret BLOB NOT NULL CHECK (length(project_secret) >= 32),
    fingerprint_version INTEGER NOT NULL CHECK (fingerprint_version >= 1),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql";

// Hashes must be 64 lower-case hex digits; GLOB is case-sensitive, so an upper-case 'A' is
// refused. The target is outside the UNIQUE key, so one source identity has one target per scope,
// and an inactive row still occupies that place. target_entity_id can point into five different
// tables and so has no foreign key: deleting the target leaves the entry behind.
constexpr std::string_view CREATE_IMPORT_MAPPING_ENTRIES = R"sql(
CREATE TABLE import_mapping_entries (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL
        REFERENCES project_import_mapping_state(project_id) ON DELETE CASCADE,
    source_contract_kind TEXT NOT NULL CHECK (length(trim(source_contract_kind)) >= 1),
    source_contract_version INTEGER NOT NULL CHECK (source_contract_version >= 1),
    source_identity_kind TEXT NOT NULL CHECK (length(trim(source_identity_kind)) >= 1),
    source_identity_hmac TEXT NOT NULL CHECK (
        length(source_identity_hmac) = 64 AND source_identity_hmac NOT GLOB '*[^0-9a-f]*'),
    target_entity_type TEXT NOT NULL
        CHECK (target_entity_type IN ('teacher', 'class', 'group', 'subject', 'room')),
    target_entity_id TEXT NOT NULL CHECK (length(target_entity_id) >= 1),
    institution_scope_hash TEXT NOT NULL CHECK (
        length(institution_scope_hash) = 64 AND institution_scope_hash NOT GLOB '*[^0-9a-f]*'),
    school_year_scope_hash TEXT NOT NULL CHECK (
        length(school_year_scope_hash) = 64 AND school_year_scope_hash NOT GLOB '*[^0-9a-f]*'),
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    last_used_at TEXT,
    UNIQUE (project_id, source_contract_kind, source_contract_version, source_identity_kind,
        source_identity_hmac, institution_scope_hash, school_year_scope_hash)
)
)sql";

constexpr std::string_view CREATE_INDEX_IMPORT_MAPPING_LOOKUP = R"sql(
CREATE INDEX idx_import_mapping_lookup ON import_mapping_entries(project_id,
    source_contract_kind, source_contract_version, source_identity_kind, source_identity_hmac,
    target_entity_type, institution_scope_hash, school_year_scope_hash, active)
)sql";

// Collects the ids up front, so the SELECT is finished before the caller starts inserting.
QStringList project_ids(Connection& connection) {
  Statement statement = connection.prepare("SELECT id FROM project");
  QStringList ids;
  while (statement.step()) {
    ids.append(statement.text_at(0));
  }
  return ids;
}

}  // namespace

void apply(Connection& connection) {
  // Cards are copied before the placements that refer to them, and dropped after them. The indexes
  // wait until the old tables are gone, because index names are unique in the whole database and a
  // renamed table keeps its indexes.
  execute_all(connection,
              {
                  "ALTER TABLE placements RENAME TO placements_schema5",
                  "ALTER TABLE lesson_cards RENAME TO lesson_cards_schema5",
                  create_lesson_cards_sql(LessonCardShape::Version6),
                  create_placements_sql(false),
                  COPY_LESSON_CARDS,
                  COPY_PLACEMENTS,
                  "DROP TABLE placements_schema5",
                  "DROP TABLE lesson_cards_schema5",
                  "CREATE INDEX idx_lesson_cards_teacher ON lesson_cards(teacher_id)",
                  CREATE_INDEX_LESSON_CARDS_IMPORT_UNIT,
                  "CREATE INDEX idx_placements_cell "
                  "ON placements(teaching_day_id, bell_period_id, stack_order)",
                  CREATE_PROJECT_IMPORT_MAPPING_STATE,
                  CREATE_IMPORT_MAPPING_ENTRIES,
                  CREATE_INDEX_IMPORT_MAPPING_LOOKUP,
              });
  Statement insert_state = connection.prepare(
      "INSERT INTO project_import_mapping_state (project_id, project_secret, "
      "fingerprint_version, created_at, updated_at) VALUES (?1, ?2, 1, ?3, ?3)");
  // One prepared insert serves all projects, and reset has to come first because SQLite rejects
  // new bindings on a statement that has been run but not reset. The secret is requested inside
  // the loop, so projects do not share one. With no project row the loop does nothing.
  for (const QString& project_id : project_ids(connection)) {
    insert_state.reset();
    insert_state.bind(1, project_id);
    insert_state.bind_blob(2, new_project_secret());
    insert_state.bind(3, utc_now());
    insert_state.run();
  }
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_006_import_and_lesson_card_foundation
