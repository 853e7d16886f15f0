/*
 * Defines the seven upgrade members from step 2 to step 8, the factory that creates them and the
 * default values step 2 needs. A member records counts, ids or whole rows of the file before its
 * step, then compares them inside the transaction and partly again once the later steps are done.
 * That record lives in the member object, so the frame's order of validation, baseline, step and
 * checks has to be kept. Differences found on the way become the figures in the outcome. Steps 3
 * and 4, 5 to 8, and 6 and 7 share their common behaviour through intermediate base classes.
 */
#include "application/upgrades/chained_upgrade_frame.h"
#include "application/upgrades/chained_upgrade_services.h"

#include "application/upgrades/step_checks.h"
#include "application/upgrades/upgrade_validation.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/time_text.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/schema_gate.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvek::upgrades {

namespace {

using TableSnapshot = std::vector<std::pair<QString, RowList>>;

// These counts are taken at the source version and again after the whole chain has run, so a table
// belongs here only if it exists throughout and no step adds or removes rows in it.
const QStringList COUNTED_TABLES_OF_STEPS_2_AND_3 = {
    QStringLiteral("teachers"),      QStringLiteral("classes"),      QStringLiteral("groups"),
    QStringLiteral("subjects"),      QStringLiteral("rooms"),        QStringLiteral("teaching_days"),
    QStringLiteral("bell_periods"),  QStringLiteral("lesson_cards"), QStringLiteral("placements"),
};

// Adds the institution, branch, site and schedule profile tables, which the baseline of steps 2
// and 3 leaves out.
const QStringList COUNTED_TABLES_OF_STEP_4 = {
    QStringLiteral("institutions"),       QStringLiteral("teachers"),
    QStringLiteral("classes"),            QStringLiteral("groups"),
    QStringLiteral("subjects"),           QStringLiteral("rooms"),
    QStringLiteral("education_branches"), QStringLiteral("education_branch_sites"),
    QStringLiteral("sites"),              QStringLiteral("schedule_profiles"),
    QStringLiteral("teaching_days"),      QStringLiteral("bell_periods"),
    QStringLiteral("lesson_cards"),       QStringLiteral("placements"),
};

// Turns plain literals into a QStringList, which keeps the long column tables below readable. The
// names must be Latin-1.
QStringList columns(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) {
    list.append(QString::fromLatin1(name));
  }
  return list;
}

// The columns of a schema-3 file that step 4 must leave as they are.
const std::vector<std::pair<QString, QStringList>>& SNAPSHOT_COLUMNS() {
  // Built on the first call and kept for the life of the process; both snapshots of step 4 read
  // through this one list, so their tables and columns line up.
  static const std::vector<std::pair<QString, QStringList>> tables = {
      {QStringLiteral("project"), columns({"id", "institution_name", "display_name", "school_year", "state",
                                           "created_at", "updated_at", "application_version", "notes",
                                           "ab_week_enabled", "selected_schedule_profile_id"})},
      {QStringLiteral("institutions"),
       columns({"id", "project_id", "name", "short_name", "notes", "created_at", "updated_at"})},
      {QStringLiteral("teachers"),
       columns({"id", "name", "specialty", "email", "active", "created_at", "updated_at", "sort_order"})},
      {QStringLiteral("classes"),
       columns({"id", "name", "code", "education_branch_id", "active", "created_at", "updated_at", "sort_order",
                "grade_label", "site_id", "homeroom_teacher_id", "student_count", "notes"})},
      {QStringLiteral("groups"),
       columns({"id", "class_id", "name", "code", "active", "created_at", "updated_at", "sort_order",
                "group_type", "subject_id", "teacher_id", "student_count", "notes"})},
      {QStringLiteral("group_classes"), columns({"group_id", "class_id", "sort_order"})},
      {QStringLiteral("subjects"), columns({"id", "name", "code", "active", "created_at", "updated_at", "sort_order"})},
      {QStringLiteral("rooms"),
       columns({"id", "name", "code", "site_id", "active", "created_at", "updated_at", "sort_order"})},
      {QStringLiteral("education_branches"),
       columns({"id", "institution_id", "name", "short_name", "branch_type", "grade_from", "grade_to", "grade_label",
                "schedule_profile_id", "active", "sort_order", "created_at", "updated_at"})},
      {QStringLiteral("education_branch_sites"), columns({"education_branch_id", "site_id", "is_primary"})},
      {QStringLiteral("sites"), columns({"id", "institution_id", "name", "short_name", "address", "active",
                                         "sort_order", "created_at", "updated_at"})},
      {QStringLiteral("schedule_profiles"),
       columns({"id", "institution_id", "name", "short_name", "week_cycle_mode", "first_week_type", "active",
                "sort_order", "created_at", "updated_at"})},
      {QStringLiteral("teaching_days"),
       columns({"id", "schedule_profile_id", "weekday_key", "name", "active", "sort_order"})},
      {QStringLiteral("bell_periods"),
       columns({"id", "schedule_profile_id", "slot_type", "lesson_number", "period_index", "timetable_row", "label",
                "start_time", "end_time", "sort_order", "created_at", "updated_at"})},
      {QStringLiteral("lesson_cards"), columns({"id", "subject_id", "teacher_id", "class_id", "group_id", "room_id",
                                                "colour_key", "duration_units", "week_mode", "title_override",
                                                "notes", "created_at", "updated_at"})},
      {QStringLiteral("placements"), columns({"id", "lesson_card_id", "teaching_day_id", "bell_period_id",
                                              "stack_order", "created_at", "updated_at"})},
  };
  return tables;
}

