/*
 * Checks that a project written to a file comes back unchanged, and how the reader treats files
 * that are incomplete or damaged. The fixture tests alter a sample project in memory, write it,
 * and then compare either the raw rows or the aggregate that is read back. The reader tests go the
 * other way: they write a good file, change it with SQL, and expect a filled-in value or a
 * particular refusal. Rows are compared as text, with columns joined by a vertical bar and null
 * shown as NULL.
 */
#include "data/demo_project.h"
#include "domain/errors.h"
#include "persistence/aggregate_from_rows.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_writer.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/project_file_support.h"
#include "tests/support/refusal_message.h"
#include "tests/support/sample_project.h"

#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvek {
namespace {

QStringList rows(const QString& path, const std::string& sql) {
  return testing::query_rows(path, sql);
}

// Replaces the rows of a file whose schema already exists, unlike write_project_file, which builds
// it first. If replace_all throws, the commit is never reached, and the test of failed saves
// relies on the earlier rows surviving that.
void save(const QString& path, const ProjectAggregate& project) {
  Connection connection = connect(path);
  Transaction transaction(connection);
  replace_all(connection, project);
  transaction.commit();
}

// SetUp only chooses a path and fills the project; no file exists until a test writes one. This
// lets a test change the project first.
class ProjectRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file(QStringLiteral("round-trip.zorvek"));
    project_ = sample::sample_project();
  }

  testing::ScratchFolder folder_;
  QString path_;
  ProjectAggregate project_;
};

TEST_F(ProjectRoundTripTest, ReadsBackEveryRecordOfARichProject) {
  testing::write_project_file(path_, project_);
  EXPECT_TRUE(testing::integrity_problems(path_).isEmpty());
  // Every project table holds rows.
  Connection connection = connect(path_, true);
  // The table names come from the file itself, so a table added to the schema later fails here
  // until the sample project fills it. Without this check the comparison below could pass while a
  // table was never written or read.
  Statement tables = connection.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'application_meta'");
  while (tables.step()) {
    const QString table = tables.text_at(0);
    EXPECT_FALSE(rows(path_, "SELECT 1 FROM " + table.toStdString() + " LIMIT 1").isEmpty())
        << table.toStdString();
  }
  const ProjectAggregate read = testing::read_project_file(path_);
  // The single comparison of the whole aggregate is the real requirement; the ones after it only
  // help to locate a difference.
  EXPECT_TRUE(read == project_);
  EXPECT_NO_THROW(read.validate());
  // Field groups one by one, so that a failure names the part that differs.
  EXPECT_TRUE(read.metadata == project_.metadata);
  EXPECT_TRUE(read.institution == project_.institution);
  EXPECT_TRUE(read.schedule_profiles == project_.schedule_profiles);
  EXPECT_TRUE(read.teaching_periods == project_.teaching_periods);
  EXPECT_TRUE(read.education_branch_sites == project_.education_branch_sites);
  EXPECT_TRUE(read.classes == project_.classes);
  EXPECT_TRUE(read.rooms == project_.rooms);
  EXPECT_TRUE(read.room_site_assignments == project_.room_site_assignments);
  EXPECT_TRUE(read.groups == project_.groups);
  EXPECT_TRUE(read.bell_periods == project_.bell_periods);
  EXPECT_TRUE(read.lesson_cards == project_.lesson_cards);
  EXPECT_TRUE(read.placements == project_.placements);
  EXPECT_TRUE(read.timetable_rules == project_.timetable_rules);
  EXPECT_TRUE(read.import_mapping_state == project_.import_mapping_state);
  EXPECT_TRUE(read.import_mappings == project_.import_mappings);
  EXPECT_TRUE(read.check_state == project_.check_state);
}

