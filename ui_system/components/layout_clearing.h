#pragma once

class QLayout;

namespace zorvek {

// Empties a layout whose widgets may be the sender of the signal being handled: each widget
// leaves the widget tree at once and is deleted once control is back in the event loop;
// nested layouts are emptied the same way.
void clear_layout(QLayout& layout);

}  // namespace zorvek
