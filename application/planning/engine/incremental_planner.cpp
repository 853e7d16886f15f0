/*
 * Searches a timetable grid cell by cell for the best start of a lesson card, and turns the starts
 * it finds into planned assignments. The candidate search works on the profile of the session's
 * current view: it narrows the cells by policy and principles, orders them by load, previews them
 * within limits and picks the lowest rank. The construction pass feeds cards to that search in an
 * interleaved order and moves each hit into the session, so later searches see the earlier
 * placements. Helpers move, remove and put back assignments for trial changes. Stop checks and
 * counters are shared, so a spent budget is noticed inside a search as well as between cards.
 */
#include "application/planning/engine/incremental_planner.h"

#include "application/checks/check_service.h"
#include "application/planning/cpsat/solver_error.h"
#include "application/planning/engine/card_day_rotation.h"
#include "application/planning/engine/card_period_ids.h"
#include "application/planning/engine/resource_pressure.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/rule_config.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/workspace/planning_view_restorer.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The tie compares from left to right, so a later field matters only when all earlier ones are
// equal: a candidate with more warnings still wins if its rank vector is lower. It holds
// references into the candidate, which must therefore outlive the key.
auto candidate_order_key(const PlannerCandidate& candidate) {
  return std::tie(candidate.rank, candidate.warning_count, candidate.load_key, candidate.target.row,
                  candidate.target.column, candidate.period_rank);
}

// "every" on either side overlaps whatever the other side holds; two specific weeks overlap only
// when they are the same text.
bool week_compatible(const QString& rule_week, const QString& card_week) {
  return rule_week == u"every" || card_week == u"every" || rule_week == card_week;
}

// One load index per period; the view is put back (and the grid rebuilt) on every exit.
std::map<std::optional<QString>, ProfileLoadIndex> period_load_indexes(
    PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles, const QString& profile_id,
    const LessonCard& card, const std::vector<std::optional<QString>>& period_ids, const ProfileLoadIndex& fallback) {
  std::map<std::optional<QString>, ProfileLoadIndex> indexes;
  if (period_ids.size() == 1) {
    indexes.emplace(period_ids.front(), fallback);
    return indexes;
  }
  const PlanningViewRestorer restorer(session);
  for (const std::optional<QString>& period : period_ids) {
    // The index build is given no period, so the view set here is what ties the index to this
    // round's period. The week start comes from the remembered view, so no round depends on what
    // the previous one left behind.
    session.set_view(batch_period_view(session.project(), card, profile_id, period,
                                        restorer.remembered().week_start));
    indexes.emplace(period, ProfileLoadIndex::build(session.project(), profile_id, session.all_grid_starts(),
                                                    principles.student_core_card_ids()));
  }
  return indexes;
}

// The order of the entries is a contract: candidate_rank_key picks them by position, with the
// severe deviations at 0 and the recommended penalty at 5. Inserting or swapping an entry here
// silently changes the ranking there.
std::vector<int> candidate_quality_key(const CandidatePrincipleEvaluation& principle, const PlacementPreview& preview) {
  return {principle.severe_deviations,     principle.student_penalty,
          principle.teacher_penalty,       principle.room_travel_penalty,
          preview.soft_quality_penalty(),  principle.recommended_penalty};
}

// The group of a group card, else its class, else the card itself: the students whose day
// the card fills.
QString student_key(const ProjectAggregate& project, const QString& lesson_id) {
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) return lesson_id;
  if (card->group_id) return *card->group_id;
  if (!card->class_id.isEmpty()) return card->class_id;
  return lesson_id;
}

}  // namespace

// A strict comparison: of two candidates with equal keys neither ranks before the other, so a
// minimum search keeps the one that was tried first.
bool PlannerCandidate::ranks_before(const PlannerCandidate& other) const {
  return candidate_order_key(*this) < candidate_order_key(other);
}

// The construction strategy is derived from the member strategy_, not from the parameter, which
// has been moved from by then. Members are initialised in the order the class declares them, so
// strategy_ has to be declared before construction_strategy_ whatever this list says.
IncrementalPlacementPlanner::IncrementalPlacementPlanner(PlanningWorkspace& session, PlannerStrategy strategy,
                                                         PlannerOptions options)
    : session_(session),
      strategy_(std::move(strategy)),
      construction_strategy_(strategy_.construction_strategy()),
      options_(std::move(options)),
      principles_(session.project()) {}

