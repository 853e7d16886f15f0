/*
 * Gives a subcommand a project service with a temporary recovery folder, and frames its work with
 * an open step that reports refusals and a save step that prints the result.
 */
#include "tools/devtool/tool_project.h"

#include "application/project/recovery_store.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/sqlite_project_repository.h"
#include "errors/zorvek_error.h"
#include "tools/devtool/devtool_command.h"

#include <QFileInfo>

#include <cstdio>

namespace zorvek::devtool {

ToolProject::ToolProject() : ToolProject(std::make_shared<const SQLiteProjectRepository>()) {}

// The folder is declared before the service, so its path exists when the recovery store is built
// and it is removed only after the service is gone.
ToolProject::ToolProject(const std::shared_ptr<const ProjectRepository>& repository)
    : service_(repository, std::make_shared<const RecoveryStore>(repository, recovery_folder_.path())) {}

bool open_project_operand(ProjectService& projects, const QString& path) {
  QString refusal;
  if (!QFileInfo::exists(path)) {
    refusal = QStringLiteral("A projektfájl nem található: %1. Add meg egy meglévő projektfájl útvonalát, majd futtasd "
                             "újra az eszközt.")
                  .arg(path);
  } else {
    // Only the program's own errors become a refusal; other exceptions pass to the caller.
    try {
      projects.open(path);
      return true;
    } catch (const ZorvekError& failure) {
      refusal = QStringLiteral("A projektfájl nem nyitható meg: %1. %2").arg(path, failure.message());
    }
  }
  std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
  return false;
}

// If saving throws, neither line is printed.
void save_and_print(ProjectService& projects, const QString& path) {
  print_line(QStringLiteral("saved: %1").arg(projects.save_as(path)));
  print_line(QStringLiteral("fingerprint: %1").arg(semantic_project_fingerprint(projects.project())));
}

}  // namespace zorvek::devtool
