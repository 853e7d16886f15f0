/*
 * Runs small SQL changes against a filled sample project file and compares what the database
 * accepts with an expected verdict. The builder functions compose statement text, and cases()
 * pairs those statements with a description and a verdict. The first test runs each case in a
 * transaction that is never committed, so the cases share one file without seeing each other's
 * changes. The second test deletes rows step by step on its own file and checks which references
 * block a delete, which rows follow it and which columns are cleared.
 */
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/project_file_support.h"
#include "tests/support/sample_project.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The statements run in order, and `accepted` is false when one of them is expected to raise
// IntegrityError. The verdict covers the whole list, so preparatory statements must succeed for a
// refusal to mean anything.
struct ConstraintCase {
  const char* what;
  QStringList statements;
  bool accepted;
};

// Wraps the text without doubling apostrophes inside it, so it suits values such as hex digests
// that contain none.
QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

// Carries its own SQL quotes, which is why the builders leave its placeholder bare.
const QString T = QStringLiteral("'2025-09-01T00:00:00+00:00'");

// The name is what gets tested. SQLite's built-in case folding covers ASCII letters only, so
// "székhely" can clash with a stored name while "SZÉKHELY", with its capital É, stays distinct.
QString site(const char* id, const char* name) {
  return QStringLiteral("INSERT INTO sites (id, institution_id, name, created_at, updated_at) "
                        "VALUES ('%1', 'institution-0001', '%2', %3, %3)")
      .arg(QLatin1String(id), QString::fromUtf8(name), T);
}

// `cycle` is quoted here but `first_week` is pasted as raw SQL, so callers pass NULL or a value
// with its own quotes. AB needs a first week, and single must have none.
QString profile(const char* cycle, const char* first_week) {
  return QStringLiteral("INSERT INTO schedule_profiles (id, institution_id, name, week_cycle_mode, "
                        "first_week_type, created_at, updated_at) VALUES ('profile-new', "
                        "'institution-0001', 'Új profil', '%1', %2, %3, %3)")
      .arg(QLatin1String(cycle), QLatin1String(first_week), T);
}

// The counter gives each call a fresh id and short name, period-new-1 with U1 and then
// period-new-2 with U2, so a refusal comes from the name or the dates under test. Start and end
// may be the same day.
QString period(const char* name, const char* start, const char* end) {
  static int counter = 0;
  // The first arg() fills both %1 markers with the number; the second call then fills the
  // remaining markers, %2 to %5, in ascending order.
  return QStringLiteral("INSERT INTO teaching_periods (id, project_id, schedule_profile_id, name, "
                        "short_name, start_date, end_date, created_at, updated_at) VALUES "
                        "('period-new-%1', 'project-0001', 'profile-0001', '%2', 'U%1', '%3', '%4', %5, %5)")
      .arg(++counter)
      .arg(QString::fromUtf8(name), QLatin1String(start), QLatin1String(end), T);
}

// `minutes` goes in unquoted so that -1 and 1.5 reach the column as numbers. Whole minutes from 0
// to 480 are accepted. The INSERT names no columns, so the values must follow the table's column
// order.
QString travel(const char* from, const char* to, const char* minutes) {
  return QStringLiteral("INSERT INTO site_travel_times VALUES ('travel-new', '%1', '%2', %3, %4, %4)")
      .arg(QLatin1String(from), QLatin1String(to), QLatin1String(minutes), T);
}

// `number`, `index` and `row` are raw SQL so that a break can pass NULL for them. A lesson needs a
// grid row and an index equal to its number: 9 with index 8 is refused. Hours need two digits, so
// 9:00 fails where 09:00 passes.
QString slot(const char* profile_id, const char* type, const char* number, const char* index,
             const char* row, const char* start, const char* end) {
  return QStringLiteral("INSERT INTO bell_periods (id, schedule_profile_id, slot_type, lesson_number, "
                        "period_index, timetable_row, label, start_time, end_time, created_at, "
                        "updated_at) VALUES ('slot-new', '%1', '%2', %3, %4, %5, 'x', '%6', '%7', %8, %8)")
      .arg(QLatin1String(profile_id), QLatin1String(type), QLatin1String(number), QLatin1String(index),
           QLatin1String(row), QLatin1String(start), QLatin1String(end), T);
}

// Sets the four ownership columns in one UPDATE, so the row is checked with the complete set and
// not half filled. `kind` and `digest` must bring their own quotes, or be NULL.
QString import_owner(const char* kind, const char* version, const QString& digest, const char* unit) {
  return QStringLiteral("UPDATE lesson_cards SET import_contract_kind = %1, import_contract_version = %2, "
                        "import_assignment_hmac = %3, import_unit_index = %4 WHERE id = 'card-0001'")
      .arg(QLatin1String(kind), QLatin1String(version), digest, QLatin1String(unit));
}

