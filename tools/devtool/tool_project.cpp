#include "tools/devtool/tool_project.h"

#include "application/project/recovery_store.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/sqlite_project_repository.h"
#include "tools/devtool/devtool_command.h"

namespace zorvek::devtool {

ToolProject::ToolProject() : ToolProject(std::make_shared<const SQLiteProjectRepository>()) {}

ToolProject::ToolProject(const std::shared_ptr<const ProjectRepository>& repository)
    : service_(repository, std::make_shared<const RecoveryStore>(repository, recovery_folder_.path())) {}

void save_and_print(ProjectService& projects, const QString& path) {
  print_line(QStringLiteral("saved: %1").arg(projects.save_as(path)));
  print_line(QStringLiteral("fingerprint: %1").arg(semantic_project_fingerprint(projects.project())));
}

}  // namespace zorvek::devtool
