#pragma once

#include "domain/export_contracts.h"
#include "persistence/atomic_file.h"

#include <QString>

#include <filesystem>
#include <functional>

namespace zorvek {

// One output file written through the one atomic-file guard (persistence/atomic_file.h): a
// hidden temporary file beside its target, named as the project file's temporaries are, so
// that a leftover of a killed output can be told from a live one, and making the guard first
// removes such leftovers in the folder whose process no longer runs. The writer fills
// temporary_path(); publish checks it, forces it to the disk and moves it to its name in one
// step. Until then the target is untouched, and a guard destroyed without publishing removes
// the temporary file. Every file step goes through `files`, the production steps unless a
// test injects others.
class AtomicOutputFile {
 public:
  // Raises OutputFileError (NotFound) "A célmappa nem található." when the target's folder
  // does not exist; nothing is created then.
  explicit AtomicOutputFile(const std::filesystem::path& destination, FileOperations& files = FileOperations::standard());

  const std::filesystem::path& temporary_path() const noexcept { return file_.temporary_path(); }

  // Publishes the written file as `target` (in the same folder), replacing a file there
  // when `replace` is set. Raises OutputFileError (FileSystem) "A kimeneti fájl nem jött létre
  // vagy üres." for a missing or empty file. Without `replace`, false when something exists at
  // the target now: nothing was published and the caller may choose another name.
  bool publish(const std::filesystem::path& target, bool replace);

 private:
  AtomicFile file_;
};

// Publishes the written file at `target` (resolved from `requested_path` under `policy`) and
// returns where it went. Only REPLACE may take the place of an existing file; a file that
// appeared since the name was resolved is someone else's: RENAME takes the next free name,
// FAIL refuses with OutputFileError (Exists).
std::filesystem::path publish_under_policy(AtomicOutputFile& output, std::filesystem::path target,
                                           const QString& requested_path, OverwritePolicy policy);

// The scoped form: writes through `write` and publishes over `destination`, replacing it.
// Any failure of the writer or the publication removes the temporary file and passes on
// unchanged, so a cancellation stays a cancellation and the destination stays as it was.
void atomic_output_path(const std::filesystem::path& destination,
                        const std::function<void(const std::filesystem::path& temporary)>& write,
                        FileOperations& files = FileOperations::standard());

// The SHA-256 of a file's content, read in chunks of 1 MiB, as 64 lower-case hex digits.
// Raises OutputFileError (NotFound) when the file cannot be read.
QString file_sha256(const std::filesystem::path& path);

}  // namespace zorvek
