/*
 * Checks how a project becomes an export snapshot: what is copied, in which order each list
 * stands, and what the revision and the fingerprint depend on. Most tests fill a ProjectAggregate
 * through put, run build_export_snapshot and read the result. The recorded fingerprint is tested
 * the other way, on a snapshot filled by hand and hashed directly, so that a change in building
 * cannot hide a change in hashing. The reading of a room's export name from its notes is tested
 * both through a snapshot and by itself.
 */
#include "exporting/snapshots.h"

#include "tests/support/aggregate_fixture.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::put;

// Serves as the project's time of last change, which opens the revision text. The snapshot's own
// creation time comes from the clock instead.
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
  // The ids run from c000 to c411, padded so that their order as text is also their order by
  // number. Numbers 0 to 397 get a placement, which leaves 14 cards unplaced and makes the two
  // counts of the revision differ.
  for (int number = 0; number < 412; ++number) {
    const QString id = QStringLiteral("c%1").arg(number, 3, 10, QLatin1Char('0'));
    put(project.lesson_cards, LessonCard{.id = id, .subject_id = "sub", .teacher_id = "t", .class_id = "k1",
                                         .teacher_ids = {"t"}, .class_ids = {"k1"}});
    if (number < 398) {
      // All placements share one day and slot; only their number matters to the tests that use
      // this project.
      put(project.placements, Placement{.id = "pl" + id, .lesson_card_id = id, .teaching_day_id = "d1",
                                        .bell_period_id = "l1"});
    }
  }
  // Keyed by card id, as the aggregate keys its placements.
  OrderedMap<QString, Placement> by_card;
  // Assigning by card id would keep just the last placement of a card that had several. Each card
  // has at most one here, so all 398 remain.
  for (const auto& [id, placement] : project.placements) by_card.insert_or_assign(placement.lesson_card_id, placement);
  project.placements = by_card;
  return project;
}

// The returned clock holds its own QString, so it does not depend on the argument staying alive.
UtcClock fixed_clock(const char* time) {
  return [text = QString::fromLatin1(time)] { return text; };
}

// Two builds of one project differ only in the clock and the dirty flag, and must agree in
// fingerprint; a changed profile, view or class name must not.
TEST(ExportSnapshot, RevisionCountsEveryCardAndPlacementAndTheFingerprintIgnoresTimeAndDirtiness) {
  const ProjectAggregate project = counted_project();
  const ExportSnapshot first = build_export_snapshot(project, {.clock = fixed_clock("2025-09-01T07:30:00+00:00")});
  const ExportSnapshot later_and_dirty =
      build_export_snapshot(project, {.dirty = true, .clock = fixed_clock("2025-09-01T07:31:00+00:00")});
  // Put together from the project's updated_at, its 412 cards and its 398 placements.
  EXPECT_EQ(first.project_revision, "2025-09-01T07:30:00+00:00:412:398");
  EXPECT_EQ(first.fingerprint.size(), 64);
  EXPECT_EQ(first.fingerprint, later_and_dirty.fingerprint);
  EXPECT_NE(first.created_at, later_and_dirty.created_at);
  EXPECT_TRUE(later_and_dirty.dirty);
  EXPECT_EQ(first.selected_profile_id, "p1");

  // No clock is passed here. The fingerprint does not depend on the time, as shown above, so a
  // difference can come only from the chosen profile, and on the next line from the view.
  const ExportSnapshot other_profile = build_export_snapshot(project, {.selected_profile_id = "p2"});
  const ExportSnapshot other_view = build_export_snapshot(project, {.current_view_type = "teacher"});
  EXPECT_NE(other_profile.fingerprint, first.fingerprint);
  EXPECT_NE(other_view.fingerprint, first.fingerprint);

  // Renaming the class leaves updated_at and both counts as they were, so the parts of the
  // revision stay the same and the fingerprint has to tell the two projects apart.
  ProjectAggregate renamed = project;
  renamed.classes.mutable_find("k1")->name = "9.B";
  EXPECT_NE(build_export_snapshot(renamed).fingerprint, first.fingerprint);
}

