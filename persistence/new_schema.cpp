#include "persistence/new_schema.h"

#include "persistence/migrations/schema_steps.h"
#include "persistence/schema_gate.h"

namespace zorvek {

void apply_new_schema(Connection& connection) {
  const int version = connection.user_version();
  reject_older_or_newer_schema(version);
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