// The plan goes out before the progress step, so a progress handler that looks at the plan finds
// the one that belongs to this step. Either callback may be unset.
void IncrementalPlacementPlanner::report(int done, int total, const QString& stage) const {
  if (options_.plan_at_report) options_.plan_at_report(session_.project().placements);
  if (options_.progress) options_.progress(done, total, stage);
}

bool IncrementalPlacementPlanner::cancelled() const { return options_.is_cancelled && options_.is_cancelled(); }

// Asks whether to stop and also records why: a spent state budget sets state_exhausted, an outside
// stop sets timed_out. A cancellation and the two handover conditions set neither, so they can't
// be mistaken for a timeout. The budget flag is set even when repairs may run past the budget; in
// that case the later conditions are still checked.
bool IncrementalPlacementPlanner::stop_requested() {
  if (cancelled()) return true;
  if (construction_handover_.ends_with_s) {
    const std::optional<double> left = time_left_s(*this);
    if (left && *left <= *construction_handover_.ends_with_s) return true;
  }
  if (state_budget_spent(*this)) {
    state_exhausted = true;
    if (!repairs_past_state_budget_) return true;
  }
  if (construction_handover_.explored_limit && explored_targets >= *construction_handover_.explored_limit) return true;
  if (options_.should_stop && options_.should_stop()) {
    timed_out = true;
    return true;
  }
  return false;
}

// The cap spreads the subject's weekly units evenly over the profile's days, rounded up, using the
// heaviest of the card's weeks. With 7 units over 5 days it is (7 + 4) / 5 = 2. It never falls
// below the card's own length, so a card of 3 units gets 3 there; otherwise the card would break
// its own cap wherever it went. At least one day is assumed, which keeps the division valid on an
// empty grid.
int IncrementalPlacementPlanner::subject_daily_cap(const QString& lesson_id, const QString& profile_id) {
  if (const auto cached = subject_daily_caps_.constFind(lesson_id); cached != subject_daily_caps_.constEnd()) {
    return *cached;
  }
  const ProjectAggregate& project = session_.project();
  const LessonCard& card = project.lesson_cards.at(lesson_id);
  const int active_days = std::max(1, session_.grid(profile_id).column_count());
  const QStringList weeks = TimetablePrinciplesEvaluator::effective_weeks(card.week_mode);
  const QStringList classes = card.all_class_ids();
  int total = 0;
  for (const QString& week : weeks) {
    int weekly = 0;
    for (const auto& [id, other] : project.lesson_cards) {
      // Only cards without a group, with the same subject and the same list of classes, are added
      // up. The lists are compared in order, and a card shared by two classes doesn't count
      // towards a card of just one of them.
      if (other.group_id || other.subject_id != card.subject_id || other.all_class_ids() != classes) continue;
      // A pending card belongs to no week yet, so it adds to none of the weekly sums.
      if (other.week_mode == u"pending") continue;
      if (other.week_mode != u"every" && other.week_mode != week) continue;
      weekly += other.duration_units;
    }
    total = std::max(total, weekly);
  }
  const int cap = std::max(card.duration_units, (total + active_days - 1) / active_days);
  subject_daily_caps_.insert(lesson_id, cap);
  return cap;
}

// Turns a remembered day and bell period into a cell of this profile's grid. Both must exist
// there: a known day with an unknown period gives no target. The empty answer is cached too, so a
// lesson without a usable preference isn't looked up again for the same profile.
std::optional<GridCell> IncrementalPlacementPlanner::preferred_target(const QString& lesson_id,
                                                                      const QString& profile_id) {
  const auto key = std::make_pair(lesson_id, profile_id);
  if (const auto cached = preferred_targets_.find(key); cached != preferred_targets_.end()) return cached->second;
  std::optional<GridCell> target;
  const auto preferred = options_.preferred_placements.find(lesson_id);
  if (preferred != options_.preferred_placements.end() &&
      session_.project().schedule_profiles.contains(profile_id)) {
    const ProfileGrid& grid = session_.grid(profile_id);
    std::optional<int> row;
    for (int lesson_row : grid.lesson_rows()) {
      if (grid.rows()[static_cast<std::size_t>(lesson_row)].period_id == preferred->second.bell_period_id) {
        row = lesson_row;
        break;
      }
    }
    const std::optional<int> column = grid.column_of_day(preferred->second.teaching_day_id);
    if (row && column) target = GridCell{.row = *row, .column = *column};
  }
  preferred_targets_.emplace(key, target);
  return target;
}

