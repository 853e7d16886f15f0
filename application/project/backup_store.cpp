/*
 * Keeps copies of a project file as it stood on disk, so that an overwritten state can be brought
 * back. A copy counts only once the repository has loaded it again and found the expected project
 * id in it; after that the oldest copies beyond the retention go. Each operation finds its folder
 * from the source path and project id, so listing, loading and restoring need the same pair that
 * the copy was made with. Nothing is cached between calls: the folder on disk is the only record.
 */
#include "application/project/backup_store.h"

#include "domain/errors.h"
#include "domain/text_rules.h"
#include "fingerprints/sha256.h"
#include "local_logging/library_log.h"
#include "persistence/atomic_file.h"
#include "persistence/file_failure.h"
#include "persistence/project_repository.h"

#include <QUuid>
#include <QtDebug>

#include <algorithm>
#include <ctime>
#include <system_error>

namespace zorvek {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// Matches the names that copy_verified gives. Other files in the folder are neither listed nor
// counted or removed by prune.
bool is_backup_name(const QString& name) {
  return name.startsWith(QStringLiteral("autosave-")) && name.endsWith(QStringLiteral(".zorvek"));
}

// "20250912T081530042117Z": the UTC time with microseconds.
QString backup_time_stamp(system_clock::time_point time) {
  // One count gives both parts: 1757664930042117 microseconds split into 1757664930 seconds, which
  // is 08:15:30 on 12 September 2025, and the remainder 042117.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  // The struct counts years from 1900 and months from 0. Zero padding gives the fields a fixed
  // width, so comparing two names as text also compares their times.
  return QString::asprintf("%04d%02d%02dT%02d%02d%02d%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                           utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                           static_cast<long long>(micros % 1'000'000));
}

struct BackupFile {
  fs::path path;
  fs::file_time_type modified;
};

// The regular files of a backup folder that are named like backups, readable or not; none
// from a folder that cannot be listed.
std::vector<BackupFile> backup_files(const fs::path& folder) {
  std::vector<BackupFile> files;
  // With an error code a missing folder ends the loop at once instead of throwing, which the first
  // backup of a project and a mere listing rely on.
  std::error_code listing_error;
  for (fs::directory_iterator entries(folder, listing_error), end; !listing_error && entries != end;
       entries.increment(listing_error)) {
    const fs::directory_entry& entry = *entries;
    std::error_code error;
    if (!entry.is_regular_file(error) || !is_backup_name(from_fs_path(entry.path().filename()))) continue;
    const fs::file_time_type modified = entry.last_write_time(error);
    // A file whose time cannot be read, for example because it has just been deleted, is left out
    // rather than sorted by a meaningless time.
    if (!error) files.push_back({entry.path(), modified});
  }
  // Newest first, by name among equal times.
  std::sort(files.begin(), files.end(), [](const BackupFile& left, const BackupFile& right) {
    // Copies made in quick succession can share a modification time on a file system with coarse
    // times. The name begins with the creation time, so the greater name is the newer copy, and
    // prune removes the right one.
    if (left.modified != right.modified) return left.modified > right.modified;
    return left.path.filename() > right.path.filename();
  });
  return files;
}

// The file clock may count from another epoch than the system clock, so the value is converted and
// not just cast.
system_clock::time_point system_time(fs::file_time_type time) {
  return std::chrono::time_point_cast<system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

// Links and dots resolved as far as the path exists; only made absolute where the file
// system cannot tell more.
fs::path resolved(const QString& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(to_fs_path(path), error);
  if (error) return to_fs_path(path).lexically_normal();
  const fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

}  // namespace

QString backup_key(const QString& absolute_path, const QString& project_id, bool fold_case) {
  // The NUL keeps the two parts apart: without it, path "/a/b" with id "1x" and path "/a/b1" with
  // id "x" would give the same text and share a folder.
  const QString text = (fold_case ? case_folded(absolute_path) : absolute_path) + QChar(u'\0') + project_id;
  return sha256_hex(text.toUtf8());
}

bool file_system_ignores_case(const QString& path) {
  // Walks up from the last component to the root. For "/home/Anna/2024" the name "2024" has no
  // other spelling and is passed over, then "Anna" is tried as "ANNA". Components that do not
  // exist yet are passed over too.
  for (fs::path probe = to_fs_path(path); probe.has_relative_path(); probe = probe.parent_path()) {
    const QString name = from_fs_path(probe.filename());
    QString other = name.toUpper();
    if (other == name) other = name.toLower();
    std::error_code error;
    if (other == name || !fs::exists(probe, error)) continue;
    const fs::path other_path = probe.parent_path() / to_fs_path(other);
    // Existence alone proves nothing, since a case-sensitive file system may hold both "Anna" and
    // "ANNA". Case is ignored only when both spellings lead to the same file.
    return fs::exists(other_path, error) && fs::equivalent(probe, other_path, error);
  }
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}

ProjectBackupStore::ProjectBackupStore(std::shared_ptr<const ProjectRepository> repository, QString root,
                                       int retention)
    : repository_(std::move(repository)), root_(std::move(root)), retention_(retention) {
  // With 0, prune would delete the copy just made; a negative number would turn into a huge index
  // there and nothing would ever be pruned.
  if (retention < 1) throw ValidationError(QStringLiteral("Legalább egy projekt-backupot meg kell tartani."));
}

// Only computes the path and creates nothing. A project file that is moved or renamed gets another
// folder, and its earlier copies stay under the old key.
QString ProjectBackupStore::directory_for(const QString& source, const QString& project_id) const {
  const QString absolute = from_fs_path(resolved(source));
  return from_fs_path(to_fs_path(root_) /
                      to_fs_path(backup_key(absolute, project_id, file_system_ignores_case(absolute))));
}

ProjectBackup ProjectBackupStore::create(const QString& source, const QString& expected_project_id) const {
  ProjectAggregate current;
  try {
    current = repository_->load(source);
  } catch (const InvalidProjectFileError&) {
    // Passed on unchanged so that a caller can still tell an invalid project file from the other
    // failures, which are wrapped below with their cause.
    throw;
  } catch (...) {
    throw PersistenceError(QStringLiteral("A jelenlegi projektfájl nem ellenőrizhető a biztonsági mentéshez."),
                           std::current_exception());
  }
  // Checked before anything is copied, so that another project's file is not stored among this
  // project's backups.
  if (current.metadata.id != expected_project_id) {
    throw PersistenceError(QStringLiteral(
        "A projektfájl időközben másik projektre változott; az automatikus mentés biztonsági okból leállt."));
  }
  return copy_verified(source, expected_project_id);
}

ProjectBackup ProjectBackupStore::copy_verified(const QString& source, const QString& expected_project_id) const {
  const fs::path folder = to_fs_path(directory_for(source, expected_project_id));
  create_folder(folder, FileOperations::standard());
  const system_clock::time_point now = system_clock::now();
  // The random id keeps two copies apart even when they are made in the same microsecond.
  const QString name = QStringLiteral("autosave-%1-%2.zorvek")
                           .arg(backup_time_stamp(now), QUuid::createUuid().toString(QUuid::Id128));
  const QString path = from_fs_path(folder / to_fs_path(name));
  repository_->backup(source, path);
  try {
    // The copy is read back because the source may have been replaced since its id was checked.
    if (repository_->load(path).metadata.id != expected_project_id) {
      throw PersistenceError(QStringLiteral("A projektfájl a biztonsági másolás közben megváltozott."));
    }
  } catch (...) {
    // The removal reports into an ignored code, so that a failed deletion cannot replace the
    // exception that tells why the copy was rejected.
    std::error_code ignored;
    fs::remove(to_fs_path(path), ignored);
    throw;
  }
  // Runs only after the new copy has passed, so a failed backup costs no older one.
  prune(from_fs_path(folder));
  return {path, now};
}

std::vector<ProjectBackup> ProjectBackupStore::list(const QString& source,
                                                    const QString& expected_project_id) const {
  const fs::path folder = to_fs_path(directory_for(source, expected_project_id));
  std::error_code error;
  if (!fs::is_directory(folder, error)) return {};
  std::vector<ProjectBackup> backups;
  for (const BackupFile& file : backup_files(folder)) {
    const QString path = from_fs_path(file.path);
    try {
      // Loads each copy in full, so a listing takes longer with large projects. A foreign id is
      // skipped silently and a damaged copy with a warning; other exceptions end the listing.
      if (repository_->load(path).metadata.id != expected_project_id) continue;
    } catch (const InvalidProjectFileError&) {
      qCWarning(library_log).noquote() << QStringLiteral("Sérült vagy nem olvasható projekt-backup kihagyva: %1").arg(path);
      continue;
    } catch (const fs::filesystem_error&) {
      qCWarning(library_log).noquote() << QStringLiteral("Sérült vagy nem olvasható projekt-backup kihagyva: %1").arg(path);
      continue;
    }
    backups.push_back({path, system_time(file.modified)});
  }
  return backups;
}

ProjectAggregate ProjectBackupStore::load(const QString& source, const QString& backup_path,
                                          const QString& expected_project_id) const {
  // Both sides are resolved the same way, so that a link or ".." in the given path is judged by
  // where it really leads.
  const fs::path folder = resolved(directory_for(source, expected_project_id));
  const fs::path backup = resolved(backup_path);
  const QString name = from_fs_path(backup.filename());
  std::error_code error;
  // The second test accepts a folder that is spelled differently but is the same directory, as
  // with other letter case on a file system that ignores it.
  const bool in_folder = backup.parent_path() == folder || fs::equivalent(backup.parent_path(), folder, error);
  if (!in_folder || !name.startsWith(QStringLiteral("autosave-")) ||
      !name.endsWith(QStringLiteral(".zorvek"), Qt::CaseInsensitive)) {
    throw PersistenceError(QStringLiteral("A kiválasztott fájl nem ehhez a projekthez tartozó biztonsági mentés."));
  }
  ProjectAggregate project = repository_->load(from_fs_path(backup));
  if (project.metadata.id != expected_project_id) {
    throw PersistenceError(QStringLiteral("A biztonsági mentés egy másik projekthez tartozik."));
  }
  return project;
}

ProjectAggregate ProjectBackupStore::restore(const QString& source, const QString& backup_path,
                                             const QString& expected_project_id) const {
  // Held in memory before the current file is backed up, because that backup prunes: with a
  // retention of 10 and the oldest of ten copies chosen, the new copy is the eleventh and the
  // chosen file is deleted.
  ProjectAggregate chosen = load(source, backup_path, expected_project_id);
  std::optional<ProjectAggregate> current;
  try {
    current = repository_->load(source);
  } catch (const InvalidProjectFileError&) {
    // The file is missing, damaged or of another format: nothing to keep first.
  }
  if (current) {
    if (current->metadata.id != expected_project_id) {
      throw PersistenceError(QStringLiteral("A célfájl időközben másik projektre változott; nem írható felül."));
    }
    // The current file was loaded and its id compared just above, so the copy step is called
    // directly instead of create. If it fails, the source has not been written yet.
    copy_verified(source, expected_project_id);
  }
  repository_->create_validated(source, chosen);
  return chosen;
}

// Counts files by name, so a damaged copy also takes up a place. With a retention of 10 and 12
// files, sorted newest first, those at index 10 and 11 are removed.
void ProjectBackupStore::prune(const QString& folder) const {
  const std::vector<BackupFile> files = backup_files(to_fs_path(folder));
  for (std::size_t index = static_cast<std::size_t>(retention_); index < files.size(); ++index) {
    std::error_code error;
    // False without an error means that the file was already gone, which is fine. A real failure
    // is logged and the loop goes on, so an old copy that cannot be deleted does not make the
    // backup fail.
    if (!fs::remove(files[index].path, error) && error) {
      qCWarning(library_log).noquote() << QStringLiteral("Régi projekt-backup nem törölhető: %1").arg(from_fs_path(files[index].path))
                           << QString::fromStdString(error.message());
    }
  }
}

}  // namespace zorvek
