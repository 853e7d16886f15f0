/*
 * Builds project files of older schema versions by handing a project row and a callback that
 * inserts school rows to write_older_project_file. One path inserts a fixed small school from SQL
 * literals; the other converts a ProjectAggregate into the version 1 tables. The conversion first
 * writes the days and periods of one schedule profile and remembers their ids by weekday and
 * lesson number. It then sends each placement through those two indexes, so the grid has to be
 * written before the placements.
 */
#include "tests/support/upgrade_fixtures.h"

#include "persistence/sqlite/statement.h"
#include "program_version.h"

#include <QHash>
#include <QSet>

namespace zorvek::testing {

namespace {

using upgrades::VersionOneProjectRow;

// The SQL literals below repeat this same moment by hand, so a changed stamp has to be changed
// there as well if the project row and its rows are to agree.
const QString STAMP = QStringLiteral("2024-05-01T10:00:00+00:00");

// Runs the statements one after another in list order, so a later one may refer to ids that an
// earlier one inserted.
void execute(Connection& connection, std::initializer_list<const char*> statements) {
  for (const char* statement : statements) {
    connection.execute(statement);
  }
}

// Rows come before the rows that name their ids: c1 before group g1, and cards, days and periods
// before placements. Apart from teachers and lesson_cards, the inserts give no column list and so
// depend on the exact number and order of the version 1 columns. The cards cover the week modes
// every, A and B, one has a group and one lasts two units; k3, k4 and k5 stay without a placement.
void write_small_school_rows(Connection& connection) {
  execute(connection, {
      "INSERT INTO teachers (id, name, created_at, updated_at, sort_order) VALUES "
      "('t1', 'Kiss Anna', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 1), "
      "('t2', 'Nagy Béla', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 2)",
      "INSERT INTO classes VALUES "
      "('c1', '9.A', '9A', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 0), "
      "('c2', '10.B', '10B', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 1)",
      "INSERT INTO groups VALUES "
      "('g1', 'c1', '9.A/1', '9A1', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 0)",
      "INSERT INTO subjects VALUES "
      "('s1', 'Matematika', 'MAT', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 0), "
      "('s2', 'Napközi', 'NAP', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 1), "
      "('s3', 'Angol', 'ANG', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 2)",
      "INSERT INTO rooms VALUES "
      "('r1', 'Terem 1', 'T1', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 0), "
      "('r2', 'Terem 2', 'T2', 1, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', 1)",
      "INSERT INTO teaching_days VALUES ('d0', 0, 'Hétfő', 1, 0), ('d1', 1, 'Kedd', 1, 1), "
      "('d2', 2, 'Szerda', 1, 2), ('d3', 3, 'Csütörtök', 1, 3), ('d4', 4, 'Péntek', 1, 4)",
      "INSERT INTO bell_periods VALUES ('b1', 1, 0, '1.', '8:00', '8:45', 0), "
      "('b2', 2, 1, '2.', '8:55', '9:40', 1), ('b3', 3, 2, '3.', '10:00', '10:45', 2)",
      "INSERT INTO lesson_cards (id, subject_id, teacher_id, class_id, group_id, room_id, "
      "duration_units, week_mode, created_at, updated_at) VALUES "
      "('k1', 's1', 't1', 'c1', NULL, 'r1', 2, 'every', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'), "
      "('k2', 's2', 't2', 'c2', NULL, NULL, 1, 'B', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'), "
      "('k3', 's3', 't1', 'c1', 'g1', 'r2', 1, 'A', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'), "
      "('k4', 's1', 't2', 'c2', NULL, 'r1', 1, 'every', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'), "
      "('k5', 's3', 't2', 'c1', NULL, NULL, 1, 'every', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00')",
      "INSERT INTO placements VALUES "
      "('pl1', 'k1', 'd0', 'b1', 0, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'), "
      "('pl2', 'k2', 'd1', 'b3', 0, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00')",
  });
}

// The creation time is the fixed STAMP, so it does not vary between runs, while the application
// version is that of the program being built, even though the file has an older schema.
VersionOneProjectRow project_row(const QString& id, const QString& institution, const QString& display_name,
                                 const QString& school_year, bool ab_week_enabled) {
  return {.id = id,
          .institution_name = institution,
          .display_name = display_name,
          .school_year = school_year,
          .ab_week_enabled = ab_week_enabled,
          .created_at = STAMP,
          .application_version = QString::fromLatin1(PROGRAM_VERSION)};
}

}  // namespace

void write_small_school(const QString& path, int version, const FixtureOptions& options) {
  // No row writer is passed in this case, so the school's rows are left out together with the
  // project row.
  if (!options.project_row) {
    upgrades::write_older_project_file(path, version, std::nullopt);
    return;
  }
  upgrades::write_older_project_file(
      path, version,
      project_row(QString::fromLatin1(SMALL_SCHOOL_PROJECT_ID), QStringLiteral("Régi Iskola"),
                  QStringLiteral("Régi terv"), QStringLiteral("2024/2025"), false),
      write_small_school_rows);
}

void write_version_one_school(const QString& path, const ProjectAggregate& school) {
  // The callback holds the school by reference, so it may run only while the caller's object is
  // alive.
  const auto write_rows = [&school](Connection& connection) {
    Statement teacher = connection.prepare(
        "INSERT INTO teachers (id, name, specialty, email, active, created_at, updated_at, sort_order) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const auto& [id, record] : school.teachers) {
      teacher.execute(id, record.name, record.specialty, record.email, record.active, record.created_at,
                      record.updated_at, record.sort_order);
    }
    // Classes and subjects can share this because both tables take the same seven values in the
    // same order. The table name is part of the SQL passed in, and the values are bound by
    // position.
    const auto insert_named = [&connection](const char* sql, const OrderedMap<QString, NamedEntity>& records) {
      Statement insert = connection.prepare(sql);
      for (const auto& [id, record] : records) {
        insert.execute(id, record.name, record.code, record.active, record.created_at, record.updated_at,
                       record.sort_order);
      }
    };
    insert_named("INSERT INTO classes VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", school.classes);
    insert_named("INSERT INTO subjects VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", school.subjects);
    // The groups follow the classes because each group row carries the id of its class.
    Statement group = connection.prepare("INSERT INTO groups VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const auto& [id, record] : school.groups) {
      group.execute(id, record.class_id, record.name, record.code, record.active, record.created_at,
                    record.updated_at, record.sort_order);
    }
    Statement room = connection.prepare("INSERT INTO rooms VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const auto& [id, record] : school.rooms) {
      room.execute(id, record.name, record.code, record.active, record.created_at, record.updated_at,
                   record.sort_order);
    }

    // The grid of version 1: the days and lessons of the selected profile.
    const QString profile = school.selected_schedule_profile_id.isEmpty() ? school.schedule_profiles.nth(0).first
                                                                          : school.selected_schedule_profile_id;
    // Keyed by the aggregate's own weekday_key, not by the lowered number stored in the table; the
    // placements below look days up with that same key. If two days of the profile share a
    // weekday, the later one is kept here.
    QHash<int, QString> day_by_weekday;
    Statement day = connection.prepare("INSERT INTO teaching_days VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const auto& [id, record] : school.teaching_days) {
      if (record.schedule_profile_id == profile) {
        // The aggregate counts weekdays from 1 and the version 1 table from 0: weekday_key 1 is
        // stored as 0, as for 'Hétfő' in the small school.
        day.execute(id, record.weekday_key - 1, record.name, record.active, record.sort_order);
        day_by_weekday.insert(record.weekday_key, id);
      }
    }
    QHash<int, QString> bell_by_lesson;
    Statement bell = connection.prepare("INSERT INTO bell_periods VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const auto& [id, record] : school.bell_periods) {
      // A period is taken only if it is a lesson of the chosen profile numbered 1 to 12, with a
      // timetable row from 0 to 12 other than 3. The optional numbers are tested for presence
      // before they are read. A period that fails is not entered in bell_by_lesson either, so a
      // placement finds its lesson number only if another period with that number fits.
      const bool fits = record.schedule_profile_id == profile && record.slot_type == QStringLiteral("lesson") &&
                        record.lesson_number && *record.lesson_number >= 1 && *record.lesson_number <= 12 &&
                        record.timetable_row && *record.timetable_row >= 0 && *record.timetable_row <= 12 &&
                        *record.timetable_row != 3;
      if (fits) {
        bell.execute(id, *record.lesson_number, *record.timetable_row, record.label, record.start_time,
                     record.end_time, record.sort_order);
        bell_by_lesson.insert(*record.lesson_number, id);
      }
    }

    Statement card = connection.prepare(
        "INSERT INTO lesson_cards (id, subject_id, teacher_id, class_id, group_id, room_id, colour_key, "
        "duration_units, week_mode, title_override, notes, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    for (const auto& [id, record] : school.lesson_cards) {
      // A card whose week is still pending is stored as one held every week; the other modes pass
      // through unchanged.
      const QString week_mode = record.week_mode == QStringLiteral("pending") ? QStringLiteral("every")
                                                                              : record.week_mode;
      card.execute(id, record.subject_id, record.teacher_id, record.class_id, record.group_id, record.room_id,
                   record.colour_key, record.duration_units, week_mode, record.title_override, record.notes,
                   record.created_at, record.updated_at);
    }

    // Version 1 keeps the cards of one cell apart by their stack order.
    QHash<QString, int> weekday_of_day;
    // This index and the next take in the days and periods of all profiles, because a placement
    // may point to a profile other than the chosen one. Together they turn its ids into a weekday
    // and a lesson number.
    for (const auto& [id, record] : school.teaching_days) {
      weekday_of_day.insert(id, record.weekday_key);
    }
    QHash<QString, int> lesson_of_bell;
    for (const auto& [id, record] : school.bell_periods) {
      if (record.lesson_number) {
        lesson_of_bell.insert(id, *record.lesson_number);
      }
    }
    QHash<QString, int> next_stack_order;
    Statement placement = connection.prepare("INSERT INTO placements VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const auto& [id, record] : school.placements) {
      // Translates by meaning, not by id: a placement on weekday 2, lesson 3 of another profile
      // gets the chosen profile's day for weekday 2 and its period for lesson 3.
      const QString day_id = day_by_weekday.value(weekday_of_day.value(record.teaching_day_id));
      // A period without a lesson number gives -1, which is never a key of bell_by_lesson, since
      // that holds only 1 to 12. The result is then an empty id and the placement is skipped.
      const QString bell_id = bell_by_lesson.value(lesson_of_bell.value(record.bell_period_id, -1));
      if (day_id.isEmpty() || bell_id.isEmpty()) {
        continue;
      }
      // A new cell starts at 0, so three cards that land on one day and period get 0, 1 and 2 in
      // the order of school.placements. Cards from different profiles can meet in one cell here
      // and share the same count.
      int& stack_order = next_stack_order[day_id + QLatin1Char('/') + bell_id];
      placement.execute(id, record.lesson_card_id, day_id, bell_id, stack_order++, record.created_at,
                        record.updated_at);
    }
  };
  // The rows are written for version 1 itself, the target version, with the identity and the A/B
  // week setting taken from the school's metadata.
  upgrades::write_older_project_file(
      path, 1,
      project_row(school.metadata.id, school.metadata.institution_name, school.metadata.display_name,
                  school.metadata.school_year, school.metadata.ab_week_enabled),
      write_rows);
}

}  // namespace zorvek::testing
