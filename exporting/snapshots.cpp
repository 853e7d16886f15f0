#include "exporting/snapshots.h"

#include "application/checks/compound_planning_graph.h"
#include "domain/folded_text.h"
#include "domain/record_order.h"
#include "domain/text_rules.h"
#include "fingerprints/canonical_data.h"
#include "fingerprints/stable_fingerprint.h"

#include <QRegularExpression>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

template <class Record>
void sort_entities(std::vector<Record>& records) {
  std::vector<std::pair<EntityOrderKey, Record>> keyed;
  keyed.reserve(records.size());
  for (Record& record : records) {
    EntityOrderKey key = entity_order_key(record);
    keyed.emplace_back(std::move(key), std::move(record));
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& left, const auto& right) { return entity_order_less(left.first, right.first); });
  records.clear();
  for (auto& [key, record] : keyed) records.push_back(std::move(record));
}

// The records that `make` gives for the project's entities of one kind, in entity order.
template <class Entities, class Make>
auto sorted_entity_records(const Entities& entities, Make make) {
  std::vector<std::invoke_result_t<Make, const typename Entities::value_type::second_type&>> records;
  records.reserve(entities.size());
  for (const auto& [id, entity] : entities) records.push_back(make(entity));
  sort_entities(records);
  return records;
}

SnapshotProfile profile_record(const ScheduleProfile& profile) {
  return {.id = profile.id,
          .name = profile.name,
          .short_name = profile.short_name,
          .week_cycle_mode = profile.week_cycle_mode,
          .first_week_type = profile.first_week_type,
          .active = profile.active,
          .sort_order = profile.sort_order};
}

SnapshotEntity site_entity(const Site& site) {
  return {.id = site.id, .name = site.name, .code = site.short_name, .active = site.active, .sort_order = site.sort_order};
}

SnapshotEntity branch_entity(const EducationBranch& branch) {
  return {.id = branch.id,
          .name = branch.name,
          .code = branch.short_name,
          .active = branch.active,
          .sort_order = branch.sort_order,
          .profile_id = branch.schedule_profile_id};
}

SnapshotEntity teacher_entity(const Teacher& teacher) {
  return {.id = teacher.id, .name = teacher.name, .active = teacher.active, .sort_order = teacher.sort_order};
}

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
  QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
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

SnapshotEntity room_entity(const ProjectAggregate& project, const Room& room) {
  return {.id = room.id,
          .name = room.name,
          .code = room.code,
          .active = room.active,
          .sort_order = room.sort_order,
          .site_id = project.room_site_id(room.id).value_or(QString()),
          .export_name = room_kreta_export_name(room.notes)};
}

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

// The canonical forms: one object per record, keyed by the field names.
CanonicalData canonical(const SnapshotEntity& entity) {
  return CanonicalObjectBuilder::record(13)
      .add("id", entity.id)
      .add("name", entity.name)
      .add("code", entity.code)
      .add("active", entity.active)
      .add("sort_order", entity.sort_order)
      .add("site_id", entity.site_id)
      .add("branch_id", entity.branch_id)
      .add("profile_id", entity.profile_id)
      .add("source_class_ids", entity.source_class_ids)
      .add("grade_label", entity.grade_label)
      .add("color_mode", entity.color_mode)
      .add("color_value", entity.color_value)
      .add("export_name", entity.export_name)
      .build();
}

CanonicalData canonical(const SnapshotProfile& profile) {
  return CanonicalObjectBuilder::record(7)
      .add("id", profile.id)
      .add("name", profile.name)
      .add("short_name", profile.short_name)
      .add("week_cycle_mode", profile.week_cycle_mode)
      .add("first_week_type", profile.first_week_type)
      .add("active", profile.active)
      .add("sort_order", profile.sort_order)
      .build();
}

CanonicalData canonical(const SnapshotDay& day) {
  return CanonicalObjectBuilder::record(6)
      .add("id", day.id)
      .add("profile_id", day.profile_id)
      .add("weekday_key", day.weekday_key)
      .add("name", day.name)
      .add("active", day.active)
      .add("sort_order", day.sort_order)
      .build();
}

CanonicalData canonical(const SnapshotSlot& slot) {
  return CanonicalObjectBuilder::record(9)
      .add("id", slot.id)
      .add("profile_id", slot.profile_id)
      .add("slot_type", slot.slot_type)
      .add("lesson_number", slot.lesson_number)
      .add("period_index", slot.period_index)
      .add("label", slot.label)
      .add("start_time", slot.start_time)
      .add("end_time", slot.end_time)
      .add("sort_order", slot.sort_order)
      .build();
}

