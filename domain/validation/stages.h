/*
 * Declares the validation stages, which share one shape: each reads the whole aggregate through a
 * const reference and returns nothing, so a plain return means that the stage passed. No stage
 * hands results to the next one through its signature.
 */
#pragma once

namespace zorvek {
// A forward declaration is enough for the references below and spares users of this header the
// record types; a source that reads fields includes the full definition itself.
struct ProjectAggregate;
}

// The stages of ProjectAggregate::validate, run in this order; each raises ValidationError
// at the first failing check it meets.
namespace zorvek::validation {

void check_header_and_institution(const ProjectAggregate& project);
void check_teaching_periods(const ProjectAggregate& project);
void check_period_ranges(const ProjectAggregate& project);
void check_schedule_profiles(const ProjectAggregate& project);
void check_sites_and_branches(const ProjectAggregate& project);
void check_colours(const ProjectAggregate& project);
void check_classes(const ProjectAggregate& project);
void check_groups(const ProjectAggregate& project);
void check_rooms(const ProjectAggregate& project);
void check_days_and_slots(const ProjectAggregate& project);
void check_teachers(const ProjectAggregate& project);
void check_structure_occurrences(const ProjectAggregate& project);
void check_lesson_structures(const ProjectAggregate& project);
void check_lesson_cards(const ProjectAggregate& project);
void check_placements(const ProjectAggregate& project);
void check_import_ledger(const ProjectAggregate& project);
void check_rules_and_check_state(const ProjectAggregate& project);
void check_stored_texts(const ProjectAggregate& project);
void check_time_stamps(const ProjectAggregate& project);

}  // namespace zorvek::validation