TEST_F(ProjectRoundTripTest, SavingTwiceLeavesTheSameRowsAndEmptiesDroppedCollections) {
  testing::write_project_file(path_, project_);
  const QStringList cards_before = rows(path_, "SELECT * FROM lesson_cards ORDER BY id");
  // The second save meets tables that are already full, so it has to replace rows and not add to
  // them. The sorted query makes the two results comparable whatever order the rows are stored in.
  save(path_, project_);
  EXPECT_EQ(rows(path_, "SELECT * FROM lesson_cards ORDER BY id"), cards_before);

  project_.timetable_rules.clear();
  project_.issue_suppressions.clear();
  save(path_, project_);
  // Clearing the rules must also empty the six tables that link them to their targets, otherwise
  // links to deleted rules would stay behind.
  for (const char* table : {"timetable_rules", "rule_teachers", "rule_classes", "rule_groups",
                            "rule_subjects", "rule_rooms", "rule_schedule_profiles",
                            "check_issue_suppressions"}) {
    EXPECT_TRUE(rows(path_, std::string("SELECT * FROM ") + table).isEmpty()) << table;
  }
  EXPECT_TRUE(testing::read_project_file(path_) == project_);
  EXPECT_TRUE(testing::integrity_problems(path_).isEmpty());
}

TEST_F(ProjectRoundTripTest, WritesTheColumnConversions) {
  LessonCard& card = project_.lesson_cards.mutable_at(sample::numbered("card", 5));
  // The expectations below use the first and second teacher of this card, so the test stops here
  // if the sample ever has fewer.
  ASSERT_EQ(card.teacher_ids.size(), 2);
  // An empty site in memory is stored as a database null, not as empty text.
  project_.classes.mutable_at(sample::numbered("class", 3)).site_id.clear();
  // A room whose map entry is null has no site even when its record names one.
  Room& room = project_.rooms.mutable_at(sample::numbered("room", 1));
  room.site_id = sample::numbered("site", 1);
  project_.room_site_assignments.insert_or_assign(room.id, std::nullopt);
  // A room missing from the map keeps its own site.
  project_.room_site_assignments.erase(sample::numbered("room", 2));
  // The keys are given out of order and with accents on purpose. The stored text is expected in
  // compact form with sorted keys, so count_zero_period comes first, and with the accented letters
  // written as they are.
  project_.timetable_rules.mutable_at(QStringLiteral("rule-0001")).config =
      QJsonObject{{QStringLiteral("max_lessons"), 6},
                  {QStringLiteral("megjegyzés"), QStringLiteral("ékezetes szöveg")},
                  {QStringLiteral("count_zero_period"), false}};
  testing::write_project_file(path_, project_);

  // The position in the list becomes sort_order, counted from 0, and only the first teacher is
  // marked as primary: the rows end in 0|1 and 1|0.
  EXPECT_EQ(rows(path_, "SELECT teacher_id, sort_order, is_primary FROM lesson_card_teachers "
                        "WHERE lesson_card_id = 'card-0005' ORDER BY sort_order"),
            (QStringList{card.teacher_ids.at(0) + "|0|1", card.teacher_ids.at(1) + "|1|0"}));
  // The first teacher is stored a second time in the card's own row, and the reader falls back on
  // that value when the list rows are missing.
  EXPECT_EQ(rows(path_, "SELECT teacher_id FROM lesson_cards WHERE id = 'card-0005'"),
            QStringList{card.teacher_ids.at(0)});
  EXPECT_EQ(rows(path_, "SELECT site_id FROM classes WHERE id = 'class-0003'"), QStringList{"NULL"});
  // The first room shows that a null map entry wins over the site in its record, the second that a
  // room without an entry keeps the site of its record.
  EXPECT_EQ(rows(path_, "SELECT id, site_id FROM rooms WHERE id IN ('room-0001', 'room-0002') ORDER BY id"),
            (QStringList{"room-0001|NULL", "room-0002|" + project_.rooms.at("room-0002").site_id}));
  EXPECT_EQ(rows(path_, "SELECT class_id, sort_order FROM group_classes WHERE group_id = 'group-single'"),
            QStringList{"class-0001|0"});
  // Each band column matches the highest value among its four grades. The first profile has
  // 4,4,5,5 for grades 1 to 4, then 6,6,7,7, then 8,8,9,10, which gives 5, 7 and 10, while the
  // full list is kept beside them as JSON.
  EXPECT_EQ(rows(path_, "SELECT latest_period_grade_1_4, latest_period_grade_5_8, "
                        "latest_period_grade_9_12, latest_periods_by_grade_json "
                        "FROM schedule_profiles ORDER BY id"),
            (QStringList{"5|7|10|[4,4,5,5,6,6,7,7,8,8,9,10]", "5|8|9|[5,5,5,5,7,7,8,8,9,9,9,9]"}));
  EXPECT_EQ(rows(path_, "SELECT config_json FROM timetable_rules WHERE id = 'rule-0001'"),
            QStringList{R"({"count_zero_period":false,"max_lessons":6,"megjegyzés":"ékezetes szöveg"})"});
  EXPECT_EQ(rows(path_, "SELECT afternoon_start_period_id FROM schedule_profiles ORDER BY id"),
            (QStringList{"profile-0001-lesson-7", "NULL"}));
}

