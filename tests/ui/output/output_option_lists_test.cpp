/*
 * Checks two functions that turn an ExportSnapshot into choices for the output pages:
 * print_context_options, which builds the contexts a print can cover, and export_options, which
 * builds the entity and filter lists. The tests start from the same small school and add branches,
 * sites, classes or cards to it before calling the function under test. The context cases sit in
 * one table, whose shortened ids are expanded to the real form just before the comparison. The
 * list tests compare ids or id and name pairs in exact order, so sorting is checked along with
 * filtering.
 */
#include "ui/output/output_option_lists.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <vector>

namespace zorvek {
namespace {

// Two profiles: "p1" with five active days and one inactive, "p2" with only an inactive day.
ExportSnapshot school_with_profiles() {
  // Neither profile gets a sort order here. The inactive days are what make day counting visible:
  // p1 holds six days but counts 5, while p2 holds one and has no active day at all.
  ExportSnapshot snapshot;
  snapshot.profiles.push_back({.id = "p1", .name = "Nappali"});
  snapshot.profiles.push_back({.id = "p2", .name = "Esti"});
  for (int weekday = 1; weekday <= 5; ++weekday) {
    snapshot.days.push_back({.id = QStringLiteral("d%1").arg(weekday), .profile_id = "p1", .weekday_key = weekday});
  }
  snapshot.days.push_back({.id = "d6", .profile_id = "p1", .weekday_key = 6, .active = false});
  snapshot.days.push_back({.id = "e1", .profile_id = "p2", .weekday_key = 1, .active = false});
  return snapshot;
}

// The name repeats the id, so a list sorted by name and one sorted by id come out the same for
// these classes.
SnapshotEntity school_class(const QString& id, const QString& branch_id, const QString& site_id, bool active = true) {
  return {.id = id, .name = id, .active = active, .site_id = site_id, .branch_id = branch_id};
}

// A row's arrange function changes a fresh school. Fields that an expected option leaves out keep
// their defaults and are still compared, so a missing teacher_ids in a row asserts that the list
// is empty.
struct PrintContextCase {
  const char* name;
  std::function<void(ExportSnapshot&)> arrange;
  std::vector<PrintContextOption> expected;
};

TEST(PrintContextOptions, FollowTheBranchesSitesAndMembershipOfTheSnapshot) {
  const std::vector<PrintContextCase> cases = {
      {"without an active branch each active profile is a context of its own",
       [](ExportSnapshot& s) {
         // The only branch is inactive, so the contexts come from the profiles. Class k1 then
         // appears nowhere, because profile contexts carry no members. Nappali stays ahead of
         // Esti, so these contexts are not sorted by name, and p2 counts one day although none of
         // its days is active.
         s.branches.push_back({.id = "b0", .name = "Régi", .active = false, .profile_id = "p1"});
         s.profiles.push_back({.id = "p3", .name = "Szünetelő", .active = false});
         s.classes.push_back(school_class("k1", "b0", ""));
       },
       {{.id = "profile:p1", .label = "Nappali", .profile_ids = {"p1"}, .day_count = 5},
        {.id = "profile:p2", .label = "Esti", .profile_ids = {"p2"}, .day_count = 1}}},
      {"a branch whose classes have no site is one context over its active classes",
       [](ExportSnapshot& s) {
         s.branches.push_back({.id = "b1", .name = "Gimnázium", .profile_id = "p1"});
         // Only two of the four classes may remain: k3 is inactive and k9 belongs to another
         // branch. They are entered as k2, k1 and expected as k1, k2, so the member list is sorted
         // and does not follow the snapshot.
         s.classes = {school_class("k2", "b1", ""), school_class("k1", "b1", ""), school_class("k3", "b1", "", false),
                      school_class("k9", "b2", "")};
       },
       {{.id = "b1-", .label = "Gimnázium · Nappali", .branch_ids = {"b1"}, .profile_ids = {"p1"}, .day_count = 5,
         .class_ids = {"k1", "k2"}}}},
      {"a branch on two sites gives one context per site, ordered by site name",
       [](ExportSnapshot& s) {
         // The site entered first has the later name, and its class also comes first. Expecting s2
         // (Buda) before s1 (Zugló) therefore rules out both snapshot order and id order.
         s.sites = {{.id = "s1", .name = "Zugló"}, {.id = "s2", .name = "Buda"}};
         s.branches.push_back({.id = "b1", .name = "Gimnázium", .profile_id = "p1"});
         s.classes = {school_class("k1", "b1", "s1"), school_class("k2", "b1", "s2")};
       },
       {{.id = "b1s2", .label = "Gimnázium · Buda · Nappali", .branch_ids = {"b1"}, .site_ids = {"s2"},
         .profile_ids = {"p1"}, .day_count = 5, .class_ids = {"k2"}},
        {.id = "b1s1", .label = "Gimnázium · Zugló · Nappali", .branch_ids = {"b1"}, .site_ids = {"s1"},
         .profile_ids = {"p1"}, .day_count = 5, .class_ids = {"k1"}}}},
      {"classes without a site come first and their context covers the whole branch",
       [](ExportSnapshot& s) {
         s.sites = {{.id = "s1", .name = "Ábel utca"}};
         s.branches.push_back({.id = "b1", .name = "Gimnázium", .profile_id = "p1"});
         // Class k2 is expected in both contexts: the one without a site takes in k1 and k2, the
         // one for s1 only k2. Members of different contexts of a branch may thus overlap.
         s.classes = {school_class("k1", "b1", ""), school_class("k2", "b1", "s1")};
       },
       {{.id = "b1-", .label = "Gimnázium · Nappali", .branch_ids = {"b1"}, .profile_ids = {"p1"}, .day_count = 5,
         .class_ids = {"k1", "k2"}},
        {.id = "b1s1", .label = "Gimnázium · Ábel utca · Nappali", .branch_ids = {"b1"}, .site_ids = {"s1"},
         .profile_ids = {"p1"}, .day_count = 5, .class_ids = {"k2"}}}},
      {"a branch without a profile or active classes counts five days and has no members",
       [](ExportSnapshot& s) {
         s.branches.push_back({.id = "b1", .name = "Technikum"});
         // The branch still yields a context although its only class is inactive. Card c1 hangs on
         // that class, so its teacher and subject must stay out of the member lists too.
         s.classes = {school_class("k1", "b1", "", false)};
         s.cards.push_back({.id = "c1", .subject_id = "sub1", .teacher_id = "t1", .class_id = "k1"});
       },
       {{.id = "b1-", .label = "Technikum", .branch_ids = {"b1"}, .day_count = 5}}},
      {"a branch whose profile has no active day counts one day",
       [](ExportSnapshot& s) { s.branches.push_back({.id = "b1", .name = "Esti tagozat", .profile_id = "p2"}); },
       {{.id = "b1-", .label = "Esti tagozat · Esti", .branch_ids = {"b1"}, .profile_ids = {"p2"}, .day_count = 1}}},
      {"cards belong through their classes or their group's source classes, placed or not",
       [](ExportSnapshot& s) {
         s.branches.push_back({.id = "b1", .name = "Gimnázium", .profile_id = "p1"});
         s.classes = {school_class("k1", "b1", ""), school_class("x1", "bx", "")};
         // The group draws on classes of two branches. It brings card c1 into the context of b1,
         // but x1 itself does not become a member: class_ids stays at k1.
         s.groups.push_back({.id = "g1", .source_class_ids = {"k1", "x1"}});
         // A group card filed under the other branch's class still serves k1's group.
         s.cards.push_back({.id = "c1", .subject_id = "sub2", .teacher_id = "t3", .class_id = "x1",
                            .group_id = QString("g1"), .room_id = QString("r9"), .teacher_ids = {"t3", "t1"},
                            .room_ids = {"r2"}, .class_ids = {"x1"}});
         // Without lists the primary class, teacher and room stand for them; empty ids drop out.
         s.cards.push_back({.id = "c2", .subject_id = "sub1", .teacher_id = "", .class_id = "k1",
                            .room_id = QString("r1")});
         // Repeats subject sub1 and teacher t1 from the cards above, and both are expected once.
         // The card has no room and adds none.
         s.cards.push_back({.id = "c3", .subject_id = "sub1", .teacher_id = "t1", .class_id = "k1"});
         // This card has no group and its class lies outside b1, so t9, sub9 and r9 must not
         // appear. Room r9 is also the primary room of c1, where the list holding r2 takes
         // precedence over it.
         s.cards.push_back({.id = "c4", .subject_id = "sub9", .teacher_id = "t9", .class_id = "x1",
                            .room_id = QString("r9")});
       },
       {{.id = "b1-", .label = "Gimnázium · Nappali", .branch_ids = {"b1"}, .profile_ids = {"p1"}, .day_count = 5,
         .class_ids = {"k1"}, .teacher_ids = {"t1", "t3"}, .room_ids = {"r1", "r2"},
         .subject_ids = {"sub1", "sub2"}}}},
      {"contexts list branches by name before their sort order",
       [](ExportSnapshot& s) {
         // The sort orders run against the names: C has 0, B has 1 and A has 2, yet A, B, C is
         // expected. The filter lists of export_options rank the other way round, with sort order
         // first.
         s.branches = {{.id = "bb", .name = "B", .sort_order = 1}, {.id = "ba", .name = "A", .sort_order = 2},
                       {.id = "bc", .name = "C", .sort_order = 0}};
       },
       {{.id = "ba-", .label = "A", .branch_ids = {"ba"}},
        {.id = "bb-", .label = "B", .branch_ids = {"bb"}},
        {.id = "bc-", .label = "C", .branch_ids = {"bc"}}}},
  };
  for (const PrintContextCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // Built anew for each row, so nothing one case adds can reach the next.
    ExportSnapshot snapshot = school_with_profiles();
    test_case.arrange(snapshot);
    // A copy, because the table is const and the ids are rewritten below.
    std::vector<PrintContextOption> expected = test_case.expected;
    // The table writes ids short: "b1s2" for branch b1 on site s2, "b1-" for no site.
    for (PrintContextOption& option : expected) {
      // Profile ids are already written in full in the table, and those options have no branch to
      // build an id from.
      if (option.id.startsWith(QStringLiteral("profile:"))) continue;
      // The full id is built from the option's own lists, not by parsing the short text. With
      // branch_ids {"b1"} and site_ids {"s2"} it becomes "branch:b1:site:s2"; with no site it ends
      // in "site:-".
      const QString branch = option.branch_ids.value(0);
      const QString site = option.site_ids.isEmpty() ? QStringLiteral("-") : option.site_ids.value(0);
      option.id = QStringLiteral("branch:%1:site:%2").arg(branch, site);
    }
    const std::vector<PrintContextOption> actual = print_context_options(snapshot);
    // The loop below indexes both vectors with the same counter, so unequal sizes have to end the
    // test here.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < actual.size(); ++index) {
      SCOPED_TRACE(expected[index].id.toStdString());
      EXPECT_EQ(actual[index].id, expected[index].id);
      EXPECT_EQ(actual[index].label, expected[index].label);
      EXPECT_EQ(actual[index].branch_ids, expected[index].branch_ids);
      EXPECT_EQ(actual[index].site_ids, expected[index].site_ids);
      EXPECT_EQ(actual[index].profile_ids, expected[index].profile_ids);
      EXPECT_EQ(actual[index].day_count, expected[index].day_count);
      EXPECT_EQ(actual[index].class_ids, expected[index].class_ids);
      EXPECT_EQ(actual[index].teacher_ids, expected[index].teacher_ids);
      EXPECT_EQ(actual[index].room_ids, expected[index].room_ids);
      EXPECT_EQ(actual[index].subject_ids, expected[index].subject_ids);
    }
  }
}

// Keeps the order of the choices, so comparing the result also checks the sorting.
std::vector<QString> ids_of(const std::vector<OutputChoice>& choices) {
  std::vector<QString> ids;
  for (const auto& [id, name] : choices) ids.push_back(id);
  return ids;
}

TEST(ExportOptions, ListOnlyActiveEntitiesInTheirScopeOrder) {
  ExportSnapshot snapshot = school_with_profiles();
  // Entered in reverse of the expected order. Plain text order would put "10" before "9"; the
  // expected k1, k2, k3 needs the grades compared as numbers, then the names within a grade.
  snapshot.classes = {{.id = "k3", .name = "10.A", .grade_label = "10"},
                      {.id = "k2", .name = "9.B", .grade_label = "9"},
                      {.id = "k1", .name = "9.A", .grade_label = "9"},
                      {.id = "k0", .name = "9.C", .active = false, .grade_label = "9"}};
  // "Ágnes" has to come before "Béla". Ordering by raw character codes would place the accented
  // letter after "Zoltán", so the sort must follow the alphabet.
  snapshot.teachers = {{.id = "t1", .name = "Zoltán"}, {.id = "t2", .name = "Ágnes"}, {.id = "t3", .name = "Béla"},
                       {.id = "t4", .name = "Aladár", .active = false}};
  // "Terem 9" is expected before "Terem 10", so digits inside a name count as a number. The
  // inactive "Terem 1" would lead the list if it were let through.
  snapshot.rooms = {{.id = "r1", .name = "Terem 10"}, {.id = "r2", .name = "Terem 9"},
                    {.id = "r3", .name = "Terem 1", .active = false}};
  snapshot.subjects = {{.id = "sub1", .name = "Matematika"}, {.id = "sub2", .name = "Ének", .active = false}};

  const auto [entities, filters] = export_options(snapshot);
  ASSERT_EQ(entities.size(), 4U);
  EXPECT_EQ(ids_of(entities.at(TimetableScope::Classes)), (std::vector<QString>{"k1", "k2", "k3"}));
  EXPECT_EQ(ids_of(entities.at(TimetableScope::Teachers)), (std::vector<QString>{"t2", "t3", "t1"}));
  EXPECT_EQ(ids_of(entities.at(TimetableScope::Rooms)), (std::vector<QString>{"r2", "r1"}));
  EXPECT_EQ(entities.at(TimetableScope::Subjects), (std::vector<OutputChoice>{{"sub1", "Matematika"}}));
  EXPECT_EQ(entities.at(TimetableScope::Teachers).front().second, QStringLiteral("Ágnes"));
}

TEST(ExportOptions, FiltersListActiveBranchesSitesAndProfilesBySortOrderThenName) {
  ExportSnapshot snapshot = school_with_profiles();
  snapshot.profiles[0].sort_order = 2;  // "Nappali" after "Esti"
  snapshot.profiles.push_back({.id = "p3", .name = "Alap", .active = false});
  // B has the lower sort order and must come before A, against the alphabet.
  snapshot.branches = {{.id = "ba", .name = "A", .sort_order = 2}, {.id = "bb", .name = "B", .sort_order = 1},
                       {.id = "bx", .name = "X", .active = false}};
  // The two active sites share the default sort order, so the name decides: Buda before Zugló. The
  // inactive "Áll" would come first if it were not dropped.
  snapshot.sites = {{.id = "s2", .name = "Zugló"}, {.id = "s1", .name = "Buda"},
                    {.id = "s0", .name = "Áll", .active = false}};

  const auto [entities, filters] = export_options(snapshot);
  ASSERT_EQ(filters.size(), 3U);
  EXPECT_EQ(filters.at("branch"), (std::vector<OutputChoice>{{"bb", "B"}, {"ba", "A"}}));
  EXPECT_EQ(ids_of(filters.at("site")), (std::vector<QString>{"s1", "s2"}));
  EXPECT_EQ(filters.at("profile"), (std::vector<OutputChoice>{{"p2", "Esti"}, {"p1", "Nappali"}}));
}

}  // namespace
}  // namespace zorvek