// Priority and configuration version are raw numbers. Priorities 0 and 1000 are the accepted ends
// of the range, and 1001 is refused.
QString rule(const char* type, const char* priority, const char* config_version) {
  return QStringLiteral("INSERT INTO timetable_rules VALUES ('rule-new', 'project-0001', 'Új', '%1', "
                        "'mandatory', 1, %2, %3, '{}', '', %4, %4)")
      .arg(QLatin1String(type), QLatin1String(priority), QLatin1String(config_version), T);
}

// Clones the source and scope columns of mapping-0001 under a new id. `digest` is an SQL
// expression: the column name source_identity_hmac repeats the original identity and provokes a
// duplicate, while a quoted digest makes a new one. Without mapping-0001 the SELECT would insert
// nothing and raise nothing.
QString ledger(const char* type, const char* target, const QString& digest) {
  return QStringLiteral("INSERT INTO import_mapping_entries (id, project_id, source_contract_kind, "
                        "source_contract_version, source_identity_kind, source_identity_hmac, "
                        "target_entity_type, target_entity_id, institution_scope_hash, "
                        "school_year_scope_hash, created_at) SELECT 'mapping-new', project_id, "
                        "source_contract_kind, source_contract_version, source_identity_kind, %1, "
                        "'%2', '%3', institution_scope_hash, school_year_scope_hash, created_at "
                        "FROM import_mapping_entries WHERE id = 'mapping-0001'")
      .arg(digest, QLatin1String(type), QLatin1String(target));
}

