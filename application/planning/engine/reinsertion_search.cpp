/*
 * Puts units that are off the grid back one at a time, trying each start a unit has and each
 * single trade that could free it, then applying only the best of them. Two views of the same
 * timetable run side by side: the occupancy, which answers where units clash, and the order counts
 * per bucket, from which limits and gaps are charged. Trials change these views and undo the
 * change before the next one. A real move has to change both together, because each later unit is
 * judged on the state the earlier ones left.
 */
#include "application/planning/engine/reinsertion_search.h"

#include "application/planning/engine/compactness_tally.h"
#include "application/planning/engine/compiled_occupancy.h"
#include "application/planning/engine/order_counts.h"
#include "application/planning/engine/stamped_set.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <tuple>

namespace zorvek {
namespace {

// A broken limit that the construction keeps outweighs any number of the teachers' minimums
// and students' gap limits that a single lesson can mend.
constexpr int HARD_LIMIT_WEIGHT = 1000;
// Passes over the units still off the grid.
constexpr int SWEEPS = 3;

// What a set of buckets charges: the weighted mandatory measures, then the class and teacher
// gaps.
struct Charge {
  // Compared before the gaps, so no saving in gaps makes up for a worse sum here.
  int mandatory = 0;
  int gaps = 0;
};

using ReinsertionBucketState = OrderCounts;

// A unit's way back: its start, and the one unit in the way with where that one goes.
struct Return {
  int start = -1;
  // Stays -1, like the target below, when the start is free and nobody has to move.
  int other = -1;
  int other_to = -1;
};

class Reinsertion {
 public:
  // `starts` needs an entry for each unit; `frozen` may be empty, which freezes none, and
  // otherwise needs an entry for each unit too.
  Reinsertion(const CompiledPlanningProblem& problem, const CompactnessModel& model, const std::vector<int>& starts,
              const std::vector<char>& frozen)
      : problem_(problem),
        model_(model),
        occupancy_(problem),
        buckets_(model.buckets.size()),
        touched_(model.buckets.size()),
        fixed_(problem.units.size(), 0) {
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      fixed_[u] = !frozen.empty() && frozen[u] != 0 ? 1 : 0;
      const int start = starts[u];
      if (start < 0) continue;
      const int unit = static_cast<int>(u);
      // A unit that clashes where it stands stays there with what it clashes with, as in the
      // compactness walk: the checks judge them.
      if (!occupancy_.free(unit, start)) {
        fixed_[u] = 1;
        // Reaches back to units placed earlier in this loop, which were still movable until now.
        for (const int other : occupancy_.clashes(unit, start)) fixed_[static_cast<std::size_t>(other)] = 1;
      }
      occupancy_.place(unit, start);
      contribute(unit, start, +1);
    }
    // These are added once and never taken out, so each charge of their buckets includes them
    // whatever the units do.
    for (const QualityContribution& contribution : model.fixed) add(contribution, +1);
  }

  const std::vector<int>& starts() const { return occupancy_.starts(); }

  // Leaves the unit off the grid when no way back qualifies. A fixed unit that is off the grid
  // stays off, and one that has a start already is left alone.
  void put_back(int unit) {
    if (fixed_[static_cast<std::size_t>(unit)] != 0 || occupancy_.start_of(unit) >= 0) return;
    const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
    // (mandatory change, gap change, trade, start, target of the unit in the way)
    std::optional<std::tuple<int, int, int, int, int>> best;
    Return chosen;
    const auto consider = [&](const Return& way, const Charge& change) {
      // Measured against the timetable without the unit. With a teacher's minimum of 3, a first
      // lesson on an empty day takes the charge from 0 to 2 and is refused, while a second lesson
      // on a day with one takes it from 2 to 1 and qualifies with -1.
      if (change.mandatory > 0) return;
      // Compared from left to right, smaller first: a trade with (-1, 4, 1, ...) beats a free
      // start with (0, -2, 0, ...). The start settles which unit is in the way, so start and
      // target together tell any two ways apart and the choice never depends on a tie.
      const std::tuple<int, int, int, int, int> key{change.mandatory, change.gaps, way.other >= 0 ? 1 : 0, way.start,
                                                    way.other_to};
      if (!best || key < *best) {
        best = key;
        chosen = way;
      }
    };
    for (std::size_t s = 0; s < starts.size(); ++s) {
      const int start = static_cast<int>(s);
      if (occupancy_.blocked(unit, start)) continue;
      if (occupancy_.free(unit, start)) {
        const Return way{.start = start};
        consider(way, change_of(unit, way));
        continue;
      }
      // Held as a separate vector, because the trials below take units out of the occupancy and
      // put them back.
      const std::vector<int> in_way = occupancy_.clashes(unit, start);
      // Only one movable unit may give way; a start held by two units is passed over, even if both
      // could move.
      if (in_way.size() != 1 || fixed_[static_cast<std::size_t>(in_way.front())] != 0) continue;
      const int other = in_way.front();
      const int other_from = occupancy_.start_of(other);
      const std::vector<CompiledStart>& other_starts = problem_.units[static_cast<std::size_t>(other)].starts;
      for (std::size_t t = 0; t < other_starts.size(); ++t) {
        const int other_to = static_cast<int>(t);
        // Staying where it is would not clear the way, so the other unit's present start is no
        // target.
        if (other_to == other_from || occupancy_.blocked(other, other_to)) continue;
        const Return way{.start = start, .other = other, .other_to = other_to};
        if (fits(unit, way)) consider(way, change_of(unit, way));
      }
    }
    if (best) take(unit, chosen);
  }

