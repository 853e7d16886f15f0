#include "persistence/interrupted_save_recovery.h"

#include "domain/errors.h"
#include "persistence/atomic_file.h"
#include "persistence/file_stamp.h"
#include "persistence/journal_in_the_way.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zorvek {
namespace {

const QString REFUSED = QStringLiteral(
    "A projektfájl mellett egy félbeszakadt mentés naplója van, amely nem állítható vissza "
    "biztonságosan; a fájl és a napló változatlan maradt.");

bool has_hot_journal(const QString& path, FileOperations& files) {
  std::error_code error;
  if (!std::filesystem::exists(companion_path(to_fs_path(path), "-journal"), error)) return false;
  try {
    Connection connection = files.open_database(path, true);
    connection.execute("SELECT count(*) FROM sqlite_schema");
  } catch (const DatabaseError& failure) {
    // SQLite's own verdict: a journal that no live transaction holds.
    return failure.code() == SQLITE_READONLY_ROLLBACK;
  } catch (const std::filesystem::filesystem_error&) {
  }
  // Any other failure is the business of the read that follows, which reports it.
  return false;
}

// The id of the one project row, when the file has exactly one that reads as text.
std::optional<QString> single_project_id(Connection& connection) {
  Statement rows = connection.prepare("SELECT id FROM project");
  if (!rows.step() || rows.column_type(0) != SQLITE_TEXT) return std::nullopt;
  QString id = rows.text_at(0);
  if (rows.step()) return std::nullopt;
  return id;
}

// The project id of the file as it lies on disk, torn pages and all, or nothing when that
// part of it cannot be read.
std::optional<QString> own_project_id(const QString& copy_without_journal, FileOperations& files) {
  try {
    Connection connection = files.open_database(copy_without_journal, true);
    return single_project_id(connection);
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

void refuse(const char* reason) { throw InvalidProjectFileError(QString::fromUtf8(reason)); }

void roll_back_into(const std::filesystem::path& copy, const std::optional<QString>& own_id,
                    FileOperations& files) {
  const QString copy_path = from_fs_path(copy);
  {
    // Opening the copy for writing is what makes SQLite play the journal back into it.
    Connection rolling_back = files.open_database(copy_path, false);
    rolling_back.execute("SELECT count(*) FROM sqlite_schema");
  }
  std::error_code error;
  if (std::filesystem::exists(companion_path(copy, "-journal"), error)) refuse("A napló nem görgethető vissza.");
  Connection recovered = files.open_database(copy_path, true);
  Statement check = recovered.prepare("PRAGMA integrity_check");
  if (!check.step() || check.text_at(0) != QStringLiteral("ok")) refuse("A visszagörgetett másolat sérült.");
  validate_summary_file(recovered);
  const std::optional<QString> recovered_id = single_project_id(recovered);
  if (!recovered_id) refuse("A visszagörgetett másolatnak nincs egyértelmű projektazonosítója.");
  if (own_id && *own_id != *recovered_id) refuse("A napló egy másik projekthez tartozik.");
}

}  // namespace

void recover_interrupted_save(const QString& path, FileOperations& files) {
  refuse_journal_in_the_way(to_fs_path(path), JournalUse::Read);
  if (!has_hot_journal(path, files)) return;
  const std::filesystem::path file = std::filesystem::absolute(to_fs_path(path));
  const std::filesystem::path journal = companion_path(file, "-journal");
  try {
    const FileStamp file_before = read_file_stamp(file);
    const FileStamp journal_before = read_file_stamp(journal);
    write_atomically(
        file,
        [&](const std::filesystem::path& copy) {
          files.copy_file(file, copy);
          const std::optional<QString> own_id = own_project_id(from_fs_path(copy), files);
          // Reading a file in write-ahead-log mode may have left these; the journal decides.
          files.remove_file(companion_path(copy, "-wal"));
          files.remove_file(companion_path(copy, "-shm"));
          files.copy_file(journal, companion_path(copy, "-journal"));
          roll_back_into(copy, own_id, files);
          if (read_file_stamp(file) != file_before || read_file_stamp(journal) != journal_before) {
            refuse("A fájl vagy a napló a helyreállítás közben megváltozott.");
          }
        },
        files);
  } catch (...) {
    throw InvalidProjectFileError(REFUSED, std::current_exception());
  }
  // The journal now describes a save that is undone; left here, it would be played back
  // over the recovered file.
  files.remove_file(journal);
}

}  // namespace zorvek
