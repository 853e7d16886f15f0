// The planners judge thousands of targets on a workspace whose facts are patched move by
// move, whose index keeps neighbourhoods and baselines between moves, and whose check
// service keeps what it derived from the rules. Over random moves on the largest
// demonstration school (linked groups, student conflict groups, several sites), every
// answer of those fast paths equals the answer of a fresh check service that builds
// everything from the project alone.

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/timetable_read_service.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/planning/workspace/resource_day_loads.h"
#include "application/timetable/timetable_view_state.h"
#include "tests/application/checks/issue_fingerprints.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/card_class_ids.h"
#include "domain/deterministic_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace zorvek {
namespace {

using testing::sorted_issue_fingerprints;

// The school with every third unlocked card taken off the grid, so that moves find room.
ProjectAggregate thinned_school() {
  ProjectAggregate project = demo::build_catalogue_demo(QStringLiteral("expert_multisite"));
  QStringList removed;
  int position = 0;
  for (const auto& [id, placement] : project.placements) {
    if (position++ % 3 == 0 && !project.lesson_cards.at(id).is_locked) removed << id;
  }
  for (const QString& id : removed) project.placements.erase(id);
  return project;
}

struct Move {
  QString card_id;
  QString profile_id;
  GridCell target;
  std::optional<QString> period;
};

// A random card, target and teaching period that the timetable service accepts.
std::optional<Move> random_move(PlanningWorkspace& workspace, DeterministicRandom& random) {
  const ProjectAggregate& project = workspace.project();
  const std::vector<QString> ids = project.lesson_cards.keys();
  for (int attempt = 0; attempt < 200; ++attempt) {
    const QString& card_id = ids[static_cast<std::size_t>(random.below(static_cast<int>(ids.size())))];
    const LessonCard& card = project.lesson_cards.at(card_id);
    if (card.is_locked || card.week_mode == u"pending") continue;
    const QString profile_id = card_profile_id(project, card);
    if (!project.schedule_profiles.contains(profile_id)) continue;
    const ProfileGrid& grid = workspace.grid(profile_id);
    if (grid.lesson_rows().empty() || grid.column_count() == 0) continue;
    const GridCell target{
        .row = grid.lesson_rows()[static_cast<std::size_t>(random.below(static_cast<int>(grid.lesson_rows().size())))],
        .column = random.below(grid.column_count())};
    std::optional<QString> period;
    const QStringList periods = ordered_teaching_period_ids(project, profile_id);
    if (card.period_scope_kind == u"specific_period") {
      period = card.teaching_period_id;
    } else if (card.period_scope_kind != u"all_periods" && !periods.isEmpty()) {
      period = periods[random.below(static_cast<int>(periods.size()))];
    }
    if (workspace.timetable().can_place_lesson(card_id, target, profile_id, period)) {
      return Move{card_id, profile_id, target, period};
    }
  }
  return std::nullopt;
}

TEST(WorkspacePreviewsDemoTest, PatchedFactsAndKeptCachesAnswerLikeAFreshCheckService) {
  DeterministicRandom random(20261215);
  PlanningWorkspace workspace(thinned_school());
  int single = 0, added = 0, overlaps = 0, previews_with_findings = 0;
  for (int step = 0; step < 70; ++step) {
    const std::optional<Move> move = random_move(workspace, random);
    ASSERT_TRUE(move) << "no placeable move was drawn";
    SCOPED_TRACE(qPrintable(QStringLiteral("step %1: %2 @ %3,%4")
                                .arg(step)
                                .arg(move->card_id)
                                .arg(move->target.row)
                                .arg(move->target.column)));
    const ProjectAggregate& project = workspace.project();
    const Placement placement =
        workspace.timetable().preview_placement(move->card_id, move->target, move->profile_id, move->period);
    const DetachedProjectOwner fresh_owner(project, 1);
    CheckService fresh(fresh_owner);

    // The single-card preview, with the workspace's patched facts and index.
    const PlacementPreview fast = workspace.checks().preview_placement(
        move->card_id, placement,
        {.existing_facts = &workspace.placement_facts(), .index = &workspace.feasibility_index()});
    const PlacementPreview plain = fresh.preview_placement(move->card_id, placement);
    EXPECT_EQ(sorted_issue_fingerprints(fast.errors), sorted_issue_fingerprints(plain.errors));
    EXPECT_EQ(sorted_issue_fingerprints(fast.warnings), sorted_issue_fingerprints(plain.warnings));
    ++single;
    previews_with_findings += plain.errors.empty() && plain.warnings.empty() ? 0 : 1;

    // A clash that the quick test reports is an error of the full preview.
    const bool clash = workspace.checks().builtin_checks().surely_overlaps_placed_card(
        placement_fact(project, move->card_id, placement), &workspace.feasibility_index());
    if (clash) {
      ++overlaps;
      EXPECT_FALSE(plain.errors.empty());
    }

    // The add-only preview of an unplaced card, with and without the narrowed inputs.
    if (!project.placements.contains(move->card_id)) {
      ProjectAggregate candidate = project;
      candidate.placements.insert_or_assign(move->card_id, placement);
      ProjectAggregate fresh_candidate = fresh_owner.project();
      fresh_candidate.placements.insert_or_assign(move->card_id, placement);
      const std::vector<TeacherOccurrence> occurrences = workspace.feasibility_index().travel_occurrences();
      const std::vector<CheckIssue> fast_added = workspace.checks().preview_added_placement_issues(
          candidate, {move->card_id},
          {.existing_facts = &workspace.placement_facts(),
           .existing_occurrences = &occurrences,
           .index = &workspace.feasibility_index()});
      const std::vector<CheckIssue> plain_added = fresh.preview_added_placement_issues(fresh_candidate, {move->card_id});
      EXPECT_EQ(sorted_issue_fingerprints(fast_added), sorted_issue_fingerprints(plain_added));
      if (clash) {
        EXPECT_TRUE(std::any_of(plain_added.begin(), plain_added.end(),
                                [](const CheckIssue& issue) { return issue.severity == u"error"; }));
      }
      ++added;
    }

    // The whole state, judged by the service that has served every preview so far.
    if (step % 10 == 9) {
      const std::vector<Placement> placements = workspace.ordered_placements();
      const PlacementPreview fast_state = workspace.checks().evaluate_placement_snapshot(placements);
      const PlacementPreview plain_state = fresh.evaluate_placement_snapshot(placements);
      EXPECT_EQ(sorted_issue_fingerprints(fast_state.errors), sorted_issue_fingerprints(plain_state.errors));
      EXPECT_EQ(sorted_issue_fingerprints(fast_state.warnings), sorted_issue_fingerprints(plain_state.warnings));
    }

    // Most moves are made, some cards go back to the shelf, so the caches are patched in
    // every way a planner patches them.
    if (random.chance(1, 5) && project.placements.contains(move->card_id)) {
      workspace.move_lesson(move->card_id, std::nullopt, move->profile_id, std::nullopt);
    } else if (random.chance(3, 4)) {
      workspace.move_lesson(move->card_id, move->target, move->profile_id, move->period);
    }
  }
  EXPECT_GT(added, 10);
  EXPECT_GT(overlaps, 5) << "the moves should include clashes";
  EXPECT_GT(previews_with_findings, overlaps) << "the moves should include findings other than clashes";
  EXPECT_EQ(single, 70);
}

// A judge of many layouts reads the live travel occurrences from the index under the days the
// added cards touch instead of walking every occurrence of the school. Over random states and
// one to three added cards at once, that answer equals a fresh check service's, and the
// occurrences under any set of keys are those of the whole list under them, in its order.
TEST(WorkspacePreviewsDemoTest, TravelOccurrencesReadFromTheIndexAnswerLikeTheWholeList) {
  DeterministicRandom random(20261228);
  PlanningWorkspace workspace(thinned_school());
  int compared = 0, with_travel = 0;
  for (int step = 0; step < 40; ++step) {
    const ProjectAggregate& project = workspace.project();
    std::vector<Move> added;
    for (int attempt = 0; attempt < 40 && static_cast<int>(added.size()) < 1 + step % 3; ++attempt) {
      const std::optional<Move> move = random_move(workspace, random);
      if (!move || project.placements.contains(move->card_id)) continue;
      if (std::any_of(added.begin(), added.end(), [&](const Move& other) { return other.card_id == move->card_id; })) {
        continue;
      }
      added.push_back(*move);
    }
    ASSERT_FALSE(added.empty()) << "no unplaced card found a target at step " << step;
    const DetachedProjectOwner fresh_owner(project, 1);
    CheckService fresh(fresh_owner);
    ProjectAggregate candidate = project;
    ProjectAggregate fresh_candidate = fresh_owner.project();
    QStringList ids;
    for (const Move& move : added) {
      const Placement placement =
          workspace.timetable().preview_placement(move.card_id, move.target, move.profile_id, move.period);
      candidate.placements.insert_or_assign(move.card_id, placement);
      fresh_candidate.placements.insert_or_assign(move.card_id, placement);
      ids << move.card_id;
    }
    SCOPED_TRACE(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(ids.join(u", "))));
    const std::vector<CheckIssue> indexed = workspace.checks().preview_added_placement_issues(
        candidate, ids,
        {.existing_facts = &workspace.placement_facts(),
         .index = &workspace.feasibility_index(),
         .occurrences_from_index = true});
    const std::vector<CheckIssue> plain = fresh.preview_added_placement_issues(fresh_candidate, ids);
    EXPECT_EQ(sorted_issue_fingerprints(indexed), sorted_issue_fingerprints(plain));
    ++compared;
    with_travel += std::any_of(plain.begin(), plain.end(), [](const CheckIssue& issue) {
      return issue.check_type.contains(u"travel");
    });

    const std::vector<TeacherOccurrence> all = workspace.feasibility_index().travel_occurrences();
    std::set<PlacementFeasibilityIndex::TravelKey> keys{{QStringLiteral("nobody"), 1, QStringLiteral("A")}};
    for (const TeacherOccurrence& occurrence : all) {
      if (random.chance(1, 4)) keys.insert({occurrence.teacher_id, occurrence.weekday, occurrence.effective_week});
    }
    std::vector<TeacherOccurrence> expected;
    for (const TeacherOccurrence& occurrence : all) {
      if (keys.contains({occurrence.teacher_id, occurrence.weekday, occurrence.effective_week})) {
        expected.push_back(occurrence);
      }
    }
    EXPECT_EQ(workspace.feasibility_index().travel_occurrences_under(keys), expected);

    for (const Move& move : added) {
      if (random.chance(2, 3)) workspace.move_lesson(move.card_id, move.target, move.profile_id, move.period);
    }
  }
  EXPECT_EQ(compared, 40);
  EXPECT_GT(with_travel, 0) << "some added cards should bring travel findings";
}

