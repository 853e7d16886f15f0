/*
 * Checks how the members of a linked unit get their common places: which layouts are listed, which
 * of them become ranked options, and how one is applied. The first fixture asks for the layouts of
 * a hand-built unit, where clock times, weeks and order decide. The second derives its unit from a
 * rule and runs layouts against a workspace, where teacher clashes and members already placed
 * count too. Several expected numbers are worked out by hand from the school's bell times, so a
 * change to its grids shifts them.
 */
#include "application/planning/units/compound_layouts.h"

#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_layout.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvek {
namespace {

using testing::BatchSchool;

// A unit of two members under one relation, as the planning units give it.
LinkedPlanningUnit pair_unit(const QString& kind, const QString& first, const QString& second, int follower_offset = 0) {
  // The ids are sorted in lesson_ids, but card_ids keeps the order given, because start_offsets
  // lines up with it by position: with an offset of 1 the second card is the follower, whichever
  // id sorts first.
  return LinkedPlanningUnit{.identifier = "u",
                           .rule_id = "rel",
                           .kind = kind,
                           .rule_name = "Kapcsolat",
                           .lesson_ids = first < second ? QStringList{first, second} : QStringList{second, first},
                           .rule_ids = {"rel"},
                           .relations = {CompoundRelation{.kind = kind,
                                                          .rule_id = "rel",
                                                          .card_ids = {first, second},
                                                          .start_offsets = {0, follower_offset}}}};
}

class CompoundLayoutsTest : public ::testing::Test {
 protected:
  // The optional is read unchecked, so the period must exist in the profile's grid. Each profile
  // needs a lookup of its own because their lessons start at different clock times.
  int p_row(const QString& period) const { return *timetable_row_for_period(school.project, "p", period); }
  int q_row(const QString& period) const { return *timetable_row_for_period(school.project, "q", period); }

  BatchSchool school;
};

TEST_F(CompoundLayoutsTest, MembersPairOnTheClockNotOnGridRows) {
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2", .class_id = "k2"});
  // Lessons start every 55 minutes in "p" and every 50 in "q", so after 08:00 the starts drift
  // apart: 08:55 against 08:50, then 09:50 against 09:40. One shared lesson on each of five days
  // gives five layouts.
  const std::vector<BatchCompoundLayout> layouts =
      batch_cross_profile_layouts(school.project, pair_unit("parallel", "a", "b"));
  // Only the first lesson starts and ends at the same minutes in both profiles.
  ASSERT_EQ(layouts.size(), 5u);
  for (const BatchCompoundLayout& layout : layouts) {
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].lesson_id, "a");
    EXPECT_EQ(layout[0].profile_id, "p");
    EXPECT_EQ(layout[0].target.row, p_row("l1"));
    EXPECT_EQ(layout[1].profile_id, "q");
    EXPECT_EQ(layout[1].target.row, q_row("m1"));
    EXPECT_EQ(layout[0].target.column, layout[1].target.column);
    EXPECT_FALSE(layout[0].teaching_period_id.has_value());
  }
}

TEST_F(CompoundLayoutsTest, WeeksDecideWhetherTwoCardsMayShareATime) {
  struct Case {
    const char* label;
    const char* kind;
    const char* first_week;
    const char* second_week;
    std::size_t layouts;
  };
  // Alternating needs weeks that never meet and parallel needs weeks that do, so A with B gives 30
  // for one kind and 0 for the other. A card of every week meets both A and B, which rules out
  // alternating. The full 30 is six lessons on each of five days.
  const std::vector<Case> cases{
      {"alternating A and B", "alternating", "A", "B", 30},
      {"alternating with a card of every week", "alternating", "every", "B", 0},
      {"alternating two A weeks", "alternating", "A", "A", 0},
      {"parallel A and B", "parallel", "A", "B", 0},
      {"parallel every and A", "parallel", "every", "A", 30},
  };
  for (const Case& item : cases) {
    // The ids "a" and "b" come back in each case, so each case starts from an empty school instead
    // of the fixture's shared one.
    BatchSchool local;
    local.add_card("a", {.teacher = "t1", .week_mode = item.first_week});
    local.add_card("b", {.teacher = "t2", .week_mode = item.second_week});
    EXPECT_EQ(batch_cross_profile_layouts(local.project, pair_unit(item.kind, "a", "b")).size(), item.layouts)
        << item.label;
  }
}

