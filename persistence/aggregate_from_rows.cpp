/*
 * Builds a ProjectAggregate from the tables of an open project database and refuses damaged values
 * with InvalidProjectFileError. read_all calls one reader per area; a reader describes its query
 * as a Select, prepare_select turns that into SQL, and a Row checks the values as they are read.
 * Link tables are first gathered into hashes by owner id and joined to their owners in memory
 * while the owner rows are read. Some columns and tables may be absent in older layouts, and then
 * a fallback or an empty collection stands in. Asking a Row for a column that its statement lacks
 * is a mistake in a reader and raises std::logic_error instead.
 */
#include "persistence/aggregate_from_rows.h"

#include "domain/errors.h"
#include "domain/project_normal_form.h"
#include "domain/record_fields.h"
#include "domain/time_text.h"
#include "persistence/rule_config_json.h"
#include "persistence/stored_text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

// Inclusive bounds shared by Row::latest_period and json_latest_period, so a number is judged
// alike whether it comes from a column of its own or from the JSON list.
constexpr int LATEST_PERIOD_MIN = 1;
constexpr int LATEST_PERIOD_MAX = 24;

// The technical detail travels as an exception pointer beside the general message, so the cause is
// kept without being part of the user's text. Because the function never returns, callers can use
// a checked value right after the test that may refuse it.
[[noreturn]] void refuse_stored_value(const std::string& detail) {
  throw InvalidProjectFileError(
      QStringLiteral("A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú."),
      std::make_exception_ptr(std::runtime_error(detail)));
}

// Column access by name on the current row of a statement, with every stored value checked
// against what its column may hold. A column that the statement lacks is one that an older
// layout does not have.
class Row {
 public:
  // `selected` names the statement's columns in order; without it they are asked for.
  Row(const Statement& statement, const char* table, std::vector<const char*> selected = {})
      : statement_(statement), table_(table), names_(std::move(selected)) {
    // An empty name list means that the caller does not know the columns, as in
    // latest_periods_by_grade, which receives a bare statement.
    if (names_.empty()) {
      for (int column = 0; column < statement.column_count(); ++column) {
        owned_names_.append(statement.column_name(column).toUtf8());
      }
      // names_ holds bare pointers, so the byte arrays in owned_names_ have to live as long as the
      // row does.
      for (const QByteArray& name : owned_names_) names_.push_back(name.constData());
    }
  }

  // Lets read_calendar hand the raw row to latest_periods_by_grade and latest_period_unknown,
  // which build a Row of their own over it.
  const Statement& statement() const { return statement_; }

  // Looks among the columns of the statement, not of the table: a column listed in
  // Select::if_present is found here only when prepare_select added it to the query.
  bool has(const char* column) const { return find(column) >= 0; }

  QString text(const char* column) const {
    const int at = index(column);
    // An SQLite column can hold a value of another type than the declared one, so the type is
    // tested before the bytes are read. NULL has a type of its own and is refused here as well.
    if (statement_.column_type(at) != SQLITE_TEXT) refuse(column, "is not a text");
    const QByteArrayView bytes = statement_.bytes_at(at);
    const std::optional<QString> text = strict_utf8(bytes);
    if (!text) refuse(column, "is not UTF-8 text without NUL characters");
    return *text;
  }
  // Only NULL gives no value. An empty text stays an empty string, and a value of another type is
  // still refused by text.
  std::optional<QString> optional_text(const char* column) const {
    return statement_.is_null(index(column)) ? std::nullopt : std::optional<QString>(text(column));
  }

  // A time stamp: empty for a record that was never stamped, else an ISO date and time.
  QString stamp(const char* column) const {
    QString value = text(column);
    if (!value.isEmpty() && !is_iso_timestamp(value)) refuse(column, "is not an ISO time stamp");
    return value;
  }
  // There are three accepted outcomes: NULL gives no value, an empty text gives an empty string,
  // and any other text has to be an ISO time stamp.
  std::optional<QString> optional_stamp(const char* column) const {
    return statement_.is_null(index(column)) ? std::nullopt : std::optional<QString>(stamp(column));
  }

  int integer(const char* column) const {
    const int at = index(column);
    if (statement_.column_type(at) != SQLITE_INTEGER) refuse(column, "is not a whole number");
    const qint64 value = statement_.int64_at(at);
    // SQLite integers are up to 64 bits wide, so the comparison is made before the value is
    // narrowed: 2147483648 is refused here instead of turning into a negative int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      refuse(column, "is out of range");
    }
    return static_cast<int>(value);
  }
  std::optional<int> optional_integer(const char* column) const {
    return statement_.is_null(index(column)) ? std::nullopt : std::optional<int>(integer(column));
  }

  bool flag(const char* column) const {
    const int value = integer(column);
    // Other numbers are not read as true: a stored 2 is refused, and integer has already refused a
    // text such as "1".
    if (value != 0 && value != 1) refuse(column, "is not a flag of 0 or 1");
    return value == 1;
  }

  QByteArray blob(const char* column) const {
    const int at = index(column);
    if (statement_.column_type(at) != SQLITE_BLOB) refuse(column, "is not binary data");
    return statement_.blob_at(at);
  }

  // A stored choice, which must be one of the allowed values.
  QString choice(const char* column, std::initializer_list<const char*> allowed) const {
    QString value = text(column);
    for (const char* candidate : allowed) {
      // The comparison is exact, case included: where "off", "normal" and "strong" are allowed, a
      // stored "Normal" is refused.
      if (value == QLatin1String(candidate)) return value;
    }
    refuse(column, "is not one of its choices");
  }

  // Columns that older layouts lack: the fallback stands in only for an absent column.
  QString text_or(const char* column, const QString& fallback) const {
    // A column that is present but holds NULL does not get the fallback; text refuses it.
    return has(column) ? text(column) : fallback;
  }
  bool flag_or(const char* column, bool fallback) const {
    return has(column) ? flag(column) : fallback;
  }
  // Here an absent column and a stored NULL give the same empty result, so the caller cannot tell
  // them apart.
  std::optional<QString> optional_text_or_null(const char* column) const {
    return has(column) ? optional_text(column) : std::nullopt;
  }
  QString choice_or(const char* column, std::initializer_list<const char*> allowed,
                    const QString& fallback) const {
    // Only a stored value is compared with the allowed list; the fallback is returned as given, so
    // the caller has to pass one that belongs to the list.
    return has(column) ? choice(column, allowed) : fallback;
  }

  // The stored whole number when the column exists and holds an integer from 1 to 24.
  std::optional<int> latest_period(const char* column) const {
    // Uses find rather than index, so an absent column gives no value instead of a logic_error. A
    // wrong type or a number out of bounds gives no value too, which leaves the caller to choose
    // between a default and a refusal.
    const int at = find(column);
    if (at < 0 || statement_.column_type(at) != SQLITE_INTEGER) {
      return std::nullopt;
    }
    const qint64 value = statement_.int64_at(at);
    if (value < LATEST_PERIOD_MIN || value > LATEST_PERIOD_MAX) {
      return std::nullopt;
    }
    return static_cast<int>(value);
  }

  // Puts the place in front of the problem, for example "teachers.name is not a text", so that the
  // kept cause names the table and column.
  [[noreturn]] void refuse(const char* column, const char* problem) const {
    refuse_stored_value(std::string(table_) + "." + column + " " + problem);
  }

 private:
  int find(const char* column) const {
    // The reader asks with the very literals it selected, so a pointer mostly matches.
    for (std::size_t at = 0; at < names_.size(); ++at) {
      if (names_[at] == column) return static_cast<int>(at);
    }
    // The second pass compares the characters. It is needed for names held in owned_names_ and for
    // equal literals, which need not share one address.
    for (std::size_t at = 0; at < names_.size(); ++at) {
      if (std::strcmp(names_[at], column) == 0) return static_cast<int>(at);
    }
    return -1;
  }
  // A missing column is a mismatch between a reader and its Select, not damage in the file, hence
  // logic_error and not the file error. For a column of if_present, has must be asked first, as
  // the methods ending in _or do.
  int index(const char* column) const {
    const int at = find(column);
    if (at < 0) throw std::logic_error(std::string("the reader did not select ") + table_ + "." + column);
    return at;
  }

  // Held by reference: the row shows whatever record the statement stands on at the moment, so one
  // Row serves a whole step loop. The statement must outlive it, and values have to be copied out
  // before the next step.
  const Statement& statement_;
  const char* table_;
  std::vector<const char*> names_;
  QList<QByteArray> owned_names_;
};