// The row in each cell is an index into all the grid's rows, not a count of lesson rows, so the
// numbers may skip rows that hold no lesson. Cells come row by row, and within a row day by day.
std::vector<GridCell> IncrementalPlacementPlanner::profile_cells(const QString& profile_id) const {
  const ProfileGrid& grid = session_.grid(profile_id);
  std::vector<GridCell> cells;
  cells.reserve(grid.lesson_rows().size() * static_cast<std::size_t>(grid.column_count()));
  for (int row : grid.lesson_rows()) {
    for (int column = 0; column < grid.column_count(); ++column) cells.push_back({.row = row, .column = column});
  }
  return cells;
}

// Keeps the cells where each matching mandatory policy lets the group card start, in the order
// given. The cache is keyed by lesson and profile, so it relies on the active rules, the grid and
// the card's length staying the same between calls.
std::vector<GridCell> IncrementalPlacementPlanner::policy_cells(const QString& lesson_id,
                                                                const std::vector<GridCell>& cells) {
  const ProjectAggregate& project = session_.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr || !card->group_id) return cells;
  const QString profile_id = session_.view().profile_id;
  const auto key = std::make_pair(lesson_id, profile_id);
  auto cached = policy_cells_.find(key);
  if (cached == policy_cells_.end()) {
    // An absent set means that no policy matched and the card is free; an empty set means that
    // policies matched and left no start. Folding the two together would let a fully barred card
    // go anywhere.
    std::optional<std::set<std::pair<int, int>>> allowed;
    const ProfileGrid& grid = session_.grid(profile_id);
    for (const TimetableRule& rule : session_.active_rules()) {
      if (rule.rule_type != u"group_placement_policy" || rule.requirement_level != u"mandatory") continue;
      const RuleConfig config(rule.config);
      if (config.text_or(u"mode", QString()) != u"allowed_periods") continue;
      if (!week_compatible(config.text_or(u"week_mode", u"every"_s), card->week_mode)) continue;
      if (!batch_card_matches_rule(project, *card, rule, profile_id)) continue;
      const QList<int> weekdays = config.integers_or(u"weekdays", {});
      const QStringList periods = config.ids_or(u"allowed_period_ids", {});
      std::set<std::pair<int, int>> cells_of_policy;
      for (int row : grid.lesson_rows()) {
        const QString& start_period = *grid.rows()[static_cast<std::size_t>(row)].period_id;
        const std::vector<BellPeriod> occupied =
            occupied_lesson_periods(project, profile_id, start_period, card->duration_units);
        // The number of periods must equal the card's length before they are tested against the
        // policy. If a double lesson got just one period back, the test below would pass on that
        // one alone, and on an empty list it passes for any policy.
        if (static_cast<int>(occupied.size()) != card->duration_units) continue;
        const bool inside = std::all_of(occupied.begin(), occupied.end(),
                                        [&](const BellPeriod& period) { return periods.contains(period.id); });
        if (!inside) continue;
        for (int column = 0; column < grid.column_count(); ++column) {
          if (weekdays.contains(grid.days()[static_cast<std::size_t>(column)]->weekday_key)) {
            cells_of_policy.insert({row, column});
          }
        }
      }
      // The first matching policy sets the allowed cells and each further one narrows them. If one
      // allows (1,0) and (1,1) and the next allows (1,1) and (2,1), only (1,1) is left. The
      // intersection needs sorted input, which the sets provide, and writes to a separate set
      // because it may not overwrite what it is reading.
      if (!allowed) {
        allowed = std::move(cells_of_policy);
      } else {
        std::set<std::pair<int, int>> both;
        std::set_intersection(allowed->begin(), allowed->end(), cells_of_policy.begin(), cells_of_policy.end(),
                              std::inserter(both, both.begin()));
        allowed = std::move(both);
      }
    }
    // Without a policy every cell stays, and nothing is cached.
    if (!allowed) return cells;
    cached = policy_cells_.emplace(key, std::move(allowed)).first;
  }
  std::vector<GridCell> kept;
  for (const GridCell& cell : cells) {
    if (cached->second->contains({cell.row, cell.column})) kept.push_back(cell);
  }
  return kept;
}

