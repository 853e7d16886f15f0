#pragma once

#include <QPalette>
#include <QString>

namespace zorvek {

// The complete light palette, the same whatever the system theme. This toolkit version has
// no Accent role; every other role of the table is set.
QPalette light_application_palette();

// The whole application stylesheet: the base sheet, a line break, then the main sheet that
// styles the widget kit. Composed anew at every call; the same inputs give the same text.
QString application_stylesheet();

}  // namespace zorvek
