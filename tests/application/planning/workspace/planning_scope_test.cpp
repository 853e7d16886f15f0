/*
 * Covers the way from a requested planning scope to the concrete cards it stands for, and on to
 * the snapshot a planner works from. A scope is first normalised, then resolved against the
 * project and the current view: every given dimension must match, and planning-disabled cards are
 * left out but counted. A class scope may grow by ordinary lessons of other classes when a shared
 * group starts after its source classes. The fixtures fill one project per test, and each resolve
 * call reads it as it stands at that moment.
 */
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_scope.h"

#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

TEST(PlanningScopeTest, IdsComeOutSortedAndDistinctAndAnEmptyIdIsRefusedByName) {
  const PlanningScope scope = make_planning_scope({.class_ids = {"k2", "k1", "k2"}, .card_ids = {"c9", "c10"}});
  EXPECT_EQ(scope.class_ids, (QStringList{"k1", "k2"}));
  // Ids are sorted as text, not by number: "c10" comes before "c9" because '1' sorts before '9'.
  EXPECT_EQ(scope.card_ids, (QStringList{"c10", "c9"}));
  // The scope follows the current view unless the whole project is asked for.
  EXPECT_TRUE(scope.current_view);
  EXPECT_FALSE(make_planning_scope({.whole_project = true}).current_view);
  // One empty id among valid ones is enough to refuse the whole scope, and the message carries the
  // field's name so the caller can find it.
  EXPECT_EQ(validation_message([] { make_planning_scope({.teacher_ids = {"t2", ""}}); }),
            "A(z) teacher_ids csak nem üres stabil ID-kat tartalmazhat.");
  EXPECT_EQ(validation_message([] { make_materialized_planning_scope({.class_ids = {"k1", ""}}); }),
            "A feloldott hatókör csak nem üres stabil osztály-ID-kat tartalmazhat.");
  EXPECT_EQ(make_materialized_planning_scope({.class_ids = {"k2", "k1", "k1"}}).class_ids, (QStringList{"k1", "k2"}));
}

// Class k1 with cards of both teachers, rooms, weeks and a group; class k2 with one card.
class MaterializeTest : public ::testing::Test {
 protected:
  // The cards differ in one or two attributes each, so every dimension picks out a recognisable
  // subset. a1 and b1 are placed, the others are not.
  MaterializeTest() {
    school.add_class("k2");
    school.add_group("g", "Angol", {"k1"});
    school.add_card("a1", {.teacher = "t1", .room = "r1"});
    school.add_card("a2", {.teacher = "t2", .room = "r2", .week_mode = "A"});
    school.add_card("a3", {.teacher = "t1", .week_mode = "B"});
    school.add_card("a4", {.teacher = "t2", .week_mode = "pending"});
    school.add_card("a5", {.teacher = "t1", .group = "g"});
    school.add_card("b1", {.teacher = "t2", .class_id = "k2"});
    // Kept out of every resolved list; it shows up in the disabled count alone.
    school.add_card("off", {.teacher = "t1"}).planning_enabled = false;
    school.place("a1", "d1", "l1");
    school.place("b1", "d2", "l1");
  }
  // Reads the project at call time, so cards added by a derived fixture or a test are included.
  MaterializedPlanningScope resolve(const PlanningScope& scope, const PlanningViewContext& context = {}) const {
    return materialize_planning_scope(school.project, scope, context);
  }
  CheckProject school;
};

