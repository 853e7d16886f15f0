/*
 * Improves a placed timetable by trial and undo, with the caller's test as the last judge. Each
 * trial copies the whole placement map, changes the workspace, gives the changed cards their old
 * records back, and then either stands as accepted or is replaced by the copy. Move stages and
 * swap rounds go from the quick preset to the deep one, each starting from what the one before
 * left accepted. All of them add to one outcome, whose count of explored targets is also the
 * shared budget.
 */
#include "application/planning/engine/move_optimizer.h"

#include "application/checks/check_service.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

IncrementalMoveOptimizer::IncrementalMoveOptimizer(PlanningWorkspace& session, PlannerStrategy strategy,
                                                   OptimiserOptions options)
    : session_(session), strategy_(std::move(strategy)), options_(std::move(options)) {}

// Cancelling sets no flag in the outcome, while a spent budget sets state_exhausted and
// should_stop sets timed_out. The budget is spent when the count reaches it: a limit of 500 lets
// the run go on at 499 and stops it at 500.
bool IncrementalMoveOptimizer::stop_requested() {
  if (options_.is_cancelled && options_.is_cancelled()) return true;
  if (options_.max_explored_targets && outcome_.explored_targets >= *options_.max_explored_targets) {
    outcome_.state_exhausted = true;
    return true;
  }
  if (options_.should_stop && options_.should_stop()) {
    outcome_.timed_out = true;
    return true;
  }
  return false;
}

IncrementalOptimisationOutcome IncrementalMoveOptimizer::run(const QStringList& movable_ids) {
  const QStringList ids = sorted_distinct(movable_ids);
  // Only move_stages is read from strategy_; the searches use the fixed presets. With 1 the run is
  // one quick pass, with 2 or 3 it is quick, normal and a round of normal swaps, and from 4 on two
  // deep passes and a round of deep swaps follow.
  const int stages = strategy_.move_stages;
  std::vector<PlannerStrategy> first_stages{PlannerStrategy::quick()};
  if (stages >= 2) first_stages.push_back(PlannerStrategy::normal());
  for (std::size_t index = 0; index < first_stages.size(); ++index) {
    if (stop_requested()) break;
    run_move_stage(ids, first_stages[index], static_cast<int>(index), stages);
  }
  if (stages >= 2 && !stop_requested()) run_swaps(ids, PlannerStrategy::normal());
  if (stages >= 4 && !stop_requested()) {
    for (int index = 2; index < 4; ++index) {
      if (stop_requested()) break;
      run_move_stage(ids, PlannerStrategy::deep(), index, stages);
    }
    if (!stop_requested()) run_swaps(ids, PlannerStrategy::deep());
  }
  return outcome_;
}

void IncrementalMoveOptimizer::activate_profile(const QString& profile_id) {
  PlanningView view = session_.view();
  view.profile_id = profile_id;
  view.teaching_period_id = default_teaching_period_id(session_.project(), profile_id);
  session_.set_view(view);
}

// The row is an index into all grid rows, not a position among the lesson rows: with lesson rows
// 1, 2 and 4, a card in the period of row 4 gives row 4, not 2. Where the card, its placement, its
// profile or a matching row or column is missing, no cell comes back and the callers pass the card
// over.
std::optional<GridCell> IncrementalMoveOptimizer::target_of(const QString& lesson_id) const {
  const ProjectAggregate& project = session_.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  const Placement* placement = project.placements.find(lesson_id);
  if (card == nullptr || placement == nullptr) return std::nullopt;
  const QString profile = card_profile_id(project, *card);
  if (!project.schedule_profiles.contains(profile)) return std::nullopt;
  const ProfileGrid& grid = session_.grid(profile);
  std::optional<int> row;
  for (int lesson_row : grid.lesson_rows()) {
    if (grid.rows()[static_cast<std::size_t>(lesson_row)].period_id == placement->bell_period_id) {
      row = lesson_row;
      break;
    }
  }
  const std::optional<int> column = grid.column_of_day(placement->teaching_day_id);
  if (!row || !column) return std::nullopt;
  return GridCell{.row = *row, .column = *column};
}

PlacementPreview IncrementalMoveOptimizer::authoritative_preview() {
  return session_.checks().evaluate_placement_snapshot(session_.ordered_placements());
}

void IncrementalMoveOptimizer::restore_exact(const std::vector<Placement>& placements) {
  OrderedMap<QString, Placement> map = session_.placements();
  for (const Placement& placement : placements) map.insert_or_assign(placement.lesson_card_id, placement);
  session_.restore_placements(map);
}

// The card must already be placed again, since its new day, periods and stack order are read from
// the workspace; everything else comes from the old record.
void IncrementalMoveOptimizer::keep_record(const Placement& before) {
  const Placement& now = session_.project().placements.at(before.lesson_card_id);
  Placement kept = before;
  kept.teaching_day_id = now.teaching_day_id;
  kept.bell_period_id = now.bell_period_id;
  kept.teaching_period_id = now.teaching_period_id;
  kept.stack_order = now.stack_order;
  if (kept == now) return;
  restore_exact({kept});
}

std::map<QString, QStringList> IncrementalMoveOptimizer::placed_by_profile(const QStringList& ids) const {
  const ProjectAggregate& project = session_.project();
  std::map<QString, QStringList> grouped;
  for (const QString& id : ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || !project.placements.contains(id)) continue;
    const QString profile = card_profile_id(project, *card);
    if (project.schedule_profiles.contains(profile)) grouped[profile].push_back(id);
  }
  return grouped;
}

