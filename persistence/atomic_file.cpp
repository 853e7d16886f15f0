#include "persistence/atomic_file.h"

#include "persistence/project_file_connection.h"

#include <QFile>
#include <QRandomGenerator>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace zorvek {
namespace {

// Persistence sits below the log's own library (local_logging/library_log.h, where the build
// names each library's category), so it names its category itself, in the same way.
Q_LOGGING_CATEGORY(library_log, "zorvek_v2.persistence")

#ifndef _WIN32
// A rename is durable only once the folder that records it reaches the disk.
void sync_folder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

#endif

// The longest name the file system takes in the folder.
std::size_t name_limit(const std::filesystem::path& folder) {
#ifndef _WIN32
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (limit > 0) return static_cast<std::size_t>(limit);
#else
  (void)folder;
#endif
  return 255;
}

qint64 own_process_id() {
#ifdef _WIN32
  return static_cast<qint64>(::GetCurrentProcessId());
#else
  return static_cast<qint64>(::getpid());
#endif
}

// Whether a process of that id runs. An id that the system cannot rule out counts as
// running: a leftover is kept rather than taken from a live save.
bool process_runs(qint64 id) {
#ifdef _WIN32
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return runs;
#else
  if (id <= 0 || id > std::numeric_limits<pid_t>::max()) return true;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
#endif
}

}  // namespace

void sync_file(const std::filesystem::path& file) {
#ifndef _WIN32
  const int descriptor = ::open(file.c_str(), O_RDONLY);
  if (descriptor < 0) throw std::filesystem::filesystem_error("open", file, std::error_code(errno, std::generic_category()));
  const int synced = ::fsync(descriptor);
  const int error = errno;
  ::close(descriptor);
  if (synced != 0) throw std::filesystem::filesystem_error("fsync", file, std::error_code(error, std::generic_category()));
#else
  (void)file;
#endif
}

FileOperations& FileOperations::standard() {
  static FileOperations operations;
  return operations;
}

Connection FileOperations::open_database(const QString& path, bool read_only) {
  return connect(path, read_only);
}

void FileOperations::rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::rename(from, to);
#ifndef _WIN32
  sync_folder(to.parent_path());
#endif
}

bool FileOperations::publish_new(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A hard link is made only where no name exists, in one step; the temporary name then goes.
  std::error_code error;
  std::filesystem::create_hard_link(from, to, error);
  if (error == std::errc::file_exists) return false;
  if (error) throw std::filesystem::filesystem_error("link", from, to, error);
  std::filesystem::remove(from);
#ifndef _WIN32
  sync_folder(to.parent_path());
#endif
  return true;
}

void FileOperations::sync(const std::filesystem::path& file) { sync_file(file); }

qint64 StreamedFile::writeData(const char* data, qint64 length) {
  qint64 written = 0;
  while (written < length) {
    errno = 0;
    const qint64 part = write_to_system(data + written, length - written);
    if (part <= 0) {
      if (write_failure_ == 0) write_failure_ = errno != 0 ? errno : EIO;
      return -1;
    }
    written += part;
  }
  return written;
}

qint64 StreamedFile::write_to_system(const char* data, qint64 length) { return QFile::writeData(data, length); }

std::unique_ptr<StreamedFile> FileOperations::open_for_writing(const std::filesystem::path& file) {
  auto device = std::make_unique<StreamedFile>(from_fs_path(file));
  errno = 0;
  // Unbuffered, so that each write meets the system at once and its code is the write's own.
  if (!device->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    // Qt keeps only a text; the system's own code is what tells a refusal from a full disk.
    const int error = errno != 0 ? errno : EIO;
    throw std::filesystem::filesystem_error("open", file, std::error_code(error, std::generic_category()));
  }
  return device;
}

void FileOperations::copy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy_file(from, to);
#ifndef _WIN32
  sync_file(to);
#endif
}

bool FileOperations::remove_file(const std::filesystem::path& path) {
  return std::filesystem::remove(path);
}

void FileOperations::create_directories(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
}

