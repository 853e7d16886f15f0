#include "application/planning/engine/teacher_gap_swaps.h"

#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/compiled_move_screen.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/workspace/profile_load_index.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <span>
#include <tuple>

namespace zorvek {

// The quality passes' shared moves and records (quality_move_support.h).
using namespace quality_moves;

namespace {

// Moves that go through one whole-plan check together.
constexpr std::size_t TEACHER_GAP_BATCH = 24;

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

// A lesson's move to the column and positions given.
struct Shift {
  const SwapSide* from = nullptr;
  int column = 0;
  const std::vector<int>* positions = nullptr;
};

// The change of the teachers' gap count when the lessons shift, or nothing when a teacher of
// one would then teach twice at once.
std::optional<int> gap_change(const TeacherDays& days, std::initializer_list<Shift> shifts) {
  std::map<TeacherDayKey, std::map<int, int>> touched;
  const auto day = [&](const QString& teacher, int column, const QString& week) -> std::map<int, int>& {
    const TeacherDayKey key{teacher, column, week};
    auto found = touched.find(key);
    if (found != touched.end()) return found->second;
    const auto existing = days.find(key);
    return touched.emplace(key, existing == days.end() ? std::map<int, int>{} : existing->second).first->second;
  };
  for (const Shift& shift : shifts) {
    for (const QString& teacher : shift.from->teachers) {
      for (const QString& week : shift.from->weeks) {
        std::map<int, int>& left = day(teacher, shift.from->column, week);
        for (const int position : shift.from->positions) --left[position];
        std::map<int, int>& entered = day(teacher, shift.column, week);
        for (const int position : *shift.positions) ++entered[position];
      }
    }
  }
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

// (gap change, first card, second card or the cell the first moves to): the largest
// reduction first.
struct TeacherGapMove {
  int change = 0;
  QString first{};
  QString second{};  // empty: the first moves to the cell alone
  GridCell cell{};

  friend bool operator<(const TeacherGapMove& a, const TeacherGapMove& b) {
    if (a.change != b.change) return a.change < b.change;
    if (a.first != b.first) return code_point_less(a.first, b.first);
    if (a.second != b.second) return code_point_less(a.second, b.second);
    return std::tie(a.cell.column, a.cell.row) < std::tie(b.cell.column, b.cell.row);
  }
};

// The lesson positions next to a teacher's lessons on a day (in a gap or at either end) that
// the teacher keeps free: where one more of their lessons leaves the day no gappier.
std::set<int> positions_beside(const std::map<int, int>& day, int position_count) {
  std::set<int> beside;
  for (const auto& [position, count] : day) {
    if (count <= 0) continue;
    for (const int next : {position - 1, position + 1}) {
      if (next < 0 || next >= position_count) continue;
      const auto held = day.find(next);
      if (held == day.end() || held->second <= 0) beside.insert(next);
    }
  }
  return beside;
}

// A refused move stays refused for the pass: (first, second, first's cell, the cell it takes).
using Refusal = std::tuple<QString, QString, int, int, int, int>;

// What the rounds of one pass share: the planner, the profile's grid, the records that may
// move, the plan kept so far, the trials spent and the moves refused.
struct TeacherGapPass {
  IncrementalPlacementPlanner& planner;
  std::vector<PlannedAssignment>& assignments;
  int total = 0;
  std::optional<std::chrono::steady_clock::time_point> deadline{};
  RecordsById movable;
  KeptPlan kept{};
  const ProfileGrid& grid;
  QStringList frontier_ids{};
  int try_limit = 0;
  int tried = 0;
  std::set<Refusal> refused{};

  bool out_of_time() const {
    return planner.stop_requested() || (deadline && std::chrono::steady_clock::now() >= *deadline);
  }
  bool spent() const { return tried >= try_limit || out_of_time(); }
  Refusal refusal(const TeacherGapMove& move) const {
    const GridCell& from = movable.at(move.first).target;
    return std::tuple{move.first, move.second, from.column, from.row, move.cell.column, move.cell.row};
  }
};

// The profile's placed lessons as the teachers' days see them, and the movable ones as sides
// of a move.
struct TeacherGapSurvey {
  TeacherDays days{};
  std::map<QString, SwapSide> sides{};
  // Lessons that trade places without changing any class day: the same classes, weeks and length.
  std::map<std::tuple<QStringList, QString, int>, QStringList> interchangeable{};
};

TeacherGapSurvey survey_teacher_days(const TeacherGapPass& pass, const QString& profile_id) {
  const ProjectAggregate& project = pass.planner.session().project();
  TeacherGapSurvey survey;
  for (const auto& [id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || card_profile_id(project, *card) != profile_id) continue;
    const std::optional<GridCell> cell = pass.grid.start_cell(placement);
    if (!cell) continue;
    SwapSide side{.id = id,
                  .column = cell->column,
                  .positions = covered_positions(project, pass.grid, placement, card->duration_units),
                  .teachers = card->all_teacher_ids(),
                  .weeks = TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)};
    for (const QString& teacher : side.teachers) {
      for (const QString& week : side.weeks) {
        std::map<int, int>& day = survey.days[{teacher, side.column, week}];
        for (const int position : side.positions) ++day[position];
      }
    }
    if (!pass.movable.contains(id) || side.teachers.isEmpty()) continue;
    side.targets = pass.planner.principles().student_target_ids(id);
    std::sort(side.targets.begin(), side.targets.end(), code_point_less);
    survey.interchangeable[{side.targets, card->week_mode, card->duration_units}].push_back(id);
    survey.sides.emplace(id, std::move(side));
  }
  return survey;
}

// The moves that leave the teachers fewer gaps and were not refused in the pass, the largest
// reduction first.
class TeacherGapCandidates {
 public:
  TeacherGapCandidates(const TeacherGapPass& pass, const TeacherGapSurvey& survey) : pass_(pass), survey_(survey) {}

