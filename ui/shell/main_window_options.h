#pragma once

#include "application/project/demo_catalog.h"
#include "ui/shell/window_dialogs.h"
#include "ui/timetable/editor_decision_provider.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorvek {

class ProjectService;
class SettingsStore;
class SystemOpener;
struct NativePrintFactories;
struct UpdateRuntimeOptions;

// What the main window is built over; every member may stay empty for the program's own
// defaults: the platform settings store, a new project service over the window's repository
// and the recovery folder, interactive prompts and the platform's dialogs.
struct MainWindowOptions {
  QString recovery_directory{};
  std::shared_ptr<SettingsStore> settings{};
  std::shared_ptr<ProjectService> project_service{};
  // The editing session registers itself with the service for good: a service given here
  // belongs to this window and must not be handed to another. The window starts on the
  // service's open project, if it has one.
  bool interactive_prompts = true;
  std::optional<WindowDialogs> dialogs{};
  // Today's date, for the school year of a new project.
  std::function<QDate()> today{};
  // Where the shipped demonstration files are looked for; the running program's folders
  // when empty.
  std::optional<DemoSearchLocations> demo_locations{};
  // The timetable editor's decision boxes; modal boxes when empty.
  std::optional<EditorDecisionProvider> editor_decisions{};
  // Whether the editor's attention marks blink; the system's animation setting when empty.
  std::optional<bool> motion_enabled{};
  // What the update runtime is built over; the production defaults when empty.
  std::shared_ptr<const UpdateRuntimeOptions> update_runtime{};
  // Opens produced outputs and their folders; the system's default programs when empty.
  SystemOpener* output_opener = nullptr;
  // The printer and the print and preview dialogs of the outputs; the platform's when empty.
  std::shared_ptr<const NativePrintFactories> print_factories{};
};

}  // namespace zorvek
