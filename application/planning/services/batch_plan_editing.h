#pragma once

#include "application/checks/check_service.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/project_aggregate.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace zorvek {

// What editing a plan preview reads of the session: the open project with its check service
// and active rules, the viewed profile and week.
struct BatchPlanEditContext {
  const ProjectAggregate& project;
  CheckService& checks;
  const QList<TimetableRule>& active_rules;
  QString viewed_profile_id{};
  QDate view_week_start{};
};

// The targets the card may take in the plan, its current target first; empty for a card
// the plan was not made for, a pending card, one without a profile or a stale plan.
std::vector<PlacementSuggestion> batch_plan_target_options(const BatchPlanEditContext& context,
                                                           const BatchPlacementPlan& plan, const QString& lesson_id);

// The plan with the card at the target, or the same plan when that is not possible. A card
// of a linked unit moves only with its whole unit: a skipped member brings every member of
// its unit back in a layout that puts it at the target, each with its own item.
BatchPlacementPlan set_batch_plan_target(const BatchPlanEditContext& context, const BatchPlacementPlan& plan,
                                         const QString& lesson_id, GridCell target);

// The plan without the card and the rest of its linked unit, each with a "user_skipped"
// skip; the same plan when the card has no item or the plan is stale.
BatchPlacementPlan skip_batch_plan_item(const BatchPlanEditContext& context, const BatchPlacementPlan& plan,
                                        const QString& lesson_id);

}  // namespace zorvek