// Entities go in backwards or mixed, so an order taken over from insertion would fail.
TEST(ExportSnapshot, SortsEntitiesByManualOrderFoldedNameAndIdAndCopiesWhatOutputsRead) {
  ProjectAggregate project;
  // Without folding, "Béta" would come before "alfa", since capitals have lower code points. x0
  // and x2 have the same name and fall back to their ids.
  for (const auto& [id, name] : {std::pair{"x3", "béta2"}, {"x2", "Béta"}, {"x1", "alfa"}, {"x0", "Béta"}}) {
    put(project.classes, NamedEntity{.id = id, .name = name});
  }
  // A manual order below the others' puts this class first although its name would sort last.
  put(project.classes, NamedEntity{.id = "first", .name = "zzz", .sort_order = -1});
  // The source classes are given as x2, x1 and come out as x1, x2. The second group names none, so
  // its class_id stands in as the only source class.
  put(project.groups, Group{.id = "g1", .class_id = "x1", .name = "Csoport", .source_class_ids = {"x2", "x1"}});
  put(project.groups, Group{.id = "g2", .class_id = "x3", .name = "Egész"});
  // The export name is on the third line of the notes, after a blank one, and has spaces around it
  // that must be trimmed. The other room's notes have the word but no colon, so its export name
  // stays empty.
  put(project.rooms, Room{.id = "r1", .name = "Terem", .notes = "Első sor\n  \n  Kréta-exportnév:  A12 "});
  put(project.rooms, Room{.id = "r2", .name = "Másik", .notes = "KRÉTA-EXPORTNÉV nincs kettőspont"});
  // The project has no records for this subject or these teachers, yet the card is copied with
  // their ids. The teachers are deliberately out of alphabetical order.
  put(project.lesson_cards, LessonCard{.id = "c1", .subject_id = "s", .teacher_id = "t2", .class_id = "x1",
                                       .teacher_ids = {"t2", "t1", "t3"}, .class_ids = {"x1"}});
  TimetableRule rule{.id = "rule", .rule_type = "class_daily_max", .requirement_level = "mandatory"};
  // Written as compact JSON with its keys in order, so "a" precedes "z" whatever the order here,
  // and the accented letter stays a letter rather than an escape. A stable text matters because
  // the snapshot carries the config as a string.
  rule.config = QJsonObject{{"z", 1}, {"a", "é"}};
  put(project.timetable_rules, rule);

  const ExportSnapshot snapshot = build_export_snapshot(project);
  // Only the ids are collected, since they alone tell the two classes named "Béta" apart.
  QStringList order;
  for (const SnapshotEntity& entity : snapshot.classes) order << entity.id;
  EXPECT_EQ(order, QStringList({"first", "x1", "x0", "x2", "x3"}));
  EXPECT_EQ(snapshot.groups[0].source_class_ids, QStringList({"x1", "x2"}));
  EXPECT_EQ(snapshot.groups[1].source_class_ids, QStringList({"x3"}));
  EXPECT_EQ(snapshot.rooms[1].export_name, "A12");  // "Másik" sorts first
  EXPECT_EQ(snapshot.rooms[0].export_name, "");
  EXPECT_EQ(snapshot.institution_short_name, "");
  // Guards the cards[0] reads below.
  ASSERT_EQ(snapshot.cards.size(), 1u);
  // A card without a room has no value at all, not an empty id, and an empty room list to match.
  EXPECT_FALSE(snapshot.cards[0].room_id.has_value());
  EXPECT_TRUE(snapshot.cards[0].room_ids.isEmpty());
  // Teachers keep the order of the card, unlike the source classes of a group.
  EXPECT_EQ(snapshot.cards[0].teacher_ids, QStringList({"t2", "t1", "t3"}));
  EXPECT_EQ(snapshot.rules[0].config_json, QStringLiteral(R"({"a":"é","z":1})"));
  EXPECT_TRUE(snapshot.parallel_card_pairs.empty());
}

// Takes any record type with an id and keeps the order of the vector, so one comparison with a
// string list checks both content and order.
template <class Record>
QStringList ids_of(const std::vector<Record>& records) {
  QStringList ids;
  for (const Record& record : records) ids << record.id;
  return ids;
}

