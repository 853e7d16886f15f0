#include "application/checks/rule_scope.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The students' findings name "class:" / "group:" keys; the engine's take-backs judge a class's day
// by them, so a key must lead to its class, whichever kind it is.
TEST(PartitionKeyTest, AKeyLeadsToItsMemberAndToTheClassWhoseStudentsItJudges) {
  testing::CheckProject school;
  school.add_class("k2");
  school.add_group("g1", "Fiúk", {"k2"});
  struct Case {
    QString partition;
    QString member;
    QString judged_class;
  };
  const Case cases[] = {
      {"class:k1", "k1", "k1"},
      {"group:g1", "g1", "k2"},
      // A bare id is taken as it is, and a group's bare id still leads to its class.
      {"k1", "k1", "k1"},
      {"g1", "g1", "k2"},
      // The prefix decides: a class key is never read as a group of the same id.
      {"class:g1", "g1", "g1"},
      {"group:gone", "gone", "gone"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.partition.toStdString());
    EXPECT_EQ(partition_member_id(test.partition), test.member);
    EXPECT_EQ(partition_class_id(school.project, test.partition), test.judged_class);
  }
}

}  // namespace
}  // namespace zorvek
