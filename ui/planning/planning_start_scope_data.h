#pragma once

#include "ui/planning/planning_mode_dialog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

class SessionCommands;
class SessionGrid;
class PlanningSettingsPanel;

// What the start dialog offers: every entry of the settings' scope list as (text, key), the
// active entities of each kind that has a list as (label, id), the current kind and the
// sorted ids selected in its entity list.
struct PlanningStartScopeData {
  QList<PlanningChoice> scope_options{};
  QHash<QString, QList<PlanningChoice>> entities_by_key{};
  QString current_key{};
  QStringList selected_ids{};
};

PlanningStartScopeData planning_start_scope_data(const PlanningSettingsPanel& settings, const SessionCommands& commands,
                                                 const SessionGrid& grid);

}  // namespace zorvek
