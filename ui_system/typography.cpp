/*
 * Looks a role name up in the role table and builds a new font from the matching entry, throwing
 * when none matches.
 */
#include "ui_system/typography.h"

#include <stdexcept>

namespace zorvek {

QStringList font_fallbacks() {
  return {QStringLiteral("Inter"), QStringLiteral("Segoe UI Variable"), QStringLiteral("Segoe UI")};
}

QFont font_for(QStringView role) {
  for (const TypographyRole& entry : TYPOGRAPHY_ROLES) {
    if (entry.name == role) {
      QFont font;
      font.setFamilies(font_fallbacks());
      // The entry holds a member pointer, resolved here against TYPOGRAPHY.
      font.setPixelSize(TYPOGRAPHY.*entry.pixel_size);
      font.setWeight(entry.weight);
      return font;
    }
  }
  throw std::logic_error("Unknown typography role: " + role.toString().toStdString());
}

}  // namespace zorvek
