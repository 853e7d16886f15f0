/*
 * Checks which parts of a ProjectAggregate count towards its two fingerprints. The stable
 * fingerprint hashes the canonical form of the whole project, while the semantic one ignores
 * change times, use times and the check state and settles equivalent ways of storing a room's
 * site. The tests start from a small project or from one with many record kinds, then compare
 * against literal hashes or against the hash of an altered copy. The literal hashes guard
 * compatibility with saved projects, and the altered copies show which edits count as changes.
 */
#include "fingerprints/project_canonical_data.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "fingerprints/stable_fingerprint.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

// One shared time for the fixtures; the tests overwrite it with x, which is sure to differ.
constexpr const char* STAMP = "2026-09-01T08:00:00+00:00";

ProjectAggregate small_project() {
  ProjectAggregate project;
  project.metadata = {.id = "p1", .institution_name = "Iskola", .display_name = "Órarend",
                      .school_year = "2026/2027", .created_at = STAMP, .updated_at = STAMP};
  project.institution = Institution{.id = "i1", .name = "Iskola", .created_at = STAMP,
                                    .updated_at = STAMP};
  project.teachers.insert_or_assign(
      "t1", Teacher{.id = "t1", .name = "Kiss Anna", .created_at = STAMP, .updated_at = STAMP,
                    .color_value = "#2F74C0"});
  project.teachers.insert_or_assign(
      "t2", Teacher{.id = "t2", .name = "Nagy Béla", .created_at = STAMP, .updated_at = STAMP,
                    .color_value = "#2A8C82"});
  project.rooms.insert_or_assign(
      "r1", Room{.id = "r1", .name = "101", .code = "101", .site_id = "s1", .created_at = STAMP,
                 .updated_at = STAMP});  // no entry in the room-to-site map
  project.lesson_cards.insert_or_assign(
      "c1", make_lesson_card({.id = "c1", .subject_id = "s1", .teacher_id = "t1",
                              .class_id = "k1", .created_at = STAMP, .updated_at = STAMP}));
  // The key is the lesson card's id, c1, not the placement's own id, pl1; the placement change
  // further down looks it up by that key.
  project.placements.insert_or_assign(
      "c1", Placement{.id = "pl1", .lesson_card_id = "c1", .teaching_day_id = "d1",
                      .bell_period_id = "b1", .created_at = STAMP, .updated_at = STAMP});
  project.import_mappings.insert_or_assign(
      "m1", ImportMappingEntry{.id = "m1", .source_contract_kind = "kreta", .created_at = STAMP});
  // The secret is 32 equal printable bytes, so a leak of the raw value into the JSON can be found
  // by a plain search.
  project.import_mapping_state = {.project_secret = QByteArray(32, 'k'), .created_at = STAMP,
                                  .updated_at = STAMP};
  project.check_state = {};
  return project;
}

TEST(ProjectCanonicalData, WritesEveryFieldUnderItsOwnName) {
  // teaching_period_id is left unset on purpose: the expected text shows that an unset reference
  // is written as null rather than omitted. Omitting it would change the hash of a project that
  // has such a field.
  const Placement placement{.id = "pl1", .lesson_card_id = "c1", .teaching_day_id = "d1",
                            .bell_period_id = "b1", .stack_order = 2, .created_at = STAMP,
                            .updated_at = STAMP};
  EXPECT_EQ(CanonicalData(placement).json(),
            "{\"bell_period_id\":\"b1\",\"created_at\":\"2026-09-01T08:00:00+00:00\","
            "\"id\":\"pl1\",\"lesson_card_id\":\"c1\",\"stack_order\":2,\"teaching_day_id\":"
            "\"d1\",\"teaching_period_id\":null,\"updated_at\":\"2026-09-01T08:00:00+00:00\"}");
  const QByteArray project_json = CanonicalData(small_project()).json();
  // The secret enters only through its SHA-256.
  EXPECT_FALSE(project_json.contains(QByteArray(32, 'k')));
  // Finding the digest under its key also proves that the field was written; the absence check
  // above would pass just as well if the secret had been dropped.
  EXPECT_TRUE(project_json.contains("\"project_secret\":{\"$bytes_sha256\":\"" +
                                    sha256_hex(QByteArray(32, 'k')).toLatin1() + "\"}"));
}

// A project with a record of every kind, the kinds the rich fixture leaves out set field by field.
ProjectAggregate project_of_every_record_kind() {
  // The hashes this project is compared with are literals, so the fixture has to return the same
  // ids and times on every run.
  ProjectAggregate project = testing::reproducible_rich_project();
  // The expected hashes cover these exact values, down to the accents and the dash in the grade
  // label, so editing a record here breaks the comparison even when the hashing code has not
  // changed.
  project.sites.insert_or_assign(
      "s1", Site{.id = "s1", .institution_id = "i1", .name = "Székhely", .short_name = "SZ", .address = "Fő utca 1.",
                 .notes = "Főépület", .active = false, .sort_order = 2, .created_at = STAMP, .updated_at = STAMP});
  project.site_travel_times.insert_or_assign(
      "tt1", SiteTravelTime{.id = "tt1", .from_site_id = "s1", .to_site_id = "s2", .travel_minutes = 15,
                            .created_at = STAMP, .updated_at = STAMP});
  project.education_branches.insert_or_assign(
      "b1", EducationBranch{.id = "b1", .institution_id = "i1", .name = "Gimnázium", .short_name = "GIM",
                            .branch_type = "Gimnázium", .grade_from = 9, .grade_to = 12, .grade_label = "9–12",
                            .schedule_profile_id = "p1", .notes = "Négy évfolyam", .active = false, .sort_order = 3,
                            .created_at = STAMP, .updated_at = STAMP});
  project.education_branch_sites.push_back({.education_branch_id = "b1", .site_id = "s1", .is_primary = true});
  project.teaching_periods.insert_or_assign(
      "tp1", TeachingPeriod{.id = "tp1", .name = "Első félév", .schedule_profile_id = "p1", .short_name = "I.",
                            .start_date = "2025-09-01", .end_date = "2026-01-23", .sort_order = 1,
                            .created_at = STAMP, .updated_at = STAMP});
  return project;
}

