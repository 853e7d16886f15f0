/*
 * Defines the aggregate's copying and comparison, its full validation, and two lookups that
 * resolve a room's site and a class's branch. validate hands the aggregate to the stage checks one
 * after another.
 */
#include "domain/project_aggregate.h"

#include "domain/validation/stages.h"

namespace zorvek {

ProjectAggregate::ProjectAggregate() = default;
ProjectAggregate::ProjectAggregate(const ProjectAggregate& other) = default;
ProjectAggregate::ProjectAggregate(ProjectAggregate&& other) noexcept = default;
ProjectAggregate& ProjectAggregate::operator=(const ProjectAggregate& other) = default;
ProjectAggregate& ProjectAggregate::operator=(ProjectAggregate&& other) noexcept = default;
ProjectAggregate::~ProjectAggregate() = default;

bool ProjectAggregate::operator==(const ProjectAggregate& other) const = default;

// The first check that throws ends the run, so the order of the calls decides which message
// appears when several invariants are broken.
void ProjectAggregate::validate() const {
  using namespace validation;
  check_header_and_institution(*this);
  check_teaching_periods(*this);
  check_period_ranges(*this);
  check_schedule_profiles(*this);
  check_sites_and_branches(*this);
  check_colours(*this);
  check_classes(*this);
  check_groups(*this);
  check_rooms(*this);
  check_days_and_slots(*this);
  check_teachers(*this);
  check_structure_occurrences(*this);
  check_lesson_structures(*this);
  check_lesson_cards(*this);
  check_placements(*this);
  check_import_ledger(*this);
  check_rules_and_check_state(*this);
  check_stored_texts(*this);
  check_time_stamps(*this);
}

std::optional<QString> ProjectAggregate::room_site_id(const QString& room_id) const {
  // find tells whether an entry exists, not whether it names a site: an entry holding null returns
  // null here and does not fall through to the room's own site_id.
  if (const auto* assigned = room_site_assignments.find(room_id)) return *assigned;
  if (const Room* room = rooms.find(room_id)) return room->site_id;
  return std::nullopt;
}

std::optional<QString> ProjectAggregate::class_branch_id(const QString& class_id) const {
  if (const QString* branch = class_branch_assignments.find(class_id)) return *branch;
  return std::nullopt;
}

}  // namespace zorvek