// Builds the vector compared entry by entry: severe deviations, waiting slots, the first five load
// entries, the other five quality entries, then the rest of the load key. With quality
// {0,2,1,0,3,4}, waiting 1 and a load key starting 0,1,0,0,2 it begins 0,1,0,1,0,0,2,2,1,0,3,4.
// Without a load key the vector is shorter and has other meanings by position, so the two forms
// must not be compared with each other.
std::vector<int> IncrementalPlacementPlanner::candidate_rank_key(const QString& lesson_id, GridCell target,
                                                                 const QString& profile_id,
                                                                 const CandidatePrincipleEvaluation& principle,
                                                                 const PlacementPreview& preview,
                                                                 const std::optional<LoadKey>& compactness) const {
  const std::vector<int> quality = candidate_quality_key(principle, preview);
  const int waiting = principles_.after_source_waiting_slots(lesson_id, target, profile_id);
  if (!compactness) return {quality[0], waiting, quality[1], quality[2], quality[3], quality[4], quality[5]};
  const LoadKey& k = *compactness;
  std::vector<int> key{quality[0], waiting, k[0], k[1], k[2], k[3], k[4],
                       quality[1], quality[2], quality[3], quality[4], quality[5]};
  key.insert(key.end(), k.begin() + 5, k.end());
  return key;
}

// The status comes from the preview alone; the principle adds text but can't change it. Empty
// parts are left out before joining, so no stray space appears.
std::pair<QString, QString> IncrementalPlacementPlanner::assignment_presentation(
    const QString& lesson_id, const QString& profile_id, GridCell target, const PlacementPreview& preview) const {
  const QString principle_message = principles_.classify_candidate(lesson_id, target, profile_id).message_hu();
  QStringList parts;
  for (const QString& part : {preview.message(), principle_message}) {
    if (!part.isEmpty()) parts.push_back(part);
  }
  return {preview.status(), parts.join(u' ')};
}