// The tables that step 5 creates; they must come out of it empty.
const QStringList NEW_TABLES_OF_STEP_5 = {
    QStringLiteral("timetable_rules"),          QStringLiteral("rule_teachers"),
    QStringLiteral("rule_classes"),             QStringLiteral("rule_groups"),
    QStringLiteral("rule_subjects"),            QStringLiteral("rule_rooms"),
    QStringLiteral("rule_schedule_profiles"),   QStringLiteral("check_issue_suppressions"),
    QStringLiteral("project_check_state"),
};

// The card columns step 6 compares before and after. The weight and import columns are left out,
// since this list must be readable on the file before step 6 as well.
const QStringList CARD_CORE_COLUMNS = columns({"id", "subject_id", "teacher_id", "class_id", "group_id", "room_id",
                                               "colour_key", "duration_units", "week_mode", "title_override", "notes",
                                               "created_at", "updated_at"});

// Used by both step 6 and step 7; teaching_period_id is absent because step 7 tests that column
// through an invariant instead.
const QStringList PLACEMENT_COLUMNS = columns({"id", "lesson_card_id", "teaching_day_id", "bell_period_id",
                                               "stack_order", "created_at", "updated_at"});

// The 13 core columns plus the weight and the four import columns, 18 in all, so step 7 also
// notices a change to what step 6 filled in.
const QStringList CARD_SCHEMA6_COLUMNS =
    columns({"id", "subject_id", "teacher_id", "class_id", "group_id", "room_id", "colour_key", "duration_units",
             "week_mode", "weekly_weight_half_units", "import_contract_kind", "import_contract_version",
             "import_assignment_hmac", "import_unit_index", "title_override", "notes", "created_at", "updated_at"});

// The row lists are compared position by position, so both reads need the same fixed order;
// otherwise unchanged rows could look modified.
const QStringList ORDER_BY_ID = {QStringLiteral("id")};

// The message is a template: its %1 takes the number of errors, so 3 broken references end the
// text with 3. Nothing is formatted when the count is 0.
void check_foreign_keys(Connection& connection, const QString& message_with_count) {
  const qint64 errors = foreign_key_error_count(connection);
  if (errors != 0) {
    fail_inside(message_with_count.arg(errors));
  }
}

// Counts the tables anew on a read-only connection of their own.
CountMap counts_of_file(const UpgradeContext& context, const QString& path, const QStringList& tables) {
  Connection connection = context.open_read_only(path);
  return count_rows(connection, tables);
}

// After the commit: the file loads and validates, and the tables of `baseline` count as
// before, else a PersistenceError with `message`. Returns the differences, all zero.
CountMap check_counts_after_commit(const UpgradeContext& context, const QString& path, const CountMap& baseline,
                                   const QString& message) {
  // Loading comes first, so a file that cannot be read as a project fails with that cause instead
  // of a count mismatch.
  load_and_validate(context, path);
  // The lambda limits the connection's life to the recount, so it is closed before the result is
  // judged and before a restore could begin.
  const CountMap differences = [&] {
    Connection connection = context.open_read_only(path);
    return recount_differences(connection, baseline);
  }();
  if (!all_zero(differences)) {
    throw PersistenceError(message);
  }
  return differences;
}

// Keeps the order of the given list, so two snapshots are comparable only when taken with the same
// tables in the same order. An empty table still contributes its name with no rows.
TableSnapshot snapshot_of(Connection& connection, const std::vector<std::pair<QString, QStringList>>& tables) {
  TableSnapshot snapshot;
  for (const auto& [table, chosen] : tables) {
    snapshot.emplace_back(table, table_rows(connection, table, chosen));
  }
  return snapshot;
}

