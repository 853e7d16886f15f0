/*
 * Gathers the choices of the start dialog from the settings panel, the project and the grid into
 * one value. Scope options are copied from the combo box in its own order, while the entity lists
 * are built from the project's active entries and sorted here. The result is a picture of the
 * moment of the call, so it has to be built again after the project or the selection changes.
 */
#include "ui/planning/planning_start_scope_data.h"

#include "editing_session/session_commands.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/planning/planning_selectable_cards.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/combo_fields.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

namespace {

// The active entities of a map as (name, id), in Hungarian alphabetical order of the name, then id.
template <typename Map>
QList<PlanningChoice> active_by_name(const Map& map) {
  // The sort key stands first and the id second, so names with equal keys still get a fixed order.
  // The name is only carried along for the label.
  std::vector<std::tuple<HungarianSortKey, QString, QString>> keyed;
  for (const auto& [id, entity] : map) {
    if (entity.active) keyed.emplace_back(hungarian_natural_key(entity.name), id, entity.name);
  }
  std::sort(keyed.begin(), keyed.end());
  QList<PlanningChoice> choices;
  // The bindings refer to the tuples themselves, so the moves empty them. keyed must not be read
  // after this loop.
  for (auto& [folded, id, name] : keyed) choices.push_back({.label = std::move(name), .value = std::move(id)});
  return choices;
}

// The active teaching days in the order of the week, profile by profile, each named with its
// profile so that equal day names of two profiles stay apart.
QList<PlanningChoice> active_days(const ProjectAggregate& project) {
  // Compared from left to right: profile order, weekday, order within the day, then id. For
  // example (0, 4, 0) comes before (1, 0, 0), because the profile outranks the weekday.
  std::vector<std::tuple<int, int, int, QString, QString>> keyed;
  for (const auto& [id, day] : project.teaching_days) {
    if (!day.active) continue;
    // A day whose profile isn't found is still offered, under its bare name and with profile order
    // 0.
    const ScheduleProfile* profile = project.schedule_profiles.find(day.schedule_profile_id);
    const QString label = profile ? profile->name + QStringLiteral(" · ") + day.name : day.name;
    keyed.emplace_back(profile ? profile->sort_order : 0, day.weekday_key, day.sort_order, id, label);
  }
  std::sort(keyed.begin(), keyed.end());
  QList<PlanningChoice> choices;
  for (auto& [profile_order, weekday, day_order, id, label] : keyed) {
    choices.push_back({.label = std::move(label), .value = std::move(id)});
  }
  return choices;
}

}  // namespace

PlanningStartScopeData planning_start_scope_data(const PlanningSettingsPanel& settings, const SessionCommands& commands,
                                                 const SessionGrid& grid) {
  PlanningStartScopeData start_data;
  const ComboField* scope_combo = settings.scope_combo;
  for (int index = 0; index < scope_combo->count(); ++index) {
    const QString key = scope_combo->itemData(index).toString();
    // An entry without item data gets the key "view", so no option is passed on with an empty
    // value. No list is stored under that key below.
    start_data.scope_options.push_back(
        {.label = scope_combo->itemText(index), .value = key.isEmpty() ? QStringLiteral("view") : key});
  }
  const ProjectAggregate& project = commands.project();
  start_data.entities_by_key.insert(QStringLiteral("classes"), active_by_name(project.classes));
  start_data.entities_by_key.insert(QStringLiteral("groups"), active_by_name(project.groups));
  start_data.entities_by_key.insert(QStringLiteral("teachers"), active_by_name(project.teachers));
  start_data.entities_by_key.insert(QStringLiteral("rooms"), active_by_name(project.rooms));
  start_data.entities_by_key.insert(QStringLiteral("sites"), active_by_name(project.sites));
  start_data.entities_by_key.insert(QStringLiteral("days"), active_days(project));
  // Unlike the lists above, this one depends on the grid as well as on the project.
  start_data.entities_by_key.insert(QStringLiteral("selected"), planning_selectable_cards(commands, grid));
  start_data.current_key = settings.scope_key();
  start_data.selected_ids = settings.scope_entities->selected_ids();
  return start_data;
}

}  // namespace zorvek
