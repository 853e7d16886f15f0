/*
 * Checks that a newly built project file has exactly the expected tables, columns, indexes and
 * header values, and that the two ways of building it agree. The fixture builds each file through
 * create_project_file, which runs apply_new_schema in one transaction, and the tests then inspect
 * it through read-only connections. The copy tests set copy_new_schema beside that result, first
 * as readable text and then byte by byte. The last test covers the user versions for which
 * apply_new_schema builds nothing, either by returning quietly or by throwing.
 */
#include "domain/errors.h"
#include "persistence/new_schema.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/project_file_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace zorvek {
namespace {

// Steps through the whole result and keeps the first column of each row as text, in the order the
// query gives. A query without rows yields an empty list, which is how the tests below state that
// something does not exist.
QStringList query_column(Connection& connection, const std::string& sql) {
  Statement statement = connection.prepare(sql);
  QStringList values;
  while (statement.step()) {
    values.append(statement.text_at(0));
  }
  return values;
}

// Empty parts are skipped, so a doubled or trailing blank where two string literals meet cannot
// add an empty column name. Latin-1 is enough because the names passed in are plain ASCII.
QStringList words(const char* text) {
  return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every table of the current schema with its columns in their stored order.
const std::map<QString, QStringList>& expected_tables() {
  // Built once, on the first call, so the returned reference stays valid for the whole run. The
  // map sorts its keys by character code, and the table test relies on this when it compares them
  // with a query ordered by name. For these ASCII names both orders agree: lesson_card_teachers
  // comes before lesson_cards because the underscore has a lower code than the letter s.
  static const std::map<QString, QStringList> tables = {
      {"application_meta", words("key value")},
      {"project", words("id institution_name display_name school_year state created_at updated_at "
                        "application_version notes ab_week_enabled selected_schedule_profile_id")},
      {"institutions", words("id project_id name short_name notes created_at updated_at om_identifier")},
      {"sites", words("id institution_id name short_name address active sort_order created_at "
                      "updated_at notes")},
      {"site_travel_times", words("id from_site_id to_site_id travel_minutes created_at updated_at")},
      {"education_branches", words("id institution_id name short_name branch_type grade_from grade_to "
                                   "grade_label schedule_profile_id active sort_order created_at "
                                   "updated_at notes")},
      {"education_branch_sites", words("education_branch_id site_id is_primary")},
      {"schedule_profiles",
       words("id institution_id name short_name week_cycle_mode first_week_type active sort_order "
             "created_at updated_at notes afternoon_start_period_id regular_zero_period_policy "
             "latest_period_grade_1_4 latest_period_grade_5_8 latest_period_grade_9_12 "
             "student_gap_strength weekly_distribution_strength placement_preservation_strength "
             "latest_periods_by_grade_json latest_period_unknown")},
      {"teaching_periods", words("id project_id schedule_profile_id name short_name start_date end_date "
                                 "sort_order created_at updated_at")},
      {"teaching_days", words("id schedule_profile_id weekday_key name active sort_order")},
      {"bell_periods", words("id schedule_profile_id slot_type lesson_number period_index timetable_row "
                             "label start_time end_time sort_order created_at updated_at active")},
      {"teachers", words("id name specialty email active created_at updated_at sort_order color_mode "
                         "color_value")},
      {"classes", words("id name code education_branch_id active created_at updated_at sort_order "
                        "grade_label site_id homeroom_teacher_id student_count notes color_mode "
                        "color_value")},
      {"groups", words("id class_id name code active created_at updated_at sort_order group_type "
                       "subject_id teacher_id student_count notes")},
      {"group_classes", words("group_id class_id sort_order")},
      {"subjects", words("id name code active created_at updated_at sort_order color_mode color_value")},
      {"rooms", words("id name code site_id active created_at updated_at sort_order room_type capacity "
                      "notes home_class_id")},
      {"lesson_cards",
       words("id subject_id teacher_id class_id group_id room_id colour_key duration_units week_mode "
             "period_scope_kind teaching_period_id weekly_weight_half_units import_contract_kind "
             "import_contract_version import_assignment_hmac import_unit_index title_override notes "
             "created_at updated_at counts_towards_class_daily_max is_locked planning_enabled")},
      {"lesson_card_teachers", words("lesson_card_id teacher_id sort_order is_primary")},
      {"lesson_card_rooms", words("lesson_card_id room_id sort_order is_primary")},
      {"lesson_card_classes", words("lesson_card_id class_id sort_order is_primary")},
      {"placements", words("id lesson_card_id teaching_day_id bell_period_id stack_order "
                           "teaching_period_id created_at updated_at")},
      {"lesson_structures", words("id project_id display_name mode preset_code template_code "
                                  "required_weekly_weight_half_units preferred_time_window created_at "
                                  "updated_at")},
      {"lesson_structure_occurrences", words("id structure_id lesson_card_id sort_order duration_units "
                                             "weekly_weight_half_units label active created_at "
                                             "updated_at")},
      {"timetable_rules", words("id project_id name rule_type requirement_level active priority "
                                "config_version config_json notes created_at updated_at")},
      {"rule_teachers", words("rule_id target_id")},
      {"rule_classes", words("rule_id target_id")},
      {"rule_groups", words("rule_id target_id")},
      {"rule_subjects", words("rule_id target_id")},
      {"rule_rooms", words("rule_id target_id")},
      {"rule_schedule_profiles", words("rule_id target_id")},
      {"check_issue_suppressions", words("project_id fingerprint reason created_at updated_at")},
      {"project_check_state", words("project_id last_run_at last_run_signature last_error_count "
                                    "last_warning_count last_suggestion_count")},
      {"project_import_mapping_state", words("project_id project_secret fingerprint_version created_at "
                                             "updated_at")},
      {"import_mapping_entries",
       words("id project_id source_contract_kind source_contract_version source_identity_kind "
             "source_identity_hmac target_entity_type target_entity_id institution_scope_hash "
             "school_year_scope_hash active created_at last_used_at")},
  };
  return tables;
}

// Gives each test its own file with a finished schema. The path is derived from the scratch
// folder, so the folder has to exist before SetUp asks it for a name.
class NewSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file(QStringLiteral("new.zorvek"));
    // The building connection is local to this call and is closed on return, so the tests open a
    // committed file and can do so read-only.
    testing::create_project_file(path_);
  }

