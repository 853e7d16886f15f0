/*
 * Builds a complete project aggregate from an open project database by running one `SELECT *` per
 * table and copying each row into plain structs. `read_all` drives it: it hands the same aggregate
 * to one section reader after another, and each fills its own part. Every section goes through
 * `for_each_row`, which wraps the running statement in a `Row`, so columns are found by name and a
 * column that an older layout lacks can be given a default. Link tables are collected into hashes
 * before the rows that own them are read. Missing mandatory rows raise InvalidProjectFileError,
 * while a damaged stored latest-period value in the newer columns raises std::invalid_argument.
 */
#include "persistence/project_reader.h"

#include "domain/errors.h"
#include "persistence/rule_config_json.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace zorvek {

namespace {

// Both ends are included. The same bounds serve the integer columns and the JSON list, so the two
// storage forms accept the same values.
constexpr int LATEST_PERIOD_MIN = 1;
constexpr int LATEST_PERIOD_MAX = 24;

// Column access by name on the current row of a `SELECT *` statement, so that one reader
// serves every layout that has the columns it asks for.
class Row {
 public:
  // Keeps only a reference, so the statement must outlive the row. A `Row` has no data of its own:
  // after the statement steps, the same object reads the next record.
  explicit Row(const Statement& statement) : statement_(statement) {}

  // Lets `read_calendar` pass the current record to the two public latest-period functions, which
  // take a `Statement` because `Row` is local to this namespace.
  const Statement& statement() const { return statement_; }

  // Says whether the layout has the column, not whether the current record holds a value in it.
  bool has(const QString& column) const { return statement_.find_column(column).has_value(); }
  // The getters without a fallback are for columns that every accepted layout has. For a column
  // that came later, use an `_or` form or ask `has` first.
  QString text(const QString& column) const { return statement_.text_at(index(column)); }
  std::optional<QString> optional_text(const QString& column) const {
    return statement_.optional_text_at(index(column));
  }
  int integer(const QString& column) const { return statement_.int_at(index(column)); }
  std::optional<int> optional_integer(const QString& column) const {
    return statement_.optional_int_at(index(column));
  }
  bool flag(const QString& column) const { return statement_.bool_at(index(column)); }
  QByteArray blob(const QString& column) const { return statement_.blob_at(index(column)); }

  // The fallback stands in for a missing column only. Where the column exists its stored text is
  // returned as it is, even when that text is empty.
  QString text_or(const QString& column, const QString& fallback) const {
    return has(column) ? text(column) : fallback;
  }
  bool flag_or(const QString& column, bool fallback) const {
    return has(column) ? flag(column) : fallback;
  }
  // A missing column and a column without a value give the same empty result, so a caller can't
  // tell an old layout from an unset field.
  std::optional<QString> optional_text_or_null(const QString& column) const {
    return has(column) ? optional_text(column) : std::nullopt;
  }
  // The stored whole number when the column exists and holds an integer from 1 to 24.
  std::optional<int> latest_period(const QString& column) const {
    const std::optional<int> found = statement_.find_column(column);
    // The storage type is tested before the value is read, because SQLite would otherwise convert:
    // the text '7' or the real 7.9 would both come back as 7. Here they give nothing, as NULL
    // does.
    if (!found || statement_.column_type(*found) != SQLITE_INTEGER) {
      return std::nullopt;
    }
    // Read as 64 bits so that the range is checked before the value is narrowed. Cut to 32 bits
    // first, 4294967301 would turn into 5 and pass.
    const qint64 value = statement_.int64_at(*found);
    if (value < LATEST_PERIOD_MIN || value > LATEST_PERIOD_MAX) {
      return std::nullopt;
    }
    return static_cast<int>(value);
  }

