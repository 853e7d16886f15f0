/*
 * Turns a project aggregate into a flat export snapshot: small converters copy the project's
 * records into plain snapshot records, shared templates collect and sort them, and
 * build_export_snapshot assembles the result. The fixed sort orders matter beyond display, because
 * snapshot_fingerprint serialises the lists as they stand and a different order would give a
 * different canonical value. The fingerprint is therefore computed last, over lists that are
 * already filled and sorted. Parallel rules are compiled through the planning graph into card
 * relations, which travel with the snapshot but are not among the fingerprinted members.
 */
#include "exporting/snapshots.h"

#include "application/checks/compound_planning_graph.h"
#include "domain/folded_text.h"
#include "domain/record_order.h"
#include "domain/text_rules.h"
#include "fingerprints/canonical_data.h"
#include "fingerprints/canonical_record.h"
#include "fingerprints/stable_fingerprint.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

// Sorts by a key computed once per record instead of inside each comparison. std::sort does not
// preserve the input order of equal keys, so a repeatable result rests on entity_order_less
// telling any two records apart.
template <class Record>
void sort_entities(std::vector<Record>& records) {
  std::vector<std::pair<EntityOrderKey, Record>> keyed;
  keyed.reserve(records.size());
  for (Record& record : records) {
    // The key has to be taken before the record is moved into the pair; afterwards the record's
    // strings and lists are in a moved-from state.
    EntityOrderKey key = entity_order_key(record);
    keyed.emplace_back(std::move(key), std::move(record));
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& left, const auto& right) { return entity_order_less(left.first, right.first); });
  // clear() leaves the vector's capacity in place, so putting the same number of records back
  // needs no reallocation. The pairs are bound by reference below, which lets each record be moved
  // out rather than copied.
  records.clear();
  for (auto& [key, record] : keyed) records.push_back(std::move(record));
}

// The records that `make` gives for the project's records of one kind, in the map's order.
template <class Entities, class Make>
auto records_of(const Entities& entities, Make make) {
  // The element type is whatever `make` returns for a const reference to the map's mapped type, so
  // one template serves every converter: with day_record it is a vector of SnapshotDay. An empty
  // map gives an empty vector.
  std::vector<std::invoke_result_t<Make, const typename Entities::value_type::second_type&>> records;
  records.reserve(entities.size());
  for (const auto& [id, entity] : entities) records.push_back(make(entity));
  return records;
}

// The records that `make` gives for the project's entities of one kind, in entity order.
template <class Entities, class Make>
auto sorted_entity_records(const Entities& entities, Make make) {
  // Conversion comes first, so the order key is read from the finished snapshot record and not
  // from the project's own type. That is why profiles, which have a record type of their own, can
  // share this path with the entities.
  auto records = records_of(entities, make);
  sort_entities(records);
  return records;
}

// The records that `make` gives for the project's records of one kind, in the order `less` gives.
template <class Entities, class Make, class Less>
auto sorted_records(const Entities& entities, Make make, Less less) {
  // `less` must be a strict weak ordering. The comparators passed in from this file that end on
  // the id leave no ties between records with different ids, which makes the unstable std::sort
  // repeatable.
  auto records = records_of(entities, make);
  std::sort(records.begin(), records.end(), less);
  return records;
}

// The designated initialisers here and in the converters below must follow the member order of the
// snapshot struct; C++ rejects them in any other order.
SnapshotProfile profile_record(const ScheduleProfile& profile) {
  return {.id = profile.id,
          .name = profile.name,
          .short_name = profile.short_name,
          .week_cycle_mode = profile.week_cycle_mode,
          .first_week_type = profile.first_week_type,
          .active = profile.active,
          .sort_order = profile.sort_order};
}

// Sites have a short name where classes, groups, subjects and rooms have a code; it is stored in
// the shared `code` member so readers find the abbreviation in one place.
SnapshotEntity site_entity(const Site& site) {
  return {.id = site.id, .name = site.name, .code = site.short_name, .active = site.active, .sort_order = site.sort_order};
}

