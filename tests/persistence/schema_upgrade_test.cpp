/*
 * Builds a project file in the version 1 schema and carries it forward through the schema steps,
 * checking converted rows, the final schema and the refusals. The fixture writes a new old file
 * for each test, and upgrade() brings it to a chosen version. Several tests stop at an
 * intermediate version, change rows through a connection of their own and then continue, so that a
 * single step meets the data it has to handle. Results are read back by path, so changes must be
 * committed before they are checked.
 */
#include "domain/ids.h"
#include "persistence/aggregate_from_rows.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/project_file_support.h"
#include "tests/support/refusal_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using migrations::MigrationDefaults;

const QString STAMP = QStringLiteral("2024-05-01T10:00:00+00:00");

// Step 2 needs these values because version 1 has no institution, site, branch or profile. The ids
// return in the expected rows: both classes end up at site-1 and branch-1.
const MigrationDefaults DEFAULTS{QStringLiteral("inst-1"), QStringLiteral("site-1"),
                                 QStringLiteral("branch-1"), QStringLiteral("profile-1"),
                                 QStringLiteral("Régi Iskola"), STAMP, true};

// A project file as version 1 of the program wrote it, with every kind of row it knew.
void create_version_1_file(const QString& path) {
  Connection connection = connect(path);
  // Schema, rows and version number are committed together, so a failure cannot leave a half-built
  // file behind.
  Transaction transaction(connection);
  for (const std::string& statement : migrations::migration_001_initial::STATEMENTS) {
    connection.execute(statement);
  }
  // The rows are chosen for the later conversions: hours without a leading zero, period indexes
  // counted from 0, cards with and without a group or room, and week modes every, A and B. The two
  // spellings of Napközi get different results: card k2 with ' Napközi ' stops counting towards
  // the daily maximum, while k3 with 'NAPKÖZI' still counts.
  testing::execute_sql(connection, {
      "INSERT INTO application_meta VALUES ('format', 'ZORVEK_V2'), "
      "('schema_name', 'ZORVEK V2 schema 1')",
      "INSERT INTO project VALUES ('p1', 'Régi Iskola', 'Régi terv', '2024/2025', 'draft', "
      "'2024-01-01T00:00:00+00:00', '2024-01-02T00:00:00+00:00', '1.0.0', 'régi', 1)",
      "INSERT INTO teachers (id, name, created_at, updated_at, sort_order) VALUES "
      "('t1', 'Kiss Anna', '" + STAMP + "', '" + STAMP + "', 1), "
      "('t2', 'Nagy Béla', '" + STAMP + "', '" + STAMP + "', 2)",
      "INSERT INTO classes VALUES ('c1', '9.A', '9A', 1, '" + STAMP + "', '" + STAMP + "', 0), "
      "('c2', '10.B', '10B', 1, '" + STAMP + "', '" + STAMP + "', 1)",
      "INSERT INTO groups VALUES ('g1', 'c1', '9.A/1', '9A1', 1, '" + STAMP + "', '" + STAMP + "', 0)",
      "INSERT INTO subjects VALUES ('s1', 'Matematika', 'MAT', 1, '" + STAMP + "', '" + STAMP + "', 0), "
      "('s2', ' Napközi ', 'NAP', 1, '" + STAMP + "', '" + STAMP + "', 1), "
      "('s3', 'NAPKÖZI', 'NK', 1, '" + STAMP + "', '" + STAMP + "', 2)",
      "INSERT INTO rooms VALUES ('r1', 'Terem 1', 'T1', 1, '" + STAMP + "', '" + STAMP + "', 0)",
      "INSERT INTO teaching_days VALUES ('d0', 0, 'Hétfő', 1, 0), ('d1', 1, 'Kedd', 1, 1)",
      "INSERT INTO bell_periods VALUES ('b1', 1, 0, '1.', '8:00', '8:45', 0), "
      "('b2', 2, 1, '2.', '8:55', '9:40', 1), ('b3', 3, 2, '3.', '10:00', '10:45', 2)",
      "INSERT INTO lesson_cards (id, subject_id, teacher_id, class_id, group_id, room_id, "
      "duration_units, week_mode, created_at, updated_at) VALUES "
      "('k1', 's1', 't1', 'c1', NULL, 'r1', 2, 'every', '" + STAMP + "', '" + STAMP + "'), "
      "('k2', 's2', 't2', 'c2', NULL, NULL, 2, 'B', '" + STAMP + "', '" + STAMP + "'), "
      "('k3', 's3', 't1', 'c1', 'g1', NULL, 1, 'A', '" + STAMP + "', '" + STAMP + "')",
      "INSERT INTO placements VALUES ('pl1', 'k1', 'd0', 'b1', 0, '" + STAMP + "', '" + STAMP + "'), "
      "('pl2', 'k2', 'd1', 'b3', 0, '" + STAMP + "', '" + STAMP + "')",
  });
  connection.set_user_version(1);
  transaction.commit();
}

