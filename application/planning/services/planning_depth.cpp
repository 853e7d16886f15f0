/*
 * Derives from a search budget what a run needs to know about its depth: the planner strategy, the
 * limits of the large global construction, the shallower stage to run first and the candidate
 * limit for domains prepared ahead. Most of it goes through planning_depth, which throws for a
 * budget that names no depth. For staging, shallower_stage_budget gives the earlier budget and
 * budget_after_stage then charges the time spent to the later one.
 */
#include "application/planning/services/planning_depth.h"

#include "application/planning/units/global_candidate_domains.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace zorvek {

namespace {

// Read in both directions, so a key written by planning_depth_key parses back to the same depth.
constexpr std::array<std::pair<PlanningDepth, QStringView>, 4> DEPTH_KEYS{{
    {PlanningDepth::Quick, u"quick"},
    {PlanningDepth::Normal, u"normal"},
    {PlanningDepth::Thorough, u"thorough"},
    {PlanningDepth::VeryThorough, u"very_thorough"},
}};

}  // namespace

QString planning_depth_key(PlanningDepth depth) {
  for (const auto& [known, key] : DEPTH_KEYS) {
    if (known == depth) return key.toString();
  }
  throw std::logic_error("Unknown planning depth.");
}

std::optional<PlanningDepth> parse_planning_depth_key(QStringView key) {
  for (const auto& [depth, depth_key] : DEPTH_KEYS) {
    if (key == depth_key) return depth;
  }
  return std::nullopt;
}

ValidationError unknown_depth_error(const QString& name) {
  return ValidationError(
      QStringLiteral("Ismeretlen tervezési mód: „%1”. Válassz a gyors, a normál, az alapos és a nagyon alapos mód "
                     "közül.")
          .arg(name));
}

SearchBudget depth_preset(PlanningDepth depth) {
  switch (depth) {
    case PlanningDepth::Quick:
      return SearchBudget::quick();
    case PlanningDepth::Normal:
      return SearchBudget::normal();
    case PlanningDepth::Thorough:
      return SearchBudget::thorough();
    case PlanningDepth::VeryThorough:
      return SearchBudget::very_thorough();
  }
  throw std::logic_error("Unknown planning depth.");
}

PlanningDepth planning_depth(const SearchBudget& budget) {
  // This calls the overload for planner hints, which returns an optional, so it is no recursion.
  if (const std::optional<PlanningDepth> depth = planning_depth(budget.planner_hints())) return *depth;
  throw unknown_depth_error(budget.strategy.isEmpty() ? budget.name : budget.strategy);
}

PlanningDepthSettings planning_depth_settings(const SearchBudget& budget) {
  const PlanningDepth depth = planning_depth(budget);
  const auto [large_global, global_time_limit] = large_global_construction_settings(budget);
  return {.depth = depth,
          .strategy = PlannerStrategy::for_depth(depth),
          .large_global_construction = large_global,
          .global_construction_time_limit_s = global_time_limit};
}

std::pair<bool, double> large_global_construction_settings(const SearchBudget& budget) {
  const double hard = budget.hard_time_limit_s.value_or(0.0);
  const bool enabled = planning_depth(budget) == PlanningDepth::VeryThorough;
  // Computed even when the construction is disabled. A hard limit of 400 s gives 100 and is raised
  // to 120, 600 s gives 150, and 1200 s gives 300 and is cut to 240; no hard limit counts as 0 and
  // gives 120.
  return {enabled, std::min(240.0, std::max(120.0, 0.25 * hard))};
}

namespace {

// How much shorter than its depth's preset the budget runs: a preset shortened by
// scaled_in_time keeps the preset's name; any other budget runs at full scale.
double time_scale(const SearchBudget& budget, const SearchBudget& preset) {
  // Both limits must exist and be positive, which also keeps the division below defined.
  if (budget.name != preset.name || !budget.hard_time_limit_s || !preset.hard_time_limit_s ||
      *preset.hard_time_limit_s <= 0.0 || *budget.hard_time_limit_s <= 0.0) {
    return 1.0;
  }
  // A budget of 30 s under a preset of 60 s gives 0.5; a longer one stays at 1.0.
  return std::min(1.0, *budget.hard_time_limit_s / *preset.hard_time_limit_s);
}

}  // namespace

std::optional<SearchBudget> shallower_stage_budget(const SearchBudget& budget) {
  const PlanningDepth depth = planning_depth(budget);
  if (depth == PlanningDepth::Quick || !budget.hard_time_limit_s) return std::nullopt;
  // Stepping down by one relies on the depths being declared from shallowest to deepest without
  // gaps; Quick has already returned above.
  const SearchBudget shallower = scaled_in_time(depth_preset(static_cast<PlanningDepth>(static_cast<int>(depth) - 1)),
                                                time_scale(budget, depth_preset(depth)));
  // With 30 s left of a 60 s preset, a shallower preset of 20 s shrinks to 10 s and is staged,
  // since 30 is at least twice 10.
  if (budget.max_cards < shallower.max_cards || *budget.hard_time_limit_s < 2.0 * *shallower.hard_time_limit_s) {
    return std::nullopt;
  }
  return shallower;
}

SearchBudget budget_after_stage(SearchBudget budget, double spent_s) {
  if (!budget.hard_time_limit_s) return budget;
  budget.hard_time_limit_s = std::max(0.0, *budget.hard_time_limit_s - spent_s);
  // The soft limit is capped, not reduced by the time spent: hard 60, soft 40 and 35 s spent leave
  // 25 and 25, while a soft limit of 10 would stay 10.
  if (budget.soft_time_limit_s) budget.soft_time_limit_s = std::min(*budget.soft_time_limit_s, *budget.hard_time_limit_s);
  return budget;
}

bool prepares_global_domains(PlanningDepth depth) {
  return depth == PlanningDepth::Thorough || depth == PlanningDepth::VeryThorough;
}

std::optional<int> prepared_candidate_limit(const PlanningDepthSettings& settings, qsizetype card_count) {
  if (!prepares_global_domains(settings.depth)) return std::nullopt;
  // The limit itself still belongs to the smaller sets, which take the strategy's candidate limit
  // below.
  if (card_count > LARGE_GLOBAL_FRONTIER_LIMIT) {
    if (!settings.large_global_construction) return std::nullopt;
    return GLOBAL_DEFAULT_CANDIDATE_LIMIT;
  }
  if (card_count < MIN_PREPARED_GLOBAL_CARDS) return std::nullopt;
  return global_candidate_limit(settings.strategy);
}

}  // namespace zorvek
