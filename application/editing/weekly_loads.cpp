/*
 * Sums the weekly load of teachers and classes in half lessons, once for all counted cards and
 * once for the placed ones. Teachers are added up card by card, while classes get their numbers
 * from the slot demand over the compiled planning graph.
 */
#include "application/editing/weekly_loads.h"

#include "application/checks/compound_planning_graph.h"
#include "application/editing/class_weekly_slot_demand.h"

#include <QStringList>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

bool is_counted(const ProjectAggregate& project, const LessonCard& card) {
  return card.planning_enabled || project.placements.contains(card.id);
}

}  // namespace

std::map<QString, TeacherLoad> teacher_weekly_loads(const ProjectAggregate& project) {
  std::map<QString, TeacherLoad> loads;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!is_counted(project, card)) continue;
    // A stored weight wins; without one it is worked out from duration and week mode.
    const int weight = card.weekly_weight_half_units
                           ? *card.weekly_weight_half_units
                           : lesson_card_weekly_weight(card.duration_units, card.week_mode);
    const bool placed = project.placements.contains(id);
    for (const QString& teacher_id : card.all_teacher_ids()) {
      // The first access creates a zero entry. A card of weight 4 with two teachers adds 4 to
      // each, not 2.
      TeacherLoad& load = loads[teacher_id];
      load.total_half_units += weight;
      if (placed) load.placed_half_units += weight;
    }
  }
  return loads;
}

std::map<QString, TeacherLoad> class_weekly_loads(const ProjectAggregate& project) {
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
  QStringList counted;
  QStringList placed;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!is_counted(project, card)) continue;
    counted.push_back(id);
    if (project.placements.contains(id)) placed.push_back(id);
  }
  // One graph serves both calls, so the total and the placed part rest on the same linked units.
  const std::map<QString, int> total = class_weekly_slot_demand(project, counted, &graph);
  const std::map<QString, int> placed_demand = class_weekly_slot_demand(project, placed, &graph);
  std::map<QString, TeacherLoad> loads;
  for (const auto& [class_id, units] : total) {
    const auto found = placed_demand.find(class_id);
    // A class with no placed demand is missing from the second map and gets 0.
    loads[class_id] = {.placed_half_units = found == placed_demand.end() ? 0 : found->second,
                       .total_half_units = units};
  }
  return loads;
}

QString format_hours(int half_units) {
  const int whole = half_units / 2;
  return half_units % 2 == 0 ? QString::number(whole) : QString::number(whole) + u",5"_s;
}

}  // namespace zorvek
