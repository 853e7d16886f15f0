/*
 * Adds colours to subjects and classes through add_entity_colors, passing for each table a
 * callback that suggests a colour from the row and the colours already used.
 */
#include "domain/colour_policy.h"
#include "persistence/migrations/entity_color_backfill.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_013_entity_colors {

void apply(Connection& connection) {
  add_entity_colors(connection, "subjects", "",
                    [](Statement& row, const QStringList& used) {
                      return suggest_subject_color(row.text_at(0), used);
                    });
  // Classes of one grade share a colour family, recognised from grade label and name.
  add_entity_colors(connection, "classes", ", grade_label, name",
                    [](Statement& row, const QStringList& used) {
                      // The positions follow the query: id at 0, then the extra columns
                      // grade_label at 1 and name at 2.
                      return suggest_class_color(row.text_at(0), row.text_at(1), row.text_at(2),
                                                 used);
                    });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_013_entity_colors
