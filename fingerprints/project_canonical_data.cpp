#include "fingerprints/project_canonical_data.h"

#include "domain/records/timetable_record_fields.h"
#include "fingerprints/canonical_record.h"

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// An insertion-ordered map of the aggregate; the JSON text sorts its keys.
template <class V>
CanonicalData map_data(const OrderedMap<QString, V>& entries) {
  CanonicalObjectBuilder builder = CanonicalObjectBuilder::map(entries.size());
  for (const auto& [key, value] : entries) builder.add(key, CanonicalData(value));
  return std::move(builder).build();
}

}  // namespace

CanonicalData canonical_data(const ProjectMetadata& record) {
  return CanonicalObjectBuilder::record(10)
      .add(u"id"_s, record.id)
      .add(u"institution_name"_s, record.institution_name)
      .add(u"display_name"_s, record.display_name)
      .add(u"school_year"_s, record.school_year)
      .add(u"state"_s, record.state)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .add(u"application_version"_s, record.application_version)
      .add(u"notes"_s, record.notes)
      .add(u"ab_week_enabled"_s, record.ab_week_enabled)
      .build();
}

CanonicalData canonical_data(const Institution& record) {
  return CanonicalObjectBuilder::record(7)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"short_name"_s, record.short_name)
      .add(u"om_identifier"_s, record.om_identifier)
      .add(u"notes"_s, record.notes)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const Site& record) {
  return CanonicalObjectBuilder::record(10)
      .add(u"id"_s, record.id)
      .add(u"institution_id"_s, record.institution_id)
      .add(u"name"_s, record.name)
      .add(u"short_name"_s, record.short_name)
      .add(u"address"_s, record.address)
      .add(u"notes"_s, record.notes)
      .add(u"active"_s, record.active)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const SiteTravelTime& record) {
  return CanonicalObjectBuilder::record(6)
      .add(u"id"_s, record.id)
      .add(u"from_site_id"_s, record.from_site_id)
      .add(u"to_site_id"_s, record.to_site_id)
      .add(u"travel_minutes"_s, record.travel_minutes)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const EducationBranch& record) {
  return CanonicalObjectBuilder::record(14)
      .add(u"id"_s, record.id)
      .add(u"institution_id"_s, record.institution_id)
      .add(u"name"_s, record.name)
      .add(u"short_name"_s, record.short_name)
      .add(u"branch_type"_s, record.branch_type)
      .add(u"grade_from"_s, record.grade_from)
      .add(u"grade_to"_s, record.grade_to)
      .add(u"grade_label"_s, record.grade_label)
      .add(u"schedule_profile_id"_s, record.schedule_profile_id)
      .add(u"notes"_s, record.notes)
      .add(u"active"_s, record.active)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const EducationBranchSite& record) {
  return CanonicalObjectBuilder::record(3)
      .add(u"education_branch_id"_s, record.education_branch_id)
      .add(u"site_id"_s, record.site_id)
      .add(u"is_primary"_s, record.is_primary)
      .build();
}

CanonicalData canonical_data(const ScheduleProfile& record) {
  return CanonicalObjectBuilder::record(18)
      .add(u"id"_s, record.id)
      .add(u"institution_id"_s, record.institution_id)
      .add(u"name"_s, record.name)
      .add(u"short_name"_s, record.short_name)
      .add(u"week_cycle_mode"_s, record.week_cycle_mode)
      .add(u"first_week_type"_s, record.first_week_type)
      .add(u"afternoon_start_period_id"_s, record.afternoon_start_period_id)
      .add(u"regular_zero_period_policy"_s, record.regular_zero_period_policy)
      .add(u"latest_periods_by_grade"_s, record.latest_periods_by_grade)
      .add(u"latest_period_unknown"_s, record.latest_period_unknown)
      .add(u"student_gap_strength"_s, record.student_gap_strength)
      .add(u"weekly_distribution_strength"_s, record.weekly_distribution_strength)
      .add(u"placement_preservation_strength"_s, record.placement_preservation_strength)
      .add(u"notes"_s, record.notes)
      .add(u"active"_s, record.active)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const TeachingPeriod& record) {
  return CanonicalObjectBuilder::record(9)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"schedule_profile_id"_s, record.schedule_profile_id)
      .add(u"short_name"_s, record.short_name)
      .add(u"start_date"_s, record.start_date)
      .add(u"end_date"_s, record.end_date)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const TeachingDay& record) {
  return CanonicalObjectBuilder::record(6)
      .add(u"id"_s, record.id)
      .add(u"schedule_profile_id"_s, record.schedule_profile_id)
      .add(u"weekday_key"_s, record.weekday_key)
      .add(u"name"_s, record.name)
      .add(u"active"_s, record.active)
      .add(u"sort_order"_s, record.sort_order)
      .build();
}

