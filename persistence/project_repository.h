#pragma once

#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The storage of project files that the project service and the backup and recovery stores
// are given. `create_validated` is part of it because save-as and backup restore rely on it
// with whatever repository they hold.
class ProjectRepository {
 public:
  virtual ~ProjectRepository() = default;

  // Writes a new current-schema file at the path, replacing any file there in one step.
  virtual void create(const QString& path, const ProjectAggregate& project) const = 0;
  // As create, and the new file is read back and compared before it replaces anything.
  virtual void create_validated(const QString& path, const ProjectAggregate& project) const = 0;
  // Replaces all rows of an existing current-schema project file in one transaction.
  virtual void save(const QString& path, const ProjectAggregate& project) const = 0;
  // Reads a current-schema file with every check and validates it.
  virtual ProjectAggregate load(const QString& path) const = 0;
  // A verified copy of a current-schema file.
  virtual void backup(const QString& source, const QString& destination) const = 0;
  // The file's schema version, unjudged.
  virtual int schema_version(const QString& path) const = 0;
};

}  // namespace zorvek