// The short name goes into `code` here as well, and profile_id ties the branch to its schedule
// profile. Members not named, such as site_id, keep their defaults.
SnapshotEntity branch_entity(const EducationBranch& branch) {
  return {.id = branch.id,
          .name = branch.name,
          .code = branch.short_name,
          .active = branch.active,
          .sort_order = branch.sort_order,
          .profile_id = branch.schedule_profile_id};
}

// No code is set for a teacher, so that member keeps its default; output that prints codes has to
// cope with this.
SnapshotEntity teacher_entity(const Teacher& teacher) {
  return {.id = teacher.id, .name = teacher.name, .active = teacher.active, .sort_order = teacher.sort_order};
}

// Needs the whole project because the branch is looked up through the aggregate instead of being
// read from the class. A class without a branch gets an empty branch_id, so readers test for an
// empty string and not for a missing value.
SnapshotEntity class_entity(const ProjectAggregate& project, const NamedEntity& entity) {
  return {.id = entity.id,
          .name = entity.name,
          .code = entity.code,
          .active = entity.active,
          .sort_order = entity.sort_order,
          .site_id = entity.site_id,
          .branch_id = project.class_branch_id(entity.id).value_or(QString()),
          .grade_label = entity.grade_label,
          .color_mode = entity.color_mode,
          .color_value = entity.color_value};
}

SnapshotEntity group_entity(const Group& group) {
  // A group that lists no source classes stands for its single class_id: with no sources and
  // class_id "c1" the result is ["c1"], while sources ["c3", "c2"] ignore class_id and become
  // ["c2", "c3"] after the sort.
  QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
  // Sorting makes the record independent of the order in which the classes were stored, so
  // reordering them alone does not alter the group's canonical form.
  std::sort(sources.begin(), sources.end(), code_point_less);
  return {.id = group.id,
          .name = group.name,
          .code = group.code,
          .active = group.active,
          .sort_order = group.sort_order,
          .source_class_ids = std::move(sources)};
}

SnapshotEntity subject_entity(const NamedEntity& subject) {
  return {.id = subject.id,
          .name = subject.name,
          .code = subject.code,
          .active = subject.active,
          .sort_order = subject.sort_order,
          .color_mode = subject.color_mode,
          .color_value = subject.color_value};
}

// The site comes from the aggregate, empty when there is none. Of the notes only the parsed export
// name is carried over, so other text in a room's notes does not reach the room's record.
SnapshotEntity room_entity(const ProjectAggregate& project, const Room& room) {
  return {.id = room.id,
          .name = room.name,
          .code = room.code,
          .active = room.active,
          .sort_order = room.sort_order,
          .site_id = project.room_site_id(room.id).value_or(QString()),
          .export_name = room_kreta_export_name(room.notes)};
}

SnapshotDay day_record(const TeachingDay& day) {
  return {.id = day.id,
          .profile_id = day.schedule_profile_id,
          .weekday_key = day.weekday_key,
          .name = day.name,
          .active = day.active,
          .sort_order = day.sort_order};
}

SnapshotSlot slot_record(const BellPeriod& period) {
  return {.id = period.id,
          .profile_id = period.schedule_profile_id,
          .slot_type = period.slot_type,
          .lesson_number = period.lesson_number,
          .period_index = period.period_index,
          .label = period.label,
          .start_time = period.start_time,
          .end_time = period.end_time,
          .sort_order = period.sort_order};
}

// The foreign keys get shorter names here: lesson_card_id becomes card_id, teaching_day_id day_id
// and bell_period_id slot_id. They still hold the ids found in the snapshot's cards, days and
// time_slots.
SnapshotPlacement placement_record(const Placement& placement) {
  return {.id = placement.id,
          .card_id = placement.lesson_card_id,
          .day_id = placement.teaching_day_id,
          .slot_id = placement.bell_period_id,
          .stack_order = placement.stack_order};
}

