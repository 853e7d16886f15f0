#include "application/project/project_opening.h"

#include "application/upgrades/project_upgrade.h"
#include "domain/errors.h"
#include "persistence/current_schema_version.h"
#include "persistence/project_repository.h"
#include "persistence/sqlite_project_repository.h"
#include "persistence/unstorable_text.h"

namespace zorvek {

namespace {

// The version of a file whose read was refused, judged as the schema gate judges it: returns
// only for an older file, which an upgrade may bring to the current schema; a current file's
// refusal passes as it was raised.
int older_version_or_refusal(const ProjectRepository& repository, const QString& path,
                             const std::exception_ptr& refusal) {
  const int version = repository.schema_version(path);
  // A database without the project format row is no old project: nothing to upgrade.
  if (version <= 0) throw InvalidProjectFileError(QStringLiteral("A fájl nem ZORVEK Ridevuz projekt."));
  if (version > CURRENT_SCHEMA_VERSION) throw UnsupportedSchemaError(version);
  if (version == CURRENT_SCHEMA_VERSION) std::rethrow_exception(refusal);
  return version;
}

}  // namespace

UpgradingOpen open_with_upgrade(const ProjectService& service, const SQLiteProjectRepository& upgrader,
                                const QString& path, const UpgradeConsent& consent) {
  int version = 0;
  try {
    // The common case, a current file, costs one read; the gate of the read refuses any other.
    return {.prepared = service.prepare_open(path)};
  } catch (const UnstorableTextError&) {
    throw;
  } catch (...) {
    version = older_version_or_refusal(*service.repository(), path, std::current_exception());
  }
  if (!consent || !consent(version)) return {.upgrade = UpgradeOutcome::Declined, .older_version = version};
  try {
    upgrade_to_current(upgrader, path);
  } catch (...) {
    return {.upgrade = UpgradeOutcome::Failed, .older_version = version, .upgrade_failure = std::current_exception()};
  }
  return {.upgrade = UpgradeOutcome::Upgraded, .older_version = version, .prepared = service.prepare_open(path)};
}

}  // namespace zorvek
