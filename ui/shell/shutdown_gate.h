#pragma once

#include "ui/shell/open_project_workflow.h"
#include "ui/shell/shutdown_participants.h"

namespace zorvek {

class AutosaveService;
class BackgroundWork;
class ProjectService;
class SettingsStore;
class WindowFeedback;

// The one gate before the program ends, and the final stop. The gate settles the open
// project's unsaved changes (or asks whether to close a saved project) and then asks each
// participant; the stop ends the autosave, drops a recovery snapshot the person chose to
// discard, stops the participants and writes the settings. The project workflow owns it;
// everything it is built over outlives it.
class ShutdownGate {
 public:
  ShutdownGate(OpenProjectWorkflow& workflow, WindowFeedback& feedback, BackgroundWork& background_work,
               ProjectService& project_service, SettingsStore& settings, AutosaveService& autosave_service);

  // The participants are asked once the unsaved changes are settled, and stopped after the
  // autosave.
  ShutdownParticipants& participants() { return participants_; }
  // The gate; true once it holds, until it is abandoned. For an update it settles unsaved
  // changes and stops the planning workers without closing anything, and never asks whether
  // to close a saved project.
  bool prepare(bool for_update = false);
  bool prepare_for_update() { return prepare(true); }
  void finish();
  // The installer has started: the window closes without asking.
  void suppress_close_prompt() { suppress_close_prompt_ = true; }
  // The installer could not start: the prepared shutdown no longer holds.
  void abandon_prepared();

 private:
  OpenProjectWorkflow& workflow_;
  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  ProjectService& project_service_;
  SettingsStore& settings_;
  AutosaveService& autosave_service_;
  ShutdownParticipants participants_;
  bool prepared_ = false;
  bool discard_selected_ = false;
  bool suppress_close_prompt_ = false;
};

}  // namespace zorvek
