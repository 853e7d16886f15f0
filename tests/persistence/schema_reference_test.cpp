// The schema reference that the build writes is what the schema steps build today: a step
// changed without the reference following it would make every current file look damaged.
#include "persistence/new_schema.h"
#include "persistence/schema_reference.h"
#include "persistence/sqlite/transaction.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(SchemaReferenceTest, TheBuiltReferenceIsWhatTheStepsBuildNow) {
  Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
  {
    Transaction transaction(connection);
    apply_new_schema(connection);
    transaction.commit();
  }
  const SchemaReference built_now = read_schema_reference(connection);
  const SchemaReference& reference = current_schema_reference();
  ASSERT_FALSE(reference.objects.empty());
  EXPECT_EQ(reference.encoding, "UTF-8");
  ASSERT_EQ(reference.objects.size(), built_now.objects.size());
  for (std::size_t at = 0; at < reference.objects.size(); ++at) {
    EXPECT_EQ(reference.objects[at], built_now.objects[at]) << reference.objects[at].name.toStdString();
  }
  EXPECT_EQ(reference, built_now);

  SchemaReference from_template;
  read_new_schema_template([&](Connection& steps) { from_template = read_schema_reference(steps); });
  EXPECT_EQ(reference, from_template) << "new files are copied from the template, so it must match too";
}

}  // namespace
}  // namespace zorvek
