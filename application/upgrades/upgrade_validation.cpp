/*
 * Decides whether an upgrade step has work to do on a project file, and whether the file's content
 * is fit to be upgraded. The first question is answered from the schema version alone. The second
 * opens the file read-only and puts the cheap version and format checks before the costly
 * whole-file ones, which are handed to the context's check_once. Failures leave as exceptions.
 */
#include "application/upgrades/upgrade_validation.h"

#include "application/upgrades/upgrade_messages.h"
#include "application/upgrades/upgrade_sql.h"
#include "domain/errors.h"
#include "persistence/schema_gate.h"

namespace zorvek::upgrades {

const SourceCheckMessages& VERSIONED_CHECK_MESSAGES() {
  static const SourceCheckMessages messages{
      .version = QStringLiteral("A projekt séma-verziója nem megfelelő."),
      .integrity = QStringLiteral("A projektfájl sérült."),
      .foreign_keys = QStringLiteral("A projekt idegen kulcsai sérültek."),
  };
  return messages;
}

void validate_project_file(const UpgradeContext& context, const QString& path, int version,
                           const SourceCheckMessages& messages) {
  Connection connection = context.open_read_only(path);
  if (connection.user_version() != version) {
    throw InvalidProjectFileError(messages.version);
  }
  validate_format(connection);
  context.check_once(path, ContentCheck::IntegrityAndReferences, [&] {
    if (!integrity_ok(connection)) {
      throw InvalidProjectFileError(messages.integrity);
    }
    if (foreign_key_error_count(connection) != 0) {
      throw InvalidProjectFileError(messages.foreign_keys);
    }
  });
}

bool step_is_due(int step, const UpgradeContext& context, const QString& path) {
  const int version = context.repository->schema_version(path);
  if (version > step) {
    throw UnsupportedSchemaError(version);
  }
  if (version == step) {
    return false;
  }
  // For step 5, version 6 has thrown above, 5 has returned false, 4 goes on and 3 is refused here:
  // a file cannot skip a step.
  if (version != step - 1) {
    throw InvalidProjectFileError(gate_refusal_message(step));
  }
  return true;
}

}  // namespace zorvek::upgrades
