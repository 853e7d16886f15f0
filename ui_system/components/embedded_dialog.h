#pragma once

class QDialog;

namespace zorvek {

// A dialog that the main window shows as a page of its page stack: a plain child widget that
// fills the page and blocks nothing, where the same class elsewhere runs as a modal dialog.
void embed_dialog_as_page(QDialog& dialog);

}  // namespace zorvek
