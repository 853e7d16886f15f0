/*
 * Decides which cards a weekly room minimum counts, for which class or group, in which weeks and
 * against what numbers. The rule's targets are first tested against a card's subject, resolved
 * classes and group; the partitions and the list of matching cards both rest on that test. The
 * functions keep no state and read only the project, rule and card passed in.
 */
#include "application/checks/room_minimums.h"

#include "application/checks/rule_config.h"
#include "domain/rule_catalog.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QJsonObject>

#include <algorithm>

namespace zorvek {
namespace {

}  // namespace

bool is_weekly_room_minimum_rule(const TimetableRule& rule) {
  return rule.rule_type == ROOM_PREFERENCE_RULE_TYPE && rule.config.contains(ROOM_MINIMUMS_CONFIG_KEY);
}

QStringList room_minimum_weeks(const QString& week_mode) {
  if (week_mode == u"every") return {QStringLiteral("A"), QStringLiteral("B")};
  return {week_mode};
}

QStringList resolved_class_ids(const ProjectAggregate& project, const LessonCard& card) {
  QStringList ids = card.all_class_ids();
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) ids += group->class_ids();
  }
  // Empty ids are dropped, and a class named by both the card and its group stays once.
  ids.removeAll(QString());
  ids.removeDuplicates();
  return ids;
}

bool rule_applies_to_card(const ProjectAggregate& project, const TimetableRule& rule, const LessonCard& card) {
  const RuleTargets& targets = rule.targets;
  if (targets.subjects.isEmpty() && targets.classes.isEmpty() && targets.groups.isEmpty()) return false;
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  if (!targets.classes.isEmpty()) {
    const QStringList classes = resolved_class_ids(project, card);
    // One shared class is enough; the card need not belong to all the targeted ones.
    if (std::none_of(classes.begin(), classes.end(), [&](const QString& id) { return targets.classes.contains(id); })) {
      return false;
    }
  }
  if (!targets.groups.isEmpty() && !(card.group_id && targets.groups.contains(*card.group_id))) return false;
  return true;
}

QStringList rule_card_partitions(const ProjectAggregate& project, const TimetableRule& rule, const LessonCard& card) {
  if (!rule_applies_to_card(project, rule, card)) return {};
  if (!rule.targets.classes.isEmpty()) {
    QStringList targeted;
    for (const QString& id : resolved_class_ids(project, card)) {
      if (rule.targets.classes.contains(id)) targeted << id;
    }
    return sorted_distinct_non_empty(targeted);
  }
  if (!rule.targets.groups.isEmpty() && card.group_id && rule.targets.groups.contains(*card.group_id)) {
    return {*card.group_id};
  }
  // Reached by a rule that names only subjects: it applies to the card but has no audience to
  // count for.
  return {};
}

QStringList configured_weeks(const TimetableRule& rule) {
  const QJsonValue mode = rule.config.value(QStringLiteral("week_mode"));
  // A mode that is not text is also read as "every".
  return room_minimum_weeks(mode.isString() ? mode.toString() : QStringLiteral("every"));
}

bool card_counts_in_week(const LessonCard& card, const QString& week) {
  return room_minimum_weeks(card.week_mode).contains(week);
}

QStringList matching_card_ids(const ProjectAggregate& project, const TimetableRule& rule,
                              const std::optional<QSet<QString>>& card_ids) {
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) {
    // An empty set of card_ids admits no card, whereas no set at all admits every planned one.
    if (!card.planning_enabled || (card_ids && !card_ids->contains(id))) continue;
    if (rule_applies_to_card(project, rule, card)) ids << id;
  }
  std::sort(ids.begin(), ids.end(), code_point_less);
  return ids;
}

QMap<QString, int> room_minimums(const TimetableRule& rule) {
  QMap<QString, int> minimums;
  // A missing entry, or one that is not an object, gives an empty map. With r1 at 3, r2 at 0 and
  // r3 at -1, only r1 with 3 is kept.
  const QJsonObject configured = rule.config.value(ROOM_MINIMUMS_CONFIG_KEY).toObject();
  for (auto entry = configured.begin(); entry != configured.end(); ++entry) {
    const std::optional<int> minimum = json_integer(entry.value());
    if (minimum && *minimum > 0) minimums.insert(entry.key(), *minimum);
  }
  return minimums;
}

}  // namespace zorvek
