#pragma once

#include <QDialog>

namespace zorvek {

// Runs a page's modal dialog, or hands it to the runner that a test put in its place to answer
// it there; true when it was accepted.
template <class Dialog, class Runner>
bool run_modal(Dialog& dialog, const Runner& runner) {
  return runner ? runner(dialog) : dialog.exec() == QDialog::Accepted;
}

}  // namespace zorvek
