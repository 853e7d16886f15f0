/*
 * Lists the schema steps from 2 to 27 as constant data, each with its version, its name and the
 * function that applies it. Nothing here sorts or checks the entries, so their order in the table
 * is the order in which they run. apply_new_schema depends on it: the version of the last entry
 * becomes the user version of a new file.
 */
#include "persistence/migrations/schema_steps.h"

namespace zorvek::migrations {

namespace {

// A function pointer carries no default arguments, so step 2's two-parameter apply does not fit
// SchemaStep::apply; this one-parameter wrapper does.
void apply_institution_structure_without_defaults(Connection& connection) {
  migration_002_institution_structure::apply(connection);
}

#define ZORVEK_STEP(step) {step::VERSION, #step, &step::apply}

// With an entry too few, the last element would be zero-filled and hold a null apply, which the
// loop over the steps would call.
constexpr std::array<SchemaStep, 26> STEPS = {{
    {migration_002_institution_structure::VERSION, "migration_002_institution_structure",
     &apply_institution_structure_without_defaults},
    ZORVEK_STEP(migration_003_classes_groups),
    ZORVEK_STEP(migration_004_adatok_completion),
    ZORVEK_STEP(migration_005_relationships_checks),
    ZORVEK_STEP(migration_006_import_and_lesson_card_foundation),
    ZORVEK_STEP(migration_007_teaching_periods),
    ZORVEK_STEP(migration_008_profile_teaching_periods),
    ZORVEK_STEP(migration_009_class_home_rooms),
    ZORVEK_STEP(migration_010_teacher_constraints),
    ZORVEK_STEP(migration_011_lesson_card_resources),
    ZORVEK_STEP(migration_012_lesson_card_class_load),
    ZORVEK_STEP(migration_013_entity_colors),
    ZORVEK_STEP(migration_014_lesson_structures),
    ZORVEK_STEP(migration_015_site_travel_times),
    ZORVEK_STEP(migration_016_student_conflict_groups),
    ZORVEK_STEP(migration_017_rules_catalogue_v2),
    ZORVEK_STEP(migration_018_lesson_card_lock),
    ZORVEK_STEP(migration_019_group_placement_policy),
    ZORVEK_STEP(migration_020_institution_om_identifier),
    ZORVEK_STEP(migration_021_timetable_principles),
    ZORVEK_STEP(migration_022_room_preferences),
    ZORVEK_STEP(migration_023_teacher_colors),
    ZORVEK_STEP(migration_024_lesson_card_classes),
    ZORVEK_STEP(migration_025_lesson_card_planning),
    ZORVEK_STEP(migration_026_grade_preferences),
    ZORVEK_STEP(migration_027_class_daily_gaps),
}};

#undef ZORVEK_STEP

}  // namespace

std::span<const SchemaStep> schema_steps_after_initial() { return STEPS; }

}  // namespace zorvek::migrations
