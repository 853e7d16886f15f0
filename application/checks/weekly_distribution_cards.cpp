#include "application/checks/weekly_distribution_cards.h"

#include "application/checks/placement_fact.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/timetable/site_travel.h"

#include <QSet>

namespace zorvek {

std::vector<const LessonCard*> weekly_distribution_cards(const ProjectAggregate& project, const TimetableRule& rule) {
  const QStringList structures = RuleConfig(rule.config).ids_or(u"lesson_structure_ids", {});
  QSet<QString> structure_cards;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active && structures.contains(occurrence.structure_id)) structure_cards.insert(occurrence.lesson_card_id);
  }
  TimetableRule any_profile = rule;
  any_profile.targets.schedule_profiles.clear();
  const RuleScopeMatcher scope(any_profile, {.hashed = false});
  std::vector<const LessonCard*> cards;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.planning_enabled) continue;
    bool counted = false;
    if (!structures.isEmpty()) {
      counted = structure_cards.contains(id);
    } else {
      PlacementFact probe;
      probe.card = &card;
      counted = scope.matches(project, probe);
    }
    if (counted) cards.push_back(&card);
  }
  return cards;
}

bool lessons_in_distribution_bucket(const LessonCard& card, const QString& week, const QString& teaching_period_id) {
  if (!effective_weeks(card.week_mode).contains(week)) return false;
  return !(card.period_scope_kind == u"specific_period" && card.teaching_period_id &&
           *card.teaching_period_id != teaching_period_id);
}

}  // namespace zorvek
