/*
 * Moves lesson cards towards several teachers and rooms by adding two link tables and filling them
 * from the single teacher_id and room_id columns, which stay in place.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_011_lesson_card_resources {

namespace {

// The primary key stops a teacher from being linked twice to one card, and no two links of a card
// may share a position. Deleting a card removes its links, while a linked teacher cannot be
// deleted.
constexpr std::string_view CREATE_LESSON_CARD_TEACHERS = R"sql(
CREATE TABLE lesson_card_teachers (
    lesson_card_id TEXT NOT NULL REFERENCES lesson_cards(id) ON DELETE CASCADE,
    teacher_id TEXT NOT NULL REFERENCES teachers(id) ON DELETE RESTRICT,
    sort_order INTEGER NOT NULL CHECK (sort_order >= 0),
    is_primary INTEGER NOT NULL CHECK (is_primary IN (0, 1)),
    PRIMARY KEY (lesson_card_id, teacher_id),
    UNIQUE (lesson_card_id, sort_order)
)
)sql";

constexpr std::string_view CREATE_LESSON_CARD_ROOMS = R"sql(
CREATE TABLE lesson_card_rooms (
    lesson_card_id TEXT NOT NULL REFERENCES lesson_cards(id) ON DELETE CASCADE,
    room_id TEXT NOT NULL REFERENCES rooms(id) ON DELETE RESTRICT,
    sort_order INTEGER NOT NULL CHECK (sort_order >= 0),
    is_primary INTEGER NOT NULL CHECK (is_primary IN (0, 1)),
    PRIMARY KEY (lesson_card_id, room_id),
    UNIQUE (lesson_card_id, sort_order)
)
)sql";

}  // namespace

void apply(Connection& connection) {
  // Each copied link becomes the primary one at position 0. Cards without a room are left out, as
  // room_id may not be null in the link table.
  execute_all(connection,
              {
                  CREATE_LESSON_CARD_TEACHERS,
                  "INSERT INTO lesson_card_teachers (lesson_card_id, teacher_id, sort_order, "
                  "is_primary) SELECT id, teacher_id, 0, 1 FROM lesson_cards",
                  CREATE_LESSON_CARD_ROOMS,
                  "INSERT INTO lesson_card_rooms (lesson_card_id, room_id, sort_order, is_primary) "
                  "SELECT id, room_id, 0, 1 FROM lesson_cards WHERE room_id IS NOT NULL",
              });
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_011_lesson_card_resources
