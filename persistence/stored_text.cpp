/*
 * Decodes bytes in two stages: a scan for plain ASCII that can return at once, then a full decoder
 * that checks each sequence before writing UTF-16. One bad byte ends the decoding with no text at
 * all, so callers never get a partial result.
 */
#include "persistence/stored_text.h"

namespace zorvek {

std::optional<QString> strict_utf8(QByteArrayView stored) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
  const qsizetype size = stored.size();
  qsizetype plain = 0;
  while (plain < size && bytes[plain] != 0 && bytes[plain] < 0x80) ++plain;
  if (plain == size) {
    // Most stored texts (ids, codes, time stamps) are plain ASCII.
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), size);
  }
  // One UTF-16 unit per byte is always enough room: sequences of one to three bytes give one unit,
  // and four bytes give two. The surplus is cut off at the end.
  QString text(size, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  qsizetype length = 0;
  qsizetype at = 0;
  while (at < size) {
    const unsigned lead = bytes[at];
    if (lead == 0) return std::nullopt;
    if (lead < 0x80) {
      out[length++] = static_cast<char16_t>(lead);
      ++at;
      continue;
    }
    int extra = 0;
    char32_t code = 0;
    // The narrowed range applies to the first continuation byte only; later ones take 80 to BF.
    unsigned lowest = 0x80;
    unsigned highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
      if (lead == 0xE0) lowest = 0xA0;   // no overlong form
      if (lead == 0xED) highest = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
      if (lead == 0xF0) lowest = 0x90;   // no overlong form
      if (lead == 0xF4) highest = 0x8F;  // nothing above U+10FFFF
    } else {
      return std::nullopt;
    }
    if (at + extra >= size) return std::nullopt;  // the sequence is cut off
    for (int index = 1; index <= extra; ++index) {
      const unsigned next = bytes[at + index];
      if (next < (index == 1 ? lowest : 0x80) || next > (index == 1 ? highest : 0xBF)) {
        return std::nullopt;
      }
      // For C3 A9 the lead leaves 3, and 3 << 6 | 29 (hex) gives E9, "é".
      code = (code << 6) | (next & 0x3F);
    }
    at += extra + 1;
    if (code >= 0x10000) {
      out[length++] = QChar::highSurrogate(code);
      out[length++] = QChar::lowSurrogate(code);
    } else {
      out[length++] = static_cast<char16_t>(code);
    }
  }
  text.truncate(length);
  return text;
}

}  // namespace zorvek
