/*
 * Improves a profile's timetable by lifting single unlinked records off it and setting them down
 * in better cells. Each stage gathers the records afresh, orders them by how bad their students'
 * days look, and tries them one after another under that stage's search limits. A trial removes
 * the record, judges its old cell and the found one against the same loads, and moves it only if
 * the new cell ranks first. The whole plan's key then has the last word, and the assignment list
 * changes only after that, so it follows the moves that were kept.
 */
#include "application/planning/engine/relocations.h"

#include "application/checks/check_service.h"
#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/card_day_rotation.h"
#include "application/planning/engine/card_period_ids.h"
#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;
using quality_moves::shown_count;

namespace {

// The relocations tried between two progress reports.
constexpr std::size_t RELOCATION_REPORT_BATCH = 50;

// The presets whose limits bound the relocation stages of one quality pass.
std::vector<PlannerStrategy> quality_stages(const PlannerStrategy& strategy, bool partial_rescue) {
  // At least one stage runs, even when the strategy asks for none, and each uses the normal
  // limits.
  if (partial_rescue) {
    return std::vector<PlannerStrategy>(static_cast<std::size_t>(std::max(1, strategy.partial_rescue_relocation_stages)),
                                        PlannerStrategy::normal());
  }
  // One normal stage comes first in any case. With deep stages on and 3 quality passes the result
  // is normal, deep, deep; with 1 pass or fewer it is normal alone.
  std::vector<PlannerStrategy> stages{PlannerStrategy::normal()};
  if (strategy.deep_relocation_stages) {
    for (int pass = 1; pass < strategy.quality_passes; ++pass) stages.push_back(PlannerStrategy::deep());
  }
  return stages;
}

// (student target, column, week)
using StartRowKey = std::tuple<QString, int, QString>;

// The profile's unlinked records in the order the relocations try them, at most
// candidate_cap of them.
std::vector<PlannedAssignment> relocation_order(const ProjectAggregate& project,
                                                const TimetablePrinciplesEvaluator& principles,
                                                const std::vector<PlannedAssignment>& candidates, int day_count,
                                                std::optional<int> candidate_cap) {
  // The gappiest, latest-starting, most unbalanced class days first, from the records.
  std::map<StartRowKey, std::set<int>> start_rows;
  // Rows are held as a set per student target, day and week, so two records in the same row count
  // once and different weeks are not mixed into one day.
  for (const PlannedAssignment& record : candidates) {
    const LessonCard* card = project.lesson_cards.find(record.lesson_id);
    if (card == nullptr) continue;
    for (const QString& target : principles.student_target_ids(record.lesson_id)) {
      for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)) {
        start_rows[{target, record.target.column, week}].insert(record.target.row);
      }
    }
  }
  const auto rows_of = [&](const QString& target, int column, const QString& week) -> const std::set<int>* {
    const auto found = start_rows.find({target, column, week});
    return found == start_rows.end() ? nullptr : &found->second;
  };
  using Priority = std::array<int, 5>;
  // Smaller sorts first, so each measure is negated to bring the worst to the front. For a record
  // shared by several student targets or weeks, each measure takes its worst value among them.
  const auto priority = [&](const PlannedAssignment& record) -> Priority {
    const LessonCard* card = project.lesson_cards.find(record.lesson_id);
    // The other entries are negated measures, so a record without a card falls in behind the
    // records that have something to mend.
    if (card == nullptr) return {0, 0, 0, 0, 0};
    int gaps = 0;
    int lowest = 0;
    int spread = 0;
    int fullness = 0;
    for (const QString& target : principles.student_target_ids(record.lesson_id)) {
      for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card->week_mode)) {
        if (const std::set<int>* own = rows_of(target, record.target.column, week)) {
          gaps = std::max(gaps, ProfileLoadIndex::gap_count(*own));
          if (!own->empty()) lowest = std::max(lowest, *own->begin());
        }
        // The first column seeds both values; starting `fewest` from 0 without that would keep it
        // at 0. A day without rows counts as 0 and takes part in the comparison.
        int most = 0;
        int fewest = 0;
        for (int column = 0; column < day_count; ++column) {
          const std::set<int>* rows = rows_of(target, column, week);
          const int count = rows == nullptr ? 0 : static_cast<int>(rows->size());
          most = column == 0 ? count : std::max(most, count);
          fewest = column == 0 ? count : std::min(fewest, count);
        }
        spread = std::max(spread, most - fewest);
        const std::set<int>* own = rows_of(target, record.target.column, week);
        fullness = std::max(fullness, (own == nullptr ? 0 : static_cast<int>(own->size())) - fewest);
      }
    }
    // A difference of one row between the fullest and the emptiest day is not held against a
    // record. With days of 5, 3 and 4 rows the spread is 2 and enters as -1, and a record on the
    // first day has a fullness of 2 and enters as -2. When all else is equal, the record in the
    // later row goes first.
    return {-gaps, -lowest, -std::max(0, spread - 1), -fullness, -record.target.row};
  };
  std::vector<std::pair<Priority, PlannedAssignment>> ordered;
  for (const PlannedAssignment& record : candidates) ordered.emplace_back(priority(record), record);
  // Equal priorities fall back on the lesson id in code point order, and records of the same
  // lesson keep their incoming order, so the sequence is the same on each run with the same input.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return code_point_less(a.second.lesson_id, b.second.lesson_id);
  });
  // Cut after the sort, so the records with the most to gain stay. No cap keeps them all, and a
  // negative cap works like 0 and leaves none.
  if (candidate_cap && static_cast<int>(ordered.size()) > std::max(0, *candidate_cap)) {
    ordered.resize(static_cast<std::size_t>(std::max(0, *candidate_cap)));
  }
  std::vector<PlannedAssignment> records;
  records.reserve(ordered.size());
  for (auto& [ignored, record] : ordered) records.push_back(std::move(record));
  return records;
}

}  // namespace