// The linked-unit ranking reads the teachers', classes' and groups' loads per weekday and the
// stack of each cell from a count the workspace keeps in step with its moves. After random
// moves, shelvings and restores (small ones patched, large ones rebuilt), every kept load
// equals one counted card by card from the placements alone, and no key is left over.
TEST(WorkspacePreviewsDemoTest, KeptResourceDayLoadsEqualACountOfThePlacements) {
  DeterministicRandom random(20261229);
  PlanningWorkspace workspace(thinned_school());
  // Asked for at once, so that every later change patches the kept count.
  static_cast<void>(workspace.resource_day_loads());
  const OrderedMap<QString, Placement> start = workspace.placements();
  int patched = 0, rebuilt = 0, group_keys = 0;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    if (step % 20 == 19) {
      // More cards at once than a patch covers, so the count is rebuilt: every fourth card
      // shelved, or everything back to the start.
      OrderedMap<QString, Placement> restored = start;
      if (step != 39) {
        restored = workspace.placements();
        int position = 0;
        for (const auto& [card_id, placement] : workspace.project().placements) {
          if (position++ % 4 == 0) restored.erase(card_id);
        }
      }
      workspace.restore_placements(restored);
      ++rebuilt;
    } else if (step % 7 == 6) {
      // A trial taken back: a few cards move and return.
      const OrderedMap<QString, Placement> kept = workspace.placements();
      for (int trial = 0; trial < 3; ++trial) {
        if (const std::optional<Move> move = random_move(workspace, random)) {
          workspace.move_lesson(move->card_id, move->target, move->profile_id, move->period);
        }
      }
      workspace.restore_placements(kept);
      ++patched;
    } else {
      const std::optional<Move> move = random_move(workspace, random);
      ASSERT_TRUE(move) << "no placeable move was drawn";
      if (random.chance(1, 4) && workspace.project().placements.contains(move->card_id)) {
        workspace.move_lesson(move->card_id, std::nullopt, move->profile_id, std::nullopt);
      } else {
        workspace.move_lesson(move->card_id, move->target, move->profile_id, move->period);
      }
      ++patched;
    }

    const ProjectAggregate& project = workspace.project();
    std::map<ResourceDayLoads::Key, int> resources;
    std::map<std::pair<QString, QString>, int> cells;
    for (const auto& [card_id, placement] : project.placements) {
      ++cells[{placement.teaching_day_id, placement.bell_period_id}];
      const LessonCard* card = project.lesson_cards.find(card_id);
      const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
      if (card == nullptr || day == nullptr) continue;
      for (const QString& teacher : card->all_teacher_ids()) ++resources[{QStringLiteral("teacher"), teacher, day->weekday_key}];
      for (const QString& class_id : card_and_group_class_ids(project, *card)) {
        ++resources[{QStringLiteral("class"), class_id, day->weekday_key}];
      }
      if (card->group_id) ++resources[{QStringLiteral("group"), *card->group_id, day->weekday_key}];
    }
    const ResourceDayLoads& kept = workspace.resource_day_loads();
    for (const auto& [key, count] : resources) {
      EXPECT_EQ(kept.resource_load(key), count) << qPrintable(std::get<0>(key) + u' ' + std::get<1>(key)) << " day "
                                                << std::get<2>(key);
      group_keys += std::get<0>(key) == u"group" ? 1 : 0;
    }
    for (const auto& [cell, count] : cells) EXPECT_EQ(kept.cell_load(cell.first, cell.second), count);
    // Nothing counted where no card is: the kept count equals a fresh one, key for key.
    EXPECT_TRUE(kept == ResourceDayLoads::counted(project));
  }
  EXPECT_EQ(rebuilt, 3);
  EXPECT_GT(patched, 40);
  EXPECT_GT(group_keys, 0) << "the school should have group cards";
}