std::optional<PlannerCandidate> IncrementalPlacementPlanner::candidate(const QString& lesson_id,
                                                                       const std::vector<GridCell>& cells,
                                                                       const ProfileLoadIndex& loads,
                                                                       const CandidateSearchOptions& options) {
  const ProjectAggregate& project = session_.project();
  const LessonCard* card_pointer = project.lesson_cards.find(lesson_id);
  if (card_pointer == nullptr) return std::nullopt;
  const LessonCard& card = *card_pointer;
  // The profile is taken from the view, not from the caller, so the cells and the load index
  // passed in must have been built for the profile that is active now.
  const QString profile_id = session_.view().profile_id;

  std::vector<std::optional<QString>> periods =
      card_period_ids(project, card, profile_id, session_.view().teaching_period_id);
  // The rotation brings the preferred period to the front and keeps the others in order: {a, b, c}
  // with c preferred becomes {c, a, b}. It has to happen before the loop below, because the
  // position in this list becomes the candidate's period rank, the last tie-breaker. A preferred
  // period that the card can't use is ignored.
  if (const auto preferred = options_.preferred_period_ids.find(lesson_id);
      preferred != options_.preferred_period_ids.end()) {
    const auto found = std::find(periods.begin(), periods.end(), preferred->second);
    if (found != periods.end()) std::rotate(periods.begin(), found, found + 1);
  }
  const std::vector<GridCell> allowed_cells = policy_cells(lesson_id, cells);
  const std::optional<GridCell> preferred_cell = preferred_target(lesson_id, profile_id);

  std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> verdicts =
      principles_.classify_candidates(lesson_id, allowed_cells, profile_id);
  std::erase_if(verdicts, [](const auto& verdict) { return !verdict.second.allowed; });
  if (verdicts.empty()) return std::nullopt;

  // A card of one teaching period ranks by the caller's index itself: the hot loop of every
  // phase must not copy an index per card.
  std::map<std::optional<QString>, ProfileLoadIndex> built_loads;
  std::map<std::optional<QString>, const ProfileLoadIndex*> period_loads;
  if (periods.size() == 1) {
    period_loads.emplace(periods.front(), &loads);
  } else {
    // The second map points into the first, so the first must be complete before the addresses are
    // taken and must not be replaced while the pointers are in use. Map nodes stay in place, which
    // keeps the pointers valid.
    built_loads = period_load_indexes(session_, principles_, profile_id, card, periods, loads);
    for (const auto& [period, index] : built_loads) period_loads.emplace(period, &index);
  }
  // A card whose grade is unknown is read as grade 99, so it doesn't get the priority for
  // spreading subjects that grades up to 4 get.
  const LoadKeyOptions load_options{
      .prefer_early_class_block = principles_.is_student_core_lesson(lesson_id) ||
                                  session_.feasibility_index().terminal_card_ids().contains(lesson_id),
      .subject_daily_cap = subject_daily_cap(lesson_id, profile_id),
      .prioritize_subject_spread = principles_.card_grade(lesson_id).value_or(99) <= 4};
  const int valid_limit = options.valid_candidate_limit.value_or(construction_strategy_.valid_candidate_limit);
  const int evaluation_limit =
      options.target_evaluation_limit.value_or(construction_strategy_.target_evaluation_limit);
  const int cell_count = static_cast<int>(allowed_cells.size());
  // The rotation only matters modulo the cell count, so the offset is reduced before it
  // meets the integer key.
  const int offset = static_cast<int>(stable_offset(card) % static_cast<std::uint32_t>(std::max(1, cell_count)));

  struct Ordered {
    bool not_preferred;
    std::vector<int> key;
    std::size_t position;
  };
  std::vector<Ordered> order;
  order.reserve(verdicts.size());
  // A cell is ordered by the best key that any of its periods reaches, so a cell that is good in
  // just one period is still tried early. This order decides what gets looked at before the limits
  // cut the search; the final choice uses the fuller rank computed below.
  for (std::size_t position = 0; position < verdicts.size(); ++position) {
    const auto& [cell, verdict] = verdicts[position];
    std::optional<LoadKey> best;
    for (const auto& [period, index] : period_loads) {
      const LoadKey key = index->target_key(card, cell, offset, cell_count, load_options);
      if (!best || key < *best) best = key;
    }
    std::vector<int> key(best->begin(), best->end());
    if (options.prioritize_principles) {
      // Severe deviations move to the very front and the student penalty goes in after the first
      // three load entries; the remaining load entries follow unchanged.
      key = {verdict.severe_deviations, (*best)[0], (*best)[1], (*best)[2], verdict.student_penalty};
      key.insert(key.end(), best->begin() + 3, best->end());
    }
    order.push_back({.not_preferred = !(preferred_cell && *preferred_cell == cell),
                     .key = std::move(key),
                     .position = position});
  }
  // False sorts before true, so the preferred cell is tried first whatever its key. Cells that tie
  // keep the order of the verdicts, which makes the search repeatable.
  std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
    return std::tie(a.not_preferred, a.key) < std::tie(b.not_preferred, b.key);
  });

  // The context points at the session's own facts and index, so nothing in the loop below may
  // place or move a card; trial placements exist only as previews or on a copy.
  const SinglePlacementContext context{.existing_facts = &session_.placement_facts(),
                                       .index = &session_.feasibility_index()};
  std::vector<PlannerCandidate> legal;
  std::optional<CardPairSet> live_pairs;  // the timetable stays as it is while the cells are tried
  int evaluations = 0;
  bool stopped = false;
  for (const Ordered& entry : order) {
    const auto& [cell, verdict] = verdicts[entry.position];
    // Excluded targets and assignments are skipped before the counter rises, so they use up
    // nothing of the evaluation limit. An assignment without a period is matched as one with an
    // empty period text.
    if (options.excluded_targets.contains({cell.row, cell.column})) continue;
    for (std::size_t period_rank = 0; period_rank < periods.size(); ++period_rank) {
      const std::optional<QString>& period = periods[period_rank];
      if (options.excluded_assignments.contains({cell.row, cell.column, period.value_or(QString())})) continue;
      if (evaluations >= evaluation_limit) break;
      const bool budget_spent = state_budget_spent(*this);
      // The stop conditions are polled at evaluations 0, 16, 32 and so on, which keeps the polling
      // cheap and still checks at least once before the first preview. The break leaves just the
      // period loop; the flag stays set, so each later cell is left at once too, and the
      // candidates found so far can still be returned.
      if (stopped || (options.track_explored && budget_spent) || evaluations % 16 == 0) {
        // A spent budget ends the search of cells also in a repair that runs past it.
        if (stopped || stop_requested() || budget_spent) {
          stopped = true;
          break;
        }
      }
      // Counted before the checks, so the limit bounds the attempts and not the successes: a card
      // whose cells all clash still ends in bounded time.
      ++evaluations;
      if (options.track_explored) ++explored_targets;
      if (!session_.timetable().can_place_lesson(lesson_id, cell, profile_id, period)) continue;
      const Placement placement = session_.timetable().preview_placement(lesson_id, cell, profile_id, period);
      // A clash with a placed card is an error whatever else the preview would find.
      if (session_.checks().builtin_checks().surely_overlaps_placed_card(placement_fact(project, lesson_id, placement),
                                                        &session_.feasibility_index(), live_pairs)) {
        continue;
      }
      PlacementPreview preview = session_.checks().preview_placement(lesson_id, placement, context);
      if (!preview.errors.empty()) continue;
      if (session_.assign_rooms) {
        // The room check needs to see the card in place, so it gets a copy of the project with the
        // placement added. The session's project stays untouched, as the remaining cells are
        // judged against it.
        ProjectAggregate candidate_project = project;
        candidate_project.placements.insert_or_assign(lesson_id, placement);
        if (!batch_candidate_rooms_feasible(session_, candidate_project, {lesson_id})) continue;
      }
      // This is the key of the period being tried, while the ordering above used the cell's best
      // one. Two periods of the same cell can therefore end up with different ranks.
      const LoadKey load_key =
          period_loads.at(period)->target_key(card, cell, offset, cell_count, load_options);
      // The leading 0 or 1 outweighs the rest of the rank, so a legal preferred cell beats any
      // other legal cell, even one with fewer deviations.
      std::vector<int> rank{entry.not_preferred ? 1 : 0};
      const std::vector<int> tail = candidate_rank_key(lesson_id, cell, profile_id, verdict, preview, load_key);
      rank.insert(rank.end(), tail.begin(), tail.end());
      // The warnings must be counted here, before the preview is moved into the list below.
      const int warnings = static_cast<int>(preview.warnings.size());
      legal.push_back({.rank = std::move(rank),
                       .warning_count = warnings,
                       .load_key = load_key,
                       .target = cell,
                       .period_rank = static_cast<int>(period_rank),
                       .preview = std::move(preview),
                       .teaching_period_id = period});
      if (static_cast<int>(legal.size()) >= valid_limit) break;
    }
    if (evaluations >= evaluation_limit || static_cast<int>(legal.size()) >= valid_limit) break;
  }
  // The answer is ignored on purpose: the call is made for the flags it sets, so that a caller who
  // gets no candidate can tell a spent budget or a timeout from a card that has no legal start.
  if (legal.empty()) {
    stop_requested();
    return std::nullopt;
  }
  // The first legal cell needn't be the best, since warnings, preview penalties and waiting slots
  // were unknown when the cells were ordered. A valid limit of 1 turns this into taking the first
  // legal one.
  return *std::min_element(legal.begin(), legal.end(),
                           [](const PlannerCandidate& a, const PlannerCandidate& b) { return a.ranks_before(b); });
}

