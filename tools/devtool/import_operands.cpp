/*
 * Sorts the operands in one pass into the --out value, known flags and positionals, and accepts
 * them only with two positionals and a non-empty OUT.
 */
#include "tools/devtool/import_operands.h"

namespace zorvek::devtool {

std::optional<ImportOperands> parse_import_operands(const QStringList& operands, const QStringList& known_flags) {
  ImportOperands parsed;
  QStringList positional;
  for (qsizetype index = 0; index < operands.size(); ++index) {
    // A trailing --out counts as positional: FILE PROJECT --out makes three and is refused.
    if (operands[index] == u"--out" && index + 1 < operands.size()) {
      parsed.out = operands[++index];
    } else if (known_flags.contains(operands[index])) {
      parsed.flags.append(operands[index]);
    } else {
      positional.append(operands[index]);
    }
  }
  if (positional.size() != 2 || parsed.out.isEmpty()) return std::nullopt;
  parsed.file = positional.at(0);
  parsed.project = positional.at(1);
  return parsed;
}

}  // namespace zorvek::devtool