// Runs the steps after `from` up to `to`, each in a transaction of its own as the upgrade
// of old files does; step 2 with foreign keys off and legacy renames.
void upgrade(const QString& path, int to, const std::optional<MigrationDefaults>& defaults = DEFAULTS) {
  Connection connection = connect(path);
  for (const migrations::SchemaStep& step : migrations::schema_steps_after_initial()) {
    // The version is read again for every step because the loop raises it. With `to` = 8 and a
    // version 7 file, steps 2 to 7 are skipped, 8 runs and later ones are skipped. This relies on
    // the list being in ascending order.
    if (step.version <= connection.user_version() || step.version > to) {
      continue;
    }
    const bool institution_step = step.version == 2;
    if (institution_step) {
      connection.execute("PRAGMA foreign_keys = OFF");
      connection.execute("PRAGMA legacy_alter_table = ON");
    }
    Transaction transaction(connection, Transaction::Mode::Immediate);
    if (institution_step) {
      // Called directly because this step needs the defaults, which step.apply has no parameter
      // for.
      migrations::migration_002_institution_structure::apply(connection, defaults);
    } else {
      step.apply(connection);
    }
    // Written in the same transaction as the step's changes, so a failed step also leaves the old
    // version number in place.
    connection.set_user_version(step.version);
    transaction.commit();
    if (institution_step) {
      connection.execute("PRAGMA legacy_alter_table = OFF");
      connection.execute("PRAGMA foreign_keys = ON");
    }
  }
}

// Each result row is one string with its columns joined by '|', and NULL appears as text.
QStringList schema_rows(const QString& path, const std::string& sql) {
  return testing::query_rows(path, sql);
}

// Gives the message of the IntegrityError, or "ok" when `run` finishes without one.
QString integrity_error(const std::function<void()>& run) {
  return refusal_message<IntegrityError>(run, QStringLiteral("ok"));
}

class SchemaUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file(QStringLiteral("old.zorvek"));
    create_version_1_file(path_);
  }

  testing::ScratchFolder folder_;
  QString path_;
};

