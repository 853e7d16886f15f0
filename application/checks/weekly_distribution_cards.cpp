/*
 * Decides which lesson cards a weekly distribution rule governs, and whether a card can fall in a
 * given week and teaching period. The cards of the rule's lesson structures take precedence, and
 * its scope is asked only when that set is empty. Placed facts and unplaced cards go through the
 * same choice.
 */
#include "application/checks/weekly_distribution_cards.h"

#include "application/checks/placement_fact.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/timetable/site_travel.h"

#include <QSet>

namespace zorvek {

QSet<QString> distribution_structure_cards(const ProjectAggregate& project, const TimetableRule& rule) {
  const QStringList structures = RuleConfig(rule.config).ids_or(u"lesson_structure_ids", {});
  QSet<QString> cards;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active && structures.contains(occurrence.structure_id)) cards.insert(occurrence.lesson_card_id);
  }
  return cards;
}

bool counts_for_distribution(const ProjectAggregate& project, const TimetableRule& rule,
                             const QSet<QString>& structure_cards, const PlacementFact& fact) {
  // An empty set means scope, even when the rule names structures but none has an active
  // occurrence.
  if (!structure_cards.isEmpty()) return structure_cards.contains(fact.card->id);
  return rule_matches_fact_scope(project, rule, fact);
}

std::vector<const LessonCard*> weekly_distribution_cards(const ProjectAggregate& project, const TimetableRule& rule) {
  const QSet<QString> structure_cards = distribution_structure_cards(project, rule);
  // The profiles are cleared on a copy, so the caller's rule keeps its own.
  TimetableRule any_profile = rule;
  any_profile.targets.schedule_profiles.clear();
  // counts_for_distribution, with one scope asked of every card.
  const RuleScopeMatcher scope(any_profile);
  std::vector<const LessonCard*> cards;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.planning_enabled) continue;
    // The probe carries nothing but the card, as no placement exists to fill the rest.
    PlacementFact probe;
    probe.card = &card;
    if (!structure_cards.isEmpty() ? structure_cards.contains(id) : scope.matches(project, probe)) cards.push_back(&card);
  }
  return cards;
}

bool lessons_in_distribution_bucket(const LessonCard& card, const QString& week, const QString& teaching_period_id) {
  if (!effective_weeks(card.week_mode).contains(week)) return false;
  // A card marked specific_period but without a period id is not narrowed and passes for every
  // period.
  return !(card.period_scope_kind == u"specific_period" && card.teaching_period_id &&
           *card.teaching_period_id != teaching_period_id);
}

}  // namespace zorvek
