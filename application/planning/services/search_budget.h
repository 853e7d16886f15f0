#pragma once

#include "application/planning/workspace/planner_strategy.h"
#include "fingerprints/canonical_data.h"

#include <QString>

#include <optional>

namespace zorvek {

// The bounds of one planning run: how many candidate targets the engine may explore, how
// many cards the run accepts, the soft limit of the timed improvement phase and the hard
// limit of the whole run, and the search strategy. Build one with make_search_budget or take
// a preset.
struct SearchBudget {
  QString name{};
  int state_limit = 0;
  int max_cards = 0;
  std::optional<double> soft_time_limit_s{};
  std::optional<double> hard_time_limit_s{};
  QString strategy = QStringLiteral("normal");  // "quick", "normal" or "deep"

  bool operator==(const SearchBudget&) const = default;

  static SearchBudget quick();
  static SearchBudget normal();  // the default wherever a budget is missing
  static SearchBudget thorough();
  static SearchBudget very_thorough();

  // What the engine reads of it to choose its search stage.
  PlannerBudgetHints planner_hints() const;
};

// The budget as given, or ValidationError with the Hungarian message of the first
// failed check: negative limits, an unknown strategy, a soft or hard limit that is not a
// finite non-negative number, a soft limit above the hard one.
SearchBudget make_search_budget(SearchBudget fields);

// The budget with both time limits multiplied by the factor (at most 1): the same depth and
// search limits over a shorter time, under the same name. The tests run the presets so on
// small schools; a staged run shortens its shallower stage alike (shallower_stage_budget).
SearchBudget scaled_in_time(SearchBudget budget, double factor);

CanonicalData canonical_data(const SearchBudget& budget);

// Why a budget takes no run over that many cards, which every planning mode tells before it
// starts: more cards than the preset is meant for, or no room to search at all.
enum class BudgetRefusal { TooManyCards, NoSearch };
std::optional<BudgetRefusal> budget_refusal(const SearchBudget& budget, qsizetype card_count);

// The Hungarian message of TooManyCards, the same in every mode; each mode words NoSearch by
// what it would have made.
QString too_many_cards_message();

}  // namespace zorvek
