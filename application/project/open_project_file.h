#pragma once

#include "persistence/file_stamp.h"

#include <QString>

#include <optional>

namespace zorvek {

// The file of the open project: the name the person chose (a link stays a link here), the
// real file behind it, resolved once when it was opened or saved, and its stamp as this
// program last read or wrote it. Every read, write, journal, temporary file and backup of the
// project uses the real file; messages name the chosen one. All empty while the project has
// no file.
struct OpenProjectFile {
  std::optional<QString> shown{};
  std::optional<QString> real{};
  std::optional<FileStamp> stamp{};

  // The real file now holds what was written or read, with this stamp.
  void remember(const QString& real_file, std::optional<FileStamp> stamp_now);
  // Raises PersistenceError when the file is no longer as last read or written. A file that
  // is gone is not refused: the save creates it again.
  void refuse_changed_elsewhere() const;
};

}  // namespace zorvek