 private:
  int index(const QString& column) const { return statement_.column(column); }
  const Statement& statement_;
};

// Runs `SELECT * FROM table clause` and calls `read(row)` for every row.
template <class Read>
void for_each_row(Connection& connection, const char* table, const char* clause, Read read) {
  // The table and clause become part of the SQL text unescaped, so they must be fixed strings from
  // the code, never values from a project. The callers here pass literals or a constant.
  Statement statement = connection.prepare(std::string("SELECT * FROM ") + table + " " + clause);
  // One `Row` serves the whole loop, since it reads whatever record the statement stands on at the
  // time.
  const Row row(statement);
  // `read` has to copy out what it needs before it returns, because the next step replaces the
  // record. On an empty table it is never called, so a caller that needs a row must notice that
  // itself. An exception from `read` ends the loop and passes through.
  while (statement.step()) {
    read(row);
  }
}

// Link rows of one table grouped by owner, each owner's ids in the query's order.
QHash<QString, QStringList> grouped_links(Connection& connection, const char* table,
                                          const char* owner, const char* target,
                                          const char* clause) {
  // An owner without link rows gets no key at all, and this is what lets callers use `value(id,
  // fallback)` to tell "no links stored" from a list.
  QHash<QString, QStringList> links;
  for_each_row(connection, table, clause, [&](const Row& row) {
    // `operator[]` makes the empty list when an owner first appears, then ids are appended in
    // query order. The rows (c1, t2), (c1, t5), (c2, t1) give c1 the list t2, t5 and c2 the list
    // t1. Repeated ids are kept.
    links[row.text(QString::fromLatin1(owner))].append(row.text(QString::fromLatin1(target)));
  });
  return links;
}

QHash<QString, QStringList> optional_card_links(Connection& connection, const char* table,
                                                const char* target) {
  // A layout without the link table yields an empty hash, so every card then takes the fallback
  // list that `read_cards_and_structures` builds from the single id column in the card's own row.
  if (!connection.has_table(QString::fromLatin1(table))) {
    return {};
  }
  // `sort_order` decides the order of each card's ids, so the stored sequence of teachers, classes
  // or rooms survives reading.
  return grouped_links(connection, table, "lesson_card_id", target,
                       "ORDER BY lesson_card_id, sort_order");
}

void read_header(Connection& connection, ProjectAggregate& project) {
  // `for_each_row` doesn't report how many rows it saw, so the callback sets this flag to tell an
  // empty table from a read one.
  bool found = false;
  for_each_row(connection, "project", "LIMIT 1", [&](const Row& row) {
    found = true;
    ProjectMetadata& metadata = project.metadata;
    metadata.id = row.text(QStringLiteral("id"));
    metadata.institution_name = row.text(QStringLiteral("institution_name"));
    metadata.display_name = row.text(QStringLiteral("display_name"));
    metadata.school_year = row.text(QStringLiteral("school_year"));
    metadata.state = row.text(QStringLiteral("state"));
    metadata.created_at = row.text(QStringLiteral("created_at"));
    metadata.updated_at = row.text(QStringLiteral("updated_at"));
    metadata.application_version = row.text(QStringLiteral("application_version"));
    metadata.notes = row.text(QStringLiteral("notes"));
    metadata.ab_week_enabled = row.flag(QStringLiteral("ab_week_enabled"));
    // The selected profile is stored in the `project` row but kept on the aggregate itself, not in
    // its metadata. Whether a profile with this id exists isn't checked here.
    project.selected_schedule_profile_id = row.text(QStringLiteral("selected_schedule_profile_id"));
  });
  // Without this row the metadata would keep its initial values and look like a real project, so
  // an empty table is refused.
  if (!found) {
    throw InvalidProjectFileError(QStringLiteral("A projekt metaadatai hiányoznak."));
  }
}

// The state row is mandatory, while the table of entries may be empty. A project that has never
// mapped an import therefore still needs its single state row.
void read_import_mapping(Connection& connection, ProjectAggregate& project) {
  bool found = false;
  for_each_row(connection, "project_import_mapping_state", "LIMIT 1", [&](const Row& row) {
    found = true;
    ImportMappingState& state = project.import_mapping_state;
    state.project_secret = row.blob(QStringLiteral("project_secret"));
    state.fingerprint_version = row.integer(QStringLiteral("fingerprint_version"));
    state.created_at = row.text(QStringLiteral("created_at"));
    state.updated_at = row.text(QStringLiteral("updated_at"));
  });
  if (!found) {
    throw InvalidProjectFileError(QStringLiteral("A projekt import-mapping állapota hiányzik."));
  }
  for_each_row(connection, "import_mapping_entries", "ORDER BY created_at, id", [&](const Row& row) {
    ImportMappingEntry entry;
    entry.id = row.text(QStringLiteral("id"));
    entry.source_contract_kind = row.text(QStringLiteral("source_contract_kind"));
    entry.source_contract_version = row.integer(QStringLiteral("source_contract_version"));
    entry.source_identity_kind = row.text(QStringLiteral("source_identity_kind"));
    entry.source_identity_hmac = row.text(QStringLiteral("source_identity_hmac"));
    entry.target_entity_type = row.text(QStringLiteral("target_entity_type"));
    entry.target_entity_id = row.text(QStringLiteral("target_entity_id"));
    entry.institution_scope_hash = row.text(QStringLiteral("institution_scope_hash"));
    entry.school_year_scope_hash = row.text(QStringLiteral("school_year_scope_hash"));
    entry.active = row.flag(QStringLiteral("active"));
    entry.created_at = row.text(QStringLiteral("created_at"));
    entry.last_used_at = row.optional_text(QStringLiteral("last_used_at"));
    // Entries are keyed by their own id. With `insert_or_assign` a later row with the same key
    // would replace the earlier one instead of being dropped, and the same holds for the other
    // keyed collections filled in this way.
    project.import_mappings.insert_or_assign(entry.id, entry);
  });
}

// `allow_legacy` matters only for a missing table of travel times; the institution and the site
// table are needed either way.
void read_institution_and_sites(Connection& connection, ProjectAggregate& project,
                                bool allow_legacy) {
  for_each_row(connection, "institutions", "LIMIT 1", [&](const Row& row) {
    Institution institution;
    institution.id = row.text(QStringLiteral("id"));
    institution.name = row.text(QStringLiteral("name"));
    institution.short_name = row.text(QStringLiteral("short_name"));
    // Older layouts may lack this column; the institution then gets an empty identifier instead of
    // an error.
    institution.om_identifier = row.text_or(QStringLiteral("om_identifier"), QString());
    institution.notes = row.text(QStringLiteral("notes"));
    institution.created_at = row.text(QStringLiteral("created_at"));
    institution.updated_at = row.text(QStringLiteral("updated_at"));
    project.institution = institution;
  });
  // The optional itself serves as the "row found" flag here, since only the callback above assigns
  // it.
  if (!project.institution) {
    throw InvalidProjectFileError(QStringLiteral("Az intézményi szerkezet hiányzik."));
  }

  for_each_row(connection, "sites", "ORDER BY sort_order, name", [&](const Row& row) {
    Site site;
    site.id = row.text(QStringLiteral("id"));
    site.institution_id = row.text(QStringLiteral("institution_id"));
    site.name = row.text(QStringLiteral("name"));
    site.short_name = row.text(QStringLiteral("short_name"));
    site.address = row.text(QStringLiteral("address"));
    site.notes = row.text(QStringLiteral("notes"));
    site.active = row.flag(QStringLiteral("active"));
    site.sort_order = row.integer(QStringLiteral("sort_order"));
    site.created_at = row.text(QStringLiteral("created_at"));
    site.updated_at = row.text(QStringLiteral("updated_at"));
    project.sites.insert_or_assign(site.id, site);
  });

  if (!connection.has_table(QStringLiteral("site_travel_times"))) {
    if (!allow_legacy) {
      throw InvalidProjectFileError(QStringLiteral("Az utazási idők táblája hiányzik."));
    }
    // Leaving here is right only because travel times are the last thing this function reads.
    // Anything added below them would be skipped for a legacy layout without the table, so it
    // belongs above this test.
    return;
  }
  for_each_row(connection, "site_travel_times", "ORDER BY from_site_id, to_site_id, id", [&](const Row& row) {
    SiteTravelTime time;
    time.id = row.text(QStringLiteral("id"));
    time.from_site_id = row.text(QStringLiteral("from_site_id"));
    time.to_site_id = row.text(QStringLiteral("to_site_id"));
    time.travel_minutes = row.integer(QStringLiteral("travel_minutes"));
    time.created_at = row.text(QStringLiteral("created_at"));
    time.updated_at = row.text(QStringLiteral("updated_at"));
    project.site_travel_times.insert_or_assign(time.id, time);
  });
}

// A stored choice when it is one of the allowed values, else the default.
QString choice_or(const Row& row, const QString& column, std::initializer_list<const char*> allowed,
                  const QString& fallback) {
  // A missing column and an unknown stored value both end in the fallback without an error. For
  // `student_gap_strength`, an old layout gives "strong", a stored "off" stays "off", and a stored
  // "medium" becomes "strong".
  if (!row.has(column)) {
    return fallback;
  }
  const QString value = row.text(column);
  for (const char* candidate : allowed) {
    // The comparison is exact and case-sensitive, so "Strong" isn't taken for "strong" and falls
    // through to the default.
    if (value == QLatin1String(candidate)) {
      return value;
    }
  }
  return fallback;
}

// Profiles, teaching periods and branches refer to one another by id only. Nothing is looked up
// across the tables while reading, so a reference to an absent row passes through here unnoticed.
void read_calendar(Connection& connection, ProjectAggregate& project) {
  for_each_row(connection, "schedule_profiles", "ORDER BY sort_order, name", [&](const Row& row) {
    ScheduleProfile profile;
    profile.id = row.text(QStringLiteral("id"));
    profile.institution_id = row.text(QStringLiteral("institution_id"));
    profile.name = row.text(QStringLiteral("name"));
    profile.short_name = row.text(QStringLiteral("short_name"));
    profile.week_cycle_mode = row.text(QStringLiteral("week_cycle_mode"));
    profile.first_week_type = row.optional_text(QStringLiteral("first_week_type"));
    profile.afternoon_start_period_id =
        row.optional_text_or_null(QStringLiteral("afternoon_start_period_id"));
    // The allowed lists here decide what survives loading. A new option that is stored but not
    // added to its list would be read back as the default.
    profile.regular_zero_period_policy =
        choice_or(row, QStringLiteral("regular_zero_period_policy"),
                  {"avoid", "allowed", "forbidden"}, QStringLiteral("avoid"));
    // The default here is "strong", whereas the two strengths below default to "normal". The
    // fallbacks aren't interchangeable.
    profile.student_gap_strength = choice_or(row, QStringLiteral("student_gap_strength"),
                                             {"off", "normal", "strong"}, QStringLiteral("strong"));
    profile.weekly_distribution_strength =
        choice_or(row, QStringLiteral("weekly_distribution_strength"), {"off", "normal", "strong"},
                  QStringLiteral("normal"));
    profile.placement_preservation_strength =
        choice_or(row, QStringLiteral("placement_preservation_strength"),
                  {"off", "normal", "strong"}, QStringLiteral("normal"));
    // These two calls may throw std::invalid_argument for a damaged value, unlike the choices
    // above, which quietly take a default. The exception leaves through `for_each_row` and ends
    // the whole read.
    profile.latest_periods_by_grade = latest_periods_by_grade(row.statement());
    profile.latest_period_unknown = latest_period_unknown(row.statement());
    profile.notes = row.text(QStringLiteral("notes"));
    profile.active = row.flag(QStringLiteral("active"));
    profile.sort_order = row.integer(QStringLiteral("sort_order"));
    profile.created_at = row.text(QStringLiteral("created_at"));
    profile.updated_at = row.text(QStringLiteral("updated_at"));
    project.schedule_profiles.insert_or_assign(profile.id, profile);
  });

  for_each_row(connection, "teaching_periods", "ORDER BY sort_order, name, id", [&](const Row& row) {
    TeachingPeriod period;
    period.id = row.text(QStringLiteral("id"));
    period.name = row.text(QStringLiteral("name"));
    period.schedule_profile_id = row.text(QStringLiteral("schedule_profile_id"));
    period.short_name = row.text(QStringLiteral("short_name"));
    period.start_date = row.optional_text(QStringLiteral("start_date"));
    period.end_date = row.optional_text(QStringLiteral("end_date"));
    period.sort_order = row.integer(QStringLiteral("sort_order"));
    period.created_at = row.text(QStringLiteral("created_at"));
    period.updated_at = row.text(QStringLiteral("updated_at"));
    project.teaching_periods.insert_or_assign(period.id, period);
  });

  for_each_row(connection, "education_branches", "ORDER BY sort_order, name", [&](const Row& row) {
    EducationBranch branch;
    branch.id = row.text(QStringLiteral("id"));
    branch.institution_id = row.text(QStringLiteral("institution_id"));
    branch.name = row.text(QStringLiteral("name"));
    branch.short_name = row.text(QStringLiteral("short_name"));
    branch.branch_type = row.text(QStringLiteral("branch_type"));
    // Both grade bounds are optional, so a branch may have either, both or neither; `grade_label`
    // is read as text beside them and isn't derived from them.
    branch.grade_from = row.optional_integer(QStringLiteral("grade_from"));
    branch.grade_to = row.optional_integer(QStringLiteral("grade_to"));
    branch.grade_label = row.text(QStringLiteral("grade_label"));
    branch.schedule_profile_id = row.text(QStringLiteral("schedule_profile_id"));
    branch.notes = row.text(QStringLiteral("notes"));
    branch.active = row.flag(QStringLiteral("active"));
    branch.sort_order = row.integer(QStringLiteral("sort_order"));
    branch.created_at = row.text(QStringLiteral("created_at"));
    branch.updated_at = row.text(QStringLiteral("updated_at"));
    project.education_branches.insert_or_assign(branch.id, branch);
  });

  // `is_primary DESC` puts a branch's primary site before its other sites, and `site_id` makes the
  // order of the rest repeatable.
  for_each_row(connection, "education_branch_sites", "ORDER BY education_branch_id, is_primary DESC, site_id",
               [&](const Row& row) {
                 // The three values fill the struct by position, so they must stay in the order of
                 // its fields. These links have no id of their own and go into a sequence, so rows
                 // aren't merged by key.
                 project.education_branch_sites.push_back(
                     {row.text(QStringLiteral("education_branch_id")),
                      row.text(QStringLiteral("site_id")), row.flag(QStringLiteral("is_primary"))});
               });
}

// The fields that classes and subjects share; the colour columns are absent in old layouts.
NamedEntity named_entity(const Row& row) {
  NamedEntity entity;
  entity.id = row.text(QStringLiteral("id"));
  entity.name = row.text(QStringLiteral("name"));
  entity.code = row.text(QStringLiteral("code"));
  entity.active = row.flag(QStringLiteral("active"));
  entity.created_at = row.text(QStringLiteral("created_at"));
  entity.updated_at = row.text(QStringLiteral("updated_at"));
  entity.sort_order = row.integer(QStringLiteral("sort_order"));
  // "auto" with an empty value is what a row without colour columns gets, and teachers take the
  // same pair of defaults below.
  entity.color_mode = row.text_or(QStringLiteral("color_mode"), QStringLiteral("auto"));
  entity.color_value = row.text_or(QStringLiteral("color_value"), QString());
  return entity;
}

void read_master_data(Connection& connection, ProjectAggregate& project) {
  for_each_row(connection, "teachers", "ORDER BY sort_order, name", [&](const Row& row) {
    Teacher teacher;
    teacher.id = row.text(QStringLiteral("id"));
    teacher.name = row.text(QStringLiteral("name"));
    teacher.specialty = row.text(QStringLiteral("specialty"));
    teacher.email = row.text(QStringLiteral("email"));
    teacher.active = row.flag(QStringLiteral("active"));
    teacher.created_at = row.text(QStringLiteral("created_at"));
    teacher.updated_at = row.text(QStringLiteral("updated_at"));
    teacher.sort_order = row.integer(QStringLiteral("sort_order"));
    teacher.color_mode = row.text_or(QStringLiteral("color_mode"), QStringLiteral("auto"));
    teacher.color_value = row.text_or(QStringLiteral("color_value"), QString());
    // Teachers, classes, subjects and lesson cards pass through a `make_` function before they are
    // stored, while rooms, groups and the calendar rows are stored just as read. The key is the id
    // from the row.
    project.teachers.insert_or_assign(teacher.id, make_teacher(teacher));
  });

  for_each_row(connection, "classes", "ORDER BY sort_order, name", [&](const Row& row) {
    // The shared fields come first and the class-only ones are added to the same object, so it
    // must be complete before `make_named_entity` receives it.
    NamedEntity entity = named_entity(row);
    entity.grade_label = row.text(QStringLiteral("grade_label"));
    entity.site_id = row.text(QStringLiteral("site_id"));
    entity.homeroom_teacher_id = row.optional_text(QStringLiteral("homeroom_teacher_id"));
    entity.student_count = row.optional_integer(QStringLiteral("student_count"));
    entity.notes = row.text(QStringLiteral("notes"));
    project.classes.insert_or_assign(entity.id, make_named_entity(entity));
    // The class's branch is kept in a map of its own beside the classes, not in the class entity.
    // Code that adds or removes a class has to keep the two in step.
    project.class_branch_assignments.insert_or_assign(
        entity.id, row.text(QStringLiteral("education_branch_id")));
  });

  for_each_row(connection, "subjects", "ORDER BY sort_order, name", [&](const Row& row) {
    const NamedEntity entity = named_entity(row);  // a subject keeps no class-only field
    project.subjects.insert_or_assign(entity.id, make_named_entity(entity));
  });

  for_each_row(connection, "rooms", "ORDER BY sort_order, name", [&](const Row& row) {
    Room room;
    room.id = row.text(QStringLiteral("id"));
    room.name = row.text(QStringLiteral("name"));
    room.code = row.text(QStringLiteral("code"));
    room.site_id = row.text(QStringLiteral("site_id"));
    room.room_type = row.text(QStringLiteral("room_type"));
    room.capacity = row.optional_integer(QStringLiteral("capacity"));
    room.active = row.flag(QStringLiteral("active"));
    room.notes = row.text(QStringLiteral("notes"));
    room.created_at = row.text(QStringLiteral("created_at"));
    room.updated_at = row.text(QStringLiteral("updated_at"));
    room.sort_order = row.integer(QStringLiteral("sort_order"));
    // Empty both for a layout without the column and for a room that has no home class.
    room.home_class_id = row.optional_text_or_null(QStringLiteral("home_class_id"));
    project.rooms.insert_or_assign(room.id, room);
    // The same column is read a second time, now as an optional, because this map can record that
    // a room has no site, while the plain text field in `Room` has no separate state for that.
    project.room_site_assignments.insert_or_assign(room.id,
                                                   row.optional_text(QStringLiteral("site_id")));
  });

  // All links are loaded in one query before the groups, so each group needs just a hash lookup
  // instead of a query of its own.
  const QHash<QString, QStringList> source_classes =
      grouped_links(connection, "group_classes", "group_id", "class_id",
                    "ORDER BY group_id, sort_order, class_id");
  for_each_row(connection, "groups", "ORDER BY sort_order, name", [&](const Row& row) {
    Group group;
    group.id = row.text(QStringLiteral("id"));
    group.class_id = row.text(QStringLiteral("class_id"));
    group.name = row.text(QStringLiteral("name"));
    group.code = row.text(QStringLiteral("code"));
    group.active = row.flag(QStringLiteral("active"));
    group.created_at = row.text(QStringLiteral("created_at"));
    group.updated_at = row.text(QStringLiteral("updated_at"));
    group.sort_order = row.integer(QStringLiteral("sort_order"));
    group.group_type = row.text(QStringLiteral("group_type"));
    // A group with no link rows counts its own `class_id` as its only source class. With links 7a
    // and 7b stored, the list is 7a, 7b; with none and `class_id` 7a, it is 7a alone. Link rows
    // replace the fallback and aren't merged with it.
    group.source_class_ids = source_classes.value(group.id, QStringList{group.class_id});
    group.subject_id = row.optional_text(QStringLiteral("subject_id"));
    group.teacher_id = row.optional_text(QStringLiteral("teacher_id"));
    group.student_count = row.optional_integer(QStringLiteral("student_count"));
    group.notes = row.text(QStringLiteral("notes"));
    project.groups.insert_or_assign(group.id, group);
  });

  for_each_row(connection, "teaching_days", "ORDER BY schedule_profile_id, sort_order", [&](const Row& row) {
    TeachingDay day;
    day.id = row.text(QStringLiteral("id"));
    day.schedule_profile_id = row.text(QStringLiteral("schedule_profile_id"));
    day.weekday_key = row.integer(QStringLiteral("weekday_key"));
    day.name = row.text(QStringLiteral("name"));
    day.active = row.flag(QStringLiteral("active"));
    day.sort_order = row.integer(QStringLiteral("sort_order"));
    project.teaching_days.insert_or_assign(day.id, day);
  });

  for_each_row(connection, "bell_periods", "ORDER BY schedule_profile_id, sort_order", [&](const Row& row) {
    BellPeriod slot;
    slot.id = row.text(QStringLiteral("id"));
    slot.schedule_profile_id = row.text(QStringLiteral("schedule_profile_id"));
    slot.slot_type = row.text(QStringLiteral("slot_type"));
    // The three numbers are separate optionals because a slot may lack any of them; `slot_type` is
    // stored beside them and isn't checked against them here.
    slot.lesson_number = row.optional_integer(QStringLiteral("lesson_number"));
    slot.period_index = row.optional_integer(QStringLiteral("period_index"));
    slot.timetable_row = row.optional_integer(QStringLiteral("timetable_row"));
    slot.label = row.text(QStringLiteral("label"));
    slot.start_time = row.text(QStringLiteral("start_time"));
    slot.end_time = row.text(QStringLiteral("end_time"));
    slot.sort_order = row.integer(QStringLiteral("sort_order"));
    // A layout without the column has no way to switch a slot off, so its slots all count as
    // active.
    slot.active = row.flag_or(QStringLiteral("active"), true);
    slot.created_at = row.text(QStringLiteral("created_at"));
    slot.updated_at = row.text(QStringLiteral("updated_at"));
    project.bell_periods.insert_or_assign(slot.id, slot);
  });
}

void read_cards_and_structures(Connection& connection, ProjectAggregate& project) {
  // The three hashes must exist before the card loop, which looks up each card's lists by id.
  const QHash<QString, QStringList> teachers =
      optional_card_links(connection, "lesson_card_teachers", "teacher_id");
  const QHash<QString, QStringList> classes =
      optional_card_links(connection, "lesson_card_classes", "class_id");
  const QHash<QString, QStringList> rooms =
      optional_card_links(connection, "lesson_card_rooms", "room_id");
  for_each_row(connection, "lesson_cards", "ORDER BY created_at, id", [&](const Row& row) {
    LessonCard card;
    card.id = row.text(QStringLiteral("id"));
    card.subject_id = row.text(QStringLiteral("subject_id"));
    card.teacher_id = row.text(QStringLiteral("teacher_id"));
    card.class_id = row.text(QStringLiteral("class_id"));
    card.group_id = row.optional_text(QStringLiteral("group_id"));
    card.room_id = row.optional_text(QStringLiteral("room_id"));
    card.colour_key = row.text(QStringLiteral("colour_key"));
    card.duration_units = row.integer(QStringLiteral("duration_units"));
    card.week_mode = row.text(QStringLiteral("week_mode"));
    card.period_scope_kind = row.text(QStringLiteral("period_scope_kind"));
    card.teaching_period_id = row.optional_text(QStringLiteral("teaching_period_id"));
    card.weekly_weight_half_units = row.optional_integer(QStringLiteral("weekly_weight_half_units"));
    card.import_contract_kind = row.optional_text(QStringLiteral("import_contract_kind"));
    card.import_contract_version = row.optional_integer(QStringLiteral("import_contract_version"));
    card.import_assignment_hmac = row.optional_text(QStringLiteral("import_assignment_hmac"));
    card.import_unit_index = row.optional_integer(QStringLiteral("import_unit_index"));
    card.title_override = row.text(QStringLiteral("title_override"));
    card.notes = row.text(QStringLiteral("notes"));
    // In a layout without these columns a card counts towards the daily maximum, isn't locked and
    // takes part in planning. Only `is_locked` defaults to false.
    card.counts_towards_class_daily_max =
        row.flag_or(QStringLiteral("counts_towards_class_daily_max"), true);
    card.is_locked = row.flag_or(QStringLiteral("is_locked"), false);
    card.planning_enabled = row.flag_or(QStringLiteral("planning_enabled"), true);
    card.created_at = row.text(QStringLiteral("created_at"));
    card.updated_at = row.text(QStringLiteral("updated_at"));
    // The lists fall back to the single ids in the card's own row when no link rows exist for it.
    // The single fields keep their stored values even when the lists come from the link tables, so
    // both forms are filled.
    card.teacher_ids = teachers.value(card.id, QStringList{card.teacher_id});
    card.class_ids = classes.value(card.id, QStringList{card.class_id});
    // A room may be absent, so the fallback has two cases: `room_id` r3 without links gives the
    // list r3, and no `room_id` gives an empty list.
    card.room_ids = rooms.value(card.id, card.room_id ? QStringList{*card.room_id} : QStringList{});
    // `make_lesson_card` gets the card only now, after its id lists are filled in.
    project.lesson_cards.insert_or_assign(card.id, make_lesson_card(card));
  });

  for_each_row(connection, "placements", "ORDER BY teaching_day_id, bell_period_id, stack_order",
               [&](const Row& row) {
                 Placement placement;
                 placement.id = row.text(QStringLiteral("id"));
                 placement.lesson_card_id = row.text(QStringLiteral("lesson_card_id"));
                 placement.teaching_day_id = row.text(QStringLiteral("teaching_day_id"));
                 placement.bell_period_id = row.text(QStringLiteral("bell_period_id"));
                 placement.stack_order = row.integer(QStringLiteral("stack_order"));
                 placement.teaching_period_id = row.optional_text(QStringLiteral("teaching_period_id"));
                 placement.created_at = row.text(QStringLiteral("created_at"));
                 placement.updated_at = row.text(QStringLiteral("updated_at"));
                 // Keyed by the card's id, not by the placement's own id, so the aggregate holds
                 // at most one placement for a card. If a card had two rows, the one read last
                 // would stay, in the order of day, bell period and stack.
                 project.placements.insert_or_assign(placement.lesson_card_id, placement);
               });

  // A missing table leaves the project without structures and raises no error, whatever
  // `allow_legacy` says, since the flag isn't passed to this function.
  if (connection.has_table(QStringLiteral("lesson_structures"))) {
    for_each_row(connection, "lesson_structures", "ORDER BY created_at, id", [&](const Row& row) {
      LessonStructure structure;
      structure.id = row.text(QStringLiteral("id"));
      structure.display_name = row.text(QStringLiteral("display_name"));
      structure.mode = row.text(QStringLiteral("mode"));
      structure.required_weekly_weight_half_units =
          row.integer(QStringLiteral("required_weekly_weight_half_units"));
      structure.preset_code = row.optional_text(QStringLiteral("preset_code"));
      structure.template_code = row.text(QStringLiteral("template_code"));
      structure.preferred_time_window = row.text(QStringLiteral("preferred_time_window"));
      structure.created_at = row.text(QStringLiteral("created_at"));
      structure.updated_at = row.text(QStringLiteral("updated_at"));
      project.lesson_structures.insert_or_assign(structure.id, structure);
    });
  }
  // Tested apart from the structures table, so either may be missing alone. Whether an
  // occurrence's structure and card exist isn't looked up here.
  if (connection.has_table(QStringLiteral("lesson_structure_occurrences"))) {
    for_each_row(connection, "lesson_structure_occurrences", "ORDER BY structure_id, sort_order, id",
                 [&](const Row& row) {
                   LessonStructureOccurrence occurrence;
                   occurrence.id = row.text(QStringLiteral("id"));
                   occurrence.structure_id = row.text(QStringLiteral("structure_id"));
                   occurrence.lesson_card_id = row.text(QStringLiteral("lesson_card_id"));
                   occurrence.sort_order = row.integer(QStringLiteral("sort_order"));
                   occurrence.duration_units = row.integer(QStringLiteral("duration_units"));
                   occurrence.weekly_weight_half_units =
                       row.integer(QStringLiteral("weekly_weight_half_units"));
                   occurrence.label = row.text(QStringLiteral("label"));
                   occurrence.active = row.flag(QStringLiteral("active"));
                   occurrence.created_at = row.text(QStringLiteral("created_at"));
                   occurrence.updated_at = row.text(QStringLiteral("updated_at"));
                   project.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
                 });
  }
}

void read_rules_and_checks(Connection& connection, ProjectAggregate& project) {
  // The six link tables share the column names `rule_id` and `target_id`, so one clause fits them
  // all. Sorting by target id makes the lists the same however the links were inserted.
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

  for_each_row(connection, "timetable_rules", "ORDER BY priority, name, id", [&](const Row& row) {
    TimetableRule rule;
    rule.id = row.text(QStringLiteral("id"));
    rule.name = row.text(QStringLiteral("name"));
    rule.rule_type = row.text(QStringLiteral("rule_type"));
    rule.requirement_level = row.text(QStringLiteral("requirement_level"));
    // The configuration is stored as JSON text and decoded while the row is read, so an exception
    // from the decoder would stop the whole load, not just this rule.
    rule.config = decode_rule_config(row.text(QStringLiteral("config_json")));
    // The lists are given by position: teachers, classes, groups, subjects, rooms, profiles. All
    // have the same type, so the compiler wouldn't notice a swap. A kind without links yields an
    // empty list.
    rule.targets = RuleTargets{teachers.value(rule.id), classes.value(rule.id),
                               groups.value(rule.id),   subjects.value(rule.id),
                               rooms.value(rule.id),    profiles.value(rule.id)};
    rule.active = row.flag(QStringLiteral("active"));
    rule.priority = row.integer(QStringLiteral("priority"));
    rule.config_version = row.integer(QStringLiteral("config_version"));
    rule.notes = row.text(QStringLiteral("notes"));
    rule.created_at = row.text(QStringLiteral("created_at"));
    rule.updated_at = row.text(QStringLiteral("updated_at"));
    project.timetable_rules.insert_or_assign(rule.id, rule);
  });

  for_each_row(connection, "check_issue_suppressions", "ORDER BY fingerprint", [&](const Row& row) {
    IssueSuppression suppression;
    suppression.fingerprint = row.text(QStringLiteral("fingerprint"));
    suppression.reason = row.text(QStringLiteral("reason"));
    suppression.created_at = row.text(QStringLiteral("created_at"));
    suppression.updated_at = row.text(QStringLiteral("updated_at"));
    // A suppression has no id column of its own here; the fingerprint identifies it and is the
    // key.
    project.issue_suppressions.insert_or_assign(suppression.fingerprint, suppression);
  });

  // Unlike the project header, this row is optional: with an empty table the check state keeps its
  // initial values and nothing is thrown.
  for_each_row(connection, "project_check_state", "LIMIT 1", [&](const Row& row) {
    ProjectCheckState& state = project.check_state;
    state.last_run_at = row.optional_text(QStringLiteral("last_run_at"));
    state.last_run_signature = row.text(QStringLiteral("last_run_signature"));
    state.last_error_count = row.integer(QStringLiteral("last_error_count"));
    state.last_warning_count = row.integer(QStringLiteral("last_warning_count"));
    state.last_suggestion_count = row.integer(QStringLiteral("last_suggestion_count"));
  });
}

// A JSON whole number (not a boolean, not written with a fraction) from 1 to 24.
std::optional<int> json_latest_period(const QJsonValue& value) {
  // The variant keeps the kind of JSON value apart: a number held as an integer arrives as
  // LongLong, while true, 5.5, "5" and null have other types and are refused. Calling `toInt`
  // directly would hide these differences behind a default.
  const QVariant variant = value.toVariant();
  if (variant.typeId() != QMetaType::LongLong) {
    return std::nullopt;
  }
  // Kept at 64 bits until the range test has passed, so a huge number can't wrap into the allowed
  // range when it is narrowed.
  const qint64 number = variant.toLongLong();
  if (number < LATEST_PERIOD_MIN || number > LATEST_PERIOD_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(number);
}

}  // namespace

// Returns twelve values, the first for grade 1 and the last for grade 12. The JSON list is used
// whenever its column exists, and only a layout without it falls back to the three older band
// columns.
std::vector<int> latest_periods_by_grade(const Statement& profile_row) {
  const Row row(profile_row);
  const QString json_column = QStringLiteral("latest_periods_by_grade_json");
  if (row.has(json_column)) {
    // Makes the exception without throwing it, so that both failures below carry the same message.
    const auto damaged = [] {
      return std::invalid_argument("Az évfolyamonkénti legkésőbbi órák tárolt értéke sérült.");
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(row.text(json_column).toUtf8(), &error);
    // Text that isn't JSON, JSON that isn't a list, and a list of any length but twelve are all
    // damage. A shorter list isn't padded, because the position alone says which grade a value
    // belongs to.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 12) {
      throw damaged();
    }
    std::vector<int> values;
    for (const QJsonValue& value : document.array()) {
      // A single bad entry condemns the list: eleven good values and a 0 or a 25 raise the error
      // instead of mixing in a default.
      const std::optional<int> period = json_latest_period(value);
      if (!period) {
        throw damaged();
      }
      values.push_back(*period);
    }
    return values;
  }
  // Keeps two cases apart: a missing column gives the band's usual number, but a column that
  // exists with an unusable value gives nothing, which the test below treats as damage.
  const auto band = [&](const char* column, int fallback) {
    const QString name = QString::fromLatin1(column);
    return row.has(name) ? row.latest_period(name) : std::optional<int>(fallback);
  };
  const std::optional<int> lower = band("latest_period_grade_1_4", 5);
  const std::optional<int> middle = band("latest_period_grade_5_8", 8);
  const std::optional<int> upper = band("latest_period_grade_9_12", 9);
  // One unusable band drops all three. With 6, 30 and 9 stored, the 30 is out of range, so the
  // result is the default list and the 6 is lost too. Nothing is thrown here, unlike for a damaged
  // JSON list.
  if (!lower || !middle || !upper) {
    return {DEFAULT_LATEST_PERIODS_BY_GRADE.begin(), DEFAULT_LATEST_PERIODS_BY_GRADE.end()};
  }
  // The same spread by which the schema step that added the list filled it.
  const int early_middle = std::max(1, *middle - 1);
  // Grades 5 and 6 get one period less than grades 7 and 8, but never below 1. Bands of 5, 8 and 9
  // give 5, 5, 5, 5, 7, 7, 8, 8, 9, 9, 9, 9; a middle band of 1 stays 1 for all four of its
  // grades.
  return {*lower,  *lower,  *lower,  *lower,  early_middle, early_middle,
          *middle, *middle, *upper,  *upper,  *upper,       *upper};
}

int latest_period_unknown(const Statement& profile_row) {
  const Row row(profile_row);
  const QString column = QStringLiteral("latest_period_unknown");
  // As with the list, a column of the newer layout is binding: if it exists but holds no whole
  // number from 1 to 24, the load fails and no default is tried.
  if (row.has(column)) {
    const std::optional<int> value = row.latest_period(column);
    if (!value) {
      throw std::invalid_argument(
          "Az ismeretlen évfolyam legkésőbbi órájának tárolt értéke sérült.");
    }
    return *value;
  }
  // Older layouts borrow the limit of the highest band. Here a missing column and an unusable
  // value are treated alike, and both give 9.
  return row.latest_period(QStringLiteral("latest_period_grade_9_12")).value_or(9);
}

// The aggregate is a local, so an exception from any section leaves the caller with no half-filled
// project. The sections don't use each other's results, so their order only decides which error
// shows first. They run as separate SELECTs and no transaction is opened here, so seeing one state
// of a file that others may write depends on a transaction held by the caller.
ProjectAggregate read_all(Connection& connection, bool allow_legacy) {
  ProjectAggregate project;
  read_header(connection, project);
  read_import_mapping(connection, project);
  // The only section that receives `allow_legacy`; the others adapt to older layouts by looking
  // for the column or table itself.
  read_institution_and_sites(connection, project, allow_legacy);
  read_calendar(connection, project);
  read_master_data(connection, project);
  read_cards_and_structures(connection, project);
  read_rules_and_checks(connection, project);
  return project;
}

}  // namespace zorvek