// Every column of the tables, as the file's catalogue lists them now: a column added to a
// table makes its snapshot differ.
TableSnapshot full_snapshot_of(Connection& connection, const QStringList& tables) {
  // The column names are looked up at each call rather than remembered, which makes this check
  // stricter than one with a fixed column list.
  std::vector<std::pair<QString, QStringList>> chosen;
  for (const QString& table : tables) {
    chosen.emplace_back(table, connection.column_names(table));
  }
  return snapshot_of(connection, chosen);
}

// ---------------------------------------------------------------------------------------

struct VersionOneProject {
  // The three values of the project row that step 2 needs to fill the new institution structure.
  // They are read before the step, while the file still has its version 1 layout.
  QString id;
  QString institution_name;
  bool ab_week_enabled = false;
};

// Unlike the later members, this one validates its source with its own reader, because it needs
// data from the project row as well as a verdict on the file.
class Step2 final : public ChainMember {
 public:
  using ChainMember::ChainMember;
  int step() const override { return 2; }

  // Used for the backup and restored copies too, so the values read are dropped here; only
  // validate_project may set project_.
  void validate_source(const QString& path) const override { read_version_one(path); }
  // Must run before apply, which builds the defaults from project_. The frame calls it first of
  // all.
  void validate_project(const QString& path) override { project_ = read_version_one(path); }
  bool baseline_before_backup() const override { return false; }
  void read_baseline(const QString& path) override {
    // Reads the project file itself after the backup was written, and keeps nothing open on it
    // when the step begins.
    baseline_ = counts_of_file(context(), path, COUNTED_TABLES_OF_STEPS_2_AND_3);
  }
  QString backup_failure_message() const override {
    return QStringLiteral("A migráció előtti biztonsági mentés nem sikerült.");
  }
  bool keeps_failed_backup_copy() const override { return false; }
  void prepare_connection(Connection& connection) const override {
    // The step drops and recreates tables that others reference; every id is carried over,
    // so the references stay valid once the new tables take the old names.
    connection.execute("PRAGMA foreign_keys = OFF");
    // Keeps SQLite from rewriting references in other tables when a table is renamed, so they go
    // on naming the original table and meet its replacement under that name.
    connection.execute("PRAGMA legacy_alter_table = ON");
  }
  void apply(Connection& connection) override {
    // The defaults are made here, just before use, so their timestamp is the time of the step and
    // not of the validation.
    migrations::migration_002_institution_structure::apply(
        connection, version_one_defaults(project_.id, project_.institution_name, project_.ab_week_enabled));
  }
  void check_in_transaction(Connection& connection) override {
    // The differences returned here are not kept; deltas_ is filled after the commit from the
    // finished file.
    check_counts_unchanged(connection, baseline_, QStringLiteral("Domain count changed during migration: "));
    check_foreign_keys(connection, QStringLiteral("Foreign-key errors after migration: %1"));
    check_integrity(connection, QStringLiteral("SQLite integrity check failed after migration."));
  }
  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    // The chain runs before this member's own check, so the recount below sees the file as the
    // last step left it. A row lost in step 6 would thus also be caught here against the version 1
    // baseline.
    chain();
    deltas_ = check_counts_after_commit(context(), path, baseline_,
                                        QStringLiteral("A migráció utóellenőrzése adatdarabszám-eltérést talált."));
  }
  bool restores_after(const QString& path) const override {
    // A file still at version 1 was never changed; one whose version cannot even be read
    // was, and must get its backup back.
    try {
      // When a later member failed and put back its own backup, the file is at version 2 or above,
      // not 1, so this answers true and the version 1 backup is restored over it.
      return context().repository->schema_version(path) != 1;
    } catch (...) {
      return true;
    }
  }
  ChainOutcome outcome() const override { return {.count_deltas = deltas_}; }

 private:
  VersionOneProject read_version_one(const QString& path) const {
    Connection connection = context().open_read_only(path);
    // Tested before the format and the query below, since those are meant for the version 1
    // layout.
    if (connection.user_version() != 1) {
      throw InvalidProjectFileError(QStringLiteral("A fájl nem schema-1 projekt."));
    }
    validate_format(connection);
    VersionOneProject project;
    {
      // The inner block finishes the statement before the content checks run on the same
      // connection.
      Statement row = connection.prepare("SELECT id, institution_name, ab_week_enabled FROM project LIMIT 1");
      // A file without a project row has no id to derive the new ids from, so it is refused before
      // anything is written.
      if (!row.step()) {
        throw InvalidProjectFileError(QStringLiteral("A projekt metaadatai hiányoznak."));
      }
      project = {.id = row.text_at(0), .institution_name = row.text_at(1), .ab_week_enabled = row.bool_at(2)};
    }
    context().check_once(path, ContentCheck::IntegrityAndReferences, [&] {
      // Integrity comes before the references: a damaged file is reported as damaged, even if its
      // foreign keys are broken too.
      if (!integrity_ok(connection)) {
        throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
      }
      if (foreign_key_error_count(connection) != 0) {
        throw InvalidProjectFileError(QStringLiteral("A projekt idegen kulcsai sérültek."));
      }
    });
    return project;
  }

  VersionOneProject project_;
  CountMap baseline_;
  CountMap deltas_;
};

