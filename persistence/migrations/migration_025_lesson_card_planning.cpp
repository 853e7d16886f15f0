/*
 * Adds a planning flag to lesson cards, limited to 0 and 1, with 1 as the default that existing
 * cards take.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_025_lesson_card_planning {

// Every existing card may be planned.
void apply(Connection& connection) {
  add_column_if_missing(connection, "lesson_cards", "planning_enabled",
                        "INTEGER NOT NULL DEFAULT 1 CHECK (planning_enabled IN (0, 1))");
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_025_lesson_card_planning
