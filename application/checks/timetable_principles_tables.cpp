/*
 * Turns strength words into integer weights and sorts activity types and subjects into kinds by
 * comparing text.
 */
#include "application/checks/timetable_principles_tables.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

namespace {

// An unknown word gives -1, because 0 is already the weight of "off"; the caller tells them apart
// by the sign.
int known_multiplier(QStringView strength) {
  if (strength == u"off") return 0;
  if (strength == u"strong") return 3;
  if (strength == u"normal") return 1;
  return -1;
}

}  // namespace

int principle_strength_multiplier(const QString& strength, QStringView fallback) {
  const int multiplier = known_multiplier(strength);
  // The clamp keeps the -1 marker from leaving as a weight.
  return multiplier >= 0 ? multiplier : std::max(0, known_multiplier(fallback));
}

bool is_special_activity_type(QStringView activity_type) {
  return std::find(SPECIAL_ACTIVITY_TYPES.begin(), SPECIAL_ACTIVITY_TYPES.end(), activity_type) !=
         SPECIAL_ACTIVITY_TYPES.end();
}

bool subject_is_physical_education(const QString& name, const QString& code) {
  const QString text = case_folded(name + u' ' + code);
  return text.contains(u"testnevel") || text.contains(u"tesi");
}

}  // namespace zorvek