CanonicalData canonical(const SnapshotCard& card) {
  return CanonicalObjectBuilder::record(16)
      .add("id", card.id)
      .add("subject_id", card.subject_id)
      .add("teacher_id", card.teacher_id)
      .add("class_id", card.class_id)
      .add("group_id", card.group_id)
      .add("room_id", card.room_id)
      .add("duration_units", card.duration_units)
      .add("week_mode", card.week_mode)
      .add("weekly_weight_half_units", card.weekly_weight_half_units)
      .add("title_override", card.title_override)
      .add("notes", card.notes)
      .add("teacher_ids", card.teacher_ids)
      .add("room_ids", card.room_ids)
      .add("class_ids", card.class_ids)
      .add("counts_towards_class_daily_max", card.counts_towards_class_daily_max)
      .add("planning_enabled", card.planning_enabled)
      .build();
}

CanonicalData canonical(const SnapshotPlacement& placement) {
  return CanonicalObjectBuilder::record(5)
      .add("id", placement.id)
      .add("card_id", placement.card_id)
      .add("day_id", placement.day_id)
      .add("slot_id", placement.slot_id)
      .add("stack_order", placement.stack_order)
      .build();
}

CanonicalData canonical(const SnapshotRule& rule) {
  return CanonicalObjectBuilder::record(12)
      .add("id", rule.id)
      .add("rule_type", rule.rule_type)
      .add("requirement_level", rule.requirement_level)
      .add("active", rule.active)
      .add("priority", rule.priority)
      .add("config_json", rule.config_json)
      .add("teachers", rule.teachers)
      .add("classes", rule.classes)
      .add("groups", rule.groups)
      .add("subjects", rule.subjects)
      .add("rooms", rule.rooms)
      .add("profiles", rule.profiles)
      .build();
}

template <class Record>
CanonicalData canonical_list(const std::vector<Record>& records) {
  CanonicalData::List list;
  list.reserve(records.size());
  for (const Record& record : records) list.push_back(canonical(record));
  return CanonicalData(std::move(list));
}

}  // namespace

QString room_kreta_export_name(const QString& notes) {
  static const QString FOLDED_PREFIX = folded_text(KRETA_EXPORT_NAME_NOTE_PREFIX.toString());
  const QStringList lines = notes.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2028|\u2029")));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (!folded_text(line).startsWith(FOLDED_PREFIX)) continue;
    return line.mid(line.indexOf(u':') + 1).trimmed();
  }
  return {};
}

QString snapshot_fingerprint(const ExportSnapshot& snapshot) {
  CanonicalData::List pairs;
  pairs.reserve(snapshot.parallel_card_pairs.size());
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
                                  .add("profiles", canonical_list(snapshot.profiles))
                                  .add("sites", canonical_list(snapshot.sites))
                                  .add("branches", canonical_list(snapshot.branches))
                                  .add("teachers", canonical_list(snapshot.teachers))
                                  .add("classes", canonical_list(snapshot.classes))
                                  .add("groups", canonical_list(snapshot.groups))
                                  .add("subjects", canonical_list(snapshot.subjects))
                                  .add("rooms", canonical_list(snapshot.rooms))
                                  .add("days", canonical_list(snapshot.days))
                                  .add("slots", canonical_list(snapshot.time_slots))
                                  .add("cards", canonical_list(snapshot.cards))
                                  .add("placements", canonical_list(snapshot.placements))
                                  .add("rules", canonical_list(snapshot.rules))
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
  const auto take = [&relations](const CompoundPlanningGraph& graph, const std::optional<QString>& only_rule) {
    for (const CompoundPlanningComponent& component : graph.components) {
      for (const CompoundRelation& relation : component.relations) {
        if ((relation.kind != u"parallel" && relation.kind != u"alternating") ||
            (only_rule && relation.rule_id != *only_rule)) {
          continue;
        }
        relations.push_back({.rule_id = relation.rule_id, .kind = relation.kind, .card_ids = relation.card_ids});
      }
    }
  };
  take(compile_compound_planning_graph(project), std::nullopt);
  for (const auto& [id, rule] : project.timetable_rules) {
    if (!rule.active || rule.rule_type != u"parallel_groups_same_time" || rule.requirement_level == u"mandatory") continue;
    TimetableRule alone = rule;
    alone.requirement_level = QStringLiteral("mandatory");
    take(compile_compound_planning_graph(project, RuleSequence(QList<TimetableRule>{alone})), id);
  }
  return relations;
}

}  // namespace

