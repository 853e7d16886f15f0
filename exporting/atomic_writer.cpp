/*
 * Writes an output to a temporary file and moves it to its final name only once it has content and
 * has been synced. The caller constructs the guard, fills temporary_path(), then calls publish,
 * either directly, through atomic_output_path for a plain replacement, or through
 * publish_under_policy when a name may be taken. File system exceptions raised while publishing
 * leave as OutputFileError with the original kept as cause. A separate function hashes a file on
 * disk.
 */
#include "exporting/atomic_writer.h"

#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"

#include <QCryptographicHash>
#include <QFile>

#include <system_error>

namespace zorvek {
namespace {

constexpr qint64 HASH_CHUNK = 1'048'576;

// The destination, once its folder is known to exist: an output never creates folders.
const std::filesystem::path& in_existing_folder(const std::filesystem::path& destination) {
  const std::filesystem::path folder = destination.parent_path();
  std::error_code error;
  // A bare file name has an empty parent path, so "report.pdf" is checked against ".". The error
  // code overload does not throw: a folder that cannot be examined counts as not found.
  if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, error)) {
    throw OutputFileError(OutputFileError::Kind::NotFound, QStringLiteral("A célmappa nem található."));
  }
  return destination;
}

}  // namespace

// The folder check runs while the argument is evaluated, so it throws before file_ is constructed.
AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& destination, FileOperations& files)
    : file_(in_existing_folder(destination), files) {}

bool AtomicOutputFile::publish(const std::filesystem::path& target, bool replace) {
  std::error_code error;
  // A missing file sets the error code, so a writer that produced nothing and one that left zero
  // bytes fail alike.
  const auto size = std::filesystem::file_size(file_.temporary_path(), error);
  if (error || size == 0) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A kimeneti fájl nem jött létre vagy üres."));
  }
  // A file the person made read-only is not replaced, even where the system would allow it.
  if (replace) {
    if (const std::optional<QString> refusal = read_only_target_reason(target, WriteAlternative::AnotherTarget)) {
      throw OutputFileError(OutputFileError::Kind::FileSystem, *refusal);
    }
  }
  try {
    // No database synced this file: its content reaches the disk before its name moves.
    file_.sync();
    // Only this branch can return false; with replace set, the function returns true or throws.
    if (!replace) return file_.publish_new(target);
    file_.replace(target);
  } catch (const std::filesystem::filesystem_error&) {
    const std::exception_ptr failure = std::current_exception();
    throw OutputFileError(OutputFileError::Kind::FileSystem,
                          write_failure_reason(failure, target, WriteAlternative::AnotherTarget)
                              .value_or(QStringLiteral("A kimeneti fájl nem menthető.")),
                          failure);
  }
  return true;
}

void atomic_output_path(const std::filesystem::path& destination,
                        const std::function<void(const std::filesystem::path& temporary)>& write,
                        FileOperations& files) {
  AtomicOutputFile output(destination, files);
  write(output.temporary_path());
  // The result can be ignored because a replacing publish never reports a taken name.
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
    // An empty chunk alone is not a failure: an empty file has no data to give. Only the file's
    // error state tells a failed read apart.
    if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
      throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A kimeneti fájl nem olvasható."));
    }
    hash.addData(chunk);
  }
  return QString::fromLatin1(hash.result().toHex());
}

std::filesystem::path publish_under_policy(AtomicOutputFile& output, std::filesystem::path target,
                                           const QString& requested_path, OverwritePolicy policy) {
  // Under Replace the body is never entered. Under Rename each refusal resolves a new name from
  // requested_path, not from the refused target, and tries again, since that name may be taken in
  // the meantime too.
  while (!output.publish(target, policy == OverwritePolicy::Replace)) {
    if (policy == OverwritePolicy::Fail) {
      throw OutputFileError(OutputFileError::Kind::Exists, QStringLiteral("A célfájl már létezik."));
    }
    target = to_fs_path(resolve_output_path(requested_path, OverwritePolicy::Rename));
  }
  return target;
}

}  // namespace zorvek
