#pragma once

#include "domain/project_summary.h"
#include "persistence/file_identity.h"
#include "persistence/project_repository.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace zorvek {

class Connection;
class FileOperations;

// The project file store over SQLite. It keeps no state of its own; every operation opens
// and closes its own connections. Every operation resolves its path once to the real file
// (native_path.h: links followed, a name with replacement characters matched to its bytes),
// so that the file, its journal, its temporary files and its checks all stand in one folder
// and a link is never replaced by a regular file. Reading leaves the file and its folder as
// they were (project_file_for_reading.h), apart from the checked recovery of a save that a
// crash interrupted (interrupted_save_recovery.h) and, when a file is loaded, saved or
// created, the removal of temporary copies that killed processes left beside it
// (remove_abandoned_temporaries). A file that another program holds locked, or one over the
// size limit, is refused with that reason (file_failure.h); a folder that takes no new file
// is named in the refusal. Every file step goes through `files`, the production file
// operations unless a test injects failing ones.
class SQLiteProjectRepository final : public ProjectRepository {
 public:
  SQLiteProjectRepository();
  explicit SQLiteProjectRepository(FileOperations& files);

  void create(const QString& path, const ProjectAggregate& project) const override;
  void create_validated(const QString& path, const ProjectAggregate& project) const override;
  using ProjectRepository::save;
  void save(const QString& path, const ProjectAggregate& project,
            const std::optional<FileStamp>& unchanged_since) const override;
  StampedProject load_stamped(const QString& path) const override;
  StampedProject load_replacing_unstorable_text(const QString& path) const override;
  void backup(const QString& source, const QString& destination) const override;
  int schema_version(const QString& path) const override;

  // Counts and metadata of a file of schema 1 to 27, read-only.
  ProjectSummary read_summary(const QString& path) const;
  // Tolerant read of an older file for the schema upgrades; wraps no failure.
  ProjectAggregate load_for_migration(const QString& path) const;

 private:
  void create_file(const QString& path, const ProjectAggregate& project, bool read_back) const;
  ProjectAggregate load_checked(Connection& connection) const;
  // `identity`, when given, is the owner, group and permission bits that the new file takes
  // before it replaces the target.
  void write_new_file(const std::filesystem::path& target, const ProjectAggregate& project, bool read_back,
                      const std::optional<FileIdentity>& identity = std::nullopt) const;

  FileOperations* files_;
};

// The checked read of an open current-schema database behind both the project files and
// the in-memory project images: gate, schema, check constraints, rows, integrity, foreign
// keys, validation.
ProjectAggregate read_verified_project(Connection& connection);

}  // namespace zorvek
