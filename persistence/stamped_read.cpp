#include "persistence/stamped_read.h"

#include "persistence/atomic_file.h"
#include "persistence/project_file_for_reading.h"
#include "persistence/sqlite/transaction.h"

namespace zorvek {
namespace {

// Another program saves a project in well under a second; three reads in a row that each
// meet a new save are a file being rewritten without pause.
constexpr int READ_ATTEMPTS = 3;

}  // namespace

FileStamp read_with_stamp(const std::filesystem::path& file, FileOperations& files,
                          const std::function<void(Connection&)>& read) {
  for (int attempt = 1;; ++attempt) {
    // Taken while this process holds no lock on the file: the stamp opens a handle of its own.
    const FileStamp before = read_file_stamp(file);
    {
      const ProjectFileForReading readable(from_fs_path(file), files);
      Connection connection = files.open_database(readable.path(), true);
      const Transaction reading(connection);
      read(connection);
    }
    if (attempt == READ_ATTEMPTS || file_stamp_if_present(file) == before) return before;
  }
}

}  // namespace zorvek