// Steps 3 and 4 name the source version in the texts of its validation, read their baseline
// after the backup and remove a backup copy that failed its validation at once.
class EarlyVersionedMember : public ChainMember {
 public:
  using ChainMember::ChainMember;
  // The source version follows from step(), so step 3 expects a schema-2 file and says so in all
  // three texts, while step 4 expects schema 3. A new subclass gets matching texts by overriding
  // step() alone.
  void validate_source(const QString& path) const override {
    const int source = step() - 1;
    validate_project_file(context(), path, source,
                          {.version = QStringLiteral("A fájl nem schema-%1 projekt.").arg(source),
                           .integrity = QStringLiteral("A schema-%1 projektfájl sérült.").arg(source),
                           .foreign_keys = QStringLiteral("A schema-%1 projekt idegen kulcsai sérültek.").arg(source)});
  }
  bool baseline_before_backup() const override { return false; }
  QString backup_failure_message() const override {
    // Names the target version, unlike the validation texts above: step 3 speaks of the schema-3
    // migration here.
    return QStringLiteral("A schema-%1 migráció előtti biztonsági mentés nem sikerült.").arg(step());
  }
  bool keeps_failed_backup_copy() const override { return false; }
};

// Guards identity as well as quantity: a class replaced by another would leave the counts equal
// but change the id list.
class Step3 final : public EarlyVersionedMember {
 public:
  using EarlyVersionedMember::EarlyVersionedMember;
  int step() const override { return 3; }

  void read_baseline(const QString& path) override {
    // One connection serves the counts and both id lists, which the check inside the transaction
    // compares with the migrated tables.
    Connection connection = context().open_read_only(path);
    baseline_ = count_rows(connection, COUNTED_TABLES_OF_STEPS_2_AND_3);
    class_ids_ = id_list(connection, QStringLiteral("classes"));
    group_ids_ = id_list(connection, QStringLiteral("groups"));
  }
  void apply(Connection& connection) override { migrations::migration_003_classes_groups::apply(connection); }
  void check_in_transaction(Connection& connection) override {
    // Counts go first because their message names the wider problem; the id comparisons then find
    // replaced rows that equal counts would hide.
    check_counts_unchanged(connection, baseline_, QStringLiteral("Domain count changed during schema-3 migration: "));
    if (id_list(connection, QStringLiteral("classes")) != class_ids_) {
      fail_inside(QStringLiteral("Az osztályazonosítók megváltoztak."));
    }
    if (id_list(connection, QStringLiteral("groups")) != group_ids_) {
      fail_inside(QStringLiteral("A csoportazonosítók megváltoztak."));
    }
    // Expects one link row per group that existed before: 12 groups must give 12 rows in
    // group_classes. A missing link and an additional one both fail, and a file without groups
    // must give 0.
    if (single_number(connection, "SELECT count(*) FROM group_classes") != group_ids_.size()) {
      fail_inside(QStringLiteral("A régi csoportkapcsolatok nem őrződtek meg."));
    }
    check_foreign_keys(connection, QStringLiteral("Foreign-key errors after migration: %1"));
    check_integrity(connection, QStringLiteral("SQLite integrity check failed after migration."));
  }
  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    chain();
    // The reported differences come from this recount of the finished file; a nonzero one throws,
    // so a successful outcome lists zeros.
    deltas_ = check_counts_after_commit(
        context(), path, baseline_, QStringLiteral("A schema-3 migráció utóellenőrzése adatdarabszám-eltérést talált."));
  }
  ChainOutcome outcome() const override { return {.count_deltas = deltas_}; }

 private:
  CountMap baseline_;
  CountMap deltas_;
  QStringList class_ids_;
  QStringList group_ids_;
};

// Compares contents as well as counts, because a step can leave every count intact and still alter
// a value in an existing row.
class Step4 final : public EarlyVersionedMember {
 public:
  using EarlyVersionedMember::EarlyVersionedMember;
  int step() const override { return 4; }

