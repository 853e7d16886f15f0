/*
 * Turns the project-wide teaching periods into one set per schedule profile. The old rows are read
 * into memory, the three tables are renamed aside, and each period is inserted once for each
 * profile. Lesson cards and placements are then copied across, with their teaching period swapped
 * for the copy that belongs to the card's profile. PeriodCopies links the two halves: it computes
 * the same id when a period is inserted and when a card or placement is re-pointed. Reads that use
 * the plain table names must come before the renames, and the old tables go last.
 */
#include "domain/ids.h"
#include "persistence/migrations/lesson_card_tables.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"
#include "persistence/sqlite/database_error.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <string>
#include <utility>
#include <vector>

namespace zorvek::migrations::migration_008_profile_teaching_periods {

namespace {

// The '+0 days' modifier makes SQLite normalise the date, so an impossible day differs from its
// own text: '2024-02-30' becomes '2024-03-01' and is refused. Dates written this way also sort
// correctly as text, which the start and end comparison uses. Names are unique within a profile,
// not within the project, so that each profile can hold a copy of the same period.
constexpr std::string_view CREATE_TEACHING_PERIODS = R"sql(
CREATE TABLE teaching_periods (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    schedule_profile_id TEXT NOT NULL REFERENCES schedule_profiles(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) >= 1),
    short_name TEXT NOT NULL CHECK (length(trim(short_name)) BETWEEN 1 AND 20),
    start_date TEXT NOT NULL,
    end_date TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0 CHECK (sort_order >= 0),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (
        date(start_date, '+0 days') = start_date
        AND date(end_date, '+0 days') = end_date
        AND start_date <= end_date
    ),
    UNIQUE (schedule_profile_id, name),
    UNIQUE (schedule_profile_id, short_name)
)
)sql";

struct ProjectRow {
  QString id;
  QString school_year;
  std::optional<QString> selected_profile_id;
};

// A period as it stood before the step, kept in memory because it is written once per profile. A
// date that is null or empty counts as undated in insert_period_copies.
struct OldPeriod {
  QString id;
  QString name;
  QString short_name;
  std::optional<QString> start_date;
  std::optional<QString> end_date;
  int sort_order = 0;
  QString created_at;
  QString updated_at;

  bool is_dated() const {
    return start_date && !start_date->isEmpty() && end_date && !end_date->isEmpty();
  }
};

// Gives nullopt when there is no project row; apply then skips its project checks and the period
// copies.
std::optional<ProjectRow> read_project(Connection& connection) {
  Statement statement =
      connection.prepare("SELECT id, school_year, selected_schedule_profile_id FROM project");
  if (!statement.step()) {
    return std::nullopt;
  }
  return ProjectRow{statement.text_at(0), statement.text_at(1), statement.optional_text_at(2)};
}

// The order matters: apply falls back to the first id of this list when no usable selected profile
// is stored. Sorting by id last keeps the choice the same when sort order and name are equal.
QStringList read_profile_ids(Connection& connection) {
  Statement statement =
      connection.prepare("SELECT id FROM schedule_profiles ORDER BY sort_order, name, id");
  QStringList ids;
  while (statement.step()) {
    ids.append(statement.text_at(0));
  }
  return ids;
}

std::vector<OldPeriod> read_periods(Connection& connection) {
  Statement statement = connection.prepare(
      "SELECT id, name, short_name, start_date, end_date, sort_order, created_at, updated_at "
      "FROM teaching_periods ORDER BY sort_order, name, id");
  std::vector<OldPeriod> periods;
  while (statement.step()) {
    periods.push_back({statement.text_at(0), statement.text_at(1), statement.text_at(2),
                       statement.optional_text_at(3), statement.optional_text_at(4),
                       statement.int_at(5), statement.text_at(6), statement.text_at(7)});
  }
  return periods;
}

// The first of September and the eighteenth of June of a school year written "YYYY/YYYY".
std::pair<QString, QString> whole_school_year_dates(const QString& school_year) {
  const QString text = school_year.trimmed();
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  // Both flags start as false, so a text without a slash, which is never parsed, is refused by the
  // check below.
  bool first_ok = false;
  bool second_ok = false;
  const int first = slash < 0 ? 0 : text.left(slash).trimmed().toInt(&first_ok);
  const int second = slash < 0 ? 0 : text.mid(slash + 1).trimmed().toInt(&second_ok);
  const QDate start(first, 9, 1);
  const QDate end(second, 6, 18);
  // QDate accepts negative years, hence the separate lower bound, and Qt's ISO format gives no
  // text for years above 9999.
  if (!first_ok || !second_ok || !start.isValid() || !end.isValid() || first < 1 || second > 9999) {
    throw IntegrityError(QStringLiteral("A schema-8 migrációhoz érvényes YYYY/YYYY tanév szükséges."));
  }
  // "2024/2025" gives 2024-09-01 and 2025-06-18. "2024/25" passes the check above, since 25 is a
  // valid year, and is refused here.
  if (second != first + 1) {
    throw IntegrityError(
        QStringLiteral("A schema-8 migráció tanéve nem egymást követő évekből áll."));
  }
  return {start.toString(Qt::ISODate), end.toString(Qt::ISODate)};
}