  std::set<TeacherGapMove> moves() {
    add_trades();
    add_relocations();
    return std::move(moves_);
  }

 private:
  void consider(TeacherGapMove move, std::initializer_list<Shift> shifts) {
    if (pass_.refused.contains(pass_.refusal(move))) return;
    const std::optional<int> change = gap_change(survey_.days, shifts);
    if (!change || *change >= 0) return;
    move.change = *change;
    moves_.insert(std::move(move));
  }

  void add_trades() {
    for (const auto& [shape, ids] : survey_.interchangeable) {
      for (qsizetype i = 0; i < ids.size(); ++i) {
        for (qsizetype j = i + 1; j < ids.size(); ++j) {
          const SwapSide& first = survey_.sides.at(ids[i]);
          const SwapSide& second = survey_.sides.at(ids[j]);
          if (first.column == second.column && first.positions == second.positions) continue;
          consider({.first = first.id, .second = second.id, .cell = pass_.movable.at(second.id).target},
                   {{&first, second.column, &second.positions}, {&second, first.column, &first.positions}});
        }
      }
    }
  }

  // Where no trade is left, a one-period lesson moves next to its teacher's other lessons of
  // a day: into a gap, or to either end of a day with a gap it leaves. It changes its
  // classes' day, which the screen and the check keep no worse.
  void add_relocations() {
    const ProjectAggregate& project = pass_.planner.session().project();
    const int position_count = static_cast<int>(pass_.grid.lesson_rows().size());
    for (const auto& [id, side] : survey_.sides) {
      if (side.positions.size() != 1 || project.lesson_cards.at(id).duration_units != 1) continue;
      std::set<std::pair<int, int>> targets;  // (column, position)
      for (const QString& teacher : side.teachers) {
        for (const QString& week : side.weeks) {
          for (auto day = survey_.days.lower_bound({teacher, 0, QString()});
               day != survey_.days.end() && std::get<0>(day->first) == teacher; ++day) {
            if (std::get<2>(day->first) != week) continue;
            for (const int position : positions_beside(day->second, position_count)) {
              targets.emplace(std::get<1>(day->first), position);
            }
          }
        }
      }
      for (const auto& [column, position] : targets) {
        if (column == side.column && position == side.positions.front()) continue;
        const std::vector<int> entered{position};
        consider({.first = id,
                  .cell = {.row = pass_.grid.lesson_rows()[static_cast<std::size_t>(position)], .column = column}},
                 {{&side, column, &entered}});
      }
    }
  }

