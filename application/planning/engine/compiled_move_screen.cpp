/*
 * Judges a move or trade of single cards by carrying it out on its own occupancy and quality
 * tally. A verdict looks up the units and starts, places the steps, then compares the costs of the
 * buckets they touch. A refusal puts back whatever was changed, while an admission leaves both
 * structures at the new starts. Occupancy and tally must therefore describe the same starts
 * between calls, and the order of calls affects later verdicts.
 */
#include "application/planning/engine/compiled_move_screen.h"

#include "application/planning/engine/incremental_planner.h"

#include <algorithm>

namespace zorvek {

std::unique_ptr<CompiledMoveScreen> CompiledMoveScreen::of(IncrementalPlacementPlanner& planner,
                                                           const QStringList& frontier_ids) {
  const CompiledPlanningProblem* problem = planner.compiled_problems().problem(planner, frontier_ids);
  if (problem == nullptr) return nullptr;
  return std::make_unique<CompiledMoveScreen>(*problem, planner.compiled_problems().model(planner));
}

CompiledMoveScreen::CompiledMoveScreen(const CompiledPlanningProblem& problem, const CompactnessModel& model)
    : problem_(problem), model_(model), occupancy_(problem), tally_(model), pinned_(problem.units.size(), 0) {
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    const int unit = static_cast<int>(u);
    const CompiledUnit& compiled = problem.units[u];
    // Members of a linked unit get no entry, so a question about one of them ends as Unknown.
    if (compiled.lesson_ids.size() == 1) single_units_.insert(compiled.lesson_ids.front(), unit);
    if (compiled.placed_start < 0) continue;
    // A unit that clashes where it stands stays there with what it clashes with: taking
    // either away would free what the other still holds.
    if (!occupancy_.free(unit, compiled.placed_start)) {
      pinned_[u] = 1;
      // Only units placed earlier in this loop can be found, so two that overlap in time are both
      // pinned when the later one is met. A clash with fixed lessons alone pins just this unit.
      for (const int other : occupancy_.clashes(unit, compiled.placed_start))
        pinned_[static_cast<std::size_t>(other)] = 1;
    }
    occupancy_.place(unit, compiled.placed_start);
  }
  for (const QualityContribution& contribution : model.fixed) tally_.add(contribution, +1);
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    if (problem.units[u].placed_start >= 0) contribute(static_cast<int>(u), problem.units[u].placed_start, +1);
  }
  // Measured once all contributions are in; improves() takes these costs as its state before a
  // step.
  for (std::size_t b = 0; b < tally_.size(); ++b) tally_.measure(static_cast<int>(b));
}

int CompiledMoveScreen::unit_of(const QString& card) const {
  const int unit = single_units_.value(card, -1);
  if (unit < 0 || pinned_[static_cast<std::size_t>(unit)] != 0 || occupancy_.start_of(unit) < 0) return -1;
  return unit;
}

int CompiledMoveScreen::start_at(int unit, const GridCell& cell) const {
  const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
  const auto found =
      std::find_if(starts.begin(), starts.end(), [&](const CompiledStart& start) { return start.cell == cell; });
  return found == starts.end() ? -1 : static_cast<int>(found - starts.begin());
}

CompiledMoveScreen::Verdict CompiledMoveScreen::trade(const QString& first, const QString& second) {
  const int one = unit_of(first);
  const int other = unit_of(second);
  if (one < 0 || other < 0) return Verdict::Unknown;
  const int one_from = occupancy_.start_of(one);
  const int other_from = occupancy_.start_of(other);
  // Each unit has its own list of starts, so the places are matched by cell and not by index: the
  // cell at index 3 for one card may be at index 7 for the other, or absent, which refuses the
  // trade.
  const int one_to = start_at(one, start_record(other, other_from).cell);
  const int other_to = start_at(other, start_record(one, one_from).cell);
  if (one_to < 0 || other_to < 0) return Verdict::Refused;
  const std::vector<Step> steps{{one, one_from, one_to}, {other, other_from, other_to}};
  if (!place_steps(steps)) return Verdict::Refused;
  return improves(steps) ? Verdict::Admitted : Verdict::Refused;
}

