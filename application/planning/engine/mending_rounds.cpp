#include "application/planning/engine/mending_rounds.h"

#include "application/planning/engine/class_gap_closing.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/ejection_repair.h"
#include "application/planning/engine/first_plan_check.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/left_card_ruin.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Rounds of placing what is left by ejection chains, mending the rules judged on the whole
// plan and the authoritative check.
constexpr int MENDING_ROUNDS = 8;
// Rounds that end with as many cards as they began with, and still another round follows: the
// walk after the chains starts from another timetable or seed each time, and a card placed is
// worth more than the quality phases would make of the time.
constexpr int STALLED_ROUNDS = 2;

// The plan a round began with, given back when the round ends with fewer cards.
struct KeptRound {
  OrderedMap<QString, Placement> placements;
  ConstructionState state;
  DeferredByProfile deferred_by_profile;
};

}  // namespace

// The few cards a checked plan still leaves out go to the exact repair of the neighbourhoods
// around them, which holds every mandatory rule: the walk places them on the grid at once
// but breaks a student's day or a teacher's minimum that the check then takes them back for.
// Many cards left make too many neighbourhoods; those the chains and the walk place faster.
// A short run has no time for the solves before its deadline. The cards a shallower run's
// plan left out go to the chains first, like any round's: the solves around them take
// seconds each, mostly in vain around a grade-wide block.
bool MendingRounds::cover_the_few(ConstructionRunContext& context) {
  ConstructionState& state = context.state;
  const int left = context.left_count();
  if (!settings_.exact_repair || left <= 0 || left > settings_.exact_repair_most_cards || planner_.stop_requested()) {
    return false;
  }
  const int before = context.placed_count();
  GlobalCoverage(planner_).improve_global_coverage(context.schedulable_ids, state.assignments, state.deferrals,
                                                   context.deferred_by_profile, state.completed, state.total,
                                                   settings_.exact_repair_time_share);
  return context.placed_count() > before;
}

void MendingRounds::close_whole_plan_rules(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                                           int total) {
  ClassGapClosing(planner_).close_whole_plan_rules(frontier_ids, assignments, total, settings_.closing);
}

void MendingRounds::check_first_plan(const QStringList& frontier_ids, ConstructionState& state,
                                     DeferredByProfile& deferred_by_profile) {
  FirstPlanCheck(planner_).check_first_plan(frontier_ids, state, deferred_by_profile);
}

bool MendingRounds::few_cards_left_to_ruin_around(const ConstructionRunContext& context) const {
  return LeftCardRuin(planner_, settings_.ruin_least_time_s).few_cards_left_to_ruin_around(context);
}

bool MendingRounds::ruin_around_left_cards(ConstructionRunContext& context, int attempt) {
  return LeftCardRuin(planner_, settings_.ruin_least_time_s).ruin_around_left_cards(context, attempt);
}

void MendingRounds::time_the_check(std::optional<double> began_with_s) {
  if (walk_clock_.ended_with_s) began_with_s = walk_clock_.ended_with_s;
  const std::optional<double> left = time_left_s(planner_);
  if (began_with_s && left) walk_clock_.longest_check_s = std::max(walk_clock_.longest_check_s, *began_with_s - *left);
}

// What the construction left is placed by ejection chains before the rules judged on the
// whole plan are mended, so that the mending works on the fuller timetable; then the check.
// The cards it takes back, and what the chains find from the new timetable, get the same
// again while a round ends with more cards placed.
// A round that ends with fewer cards than it began with (the mending ran out of time and the
// check took whole days back) gives way to the plan it began with, checked.
void MendingRounds::run_mending_rounds(ConstructionRunContext& context) {
  ConstructionState& state = context.state;
  const QStringList& frontier = context.schedulable_ids;
  const auto keep = [&] { return KeptRound{session_.placements(), state, context.deferred_by_profile}; };
  const auto restore = [&](const KeptRound& kept) {
    session_.restore_placements(kept.placements);
    state = kept.state;
    context.deferred_by_profile = kept.deferred_by_profile;
  };
  int stalled = 0;
  int ruins = 0;
  // A stage that a deeper one follows hands over at the first round that places no more.
  const int stalled_rounds = options_.deeper_stage_follows ? 0 : STALLED_ROUNDS;
  for (int round = 0; round < MENDING_ROUNDS; ++round) {
    // A later round has nothing to do once every card is placed; the first checks the plan.
    if (state.assignments.empty() || (round > 0 && context.left_count() == 0)) break;
    if (planner_.stop_requested()) {
      // A construction that used up the run's time still has its plan checked here, where a
      // students' day over its gap limit loses only the lessons beyond a lawful stretch: the
      // final check after the run would take such days apart lesson by lesson.
      if (round == 0) check_first_plan(frontier, state, context.deferred_by_profile);
      break;
    }
    const int before = context.placed_count();
    const KeptRound entry = keep();
    const bool ruined = round > 0 && ruin_around_left_cards(context, ruins++);
    EjectionRepair(planner_).repair_by_ejection(frontier, state.assignments, state.deferrals,
                                                context.deferred_by_profile, state.completed, state.total, ejection_,
                                                /*whole_plan_rules_follow=*/true);
    if (round > 0 && !ruined && context.placed_count() <= before) {
      if (cover_the_few(context) || ++stalled <= stalled_rounds) continue;
      break;
    }
    const std::optional<double> closing_began_with_s = time_left_s(planner_);
    if (!planner_.stop_requested()) close_whole_plan_rules(frontier, state.assignments, state.total);
    // The check runs at the deadline too: the mending may have left students' days over their
    // gap limit for it, and the final check would take those days back whole.
    check_first_plan(frontier, state, context.deferred_by_profile);
    time_the_check(closing_began_with_s);
    // What the check takes back for a day the walk could not mend, the next round's day taken
    // apart places in a few seconds; the exact repair's solves around such a day take seconds
    // each and mostly fail, so it comes in where no day is taken apart or that placed no more.
    if (round + 1 == MENDING_ROUNDS || !few_cards_left_to_ruin_around(context)) cover_the_few(context);
    if (context.placed_count() > before) continue;
    // A neighbourhood placed again stays only when it placed more.
    if (ruined) {
      restore(entry);
      cover_the_few(context);
      continue;
    }
    if (context.placed_count() == before && ++stalled <= stalled_rounds) continue;
    if (context.placed_count() < before) {
      const KeptRound mended = keep();
      restore(entry);
      // Only the first round began with a plan that no check has seen.
      if (round == 0) check_first_plan(frontier, state, context.deferred_by_profile);
      if (context.placed_count() < static_cast<int>(mended.state.assignments.size())) restore(mended);
      // The first round's count was no checked plan's: what the check took back of a plan the
      // construction placed whole goes to the next rounds' chains and days taken apart, as the
      // cards do that the construction leaves out.
      if (round == 0) continue;
    }
    if (few_cards_left_to_ruin_around(context)) continue;
    break;
  }
}

}  // namespace zorvek