// The columns every entity row carries: its id and the two time stamps of its record.
constexpr std::initializer_list<const char*> ENTITY_COLUMNS = {"id", "created_at", "updated_at"};
// Passed as the last member of a Select. read_entities depends on it, because with_entity_columns
// asks for the three columns and Row::index throws when they were not selected.
constexpr bool WITH_ENTITY_COLUMNS = true;

// What one query reads: the entity columns when `entity_columns` is set, the columns named
// in `columns`, those of `if_present` only when the table has them (older layouts lack them),
// in the order of `clause`.
struct Select {
  // Table, columns and clause are joined into the SQL text as they stand, so the readers give them
  // as literals and never take them from stored data.
  const char* table;
  // An initializer_list does not own its elements. The calls here use a Select within the
  // expression that builds it; a copy kept for longer could point to arrays that are gone.
  std::initializer_list<const char*> columns;
  std::initializer_list<const char*> if_present = {};
  const char* clause = "";
  bool entity_columns = false;
};

// An entity record with the columns every entity row carries read into it; the record's
// own columns are read by the caller.
template <class Entity>
Entity with_entity_columns(const Row& row, Entity entity) {
  // text and stamp both refuse NULL, so a row needs an id and two stamps, though the stamps may be
  // empty texts. Whatever the caller had put into these three fields is overwritten.
  entity.id = row.text("id");
  entity.created_at = row.stamp("created_at");
  entity.updated_at = row.stamp("updated_at");
  return entity;
}

// The colour columns of the entities that carry a colour, which older layouts lack: such a
// file reads as an automatic colour not yet chosen.
constexpr std::initializer_list<const char*> COLOUR_COLUMNS = {"color_mode", "color_value"};

// Needs a Select that lists COLOUR_COLUMNS in if_present. If a query left them out, has would
// answer false and the fallbacks would replace the stored colours without an error. Each of the
// two columns falls back on its own.
template <class Entity>
Entity with_colour_columns(const Row& row, Entity entity) {
  entity.color_mode = row.text_or("color_mode", QStringLiteral("auto"));
  entity.color_value = row.text_or("color_value", QString());
  return entity;
}

// The prepared query and the names of the columns it selects, in order.
std::pair<Statement, std::vector<const char*>> prepare_select(Connection& connection,
                                                              const Select& select) {
  // The names are kept in the order of the SELECT list, because Row::find uses a name's position
  // as the column number in the statement.
  std::vector<const char*> selected;
  selected.reserve(ENTITY_COLUMNS.size() + select.columns.size() + select.if_present.size());
  if (select.entity_columns) {
    for (const char* column : ENTITY_COLUMNS) selected.push_back(column);
  }
  for (const char* column : select.columns) selected.push_back(column);
  // The table's real columns are asked for only when some column is optional. Those in `columns`
  // get no such check, so a table that lacks one of them makes SQLite reject the query.
  if (select.if_present.size() > 0) {
    const QStringList present = connection.column_names(QString::fromLatin1(select.table));
    for (const char* column : select.if_present) {
      if (present.contains(QLatin1String(column))) selected.push_back(column);
    }
  }
  std::string sql = "SELECT ";
  for (const char* column : selected) {
    // "SELECT " is 7 characters long, so the first column gets no comma; after "id" the length is
    // 9 and the next column is preceded by one.
    sql += sql.size() > 7 ? ", " : "";
    sql += column;
  }
  // For the class links of groups the result is "SELECT group_id, class_id FROM group_classes
  // ORDER BY group_id, sort_order, class_id". An empty clause leaves just a trailing space.
  sql += std::string(" FROM ") + select.table + " " + select.clause;
  return {connection.prepare(sql), std::move(selected)};
}

// Calls `read(row)` for every row of the query.
template <class Read>
void for_each_row(Connection& connection, const Select& select, Read read) {
  auto [statement, selected] = prepare_select(connection, select);
  // The row refers to the statement, so it is built after it and both live until the loop ends. A
  // query without rows never calls `read`.
  const Row row(statement, select.table, std::move(selected));
  while (statement.step()) {
    read(row);
  }
}

