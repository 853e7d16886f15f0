#include "persistence/project_file_for_reading.h"

#include "persistence/atomic_file.h"
#include "persistence/interrupted_save_recovery.h"
#include "persistence/project_file_connection.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zorvek {
namespace {

// Bytes 18 and 19 of a SQLite header are its write and read format versions; 2 means that
// the database keeps its changes in a write-ahead log.
bool uses_write_ahead_log(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::exists(companion_path(file, "-wal"), error)) return true;
  std::ifstream database(file, std::ios::binary);
  char header[20] = {};
  if (!database.read(header, sizeof header)) return false;
  return header[18] == 2 || header[19] == 2;
}

}  // namespace

ProjectFileForReading::ProjectFileForReading(const QString& path, FileOperations& files) : path_(path) {
  const std::filesystem::path file = to_fs_path(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  if (!uses_write_ahead_log(file)) {
    recover_interrupted_save(path, files);
    return;
  }
  const std::filesystem::path log = companion_path(file, "-wal");
  const bool has_log = std::filesystem::exists(log, error);
  require_readable_size(std::filesystem::file_size(file) + (has_log ? std::filesystem::file_size(log) : 0));

  copy_folder_ = std::make_unique<QTemporaryDir>();
  if (!copy_folder_->isValid()) {
    throw std::filesystem::filesystem_error("temporary folder", std::make_error_code(std::errc::io_error));
  }
  const QString copy = copy_folder_->filePath(QStringLiteral("copy.zorvek"));
  files.copy_file(file, to_fs_path(copy));
  if (has_log) files.copy_file(log, companion_path(to_fs_path(copy), "-wal"));
  {
    // A read-write connection switches the copy to a rollback journal, which folds the
    // committed part of the log into it.
    Connection folding = files.open_database(copy, false);
    folding.execute("SELECT count(*) FROM sqlite_schema");
  }
  path_ = copy;
}

}  // namespace zorvek