// A missing weekly weight is stored as 0, so the snapshot cannot tell it from an explicit 0.
// room_ids is derived from the optional room_id and holds one id or none, whereas teacher_ids and
// class_ids come from the card's own collecting methods.
SnapshotCard card_record(const LessonCard& card) {
  return {.id = card.id,
          .subject_id = card.subject_id,
          .teacher_id = card.teacher_id,
          .class_id = card.class_id,
          .group_id = card.group_id,
          .room_id = card.room_id,
          .duration_units = card.duration_units,
          .week_mode = card.week_mode,
          .weekly_weight_half_units = card.weekly_weight_half_units.value_or(0),
          .title_override = card.title_override,
          .notes = card.notes,
          .teacher_ids = card.all_teacher_ids(),
          .room_ids = card.room_id ? QStringList{*card.room_id} : QStringList{},
          .class_ids = card.all_class_ids(),
          .counts_towards_class_daily_max = card.counts_towards_class_daily_max,
          .planning_enabled = card.planning_enabled};
}

// The rule's configuration is flattened to canonical JSON text. It can then be fingerprinted as an
// ordinary string member, and a reader that needs its values has to parse it again.
SnapshotRule rule_record(const TimetableRule& rule) {
  return {.id = rule.id,
          .rule_type = rule.rule_type,
          .requirement_level = rule.requirement_level,
          .active = rule.active,
          .priority = rule.priority,
          .config_json = QString::fromUtf8(CanonicalData(rule.config).json()),
          .teachers = rule.targets.teachers,
          .classes = rule.targets.classes,
          .groups = rule.targets.groups,
          .subjects = rule.targets.subjects,
          .rooms = rule.targets.rooms,
          .profiles = rule.targets.schedule_profiles};
}

// The orders in which outputs list the records that are not entities.
bool day_less(const SnapshotDay& left, const SnapshotDay& right) {
  // Days of one profile stay together. Within it weekday_key outranks sort_order: a day with the
  // smaller weekday_key and sort_order 9 still precedes one with a larger weekday_key and
  // sort_order 0.
  if (left.profile_id != right.profile_id) return code_point_less(left.profile_id, right.profile_id);
  if (left.weekday_key != right.weekday_key) return left.weekday_key < right.weekday_key;
  if (left.sort_order != right.sort_order) return left.sort_order < right.sort_order;
  return code_point_less(left.id, right.id);
}

// Only slots of the same profile are compared by time; the profile id decides first, so the bell
// schedules of two profiles are never interleaved.
bool slot_less(const SnapshotSlot& left, const SnapshotSlot& right) {
  if (left.profile_id != right.profile_id) return code_point_less(left.profile_id, right.profile_id);
  return slot_time_less(left, right);
}

bool card_less(const SnapshotCard& left, const SnapshotCard& right) { return code_point_less(left.id, right.id); }

// Keeps placements of the same day and slot next to each other, in stack order. Day and slot are
// compared by id, not by weekday or clock time, so the list is not chronological; output that
// needs that order must take it from days and time_slots.
bool placement_less(const SnapshotPlacement& left, const SnapshotPlacement& right) {
  if (left.day_id != right.day_id) return code_point_less(left.day_id, right.day_id);
  if (left.slot_id != right.slot_id) return code_point_less(left.slot_id, right.slot_id);
  if (left.stack_order != right.stack_order) return left.stack_order < right.stack_order;
  if (left.card_id != right.card_id) return code_point_less(left.card_id, right.card_id);
  return code_point_less(left.id, right.id);
}

// Lower priority numbers come first. Type and then id settle ties, so rules with equal priority
// still have a fixed order.
bool rule_less(const SnapshotRule& left, const SnapshotRule& right) {
  if (left.priority != right.priority) return left.priority < right.priority;
  if (left.rule_type != right.rule_type) return code_point_less(left.rule_type, right.rule_type);
  return code_point_less(left.id, right.id);
}