  void read_baseline(const QString& path) override {
    Connection connection = context().open_read_only(path);
    baseline_ = count_rows(connection, COUNTED_TABLES_OF_STEP_4);
    // Rows are held in memory until the check inside the transaction, so the cost grows with the
    // size of the project.
    snapshot_ = snapshot_of(connection, SNAPSHOT_COLUMNS());
  }
  void apply(Connection& connection) override { migrations::migration_004_adatok_completion::apply(connection); }
  void check_in_transaction(Connection& connection) override {
    // Stored here already, which is why the recount after the commit may drop its return value.
    deltas_ = check_counts_unchanged(connection, baseline_,
                                     QStringLiteral("Domain count changed during schema-4 migration: "));
    // Reads the listed columns again. Columns added by the step stay out of the comparison, but a
    // rewritten updated_at on an old row counts as a change and fails it.
    if (snapshot_of(connection, SNAPSHOT_COLUMNS()) != snapshot_) {
      fail_inside(QStringLiteral("A schema-4 migráció megváltoztatott meglévő domain adatot."));
    }
    check_foreign_keys(connection, QStringLiteral("Foreign-key errors after migration: %1"));
    check_integrity(connection, QStringLiteral("SQLite integrity check failed after schema-4 migration."));
  }
  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    chain();
    // After the commit only the counts are compared again; the row contents were settled inside
    // the transaction.
    check_counts_after_commit(context(), path, baseline_,
                              QStringLiteral("A schema-4 migráció utóellenőrzése darabszám-eltérést talált."));
  }
  ChainOutcome outcome() const override { return {.count_deltas = deltas_}; }

 private:
  CountMap baseline_;
  CountMap deltas_;
  TableSnapshot snapshot_;
};

// Steps 5 to 8 share one validation of a file at a given version.
class VersionedMember : public ChainMember {
 public:
  using ChainMember::ChainMember;
  // Step 6, for example, accepts a file at version 5. The same rule applies to the project, its
  // backup and the copies used by a restore, as they all hold the source version.
  void validate_source(const QString& path) const override { validate_project_file(context(), path, step() - 1); }
  QString backup_failure_message() const override {
    return QStringLiteral("A schema-%1 biztonsági mentése nem sikerült.").arg(step());
  }
};

// The strictest comparison of the chain: this step may add new tables, but must leave the existing
// ones the same in both columns and rows.
class Step5 final : public VersionedMember {
 public:
  using VersionedMember::VersionedMember;
  int step() const override { return 5; }

  void read_baseline(const QString& path) override {
    Connection connection = context().open_read_only(path);
    // Listed before the step, so tables_ holds the old tables only. The check and the outcome both
    // work from this list and do not mix in the tables that the step creates.
    tables_ = user_tables(connection);
    snapshot_ = full_snapshot_of(connection, tables_);
  }
  void apply(Connection& connection) override { migrations::migration_005_relationships_checks::apply(connection); }
  void check_in_transaction(Connection& connection) override {
    // Because the columns are looked up afresh, even an added column with nothing but nulls makes
    // this fail, and so does a changed value.
    if (full_snapshot_of(connection, tables_) != snapshot_) {
      fail_inside(QStringLiteral("A schema-5 migráció meglévő adatot módosított."));
    }
    // The new tables are not in tables_, so the snapshot cannot see them; a row the step put into
    // one of them is found here.
    if (!all_zero(count_rows(connection, NEW_TABLES_OF_STEP_5))) {
      fail_inside(QStringLiteral("Az új schema-5 táblák nem üresek."));
    }
    check_foreign_keys(connection, QStringLiteral("Idegenkulcs-hiba a schema-5 migráció után."));
    check_integrity(connection, QStringLiteral("SQLite integritási hiba."));
  }
  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    chain();
    // The number is 8 and not 5 because chain() has returned by now, and the rest of the chain has
    // brought the file to its last version.
    validate_project_file(context(), path, 8);
    // Inside the guard, so that a project the rest of the chain made unreadable is put back.
    load_and_validate(context(), path);
  }
  ChainOutcome outcome() const override {
    // No recount is needed: equal snapshots already prove equal row counts, so each old table is
    // listed with a difference of 0.
    CountMap zeros;
    for (const QString& table : tables_) {
      zeros.emplace_back(table, 0);
    }
    return {.count_deltas = zeros};
  }

 private:
  QStringList tables_;
  TableSnapshot snapshot_;
};

// Steps 6 and 7 compare the existing cards and placements row by row and count backfill
// invariants whose every entry must be 0.
class RowGuardedMember : public VersionedMember {
 public:
  using VersionedMember::VersionedMember;
  bool restores_in_place_when_refused() const override { return true; }

  // The counts cover the user tables as a whole, while full rows are kept only for cards and
  // placements. The subclass chooses the card columns, since the source layouts of steps 6 and 7
  // differ.
  void read_baseline(const QString& path) override {
    baseline_ = user_table_counts(context(), path);
    Connection connection = context().open_read_only(path);
    cards_ = table_rows(connection, QStringLiteral("lesson_cards"), card_columns(), ORDER_BY_ID);
    placements_ = table_rows(connection, QStringLiteral("placements"), PLACEMENT_COLUMNS, ORDER_BY_ID);
  }