 private:
  // The trade is possible: with the other unit gone the unit's start is free, and with the
  // unit there the other's new start is free.
  bool fits(int unit, const Return& way) {
    // Read before the removal, as it is needed to put the other unit back. Only the occupancy
    // changes here; the buckets are not part of this question.
    const int other_from = occupancy_.start_of(way.other);
    occupancy_.remove(way.other);
    bool possible = occupancy_.free(unit, way.start);
    if (possible) {
      // The unit has to stand at its start while the target is checked, or a target that overlaps
      // the unit's new place would pass.
      occupancy_.place(unit, way.start);
      possible = occupancy_.free(way.other, way.other_to);
      occupancy_.remove(unit);
    }
    occupancy_.place(way.other, other_from);
    return possible;
  }

  // What taking the way back changes in the buckets it touches, the timetable left as it is.
  Charge change_of(int unit, const Return& way) {
    // The touched buckets are collected before anything changes, so that both charges sum over the
    // same set. Buckets outside it would add the same amount to both sums and cancel out.
    touched_.begin_round();
    touch(unit, way.start);
    int other_from = -1;
    if (way.other >= 0) {
      other_from = occupancy_.start_of(way.other);
      touch(way.other, other_from);
      touch(way.other, way.other_to);
    }
    const Charge before = charge();
    if (way.other >= 0) contribute(way.other, other_from, -1);
    contribute(unit, way.start, +1);
    if (way.other >= 0) contribute(way.other, way.other_to, +1);
    const Charge after = charge();
    // Takes back the three changes in reverse order, which returns the counts to what they were
    // before the trial.
    if (way.other >= 0) contribute(way.other, way.other_to, -1);
    contribute(unit, way.start, -1);
    if (way.other >= 0) contribute(way.other, other_from, +1);
    return {.mandatory = after.mandatory - before.mandatory, .gaps = after.gaps - before.gaps};
  }

  void take(int unit, const Return& way) {
    if (way.other >= 0) {
      // The counts are reduced while the occupancy still knows the old start; after the removal it
      // could no longer be asked for. The other unit leaves before the unit arrives and takes its
      // target last, the order in which the trade was checked.
      contribute(way.other, occupancy_.start_of(way.other), -1);
      occupancy_.remove(way.other);
    }
    occupancy_.place(unit, way.start);
    contribute(unit, way.start, +1);
    if (way.other >= 0) {
      occupancy_.place(way.other, way.other_to);
      contribute(way.other, way.other_to, +1);
    }
  }

  const std::vector<QualityContribution>& contributions(int unit, int start) const {
    return model_.contributions[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)];
  }

  void touch(int unit, int start) {
    for (const QualityContribution& contribution : contributions(unit, start)) {
      touched_.add(contribution.bucket);
      // A teacher's week under a gap limit is charged from its days.
      const int week = model_.buckets[static_cast<std::size_t>(contribution.bucket)].week;
      // A day whose week is of another kind adds only itself.
      if (week >= 0 && model_.buckets[static_cast<std::size_t>(week)].kind == QualityBucket::Kind::TeacherGapWeek) {
        touched_.add(week);
      }
    }
  }

  // Each +1 needs a matching -1 with the same start when the unit leaves, or the counts drift away
  // from the occupancy.
  void contribute(int unit, int start, int sign) {
    for (const QualityContribution& contribution : contributions(unit, start)) add(contribution, sign);
  }

