#include "application/planning/engine/compactness_search.h"

#include "application/planning/engine/compiled_occupancy.h"
#include "application/planning/engine/compactness_tally.h"
#include "application/planning/engine/positioned_set.h"
#include "application/planning/engine/stamped_set.h"
#include "application/planning/engine/start_cell_index.h"
#include "domain/deterministic_random.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zorvek {
namespace {

// How much one unit of each mandatory measure weighs in the annealing of the walk that weighs
// them alone: the earlier measures dominate, so that a move rarely buys a later measure with
// an earlier one, and the best state is chosen measure by measure anyway.
// A limit broken that the construction keeps weighs so much that the search almost never breaks one: the other
// mandatory measures are what it trades.
// A unit off the grid weighs more than a mandatory limit it would break on its own, so that
// the walk places a unit into a day it then has to mend, and less than a limit that the
// construction keeps. A lesson that the late-start limit takes back weighs as a unit off the
// grid: the check leaves it off.
constexpr std::array<int, MANDATORY_TIER_COUNT> MANDATORY_TIER_WEIGHTS{1000, 20000, 400, 400};
constexpr int LATE_TAKE_BACK_WEIGHT = 1000;
// The walk that weighs the mandatory tiers also leans lightly towards compact class days: where the
// construction leaves much of a tight school to the walk that places units, that walk places up
// to half of the cards, and the state it stops at keeps every students' gap it opened on the
// way, since the quality walk after it finds no free start left to close them with. Half a
// mandatory finding, so that a move that mends one is still taken whatever gap it opens.
constexpr int MANDATORY_WALK_CLASS_GAP_WEIGHT = 200;
// The annealing's temperature falls from the first to the second over the iterations.
// Warm enough at the end to trade a crowded day or a teacher gap for another: the best state
// is kept, so a warm search loses nothing and leaves fewer local optima behind.
constexpr double FIRST_TEMPERATURE = 100.0;
constexpr double LAST_TEMPERATURE = 20.0;
// The quality walk holds every measure before the teachers' gaps and anneals those gaps alone,
// counted in gaps: warm enough at first to take one more gap now and then for a way to two
// fewer, and cooling by the same ratio as the weighted walk, to 0.3. Weighed against the
// classes' measures instead, the teachers' gaps (the lightest) drift at any temperature that
// trades the others, a class's gap and a late start of equal weight trade freely, and over a
// school of many classes the walk then stands in states that each rank after the one it
// started from: it ended with nothing better on a school of 760 cards.
constexpr double HELD_FIRST_TEMPERATURE = 1.5;
// A walk that places units trades whole mandatory findings, each a few hundred: at the
// quality walk's temperatures it could never step through a worse day to a better week.
constexpr double PLACING_TEMPERATURE_SCALE = 4.0;
// The most units a mending move of a lone lesson clears out of its way: each then takes its
// best free start.
constexpr std::size_t MOST_UNITS_CLEARED = 2;
// What a lone lesson ties up at most: its teacher, room, class and group. A unit that ties up
// more (a grade-wide block with a teacher per group) finds a lesson of each of its classes in
// the way on another day, and moves only when all of them make way: it may clear one unit per
// resource, as many as can be in its way.
constexpr std::size_t LONE_LESSON_RESOURCES = 4;
// A lesson that moves into a students' gap often clears its teacher's lesson out of another
// class's day and opens a gap there: no single move then closes the gap. When none does, the
// best few of those trades are each followed by the best move that closes the gap they
// opened; the few keep a closing call cheap.
constexpr std::size_t MOST_TRADES_FOLLOWED = 8;
// One move of a placed unit in this many exchanges two cells along a chain of units linked by
// their resources; the longest chain exchanged. In a school whose classes fill their weeks
// every lesson's cell is held by its class, so a move or a trade of two clashes with a third
// unit almost everywhere: a chain moves a teacher's lesson to another day with the classes
// and teachers around it, and places what no move could make room for.
constexpr int EXCHANGE_ONE_MOVE_IN = 5;
constexpr std::size_t MOST_UNITS_EXCHANGED = 16;
constexpr int STAGNATION_MINIMUM = 100'000;
constexpr int STAGNATION_PER_UNIT = 3'000;
// How many times within its patience a stuck walk tries the mending of the days it leaves.
constexpr int MENDINGS_PER_PATIENCE = 16;
// The mendings in a row, with no mandatory measure better in between, after which such a walk
// ends.
constexpr int FRUITLESS_MENDINGS = 3;
// A walk left with only such days, that has gone as many iterations without a mandatory
// measure better as it took to make its last gain (and at least this many), ends: on a large
// school the mendings' interval is long, and the walk would wander around the few days that no
// move mends for seconds that the check, which takes them back, and the next round's chains
// use better. The mending still runs once after the walk.
constexpr int LEAST_STALL_ITERATIONS = 50'000;

// The empty orders between a day's first and last taken order, as bits.
std::uint32_t empty_orders_within(std::uint32_t taken) {
  if (taken == 0) return 0;
  const std::uint32_t span =
      (~std::uint32_t{0} >> std::countl_zero(taken)) & (~std::uint32_t{0} << std::countr_zero(taken));
  return span & ~taken;
}

// No more units off the grid, limits that the construction keeps broken or lessons short of
// a teacher's minimum than in the base: the mandatory measures other than the students' gaps.
bool keeps_others(const CompactnessMeasures& measures, const CompactnessMeasures& base) {
  return measures[UnplacedTier] <= base[UnplacedTier] && measures[HardLimitTier] <= base[HardLimitTier] &&
         measures[TeacherMinimumTier] <= base[TeacherMinimumTier] &&
         measures[LateTakeBackTier] <= base[LateTakeBackTier];
}

// The units that stand on the grid.
std::vector<int> placed_units(const CompiledPlanningProblem& problem, const CompiledOccupancy& occupancy) {
  std::vector<int> placed;
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    if (occupancy.start_of(static_cast<int>(u)) >= 0) placed.push_back(static_cast<int>(u));
  }
  return placed;
}

