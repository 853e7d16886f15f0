#pragma once

#include "ui/decision_dialogs.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorvek {

// What the start center's requests and the shutdown gate take of the project workflow: the
// steps that come before another project takes the open one's place or the program ends. The
// workflow hands them over; each is one of its own requests.
struct OpenProjectSteps {
  // A planning run works on a copy of the open project: true, with a message, while one runs.
  std::function<bool()> refuse_during_planning_run;
  // Whether the open project may go, its unsaved changes asked about and saved when chosen.
  std::function<bool()> confirm_unsaved;
  // What becomes of the unsaved changes, as given or as the person says, with a save done when
  // chosen; Cancel when the project stays open.
  std::function<UnsavedChangesDecision(std::optional<UnsavedChangesDecision>)> settle_unsaved;
  // A blank project for today's school year in place of the open one.
  std::function<bool()> new_project;
  // Opens the file, the open project's unsaved changes settled as given or asked.
  std::function<bool(const QString& path, std::optional<UnsavedChangesDecision> unsaved)> open_project;
  // Autosaves now, as a due autosave would.
  std::function<void()> perform_autosave;
};

}  // namespace zorvek
