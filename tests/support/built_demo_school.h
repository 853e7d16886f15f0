#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace zorvek::testing {

// A project open in a project service and an editing session, with its recovery files in a
// folder of its own; without a project both stay empty until open() is called.
struct OpenProject {
  OpenProject() = default;
  explicit OpenProject(ProjectAggregate project) { open(std::move(project)); }

  void open(ProjectAggregate project) {
    service = std::make_unique<ProjectService>(repository, recovery, std::move(project));
    session = std::make_unique<EditingSession>(*service, PendingWeekSelector{}, false);
  }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  std::unique_ptr<ProjectService> service;
  std::unique_ptr<EditingSession> session;
};

// One built demonstration school, open; the session stays empty when the files are missing,
// so a test can say why instead of crashing.
struct BuiltDemoSchool : OpenProject {
  explicit BuiltDemoSchool(const QString& filename) {
    const QString folder_path = built_demo_folder();
    if (folder_path.isEmpty()) return;
    open(repository->load(QDir(folder_path).absoluteFilePath(filename)));
  }
};

}  // namespace zorvek::testing
