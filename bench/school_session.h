#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace zorvek::bench {

// A live editing session over a project (the largest demonstration school unless given one),
// with its repository and a recovery store in a folder of its own, as the window opens it.
// Benchmarks of pages and models build their subject on top of it.
struct SchoolSession {
  explicit SchoolSession(ProjectAggregate project = largest_demo_school(), bool preview_workers = false)
      : repository(std::make_shared<SQLiteProjectRepository>()),
        recovery(std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"))),
        service(repository, recovery, std::move(project)),
        session(service, PendingWeekSelector{}, preview_workers) {}

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository;
  std::shared_ptr<RecoveryStore> recovery;
  ProjectService service;
  EditingSession session;
};

}  // namespace zorvek::bench
