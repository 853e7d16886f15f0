#pragma once

class QWidget;

namespace zorvek {

// Applies the stylesheet to a widget again after a property that it selects has changed;
// without this the old look stays.
void repolish(QWidget* widget);

}  // namespace zorvek
