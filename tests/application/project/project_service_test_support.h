#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zorvek::testing {

// A project service holding the rich test project, its recovery folder in a scratch folder.
struct ServiceFixture {
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery =
      std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  ProjectService service{repository, recovery, rich_project()};

  QString file(const QString& name) const { return folder.filePath(name); }
};

}  // namespace zorvek::testing
