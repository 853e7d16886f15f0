/*
 * Adds the colour columns, then fills them in two passes: one reads the rows and picks the
 * colours, the other writes them. Each pick sees the earlier ones, so the row order decides the
 * result.
 */
#include "persistence/migrations/entity_color_backfill.h"

#include "persistence/migrations/step_support.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvek::migrations {

void add_entity_colors(Connection& connection, std::string_view table,
                       std::string_view extra_columns, const ColorSuggestion& suggest) {
  const bool mode_added = add_column_if_missing(
      connection, table, "color_mode",
      "TEXT NOT NULL DEFAULT 'auto' CHECK (color_mode IN ('auto', 'custom'))");
  const bool value_added = add_column_if_missing(
      connection, table, "color_value",
      "TEXT NOT NULL DEFAULT '#2F74C0' CHECK (length(color_value) = 7 AND "
      "substr(color_value, 1, 1) = '#')");
  // One newly added column is enough to recolour every row, which also overwrites what the other
  // column held.
  if (!mode_added && !value_added) {
    return;
  }
  const std::string name(table);
  std::vector<std::pair<QString, QString>> colors;
  QStringList used;
  {
    // `extra_columns` follows "id" directly, so unless empty it must start with a comma; `suggest`
    // finds those columns from index 1 on.
    Statement rows = connection.prepare("SELECT id" + std::string(extra_columns) + " FROM " +
                                        name + " ORDER BY sort_order, created_at, id");
    while (rows.step()) {
      const QString color = suggest(rows, used);
      colors.emplace_back(rows.text_at(0), color);
      used.append(color);
    }
  }
  // Runs only after the scope above has ended the SELECT on the same table.
  Statement update = connection.prepare("UPDATE " + name +
                                        " SET color_mode = 'auto', color_value = ?1 WHERE id = ?2");
  for (const auto& [id, color] : colors) {
    update.execute(color, id);
  }
}

}  // namespace zorvek::migrations
