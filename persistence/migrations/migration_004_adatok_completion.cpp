/*
 * Adds notes to rooms, sites, branches and profiles, and a type and capacity to rooms. These are
 * plain added columns, so no table is rebuilt and no row is copied.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_004_adatok_completion {

void apply(Connection& connection) {
  // Existing rooms get a null capacity, meaning unknown, which the check keeps apart from a real
  // 0.
  execute_all(connection,
              {
                  "ALTER TABLE rooms ADD COLUMN room_type TEXT NOT NULL DEFAULT ''",
                  "ALTER TABLE rooms ADD COLUMN capacity INTEGER "
                  "CHECK (capacity IS NULL OR capacity >= 0)",
                  "ALTER TABLE rooms ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
                  "ALTER TABLE sites ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
                  "ALTER TABLE education_branches ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
                  "ALTER TABLE schedule_profiles ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
              });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_004_adatok_completion
