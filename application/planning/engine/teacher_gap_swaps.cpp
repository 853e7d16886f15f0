#include "application/planning/engine/quality_phase.h"

#include "application/planning/engine/quality_move_support.h"
#include "application/planning/workspace/profile_load_index.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;
using quality_moves::covered_positions;
using quality_moves::movable_core_records;
using quality_moves::record_accepted;
using quality_moves::RecordsById;
using quality_moves::shown_count;
using quality_moves::trade_cells;

namespace {

const QString TEACHER_GAP_STAGE = QStringLiteral("Tanári lyukasórák csökkentése cserékkel");
const QString TEACHER_GAP_MESSAGE = QStringLiteral("Tanári lyukasóra javítása cserével");

// Trades that go through one whole-plan check together.
constexpr std::size_t TEACHER_GAP_BATCH = 24;

// Trials (each one a whole-plan check) per pass.
int teacher_gap_try_limit(const QString& identifier) {
  if (identifier == u"quick") return 400;
  if (identifier == u"deep") return 8000;
  return 2000;
}

// (teacher, column, week) → lesson position → lessons there
using TeacherDayKey = std::tuple<QString, int, QString>;
using TeacherDays = std::map<TeacherDayKey, std::map<int, int>>;

int gaps_of(const std::map<int, int>& positions) {
  std::set<int> held;
  for (const auto& [position, count] : positions) {
    if (count > 0) held.insert(position);
  }
  return ProfileLoadIndex::gap_count(held);
}

// Where a movable record stands and what its swap changes: its cell, its covered positions,
// its teachers and the weeks it takes part in.
struct SwapSide {
  QString id{};
  int column = 0;
  std::vector<int> positions{};
  QStringList teachers{};
  QStringList weeks{};
  QStringList targets{};  // the classes, for a movable record
};

// The change of the teachers' gap count when the two lessons trade places, or nothing when a
// teacher of one would then teach twice at once.
std::optional<int> swap_gap_change(const TeacherDays& days, const SwapSide& first, const SwapSide& second) {
  std::map<TeacherDayKey, std::map<int, int>> touched;
  const auto day = [&](const QString& teacher, int column, const QString& week) -> std::map<int, int>& {
    const TeacherDayKey key{teacher, column, week};
    auto found = touched.find(key);
    if (found != touched.end()) return found->second;
    const auto existing = days.find(key);
    return touched.emplace(key, existing == days.end() ? std::map<int, int>{} : existing->second).first->second;
  };
  const auto shift = [&](const SwapSide& from, const SwapSide& to) {
    for (const QString& teacher : from.teachers) {
      for (const QString& week : from.weeks) {
        std::map<int, int>& left = day(teacher, from.column, week);
        for (const int position : from.positions) --left[position];
        std::map<int, int>& entered = day(teacher, to.column, week);
        for (const int position : to.positions) ++entered[position];
      }
    }
  };
  shift(first, second);
  shift(second, first);
  int change = 0;
  for (const auto& [key, positions] : touched) {
    if (std::any_of(positions.begin(), positions.end(), [](const auto& entry) { return entry.second > 1; })) {
      return std::nullopt;
    }
    const auto existing = days.find(key);
    change += gaps_of(positions) - (existing == days.end() ? 0 : gaps_of(existing->second));
  }
  return change;
}

// (gap change, first card, second card): the largest reduction first.
struct TeacherGapSwap {
  int change = 0;
  QString first{};
  QString second{};

  friend bool operator<(const TeacherGapSwap& a, const TeacherGapSwap& b) {
    if (a.change != b.change) return a.change < b.change;
    if (a.first != b.first) return code_point_less(a.first, b.first);
    return code_point_less(a.second, b.second);
  }
};

}  // namespace

