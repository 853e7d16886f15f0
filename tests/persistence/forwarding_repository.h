#pragma once

#include "persistence/sqlite_project_repository.h"

namespace zorvek::testing {

// The real project files behind the repository seam: a test overrides only the calls through
// which it watches or refuses what the service reads, and the rest reach the file unchanged.
class ForwardingRepository : public ProjectRepository {
 public:
  void create(const QString& path, const ProjectAggregate& project) const override { real_.create(path, project); }
  void create_validated(const QString& path, const ProjectAggregate& project) const override {
    real_.create_validated(path, project);
  }
  void save(const QString& path, const ProjectAggregate& project,
            const std::optional<FileStamp>& unchanged_since) const override {
    real_.save(path, project, unchanged_since);
  }
  StampedProject load_stamped(const QString& path) const override { return real_.load_stamped(path); }
  StampedProject load_replacing_unstorable_text(const QString& path) const override {
    return real_.load_replacing_unstorable_text(path);
  }
  void backup(const QString& source, const QString& destination) const override { real_.backup(source, destination); }
  int schema_version(const QString& path) const override { return real_.schema_version(path); }

 private:
  SQLiteProjectRepository real_;
};

}  // namespace zorvek::testing