CanonicalData canonical_data(const BellPeriod& record) {
  return CanonicalObjectBuilder::record(13)
      .add(u"id"_s, record.id)
      .add(u"schedule_profile_id"_s, record.schedule_profile_id)
      .add(u"slot_type"_s, record.slot_type)
      .add(u"lesson_number"_s, record.lesson_number)
      .add(u"period_index"_s, record.period_index)
      .add(u"timetable_row"_s, record.timetable_row)
      .add(u"label"_s, record.label)
      .add(u"start_time"_s, record.start_time)
      .add(u"end_time"_s, record.end_time)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const Teacher& record) {
  return CanonicalObjectBuilder::record(10)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"specialty"_s, record.specialty)
      .add(u"email"_s, record.email)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"color_mode"_s, record.color_mode)
      .add(u"color_value"_s, record.color_value)
      .build();
}

CanonicalData canonical_data(const NamedEntity& record) {
  return CanonicalObjectBuilder::record(14)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"code"_s, record.code)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"grade_label"_s, record.grade_label)
      .add(u"site_id"_s, record.site_id)
      .add(u"homeroom_teacher_id"_s, record.homeroom_teacher_id)
      .add(u"student_count"_s, record.student_count)
      .add(u"notes"_s, record.notes)
      .add(u"color_mode"_s, record.color_mode)
      .add(u"color_value"_s, record.color_value)
      .build();
}

CanonicalData canonical_data(const Group& record) {
  return CanonicalObjectBuilder::record(14)
      .add(u"id"_s, record.id)
      .add(u"class_id"_s, record.class_id)
      .add(u"name"_s, record.name)
      .add(u"code"_s, record.code)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"group_type"_s, record.group_type)
      .add(u"source_class_ids"_s, record.source_class_ids)
      .add(u"subject_id"_s, record.subject_id)
      .add(u"teacher_id"_s, record.teacher_id)
      .add(u"student_count"_s, record.student_count)
      .add(u"notes"_s, record.notes)
      .build();
}

CanonicalData canonical_data(const Room& record) {
  return CanonicalObjectBuilder::record(12)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"code"_s, record.code)
      .add(u"site_id"_s, record.site_id)
      .add(u"room_type"_s, record.room_type)
      .add(u"capacity"_s, record.capacity)
      .add(u"active"_s, record.active)
      .add(u"notes"_s, record.notes)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"home_class_id"_s, record.home_class_id)
      .build();
}

CanonicalData canonical_data(const LessonCard& record) { return canonical_record(record, LESSON_CARD_FIELDS); }

CanonicalData canonical_data(const Placement& record) { return canonical_record(record, PLACEMENT_FIELDS); }

CanonicalData canonical_data(const LessonStructure& record) {
  return CanonicalObjectBuilder::record(9)
      .add(u"id"_s, record.id)
      .add(u"display_name"_s, record.display_name)
      .add(u"mode"_s, record.mode)
      .add(u"required_weekly_weight_half_units"_s, record.required_weekly_weight_half_units)
      .add(u"preset_code"_s, record.preset_code)
      .add(u"template_code"_s, record.template_code)
      .add(u"preferred_time_window"_s, record.preferred_time_window)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const LessonStructureOccurrence& record) {
  return CanonicalObjectBuilder::record(10)
      .add(u"id"_s, record.id)
      .add(u"structure_id"_s, record.structure_id)
      .add(u"lesson_card_id"_s, record.lesson_card_id)
      .add(u"sort_order"_s, record.sort_order)
      .add(u"duration_units"_s, record.duration_units)
      .add(u"weekly_weight_half_units"_s, record.weekly_weight_half_units)
      .add(u"label"_s, record.label)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const RuleTargets& record) {
  return CanonicalObjectBuilder::record(6)
      .add(u"teachers"_s, record.teachers)
      .add(u"classes"_s, record.classes)
      .add(u"groups"_s, record.groups)
      .add(u"subjects"_s, record.subjects)
      .add(u"rooms"_s, record.rooms)
      .add(u"schedule_profiles"_s, record.schedule_profiles)
      .build();
}

