#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek::devtool {

// The operands of an import subcommand that writes a project: FILE PROJECT --out OUT, in any
// order, and which of the subcommand's own flags were given.
struct ImportOperands {
  QString file;
  QString project;
  QString out;
  QStringList flags;
};

// Nothing unless exactly FILE and PROJECT and an --out with its value are there; an operand
// that is not one of `known_flags` counts as a positional one.
std::optional<ImportOperands> parse_import_operands(const QStringList& operands, const QStringList& known_flags = {});

}  // namespace zorvek::devtool
