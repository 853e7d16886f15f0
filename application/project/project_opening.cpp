#include "application/project/project_opening.h"

#include "application/project/recovery_store.h"
#include "application/upgrades/project_upgrade.h"
#include "domain/errors.h"
#include "local_logging/library_log.h"
#include "local_logging/local_logging.h"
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

// Reads a file of the current schema; a text it cannot store is replaced in the read copy only
// when the person agrees, else its refusal passes.
PreparedProjectOpen read_current_file(const ProjectService& service, const QString& path,
                                      const OpeningQuestions& questions) {
  try {
    return service.prepare_open(path);
  } catch (const UnstorableTextError& refusal) {
    if (!questions.replace_unstorable_text || !questions.replace_unstorable_text(refusal)) throw;
  }
  return service.prepare_open_replacing_unstorable_text(path);
}

// Whether the open project may give way; notes whose unsaved changes are given up.
bool may_leave_open_project(const ProjectService& service, const OpeningQuestions& questions, UpgradingOpen& opening) {
  if (!service.project_open() || !service.dirty()) return true;
  const QString open_id = service.project().metadata.id;
  if (!questions.leave_open_project || !questions.leave_open_project()) {
    opening = {.upgrade = opening.upgrade, .older_version = opening.older_version, .kept_open_project = true};
    return false;
  }
  // Saved changes leave the project clean; changes still unsaved now are the given-up ones.
  if (service.dirty()) opening.abandoned_project_id = open_id;
  return true;
}

}  // namespace

UpgradingOpen open_with_upgrade(const ProjectService& service, const QString& path, const OpeningQuestions& questions,
                                FileOperations& files) {
  UpgradingOpen opening;
  try {
    // The common case, a current file, costs one read; the gate of the read refuses any other.
    opening.prepared = read_current_file(service, path, questions);
  } catch (const UnstorableTextError&) {
    throw;
  } catch (...) {
    opening.older_version = older_version_or_refusal(*service.repository(), path, std::current_exception());
  }
  if (opening.prepared) {
    may_leave_open_project(service, questions, opening);
    return opening;
  }
  if (!questions.upgrade || !questions.upgrade(opening.older_version)) {
    return {.upgrade = UpgradeOutcome::Declined, .older_version = opening.older_version};
  }
  // The upgrade writes the file: the open project's unsaved changes are settled before it.
  if (!may_leave_open_project(service, questions, opening)) return opening;
  try {
    const SQLiteProjectRepository upgrader(files);
    upgrade_to_current(upgrader, path, {}, files);
  } catch (...) {
    return {.upgrade = UpgradeOutcome::Failed,
            .older_version = opening.older_version,
            .upgrade_failure = std::current_exception()};
  }
  opening.upgrade = UpgradeOutcome::Upgraded;
  opening.prepared = read_current_file(service, path, questions);
  return opening;
}

UpgradingOpen open_project_file(ProjectService& service, const QString& path, const OpeningQuestions& questions,
                                const std::function<void()>& publish, const std::function<void()>& rollback_publish,
                                FileOperations& files) {
  UpgradingOpen opening = open_with_upgrade(service, path, questions, files);
  if (!opening.prepared) return opening;
  service.open_prepared(std::move(*opening.prepared), publish, rollback_publish);
  opening.prepared.reset();
  if (opening.abandoned_project_id) {
    try {
      service.recovery_store()->clear_if_project(*opening.abandoned_project_id);
    } catch (...) {
      log_failure(library_log(), QtWarningMsg, QStringLiteral("A korábbi projekthez tartozó recovery megmaradt."),
                  std::current_exception());
    }
  }
  return opening;
}

}  // namespace zorvek