// Reads the one row of a table that holds one row per project; false when it has none. A
// second row is damage: which of two rows would count is not for the reader to guess.
template <class Read>
bool read_single_row(Connection& connection, const Select& select, Read read) {
  auto [statement, selected] = prepare_select(connection, select);
  const Row row(statement, select.table, std::move(selected));
  if (!statement.step()) return false;
  // The values are read before the second step, because that step moves the statement off the
  // first row. If another row does follow, the target is already filled, but the exception ends
  // the whole read and the half-built project is dropped with it.
  read(row);
  if (statement.step()) {
    refuse_stored_value(std::string(select.table) + " holds more than one row");
  }
  return true;
}

// Reads every row of an entity table into its collection by id: `read` gives the record's own
// columns, the entity columns are read into it, and `finish` (a normalisation) has the last word.
template <class Collection, class Read, class Finish = KeepAsRead>
void read_entities(Connection& connection, const Select& select, Collection& collection, Read read,
                   Finish finish = {}) {
  for_each_row(connection, select, [&](const Row& row) {
    // The stages run from the inside out: `read` builds the record, with_entity_columns adds id
    // and stamps, and `finish` receives the complete record. A normalisation therefore also sees
    // the id.
    auto entity = finish(with_entity_columns(row, read(row)));
    // Copied before the entity is moved: a reference to entity.id in the same call would point
    // into the object being moved from.
    const QString id = entity.id;
    collection.insert_or_assign(id, std::move(entity));
  });
}

// Link rows of one table grouped by owner, each owner's ids in the query's order.
QHash<QString, QStringList> grouped_links(Connection& connection, const char* table,
                                          const char* owner, const char* target,
                                          const char* clause) {
  QHash<QString, QStringList> links;
  for_each_row(connection, Select{table, {owner, target}, {}, clause}, [&](const Row& row) {
    // The first row of an owner creates its list and later rows extend it: (g1, c1), (g1, c2),
    // (g2, c3) gives g1 [c1, c2] and g2 [c3]. An owner without rows gets no entry at all, so
    // callers can supply a default through value().
    links[row.text(owner)].append(row.text(target));
  });
  return links;
}

QHash<QString, QStringList> optional_card_links(Connection& connection, const char* table,
                                                const char* target) {
  // A missing table gives an empty hash. Every card then takes the same path as a card without
  // link rows and falls back to the ids in its own columns.
  if (!connection.has_table(QString::fromLatin1(table))) {
    return {};
  }
  return grouped_links(connection, table, "lesson_card_id", target,
                       "ORDER BY lesson_card_id, sort_order");
}

// Exactly one project row is accepted: none is refused at the end of this function, and a second
// one is refused by read_single_row.
void read_header(Connection& connection, ProjectAggregate& project) {
  const bool found = read_single_row(connection,
                                     {"project",
                                      {"institution_name", "display_name", "school_year", "state",
                                       "application_version", "notes", "ab_week_enabled",
                                       "selected_schedule_profile_id"},
                                      {},
                                      "", WITH_ENTITY_COLUMNS},
      [&](const Row& row) {
        // state and application_version are taken as plain text; no list of choices is applied to
        // them at this point.
        project.metadata = with_entity_columns(row, ProjectMetadata{
            .institution_name = row.text("institution_name"),
            .display_name = row.text("display_name"),
            .school_year = row.text("school_year"),
            .state = row.text("state"),
            .application_version = row.text("application_version"),
            .notes = row.text("notes"),
            .ab_week_enabled = row.flag("ab_week_enabled"),
        });
        // The aggregate's validation refuses a missing selection.
        project.selected_schedule_profile_id =
            row.optional_text("selected_schedule_profile_id").value_or(QString());
      });
  if (!found) {
    throw InvalidProjectFileError(QStringLiteral("A projekt metaadatai hiányoznak."));
  }
}

// The state row is mandatory, while the table of entries may be empty. The state is checked first,
// so no entry is read for a file that lacks it.
void read_import_mapping(Connection& connection, ProjectAggregate& project) {
  const bool found = read_single_row(
      connection,
      {"project_import_mapping_state",
       {"project_secret", "fingerprint_version", "created_at", "updated_at"}},
      [&](const Row& row) {
        project.import_mapping_state = ImportMappingState{
            .project_secret = row.blob("project_secret"),
            .fingerprint_version = row.integer("fingerprint_version"),
            .created_at = row.stamp("created_at"),
            .updated_at = row.stamp("updated_at"),
        };
      });
  if (!found) {
    throw InvalidProjectFileError(QStringLiteral("A projekt import-mapping állapota hiányzik."));
  }
  // These rows are selected without updated_at, which read_entities would demand, so the id and
  // created_at are read by hand and the entry is stored directly.
  for_each_row(
      connection,
      {"import_mapping_entries",
       {"id", "source_contract_kind", "source_contract_version", "source_identity_kind",
        "source_identity_hmac", "target_entity_type", "target_entity_id", "institution_scope_hash",
        "school_year_scope_hash", "active", "created_at", "last_used_at"},
       {},
       "ORDER BY created_at, id"},
      [&](const Row& row) {
        // last_used_at is the one column here that may be NULL; a NULL in any other one refuses
        // the file.
        ImportMappingEntry entry{
            .id = row.text("id"),
            .source_contract_kind = row.text("source_contract_kind"),
            .source_contract_version = row.integer("source_contract_version"),
            .source_identity_kind = row.text("source_identity_kind"),
            .source_identity_hmac = row.text("source_identity_hmac"),
            .target_entity_type = row.text("target_entity_type"),
            .target_entity_id = row.text("target_entity_id"),
            .institution_scope_hash = row.text("institution_scope_hash"),
            .school_year_scope_hash = row.text("school_year_scope_hash"),
            .active = row.flag("active"),
            .created_at = row.stamp("created_at"),
            .last_used_at = row.optional_stamp("last_used_at"),
        };
        project.import_mappings.insert_or_assign(entry.id, entry);
      });
}