// The ids used here must exist in the sample project. An UPDATE or DELETE that matches no row
// raises no error and would count as accepted.
std::vector<ConstraintCase> cases() {
  const QString digest = quoted(sample::hex_digest(1));
  // Copies the import owner of card-0008 onto card-0001, so two cards claim the same unit. This
  // provokes a clash only while card-0008 has an owner in the sample.
  const QString card_0008 = QStringLiteral(
      "UPDATE lesson_cards SET (import_contract_kind, import_contract_version, import_assignment_hmac, "
      "import_unit_index) = (SELECT import_contract_kind, import_contract_version, "
      "import_assignment_hmac, import_unit_index FROM lesson_cards WHERE id = 'card-0008') "
      "WHERE id = 'card-0001'");
  // Limits are mostly probed from both sides, such as 480 and 481 minutes or 32 and 31 secret
  // bytes. The travel range cases first empty the table, because an existing row for the same
  // direction would cause a refusal of its own. The weight cases follow duration times two for
  // 'every' and times one for 'A': 3 units give 6 half units, so 6 is accepted for 'every' and
  // refused for 'A'. A reason of spaces is refused but a tab passes, while a ledger target merely
  // has to be non-empty.
  return {
      {"site names differing in ASCII case", {site("site-new", "székhely")}, false},
      {"site names differing in an accented capital", {site("site-new", "SZÉKHELY")}, true},
      {"A/B profile without first week", {profile("AB", "NULL")}, false},
      {"single profile with a first week", {profile("single", "'A'")}, false},
      {"A/B profile with its first week", {profile("AB", "'B'")}, true},
      {"period start without leading zero", {period("P1", "2025-9-01", "2025-10-01")}, false},
      {"period on the thirtieth of February", {period("P2", "2026-02-30", "2026-03-10")}, false},
      {"period ending before it starts", {period("P3", "2026-03-10", "2026-03-09")}, false},
      {"one-day period", {period("P4", "2026-03-10", "2026-03-10")}, true},
      {"period names differing only in case", {period("első félév", "2026-03-10", "2026-03-11")}, true},
      {"travel of 0 minutes", {"DELETE FROM site_travel_times", travel("site-0001", "site-0002", "0")}, true},
      {"travel of 480 minutes", {"DELETE FROM site_travel_times", travel("site-0001", "site-0002", "480")}, true},
      {"travel of 481 minutes", {"DELETE FROM site_travel_times", travel("site-0001", "site-0002", "481")}, false},
      {"negative travel", {"DELETE FROM site_travel_times", travel("site-0001", "site-0002", "-1")}, false},
      {"fractional travel", {"DELETE FROM site_travel_times", travel("site-0001", "site-0002", "1.5")}, false},
      {"travel to the same site", {travel("site-0001", "site-0001", "5")}, false},
      {"second travel in one direction", {travel("site-0001", "site-0002", "5")}, false},
      {"OM identifier with a leading zero", {"UPDATE institutions SET om_identifier = '000123'"}, true},
      {"OM identifier of five digits", {"UPDATE institutions SET om_identifier = '12345'"}, false},
      {"OM identifier of seven digits", {"UPDATE institutions SET om_identifier = '1234567'"}, false},
      {"OM identifier with a letter", {"UPDATE institutions SET om_identifier = '12345A'"}, false},
      {"empty OM identifier", {"UPDATE institutions SET om_identifier = ''"}, true},
      {"break with a lesson number", {slot("profile-0002", "break", "9", "9", "NULL", "20:00", "20:10")}, false},
      {"lesson without a grid row", {slot("profile-0002", "lesson", "9", "9", "NULL", "20:00", "20:45")}, false},
      {"lesson whose index differs", {slot("profile-0002", "lesson", "9", "8", "20", "20:00", "20:45")}, false},
      {"one-digit start hour", {slot("profile-0002", "break", "NULL", "NULL", "NULL", "9:00", "10:00")}, false},
      {"another break", {slot("profile-0002", "break", "NULL", "NULL", "NULL", "09:00", "10:00")}, true},
      {"lesson number used in the profile", {slot("profile-0002", "lesson", "1", "1", "20", "20:00", "20:45")}, false},
      {"grid row used in the profile", {slot("profile-0002", "lesson", "20", "20", "1", "20:00", "20:45")}, false},
      {"deleting a profile a branch uses", {"DELETE FROM schedule_profiles WHERE id = 'profile-0002'"}, false},
      {"weight following the week mode",
       {"UPDATE lesson_cards SET duration_units = 3, week_mode = 'every', weekly_weight_half_units = 6 "
        "WHERE id = 'card-0001'"}, true},
      {"weight against the week mode",
       {"UPDATE lesson_cards SET duration_units = 3, week_mode = 'A', weekly_weight_half_units = 6 "
        "WHERE id = 'card-0001'"}, false},
      {"specific period without period",
       {"UPDATE lesson_cards SET period_scope_kind = 'specific_period', teaching_period_id = NULL "
        "WHERE id = 'card-0001'"}, false},
      {"whole-year card naming a period",
       {"UPDATE lesson_cards SET period_scope_kind = 'all_periods', teaching_period_id = "
        "'profile-0001-period-1' WHERE id = 'card-0001'"}, false},
      {"import kind without digest", {import_owner("'kind'", "1", "NULL", "1")}, false},
      {"upper-case import digest", {import_owner("'kind'", "1", digest.toUpper(), "1")}, false},
      {"import digest of 63 digits", {import_owner("'kind'", "1", quoted(sample::hex_digest(1).left(63)), "1")}, false},
      {"import unit 0", {import_owner("'kind'", "1", digest, "0")}, false},
      {"complete import ownership", {import_owner("'kind'", "1", digest, "1")}, true},
      {"two cards of one imported unit", {card_0008}, false},
      {"second placement of a card",
       {"INSERT INTO placements (id, lesson_card_id, teaching_day_id, bell_period_id, created_at, "
        "updated_at) SELECT 'placement-new', lesson_card_id, teaching_day_id, bell_period_id, "
        "created_at, updated_at FROM placements WHERE lesson_card_id = 'card-0001'"}, false},
      {"two placements in one cell",
       {"INSERT INTO placements (id, lesson_card_id, teaching_day_id, bell_period_id, stack_order, "
        "teaching_period_id, created_at, updated_at) SELECT 'placement-new', 'card-0012', "
        "teaching_day_id, bell_period_id, stack_order, teaching_period_id, created_at, updated_at "
        "FROM placements WHERE lesson_card_id = 'card-0001'"}, true},
      {"second home room of a class", {"UPDATE rooms SET home_class_id = 'class-0001' WHERE id = 'room-0002'"}, false},
      {"colour of six characters", {"UPDATE teachers SET color_value = '#12345' WHERE id = 'teacher-0001'"}, false},
      {"colour without #", {"UPDATE subjects SET color_value = 'X123456' WHERE id = 'subject-0001'"}, false},
      {"any seven characters after #", {"UPDATE classes SET color_value = '#ZZZZZZ' WHERE id = 'class-0001'"}, true},
      {"card classes sharing a negative position",
       {"INSERT INTO lesson_card_classes VALUES ('card-0001', 'class-0003', 0, 0)",
        "UPDATE lesson_card_classes SET sort_order = -1 WHERE class_id = 'class-0003'"}, true},
      {"card teachers sharing a position",
       {"INSERT INTO lesson_card_teachers VALUES ('card-0001', 'teacher-0006', 0, 0)"}, false},
      {"card room at a negative position", {"INSERT INTO lesson_card_rooms VALUES ('card-0001', 'room-0003', -1, 0)"}, false},
      {"unknown rule type", {rule("teacher_happiness", "10", "1")}, false},
      {"rule type of the last catalogue step", {rule("class_daily_gaps_max", "10", "1")}, true},
      {"priorities 0 and 1000", {rule("teacher_daily_max", "1000", "1"),
                                 "UPDATE timetable_rules SET priority = 0 WHERE id = 'rule-new'"}, true},
      {"priority 1001", {rule("teacher_daily_max", "1001", "1")}, false},
      {"configuration version 2", {rule("teacher_daily_max", "10", "2")}, false},
      {"suppression reason of spaces", {"UPDATE check_issue_suppressions SET reason = '   '"}, false},
      {"suppression reason of a tab", {"UPDATE check_issue_suppressions SET reason = char(9)"}, true},
      {"second suppression of a fingerprint",
       {"INSERT INTO check_issue_suppressions SELECT project_id, fingerprint, reason, created_at, "
        "updated_at FROM check_issue_suppressions LIMIT 1"}, false},
      {"import secret of 31 bytes", {"UPDATE project_import_mapping_state SET project_secret = randomblob(31)"}, false},
      {"import secret of 32 bytes", {"UPDATE project_import_mapping_state SET project_secret = randomblob(32)"}, true},
      {"ledger entry differing only in target", {ledger("class", "class-0002", QStringLiteral("source_identity_hmac"))}, false},
      {"ledger target of another kind",
       {ledger("site", "site-0001", quoted(sample::hex_digest(900)))}, false},
      {"empty ledger target",
       {ledger("class", "", quoted(sample::hex_digest(901)))}, false},
      {"ledger target of one blank",
       {ledger("class", " ", quoted(sample::hex_digest(902)))}, true},
  };
}

