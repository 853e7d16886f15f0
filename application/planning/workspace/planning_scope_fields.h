/*
 * Pairs text keys with member pointers in constexpr tuples, so that one list can drive several
 * written forms of the same struct. The filter list comes first because the view context nests it,
 * and canonical_record is handed the other two. A member without an entry is absent from the forms
 * built from these lists.
 */
#pragma once

#include "application/planning/workspace/planning_scope.h"
#include "domain/record_fields.h"

#include <tuple>

namespace zorvek {

// The fields of the view context and of a resolved scope: their canonical forms, from which
// the run fingerprints are taken, and their JSON forms in a planning request are both written
// from these lists.

inline constexpr auto TIMETABLE_VIEW_FILTERS_FIELDS = std::tuple{
    record_field("class_id", &TimetableViewFilters::class_id),
    record_field("teacher_id", &TimetableViewFilters::teacher_id),
    record_field("room_id", &TimetableViewFilters::room_id),
    record_field("group_id", &TimetableViewFilters::group_id),
    record_field("subject_id", &TimetableViewFilters::subject_id)};

// The filters are a record of their own, so their entry carries a described form; the other
// members are handed over without one.
inline constexpr auto PLANNING_VIEW_CONTEXT_FIELDS = std::tuple{
    record_field("profile_id", &PlanningViewContext::profile_id),
    record_field("week_scope", &PlanningViewContext::week_scope),
    record_field("week_start", &PlanningViewContext::week_start),
    record_field("filters", &PlanningViewContext::filters,
                 described_form<TimetableViewFilters>(TIMETABLE_VIEW_FILTERS_FIELDS)),
    record_field("selected_card_ids", &PlanningViewContext::selected_card_ids),
    record_field("view_kind", &PlanningViewContext::view_kind),
    record_field("assign_rooms", &PlanningViewContext::assign_rooms)};

// The keys are part of the canonical form: renaming one changes the fingerprints taken from it,
// while renaming only the C++ member does not. The explanation text is listed too, so a change of
// its wording has the same effect.
inline constexpr auto MATERIALIZED_PLANNING_SCOPE_FIELDS = std::tuple{
    record_field("card_ids", &MaterializedPlanningScope::card_ids),
    record_field("placed_card_ids", &MaterializedPlanningScope::placed_card_ids),
    record_field("unplaced_card_ids", &MaterializedPlanningScope::unplaced_card_ids),
    record_field("profile_ids", &MaterializedPlanningScope::profile_ids),
    record_field("week_modes", &MaterializedPlanningScope::week_modes),
    record_field("explanation_hu", &MaterializedPlanningScope::explanation_hu),
    record_field("class_ids", &MaterializedPlanningScope::class_ids),
    record_field("planning_disabled_count", &MaterializedPlanningScope::planning_disabled_count),
    record_field("explicit_card_scope", &MaterializedPlanningScope::explicit_card_scope)};

}  // namespace zorvek