void read_institution_and_sites(Connection& connection, ProjectAggregate& project,
                                bool allow_legacy) {
  // The returned bool is not needed, because project.institution is set inside the callback and
  // tested right after it. The one-row rule still applies, so a second institution is refused.
  read_single_row(connection,
                  {"institutions",
                   {"name", "short_name", "notes"},
                   {"om_identifier"},
                   "", WITH_ENTITY_COLUMNS},
      [&](const Row& row) {
        project.institution = with_entity_columns(row, Institution{
            .name = row.text("name"),
            .short_name = row.text("short_name"),
            .om_identifier = row.text_or("om_identifier", QString()),
            .notes = row.text("notes"),
        });
      });
  if (!project.institution) {
    throw InvalidProjectFileError(QStringLiteral("Az intézményi szerkezet hiányzik."));
  }

  // Sites have to be in the project before read_master_data runs normalize_room_sites over it.
  read_entities(connection,
                {"sites",
                 {"institution_id", "name", "short_name", "address", "notes", "active", "sort_order"},
                 {},
                 "ORDER BY sort_order, name",
                 WITH_ENTITY_COLUMNS},
                project.sites, [&](const Row& row) {
                  return Site{
                      .institution_id = row.text("institution_id"),
                      .name = row.text("name"),
                      .short_name = row.text("short_name"),
                      .address = row.text("address"),
                      .notes = row.text("notes"),
                      .active = row.flag("active"),
                      .sort_order = row.integer("sort_order"),
                  };
                });

  // This is the only place where allow_legacy decides anything: without it a missing table refuses
  // the file, with it the travel times stay empty. Other tables that may be missing, such as
  // lesson_structures, are skipped without asking the flag.
  if (!connection.has_table(QStringLiteral("site_travel_times"))) {
    if (!allow_legacy) {
      throw InvalidProjectFileError(QStringLiteral("Az utazási idők táblája hiányzik."));
    }
    // Leaves the whole function, so a table that has to be read for older layouts too must be
    // placed above this block.
    return;
  }
  // The collection is keyed by the row's own id and not by the pair of sites, so A to B and B to A
  // are separate entries when both are stored.
  read_entities(connection,
                {"site_travel_times",
                 {"from_site_id", "to_site_id", "travel_minutes"},
                 {},
                 "ORDER BY from_site_id, to_site_id, id",
                 WITH_ENTITY_COLUMNS},
                project.site_travel_times, [&](const Row& row) {
                  return SiteTravelTime{
                      .from_site_id = row.text("from_site_id"),
                      .to_site_id = row.text("to_site_id"),
                      .travel_minutes = row.integer("travel_minutes"),
                  };
                });
}

// Shared by the three strength columns of a profile, whose fallbacks differ: "strong" for
// student_gap_strength and "normal" for the other two.
constexpr std::initializer_list<const char*> STRENGTHS = {"off", "normal", "strong"};

void read_calendar(Connection& connection, ProjectAggregate& project) {
  // The latest_period columns have to be selected although the callback does not read them by
  // name: latest_periods_by_grade and latest_period_unknown look for them in the statement. One
  // left out of the list would count as absent from the file, and a default would take the place
  // of its stored value.
  for_each_row(connection,
               {"schedule_profiles",
                {"institution_id", "name", "short_name", "week_cycle_mode", "first_week_type",
                 "notes", "active", "sort_order"},
                {"afternoon_start_period_id", "regular_zero_period_policy",
                 "latest_periods_by_grade_json", "latest_period_unknown",
                 "latest_period_grade_1_4", "latest_period_grade_5_8", "latest_period_grade_9_12",
                 "student_gap_strength", "weekly_distribution_strength",
                 "placement_preservation_strength"},
                "ORDER BY sort_order, name", WITH_ENTITY_COLUMNS},
      [&](const Row& row) {
        // No value means that the JSON list is present but unusable. Older layouts without the
        // list always yield twelve values, so they cannot end in this refusal.
        std::optional<std::vector<int>> grades = latest_periods_by_grade(row.statement());
        if (!grades) {
          refuse_stored_value("schedule_profiles.latest_periods_by_grade_json: "
                              "Az évfolyamonkénti legkésőbbi órák tárolt értéke sérült.");
        }
        // Comes back empty only when the latest_period_unknown column exists and does not hold a
        // whole number within the bounds.
        const std::optional<int> unknown = latest_period_unknown(row.statement());
        if (!unknown) {
          refuse_stored_value("schedule_profiles.latest_period_unknown: "
                              "Az ismeretlen évfolyam legkésőbbi órájának tárolt értéke sérült.");
        }
        // week_cycle_mode is taken as plain text, whereas the columns read through choice_or must
        // hold a listed choice when they are present. An absent afternoon_start_period_id reads
        // like a stored NULL.
        ScheduleProfile profile = with_entity_columns(row, ScheduleProfile{
            .institution_id = row.text("institution_id"),
            .name = row.text("name"),
            .short_name = row.text("short_name"),
            .week_cycle_mode = row.text("week_cycle_mode"),
            .first_week_type = row.optional_text("first_week_type"),
            .afternoon_start_period_id = row.optional_text_or_null("afternoon_start_period_id"),
            .regular_zero_period_policy = row.choice_or(
                "regular_zero_period_policy", {"avoid", "allowed", "forbidden"},
                QStringLiteral("avoid")),
            .latest_periods_by_grade = std::move(*grades),
            .latest_period_unknown = *unknown,
            .student_gap_strength =
                row.choice_or("student_gap_strength", STRENGTHS, QStringLiteral("strong")),
            .weekly_distribution_strength =
                row.choice_or("weekly_distribution_strength", STRENGTHS, QStringLiteral("normal")),
            .placement_preservation_strength = row.choice_or(
                "placement_preservation_strength", STRENGTHS, QStringLiteral("normal")),
            .notes = row.text("notes"),
            .active = row.flag("active"),
            .sort_order = row.integer("sort_order"),
        });
        project.schedule_profiles.insert_or_assign(profile.id, profile);
      });

  // start_date and end_date may be NULL and are read as plain text; the ISO check of stamp covers
  // only created_at and updated_at.
  read_entities(connection,
                {"teaching_periods",
                 {"name", "schedule_profile_id", "short_name", "start_date", "end_date", "sort_order"},
                 {},
                 "ORDER BY sort_order, name, id",
                 WITH_ENTITY_COLUMNS},
                project.teaching_periods, [&](const Row& row) {
                  return TeachingPeriod{
                      .name = row.text("name"),
                      .schedule_profile_id = row.text("schedule_profile_id"),
                      .short_name = row.text("short_name"),
                      .start_date = row.optional_text("start_date"),
                      .end_date = row.optional_text("end_date"),
                      .sort_order = row.integer("sort_order"),
                  };
                });

  // A NULL in grade_from or grade_to stays an empty optional, so an open grade limit is distinct
  // from grade 0.
  read_entities(connection,
                {"education_branches",
                 {"institution_id", "name", "short_name", "branch_type", "grade_from", "grade_to", "grade_label",
                  "schedule_profile_id", "notes", "active", "sort_order"},
                 {},
                 "ORDER BY sort_order, name",
                 WITH_ENTITY_COLUMNS},
                project.education_branches, [&](const Row& row) {
                  return EducationBranch{
                      .institution_id = row.text("institution_id"),
                      .name = row.text("name"),
                      .short_name = row.text("short_name"),
                      .branch_type = row.text("branch_type"),
                      .grade_from = row.optional_integer("grade_from"),
                      .grade_to = row.optional_integer("grade_to"),
                      .grade_label = row.text("grade_label"),
                      .schedule_profile_id = row.text("schedule_profile_id"),
                      .notes = row.text("notes"),
                      .active = row.flag("active"),
                      .sort_order = row.integer("sort_order"),
                  };
                });

  // The rows have no id of their own and go into a list instead of a collection. Since the flag is
  // 1 for a primary site, the descending order puts it before the other sites of its branch.
  for_each_row(connection,
               {"education_branch_sites",
                {"education_branch_id", "site_id", "is_primary"},
                {},
                "ORDER BY education_branch_id, is_primary DESC, site_id"},
               [&](const Row& row) {
                 project.education_branch_sites.push_back({
                     .education_branch_id = row.text("education_branch_id"),
                     .site_id = row.text("site_id"),
                     .is_primary = row.flag("is_primary"),
                 });
               });
}

