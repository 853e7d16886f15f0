#pragma once

#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/planner_strategy.h"
#include "domain/errors.h"

#include <QString>
#include <QStringView>

#include <QtGlobal>

#include <optional>
#include <utility>

namespace zorvek {

// A set of fewer cards than this is solved quickly enough without domains built ahead.
inline constexpr int MIN_PREPARED_GLOBAL_CARDS = 32;

// What a run takes from the depth of its budget. The placement, optimisation and
// regeneration services, the domain preparation and the planning page read a budget's depth
// through this record.
struct PlanningDepthSettings {
  PlanningDepth depth = PlanningDepth::Normal;
  PlannerStrategy strategy{};  // the engine's search limits
  // Whether the exact global construction may run on a frontier of more than
  // LARGE_GLOBAL_FRONTIER_LIMIT cards, and the time limit it then has.
  bool large_global_construction = false;
  double global_construction_time_limit_s = 0.0;
};

// The key of a depth, as the planning page's settings and the command lines name it:
// "quick", "normal", "thorough" or "very_thorough".
QString planning_depth_key(PlanningDepth depth);
// The depth of its key; none for any other text, which whoever read it refuses with
// unknown_depth_error.
std::optional<PlanningDepth> parse_planning_depth_key(QStringView key);
// The Hungarian refusal of a depth named by a text that names none.
ValidationError unknown_depth_error(const QString& name);

// The preset budget of a depth.
SearchBudget depth_preset(PlanningDepth depth);

// The depth of a budget (see planning_depth of the planner's budget hints); a budget whose
// strategy names no depth is refused with a ValidationError, wherever it came from.
PlanningDepth planning_depth(const SearchBudget& budget);
PlanningDepthSettings planning_depth_settings(const SearchBudget& budget);

// Whether the engine's exact global construction may run on frontiers of more than 240
// cards (a very thorough budget), and the time limit it then has: a quarter of the hard
// limit, at least 120 s and at most 240 s.
std::pair<bool, double> large_global_construction_settings(const SearchBudget& budget);

// The preset whose whole run a deeper run makes first, so that it never ends worse than a
// shallower one: quick before normal, normal before thorough, thorough before very thorough;
// none for a budget without room for a second stage as long again. A preset shortened by
// scaled_in_time stages the shallower preset shortened alike. The placement and the
// regeneration services both stage their runs so, through run_in_depth_stages.
std::optional<SearchBudget> shallower_stage_budget(const SearchBudget& budget);

// The budget of a later stage: the time that the stages before spent taken off its limits.
SearchBudget budget_after_stage(SearchBudget budget, double spent_s);

// Whether runs of the depth build global domains ahead at all: thorough and very thorough.
bool prepares_global_domains(PlanningDepth depth);

// The candidate limit with which the global domains of a set of that many cards are built
// ahead of a run at the depth, or none when the run would not use them. Only a depth that
// prepares global domains does; a set of at most LARGE_GLOBAL_FRONTIER_LIMIT cards from
// MIN_PREPARED_GLOBAL_CARDS cards on, with the strategy's global candidate limit; a larger
// one only when the large construction may run, with the default limit.
std::optional<int> prepared_candidate_limit(const PlanningDepthSettings& settings, qsizetype card_count);

}  // namespace zorvek
