/*
 * Supplies the guards that steps 9 to 17 add to the frame, and the factory that picks the plan for
 * a step number. A plan reads ids, counts or whole rows before the change and compares them inside
 * the transaction, after the commit or both. What fails inside goes through fail_inside and costs
 * a rollback; what fails after the commit is thrown as an exception, on which the frame restores
 * the backup. Steps 9 to 12 share one base class and steps 14 and 15 another, while 13, 16 and 17
 * stand alone.
 */
#include "application/upgrades/single_step_frame.h"

#include "application/upgrades/step_checks.h"
#include "domain/colors.h"
#include "domain/errors.h"
#include "persistence/migrations/schema_steps.h"

#include <QSet>

#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvek::upgrades {

namespace {

QString number(int step) { return QString::number(step); }

// Called from check_inside, so it judges the rows of the step while they are still uncommitted.
void check_foreign_keys(Connection& connection, int step) {
  if (foreign_key_error_count(connection) != 0) {
    fail_inside(QStringLiteral("A schema-%1 migráció után idegenkulcs-hiba maradt.").arg(step));
  }
}

QString sqlite_damage_message(int step) {
  return QStringLiteral("A schema-%1 migráció után sérült az SQLite projekt.").arg(step);
}

// An identifier list that a step compares: the table and the column that names its rows.
struct IdSource {
  QString table;
  // The default fits tables followed by their id; steps 14 and 15 override it for placements,
  // which they follow by lesson_card_id.
  QString column = QStringLiteral("id");
};

using IdLists = std::vector<QStringList>;

// Returns one list per source, in the order of the sources. Callers depend on that order when they
// pick a table's list by index.
IdLists read_ids(Connection& connection, const std::vector<IdSource>& sources) {
  IdLists lists;
  for (const IdSource& source : sources) {
    lists.push_back(id_list(connection, source.table, source.column));
  }
  return lists;
}

// Opens a connection of its own, so after the commit it reads what the file really holds and not
// the state of the connection that migrated it.
IdLists read_ids(const UpgradeContext& context, const QString& path, const std::vector<IdSource>& sources) {
  Connection connection = context.open_read_only(path);
  return read_ids(connection, sources);
}

// The order counts: CardGuardedPlan takes index 0 for the cards and index 1 for the placements
// when it chooses its error text.
const std::vector<IdSource> CARDS_AND_PLACEMENTS = {{QStringLiteral("lesson_cards")},
                                                    {QStringLiteral("placements")}};

// Steps 9 to 12: after the commit, the project loads and the cards and placements keep
// their ids.
class CardGuardedPlan : public SingleStepPlan {
 public:
  using SingleStepPlan::SingleStepPlan;

  // Must run before check_after, which indexes into ids_ without testing its size. A subclass that
  // overrides this has to call it as well, as steps 10 and 11 do.
  void read_baseline(const QString& path) override { ids_ = read_ids(context(), path, CARDS_AND_PLACEMENTS); }

  void check_after(const QString& path) override {
    // The load comes first, so a project that fails it never reaches the comparison of ids.
    load_and_validate(context(), path);
    const IdLists now = read_ids(context(), path, CARDS_AND_PLACEMENTS);
    // Whole lists are compared, which finds what a count cannot: with ids a and b before and a and
    // c after, there are still 2 rows, yet the lists differ and the step fails.
    if (now[0] != ids_[0]) {
      throw PersistenceError(QStringLiteral("A schema-%1 frissítés órakártya-azonosítót módosított.").arg(step()));
    }
    if (now[1] != ids_[1]) {
      throw PersistenceError(QStringLiteral("A schema-%1 frissítés elhelyezésazonosítót módosított.").arg(step()));
    }
  }