// The teaching period is reset along with the profile, so that the view doesn't carry over a
// period chosen for the previous one. Everything else in the view is kept.
void IncrementalPlacementPlanner::activate_profile(const QString& profile_id) {
  PlanningView view = session_.view();
  view.profile_id = profile_id;
  view.teaching_period_id = default_teaching_period_id(session_.project(), profile_id);
  session_.set_view(view);
}

// The variant of stop_requested that leaves the flags alone and so can be called from const code.
// It also doesn't look at the handover limits, so it can say no where stop_requested says yes.
bool IncrementalPlacementPlanner::stop_signalled() const {
  if (cancelled()) return true;
  if (state_budget_spent(*this) && !repairs_past_state_budget_) return true;
  return options_.should_stop && options_.should_stop();
}

// The entry placements must be a snapshot taken before the call, as they are what a failed solve
// is rolled back to. A solver error then counts as an empty result, while any other exception is
// passed on after the rollback. Without a solve callback the result is empty and the placements
// aren't touched.
GlobalPlacementResult IncrementalPlacementPlanner::solve_globally(const GlobalPlacementRequest& request,
                                                                  const OrderedMap<QString, Placement>& entry) {
  if (!options_.global_solve) return {};
  try {
    return options_.global_solve(session_, request);
  } catch (const SolverError&) {
    session_.restore_placements(entry);
    return {};
  } catch (...) {
    session_.restore_placements(entry);
    throw;
  }
}

