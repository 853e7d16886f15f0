/*
 * Keeps a single snapshot at a fixed path and leaves its format to the repository. Before
 * replacing or conditionally deleting it, the code loads the snapshot to learn whose it is:
 * write() throws when the project differs or the file is damaged, while clear_if_project() just
 * answers false.
 */
#include "application/project/recovery_store.h"

#include "domain/errors.h"
#include "local_logging/data_folder.h"
#include "persistence/atomic_file.h"
#include "persistence/file_failure.h"
#include "persistence/project_repository.h"

#include <QDir>
#include <QFileInfo>

namespace zorvek {

// path_ is built from directory_, so directory_ must stay declared before it in the class.
RecoveryStore::RecoveryStore(std::shared_ptr<const ProjectRepository> repository, const QString& directory)
    : repository_(std::move(repository)),
      directory_(directory.isEmpty() ? default_recovery_directory() : directory),
      path_(QDir(directory_).filePath(QString::fromLatin1(RECOVERY_SNAPSHOT_NAME))) {}

void RecoveryStore::write(const ProjectAggregate& project) const {
  if (exists()) {
    ProjectAggregate existing;
    // Only a damaged file is translated, with the original exception kept as the cause. Other load
    // failures pass through unchanged, and they too stop the write.
    try {
      existing = load();
    } catch (const InvalidProjectFileError&) {
      throw PersistenceError(QStringLiteral("A sérült helyreállítási pillanatkép megmaradt; nem írható felül."),
                             std::current_exception());
    }
    if (existing.metadata.id != project.metadata.id) {
      throw PersistenceError(QStringLiteral(
          "Egy másik projekthez tartozó helyreállítási pillanatkép explicit elvetés nélkül nem írható felül."));
    }
  }
  // The folder may not exist at the first write, so it is created before the repository puts the
  // file there.
  create_folder(to_fs_path(directory_), FileOperations::standard());
  repository_->create(path_, project);
}

bool RecoveryStore::exists() const { return QFileInfo(path_).isFile(); }

ProjectAggregate RecoveryStore::load() const {
  if (!exists()) throw InvalidProjectFileError(QStringLiteral("Nincs helyreállítható projektmunka."));
  return repository_->load(path_);
}

void RecoveryStore::clear() const {
  try {
    remove_database_files(to_fs_path(path_), FileOperations::standard());
  } catch (const std::filesystem::filesystem_error&) {
    throw PersistenceError(
        QStringLiteral("A helyreállítási pillanatkép („%1”) nem törölhető; ami még megvan belőle, megmaradt.")
            .arg(shown_text(path_)),
        std::current_exception());
  }
}

bool RecoveryStore::clear_if_project(const QString& project_id) const {
  if (!exists()) return false;
  try {
    if (load().metadata.id != project_id) return false;
  } catch (const InvalidProjectFileError&) {
    return false;
  }
  // This stands outside the try block, so a failed deletion reaches the caller as PersistenceError
  // and is not reported as false.
  clear();
  return true;
}

}  // namespace zorvek