TEST_F(CompoundLayoutsTest, AFollowerAcrossProfilesTakesTheNextLessonStartOfItsOwnGrid) {
  school.add_card("lead", {.teacher = "t1"});
  school.add_card("next", {.teacher = "t2", .class_id = "k2"});
  const std::vector<BatchCompoundLayout> layouts =
      batch_cross_profile_layouts(school.project, pair_unit("consecutive", "lead", "next", 1));
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(layouts.empty());
  for (const BatchCompoundLayout& layout : layouts) {
    // "lead" sorts before "next" and is also first in the relation, so index 0 is the leader by
    // either order.
    const BatchCompoundAssignment& lead = layout[0];
    const BatchCompoundAssignment& next = layout[1];
    EXPECT_EQ(lead.target.column, next.target.column);
    // "p" lesson k ends at 08:45 + 55k; the follower takes the first "q" start at or after it.
    const int k = lead.target.row - p_row("l1");
    const int lead_end = 8 * 60 + 45 + 55 * k;
    // Counts up to the first "q" start that is not before the leader's end. A leader at l1 ends at
    // minute 525: m1 (480) is too early, m2 (530) fits. At l2 the end, 580, is exactly the start
    // of m3, which is accepted. At l3 the end, 635, just misses m4 (630), so the follower moves on
    // to m5 (680).
    int follower = 1;
    while (8 * 60 + 50 * (follower - 1) < lead_end) ++follower;
    EXPECT_EQ(next.target.row, q_row(QStringLiteral("m%1").arg(follower))) << "lead row " << lead.target.row;
  }
}

TEST_F(CompoundLayoutsTest, TheSearchStopsAtItsCapOrWhenAsked) {
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2"});
  const LinkedPlanningUnit unit = pair_unit("parallel", "a", "b");
  EXPECT_EQ(batch_cross_profile_layouts(school.project, unit).size(), 30u);
  // The empty function asks for no stop, so the cap alone cuts the 30 layouts to 7.
  EXPECT_EQ(batch_cross_profile_layouts(school.project, unit, {}, 7).size(), 7u);
  int asked = 0;
  // Answers no three times and yes from the fourth question on. Fewer than three layouts by then
  // shows that the search asks more often than once for each layout it finds.
  const auto stop_after_three = [&] { return ++asked > 3; };
  EXPECT_LT(batch_cross_profile_layouts(school.project, unit, stop_after_three).size(), 3u);
  EXPECT_TRUE(batch_cross_profile_layouts(school.project, unit, [] { return true; }).empty());

  // The unit holds only ids, so it sees the longer card through the project. Seven units do not
  // fit into a day of six lessons.
  school.project.lesson_cards.mutable_at("b").duration_units = 7;
  EXPECT_TRUE(batch_cross_profile_layouts(school.project, unit).empty()) << "a member without any start";
}

// Adds a pair of groups tied by a parallel rule, with nothing placed yet. The "busy" card shares
// g1's teacher but not its class, so once placed it can block g1 through the teacher alone.
class CompoundOptionsTest : public CompoundLayoutsTest {
 protected:
  CompoundOptionsTest() {
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
    school.add_card("g1", {.teacher = "t1", .group = "g"});
    school.add_card("h1", {.teacher = "t2", .group = "h"});
    school.add_card("busy", {.teacher = "t1", .class_id = "k2"});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  }