TEST_F(ProjectRoundTripTest, TextsAndTimeStampsReadBackExactlyAsWritten) {
  // A leading byte order mark, characters beyond the basic plane, accents, blanks and a
  // stamp with a fraction and an offset: the reader neither drops nor replaces anything.
  Teacher& teacher = project_.teachers.mutable_at(sample::numbered("teacher", 1));
  teacher.name = QStringLiteral("\uFEFFKiss Anna");
  teacher.specialty = QStringLiteral("Ének-zene \U0001F3B5 és \u200Bdráma");
  // Two blanks must come back as two blanks, neither trimmed nor turned into null.
  teacher.email = QStringLiteral("  ");
  teacher.updated_at = QStringLiteral("2025-09-01T07:45:00.5+02:00");
  testing::write_project_file(path_, project_);
  // The aggregate read back stays alive while its teacher is compared.
  const ProjectAggregate read_back = testing::read_project_file(path_);
  const Teacher& read = read_back.teachers.at(teacher.id);
  EXPECT_EQ(read.name, teacher.name);
  EXPECT_EQ(read.specialty, teacher.specialty);
  EXPECT_EQ(read.email, teacher.email);
  EXPECT_EQ(read.updated_at, teacher.updated_at);
}

TEST_F(ProjectRoundTripTest, AProjectWhoseChecksNeverRanStillGetsItsCheckStateRow) {
  project_.check_state = ProjectCheckState{};
  testing::write_project_file(path_, project_);
  // The row is written even for a default state: no time of a last run, an empty signature and
  // three zero counts.
  EXPECT_EQ(rows(path_, "SELECT * FROM project_check_state"),
            QStringList{project_.metadata.id + "|NULL||0|0|0"});
  EXPECT_TRUE(testing::read_project_file(path_).check_state == ProjectCheckState{});
}

TEST_F(ProjectRoundTripTest, AFailedSaveKeepsThePreviousRows) {
  testing::write_project_file(path_, project_);
  // Each broken project starts as a fresh copy of the good one and carries its own defect, so
  // every refusal has one cause.
  ProjectAggregate broken = project_;
  broken.class_branch_assignments.erase(sample::numbered("class", 2));
  // The changed name is a marker: if any part of the failed save had stayed in the file, the final
  // comparison would find it.
  broken.metadata.display_name = QStringLiteral("Elveszett név");
  EXPECT_THROW(save(path_, broken), IntegrityError);
  ProjectAggregate missing_institution = project_;
  missing_institution.institution.reset();
  EXPECT_THROW(save(path_, missing_institution), IntegrityError);
  ProjectAggregate dangling_afternoon = project_;
  // Names a starting period that does not exist in the project, so the save must be refused and
  // not store a dangling reference.
  dangling_afternoon.schedule_profiles.mutable_at(sample::numbered("profile", 2))
      .afternoon_start_period_id = QStringLiteral("no-such-slot");
  EXPECT_THROW(save(path_, dangling_afternoon), IntegrityError);
  // One comparison after all three failures is enough, since a trace left by any of them would
  // make it fail.
  EXPECT_TRUE(testing::read_project_file(path_) == project_);
}

TEST(DemoProjectFileTest, TheDemonstrationProjectRoundTrips) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("demo.zorvek"));
  const ProjectAggregate demo = demo_project();
  testing::write_project_file(path, demo);
  EXPECT_TRUE(testing::integrity_problems(path).isEmpty());
  const ProjectAggregate read = testing::read_project_file(path);
  EXPECT_TRUE(read == demo);
  EXPECT_NO_THROW(read.validate());
}

