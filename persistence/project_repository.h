#pragma once

#include "domain/project_aggregate.h"
#include "persistence/file_stamp.h"

#include <QString>

#include <optional>

namespace zorvek {

// A project as read from its file, with the stamp of the file in the state that was read.
struct StampedProject {
  ProjectAggregate project;
  FileStamp stamp;
};

// The storage of project files that the project service and the backup and recovery stores
// are given. `create_validated` is part of it because save-as and backup restore rely on it
// with whatever repository they hold.
class ProjectRepository {
 public:
  virtual ~ProjectRepository() = default;

  // Writes a new current-schema file at the path, replacing any file there in one step; a
  // project file being replaced is held under its write lock until the new one has its name.
  virtual void create(const QString& path, const ProjectAggregate& project) const = 0;
  // As create, and the new file is read back and compared before it replaces anything.
  virtual void create_validated(const QString& path, const ProjectAggregate& project) const = 0;
  // Replaces all rows of an existing current-schema project file in one transaction. With
  // `unchanged_since`, the stamp the caller took when it read the file, the write lock is
  // taken first and the file is written only while its stamp is still that one; otherwise
  // FileChangedElsewhereError (file_failure.h) and nothing is changed. Holding the lock from
  // the comparison to the commit is what keeps two programs from both saving one file; a
  // file whose name leaves no room for a journal is replaced by a new one under that lock.
  virtual void save(const QString& path, const ProjectAggregate& project,
                    const std::optional<FileStamp>& unchanged_since) const = 0;
  void save(const QString& path, const ProjectAggregate& project) const { save(path, project, std::nullopt); }
  // Reads a current-schema file with every check and validates it, with the stamp that a
  // later save of what was read compares with (stamped_read.h). A file whose only fault is a
  // text with a noncharacter raises UnstorableTextError (unstorable_text.h), naming it.
  virtual StampedProject load_stamped(const QString& path) const = 0;
  ProjectAggregate load(const QString& path) const { return load_stamped(path).project; }
  // As load_stamped, from a private copy of the file in which every noncharacter of every
  // text was replaced by U+FFFD; the file itself stays as it is. For the person who chose to
  // open such a file.
  virtual StampedProject load_replacing_unstorable_text(const QString& path) const = 0;
  // A verified copy of a current-schema file.
  virtual void backup(const QString& source, const QString& destination) const = 0;
  // The file's schema version, unjudged.
  virtual int schema_version(const QString& path) const = 0;
};

}  // namespace zorvek
