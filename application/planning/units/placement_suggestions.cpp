/*
 * Ranks the start cells of a grid for one card and, more cheaply, counts an upper bound on how
 * many there can be. Both walk the same cells through the same gates: the principles, the
 * timetable's own placement test and, with a current index, a quick overlap test. Only the ranking
 * then runs the full preview on each remaining cell and builds a sort key from it and from day
 * loads gathered once up front. A gate added to the bound alone could push it below the real
 * count. The workspace overloads fill the inputs from a PlanningWorkspace and delegate.
 */
#include "application/planning/units/placement_suggestions.h"

#include "application/planning/workspace/id_overlap.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <set>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// What already starts in one grid column, as seen by the card to be placed. Loads add up duration
// units, while the row lists hold one start row per lesson. "Class" means the card's group when it
// has one, else its class.
struct DayLoads {
  int class_load = 0;
  int teacher_load = 0;
  int subject_load = 0;
  std::vector<int> class_rows;
  std::vector<int> teacher_rows;
};

int gap_count(const ProfileGrid& grid, const std::vector<int>& rows) {
  // The set merges lessons that start in the same row, and rows without a lesson position drop
  // out. Positions 1, 2 and 5 give 5 - 1 + 1 - 3 = 2 gaps.
  std::set<int> positions;
  for (int row : rows) {
    if (const std::optional<int> position = grid.position_of_row(row)) positions.insert(*position);
  }
  if (positions.size() < 2) return 0;
  return *positions.rbegin() - *positions.begin() + 1 - static_cast<int>(positions.size());
}

std::vector<int> with_row(std::vector<int> rows, int row) {
  rows.push_back(row);
  return rows;
}

// Whether a placed lesson already collides with the candidate over a teacher, a room, a class
// or a group: the preview would report that overlap as an error, so the cell can be passed
// over without one. Cards of one declared parallel unit may meet.
bool certainly_overlaps(const ProjectAggregate& project, PlacementFeasibilityIndex& index, const CardPairSet& parallel,
                        const QString& card_id, const Placement& candidate) {
  const PlacementFact fact = placement_fact(project, card_id, candidate);
  // A candidate that does not resolve to a day and slots cannot be judged here. False means "not
  // proven", so the cell goes on to the next step instead of being rejected.
  if (!fact.has_card_day_and_slot() || fact.occupied_slots.empty()) return false;
  for (const PlacementFact* other : index.overlap_candidates(fact)) {
    const QString& other_id = other->placement.lesson_card_id;
    // The index only narrows the search; facts_collide decides whether the two lessons really
    // meet.
    if (other_id == card_id || !facts_collide(fact, *other)) continue;
    // The lookup needs the two ids in a fixed order, smaller code points first. Built the other
    // way round, the pair would not be found and a permitted parallel partner would count as a
    // collision.
    const auto pair = code_point_less(card_id, other_id) ? std::make_pair(card_id, other_id)
                                                         : std::make_pair(other_id, card_id);
    if (!parallel.contains(pair)) return true;
  }
  return false;
}

struct Ranked {
  // Arrays compare entry by entry from the left, so the position of an entry in the key is its
  // priority.
  std::array<int, 17> key{};
  PlacementSuggestion suggestion;
};

}  // namespace

std::vector<CheckIssue> generator_travel_blockers(const PlacementPreview& preview) {
  std::vector<CheckIssue> blockers;
  // Warnings are searched as well as errors, because a travel problem that the checks report as a
  // mere warning must still stop a generated placement.
  for (const std::vector<CheckIssue>* list : {&preview.errors, &preview.warnings}) {
    for (const CheckIssue& issue : *list) {
      if (is_generator_blocking_travel_check(issue.check_type) ||
          issue.check_type == u"teacher_site_travel_time_insufficient") {
        blockers.push_back(issue);
      }
    }
  }
  return blockers;
}