TEST(SchemaConstraintsTest, TheFileRefusesWhatItsChecksForbidAndAcceptsTheRest) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("constraints.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  Connection connection = connect(path);
  for (const ConstraintCase& test : cases()) {
    // Declared inside the loop so that it ends uncommitted with each case. Later cases depend on
    // this: rule-new is inserted by two cases that must both be accepted, which would clash if the
    // first insert stayed.
    Transaction transaction(connection);
    bool accepted = true;
    try {
      // Only IntegrityError counts as a refusal. An exception of another type, for instance from
      // misspelt SQL, leaves the loop and fails the test.
      testing::execute_sql(connection, test.statements);
    } catch (const IntegrityError&) {
      accepted = false;
    }
    EXPECT_EQ(accepted, test.accepted) << test.what;
  }
}

TEST(SchemaConstraintsTest, DeletesFollowTheReferences) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("deletes.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  Connection connection = connect(path);
  // The placements go before the cards they name. The teacher rows of the deleted cards are not
  // removed by hand, because the next check expects them to vanish with the cards.
  testing::execute_sql(connection, {
      "DELETE FROM lesson_structure_occurrences",
      "DELETE FROM placements WHERE lesson_card_id IN (SELECT id FROM lesson_cards WHERE class_id = "
      "'class-0001' OR group_id IS NOT NULL)",
      "DELETE FROM lesson_cards WHERE id IN (SELECT lesson_card_id FROM lesson_card_classes WHERE "
      "class_id = 'class-0001')",
  });
  EXPECT_TRUE(testing::query_rows(path, "SELECT 1 FROM lesson_card_teachers WHERE lesson_card_id NOT IN "
                                        "(SELECT id FROM lesson_cards)").isEmpty());
  // A class still named by a group or a rule cannot go; once free, its home room is cleared.
  EXPECT_THROW(connection.execute("DELETE FROM classes WHERE id = 'class-0001'"), IntegrityError);
  // Removes the rule targets, groups and ledger entries first and the class last. An exception
  // from any statement fails the test, so this list also shows what is enough to free a class.
  testing::execute_sql(connection, {
      "DELETE FROM rule_classes WHERE target_id = 'class-0001'",
      "DELETE FROM rule_groups",
      "DELETE FROM groups WHERE class_id = 'class-0001'",
      "DELETE FROM import_mapping_entries WHERE target_entity_id = 'class-0001'",
      "DELETE FROM classes WHERE id = 'class-0001'",
  });
  // The room itself survives and just loses its reference. query_rows gives an SQL NULL as the
  // text "NULL".
  EXPECT_EQ(testing::query_rows(path, "SELECT home_class_id FROM rooms WHERE id = 'room-0001'"),
            QStringList{"NULL"});
  // Removing the mapping state removes the ledger.
  connection.execute("DELETE FROM project_import_mapping_state");
  // count(*) returns one row even for an empty table, so the expected result is a single "0" and
  // not an empty list.
  EXPECT_EQ(testing::query_rows(path, "SELECT count(*) FROM import_mapping_entries"), QStringList{"0"});
}

}  // namespace
}  // namespace zorvek