// A planner previews many targets between two moves, and the workspace's timetable service
// sorts the placements into their cells once per placements generation to stack each
// preview. Over random states, reached by moves, shelvings and restores, every preview of
// several targets in a row equals that of a read service over a plain copy, which counts no
// generation and reads every placement for each target.
TEST(WorkspacePreviewsDemoTest, PreviewsOfManyTargetsStackLikeAPlainReadService) {
  DeterministicRandom random(20261230);
  PlanningWorkspace workspace(thinned_school());
  int compared = 0, stacked = 0;
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    const ProjectAggregate& project = workspace.project();
    const DetachedProjectOwner plain_owner(project, 1);
    const TimetableReadService plain(plain_owner);
    std::vector<Move> tried;
    for (int target = 0; target < 6; ++target) {
      const std::optional<Move> move = random_move(workspace, random);
      ASSERT_TRUE(move) << "no placeable move was drawn";
      const Placement fast =
          workspace.timetable().preview_placement(move->card_id, move->target, move->profile_id, move->period);
      Placement expected = plain.preview_placement(move->card_id, move->target, move->profile_id, move->period);
      expected.updated_at = fast.updated_at;
      EXPECT_EQ(fast, expected) << qPrintable(move->card_id) << " @ " << move->target.row << ',' << move->target.column;
      ++compared;
      stacked += fast.stack_order > 0 ? 1 : 0;
      tried.push_back(*move);
    }
    const Move& chosen = tried[static_cast<std::size_t>(random.below(static_cast<int>(tried.size())))];
    if (step % 9 == 8) {
      OrderedMap<QString, Placement> restored = workspace.placements();
      restored.erase(chosen.card_id);
      workspace.restore_placements(restored);
    } else if (random.chance(1, 5)) {
      workspace.move_lesson(chosen.card_id, std::nullopt, chosen.profile_id, std::nullopt);
    } else {
      workspace.move_lesson(chosen.card_id, chosen.target, chosen.profile_id, chosen.period);
    }
  }
  EXPECT_EQ(compared, 240);
  EXPECT_GT(stacked, 20) << "the targets should include cells that other cards start in";
}

