/*
 * Counts teaching tasks and weekly hours, per teacher and for a set of teachers together, and
 * lists the active teachers in Hungarian name order. Cards are grouped into tasks by a text key:
 * cards with equal keys count as one task, while the weight of each card is still added. A card in
 * an active lesson structure takes its key from the structure, any other card from its own fields.
 * The results are computed afresh from the project on each call, so they go stale when it changes.
 */
#include "ui/lesson_cards/lesson_card_teacher_metrics.h"

#include "application/editing/weekly_loads.h"
#include "domain/folded_text.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>

namespace zorvek {

// The separator keeps neighbouring fields apart, so that "ab" with "c" differs from "a" with "bc",
// and a missing optional value still holds its place as an empty field. Teachers are not part of
// the key: teacher_loads keeps a set per teacher, and all_teachers_metric_text appends them
// itself.
QString teacher_task_key(const LessonCard& card) {
  const QString title = card.title_override.isEmpty() ? card.subject_id : card.title_override;
  return QStringList{folded_text(title),
                     card.subject_id,
                     card.class_id,
                     card.group_id.value_or(QString()),
                     card.all_room_ids().join(QLatin1Char(',')),
                     QString::number(card.duration_units),
                     card.is_import_owned() ? QStringLiteral("1") : QStringLiteral("0"),
                     card.import_assignment_hmac.value_or(QString())}
      .join(QChar(0x1f));
}

namespace {

// The cards of one lesson structure are one teaching task however their durations differ
// (a "2 + 1" task holds a double and a single card), as the tasks view lists them in one row.
QHash<QString, QString> active_structure_of_card(const ProjectAggregate& project) {
  QHash<QString, QString> structure_of_card;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    // Inactive occurrences are left out, so their cards fall back to the key made of their own
    // fields. Should a card have several active occurrences, the last one visited wins.
    if (occurrence.active) structure_of_card.insert(occurrence.lesson_card_id, occurrence.structure_id);
  }
  return structure_of_card;
}

// The "structure" prefix and its single separator keep these keys apart from card keys, which join
// eight fields.
QString metric_task_key(const QHash<QString, QString>& structure_of_card, const QString& card_id,
                        const LessonCard& card) {
  const auto structure = structure_of_card.constFind(card_id);
  return structure != structure_of_card.cend() ? QStringLiteral("structure") + QChar(0x1f) + *structure
                                               : teacher_task_key(card);
}

QString metric_text(qsizetype tasks, int half_units) {
  return QStringLiteral("%1 feladat · %2 óra/hét").arg(QString::number(tasks), format_hours(half_units));
}

}  // namespace

// A card counts in full for each of its teachers. Two cards with equal keys and a weight of 2,
// both taught by A and B, give A one task and 4 half units, and B the same.
QHash<QString, TeacherTaskLoad> teacher_loads(const ProjectAggregate& project) {
  const QHash<QString, QString> structure_of_card = active_structure_of_card(project);
  QHash<QString, TeacherTaskLoad> loads;
  for (const auto& [id, card] : project.lesson_cards) {
    const QString key = metric_task_key(structure_of_card, id, card);
    // A card without a weekly weight still counts as a task but adds no hours.
    const int weight = card.weekly_weight_half_units.value_or(0);
    for (const QString& teacher_id : card.all_teacher_ids()) {
      TeacherTaskLoad& load = loads[teacher_id];
      load.task_keys.insert(key);
      load.half_units += weight;
    }
  }
  return loads;
}

// This adds up the separate loads, so a task shared by two of the given teachers is counted twice;
// all_teachers_metric_text counts it once. A teacher without cards has no entry in loads and adds
// nothing.
QString teacher_metric_text(const QHash<QString, TeacherTaskLoad>& loads, const QStringList& teacher_ids) {
  qsizetype tasks = 0;
  int half_units = 0;
  for (const QString& id : teacher_ids) {
    const auto found = loads.constFind(id);
    if (found == loads.cend()) continue;
    tasks += found->task_keys.size();
    half_units += found->half_units;
  }
  return metric_text(tasks, half_units);
}

// Works from cards rather than from teacher loads, so shared teaching is not multiplied: the two
// cards of A and B with a weight of 2 each give one task and 4 half units, where summing the loads
// would give two tasks and 8.
QString all_teachers_metric_text(const ProjectAggregate& project, const QStringList& teacher_ids) {
  const QSet<QString> wanted(teacher_ids.begin(), teacher_ids.end());
  const QHash<QString, QString> structure_of_card = active_structure_of_card(project);
  QSet<QString> tasks;
  int half_units = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    QStringList teachers = card.all_teacher_ids();
    // This also skips cards that have no teacher, since none_of is true for an empty list.
    if (std::none_of(teachers.begin(), teachers.end(), [&wanted](const QString& teacher) { return wanted.contains(teacher); })) {
      continue;
    }
    // Sorting makes the key independent of the order in which a card names its teachers: "B, A"
    // and "A, B" are one task.
    teachers.sort();
    tasks.insert(metric_task_key(structure_of_card, id, card) + QChar(0x1f) + teachers.join(QLatin1Char(',')));
    half_units += card.weekly_weight_half_units.value_or(0);
  }
  return metric_text(tasks.size(), half_units);
}

// The pointers lead into project.teachers, so they may be used only while the project lives and
// its teachers are unchanged.
std::vector<const Teacher*> active_teachers(const ProjectAggregate& project) {
  std::vector<std::pair<HungarianSortKey, const Teacher*>> keyed;
  for (const auto& [id, teacher] : project.teachers) {
    // The sort key is computed once per teacher here instead of in each comparison.
    if (teacher.active) keyed.emplace_back(hungarian_natural_key(teacher.name), &teacher);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // The id decides between teachers whose names sort alike, so that their order is the same on
    // each call.
    return std::tie(a.first, a.second->id) < std::tie(b.first, b.second->id);
  });
  std::vector<const Teacher*> teachers;
  teachers.reserve(keyed.size());
  for (const auto& entry : keyed) teachers.push_back(entry.second);
  return teachers;
}

}  // namespace zorvek