// The profile of each card: its class's branch profile; else the one profile that the
// branches of all its group's source classes share; else the selected profile.
QHash<QString, QString> card_profiles(Connection& connection, const QString& selected_profile_id) {
  // A set, so several source classes on one profile count once: profiles A and A give size 1,
  // while A and B give size 2 and settle nothing.
  QHash<QString, QSet<QString>> group_profiles;
  Statement groups = connection.prepare(
      "SELECT links.group_id, branches.schedule_profile_id FROM group_classes AS links "
      "JOIN classes ON classes.id = links.class_id "
      "JOIN education_branches AS branches ON branches.id = classes.education_branch_id");
  while (groups.step()) {
    group_profiles[groups.text_at(0)].insert(groups.text_at(1));
  }
  QHash<QString, QString> profiles;
  // The left joins keep cards that have no class or branch, so each card gets an entry in the
  // result.
  Statement cards = connection.prepare(
      "SELECT cards.id, branches.schedule_profile_id, cards.group_id FROM lesson_cards AS cards "
      "LEFT JOIN classes ON classes.id = cards.class_id "
      "LEFT JOIN education_branches AS branches ON branches.id = classes.education_branch_id");
  while (cards.step()) {
    QString profile = cards.text_at(1);
    if (profile.isEmpty() && !cards.is_null(2)) {
      // A group without linked classes yields an empty set here, which leads to the selected
      // profile just as a mixed group does.
      const QSet<QString> shared = group_profiles.value(cards.text_at(2));
      if (shared.size() == 1) {
        profile = *shared.constBegin();
      }
    }
    profiles.insert(cards.text_at(0), profile.isEmpty() ? selected_profile_id : profile);
  }
  return profiles;
}

// Re-points the teaching period of each copied row at the period copy of its profile.
class PeriodCopies {
 public:
  explicit PeriodCopies(QString selected_profile_id) : selected_(std::move(selected_profile_id)) {}

  // The selected profile keeps the old ids; every other profile gets reproducible new ones.
  QString id_for(const QString& period_id, const QString& profile_id) const {
    if (profile_id == selected_) {
      return period_id;
    }
    // The id depends on nothing but the old period and the profile, so remap finds the inserted
    // copy without a lookup table. Period p1 in profile b is derived from the text "p1:b".
    return stable_id(QStringLiteral("schema8-period"), period_id + QLatin1Char(':') + profile_id);
  }

  std::optional<QString> remap(const std::optional<QString>& period_id,
                               const QString& profile_id) const {
    // A row without a teaching period stays without one in every profile.
    if (!period_id) {
      return std::nullopt;
    }
    return id_for(*period_id, profile_id);
  }

 private:
  QString selected_;
};

// Writes the full product of profiles and periods: two periods and three profiles give six rows.
// The copies differ in id and profile, while names, sort order and timestamps are carried over.
void insert_period_copies(Connection& connection, const ProjectRow& project,
                          const QStringList& profile_ids, const std::vector<OldPeriod>& periods,
                          const PeriodCopies& copies) {
  // The school year's dates fill undated periods only, so a file whose periods all carry
  // dates upgrades whatever its school year text says.
  std::optional<std::pair<QString, QString>> default_dates;
  Statement insert = connection.prepare(
      "INSERT INTO teaching_periods (id, project_id, schedule_profile_id, name, short_name, "
      "start_date, end_date, sort_order, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  for (const QString& profile_id : profile_ids) {
    for (const OldPeriod& period : periods) {
      // Each date is filled on its own, so a period that starts on 2024-10-01 without an end keeps
      // its start and, in school year 2024/2025, ends on 2025-06-18. C++ does not fix which of the
      // two calls below runs first; the shared cache works either way.
      const auto date_or_default = [&](const std::optional<QString>& date, bool start) {
        if (date && !date->isEmpty()) {
          return *date;
        }
        if (!default_dates) {
          default_dates = whole_school_year_dates(project.school_year);
        }
        return start ? default_dates->first : default_dates->second;
      };
      insert.execute(copies.id_for(period.id, profile_id), project.id, profile_id, period.name,
                     period.short_name, date_or_default(period.start_date, true),
                     date_or_default(period.end_date, false), period.sort_order,
                     period.created_at, period.updated_at);
    }
  }
}

// A row to copy: its id, its old teaching period and the card whose profile decides.
struct PeriodReference {
  QString id;
  std::optional<QString> teaching_period_id;
  QString lesson_card_id;
};