PlanQualityKey QualityPhase::close_teacher_gaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent_key, int total, double time_share) {
  if (planner_.stop_requested()) return incumbent_key;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (planner_.options().remaining_time_s) {
    if (const std::optional<double> remaining = planner_.options().remaining_time_s()) {
      deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(*remaining * time_share));
    }
  }
  const auto out_of_time = [&] {
    return planner_.stop_requested() || (deadline && std::chrono::steady_clock::now() >= *deadline);
  };
  const ProjectAggregate& project = planner_.session().project();
  RecordsById movable = movable_core_records(project, planner_.principles(), assignments, profile_id);
  if (movable.size() < 2) return incumbent_key;
  KeptPlan kept{
      .key = incumbent_key,
      .allowed_errors = IncrementalPlacementPlanner::preview_error_fingerprints(planner_.evaluate_whole_plan())};
  const ProfileGrid& grid = planner_.session().grid(profile_id);
  const int try_limit = teacher_gap_try_limit(planner_.strategy().identifier);
  int tried = 0;
  // A refused trade stays refused for the pass: (first, second, first's cell, second's cell).
  std::set<std::tuple<QString, QString, int, int, int, int>> refused;

  while (tried < try_limit && !out_of_time()) {
    TeacherDays days;
    std::map<QString, SwapSide> sides;
    // Lessons that trade places without changing any class day: the same classes, weeks and length.
    std::map<std::tuple<QStringList, QString, int>, QStringList> interchangeable;
    for (const auto& [id, placement] : project.placements) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr || card_profile_id(project, *card) != profile_id) continue;
      const std::optional<GridCell> cell = grid.start_cell(placement);
      if (!cell) continue;
      SwapSide side{.id = id,
                    .column = cell->column,
                    .positions = covered_positions(project, grid, placement, card->duration_units),
                    .teachers = card->all_teacher_ids(),
                    .weeks = TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)};
      for (const QString& teacher : side.teachers) {
        for (const QString& week : side.weeks) {
          std::map<int, int>& day = days[{teacher, side.column, week}];
          for (const int position : side.positions) ++day[position];
        }
      }
      if (!movable.contains(id) || side.teachers.isEmpty()) continue;
      side.targets = planner_.principles().student_target_ids(id);
      std::sort(side.targets.begin(), side.targets.end(), code_point_less);
      interchangeable[{side.targets, card->week_mode, card->duration_units}].push_back(id);
      sides.emplace(id, std::move(side));
    }

    std::set<TeacherGapSwap> candidates;
    for (const auto& [shape, ids] : interchangeable) {
      for (qsizetype i = 0; i < ids.size(); ++i) {
        for (qsizetype j = i + 1; j < ids.size(); ++j) {
          const SwapSide& first = sides.at(ids[i]);
          const SwapSide& second = sides.at(ids[j]);
          if (first.column == second.column && first.positions == second.positions) continue;
          const GridCell& first_cell = movable.at(first.id).target;
          const GridCell& second_cell = movable.at(second.id).target;
          if (refused.contains(
                  {first.id, second.id, first_cell.column, first_cell.row, second_cell.column, second_cell.row})) {
            continue;
          }
          const std::optional<int> change = swap_gap_change(days, first, second);
          if (change && *change < 0) candidates.insert({.change = *change, .first = first.id, .second = second.id});
        }
      }
    }

    // One whole-plan check for the trades: taken together when it admits them, none when not.
    const auto trade = [&](std::span<const TeacherGapSwap* const> trades) {
      const OrderedMap<QString, Placement> saved = planner_.session().placements();
      ++tried;
      ++planner_.explored_targets;
      std::vector<PlannedAssignment> swapped;
      bool moved = true;
      for (const TeacherGapSwap* candidate : trades) {
        moved = moved && trade_cells(planner_, movable.at(candidate->first), movable.at(candidate->second),
                                     TEACHER_GAP_MESSAGE, swapped);
      }
      if (!moved) planner_.session().restore_placements(saved);
      if (!moved || !planner_.keep_if_better(kept, saved, TrialComparison::WithoutTieBreak)) return false;
      record_accepted(planner_.session().project(), swapped, assignments, movable);
      ++planner_.lns_improvements;
      planner_.report(shown_count(assignments, total), total, TEACHER_GAP_STAGE);
      return true;
    };
    // A refused group is halved until the trades that keep every rule are found, so that a
    // few refused ones cost a few checks each rather than one check for every trade.
    const std::function<bool(std::span<const TeacherGapSwap* const>)> settle =
        [&](std::span<const TeacherGapSwap* const> group) {
          if (group.empty() || tried >= try_limit || out_of_time()) return false;
          if (trade(group)) return true;
          if (group.size() == 1) {
            const TeacherGapSwap& candidate = *group.front();
            const GridCell& first = movable.at(candidate.first).target;
            const GridCell& second = movable.at(candidate.second).target;
            refused.insert({candidate.first, candidate.second, first.column, first.row, second.column, second.row});
            return false;
          }
          const std::size_t half = group.size() / 2;
          const bool front = settle(group.first(half));
          const bool back = settle(group.subspan(half));
          return front || back;
        };
    // Trades that share no teacher and no class cannot change each other's gaps, so the best
    // of them go through one check together.
    std::vector<const TeacherGapSwap*> batch;
    QSet<QString> busy;
    for (const TeacherGapSwap& candidate : candidates) {
      if (batch.size() >= TEACHER_GAP_BATCH) break;
      QStringList touched =
          sides.at(candidate.first).teachers + sides.at(candidate.first).targets + sides.at(candidate.second).teachers;
      if (std::any_of(touched.begin(), touched.end(), [&](const QString& id) { return busy.contains(id); })) continue;
      busy.unite(QSet<QString>(touched.begin(), touched.end()));
      batch.push_back(&candidate);
    }
    // Each round takes a trade or refuses one for good, until none is left.
    if (batch.empty()) break;
    settle(batch);
  }
  return kept.key;
}

}  // namespace zorvek
