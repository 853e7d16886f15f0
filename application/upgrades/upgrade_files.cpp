#include "application/upgrades/upgrade_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <fcntl.h>

namespace zorvek::upgrades {

QString backup_path_for(const QString& project_path, int step) {
  return project_path + QStringLiteral(".pre-schema%1-backup").arg(step);
}

std::filesystem::path hidden_sibling(const std::filesystem::path& target, const QString& suffix) {
  std::filesystem::path name = ".";
  name += target.filename();
  name += to_fs_path(suffix);
  return target.parent_path() / name;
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
  std::filesystem::permissions(to, static_cast<std::filesystem::perms>(source.st_mode & 07777));
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
    throw std::filesystem::filesystem_error("utimensat", to, std::error_code(errno, std::generic_category()));
  }
  sync_file(to);
}

bool is_permission_failure(const std::filesystem::filesystem_error& failure) {
  return failure.code() == std::errc::permission_denied ||
         failure.code() == std::errc::operation_not_permitted;
}

}  // namespace zorvek::upgrades
