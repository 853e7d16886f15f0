#include "domain/colors.h"

#include <QCryptographicHash>

#include <stdexcept>

namespace zorvek {

bool matches_hex_color(const QString& text) {
  if (text.size() != 7 || text.at(0) != u'#') return false;
  for (qsizetype i = 1; i < 7; ++i) {
    const QChar c = text.at(i);
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!hex) return false;
  }
  return true;
}

QString normalize_hex_color(const QString& value) {
  const QString trimmed = value.trimmed();
  if (!matches_hex_color(trimmed)) {
    throw std::invalid_argument("A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet.");
  }
  return trimmed.toUpper();
}

QString normalize_color_mode(const QString& value) {
  const QString mode = value.trimmed().toLower();
  if (mode.isEmpty()) return AUTO_COLOR_MODE.toString();
  for (const QStringView valid : VALID_COLOR_MODES) {
    if (mode == valid) return mode;
  }
  throw std::invalid_argument("A színmód csak automatikus vagy egyéni lehet.");
}

std::uint64_t stable_int(const QString& text) {
  const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
  std::uint64_t number = 0;
  for (int i = 0; i < 8; ++i) number = (number << 8) | static_cast<unsigned char>(digest.at(i));
  return number;
}

QString default_entity_color(const QString& entity_id) {
  return SUBJECT_AUTO_PALETTE[stable_int(entity_id) % SUBJECT_AUTO_PALETTE.size()].toString();
}

}  // namespace zorvek
