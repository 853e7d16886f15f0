// upgrade FILE: FILE brought to the current schema in place, as the program does once the
// user has agreed: one upgrade service call after another, each line naming the versions
// of one call, the first line followed by the one backup of the file as it was.
#include "tools/devtool/devtool_command.h"

#include "application/upgrades/project_upgrade.h"
#include "persistence/sqlite_project_repository.h"

namespace zorvek::devtool {

int run_upgrade(const QStringList& operands) {
  return report_failures([&] {
    const SQLiteProjectRepository repository;
    const std::vector<UpgradeStepReport> reports =
        upgrade_to_current(repository, operands.at(0), [](const UpgradeStepReport& report) {
          print_line(QStringLiteral("schema %1 -> %2").arg(report.from_version).arg(report.to_version));
          for (const QString& backup : report.backup_paths) {
            print_line(QStringLiteral("  backup: %1").arg(backup));
          }
        });
    if (reports.empty()) {
      print_line(QStringLiteral("%1: already current").arg(operands.at(0)));
    }
    return 0;
  });
}

}  // namespace zorvek::devtool
