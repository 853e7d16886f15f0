#pragma once

class QWidget;

namespace zorvek::start_center {

// The soft drop shadow of the start center's cards.
void add_soft_shadow(QWidget* widget);

}  // namespace zorvek::start_center
