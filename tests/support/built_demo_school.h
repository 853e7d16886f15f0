#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "models/prototype_session.h"
#include "persistence/sqlite_project_repository.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace zorvek::testing {

// The "demo-projects" folder the build writes beside the programs, searched upwards from the
// running test program; empty when the demonstration files were not built.
inline QString built_demo_folder() {
  QDir folder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
  do {
    if (folder.exists(QStringLiteral("demo-projects"))) return folder.absoluteFilePath(QStringLiteral("demo-projects"));
  } while (folder.cdUp());
  return {};
}

// One built demonstration school open in a project service and an editing session, with its
// recovery files in a folder of its own; the session stays empty when the files are missing,
// so a test can say why instead of crashing.
struct BuiltDemoSchool {
  explicit BuiltDemoSchool(const QString& filename) {
    const QString folder_path = built_demo_folder();
    if (folder_path.isEmpty()) return;
    ProjectAggregate project = repository->load(QDir(folder_path).absoluteFilePath(filename));
    service = std::make_unique<ProjectService>(repository, recovery, std::move(project));
    session = std::make_unique<PrototypeSession>(*service, PendingWeekSelector{}, false);
  }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  std::unique_ptr<ProjectService> service;
  std::unique_ptr<PrototypeSession> session;
};

}  // namespace zorvek::testing