  // Builds the unit from the project's rules instead of by hand. Both members must still be open
  // and the rule must link them, since the first unit is taken without checking that there is one.
  LinkedPlanningUnit unit(const ProjectAggregate& project) const {
    QList<TimetableRule> rules;
    for (const auto& [id, rule] : project.timetable_rules) rules.push_back(rule);
    return linked_planning_units(project, rules, {"g1", "h1"}, QString("p")).first.at(0);
  }
  // Both members share the day but may take different periods, so a test can also build pairs that
  // do not start together.
  BatchCompoundLayout at(const QString& g_period, int column, const QString& h_period) const {
    return {{.lesson_id = "g1", .target = {p_row(g_period), column}, .profile_id = "p"},
            {.lesson_id = "h1", .target = {p_row(h_period), column}, .profile_id = "p"}};
  }
};

TEST_F(CompoundOptionsTest, ABlockedLayoutIsNoOptionButItsFindingsCanBeAskedFor) {
  school.place("busy", "e1", "m1");  // t1 busy on Monday 08:00-08:45 in the other profile
  PlanningWorkspace detached(school.valid_project());
  const BatchCompoundLayout monday_first = at("l1", 0, "l1");
  EXPECT_FALSE(batch_compound_candidate(detached, monday_first, "p").has_value());
  // The same layout is refused by default and returned with its blocking findings when they are
  // asked for, so a caller can explain a refusal.
  const auto with_blocking =
      batch_compound_candidate(detached, monday_first, "p", {.include_blocking_issues = true});
  ASSERT_TRUE(with_blocking.has_value());
  EXPECT_TRUE(std::any_of(with_blocking->issues.begin(), with_blocking->issues.end(),
                          [](const CheckIssue& issue) { return issue.check_type == "teacher_time_overlap"; }));

  const std::vector<BatchCompoundOption> options = batch_compound_options(detached, unit(detached.project()));
  // 30 layouts less the one on Monday's first lesson: "p" l1 and "q" m1 both run 08:00-08:45,
  // while l2 starts at 08:55, after the busy lesson has ended.
  ASSERT_EQ(options.size(), 29u);
  for (const BatchCompoundOption& option : options) EXPECT_NE(option.layout, monday_first);
  EXPECT_TRUE(batch_compound_options(detached, unit(detached.project()), {.evaluation_limit = 0}).empty());
  EXPECT_EQ(batch_compound_options(detached, unit(detached.project()), {.valid_limit = 2}).size(), 2u);
}

TEST_F(CompoundOptionsTest, APreferredLayoutComesFirstAndAPlacedMemberHasNoLayout) {
  PlanningWorkspace detached(school.valid_project());
  // Passed by pointer below, so the map has to outlive the call. Day d3 is column 2, as columns
  // count from 0.
  const std::map<QString, Placement> preferred{
      {"g1", Placement{.lesson_card_id = "g1", .teaching_day_id = "d3", .bell_period_id = "l4"}},
      {"h1", Placement{.lesson_card_id = "h1", .teaching_day_id = "d3", .bell_period_id = "l4"}}};
  const auto options = batch_compound_options(detached, unit(detached.project()), {.preferred_placements = &preferred});
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(options[0].layout, at("l4", 2, "l4"));

  ASSERT_TRUE(detached.move_lesson("h1", GridCell{p_row("l2"), 1}, "p", std::nullopt));
  // h1 already stands on the very cell this layout gives it, and the layout is still refused: a
  // unit with a placed member is not offered again.
  EXPECT_FALSE(batch_compound_candidate(detached, at("l2", 1, "l2"), "p").has_value());
  EXPECT_TRUE(batch_compound_options(detached, unit(detached.project())).empty());
}

