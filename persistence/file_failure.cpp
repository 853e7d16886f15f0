#include "persistence/file_failure.h"

#include "persistence/atomic_file.h"
#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

namespace zorvek {
namespace {

const char* const TOO_BIG = "A ZORVEK projektfájl túl nagy.";

}  // namespace

QString file_in_use_message() {
  return QStringLiteral(
      "A projektfájlt egy másik program használja, ezért most nem érhető el; a ZORVEK semmit sem "
      "változtatott rajta. Zárd be a másik programot, majd próbáld újra.");
}

std::optional<QString> plain_file_failure_reason(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return file_in_use_message();
    if (primary == SQLITE_TOOBIG && error.message() == QString::fromUtf8(TOO_BIG)) return error.message();
  } catch (...) {
  }
  return std::nullopt;
}

QString shown_path(const std::filesystem::path& path) { return shown_text(from_fs_path(path)); }

void create_folder(const std::filesystem::path& folder, FileOperations& files) {
  try {
    files.create_directories(folder);
  } catch (const std::filesystem::filesystem_error&) {
    throw PersistenceError(
        QStringLiteral("A(z) „%1” mappa nem hozható létre; a ZORVEK semmit sem változtatott.").arg(shown_path(folder)),
        std::current_exception());
  }
}

void throw_folder_not_writable(const std::filesystem::path& folder, std::exception_ptr cause) {
  throw PersistenceError(
      QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.")
          .arg(shown_path(folder)),
      std::move(cause));
}

bool is_write_refusal(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
  } catch (const std::filesystem::filesystem_error&) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace zorvek
