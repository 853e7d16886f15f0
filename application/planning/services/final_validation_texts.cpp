// The texts of a card that the final validation took back: what to check next, and which
// settings and which time the error concerned.
#include "application/planning/services/final_validation_recovery.h"

#include <array>

namespace zorvek {

using namespace Qt::StringLiterals;

// The first matching test wins, so the order matters: the three link types are compared in full
// before the substring tests, because a type such as parallel_groups_same_time also contains
// "group" and would otherwise get the class and group text.
QString final_validation_guidance(const CheckIssue& issue) {
  const QString& type = issue.check_type;
  if (type == u"lesson_relation_violation" || type == u"parallel_groups_same_time" ||
      type == u"consecutive_lessons_required") {
    return u"Nyisd meg a Kapcsolatok oldalon az érintett kapcsolatot, és ellenőrizd az összetartozó órákat, azok heti "
           u"rendjét és hosszát."_s;
  }
  if (type.contains(u"teacher")) {
    return u"Ellenőrizd az érintett tanár elérhetőségét és az ugyanarra az időpontra tett többi óráját, majd készítsd "
           u"el újra a tervet."_s;
  }
  // Reached only by types without "teacher" in them, so a type that names both a teacher and a
  // room gets the teacher text.
  if (type.contains(u"room")) {
    return u"Ellenőrizd az érintett terem foglaltságát és az órához megadott termet, majd készítsd el újra a tervet."_s;
  }
  if (type.contains(u"class") || type.contains(u"group")) {
    return u"Ellenőrizd az érintett osztály vagy csoport azonos időpontra eső óráit és kötelező kapcsolatait."_s;
  }
  return u"Nyisd meg az érintett órát, ellenőrizd a kötelező időpont- és kapcsolati beállításait, majd készítsd el újra "
         u"a tervet."_s;
}

QString final_validation_detail(const ProjectAggregate& project, const CheckIssue& issue) {
  QStringList rule_ids;
  // The issue's own rule goes in first, so its name leads the list ahead of the related rules.
  if (issue.rule_id && !issue.rule_id->isEmpty()) rule_ids.push_back(*issue.rule_id);
  for (const QString& id : issue.related_rule_ids) {
    if (!id.isEmpty()) rule_ids.push_back(id);
  }
  QStringList names;
  for (const QString& id : rule_ids) {
    const TimetableRule* rule = project.timetable_rules.find(id);
    // An id that the project has no rule for is passed over, and repeats are dropped by name, so
    // two rules with the same name are shown once.
    if (rule && !names.contains(rule->name)) names.push_back(rule->name);
  }
  QStringList parts;
  if (!names.isEmpty()) parts.push_back(u"Érintett beállítás: "_s + names.join(u", "_s) + u"."_s);
  // Issues carry the day's weekday key, 1 for Monday.
  static const std::array<QString, 5> day_names{u"hétfő"_s, u"kedd"_s, u"szerda"_s, u"csütörtök"_s, u"péntek"_s};
  // Keys count from 1 but the array from 0: key 3 reads index 2, szerda. The range test keeps at()
  // from throwing for other keys, and without a start time no time is given even if the day is
  // known.
  if (issue.weekday_key && *issue.weekday_key >= 1 && *issue.weekday_key <= 5 && !issue.start_time.isEmpty()) {
    QString interval = issue.start_time;
    if (!issue.end_time.isEmpty()) interval += u"–"_s + issue.end_time;
    parts.push_back(u"Érintett időpont: %1, %2."_s.arg(day_names.at(*issue.weekday_key - 1), interval));
  }
  return parts.join(u' ');
}

}  // namespace zorvek