void read_master_data(Connection& connection, ProjectAggregate& project) {
  // normalized_teacher is the `finish` step, so it works on a teacher that already has its
  // colours, id and stamps.
  read_entities(
      connection,
      {"teachers",
       {"name", "specialty", "email", "active", "sort_order"},
       COLOUR_COLUMNS,
       "ORDER BY sort_order, name",
       WITH_ENTITY_COLUMNS},
      project.teachers,
      [&](const Row& row) {
        return with_colour_columns(row, Teacher{
                                            .name = row.text("name"),
                                            .specialty = row.text("specialty"),
                                            .email = row.text("email"),
                                            .active = row.flag("active"),
                                            .sort_order = row.integer("sort_order"),
                                        });
      },
      normalized_teacher);

  // Read by hand because one row feeds two collections: the class itself, and its branch in
  // class_branch_assignments.
  for_each_row(connection,
               {"classes",
                {"name", "code", "active", "sort_order", "grade_label", "site_id",
                 "homeroom_teacher_id", "student_count", "notes", "education_branch_id"},
                COLOUR_COLUMNS,
                "ORDER BY sort_order, name", WITH_ENTITY_COLUMNS},
               [&](const Row& row) {
                 // The calls nest from the inside out: own columns, colours, entity columns, and
                 // the normalisation last, so that it sees the complete record.
                 NamedEntity entity = normalized_named_entity(with_entity_columns(row, with_colour_columns(row, NamedEntity{
                     .name = row.text("name"),
                     .code = row.text("code"),
                     .active = row.flag("active"),
                     .sort_order = row.integer("sort_order"),
                     .grade_label = row.text("grade_label"),
                     .site_id = row.optional_text("site_id").value_or(QString()),
                     .homeroom_teacher_id = row.optional_text("homeroom_teacher_id"),
                     .student_count = row.optional_integer("student_count"),
                     .notes = row.text("notes"),
                 })));
                 // Both collections use the id of the normalised entity, so their keys agree. text
                 // refuses NULL, which means that each class read here has a branch assignment.
                 project.class_branch_assignments.insert_or_assign(entity.id,
                                                                   row.text("education_branch_id"));
                 project.classes.insert_or_assign(entity.id, entity);
               });

  read_entities(
      connection,
      {"subjects",
       {"name", "code", "active", "sort_order"},
       COLOUR_COLUMNS,
       "ORDER BY sort_order, name",
       WITH_ENTITY_COLUMNS},
      project.subjects,
      [&](const Row& row) {
        // A subject keeps no class-only field.
        return with_colour_columns(row, NamedEntity{
                                            .name = row.text("name"),
                                            .code = row.text("code"),
                                            .active = row.flag("active"),
                                            .sort_order = row.integer("sort_order"),
                                        });
      },
      normalized_named_entity);

  // A NULL site_id becomes an empty string, while capacity and home_class_id stay optional. For
  // home_class_id a column that an older layout lacks counts the same as NULL.
  read_entities(connection,
                {"rooms",
                 {"name", "code", "site_id", "room_type", "capacity", "active", "notes", "sort_order"},
                 {"home_class_id"},
                 "ORDER BY sort_order, name",
                 WITH_ENTITY_COLUMNS},
                project.rooms, [&](const Row& row) {
                  return Room{
                      .name = row.text("name"),
                      .code = row.text("code"),
                      .site_id = row.optional_text("site_id").value_or(QString()),
                      .room_type = row.text("room_type"),
                      .capacity = row.optional_integer("capacity"),
                      .active = row.flag("active"),
                      .notes = row.text("notes"),
                      .sort_order = row.integer("sort_order"),
                      .home_class_id = row.optional_text_or_null("home_class_id"),
                  };
                });
  // Works on the whole project, so it has to wait until the last room is in; the sites were read
  // earlier by read_institution_and_sites.
  normalize_room_sites(project);  // every room's stored site as its entry

  // Gathered before the groups are read, so each group finds its classes by a hash lookup and one
  // query serves them all.
  const QHash<QString, QStringList> source_classes =
      grouped_links(connection, "group_classes", "group_id", "class_id",
                    "ORDER BY group_id, sort_order, class_id");
  for_each_row(connection,
               {"groups",
                {"class_id", "name", "code", "active", "sort_order", "group_type", "subject_id",
                 "teacher_id", "student_count", "notes"},
                {},
                "ORDER BY sort_order, name", WITH_ENTITY_COLUMNS},
               [&](const Row& row) {
                 Group group = with_entity_columns(row, Group{
                     .class_id = row.text("class_id"),
                     .name = row.text("name"),
                     .code = row.text("code"),
                     .active = row.flag("active"),
                     .sort_order = row.integer("sort_order"),
                     .group_type = row.text("group_type"),
                     .subject_id = row.optional_text("subject_id"),
                     .teacher_id = row.optional_text("teacher_id"),
                     .student_count = row.optional_integer("student_count"),
                     .notes = row.text("notes"),
                 });
                 // The default applies only to a group without link rows: with class_id c1 and no
                 // rows the list is [c1]. When there are rows, they are used as stored and
                 // class_id is not added to them.
                 group.source_class_ids = source_classes.value(group.id, QStringList{group.class_id});
                 project.groups.insert_or_assign(group.id, group);
               });

  // These rows are selected without time stamps, so read_entities cannot be used and the id is
  // read with the other columns.
  for_each_row(connection,
               {"teaching_days",
                {"id", "schedule_profile_id", "weekday_key", "name", "active", "sort_order"},
                {},
                "ORDER BY schedule_profile_id, sort_order"},
               [&](const Row& row) {
                 TeachingDay day{
                     .id = row.text("id"),
                     .schedule_profile_id = row.text("schedule_profile_id"),
                     .weekday_key = row.integer("weekday_key"),
                     .name = row.text("name"),
                     .active = row.flag("active"),
                     .sort_order = row.integer("sort_order"),
                 };
                 project.teaching_days.insert_or_assign(day.id, day);
               });

  // lesson_number, period_index and timetable_row are optional in each slot, so code that uses
  // them has to expect none. In a layout without the active column every slot counts as active.
  read_entities(connection,
                {"bell_periods",
                 {"schedule_profile_id", "slot_type", "lesson_number", "period_index", "timetable_row", "label",
                  "start_time", "end_time", "sort_order"},
                 {"active"},
                 "ORDER BY schedule_profile_id, sort_order",
                 WITH_ENTITY_COLUMNS},
                project.bell_periods, [&](const Row& row) {
                  return BellPeriod{
                      .schedule_profile_id = row.text("schedule_profile_id"),
                      .slot_type = row.text("slot_type"),
                      .lesson_number = row.optional_integer("lesson_number"),
                      .period_index = row.optional_integer("period_index"),
                      .timetable_row = row.optional_integer("timetable_row"),
                      .label = row.text("label"),
                      .start_time = row.text("start_time"),
                      .end_time = row.text("end_time"),
                      .sort_order = row.integer("sort_order"),
                      .active = row.flag_or("active", true),
                  };
                });
}

