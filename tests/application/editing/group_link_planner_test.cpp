/*
 * Asks the planner for changes to a live project's timetable rules and checks each plan's before
 * and after lists, the planner not being expected to write anything itself. A test that needs a
 * plan in force puts it into the live project with the helper below, then asks again. The planner
 * reads through a rule service built on the same project owner, so a rule put there directly is
 * seen by the next call. Asking twice for the same links must give an unchanged plan, which is how
 * repeatability is tested.
 */
#include "application/editing/group_link_planner.h"
#include "application/editing/managed_rule_claims.h"
#include "tests/application/editing/editing_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;
using testing::put;
using testing::refusal;

// Erasing must come before inserting. A rule that keeps its id stands in both lists, so the
// opposite order would delete the version just written.
void store(ProjectAggregate& project, const EntityConstraintsPlan& plan) {
  for (const TimetableRule& rule : plan.before) project.timetable_rules.erase(rule.id);
  for (const TimetableRule& rule : plan.after) project.timetable_rules.insert_or_assign(rule.id, rule);
}

// Four groups of class 9.A, "a1" and "a2" with an extra lesson in week A, "b1" and "b2" in
// week B, and a fifth group "x" of the same class without one.
ProjectAggregate bundle_project() {
  ProjectAggregate project = testing::rich_project();
  for (const char* id : {"a1", "a2", "b1", "b2", "x"}) {
    put(project.groups, Group{.id = id, .class_id = "k1", .name = QStringLiteral("Csoport %1").arg(id), .code = id});
  }
  // The first element names its type and so fixes the type of the list; the braced pairs after it
  // are converted to it.
  for (const auto& [group, week] : {std::pair{"a1", "A"}, {"a2", "A"}, {"b1", "B"}, {"b2", "B"}}) {
    // The four cards agree in subject, teacher, class and default length and differ only in group
    // and week. That makes them a valid bundle, which the refusal test then breaks one property at
    // a time.
    put(project.lesson_cards, make_lesson_card({.id = QStringLiteral("card-%1").arg(group), .subject_id = "sub3",
                                                .teacher_id = "t3", .class_id = "k1", .group_id = QString(group),
                                                .week_mode = week}));
  }
  return project;
}

// The declaration order is also the construction order: the rule service needs the project owner,
// and the planner needs the rule service.
class GroupLinkPlannerTest : public ::testing::Test {
 protected:
  LiveProject live{bundle_project()};
  RuleReadService rules{live.owner};
  GroupLinkPlanner planner{rules};
};

TEST_F(GroupLinkPlannerTest, LinkingThreeGroupsGivesThreePairsAndRepeatingItChangesNothing) {
  // The input is unsorted and names a1 twice. The planner sorts and deduplicates it to three
  // groups, and three groups give 3 * 2 / 2 = 3 pairs.
  const EntityConstraintsPlan plan = planner.plan_parallel_group_link_addition({"a2", "a1", "x", "a1"});
  EXPECT_EQ(plan.scope_ids, (QStringList{"a1", "a2", "x"}));
  ASSERT_EQ(plan.after.size(), 3);
  QStringList names;
  for (const TimetableRule& rule : plan.after) {
    names << rule.name;
    EXPECT_EQ(rule.targets.groups.size(), 2);
    EXPECT_TRUE(is_managed_group_rule(rule));
  }
  // Sorted here so that the test does not depend on the order in which the planner lists the new
  // rules.
  names.sort();
  EXPECT_EQ(names, (QStringList{"Párhuzamos csoportok – Csoport a1, Csoport a2", "Párhuzamos csoportok – Csoport a1, Csoport x",
                                "Párhuzamos csoportok – Csoport a2, Csoport x"}));
  // Once the three pairs are stored, asking for a1 and x finds its pair already there. The
  // partners read back for a1 leave out a1 itself.
  store(live.owner.live_project(), plan);
  EXPECT_FALSE(planner.plan_parallel_group_link_addition({"a1", "x"}).changed());
  EXPECT_EQ(planner.group_parallel_group_ids("a1"), (QStringList{"a2", "x"}));
}

