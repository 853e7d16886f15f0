#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace zorvek {

class ProjectRepository;

// One verified autosave copy of a project file.
struct ProjectBackup {
  QString path{};
  // The creation time for a new backup; the file's modification time in a listing.
  std::chrono::system_clock::time_point created_at{};

  bool operator==(const ProjectBackup&) const = default;
};

// The backup folder key of a file and project: SHA-256 (64 lower-case hex digits) of the
// absolute path with links resolved, case-folded when `fold_case`, a NUL and the project id.
QString backup_key(const QString& absolute_path, const QString& project_id, bool fold_case);

// Whether the file system that holds the path ignores letter case. It probes the path's
// nearest existing component whose name changes with case; when none can be probed it
// answers for the platform (Windows and macOS ignore case by default).
bool file_system_ignores_case(const QString& path);

// Verified copies of a project file as it was on disk before each autosave overwrote it,
// one folder per file and project, the newest `retention` kept.
class ProjectBackupStore {
 public:
  // A retention below 1 raises ValidationError
  // "Legalább egy projekt-backupot meg kell tartani.".
  ProjectBackupStore(std::shared_ptr<const ProjectRepository> repository, QString root,
                     int retention = 10);

  const QString& root() const noexcept { return root_; }
  int retention() const noexcept { return retention_; }

  QString directory_for(const QString& source, const QString& project_id) const;
  ProjectBackup create(const QString& source, const QString& expected_project_id) const;
  // The readable backups of this file and project, newest first.
  std::vector<ProjectBackup> list(const QString& source, const QString& expected_project_id) const;
  ProjectAggregate load(const QString& source, const QString& backup_path,
                        const QString& expected_project_id) const;
  // Writes the backup over the file (after a fresh backup of the current file) and returns
  // the restored project.
  ProjectAggregate restore(const QString& source, const QString& backup_path,
                           const QString& expected_project_id) const;

 private:
  // The copy step of create, for a source whose project id was already checked.
  ProjectBackup copy_verified(const QString& source, const QString& expected_project_id) const;
  void prune(const QString& folder) const;

  std::shared_ptr<const ProjectRepository> repository_;
  QString root_;
  int retention_;
};

}  // namespace zorvek