  void check_in_transaction(Connection& connection) override {
    const QString step_text = QString::number(step());
    deltas_ = check_counts_unchanged(connection, baseline_,
                                     QStringLiteral("Domain count changed during schema-%1 migration: ").arg(step_text));
    // Runs after the count check, so a difference here means altered or exchanged rows rather than
    // a changed number of them.
    if (table_rows(connection, QStringLiteral("lesson_cards"), card_columns(), ORDER_BY_ID) != cards_) {
      fail_inside(QStringLiteral("A schema-%1 migráció meglévő órakártya-adatot módosított.").arg(step_text));
    }
    if (table_rows(connection, QStringLiteral("placements"), PLACEMENT_COLUMNS, ORDER_BY_ID) != placements_) {
      fail_inside(QStringLiteral("A schema-%1 migráció elhelyezést módosított.").arg(step_text));
    }
    // All invariants are evaluated before any is judged, so one failure message lists every
    // counter with its value instead of stopping at the first that is not 0.
    CountMap invariant_counts;
    for (const auto& [name, sql] : invariants()) {
      invariant_counts.emplace_back(name, single_number(connection, sql));
    }
    if (!all_zero(invariant_counts)) {
      fail_inside(QStringLiteral("Schema-%1 backfill invariant failed: %2")
                      .arg(step_text, format_count_map(invariant_counts)));
    }
    // Comes after the shared invariants; for step 7 it also records the number of periods that
    // outcome() reports.
    check_own_rows(connection);
    // Both markers are filled in one pass, and the second is filled with a literal %1 that
    // check_foreign_keys replaces later. For step 6 and 3 errors the text first ends in %1 and
    // then in 3.
    check_foreign_keys(connection, QStringLiteral("Foreign-key errors after schema-%1 migration: %2")
                                       .arg(step_text, QStringLiteral("%1")));
    check_integrity(connection, QStringLiteral("SQLite integrity check failed after schema-%1 migration.").arg(step_text));
  }

  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    // Has to precede chain(), since this validation expects the file at the member's own version
    // and the chain moves it on. It also stops the later steps from starting on a file that fails
    // here.
    validate_project_file(context(), path, step());
    chain();
    // Compares the finished file with the baseline from before this step, so it covers the row
    // counts of the later steps as well.
    check_counts_after_commit(context(), path, baseline_,
                              QStringLiteral("A schema-%1 migráció utóellenőrzése darabszám-eltérést talált.").arg(step()));
  }

 protected:
  // The columns are read both before and after the step, so they must exist in the source version
  // and in the new one.
  virtual QStringList card_columns() const = 0;
  // Each query must yield one number that is 0 when its rule holds; phrase it as a count of
  // violations.
  virtual std::vector<std::pair<QString, std::string>> invariants() const = 0;
  virtual void check_own_rows(Connection& connection) = 0;

  CountMap deltas_;

 private:
  CountMap baseline_;
  RowList cards_;
  RowList placements_;
};

// Checks that the weights were derived from existing data and that the import tables start without
// any mappings or owned cards.
class Step6 final : public RowGuardedMember {
 public:
  using RowGuardedMember::RowGuardedMember;
  int step() const override { return 6; }
  void apply(Connection& connection) override {
    migrations::migration_006_import_and_lesson_card_foundation::apply(connection);
  }
  ChainOutcome outcome() const override { return {.count_deltas = deltas_}; }

 protected:
  QStringList card_columns() const override { return CARD_CORE_COLUMNS; }
  std::vector<std::pair<QString, std::string>> invariants() const override {
    // Weights are in half units: a card of duration 2 must weigh 4 when held every week, but 2
    // when held only in week A or B. IS NOT also counts a null weight as a mismatch, where a plain
    // inequality would pass over it. The remaining entries demand that no card is pending or owned
    // by an import and that no mapping entry exists yet.
    return {
        {QStringLiteral("every_weight_mismatches"),
         "SELECT count(*) FROM lesson_cards WHERE week_mode = 'every' "
         "AND weekly_weight_half_units IS NOT duration_units * 2"},
        {QStringLiteral("a_weight_mismatches"),
         "SELECT count(*) FROM lesson_cards WHERE week_mode = 'A' AND weekly_weight_half_units IS NOT duration_units"},
        {QStringLiteral("b_weight_mismatches"),
         "SELECT count(*) FROM lesson_cards WHERE week_mode = 'B' AND weekly_weight_half_units IS NOT duration_units"},
        {QStringLiteral("pending_cards"), "SELECT count(*) FROM lesson_cards WHERE week_mode = 'pending'"},
        {QStringLiteral("ownership_rows"), "SELECT count(*) FROM lesson_cards WHERE import_contract_kind IS NOT NULL"},
        {QStringLiteral("mapping_entries"), "SELECT count(*) FROM import_mapping_entries"},
    };
  }
  void check_own_rows(Connection& connection) override {
    // Exactly one state row must meet both conditions. A missing row, a secret shorter than 32 or
    // a fingerprint version below 1 gives 0 and fails the step.
    if (single_number(connection, "SELECT count(*) FROM project_import_mapping_state "
                                  "WHERE length(project_secret) >= 32 AND fingerprint_version >= 1") != 1) {
      fail_inside(QStringLiteral("A projekt mapping titka nem jött létre biztonságosan."));
    }
  }
};