// Deals the cards out one per student queue and turn, so that no class or group fills the grid
// before the others get a start. Duplicates are dropped first. With queues {a1,a2,a3}, {b1,b2} and
// {c1} the order is a1 b1 c1, then b2 a2, then a3: the starting queue shifts by one each turn and
// exhausted queues drop out.
QStringList IncrementalPlacementPlanner::streaming_order(const QStringList& lesson_ids) const {
  const QStringList ids = sorted_distinct(lesson_ids);
  if (ids.isEmpty()) return {};
  const ProjectAggregate& project = session_.project();
  const QHash<QString, int> pressure = resource_pressure(session_.project(), ids);
  std::map<QString, QStringList, decltype(&code_point_less)> queues(&code_point_less);
  for (const QString& id : ids) queues[student_key(project, id)].push_back(id);
  const auto duration = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card == nullptr ? 0 : card->duration_units;
  };
  for (auto& [key, queue] : queues) {
    std::stable_sort(queue.begin(), queue.end(), [&](const QString& a, const QString& b) {
      // Both values are negated so that the ascending sort puts the highest pressure first, then
      // the longest card. The id settles what is left, so equal cards don't depend on the order of
      // the input.
      const auto key_of = [&](const QString& id) { return std::make_tuple(-pressure.value(id), -duration(id)); };
      if (key_of(a) != key_of(b)) return key_of(a) < key_of(b);
      return code_point_less(a, b);
    });
  }
  // The pointers refer to the map's own queues, which must not change from here on.
  std::vector<const QStringList*> active;
  for (const auto& [key, queue] : queues) active.push_back(&queue);
  QStringList order;
  for (std::size_t turn = 0; !active.empty(); ++turn) {
    std::vector<const QStringList*> rotated = active;
    std::rotate(rotated.begin(), rotated.begin() + static_cast<std::ptrdiff_t>(turn % rotated.size()), rotated.end());
    for (const QStringList* queue : rotated) order.push_back(queue->at(static_cast<qsizetype>(turn)));
    // Only queues with a card at the next index stay, which is what keeps the access by turn above
    // within range.
    std::erase_if(active, [&](const QStringList* queue) { return queue->size() <= static_cast<qsizetype>(turn + 1); });
  }
  return order;
}

// Places the cards one by one and returns the ids it couldn't place. The load index is built once
// and updated after each success, so the given profile has to be the active one throughout.
QStringList IncrementalPlacementPlanner::place_large_singleton_cards(const QString& profile_id,
                                                                     const QStringList& lesson_ids,
                                                                     ConstructionState& state) {
  const QStringList order = streaming_order(lesson_ids);
  if (order.isEmpty()) return {};
  const std::vector<GridCell> cells = profile_cells(profile_id);
  ProfileLoadIndex loads = ProfileLoadIndex::build(session_.project(), profile_id, session_.all_grid_starts(),
                                                   principles_.student_core_card_ids());
  QStringList failed;
  const auto progress = [&] {
    report(std::min(state.total, static_cast<int>(state.completed.size())), state.total, stage_texts::PLACING_STAGE);
  };
  for (qsizetype position = 0; position < order.size(); ++position) {
    const QString& id = order[position];
    if (stop_requested()) {
      // The current card and all after it are handed back as failed but not marked as completed,
      // unlike a card that was tried and found no start. The progress count thus covers just the
      // cards that were attempted.
      failed.append(order.mid(position));
      break;
    }
    const std::optional<PlannerCandidate> found = candidate(id, cells, loads);
    // A refused move is treated like a missing candidate: the card is reported as failed and the
    // load index isn't changed.
    if (!found || !session_.move_lesson(id, found->target, profile_id, found->teaching_period_id)) {
      failed.push_back(id);
      state.completed.insert(id);
      progress();
      continue;
    }
    const Placement& stored = session_.project().placements.at(id);
    const auto [status, message] = assignment_presentation(id, profile_id, found->target, found->preview);
    state.assignments.push_back({.lesson_id = id,
                                 .profile_id = profile_id,
                                 .target = found->target,
                                 .status = status,
                                 .message = message,
                                 .teaching_period_id = stored.teaching_period_id});
    state.completed.insert(id);
    // Without this update the next card would be ranked as if this cell were still free of load.
    loads.add(session_.project().lesson_cards.at(id), found->target);
    progress();
  }
  return failed;
}

