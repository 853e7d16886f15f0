#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek::devtool {

// One subcommand: its name on the command line, its operands as the usage text shows them,
// the fewest and the most it takes, and what runs it. The table of subcommands is in main.cpp; each one
// lives in a source file of its own.
struct Command {
  const char* name;
  const char* operands;
  int min_operands;
  int max_operands;
  int (*run)(const QStringList& operands);
};

int run_info(const QStringList& operands);
int run_save_as(const QStringList& operands);
int run_new(const QStringList& operands);
int run_upgrade(const QStringList& operands);
int run_check(const QStringList& operands);
int run_plan(const QStringList& operands);
int run_inspect_import(const QStringList& operands);
int run_import(const QStringList& operands);
int run_import_assignments(const QStringList& operands);
int run_import_timetable(const QStringList& operands);
int run_export(const QStringList& operands);

// Runs a subcommand's body. A refusal of the program (a ZorvekError) prints its Hungarian
// message, any other failure its text, to standard error, and the exit status is 1.
int report_failures(const std::function<int()>& body);

// Runs an import subcommand's body. Any failure prints its import code and the Hungarian
// title and text that the program shows for it to standard error; the exit status is 1.
int report_import_failures(const std::function<int()>& body);

// Writes a line of UTF-8 text to standard output.
void print_line(const QString& line);

}  // namespace zorvek::devtool