TEST_F(MaterializeTest, EachDimensionAndTheViewNarrowTheCards) {
  struct Case {
    const char* what;
    PlanningScope scope;
    PlanningViewContext context;
    QStringList cards;
  };
  // unplaced_only is on unless a case turns it off, which is why a1 and b1 are missing from
  // "unplaced only". Dimensions combine by intersection: an unplaced card has no day, so days plus
  // unplaced only match nothing. A week scope keeps "every" cards and drops pending ones, such as
  // a4 under week A. The whole project ignores the view's filters but not its week: week B still
  // drops a2 and a4.
  const Case cases[] = {
      {"everything, placed too", {.unplaced_only = false}, {}, {"a1", "a2", "a3", "a4", "a5", "b1"}},
      {"unplaced only", {}, {}, {"a2", "a3", "a4", "a5"}},
      {"week A keeps every and A", {.unplaced_only = false}, {.week_scope = "A"}, {"a1", "a2", "a5", "b1"}},
      {"week every", {.unplaced_only = false}, {.week_scope = "every"}, {"a1", "a5", "b1"}},
      {"explicit cards", {.card_ids = {"a3", "a1"}, .unplaced_only = false}, {}, {"a1", "a3"}},
      {"class", {.class_ids = {"k2"}, .unplaced_only = false}, {}, {"b1"}},
      {"group", {.group_ids = {"g"}}, {}, {"a5"}},
      {"teacher", {.teacher_ids = {"t2"}, .unplaced_only = false}, {}, {"a2", "a4", "b1"}},
      {"room", {.room_ids = {"r2", "r1"}, .unplaced_only = false}, {}, {"a1", "a2"}},
      {"day of placed cards", {.day_ids = {"d2"}, .unplaced_only = false}, {}, {"b1"}},
      {"day with unplaced only matches nothing", {.day_ids = {"d1", "d2"}}, {}, {}},
      {"profile", {.profile_ids = {"p"}, .unplaced_only = false}, {}, {"a1", "a2", "a3", "a4", "a5", "b1"}},
      {"unknown profile", {.profile_ids = {"zz"}, .unplaced_only = false}, {}, {}},
      {"view filter", {.unplaced_only = false}, {.filters = {.teacher_id = "t2"}}, {"a2", "a4", "b1"}},
      {"view profile", {.unplaced_only = false}, {.profile_id = "other"}, {}},
      {"whole project ignores the view", {.whole_project = true, .unplaced_only = false},
       {.week_scope = "B", .filters = {.teacher_id = "t2"}}, {"a1", "a3", "a5", "b1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MaterializedPlanningScope resolved = resolve(c.scope, c.context);
    EXPECT_EQ(resolved.card_ids, c.cards);
    // The count does not depend on the narrowing: it is 1 even for the unknown profile, where no
    // card matches.
    EXPECT_EQ(resolved.planning_disabled_count, 1);
    EXPECT_EQ(resolved.explicit_card_scope, !c.scope.card_ids.isEmpty());
    EXPECT_EQ(resolved.explanation_hu,
              QStringLiteral("A kiválasztott feltételeknek egyszerre megfelelő %1 órakártya.").arg(c.cards.size()));
  }
}

TEST_F(MaterializeTest, TheResolvedListsAreSplitByPlacementAndNamePendingAmongTheWeeks) {
  const MaterializedPlanningScope resolved = resolve({.unplaced_only = false});
  EXPECT_EQ(resolved.placed_card_ids, (QStringList{"a1", "b1"}));
  EXPECT_EQ(resolved.unplaced_card_ids, (QStringList{"a2", "a3", "a4", "a5"}));
  EXPECT_EQ(resolved.profile_ids, QStringList{"p"});
  // Without a week scope pending cards stay in, so "pending" appears beside the real week modes.
  EXPECT_EQ(resolved.week_modes, (QStringList{"A", "B", "every", "pending"}));
  EXPECT_EQ(resolved.class_ids, (QStringList{"k1", "k2"}));
}

TEST_F(MaterializeTest, AnUnknownWeekScopeAndAnAutoScopeWithoutItsMondayAreRefused) {
  EXPECT_EQ(validation_message([&] { resolve({}, {.week_scope = "C"}); }), "Ismeretlen hét-hatókör: 'C'.");
  EXPECT_EQ(validation_message([&] { resolve({}, {.week_scope = "auto"}); }),
            "Az automatikus hét-hatókörhöz meg kell adni a hét kezdőnapját.");
  // An empty message means that nothing was refused: the Monday was the one thing the automatic
  // scope lacked.
  EXPECT_EQ(validation_message([&] { resolve({}, {.week_scope = "auto", .week_start = QDate(2025, 9, 1)}); }), "");
}

// Class k1's unplaced group card belongs to a study-hall group drawing on k1 and k2: the
// study hall starts after the source classes' lessons, so those wait to be planned with it.
class AfterSourceTest : public MaterializeTest {
 protected:
  // The base fixture has already run, so k1 and k2 exist. b2 is the unplaced ordinary lesson of k2
  // that a scope on k1 may have to pull in; b1 of the same class is already placed.
  AfterSourceTest() {
    school.add_group("n", "Napközi", {"k1", "k2"});
    school.add_card("n1", {.teacher = "t2", .group = "n"});
    school.add_card("b2", {.teacher = "t2", .class_id = "k2"});
  }
};

TEST_F(AfterSourceTest, AClassScopeTakesInTheSourceClassesOrdinaryLessons) {
  const MaterializedPlanningScope resolved = resolve({.class_ids = {"k1"}});
  // a2 to a5 and n1 come from k1 itself. n1's group also draws on k2, so b2 joins; b1 does not,
  // being placed while the scope asks for unplaced cards.
  EXPECT_EQ(resolved.card_ids, (QStringList{"a2", "a3", "a4", "a5", "b2", "n1"}));
  EXPECT_EQ(resolved.class_ids, (QStringList{"k1", "k2"}));
  // The count of 6 includes the added b2, and the second sentence tells the user why a card
  // outside the chosen class is there.
  EXPECT_EQ(resolved.explanation_hu,
            "A kiválasztott feltételeknek egyszerre megfelelő 6 órakártya. A forrásosztályok után kezdődő közös "
            "foglalkozásokhoz szükséges rendes órák is a tervezés részei.");

  // b2 is taught by t2 as well, so its absence shows that a second dimension switches the
  // expansion off, not that the teacher filter removed it.
  const MaterializedPlanningScope narrowed = resolve({.class_ids = {"k1"}, .teacher_ids = {"t2"}});
  EXPECT_EQ(narrowed.card_ids, (QStringList{"a2", "a4", "n1"}));
  // With a class dimension and no expansion the classes are those requested, even though n1's
  // group also draws on k2.
  EXPECT_EQ(narrowed.class_ids, QStringList{"k1"});
}

TEST_F(AfterSourceTest, AViewWithOnlyAClassFilterExpandsLikeAClassScope) {
  const MaterializedPlanningScope filtered = resolve({}, {.filters = {.class_id = "k1"}});
  EXPECT_TRUE(filtered.card_ids.contains("b2"));
  EXPECT_EQ(filtered.class_ids, (QStringList{"k1", "k2"}));

  // A selection in the view counts as a further narrowing, so the class filter no longer acts like
  // a plain class scope.
  const MaterializedPlanningScope selected = resolve({}, {.filters = {.class_id = "k1"}, .selected_card_ids = {"n1"}});
  EXPECT_FALSE(selected.card_ids.contains("b2"));
  EXPECT_EQ(selected.class_ids, QStringList{"k1"});

  const MaterializedPlanningScope two_filters = resolve({}, {.filters = {.class_id = "k1", .teacher_id = "t2"}});
  EXPECT_EQ(two_filters.card_ids, (QStringList{"a2", "a4", "n1"}));
  EXPECT_EQ(two_filters.class_ids, QStringList{"k1"});
}

TEST_F(AfterSourceTest, WithoutAClassDimensionTheClassesOfTheMatchesIncludeGroupSources) {
  const MaterializedPlanningScope resolved = resolve({.card_ids = {"n1"}});
  EXPECT_EQ(resolved.card_ids, QStringList{"n1"});
  // n1 itself belongs to k1; k2 comes in through the source classes of its group.
  EXPECT_EQ(resolved.class_ids, (QStringList{"k1", "k2"}));
}

TEST_F(MaterializeTest, ASnapshotOwnsACopyAndEqualsAnotherOfTheSameRequest) {
  const PlanningSnapshot first = build_planning_snapshot(school.project, {.class_ids = {"k1"}}, {});
  // Built separately from the same request, so equality must not rest on anything that varies from
  // one build to the next.
  const PlanningSnapshot second = build_planning_snapshot(school.project, {.class_ids = {"k1"}}, {});
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.fingerprint, semantic_project_fingerprint(school.project));
  EXPECT_EQ(first.fingerprint.size(), 64);
  EXPECT_EQ(first.scope, resolve({.class_ids = {"k1"}}));
  // Building a snapshot leaves this unset.
  EXPECT_FALSE(first.prepared_preflight.has_value());
  EXPECT_NE(first, build_planning_snapshot(school.project, {.class_ids = {"k2"}}, {}));

  // Changes the source project after the snapshot was taken. The snapshot must still hold the
  // placement, and its fingerprint must now differ from that of the live project.
  school.project.placements.erase("a1");
  EXPECT_TRUE(first.project.placements.contains("a1"));
  EXPECT_NE(first.fingerprint, semantic_project_fingerprint(school.project));
}

}  // namespace
}  // namespace zorvek
