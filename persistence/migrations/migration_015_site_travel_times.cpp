/*
 * Adds a table of travel minutes between pairs of sites, with an index for each direction of
 * lookup.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_015_site_travel_times {

namespace {

// Pairs are directed: A to B and B to A are two rows and may differ. The typeof test is needed
// because an INTEGER column in SQLite still stores 12.5 as a real number, which the range alone
// would accept.
constexpr std::string_view CREATE_SITE_TRAVEL_TIMES = R"sql(
CREATE TABLE IF NOT EXISTS site_travel_times (
    id TEXT PRIMARY KEY,
    from_site_id TEXT NOT NULL REFERENCES sites(id) ON DELETE RESTRICT,
    to_site_id TEXT NOT NULL REFERENCES sites(id) ON DELETE RESTRICT,
    travel_minutes INTEGER NOT NULL
        CHECK (typeof(travel_minutes) = 'integer' AND travel_minutes BETWEEN 0 AND 480),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (from_site_id <> to_site_id),
    UNIQUE (from_site_id, to_site_id)
)
)sql";

}  // namespace

// No travel time is made for the existing sites.
void apply(Connection& connection) {
  // The unique key begins with from_site_id, so it cannot serve a search by to_site_id alone.
  execute_all(connection, {
                              CREATE_SITE_TRAVEL_TIMES,
                              "CREATE INDEX IF NOT EXISTS idx_site_travel_times_from_site "
                              "ON site_travel_times(from_site_id)",
                              "CREATE INDEX IF NOT EXISTS idx_site_travel_times_to_site "
                              "ON site_travel_times(to_site_id)",
                          });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_015_site_travel_times
