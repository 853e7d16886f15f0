/*
 * Turns a card's period scope into the teaching periods to plan it in, either as a list of choices
 * or as a single one.
 */
#include "application/planning/engine/card_period_ids.h"

#include "application/timetable/timetable_view_state.h"

namespace zorvek {

using namespace Qt::StringLiterals;

std::vector<std::optional<QString>> card_period_ids(const ProjectAggregate& project, const LessonCard& card,
                                                    const QString& profile_id, const std::optional<QString>& fallback) {
  // One absent entry, not an empty list, so a caller's loop still runs once.
  if (card.period_scope_kind == u"all_periods") return {std::nullopt};
  if (card.period_scope_kind == u"specific_period") return {card.teaching_period_id};
  const QStringList ordered = ordered_teaching_period_ids(project, profile_id);
  if (ordered.isEmpty()) return {fallback};
  std::vector<std::optional<QString>> ids;
  for (const QString& id : ordered) ids.emplace_back(id);
  return ids;
}

std::optional<QString> card_period_id(const LessonCard& card, const std::optional<QString>& fallback) {
  if (card.period_scope_kind == u"specific_period") return card.teaching_period_id;
  // Cards scoped to all periods also get the fallback here, unlike in the list above.
  return fallback;
}

}  // namespace zorvek
