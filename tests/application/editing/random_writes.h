#pragma once

#include "application/project/project_service.h"
#include "domain/errors.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zorvek::testing {

template <class Map>
QStringList keys_of(const Map& map) {
  QStringList keys;
  for (const auto& entry : map) keys << entry.first;
  return keys;
}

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
