/*
 * Builds the names of the files an upgrade puts beside the project and copies or removes such
 * files. The backup name extends the project's full name, while restore copies go through
 * hidden_sibling and stay in the same folder. upgrade_names_fit builds its names with the same
 * helpers, so a change to a naming pattern carries over to the check.
 */
#include "application/upgrades/upgrade_files.h"

#include "persistence/atomic_file.h"
#include "persistence/current_schema_version.h"
#include "persistence/native_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <fcntl.h>

namespace zorvek::upgrades {

QString backup_path_for(const QString& project_path, int step) {
  return project_path + QStringLiteral(".pre-schema%1-backup").arg(step);
}

std::filesystem::path hidden_sibling(const std::filesystem::path& target, const QString& suffix) {
  // The += joins without a separator: target "/a/p.db" with suffix ".x" gives "/a/.p.db.x".
  std::filesystem::path name = ".";
  name += target.filename();
  name += to_fs_path(suffix);
  return target.parent_path() / name;
}

std::filesystem::path restore_copy_path(const std::filesystem::path& project, int step, const QString& unique) {
  return hidden_sibling(project, QStringLiteral(".schema%1-restore-%2.tmp").arg(QString::number(step), unique));
}

bool upgrade_names_fit(const QString& project_path) {
  // The longest step number gives the longest names.
  const std::filesystem::path backup = to_fs_path(backup_path_for(project_path, CURRENT_SCHEMA_VERSION));
  // Only the length of the unique part matters here, so 32 zeros take the place of the digits.
  const std::filesystem::path restore =
      restore_copy_path(to_fs_path(project_path), CURRENT_SCHEMA_VERSION, QString(32, u'0'));
  return companion_names_fit(backup) && companion_names_fit(hidden_sibling(backup, QStringLiteral(".restore.tmp"))) &&
         name_fits_folder(restore);
}

void remove_leftover(const UpgradeContext& context, const std::filesystem::path& file) {
  remove_database_files(file, *context.files);
}

void copy_file_exactly(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0) {
    throw std::filesystem::filesystem_error("stat", from, std::error_code(errno, std::generic_category()));
  }
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: mode
  // 0100644 becomes 0644.
  std::filesystem::permissions(to, static_cast<std::filesystem::perms>(source.st_mode & 07777));
  // Writing the copy gave it a new modification time, so the times are set after the bytes.
  // utimensat expects the access time first, then the modification time.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
    throw std::filesystem::filesystem_error("utimensat", to, std::error_code(errno, std::generic_category()));
  }
  // Comes last, once bytes, mode and times are all in place.
  sync_file(to);
}

bool is_permission_failure(const std::filesystem::filesystem_error& failure) {
  // POSIX has two codes for a refusal: EACCES for denied access, and EPERM, for example when
  // changing the mode of a file owned by someone else.
  return failure.code() == std::errc::permission_denied ||
         failure.code() == std::errc::operation_not_permitted;
}

}  // namespace zorvek::upgrades