TEST(ProjectReaderTest, FillsInWhatOldLayoutsLackAndRefusesDamagedValues) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("reader.zorvek"));
  const ProjectAggregate project = sample::sample_project();
  testing::write_project_file(path, project);
  {
    Connection connection = connect(path);
    // These rows repeat or extend what other columns hold, so the file stays readable without
    // them. The delete statements leave the main rows of the group and the cards untouched, and
    // the reader has to rebuild the lists from those.
    testing::execute_sql(connection, {
        QStringLiteral("DELETE FROM group_classes WHERE group_id = 'group-0001'"),
        QStringLiteral("DELETE FROM lesson_card_teachers WHERE lesson_card_id = 'card-0005'"),
        QStringLiteral("DELETE FROM lesson_card_rooms WHERE lesson_card_id = 'card-0001'"),
        QStringLiteral("DELETE FROM project_check_state"),
    });
  }
  const ProjectAggregate read = testing::read_project_file(path);
  // With its link rows gone, the group gets a list with the one class named in its own row.
  EXPECT_EQ(read.groups.at("group-0001").source_class_ids, QStringList{"class-0001"});
  const LessonCard& card = read.lesson_cards.at("card-0005");
  // The card had two teachers, but its own row names only the first, so a list of one is all that
  // can be recovered.
  EXPECT_EQ(card.teacher_ids, QStringList{project.lesson_cards.at("card-0005").teacher_id});
  EXPECT_EQ(read.lesson_cards.at("card-0001").room_ids,
            project.lesson_cards.at("card-0001").room_ids);
  // A missing check state row reads as the default state and is not treated as damage.
  EXPECT_TRUE(read.check_state == ProjectCheckState{});

  // A second room of a card, which holds one, is damage: never a room dropped silently.
  {
    Connection connection = connect(path);
    connection.execute("INSERT INTO lesson_card_rooms VALUES ('card-0001', 'room-0005', 1, 0)");
    // The insert above is committed on its own, as no transaction is open, so a second connection
    // already sees it. The card now has two rooms, with sort orders 0 and 1.
    Connection reader = connect(path, true);
    EXPECT_THROW(read_all(reader), InvalidProjectFileError);
    // The extra room is removed so that the refusals that follow come from the damaged list alone.
    connection.execute("DELETE FROM lesson_card_rooms WHERE room_id = 'room-0005'");
  }

  // A damaged list is refused, never replaced by the default: a whole number written with a
  // fraction as well, since saving it again would change the stored text.
  for (const char* damage : {"'[5,5,5,5,7,7,8,8,9,9,9]'", "'[0,5,5,5,7,7,8,8,9,9,9,9]'",
                             "'[25,5,5,5,7,7,8,8,9,9,9,9]'", "'[true,5,5,5,7,7,8,8,9,9,9,9]'",
                             "'[5.5,5,5,5,7,7,8,8,9,9,9,9]'", "'[5.0,5,5,5,7,7,8,8,9,9,9,9]'",
                             "'[5e0,5,5,5,7,7,8,8,9,9,9,9]'", "'nem json'"}) {
    Connection connection = connect(path);
    // Without a WHERE the value goes into every profile, and each round overwrites the damage of
    // the one before. The cases are a list of eleven entries, the out-of-range values 0 and 25, a
    // boolean, three numbers written with a fraction or an exponent, and text that is not JSON.
    connection.execute(std::string("UPDATE schedule_profiles SET latest_periods_by_grade_json = ") +
                       damage);
    Connection reader = connect(path, true);
    try {
      read_all(reader);
      FAIL() << damage;
    } catch (const InvalidProjectFileError& error) {
      // The outer message is the same for every kind of damage; what exactly was wrong is found
      // only in the cause.
      EXPECT_EQ(error.message(), QStringLiteral("A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú."));
      try {
        // The cause is kept as an exception pointer, so it has to be thrown again before its text
        // can be read. A cause of another type would escape the handler and fail the test.
        std::rethrow_exception(error.cause());
      } catch (const std::runtime_error& cause) {
        EXPECT_THAT(cause.what(), ::testing::HasSubstr("Az évfolyamonkénti legkésőbbi órák tárolt értéke sérült."));
      }
    }
  }
}