TEST_F(SchemaUpgradeTest, AVersion1FileReachesTheCurrentSchemaWithItsBackfills) {
  upgrade(path_, CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(schema_version(path_), CURRENT_SCHEMA_VERSION);
  EXPECT_TRUE(testing::integrity_problems(path_).isEmpty());
  EXPECT_EQ(schema_rows(path_, "SELECT value FROM application_meta WHERE key = 'schema_name'"),
            QStringList{"ZORVEK V2 schema 27"});

  // Times gain their leading zero, 8:00 becoming 08:00, and the index moves from counting at 0 to
  // matching the lesson number, so b1 goes from 0 to 1.
  EXPECT_EQ(schema_rows(path_, "SELECT id, slot_type, lesson_number, period_index, start_time, end_time, "
                        "schedule_profile_id FROM bell_periods ORDER BY id"),
            (QStringList{"b1|lesson|1|1|08:00|08:45|profile-1", "b2|lesson|2|2|08:55|09:40|profile-1",
                         "b3|lesson|3|3|10:00|10:45|profile-1"}));
  EXPECT_EQ(schema_rows(path_, "SELECT id, weekday_key FROM teaching_days ORDER BY id"),
            (QStringList{"d0|1", "d1|2"}));
  EXPECT_EQ(schema_rows(path_, "SELECT week_cycle_mode, first_week_type, latest_periods_by_grade_json, "
                        "latest_period_unknown FROM schedule_profiles"),
            QStringList{"AB|A|[5,5,5,5,7,7,8,8,9,9,9,9]|9"});
  EXPECT_EQ(schema_rows(path_, "SELECT selected_schedule_profile_id FROM project"), QStringList{"profile-1"});
  EXPECT_EQ(schema_rows(path_, "SELECT id, site_id, education_branch_id FROM classes ORDER BY id"),
            (QStringList{"c1|site-1|branch-1", "c2|site-1|branch-1"}));

  // stable_id gives the same id for the same kind and text, so the test can compute the id that
  // the step must have stored.
  const QString whole_year = stable_id(QStringLiteral("teaching-period"), QStringLiteral("p1:whole-year"));
  EXPECT_EQ(schema_rows(path_, "SELECT id, schedule_profile_id, name, short_name, start_date, end_date "
                        "FROM teaching_periods"),
            QStringList{whole_year + "|profile-1|Egész tanév|YR|2024-09-01|2025-06-18"});

  // The second column is the weight in half units: k1 has 2 units every week and gives 4, k2 has 2
  // units in B weeks and gives 2, and k3 has 1 unit in A weeks and gives 1.
  EXPECT_EQ(schema_rows(path_, "SELECT id, weekly_weight_half_units, period_scope_kind, "
                        "counts_towards_class_daily_max, is_locked, planning_enabled "
                        "FROM lesson_cards ORDER BY id"),
            (QStringList{"k1|4|all_periods|1|0|1", "k2|2|all_periods|0|0|1", "k3|1|all_periods|1|0|1"}));
  // The single teacher, room and class columns of version 1 become link rows. Cards k2 and k3 had
  // no room, so they must get no room row.
  EXPECT_EQ(schema_rows(path_, "SELECT lesson_card_id, teacher_id FROM lesson_card_teachers ORDER BY 1"),
            (QStringList{"k1|t1", "k2|t2", "k3|t1"}));
  EXPECT_EQ(schema_rows(path_, "SELECT lesson_card_id, room_id FROM lesson_card_rooms"), QStringList{"k1|r1"});
  EXPECT_EQ(schema_rows(path_, "SELECT lesson_card_id, class_id, is_primary FROM lesson_card_classes ORDER BY 1"),
            (QStringList{"k1|c1|1", "k2|c2|1", "k3|c1|1"}));
  EXPECT_EQ(schema_rows(path_, "SELECT group_id, class_id, sort_order FROM group_classes"),
            QStringList{"g1|c1|0"});
  EXPECT_EQ(schema_rows(path_, "SELECT id, teaching_period_id FROM placements ORDER BY id"),
            (QStringList{"pl1|NULL", "pl2|NULL"}));
  // Just the form of the generated colours is checked, # and six upper-case hex digits, and both
  // teachers must have one.
  EXPECT_EQ(schema_rows(path_, "SELECT count(*) FROM teachers WHERE color_mode = 'auto' AND color_value GLOB '#[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]'"),
            QStringList{"2"});
  // The length of the secret is compared, not its content.
  EXPECT_EQ(schema_rows(path_, "SELECT length(project_secret), fingerprint_version FROM project_import_mapping_state"),
            QStringList{"32|1"});

  // The upgraded file reads as a current project.
  Connection connection = connect(path_, true);
  validate_open_file(connection);
  const ProjectAggregate project = read_all(connection);
  EXPECT_EQ(project.metadata.institution_name, QStringLiteral("Régi Iskola"));
  EXPECT_EQ(project.lesson_cards.size(), 3u);
  EXPECT_EQ(project.placements.size(), 2u);
}

// An upgraded file and a new file must have the very same tables, indexes and constraints.
TEST_F(SchemaUpgradeTest, EndsInExactlyTheShapeOfANewFile) {
  upgrade(path_, CURRENT_SCHEMA_VERSION);
  const QString fresh = folder_.file(QStringLiteral("fresh.zorvek"));
  testing::create_project_file(fresh);
  // Compares the stored CREATE text, so a difference in wording or spacing fails as well as a
  // missing column. Sorting by type and name keeps the order of creation out of the comparison.
  const std::string schema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
  EXPECT_EQ(schema_rows(path_, schema), schema_rows(fresh, schema));
}

TEST_F(SchemaUpgradeTest, StepsRefuseDataTheyCannotCarryOver) {
  EXPECT_EQ(integrity_error([&] { upgrade(path_, 2, std::nullopt); }),
            QStringLiteral("Schema-1 migration defaults are missing."));
  EXPECT_EQ(schema_version(path_), 1);  // the failed step left the file as it was

  // The same file now upgrades with the defaults, which shows that the refused attempt left
  // nothing in the way.
  upgrade(path_, 2);
  {
    Connection connection = connect(path_);
    // Without a link between branch and site, step 3 finds no site to give the classes.
    connection.execute("DELETE FROM education_branch_sites");
  }
  EXPECT_EQ(integrity_error([&] { upgrade(path_, 3); }),
            QStringLiteral("A schema-2 osztályokhoz nem rendelhető érvényes feladatellátási hely."));
  EXPECT_EQ(schema_version(path_), 2);
}

TEST_F(SchemaUpgradeTest, Step8CopiesEveryPeriodToEveryProfile) {
  upgrade(path_, 7);
  {
    Connection connection = connect(path_);
    // Sets up a second profile, moves class c2 and thereby card k2 to it, and adds a dated and an
    // undated period. The card and its placement point at different periods, so each reference has
    // to be converted on its own.
    testing::execute_sql(connection, {
        "INSERT INTO schedule_profiles (id, institution_id, name, short_name, week_cycle_mode, "
        "first_week_type, active, sort_order, created_at, updated_at) VALUES "
        "('profile-2', 'inst-1', 'Második', 'P2', 'single', NULL, 1, 5, '" + STAMP + "', '" + STAMP + "')",
        "INSERT INTO education_branches (id, institution_id, name, schedule_profile_id, created_at, "
        "updated_at) VALUES ('branch-2', 'inst-1', 'Második ág', 'profile-2', '" + STAMP + "', '" + STAMP + "')",
        "UPDATE classes SET education_branch_id = 'branch-2' WHERE id = 'c2'",
        "INSERT INTO teaching_periods VALUES ('tp-a', 'p1', 'Első félév', 'F1', '2024-09-02', "
        "'2025-01-24', 1, '" + STAMP + "', '" + STAMP + "'), "
        "('tp-b', 'p1', 'Második félév', 'F2', NULL, NULL, 2, '" + STAMP + "', '" + STAMP + "')",
        "UPDATE lesson_cards SET period_scope_kind = 'specific_period', teaching_period_id = 'tp-a' "
        "WHERE id = 'k2'",
        "UPDATE placements SET teaching_period_id = 'tp-b' WHERE id = 'pl2'",
    });
  }
  upgrade(path_, 8);
  EXPECT_TRUE(testing::integrity_problems(path_).isEmpty());
  const QString whole_year = stable_id(QStringLiteral("teaching-period"), QStringLiteral("p1:whole-year"));
  // The id of a copy is derived from the original period's id and the target profile, so it can be
  // predicted here.
  const auto copy = [](const QString& period) {
    return stable_id(QStringLiteral("schema8-period"), period + QStringLiteral(":profile-2"));
  };
  // Three periods and two profiles give six rows. The originals keep their ids under profile-1.
  // The undated tp-b takes 2024-09-01 to 2025-06-18 from the school year 2024/2025, while tp-a
  // keeps its own dates in both profiles.
  EXPECT_EQ(schema_rows(path_, "SELECT id, schedule_profile_id, start_date, end_date FROM teaching_periods "
                        "ORDER BY schedule_profile_id, sort_order"),
            (QStringList{whole_year + "|profile-1|2024-09-01|2025-06-18",
                         "tp-a|profile-1|2024-09-02|2025-01-24", "tp-b|profile-1|2024-09-01|2025-06-18",
                         copy(whole_year) + "|profile-2|2024-09-01|2025-06-18",
                         copy("tp-a") + "|profile-2|2024-09-02|2025-01-24",
                         copy("tp-b") + "|profile-2|2024-09-01|2025-06-18"}));
  // Card k2 belongs to class c2, now of the second profile; so does its placement.
  EXPECT_EQ(schema_rows(path_, "SELECT teaching_period_id FROM lesson_cards WHERE id = 'k2'"),
            QStringList{copy("tp-a")});
  EXPECT_EQ(schema_rows(path_, "SELECT teaching_period_id FROM placements WHERE id = 'pl2'"),
            QStringList{copy("tp-b")});
}

// Dates come from the school year only where a period lacks them, so an odd school year
// text does not block the upgrade of a file whose periods are all dated.
TEST_F(SchemaUpgradeTest, Step8NeedsAValidSchoolYearOnlyForUndatedPeriods) {
  struct Case {
    const char* school_year;
    bool periods_dated;
    const char* outcome;
  };
  // "2024/2026" has the right form but its years are not consecutive, so it gets a message of its
  // own. Blanks around the years are tolerated.
  const Case cases[] = {
      {"2024 ősz", true, "ok"},
      {"2024/2026", true, "ok"},
      {"2024 ősz", false, "A schema-8 migrációhoz érvényes YYYY/YYYY tanév szükséges."},
      {"2024/x", false, "A schema-8 migrációhoz érvényes YYYY/YYYY tanév szükséges."},
      {"2024/2026", false, "A schema-8 migráció tanéve nem egymást követő évekből áll."},
      {" 2024 / 2025 ", false, "ok"},
  };
  for (const Case& test : cases) {
    // The difference of addresses is the index of the case, which works because `test` is a
    // reference into the array and not a copy.
    const QString path = folder_.file(QStringLiteral("year-%1.zorvek").arg(&test - cases));
    create_version_1_file(path);
    upgrade(path, 7);
    {
      Connection connection = connect(path);
      Statement year = connection.prepare("UPDATE project SET school_year = ?1");
      year.execute(QString::fromUtf8(test.school_year));
      // Otherwise the period keeps no dates, and step 8 has to work them out from the school year.
      if (test.periods_dated) {
        connection.execute("UPDATE teaching_periods SET start_date = '2024-09-02', end_date = '2025-06-13'");
      }
    }
    EXPECT_EQ(integrity_error([&] { upgrade(path, 8); }), QString::fromUtf8(test.outcome))
        << test.school_year;
  }
}

TEST_F(SchemaUpgradeTest, Step8RefusesAProjectWithoutPeriods) {
  upgrade(path_, 7);
  {
    Connection connection = connect(path_);
    // The cards do not name a period at this point, so the table can be emptied and step 8 is left
    // with nothing to copy.
    connection.execute("DELETE FROM teaching_periods");
  }
  EXPECT_EQ(integrity_error([&] { upgrade(path_, 8); }),
            QStringLiteral("A schema-7 projektből hiányzik a tanítási időszak."));
}

TEST_F(SchemaUpgradeTest, RuleCatalogueStepsKeepEveryRuleAndTarget) {
  upgrade(path_, 9);
  {
    Connection connection = connect(path_);
    // One row goes into each of the six target tables, so a target lost in any of them by a later
    // step will show.
    testing::execute_sql(connection, {
        "INSERT INTO timetable_rules VALUES ('rule-1', 'p1', 'Napi max', 'teacher_daily_max', "
        "'mandatory', 1, 10, 1, '{\"max_lessons\":6}', '', '" + STAMP + "', '" + STAMP + "')",
        "INSERT INTO rule_teachers VALUES ('rule-1', 't1')",
        "INSERT INTO rule_classes VALUES ('rule-1', 'c1')",
        "INSERT INTO rule_groups VALUES ('rule-1', 'g1')",
        "INSERT INTO rule_subjects VALUES ('rule-1', 's1')",
        "INSERT INTO rule_rooms VALUES ('rule-1', 'r1')",
        "INSERT INTO rule_schedule_profiles VALUES ('rule-1', 'profile-1')",
    });
  }
  // This rule type is unknown at version 9 and must be refused there. The same statement succeeds
  // after the upgrade, which proves that the list of types has grown.
  const QString new_type_rule =
      "INSERT INTO timetable_rules VALUES ('rule-2', 'p1', 'Napi min', 'teacher_daily_min', "
      "'recommended', 1, 10, 1, '{}', '', '" + STAMP + "', '" + STAMP + "')";
  {
    Connection connection = connect(path_);
    EXPECT_THROW(connection.execute(new_type_rule.toStdString()), IntegrityError);
  }
  upgrade(path_, CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(schema_rows(path_, "SELECT id, rule_type, priority, config_json FROM timetable_rules"),
            QStringList{"rule-1|teacher_daily_max|10|{\"max_lessons\":6}"});
  // Joins the six counts into one string, so "111111" means one surviving row in each table.
  EXPECT_EQ(schema_rows(path_, "SELECT (SELECT count(*) FROM rule_teachers) || (SELECT count(*) FROM rule_classes) "
                        "|| (SELECT count(*) FROM rule_groups) || (SELECT count(*) FROM rule_subjects) "
                        "|| (SELECT count(*) FROM rule_rooms) || (SELECT count(*) FROM rule_schedule_profiles)"),
            QStringList{"111111"});
  // The link table must refer to the rules table under its final name, even if a step replaced
  // that table on the way.
  EXPECT_EQ(schema_rows(path_, "SELECT DISTINCT \"table\" FROM pragma_foreign_key_list('rule_rooms') ORDER BY 1"),
            (QStringList{"rooms", "timetable_rules"}));
  {
    Connection connection = connect(path_);
    connection.execute(new_type_rule.toStdString());
    // The new rule-2 has no targets, so rule_teachers must be empty once rule-1 takes its row
    // along.
    connection.execute("DELETE FROM timetable_rules WHERE id = 'rule-1'");
  }
  EXPECT_EQ(schema_rows(path_, "SELECT count(*) FROM rule_teachers"), QStringList{"0"});
}

TEST_F(SchemaUpgradeTest, LaterStepsTolerateWorkAlreadyDone) {
  upgrade(path_, CURRENT_SCHEMA_VERSION);
  Connection connection = connect(path_);
  // A marker value: if the colour step assigned colours again on its second run, this would be
  // overwritten.
  connection.execute("UPDATE teachers SET color_value = '#000000'");
  // Calls the steps directly, since upgrade() would skip them by version. The list can hold the
  // four functions because they share one signature.
  for (const auto apply : {&migrations::migration_012_lesson_card_class_load::apply,
                           &migrations::migration_023_teacher_colors::apply,
                           &migrations::migration_024_lesson_card_classes::apply,
                           &migrations::migration_026_grade_preferences::apply}) {
    Transaction transaction(connection);
    apply(connection);
    transaction.commit();
  }
  // Still one row for each of the three cards, so the repeated step added no duplicates.
  EXPECT_EQ(schema_rows(path_, "SELECT count(*) FROM lesson_card_classes"), QStringList{"3"});
  EXPECT_EQ(schema_rows(path_, "SELECT DISTINCT color_value FROM teachers"), QStringList{"#000000"});
  EXPECT_EQ(schema_rows(path_, "SELECT id FROM lesson_cards WHERE counts_towards_class_daily_max = 0"),
            QStringList{"k2"});
}

}  // namespace
}  // namespace zorvek
