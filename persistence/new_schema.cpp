#include "persistence/new_schema.h"

#include "domain/errors.h"
#include "persistence/migrations/schema_steps.h"

namespace zorvek {

void apply_new_schema(Connection& connection) {
  const int version = connection.user_version();
  if (version > CURRENT_SCHEMA_VERSION) {
    throw UnsupportedSchemaError(version);
  }
  if (version >= 1 && version < CURRENT_SCHEMA_VERSION) {
    throw MigrationRequiredError(version);
  }
  if (version != 0) {
    return;
  }
  for (const std::string& statement : migrations::migration_001_initial::STATEMENTS) {
    connection.execute(statement);
  }
  connection.execute(
      "INSERT INTO application_meta (key, value) VALUES ('format', 'ZORVEK_V2'), "
      "('schema_name', 'ZORVEK V2 schema 1')");
  int last_version = migrations::migration_001_initial::VERSION;
  for (const migrations::SchemaStep& step : migrations::schema_steps_after_initial()) {
    step.apply(connection);
    last_version = step.version;
  }
  connection.set_user_version(last_version);
}

}  // namespace zorvek
