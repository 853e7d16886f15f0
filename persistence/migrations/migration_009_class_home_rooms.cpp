#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_009_class_home_rooms {

// No room is given a home class: a home room is never guessed from the data.
void apply(Connection& connection) {
  execute_all(connection,
              {
                  "ALTER TABLE rooms ADD COLUMN home_class_id TEXT "
                  "REFERENCES classes(id) ON DELETE SET NULL",
                  "CREATE UNIQUE INDEX idx_rooms_unique_home_class ON rooms(home_class_id) "
                  "WHERE home_class_id IS NOT NULL",
              });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_009_class_home_rooms
