/*
 * Puts check findings and target cells into words for the placement boxes, and tells whether an
 * error comes from two groups of one class. The functions only read the project and look records
 * up by id; a missing record drops its part of the text or gets a general wording instead of
 * failing. placement_issue_details() builds on the others: the kind opens its lines, and the
 * helpers name the entities and the places of the cards.
 */
#include "ui/timetable/placement_issue_text.h"

#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "editing_session/placement_classifiers.h"

#include <QStringList>

namespace zorvek {

namespace {

// Parts are trimmed and blank ones dropped before joining, so no separator is left dangling:
// {"Hétfő", ""} gives "Hétfő", not "Hétfő · ".
QString joined_parts(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.trimmed().isEmpty()) kept.append(part.trimmed());
  }
  return kept.join(separator);
}

// The first of teachers, classes, groups and rooms that holds the id gives its name.
QString affected_name(const ProjectAggregate& project, const QString& id) {
  if (const Teacher* teacher = project.teachers.find(id)) return teacher->name;
  if (const NamedEntity* school_class = project.classes.find(id)) return school_class->name;
  if (const Group* group = project.groups.find(id)) return group->name;
  if (const Room* room = project.rooms.find(id)) return room->name;
  return {};
}

// Tells three cases apart: no placement gives "nincs elhelyezve", a placement with a known day or
// period gives those, and one where neither yields a text gives plain "elhelyezve".
QString card_location(const ProjectAggregate& project, const QString& lesson_id) {
  const Placement* placement = project.placements.find(lesson_id);
  if (!placement) return QStringLiteral("nincs elhelyezve");
  const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
  const BellPeriod* period = project.bell_periods.find(placement->bell_period_id);
  const QString text =
      joined_parts({day ? day->name : QString(), period ? period->label : QString()}, QStringLiteral(" · "));
  return text.isEmpty() ? QStringLiteral("elhelyezve") : text;
}

}  // namespace

// The rule is tested first, so an overlap reported by a rule counts as a rule's finding. An empty
// rule id is treated like none.
QString placement_issue_kind(const CheckIssue& issue) {
  if (issue.rule_id && !issue.rule_id->isEmpty()) return QStringLiteral("Órarendi szabály");
  if (is_physical_overlap_type(issue.check_type)) return QStringLiteral("Órakártya-ütközés");
  return QStringLiteral("Projektbeállítás");
}

QString placement_issue_details(const ProjectAggregate& project, const OrderedMap<QString, LessonDisplay>& lessons,
                                const CheckIssue& issue, const QString& moving_lesson_id) {
  QStringList lines{placement_issue_kind(issue), QStringLiteral("Megsértett feltétel: %1").arg(issue.description)};
  if (issue.rule_id) {
    // A rule id that the project does not hold adds no line, though the kind above still reads
    // "Órarendi szabály".
    if (const TimetableRule* rule = project.timetable_rules.find(*issue.rule_id)) {
      lines.append(QStringLiteral("Szabály: %1").arg(rule->name));
    }
  }
  QStringList names;
  for (const QString& id : issue.affected_ids) {
    const QString name = affected_name(project, id);
    // Duplicates are judged by name, not by id: a class and a group both called "9A" appear as one
    // "9A". Ids found in none of the four collections are left out.
    if (!name.isEmpty() && !names.contains(name)) names.append(name);
  }
  if (!names.isEmpty()) {
    lines.append(QStringLiteral("Érintett tanár/osztály/csoport/terem: %1").arg(names.join(QStringLiteral(", "))));
  }
  QStringList cards;
  for (const QString& lesson_id : issue.lesson_card_ids) {
    if (lesson_id == moving_lesson_id) continue;
    const LessonDisplay* lesson = lessons.find(lesson_id);
    // Cards without display data are skipped, since the subject comes from there; the place is
    // read from the project.
    if (!lesson) continue;
    cards.append(QStringLiteral("%1 (%2)").arg(lesson->subject, card_location(project, lesson_id)));
  }
  if (!cards.isEmpty()) {
    lines.append(QStringLiteral("Összekapcsolt vagy ütköző órák: %1").arg(cards.join(QStringLiteral("; "))));
  }
  return lines.join(QLatin1Char('\n'));
}

QString placement_target_label(const ProjectAggregate& project, const QString& profile_id, GridCell target) {
  const ProfileGrid grid(project, profile_id);
  QString day_name;
  // The column is checked on both sides before the cast, as a negative one would become a huge
  // index. Outside the grid the day is left out, and if the row has no period either, the label is
  // empty.
  if (target.column >= 0 && target.column < grid.column_count()) {
    day_name = grid.days()[static_cast<std::size_t>(target.column)]->name;
  }
  const std::optional<BellPeriod> period = timetable_period_for_row(project, profile_id, target.row);
  return joined_parts({day_name, period ? period->label : QString()}, QStringLiteral(" · "));
}

// Looks through the class or group overlaps for a card that has another group but shares a class
// with the moving card. If the moving card is of group g1 in 9A and the other of g2 in 9A and 9B,
// the answer is true.
bool clashes_with_sibling_group(const ProjectAggregate& project, const std::vector<CheckIssue>& errors,
                                const QString& moving_lesson_id) {
  const LessonCard* moving = project.lesson_cards.find(moving_lesson_id);
  // An unknown card, or one without a group, has no group that could be linked.
  if (moving == nullptr || !moving->group_id) return false;
  const QStringList classes = moving->all_class_ids();
  for (const CheckIssue& issue : errors) {
    if (issue.check_type != u"class_or_group_time_overlap") continue;
    for (const QString& id : issue.lesson_card_ids) {
      const LessonCard* other = id == moving_lesson_id ? nullptr : project.lesson_cards.find(id);
      // The moving card itself, unknown cards, cards without a group and cards of the same group
      // do not count.
      if (other == nullptr || !other->group_id || other->group_id == moving->group_id) continue;
      const QStringList other_classes = other->all_class_ids();
      // One shared class is enough; the class lists need not be equal.
      if (std::any_of(classes.begin(), classes.end(),
                      [&other_classes](const QString& class_id) { return other_classes.contains(class_id); })) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace zorvek
