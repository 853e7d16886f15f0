#pragma once

#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>

namespace zorvek::testing {

// An open project behind a ProjectService without a file, with a count of publications.
struct OpenProject {
  explicit OpenProject(ProjectAggregate project = rich_project())
      : service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                std::move(project)) {
    counting = service.listeners().on_domain_change([this] { ++publications; });
  }

  const ProjectAggregate& project() const { return service.project(); }
  bool dirty() const { return service.dirty(); }

  // Changes the open project through a validated commit, as test set-up.
  void change(const std::function<void(ProjectAggregate&)>& edit) {
    ProjectAggregate candidate = project();
    edit(candidate);
    service.publish_candidate(std::move(candidate));
  }

  // The message of the ValidationError that the action raises (empty when none), after
  // checking that the refusal left the project, its revision and the dirty flag as they were.
  QString refused(const std::function<void()>& action) {
    const ProjectAggregate before = project();
    const int revision = service.domain_revision();
    const bool was_dirty = dirty();
    QString message;
    try {
      action();
      ADD_FAILURE() << "the edit was accepted";
    } catch (const ValidationError& error) {
      message = error.message();
    }
    EXPECT_TRUE(project() == before) << message.toStdString();
    EXPECT_EQ(service.domain_revision(), revision) << message.toStdString();
    EXPECT_EQ(dirty(), was_dirty) << message.toStdString();
    return message;
  }

  ProjectService service;
  ProjectServiceWriter writer{service};
  int publications = 0;
  ListenerHandle counting;
};

}  // namespace zorvek::testing

namespace zorvek {

// A test over an open project; each test of an editing service adds the service that writes
// to it.
class OpenProjectTest : public ::testing::Test {
 protected:
  const ProjectAggregate& project() const { return open.project(); }

  testing::OpenProject open;
};

}  // namespace zorvek