// Saved projects and their journals carry these fingerprints: the same project must hash as it
// always has, or every saved project would read as changed.
TEST(ProjectCanonicalData, TheFingerprintsOfAProjectStayAsSavedProjectsRecordedThem) {
  const ProjectAggregate project = project_of_every_record_kind();
  // Comparing as std::string makes a mismatch print both hashes as readable text.
  EXPECT_EQ(stable_fingerprint(project).toStdString(),
            "38d0d7bb7ba4e60df31f641580b75df9947b95866d2b469ce7e2c71a9cd67e28");
  EXPECT_EQ(semantic_project_fingerprint(project).toStdString(),
            "699f65d8920cb57f14bd44dc3454f9a9e8c09561b8ed43b114d43dd827c8e037");
}

TEST(SemanticProjectFingerprint, IgnoresChangeTimesUseTimesAndTheCheckState) {
  const ProjectAggregate base = small_project();
  const QString fingerprint = semantic_project_fingerprint(base);
  // A SHA-256 in hexadecimal has 64 digits. Stopping here on any other length keeps the
  // comparisons below from passing on two empty strings.
  ASSERT_EQ(fingerprint.size(), 64);
  // Each entry pairs a label for the failure message with one edit that must leave the fingerprint
  // as it was.
  const std::pair<const char*, std::function<void(ProjectAggregate&)>> unchanged[] = {
      {"metadata updated_at", [](ProjectAggregate& p) { p.metadata.updated_at = "x"; }},
      {"teacher updated_at",
       [](ProjectAggregate& p) { p.teachers.mutable_at("t2").updated_at = "x"; }},
      {"card updated_at",
       [](ProjectAggregate& p) { p.lesson_cards.mutable_at("c1").updated_at = "x"; }},
      {"mapping last_used_at",
       [](ProjectAggregate& p) { p.import_mappings.mutable_at("m1").last_used_at = "x"; }},
      {"check state",
       [](ProjectAggregate& p) {
         p.check_state.last_run_at = STAMP;
         p.check_state.last_error_count = 3;
       }},
      // The file reader gives every room its site as an entry and reads empty references
      // as none: a reopened project must keep its fingerprint.
      {"room's own site given as its entry",
       [](ProjectAggregate& p) { p.room_site_assignments.insert_or_assign("r1", QString("s1")); }},
      {"room's site held by its entry only",
       [](ProjectAggregate& p) {
         // The entry outranks the room's own field: with the entry at s1 and site_id at s2 the
         // effective site is still s1, the same as in the base project, where only site_id names
         // it.
         p.room_site_assignments.insert_or_assign("r1", QString("s1"));
         p.rooms.mutable_at("r1").site_id = "s2";
       }},
      {"empty group as text", [](ProjectAggregate& p) { p.lesson_cards.mutable_at("c1").group_id = ""; }},
      {"map insertion order",
       [](ProjectAggregate& p) {
         // The teacher is copied before the erase because a reference into the map would not
         // survive it. Inserting t1 again may place it after t2, and the fingerprint must not
         // depend on that.
         const Teacher first = p.teachers.at("t1");
         p.teachers.erase("t1");
         p.teachers.insert_or_assign("t1", first);
       }},
  };
  for (const auto& [what, change] : unchanged) {
    // A fresh copy for each entry keeps the edits from piling up, so a failure points to the one
    // edit named by its label.
    ProjectAggregate changed = base;
    change(changed);
    EXPECT_EQ(semantic_project_fingerprint(changed), fingerprint) << what;
  }
  // These edits are content and must alter the fingerprint; created_at is among them, unlike
  // updated_at. In the last entry nullopt means that the room has no site, which differs from
  // having no entry, where the room's own s1 applies.
  const std::pair<const char*, std::function<void(ProjectAggregate&)>> changing[] = {
      {"created_at", [](ProjectAggregate& p) { p.teachers.mutable_at("t1").created_at = "x"; }},
      {"name", [](ProjectAggregate& p) { p.teachers.mutable_at("t1").name = "Kis Anna"; }},
      {"placement",
       [](ProjectAggregate& p) { p.placements.mutable_at("c1").bell_period_id = "b2"; }},
      {"secret", [](ProjectAggregate& p) { p.import_mapping_state.project_secret[0] = 'j'; }},
      {"room moved by its entry",
       [](ProjectAggregate& p) { p.room_site_assignments.insert_or_assign("r1", QString("s2")); }},
      {"room's site removed by its entry",
       [](ProjectAggregate& p) { p.room_site_assignments.insert_or_assign("r1", std::nullopt); }},
  };
  for (const auto& [what, change] : changing) {
    ProjectAggregate changed = base;
    change(changed);
    EXPECT_NE(semantic_project_fingerprint(changed), fingerprint) << what;
  }
}

TEST(SemanticProjectFingerprint, TheStableFingerprintStillSeesChangeTimes) {
  // The same edit to updated_at leaves the semantic fingerprint alone, so this pins the difference
  // between the two functions.
  ProjectAggregate changed = small_project();
  const QString before = stable_fingerprint(changed);
  changed.teachers.mutable_at("t1").updated_at = "x";
  EXPECT_NE(stable_fingerprint(changed), before);
}

}  // namespace
}  // namespace zorvek
