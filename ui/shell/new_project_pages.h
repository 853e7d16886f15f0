#pragma once

#include "domain/project_aggregate.h"

#include <optional>

namespace zorvek {

class MainWindow;

// The new-project wizard as pages of the window: the start workspace's basics, then the step
// wizard on the draft built there. Nothing when the user cancels either of them; the project
// is not yet checked against the window's state.
std::optional<ProjectAggregate> project_from_wizard(MainWindow& window);

// After the wizard's project opened: how its data will be loaded. Cancelling stays on the
// editor.
void follow_data_path(MainWindow& window);

}  // namespace zorvek