void IncrementalMoveOptimizer::run_move_stage(const QStringList& ids, const PlannerStrategy& preset, int stage_index,
                                              int stage_count) {
  const QString stage_text = u"Mozgásos javítás %1/%2"_s.arg(QString::number(stage_index + 1),
                                                             QString::number(stage_count));
  // The total counts all ids given, while tried grows only with trials that were judged: with 10
  // ids, 3 of which have no other target, the last report is 7 of 10.
  const int total = std::max(1, static_cast<int>(ids.size()));
  int tried = 0;
  // Profiles come out of the map in ascending id order (the ids are plain text).
  for (const auto& [profile, cards] : placed_by_profile(ids)) {
    activate_profile(profile);
    std::optional<std::vector<GridCell>> cells;
    for (const QString& id : cards) {
      if (stop_requested()) return;
      const std::optional<GridCell> target = target_of(id);
      const Placement* current = session_.project().placements.find(id);
      if (!target || current == nullptr) continue;
      const Placement before = *current;
      // The whole map is kept, so that an undone trial leaves it as it was, order included.
      const OrderedMap<QString, Placement> entry = session_.placements();
      PlannerOptions searcher_options{.should_stop = options_.should_stop,
                                      .is_cancelled = options_.is_cancelled,
                                      .preferred_period_ids = {{id, before.teaching_period_id}}};
      if (options_.max_explored_targets) {
        searcher_options.max_explored_targets =
            std::max(0, *options_.max_explored_targets - outcome_.explored_targets);
      }
      IncrementalPlacementPlanner searcher(session_, preset, std::move(searcher_options));
      if (!cells) cells = searcher.profile_cells(profile);
      // Built anew for each card, since a move accepted just before shifts the loads.
      const ProfileLoadIndex loads = ProfileLoadIndex::build(session_.project(), profile, session_.all_grid_starts(),
                                                             searcher.principles().student_core_card_ids());
      // The present cell with the present teaching period is ruled out, otherwise the search could
      // answer with the place the card already has.
      const std::optional<PlannerCandidate> found = searcher.candidate(
          id, *cells, loads,
          {.excluded_assignments = {{target->row, target->column, before.teaching_period_id.value_or(QString())}},
           .prioritize_principles = true});
      outcome_.explored_targets += searcher.explored_targets;
      outcome_.timed_out = outcome_.timed_out || searcher.timed_out;
      outcome_.state_exhausted = outcome_.state_exhausted || searcher.state_exhausted;
      if (!found) continue;
      if (!session_.move_lesson(id, found->target, profile, found->teaching_period_id)) continue;
      // Has to come before the check, so that the caller's test sees the records the workspace
      // will keep.
      keep_record(before);
      const PlacementPreview preview = authoritative_preview();
      // Without a test from the caller nothing is accepted and the trial is undone.
      if (options_.accept_candidate && options_.accept_candidate(session_.project().placements, preview)) {
        ++outcome_.accepted_moves;
      } else {
        session_.restore_placements(entry);
      }
      ++tried;
      if (options_.progress) options_.progress(tried, total, stage_text);
    }
  }
}

// Pairs a card with at most the next three of its profile in id order, so twenty cards give 54
// pairs instead of 190. The limit on attempts runs across all profiles, and reaching it ends the
// whole round.
void IncrementalMoveOptimizer::run_swaps(const QStringList& ids, const PlannerStrategy& preset) {
  const int limit = preset.two_step_repair_limit;
  int attempts = 0;
  for (const auto& [profile, cards] : placed_by_profile(ids)) {
    activate_profile(profile);
    for (qsizetype first_index = 0; first_index < cards.size(); ++first_index) {
      for (qsizetype second_index = first_index + 1;
           second_index < cards.size() && second_index <= first_index + 3; ++second_index) {
        if (attempts >= limit || stop_requested()) return;
        const QString& first = cards[first_index];
        const QString& second = cards[second_index];
        // Read again for each pair, because an accepted swap has moved the first card, which goes
        // on to its next partner from the new cell.
        const std::optional<GridCell> first_target = target_of(first);
        const std::optional<GridCell> second_target = target_of(second);
        if (!first_target || !second_target) continue;
        const Placement first_before = session_.project().placements.at(first);
        const Placement second_before = session_.project().placements.at(second);
        const OrderedMap<QString, Placement> entry = session_.placements();
        ++attempts;
        ++outcome_.explored_targets;
        // Both cards are taken off before either is placed, so that neither is in the way of the
        // other.
        session_.move_lesson(first, std::nullopt, profile, std::nullopt);
        session_.move_lesson(second, std::nullopt, profile, std::nullopt);
        // Only errors turn a cell down here; warnings are left to the caller's test. A false
        // answer can leave cards off the timetable until entry is restored.
        const auto place = [&](const Placement& before, GridCell target) {
          const QString& id = before.lesson_card_id;
          if (!session_.timetable().can_place_lesson(id, target, profile, before.teaching_period_id)) return false;
          const Placement candidate =
              session_.timetable().preview_placement(id, target, profile, before.teaching_period_id);
          const PlacementPreview preview = session_.checks().preview_placement(
              id, candidate, {.existing_facts = &session_.placement_facts(), .index = &session_.feasibility_index()});
          if (!preview.errors.empty()) return false;
          if (!session_.move_lesson(id, target, profile, before.teaching_period_id)) return false;
          keep_record(before);
          return true;
        };
        // The cards trade cells but each keeps its own teaching period. The second card is checked
        // with the first already in its new cell, and is not tried at all when the first fails.
        const bool valid = place(first_before, *second_target) && place(second_before, *first_target);
        if (valid && options_.accept_candidate &&
            options_.accept_candidate(session_.project().placements, authoritative_preview())) {
          ++outcome_.accepted_swaps;
          continue;
        }
        session_.restore_placements(entry);
      }
    }
  }
}

}  // namespace zorvek
