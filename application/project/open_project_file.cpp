/*
 * Holds the stamp of the open project's file against the one on disk before the file is
 * overwritten.
 */
#include "application/project/open_project_file.h"

#include "domain/errors.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"

namespace zorvek {

void OpenProjectFile::remember(const QString& real_file, std::optional<FileStamp> stamp_now) {
  real = real_file;
  stamp = stamp_now;
}

void OpenProjectFile::refuse_changed_elsewhere() const {
  // Without a real file or a stamp there is nothing to compare, so the check passes.
  if (!real || !stamp) return;
  const std::optional<FileStamp> on_disk = file_stamp_if_present(to_fs_path(*real));
  if (!on_disk || *on_disk == *stamp) return;
  throw PersistenceError(file_changed_elsewhere_message(shown_text(shown.value_or(*real))));
}

}  // namespace zorvek
