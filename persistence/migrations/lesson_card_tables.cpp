/*
 * Assembles the CREATE TABLE text of the cards and placements from ordered lists of clauses, and
 * returns it without running it. Flags derived from the requested shape add clauses at fixed
 * places, so the shapes share their common text while each keeps its own column order.
 */
#include "persistence/migrations/lesson_card_tables.h"

#include <vector>

namespace zorvek::migrations {

namespace {

// Joins the clauses in the order given, with a comma after each but the last, which SQLite would
// reject there.
std::string table_sql(std::string_view table, const std::vector<std::string_view>& parts) {
  std::string sql = "CREATE TABLE ";
  sql.append(table).append(" (\n");
  for (std::size_t index = 0; index < parts.size(); ++index) {
    sql.append("    ").append(parts[index]).append(index + 1 < parts.size() ? ",\n" : "\n");
  }
  return sql.append(")");
}

}  // namespace

std::string create_lesson_cards_sql(LessonCardShape shape) {
  // Version7 counts as weighted too, so it holds everything Version6 adds, and the period scope
  // besides.
  const bool weighted = shape != LessonCardShape::Version1;
  const bool scoped = shape == LessonCardShape::Version7;
  std::vector<std::string_view> parts = {
      "id TEXT PRIMARY KEY",
      "subject_id TEXT NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT",
      "teacher_id TEXT NOT NULL REFERENCES teachers(id) ON DELETE RESTRICT",
      "class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT",
      "group_id TEXT REFERENCES groups(id) ON DELETE RESTRICT",
      "room_id TEXT REFERENCES rooms(id) ON DELETE RESTRICT",
      "colour_key TEXT NOT NULL DEFAULT ''",
      "duration_units INTEGER NOT NULL DEFAULT 1 CHECK (duration_units BETWEEN 1 AND 12)",
      weighted ? "week_mode TEXT NOT NULL DEFAULT 'every' "
                 "CHECK (week_mode IN ('every', 'A', 'B', 'pending'))"
               : "week_mode TEXT NOT NULL DEFAULT 'every' CHECK (week_mode IN ('every', 'A', 'B'))",
  };
  // Added at this point so that the two columns stand right after week_mode, as in
  // LESSON_CARD_COLUMNS_VERSION_7.
  if (scoped) {
    parts.insert(parts.end(),
                 {"period_scope_kind TEXT NOT NULL DEFAULT 'all_periods' CHECK (period_scope_kind "
                  "IN ('all_periods', 'any_period', 'specific_period'))",
                  "teaching_period_id TEXT REFERENCES teaching_periods(id) ON DELETE RESTRICT"});
  }
  // The weight has no default, so every insert must supply it; the import columns may stay NULL.
  if (weighted) {
    parts.insert(parts.end(), {"weekly_weight_half_units INTEGER NOT NULL",
                               "import_contract_kind TEXT", "import_contract_version INTEGER",
                               "import_assignment_hmac TEXT", "import_unit_index INTEGER"});
  }
  // These are the last columns. Only table constraints may follow, since SQLite accepts no column
  // definition after one.
  parts.insert(parts.end(), {"title_override TEXT NOT NULL DEFAULT ''",
                             "notes TEXT NOT NULL DEFAULT ''", "created_at TEXT NOT NULL",
                             "updated_at TEXT NOT NULL"});
  // A card of 3 units must weigh 6 when its week_mode is 'every', and 3 when it is 'A', 'B' or
  // 'pending'.
  if (weighted) {
    parts.push_back(
        "CHECK (weekly_weight_half_units >= 1 AND weekly_weight_half_units = "
        "CASE WHEN week_mode = 'every' THEN 2 * duration_units ELSE duration_units END)");
  }
  // Ties the two columns together: 'specific_period' without an id is refused, and so is an id
  // beside either of the other kinds.
  if (scoped) {
    parts.push_back(
        "CHECK ((period_scope_kind = 'specific_period' AND teaching_period_id IS NOT NULL) "
        "OR (period_scope_kind IN ('all_periods', 'any_period') AND teaching_period_id IS NULL))");
  }
  // SQLite lets a CHECK pass when it evaluates to NULL, hence the explicit IS NOT NULL tests: with
  // a kind but no version, `>= 1` alone would yield NULL and not refuse the row.
  if (weighted) {
    // Import ownership is all four columns or none, with a lower-case SHA-256 digest.
    parts.push_back(
        "CHECK ((import_contract_kind IS NULL AND import_contract_version IS NULL "
        "AND import_assignment_hmac IS NULL AND import_unit_index IS NULL) "
        "OR (import_contract_kind IS NOT NULL AND length(trim(import_contract_kind)) >= 1 "
        "AND import_contract_version IS NOT NULL AND import_contract_version >= 1 "
        "AND import_assignment_hmac IS NOT NULL AND length(import_assignment_hmac) = 64 "
        "AND import_assignment_hmac NOT GLOB '*[^0-9a-f]*' "
        "AND import_unit_index IS NOT NULL AND import_unit_index >= 1))");
  }
  return table_sql("lesson_cards", parts);
}

std::string create_placements_sql(bool with_teaching_period) {
  // UNIQUE on lesson_card_id allows a card at most one placement. Where foreign keys are enforced,
  // deleting the card removes its placement, while a day or bell period still in use cannot be
  // deleted.
  std::vector<std::string_view> parts = {
      "id TEXT PRIMARY KEY",
      "lesson_card_id TEXT NOT NULL UNIQUE REFERENCES lesson_cards(id) ON DELETE CASCADE",
      "teaching_day_id TEXT NOT NULL REFERENCES teaching_days(id) ON DELETE RESTRICT",
      "bell_period_id TEXT NOT NULL REFERENCES bell_periods(id) ON DELETE RESTRICT",
      "stack_order INTEGER NOT NULL DEFAULT 0 CHECK (stack_order >= 0)",
  };
  if (with_teaching_period) {
    parts.push_back("teaching_period_id TEXT REFERENCES teaching_periods(id) ON DELETE RESTRICT");
  }
  parts.insert(parts.end(), {"created_at TEXT NOT NULL", "updated_at TEXT NOT NULL"});
  // Without a teaching period, two cards in the same day and bell period need different
  // stack_order values, such as 0 and 1. With the period column the table sets no such limit.
  if (!with_teaching_period) {
    parts.push_back("UNIQUE (teaching_day_id, bell_period_id, stack_order)");
  }
  return table_sql("placements", parts);
}

}  // namespace zorvek::migrations
