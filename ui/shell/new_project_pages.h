#pragma once

#include "domain/project_aggregate.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMainWindow;
class QStackedWidget;

namespace zorvek {

class ImportFlows;
class PageNavigator;
class ZorvekActionToolbar;

// What the new-project pages use of the window: its frame (the status bar, and the prompts
// property that the wizard's dialogs read), its page stack and toolbar, the navigator (which
// keeps the embedded page that runs: help takes its context from it), and the flows that the
// data path hands over to.
struct NewProjectWindow {
  QMainWindow& frame;
  QStackedWidget& pages;
  ZorvekActionToolbar* toolbar;
  bool interactive_prompts;
  PageNavigator& page_navigator;
  ImportFlows& import_flows;
};

// The new-project wizard as pages of the window: the start workspace's basics, then the step
// wizard on the draft built there. Nothing when the user cancels either of them; the project
// is not yet checked against the window's state.
std::optional<ProjectAggregate> project_from_wizard(const NewProjectWindow& window);

// After the wizard's project opened: how its data will be loaded. Cancelling stays on the
// editor.
void follow_data_path(const NewProjectWindow& window);

}  // namespace zorvek