// Returns false for an unknown card, a refused move and a validation error alike; other exceptions
// pass through. An assignment that names no period falls back on the one that the card gets under
// the current view.
bool IncrementalPlacementPlanner::move_assignment(const PlannedAssignment& assignment, GridCell target) {
  const LessonCard* card = session_.project().lesson_cards.find(assignment.lesson_id);
  if (card == nullptr) return false;
  const std::optional<QString> period =
      assignment.teaching_period_id ? assignment.teaching_period_id
                                    : card_period_id(*card, session_.view().teaching_period_id);
  // A trial move may aim a card at a start its whole length does not fit from (a double
  // lesson swapped into the day's last slot); the service refuses it before changing
  // anything, and for the caller that is a move that did not happen.
  try {
    return session_.move_lesson(assignment.lesson_id, target, assignment.profile_id, period);
  } catch (const ValidationError&) {
    return false;
  }
}

// A move to no target takes the card off the grid. A card that isn't placed gives false and causes
// no move.
bool IncrementalPlacementPlanner::remove_assignment(const PlannedAssignment& assignment) {
  if (!session_.project().placements.contains(assignment.lesson_id)) return false;
  return session_.move_lesson(assignment.lesson_id, std::nullopt, assignment.profile_id, std::nullopt);
}

// Finds a start without placing the card. The load index is built afresh on each call, so the
// result reflects trial moves made since the last one, at the price of a full build. The limits
// come from the strategy passed in, not from the planner's construction strategy.
std::optional<PlannedAssignment> IncrementalPlacementPlanner::candidate_assignment(const QString& lesson_id,
                                                                                   const QString& profile_id,
                                                                                   const std::vector<GridCell>& cells,
                                                                                   const PlannerStrategy& strategy) {
  const ProfileLoadIndex loads = ProfileLoadIndex::build(session_.project(), profile_id, session_.all_grid_starts(),
                                                         principles_.student_core_card_ids());
  const std::optional<PlannerCandidate> found =
      candidate(lesson_id, cells, loads,
                {.valid_candidate_limit = strategy.valid_candidate_limit,
                 .target_evaluation_limit = strategy.target_evaluation_limit});
  if (!found) return std::nullopt;
  PlannedAssignment assignment = assignment_for(lesson_id, profile_id, found->target, found->preview);
  // The shared builder leaves the period empty. Without this line a later move would use the
  // view's period instead of the one the candidate was checked for.
  assignment.teaching_period_id = found->teaching_period_id;
  return assignment;
}

PlannedAssignment IncrementalPlacementPlanner::assignment_for(const QString& lesson_id, const QString& profile_id,
                                                              GridCell target, const PlacementPreview& preview) const {
  const auto [status, message] = assignment_presentation(lesson_id, profile_id, target, preview);
  return {.lesson_id = lesson_id, .profile_id = profile_id, .target = target, .status = status, .message = message};
}

// The first warning or suggestion of the option colours the whole unit: each member gets the
// warning status, even one with a message of its own. The text is the member's own principle
// message if there is one, then that advisory, then the unit's label. The shared connection id
// keeps the members recognisable as one unit.
std::vector<PlannedAssignment> IncrementalPlacementPlanner::compound_assignments(
    const LinkedPlanningUnit& unit, const BatchCompoundOption& option) const {
  QString advisory;
  for (const CheckIssue& issue : option.issues) {
    if (issue.severity == u"warning" || issue.severity == u"suggestion") {
      advisory = issue.description;
      break;
    }
  }
  std::vector<PlannedAssignment> assignments;
  for (const BatchCompoundAssignment& member : option.layout) {
    QString message = principles_.classify_candidate(member.lesson_id, member.target, member.profile_id).message_hu();
    if (message.isEmpty()) message = advisory;
    if (message.isEmpty()) message = unit.label();
    assignments.push_back({.lesson_id = member.lesson_id,
                           .profile_id = member.profile_id,
                           .target = member.target,
                           .status = advisory.isEmpty() ? u"allowed"_s : u"warning"_s,
                           .message = message,
                           .connection_label = unit.label(),
                           .connection_id = unit.identifier,
                           .teaching_period_id = member.teaching_period_id});
  }
  return assignments;
}

// All the cards are lifted before any is put back. If two cards have swapped cells, restoring them
// one at a time would move the first onto a cell that the second still holds.
void IncrementalPlacementPlanner::restore_removed(const std::vector<PlannedAssignment>& assignments) {
  for (const PlannedAssignment& assignment : assignments) {
    if (session_.project().placements.contains(assignment.lesson_id)) remove_assignment(assignment);
  }
  for (const PlannedAssignment& assignment : assignments) move_assignment(assignment, assignment.target);
}

}  // namespace zorvek
