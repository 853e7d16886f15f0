#include "persistence/journal_in_the_way.h"

#include "persistence/atomic_file.h"
#include "persistence/file_failure.h"

#include <QString>

#include <optional>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvek {
namespace {

#ifndef _WIN32
// Only the owner of a file in a sticky folder (or of the folder) may remove it; root may too.
bool removable_by_this_user(const std::filesystem::path& file, const struct stat& info) {
  struct stat folder {};
  if (::stat(file.parent_path().c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return user == 0 || info.st_uid == user || folder.st_uid == user;
}

// What is wrong with another user's journal for the use, if anything.
std::optional<QString> another_users_obstacle(const std::filesystem::path& journal, JournalUse use) {
  struct stat info {};
  if (::lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid == ::geteuid()) {
    return std::nullopt;
  }
  const QString whose = QStringLiteral("egy másik felhasználó fájlja, amelyet a ZORVEK nem %1");
  if (use == JournalUse::Read) {
    // An empty journal is no interrupted save; SQLite does not open it to read.
    if (info.st_size > 0 && ::access(journal.c_str(), R_OK) != 0) return whose.arg(QStringLiteral("olvashat"));
    return std::nullopt;
  }
  if (::access(journal.c_str(), R_OK | W_OK) != 0) return whose.arg(QStringLiteral("írhat felül"));
  if (!removable_by_this_user(journal, info)) return whose.arg(QStringLiteral("törölhet"));
  return std::nullopt;
}
#endif

std::optional<QString> obstacle(const std::filesystem::path& journal, JournalUse use) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(journal, error);
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  if (std::filesystem::is_directory(status)) return QStringLiteral("egy mappa, nem mentési napló");
  // A save would create the journal where the link points, or fail to.
  if (std::filesystem::is_symlink(status)) {
    if (use == JournalUse::Write && !std::filesystem::exists(journal, error)) {
      return QStringLiteral("egy nem létező fájlra mutató hivatkozás, nem mentési napló");
    }
    return std::nullopt;
  }
#ifndef _WIN32
  return another_users_obstacle(journal, use);
#else
  return std::nullopt;
#endif
}

}  // namespace

void refuse_journal_in_the_way(const std::filesystem::path& database, JournalUse use) {
  const std::filesystem::path journal = companion_path(database, "-journal");
  const std::optional<QString> what = obstacle(journal, use);
  if (!what) return;
  throw JournalInTheWayError(
      QStringLiteral("A projektfájl mellett álló „%1” %2, ezért amíg ott van, a ZORVEK nem %3 a projektet; semmit "
                     "sem változtatott. Helyezd át vagy töröld, majd próbáld újra.")
          .arg(shown_path(journal), *what,
               use == JournalUse::Read ? QStringLiteral("nyitja meg") : QStringLiteral("menti")));
}

}  // namespace zorvek