// Expects a single default period without dates, with existing cards and placements not tied to
// any period.
class Step7 final : public RowGuardedMember {
 public:
  using RowGuardedMember::RowGuardedMember;
  int step() const override { return 7; }
  void apply(Connection& connection) override { migrations::migration_007_teaching_periods::apply(connection); }
  ChainOutcome outcome() const override {
    // The count is taken by check_own_rows, so it is 0 until that check has run and 1 after a
    // successful step.
    return {.count_deltas = deltas_, .teaching_periods_created = static_cast<int>(periods_)};
  }

 protected:
  QStringList card_columns() const override { return CARD_SCHEMA6_COLUMNS; }
  std::vector<std::pair<QString, std::string>> invariants() const override {
    // The default period must have neither date set, and each card must apply to all periods; IS
    // NOT makes a null scope count as a violation too. Since no period may be assigned to a card
    // or placement, the old timetable keeps its meaning.
    return {
        {QStringLiteral("dated_default_periods"),
         "SELECT count(*) FROM teaching_periods WHERE start_date IS NOT NULL OR end_date IS NOT NULL"},
        {QStringLiteral("non_all_period_cards"),
         "SELECT count(*) FROM lesson_cards WHERE period_scope_kind IS NOT 'all_periods'"},
        {QStringLiteral("scoped_cards"), "SELECT count(*) FROM lesson_cards WHERE teaching_period_id IS NOT NULL"},
        {QStringLiteral("scoped_placements"), "SELECT count(*) FROM placements WHERE teaching_period_id IS NOT NULL"},
    };
  }
  void check_own_rows(Connection& connection) override {
    periods_ = single_number(connection, "SELECT count(*) FROM teaching_periods");
    // Both 0 and 2 fail: the step has to create one period, whatever the number of schedule
    // profiles. Step 8 later multiplies it per profile.
    if (periods_ != 1) {
      fail_inside(QStringLiteral("A schema-7 migráció nem egy alapidőszakot hozott létre."));
    }
  }

 private:
  qint64 periods_ = 0;
};

// The one member whose step may change the row count of an existing table, so it cannot use the
// shared test for unchanged counts and judges the differences itself.
class Step8 final : public VersionedMember {
 public:
  using VersionedMember::VersionedMember;
  int step() const override { return 8; }
  bool restores_in_place_when_refused() const override { return true; }

