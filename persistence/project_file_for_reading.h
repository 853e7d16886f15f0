#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zorvek {

class FileOperations;

// A project file made ready for a read-only connection, so that reading leaves the file and
// its folder exactly as they were:
// - a save interrupted by a crash is recovered first, safely (interrupted_save_recovery.h);
// - a file in write-ahead-log mode, or one with a "-wal" file beside it, is read from a
//   private copy in a temporary folder with the log folded in, because SQLite reads such a
//   file only by creating "-wal" and "-shm" files beside it, which a read-only connection
//   cannot remove again. The copy goes with the object.
// Every other file, and a path that is no regular file, is read where it is; the open that
// follows reports what is wrong with it. Failures: InvalidProjectFileError of the recovery,
// DatabaseError for a file and log over MAX_PROJECT_BYTES together or a log that cannot be
// folded in, std::filesystem::filesystem_error for a copy that cannot be made.
class ProjectFileForReading {
 public:
  ProjectFileForReading(const QString& path, FileOperations& files);

  // The file to open read-only: the given one or its private copy.
  const QString& path() const noexcept { return path_; }

 private:
  std::unique_ptr<QTemporaryDir> copy_folder_;
  QString path_;
};

}  // namespace zorvek