CanonicalData canonical_data(const TimetableRule& record) {
  return CanonicalObjectBuilder::record(12)
      .add(u"id"_s, record.id)
      .add(u"name"_s, record.name)
      .add(u"rule_type"_s, record.rule_type)
      .add(u"requirement_level"_s, record.requirement_level)
      .add(u"config"_s, record.config)
      .add(u"targets"_s, record.targets)
      .add(u"active"_s, record.active)
      .add(u"priority"_s, record.priority)
      .add(u"config_version"_s, record.config_version)
      .add(u"notes"_s, record.notes)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const IssueSuppression& record) {
  return CanonicalObjectBuilder::record(4)
      .add(u"fingerprint"_s, record.fingerprint)
      .add(u"reason"_s, record.reason)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const ProjectCheckState& record) {
  return CanonicalObjectBuilder::record(5)
      .add(u"last_run_at"_s, record.last_run_at)
      .add(u"last_run_signature"_s, record.last_run_signature)
      .add(u"last_error_count"_s, record.last_error_count)
      .add(u"last_warning_count"_s, record.last_warning_count)
      .add(u"last_suggestion_count"_s, record.last_suggestion_count)
      .build();
}

CanonicalData canonical_data(const ImportMappingState& record) {
  return CanonicalObjectBuilder::record(4)
      .add(u"project_secret"_s, CanonicalData::bytes(record.project_secret))
      .add(u"fingerprint_version"_s, record.fingerprint_version)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const ImportMappingEntry& record) {
  return CanonicalObjectBuilder::record(12)
      .add(u"id"_s, record.id)
      .add(u"source_contract_kind"_s, record.source_contract_kind)
      .add(u"source_contract_version"_s, record.source_contract_version)
      .add(u"source_identity_kind"_s, record.source_identity_kind)
      .add(u"source_identity_hmac"_s, record.source_identity_hmac)
      .add(u"target_entity_type"_s, record.target_entity_type)
      .add(u"target_entity_id"_s, record.target_entity_id)
      .add(u"institution_scope_hash"_s, record.institution_scope_hash)
      .add(u"school_year_scope_hash"_s, record.school_year_scope_hash)
      .add(u"active"_s, record.active)
      .add(u"created_at"_s, record.created_at)
      .add(u"last_used_at"_s, record.last_used_at)
      .build();
}

CanonicalData canonical_data(const ProjectAggregate& project) {
  return CanonicalObjectBuilder::record(27)
      .add(u"metadata"_s, project.metadata)
      .add(u"institution"_s, project.institution)
      .add(u"sites"_s, map_data(project.sites))
      .add(u"site_travel_times"_s, map_data(project.site_travel_times))
      .add(u"education_branches"_s, map_data(project.education_branches))
      .add(u"education_branch_sites"_s, project.education_branch_sites)
      .add(u"schedule_profiles"_s, map_data(project.schedule_profiles))
      .add(u"teaching_periods"_s, map_data(project.teaching_periods))
      .add(u"selected_schedule_profile_id"_s, project.selected_schedule_profile_id)
      .add(u"class_branch_assignments"_s, map_data(project.class_branch_assignments))
      .add(u"room_site_assignments"_s, map_data(project.room_site_assignments))
      .add(u"teachers"_s, map_data(project.teachers))
      .add(u"classes"_s, map_data(project.classes))
      .add(u"groups"_s, map_data(project.groups))
      .add(u"subjects"_s, map_data(project.subjects))
      .add(u"rooms"_s, map_data(project.rooms))
      .add(u"teaching_days"_s, map_data(project.teaching_days))
      .add(u"bell_periods"_s, map_data(project.bell_periods))
      .add(u"lesson_cards"_s, map_data(project.lesson_cards))
      .add(u"placements"_s, map_data(project.placements))
      .add(u"lesson_structures"_s, map_data(project.lesson_structures))
      .add(u"lesson_structure_occurrences"_s, map_data(project.lesson_structure_occurrences))
      .add(u"timetable_rules"_s, map_data(project.timetable_rules))
      .add(u"issue_suppressions"_s, map_data(project.issue_suppressions))
      .add(u"check_state"_s, project.check_state)
      .add(u"import_mapping_state"_s, project.import_mapping_state)
      .add(u"import_mappings"_s, map_data(project.import_mappings))
      .build();
}

}  // namespace zorvek