PlannerCandidate Relocations::own_candidate(const PlannedAssignment& record, const LessonCard& card,
                                             const std::optional<QString>& own_period, const QString& profile_id,
                                             const std::vector<GridCell>& cells, const ProfileLoadIndex& loads) {
  // Expects the record to be off the timetable already, as relocate_record leaves it; otherwise
  // the card would be checked against its own placement. The rank is put together from the same
  // planner calls that judge placements, since it is compared directly with the found candidate's.
  const ProjectAggregate& project = planner_.session().project();
  const Placement own_placement =
      planner_.session().timetable().preview_placement(record.lesson_id, record.target, profile_id, own_period);
  const SinglePlacementContext context{.existing_facts = &planner_.session().placement_facts(),
                                       .index = &planner_.session().feasibility_index()};
  const PlacementPreview own_preview =
      planner_.session().checks().preview_placement(record.lesson_id, own_placement, context);
  const CandidatePrincipleEvaluation own_verdict =
      planner_.principles().classify_candidate(record.lesson_id, record.target, profile_id);
  const int cell_count = static_cast<int>(cells.size());
  // The lower bound of 1 keeps the remainder defined when the profile has no cells.
  const int offset = static_cast<int>(stable_offset(card) %
                                      static_cast<std::uint32_t>(std::max(1, cell_count)));
  // Spreading the subject is prioritized up to grade 4. A card without a grade counts as 99 and so
  // does not get it.
  const LoadKey own_load = loads.target_key(
      card, record.target, offset, cell_count,
      {.prefer_early_class_block = planner_.principles().is_student_core_lesson(record.lesson_id),
       .subject_daily_cap = planner_.subject_daily_cap(record.lesson_id, profile_id),
       .prioritize_subject_spread = planner_.principles().card_grade(record.lesson_id).value_or(99) <= 4});
  const std::optional<GridCell> preferred = planner_.preferred_target(record.lesson_id, profile_id);
  PlannerCandidate own{
      .warning_count = static_cast<int>(own_preview.warnings.size()), .load_key = own_load, .target = record.target};
  // The leading entry is 0 only when the record stands in its preferred cell; it is 1 in another
  // cell and also when no cell is preferred. The general rank key follows behind it.
  own.rank = {preferred && *preferred == record.target ? 0 : 1};
  const std::vector<int> own_rank =
      planner_.candidate_rank_key(record.lesson_id, record.target, profile_id, own_verdict, own_preview, own_load);
  own.rank.insert(own.rank.end(), own_rank.begin(), own_rank.end());
  const std::vector<std::optional<QString>> periods = card_period_ids(
      project, card, profile_id, planner_.session().view().teaching_period_id);
  // The position of the period in the card's list. A period that is not in the list gets the
  // list's length, for example 3 after the positions 0 to 2, and so comes after the listed ones.
  own.period_rank = static_cast<int>(std::find(periods.begin(), periods.end(), own_period) - periods.begin());
  return own;
}

