#pragma once

#include "application/planning/services/search_budget.h"
#include "fingerprints/canonical_data.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// The verdict of an optimisation run of placed cards.
enum class OptimisationStatus { Improved, NoBetterPlan, NotProven, Cancelled, Stale, InvalidConfiguration, NoMovable };
// The verdict of a regeneration run of part or all of the timetable.
enum class RegenerationStatus { Complete, ImprovedScope, NoPlan, NotProven, Cancelled, Stale, InvalidConfiguration };

QString optimisation_status_value(OptimisationStatus status);
QString optimisation_status_label(OptimisationStatus status);
QString regeneration_status_value(RegenerationStatus status);
QString regeneration_status_label(RegenerationStatus status);

// The cards that one optimisation or regeneration run must leave where they are. Build it
// with make_planning_protection, which sorts the ids and drops repeats.
struct PlanningProtection {
  QStringList protected_card_ids{};

  bool operator==(const PlanningProtection&) const = default;

  // SHA-256 of {"protected_card_ids":[…]}: ties a change set to the protection it kept.
  QString fingerprint() const;
};

// The canonical form that the fingerprint hashes.
CanonicalData canonical_data(const PlanningProtection& protection);

// Raises ValidationError "A védelem csak nem üres stabil kártya-ID-kat tartalmazhat."
// for an empty id.
PlanningProtection make_planning_protection(QStringList protected_card_ids);

// A full regeneration may move every lesson: its change budget is the largest one a planner
// can set, so that the budget never refuses the proposal it asked for.
inline constexpr int FULL_REGENERATION_CHANGE_BUDGET = 10000;

// The budget, the change budget (the most atomic units a proposal may change) and the flags
// of an optimisation or regeneration run. Build it with make_optimisation_settings.
struct OptimisationSettings {
  SearchBudget budget = SearchBudget::normal();
  int change_budget = 24;
  bool accept_scope_closure = false;
  bool full_regeneration = false;

  bool operator==(const OptimisationSettings&) const = default;

  // Over every field, the budget's six included.
  QString fingerprint() const;
};

// The canonical form that the fingerprint hashes.
CanonicalData canonical_data(const OptimisationSettings& settings);

// Raises ValidationError "A változtatási keret nem lehet negatív." for a negative
// change budget.
OptimisationSettings make_optimisation_settings(OptimisationSettings fields);

}  // namespace zorvek