TEST_F(CompoundOptionsTest, OneJudgeAnswersEveryTrialAsAFreshJudgementWould) {
  school.place("busy", "e1", "m1");
  school.add_card("other", {.teacher = "t2"});  // h1's teacher
  PlanningWorkspace detached(school.valid_project());
  const OrderedMap<QString, Placement> before = detached.placements();
  // A layout may also name a single member of the pair, which lets the trials switch between one
  // card and two under the same judge.
  const BatchCompoundLayout g_alone{{.lesson_id = "g1", .target = {p_row("l4"), 2}, .profile_id = "p"}};
  const BatchCompoundLayout h_alone{{.lesson_id = "h1", .target = {p_row("l1"), 0}, .profile_id = "p"}};
  const BatchCompoundLayout other_alone{{.lesson_id = "other", .target = {p_row("l3"), 1}, .profile_id = "p"}};
  // Pairs and single members in turn, refused ones among them: a trial that left a member
  // behind, or kept a stack order or preview of another trial, would judge the next one on
  // a timetable that is not the workspace's.
  const std::vector<std::pair<BatchCompoundLayout, bool>> trials{
      {at("l1", 0, "l1"), false}, {at("l1", 0, "l1"), true}, {g_alone, true},  {at("l3", 1, "l3"), false},
      {h_alone, true},            {at("l3", 1, "l5"), true}, {g_alone, false}, {at("l1", 0, "l1"), true},
      {h_alone, false},           {at("l2", 4, "l2"), true}, {g_alone, true},  {at("l3", 1, "l3"), true},
      {other_alone, true},        {other_alone, false},      {at("l3", 3, "l3"), true}, {at("l1", 2, "l1"), false}};
  // One judge serves all the trials, so anything it carries over from one trial can show up in the
  // next.
  CompoundLayoutJudge judge(detached);
  int judged = 0;
  for (std::size_t k = 0; k < trials.size(); ++k) {
    const auto& [layout, blocking] = trials[k];
    // The reference answer comes from a workspace built anew for each trial, which no earlier
    // trial can have touched.
    PlanningWorkspace fresh(school.valid_project());
    const auto expected = batch_compound_candidate(fresh, layout, "p", {.include_blocking_issues = blocking});
    const auto answer = judge.judge(layout, {.include_blocking_issues = blocking});
    EXPECT_EQ(answer, expected) << "trial " << k;
    if (answer && !answer->issues.empty()) {
      EXPECT_EQ(answer->issues.front().teaching_day_ids, expected->issues.front().teaching_day_ids) << "trial " << k;
    }
    judged += expected.has_value() ? 1 : 0;
  }
  // If both sides refused everything, the comparisons would agree without testing much; at least 8
  // of the 16 trials must therefore give a real answer.
  EXPECT_GE(judged, 8) << "most trials are judged, not refused";
  // Repeats an early trial after all the others: the used judge must still see the placed "busy"
  // card.
  const auto refused = judge.judge(at("l1", 0, "l1"), {.include_blocking_issues = true});
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->issues.empty()) << "the clash with the placed card is still found";
  // Judging is only a trial, so the workspace's placements end as they began.
  EXPECT_EQ(detached.placements(), before);
}

TEST_F(CompoundOptionsTest, ApplyingPlacesEveryMemberOrPutsAllBack) {
  PlanningWorkspace detached(school.valid_project());
  ASSERT_TRUE(apply_batch_compound_unit(detached, at("l3", 1, "l3"), "p"));
  EXPECT_TRUE(detached.project().placements.contains("g1"));
  EXPECT_TRUE(detached.project().placements.contains("h1"));
  EXPECT_EQ(detached.placement_facts().size(), 2u);

  // Moving g1 works, h1 already starts there: nothing stays moved.
  const OrderedMap<QString, Placement> before = detached.placements();
  // h1's target is the cell it already holds, so the unit fails on its second member after g1
  // could have moved to l5.
  EXPECT_FALSE(apply_batch_compound_unit(detached, at("l5", 1, "l3"), "p"));
  EXPECT_EQ(detached.placements(), before);
  // The index keeps its own record of each placement, so it has to be put back as well; restoring
  // the placements alone would leave g1 at l5 there.
  EXPECT_EQ(detached.feasibility_index().fact_of("g1")->placement, before.at("g1"));
}

}  // namespace
}  // namespace zorvek