// A card holds every teacher and class that its link rows name, the primary moved to the
// front, but a single room. Link rows that name a member the card cannot hold are damage:
// reading past them would drop that member without a word, and the next save would write
// the loss.
void refuse_dropped_links(const QString& card_id, const char* table, const QStringList& stored,
                          const QStringList& kept) {
  // Only absence from `kept` matters, not order or extra members: stored [t1, t2] against kept
  // [t1] is refused because of t2, while stored [t1] against kept [t1, t2] passes.
  for (const QString& id : stored) {
    if (!kept.contains(id)) {
      refuse_stored_value(std::string(table) + " of lesson card " + card_id.toStdString() +
                          " names a member that the card cannot hold");
    }
  }
}

// Stored link rows may list the primary after another member; the card's own order puts the
// primary first, so it is moved there before the card is built and no member is replaced.
void move_primary_to_front(QStringList& stored, const QString& primary) {
  // indexOf gives 0 for a primary that is already in front and -1 for one that is not in the list;
  // neither is moved. With primary t1, [t2, t3, t1] becomes [t1, t2, t3], so the others keep their
  // order.
  const qsizetype at = stored.indexOf(primary);
  if (at > 0) stored.move(at, 0);
}

// The three link tables are loaded whole before the cards, which replaces a query per card and
// link table by one query for each table.
void read_cards_and_structures(Connection& connection, ProjectAggregate& project) {
  const QHash<QString, QStringList> teachers =
      optional_card_links(connection, "lesson_card_teachers", "teacher_id");
  const QHash<QString, QStringList> classes =
      optional_card_links(connection, "lesson_card_classes", "class_id");
  const QHash<QString, QStringList> rooms =
      optional_card_links(connection, "lesson_card_rooms", "room_id");
  for_each_row(connection,
               {"lesson_cards",
                {"subject_id", "teacher_id", "class_id", "group_id", "room_id", "colour_key",
                 "duration_units", "week_mode", "period_scope_kind", "teaching_period_id",
                 "weekly_weight_half_units", "import_contract_kind", "import_contract_version",
                 "import_assignment_hmac", "import_unit_index", "title_override", "notes"},
                {"counts_towards_class_daily_max", "is_locked", "planning_enabled"},
                "ORDER BY created_at, id", WITH_ENTITY_COLUMNS},
      [&](const Row& row) {
        // The last three fields may be missing in older layouts. Such a card counts towards the
        // daily maximum, is not locked and takes part in planning, whereas a stored NULL in one of
        // them is refused.
        LessonCard card = with_entity_columns(row, LessonCard{
            .subject_id = row.text("subject_id"),
            .teacher_id = row.text("teacher_id"),
            .class_id = row.text("class_id"),
            .group_id = row.optional_text("group_id"),
            .room_id = row.optional_text("room_id"),
            .colour_key = row.text("colour_key"),
            .duration_units = row.integer("duration_units"),
            .week_mode = row.text("week_mode"),
            .period_scope_kind = row.text("period_scope_kind"),
            .teaching_period_id = row.optional_text("teaching_period_id"),
            .weekly_weight_half_units = row.optional_integer("weekly_weight_half_units"),
            .import_contract_kind = row.optional_text("import_contract_kind"),
            .import_contract_version = row.optional_integer("import_contract_version"),
            .import_assignment_hmac = row.optional_text("import_assignment_hmac"),
            .import_unit_index = row.optional_integer("import_unit_index"),
            .title_override = row.text("title_override"),
            .notes = row.text("notes"),
            .counts_towards_class_daily_max = row.flag_or("counts_towards_class_daily_max", true),
            .is_locked = row.flag_or("is_locked", false),
            .planning_enabled = row.flag_or("planning_enabled", true),
        });
        // The single id from the card's own column stands in only when the card has no link rows;
        // otherwise the rows alone make the list, even if they do not name that id.
        card.teacher_ids = teachers.value(card.id, QStringList{card.teacher_id});
        card.class_ids = classes.value(card.id, QStringList{card.class_id});
        // The room is optional, so a card with neither link rows nor a room_id gets an empty list
        // instead of a list with an empty id.
        card.room_ids = rooms.value(card.id, card.room_id ? QStringList{*card.room_id} : QStringList{});
        move_primary_to_front(card.teacher_ids, card.teacher_id);
        move_primary_to_front(card.class_ids, card.class_id);
        // The result goes into a second object so that the lists as stored stay in `card` for the
        // comparison below. Normalising in place would leave nothing to show that a member had
        // been dropped.
        LessonCard normalized = normalized_lesson_card(card);
        refuse_dropped_links(card.id, "lesson_card_teachers", card.teacher_ids, normalized.teacher_ids);
        refuse_dropped_links(card.id, "lesson_card_classes", card.class_ids, normalized.class_ids);
        refuse_dropped_links(card.id, "lesson_card_rooms", card.room_ids, normalized.room_ids);
        // Stored only after the three checks, so a card that would lose a link never enters the
        // project.
        project.lesson_cards.insert_or_assign(card.id, std::move(normalized));
      });

  for_each_row(connection,
               {"placements",
                {"lesson_card_id", "teaching_day_id", "bell_period_id", "stack_order",
                 "teaching_period_id"},
                {},
                "ORDER BY teaching_day_id, bell_period_id, stack_order", WITH_ENTITY_COLUMNS},
               [&](const Row& row) {
                 // teaching_period_id may be NULL, but the card, the day and the slot must all be
                 // given, since text refuses NULL.
                 Placement placement = with_entity_columns(row, Placement{
                     .lesson_card_id = row.text("lesson_card_id"),
                     .teaching_day_id = row.text("teaching_day_id"),
                     .bell_period_id = row.text("bell_period_id"),
                     .stack_order = row.integer("stack_order"),
                     .teaching_period_id = row.optional_text("teaching_period_id"),
                 });
                 const QString card_id = placement.lesson_card_id;
                 // Keyed by the card's id and not by the placement's own, so a placement is looked
                 // up by its card and a card has at most one.
                 project.placements.insert_or_assign(card_id, std::move(placement));
               });

  // A file without this table keeps an empty collection, whatever allow_legacy says. The
  // occurrences table below is tested on its own, so the presence of one does not imply the other.
  if (connection.has_table(QStringLiteral("lesson_structures"))) {
    read_entities(connection,
                  {"lesson_structures",
                   {"display_name", "mode", "required_weekly_weight_half_units", "preset_code", "template_code",
                    "preferred_time_window"},
                   {},
                   "ORDER BY created_at, id",
                   WITH_ENTITY_COLUMNS},
                  project.lesson_structures, [&](const Row& row) {
                    return LessonStructure{
                        .display_name = row.text("display_name"),
                        .mode = row.text("mode"),
                        .required_weekly_weight_half_units = row.integer("required_weekly_weight_half_units"),
                        .preset_code = row.optional_text("preset_code"),
                        .template_code = row.text("template_code"),
                        .preferred_time_window = row.text("preferred_time_window"),
                    };
                  });
  }
  // Ordered by structure and then by sort_order, so the occurrences of one structure are read
  // together and in their own sequence; the id settles ties.
  if (connection.has_table(QStringLiteral("lesson_structure_occurrences"))) {
    read_entities(connection,
                  {"lesson_structure_occurrences",
                   {"structure_id", "lesson_card_id", "sort_order", "duration_units", "weekly_weight_half_units",
                    "label", "active"},
                   {},
                   "ORDER BY structure_id, sort_order, id",
                   WITH_ENTITY_COLUMNS},
                  project.lesson_structure_occurrences, [&](const Row& row) {
                    return LessonStructureOccurrence{
                        .structure_id = row.text("structure_id"),
                        .lesson_card_id = row.text("lesson_card_id"),
                        .sort_order = row.integer("sort_order"),
                        .duration_units = row.integer("duration_units"),
                        .weekly_weight_half_units = row.integer("weekly_weight_half_units"),
                        .label = row.text("label"),
                        .active = row.flag("active"),
                    };
                  });
  }
}