// Every fingerprinted field of each snapshot record under its own name: the record's canonical
// form is one object of these members.
constexpr auto SNAPSHOT_ENTITY_FIELDS = std::tuple{
    record_field("id", &SnapshotEntity::id),
    record_field("name", &SnapshotEntity::name),
    record_field("code", &SnapshotEntity::code),
    record_field("active", &SnapshotEntity::active),
    record_field("sort_order", &SnapshotEntity::sort_order),
    record_field("site_id", &SnapshotEntity::site_id),
    record_field("branch_id", &SnapshotEntity::branch_id),
    record_field("profile_id", &SnapshotEntity::profile_id),
    record_field("source_class_ids", &SnapshotEntity::source_class_ids),
    record_field("grade_label", &SnapshotEntity::grade_label),
    record_field("color_mode", &SnapshotEntity::color_mode),
    record_field("color_value", &SnapshotEntity::color_value),
    record_field("export_name", &SnapshotEntity::export_name)};

// These field tables decide what the fingerprint sees: a member added to a snapshot struct has no
// effect on it until it is listed in the matching table. The quoted names are part of the
// canonical form, so renaming one changes the fingerprint even when the data is the same.
constexpr auto SNAPSHOT_PROFILE_FIELDS = std::tuple{
    record_field("id", &SnapshotProfile::id),
    record_field("name", &SnapshotProfile::name),
    record_field("short_name", &SnapshotProfile::short_name),
    record_field("week_cycle_mode", &SnapshotProfile::week_cycle_mode),
    record_field("first_week_type", &SnapshotProfile::first_week_type),
    record_field("active", &SnapshotProfile::active),
    record_field("sort_order", &SnapshotProfile::sort_order)};

constexpr auto SNAPSHOT_DAY_FIELDS = std::tuple{
    record_field("id", &SnapshotDay::id),
    record_field("profile_id", &SnapshotDay::profile_id),
    record_field("weekday_key", &SnapshotDay::weekday_key),
    record_field("name", &SnapshotDay::name),
    record_field("active", &SnapshotDay::active),
    record_field("sort_order", &SnapshotDay::sort_order)};

constexpr auto SNAPSHOT_SLOT_FIELDS = std::tuple{
    record_field("id", &SnapshotSlot::id),
    record_field("profile_id", &SnapshotSlot::profile_id),
    record_field("slot_type", &SnapshotSlot::slot_type),
    record_field("lesson_number", &SnapshotSlot::lesson_number),
    record_field("period_index", &SnapshotSlot::period_index),
    record_field("label", &SnapshotSlot::label),
    record_field("start_time", &SnapshotSlot::start_time),
    record_field("end_time", &SnapshotSlot::end_time),
    record_field("sort_order", &SnapshotSlot::sort_order)};

// Both the single references and the derived id lists are included, so a change in a card's
// further teachers or classes shows even when teacher_id and class_id stay the same.
constexpr auto SNAPSHOT_CARD_FIELDS = std::tuple{
    record_field("id", &SnapshotCard::id),
    record_field("subject_id", &SnapshotCard::subject_id),
    record_field("teacher_id", &SnapshotCard::teacher_id),
    record_field("class_id", &SnapshotCard::class_id),
    record_field("group_id", &SnapshotCard::group_id),
    record_field("room_id", &SnapshotCard::room_id),
    record_field("duration_units", &SnapshotCard::duration_units),
    record_field("week_mode", &SnapshotCard::week_mode),
    record_field("weekly_weight_half_units", &SnapshotCard::weekly_weight_half_units),
    record_field("title_override", &SnapshotCard::title_override),
    record_field("notes", &SnapshotCard::notes),
    record_field("teacher_ids", &SnapshotCard::teacher_ids),
    record_field("room_ids", &SnapshotCard::room_ids),
    record_field("class_ids", &SnapshotCard::class_ids),
    record_field("counts_towards_class_daily_max", &SnapshotCard::counts_towards_class_daily_max),
    record_field("planning_enabled", &SnapshotCard::planning_enabled)};

