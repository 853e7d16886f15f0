#pragma once

#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {

// Runs the write, expects it refused with the message, and the project, its revision and
// its dirty flag untouched.
inline void expect_refused_untouched(const ProjectService& service, const std::function<void()>& write,
                                     const QString& message) {
  const ProjectAggregate before = service.project();
  const int revision = service.domain_revision();
  const bool dirty = service.dirty();
  try {
    write();
    ADD_FAILURE() << "accepted: " << message.toStdString();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), message);
  }
  EXPECT_EQ(service.project(), before) << message.toStdString();
  EXPECT_EQ(service.domain_revision(), revision) << message.toStdString();
  EXPECT_EQ(service.dirty(), dirty) << message.toStdString();
}

// An open project without a file, for the editing services to change and publish.
struct LiveProject {
  explicit LiveProject(ProjectAggregate project = rich_project())
      : service{nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                std::move(project)} {}

  void expect_refused(const std::function<void()>& write, const QString& message) {
    expect_refused_untouched(service, write, message);
  }

  ProjectService service;
  ProjectServiceWriter owner{service};
};

// The message of a refused call; a failure when the call is accepted.
inline QString refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const ValidationError& error) {
    return error.message();
  }
  ADD_FAILURE() << "accepted";
  return {};
}

}  // namespace zorvek::testing