void read_rules_and_checks(Connection& connection, ProjectAggregate& project) {
  // One clause serves the six link tables because they share their column names. Sorting by
  // target_id makes a rule's target lists independent of the order in which the rows were saved.
  constexpr const char* TARGET_ORDER = "ORDER BY rule_id, target_id";
  const QHash<QString, QStringList> teachers =
      grouped_links(connection, "rule_teachers", "rule_id", "target_id", TARGET_ORDER);
  const QHash<QString, QStringList> classes =
      grouped_links(connection, "rule_classes", "rule_id", "target_id", TARGET_ORDER);
  const QHash<QString, QStringList> groups =
      grouped_links(connection, "rule_groups", "rule_id", "target_id", TARGET_ORDER);
  const QHash<QString, QStringList> subjects =
      grouped_links(connection, "rule_subjects", "rule_id", "target_id", TARGET_ORDER);
  const QHash<QString, QStringList> rooms =
      grouped_links(connection, "rule_rooms", "rule_id", "target_id", TARGET_ORDER);
  const QHash<QString, QStringList> profiles = grouped_links(
      connection, "rule_schedule_profiles", "rule_id", "target_id", TARGET_ORDER);

  for_each_row(connection,
               {"timetable_rules",
                {"name", "rule_type", "requirement_level", "config_json", "active", "priority",
                 "config_version", "notes"},
                {},
                "ORDER BY priority, name, id", WITH_ENTITY_COLUMNS},
               [&](const Row& row) {
                 std::optional<QJsonObject> config = decode_rule_config(row.text("config_json"));
                 // A rule with an unreadable configuration refuses the file instead of being
                 // skipped. refuse does not return, so config holds a value when it is moved from
                 // below.
                 if (!config) row.refuse("config_json", "is not a JSON object of whole numbers");
                 TimetableRule rule = with_entity_columns(row, TimetableRule{
                     .name = row.text("name"),
                     .rule_type = row.text("rule_type"),
                     .requirement_level = row.text("requirement_level"),
                     .config = std::move(*config),
                     .active = row.flag("active"),
                     .priority = row.integer("priority"),
                     .config_version = row.integer("config_version"),
                     .notes = row.text("notes"),
                 });
                 // Taken as a copy because the id is still needed as the key while the rule is
                 // being moved into the collection.
                 const QString id = rule.id;
                 // The six lists are matched to the fields of RuleTargets by position. They all
                 // have the same type, so two of them in the wrong order would still compile and
                 // point the rule at the wrong kind of target. A rule without rows in a table gets
                 // an empty list for it.
                 rule.targets = RuleTargets{teachers.value(id), classes.value(id), groups.value(id),
                                            subjects.value(id), rooms.value(id), profiles.value(id)};
                 project.timetable_rules.insert_or_assign(id, std::move(rule));
               });

  // A suppression has no id; its fingerprint is the key, and it is copied before the record is
  // moved for the same reason as the rule's id above.
  for_each_row(connection,
               {"check_issue_suppressions",
                {"fingerprint", "reason", "created_at", "updated_at"},
                {},
                "ORDER BY fingerprint"},
               [&](const Row& row) {
                 IssueSuppression suppression{
                     .fingerprint = row.text("fingerprint"),
                     .reason = row.text("reason"),
                     .created_at = row.stamp("created_at"),
                     .updated_at = row.stamp("updated_at"),
                 };
                 const QString fingerprint = suppression.fingerprint;
                 project.issue_suppressions.insert_or_assign(fingerprint, std::move(suppression));
               });

  // A file without the row reads as checks that never ran.
  read_single_row(connection,
                  {"project_check_state",
                   {"last_run_at", "last_run_signature", "last_error_count", "last_warning_count",
                    "last_suggestion_count"}},
                  [&](const Row& row) {
                    // Replaces the aggregate's default state as a whole. last_run_at may be NULL,
                    // but a row that exists must hold the signature and all three counts.
                    project.check_state = ProjectCheckState{
                        .last_run_at = row.optional_stamp("last_run_at"),
                        .last_run_signature = row.text("last_run_signature"),
                        .last_error_count = row.integer("last_error_count"),
                        .last_warning_count = row.integer("last_warning_count"),
                        .last_suggestion_count = row.integer("last_suggestion_count"),
                    };
                  });
}

