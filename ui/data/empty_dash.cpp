/*
 * Puts an em dash in place of an empty text; whitespace alone passes through.
 */
#include "ui/data/empty_dash.h"

namespace zorvek {

QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

}  // namespace zorvek
