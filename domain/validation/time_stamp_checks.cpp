// Stage 18: every time stamp that a record carries is one that the project file reads back:
// empty for a record that was never stamped, else an ISO date and time.
#include "domain/errors.h"
#include "domain/project_aggregate.h"
#include "domain/time_text.h"
#include "domain/validation/stages.h"

#include <optional>

namespace zorvek::validation {
namespace {

// Throws directly instead of calling fail, because the message quotes the stamp and fail takes
// only a fixed text.
void check_stamp(const QString& stamp) {
  if (!stamp.isEmpty() && !is_iso_timestamp(stamp)) {
    throw ValidationError(QStringLiteral("Érvénytelen időbélyeg: „%1”.").arg(stamp));
  }
}

// Must stay below the QString overload: if it stood above, the inner call would see only this
// function, turn the text back into an optional and recurse without end.
void check_stamp(const std::optional<QString>& stamp) {
  if (stamp) check_stamp(*stamp);
}

template <class Collection>
void check_record_stamps(const Collection& records) {
  for (const auto& [key, record] : records) {
    check_stamp(record.created_at);
    // Decided at compile time: a record type without updated_at still compiles and has only its
    // created_at checked.
    if constexpr (requires { record.updated_at; }) check_stamp(record.updated_at);
  }
}

}  // namespace

// The collections are listed by hand, so a new kind of record with stamps is checked only once it
// is added here.
void check_time_stamps(const ProjectAggregate& project) {
  check_stamp(project.metadata.created_at);
  check_stamp(project.metadata.updated_at);
  if (project.institution) {
    check_stamp(project.institution->created_at);
    check_stamp(project.institution->updated_at);
  }
  check_stamp(project.import_mapping_state.created_at);
  check_stamp(project.import_mapping_state.updated_at);
  check_record_stamps(project.sites);
  check_record_stamps(project.site_travel_times);
  check_record_stamps(project.education_branches);
  check_record_stamps(project.schedule_profiles);
  check_record_stamps(project.teaching_periods);
  check_record_stamps(project.teachers);
  check_record_stamps(project.classes);
  check_record_stamps(project.groups);
  check_record_stamps(project.subjects);
  check_record_stamps(project.rooms);
  check_record_stamps(project.bell_periods);
  check_record_stamps(project.lesson_cards);
  check_record_stamps(project.placements);
  check_record_stamps(project.lesson_structures);
  check_record_stamps(project.lesson_structure_occurrences);
  check_record_stamps(project.timetable_rules);
  check_record_stamps(project.issue_suppressions);
  check_record_stamps(project.import_mappings);
  // check_record_stamps knows only the creation and update stamps, so the last use of a mapping
  // needs a pass of its own.
  for (const auto& [id, entry] : project.import_mappings) check_stamp(entry.last_used_at);
  check_stamp(project.check_state.last_run_at);
}

}  // namespace zorvek::validation