// Each list is filled so that its earlier sort keys contradict the later ones; swapping two keys
// would then change the expected order.
TEST(ExportSnapshot, ListsDaysSlotsCardsPlacementsAndRulesEachInItsOwnOrder) {
  ProjectAggregate project;
  // Days go by profile, weekday, sort order and id. d-p2 has the lowest weekday and order but the
  // later profile, so it is last; d-tue has order 0 and still follows the Mondays with 1 and 2.
  const auto day = [&](const char* id, const char* profile, int weekday, int sort_order) {
    put(project.teaching_days,
        TeachingDay{.id = id, .schedule_profile_id = profile, .weekday_key = weekday, .sort_order = sort_order});
  };
  day("d-p2", "p2", 1, 0);
  day("d-tue", "p1", 2, 0);
  day("d-mon-b", "p1", 1, 2);
  day("d-mon-a", "p1", 1, 2);
  day("d-mon-z", "p1", 1, 1);
  // The earliest bell of all belongs to p2 and yet comes last, because the profile is compared
  // before the start time.
  put(project.bell_periods, BellPeriod{.id = "l-p2", .schedule_profile_id = "p2", .start_time = "07:00"});
  put(project.bell_periods, BellPeriod{.id = "l-late", .schedule_profile_id = "p1", .start_time = "09:00"});
  put(project.bell_periods, BellPeriod{.id = "l-early", .schedule_profile_id = "p1", .start_time = "08:00"});
  // Ids are compared as text, so c10 stands between c1 and c2.
  put(project.lesson_cards, LessonCard{.id = "c2"});
  put(project.lesson_cards, LessonCard{.id = "c10"});
  put(project.lesson_cards, LessonCard{.id = "c1"});
  const auto placement = [&](const char* id, const char* card, const char* day_id, const char* slot, int stack) {
    put(project.placements, Placement{.id = id, .lesson_card_id = card, .teaching_day_id = day_id,
                                      .bell_period_id = slot, .stack_order = stack});
  };
  // Placements go by day, slot, stack order and then card. pl-d2 has the lowest card id but the
  // later day, and pl-stack has a lower card id than its two neighbours in the cell but a higher
  // stack order. The days and slots have no records in this project, so their ids decide.
  placement("pl-d2", "c1", "d2", "l1", 0);
  placement("pl-l2", "c2", "d1", "l2", 0);
  placement("pl-stack", "c3", "d1", "l1", 1);
  placement("pl-card-b", "c5", "d1", "l1", 0);
  placement("pl-card-a", "c4", "d1", "l1", 0);
  // Priority is compared first, lower numbers leading: r-late is of type a but has 200 and goes to
  // the end. Among those with 100, type a precedes b, and r-a1 precedes r-a2.
  put(project.timetable_rules, TimetableRule{.id = "r-late", .rule_type = "a", .priority = 200});
  put(project.timetable_rules, TimetableRule{.id = "r-b", .rule_type = "b", .priority = 100});
  put(project.timetable_rules, TimetableRule{.id = "r-a2", .rule_type = "a", .priority = 100});
  put(project.timetable_rules, TimetableRule{.id = "r-a1", .rule_type = "a", .priority = 100});

  const ExportSnapshot snapshot = build_export_snapshot(project);
  EXPECT_EQ(ids_of(snapshot.days), QStringList({"d-mon-z", "d-mon-a", "d-mon-b", "d-tue", "d-p2"}));
  EXPECT_EQ(ids_of(snapshot.time_slots), QStringList({"l-early", "l-late", "l-p2"}));
  EXPECT_EQ(ids_of(snapshot.cards), QStringList({"c1", "c10", "c2"}));
  EXPECT_EQ(ids_of(snapshot.placements), QStringList({"pl-card-a", "pl-card-b", "pl-stack", "pl-l2", "pl-d2"}));
  EXPECT_EQ(ids_of(snapshot.rules), QStringList({"r-a1", "r-a2", "r-b", "r-late"}));
}

