#pragma once

#include "domain/project_aggregate.h"
#include "ui/decision_dialogs.h"

#include <QString>

#include <optional>

namespace zorvek {

// What the start center's requests and the shutdown gate ask of the project workflow: the
// steps that come before another project takes the open one's place or the program ends. The
// project workflow plays it with its own requests; every part is built over it and outlived by it.
class OpenProjectWorkflow {
 public:
  virtual ~OpenProjectWorkflow() = default;
  // A planning run works on a copy of the open project: true, with a message, while one runs.
  virtual bool refuse_during_planning_run() = 0;
  // Whether the open project may go, its unsaved changes settled as `decision` or as the person
  // says, and saved when chosen.
  virtual bool confirm_unsaved(std::optional<UnsavedChangesDecision> decision) = 0;
  // What becomes of the unsaved changes, as `decision` or as the person says, with a save done
  // when chosen; Cancel when the project stays open.
  virtual UnsavedChangesDecision settle_unsaved(std::optional<UnsavedChangesDecision> decision) = 0;
  // The candidate in place of the open project, without one a blank project for today's school year.
  virtual bool new_project(const std::optional<ProjectAggregate>& candidate) = 0;
  // Opens the file (the person chooses one when none is given), the open project's unsaved
  // changes settled as `unsaved` or asked; an older file is upgraded as `migration_decision` says
  // or as the person answers.
  virtual bool open_project(const std::optional<QString>& path, std::optional<UnsavedChangesDecision> unsaved,
                            std::optional<bool> migration_decision) = 0;
  // Autosaves now, as a due autosave would.
  virtual void perform_autosave() = 0;
};

}  // namespace zorvek
