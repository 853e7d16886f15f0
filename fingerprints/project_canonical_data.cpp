/*
 * Converts a whole project, and each kind of record in it, into the CanonicalData tree that
 * fingerprints are hashed from. For most records a constant tuple pairs a key with a member
 * pointer, and a canonical_data overload hands record and tuple to canonical_record, which adds
 * one member per entry. The aggregate overload at the end joins these parts: it adds single values
 * directly and sends keyed collections through map_data, where converting an element finds the
 * overload for its type by argument-dependent lookup. Each call builds a new tree and leaves the
 * project unchanged.
 */
#include "fingerprints/project_canonical_data.h"

#include "domain/records/timetable_record_fields.h"
#include "fingerprints/canonical_record.h"

#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// An insertion-ordered map of the aggregate; the JSON text sorts its keys.
template <class V>
CanonicalData map_data(const OrderedMap<QString, V>& entries) {
  // Built as a map and not a record, because the keys are data: an entry whose key happened to
  // read "updated_at" must not be mistaken for a record's change time. The size only reserves
  // room.
  CanonicalObjectBuilder builder = CanonicalObjectBuilder::map(entries.size());
  // The conversion picks the element's form by its type: a record goes through its canonical_data
  // overload, while plain text stays text. An element type without a conversion fails to compile
  // here.
  for (const auto& [key, value] : entries) builder.add(key, CanonicalData(value));
  return std::move(builder).build();
}

// Every field of each record under its own name; its canonical form is one object of these
// members.
constexpr auto PROJECT_METADATA_FIELDS = std::tuple{
    record_field("id", &ProjectMetadata::id),
    record_field("institution_name", &ProjectMetadata::institution_name),
    record_field("display_name", &ProjectMetadata::display_name),
    record_field("school_year", &ProjectMetadata::school_year),
    record_field("state", &ProjectMetadata::state),
    record_field("created_at", &ProjectMetadata::created_at),
    record_field("updated_at", &ProjectMetadata::updated_at),
    record_field("application_version", &ProjectMetadata::application_version),
    record_field("notes", &ProjectMetadata::notes),
    record_field("ab_week_enabled", &ProjectMetadata::ab_week_enabled)};

// The key strings are part of the hashed text, so renaming one changes the fingerprint of each
// project even when its data is the same. The order of the entries is free, since the JSON writer
// sorts the keys.
constexpr auto INSTITUTION_FIELDS = std::tuple{
    record_field("id", &Institution::id),
    record_field("name", &Institution::name),
    record_field("short_name", &Institution::short_name),
    record_field("om_identifier", &Institution::om_identifier),
    record_field("notes", &Institution::notes),
    record_field("created_at", &Institution::created_at),
    record_field("updated_at", &Institution::updated_at)};

// The place of a site in the project's map is lost when the keys are sorted, so sort_order is what
// carries a change of order into the canonical text.
constexpr auto SITE_FIELDS = std::tuple{
    record_field("id", &Site::id),
    record_field("institution_id", &Site::institution_id),
    record_field("name", &Site::name),
    record_field("short_name", &Site::short_name),
    record_field("address", &Site::address),
    record_field("notes", &Site::notes),
    record_field("active", &Site::active),
    record_field("sort_order", &Site::sort_order),
    record_field("created_at", &Site::created_at),
    record_field("updated_at", &Site::updated_at)};

// The two site ids have separate keys, so a travel time from A to B and one from B to A give
// different text even with equal minutes.
constexpr auto SITE_TRAVEL_TIME_FIELDS = std::tuple{
    record_field("id", &SiteTravelTime::id),
    record_field("from_site_id", &SiteTravelTime::from_site_id),
    record_field("to_site_id", &SiteTravelTime::to_site_id),
    record_field("travel_minutes", &SiteTravelTime::travel_minutes),
    record_field("created_at", &SiteTravelTime::created_at),
    record_field("updated_at", &SiteTravelTime::updated_at)};

