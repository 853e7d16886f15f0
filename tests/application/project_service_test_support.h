#pragma once

#include "application/project_service.h"
#include "application/recovery_store.h"
#include "tests/domain/aggregate_fixture.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zorvek::testing {

// A project service holding the rich test project, its recovery folder in a scratch folder.
// Notification tests touch no file, so no repository is given.
struct ServiceFixture {
  QTemporaryDir folder;
  std::shared_ptr<RecoveryStore> recovery =
      std::make_shared<RecoveryStore>(nullptr, folder.filePath("recovery"));
  ProjectService service{nullptr, recovery, rich_project()};

  QString file(const QString& name) const { return folder.filePath(name); }
};

}  // namespace zorvek::testing
