#pragma once

#include "application/project/project_service.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zorvek::devtool {

// The project service a subcommand works through. The tool never touches the user's recovery
// snapshot: the service gets a recovery folder of its own, removed with it.
class ToolProject {
 public:
  ToolProject();

  ToolProject(const ToolProject&) = delete;
  ToolProject& operator=(const ToolProject&) = delete;

  ProjectService& service() noexcept { return service_; }

 private:
  explicit ToolProject(const std::shared_ptr<const ProjectRepository>& repository);

  QTemporaryDir recovery_folder_;
  ProjectService service_;
};

// Opens PROJECT of an import subcommand; whether it opened. A project that cannot be opened is
// refused naming its file, on standard error, and not as a failure of the import: the import
// file has not been read, and its reader's advice to check the file's type would point at the
// wrong file.
bool open_project_operand(ProjectService& projects, const QString& path);

// Saves the service's project as `path` and prints the saved file and the project's semantic
// fingerprint, the last lines of every subcommand that writes a project.
void save_and_print(ProjectService& projects, const QString& path);

}  // namespace zorvek::devtool