  void read_baseline(const QString& path) override {
    // Includes teaching_periods and schedule_profiles, whose counts before the step give the
    // expected number of periods after it.
    baseline_ = user_table_counts(context(), path);
    Connection connection = context().open_read_only(path);
    card_ids_ = id_list(connection, QStringLiteral("lesson_cards"));
    placement_ids_ = id_list(connection, QStringLiteral("placements"));
  }
  void apply(Connection& connection) override {
    migrations::migration_008_profile_teaching_periods::apply(connection);
  }
  void check_in_transaction(Connection& connection) override {
    const QString periods = QStringLiteral("teaching_periods");
    // Only computes the differences and accepts any of them at this point, as growth in
    // teaching_periods is expected here.
    deltas_ = recount_differences(connection, baseline_);
    const qint64 periods_before = count_of(baseline_, periods);
    // Each profile gets its own copy of each period. With 2 periods and 3 profiles the result must
    // be 6 rows, so the difference has to be 4: 2 + 4 = 6. With a single profile the count stays
    // as it was.
    const qint64 expected = periods_before * count_of(baseline_, QStringLiteral("schedule_profiles"));
    if (periods_before + count_of(deltas_, periods) != expected) {
      fail_inside(QStringLiteral("A schema-8 migráció nem másolta le minden profilhoz az összes tanítási időszakot."));
    }
    // Every other table must still count the same; the message prints all differences, the
    // permitted one for teaching_periods included.
    for (const auto& [table, difference] : deltas_) {
      if (table != periods && difference != 0) {
        fail_inside(QStringLiteral("Domain count changed during schema-8 migration: ") + format_count_map(deltas_));
      }
    }
    // Equal counts would not reveal a card that was deleted and created again under a new id, so
    // the id lists are compared too.
    if (id_list(connection, QStringLiteral("lesson_cards")) != card_ids_) {
      fail_inside(QStringLiteral("A schema-8 migráció órakártya-azonosítót módosított."));
    }
    if (id_list(connection, QStringLiteral("placements")) != placement_ids_) {
      fail_inside(QStringLiteral("A schema-8 migráció elhelyezésazonosítót módosított."));
    }
    // Adds the profiles without any period to the periods that lack a start or end date. Neither
    // count can be negative, so the sum is 0 only when both are. This reverses the rule of step 7,
    // whose default period must have no dates.
    if (single_number(connection,
                      "SELECT (SELECT count(*) FROM schedule_profiles p WHERE NOT EXISTS "
                      "(SELECT 1 FROM teaching_periods t WHERE t.schedule_profile_id = p.id)) + "
                      "(SELECT count(*) FROM teaching_periods WHERE start_date IS NULL OR end_date IS NULL)") != 0) {
      fail_inside(QStringLiteral("A schema-8 profil/időszak backfill invariánsa sérült."));
    }
    check_foreign_keys(connection, QStringLiteral("Foreign-key errors after schema-8 migration: %1"));
    check_integrity(connection, QStringLiteral("SQLite integrity check failed after schema-8 migration."));
  }
  void verify_after_commit(const QString& path, const std::function<void()>& chain) override {
    // Checks the version and content straight after the commit, before the project is loaded as a
    // whole below.
    validate_project_file(context(), path, 8);
    // Does nothing for this member, because the frame's callback hands on only from steps below 8.
    // It is still called so that all members honour the same contract.
    chain();
    load_and_validate(context(), path);
    // The ids are read again from the committed file. The shared recount is not used, because
    // teaching_periods is in the baseline and may rightly have grown.
    Connection connection = context().open_read_only(path);
    if (id_list(connection, QStringLiteral("lesson_cards")) != card_ids_) {
      // The transaction is over by now, so this throws directly; the frame catches it and restores
      // the backup.
      throw PersistenceError(QStringLiteral("A schema-8 utóellenőrzés órakártya-eltérést talált."));
    }
    if (id_list(connection, QStringLiteral("placements")) != placement_ids_) {
      throw PersistenceError(QStringLiteral("A schema-8 utóellenőrzés elhelyezéseltérést talált."));
    }
  }
  ChainOutcome outcome() const override {
    return {.count_deltas = deltas_,
            .teaching_periods_created = static_cast<int>(count_of(deltas_, QStringLiteral("teaching_periods")))};
  }

 private:
  CountMap baseline_;
  CountMap deltas_;
  QStringList card_ids_;
  QStringList placement_ids_;
};

}  // namespace

migrations::MigrationDefaults version_one_defaults(const QString& project_id, const QString& institution_name,
                                                   bool ab_week_enabled) {
  // Builds the name from the project id and the kind alone, so a repeated attempt on the same
  // project passes the same names. For project id p1 and kind site the name is
  // zorvek-v2-schema2:p1:site. The kind keeps the four names of one project apart, and filling
  // both markers in one call leaves any percent sign inside the id untouched.
  const auto id = [&](const char* kind) {
    return url_name_uuid(QStringLiteral("zorvek-v2-schema2:%1:%2").arg(project_id, QString::fromLatin1(kind)));
  };
  return {
      .institution_id = id("institution"),
      .site_id = id("site"),
      .branch_id = id("branch"),
      .profile_id = id("profile"),
      .institution_name = institution_name,
      .timestamp = utc_now(),
      .ab_week_enabled = ab_week_enabled,
  };
}

// Returns a new object at each call, as a member carries the baseline of one file and must not be
// reused for another.
std::unique_ptr<ChainMember> make_chain_member(int step, const UpgradeContext& context) {
  switch (step) {
    case 2:
      return std::make_unique<Step2>(context);
    case 3:
      return std::make_unique<Step3>(context);
    case 4:
      return std::make_unique<Step4>(context);
    case 5:
      return std::make_unique<Step5>(context);
    case 6:
      return std::make_unique<Step6>(context);
    case 7:
      return std::make_unique<Step7>(context);
    case 8:
      return std::make_unique<Step8>(context);
    default:
      // A number outside 2 to 8 is a mistake in the calling code, not a property of the file,
      // hence a logic error rather than a project file error. The hand-off to a later member
      // cannot cause it, as the gate returns for version 8 before asking for a next step.
      throw std::logic_error("no chained upgrade step of that number");
  }
}

}  // namespace zorvek::upgrades