CompiledMoveScreen::Verdict CompiledMoveScreen::move(const QString& card, const GridCell& cell) {
  const int unit = unit_of(card);
  if (unit < 0) return Verdict::Unknown;
  const int to = start_at(unit, cell);
  if (to < 0) return Verdict::Refused;
  // A move to the cell the card already has changes no measure, so improves() refuses it.
  const std::vector<Step> steps{{unit, occupancy_.start_of(unit), to}};
  if (!place_steps(steps)) return Verdict::Refused;
  return improves(steps) ? Verdict::Admitted : Verdict::Refused;
}

bool CompiledMoveScreen::place_steps(const std::vector<Step>& steps) {
  // All units leave before any is placed, so that two trading cards can take each other's time and
  // no card is blocked by its own. Placing them one by one then tests each new start against the
  // steps before it as well.
  for (const Step& step : steps) occupancy_.remove(step.unit);
  std::size_t placed = 0;
  for (; placed < steps.size(); ++placed) {
    if (!occupancy_.free(steps[placed].unit, steps[placed].to)) break;
    occupancy_.place(steps[placed].unit, steps[placed].to);
  }
  if (placed == steps.size()) return true;
  // Only the first `placed` steps stand at new starts. If the second of two is blocked, placed is
  // 1: the first is removed again, then both return to their old starts.
  for (std::size_t k = 0; k < placed; ++k) occupancy_.remove(steps[k].unit);
  for (const Step& step : steps) occupancy_.place(step.unit, step.from);
  return false;
}

void CompiledMoveScreen::take_back_steps(const std::vector<Step>& steps) {
  // Two passes, because one unit's old start may overlap another's new one, and removing a unit
  // clears its bits whoever was written there last.
  for (const Step& step : steps) occupancy_.remove(step.unit);
  for (const Step& step : steps) occupancy_.place(step.unit, step.from);
}

void CompiledMoveScreen::contribute(int unit, int start, int sign) {
  for (const QualityContribution& contribution :
       model_.contributions[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)]) {
    tally_.add(contribution, sign);
  }
}

// Expects the steps already placed in the occupancy, with the tally still at the old starts. It
// moves the tally forward, compares the touched buckets, and on failure undoes both the tally and
// the placing.
bool CompiledMoveScreen::improves(const std::vector<Step>& steps) {
  std::vector<int> touched;
  for (const Step& step : steps) {
    for (const int start : {step.from, step.to}) {
      for (const QualityContribution& contribution :
           model_.contributions[static_cast<std::size_t>(step.unit)][static_cast<std::size_t>(start)]) {
        touched.push_back(contribution.bucket);
        // A bucket may name a second one in week, whose cost has to be compared too; a negative
        // value means there is none.
        const int week = model_.buckets[static_cast<std::size_t>(contribution.bucket)].week;
        if (week >= 0) touched.push_back(week);
      }
    }
  }
  std::sort(touched.begin(), touched.end());
  // Each bucket may appear only once, since its difference is added to the total: one listed twice
  // would count its gain twice. unique() drops only neighbours, hence the sort.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  std::vector<CompactnessMeasures> before;
  before.reserve(touched.size());
  for (const int bucket : touched) before.push_back(tally_.cost(bucket));
  const auto remeasure = [&](bool forward) {
    for (const Step& step : steps) {
      contribute(step.unit, forward ? step.from : step.to, -1);
      contribute(step.unit, forward ? step.to : step.from, +1);
    }
    for (const int bucket : touched) tally_.measure(bucket);
  };
  remeasure(true);
  CompactnessMeasures change{};
  bool mandatory_kept = true;
  for (std::size_t k = 0; k < touched.size(); ++k) {
    // For example, a bucket going from 1 to 2 in a mandatory tier refuses the step even if another
    // falls from 3 to 0.
    const CompactnessMeasures& after = tally_.cost(touched[k]);
    // The check counts a day's limit broken by more as a new finding, whatever another day gains.
    for (std::size_t tier = 0; tier < MANDATORY_TIER_COUNT; ++tier)
      mandatory_kept = mandatory_kept && after[tier] <= before[k][tier];
    change = added(change, subtracted(after, before[k]));
  }
  for (const Step& step : steps) {
    // The penalty belongs to the start and not to a bucket, so it is added here: going from 2 to 0
    // adds -2.
    change[DayPenaltyTier] +=
        start_record(step.unit, step.to).student_penalty - start_record(step.unit, step.from).student_penalty;
  }
  // Strictly less than zero change, so an equally good plan is refused.
  if (mandatory_kept && change < CompactnessMeasures{}) return true;
  remeasure(false);
  take_back_steps(steps);
  return false;
}

}  // namespace zorvek