TEST_F(GroupLinkPlannerTest, PartnerLinksReplaceWiderRulesAndKeepPairIds) {
  // The managed note matters here: both rules of this test carry it, and both end up claimed by
  // the plan.
  TimetableRule wide{.id = "wide", .name = "régi", .rule_type = "parallel_groups_same_time",
                     .requirement_level = "mandatory", .targets = {.groups = {"a1", "a2", "x"}},
                     .notes = MANAGED_PARALLEL_RULE_NOTE.toString()};
  put(live.owner.live_project().timetable_rules, wide);
  TimetableRule pair = wide;
  pair.id = "pair";
  pair.targets.groups = {"a1", "b1"};
  // Inactive on purpose, to show that the planner looks past the active flag and reuses this rule
  // instead of adding a second one for a1 and b1.
  pair.active = false;
  put(live.owner.live_project().timetable_rules, pair);

  // The group's own id among the partners is dropped, leaving b1 and b2. Both stored rules name
  // a1, so both are in before. The a1-b1 pair keeps its id, a1-b2 becomes a new rule, and the
  // three-group rule disappears because a2 and x were not asked for.
  const EntityConstraintsPlan plan = planner.plan_group_parallel_constraints("a1", {"b1", "a1", "b2"});
  ASSERT_EQ(plan.before.size(), 2) << "the inactive pair is claimed as well";
  ASSERT_EQ(plan.after.size(), 2);
  QStringList ids;
  for (const TimetableRule& rule : plan.after) ids << rule.id;
  EXPECT_TRUE(ids.contains("pair"));
  EXPECT_FALSE(ids.contains("wide"));
  // No partners means that the group's links are to be removed. Nothing was stored since the last
  // plan, so this call still starts from the same two rules.
  EXPECT_TRUE(planner.plan_group_parallel_constraints("a1", {}).after.isEmpty());
}

TEST_F(GroupLinkPlannerTest, ABundleIsTwoPairsAndOneAlternatingRelation) {
  // The groups arrive with the weeks mixed. The planner has to sort them by the week of their
  // cards: one parallel pair for week A, one for week B, and a relation that joins the two pairs.
  const EntityConstraintsPlan plan = planner.plan_alternating_parallel_bundle({"b2", "a1", "b1", "a2"});
  ASSERT_EQ(plan.after.size(), 3);
  // Points into the plan's own list, so it is usable only while that plan lives and stays
  // unchanged.
  const TimetableRule* relation = nullptr;
  QList<QStringList> pairs;
  for (const TimetableRule& rule : plan.after) {
    if (rule.rule_type == "lesson_relation") {
      relation = &rule;
    } else {
      pairs << rule.targets.groups;
    }
  }
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->name, "Váltott A/B pár – Csoport a1, Csoport a2, Csoport b1, Csoport b2");
  // The week A cards form the first side of the relation and the week B cards the second, each
  // beginning with the lower group name.
  EXPECT_EQ(relation->config.value("first_card_ids").toArray().at(0).toString(), "card-a1");
  EXPECT_EQ(relation->config.value("second_card_ids").toArray().at(0).toString(), "card-b1");
  EXPECT_TRUE(pairs.contains(QStringList{"a1", "a2"}));
  EXPECT_TRUE(pairs.contains(QStringList{"b1", "b2"}));
  store(live.owner.live_project(), plan);
  EXPECT_FALSE(planner.plan_alternating_parallel_bundle({"a1", "a2", "b1", "b2"}).changed());
}

