#include "persistence/atomic_file.h"

#include "persistence/project_file_connection.h"

#include <QRandomGenerator>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvek {
namespace {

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

std::filesystem::path to_fs_path(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString from_fs_path(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

std::filesystem::path companion_path(const std::filesystem::path& database, const char* suffix) {
  std::filesystem::path companion = database;
  companion += suffix;
  return companion;
}

std::filesystem::path temporary_path_beside(const std::filesystem::path& target) {
  const quint64 random = QRandomGenerator::system()->generate64();
  const QString name = QStringLiteral(".zvk-%1.tmp").arg(random, 16, 16, QLatin1Char('0'));
  return target.parent_path() / to_fs_path(name);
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

void write_atomically(const std::filesystem::path& target,
                      const std::function<void(const std::filesystem::path& temporary)>& write,
                      FileOperations& files) {
  const std::filesystem::path temporary = temporary_path_beside(target);
  try {
    write(temporary);
    files.rename_over(temporary, target);
  } catch (...) {
    try {
      remove_database_files(temporary, files);
    } catch (const std::filesystem::filesystem_error& failure) {
      // The write's own failure is what the caller must see; the leftover is only logged.
      qWarning().noquote() << "Ideiglenes fájl nem törölhető:" << failure.what();
    }
    throw;
  }
}

}  // namespace zorvek