 private:
  IdLists ids_;
};

class Step9 final : public CardGuardedPlan {
 public:
  using CardGuardedPlan::CardGuardedPlan;
  int step() const override { return 9; }
  void apply(Connection& connection) override { migrations::migration_009_class_home_rooms::apply(connection); }
  void check_inside(Connection& connection) override {
    // Even one room with a home class fails the step, since such a link would have been made up
    // and not carried over from the old file.
    if (single_number(connection, "SELECT count(*) FROM rooms WHERE home_class_id IS NOT NULL") != 0) {
      fail_inside(QStringLiteral("A schema-9 migráció nem találhat ki osztályterem-kapcsolatot."));
    }
    check_foreign_keys(connection, 9);
  }
  // The checks above cover foreign keys but not integrity. Returning true would let the frame
  // remember the file as checked in whole.
  bool checks_whole_file_inside() const override { return false; }
};

class Step10 final : public CardGuardedPlan {
 public:
  using CardGuardedPlan::CardGuardedPlan;
  int step() const override { return 10; }
  void apply(Connection& connection) override { migrations::migration_010_teacher_constraints::apply(connection); }
  void read_baseline(const QString& path) override {
    {
      Connection connection = context().open_read_only(path);
      rule_ids_ = id_list(connection, QStringLiteral("timetable_rules"));
    }
    CardGuardedPlan::read_baseline(path);
  }
  void check_inside(Connection& connection) override {
    // Rules are compared here and not in check_after with the cards and placements, so a changed
    // rule id is found while a rollback is still enough.
    if (id_list(connection, QStringLiteral("timetable_rules")) != rule_ids_) {
      fail_inside(QStringLiteral("A schema-10 migráció szabályazonosítót módosított."));
    }
    check_foreign_keys(connection, 10);
    check_integrity(connection, sqlite_damage_message(10));
  }

 private:
  QStringList rule_ids_;
};

class Step11 final : public CardGuardedPlan {
 public:
  using CardGuardedPlan::CardGuardedPlan;
  int step() const override { return 11; }
  void apply(Connection& connection) override { migrations::migration_011_lesson_card_resources::apply(connection); }
  void read_baseline(const QString& path) override {
    CardGuardedPlan::read_baseline(path);
    Connection connection = context().open_read_only(path);
    // Counted before the step, these are the numbers of rows that the two link tables must hold
    // after it.
    cards_ = single_number(connection, "SELECT count(*) FROM lesson_cards");
    cards_with_room_ = single_number(connection, "SELECT count(*) FROM lesson_cards WHERE room_id IS NOT NULL");
  }
  void check_inside(Connection& connection) override {
    // Every card must yield exactly one teacher link, and a room link only where room_id was set:
    // 120 cards, 90 of them with a room, have to give 120 and 90 rows.
    if (single_number(connection, "SELECT count(*) FROM lesson_card_teachers") != cards_) {
      fail_inside(QStringLiteral("A schema-11 migráció nem őrzött meg minden tanárkapcsolatot."));
    }
    if (single_number(connection, "SELECT count(*) FROM lesson_card_rooms") != cards_with_room_) {
      fail_inside(QStringLiteral("A schema-11 migráció nem őrzött meg minden teremkapcsolatot."));
    }
    check_foreign_keys(connection, 11);
    check_integrity(connection, sqlite_damage_message(11));
  }

 private:
  qint64 cards_ = 0;
  qint64 cards_with_room_ = 0;
};

class Step12 final : public CardGuardedPlan {
 public:
  using CardGuardedPlan::CardGuardedPlan;
  int step() const override { return 12; }
  void apply(Connection& connection) override { migrations::migration_012_lesson_card_class_load::apply(connection); }
  void check_inside(Connection& connection) override {
    // NULL needs a test of its own: NULL NOT IN (0, 1) is itself NULL in SQL, and WHERE would drop
    // the row. With both tests a NULL and a 2 are each counted as errors.
    if (single_number(connection, "SELECT count(*) FROM lesson_cards WHERE counts_towards_class_daily_max IS NULL "
                                  "OR counts_towards_class_daily_max NOT IN (0, 1)") != 0) {
      fail_inside(QStringLiteral("A schema-12 migráció érvénytelen osztályterhelési besorolást hozott létre."));
    }
    check_foreign_keys(connection, 12);
    check_integrity(connection, sqlite_damage_message(12));
  }
};

// Judges the colours inside the transaction and the ids of subjects and classes after the commit,
// because the step is meant to change the former and leave the latter alone.
class Step13 final : public SingleStepPlan {
 public:
  using SingleStepPlan::SingleStepPlan;
  int step() const override { return 13; }
  void apply(Connection& connection) override { migrations::migration_013_entity_colors::apply(connection); }
  void read_baseline(const QString& path) override { ids_ = read_ids(context(), path, SOURCES); }
  void check_inside(Connection& connection) override {
    // Each call collects colours in a set of its own, so a subject and a class may share a colour;
    // a repeat counts only within one table.
    validate_colors(connection, QStringLiteral("subjects"));
    validate_colors(connection, QStringLiteral("classes"));
    check_foreign_keys(connection, 13);
    check_integrity(connection, sqlite_damage_message(13));
  }
  void check_after(const QString& path) override {
    load_and_validate(context(), path);
    const IdLists now = read_ids(context(), path, SOURCES);
    if (now[0] != ids_[0]) {
      throw PersistenceError(QStringLiteral("A schema-13 frissítés tantárgyazonosítót módosított."));
    }
    if (now[1] != ids_[1]) {
      throw PersistenceError(QStringLiteral("A schema-13 frissítés osztályazonosítót módosított."));
    }
  }