  const TeacherGapPass& pass_;
  const TeacherGapSurvey& survey_;
  std::set<TeacherGapMove> moves_{};
};

// One whole-plan check for the moves: taken together when it admits them, none when not.
bool apply_moves(TeacherGapPass& pass, std::span<const TeacherGapMove* const> moves) {
  IncrementalPlacementPlanner& planner = pass.planner;
  const OrderedMap<QString, Placement> saved = planner.session().placements();
  ++pass.tried;
  ++planner.explored_targets;
  std::vector<PlannedAssignment> changed;
  bool moved = true;
  for (const TeacherGapMove* candidate : moves) {
    if (!moved) break;
    const PlannedAssignment& first = pass.movable.at(candidate->first);
    if (!candidate->second.isEmpty()) {
      moved = trade_cells(planner, first, pass.movable.at(candidate->second), stage_texts::TEACHER_GAP_SWAP_NOTE,
                          changed);
      continue;
    }
    PlannedAssignment relocated = first;
    relocated.target = candidate->cell;
    relocated.message = stage_texts::TEACHER_GAP_RELOCATION_NOTE;
    moved = planner.move_assignment(relocated, relocated.target);
    changed.push_back(std::move(relocated));
  }
  if (!moved) planner.session().restore_placements(saved);
  if (!moved || !planner.keep_if_better(pass.kept, saved, TrialComparison::WithoutTieBreak)) return false;
  record_accepted(planner, changed, pass.assignments, pass.movable, pass.total, stage_texts::TEACHER_GAP_STAGE);
  return true;
}

// A refused group is halved until the moves that keep every rule are found, so that a few
// refused ones cost a few checks each rather than one check for every move.
bool settle(TeacherGapPass& pass, std::span<const TeacherGapMove* const> group) {
  if (group.empty() || pass.spent()) return false;
  if (apply_moves(pass, group)) return true;
  if (group.size() == 1) {
    pass.refused.insert(pass.refusal(*group.front()));
    return false;
  }
  const std::size_t half = group.size() / 2;
  const bool front = settle(pass, group.first(half));
  const bool back = settle(pass, group.subspan(half));
  return front || back;
}

// Moves that share no teacher and no class cannot change each other's gaps, so the best of
// them go through one check together. The compiled screen refuses for the pass, without a
// check, the moves that would break a rule it knows or leave the plan no better, so that the
// check sees mostly moves it takes.
std::vector<const TeacherGapMove*> independent_batch(TeacherGapPass& pass, const TeacherGapSurvey& survey,
                                                     const std::set<TeacherGapMove>& candidates,
                                                     CompiledMoveScreen* screen) {
  std::vector<const TeacherGapMove*> batch;
  QSet<QString> busy;
  for (const TeacherGapMove& candidate : candidates) {
    if (batch.size() >= TEACHER_GAP_BATCH) break;
    const SwapSide& first = survey.sides.at(candidate.first);
    QStringList touched = first.teachers + first.targets;
    if (!candidate.second.isEmpty()) touched += survey.sides.at(candidate.second).teachers;
    if (std::any_of(touched.begin(), touched.end(), [&](const QString& id) { return busy.contains(id); })) continue;
    if (screen && (candidate.second.isEmpty()
                       ? screen->move(candidate.first, candidate.cell)
                       : screen->trade(candidate.first, candidate.second)) == CompiledMoveScreen::Verdict::Refused) {
      pass.refused.insert(pass.refusal(candidate));
      continue;
    }
    busy.unite(QSet<QString>(touched.begin(), touched.end()));
    batch.push_back(&candidate);
  }
  return batch;
}

}  // namespace

PlanQualityKey TeacherGapSwaps::close_teacher_gaps(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                                const PlanQualityKey& incumbent_key, int total, double time_share) {
  if (planner_.stop_requested()) return incumbent_key;
  const std::optional<std::chrono::steady_clock::time_point> deadline = share_of_time_left(planner_, time_share);
  RecordsById movable =
      movable_core_records(planner_.session().project(), planner_.principles(), assignments, profile_id);
  if (movable.size() < 2) return incumbent_key;
  QStringList recorded;
  for (const PlannedAssignment& assignment : assignments) recorded.push_back(assignment.lesson_id);
  TeacherGapPass pass{.planner = planner_,
                      .assignments = assignments,
                      .total = total,
                      .deadline = deadline,
                      .movable = std::move(movable),
                      .kept = {.key = incumbent_key,
                               .allowed_errors = preview_error_fingerprints(
                                   planner_.evaluate_whole_plan())},
                      .grid = planner_.session().grid(profile_id),
                      .frontier_ids = sorted_distinct(recorded),
                      .try_limit = planner_.strategy().teacher_gap_tries};

  while (!pass.spent()) {
    const TeacherGapSurvey survey = survey_teacher_days(pass, profile_id);
    const std::set<TeacherGapMove> candidates = TeacherGapCandidates(pass, survey).moves();
    const std::unique_ptr<CompiledMoveScreen> screen = CompiledMoveScreen::of(planner_, pass.frontier_ids);
    const std::vector<const TeacherGapMove*> batch = independent_batch(pass, survey, candidates, screen.get());
    // Each round takes a move or refuses one for good, until none is left.
    if (batch.empty()) break;
    settle(pass, batch);
  }
  return pass.kept.key;
}

}  // namespace zorvek
