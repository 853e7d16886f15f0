/*
 * Picks one Hungarian message for a blocked linked unit by testing the issues in a fixed order of
 * precedence, whatever order they arrive in. A missing source timetable wins and names the groups
 * and classes concerned, an empty source day gives a fixed text, and otherwise the issues' own
 * descriptions are joined.
 */
#include "editing_session/compound_blocking_message.h"

#include "domain/hungarian_article.h"

#include <QStringList>

#include <algorithm>

namespace zorvek {
namespace {

bool has_type(const std::vector<CheckIssue>& issues, QStringView type) {
  return std::any_of(issues.begin(), issues.end(), [type](const CheckIssue& issue) { return issue.check_type == type; });
}

// Keeps the order of first appearance, so the message follows the order of the issues.
void add_distinct(QStringList& names, const QString& name) {
  if (!names.contains(name)) names << name;
}

}  // namespace

QString compound_manual_blocking_message(const ProjectAggregate& project, const std::vector<CheckIssue>& issues) {
  if (has_type(issues, u"group_source_schedule_incomplete")) {
    QStringList activities;
    QStringList sources;
    for (const CheckIssue& issue : issues) {
      if (issue.check_type != u"group_source_schedule_incomplete") continue;
      for (const QString& card_id : issue.lesson_card_ids) {
        const LessonCard* card = project.lesson_cards.find(card_id);
        // A missing card, a card without a group or an unknown group adds no name; if that leaves
        // none, the general subject below is used.
        const Group* group = card && card->group_id ? project.groups.find(*card->group_id) : nullptr;
        if (group == nullptr) continue;
        add_distinct(activities, group->name);
        for (const QString& class_id : group->class_ids()) {
          const NamedEntity* class_record = project.classes.find(class_id);
          // A class without a record is shown by its id, so it is not lost from the list.
          add_distinct(sources, class_record ? class_record->name : class_id);
        }
      }
    }
    const QString subject = activities.isEmpty() ? QStringLiteral("A csoportos foglalkozás")
                                                 : QStringLiteral("%1 „%2”").arg(hungarian_article(activities.join(QStringLiteral(", ")), true),
                                                                               activities.join(QStringLiteral(", ")));
    // The leading space belongs to the optional part: classes 5.a and 5.b give " (5.a, 5.b)", and
    // no classes leave no stray gap.
    const QString source_part = sources.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(sources.join(QStringLiteral(", ")));
    // Both values go into one arg call, which fills the places in a single pass, so a group name
    // containing "%2" stays as written.
    return QStringLiteral("%1 csak a forrásosztályok rendes tanórái után helyezhető el, de a forrásosztályok%2 "
                          "órarendje még nincs elkészítve. Előbb készítsd el a tanórák elhelyezését, vagy kézi "
                          "döntéssel helyezd el most együtt az összekapcsolt órákat.")
        .arg(subject, source_part);
  }
  if (has_type(issues, u"group_source_day_empty")) {
    return QStringLiteral("A napközihez vagy tanulószobához választott napon még nincs lezárt rendes tanítási nap. "
                          "Válassz olyan napot, amelyen a forrásosztályoknak van tanórájuk, vagy helyezd el kézi "
                          "döntéssel.");
  }
  // Two issues with the same description yield it once; issues without one are passed over.
  QStringList descriptions;
  for (const CheckIssue& issue : issues) {
    if (!issue.description.isEmpty()) add_distinct(descriptions, issue.description);
  }
  if (!descriptions.isEmpty()) return descriptions.join(u' ');
  return QStringLiteral("Az összekapcsolt órák számára ezen az időponton nincs közösen használható hely. "
                        "Ellenőrizd a tanárok, termek és érintett osztályok foglaltságát.");
}

}  // namespace zorvek