 private:
  // Used for the baseline and for the later reading alike, so index 0 is the subjects and index 1
  // the classes in both.
  inline static const std::vector<IdSource> SOURCES = {{QStringLiteral("subjects")}, {QStringLiteral("classes")}};

  // Every row has a known colour mode and a "#RRGGBB" colour, and no two rows of the table
  // share a colour once letter case is set aside.
  static void validate_colors(Connection& connection, const QString& table) {
    Statement rows = connection.prepare("SELECT color_mode, color_value FROM " + quoted_identifier(table));
    QSet<QString> seen;
    // A repeat is only noted during the loop and reported after it, so an invalid mode or colour
    // in a later row takes precedence over it.
    bool repeated = false;
    while (rows.step()) {
      const QString mode = rows.is_null(0) ? QString() : rows.text_at(0);
      if (mode != AUTO_COLOR_MODE && mode != CUSTOM_COLOR_MODE) {
        fail_inside(QStringLiteral("A schema-13 migráció érvénytelen színmódot hozott létre."));
      }
      const std::optional<QString> colour = parse_hex_color(rows.is_null(1) ? QString() : rows.text_at(1));
      // Relies on fail_inside not returning, as the next line dereferences the colour.
      if (!colour) fail_inside(HEX_COLOR_REFUSED.toString());
      // The set holds parsed colours and not the stored text, which is how #a1b2c3 and #A1B2C3
      // meet as one value.
      repeated = repeated || seen.contains(*colour);
      seen.insert(*colour);
    }
    if (repeated) {
      fail_inside(QStringLiteral("A schema-13 migráció ismétlődő %1 színt hozott létre.").arg(table));
    }
  }

  IdLists ids_;
};

// Steps 14 and 15: the count check names the first table whose rows changed, and after the
// commit the ids of the protected tables must be those of the baseline.
class ProtectedIdPlan : public SingleStepPlan {
 public:
  using SingleStepPlan::SingleStepPlan;
  // With false the frame passes a copy error on unchanged and does not validate the backup again
  // after its rename.
  bool full_backup_form() const override { return false; }
  void read_baseline(const QString& path) override { ids_ = read_ids(context(), path, protected_tables()); }
  CountMap check_counts(Connection& connection, const CountMap& baseline) override {
    // Walks the tables of the baseline, so a table that the step itself creates is not compared
    // here; check_new_table_empty looks at that one. The first mismatch, such as 40 rows before
    // and 39 now, ends the check with the name of its table.
    for (const auto& [table, count] : baseline) {
      if (count_rows(connection, {table}).front().second != count) {
        fail_inside(QStringLiteral("A schema-%1 migráció módosította a(z) %2 rekordjait.").arg(number(step()), table));
      }
    }
    // Reached only when every count has matched, so the differences are known to be zero without
    // counting again.
    return zero_counts(baseline);
  }
  void check_inside(Connection& connection) override {
    check_foreign_keys(connection, step());
    check_integrity(connection, QStringLiteral("A schema-%1 migráció után sérült a projekt.").arg(step()));
    check_new_table_empty(connection);
  }
  void check_after(const QString& path) override {
    // The hook receives the project as loaded from the committed file. Step 14 keeps the empty
    // default, step 15 adds a check of its own.
    check_loaded_project(context().repository->load_for_migration(path));
    const IdLists now = read_ids(context(), path, protected_tables());
    // Both readings and protected_tables() run in the same order, so one index finds the old ids,
    // the new ids and the table name for the message.
    for (std::size_t index = 0; index < now.size(); ++index) {
      if (now[index] != ids_[index]) {
        throw PersistenceError(QStringLiteral("A schema-%1 frissítés módosította a(z) %2 azonosítóit.")
                                   .arg(number(step()), protected_tables()[index].table));
      }
    }
  }

 protected:
  // Has to give the same tables in the same order on each call, because the baseline and the later
  // reading are matched by position.
  virtual const std::vector<IdSource>& protected_tables() const = 0;
  virtual void check_new_table_empty(Connection& connection) = 0;
  virtual void check_loaded_project(const ProjectAggregate&) {}

 private:
  IdLists ids_;
};

class Step14 final : public ProtectedIdPlan {
 public:
  using ProtectedIdPlan::ProtectedIdPlan;
  int step() const override { return 14; }
  void apply(Connection& connection) override { migrations::migration_014_lesson_structures::apply(connection); }

