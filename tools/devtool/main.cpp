// zorvek-devtool: the project file layer from the command line, for trying it on files
// that nobody here made. Usage: zorvek-devtool SUBCOMMAND OPERANDS...
#include "tools/devtool/devtool_command.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <cstring>

using namespace zorvek::devtool;

namespace {

// The two numbers are the least and most words allowed after the subcommand, with each flag and
// each flag's value counted separately. For plan the most is 9: FILE, --budget, --regenerate and
// --apply with a value each, --clear and --timeline. Handlers such as run_info read operands.at(0)
// without a check of their own, so the minimum must cover what they read.
constexpr std::array COMMANDS = {
    Command{"info", "FILE", 1, 1, run_info},
    Command{"save-as", "SRC DST", 2, 2, run_save_as},
    Command{"new", "FILE [--schema-version N]", 1, 3, run_new},
    Command{"upgrade", "FILE", 1, 1, run_upgrade},
    Command{"check", "FILE", 1, 1, run_check},
    Command{"plan",
            "FILE [--budget quick|normal|thorough|very_thorough] [--clear] [--timeline] "
            "[--optimise | --regenerate SCOPE] [--apply OUT]",
            1, 9, run_plan},
    Command{"inspect-import", "FILE", 1, 1, run_inspect_import},
    Command{"import", "FILE PROJECT --out OUT [--accept-suggestions]", 4, 5, run_import},
    Command{"import-assignments", "FILE PROJECT --out OUT", 4, 4, run_import_assignments},
    Command{"import-timetable", "FILE OUT", 2, 2, run_import_timetable},
    Command{"export",
            "FILE --kind kreta|workbook|pdf --out OUT [--from DATE --to DATE] [--override] "
            "[--layout entity|day|week|detailed|matrix|poster] [--scope classes|teachers|rooms|subjects] "
            "[--paper A4|A3] [--orientation portrait|landscape]",
            5, 18, run_export},
};

int usage(const char* program) {
  std::fprintf(stderr, "usage:\n");
  for (const Command& command : COMMANDS) std::fprintf(stderr, "  %s %s %s\n", program, command.name, command.operands);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(argv[0]);
  for (const Command& command : COMMANDS) {
    if (std::strcmp(argv[1], command.name) != 0) continue;
    // argc also counts the program and the subcommand, hence the 2: "info FILE" has argc 3 and one
    // operand.
    if (argc - 2 < command.min_operands || argc - 2 > command.max_operands) return usage(argv[0]);
    QStringList operands;
    // Decoded as file names, so that paths with accented letters reach the handlers intact.
    for (int index = 2; index < argc; ++index) operands << QFile::decodeName(argv[index]);
    return command.run(operands);
  }
  // Reached only when no name in the table matched.
  return usage(argv[0]);
}
