#pragma once

#include "application/timetable/grid_cell.h"
#include "domain/records/placement.h"

#include <QString>

#include <optional>

namespace zorvek {

class SessionCommands;
class SessionGrid;

// How the planning results name what they list, from the live project's own names: a card, a
// profile, a placement and a grid target of the planner.
class PlanningResultTexts {
 public:
  PlanningResultTexts(const SessionCommands& commands, const SessionGrid& grid) : commands_(commands), grid_(grid) {}

  QString card_label(const QString& card_id) const;
  QString profile_name(const QString& profile_id) const;
  QString placement_text(const std::optional<Placement>& placement) const;
  QString target_text(const std::optional<GridCell>& target, const QString& profile_id) const;

 private:
  const SessionCommands& commands_;
  const SessionGrid& grid_;
};

}  // namespace zorvek
