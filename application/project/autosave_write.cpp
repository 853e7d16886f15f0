#include "application/project/autosave_write.h"

#include "application/project/recovery_store.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"
#include "persistence/project_repository.h"

namespace zorvek {

std::optional<FileStamp> AutosaveWrite::run() const {
  if (!real_file) {
    recovery_store->write(snapshot);
    return std::nullopt;
  }
  // Neither the backup nor the save may take a file that another program has changed.
  if (stamp) {
    const std::optional<FileStamp> on_disk = file_stamp_if_present(to_fs_path(*real_file));
    if (on_disk && *on_disk != *stamp) {
      throw PersistenceError(file_changed_elsewhere_message(shown_text(shown_file.value_or(*real_file))));
    }
  }
  backups->create(*real_file, snapshot.metadata.id);
  try {
    // Compared once more by the repository under the write lock.
    repository->save(*real_file, snapshot, stamp);
  } catch (const FileChangedElsewhereError&) {
    throw PersistenceError(file_changed_elsewhere_message(shown_text(shown_file.value_or(*real_file))),
                           std::current_exception());
  }
  return file_stamp_if_present(to_fs_path(*real_file));
}

}  // namespace zorvek
