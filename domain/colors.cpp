/*
 * Brings colour and mode text into one canonical form and hashes ids into repeatable palette
 * choices; the parse functions return null for bad input, which the normalize functions turn into
 * an exception.
 */
#include "domain/colors.h"

#include "domain/errors.h"

#include <QCryptographicHash>

namespace zorvek {

bool matches_hex_color(const QString& text) {
  // The length test comes first, so an empty text never reaches at(0).
  if (text.size() != 7 || text.at(0) != u'#') return false;
  for (qsizetype i = 1; i < 7; ++i) {
    const QChar c = text.at(i);
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!hex) return false;
  }
  return true;
}

std::optional<QString> parse_hex_color(const QString& value) {
  const QString trimmed = value.trimmed();
  if (!matches_hex_color(trimmed)) return std::nullopt;
  return trimmed.toUpper();
}

std::optional<QString> parse_color_mode(const QString& value) {
  const QString mode = value.trimmed().toLower();
  if (mode.isEmpty()) return AUTO_COLOR_MODE.toString();
  for (const QStringView valid : VALID_COLOR_MODES) {
    if (mode == valid) return mode;
  }
  return std::nullopt;
}

QString normalize_hex_color(const QString& value) {
  std::optional<QString> color = parse_hex_color(value);
  if (!color) throw ValidationError(HEX_COLOR_REFUSED.toString());
  return *std::move(color);
}

QString normalize_color_mode(const QString& value) {
  std::optional<QString> mode = parse_color_mode(value);
  if (!mode) throw ValidationError(COLOR_MODE_REFUSED.toString());
  return *std::move(mode);
}

std::uint64_t stable_int(const QString& text) {
  const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
  std::uint64_t number = 0;
  // Where char is signed, a byte such as 0x80 would sign-extend without the cast and set every
  // higher bit.
  for (int i = 0; i < 8; ++i) number = (number << 8) | static_cast<unsigned char>(digest.at(i));
  return number;
}

QString default_entity_color(const QString& entity_id) {
  // As 32 divides 256, the eighth digest byte alone decides: 0x2B is 43, and 43 % 32 gives
  // position 11, "#7A66A8". Reordering the palette changes the colours ids get.
  return SUBJECT_AUTO_PALETTE[stable_int(entity_id) % SUBJECT_AUTO_PALETTE.size()].toString();
}

}  // namespace zorvek