// The deferrals and the group-policy checks of the planners read the effective rules (the
// active ones plus the run-time default placement of study-hall groups) from the workspace,
// which derives them once. After random moves they equal a fresh derivation from the
// workspace's project and active rules, rule for rule (the default rules' timestamps apart).
TEST(WorkspacePreviewsDemoTest, KeptEffectiveRulesEqualAFreshDerivation) {
  DeterministicRandom random(20261230);
  ProjectAggregate school = thinned_school();
  // Study halls get the default placement when no policy of their own names them.
  const std::vector<QString> group_ids = school.groups.keys();
  for (std::size_t k = 0; k < group_ids.size(); k += 4) {
    Group& group = school.groups.mutable_at(group_ids[k]);
    group.name = QStringLiteral("Napközi ") + group.name;
  }
  PlanningWorkspace workspace(std::move(school));
  const auto untimed = [](QList<TimetableRule> rules) {
    for (TimetableRule& rule : rules) rule.created_at = rule.updated_at = QString();
    return rules;
  };
  int defaults = 0;
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    if (const std::optional<Move> move = random_move(workspace, random)) {
      workspace.move_lesson(move->card_id, move->target, move->profile_id, move->period);
    }
    const QList<TimetableRule> fresh = effective_planning_rules(workspace.project(), workspace.active_rules());
    EXPECT_EQ(untimed(workspace.effective_rules()), untimed(fresh));
    defaults = 0;
    for (const TimetableRule& rule : fresh) defaults += rule.id.startsWith(DEFAULT_AFTER_SOURCE_RULE_PREFIX) ? 1 : 0;
  }
  EXPECT_GT(defaults, 0) << "the school should have study-hall groups placed by the default rule";
}

}  // namespace
}  // namespace zorvek
