#include "exporting/snapshots.h"

#include "tests/support/aggregate_fixture.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::put;

const QString STAMP = QStringLiteral("2025-09-01T07:30:00+00:00");

// 412 cards of which 398 are placed, two profiles, and the records the snapshot copies.
ProjectAggregate counted_project() {
  ProjectAggregate project;
  project.metadata = {.id = "project", .institution_name = "Árpád Gimnázium", .display_name = "Ősz",
                      .school_year = "2025/2026", .updated_at = STAMP};
  put(project.schedule_profiles, ScheduleProfile{.id = "p1", .name = "Gimnázium", .sort_order = 1});
  put(project.schedule_profiles, ScheduleProfile{.id = "p2", .name = "Általános", .sort_order = 2});
  project.selected_schedule_profile_id = "p1";
  put(project.teaching_days, TeachingDay{.id = "d1", .schedule_profile_id = "p1", .weekday_key = 1, .name = "Hétfő"});
  put(project.bell_periods, BellPeriod{.id = "l1", .schedule_profile_id = "p1", .slot_type = "lesson",
                                       .lesson_number = 1, .start_time = "08:00", .end_time = "08:45"});
  put(project.classes, NamedEntity{.id = "k1", .name = "9.A"});
  for (int number = 0; number < 412; ++number) {
    const QString id = QStringLiteral("c%1").arg(number, 3, 10, QLatin1Char('0'));
    put(project.lesson_cards, LessonCard{.id = id, .subject_id = "sub", .teacher_id = "t", .class_id = "k1",
                                         .teacher_ids = {"t"}, .class_ids = {"k1"}});
    if (number < 398) {
      put(project.placements, Placement{.id = "pl" + id, .lesson_card_id = id, .teaching_day_id = "d1",
                                        .bell_period_id = "l1"});
    }
  }
  // Keyed by card id, as the aggregate keys its placements.
  OrderedMap<QString, Placement> by_card;
  for (const auto& [id, placement] : project.placements) by_card.insert_or_assign(placement.lesson_card_id, placement);
  project.placements = by_card;
  return project;
}

UtcClock fixed_clock(const char* time) {
  return [text = QString::fromLatin1(time)] { return text; };
}

TEST(ExportSnapshot, RevisionCountsEveryCardAndPlacementAndTheFingerprintIgnoresTimeAndDirtiness) {
  const ProjectAggregate project = counted_project();
  const ExportSnapshot first = build_export_snapshot(project, {.clock = fixed_clock("2025-09-01T07:30:00+00:00")});
  const ExportSnapshot later_and_dirty =
      build_export_snapshot(project, {.dirty = true, .clock = fixed_clock("2025-09-01T07:31:00+00:00")});
  EXPECT_EQ(first.project_revision, "2025-09-01T07:30:00+00:00:412:398");
  EXPECT_EQ(first.fingerprint.size(), 64);
  EXPECT_EQ(first.fingerprint, later_and_dirty.fingerprint);
  EXPECT_NE(first.created_at, later_and_dirty.created_at);
  EXPECT_TRUE(later_and_dirty.dirty);
  EXPECT_EQ(first.selected_profile_id, "p1");

  const ExportSnapshot other_profile = build_export_snapshot(project, {.selected_profile_id = "p2"});
  const ExportSnapshot other_view = build_export_snapshot(project, {.current_view_type = "teacher"});
  EXPECT_NE(other_profile.fingerprint, first.fingerprint);
  EXPECT_NE(other_view.fingerprint, first.fingerprint);

  ProjectAggregate renamed = project;
  renamed.classes.mutable_find("k1")->name = "9.B";
  EXPECT_NE(build_export_snapshot(renamed).fingerprint, first.fingerprint);
}

TEST(ExportSnapshot, SortsEntitiesByManualOrderFoldedNameAndIdAndCopiesWhatOutputsRead) {
  ProjectAggregate project;
  for (const auto& [id, name] : {std::pair{"x3", "béta2"}, {"x2", "Béta"}, {"x1", "alfa"}, {"x0", "Béta"}}) {
    put(project.classes, NamedEntity{.id = id, .name = name});
  }
  put(project.classes, NamedEntity{.id = "first", .name = "zzz", .sort_order = -1});
  put(project.groups, Group{.id = "g1", .class_id = "x1", .name = "Csoport", .source_class_ids = {"x2", "x1"}});
  put(project.groups, Group{.id = "g2", .class_id = "x3", .name = "Egész"});
  put(project.rooms, Room{.id = "r1", .name = "Terem", .notes = "Első sor\n  \n  Kréta-exportnév:  A12 "});
  put(project.rooms, Room{.id = "r2", .name = "Másik", .notes = "KRÉTA-EXPORTNÉV nincs kettőspont"});
  put(project.lesson_cards, LessonCard{.id = "c1", .subject_id = "s", .teacher_id = "t2", .class_id = "x1",
                                       .teacher_ids = {"t2", "t1", "t3"}, .class_ids = {"x1"}});
  TimetableRule rule{.id = "rule", .rule_type = "class_daily_max", .requirement_level = "mandatory"};
  rule.config = QJsonObject{{"z", 1}, {"a", "é"}};
  put(project.timetable_rules, rule);

  const ExportSnapshot snapshot = build_export_snapshot(project);
  QStringList order;
  for (const SnapshotEntity& entity : snapshot.classes) order << entity.id;
  EXPECT_EQ(order, QStringList({"first", "x1", "x0", "x2", "x3"}));
  EXPECT_EQ(snapshot.groups[0].source_class_ids, QStringList({"x1", "x2"}));
  EXPECT_EQ(snapshot.groups[1].source_class_ids, QStringList({"x3"}));
  EXPECT_EQ(snapshot.rooms[1].export_name, "A12");  // "Másik" sorts first
  EXPECT_EQ(snapshot.rooms[0].export_name, "");
  EXPECT_EQ(snapshot.institution_short_name, "");
  ASSERT_EQ(snapshot.cards.size(), 1u);
  EXPECT_FALSE(snapshot.cards[0].room_id.has_value());
  EXPECT_TRUE(snapshot.cards[0].room_ids.isEmpty());
  EXPECT_EQ(snapshot.cards[0].teacher_ids, QStringList({"t2", "t1", "t3"}));
  EXPECT_EQ(snapshot.rules[0].config_json, QStringLiteral(R"({"a":"é","z":1})"));
  EXPECT_TRUE(snapshot.parallel_card_pairs.empty());
}

TEST(RoomKretaExportName, ReadsTheFirstPrefixedLineInAnyLetterCase) {
  EXPECT_EQ(room_kreta_export_name(" Kréta-exportnév:  A12 "), "A12");
  EXPECT_EQ(room_kreta_export_name("KRÉTA-EXPORTNÉV: Tornaterem\nkréta-exportnév: Más"), "Tornaterem");
  EXPECT_EQ(room_kreta_export_name("kréta-exportnév"), "");
  EXPECT_EQ(room_kreta_export_name(""), "");
}

}  // namespace
}  // namespace zorvek
