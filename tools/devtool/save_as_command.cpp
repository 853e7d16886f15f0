// save-as SRC DST: SRC opened through the project service and saved as DST, with the
// service's own rules (no overwriting without confirmation, read-back of the new file).
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"

#include <memory>

namespace zorvek::devtool {

int run_save_as(const QStringList& operands) {
  return report_failures([&] {
    const auto repository = std::make_shared<SQLiteProjectRepository>();
    // Opening and saving as never write the recovery folder.
    ProjectService service(repository, std::make_shared<RecoveryStore>(repository));
    service.open(operands.at(0));
    print_line(service.save_as(operands.at(1)));
    return 0;
  });
}

}  // namespace zorvek::devtool
