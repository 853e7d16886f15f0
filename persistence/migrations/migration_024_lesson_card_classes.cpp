/*
 * Adds a table linking lesson cards to classes and fills it from the class_id column of the cards,
 * which stays in place.
 */
#include "persistence/migrations/schema_steps.h"
#include "persistence/migrations/step_support.h"

namespace zorvek::migrations::migration_024_lesson_card_classes {

namespace {

// Unlike its sister tables it has defaults and neither a unique nor a bounded position.
constexpr std::string_view CREATE_LESSON_CARD_CLASSES = R"sql(
CREATE TABLE IF NOT EXISTS lesson_card_classes (
    lesson_card_id TEXT NOT NULL REFERENCES lesson_cards(id) ON DELETE CASCADE,
    class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    is_primary INTEGER NOT NULL DEFAULT 0 CHECK (is_primary IN (0, 1)),
    PRIMARY KEY (lesson_card_id, class_id)
)
)sql";

// A pair that is already linked is skipped, since the primary key would refuse it; that link keeps
// its own position and primary flag. New links are primary at position 0.
constexpr std::string_view ADD_PRIMARY_CLASS_LINKS = R"sql(
INSERT INTO lesson_card_classes (lesson_card_id, class_id, sort_order, is_primary)
SELECT cards.id, cards.class_id, 0, 1
FROM lesson_cards AS cards
WHERE NOT EXISTS (
    SELECT 1 FROM lesson_card_classes AS links
    WHERE links.lesson_card_id = cards.id AND links.class_id = cards.class_id
)
)sql";

}  // namespace

void apply(Connection& connection) {
  // The table must come first, as the second statement both reads and fills it.
  execute_all(connection, {CREATE_LESSON_CARD_CLASSES, ADD_PRIMARY_CLASS_LINKS});
  set_schema_name(connection, VERSION);
}

}  // namespace zorvek::migrations::migration_024_lesson_card_classes
