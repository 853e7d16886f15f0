/*
 * Checks an insertion-ordered map whose copies share one storage until one of them writes, first
 * on its own and then as a member of ProjectAggregate. The map tests follow key order through
 * reassignment and erasure, and watch the sharing through shares_storage_with and through the
 * address that find returns. The aggregate tests then show that an edit in a copied project stays
 * there, that its maps compare without regard to order while its lists do not, and that each new
 * project draws its own secret.
 */
#include "domain/ordered_map.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using Map = OrderedMap<QString, int>;

std::vector<QString> keys_of(const Map& map) { return map.keys(); }

TEST(OrderedMapTest, KeepsInsertionOrderThroughReassignAndErase) {
  Map map{{"c", 1}, {"a", 2}, {"b", 3}};
  // Reassigning "a" leaves it in its place, so the order is c, a, b, then d at the end. Erasing
  // "c" leaves a, b, d, which makes d the entry at index 2.
  map.insert_or_assign("a", 20);
  map.insert_or_assign("d", 4);
  EXPECT_TRUE(map.erase("c"));
  EXPECT_FALSE(map.erase("missing"));
  EXPECT_EQ(keys_of(map), (std::vector<QString>{"a", "b", "d"}));
  EXPECT_EQ(map.at("a"), 20);
  EXPECT_EQ(map.nth(2).first, QStringLiteral("d"));
  EXPECT_EQ(map.find("c"), nullptr);
  EXPECT_THROW((void)map.at("c"), std::out_of_range);
}

TEST(OrderedMapTest, CopiesShareUntilOneWrites) {
  Map original{{"a", 1}, {"b", 2}};
  Map copy = original;
  ASSERT_TRUE(copy.shares_storage_with(original));

  // Reading, including through a non-const map, never clones.
  (void)copy.find("a");
  (void)copy.contains("b");
  for (const auto& entry : copy) (void)entry;
  EXPECT_TRUE(copy.shares_storage_with(original));

  // Asking for write access is what parts the two maps, so the original still holds 1 afterwards.
  copy.mutable_at("a") = 10;
  EXPECT_FALSE(copy.shares_storage_with(original));
  EXPECT_EQ(original.at("a"), 1);
  EXPECT_EQ(copy.at("a"), 10);

  // The first copy has already parted, so fresh copies are taken to show that erase and insertion
  // each detach by themselves.
  Map second = original;
  second.erase("b");
  EXPECT_EQ(original.size(), 2u);
  Map third = original;
  third.insert_or_assign("c", 3);
  EXPECT_FALSE(original.contains("c"));
}

TEST(OrderedMapTest, SoleOwnerWritesInPlace) {
  Map map{{"a", 1}};
  // The same address after the write means the value was changed where it lies, with no clone for
  // a map that shares with nobody.
  const int* before = map.find("a");
  map.mutable_at("a") = 5;
  EXPECT_EQ(map.find("a"), before);
}

TEST(OrderedMapTest, EqualityIgnoresOrderButNotValues) {
  const Map first{{"a", 1}, {"b", 2}};
  const Map reversed{{"b", 2}, {"a", 1}};
  const Map other_value{{"a", 1}, {"b", 3}};
  const Map fewer{{"a", 1}};
  EXPECT_EQ(first, reversed);
  EXPECT_NE(first, other_value);
  EXPECT_NE(first, fewer);
  EXPECT_EQ(Map{}, Map{});
}

TEST(ProjectAggregateTest, CopyIsSharedAndEditsStayInTheCopy) {
  ProjectAggregate project;
  project.teachers.insert_or_assign("t1", make_teacher({.id = "t1", .name = "Kiss Anna"}));
  ProjectAggregate copy = project;
  EXPECT_TRUE(copy.teachers.shares_storage_with(project.teachers));
  copy.teachers.mutable_at("t1").name = QStringLiteral("Nagy Béla");
  EXPECT_EQ(project.teachers.at("t1").name, QStringLiteral("Kiss Anna"));
  EXPECT_NE(copy, project);
}

TEST(ProjectAggregateTest, MapsCompareRegardlessOfOrderListsInOrder) {
  ProjectAggregate first;
  const Site north{.id = "s1", .name = "Észak", .created_at = "x", .updated_at = "x"};
  const Site south{.id = "s2", .name = "Dél", .created_at = "x", .updated_at = "x"};
  first.sites.insert_or_assign("s1", north);
  first.sites.insert_or_assign("s2", south);
  first.education_branch_sites = {{"b1", "s1", true}, {"b1", "s2", false}};

  ProjectAggregate second = first;
  second.sites.clear();
  second.sites.insert_or_assign("s2", south);
  second.sites.insert_or_assign("s1", north);
  EXPECT_EQ(first, second);

  // Only the maps were rebuilt in another order above, so the lists were still equal. Swapping two
  // rows is therefore the sole difference that the next check can see.
  std::swap(second.education_branch_sites[0], second.education_branch_sites[1]);
  EXPECT_NE(first, second);
}

TEST(ProjectAggregateTest, NewAggregateHasDefaultCheckStateAndAFreshSecret) {
  const ProjectAggregate first;
  const ProjectAggregate second;
  EXPECT_EQ(first.check_state, ProjectCheckState{});
  EXPECT_FALSE(first.check_state.last_run_at.has_value());
  EXPECT_EQ(first.import_mapping_state.project_secret.size(), 32);
  EXPECT_NE(first.import_mapping_state.project_secret, second.import_mapping_state.project_secret);
}

}  // namespace
}  // namespace zorvek
