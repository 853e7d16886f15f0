#pragma once

#include <QString>

namespace zorvek {

// The base stylesheet: light looks of the common Qt widgets and of the screens built from
// plain widgets. Built anew at every call from fixed text and the colour tokens; the
// application stylesheet puts the main sheet after it.
QString base_stylesheet();

}  // namespace zorvek
