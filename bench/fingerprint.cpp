// The semantic fingerprint is taken whenever a plan or snapshot is built and again when it
// is applied, over a project of a large school: 1,400 lesson cards, most of them placed.
#include "importing/fingerprints/semantic_project_fingerprint.h"

#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

ProjectAggregate large_project() {
  const QString stamp = QStringLiteral("2026-09-01T08:00:00+00:00");
  ProjectAggregate project;
  project.metadata = {.id = "p", .institution_name = "Nagy Iskola", .display_name = "Órarend",
                      .school_year = "2026/2027", .created_at = stamp, .updated_at = stamp};
  project.schedule_profiles.insert_or_assign(
      "profile", ScheduleProfile{.id = "profile", .name = "Közös", .created_at = stamp,
                                 .updated_at = stamp});
  for (int day = 1; day <= 5; ++day) {
    const QString id = QStringLiteral("day-%1").arg(day);
    project.teaching_days.insert_or_assign(
        id, TeachingDay{.id = id, .schedule_profile_id = "profile", .weekday_key = day,
                        .name = QStringLiteral("Nap %1").arg(day)});
  }
  for (int lesson = 1; lesson <= 8; ++lesson) {
    const QString id = QStringLiteral("period-%1").arg(lesson);
    project.bell_periods.insert_or_assign(
        id, BellPeriod{.id = id, .schedule_profile_id = "profile", .slot_type = "lesson",
                       .lesson_number = lesson, .period_index = lesson, .timetable_row = lesson,
                       .label = QStringLiteral("%1.").arg(lesson),
                       .start_time = QStringLiteral("%1:00").arg(7 + lesson, 2, 10, QChar(u'0')),
                       .end_time = QStringLiteral("%1:45").arg(7 + lesson, 2, 10, QChar(u'0')),
                       .sort_order = lesson, .created_at = stamp, .updated_at = stamp});
  }
  for (int i = 0; i < 90; ++i) {
    const QString id = QStringLiteral("teacher-%1").arg(i);
    project.teachers.insert_or_assign(
        id, Teacher{.id = id, .name = QStringLiteral("Tanár Név %1").arg(i), .created_at = stamp,
                    .updated_at = stamp, .sort_order = i, .color_value = "#2F74C0"});
  }
  for (int i = 0; i < 40; ++i) {
    const QString id = QStringLiteral("class-%1").arg(i);
    project.classes.insert_or_assign(
        id, NamedEntity{.id = id, .name = QStringLiteral("%1.%2").arg(9 + i / 10).arg(QChar(u'A' + i % 10)),
                        .code = id, .created_at = stamp, .updated_at = stamp, .sort_order = i,
                        .color_value = "#2A8C82"});
    project.class_branch_assignments.insert_or_assign(id, "branch");
  }
  for (int i = 0; i < 18; ++i) {
    const QString id = QStringLiteral("subject-%1").arg(i);
    project.subjects.insert_or_assign(
        id, NamedEntity{.id = id, .name = QStringLiteral("Tantárgy %1").arg(i), .code = id,
                        .created_at = stamp, .updated_at = stamp, .color_value = "#6F62B5"});
  }
  for (int i = 0; i < 50; ++i) {
    const QString id = QStringLiteral("room-%1").arg(i);
    project.rooms.insert_or_assign(
        id, Room{.id = id, .name = QStringLiteral("Terem %1").arg(i), .code = id, .site_id = "site",
                 .created_at = stamp, .updated_at = stamp});
  }
  for (int i = 0; i < 1400; ++i) {
    const QString id = QStringLiteral("card-%1").arg(i);
    LessonCard card = make_lesson_card(
        {.id = id, .subject_id = QStringLiteral("subject-%1").arg(i % 18),
         .teacher_id = QStringLiteral("teacher-%1").arg(i % 90),
         .class_id = QStringLiteral("class-%1").arg(i % 40),
         .room_id = QStringLiteral("room-%1").arg(i % 50),
         .colour_key = QStringLiteral("Tantárgy %1").arg(i % 18), .created_at = stamp,
         .updated_at = stamp});
    project.lesson_cards.insert_or_assign(id, card);
    if (i % 10 != 0) {
      project.placements.insert_or_assign(
          id, Placement{.id = QStringLiteral("placement-%1").arg(i), .lesson_card_id = id,
                        .teaching_day_id = QStringLiteral("day-%1").arg(1 + i % 5),
                        .bell_period_id = QStringLiteral("period-%1").arg(1 + (i / 5) % 8),
                        .stack_order = 0, .created_at = stamp, .updated_at = stamp});
    }
  }
  return project;
}

void BM_SemanticProjectFingerprint(benchmark::State& state) {
  const ProjectAggregate project = large_project();
  for (auto _ : state) {
    benchmark::DoNotOptimize(semantic_project_fingerprint(project));
  }
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
}
BENCHMARK(BM_SemanticProjectFingerprint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
