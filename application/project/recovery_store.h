#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <memory>

namespace zorvek {

class ProjectRepository;

inline constexpr const char* RECOVERY_SNAPSHOT_NAME = "unsaved_project.recovery";

// The one recovery snapshot: the last autosaved state of a project that has no file yet, a
// complete current-schema project file. It never overwrites a damaged snapshot or one of
// another project; the user restores or discards those first.
class RecoveryStore {
 public:
  // Without a directory (or with an empty one) the default recovery folder is used.
  explicit RecoveryStore(std::shared_ptr<const ProjectRepository> repository,
                         const QString& directory = {});

  const QString& directory() const noexcept { return directory_; }
  const QString& path() const noexcept { return path_; }

  void write(const ProjectAggregate& project) const;
  bool exists() const;
  // InvalidProjectFileError "Nincs helyreállítható projektmunka." without a snapshot.
  ProjectAggregate load() const;
  // Deletes the snapshot and its companion files; a file that cannot go fails.
  void clear() const;
  // Deletes a readable snapshot of this project; returns whether it did.
  bool clear_if_project(const QString& project_id) const;

 private:
  std::shared_ptr<const ProjectRepository> repository_;
  QString directory_;
  QString path_;
};

}  // namespace zorvek