namespace {

// Whether the preview holds an error that its caller does not judge itself.
bool blocking_errors(const PlacementPreview& preview, const QSet<QString>* tolerated) {
  // Without a set, any error blocks. Travel issues are tested separately by the callers, so
  // tolerating an error type here does not let a travel blocker through.
  if (tolerated == nullptr) return !preview.errors.empty();
  return std::any_of(preview.errors.begin(), preview.errors.end(),
                     [&](const CheckIssue& error) { return !tolerated->contains(error.check_type); });
}

}  // namespace

std::vector<PlacementSuggestion> placement_suggestions(const SuggestionInputs& inputs, const QString& lesson_id,
                                                       const TimetablePrinciplesEvaluator& principles) {
  const ProjectAggregate& project = inputs.project;
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) return {};
  const ProfileGrid& grid = inputs.grid;
  const QString& profile = grid.profile_id();
  const QStringList teachers = card->all_teacher_ids();

  std::vector<DayLoads> days(static_cast<std::size_t>(grid.column_count()));
  for (const auto& [cell, ids] : inputs.starts) {
    // The column indexes the days vector directly, so a start outside the grid's columns has to be
    // skipped.
    if (cell.column < 0 || cell.column >= grid.column_count()) continue;
    DayLoads& day = days[static_cast<std::size_t>(cell.column)];
    for (const QString& id : ids) {
      const LessonCard* other = project.lesson_cards.find(id);
      if (other == nullptr) continue;
      const bool same_audience = card->group_id ? other->group_id == card->group_id : other->class_id == card->class_id;
      if (same_audience) {
        day.class_load += other->duration_units;
        day.class_rows.push_back(cell.row);
        if (other->subject_id == card->subject_id) day.subject_load += other->duration_units;
      }
      // Counted independently of the audience test, so one lesson can load both sides. A two-unit
      // lesson of the same class and teacher adds 2 to each, and thus 4 to the suggestion's
      // related_day_load.
      if (shares_any(other->all_teacher_ids(), teachers)) {
        day.teacher_load += other->duration_units;
        day.teacher_rows.push_back(cell.row);
      }
    }
  }

  const bool regular = principles.is_regular_lesson(lesson_id);
  const bool pending = card->week_mode == u"pending";
  // The context depends on the card and the profile but not on the cell, so it is built once and
  // handed to every classification.
  const auto subject_run = principles.subject_run_context(lesson_id, profile);
  // The index is used for skipping cells only when it matches the current domain revision; a stale
  // one could reject a cell that has since become free. Without it the result rests on the
  // previews alone, at the cost of running more of them.
  const bool index_current = inputs.index != nullptr && inputs.index->revision() == inputs.timetable.projects().domain_revision();
  // The pairs matter only to the overlap test, so they stay empty when that test is off, and are
  // computed only when the caller brought none.
  const CardPairSet parallel = !index_current          ? CardPairSet{}
                               : inputs.parallel_pairs ? *inputs.parallel_pairs
                                                       : inputs.checks.parallel_card_pairs(project);
  std::vector<Ranked> normal;
  std::vector<Ranked> emergency;
  for (int row : grid.lesson_rows()) {
    for (int column = 0; column < grid.column_count(); ++column) {
      const GridCell target{.row = row, .column = column};
      const CandidatePrincipleEvaluation verdict =
          principles.classify_candidate(lesson_id, target, profile, subject_run.get());
      if (!verdict.allowed) continue;
      if (!inputs.timetable.can_place_lesson(lesson_id, target, profile, inputs.teaching_period_id)) continue;
      const Placement candidate = inputs.timetable.preview_placement(lesson_id, target, profile, inputs.teaching_period_id);
      // A pending card has no week yet, so an overlap found now might concern only one of the two
      // weeks. Such a card skips this shortcut and is previewed for each week below.
      if (!pending && index_current && certainly_overlaps(project, *inputs.index, parallel, lesson_id, candidate)) continue;
      const SinglePlacementContext context{.existing_facts = inputs.facts, .index = inputs.index};
      int warning_count = 0;
      int soft_penalty = 0;
      QString status;
      QString message;
      if (pending) {
        bool counted = false;
        // The cell stays if at least one week is free of blockers. The best figures are taken
        // separately: week A with 3 warnings and penalty 1 and week B with 1 warning and penalty 4
        // give 1 warning and penalty 1.
        for (const QString& week : {u"A"_s, u"B"_s}) {
          SinglePlacementContext weekly = context;
          weekly.week_mode = week;
          const PlacementPreview preview = inputs.checks.preview_placement(lesson_id, candidate, weekly);
          if (blocking_errors(preview, inputs.tolerated_error_types) || !generator_travel_blockers(preview).empty()) continue;
          const int warnings = static_cast<int>(preview.warnings.size());
          warning_count = counted ? std::min(warning_count, warnings) : warnings;
          soft_penalty = counted ? std::min(soft_penalty, preview.soft_quality_penalty()) : preview.soft_quality_penalty();
          counted = true;
        }
        if (!counted) continue;
        status = u"neutral"_s;
        message = u"Elhelyezéskor válaszd ki az A vagy B hetet."_s;
      } else {
        const PlacementPreview preview = inputs.checks.preview_placement(lesson_id, candidate, context);
        if (blocking_errors(preview, inputs.tolerated_error_types) || !generator_travel_blockers(preview).empty()) continue;
        warning_count = static_cast<int>(preview.warnings.size());
        soft_penalty = preview.soft_quality_penalty();
        status = preview.status();
        message = preview.message();
      }
      const QString principle_message = verdict.message_hu();
      // An emergency verdict replaces the status and message of the preview, so the cell shows as
      // a warning even when the checks found nothing. For other verdicts the principle's text is
      // only appended.
      if (verdict.kind == u"emergency") {
        status = u"warning"_s;
        message = principle_message;
      } else if (!principle_message.isEmpty()) {
        message = message.isEmpty() ? principle_message : message + u' ' + principle_message;
      }
      const DayLoads& day = days[static_cast<std::size_t>(column)];
      const auto starting = inputs.starts.find(target);
      // Counts the lessons that start in exactly this cell; a longer lesson reaching into it from
      // an earlier row is not included.
      const int stacked = starting == inputs.starts.end() ? 0 : static_cast<int>(starting->second.size());
      const int position = grid.position_of_row(row).value_or(row);
      int early_class = 0;
      if (regular) {
        // The position at which the class's day would begin with the card in this cell. With
        // lessons at 2 and 4, a candidate at 1 gives 1 and a candidate at 5 gives 2. For a lesson
        // that is not regular it stays 0 in all cells and so has no effect on the order.
        early_class = position;
        for (int class_row : day.class_rows) {
          if (const std::optional<int> class_position = grid.position_of_row(class_row)) {
            early_class = std::min(early_class, *class_position);
          }
        }
      }
      // Starts above any distance between two rows of the grid, so a day without related lessons
      // ranks behind one that has a neighbour, when all earlier entries tie.
      int proximity = grid.row_count() + 1;
      for (const std::vector<int>* rows : {&day.class_rows, &day.teacher_rows}) {
        for (int other : *rows) proximity = std::min(proximity, std::abs(other - row));
      }
      // Lower is better throughout, and an entry counts only when all before it tie; a free cell
      // therefore beats a stacked one whatever their penalties. The gap entries hold the change
      // the card makes: with lessons at positions 1 and 3, a candidate at 2 closes a gap (0 - 1 =
      // -1), while one at 5 opens another (2 - 1 = 1). For teachers, days with a load of 4 or more
      // come last, then idle days, then heavier loads. Row and column make each key unique, so the
      // order is fully determined.
      Ranked ranked{.key = {stacked > 0 ? 1 : 0,
                            stacked,
                            verdict.student_penalty,
                            soft_penalty,
                            warning_count,
                            gap_count(grid, with_row(day.class_rows, row)) - gap_count(grid, day.class_rows),
                            day.class_load,
                            early_class,
                            day.subject_load,
                            regular ? position : 0,
                            gap_count(grid, with_row(day.teacher_rows, row)) - gap_count(grid, day.teacher_rows),
                            day.teacher_load >= 4 ? 1 : 0,
                            day.teacher_load == 0 ? 1 : 0,
                            day.teacher_load,
                            proximity,
                            row,
                            column},
                    .suggestion = {.target = target,
                                   .status = status,
                                   .message = message,
                                   .warning_count = warning_count,
                                   .related_day_load = day.class_load + day.teacher_load,
                                   .quality_penalty = soft_penalty}};
      (verdict.kind == u"emergency" ? emergency : normal).push_back(std::move(ranked));
    }
  }
  // A single normal cell is enough to withhold all emergency cells; the two kinds are never mixed
  // in one result.
  std::vector<Ranked>& chosen = normal.empty() ? emergency : normal;
  std::stable_sort(chosen.begin(), chosen.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
  std::vector<PlacementSuggestion> suggestions;
  suggestions.reserve(chosen.size());
  for (Ranked& ranked : chosen) suggestions.push_back(std::move(ranked.suggestion));
  return suggestions;
}

