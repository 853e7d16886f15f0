/*
 * Supplies hand-written snapshots, so that output tests need no project to build one from. A test
 * takes small_school, which has no cards, shapes a lesson with card and hands it to add, which
 * stores it together with its placement; plan_of then makes the plan to read the snapshot with.
 * Records refer to each other by plain string ids that nothing here checks, so a mistyped day,
 * slot or class goes into the snapshot as it is. The functions are inline because several test
 * sources include them.
 */
#pragma once

// A small, readable school for the output tests, written straight as a snapshot: one
// profile "p1" with Monday to Friday ("d1".."d5") and eight lesson slots "l1".."l8" (45
// minutes from 08:00, ten-minute breaks, and a break slot "br" between lessons 3 and 4);
// branch "b1" on p1, site "s1", classes "k1".."k3", teachers "t1".."t3", subjects "sub1"..
// "sub3", rooms "r1".."r3". Cards and placements are added by the tests.

#include "exporting/contracts.h"
#include "exporting/snapshots.h"

#include <QString>

namespace zorvek::testing {

// Takes minutes since midnight and pads both parts to two digits: 535 gives 535 / 60 = 8 and 535 %
// 60 = 55, so "08:55". The hour does not wrap at 24.
inline QString clock_text(int minute) {
  return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// Builds from constants only, with a fixed revision and creation time, so two calls give the same
// content and expected texts can be written out in the tests.
inline ExportSnapshot small_school() {
  ExportSnapshot snapshot{.project_id = QStringLiteral("project"),
                          .project_name = QStringLiteral("Órarend 2025/2026"),
                          .institution_name = QStringLiteral("Árpád Gimnázium"),
                          .school_year = QStringLiteral("2025/2026"),
                          .project_revision = QStringLiteral("2025-09-01T07:30:00+00:00:0:0"),
                          .selected_profile_id = QStringLiteral("p1"),
                          .created_at = QStringLiteral("2025-09-01T07:30:00+00:00")};
  snapshot.profiles.push_back({.id = "p1", .name = "Gimnázium", .short_name = "G", .week_cycle_mode = "AB"});
  snapshot.sites.push_back({.id = "s1", .name = "Székhely"});
  snapshot.branches.push_back({.id = "b1", .name = "Gimnázium", .profile_id = "p1"});
  const char* day_names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek"};
  for (int weekday = 1; weekday <= 5; ++weekday) {
    snapshot.days.push_back({.id = QStringLiteral("d%1").arg(weekday),
                             .profile_id = "p1",
                             .weekday_key = weekday,
                             .name = QString::fromUtf8(day_names[weekday - 1]),
                             .sort_order = weekday});
  }
  // Runs through the day as minutes since midnight and holds the start of the lesson about to be
  // added.
  int minute = 8 * 60;
  for (int lesson = 1; lesson <= 8; ++lesson) {
    // Even sort orders leave room between lessons: the break takes 7, between lesson 3 with 6 and
    // lesson 4 with 8.
    snapshot.time_slots.push_back({.id = QStringLiteral("l%1").arg(lesson),
                                   .profile_id = "p1",
                                   .slot_type = "lesson",
                                   .lesson_number = lesson,
                                   .period_index = lesson,
                                   .label = QStringLiteral("%1.").arg(lesson),
                                   .start_time = clock_text(minute),
                                   .end_time = clock_text(minute + 45),
                                   .sort_order = lesson * 2});
    // 45 minutes of lesson and 10 of break, so the second lesson starts at 08:55.
    minute += 55;
    if (lesson == 3) {
      // The minute has already moved on to 10:45 here, so the break runs from 10:35, the end of
      // lesson 3, to 10:55. Adding 20 afterwards makes lesson 4 start at 11:05.
      snapshot.time_slots.push_back({.id = "br",
                                     .profile_id = "p1",
                                     .slot_type = "break",
                                     .label = "Nagyszünet",
                                     .start_time = clock_text(minute - 10),
                                     .end_time = clock_text(minute + 10),
                                     .sort_order = 7});
      minute += 20;
    }
  }
  for (int number = 1; number <= 3; ++number) {
    // The letter is counted up from A, giving 9.A, 9.B and 9.C, all of one grade, site and branch.
    snapshot.classes.push_back({.id = QStringLiteral("k%1").arg(number),
                                .name = QStringLiteral("9.%1").arg(QChar(u'A' + number - 1)),
                                .sort_order = number,
                                .site_id = "s1",
                                .branch_id = "b1",
                                .grade_label = "9"});
    snapshot.teachers.push_back({.id = QStringLiteral("t%1").arg(number),
                                 .name = QStringLiteral("Tanár %1").arg(number),
                                 .sort_order = number});
    snapshot.subjects.push_back({.id = QStringLiteral("sub%1").arg(number),
                                 .name = QStringLiteral("Tantárgy %1").arg(number),
                                 .sort_order = number});
    snapshot.rooms.push_back({.id = QStringLiteral("r%1").arg(number),
                              .name = QStringLiteral("Terem %1").arg(number),
                              .sort_order = number,
                              .site_id = "s1"});
  }
  return snapshot;
}

// A one-slot card of class k1 with teacher t1, subject sub1 and room r1 unless changed.
inline SnapshotCard card(const QString& id, SnapshotCard fields = {}) {
  // The id argument wins over any id in the fields. The single ids are filled before the lists,
  // because the lists are made from them: a card given only teacher_id "t2" gets teacher_ids
  // {"t2"}. A card given only teacher_ids still gets t1 as its teacher_id, whether or not the list
  // contains it.
  fields.id = id;
  if (fields.subject_id.isEmpty()) fields.subject_id = "sub1";
  if (fields.teacher_id.isEmpty()) fields.teacher_id = "t1";
  if (fields.class_id.isEmpty()) fields.class_id = "k1";
  if (fields.teacher_ids.isEmpty()) fields.teacher_ids = {fields.teacher_id};
  if (fields.class_ids.isEmpty()) fields.class_ids = {fields.class_id};
  // The default room is used only if neither form of room is given, so room_ids alone leaves
  // room_id unset, and a card without any room cannot be made through this function.
  if (!fields.room_id && fields.room_ids.isEmpty()) fields.room_id = QStringLiteral("r1");
  if (fields.room_id && fields.room_ids.isEmpty()) fields.room_ids = {*fields.room_id};
  return fields;
}

// Adds the card and, with a day and a slot, its placement "pl-{card}".
inline void add(ExportSnapshot& snapshot, SnapshotCard card_record, const QString& day = {}, const QString& slot = {},
                int stack_order = 0) {
  // Without a day the card stays unplaced. The slot is not looked at, so a day given alone stores
  // a placement with an empty slot id.
  if (!day.isEmpty()) {
    snapshot.placements.push_back({.id = "pl-" + card_record.id,
                                   .card_id = card_record.id,
                                   .day_id = day,
                                   .slot_id = slot,
                                   .stack_order = stack_order});
  }
  // Moved from last, since the placement above still reads the card's id.
  snapshot.cards.push_back(std::move(card_record));
}

// The small school with a lesson of k1 in every lesson slot of the week: card "c{day}-{lesson}".
inline ExportSnapshot small_school_with_a_full_week() {
  ExportSnapshot snapshot = small_school();
  // Makes 5 × 8 = 40 one-slot lessons; "c3-5" is Wednesday's fifth. All share the default teacher,
  // subject and room.
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 8; ++lesson) {
      add(snapshot, card(QStringLiteral("c%1-%2").arg(day).arg(lesson)), QStringLiteral("d%1").arg(day),
          QStringLiteral("l%1").arg(lesson));
    }
  }
  return snapshot;
}

// Lets a test name just the fields it cares about with designated initializers, and leaves the
// others at their defaults.
inline ExportPlan plan_of(ExportPlanFields fields) { return ExportPlan(std::move(fields)); }

}  // namespace zorvek::testing
