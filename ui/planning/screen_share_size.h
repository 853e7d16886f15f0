#pragma once

#include <QSize>

class QWidget;

namespace zorvek {

// The size of a dialog that fills most of the screen of `parent` (the primary screen without
// one): the available area less room for the frame and the task bar, kept within [minimum,
// maximum]; `without_screen` when there is no screen at all.
QSize screen_share_size(const QWidget* parent, QSize minimum, QSize maximum, QSize without_screen);

}  // namespace zorvek