// The query must return the row id, the teaching period and the lesson card in that order. All
// rows are collected first, so the caller does not write while this read is still open.
std::vector<PeriodReference> period_references(Connection& connection, std::string_view sql) {
  Statement statement = connection.prepare(sql);
  std::vector<PeriodReference> rows;
  while (statement.step()) {
    rows.push_back({statement.text_at(0), statement.optional_text_at(1), statement.text_at(2)});
  }
  return rows;
}

}  // namespace

void apply(Connection& connection) {
  const std::optional<ProjectRow> project = read_project(connection);
  const QStringList profile_ids = read_profile_ids(connection);
  // A project needs at least one profile to own its periods. A database with neither project nor
  // profiles passes, and its selected profile id stays empty.
  if (project && profile_ids.isEmpty()) {
    throw IntegrityError(
        QStringLiteral("A schema-8 migrációhoz legalább egy órarendi profil szükséges."));
  }
  QString selected_profile_id;
  if (!profile_ids.isEmpty()) {
    const std::optional<QString> stored = project ? project->selected_profile_id : std::nullopt;
    // The stored choice counts when it names an existing profile. With profiles a and b, a stored
    // b is kept, while a null or unknown id gives a.
    selected_profile_id = stored && profile_ids.contains(*stored) ? *stored : profile_ids.first();
  }
  const std::vector<OldPeriod> periods = read_periods(connection);
  if (project && periods.empty()) {
    throw IntegrityError(QStringLiteral("A schema-7 projektből hiányzik a tanítási időszak."));
  }
  // This must run before the renames: afterwards lesson_cards would be the new, still empty table
  // and no card would have an entry.
  const QHash<QString, QString> profile_of_card = card_profiles(connection, selected_profile_id);
  const PeriodCopies copies(selected_profile_id);

  // The renames free the plain names for the new tables while the old rows stay readable under the
  // _schema7 names.
  execute_all(connection, {
                              "ALTER TABLE placements RENAME TO placements_schema7",
                              "ALTER TABLE lesson_cards RENAME TO lesson_cards_schema7",
                              "ALTER TABLE teaching_periods RENAME TO teaching_periods_schema7",
                              CREATE_TEACHING_PERIODS,
                              create_lesson_cards_sql(LessonCardShape::Version7),
                              create_placements_sql(true),
                          });
  if (project) {
    insert_period_copies(connection, *project, profile_ids, periods, copies);
  }

  // INSERT ... SELECT matches columns by position, so this list must keep the order of the SELECT
  // below, with teaching_period_id where ?1 stands.
  const std::string columns(LESSON_CARD_COLUMNS_VERSION_7);
  Statement copy_card = connection.prepare(
      "INSERT INTO lesson_cards (" + columns +
      ") SELECT id, subject_id, teacher_id, class_id, group_id, room_id, colour_key, "
      "duration_units, week_mode, period_scope_kind, ?1, weekly_weight_half_units, "
      "import_contract_kind, import_contract_version, import_assignment_hmac, "
      "import_unit_index, title_override, notes, created_at, updated_at "
      "FROM lesson_cards_schema7 WHERE id = ?2");
  // Cards and placements share this rule, so a placement lands in the same profile's copies as its
  // card.
  const auto new_period = [&](const PeriodReference& row) {
    return copies.remap(row.teaching_period_id,
                        profile_of_card.value(row.lesson_card_id, selected_profile_id));
  };
  // Cards are copied before placements, which refer to them. The id is selected twice because a
  // card decides its own profile.
  for (const PeriodReference& card : period_references(
           connection,
           "SELECT id, teaching_period_id, id FROM lesson_cards_schema7 ORDER BY id")) {
    copy_card.execute(new_period(card), card.id);
  }

  Statement copy_placement = connection.prepare(
      "INSERT INTO placements (id, lesson_card_id, teaching_day_id, bell_period_id, stack_order, "
      "teaching_period_id, created_at, updated_at) SELECT id, lesson_card_id, teaching_day_id, "
      "bell_period_id, stack_order, ?1, created_at, updated_at FROM placements_schema7 "
      "WHERE id = ?2");
  for (const PeriodReference& placement : period_references(
           connection,
           "SELECT id, teaching_period_id, lesson_card_id FROM placements_schema7 ORDER BY id")) {
    copy_placement.execute(new_period(placement), placement.id);
  }

  // The tables that refer to others are dropped first. Indexes are created after the drops because
  // an index keeps its name when its table is renamed, and index names must be unique in the
  // database.
  execute_all(connection, {
                              "DROP TABLE placements_schema7",
                              "DROP TABLE lesson_cards_schema7",
                              "DROP TABLE teaching_periods_schema7",
                              "CREATE INDEX idx_teaching_periods_profile "
                              "ON teaching_periods(schedule_profile_id, sort_order, start_date)",
                              CREATE_INDEX_LESSON_CARDS_TEACHER,
                              CREATE_INDEX_LESSON_CARDS_TEACHING_PERIOD,
                              CREATE_INDEX_LESSON_CARDS_IMPORT_UNIT,
                              CREATE_INDEX_PLACEMENTS_CELL,
                          });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_008_profile_teaching_periods
