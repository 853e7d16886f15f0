/*
 * Builds a filled project in memory for tests: two schedule profiles with their calendars, sites,
 * branches, people, classes, rooms, lesson cards, placements, rules and import mappings. One
 * function fills in the metadata and the institution and then passes the same aggregate through
 * five helpers, each adding one area. Records refer to each other by plain id strings across the
 * helpers, so an id changed in one must be changed wherever another uses it. A second function
 * builds on the first and overwrites timestamps and the project secret with fixed values, for
 * tests that need the same content every time.
 */
#include "tests/support/aggregate_fixture.h"

#include <QJsonObject>

namespace zorvek::testing {
namespace {

// A fixed time, so that values built from it do not depend on the clock.
const QString STAMP = QStringLiteral("2025-08-20T08:00:00+00:00");

// Repeats one digit 64 times, the length of a 256-bit value in hex. It is computed from nothing;
// different digits merely keep the values apart, so pass a hex digit and reuse one only where two
// records should share a value.
QString hex_digest(char digit) { return QString(64, QChar::fromLatin1(digit)); }

void add_calendar(ProjectAggregate& project) {
  // The profiles get their timestamps here because reproducible_rich_project does not stamp this
  // collection.
  put(project.schedule_profiles,
      ScheduleProfile{.id = "pr1", .institution_id = "i1", .name = "Nappali", .created_at = STAMP,
                      .updated_at = STAMP});
  // The evening profile alternates A and B weeks; the B-week card c5 is placed in it.
  put(project.schedule_profiles,
      ScheduleProfile{.id = "pr2", .institution_id = "i1", .name = "Esti", .week_cycle_mode = "AB",
                      .first_week_type = "A", .created_at = STAMP, .updated_at = STAMP});
  project.selected_schedule_profile_id = "pr1";

  put(project.teaching_periods,
      TeachingPeriod{.id = "tp1", .name = "Első félév", .schedule_profile_id = "pr1",
                     .short_name = "1. f", .start_date = "2025-09-01", .end_date = "2026-01-31"});
  // Starts the day after tp1 ends, so the two terms of pr1 meet without a gap or an overlap.
  put(project.teaching_periods,
      TeachingPeriod{.id = "tp2", .name = "Második félév", .schedule_profile_id = "pr1",
                     .short_name = "2. f", .start_date = "2026-02-01", .end_date = "2026-06-19",
                     .sort_order = 1});
  // One period covers the whole year in pr2, over the same dates that pr1 splits in two.
  put(project.teaching_periods,
      TeachingPeriod{.id = "tp3", .name = "Tanév", .schedule_profile_id = "pr2",
                     .short_name = "TÉ", .start_date = "2025-09-01", .end_date = "2026-06-19"});

  const char* day_names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek"};
  // Days count from 1 and the name array from 0, hence day - 1; the loop must not run past the
  // five names.
  for (int day = 1; day <= 5; ++day) {
    put(project.teaching_days,
        TeachingDay{.id = QStringLiteral("d%1").arg(day), .schedule_profile_id = "pr1",
                    .weekday_key = day, .name = QString::fromUtf8(day_names[day - 1]),
                    .sort_order = day});
    // The evening profile has Monday to Wednesday only, as e1 to e3, so the two profiles differ in
    // their number of days.
    if (day <= 3) {
      put(project.teaching_days,
          TeachingDay{.id = QStringLiteral("e%1").arg(day), .schedule_profile_id = "pr2",
                      .weekday_key = day, .name = QString::fromUtf8(day_names[day - 1])});
    }
  }

  // pr1: lessons of 45 minutes from 08:00 with 10-minute gaps; a break after lesson 1 and
  // lunch after lesson 5. The slots are inserted out of time order on purpose.
  const char* starts[] = {"08:00", "08:55", "09:50", "10:45", "11:40", "13:00"};
  // Paired with the starts by index: lesson 5 runs from 11:40 to 12:25 and lesson 6 from 13:00 to
  // 13:45.
  const char* ends[] = {"08:45", "09:40", "10:35", "11:30", "12:25", "13:45"};
  for (int lesson = 6; lesson >= 1; --lesson) {
    // Lesson number and period index count from 1, the timetable row from 0: l3 has row 2 and
    // starts at 09:50.
    put(project.bell_periods,
        BellPeriod{.id = QStringLiteral("l%1").arg(lesson), .schedule_profile_id = "pr1",
                   .slot_type = "lesson", .lesson_number = lesson, .period_index = lesson,
                   .timetable_row = lesson - 1, .label = QStringLiteral("%1.").arg(lesson),
                   .start_time = starts[lesson - 1], .end_time = ends[lesson - 1],
                   .sort_order = lesson});
  }
  // Fills the gap between l1 and l2 exactly. Breaks and lunch set no lesson number, period index
  // or timetable row, so those keep their defaults.
  put(project.bell_periods,
      BellPeriod{.id = "br1", .schedule_profile_id = "pr1", .slot_type = "break",
                 .label = "Szünet", .start_time = "08:45", .end_time = "08:55"});
  // Fills the 35 minutes between the end of l5 and the start of l6.
  put(project.bell_periods,
      BellPeriod{.id = "lu1", .schedule_profile_id = "pr1", .slot_type = "lunch",
                 .label = "Ebéd", .start_time = "12:25", .end_time = "13:00"});
  for (int lesson = 1; lesson <= 3; ++lesson) {
    // Start hours come from 16 + lesson, so m1 to m3 begin at 17:00, 18:00 and 19:00 and last 45
    // minutes each.
    put(project.bell_periods,
        BellPeriod{.id = QStringLiteral("m%1").arg(lesson), .schedule_profile_id = "pr2",
                   .slot_type = "lesson", .lesson_number = lesson, .period_index = lesson,
                   .timetable_row = lesson - 1, .label = QStringLiteral("%1.").arg(lesson),
                   .start_time = QStringLiteral("%1:00").arg(16 + lesson),
                   .end_time = QStringLiteral("%1:45").arg(16 + lesson)});
  }
  // Set last, because it edits the stored pr1 and names l6, which exists only after the loop
  // above.
  project.schedule_profiles.mutable_at("pr1").afternoon_start_period_id = "l6";
}

void add_sites_and_branches(ProjectAggregate& project) {
  put(project.sites, Site{.id = "s1", .institution_id = "i1", .name = "Főépület"});
  put(project.sites, Site{.id = "s2", .institution_id = "i1", .name = "Sportcsarnok",
                          .sort_order = 1});
  // Travel is stored per direction, and the two directions differ, 10 minutes out and 12 back, so
  // code that swaps them gives a visibly different result.
  put(project.site_travel_times,
      SiteTravelTime{.id = "tt1", .from_site_id = "s1", .to_site_id = "s2", .travel_minutes = 10});
  put(project.site_travel_times,
      SiteTravelTime{.id = "tt2", .from_site_id = "s2", .to_site_id = "s1", .travel_minutes = 12});
  put(project.education_branches,
      EducationBranch{.id = "b1", .institution_id = "i1", .name = "Gimnázium", .grade_from = 9,
                      .grade_to = 12, .schedule_profile_id = "pr1"});
  // Has no grade range, unlike b1, so its grade limits stay at their defaults.
  put(project.education_branches,
      EducationBranch{.id = "b2", .institution_id = "i1", .name = "Esti tagozat",
                      .schedule_profile_id = "pr2"});
  // Branch b1 is linked to both sites, with the flag true for s1 and false for s2. Site s1 also
  // serves b2, so the relation is many-to-many.
  project.education_branch_sites = {{"b1", "s1", true}, {"b1", "s2", false}, {"b2", "s1", true}};
}

void add_resources(ProjectAggregate& project) {
  const char* teachers[] = {"Kiss Anna", "Nagy Béla", "Szabó Csilla", "Tóth Dénes"};
  for (int i = 1; i <= 4; ++i) {
    put(project.teachers, make_teacher({.id = QStringLiteral("t%1").arg(i),
                                        .name = QString::fromUtf8(teachers[i - 1])}));
  }
  // The inactive teacher, and the one with a colour of its own; no card, class or group here
  // refers to t5.
  put(project.teachers, make_teacher({.id = "t5", .name = "Varga Erika", .active = false,
                                      .color_mode = "custom", .color_value = "#123ABC"}));

  // The homeroom teacher t1 is added above, and the 30 students fit the 32 places of r1, which
  // names k1 as its home class.
  put(project.classes, make_named_entity({.id = "k1", .name = "9.A", .code = "9A",
                                          .grade_label = "9", .site_id = "s1",
                                          .homeroom_teacher_id = "t1", .student_count = 30}));
  put(project.classes, make_named_entity({.id = "k2", .name = "9.B", .code = "9B",
                                          .grade_label = "9", .site_id = "s2", .student_count = 28}));
  // Same name as k1 but another code; the branch assignments below put k1 in b1 and this one in
  // b2.
  put(project.classes, make_named_entity({.id = "k3", .name = "9.A", .code = "E9A", .site_id = "s1"}));
  // An inactive class with the same name as an active one, and no site.
  put(project.classes, make_named_entity({.id = "k4", .name = "9.a", .code = "9A", .active = false}));
  // k4 shares both branch b1 and code 9A with k1, so making it active would put two active classes
  // with that code into one branch.
  project.class_branch_assignments = {{"k1", "b1"}, {"k2", "b1"}, {"k3", "b2"}, {"k4", "b1"}};

  const char* subjects[] = {"Matematika", "Fizika", "Angol nyelv", "Testnevelés"};
  const char* codes[] = {"MAT", "FIZ", "ANG", "TES"};
  // Names and codes are paired by index, giving sub1 to sub4; groups and cards refer to these ids,
  // so the order of the arrays matters.
  for (int i = 1; i <= 4; ++i) {
    put(project.subjects, make_named_entity({.id = QStringLiteral("sub%1").arg(i),
                                             .name = QString::fromUtf8(subjects[i - 1]),
                                             .code = QString::fromUtf8(codes[i - 1])}));
  }

  // Half of k1: 15 of its 30 students, with a subject and teacher that card c3 repeats.
  put(project.groups, Group{.id = "g1", .class_id = "k1", .name = "9.A angol 1", .code = "9A-ANG1",
                            .group_type = "Bontott csoport", .subject_id = "sub3",
                            .teacher_id = "t3", .student_count = 15});
  // A group across two classes: class_id names k1 alone, while the source list holds both k1 and
  // k2. Card c2 carries the same two classes.
  put(project.groups, Group{.id = "g2", .class_id = "k1", .name = "9.AB fizika", .code = "9AB-FIZ",
                            .group_type = "Összevont csoport", .source_class_ids = {"k1", "k2"},
                            .subject_id = "sub2"});
  // The same name as g1 is allowed in another branch scope.
  put(project.groups, Group{.id = "g3", .class_id = "k3", .name = "9.A angol 1", .code = "9A-ANG1"});

  put(project.rooms, Room{.id = "r1", .name = "101-es terem", .code = "101", .site_id = "s1",
                          .capacity = 32, .home_class_id = "k1"});
  put(project.rooms, Room{.id = "r2", .name = "Fizika előadó", .code = "FE", .site_id = "s1",
                          .room_type = "Szaktanterem"});
  put(project.rooms, Room{.id = "r3", .name = "Tornaterem", .code = "TT", .site_id = "s2"});
  put(project.rooms, Room{.id = "r4", .name = "Raktár", .code = "R", .site_id = "s2", .active = false});
  // Three cases side by side: r1 has an entry that agrees with its own site, r4 has an entry
  // without a site although its record says s2, and r2 and r3 have no entry.
  project.room_site_assignments = {{"r1", "s1"}, {"r4", std::nullopt}};
}

// Adds seven cards, four of them placed: c3, c6 and c7 stay without a placement. In the placement
// map the key must equal the lesson_card_id of its record.
void add_cards(ProjectAggregate& project) {
  put(project.lesson_cards, make_lesson_card({.id = "c1", .subject_id = "sub1", .teacher_id = "t1",
                                              .class_id = "k1", .room_id = "r1"}));
  // Has two teachers and two classes; the single teacher and class fields repeat the first entry
  // of each list, so change them together.
  put(project.lesson_cards,
      make_lesson_card({.id = "c2", .subject_id = "sub2", .teacher_id = "t2", .class_id = "k1",
                        .group_id = "g2", .room_id = "r2", .duration_units = 2, .week_mode = "A",
                        .teacher_ids = {"t2", "t4"}, .class_ids = {"k1", "k2"}}));
  // The week is still undecided and there is no room, and the card is not placed.
  put(project.lesson_cards, make_lesson_card({.id = "c3", .subject_id = "sub3", .teacher_id = "t3",
                                              .class_id = "k1", .group_id = "g1",
                                              .week_mode = "pending"}));
  // Open to any period, so the period is chosen by its placement, which names tp2.
  put(project.lesson_cards,
      make_lesson_card({.id = "c4", .subject_id = "sub4", .teacher_id = "t4", .class_id = "k2",
                        .room_id = "r3", .period_scope_kind = "any_period"}));
  // Bound to tp3, and its placement names the same period. Class, day, bell period and term all
  // lead to the evening profile pr2.
  put(project.lesson_cards,
      make_lesson_card({.id = "c5", .subject_id = "sub1", .teacher_id = "t1", .class_id = "k3",
                        .week_mode = "B", .period_scope_kind = "specific_period",
                        .teaching_period_id = "tp3"}));
  // Carries the import contract fields as a set: kind, version, assignment value and unit index.
  put(project.lesson_cards,
      make_lesson_card({.id = "c6", .subject_id = "sub1", .teacher_id = "t1", .class_id = "k2",
                        .import_contract_kind = "kreta_teaching_assignment",
                        .import_contract_version = 1, .import_assignment_hmac = hex_digest('a'),
                        .import_unit_index = 1}));
  // Matches c1 in subject, teacher, class and room but has no placement; the two are the
  // occurrences of structure st1.
  put(project.lesson_cards, make_lesson_card({.id = "c7", .subject_id = "sub1", .teacher_id = "t1",
                                              .class_id = "k1", .room_id = "r1"}));

  // The placement map is keyed by card id.
  project.placements = {
      {"c1", Placement{.id = "pl1", .lesson_card_id = "c1", .teaching_day_id = "d1",
                       .bell_period_id = "l1"}},
      {"c2", Placement{.id = "pl2", .lesson_card_id = "c2", .teaching_day_id = "d2",
                       .bell_period_id = "l2", .stack_order = 1}},
      {"c4", Placement{.id = "pl4", .lesson_card_id = "c4", .teaching_day_id = "d3",
                       .bell_period_id = "l6", .teaching_period_id = "tp2"}},
      {"c5", Placement{.id = "pl5", .lesson_card_id = "c5", .teaching_day_id = "e1",
                       .bell_period_id = "m1", .teaching_period_id = "tp3"}},
  };

  // The required weight is the sum of the occurrences below: 2 + 2 = 4 half units. Changing one
  // side means changing the other.
  put(project.lesson_structures,
      LessonStructure{.id = "st1", .display_name = "Matematika 9.A", .mode = "preset",
                      .required_weekly_weight_half_units = 4, .preset_code = "1-1"});
  put(project.lesson_structure_occurrences,
      LessonStructureOccurrence{.id = "o1", .structure_id = "st1", .lesson_card_id = "c1",
                                .sort_order = 0, .duration_units = 1, .weekly_weight_half_units = 2});
  put(project.lesson_structure_occurrences,
      LessonStructureOccurrence{.id = "o2", .structure_id = "st1", .lesson_card_id = "c7",
                                .sort_order = 1, .duration_units = 1, .weekly_weight_half_units = 2});
}

void add_rules_checks_and_imports(ProjectAggregate& project) {
  // Targets an existing teacher and carries its limit as JSON, while rule2 below has no config.
  put(project.timetable_rules,
      TimetableRule{.id = "rule1", .name = "Kiss Anna napi maximuma",
                    .rule_type = "teacher_daily_max", .requirement_level = "mandatory",
                    .config = QJsonObject{{"max_lessons_per_day", 6}},
                    .targets = RuleTargets{.teachers = {"t1"}}});
  // Inactive and with priority 0 set outright, so both values must survive a round trip as they
  // are.
  put(project.timetable_rules,
      TimetableRule{.id = "rule2", .name = "Angol csoportok együtt",
                    .rule_type = "parallel_groups_same_time", .requirement_level = "recommended",
                    .targets = RuleTargets{.groups = {"g1", "g2"}}, .active = false,
                    .priority = 0});
  // Kept in a variable because the map key and the field inside the record must be the same value.
  const QString fingerprint = hex_digest('b');
  project.issue_suppressions.insert_or_assign(
      fingerprint, IssueSuppression{.fingerprint = fingerprint, .reason = "Egyeztetve."});
  // The signature is a fixed digit string, not derived from this project, so it says nothing about
  // whether the last check matches the present content.
  project.check_state = ProjectCheckState{.last_run_at = STAMP, .last_run_signature = hex_digest('c'),
                                          .last_error_count = 1, .last_warning_count = 2};
  // Active, and its target t1 exists. Both mappings share the two scope hashes and differ in their
  // identity value.
  put(project.import_mappings,
      ImportMappingEntry{.id = "im1", .source_contract_kind = "kreta_teachers",
                         .source_contract_version = 1, .source_identity_kind = "name",
                         .source_identity_hmac = hex_digest('1'), .target_entity_type = "teacher",
                         .target_entity_id = "t1", .institution_scope_hash = hex_digest('2'),
                         .school_year_scope_hash = hex_digest('3')});
  // An inactive entry may name an entity that no longer exists.
  put(project.import_mappings,
      ImportMappingEntry{.id = "im2", .source_contract_kind = "kreta_rooms",
                         .source_contract_version = 1, .source_identity_kind = "code",
                         .source_identity_hmac = hex_digest('4'), .target_entity_type = "room",
                         .target_entity_id = "deleted-room", .institution_scope_hash = hex_digest('2'),
                         .school_year_scope_hash = hex_digest('3'), .active = false});
}

}  // namespace

// Builds a new aggregate on each call and returns it by value, so a test may change its copy
// without touching another's.
ProjectAggregate rich_project() {
  ProjectAggregate project;
  project.metadata = ProjectMetadata{.id = "p1", .institution_name = "Példa Gimnázium",
                                     .display_name = "Órarend 2025/2026", .school_year = "2025/2026"};
  // The identifier is text with a leading zero; passing it through a number would turn 012345 into
  // 12345.
  project.institution = Institution{.id = "i1", .name = "Példa Gimnázium", .om_identifier = "012345"};
  add_calendar(project);
  add_sites_and_branches(project);
  add_resources(project);
  add_cards(project);
  add_rules_checks_and_imports(project);
  return project;
}

// Use this where two builds must be equal in the fields set below.
ProjectAggregate reproducible_rich_project() {
  ProjectAggregate project = rich_project();
  // Generic over the record type, but each type needs created_at and updated_at. The loop sees
  // records as const, so writing goes through mutable_at with the map key; for placements that is
  // the card id, c1 rather than pl1.
  const auto stamp = [](auto& records) {
    for (const auto& [id, record] : records) {
      auto& stamped = records.mutable_at(id);
      stamped.created_at = STAMP;
      stamped.updated_at = STAMP;
    }
  };
  // Only the collections listed here are stamped. A further one whose timestamps vary between runs
  // has to be added to the list.
  stamp(project.teachers);
  stamp(project.classes);
  stamp(project.groups);
  stamp(project.subjects);
  stamp(project.rooms);
  stamp(project.lesson_cards);
  stamp(project.placements);
  stamp(project.timetable_rules);
  // 32 fixed bytes, so anything derived from the secret comes out the same on every run.
  project.import_mapping_state.project_secret = QByteArray(32, 'k');
  return project;
}

}  // namespace zorvek::testing
