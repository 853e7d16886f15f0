#pragma once

#include <functional>

class QAbstractButton;

namespace zorvek {

class ZorvekMessageBox;

// The one way in which the timetable editor asks the person: every decision box of the main
// window's editor goes through it. The program runs the box modally; tests answer from a
// script and may look at the box first. A window without interactive prompts never calls it
// and takes the answer "cancel" at once.
struct EditorDecisionProvider {
  // Runs the box and gives the button that closed it, or nullptr for Escape and closing.
  std::function<QAbstractButton*(ZorvekMessageBox& box)> ask;
  // Opens a box that does not hold up its caller; the box deletes itself when it closes.
  std::function<void(ZorvekMessageBox& box)> open;
};

// Modal runs and window-modal opens of the real boxes.
EditorDecisionProvider modal_editor_decisions();

}  // namespace zorvek