 protected:
  const std::vector<IdSource>& protected_tables() const override {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::vector<IdSource> tables = {
        {QStringLiteral("lesson_cards")}, {QStringLiteral("placements"), QStringLiteral("lesson_card_id")},
        {QStringLiteral("teachers")},     {QStringLiteral("rooms")},
        {QStringLiteral("timetable_rules")}};
    return tables;
  }
  void check_new_table_empty(Connection& connection) override {
    // The step may create this table but must leave it empty: a single row would mean that it had
    // grouped existing cards on its own.
    if (single_number(connection, "SELECT count(*) FROM lesson_structures") != 0) {
      fail_inside(QStringLiteral("A migráció nem csoportosíthat legacy kártyákat."));
    }
  }
};

class Step15 final : public ProtectedIdPlan {
 public:
  using ProtectedIdPlan::ProtectedIdPlan;
  int step() const override { return 15; }
  void apply(Connection& connection) override { migrations::migration_015_site_travel_times::apply(connection); }

 protected:
  const std::vector<IdSource>& protected_tables() const override {
    static const std::vector<IdSource> tables = {
        {QStringLiteral("sites")},        {QStringLiteral("rooms")},
        {QStringLiteral("classes")},      {QStringLiteral("groups")},
        {QStringLiteral("lesson_cards")}, {QStringLiteral("placements"), QStringLiteral("lesson_card_id")},
        {QStringLiteral("timetable_rules")}};
    return tables;
  }
  void check_new_table_empty(Connection& connection) override {
    // Travel times cannot be derived from the old file, so any row here would be invented.
    if (single_number(connection, "SELECT count(*) FROM site_travel_times") != 0) {
      fail_inside(QStringLiteral("A migráció nem találhat ki utazási időket."));
    }
  }
  void check_loaded_project(const ProjectAggregate& project) override {
    // Repeats the rule of check_new_table_empty on the loaded project, after the commit, where a
    // failure brings the backup back.
    if (!project.site_travel_times.empty()) {
      throw PersistenceError(QStringLiteral("A schema-15 migráció utazási időt hozott létre."));
    }
  }
};

// Each table listed here must have the columns rule_id and target_id, which append_rule_targets
// reads by name.
const QStringList RULE_TARGET_TABLES = {
    QStringLiteral("rule_teachers"), QStringLiteral("rule_classes"), QStringLiteral("rule_groups"),
    QStringLiteral("rule_subjects"), QStringLiteral("rule_rooms"),   QStringLiteral("rule_schedule_profiles")};

// A fixed row order lets two snapshots of the same rows compare equal whatever order SQLite would
// scan them in.
const QStringList ORDER_BY_ID = {QStringLiteral("id")};

QStringList columns(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) {
    list.append(QString::fromLatin1(name));
  }
  return list;
}

// The rows of the rule table and the target pairs of every target table, compared as a whole.
using RecordSnapshot = std::vector<std::pair<QString, RowList>>;

// Appends the tables in the order of the list, since snapshots are compared element by element.
void append_rule_targets(Connection& connection, RecordSnapshot& snapshot) {
  for (const QString& table : RULE_TARGET_TABLES) {
    snapshot.emplace_back(table, table_rows(connection, table, columns({"rule_id", "target_id"})));
  }
}

class Step16 final : public SingleStepPlan {
 public:
  using SingleStepPlan::SingleStepPlan;
  int step() const override { return 16; }
  void apply(Connection& connection) override {
    migrations::migration_016_student_conflict_groups::apply(connection);
  }
  void read_baseline(const QString& path) override {
    Connection connection = context().open_read_only(path);
    snapshot_ = rule_snapshot(connection);
  }
  void check_inside(Connection& connection) override {
    // Compares contents and not just counts: an edited note in one rule leaves every count as it
    // was but fails here. The same comparison runs again in check_after on the committed file.
    if (rule_snapshot(connection) != snapshot_) {
      fail_inside(QStringLiteral("A schema-16 migráció módosította a szabályokat vagy célpontjaikat."));
    }
    check_foreign_keys(connection, 16);
    check_integrity(connection, sqlite_damage_message(16));
  }
  void check_after(const QString& path) override {
    load_and_validate(context(), path);
    Connection connection = context().open_read_only(path);
    if (rule_snapshot(connection) != snapshot_) {
      throw PersistenceError(QStringLiteral("A schema-16 frissítés módosította a szabályokat vagy célpontjaikat."));
    }
  }