namespace {

SuggestionInputs workspace_inputs(PlanningWorkspace& workspace) {
  // The grid and period are those the workspace currently views, so the suggestions apply to that
  // view. The inputs hold pointers into the workspace and must not outlive it.
  return SuggestionInputs{.project = workspace.project(),
                                .timetable = workspace.timetable(),
                                .checks = workspace.checks(),
                                .facts = &workspace.placement_facts(),
                                .index = &workspace.feasibility_index(),
                                .grid = workspace.viewed_grid(),
                                .teaching_period_id = workspace.view().teaching_period_id,
                                .starts = workspace.all_grid_starts(),
                                .parallel_pairs = &workspace.parallel_card_pairs()};
}

}  // namespace

std::vector<PlacementSuggestion> placement_suggestions(PlanningWorkspace& workspace, const QString& lesson_id,
                                                       const TimetablePrinciplesEvaluator& principles,
                                                       const QSet<QString>* tolerated_error_types) {
  SuggestionInputs inputs = workspace_inputs(workspace);
  inputs.tolerated_error_types = tolerated_error_types;
  return placement_suggestions(inputs, lesson_id, principles);
}

int placement_suggestion_bound(const SuggestionInputs& inputs, const QString& lesson_id,
                               const TimetablePrinciplesEvaluator& principles) {
  const ProjectAggregate& project = inputs.project;
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) return 0;
  const ProfileGrid& grid = inputs.grid;
  const QString& profile = grid.profile_id();
  // Same freshness rule as in the ranking. Without a current index the overlap test is skipped and
  // the bound becomes looser, but it remains an upper bound.
  const bool index_current = inputs.index != nullptr && inputs.index->revision() == inputs.timetable.projects().domain_revision();
  const CardPairSet parallel = !index_current          ? CardPairSet{}
                               : inputs.parallel_pairs ? *inputs.parallel_pairs
                                                       : inputs.checks.parallel_card_pairs(project);
  const auto subject_run = principles.subject_run_context(lesson_id, profile);
  int count = 0;
  for (int row : grid.lesson_rows()) {
    for (int column = 0; column < grid.column_count(); ++column) {
      const GridCell target{.row = row, .column = column};
      if (!principles.classify_candidate(lesson_id, target, profile, subject_run.get()).allowed) continue;
      if (!inputs.timetable.can_place_lesson(lesson_id, target, profile, inputs.teaching_period_id)) continue;
      // A pending card is counted without the overlap test, just as the ranking does not apply it
      // to one.
      if (index_current && card->week_mode != u"pending") {
        const Placement candidate =
            inputs.timetable.preview_placement(lesson_id, target, profile, inputs.teaching_period_id);
        if (certainly_overlaps(project, *inputs.index, parallel, lesson_id, candidate)) continue;
      }
      // No preview has run for this cell, so it may still fail there. If 30 cells are counted and
      // the previews reject 12, at most 18 suggestions remain, and fewer if emergency cells are
      // withheld.
      ++count;
    }
  }
  return count;
}

int placement_suggestion_bound(PlanningWorkspace& workspace, const QString& lesson_id,
                               const TimetablePrinciplesEvaluator& principles) {
  // Takes no tolerated error types, since the count never looks at preview errors.
  return placement_suggestion_bound(workspace_inputs(workspace), lesson_id, principles);
}

}  // namespace zorvek
