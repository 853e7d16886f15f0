/*
 * Adds descriptive columns to classes and groups, places each class at a site and lets a group
 * span several classes through a link table. The batch adds the columns first and fills in the
 * class sites at its end; a check then stops the migration if a class is still without one. After
 * that the single class of each group is copied into the link table, while groups.class_id stays
 * in place.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"
#include "persistence/sqlite/database_error.h"

namespace zorvek::migrations::migration_003_classes_groups {

namespace {

// The key allows a class once per group. Deleting a group removes its links, but a class cannot be
// deleted while a group still lists it.
constexpr std::string_view CREATE_GROUP_CLASSES = R"sql(
CREATE TABLE group_classes (
    group_id TEXT NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
    class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,
    sort_order INTEGER NOT NULL DEFAULT 0 CHECK (sort_order >= 0),
    PRIMARY KEY (group_id, class_id)
)
)sql";

// A class learns at its branch's primary site, else at the first linked site in list order.
constexpr std::string_view ASSIGN_CLASS_SITES = R"sql(
UPDATE classes SET site_id = (
    SELECT links.site_id
    FROM education_branch_sites AS links
    JOIN sites ON sites.id = links.site_id
    WHERE links.education_branch_id = classes.education_branch_id
    ORDER BY links.is_primary DESC, sites.sort_order, sites.name, sites.id
    LIMIT 1
)
)sql";

}  // namespace

void apply(Connection& connection) {
  // Existing groups take the group_type default 'Egyéb', which therefore has to stay in the
  // allowed list. ASSIGN_CLASS_SITES must follow the statement that adds site_id.
  execute_all(
      connection,
      {
          "ALTER TABLE classes ADD COLUMN grade_label TEXT NOT NULL DEFAULT ''",
          "ALTER TABLE classes ADD COLUMN site_id TEXT REFERENCES sites(id) ON DELETE RESTRICT",
          "ALTER TABLE classes ADD COLUMN homeroom_teacher_id TEXT "
          "REFERENCES teachers(id) ON DELETE RESTRICT",
          "ALTER TABLE classes ADD COLUMN student_count INTEGER "
          "CHECK (student_count IS NULL OR student_count >= 0)",
          "ALTER TABLE classes ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
          "ALTER TABLE groups ADD COLUMN group_type TEXT NOT NULL DEFAULT 'Egyéb' "
          "CHECK (group_type IN ('Bontott csoport', 'Összevont csoport', 'Évfolyamcsoport', "
          "'Tantárgyi csoport', 'Egyéb'))",
          "ALTER TABLE groups ADD COLUMN subject_id TEXT REFERENCES subjects(id) ON DELETE RESTRICT",
          "ALTER TABLE groups ADD COLUMN teacher_id TEXT REFERENCES teachers(id) ON DELETE RESTRICT",
          "ALTER TABLE groups ADD COLUMN student_count INTEGER "
          "CHECK (student_count IS NULL OR student_count >= 0)",
          "ALTER TABLE groups ADD COLUMN notes TEXT NOT NULL DEFAULT ''",
          CREATE_GROUP_CLASSES,
          "CREATE INDEX idx_classes_site ON classes(site_id)",
          "CREATE INDEX idx_classes_homeroom ON classes(homeroom_teacher_id)",
          "CREATE INDEX idx_groups_subject ON groups(subject_id)",
          "CREATE INDEX idx_groups_teacher ON groups(teacher_id)",
          "CREATE INDEX idx_group_classes_class ON group_classes(class_id, sort_order)",
          ASSIGN_CLASS_SITES,
      });
  // A branch with no linked site makes the subquery in ASSIGN_CLASS_SITES yield null. The column
  // itself accepts null, so this query is what catches such a class.
  if (first_text(connection, "SELECT id FROM classes WHERE site_id IS NULL")) {
    throw IntegrityError(QStringLiteral(
        "A schema-2 osztályokhoz nem rendelhető érvényes feladatellátási hely."));
  }
  // An old group has exactly one class, so position 0 is enough: group g of class c becomes the
  // row (g, c, 0).
  connection.execute(
      "INSERT INTO group_classes (group_id, class_id, sort_order) SELECT id, class_id, 0 FROM groups");
  // The name row follows every step here, so that it always matches the version.
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_003_classes_groups
