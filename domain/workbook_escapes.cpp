/*
 * Turns "_xHHHH_" escapes into characters and protects literal texts of that form. Both directions
 * find their places with escape_at, so the writer escapes exactly what the reader would decode.
 */
#include "domain/workbook_escapes.h"

namespace zorvek {

namespace {

constexpr qsizetype ESCAPE_LENGTH = 7;  // "_x", four digits, "_"

int hex_value(QChar character) {
  const char16_t unit = character.unicode();
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// The unit that an escape starting at `index` stands for, or -1 when none starts there.
int escape_at(const QString& text, qsizetype index) {
  if (index + ESCAPE_LENGTH > text.size()) return -1;
  if (text[index] != u'_' || text[index + 1] != u'x' || text[index + 6] != u'_') return -1;
  int unit = 0;
  for (qsizetype digit = index + 2; digit < index + 6; ++digit) {
    const int value = hex_value(text[digit]);
    if (value < 0) return -1;
    // Builds the unit digit by digit: "005F" gives 5 * 16 + 15 = 95, the underscore.
    unit = unit * 16 + value;
  }
  return unit;
}

}  // namespace

QString decoded_workbook_escapes(const QString& stored) {
  if (!stored.contains(QLatin1StringView("_x"))) return stored;
  QString decoded;
  decoded.reserve(stored.size());
  for (qsizetype index = 0; index < stored.size();) {
    const int unit = escape_at(stored, index);
    if (unit < 0) {
      decoded.append(stored[index]);
      ++index;
    } else {
      decoded.append(QChar(static_cast<char16_t>(unit)));
      // Steps over the whole escape, so a decoded underscore is not read again: "_x005F_x000D_"
      // becomes "_x000D_" and stays so.
      index += ESCAPE_LENGTH;
    }
  }
  return decoded;
}

QString escaped_workbook_literals(const QString& text) {
  if (!text.contains(QLatin1StringView("_x"))) return text;
  QString escaped;
  escaped.reserve(text.size() + ESCAPE_LENGTH);
  for (qsizetype index = 0; index < text.size(); ++index) {
    if (escape_at(text, index) >= 0) {
      // Leaves out the closing underscore, because the original one appended next takes that
      // place: "_x000D_" becomes "_x005F_x000D_".
      escaped.append(QLatin1StringView("_x005F"));
    }
    escaped.append(text[index]);
  }
  return escaped;
}

}  // namespace zorvek
