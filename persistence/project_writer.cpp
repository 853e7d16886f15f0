/*
 * Turns a ProjectAggregate into the rows of a project file over an open Connection. replace_all
 * clears the tables child first and then fills them parent first: the project and its institution,
 * sites and calendar, master data, cards and structures, and last import mappings, rules and check
 * state. The insert steps share nothing but the connection and the aggregate, so each relies on
 * the rows its predecessors have already written. Values are not validated here: an absent
 * required value is bound as null and left for the column constraint to refuse, which makes the
 * write fail. The rows go in piecemeal, so the caller has to hold a transaction around the whole
 * sequence.
 */
#include "persistence/project_writer.h"

#include "fingerprints/canonical_data.h"
#include "persistence/rule_config_json.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zorvek {

namespace {

// Children before parents, so that no RESTRICT reference blocks a delete.
constexpr std::array<std::string_view, 34> TABLES_TO_EMPTY = {
    "import_mapping_entries", "project_import_mapping_state", "rule_teachers", "rule_classes",
    "rule_groups", "rule_subjects", "rule_rooms", "rule_schedule_profiles", "timetable_rules",
    "check_issue_suppressions", "project_check_state", "lesson_structure_occurrences",
    "lesson_structures", "placements", "lesson_card_classes", "lesson_card_teachers",
    "lesson_card_rooms", "lesson_cards", "teaching_periods", "group_classes", "groups",
    "bell_periods", "teaching_days", "classes", "rooms", "subjects", "teachers",
    "education_branch_sites", "education_branches", "schedule_profiles", "site_travel_times",
    "sites", "institutions", "project",
};

// The insert of one row into the comma-separated `columns`, its values bound in their order.
Statement prepare_insert(Connection& connection, std::string_view table, std::string_view columns) {
  // The list starts with ?1, so `columns` must name at least one column. The commas are counted,
  // not the names: "rule_id, target_id" has one comma, so count is 2 and the values become "?1,
  // ?2". A trailing comma or a comma inside a name would throw the count off.
  std::string values = "?1";
  const auto count = std::count(columns.begin(), columns.end(), ',') + 1;
  for (int position = 2; position <= count; ++position) values += ", ?" + std::to_string(position);
  // Table and column names cannot be bound as parameters in SQL, so they are joined into the text.
  // The callers pass names written in this source; text from a project belongs in the bound
  // values.
  return connection.prepare("INSERT INTO " + std::string(table) + " (" + std::string(columns) + ") VALUES (" + values +
                            ")");
}

// An empty reference text means no reference: stored as null, never as a dangling "".
std::optional<QString> reference(const QString& id) {
  // isEmpty is true for a null QString as well as for "", so both end up as SQL null.
  return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// Folds the two ways of having no reference, an absent optional and a present but empty text, into
// the same null. With the overload above, callers need not care which form a record uses.
std::optional<QString> reference(const std::optional<QString>& id) {
  return id ? reference(*id) : std::nullopt;
}

// The value of a grade, or null (refused by the column) when the list is too short.
std::optional<int> grade_value(const std::vector<int>& latest_periods, std::size_t grade) {
  // Grades count from 1 and the list from 0, so grade 4 reads index 3. A list of exactly four
  // entries still has a grade 4, while one of three gives null. The grade must be at least 1,
  // because grade - 1 is unsigned and would wrap round for 0.
  return grade <= latest_periods.size() ? std::optional<int>(latest_periods[grade - 1])
                                        : std::nullopt;
}

// Keeps the whole list, where grade_value picks out single grades. This is the text that
// latest_periods_by_grade reads back from files of the newer layout.
QString latest_periods_json(const std::vector<int>& latest_periods) {
  return QString::fromUtf8(CanonicalData(latest_periods).json());
}

// Writes the ordered id list of one card into a link table: position 0 is the primary.
void insert_links(Statement& insert, const QString& card_id, const QStringList& ids) {
  // For the ids A and B this writes (card, A, 0, true) and (card, B, 1, false), so the order of
  // the list is what decides the primary. An empty list writes no row. The statement is taken by
  // reference because the caller prepares it once and reuses it for each card.
  for (qsizetype position = 0; position < ids.size(); ++position) {
    insert.execute(card_id, ids.at(position), static_cast<int>(position), position == 0);
  }
}

// Comes first because the project id written here is repeated in the project_id column of many
// later rows, the institution's among them.
void insert_project_and_institution(Connection& connection, const ProjectAggregate& project) {
  const ProjectMetadata& metadata = project.metadata;
  // The selected profile is set once the profiles exist.
  prepare_insert(connection, "project",
                 "id, institution_name, display_name, school_year, state, created_at, updated_at, "
                 "application_version, notes, ab_week_enabled, selected_schedule_profile_id")
      .execute(metadata.id, metadata.institution_name, metadata.display_name, metadata.school_year, metadata.state,
               metadata.created_at, metadata.updated_at, metadata.application_version, metadata.notes,
               metadata.ab_week_enabled, std::optional<QString>());

  // This row is bound by position instead of through execute, since the secret has to go in as a
  // blob and not as text. The numbers 1 to 5 must follow the column list, so a new column means
  // renumbering the ones after it.
  const ImportMappingState& mapping = project.import_mapping_state;
  Statement state = prepare_insert(connection, "project_import_mapping_state",
                                   "project_id, project_secret, fingerprint_version, created_at, updated_at");
  state.bind(1, metadata.id);
  state.bind_blob(2, mapping.project_secret);
  state.bind(3, mapping.fingerprint_version);
  state.bind(4, mapping.created_at);
  state.bind(5, mapping.updated_at);
  state.run();

  // A missing institution binds nulls, which the NOT NULL columns refuse.
  const std::optional<Institution>& institution = project.institution;
  // Takes a pointer to a member so that a single test for the institution serves all its text
  // columns. Example: field(&Institution::name) gives the name when there is an institution and
  // nullopt otherwise, without touching an empty optional.
  const auto field = [&](QString Institution::*member) {
    return institution ? std::optional<QString>((*institution).*member) : std::nullopt;
  };
  // Validation accepts an identifier with blanks around it; the file keeps the six digits.
  const std::optional<QString> om_identifier =
      institution ? std::optional<QString>(institution->om_identifier.trimmed()) : std::nullopt;
  // The insert runs even when the institution is absent, so the write fails here instead of
  // leaving a file with no institution row, which read_all would reject.
  prepare_insert(connection, "institutions",
                 "id, project_id, name, short_name, om_identifier, notes, created_at, updated_at")
      .execute(field(&Institution::id), metadata.id, field(&Institution::name), field(&Institution::short_name),
               om_identifier, field(&Institution::notes), field(&Institution::created_at),
               field(&Institution::updated_at));
}

// The order follows the references: travel times name two sites, teaching periods and branches
// name a schedule profile, and branch sites name both a branch and a site.
void insert_sites_and_calendar(Connection& connection, const ProjectAggregate& project) {
  Statement sites = prepare_insert(connection, "sites",
                                   "id, institution_id, name, short_name, address, active, sort_order, created_at, "
                                   "updated_at, notes");
  // The map key is not written, here or in the other map loops of this file: the id column comes
  // from the record itself. A record filed under a key that differs from its own id would
  // therefore be found under another key after reading.
  for (const auto& [id, site] : project.sites) {
    sites.execute(site.id, site.institution_id, site.name, site.short_name, site.address,
                  site.active, site.sort_order, site.created_at, site.updated_at, site.notes);
  }

  Statement travel = prepare_insert(connection, "site_travel_times",
                                    "id, from_site_id, to_site_id, travel_minutes, created_at, updated_at");
  for (const auto& [id, time] : project.site_travel_times) {
    travel.execute(time.id, time.from_site_id, time.to_site_id, time.travel_minutes,
                   time.created_at, time.updated_at);
  }

  // The afternoon start names a slot inserted later; that reference is checked at commit.
  Statement profiles =
      prepare_insert(connection, "schedule_profiles",
                     "id, institution_id, name, short_name, week_cycle_mode, first_week_type, "
                     "afternoon_start_period_id, active, sort_order, created_at, updated_at, notes, "
                     "regular_zero_period_policy, latest_period_grade_1_4, latest_period_grade_5_8, "
                     "latest_period_grade_9_12, student_gap_strength, weekly_distribution_strength, "
                     "placement_preservation_strength, latest_periods_by_grade_json, latest_period_unknown");
  for (const auto& [id, profile] : project.schedule_profiles) {
    // The three grade-band columns take the value of the highest grade of their band. If grades 1
    // to 4 have 5, 5, 6, 6, latest_period_grade_1_4 gets 6, and the 5 of the lower grades survives
    // in the JSON column alone. Both forms are written from this one list, so they cannot drift
    // apart.
    const std::vector<int>& grades = profile.latest_periods_by_grade;
    profiles.execute(profile.id, profile.institution_id, profile.name, profile.short_name,
                     profile.week_cycle_mode, profile.first_week_type,
                     reference(profile.afternoon_start_period_id), profile.active,
                     profile.sort_order, profile.created_at, profile.updated_at, profile.notes,
                     profile.regular_zero_period_policy, grade_value(grades, 4),
                     grade_value(grades, 8), grade_value(grades, 12), profile.student_gap_strength,
                     profile.weekly_distribution_strength,
                     profile.placement_preservation_strength, latest_periods_json(grades),
                     profile.latest_period_unknown);
  }

  // project_id is taken from the metadata, not from the period, so the rows belong to the project
  // row written before them.
  Statement periods = prepare_insert(connection, "teaching_periods",
                                     "id, project_id, schedule_profile_id, name, short_name, start_date, end_date, "
                                     "sort_order, created_at, updated_at");
  for (const auto& [id, period] : project.teaching_periods) {
    periods.execute(period.id, project.metadata.id, period.schedule_profile_id, period.name,
                    period.short_name, period.start_date, period.end_date, period.sort_order,
                    period.created_at, period.updated_at);
  }

  Statement branches =
      prepare_insert(connection, "education_branches",
                     "id, institution_id, name, short_name, branch_type, grade_from, grade_to, grade_label, "
                     "schedule_profile_id, active, sort_order, created_at, updated_at, notes");
  for (const auto& [id, branch] : project.education_branches) {
    branches.execute(branch.id, branch.institution_id, branch.name, branch.short_name,
                     branch.branch_type, branch.grade_from, branch.grade_to, branch.grade_label,
                     branch.schedule_profile_id, branch.active, branch.sort_order,
                     branch.created_at, branch.updated_at, branch.notes);
  }

  Statement branch_sites =
      prepare_insert(connection, "education_branch_sites", "education_branch_id, site_id, is_primary");
  // The primary flag is stored as the link carries it. Card links differ: insert_links derives
  // theirs from the position in the list.
  for (const EducationBranchSite& link : project.education_branch_sites) {
    branch_sites.execute(link.education_branch_id, link.site_id, link.is_primary);
  }

  // There is no WHERE because the table holds just the one project row inserted earlier. This has
  // to stay after the loop over the profiles, since the selected id names one of their rows. An
  // empty selection leaves the column null.
  connection.prepare("UPDATE project SET selected_schedule_profile_id = ?1")
      .execute(reference(project.selected_schedule_profile_id));
}

// Teachers come before the classes that name a homeroom teacher, classes before the rooms that
// name a home class, and subjects, teachers and classes before the groups that name all three.
void insert_master_data(Connection& connection, const ProjectAggregate& project) {
  Statement teachers =
      prepare_insert(connection, "teachers",
                     "id, name, specialty, email, active, created_at, updated_at, sort_order, color_mode, "
                     "color_value");
  for (const auto& [id, teacher] : project.teachers) {
    teachers.execute(teacher.id, teacher.name, teacher.specialty, teacher.email, teacher.active,
                     teacher.created_at, teacher.updated_at, teacher.sort_order,
                     teacher.color_mode, teacher.color_value);
  }

  // A class without a branch assignment binds null, which the column refuses.
  Statement classes = prepare_insert(connection, "classes",
                                     "id, name, code, education_branch_id, active, created_at, updated_at, sort_order, "
                                     "grade_label, site_id, homeroom_teacher_id, student_count, notes, color_mode, "
                                     "color_value");
  for (const auto& [id, entity] : project.classes) {
    // The branch is not read from the class record: the project looks it up by the class id. It is
    // passed on without reference(), unlike the optional site and homeroom teacher.
    classes.execute(entity.id, entity.name, entity.code, project.class_branch_id(entity.id),
                    entity.active, entity.created_at, entity.updated_at, entity.sort_order,
                    entity.grade_label, reference(entity.site_id),
                    reference(entity.homeroom_teacher_id), entity.student_count, entity.notes,
                    entity.color_mode, entity.color_value);
  }

  Statement rooms = prepare_insert(connection, "rooms",
                                   "id, name, code, site_id, active, created_at, updated_at, sort_order, room_type, "
                                   "capacity, notes, home_class_id");
  for (const auto& [id, room] : project.rooms) {
    // The site of a room is also looked up through the project, by room id. Here it passes through
    // reference(), so a room with no site is stored with a null instead of being refused.
    rooms.execute(room.id, room.name, room.code, reference(project.room_site_id(room.id)),
                  room.active, room.created_at, room.updated_at, room.sort_order, room.room_type,
                  room.capacity, room.notes, reference(room.home_class_id));
  }

  Statement subjects = prepare_insert(
      connection, "subjects", "id, name, code, active, created_at, updated_at, sort_order, color_mode, color_value");
  for (const auto& [id, entity] : project.subjects) {
    subjects.execute(entity.id, entity.name, entity.code, entity.active, entity.created_at,
                     entity.updated_at, entity.sort_order, entity.color_mode, entity.color_value);
  }

  Statement groups = prepare_insert(connection, "groups",
                                    "id, class_id, name, code, active, created_at, updated_at, sort_order, group_type, "
                                    "subject_id, teacher_id, student_count, notes");
  for (const auto& [id, group] : project.groups) {
    groups.execute(group.id, group.class_id, group.name, group.code, group.active,
                   group.created_at, group.updated_at, group.sort_order, group.group_type,
                   reference(group.subject_id), reference(group.teacher_id), group.student_count,
                   group.notes);
  }

  // A second pass over the groups, made when all group rows exist. The place in class_ids()
  // becomes sort_order, so a group of classes A and B gives (group, A, 0) and (group, B, 1), and
  // the order can be restored on reading.
  Statement group_classes = prepare_insert(connection, "group_classes", "group_id, class_id, sort_order");
  for (const auto& [id, group] : project.groups) {
    const QStringList class_ids = group.class_ids();
    for (qsizetype position = 0; position < class_ids.size(); ++position) {
      group_classes.execute(group.id, class_ids.at(position), static_cast<int>(position));
    }
  }

  Statement days =
      prepare_insert(connection, "teaching_days", "id, schedule_profile_id, weekday_key, name, active, sort_order");
  for (const auto& [id, day] : project.teaching_days) {
    days.execute(day.id, day.schedule_profile_id, day.weekday_key, day.name, day.active,
                 day.sort_order);
  }

  // These rows settle the afternoon start that the profiles already name. A profile whose
  // afternoon slot is not among them passes its own insert and makes the commit fail instead.
  Statement bell_periods =
      prepare_insert(connection, "bell_periods",
                     "id, schedule_profile_id, slot_type, lesson_number, period_index, timetable_row, "
                     "label, start_time, end_time, sort_order, active, created_at, updated_at");
  for (const auto& [id, slot] : project.bell_periods) {
    bell_periods.execute(slot.id, slot.schedule_profile_id, slot.slot_type, slot.lesson_number,
                  slot.period_index, slot.timetable_row, slot.label, slot.start_time,
                  slot.end_time, slot.sort_order, slot.active, slot.created_at, slot.updated_at);
  }
}

// Relies on the teachers, classes, subjects, groups, rooms, days and slots of insert_master_data,
// and on the teaching periods written with the calendar.
void insert_cards_and_structures(Connection& connection, const ProjectAggregate& project) {
  Statement cards =
      prepare_insert(connection, "lesson_cards",
                     "id, subject_id, teacher_id, class_id, group_id, room_id, colour_key, duration_units, "
                     "week_mode, period_scope_kind, teaching_period_id, weekly_weight_half_units, "
                     "import_contract_kind, import_contract_version, import_assignment_hmac, "
                     "import_unit_index, title_override, notes, counts_towards_class_daily_max, is_locked, "
                     "planning_enabled, created_at, updated_at");
  Statement card_classes =
      prepare_insert(connection, "lesson_card_classes", "lesson_card_id, class_id, sort_order, is_primary");
  Statement card_teachers =
      prepare_insert(connection, "lesson_card_teachers", "lesson_card_id, teacher_id, sort_order, is_primary");
  Statement card_rooms =
      prepare_insert(connection, "lesson_card_rooms", "lesson_card_id, room_id, sort_order, is_primary");
  for (const auto& [id, card] : project.lesson_cards) {
    // The lists are fetched once and used for both the card row and its link rows, so the single
    // id in the card row and the primary link come from the same first entry.
    const QStringList teacher_ids = card.all_teacher_ids();
    const QStringList class_ids = card.all_class_ids();
    const QStringList room_ids = card.all_room_ids();
    // value(0, fallback) gives the first id, or the card's own single field when the list is
    // empty. Teachers T2 and T5 put T2 in teacher_id and both in lesson_card_teachers. With an
    // empty list teacher_id still gets card.teacher_id, but no link row is written. Rooms have no
    // such fallback: an empty list means null, and the test also keeps first() from being called
    // on an empty list.
    cards.execute(card.id, card.subject_id, teacher_ids.value(0, card.teacher_id),
                  class_ids.value(0, card.class_id), reference(card.group_id),
                  room_ids.isEmpty() ? std::nullopt : std::optional<QString>(room_ids.first()),
                  card.colour_key, card.duration_units, card.week_mode, card.period_scope_kind,
                  reference(card.teaching_period_id), card.weekly_weight_half_units,
                  card.import_contract_kind, card.import_contract_version,
                  card.import_assignment_hmac, card.import_unit_index, card.title_override,
                  card.notes, card.counts_towards_class_daily_max, card.is_locked,
                  card.planning_enabled, card.created_at, card.updated_at);
    // The link rows carry the card's id, so they follow the insert of the card itself.
    insert_links(card_classes, card.id, class_ids);
    insert_links(card_teachers, card.id, teacher_ids);
    insert_links(card_rooms, card.id, room_ids);
  }

  Statement placements =
      prepare_insert(connection, "placements",
                     "id, lesson_card_id, teaching_day_id, bell_period_id, stack_order, teaching_period_id, "
                     "created_at, updated_at");
  // A placement joins a card, a day and a slot, all written by now. Its teaching period is
  // optional and becomes null when empty.
  for (const auto& [card_id, placement] : project.placements) {
    placements.execute(placement.id, placement.lesson_card_id, placement.teaching_day_id,
                       placement.bell_period_id, placement.stack_order,
                       reference(placement.teaching_period_id), placement.created_at,
                       placement.updated_at);
  }

  Statement structures =
      prepare_insert(connection, "lesson_structures",
                     "id, project_id, display_name, mode, preset_code, template_code, "
                     "required_weekly_weight_half_units, preferred_time_window, created_at, updated_at");
  for (const auto& [id, structure] : project.lesson_structures) {
    structures.execute(structure.id, project.metadata.id, structure.display_name, structure.mode,
                       structure.preset_code, structure.template_code,
                       structure.required_weekly_weight_half_units,
                       structure.preferred_time_window, structure.created_at,
                       structure.updated_at);
  }

  // An occurrence names both a structure and a card, so it has to come after both loops. Its
  // duration and weekly weight are its own fields, written as they stand and not compared with
  // those of the card.
  Statement occurrences = prepare_insert(connection, "lesson_structure_occurrences",
                                         "id, structure_id, lesson_card_id, sort_order, duration_units, "
                                         "weekly_weight_half_units, label, active, created_at, updated_at");
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    occurrences.execute(occurrence.id, occurrence.structure_id, occurrence.lesson_card_id,
                        occurrence.sort_order, occurrence.duration_units,
                        occurrence.weekly_weight_half_units, occurrence.label,
                        occurrence.active, occurrence.created_at, occurrence.updated_at);
  }

}

}  // namespace