// One unit's move from one start to another (-1: off the grid).
struct Step {
  int unit;
  int from;
  int to;
};

// What a walk weighs of the measures, as its limits say: which tiers count, whether the units
// off the grid and the late starts are its to mend, and when nothing is left for it to do.
class WalkedMeasures {
 public:
  explicit WalkedMeasures(const CompactnessSearchLimits& limits) : limits_(limits) {}

  // The mandatory measures left are teachers' days short of their minimum, students' days
  // over their gap limit or, where the walk weighs them, class days that begin late, and
  // nothing else: what the mending mends and the check takes back. A walk that may not place
  // units keeps those off the grid where they are: they are no part of what it has left to do.
  bool only_days_left(const CompactnessMeasures& measures) const {
    return limits_.mandatory_only && (measures[UnplacedTier] == 0 || !limits_.place_unplaced) &&
           measures[HardLimitTier] == 0 &&
           (measures[TeacherMinimumTier] > 0 || measures[ClassGapLimitTier] > 0 || late_starts_left(measures));
  }
  bool late_starts_left(const CompactnessMeasures& measures) const {
    return limits_.mandatory_only && limits_.weigh_late_starts && measures[LateStartTier] > 0;
  }
  // Nothing left to improve on the tiers the walk weighs: the units off the grid count only
  // for a walk that may place them, the late starts for one that weighs them.
  bool settled(const CompactnessMeasures& measures) const {
    const std::size_t tiers = limits_.mandatory_only ? MANDATORY_TIER_COUNT : measures.size();
    const std::size_t first = limits_.place_unplaced ? UnplacedTier : UnplacedTier + 1;
    return std::all_of(measures.begin() + static_cast<std::ptrdiff_t>(first),
                       measures.begin() + static_cast<std::ptrdiff_t>(tiers), [](int value) { return value == 0; }) &&
           !late_starts_left(measures) && measures[LateTakeBackTier] == 0;
  }
  // What a walk that weighs the mandatory tiers alone makes of the measures.
  long long weigh(const CompactnessMeasures& measures) const {
    long long weighted = 0;
    for (std::size_t tier = 0; tier < MANDATORY_TIER_COUNT; ++tier) {
      weighted += static_cast<long long>(measures[tier]) * MANDATORY_TIER_WEIGHTS[tier];
    }
    if (limits_.weigh_late_starts) {
      weighted += static_cast<long long>(measures[LateStartTier]) * MANDATORY_TIER_WEIGHTS[ClassGapLimitTier];
    }
    // What the check takes back is as mandatory as a unit off the grid.
    weighted += static_cast<long long>(measures[LateTakeBackTier]) * LATE_TAKE_BACK_WEIGHT;
    weighted += static_cast<long long>(measures[ClassGapTier]) * MANDATORY_WALK_CLASS_GAP_WEIGHT;
    return weighted;
  }

 private:
  const CompactnessSearchLimits& limits_;
};

class CompactnessSearch {
 public:
  CompactnessSearch(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                    const CompactnessSearchLimits& limits)
      : problem_(problem),
        model_(model),
        limits_(limits),
        walked_(limits),
        random_(limits.seed),
        occupancy_(problem),
        tally_(model),
        members_(model.buckets.size()),
        keeps_members_(model.buckets.size()),
        flawed_(model.buckets.size()),
        touched_(model.buckets.size()) {
    for (std::size_t b = 0; b < model.buckets.size(); ++b) {
      keeps_members_[b] = limits.check_each_step || !limits.mandatory_only ||
                          measures_mandatory_tiers(model.buckets[b].kind);
    }
  }