// The relocations leave the passes after them a share of the time: on a large plan they
// would take all of it, and the teachers' gaps they open would stay open.
bool Relocations::relocate_records(const QString& profile_id, std::vector<PlannedAssignment>& assignments, int total,
                                    bool partial_rescue, std::optional<int> candidate_cap, KeptPlan& kept,
                                    double time_share) {
  const ProjectAggregate& project = planner_.session().project();
  const std::vector<GridCell> cells = planner_.profile_cells(profile_id);
  int day_count = 0;
  // One past the highest column in use, or 0 when there are no cells.
  for (const GridCell& cell : cells) day_count = std::max(day_count, cell.column + 1);
  const std::vector<PlannerStrategy> stages = quality_stages(planner_.strategy(), partial_rescue);
  using Clock = std::chrono::steady_clock;
  // The partial rescue has no time limit here, and neither has a run for which no share can be
  // given; a stop request still ends both.
  const Clock::time_point relocations_end =
      partial_rescue ? Clock::time_point::max()
                     : quality_moves::share_of_time_left(planner_, time_share).value_or(Clock::time_point::max());
  const auto relocations_over = [&] { return Clock::now() >= relocations_end; };

  for (std::size_t stage_index = 0; stage_index < stages.size() && !relocations_over(); ++stage_index) {
    const PlannerStrategy& stage = stages[stage_index];
    const int stage_number = static_cast<int>(stage_index) + 1;
    std::vector<PlannedAssignment> candidates;
    // Gathered again for each stage, because the stage before may have moved records. They are
    // copies, so replacing an entry in `assignments` during the loop does not disturb the order
    // being worked through.
    for (const PlannedAssignment& assignment : assignments) {
      if (assignment.profile_id == profile_id && assignment.connection_id.isEmpty()) candidates.push_back(assignment);
    }
    const std::vector<PlannedAssignment> ordered =
        relocation_order(project, planner_.principles(), candidates, day_count, candidate_cap);

    const QString stage_text =
        partial_rescue ? stage_texts::PARTIAL_PLAN_GAPS_STAGE
                       : u"Minőségjavítás %1/%2"_s.arg(QString::number(stage_number), QString::number(stages.size()));
    bool changed = false;
    std::size_t tried = 0;
    for (const PlannedAssignment& record : ordered) {
      // A stop leaves at once and tells the caller to skip the later passes. Running out of time
      // only ends this loop, and the function still returns true so that those passes get their
      // turn.
      if (planner_.stop_requested()) return false;
      if (relocations_over()) break;
      // On a large plan the relocations take many seconds: they say how far they are.
      if (++tried % RELOCATION_REPORT_BATCH == 0) planner_.report(shown_count(assignments, total), total, stage_text);
      // The call stands before the `||`, so the remaining records are still tried after one has
      // moved.
      changed = relocate_record(record, stage, stage_number, profile_id, cells, kept, assignments) || changed;
    }
    planner_.report(shown_count(assignments, total), total, stage_text);
    // A stage without a move ends the relocations only if the strategy or the stage says so;
    // otherwise the next stage, which may search deeper, still gets its try.
    if (!changed && (planner_.strategy().relocations_end_unchanged || stage.relocation_stage_ends_unchanged)) break;
  }
  return true;
}