// A field takes part in the fingerprint only through its entry here. A member added to the struct
// but not to this tuple can change without changing the canonical text, and the compiler does not
// report it.
constexpr auto EDUCATION_BRANCH_FIELDS = std::tuple{
    record_field("id", &EducationBranch::id),
    record_field("institution_id", &EducationBranch::institution_id),
    record_field("name", &EducationBranch::name),
    record_field("short_name", &EducationBranch::short_name),
    record_field("branch_type", &EducationBranch::branch_type),
    record_field("grade_from", &EducationBranch::grade_from),
    record_field("grade_to", &EducationBranch::grade_to),
    record_field("grade_label", &EducationBranch::grade_label),
    record_field("schedule_profile_id", &EducationBranch::schedule_profile_id),
    record_field("notes", &EducationBranch::notes),
    record_field("active", &EducationBranch::active),
    record_field("sort_order", &EducationBranch::sort_order),
    record_field("created_at", &EducationBranch::created_at),
    record_field("updated_at", &EducationBranch::updated_at)};

// This link between a branch and a site has no id and no change times among its fields; the pair
// of ids tells one link from another.
constexpr auto EDUCATION_BRANCH_SITE_FIELDS = std::tuple{
    record_field("education_branch_id", &EducationBranchSite::education_branch_id),
    record_field("site_id", &EducationBranchSite::site_id),
    record_field("is_primary", &EducationBranchSite::is_primary)};

// The planning settings stand beside the names, so changing one strength or the zero period policy
// changes the canonical text just as a new name does.
constexpr auto SCHEDULE_PROFILE_FIELDS = std::tuple{
    record_field("id", &ScheduleProfile::id),
    record_field("institution_id", &ScheduleProfile::institution_id),
    record_field("name", &ScheduleProfile::name),
    record_field("short_name", &ScheduleProfile::short_name),
    record_field("week_cycle_mode", &ScheduleProfile::week_cycle_mode),
    record_field("first_week_type", &ScheduleProfile::first_week_type),
    record_field("afternoon_start_period_id", &ScheduleProfile::afternoon_start_period_id),
    record_field("regular_zero_period_policy", &ScheduleProfile::regular_zero_period_policy),
    record_field("latest_periods_by_grade", &ScheduleProfile::latest_periods_by_grade),
    record_field("latest_period_unknown", &ScheduleProfile::latest_period_unknown),
    record_field("student_gap_strength", &ScheduleProfile::student_gap_strength),
    record_field("weekly_distribution_strength", &ScheduleProfile::weekly_distribution_strength),
    record_field("placement_preservation_strength", &ScheduleProfile::placement_preservation_strength),
    record_field("notes", &ScheduleProfile::notes),
    record_field("active", &ScheduleProfile::active),
    record_field("sort_order", &ScheduleProfile::sort_order),
    record_field("created_at", &ScheduleProfile::created_at),
    record_field("updated_at", &ScheduleProfile::updated_at)};

// Each entry is read through its member pointer, and the type of the member decides the form. A
// QDate member, for example, becomes a tagged $iso object, or null when the date is invalid.
constexpr auto TEACHING_PERIOD_FIELDS = std::tuple{
    record_field("id", &TeachingPeriod::id),
    record_field("name", &TeachingPeriod::name),
    record_field("schedule_profile_id", &TeachingPeriod::schedule_profile_id),
    record_field("short_name", &TeachingPeriod::short_name),
    record_field("start_date", &TeachingPeriod::start_date),
    record_field("end_date", &TeachingPeriod::end_date),
    record_field("sort_order", &TeachingPeriod::sort_order),
    record_field("created_at", &TeachingPeriod::created_at),
    record_field("updated_at", &TeachingPeriod::updated_at)};

// There are no created_at and updated_at entries here, unlike in most of the records around it, so
// a day changes the text only through its own content.
constexpr auto TEACHING_DAY_FIELDS = std::tuple{
    record_field("id", &TeachingDay::id),
    record_field("schedule_profile_id", &TeachingDay::schedule_profile_id),
    record_field("weekday_key", &TeachingDay::weekday_key),
    record_field("name", &TeachingDay::name),
    record_field("active", &TeachingDay::active),
    record_field("sort_order", &TeachingDay::sort_order)};

// canonical_record writes an entry even when its value is empty. An optional member without a
// value becomes null under its key, so the set of keys is the same for each bell period.
constexpr auto BELL_PERIOD_FIELDS = std::tuple{
    record_field("id", &BellPeriod::id),
    record_field("schedule_profile_id", &BellPeriod::schedule_profile_id),
    record_field("slot_type", &BellPeriod::slot_type),
    record_field("lesson_number", &BellPeriod::lesson_number),
    record_field("period_index", &BellPeriod::period_index),
    record_field("timetable_row", &BellPeriod::timetable_row),
    record_field("label", &BellPeriod::label),
    record_field("start_time", &BellPeriod::start_time),
    record_field("end_time", &BellPeriod::end_time),
    record_field("sort_order", &BellPeriod::sort_order),
    record_field("active", &BellPeriod::active),
    record_field("created_at", &BellPeriod::created_at),
    record_field("updated_at", &BellPeriod::updated_at)};