  void add(const QualityContribution& contribution, int sign) {
    buckets_[static_cast<std::size_t>(contribution.bucket)].add(contribution.orders, sign);
  }

  Charge charge() const {
    Charge sum;
    // A sum over the touched buckets only, so it means something just as a difference between two
    // calls with the same touched set.
    for (const int bucket : touched_.members()) {
      const QualityBucket& model = model_.buckets[static_cast<std::size_t>(bucket)];
      const ReinsertionBucketState& state = buckets_[static_cast<std::size_t>(bucket)];
      switch (model.kind) {
        case QualityBucket::Kind::ClassDay:
        case QualityBucket::Kind::TeacherDay:
          sum.gaps += gaps_of(state.orders);
          break;
        case QualityBucket::Kind::TeacherMinimumDay:
          // A day without lessons costs nothing. With a limit of 3, one lesson costs 2, two cost 1
          // and three or more cost 0.
          sum.mandatory += state.lessons == 0 ? 0 : std::max(0, model.limit - state.lessons);
          break;
        case QualityBucket::Kind::ClassGapLimitDay:
          sum.mandatory += std::max(0, gaps_of(state.orders) - model.limit);
          break;
        case QualityBucket::Kind::TeacherDailyMaxDay:
          // Counts lessons, and each one over the limit costs a full weight: 7 lessons under a
          // limit of 5 charge 2000. Mending two missing minimum lessons (-2) therefore cannot pay
          // for one new excess (+1000).
          sum.mandatory += HARD_LIMIT_WEIGHT * std::max(0, state.lessons - model.limit);
          break;
        case QualityBucket::Kind::TeacherWeekDays:
        case QualityBucket::Kind::ClassDailyMaxDay:
          // Counts the set bits of the orders rather than lessons, so several lessons on the same
          // bit count once.
          sum.mandatory += HARD_LIMIT_WEIGHT * std::max(0, bit_count(state.orders) - model.limit);
          break;
        case QualityBucket::Kind::TeacherConsecutiveDay:
          sum.mandatory += HARD_LIMIT_WEIGHT * std::max(0, longest_run_of(state.orders) - model.limit);
          break;
        case QualityBucket::Kind::TeacherGapLimitDay:
          sum.mandatory += HARD_LIMIT_WEIGHT * std::max(0, gaps_of(state.orders) - model.limit);
          break;
        case QualityBucket::Kind::DistributionWeek:
          sum.mandatory += HARD_LIMIT_WEIGHT * distribution_cost(model, state);
          break;
        // These kinds charge nothing, so a change in them does not influence where a unit goes.
        case QualityBucket::Kind::SubjectDay:
        case QualityBucket::Kind::ClassWeek:
        case QualityBucket::Kind::LateStartDay:
        case QualityBucket::Kind::LateStartWeek:
          break;
        // Worked out from the order counts of the week's days instead of the week's own state,
        // which is why touching a day has to bring its week along.
        case QualityBucket::Kind::TeacherGapWeek: {
          const int gaps =
              gap_week_gaps(model, [this](int day) { return buckets_[static_cast<std::size_t>(day)].orders; });
          sum.mandatory += HARD_LIMIT_WEIGHT * std::max(0, gaps - model.limit);
          break;
        }
      }
    }
    return sum;
  }

  const CompiledPlanningProblem& problem_;
  const CompactnessModel& model_;
  CompiledOccupancy occupancy_;
  std::vector<ReinsertionBucketState> buckets_;
  StampedSet touched_;
  std::vector<char> fixed_;  // per unit: never moves
};

}  // namespace

std::vector<int> reinsert_units(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                                const std::vector<int>& starts, const std::vector<int>& units,
                                const std::vector<char>& frozen) {
  Reinsertion reinsertion(problem, model, starts, frozen);
  // A unit that found no place may find one that a later unit's trade opened.
  for (int sweep = 0; sweep < SWEEPS; ++sweep) {
    bool placed_any = false;
    for (const int unit : units) {
      // Also skips a unit listed twice once it has a place.
      if (reinsertion.starts()[static_cast<std::size_t>(unit)] >= 0) continue;
      reinsertion.put_back(unit);
      placed_any = placed_any || reinsertion.starts()[static_cast<std::size_t>(unit)] >= 0;
    }
    // A sweep that places nothing leaves the timetable as it was, so another one would fail in the
    // same way.
    if (!placed_any) break;
  }
  return reinsertion.starts();
}

}  // namespace zorvek
