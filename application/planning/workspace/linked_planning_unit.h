#pragma once

#include "application/checks/compound_planning_graph.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

// One linked unit of cards that must be placed together: one component of the compound
// planning graph, narrowed to the requested cards.
struct LinkedPlanningUnit {
  QString identifier{};
  QString rule_id{};  // the component's first rule id; empty when it has none
  QString kind{};     // "invalid", "parallel", "alternating", "consecutive" or "compound"
  QString rule_name{};
  QString profile_id{};        // empty when formed across profiles
  QStringList lesson_ids{};    // requested members, ascending
  QList<int> start_offsets{};  // per member: slots after the component's earliest member
  QStringList rule_ids{};      // ascending
  QList<CompoundRelation> relations{};
  QString issue_code{};     // why the unit cannot be planned; empty for a valid unit
  QString issue_message{};  // Hungarian

  bool operator==(const LinkedPlanningUnit&) const = default;

  // The name under which the unit appears in items and skips.
  QString label() const;
};

}  // namespace zorvek