TEST_F(GroupLinkPlannerTest, TheBundleTestNamesWhatIsWrong) {
  ProjectAggregate& project = live.owner.live_project();
  // Applies one change to the live project, checks that the yes-or-no query and the planning call
  // agree in refusing, and puts the project back. Without the restore a later case would also
  // carry the earlier faults and could report the wrong message.
  const auto mutate_and_refuse = [&](const std::function<void(ProjectAggregate&)>& change, const QStringList& groups) {
    const ProjectAggregate kept = project;
    change(project);
    EXPECT_FALSE(planner.can_plan_alternating_parallel_bundle(groups));
    const QString message = refusal([&] { planner.plan_alternating_parallel_bundle(groups); });
    project = kept;
    return message;
  };
  const auto none = [](ProjectAggregate&) {};
  EXPECT_TRUE(planner.can_plan_alternating_parallel_bundle({"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(mutate_and_refuse(none, {"a1", "a2", "b1"}), "Ehhez pontosan négy tanítási feladatot kell kijelölni.");
  EXPECT_EQ(mutate_and_refuse(none, {"a1", "a2", "b1", "nope"}), "Az egyik kijelölt csoport nem található.");
  EXPECT_EQ(mutate_and_refuse(none, {"a1", "a2", "b1", "x"}),
            "Mind a négy feladatban pontosan egy A- vagy B-hetes pluszórának kell lennie.");
  // Moving card-b2 to week A leaves three A cards and one B card instead of two of each.
  EXPECT_EQ(mutate_and_refuse([](ProjectAggregate& p) { p.lesson_cards.mutable_at("card-b2").week_mode = "A"; },
                              {"a1", "a2", "b1", "b2"}),
            "Két A-hetes és két B-hetes pluszórát tartalmazó feladatot kell kijelölni.");
  EXPECT_EQ(mutate_and_refuse([](ProjectAggregate& p) { p.lesson_cards.mutable_at("card-b2").duration_units = 2; },
                              {"a1", "a2", "b1", "b2"}),
            "A négy pluszóra tantárgya, hossza vagy órarendi időszaka nem egyezik.");
  // Only the group changes class here; its card still names k1.
  EXPECT_EQ(mutate_and_refuse([](ProjectAggregate& p) { p.groups.mutable_at("b2").class_id = "k2"; },
                              {"a1", "a2", "b1", "b2"}),
            "A négy kijelölt feladatnak ugyanahhoz az osztályhoz kell tartoznia.");
}

TEST_F(GroupLinkPlannerTest, APlacementPolicyIsCheckedAgainstTheCapacityOfItsPeriods) {
  // Group a1 needs one slot in week A; give it two more every-week lessons of two slots.
  put(live.owner.live_project().lesson_cards, make_lesson_card({.id = "a1-double", .subject_id = "sub3", .teacher_id = "t3",
                                                           .class_id = "k1", .group_id = QString("a1"),
                                                           .duration_units = 2}));
  // One period on two weekdays offers 1 * 2 = 2 places, one fewer than the group needs.
  const GroupPlacementRequest tight{.mode = QString("allowed_periods"), .allowed_period_ids = {"l1"}, .weekdays = {1, 2},
                                    .week_mode = "A"};
  EXPECT_EQ(refusal([&] { planner.plan_group_placement_policy("a1", tight); }),
            "A csoportnak A héten 3 tanórányi hely kell, de a kijelölt napok és az „Nappali” profil periódusai "
            "csak 2 helyet adnak. Jelölj ki több napot vagy több periódust.");
  // The same shortage is accepted once the rule is only a recommendation, so the capacity check
  // stops mandatory requests alone.
  GroupPlacementRequest recommended = tight;
  recommended.requirement_level = "recommended";
  const EntityConstraintsPlan plan = planner.plan_group_placement_policy("a1", recommended);
  ASSERT_EQ(plan.after.size(), 1);
  EXPECT_EQ(plan.after.front().priority, 400);
  EXPECT_EQ(plan.after.front().name, "Automatikus elhelyezés – Csoport a1");
  store(live.owner.live_project(), plan);
  EXPECT_FALSE(planner.plan_group_placement_policy("a1", recommended).changed());
  // A default request sets no policy, so the stored automatic rule would be removed and nothing
  // put in its place.
  EXPECT_TRUE(planner.plan_group_placement_policy("a1", {}).after.isEmpty());
  // The weaker level lifts the capacity check but not the check of the periods themselves: br1 is
  // still refused.
  GroupPlacementRequest on_break = recommended;
  on_break.allowed_period_ids = {"br1"};
  EXPECT_EQ(refusal([&] { planner.plan_group_placement_policy("a1", on_break); }),
            "Az egyik kijelölt órarendi periódus nem használható.");
}

}  // namespace
}  // namespace zorvek
