#pragma once

class QDialog;

namespace zorvek {

// Runs a dialog that sits in a page stack instead of a window: the result starts as rejected,
// a local event loop runs until the dialog finishes, and the dialog's result is returned.
int run_embedded(QDialog& dialog);

}  // namespace zorvek