ExportSnapshot build_export_snapshot(const ProjectAggregate& project, const SnapshotOptions& options) {
  const QString created_at = options.clock ? options.clock() : utc_now();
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
  snapshot.classes =
      sorted_entity_records(project.classes, [&](const NamedEntity& entity) { return class_entity(project, entity); });
  snapshot.groups = sorted_entity_records(project.groups, group_entity);
  snapshot.subjects = sorted_entity_records(project.subjects, subject_entity);
  snapshot.rooms = sorted_entity_records(project.rooms, [&](const Room& room) { return room_entity(project, room); });

  for (const auto& [id, day] : project.teaching_days) {
    snapshot.days.push_back({.id = day.id,
                             .profile_id = day.schedule_profile_id,
                             .weekday_key = day.weekday_key,
                             .name = day.name,
                             .active = day.active,
                             .sort_order = day.sort_order});
  }
  std::sort(snapshot.days.begin(), snapshot.days.end(), [](const SnapshotDay& left, const SnapshotDay& right) {
    if (left.profile_id != right.profile_id) return code_point_less(left.profile_id, right.profile_id);
    if (left.weekday_key != right.weekday_key) return left.weekday_key < right.weekday_key;
    if (left.sort_order != right.sort_order) return left.sort_order < right.sort_order;
    return code_point_less(left.id, right.id);
  });

  for (const auto& [id, period] : project.bell_periods) {
    snapshot.time_slots.push_back({.id = period.id,
                              .profile_id = period.schedule_profile_id,
                              .slot_type = period.slot_type,
                              .lesson_number = period.lesson_number,
                              .period_index = period.period_index,
                              .label = period.label,
                              .start_time = period.start_time,
                              .end_time = period.end_time,
                              .sort_order = period.sort_order});
  }
  std::sort(snapshot.time_slots.begin(), snapshot.time_slots.end(), [](const SnapshotSlot& left, const SnapshotSlot& right) {
    if (left.profile_id != right.profile_id) return code_point_less(left.profile_id, right.profile_id);
    return slot_time_less(left, right);
  });

  for (const auto& [id, card] : project.lesson_cards) snapshot.cards.push_back(card_record(card));
  std::sort(snapshot.cards.begin(), snapshot.cards.end(),
            [](const SnapshotCard& left, const SnapshotCard& right) { return code_point_less(left.id, right.id); });

  for (const auto& [card_id, placement] : project.placements) {
    snapshot.placements.push_back({.id = placement.id,
                                   .card_id = placement.lesson_card_id,
                                   .day_id = placement.teaching_day_id,
                                   .slot_id = placement.bell_period_id,
                                   .stack_order = placement.stack_order});
  }
  std::sort(snapshot.placements.begin(), snapshot.placements.end(),
            [](const SnapshotPlacement& left, const SnapshotPlacement& right) {
              if (left.day_id != right.day_id) return code_point_less(left.day_id, right.day_id);
              if (left.slot_id != right.slot_id) return code_point_less(left.slot_id, right.slot_id);
              if (left.stack_order != right.stack_order) return left.stack_order < right.stack_order;
              if (left.card_id != right.card_id) return code_point_less(left.card_id, right.card_id);
              return code_point_less(left.id, right.id);
            });

  for (const auto& [id, rule] : project.timetable_rules) snapshot.rules.push_back(rule_record(rule));
  std::sort(snapshot.rules.begin(), snapshot.rules.end(), [](const SnapshotRule& left, const SnapshotRule& right) {
    if (left.priority != right.priority) return left.priority < right.priority;
    if (left.rule_type != right.rule_type) return code_point_less(left.rule_type, right.rule_type);
    return code_point_less(left.id, right.id);
  });

  for (const auto& [first, second] : mandatory_parallel_card_pairs(project)) {
    snapshot.parallel_card_pairs.emplace_back(code_point_less(second, first) ? std::pair{second, first}
                                                                             : std::pair{first, second});
  }
  std::sort(snapshot.parallel_card_pairs.begin(), snapshot.parallel_card_pairs.end(),
            code_point_pair_less<std::pair<QString, QString>>);

  snapshot.parallel_relations = parallel_relations_of(project);

  snapshot.fingerprint = snapshot_fingerprint(snapshot);
  return snapshot;
}

}  // namespace zorvek
