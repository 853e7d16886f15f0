// The feasibility index only narrows what the single-placement preview looks at: over the
// demonstration schools and random targets, the answers with and without it are the same.

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/preview_matrix.h"
#include "application/checks/timetable_read_service.h"
#include "application/project/demo_catalog.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "tests/application/checks/issue_fingerprints.h"
#include "tests/application/checks/preview_cell_status_printing.h"
#include "tests/support/aggregate_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/deterministic_random.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {

namespace {

using testing::sorted_issue_fingerprints;

// The profile comes from the branch the card's class is assigned to. When the class has no
// assignment, or the assigned id names no branch in the project, the project's selected profile is
// used. The tests draw rows, columns and periods from this profile, so the target lies in the grid
// that the card's class follows.
QString profile_of(const ProjectAggregate& project, const LessonCard& card) {
  const QString* branch_id = project.class_branch_assignments.find(card.class_id);
  // The lookup runs only when an assignment was found, because branch_id is null otherwise and
  // must not be dereferenced.
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  return branch ? branch->schedule_profile_id : project.selected_schedule_profile_id;
}

// Tight rules of the kinds that the shipped schools leave out, so that the rule
// neighbourhoods of the index are tried too.
ProjectAggregate with_tight_rules(ProjectAggregate project) {
  // The rules below take overlapping slices of this list: the daily limit covers positions 0 to 11
  // and the gap limit positions 5 to 24. Moving a lesson of a teacher at position 5 to 11 can
  // therefore touch several rules at once.
  const QStringList teachers = testing::keys_of(project.teachers);
  const QStringList classes = testing::keys_of(project.classes);
  // Reads the first subject without a check, so the project passed in needs at least one.
  const QString subject = project.subjects.begin()->first;
  const QString profile = project.selected_schedule_profile_id;
  // The lambda writes into the by-value parameter, so the rules land in this function's own
  // project, which is then returned.
  const auto add = [&](const QString& id, const QString& type, const QString& level, const QJsonObject& config,
                       const RuleTargets& targets) { testing::put_rule(project, id, type, level, config, targets); };
  const QStringList some_teachers = teachers.mid(0, 12);
  add("t-daily", "teacher_daily_max", "mandatory", {{"max_lessons_per_day", 4}}, {.teachers = some_teachers});
  // With a limit of 0 a single gap in a teacher's day already breaks the rule, so many moves can
  // raise or clear a finding.
  add("t-gaps", "teacher_daily_gaps_max", "recommended", {{"max_gaps_per_day", 0}}, {.teachers = teachers.mid(5, 20)});
  add("t-run", "teacher_consecutive_max", "recommended", {{"max_consecutive_lessons", 2}}, {.teachers = some_teachers});
  add("t-days", "teacher_weekly_days_max", "recommended", {{"max_days_per_week", 3}}, {.teachers = teachers.mid(0, 30)});
  add("c-daily", "class_daily_max", "mandatory", {{"max_lessons_per_day", 5}}, {.classes = classes});
  add("c-avoid", "consecutive_lessons_avoid", "recommended", {{"block_size", 2}}, {.classes = classes.mid(0, 6)});
  add("t-away", "teacher_unavailable_time", "mandatory",
      {{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "10:30"}},
      {.teachers = teachers.mid(3, 8), .schedule_profiles = {profile}});
  add("s-window", "subject_time_window", "recommended", {{"earliest_time", "08:00"}, {"latest_time", "11:00"}},
      {.classes = classes, .subjects = {subject}});
  add("c-balance", "daily_load_balance", "recommended",
      {{"max_difference", 1}, {"include_empty_days", false}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
       {"week_mode", "every"}},
      {.classes = classes.mid(0, 8)});
  return project;
}

// Counts the active days of one profile. The result is the exclusive upper bound for the target
// column, so with 5 active days the columns drawn are 0 to 4.
int active_day_count(const ProjectAggregate& project, const QString& profile_id) {
  int count = 0;
  for (const auto& [id, day] : project.teaching_days) count += day.schedule_profile_id == profile_id && day.active ? 1 : 0;
  return count;
}

TEST(PlacementPreviewDemoTest, TheIndexChangesNoAnswerOfTheSinglePlacementPreview) {
  // The fixed seed repeats the same draws in each run. One generator serves all four rounds, so a
  // change in how many numbers one round draws also shifts the targets of the rounds after it.
  DeterministicRandom random(20260511);
  for (const auto& [descriptor, tight] : {std::pair{DEMO_CATALOG.front(), false}, std::pair{DEMO_CATALOG.back(), false},
                                          std::pair{DEMO_CATALOG.front(), true}, std::pair{DEMO_CATALOG.back(), true}}) {
    SCOPED_TRACE(qPrintable(descriptor.key + (tight ? QStringLiteral(" with tight rules") : QString())));
    ProjectAggregate school = demo::build_catalogue_demo(descriptor.key);
    // The school is moved into the owner in either case, so from here on the project is read
    // through the owner. Facts and index are built from that instance because a fact points at its
    // card.
    const DetachedProjectOwner owner(tight ? with_tight_rules(std::move(school)) : std::move(school), 4);
    const ProjectAggregate& project = owner.project();
    CheckService checks(owner);
    const TimetableReadService timetable(owner);
    const std::vector<PlacementFact> facts = placement_facts(project);
    // The index carries the owner's own revision. With another revision its neighbours would not
    // be consulted, and the comparison below would no longer try the index.
    PlacementFeasibilityIndex index(owner.domain_revision(), facts, &project);
    const std::vector<QString> card_ids = project.lesson_cards.keys();
    int compared = 0;
    int with_findings = 0;
    // Skipped draws use up attempts too: the loop ends after 40 comparisons or 400 draws,
    // whichever comes first.
    for (int attempt = 0; attempt < 400 && compared < 40; ++attempt) {
      const QString& card_id = card_ids[static_cast<std::size_t>(random.below(static_cast<int>(card_ids.size())))];
      const LessonCard& card = project.lesson_cards.at(card_id);
      // The previews below pass no chosen week, so cards whose week is still pending are left out.
      if (card.week_mode == u"pending") continue;
      const QString profile = profile_of(project, card);
      const int rows = static_cast<int>(profile_timetable_rows(project, profile).value_or(std::vector<TimetableRow>{}).size());
      const int days = active_day_count(project, profile);
      // Without rows or days there is no cell to draw, and the bound handed to the generator would
      // be 0.
      if (rows == 0 || days == 0) continue;
      const GridCell target{random.below(rows), random.below(days)};
      std::optional<QString> period;
      const QStringList periods = ordered_teaching_period_ids(project, profile);
      // A card that may stand in any period gets one of the profile's teaching periods at random.
      // For other cards the period stays unset.
      if (card.period_scope_kind == u"any_period" && !periods.isEmpty()) {
        period = periods[random.below(static_cast<int>(periods.size()))];
      }
      // Targets the timetable would refuse are skipped before a placement is built for them.
      if (!timetable.can_place_lesson(card_id, target, profile, period)) continue;
      const Placement placement = timetable.preview_placement(card_id, target, profile, period);
      SCOPED_TRACE(qPrintable(card_id + QStringLiteral(" @ %1,%2").arg(target.row).arg(target.column)));

      // The first call gets no context and serves as the reference. The second differs only in the
      // facts and the index it is handed, so a difference in the answers comes from those.
      const PlacementPreview plain = checks.preview_placement(card_id, placement);
      const PlacementPreview indexed =
          checks.preview_placement(card_id, placement, {.existing_facts = &facts, .index = &index});
      // Fingerprints are sorted first, so the two answers may list the same findings in a
      // different order.
      EXPECT_EQ(sorted_issue_fingerprints(indexed.errors), sorted_issue_fingerprints(plain.errors));
      EXPECT_EQ(sorted_issue_fingerprints(indexed.warnings), sorted_issue_fingerprints(plain.warnings));
      EXPECT_EQ(indexed.status(), plain.status());
      ++compared;
      with_findings += plain.errors.empty() && plain.warnings.empty() ? 0 : 1;
    }
    // These two checks keep the test from passing on nothing: equal answers mean little if hardly
    // a target was compared or if none of them raised a finding.
    EXPECT_GE(compared, 20) << "too few placeable targets were drawn";
    EXPECT_GT(with_findings, 0) << "the targets should include some that raise findings";
  }
}

// The worker's matrix over a clone of the live index colours every cell as the matrix that
// builds everything itself, and as the live index that has served other cards before.
TEST(PlacementPreviewDemoTest, AMatrixIsTheSameOverAFreshIndexACloneAndAWornOne) {
  // The same revision, 9, is handed to each snapshot below, so the supplied indexes count as
  // current.
  const DetachedProjectOwner owner(with_tight_rules(demo::build_catalogue_demo(DEMO_CATALOG.back().key)), 9);
  const ProjectAggregate& project = owner.project();
  const std::vector<PlacementFact> facts = placement_facts(project);
  PlacementFeasibilityIndex live(owner.domain_revision(), facts, &project);
  // The clone's facts point at cards in this copy, so the copy has to outlive the clone. The
  // cloned matrix is built over this copy for the same reason.
  const ProjectAggregate copy = project;
  PlacementFeasibilityIndex clone = live.clone_for_project(copy);
  std::vector<PlacementFact> clone_facts;
  for (const PlacementFact* fact : clone.facts()) clone_facts.push_back(*fact);
  int position = 0;
  for (const auto& [card_id, placement] : project.placements) {
    // Samples the cards at positions 7, 307, 607 and so on, since three matrices are built for
    // each one.
    if (position++ % 300 != 7) continue;
    SCOPED_TRACE(qPrintable(card_id));
    const QString profile = profile_of(project, project.lesson_cards.at(card_id));
    const PreviewMatrix fresh =
        build_preview_matrix_snapshot(project, 9, card_id, profile, std::nullopt, "week", "2026-09-07").matrix;
    const PreviewMatrix cloned = build_preview_matrix_snapshot(copy, 9, card_id, profile, std::nullopt, "week",
                                                               "2026-09-07", &clone_facts, &clone).matrix;
    // The live index is reused for each sampled card, so from the second card on it carries
    // whatever the earlier matrices left in it.
    const PreviewMatrix worn = build_preview_matrix_snapshot(project, 9, card_id, profile, std::nullopt, "week",
                                                             "2026-09-07", &facts, &live).matrix;
    // An empty reference matrix would let the loop below pass without comparing a single cell.
    ASSERT_FALSE(fresh.cells.empty());
    for (const auto& [cell, expected] : fresh.cells) {
      SCOPED_TRACE(QStringLiteral("%1,%2").arg(cell.row).arg(cell.column).toStdString());
      EXPECT_EQ(cloned.status_for(cell), fresh.status_for(cell));
      EXPECT_EQ(worn.status_for(cell), fresh.status_for(cell));
      // Two cells can share a status and still differ in how many findings lie behind it, so the
      // worn index is compared on that number too.
      EXPECT_EQ(worn.cells.at(cell).issue_fingerprints.size(), expected.issue_fingerprints.size());
    }
  }
}

}  // namespace
}  // namespace zorvek
