/*
 * Builds small schools and checks how rules between lesson cards turn into planning units, along
 * with the helpers that match cards to rules, sign a card's constraints and list the teaching
 * periods it may take. Tests add groups, cards, rules and placements to one shared project, and
 * the functions under test read that project directly. Rules are collected afresh whenever the
 * fixture is asked for them, so a rule has to be in the project before the call that should see
 * it.
 */
#include "application/planning/units/linked_planning_units.h"

#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::put;

// Groups g and h can be linked by a rule without a teacher clash, because their cards g1 and h1
// have different teachers. Group x names k2 as its source class and starts without a card, so a
// test can choose which class its card belongs to.
class LinkedPlanningUnitsTest : public ::testing::Test {
 protected:
  LinkedPlanningUnitsTest() {
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
    school.add_group("x", "Esti angol", {"k2"});
    school.add_card("g1", {.teacher = "t1", .group = "g"});
    school.add_card("h1", {.teacher = "t2", .group = "h"});
  }

  // Returns the found units together with the set of card ids they claim. A profile limits the
  // search to units of that profile; nullopt lifts that limit.
  auto units(const QStringList& ids, const std::optional<QString>& profile) const {
    return linked_planning_units(school.project, rules(), ids, profile);
  }
  // The planning functions take a plain list, so the keyed rules are copied out on each call. A
  // list taken earlier does not see rules added later.
  QList<TimetableRule> rules() const {
    QList<TimetableRule> all;
    for (const auto& [id, rule] : school.project.timetable_rules) all.push_back(rule);
    return all;
  }

  BatchSchool school;
};

TEST_F(LinkedPlanningUnitsTest, AComponentBecomesOneUnitAndAPartialRequestAnInvalidOne) {
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});

  // Both linked cards are requested, so the parallel rule yields one valid unit. The offsets {0,
  // 0} mean that g1 and h1 start together.
  const auto [whole, whole_claimed] = units({"g1", "h1"}, QString("p"));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].kind, "parallel");
  EXPECT_EQ(whole[0].profile_id, "p");
  EXPECT_EQ(whole[0].lesson_ids, (QStringList{"g1", "h1"}));
  EXPECT_EQ(whole[0].start_offsets, (QList<int>{0, 0}));
  EXPECT_EQ(whole[0].rule_id, "par");
  EXPECT_EQ(whole[0].label(), "Párhuzamos egység · Szabály par");
  EXPECT_EQ(whole_claimed, (QSet<QString>{"g1", "h1"}));

  // h1 is linked to g1 but not requested. The unit is still reported, as invalid and with an issue
  // code, and it holds and claims just the requested card.
  const auto [partial, partial_claimed] = units({"g1"}, QString("p"));
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].kind, "invalid");
  EXPECT_EQ(partial[0].issue_code, "compound_scope_incomplete");
  EXPECT_EQ(partial[0].issue_message, "A hatókör nem tartalmazza a kapcsolt egység minden órakártyáját.");
  EXPECT_EQ(partial[0].lesson_ids, QStringList{"g1"});
  EXPECT_EQ(partial[0].label(), "Hibás kapcsolt egység · Szabály par");
  EXPECT_EQ(partial_claimed, QSet<QString>{"g1"});
}

TEST_F(LinkedPlanningUnitsTest, AUnitAcrossProfilesIsPassedOverForOneProfileAndKeptWithout) {
  school.add_card("x1", {.teacher = "t2", .class_id = "k2", .group = "x"});
  // Links a card of class k1's side with x1 of class k2, whose schedule profile is not the same,
  // so no single profile covers the unit.
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "x"}});

  // Unlike an incomplete request, this gives neither a unit nor a claim, so both cards stay
  // unclaimed when planning a single profile.
  const auto [for_profile, claimed] = units({"g1", "x1"}, QString("p"));
  EXPECT_TRUE(for_profile.empty());
  EXPECT_TRUE(claimed.isEmpty());

  const auto [across, across_claimed] = units({"g1", "x1"}, std::nullopt);
  ASSERT_EQ(across.size(), 1u);
  // A unit that spans profiles has no one profile to name, which the empty id expresses.
  EXPECT_EQ(across[0].profile_id, "");
  EXPECT_EQ(across[0].kind, "parallel");
  EXPECT_EQ(across_claimed, (QSet<QString>{"g1", "x1"}));
}