constexpr auto SNAPSHOT_PLACEMENT_FIELDS = std::tuple{
    record_field("id", &SnapshotPlacement::id),
    record_field("card_id", &SnapshotPlacement::card_id),
    record_field("day_id", &SnapshotPlacement::day_id),
    record_field("slot_id", &SnapshotPlacement::slot_id),
    record_field("stack_order", &SnapshotPlacement::stack_order)};

// config_json enters as one string, so any difference in its text counts. It is produced by the
// canonical serialiser in rule_record, not copied from stored text.
constexpr auto SNAPSHOT_RULE_FIELDS = std::tuple{
    record_field("id", &SnapshotRule::id),
    record_field("rule_type", &SnapshotRule::rule_type),
    record_field("requirement_level", &SnapshotRule::requirement_level),
    record_field("active", &SnapshotRule::active),
    record_field("priority", &SnapshotRule::priority),
    record_field("config_json", &SnapshotRule::config_json),
    record_field("teachers", &SnapshotRule::teachers),
    record_field("classes", &SnapshotRule::classes),
    record_field("groups", &SnapshotRule::groups),
    record_field("subjects", &SnapshotRule::subjects),
    record_field("rooms", &SnapshotRule::rooms),
    record_field("profiles", &SnapshotRule::profiles)};

// Keeps the order of the records and does no sorting itself, so callers must pass lists in their
// fixed order. An empty list still yields an empty canonical list, not an absent member.
template <class Record, class Fields>
CanonicalData canonical_list(const std::vector<Record>& records, const Fields& fields) {
  CanonicalData::List list;
  list.reserve(records.size());
  for (const Record& record : records) list.push_back(canonical_record(record, fields));
  return CanonicalData(std::move(list));
}

}  // namespace

// Reads a room's export name out of its free-text notes. The first line that starts with the
// prefix decides, even if nothing follows its colon; later matching lines are not looked at.
QString room_kreta_export_name(const QString& notes) {
  // Folded once, on the first call, and kept for later ones. The lines are folded the same way
  // below, so both sides of the comparison are in the same form.
  static const QString FOLDED_PREFIX = folded_text(KRETA_EXPORT_NAME_NOTE_PREFIX.toString());
  // The two-character break stands first in the alternation so that it counts as one break;
  // otherwise it would match as two and put an empty line between.
  const QStringList lines = notes.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2028|\u2029")));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (!folded_text(line).startsWith(FOLDED_PREFIX)) continue;
    // The colon is searched in the unfolded line, so the index fits the text being cut and the
    // name keeps its spelling. Only the first colon separates: a remainder of " Lab: 2 " gives
    // "Lab: 2".
    return line.mid(line.indexOf(u':') + 1).trimmed();
  }
  return {};
}

