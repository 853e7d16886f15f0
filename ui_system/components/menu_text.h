#pragma once

#include <QString>

namespace zorvek {

// A name shown as a menu entry or a button label: names come from files and imports, and an
// ampersand in one would otherwise turn into a shortcut mark.
inline QString menu_safe_text(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace zorvek
