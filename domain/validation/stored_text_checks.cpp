// The last stage: every text of the project, keys included, must be one that the project
// file stores exactly. A lone surrogate has no UTF-8 form and would come back as U+FFFD; a
// NUL would end the text where the file measures it and is refused when the file is read.
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace zorvek::validation {
namespace {

// One checker for every shape in which the project holds text. The overloads for optionals and
// lists, the JSON walk and the map walk all end in the QString overload, which is the only place
// that refuses. It has no state, so one const instance serves the whole stage.
class TextCheck {
 public:
  // The first text that cannot be stored ends the stage through fail, so nothing after it is
  // looked at.
  void operator()(const QString& text) const {
    if (!is_storable_text(text)) fail("A projekt egyik szövege nem menthető karaktert tartalmaz.");
  }
  // An unset optional holds no text and passes; a set one is checked like a plain text, even when
  // it is empty.
  void operator()(const std::optional<QString>& text) const {
    if (text) (*this)(*text);
  }
  void operator()(const QStringList& texts) const {
    for (const QString& text : texts) (*this)(text);
  }
  // The fold calls the overload that fits each argument, from left to right, so plain texts,
  // optionals and lists can be mixed freely in one call.
  template <class... Texts>
  void all(const Texts&... texts) const {
    ((*this)(texts), ...);
  }

  // Descends through arrays and objects to any depth. Numbers, booleans and null carry no text and
  // fall through unchecked. For {"a": ["b", 3]} it checks the key "a", then "b", and passes over
  // 3.
  void json(const QJsonValue& value) const {
    if (value.isString()) {
      (*this)(value.toString());
    } else if (value.isArray()) {
      for (const QJsonValue& item : value.toArray()) json(item);
    } else if (value.isObject()) {
      json(value.toObject());
    }
  }
  void json(const QJsonObject& object) const {
    // Uses iterators because a range-based loop over a QJsonObject gives the values only, and the
    // keys are texts that need the check as well.
    for (auto it = object.begin(); it != object.end(); ++it) {
      (*this)(it.key());
      json(it.value());
    }
  }

  // Every key of the map and every text of its records, as listed by texts_of.
  template <class V, class Texts>
  void map(const OrderedMap<QString, V>& entries, Texts texts_of) const {
    // The key is checked apart from the record, which also covers maps whose values carry no id of
    // their own.
    for (const auto& [key, record] : entries) {
      (*this)(key);
      // The caller names the fields, so the walk knows nothing of a record's type and cannot
      // notice a text that its list leaves out.
      texts_of(record);
    }
  }
};

}  // namespace

// Goes through the aggregate field by field: the header, the institution, each collection, then
// the check and import states. The lists are kept by hand, so a text field or a map added to the
// project is checked only once it is named here; the compiler does not report one that was
// forgotten.
void check_stored_texts(const ProjectAggregate& project) {
  const TextCheck check;
  const ProjectMetadata& header = project.metadata;
  check.all(header.id, header.institution_name, header.display_name, header.school_year, header.state,
            header.created_at, header.updated_at, header.application_version, header.notes,
            project.selected_schedule_profile_id);
  // A project may have no institution yet; its texts are then skipped rather than refused.
  if (const auto& institution = project.institution) {
    check.all(institution->id, institution->name, institution->short_name, institution->om_identifier,
              institution->notes, institution->created_at, institution->updated_at);
  }
  check.map(project.sites, [&](const Site& site) {
    check.all(site.id, site.institution_id, site.name, site.short_name, site.address, site.notes,
              site.created_at, site.updated_at);
  });
  check.map(project.site_travel_times, [&](const SiteTravelTime& travel) {
    check.all(travel.id, travel.from_site_id, travel.to_site_id, travel.created_at, travel.updated_at);
  });
  check.map(project.education_branches, [&](const EducationBranch& branch) {
    check.all(branch.id, branch.institution_id, branch.name, branch.short_name, branch.branch_type,
              branch.grade_label, branch.schedule_profile_id, branch.notes, branch.created_at,
              branch.updated_at);
  });
  // The links are visited directly rather than through map, as they have no separate key: the two
  // ids are all the text there is.
  for (const EducationBranchSite& link : project.education_branch_sites) {
    check.all(link.education_branch_id, link.site_id);
  }
  check.map(project.schedule_profiles, [&](const ScheduleProfile& profile) {
    check.all(profile.id, profile.institution_id, profile.name, profile.short_name, profile.week_cycle_mode,
              profile.first_week_type, profile.afternoon_start_period_id, profile.regular_zero_period_policy,
              profile.student_gap_strength, profile.weekly_distribution_strength,
              profile.placement_preservation_strength, profile.notes, profile.created_at, profile.updated_at);
  });
  check.map(project.teaching_periods, [&](const TeachingPeriod& period) {
    check.all(period.id, period.name, period.schedule_profile_id, period.short_name, period.start_date,
              period.end_date, period.created_at, period.updated_at);
  });
  // The mapped value is itself an id and not a record, so it goes straight to the checker.
  check.map(project.class_branch_assignments, [&](const QString& branch_id) { check(branch_id); });
  // A room may be mapped to no site; then only the key is checked.
  check.map(project.room_site_assignments, [&](const std::optional<QString>& site_id) { check(site_id); });
  check.map(project.teachers, [&](const Teacher& teacher) {
    check.all(teacher.id, teacher.name, teacher.specialty, teacher.email, teacher.created_at, teacher.updated_at,
              teacher.color_mode, teacher.color_value);
  });
  // Shared by classes and subjects, both of which are held as NamedEntity, so a text added to that
  // type has to be listed only once.
  const auto named_entity = [&](const NamedEntity& entity) {
    check.all(entity.id, entity.name, entity.code, entity.created_at, entity.updated_at, entity.grade_label,
              entity.site_id, entity.homeroom_teacher_id, entity.notes, entity.color_mode, entity.color_value);
  };
  check.map(project.classes, named_entity);
  check.map(project.subjects, named_entity);
  check.map(project.groups, [&](const Group& group) {
    // source_class_ids is a list among plain and optional texts; the fold picks the list overload
    // for it and checks each id.
    check.all(group.id, group.class_id, group.name, group.code, group.created_at, group.updated_at,
              group.group_type, group.source_class_ids, group.subject_id, group.teacher_id, group.notes);
  });
  check.map(project.rooms, [&](const Room& room) {
    check.all(room.id, room.name, room.code, room.site_id, room.room_type, room.notes, room.created_at,
              room.updated_at, room.home_class_id);
  });
  check.map(project.teaching_days, [&](const TeachingDay& day) {
    check.all(day.id, day.schedule_profile_id, day.name);
  });
  check.map(project.bell_periods, [&](const BellPeriod& slot) {
    check.all(slot.id, slot.schedule_profile_id, slot.slot_type, slot.label, slot.start_time, slot.end_time,
              slot.created_at, slot.updated_at);
  });
  check.map(project.lesson_cards, [&](const LessonCard& card) {
    // The single teacher, class and room references and the id lists are separate fields, so both
    // forms are named.
    check.all(card.id, card.subject_id, card.teacher_id, card.class_id, card.group_id, card.room_id,
              card.colour_key, card.week_mode, card.period_scope_kind, card.teaching_period_id,
              card.import_contract_kind, card.import_assignment_hmac, card.title_override, card.notes,
              card.created_at, card.updated_at, card.teacher_ids, card.room_ids, card.class_ids);
  });
  check.map(project.placements, [&](const Placement& placement) {
    check.all(placement.id, placement.lesson_card_id, placement.teaching_day_id, placement.bell_period_id,
              placement.teaching_period_id, placement.created_at, placement.updated_at);
  });
  check.map(project.lesson_structures, [&](const LessonStructure& structure) {
    check.all(structure.id, structure.display_name, structure.mode, structure.preset_code,
              structure.template_code, structure.preferred_time_window, structure.created_at,
              structure.updated_at);
  });
  check.map(project.lesson_structure_occurrences, [&](const LessonStructureOccurrence& occurrence) {
    check.all(occurrence.id, occurrence.structure_id, occurrence.lesson_card_id, occurrence.label,
              occurrence.created_at, occurrence.updated_at);
  });
  check.map(project.timetable_rules, [&](const TimetableRule& rule) {
    // Each of the six target lists is checked id by id; an empty list adds nothing.
    const RuleTargets& targets = rule.targets;
    check.all(rule.id, rule.name, rule.rule_type, rule.requirement_level, targets.teachers, targets.classes,
              targets.groups, targets.subjects, targets.rooms, targets.schedule_profiles, rule.notes,
              rule.created_at, rule.updated_at);
    // The configuration is nested JSON without a fixed field list, so it is walked recursively
    // instead of being named field by field.
    check.json(rule.config);
  });
  check.map(project.issue_suppressions, [&](const IssueSuppression& suppression) {
    // The fingerprint serves as the key of this map, so no id field is listed.
    check.all(suppression.fingerprint, suppression.reason, suppression.created_at, suppression.updated_at);
  });
  const ProjectCheckState& state = project.check_state;
  check.all(state.last_run_at, state.last_run_signature);
  const ImportMappingState& mapping = project.import_mapping_state;
  check.all(mapping.created_at, mapping.updated_at);
  check.map(project.import_mappings, [&](const ImportMappingEntry& entry) {
    check.all(entry.id, entry.source_contract_kind, entry.source_identity_kind, entry.source_identity_hmac,
              entry.target_entity_type, entry.target_entity_id, entry.institution_scope_hash,
              entry.school_year_scope_hash, entry.created_at, entry.last_used_at);
  });
}

}  // namespace zorvek::validation
