/*
 * Counts how often the listed cards use each resource, then gives a card the sum of the counts of
 * its own resources. The counting has to be finished first, since later cards raise the sums of
 * earlier ones.
 */
#include "application/planning/engine/resource_pressure.h"

namespace zorvek {

using namespace Qt::StringLiterals;

QHash<QString, int> resource_pressure(const ProjectAggregate& project, const QStringList& lesson_ids) {
  // Four key kinds, so that a teacher and a room of the same id never merge.
  QHash<QString, int> uses;
  const auto resources = [](const LessonCard& card) {
    QStringList keys;
    for (const QString& id : card.all_teacher_ids()) keys.push_back(u"t:"_s + id);
    for (const QString& id : card.all_room_ids()) keys.push_back(u"r:"_s + id);
    for (const QString& id : card.all_class_ids()) keys.push_back(u"c:"_s + id);
    if (card.group_id) keys.push_back(u"g:"_s + *card.group_id);
    return keys;
  };
  for (const QString& id : lesson_ids) {
    if (const LessonCard* card = project.lesson_cards.find(id)) {
      for (const QString& key : resources(*card)) uses[key] += 1;
    }
  }
  QHash<QString, int> pressure;
  // Two cards that share just a teacher and a class find both keys at 2 and get 4, plus 1 for
  // every key they do not share.
  for (const QString& id : lesson_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr) continue;
    int sum = 0;
    for (const QString& key : resources(*card)) sum += uses.value(key);
    pressure.insert(id, sum);
  }
  return pressure;
}

}  // namespace zorvek
