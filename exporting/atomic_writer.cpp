#include "exporting/atomic_writer.h"

#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "persistence/native_path.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvek {
namespace {

constexpr qint64 HASH_CHUNK = 1'048'576;

bool is_folder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, error);
}

#ifndef _WIN32
void sync_folder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}
#endif

}  // namespace

OutputFileOperations& OutputFileOperations::standard() {
  static OutputFileOperations operations;
  return operations;
}

bool OutputFileOperations::publish_new(const std::filesystem::path& from, const std::filesystem::path& to) {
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

void OutputFileOperations::sync(const std::filesystem::path& file) { sync_file(file); }

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& destination, OutputFileOperations& files)
    : files_(files) {
  if (!is_folder(destination.parent_path())) {
    throw OutputFileError(OutputFileError::Kind::NotFound, QStringLiteral("A célmappa nem található."));
  }
  // An output killed before it published left its temporary file behind; the next output into
  // the folder takes away those whose writer no longer runs, and only those.
  remove_abandoned_temporaries(destination.parent_path(), files_);
  temporary_ = temporary_path_beside(destination);
}

AtomicOutputFile::~AtomicOutputFile() {
  if (published_) return;
  try {
    files_.remove_file(temporary_);
  } catch (const std::exception& failure) {
    // The failure that stopped the output is what the caller must see; a leftover is logged.
    qWarning().noquote() << "Ideiglenes kimeneti fájl nem törölhető:" << failure.what();
  }
}

bool AtomicOutputFile::publish(const std::filesystem::path& target, bool replace) {
  std::error_code error;
  const auto size = std::filesystem::file_size(temporary_, error);
  if (error || size == 0) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A kimeneti fájl nem jött létre vagy üres."));
  }
  try {
    files_.sync(temporary_);
    if (replace) {
      files_.rename_over(temporary_, target);
    } else if (!files_.publish_new(temporary_, target)) {
      return false;
    }
  } catch (const std::filesystem::filesystem_error&) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A kimeneti fájl nem menthető."),
                          std::current_exception());
  }
  published_ = true;
  return true;
}

void atomic_output_path(const std::filesystem::path& destination,
                        const std::function<void(const std::filesystem::path& temporary)>& write,
                        OutputFileOperations& files) {
  AtomicOutputFile output(destination, files);
  write(output.temporary_path());
  output.publish(destination, true);
}

QString file_sha256(const std::filesystem::path& path) {
  QFile file(from_fs_path(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw OutputFileError(OutputFileError::Kind::NotFound, QStringLiteral("A kimeneti fájl nem olvasható."));
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(HASH_CHUNK);
    if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
      throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A kimeneti fájl nem olvasható."));
    }
    hash.addData(chunk);
  }
  return QString::fromLatin1(hash.result().toHex());
}

std::filesystem::path publish_under_policy(AtomicOutputFile& output, std::filesystem::path target,
                                           const QString& requested_path, OverwritePolicy policy) {
  while (!output.publish(target, policy == OverwritePolicy::Replace)) {
    if (policy == OverwritePolicy::Fail) {
      throw OutputFileError(OutputFileError::Kind::Exists, QStringLiteral("A célfájl már létezik."));
    }
    target = to_fs_path(resolve_output_path(requested_path, OverwritePolicy::Rename));
  }
  return target;
}

}  // namespace zorvek
