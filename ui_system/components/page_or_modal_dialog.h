#pragma once

#include <QSize>

class QDialog;

namespace zorvek {

// The one choice of a dialog that the main window may show as a page of its page stack:
// embedded, it becomes such a page (embed_dialog_as_page); else it is a modal window of `size`
// that the user can shrink down to `minimum`.
void set_up_as_page_or_modal(QDialog& dialog, bool embedded, QSize size, QSize minimum);

}  // namespace zorvek