// Blanking the fingerprint member as well means that calling this on a finished snapshot gives the
// same value as the one stored in it. The number passed to record() matches the count of add()
// calls and has to be kept in step with them. project_revision is included, so a new update time
// in the project changes the result even if all lists are equal.
QString snapshot_fingerprint(const ExportSnapshot& snapshot) {
  CanonicalData::List pairs;
  pairs.reserve(snapshot.parallel_card_pairs.size());
  // Each pair becomes a nested list of two ids, which keeps the pair boundaries: [a, b] and [c, d]
  // stay distinct from one run of four ids.
  for (const auto& [first, second] : snapshot.parallel_card_pairs) pairs.emplace_back(CanonicalData::List{first, second});
  // The three blanked fields: when it was taken and whether it was saved never matter.
  const CanonicalData value = CanonicalObjectBuilder::record(25)
                                  .add("project_id", snapshot.project_id)
                                  .add("project_name", snapshot.project_name)
                                  .add("institution_name", snapshot.institution_name)
                                  .add("institution_short_name", snapshot.institution_short_name)
                                  .add("school_year", snapshot.school_year)
                                  .add("project_revision", snapshot.project_revision)
                                  .add("selected_profile_id", snapshot.selected_profile_id)
                                  .add("dirty", false)
                                  .add("created_at", QString())
                                  .add("profiles", canonical_list(snapshot.profiles, SNAPSHOT_PROFILE_FIELDS))
                                  .add("sites", canonical_list(snapshot.sites, SNAPSHOT_ENTITY_FIELDS))
                                  .add("branches", canonical_list(snapshot.branches, SNAPSHOT_ENTITY_FIELDS))
                                  .add("teachers", canonical_list(snapshot.teachers, SNAPSHOT_ENTITY_FIELDS))
                                  .add("classes", canonical_list(snapshot.classes, SNAPSHOT_ENTITY_FIELDS))
                                  .add("groups", canonical_list(snapshot.groups, SNAPSHOT_ENTITY_FIELDS))
                                  .add("subjects", canonical_list(snapshot.subjects, SNAPSHOT_ENTITY_FIELDS))
                                  .add("rooms", canonical_list(snapshot.rooms, SNAPSHOT_ENTITY_FIELDS))
                                  .add("days", canonical_list(snapshot.days, SNAPSHOT_DAY_FIELDS))
                                  .add("slots", canonical_list(snapshot.time_slots, SNAPSHOT_SLOT_FIELDS))
                                  .add("cards", canonical_list(snapshot.cards, SNAPSHOT_CARD_FIELDS))
                                  .add("placements", canonical_list(snapshot.placements, SNAPSHOT_PLACEMENT_FIELDS))
                                  .add("rules", canonical_list(snapshot.rules, SNAPSHOT_RULE_FIELDS))
                                  .add("current_view_type", snapshot.current_view_type)
                                  .add("fingerprint", QString())
                                  .add("parallel_card_pairs", CanonicalData(std::move(pairs)))
                                  .build();
  return stable_fingerprint(value);
}

namespace {

// The relations that the checks judge each active parallel rule by: a mandatory rule's in the
// graph of all mandatory rules, a recommended rule's in a graph of that rule alone.
std::vector<SnapshotLinkedRelation> parallel_relations_of(const ProjectAggregate& project) {
  std::vector<SnapshotLinkedRelation> relations;
  // Collects the relations of one compiled graph into the shared result. Without only_rule it
  // accepts those of any rule; with it, relations carrying another rule's id are dropped.
  const auto take = [&relations](const CompoundPlanningGraph& graph, const std::optional<QString>& only_rule) {
    for (const CompoundPlanningComponent& component : graph.components) {
      for (const CompoundRelation& relation : component.relations) {
        // Graphs can hold relations of other kinds; only these two are exported.
        if ((relation.kind != u"parallel" && relation.kind != u"alternating") ||
            (only_rule && relation.rule_id != *only_rule)) {
          continue;
        }
        relations.push_back({.rule_id = relation.rule_id, .kind = relation.kind, .card_ids = relation.card_ids});
      }
    }
  };
  // All mandatory rules are compiled together in this one pass, so their relations come first in
  // the result.
  take(compile_compound_planning_graph(project), std::nullopt);
  for (const auto& [id, rule] : project.timetable_rules) {
    // Mandatory rules are skipped because the pass above has covered them; taking them again would
    // duplicate their relations. Every other level gets its own compile, so a project with two
    // mandatory and three recommended active parallel rules compiles four graphs.
    if (!rule.active || rule.rule_type != u"parallel_groups_same_time" || rule.requirement_level == u"mandatory") continue;
    // Works on a copy, so raising the level for the compile leaves the project's rule and its
    // record in the snapshot unchanged.
    TimetableRule alone = rule;
    alone.requirement_level = QStringLiteral("mandatory");
    take(compile_compound_planning_graph(project, RuleSequence(QList<TimetableRule>{alone})), id);
  }
  return relations;
}

}  // namespace

