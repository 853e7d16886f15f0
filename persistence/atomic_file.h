#pragma once

#include "persistence/native_path.h"
#include "persistence/sqlite/connection.h"

#include <QFile>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace zorvek {

// A file open for a stream of writes, such as a document that a writer produces page by
// page (FileOperations::open_for_writing). Every write goes straight to the system, and the
// system's code of the first one that fails is kept: Qt's own error kinds tell a full disk
// (QFileDevice::ResourceError) but not a full quota (EDQUOT), which is a plain write error
// to them. A write the system takes only in part is continued with the rest; the disk that
// fills takes part of a write and refuses the rest with its code, and a write that ends short
// is a failed write with that code, never a finished one.
class StreamedFile : public QFile {
 public:
  explicit StreamedFile(const QString& name) : QFile(name) {}

  // The system's code of the first write that failed, 0 while none has.
  int write_failure() const noexcept { return write_failure_; }

 protected:
  qint64 writeData(const char* data, qint64 length) final;
  // One write as the system answers it: the bytes it took, or -1 with errno set. A test
  // overrides it to give the answers of a disk that fills.
  virtual qint64 write_to_system(const char* data, qint64 length);

 private:
  int write_failure_ = 0;
};

// The file steps of storage code and of the outputs, behind one seam: production performs
// them on the real file system, tests substitute operations that fail at a chosen step.
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  // The shared production instance.
  static FileOperations& standard();

  // Opens a project file as a database with the shared connection settings.
  virtual Connection open_database(const QString& path, bool read_only);
  // Moves `from` over `to` in one atomic step, replacing `to`, and makes the move durable.
  virtual void rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
  // Gives `from` the name `to` in one step only where no file is; false when one is (a file
  // that appeared since the name was chosen), and `from` then stays. Durable.
  virtual bool publish_new(const std::filesystem::path& from, const std::filesystem::path& to);
  // Copies a file to a new name, which must not exist yet, and makes the copy durable.
  virtual void copy_file(const std::filesystem::path& from, const std::filesystem::path& to);
  // Creates (or empties) a file and opens it for a stream of writes. A failed write shows in
  // the file's write_failure(). Raises filesystem_error when the file cannot be opened.
  virtual std::unique_ptr<StreamedFile> open_for_writing(const std::filesystem::path& file);
  // Forces a written file's content to the disk (sync_file).
  virtual void sync(const std::filesystem::path& file);
  // Removes a file; false when there was none. A file that cannot go raises filesystem_error.
  virtual bool remove_file(const std::filesystem::path& path);
  virtual void create_directories(const std::filesystem::path& folder);
};

// Written data survives a crash only once it reaches the disk: a copy must be synced before
// it is renamed over a file that must never be lost. Raises filesystem_error.
void sync_file(const std::filesystem::path& file);

// The name suffixes of the files that SQLite keeps beside a database while it writes.
inline constexpr std::array<const char*, 3> DATABASE_COMPANION_SUFFIXES = {"-journal", "-wal", "-shm"};

std::filesystem::path companion_path(const std::filesystem::path& database, const char* suffix);

// A fresh temporary file name in the target's folder: ".zvk-", the decimal id of this
// process, "-", 16 lower-case hexadecimal digits of a random number and ".tmp". Its length
// does not depend on the target's name, so that the temporary file and its journal fit in
// the folder whenever the target itself does.
std::filesystem::path temporary_path_beside(const std::filesystem::path& target);

// Removes the temporary files (and their companions) of that pattern in the folder whose
// owning process no longer runs: the copies that a killed save, create or upgrade left.
// They are removed by name and never opened: nothing of them is a project. Files of a
// running process, of this one, links and anything named otherwise stay; a file that
// cannot be removed is only logged.
void remove_abandoned_temporaries(const std::filesystem::path& folder, FileOperations& files);

// Whether the file's name stays within the file system's limit for one name in its folder.
bool name_fits_folder(const std::filesystem::path& file);

// Whether SQLite can create every companion file of the database in its folder: the longest
// companion name must stay within the file system's limit for one name.
bool companion_names_fit(const std::filesystem::path& database);

// Removes the companion files of a database and then the database file, each only if
// present. Raises the first filesystem_error after trying every file.
void remove_database_files(const std::filesystem::path& database, FileOperations& files);

// The one way a file is written atomically, for the project files and the outputs alike: a
// temporary file beside the target (temporary_path_beside, so that a leftover names the
// process that wrote it) is written and checked, then published under the target's name in
// one step. Making the guard first takes away, in that folder, what killed writers left
// (remove_abandoned_temporaries). Until a publication the target is untouched; a guard
// destroyed without one removes the temporary file and its companions, and a failure to
// remove them is only logged, so that the caller sees what stopped the write.
class AtomicFile {
 public:
  AtomicFile(const std::filesystem::path& target, FileOperations& files);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& temporary_path() const noexcept { return temporary_; }

  // Forces what was written to the disk, for a file that no database has synced itself.
  // Raises filesystem_error.
  void sync();
  // Moves the temporary file over `target` (in its folder), replacing a file there. Raises
  // filesystem_error; the temporary file then stays the guard's.
  void replace(const std::filesystem::path& target);
  // Gives the temporary file the name `target` only where nothing is. False when something
  // is: nothing was published, and the guard may publish under another name. Raises
  // filesystem_error.
  bool publish_new(const std::filesystem::path& target);

 private:
  FileOperations& files_;
  std::filesystem::path temporary_;
  bool published_ = false;
};

// The scoped form: `write` creates and checks the temporary file, which then replaces the
// target. On any failure the temporary file and its companions are removed and the failure
// propagates, so the target is exactly as it was.
void write_atomically(const std::filesystem::path& target,
                      const std::function<void(const std::filesystem::path& temporary)>& write,
                      FileOperations& files);

}  // namespace zorvek
