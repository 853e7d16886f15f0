// The quicker ways of asking the rules and principles about many lessons at once give the
// answers of the plain questions, on the small realistic school with rules that name every
// class and teacher: a rule's scope through its target sets, the lessons a rule refuses
// without its findings written out, and the principles' verdicts with some cards counted as
// off the grid.

#include "application/checks/placement_fact.h"
#include "application/checks/rule_scope.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "tests/application/checks/detached_checks.h"
#include "tests/support/aggregate_fixture.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSet>

#include <vector>

namespace zorvek {
namespace {

using Facts = std::vector<const PlacementFact*>;

// The planted small school with rules whose target lists are long (every class, every
// teacher) beside short ones, of the kinds judged on a lesson's own clock times.
ProjectAggregate school_with_wide_rules() {
  ProjectAggregate project = tight_school::build_tight_school(tight_school::tight_school_small()).planted;
  const QStringList teachers = testing::keys_of(project.teachers);
  const QStringList classes = testing::keys_of(project.classes);
  const QStringList rooms = testing::keys_of(project.rooms);
  // Stores each rule under its own id with the level "mandatory", so the rules below differ only
  // in type, config and targets.
  const auto add = [&](const QString& id, const QString& type, const QJsonObject& config, const RuleTargets& targets) {
    testing::put_rule(project, id, type, "mandatory", config, targets);
  };
  const QJsonObject tuesday_morning{{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "10:00"}};
  add("every-teacher-away", "teacher_unavailable_time", tuesday_morning, {.teachers = teachers});
  // Targets two kinds at once: the first three teachers in key order and every class. A lookup
  // that handled one target list but not the other would show up here.
  add("lessons-of-every-class-away", "teacher_unavailable_time",
      {{"weekday", 3}, {"start_time", "11:00"}, {"end_time", "14:00"}, {"applies_to", "ordinary_lessons"}},
      {.teachers = teachers.mid(0, 3), .classes = classes});
  add("every-room-closed", "room_unavailable_time", tuesday_morning, {.rooms = rooms});
  // The short counterpart of the rule above: two rooms at most, since mid(0, 2) returns fewer ids
  // when the list is shorter.
  add("few-rooms-closed", "room_unavailable_time", {{"weekday", 1}, {"start_time", "12:00"}, {"end_time", "16:00"}},
      {.rooms = rooms.mid(0, 2)});
  add("window-of-every-class", "subject_time_window", {{"earliest_time", "08:00"}, {"latest_time", "12:00"}},
      {.classes = classes});
  // "soon" is not a clock time, so the comparisons also cover a window whose config cannot be read
  // as times. Both ways of asking have to agree on it, whatever they answer.
  add("damaged-window", "subject_time_window", {{"earliest_time", "soon"}, {"latest_time", "12:00"}},
      {.classes = classes});
  return project;
}

// Every third placed card at every day and period of the week, as hypothetical facts.
std::vector<PlacementFact> facts_everywhere(const ProjectAggregate& project) {
  std::vector<PlacementFact> facts;
  int position = 0;
  for (const auto& [card_id, placement] : project.placements) {
    // Takes the cards at positions 0, 3, 6 and so on. The count goes up before the test, so
    // skipped cards advance it too.
    if (position++ % 3 != 0) continue;
    for (const auto& [day_id, day] : project.teaching_days) {
      for (const auto& [period_id, period] : project.bell_periods) {
        Placement moved = placement;
        // Each hypothetical start needs an id of its own. With the card's original id on all of
        // them, a finding about one start would name every start of that card, and refused starts
        // could not be told from accepted ones.
        moved.id = placement.id + u':' + day_id + u':' + period_id;
        moved.teaching_day_id = day_id;
        moved.bell_period_id = period_id;
        facts.push_back(placement_fact(project, card_id, moved));
      }
    }
  }
  return facts;
}

// The pointers refer to the elements of the vector passed in, so it has to outlive the result and
// must not grow or be reassigned while they are in use.
Facts pointers(const std::vector<PlacementFact>& facts) {
  Facts all;
  for (const PlacementFact& fact : facts) all.push_back(&fact);
  return all;
}

// Keeps the order and any repeats, so comparing two of these lists checks the sequence of facts as
// well as which facts are in it.
QStringList placement_ids(const Facts& facts) {
  QStringList ids;
  for (const PlacementFact* fact : facts) ids << fact->placement.id;
  return ids;
}

TEST(ScopedRuleLookupsTest, AScopeAskedThroughTargetSetsMatchesThePlainTargetTestAndPartitions) {
  const ProjectAggregate project = school_with_wide_rules();
  const std::vector<PlacementFact> facts = placement_facts(project);
  int matched = 0;
  int unmatched = 0;
  for (const auto& [rule_id, rule] : project.timetable_rules) {
    SCOPED_TRACE(rule_id.toStdString());
    const RuleScopeMatcher hashed(rule);
    const RuleScopeMatcher without_rooms(rule, {.judge_rooms = false});
    // Leaving rooms out of the judgement has to equal asking about a rule that names no rooms.
    // Clearing them on a copy leaves the rule itself intact for the other comparisons.
    TimetableRule roomless = rule;
    roomless.targets.rooms.clear();
    for (const PlacementFact& fact : facts) {
      const bool plain = rule_matches_fact_scope(project, rule, fact);
      // The first mismatch ends the whole test, so the counts after the loops are checked only
      // once every rule and fact has agreed.
      ASSERT_EQ(hashed.matches(project, fact), plain) << fact.card->id.toStdString();
      ASSERT_EQ(without_rooms.matches(project, fact), rule_matches_fact_scope(project, roomless, fact))
          << fact.card->id.toStdString();
      ASSERT_EQ(hashed.judged_classes(fact_class_ids(project, fact)),
                judged_ids(fact_class_ids(project, fact), rule.targets.classes));
      ASSERT_EQ(hashed.judged_teachers(fact.card->all_teacher_ids()),
                judged_ids(fact.card->all_teacher_ids(), rule.targets.teachers));
      ASSERT_EQ(hashed.student_partitions(project, fact), student_partitions(project, fact, rule));
      (plain ? matched : unmatched) += 1;
    }
  }
  // Both outcomes must occur: a matcher that gave one constant answer would otherwise pass on a
  // school where the plain test gives that answer throughout.
  EXPECT_GT(matched, 0);
  EXPECT_GT(unmatched, 0);
}

TEST(ScopedRuleLookupsTest, TheRefusedFactsAreThoseTheFindingsName) {
  DetachedChecks checks(school_with_wide_rules(), 1);
  const ProjectAggregate& project = checks.owner.project();
  const std::vector<PlacementFact> facts = facts_everywhere(project);
  const Facts all = pointers(facts);
  // Counts rules, not facts. The rules added above contribute up to five: four unavailable times
  // and the readable window.
  int refused_somewhere = 0;
  for (const auto& [rule_id, rule] : project.timetable_rules) {
    // Keeps the teacher and room unavailable times through their shared suffix, along with the
    // subject windows. Other rule types in the school are skipped.
    if (!rule.rule_type.endsWith(u"_unavailable_time") && rule.rule_type != u"subject_time_window") continue;
    SCOPED_TRACE(rule_id.toStdString());
    QSet<QString> named;
    for (const CheckIssue& issue : checks.service.rule_checks().evaluate_rule(project, all, rule)) {
      for (const QString& id : issue.placement_ids) named.insert(id);
    }
    // Collected by walking the facts in their given order, so the refused facts must come back in
    // that order, each one once.
    Facts expected;
    for (const PlacementFact* fact : all) {
      if (named.contains(fact->placement.id)) expected.push_back(fact);
    }
    const Facts refused = checks.service.rule_checks().refused_facts(project, all, rule);
    EXPECT_EQ(placement_ids(refused), placement_ids(expected));
    if (!refused.empty()) ++refused_somewhere;
  }
  // Every rule but the damaged one refuses some start.
  EXPECT_GE(refused_somewhere, 5);
}

TEST(ScopedRuleLookupsTest, AbsentCardsAreJudgedAsIfTheyWereOffTheGrid) {
  const ProjectAggregate project = school_with_wide_rules();
  QSet<QString> absent;
  // Cards are erased from the placements of a copy, so the loop over the original's placements
  // stays valid. The lesson cards themselves remain, so a card judged below may be one of the
  // absent ones.
  ProjectAggregate without = project;
  int position = 0;
  for (const auto& [card_id, placement] : project.placements) {
    if (position++ % 2 != 0) continue;
    absent.insert(card_id);
    without.placements.erase(card_id);
  }
  const TimetablePrinciplesEvaluator principles(project);
  const TimetablePrinciplesEvaluator plain(without);
  // A block of 12 rows by 5 columns, 60 cells, handed over in one call for each card.
  std::vector<GridCell> cells;
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 5; ++column) cells.push_back({.row = row, .column = column});
  }
  int differs_from_full_grid = 0;
  // Starts the count again, so the sample is positions 0, 5, 10 and so on among all lesson cards,
  // whether they are placed or not.
  position = 0;
  for (const auto& [card_id, card] : project.lesson_cards) {
    if (position++ % 5 != 0) continue;
    SCOPED_TRACE(card_id.toStdString());
    // The evaluator built on the full project is told which cards to ignore, while the other one
    // was built without their placements. Equal verdicts show that the absent set has the same
    // effect as erasing them.
    const auto judged = principles.classify_candidates(card_id, cells, std::nullopt, absent);
    ASSERT_EQ(judged, plain.classify_candidates(card_id, cells));
    if (judged != principles.classify_candidates(card_id, cells)) ++differs_from_full_grid;
  }
  // The absent cards change some verdicts, so the comparison judges them.
  EXPECT_GT(differs_from_full_grid, 0);
}

}  // namespace
}  // namespace zorvek