TEST(ProjectReaderTest, DerivesTheGradeListFromTheBandsOfOlderRows) {
  testing::ScratchFolder folder;
  Connection connection = connect(folder.file(QStringLiteral("bands.db")));
  // One row as an older file might hold it, together with the twelve grade limits and the limit
  // for an unknown grade expected from it.
  struct Case {
    const char* columns;
    const char* values;
    std::vector<int> grades;
    int unknown;
  };
  for (const Case& test : {
           // A middle band of 7 becomes 6,6,7,7: its first two grades end one period earlier. A
           // band of 1 stays 1,1,1,1, as one less would be 0. The value 30 is out of range and
           // discards the whole list for the default, even though 4 and 10 are valid, yet the
           // unknown grade still takes 10 from the last band. Without any band columns the list is
           // the default and the unknown grade gets 9.
           Case{"latest_period_grade_1_4, latest_period_grade_5_8, latest_period_grade_9_12",
                "4, 7, 10", {4, 4, 4, 4, 6, 6, 7, 7, 10, 10, 10, 10}, 10},
           Case{"latest_period_grade_1_4, latest_period_grade_5_8, latest_period_grade_9_12",
                "3, 1, 6", {3, 3, 3, 3, 1, 1, 1, 1, 6, 6, 6, 6}, 6},
           Case{"latest_period_grade_1_4, latest_period_grade_5_8, latest_period_grade_9_12",
                "4, 30, 10", {5, 5, 5, 5, 7, 7, 8, 8, 9, 9, 9, 9}, 10},
           Case{"id", "'no bands'", {5, 5, 5, 5, 7, 7, 8, 8, 9, 9, 9, 9}, 9},
       }) {
    // Build a row whose columns carry the band names.
    const QStringList names = QString::fromLatin1(test.columns).split(QStringLiteral(", "));
    const QStringList values = QString::fromLatin1(test.values).split(QStringLiteral(", "));
    QStringList selected;
    for (qsizetype index = 0; index < names.size(); ++index) {
      // Pairs each value with its column name, giving for example "4 AS latest_period_grade_1_4".
      // Both strings must therefore have the same number of parts.
      selected.append(values.at(index) + QStringLiteral(" AS ") + names.at(index));
    }
    // A SELECT without FROM returns exactly one row, so the functions can be tested on any set of
    // columns without creating a table.
    Statement row = connection.prepare(("SELECT " + selected.join(QStringLiteral(", "))).toStdString());
    // The statement must stand on its row before the two functions can read columns from it.
    ASSERT_TRUE(row.step());
    EXPECT_EQ(latest_periods_by_grade(row), test.grades) << test.values;
    EXPECT_EQ(latest_period_unknown(row), test.unknown) << test.values;
  }
}

TEST(ProjectReaderTest, ReportsMissingPartsInOrderAndTheTravelTableByMode) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("parts.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  // Opens the file anew for each call, so it sees the latest damage. The text "ok" comes back when
  // read_all throws nothing.
  const auto message = [&](bool allow_legacy) {
    Connection connection = connect(path, true);
    return refusal_message<InvalidProjectFileError>([&] { read_all(connection, allow_legacy); }, QStringLiteral("ok"));
  };
  const auto run = [&](const char* sql) {
    Connection connection = connect(path);
    // connect switches foreign keys on, and with them the deletes could be refused or spread to
    // other tables. The setting belongs to the connection and has no effect inside a transaction,
    // so it is turned off here each time before the statement runs.
    connection.execute("PRAGMA foreign_keys = OFF");
    connection.execute(sql);
  };
  // The damage adds up from step to step, and the parts are removed in the reverse of the order in
  // which the reader checks them. Each new message therefore replaces the previous one, although
  // the earlier damage is still there.
  run("DROP TABLE site_travel_times");
  EXPECT_EQ(message(false), QStringLiteral("Az utazási idők táblája hiányzik."));
  // Only the legacy mode accepts a file without the travel time table.
  EXPECT_EQ(message(true), QStringLiteral("ok"));
  run("DELETE FROM institutions");
  EXPECT_EQ(message(true), QStringLiteral("Az intézményi szerkezet hiányzik."));
  // The institution is still missing as well, so this message proves that the import mapping state
  // is checked before it.
  run("DELETE FROM project_import_mapping_state");
  EXPECT_EQ(message(true), QStringLiteral("A projekt import-mapping állapota hiányzik."));
  // With everything gone, the project row is the first thing the reader misses.
  run("DELETE FROM project");
  EXPECT_EQ(message(true), QStringLiteral("A projekt metaadatai hiányoznak."));
}

}  // namespace
}  // namespace zorvek
