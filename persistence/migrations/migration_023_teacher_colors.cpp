/*
 * Adds colours to teachers through add_entity_colors; no extra columns are requested, so the
 * callback works from the id and the colours already used.
 */
#include "domain/colour_policy.h"
#include "persistence/migrations/entity_color_backfill.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_023_teacher_colors {

void apply(Connection& connection) {
  add_entity_colors(connection, "teachers", "", [](Statement& row, const QStringList& used) {
    return suggest_teacher_color(row.text_at(0), used);
  });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_023_teacher_colors
