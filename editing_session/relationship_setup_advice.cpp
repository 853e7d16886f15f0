/*
 * Collects Hungarian problem-and-remedy pairs for one active mandatory parallel-group rule, in
 * three passes. The first turns the compiled graph's issues that name the rule into advice, the
 * second looks for another such rule over the same groups, and the third compares the rooms of
 * parallel cards that share a teacher. The passes append to one list in that order and read the
 * project and graph without changing them. A rule that fails the opening test gets an empty list.
 */
#include "editing_session/relationship_setup_advice.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <tuple>

namespace zorvek {

namespace {

bool is_mandatory_parallel(const TimetableRule& rule) {
  return rule.active && rule.requirement_level == u"mandatory" && rule.rule_type == u"parallel_groups_same_time";
}

// Takes the list by value, so sorting leaves the card's own list in its stored order.
QStringList sorted(QStringList ids) {
  ids.sort();
  return ids;
}

// Names follow the order of the room ids, not of the names themselves. Ids without a room in the
// project are dropped, and if no name is left a general phrase keeps the sentence readable.
QString room_names(const ProjectAggregate& project, const QStringList& room_ids) {
  QStringList names;
  for (const QString& id : sorted(room_ids)) {
    if (const Room* room = project.rooms.find(id)) names << room->name;
  }
  return names.isEmpty() ? QStringLiteral("másik terem") : names.join(QStringLiteral(", "));
}

}  // namespace

QList<SetupAdvice> relationship_setup_advice(const ProjectAggregate& project, const TimetableRule& rule,
                                             const CompoundPlanningGraph& graph) {
  QList<SetupAdvice> advice;
  if (!is_mandatory_parallel(rule)) return advice;
  for (const CompoundGraphIssue& issue : graph.issues) {
    if (!issue.rule_ids.contains(rule.id)) continue;
    advice.push_back(
        {issue.message_hu,
         issue.code == u"parallel_unit_incomplete"
             ? QStringLiteral("Ha kell a hiányzó foglalkozás, hozz létre vagy rendelj hozzá órakártyát. Ha nincs rá "
                              "szükség, töröld a csoportot ebből a párhuzamos kapcsolatból.")
             : QStringLiteral("Nyisd meg az érintett csoportok órakártyáit, és igazítsd egymáshoz az összetartozó "
                              "alkalmak hetét, hosszát és óraszerkezetét.")});
  }
  // Compared as sets, so order and repeats don't count: A, B equals B, A, while A, B, C is a
  // different relationship.
  const QSet<QString> groups(rule.targets.groups.begin(), rule.targets.groups.end());
  for (const auto& [id, other] : project.timetable_rules) {
    if (id == rule.id || !is_mandatory_parallel(other)) continue;
    if (QSet<QString>(other.targets.groups.begin(), other.targets.groups.end()) != groups) continue;
    advice.push_back({QStringLiteral("Ugyanez a párhuzamos kapcsolat már szerepel „%1” néven.").arg(other.name),
                      QStringLiteral("Tartsd meg a két azonos kapcsolat közül csak az egyiket, így a beállítás "
                                     "egyértelmű marad.")});
    // One duplicate is enough: with three identical rules, the advice names the first other one in
    // map order.
    break;
  }
  // Remembers teacher and room-list combinations already reported, because the same clash can
  // recur across many relations and card pairs of the rule.
  std::set<std::tuple<QString, QStringList, QStringList>> reported;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const CompoundRelation& relation : component.relations) {
      if (relation.kind != u"parallel" || relation.rule_id != rule.id) continue;
      for (int first = 0; first < relation.card_ids.size(); ++first) {
        // Starting after first visits each unordered pair once: three cards give 0-1, 0-2 and 1-2.
        for (int second = first + 1; second < relation.card_ids.size(); ++second) {
          const LessonCard* a = project.lesson_cards.find(relation.card_ids.at(first));
          const LessonCard* b = project.lesson_cards.find(relation.card_ids.at(second));
          if (a == nullptr || b == nullptr) continue;
          QStringList shared;
          for (const QString& teacher : a->teacher_ids) {
            if (b->teacher_ids.contains(teacher)) shared << teacher;
          }
          const QStringList rooms_a = sorted(a->room_ids);
          const QStringList rooms_b = sorted(b->room_ids);
          const bool common_room =
              std::any_of(rooms_a.begin(), rooms_a.end(), [&](const QString& room) { return rooms_b.contains(room); });
          // A card without rooms can't disagree, and one room in common is enough: r1, r2 against
          // r2, r3 gives no advice, r1 against r3 does.
          if (shared.isEmpty() || rooms_a.isEmpty() || rooms_b.isEmpty() || common_room) continue;
          for (const QString& teacher_id : sorted(shared)) {
            // Ordering the two sorted lists makes the key independent of which card came first, so
            // r1 against r2 and r2 against r1 are reported once per teacher.
            const auto key = std::tuple(teacher_id, std::min(rooms_a, rooms_b), std::max(rooms_a, rooms_b));
            if (!reported.insert(key).second) continue;
            const Teacher* teacher = project.teachers.find(teacher_id);
            advice.push_back(
                {QStringLiteral("%1 a párhuzamos órákat egyszerre csak közös helyen tudja megtartani, de a két "
                                "órakártyán eltérő terem szerepel: %2 és %3.")
                     .arg(teacher ? teacher->name : QStringLiteral("Az érintett tanár"),
                          room_names(project, a->room_ids), room_names(project, b->room_ids)),
                 QStringLiteral("Adj meg azonos termet a két órakártyán, hagyd üresen az egyik terem mezőjét, vagy "
                                "rendelj külön tanárt a két csoporthoz.")});
          }
        }
      }
    }
  }
  return advice;
}

}  // namespace zorvek
