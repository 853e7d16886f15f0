#pragma once

#include "persistence/sqlite/connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

namespace zorvek::migrations {

// Adds color_mode and color_value to `table` where missing; when either was added, walks
// the rows by sort_order, created_at and id and gives each the automatic colour that
// `suggest` proposes in view of the colours given before it. Tables that already had both
// columns keep their colours.
using ColorSuggestion = std::function<QString(Statement& row, const QStringList& used)>;
void add_entity_colors(Connection& connection, std::string_view table,
                       std::string_view extra_columns, const ColorSuggestion& suggest);

}  // namespace zorvek::migrations