// The record moves to the best cell the stage's search finds, when that ranks before its own
// and the whole plan keeps the better key; otherwise everything stays as it was.
bool Relocations::relocate_record(const PlannedAssignment& record, const PlannerStrategy& stage, int stage_number,
                                   const QString& profile_id, const std::vector<GridCell>& cells, KeptPlan& kept,
                                   std::vector<PlannedAssignment>& assignments) {
  const ProjectAggregate& project = planner_.session().project();
  const LessonCard* card = project.lesson_cards.find(record.lesson_id);
  // A refused relocation puts the kept records back, so the card keeps its placement id.
  const OrderedMap<QString, Placement> saved = planner_.session().placements();
  // The copy above has to be taken before this removal, as the later exits restore from it. The
  // card is checked first, so a record without one leaves the timetable untouched.
  if (card == nullptr || !planner_.remove_assignment(record)) return false;
  // Built after the removal, so the old cell and the candidates are weighed against the same
  // loads.
  const ProfileLoadIndex loads = ProfileLoadIndex::build(project, profile_id, planner_.session().all_grid_starts(),
                                                         planner_.principles().student_core_card_ids());
  // A card for all periods has no period of its own. Otherwise the record's period counts, and one
  // without it falls back on the card's period for the teaching period in view.
  const std::optional<QString> own_period =
      card->period_scope_kind == u"all_periods"
          ? std::nullopt
          : (record.teaching_period_id
                 ? record.teaching_period_id
                 : card_period_id(*card, planner_.session().view().teaching_period_id));

  // The own target judged like any candidate, so that only a strictly better cell moves it.
  const PlannerCandidate own = own_candidate(record, *card, own_period, profile_id, cells, loads);
  // The stage's limits bound how many valid candidates and targets the search looks at, which is
  // what sets a normal stage apart from a deep one here.
  const std::optional<PlannerCandidate> found =
      planner_.candidate(record.lesson_id, cells, loads,
                         {.valid_candidate_limit = stage.valid_candidate_limit,
                          .target_evaluation_limit = stage.target_evaluation_limit});
  // Finding the same cell again in another teaching period is still a possible move; only the same
  // cell with the same period is no move at all.
  if (!found || (found->target == record.target && found->teaching_period_id == record.teaching_period_id) ||
      !found->ranks_before(own)) {
    planner_.session().restore_placements(saved);
    return false;
  }
  // A copy of the record with a new place, status and message, so the original stays valid for the
  // exits that refuse the move.
  PlannedAssignment improved = record;
  improved.target = found->target;
  improved.teaching_period_id = found->teaching_period_id;
  improved.status = found->preview.status();
  const QString note = u"Minőségjavító kör %1"_s.arg(stage_number);
  improved.message = stage_texts::note_with(note, found->preview.message());
  if (!planner_.move_assignment(improved, improved.target)) {
    planner_.session().restore_placements(saved);
    return false;
  }
  // A cell that is better for this card can still make the plan worse elsewhere, so the comparison
  // covers the whole key. `saved` goes along as the state before the trial, and this exit does no
  // restore of its own.
  if (!planner_.keep_if_better(kept, saved, TrialComparison::WholeKey)) return false;
  // Reached only for a kept move, so later stages and progress counts do not see refused ones.
  replace_assignment(assignments, improved);
  return true;
}

}  // namespace zorvek