std::filesystem::path companion_path(const std::filesystem::path& database, const char* suffix) {
  std::filesystem::path companion = database;
  companion += suffix;
  return companion;
}

std::filesystem::path temporary_path_beside(const std::filesystem::path& target) {
  const quint64 random = QRandomGenerator::system()->generate64();
  const QString name =
      QStringLiteral(".zvk-%1-%2.tmp").arg(own_process_id()).arg(random, 16, 16, QLatin1Char('0'));
  return target.parent_path() / to_fs_path(name);
}

void remove_abandoned_temporaries(const std::filesystem::path& folder, FileOperations& files) {
  static const QRegularExpression OWN_NAME(
      QStringLiteral("^\\.zvk-([0-9]{1,19})-[0-9a-f]{16}\\.tmp(-journal|-wal|-shm)?$"));
  const qint64 own_id = own_process_id();
  std::error_code error;
  for (std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error), end;
       !error && entries != end; entries.increment(error)) {
    const QRegularExpressionMatch match = OWN_NAME.match(from_fs_path(entries->path().filename()));
    if (!match.hasMatch()) continue;
    std::error_code status_error;
    // Only the program's own files: a link or a folder of that name is someone else's.
    if (!entries->is_regular_file(status_error) || entries->is_symlink(status_error)) continue;
    bool parsed = false;
    const qint64 owner = match.captured(1).toLongLong(&parsed);
    if (!parsed || owner == own_id || process_runs(owner)) continue;
    try {
      files.remove_file(entries->path());
    } catch (const std::filesystem::filesystem_error& failure) {
      // A leftover that cannot go is harmless; the operation that looked goes on.
      qCWarning(library_log).noquote() << "Félbehagyott ideiglenes fájl nem törölhető:" << failure.what();
    }
  }
}

bool name_fits_folder(const std::filesystem::path& file) {
  return file.filename().native().size() <= name_limit(file.parent_path());
}

bool companion_names_fit(const std::filesystem::path& database) {
  std::size_t longest_suffix = 0;
  for (const char* suffix : DATABASE_COMPANION_SUFFIXES) longest_suffix = std::max(longest_suffix, std::strlen(suffix));
  return database.filename().native().size() + longest_suffix <= name_limit(database.parent_path());
}

void remove_database_files(const std::filesystem::path& database, FileOperations& files) {
  std::exception_ptr first_failure;
  const auto remove = [&](const std::filesystem::path& path) {
    try {
      files.remove_file(path);
    } catch (const std::filesystem::filesystem_error&) {
      if (!first_failure) first_failure = std::current_exception();
    }
  };
  for (const char* suffix : DATABASE_COMPANION_SUFFIXES) remove(companion_path(database, suffix));
  remove(database);
  if (first_failure) std::rethrow_exception(first_failure);
}

AtomicFile::AtomicFile(const std::filesystem::path& target, FileOperations& files) : files_(files) {
  remove_abandoned_temporaries(target.parent_path(), files_);
  temporary_ = temporary_path_beside(target);
}

AtomicFile::~AtomicFile() {
  if (published_) return;
  try {
    remove_database_files(temporary_, files_);
  } catch (const std::filesystem::filesystem_error& failure) {
    // The write's own failure is what the caller must see; the leftover is only logged.
    qCWarning(library_log).noquote() << "Ideiglenes fájl nem törölhető:" << failure.what();
  }
}

void AtomicFile::sync() { files_.sync(temporary_); }

void AtomicFile::replace(const std::filesystem::path& target) {
  files_.rename_over(temporary_, target);
  published_ = true;
}

bool AtomicFile::publish_new(const std::filesystem::path& target) {
  published_ = files_.publish_new(temporary_, target);
  return published_;
}

void write_atomically(const std::filesystem::path& target,
                      const std::function<void(const std::filesystem::path& temporary)>& write,
                      FileOperations& files) {
  AtomicFile file(target, files);
  write(file.temporary_path());
  file.replace(target);
}

}  // namespace zorvek
