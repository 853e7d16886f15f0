#include "application/project/autosave_service.h"

#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "tests/application/project/project_service_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(AutosaveService, RunsOnlyForUnsavedChangesAndCountsSuccesses) {
  testing::ServiceFixture fixture;
  AutosaveService autosave(fixture.service);
  EXPECT_FALSE(autosave.run());
  EXPECT_FALSE(fixture.recovery->exists());

  fixture.service.mark_domain_changed();
  EXPECT_TRUE(autosave.run());
  EXPECT_EQ(autosave.run_count(), 1);
  EXPECT_TRUE(fixture.recovery->exists());

  fixture.service.save(fixture.file("Iskola.zorvek"));
  {
    Connection connection = connect(fixture.file("Iskola.zorvek"), false);
    connection.execute("PRAGMA user_version = 26");
  }
  fixture.service.mark_domain_changed();
  EXPECT_THROW(autosave.run(), PersistenceError);  // the file can no longer be backed up
  EXPECT_EQ(autosave.run_count(), 1);
  EXPECT_TRUE(fixture.service.dirty());
}

}  // namespace
}  // namespace zorvek