  testing::ScratchFolder folder_;
  QString path_;
};

TEST_F(NewSchemaTest, HasTheCurrentVersionAndExactlyTheTwoMetaRows) {
  Connection connection = connect(path_, true);
  EXPECT_EQ(connection.user_version(), CURRENT_SCHEMA_VERSION);
  // Ordering by rowid compares the order in which the rows were inserted as well as their content.
  // The list has to match as a whole, so a third row would fail here just as a missing one would.
  EXPECT_EQ(query_column(connection, "SELECT key || '=' || value FROM application_meta ORDER BY rowid"),
            (QStringList{QStringLiteral("format=ZORVEK_V2"),
                         QStringLiteral("schema_name=ZORVEK V2 schema 27")}));
  EXPECT_TRUE(testing::integrity_problems(path_).isEmpty());
}

TEST_F(NewSchemaTest, HasThe35TablesWithTheirColumnsInOrderAndNoOtherObjects) {
  Connection connection = connect(path_, true);
  // SQLite's own tables are not filtered out. An AUTOINCREMENT column, for example, would bring in
  // sqlite_sequence and so fail the comparison.
  const QStringList tables =
      query_column(connection, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  QStringList expected;
  // Walking the map appends the names in sorted order, which makes the expected list comparable
  // with the sorted query. The column comparison depends on order too: the same columns stored in
  // a different sequence count as a failure, and the table name in the message tells which one
  // differs.
  for (const auto& [table, columns] : expected_tables()) {
    expected.append(table);
    EXPECT_EQ(connection.column_names(table), columns) << table.toStdString();
  }
  // The fixed count guards the expectation itself: a table removed from both the schema and the
  // map above would still leave the two lists equal.
  EXPECT_EQ(tables.size(), 35);
  EXPECT_EQ(tables, expected);
  EXPECT_TRUE(
      query_column(connection, "SELECT name FROM sqlite_master WHERE type IN ('view', 'trigger')")
          .isEmpty());
}

TEST_F(NewSchemaTest, HasTheNamedIndexesWithTheirUniquenessAndConditions) {
  Connection connection = connect(path_, true);
  // Each index becomes one line of text, so one list comparison covers its name, table and
  // markers. A plain index takes both ELSE branches and reads as "idx_bell_periods_profile ON
  // bell_periods", while PARTIAL is added when the definition has a WHERE. Indexes that SQLite
  // creates by itself for PRIMARY KEY and UNIQUE constraints have a null sql value, and the last
  // condition leaves them out.
  const QStringList indexes = query_column(
      connection,
      "SELECT name || ' ON ' || tbl_name || CASE WHEN sql LIKE '%UNIQUE%' THEN ' UNIQUE' ELSE '' END "
      "|| CASE WHEN sql LIKE '% WHERE %' THEN ' PARTIAL' ELSE '' END FROM sqlite_master "
      "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
  EXPECT_EQ(indexes, (QStringList{
                         "idx_bell_periods_lesson_number ON bell_periods UNIQUE PARTIAL",
                         "idx_bell_periods_profile ON bell_periods",
                         "idx_bell_periods_timetable_row ON bell_periods UNIQUE PARTIAL",
                         "idx_classes_branch ON classes",
                         "idx_classes_homeroom ON classes",
                         "idx_classes_site ON classes",
                         "idx_group_classes_class ON group_classes",
                         "idx_groups_subject ON groups",
                         "idx_groups_teacher ON groups",
                         "idx_import_mapping_lookup ON import_mapping_entries",
                         "idx_lesson_cards_import_unit ON lesson_cards UNIQUE PARTIAL",
                         "idx_lesson_cards_teacher ON lesson_cards",
                         "idx_lesson_cards_teaching_period ON lesson_cards",
                         "idx_placements_cell ON placements",
                         "idx_rooms_site ON rooms",
                         "idx_rooms_unique_home_class ON rooms UNIQUE PARTIAL",
                         "idx_site_travel_times_from_site ON site_travel_times",
                         "idx_site_travel_times_to_site ON site_travel_times",
                         "idx_structure_occurrences_structure ON lesson_structure_occurrences",
                         "idx_teaching_days_profile ON teaching_days",
                         "idx_teaching_periods_profile ON teaching_periods",
                     }));
  // The order of the columns matters here, not just their presence: SQLite searches an index from
  // its leading column on, so this one serves lookups that start from the teaching period and then
  // narrow to day and bell period.
  EXPECT_EQ(query_column(connection, "SELECT group_concat(name, ',') FROM pragma_index_info("
                                     "'idx_placements_cell')"),
            QStringList{QStringLiteral("teaching_period_id,teaching_day_id,bell_period_id,stack_order")});
  // The temporary tables of the rebuilding steps are gone and nothing still points at them.
  EXPECT_TRUE(query_column(connection, "SELECT name FROM sqlite_master WHERE sql LIKE '%_schema%' "
                                       "OR sql LIKE '%_v2%'")
                  .isEmpty());
}

// Everything that makes up a database's schema and layout, as text: the schema table with
// the root page of every object, the header values and the rows of application_meta.
QStringList database_shape(const QString& path) {
  Connection connection = connect(path, true);
  // The root page is part of the text, so two files match only if their objects also lie on the
  // same pages. Rowid order keeps the objects in the sequence of their schema entries instead of
  // hiding a difference behind sorted names.
  QStringList shape = testing::query_rows(
      path, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema ORDER BY rowid");
  shape += testing::query_rows(path, "SELECT * FROM application_meta ORDER BY rowid");
  for (const char* pragma : {"user_version", "page_size", "page_count", "freelist_count",
                             "encoding", "auto_vacuum", "application_id"}) {
    shape += QString::fromLatin1(pragma) + QLatin1Char('=') +
             testing::query_rows(path, std::string("PRAGMA ") + pragma).join(QLatin1Char(','));
  }
  return shape;
}

TEST(CopyNewSchemaTest, GivesANewFileExactlyWhatTheStepsBuild) {
  testing::ScratchFolder folder;
  const QString stepped = folder.file(QStringLiteral("stepped.zorvek"));
  // The reference file, built once by running the steps; both rounds compare their copy with it.
  testing::create_project_file(stepped);
  const QString copied = folder.file(QStringLiteral("copied.zorvek"));
  for (int round = 0; round < 2; ++round) {  // the second copy comes from the kept template
    // copy_new_schema refuses a database that already has content, so the copy of the first round
    // must go before the second. In the first round there is no file yet and the failed removal
    // has no effect.
    QFile::remove(copied);
    {
      // The inner block closes the connection before the file is read as raw bytes below.
      Connection connection = connect(copied);
      copy_new_schema(connection);
    }
    // This comparison comes first because it can name a difference, while the byte comparison
    // below only tells that there is one.
    EXPECT_EQ(database_shape(copied), database_shape(stepped));
    // Page by page: the same bytes after the header, which only counts changes.
    QFile stepped_file(stepped);
    QFile copied_file(copied);
    // Stopping here matters: two files that both failed to open would read as empty arrays and
    // compare as equal.
    ASSERT_TRUE(stepped_file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copied_file.open(QIODevice::ReadOnly));
    // The SQLite database header takes the first 100 bytes, and it contains counters that depend
    // on how often a file was written. Using == inside EXPECT_TRUE keeps the full contents of both
    // files out of a failure message.
    EXPECT_TRUE(stepped_file.readAll().mid(100) == copied_file.readAll().mid(100));
  }
}

TEST(CopyNewSchemaTest, RefusesADatabaseThatIsNotEmpty) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("used.zorvek"));
  testing::create_project_file(path);
  Connection connection = connect(path);
  // The file already holds the complete schema, so the copy must be refused before anything is
  // overwritten. The version is read through the same connection afterwards, which shows that it
  // is still usable and that the header kept its value.
  EXPECT_THROW(copy_new_schema(connection), std::logic_error);
  EXPECT_EQ(connection.user_version(), CURRENT_SCHEMA_VERSION);
}

TEST(ApplyNewSchemaTest, JudgesTheUserVersionBeforeBuilding) {
  testing::ScratchFolder folder;
  // Makes an otherwise empty database that carries just the given version, each in its own file,
  // such as v5.db for version 5. The connection is handed to the caller and stays open.
  const auto with_version = [&](int version) {
    Connection connection = connect(folder.file(QStringLiteral("v%1.db").arg(version)));
    connection.set_user_version(version);
    return connection;
  };
  // The version alone decides: 27 counts as already built, so the call returns without looking for
  // the tables, and the database stays empty. A new SQLite file has version 0, which is the case
  // that builds and the one create_project_file depends on.
  Connection current = with_version(27);
  apply_new_schema(current);
  EXPECT_FALSE(current.has_table(QStringLiteral("project")));
  // A negative version also returns quietly, with neither a build nor an exception.
  Connection negative = with_version(-3);
  apply_new_schema(negative);
  EXPECT_FALSE(negative.has_table(QStringLiteral("project")));

  // An older positive version is not built over. The exception carries the version found, so that
  // a caller can tell where a migration has to start.
  Connection old = with_version(5);
  try {
    apply_new_schema(old);
    // FAIL records the failure and returns from the test; it throws nothing that the handler below
    // could catch.
    FAIL() << "version 5 built";
  } catch (const MigrationRequiredError& error) {
    EXPECT_EQ(error.version(), 5);
  }
  Connection newer = with_version(28);
  try {
    apply_new_schema(newer);
    FAIL() << "version 28 built";
  } catch (const UnsupportedSchemaError& error) {
    // The text is compared whole, including the refused version number at its end.
    EXPECT_EQ(error.message(), QStringLiteral("Nem támogatott ZORVEK projektverzió: 28."));
  }
}

}  // namespace
}  // namespace zorvek
