#pragma once

#include <QStyle>

namespace zorvek {

// The style state that draws a check box indicator for a check state: on, partly on or off.
QStyle::State check_indicator_style_state(Qt::CheckState state);

}  // namespace zorvek
