/*
 * Supplies the preset budgets, checks budgets built from given fields, shortens them in time and
 * decides whether a budget takes a run of a given card count. A missing time limit means no limit
 * throughout. Limits of zero pass the field checks but are refused as leaving no search.
 */
#include "application/planning/services/search_budget.h"

#include "domain/errors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A missing limit passes; NaN, infinity and negative values fail.
bool finite_non_negative(const std::optional<double>& seconds) {
  return !seconds || (std::isfinite(*seconds) && *seconds >= 0.0);
}

}  // namespace

SearchBudget SearchBudget::quick() {
  // The soft limit lies below the hard one in every preset, here by 3 s, so some time remains
  // after the improvement phase for the rest of the run.
  return {.name = u"Gyors vizsgálat"_s, .state_limit = 20000, .max_cards = 5000, .soft_time_limit_s = 12.0,
          .hard_time_limit_s = 15.0, .strategy = u"quick"_s};
}

SearchBudget SearchBudget::normal() {
  return {.name = u"Normál vizsgálat"_s, .state_limit = 200000, .max_cards = 10000, .soft_time_limit_s = 75.0,
          .hard_time_limit_s = 80.0, .strategy = u"normal"_s};
}

SearchBudget SearchBudget::thorough() {
  return {.name = u"Alapos vizsgálat"_s, .state_limit = 1000000, .max_cards = 50000, .soft_time_limit_s = 285.0,
          .hard_time_limit_s = 300.0, .strategy = u"deep"_s};
}

SearchBudget SearchBudget::very_thorough() {
  return {.name = u"Nagyon alapos vizsgálat"_s, .state_limit = 3000000, .max_cards = 150000,
          .soft_time_limit_s = 870.0, .hard_time_limit_s = 900.0, .strategy = u"deep"_s};
}

PlannerBudgetHints SearchBudget::planner_hints() const {
  return {.strategy = strategy, .name = name, .hard_time_limit_s = hard_time_limit_s};
}

SearchBudget make_search_budget(SearchBudget fields) {
  if (fields.state_limit < 0 || fields.max_cards < 0) {
    throw ValidationError(QStringLiteral("A keresési keret értékei nem lehetnek negatívak."));
  }
  if (fields.strategy != u"deep" && fields.strategy != u"quick" && fields.strategy != u"normal") {
    throw ValidationError(QStringLiteral("Ismeretlen automatikus tervezési stratégia."));
  }
  if (!finite_non_negative(fields.soft_time_limit_s)) {
    throw ValidationError(QStringLiteral("A puha időkeret véges, nem negatív szám legyen."));
  }
  if (!finite_non_negative(fields.hard_time_limit_s)) {
    throw ValidationError(QStringLiteral("A kemény időkeret véges, nem negatív szám legyen."));
  }
  // Both values are known to be finite here, so the comparison is reliable. Equal limits pass.
  if (fields.soft_time_limit_s && fields.hard_time_limit_s && *fields.soft_time_limit_s > *fields.hard_time_limit_s) {
    throw ValidationError(QStringLiteral("A puha időkeret nem lehet hosszabb a kemény időkeretnél."));
  }
  return fields;
}

SearchBudget scaled_in_time(SearchBudget budget, double factor) {
  // Written as a negated range test so that NaN is refused too.
  if (!(factor > 0.0 && factor <= 1.0)) throw std::logic_error("A time scale lies in (0, 1].");
  // One factor for both keeps the soft limit at or below the hard one: the normal preset scaled by
  // 0.1 gets 7.5 s and 8 s.
  if (budget.soft_time_limit_s) *budget.soft_time_limit_s *= factor;
  if (budget.hard_time_limit_s) *budget.hard_time_limit_s *= factor;
  return budget;
}

std::optional<BudgetRefusal> budget_refusal(const SearchBudget& budget, qsizetype card_count) {
  // A card limit of zero must not count as too many cards, so it falls through to NoSearch. With
  // the quick preset 5000 cards are accepted and 5001 are refused.
  if (budget.max_cards > 0 && card_count > budget.max_cards) return BudgetRefusal::TooManyCards;
  if (budget.state_limit <= 0 || budget.max_cards <= 0) return BudgetRefusal::NoSearch;
  return std::nullopt;
}

QString too_many_cards_message() {
  return u"A kijelölt órakártyák száma meghaladja a választott tervezési mód ajánlott méretét."_s;
}


}  // namespace zorvek