// A JSON whole number (not a boolean) from 1 to 24; the text was checked for fractions.
std::optional<int> json_latest_period(const QJsonValue& value) {
  const QVariant variant = value.toVariant();
  // Qt gives LongLong only for a number that it holds as an integer. A boolean arrives as Bool, a
  // text as QString and 5.5 as Double, so this one test turns them all away.
  if (variant.typeId() != QMetaType::LongLong) {
    return std::nullopt;
  }
  const qint64 number = variant.toLongLong();
  if (number < LATEST_PERIOD_MIN || number > LATEST_PERIOD_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(number);
}

}  // namespace

// The layout decides the source: the JSON list when its column exists, else the three band
// columns. The two treat damage differently: an unusable list gives no value, which read_calendar
// turns into a refusal, while an unusable band gives the default list.
std::optional<std::vector<int>> latest_periods_by_grade(const Statement& profile_row) {
  const Row row(profile_row, "schedule_profiles");
  if (row.has("latest_periods_by_grade_json")) {
    if (profile_row.column_type(profile_row.column(QStringLiteral("latest_periods_by_grade_json"))) !=
        SQLITE_TEXT) {
      return std::nullopt;
    }
    // Read as raw bytes, so the JSON parser and json_writes_fraction both judge exactly what is
    // stored.
    const QByteArray json = profile_row.blob_at(
        profile_row.column(QStringLiteral("latest_periods_by_grade_json")));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The list has one entry per grade, grade 1 at index 0 and grade 12 at index 11, so any other
    // length is unusable. The fraction check looks at the text itself, before the numbers are
    // converted.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 12 || json_writes_fraction(json)) {
      return std::nullopt;
    }
    std::vector<int> values;
    for (const QJsonValue& value : document.array()) {
      const std::optional<int> period = json_latest_period(value);
      // One unusable entry rejects the whole list: a skipped one would shift the later grades by a
      // place.
      if (!period) {
        return std::nullopt;
      }
      values.push_back(*period);
    }
    return values;
  }
  // Keeps two cases apart: an absent column gives the fallback, but a column that is present with
  // an unusable value gives no value, which the test below notices.
  const auto band = [&](const char* column, int fallback) {
    return row.has(column) ? row.latest_period(column) : std::optional<int>(fallback);
  };
  const std::optional<int> lower = band("latest_period_grade_1_4", 5);
  const std::optional<int> middle = band("latest_period_grade_5_8", 8);
  const std::optional<int> upper = band("latest_period_grade_9_12", 9);
  // A single unusable band discards the other two as well, so the result is either built wholly
  // from the bands or is the default list.
  if (!lower || !middle || !upper) {
    return std::vector<int>(DEFAULT_LATEST_PERIODS_BY_GRADE.begin(),
                            DEFAULT_LATEST_PERIODS_BY_GRADE.end());
  }
  // The same spread by which the schema step that added the list filled it.
  const int early_middle = std::max(1, *middle - 1);
  // With the fallbacks 5, 8 and 9, early_middle is 7 and the list is 5, 5, 5, 5, 7, 7, 8, 8, 9, 9,
  // 9, 9. The max above keeps the value within the lower bound: a middle band of 1 gives 1 for
  // grades 5 and 6, not 0.
  return std::vector<int>{*lower,  *lower,  *lower,  *lower,  early_middle, early_middle,
                          *middle, *middle, *upper,  *upper,  *upper,       *upper};
}

std::optional<int> latest_period_unknown(const Statement& profile_row) {
  const Row row(profile_row, "schedule_profiles");
  if (row.has("latest_period_unknown")) {
    // Once the column exists, it alone decides: an unusable value gives no value and does not fall
    // through to the older column.
    return row.latest_period("latest_period_unknown");
  }
  // An absent and an unusable latest_period_grade_9_12 both end in 9, so a layout without the
  // newer column always gets a value. A stored 7 is taken over as 7.
  return row.latest_period("latest_period_grade_9_12").value_or(9);
}

// The project is a local filled step by step, so when a reader throws, the caller receives no
// partly read aggregate. The result is returned without a validation call here; for instance, a
// placement is read as it stands, even if it names a card that was not read.
ProjectAggregate read_all(Connection& connection, bool allow_legacy) {
  ProjectAggregate project;
  read_header(connection, project);
  read_import_mapping(connection, project);
  read_institution_and_sites(connection, project, allow_legacy);
  read_calendar(connection, project);
  read_master_data(connection, project);
  read_cards_and_structures(connection, project);
  read_rules_and_checks(connection, project);
  return project;
}

}  // namespace zorvek
