/*
 * Fills a ProjectAggregate with the subjects, groups and card placements that an import test
 * starts from, writing straight into its maps. Each function makes its ids with new_id;
 * add_subject and add_group return theirs so that later calls can refer to the entry. place_card
 * reads the bell periods and teaching days, so both must be in the project before it runs.
 */
#include "tests/importing/assignment_project_fixture.h"

#include "domain/ids.h"

namespace zorvek::test {

namespace {
const QString ASSIGNMENT_STAMP = QStringLiteral("2025-09-01T08:00:00+00:00");
}

QString add_subject(ProjectAggregate& project, const QString& name) {
  const QString id = new_id();
  // The size is read before the entry goes in, so in an empty project the first subject gets
  // sort_order 0 and the next one 1.
  project.subjects.insert_or_assign(id, NamedEntity{.id = id,
                                                    .name = name,
                                                    .code = name.left(4),
                                                    .created_at = ASSIGNMENT_STAMP,
                                                    .updated_at = ASSIGNMENT_STAMP,
                                                    .sort_order = static_cast<int>(project.subjects.size()),
                                                    .color_value = QStringLiteral("#669933")});
  return id;
}

QString add_group(ProjectAggregate& project, const QString& name, const QString& class_id, const QStringList& source_class_ids) {
  const QString id = new_id();
  // Source classes take precedence over class_id: class_id "a" with sources "b" and "c" gives a
  // group whose class_id is "b".
  project.groups.insert_or_assign(id, Group{.id = id,
                                            .class_id = source_class_ids.isEmpty() ? class_id : source_class_ids.front(),
                                            .name = name,
                                            .code = name.left(6),
                                            .created_at = ASSIGNMENT_STAMP,
                                            .updated_at = ASSIGNMENT_STAMP,
                                            .sort_order = static_cast<int>(project.groups.size()),
                                            .source_class_ids = source_class_ids});
  return id;
}

// The number of placements picks the cell, filling a day before the next. With 5 lesson periods
// and 7 placements, the card goes to day index 7 / 5 = 1 and lesson index 7 % 5 = 2. There must be
// at least one lesson period, and a teaching day at the computed index.
void place_card(ProjectAggregate& project, const QString& card_id) {
  QStringList lessons;
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type == QStringLiteral("lesson")) lessons.append(id);
  }
  const auto used = static_cast<qsizetype>(project.placements.size());
  const QString day = project.teaching_days.nth(static_cast<std::size_t>(used / lessons.size())).first;
  const QString period = lessons[used % lessons.size()];
  project.placements.insert_or_assign(card_id, Placement{.id = new_id(),
                                                         .lesson_card_id = card_id,
                                                         .teaching_day_id = day,
                                                         .bell_period_id = period,
                                                         .created_at = ASSIGNMENT_STAMP,
                                                         .updated_at = ASSIGNMENT_STAMP});
}

}  // namespace zorvek::test