// The key goes to QString::fromLatin1 in canonical_record, so keys must stay within Latin-1; the
// values have no such limit and are written as UTF-8.
constexpr auto TEACHER_FIELDS = std::tuple{
    record_field("id", &Teacher::id),
    record_field("name", &Teacher::name),
    record_field("specialty", &Teacher::specialty),
    record_field("email", &Teacher::email),
    record_field("active", &Teacher::active),
    record_field("created_at", &Teacher::created_at),
    record_field("updated_at", &Teacher::updated_at),
    record_field("sort_order", &Teacher::sort_order),
    record_field("color_mode", &Teacher::color_mode),
    record_field("color_value", &Teacher::color_value)};

// One description serves every NamedEntity, whatever it stands for. Fields that a given entity
// does not use are still written with their current values, so a leftover value in one of them
// changes the text.
constexpr auto NAMED_ENTITY_FIELDS = std::tuple{
    record_field("id", &NamedEntity::id),
    record_field("name", &NamedEntity::name),
    record_field("code", &NamedEntity::code),
    record_field("active", &NamedEntity::active),
    record_field("created_at", &NamedEntity::created_at),
    record_field("updated_at", &NamedEntity::updated_at),
    record_field("sort_order", &NamedEntity::sort_order),
    record_field("grade_label", &NamedEntity::grade_label),
    record_field("site_id", &NamedEntity::site_id),
    record_field("homeroom_teacher_id", &NamedEntity::homeroom_teacher_id),
    record_field("student_count", &NamedEntity::student_count),
    record_field("notes", &NamedEntity::notes),
    record_field("color_mode", &NamedEntity::color_mode),
    record_field("color_value", &NamedEntity::color_value)};

// Both class_id and source_class_ids are written as stored, without deriving one from the other.
// Two groups that mean the same classes but store them differently therefore give different text.
constexpr auto GROUP_FIELDS = std::tuple{
    record_field("id", &Group::id),
    record_field("class_id", &Group::class_id),
    record_field("name", &Group::name),
    record_field("code", &Group::code),
    record_field("active", &Group::active),
    record_field("created_at", &Group::created_at),
    record_field("updated_at", &Group::updated_at),
    record_field("sort_order", &Group::sort_order),
    record_field("group_type", &Group::group_type),
    record_field("source_class_ids", &Group::source_class_ids),
    record_field("subject_id", &Group::subject_id),
    record_field("teacher_id", &Group::teacher_id),
    record_field("student_count", &Group::student_count),
    record_field("notes", &Group::notes)};

// The notes are written whole, so any edit to them counts as a change of the room, including one
// that only adds a blank.
constexpr auto ROOM_FIELDS = std::tuple{
    record_field("id", &Room::id),
    record_field("name", &Room::name),
    record_field("code", &Room::code),
    record_field("site_id", &Room::site_id),
    record_field("room_type", &Room::room_type),
    record_field("capacity", &Room::capacity),
    record_field("active", &Room::active),
    record_field("notes", &Room::notes),
    record_field("created_at", &Room::created_at),
    record_field("updated_at", &Room::updated_at),
    record_field("sort_order", &Room::sort_order),
    record_field("home_class_id", &Room::home_class_id)};

// The occurrences are not nested in their structure. They are records of their own in a separate
// map of the aggregate and refer back through structure_id.
constexpr auto LESSON_STRUCTURE_FIELDS = std::tuple{
    record_field("id", &LessonStructure::id),
    record_field("display_name", &LessonStructure::display_name),
    record_field("mode", &LessonStructure::mode),
    record_field("required_weekly_weight_half_units", &LessonStructure::required_weekly_weight_half_units),
    record_field("preset_code", &LessonStructure::preset_code),
    record_field("template_code", &LessonStructure::template_code),
    record_field("preferred_time_window", &LessonStructure::preferred_time_window),
    record_field("created_at", &LessonStructure::created_at),
    record_field("updated_at", &LessonStructure::updated_at)};

