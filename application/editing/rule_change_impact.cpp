/*
 * Turns the issues that a rule change introduces into a summary for the user. Errors that name
 * placed cards give the affected set, and an empty set ends the analysis with no result. The
 * compound planning graph of the candidate then widens the set to the linked units that those
 * cards belong to, and a last pass over the errors collects their descriptions.
 */
#include "application/editing/rule_change_impact.h"

#include "application/checks/compound_planning_graph.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

QString RuleChangeImpact::message_hu() const {
  QStringList lines{u"A módosítás %1 már elhelyezett órát érint."_s.arg(affected_count())};
  if (linked_unit_count != 0) lines << u"%1 órarendi egység a kapcsolatai miatt együtt mozgatandó."_s.arg(linked_unit_count);
  lines << u"Szeretnéd megtekinteni az érintett órákat?"_s;
  return lines.join(u'\n');
}

std::optional<RuleChangeImpact> analyze_rule_change_impact(const ProjectAggregate& candidate,
                                                           const std::vector<CheckIssue>& introduced_issues) {
  std::vector<const CheckIssue*> hard;
  QSet<QString> affected;
  for (const CheckIssue& issue : introduced_issues) {
    if (issue.severity != u"error"_s) continue;
    hard.push_back(&issue);
    for (const QString& card_id : issue.lesson_card_ids) {
      if (candidate.placements.contains(card_id)) affected.insert(card_id);
    }
  }
  if (affected.isEmpty()) return std::nullopt;

  RuleChangeImpact impact{.affected_card_ids = sorted_texts(affected)};
  QSet<QString> linked;
  for (const CompoundPlanningComponent& component : compile_compound_planning_graph(candidate).components) {
    // A component of one card is not a link, so it neither counts as a unit nor adds a linked
    // card.
    if (component.card_ids.size() < 2) continue;
    const bool hit = std::any_of(component.card_ids.begin(), component.card_ids.end(),
                                 [&](const QString& id) { return affected.contains(id); });
    if (!hit) continue;
    ++impact.linked_unit_count;
    // The whole unit goes in, the affected cards included: if A is affected and linked to B and C,
    // the linked cards are A, B and C and the unit count is 1.
    for (const QString& id : component.card_ids) {
      if (candidate.lesson_cards.contains(id)) linked.insert(id);
    }
  }
  impact.linked_card_ids = sorted_texts(linked);
  for (const CheckIssue* issue : hard) {
    const bool names_affected = std::any_of(issue->lesson_card_ids.begin(), issue->lesson_card_ids.end(),
                                            [&](const QString& id) { return affected.contains(id); });
    const QString description = issue->description.trimmed();
    if (names_affected && !description.isEmpty() && !impact.issue_descriptions.contains(description)) {
      impact.issue_descriptions.push_back(description);
    }
  }
  return impact;
}

}  // namespace zorvek
