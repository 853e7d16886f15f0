/*
 * Moves a schema from one flat project to an institution with sites, schedule profiles and
 * education branches, and ties classes, rooms, days and periods to them. The step first creates
 * the new tables, with the reshaped ones under a _v2 name, then copies the old rows across, then
 * drops the old tables and gives their names to the new ones. The copy runs only if a project row
 * exists, and then needs the ids, name, timestamp and week setting in MigrationDefaults. Row ids
 * survive the copy, so references held by other tables still match.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"
#include "persistence/sqlite/database_error.h"

namespace zorvek::migrations::migration_002_institution_structure {

namespace {

// UNIQUE on project_id limits a project to one institution, and deleting the project removes it by
// cascade. A name made only of spaces is refused, since its trimmed length is 0.
constexpr std::string_view CREATE_INSTITUTIONS = R"sql(
CREATE TABLE institutions (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL UNIQUE REFERENCES project(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 200),
    short_name TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
)
)sql";

// Names are unique within one institution regardless of case, but SQLite's NOCASE folds only ASCII
// letters: 'Alap' and 'ALAP' collide, while 'Fő' and 'FŐ' count as two names.
constexpr std::string_view CREATE_SITES = R"sql(
CREATE TABLE sites (
    id TEXT PRIMARY KEY,
    institution_id TEXT NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 200),
    short_name TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (institution_id, name COLLATE NOCASE)
)
)sql";

// The last check ties the two week columns together: 'single' must have a null first_week_type and
// 'AB' must have 'A' or 'B'. Code that switches the mode therefore has to change both columns in
// the same UPDATE, because the check runs on the finished row.
constexpr std::string_view CREATE_SCHEDULE_PROFILES = R"sql(
CREATE TABLE schedule_profiles (
    id TEXT PRIMARY KEY,
    institution_id TEXT NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 200),
    short_name TEXT NOT NULL DEFAULT '',
    week_cycle_mode TEXT NOT NULL DEFAULT 'single' CHECK (week_cycle_mode IN ('single', 'AB')),
    first_week_type TEXT CHECK (first_week_type IS NULL OR first_week_type IN ('A', 'B')),
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (institution_id, name COLLATE NOCASE),
    CHECK (
        (week_cycle_mode = 'single' AND first_week_type IS NULL)
        OR (week_cycle_mode = 'AB' AND first_week_type IS NOT NULL)
    )
)
)sql";

// The grade range is checked only when both ends are set: 5 to 8 passes, 8 to 5 is refused, and a
// null at either end is accepted as an open range. RESTRICT keeps a profile from being deleted
// while a branch still uses it.
constexpr std::string_view CREATE_EDUCATION_BRANCHES = R"sql(
CREATE TABLE education_branches (
    id TEXT PRIMARY KEY,
    institution_id TEXT NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 200),
    short_name TEXT NOT NULL DEFAULT '',
    branch_type TEXT NOT NULL DEFAULT 'Egyéb oktatási egység',
    grade_from INTEGER,
    grade_to INTEGER,
    grade_label TEXT NOT NULL DEFAULT '',
    schedule_profile_id TEXT NOT NULL REFERENCES schedule_profiles(id) ON DELETE RESTRICT,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (institution_id, name COLLATE NOCASE),
    CHECK (grade_from IS NULL OR grade_to IS NULL OR grade_from <= grade_to)
)
)sql";

// A site can be linked to a branch once, and a linked site cannot be deleted until the link is
// gone. The key puts no limit on how many links carry is_primary = 1, so a reader that needs one
// site has to order the links, as step 3 does.
constexpr std::string_view CREATE_EDUCATION_BRANCH_SITES = R"sql(
CREATE TABLE education_branch_sites (
    education_branch_id TEXT NOT NULL REFERENCES education_branches(id) ON DELETE CASCADE,
    site_id TEXT NOT NULL REFERENCES sites(id) ON DELETE RESTRICT,
    is_primary INTEGER NOT NULL DEFAULT 0 CHECK (is_primary IN (0, 1)),
    PRIMARY KEY (education_branch_id, site_id)
)
)sql";

// The column has to be nullable: SQLite cannot add a NOT NULL column without a default, and with
// foreign keys enforced an added REFERENCES column must default to null. An existing project row
// holds null here until carry_over_project fills it in.
constexpr std::string_view ADD_SELECTED_PROFILE =
    "ALTER TABLE project ADD COLUMN selected_schedule_profile_id TEXT "
    "REFERENCES schedule_profiles(id) ON DELETE RESTRICT";

// A separate table is needed because education_branch_id is NOT NULL with no default, which ALTER
// TABLE cannot add to an existing table. Each class thus has to name a branch from the moment it
// is inserted.
constexpr std::string_view CREATE_CLASSES_V2 = R"sql(
CREATE TABLE classes_v2 (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    code TEXT NOT NULL,
    education_branch_id TEXT NOT NULL REFERENCES education_branches(id) ON DELETE RESTRICT,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql";

// Unlike the branch of a class, site_id may be null, so a room can exist without a site. Rooms
// copied from the old table do get one.
constexpr std::string_view CREATE_ROOMS_V2 = R"sql(
CREATE TABLE rooms_v2 (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    code TEXT NOT NULL,
    site_id TEXT REFERENCES sites(id) ON DELETE RESTRICT,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
)
)sql";

// Weekday keys are now unique per profile instead of across the whole table, so two profiles can
// both have a Monday. The range moves from 0 to 6 up to 1 to 7, and the copy adds 1 to match: the
// old 6 becomes 7.
constexpr std::string_view CREATE_TEACHING_DAYS_V2 = R"sql(
CREATE TABLE teaching_days_v2 (
    id TEXT PRIMARY KEY,
    schedule_profile_id TEXT NOT NULL REFERENCES schedule_profiles(id) ON DELETE CASCADE,
    weekday_key INTEGER NOT NULL CHECK (weekday_key BETWEEN 1 AND 7),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    sort_order INTEGER NOT NULL DEFAULT 0,
    UNIQUE (schedule_profile_id, weekday_key)
)
)sql";

// Times are compared as text, so hours need two digits: '8:00' < '10:00' is false and would fail
// the check, while '08:00' < '10:00' holds. The copy pads four-character times for this reason.
// Breaks and lunches must leave lesson_number, period_index and timetable_row null; a lesson needs
// a lesson number and a row, and a period_index that differs from the number, such as 4 for lesson
// 3, is refused.
constexpr std::string_view CREATE_BELL_PERIODS_V2 = R"sql(
CREATE TABLE bell_periods_v2 (
    id TEXT PRIMARY KEY,
    schedule_profile_id TEXT NOT NULL REFERENCES schedule_profiles(id) ON DELETE CASCADE,
    slot_type TEXT NOT NULL CHECK (slot_type IN ('lesson', 'break', 'lunch')),
    lesson_number INTEGER,
    period_index INTEGER,
    timetable_row INTEGER,
    label TEXT NOT NULL,
    start_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (start_time < end_time),
    CHECK (
        (slot_type = 'lesson' AND lesson_number IS NOT NULL
            AND period_index = lesson_number AND timetable_row IS NOT NULL)
        OR (slot_type <> 'lesson' AND lesson_number IS NULL
            AND period_index IS NULL AND timetable_row IS NULL)
    )
)
)sql";

// Gives the project row of a version-1 file its institution, site, profile and branch and
// carries classes, rooms, days and slots into their profile-bound shapes.
void carry_over_project(Connection& connection, const MigrationDefaults& defaults,
                        const QString& project_id) {
  // Rows go in from parent to child, institution first, because the later inserts refer to the ids
  // written by the earlier ones. The default name must have 1 to 200 characters after trimming or
  // this insert fails. Repeating ?4 gives created_at and updated_at the same value.
  connection
      .prepare(
          "INSERT INTO institutions (id, project_id, name, short_name, notes, created_at, "
          "updated_at) VALUES (?1, ?2, ?3, '', '', ?4, ?4)")
      .execute(defaults.institution_id, project_id, defaults.institution_name, defaults.timestamp);
  connection
      .prepare(
          "INSERT INTO sites (id, institution_id, name, short_name, address, active, sort_order, "
          "created_at, updated_at) VALUES (?1, ?2, '1. feladatellátási hely', 'ALAP', '', 1, 0, "
          "?3, ?3)")
      .execute(defaults.site_id, defaults.institution_id, defaults.timestamp);
  // Mode and first week are chosen from the same flag so that they satisfy the table's paired
  // check. With ab_week_enabled set the row gets 'AB' and 'A'; otherwise it gets 'single' and an
  // empty optional, which has to reach the column as null.
  connection
      .prepare(
          "INSERT INTO schedule_profiles (id, institution_id, name, short_name, week_cycle_mode, "
          "first_week_type, active, sort_order, created_at, updated_at) "
          "VALUES (?1, ?2, 'Közös órarendi profil', 'KÖZÖS', ?3, ?4, 1, 0, ?5, ?5)")
      .execute(defaults.profile_id, defaults.institution_id,
               defaults.ab_week_enabled ? QStringLiteral("AB") : QStringLiteral("single"),
               defaults.ab_week_enabled ? std::optional<QString>(QStringLiteral("A"))
                                        : std::optional<QString>(),
               defaults.timestamp);
  // The single starting branch takes over all old classes, so its grades stay null, meaning no
  // range is claimed for them. It needs the profile row inserted just above.
  connection
      .prepare(
          "INSERT INTO education_branches (id, institution_id, name, short_name, branch_type, "
          "grade_from, grade_to, grade_label, schedule_profile_id, active, sort_order, "
          "created_at, updated_at) VALUES (?1, ?2, '1. Intézmény', 'ALAP', "
          "'Egyéb oktatási egység', NULL, NULL, '', ?3, 1, 0, ?4, ?4)")
      .execute(defaults.branch_id, defaults.institution_id, defaults.profile_id,
               defaults.timestamp);
  // Marking this link as primary matters later: step 3 gives a class the primary site of its
  // branch.
  connection
      .prepare(
          "INSERT INTO education_branch_sites (education_branch_id, site_id, is_primary) "
          "VALUES (?1, ?2, 1)")
      .execute(defaults.branch_id, defaults.site_id);
  // There is no WHERE, so this sets the profile on every project row, while apply reads just one
  // project id. The step thus counts on a single project. It must come after the profile insert,
  // because the column references that table.
  connection.prepare("UPDATE project SET selected_schedule_profile_id = ?1")
      .execute(defaults.profile_id);

  // Keeping the ids is essential: groups store class_id, and a fresh id would leave them pointing
  // at nothing once the old table is gone. Timestamps are copied too, so the move does not look
  // like an edit.
  connection
      .prepare(
          "INSERT INTO classes_v2 (id, name, code, education_branch_id, active, created_at, "
          "updated_at, sort_order) SELECT id, name, code, ?1, active, created_at, updated_at, "
          "sort_order FROM classes")
      .execute(defaults.branch_id);
  connection
      .prepare(
          "INSERT INTO rooms_v2 (id, name, code, site_id, active, created_at, updated_at, "
          "sort_order) SELECT id, name, code, ?1, active, created_at, updated_at, sort_order "
          "FROM rooms")
      .execute(defaults.site_id);
  // Version 1 counted weekdays from 0 (Monday); from here on Monday is 1.
  connection
      .prepare(
          "INSERT INTO teaching_days_v2 (id, schedule_profile_id, weekday_key, name, active, "
          "sort_order) SELECT id, ?1, weekday_key + 1, name, active, sort_order "
          "FROM teaching_days")
      .execute(defaults.profile_id);
  // Version 1 stored one-digit hours as "8:00", which sorts after "10:00" as text.
  connection
      .prepare(
          "INSERT INTO bell_periods_v2 (id, schedule_profile_id, slot_type, lesson_number, "
          "period_index, timetable_row, label, start_time, end_time, sort_order, created_at, "
          "updated_at) SELECT id, ?1, 'lesson', period_index, period_index, timetable_row, "
          "label, "
          "CASE WHEN length(start_time) = 4 THEN '0' || start_time ELSE start_time END, "
          "CASE WHEN length(end_time) = 4 THEN '0' || end_time ELSE end_time END, "
          "sort_order, ?2, ?2 FROM bell_periods")
      .execute(defaults.profile_id, defaults.timestamp);
}

}  // namespace

// The defaults may be left out only for a file without a project row. If a project exists and they
// are missing, IntegrityError is thrown after the ten statements of the first batch have already
// run, so undoing those is a matter for the caller.
void apply(Connection& connection, const std::optional<MigrationDefaults>& defaults) {
  execute_all(connection, {CREATE_INSTITUTIONS, CREATE_SITES, CREATE_SCHEDULE_PROFILES,
                           CREATE_EDUCATION_BRANCHES, CREATE_EDUCATION_BRANCH_SITES,
                           ADD_SELECTED_PROFILE, CREATE_CLASSES_V2, CREATE_ROOMS_V2,
                           CREATE_TEACHING_DAYS_V2, CREATE_BELL_PERIODS_V2});

  // Without a project row nothing is copied, and the drops below discard whatever the old tables
  // hold.
  if (const std::optional<QString> project_id = first_text(connection, "SELECT id FROM project")) {
    if (!defaults) {
      throw IntegrityError(QStringLiteral("Schema-1 migration defaults are missing."));
    }
    carry_over_project(connection, *defaults, *project_id);
  }

  // Each old table is dropped before its successor is renamed, since the name must be free;
  // references such as groups.class_id then find the new table by name. With foreign keys
  // enforced, SQLite deletes the rows before dropping a table, so the connection's setting matters
  // here. Dropping also removes a table's indexes, hence the new ones come after the renames. The
  // two partial unique indexes work per profile: two profiles may both have lesson 1, one profile
  // may not have it twice, and break rows stay out.
  execute_all(connection, {
                              "DROP TABLE classes",
                              "ALTER TABLE classes_v2 RENAME TO classes",
                              "DROP TABLE rooms",
                              "ALTER TABLE rooms_v2 RENAME TO rooms",
                              "DROP TABLE teaching_days",
                              "ALTER TABLE teaching_days_v2 RENAME TO teaching_days",
                              "DROP TABLE bell_periods",
                              "ALTER TABLE bell_periods_v2 RENAME TO bell_periods",
                              "CREATE INDEX idx_classes_branch ON classes(education_branch_id)",
                              "CREATE INDEX idx_rooms_site ON rooms(site_id)",
                              "CREATE INDEX idx_teaching_days_profile "
                              "ON teaching_days(schedule_profile_id, sort_order)",
                              "CREATE INDEX idx_bell_periods_profile "
                              "ON bell_periods(schedule_profile_id, sort_order)",
                              "CREATE UNIQUE INDEX idx_bell_periods_lesson_number "
                              "ON bell_periods(schedule_profile_id, lesson_number) "
                              "WHERE lesson_number IS NOT NULL",
                              "CREATE UNIQUE INDEX idx_bell_periods_timetable_row "
                              "ON bell_periods(schedule_profile_id, timetable_row) "
                              "WHERE timetable_row IS NOT NULL",
                          });
  // Set last, so that an exception in any step above leaves the recorded name as it was.
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_002_institution_structure
