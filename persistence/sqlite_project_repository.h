#pragma once

#include "domain/project_aggregate.h"
#include "domain/project_summary.h"

#include <QString>

namespace zorvek {

class Connection;
class FileOperations;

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

// The project file store over SQLite. It keeps no state of its own; every operation opens
// and closes its own connections. Every file step goes through `files`, the production
// file operations unless a test injects failing ones.
class SQLiteProjectRepository final : public ProjectRepository {
 public:
  SQLiteProjectRepository();
  explicit SQLiteProjectRepository(FileOperations& files);

  void create(const QString& path, const ProjectAggregate& project) const override;
  void create_validated(const QString& path, const ProjectAggregate& project) const override;
  void save(const QString& path, const ProjectAggregate& project) const override;
  ProjectAggregate load(const QString& path) const override;
  void backup(const QString& source, const QString& destination) const override;
  int schema_version(const QString& path) const override;

  // Counts and metadata of a file of schema 1 to 27, read-only.
  ProjectSummary read_summary(const QString& path) const;
  // Tolerant read of an older file for the schema upgrades; wraps no failure.
  ProjectAggregate load_for_migration(const QString& path) const;

 private:
  void create_file(const QString& path, const ProjectAggregate& project, bool read_back) const;
  ProjectAggregate load_checked(Connection& connection) const;
  ProjectAggregate read_back_file(const QString& temporary_path) const;

  FileOperations* files_;
};

}  // namespace zorvek