// Copies records of every profile, inactive ones included: the selected profile is only recorded,
// not used as a filter, so each output has to narrow the lists itself.
ExportSnapshot build_export_snapshot(const ProjectAggregate& project, const SnapshotOptions& options) {
  // A supplied clock replaces the system time, which lets a caller fix created_at. The value does
  // not influence the fingerprint.
  const QString created_at = options.clock ? options.clock() : utc_now();
  // The revision joins update time and two counts: with 12 cards and 9 placements it ends in
  // ":12:9". The multi-argument arg() substitutes in one pass, so a percent sign in the first
  // value is not taken for a placeholder. An empty selected profile in the options falls back to
  // the project's own selection.
  ExportSnapshot snapshot{
      .project_id = project.metadata.id,
      .project_name = project.metadata.display_name,
      .institution_name = project.metadata.institution_name,
      .institution_short_name = project.institution ? project.institution->short_name : QString(),
      .school_year = project.metadata.school_year,
      .project_revision = QStringLiteral("%1:%2:%3")
                              .arg(project.metadata.updated_at,
                                   QString::number(project.lesson_cards.size()),
                                   QString::number(project.placements.size())),
      .selected_profile_id = options.selected_profile_id.isEmpty() ? project.selected_schedule_profile_id
                                                                   : options.selected_profile_id,
      .dirty = options.dirty,
      .created_at = created_at,
      .current_view_type = options.current_view_type,
  };

  snapshot.profiles = sorted_entity_records(project.schedule_profiles, profile_record);
  snapshot.sites = sorted_entity_records(project.sites, site_entity);
  snapshot.branches = sorted_entity_records(project.education_branches, branch_entity);
  snapshot.teachers = sorted_entity_records(project.teachers, teacher_entity);
  // A lambda supplies the project, since the shared template calls its converter with the entity
  // alone; rooms below need the same.
  snapshot.classes =
      sorted_entity_records(project.classes, [&](const NamedEntity& entity) { return class_entity(project, entity); });
  snapshot.groups = sorted_entity_records(project.groups, group_entity);
  snapshot.subjects = sorted_entity_records(project.subjects, subject_entity);
  snapshot.rooms = sorted_entity_records(project.rooms, [&](const Room& room) { return room_entity(project, room); });

  snapshot.days = sorted_records(project.teaching_days, day_record, day_less);
  snapshot.time_slots = sorted_records(project.bell_periods, slot_record, slot_less);
  snapshot.cards = sorted_records(project.lesson_cards, card_record, card_less);
  snapshot.placements = sorted_records(project.placements, placement_record, placement_less);
  snapshot.rules = sorted_records(project.timetable_rules, rule_record, rule_less);

  for (const auto& [first, second] : mandatory_parallel_card_pairs(project)) {
    // Puts the smaller id first, so a pair reads the same whichever way round it was reported:
    // ("c9", "c2") is stored as ("c2", "c9"). The sort that follows then fixes the order of the
    // pairs, which the fingerprint depends on.
    snapshot.parallel_card_pairs.emplace_back(code_point_less(second, first) ? std::pair{second, first}
                                                                             : std::pair{first, second});
  }
  std::sort(snapshot.parallel_card_pairs.begin(), snapshot.parallel_card_pairs.end(),
            code_point_pair_less<std::pair<QString, QString>>);

  snapshot.parallel_relations = parallel_relations_of(project);

  // Has to stay after all the lists are filled and sorted; a fingerprinted member set later would
  // not be reflected in the stored value.
  snapshot.fingerprint = snapshot_fingerprint(snapshot);
  return snapshot;
}

}  // namespace zorvek