// A snapshot in which every fingerprinted field of every record holds a value of its own, so
// that a field written under another name, or a value read from another field, changes the hash.
ExportSnapshot every_field_set() {
  // The dirty flag and the creation time are filled as well, though the fingerprint does not
  // depend on them.
  ExportSnapshot snapshot{.project_id = "project", .project_name = "Ősz", .institution_name = "Árpád Gimnázium",
                          .institution_short_name = "ÁG", .school_year = "2025/2026",
                          .project_revision = "2025-09-01T07:30:00+00:00:1:1", .selected_profile_id = "p1",
                          .dirty = true, .created_at = STAMP, .current_view_type = "teacher",
                          .fingerprint = "stale"};
  // The ordering numbers run on from here, 3 for the profile up to 13 for the placement's stack
  // order and 14 for the rule's priority, so a number taken from the wrong record shows. Flags
  // such as active are set to false in the same spirit.
  snapshot.profiles.push_back({.id = "p1", .name = "Gimnázium", .short_name = "G", .week_cycle_mode = "AB",
                               .first_week_type = "B", .active = false, .sort_order = 3});
  snapshot.sites.push_back({.id = "s1", .name = "Székhely", .code = "SZ", .active = false, .sort_order = 4});
  snapshot.branches.push_back({.id = "b1", .name = "Gimnázium", .code = "GIM", .sort_order = 5, .profile_id = "p1"});
  snapshot.teachers.push_back({.id = "t1", .name = "Kovács Éva", .sort_order = 6});
  snapshot.classes.push_back({.id = "k1", .name = "9.A", .code = "9A", .sort_order = 7, .site_id = "s1",
                              .branch_id = "b1", .grade_label = "9", .color_mode = "manual",
                              .color_value = "#112233"});
  snapshot.groups.push_back({.id = "g1", .name = "Angol 1", .code = "A1", .sort_order = 8,
                             .source_class_ids = {"k1", "k2"}});
  snapshot.subjects.push_back({.id = "sub1", .name = "Matematika", .code = "MAT", .sort_order = 9,
                               .color_mode = "manual", .color_value = "#445566"});
  snapshot.rooms.push_back({.id = "r1", .name = "Terem", .code = "T1", .sort_order = 10, .site_id = "s1",
                            .export_name = "A12"});
  snapshot.days.push_back({.id = "d1", .profile_id = "p1", .weekday_key = 2, .name = "Kedd", .active = false,
                           .sort_order = 11});
  snapshot.time_slots.push_back({.id = "l1", .profile_id = "p1", .slot_type = "lesson", .lesson_number = 1,
                                 .period_index = 2, .label = "1.", .start_time = "08:00", .end_time = "08:45",
                                 .sort_order = 12});
  // Teachers and classes have two entries each, so the hash also covers how lists of several ids
  // are written.
  snapshot.cards.push_back({.id = "c1", .subject_id = "sub1", .teacher_id = "t1", .class_id = "k1",
                            .group_id = "g1", .room_id = "r1", .duration_units = 2, .week_mode = "A",
                            .weekly_weight_half_units = 3, .title_override = "Dupla", .notes = "Megjegyzés",
                            .teacher_ids = {"t1", "t2"}, .room_ids = {"r1"}, .class_ids = {"k1", "k2"},
                            .counts_towards_class_daily_max = false, .planning_enabled = false});
  snapshot.placements.push_back({.id = "pl1", .card_id = "c1", .day_id = "d1", .slot_id = "l1", .stack_order = 13});
  snapshot.rules.push_back({.id = "rule", .rule_type = "class_daily_max", .requirement_level = "mandatory",
                            .active = false, .priority = 14, .config_json = R"({"max":6})", .teachers = {"t1"},
                            .classes = {"k1"}, .groups = {"g1"}, .subjects = {"sub1"}, .rooms = {"r1"},
                            .profiles = {"p1"}});
  // The pair names c2, which has no card in this snapshot; the pair is only a pair of ids here.
  snapshot.parallel_card_pairs = {{"c1", "c2"}};
  return snapshot;
}

// Saved plans and results carry the fingerprint of the snapshot they were made from: the same
// snapshot must hash as it always has, or every saved result would read as made from another.
TEST(ExportSnapshot, FingerprintOfASnapshotStaysAsSavedResultsRecordedIt) {
  // The expected text belongs to exactly the values in every_field_set. Editing that function
  // changes the hash even when the hashing itself is untouched, so leave its values alone if this
  // test is to keep its meaning.
  EXPECT_EQ(snapshot_fingerprint(every_field_set()).toStdString(),
            "9488e264d5e0854502c4b70612d958a5c4048f5afd9eeb806f8e084f09fd0cf1");
}

// The prefix is found in any case, accented letters included, with blanks before it allowed and
// blanks around the name trimmed. Where two lines match, the first wins, so "Más" is ignored. A
// prefix without its colon and empty notes both give an empty name.
TEST(RoomKretaExportName, ReadsTheFirstPrefixedLineInAnyLetterCase) {
  EXPECT_EQ(room_kreta_export_name(" Kréta-exportnév:  A12 "), "A12");
  EXPECT_EQ(room_kreta_export_name("KRÉTA-EXPORTNÉV: Tornaterem\nkréta-exportnév: Más"), "Tornaterem");
  EXPECT_EQ(room_kreta_export_name("kréta-exportnév"), "");
  EXPECT_EQ(room_kreta_export_name(""), "");
}

}  // namespace
}  // namespace zorvek
