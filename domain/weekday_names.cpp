/*
 * Looks up a weekday's name in WEEKDAY_NAMES, shifting the one-based key to a zero-based index.
 */
#include "domain/weekday_names.h"

namespace zorvek {

QString weekday_name(int weekday_key) {
  if (weekday_key < 1 || weekday_key > static_cast<int>(WEEKDAY_NAMES.size())) return {};
  return QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(weekday_key - 1)]);
}

}  // namespace zorvek
