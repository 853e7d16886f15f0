#pragma once

#include "application/project/backup_store.h"
#include "domain/project_aggregate.h"
#include "persistence/file_stamp.h"

#include <QString>

#include <memory>
#include <optional>

namespace zorvek {

class ProjectRepository;
class RecoveryStore;

// One autosave's write, detached from the open project so that the file work can run on any
// thread: the project as it stood when the write began, where it goes and what it needs. The
// owner of the open project makes it and takes its result back on its own thread
// (ProjectService::prepare_autosave_write and adopt_autosave_write).
struct AutosaveWrite {
  ProjectAggregate snapshot;
  // The open project's revision when the snapshot was taken: a change made during the write
  // keeps the project unsaved.
  int revision = 0;
  // The project's file: the user's name for messages, the real file that is written, and its
  // stamp as last read or written. Without a file the recovery snapshot is written.
  std::optional<QString> shown_file{};
  std::optional<QString> real_file{};
  std::optional<FileStamp> stamp{};
  std::shared_ptr<const ProjectRepository> repository{};
  std::shared_ptr<const RecoveryStore> recovery_store{};
  std::optional<ProjectBackupStore> backups{};

  // A file-backed project: a verified backup of the file on disk, then the snapshot saved over
  // it in one transaction; returns the file's stamp after the save. Without a file: the
  // recovery snapshot, and no stamp. A failure propagates, and the file on disk stays whole.
  std::optional<FileStamp> run() const;
};

// What the autosave does with the open project, played by the project's owner and run on the
// owner's thread: whether changes are unsaved, the write of its copy (none when nothing is
// unsaved), and the write's result taken back.
class AutosavedProject {
 public:
  virtual ~AutosavedProject() = default;
  virtual bool dirty() const = 0;
  virtual std::optional<AutosaveWrite> prepare_autosave_write() = 0;
  virtual void adopt_autosave_write(const AutosaveWrite& write, const std::optional<FileStamp>& stamp_after) = 0;
};

}  // namespace zorvek