// Begins and commits nothing itself. Within the caller's transaction a failure at any step can be
// rolled back to the old rows. Without one, the deletes would already be final, and the afternoon
// start of a profile would be checked as soon as the profile is inserted, before its slot exists.
void replace_all(Connection& connection, const ProjectAggregate& project) {
  // These two references would block deleting the profiles and slots they name.
  connection.execute("UPDATE project SET selected_schedule_profile_id = NULL");
  // Slots carry the id of their profile and a profile the id of its afternoon slot, so the two
  // tables point at each other and no order of deletes alone would do. Clearing one side breaks
  // the circle.
  connection.execute("UPDATE schedule_profiles SET afternoon_start_period_id = NULL");
  // The list names each table that the insert functions fill. A new table needs an insert and an
  // entry here, placed before the tables it refers to. If the entry is forgotten, its old rows
  // stay and can block a later delete or collide with the new inserts.
  for (const std::string_view table : TABLES_TO_EMPTY) {
    connection.execute("DELETE FROM " + std::string(table));
  }
  // The common entities go first because the rules' target rows name teachers, classes, groups,
  // subjects, rooms and profiles by id.
  insert_common_entities(connection, project);
  insert_import_mappings(connection, project);
  insert_rules_and_check_state(connection, project);
}

// Deletes nothing, so the tables must be empty beforehand: leftover rows could clash with the new
// ids, and the update of the selected profile would reach any other project row too. The four
// steps must keep this order, as each names rows of the ones before it.
void insert_common_entities(Connection& connection, const ProjectAggregate& project) {
  insert_project_and_institution(connection, project);
  insert_sites_and_calendar(connection, project);
  insert_master_data(connection, project);
  insert_cards_and_structures(connection, project);
}

