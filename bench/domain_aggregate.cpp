// Copying and validating a school-sized project: every edit copies the aggregate and
// validates the copy, so both must stay far below a frame.
#include "domain/project_aggregate.h"

#include <benchmark/benchmark.h>

#include <QJsonObject>

namespace zorvek {
namespace {

constexpr int CLASS_COUNT = 40;
constexpr int TEACHER_COUNT = 110;
constexpr int ROOM_COUNT = 60;
constexpr int SUBJECT_COUNT = 18;
constexpr int CARDS_PER_CLASS = 35;  // 1,400 cards
constexpr int DAY_COUNT = 5;
constexpr int LESSONS_PER_DAY = 8;

template <class Record>
void put(OrderedMap<QString, Record>& map, Record record) {
  const QString id = record.id;
  map.insert_or_assign(id, std::move(record));
}

QString numbered(const char* prefix, int number) {
  return QString::fromLatin1(prefix) + QString::number(number);
}

void add_calendar(ProjectAggregate& project) {
  put(project.schedule_profiles, ScheduleProfile{.id = "pr1", .institution_id = "i1", .name = "Nappali"});
  project.selected_schedule_profile_id = "pr1";
  put(project.teaching_periods,
      TeachingPeriod{.id = "tp1", .name = "Első félév", .schedule_profile_id = "pr1", .short_name = "1",
                     .start_date = "2025-09-01", .end_date = "2026-01-31"});
  put(project.teaching_periods,
      TeachingPeriod{.id = "tp2", .name = "Második félév", .schedule_profile_id = "pr1", .short_name = "2",
                     .start_date = "2026-02-01", .end_date = "2026-06-19"});
  for (int day = 1; day <= DAY_COUNT; ++day) {
    put(project.teaching_days, TeachingDay{.id = numbered("d", day), .schedule_profile_id = "pr1",
                                           .weekday_key = day, .name = numbered("Nap ", day)});
  }
  for (int lesson = 1; lesson <= LESSONS_PER_DAY; ++lesson) {
    const int start = 8 * 60 + (lesson - 1) * 55;
    const auto clock = [](int minutes) {
      return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
    };
    put(project.bell_periods,
        BellPeriod{.id = numbered("l", lesson), .schedule_profile_id = "pr1", .slot_type = "lesson",
                   .lesson_number = lesson, .period_index = lesson, .timetable_row = lesson - 1,
                   .label = numbered("", lesson), .start_time = clock(start),
                   .end_time = clock(start + 45), .sort_order = lesson});
  }
}

void add_resources(ProjectAggregate& project) {
  put(project.sites, Site{.id = "s1", .institution_id = "i1", .name = "Főépület"});
  put(project.sites, Site{.id = "s2", .institution_id = "i1", .name = "Tornacsarnok"});
  put(project.site_travel_times, SiteTravelTime{.id = "tt1", .from_site_id = "s1", .to_site_id = "s2",
                                                .travel_minutes = 10});
  put(project.education_branches, EducationBranch{.id = "b1", .institution_id = "i1", .name = "Gimnázium",
                                                  .schedule_profile_id = "pr1"});
  project.education_branch_sites = {{"b1", "s1", true}, {"b1", "s2", false}};
  for (int i = 0; i < TEACHER_COUNT; ++i) {
    put(project.teachers, make_teacher({.id = numbered("t", i), .name = numbered("Tanár ", i)}));
  }
  for (int i = 0; i < SUBJECT_COUNT; ++i) {
    put(project.subjects, make_named_entity({.id = numbered("sub", i), .name = numbered("Tantárgy ", i),
                                             .code = numbered("T", i)}));
  }
  for (int i = 0; i < CLASS_COUNT; ++i) {
    put(project.classes, make_named_entity({.id = numbered("k", i), .name = numbered("Osztály ", i),
                                            .code = numbered("O", i), .site_id = "s1",
                                            .homeroom_teacher_id = numbered("t", i),
                                            .student_count = 30}));
    project.class_branch_assignments.insert_or_assign(numbered("k", i), "b1");
    put(project.groups, Group{.id = numbered("g", i), .class_id = numbered("k", i),
                              .name = numbered("Csoport ", i), .code = numbered("CS", i),
                              .group_type = "Bontott csoport", .subject_id = "sub0"});
  }
  for (int i = 0; i < ROOM_COUNT; ++i) {
    put(project.rooms, Room{.id = numbered("r", i), .name = numbered("Terem ", i), .code = numbered("R", i),
                            .site_id = i < 55 ? "s1" : "s2", .capacity = 32,
                            .home_class_id = i < CLASS_COUNT ? std::optional<QString>(numbered("k", i))
                                                             : std::nullopt});
  }
}

void add_cards(ProjectAggregate& project) {
  for (int k = 0; k < CLASS_COUNT; ++k) {
    for (int j = 0; j < CARDS_PER_CLASS; ++j) {
      const QString id = QStringLiteral("c%1-%2").arg(k).arg(j);
      put(project.lesson_cards,
          make_lesson_card({.id = id, .subject_id = numbered("sub", j % SUBJECT_COUNT),
                            .teacher_id = numbered("t", (k * 7 + j) % TEACHER_COUNT),
                            .class_id = numbered("k", k), .room_id = numbered("r", (k + j) % 55)}));
      const int slot = j;  // one card per slot of the class's week
      project.placements.insert_or_assign(
          id, Placement{.id = QStringLiteral("p%1-%2").arg(k).arg(j), .lesson_card_id = id,
                        .teaching_day_id = numbered("d", slot / LESSONS_PER_DAY + 1),
                        .bell_period_id = numbered("l", slot % LESSONS_PER_DAY + 1)});
    }
    put(project.lesson_structures,
        LessonStructure{.id = numbered("st", k), .display_name = numbered("Struktúra ", k),
                        .mode = "preset", .required_weekly_weight_half_units = 4});
    for (int j = 0; j < 2; ++j) {
      put(project.lesson_structure_occurrences,
          LessonStructureOccurrence{.id = QStringLiteral("o%1-%2").arg(k).arg(j),
                                    .structure_id = numbered("st", k),
                                    .lesson_card_id = QStringLiteral("c%1-%2").arg(k).arg(j),
                                    .sort_order = j, .duration_units = 1, .weekly_weight_half_units = 2});
    }
  }
}

void add_rules(ProjectAggregate& project) {
  for (int i = 0; i < TEACHER_COUNT; ++i) {
    put(project.timetable_rules,
        TimetableRule{.id = numbered("rule", i), .name = numbered("Napi maximum ", i),
                      .rule_type = "teacher_daily_max", .requirement_level = "mandatory",
                      .config = QJsonObject{{"max_lessons_per_day", 7}},
                      .targets = RuleTargets{.teachers = {numbered("t", i)}}});
  }
}

ProjectAggregate generated_project() {
  ProjectAggregate project;
  project.metadata = ProjectMetadata{.id = "p1", .institution_name = "Példa Gimnázium",
                                     .display_name = "Órarend", .school_year = "2025/2026"};
  project.institution = Institution{.id = "i1", .name = "Példa Gimnázium"};
  add_calendar(project);
  add_resources(project);
  add_cards(project);
  add_rules(project);
  project.validate();
  return project;
}

void BM_CopyAggregate(benchmark::State& state) {
  const ProjectAggregate project = generated_project();
  for (auto _ : state) {
    ProjectAggregate copy = project;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyAggregate)->Unit(benchmark::kMicrosecond);

// The common edit: copy, move one placement (clones only the placement map), validate.
void BM_CopyEditValidate(benchmark::State& state) {
  const ProjectAggregate project = generated_project();
  for (auto _ : state) {
    ProjectAggregate copy = project;
    copy.placements.mutable_at("c0-0").stack_order = 1;
    copy.validate();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyEditValidate)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
  const ProjectAggregate project = generated_project();
  for (auto _ : state) project.validate();
  state.counters["lesson_cards"] = static_cast<double>(project.lesson_cards.size());
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
