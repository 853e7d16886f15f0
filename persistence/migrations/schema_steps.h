#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The numbered schema steps of the project file. Step N turns a file of schema version
// N - 1 into version N. Every step runs inside its caller's transaction: it never begins,
// commits or rolls back, and never sets PRAGMA user_version. A step that finds data it
// cannot carry over raises IntegrityError; any statement SQLite refuses raises its error.
namespace zorvek::migrations {

// What step 2 needs to give the rows of a version-1 project an institution structure.
struct MigrationDefaults {
  QString institution_id;
  QString site_id;
  QString branch_id;
  QString profile_id;
  QString institution_name;
  QString timestamp;  // creation and update time of the rows that step 2 makes
  bool ab_week_enabled = false;
};

namespace migration_001_initial {
inline constexpr int VERSION = 1;
// The statements of the first schema, run one by one in this order.
extern const std::array<std::string, 13> STATEMENTS;
}  // namespace migration_001_initial

namespace migration_002_institution_structure {
inline constexpr int VERSION = 2;
// A file that holds a project row needs `defaults`; the caller runs this step on such a
// file with foreign keys off and legacy table renames on.
void apply(Connection& connection, const std::optional<MigrationDefaults>& defaults = std::nullopt);
}  // namespace migration_002_institution_structure

namespace migration_003_classes_groups {
inline constexpr int VERSION = 3;
void apply(Connection& connection);
}  // namespace migration_003_classes_groups

namespace migration_004_adatok_completion {
inline constexpr int VERSION = 4;
void apply(Connection& connection);
}  // namespace migration_004_adatok_completion

namespace migration_005_relationships_checks {
inline constexpr int VERSION = 5;
// The statements of this step, which `apply` runs in order.
extern const std::array<std::string, 9> STATEMENTS;
void apply(Connection& connection);
}  // namespace migration_005_relationships_checks

namespace migration_006_import_and_lesson_card_foundation {
inline constexpr int VERSION = 6;
void apply(Connection& connection);
}  // namespace migration_006_import_and_lesson_card_foundation

namespace migration_007_teaching_periods {
inline constexpr int VERSION = 7;
void apply(Connection& connection);
}  // namespace migration_007_teaching_periods

namespace migration_008_profile_teaching_periods {
inline constexpr int VERSION = 8;
void apply(Connection& connection);
}  // namespace migration_008_profile_teaching_periods

namespace migration_009_class_home_rooms {
inline constexpr int VERSION = 9;
void apply(Connection& connection);
}  // namespace migration_009_class_home_rooms

namespace migration_010_teacher_constraints {
inline constexpr int VERSION = 10;
void apply(Connection& connection);
}  // namespace migration_010_teacher_constraints

namespace migration_011_lesson_card_resources {
inline constexpr int VERSION = 11;
void apply(Connection& connection);
}  // namespace migration_011_lesson_card_resources

namespace migration_012_lesson_card_class_load {
inline constexpr int VERSION = 12;
void apply(Connection& connection);
}  // namespace migration_012_lesson_card_class_load

namespace migration_013_entity_colors {
inline constexpr int VERSION = 13;
void apply(Connection& connection);
}  // namespace migration_013_entity_colors

namespace migration_014_lesson_structures {
inline constexpr int VERSION = 14;
void apply(Connection& connection);
}  // namespace migration_014_lesson_structures

namespace migration_015_site_travel_times {
inline constexpr int VERSION = 15;
void apply(Connection& connection);
}  // namespace migration_015_site_travel_times

namespace migration_016_student_conflict_groups {
inline constexpr int VERSION = 16;
void apply(Connection& connection);
}  // namespace migration_016_student_conflict_groups

namespace migration_017_rules_catalogue_v2 {
inline constexpr int VERSION = 17;
void apply(Connection& connection);
}  // namespace migration_017_rules_catalogue_v2

namespace migration_018_lesson_card_lock {
inline constexpr int VERSION = 18;
void apply(Connection& connection);
}  // namespace migration_018_lesson_card_lock

namespace migration_019_group_placement_policy {
inline constexpr int VERSION = 19;
void apply(Connection& connection);
}  // namespace migration_019_group_placement_policy

namespace migration_020_institution_om_identifier {
inline constexpr int VERSION = 20;
void apply(Connection& connection);
}  // namespace migration_020_institution_om_identifier

namespace migration_021_timetable_principles {
inline constexpr int VERSION = 21;
void apply(Connection& connection);
}  // namespace migration_021_timetable_principles

namespace migration_022_room_preferences {
inline constexpr int VERSION = 22;
void apply(Connection& connection);
}  // namespace migration_022_room_preferences

namespace migration_023_teacher_colors {
inline constexpr int VERSION = 23;
void apply(Connection& connection);
}  // namespace migration_023_teacher_colors

namespace migration_024_lesson_card_classes {
inline constexpr int VERSION = 24;
void apply(Connection& connection);
}  // namespace migration_024_lesson_card_classes

namespace migration_025_lesson_card_planning {
inline constexpr int VERSION = 25;
void apply(Connection& connection);
}  // namespace migration_025_lesson_card_planning

namespace migration_026_grade_preferences {
inline constexpr int VERSION = 26;
void apply(Connection& connection);
}  // namespace migration_026_grade_preferences

namespace migration_027_class_daily_gaps {
inline constexpr int VERSION = 27;
void apply(Connection& connection);
}  // namespace migration_027_class_daily_gaps

// Steps 2 to 27 in ascending order; step 2 without defaults, as on an empty new file.
struct SchemaStep {
  int version;
  std::string_view name;
  void (*apply)(Connection& connection);
};
std::span<const SchemaStep> schema_steps_after_initial();

}  // namespace zorvek::migrations