TEST_F(LinkedPlanningUnitsTest, MixedRelationsMakeACompoundBlockNamedByAllItsRules) {
  school.add_card("n1", {.teacher = "t2"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  // A second kind of relation that shares g1 with the parallel rule, which joins all three cards
  // into one component.
  school.relate("seq", "immediately_follows", "n1", "g1");
  const auto [found, claimed] = units({"g1", "h1", "n1"}, QString("p"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, "compound");
  EXPECT_EQ(found[0].label(), "3 órás összefüggő blokk · Szabály par + Szabály seq");
  // In the order g1, h1, n1: n1 opens the block at 0, g1 follows one lesson later at 1, and h1
  // must start with g1, so it is at 1 too. The 3 in the label matches the number of cards, not the
  // two distinct starts.
  EXPECT_EQ(found[0].start_offsets, (QList<int>{1, 1, 0}));
}

TEST_F(LinkedPlanningUnitsTest, RuleTargetsAreMatchedAgainstTheCardAndItsGroupClasses) {
  // No group "gone" exists, so the matcher has to cope with a card whose group cannot be looked
  // up.
  school.add_card("o1", {.group = "gone"});
  // The card's own class is k1 while its group draws on k2. A match on k2 can therefore come from
  // nowhere but the group.
  school.add_card("x1", {.teacher = "t2", .class_id = "k1", .group = "x"});
  school.add_card("n0", {});
  struct Case {
    const char* label;
    QString card;
    RuleTargets targets;
    QString profile;
    bool expected;
  };
  // An empty target list restricts nothing, while a filled one must contain the card's value. A
  // card without the targeted attribute, such as n0 without a group or g1 without a room, does not
  // match.
  const std::vector<Case> cases{
      {"no targets at all", "g1", {}, "p", true},
      {"another profile", "g1", {.schedule_profiles = {"q"}}, "p", false},
      {"another teacher", "g1", {.teachers = {"t2"}}, "p", false},
      {"another subject", "g1", {.subjects = {"art"}}, "p", false},
      {"its group", "g1", {.groups = {"g"}}, "p", true},
      {"a class card under a group target", "n0", {.groups = {"g"}}, "p", false},
      {"a room it does not have", "g1", {.rooms = {"r1"}}, "p", false},
      {"a missing group leaves the card's own class", "o1", {.classes = {"k1"}}, "p", true},
      {"a missing group adds no class", "o1", {.classes = {"k2"}}, "p", false},
      {"the group's source class", "x1", {.classes = {"k2"}}, "p", true},
  };
  for (const Case& item : cases) {
    // The rule type and level stay the same in all cases, so the targets and the profile alone
    // decide the result.
    const TimetableRule rule{.id = "r", .rule_type = "teacher_daily_max", .requirement_level = "mandatory",
                             .targets = item.targets};
    EXPECT_EQ(batch_card_matches_rule(school.project, school.project.lesson_cards.at(item.card), rule, item.profile),
              item.expected)
        << item.label;
  }
}

TEST_F(LinkedPlanningUnitsTest, AGroupPolicyForOneWeekGovernsOnlyCompatibleWeeks) {
  // The policy holds for week A. Card gb runs in week B and can never meet it, while ge, added
  // without a week mode of its own, can.
  school.add_rule("pol", "group_placement_policy", {.groups = {"g"}}, "recommended", QJsonObject{{"week_mode", "A"}});
  school.add_card("gb", {.group = "g", .week_mode = "B"});
  school.add_card("ge", {.group = "g"});
  school.add_card("k", {});
  const QList<TimetableRule> active = rules();
  const auto governed = [&](const QString& id) {
    return batch_group_has_explicit_layout_rule(school.project, active, school.project.lesson_cards.at(id), "p");
  };
  EXPECT_FALSE(governed("gb"));
  EXPECT_TRUE(governed("ge"));
  EXPECT_FALSE(governed("k")) << "a class card has no group rule";
}

TEST_F(LinkedPlanningUnitsTest, SignaturesOfCardsThatDifferOnlyInTheirIdsAgreeAndFollowThePlacements) {
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t1"});
  school.add_card("c", {.teacher = "t1", .class_id = "k2"});
  school.add_card("art", {.teacher = "t1", .subject = "art"});
  // Built before c is placed, yet the later calls must reflect that placement. This works because
  // each call is handed the current project.
  const BatchSignatures signatures(school.project, rules());
  const auto signature = [&](const QString& id) {
    return signatures.signature(school.project, school.project.lesson_cards.at(id), "p");
  };
  EXPECT_EQ(signature("a"), signature("b"));
  EXPECT_NE(signature("a"), signature("art")) << "a verdict must not carry over to another subject";

  // c belongs to another class but shares teacher t1 with a and b, so placing it affects both of
  // them equally.
  school.place("c", "d1", "l1");
  const BatchConstraintSignature a_after = signature("a");
  EXPECT_EQ(a_after, signature("b"));
  // Other cards of t1, such as g1, are not placed and do not appear; the list names the placed
  // card alone.
  EXPECT_EQ(a_after.related_lesson_ids, QStringList{"c"});
}

TEST_F(LinkedPlanningUnitsTest, CandidatePeriodsFollowThePeriodScope) {
  put(school.project.teaching_periods, TeachingPeriod{.id = "spring", .name = "Tavasz", .schedule_profile_id = "p",
                                                      .start_date = "2026-02-01", .end_date = "2026-06-19",
                                                      .sort_order = 2});
  school.add_card("all", {});
  // Each returned reference is filled in before the next card is added, so the test does not
  // depend on it outliving an insertion.
  LessonCard& any = school.add_card("any", {});
  any.period_scope_kind = "any_period";
  LessonCard& one = school.add_card("one", {});
  one.period_scope_kind = "specific_period";
  one.teaching_period_id = "spring";
  // One candidate without a period, not an empty list, so a loop over the candidates still runs
  // once.
  EXPECT_EQ(batch_member_period_ids(school.project, "all"), (std::vector<std::optional<QString>>{std::nullopt}));
  EXPECT_EQ(batch_member_period_ids(school.project, "any"),
            (std::vector<std::optional<QString>>{QString("year"), QString("spring")}));
  EXPECT_EQ(batch_member_period_ids(school.project, "one"), (std::vector<std::optional<QString>>{QString("spring")}));
  // The context takes the first candidate: "year" comes before "spring", whose sort order is 2.
  EXPECT_EQ(batch_member_context(school.project, "any"), std::make_pair(QString("p"), std::optional<QString>("year")));
}

}  // namespace
}  // namespace zorvek