// Needs the project row. The HMAC and hash values are written exactly as the entries hold them;
// nothing is recomputed here from the secret stored with the mapping state.
void insert_import_mappings(Connection& connection, const ProjectAggregate& project) {
  Statement entries =
      prepare_insert(connection, "import_mapping_entries",
                     "id, project_id, source_contract_kind, source_contract_version, source_identity_kind, "
                     "source_identity_hmac, target_entity_type, target_entity_id, institution_scope_hash, "
                     "school_year_scope_hash, active, created_at, last_used_at");
  for (const auto& [id, entry] : project.import_mappings) {
    entries.execute(entry.id, project.metadata.id, entry.source_contract_kind,
                    entry.source_contract_version, entry.source_identity_kind,
                    entry.source_identity_hmac, entry.target_entity_type, entry.target_entity_id,
                    entry.institution_scope_hash, entry.school_year_scope_hash, entry.active,
                    entry.created_at, entry.last_used_at);
  }
}

// Needs the project row and, for the targets, the rows of insert_common_entities.
void insert_rules_and_check_state(Connection& connection, const ProjectAggregate& project) {
  const QString& project_id = project.metadata.id;
  Statement rules =
      prepare_insert(connection, "timetable_rules",
                     "id, project_id, name, rule_type, requirement_level, active, priority, config_version, "
                     "config_json, notes, created_at, updated_at");
  // All rules are written before any target, since the target rows name them by id. config_version
  // is copied from the record and not derived from the encoded configuration, so the two have to
  // agree in the aggregate.
  for (const auto& [id, rule] : project.timetable_rules) {
    rules.execute(rule.id, project_id, rule.name, rule.rule_type, rule.requirement_level,
                  rule.active, rule.priority, rule.config_version,
                  encode_rule_config(rule.config), rule.notes, rule.created_at, rule.updated_at);
  }

  // Pairs each link table with the member of RuleTargets that fills it. The tables share the
  // column names rule_id and target_id, which lets one loop serve them all; a new kind of target
  // needs one more pair and a larger array size.
  const std::array<std::pair<std::string_view, QStringList RuleTargets::*>, 6> target_tables = {{
      {"rule_teachers", &RuleTargets::teachers},
      {"rule_classes", &RuleTargets::classes},
      {"rule_groups", &RuleTargets::groups},
      {"rule_subjects", &RuleTargets::subjects},
      {"rule_rooms", &RuleTargets::rooms},
      {"rule_schedule_profiles", &RuleTargets::schedule_profiles},
  }};
  // One statement is prepared per table and then run over all rules. A rule with two teachers and
  // one room gives two rows in rule_teachers, one in rule_rooms and none in the other four.
  for (const auto& [table, member] : target_tables) {
    Statement targets = prepare_insert(connection, table, "rule_id, target_id");
    for (const auto& [id, rule] : project.timetable_rules) {
      // No position is stored for targets, unlike the links of cards and groups, so the order of
      // this list is not recorded in the file.
      for (const QString& target_id : rule.targets.*member) {
        targets.execute(rule.id, target_id);
      }
    }
  }

  Statement suppressions =
      prepare_insert(connection, "check_issue_suppressions", "project_id, fingerprint, reason, created_at, updated_at");
  // The project id comes from the metadata and the fingerprint from the suppression itself, not
  // from the map key.
  for (const auto& [fingerprint, suppression] : project.issue_suppressions) {
    suppressions.execute(project_id, suppression.fingerprint, suppression.reason,
                         suppression.created_at, suppression.updated_at);
  }

  // Exactly one row is written, whatever the state holds, so a project with no recorded check run
  // still gets its row.
  const ProjectCheckState& state = project.check_state;
  prepare_insert(connection, "project_check_state",
                 "project_id, last_run_at, last_run_signature, last_error_count, last_warning_count, "
                 "last_suggestion_count")
      .execute(project_id, state.last_run_at, state.last_run_signature, state.last_error_count,
               state.last_warning_count, state.last_suggestion_count);
}

}  // namespace zorvek
