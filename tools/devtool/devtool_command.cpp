/*
 * Gives subcommands their shared error handling, which turns exceptions into exit statuses, and
 * their UTF-8 line output.
 */
#include "tools/devtool/devtool_command.h"

#include "domain/errors.h"

#include <cstdio>
#include <exception>

namespace zorvek::devtool {

int report_failures(const std::function<int()>& body) {
  try {
    return body();
  } catch (const ZorvekError& refusal) {
    std::fprintf(stderr, "%s\n", refusal.message().toUtf8().constData());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  }
  // Reached only after a caught failure; otherwise the body's own status is returned.
  return 1;
}

void print_line(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

}  // namespace zorvek::devtool