 private:
  static RecordSnapshot rule_snapshot(Connection& connection) {
    RecordSnapshot snapshot;
    // The columns are named one by one, so the comparison covers these twelve and no column
    // outside the list can disturb it.
    snapshot.emplace_back(QStringLiteral("timetable_rules"),
                          table_rows(connection, QStringLiteral("timetable_rules"),
                                     columns({"id", "project_id", "name", "rule_type", "requirement_level", "active",
                                              "priority", "config_version", "config_json", "notes", "created_at",
                                              "updated_at"}),
                                     ORDER_BY_ID));
    append_rule_targets(connection, snapshot);
    return snapshot;
  }

  RecordSnapshot snapshot_;
};

class Step17 final : public SingleStepPlan {
 public:
  using SingleStepPlan::SingleStepPlan;
  int step() const override { return 17; }
  bool full_backup_form() const override { return false; }
  void apply(Connection& connection) override { migrations::migration_017_rules_catalogue_v2::apply(connection); }
  void read_baseline(const QString& path) override {
    Connection connection = context().open_read_only(path);
    snapshot_ = record_snapshot(connection);
  }
  CountMap check_counts(Connection& connection, const CountMap& baseline) override {
    // Counts and contents are judged together under one error text. If a bell period changes its
    // label, the count difference stays 0 and only the snapshot reveals it.
    const CountMap differences = recount_differences(connection, baseline);
    if (!all_zero(differences) || record_snapshot(connection) != snapshot_) {
      fail_inside(QStringLiteral("A schema-17 migráció meglévő rekordot módosított."));
    }
    return differences;
  }
  void check_inside(Connection& connection) override {
    check_foreign_keys(connection, 17);
    check_integrity(connection, sqlite_damage_message(17));
  }
  void check_after(const QString& path) override {
    Connection connection = context().open_read_only(path);
    // Reads through a new connection, so the comparison covers what was committed and not only
    // what the transaction saw.
    if (record_snapshot(connection) != snapshot_) {
      throw PersistenceError(QStringLiteral("A schema-17 frissítés meglévő rekordot módosított."));
    }
  }

 private:
  // The records next to which step 17 adds its columns; the added columns lie outside it.
  static RecordSnapshot record_snapshot(Connection& connection) {
    RecordSnapshot snapshot;
    const QString rules = QStringLiteral("timetable_rules");
    // The columns are taken from the table as it stands at each call, unlike the fixed lists
    // below. A column added to timetable_rules between two snapshots would therefore widen its
    // rows and count as a change.
    snapshot.emplace_back(rules, table_rows(connection, rules, connection.column_names(rules), ORDER_BY_ID));
    append_rule_targets(connection, snapshot);
    // With a fixed list, old rows still compare equal after the step has added columns to their
    // table.
    snapshot.emplace_back(QStringLiteral("schedule_profiles"),
                          table_rows(connection, QStringLiteral("schedule_profiles"),
                                     columns({"id", "institution_id", "name", "short_name", "week_cycle_mode",
                                              "first_week_type", "notes", "active", "sort_order", "created_at",
                                              "updated_at"}),
                                     ORDER_BY_ID));
    snapshot.emplace_back(QStringLiteral("bell_periods"),
                          table_rows(connection, QStringLiteral("bell_periods"),
                                     columns({"id", "schedule_profile_id", "slot_type", "lesson_number",
                                              "period_index", "timetable_row", "label", "start_time", "end_time",
                                              "sort_order", "created_at", "updated_at"}),
                                     ORDER_BY_ID));
    return snapshot;
  }

  RecordSnapshot snapshot_;
};

}  // namespace

// Makes a new plan on each call, because a plan holds the baseline of one file. A number outside 9
// to 17 is a mistake of the caller, so it raises std::logic_error and not a PersistenceError about
// the project.
std::unique_ptr<SingleStepPlan> make_single_step_plan(int step, const UpgradeContext& context) {
  switch (step) {
    case 9:
      return std::make_unique<Step9>(context);
    case 10:
      return std::make_unique<Step10>(context);
    case 11:
      return std::make_unique<Step11>(context);
    case 12:
      return std::make_unique<Step12>(context);
    case 13:
      return std::make_unique<Step13>(context);
    case 14:
      return std::make_unique<Step14>(context);
    case 15:
      return std::make_unique<Step15>(context);
    case 16:
      return std::make_unique<Step16>(context);
    case 17:
      return std::make_unique<Step17>(context);
    default:
      throw std::logic_error("no single upgrade step of that number");
  }
}

}  // namespace zorvek::upgrades