// Duration and weekly weight are separate entries, so two occurrences of equal length but
// different weight do not give the same text.
constexpr auto LESSON_STRUCTURE_OCCURRENCE_FIELDS = std::tuple{
    record_field("id", &LessonStructureOccurrence::id),
    record_field("structure_id", &LessonStructureOccurrence::structure_id),
    record_field("lesson_card_id", &LessonStructureOccurrence::lesson_card_id),
    record_field("sort_order", &LessonStructureOccurrence::sort_order),
    record_field("duration_units", &LessonStructureOccurrence::duration_units),
    record_field("weekly_weight_half_units", &LessonStructureOccurrence::weekly_weight_half_units),
    record_field("label", &LessonStructureOccurrence::label),
    record_field("active", &LessonStructureOccurrence::active),
    record_field("created_at", &LessonStructureOccurrence::created_at),
    record_field("updated_at", &LessonStructureOccurrence::updated_at)};

// Used for the targets entry of a timetable rule. If a target list is a sequence, it keeps its
// stored order, because the JSON writer sorts object keys but not list items: ["a","b"] and
// ["b","a"] differ.
constexpr auto RULE_TARGETS_FIELDS = std::tuple{
    record_field("teachers", &RuleTargets::teachers),
    record_field("classes", &RuleTargets::classes),
    record_field("groups", &RuleTargets::groups),
    record_field("subjects", &RuleTargets::subjects),
    record_field("rooms", &RuleTargets::rooms),
    record_field("schedule_profiles", &RuleTargets::schedule_profiles)};

// The targets entry names no form of its own, so canonical_record converts the value with
// CanonicalData, which reaches the RuleTargets overload and nests it as a record inside the rule.
constexpr auto TIMETABLE_RULE_FIELDS = std::tuple{
    record_field("id", &TimetableRule::id),
    record_field("name", &TimetableRule::name),
    record_field("rule_type", &TimetableRule::rule_type),
    record_field("requirement_level", &TimetableRule::requirement_level),
    record_field("config", &TimetableRule::config),
    record_field("targets", &TimetableRule::targets),
    record_field("active", &TimetableRule::active),
    record_field("priority", &TimetableRule::priority),
    record_field("config_version", &TimetableRule::config_version),
    record_field("notes", &TimetableRule::notes),
    record_field("created_at", &TimetableRule::created_at),
    record_field("updated_at", &TimetableRule::updated_at)};

// The fingerprint here is plain stored data of the suppression and is copied as it is; nothing is
// hashed again when the record is converted.
constexpr auto ISSUE_SUPPRESSION_FIELDS = std::tuple{
    record_field("fingerprint", &IssueSuppression::fingerprint),
    record_field("reason", &IssueSuppression::reason),
    record_field("created_at", &IssueSuppression::created_at),
    record_field("updated_at", &IssueSuppression::updated_at)};

// The outcome of the last check run is part of the project's canonical form, so two projects with
// the same timetable but different last runs give different text.
constexpr auto PROJECT_CHECK_STATE_FIELDS = std::tuple{
    record_field("last_run_at", &ProjectCheckState::last_run_at),
    record_field("last_run_signature", &ProjectCheckState::last_run_signature),
    record_field("last_error_count", &ProjectCheckState::last_error_count),
    record_field("last_warning_count", &ProjectCheckState::last_warning_count),
    record_field("last_suggestion_count", &ProjectCheckState::last_suggestion_count)};

// The entry includes last_used_at, so a new time of use alters the canonical text even when the
// mapping itself stays the same.
constexpr auto IMPORT_MAPPING_ENTRY_FIELDS = std::tuple{
    record_field("id", &ImportMappingEntry::id),
    record_field("source_contract_kind", &ImportMappingEntry::source_contract_kind),
    record_field("source_contract_version", &ImportMappingEntry::source_contract_version),
    record_field("source_identity_kind", &ImportMappingEntry::source_identity_kind),
    record_field("source_identity_hmac", &ImportMappingEntry::source_identity_hmac),
    record_field("target_entity_type", &ImportMappingEntry::target_entity_type),
    record_field("target_entity_id", &ImportMappingEntry::target_entity_id),
    record_field("institution_scope_hash", &ImportMappingEntry::institution_scope_hash),
    record_field("school_year_scope_hash", &ImportMappingEntry::school_year_scope_hash),
    record_field("active", &ImportMappingEntry::active),
    record_field("created_at", &ImportMappingEntry::created_at),
    record_field("last_used_at", &ImportMappingEntry::last_used_at)};

}  // namespace

