#pragma once

#include "application/project/demo_catalog.h"
#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/aggregate_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace zorvek::testing {

// The first demonstration school behind a project service whose recovery store and saved
// files live in a folder of its own, and the owner the writes go through.
struct DemoSchoolUnderWrites {
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService service{repository, std::make_shared<RecoveryStore>(repository, folder.filePath("recovery")),
                         demo::build_catalogue_demo(DEMO_CATALOG.front().key)};
  ProjectServiceWriter owner{service};
};

// The random choices of a write sequence, all drawn from one seeded generator so that a seed
// always replays the same sequence. Names come in `name_kinds` kinds, so that some writes repeat
// a name already taken; `missing_id` stands for an id picked where there are none.
class RandomDraw {
 public:
  RandomDraw(std::mt19937::result_type seed, int name_kinds, QString missing_id = {})
      : random_(seed), name_kinds_(name_kinds), missing_id_(std::move(missing_id)) {}

  // A number from 0 to `below` - 1.
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  QString one_of(const QStringList& ids) { return ids.isEmpty() ? missing_id_ : ids[pick(int(ids.size()))]; }
  QString name() { return QStringLiteral("Próba %1").arg(pick(100) % name_kinds_); }

 private:
  std::mt19937 random_;
  int name_kinds_;
  QString missing_id_;
};

// How many writes a sequence draws and what it must show: more than `published_over` of them
// published and more than `refused_over` refused.
struct RandomWriteRun {
  int steps = 0;
  int published_over = 0;
  int refused_over = 0;
  // With a positive value, the project must validate at every such step too.
  int validate_every = 0;
};

// Runs the writes that `draw` picks from `writes`: a refused one must leave the project and its
// revision exactly as they were, and the project must validate at the end. Stops at the first
// fatal failure (check HasFatalFailure after the call).
inline void run_random_writes(const ProjectService& service, const std::vector<std::function<void()>>& writes,
                              RandomDraw& draw, const RandomWriteRun& run) {
  const ProjectAggregate& project = service.project();
  int published = 0;
  int refused = 0;
  for (int step = 0; step < run.steps; ++step) {
    const int revision = service.domain_revision();
    const ProjectAggregate before = project;
    try {
      writes[draw.pick(int(writes.size()))]();
      if (service.domain_revision() != revision) ++published;
    } catch (const ValidationError&) {
      ++refused;
      ASSERT_EQ(service.domain_revision(), revision) << "step " << step;
      ASSERT_TRUE(project == before) << "step " << step;
    }
    if (run.validate_every > 0 && step % run.validate_every == 0) {
      ASSERT_NO_THROW(project.validate()) << "step " << step;
    }
  }
  EXPECT_GT(published, run.published_over);
  EXPECT_GT(refused, run.refused_over);
  ASSERT_NO_THROW(project.validate());
}

}  // namespace zorvek::testing
