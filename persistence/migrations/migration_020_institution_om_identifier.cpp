/*
 * Adds an identifier to institutions that is either empty, as for existing rows, or six digits:
 * '012345' passes, '12345' and '12345a' do not.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_020_institution_om_identifier {

void apply(Connection& connection) {
  add_column_if_missing(connection, "institutions", "om_identifier",
                        "TEXT NOT NULL DEFAULT '' CHECK (om_identifier = '' OR "
                        "(length(om_identifier) = 6 AND om_identifier NOT GLOB '*[^0-9]*'))");
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_020_institution_om_identifier
