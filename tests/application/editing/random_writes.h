#pragma once

#include "application/project/demo_catalog.h"
#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zorvek::testing {

template <class Map>
QStringList keys_of(const Map& map) {
  QStringList keys;
  for (const auto& entry : map) keys << entry.first;
  return keys;
}

// The first demonstration school behind a project service whose recovery store and saved
// files live in a folder of its own, and the owner the writes go through.
struct DemoSchoolUnderWrites {
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService service{repository, std::make_shared<RecoveryStore>(repository, folder.filePath("recovery")),
                         demo::build_catalogue_demo(DEMO_CATALOG.front().key)};
  ProjectServiceWriter owner{service};
};

struct RandomWriteCount {
  int published = 0;
  int refused = 0;
};

// Runs `steps` writes drawn by `pick` from `writes`: a refused one must leave the project and
// its revision exactly as they were; with `validate_every`, the project must validate at
// every such step. Stops at the first failure (check HasFatalFailure after the call).
inline void run_random_writes(const ProjectService& service, const std::vector<std::function<void()>>& writes,
                              int steps, const std::function<int(int)>& pick, RandomWriteCount& count,
                              int validate_every = 0) {
  const ProjectAggregate& project = service.project();
  for (int step = 0; step < steps; ++step) {
    const int revision = service.domain_revision();
    const ProjectAggregate before = project;
    try {
      writes[pick(int(writes.size()))]();
      if (service.domain_revision() != revision) ++count.published;
    } catch (const ValidationError&) {
      ++count.refused;
      ASSERT_EQ(service.domain_revision(), revision) << "step " << step;
      ASSERT_TRUE(project == before) << "step " << step;
    }
    if (validate_every > 0 && step % validate_every == 0) {
      ASSERT_NO_THROW(project.validate()) << "step " << step;
    }
  }
}

}  // namespace zorvek::testing
