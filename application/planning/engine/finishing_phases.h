#pragma once

#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/global_student_gap_positions.h"

#include <QString>

namespace zorvek {

// The candidate budget of the partial rescue, shared by the profiles that hold assignments.
int partial_rescue_budget(const QString& strategy_identifier);
// Each profile's share of the budget: never less than 8.
int partial_rescue_limit(const QString& strategy_identifier, int affected_profiles);
// The most cards of one neighbourhood of the coverage repair: 100 under quick, else 240.
int coverage_neighbourhood_limit(const QString& strategy_identifier);

}  // namespace zorvek
