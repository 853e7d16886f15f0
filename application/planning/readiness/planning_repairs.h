#pragma once

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

// One repair that the planning diagnosis offers: rules to soften ("downgrade_rules") or cards
// to take out of automatic planning ("disable_cards"), which are selectable, or a finding for
// a person to review ("review_relations", "review_profile", "review_preflight"), which is not.
struct PlanningRepairAction {
  QString id{};
  QString code{};
  QString title_hu{};
  QString reason_hu{};
  QString change_hu{};
  QString action_kind{};
  bool selectable = false;
  bool recommended = false;
  QStringList card_ids{};
  QStringList rule_ids{};
  QStringList class_ids{};

  bool operator==(const PlanningRepairAction&) const = default;
};

struct PlanningRepairReport {
  QList<PlanningRepairAction> actions{};
  QStringList selected_card_ids{};

  bool operator==(const PlanningRepairReport&) const = default;

  // The actions that the user may choose, and those only shown for review, in report order.
  QList<PlanningRepairAction> applicable_actions() const;
  QList<PlanningRepairAction> review_actions() const;
};

// A validated copy of the project with the chosen applicable actions of the report carried
// out in id order: the rules of a "downgrade_rules" action become recommended, the cards of a
// "disable_cards" action leave automatic planning, each with a new update time. Raises
// ValidationError for an id that names no applicable action, for a rule or card that is gone,
// for an action of another kind, and with the validation's message for a refused copy.
ProjectAggregate apply_planning_repairs(const ProjectAggregate& project, const PlanningRepairReport& report,
                                        const QStringList& action_ids);

}  // namespace zorvek