  CompactnessSearchResult run() {
    CompactnessSearchResult result;
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      result.starts.push_back(limits_.starts.empty() ? problem_.units[u].placed_start : limits_.starts[u]);
    }
    pinned_.assign(problem_.units.size(), 0);
    off_grid_.resize(problem_.units.size());
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int start = result.starts[u];
      if (start < 0) continue;
      // A unit that clashes where it stands (linked cards that the compiled form keeps apart,
      // two lessons of a once-a-day subject) stays there with what it clashes with: the
      // checks judge them, and the rest of the week still moves.
      if (!occupancy_.free(static_cast<int>(u), start)) {
        pinned_[u] = 1;
        for (const int other : occupancy_.clashes(static_cast<int>(u), start)) pinned_[static_cast<std::size_t>(other)] = 1;
      }
      occupancy_.place(static_cast<int>(u), start);
    }
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int unit = static_cast<int>(u);
      follow_off_grid(unit);
      if (!may_move(unit)) continue;
      if (occupancy_.start_of(unit) >= 0 || limits_.place_unplaced) movable_.push_back(unit);
    }
    for (const QualityContribution& contribution : model_.fixed) tally_.add(contribution, +1);
    for (const int unit : placed_units(problem_, occupancy_)) contribute(unit, occupancy_.start_of(unit), +1);
    for (std::size_t b = 0; b < tally_.size(); ++b) refresh(static_cast<int>(b));
    current_ = total();
    result.before = current_;
    result.after = current_;
    check_bookkeeping();
    if (movable_.empty() || limits_.iteration_limit <= 0) return result;
    start_at_cell_.build(problem_);

    long long weighted = limits_.mandatory_only ? walked_.weigh(current_) : 0;
    const double ratio = LAST_TEMPERATURE / FIRST_TEMPERATURE;
    const auto began = std::chrono::steady_clock::now();
    double temperature = 0;
    // A search that has found nothing better for long enough has settled, but only once it is
    // cold: a long time limit stretches the cooling, and a search that stopped while still
    // warm would never reach the cold end that settles its best states (a thorough run ended
    // with a worse plan than a normal one that way). A warm search that stalls drops to the
    // last temperature instead and gets the same patience there.
    const int patience = std::max(STAGNATION_MINIMUM, STAGNATION_PER_UNIT * static_cast<int>(movable_.size()));
    int last_improvement = 0;
    const int mending_interval = patience / MENDINGS_PER_PATIENCE;
    int last_mending = 0;
    std::vector<int> mended_from;
    int fruitless_mendings = 0;
    int last_mandatory_gain = 0;
    bool quenched = false;
    int iteration = 0;
    for (; iteration < limits_.iteration_limit; ++iteration) {
      if (iteration % 512 == 0) {
        if (limits_.should_stop && limits_.should_stop()) break;
        if (walked_.settled(result.after)) break;
        if (walked_.only_days_left(result.after) &&
            iteration - last_mandatory_gain > std::max(LEAST_STALL_ITERATIONS, last_mandatory_gain)) {
          break;
        }
        // A walk stuck on a few days that need a move it seldom makes tries the mending from its
        // best state now and then, and walks on from where it was when that finds nothing. A
        // day that neither mends (a grade-wide block alone on its teachers' day) the check
        // takes back and the next round takes apart: the rest of the walk's time would go on
        // wandering around it.
        if (iteration - last_mending >= mending_interval && walked_.only_days_left(result.after)) {
          last_mending = iteration;
          bool mended = false;
          if (result.starts != mended_from) {
            mended_from = result.starts;
            const std::vector<int> walking = occupancy_.starts();
            mended = mend_days_of(result);
            if (!mended) return_to(walking);
            weighted = walked_.weigh(current_);
          }
          if (mended) {
            last_improvement = iteration;
            last_mandatory_gain = iteration;
            fruitless_mendings = 0;
            if (walked_.settled(result.after)) break;
          } else if (++fruitless_mendings >= FRUITLESS_MENDINGS) {
            break;
          }
        }
        double progress = static_cast<double>(iteration) / limits_.iteration_limit;
        if (limits_.time_limit_s > 0.0) {
          const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
          progress = std::max(progress, elapsed / limits_.time_limit_s);
        }
        if (iteration - last_improvement > patience) {
          if (quenched || progress >= 1.0) break;
          quenched = true;
          last_improvement = iteration;
        }
        temperature = FIRST_TEMPERATURE * std::pow(ratio, quenched ? 1.0 : std::min(1.0, progress)) *
                      (limits_.place_unplaced ? PLACING_TEMPERATURE_SCALE : 1.0);
      }
      if (!propose()) continue;
      const CompactnessMeasures proposed = added(current_, delta_);
      const long long change = limits_.mandatory_only ? walked_.weigh(proposed) - weighted : 0;
      const bool accept = limits_.mandatory_only
                              ? change <= 0 || chance_below(std::exp(-change / temperature))
                              : holds_earlier_tiers(proposed, temperature * (HELD_FIRST_TEMPERATURE / FIRST_TEMPERATURE));
      if (!accept) {
        undo();
        continue;
      }
      current_ = proposed;
      weighted += change;
      // A unit placed into a late day beyond the limit is no gain: the check takes the day back.
      if (ranks_before(current_, result.after)) {
        last_improvement = iteration;
        if (!std::equal(current_.begin(), current_.begin() + MANDATORY_TIER_COUNT, result.after.begin())) {
          fruitless_mendings = 0;
          last_mandatory_gain = iteration;
        }
        result.after = current_;
        result.starts = occupancy_.starts();
      }
    }
    result.iterations = iteration;
    // The mending runs past the walk's time: its moves are few, and each mends a mandatory
    // measure. From the state it last failed from it would fail again.
    if (limits_.mandatory_only && (result.after[TeacherMinimumTier] > 0 || result.after[ClassGapLimitTier] > 0) &&
        result.starts != mended_from) {
      mend_days_of(result);
    }
    return result;
  }

 private:

  bool chance_below(double probability) { return static_cast<double>(random_.next() >> 11) * 0x1.0p-53 < probability; }

  // Whether the quality walk takes the proposed state: compared measure by measure in their
  // rank order, a better one takes it, and a worse one refuses it unless it is the teachers'
  // gaps, which the annealing weighs at the temperature given (in gaps).
  bool holds_earlier_tiers(const CompactnessMeasures& proposed, double gap_temperature) {
    CompactnessMeasures next = proposed;
    CompactnessMeasures now = current_;
    next[UnplacedTier] += next[LateTakeBackTier];
    now[UnplacedTier] += now[LateTakeBackTier];
    for (std::size_t tier = 0; tier < next.size(); ++tier) {
      if (next[tier] == now[tier]) continue;
      if (next[tier] < now[tier]) return true;
      return tier == TeacherGapTier && chance_below(std::exp(-(next[tier] - now[tier]) / gap_temperature));
    }
    return true;
  }

  // The walk's random moves seldom clear the way for the few lessons that could fill or
  // empty a teacher's day short of its minimum, or fill a students' day's gap over its
  // limit; tried one by one, those moves mend many of the days it leaves, and every day the
  // check would otherwise take lessons back for. From the result's state; whether they made
  // it better, and then the result is the mended state and the walk stands in it.
  bool mend_days_of(CompactnessSearchResult& result) {
    return_to(result.starts);
    if (entering_.empty()) index_entering_starts();
    if (current_[TeacherMinimumTier] > 0) mend_teacher_minimums();
    if (current_[ClassGapLimitTier] > 0) close_students_days();
    if (!ranks_before(current_, result.after)) return false;
    result.after = current_;
    result.starts = occupancy_.starts();
    return true;
  }

  // The state of the starts given (a state the walk has been in, so without a clash).
  void return_to(const std::vector<int>& starts) {
    steps_.clear();
    for (std::size_t u = 0; u < starts.size(); ++u) {
      const int now = occupancy_.start_of(static_cast<int>(u));
      if (now != starts[u]) steps_.push_back({static_cast<int>(u), now, starts[u]});
    }
    if (steps_.empty()) return;
    for (const Step& step : steps_) {
      if (step.from >= 0) occupancy_.remove(step.unit);
    }
    for (const Step& step : steps_) {
      if (step.to >= 0) occupancy_.place(step.unit, step.to);
    }
    measure_steps(false);
    current_ = added(current_, delta_);
  }

  // Per teacher's day under a minimum and students' day under a gap limit: the starts of
  // other units that would add to it.
  void index_entering_starts() {
    entering_.assign(model_.buckets.size(), {});
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int unit = static_cast<int>(u);
      if (frozen(unit)) continue;
      for (std::size_t s = 0; s < problem_.units[u].starts.size(); ++s) {
        for (const QualityContribution& contribution : contributions(unit, static_cast<int>(s))) {
          const QualityBucket::Kind kind = model_.buckets[static_cast<std::size_t>(contribution.bucket)].kind;
          if (kind == QualityBucket::Kind::TeacherMinimumDay || kind == QualityBucket::Kind::ClassGapLimitDay) {
            entering_[static_cast<std::size_t>(contribution.bucket)].push_back({unit, static_cast<int>(s)});
          }
        }
      }
    }
  }

  // Each teacher's day short of its minimum in turn gets the best of the moves that fill or
  // empty it: one of its lessons to a start on another day, or one of the teacher's lessons
  // from another day to a start on it. A move that leaves a unit off the grid, a limit that
  // the construction keeps or a students' day worse is not taken.
  void mend_teacher_minimums() {
    mend_flawed_days(TeacherMinimumTier, [&](int bucket) { return mend_day(bucket); });
  }

  // Each students' day still over its gap limit in turn gets the best move into one of its
  // gaps that leaves the other mandatory measures as they are, or a trade of the gap for
  // another that the next move closes. On a loaded machine the walk can end with one such day
  // left, and the check would take the day's lessons back for it.
  void close_students_days() {
    mend_flawed_days(ClassGapLimitTier, [&](int bucket) {
      reached_ = current_;
      if (!close_gap_on(bucket)) return false;
      const std::vector<int> starts = occupancy_.starts();
      take_back_layers();
      return_to(starts);
      return true;
    });
  }

  // Rounds over the days flawed on the tier, each mended in turn, while a round mends one: a
  // move that mends a day can open the way for another's.
  template <typename Mend>
  void mend_flawed_days(CompactnessTier tier, const Mend& mend) {
    for (bool mended = true; mended;) {
      mended = false;
      const std::vector<int> flawed = flawed_.members();
      for (const int bucket : flawed) {
        if (tally_.cost(bucket)[tier] == 0) continue;
        mended = mend(bucket) || mended;
      }
    }
  }

  // What the unit at the start adds to the bucket, as orders; 0: nothing.
  std::uint32_t orders_in(int unit, int start, int bucket) const {
    std::uint32_t orders = 0;
    for (const QualityContribution& contribution : contributions(unit, start)) {
      if (contribution.bucket == bucket) orders |= contribution.orders;
    }
    return orders;
  }

  bool adds_to(int unit, int start, int bucket) const {
    if (start < 0) return false;
    const std::vector<QualityContribution>& added_to = contributions(unit, start);
    return std::any_of(added_to.begin(), added_to.end(),
                       [&](const QualityContribution& contribution) { return contribution.bucket == bucket; });
  }

  bool mend_day(int bucket) {
    std::vector<std::pair<int, int>> moves;
    for (const int unit : members_[static_cast<std::size_t>(bucket)]) {
      if (frozen(unit)) continue;
      for (std::size_t s = 0; s < problem_.units[static_cast<std::size_t>(unit)].starts.size(); ++s) {
        if (!adds_to(unit, static_cast<int>(s), bucket)) moves.push_back({unit, static_cast<int>(s)});
      }
    }
    for (const auto& [unit, start] : entering_[static_cast<std::size_t>(bucket)]) {
      if (!adds_to(unit, occupancy_.start_of(unit), bucket)) moves.push_back({unit, start});
    }
    std::optional<std::vector<int>> chosen;
    CompactnessMeasures chosen_measures{};
    for (const auto& [unit, start] : moves) {
      if (!clear_way_to(unit, start, most_units_cleared(unit), current_)) continue;
      if (opens_gaps_only(reached_)) close_opened_gaps();
      if (mends_minimum(reached_) && (!chosen || reached_ < chosen_measures)) {
        chosen = occupancy_.starts();
        chosen_measures = reached_;
      }
      take_back_layers();
    }
    if (!chosen) return false;
    return_to(*chosen);
    return true;
  }


  // Fewer lessons short of a teacher's minimum, and nothing else the mandatory rules ask for
  // worse.
  bool mends_minimum(const CompactnessMeasures& measures) const {
    return keeps_others(measures, current_) && measures[TeacherMinimumTier] < current_[TeacherMinimumTier] &&
           measures[ClassGapLimitTier] <= current_[ClassGapLimitTier];
  }
  // A move that mends a teacher's minimum at the cost of students' days alone: a block that
  // leaves its day, or a lesson that joins one, opens a gap in each of its classes' days
  // that the lessons left there may close.
  bool opens_gaps_only(const CompactnessMeasures& measures) const {
    return keeps_others(measures, current_) && measures[TeacherMinimumTier] < current_[TeacherMinimumTier] &&
           measures[ClassGapLimitTier] > current_[ClassGapLimitTier];
  }

  // Each students' day over its gap limit that the mending move touched gets the best move
  // into one of its gaps that leaves the other mandatory measures as they are, until the days
  // are no worse than before the move or no move helps.
  void close_opened_gaps() {
    for (const int day : days_over_gap_limit(0)) {
      while (reached_[ClassGapLimitTier] > current_[ClassGapLimitTier] && tally_.cost(day)[ClassGapLimitTier] > 0) {
        if (!close_gap_on(day)) break;
      }
    }
  }

  // The students' days over their gap limit that the moves of the layers from the mark on
  // touched.
  std::vector<int> days_over_gap_limit(std::size_t mark) const {
    std::vector<int> days;
    for (std::size_t l = mark; l < layers_.size(); ++l) {
      for (const Step& step : layers_[l]) {
        for (const int start : {step.from, step.to}) {
          if (start < 0) continue;
          for (const QualityContribution& contribution : contributions(step.unit, start)) {
            const int day = contribution.bucket;
            if (model_.buckets[static_cast<std::size_t>(day)].kind == QualityBucket::Kind::ClassGapLimitDay &&
                tally_.cost(day)[ClassGapLimitTier] > 0 && std::find(days.begin(), days.end(), day) == days.end()) {
              days.push_back(day);
            }
          }
        }
      }
    }
    return days;
  }

  // The best move of a lesson into an empty order of the day (one of the day's own, or one
  // from another day) that closes a gap and keeps the other mandatory measures, made; when
  // none does and the trades may be followed, the best such move that trades the gap for
  // another followed by the move that closes that one. False when there is none.
  bool close_gap_on(int day, bool follow_trades = true) {
    const CompactnessMeasures base = reached_;
    const std::uint32_t holes = empty_orders_within(tally_.state(day).orders);
    std::vector<std::pair<int, int>> moves;
    for (const int unit : members_[static_cast<std::size_t>(day)]) {
      if (frozen(unit)) continue;
      for (std::size_t s = 0; s < problem_.units[static_cast<std::size_t>(unit)].starts.size(); ++s) {
        if ((orders_in(unit, static_cast<int>(s), day) & holes) != 0) moves.push_back({unit, static_cast<int>(s)});
      }
    }
    for (const auto& [unit, start] : entering_[static_cast<std::size_t>(day)]) {
      if (!adds_to(unit, occupancy_.start_of(unit), day) && (orders_in(unit, start, day) & holes) != 0) {
        moves.push_back({unit, start});
      }
    }
    const auto closes = [&] {
      return keeps_others(reached_, base) && reached_[ClassGapLimitTier] < base[ClassGapLimitTier];
    };
    std::optional<std::size_t> chosen;
    CompactnessMeasures chosen_measures{};
    std::vector<std::pair<CompactnessMeasures, std::size_t>> trades;
    for (std::size_t m = 0; m < moves.size(); ++m) {
      const auto& [unit, start] = moves[m];
      const std::size_t mark = layers_.size();
      if (start == occupancy_.start_of(unit) || !clear_way_to(unit, start, MOST_UNITS_CLEARED, base)) continue;
      if (closes() && (!chosen || reached_ < chosen_measures)) {
        chosen = m;
        chosen_measures = reached_;
      } else if (follow_trades && keeps_others(reached_, base) &&
                 reached_[ClassGapLimitTier] == base[ClassGapLimitTier]) {
        trades.push_back({reached_, m});
      }
      take_back_layers(mark);
    }
    bool followed = false;
    if (!chosen) {
      std::sort(trades.begin(), trades.end());
      trades.resize(std::min(trades.size(), MOST_TRADES_FOLLOWED));
      for (const auto& [measures, m] : trades) {
        const std::size_t mark = layers_.size();
        if (!clear_way_to(moves[m].first, moves[m].second, MOST_UNITS_CLEARED, base)) continue;
        if (follow_trade(mark) && closes() && (!chosen || reached_ < chosen_measures)) {
          chosen = m;
          chosen_measures = reached_;
          followed = true;
        }
        take_back_layers(mark);
      }
    }
    reached_ = base;
    if (!chosen) return false;
    const std::size_t mark = layers_.size();
    if (!clear_way_to(moves[*chosen].first, moves[*chosen].second, MOST_UNITS_CLEARED, base)) return false;
    if (followed && !(follow_trade(mark) && closes())) {
      take_back_layers(mark);
      reached_ = base;
      return false;
    }
    return true;
  }

  // After a move that traded a students' gap for another: the best single move into a gap of
  // the first day that the moves from the mark on left over its limit and that one closes,
  // made; false when none does.
  bool follow_trade(std::size_t mark) {
    const std::vector<int> days = days_over_gap_limit(mark);
    return std::any_of(days.begin(), days.end(), [&](int day) { return close_gap_on(day, false); });
  }

  std::size_t most_units_cleared(int unit) const {
    const std::size_t resources = problem_.units[static_cast<std::size_t>(unit)].resources.size();
    return resources > LONE_LESSON_RESOURCES ? resources : MOST_UNITS_CLEARED;
  }

  // The unit takes the start; the few units in its way (at most the most given) leave it for
  // the free start where the measures are best, from the measures given. False, and the state
  // as it was, when it cannot; else the measures reached in reached_ and the moves appended to
  // layers_.
  bool clear_way_to(int unit, int to, std::size_t most_cleared, const CompactnessMeasures& from) {
    const std::size_t mark = layers_.size();
    if (!evict_into(unit, occupancy_.start_of(unit), to, most_cleared)) return false;
    reached_ = added(from, delta_);
    layers_.push_back(steps_);
    std::vector<int> in_way;
    for (const Step& step : steps_) {
      if (step.to < 0) in_way.push_back(step.unit);
    }
    for (const int other : in_way) {
      int best = -1;
      CompactnessMeasures best_measures{};
      const int start_count = static_cast<int>(problem_.units[static_cast<std::size_t>(other)].starts.size());
      for (int start = 0; start < start_count; ++start) {
        if (!occupancy_.free(other, start)) continue;
        occupancy_.place(other, start);
        steps_ = {{other, -1, start}};
        measure_steps(false);
        const CompactnessMeasures measures = added(reached_, delta_);
        undo();
        if (best < 0 || measures < best_measures) {
          best = start;
          best_measures = measures;
        }
      }
      if (best < 0) {
        take_back_layers(mark);
        return false;
      }
      occupancy_.place(other, best);
      steps_ = {{other, -1, best}};
      measure_steps(false);
      reached_ = best_measures;
      layers_.push_back(steps_);
    }
    return true;
  }

  // Undoes the moves of the layers after the mark, latest first.
  void take_back_layers(std::size_t mark = 0) {
    while (layers_.size() > mark) {
      steps_ = layers_.back();
      undo();
      layers_.pop_back();
    }
  }


  bool frozen(int unit) const {
    if (pinned_[static_cast<std::size_t>(unit)] != 0) return true;
    return !limits_.frozen.empty() && limits_.frozen[static_cast<std::size_t>(unit)] != 0;
  }

  const CompiledStart& start_record(int unit, int start) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)];
  }

  // One random move made on the state, its measures' change in delta_; false when the drawn
  // move is not possible (the state is then unchanged).
  // Half the time a unit on a flawed day, else any movable one.
  int draw_unit() {
    if (limits_.place_unplaced && !off_grid_.empty() && random_.chance(1, 2)) {
      return off_grid_[static_cast<std::size_t>(random_.below(static_cast<int>(off_grid_.size())))];
    }
    if (!flawed_.empty() && random_.chance(1, 2)) {
      const int bucket = flawed_[static_cast<std::size_t>(random_.below(static_cast<int>(flawed_.size())))];
      const std::vector<int>& members = members_[static_cast<std::size_t>(bucket)];
      if (!members.empty()) {
        const int unit = members[static_cast<std::size_t>(random_.below(static_cast<int>(members.size())))];
        if (!frozen(unit)) return unit;
      }
    }
    return movable_[static_cast<std::size_t>(random_.below(static_cast<int>(movable_.size())))];
  }

  bool propose() {
    const int unit = draw_unit();
    const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
    const int from = occupancy_.start_of(unit);
    if (from < 0 && starts.empty()) return false;
    if (from < 0) {
      return evict_into(unit, -1,
                        random_.chance(1, 4) ? entry_start(unit) : random_.below(static_cast<int>(starts.size())));
    }
    if (starts.size() < 2) return false;
    const int to = random_.below(static_cast<int>(starts.size()));
    if (to == from || occupancy_.blocked(unit, to)) return false;
    if (random_.chance(1, EXCHANGE_ONE_MOVE_IN)) return exchange_cells(unit, from, to);
    steps_.clear();
    occupancy_.remove(unit);
    if (occupancy_.free(unit, to)) {
      occupancy_.place(unit, to);
      steps_.push_back({unit, from, to});
    } else {
      occupancy_.clashes(unit, to, in_way_);
      const int other = in_way_.size() == 1 ? in_way_.front() : -1;
      const int other_from = other >= 0 ? occupancy_.start_of(other) : -1;
      const int other_to = other >= 0 && !frozen(other) ? start_at_cell_.start_at(other, start_record(unit, from).cell) : -1;
      // Where the one unit in the way cannot trade places, a walk that places units may push
      // it off the grid to wait its turn: a chain of such steps moves what no trade can. Now
      // and then only: a walk that pushes units off at every turn spends itself placing them
      // again.
      if (other_to < 0 && other >= 0 && limits_.place_unplaced && random_.chance(1, 4)) {
        occupancy_.place(unit, from);
        return evict_into(unit, from, to);
      }
      if (other_to < 0) {
        occupancy_.place(unit, from);
        return false;
      }
      occupancy_.remove(other);
      if (!occupancy_.free(unit, to)) {
        occupancy_.place(other, other_from);
        occupancy_.place(unit, from);
        return false;
      }
      occupancy_.place(unit, to);
      if (!occupancy_.free(other, other_to)) {
        occupancy_.remove(unit);
        occupancy_.place(other, other_from);
        occupancy_.place(unit, from);
        return false;
      }
      occupancy_.place(other, other_to);
      steps_.push_back({unit, from, to});
      steps_.push_back({other, other_from, other_to});
    }
    measure_steps(false);
    return true;
  }

  // The unit and every unit linked to it through a resource at the two cells trade the cells:
  // what is in its way at the other cell comes over, what is in their way here goes across,
  // and so on until the chain closes. No resource clashes after the exchange, so that a full
  // class's or a teacher's week changes its days without a unit leaving the grid, where a
  // move or a trade of two would clash. False where the chain meets a unit that may not move,
  // begins at neither cell, has no start at the other one or makes the chain too long, and
  // where it is a move or a trade of two, which the other steps make.
  bool exchange_cells(int unit, int from, int to) {
    const GridCell here = start_record(unit, from).cell;
    const GridCell there = start_record(unit, to).cell;
    if (here == there) return false;
    chain_.clear();
    chain_.push_back({unit, from, to});
    const auto in_chain = [&](int other) {
      return std::any_of(chain_.begin(), chain_.end(), [&](const Step& link) { return link.unit == other; });
    };
    for (std::size_t next = 0; next < chain_.size(); ++next) {
      const Step link = chain_[next];
      occupancy_.clashes(link.unit, link.to, in_way_);
      for (const int other : in_way_) {
        if (other == link.unit || in_chain(other)) continue;
        const int other_from = occupancy_.start_of(other);
        if (frozen(other) || other_from < 0 || chain_.size() >= MOST_UNITS_EXCHANGED) return false;
        const GridCell at = start_record(other, other_from).cell;
        if (at != here && at != there) return false;
        const int other_to = start_at_cell_.start_at(other, at == here ? there : here);
        if (other_to < 0 || occupancy_.blocked(other, other_to)) return false;
        chain_.push_back({other, other_from, other_to});
      }
    }
    if (chain_.size() < 3) return false;
    for (const Step& link : chain_) occupancy_.remove(link.unit);
    for (std::size_t k = 0; k < chain_.size(); ++k) {
      if (occupancy_.free(chain_[k].unit, chain_[k].to)) {
        occupancy_.place(chain_[k].unit, chain_[k].to);
        continue;
      }
      // A unit longer than a lesson may clash at the other cell with what stands next to it.
      for (std::size_t placed = 0; placed < k; ++placed) occupancy_.remove(chain_[placed].unit);
      for (const Step& link : chain_) occupancy_.place(link.unit, link.from);
      return false;
    }
    steps_ = chain_;
    measure_steps(false);
    return true;
  }

  // Where an off-grid unit enters: a free start if it has one, else one with the fewest units
  // in the way, ties broken at random; -1 when every start is held by what never moves. The
  // scan costs as much as many moves, so the walk makes it for one entry in a few and lets the
  // others try a start at random.
  int entry_start(int unit) {
    const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
    int chosen = -1;
    std::uint64_t chosen_key = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t s = 0; s < starts.size(); ++s) {
      const int start = static_cast<int>(s);
      if (occupancy_.blocked(unit, start)) continue;
      std::uint64_t in_way = 0;
      if (!occupancy_.free(unit, start)) {
        occupancy_.clashes(unit, start, in_way_);
        in_way = in_way_.size();
      }
      const std::uint64_t key = (in_way << 32) | (random_.next() & 0xFFFFFFFFULL);
      if (key < chosen_key) {
        chosen_key = key;
        chosen = start;
      }
    }
    return chosen;
  }

  // The unit (off the grid, or at from) takes a start that nothing fixed holds; the units in
  // its way leave the grid, unless one of them may not move or there are more than the most.
  bool evict_into(int unit, int from, int to, std::size_t most_in_way = std::numeric_limits<std::size_t>::max()) {
    if (to < 0 || occupancy_.blocked(unit, to)) return false;
    if (from >= 0) occupancy_.remove(unit);
    occupancy_.clashes(unit, to, in_way_);
    if (in_way_.size() > most_in_way ||
        std::any_of(in_way_.begin(), in_way_.end(), [&](int other) { return frozen(other); })) {
      if (from >= 0) occupancy_.place(unit, from);
      return false;
    }
    steps_.clear();
    for (const int other : in_way_) {
      steps_.push_back({other, occupancy_.start_of(other), -1});
      occupancy_.remove(other);
    }
    occupancy_.place(unit, to);
    steps_.push_back({unit, from, to});
    measure_steps(false);
    return true;
  }

  void undo() {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
      if (step->to >= 0) occupancy_.remove(step->unit);
    }
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
      if (step->from >= 0) occupancy_.place(step->unit, step->from);
    }
    measure_steps(true);
  }

  // Not frozen, and with somewhere to go.
  bool may_move(int unit) const { return !frozen(unit) && !problem_.units[static_cast<std::size_t>(unit)].starts.empty(); }

  // The off-grid list follows the grid: after the unit's place changed, whichever path moved it
  // (a step of the walk, its undo, a mending's layer) and however often, the unit is in the list
  // exactly when it may move and stands off the grid. A unit off the grid at the outset that the
  // walk may not place is in it too: the mending may still place it where it mends a day.
  void follow_off_grid(int unit) { off_grid_.set(unit, occupancy_.start_of(unit) < 0 && may_move(unit)); }

  // With the limits' check on: the off-grid list and the buckets' members against the grid.
  void check_bookkeeping() const {
    if (!limits_.check_each_step) return;
    if (!off_grid_.consistent()) throw std::logic_error("compactness search: the off-grid list holds a unit twice");
    std::vector<std::vector<int>> members(model_.buckets.size());
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int unit = static_cast<int>(u);
      if (off_grid_.contains(unit) != (occupancy_.start_of(unit) < 0 && may_move(unit))) {
        throw std::logic_error("compactness search: the off-grid list does not follow the grid");
      }
      if (occupancy_.start_of(unit) < 0) continue;
      for (const QualityContribution& contribution : contributions(unit, occupancy_.start_of(unit))) {
        members[static_cast<std::size_t>(contribution.bucket)].push_back(unit);
      }
    }
    for (std::size_t b = 0; b < members.size(); ++b) {
      std::vector<int> kept = members_[b];
      std::sort(kept.begin(), kept.end());
      std::sort(members[b].begin(), members[b].end());
      if (kept != members[b]) throw std::logic_error("compactness search: a bucket's members do not follow the grid");
    }
  }

  // The steps' change of the buckets (reversed: taken back), with delta_ the change of the
  // measures.
  void measure_steps(bool reversed) {
    touched_.begin_round();
    delta_ = {};
    for (const Step& step : steps_) {
      touch_all(step.unit, step.from);
      touch_all(step.unit, step.to);
    }
    for (const int bucket : touched_.members()) delta_ = subtracted(delta_, tally_.cost(bucket));
    for (const Step& step : steps_) {
      const int left = reversed ? step.to : step.from;
      const int entered = reversed ? step.from : step.to;
      contribute(step.unit, left, -1);
      contribute(step.unit, entered, +1);
      follow_off_grid(step.unit);
      delta_[UnplacedTier] += reversed ? 0 : (step.to < 0 ? 1 : 0) - (step.from < 0 ? 1 : 0);
      delta_[DayPenaltyTier] += reversed ? 0 : penalty_at(step.unit, step.to) - penalty_at(step.unit, step.from);
    }
    for (const int bucket : touched_.members()) {
      refresh(bucket);
      delta_ = added(delta_, tally_.cost(bucket));
    }
    check_bookkeeping();
  }

  void touch(int bucket) {
    if (!touched_.add(bucket)) return;
    const int week = model_.buckets[static_cast<std::size_t>(bucket)].week;
    if (week >= 0) touch(week);
  }
  void touch_all(int unit, int start) {
    if (start < 0) return;
    for (const QualityContribution& contribution : contributions(unit, start)) touch(contribution.bucket);
  }

  int penalty_at(int unit, int start) const { return start < 0 ? 0 : start_record(unit, start).student_penalty; }

  const std::vector<QualityContribution>& contributions(int unit, int start) const {
    return model_.contributions[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)];
  }

  void contribute(int unit, int start, int sign) {
    if (start < 0) return;
    for (const QualityContribution& contribution : contributions(unit, start)) {
      tally_.add(contribution, sign);
      if (keeps_members_[static_cast<std::size_t>(contribution.bucket)] == 0) continue;
      std::vector<int>& members = members_[static_cast<std::size_t>(contribution.bucket)];
      if (sign > 0) {
        members.push_back(unit);
      } else if (const auto found = std::find(members.begin(), members.end(), unit); found != members.end()) {
        *found = members.back();
        members.pop_back();
      }
    }
  }

  // The bucket's measure from its state (a class week after its days).
  void refresh(int bucket) {
    tally_.measure(bucket);
    // A day with a flaw is where the search looks most often.
    const QualityBucket& model = model_.buckets[static_cast<std::size_t>(bucket)];
    const BucketState& state = tally_.state(bucket);
    // A walk that weighs the mandatory tiers alone looks where they are broken: the days of
    // mere quality flaws outnumber them by far.
    const std::size_t tiers = limits_.mandatory_only ? MANDATORY_TIER_COUNT : state.cost.size();
    // A week's measure is made of its days: the days are where a move is found.
    const bool week = model.kind == QualityBucket::Kind::ClassWeek || model.kind == QualityBucket::Kind::LateStartWeek ||
                      model.kind == QualityBucket::Kind::TeacherGapWeek;
    const bool flawed = !week &&
                        std::any_of(state.cost.begin(), state.cost.begin() + static_cast<std::ptrdiff_t>(tiers),
                                    [](int value) { return value != 0; });
    flawed_.set(bucket, flawed || empties_a_week_over_its_gaps(model, state));
    // A week going over its gap limit makes flaws of days that did not change.
    if (model.kind == QualityBucket::Kind::TeacherGapWeek) {
      for (const int day : model.days) {
        const BucketState& held = tally_.state(day);
        const bool own = std::any_of(held.cost.begin(), held.cost.begin() + static_cast<std::ptrdiff_t>(tiers),
                                     [](int value) { return value != 0; });
        flawed_.set(day, own || empties_a_week_over_its_gaps(model_.buckets[static_cast<std::size_t>(day)], held));
      }
    }
  }

  // A teacher's day with an empty lesson in a week over its gap limit: where a move mends it.
  bool empties_a_week_over_its_gaps(const QualityBucket& model, const BucketState& state) const {
    if (model.kind != QualityBucket::Kind::TeacherGapLimitDay || model.week < 0 || gaps_of(state.orders) == 0) {
      return false;
    }
    const QualityBucket& week = model_.buckets[static_cast<std::size_t>(model.week)];
    return gap_week_gaps(week, [this](int day) { return tally_.state(day).orders; }) > week.limit;
  }

  CompactnessMeasures total() const {
    CompactnessMeasures sum = tally_.total();
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int start = occupancy_.start_of(static_cast<int>(u));
      if (start >= 0) sum[DayPenaltyTier] += start_record(static_cast<int>(u), start).student_penalty;
      if (start < 0) ++sum[UnplacedTier];
    }
    return sum;
  }


  const CompiledPlanningProblem& problem_;
  const CompactnessModel& model_;
  const CompactnessSearchLimits& limits_;
  const WalkedMeasures walked_;
  DeterministicRandom random_;
  CompiledOccupancy occupancy_;
  CompactnessTally tally_;
  std::vector<std::vector<int>> members_;  // per bucket: the placed units adding to it now
  // Per bucket: whether its members are kept. The walk reads a bucket's members only where it is
  // flawed on the tiers it weighs, or mends it; a walk that weighs the mandatory tiers alone
  // never reads those of a class's, a teacher's or a subject's day, the most of all, and keeping
  // them would cost its every step a search through their lists.
  std::vector<char> keeps_members_;
  PositionedSet flawed_;                   // the buckets of a day with a flaw
  std::vector<int> movable_{};
  PositionedSet off_grid_{};  // the movable units off the grid
  std::vector<char> pinned_{};  // per unit: clashed where it stood at the outset
  StartCellIndex start_at_cell_{};  // for the trade of places
  CompactnessMeasures current_{};
  CompactnessMeasures delta_{};
  std::vector<Step> steps_{};
  std::vector<int> in_way_{};  // the units a step clashes with, kept so that no step allocates
  std::vector<Step> chain_{};  // the units of one exchange of two cells, as they join it
  std::vector<std::vector<Step>> layers_{};  // the moves of one mending, in order
  // Per bucket of a teacher's day minimum or a students' day gap limit: the (unit, start)
  // pairs that add to it.
  std::vector<std::vector<std::pair<int, int>>> entering_{};
  CompactnessMeasures reached_{};            // the measures a mending reaches
  StampedSet touched_;
};

}  // namespace

CompactnessSearchResult compactness_search(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                                           const CompactnessSearchLimits& limits) {
  return CompactnessSearch(problem, model, limits).run();
}

}  // namespace zorvek
