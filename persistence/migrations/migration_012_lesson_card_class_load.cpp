#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_012_lesson_card_class_load {

// Subject names, in lower case, of activities that do not count towards the class daily
// maximum.
const std::array<QString, 4> DEFAULT_EXTRACURRICULAR_SUBJECT_NAMES = {
    QStringLiteral("napközi"),
    QStringLiteral("szakkör"),
    QStringLiteral("felzárkóztatás"),
    QStringLiteral("tehetséggondozás"),
};

void apply(Connection& connection) {
  add_column_if_missing(connection, "lesson_cards", "counts_towards_class_daily_max",
                        "INTEGER NOT NULL DEFAULT 1 CHECK (counts_towards_class_daily_max IN (0, 1))");
  // SQLite's lower() folds only A to Z, so an upper-case accented letter keeps a name out.
  Statement exclude = connection.prepare(
      "UPDATE lesson_cards SET counts_towards_class_daily_max = 0 WHERE subject_id IN "
      "(SELECT id FROM subjects WHERE lower(trim(name)) IN (?1, ?2, ?3, ?4))");
  exclude.execute(DEFAULT_EXTRACURRICULAR_SUBJECT_NAMES[0], DEFAULT_EXTRACURRICULAR_SUBJECT_NAMES[1],
                  DEFAULT_EXTRACURRICULAR_SUBJECT_NAMES[2], DEFAULT_EXTRACURRICULAR_SUBJECT_NAMES[3]);
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_012_lesson_card_class_load
