/*
 * Collects the cells where one unlinked card may go, over its candidate teaching periods, and
 * ranks them into one list. Both the listing and the bound walk the same periods: they switch the
 * workspace to the view of batch_period_view, ask for suggestions or a count there, and go on to
 * the next period. The workspace's view is thus shared state that changes during the walk, and a
 * restorer declared first puts it back.
 */
#include "application/planning/units/batch_single_options.h"

#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/units/placement_suggestions.h"
#include "application/planning/workspace/planning_view_restorer.h"
#include "application/timetable/timetable_view_state.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

PlanningView batch_period_view(const ProjectAggregate& project, const LessonCard& card, const QString& profile_id,
                               const std::optional<QString>& teaching_period_id, QDate remembered_week_start) {
  PlanningView view{.profile_id = profile_id,
                    .teaching_period_id = teaching_period_id ? *teaching_period_id
                                                             : default_teaching_period_id(project, profile_id),
                    .week_start = remembered_week_start};
  const TeachingPeriod* period = project.teaching_periods.find(view.teaching_period_id);
  // A period that is unknown or has no readable start date keeps the remembered week.
  if (period == nullptr || !period->start_date || period->start_date->isEmpty()) return view;
  const QDate first_day = QDate::fromString(*period->start_date, Qt::ISODate);
  if (!first_day.isValid()) return view;
  QDate monday = monday_of_date(first_day);
  if (card.week_mode == u"A" || card.week_mode == u"B") {
    const QString week = week_type_for_date(project.schedule_profiles.find(profile_id), monday,
                                            project.metadata.school_year);
    // If the first day is a Wednesday in an A week, an A card gets that week's Monday and a B card
    // the Monday seven days later. Cards of another week mode skip this step.
    if (week != card.week_mode) monday = monday.addDays(7);
  }
  view.week_start = monday;
  return view;
}

std::vector<BatchSingleOption> batch_single_options(PlanningWorkspace& detached, const QString& lesson_id,
                                                    const QString& profile_id,
                                                    const TimetablePrinciplesEvaluator& principles,
                                                    const QSet<QString>* tolerated_error_types) {
  const PlanningViewRestorer guard(detached);
  const LessonCard& card = detached.project().lesson_cards.at(lesson_id);
  std::vector<BatchSingleOption> options;
  const std::vector<std::optional<QString>> periods = batch_member_period_ids(detached.project(), lesson_id);
  for (std::size_t period_rank = 0; period_rank < periods.size(); ++period_rank) {
    const std::optional<QString>& period = periods[period_rank];
    // The fallback week is read from the guard, because the workspace's own view was already
    // changed by the previous turn of the loop.
    detached.set_view(batch_period_view(detached.project(), card, profile_id, period, guard.remembered().week_start));
    const std::vector<PlacementSuggestion> suggestions =
        placement_suggestions(detached, lesson_id, principles, tolerated_error_types);
    for (std::size_t rank = 0; rank < suggestions.size(); ++rank) {
      const PlacementSuggestion& suggestion = suggestions[rank];
      if (detached.assign_rooms) {
        // The trial placement goes into a copy, so the room check sees the card placed while the
        // workspace stays as it was.
        ProjectAggregate candidate = detached.project();
        candidate.placements.insert_or_assign(
            lesson_id, detached.timetable().preview_placement(lesson_id, suggestion.target, profile_id, period));
        if (!batch_candidate_rooms_feasible(detached, candidate, {lesson_id})) continue;
      }
      options.push_back({.suggestion = suggestion,
                         .teaching_period_id = period,
                         .period_rank = static_cast<int>(period_rank),
                         .suggestion_rank = static_cast<int>(rank)});
    }
  }
  // The tuple compares term by term: an option without a warning and with penalty 5 precedes a
  // warning with penalty 0. No two options share both ranks, so the order is definite although the
  // sort is not stable. Ranks dropped by the room check leave gaps: 0 and 2 may remain.
  std::sort(options.begin(), options.end(), [](const BatchSingleOption& a, const BatchSingleOption& b) {
    const auto key = [](const BatchSingleOption& option) {
      return std::make_tuple(option.suggestion.status == u"warning" ? 1 : 0, option.suggestion.quality_penalty,
                             option.suggestion.warning_count, option.suggestion_rank, option.period_rank,
                             option.suggestion.target.row, option.suggestion.target.column);
    };
    return key(a) < key(b);
  });
  return options;
}

int batch_single_option_bound(PlanningWorkspace& detached, const QString& lesson_id, const QString& profile_id,
                              const TimetablePrinciplesEvaluator& principles) {
  const PlanningViewRestorer guard(detached);
  const LessonCard& card = detached.project().lesson_cards.at(lesson_id);
  int bound = 0;
  for (const std::optional<QString>& period : batch_member_period_ids(detached.project(), lesson_id)) {
    detached.set_view(batch_period_view(detached.project(), card, profile_id, period, guard.remembered().week_start));
    // The periods add up because the same cell in two periods is two options: counts of 8 and 5
    // give 13.
    bound += placement_suggestion_bound(detached, lesson_id, principles);
  }
  return bound;
}

}  // namespace zorvek
