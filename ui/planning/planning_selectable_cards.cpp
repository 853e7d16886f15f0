/*
 * Collects the cards that can be picked by hand for a planning run. The project decides which
 * cards qualify, and the grid's display data only supplies their labels.
 */
#include "ui/planning/planning_selectable_cards.h"

#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

QList<PlanningChoice> planning_selectable_cards(const SessionCommands& commands, const SessionGrid& grid) {
  const ProjectAggregate& project = commands.project();
  std::vector<std::tuple<HungarianSortKey, QString, QString>> keyed;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.planning_enabled || project.placements.contains(id)) continue;
    QString text = id;
    if (const LessonDisplay* display = grid.lessons().find(id)) {
      QStringList parts;
      for (const QString& part : {display->subject, display->group, display->teacher}) {
        if (!part.isEmpty() && part != QStringLiteral("—")) parts.push_back(part);
      }
      if (!parts.isEmpty()) text = parts.join(QStringLiteral(" · "));
    }
    keyed.emplace_back(hungarian_natural_key(text), text, id);
  }
  // The id closes the tuple, so cards with the same label still come in a fixed order.
  std::sort(keyed.begin(), keyed.end());
  QList<PlanningChoice> rows;
  rows.reserve(static_cast<qsizetype>(keyed.size()));
  // The texts are moved out, so keyed must not be read after this loop.
  for (auto& [folded, text, id] : keyed) rows.push_back({.label = std::move(text), .value = std::move(id)});
  return rows;
}

}  // namespace zorvek
