#pragma once

class QStackedWidget;

namespace zorvek {

class ImportPages;
class ImportWorkflow;
struct ShellFrame;

// What the import flows are built over beyond their services: the page stack (the import
// center lives in it, and a teaching-assignment wizard runs as a page of it), the project
// workflow's side of an import, the pages they lead to and the window's frame.
struct ImportFlowsParts {
  QStackedWidget* pages = nullptr;
  ImportWorkflow& workflow;
  ImportPages& navigation;
  const ShellFrame& frame;
};

}  // namespace zorvek