// These overloads are found through the type of their argument, so each must stay in the namespace
// of its record. Their presence is also what lets CanonicalData accept the record implicitly,
// inside vectors, optionals and maps too.
CanonicalData canonical_data(const ProjectMetadata& record) {
  return canonical_record(record, PROJECT_METADATA_FIELDS);
}

CanonicalData canonical_data(const Institution& record) { return canonical_record(record, INSTITUTION_FIELDS); }

CanonicalData canonical_data(const Site& record) { return canonical_record(record, SITE_FIELDS); }

CanonicalData canonical_data(const SiteTravelTime& record) { return canonical_record(record, SITE_TRAVEL_TIME_FIELDS); }

CanonicalData canonical_data(const EducationBranch& record) {
  return canonical_record(record, EDUCATION_BRANCH_FIELDS);
}

CanonicalData canonical_data(const EducationBranchSite& record) {
  return canonical_record(record, EDUCATION_BRANCH_SITE_FIELDS);
}

CanonicalData canonical_data(const ScheduleProfile& record) {
  return canonical_record(record, SCHEDULE_PROFILE_FIELDS);
}

CanonicalData canonical_data(const TeachingPeriod& record) { return canonical_record(record, TEACHING_PERIOD_FIELDS); }

CanonicalData canonical_data(const TeachingDay& record) { return canonical_record(record, TEACHING_DAY_FIELDS); }

CanonicalData canonical_data(const BellPeriod& record) { return canonical_record(record, BELL_PERIOD_FIELDS); }

CanonicalData canonical_data(const Teacher& record) { return canonical_record(record, TEACHER_FIELDS); }

CanonicalData canonical_data(const NamedEntity& record) { return canonical_record(record, NAMED_ENTITY_FIELDS); }

CanonicalData canonical_data(const Group& record) { return canonical_record(record, GROUP_FIELDS); }

CanonicalData canonical_data(const Room& record) { return canonical_record(record, ROOM_FIELDS); }

// The description comes from an included header and not from the tuples above, so an edit there
// changes the canonical text as well. canonical_record ignores a field's written form unless that
// form is a nested description, which it expands.
CanonicalData canonical_data(const LessonCard& record) { return canonical_record(record, LESSON_CARD_FIELDS); }

CanonicalData canonical_data(const Placement& record) { return canonical_record(record, PLACEMENT_FIELDS); }

CanonicalData canonical_data(const LessonStructure& record) {
  return canonical_record(record, LESSON_STRUCTURE_FIELDS);
}

CanonicalData canonical_data(const LessonStructureOccurrence& record) {
  return canonical_record(record, LESSON_STRUCTURE_OCCURRENCE_FIELDS);
}

// TimetableRule depends on this overload to convert its targets member.
CanonicalData canonical_data(const RuleTargets& record) { return canonical_record(record, RULE_TARGETS_FIELDS); }

CanonicalData canonical_data(const TimetableRule& record) { return canonical_record(record, TIMETABLE_RULE_FIELDS); }

CanonicalData canonical_data(const IssueSuppression& record) {
  return canonical_record(record, ISSUE_SUPPRESSION_FIELDS);
}

CanonicalData canonical_data(const ProjectCheckState& record) {
  return canonical_record(record, PROJECT_CHECK_STATE_FIELDS);
}

// Built by hand because the secret must pass through CanonicalData::bytes, which stores its
// SHA-256 digest. A different secret still changes the canonical text, but the secret itself does
// not appear in it.
CanonicalData canonical_data(const ImportMappingState& record) {
  return CanonicalObjectBuilder::record(4)
      .add(u"project_secret"_s, CanonicalData::bytes(record.project_secret))
      .add(u"fingerprint_version"_s, record.fingerprint_version)
      .add(u"created_at"_s, record.created_at)
      .add(u"updated_at"_s, record.updated_at)
      .build();
}

CanonicalData canonical_data(const ImportMappingEntry& record) {
  return canonical_record(record, IMPORT_MAPPING_ENTRY_FIELDS);
}

// The top of the tree. It is a record, while the collections inside it are maps, so code that
// drops change times from records can still keep each entry of a collection whatever its key.
CanonicalData canonical_data(const ProjectAggregate& project) {
  // The count only reserves room for the 27 members added below; a wrong number would cost memory
  // or a reallocation but not change the result. The builder is a temporary, so each add passes it
  // on as an rvalue, which build() requires.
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
