/*
 * Adds a lock flag to lesson cards; existing cards start unlocked, and the CHECK limits the flag
 * to 0 and 1.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_018_lesson_card_lock {

void apply(Connection& connection) {
  add_column_if_missing(connection, "lesson_cards", "is_locked",
                        "INTEGER NOT NULL DEFAULT 0 CHECK (is_locked IN (0, 1))");
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_018_lesson_card_lock
